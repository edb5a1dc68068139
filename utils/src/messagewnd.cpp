#include <utils/messagewnd.h>

#include "utilsmain_p.h"
#include "utilsres.h"

#include <utils/resourcedll.h>

#include <afx/cbutton.h>
#include <afx/cdc.h>
#include <afx/cstatic.h>
#include <afx/cwnd.h>
#include <afx/winmsg.h>
#include <afx/wingdi.h>
#include <win/sync.h>
#include <win/thread.h>

#include <QCoreApplication>
#include <QEvent>
#include <QEventLoop>
#include <QPointer>
#include <QWidget>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <mutex>

struct CMessageWnd::Shared {
    std::mutex mutex;
    std::condition_variable done;
    bool signalled = false; // the completion event (auto-reset)
    long cancelledId = 0;   // the task the cancel button abandoned
    std::deque<AfxTask*> queue;
};

// While Join waits for a message task, looks at the messages posted to the
// parent window (and its child windows): each is handed to the wait window's
// PreTranslateMessage, which takes the awaited one out. Posted messages reach
// a window's widget as custom Qt events that the window layer decodes.
class CMessageWnd::ParentMessageFilter : public QObject {
public:
    ParentMessageFilter(CMessageWnd* wnd, QWidget* parent) : m_wnd(wnd), m_parent(parent)
    {
        QCoreApplication::instance()->installEventFilter(this);
    }
    ~ParentMessageFilter() override
    {
        if (QCoreApplication* app = QCoreApplication::instance())
            app->removeEventFilter(this);
    }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() < QEvent::User || event->type() > QEvent::MaxUser || !watched->isWidgetType())
            return false;
        auto* target = static_cast<QWidget*>(watched);
        QWidget* wait = m_wnd->GetWidget();
        if (!m_parent || !wait || target == wait || m_wnd->m_redirect.active)
            return false;
        if (target != m_parent && !m_parent->isAncestorOf(target))
            return false;
        const HWND hWnd = CWnd::GetHandleOf(target);
        if (!hWnd)
            return false;
        m_wnd->m_redirect = {true, hWnd, false};
        QCoreApplication::sendEvent(wait, event);
        const bool taken = m_wnd->m_redirect.taken;
        m_wnd->m_redirect = {};
        return taken;
    }

private:
    CMessageWnd* m_wnd;
    QPointer<QWidget> m_parent;
};

BEGIN_MESSAGE_MAP(CMessageWnd, CDialog)
    ON_MESSAGE(5000, OnUpdated)
END_MESSAGE_MAP()

namespace {

using Clock = std::chrono::steady_clock;
constexpr auto kWaitSlice = std::chrono::milliseconds(20);

} // namespace

CMessageWnd::CMessageWnd()
{
    Construct(nullptr);
}

CMessageWnd::CMessageWnd(CWnd* pOwner)
{
    Construct(pOwner);
}

void CMessageWnd::Construct(CWnd* pOwner)
{
    m_shared = std::make_shared<Shared>();
    CResSwap swap(UtilsResourceHandle());
    Create(IDD_TASKWND, pOwner);
}

CMessageWnd::~CMessageWnd()
{
    // Workers may still run after a timeout or a cancel; they hold the shared
    // state and touch no task that left the queue, but must end before the
    // program does.
    for (std::thread& worker : m_workers) {
        if (worker.joinable())
            worker.join();
    }
    if (::IsWindow(m_hWnd))
        DestroyWindow();
}

BOOL CMessageWnd::OnInitDialog()
{
    CDialog::OnInitDialog();
#if SUITE_EARLIER_GENERATION
    // The earlier template is empty: the text is made here, and no button.
    CString strText;
    GetWindowText(strText);
    if (m_text.Create(strText, WS_CHILD | WS_VISIBLE, CRect(7, 15, 7 + 185, 15 + 30), this, IDC_TASKWND_TEXT))
        m_text.SetFont(GetFont());
#endif
    return TRUE;
}

AfxTask* CMessageWnd::AddTask(AFX_TASKPROC pfn, LPVOID pParam)
{
    auto* task = new AfxTask;
    task->m_nKind = AFXTASK_MFC_THREAD;
    task->m_pfnAfxProc = pfn;
    task->m_pParam = pParam;
    task->m_strMessage = "Please wait";
    return AddTask(task);
}

