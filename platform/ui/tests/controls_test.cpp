// Common controls: strings, selections and pointer-sized item data of combo
// and list boxes, the pictures of a combo box with images, list control rows and columns with sorting, tree control
// navigation, tab, progress, spin and scroll ranges, the animation control.
#include "uitestutil.h"

#include <afx/canimatectrl.h>
#include <afx/cbutton.h>
#include <afx/ccombobox.h>
#include <afx/ccomboboxex.h>
#include <afx/clistbox.h>
#include <afx/clistctrl.h>
#include <afx/cprogressctrl.h>
#include <afx/cscrollbar.h>
#include <afx/cspinbuttonctrl.h>
#include <afx/ctabctrl.h>
#include <afx/ctreectrl.h>
#include <afx/cedit.h>
#include <afx/cgdiobject.h>
#include <afx/cimagelist.h>
#include <afx/cstatic.h>
#include <afx/cwinapp.h>

#include <QComboBox>
#include <QImage>
#include <QLabel>
#include <QListView>
#include <QAbstractScrollArea>
#include <QApplication>
#include <QScrollBar>
#include <QMouseEvent>
#include <QPixmap>
#include <QStyle>
#include <QTreeWidget>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <string>
#include <functional>
#include <vector>

namespace {

// Stands in as the parent of the controls under test and records what they tell it. The message
// map picks handlers by control id, so a test gets its notices recorded by creating its control
// under the matching id: 1 for a combo box, 2 for a list box, 3 and 5 for list controls, 4 for a
// tree, 6 for a combo box that is filled late. Tests read the public fields afterwards. The
// handlers for tree 4 also act: one adds children, one may refuse a selection.
class CNotifyWnd : public CWnd {
public:
    std::vector<UINT> m_comboNotices; // of combo box 6
    // Runs while the list is about to drop down. Refilling here is what proves the order: the test
    // adds "stale" beforehand and finds only "filled" once the list is down. Child 6 must be a
    // combo box when this notice arrives, as the cast isn't checked.
    afx_msg void OnComboDropDown()
    {
        m_comboNotices.push_back(CBN_DROPDOWN);
        // The list is filled as it drops down.
        auto* combo = static_cast<CComboBox*>(GetDlgItem(6));
        // Without the reset "stale" would stay and the test would count two items instead of one.
        combo->ResetContent();
        combo->AddString("filled");
    }
    afx_msg void OnComboCloseUp() { m_comboNotices.push_back(CBN_CLOSEUP); }
    // Counts for combo box 1 and list box 2 together, as both are mapped to the same handler.
    int selChanges = 0;
    int itemChanged = 0;
    int columnClicked = -1;
    HTREEITEM treeSelected = nullptr;
    // -1 means no drag was told yet, since row 0 is a valid answer. The drag test also ends its
    // mouse moves on this value.
    int m_nDragged = -1;
    int m_nDoubleClicked = -1;
    std::vector<int> m_activated; // rows of list 3 activated
    // Expanding and expanded notices in the order they came, so a test can check both the pairing
    // and the total.
    std::vector<UINT> m_treeNotices;
    // Tree 4: the selection may not leave this item; the targets asked about.
    HTREEITEM m_hKeepSelected = nullptr;
    std::vector<HTREEITEM> m_selChanging;
    std::vector<WORD> m_treeKeys;
    std::vector<WORD> m_listKeys;
    // Not owned. A list local to a test goes away before this window does, so the test has to set
    // this back to null before it ends.
    CListCtrl* m_pList = nullptr; // its selection is read at each change told
    // -1 tells "no notice came" apart from a notice that saw zero rows selected.
    int m_nSelectedWhenTold = -1;

protected:
    afx_msg void OnSelChange() { ++selChanges; }
    // One input can bring several of these notices. Each overwrites the selected count, so what
    // remains is the selection as seen by the last one.
    afx_msg void OnItemChanged(NMHDR*, LRESULT*)
    {
        ++itemChanged;
        if (m_pList != nullptr)
            m_nSelectedWhenTold = static_cast<int>(m_pList->GetSelectedCount());
    }
    afx_msg void OnColumnClick(NMHDR* pNMHDR, LRESULT*)
    {
        columnClicked = reinterpret_cast<NMLISTVIEW*>(pNMHDR)->iSubItem;
    }
    afx_msg void OnBeginDrag(NMHDR* pNMHDR, LRESULT*) { m_nDragged = reinterpret_cast<NMLISTVIEW*>(pNMHDR)->iItem; }
    afx_msg void OnActivate(NMHDR* pNMHDR, LRESULT*)
    {
        m_activated.push_back(reinterpret_cast<NMITEMACTIVATE*>(pNMHDR)->iItem);
    }
    afx_msg void OnDblClk(NMHDR* pNMHDR, LRESULT*)
    {
        m_nDoubleClicked = reinterpret_cast<NMITEMACTIVATE*>(pNMHDR)->iItem;
    }
    // Comes for collapsing as well as expanding, so the action has to be looked at before children
    // are added. The result 0 lets the change go ahead.
    afx_msg void OnTreeExpanding(NMHDR* pNMHDR, LRESULT* pResult)
    {
        auto* nm = reinterpret_cast<NMTREEVIEW*>(pNMHDR);
        m_treeNotices.push_back(TVN_ITEMEXPANDING);
        auto* tree = static_cast<CTreeCtrl*>(GetDlgItem(4));
        // Children arrive when an item with a button but none yet expands.
        if (nm->action == TVE_EXPAND && tree->GetChildItem(nm->itemNew.hItem) == nullptr) {
            // Runs once for an item: the next time it expands, GetChildItem finds "first" and the
            // branch is skipped. A lone item thus takes the tree from 1 to 3 items and no further.
            tree->InsertItem("first", nm->itemNew.hItem);
            tree->InsertItem("second", nm->itemNew.hItem);
        }
        *pResult = 0;
    }
    afx_msg void OnTreeExpanded(NMHDR*, LRESULT*) { m_treeNotices.push_back(TVN_ITEMEXPANDED); }
    // A result of 1 refuses the change, 0 allows it. The null test on the old item matters: with
    // nothing selected and m_hKeepSelected null, the bare comparison would be null against null,
    // and the very first selection would be refused.
    afx_msg void OnTreeSelChanging(NMHDR* pNMHDR, LRESULT* pResult)
    {
        auto* nm = reinterpret_cast<NMTREEVIEW*>(pNMHDR);
        // Noted before the answer is worked out, so refused targets are in the list too.
        m_selChanging.push_back(nm->itemNew.hItem);
        *pResult = nm->itemOld.hItem != nullptr && nm->itemOld.hItem == m_hKeepSelected ? 1 : 0;
    }
    afx_msg void OnListKeyDown(NMHDR* pNMHDR, LRESULT*)
    {
        m_listKeys.push_back(reinterpret_cast<NMLVKEYDOWN*>(pNMHDR)->wVKey);
    }
    afx_msg void OnTreeKeyDown(NMHDR* pNMHDR, LRESULT*)
    {
        m_treeKeys.push_back(reinterpret_cast<NMTVKEYDOWN*>(pNMHDR)->wVKey);
    }
    // Comes only after a change was made. When OnTreeSelChanging refuses, treeSelected keeps its
    // old value, and the refusal test relies on that.
    afx_msg void OnTreeSel(NMHDR* pNMHDR, LRESULT*)
    {
        treeSelected = reinterpret_cast<NMTREEVIEW*>(pNMHDR)->itemNew.hItem;
    }
    DECLARE_MESSAGE_MAP()
};

// Entries are bound to one control id each. A control created under an id without a fitting entry
// leaves no record here; the sorted tree test uses id 5, for instance, so that none of the tree
// handlers run for it.
BEGIN_MESSAGE_MAP(CNotifyWnd, CWnd)
    ON_CBN_SELCHANGE(1, OnSelChange)
    ON_CBN_DROPDOWN(6, OnComboDropDown)
    ON_CBN_CLOSEUP(6, OnComboCloseUp)
    ON_LBN_SELCHANGE(2, OnSelChange)
    ON_NOTIFY(LVN_ITEMCHANGED, 3, OnItemChanged)
    ON_NOTIFY(LVN_COLUMNCLICK, 3, OnColumnClick)
    ON_NOTIFY(LVN_ITEMACTIVATE, 3, OnActivate)
    ON_NOTIFY(LVN_KEYDOWN, 3, OnListKeyDown)
    ON_NOTIFY(TVN_SELCHANGING, 4, OnTreeSelChanging)
    ON_NOTIFY(TVN_SELCHANGED, 4, OnTreeSel)
    ON_NOTIFY(TVN_ITEMEXPANDING, 4, OnTreeExpanding)
    ON_NOTIFY(TVN_ITEMEXPANDED, 4, OnTreeExpanded)
    ON_NOTIFY(TVN_KEYDOWN, 4, OnTreeKeyDown)
    ON_NOTIFY(LVN_BEGINDRAG, 5, OnBeginDrag)
    ON_NOTIFY(NM_DBLCLK, 5, OnDblClk)
    ON_NOTIFY(LVN_ITEMCHANGED, 5, OnItemChanged)
END_MESSAGE_MAP()

class ControlsTest : public testing::Test {
protected:
    // A fatal failure here keeps the test body from running against a parent that doesn't exist.
    // The window starts hidden, as the style has no WS_VISIBLE; tests that look at pixels or
    // visible scroll bars show it themselves.
    void SetUp() override
    {
        ASSERT_TRUE(parent.CreateEx(0, nullptr, "controls", WS_OVERLAPPEDWINDOW, 0, 0, 400, 300, nullptr, nullptr));
    }
    // Each test gets a new fixture, so the counters and lists start from their initial values. As
    // a member it outlives the controls that a test body declares as locals.
    CNotifyWnd parent;
};

// The parent replaces the content during the drop-down notice, so the text read after ShowDropDown
// shows whether the notice came in time for the list to use it.
TEST_F(ControlsTest, AComboBoxTellsItsOwnerBeforeItsListDropsDownAndAfterItCloses)
{
    CComboBox combo;
    ASSERT_TRUE(combo.Create(WS_CHILD | WS_VISIBLE | CBS_DROPDOWNLIST, CRect(0, 0, 100, 200), &parent, 6));
    combo.AddString("stale");
    combo.ShowDropDown(TRUE);
    // Comparing the whole vector also catches a doubled notice or an early close notice.
    EXPECT_EQ(parent.m_comboNotices, std::vector<UINT>{CBN_DROPDOWN});
    ASSERT_EQ(combo.GetCount(), 1);
    CString text;
    combo.GetLBText(0, text);
    EXPECT_EQ(text, "filled");
    combo.ShowDropDown(FALSE);
    EXPECT_EQ(parent.m_comboNotices, (std::vector<UINT>{CBN_DROPDOWN, CBN_CLOSEUP}));
}

// "Sample" goes in first, before there is an image list, and "Orders" is then put in front of it.
// The test therefore covers pictures that arrive late, and fields that must move along with their
// item from index 0 to 1.
TEST_F(ControlsTest, AComboBoxWithImagesShowsEachItemsPictureAndKeepsItsFields)
{
    // Two solid 16 x 16 images: red and blue.
    CImageList images;
    ASSERT_TRUE(images.Create(16, 16, ILC_COLOR24 | ILC_MASK, 2, 0));
    // The values are written as alpha, red, green, blue: 0xFFE02020 is opaque with red E0, green
    // 20 and blue 20, the same as the qRgb(0xE0, 0x20, 0x20) expected below. The order of the loop
    // makes red image 0 and blue image 1.
    for (std::uint32_t colour : {0xFFE02020u, 0xFF2040E0u}) {
        std::vector<std::uint32_t> pixels(16 * 16, colour);
        CBitmap picture;
        ASSERT_TRUE(picture.CreateBitmap(16, 16, 1, 32, pixels.data()));
        // The mask colour is cyan, which neither picture contains, so no pixel turns transparent
        // and the middle pixel can be compared later.
        images.Add(&picture, RGB(0, 255, 255));
    }
    ASSERT_EQ(images.GetImageCount(), 2);
    // Made the way a dialog template makes it: by its class name.
    CComboBoxEx box;
    ASSERT_TRUE(box.CreateEx(0, WC_COMBOBOXEX, "", WS_CHILD | WS_VISIBLE | CBS_DROPDOWNLIST, CRect(10, 10, 210, 200),
                             &parent, 7));
    // The icons are read back from the Qt widget itself, so the test sees what is displayed and
    // not just the fields the box stored.
    auto* combo = qobject_cast<QComboBox*>(box.GetWidget());
    ASSERT_NE(combo, nullptr);
    // Items inserted before the list exists get their pictures when it comes.
    COMBOBOXEXITEM item{};
    item.mask = CBEIF_TEXT | CBEIF_IMAGE | CBEIF_SELECTEDIMAGE | CBEIF_LPARAM;
    // -1 appends. The box is still empty, so the index that comes back is 0.
    item.iItem = -1;
    item.pszText = const_cast<char*>("Sample");
    item.iImage = 1;
    item.iSelectedImage = 1;
    item.lParam = 42;
    ASSERT_EQ(box.InsertItem(&item), 0);
    // The call gives back the list set before, which is null here. The box later hands out this
    // same object from GetImageList; images is declared before the box and so is destroyed after
    // it.
    EXPECT_EQ(box.SetImageList(&images), nullptr);
    // The structure is used again with its mask unchanged, so every field named in the mask is
    // given a new value. Inserting at 0 pushes "Sample" to index 1.
    item.iItem = 0;
    item.pszText = const_cast<char*>("Orders");
    item.iImage = 0;
    item.iSelectedImage = 1;
    item.lParam = 7;
    ASSERT_EQ(box.InsertItem(&item), 0);
    EXPECT_EQ(box.GetImageList(), &images);

    // The plain operations see the items in order.
    ASSERT_EQ(box.GetCount(), 2);
    CString text;
    box.GetLBText(1, text);
    EXPECT_EQ(text, "Sample");
    // Starting after -1 searches from the first item, and the lower-case key still finds "Orders"
    // because case is ignored.
    EXPECT_EQ(box.FindStringExact(-1, "orders"), 0);
    // The plain item data and the lParam of the extended item are one value: the 42 given at
    // insertion is read here at the item's new index.
    EXPECT_EQ(box.GetItemData(1), 42u);

    struct Case {
        int nItem;
        const char* pszText;
        int nImage;
        int nSelected;
        LPARAM lParam;
        QRgb shown;
    };
    // "Orders" has different pictures for its plain and selected states, images 0 and 1. The
    // expected red shows that the item's icon is the plain one.
    const Case cases[] = {{0, "Orders", 0, 1, 7, qRgb(0xE0, 0x20, 0x20)},
                          {1, "Sample", 1, 1, 42, qRgb(0x20, 0x40, 0xE0)}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pszText);
        // Four characters hold three letters and the terminator, so "Orders" comes back as "Ord"
        // and "Sample" as "Sam". The size passed in cchTextMax counts the terminator.
        char buffer[4] = {};
        COMBOBOXEXITEM got{};
        got.mask = CBEIF_TEXT | CBEIF_IMAGE | CBEIF_SELECTEDIMAGE | CBEIF_LPARAM;
        got.iItem = c.nItem;
        got.pszText = buffer;
        got.cchTextMax = sizeof buffer;
        ASSERT_TRUE(box.GetItem(&got));
        EXPECT_EQ(std::string(buffer), std::string(c.pszText, 3)); // cut to the buffer
        EXPECT_EQ(got.iImage, c.nImage);
        EXPECT_EQ(got.iSelectedImage, c.nSelected);
        EXPECT_EQ(got.lParam, c.lParam);
        const QImage shown = combo->itemIcon(c.nItem).pixmap(16, 16).toImage();
        ASSERT_FALSE(shown.isNull());
        // The mask drops the alpha byte, so only the colour is compared: 0xFFE02020 becomes
        // 0xE02020. The pixel is taken from the middle of the 16 x 16 picture, clear of its edges.
        EXPECT_EQ(shown.pixel(8, 8) & 0xFFFFFF, c.shown & 0xFFFFFF);
    }
    // The selected item's picture is drawn in the box itself.
    box.SetCurSel(1);
    // The window is shown and pending events are run first, so that the box has its final layout
    // when it is grabbed.
    parent.ShowWindow(SW_SHOW);
    QApplication::processEvents();
    const QImage drawn = combo->grab().toImage();
    // Kept in the temporary directory for looking at by eye; the test doesn't depend on the file
    // being written.
    drawn.save(QString::fromStdString(testing::TempDir() + "combo-with-images.png"));
    bool bBlue = false;
    // Where the picture sits is up to the Qt style, so the whole middle row is searched from the
    // left and the loop ends at the first blue pixel. Item 1 is "Sample", whose image is the blue
    // one.
    for (int x = 0; x < drawn.width() && !bBlue; ++x)
        bBlue = (drawn.pixel(x, drawn.height() / 2) & 0xFFFFFF) == (qRgb(0x20, 0x40, 0xE0) & 0xFFFFFF);
    EXPECT_TRUE(bBlue);

