// Conversions between native texts and xerces' UTF-16 strings. The native
// code page is UTF-8 on every supported system, so that case is converted
// directly (malformed sequences become U+FFFD); any other code page goes
// through the platform's code-page layer.
#include "ztxmltext_p.h"

#include <utils/textconv.h>

#include <win/codepage.h>
#include <win/utf.h>

#include <xercesc/dom/DOMElement.hpp>
#include <xercesc/dom/DOMNode.hpp>

#include <cstdlib>
#include <cstring>
#include <memory>

using xercesc::DOMElement;
using xercesc::DOMNode;

namespace ztxml {

namespace {

bool NativeIsUtf8()
{
    static const bool bUtf8 = GetACP() == CP_UTF8;
    return bUtf8;
}

} // namespace

std::u16string ToXml(const char* pszText)
{
    std::u16string out;
    if (pszText == nullptr || *pszText == '\0')
        return out;
    if (NativeIsUtf8()) {
        utf::Utf8ToUtf16(std::string_view(pszText, std::strlen(pszText)), out);
        return out;
    }
    std::unique_ptr<WCHAR[]> wide(NativeToUCS2(CString(pszText)));
    if (wide)
        out = wide.get();
    return out;
}

void AppendUtf8(std::string& out, const XMLCh* p, size_t n)
{
    utf::Utf16ToUtf8(std::u16string_view(p, n), out);
}

CString FromXml(const XMLCh* pText)
{
    if (pText == nullptr || *pText == 0)
        return CString();
    if (NativeIsUtf8()) {
        std::string out;
        size_t n = 0;
        while (pText[n] != 0)
            ++n;
        out.reserve(n);
        AppendUtf8(out, pText, n);
        return CString(out);
    }
    return UCS2ToNative(pText);
}

DOMElement* FirstChildElement(const DOMNode* pNode)
{
    for (DOMNode* p = pNode != nullptr ? pNode->getFirstChild() : nullptr; p != nullptr; p = p->getNextSibling())
        if (p->getNodeType() == DOMNode::ELEMENT_NODE)
            return static_cast<DOMElement*>(p);
    return nullptr;
}

DOMElement* NextSiblingElement(const DOMNode* pNode)
{
    for (DOMNode* p = pNode->getNextSibling(); p != nullptr; p = p->getNextSibling())
        if (p->getNodeType() == DOMNode::ELEMENT_NODE)
            return static_cast<DOMElement*>(p);
    return nullptr;
}

} // namespace ztxml
