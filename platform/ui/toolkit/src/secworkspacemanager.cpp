/*
 * Saves and loads a frame's control bar state under a profile made of the registry key and a
 * workspace name. InitRegistryMode() takes the frame and key, then loads at once; without a frame,
 * saving and loading return FALSE.
 */
#include <toolkit/secworkspacemanager.h>

#include <afx/cframewnd.h>

IMPLEMENT_DYNAMIC(SECWorkspaceManager, CCmdTarget)

SECWorkspaceManager::SECWorkspaceManager(CFrameWnd* pFrame) : m_pFrame(pFrame) {}

SECWorkspaceManager::~SECWorkspaceManager() = default;

BOOL SECWorkspaceManager::InitRegistryMode(LPCTSTR lpszKey, CFrameWnd* pFrame)
{
    // A null frame or an empty key leaves the earlier value in force.
    if (pFrame)
        m_pFrame = pFrame;
    if (lpszKey && *lpszKey)
        m_strKey = lpszKey;
    return OpenWorkspace();
}

CString SECWorkspaceManager::ProfileOf(LPCTSTR lpszName) const
{
    CString profile = m_strKey;
    profile += "\\";
    profile += lpszName && *lpszName ? lpszName : "Default";
    return profile;
}

BOOL SECWorkspaceManager::SaveWorkspace(LPCTSTR lpszName)
{
    return m_pFrame && m_pFrame->SaveBarState(ProfileOf(lpszName));
}

BOOL SECWorkspaceManager::OpenWorkspace(LPCTSTR lpszName)
{
    return m_pFrame && m_pFrame->LoadBarState(ProfileOf(lpszName));
}
