// Image lists: cut from bitmap resources with a mask colour, drawn with
// styles and overlays, shown by trees and lists, and the drag image.
#include "uitestutil.h"

#include <afx/cdc.h>
#include <afx/cgdiobject.h>
#include <afx/cimagelist.h>
#include <afx/clistctrl.h>
#include <afx/ctreectrl.h>

#include <QImage>
#include <QPixmap>
#include <QWidget>

#include <memory>

#include <gtest/gtest.h>

namespace {

// These are QRgb values for comparing pixels; the list calls take RGB(), which packs red and blue
// the other way round. qRgb also sets full alpha, so an exact match on an image with alpha demands
// an opaque pixel.
const QRgb kRed = qRgb(255, 0, 0);
const QRgb kBlue = qRgb(0, 0, 255);
const QRgb kGreen = qRgb(0, 160, 0);
const QRgb kMagenta = qRgb(255, 0, 255);

// Pixels of a colour in a rectangle of an image.
int Count(const QImage& image, const QRect& area, QRgb color)
{
    // Each matching pixel adds 1. The 0xFFFFFF masks drop the alpha byte, so only the colour
    // decides.
    int n = 0;
    // Clipping keeps every pixel() call inside the image. QRect's bottom() and right() are
    // inclusive, hence <= in the loops; an area wholly outside gives an empty rectangle and a
    // count of 0.
    const QRect r = area.intersected(image.rect());
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x)
            n += (image.pixel(x, y) & 0xFFFFFF) == (color & 0xFFFFFF);
    return n;
}

// grab() renders the widget at once, so a check need not wait for a paint event. RGB32 makes each
// pixel opaque, which lets callers compare pixel() directly with the constants above.
QImage GrabRgb(CWnd& wnd)
{
    return wnd.GetWidget()->grab().toImage().convertToFormat(QImage::Format_RGB32);
}

} // namespace

TEST(ImageList, ResourceStripsAreCutIntoImagesWithTheMaskColourTransparent)
{
    struct Case {
        UINT id;
        int cx;
        int count;
        QRgb centre;
    };
    // The count follows from cutting the strip at cx: the first gives 3 images of 16, the second 2
    // of 32. centre is the colour in the middle of image 0.
    const Case cases[] = {{IDB_IMAGES16, 16, 3, kRed}, {IDB_IMAGES32, 32, 2, qRgb(255, 255, 0)}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.cx);
        CImageList masked;
        ASSERT_TRUE(masked.Create(c.id, c.cx, 1, RGB(255, 0, 255)));
        EXPECT_EQ(masked.GetImageCount(), c.count);
        EXPECT_EQ(masked.GetImageSize(), CSize(c.cx, c.cx));
        int cx = 0, cy = 0;
        EXPECT_TRUE(ImageList_GetIconSize(masked, &cx, &cy));
        EXPECT_EQ(cx, c.cx);
        // The handle must lead back to this very object, not to a second wrapper for the same
        // list.
        EXPECT_EQ(CImageList::FromHandle(masked.GetSafeHandle()), &masked);
        // Two pixels tell the parts of an image apart: (0, 0) lies in the frame painted in the
        // mask colour, and (cx / 2, cx / 2), that is (8, 8) or (16, 16), lies in the drawn part.
        const QImage image = masked.GetQImage(0, ILD_TRANSPARENT);
        EXPECT_EQ(qAlpha(image.pixel(0, 0)), 0) << "the mask colour is transparent";
        EXPECT_EQ(image.pixel(c.cx / 2, c.cx / 2), c.centre);
        // ILD_MASK gives the mask: white where transparent, black where drawn.
        const QImage mask = masked.GetQImage(0, ILD_MASK);
        EXPECT_EQ(mask.pixel(0, 0) & 0xFFFFFF, 0xFFFFFFu);
        EXPECT_EQ(mask.pixel(c.cx / 2, c.cx / 2) & 0xFFFFFF, 0u);

        // Without a mask colour the frame is drawn as it is.
        CImageList opaque;
        // With CLR_NONE no colour is masked out, so the magenta corner stays opaque even when
        // drawn with ILD_TRANSPARENT.
        ASSERT_TRUE(opaque.Create(c.id, c.cx, 1, CLR_NONE));
        EXPECT_EQ(opaque.GetQImage(0, ILD_TRANSPARENT).pixel(0, 0), kMagenta);
    }
    CImageList missing;
    // A resource that cannot be loaded makes Create fail and leaves the object without a handle.
    EXPECT_FALSE(missing.Create(9999, 16, 1, CLR_NONE));
    EXPECT_EQ(missing.GetSafeHandle(), nullptr);
}

