// CPropertyValuesGrid: the possible values of a GUI property with their
// default marks: column 1 the value (read-only text, a range as
// "lower ~ upper"), column 2 a check box for a default value. Its owner,
// the GUI properties page, chooses the property's type in its box 1039 and
// the longest "String" value in its edit 1047, and is told of every change
// (WM_COMMAND with the grid's id and notice 772). Values are added,
// inserted, deleted and edited through the context menu and the value
// dialog; a "Boolean" property has exactly the values true and false.
#pragma once

#include <flowwrightdiagram/flowwrightdiagram_export.h>

#include <utils/ztpropertyvaluegrid.h>

#include <afx/cstring.h>

namespace flowwright {

class CGUIProperty;

class FLOWWRIGHTDIAGRAM_EXPORT CPropertyValuesGrid : public ZTPropertyValueGrid {
public:
    CPropertyValuesGrid();
    ~CPropertyValuesGrid() override;

    // Columns, titles, row headers and the context menu.
    void InitGrid();

    // One row per possible value, its box checked when a default value
    // equals it (ignoring case); a default that matches no row tells the
    // owner. Without an owner or a property the grid is emptied.
    void LoadValues(CWnd* pOwner, CGUIProperty* pProperty);
    // The rows become the property's possible values, the checked ones its
    // defaults too (a range where ranges are allowed and the text is one).
    // False without a property or an owner.
    bool SaveValues(bool bRangesAllowed);
    // Every row's value (each bound of a range, for an ordered type) passes
    // the type's rule; the rows are not rewritten. The first failure shows
    // message 33690 and gives false.
    bool ValidateValues(const CString& strType);
    // Exactly two read-only rows: "true", the default, and "false".
    void SetBooleanValues();
    // Runs the value dialog for the owner's chosen type; bNew: an empty
    // value to start with. False when no type is chosen or on Cancel.
    bool AskValue(CString& strValue, bool bNew);
    void NotifyModified();

    // Whether the user may change the values (the template is not read only).
    void SetEditable(bool bEditable) { m_bEditable = bEditable; }

    afx_msg void OnAppendValue();
    afx_msg void OnInsertValue();
    afx_msg void OnDeleteValues();
    afx_msg void OnEditValue();

    void OnModifyCell(ROWCOL nRow, ROWCOL nCol) override;

    CGUIProperty* GetProperty() const { return m_pProperty; }

protected:
    // The commands' common condition: editable, a type chosen, not Boolean.
    bool CanChangeValues() override;
    DECLARE_MESSAGE_MAP()

private:
    // The type chosen in the owner's box 1039; empty when none.
    CString OwnerType() const;

    CGUIProperty* m_pProperty = nullptr;
    bool m_bEditable = true;
};

} // namespace flowwright
