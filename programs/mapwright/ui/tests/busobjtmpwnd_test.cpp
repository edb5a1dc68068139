// The temporary variables grid against the stand-in console: rows by
// attribute index, attributes without a type, renaming and retyping (with
// and without operations that use them), drops and the operation tree.
#include "gridfixture_p.h"

#include <mapwrightui/cbusobjsrcwnd.h>
#include <mapwrightui/cbusobjtmpwnd.h>
#include <suitetreegrid/ctreecombo.h>

#include <afx/cdragscript.h>
#include <afx/commctrl.h>
#include <afx/winmsg.h>

#include <gtest/gtest.h>

#include <set>
#include <typeinfo>

namespace {

using namespace gridtest;
using mapwright::CBusObjSrcWnd;
using mapwright::CBusObjTmpWnd;

using BusObjTmpWndTest = GridTest;

// Types a text into a cell and ends the edit.
void TypeInto(CBusObjTmpWnd& grid, ROWCOL nRow, ROWCOL nCol, const char* pszText)
{
    // A failed ASSERT leaves only this helper and the calling test goes on. The result of
    // EndEditing is not asserted, because refused texts are typed through here as well; the
    // callers check the cell and the message boxes instead.
    ASSERT_TRUE(grid.SetCurrentCell(nRow, nCol));
    ASSERT_TRUE(grid.StartEditing());
    grid.SetEditText(pszText);
    grid.EndEditing();
}

TEST_F(BusObjTmpWndTest, RowsFollowTheAttributeIndexAndAnUntypedAttributeHasNoOperationCells)
{
    AddOperation<COperationCopy>({"Order.Id"}, "Tmp.Label");
    CBusObjTmpWnd& grid = MakeGrid<CBusObjTmpWnd>("Tmp");
    SavePicture("busobjtmpwnd.png");
    // The untyped attribute is listed like the others but has no path, hence the empty id in third
    // place. Tests address it by its row number, 3, and not by name.
    EXPECT_EQ(RowIds(grid), (std::vector<std::string>{"Tmp.Counter", "Tmp.Label", ""}));
    EXPECT_EQ(grid.GetRowAttrIndex(1), 1);
    // Row numbers and attribute indexes are different things: rows are numbered without gaps,
    // while row 3 belongs to attribute index 5. Code that goes from a row to its attribute has to
    // ask for the index.
    EXPECT_EQ(grid.GetRowAttrIndex(3), 5);
    EXPECT_EQ(grid.GetValueRowCol(1, 1), "Counter");
    EXPECT_EQ(grid.GetValueRowCol(1, 2), "int");
    EXPECT_EQ(grid.ComposeStyleRowCol(2, 3).GetControl(), mapwright::BOGRID_IDC_OPTREE_BUTTON);
    EXPECT_EQ(grid.GetValueRowCol(3, 1), "Untyped");
    EXPECT_TRUE(grid.IsCellProtected(3, 3));
    EXPECT_TRUE(grid.IsCellProtected(3, 4));
    EXPECT_EQ(grid.ComposeStyleRowCol(3, 4).GetInterior(), RGB(231, 231, 231));
    EXPECT_FALSE(grid.IsColHidden(0));

    grid.SetFilterMode(mapwright::BOGRID_FILTER_MAPPED);
    EXPECT_EQ(RowIds(grid), std::vector<std::string>{"Tmp.Label"});
    m_doc->DeleteOperation("Tmp.Label");
    // Setting the same mode again filters the rows anew, now that the only mapped attribute has
    // lost its operation. The grid then has no rows left.
    grid.SetFilterMode(mapwright::BOGRID_FILTER_MAPPED);
    EXPECT_EQ(grid.GetRowCount(), 0u);
}

TEST_F(BusObjTmpWndTest, RenamingToANameTheVariableHasInOtherLettersIsRefused)
{
    CBusObjTmpWnd& grid = MakeGrid<CBusObjTmpWnd>("Tmp");
    // The variable already has Label, and names that differ only in case count as equal. The
    // rename is refused with a stop box that quotes the typed text, and the cell and the row's id
    // both keep Counter.
    TypeInto(grid, 1, 1, "label");
    ASSERT_EQ(m_boxes.GetCount(), 1);
    EXPECT_NE(m_boxes.GetBoxes()[0].text.Find("label"), -1);
    EXPECT_NE(m_boxes.GetBoxes()[0].type & MB_ICONSTOP, 0u);
    EXPECT_EQ(grid.GetValueRowCol(1, 1), "Counter");
    EXPECT_EQ(RowIds(grid)[0], "Tmp.Counter");

    TypeInto(grid, 1, 1, "Count");
    EXPECT_EQ(RowIds(grid)[0], "Tmp.Count");
    EXPECT_TRUE(m_doc->IsModified());
}

// Tmp.Label is used on both sides: it is the destination of one operation and the source of
// another. Renaming it would leave both pointing at a name that is gone, so the grid asks once for
// the two together.
TEST_F(BusObjTmpWndTest, RenamingAMappedAttributeDeletesItsOperationsAndLinksOnlyAfterOK)
{
    AddOperation<COperationCopy>({"Order.Id"}, "Tmp.Label");
    AddOperation<COperationCopy>({"Tmp.Label"}, "Invoice.Note");
    CBusObjTmpWnd& grid = MakeGrid<CBusObjTmpWnd>("Tmp");
    const ROWCOL nLabel = Row(grid, "Tmp.Label");
    m_boxes.Answer(IDCANCEL);
    m_boxes.Answer(IDOK);
    // The first attempt takes the queued Cancel: both operations stay and the cell shows Label
    // again. The second attempt takes OK.
    TypeInto(grid, nLabel, 1, "Caption");
    EXPECT_EQ(m_boxes.GetCount(), 1);
    EXPECT_EQ(m_doc->GetOperations().GetSize(), 2);
    EXPECT_EQ(grid.GetValueRowCol(nLabel, 1), "Label");

    TypeInto(grid, nLabel, 1, "Caption");
    EXPECT_EQ(m_boxes.GetCount(), 2);
    EXPECT_EQ(m_doc->GetOperations().GetSize(), 0);
    // Compared as sets, since the order in which the two links are removed does not matter. Links
    // are named by their destination, so the second is Invoice.Note although the renamed attribute
    // was its source.
    EXPECT_EQ((std::set<std::string>(m_canvas.m_removedLinks.begin(), m_canvas.m_removedLinks.end())),
              (std::set<std::string>{"Tmp.Label", "Invoice.Note"}));
    // RowIds gives a vector that starts at 0 while grid rows start at 1, hence the subtraction.
    EXPECT_EQ(RowIds(grid)[nLabel - 1], "Tmp.Caption");
}

TEST_F(BusObjTmpWndTest, RetypingAMappedAttributeKeepsItsTypeUnlessTheTypeIsClearedAndConfirmed)
{
    AddOperation<COperationCopy>({"Order.Id"}, "Tmp.Label");
    CBusObjTmpWnd& grid = MakeGrid<CBusObjTmpWnd>("Tmp");
    const ROWCOL nLabel = Row(grid, "Tmp.Label");
    // Another type on a mapped attribute is dropped without a question: the cell still shows
    // String and no box appears. Clearing the type, by contrast, asks first and after OK deletes
    // the operation.
    TypeInto(grid, nLabel, 2, "float");
    EXPECT_EQ(grid.GetValueRowCol(nLabel, 2), "String");
    EXPECT_EQ(m_boxes.GetCount(), 0);

    m_boxes.Answer(IDOK);
    TypeInto(grid, nLabel, 2, "");
    EXPECT_EQ(m_boxes.GetCount(), 1);
    EXPECT_EQ(m_doc->GetOperations().GetSize(), 0);
    EXPECT_EQ(grid.GetValueRowCol(nLabel, 2), "");
    // With its type cleared, the attribute behaves like the one that never had a type: its
    // operation cell is protected.
    EXPECT_TRUE(grid.IsCellProtected(nLabel, 3));

    // An unused attribute takes the new type at once.
    TypeInto(grid, Row(grid, "Tmp.Counter"), 2, "float");
    EXPECT_EQ(grid.GetValueRowCol(Row(grid, "Tmp.Counter"), 2), "float");
}

TEST_F(BusObjTmpWndTest, ASourceRowDroppedOnAnAttributeMakesItsOperation)
{
    CBusObjSrcWnd& source = MakeGrid<CBusObjSrcWnd>("Order");
    CBusObjTmpWnd& grid = MakeGrid<CBusObjTmpWnd>("Tmp");
    CDragScript drags;
    // The drag crosses row 3, the untyped attribute, before it reaches Tmp.Label. The recorded
    // feedback therefore shows no effect first and copy second, and only the second row gets an
    // operation.
    drags.NextDrag()
        .Over(&grid, CellPoint(grid, 3, 1), MK_LBUTTON | MK_CONTROL)
        .Over(&grid, CellPoint(grid, Row(grid, "Tmp.Label"), 1), MK_LBUTTON | MK_CONTROL)
        .Drop();
    EXPECT_TRUE(source.OnDragRowsStart(Row(source, "Order.Id"), 0));
    ASSERT_EQ(drags.GetDrags().size(), 1u);
    EXPECT_EQ(drags.GetDrags()[0].feedback, (std::vector<DROPEFFECT>{DROPEFFECT_NONE, DROPEFFECT_COPY}));
    COperationBase* pOperation = m_doc->GetOperationByDest("Tmp.Label");
    ASSERT_NE(pOperation, nullptr);
    EXPECT_EQ(typeid(*pOperation), typeid(COperationCopy));
    EXPECT_EQ(grid.ComposeStyleRowCol(Row(grid, "Tmp.Label"), 3).GetControl(), mapwright::BOGRID_IDC_OPTREE_BUTTON);
}

// The enabled kinds match those of the destination grid for a row without an operation and for a
// copy with one source. The difference lies in the number of items offered.
TEST_F(BusObjTmpWndTest, TheOperationTreeOfATemporaryAttributeHasNoSubmapOrCrossReference)
{
    AddOperation<COperationCopy>({"Order.Id"}, "Tmp.Label");
    CBusObjTmpWnd& grid = MakeGrid<CBusObjTmpWnd>("Tmp");
    const struct {
        const char* row;
        std::set<DWORD_PTR> enabled;
    } cases[] = {
        {"Tmp.Counter", {857, 508, 506}},
        {"Tmp.Label", {857, 501, 502, 506}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.row);
        CTreeComboCtrl tree;
        ASSERT_TRUE(tree.Create(WS_CHILD | WS_VISIBLE, CRect(0, 0, 200, 300), &m_canvas, 99));
        ASSERT_EQ(grid.SendMessage(WM_TC_FILL, MAKELONG(Row(grid, c.row), 3), reinterpret_cast<LPARAM>(&tree)), 1);
        std::set<DWORD_PTR> enabled;
        int nItems = 0;
        // Items in the cut state are disabled; they count towards nItems but stay out of the set.
        // The total is 9 here, two fewer than the destination grid's 11.
        for (HTREEITEM h = tree.GetRootItem(); h != nullptr; h = tree.GetNextSiblingItem(h), ++nItems)
            if ((tree.GetItemState(h, TVIS_CUT) & TVIS_CUT) == 0)
                enabled.insert(tree.GetItemData(h));
        EXPECT_EQ(nItems, 9);
        EXPECT_EQ(enabled, c.enabled);
        tree.DestroyWindow();
    }
}

} // namespace