TEST(ImageList, DrawsWithBackgroundSelectionAndOverlay)
{
    CBitmap strip;
    ASSERT_TRUE(strip.LoadBitmap(IDB_IMAGES16));
    CImageList list;
    ASSERT_TRUE(list.Create(16, 16, ILC_COLOR32 | ILC_MASK, 4, 4));
    // Add returns the index of the first image it added. The list starts empty, so that is 0,
    // although the one strip brings in 3 images.
    EXPECT_EQ(list.Add(&strip, RGB(255, 0, 255)), 0);
    EXPECT_EQ(list.GetImageCount(), 3);
    // Overlay number 1 now stands for image 2, the green mark. Draw and the item states name the
    // overlay number, not the image index.
    EXPECT_TRUE(list.SetOverlayImage(2, 1));
    EXPECT_FALSE(list.SetOverlayImage(7, 1)) << "no such image";

    CDC dc;
    ASSERT_TRUE(dc.CreateCompatibleDC(nullptr));
    CBitmap target;
    // Five cells of 16 pixels, one for each Draw below, so every style can be checked on its own
    // patch of white.
    ASSERT_TRUE(target.CreateCompatibleBitmap(&dc, 80, 16));
    CBitmap* old = dc.SelectObject(&target);
    dc.FillSolidRect(0, 0, 80, 16, RGB(255, 255, 255));
    EXPECT_TRUE(list.Draw(&dc, 0, CPoint(0, 0), ILD_TRANSPARENT));
    // Set only after the first Draw. ILD_NORMAL fills the second cell's corner with this black,
    // while the later ILD_TRANSPARENT cells ignore it: pixel (48, 0) is still white.
    list.SetBkColor(RGB(0, 0, 0));
    EXPECT_TRUE(list.Draw(&dc, 0, CPoint(16, 0), ILD_NORMAL));
    EXPECT_TRUE(list.Draw(&dc, 1, CPoint(32, 0), ILD_TRANSPARENT | INDEXTOOVERLAYMASK(1)));
    EXPECT_TRUE(list.Draw(&dc, 0, CPoint(48, 0), ILD_TRANSPARENT | ILD_SELECTED));
    EXPECT_FALSE(list.Draw(&dc, 5, CPoint(64, 0), ILD_NORMAL));
    // The bitmap is selected out of the device context before its pixels are read.
    dc.SelectObject(old);
    const QImage image = target.GetQPixmap()->toImage().convertToFormat(QImage::Format_RGB32);

    EXPECT_EQ(image.pixel(0, 0), qRgb(255, 255, 255)) << "transparent: the background shows";
    EXPECT_EQ(image.pixel(8, 8), kRed);
    EXPECT_EQ(image.pixel(16, 0), qRgb(0, 0, 0)) << "normal: the list's background colour";
    EXPECT_EQ(image.pixel(24, 8), kRed);
    // Cell 2 starts at x = 32. The mark covers its lower left at (34, 13), while blue at (44, 2)
    // shows that the rest of image 1 is left as it was.
    EXPECT_EQ(image.pixel(32 + 2, 13), kGreen) << "the overlay over the image";
    EXPECT_EQ(image.pixel(32 + 12, 2), kBlue);
    EXPECT_NE(image.pixel(48 + 8, 8), kRed) << "selected: blended with the highlight";
    EXPECT_EQ(image.pixel(48, 0), qRgb(255, 255, 255));
    // The list has images 0 to 2, so drawing index 5 fails and must leave the cell untouched: 16 *
    // 16 = 256 white pixels.
    EXPECT_EQ(Count(image, QRect(64, 0, 16, 16), qRgb(255, 255, 255)), 256);

    // Removing one image takes the count from 3 to 2; an index of -1 empties the list.
    EXPECT_TRUE(list.Remove(0));
    EXPECT_EQ(list.GetImageCount(), 2);
    EXPECT_TRUE(list.Remove(-1));
    EXPECT_EQ(list.GetImageCount(), 0);
}