#if SUITE_EARLIER_GENERATION
void CMessageWnd::AddTask(W32_TASKPROC, LPVOID) {}
#else
AfxTask* CMessageWnd::AddTask(W32_TASKPROC pfn, LPVOID pParam)
{
    auto* task = new AfxTask;
    task->m_nKind = AFXTASK_WIN32_THREAD;
    task->m_pfnW32Proc = pfn;
    task->m_pParam = pParam;
    task->m_strMessage = "Please wait";
    return AddTask(task);
}
#endif

AfxTask* CMessageWnd::AddTask(UINT nMsgId)
{
    auto* task = new AfxTask;
    task->m_nKind = AFXTASK_MESSAGE;
    task->m_nMsgId = nMsgId;
    return AddTask(task);
}

void CMessageWnd::AddTask(CWinThread*& pThread)
{
    // The handle, not the object: a worker object may delete itself when it ends.
    if (pThread && pThread->m_hThread)
        m_callerAfxThreads.push_back(pThread->m_hThread);
}

#if !SUITE_EARLIER_GENERATION
void CMessageWnd::AddTask(HANDLE& hThread)
{
    if (hThread)
        m_callerW32Threads.push_back(hThread);
}
#endif

AfxTask* CMessageWnd::AddTask(AfxTask* pTask)
{
    if (!pTask)
        return nullptr;
    std::lock_guard lock(m_shared->mutex);
    m_shared->queue.push_back(pTask);
    return pTask;
}

int CMessageWnd::GetTaskCount() const
{
    std::lock_guard lock(m_shared->mutex);
    return static_cast<int>(m_shared->queue.size());
}

AfxTask* CMessageWnd::GetFirstTask() const
{
    std::lock_guard lock(m_shared->mutex);
    return m_shared->queue.empty() ? nullptr : m_shared->queue.front();
}

BOOL CMessageWnd::GetReceivedMessage(MSG* pMsg) const
{
    if (!m_bReceived)
        return FALSE;
    if (pMsg)
        *pMsg = m_msgReceived;
    return TRUE;
}

UINT CMessageWnd::Pop(UINT nCount, bool bDelete)
{
    std::vector<AfxTask*> removed;
    {
        std::lock_guard lock(m_shared->mutex);
        while (removed.size() < nCount && !m_shared->queue.empty()) {
            removed.push_back(m_shared->queue.front());
            m_shared->queue.pop_front();
        }
    }
    if (bDelete) {
        for (AfxTask* task : removed)
            delete task;
    }
    return static_cast<UINT>(removed.size());
}

