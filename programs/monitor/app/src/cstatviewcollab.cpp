// A collaboration's statistics view: its figures, the rate of the last
// minute, the mean service time, a scrolling graph of rate, queue and load
// with three scales (each painted off screen in one owner-drawn control),
// its counters and the flows running longer than a chosen duration.
#include <monitorapp/cstatviews.h>

#include <monitorapp/cmainframe.h>
#include <monitorapp/cmonitorapp.h>
#include <monitorapp/cmonitordoc.h>
#include <monitorapp/formatuptime.h>

#include "apptestfixture_p.h"
#include "monitorres.h"

#include <monitor/crzobj.h>

#include <utils/resourcedll.h>

#include <afx/cdataexchange.h>
#include <afx/cdc.h>

#include <algorithm>

namespace monitor {

namespace {

// Turns the frame's polled collaboration figures into fields, lists and moving curves. On each
// refresh the view copies the figures, UpdateFigures adds their difference to a one-minute window
// and appends one sample to m_history, and the two owner-drawn controls are then invalidated.
// Their painting reads only m_history, the three scale members and the grid phase, so those must
// be up to date before the controls are redrawn. The details dialog runs modally on top of this,
// and m_pDetails lets the view end it when the view itself is destroyed.
constexpr COLORREF kGraphLoadLine = RGB(20, 200, 20);
// A darker green than the line's: this one is used on the dialog's face colour, the brighter one
// on the graph's black ground.
constexpr COLORREF kGraphLoadText = RGB(0, 128, 0);
constexpr COLORREF kGraphRate = RGB(0, 0, 255);
constexpr COLORREF kGraphQueue = RGB(255, 0, 0);
constexpr COLORREF kGraphGrid = RGB(0, 150, 100);

// A plain function rather than a method, so that OnDetails can hand it to the dialog and both show
// durations alike.
CString FlowDuration(long long nMs)
{
    CString strText;
    FormatDuration(nMs, strText);
    return strText;
}

} // namespace

// ---- the rate window ----

void SumEvents::Add(long long nEvents, long long nMilliseconds)
{
    // The new interval is in the totals before old ones are dropped, but joins the queue only
    // after the loop, so the loop cannot drop it. With 59000 ms held and 1000 ms added the sum is
    // 60000, and the oldest entries go until at most 59999 ms are left.
    m_nEvents += nEvents;
    m_nMilliseconds += nMilliseconds;
    // The test for empty ends the loop when the new interval alone is 60000 ms or more: it is then
    // kept whole, and the next call drops it.
    while (m_nMilliseconds > 59999 && !m_entries.empty()) {
        m_nEvents -= m_entries.front().nEvents;
        m_nMilliseconds -= m_entries.front().nMilliseconds;
        m_entries.pop_front();
    }
    m_entries.push_back({nEvents, nMilliseconds});
}

// ---- the view ----

IMPLEMENT_DYNCREATE(DlgCOState, CStatisticsView)

BEGIN_MESSAGE_MAP(DlgCOState, CStatisticsView)
    ON_WM_DESTROY()
    ON_WM_DRAWITEM()
    ON_WM_CTLCOLOR()
    ON_BN_CLICKED(IDC_CO_DETAILS, OnDetails)
    ON_NOTIFY_RANGE(LVN_ITEMCHANGED, IDC_CO_FLOWS, IDC_CO_COUNTERS, OnListChanged)
END_MESSAGE_MAP()

DlgCOState::DlgCOState() : CStatisticsView(IDD_COLLAB_STATS, 3)
{
    // The two 900s are tenths of a degree: the text is turned by 90 degrees and runs upwards, as
    // DrawScales needs for its captions.
    m_verticalFont.CreateFont(12, 0, 900, 900, FW_NORMAL, FALSE, FALSE, 0, ANSI_CHARSET, OUT_DEFAULT_PRECIS,
                              CLIP_DEFAULT_PRECIS, PROOF_QUALITY, VARIABLE_PITCH | FF_SWISS, "Arial");
    // The size is in tenths of a point, so 80 gives 8 point.
    m_labelFont.CreatePointFont(80, "Arial");
}

DlgCOState::~DlgCOState() = default;

void DlgCOState::DoDataExchange(CDataExchange* pDX)
{
    // The first exchange attaches the members to their controls; the list and spin calls in
    // OnInitialUpdate work only after that.
    CStatisticsView::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_CO_FLOWS, m_flows);
    DDX_Control(pDX, IDC_CO_COUNTERS, m_counters);
    DDX_Control(pDX, IDC_CO_HOURS_SPIN, m_hoursSpin);
    DDX_Control(pDX, IDC_CO_MINUTES_SPIN, m_minutesSpin);
}

