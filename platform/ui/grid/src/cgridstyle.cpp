#include <gridkit/cgridstyle.h>

#include <cstdlib>

namespace {

// Combines one optional attribute by the modify type.
template <class T> void Combine(std::optional<T>& target, const std::optional<T>& source, GridModifyType mt)
{
    switch (mt) {
    case gridOverride:
        if (source)
            target = source;
        break;
    case gridApplyNew:
        if (!target && source)
            target = source;
        break;
    case gridCopy: target = source; break;
    case gridExclude:
        if (source)
            target.reset();
        break;
    case gridRemove: target.reset(); break;
    }
}

const CString& EmptyText()
{
    static const CString empty;
    return empty;
}

} // namespace

CGridFont& CGridFont::SetFaceName(LPCTSTR face)
{
    m_face = CString(face ? face : "");
    return *this;
}

CGridFont& CGridFont::SetSize(int points)
{
    m_size = points;
    return *this;
}

CGridFont& CGridFont::SetBold(BOOL bold)
{
    m_bold = bold != FALSE;
    return *this;
}

CGridFont& CGridFont::SetItalic(BOOL italic)
{
    m_italic = italic != FALSE;
    return *this;
}

CGridFont& CGridFont::SetUnderline(BOOL underline)
{
    m_underline = underline != FALSE;
    return *this;
}

void CGridFont::ChangeFont(const CGridFont& other, GridModifyType mt)
{
    Combine(m_face, other.m_face, mt);
    Combine(m_size, other.m_size, mt);
    Combine(m_bold, other.m_bold, mt);
    Combine(m_italic, other.m_italic, mt);
    Combine(m_underline, other.m_underline, mt);
}

CGridStyle& CGridStyle::SetValue(LPCTSTR value)
{
    m_value = CString(value ? value : "");
    return *this;
}

CGridStyle& CGridStyle::SetValue(long value)
{
    CString text;
    text.Format("%ld", value);
    m_value = text;
    return *this;
}

const CString& CGridStyle::GetValue() const
{
    return m_value ? *m_value : EmptyText();
}

long CGridStyle::GetLongValue() const
{
    return m_value ? std::atol(static_cast<LPCTSTR>(*m_value)) : 0;
}

CGridStyle& CGridStyle::SetIncludeValue(BOOL include)
{
    if (!include)
        m_value.reset();
    else if (!m_value)
        m_value = CString();
    return *this;
}

CGridStyle& CGridStyle::SetReadOnly(BOOL readOnly)
{
    m_readOnly = readOnly != FALSE;
    return *this;
}

CGridStyle& CGridStyle::SetIncludeReadOnly(BOOL include)
{
    if (!include)
        m_readOnly.reset();
    else if (!m_readOnly)
        m_readOnly = false;
    return *this;
}

CGridStyle& CGridStyle::SetEnabled(BOOL enabled)
{
    m_enabled = enabled != FALSE;
    return *this;
}

CGridStyle& CGridStyle::SetIncludeEnabled(BOOL include)
{
    if (!include)
        m_enabled.reset();
    else if (!m_enabled)
        m_enabled = true;
    return *this;
}

BOOL CGridStyle::IsProtected() const
{
    return (m_readOnly && *m_readOnly) || (m_enabled && !*m_enabled);
}

CGridStyle& CGridStyle::SetControl(WORD nID)
{
    m_control = nID;
    return *this;
}

CGridStyle& CGridStyle::SetChoiceList(LPCTSTR list)
{
    m_choiceList = CString(list ? list : "");
    return *this;
}

const CString& CGridStyle::GetChoiceList() const
{
    return m_choiceList ? *m_choiceList : EmptyText();
}

CGridStyle& CGridStyle::SetMaxLength(int length)
{
    m_maxLength = length;
    return *this;
}

CGridStyle& CGridStyle::SetHorizontalAlignment(UINT align)
{
    m_hAlign = align;
    return *this;
}

CGridStyle& CGridStyle::SetVerticalAlignment(UINT align)
{
    m_vAlign = align;
    return *this;
}

CGridStyle& CGridStyle::SetWrapText(BOOL wrap)
{
    m_wrap = wrap != FALSE;
    return *this;
}

CGridStyle& CGridStyle::SetTextColor(COLORREF color)
{
    m_textColor = color;
    return *this;
}

CGridStyle& CGridStyle::SetInterior(COLORREF color)
{
    m_interior = color;
    return *this;
}

CGridStyle& CGridStyle::SetFont(const CGridFont& font, GridModifyType mt)
{
    m_font.ChangeFont(font, mt);
    return *this;
}

CGridStyle& CGridStyle::SetItemDataPtr(void* data)
{
    m_itemData = data;
    return *this;
}

CGridStyle& CGridStyle::SetUserAttribute(WORD nID, const CString& value)
{
    m_userAttributes[nID] = value;
    return *this;
}

CGridStyle& CGridStyle::SetUserAttribute(WORD nID, long value)
{
    CString text;
    text.Format("%ld", value);
    return SetUserAttribute(nID, text);
}

const CString& CGridStyle::GetUserAttribute(WORD nID) const
{
    const auto it = m_userAttributes.find(nID);
    return it != m_userAttributes.end() ? it->second : EmptyText();
}

void CGridStyle::ChangeStyle(const CGridStyle& other, GridModifyType mt)
{
    if (mt == gridCopy) {
        *this = other;
        return;
    }
    if (mt == gridRemove) {
        Free();
        return;
    }
    Combine(m_value, other.m_value, mt);
    Combine(m_readOnly, other.m_readOnly, mt);
    Combine(m_enabled, other.m_enabled, mt);
    Combine(m_control, other.m_control, mt);
    Combine(m_choiceList, other.m_choiceList, mt);
    Combine(m_maxLength, other.m_maxLength, mt);
    Combine(m_hAlign, other.m_hAlign, mt);
    Combine(m_vAlign, other.m_vAlign, mt);
    Combine(m_wrap, other.m_wrap, mt);
    Combine(m_textColor, other.m_textColor, mt);
    Combine(m_interior, other.m_interior, mt);
    Combine(m_itemData, other.m_itemData, mt);
    m_font.ChangeFont(other.m_font, mt);
    for (const auto& [nID, value] : other.m_userAttributes) {
        if (mt == gridOverride)
            m_userAttributes[nID] = value;
        else if (mt == gridApplyNew)
            m_userAttributes.emplace(nID, value);
        else if (mt == gridExclude)
            m_userAttributes.erase(nID);
    }
}

BOOL CGridStyle::IsEmpty() const
{
    return *this == CGridStyle();
}
