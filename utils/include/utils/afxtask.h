// AfxTask: one unit of work for the please-wait window CMessageWnd: a
// function with its parameter run on a worker thread, or a window message to
// wait for (m_nMsgId), with its texts and result.
#pragma once

#include <utils/utils_export.h>

#include <afx/carray.h>
#include <afx/cstring.h>
#include <win/wintypes.h>

class CWnd;

enum : int {
    AFXTASK_WIN32_THREAD = 0,
    AFXTASK_MFC_THREAD = 2,
    AFXTASK_MESSAGE = 4,
};

using AFX_TASKPROC = UINT (*)(LPVOID);
// A system thread procedure (its own type, so the two AddTask overloads differ).
using W32_TASKPROC = unsigned long (*)(LPVOID);

class UTILS_EXPORT AfxTask {
public:
    AfxTask();
    ~AfxTask();
    AfxTask(const AfxTask&) = delete;
    AfxTask& operator=(const AfxTask&) = delete;

    AfxTask* SetTitle(const CString& strTitle);
    AfxTask* SetMessage(const CString& strMessage);
    AfxTask* SetParameter(LPVOID pParam);
    // Appends each given window that is a live window.
    AfxTask* AddInputWindows(CWnd* pWnd1, CWnd* pWnd2 = nullptr, CWnd* pWnd3 = nullptr);
    // Enables or disables every live input window; the sum of their previous
    // disabled states.
    UINT EnableWindows(int bEnable);

    long GetTaskId() const { return m_lTaskId; }
    static UINT GetNextTaskId();

    UINT m_nMsgId = 0;
    int m_nKind = AFXTASK_MFC_THREAD;
    CString m_strMessage;
    CString m_strTitle;
    AFX_TASKPROC m_pfnAfxProc = nullptr;
    W32_TASKPROC m_pfnW32Proc = nullptr;
    LPVOID m_pParam = nullptr;
    DWORD m_dwResult = 0;
    CArray<CWnd*> m_arrInputWindows;

private:
    long m_lTaskId;
};