std::vector<std::pair<const char*, CListCtrl*>> DlgCOState::Lists()
{
    return {{"flows", &m_flows}, {"counters", &m_counters}};
}

std::vector<int> DlgCOState::Fields() const
{
    return {IDC_CO_STARTTIME, IDC_CO_UPTIME,   IDC_CO_INPROGRESS,   IDC_CO_QUEUED,
            IDC_CO_RATE,      IDC_CO_MEANTIME, IDC_CO_MAXCONCURRENT};
}

void DlgCOState::OnInitialUpdate()
{
    CStatisticsView::OnInitialUpdate();
    // When poll mode is refused the view stays without columns and timer, and this method does not
    // set m_bInitialised.
    if (!EnterPollMode())
        return;
    // The ranges bind the spin buttons, the text limits below bind typing: three digits for the
    // hours, two for the minutes. Typed minutes can thus reach 99, and Refresh counts them as 99
    // minutes.
    m_hoursSpin.SetRange32(0, 999);
    m_minutesSpin.SetRange32(0, 59);
    SendDlgItemMessage(IDC_CO_HOURS, EM_LIMITTEXT, 3, 0);
    SendDlgItemMessage(IDC_CO_MINUTES, EM_LIMITTEXT, 2, 0);
    SetDlgItemInt(IDC_CO_HOURS, 0, FALSE);
    SetDlgItemInt(IDC_CO_MINUTES, 0, FALSE);
    CMainFrame* pFrame = Frame();
    CMonitorDoc* pDoc = pFrame != nullptr ? pFrame->GetMonitorDoc() : nullptr;
    m_pCollaboration = pDoc != nullptr ? pDoc->GetCollaboration() : nullptr;
    if (m_pCollaboration != nullptr && m_pCollaboration->IsCollaboration() != 0) {
        m_strName = m_pCollaboration->GetName();
        CString strTitle;
        // The resource text is a format with a place for one string; a translation has to keep
        // that place.
        strTitle.Format(DllLoadString(IDS_COLLAB_STATS_TITLE).GetString(), m_strName.GetString());
        SetWindowText(strTitle);
    }
    if (CWnd* pDetails = GetDlgItem(IDC_CO_DETAILS))
        pDetails->EnableWindow(FALSE);
    ColourList(m_flows);
    ColourList(m_counters);
    CRect client;
    m_flows.GetClientRect(&client);
    int w = client.Width();
    // For a list 300 wide the columns get 198 and 98, a little less than the whole width.
    m_flows.InsertColumn(0, DllLoadString(IDS_FLOW_EVENT_COL), LVCFMT_LEFT, 2 * w / 3 - 2);
    m_flows.InsertColumn(1, DllLoadString(IDS_FLOW_DURATION), LVCFMT_LEFT, w / 3 - 2);
    m_counters.GetClientRect(&client);
    w = client.Width();
    m_counters.InsertColumn(0, "     ", LVCFMT_LEFT, w / 3);
    // Each row: calls (access events), then events.
    m_counters.InsertColumn(1, DllLoadString(IDS_COUNTER_ACCESS), LVCFMT_LEFT, w / 3);
    m_counters.InsertColumn(2, DllLoadString(IDS_COUNTER_EVENTS), LVCFMT_LEFT, w / 3);
    // For the last column this setting also takes up the width that is left, including what the
    // divisions by three dropped.
    m_counters.SetColumnWidth(2, LVSCW_AUTOSIZE_USEHEADER);
    StartTimer();
    m_bInitialised = true;
    if (CFrameWnd* pParent = GetParentFrame())
        pParent->RecalcLayout();
    apptest::Note("statview", "DlgCOState\t" + m_strName);
}

