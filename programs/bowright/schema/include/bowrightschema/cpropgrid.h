// CPropGrid: the typed grid of a discovery agent's properties (or of the
// properties an agent asks about for a business object): one row per
// property with its name, value, type and description, an editor in the
// Value column that fits the property's type and cardinality, and the
// entered values written back into the properties. Tab and Enter move
// the current cell; columns keep their share of the width and never get
// narrower than at set-up. The wizard's agent properties page, the
// business object properties dialog and the broker's profile dialog all
// show their properties in it.
#pragma once

#include <bowrightschema/bowrightschema_export.h>

#include <utils/ztgrid.h>

#include <afx/cstring.h>
#include <afx/cstringarray.h>

namespace srvlink2 {
class AgentProperty;
class AgentPropArray;
} // namespace srvlink2

namespace bowright {

// The Value column's editors by control identifier.
enum : WORD {
    kPropEdit = 52512,
    kPropPassword = 52537,
    kPropChoice = 52529,
    kPropCheckList = 52542,
    kPropValueList = 61471,
    kPropFile = 61632,
    kPropFolder = 61633,
};

class BOWRIGHTSCHEMA_EXPORT CPropGrid : public ZTGrid {
    DECLARE_DYNAMIC(CPropGrid)
public:
    enum : ROWCOL { kNameCol = 1, kValueCol = 2, kTypeCol = 3, kDescriptionCol = 4 };

    CPropGrid();
    ~CPropGrid() override;

    // Writes the Value column into the actual values of the array shown
    // first (pProps when none was shown) and returns it.
    virtual srvlink2::AgentPropArray* CollectValues(srvlink2::AgentPropArray* pProps);
    // Fills the grid: bFromProfile 0 shows the properties afresh, 1 puts the
    // actual values of a stored profile into the rows of the properties of
    // the same name and type. 1 for no array, 2 for a grid not set up, else 0.
    virtual int ShowProperties(srvlink2::AgentPropArray* pProps, int bFromProfile);
    // Columns, titles, widths and the editors.
    virtual void SetupGrid();

    // The first cell from (nRow, nCol) on, row by row, whose stored text is
    // exactly strText; the cell in nRow and nCol.
    BOOL FindCellText(ROWCOL& nRow, ROWCOL& nCol, const CString& strText);
    // The row showing the property (its name found, its type shown, one of the
    // grid's editors in its Value cell); 0 when none.
    ROWCOL FindPropertyRow(const srvlink2::AgentProperty* pProp);

    // The type name of a property's type text ("Invalid type" for a text that
    // is no type number).
    static CString TypeName(const CString& strType);
    // The type number of a type text as the values are read back: a text that
    // is not a number counts as 0; -1 for a number outside the table.
    static int TypeNumber(const CString& strType);

    // The values of a value-list cell (61471), in their order.
    CStringArray* GetCellValues(ROWCOL nRow, CStringArray& values);
    // The longest text the Value cell of the row takes.
    void SetValueMaxLength(ROWCOL nRow, int nLength);

    // Moves the current cell one column on (back with Shift), wrapping at the
    // ends of the rows and of the grid.
    void MoveCurrentCell(bool bBack);

    BOOL PreTranslateMessage(MSG* pMsg) override;

protected:
    afx_msg void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags);
    afx_msg void OnSize(UINT nType, int cx, int cy);
    DECLARE_MESSAGE_MAP()

    int m_setupWidths[5] = {};
    srvlink2::AgentPropArray* m_pShown = nullptr;
};

} // namespace bowright
