// The mapping table: blocks of rows per operation, the new row, execution
// orders typed with and without their automatic adjustment, the header
// sort, moving rows, deleting, the document's notices, replacing in the
// comments, and printing to a PDF file.
#include "tablefixture_p.h"

#include <mapwrightdoc/cmaphint.h>

#include <afx/afxres.h>
#include <afx/cmodalscript.h>
#include <afx/msgbox.h>

#include <QProcess>
#include <QTemporaryDir>

#include <vector>

namespace {

using mapwright::CTableView;
using mapwright::TABLE_COL_COMMENT;
using mapwright::TABLE_COL_DEST;
using mapwright::TABLE_COL_OPERATION;
using mapwright::TABLE_COL_ORDER;
using mapwright::TABLE_COL_SOURCE;
using mapwrighttest::RecordedHint;
using tablestest::TableTest;

// Walks the operations in the table's order, so index i is the i-th block and not grid row i + 1;
// a block with several sources still gives one entry. The numbers are copied, so the result is a
// snapshot that a later edit does not change.
std::vector<int> ExecOrders(const CTableView& view)
{
    std::vector<int> orders;
    for (const COperationBase* pOperation : view.GetTableOperations())
        orders.push_back(pOperation->m_nExecutionOrder);
    return orders;
}

// Copies each path into a std::string, so the list stays usable after an operation is deleted and
// can be compared with a literal vector, where the order counts too.
std::vector<std::string> Destinations(const CTableView& view)
{
    std::vector<std::string> paths;
    for (const COperationBase* pOperation : view.GetTableOperations())
        paths.emplace_back(pOperation->m_destination.m_strPath.GetString());
    return paths;
}

TEST_F(TableTest, AnEmptyMapHasTheNewRowOnlyAndItsFirstOperationTakesOrderOne)
{
    OpenView();
    ASSERT_EQ(m_pView->GetRowCount(), 1u);
    EXPECT_EQ(Text(1, 0), "#BMP(108)");
    EXPECT_EQ(m_pView->GetMaxExecOrder(), 0);

    // Entering the new row starts an operation there that only the table holds.
    ASSERT_TRUE(m_pView->SetCurrentCell(1, TABLE_COL_COMMENT));
    // Selecting the cell was enough, nothing has been typed. The count is asserted because the
    // operation's pointer is followed below.
    ASSERT_EQ(m_pView->GetOperationCount(), 1);
    const COperationBase* pOperation = m_pView->GetRowOperation(1);
    ASSERT_NE(pOperation, nullptr);
    EXPECT_EQ(pOperation->m_nExecutionOrder, 1);
    EXPECT_TRUE(m_pView->HoldsOperation(pOperation));
    // The document's list stays empty while the table already counts one operation, so code that
    // walks m_operations does not meet this one.
    EXPECT_EQ(m_doc->m_operations.GetSize(), 0);
    // The started operation took over row 1 and a fresh new row followed it as row 2.
    EXPECT_EQ(m_pView->GetRowCount(), 2u);
    EXPECT_EQ(Text(1, 0), "1");
    EXPECT_EQ(Text(1, TABLE_COL_ORDER), "1");
    EXPECT_EQ(Text(2, 0), "#BMP(108)");
    // Without a destination its type and comment cannot be edited yet.
    EXPECT_TRUE(m_pView->IsCellProtected(1, TABLE_COL_COMMENT));
    EXPECT_TRUE(m_doc->IsModified());
}

TEST_F(TableTest, AnOperationWithThreeSourcesTakesThreeRowsMergedBesideTheSources)
{
    // The operations are in the document before the view opens, so it is the initial update that
    // has to build their rows, not a notice.
    AddOperation<COperationJoin>("Invoice.Name", {"Order.First", "Order.Middle", "Order.Last"}, 1, "names");
    AddOperation<COperationCopy>("Invoice.Number", {"Order.Id"}, 2);
    OpenView();
    ASSERT_EQ(m_pView->GetRowCount(), 5u); // 3 + 1 + the new row
    // Each row of a block, not just its first, must lead to the same bounds and the same
    // operation.
    for (ROWCOL r = 1; r <= 3; ++r) {
        EXPECT_EQ(m_pView->GetBlockTop(r), 1u);
        EXPECT_EQ(m_pView->GetBlockBottom(r), 3u);
        EXPECT_EQ(m_pView->GetRowOperation(r), m_doc->m_operations[0]);
    }
    EXPECT_EQ(Text(1, TABLE_COL_SOURCE), "Order.First");
    EXPECT_EQ(Text(2, TABLE_COL_SOURCE), "Order.Middle");
    EXPECT_EQ(Text(3, TABLE_COL_SOURCE), "Order.Last");
    // Asked from row 2, the middle of the block, so the merged range has to be found from a row
    // that is not its top.
    for (ROWCOL nCol : {1u, 4u, 5u, 6u, 7u}) {
        CGridRange covered;
        ASSERT_TRUE(m_pView->GetCoveredCellsRowCol(2, nCol, covered)) << nCol;
        EXPECT_EQ(covered.top, 1u);
        EXPECT_EQ(covered.bottom, 3u);
    }
    CGridRange none;
    EXPECT_FALSE(m_pView->GetCoveredCellsRowCol(2, TABLE_COL_SOURCE, none));
    // The row header counts operations, not rows: the second operation starts in row 4 and shows
    // 2.
    EXPECT_EQ(Text(1, 0), "1");
    EXPECT_EQ(Text(4, 0), "2");
    EXPECT_EQ(Text(4, TABLE_COL_OPERATION), "Move");
    EXPECT_EQ(Text(1, TABLE_COL_OPERATION), "Join");
    // The tooltips of the path cells are the identifiers the view finds rows by.
    EXPECT_EQ(m_pView->ComposeStyleRowCol(4, TABLE_COL_DEST).GetUserAttribute(GRID_IDS_UA_TOOLTIPTEXT),
              "Invoice.Number");
    SavePicture("mapwright_tableview.png");
}

TEST_F(TableTest, ASetValueShowsItsQuotedValueAndALockedSourceCell)
{
    // The fields may still be set after AddOperation because the document holds this same object
    // and the view reads it only when it opens.
    auto* pSet = AddOperation<COperationSetValue>("Invoice.Note", {}, 1);
    pSet->m_strValue = "paid";
    pSet->m_bValueIsString = true;
    // AddOperation sets this flag to true, so it has to be cleared afterwards; the italic blue
    // type checked below depends on it.
    pSet->m_bAutoUpgrade = false;
    OpenView();
    // An operation without sources still takes one row, here row 1.
    EXPECT_EQ(Text(1, TABLE_COL_OPERATION), "Set Value \"paid\"");
    EXPECT_TRUE(m_pView->IsCellProtected(1, TABLE_COL_SOURCE));
    const CGridStyle type = m_pView->ComposeStyleRowCol(1, TABLE_COL_OPERATION);
    EXPECT_TRUE(type.GetFont().GetItalic()); // hand-written code
    EXPECT_EQ(type.GetTextColor(), RGB(0, 0, 255));
}

// SetUpSix is a call of its own and not part of SetUp, so that a test can change the host's
// preferences before the view opens.
class ExecOrderTest : public TableTest {
protected:
    // Five operations numbered 1-5 and a sixth numbered 6.
    void SetUpSix()
    {
        const char* dests[] = {"Invoice.A", "Invoice.B", "Invoice.C", "Invoice.D", "Invoice.E", "Invoice.F"};
        for (int i = 0; i < 6; ++i)
            AddOperation<COperationCopy>(dests[i], {"Order.Id"}, i + 1);
        // OpenView clears the recorded hints at its end, so the tests below see only the hints of
        // their own edits.
        OpenView();
    }
};

TEST_F(ExecOrderTest, TypingThreeMovesTheFormerThreeToFiveUpByOne)
{
    SetUpSix();
    ASSERT_TRUE(Type(6, TABLE_COL_ORDER, "3"));
    // The vector follows the table's rows, and an edit of the order does not move a row: the sixth
    // operation stays last with its 3, while 3, 4 and 5 became 4, 5 and 6. The operations numbered
    // 1 and 2 lie below the typed number and keep theirs.
    EXPECT_EQ(ExecOrders(*m_pView), (std::vector<int>{1, 2, 4, 5, 6, 3}));
    EXPECT_EQ(Text(3, TABLE_COL_ORDER), "4");
    EXPECT_EQ(Text(5, TABLE_COL_ORDER), "6");
    EXPECT_EQ(Text(6, TABLE_COL_ORDER), "3");
    // Every operation that moved, and the one typed, is told to the other views.
    const std::vector<RecordedHint> expected = {
        {7, 2, "Invoice.C"}, {7, 2, "Invoice.D"}, {7, 2, "Invoice.E"}, {7, 2, "Invoice.F"}};
    // Whole vectors are compared, so the sequence of the hints counts, and A and B, which kept
    // their numbers, must not send one.
    EXPECT_EQ(m_recorder.m_hints, expected);
    // The 6 given up by the typed operation went to Invoice.E, so the maximum is the same as
    // before.
    EXPECT_EQ(m_pView->GetMaxExecOrder(), 6);
}

TEST_F(ExecOrderTest, OrdersBeyondTheNextFreeOneOrBelowZeroAreRefused)
{
    SetUpSix();
    struct Case {
        const char* pszTyped;
        bool bAccepted;
    };
    // The others use 1-5: 6 is the next free number, 7 leaves a gap.
    for (const Case& c : {Case{"7", false}, Case{"-2", false}, Case{"6", true}}) {
        const BOOL bEnded = Type(6, TABLE_COL_ORDER, c.pszTyped);
        EXPECT_EQ(bEnded != FALSE, c.bAccepted) << c.pszTyped;
        // A refused text leaves the editor open, so it is cancelled before the next case selects
        // the cell and starts editing again.
        if (!bEnded)
            m_pView->CancelEditing();
        // One expectation serves all three cases: 7 and -2 change nothing, and 6 is the number
        // this operation already has.
        EXPECT_EQ(ExecOrders(*m_pView), (std::vector<int>{1, 2, 3, 4, 5, 6})) << c.pszTyped;
    }
}

TEST_F(ExecOrderTest, WithoutAdjustmentTheTextIsStoredAsItsNumber)
{
    // Taken out before the view opens, so the test does not depend on whether the view reads the
    // preference at opening or at each edit.
    m_host.m_preferences.erase("AutoAdjustExecOrder");
    SetUpSix();
    struct Case {
        const char* pszTyped;
        int nStored;
        const char* pszShown;
    };
    // With six operations 9 leaves a gap, and it is stored all the same. "x1" does not begin with
    // a digit and gives 0; an empty text gives -1, which is shown as an empty cell and not as a
    // number.
    for (const Case& c : {Case{"9", 9, "9"}, Case{"x1", 0, "0"}, Case{"", -1, ""}}) {
        ASSERT_TRUE(Type(2, TABLE_COL_ORDER, c.pszTyped)) << c.pszTyped;
        EXPECT_EQ(m_pView->GetRowOperation(2)->m_nExecutionOrder, c.nStored) << c.pszTyped;
        EXPECT_EQ(Text(2, TABLE_COL_ORDER), c.pszShown) << c.pszTyped;
    }
    EXPECT_EQ(m_pView->GetMaxExecOrder(), 9); // raised by the 9, not lowered again
}

// A plain TEST without the fixture: the comparison and the text conversion work on bare operations
// and strings and need neither a document nor a window.
TEST(TableOrder, TheSortIsAStrictWeakOrderOnEveryColumn)
{
    COperationCopy a;
    COperationCopy b;
    // Has no source at all, which makes it the smallest key in the source column.
    COperationBase untyped;
    a.m_strComment = "same";
    b.m_strComment = "same";
    a.m_sources.Add(tablestest::TablePath("Order.B"));
    b.m_sources.Add(tablestest::TablePath("Order.A"));
    for (ROWCOL nCol = 1; nCol <= 7; ++nCol) {
        EXPECT_FALSE(mapwright::OperationLess(a, a, nCol)) << nCol; // irreflexive
        // Both directions may be false, which means equal keys, but never both true. The standard
        // sort algorithms require this of a comparison; without it their behaviour is undefined.
        EXPECT_FALSE(mapwright::OperationLess(a, b, nCol) && mapwright::OperationLess(b, a, nCol)) << nCol;
    }
    // Equal comments are equal keys; a missing source comes first.
    EXPECT_FALSE(mapwright::OperationLess(a, b, TABLE_COL_COMMENT));
    EXPECT_FALSE(mapwright::OperationLess(b, a, TABLE_COL_COMMENT));
    // Order.A comes before Order.B, so b precedes a although their comments are equal.
    EXPECT_TRUE(mapwright::OperationLess(b, a, TABLE_COL_SOURCE));
    EXPECT_TRUE(mapwright::OperationLess(untyped, a, TABLE_COL_SOURCE));
    // Leading blanks are skipped and reading stops at the first character that is not a digit. No
    // digits gives 0, while a text of blanks alone gives -1, so "no order" stays distinct from a
    // zero.
    EXPECT_EQ(mapwright::ExecOrderFromText(" 12ab"), 12);
    EXPECT_EQ(mapwright::ExecOrderFromText("ab"), 0);
    EXPECT_EQ(mapwright::ExecOrderFromText("  "), -1);
}

TEST_F(TableTest, AHeaderClickSortsStablyAndTheSameHeaderAgainTurnsItAround)
{
    AddOperation<COperationCopy>("Invoice.A", {"Order.Id"}, 1, "beta");
    AddOperation<COperationCopy>("Invoice.B", {"Order.Id"}, 2, "alpha");
    AddOperation<COperationCopy>("Invoice.C", {"Order.Id"}, 3, "beta");
    AddOperation<COperationCopy>("Invoice.D", {"Order.Id"}, 4, "alpha");
    OpenView();
    // Row 0 is the header row. The two "alpha" operations, B and D, move ahead of A and C.
    ASSERT_TRUE(m_pView->OnClickedButtonRowCol(0, TABLE_COL_COMMENT));
    // Equal comments keep their order.
    EXPECT_EQ(Destinations(*m_pView), (std::vector<std::string>{"Invoice.B", "Invoice.D", "Invoice.A", "Invoice.C"}));
    // The display order is renumbered from 1 by the sort, so it follows the new positions and not
    // those in which the operations were added.
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(m_pView->GetTableOperations()[static_cast<size_t>(i)]->m_nDisplayOrder, i + 1);
    // The document keeps its operations in the table's order.
    EXPECT_EQ(m_doc->m_operations[0]->m_destination.m_strPath, "Invoice.B");
    EXPECT_EQ(Text(1, TABLE_COL_DEST), "Invoice.B");
    EXPECT_EQ(m_pView->GetLastSortedCol(), TABLE_COL_COMMENT);
    EXPECT_TRUE(m_pView->IsSortAscending());

    ASSERT_TRUE(m_pView->OnClickedButtonRowCol(0, TABLE_COL_COMMENT));
    // Descending is not the ascending list read backwards, which would be C, A, D, B: equal
    // comments keep their order in this direction too.
    EXPECT_EQ(Destinations(*m_pView), (std::vector<std::string>{"Invoice.A", "Invoice.C", "Invoice.B", "Invoice.D"}));
    EXPECT_FALSE(m_pView->IsSortAscending());

    // Another column always sorts ascending, and the flag turned by every
    // sort carries over: after an odd number of sorts a second click on the
    // same column sorts ascending again.
    ASSERT_TRUE(m_pView->OnClickedButtonRowCol(0, TABLE_COL_ORDER));
    EXPECT_EQ(ExecOrders(*m_pView), (std::vector<int>{1, 2, 3, 4}));
    ASSERT_TRUE(m_pView->OnClickedButtonRowCol(0, TABLE_COL_ORDER));
    EXPECT_EQ(ExecOrders(*m_pView), (std::vector<int>{4, 3, 2, 1}));
    ASSERT_TRUE(m_pView->OnClickedButtonRowCol(0, TABLE_COL_DEST));
    ASSERT_TRUE(m_pView->OnClickedButtonRowCol(0, TABLE_COL_ORDER));
    EXPECT_EQ(ExecOrders(*m_pView), (std::vector<int>{1, 2, 3, 4}));
    // The seventh sort. The fifth, by destination, left the flag at ascending; the sixth went to
    // another column, so it sorted ascending but still turned the flag to descending. This one
    // turns it back, so 1, 2, 3, 4 comes out twice running.
    ASSERT_TRUE(m_pView->OnClickedButtonRowCol(0, TABLE_COL_ORDER));
    EXPECT_EQ(ExecOrders(*m_pView), (std::vector<int>{1, 2, 3, 4}));
}

TEST_F(TableTest, MarkedRowsMoveBeforeTheTargetBlockInTheirOrder)
{
    AddOperation<COperationCopy>("Invoice.A", {"Order.Id"}, 1);
    AddOperation<COperationJoin>("Invoice.B", {"Order.X", "Order.Y"}, 2);
    AddOperation<COperationCopy>("Invoice.C", {"Order.Id"}, 3);
    AddOperation<COperationCopy>("Invoice.D", {"Order.Id"}, 4);
    OpenView();
    // Rows: A 1, B 2-3, C 4, D 5, new row 6.
    EXPECT_FALSE(m_pView->CanDropAt(3)); // inside B's block
    EXPECT_FALSE(m_pView->CanDropAt(6)); // the new row
    // Row 2 is the top of B's block, so a drop here falls between A and B and splits nothing.
    EXPECT_TRUE(m_pView->CanDropAt(2));
    m_pView->SelectRange(CGridRange().SetRows(2, 3));
    m_pView->SelectRange(CGridRange().SetRows(5, 5));
    // DropRowsAt is given only the target, so the rows to move have to be marked from the
    // selection first.
    m_pView->MarkSelectedRows();
    EXPECT_TRUE(m_pView->IsRowMarked(2));
    EXPECT_FALSE(m_pView->IsRowMarked(4));
    // B and D are taken out, which leaves A and C, and go in before A. They end up side by side
    // although C lay between them.
    ASSERT_TRUE(m_pView->DropRowsAt(1));
    EXPECT_EQ(Destinations(*m_pView), (std::vector<std::string>{"Invoice.B", "Invoice.D", "Invoice.A", "Invoice.C"}));
    EXPECT_EQ(Text(1, 0), "1");
    // B fills rows 1 and 2 with its two sources, so D, the second operation, starts in row 3.
    EXPECT_EQ(Text(3, 0), "2");
    EXPECT_EQ(m_doc->m_operations[1]->m_destination.m_strPath, "Invoice.D");
    EXPECT_EQ(m_pView->GetTableOperations()[1]->m_nDisplayOrder, 2);
    // The old row numbers now belong to other operations, so a selection that was kept would point
    // at the wrong ones.
    EXPECT_TRUE(m_pView->GetSelectedRanges().IsEmpty());
}

TEST_F(TableTest, RowsSelectedByTheirHeadersAreDraggedOntoATargetRowHeader)
{
    AddOperation<COperationCopy>("Invoice.A", {"Order.Id"}, 1);
    AddOperation<COperationCopy>("Invoice.B", {"Order.Id"}, 2);
    AddOperation<COperationCopy>("Invoice.C", {"Order.Id"}, 3);
    OpenView();
    // The row headers select every column of their rows.
    m_pView->SelectRange(CGridRange(3, 1, 3, mapwright::TABLE_COL_COUNT));
    // The same control object is used below for rows 1 and 3; SetRowCol tells it which cell the
    // next mouse call is for.
    CGridControl* pHeader = m_pView->GetControl(3, 0);
    ASSERT_NE(pHeader, nullptr);
    EXPECT_EQ(pHeader->GetID(), mapwright::TABLE_CTRL_ROW_HEADER);
    // A press on an unselected row is the grid's own (selecting).
    pHeader->SetRowCol(1, 0);
    EXPECT_FALSE(pHeader->LButtonDown(0, CPoint(), 0));
    // Back to the selected row, since the refused press had set the control to row 1.
    pHeader->SetRowCol(3, 0);
    ASSERT_TRUE(pHeader->LButtonDown(0, CPoint(), 0));
    const CRect target = m_pView->CalcRectFromRowCol(1, 0);
    // The release goes to the control where the drag began, though the point lies over row 1; the
    // target is found from the point.
    ASSERT_TRUE(pHeader->LButtonUp(0, target.CenterPoint(), 0));
    EXPECT_EQ(Destinations(*m_pView), (std::vector<std::string>{"Invoice.C", "Invoice.A", "Invoice.B"}));
}

TEST_F(TableTest, DeletingAsksFirstAndTellsTheOtherViews)
{
    AddOperation<COperationCopy>("Invoice.A", {"Order.Id"}, 1);
    AddOperation<COperationCopy>("Invoice.B", {"Order.Id"}, 2);
    OpenView();
    m_pView->SelectRange(CGridRange().SetRows(1, 1));
    // The answer has to be set before the call, because the box is opened and answered inside
    // DeleteOperations.
    m_boxes.Answer(IDCANCEL);
    EXPECT_FALSE(m_pView->DeleteOperations());
    EXPECT_EQ(m_doc->m_operations.GetSize(), 2);

    m_boxes.Answer(IDOK);
    // The cancelled attempt left the selection in place, so row 1 need not be selected again.
    ASSERT_TRUE(m_pView->DeleteOperations());
    ASSERT_EQ(m_doc->m_operations.GetSize(), 1);
    EXPECT_EQ(m_doc->m_operations[0]->m_destination.m_strPath, "Invoice.B");
    // Exactly one hint, so the cancelled attempt told the other views nothing.
    EXPECT_EQ(m_recorder.m_hints, (std::vector<RecordedHint>{{7, 1, "Invoice.A"}}));
    EXPECT_EQ(m_pView->GetRowCount(), 2u);
    // B keeps its order 2; deleting A does not close the gap at 1.
    EXPECT_EQ(m_pView->GetMaxExecOrder(), 2);
    EXPECT_EQ(m_boxes.GetCount(), 2);
}

TEST_F(TableTest, TheDocumentsNoticesAddRemoveAndRefillRows)
{
    AddOperation<COperationCopy>("Invoice.A", {"Order.Id"}, 1);
    OpenView();
    auto* pAdded = AddOperation<COperationCopy>("Invoice.B", {"Order.Id", "Order.Name"}, 7);
    m_doc->NotifyViews(mapwright::CHANGE_OPERATION, mapwright::NOTICE_ADDED, "Invoice.B");
    ASSERT_EQ(m_pView->GetOperationCount(), 2);
    EXPECT_EQ(m_pView->GetRowOperation(2), pAdded);
    // One row for A, two for the sources of B and the new row.
    EXPECT_EQ(m_pView->GetRowCount(), 4u);
    EXPECT_EQ(m_pView->GetMaxExecOrder(), 7);

    pAdded->m_strComment = "changed";
    // The path is written in lower case on purpose: the table must find the rows without regard to
    // case.
    m_doc->NotifyViews(mapwright::CHANGE_OPERATION, mapwright::NOTICE_CHANGED, "invoice.b");
    EXPECT_EQ(Text(2, TABLE_COL_COMMENT), "changed");

    // The document deletes first; the table drops the rows without touching the object.
    ASSERT_TRUE(m_doc->DeleteOperation("Invoice.B"));
    // From here on pAdded points to a deleted object and must not be used.
    m_doc->NotifyViews(mapwright::CHANGE_OPERATION, mapwright::NOTICE_REMOVED, "Invoice.B");
    EXPECT_EQ(m_pView->GetOperationCount(), 1);
    EXPECT_EQ(m_pView->GetRowCount(), 2u);
    // Removing the operation brings the maximum down from 7 to 1, unlike typing a smaller order
    // over a large one, which leaves it raised.
    EXPECT_EQ(m_pView->GetMaxExecOrder(), 1);
}

TEST_F(TableTest, TheFindBarSelectsAnAttributesCellsAndABreakpointUnderlinesTheType)
{
    AddOperation<COperationCopy>("Invoice.A", {"Order.Id"}, 1);
    AddOperation<COperationJoin>("Invoice.B", {"Order.Name", "Order.Id"}, 2);
    OpenView();
    const CString strId = "Order.Id";
    // The message carries a bare pointer into strId. SendMessage returns only after the view has
    // handled it, so the string outlives its use; a posted message would not give that guarantee.
    m_pView->SendMessage(mapwright::UWM_SELECT_ATTRIBUTE, reinterpret_cast<WPARAM>(strId.GetString()), 0);
    EXPECT_TRUE(m_pView->IsCellSelected(1, TABLE_COL_SOURCE));
    // Rows 2 and 3 belong to B, and only its second source is Order.Id, so single source cells are
    // selected and not the whole block.
    EXPECT_TRUE(m_pView->IsCellSelected(3, TABLE_COL_SOURCE));
    EXPECT_FALSE(m_pView->IsCellSelected(2, TABLE_COL_SOURCE));

    // The breakpoint is set in the document first, and the notice then makes the view show it.
    ASSERT_TRUE(m_doc->SetBreakpoint("Invoice.B"));
    m_doc->NotifyViews(mapwright::CHANGE_BREAKPOINT, 0, "Invoice.B");
    EXPECT_TRUE(m_pView->ComposeStyleRowCol(2, TABLE_COL_OPERATION).GetFont().GetUnderline());
    EXPECT_FALSE(m_pView->ComposeStyleRowCol(1, TABLE_COL_OPERATION).GetFont().GetUnderline());
}

TEST_F(TableTest, RemovingIncompleteRowsKeepsAnUntypedOperationWithADestination)
{
    // The base class itself serves as the operation without a type.
    AddOperation<COperationBase>("Invoice.A", {"Order.Id"}, 1);
    OpenView();
    ASSERT_TRUE(m_pView->SetCurrentCell(2, TABLE_COL_ORDER)); // starts an untyped one without destination
    ASSERT_EQ(m_pView->GetOperationCount(), 2);
    EXPECT_TRUE(m_pView->ReportUnknownOperations(false));
    m_pView->RemoveIncompleteRows();
    // The missing destination decides: Invoice.A has no type either, yet it stays.
    ASSERT_EQ(m_pView->GetOperationCount(), 1);
    EXPECT_EQ(m_pView->GetRowOperation(1)->m_destination.m_strPath, "Invoice.A");
    ASSERT_EQ(m_host.m_lines.size(), 1u);
    EXPECT_EQ(m_host.m_lines[0], "Operations without a type or a destination were removed.");
}

TEST_F(TableTest, ReplaceAllWorksInTheCommentsOfAOneOperationMap)
{
    AddOperation<COperationCopy>("Invoice.A", {"Order.Id"}, 1, "Copy the ID; the id is the key");
    OpenView();
    // Without regard to case both "ID" and "id" match, and the replacement goes in exactly as
    // given.
    ASSERT_TRUE(m_pView->ReplaceAll("id", false, "number"));
    EXPECT_TRUE(m_pView->m_bFound);
    EXPECT_EQ(m_doc->m_operations[0]->m_strComment, "Copy the number; the number is the key");
    EXPECT_EQ(Text(1, TABLE_COL_COMMENT), "Copy the number; the number is the key");
    // Two replacements in one comment give a single hint, as the hint is for the operation and not
    // for each match.
    EXPECT_EQ(m_recorder.m_hints, (std::vector<RecordedHint>{{7, 2, "Invoice.A"}}));

    // Case matters when asked; a text that is not there is not found.
    EXPECT_FALSE(m_pView->ReplaceText("NUMBER", true, "x"));
    EXPECT_FALSE(m_pView->m_bFound);
    // ReplaceText changes only the first match, so the second "number" stays. The failed search
    // before it does not keep this one from finding the text.
    EXPECT_TRUE(m_pView->ReplaceText("number", true, "no."));
    EXPECT_EQ(m_doc->m_operations[0]->m_strComment, "Copy the no.; the number is the key");
    EXPECT_TRUE(m_pView->FindText("KEY", false));
}

TEST_F(TableTest, PrintingGivesAPdfWithTheMapNameAndTheRows)
{
    AddOperation<COperationJoin>("Invoice.Name", {"Order.First", "Order.Last"}, 1, "full name");
    AddOperation<COperationCopy>("Invoice.Number", {"Order.Id"}, 2, "the key");
    OpenView();
    // The directory and the PDF in it are removed when this object goes out of scope, so the file
    // is read within the test.
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString pdf = dir.filePath("table.pdf");
    CModalScript script;
    // The file name has to be in the script before the print command is sent, because SendMessage
    // does not return until the command, with its dialog, is done.
    script.ChooseFile(pdf.toUtf8().constData());
    m_pView->SendMessage(WM_COMMAND, MAKEWPARAM(ID_FILE_PRINT, 0), 0);
    QProcess text;
    // Needs the pdftotext program on the machine. The last argument sends the text to standard
    // output instead of a file.
    text.start("pdftotext", {"-layout", pdf, "-"});
    // Waits at most ten seconds, and is false as well when the program could not be started.
    ASSERT_TRUE(text.waitForFinished(10000));
    const QString printed = QString::fromUtf8(text.readAllStandardOutput());
    for (const char* pszExpected :
         {"OrderToInvoice", "Destination", "Invoice.Name", "Order.First", "Order.Last", "Invoice.Number", "the key"})
        EXPECT_TRUE(printed.contains(pszExpected)) << pszExpected << "\n" << printed.toStdString();
}

} // namespace