void DlgCOState::OnDestroy()
{
    // The dialog object lives on the stack of OnDetails, so it is only told to end here and must
    // not be deleted.
    if (m_pDetails != nullptr) {
        m_pDetails->EndDialog(IDCANCEL);
        m_pDetails = nullptr;
    }
    m_history.clear();
    CStatisticsView::OnDestroy();
}

// To be called once for each refresh with polled figures: every call adds an interval to the
// window and a sample to the history, so a second call would move the curves on.
void DlgCOState::UpdateFigures(const CollaborationStatistics& f)
{
    const double processed = static_cast<double>(f.nProcessed);
    // A negative queue counts as 0, so it cannot pull the queue's scale or curve below the base
    // line.
    const double queued = static_cast<double>(std::max<long long>(f.nQueued, 0));
    const double inProgress = static_cast<double>(f.nConcurrent);
    const double executionTime = static_cast<double>(f.nExecutionTime);
    const double currentTime = static_cast<double>(f.nCurrentTime);
    // Falls back to 1 so that the load is never divided by zero.
    m_loadScale = f.nMaxConcurrent > 0 ? static_cast<double>(f.nMaxConcurrent) : 1.0;
    // The previous figures: the newest sample's, or the current ones at first.
    const Element previous =
        m_history.empty() ? Element{inProgress, queued, processed, executionTime, 0.0, currentTime} : m_history.back();
    // A counter that falls, for instance from 120 to 0, counts as no events instead of a negative
    // number. From 120 to 123 within 1000 ms adds 3 events and 1000 ms. The very first sample is
    // compared with itself and adds nothing.
    m_window.Add(static_cast<long long>(std::max(processed - previous.processed, 0.0)),
                 static_cast<long long>(currentTime - previous.currentTime));
    // The rate is the plain count of events in the window; during the first minute it is the count
    // so far, not projected to a full minute.
    m_currentRate = static_cast<double>(m_window.Events());
    m_highestRate = std::max(m_highestRate, m_currentRate);
    m_highestQueue = std::max(m_highestQueue, queued);
    if (static_cast<int>(m_history.size()) >= kMaxSamples) {
        const Element oldest = m_history.front();
        m_history.pop_front();
        // The scales follow the samples still shown (and the new one).
        if (oldest.rate >= m_highestRate || oldest.queued >= m_highestQueue) {
            // A rescan is needed only when the dropped sample had reached a maximum. It starts
            // from the new sample, which is not in the history yet: if the dropped rate was 12,
            // the new one is 4 and the highest left is 7, the scale becomes 7.
            m_highestRate = m_currentRate;
            m_highestQueue = queued;
            for (const Element& e : m_history) {
                m_highestRate = std::max(m_highestRate, e.rate);
                m_highestQueue = std::max(m_highestQueue, e.queued);
            }
        }
    }
    // A scale of zero would leave nothing to divide by and label the axis 0 at both ends.
    if (m_highestRate <= 0)
        m_highestRate = 1.0;
    if (m_highestQueue <= 0)
        m_highestQueue = 1.0;
    m_history.push_back({inProgress, queued, processed, executionTime, m_currentRate, currentTime});
    // The factor 1000 turns milliseconds into seconds: 1500 over 3 events gives 0.500. The value
    // -1 stands for no events yet and leads to "N/A", as a negative execution time does.
    const double mean = processed > 0 ? executionTime / (processed * 1000.0) : -1.0;
    if (processed > 0 && mean >= 0)
        m_strMeanTime.Format("%0.3f", mean);
    else
        m_strMeanTime = "N/A";
}

