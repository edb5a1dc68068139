// Threads: the Win32 thread functions (a thread handle is signalled when the
// thread ends) and MFC's CWinThread with AfxBeginThread for worker threads.
#pragma once

#include <platform/platform_export.h>
#include <win/sync.h>
#include <win/wintypes.h>

using LPTHREAD_START_ROUTINE = DWORD (*)(LPVOID lpThreadParameter);
using AFX_THREADPROC = UINT (*)(LPVOID pParam);

#define STILL_ACTIVE 259
#define CREATE_SUSPENDED 0x00000004

#define THREAD_PRIORITY_IDLE (-15)
#define THREAD_PRIORITY_LOWEST (-2)
#define THREAD_PRIORITY_BELOW_NORMAL (-1)
#define THREAD_PRIORITY_NORMAL 0
#define THREAD_PRIORITY_ABOVE_NORMAL 1
#define THREAD_PRIORITY_HIGHEST 2
#define THREAD_PRIORITY_TIME_CRITICAL 15
#define THREAD_PRIORITY_ERROR_RETURN 0x7fffffff

// Starts lpStartAddress(lpParameter) on a new thread (held until ResumeThread with CREATE_SUSPENDED).
PLATFORM_EXPORT HANDLE CreateThread(LPSECURITY_ATTRIBUTES lpThreadAttributes, SIZE_T dwStackSize,
                                    LPTHREAD_START_ROUTINE lpStartAddress, LPVOID lpParameter, DWORD dwCreationFlags,
                                    LPDWORD lpThreadId);
// Decrements the suspend count, starting the thread at zero; returns the previous count or (DWORD)-1.
PLATFORM_EXPORT DWORD ResumeThread(HANDLE hThread);
// The thread's return value, or STILL_ACTIVE while it runs.
PLATFORM_EXPORT BOOL GetExitCodeThread(HANDLE hThread, LPDWORD lpExitCode);
PLATFORM_EXPORT DWORD GetThreadId(HANDLE hThread);
PLATFORM_EXPORT DWORD GetCurrentThreadId();
PLATFORM_EXPORT DWORD GetCurrentProcessId();
// A pseudo handle meaning "the calling thread" for the priority functions.
PLATFORM_EXPORT HANDLE GetCurrentThread();
// Records the priority; scheduling stays the system's (always succeeds for a valid handle).
PLATFORM_EXPORT BOOL SetThreadPriority(HANDLE hThread, int nPriority);
PLATFORM_EXPORT int GetThreadPriority(HANDLE hThread);

class CWnd;

// A thread with MFC's life cycle: runs m_pfnThreadProc, or InitInstance/Run/
// ExitInstance when there is none, and deletes itself at the end when m_bAutoDelete.
class PLATFORM_EXPORT CWinThread {
public:
    CWinThread();
    CWinThread(AFX_THREADPROC pfnThreadProc, LPVOID pParam);
    virtual ~CWinThread();
    CWinThread(const CWinThread&) = delete;
    CWinThread& operator=(const CWinThread&) = delete;

    // Starts the thread (suspended with CREATE_SUSPENDED).
    BOOL CreateThread(DWORD dwCreateFlags = 0, UINT nStackSize = 0, LPSECURITY_ATTRIBUTES lpSecurityAttrs = nullptr);
    DWORD ResumeThread();
    BOOL SetThreadPriority(int nPriority);
    int GetThreadPriority();
    operator HANDLE() const { return m_hThread; }

    // Thread life cycle for classes that derive (a UI thread): defaults end at once.
    virtual BOOL InitInstance(); // FALSE
    virtual int Run();           // ExitInstance()
    virtual int ExitInstance();  // 0
    // Called when the thread ends: deletes the object when m_bAutoDelete.
    virtual void Delete();

    HANDLE m_hThread = nullptr;
    DWORD m_nThreadID = 0;
    BOOL m_bAutoDelete = TRUE;
    CWnd* m_pMainWnd = nullptr;
    AFX_THREADPROC m_pfnThreadProc = nullptr;
    LPVOID m_pThreadParams = nullptr;
};

// Creates and starts a worker thread running pfnThreadProc(pParam); nullptr on failure.
PLATFORM_EXPORT CWinThread* AfxBeginThread(AFX_THREADPROC pfnThreadProc, LPVOID pParam,
                                           int nPriority = THREAD_PRIORITY_NORMAL, UINT nStackSize = 0,
                                           DWORD dwCreateFlags = 0, LPSECURITY_ATTRIBUTES lpSecurityAttrs = nullptr);
// The CWinThread running the calling thread (nullptr for other threads).
PLATFORM_EXPORT CWinThread* AfxGetThread();
// Registers the object that represents the calling thread (an application object for the main thread).
PLATFORM_EXPORT void AfxSetThread(CWinThread* pThread);
