// Writing helpers of the code-unit document: elements and attributes of the
// code-unit namespace under the prefix "snp".
#pragma once

#include <blockwright/xmlhelpers.h>
#include <blockwright/xmlutils.h>

#include <afx/cstring.h>

#include <charconv>
#include <cstddef>

#include <xercesc/dom/DOM.hpp>

namespace blockwright {

// Fixes the native code page that the transcoders of this thread use until
// the scope closes: reading it costs a look at the environment, and reading
// or writing an activity transcodes tens of thousands of texts.
class CodePageScope {
public:
    CodePageScope();
    CodePageScope(const CodePageScope&) = delete;
    CodePageScope& operator=(const CodePageScope&) = delete;
    ~CodePageScope();

private:
    UINT m_nOuter;
};

// The code-unit namespace URI in the parser's form.
const XMLCh* CodeUnitNs();
// The parser's form of a name given as a string literal (only literals:
// the name is remembered by its address), converted once; large activities
// write and read the same few names many thousand times.
const XMLCh* XName(const char* pszName);
// The same for "snp:" followed by the local name.
const XMLCh* XSnpName(const char* pszLocalName);

inline xercesc::DOMElement* CreateSnpElement(xercesc::DOMDocument* pDoc, const char* pszLocalName)
{
    return pDoc->createElementNS(CodeUnitNs(), XSnpName(pszLocalName));
}

inline void SetSnpAttr(xercesc::DOMElement* pElement, const char* pszLocalName, const CString& strValue)
{
    pElement->setAttributeNS(CodeUnitNs(), XSnpName(pszLocalName), Str2X(strValue).unicodeForm());
}

// Numbers and flags are written in UTF-16 directly: digits, the sign and
// "true"/"false" are the same characters in every native code page.
inline void SetSnpAttr(xercesc::DOMElement* pElement, const char* pszLocalName, int nValue)
{
    char digits[16];
    const char* const pEnd = std::to_chars(digits, digits + sizeof digits, nValue).ptr;
    XMLCh text[sizeof digits + 1];
    std::size_t n = 0;
    for (const char* p = digits; p != pEnd; ++p)
        text[n++] = static_cast<XMLCh>(*p);
    text[n] = 0;
    pElement->setAttributeNS(CodeUnitNs(), XSnpName(pszLocalName), text);
}

inline void SetSnpBoolAttr(xercesc::DOMElement* pElement, const char* pszLocalName, bool bValue)
{
    pElement->setAttributeNS(CodeUnitNs(), XSnpName(pszLocalName), bValue ? u"true" : u"false");
}

class CActivityGraph;
class CObjCodeUnit;

// Prints the code unit as its plain (not pretty-printed) document straight
// from the objects: the bytes the document printer gives. False, with
// strXml untouched, for what it leaves to the printer: ports, XML values,
// initialize or finalize code, control characters other than tabs and line
// ends, or a native code page other than UTF-8.
bool PrintCodeUnitText(CObjCodeUnit* pCodeUnit, CActivityGraph* pGraph, CString& strXml);

// Text escaped for element content and for a double-quoted attribute value,
// for fragments written as text.
CString EscapeXmlText(const CString& strText);
CString EscapeXmlAttr(const CString& strText);

// Parses the text as an element and appends a copy of it to pParent; false
// when it does not parse.
bool AppendParsedElement(xercesc::DOMDocument* pDoc, xercesc::DOMElement* pParent, const CString& strXml);

} // namespace blockwright
