// ZTDOMDocBase, the document half: InitXML/TermXML, holding a shared
// DOM document, parsing with or without validation, checking files before
// they are opened, printing and saving.
#include <utils/ztdomdocbase.h>

#include "utilsmain_p.h"
#include "utilsres.h"
#include "ztdomprinter_p.h"
#include "zterrorhandlersilent_p.h"
#include "ztxmltext_p.h"

#include <utils/afxmessageboxf.h>
#include <utils/zterrorhandler.h>
#include <utils/ztutilwinregistry.h>
#include <utils/ztxmlparser.h>

#include <afx/msgbox.h>
#include <win/fileapi.h>

#include <xercesc/dom/DOM.hpp>
#include <xercesc/framework/LocalFileInputSource.hpp>
#include <xercesc/framework/MemBufInputSource.hpp>
#include <xercesc/sax/SAXParseException.hpp>
#include <xercesc/util/OutOfMemoryException.hpp>
#include <xercesc/util/XMLException.hpp>

#include <algorithm>
#include <cctype>
#include <cstddef>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <sys/stat.h>

using namespace xercesc;

namespace {

// At 55 bytes this alone exceeds the 50 that IsXMLFile reads, so a file written by SaveToFile
// passes its length test.
constexpr char kXmlDeclaration[] = "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"no\"?>\n";
constexpr char kMemBufId[] = "MemBuf";
DOM_Document Adopt(ZTXmlDocument pDoc)
{
    return DOM_Document(std::move(pDoc));
}

// The parser of every document parse: validation always or never, no
// namespaces, the suite's limits on outside references and entity expansion.
// A validating parse of a document that names an outside DTD fails with a
// message; a plain one skips it.
ZTXmlParser MakeParser(bool bValidate)
{
    ZTXmlParser::Settings settings;
    settings.bValidate = bValidate;
    settings.bNamespaces = false;
    return ZTXmlParser(settings);
}

// Without validation the parser reports well-formedness errors here; the
// first one is kept and shown like any other parse failure.
class CFatalErrorCatcher : public ErrorHandler {
public:
    // Warnings and recoverable errors are dropped, because this handler serves parses without
    // validation, where only well-formedness counts.
    void warning(const SAXParseException&) override {}
    void error(const SAXParseException&) override {}
    void fatalError(const SAXParseException& e) override
    {
        if (m_bSeen)
            return;
        m_bSeen = true;
        // The text is copied because the exception does not outlive the callback, and a null
        // message becomes empty since a string cannot be assigned from null.
        m_message = e.getMessage() != nullptr ? e.getMessage() : u"";
        m_nLine = e.getLineNumber();
    }
    // Clearing the flag is enough: message and line are read only while it is set, and the next
    // fatal error overwrites both.
    void resetErrors() override { m_bSeen = false; }

    bool m_bSeen = false;
    std::u16string m_message;
    XMLFileLoc m_nLine = 0;
};

void ShowParseException(const XMLCh* pMessage, XMLFileLoc nLine)
{
    const CString strFormat = UtilsLoadString(IDS_XML_PARSE_EXCEPTION);
    const CString strIntro = UtilsLoadString(IDS_XML_PARSE_ERROR);
    CString strMessage = ztxml::FromXml(pMessage);
    if (nLine > 0) {
        CString strLine;
        strLine.Format(" (line %llu)", static_cast<unsigned long long>(nLine));
        strMessage += strLine;
    }
    AfxMessageBoxF(MB_OK, strFormat.GetString(), strIntro.GetString(), strMessage.GetString());
}

bool FileExists(const CString& strPath)
{
    struct stat st {};
    return ::stat(strPath.GetString(), &st) == 0;
}

// The resource text must take as many strings as are passed: the path alone, or the path and
// pszSecond.
void ShowPathMessage(UINT nID, const CString& strPath, const char* pszSecond = nullptr)
{
    const CString strFormat = UtilsLoadString(nID);
    if (pszSecond != nullptr)
        AfxMessageBoxF(MB_OK, strFormat.GetString(), strPath.GetString(), pszSecond);
    else
        AfxMessageBoxF(MB_OK, strFormat.GetString(), strPath.GetString());
}

} // namespace

