/*
 * Moves native text into the DOM and out again. X and S convert at that edge, with UTF-8 as the
 * step between the code page and UTF-16, and the attribute and text functions pass their strings
 * through them. Documents are handed out in an owning holder. The two print functions share one
 * serializer setup and differ in target, declaration and formatting. Readers accept a null element
 * or node and then return an empty string or false.
 */
#include "bwxml_p.h"

#include <utils/textconv.h>

#include <xercesc/framework/LocalFileFormatTarget.hpp>
#include <xercesc/framework/MemBufFormatTarget.hpp>
#include <xercesc/util/TransService.hpp>
#include <xercesc/util/XMLException.hpp>

#include <fstream>
#include <iterator>
#include <memory>

using namespace xercesc;

namespace bwxml {

std::u16string X(const CString& strText)
{
    const CString utf8 = NativeToUTF8(strText);
    TranscodeFromStr from(reinterpret_cast<const XMLByte*>(utf8.GetString()), utf8.GetLength(), "UTF-8");
    // The transcoder frees its buffer when it goes out of scope, so the text is copied. Callers
    // that pass X(...).c_str() rely on the temporary living until the end of the full call.
    return std::u16string(from.str(), from.length());
}

CString S(const XMLCh* pText)
{
    // An absent attribute arrives from the DOM as an empty string and a node without a value as
    // null; both end here as empty.
    if (pText == nullptr || *pText == 0)
        return CString();
    TranscodeToStr to(pText, "UTF-8");
    return UTF8ToNative(CString(reinterpret_cast<const char*>(to.str()), static_cast<int>(to.length())));
}

ZTXmlDocument ParseText(const CString& strText, bool bNamespaces)
{
    ZTXmlParser::Settings settings;
    settings.bNamespaces = bNamespaces;
    ZTXmlParser parser(settings);
    const CString utf8 = NativeToUTF8(strText);
    // The view only points into utf8, which therefore has to outlive the call.
    return parser.ParseBuffer(std::string_view(utf8.GetString(), utf8.GetLength()), "text");
}

ZTXmlDocument ParseFile(const CString& strPath, bool bNamespaces)
{
    // The bytes are read unchanged and, unlike in ParseText, not converted from the code page, so
    // an encoding declaration in the file stays true of them.
    std::ifstream in(strPath.GetString(), std::ios::binary);
    if (!in)
        return nullptr;
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    ZTXmlParser::Settings settings;
    settings.bNamespaces = bNamespaces;
    ZTXmlParser parser(settings);
    return parser.ParseBuffer(bytes, strPath.GetString());
}

ZTXmlDocument NewDocument()
{
    // Xerces has to be initialized before its DOM registry can be used, so the platform is held
    // first.
    ZTXmlPlatform::HoldForProcess();
    DOMImplementation* pImpl = DOMImplementationRegistry::getDOMImplementation(u"Core");
    return ZTXmlHoldDocument(pImpl->createDocument());
}

ZTXmlDocument NewDocument(const char* pszRoot)
{
    ZTXmlPlatform::HoldForProcess();
    DOMImplementation* pImpl = DOMImplementationRegistry::getDOMImplementation(u"Core");
    return ZTXmlHoldDocument(pImpl->createDocument(nullptr, X(pszRoot).c_str(), nullptr));
}

namespace {

// Owns the serializer and its output, so that both are released on each way out of the print
// functions, including an exception thrown by write.
struct Serializer {
    Serializer()
    {
        ZTXmlPlatform::HoldForProcess();
        pImpl = DOMImplementationRegistry::getDOMImplementation(u"LS");
        pWriter = pImpl->createLSSerializer();
        pOutput = pImpl->createLSOutput();
    }
    ~Serializer()
    {
        pOutput->release();
        pWriter->release();
    }
    DOMImplementation* pImpl = nullptr;
    DOMLSSerializer* pWriter = nullptr;
    DOMLSOutput* pOutput = nullptr;
};

} // namespace

CString PrintToString(const DOMNode* pNode, bool bPretty)
{
    if (pNode == nullptr)
        return CString();
    try {
        Serializer s;
        DOMConfiguration* pConfig = s.pWriter->getDomConfig();
        // The result is converted to the code page afterwards, so a declaration naming UTF-8 would
        // no longer be true of it.
        pConfig->setParameter(XMLUni::fgDOMXMLDeclaration, false);
        if (pConfig->canSetParameter(XMLUni::fgDOMWRTFormatPrettyPrint, bPretty))
            pConfig->setParameter(XMLUni::fgDOMWRTFormatPrettyPrint, bPretty);
        MemBufFormatTarget target;
        s.pOutput->setByteStream(&target);
        // The buffer is read back through UTF8ToNative, so the encoding is fixed here and not left
        // to what the document itself states.
        s.pOutput->setEncoding(u"UTF-8");
        if (!s.pWriter->write(pNode, s.pOutput))
            return CString();
        return UTF8ToNative(
            CString(reinterpret_cast<const char*>(target.getRawBuffer()), static_cast<int>(target.getLen())));
    } catch (const XMLException&) {
    } catch (const DOMException&) {}
    return CString();
}

bool PrintToFile(const DOMDocument* pDoc, const CString& strPath)
{
    if (pDoc == nullptr)
        return false;
    try {
        Serializer s;
        DOMConfiguration* pConfig = s.pWriter->getDomConfig();
        if (pConfig->canSetParameter(XMLUni::fgDOMWRTFormatPrettyPrint, true))
            pConfig->setParameter(XMLUni::fgDOMWRTFormatPrettyPrint, true);
        // A file that cannot be opened makes this constructor throw an XMLException, which ends as
        // false below.
        LocalFileFormatTarget target(X(strPath).c_str());
        s.pOutput->setByteStream(&target);
        s.pOutput->setEncoding(u"UTF-8");
        return s.pWriter->write(pDoc, s.pOutput);
    } catch (const XMLException&) {
    } catch (const DOMException&) {}
    return false;
}

CString Attr(const DOMElement* pElement, const char* pszName)
{
    return pElement ? S(pElement->getAttribute(X(pszName).c_str())) : CString();
}

CString AttrNS(const DOMElement* pElement, const char* pszNs, const char* pszName)
{
    return pElement ? S(pElement->getAttributeNS(X(pszNs).c_str(), X(pszName).c_str())) : CString();
}

bool HasAttr(const DOMElement* pElement, const char* pszName)
{
    return pElement && pElement->hasAttribute(X(pszName).c_str());
}

// Unlike the readers above, this needs a non-null element.
void SetAttr(DOMElement* pElement, const char* pszName, const CString& strValue)
{
    pElement->setAttribute(X(pszName).c_str(), X(strValue).c_str());
}

CString FirstText(const DOMNode* pNode)
{
    // Later text is not joined on: with the children element, text "y", comment, text "z", the
    // result is "y".
    for (const DOMNode* pChild = pNode ? pNode->getFirstChild() : nullptr; pChild; pChild = pChild->getNextSibling()) {
        if (pChild->getNodeType() == DOMNode::TEXT_NODE)
            return S(pChild->getNodeValue());
    }
    return CString();
}

} // namespace bwxml
