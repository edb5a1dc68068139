// ZTGrid and CZTGridCommon: choice lists, action styles, cell values,
// clipboard and protection, header double click, context menu, fonts.
#include <utils/ztgrid.h>
#include <utils/ztgridcommon.h>

#include <afx/cmapstringtoptr.h>
#include <afx/cmenu.h>
#include <afx/cmodalscript.h>

#include <QApplication>
#include <QClipboard>
#include <QLineEdit>

#include <gtest/gtest.h>

#include <memory>

namespace {

// A grid window in an offscreen host window.
template <class Grid> struct Hosted {
    // The host window must exist before the grid, which is created as its child. Row and column
    // counts are set once the grid has its window, and the event loop then runs so that pending
    // layout is done before a test asks for rectangles or editors.
    Hosted(ROWCOL rows = 4, ROWCOL cols = 3)
    {
        host.CreateEx(0, nullptr, "host", WS_OVERLAPPEDWINDOW, 0, 0, 400, 300, nullptr, nullptr);
        grid.Create(WS_CHILD | WS_VISIBLE, CRect(0, 0, 400, 300), &host, 100);
        host.ShowWindow(SW_SHOW);
        grid.SetRowCount(rows);
        grid.SetColCount(cols);
        QApplication::processEvents();
    }
    // Members are destroyed in reverse order, so the grid goes first while its parent window still
    // exists. Keep host declared before grid.
    CWnd host;
    Grid grid;
};

TEST(ZTGridChoice, GetChoiceIndexFindsExactItems)
{
    // Matching is by whole item and by case: "b" is item 1, while "B" gives -1. An empty search
    // text and an empty list also give -1 rather than 0.
    const CString list = "a\nb\nc";
    EXPECT_EQ(ZTGrid::GetChoiceIndex(list, "a"), 0);
    EXPECT_EQ(ZTGrid::GetChoiceIndex(list, "b"), 1);
    EXPECT_EQ(ZTGrid::GetChoiceIndex(list, "c"), 2);
    EXPECT_EQ(ZTGrid::GetChoiceIndex(list, "B"), -1);
    EXPECT_EQ(ZTGrid::GetChoiceIndex(list, ""), -1);
    EXPECT_EQ(ZTGrid::GetChoiceIndex(CString(), "a"), -1);
    // The search must not split the caller's string in place, so the list is compared with its
    // original text afterwards.
    EXPECT_EQ(list, "a\nb\nc");
}

TEST(ZTGridChoice, CreateChoiceListSortsByBytes)
{
    // The order is by byte value, not by alphabet: "B" (0x42) comes before "a" (0x61) and "b"
    // (0x62). The map's values play no part, so null pointers do.
    CMapStringToPtr map;
    map.SetAt("b", nullptr);
    map.SetAt("B", nullptr);
    map.SetAt("a", nullptr);
    EXPECT_EQ(ZTGrid::CreateChoiceList(&map, true), "B\na\nb");
    // Without sorting the order depends on the map's hashing, so only the length is checked: three
    // letters and two separators make 5, which also shows that no separator follows the last item.
    EXPECT_EQ(ZTGrid::CreateChoiceList(&map, false).GetLength(), 5);
    CMapStringToPtr empty;
    EXPECT_EQ(ZTGrid::CreateChoiceList(&empty, true), "");
}

TEST(ZTGridStyle, AddActionStyleFourWinsOverEight)
{
    ZTGrid grid;
    // The first argument goes to the action flags and the second to the style bits. 12 is 4 | 8,
    // and since the two exclude each other only 4 is kept.
    grid.AddActionStyle(0, 12);
    EXPECT_EQ(grid.GetActionStyle() & 4u, 4u);
    EXPECT_EQ(grid.GetActionStyle() & 8u, 0u);
    // Style bits add to those already set: 4 from the first call and 0x20 from this one give 0x24.
    grid.AddActionStyle(0x10, 0x20);
    EXPECT_EQ(grid.GetActionFlags(), 0x10u);
    EXPECT_EQ(grid.GetActionStyle(), 0x24u);
}

TEST(ZTGridStyle, ActionBitsTurnTheKitSwitches)
{
    ZTGrid grid;
    grid.AddActionStyle(ZTGRID_ACTION_CLEAR, ZTGRID_AS_LOCKREADONLY);
    EXPECT_FALSE(grid.IsLockReadOnly());
    grid.AddActionStyle(ZTGRID_ACTION_SET, ZTGRID_AS_LOCKREADONLY);
    EXPECT_TRUE(grid.IsLockReadOnly());
    // With both action bits given, clearing has the last word. The switch is on at this point, so
    // the FALSE that follows shows a real change.
    grid.AddActionStyle(ZTGRID_ACTION_SET | ZTGRID_ACTION_CLEAR, ZTGRID_AS_LOCKREADONLY);
    EXPECT_FALSE(grid.IsLockReadOnly());
}

TEST(ZTGridValue, DisplayTextBitReadsKeyedCellsAsShown)
{
    ZTGrid grid;
    grid.SetRowCount(1);
    grid.SetColCount(2);
    // A keyed entry is the shown text, a tab, then the key. The cell stores the key, so the value
    // "N" stands for the second entry, shown as "No".
    grid.SetStyleRange(CGridRange(1, 1),
                       CGridStyle().SetControl(GRID_IDS_CTRL_CBS_KEYED).SetChoiceList("Yes\tY\nNo\tN").SetValue("N"));
    // An index cell stores a zero-based position in its list, so "1" means the second item, "y".
    grid.SetStyleRange(CGridRange(1, 2),
                       CGridStyle().SetControl(GRID_IDS_CTRL_CBS_INDEX).SetChoiceList("x\ny").SetValue("1"));
    EXPECT_EQ(grid.GetValueRowCol(1, 1), "N");
    EXPECT_EQ(grid.GetValueRowCol(1, 2), "1");
    // Style bit 4 changes what GetValueRowCol returns, from the stored key or index to the text on
    // screen. The cells themselves are not touched between the two sets of checks.
    grid.AddActionStyle(0, 4);
    EXPECT_EQ(grid.GetValueRowCol(1, 1), "No");
    EXPECT_EQ(grid.GetValueRowCol(1, 2), "y");
}

TEST(ZTGridValue, LongValues)
{
    ZTGrid grid;
    grid.SetRowCount(2);
    grid.SetColCount(1);
    // The conversion takes the leading digits and stops at the first other character, so "12abc"
    // gives 12. Cell (2,1) was never given a value and reads as 0.
    grid.SetValueRange(CGridRange(1, 1), "12abc");
    EXPECT_EQ(grid.GetLongValueRowCol(1, 1), 12);
    EXPECT_EQ(grid.GetLongValueRowCol(2, 1), 0);
}

TEST(ZTGridValue, TypedTextOfTheActiveCellAndTheEditingFlag)
{
    Hosted<ZTGrid> h;
    h.grid.SetValueRange(CGridRange(2, 2), "stored");
    EXPECT_FALSE(h.grid.IsEditing());
    ASSERT_TRUE(h.grid.SetCurrentCell(2, 2));
    ASSERT_TRUE(h.grid.StartEditing());
    EXPECT_TRUE(h.grid.IsEditing());
    // The editor is an ordinary Qt child of the grid's widget. It is looked up after StartEditing,
    // and setting its text directly stands in for typing without storing anything in the cell.
    auto* editor = h.grid.GetGridWidget()->findChild<QLineEdit*>();
    ASSERT_NE(editor, nullptr);
    editor->setText("typing");
    // For the cell being edited ZTGrid returns the editor's text, while the qualified call to the
    // base class still returns the stored value. Code that needs the stored value during an edit
    // has to use the base call.
    EXPECT_EQ(h.grid.GetValueRowCol(2, 2), "typing");
    EXPECT_EQ(h.grid.CGridCore::GetValueRowCol(2, 2), "stored");
    // Cancelling drops the typed text, so both ways of reading agree on "stored" again.
    h.grid.CancelEditing();
    EXPECT_FALSE(h.grid.IsEditing());
    EXPECT_EQ(h.grid.GetValueRowCol(2, 2), "stored");
}

TEST(ZTGridHeader, DoubleClickOnAHeaderFitsTheColumn)
{
    // The override counts the double clicks that reach the cell handler. The incremented counter
    // is above zero, so it reports TRUE and the click counts as handled.
    struct Counting : ZTGrid {
        int cellDoubleClicks = 0;
        BOOL OnLButtonDblClkRowCol(ROWCOL, ROWCOL, UINT, CPoint) override { return ++cellDoubleClicks > 0; }
    };
    Hosted<Counting> h;
    // The long text is in row 3, not in the header, so the column only grows if the fit measures
    // the data cells too.
    h.grid.SetValueRange(CGridRange(3, 2), "a rather long text that needs a wide column");
    const int before = h.grid.GetColWidth(2);
    EXPECT_TRUE(h.grid.DoLButtonDblClk(0, h.grid.CalcRectFromRowCol(0, 2).CenterPoint()));
    EXPECT_GT(h.grid.GetColWidth(2), before);
    EXPECT_EQ(h.grid.cellDoubleClicks, 0);
    // Row 1 is a data row, so this click must take the other path and reach the override, while
    // the header click before it must leave the count at 0.
    EXPECT_TRUE(h.grid.DoLButtonDblClk(0, h.grid.CalcRectFromRowCol(1, 1).CenterPoint()));
    EXPECT_EQ(h.grid.cellDoubleClicks, 1);
}

TEST(ZTGridMenu, RightClickShowsTheFirstSubmenuToTheCommandWindow)
{
    Hosted<ZTGrid> h;
    EXPECT_FALSE(h.grid.OnRButtonClickedRowCol(1, 1, 0, CPoint(5, 5))); // no menu: the kit's default
    // The menu is allocated with new because the grid deletes the menu it holds when another one,
    // or null, is set. A menu on the stack would be deleted wrongly.
    auto* menu = new CMenu;
    menu->CreateMenu();
    CMenu popup;
    popup.CreatePopupMenu();
    popup.AppendMenu(MF_STRING, 4001, "Insert");
    popup.AppendMenu(MF_STRING, 4002, "Delete");
    // The grid's menu takes the popup over; the popup's CMenu lets go of it
    // when the menu destroys it first.
    menu->AppendMenu(MF_POPUP, reinterpret_cast<UINT_PTR>(popup.m_hMenu), "Grid");
    h.grid.SetContextMenu(menu, &h.host);
    // The script must be in place before the click, because the menu is modal and needs its choice
    // ready when it opens.
    CModalScript script;
    script.ChooseMenuItem(0);
    EXPECT_TRUE(h.grid.OnRButtonClickedRowCol(1, 1, 0, CPoint(5, 5)));
    ASSERT_EQ(script.GetMenus().size(), 1u);
    // Two entries show that the submenu itself was opened. The menu that holds it has only one
    // entry, "Grid".
    EXPECT_EQ(script.GetMenus()[0].size(), 2u);
    h.grid.SetContextMenu(nullptr); // deletes the held menu (checked under the sanitizers)
}

// One code page, whether the Japanese face is among the installed faces, and the face expected. An
// empty face means that the code page asks for no special font.
struct FaceCase {
    UINT codePage;
    bool japaneseFaceKnown;
    const char* face;
};

class ZTGridFont : public testing::TestWithParam<FaceCase> {};

TEST_P(ZTGridFont, FaceByCodePage)
{
    const FaceCase& c = GetParam();
    std::vector<CString> faces{"Arial"};
    if (c.japaneseFaceKnown)
        faces.emplace_back("MS UI Gothic (Japanese)");
    EXPECT_EQ(ZTGrid::FontFaceForCodePage(c.codePage, faces), c.face);
}

// Only the Japanese page depends on the installed faces: 932 gives an empty name until its face is
// in the list. 874, 1255 and 1256 return their face although the list holds just "Arial", and 1252
// and 65001 return none.
INSTANTIATE_TEST_SUITE_P(CodePages, ZTGridFont,
                         testing::Values(FaceCase{1252, false, ""}, FaceCase{874, false, "Tahoma (Thai)"},
                                         FaceCase{932, false, ""}, FaceCase{932, true, "MS UI Gothic (Japanese)"},
                                         FaceCase{1255, false, "Arial (Hebrew)"},
                                         FaceCase{1256, false, "Arial (Arabic)"}, FaceCase{65001, false, ""}));

TEST(ZTGridFont, InitialUpdateKeepsTheStandardFontOnOtherCodePages)
{
    Hosted<ZTGrid> h; // the test locale's code page is UTF-8
    // Code page 65001 has no face of its own, so the initial update must leave the standard style
    // without a font setting.
    EXPECT_FALSE(h.grid.StandardStyle().GetIncludeFont());
}

// ---------------------------------------------------------------------------
// Clipboard and protection of CZTGridCommon, as a table of cases.

enum class Op { Paste, CutValues, ClearValues, ClearStyles };

// One clipboard or clearing operation on a grid of 2 rows by 3 columns. Before it, each cell holds
// its own position: "v12" is row 1, column 2, so a value in the wrong place shows at once.
struct ClipCase {
    const char* name;
    Op op;
    DWORD clipFlags;
    const char* text;    // paste: the clipboard text
    bool ownReadOnly;    // cell (1,2) read-only in its own style
    bool columnReadOnly; // column 3 read-only through the column's style
    bool result;
    const char* expected[2][3]; // values of rows 1-2, columns 1-3 afterwards
};

class GridCommonClipboard : public testing::TestWithParam<ClipCase> {};

TEST_P(GridCommonClipboard, Behaves)
{
    const ClipCase& c = GetParam();
    CZTGridCommon grid;
    grid.SetRowCount(2);
    grid.SetColCount(3);
    // Protection is off while values and read-only styles are put in, and turned on just before
    // the operation. If it were on from the start, it could interfere with the setup.
    grid.SetLockReadOnly(FALSE);
    for (ROWCOL r = 1; r <= 2; ++r)
        for (ROWCOL col = 1; col <= 3; ++col) {
            CString v;
            v.Format("v%u%u", r, col);
            grid.SetValueRange(CGridRange(r, col), v);
        }
    if (c.ownReadOnly)
        grid.SetStyleRange(CGridRange(1, 2), CGridStyle().SetReadOnly(TRUE));
    // The column's style carries the read-only mark here and the cells of column 3 have none of
    // their own. That difference is what separates the two cut cases with protection.
    if (c.columnReadOnly)
        grid.SetStyleRange(CGridRange().SetCols(3), CGridStyle().SetReadOnly(TRUE));
    grid.SetLockReadOnly(TRUE);
    grid.SetClipboardFlags(c.clipFlags);
    CGridRangeList all;
    // The range is given as top, left, bottom, right, so it covers all six cells.
    all.AddTail(CGridRange(1, 1, 2, 3));
    BOOL result = FALSE;
    switch (c.op) {
    case Op::Paste:
        // The text is handed over with its length and the clipboard is not involved. Pasting
        // starts at cell (1,1) and fills to the right and down.
        result = grid.PasteTextFromBuffer(c.text, static_cast<DWORD>(strlen(c.text)), CGridRange(1, 1));
        break;
    case Op::CutValues:
        // A known text is placed on the clipboard first, so that a refused cut can be shown to
        // have copied nothing.
        QGuiApplication::clipboard()->setText("untouched");
        result = grid.CutRange(all, FALSE);
        if (!result) {
            EXPECT_EQ(QGuiApplication::clipboard()->text(), "untouched");
        }
        break;
    case Op::ClearValues: result = grid.ClearCells(all, FALSE); break;
    // The second argument decides whether styles go as well. With TRUE even a read-only cell is
    // cleared, while FALSE leaves protected cells as they are.
    case Op::ClearStyles: result = grid.ClearCells(all, TRUE); break;
    }
    EXPECT_EQ(result != FALSE, c.result);
    // Rows and columns count from 1 and the expected table from 0, hence the subtractions. Reading
    // through CGridCore compares stored values, free of ZTGrid's display options.
    for (ROWCOL r = 1; r <= 2; ++r)
        for (ROWCOL col = 1; col <= 3; ++col)
            EXPECT_EQ(grid.CGridCore::GetValueRowCol(r, col), c.expected[r - 1][col - 1]) << "cell " << r << "," << col;
}

// A protected target uses up its pasted value: with (1,2) read-only, "a b c" leaves "v12" in place
// and "c" still lands in column 3. Cutting is stricter for a cell's own mark, where one such cell
// stops the whole cut, but a mark on the column only spares that column's cells.
INSTANTIATE_TEST_SUITE_P(
    Cases, GridCommonClipboard,
    testing::Values(
        ClipCase{"SingleCellTakesTheFirstCell",
                 Op::Paste,
                 GRID_PASTE_SINGLECELL,
                 "a\tb\nc\td",
                 false,
                 false,
                 true,
                 {{"a", "v12", "v13"}, {"v21", "v22", "v23"}}},
        ClipCase{"NoBitsTakesTheFirstLine",
                 Op::Paste,
                 0,
                 "a\tb\nc\td",
                 false,
                 false,
                 true,
                 {{"a", "b", "v13"}, {"v21", "v22", "v23"}}},
        ClipCase{"MultiLineTakesEverything",
                 Op::Paste,
                 GRID_PASTE_MULTILINE,
                 "a\tb\r\nc\td",
                 false,
                 false,
                 true,
                 {{"a", "b", "v13"}, {"c", "d", "v23"}}},
        ClipCase{"SingleCellWinsOverMultiLine",
                 Op::Paste,
                 GRID_PASTE_SINGLECELL | GRID_PASTE_MULTILINE,
                 "a\tb\nc",
                 false,
                 false,
                 true,
                 {{"a", "v12", "v13"}, {"v21", "v22", "v23"}}},
        ClipCase{"PasteSkipsProtectedCells",
                 Op::Paste,
                 GRID_PASTE_MULTILINE,
                 "a\tb\tc\nd\te\tf",
                 true,
                 false,
                 true,
                 {{"a", "v12", "c"}, {"d", "e", "f"}}},
        ClipCase{"CutWithAnOwnReadOnlyCellCutsNothing",
                 Op::CutValues,
                 0,
                 "",
                 true,
                 false,
                 false,
                 {{"v11", "v12", "v13"}, {"v21", "v22", "v23"}}},
        ClipCase{"CutIgnoresTheColumnsProtection",
                 Op::CutValues,
                 0,
                 "",
                 false,
                 true,
                 true,
                 {{"", "", "v13"}, {"", "", "v23"}}},
        ClipCase{
            "CutWithoutProtectionClearsAll", Op::CutValues, 0, "", false, false, true, {{"", "", ""}, {"", "", ""}}},
        ClipCase{"ClearValuesKeepsProtectedCells",
                 Op::ClearValues,
                 0,
                 "",
                 true,
                 false,
                 true,
                 {{"", "v12", ""}, {"", "", ""}}},
        ClipCase{"ClearValuesKeepsColumnProtectedCells",
                 Op::ClearValues,
                 0,
                 "",
                 false,
                 true,
                 true,
                 {{"", "", "v13"}, {"", "", "v23"}}},
        ClipCase{"ClearStylesSparesNoCell", Op::ClearStyles, 0, "", true, false, true, {{"", "", ""}, {"", "", ""}}}),
    [](const testing::TestParamInfo<ClipCase>& info) { return std::string(info.param.name); });

TEST(GridCommon, CutCopiesToTheClipboardAndIsOneUndoStep)
{
    CZTGridCommon grid;
    grid.SetRowCount(1);
    grid.SetColCount(2);
    grid.SetValueRange(CGridRange(1, 1), "x");
    grid.SetValueRange(CGridRange(1, 2), "y");
    CGridRangeList list;
    list.AddTail(CGridRange(1, 1, 1, 2));
    ASSERT_TRUE(grid.CutRange(list));
    // Columns are separated by a tab and the row ends with a newline, even when it is the only
    // row.
    EXPECT_EQ(QGuiApplication::clipboard()->text(), "x\ty\n");
    EXPECT_EQ(grid.CGridCore::GetValueRowCol(1, 1), "");
    // One Undo must bring back both cells. If the cut recorded a step per cell, only one of them
    // would return.
    ASSERT_TRUE(grid.Undo());
    EXPECT_EQ(grid.CGridCore::GetValueRowCol(1, 1), "x");
    EXPECT_EQ(grid.CGridCore::GetValueRowCol(1, 2), "y");
}

} // namespace