    // A changed item and a removed one.
    COMBOBOXEXITEM change{};
    // Only the image is named in the mask, so the other fields, all zero in this structure, don't
    // take part in the change.
    change.mask = CBEIF_IMAGE;
    change.iItem = 1;
    change.iImage = 0;
    ASSERT_TRUE(box.SetItem(&change));
    // The item's icon has gone from blue to red without the list being rebuilt by the caller.
    EXPECT_EQ(combo->itemIcon(1).pixmap(16, 16).toImage().pixel(8, 8) & 0xFFFFFF, qRgb(0xE0, 0x20, 0x20) & 0xFFFFFF);
    // The return value is the number of items left. One item remains at index 0, so index 1 is now
    // past the end and the next SetItem must fail.
    EXPECT_EQ(box.DeleteItem(0), 1);
    change.iItem = 1;
    EXPECT_FALSE(box.SetItem(&change));
}

// Runs the same data through a combo box and a list box, since both are expected to sort, search
// and store data alike. The strings go in unsorted, and every index used later refers to the
// sorted order.
TEST_F(ControlsTest, ComboAndListBoxesSortFindAndKeepPointerData)
{
    CComboBox combo;
    CListBox list;
    ASSERT_TRUE(combo.Create(WS_CHILD | WS_VISIBLE | CBS_DROPDOWNLIST | CBS_SORT, CRect(0, 0, 100, 200), &parent, 1));
    ASSERT_TRUE(list.Create(WS_CHILD | WS_VISIBLE | LBS_NOTIFY | LBS_SORT, CRect(0, 0, 100, 200), &parent, 2));
    for (const char* s : {"pear", "Apple", "banana", "apricot"}) {
        combo.AddString(s);
        list.AddString(s);
    }
    // startAfter is the index before the first one looked at, and -1 starts from the top. expected
    // is -1 when nothing matches.
    struct Find {
        const char* key;
        bool exact;
        int startAfter;
        int expected;
    };
    // Sorted case-insensitively: Apple, apricot, banana, pear.
    const Find finds[] = {
        {"ap", false, -1, 0},  {"ap", false, 0, 1},  {"ap", false, 1, 0},   {"APPLE", true, -1, 0},
        {"app", true, -1, -1}, {"pe", false, -1, 3}, {"zz", false, -1, -1},
    };
    // The search wraps. "ap" after index 0 gives 1, apricot; after index 1 it looks at banana and
    // pear, comes round to the top and gives 0, Apple. An exact search for "app" gives -1,
    // although Apple begins with it.
    for (const Find& f : finds) {
        EXPECT_EQ(f.exact ? combo.FindStringExact(f.startAfter, f.key) : combo.FindString(f.startAfter, f.key),
                  f.expected)
            << f.key << " " << f.startAfter;
        EXPECT_EQ(f.exact ? list.FindStringExact(f.startAfter, f.key) : list.FindString(f.startAfter, f.key),
                  f.expected)
            << f.key << " " << f.startAfter;
    }
    // Uses the high bits of a pointer-sized value, so storage that cut it to 32 bits on a 64-bit
    // platform would show. It also differs from CB_ERR widened to this type, so it can't be taken
    // for a failure.
    const auto big = static_cast<DWORD_PTR>(UINTPTR_MAX - 5);
    EXPECT_EQ(combo.SetItemData(2, big), 0);
    EXPECT_EQ(list.SetItemData(2, big), 0);
    EXPECT_EQ(combo.GetItemData(2), big);
    EXPECT_EQ(list.GetItemData(2), big);
    // Index 9 is past the four items. The error comes back as -1 widened to pointer size, hence
    // the cast.
    EXPECT_EQ(combo.GetItemData(9), static_cast<DWORD_PTR>(CB_ERR));

    // Setting the selection from code returns the new index. In sorted order 3 is pear and 1 is
    // apricot, which the texts read below confirm.
    EXPECT_EQ(combo.SetCurSel(3), 3);
    EXPECT_EQ(list.SetCurSel(1), 1);
    EXPECT_EQ(parent.selChanges, 0) << "programmatic selection does not notify";
    CString text;
    combo.GetLBText(combo.GetCurSel(), text);
    EXPECT_STREQ(text, "pear");
    list.GetText(list.GetCurSel(), text);
    EXPECT_STREQ(text, "apricot");
    // Gives back the count left, 4 - 1 = 3. The list box still has its four, as the two controls
    // share nothing.
    EXPECT_EQ(combo.DeleteString(0), 3);
    EXPECT_EQ(list.GetCount(), 4);
    list.ResetContent();
    EXPECT_EQ(list.GetCount(), 0);
    EXPECT_EQ(list.GetCurSel(), LB_ERR);
}

