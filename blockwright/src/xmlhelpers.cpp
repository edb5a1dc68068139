// Attribute and element-text helpers.
#include <blockwright/xmlhelpers.h>
#include <blockwright/xmlutils.h>

#include "codeunitxml_p.h"

#include <xercesc/dom/DOM.hpp>
#include <xercesc/util/XMLString.hpp>

#include <cstdlib>

using namespace xercesc;

namespace blockwright {

// Reads and writes attributes and element text of a Xerces DOM tree for callers that hold native
// strings. Names and values pass through Str2X on the way into the DOM and through X2Str on the
// way out. The reading functions take a null element as one without the data and give empty, false
// or 0, while the writing ones need valid pointers. The escaping functions at the end serve XML
// that is put together as plain text, without a DOM.
CString GetXmlAttr(const DOMElement* pElement, const char* pszName)
{
    if (pElement == nullptr)
        return CString();
    return X2Str(pElement->getAttribute(Str2X(pszName).unicodeForm())).localForm();
}

CString GetXmlAttrNS(const DOMElement* pElement, const char* pszUri, const char* pszLocalName)
{
    if (pElement == nullptr)
        return CString();
    return X2Str(pElement->getAttributeNS(Str2X(pszUri).unicodeForm(), Str2X(pszLocalName).unicodeForm())).localForm();
}

// Accepts exactly the lower-case word: "TRUE", "1" and " true" are all false, and so is null.
bool IsXmlTrue(const XMLCh* pszValue)
{
    static const XMLCh trueText[] = {u't', u'r', u'u', u'e', 0};
    return pszValue != nullptr && XMLString::equals(pszValue, trueText);
}

bool GetXmlBoolAttr(const DOMElement* pElement, const char* pszName)
{
    return pElement != nullptr && IsXmlTrue(pElement->getAttribute(Str2X(pszName).unicodeForm()));
}

bool GetXmlBoolAttrNS(const DOMElement* pElement, const char* pszUri, const char* pszLocalName)
{
    return pElement != nullptr &&
           IsXmlTrue(pElement->getAttributeNS(Str2X(pszUri).unicodeForm(), Str2X(pszLocalName).unicodeForm()));
}

// Parsing stops at the first character that is not a digit, so "12px" gives 12, and a missing or
// non-numeric value gives 0. The value must fit an int, as atoi defines no result beyond it.
int GetXmlIntAttr(const DOMElement* pElement, const char* pszName)
{
    return std::atoi(GetXmlAttr(pElement, pszName));
}

int GetXmlIntAttrNS(const DOMElement* pElement, const char* pszUri, const char* pszLocalName)
{
    return std::atoi(GetXmlAttrNS(pElement, pszUri, pszLocalName));
}

// Tells a missing attribute from an empty one, which GetXmlAttr reports alike as an empty string.
bool HasXmlAttr(const DOMElement* pElement, const char* pszName)
{
    return pElement != nullptr && pElement->hasAttribute(Str2X(pszName).unicodeForm());
}

// Replaces an existing value of that name. Pass the raw value: the serialiser escapes it, so text
// already run through EscapeXmlAttr would be escaped twice.
void SetXmlAttr(DOMElement* pElement, const char* pszName, const CString& strValue)
{
    pElement->setAttribute(Str2X(pszName).unicodeForm(), Str2X(strValue).unicodeForm());
}

namespace {

// Looks at direct children alone: for <a><b>x</b>y</a> it finds "y". A CDATA section has another
// node type and is passed over.
const DOMNode* FirstTextChild(const DOMNode* pNode)
{
    for (const DOMNode* pChild = pNode->getFirstChild(); pChild != nullptr; pChild = pChild->getNextSibling()) {
        if (pChild->getNodeType() == DOMNode::TEXT_NODE)
            return pChild;
    }
    return nullptr;
}

CString FirstMatchText(const DOMNodeList* pList)
{
    const XMLSize_t nCount = pList != nullptr ? pList->getLength() : 0;
    for (XMLSize_t i = 0; i < nCount; ++i) {
        // A match without text does not end the search: <n/><n>5</n> gives "5".
        if (const DOMNode* pText = FirstTextChild(pList->item(i)))
            return X2Str(pText->getNodeValue()).localForm();
    }
    return CString();
}

} // namespace

CString GetXmlChildText(const DOMNode* pNode)
{
    const DOMNode* pText = pNode != nullptr ? FirstTextChild(pNode) : nullptr;
    return pText != nullptr ? CString(X2Str(pText->getNodeValue()).localForm()) : CString();
}

// The search covers descendants at every depth, in document order, so a nested element of the same
// name can supply the text.
CString GetXmlElementText(const DOMElement* pElement, const char* pszTagName)
{
    if (pElement == nullptr)
        return CString();
    return FirstMatchText(pElement->getElementsByTagName(Str2X(pszTagName).unicodeForm()));
}

CString GetXmlElementTextNS(const DOMElement* pElement, const char* pszUri, const char* pszLocalName)
{
    if (pElement == nullptr)
        return CString();
    return FirstMatchText(
        pElement->getElementsByTagNameNS(Str2X(pszUri).unicodeForm(), Str2X(pszLocalName).unicodeForm()));
}

// The document must be the one that owns the parent, or appendChild throws a DOMException. The
// returned node belongs to the document and must not be deleted.
DOMText* AppendXmlText(DOMDocument* pDoc, DOMNode* pParent, const CString& strText)
{
    DOMText* pText = pDoc->createTextNode(Str2X(strText).unicodeForm());
    pParent->appendChild(pText);
    return pText;
}

DOMText* AppendXmlBoolText(DOMDocument* pDoc, DOMNode* pParent, bool bValue)
{
    return AppendXmlText(pDoc, pParent, bValue ? "true" : "false");
}

// The element has no namespace even when the tag name carries a prefix, so the NS lookups do not
// find it in this tree. Empty text still adds an empty text node.
DOMElement* AddXmlTextElement(DOMDocument* pDoc, DOMNode* pParent, const char* pszTagName, const CString& strText)
{
    DOMElement* pElement = pDoc->createElement(Str2X(pszTagName).unicodeForm());
    AppendXmlText(pDoc, pElement, strText);
    pParent->appendChild(pElement);
    return pElement;
}

DOMElement* AddXmlBoolElement(DOMDocument* pDoc, DOMNode* pParent, const char* pszTagName, bool bValue)
{
    return AddXmlTextElement(pDoc, pParent, pszTagName, bValue ? "true" : "false");
}

CString IntToString(int nValue)
{
    CString text;
    text.Format("%d", nValue);
    return text;
}

CString SnpName(const char* pszLocalName)
{
    CString text;
    text.Format("%s:%s", SNP_PREFIX, pszLocalName);
    return text;
}

namespace {

// Replaces in one pass over the input, so the '&' of a written reference is not escaped again. For
// a<"b" the text form is a&lt;"b" and the attribute form a&lt;&quot;b&quot;.
CString Escape(const CString& strText, bool bAttr)
{
    CString out;
    for (int i = 0; i < strText.GetLength(); ++i) {
        const char ch = strText[i];
        switch (ch) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case '"': out += bAttr ? "&quot;" : "\""; break;
        // Escaped in both forms, because a parser turns a raw CR LF or a lone CR into LF when it
        // reads the text.
        case '\r': out += "&#13;"; break;
        // In an attribute value a parser turns a raw line feed or tab into a space, so both need a
        // reference there; in element text they survive as they are.
        case '\n': out += bAttr ? "&#10;" : "\n"; break;
        case '\t': out += bAttr ? "&#9;" : "\t"; break;
        default: out += ch;
        }
    }
    return out;
}

} // namespace

CString EscapeXmlText(const CString& strText)
{
    return Escape(strText, false);
}

CString EscapeXmlAttr(const CString& strText)
{
    return Escape(strText, true);
}

} // namespace blockwright
