// CAgentPropGrid: agent properties as a table, one row per property (Name,
// Value, Type, Description), with a value editor that fits the property: a
// masked edit for a hidden one, a drop-down list of the valid values for a
// multiple one of cardinality 1, a check list (mask) for cardinality N with
// valid values, a plain edit otherwise. The Value column is editable; the
// others, and the values of read-only properties, are not. Values typed go
// back into the properties' actual values with CollectValues.
#pragma once

#include <bowrightschema/bowrightschema_export.h>

#include <utils/ztgrid.h>

namespace srvlink2 {
class AgentPropArray;
}

namespace bowright {

class BOWRIGHTSCHEMA_EXPORT CAgentPropGrid : public ZTGrid {
public:
    CAgentPropGrid();
    ~CAgentPropGrid() override;

    // Columns, titles and widths (after the window exists).
    virtual void SetupGrid();
    // Fills the rows: bFromProfile 0 shows the properties with their default
    // values; 1 refreshes the values of the rows found by name and type from
    // the properties' actual values. 1 for a null array, 2 before SetupGrid.
    virtual int ShowProperties(srvlink2::AgentPropArray* pProps, int bFromProfile);
    // Writes the Value column into the actual values of the array shown
    // first; returns it.
    virtual srvlink2::AgentPropArray* CollectValues(srvlink2::AgentPropArray* pProps);
    // The row of the property called strName, 0 when none.
    ROWCOL FindPropertyRow(const CString& strName, const CString& strType);
    // The longest text the Value cell of the row takes.
    void SetValueMaxLength(ROWCOL nRow, int nLength);

    static CString TypeName(const CString& strType);

protected:
    void OnGridInitialUpdate() override;
    // Columns widen with the grid by their shares, never narrower than
    // SetupGrid made them.
    afx_msg void OnSize(UINT nType, int cx, int cy);
    DECLARE_MESSAGE_MAP()

private:
    srvlink2::AgentPropArray* m_pShown = nullptr;
    int m_aSetupWidths[5] = {};
};

} // namespace bowright