// Rows are followed by their text, their sub-items and their item data through a sort and two
// deletions, so each later index depends on the steps before it.
TEST_F(ControlsTest, ListControlRowsColumnsSelectionAndSort)
{
    CListCtrl lc;
    ASSERT_TRUE(lc.Create(WS_CHILD | WS_VISIBLE | LVS_REPORT, CRect(0, 0, 300, 200), &parent, 3));
    EXPECT_EQ(lc.InsertColumn(0, "Name", LVCFMT_LEFT, 80), 0);
    EXPECT_EQ(lc.InsertColumn(1, "Size", LVCFMT_RIGHT, 50), 1);
    // The new column takes index 1 and moves "Size" to 2. From here on the order is Name, Kind,
    // Size, which is why the rows below put "file" in sub-item 1 and the number in sub-item 2.
    EXPECT_EQ(lc.InsertColumn(1, "Kind", LVCFMT_LEFT, 50), 1) << "inserted between";
    const char* names[] = {"c", "a", "b"};
    for (int i = 0; i < 3; ++i) {
        // The rows become c with 10, a with 9 and b with 8. These pairs are what the checks after
        // the sort rely on.
        EXPECT_EQ(lc.InsertItem(i, names[i]), i);
        lc.SetItemText(i, 1, "file");
        lc.SetItemText(i, 2, std::to_string(10 - i).c_str());
        // The item data is the address of the row's name. The sort callback reads its text through
        // it, and the later search looks for the same address.
        lc.SetItemData(i, reinterpret_cast<DWORD_PTR>(names[i]));
    }
    EXPECT_EQ(lc.GetItemCount(), 3);
    EXPECT_EQ(lc.GetColumnCount(), 3);
    EXPECT_STREQ(lc.GetItemText(1, 2), "9");
    EXPECT_EQ(lc.GetItemData(2), reinterpret_cast<DWORD_PTR>(names[2]));

    lc.SetItemState(1, LVIS_SELECTED, LVIS_SELECTED);
    EXPECT_EQ(lc.GetSelectedCount(), 1);
    EXPECT_EQ(lc.GetNextItem(-1, LVNI_SELECTED), 1);
    // The walk hands back a row and moves pos on in one call. With a single row selected, pos is
    // null right after the first step.
    POSITION pos = lc.GetFirstSelectedItemPosition();
    ASSERT_NE(pos, nullptr);
    EXPECT_EQ(lc.GetNextSelectedItem(pos), 1);
    EXPECT_EQ(pos, nullptr);

    // The callback is given the item data of two rows, not their indexes, so it works only because
    // each row stored a pointer to its name. The last argument, 0, is passed through and not used.
    lc.SortItems([](LPARAM a, LPARAM b,
                    LPARAM) { return std::strcmp(reinterpret_cast<const char*>(a), reinterpret_cast<const char*>(b)); },
                 0);
    EXPECT_STREQ(lc.GetItemText(0, 0), "a");
    // A single-selection list keeps one item selected.
    CListCtrl single;
    ASSERT_TRUE(single.Create(WS_CHILD | WS_VISIBLE | LVS_REPORT | LVS_SINGLESEL, CRect(0, 0, 100, 100), &parent, 6));
    single.InsertColumn(0, "Name");
    single.InsertItem(0, "one");
    single.InsertItem(1, "two");
    single.SetItemState(0, LVIS_SELECTED, LVIS_SELECTED);
    // Selecting the second row takes the selection from the first, so the count stays at 1 and the
    // search finds row 1.
    single.SetItemState(1, LVIS_SELECTED, LVIS_SELECTED);
    EXPECT_EQ(single.GetSelectedCount(), 1);
    EXPECT_EQ(single.GetNextItem(-1, LVNI_SELECTED), 1);
    EXPECT_STREQ(lc.GetItemText(1, 0), "b");
    EXPECT_STREQ(lc.GetItemText(2, 0), "c");
    EXPECT_STREQ(lc.GetItemText(2, 2), "10") << "sub-items move with their row";

    // Looks for item data, not text. The address of "c", which was inserted as row 0, is found at
    // row 2 after the sort.
    LVFINDINFO find{LVFI_PARAM, nullptr, reinterpret_cast<LPARAM>(names[0])};
    EXPECT_EQ(lc.FindItem(&find), 2);
    EXPECT_TRUE(lc.DeleteItem(0));
    EXPECT_STREQ(lc.GetItemText(0, 0), "b");
    // Removing "Kind" moves "Size" from sub-item 2 to 1. Row 0 is now b, inserted as i = 2, so its
    // number is 10 - 2 = 8.
    EXPECT_TRUE(lc.DeleteColumn(1));
    EXPECT_STREQ(lc.GetItemText(0, 1), "8");
}

// A double click activates a row; with LVS_EX_ONECLICKACTIVATE a single click does.
TEST_F(ControlsTest, ListRowsAreActivatedByDoubleClickOrOneClickWhenAsked)
{
    CListCtrl lc;
    ASSERT_TRUE(lc.Create(WS_CHILD | WS_VISIBLE | LVS_REPORT, CRect(0, 0, 300, 200), &parent, 3));
    parent.ShowWindow(SW_SHOW);
    lc.InsertColumn(0, "Name", LVCFMT_LEFT, 200);
    lc.InsertItem(0, "first");
    lc.InsertItem(1, "second");
    // Gives the view the chance to lay out its rows before their rectangles are asked for.
    QApplication::processEvents();
    auto* view = qobject_cast<QAbstractItemView*>(lc.GetWidget());
    ASSERT_NE(view, nullptr);
    CRect second;
    ASSERT_TRUE(lc.GetItemRect(1, &second, LVIR_BOUNDS));
    // Item rectangles are in the control's coordinates, while the mouse events go to the viewport,
    // which has its own origin. Sending the point unmapped could hit another row.
    const QPoint at = view->viewport()->mapFrom(lc.GetWidget(), QPoint(second.CenterPoint().x, second.CenterPoint().y));
    QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::NoModifier, at);
    EXPECT_TRUE(parent.m_activated.empty()) << "one click only selects";
    // The vector must hold exactly one entry: the presses that make up a double click must not
    // activate the row twice.
    QTest::mouseDClick(view->viewport(), Qt::LeftButton, Qt::NoModifier, at);
    EXPECT_EQ(parent.m_activated, std::vector<int>{1});

    parent.m_activated.clear();
    // The present style is read and extended, as the call sets the style as a whole. The record
    // was cleared just before, so the single entry below can only come from the one click.
    lc.SetExtendedStyle(lc.GetExtendedStyle() | LVS_EX_ONECLICKACTIVATE | LVS_EX_FULLROWSELECT);
    QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::NoModifier, at);
    EXPECT_EQ(parent.m_activated, std::vector<int>{1});
}