DOM_Document ztxml::AdoptDocument(DOMDocument* pDoc)
{
    return DOM_Document(ZTXmlHoldDocument(pDoc));
}

namespace {

// InitXML and TermXML nest: the platform hold they share goes with the
// last TermXML. Documents and parsers hold the platform themselves, so an
// early TermXML never stops xerces under them.
constinit std::mutex g_initLock;
// Successful InitXML calls not yet matched by TermXML. Like the pointer below, it is touched only
// under g_initLock.
constinit long g_nInitCalls = 0;
constinit ZTXmlPlatform* g_pInitHold = nullptr;

} // namespace

// Only the first call creates the platform hold; later ones just count. After Init, Init, Term the
// count is 1 and the hold stays until one more TermXML. Each successful call therefore needs its
// own TermXML.
bool InitXML()
{
    std::lock_guard guard(g_initLock);
    if (g_nInitCalls == 0) {
        try {
            g_pInitHold = new ZTXmlPlatform();
        } catch (const XMLException& e) {
            const CString strFormat = UtilsLoadString(IDS_XML_INIT_FAILED);
            AfxMessageBoxF(MB_OK, strFormat.GetString(), ztxml::FromXml(e.getMessage()).GetString());
            // The count is still 0 here, so the next call tries again.
            return false;
        }
    }
    ++g_nInitCalls;
    return true;
}

void TermXML()
{
    std::lock_guard guard(g_initLock);
    // A surplus call finds the count at 0 and does nothing, so the count cannot become negative.
    if (g_nInitCalls > 0 && --g_nInitCalls == 0) {
        delete g_pInitHold;
        g_pInitHold = nullptr;
    }
}

ZTDOMDocBase::ZTDOMDocBase() = default;

ZTDOMDocBase::ZTDOMDocBase(const DOM_Document& doc) : m_doc(doc) {}

ZTDOMDocBase::ZTDOMDocBase(const ZTDOMDocBase& other) = default;

ZTDOMDocBase& ZTDOMDocBase::operator=(const ZTDOMDocBase& other) = default;

ZTDOMDocBase::~ZTDOMDocBase() = default;

// A null pointer empties the object. The loading methods come through here as well, so a load also
// sets the modified mark, even one that failed.
void ZTDOMDocBase::SetDOMDocument(const DOM_Document* pDoc)
{
    m_doc = pDoc != nullptr ? *pDoc : DOM_Document();
    m_bModified = true;
}

// Parses the source and shows a message for a parse or validation failure. A document can come
// back even when bOk is false, so callers must judge success by bOk and not by the returned tree.
DOM_Document ZTDOMDocBase::GetDOMDocument(InputSource& source, bool bValidate, bool& bOk)
{
    {
        CZTUtilWinRegistry registry;
        // The question appears only when the caller wants validation and the setting is off. Yes
        // turns the setting on for later calls too; No drops validation for this parse alone.
        if (bValidate && !registry.GetXMLValidationEnabled()) {
            if (AfxMessageBox(UtilsLoadString(IDS_XML_ASK_VALIDATION), MB_YESNO | MB_ICONQUESTION) == IDYES)
                registry.SetXMLValidationEnabled(true);
            else
                bValidate = false;
        }
    }
    bOk = true;
    ZTXmlParser parser = MakeParser(bValidate);
    ZTErrorHandler handler;
    CFatalErrorCatcher catcher;
    // A validating parse collects its errors in handler, a plain one in catcher. Both are declared
    // before the parse so that they live through it.
    if (bValidate)
        parser.SetErrorHandler(&handler);
    else
        parser.SetErrorHandler(&catcher);
    bool bThrown = false;
    try {
        parser.Parse(source);
    } catch (const SAXParseException& e) {
        // Without validation no handler is installed and a well-formedness
        // error arrives here: report it like any other parse failure.
        ShowParseException(e.getMessage(), e.getLineNumber());
        bThrown = true;
    } catch (const XMLException& e) {
        ShowParseException(e.getMessage(), 0);
        bThrown = true;
    } catch (const OutOfMemoryException&) {
        ShowParseException(u"Out of memory", 0);
        bThrown = true;
    } catch (const DOMException& e) {
        ShowParseException(e.getMessage(), 0);
        bThrown = true;
    }
    // Done outside the try block so that the tree is taken from the parser after a failure as
    // well.
    DOM_Document doc = Adopt(parser.AdoptDocument());
    // The catcher returns normally from fatalError, so Parse may end without an exception and the
    // kept error has to be shown here. Testing bThrown keeps one failure from bringing up two
    // messages.
    if (!bThrown && catcher.m_bSeen) {
        ShowParseException(catcher.m_message.c_str(), catcher.m_nLine);
        bThrown = true;
    }
    if (bThrown) {
        bOk = false;
        return doc;
    }
    // Validation errors do not stop the parse: the tree is complete enough to be returned, but bOk
    // tells the caller that it broke the rules of its DTD.
    if (bValidate && handler.getSawErrors()) {
        bOk = false;
        AfxMessageBox(UtilsLoadString(IDS_XML_INVALID), MB_OK);
    }
    // A document without a root element counts as a failure, though no message is shown for it.
    if (!doc || doc->getDocumentElement() == nullptr)
        bOk = false;
    return doc;
}

