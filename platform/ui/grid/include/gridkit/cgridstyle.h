// CGridStyle: the attributes of a grid cell (or of a row, a column or the
// whole grid). Every attribute is either set or absent; a cell's composed
// style takes each attribute from the cell, else its row, else its column,
// else the grid's standard style. CGridFont is the font part of a style.
#pragma once

#include <afx/cstring.h>
#include <afx/wingdi.h>
#include <platformui/platformui_export.h>

#include <map>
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

class PLATFORMUI_EXPORT CGridStyle {
public:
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
    BOOL GetReadOnly() const { return m_readOnly.value_or(false); }
    BOOL GetIncludeReadOnly() const { return m_readOnly.has_value(); }
    CGridStyle& SetIncludeReadOnly(BOOL include);
    CGridStyle& SetEnabled(BOOL enabled);
    BOOL GetEnabled() const { return m_enabled.value_or(true); }
    BOOL GetIncludeEnabled() const { return m_enabled.has_value(); }
    CGridStyle& SetIncludeEnabled(BOOL include);
    // Read-only set true, or enabled set false.
    BOOL IsProtected() const;

    // Cell control: the identifier of a control registered with the grid.
    CGridStyle& SetControl(WORD nID);
    WORD GetControl() const { return m_control.value_or(0); }
    BOOL GetIncludeControl() const { return m_control.has_value(); }
    // Items of combo-box cells, separated by line feeds.
    CGridStyle& SetChoiceList(LPCTSTR list);
    const CString& GetChoiceList() const;
    BOOL GetIncludeChoiceList() const { return m_choiceList.has_value(); }
    // Longest text an edit cell accepts (0: no limit).
    CGridStyle& SetMaxLength(int length);
    int GetMaxLength() const { return m_maxLength.value_or(0); }

    // Look: DT_LEFT/DT_CENTER/DT_RIGHT, DT_TOP/DT_VCENTER/DT_BOTTOM.
    CGridStyle& SetHorizontalAlignment(UINT align);
    UINT GetHorizontalAlignment() const { return m_hAlign.value_or(DT_LEFT); }
    CGridStyle& SetVerticalAlignment(UINT align);
    UINT GetVerticalAlignment() const { return m_vAlign.value_or(DT_TOP); }
    CGridStyle& SetWrapText(BOOL wrap);
    BOOL GetWrapText() const { return m_wrap.value_or(false); }
    CGridStyle& SetTextColor(COLORREF color);
    COLORREF GetTextColor() const { return m_textColor.value_or(RGB(0, 0, 0)); }
    BOOL GetIncludeTextColor() const { return m_textColor.has_value(); }
    CGridStyle& SetInterior(COLORREF color);
    COLORREF GetInterior() const { return m_interior.value_or(RGB(255, 255, 255)); }
    BOOL GetIncludeInterior() const { return m_interior.has_value(); }
    CGridStyle& SetFont(const CGridFont& font, GridModifyType mt = gridOverride);
    const CGridFont& GetFont() const { return m_font; }
    BOOL GetIncludeFont() const { return !m_font.IsEmpty(); }

    // Application data carried by the cell (not shown, not copied to the clipboard).
    CGridStyle& SetItemDataPtr(void* data);
    void* GetItemDataPtr() const { return m_itemData.value_or(nullptr); }
    // User attributes: texts under identifiers of the application's own
    // (register their names with CGridCore::AddUserAttribute), and the
    // tooltip (GRID_IDS_UA_TOOLTIPTEXT). Each one is set or absent and
    // composes like the other attributes.
    CGridStyle& SetUserAttribute(WORD nID, const CString& value);
    CGridStyle& SetUserAttribute(WORD nID, long value);
    // The attribute's text, empty when absent.
    const CString& GetUserAttribute(WORD nID) const;
    BOOL GetIncludeUserAttribute(WORD nID) const { return m_userAttributes.count(nID) != 0; }

    // Combines other into this style (see GridModifyType).
    void ChangeStyle(const CGridStyle& other, GridModifyType mt);
    // Removes every attribute.
    void Free() { *this = CGridStyle(); }
    BOOL IsEmpty() const;
    bool operator==(const CGridStyle&) const = default;

private:
    std::optional<CString> m_value;
    std::optional<bool> m_readOnly;
    std::optional<bool> m_enabled;
    std::optional<WORD> m_control;
    std::optional<CString> m_choiceList;
    std::optional<int> m_maxLength;
    std::optional<UINT> m_hAlign;
    std::optional<UINT> m_vAlign;
    std::optional<bool> m_wrap;
    std::optional<COLORREF> m_textColor;
    std::optional<COLORREF> m_interior;
    CGridFont m_font;
    std::optional<void*> m_itemData;
    std::map<WORD, CString> m_userAttributes;
};