// The person's selection changes are told with the selection made: a click
// that moves the current item, a click that selects the current item,
// Ctrl+click that clears it and Ctrl+A; the last notice sees the selection
// as the input left it.
// With grid lines, a selected row stands on the highlight, so that its text
// in the highlight's text colour can be read; a row not selected does not.
TEST_F(ControlsTest, AListWithGridLinesDrawsItsSelectedRowsHighlight)
{
    CListCtrl lc;
    // LVS_SHOWSELALWAYS keeps the selection drawn when the list doesn't have the focus, so the
    // pixels don't depend on which window is active.
    ASSERT_TRUE(lc.Create(WS_CHILD | WS_VISIBLE | LVS_REPORT | LVS_SHOWSELALWAYS, CRect(0, 0, 300, 200), &parent, 3));
    parent.ShowWindow(SW_SHOW);
    // Full row selection makes the highlight cover the row, so that a pixel far from the text
    // tells whether the row is highlighted.
    lc.SetExtendedStyle(lc.GetExtendedStyle() | LVS_EX_FULLROWSELECT | LVS_EX_GRIDLINES);
    lc.InsertColumn(0, "Name", LVCFMT_LEFT, 200);
    lc.InsertItem(0, "a");
    lc.InsertItem(1, "b");
    lc.SetItemState(0, LVIS_SELECTED, LVIS_SELECTED);
    QApplication::processEvents();
    auto* view = qobject_cast<QAbstractItemView*>(lc.GetWidget());
    ASSERT_NE(view, nullptr);
    const QImage drawn = view->viewport()->grab().toImage();
    // Takes the pixel 20 units in from the row's right edge, clear of the short left-aligned text.
    // The grabbed image is in device pixels, so the point is scaled: at a ratio of 2, (180, 10) is
    // read at (360, 20).
    auto pixelIn = [&](int nItem) {
        CRect rect;
        lc.GetItemRect(nItem, &rect, LVIR_BOUNDS);
        const QPoint at = view->viewport()->mapFrom(lc.GetWidget(), QPoint(rect.right - 20, rect.CenterPoint().y));
        return drawn.pixelColor(at * drawn.devicePixelRatio());
    };
    // The style may shade the highlight a little.
    auto near = [](const QColor& a, const QColor& b) {
        // The channel differences are added up. Three channels off by 15 give 45 and count as
        // near; off by 20 they give 60 and don't.
        return std::abs(a.red() - b.red()) + std::abs(a.green() - b.green()) + std::abs(a.blue() - b.blue()) < 60;
    };
    const QColor highlight = view->palette().color(QPalette::Highlight);
    const QColor selected = pixelIn(0);
    EXPECT_TRUE(near(selected, highlight)) << selected.name().toStdString() << " " << highlight.name().toStdString();
    EXPECT_FALSE(near(pixelIn(1), highlight)) << pixelIn(1).name().toStdString();
}

// Each step works on the selection the one before it left, and checks both the final count and the
// count the parent saw when it was told.
TEST_F(ControlsTest, ListSelectionChangesAreToldWithTheSelectionMade)
{
    CListCtrl lc;
    ASSERT_TRUE(lc.Create(WS_CHILD | WS_VISIBLE | LVS_REPORT | LVS_SHOWSELALWAYS, CRect(0, 0, 300, 200), &parent, 3));
    parent.ShowWindow(SW_SHOW);
    lc.InsertColumn(0, "Name", LVCFMT_LEFT, 200);
    lc.InsertItem(0, "first");
    lc.InsertItem(1, "second");
    // The first is current and not selected, as a list is once it has the focus.
    lc.SetItemState(0, LVIS_FOCUSED, LVIS_FOCUSED);
    // Set once the rows are in place; from here each notice reads the selection while the handler
    // runs.
    parent.m_pList = &lc;
    QApplication::processEvents();
    auto* view = qobject_cast<QAbstractItemView*>(lc.GetWidget());
    ASSERT_NE(view, nullptr);
    // Works out the point anew at each call, in viewport coordinates, so the steps can be written
    // down before they run.
    auto centre = [&](int nItem) {
        CRect rect;
        lc.GetItemRect(nItem, &rect, LVIR_BOUNDS);
        return view->viewport()->mapFrom(lc.GetWidget(), QPoint(rect.CenterPoint().x, rect.CenterPoint().y));
    };
    // act carries out one input, and nSelected is the number of rows selected afterwards.
    struct Step {
        const char* pszName;
        std::function<void()> act;
        int nSelected;
    };
    // The order matters. The counts run 1, 0, 2, 1: the click selects row 0, Ctrl+click clears it,
    // Ctrl+A takes both rows and the last click leaves row 1 alone. Run first, the Ctrl+click
    // would find row 0 unselected and select it instead.
    const Step steps[] = {
        {"click on the current item", [&] { QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, centre(0)); }, 1},
        {"ctrl+click on it",
         [&] { QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::ControlModifier, centre(0)); }, 0},
        {"ctrl+a", [&] { QTest::keyClick(view, Qt::Key_A, Qt::ControlModifier); }, 2},
        {"click on the other item", [&] { QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, centre(1)); }, 1},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.pszName);
        // Only growth is asked for, not a fixed number, since one input may change several rows,
        // as Ctrl+A does.
        const int before = parent.itemChanged;
        // Reset so that a count left by the previous step can't pass for this one's.
        parent.m_nSelectedWhenTold = -1;
        step.act();
        EXPECT_EQ(lc.GetSelectedCount(), static_cast<UINT>(step.nSelected));
        EXPECT_GT(parent.itemChanged, before);
        EXPECT_EQ(parent.m_nSelectedWhenTold, step.nSelected);
    }
    // The list is a local of this test, and the parent must not keep its address beyond it.
    parent.m_pList = nullptr;
}

