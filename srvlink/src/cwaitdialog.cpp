#include <srvlink2/cwaitdialog.h>

#include <srvlink2/crzrelservice.h>
#include <srvlink2/crzserver.h>
#include <srvlink2/srvlink2.h>

#include "srvlinkres.h"

#include <afx/cdataexchange.h>
#include <utils/resourcedll.h>

#include <chrono>
#include <mutex>
#include <thread>

namespace srvlink2 {

// What a dialog and the tickets of its waits share. A worker may outlive the
// wait it served and even the dialog, so it reaches the dialog only through
// this, under the lock.
struct CWaitTicket::State {
    std::mutex lock;
    unsigned long generation = 0; // of the current wait
    unsigned long finished = 0;   // the last wait whose worker delivered
    CWaitDialog* dialog = nullptr;
    HWND hWnd = nullptr;
};

CWaitTicket::CWaitTicket(std::shared_ptr<State> state, unsigned long generation)
    : m_state(std::move(state)),
      m_generation(generation)
{}

bool CWaitTicket::Finish(const std::function<void()>& deliver)
{
    if (!m_state || m_finished)
        return false;
    m_finished = true;
    // Under the lock, Stop cannot give the wait up halfway through a delivery.
    std::lock_guard<std::mutex> guard(m_state->lock);
    if (!m_state->dialog || m_state->generation != m_generation)
        return false;
    bool delivered = true;
    if (deliver) {
        try {
            deliver();
        } catch (...) {
            delivered = false;
        }
    }
    m_state->finished = m_generation;
    m_state->dialog->SetRunning(false);
    ::PostMessage(m_state->hWnd, WM_KICKIDLE, 0, 0);
    return delivered;
}

BEGIN_MESSAGE_MAP(CWaitDialog, CDialog)
    ON_BN_CLICKED(IDC_WAIT_STOP, OnStop)
    ON_MESSAGE(WM_WAITDIALOG_CLOSE, OnOk)
END_MESSAGE_MAP()

CWaitDialog::CWaitDialog(CRZRelService* pOwner)
    : CDialog(IDD_WAIT_DIALOG, nullptr),
      m_pOwner(pOwner),
      m_state(std::make_shared<CWaitTicket::State>())
{
    m_state->dialog = this;
}

CWaitDialog::~CWaitDialog()
{
    std::lock_guard<std::mutex> guard(m_state->lock);
    m_state->dialog = nullptr;
}

CWaitDialog* CWaitDialog::CreateFor(CRZRelService* pOwner)
{
    auto* dialog = new CWaitDialog(pOwner);
    CResSwap swap(GetSrvlinkDialogResourceHandle());
    if (!dialog->Create(IDD_WAIT_DIALOG, nullptr)) {
        delete dialog;
        return nullptr;
    }
    return dialog;
}

CWaitTicket CWaitDialog::BeginWait()
{
    std::lock_guard<std::mutex> guard(m_state->lock);
    ++m_state->generation;
    m_state->hWnd = m_hWnd;
    SetRunning(true);
    return CWaitTicket(m_state, m_state->generation);
}

void CWaitDialog::GiveUpWait()
{
    std::lock_guard<std::mutex> guard(m_state->lock);
    ++m_state->generation;
}

int CWaitDialog::Wait(CRZRelService* pOwner, std::function<void(CWaitTicket&)> work)
{
    SetOwner(pOwner);
    CWaitTicket ticket = BeginWait();
    const unsigned long generation = ticket.m_generation;
    std::thread& worker = pOwner->GetWorker();
    // The last wait's worker had delivered or was given up, so this is quick.
    if (worker.joinable())
        worker.join();
    worker = std::thread([ticket = std::move(ticket), work = std::move(work)]() mutable {
        try {
            work(ticket);
        } catch (...) {
            // The work reports its own failures; the wait ends all the same.
        }
        ticket.Finish();
    });
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    const int result = IsRunning() ? RunModalLoop(0) : 1;
    bool delivered = false;
    {
        std::lock_guard<std::mutex> guard(m_state->lock);
        delivered = m_state->finished == generation;
        if (!delivered)
            ++m_state->generation;
    }
    // A worker that delivered is only returning; any other is given up.
    if (worker.joinable()) {
        if (delivered)
            worker.join();
        else
            worker.detach();
    }
    return result;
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
    if (m_pOwner) {
        std::thread& worker = m_pOwner->GetWorker();
        if (worker.joinable())
            worker.detach();
        m_pOwner->ReleaseServices();
        if (CRZServer* server = m_pOwner->GetServer())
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
