// SECWorkspaceManager: keeps the layout of a frame's bars (docked where, in
// which order, floating where, shown or hidden) as named workspaces in the
// application's registry section, and restores it in a frame built the same way.
#pragma once

#include <afx/ccmdtarget.h>
#include <afx/cstring.h>
#include <platformui/platformui_export.h>

class CFrameWnd;

class PLATFORMUI_EXPORT SECWorkspaceManager : public CCmdTarget {
    DECLARE_DYNAMIC(SECWorkspaceManager)
public:
    explicit SECWorkspaceManager(CFrameWnd* pFrame = nullptr);
    ~SECWorkspaceManager() override;

    // Keeps the workspaces under the application's registry section lpszKey
    // (HKEY_CURRENT_USER\Software\<registry key>\<application>\<key>) and
    // opens the default workspace when one was saved; FALSE when there was none.
    BOOL InitRegistryMode(LPCTSTR lpszKey, CFrameWnd* pFrame = nullptr);
    CString GetRegistryKey() const { return m_strKey; }

    // The frame's layout saved as the named workspace (null: the default one).
    BOOL SaveWorkspace(LPCTSTR lpszName = nullptr);
    // The named workspace applied to the frame; FALSE, the bars staying where
    // they are, when it was never saved or cannot be read.
    BOOL OpenWorkspace(LPCTSTR lpszName = nullptr);

private:
    CString ProfileOf(LPCTSTR lpszName) const;

    CFrameWnd* m_pFrame = nullptr;
    CString m_strKey = "Workspace";
};
