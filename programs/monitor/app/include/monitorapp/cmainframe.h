// The Monitor's one window. The toolkit's CSDIFrameWnd switches its single
// view by document template; CMainFrame adds the monitoring engine: a one-second timer wakes the
// polling thread, which asks the server for the counters the active view
// shows and stores them under the frame's lock, where the views copy them.
// The lock is never held across a server call: a tick hands the thread what
// to ask (copied on the window's thread, where the objects live), the thread
// asks with every call bounded by the poll time-out, and stores the answers.
// Closing wakes the thread and joins it.
#pragma once

#include <monitorapp/monitorapp_export.h>
#include <monitorapp/statfigures.h>

#include <monitor/ccotree.h>

#include <afx/cstatusbar.h>
#include <afx/ctoolbar.h>
#include <toolkit/csdiframewnd.h>

#include <atomic>
#include <condition_variable>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace CORBA {
class Object;
}

namespace monitor {

class CDlgConnectorResource;
class CMonitorDoc;
class CRZObj;
class DlgControlThread;

// Posted by the polling thread when a poll failed: wParam the kind (1 the
// server did not answer or is gone, 2 a server error), lParam a heap copy
// of the exception the window's thread reports and deletes.
inline constexpr UINT WM_MONITOR_POLL_FAILED = WM_USER + 0x61;
// Shows or hides the resource statistics bar; refreshes it.
inline constexpr UINT WM_MONITOR_RESOURCE_BAR = 1091;
inline constexpr UINT WM_MONITOR_RESOURCE_REFRESH = 1092;
// Posted by the polling thread when a statistics poll stored its results
// (wParam the mode).
inline constexpr UINT WM_MONITOR_POLLED = WM_USER + 0x62;
// Posted to open the statistics of the component in lParam once the
// handler that asked (perhaps of the view being replaced) has returned.
inline constexpr UINT WM_MONITOR_SHOW_STATISTICS = WM_USER + 0x63;

// The system view's figures, as the last poll left them.
struct SystemFigures {
    std::map<std::string, std::string> failedByCollaboration;
    std::map<std::string, std::string> processedByCollaboration;
    CString strStartTime;
    CString strUpTime; // milliseconds, as the server gave them
    CString strTotalFailed;
    int nPolls = 0;
};

// One poll of the system view: the server's start and up time, then each
// collaboration's counts, every call bounded by nTimeoutMs; pStop ends it
// early when set. manager is the server's monitor manager. A failed call
// raises the ORB's exception.
MONITORAPP_EXPORT SystemFigures PollSystemFigures(CORBA::Object* manager, const std::string& strServer,
                                                  const std::vector<std::string>& collaborations,
                                                  unsigned long nTimeoutMs, const std::atomic<bool>* pStop = nullptr);

class MONITORAPP_EXPORT CMainFrame : public ::CSDIFrameWnd {
    DECLARE_DYNCREATE(CMainFrame)
public:
    CMainFrame();
    ~CMainFrame() override;

    BOOL OnCreateClient(LPCREATESTRUCT lpcs, CCreateContext* pContext) override;
    BOOL PreCreateWindow(CREATESTRUCT& cs) override;

    void SetPollMode(int nMode);
    int GetPollMode() const { return m_nPollMode; }
    // A copy of the system view's figures, taken under the lock.
    SystemFigures CopySystemFigures();
    // The collaboration and connector selected in the system view (mode 1 only).
    CRZObj* GetSelectedCollaboration();
    CRZObj* GetSelectedConnector();
    CCOTree& GetObjectTree() { return m_tree; }
    // Whether the toolbar and the status bar are shown (View > Toolbar and
    // View > Status Bar show and hide them, also after the toolbar's own
    // close button hid it).
    bool IsToolBarShown() const;
    bool IsStatusBarShown() const;
    CToolBar& GetToolBar() { return m_wndToolBar; }
    CMonitorDoc* GetMonitorDoc() const { return m_pDoc; }
    void SetStatusText(const CString& strText);
    // Wakes the polling thread now (as a tick does).
    void PollNow();
    // The operation-in-progress window (made hidden on first use; null when
    // it could not be made). The frame destroys it as it closes.
    DlgControlThread* GetProgressWindow();