// Asks about validation and reports errors as GetDOMDocument does, but hands out no document. A
// missing file gives false without a message.
bool ZTDOMDocBase::CheckFile(const CString& strPath, bool bValidate)
{
    if (!FileExists(strPath))
        return false;
    {
        CZTUtilWinRegistry registry;
        if (bValidate && !registry.GetXMLValidationEnabled()) {
            if (AfxMessageBox(UtilsLoadString(IDS_XML_ASK_VALIDATION), MB_YESNO | MB_ICONQUESTION) == IDYES)
                registry.SetXMLValidationEnabled(true);
            else
                bValidate = false;
        }
    }
    const ztxml::XStr path(strPath);
    LocalFileInputSource source(path);
    ZTXmlParser parser = MakeParser(bValidate);
    ZTErrorHandler handler;
    CFatalErrorCatcher catcher;
    if (bValidate)
        parser.SetErrorHandler(&handler);
    else
        parser.SetErrorHandler(&catcher);
    try {
        // Each failure returns at once, so no flag is needed to prevent a second message further
        // down.
        parser.Check(source);
    } catch (const SAXParseException& e) {
        ShowParseException(e.getMessage(), e.getLineNumber());
        return false;
    } catch (const XMLException& e) {
        ShowParseException(e.getMessage(), 0);
        return false;
    } catch (const OutOfMemoryException&) {
        ShowParseException(u"Out of memory", 0);
        return false;
    }
    if (catcher.m_bSeen) {
        ShowParseException(catcher.m_message.c_str(), catcher.m_nLine);
        return false;
    }
    if (bValidate && handler.getSawErrors()) {
        AfxMessageBox(UtilsLoadString(IDS_XML_INVALID), MB_OK);
        return false;
    }
    return true;
}

DOM_Document ZTDOMDocBase::GetDOMDocumentFromFile(const CString& strPath, bool bValidate)
{
    // A missing file gives an empty document silently, whereas SetDOMDocumentFromFile shows a
    // message.
    if (!FileExists(strPath))
        return DOM_Document();
    bool bOk = false;
    const ztxml::XStr path(strPath);
    LocalFileInputSource source(path);
    return GetDOMDocument(source, bValidate, bOk);
}

DOM_Document ZTDOMDocBase::GetDOMDocumentFromBuffer(const unsigned char* pText, int nLength, bool bValidate)
{
    bool bOk = false;
    // A negative length becomes 0; cast directly, -1 would turn into a huge unsigned size. The
    // final false leaves the buffer with the caller, who must keep it alive until this call
    // returns.
    MemBufInputSource source(pText, nLength > 0 ? static_cast<XMLSize_t>(nLength) : 0, kMemBufId, false);
    return GetDOMDocument(source, bValidate, bOk);
}

bool ZTDOMDocBase::SetDOMDocumentFromFile(const CString& strPath, bool bValidate)
{
    bool bOk = false;
    DOM_Document doc;
    if (!FileExists(strPath)) {
        ShowPathMessage(IDS_XML_FILE_MISSING, strPath);
    } else {
        const ztxml::XStr path(strPath);
        LocalFileInputSource source(path);
        doc = GetDOMDocument(source, bValidate, bOk);
    }
    // The held document is replaced in either case: by an empty one if the file is missing, or by
    // whatever the parse left if it failed. To keep the old document, check the file before
    // calling this.
    SetDOMDocument(&doc);
    return bOk;
}

