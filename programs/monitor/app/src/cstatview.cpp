// What the statistics views share (the polling mode, the interval and its
// timer, the update speed, fitting the frame), the update-speed dialog,
// the server's statistics view and the way to a component's statistics.
#include <monitorapp/cstatviews.h>

#include <monitorapp/cmainframe.h>
#include <monitorapp/cmonitorapp.h>

#include "apptestfixture_p.h"
#include "monitorres.h"

#include <monitor/crzserver.h>

#include <utils/resourcedll.h>

#include <afx/cdataexchange.h>
#include <afx/cspinbuttonctrl.h>
#include <afx/msgbox.h>

#include <QPalette>
#include <QWidget>

namespace monitor {

// ---- the update speed ----

int UpdatesPerMinute(int nIntervalMs)
{
    // An interval of 5000 ms gives 12. An interval of 0, which means no polling, gives 0 and
    // avoids the division.
    return nIntervalMs > 0 ? 60000 / nIntervalMs : 0;
}

DlgUpdateSpeed::DlgUpdateSpeed(CWnd* pParent) : CDialog(IDD_UPDATE_SPEED, pParent) {}

BOOL DlgUpdateSpeed::OnInitDialog()
{
    CDialog::OnInitDialog();
    // The control is attached only once; a spin control that already has its window is just given
    // its range again.
    if (m_spin.GetSafeHwnd() != nullptr || m_spin.SubclassDlgItem(IDC_SPEED_SPIN, this)) {
        m_spin.SetRange32(0, 60);
        m_spin.SetBase(10);
    }
    // Shows the value the caller put into m_nValue before DoModal.
    SetDlgItemInt(IDC_SPEED, static_cast<UINT>(m_nValue), FALSE);
    return TRUE;
}

// The text is read as unsigned, so "-3" is no number here. On bad input the base class is not
// called: the dialog stays open and m_nValue keeps its former value.
void DlgUpdateSpeed::OnOK()
{
    BOOL bNumber = FALSE;
    const int nValue = static_cast<int>(GetDlgItemInt(IDC_SPEED, &bNumber, FALSE));
    if (!bNumber || nValue < 0 || nValue > 60) {
        AfxMessageBox(DllLoadString(IDS_SPEED_RANGE), MB_OK | MB_ICONEXCLAMATION);
        return;
    }
    m_nValue = nValue;
    CDialog::OnOK();
}

// ---- the views' common part ----

IMPLEMENT_DYNAMIC(CStatisticsView, CFormView)

BEGIN_MESSAGE_MAP(CStatisticsView, CFormView)
    ON_WM_TIMER()
    ON_WM_DESTROY()
    ON_WM_SIZE()
    ON_WM_LBUTTONUP()
    ON_COMMAND(ID_UPDATE_SPEED, OnUpdateSpeed)
END_MESSAGE_MAP()

CStatisticsView::CStatisticsView(UINT nIDTemplate, int nMode) : CFormView(nIDTemplate), m_nMode(nMode) {}

CMainFrame* CStatisticsView::Frame() const
{
    return dynamic_cast<CMainFrame*>(GetParentFrame());
}

// Has to succeed before a view sets up its lists. False means there is no session or main frame;
// the view then stays uninitialised and its timer, size and refresh handlers do nothing.
bool CStatisticsView::EnterPollMode()
{
    CMonitorApp* pApp = CMonitorApp::Get();
    CMainFrame* pFrame = Frame();
    if (pApp == nullptr || pApp->GetServer() == nullptr || pFrame == nullptr)
        return false;
    // The system view no longer takes the state changes.
    pApp->GetServer()->SetSystemView(nullptr);
    pFrame->SetPollMode(m_nMode);
    // Only mode 4 keeps the resource bar; the others hide it. The message is sent, not posted, so
    // the frame has dealt with it before the interval is read.
    if (m_nMode != 4) {
        pFrame->SetResourceBarShown(false);
        pFrame->SendMessage(WM_MONITOR_RESOURCE_BAR, 0, 0);
    }
    m_nInterval = pFrame->GetInterval(m_nMode);
    return true;
}

void CStatisticsView::StartTimer()
{
    if (m_nInterval <= 0)
        return;
    // Tries the ids 1 to 19 until SetTimer accepts one. With a timer already running the loop does
    // not start, so a new interval needs StopTimer first.
    for (UINT_PTR id = 1; id <= 19 && m_nTimer == 0; ++id)
        m_nTimer = SetTimer(id, static_cast<UINT>(m_nInterval), nullptr);
}

void CStatisticsView::StopTimer()
{
    if (m_nTimer != 0)
        KillTimer(m_nTimer);
    // Zero is the sign that no timer runs: StartTimer relies on it, and a second stop does
    // nothing.
    m_nTimer = 0;
}

void CStatisticsView::FitFrame()
{
    if (CFrameWnd* pFrame = GetParentFrame())
        pFrame->RecalcLayout();
    // FALSE lets the frame grow as well as shrink to the form's size; the layout is brought up to
    // date before that.
    ResizeParentToFit(FALSE);
}

void CStatisticsView::ColourList(CListCtrl& list)
{
    QWidget* pWidget = list.GetWidget();
    if (pWidget == nullptr)
        return;
    const COLORREF colour = ::GetSysColor(COLOR_SCROLLBAR);
    // The palette is changed as a copy and set again, so the other colours stay. Base is the
    // background behind the rows.
    QPalette palette = pWidget->palette();
    palette.setColor(QPalette::Base, QColor(GetRValue(colour), GetGValue(colour), GetBValue(colour)));
    pWidget->setPalette(palette);
}

void CStatisticsView::OnTimer(UINT_PTR)
{
    // A timer message may only refresh once the lists have their columns.
    if (m_bInitialised)
        Refresh();
}

void CStatisticsView::OnDestroy()
{
    if (m_bInitialised)
        StopTimer();
    CFormView::OnDestroy();
}

void CStatisticsView::OnSize(UINT nType, int cx, int cy)
{
    // Sizes that arrive while the window is still being created are not passed on to the form.
    if (m_bInitialised)
        CFormView::OnSize(nType, cx, cy);
}

void CStatisticsView::OnLButtonUp(UINT, CPoint)
{
    FitFrame();
}

// The speed is entered as updates per minute and kept as milliseconds. Afterwards the timer
// matches the new value, or is off for 0.
void CStatisticsView::OnUpdateSpeed()
{
    CMainFrame* pFrame = Frame();
    if (pFrame == nullptr)
        return;
    DlgUpdateSpeed dialog(this);
    dialog.m_nValue = UpdatesPerMinute(m_nInterval);
    if (dialog.DoModal() != IDOK)
        return;
    StopTimer();
    if (dialog.m_nValue > 0) {
        // 7 a minute gives 8571 ms, and the dialog turns that back into 7; for the permitted 1 to
        // 60 the rounding does not change the number shown next time.
        m_nInterval = 60000 / dialog.m_nValue;
        pFrame->SetInterval(m_nMode, m_nInterval);
        StartTimer();
    } else {
        // The view keeps its interval; the frame stops polling for it.
        pFrame->SetInterval(m_nMode, 0);
    }
    CString strNote;
    strNote.Format("%d\t%d\t%d", m_nMode, pFrame->GetInterval(m_nMode), m_nTimer != 0 ? 1 : 0);
    apptest::Note("speed", strNote);
}

// ---- the server's statistics ----

IMPLEMENT_DYNCREATE(DlgServerState, CStatisticsView)

DlgServerState::DlgServerState() : CStatisticsView(IDD_SERVER_STATS, 2) {}

void DlgServerState::DoDataExchange(CDataExchange* pDX)
{
    CStatisticsView::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_SRV_POOLS, m_pools);
    DDX_Control(pDX, IDC_SRV_QUEUES, m_queues);
}

