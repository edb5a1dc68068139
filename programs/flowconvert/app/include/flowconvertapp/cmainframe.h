// CMainFrame: Flowconvert's multiple-document main window with the status
// bar, the collaboration tree docked on the left and the output bar at the
// bottom (hidden until something is written to it). It keeps its place as
// "Main Frame Geometry" in "Settings" and whether a maximised diagram
// window was active as "Child Frame State".
#pragma once

#include <flowconvertapp/ccollabtree.h>
#include <flowconvertapp/cdlgnodeproperty.h>
#include <flowconvertapp/cdlgreplacetext.h>
#include <flowconvertapp/cwinoutput.h>
#include <flowconvertapp/flowconvertapp_export.h>

#include <afx/cstatusbar.h>
#include <afx/cstring.h>
#include <toolkit/secmdiframewnd.h>

namespace flowconvert {

class FLOWCONVERTAPP_EXPORT CMainFrame : public SECMDIFrameWnd {
    DECLARE_DYNCREATE(CMainFrame)
public:
    static constexpr UINT kStatusBarId = 59393;
    static constexpr UINT kTreeBarId = 59475;
    static constexpr UINT kOutputBarId = 59472;

    CMainFrame();
    ~CMainFrame() override;

    // Shows or hides the output bar when its visibility differs.
    void ShowOutput(bool bShow);
    bool IsOutputVisible();
    // The message pane's text; empty: the idle prompt.
    void SetStatusText(const CString& strText);
    CString GetStatusText();

    CCollabTree& GetTree() { return m_wndTree; }
    CWinOutput& GetOutput() { return m_wndOutput; }
    // The node-property dialog of every diagram window (modeless, hidden at first).
    CDlgNodeProperty& GetNodeProperty() { return m_dlgNodeProperty; }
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
    DECLARE_MESSAGE_MAP()

private:
    CStatusBar m_wndStatusBar;
    CCollabTree m_wndTree;
    CWinOutput m_wndOutput;
    CDlgNodeProperty m_dlgNodeProperty;
    CDlgReplaceText m_dlgReplaceText;
};

} // namespace flowconvert