bool ZTDOMDocBase::SetDOMDocumentFromBuffer(const unsigned char* pText, int nLength, bool bValidate)
{
    bool bOk = false;
    MemBufInputSource source(pText, nLength > 0 ? static_cast<XMLSize_t>(nLength) : 0, kMemBufId, false);
    DOM_Document doc = GetDOMDocument(source, bValidate, bOk);
    SetDOMDocument(&doc);
    return bOk;
}

// Takes the validation choice from the registry without asking, and reports the outcome in the two
// flags. An XMLException still brings up a message; the other failures caught here do not.
DOM_Document ZTDOMDocBase::GetDOMDocumentWithSilentValidation(InputSource& source, bool& bParsed, bool& bValid)
{
    bool bValidate = true;
    {
        CZTUtilWinRegistry registry;
        bValidate = registry.GetXMLValidationEnabled();
    }
    // Both flags start as false and are set only after a parse that threw nothing, so the early
    // returns below report failure although they may carry a partial tree.
    bParsed = false;
    bValid = false;
    ZTXmlParser parser = MakeParser(bValidate);
    ZTErrorHandlerSilent handler;
    parser.SetErrorHandler(&handler);
    try {
        parser.Parse(source);
    } catch (const XMLException& e) {
        AfxMessageBoxF(MB_OK, "Error during parsing XML document.\nException message is: %s",
                       ztxml::FromXml(e.getMessage()).GetString());
        return Adopt(parser.AdoptDocument());
    } catch (const OutOfMemoryException&) {
        return Adopt(parser.AdoptDocument());
    } catch (const DOMException&) {
        return Adopt(parser.AdoptDocument());
    } catch (const SAXParseException&) {
        return Adopt(parser.AdoptDocument());
    }
    DOM_Document doc = Adopt(parser.AdoptDocument());
    // The flags are independent: a document with a root element can be parsed yet invalid. With
    // validation off in the registry, bValid says nothing about the DTD.
    bValid = !handler.getSawErrors();
    bParsed = doc && doc->getDocumentElement() != nullptr;
    return doc;
}

DOM_Document ZTDOMDocBase::GetDOMDocumentFromFileWithSilentValidation(const CString& strPath, bool& bParsed,
                                                                      bool& bValid)
{
    const ztxml::XStr path(strPath);
    // Creating the input source can throw before the inner call has set the flags, which is why
    // the handler sets them itself.
    try {
        LocalFileInputSource source(path);
        return GetDOMDocumentWithSilentValidation(source, bParsed, bValid);
    } catch (const XMLException&) {
        bParsed = false;
        bValid = false;
        return DOM_Document();
    }
}

bool ZTDOMDocBase::CheckWithSilentValidation(InputSource& source, bool& bParsed, bool& bValid)
{
    bool bValidate = true;
    {
        CZTUtilWinRegistry registry;
        bValidate = registry.GetXMLValidationEnabled();
    }
    bParsed = false;
    bValid = false;
    ZTXmlParser parser = MakeParser(bValidate);
    ZTErrorHandlerSilent handler;
    parser.SetErrorHandler(&handler);
    bool bRoot = false;
    try {
        // Check's result takes the place of the root element test, as there is no tree to look at.
        bRoot = parser.Check(source);
    } catch (const XMLException& e) {
        AfxMessageBoxF(MB_OK, "Error during parsing XML document.\nException message is: %s",
                       ztxml::FromXml(e.getMessage()).GetString());
        return false;
    } catch (const OutOfMemoryException&) {
        return false;
    } catch (const SAXParseException&) {
        return false;
    }
    bValid = !handler.getSawErrors();
    bParsed = bRoot;
    // True needs both a root element and no reported errors; the flags tell the caller which one
    // was lacking.
    return bParsed && bValid;
}

bool ZTDOMDocBase::CheckFileWithSilentValidation(const CString& strPath, bool& bParsed, bool& bValid)
{
    const ztxml::XStr path(strPath);
    try {
        LocalFileInputSource source(path);
        return CheckWithSilentValidation(source, bParsed, bValid);
    } catch (const XMLException&) {
        bParsed = false;
        bValid = false;
        return false;
    }
}

