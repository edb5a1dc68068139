// Writing helpers of the code-unit document: elements and attributes of the
// code-unit namespace under the prefix "snp".
#pragma once

#include <blockwright/xmlhelpers.h>
#include <blockwright/xmlutils.h>

#include <afx/cstring.h>

#include <xercesc/dom/DOM.hpp>

namespace blockwright {

inline xercesc::DOMElement* CreateSnpElement(xercesc::DOMDocument* pDoc, const char* pszLocalName)
{
    return pDoc->createElementNS(Str2X(CODE_UNIT_NS).unicodeForm(), Str2X(SnpName(pszLocalName)).unicodeForm());
}

inline void SetSnpAttr(xercesc::DOMElement* pElement, const char* pszLocalName, const CString& strValue)
{
    pElement->setAttributeNS(Str2X(CODE_UNIT_NS).unicodeForm(), Str2X(SnpName(pszLocalName)).unicodeForm(),
                             Str2X(strValue).unicodeForm());
}

inline void SetSnpAttr(xercesc::DOMElement* pElement, const char* pszLocalName, int nValue)
{
    SetSnpAttr(pElement, pszLocalName, IntToString(nValue));
}

inline void SetSnpBoolAttr(xercesc::DOMElement* pElement, const char* pszLocalName, bool bValue)
{
    SetSnpAttr(pElement, pszLocalName, CString(bValue ? "true" : "false"));
}

// Parses the text as an element and appends a copy of it to pParent; false
// when it does not parse.
bool AppendParsedElement(xercesc::DOMDocument* pDoc, xercesc::DOMElement* pParent, const CString& strXml);

} // namespace blockwright
