// The small buttons: the close button's cross over a push-button face
// (raised, then pushed), and the bitmap button that swaps one colour of its
// bitmaps as it loads them.
#include <mapwrightui/csmallbuttons.h>

#include <mapwrightres.h>

#include <QAbstractButton>
#include <QImage>
#include <QPainter>
#include <QPixmap>
#include <QWidget>

#include <gtest/gtest.h>

namespace {

// Grabbing renders the widget into a pixmap, so the window need not be shown. Format_RGB32 makes
// each pixel opaque, so it compares equal to a qRgb() value, whose alpha is 255.
QImage ButtonImage(CWnd& button)
{
    return button.GetWidget()->grab().toImage().convertToFormat(QImage::Format_RGB32);
}

// COLORREF keeps red in its lowest byte, QRgb keeps blue there, so the channels are moved one by
// one. RGB(200, 10, 20) is 0x00140AC8, while qRgb(200, 10, 20) is 0xFFC80A14.
QRgb RgbOfSys(int nIndex)
{
    const COLORREF colour = GetSysColor(nIndex);
    return qRgb(GetRValue(colour), GetGValue(colour), GetBValue(colour));
}

// A bitmap without a pixmap gives a null QImage of size 0x0, which a caller's size check catches
// before any pixel is read.
QImage BitmapImage(const CBitmap& bitmap)
{
    return bitmap.GetQPixmap() != nullptr ? bitmap.GetQPixmap()->toImage().convertToFormat(QImage::Format_RGB32)
                                          : QImage();
}

TEST(SmallButtons, CloseButtonDrawsTheCrossOverARaisedOrPushedFace)
{
    CWnd parent;
    ASSERT_TRUE(parent.CreateEx(0, nullptr, "host", WS_POPUP, 0, 0, 100, 60, nullptr, nullptr));
    CCloseButton button;
    ASSERT_TRUE(button.Create("", WS_CHILD | WS_VISIBLE | BS_OWNERDRAW, CRect(0, 0, 24, 24), &parent, 10));
    const QImage raised = ButtonImage(button);
    // setDown changes only the pressed look and emits no clicked signal. The raised picture has to
    // be grabbed before this.
    qobject_cast<QAbstractButton*>(button.GetWidget())->setDown(true);
    const QImage pushed = ButtonImage(button);

    const QRgb black = qRgb(0, 0, 0);
    // In the 24x24 button one diagonal has x == y and the other x + y == 24, as in (18, 6). (2, 2)
    // lies on the first but outside the inset, so no cross is expected there.
    struct Probe {
        int x, y;
        bool bCross;
    };
    // On both diagonals (inset by 4) and off them.
    const Probe probes[] = {{12, 12, true}, {6, 6, true},   {18, 18, true}, {18, 6, true},
                            {6, 18, true},  {12, 5, false}, {5, 12, false}, {2, 2, false}};
    // The same points are expected in both states: pushing changes the face, not these cross
    // pixels.
    for (const QImage& image : {raised, pushed})
        for (const Probe& probe : probes)
            EXPECT_EQ(image.pixel(probe.x, probe.y) == black, probe.bCross) << probe.x << "," << probe.y;
    // The cross ends 4 pixels in: the corners are the face's frame.
    EXPECT_EQ(raised.pixel(0, 0), RgbOfSys(COLOR_BTNHIGHLIGHT));
    // The top left corner turns from light to dark when pushed, which shows that the two grabs
    // really differ in state.
    EXPECT_EQ(pushed.pixel(0, 0), RgbOfSys(COLOR_3DDKSHADOW));
    EXPECT_EQ(raised.pixel(2, 12), RgbOfSys(COLOR_BTNFACE));

    // The picture to look at: raised and pushed side by side.
    QImage both(52, 24, QImage::Format_RGB32);
    // A new QImage holds uninitialised pixels, and the gap between the pictures (x 24 to 27) is
    // never drawn on.
    both.fill(Qt::white);
    QPainter painter(&both);
    painter.drawImage(0, 0, raised);
    painter.drawImage(28, 0, pushed);
    painter.end();
    both.scaled(both.size() * 4).save(QString::fromStdString(testing::TempDir() + "mapwright-closebutton.png"));
    parent.DestroyWindow();
}

// One case of loading: the colours, the four ids, the result, which
// bitmaps are loaded afterwards and whether the up bitmap was recoloured.
struct LoadCase {
    // Shown through SCOPED_TRACE when a check of this case fails.
    const char* pszName;
    bool bReplace;
    UINT nUp, nDown, nFocus, nDisabled;
    BOOL bResult;
    bool bUp, bDown, bFocus, bDisabled;
};

// An id that is asked for but cannot be loaded, so LoadBitmaps answers FALSE; an id of 0 is
// skipped without failing.
constexpr UINT kMissing = 9999;

// The result and the loaded flags are independent: a missing down bitmap gives FALSE, yet the up
// and focus bitmaps stay loaded.
const LoadCase kLoadCases[] = {
    {"equal colours: the bitmaps unchanged", false, IDB_TREE_COLLAPSED, IDB_TREE_EXPANDED, IDB_TREE_COMBO,
     IDB_TREE_COLLAPSED, TRUE, true, true, true, true},
    {"replaced in all four", true, IDB_TREE_COLLAPSED, IDB_TREE_EXPANDED, IDB_TREE_COMBO, IDB_TREE_COLLAPSED, TRUE,
     true, true, true, true},
    {"ids of 0 are not asked for", true, IDB_TREE_COLLAPSED, 0, 0, 0, TRUE, true, false, false, false},
    {"a missing down bitmap: false, the others kept", true, IDB_TREE_COLLAPSED, kMissing, IDB_TREE_COMBO, 0, FALSE,
     true, false, true, false},
    {"a missing up bitmap: false at once", true, kMissing, IDB_TREE_EXPANDED, IDB_TREE_COMBO, IDB_TREE_COLLAPSED, FALSE,
     false, false, false, false},
};

TEST(SmallButtons, ColourReplacingButtonLoadsItsBitmaps)
{
    CBitmap plain;
    ASSERT_TRUE(plain.LoadBitmap(IDB_TREE_COLLAPSED));
    const QImage plainUp = BitmapImage(plain);
    // The colour to replace is read from the bitmap itself, so at least pixel (0, 0) must change.
    const QRgb from = plainUp.pixel(0, 0);
    const COLORREF crFrom = RGB(qRed(from), qGreen(from), qBlue(from));
    const COLORREF crTo = RGB(200, 10, 20);

    CWnd parent;
    ASSERT_TRUE(parent.CreateEx(0, nullptr, "host", WS_POPUP, 0, 0, 100, 60, nullptr, nullptr));
    for (const LoadCase& c : kLoadCases) {
        SCOPED_TRACE(c.pszName);
        CColorReplaceBitmapButton button;
        // Both colours start at 0 and so are equal; the case without SetReplaceColors relies on
        // this.
        EXPECT_EQ(button.GetReplaceFrom(), 0u);
        EXPECT_EQ(button.GetReplaceTo(), 0u);
        ASSERT_TRUE(button.Create("", WS_CHILD | WS_VISIBLE | BS_OWNERDRAW, CRect(0, 0, 16, 16), &parent, 11));
        // Bitmaps of an earlier load are released first.
        ASSERT_TRUE(button.LoadBitmaps(IDB_TREE_COMBO, IDB_TREE_COMBO, IDB_TREE_COMBO, IDB_TREE_COMBO));
        // The colours must be set before the next load, because they are applied while loading.
        if (c.bReplace)
            button.SetReplaceColors(crFrom, crTo);
        EXPECT_EQ(button.LoadBitmaps(c.nUp, c.nDown, c.nFocus, c.nDisabled), c.bResult);
        // The earlier load filled all four bitmaps, so a null pixmap here also proves that the old
        // one was released.
        EXPECT_EQ(button.m_bitmap.GetQPixmap() != nullptr, c.bUp);
        EXPECT_EQ(button.m_bitmapSel.GetQPixmap() != nullptr, c.bDown);
        EXPECT_EQ(button.m_bitmapFocus.GetQPixmap() != nullptr, c.bFocus);
        EXPECT_EQ(button.m_bitmapDisabled.GetQPixmap() != nullptr, c.bDisabled);
        if (!c.bUp)
            continue;
        const QImage up = BitmapImage(button.m_bitmap);
        // Equal sizes keep the pixel loop below within both images.
        ASSERT_EQ(up.size(), plainUp.size());
        for (int y = 0; y < up.height(); ++y)
            for (int x = 0; x < up.width(); ++x) {
                // Only exact matches of the source colour change; every other pixel must equal the
                // plain bitmap's.
                const QRgb expected =
                    c.bReplace && plainUp.pixel(x, y) == from ? qRgb(200, 10, 20) : plainUp.pixel(x, y);
                ASSERT_EQ(up.pixel(x, y), expected) << x << "," << y;
            }
        // What the button paints is the recoloured bitmap.
        EXPECT_EQ(ButtonImage(button).pixel(0, 0), up.pixel(0, 0));
        // Only the "replaced in all four" case meets all three conditions, so the picture is
        // written once.
        if (c.bReplace && c.bResult && c.bDown) {
            QImage both(40, 16, QImage::Format_RGB32);
            both.fill(Qt::white);
            QPainter painter(&both);
            painter.drawImage(0, 0, plainUp);
            painter.drawImage(24, 0, ButtonImage(button));
            painter.end();
            both.scaled(both.size() * 4)
                .save(QString::fromStdString(testing::TempDir() + "mapwright-colourbutton.png"));
        }
        button.DestroyWindow();
    }
    parent.DestroyWindow();
}

} // namespace