DOM_Document ZTDOMDocBase::GetDOMDocumentFromBufferWithSilentValidation(const unsigned char* pText, int nLength,
                                                                        bool& bParsed, bool& bValid)
{
    MemBufInputSource source(pText, nLength > 0 ? static_cast<XMLSize_t>(nLength) : 0, kMemBufId, false);
    return GetDOMDocumentWithSilentValidation(source, bParsed, bValid);
}

// Tests existence, then extension, then content, and stops with one message at the first that
// fails. strExtension must include its dot, as in ".xml"; when empty, the extension is not tested.
bool ZTDOMDocBase::PreDocumentOpen(const CString& strPath, const CString& strExtension)
{
    if (!FileExists(strPath)) {
        ShowPathMessage(IDS_XML_FILE_MISSING, strPath);
        return false;
    }
    if (!strExtension.IsEmpty()) {
        CString strOwn;
        const int nSlash = strPath.ReverseFind('/');
        const int nDot = strPath.ReverseFind('.');
        // A dot counts only after the last slash. In "/data.d/file" the dot is at 5 and the slash
        // at 7, so there is no extension. With neither present both are -1, and strOwn stays empty
        // too.
        if (nDot > nSlash)
            strOwn = strPath.Mid(nDot);
        CString strExpected = strExtension;
        // Both sides are lowered, so "A.XML" matches ".xml".
        strOwn.MakeLower();
        strExpected.MakeLower();
        if (strOwn != strExpected) {
            ShowPathMessage(IDS_XML_WRONG_EXTENSION, strPath, strExtension.GetString());
            return false;
        }
    }
    bool bIsXML = false;
    return IsXMLFile(strPath, bIsXML, true);
}

// Looks only at the first 50 bytes for an XML declaration and parses nothing. The return value and
// bIsXML agree on every path, and the file is closed on each return.
bool ZTDOMDocBase::IsXMLFile(const CString& strPath, bool& bIsXML, bool bShowMessages)
{
    bIsXML = false;
    std::unique_ptr<FILE, int (*)(FILE*)> file(std::fopen(strPath.GetString(), "rb"), &std::fclose);
    if (!file) {
        if (bShowMessages)
            ShowPathMessage(IDS_XML_CANNOT_OPEN, strPath);
        return false;
    }
    char buffer[50];
    // A file under 50 bytes is refused here, even if it is well-formed XML.
    if (std::fread(buffer, 1, sizeof buffer, file.get()) < sizeof buffer) {
        if (bShowMessages)
            ShowPathMessage(IDS_XML_TOO_SHORT, strPath);
        return false;
    }
    std::string text(buffer, sizeof buffer);
    const size_t nFirst = text.find_first_not_of(" \t\r\n\f\v");
    // If all 50 bytes are white space, the text becomes empty and the search below finds nothing.
    text.erase(0, nFirst == std::string::npos ? text.size() : nFirst);
    // The cast to unsigned char matters: tolower is undefined for the negative values that bytes
    // above 127 can have as char.
    std::transform(text.begin(), text.end(), text.begin(),
                   [](char c) { return static_cast<char>(std::tolower(static_cast<unsigned char>(c))); });
#if SUITE_EARLIER_GENERATION
    // The earlier generation wants the declaration first (after a UTF-8 byte
    // order mark, if any).
    if (text.rfind("\xef\xbb\xbf", 0) == 0)
        text.erase(0, 3);
    // Searching backwards from position 0 can match only at the very start, so this is a prefix
    // test.
    bIsXML = text.rfind("<?xml", 0) == 0;
#else
    // Accepts the declaration anywhere in the bytes read, so a byte order mark or other text
    // before it does no harm, but all five characters must lie within the 50.
    bIsXML = text.find("<?xml") != std::string::npos;
#endif
    if (!bIsXML && bShowMessages)
        ShowPathMessage(IDS_XML_NOT_XML, strPath);
    return bIsXML;
}

char* ZTDOMDocBase::PrintNodeToString(const DOMNode& node, int& nLength)
{
    return PrintDOMTree(node, nLength);
}

char* ZTDOMDocBase::PrintDOMToString(int& nLength)
{
    // No document gives null and length 0 without a message, unlike PrintDocumentToString.
    if (!m_doc) {
        nLength = 0;
        return nullptr;
    }
    return PrintDOMTree(*m_doc, nLength);
}

