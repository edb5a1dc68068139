#include <srvlink2/cwaitdialog.h>

#include <srvlink2/crzrelservice.h>
#include <srvlink2/crzserver.h>
#include <srvlink2/srvlink2.h>

#include "srvlinkres.h"

#include <afx/cdataexchange.h>
#include <utils/resourcedll.h>

#include <thread>

namespace srvlink2 {

BEGIN_MESSAGE_MAP(CWaitDialog, CDialog)
    ON_BN_CLICKED(IDC_WAIT_STOP, OnStop)
    ON_MESSAGE(WM_WAITDIALOG_CLOSE, OnOk)
END_MESSAGE_MAP()

CWaitDialog::CWaitDialog(CRZRelService* pOwner) : CDialog(IDD_WAIT_DIALOG, nullptr), CWaitIndication(pOwner) {}

CWaitDialog::~CWaitDialog()
{
    // Before anything of the dialog goes: a late worker must not wake it.
    DetachTickets();
}

CWaitDialog* CWaitDialog::CreateFor(CRZRelService* pOwner)
{
    auto* dialog = new CWaitDialog(pOwner);
    CResSwap swap(GetSrvlinkDialogResourceHandle());
    if (!dialog->Create(IDD_WAIT_DIALOG, nullptr)) {
        delete dialog;
        return nullptr;
    }
    dialog->m_hWake = dialog->m_hWnd;
    return dialog;
}

void CWaitDialog::Close()
{
    DestroyWindow();
}

int CWaitDialog::WaitWhileRunning()
{
    return RunModalLoop(0);
}

void CWaitDialog::Wake()
{
    ::PostMessage(m_hWake, WM_KICKIDLE, 0, 0);
}

int CWaitDialog::RunModalLoop(DWORD)
{
    if (!IsRunning()) {
        ShowWindow(SW_HIDE);
        return 1;
    }
    m_animation.Open(IDR_WAIT_ANIMATION);
    ShowWindow(SW_SHOW);
    MSG msg{};
    while (AfxPumpMessage(&msg)) {
        if (!ContinueModal())
            return 1;
    }
    ShowWindow(SW_HIDE);
    PostQuitMessage(static_cast<int>(msg.wParam));
    return -1;
}

BOOL CWaitDialog::ContinueModal()
{
    if (IsRunning())
        return TRUE;
    ShowWindow(SW_HIDE);
    return FALSE;
}

void CWaitDialog::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_WAIT_ANIMATION, m_animation);
}

void CWaitDialog::PostNcDestroy()
{
    delete this;
}

void CWaitDialog::OnStop()
{
    GiveUpWait();
    if (CRZRelService* owner = GetOwner()) {
        std::thread& worker = owner->GetWorker();
        if (worker.joinable())
            worker.detach();
        owner->ReleaseServices();
        if (CRZServer* server = owner->GetServer())
            server->RefreshRelService();
    }
    SetRunning(false);
    OnOK();
}

LRESULT CWaitDialog::OnOk(WPARAM, LPARAM)
{
    OnOK();
    return 0;
}

} // namespace srvlink2