// Follows three icons through layout, hit testing, respacing, clicking and dragging. Rectangles
// move when the spacing changes, so they are read again before they are used for the mouse.
TEST_F(ControlsTest, IconListLaysItsItemsOutInRowsAndStartsDrags)
{
    CImageList images;
    ASSERT_TRUE(images.Create(32, 32, ILC_COLOR24 | ILC_MASK, 2, 0));
    std::vector<std::uint32_t> pixels(32 * 32, 0xFF2060C0u);
    CBitmap picture;
    ASSERT_TRUE(picture.CreateBitmap(32, 32, 1, 32, pixels.data()));
    ASSERT_EQ(images.Add(&picture, RGB(0, 255, 255)), 0);
    CListCtrl lc;
    ASSERT_TRUE(lc.Create(WS_CHILD | WS_VISIBLE | LVS_ICON, CRect(0, 0, 300, 200), &parent, 5));
    parent.ShowWindow(SW_SHOW);
    lc.SetImageList(&images, LVSIL_NORMAL);
    // Inserting at the current count appends, so first, second and third get rows 0, 1 and 2. All
    // three share image 0.
    for (const char* name : {"first", "second", "third"})
        lc.InsertItem(lc.GetItemCount(), name, 0);
    QApplication::processEvents();
    // Side by side in a row, each found where it is drawn.
    CRect first;
    CRect second;
    ASSERT_TRUE(lc.GetItemRect(0, &first, LVIR_BOUNDS));
    ASSERT_TRUE(lc.GetItemRect(1, &second, LVIR_BOUNDS));
    EXPECT_EQ(first.top, second.top);
    EXPECT_GT(second.left, first.left);
    EXPECT_GE(first.Height(), 32);
    // HitTest and GetItemRect use the same coordinates, so no mapping is needed here. The second
    // point lies near the bottom right corner of the 300 x 200 control, away from the three icons.
    EXPECT_EQ(lc.HitTest(second.CenterPoint()), 1);
    EXPECT_EQ(lc.HitTest(CPoint(290, 190)), -1);

    // A wider spacing moves the second item further right.
    lc.SetIconSpacing(120, 70);
    QApplication::processEvents();
    CRect spaced;
    ASSERT_TRUE(lc.GetItemRect(1, &spaced, LVIR_BOUNDS));
    // Measured against the first item's place from before the change, which holds because widening
    // the spacing is expected to leave the first item where it was.
    EXPECT_GE(spaced.left - first.left, 120);

    // A click selects an item and tells the parent; a double click activates it.
    auto* icons = lc.GetWidget()->findChild<QListView*>();
    // For an icon list the item view is looked up below the control's widget, and its viewport is
    // what takes the mouse events.
    ASSERT_NE(icons, nullptr);
    QWidget* viewport = icons->viewport();
    CRect third;
    ASSERT_TRUE(lc.GetItemRect(2, &third, LVIR_BOUNDS));
    const QPoint on3 = viewport->mapFrom(lc.GetWidget(), QPoint(third.CenterPoint().x, third.CenterPoint().y));
    const int changes = parent.itemChanged;
    QTest::mouseClick(viewport, Qt::LeftButton, Qt::NoModifier, on3);
    EXPECT_EQ(lc.GetNextItem(-1, LVNI_SELECTED), 2);
    EXPECT_GT(parent.itemChanged, changes);
    QTest::mouseDClick(viewport, Qt::LeftButton, Qt::NoModifier, on3);
    EXPECT_EQ(parent.m_nDoubleClicked, 2);

    // Dragging an item with the left button down begins a drag of it.
    ASSERT_TRUE(lc.GetItemRect(1, &second, LVIR_BOUNDS));
    // The second item's rectangle was read again just above, as the wider spacing moved it.
    QPoint at = viewport->mapFrom(lc.GetWidget(), QPoint(second.CenterPoint().x, second.CenterPoint().y));
    // The events are built by hand because the button has to stay down across several moves, while
    // a simulated click would let it go at once.
    QMouseEvent press(QEvent::MouseButtonPress, at, viewport->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QApplication::sendEvent(viewport, &press);
    // Each move goes 10 pixels further in both directions, up to (30, 30), to get past the
    // distance at which Qt takes a press for a drag. The loop ends as soon as the parent was told.
    for (int step = 1; step <= 3 && parent.m_nDragged < 0; ++step) {
        const QPoint to = at + QPoint(10 * step, 10 * step);
        // A move isn't caused by a button, so the first button argument is none, while the second
        // says the left one is still held. Without that it would be a plain hover.
        QMouseEvent move(QEvent::MouseMove, to, viewport->mapToGlobal(to), Qt::NoButton, Qt::LeftButton,
                         Qt::NoModifier);
        QApplication::sendEvent(viewport, &move);
    }
    EXPECT_EQ(parent.m_nDragged, 1);
    // Ends the press, so the viewport isn't left believing the button is down.
    QMouseEvent release(QEvent::MouseButtonRelease, at, viewport->mapToGlobal(at), Qt::LeftButton, Qt::NoButton,
                        Qt::NoModifier);
    QApplication::sendEvent(viewport, &release);
}

// TVI_SORT puts an item before the first sibling whose text sorts after its
// own, ignoring case, whatever order the siblings are in: items put at the
// end or the front, texts changed, the view's own sort (which heeds case)
// and deletions mixed in, the tree agrees with that walk from the first
// child after every step (a fixed random sequence over four parents).
TEST_F(ControlsTest, TreeSortedInsertsLandWhereTheWalkFromTheFirstChildPutsThem)
{
    CTreeCtrl tree;
    ASSERT_TRUE(tree.Create(WS_CHILD | TVS_HASBUTTONS, CRect(0, 0, 200, 200), &parent, 5));
    // The positions match those in expected: 0 is the top level, 1 to 3 the three items. TVI_ROOT
    // stands for the top level and isn't an item.
    const HTREEITEM parents[] = {TVI_ROOT, tree.InsertItem("one"), tree.InsertItem("two"), tree.InsertItem("three")};
    // Several texts differ only in case, and all of them get drawn repeatedly, so ties are common.
    // Ties are where a faster search for the place could differ from the plain walk.
    const std::vector<std::string> texts = {"a", "A", "b", "B", "ab", "Ab", "aB", "c", "ca", "C", "bc", "Ba"};
    // What each parent's children should read.
    std::vector<std::vector<std::string>> expected = {{"one", "two", "three"}, {}, {}, {}};
    // Reads the siblings through the control's own navigation. The top level has to start at
    // GetRootItem, as TVI_ROOT has no item to ask for a child.
    const auto children = [&](HTREEITEM hParent) {
        std::vector<HTREEITEM> items;
        for (HTREEITEM h = hParent == TVI_ROOT ? tree.GetRootItem() : tree.GetChildItem(hParent); h != nullptr;
             h = tree.GetNextSiblingItem(h))
            items.push_back(h);
        return items;
    };
    const auto textsOf = [&](HTREEITEM hParent) {
        std::vector<std::string> read;
        for (const HTREEITEM h : children(hParent))
            read.emplace_back(tree.GetItemText(h).GetString());
        return read;
    };
    // Strictly greater, so equal texts aren't "after" each other and a new item goes behind its
    // equals. Putting "A" into a, B passes a and stops at B, which gives a, A, B.
    const auto after = [](const std::string& a, const std::string& b) {
        return QString::fromStdString(a).compare(QString::fromStdString(b), Qt::CaseInsensitive) > 0;
    };
    // A fixed seed repeats the same steps on each run with the same library, so the step number in
    // a failure message can be used to find it again.
    std::srand(7);
    for (int step = 0; step < 800; ++step) {
        const int p = std::rand() % 4;
        std::vector<std::string>& mine = expected[static_cast<std::size_t>(p)];
        const std::string text = texts[static_cast<std::size_t>(std::rand()) % texts.size()];
        // What may happen to each parent's children besides TVI_SORT
        // inserts: so that each other step alone can put them out of order,
        // "one"'s children only change texts and go, "two"'s are only
        // sorted by the view and go, "three"'s see everything; the top
        // level keeps "one", "two" and "three" first.
        static const std::vector<int> kSteps[] = {{0, 5}, {0, 7, 9}, {0, 8, 9}, {0, 5, 6, 7, 8, 9}};
        const std::vector<int>& steps = kSteps[p];
        // Half of the steps are sorted inserts outright, and the other half draw from the parent's
        // list, which contains 0 as well. For the top level that makes 1/2 + 1/2 x 1/2 = 3/4
        // sorted inserts. It only ever gains items, so the handles in parents stay valid.
        const int op = std::rand() % 2 == 0 ? 0 : steps[static_cast<std::size_t>(std::rand()) % steps.size()];
        const std::size_t first = p == 0 ? 3 : 0;
        if (op == 0) {
            tree.InsertItem(text.c_str(), parents[p], TVI_SORT);
            // The model's plain walk: go past every text that isn't after the new one, then insert
            // there. If none is, the new text lands at the end.
            auto at = mine.begin();
            while (at != mine.end() && !after(*at, text))
                ++at;
            mine.insert(at, text);
        } else if (op == 5) {
            tree.InsertItem(text.c_str(), parents[p], TVI_LAST);
            mine.push_back(text);
        } else if (op == 6) {
            tree.InsertItem(text.c_str(), parents[p], TVI_FIRST);
            mine.insert(mine.begin(), text);
        } else if (op == 7 && mine.size() > first) {
            // The size test in the condition keeps the divisor above zero. With nothing to pick,
            // the step changes nothing and just compares again.
            const std::size_t at = first + static_cast<std::size_t>(std::rand()) % (mine.size() - first);
            // The item keeps its place under its new text, so the siblings may be out of order
            // afterwards, which is the state the later sorted inserts have to cope with.
            ASSERT_TRUE(tree.SetItemText(children(parents[p])[at], text.c_str()));
            mine[at] = text;
        } else if (op == 8) {
            ASSERT_TRUE(tree.SortChildren(parents[p]));
            // The model takes over the tree's order, so this step's own comparison proves nothing
            // about it. It counts as the starting order for the sorted inserts that follow.
            mine = textsOf(parents[p]); // the view's order, not TVI_SORT's
        } else if (op == 9 && mine.size() > first) {
            const std::size_t at = first + static_cast<std::size_t>(std::rand()) % (mine.size() - first);
            ASSERT_TRUE(tree.DeleteItem(children(parents[p])[at]));
            mine.erase(mine.begin() + static_cast<std::ptrdiff_t>(at));
        }
        // Compares after every step, so a difference is caught at the operation that caused it.
        ASSERT_EQ(textsOf(parents[p]), mine) << "step " << step << ", operation " << op << ", text " << text;
    }
}

// The children are built up by each way of placing an item: b, then a in front, then c after b,
// then bb sorted in before c. The order is a, b, bb, c, and the sibling checks walk it.
TEST_F(ControlsTest, TreeControlNavigationDataAndSelectionNotice)
{
    CTreeCtrl tree;
    ASSERT_TRUE(tree.Create(WS_CHILD | WS_VISIBLE | TVS_HASBUTTONS, CRect(0, 0, 200, 200), &parent, 4));
    const HTREEITEM root = tree.InsertItem("root");
    const HTREEITEM b = tree.InsertItem("b", root);
    const HTREEITEM a = tree.InsertItem("a", root, TVI_FIRST);
    const HTREEITEM c = tree.InsertItem("c", root, b);
    const HTREEITEM sorted = tree.InsertItem("bb", root, TVI_SORT);
    EXPECT_EQ(tree.GetRootItem(), root);
    EXPECT_EQ(tree.GetChildItem(root), a);
    EXPECT_EQ(tree.GetNextSiblingItem(a), b);
    EXPECT_EQ(tree.GetNextSiblingItem(b), sorted);
    EXPECT_EQ(tree.GetNextSiblingItem(sorted), c);
    EXPECT_EQ(tree.GetNextSiblingItem(c), nullptr);
    EXPECT_EQ(tree.GetPrevSiblingItem(b), a);
    EXPECT_EQ(tree.GetParentItem(c), root);
    EXPECT_EQ(tree.GetCount(), 5u);
    EXPECT_TRUE(tree.ItemHasChildren(root));
    EXPECT_FALSE(tree.ItemHasChildren(a));
    // Any address will do as data; that of the tree itself shows that a whole pointer is kept.
    tree.SetItemData(c, reinterpret_cast<DWORD_PTR>(&tree));
    EXPECT_EQ(tree.GetItemData(c), reinterpret_cast<DWORD_PTR>(&tree));
    tree.SetItemState(c, TVIS_BOLD, TVIS_BOLD);
    EXPECT_EQ(tree.GetItemState(c, TVIS_BOLD), static_cast<UINT>(TVIS_BOLD));
    // A cut item is dimmed, and shown as before once the state is off.
    auto* pWidget = dynamic_cast<QTreeWidget*>(tree.GetWidget());
    ASSERT_NE(pWidget, nullptr);
    // c is the last of the root's children at this point, so this is the Qt item behind the handle
    // c. If b were deleted earlier, or another item added last, the lookup would need another
    // look.
    QTreeWidgetItem* pItem = pWidget->topLevelItem(0)->child(pWidget->topLevelItem(0)->childCount() - 1);
    tree.SetItemState(c, TVIS_CUT, TVIS_CUT);
    EXPECT_EQ(tree.GetItemState(c, TVIS_CUT), static_cast<UINT>(TVIS_CUT));
    EXPECT_EQ(pItem->foreground(0).color(), pWidget->palette().color(QPalette::Disabled, QPalette::Text));
    tree.SetItemState(c, 0, TVIS_CUT);
    // No brush of its own means the item follows the palette again, instead of holding a copy of
    // the normal text colour.
    EXPECT_EQ(pItem->foreground(0).style(), Qt::NoBrush);
    EXPECT_TRUE(tree.SelectItem(c));
    EXPECT_EQ(tree.GetSelectedItem(), c);
    // Unlike the combo and list boxes, a tree tells its parent about a selection made from code as
    // well.
    EXPECT_EQ(parent.treeSelected, c);
    EXPECT_TRUE(tree.DeleteItem(b));
    EXPECT_EQ(tree.GetNextSiblingItem(a), sorted);
    EXPECT_STREQ(tree.GetItemText(sorted), "bb");
}

TEST_F(ControlsTest, TheTreesParentMayRefuseASelectionChange)
{
    CTreeCtrl tree;
    ASSERT_TRUE(tree.Create(WS_CHILD | WS_VISIBLE | TVS_HASBUTTONS, CRect(0, 0, 200, 200), &parent, 4));
    parent.ShowWindow(SW_SHOW);
    const HTREEITEM a = tree.InsertItem("a");
    const HTREEITEM b = tree.InsertItem("b");
    // Done before m_hKeepSelected is set: this selection must go through so that there is an item
    // to hold on to.
    ASSERT_TRUE(tree.SelectItem(a));
    EXPECT_EQ(parent.treeSelected, a);
    parent.m_hKeepSelected = a;
    parent.m_selChanging.clear();
    // Cleared so that a changed notice, if one came despite the refusal, would show below.
    parent.treeSelected = nullptr;
    // From code, by mouse and by key: asked, refused, nothing moves.
    EXPECT_FALSE(tree.SelectItem(b));
    auto* pView = dynamic_cast<QTreeWidget*>(tree.GetWidget());
    ASSERT_NE(pView, nullptr);
    const QPoint at = pView->visualItemRect(pView->topLevelItem(1)).center();
    QTest::mouseClick(pView->viewport(), Qt::LeftButton, Qt::NoModifier, at);
    QTest::keyClick(pView, Qt::Key_Down);
    // One question for each of the three ways, all for b: the Down key also aims at b, because the
    // refusals have kept a current.
    EXPECT_EQ(parent.m_selChanging, (std::vector<HTREEITEM>{b, b, b}));
    EXPECT_EQ(tree.GetSelectedItem(), a);
    EXPECT_EQ(parent.treeSelected, nullptr);
    // Allowed, each way moves the selection and tells afterwards.
    parent.m_hKeepSelected = nullptr;
    // The same click that was refused before now goes through, so the refusal alone had held it
    // back.
    QTest::mouseClick(pView->viewport(), Qt::LeftButton, Qt::NoModifier, at);
    EXPECT_EQ(tree.GetSelectedItem(), b);
    EXPECT_EQ(parent.treeSelected, b);
    QTest::keyClick(pView, Qt::Key_Up);
    EXPECT_EQ(tree.GetSelectedItem(), a);
    EXPECT_TRUE(tree.SelectItem(b));
    EXPECT_EQ(parent.treeSelected, b);
    // Three refused attempts, then the click, the Up key and the call from code: 3 + 3 = 6
    // questions.
    EXPECT_EQ(parent.m_selChanging.size(), 6u);
}

TEST_F(ControlsTest, TreeItemsGetTheirChildrenWhileExpanding)
{
    CTreeCtrl tree;
    ASSERT_TRUE(tree.Create(WS_CHILD | WS_VISIBLE | TVS_HASBUTTONS, CRect(0, 0, 200, 200), &parent, 4));
    TVINSERTSTRUCT insert{};
    insert.hParent = TVI_ROOT;
    insert.hInsertAfter = TVI_LAST;
    // TVIF_CHILDREN makes cChildren count. With it set to 1 the item claims children and gets a
    // button while it has none, which is what lets the user expand it at all.
    insert.item.mask = TVIF_TEXT | TVIF_CHILDREN;
    insert.item.pszText = const_cast<LPSTR>("lazy");
    insert.item.cChildren = 1;
    const HTREEITEM lazy = tree.InsertItem(&insert);
    EXPECT_TRUE(tree.ItemHasChildren(lazy));
    EXPECT_EQ(tree.GetChildItem(lazy), nullptr);
    // The user expands it (keys on the current item).
    tree.SelectItem(lazy);
    QTest::keyClick(tree.GetWidget(), Qt::Key_Right);
    // The parent adds the children in the first of the two notices, so they are there when the
    // tree goes on to expand.
    EXPECT_EQ(parent.m_treeNotices, (std::vector<UINT>{TVN_ITEMEXPANDING, TVN_ITEMEXPANDED}));
    ASSERT_NE(tree.GetChildItem(lazy), nullptr);
    EXPECT_STREQ(tree.GetItemText(tree.GetChildItem(lazy)), "first");
    EXPECT_EQ(tree.GetCount(), 3u);
    EXPECT_TRUE(tree.GetItemState(lazy, TVIS_EXPANDED) & TVIS_EXPANDED);
    // Collapsing and expanding again keeps the children (none are added twice).
    QTest::keyClick(tree.GetWidget(), Qt::Key_Left);
    QTest::keyClick(tree.GetWidget(), Qt::Key_Right);
    EXPECT_EQ(tree.GetCount(), 3u);
    // Three changes, expand, collapse and expand again, with two notices each. The count of 3
    // items shows that the second expansion added nothing.
    EXPECT_EQ(parent.m_treeNotices.size(), 6u);
    // Key notices carry virtual-key codes, also for keys without a character.
    parent.m_treeKeys.clear();
    QTest::keyClick(tree.GetWidget(), Qt::Key_Return);
    QTest::keyClick(tree.GetWidget(), Qt::Key_Escape);
    QTest::keyClick(tree.GetWidget(), Qt::Key_A);
    // The letter key gives the code 'A' although Shift wasn't held: the code names the key, not
    // the character typed.
    EXPECT_EQ(parent.m_treeKeys, (std::vector<WORD>{VK_RETURN, VK_ESCAPE, 'A'}));
}

// A tree that records the mouse button messages it gets, then lets the
// tree act on them.
class CClickTree : public CTreeCtrl {
public:
    std::vector<std::string> m_messages;

protected:
    // Records the text of the item hit, or "-" when the point is on none. The base call afterwards
    // keeps the tree's own handling alive; without it a double click would no longer expand the
    // item.
    afx_msg void OnLButtonDblClk(UINT nFlags, CPoint point)
    {
        m_messages.push_back("dblclk " + std::string(HitTest(point) ? GetItemText(HitTest(point)).GetString() : "-"));
        CTreeCtrl::OnLButtonDblClk(nFlags, point);
    }
    afx_msg void OnRButtonUp(UINT nFlags, CPoint point)
    {
        m_messages.push_back("rbuttonup " +
                             std::string(HitTest(point) ? GetItemText(HitTest(point)).GetString() : "-"));
        CTreeCtrl::OnRButtonUp(nFlags, point);
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CClickTree, CTreeCtrl)
    ON_WM_LBUTTONDBLCLK()
    ON_WM_RBUTTONUP()
END_MESSAGE_MAP()

// A multiline edit that takes its double clicks.
class CDoubleClickEdit : public CEdit {
public:
    // The points received, in the edit's own coordinates.
    std::vector<CPoint> m_clicks;

protected:
    // Leaves out the base call on purpose of the test: without it the edit doesn't select the word
    // under the point.
    afx_msg void OnLButtonDblClk(UINT /*nFlags*/, CPoint point) { m_clicks.push_back(point); }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CDoubleClickEdit, CEdit)
    ON_WM_LBUTTONDBLCLK()
END_MESSAGE_MAP()

// A double click on a multiline edit's text reaches its window at the
// point in the edit's coordinates, and a handler keeps the edit's own
// handling (the word selected) from it; without a handler the word is
// selected.
TEST_F(ControlsTest, AMultilineEditsDoubleClickReachesItsWindow)
{
    // The same double click runs twice, once on an edit with a handler and once on a plain one, so
    // the selected word is shown to depend on the handler alone.
    for (const bool bHandled : {true, false}) {
        SCOPED_TRACE(bHandled ? "handled" : "not handled");
        CDoubleClickEdit handled;
        CEdit plain;
        // Only the edit chosen here gets a window; the other stays an empty object for this round.
        CEdit& edit = bHandled ? static_cast<CEdit&>(handled) : plain;
        ASSERT_TRUE(edit.Create(WS_CHILD | WS_VISIBLE | WS_BORDER | WS_VSCROLL | ES_MULTILINE, CRect(0, 0, 300, 120),
                                &parent, bHandled ? 5 : 6));
        edit.SetWindowText("hello world\r\nsecond line");
        auto* view = dynamic_cast<QAbstractScrollArea*>(edit.GetWidget());
        ASSERT_NE(view, nullptr);
        QApplication::processEvents();
        const QPoint at(12, 8);
        QTest::mouseDClick(view->viewport(), Qt::LeftButton, Qt::NoModifier, at);
        QApplication::processEvents();
        int nStart = 0;
        int nEnd = 0;
        edit.GetSel(nStart, nEnd);
        if (bHandled) {
            ASSERT_EQ(handled.m_clicks.size(), 1u);
            // The click was sent in viewport coordinates, but the handler gets them relative to
            // the edit. The two differ by whatever frame lies around the viewport.
            const QPoint inEdit = view->viewport()->mapTo(view, at);
            EXPECT_EQ(handled.m_clicks[0], CPoint(inEdit.x(), inEdit.y()));
            // Start and end equal means nothing is selected. In the other branch "hello" is
            // selected, characters 0 up to but not including 5.
            EXPECT_EQ(nStart, nEnd);
        } else {
            EXPECT_EQ(nStart, 0);
            EXPECT_EQ(nEnd, 5);
        }
        edit.DestroyWindow();
    }
}

TEST_F(ControlsTest, TreeMouseButtonsReachTheWindowAndHitTestTellsThePartOfTheRow)
{
    CClickTree tree;
    ASSERT_TRUE(
        tree.Create(WS_CHILD | WS_VISIBLE | TVS_HASBUTTONS | TVS_LINESATROOT, CRect(0, 0, 240, 200), &parent, 4));
    CImageList images;
    ASSERT_TRUE(images.Create(16, 16, ILC_COLOR24, 1, 1));
    const HTREEITEM root = tree.InsertItem("root");
    const HTREEITEM leaf = tree.InsertItem("leaf", root);
    // The leaf has a row of its own only while the root is expanded, and its rectangle is measured
    // below.
    tree.Expand(root, TVE_EXPAND);
    auto* view = dynamic_cast<QTreeWidget*>(tree.GetWidget());
    ASSERT_NE(view, nullptr);
    QApplication::processEvents();
    // These rectangles begin where the item's content begins, right of the indentation and the
    // button. Points with a small negative offset therefore fall on those parts.
    const QRect leafRow = view->visualItemRect(CTreeCtrl::ItemOf(leaf));
    const QRect rootRow = view->visualItemRect(CTreeCtrl::ItemOf(root));
    // HitTest takes points relative to the tree, while the row rectangles are relative to the
    // viewport.
    auto inTree = [&](QPoint at) {
        const QPoint p = view->viewport()->mapTo(view, at);
        return CPoint(p.x(), p.y());
    };
    struct Case {
        const char* where;
        QPoint at;
        HTREEITEM item;
        UINT flags;
    };
    // The offsets pick one part of a row each: 6 in is on the text, 150 in is beyond the short
    // text, and 4 before the start is on the indentation or, for the root, on its button. The last
    // point is below every row and belongs to no item.
    const Case cases[] = {
        {"label", QPoint(leafRow.left() + 6, leafRow.center().y()), leaf, TVHT_ONITEMLABEL},
        {"right of the label", QPoint(leafRow.left() + 150, leafRow.center().y()), leaf, TVHT_ONITEMRIGHT},
        {"indentation", QPoint(leafRow.left() - 4, leafRow.center().y()), leaf, TVHT_ONITEMINDENT},
        {"button", QPoint(rootRow.left() - 4, rootRow.center().y()), root, TVHT_ONITEMBUTTON},
        {"below the rows", QPoint(20, leafRow.bottom() + 40), nullptr, TVHT_NOWHERE},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.where);
        UINT flags = 0;
        EXPECT_EQ(tree.HitTest(inTree(c.at), &flags), c.item);
        EXPECT_EQ(flags, c.flags);
    }
    // With images the image comes before the label; the text-only item
    // rectangle is the label's.
    tree.SetImageList(&images, TVSIL_NORMAL);
    UINT flags = 0;
    // The very point that was on the label above is now on the image: the list's pictures are 16
    // wide, so 6 in falls inside the space they take. The list has no picture in it, and the space
    // counts all the same.
    EXPECT_EQ(tree.HitTest(inTree(QPoint(leafRow.left() + 6, leafRow.center().y())), &flags), leaf);
    EXPECT_EQ(flags, static_cast<UINT>(TVHT_ONITEMICON));
    CRect label;
    ASSERT_TRUE(tree.GetItemRect(leaf, &label, TRUE));
    EXPECT_EQ(tree.HitTest(label.CenterPoint(), &flags), leaf);
    EXPECT_EQ(flags, static_cast<UINT>(TVHT_ONITEMLABEL));
    // Two pixels beyond the label's rectangle the row goes on, but the text has ended.
    EXPECT_EQ(tree.HitTest(CPoint(label.right + 2, label.CenterPoint().y), &flags), leaf);
    EXPECT_EQ(flags, static_cast<UINT>(TVHT_ONITEMRIGHT));
    // images is declared after the tree and so is destroyed before it; taking it off leaves the
    // tree without a pointer to it. It also puts the label back at 6 in, where the clicks below
    // aim.
    tree.SetImageList(nullptr, TVSIL_NORMAL);

    // The viewport's clicks are the tree's messages, and the tree still acts.
    QTest::mouseClick(view->viewport(), Qt::RightButton, Qt::NoModifier,
                      QPoint(leafRow.left() + 6, leafRow.center().y()));
    // Collapsed first, so that the double click has something to do: the item must end up
    // expanded.
    tree.Expand(root, TVE_COLLAPSE);
    const QPoint onRoot(rootRow.left() + 6, rootRow.center().y());
    QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::NoModifier, onRoot);
    QTest::mouseDClick(view->viewport(), Qt::LeftButton, Qt::NoModifier, onRoot);
    // The single left click leaves no entry, as only double clicks and right button releases are
    // recorded.
    EXPECT_EQ(tree.m_messages, (std::vector<std::string>{"rbuttonup leaf", "dblclk root"}));
    EXPECT_TRUE(CTreeCtrl::ItemOf(root)->isExpanded());
}

