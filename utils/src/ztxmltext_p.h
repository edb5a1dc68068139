// Helpers shared by the XML document sources: conversions between the
// native code page and xerces' UTF-16, walking child elements, and the
// embedded DTD texts.
#pragma once

#include <afx/cstring.h>

#include <xercesc/util/XercesDefs.hpp>

#include <memory>
#include <string>

XERCES_CPP_NAMESPACE_BEGIN
class DOMDocument;
class DOMElement;
class DOMNode;
XERCES_CPP_NAMESPACE_END

namespace ztxml {

// Holds a document in a shared handle that releases it with its last holder.
std::shared_ptr<xercesc::DOMDocument> AdoptDocument(xercesc::DOMDocument* pDoc);

// Native text to UTF-16 (direct when the native code page is UTF-8).
std::u16string ToXml(const char* pszText);
inline std::u16string ToXml(const CString& strText)
{
    return ToXml(strText.GetString());
}
// UTF-16 to native text; null gives an empty text.
CString FromXml(const XMLCh* pText);
// Appends the UTF-8 form of n UTF-16 units; an unpaired surrogate becomes U+FFFD.
void AppendUtf8(std::string& out, const XMLCh* pText, size_t n);
// A native text as a NUL-terminated UTF-16 string for one expression.
class XStr {
public:
    explicit XStr(const char* pszText) : m_str(ToXml(pszText)) {}
    explicit XStr(const CString& strText) : m_str(ToXml(strText)) {}
    operator const XMLCh*() const { return m_str.c_str(); }
    const XMLCh* get() const { return m_str.c_str(); }

private:
    std::u16string m_str;
};

// The first child of node that is an element (null node: none), and the
// next sibling of node that is an element.
xercesc::DOMElement* FirstChildElement(const xercesc::DOMNode* pNode);
xercesc::DOMElement* NextSiblingElement(const xercesc::DOMNode* pNode);

// The embedded DTD fragments.
extern const char* const kBaseDTD;
extern const char* const kServerDiagramDTD;
extern const char* const kServerMessagesDTD;
extern const char* const kMapDTD;
extern const char* const kTemplateDTD;

} // namespace ztxml