void DlgServerState::OnInitialUpdate()
{
    // The base class runs the data exchange, which attaches m_pools and m_queues to their
    // controls; before it the lists cannot be used.
    CStatisticsView::OnInitialUpdate();
    if (!EnterPollMode())
        return;
    ColourList(m_pools);
    ColourList(m_queues);
    CRect client;
    m_pools.GetClientRect(&client);
    int w = client.Width();
    // The name takes two sixths and the four figures one each: a width of 600 gives 198 + 4 * 100
    // = 598. The few pixels held back keep the columns within the list.
    m_pools.InsertColumn(0, "         ", LVCFMT_LEFT, 2 * w / 6 - 2);
    int nColumn = 1;
    for (UINT nId : {IDS_POOL_IDLE, IDS_POOL_INUSE, IDS_POOL_MAXIMUM, IDS_POOL_PEAK})
        m_pools.InsertColumn(nColumn++, DllLoadString(nId), LVCFMT_LEFT, w / 6);
    m_queues.GetClientRect(&client);
    w = client.Width();
    m_queues.InsertColumn(0, DllLoadString(IDS_QUEUE_NAME), LVCFMT_LEFT, w / 2 - 4);
    m_queues.InsertColumn(1, DllLoadString(IDS_QUEUE_DEPTH), LVCFMT_LEFT, w / 4 - 2);
    m_queues.InsertColumn(2, DllLoadString(IDS_QUEUE_MAXIMUM), LVCFMT_LEFT, w / 4 - 2);
    if (CFrameWnd* pFrame = GetParentFrame())
        pFrame->RecalcLayout();
    // Set after the columns exist and before the timer starts, because OnTimer refreshes only when
    // it is set.
    m_bInitialised = true;
    StartTimer();
    apptest::Note("statview", "DlgServerState");
}