void DlgCOState::Refresh()
{
    CMainFrame* pFrame = Frame();
    if (pFrame == nullptr)
        return;
    BOOL bNumber = FALSE;
    // Empty or non-numeric text reads as 0, so bNumber needs no test.
    m_nHours = static_cast<int>(GetDlgItemInt(IDC_CO_HOURS, &bNumber, FALSE));
    m_nMinutes = static_cast<int>(GetDlgItemInt(IDC_CO_MINUTES, &bNumber, FALSE));
    // Runs 0, 5, 10, 15 and back to 0. The grid lines are 20 apart and samples 5 apart, so the
    // grid moves left in step with the curves.
    m_nGridPhase = m_nGridPhase + 5 > 15 ? 0 : m_nGridPhase + 5;
    const CollaborationStatistics f = pFrame->CopyCollaborationStatistics();
    // Before the frame's first poll there are no figures: a sample of
    // zeros would count every event processed so far as the rate.
    if (f.nPolls == 0)
        return;
    UpdateFigures(f);
    // No erasing is asked for, because OnDrawItem covers the whole control and erasing first would
    // flicker.
    for (int nId : {IDC_CO_GRAPH, IDC_CO_SCALES})
        if (CWnd* pControl = GetDlgItem(nId))
            pControl->Invalidate(FALSE);
    // The flows running longer than the threshold, the longest-listed first.
    m_flows.DeleteAllItems();
    // One hour and 30 minutes give 5400000 ms. With both at 0, each flow with any elapsed time at
    // all is listed.
    const long long nThreshold = m_nMinutes * 60000LL + m_nHours * 3600000LL;
    int nLong = 0;
    for (const CFlowThread& flow : f.flows) {
        if (flow.m_elapsedMs <= nThreshold)
            continue;
        // Each flow goes in at the top, so the last one in f.flows ends up first.
        m_flows.InsertItem(0, flow.m_eventId);
        m_flows.SetItemText(0, 1, FlowDuration(flow.m_elapsedMs));
        ++nLong;
    }
    if (CWnd* pDetails = GetDlgItem(IDC_CO_DETAILS))
        pDetails->EnableWindow(nLong > 0);
    m_counters.DeleteAllItems();
    int nItem = 0;
    for (const auto& [key, row] : f.totals) {
        m_counters.InsertItem(nItem, key.c_str());
        // A row with fewer than two values leaves its remaining cells blank.
        for (int k = 0; k < 2 && k < static_cast<int>(row.size()); ++k)
            m_counters.SetItemText(nItem, k + 1, row[static_cast<size_t>(k)]);
        ++nItem;
    }
    SetDlgItemText(IDC_CO_STARTTIME, DlgConnectorStateMonitor::FormatStartTime(f.strStartTime));
    SetDlgItemText(IDC_CO_UPTIME, f.strUpTime);
    SetDlgItemText(IDC_CO_INPROGRESS, f.strConcurrent);
    SetDlgItemText(IDC_CO_QUEUED, f.strQueued);
    CString strRate;
    strRate.Format("%0.1f", m_currentRate);
    SetDlgItemText(IDC_CO_RATE, strRate);
    SetDlgItemText(IDC_CO_MEANTIME, m_strMeanTime);
    SetDlgItemText(IDC_CO_MAXCONCURRENT, f.strMaxConcurrent);
    CString strNote;
    m_nPollsShown = f.nPolls;
    strNote.Format("DlgCOState\t%d", f.nPolls);
    apptest::Note("statrefresh", strNote);
}

void DlgCOState::OnListChanged(UINT nId, NMHDR* pNotify, LRESULT* pResult)
{
    *pResult = 0;
    // Clearing the selection sends this notification again, but then without the selected bit in
    // uNewState, so it ends there.
    auto* pChange = reinterpret_cast<NMLISTVIEW*>(pNotify);
    CListCtrl& list = nId == IDC_CO_FLOWS ? m_flows : m_counters;
    // Nothing stays selected in either list.
    if (pChange != nullptr && pChange->iItem >= 0 && (pChange->uNewState & LVIS_SELECTED) != 0)
        list.SetItemState(pChange->iItem, 0, LVIS_SELECTED);
}

