// Graphs and gauges of a statistics form: each is one owner-drawn control
// that its form paints off screen and copies in one step (a scrolling graph
// of three series over a dotted grid; three vertical scales with captions
// written upwards), and repaints when its figures change.
#include "kittestids.h"
#include "kittestutil.h"

#include <afx/afxwin.h>
#include <afx/cformview.h>

#include <QImage>
#include <QMainWindow>

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <vector>

namespace {

constexpr COLORREF kRate = RGB(0, 0, 255);
constexpr COLORREF kQueue = RGB(255, 0, 0);
constexpr COLORREF kLoad = RGB(20, 200, 20);
constexpr COLORREF kGridLines = RGB(0, 150, 100);

class CGraphDoc : public CDocument {
    DECLARE_DYNCREATE(CGraphDoc)
};
IMPLEMENT_DYNCREATE(CGraphDoc, CDocument)

class CGraphForm : public CFormView {
    DECLARE_DYNCREATE(CGraphForm)
public:
    CGraphForm() : CFormView(IDD_GRAPH_FORM) {}
    // Each figure is a share of the graph's height: 0 lies on the lowest grid line, 1 on the
    // highest. Nothing clamps them, so a figure outside that range is drawn beyond the grid.
    struct Sample {
        double rate, queued, load;
    };
    std::vector<Sample> m_history; // oldest first
    std::map<int, int> m_paints;   // control id -> times drawn

    // Needs the form's controls to exist. Painting happens later, from the event loop, so several
    // samples added in a row may be shown by a single repaint. FALSE skips erasing, as the
    // painters fill the whole control anyway.
    void AddSample(const Sample& s)
    {
        m_history.push_back(s);
        GetDlgItem(IDC_RATE_GRAPH)->Invalidate(FALSE);
        GetDlgItem(IDC_SCALES)->Invalidate(FALSE);
    }

protected:
    // Draws one series from the newest sample at the right edge back to the left, 5 pixels per
    // sample, until the history or the width runs out. With right at 300, the 61 newest samples
    // fit. The member pointer picks the figure, so one routine serves all three series.
    static void Series(CDC& dc, const std::vector<Sample>& history, double Sample::*value, COLORREF colour, int width,
                       int right, int top, int bottom)
    {
        CPen pen(PS_SOLID, width, colour);
        CPen* old = dc.SelectObject(&pen);
        int x = right;
        for (auto it = history.rbegin(); it != history.rend() && x >= 0; ++it, x -= 5) {
            // y grows downwards, hence the subtraction: with top 2 and bottom 102, a value of 0.25
            // gives 102 - 25 = 77.
            const int y = bottom - static_cast<int>((*it).*value * (bottom - top));
            // The newest sample only sets the starting point, so a history of one sample draws no
            // line.
            if (it == history.rbegin())
                dc.MoveTo(x, y);
            else
                dc.LineTo(x, y);
        }
        // The pen must be out of the device context before it is destroyed at the end of the
        // scope.
        dc.SelectObject(old);
    }

    // Paints back to front: black ground, grid, then the series from the widest pen to the
    // thinnest, so that where two curves run together the wider one still shows beside the
    // narrower.
    void DrawGraph(CDC& dc, const CRect& r)
    {
        dc.FillSolidRect(0, 0, r.Width(), r.Height(), RGB(0, 0, 0));
        CPen grid(PS_DOT, 1, kGridLines);
        CPen* old = dc.SelectObject(&grid);
        // In the opaque background mode the gaps of a dotted pen are filled with this colour, so
        // they stay black.
        dc.SetBkColor(RGB(0, 0, 0));
        // Whole-number division: a height of 104 gives a step of 20 and lines at 2, 22, 42, 62, 82
        // and 102. A remainder is left as a strip below the last line.
        const int step = (r.Height() - 4) / 5;
        for (int i = 0; i < 6; ++i) {
            dc.MoveTo(0, 2 + i * step);
            dc.LineTo(r.Width(), 2 + i * step);
        }
        for (int x = r.Width(); x >= 0; x -= 20) {
            dc.MoveTo(x, 0);
            dc.LineTo(x, r.Height());
        }
        dc.SelectObject(old);
        // The same limits as the outer grid lines, so the curves and the grid share one scale.
        const int top = 2, bottom = 2 + 5 * step;
        Series(dc, m_history, &Sample::rate, kRate, 3, r.Width() - 1, top, bottom);
        Series(dc, m_history, &Sample::queued, kQueue, 2, r.Width() - 1, top, bottom);
        Series(dc, m_history, &Sample::load, kLoad, 1, r.Width() - 1, top, bottom);
    }

