// Relwright's main window: the relationship tree over the whole client
// area, the status bar, the project submenu built from the console's
// projects, the palette of business object definitions (created on first
// use), and the commands that the menu turns into operations of the tree.
#pragma once

#include <relwrightapp/relwrightapp_export.h>

#include <relwrighttrees/cbotree.h>
#include <relwrighttrees/creltree.h>

#include <afx/cframewnd.h>
#include <afx/cmenu.h>
#include <afx/cstatusbar.h>
#include <afx/cstringarray.h>

namespace relwright {

class CNodeInfo;

class RELWRIGHTAPP_EXPORT CMainFrame : public CFrameWnd {
public:
    CMainFrame();
    ~CMainFrame() override;

    BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) override;
    // The menus' keys, except while a label is edited (then Delete, the
    // clipboard keys and the others belong to the edit) and in the palette.
    BOOL PreTranslateMessage(MSG* pMsg) override;

    void ShowBOPalette();
    void DestroyBOPalette();
    void ClearBOPalette();
    BOOL RefreshBOPalette();
    void FillBOPalette(srvlink2::CRZObj* pServer);
    // Empties the palette and fills both trees again.
    BOOL RefreshAll();
    // Fills the tree (with the application's server object), sorted and open.
    void FillTree();
    // Rebuilds the project submenu from the console's projects.
    void UpdateProjectMenu();
    // The command of the project of that name (exact), or -1.
    int FindProjectCommand(const CString& strProject) const;
    // Makes the project of the command current, once the tree agrees to go.
    void SelectProject(UINT nId);
    // Asks to save modified relationships, then whether the console is to be
    // told of saved ones it has not heard of; false when the user cancels.
    BOOL CanReleaseTree();
    // Tells the console of the saved relationships it has not heard of; the
    // names of those it still has not (", " between them).
    CString AnnounceSaved();
    // The first pane of the status bar.
    CString GetStatusText();

    CRelTree& GetTree() { return m_wndRelTree; }
    CRoleTypes& GetPalette() { return m_dlgBOPalette; }
    const CStringArray& GetProjects() const { return m_astrProjects; }

protected:
    afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct);
    afx_msg void OnClose();
    afx_msg void OnSelectProject(UINT nId);
    afx_msg void OnUpdateSelectProject(CCmdUI* pCmdUI);
    afx_msg void OnNewRelationship();
    afx_msg void OnUpdateNewRelationship(CCmdUI* pCmdUI);
    afx_msg void OnSaveRelationship();
    afx_msg void OnUpdateSaveRelationship(CCmdUI* pCmdUI);
    afx_msg void OnSaveAll();
    afx_msg void OnRename();
    afx_msg void OnUpdateRename(CCmdUI* pCmdUI);
    afx_msg void OnDelete();
    afx_msg void OnUpdateDelete(CCmdUI* pCmdUI);
    afx_msg void OnAddRole();
    afx_msg void OnUpdateAddRole(CCmdUI* pCmdUI);
    afx_msg void OnRefresh();
    afx_msg void OnCopy();
    afx_msg void OnUpdateCopy(CCmdUI* pCmdUI);
    afx_msg void OnPaste();
    afx_msg void OnUpdatePaste(CCmdUI* pCmdUI);
    afx_msg void OnShowPalette();
    afx_msg void OnGlobalDefaults();
    afx_msg void OnStorageSettings();
    afx_msg void OnUpdateNotEditing(CCmdUI* pCmdUI);
    afx_msg LRESULT OnStart(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnConsoleChange(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnServerChange(WPARAM wParam, LPARAM lParam);
    afx_msg void OnTimer(UINT_PTR nIDEvent);
    DECLARE_MESSAGE_MAP()

private:
    int SelectedKind();
    bool Editing() const { return m_wndRelTree.GetEditControl() != nullptr; }
    static void RecordGone(CWnd* pOwner, CNodeInfo* pRecord);
    // The saved relationships the console has not heard of, ", " between.
    static CString UnannouncedNames();

    CStatusBar m_wndStatusBar;
    CRelTree m_wndRelTree;
    CRoleTypes m_dlgBOPalette;
    CMenu m_menuProjects;
    CStringArray m_astrProjects;
    CNodeInfo* m_pCopiedNode = nullptr;
    // Tries left to tell a console that answers again of the saves it
    // missed: a call it did not answer while stopped may still be ending.
    int m_nAnnounceTries = 0;
};

} // namespace relwright
