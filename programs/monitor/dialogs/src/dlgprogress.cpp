// The operation-in-progress and current-flows windows.
#include <monitordialogs/dlgprogress.h>

#include "../res/monitordialogsids.h"
#include "dialogs_p.h"

#include <monitor/crzcolobj.h>

#include <afx/ccmdtarget.h>
#include <afx/cdataexchange.h>
#include <afx/commctrl.h>
#include <afx/crect.h>

namespace monitor {

namespace {

// Drives two windows: one shown while a collaboration runs an operation, and one listing the flows
// that have run longer than a threshold. Attach ties the first window to a collaboration and
// starts a timer; OnTimer then polls the object and calls Attach with null once the operation is
// over, which hides the window and stops the timer. The second is filled once, in OnInitDialog,
// from the flows given to its constructor.
constexpr UINT kWatchPeriodMs = 100;

// Works in whole seconds and drops leading zero units: 3725000 ms is 3725 s and gives "1 h 2 min 5
// s", while 999 ms gives "0 s". A negative time gives an empty text.
CString DefaultDuration(long long ms)
{
    CString text;
    if (ms < 0)
        return text;
    const long long s = ms / 1000;
    const long long h = s / 3600, m = (s % 3600) / 60, sec = s % 60;
    if (h > 0)
        text.Format("%lld h %lld min %lld s", h, m, sec);
    else if (m > 0)
        text.Format("%lld min %lld s", m, sec);
    else
        text.Format("%lld s", sec);
    return text;
}

} // namespace

// ---- DlgControlThread ----

BEGIN_MESSAGE_MAP(DlgControlThread, CDialog)
    ON_WM_TIMER()
END_MESSAGE_MAP()

DlgControlThread::DlgControlThread(CWnd* pParent) : CDialog(IDD_OPERATION_PROGRESS, pParent) {}

DlgControlThread::~DlgControlThread()
{
    if (m_timer != 0 && GetSafeHwnd() != nullptr)
        KillTimer(m_timer);
}

BOOL DlgControlThread::CreateHidden()
{
    // The constructor names its template without a resource library, so this scope has to be open
    // while Create looks the template up.
    CMonitorDialogsResources resources;
    if (!Create(IDD_OPERATION_PROGRESS, m_pParentWnd))
        return FALSE;
    ShowWindow(SW_HIDE);
    return TRUE;
}

void DlgControlThread::Attach(CRZColObj* collaboration)
{
    // Taken before m_attached is overwritten, since the old state decides whether a listener must
    // hear that the window went away.
    const bool wasShown = m_attached != nullptr && m_mode != 0;
    m_attached = collaboration;
    if (GetSafeHwnd() == nullptr)
        return;
    const bool show = collaboration != nullptr && m_mode != 0;
    if (show)
        CenterWindow();
    ShowWindow(show ? SW_SHOW : SW_HIDE);
    if (m_onChange && show)
        m_onChange(collaboration->GetName());
    else if (m_onChange && wasShown && !show)
        m_onChange(CString());
    if (collaboration == nullptr) {
        // Detaching also puts the mode back to 1, so a mode of 0, which keeps the window hidden,
        // lasts for one attachment.
        m_mode = 1;
        if (m_timer != 0)
            KillTimer(m_timer);
        m_timer = 0;
        return;
    }
    // Tries the ids 1 to 19 until SetTimer accepts one. A timer still running from an earlier
    // Attach is kept, as the loop then ends at once.
    for (UINT_PTR id = 1; id < 20 && m_timer == 0; ++id)
        m_timer = SetTimer(id, kWatchPeriodMs, nullptr);
}

void DlgControlThread::OnTimer(UINT_PTR)
{
    // The operation has ended, done or refused: the window goes either way.
    // The collaboration may have gone with a disconnect meanwhile.
    if (m_attached != nullptr && (CRZObj::IsLiveObject(m_attached) == 0 || !m_attached->HasOperationThread()))
        Attach(nullptr);
}

// ---- DlgCollabThread ----

BEGIN_MESSAGE_MAP(DlgCollabThread, CDialog)
    ON_WM_SIZE()
    ON_NOTIFY(LVN_ITEMCHANGED, IDC_FLOWS_LIST, OnItemChanged)
    ON_WM_CLOSE()
END_MESSAGE_MAP()

DlgCollabThread::DlgCollabThread(const CString& collaboration, std::vector<CFlowThread> flows, int thresholdHours,
                                 int thresholdMinutes, CWnd* pParent)
    : CDialog(IDD_COLLAB_FLOWS, pParent, ResHandle<kMonitorDialogsResources>),
      m_formatDuration(DefaultDuration),
      m_collaboration(collaboration),
      m_flows(std::move(flows)),
      m_hours(thresholdHours),
      m_minutes(thresholdMinutes)
{}

void DlgCollabThread::PutRequest(int item, const CFlowRequest& request)
{
    m_list.SetItemText(item, 3, request.m_destination);
    m_list.SetItemText(item, 4, request.m_application);
    m_list.SetItemText(item, 5, request.m_instance);
    m_list.SetItemText(item, 6, request.m_businessObject);
    m_list.SetItemText(item, 7, m_formatDuration(request.m_elapsedMs));
}

BOOL DlgCollabThread::OnInitDialog()
{
    CDialog::OnInitDialog();
    m_list.SubclassDlgItem(IDC_FLOWS_LIST, this);
    CRect rc;
    GetClientRect(&rc);
    for (int c = 0; c < 8; ++c)
        m_list.InsertColumn(c, DialogString(IDS_FLOW_EVENT + c), LVCFMT_CENTER, rc.Width() / 8 - 1);
    CString format;
    // The window's own caption serves as the format string, and the collaboration's name is put
    // into it.
    GetWindowText(format);
    CString title;
    title.Format(format.GetString(), m_collaboration.GetString());
    SetWindowText(title);
    m_list.DeleteAllItems();
    const long long threshold = static_cast<long long>(m_minutes) * 60000 + static_cast<long long>(m_hours) * 3600000;
    for (const CFlowThread& flow : m_flows) {
        // A flow exactly at the threshold is left out: with 1 hour 30 minutes the limit is 5400000
        // ms, and 5400001 ms is the first time listed.
        if (flow.m_elapsedMs <= threshold)
            continue;
        const int item = m_list.InsertItem(m_list.GetItemCount(), flow.m_eventId);
        m_list.SetItemText(item, 1, flow.m_businessObject);
        m_list.SetItemText(item, 2, m_formatDuration(flow.m_elapsedMs));
        for (size_t r = 0; r < flow.m_requests.size(); ++r) {
            // The first request shares the flow's row; later ones get rows whose first three
            // columns stay blank. A flow without requests still has its row.
            const int row = r == 0 ? item : m_list.InsertItem(m_list.GetItemCount(), "");
            PutRequest(row, flow.m_requests[r]);
        }
    }
    m_list.SetFocus();
    m_initialised = true;
    return FALSE;
}

void DlgCollabThread::OnSize(UINT nType, int cx, int cy)
{
    CDialog::OnSize(nType, cx, cy);
    // Size messages can arrive while the window is being created, before m_list is attached to its
    // control.
    if (m_initialised)
        m_list.MoveWindow(0, 0, cx, cy);
}

void DlgCollabThread::OnItemChanged(NMHDR*, LRESULT* pResult)
{
    *pResult = 0;
    // No row stays selected.
    const int item = m_list.GetNextItem(-1, LVNI_SELECTED);
    // Clearing the state raises this notice again, but then no row is selected and the recursion
    // ends.
    if (item >= 0)
        m_list.SetItemState(item, 0, LVIS_SELECTED);
}

void DlgCollabThread::OnClose()
{
    // Nulls the owner's pointer to this window before closing, so that the owner does not go on
    // using it.
    if (m_ownerLink != nullptr)
        *m_ownerLink = nullptr;
    CDialog::OnClose();
}

} // namespace monitor
