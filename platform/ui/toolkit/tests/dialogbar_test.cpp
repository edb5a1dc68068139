// The bottom dialog bar: a toolkit dialog bar on a template docked along the
// bottom of a frame, its owner-drawn controls drawn by the bar itself (a
// gauge and a scrolling graph painted off screen and copied in one step), its
// figures set through the bar, its own messages answered by it.
#include "kittestids.h"
#include "kittestutil.h"

#include <afx/afxwin.h>
#include <toolkit/secdialogbar.h>
#include <toolkit/secframewnd.h>

#include <QDockWidget>
#include <QImage>
#include <QMainWindow>
#include <QPushButton>

#include <gtest/gtest.h>

#include <set>

namespace {

constexpr UINT kRefresh = WM_USER + 92;
constexpr COLORREF kLit = RGB(255, 255, 0);
constexpr COLORREF kGrid = RGB(0, 150, 100);
constexpr COLORREF kCurve = RGB(255, 0, 0);

// Draws a usage gauge (lit pairs of strokes for the share in use, a percent
// text, a caption written upwards) and a history graph (dotted grid, curve).
class CResourceBar : public SECDialogBar {
public:
    int m_nUsed = 0; // of 10
    int m_nPhase = 0;
    std::set<int> m_drawn;

protected:
    afx_msg void OnDrawItem(int nIDCtl, LPDRAWITEMSTRUCT lpDrawItemStruct)
    {
        m_drawn.insert(nIDCtl);
        CDC* screen = CDC::FromHandle(lpDrawItemStruct->hDC);
        const CRect rect(lpDrawItemStruct->rcItem);
        CDC mem;
        mem.CreateCompatibleDC(screen);
        CBitmap bitmap;
        bitmap.CreateCompatibleBitmap(screen, rect.Width(), rect.Height());
        CBitmap* oldBitmap = mem.SelectObject(&bitmap);
        mem.FillSolidRect(0, 0, rect.Width(), rect.Height(), RGB(0, 0, 0));
        mem.SetBkMode(TRANSPARENT);
        if (nIDCtl == IDC_GAUGE) {
            CPen lit(PS_SOLID, 2, kLit);
            CPen* oldPen = mem.SelectObject(&lit);
            for (int k = 0; k <= m_nUsed; ++k) {
                const int y = rect.Height() - 20 - 3 * k;
                mem.MoveTo(10, y);
                mem.LineTo(rect.Width() / 2 - 1, y);
                mem.MoveTo(rect.Width() / 2 + 1, y);
                mem.LineTo(rect.Width() - 10, y);
            }
            mem.SelectObject(oldPen);
            mem.SetTextColor(kLit);
            CString percent;
            percent.Format("%d%%", m_nUsed * 10);
            mem.TextOut(rect.Width() / 2 - 4 * percent.GetLength(), rect.Height() - 14, percent);
            CFont upwards;
            upwards.CreateFont(12, 0, 900, 900, FW_NORMAL, FALSE, FALSE, 0, ANSI_CHARSET, OUT_DEFAULT_PRECIS,
                               CLIP_DEFAULT_PRECIS, PROOF_QUALITY, VARIABLE_PITCH | FF_SWISS, "Arial");
            CFont* oldFont = mem.SelectObject(&upwards);
            mem.TextOut(0, rect.Height() - 2, "Usage");
            mem.SelectObject(oldFont);
        } else {
            CPen grid(PS_DOT, 1, kGrid);
            CPen* oldPen = mem.SelectObject(&grid);
            const int step = (rect.Height() - 4) / 5;
            for (int i = 0; i < 6; ++i) {
                mem.MoveTo(0, 2 + i * step);
                mem.LineTo(rect.Width(), 2 + i * step);
            }
            for (int x = rect.Width() - m_nPhase; x >= 0; x -= 20) {
                mem.MoveTo(x, 0);
                mem.LineTo(x, rect.Height());
            }
            CPen curve(PS_SOLID, 1, kCurve);
            mem.SelectObject(&curve);
            mem.MoveTo(rect.Width(), 2 + 5 * step);
            mem.LineTo(0, 2);
            mem.SelectObject(oldPen);
        }
        screen->BitBlt(0, 0, rect.Width(), rect.Height(), &mem, 0, 0, SRCCOPY);
        mem.SelectObject(oldBitmap);
    }
    afx_msg LRESULT OnRefresh(WPARAM wParam, LPARAM)
    {
        m_nUsed = static_cast<int>(wParam);
        m_nPhase = m_nPhase + 5 > 15 ? 0 : m_nPhase + 5;
        CString figure;
        figure.Format("%d", m_nUsed);
        SetDlgItemText(IDC_FIGURE, figure);
        GetDlgItem(IDC_GAUGE)->Invalidate(FALSE);
        GetDlgItem(IDC_GRAPH)->Invalidate(FALSE);
        return 1;
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CResourceBar, SECDialogBar)
    ON_WM_DRAWITEM()
    ON_MESSAGE(kRefresh, OnRefresh)
END_MESSAGE_MAP()

QColor PixelOf(QWidget* widget, int x, int y)
{
    return widget->grab().toImage().pixelColor(x, y);
}

// How many pixels of a colour the widget shows.
int CountOf(QWidget* widget, COLORREF colour)
{
    const QImage image = widget->grab().toImage();
    const QColor want(GetRValue(colour), GetGValue(colour), GetBValue(colour));
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            n += image.pixelColor(x, y) == want;
    return n;
}

TEST(BottomDialogBar, DocksAlongTheBottomAndDrawsItsOwnControls)
{
    auto* frame = new SECFrameWnd;
    ASSERT_TRUE(frame->Create(nullptr, "resources"));
    frame->GetMainWindow()->resize(700, 420);
    frame->GetMainWindow()->setCentralWidget(new QWidget); // where the view would be
    frame->EnableDocking(CBRS_ALIGN_ANY);
    CResourceBar bar;
    ASSERT_TRUE(bar.Create(frame, IDD_RESOURCE_BAR, CBRS_BOTTOM | WS_VISIBLE, 3875));
    bar.EnableDocking(CBRS_ALIGN_ANY);
    frame->DockControlBarEx(&bar, AFX_IDW_DOCKBAR_BOTTOM, 1, 1, 1.0f, 180);
    frame->ShowWindow(SW_SHOW);
    QMainWindow* main = frame->GetMainWindow();
    QDockWidget* dock = bar.GetDockWidget();
    EXPECT_EQ(main->dockWidgetArea(dock), Qt::BottomDockWidgetArea);
    ASSERT_TRUE(PumpUntil([&] { return dock->isVisible() && bar.m_drawn.size() == 2; }));
    EXPECT_GE(dock->width(), main->width() - 4) << "the bar spans the frame";

    // The bar's own message sets its figures and redraws its controls.
    EXPECT_EQ(bar.SendMessage(kRefresh, 7, 0), 1);
    CString figure;
    bar.GetDlgItemText(IDC_FIGURE, figure);
    EXPECT_STREQ(figure, "7");
    bar.m_drawn.clear();
    ASSERT_TRUE(PumpUntil([&] { return bar.m_drawn.size() == 2; }));

    QWidget* gauge = bar.GetDlgItem(IDC_GAUGE)->GetWidget();
    QWidget* graph = bar.GetDlgItem(IDC_GRAPH)->GetWidget();
    // Off-screen drawing copied whole: black where nothing was drawn, the
    // lit strokes of the gauge (8 pairs of 2 pixels), the graph's grid and curve.
    EXPECT_EQ(PixelOf(gauge, gauge->width() - 2, 2), QColor(Qt::black));
    EXPECT_GT(CountOf(gauge, kLit), 8 * 2 * 2 * (gauge->width() / 2 - 12)) << "lit strokes and the percent text";
    EXPECT_GT(CountOf(graph, kGrid), 6 * graph->width() / 4) << "a dotted grid";
    EXPECT_GT(CountOf(graph, kCurve), graph->width() / 2);
    // The caption written upwards is taller than wide near the left edge.
    const QImage image = gauge->grab().toImage();
    int top = image.height(), right = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < 9; ++x)
            if (const QColor c = image.pixelColor(x, y); c.red() > 120 && c.green() > 120 && c.blue() < 80) {
                top = std::min(top, y);
                right = std::max(right, x);
            }
    EXPECT_LT(top, image.height() - 25) << "the caption rises from the bottom";
    EXPECT_LE(right, 8);
    EXPECT_GT(dock->y(), main->height() / 3) << "docked below the client area";
    GrabForLooking(main, "dialogbar-bottom");

    // Hidden and shown again by the frame, as a watched component needs it.
    frame->ShowControlBar(&bar, FALSE, TRUE);
    EXPECT_FALSE(dock->isVisibleTo(main));
    frame->ShowControlBar(&bar, TRUE, FALSE);
    EXPECT_TRUE(dock->isVisibleTo(main));
    frame->DestroyWindow();
}

} // namespace