void DlgCOState::OnDetails()
{
    CMainFrame* pFrame = Frame();
    if (pFrame == nullptr || m_pDetails != nullptr)
        return;
    // The dialog gets the flows as they are now, but the threshold read by the last refresh, not
    // what has been typed since.
    DlgCollabThread dialog(m_strName, pFrame->CopyCollaborationStatistics().flows, m_nHours, m_nMinutes, this);
    dialog.m_formatDuration = FlowDuration;
    dialog.m_ownerLink = &m_pDetails;
    // Set before DoModal, which runs its own message loop: OnDestroy may need the pointer there,
    // and a second click must find it set.
    m_pDetails = &dialog;
    dialog.DoModal();
    m_pDetails = nullptr;
}

HBRUSH DlgCOState::OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor)
{
    HBRUSH brush = CStatisticsView::OnCtlColor(pDC, pWnd, nCtlColor);
    if (pWnd == nullptr || pDC == nullptr)
        return brush;
    switch (pWnd->GetDlgCtrlID()) {
    // Set after the base class has had its turn; the three fields take the colours of their curves
    // and so serve as the graph's legend.
    case IDC_CO_INPROGRESS: pDC->SetTextColor(kGraphLoadText); break;
    case IDC_CO_QUEUED: pDC->SetTextColor(kGraphQueue); break;
    case IDC_CO_RATE: pDC->SetTextColor(kGraphRate); break;
    default: break;
    }
    return brush;
}

void DlgCOState::OnDrawItem(int nIDCtl, LPDRAWITEMSTRUCT lpDrawItemStruct)
{
    if (lpDrawItemStruct == nullptr || (nIDCtl != IDC_CO_GRAPH && nIDCtl != IDC_CO_SCALES)) {
        CStatisticsView::OnDrawItem(nIDCtl, lpDrawItemStruct);
        return;
    }
    CDC* pScreen = CDC::FromHandle(lpDrawItemStruct->hDC);
    const CRect rect(lpDrawItemStruct->rcItem);
    CDC memory;
    memory.CreateCompatibleDC(pScreen);
    CBitmap bitmap;
    // Made from the screen's context: a new memory context holds a one-pixel monochrome bitmap,
    // and a bitmap compatible with that would have no colours.
    bitmap.CreateCompatibleBitmap(pScreen, rect.Width(), rect.Height());
    CBitmap* pOldBitmap = memory.SelectObject(&bitmap);
    if (nIDCtl == IDC_CO_GRAPH)
        DrawGraph(memory, rect.Width(), rect.Height());
    else
        DrawScales(memory, rect.Width(), rect.Height());
    pScreen->BitBlt(rect.left, rect.top, rect.Width(), rect.Height(), &memory, 0, 0, SRCCOPY);
    // The bitmap must be out of the context before both are destroyed at the end of this method.
    memory.SelectObject(pOldBitmap);
}