TEST(ImageList, TreeAndListDrawEachItemsImage)
{
    CWnd parent;
    ASSERT_TRUE(parent.CreateEx(0, nullptr, "images", WS_POPUP | WS_VISIBLE, 0, 0, 400, 200, nullptr, nullptr));
    CImageList images;
    ASSERT_TRUE(images.Create(IDB_IMAGES16, 16, 1, RGB(255, 0, 255)));

    CTreeCtrl tree;
    ASSERT_TRUE(tree.Create(WS_CHILD | WS_VISIBLE, CRect(0, 0, 200, 200), &parent, 1));
    const HTREEITEM red = tree.InsertItem("red", 0, 0);
    const HTREEITEM blue = tree.InsertItem("blue", 1, 1);
    const HTREEITEM marked = tree.InsertItem("marked", 1, 1);
    // The mask limits the change to the overlay bits. The item keeps only the number 1, so the
    // overlay can be assigned to an image afterwards, on the next line.
    tree.SetItemState(marked, INDEXTOOVERLAYMASK(1), TVIS_OVERLAYMASK);
    images.SetOverlayImage(2, 1);

    // Each item's image lies within its row.
    const auto imageArea = [&](HTREEITEM h) {
        CRect row;
        EXPECT_TRUE(tree.GetItemRect(h, &row, FALSE));
        // CRect's bottom is exclusive, but a QRect made from two points includes both, hence the -
        // 1. A row from 0 to 18 covers y = 0 to 17, and x = 199 is the last column of the 200
        // pixel tree.
        return QRect(QPoint(0, row.top), QPoint(199, row.bottom - 1));
    };
    ASSERT_TRUE(PumpUntil([&] { return parent.GetWidget()->isVisible(); }));
    QImage before = tree.GetWidget()->grab().toImage().convertToFormat(QImage::Format_RGB32);
    EXPECT_EQ(Count(before, QRect(0, 0, 200, 200), kRed), 0) << "no list, no images";

    // SetImageList returns the list that was set before, which is null the first time.
    EXPECT_EQ(tree.SetImageList(&images, TVSIL_NORMAL), nullptr);
    EXPECT_EQ(tree.GetImageList(TVSIL_NORMAL), &images);
    const QImage shown = GrabRgb(tree);
    // The thresholds are lower bounds, since a 16 by 16 image has 256 pixels and part of them is
    // frame.
    EXPECT_GE(Count(shown, imageArea(red), kRed), 100);
    EXPECT_EQ(Count(shown, imageArea(red), kBlue), 0);
    EXPECT_GE(Count(shown, imageArea(blue), kBlue), 200);
    // "blue" and "marked" use the same image 1, so no green here shows that the overlay belongs to
    // the item and not to the image.
    EXPECT_EQ(Count(shown, imageArea(blue), kGreen), 0);
    EXPECT_GE(Count(shown, imageArea(marked), kGreen), 20) << "the overlay of the item's state";

    CListCtrl list;
    ASSERT_TRUE(list.Create(WS_CHILD | WS_VISIBLE | LVS_REPORT, CRect(200, 0, 400, 200), &parent, 2));
    list.InsertColumn(0, "Name", LVCFMT_LEFT, 150);
    // The images run opposite to the rows, row 0 with image 1 and row 1 with image 0, so a row
    // index mistaken for an image index would be noticed.
    list.InsertItem(0, "blue", 1);
    list.InsertItem(1, "red", 0);
    EXPECT_EQ(list.SetImageList(&images, LVSIL_SMALL), nullptr);
    EXPECT_EQ(list.GetImageList(LVSIL_SMALL), &images);
    EXPECT_EQ(list.GetImageList(LVSIL_NORMAL), nullptr);
    LVITEM item{};
    item.mask = LVIF_IMAGE;
    item.iItem = 1;
    ASSERT_TRUE(list.GetItem(&item));
    EXPECT_EQ(item.iImage, 0);
    const QImage rows = GrabRgb(list);
    // The grab is in the list's own coordinates, so the area starts at 0 although the control sits
    // at x = 200 in its parent.
    EXPECT_GE(Count(rows, QRect(0, 0, 200, 200), kBlue), 200);
    EXPECT_GE(Count(rows, QRect(0, 0, 200, 200), kRed), 100);

    // A list deleted while the tree shows it draws nothing more.
    images.DeleteImageList();
    EXPECT_EQ(tree.GetImageList(TVSIL_NORMAL), nullptr);
    tree.GetWidget()->update();
    const QImage after = GrabRgb(tree);
    EXPECT_EQ(Count(after, QRect(0, 0, 200, 200), kRed), 0);
    EXPECT_EQ(Count(after, QRect(0, 0, 200, 200), kBlue), 0);
}

