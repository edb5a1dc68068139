// The resource bar of a watched connector's parallel agents: the figures
// of call- and event-triggered requests as texts, and for the parallel
// process degree and each class a usage gauge with its peak and a
// scrolling history, each drawn off screen in one owner-drawn control.
#include <monitorapp/cstatviews.h>

#include <monitorapp/cmainframe.h>

#include "apptestfixture_p.h"
#include "monitorres.h"

#include <utils/resourcedll.h>

#include <afx/cdc.h>
#include <afx/cwinapp.h>

#include <algorithm>

namespace monitor {

namespace {

constexpr COLORREF kBarParallel = RGB(255, 255, 0);
constexpr COLORREF kBarEvent = RGB(64, 159, 255);
constexpr COLORREF kBarCall = RGB(255, 0, 0);
constexpr COLORREF kBarGrid = RGB(0, 150, 100);

// What one drawing control shows.
struct Gauge {
    int nCurrent;
    int nAllocation;
    int nPeak;
    COLORREF colour;
    // Colour of the unlit marks, over which the lit ones are drawn.
    COLORREF dim;
    // Picks the caption of the peak and the side on which its second dotted line lies.
    bool bParallel;
};

enum class Class { Parallel, Event, Call, None };

// The gauge and the graph of one class give the same result. None marks a control that is not
// drawn here, and OnDrawItem leaves it alone.
Class ClassOf(int nCtl)
{
    switch (nCtl) {
    case IDC_RB_GAUGE_PARALLEL:
    case IDC_RB_GRAPH_PARALLEL: return Class::Parallel;
    case IDC_RB_GAUGE_EVENT:
    case IDC_RB_GRAPH_EVENT: return Class::Event;
    case IDC_RB_GAUGE_CALL:
    case IDC_RB_GRAPH_CALL: return Class::Call;
    default: return Class::None;
    }
}

COLORREF ColourOf(Class c)
{
    return c == Class::Parallel ? kBarParallel : c == Class::Event ? kBarEvent : kBarCall;
}

// A sample's share of its class's allocation, 0 to 1.
double ShareOf(const CDlgConnectorResource::Sample& s, Class c)
{
    int nCurrent = 0;
    int nAllocation = 0;
    switch (c) {
    case Class::Parallel:
        // The parallel process degree is shared by both kinds of request, so their usages are
        // added: 3 calls and 2 events of a degree of 10 give 0.5.
        nCurrent = s.usageCall + s.usageEvent;
        nAllocation = s.parallelDegree;
        break;
    case Class::Event:
        nCurrent = s.usageEvent;
        nAllocation = s.allocationEvent;
        break;
    default:
        nCurrent = s.usageCall;
        nAllocation = s.allocationCall;
        break;
    }
    // Nothing allocated counts as no usage and avoids the division by zero. The clamp below keeps
    // a usage above the allocation at 1, so the curve stays within its grid.
    if (nAllocation == 0)
        return 0.0;
    return std::clamp(static_cast<double>(nCurrent) / nAllocation, 0.0, 1.0);
}

} // namespace

IMPLEMENT_DYNCREATE(CDlgConnectorResource, SECDialogBar)

BEGIN_MESSAGE_MAP(CDlgConnectorResource, SECDialogBar)
    ON_MESSAGE(WM_MONITOR_RESOURCE_REFRESH, OnRefresh)
    ON_WM_DRAWITEM()
END_MESSAGE_MAP()

CDlgConnectorResource::CDlgConnectorResource()
{
    m_font.CreateFont(14, 0, 0, 0, FW_NORMAL, FALSE, FALSE, 0, ANSI_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS,
                      PROOF_QUALITY, VARIABLE_PITCH | FF_SWISS, "Arial");
}

LRESULT CDlgConnectorResource::OnRefresh(WPARAM, LPARAM)
{
    return Refresh();
}

// Takes one new set of figures, adds it to the history and has the controls redrawn. Returns 0
// without a main frame, leaving figures and history as they were.
LRESULT CDlgConnectorResource::Refresh()
{
    m_nGridPhase = m_nGridPhase + 5 > 15 ? 0 : m_nGridPhase + 5;
    auto* pFrame = dynamic_cast<CMainFrame*>(AfxGetMainWnd());
    if (pFrame == nullptr)
        return 0;
    // Kept as a copy, because the controls are drawn later, one by one, and all have to show the
    // same poll.
    m_figures = pFrame->CopyConnectorStatistics();
    // The oldest sample goes before the new one is added, so the history does not grow beyond
    // kMaxSamples.
    if (static_cast<int>(m_history.size()) >= kMaxSamples)
        m_history.pop_front();
    m_history.push_back({m_figures.nUsageCall, m_figures.nUsageEvent, m_figures.nParallelDegree,
                         m_figures.nAllocationCall, m_figures.nAllocationEvent});
    // Invalidated without erasing: OnDrawItem covers the whole control with a finished picture,
    // and an erase before it would only flicker.
    for (int nCtl : {IDC_RB_GAUGE_PARALLEL, IDC_RB_GRAPH_PARALLEL, IDC_RB_GAUGE_EVENT, IDC_RB_GRAPH_EVENT,
                     IDC_RB_GAUGE_CALL, IDC_RB_GRAPH_CALL})
        if (CWnd* pControl = GetDlgItem(nCtl))
            pControl->Invalidate(FALSE);
    // The figures are known by position: 0 spawned, 1 peak usage, 2 wait, 3 peak depth, 4 usage, 5
    // depth. The table below has to follow that order.
    const AgentFigures& event = m_figures.event;
    const AgentFigures& call = m_figures.call;
    const struct {
        int nId;
        const CString& text;
    } edits[] = {
        {IDC_RB_EVENT_USAGE, event[4]},    {IDC_RB_CALL_USAGE, call[4]},     {IDC_RB_EVENT_PEAK_USAGE, event[1]},
        {IDC_RB_CALL_PEAK_USAGE, call[1]}, {IDC_RB_EVENT_WAIT, event[2]},    {IDC_RB_CALL_WAIT, call[2]},
        {IDC_RB_EVENT_DEPTH, event[5]},    {IDC_RB_CALL_DEPTH, call[5]},     {IDC_RB_EVENT_PEAK_DEPTH, event[3]},
        {IDC_RB_CALL_PEAK_DEPTH, call[3]}, {IDC_RB_EVENT_SPAWNED, event[0]}, {IDC_RB_CALL_SPAWNED, call[0]}};
    for (const auto& edit : edits)
        SetDlgItemText(edit.nId, edit.text);
    CString strNote;
    strNote.Format("%d\t%d\t%d\t%d\t%d", m_figures.nParallelDegree, m_figures.nUsageEvent, m_figures.nUsageCall,
                   m_figures.nAllocationEvent, m_figures.nAllocationCall);
    apptest::Note("resourcefigures", strNote);
    return 1;
}

void CDlgConnectorResource::OnDrawItem(int nIDCtl, LPDRAWITEMSTRUCT lpDrawItemStruct)
{
    // Only a full redraw is served; changes of focus or selection draw nothing, as these buttons
    // only display.
    if (lpDrawItemStruct == nullptr || lpDrawItemStruct->CtlType != ODT_BUTTON ||
        (lpDrawItemStruct->itemAction & ODA_DRAWENTIRE) == 0 || ClassOf(nIDCtl) == Class::None)
        return;
    CDC* pScreen = CDC::FromHandle(lpDrawItemStruct->hDC);
    const CRect rect(lpDrawItemStruct->rcItem);
    CDC memory;
    memory.CreateCompatibleDC(pScreen);
    CBitmap bitmap;
    bitmap.CreateCompatibleBitmap(pScreen, rect.Width(), rect.Height());
    CBitmap* pOldBitmap = memory.SelectObject(&bitmap);
    memory.FillSolidRect(0, 0, rect.Width(), rect.Height(), RGB(0, 0, 0));
    // The off-screen picture starts at 0,0, whatever the control's own place; the copy to the
    // screen adds rect's corner.
    const CRect local(0, 0, rect.Width(), rect.Height());
    if (nIDCtl == IDC_RB_GAUGE_PARALLEL || nIDCtl == IDC_RB_GAUGE_EVENT || nIDCtl == IDC_RB_GAUGE_CALL)
        DrawGauge(memory, local, nIDCtl);
    else
        DrawHistory(memory, local, nIDCtl);
    pScreen->BitBlt(rect.left, rect.top, rect.Width(), rect.Height(), &memory, 0, 0, SRCCOPY);
    // The bitmap is destroyed before the memory device context and must not be selected in it by
    // then.
    memory.SelectObject(pOldBitmap);
}

// Draws three layers over each other: all marks dimmed, the lit marks for the usage, and the
// dotted line of the peak with its texts.
void CDlgConnectorResource::DrawGauge(CDC& dc, const CRect& r, int nCtl)
{
    const Class c = ClassOf(nCtl);
    const ConnectorStatistics& f = m_figures;
    Gauge g{};
    switch (c) {
    case Class::Parallel:
        g = {f.nUsageCall + f.nUsageEvent,
             f.nParallelDegree,
             f.nHighCall + f.nHighEvent,
             kBarParallel,
             RGB(100, 100, 0),
             true};
        break;
    case Class::Event: g = {f.nUsageEvent, f.nAllocationEvent, f.nHighEvent, kBarEvent, RGB(0, 65, 130), false}; break;
    default: g = {f.nUsageCall, f.nAllocationCall, f.nHighCall, kBarCall, RGB(100, 0, 0), false}; break;
    }
    const int W = r.right - r.left;
    dc.SetBkMode(TRANSPARENT);
    CFont* pOldFont = dc.SelectObject(&m_font);
    // One mark is two strokes with a gap in the middle, leaving 35 pixels free at each side for
    // the peak's texts.
    auto pair = [&](int y) {
        dc.MoveTo(r.left + 35, y);
        dc.LineTo(W / 2 - 1, y);
        dc.MoveTo(W / 2 + 1, y);
        dc.LineTo(r.right - 35, y);
    };
    CPen dim(PS_SOLID, 2, g.dim);
    CPen* pOldPen = dc.SelectObject(&dim);
    for (int k = 0; k < 10; ++k)
        pair(r.top + 4 + 3 * k);
    // Usage in tenths of the allocation. With 3 of 8, q is 3.75, so marks 0 to 3 light up at 34,
    // 31, 28 and 25 below the top, and the text says 37%. With no usage one mark is still lit.
    double q = 0.0;
    if (g.nAllocation > 0)
        q = std::clamp(10.0 * g.nCurrent / g.nAllocation, 0.0, 10.0);
    CPen lit(PS_SOLID, 2, g.colour);
    dc.SelectObject(&lit);
    for (int i = 0; i <= static_cast<int>(q); ++i)
        pair(r.top + 34 - 3 * i);
    dc.SetTextColor(g.colour);
    CString strUsage;
    strUsage.Format("%d%%", static_cast<int>(10.0 * q));
    // Centred by reckoning 8 pixels for each character, half of them to the left of the middle.
    dc.TextOut(W / 2 - 4 * strUsage.GetLength(), r.bottom - 14, strUsage);
    // A peak of 6 with 8 allocated gives 0.75; its line lies 3 * 7 = 21 pixels above the lowest
    // position, at 10 below the top, and the text says 75%.
    const double p = g.nAllocation >= 1 ? static_cast<double>(g.nPeak) / g.nAllocation : 0.0;
    const int y = r.top + 31 - 3 * static_cast<int>(10.0 * p);
    CPen dotted(PS_DOT, 1, g.colour);
    dc.SelectObject(&dotted);
    dc.SetBkColor(RGB(0, 0, 0));
    // Two dotted lines side by side make the peak visible; the second lies below the first for the
    // parallel gauge and above it for the others.
    for (int dy : {0, g.bParallel ? 1 : -1}) {
        dc.MoveTo(r.left + 35, y + dy);
        dc.LineTo(r.right - 35, y + dy);
    }
    dc.TextOut(r.left + 1, y, g.bParallel ? DllLoadString(IDS_POOL_PEAK) : CString("Peak"));
    CString strPeak;
    strPeak.Format("%d%%", static_cast<int>(100.0 * p));
    dc.TextOut(r.right - 8 * strPeak.GetLength() - 1, y, strPeak);
    // The pens made here end with this method, while the device context belongs to the caller, so
    // its own pen and font go back in.
    dc.SelectObject(pOldPen);
    dc.SelectObject(pOldFont);
}

void CDlgConnectorResource::DrawHistory(CDC& dc, const CRect& r, int nCtl)
{
    const Class c = ClassOf(nCtl);
    const int W = r.right - r.left;
    CPen grid(PS_DOT, 1, kBarGrid);
    CPen* pOldPen = dc.SelectObject(&grid);
    dc.SetBkColor(RGB(0, 0, 0));
    // Five equal bands with 2 pixels free at the top. A height of 100 gives s = 19, y0 = 2 and y5
    // = 97, and a share of 0.5 is then drawn at 97 - 47 = 50.
    const int s = (r.bottom - r.top - 4) / 5;
    const int y0 = r.top + 2;
    const int y5 = r.top + 2 + 5 * s;
    for (int i = 0; i < 6; ++i) {
        dc.MoveTo(r.left, r.top + 2 + i * s);
        dc.LineTo(r.right, r.top + 2 + i * s);
    }
    for (int x = W - m_nGridPhase; x >= 0; x -= 20) {
        dc.MoveTo(x, r.top);
        dc.LineTo(x, r.bottom);
    }
    CPen curve(PS_SOLID, 1, ColourOf(c));
    dc.SelectObject(&curve);
    int x = W;
    bool bFirst = true;
    // From the newest sample at the right edge back to the older ones, 5 pixels further left each.
    // The line continues from the last point, so the order must not change.
    for (auto it = m_history.rbegin(); it != m_history.rend(); ++it) {
        const int y = y5 - static_cast<int>(ShareOf(*it, c) * (y5 - y0));
        if (bFirst) {
            // The newest sample starts outside the control, so the curve reaches the edge even
            // when it is the only one.
            dc.MoveTo(W + 5, y);
            dc.LineTo(W, y);
            bFirst = false;
            continue;
        }
        // Older samples would fall on or beyond the left edge and are not drawn, though they stay
        // in the history.
        if (x - 5 <= 0)
            break;
        x -= 5;
        dc.LineTo(x, y);
    }
    dc.SelectObject(pOldPen);
}

} // namespace monitor