bool ZTDOMDocBase::PrintDocumentToString(CString& strText, bool bWithDTD)
{
    if (!m_doc) {
        AfxMessageBox(UtilsLoadString(IDS_XML_NO_DOCUMENT), MB_OK);
        return false;
    }
    // The text is reserved at the size of this thread's last print, so a
    // large document is not copied into ever larger buffers while it grows;
    // space reserved beyond a smaller text is never touched.
    thread_local std::size_t t_nLastPrinted = 0;
    std::string text;
    text.reserve(t_nLastPrinted);
    // XML fixes this order: the declaration comes first, then the DTD, then the root element.
    text.append(kXmlDeclaration);
    if (bWithDTD)
        text.append(GetDTD().str());
    // The document's own DOCTYPE is left out: a document printed with its
    // DTD carries the class's current one instead.
    CZTDOMPrinter(text, true).Print(m_doc.get());
    // Recorded after printing, so it sizes the next print on this thread, whichever object makes
    // it.
    t_nLastPrinted = text.size();
    strText = CString(text);
    return true;
}

bool ZTDOMDocBase::SaveToFile(const CString& strPath, bool bWithDTD)
{
    CString strText;
    if (!PrintDocumentToString(strText, bWithDTD))
        return false;
    std::string data;
    // Each line end grows by one byte. A text of 16,000 characters reserves 17,000 bytes, enough
    // for 1,000 line ends; shorter lines only make the string grow.
    data.reserve(static_cast<size_t>(strText.GetLength()) + static_cast<size_t>(strText.GetLength()) / 16);
    // Each line end written as CR LF, the lines between copied whole.
    const std::string_view text(strText.GetString(), static_cast<size_t>(strText.GetLength()));
    // For "a\nb" the first pass copies "a", adds CR LF and moves from to 2; the second finds no
    // line end, copies "b" and stops. A text ending in a line feed ends through the loop
    // condition.
    for (size_t from = 0; from < text.size();) {
        const size_t end = text.find('\n', from);
        if (end == std::string_view::npos) {
            data.append(text.substr(from));
            break;
        }
        data.append(text.substr(from, end - from));
        data.append("\r\n");
        from = end + 1;
    }
    // Written to a new file beside the target and renamed over it, so a
    // failed save leaves the previous file as it was.
    const bool bOk = AfxReplaceFile(strPath.GetString(), data) == 0;
    if (!bOk) {
        ShowPathMessage(IDS_XML_CANNOT_CREATE, strPath);
        return false;
    }
    return true;
}

// The name is the "Name" attribute of the root element. Without a document or root it reads as
// empty, and SetDocumentName does nothing.
CString ZTDOMDocBase::GetDocumentName()
{
    if (!m_doc || m_doc->getDocumentElement() == nullptr)
        return CString();
    return GetAttribString(m_doc->getDocumentElement(), "Name");
}

void ZTDOMDocBase::SetDocumentName(const CString& strName)
{
    if (!m_doc || m_doc->getDocumentElement() == nullptr)
        return;
    SetAttribute(m_doc->getDocumentElement(), "Name", strName.GetString());
}

// Counts the root and all elements below it. For <a><b/><c><d/></c></a> the walk visits a, b, c, d
// and returns 4; text and comments are walked over but not counted.
int ZTDOMDocBase::GetElementCount()
{
    if (!m_doc)
        return 0;
    int nCount = 0;
    const DOMNode* pNode = m_doc->getDocumentElement();
    // Iterative pre-order walk: deep documents cannot exhaust the stack.
    while (pNode != nullptr) {
        if (pNode->getNodeType() == DOMNode::ELEMENT_NODE)
            ++nCount;
        if (pNode->getFirstChild() != nullptr) {
            pNode = pNode->getFirstChild();
            continue;
        }
        // Climbs until a node has a next sibling. From the last node the climb passes the root and
        // the document, whose parent is null, and that ends the outer loop.
        while (pNode != nullptr && pNode->getNextSibling() == nullptr)
            pNode = pNode->getParentNode();
        if (pNode != nullptr)
            pNode = pNode->getNextSibling();
    }
    return nCount;
}
