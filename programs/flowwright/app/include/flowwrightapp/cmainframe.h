// CMainFrame: Flowwright's main window, a workbook frame (child windows as
// tabs while "WorkBook MDI" is on) with the status bar, the output bar
// (CWinOutput) docked at the bottom and the template bar
// (CCtrlBarTemplateTree) on the left. It owns the modeless node-property
// and find/replace dialogs, made hidden with the frame; other windows reach
// them, the output bar, the status line and the caption through its
// operations (a dialog that does not exist makes its operation do nothing,
// or answer false). It takes the data managers' notices (a template or
// business object deleted, the connection lost), stores its geometry and
// its bars' layout when it goes, and closes the template (asking) before
// it closes.
#pragma once

#include <flowwrightapp/flowwrightapp_export.h>

#include <flowwrightdiagram/cctrlbartemplatetree.h>
#include <flowwrightdiagram/cwinoutput.h>

#include <suiteapp/csuitemainframe.h>

#include <afx/cstatusbar.h>
#include <afx/cstring.h>
#include <toolkit/secmdiframewnd.h>

#include <memory>

class CODComponent;
class CODController;
class QObject;
class SECToolBar;

namespace flowwright {

class CDlgNodeProperty;
class CDlgReplaceText;
struct FindReplaceParams;

class FLOWWRIGHTAPP_EXPORT CMainFrame : public suite::CSuiteMainFrame<SECWorkbook> {
    DECLARE_DYNCREATE(CMainFrame)
public:
    static constexpr UINT kStatusBarId = 59393;
    static constexpr UINT kOutputBarId = 59472;
    // The template bar's control id (the first the docking kit offers).
    static constexpr UINT kTemplateBarId = 100;

    CMainFrame();
    ~CMainFrame() override;

    // The toolbars' ids, each shown and hidden by the command of its
    // resource id (the standard toolbar by the framework's own command).
    struct ToolBarCommand {
        UINT nCommand;
        UINT nToolBarId;
    };
    static constexpr ToolBarCommand kToolBarCommands[] = {
        {133, 59397}, {22053, 59398}, {22046, 59399}, {22049, 59400}, {188, 59401}};

    // ---- the node-property and find dialogs (none: nothing, false) ----
    void ShowNodeProperty(CODComponent* pComponent, bool bShow, bool bAskSave, CODController* pController);
    void ReleaseNodeProperty(bool bKeepComponent, bool bForgetController);
    void RefreshNodeProperty();
    void ApplyNodeProperty();
    bool IsNodePropertyVisible();
    bool IsReplaceDialogVisible();
    bool ReplaceInNodeProperty(const CString& strFind, const CString& strReplace);
    void ShowReplaceDialog(CODController* pController, FindReplaceParams* pParams, bool* pReadOnly);

    // Shows or hides the output bar when its visibility differs.
    void ShowOutputBar(bool bShow);
    bool IsChildFrameActive();
    // The message pane's text; empty: the idle prompt (string 57345). A
    // message gives way to the idle prompt as status messages do: when a
    // menu opens, or after kStatusMessageMs, unless a wait cursor is up
    // (the work it tells of goes on) or another message came meanwhile.
    void SetStatusText(const CString& strText);
    static constexpr int kStatusMessageMs = 5000;
    CString GetStatusText();
    // The title, then " - name(location) : project" (or without the place).
    void SetFrameCaption(const CString& strTemplate, const CString& strProject, const CString& strLocation);
    // Whether the program is the active application (told by
    // WM_ACTIVATETOPLEVEL); the diagram views read it.
    bool IsAppActive() const { return m_bAppActive; }
    // The diagram selected in the template bar, its GUI properties in the
    // template property page (32923); nothing without one.
    void OnDiagramProperties();

    CDlgNodeProperty* GetNodePropertyDialog() const { return m_pNodeProperty; }
    CDlgReplaceText* GetReplaceDialog() const { return m_pReplace; }

    // The toolbar of a toolbar resource (128 standard, 133 template, 22053
    // edit, 22046 arrange, 22049 tools, 188 symbols); null when there is none.
    SECToolBar* GetToolBar(UINT nResourceId) const;
    // Gives each toolbar docked at the top its whole width as far as the
    // window has room: a layout restored from another window, or a window
    // grown, would leave buttons behind the bars' chevrons.
    void ShowToolBarsWhole();
    // The application's own commands that the diagram kit's controller also
    // answers by id go to the application before the active view.
    BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) override;

    CWinOutput& GetOutputBar() { return m_output; }
    CCtrlBarTemplateTree& GetTemplateBar() { return m_templateBar; }
    CStatusBar& GetStatusBar() { return m_statusBar; }

protected:
    BOOL PreCreateWindow(CREATESTRUCT& cs) override;
    afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct);
    afx_msg void OnDestroy();
    afx_msg void OnClose();
    afx_msg void OnToggleOutputBar();
    afx_msg void OnUpdateOutputBar(CCmdUI* pCmdUI);
    afx_msg void OnToggleTemplateBar();
    afx_msg void OnUpdateTemplateBar(CCmdUI* pCmdUI);
    afx_msg LRESULT OnShowNodePropertyMessage(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnReleaseNodePropertyMessage(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnActivateTopLevel(WPARAM wParam, LPARAM lParam);
    afx_msg void OnShowWindow(BOOL bShow, UINT nStatus);
    afx_msg void OnSize(UINT nType, int cx, int cy);
    afx_msg BOOL OnToggleToolBar(UINT nCommand);
    afx_msg void OnUpdateToolBar(CCmdUI* pCmdUI);
    // The application's deferred start (message 1038).
    DECLARE_MESSAGE_MAP()

    LRESULT OnDataObjectNotice(suite::DataNotice eNotice, int nKind, srvlink2::CRZObj* pObject) override;
    LRESULT OnDataConnectionLost() override;

private:
    // The six default toolbars, docked at the top one beside the other.
    bool CreateToolBars();
    void DestroyToolBars();
    // The two dialogs, made hidden (false, told, when either fails).
    bool CreateDialogs();
    void DestroyDialogs();
    CControlBar* ToolBarOfCommand(UINT nCommand);

    CStatusBar m_statusBar;
    // Returns the message pane to the idle prompt (SetStatusText).
    std::unique_ptr<QObject> m_pStatusMessageEnd;
    CWinOutput m_output;
    CCtrlBarTemplateTree m_templateBar;
    bool m_bAppActive = true;
    // Owned; null until made and after a failed creation.
    CDlgNodeProperty* m_pNodeProperty = nullptr;
    CDlgReplaceText* m_pReplace = nullptr;
};

} // namespace flowwright
