// The destination grid against the stand-in console: the operation cells
// and their marks, drops of source rows (copy, join, replacing, onto the
// row itself, onto "ObjectEventId"), the operation tree and its choices,
// the comment's edit and breakpoints.
#include "gridfixture_p.h"

#include <mapwrightui/busobjdragdrop.h>
#include <mapwrightui/cbusobjdestwnd.h>
#include <mapwrightui/cbusobjsrcwnd.h>
#include <suitetreegrid/ctreecombo.h>

#include <afx/ccmdui.h>
#include <afx/cdragscript.h>
#include <afx/commctrl.h>
#include <afx/winmsg.h>

#include <gtest/gtest.h>

#include <set>
#include <typeinfo>

namespace {

using namespace gridtest;
using mapwright::CBusObjDestWnd;
using mapwright::CBusObjSrcWnd;

using BusObjDestWndTest = GridTest;

// The command-UI state a handler sets.
class CTestCmdUI : public CCmdUI {
public:
    // Folds whatever non-zero BOOL the handler passes into a plain bool. The flag below starts as
    // true, so a later check that it is false proves that the handler did call Enable.
    void Enable(BOOL bOn = TRUE) override { m_bEnabled = bOn != FALSE; }
    bool m_bEnabled = true;
};

using Notice = std::tuple<int, int, std::string>;

// Three rows are compared: Invoice.Note, a copy with a comment and a breakpoint; Invoice.Number, a
// set-value operation with auto upgrade off; and Invoice.Buyer.Name, which has no operation. The
// breakpoint shows as an underline, while the row without auto upgrade is italic and blue. Each
// mark is also checked to be absent on the other mapped row.
TEST_F(BusObjDestWndTest, RowsShowTheirOperationsCommentsAndMarks)
{
    COperationBase* pCopy = AddOperation<COperationCopy>({"Order.Id"}, "Invoice.Note");
    pCopy->m_strComment = "from the order";
    auto* pSet = AddOperation<COperationSetValue>({}, "Invoice.Number");
    pSet->m_strValue = "7";
    // Marks the value as a string, which is why the operation cell is later searched for 7 with
    // quotation marks around it, not for the bare digit.
    pSet->m_bValueIsString = true;
    pSet->m_bAutoUpgrade = false;
    ASSERT_TRUE(m_doc->SetBreakpoint("Invoice.Note"));
    CBusObjSrcWnd& source = MakeGrid<CBusObjSrcWnd>("Order");
    CBusObjDestWnd& grid = MakeGrid<CBusObjDestWnd>("Invoice");
    // Expanding inserts child rows and can shift the rows after them, so the row numbers used in
    // the checks are read only after this step.
    grid.ExpandRow(Row(grid, "Invoice.Buyer"));
    source.ExpandRow(Row(source, "Order.Lines"));
    grid.SelectRow(Row(grid, "Invoice.Note"), true, false);
    SavePicture("busobjdestwnd.png");
    // The selection was needed for the picture only. Clearing it here keeps it out of the fonts
    // and colours that are checked next.
    grid.ClearSelection();

    const ROWCOL nNote = Row(grid, "Invoice.Note");
    EXPECT_EQ(grid.ComposeStyleRowCol(nNote, 3).GetControl(), mapwright::BOGRID_IDC_OPTREE_BUTTON);
    EXPECT_EQ(grid.GetValueRowCol(nNote, 3), pCopy->GetOperationName());
    EXPECT_EQ(grid.GetValueRowCol(nNote, 4), "from the order");
    EXPECT_TRUE(grid.ComposeStyleRowCol(nNote, 3).GetFont().GetUnderline());
    EXPECT_FALSE(grid.ComposeStyleRowCol(nNote, 3).GetFont().GetItalic());

    const ROWCOL nNumber = Row(grid, "Invoice.Number");
    // Find gives -1 when the text is missing, so this accepts the quoted value at whatever place
    // it has in the operation's name.
    EXPECT_NE(grid.GetValueRowCol(nNumber, 3).Find("\"7\""), -1);
    EXPECT_TRUE(grid.ComposeStyleRowCol(nNumber, 3).GetFont().GetItalic());
    EXPECT_EQ(grid.ComposeStyleRowCol(nNumber, 3).GetTextColor(), RGB(0, 0, 255));
    EXPECT_FALSE(grid.ComposeStyleRowCol(nNumber, 3).GetFont().GetUnderline());

    const ROWCOL nName = Row(grid, "Invoice.Buyer.Name");
    // An unmapped row has the tree control without the button, and its cell is empty. The mapped
    // row above has the variant with the button, so the control alone tells later tests whether a
    // row is mapped.
    EXPECT_EQ(grid.ComposeStyleRowCol(nName, 3).GetControl(), mapwright::BOGRID_IDC_OPTREE);
    EXPECT_EQ(grid.GetValueRowCol(nName, 3), "");

    // "ObjectEventId" is grey and read-only, and its comment is not edited.
    const ROWCOL nEvent = Row(grid, "Invoice.ObjectEventId");
    for (ROWCOL nCol = 1; nCol <= 4; ++nCol)
        EXPECT_TRUE(grid.IsCellProtected(nEvent, nCol)) << nCol;
    EXPECT_EQ(grid.ComposeStyleRowCol(nEvent, 4).GetInterior(), RGB(231, 231, 231));
    // The grid is asked directly whether an edit may start. The comment column refuses on the
    // protected row, and column 1 refuses even on an ordinary row. Both refusals are silent, as
    // the box count of 0 shows.
    EXPECT_FALSE(grid.OnStartEditing(nEvent, 4));
    EXPECT_FALSE(grid.OnStartEditing(nNote, 1));
    EXPECT_EQ(m_boxes.GetCount(), 0);
}

// Runs a whole drag from the source grid to the destination grid and then checks its traces in
// turn: the feedback on the way, the operation in the document, the link and notice on the canvas,
// and the control in the row's cell.
TEST_F(BusObjDestWndTest, ACtrlDragOfASourceRowOntoADestinationRowMakesACopyWithItsLink)
{
    CBusObjSrcWnd& source = MakeGrid<CBusObjSrcWnd>("Order");
    CBusObjDestWnd& dest = MakeGrid<CBusObjDestWnd>("Invoice");
    const CPoint onNote = CellPoint(dest, Row(dest, "Invoice.Note"), 1);
    CDragScript drags;
    // The script has to be queued before the drag starts, because OnDragRowsStart returns only
    // when the drag is over. Its path crosses the protected row first, so one drag records both
    // answers: no effect there, then copy over Invoice.Note.
    drags.NextDrag()
        .Over(&dest, CellPoint(dest, Row(dest, "Invoice.ObjectEventId"), 1), MK_LBUTTON | MK_CONTROL)
        .Over(&dest, onNote, MK_LBUTTON | MK_CONTROL)
        .Drop();
    EXPECT_TRUE(source.OnDragRowsStart(Row(source, "Order.Id"), 0));
    ASSERT_EQ(drags.GetDrags().size(), 1u);
    EXPECT_EQ(drags.GetDrags()[0].feedback, (std::vector<DROPEFFECT>{DROPEFFECT_NONE, DROPEFFECT_COPY}));
    EXPECT_EQ(drags.GetDrags()[0].result, DROPEFFECT_COPY);
    COperationBase* pOperation = m_doc->GetOperationByDest("Invoice.Note");
    ASSERT_NE(pOperation, nullptr);
    // Compares the exact dynamic type, so a class derived from COperationCopy would fail here,
    // where a dynamic_cast would accept it. The null check must come first, since typeid on a
    // dereferenced null pointer throws.
    EXPECT_EQ(typeid(*pOperation), typeid(COperationCopy));
    EXPECT_EQ(pOperation->m_sources[0].GetUniqueIdentifier(), "Order.Id");
    EXPECT_EQ(m_canvas.m_links, std::vector<std::string>{"Invoice.Note"});
    // In these tests a notice that begins with 0 goes with an operation: its second number is 0
    // after a creation, 1 after a removal and 2 after a changed comment. One that begins with 3
    // goes with a breakpoint, with 0 when it is set and 1 when it is cleared.
    EXPECT_EQ(m_canvas.m_notices, (std::vector<Notice>{{0, 0, "Invoice.Note"}}));
    EXPECT_EQ(dest.ComposeStyleRowCol(Row(dest, "Invoice.Note"), 3).GetControl(), mapwright::BOGRID_IDC_OPTREE_BUTTON);
    EXPECT_EQ(m_boxes.GetCount(), 0);
}

TEST_F(BusObjDestWndTest, TwoSelectedSourcesMakeAJoinInTheOrderOfTheSelection)
{
    CBusObjSrcWnd& source = MakeGrid<CBusObjSrcWnd>("Order");
    CBusObjDestWnd& dest = MakeGrid<CBusObjDestWnd>("Invoice");
    // The order of these two calls is the point of the test: Order.Total is selected first and
    // must become the first source. The last argument of the second call keeps the earlier row
    // selected, so that two rows are gathered.
    source.SelectRow(Row(source, "Order.Total"), true, false);
    source.SelectRow(Row(source, "Order.Id"), true, true);
    // Takes the place of the edit dialog and changes the operation as a user would. The ASSERT
    // inside leaves only the lambda, not the test, so the type is checked again on the stored
    // operation after the drop.
    s_host->m_editDialog = [](COperationBase* pOperation) {
        auto* pJoin = dynamic_cast<COperationJoin*>(pOperation);
        ASSERT_NE(pJoin, nullptr);
        pJoin->m_delimiters.RemoveAll();
        for (const char* pszDelimiter : {"<", "-", ">"})
            pJoin->m_delimiters.Add(pszDelimiter);
    };
    // The canvas gathers the rows of the drag (a Ctrl-drag keeps the rows
    // selected before); the drop takes the record it made.
    ASSERT_EQ(m_canvas.CollectSelectedAttrs(), 2);
    // A data source handed to the clipboard is released through it, so it is created with new and
    // not deleted here. The record must be made after CollectSelectedAttrs, since it describes the
    // rows which that call gathered.
    auto* pSource = new COleDataSource;
    pSource->CacheGlobalData(mapwright::GetAttrDragFormat(), m_canvas.CreateSelectedAttrsHandle());
    pSource->SetClipboard();
    COleDataObject data;
    ASSERT_TRUE(data.AttachClipboard());
    const CPoint onNote = CellPoint(dest, Row(dest, "Invoice.Note"), 2);
    EXPECT_EQ(dest.OnGridDragOver(&data, MK_CONTROL, onNote), DROPEFFECT_COPY);
    EXPECT_TRUE(dest.OnGridDrop(&data, DROPEFFECT_COPY, onNote));
    auto* pJoin = dynamic_cast<COperationJoin*>(m_doc->GetOperationByDest("Invoice.Note"));
    ASSERT_NE(pJoin, nullptr);
    // The dialog ran exactly once for the join. The three delimiters counted below are those the
    // lambda added, which shows that its changes reached the operation kept in the document.
    EXPECT_EQ(s_host->m_nDialogs, 1);
    ASSERT_EQ(pJoin->m_sources.GetSize(), 2);
    EXPECT_EQ(pJoin->m_sources[0].GetUniqueIdentifier(), "Order.Total");
    EXPECT_EQ(pJoin->m_delimiters.GetSize(), 3);
}

// Makes the same drop twice, answering No and then Yes. After No the old source, Order.Total, is
// still there and no link was removed; after Yes the source is Order.Id and the old link is gone.
TEST_F(BusObjDestWndTest, DroppingOntoAMappedRowAsksBeforeReplacingItsOperation)
{
    AddOperation<COperationCopy>({"Order.Total"}, "Invoice.Note");
    CBusObjSrcWnd& source = MakeGrid<CBusObjSrcWnd>("Order");
    CBusObjDestWnd& dest = MakeGrid<CBusObjDestWnd>("Invoice");
    const CPoint onNote = CellPoint(dest, Row(dest, "Invoice.Note"), 1);
    CDragScript drags;
    drags.NextDrag().Over(&dest, onNote, MK_LBUTTON | MK_CONTROL).Drop();
    drags.NextDrag().Over(&dest, onNote, MK_LBUTTON | MK_CONTROL).Drop();
    // Answers are taken in the order they are queued, as the drags are. Both must be in place
    // before the first drop, because the question is asked while OnDragRowsStart is still running.
    m_boxes.Answer(IDNO);
    m_boxes.Answer(IDYES);

    source.OnDragRowsStart(Row(source, "Order.Id"), 0);
    ASSERT_EQ(m_boxes.GetCount(), 1);
    EXPECT_NE(m_boxes.GetBoxes()[0].text.Find("Invoice.Note"), -1);
    EXPECT_EQ(m_doc->GetOperationByDest("Invoice.Note")->m_sources[0].GetUniqueIdentifier(), "Order.Total");
    EXPECT_TRUE(m_canvas.m_removedLinks.empty());

    source.OnDragRowsStart(Row(source, "Order.Id"), 0);
    EXPECT_EQ(m_boxes.GetCount(), 2);
    EXPECT_EQ(m_doc->GetOperationByDest("Invoice.Note")->m_sources[0].GetUniqueIdentifier(), "Order.Id");
    EXPECT_EQ(m_canvas.m_removedLinks, std::vector<std::string>{"Invoice.Note"});
    // The list holds the second drop only, so the refused one sent nothing. The removal is
    // reported before the creation, which means a listener sees the row unmapped for a moment in
    // between.
    EXPECT_EQ(m_canvas.m_notices, (std::vector<Notice>{{0, 1, "Invoice.Note"}, {0, 0, "Invoice.Note"}}));
}

TEST_F(BusObjDestWndTest, ADropOfTheRowItselfIsRefusedAndARecordTheCanvasDidNotMakeIsIgnored)
{
    CBusObjDestWnd& dest = MakeGrid<CBusObjDestWnd>("Invoice");
    const CPoint onNote = CellPoint(dest, Row(dest, "Invoice.Note"), 1);
    CStringArray ids;
    ids.Add("Invoice.Note");
    auto* pSource = new COleDataSource;
    // Builds the record directly and not through the canvas, so the canvas still has no gathered
    // rows. That makes the data well formed but foreign to the current drag.
    pSource->CacheGlobalData(mapwright::GetAttrDragFormat(), mapwright::MakeAttrDragRecord(ids));
    pSource->SetClipboard();
    COleDataObject data;
    ASSERT_TRUE(data.AttachClipboard());

    // The canvas gathered nothing: the record is not taken.
    EXPECT_TRUE(dest.OnGridDrop(&data, DROPEFFECT_COPY, onNote));
    EXPECT_EQ(m_boxes.GetCount(), 0);
    // Now the canvas has gathered the same row that the record names. The drop gets past the check
    // on who made the record and reaches the one that refuses a row as its own source.
    m_canvas.m_selected.Add("Invoice.Note");
    EXPECT_EQ(dest.OnGridDragOver(&data, MK_CONTROL, onNote), DROPEFFECT_NONE);
    // The drop is sent although the drag feedback was already no effect, because OnGridDrop makes
    // its own check. It returns TRUE here as it did for the ignored record, so the result means
    // handled, not mapped; the empty operation list tells the outcome.
    EXPECT_TRUE(dest.OnGridDrop(&data, DROPEFFECT_COPY, onNote));
    ASSERT_EQ(m_boxes.GetCount(), 1);
    EXPECT_NE(m_boxes.GetBoxes()[0].type & MB_ICONEXCLAMATION, 0u);
    EXPECT_EQ(m_doc->GetOperations().GetSize(), 0);
}

// What is enabled depends on the row's present operation. Both unmapped rows offer 857 and 506,
// and Buyer.Name offers 508 as well. Invoice.Note, with one source, offers 501 and 502, whereas
// Invoice.Number, with two sources, offers 500 instead.
TEST_F(BusObjDestWndTest, TheOperationTreeOffersTheKindsThatFitTheRow)
{
    AddOperation<COperationCopy>({"Order.Id"}, "Invoice.Note");
    AddOperation<COperationCopy>({"Order.Id", "Order.Total"}, "Invoice.Number");
    CBusObjDestWnd& dest = MakeGrid<CBusObjDestWnd>("Invoice");
    dest.ExpandRow(Row(dest, "Invoice.Buyer"));
    const struct {
        const char* row;
        std::set<DWORD_PTR> enabled;
    } cases[] = {
        {"Invoice.Buyer.Name", {857, 508, 506}},
        {"Invoice.Buyer", {857, 506}},
        {"Invoice.Note", {857, 501, 502, 506}},
        {"Invoice.Number", {857, 500, 506}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.row);
        CTreeComboCtrl tree;
        ASSERT_TRUE(tree.Create(WS_CHILD | WS_VISIBLE, CRect(0, 0, 200, 300), &m_canvas, 99));
        // The message carries the row in the low word and column 3 in the high word of wParam, and
        // the tree to fill in lParam. A result of 1 says that the grid filled it.
        ASSERT_EQ(dest.SendMessage(WM_TC_FILL, MAKELONG(Row(dest, c.row), 3), reinterpret_cast<LPARAM>(&tree)), 1);
        std::set<DWORD_PTR> enabled;
        int nItems = 0;
        // Walks the top-level items only. Disabled kinds stay in the tree and are drawn with the
        // cut state, so nItems counts them while the set leaves them out: 11 items for each row,
        // however few can be chosen.
        for (HTREEITEM h = tree.GetRootItem(); h != nullptr; h = tree.GetNextSiblingItem(h), ++nItems)
            if ((tree.GetItemState(h, TVIS_CUT) & TVIS_CUT) == 0)
                enabled.insert(tree.GetItemData(h));
        EXPECT_EQ(nItems, 11);
        EXPECT_EQ(enabled, c.enabled);
        // The tree is a local object with a window of its own, and the next case creates another
        // with the same parent and id, so this window is destroyed before the object goes.
        tree.DestroyWindow();
    }
}

TEST_F(BusObjDestWndTest, ChoicesOfTheOperationTreeRemoveCreateOrChangeTheOperation)
{
    AddOperation<COperationCopy>({"Order.Id"}, "Invoice.Note");
    CBusObjDestWnd& dest = MakeGrid<CBusObjDestWnd>("Invoice");
    CTreeComboCtrl tree;
    ASSERT_TRUE(tree.Create(WS_CHILD | WS_VISIBLE, CRect(0, 0, 200, 300), &m_canvas, 99));
    // Plays one use of the drop-down: empty the tree, have the grid fill it for the row, select
    // the item with the given data and report the choice. It refills on each call, since the
    // enabled kinds change with the operation, and returns the grid's answer to WM_TC_CHOSEN.
    auto choose = [&](const char* pszRow, DWORD_PTR nItem) {
        tree.DeleteAllItems();
        const ROWCOL nRow = Row(dest, pszRow);
        dest.SendMessage(WM_TC_FILL, MAKELONG(nRow, 3), reinterpret_cast<LPARAM>(&tree));
        for (HTREEITEM h = tree.GetRootItem(); h != nullptr; h = tree.GetNextSiblingItem(h))
            if (tree.GetItemData(h) == nItem) {
                tree.SelectItem(h);
                break;
            }
        return dest.SendMessage(WM_TC_CHOSEN, MAKELONG(nRow, 3), reinterpret_cast<LPARAM>(&tree));
    };
    // Removing on an unmapped row and a separator do nothing; a disabled kind neither.
    EXPECT_EQ(choose("Invoice.Number", 857), 1);
    EXPECT_EQ(choose("Invoice.Number", TC_SEPARATOR_DATA), 0);
    EXPECT_EQ(choose("Invoice.Number", 501), 0);
    EXPECT_EQ(m_doc->GetOperations().GetSize(), 1);
    // Custom without sources on an unmapped row.
    EXPECT_EQ(choose("Invoice.Number", 506), 1);
    const COperationBase* pNumber = m_doc->GetOperationByDest("Invoice.Number");
    ASSERT_NE(pNumber, nullptr);
    EXPECT_EQ(typeid(*pNumber), typeid(COperationCustom));
    // Another kind for a copy.
    EXPECT_EQ(choose("Invoice.Note", 502), 1);
    // Looked up again after the choice, because changing the kind replaces the operation object.
    // The notices show it as a removal followed by a creation for the same row, so a pointer taken
    // earlier must not be used.
    const COperationBase* pNote = m_doc->GetOperationByDest("Invoice.Note");
    ASSERT_NE(pNote, nullptr);
    EXPECT_EQ(typeid(*pNote), typeid(COperationSplit));
    EXPECT_EQ(m_canvas.m_notices,
              (std::vector<Notice>{{0, 0, "Invoice.Number"}, {0, 1, "Invoice.Note"}, {0, 0, "Invoice.Note"}}));
    // Removing a mapped row's operation through the canvas.
    EXPECT_EQ(choose("Invoice.Note", 857), 1);
    EXPECT_EQ(m_doc->GetOperationByDest("Invoice.Note"), nullptr);
    EXPECT_EQ(dest.ComposeStyleRowCol(Row(dest, "Invoice.Note"), 3).GetControl(), mapwright::BOGRID_IDC_OPTREE);
    tree.DestroyWindow();
}

// An unmapped row has no operation to hold a comment, so starting the edit creates one. Cancelling
// does not take it back: the custom operation, without sources, remains after CancelEditing.
TEST_F(BusObjDestWndTest, EditingTheCommentOfAnUnmappedRowMakesACustomOperationAtOnce)
{
    CBusObjDestWnd& dest = MakeGrid<CBusObjDestWnd>("Invoice");
    const ROWCOL nNote = Row(dest, "Invoice.Note");
    ASSERT_TRUE(dest.SetCurrentCell(nNote, 4));
    ASSERT_TRUE(dest.StartEditing());
    dest.CancelEditing();
    COperationBase* pOperation = m_doc->GetOperationByDest("Invoice.Note");
    ASSERT_NE(pOperation, nullptr);
    EXPECT_EQ(typeid(*pOperation), typeid(COperationCustom));
    EXPECT_EQ(pOperation->m_sources.GetSize(), 0);
    // The second edit finds the operation that the first one made and creates no other. Hence one
    // creation notice, {0, 0}, and then {0, 2} when EndEditing stores the text.
    ASSERT_TRUE(dest.StartEditing());
    dest.SetEditText("checked by hand");
    ASSERT_TRUE(dest.EndEditing());
    EXPECT_EQ(m_doc->GetOperationByDest("Invoice.Note")->m_strComment, "checked by hand");
    EXPECT_EQ(m_canvas.m_notices, (std::vector<Notice>{{0, 0, "Invoice.Note"}, {0, 2, "Invoice.Note"}}));
}

TEST_F(BusObjDestWndTest, BreakpointsAreToggledOnMappedRowsOnly)
{
    AddOperation<COperationCopy>({"Order.Id"}, "Invoice.Note");
    CBusObjDestWnd& dest = MakeGrid<CBusObjDestWnd>("Invoice");
    CTestCmdUI state;
    dest.SetCurrentCell(Row(dest, "Invoice.Number"), 1);
    dest.OnUpdateDebugToggleBreakpoint(&state);
    EXPECT_FALSE(state.m_bEnabled);
    // Called although the update handler has just disabled the command: the command checks the row
    // itself, so an unmapped row gets no breakpoint and sends no notice.
    dest.OnDebugToggleBreakpoint();
    EXPECT_TRUE(m_canvas.m_notices.empty());

    const ROWCOL nNote = Row(dest, "Invoice.Note");
    dest.SetCurrentCell(nNote, 1);
    dest.OnUpdateDebugToggleBreakpoint(&state);
    EXPECT_TRUE(state.m_bEnabled);
    // Sets the breakpoint by path, and the command then clears it through the current cell. Both
    // ways act on the same breakpoint in the document, and the underline in column 3 follows it
    // each time.
    dest.ToggleBreakpointAtPath("Invoice.Note");
    EXPECT_TRUE(m_doc->IsBreakpointSet("Invoice.Note"));
    EXPECT_TRUE(dest.ComposeStyleRowCol(nNote, 3).GetFont().GetUnderline());
    dest.OnDebugToggleBreakpoint();
    EXPECT_FALSE(m_doc->IsBreakpointSet("Invoice.Note"));
    EXPECT_FALSE(dest.ComposeStyleRowCol(nNote, 3).GetFont().GetUnderline());
    EXPECT_EQ(m_canvas.m_notices, (std::vector<Notice>{{3, 0, "Invoice.Note"}, {3, 1, "Invoice.Note"}}));
}

TEST_F(BusObjDestWndTest, DeletingTheOperationCellDeletesTheOperationThroughTheCanvas)
{
    AddOperation<COperationCopy>({"Order.Id"}, "Invoice.Note");
    CBusObjDestWnd& dest = MakeGrid<CBusObjDestWnd>("Invoice");
    const ROWCOL nNote = Row(dest, "Invoice.Note");
    // The canvas has the last word on a deletion. While it declines, DeleteCellContent returns
    // false and the operation stays in the document.
    m_canvas.m_bConfirmDelete = false;
    EXPECT_FALSE(dest.DeleteCellContent(nNote, 3));
    EXPECT_NE(m_doc->GetOperationByDest("Invoice.Note"), nullptr);
    m_canvas.m_bConfirmDelete = true;
    dest.SetCurrentCell(nNote, 3);
    // The clear command carries no row or column and works on the current cell, so the cell has to
    // be set first. This goes through the window's command handling, unlike the direct call above.
    dest.SendMessage(WM_COMMAND, ID_EDIT_CLEAR);
    EXPECT_EQ(m_doc->GetOperationByDest("Invoice.Note"), nullptr);
    EXPECT_EQ(dest.GetValueRowCol(nNote, 3), "");
    // Column 2 has nothing that can be deleted, so the call returns false even though the canvas
    // would now confirm.
    EXPECT_FALSE(dest.DeleteCellContent(nNote, 2));
}

} // namespace
