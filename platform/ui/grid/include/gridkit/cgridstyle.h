// CGridStyle: the attributes of a grid cell (or of a row, a column or the
// whole grid). Every attribute is either set or absent; a cell's composed
// style takes each attribute from the cell, else its row, else its column,
// else the grid's standard style. CGridFont is the font part of a style.
#pragma once

#include <afx/cstring.h>
#include <afx/wingdi.h>
#include <platformui/platformui_export.h>

#include <map>
#include <memory>
#include <optional>

// Row and column numbers of a grid; row 0 and column 0 are the headers.
using ROWCOL = unsigned int;

// The user attribute the grid shows as a cell's tooltip (CGridCore::EnableCellTips).
enum : WORD { GRID_IDS_UA_TOOLTIPTEXT = 51022 };

// How a style is combined with another one.
enum GridModifyType {
    gridOverride, // set attributes of the source replace those of the target
    gridApplyNew, // only attributes the target lacks are taken
    gridCopy,     // the target becomes a copy of the source
    gridExclude,  // attributes set in the source are removed from the target
    gridRemove    // the target is emptied (the source is not read)
};

class PLATFORMUI_EXPORT CGridFont {
public:
    CGridFont& SetFaceName(LPCTSTR face);
    CGridFont& SetSize(int points);
    CGridFont& SetBold(BOOL bold);
    CGridFont& SetItalic(BOOL italic);
    CGridFont& SetUnderline(BOOL underline);
    CString GetFaceName() const { return m_face.value_or(CString()); }
    int GetSize() const { return m_size.value_or(0); }
    BOOL GetBold() const { return m_bold.value_or(false); }
    BOOL GetItalic() const { return m_italic.value_or(false); }
    BOOL GetUnderline() const { return m_underline.value_or(false); }
    BOOL GetIncludeFaceName() const { return m_face.has_value(); }
    BOOL GetIncludeSize() const { return m_size.has_value(); }
    BOOL GetIncludeBold() const { return m_bold.has_value(); }
    BOOL GetIncludeItalic() const { return m_italic.has_value(); }
    BOOL GetIncludeUnderline() const { return m_underline.has_value(); }
    BOOL IsEmpty() const { return !m_face && !m_size && !m_bold && !m_italic && !m_underline; }
    void ChangeFont(const CGridFont& other, GridModifyType mt);
    bool operator==(const CGridFont&) const = default;

private:
    std::optional<CString> m_face;
    std::optional<int> m_size;
    std::optional<bool> m_bold;
    std::optional<bool> m_italic;
    std::optional<bool> m_underline;
};

// A grid holds a style for every cell it stores, so the style keeps what
// nearly every cell sets (value, control, protection, maximum length,
// colours, alignments) in place, each attribute's presence a bit of one
// word, and what few cells set (choice list, font, user attributes) in a
// block of its own that a style without them does not allocate.
class PLATFORMUI_EXPORT CGridStyle {
public:
    CGridStyle() = default;
    CGridStyle(const CGridStyle& other);
    CGridStyle(CGridStyle&& other) noexcept = default;
    CGridStyle& operator=(const CGridStyle& other);
    CGridStyle& operator=(CGridStyle&& other) noexcept = default;
    ~CGridStyle();

    // Value: the cell's stored text.
    CGridStyle& SetValue(LPCTSTR value);
    CGridStyle& SetValue(const CString& value)
    {
        m_value = value;
        return *this;
    }
    CGridStyle& SetValue(long value);
    const CString& GetValue() const;
    long GetLongValue() const;
    BOOL GetIncludeValue() const { return m_value.has_value(); }
    CGridStyle& SetIncludeValue(BOOL include);

    // Protection: a read-only or disabled cell is protected from the user and
    // (while the grid locks read-only cells) from programmatic changes.
    CGridStyle& SetReadOnly(BOOL readOnly);
    BOOL GetReadOnly() const { return Has(kReadOnly) && Flag(kReadOnlyOn); }
    BOOL GetIncludeReadOnly() const { return Has(kReadOnly); }
    CGridStyle& SetIncludeReadOnly(BOOL include);
    CGridStyle& SetEnabled(BOOL enabled);
    BOOL GetEnabled() const { return !Has(kEnabled) || Flag(kEnabledOn); }
    BOOL GetIncludeEnabled() const { return Has(kEnabled); }
    CGridStyle& SetIncludeEnabled(BOOL include);
    // Read-only set true, or enabled set false.
    BOOL IsProtected() const;

