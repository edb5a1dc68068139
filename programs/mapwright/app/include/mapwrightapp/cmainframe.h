// CMainFrame: Mapwright's main window: a docking frame with three toolbars,
// a status bar (message pane and the server pane), the docked output
// window, and a client area that shows the empty start view or, while a
// map is open, the map workspace: a tab window of four splitter-divided
// tabs. It is the window registered for the data manager's change notices
// and the host window of the activity editor (its host messages).
#pragma once

#include <mapwrightdoc/mapwrightmsgs.h>
#include <mapwrightapp/cfindwnd.h>
#include <mapwrightapp/coutputwnd.h>
#include <mapwrightapp/csmallwnds.h>
#include <mapwrightapp/mapwrightapp_export.h>

#include <suiteapp/csuitemainframe.h>

#include <afx/cstatusbar.h>
#include <afx/cstring.h>
#include <afx/cstringarray.h>
#include <toolkit/sec3dtabwnd.h>
#include <toolkit/secframewnd.h>
#include <toolkit/secworkspacemanager.h>

#include <memory>
#include <vector>

namespace blockwright {
class CCompileMessages;
}

namespace mapwright {

class CDiagView;
class CTableView;
class CTestDestView;
class CTestSrcView;

// The activity editor's host messages (wParam the fragment name, lParam a text).
inline constexpr UINT WM_AE_QUERYCLOSE = 0x4447;
inline constexpr UINT WM_AE_CLOSED = 0x4448;
inline constexpr UINT WM_AE_SAVEXML = 0x4449;
inline constexpr UINT WM_AE_SAVEJAVA = 0x444A;
inline constexpr UINT WM_AE_OUTPUT = 0x444B;
// Tab changes, to the windows of the tab left (lParam 0) and entered (1).
inline constexpr UINT UWM_TAB_CHANGE = 2024;
inline constexpr UINT UWM_FIT_COLUMNS = 7597;

class MAPWRIGHTAPP_EXPORT CMainFrame : public suite::CSuiteMainFrame<SECFrameWnd> {
    DECLARE_DYNCREATE(CMainFrame)
public:
    static constexpr UINT kMapToolbarId = 59397;
    static constexpr UINT kTestToolbarId = 59398;
    static constexpr UINT kMainToolbarId = 59392;

    CMainFrame();
    ~CMainFrame() override;

    // ---- output ----
    void ShowOutputWindow(bool bShow);
    void ClearOutput();
    void AddOutputLine(const CString& strLine);
    void AddOutputLine(UINT nStringId);
    void AddOutputLines(const CStringArray& lines);
    void AddOutputLineF(UINT nStringId, const CString& strArg);
    void AddOutputLineF2(UINT nStringId, const CString& strArg1, const CString& strArg2);
    bool AddCompileMessages(blockwright::CCompileMessages* pMessages);
    COutputWnd& GetOutputWnd() { return m_outputWnd; }
    CFindWnd& GetFindWnd() { return m_findWnd; }

    // The first pane's text; an empty text shows the idle text.
    void SetStatusText(const CString& strText);
    CStatusBar& GetStatusBar() { return m_statusBar; }
    // Brings the server pane up to date (the idle update does it too).
    void UpdateServerPane();

    // ---- tabs and workspace ----
    int GetActiveTab();
    bool SetActiveTab(int nIndex);
    void ShowTestTabs(bool bShow);
    void ShowMapWorkspace(bool bShow);
    // The initial update of the tab window's views, held back while the
    // frame first shows (the tab window is hidden until a map opens): sent
    // once, after the first paint or before the tab window is first needed.
    void CompleteInitialUpdate();
    void PrepareMapWorkspace();
    void ResetTabLayout(int nTab);
    void ResetAllTabLayouts();
    void ShowTreePane(bool bShow);
    SEC3DTabWnd& GetTabWnd() { return m_tabWnd; }
    // The test tab's input and result views (the two panes of its lower row).
    CTestSrcView* GetTestSrcView() const { return m_pTestSrcView; }
    CTestDestView* GetTestDestView() const { return m_pTestDestView; }
    // The canvas (the diagram tab's second pane) and the mapping table (the
    // table tab's first pane).
    CDiagView* GetDiagView() const { return m_pDiagView; }
    CTableView* GetTableView() const { return m_pTableView; }
    // Makes the canvas the active pane of the diagram splitter.
    void ActivateCanvasPane();
    void OnConnected();
    void OnDisconnected();