TEST_F(ControlsTest, ListKeyNoticesCarryVirtualKeyCodes)
{
    CListCtrl lc;
    ASSERT_TRUE(lc.Create(WS_CHILD | WS_VISIBLE | LVS_REPORT, CRect(0, 0, 300, 200), &parent, 3));
    lc.InsertColumn(0, "Name", LVCFMT_LEFT, 80);
    lc.InsertItem(0, "one");
    lc.InsertItem(1, "two");
    // Also for keys without a character: the arrows move through the rows.
    QTest::keyClick(lc.GetWidget(), Qt::Key_Down);
    QTest::keyClick(lc.GetWidget(), Qt::Key_Up);
    QTest::keyClick(lc.GetWidget(), Qt::Key_Delete);
    QTest::keyClick(lc.GetWidget(), Qt::Key_A);
    // The arrows and Delete have no character, and each key gives one entry in the order pressed.
    EXPECT_EQ(parent.m_listKeys, (std::vector<WORD>{VK_DOWN, VK_UP, VK_DELETE, 'A'}));
}

TEST_F(ControlsTest, RangesOfTabsProgressSpinAndScrollBar)
{
    CTabCtrl tabs;
    ASSERT_TRUE(tabs.Create(WS_CHILD | WS_VISIBLE, CRect(0, 0, 200, 100), &parent, 5));
    tabs.InsertItem(0, "One");
    tabs.InsertItem(1, "Two");
    EXPECT_EQ(tabs.GetItemCount(), 2);
    // Gives back the tab selected before. It is 0 because the first tab inserted became the
    // current one by itself.
    EXPECT_EQ(tabs.SetCurSel(1), 0);
    EXPECT_EQ(tabs.GetCurSel(), 1);
    CRect page(0, 0, 200, 100);
    // With FALSE the window's rectangle is turned into the area left for the page: the top moves
    // down below the row of tabs and the height shrinks.
    tabs.AdjustRect(FALSE, &page);
    EXPECT_GT(page.top, 0);
    EXPECT_LT(page.Height(), 100);

    CProgressCtrl progress;
    ASSERT_TRUE(progress.Create(WS_CHILD | WS_VISIBLE, CRect(0, 0, 100, 10), &parent, 6));
    progress.SetRange32(0, 10);
    progress.SetStep(4);
    // Each call returns the position before the step: 0, 4, 8. The third step reaches 12, which is
    // past 10, and goes on from the start at 12 - 10 = 2.
    EXPECT_EQ(progress.StepIt(), 0);
    EXPECT_EQ(progress.StepIt(), 4);
    EXPECT_EQ(progress.StepIt(), 8);
    EXPECT_EQ(progress.GetPos(), 2) << "stepping past the end wraps";
    progress.SetPos(50);
    // A position set outright is held at the end of the range and doesn't wrap as a step does.
    EXPECT_EQ(progress.GetPos(), 10);

    CEdit buddy;
    ASSERT_TRUE(buddy.Create(WS_CHILD | WS_VISIBLE, CRect(0, 0, 40, 20), &parent, 7));
    CSpinButtonCtrl spin;
    // UDS_SETBUDDYINT makes the spin control write its position into the buddy's text, which is
    // how "3" gets into the edit.
    ASSERT_TRUE(spin.Create(WS_CHILD | WS_VISIBLE | UDS_SETBUDDYINT, CRect(40, 0, 56, 20), &parent, 8));
    spin.SetRange32(-5, 5);
    spin.SetBuddy(&buddy);
    spin.SetPos(3);
    CString text;
    buddy.GetWindowText(text);
    EXPECT_STREQ(text, "3");
    spin.SetPos(99);
    EXPECT_EQ(spin.GetPos(), 5);

    CScrollBar bar;
    ASSERT_TRUE(bar.Create(WS_CHILD | WS_VISIBLE | SBS_HORZ, CRect(0, 0, 100, 16), &parent, 9));
    // The range is 0 to 99 with a page of 10, and 95 is asked for. The last position that still
    // shows a full page is 99 - 10 + 1 = 90.
    SCROLLINFO si{sizeof(SCROLLINFO), SIF_RANGE | SIF_PAGE | SIF_POS, 0, 99, 10, 95, 0};
    bar.SetScrollInfo(&si);
    EXPECT_EQ(bar.GetScrollPos(), 90) << "the position stops one page before the end";
    SCROLLINFO out{};
    bar.GetScrollInfo(&out);
    EXPECT_EQ(out.nMax, 99);
    EXPECT_EQ(out.nPage, 10u);
}

