// Printing a code unit straight from its objects, without building a
// document first: the plain (not pretty-printed) save of an activity made of
// block calls, constants and notes. It gives the bytes the document printer
// gives for the same objects (attributes in the printer's order, its escapes)
// and declines what it does not print the same way: ports, XML values,
// initialize or finalize code, control characters other than tabs and line
// ends, and code pages other than UTF-8. The caller then builds the
// document.
#include <blockwright/cactivitygraph.h>
#include <blockwright/cobjcodeunit.h>
#include <blockwright/cobjfunc.h>
#include <blockwright/cobjvalue.h>
#include <blockwright/objecttypes.h>
#include <blockwright/xmlhelpers.h>
#include <blockwright/xmlutils.h>

#include "codeunitxml_p.h"

#include <win/codepage.h>

#include <algorithm>
#include <charconv>
#include <cstring>
#include <string>
#include <string_view>

namespace blockwright {

namespace {

// Whether the objects of the code unit (and of its sub-activities) are all of
// the kinds printed here.
bool IsPrintable(const CObjValue* pValue)
{
    if (pValue == nullptr)
        return true;
    if (!pValue->GetInitCode().IsEmpty() || !pValue->GetFinalCode().IsEmpty())
        return false;
    const auto& entries = pValue->GetEntries();
    for (INT_PTR i = 0; i < entries.GetSize(); ++i) {
        if (entries[i].nKind != CObjValue::VALUE_TEXT)
            return false;
    }
    return true;
}

bool IsPrintable(const CObjCodeUnit* pCodeUnit, int nDepth)
{
    // As deep as the reader takes sub-activities; deeper ones go the long way.
    if (nDepth > 64)
        return false;
    const CActivityObjects& objects = pCodeUnit->GetObjects();
    for (INT_PTR i = 0; i < objects.GetSize(); ++i) {
        CActivityObject* pObject = objects[i];
        switch (pObject->GetObjType()) {
        case OBJ_PORT: return false;
        case OBJ_CONSTANT:
            if (!IsPrintable(static_cast<CObjConstant*>(pObject)->GetValue()))
                return false;
            break;
        case OBJ_FUNC: {
            CObjParams params;
            static_cast<CObjFunc*>(pObject)->GetParams(params);
            for (INT_PTR j = 0; j < params.GetSize(); ++j) {
                const CObjParam* pParam = params[j];
                if (!IsPrintable(pParam->GetValue()))
                    return false;
                if (pParam->IsSubGraph() && pParam->GetSubGraph() != nullptr &&
                    !IsPrintable(pParam->GetSubGraph(), nDepth + 1))
                    return false;
            }
            break;
        }
        default: break;
        }
    }
    return true;
}

// An attribute of the code-unit namespace: its local name and its value in
// the native code page.
struct TextAttr {
    const char* pszName;
    std::string_view value;
};

class CTextPrinter {
public:
    explicit CTextPrinter(CActivityGraph* pGraph, std::string& text) : m_pGraph(pGraph), m_text(text) {}

    bool CodeUnit(CObjCodeUnit* pCodeUnit, POINT origin, bool bRoot)
    {
        TextAttr attrs[] = {{"id", View(pCodeUnit->GetId())},
                            {"label", View(pCodeUnit->GetLabel())},
                            {"desc", View(pCodeUnit->GetDescription())}};
        CActivityObjects order;
        bool bCycle = false;
        pCodeUnit->GetWriteOrder(m_pGraph, order, bCycle);
        if (!Open("codeUnit", attrs, std::size(attrs), bRoot, order.GetSize() == 0))
            return false;
        for (INT_PTR i = 0; i < order.GetSize(); ++i) {
            CActivityObject* pObject = order[i];
            bool bPrinted = true;
            switch (pObject->GetObjType()) {
            case OBJ_FUNC: bPrinted = Func(static_cast<CObjFunc*>(pObject), origin); break;
            case OBJ_CONSTANT: bPrinted = Constant(static_cast<CObjConstant*>(pObject), origin); break;
            case OBJ_STICKY: bPrinted = Sticky(static_cast<CObjSticky*>(pObject), origin); break;
            default: break;
            }
            if (!bPrinted)
                return false;
        }
        if (order.GetSize() != 0)
            Close("codeUnit");
        return true;
    }

private:
    // The four numbers of a rectangle, as the objects write them.
    struct RectText {
        char text[4][16];
        std::string_view values[4];

