// CPropertyValueGrid: the possible values of a template property on the
// wizard's value tab: one row per value (column 1 the value, column 2 its
// default flag as a check box, column 3 the range text), edited through
// CDlgPropertyValue from the grid's context menu. The owner page is told of
// every change (WM_COMMAND, notice 772) and shows the number of defaults in
// its edit 1023; its edit 1077 gives the longest String value.
#pragma once

#include <connwrightwizard/connwrightwizard_export.h>

#include <utils/ztpropertyvaluegrid.h>

#include <gridkit/cgridcontrol.h>

#include <afx/cstring.h>

namespace srvlink2 {
class QvProperty;
}

namespace connwright {

class CONNWRIGHTWIZARD_EXPORT CPropertyValueGrid : public ZTPropertyValueGrid {
public:
    // The default flags use the kit's own check box (the control the
    // window layer draws ticks for).
    static constexpr WORD kDefaultCheckBox = GRID_IDS_CTRL_CHECKBOX;
    // A property keeps at most this many default values.
    static constexpr int kMaxDefaults = 10;

    CPropertyValueGrid();
    ~CPropertyValueGrid() override;

    // Columns, titles, the check box control and the context menu.
    void InitGrid();
    // Empties the grid and shows the property's values (nothing without an
    // owner or a property).
    void LoadProperty(CWnd* pOwner, srvlink2::QvProperty* pProperty);
    // Writes the rows back as the property's possible and default values
    // (the range of a row from column 3); false without a property.
    bool SaveValuesFromRangeColumn(srvlink2::QvProperty* pProperty);
    bool SaveValues(bool bParseRanges);
    // Rows whose default flag holds a non-zero number.
    int CountDefaults();
    virtual void NotifyOwner();

    srvlink2::QvProperty* GetProperty() const { return m_pProperty; }

    // The commands of the context menu.
    afx_msg void OnAddValue();
    afx_msg void OnInsertValue();
    afx_msg void OnDeleteValues();
    afx_msg void OnEditValue();

    void OnMovedCurrentCell(ROWCOL nRow, ROWCOL nCol) override;
    void OnModifyCell(ROWCOL nRow, ROWCOL nCol) override;

protected:
    // Changes need a property and no cell being edited; a Boolean property
    // whose default is set takes no further rows.
    bool CanChangeValues() override;
    bool CanAddValues() override;
    DECLARE_MESSAGE_MAP()

private:
    // Runs the value dialog; false when cancelled.
    bool EditValue(CString& strValue, CString& strOther, CString& strRange);
    void SetRow(ROWCOL nRow, const CString& strValue, const CString& strRange);
    void SetOwnerMaxValues(const CString& strText, bool bEnable);
    bool IsBooleanLocked() const;
    bool IsBoolean() const;

    srvlink2::QvProperty* m_pProperty = nullptr;
    bool m_bSaving = false;
};

} // namespace connwright