TEST_F(ControlsTest, AMultilineEditShowsScrollBarsOnlyWhenItsStyleAsks)
{
    // A small edit with more lines than it can show.
    struct Case {
        DWORD dwStyle;
        bool bVertical;
    };
    // Both edits hold more lines than fit in their 20 pixels. With ES_AUTOVSCROLL the text can
    // scroll but no bar is asked for; only WS_VSCROLL brings one.
    for (const Case& c : {Case{ES_MULTILINE | ES_AUTOVSCROLL, false}, Case{ES_MULTILINE | WS_VSCROLL, true}}) {
        CEdit edit;
        ASSERT_TRUE(edit.Create(WS_CHILD | WS_VISIBLE | c.dwStyle, CRect(0, 0, 60, 20), &parent, 10));
        edit.SetWindowText("1\r\n2\r\n3\r\n4\r\n5");
        // A Qt widget counts as visible only when its parents are, so with the parent hidden the
        // scroll bar check would be false for both styles.
        parent.ShowWindow(SW_SHOW);
        QApplication::processEvents();
        auto* area = dynamic_cast<QAbstractScrollArea*>(edit.GetWidget());
        ASSERT_NE(area, nullptr);
        EXPECT_EQ(area->verticalScrollBar()->isVisible(), c.bVertical) << c.dwStyle;
        EXPECT_FALSE(area->horizontalScrollBar()->isVisible()) << c.dwStyle;
        edit.DestroyWindow();
    }
}

