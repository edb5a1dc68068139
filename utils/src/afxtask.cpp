#include <utils/afxtask.h>

#include <afx/cwnd.h>

#include <atomic>

namespace {

std::atomic<long> g_lastTaskId{0};

} // namespace

AfxTask::AfxTask() : m_lTaskId(static_cast<long>(GetNextTaskId())) {}

AfxTask::~AfxTask() = default;

UINT AfxTask::GetNextTaskId()
{
    return static_cast<UINT>(++g_lastTaskId);
}

AfxTask* AfxTask::SetTitle(const CString& strTitle)
{
    m_strTitle = strTitle;
    return this;
}

AfxTask* AfxTask::SetMessage(const CString& strMessage)
{
    m_strMessage = strMessage;
    return this;
}

AfxTask* AfxTask::SetParameter(LPVOID pParam)
{
    m_pParam = pParam;
    return this;
}

AfxTask* AfxTask::AddInputWindows(CWnd* pWnd1, CWnd* pWnd2, CWnd* pWnd3)
{
    for (CWnd* wnd : {pWnd1, pWnd2, pWnd3}) {
        if (wnd && ::IsWindow(wnd->m_hWnd))
            m_arrInputWindows.Add(wnd);
    }
    return this;
}

UINT AfxTask::EnableWindows(int bEnable)
{
    UINT previous = 0;
    for (INT_PTR i = 0; i < m_arrInputWindows.GetSize(); ++i) {
        CWnd* wnd = m_arrInputWindows[i];
        if (wnd && ::IsWindow(wnd->m_hWnd))
            previous += static_cast<UINT>(wnd->EnableWindow(bEnable));
    }
    return previous;
}