    // Copies of the statistics polls' last results, taken under the lock.
    ServerStatistics CopyServerStatistics();
    CollaborationStatistics CopyCollaborationStatistics();
    ConnectorStatistics CopyConnectorStatistics();
    // Whether the resource bar is to be shown; message 1091 shows or hides it.
    void SetResourceBarShown(bool bShown) { m_bResourceBarShown = bShown; }
    bool IsResourceBarShown() const { return m_bResourceBarShown; }
    CDlgConnectorResource* GetResourceBar() const { return m_pResourceBar.get(); }
    // The interval of a statistics mode (2 to 4), and setting it.
    int GetInterval(int nMode) const;
    void SetInterval(int nMode, int nIntervalMs);
    // Opens the statistics view of a collaboration or a connector: the
    // document keeps the object, the frame switches, the title names it.
    void ShowStatistics(CRZObj* pObject);
    // Ticks of the frame's timer since the mode was set.
    int GetTicksInMode() const { return m_nTicksInMode; }

    static constexpr int kDefaultInterval = 5000;
    int m_nServerInterval = kDefaultInterval;
    int m_nCollaborationInterval = kDefaultInterval;
    int m_nConnectorInterval = kDefaultInterval;

protected:
    void OnViewSwitched(CView* pView) override;
    afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct);
    afx_msg void OnClose();
    afx_msg void OnTimer(UINT_PTR nIDEvent);
    afx_msg LRESULT OnPollFailed(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnResourceBar(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnResourceRefresh(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnPolled(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnShowStatisticsLater(WPARAM wParam, LPARAM lParam);
    afx_msg void OnSystemView();
    afx_msg void OnServerStatistics();
    afx_msg void OnUpdateServerStatistics(CCmdUI* pCmdUI);
    afx_msg void OnOpenCollaboration();
    afx_msg void OnOpenConnector();
    afx_msg void OnUpdateConnected(CCmdUI* pCmdUI);
    afx_msg void OnUpdateSystemView(CCmdUI* pCmdUI);
    afx_msg void OnViewToolBar();
    afx_msg void OnUpdateViewToolBar(CCmdUI* pCmdUI);
    afx_msg void OnViewStatusBar();
    afx_msg void OnUpdateViewStatusBar(CCmdUI* pCmdUI);
    DECLARE_MESSAGE_MAP()

private:
    struct PollRequest;
    static bool IsBarShown(const CControlBar& bar);
    void ToggleBar(CControlBar& bar);
    void PollThreadMain();
    void RunPoll(const PollRequest& request);
    void StopPolling();
    void Tick();
    bool FillStatisticsRequest(PollRequest& request);
    void RunStatisticsPoll(const PollRequest& request);
    void AfterConnectorPoll();

    CMonitorDoc* m_pDoc = nullptr;
    int m_nPollMode = 0;
    int m_nElapsed = 1000;
    int m_nTicksInMode = 0;
    UINT_PTR m_nTimer = 0;
    CCOTree m_tree;
    HTREEITEM m_hSystem = nullptr; // the tree's root, the system
    CStatusBar m_wndStatusBar;
    CToolBar m_wndToolBar;
    std::unique_ptr<DlgControlThread> m_pProgress;
    std::unique_ptr<CDlgConnectorResource> m_pResourceBar;
    bool m_bResourceBarShown = false;
    CString m_strLastConnectorState = "begin";

    std::mutex m_lock; // the poll results and the request
    std::condition_variable m_wake;
    bool m_bWake = false;
    std::atomic<bool> m_bClosing{false};
    std::atomic<bool> m_bPolling{false};
    std::unique_ptr<PollRequest> m_request;
    int m_nGeneration = 0; // counts the mode's changes, under the lock
    SystemFigures m_system;
    ServerStatistics m_serverStats;
    CollaborationStatistics m_collaborationStats;
    ConnectorStatistics m_connectorStats;
    std::thread m_pollThread;
};

} // namespace monitor