    BOOL PreCreateWindow(CREATESTRUCT& cs) override;
    BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) override;

protected:
    BOOL OnCreateClient(LPCREATESTRUCT lpcs, CCreateContext* pContext) override;
    void OnUpdateFrameTitle(BOOL bAddToTitle) override;
    // Every window but the tab window's (see CompleteInitialUpdate).
    void SendInitialUpdate() override;
    // Makes the pane the frame's client area (the start view or the tab window).
    void SetClientPane(CWnd& pane);
    // The document's start views (CMapwrightView), which show while no map is open.
    std::vector<CView*> GetStartViews();
    // Keeps the docked output window from taking the client area's room.
    void FitOutputWindow();
    // One pane of a tab: its view class and initial size.
    struct PaneSpec {
        CRuntimeClass* pClass;
        CSize size;
    };
    // A tab of one splitter whose panes (row by row) are views of the classes given.
    bool CreateTab(CZtSplitter& splitter, int nRows, int nCols, UINT nLabel, const PaneSpec* pPanes,
                   CCreateContext* pContext);
    // The test tab: the path view above the input and result views side by side.
    bool CreateTestTab(CCreateContext* pContext);

    afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct);
    afx_msg void OnClose();
    afx_msg void OnSize(UINT nType, int cx, int cy);
    afx_msg void OnViewOutput();
    afx_msg void OnViewFindBar();
    afx_msg void OnUpdateViewFindBar(CCmdUI* pCmdUI);
    // The find bar's controls: passed on to the bar, or closing it.
    afx_msg void OnFindSearch();
    afx_msg void OnFindTextMode();
    afx_msg void OnFindUnusedMode();
    afx_msg void OnFindClose();
    afx_msg void OnFindResultActivate(NMHDR* pNMHDR, LRESULT* pResult);
    afx_msg void OnUpdateViewOutput(CCmdUI* pCmdUI);
    afx_msg void OnViewBoTable();
    afx_msg void OnUpdateViewBoTable(CCmdUI* pCmdUI);
    afx_msg void OnViewBoTree();
    afx_msg void OnUpdateViewBoTree(CCmdUI* pCmdUI);
    afx_msg void OnViewMapToolbar();
    afx_msg void OnUpdateViewMapToolbar(CCmdUI* pCmdUI);
    afx_msg void OnViewTestToolbar();
    afx_msg void OnUpdateViewTestToolbar(CCmdUI* pCmdUI);
    afx_msg void OnRefresh();
    afx_msg void OnUpdateRefresh(CCmdUI* pCmdUI);
    afx_msg void OnOptions();
    afx_msg void OnViewCustomize();
    // The find and replace dialog over the mapping table and the operations' code.
    afx_msg void OnEditReplace();
    afx_msg void OnUpdateEditReplace(CCmdUI* pCmdUI);
    afx_msg void OnUpdateServerPane(CCmdUI* pCmdUI);
    afx_msg LRESULT OnTabSelected(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnFragmentQueryClose(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnFragmentClosed(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnFragmentXmlSaved(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnFragmentJavaSaved(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnFragmentOutput(WPARAM wParam, LPARAM lParam);
    afx_msg BOOL OnEraseBkgnd(CDC* pDC);
    DECLARE_MESSAGE_MAP()

    // The data managers' notices (the suite's frame routes them here); a
    // lost connection needs nothing of the frame.
    LRESULT OnDataObjectNotice(suite::DataNotice eNotice, int nKind, srvlink2::CRZObj* pObject) override;
    LRESULT OnObjectNotice(int nNotice, WPARAM wParam, LPARAM lParam);

private:
    std::unique_ptr<SECWorkspaceManager> m_pWorkspace;
    CStatusBar m_statusBar;
    CZtSplitter m_tableSplitter;
    CZtSplitter m_diagramSplitter;
    CZtSplitter m_testSplitter;
    CZtSplitter m_testPairSplitter;
    CZtSplitter m_messagesSplitter;
    SEC3DTabWnd m_tabWnd;
    COutputWnd m_outputWnd;
    CFindWnd m_findWnd;
    CTestSrcView* m_pTestSrcView = nullptr;
    CTestDestView* m_pTestDestView = nullptr;
    CDiagView* m_pDiagView = nullptr;
    CTableView* m_pTableView = nullptr;
    bool m_bPrintPreview = false;
    bool m_bTabViewsPending = false;
    int m_nCurrentTab = -1;
    CString m_strShownServer;
    bool m_bServerShown = false;
};

} // namespace mapwright
