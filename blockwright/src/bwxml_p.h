// Private XML plumbing of the block library, the compile messages and the
// map operation conversion: parsing through the suite's hardened parser,
// printing through the DOM serializer, and text conversion at the DOM's
// edge (native text in, native text out).
#pragma once

#include <utils/ztxmlparser.h>

#include <afx/afxres.h>
#include <afx/cstring.h>

#include <xercesc/dom/DOM.hpp>

#include <string>

// Resource types of the block images and the translation table, numbered
// as in the Windows resource format (BITMAP and RCDATA statements).
inline constexpr ResourceType kResourceBitmap = static_cast<ResourceType>(2);
inline constexpr ResourceType kResourceRcData = static_cast<ResourceType>(10);

namespace bwxml {

// Native text as the DOM's UTF-16, and back.
std::u16string X(const CString& strText);
CString S(const XMLCh* pText);

// A document from text (native code page) or a file; null when it does
// not parse (any error) or has no root element.
ZTXmlDocument ParseText(const CString& strText, bool bNamespaces);
ZTXmlDocument ParseFile(const CString& strPath, bool bNamespaces);
// A new empty document (no root) and one with a root element in no namespace.
ZTXmlDocument NewDocument();
ZTXmlDocument NewDocument(const char* pszRoot);

// The node printed as UTF-8 text converted to native, without declaration;
// bPretty selects format-pretty-print.
CString PrintToString(const xercesc::DOMNode* pNode, bool bPretty = false);
// Writes the document (with declaration, pretty-printed) to a file; false on failure.
bool PrintToFile(const xercesc::DOMDocument* pDoc, const CString& strPath);

// Attribute value, empty when absent; namespace-qualified with pszNs.
CString Attr(const xercesc::DOMElement* pElement, const char* pszName);
CString AttrNS(const xercesc::DOMElement* pElement, const char* pszNs, const char* pszName);
bool HasAttr(const xercesc::DOMElement* pElement, const char* pszName);
void SetAttr(xercesc::DOMElement* pElement, const char* pszName, const CString& strValue);
// The value of the first child node that is a text node; empty when none.
CString FirstText(const xercesc::DOMNode* pNode);

} // namespace bwxml