#if SUITE_EARLIER_GENERATION
void CMessageWnd::Start(CString)
{
    const bool bCancelButton = false;
#else
void CMessageWnd::Start(bool bCancelButton, const CString&, CWnd*)
{
#endif
    AfxTask* task = GetFirstTask();
    if (!task || !::IsWindow(m_hWnd))
        return;
    CResSwap swap(UtilsResourceHandle());
    if (task->m_arrInputWindows.GetSize() > 0 && m_pParentWnd && ::IsWindow(m_pParentWnd->m_hWnd))
        m_pParentWnd->EnableWindow(FALSE);

    CWnd* text = GetDlgItem(IDC_TASKWND_TEXT);
    CWnd* cancel = GetDlgItem(IDCANCEL);
    CSize message(0, 16);
    CSize title(0, 0);
    if (CDC* dc = GetDC()) {
        CFont* old = dc->SelectObject(GetFont());
        message = dc->GetTextExtent(task->m_strMessage);
        title = dc->GetTextExtent(task->m_strTitle);
        dc->SelectObject(old);
        ReleaseDC(dc);
    }
    int width = std::max(message.cx, title.cx) + 2 * ::GetSystemMetrics(SM_CXFRAME) + 14;
    int height = ::GetSystemMetrics(SM_CYSMCAPTION) + 2 * ::GetSystemMetrics(SM_CYFRAME) + 3 * message.cy;
    if (bCancelButton && cancel) {
        CString caption;
        caption.LoadString(IDS_TASKWND_CANCEL);
        CSize extent(caption.GetLength() * 8, 16);
        if (CDC* dc = cancel->GetDC()) {
            extent = dc->GetTextExtent(caption);
            cancel->ReleaseDC(dc);
        }
        const int buttonWidth = extent.cx + 24;
        const int buttonHeight = extent.cy + 14;
        width = std::max(width, buttonWidth + 20);
        height += buttonHeight;
        cancel->SetWindowText(caption);
        cancel->SetWindowPos(nullptr, width - buttonWidth - 10, height - buttonHeight - 21, buttonWidth, buttonHeight,
                             SWP_NOZORDER);
    }
    const int shownHeight = static_cast<int>(height * 1.1);
    SetWindowPos(nullptr, (::GetSystemMetrics(SM_CXSCREEN) - width) / 2,
                 (::GetSystemMetrics(SM_CYSCREEN) - shownHeight) / 2, width, shownHeight,
                 SWP_NOZORDER | SWP_SHOWWINDOW);
    if (text) {
        text->SetWindowPos(nullptr, 7, 15, width, message.cy, SWP_NOZORDER | SWP_SHOWWINDOW);
        text->SetWindowText(task->m_strMessage);
    }
    SetWindowText(task->m_strTitle);

    {
        std::lock_guard lock(m_shared->mutex);
        m_shared->signalled = false;
        m_shared->cancelledId = 0;
    }
#if SUITE_EARLIER_GENERATION
    if (task->m_nKind != AFXTASK_MFC_THREAD)
        return;
#else
    if (task->m_nKind != AFXTASK_WIN32_THREAD && task->m_nKind != AFXTASK_MFC_THREAD)
        return;
#endif
    // The worker keeps its own copy of what it runs and the shared state; it
    // reaches the task again only under the lock, while it is still queued.
    const bool win32 = task->m_nKind == AFXTASK_WIN32_THREAD;
    (win32 ? m_nW32Threads : m_nAfxThreads)++;
    m_workers.emplace_back([shared = m_shared, id = task->GetTaskId(), afx = task->m_pfnAfxProc,
                            w32 = task->m_pfnW32Proc, param = task->m_pParam, win32] {
        DWORD result = AFXTASK_TIMEOUT;
        if (win32 && w32)
            result = static_cast<DWORD>(w32(param));
        else if (!win32 && afx)
            result = afx(param);
        std::lock_guard lock(shared->mutex);
        if (!shared->queue.empty() && shared->queue.front()->GetTaskId() == id && shared->cancelledId != id) {
            shared->queue.front()->m_dwResult = result;
            shared->signalled = true;
            shared->done.notify_all();
        }
    });
}

bool CMessageWnd::WaitPumping(DWORD dwTimeout)
{
    const bool noLimit = dwTimeout == AFXTASK_INFINITE;
    const auto deadline = Clock::now() + std::chrono::milliseconds(noLimit ? 0 : dwTimeout);
    for (;;) {
        {
            std::unique_lock lock(m_shared->mutex);
            if (m_shared->done.wait_for(lock, kWaitSlice, [&] { return m_shared->signalled; })) {
                m_shared->signalled = false;
                return true;
            }
        }
        if (!noLimit && Clock::now() >= deadline)
            return false;
        // Keep the program's windows (and this one's cancel button) working.
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }
}

DWORD CMessageWnd::JoinAfxThread(DWORD dwTimeout)
{
    const bool taken = WaitPumping(dwTimeout);
    std::lock_guard lock(m_shared->mutex);
    if (!m_shared->queue.empty()) {
        AfxTask* task = m_shared->queue.front();
        if (!taken)
            task->m_dwResult = AFXTASK_TIMEOUT;
        int& running = task->m_nKind == AFXTASK_WIN32_THREAD ? m_nW32Threads : m_nAfxThreads;
        running = std::max(0, running - 1);
    }
    return 0;
}

DWORD CMessageWnd::Join(DWORD dwTimeout, bool bKeepVisible, bool bKeepTask, bool bDeleteTask)
{
    AfxTask* task = GetFirstTask();
    if (!task)
        return AFXTASK_TIMEOUT;
    if (task->m_nKind == AFXTASK_WIN32_THREAD || task->m_nKind == AFXTASK_MFC_THREAD)
        JoinAfxThread(dwTimeout);
    else if (task->m_nKind == AFXTASK_MESSAGE)
        JoinMessage(dwTimeout);
    if (m_pParentWnd && ::IsWindow(m_pParentWnd->m_hWnd))
        m_pParentWnd->EnableWindow(TRUE);
    if (!bKeepVisible && ::IsWindow(m_hWnd))
        ShowWindow(SW_HIDE);
    if (m_pParentWnd && ::IsWindow(m_pParentWnd->m_hWnd))
        m_pParentWnd->SetFocus();
    DWORD result = 0;
    {
        std::lock_guard lock(m_shared->mutex);
        result = task->m_dwResult;
    }
    if (!bKeepTask)
        Pop(1, bDeleteTask);
    return result;
}

bool CMessageWnd::HasRunningW32Thread()
{
    // A caller's handle counts while its thread runs; ended or closed ones go.
    std::erase_if(m_callerW32Threads, [](HANDLE h) { return ::WaitForSingleObject(h, 0) != WAIT_TIMEOUT; });
    std::erase_if(m_callerAfxThreads, [](HANDLE h) { return ::WaitForSingleObject(h, 0) != WAIT_TIMEOUT; });
    return m_nW32Threads > 0 || !m_callerW32Threads.empty();
}

bool CMessageWnd::TakeAwaitedMessage(const MSG& msg)
{
    {
        std::lock_guard lock(m_shared->mutex);
        if (m_shared->queue.empty())
            return false;
        const AfxTask* task = m_shared->queue.front();
        if (task->m_nKind != AFXTASK_MESSAGE || task->m_nMsgId != msg.message)
            return false;
        m_shared->signalled = true;
        m_shared->done.notify_all();
    }
    m_msgReceived = msg;
    m_bReceived = true;
    return true;
}

BOOL CMessageWnd::PreTranslateMessage(MSG* pMsg)
{
    if (m_redirect.active) {
        // A message of the parent: taken when awaited, never handled here.
        MSG msg = *pMsg;
        msg.hwnd = m_redirect.target;
        m_redirect.active = false;
        m_redirect.taken = TakeAwaitedMessage(msg);
        return TRUE;
    }
    return CDialog::PreTranslateMessage(pMsg);
}

BOOL CMessageWnd::OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
    // The awaited message completes the task and is then handled as usual.
    TakeAwaitedMessage(MSG{m_hWnd, message, wParam, lParam, 0, {0, 0}});
    return CDialog::OnWndMsg(message, wParam, lParam, pResult);
}