        RectText(const RECT& rect, POINT origin)
        {
            const LONG numbers[] = {rect.left - origin.x, rect.top - origin.y, rect.right - rect.left,
                                    rect.bottom - rect.top};
            for (int i = 0; i < 4; ++i) {
                const char* pEnd = std::to_chars(text[i], text[i] + sizeof text[i], static_cast<int>(numbers[i])).ptr;
                values[i] = std::string_view(text[i], static_cast<std::size_t>(pEnd - text[i]));
            }
        }
    };

    static std::string_view View(const CString& str)
    {
        return std::string_view(str.GetString(), static_cast<std::size_t>(str.GetLength()));
    }

    bool Func(CObjFunc* pFunc, POINT origin)
    {
        const RectText rect(pFunc->GetRect(), origin);
        TextAttr attrs[] = {{"id", View(pFunc->GetId())},
                            {"type", View(pFunc->GetPath())},
                            {"isError", pFunc->IsError() ? "true" : "false"},
                            {"x", rect.values[0]},
                            {"y", rect.values[1]},
                            {"width", rect.values[2]},
                            {"height", rect.values[3]}};
        CObjParams params;
        pFunc->GetParams(params);
        if (!Open("call-template", attrs, std::size(attrs), false, params.GetSize() == 0))
            return false;
        for (INT_PTR i = 0; i < params.GetSize(); ++i) {
            if (!Param(params[i], origin))
                return false;
        }
        if (params.GetSize() != 0)
            Close("call-template");
        return true;
    }

    bool Param(CObjParam* pParam, POINT origin)
    {
        CString strType, strRefVar;
        pParam->GetWrittenLink(m_pGraph, strType, strRefVar);
        TextAttr attrs[5] = {{"id", View(pParam->GetId())}, {"name", View(pParam->GetName())}};
        std::size_t nAttrs = 2;
        if (!strRefVar.IsEmpty())
            attrs[nAttrs++] = {"ref-var", View(strRefVar)};
        if (pParam->IsSubGraph())
            attrs[nAttrs++] = {"subGraph", "true"};
        attrs[nAttrs++] = {"type", View(strType)};
        CObjCodeUnit* pSubGraph = pParam->IsSubGraph() ? pParam->GetSubGraph() : nullptr;
        const bool bEmpty = pSubGraph == nullptr && !HasEntries(pParam->GetValue());
        if (!Open("with-param", attrs, nAttrs, false, bEmpty))
            return false;
        if (pSubGraph != nullptr) {
            m_text += "<snp:value>";
            if (!CodeUnit(pSubGraph, origin, false))
                return false;
            m_text += "</snp:value>";
        }
        if (!Values(pParam->GetValue()))
            return false;
        if (!bEmpty)
            Close("with-param");
        return true;
    }

    bool Constant(CObjConstant* pConstant, POINT origin)
    {
        const RectText rect(pConstant->GetRect(), origin);
        TextAttr attrs[] = {{"id", View(pConstant->GetId())},
                            {"type", View(pConstant->GetType())},
                            {"x", rect.values[0]},
                            {"y", rect.values[1]},
                            {"width", rect.values[2]},
                            {"height", rect.values[3]}};
        const bool bEmpty = !HasEntries(pConstant->GetValue());
        if (!Open("constant", attrs, std::size(attrs), false, bEmpty) || !Values(pConstant->GetValue()))
            return false;
        if (!bEmpty)
            Close("constant");
        return true;
    }

    bool Sticky(CObjSticky* pSticky, POINT origin)
    {
        const RectText rect(pSticky->GetRect(), origin);
        TextAttr attrs[] = {{"id", View(pSticky->GetId())},
                            {"name", pSticky->GetKindName()},
                            {"content", View(pSticky->GetContent())},
                            {"x", rect.values[0]},
                            {"y", rect.values[1]},
                            {"width", rect.values[2]},
                            {"height", rect.values[3]}};
        return Open("sticky", attrs, std::size(attrs), false, true);
    }

    static bool HasEntries(const CObjValue* pValue) { return pValue != nullptr && pValue->GetEntries().GetSize() != 0; }

    // One value element per text entry, holding its text: an empty text
    // gives a start and an end tag, as the document's empty text node does.
    bool Values(const CObjValue* pValue)
    {
        if (pValue == nullptr)
            return true;
        const auto& entries = pValue->GetEntries();
        for (INT_PTR i = 0; i < entries.GetSize(); ++i) {
            m_text += "<snp:value>";
            if (!Escaped(View(entries[i].strText), false))
                return false;
            m_text += "</snp:value>";
        }
        return true;
    }

