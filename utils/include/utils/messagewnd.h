// CMessageWnd: a modeless "Please wait" window shown while queued tasks run
// on worker threads, or while the program waits for a window message. Start
// shows it for the first task and starts its worker; Join keeps the program's
// windows responsive until the task has finished, received its message, timed
// out or been cancelled, then hands back its result.
//
// The queue is shared with the workers under a lock: a worker stores its
// result only while its task is still first in the queue and not cancelled,
// so a task popped after a timeout or cancel (and perhaps deleted) is never
// touched again. The destructor waits for every worker of its own still
// running; threads the caller started stay the caller's.
//
// A message task completes when its message reaches the wait window, or,
// while Join waits, the window set by SetParentWnd (or one of its child
// windows): a message for the parent is taken out there and not handled by
// it. Only the first task's message is awaited.
#pragma once

#include <utils/utils_export.h>
#include <utils/afxtask.h>

#include <afx/cdialog.h>
#include <afx/cstatic.h>
#include <afx/winmsg.h>
#include <win/wintypes.h>

#include <memory>
#include <thread>
#include <vector>

// The result of a cancelled task.
inline constexpr DWORD AFXTASK_CANCELLED = 0xF3DC239Au;
// The result of a task that timed out.
inline constexpr DWORD AFXTASK_TIMEOUT = static_cast<DWORD>(-1);
inline constexpr DWORD AFXTASK_INFINITE = 0xFFFFFFFFu;

class CWinThread;

class UTILS_EXPORT CMessageWnd : public CDialog {
public:
    CMessageWnd();
    explicit CMessageWnd(CWnd* pOwner);
    ~CMessageWnd() override;

    // The window disabled while the first task runs and reactivated after.
    void SetParentWnd(CWnd* pWnd) { m_pParentWnd = pWnd; }

    // New tasks appended to the queue (the window owns them until popped).
    AfxTask* AddTask(AFX_TASKPROC pfn, LPVOID pParam);
#if SUITE_EARLIER_GENERATION
    // The earlier window runs no Win32-thread tasks: this adds nothing.
    void AddTask(W32_TASKPROC pfn, LPVOID pParam);
#else
    AfxTask* AddTask(W32_TASKPROC pfn, LPVOID pParam);
#endif
    AfxTask* AddTask(AfxTask* pTask);
    // A new task that waits for window message nMsgId; its result is nMsgId
    // when the message came (GetReceivedMessage has it), 0 when none came
    // before the timeout, AFXTASK_CANCELLED when cancelled.
    AfxTask* AddTask(UINT nMsgId);
    // Threads the caller started itself. While a remembered Win32 thread is
    // still running, the cancel button can abandon the task being joined
    // (typically a message task the thread completes); ended threads and
    // closed handles are forgotten. The caller keeps its handles and objects.
    void AddTask(CWinThread*& pThread);
#if SUITE_EARLIER_GENERATION
    // Shows the window for the first task and starts its worker (a worker
    // only for a task of the MFC-thread kind); the earlier window has no
    // Cancel button.
    void Start(CString strText);
#else
    void AddTask(HANDLE& hThread);

    // Shows the window for the first task and starts its worker.
    void Start(bool bCancelButton = false, const CString& strUnused = CString(), CWnd* pWnd = nullptr);
#endif
    // Waits for the first task (dwTimeout in ms, AFXTASK_INFINITE for none)
    // and returns its result: the function's, AFXTASK_TIMEOUT or AFXTASK_CANCELLED.
    DWORD Join(DWORD dwTimeout = AFXTASK_INFINITE, bool bKeepVisible = false, bool bKeepTask = false,
               bool bDeleteTask = true);
    // Removes up to nCount tasks from the front, deleting them when asked.
    virtual UINT Pop(UINT nCount = 1, bool bDelete = true);

    int GetTaskCount() const;
    AfxTask* GetFirstTask() const;
    // The last awaited message received (its window, id, wParam and lParam);
    // FALSE when none has come yet. An object handed over in lParam with the
    // awaited message becomes the caller's.
    BOOL GetReceivedMessage(MSG* pMsg) const;

protected:
    BOOL OnInitDialog() override;
#if !SUITE_EARLIER_GENERATION
    void OnCancel() override;
#endif
    BOOL OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;
    BOOL PreTranslateMessage(MSG* pMsg) override;
    // Waits until the first task is signalled or the time is up (false),
    // keeping the program's windows working meanwhile.
    bool WaitPumping(DWORD dwTimeout);
    DWORD JoinAfxThread(DWORD dwTimeout);
    DWORD JoinMessage(DWORD dwTimeout);
    afx_msg LRESULT OnUpdated(WPARAM wParam, LPARAM lParam);
    DECLARE_MESSAGE_MAP()

private:
    struct Shared;
    class ParentMessageFilter;
    void Construct(CWnd* pOwner);
    // Records msg and signals completion when the first task awaits it.
    bool TakeAwaitedMessage(const MSG& msg);
    // Whether a Win32 thread of the window's or the caller's is still running.
    bool HasRunningW32Thread();

    std::shared_ptr<Shared> m_shared;
    CWnd* m_pParentWnd = nullptr;
    std::vector<std::thread> m_workers;
#if SUITE_EARLIER_GENERATION
    CStatic m_text; // made by OnInitDialog
#endif
    int m_nW32Threads = 0; // Win32-kind workers started and not joined yet
    int m_nAfxThreads = 0;
    std::vector<HANDLE> m_callerW32Threads;
    std::vector<HANDLE> m_callerAfxThreads;
    MSG m_msgReceived{};
    bool m_bReceived = false;
    // A message of the parent handed to this window to be looked at (Join).
    struct Redirect {
        bool active = false;
        HWND target = nullptr;
        bool taken = false;
    } m_redirect;
};
