// XmlUtils, its error handler and the transcoders.
#include <blockwright/blockwright.h>
#include <blockwright/xmlutils.h>

#include "codeunitxml_p.h"

#include <utils/textconv.h>
#include <win/codepage.h>
#include <win/utf.h>
#include <utils/ztdomdocbase.h>
#include <utils/ztxmlmemorymanager.h>
#include <utils/ztxmlparser.h>

#include <xercesc/dom/DOM.hpp>
#include <xercesc/framework/LocalFileFormatTarget.hpp>
#include <xercesc/framework/XMLFormatter.hpp>
#include <xercesc/framework/MemBufInputSource.hpp>
#include <xercesc/framework/StdOutFormatTarget.hpp>
#include <xercesc/sax/SAXParseException.hpp>
#include <xercesc/util/OutOfMemoryException.hpp>
#include <xercesc/util/XMLException.hpp>
#include <xercesc/util/XMLUniDefs.hpp>

#include <cstring>
#include <fstream>
#include <iterator>
#include <sstream>

using namespace xercesc;

namespace blockwright {

namespace {

// The code page a CodePageScope of this thread fixed; 0 when none is open.
thread_local UINT t_nPinnedCodePage = 0;

// Whether the native code page is UTF-8 (as on a usual system): then texts
// go between the native and the parser's form without the code-page layer.
bool NativeIsUtf8()
{
    // A pinned page wins over the current one, so inside a CodePageScope the answer stays the same
    // for the whole scope even if GetACP would change.
    return (t_nPinnedCodePage != 0 ? t_nPinnedCodePage : GetACP()) == CP_UTF8;
}

// The DOM implementation of the registry's feature "Core".
DOMImplementation* CoreImplementation()
{
    static const XMLCh core[] = {chLatin_C, chLatin_o, chLatin_r, chLatin_e, chNull};
    return DOMImplementationRegistry::getDOMImplementation(core);
}

} // namespace

// Only the outermost scope on a thread asks GetACP; a nested one finds a page pinned and keeps it.
// Scopes must end on the thread that opened them and in reverse order.
CodePageScope::CodePageScope() : m_nOuter(t_nPinnedCodePage)
{
    if (t_nPinnedCodePage == 0)
        t_nPinnedCodePage = GetACP();
}

CodePageScope::~CodePageScope()
{
    // An inner scope puts back the same page, the outermost one puts back 0 and so ends the
    // pinning.
    t_nPinnedCodePage = m_nOuter;
}

// The flag records a null input, which m_text alone could not tell from an empty string.
Str2X::Str2X(const char* pszText) : m_bNull(pszText == nullptr)
{
    if (pszText == nullptr)
        return;
    if (NativeIsUtf8())
        utf::Utf8ToUtf16(pszText, m_text);
    else
        m_text = ZTDOMDocBase::CStringToDOMString(pszText);
}

X2Str::X2Str(const XMLCh* pszText)
{
    // Null leaves the result an empty string, so callers can pass on a DOM value without a check.
    if (pszText == nullptr)
        return;
    if (NativeIsUtf8()) {
        std::string text;
        utf::Utf16ToUtf8(std::u16string_view(pszText), text);
        m_text = CString(text.data(), static_cast<int>(text.size()));
    } else {
        m_text = ZTDOMDocBase::DOMToCString(pszText);
    }
}

const char* const CSimpleErrorHandler::className = "CSimpleErrorHandler";

void CSimpleErrorHandler::warning(const SAXParseException& e)
{
    // A warning is traced but not counted, so it does not make Parse give up the document.
    DebugTrace(1, className, "warning", X2Str(e.getMessage()).localForm());
}

void CSimpleErrorHandler::error(const SAXParseException& e)
{
    // Returning without a throw lets the parser go on after a recoverable error, such as a
    // validity error. The count is what makes Parse refuse the document afterwards.
    DebugTrace(0, className, "error", X2Str(e.getMessage()).localForm());
    ++m_nErrors;
}

void CSimpleErrorHandler::fatalError(const SAXParseException& e)
{
    DebugTrace(0, className, "fatalError", X2Str(e.getMessage()).localForm());
    ++m_nErrors;
}

struct XmlUtils::Impl {
    // Two parsers, one validating: a document is validated only when it
    // declares a document type (its internal subset; nothing outside it is
    // ever opened).
    std::unique_ptr<ZTXmlParser> pPlain;
    std::unique_ptr<ZTXmlParser> pValidating;
    CSimpleErrorHandler handler;
    // Keeps the documents alive that Parse and CreateDocument hand out as raw pointers. They pile
    // up until the XmlUtils object goes, and callers must neither release them nor use them after
    // that.
    std::vector<ZTXmlDocument> documents;