    // The start tag, its attributes in the printer's order (by local name;
    // the namespace declaration, on the root only, first); "/>" when empty.
    bool Open(const char* pszName, TextAttr* attrs, std::size_t nAttrs, bool bDeclare, bool bEmpty)
    {
        std::sort(attrs, attrs + nAttrs,
                  [](const TextAttr& a, const TextAttr& b) { return std::strcmp(a.pszName, b.pszName) < 0; });
        m_text += "<snp:";
        m_text += pszName;
        if (bDeclare) {
            m_text += " xmlns:snp=\"";
            m_text += CODE_UNIT_NS;
            m_text += '"';
        }
        for (std::size_t i = 0; i < nAttrs; ++i) {
            m_text += " snp:";
            m_text += attrs[i].pszName;
            m_text += "=\"";
            if (!Escaped(attrs[i].value, true))
                return false;
            m_text += '"';
        }
        m_text += bEmpty ? "/>" : ">";
        return true;
    }

    void Close(const char* pszName)
    {
        m_text += "</snp:";
        m_text += pszName;
        m_text += '>';
    }

    // Appends the native text escaped as the printer escapes it; false for a
    // character left to the printer (other control characters).
    bool Escaped(std::string_view text, bool bAttr)
    {
        for (std::size_t i = 0; i < text.size(); ++i) {
            const unsigned char ch = static_cast<unsigned char>(text[i]);
            if (ch >= 0x80)
                return EscapedUnicode(text.substr(i), bAttr);
            if (!EscapedAscii(ch, bAttr))
                return false;
        }
        return true;
    }

    // In attribute values "&", "<" and the double quote are escaped, and tabs
    // and line ends become character references so that reading them back
    // keeps them; in element text "&", "<", ">" and carriage returns.
    bool EscapedAscii(unsigned ch, bool bAttr)
    {
        switch (ch) {
        case '&': m_text += "&amp;"; return true;
        case '<': m_text += "&lt;"; return true;
        case '>': m_text += bAttr ? ">" : "&gt;"; return true;
        case '"': m_text += bAttr ? "&quot;" : "\""; return true;
        case '\r': m_text += "&#xD;"; return true;
        case '\n': m_text += bAttr ? "&#xA;" : "\n"; return true;
        case '\t': m_text += bAttr ? "&#x9;" : "\t"; return true;
        default:
            if (ch < 0x20 || ch == 0x7f)
                return false;
            m_text += static_cast<char>(ch);
            return true;
        }
    }

    // The rest of a text from its first byte outside ASCII on: transcoded as
    // the document would hold it (ill-formed bytes become U+FFFD), then
    // written as UTF-8.
    bool EscapedUnicode(std::string_view text, bool bAttr)
    {
        const Str2X wide(std::string(text).c_str());
        for (const XMLCh* p = wide.unicodeForm(); *p != 0; ++p) {
            const char32_t ch = *p;
            if (ch < 0x80) {
                if (!EscapedAscii(static_cast<unsigned>(ch), bAttr))
                    return false;
            } else if (ch < 0xa0 || ch == 0xfffe || ch == 0xffff || (ch >= 0xdc00 && ch < 0xe000)) {
                return false;
            } else if (ch >= 0xd800 && ch < 0xdc00) {
                if (p[1] < 0xdc00 || p[1] >= 0xe000)
                    return false;
                const char32_t full = 0x10000 + ((ch - 0xd800) << 10) + (p[1] - 0xdc00);
                ++p;
                m_text += static_cast<char>(0xf0 | (full >> 18));
                m_text += static_cast<char>(0x80 | ((full >> 12) & 0x3f));
                m_text += static_cast<char>(0x80 | ((full >> 6) & 0x3f));
                m_text += static_cast<char>(0x80 | (full & 0x3f));
            } else if (ch < 0x800) {
                m_text += static_cast<char>(0xc0 | (ch >> 6));
                m_text += static_cast<char>(0x80 | (ch & 0x3f));
            } else {
                m_text += static_cast<char>(0xe0 | (ch >> 12));
                m_text += static_cast<char>(0x80 | ((ch >> 6) & 0x3f));
                m_text += static_cast<char>(0x80 | (ch & 0x3f));
            }
        }
        return true;
    }

    CActivityGraph* m_pGraph;
    std::string& m_text;
};

} // namespace

bool PrintCodeUnitText(CObjCodeUnit* pCodeUnit, CActivityGraph* pGraph, CString& strXml)
{
    if (pCodeUnit == nullptr || pGraph == nullptr || GetACP() != CP_UTF8 || !IsPrintable(pCodeUnit, 0))
        return false;
    std::string text;
    text.reserve(1 << 16);
    text = "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"no\" ?>";
    if (!CTextPrinter(pGraph, text).CodeUnit(pCodeUnit, POINT{0, 0}, true))
        return false;
    strXml = CString(text.data(), static_cast<int>(text.size()));
    return true;
}

} // namespace blockwright