void DlgCOState::DrawGraph(CDC& dc, int w, int h)
{
    dc.FillSolidRect(0, 0, w, h, RGB(0, 0, 0));
    CPen grid(PS_DOT, 1, kGraphGrid);
    CPen* pOldPen = dc.SelectObject(&grid);
    dc.SetBkColor(RGB(0, 0, 0));
    // Six lines enclose five bands. A height of 104 gives a step of 20 and lines at 2, 22 and so
    // on to 102, which is also the curves' base line.
    const int step = (h - 4) / 5;
    for (int i = 0; i < 6; ++i) {
        dc.MoveTo(0, 2 + i * step);
        dc.LineTo(w, 2 + i * step);
    }
    for (int x = w - m_nGridPhase; x >= 0; x -= 20) {
        dc.MoveTo(x, 0);
        dc.LineTo(x, h);
    }
    const int top = 2;
    const int bottom = 2 + 5 * step;
    auto series = [&](double Element::*value, double scale, COLORREF colour, int width) {
        CPen pen(PS_SOLID, width, colour);
        dc.SelectObject(&pen);
        int x = w;
        bool bFirst = true;
        // Goes from the newest sample at the right edge back to older ones, 5 pixels each, and
        // stops once past the left edge: a width of 300 takes at most 62 samples.
        for (auto it = m_history.rbegin(); it != m_history.rend() && x >= -5; ++it, x -= 5) {
            // A rate of 6 on a scale of 12 is a share of 0.5, so with top 2 and bottom 102 it is
            // drawn at 52. The clamp keeps a load above its maximum on the top line.
            const double share = scale > 0 ? std::clamp((*it).*value / scale, 0.0, 1.0) : 0.0;
            const int y = bottom - static_cast<int>(share * (bottom - top));
            if (bFirst)
                dc.MoveTo(x, y);
            else
                dc.LineTo(x, y);
            bFirst = false;
        }
        // The series' own pen is destroyed on return and must not be selected at that time.
        dc.SelectObject(&grid);
    };
    // Drawn from the widest pen to the thinnest, so curves that coincide still show beside each
    // other.
    series(&Element::rate, m_highestRate, kGraphRate, 3);
    series(&Element::queued, m_highestQueue, kGraphQueue, 2);
    series(&Element::inProgress, m_loadScale, kGraphLoadLine, 1);
    dc.SelectObject(pOldPen);
}

void DlgCOState::DrawScales(CDC& dc, int w, int h)
{
    dc.FillSolidRect(0, 0, w, h, ::GetSysColor(COLOR_BTNFACE));
    dc.SetBkMode(TRANSPARENT);
    const int third = w / 3;
    // The same three members scale the curves in DrawGraph, so labels and curves agree.
    const struct {
        double maximum;
        COLORREF colour;
        UINT nCaption;
    } scales[3] = {{m_loadScale, kGraphLoadText, IDS_SCALE_LOAD},
                   {m_highestQueue, kGraphQueue, IDS_SCALE_QUEUE},
                   {m_highestRate, kGraphRate, IDS_SCALE_RATE}};
    const int tick = (h - 2) / 5;
    for (int s = 0; s < 3; ++s) {
        const int left = s * third;
        const int right = left + third;
        CPen pen(PS_SOLID, 1, scales[s].colour);
        CPen* pOldPen = dc.SelectObject(&pen);
        for (int i = 0; i < 6; ++i) {
            dc.MoveTo(right - 7, 1 + i * tick);
            dc.LineTo(right - 2, 1 + i * tick);
        }
        dc.MoveTo(right - 3, 3);
        dc.LineTo(right - 3, h - 3);
        dc.SelectObject(pOldPen);
        dc.SetTextColor(scales[s].colour);
        CFont* pOldFont = dc.SelectObject(&m_labelFont);
        CString strAbove;
        for (int i = 0; i < 6; ++i) {
            CString strLabel;
            // A maximum of 3 gives 3, 2, 2, 1, 1, 0 from top to bottom, of which the second 2 and
            // the second 1 are left blank.
            strLabel.Format("%0.f", scales[s].maximum * (1.0 - 0.2 * i));
            const bool bBottom = i == 5;
            // A label like the one above stays blank; "0" only at the bottom.
            const bool bShown = bBottom || i == 0 || (strLabel != strAbove && strLabel != "0");
            strAbove = strLabel;
            if (bShown)
                dc.TextOut(left + third / 3 + 1, 1 + i * tick - (bBottom ? 9 : 3), strLabel);
        }
        dc.SelectObject(&m_verticalFont);
        // The rotated caption starts near the bottom edge and runs up from there.
        dc.TextOut(left, h - 2, DllLoadString(scales[s].nCaption));
        dc.SelectObject(pOldFont);
    }
}

} // namespace monitor
