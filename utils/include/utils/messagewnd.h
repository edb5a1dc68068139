// CMessageWnd: a modeless "Please wait" window shown while queued tasks run
// on worker threads. Start shows it for the first task and starts its worker;
// Join keeps the program's windows responsive until the task has finished,
// timed out or been cancelled, then hands back its result.
//
// The queue is shared with the workers under a lock: a worker stores its
// result only while its task is still first in the queue, so a task popped
// after a timeout or cancel (and perhaps deleted) is never touched again.
// The destructor waits for every worker still running.
#pragma once

#include <utils/utils_export.h>
#include <utils/afxtask.h>

#include <afx/cdialog.h>

#include <memory>
#include <thread>
#include <vector>

// The result of a cancelled task.
inline constexpr DWORD AFXTASK_CANCELLED = 0xF3DC239Au;
// The result of a task that timed out.
inline constexpr DWORD AFXTASK_TIMEOUT = static_cast<DWORD>(-1);
inline constexpr DWORD AFXTASK_INFINITE = 0xFFFFFFFFu;

class UTILS_EXPORT CMessageWnd : public CDialog {
public:
    CMessageWnd();
    explicit CMessageWnd(CWnd* pOwner);
    ~CMessageWnd() override;

    // The window disabled while the first task runs and reactivated after.
    void SetParentWnd(CWnd* pWnd) { m_pParentWnd = pWnd; }

    // New tasks appended to the queue (the window owns them until popped).
    AfxTask* AddTask(AFX_TASKPROC pfn, LPVOID pParam);
    AfxTask* AddTask(W32_TASKPROC pfn, LPVOID pParam);
    AfxTask* AddTask(AfxTask* pTask);

    // Shows the window for the first task and starts its worker.
    void Start(bool bCancelButton = false, const CString& strUnused = CString(), CWnd* pWnd = nullptr);
    // Waits for the first task (dwTimeout in ms, AFXTASK_INFINITE for none)
    // and returns its result: the function's, AFXTASK_TIMEOUT or AFXTASK_CANCELLED.
    DWORD Join(DWORD dwTimeout = AFXTASK_INFINITE, bool bKeepVisible = false, bool bKeepTask = false,
               bool bDeleteTask = true);
    // Removes up to nCount tasks from the front, deleting them when asked.
    virtual UINT Pop(UINT nCount = 1, bool bDelete = true);

    int GetTaskCount() const;
    AfxTask* GetFirstTask() const;

protected:
    BOOL OnInitDialog() override;
    void OnCancel() override;
    DWORD JoinAfxThread(DWORD dwTimeout);
    DECLARE_MESSAGE_MAP()

private:
    struct Shared;
    void Construct(CWnd* pOwner);

    std::shared_ptr<Shared> m_shared;
    CWnd* m_pParentWnd = nullptr;
    std::vector<std::thread> m_workers;
    int m_nW32Threads = 0; // Win32-kind workers started and not joined yet
    int m_nAfxThreads = 0;
};
