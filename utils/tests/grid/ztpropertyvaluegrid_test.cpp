// The value commands of the property-value grids: where the command cell is
// decides which apply, once the derived grid allows a change; a derived
// grid maps its own command ids to the base's update handlers.
#include <utils/ztpropertyvaluegrid.h>

#include <afx/ccmdui.h>

#include <gridkit/cgridrange.h>

#include <QApplication>

#include <gtest/gtest.h>

namespace {

// The ids belong to the derived grid, not to the base, which offers only the handlers.
constexpr UINT kAppend = 40100;
constexpr UINT kInsert = 40101;
constexpr UINT kDelete = 40102;
constexpr UINT kEdit = 40103;

// The two flags stand for the conditions a real derived grid would work out: whether values may
// change at all, and whether there is a row left to add.
class CTestValueGrid : public ZTPropertyValueGrid {
public:
    bool m_bChange = true;
    bool m_bAdd = true;

protected:
    bool CanChangeValues() override { return m_bChange; }
    bool CanAddValues() override { return m_bAdd; }
    DECLARE_MESSAGE_MAP()
};

// Only the ids are mapped here. The handlers are inherited, so the rules under test remain those
// of the base class.
BEGIN_MESSAGE_MAP(CTestValueGrid, ZTPropertyValueGrid)
    ON_UPDATE_COMMAND_UI(kAppend, OnUpdateAppendValue)
    ON_UPDATE_COMMAND_UI(kInsert, OnUpdateInsertValue)
    ON_UPDATE_COMMAND_UI(kDelete, OnUpdateDeleteValues)
    ON_UPDATE_COMMAND_UI(kEdit, OnUpdateEditValue)
END_MESSAGE_MAP()

// The state an update handler gave the command.
class CEnableRecord : public CCmdUI {
public:
    // Overriding Enable catches the handler's decision without a menu or toolbar item to act on.
    void Enable(BOOL bOn) override { m_bEnabled = bOn != FALSE; }
    bool m_bEnabled = false;
};

bool UpdatedEnabled(CTestValueGrid& grid, UINT nId)
{
    CEnableRecord record;
    record.m_nID = nId;
    // The record starts as enabled, so a handler that decides nothing fails every case that
    // expects a disabled command. DoUpdate must also report that a handler was found.
    record.m_bEnabled = true;
    EXPECT_TRUE(record.DoUpdate(&grid, FALSE));
    return record.m_bEnabled;
}

TEST(ZTPropertyValueGrid, TheCommandCellAndTheDerivedGridsConditionsDecideTheValueCommands)
{
    struct Case {
        const char* pszWhat;
        ROWCOL nRow;
        ROWCOL nCol;
        bool bValueSelected;
        bool bChange;
        bool bAdd;
        // The expected answers for append, insert, delete and edit, in that order.
        bool bAppend, bInsert, bDelete, bEdit;
    };
    // Append works from column 0 in any row, even the corner or row 5 of a 3-row grid. Insert also
    // needs an existing row, and delete needs a selected value as well. Edit applies in the value
    // column only. Without permission to change nothing applies, while a lack of rows to add stops
    // just append and insert.
    const Case cases[] = {
        {"row header", 2, 0, false, true, true, true, true, false, false},
        {"row header, value selected", 2, 0, true, true, true, true, true, true, false},
        {"value", 2, 1, true, true, true, false, false, false, true},
        {"default box", 2, 2, true, true, true, false, false, false, false},
        {"corner", 0, 0, false, true, true, true, false, false, false},
        {"header past the last row", 5, 0, false, true, true, true, false, false, false},
        {"no change allowed", 2, 0, true, false, true, false, false, false, false},
        {"no change allowed, value", 2, 1, false, false, true, false, false, false, false},
        {"no rows to add, header", 2, 0, true, true, false, false, false, true, false},
        {"no rows to add, value", 2, 1, false, true, false, false, false, false, true},
    };
    CWnd host;
    host.CreateEx(0, nullptr, "host", WS_OVERLAPPEDWINDOW, 0, 0, 400, 300, nullptr, nullptr);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pszWhat);
        CTestValueGrid grid;
        grid.Create(WS_CHILD | WS_VISIBLE, CRect(0, 0, 400, 300), &host, 100);
        grid.SetRowCount(3);
        grid.SetColCount(2);
        // The selection is made in row 2, apart from the command cell, because the two are
        // separate conditions: the third case has a selected value and still cannot delete.
        if (c.bValueSelected)
            grid.SelectRange(CGridRange(2, ZTPropertyValueGrid::kValueCol));
        grid.SetCommandCell(c.nRow, c.nCol);
        grid.m_bChange = c.bChange;
        grid.m_bAdd = c.bAdd;
        QApplication::processEvents();

        // Each answer is checked twice, by a direct call and through command routing, so a handler
        // wired to the wrong rule is noticed.
        EXPECT_EQ(grid.CanAppendValue(), c.bAppend);
        EXPECT_EQ(grid.CanInsertValue(), c.bInsert);
        EXPECT_EQ(grid.CanDeleteValues(), c.bDelete);
        EXPECT_EQ(grid.CanEditValue(), c.bEdit);
        EXPECT_EQ(UpdatedEnabled(grid, kAppend), c.bAppend);
        EXPECT_EQ(UpdatedEnabled(grid, kInsert), c.bInsert);
        EXPECT_EQ(UpdatedEnabled(grid, kDelete), c.bDelete);
        EXPECT_EQ(UpdatedEnabled(grid, kEdit), c.bEdit);
        // The grid's window goes before the grid object leaves scope, and the next case reuses the
        // same host and child id.
        grid.DestroyWindow();
    }
}

} // namespace
