/*
 * Keeps the attributes of a cell, each present or absent, and merges one style into another by a
 * GridModifyType. Plain attributes lie in CGridStyle itself with a presence bit in m_set, the
 * on/off ones with their value in m_flags, while the value text is an optional. Choice list, font
 * and user attributes sit in a separately allocated Extra block that is created on first need.
 * ChangeStyle applies the rules of Combine to these storage forms.
 */
#include <gridkit/cgridstyle.h>

#include <cstdlib>
#include <iterator>

namespace {

// Combines one optional attribute by the modify type.
template <class T> void Combine(std::optional<T>& target, const std::optional<T>& source, GridModifyType mt)
{
    // With target "a" and source "b", gridOverride gives "b", gridApplyNew keeps "a", gridCopy
    // gives "b", and gridExclude and gridRemove leave nothing. An absent source changes nothing
    // except under gridCopy, which clears the target, and gridRemove, which ignores the source.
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
    // Getters return references, so the text they give for an absent attribute has to outlive the
    // call.
    static const CString empty;
    return empty;
}

} // namespace

CGridFont& CGridFont::SetFaceName(LPCTSTR face)
{
    // A null name is stored as an empty name that counts as present.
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

// Each attribute is combined on its own: overriding a bold font with one that sets just the size
// keeps the bold.
void CGridFont::ChangeFont(const CGridFont& other, GridModifyType mt)
{
    Combine(m_face, other.m_face, mt);
    Combine(m_size, other.m_size, mt);
    Combine(m_bold, other.m_bold, mt);
    Combine(m_italic, other.m_italic, mt);
    Combine(m_underline, other.m_underline, mt);
}

CGridStyle::CGridStyle(const CGridStyle& other)
    : m_value(other.m_value),
      m_extra(other.m_extra ? std::make_unique<Extra>(*other.m_extra) : nullptr),
      m_itemData(other.m_itemData),
      m_maxLength(other.m_maxLength),
      m_hAlign(other.m_hAlign),
      m_vAlign(other.m_vAlign),
      m_textColor(other.m_textColor),
      m_interior(other.m_interior),
      m_control(other.m_control),
      m_set(other.m_set),
      m_flags(other.m_flags)
{}

CGridStyle& CGridStyle::operator=(const CGridStyle& other)
{
    if (this == &other)
        return *this;
    // An existing Extra block is assigned to rather than replaced. Either way the two styles never
    // share one, so a later change to one leaves the other alone.
    m_value = other.m_value;
    if (!other.m_extra)
        m_extra.reset();
    else if (m_extra)
        *m_extra = *other.m_extra;
    else
        m_extra = std::make_unique<Extra>(*other.m_extra);
    m_itemData = other.m_itemData;
    m_maxLength = other.m_maxLength;
    m_hAlign = other.m_hAlign;
    m_vAlign = other.m_vAlign;
    m_textColor = other.m_textColor;
    m_interior = other.m_interior;
    m_control = other.m_control;
    m_set = other.m_set;
    m_flags = other.m_flags;
    return *this;
}

CGridStyle::~CGridStyle() = default;

bool CGridStyle::operator==(const CGridStyle& other) const
{
    // An absent attribute's value is never read: only present ones compare.
    if (m_set != other.m_set || m_value != other.m_value)
        return false;
    // The presence masks are equal by now, so testing Has on this side answers for both.
    const auto same = [&](WORD bit, auto mine, auto theirs) { return !Has(bit) || mine == theirs; };
    constexpr BYTE kFlagOf[] = {kReadOnlyOn, kEnabledOn, kWrapOn};
    constexpr WORD kBitOf[] = {kReadOnly, kEnabled, kWrap};
    for (size_t i = 0; i < std::size(kBitOf); ++i) {
        if (Has(kBitOf[i]) && Flag(kFlagOf[i]) != other.Flag(kFlagOf[i]))
            return false;
    }
    if (!same(kControl, m_control, other.m_control) || !same(kMaxLength, m_maxLength, other.m_maxLength) ||
        !same(kHAlign, m_hAlign, other.m_hAlign) || !same(kVAlign, m_vAlign, other.m_vAlign) ||
        !same(kTextColor, m_textColor, other.m_textColor) || !same(kInterior, m_interior, other.m_interior) ||
        !same(kItemData, m_itemData, other.m_itemData))
        return false;
    // A missing Extra block equals an empty one, so two styles do not differ just because one of
    // them has allocated its block.
    static const Extra kNone;
    return (m_extra ? *m_extra : kNone) == (other.m_extra ? *other.m_extra : kNone);
}

void CGridStyle::SetFlag(WORD present, BYTE bit, bool on)
{
    // Two masks are at work: present marks the attribute as set in m_set, bit holds its on/off
    // value in m_flags. Off is therefore different from absent.
    m_set |= present;
    m_flags = on ? static_cast<BYTE>(m_flags | bit) : static_cast<BYTE>(m_flags & ~bit);
}

void CGridStyle::Clear(WORD present, BYTE bit)
{
    m_set &= static_cast<WORD>(~present);
    m_flags &= static_cast<BYTE>(~bit);
}

CGridStyle::Extra& CGridStyle::MutableExtra()
{
    if (!m_extra)
        m_extra = std::make_unique<Extra>();
    return *m_extra;
}

// Has to run after changes that can take attributes away, so that a style with nothing left in its
// block gives the memory back.
void CGridStyle::TrimExtra()
{
    if (m_extra && m_extra->IsEmpty())
        m_extra.reset();
}

CGridStyle& CGridStyle::SetValue(LPCTSTR value)
{
    // Null becomes an empty text that is present and so still overrides another style's value;
    // SetIncludeValue(FALSE) is the way to make the value absent.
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
    // Reads leading digits: "12 pcs" gives 12, while a text without a leading number, or no value,
    // gives 0.
    return m_value ? std::atol(static_cast<LPCTSTR>(*m_value)) : 0;
}

CGridStyle& CGridStyle::SetIncludeValue(BOOL include)
{
    // Including a value that is already there leaves it as it is; a new one starts as empty text.
    if (!include)
        m_value.reset();
    else if (!m_value)
        m_value = CString();
    return *this;
}

CGridStyle& CGridStyle::SetReadOnly(BOOL readOnly)
{
    SetFlag(kReadOnly, kReadOnlyOn, readOnly != FALSE);
    return *this;
}

CGridStyle& CGridStyle::SetIncludeReadOnly(BOOL include)
{
    // An attribute included here for the first time starts as not read-only, as SetIncludeEnabled
    // starts with enabled, so including either does not by itself protect the cell. One already
    // present keeps its value.
    if (!include)
        Clear(kReadOnly, kReadOnlyOn);
    else if (!Has(kReadOnly))
        SetFlag(kReadOnly, kReadOnlyOn, false);
    return *this;
}

CGridStyle& CGridStyle::SetEnabled(BOOL enabled)
{
    SetFlag(kEnabled, kEnabledOn, enabled != FALSE);
    return *this;
}

CGridStyle& CGridStyle::SetIncludeEnabled(BOOL include)
{
    if (!include)
        Clear(kEnabled, kEnabledOn);
    else if (!Has(kEnabled))
        SetFlag(kEnabled, kEnabledOn, true);
    return *this;
}

BOOL CGridStyle::IsProtected() const
{
    // An absent attribute does not protect: the cell has to be expressly read-only or expressly
    // disabled.
    return (Has(kReadOnly) && Flag(kReadOnlyOn)) || (Has(kEnabled) && !Flag(kEnabledOn));
}

CGridStyle& CGridStyle::SetControl(WORD nID)
{
    m_control = nID;
    m_set |= kControl;
    return *this;
}

CGridStyle& CGridStyle::SetChoiceList(LPCTSTR list)
{
    MutableExtra().choiceList = CString(list ? list : "");
    return *this;
}

const CString& CGridStyle::GetChoiceList() const
{
    return m_extra && m_extra->choiceList ? *m_extra->choiceList : EmptyText();
}

CGridStyle& CGridStyle::SetMaxLength(int length)
{
    m_maxLength = length;
    m_set |= kMaxLength;
    return *this;
}

CGridStyle& CGridStyle::SetHorizontalAlignment(UINT align)
{
    m_hAlign = align;
    m_set |= kHAlign;
    return *this;
}

CGridStyle& CGridStyle::SetVerticalAlignment(UINT align)
{
    m_vAlign = align;
    m_set |= kVAlign;
    return *this;
}

CGridStyle& CGridStyle::SetWrapText(BOOL wrap)
{
    SetFlag(kWrap, kWrapOn, wrap != FALSE);
    return *this;
}

CGridStyle& CGridStyle::SetTextColor(COLORREF color)
{
    m_textColor = color;
    m_set |= kTextColor;
    return *this;
}

CGridStyle& CGridStyle::SetInterior(COLORREF color)
{
    m_interior = color;
    m_set |= kInterior;
    return *this;
}

CGridStyle& CGridStyle::SetFont(const CGridFont& font, GridModifyType mt)
{
    // Returns before MutableExtra, which would allocate a block just for TrimExtra to release it.
    if (!m_extra && font.IsEmpty() && mt != gridCopy)
        return *this; // nothing to combine into a style without a font
    MutableExtra().font.ChangeFont(font, mt);
    TrimExtra();
    return *this;
}

const CGridFont& CGridStyle::GetFont() const
{
    static const CGridFont kNoFont;
    return m_extra ? m_extra->font : kNoFont;
}

CGridStyle& CGridStyle::SetItemDataPtr(void* data)
{
    m_itemData = data;
    m_set |= kItemData;
    return *this;
}

CGridStyle& CGridStyle::SetUserAttribute(WORD nID, const CString& value)
{
    // Setting the same nID again replaces the earlier value.
    MutableExtra().userAttributes[nID] = value;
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
    if (!m_extra)
        return EmptyText();
    const auto it = m_extra->userAttributes.find(nID);
    return it != m_extra->userAttributes.end() ? it->second : EmptyText();
}

void CGridStyle::ChangeStyle(const CGridStyle& other, GridModifyType mt)
{
    // Copy and remove concern the whole style, so they are settled here; the code below has to
    // handle gridOverride, gridApplyNew and gridExclude.
    if (mt == gridCopy) {
        *this = other;
        return;
    }
    if (mt == gridRemove) {
        Free();
        return;
    }
    Combine(m_value, other.m_value, mt);
    // The attributes kept in place: which of them this style takes from
    // other, and which it drops.
    WORD take = 0;
    // If this style sets control and other sets control and text colour, gridOverride takes both,
    // gridApplyNew takes the text colour, and gridExclude drops the control.
    WORD drop = 0;
    if (mt == gridOverride)
        take = other.m_set;
    else if (mt == gridApplyNew)
        take = static_cast<WORD>(other.m_set & ~m_set);
    else if (mt == gridExclude)
        drop = other.m_set;
    if (take & kReadOnly)
        SetFlag(kReadOnly, kReadOnlyOn, other.Flag(kReadOnlyOn));
    if (take & kEnabled)
        SetFlag(kEnabled, kEnabledOn, other.Flag(kEnabledOn));
    if (take & kWrap)
        SetFlag(kWrap, kWrapOn, other.Flag(kWrapOn));
    if (take & kControl)
        m_control = other.m_control;
    if (take & kMaxLength)
        m_maxLength = other.m_maxLength;
    if (take & kHAlign)
        m_hAlign = other.m_hAlign;
    if (take & kVAlign)
        m_vAlign = other.m_vAlign;
    if (take & kTextColor)
        m_textColor = other.m_textColor;
    if (take & kInterior)
        m_interior = other.m_interior;
    if (take & kItemData)
        m_itemData = other.m_itemData;
    // Updated after the values are copied. For a dropped attribute just the presence bit goes; its
    // stored value stays behind, and operator== passes over it.
    m_set = static_cast<WORD>((m_set | take) & ~drop);
    // Without a block in other there is nothing to add or exclude in the block of this style.
    if (!other.m_extra)
        return;
    Extra& extra = MutableExtra();
    Combine(extra.choiceList, other.m_extra->choiceList, mt);
    extra.font.ChangeFont(other.m_extra->font, mt);
    // User attributes are keyed by nID. emplace leaves an existing entry alone, which is what
    // gridApplyNew needs, while gridOverride assigns over it.
    for (const auto& [nID, value] : other.m_extra->userAttributes) {
        if (mt == gridOverride)
            extra.userAttributes[nID] = value;
        else if (mt == gridApplyNew)
            extra.userAttributes.emplace(nID, value);
        else if (mt == gridExclude)
            extra.userAttributes.erase(nID);
    }
    // Excluding can empty the block, and MutableExtra above may have made one for a style that had
    // none.
    TrimExtra();
}

BOOL CGridStyle::IsEmpty() const
{
    return m_set == 0 && !m_value && (!m_extra || m_extra->IsEmpty());
}