// With LVS_EX_SUBITEMIMAGES a sub-item shows the image it was given, in its
// own column only; without the style a sub-item's image is not kept.
TEST(ImageList, ListSubItemsShowTheirOwnImages)
{
    CWnd parent;
    ASSERT_TRUE(parent.CreateEx(0, nullptr, "subitems", WS_POPUP | WS_VISIBLE, 0, 0, 300, 100, nullptr, nullptr));
    CImageList images;
    ASSERT_TRUE(images.Create(IDB_IMAGES16, 16, 1, RGB(255, 0, 255)));
    CListCtrl list;
    ASSERT_TRUE(list.Create(WS_CHILD | WS_VISIBLE | LVS_REPORT, CRect(0, 0, 300, 100), &parent, 1));
    list.InsertColumn(0, "Name", LVCFMT_LEFT, 100);
    list.InsertColumn(1, "One", LVCFMT_LEFT, 100);
    list.InsertColumn(2, "Two", LVCFMT_LEFT, 100);
    list.SetImageList(&images, LVSIL_SMALL);
    list.InsertItem(0, "row", 0);
    LVITEM item{};
    item.mask = LVIF_IMAGE;
    item.iItem = 0;
    item.iSubItem = 2;
    item.iImage = 1;
    ASSERT_TRUE(list.SetItem(&item));
    // Overwritten before reading back, so the value checked next must come from the control and
    // not from the SetItem call above.
    item.iImage = 0;
    ASSERT_TRUE(list.GetItem(&item));
    EXPECT_EQ(item.iImage, I_IMAGENONE) << "not kept without the style";

    // Or-ing keeps the extended styles already set. The image has to be given again below because
    // the first attempt was not kept.
    list.SetExtendedStyle(list.GetExtendedStyle() | LVS_EX_SUBITEMIMAGES);
    item.iImage = 1;
    ASSERT_TRUE(list.SetItem(&item));
    item.iImage = 0;
    ASSERT_TRUE(list.GetItem(&item));
    EXPECT_EQ(item.iImage, 1);
    item.iSubItem = 1;
    ASSERT_TRUE(list.GetItem(&item));
    EXPECT_EQ(item.iImage, I_IMAGENONE);
    item.iSubItem = 0;
    ASSERT_TRUE(list.GetItem(&item));
    EXPECT_EQ(item.iImage, 0) << "the row's own image stays";

    ASSERT_TRUE(PumpUntil([&] { return parent.GetWidget()->isVisible(); }));
    CRect row;
    ASSERT_TRUE(list.GetItemRect(0, &row, LVIR_BOUNDS));
    const QImage shown = GrabRgb(list);
    // Each column is 100 wide, so column 2 covers x = 200 to 299.
    const auto column = [&](int n) { return QRect(n * 100, 0, 100, shown.height()); };
    EXPECT_GE(Count(shown, column(0), kRed), 100) << "the row's image";
    EXPECT_EQ(Count(shown, column(1), kRed) + Count(shown, column(1), kBlue), 0) << "a sub-item without one";
    EXPECT_GE(Count(shown, column(2), kBlue), 100) << "the sub-item's own image";
    EXPECT_EQ(Count(shown, column(2), kRed), 0);
}

