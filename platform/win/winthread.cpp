// CWinThread and AfxBeginThread: MFC's thread object over CreateThread.
#include <win/thread.h>

#include <memory>

namespace {

// Set by WinThreadEntry or AfxSetThread, separately for each thread; elsewhere AfxGetThread gives
// null.
thread_local CWinThread* t_currentThread = nullptr;

// A thread procedure replaces the virtual methods altogether. Without one, a false InitInstance
// goes straight to ExitInstance, while a true one goes to Run, whose default ends in ExitInstance
// as well.
DWORD WinThreadEntry(LPVOID param)
{
    auto* thread = static_cast<CWinThread*>(param);
    t_currentThread = thread;
    int result;
    if (thread->m_pfnThreadProc)
        result = static_cast<int>(thread->m_pfnThreadProc(thread->m_pThreadParams));
    else if (!thread->InitInstance())
        result = thread->ExitInstance();
    else
        result = thread->Run();
    t_currentThread = nullptr;
    // May free the object, so the result is held in a local and the thread's pointer is cleared
    // first.
    thread->Delete();
    return static_cast<DWORD>(result);
}

} // namespace

CWinThread::CWinThread() = default;

CWinThread::CWinThread(AFX_THREADPROC pfnThreadProc, LPVOID pParam)
    : m_pfnThreadProc(pfnThreadProc),
      m_pThreadParams(pParam)
{}

CWinThread::~CWinThread()
{
    // Closing the handle does not stop the thread, so this also works when the thread deletes its
    // own object.
    if (m_hThread)
        CloseHandle(m_hThread);
}

BOOL CWinThread::CreateThread(DWORD dwCreateFlags, UINT nStackSize, LPSECURITY_ATTRIBUTES lpSecurityAttrs)
{
    // Always start suspended: the handle and id must be stored before the
    // thread can run (and perhaps delete this object).
    m_hThread = ::CreateThread(lpSecurityAttrs, nStackSize, WinThreadEntry, this, dwCreateFlags | CREATE_SUSPENDED,
                               &m_nThreadID);
    if (!m_hThread)
        return FALSE;
    // The last use of the object here: once resumed, the thread may delete it.
    if (!(dwCreateFlags & CREATE_SUSPENDED))
        ::ResumeThread(m_hThread);
    return TRUE;
}

DWORD CWinThread::ResumeThread()
{
    return ::ResumeThread(m_hThread);
}

BOOL CWinThread::SetThreadPriority(int nPriority)
{
    return ::SetThreadPriority(m_hThread, nPriority);
}

int CWinThread::GetThreadPriority()
{
    return ::GetThreadPriority(m_hThread);
}

BOOL CWinThread::InitInstance()
{
    // With no procedure and no override the thread therefore ends at once with exit code 0.
    return FALSE;
}

int CWinThread::Run()
{
    return ExitInstance();
}

int CWinThread::ExitInstance()
{
    return 0;
}

void CWinThread::Delete()
{
    if (m_bAutoDelete)
        delete this;
}

CWinThread* AfxBeginThread(AFX_THREADPROC pfnThreadProc, LPVOID pParam, int nPriority, UINT nStackSize,
                           DWORD dwCreateFlags, LPSECURITY_ATTRIBUTES lpSecurityAttrs)
{
    if (!pfnThreadProc)
        return nullptr;
    auto thread = std::make_unique<CWinThread>(pfnThreadProc, pParam);
    // Suspended whatever the caller asked, so that the priority is set and ownership given up
    // before the procedure can run. On failure the unique_ptr frees the object.
    if (!thread->CreateThread(dwCreateFlags | CREATE_SUSPENDED, nStackSize, lpSecurityAttrs))
        return nullptr;
    thread->SetThreadPriority(nPriority);
    CWinThread* result = thread.release(); // from here on the thread may delete it
    if (!(dwCreateFlags & CREATE_SUSPENDED))
        result->ResumeThread();
    // With auto-delete on, a short thread may already have ended and deleted the object. A caller
    // that wants to use it passes CREATE_SUSPENDED and resumes it when ready.
    return result;
}

CWinThread* AfxGetThread()
{
    return t_currentThread;
}

void AfxSetThread(CWinThread* pThread)
{
    t_currentThread = pThread;
}