    ZTXmlParser& Parser(bool bValidate)
    {
        // Binding by reference lets the code below fill the chosen slot on first use; later calls
        // reuse that parser. Both parsers report to the one handler, so the error count does not
        // depend on which of them ran.
        std::unique_ptr<ZTXmlParser>& pParser = bValidate ? pValidating : pPlain;
        if (!pParser) {
            ZTXmlParser::Settings settings;
            settings.bValidate = bValidate;
            settings.bNamespaces = true;
            pParser = std::make_unique<ZTXmlParser>(settings);
            pParser->SetErrorHandler(&handler);
        }
        return *pParser;
    }
};

XmlUtils::XmlUtils() : m_pImpl(std::make_unique<Impl>()) {}

// Defined here, where Impl is a complete type, as the unique_ptr needs that to delete it.
XmlUtils::~XmlUtils() = default;

int XmlUtils::GetErrorCount() const
{
    return m_pImpl->handler.GetErrorCount();
}

namespace {

// Whether the text declares a document type before its first element.
bool DeclaresDocumentType(const std::string& bytes)
{
    std::size_t nPos = 0;
    // Steps from one '<' to the next. In <?xml version="1.0"?><!DOCTYPE a><a/> the first is
    // followed by '?' and skipped, and the second gives true. In <?xml version="1.0"?><a/> the
    // second is followed by 'a', the first element, and the search ends with false. A '<' at the
    // very end meets the terminating null and also gives false.
    while ((nPos = bytes.find('<', nPos)) != std::string::npos) {
        const char* p = bytes.c_str() + nPos + 1;
        if (std::strncmp(p, "!DOCTYPE", 8) == 0)
            return true;
        if (*p != '?' && *p != '!')
            return false;
        ++nPos;
    }
    return false;
}

} // namespace

// Picks the parser by the text, runs it and takes the document over. The result is null after an
// exception, after a counted error or when no document came out. pszOperation merely names the
// caller in the trace.
DOMDocument* XmlUtils::Parse(const std::string& bytes, const char* pszOperation)
{
    bool bFailed = false;
    ZTXmlParser& parser = m_pImpl->Parser(DeclaresDocumentType(bytes));
    // The handler lives as long as this object, so without the reset an error in an earlier
    // document would fail this one too.
    m_pImpl->handler.resetErrors();
    try {
        // The source reads the caller's bytes in place, without a copy, so they have to outlive
        // the parse. The last argument is only the name the parser knows this input by.
        MemBufInputSource source(reinterpret_cast<const XMLByte*>(bytes.data()), bytes.size(), "CStrToDom");
        parser.Parse(source);
    } catch (const XMLException& e) {
        CString text = CString("Error during Xerces XML parsing:\n\t") + X2Str(e.getMessage()).localForm();
        DebugTrace(0, "XmlUtils", pszOperation, text);
        bFailed = true;
    } catch (const DOMException& e) {
        CString text;
        text.Format("Error during Xerces XML parsing:\n\tCode = %d", static_cast<int>(e.code));
        DebugTrace(0, "XmlUtils", pszOperation, text);
        bFailed = true;
    } catch (...) {
        DebugTrace(0, "XmlUtils", pszOperation, "Error occurred Xerces XML parsing.");
        bFailed = true;
    }
    // Taken out of the parser after a failure as well: the parser is used again, and a half-built
    // tree is then dropped together with doc.
    ZTXmlDocument doc = parser.AdoptDocument();
    // Errors the handler merely counted raise no exception, so bFailed alone would let an invalid
    // document through.
    if (bFailed || m_pImpl->handler.GetErrorCount() > 0 || !doc)
        return nullptr;
    m_pImpl->documents.push_back(std::move(doc));
    return m_pImpl->documents.back().get();
}

DOMDocument* XmlUtils::CreateDocument(const char* pszRootName)
{
    // Comes before the registry is asked, since Xerces has to be initialised before its DOM
    // classes are used.
    ZTXmlPlatform::HoldForProcess();
    DOMImplementation* pImpl = CoreImplementation();
    // A null name gives a document without a root element. Otherwise the root is created without a
    // namespace and without a document type.
    DOMDocument* pDoc = pszRootName == nullptr
                            ? pImpl->createDocument()
                            : pImpl->createDocument(nullptr, Str2X(pszRootName).unicodeForm(), nullptr);
    m_pImpl->documents.push_back(ZTXmlHoldDocument(pDoc));
    return pDoc;
}

DOMDocument* XmlUtils::GetDocumentFromFile(const CString& strPath)
{
    std::ifstream in(strPath.GetString(), std::ios::binary);
    if (!in) {
        // No parse follows, so the count of an earlier document is cleared here. GetErrorCount is
        // then 0 although the load failed: callers must go by the null result.
        m_pImpl->handler.resetErrors();
        DebugTrace(0, "XmlUtils", "GetDocumentFromFile", "Error occurred Xerces XML parsing.");
        return nullptr;
    }
    // The bytes are read unchanged and undecoded, since the parser works out the encoding itself
    // from the declaration or byte order mark.
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return Parse(bytes, "GetDocumentFromFile");
}

DOMDocument* XmlUtils::GetDocumentFromStr(const CString& strText)
{
    // Text with its own declaration is passed on as it stands, so the encoding named there must
    // match its bytes. Anything else is brought to UTF-8 and given a declaration that says so.
    if (std::strncmp(strText.GetString(), "<?xml", 5) == 0)
        return Parse(std::string(strText.GetString(), strText.GetLength()), "GetDocumentFromStr");
    CString strUtf8 = NativeIsUtf8() ? strText : NativeToUTF8(strText);
    std::string bytes = "<?xml version=\"1.0\" encoding=\"UTF-8\" ?>";
    bytes.append(strUtf8.GetString(), strUtf8.GetLength());
    return Parse(bytes, "GetDocumentFromStr");
}

namespace {

enum class Target { StdOut, File, String };

// Appends the serialiser's bytes straight to a string, which grows in place
// instead of being copied out of a buffer of xerces' own.
class CStringFormatTarget : public XMLFormatTarget {
public:
    // Holds a reference, so the string must outlive the target.
    explicit CStringFormatTarget(CString& strText) : m_strText(strText) {}
    void writeChars(const XMLByte* const toWrite, const XMLSize_t count, XMLFormatter* const) override
    {
        m_strText.Append(reinterpret_cast<const char*>(toWrite), static_cast<int>(count));
    }

private:
    CString& m_strText;
};

// Writes the node with CR LF line ends and UTF-8 output, so that a printed
// document's declaration names the encoding its bytes are in.
bool Print(const DOMNode* pNode, Target target, const char* pszPath, CString* pText, bool bPretty,
           const char* pszOperation)
{
    if (pNode == nullptr)
        return false;
    ZTXmlPlatform::HoldForProcess();
    try {
        DOMImplementation* pImpl = CoreImplementation();
        // Xerces objects are given back with release(), not delete. The custom deleter does this
        // on every way out, including a failed write and an exception.
        std::unique_ptr<DOMLSSerializer, void (*)(DOMLSSerializer*)> pWriter(
            static_cast<DOMImplementationLS*>(pImpl)->createLSSerializer(&ZTXmlMemoryManager::Instance()),
            [](DOMLSSerializer* p) { p->release(); });
        std::unique_ptr<DOMLSOutput, void (*)(DOMLSOutput*)> pOutput(
            static_cast<DOMImplementationLS*>(pImpl)->createLSOutput(&ZTXmlMemoryManager::Instance()),
            [](DOMLSOutput* p) { p->release(); });
        static const XMLCh crlf[] = {chCR, chLF, chNull};
        static const XMLCh utf8[] = {chLatin_U, chLatin_T, chLatin_F, chDash, chDigit_8, chNull};
        pWriter->setNewLine(crlf);
        // Each parameter is asked for first, because setParameter throws on one the serialiser
        // does not support; an unsupported one is left at its default. Splitting lets a CDATA
        // section that contains "]]>" be written as several, and discarding default content leaves
        // out attribute values that come from the document type.
        DOMConfiguration* pConfig = pWriter->getDomConfig();
        if (pConfig->canSetParameter(XMLUni::fgDOMWRTSplitCdataSections, true))
            pConfig->setParameter(XMLUni::fgDOMWRTSplitCdataSections, true);
        if (pConfig->canSetParameter(XMLUni::fgDOMWRTDiscardDefaultContent, true))
            pConfig->setParameter(XMLUni::fgDOMWRTDiscardDefaultContent, true);
        if (bPretty && pConfig->canSetParameter(XMLUni::fgDOMWRTFormatPrettyPrint, true))
            pConfig->setParameter(XMLUni::fgDOMWRTFormatPrettyPrint, true);
        pOutput->setEncoding(utf8);
        std::unique_ptr<XMLFormatTarget> pTarget;
        CString strUtf8;
        switch (target) {
        case Target::StdOut: pTarget = std::make_unique<StdOutFormatTarget>(); break;
        // The file is opened right here, so a path that cannot be written throws and ends as false
        // through the handlers below.
        case Target::File: pTarget = std::make_unique<LocalFileFormatTarget>(pszPath); break;
        case Target::String: pTarget = std::make_unique<CStringFormatTarget>(strUtf8); break;
        }
        pOutput->setByteStream(pTarget.get());
        if (!pWriter->write(pNode, pOutput.get()))
            return false;
        // The caller's string is assigned only after a successful write, so on failure it keeps
        // its old content.
        if (target == Target::String)
            *pText = NativeIsUtf8() ? std::move(strUtf8) : UTF8ToNative(strUtf8);
        // Destroys the target, which flushes and closes the file, before success is reported.
        pTarget.reset();
        return true;
    } catch (const XMLException& e) {
        DebugTrace(0, "XmlUtils", pszOperation, X2Str(e.getMessage()).localForm());
    } catch (const DOMException& e) {
        DebugTrace(0, "XmlUtils", pszOperation, X2Str(e.getMessage()).localForm());
    } catch (const OutOfMemoryException&) {
        // OutOfMemoryException does not derive from XMLException, so the first handler would not
        // catch it.
        DebugTrace(0, "XmlUtils", pszOperation, "Out of memory");
    }
    return false;
}

} // namespace

bool XmlUtils::PrintOut(const DOMNode* pNode)
{
    return Print(pNode, Target::StdOut, nullptr, nullptr, true, "PrintOut");
}

bool XmlUtils::PrintToFile(const DOMNode* pNode, const CString& strPath)
{
    return Print(pNode, Target::File, strPath, nullptr, true, "PrintToFile");
}

bool XmlUtils::PrintToString(const DOMNode* pNode, CString& strText, bool bPrettyPrint)
{
    // Here the caller chooses the layout, as pretty printing adds white space that may matter to
    // whoever reads the string back; the two functions above print pretty in every case.
    return Print(pNode, Target::String, nullptr, &strText, bPrettyPrint, "PrintToString");
}

} // namespace blockwright