    // Cell control: the identifier of a control registered with the grid.
    CGridStyle& SetControl(WORD nID);
    WORD GetControl() const { return Has(kControl) ? m_control : 0; }
    BOOL GetIncludeControl() const { return Has(kControl); }
    // Items of combo-box cells, separated by line feeds.
    CGridStyle& SetChoiceList(LPCTSTR list);
    const CString& GetChoiceList() const;
    BOOL GetIncludeChoiceList() const { return m_extra && m_extra->choiceList.has_value(); }
    // Longest text an edit cell accepts (0: no limit).
    CGridStyle& SetMaxLength(int length);
    int GetMaxLength() const { return Has(kMaxLength) ? m_maxLength : 0; }

    // Look: DT_LEFT/DT_CENTER/DT_RIGHT, DT_TOP/DT_VCENTER/DT_BOTTOM.
    CGridStyle& SetHorizontalAlignment(UINT align);
    UINT GetHorizontalAlignment() const { return Has(kHAlign) ? m_hAlign : DT_LEFT; }
    CGridStyle& SetVerticalAlignment(UINT align);
    UINT GetVerticalAlignment() const { return Has(kVAlign) ? m_vAlign : DT_TOP; }
    CGridStyle& SetWrapText(BOOL wrap);
    BOOL GetWrapText() const { return Has(kWrap) && Flag(kWrapOn); }
    CGridStyle& SetTextColor(COLORREF color);
    COLORREF GetTextColor() const { return Has(kTextColor) ? m_textColor : RGB(0, 0, 0); }
    BOOL GetIncludeTextColor() const { return Has(kTextColor); }
    CGridStyle& SetInterior(COLORREF color);
    COLORREF GetInterior() const { return Has(kInterior) ? m_interior : RGB(255, 255, 255); }
    BOOL GetIncludeInterior() const { return Has(kInterior); }
    CGridStyle& SetFont(const CGridFont& font, GridModifyType mt = gridOverride);
    const CGridFont& GetFont() const;
    BOOL GetIncludeFont() const { return m_extra && !m_extra->font.IsEmpty(); }

    // Application data carried by the cell (not shown, not copied to the clipboard).
    CGridStyle& SetItemDataPtr(void* data);
    void* GetItemDataPtr() const { return Has(kItemData) ? m_itemData : nullptr; }
    // User attributes: texts under identifiers of the application's own
    // (register their names with CGridCore::AddUserAttribute), and the
    // tooltip (GRID_IDS_UA_TOOLTIPTEXT). Each one is set or absent and
    // composes like the other attributes.
    CGridStyle& SetUserAttribute(WORD nID, const CString& value);
    CGridStyle& SetUserAttribute(WORD nID, long value);
    // The attribute's text, empty when absent.
    const CString& GetUserAttribute(WORD nID) const;
    BOOL GetIncludeUserAttribute(WORD nID) const { return m_extra && m_extra->userAttributes.count(nID) != 0; }

    // Combines other into this style (see GridModifyType).
    void ChangeStyle(const CGridStyle& other, GridModifyType mt);
    // Removes every attribute.
    void Free() { *this = CGridStyle(); }
    BOOL IsEmpty() const;
    // Equal when the same attributes are set to the same values.
    bool operator==(const CGridStyle& other) const;

private:
    // Bits of m_set: the attribute is present.
    enum : WORD {
        kReadOnly = 1 << 0,
        kEnabled = 1 << 1,
        kControl = 1 << 2,
        kMaxLength = 1 << 3,
        kHAlign = 1 << 4,
        kVAlign = 1 << 5,
        kWrap = 1 << 6,
        kTextColor = 1 << 7,
        kInterior = 1 << 8,
        kItemData = 1 << 9,
    };
    // Bits of m_flags: the values of the present yes/no attributes.
    enum : BYTE { kReadOnlyOn = 1 << 0, kEnabledOn = 1 << 1, kWrapOn = 1 << 2 };
    // The attributes few cells set.
    struct Extra {
        std::optional<CString> choiceList;
        CGridFont font;
        std::map<WORD, CString> userAttributes;
        bool IsEmpty() const { return !choiceList && font.IsEmpty() && userAttributes.empty(); }
        bool operator==(const Extra&) const = default;
    };

    bool Has(WORD bit) const { return (m_set & bit) != 0; }
    bool Flag(BYTE bit) const { return (m_flags & bit) != 0; }
    void SetFlag(WORD present, BYTE bit, bool on);
    void Clear(WORD present, BYTE bit);
    Extra& MutableExtra();
    // Drops the block once nothing is left in it.
    void TrimExtra();

    std::optional<CString> m_value;
    std::unique_ptr<Extra> m_extra;
    void* m_itemData = nullptr;
    int m_maxLength = 0;
    UINT m_hAlign = 0;
    UINT m_vAlign = 0;
    COLORREF m_textColor = 0;
    COLORREF m_interior = 0;
    WORD m_control = 0;
    WORD m_set = 0;
    BYTE m_flags = 0;
};