    void DrawScales(CDC& dc, const CRect& r)
    {
        dc.FillSolidRect(0, 0, r.Width(), r.Height(), GetSysColor(COLOR_BTNFACE));
        dc.SetBkMode(TRANSPARENT);
        CFont upwards;
        // The angles are in tenths of a degree: 900 turns the text by 90 degrees, so it runs
        // upwards from a starting point near the bottom.
        upwards.CreateFont(12, 0, 900, 900, FW_NORMAL, FALSE, FALSE, 0, ANSI_CHARSET, OUT_DEFAULT_PRECIS,
                           CLIP_DEFAULT_PRECIS, PROOF_QUALITY, VARIABLE_PITCH | FF_SWISS, "Arial");
        const COLORREF colours[3] = {RGB(0, 128, 0), kQueue, kRate};
        const char* captions[3] = {"Load", "Queue", "Rate"};
        const int third = r.Width() / 3;
        for (int s = 0; s < 3; ++s) {
            // Each scale hangs on the right edge of its third. For a width of 90, the second has
            // right at 60, ticks starting at 53 and its axis at 57; its caption starts at 30.
            const int right = (s + 1) * third;
            CPen pen(PS_SOLID, 1, colours[s]);
            CPen* oldPen = dc.SelectObject(&pen);
            const int tick = (r.Height() - 2) / 5;
            for (int i = 0; i < 6; ++i) {
                dc.MoveTo(right - 7, 1 + i * tick);
                dc.LineTo(right - 2, 1 + i * tick);
            }
            dc.MoveTo(right - 3, 3);
            dc.LineTo(right - 3, r.Height() - 3);
            dc.SelectObject(oldPen);
            dc.SetTextColor(colours[s]);
            CFont* oldFont = dc.SelectObject(&upwards);
            dc.TextOut(s * third, r.Height() - 2, captions[s]);
            dc.SelectObject(oldFont);
        }
    }