TEST(ImageList, DragImageFollowsTheMouseOverTheLockedWindow)
{
    CWnd wnd;
    ASSERT_TRUE(wnd.CreateEx(0, nullptr, "drag", WS_POPUP | WS_VISIBLE, 0, 0, 200, 100, nullptr, nullptr));
    CImageList images;
    ASSERT_TRUE(images.Create(IDB_IMAGES16, 16, 1, RGB(255, 0, 255)));
    EXPECT_FALSE(CImageList::DragMove(CPoint(1, 1))) << "no drag yet";

    // The hot spot (8, 8) is the middle of the 16 pixel image, so the drag point always falls on
    // its red centre.
    ASSERT_TRUE(images.BeginDrag(0, CPoint(8, 8)));
    ASSERT_TRUE(CImageList::DragEnter(&wnd, CPoint(50, 50)));
    QImage image = GrabRgb(wnd);
    EXPECT_EQ(image.pixel(50, 50), kRed) << "the hot spot lies at the point";
    // With the hot spot at 50, the image starts at 50 - 8 = 42, so (43, 43) is one pixel inside
    // its masked frame.
    EXPECT_NE(image.pixel(43, 43), kMagenta) << "the mask shows the window";

    ASSERT_TRUE(CImageList::DragMove(CPoint(120, 60)));
    image = GrabRgb(wnd);
    EXPECT_EQ(image.pixel(120, 60), kRed);
    // Moving has to restore what lay under the image at its former place.
    EXPECT_NE(image.pixel(50, 50), kRed);
    POINT at{}, hot{};
    // The drag belongs to no single list object and is reached through static calls. The first
    // point is the last DragMove position, the second the hot spot given to BeginDrag.
    ASSERT_NE(CImageList::GetDragImage(&at, &hot), nullptr);
    EXPECT_EQ(at.x, 120);
    EXPECT_EQ(hot.x, 8);

    // Hiding only takes the image off the window; the drag goes on and TRUE brings the image back.
    ASSERT_TRUE(CImageList::DragShowNolock(FALSE));
    EXPECT_EQ(Count(GrabRgb(wnd), QRect(0, 0, 200, 100), kRed), 0);
    ASSERT_TRUE(CImageList::DragShowNolock(TRUE));
    EXPECT_GT(Count(GrabRgb(wnd), QRect(0, 0, 200, 100), kRed), 100);
    ASSERT_TRUE(CImageList::DragLeave(&wnd));
    EXPECT_EQ(Count(GrabRgb(wnd), QRect(0, 0, 200, 100), kRed), 0);
    // DragLeave took the image off the window, but the drag lasts until EndDrag. After that there
    // is no image to return, and DragEnter fails.
    CImageList::EndDrag();
    EXPECT_EQ(CImageList::GetDragImage(nullptr, nullptr), nullptr);
    EXPECT_FALSE(CImageList::DragEnter(&wnd, CPoint(10, 10)));
}