LRESULT CMessageWnd::OnUpdated(WPARAM, LPARAM)
{
    return 23;
}

DWORD CMessageWnd::JoinMessage(DWORD dwTimeout)
{
    std::unique_ptr<ParentMessageFilter> filter;
    if (m_pParentWnd && ::IsWindow(m_pParentWnd->m_hWnd) && m_pParentWnd->GetWidget())
        filter = std::make_unique<ParentMessageFilter>(this, m_pParentWnd->GetWidget());
    const bool taken = WaitPumping(dwTimeout);
    filter.reset();
    std::lock_guard lock(m_shared->mutex);
    if (!m_shared->queue.empty()) {
        AfxTask* task = m_shared->queue.front();
        if (!taken)
            task->m_dwResult = 0;
        else if (m_shared->cancelledId != task->GetTaskId())
            task->m_dwResult = task->m_nMsgId;
        // A cancelled task keeps the cancel marker.
    }
    return 0;
}

#if !SUITE_EARLIER_GENERATION
void CMessageWnd::OnCancel()
{
    // Only while a Win32 thread runs can the task be abandoned; the thread runs on.
    if (!HasRunningW32Thread())
        return;
    {
        std::lock_guard lock(m_shared->mutex);
        if (!m_shared->queue.empty()) {
            m_shared->queue.front()->m_dwResult = AFXTASK_CANCELLED;
            m_shared->cancelledId = m_shared->queue.front()->GetTaskId();
        }
        m_shared->signalled = true;
        m_shared->done.notify_all();
    }
    if (CWnd* cancel = GetDlgItem(IDCANCEL))
        cancel->SetWindowPos(nullptr, 1000, 1000, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
}
#endif
