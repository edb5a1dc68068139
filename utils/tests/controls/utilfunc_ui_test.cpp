// CUtilFunc's list selection and resource bitmaps, XUMfc::UpdateCmdUI.
#include "controlstestids.h"

#include <utils/utilfunc.h>
#include <utils/xumfc.h>

#include <afx/ccmdui.h>
#include <afx/cgdiobject.h>
#include <afx/clistctrl.h>
#include <afx/cmenu.h>
#include <afx/commctrl.h>
#include <afx/cwnd.h>

#include <QImage>
#include <QPixmap>

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace {

// Checks helpers that work on live UI objects: the selected row of a list control, palettes and
// bitmaps built from device-independent bitmap data, and the update handlers run for a menu. The
// palette test builds its headers in memory with Header, while the bitmap tests load test
// resources and read the pixels back through ImageOf. Palettes and bitmaps are released through
// CUtilFunc's own delete functions, whose return value tells whether the handle was still valid.
// The menu test routes each item's command id to CUpdateWnd's message map.
TEST(UtilFuncUi, SelectedItemOfListIsTheFirstSelectedOrMinusOne)
{
    CWnd parent;
    ASSERT_TRUE(parent.CreateEx(0, nullptr, "p", WS_OVERLAPPEDWINDOW, 0, 0, 300, 200, nullptr, nullptr));
    CListCtrl list;
    ASSERT_TRUE(list.Create(WS_CHILD | WS_VISIBLE | LVS_REPORT, CRect(0, 0, 300, 200), &parent, 1));
    list.InsertColumn(0, "Name", LVCFMT_LEFT, 80);
    for (int i = 0; i < 4; ++i)
        list.InsertItem(i, "row");
    EXPECT_EQ(CUtilFunc::get_selected_item_of_listctrl(list), -1);
    list.SetItemState(3, LVIS_SELECTED, LVIS_SELECTED);
    // Row 3 was selected before row 2, so the expected 2 shows that the lowest index wins, not the
    // earliest selection.
    list.SetItemState(2, LVIS_SELECTED, LVIS_SELECTED);
    EXPECT_EQ(CUtilFunc::get_selected_item_of_listctrl(list), 2);
}

// A header with a colour table of `entries` colours 0x00RRGGBB = i * 0x010203.
std::vector<unsigned char> Header(WORD bitCount, DWORD clrUsed, int entries)
{
    // The colour table follows the header directly, as in a packed DIB, so one buffer holds both.
    std::vector<unsigned char> bytes(sizeof(BITMAPINFOHEADER) + static_cast<std::size_t>(entries) * sizeof(RGBQUAD));
    BITMAPINFOHEADER h{};
    h.biSize = sizeof h;
    h.biWidth = 1;
    h.biHeight = 1;
    h.biPlanes = 1;
    h.biBitCount = bitCount;
    h.biClrUsed = clrUsed;
    std::memcpy(bytes.data(), &h, sizeof h);
    for (int i = 0; i < entries; ++i) {
        // RGBQUAD stores blue, green, red. The casts keep the low byte: entry 255 has blue 765,
        // kept as 253, green 510, kept as 254, and red 255.
        const RGBQUAD q{static_cast<BYTE>(i * 3), static_cast<BYTE>(i * 2), static_cast<BYTE>(i), 0};
        std::memcpy(bytes.data() + sizeof h + static_cast<std::size_t>(i) * sizeof q, &q, sizeof q);
    }
    return bytes;
}

TEST(UtilFuncUi, PaletteColourCountsAndEntryOrder)
{
    struct Case {
        WORD bits;
        DWORD used;
        int expected;
    };
    // A nonzero used count wins at any depth: 8 bits with 3 used gives 3, and 24 bits with 5 used
    // gives 5. With 0 used, depths up to 8 bits give 2 to the power of the depth, and 24 or 32
    // bits give no palette.
    const Case cases[] = {{1, 0, 2}, {4, 0, 16}, {8, 0, 256}, {8, 3, 3}, {24, 0, 0}, {24, 5, 5}, {32, 0, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.bits << " bits, " << c.used << " used");
        // The table has 256 entries in each case, so even the largest expected count stays inside
        // the buffer.
        const auto bytes = Header(c.bits, c.used, 256);
        // Starts at a value no case expects, so the check shows that the call wrote the count.
        int colours = -1;
        HPALETTE palette = CUtilFunc::CreateDIBPalette(reinterpret_cast<const BITMAPINFO*>(bytes.data()), colours);
        EXPECT_EQ(colours, c.expected);
        if (c.expected == 0) {
            EXPECT_EQ(palette, nullptr);
            continue;
        }
        ASSERT_NE(palette, nullptr);
        // Four more entries than expected are requested, so the returned count must come from the
        // palette, not from the request: 260 asked for, 256 returned at 8 bits.
        std::vector<PALETTEENTRY> entries(static_cast<std::size_t>(c.expected) + 4);
        EXPECT_EQ(CUtilFunc::GetDIBPaletteEntries(palette, 0, static_cast<int>(entries.size()), entries.data()),
                  c.expected);
        // The last entry is right only if the whole table was read with the correct start and
        // stride.
        const PALETTEENTRY& last = entries[static_cast<std::size_t>(c.expected) - 1];
        const int i = c.expected - 1;
        // Stored blue, green, red; the palette holds red, green, blue.
        EXPECT_EQ(last.peRed, static_cast<BYTE>(i));
        EXPECT_EQ(last.peGreen, static_cast<BYTE>(i * 2));
        EXPECT_EQ(last.peBlue, static_cast<BYTE>(i * 3));
        EXPECT_TRUE(CUtilFunc::DeleteDIBPalette(palette));
        // The first delete ended the handle, so a second one must report failure.
        EXPECT_FALSE(CUtilFunc::DeleteDIBPalette(palette));
    }
}

// Gives a null image when the handle has no object or no pixmap. Its size is 0 x 0, so the
// callers' size ASSERT stops the test before a pixel is read.
QImage ImageOf(HBITMAP bitmap)
{
    CGdiObject* object = CGdiObject::FromHandle(bitmap);
    return object && object->GetQPixmap() ? object->GetQPixmap()->toImage() : QImage();
}

TEST(UtilFuncUi, PalettedBitmapResourceBecomesItsColours)
{
    HBITMAP bitmap = CUtilFunc::GetDIBBitmapFromResource(nullptr, IDB_TEST_PALETTE8);
    ASSERT_NE(bitmap, nullptr);
    const QImage image = ImageOf(bitmap);
    ASSERT_EQ(image.size(), QSize(3, 2));
    // Rows are stored bottom-up; the top row is indexes 0 1 2, the bottom 3 0 1.
    EXPECT_EQ(image.pixel(0, 0) & 0xFFFFFF, 0x0000FFu);
    // pixel() returns alpha in the top byte; the mask leaves only red, green and blue.
    EXPECT_EQ(image.pixel(1, 0) & 0xFFFFFF, 0x00FF00u);
    EXPECT_EQ(image.pixel(2, 0) & 0xFFFFFF, 0xFF0000u);
    // Index 3 occurs only in the bottom row, so this pixel shows that the rows were not swapped.
    EXPECT_EQ(image.pixel(0, 1) & 0xFFFFFF, 0x0A141Eu);
    EXPECT_EQ(image.pixel(2, 1) & 0xFFFFFF, 0x00FF00u);
    EXPECT_TRUE(CUtilFunc::DeleteDIBBitmap(bitmap));
    EXPECT_FALSE(CUtilFunc::DeleteDIBBitmap(bitmap));
}

TEST(UtilFuncUi, TrueColourTopDownBitmapByName)
{
    // A name made of # and a decimal number selects a resource by its id.
    HBITMAP bitmap = CUtilFunc::GetDIBBitmapFromResource(nullptr, "#3002");
    ASSERT_NE(bitmap, nullptr);
    const QImage image = ImageOf(bitmap);
    ASSERT_EQ(image.size(), QSize(2, 2));
    EXPECT_EQ(image.pixel(0, 0) & 0xFFFFFF, 0x010203u);
    // The corner opposite the first pixel: a flipped or mirrored image would fail one of the two
    // checks.
    EXPECT_EQ(image.pixel(1, 1) & 0xFFFFFF, 0xFAFBFCu);
    EXPECT_TRUE(CUtilFunc::DeleteDIBBitmap(bitmap));
}

TEST(UtilFuncUi, MissingOrBadResourceNamesGiveNull)
{
    EXPECT_EQ(CUtilFunc::GetDIBBitmapFromResource(nullptr, 3999u), nullptr);
    // In turn: no digits, a stray character after a valid number, a name without #, and a number
    // too large for a 16-bit resource id.
    for (const char* name : {"#", "#3002x", "IDB_TEST", "#99999999"})
        EXPECT_EQ(CUtilFunc::GetDIBBitmapFromResource(nullptr, name), nullptr) << name;
}

constexpr UINT ID_DISABLED = 41001;
constexpr UINT ID_TICKED = 41002;
constexpr UINT ID_RENAMED = 41003;
// Has no entry in the message map, so its menu item must stay as it was.
constexpr UINT ID_PLAIN = 41004;

// Each handler changes a different property, state, check mark or text, so a change in the menu
// shows which handler ran.
class CUpdateWnd : public CWnd {
protected:
    afx_msg void OnUpdateDisabled(CCmdUI* pCmdUI) { pCmdUI->Enable(FALSE); }
    afx_msg void OnUpdateTicked(CCmdUI* pCmdUI) { pCmdUI->SetCheck(1); }
    afx_msg void OnUpdateRenamed(CCmdUI* pCmdUI) { pCmdUI->SetText("New name"); }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CUpdateWnd, CWnd)
    ON_UPDATE_COMMAND_UI(ID_DISABLED, OnUpdateDisabled)
    ON_UPDATE_COMMAND_UI(ID_TICKED, OnUpdateTicked)
    ON_UPDATE_COMMAND_UI(ID_RENAMED, OnUpdateRenamed)
END_MESSAGE_MAP()

TEST(XUMfcUi, UpdateCmdUIRunsTheHandlersOfEveryItemAndSubmenu)
{
    CUpdateWnd wnd;
    ASSERT_TRUE(wnd.CreateEx(0, nullptr, "w", WS_OVERLAPPEDWINDOW, 0, 0, 200, 100, nullptr, nullptr));
    // The menu takes the appended submenu over; its object, which outlives the
    // menu, is left empty when the menu goes.
    CMenu sub;
    ASSERT_TRUE(sub.CreatePopupMenu());
    CMenu menu;
    ASSERT_TRUE(menu.CreatePopupMenu());
    sub.AppendMenu(MF_STRING, ID_TICKED, "Ticked");
    sub.AppendMenu(MF_STRING, ID_RENAMED, "Old name");
    menu.AppendMenu(MF_STRING, ID_DISABLED, "Disabled");
    // A separator has no command, yet it takes a position, so the submenu below is at index 3.
    menu.AppendMenu(MF_SEPARATOR);
    menu.AppendMenu(MF_STRING, ID_PLAIN, "Plain");
    menu.AppendMenu(MF_POPUP, reinterpret_cast<UINT_PTR>(sub.m_hMenu), "Sub");

    XUMfc::UpdateCmdUI(&menu, &wnd);

    EXPECT_EQ(menu.GetMenuState(ID_DISABLED, MF_BYCOMMAND) & MF_GRAYED, static_cast<UINT>(MF_GRAYED));
    EXPECT_EQ(menu.GetMenuState(ID_PLAIN, MF_BYCOMMAND) & (MF_GRAYED | MF_CHECKED), 0u) << "no handler: unchanged";
    // The ticked and renamed items are in this submenu, so their changes show that the update went
    // down a level.
    CMenu* popup = menu.GetSubMenu(3);
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->GetMenuState(ID_TICKED, MF_BYCOMMAND) & MF_CHECKED, static_cast<UINT>(MF_CHECKED));
    CString text;
    popup->GetMenuString(ID_RENAMED, text, MF_BYCOMMAND);
    EXPECT_STREQ(text, "New name");
    // These two calls check only that a null menu or window is tolerated; they pass by returning.
    XUMfc::UpdateCmdUI(nullptr, &wnd);
    XUMfc::UpdateCmdUI(&menu, nullptr);
}

} // namespace