namespace {

// Rows of a table: the key, then its texts.
void FillList(CListCtrl& list, const TextColumns& table, int nColumns)
{
    // The rows are built anew at each refresh, so entries that are gone from the table vanish from
    // the list too.
    list.DeleteAllItems();
    int nItem = 0;
    for (const auto& [key, row] : table) {
        list.InsertItem(nItem, key.c_str());
        // Column 0 holds the key, so text k goes to column k + 1. A list of 5 columns takes four
        // texts; further ones are dropped, and a shorter row leaves its last cells empty.
        for (int k = 0; k + 1 < nColumns && k < static_cast<int>(row.size()); ++k)
            list.SetItemText(nItem, k + 1, row[static_cast<size_t>(k)]);
        ++nItem;
    }
}

} // namespace

void DlgServerState::Refresh()
{
    CMainFrame* pFrame = Frame();
    if (pFrame == nullptr)
        return;
    // Works on a copy, so the fields and both lists show the same poll.
    const ServerStatistics figures = pFrame->CopyServerStatistics();
    SetDlgItemText(IDC_SRV_MAXIMUM, figures.strMaxConnections);
    SetDlgItemText(IDC_SRV_INUSE, figures.strInUse);
    SetDlgItemText(IDC_SRV_PEAK, figures.strHighWaterMark);
    FillList(m_pools, figures.pools, 5);
    FillList(m_queues, figures.queues, 3);
    CString strNote;
    m_nPollsShown = figures.nPolls;
    strNote.Format("DlgServerState\t%d", figures.nPolls);
    apptest::Note("statrefresh", strNote);
}

// The pointers lead into this view and hold only as long as it exists, so the caller uses them at
// once.
std::vector<std::pair<const char*, CListCtrl*>> DlgServerState::Lists()
{
    return {{"pools", &m_pools}, {"queues", &m_queues}};
}

std::vector<int> DlgServerState::Fields() const
{
    return {IDC_SRV_MAXIMUM, IDC_SRV_INUSE, IDC_SRV_PEAK};
}

// ---- the way in ----

void ShowStatisticsOf(CRZObj* pObject)
{
    // The object travels as a bare pointer in the message, so it must still exist when the frame
    // handles it.
    CMonitorApp* pApp = CMonitorApp::Get();
    // Posted: the view that asks is replaced by the switch, so it must have
    // returned from its handler first.
    if (CMainFrame* pFrame = pApp != nullptr ? pApp->GetMainFrame() : nullptr)
        pFrame->PostMessage(WM_MONITOR_SHOW_STATISTICS, 0, reinterpret_cast<LPARAM>(pObject));
}

// Notes what the controls show and not the figures behind them, so the notes also cover the way
// from the figures to the screen. With bRefresh the view is brought up to date first.
void NoteStatistics(bool bRefresh)
{
    CMonitorApp* pApp = CMonitorApp::Get();
    CMainFrame* pFrame = pApp != nullptr ? pApp->GetMainFrame() : nullptr;
    auto* pView = pFrame != nullptr ? dynamic_cast<CStatisticsView*>(pFrame->GetActiveView()) : nullptr;
    if (pView != nullptr && bRefresh && pView->IsInitialised())
        pView->Refresh();
    if (pView != nullptr) {
        for (auto& [pszName, pList] : pView->Lists()) {
            const int nColumns = pList->GetColumnCount();
            for (int i = 0; i < pList->GetItemCount(); ++i) {
                // A row is the list's name and then its cells with tabs between: a queue "A" with
                // 3 and 9 becomes "queues", "A", "3", "9".
                CString strRow = pszName;
                for (int k = 0; k < nColumns; ++k)
                    strRow += "\t" + pList->GetItemText(i, k);
                apptest::Note("statrow", strRow);
            }
        }
        for (int nId : pView->Fields()) {
            CString strText;
            pView->GetDlgItemText(nId, strText);
            CString strLine;
            strLine.Format("%d\t%s", nId, strText.GetString());
            apptest::Note("statfield", strLine);
        }
    }
    CDlgConnectorResource* pBar = pFrame != nullptr ? pFrame->GetResourceBar() : nullptr;
    if (pBar != nullptr && pFrame->IsResourceBarShown()) {
        // Relies on the bar's text fields having their ids between these two; numbers in the range
        // without a control are skipped.
        for (int nId = IDC_RB_CALL_USAGE; nId <= IDC_RB_EVENT_SPAWNED; ++nId) {
            if (pBar->GetDlgItem(nId) == nullptr)
                continue;
            CString strText;
            pBar->GetDlgItemText(nId, strText);
            CString strLine;
            strLine.Format("%d\t%s", nId, strText.GetString());
            apptest::Note("barfield", strLine);
        }
    }
    // Written even without a view or bar, so a reader of the notes knows that nothing more
    // follows.
    apptest::Note("statistics", "end");
}

} // namespace monitor