TEST(ImageList, ItemDragImagesShowTheItemsImageAndText)
{
    CWnd parent;
    ASSERT_TRUE(parent.CreateEx(0, nullptr, "items", WS_POPUP | WS_VISIBLE, 0, 0, 400, 200, nullptr, nullptr));
    CImageList images;
    ASSERT_TRUE(images.Create(IDB_IMAGES16, 16, 1, RGB(255, 0, 255)));
    CTreeCtrl tree;
    ASSERT_TRUE(tree.Create(WS_CHILD | WS_VISIBLE, CRect(0, 0, 200, 200), &parent, 1));
    tree.SetImageList(&images, TVSIL_NORMAL);
    const HTREEITEM shortItem = tree.InsertItem("red", 0, 0);
    const HTREEITEM longItem = tree.InsertItem("a much longer red item", 0, 0);
    CListCtrl list;
    ASSERT_TRUE(list.Create(WS_CHILD | WS_VISIBLE | LVS_REPORT, CRect(200, 0, 400, 200), &parent, 2));
    list.InsertColumn(0, "Name", LVCFMT_LEFT, 150);
    list.SetImageList(&images, LVSIL_SMALL);
    list.InsertItem(0, "blue", 1);
    list.InsertItem(1, "red", 0);
    ASSERT_TRUE(PumpUntil([&] { return parent.GetWidget()->isVisible(); }));

    // The item's image at the left, its text (dark pixels) to the right of it.
    const auto check = [](CImageList* drag, QRgb imageColour) {
        // This assertion returns from the lambda only, so the test asserts both pointers again
        // before it dereferences them.
        ASSERT_NE(drag, nullptr);
        EXPECT_EQ(drag->GetImageCount(), 1);
        const QImage image = drag->GetQImage(0, ILD_NORMAL).convertToFormat(QImage::Format_RGB32);
        ASSERT_GE(image.height(), 16);
        EXPECT_GE(Count(image, QRect(0, 0, 16, image.height()), imageColour), 100);
        int dark = 0;
        // The text search starts at x = 18, clear of the 16 pixel image. Image pixels would count
        // as dark themselves: qGray is 87 for pure red and 39 for pure blue, both below 128.
        for (int y = 0; y < image.height(); ++y)
            for (int x = 18; x < image.width(); ++x)
                dark += qGray(image.pixel(x, y)) < 128;
        EXPECT_GT(dark, 10) << "the item's text";
    };
    // The caller owns the returned list, so a unique_ptr deletes it at the end of the test.
    std::unique_ptr<CImageList> shortDrag(tree.CreateDragImage(shortItem));
    std::unique_ptr<CImageList> longDrag(tree.CreateDragImage(longItem));
    check(shortDrag.get(), kRed);
    check(longDrag.get(), kRed);
    ASSERT_TRUE(shortDrag && longDrag);
    // Both items use image 0, so the difference in width can only come from their text.
    EXPECT_GT(longDrag->GetImageSize().cx, shortDrag->GetImageSize().cx + 40) << "as wide as the text";
    EXPECT_EQ(tree.CreateDragImage(nullptr), nullptr);

    // Starts at a position no row has, so the match with the row's top left corner proves that the
    // call filled it in.
    POINT corner{-1, -1};
    std::unique_ptr<CImageList> rowDrag(list.CreateDragImage(0, &corner));
    check(rowDrag.get(), kBlue);
    CRect row;
    ASSERT_TRUE(list.GetItemRect(0, &row, LVIR_BOUNDS));
    EXPECT_EQ(CPoint(corner), row.TopLeft());
    // The list has rows 0 and 1; these two indexes lie just outside either end.
    for (int bad : {-1, 2}) {
        EXPECT_EQ(list.CreateDragImage(bad, &corner), nullptr) << bad;
    }

    // The image made is the drag image a drag shows.
    ASSERT_TRUE(rowDrag->BeginDrag(0, CPoint(0, 0)));
    POINT hot{};
    CImageList* shown = CImageList::GetDragImage(nullptr, &hot);
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->GetImageSize(), rowDrag->GetImageSize());
    // Ends the shared drag while rowDrag still exists, so no drag is left running once its list is
    // deleted.
    CImageList::EndDrag();
}
