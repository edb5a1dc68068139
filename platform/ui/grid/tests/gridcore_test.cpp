// The grid without a window: styles, protection, controls, undo, paste, sort.
#include <gridkit/cgridcore.h>

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace {

// Checks styles, then a grid built on CGridCore, by storing through ranges and reading back by
// cell. The style tests compose bare CGridStyle objects; the grid tests make a grid of their own,
// size it with Sized and share none of it with another test. Rows and columns of cells count from
// 1. Tests that need an owner derive a local struct from CGridCore and override its hooks, which
// the grid calls back during StartEditing and EndEditing: validation runs before the typed text is
// stored, OnEndEditing after it.
CGridCore& Sized(CGridCore& grid, ROWCOL rows, ROWCOL cols)
{
    grid.SetRowCount(rows);
    grid.SetColCount(cols);
    return grid;
}

// Both styles hold a value and each has one attribute the other lacks, so the four modify types
// leave different mixes of the same two inputs.
TEST(GridStyle, ModifyTypesCombineAttributes)
{
    CGridStyle target;
    target.SetValue("a").SetReadOnly(TRUE);
    CGridStyle source;
    source.SetValue("b").SetControl(GRID_IDS_CTRL_STATIC);

    // Override lets the source win where both have an attribute; read-only, which the source
    // lacks, stays.
    CGridStyle s = target;
    s.ChangeStyle(source, gridOverride);
    EXPECT_EQ(s.GetValue(), "b");
    EXPECT_TRUE(s.GetReadOnly());
    EXPECT_EQ(s.GetControl(), GRID_IDS_CTRL_STATIC);

    // Apply-new only fills gaps: the target keeps its "a" and gains the control it did not have.
    s = target;
    s.ChangeStyle(source, gridApplyNew);
    EXPECT_EQ(s.GetValue(), "a");
    EXPECT_EQ(s.GetControl(), GRID_IDS_CTRL_STATIC);

    // Copy replaces the whole style, so the read-only attribute that the source does not hold is
    // lost.
    s = target;
    s.ChangeStyle(source, gridCopy);
    EXPECT_FALSE(s.GetIncludeReadOnly());

    // Exclude goes by which attributes the source holds, not by their values: "a" is dropped
    // although the source says "b".
    s = target;
    s.ChangeStyle(source, gridExclude);
    EXPECT_FALSE(s.GetIncludeValue());
    EXPECT_TRUE(s.GetReadOnly());
}

TEST(GridStyle, AnUnderlineComposesLikeTheOtherFontAttributes)
{
    CGridStyle cell;
    cell.SetFont(CGridFont().SetItalic(TRUE));
    CGridStyle column;
    // Italic is set to FALSE here, not left out. Apply-new must still keep the cell's TRUE, while
    // the underline, which the cell's font never set, comes through.
    column.SetFont(CGridFont().SetUnderline(TRUE).SetItalic(FALSE));
    CGridStyle s = cell;
    s.ChangeStyle(column, gridApplyNew);
    EXPECT_TRUE(s.GetFont().GetItalic());
    EXPECT_TRUE(s.GetFont().GetUnderline());
    // An underline switched off is still an attribute of the font: included, reading FALSE, and
    // enough to make the font not empty.
    s.SetFont(CGridFont().SetUnderline(FALSE));
    EXPECT_TRUE(s.GetFont().GetIncludeUnderline());
    EXPECT_FALSE(s.GetFont().GetUnderline());
    EXPECT_FALSE(CGridFont().SetUnderline(FALSE).IsEmpty());
}

TEST(GridStyle, UserAttributesComposeOneByOne)
{
    CGridStyle cell;
    cell.SetUserAttribute(25245, 3L).SetUserAttribute(GRID_IDS_UA_TOOLTIPTEXT, "cell tip");
    CGridStyle row;
    // 25245 is in both styles, 25246 only in the row and the tooltip only in the cell, which gives
    // a conflict and a gap on either side. Numbers are read back as text, so 7L becomes "7".
    row.SetUserAttribute(25245, 7L).SetUserAttribute(25246, "_12");

    CGridStyle s = cell;
    s.ChangeStyle(row, gridApplyNew);
    EXPECT_EQ(s.GetUserAttribute(25245), "3");
    EXPECT_EQ(s.GetUserAttribute(25246), "_12");
    EXPECT_EQ(s.GetUserAttribute(GRID_IDS_UA_TOOLTIPTEXT), "cell tip");

    s = cell;
    s.ChangeStyle(row, gridOverride);
    EXPECT_EQ(s.GetUserAttribute(25245), "7");

    // Excluding an attribute the cell never had adds nothing: 25246 stays absent, and reading an
    // absent user attribute gives an empty text.
    s = cell;
    s.ChangeStyle(row, gridExclude);
    EXPECT_FALSE(s.GetIncludeUserAttribute(25245));
    EXPECT_TRUE(s.GetIncludeUserAttribute(GRID_IDS_UA_TOOLTIPTEXT));
    EXPECT_EQ(s.GetUserAttribute(25246), "");
    EXPECT_FALSE(CGridStyle().SetUserAttribute(1, "") == CGridStyle());
}

// Each attribute alone against a style holding every attribute: set to one
// value or another, composed by each modify type, compared, emptied. A
// style's attributes share words and a block; none may leak into another.
TEST(GridStyle, EachAttributeComposesComparesAndEmptiesOnItsOwn)
{
    // One row of the table below. The read function turns any type into text so that one loop can
    // compare them all; included is null for some attributes, and the loop then skips the checks
    // that need it.
    struct Attr {
        const char* name;
        std::function<void(CGridStyle&, int)> set; // value 1 or 2
        std::function<bool(const CGridStyle&)> included;
        std::function<CString(const CGridStyle&)> read;
    };
    // Only the addresses matter, as item data pointers. Being static, the array can be used by a
    // lambda that captures nothing; value 2 takes &data[2], hence three elements.
    static int data[3];
    // The read functions below hold this lambda by reference, so it has to live as long as the
    // table.
    const auto text = [](long v) {
        CString s;
        s.Format("%ld", v);
        return s;
    };
    // Many of these values are zero, null or empty: control 0, length 0, DT_LEFT, black, a null
    // pointer, an empty user text. A style that took such a value for "not set" would fail the
    // comparisons in the loop.
    const std::vector<Attr> attrs = {
        {"value", [](CGridStyle& s, int v) { s.SetValue(v == 1 ? "one" : "two"); },
         [](const CGridStyle& s) { return s.GetIncludeValue() != FALSE; },
         [](const CGridStyle& s) { return s.GetValue(); }},
        {"read-only", [](CGridStyle& s, int v) { s.SetReadOnly(v == 1); },
         [](const CGridStyle& s) { return s.GetIncludeReadOnly() != FALSE; },
         [&](const CGridStyle& s) { return text(s.GetReadOnly()); }},
        {"enabled", [](CGridStyle& s, int v) { s.SetEnabled(v == 2); },
         [](const CGridStyle& s) { return s.GetIncludeEnabled() != FALSE; },
         [&](const CGridStyle& s) { return text(s.GetEnabled()); }},
        {"control", [](CGridStyle& s, int v) { s.SetControl(static_cast<WORD>(v == 1 ? 0 : 7)); },
         [](const CGridStyle& s) { return s.GetIncludeControl() != FALSE; },
         [&](const CGridStyle& s) { return text(s.GetControl()); }},
        {"choices", [](CGridStyle& s, int v) { s.SetChoiceList(v == 1 ? "a\nb" : ""); },
         [](const CGridStyle& s) { return s.GetIncludeChoiceList() != FALSE; },
         [](const CGridStyle& s) { return s.GetChoiceList(); }},
        {"max length", [](CGridStyle& s, int v) { s.SetMaxLength(v == 1 ? 0 : 40); }, nullptr,
         [&](const CGridStyle& s) { return text(s.GetMaxLength()); }},
        {"horizontal", [](CGridStyle& s, int v) { s.SetHorizontalAlignment(v == 1 ? DT_LEFT : DT_RIGHT); }, nullptr,
         [&](const CGridStyle& s) { return text(static_cast<long>(s.GetHorizontalAlignment())); }},
        {"vertical", [](CGridStyle& s, int v) { s.SetVerticalAlignment(v == 1 ? DT_TOP : DT_BOTTOM); }, nullptr,
         [&](const CGridStyle& s) { return text(static_cast<long>(s.GetVerticalAlignment())); }},
        {"wrap", [](CGridStyle& s, int v) { s.SetWrapText(v == 2); }, nullptr,
         [&](const CGridStyle& s) { return text(s.GetWrapText()); }},
        {"text colour", [](CGridStyle& s, int v) { s.SetTextColor(v == 1 ? RGB(0, 0, 0) : RGB(9, 8, 7)); },
         [](const CGridStyle& s) { return s.GetIncludeTextColor() != FALSE; },
         [&](const CGridStyle& s) { return text(static_cast<long>(s.GetTextColor())); }},
        {"interior", [](CGridStyle& s, int v) { s.SetInterior(v == 1 ? RGB(255, 255, 255) : RGB(1, 2, 3)); },
         [](const CGridStyle& s) { return s.GetIncludeInterior() != FALSE; },
         [&](const CGridStyle& s) { return text(static_cast<long>(s.GetInterior())); }},
        {"font", [](CGridStyle& s, int v) { s.SetFont(CGridFont().SetFaceName(v == 1 ? "Serif" : "Sans")); },
         [](const CGridStyle& s) { return s.GetIncludeFont() != FALSE; },
         [](const CGridStyle& s) { return s.GetFont().GetFaceName(); }},
        {"item data", [](CGridStyle& s, int v) { s.SetItemDataPtr(v == 1 ? nullptr : &data[v]); }, nullptr,
         [&](const CGridStyle& s) { return text(s.GetItemDataPtr() == nullptr ? 0 : 1); }},
        {"user attribute", [](CGridStyle& s, int v) { s.SetUserAttribute(25245, v == 1 ? "" : "x"); },
         [](const CGridStyle& s) { return s.GetIncludeUserAttribute(25245) != FALSE; },
         [](const CGridStyle& s) { return s.GetUserAttribute(25245); }},
    };
    // Every attribute set to value 1, but `except` left out (or set to 2).
    const auto all = [&](size_t except, int exceptValue) {
        CGridStyle s;
        // With index 3, the control, an exceptValue of 0 gives a style with no control at all, and
        // 2 gives one whose control is 7 while the others keep value 1.
        for (size_t i = 0; i < attrs.size(); ++i) {
            if (i != except)
                attrs[i].set(s, 1);
            else if (exceptValue != 0)
                attrs[i].set(s, exceptValue);
        }
        return s;
    };
    // The index is one past the last attribute and matches none, so nothing is left out.
    const CGridStyle full = all(attrs.size(), 0);
    for (size_t i = 0; i < attrs.size(); ++i) {
        // The same expectations run once per attribute; the trace puts the attribute's name into a
        // failure message.
        SCOPED_TRACE(attrs[i].name);
        const Attr& a = attrs[i];
        CGridStyle one;
        a.set(one, 1);
        CGridStyle two;
        a.set(two, 2);
        // A value that reads as the default is still an attribute set.
        EXPECT_FALSE(one.IsEmpty());
        EXPECT_FALSE(one == CGridStyle());
        if (a.included) {
            EXPECT_TRUE(a.included(one));
            EXPECT_FALSE(a.included(CGridStyle()));
        }
        EXPECT_FALSE(one == two);
        CGridStyle copy = two;
        EXPECT_TRUE(copy == two);
        // The copy already holds value 2, so this assignment must replace an attribute and not
        // just add one.
        copy = one;
        EXPECT_TRUE(copy == one);
        EXPECT_EQ(a.read(copy), a.read(one));

        // The result is compared with a style built afresh, so a change that spilled into a
        // neighbouring attribute shows up, not only a wrong value in this one.
        CGridStyle s = full;
        s.ChangeStyle(two, gridOverride);
        EXPECT_TRUE(s == all(i, 2));
        EXPECT_EQ(a.read(s), a.read(two));
        // The attribute is present with value 1, even where that is zero or empty, so apply-new
        // must leave it. Only the style built without it, next, takes value 2.
        s = full;
        s.ChangeStyle(two, gridApplyNew);
        EXPECT_TRUE(s == full);
        s = all(i, 0);
        s.ChangeStyle(two, gridApplyNew);
        EXPECT_TRUE(s == all(i, 2));
        // The two values differ, yet exclude still takes the attribute away and leaves the other
        // ones equal to a style that never had it.
        s = full;
        s.ChangeStyle(two, gridExclude);
        EXPECT_TRUE(s == all(i, 0));
        EXPECT_FALSE(s == full);
        if (a.included) {
            EXPECT_FALSE(a.included(s));
        }
        // Set, then taken away: the same as never set.
        s = one;
        s.ChangeStyle(two, gridExclude);
        EXPECT_TRUE(s.IsEmpty());
        EXPECT_TRUE(s == CGridStyle());
        s = full;
        s.ChangeStyle(two, gridCopy);
        EXPECT_TRUE(s == two);
        // The source holds a single attribute, but gridRemove empties the whole target, unlike
        // gridExclude above.
        s = full;
        s.ChangeStyle(two, gridRemove);
        EXPECT_TRUE(s.IsEmpty());
    }
}

TEST(GridCore, TheOwnerMayRefuseToStartOrEndEditing)
{
    // Row 1 refuses to start and row 3 refuses to end, which leaves row 2 for the normal course.
    // Reading the cell inside OnEndEditing shows that the typed text is stored before the owner is
    // asked.
    struct Owner : CGridCore {
        BOOL OnStartEditing(ROWCOL nRow, ROWCOL) override { return nRow != 1; }
        BOOL OnEndEditing(ROWCOL nRow, ROWCOL nCol) override
        {
            seen = GetValueRowCol(nRow, nCol);
            return nRow != 3;
        }
        CString seen;
    } grid;
    Sized(grid, 3, 1);
    grid.SetCurrentCell(1, 1);
    EXPECT_FALSE(grid.StartEditing());
    EXPECT_FALSE(grid.IsActiveCurrentCell());

    // The owner sees the stored value when editing ends.
    grid.SetCurrentCell(2, 1);
    ASSERT_TRUE(grid.StartEditing());
    grid.SetEditText("two");
    EXPECT_TRUE(grid.EndEditing());
    EXPECT_EQ(grid.seen, "two");
    EXPECT_FALSE(grid.IsActiveCurrentCell());

    // A refused end keeps the cell active with its value stored.
    grid.SetCurrentCell(3, 1);
    ASSERT_TRUE(grid.StartEditing());
    grid.SetEditText("three");
    EXPECT_FALSE(grid.EndEditing());
    EXPECT_TRUE(grid.IsActiveCurrentCell());
    EXPECT_EQ(grid.GetValueRowCol(3, 1), "three");
    // Another EndEditing would be refused again for row 3, so cancelling is the way out of the
    // open editing.
    grid.CancelEditing();
}

TEST(GridCore, CoveredCellsStayInsideTheGrid)
{
    CGridCore grid;
    Sized(grid, 4, 3);
    CGridRange range;
    // The arguments are top, left, bottom, right. Row 0 is no cell row and column 4 lies past the
    // third, so both ranges are refused.
    EXPECT_FALSE(grid.SetCoveredCellsRowCol(0, 1, 1, 2));
    EXPECT_FALSE(grid.SetCoveredCellsRowCol(1, 1, 1, 4));
    ASSERT_TRUE(grid.SetCoveredCellsRowCol(1, 1, 1, 2));
    // The lookup works from a cell inside the range, not just its top left, and hands back the
    // full range.
    ASSERT_TRUE(grid.GetCoveredCellsRowCol(1, 2, range));
    EXPECT_TRUE(range == CGridRange(1, 1, 1, 2));
    EXPECT_FALSE(grid.GetCoveredCellsRowCol(1, 3, range));
    ASSERT_TRUE(grid.SetCoveredCellsRowCol(3, 1, 4, 3));
    // A new range replaces those it overlaps.
    ASSERT_TRUE(grid.SetCoveredCellsRowCol(1, 2, 2, 3));
    EXPECT_FALSE(grid.GetCoveredCellsRowCol(1, 1, range));
    EXPECT_TRUE(grid.GetCoveredCellsRowCol(4, 3, range));
    // Fewer rows or columns take the ranges that no longer fit.
    grid.SetRowCount(3);
    EXPECT_FALSE(grid.GetCoveredCellsRowCol(3, 1, range));
    EXPECT_TRUE(grid.GetCoveredCellsRowCol(2, 3, range));
    grid.SetColCount(2);
    EXPECT_FALSE(grid.GetCoveredCellsRowCol(2, 2, range));
}

TEST(GridCore, ComposedStyleTakesCellThenRowThenColumnThenStandard)
{
    CGridCore grid;
    Sized(grid, 3, 3);
    grid.ChangeStandardStyle(CGridStyle().SetMaxLength(9).SetValue("std"));
    // A range with only its columns set stands for the column's own style; cells in it get the
    // style when composed, not by a copy in each cell.
    grid.SetStyleRange(CGridRange().SetCols(2), CGridStyle().SetValue("col").SetReadOnly(TRUE));
    grid.SetStyleRange(CGridRange().SetRows(2), CGridStyle().SetValue("row"));
    // Column 2 is read-only by now, so storing into (2, 2) would be refused with the lock on.
    grid.SetLockReadOnly(FALSE);
    grid.SetValueRange(CGridRange(2, 2), "cell");
    grid.SetLockReadOnly(TRUE);

    EXPECT_EQ(grid.ComposeStyleRowCol(2, 2).GetValue(), "cell");
    EXPECT_EQ(grid.ComposeStyleRowCol(2, 1).GetValue(), "row");
    EXPECT_EQ(grid.ComposeStyleRowCol(1, 2).GetValue(), "col");
    EXPECT_EQ(grid.ComposeStyleRowCol(1, 1).GetValue(), "std");
    EXPECT_EQ(grid.ComposeStyleRowCol(1, 1).GetMaxLength(), 9);
    // Cell (3, 2) has no style of its own; its protection comes from the column through
    // composition.
    EXPECT_TRUE(grid.IsCellProtected(3, 2));
    EXPECT_FALSE(grid.IsCellProtected(3, 3));
    // The cell's own style knows nothing of the column's protection.
    CGridStyle own;
    EXPECT_TRUE(grid.GetStyleRowCol(2, 2, own));
    EXPECT_FALSE(own.GetIncludeReadOnly());
}

TEST(GridCore, LockedReadOnlyCellsRefuseChangesUntilUnlocked)
{
    CGridCore grid;
    Sized(grid, 2, 2);
    // The value has to go in before the read-only style, since afterwards the locked cell would
    // refuse it.
    grid.SetValueRange(CGridRange(1, 1), "keep");
    grid.SetStyleRange(CGridRange(1, 1), CGridStyle().SetReadOnly(TRUE));
    // One protected cell among the four makes the call fail before anything is written.
    EXPECT_FALSE(grid.SetValueRange(CGridRange(1, 1, 2, 2), "x"));
    EXPECT_EQ(grid.GetValueRowCol(1, 1), "keep");
    EXPECT_EQ(grid.GetValueRowCol(2, 2), ""); // nothing of the range changed
    // The lock is a switch of the grid. The cell's read-only style is unchanged; it just stops
    // being enforced.
    grid.SetLockReadOnly(FALSE);
    EXPECT_TRUE(grid.SetValueRange(CGridRange(1, 1), "x"));
    EXPECT_EQ(grid.GetValueRowCol(1, 1), "x");
}

TEST(GridCore, RangesOutsideTheGridChangeNothing)
{
    CGridCore grid;
    Sized(grid, 2, 2);
    EXPECT_FALSE(grid.SetValueRange(CGridRange(5, 5), "x"));
    // A default range names no cell, so there is nothing to store and the call reports failure.
    EXPECT_FALSE(grid.SetValueRange(CGridRange(), "x"));
    // Reading outside the grid is no error and gives an empty text.
    EXPECT_EQ(grid.GetValueRowCol(5, 5), "");
}

struct DisplayCase {
    WORD control;
    // Choices are separated by line feeds. For the keyed list, a tab divides the text shown from
    // the key that is stored.
    const char* choices;
    const char* value;
    const char* shown;
};

class GridDisplay : public testing::TestWithParam<DisplayCase> {};

TEST_P(GridDisplay, ControlsShowTheirText)
{
    const DisplayCase& c = GetParam();
    CGridCore grid;
    Sized(grid, 1, 1);
    // The value goes in with the control in one style. The control changes only what is displayed;
    // the stored value must read back as given.
    grid.SetStyleRange(CGridRange(1, 1), CGridStyle().SetControl(c.control).SetChoiceList(c.choices).SetValue(c.value));
    EXPECT_EQ(grid.GetDisplayTextRowCol(1, 1), c.shown);
    EXPECT_EQ(grid.GetValueRowCol(1, 1), c.value);
}

// An index list counts from 0, so "1" picks "b" from a, b, c, while "7" is past the end and shows
// as itself. The keyed list finds "N" and shows "No", the password shows one star per character,
// and a combo box value outside its list is shown as it is.
INSTANTIATE_TEST_SUITE_P(Controls, GridDisplay,
                         testing::Values(DisplayCase{GRID_IDS_CTRL_EDIT, "", "plain", "plain"},
                                         DisplayCase{GRID_IDS_CTRL_PASSWORD, "", "abc", "***"},
                                         DisplayCase{GRID_IDS_CTRL_CBS_INDEX, "a\nb\nc", "1", "b"},
                                         DisplayCase{GRID_IDS_CTRL_CBS_INDEX, "a\nb", "7", "7"},
                                         DisplayCase{GRID_IDS_CTRL_CBS_KEYED, "Yes\tY\nNo\tN", "N", "No"},
                                         DisplayCase{GRID_IDS_CTRL_CHECKBOX, "", "1", "1"},
                                         DisplayCase{GRID_IDS_CTRL_COMBOBOX, "a\nb", "zz", "zz"}));

TEST(GridCore, UndoAndRedoRestoreCellsAsOneStepPerChange)
{
    CGridCore grid;
    Sized(grid, 2, 2);
    grid.SetValueRange(CGridRange(1, 1), "one");
    // The two stores between BeginTrans and CommitTrans make one undo step; the store before them
    // is a step of its own.
    grid.BeginTrans("two cells");
    grid.SetValueRange(CGridRange(1, 2), "a");
    grid.SetValueRange(CGridRange(2, 2), "b");
    grid.CommitTrans();
    ASSERT_TRUE(grid.Undo());
    EXPECT_EQ(grid.GetValueRowCol(1, 2), "");
    EXPECT_EQ(grid.GetValueRowCol(2, 2), "");
    EXPECT_EQ(grid.GetValueRowCol(1, 1), "one");
    ASSERT_TRUE(grid.Redo());
    EXPECT_EQ(grid.GetValueRowCol(2, 2), "b");
    // Redo made the pair undoable again, so this takes back the pair, the next call takes back
    // "one", and a third finds nothing. Setting the grid's size is thus not an undo step.
    ASSERT_TRUE(grid.Undo());
    ASSERT_TRUE(grid.Undo());
    EXPECT_EQ(grid.GetValueRowCol(1, 1), "");
    EXPECT_FALSE(grid.Undo());
}

TEST(GridCore, RollbackUndoesTheOpenTransaction)
{
    CGridCore grid;
    Sized(grid, 1, 2);
    grid.BeginTrans("t");
    grid.SetValueRange(CGridRange(1, 1), "x");
    // Unlike an Undo after a commit, this both restores the cells and leaves no step behind.
    grid.Rollback();
    EXPECT_EQ(grid.GetValueRowCol(1, 1), "");
    EXPECT_FALSE(grid.CanUndo());
}

TEST(GridCore, PasteFillsFromTheTargetAndSkipsProtectedCells)
{
    CGridCore grid;
    Sized(grid, 3, 3);
    // Value and protection arrive in one style change, because the cell refuses a value once it is
    // read-only.
    grid.SetStyleRange(CGridRange(2, 3), CGridStyle().SetReadOnly(TRUE).SetValue("ro"));
    // Tabs part the columns, and either line ending parts the rows. From (1, 2), "d" lands on the
    // protected (2, 3) and is skipped while the paste still succeeds, unlike SetValueRange, which
    // would fail whole.
    const char text[] = "a\tb\r\nc\td\ne\tf\tg\n";
    ASSERT_TRUE(grid.PasteTextFromBuffer(text, sizeof text - 1, CGridRange(1, 2)));
    EXPECT_EQ(grid.GetValueRowCol(1, 2), "a");
    EXPECT_EQ(grid.GetValueRowCol(1, 3), "b");
    EXPECT_EQ(grid.GetValueRowCol(2, 2), "c");
    EXPECT_EQ(grid.GetValueRowCol(2, 3), "ro");
    EXPECT_EQ(grid.GetValueRowCol(3, 2), "e"); // "g" falls beyond the last column
    EXPECT_EQ(grid.GetValueRowCol(1, 1), "");
    ASSERT_TRUE(grid.Undo()); // the whole paste is one step
    EXPECT_EQ(grid.GetValueRowCol(1, 2), "");
}

TEST(GridCore, PasteHonoursTheSizeNotTheTerminator)
{
    CGridCore grid;
    Sized(grid, 1, 1);
    const char text[] = {'a', 'b', 'c'}; // no terminating zero
    // Only two of the three characters are offered. Code that looked for a terminating zero would
    // read past the array.
    ASSERT_TRUE(grid.PasteTextFromBuffer(text, 2, CGridRange(1, 1)));
    EXPECT_EQ(grid.GetValueRowCol(1, 1), "ab");
}

TEST(GridCore, ClearCellsFailsWholeOnALockedProtectedCell)
{
    CGridCore grid;
    Sized(grid, 1, 2);
    grid.SetValueRange(CGridRange(1, 1), "a");
    grid.SetStyleRange(CGridRange(1, 2), CGridStyle().SetValue("b").SetReadOnly(TRUE));
    CGridRangeList list;
    // The first cell could be cleared and the second could not. The protected one must be found
    // before any clearing starts, or "a" would be gone.
    list.AddTail(CGridRange(1, 1, 1, 2));
    EXPECT_FALSE(grid.ClearCells(list, FALSE));
    EXPECT_EQ(grid.GetValueRowCol(1, 1), "a");
}

TEST(GridCore, SortRowsOrdersByShownTextAndRecordsTheColumn)
{
    CGridCore grid;
    Sized(grid, 3, 2);
    const char* names[] = {"pear", "apple", "fig"};
    for (ROWCOL r = 1; r <= 3; ++r) {
        grid.SetValueRange(CGridRange(r, 1), names[r - 1]);
        // The second column keeps the original row number, which shows whether a row travels with
        // its sort key: "apple" began in row 2.
        grid.SetValueRange(CGridRange(r, 2), static_cast<long>(r));
    }
    ASSERT_TRUE(grid.SortRows(1, TRUE));
    EXPECT_EQ(grid.GetValueRowCol(1, 1), "apple");
    EXPECT_EQ(grid.GetValueRowCol(1, 2), "2"); // rows move whole
    EXPECT_EQ(grid.GetValueRowCol(3, 1), "pear");
    EXPECT_EQ(grid.GetLastSortedCol(), 1u);
    // Sorting the same column descending gives pear, fig, apple, and the direction is remembered
    // along with the column.
    ASSERT_TRUE(grid.SortRows(1, FALSE));
    EXPECT_EQ(grid.GetValueRowCol(1, 1), "pear");
    EXPECT_FALSE(grid.IsSortAscending());
}

TEST(GridCore, InsertAndRemoveRowsMoveStoredCells)
{
    CGridCore grid;
    Sized(grid, 2, 1);
    grid.SetValueRange(CGridRange(1, 1), "a");
    grid.SetValueRange(CGridRange(2, 1), "b");
    // The arguments are the row to insert before and a count: two new rows go in at 2, and "b"
    // moves from row 2 to row 4.
    ASSERT_TRUE(grid.InsertRows(2, 2));
    EXPECT_EQ(grid.GetRowCount(), 4u);
    EXPECT_EQ(grid.GetValueRowCol(4, 1), "b");
    EXPECT_EQ(grid.GetValueRowCol(2, 1), "");
    // Here the second argument is the last row, not a count. Rows 1 to 3 go and the old row 4
    // becomes row 1.
    ASSERT_TRUE(grid.RemoveRows(1, 3));
    EXPECT_EQ(grid.GetRowCount(), 1u);
    EXPECT_EQ(grid.GetValueRowCol(1, 1), "b");
    // A single row is left, so row 2 does not exist and the call is refused.
    EXPECT_FALSE(grid.RemoveRows(2, 2));
}

// An owner that refills its rows when a cell changes ends the editing from
// inside the store; the end then has nothing left to do (and reads nothing
// freed).
TEST(GridCore, AnOwnerRefillingItsRowsOnAChangeEndsTheEditingItself)
{
    struct Refilling : CGridCore {
        void OnModifyCell(ROWCOL nRow, ROWCOL nCol) override
        {
            // The text is taken out first, since removing the rows takes the stored cell with it.
            const CString value = GetValueRowCol(nRow, nCol);
            RemoveRows(1, GetRowCount());
            InsertRows(1, 2);
            // Storing from code does not raise OnModifyCell again; if it did, this hook would call
            // itself without end, and refills would not stay at 1.
            SetValueRange(CGridRange(1, 1), value);
            ++refills;
        }
        BOOL OnEndEditing(ROWCOL, ROWCOL) override
        {
            ++ends;
            return TRUE;
        }
        int refills = 0;
        int ends = 0;
    } grid;
    Sized(grid, 2, 1);
    ASSERT_TRUE(grid.SetCurrentCell(2, 1));
    ASSERT_TRUE(grid.StartEditing());
    grid.SetEditText("typed");
    EXPECT_TRUE(grid.EndEditing());
    EXPECT_FALSE(grid.IsActiveCurrentCell());
    EXPECT_EQ(grid.refills, 1);
    // The end of editing is reached from inside the hook and again on return to the outer
    // EndEditing, yet the owner is asked just once.
    EXPECT_EQ(grid.ends, 1);
    EXPECT_EQ(grid.GetValueRowCol(1, 1), "typed");
}

TEST(GridCore, EditingStoresTheTypedTextThroughValidation)
{
    struct Refusing : CGridCore {
        BOOL OnValidateCell(ROWCOL, ROWCOL) override
        {
            // At this point the typed text is only in the editor, so it is read with GetEditText;
            // the cell still holds its old value.
            CString text;
            GetEditText(text);
            return text != "bad";
        }
    } grid;
    Sized(grid, 1, 1);
    ASSERT_TRUE(grid.SetCurrentCell(1, 1));
    ASSERT_TRUE(grid.StartEditing());
    grid.SetEditText("bad");
    EXPECT_FALSE(grid.EndEditing());
    EXPECT_TRUE(grid.IsActiveCurrentCell());
    // The refusal left the editor open, so new text can be set without another StartEditing.
    grid.SetEditText("good");
    EXPECT_TRUE(grid.EndEditing());
    EXPECT_FALSE(grid.IsActiveCurrentCell());
    EXPECT_EQ(grid.GetValueRowCol(1, 1), "good");
}

TEST(GridCore, ProtectedAndStaticCellsDoNotStartEditing)
{
    CGridCore grid;
    Sized(grid, 1, 2);
    grid.SetStyleRange(CGridRange(1, 1), CGridStyle().SetReadOnly(TRUE));
    grid.SetStyleRange(CGridRange(1, 2), CGridStyle().SetControl(GRID_IDS_CTRL_STATIC));
    // The current cell may be moved to a protected or static cell; it is StartEditing that
    // refuses. Row 0, tried last, cannot even be current.
    grid.SetCurrentCell(1, 1);
    EXPECT_FALSE(grid.StartEditing());
    grid.SetCurrentCell(1, 2);
    EXPECT_FALSE(grid.StartEditing());
    EXPECT_FALSE(grid.SetCurrentCell(0, 1));
}

TEST(GridCore, VirtualValuesComeFromTheDerivedGrid)
{
    struct Virtual : CGridCore {
        BOOL GetStyleRowCol(ROWCOL nRow, ROWCOL nCol, CGridStyle& style, BOOL bComposed) override
        {
            // The base fills in the rest of the style first, then the computed value goes on top.
            // Row 0 and column 0 keep what the base gave them.
            CGridCore::GetStyleRowCol(nRow, nCol, style, bComposed);
            if (nRow > 0 && nCol > 0)
                style.SetValue(static_cast<long>(nRow * 10 + nCol));
            return TRUE;
        }
    } grid;
    // No values are stored for the 100000 rows. Reading (99999, 2) goes through the override and
    // gives 99999 * 10 + 2 = 999992.
    Sized(grid, 100000, 3);
    EXPECT_EQ(grid.GetValueRowCol(99999, 2), "999992");
    EXPECT_EQ(grid.GetDisplayTextRowCol(5, 3), "53");
}

// An owner with values of its own that adds a row when told of a change
// (ending the editing again inside the notice) hears of the change once.
TEST(GridEditing, OwnerThatAddsRowsOnAChangeHearsOfItOnce)
{
    struct Growing : CGridCore {
        int modified = 0;
        // Indexed by row number, so element 0 is unused and three elements serve rows 1 and 2.
        std::vector<CString> values = std::vector<CString>(3);
        BOOL GetStyleRowCol(ROWCOL nRow, ROWCOL nCol, CGridStyle& style, BOOL bComposed) override
        {
            const BOOL found = CGridCore::GetStyleRowCol(nRow, nCol, style, bComposed);
            if (nRow >= 1 && nRow < values.size() && nCol == 1) {
                style.SetValue(values[nRow]);
                return TRUE;
            }
            return found;
        }
        void OnModifyCell(ROWCOL nRow, ROWCOL nCol) override
        {
            ++modified;
            if (modified > 5)
                return; // a loop: the assertion below tells
            // A change in the last row adds a row: editing row 2 of 2 makes values four long, then
            // inserts row 3, so the new row has its slot when the grid asks for it.
            if (nRow == GetRowCount()) {
                values.emplace_back();
                InsertRows(GetRowCount() + 1, 1);
            }
            CGridStyle stored;
            // The call is bound to the base to get the text just stored. The override would answer
            // with values[nRow], which is still the old, empty one.
            CGridCore::GetStyleRowCol(nRow, nCol, stored, FALSE);
            values[nRow] = stored.GetValue();
        }
    } grid;
    Sized(grid, 2, 2);
    grid.SetCurrentCell(2, 1);
    ASSERT_TRUE(grid.StartEditing());
    grid.SetEditText("typed");
    EXPECT_TRUE(grid.EndEditing());
    EXPECT_EQ(grid.modified, 1);
    EXPECT_EQ(grid.GetRowCount(), 3u);
    EXPECT_EQ(grid.values[2], "typed");
    EXPECT_EQ(grid.GetValueRowCol(2, 1), "typed");
    EXPECT_FALSE(grid.IsActiveCurrentCell());
}

} // namespace
