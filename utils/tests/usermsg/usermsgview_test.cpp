// CUserMsgView: the grid of user messages in a frame over a document,
// driven the way a user drives it (clicks on cells and headers, typing).
#include "usermsgtestutil.h"

#include <utils/usermsg.h>
#include <utils/usermsgview.h>

#include "utilsres.h"

#include <QApplication>
#include <QHeaderView>
#include <QImage>
#include <QLineEdit>
#include <QTableView>

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace {

// A message as plain values, so whole catalogues can be compared as vectors, order included.
struct Msg {
    int key;
    std::string body;
    std::string comment;
    bool operator==(const Msg&) const = default;
};

// GoogleTest prints values with this operator when a comparison fails; without it a failure would
// show raw bytes.
std::ostream& operator<<(std::ostream& os, const Msg& m)
{
    return os << "{" << m.key << ", \"" << m.body << "\", \"" << m.comment << "\"}";
}

// Adds to what the catalogue already holds, in the given order.
void Fill(CUserMsgs& msgs, const std::vector<Msg>& content)
{
    for (const Msg& m : content) {
        CUserMsg msg(m.key, m.body.c_str(), m.comment.c_str());
        msgs.Add(msg);
    }
}

std::vector<Msg> Content(const CUserMsgs& msgs)
{
    std::vector<Msg> out;
    for (INT_PTR i = 0; i < msgs.GetSize(); ++i)
        out.push_back({msgs[i].GetMsgKey(), static_cast<LPCTSTR>(msgs[i].GetMsgBody()),
                       static_cast<LPCTSTR>(msgs[i].GetMsgComment())});
    return out;
}

// Builds the expected problem text from the same string resource, with the row number filled into
// its format. The tests thus don't depend on the wording.
CString Text(UINT nID, int row)
{
    CString format;
    format.LoadString(nID);
    CString text;
    text.Format(format, row);
    return text;
}

class UserMsgView : public testing::Test {
protected:
    void SetUp() override
    {
        host = std::make_unique<ViewHost>(RUNTIME_CLASS(CUserMsgView));
        view = dynamic_cast<CUserMsgView*>(host->View());
        ASSERT_NE(view, nullptr);
        // Checks for null alone; Table() casts without testing the class.
        ASSERT_NE(Table(), nullptr);
    }
    void TearDown() override { host.reset(); }

    QTableView* Table() { return static_cast<QTableView*>(view->GetGridWidget()); }
    // The grid counts rows and columns from 1 and keeps 0 for the headers, while the Qt model
    // counts from 0. Grid cell (4, 1) is model index (3, 0), so neither argument may be 0 here.
    QPoint CellPos(ROWCOL row, ROWCOL col)
    {
        return Table()
            ->visualRect(Table()->model()->index(static_cast<int>(row - 1), static_cast<int>(col - 1)))
            .center();
    }
    void ClickCell(ROWCOL row, ROWCOL col)
    {
        // Brings the cell into view first; otherwise its position could lie outside the viewport
        // that receives the click.
        Table()->scrollTo(Table()->model()->index(static_cast<int>(row - 1), static_cast<int>(col - 1)));
        Click(Table()->viewport(), CellPos(row, col));
    }
    void ClickHeader(ROWCOL col)
    {
        QHeaderView* header = Table()->horizontalHeader();
        const int section = static_cast<int>(col - 1);
        // Aims at the middle of the section, because a press near its edge would start resizing
        // the column instead of sorting.
        Click(header->viewport(), QPoint(header->sectionViewportPosition(section) + header->sectionSize(section) / 2,
                                         header->height() / 2));
    }
    // Null while no cell is being edited.
    QLineEdit* Editor() { return Table()->findChild<QLineEdit*>(); }
    // Types into the current cell (the first key opens its editor) and confirms with Return.
    void TypeInCell(const QString& text)
    {
        // Events reach just the widget they are sent to, so the text is divided: of "Seven" the
        // table gets "S", which opens the editor, and the editor gets "even".
        Type(Table(), text.left(1));
        QLineEdit* editor = Editor();
        ASSERT_NE(editor, nullptr) << "typing opens the cell's editor";
        Type(editor, text.mid(1));
        Press(editor, Qt::Key_Return); // the item delegate commits and closes through a queued call
        // First the queued commit and close run. The closed editor is then deleted through a
        // deferred delete, which processEvents need not carry out here, so it is sent explicitly;
        // otherwise Editor() could still find the old one.
        QApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        ASSERT_EQ(Editor(), nullptr) << "Return closes the editor";
    }
    void Load(const std::vector<Msg>& content)
    {
        CUserMsgs msgs;
        Fill(msgs, content);
        view->Load(msgs);
        // Starts the test from an unmodified document, so a flag seen later comes from the test's
        // own steps.
        host->Document().SetModifiedFlag(FALSE);
    }
    std::vector<Msg> Saved()
    {
        // Saves into a fresh catalogue, so the result holds nothing but what the view stored.
        CUserMsgs msgs;
        view->Save(msgs);
        return Content(msgs);
    }
    std::vector<std::string> Column(ROWCOL col)
    {
        std::vector<std::string> values;
        // Includes the end row, which is why the expected lists finish with an empty string.
        for (ROWCOL row = 1; row <= view->GetRowCount(); ++row)
            values.emplace_back(static_cast<LPCTSTR>(view->GetValueRowCol(row, col)));
        return values;
    }

    std::unique_ptr<ViewHost> host;
    // Belongs to the frame inside host and must not be used after host is reset.
    CUserMsgView* view = nullptr;
};

TEST_F(UserMsgView, EditsACatalogueTypedSortedAndSavedThroughTheWindow)
{
    CUserMsgs msgs;
    Fill(msgs, {{20, "Twenty", "c20"}, {3, "Three", "c3"}, {100, "Hundred", "c100"}});
    msgs.SetMsgLocale("de_DE");
    msgs.SetCommonComment("shared");
    view->Load(msgs);
    host->Document().SetModifiedFlag(FALSE);

    // Three messages and the empty end row.
    ASSERT_EQ(view->GetRowCount(), 4u);
    EXPECT_TRUE(view->IsEndRow(4));
    EXPECT_EQ(Column(CUserMsgView::colKey), (std::vector<std::string>{"20", "3", "100", ""}));

    // Entering the end row turns it into a message row and grows a new end row.
    ClickCell(4, CUserMsgView::colKey);
    ASSERT_EQ(view->GetRowCount(), 5u);
    EXPECT_FALSE(view->IsEndRow(4));
    EXPECT_TRUE(view->IsEndRow(5));
    TypeInCell("7");
    ClickCell(4, CUserMsgView::colBody);
    TypeInCell("Seven");
    ClickCell(4, CUserMsgView::colComment);
    TypeInCell("c7");
    // The row stopped being the end row at the first click, so typing into it adds no further row.
    EXPECT_EQ(view->GetRowCount(), 5u);
    EXPECT_TRUE(host->Document().IsModified());

    // Numbers sort by value, the end row stays last; a second click turns the order round.
    ClickHeader(CUserMsgView::colKey);
    // Compared as text, the order would be 100, 20, 3, 7.
    EXPECT_EQ(Column(CUserMsgView::colKey), (std::vector<std::string>{"3", "7", "20", "100", ""}));
    EXPECT_TRUE(view->IsEndRow(5));
    EXPECT_EQ(view->GetLastSortedCol(), CUserMsgView::colKey);
    EXPECT_TRUE(view->IsSortAscending());
    ClickHeader(CUserMsgView::colKey);
    EXPECT_EQ(Column(CUserMsgView::colKey), (std::vector<std::string>{"100", "20", "7", "3", ""}));
    EXPECT_FALSE(view->IsSortAscending());
    // A different column starts ascending, although the last sort was descending.
    ClickHeader(CUserMsgView::colBody);
    EXPECT_EQ(Column(CUserMsgView::colBody), (std::vector<std::string>{"Hundred", "Seven", "Three", "Twenty", ""}));
    EXPECT_TRUE(view->IsEndRow(5));

    // Saves over the catalogue loaded at the start: its three messages are replaced by the four
    // rows in their displayed order, here sorted by body. Locale and common comment must survive
    // this.
    view->Save(msgs);
    EXPECT_EQ(
        Content(msgs),
        (std::vector<Msg>{{100, "Hundred", "c100"}, {7, "Seven", "c7"}, {3, "Three", "c3"}, {20, "Twenty", "c20"}}));
    EXPECT_STREQ(msgs.GetMsgLocale(), "de_DE");
    EXPECT_STREQ(msgs.GetCommonComment(), "shared") << "the grid leaves the common comment alone";
}

TEST_F(UserMsgView, HeaderRowAndEndRowLookAsDesigned)
{
    CString number;
    number.LoadString(IDS_USERMSG_COL_NUMBER);
    // Guards the comparison below, which would also hold if the resource and the header were both
    // empty.
    EXPECT_FALSE(number.IsEmpty());
    EXPECT_EQ(view->GetColCount(), 3u);
    EXPECT_EQ(view->GetValueRowCol(0, CUserMsgView::colKey), number);
    EXPECT_EQ(view->ComposeStyleRowCol(0, 2).GetControl(), IDC_USERMSG_HEADERBTN);
    ASSERT_NE(view->GetRegisteredControl(IDC_USERMSG_HEADERBTN), nullptr);
    EXPECT_STREQ(view->GetRegisteredControl(IDC_USERMSG_HEADERBTN)->GetControlClass(), "CHeaderBtnControl");

    Load({});
    ASSERT_EQ(view->GetRowCount(), 1u) << "an empty catalogue shows the end row alone";
    // Column 0 is the row header, and its text names a bitmap to draw instead of characters.
    EXPECT_EQ(view->GetValueRowCol(1, 0), "#BMP(135)");

    // The end row's header shows bitmap 135 (its middle pixel is black).
    QHeaderView* rows = Table()->verticalHeader();
    // The image is measured in device pixels but the header in logical ones, hence the factor
    // below: at a ratio of 2 the point (12, 10) is pixel (24, 20).
    const QImage image = rows->grab().toImage();
    const QPoint middle(rows->width() / 2, rows->sectionViewportPosition(0) + rows->sectionSize(0) / 2);
    EXPECT_EQ(image.pixelColor(middle * image.devicePixelRatio()), QColor(Qt::black));
}

TEST_F(UserMsgView, LoadShowsNegativeKeysAsEmptyNumbers)
{
    // The key -3 becomes an empty number, but its row keeps body and comment, so the check reports
    // row 2 as having no number.
    Load({{5, "five", ""}, {-3, "negative", "x"}, {4294, "", "only comment"}});
    ASSERT_EQ(view->GetRowCount(), 4u);
    EXPECT_EQ(Column(CUserMsgView::colKey), (std::vector<std::string>{"5", "", "4294", ""}));
    EXPECT_EQ(view->GetValueRowCol(2, CUserMsgView::colBody), "negative");
    EXPECT_EQ(view->GetValueRowCol(3, CUserMsgView::colComment), "only comment");
    CStringArray problems;
    EXPECT_FALSE(view->IsMsgViewValid(problems));
    // The end row has no number either, yet it is not reported.
    ASSERT_EQ(problems.GetSize(), 1);
    EXPECT_EQ(problems[0], Text(IDS_USERMSG_NO_NUMBER, 2));

    // A second load replaces everything, the end row included.
    Load({{1, "one", ""}});
    EXPECT_EQ(view->GetRowCount(), 2u);
    EXPECT_FALSE(view->IsEndRow(1));
    EXPECT_TRUE(view->IsEndRow(2));
}

// One message row as typed, what IsMsgViewValid says of it and what Save stores.
struct RowCase {
    const char* key;
    const char* body;
    const char* comment;
    UINT problem;                 // 0: the row is fine
    // A value of 0 is a stored key like any other and differs from nullopt.
    std::optional<int> storedKey; // nullopt: Save skips the row
};

// A class of its own, so that the parameter applies to these tests and the plain UserMsgView tests
// run once.
class UserMsgRows : public UserMsgView, public testing::WithParamInterface<RowCase> {};

TEST_P(UserMsgRows, AreCheckedAndStored)
{
    const RowCase& c = GetParam();
    // Row 2 is overwritten completely by the case. Row 1 stays as it is and must come through the
    // check and the save untouched.
    Load({{1, "first", ""}, {2, "second", ""}});
    view->SetValueRange(CGridRange(2, CUserMsgView::colKey), c.key);
    view->SetValueRange(CGridRange(2, CUserMsgView::colBody), c.body);
    view->SetValueRange(CGridRange(2, CUserMsgView::colComment), c.comment);

    CStringArray problems;
    const bool valid = view->IsMsgViewValid(problems);
    EXPECT_EQ(valid, c.problem == 0);
    if (c.problem) {
        // Must stop the test when it fails, since the next line reads the first element.
        ASSERT_EQ(problems.GetSize(), 1);
        EXPECT_EQ(problems[0], Text(c.problem, 2));
    } else {
        EXPECT_EQ(problems.GetSize(), 0);
    }

    std::vector<Msg> expected{{1, "first", ""}};
    if (c.storedKey)
        expected.push_back({*c.storedKey, c.body, c.comment});
    EXPECT_EQ(Saved(), expected);
}

// Checking and storing follow separate rules. A missing number is reported if the row has a body
// or comment, yet the row is stored under key 0; a wholly empty row is neither reported nor
// stored. Key -5 is reported but stored, while -1 is reported and skipped. Letters pass and are
// stored as 0. Numbers beyond the int range end at its limits, so 99999999999 becomes 2147483647.
// The lowest int is written as a difference because 2147483648 does not fit an int.
INSTANTIATE_TEST_SUITE_P(
    Cases, UserMsgRows,
    testing::Values(RowCase{"12", "text", "why", 0, 12}, RowCase{"", "text", "", IDS_USERMSG_NO_NUMBER, 0},
                    RowCase{"", "", "why", IDS_USERMSG_NO_NUMBER, 0}, RowCase{"", "", "", 0, std::nullopt},
                    RowCase{"-5", "minus five", "", IDS_USERMSG_NEGATIVE_NUMBER, -5},
                    RowCase{"-1", "minus one", "", IDS_USERMSG_NEGATIVE_NUMBER, std::nullopt},
                    RowCase{"abc", "letters", "", 0, 0}, RowCase{"99999999999", "huge", "", 0, 2147483647},
                    RowCase{"-99999999999", "huge", "", IDS_USERMSG_NEGATIVE_NUMBER, -2147483647 - 1}));

TEST_F(UserMsgView, ProblemsOfSeveralRowsAreAllReported)
{
    Load({{1, "a", ""}, {-2, "b", ""}, {3, "c", ""}});
    // A negative number gets here in two ways. Load blanks the -2, so row 2 lacks a number; the -7
    // set into the cell stays as text, so row 3 is reported as negative.
    view->SetValueRange(CGridRange(3, CUserMsgView::colKey), "-7");
    CStringArray problems;
    problems.Add("earlier");
    EXPECT_FALSE(view->IsMsgViewValid(problems));
    ASSERT_EQ(problems.GetSize(), 3);
    EXPECT_EQ(problems[0], "earlier") << "texts are appended";
    EXPECT_EQ(problems[1], Text(IDS_USERMSG_NO_NUMBER, 2));
    EXPECT_EQ(problems[2], Text(IDS_USERMSG_NEGATIVE_NUMBER, 3));
}

TEST_F(UserMsgView, CheckAndSaveTakeTheTextStillBeingTyped)
{
    Load({{1, "a", ""}});
    ASSERT_TRUE(view->SetCurrentCell(2, CUserMsgView::colBody)); // the end row becomes a message row
    ASSERT_TRUE(view->StartEditing());
    // The text is in the editor and not yet in the cell. The check has to take it in first:
    // without it row 2 would be wholly empty, and an empty row is no problem.
    view->SetEditText("typed, not yet stored");
    CStringArray problems;
    EXPECT_FALSE(view->IsMsgViewValid(problems));
    ASSERT_EQ(problems.GetSize(), 1);
    EXPECT_EQ(problems[0], Text(IDS_USERMSG_NO_NUMBER, 2));

    ASSERT_TRUE(view->SetCurrentCell(2, CUserMsgView::colKey));
    ASSERT_TRUE(view->StartEditing());
    view->SetEditText("2");
    // Saving has to take in the open editor as well. Otherwise the number cell would still be
    // empty and the row would be stored under key 0 instead of 2.
    EXPECT_EQ(Saved(), (std::vector<Msg>{{1, "a", ""}, {2, "typed, not yet stored", ""}}));
    // Taking the text over also ends the editing.
    EXPECT_FALSE(view->IsActiveCurrentCell());
    EXPECT_TRUE(view->IsEndRow(3));
}

TEST_F(UserMsgView, SameHeaderThreeTimesSortsAscendingDescendingAscending)
{
    Load({{2, "b", ""}, {1, "B", ""}, {3, "a", ""}});
    ClickHeader(CUserMsgView::colBody);
    // Capitals come before small letters by character code: B is 0x42, a is 0x61 and b is 0x62.
    EXPECT_EQ(Column(CUserMsgView::colBody), (std::vector<std::string>{"B", "a", "b", ""})) << "case-sensitive";
    ClickHeader(CUserMsgView::colBody);
    EXPECT_EQ(Column(CUserMsgView::colBody), (std::vector<std::string>{"b", "a", "B", ""}));
    ClickHeader(CUserMsgView::colBody);
    EXPECT_EQ(Column(CUserMsgView::colBody), (std::vector<std::string>{"B", "a", "b", ""}));
    EXPECT_EQ(view->GetLastSortedColumn(), CUserMsgView::colBody);
    EXPECT_TRUE(view->IsLastSortAscending());
    // Another column starts ascending again.
    ClickHeader(CUserMsgView::colKey);
    // The direction belongs to the column clicked last; it is not carried over to the next column.
    EXPECT_EQ(Column(CUserMsgView::colKey), (std::vector<std::string>{"1", "2", "3", ""}));
    EXPECT_TRUE(view->IsLastSortAscending());
}

TEST_F(UserMsgView, SortPutsNumbersBeforeTextsAndKeepsRowsTogether)
{
    Load({{10, "ten", "x10"}, {9, "nine", "x9"}, {0, "zero", "x0"}});
    view->SetValueRange(CGridRange(3, CUserMsgView::colKey), "n/a");
    // Rows 2 and 3 now hold an empty key and a text, while their comments still tell which message
    // they came from.
    view->SetValueRange(CGridRange(2, CUserMsgView::colKey), "");
    ClickHeader(CUserMsgView::colKey);
    // An empty key counts as text and comes before "n/a". Although its number is empty like that
    // of the end row, the message row stays above it.
    EXPECT_EQ(Column(CUserMsgView::colKey), (std::vector<std::string>{"10", "", "n/a", ""}));
    EXPECT_EQ(Column(CUserMsgView::colComment), (std::vector<std::string>{"x10", "x9", "x0", ""}));
}

TEST_F(UserMsgView, DeletingSelectedRowsRemovesExactlyThoseRows)
{
    Load({{1, "a", ""}, {2, "b", ""}, {3, "c", ""}, {4, "d", ""}});
    // The rows are selected from the bottom up and are not adjacent. Removing row 2 first moves
    // "d" from row 4 to row 3, so the deletion must allow for the shift or it would hit the wrong
    // row.
    view->SelectRange(CGridRange().SetRows(4));
    view->SelectRange(CGridRange().SetRows(2));
    ASSERT_TRUE(view->CanDelete());
    EXPECT_TRUE(view->DoDelete());
    EXPECT_EQ(Column(CUserMsgView::colBody), (std::vector<std::string>{"a", "c", ""}));
    EXPECT_TRUE(view->IsEndRow(3));
    EXPECT_TRUE(host->Document().IsModified());
}

TEST_F(UserMsgView, RowsSelectedInTheTableAreDeletedButTheEndRowStays)
{
    Load({{1, "a", ""}, {2, "b", ""}, {3, "c", ""}});
    // Rows 3 and 4 (the end row) selected whole in the table, as row-header clicks do.
    Table()->selectionModel()->select(QItemSelection(Table()->model()->index(2, 0), Table()->model()->index(3, 2)),
                                      QItemSelectionModel::ClearAndSelect);
    // Model rows 2 to 3 over columns 0 to 2 must reach the grid as one range. This shows that a
    // selection made in the Qt table is known to the grid.
    ASSERT_EQ(view->GetSelectedRanges().GetCount(), 1);
    view->SendMessage(WM_COMMAND, MAKEWPARAM(ID_EDIT_CLEAR, 0), 0);
    // Of the two selected rows just "c" goes; the end row moves up from row 4 to row 3.
    EXPECT_EQ(Column(CUserMsgView::colBody), (std::vector<std::string>{"a", "b", ""}));
    EXPECT_TRUE(view->IsEndRow(3));
    EXPECT_EQ(Saved(), (std::vector<Msg>{{1, "a", ""}, {2, "b", ""}}));
}

TEST_F(UserMsgView, DeleteKeyEmptiesTheCurrentCellOrDeletesInItsEditor)
{
    Load({{1, "abcdef", ""}, {2, "kept", ""}});
    EXPECT_FALSE(view->CanDelete()) << "no selection, no current cell";
    EXPECT_FALSE(view->DoDelete());

    ASSERT_TRUE(view->SetCurrentCell(1, CUserMsgView::colBody));
    ASSERT_TRUE(view->StartEditing());
    QLineEdit* editor = Editor();
    ASSERT_NE(editor, nullptr);
    editor->setCursorPosition(2);
    // With an editor open, deleting acts on its text and not on the whole cell. The cursor stands
    // between b and c, so the c goes.
    EXPECT_TRUE(view->DoDelete());
    CString typed;
    // Reads the editor, since the cell does not receive the text until EndEditing.
    ASSERT_TRUE(view->GetEditText(typed));
    EXPECT_EQ(typed, "abdef") << "the character after the cursor goes";
    ASSERT_TRUE(view->EndEditing());

    // The Delete key, through the window layer's key routing, on a cell not being edited.
    host->Frame()->ShowWindow(SW_SHOW);
    // The key is routed by focus, so the window has to be shown and active before the table can
    // take it.
    QApplication::setActiveWindow(host->Frame()->GetWidget()->window());
    Table()->setFocus();
    QApplication::processEvents();
    // A current cell without an open editor, so the key has to empty the cell as a whole.
    ASSERT_TRUE(view->SetCurrentCell(2, CUserMsgView::colBody));
    // The edit above may have marked the document; clearing the flag ties the last check to the
    // Delete key.
    host->Document().SetModifiedFlag(FALSE);
    if (QApplication::focusWidget() != Table())
        GTEST_SKIP() << "no keyboard focus on this platform";
    Press(Table(), Qt::Key_Delete);
    EXPECT_EQ(view->GetValueRowCol(2, CUserMsgView::colBody), "");
    EXPECT_EQ(view->GetValueRowCol(1, CUserMsgView::colBody), "abdef");
    // Emptying a cell does not remove its row: two messages and the end row remain.
    EXPECT_EQ(view->GetRowCount(), 3u);
    EXPECT_TRUE(host->Document().IsModified());
}

TEST_F(UserMsgView, EditClearCommandFollowsCanDelete)
{
    struct Probe : CCmdUI {
        bool enabled = false;
        void Enable(BOOL bOn = TRUE) override { enabled = bOn != FALSE; }
    };
    auto enabled = [this] {
        Probe probe;
        probe.m_nID = ID_EDIT_CLEAR;
        // The result tells that a handler answered, so a false flag means the command was disabled
        // and not merely unhandled.
        EXPECT_TRUE(probe.DoUpdate(view, FALSE));
        return probe.enabled;
    };
    Load({{1, "a", ""}});
    EXPECT_FALSE(view->CanDelete());
    EXPECT_FALSE(enabled());
    // A current cell is enough to enable the command; no selection is needed.
    view->SetCurrentCell(1, CUserMsgView::colKey);
    EXPECT_TRUE(view->CanDelete());
    EXPECT_TRUE(enabled());
    view->SendMessage(WM_COMMAND, MAKEWPARAM(ID_EDIT_CLEAR, 0), 0);
    EXPECT_EQ(view->GetValueRowCol(1, CUserMsgView::colKey), "");
}

TEST_F(UserMsgView, ColumnsShareTheClientWidth)
{
    CRect client;
    view->GetClientRect(&client);
    // The row header takes a fixed 25, and the three columns share the rest at 15, 60 and 25
    // percent, with fractions cut off. A client width of 635 leaves 610, which gives 91, 366 and
    // 152.
    const double rest = client.Width() - 25;
    // Sets widths unlike the expected shares, so the message has something to change.
    view->SetColWidth(1, 3, 40);
    EXPECT_EQ(view->SendMessage(WM_USERMSG_RESIZECOLUMNS, 0, 0), 0);
    EXPECT_EQ(view->GetColWidth(0), 25);
    EXPECT_EQ(view->GetColWidth(1), static_cast<int>(rest * 0.15));
    EXPECT_EQ(view->GetColWidth(2), static_cast<int>(rest * 0.6));
    EXPECT_EQ(view->GetColWidth(3), static_cast<int>(rest * 0.25));
}

TEST_F(UserMsgView, DoubleClickBesideTheCellsResetsTheColumns)
{
    Load({{1, "a", ""}});
    view->SetColWidth(1, 3, 40);
    // Below the last row: no cell.
    DoubleClick(Table()->viewport(), QPoint(10, Table()->viewport()->height() - 3));
    // The body column gets the largest share, so growing past 40 shows that the widths were shared
    // out again.
    EXPECT_GT(view->GetColWidth(2), 40);
    view->SetColWidth(1, 3, 40);
    // The position is worked out after the widths were changed, so it falls inside the narrowed
    // body column.
    DoubleClick(Table()->viewport(), CellPos(1, 2));
    EXPECT_EQ(view->GetColWidth(2), 40) << "a double click on a cell leaves the widths";
}

TEST_F(UserMsgView, EndingAnEditMarksTheDocumentModified)
{
    Load({{1, "a", ""}});
    EXPECT_FALSE(host->Document().IsModified()) << "loading is no edit";
    ClickCell(1, CUserMsgView::colBody);
    // The first key opens the editor with the old text replaced, so "a" is not part of the result.
    TypeInCell("changed");
    EXPECT_EQ(view->GetValueRowCol(1, CUserMsgView::colBody), "changed") << "typing replaces the cell's text";
    EXPECT_TRUE(host->Document().IsModified());
    EXPECT_EQ(view->GetRowCount(), 2u) << "an ordinary row grows no end row";
}

} // namespace