    afx_msg void OnDrawItem(int nIDCtl, LPDRAWITEMSTRUCT lpDrawItemStruct)
    {
        // Only the two controls painted here are taken; a request for another goes to the base
        // class.
        if (nIDCtl != IDC_RATE_GRAPH && nIDCtl != IDC_SCALES) {
            CFormView::OnDrawItem(nIDCtl, lpDrawItemStruct);
            return;
        }
        ++m_paints[nIDCtl];
        CDC* screen = CDC::FromHandle(lpDrawItemStruct->hDC);
        const CRect r(lpDrawItemStruct->rcItem);
        CDC mem;
        mem.CreateCompatibleDC(screen);
        CBitmap bitmap;
        bitmap.CreateCompatibleBitmap(screen, r.Width(), r.Height());
        CBitmap* old = mem.SelectObject(&bitmap);
        if (nIDCtl == IDC_RATE_GRAPH)
            DrawGraph(mem, r);
        else
            DrawScales(mem, r);
        // The copy goes to the origin and uses only the size of the rectangle, so the control's
        // device context is taken to start at its own top left corner.
        screen->BitBlt(0, 0, r.Width(), r.Height(), &mem, 0, 0, SRCCOPY);
        // The bitmap is declared after the memory context and so destroyed before it; it has to be
        // deselected first.
        mem.SelectObject(old);
    }
    DECLARE_MESSAGE_MAP()
};
IMPLEMENT_DYNCREATE(CGraphForm, CFormView)

BEGIN_MESSAGE_MAP(CGraphForm, CFormView)
    ON_WM_DRAWITEM()
END_MESSAGE_MAP()

int CountIn(const QImage& image, COLORREF colour)
{
    const QColor want(GetRValue(colour), GetGValue(colour), GetBValue(colour));
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            n += image.pixelColor(x, y) == want;
    return n;
}

TEST(Graphs, AFormPaintsItsGraphAndScalesOffScreen)
{
    // The template creates the document, frame and form from their runtime classes, which is why
    // the document and form are declared DYNCREATE. A null file name opens a new document.
    CSingleDocTemplate docTemplate(IDR_FIRST, RUNTIME_CLASS(CGraphDoc), RUNTIME_CLASS(CFrameWnd),
                                   RUNTIME_CLASS(CGraphForm));
    CDocument* doc = docTemplate.OpenDocumentFile(nullptr);
    ASSERT_NE(doc, nullptr);
    POSITION pos = doc->GetFirstViewPosition();
    auto* form = static_cast<CGraphForm*>(doc->GetNextView(pos));
    ASSERT_NE(form, nullptr);
    CFrameWnd* frame = form->GetParentFrame();
    frame->GetMainWindow()->resize(560, 260);
    // The rate swings between 0.1 and 0.9, the queue climbs from 0 to 0.95 every 20 samples, and
    // the load stays flat at 0.25.
    for (int i = 0; i < 60; ++i)
        form->AddSample({0.5 + 0.4 * std::sin(i / 5.0), (i % 20) / 20.0, 0.25});
    ASSERT_TRUE(PumpUntil([&] { return form->m_paints[IDC_RATE_GRAPH] > 0 && form->m_paints[IDC_SCALES] > 0; }));

    const QImage graph = form->GetDlgItem(IDC_RATE_GRAPH)->GetWidget()->grab().toImage();
    const QImage scales = form->GetDlgItem(IDC_SCALES)->GetWidget()->grab().toImage();
    const int width = graph.width();
    // The highest grid line is at y = 2 and the nearest verticals are at width and width - 20, so
    // this pixel lies between them.
    EXPECT_EQ(graph.pixelColor(width - 10, 1), QColor(Qt::black)) << "black between the lines";
    EXPECT_GT(CountIn(graph, kRate), width * 2) << "the rate 3 pixels wide";
    EXPECT_GT(CountIn(graph, kQueue), width);
    // The load is drawn last, so no other curve covers it.
    EXPECT_GT(CountIn(graph, kLoad), width / 2) << "the load 1 pixel wide";
    EXPECT_GT(CountIn(graph, kGridLines), width) << "the dotted grid";
    const QColor face(GetRValue(GetSysColor(COLOR_BTNFACE)), GetGValue(GetSysColor(COLOR_BTNFACE)),
                      GetBValue(GetSysColor(COLOR_BTNFACE)));
    // The middle of the first third: the caption keeps to its left side and the ticks to its last
    // 7 pixels, so the plain face colour shows here.
    EXPECT_EQ(scales.pixelColor(scales.width() / 6, 2), face);
    // Each caption stands upright in its third: some of its pixels well above the bottom.
    int top = scales.height();
    // Scans the leftmost 9 columns, where the first caption stands, for the highest pixel that
    // differs from the face. If nothing is drawn there, top keeps the full height and the check
    // below fails.
    for (int y = 0; y < scales.height(); ++y)
        for (int x = 0; x < 9; ++x)
            if (scales.pixelColor(x, y) != face)
                top = std::min(top, y);
    EXPECT_LT(top, scales.height() - 20);

    // A new sample repaints both.
    const int before = form->m_paints[IDC_RATE_GRAPH];
    form->AddSample({1.0, 1.0, 1.0});
    ASSERT_TRUE(PumpUntil([&] { return form->m_paints[IDC_RATE_GRAPH] > before; }));
    GrabForLooking(frame->GetMainWindow(), "graphs-form");
    frame->SendMessage(WM_CLOSE);
    // Pumped while docTemplate still exists, so messages left by the close are handled before it
    // goes out of scope.
    AfxPumpMessages();
}

} // namespace
