// Relwright's main window: the toolbar, the status bar (the notices, then
// the caps, num and scroll lock panes), the view with the relationship tree
// as its client area, the project submenu built from the console's
// projects, the palette of business object definitions (created on first
// use), and the console's and server's watch notices.
#pragma once

#include <relwrightapp/relwrightapp_export.h>

#include <relwrighttrees/cbotree.h>
#include <relwrighttrees/creltree.h>

#include <afx/cframewnd.h>
#include <afx/cmenu.h>
#include <afx/cstatusbar.h>
#include <afx/cstringarray.h>
#include <afx/ctoolbar.h>

#include <memory>

class QObject;

namespace relwright {

class CRelwrightDoc;
class CRelwrightView;

class RELWRIGHTAPP_EXPORT CMainFrame : public CFrameWnd {
    DECLARE_DYNCREATE(CMainFrame)
public:
    CMainFrame();
    ~CMainFrame() override;

    BOOL PreCreateWindow(CREATESTRUCT& cs) override;
    // The view's, the frame's and the application's commands, then the
    // tree's (the context menus' commands reach it from the menu bar too).
    BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) override;
    // The menus' keys, except while a label is edited (then Delete, the
    // clipboard keys and the others belong to the edit) and in the palette.
    BOOL PreTranslateMessage(MSG* pMsg) override;

    void ShowBOPalette();
    void DestroyBOPalette();
    void ClearBOPalette();
    BOOL RefreshBOPalette();
    void FillBOPalette(srvlink2::CRZObj* pServer);
    // Empties the palette and has the document fill both trees again.
    BOOL RefreshAll();
    // Rebuilds the project submenu from the console's projects.
    void UpdateProjectMenu();
    // The command of the project of that name (exact), or -1.
    int FindProjectCommand(const CString& strProject) const;
    // Makes the project of the command current, once the tree agrees to go.
    void SelectProject(UINT nId);
    // The view's release question (CRelwrightView::CanReleaseTree).
    BOOL CanReleaseTree();
    // Tells the console of the saved relationships it has not heard of; the
    // names of those it still has not (", " between them).
    CString AnnounceSaved();
    // The saved relationships the console has not heard of, ", " between.
    static CString UnannouncedNames();
    // The notice of the status bar.
    CString GetStatusText();

    CRelwrightView* GetRelView() const;
    CRelwrightDoc* GetRelDoc() const;
    CRelTree& GetTree();
    CRoleTypes& GetPalette() { return m_dlgBOPalette; }
    const CStringArray& GetProjects() const { return m_astrProjects; }
    CToolBar& GetToolBar() { return m_wndToolBar; }
    CStatusBar& GetStatusBar() { return m_wndStatusBar; }

protected:
    afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct);
    afx_msg void OnSelectProject(UINT nId);
    afx_msg void OnUpdateSelectProject(CCmdUI* pCmdUI);
    afx_msg void OnShowPalette();
    afx_msg LRESULT OnConsoleChange(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnServerChange(WPARAM wParam, LPARAM lParam);
    afx_msg void OnTimer(UINT_PTR nIDEvent);
    DECLARE_MESSAGE_MAP()

private:
    bool Editing() const;

    CStatusBar m_wndStatusBar;
    CToolBar m_wndToolBar;
    CRoleTypes m_dlgBOPalette;
    CMenu m_menuProjects;
    CStringArray m_astrProjects;
    // Keeps the notice of the status bar while a menu is open: the menus'
    // items have no tips of their own, and an empty one would wipe it.
    std::unique_ptr<QObject> m_pKeepNotice;
    // Tries left to tell a console that answers again of the saves it
    // missed: a call it did not answer while stopped may still be ending.
    int m_nAnnounceTries = 0;
};

} // namespace relwright