TEST_F(ControlsTest, ButtonsCheckStatesAndRadioGroups)
{
    CButton check;
    CButton tri;
    // The ids matter here: the dialog functions below address the two boxes as 10 and 11 through
    // the parent.
    ASSERT_TRUE(check.Create("check", WS_CHILD | WS_VISIBLE | BS_AUTOCHECKBOX, CRect(0, 0, 80, 20), &parent, 10));
    ASSERT_TRUE(tri.Create("tri", WS_CHILD | WS_VISIBLE | BS_AUTO3STATE, CRect(0, 20, 80, 40), &parent, 11));
    check.SetCheck(BST_CHECKED);
    EXPECT_EQ(check.GetCheck(), BST_CHECKED);
    tri.SetCheck(BST_INDETERMINATE);
    EXPECT_EQ(tri.GetCheck(), BST_INDETERMINATE);
    // The messages a dialog uses (CheckDlgButton, IsDlgButtonChecked) keep
    // the third state; a two-state box has none.
    parent.CheckDlgButton(11, BST_UNCHECKED);
    parent.CheckDlgButton(11, BST_INDETERMINATE);
    EXPECT_EQ(parent.IsDlgButtonChecked(11), static_cast<UINT>(BST_INDETERMINATE));
    EXPECT_EQ(tri.GetCheck(), BST_INDETERMINATE);
    parent.CheckDlgButton(11, BST_CHECKED);
    EXPECT_EQ(parent.IsDlgButtonChecked(11), static_cast<UINT>(BST_CHECKED));
    // The two-state box turns the third state into unchecked, not into checked.
    parent.CheckDlgButton(10, BST_INDETERMINATE);
    EXPECT_EQ(parent.IsDlgButtonChecked(10), static_cast<UINT>(BST_UNCHECKED));
    parent.CheckDlgButton(10, BST_CHECKED);
    // The box was checked just before, so the click has to clear it.
    check.Click();
    EXPECT_EQ(check.GetCheck(), BST_UNCHECKED);
    // The style switches a check box between two and three states.
    check.SetCheck(BST_INDETERMINATE);
    EXPECT_EQ(check.GetCheck(), BST_UNCHECKED) << "a two-state box has no third state";
    check.SetButtonStyle(BS_AUTO3STATE);
    check.SetCheck(BST_INDETERMINATE);
    EXPECT_EQ(check.GetCheck(), BST_INDETERMINATE);
    check.SetButtonStyle(BS_AUTOCHECKBOX);
    EXPECT_EQ(check.GetCheck(), BST_UNCHECKED) << "back to two states, the third is gone";
    // The mask leaves just the button type, so other style bits can't disturb the comparison.
    EXPECT_EQ(check.GetButtonStyle() & BS_TYPEMASK, static_cast<UINT>(BS_AUTOCHECKBOX));

    CButton r1;
    CButton r2;
    CButton r3;
    // All three buttons have the same parent, so only WS_GROUP separates them: 12 opens a group
    // that 13 joins, and 14 opens the next one.
    ASSERT_TRUE(
        r1.Create("1", WS_CHILD | WS_VISIBLE | WS_GROUP | BS_AUTORADIOBUTTON, CRect(0, 40, 80, 60), &parent, 12));
    ASSERT_TRUE(r2.Create("2", WS_CHILD | WS_VISIBLE | BS_AUTORADIOBUTTON, CRect(0, 60, 80, 80), &parent, 13));
    ASSERT_TRUE(
        r3.Create("3", WS_CHILD | WS_VISIBLE | WS_GROUP | BS_AUTORADIOBUTTON, CRect(0, 80, 80, 100), &parent, 14));
    // The second button comes last, so its click has to clear the first button and leave the
    // third, clicked in between, alone.
    r1.Click();
    r3.Click();
    r2.Click();
    EXPECT_EQ(r1.GetCheck(), BST_UNCHECKED) << "same group";
    EXPECT_EQ(r2.GetCheck(), BST_CHECKED);
    EXPECT_EQ(r3.GetCheck(), BST_CHECKED) << "a new group starts at WS_GROUP";
    EXPECT_EQ(parent.GetCheckedRadioButton(12, 13), 13);
}

// An icon set on a static shows: each standard icon as the Qt style draws
// it, in the middle of a centring static. SetIcon gives the icon shown
// before, GetIcon the one shown now; a null icon shows nothing.
TEST_F(ControlsTest, StaticsShowTheIconsSetOnThem)
{
    CStatic icon;
    // The static is 40 x 40 and the icons are 32 x 32, so centring leaves a margin of 4 on each
    // side. The corner checks below use that margin.
    ASSERT_TRUE(icon.Create("", WS_CHILD | WS_VISIBLE | SS_ICON | SS_CENTERIMAGE, CRect(10, 10, 50, 50), &parent, 20));
    parent.ShowWindow(SW_SHOW);
    auto* label = qobject_cast<QLabel*>(icon.GetWidget());
    ASSERT_NE(label, nullptr);
    // The look without an icon. It serves to count the pixels an icon changes, and at the end to
    // show that no trace of one is left.
    const QImage empty = label->grab().toImage();
    EXPECT_EQ(icon.GetIcon(), nullptr);
    const struct {
        LPCTSTR name;
        QStyle::StandardPixmap picture;
    } icons[] = {
        {IDI_INFORMATION, QStyle::SP_MessageBoxInformation},
        {IDI_WARNING, QStyle::SP_MessageBoxWarning},
        {IDI_ERROR, QStyle::SP_MessageBoxCritical},
        {IDI_QUESTION, QStyle::SP_MessageBoxQuestion},
    };
    HICON previous = nullptr;
    std::vector<QImage> shown;
    for (const auto& i : icons) {
        // The standard names are small numbers in the form of a pointer, and the same value is
        // used as the handle. The text behind it must never be read.
        const HICON handle = reinterpret_cast<HICON>(const_cast<char*>(i.name));
        EXPECT_EQ(icon.SetIcon(handle), previous);
        EXPECT_EQ(icon.GetIcon(), handle);
        const QImage expected = label->style()->standardIcon(i.picture).pixmap(32, 32).toImage();
        // Both pictures are brought to one pixel format first, as images in different formats may
        // compare as different even when they look alike.
        EXPECT_EQ(label->pixmap().toImage().convertToFormat(QImage::Format_ARGB32),
                  expected.convertToFormat(QImage::Format_ARGB32));
        // Drawn, in the middle: the corners stay as they were.
        const QImage now = label->grab().toImage();
        int changed = 0;
        for (int y = 0; y < now.height(); ++y)
            for (int x = 0; x < now.width(); ++x)
                changed += now.pixel(x, y) != empty.pixel(x, y);
        // Of the 1600 pixels more than 100 must differ, which a stray line or a rounding
        // difference wouldn't reach.
        EXPECT_GT(changed, 100) << "nothing drawn for icon " << reinterpret_cast<std::uintptr_t>(i.name);
        EXPECT_EQ(now.pixel(1, 1), empty.pixel(1, 1));
        EXPECT_EQ(now.pixel(now.width() - 2, now.height() - 2), empty.pixel(now.width() - 2, now.height() - 2));
        // Compares with each icon shown so far, so a static that ignored the handle and drew one
        // picture for all would fail.
        for (const QImage& other : shown)
            EXPECT_NE(now, other) << "two icons look the same";
        shown.push_back(now);
        previous = handle;
    }
    EXPECT_EQ(icon.SetIcon(nullptr), previous);
    EXPECT_EQ(icon.GetIcon(), nullptr);
    EXPECT_EQ(label->grab().toImage(), empty);
}

TEST_F(ControlsTest, AnimationTurnsUntilStoppedOrItsRepeatsAreDone)
{
    CAnimateCtrl anim;
    ASSERT_TRUE(anim.Create(WS_CHILD | WS_VISIBLE | ACS_CENTER, CRect(0, 0, 32, 32), &parent, 9));
    // Play takes the first frame, the last frame and the number of repeats. 0xFFFF means up to the
    // last frame of the clip, and -1 repeats until stopped.
    EXPECT_FALSE(anim.Play(0, 0xFFFF, static_cast<UINT>(-1))) << "no clip open yet";
    ASSERT_TRUE(anim.Open(137));
    EXPECT_FALSE(anim.IsPlaying());
    ASSERT_TRUE(anim.Play(0, 0xFFFF, static_cast<UINT>(-1)));
    EXPECT_TRUE(anim.IsPlaying());
    QWidget* w = anim.GetWidget();
    // Taken as the picture to compare with; the wait below ends once a grab differs from it.
    const QImage first = w->grab().toImage();
    EXPECT_TRUE(PumpUntil([&] { return w->grab().toImage() != first; })) << "the picture changes as it plays";
    EXPECT_TRUE(anim.Stop());
    EXPECT_FALSE(anim.IsPlaying());
    // Frames 0 to 2, once. Nobody calls Stop here, so IsPlaying can turn false only when the pass
    // runs out.
    ASSERT_TRUE(anim.Play(0, 2, 1));
    EXPECT_TRUE(PumpUntil([&] { return !anim.IsPlaying(); })) << "one pass over three frames ends by itself";
    EXPECT_TRUE(anim.Close());
    // Closing drops the clip, so playing is refused just as it was before one was opened.
    EXPECT_FALSE(anim.Play(0, 0xFFFF, 1));

    // Made by class name, as a dialog template makes it: the messages work
    // through any window object, and ACS_AUTOPLAY plays once a clip is open.
    CWnd plain;
    ASSERT_TRUE(plain.Create(ANIMATE_CLASS, "", WS_CHILD | ACS_AUTOPLAY, CRect(40, 0, 72, 32), &parent, 10));
    EXPECT_FALSE(plain.SendMessage(ACM_ISPLAYING));
    // Opened through the parent and the control's id. No play message is sent, so the playing
    // state found next comes from ACS_AUTOPLAY alone.
    EXPECT_TRUE(parent.SendDlgItemMessage(10, ACM_OPEN, 0, 137));
    EXPECT_TRUE(plain.SendMessage(ACM_ISPLAYING));
    EXPECT_TRUE(plain.SendMessage(ACM_STOP));
    EXPECT_FALSE(plain.SendMessage(ACM_ISPLAYING));
}

} // namespace
