// The operation-in-progress window.
#include <monitorapp/dlgcontrolthread.h>

#include "apptestfixture_p.h"
#include "monitorres.h"

#include <monitor/crzcolobj.h>

namespace monitor {

namespace {

// Shows a window while a collaboration's operation thread runs: Attach starts a 100 ms timer, and
// its handler calls Detach once the thread or the collaboration has gone.
constexpr UINT_PTR kWatchTimer = 21;
constexpr UINT kWatchPeriodMs = 100;

} // namespace

BEGIN_MESSAGE_MAP(DlgControlThread, CDialog)
    ON_WM_TIMER()
END_MESSAGE_MAP()

DlgControlThread::DlgControlThread(CWnd* pParent) : CDialog(IDD_CONTROL_THREAD, pParent) {}

BOOL DlgControlThread::CreateHidden()
{
    if (!Create(IDD_CONTROL_THREAD, m_pParentWnd))
        return FALSE;
    ShowWindow(SW_HIDE);
    return TRUE;
}

void DlgControlThread::Attach(CRZColObj* pCollaboration, int nMode)
{
    m_nMode = nMode;
    // With nothing to watch, a call to Attach ends the current watch too.
    if (pCollaboration == nullptr || !pCollaboration->HasOperationThread() || nMode == 0) {
        Detach();
        return;
    }
    m_pCollaboration = pCollaboration;
    CenterWindow();
    ShowWindow(SW_SHOW);
    apptest::Note("progress", "shown\t" + pCollaboration->GetName());
    // A running timer is kept, so attaching again only changes the collaboration being watched.
    if (m_nTimer == 0)
        m_nTimer = SetTimer(kWatchTimer, kWatchPeriodMs, nullptr);
}

void DlgControlThread::Detach()
{
    if (m_nTimer != 0)
        KillTimer(m_nTimer);
    m_nTimer = 0;
    // Read before the pointer is cleared, so "hidden" is noted only after a real watch.
    const bool bWasShown = m_pCollaboration != nullptr;
    m_pCollaboration = nullptr;
    m_nMode = 1;
    ShowWindow(SW_HIDE);
    if (bWasShown)
        apptest::Note("progress", "hidden");
}

// The order of the tests matters: the object is asked for its thread only once it is known to be
// live.
void DlgControlThread::OnTimer(UINT_PTR)
{
    // The collaboration may have gone with a disconnect meanwhile.
    if (m_pCollaboration == nullptr || CRZObj::IsLiveObject(m_pCollaboration) == 0 ||
        !m_pCollaboration->HasOperationThread())
        Detach();
}

} // namespace monitor
