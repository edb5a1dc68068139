// Small readers and writers of attributes and element texts, for the
// library's documents. Values are native strings; names are native strings
// transcoded for the parser.
#pragma once

#include <blockwright/blockwright_export.h>

#include <afx/cstring.h>

#include <xercesc/util/XercesDefs.hpp>

XERCES_CPP_NAMESPACE_BEGIN
class DOMDocument;
class DOMElement;
class DOMNode;
class DOMText;
XERCES_CPP_NAMESPACE_END

namespace blockwright {

// The namespace of code-unit documents and the prefix the library writes.
inline constexpr const char* SNP_PREFIX = "snp";
inline constexpr const char* CODE_UNIT_NS = "urn:blockwright:codeunit";

// The attribute's value; empty when absent.
BLOCKWRIGHT_EXPORT CString GetXmlAttr(const xercesc::DOMElement* pElement, const char* pszName);
BLOCKWRIGHT_EXPORT CString GetXmlAttrNS(const xercesc::DOMElement* pElement, const char* pszUri,
                                        const char* pszLocalName);
// True only for the exact value "true".
BLOCKWRIGHT_EXPORT bool GetXmlBoolAttr(const xercesc::DOMElement* pElement, const char* pszName);
BLOCKWRIGHT_EXPORT bool GetXmlBoolAttrNS(const xercesc::DOMElement* pElement, const char* pszUri,
                                         const char* pszLocalName);
// The value through atoi; 0 when absent or not a number.
BLOCKWRIGHT_EXPORT int GetXmlIntAttr(const xercesc::DOMElement* pElement, const char* pszName);
BLOCKWRIGHT_EXPORT int GetXmlIntAttrNS(const xercesc::DOMElement* pElement, const char* pszUri,
                                       const char* pszLocalName);
BLOCKWRIGHT_EXPORT bool HasXmlAttr(const xercesc::DOMElement* pElement, const char* pszName);
// Sets the attribute (no namespace) to the value.
BLOCKWRIGHT_EXPORT void SetXmlAttr(xercesc::DOMElement* pElement, const char* pszName, const CString& strValue);
BLOCKWRIGHT_EXPORT bool IsXmlTrue(const XMLCh* pszValue);

// The value of the node's first direct child that is a text node (CDATA,
// comments and processing instructions do not count); empty when none.
BLOCKWRIGHT_EXPORT CString GetXmlChildText(const xercesc::DOMNode* pNode);
// The first direct text child of the first descendant (in document order,
// never the element itself) with that tag name that has one; empty when none.
BLOCKWRIGHT_EXPORT CString GetXmlElementText(const xercesc::DOMElement* pElement, const char* pszTagName);
BLOCKWRIGHT_EXPORT CString GetXmlElementTextNS(const xercesc::DOMElement* pElement, const char* pszUri,
                                               const char* pszLocalName);

// Appends a text node as the parent's last child and returns it.
BLOCKWRIGHT_EXPORT xercesc::DOMText* AppendXmlText(xercesc::DOMDocument* pDoc, xercesc::DOMNode* pParent,
                                                   const CString& strText);
BLOCKWRIGHT_EXPORT xercesc::DOMText* AppendXmlBoolText(xercesc::DOMDocument* pDoc, xercesc::DOMNode* pParent,
                                                       bool bValue);
// Appends an element without namespace holding one text node.
BLOCKWRIGHT_EXPORT xercesc::DOMElement* AddXmlTextElement(xercesc::DOMDocument* pDoc, xercesc::DOMNode* pParent,
                                                          const char* pszTagName, const CString& strText);
BLOCKWRIGHT_EXPORT xercesc::DOMElement* AddXmlBoolElement(xercesc::DOMDocument* pDoc, xercesc::DOMNode* pParent,
                                                          const char* pszTagName, bool bValue);

BLOCKWRIGHT_EXPORT CString IntToString(int nValue);
// "snp:" followed by the local name.
BLOCKWRIGHT_EXPORT CString SnpName(const char* pszLocalName);

} // namespace blockwright
