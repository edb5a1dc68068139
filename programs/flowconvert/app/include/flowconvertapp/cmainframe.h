// CMainFrame: Flowconvert's multiple-document main window with five tool
// bars (standard, edit, symbols, template, view), the status bar, the
// collaboration tree docked on the left and the output bar at the bottom
// (hidden until something is written to it). It keeps its place as "Main
// Frame Geometry" in "Settings" and whether a maximised diagram window was
// active as "Child Frame State". While a run with "-v" goes on, its
// progress goes to the run's status window, which the frame is given.
// Files dropped on it open through the document templates.
#pragma once

#include <flowconvertapp/ccollabtree.h>
#include <flowconvertapp/cdlgnodeproperty.h>
#include <flowconvertapp/cdlgreplacetext.h>
#include <flowconvertapp/cwinoutput.h>
#include <flowconvertapp/flowconvertapp_export.h>

#include <afx/cstatusbar.h>
#include <afx/cstring.h>
#include <afx/ctoolbar.h>
#include <toolkit/secmdiframewnd.h>

#include <memory>

class QObject;

namespace qvcommon {
class CStatusWindow;
}

namespace flowconvert {

class FLOWCONVERTAPP_EXPORT CMainFrame : public SECMDIFrameWnd {
    DECLARE_DYNCREATE(CMainFrame)
public:
    static constexpr UINT kStatusBarId = 59393;
    static constexpr UINT kTreeBarId = 59475;
    static constexpr UINT kOutputBarId = 59472;
    static constexpr UINT kMainToolBarId = 59392;
    // Posted to the frame: the node-property dialog lets go of its component
    // (wParam not zero: keeps it shown; lParam not zero: forgets its diagram
    // window too), ReleaseNodeProperty.
    static constexpr UINT kReleaseNodePropertyMessage = 1037;
    // The longest status message; a longer one is cut.
    static constexpr int kStatusMessageLimit = 2048;

    CMainFrame();
    ~CMainFrame() override;

    // Shows or hides the output bar when its visibility differs.
    void ShowOutput(bool bShow);
    bool IsOutputVisible();
    // The message pane's text; empty: the idle prompt.
    void SetStatusText(const CString& strText);
    CString GetStatusText();

    // The run's status window (not owned; null when none), and a message
    // formatted printf-style into it (nothing without one).
    void SetStatusWindow(qvcommon::CStatusWindow* pStatusWindow) { m_pStatusWindow = pStatusWindow; }
    qvcommon::CStatusWindow* GetStatusWindow() const { return m_pStatusWindow; }
    void StatusMessage(const char* pszFormat, ...) __attribute__((format(printf, 2, 3)));
    // A tool bar by its id (59392 the standard bar, else the id of its
    // TOOLBAR resource and of the command that shows it); null when none.
    CToolBar* GetToolBar(UINT nID);

    CCollabTree& GetTree() { return m_wndTree; }
    CWinOutput& GetOutput() { return m_wndOutput; }
    // The node-property dialog of every diagram window (modeless, hidden at first).
    CDlgNodeProperty& GetNodeProperty() { return m_dlgNodeProperty; }
    // Changes left unapplied in the node-property dialog asked about (yes or
    // no); unless bKeep the dialog then shows no component, and with
    // bForgetController nor its diagram window. A kept component keeps its
    // window: its changes go nowhere else.
    void ReleaseNodeProperty(bool bKeep, bool bForgetController);
    // The find-and-replace box of every diagram window (modeless, hidden at first).
    CDlgReplaceText& GetReplaceText() { return m_dlgReplaceText; }

protected:
    afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct);
    afx_msg void OnDestroy();
    afx_msg void OnClose();
    afx_msg void OnViewOutput();
    afx_msg void OnUpdateViewOutput(CCmdUI* pCmdUI);
    afx_msg void OnViewTree();
    afx_msg void OnUpdateViewTree(CCmdUI* pCmdUI);
    afx_msg void OnCloseActive();
    afx_msg void OnUpdateCloseActive(CCmdUI* pCmdUI);
    afx_msg void OnOpenAll();
    afx_msg void OnUpdateOpenAll(CCmdUI* pCmdUI);
    afx_msg void OnCloseAll();
    afx_msg void OnShowSubdiagramId();
    afx_msg void OnUpdateShowSubdiagramId(CCmdUI* pCmdUI);
    afx_msg void OnViewXml();
    afx_msg void OnTemplateProperties();
    afx_msg void OnCompile();
    afx_msg void OnNewScenario();
    afx_msg void OnScenarioDefinition();
    afx_msg void OnUpdateScenarioDefinition(CCmdUI* pCmdUI);
    afx_msg void OnCheckDuplicateIds();
    afx_msg void OnRecreateScenario();
    afx_msg void OnUpdateCheckDuplicateIds(CCmdUI* pCmdUI);
    afx_msg void OnExtraMenuItems();
    afx_msg void OnUpdateExtraMenuItems(CCmdUI* pCmdUI);
    afx_msg void OnOpenDiagram();
    afx_msg void OnSaveAll();
    afx_msg void OnDeleteScenario();
    afx_msg void OnUpdateDeleteScenario(CCmdUI* pCmdUI);
    afx_msg void OnUpdateOpenDiagram(CCmdUI* pCmdUI);
    // The find box found an occurrence: the node-property dialog shows it.
    afx_msg LRESULT OnShowFindHit(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnReleaseNodeProperty(WPARAM wParam, LPARAM lParam);
    // A tool bar shown or hidden by its command; checked while shown.
    afx_msg BOOL OnToolBarCheck(UINT nID);
    afx_msg void OnUpdateToolBarCheck(CCmdUI* pCmdUI);
    // Accepted and always enabled; nothing happens.
    afx_msg void OnNothing();
    afx_msg void OnUpdateAlwaysEnabled(CCmdUI* pCmdUI);
    afx_msg void OnFileOpen();
    // The printer and its settings asked once and kept for the session.
    afx_msg void OnFilePrintSetup();
    afx_msg void OnHelpTopics();
    DECLARE_MESSAGE_MAP()

private:
    bool CreateToolBars();
    // The tool bars' captions and their places at the top.
    void DockToolBars();

    qvcommon::CStatusWindow* m_pStatusWindow = nullptr;
    CToolBar m_wndToolBar;
    CToolBar m_wndToolBar22053;
    CToolBar m_wndToolBar22046;
    CToolBar m_wndToolBar22049;
    CToolBar m_wndToolBar133;
    // Takes the files dropped on the window.
    std::unique_ptr<QObject> m_pDropFilter;
    CStatusBar m_wndStatusBar;
    CCollabTree m_wndTree;
    CWinOutput m_wndOutput;
    CDlgNodeProperty m_dlgNodeProperty;
    CDlgReplaceText m_dlgReplaceText;
};

} // namespace flowconvert
