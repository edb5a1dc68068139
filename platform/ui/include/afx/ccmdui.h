// CCmdUI: the state request of a command's user interface (a menu item, a
// tool button or any window with that id). ON_UPDATE_COMMAND_UI handlers set
// it; DoUpdate routes the request like a command.
#pragma once

#include <afx/ccmdtarget.h>
#include <platformui/platformui_export.h>

class CMenu;
class CWnd;

class PLATFORMUI_EXPORT CCmdUI {
public:
    CCmdUI() = default;
    virtual ~CCmdUI() = default;

    UINT m_nID = 0;
    UINT m_nIndex = 0;
    CMenu* m_pMenu = nullptr;    // the menu when the item is a menu item
    CMenu* m_pSubMenu = nullptr; // its popup, when it has one
    CWnd* m_pOther = nullptr;    // the window when it is a control
    UINT m_nIndexMax = 0;
    BOOL m_bEnableChanged = FALSE;
    BOOL m_bContinueRouting = FALSE;

    virtual void Enable(BOOL bOn = TRUE);
    // 0 unchecked, 1 checked, 2 indeterminate
    virtual void SetCheck(int nCheck = 1);
    virtual void SetRadio(BOOL bOn = TRUE);
    virtual void SetText(LPCTSTR lpszText);
    // Lets the next target in the route handle the request too.
    void ContinueRouting() { m_bContinueRouting = TRUE; }
    // Routes the request to pTarget; disables the item when nothing handles
    // it and bDisableIfNoHndler. TRUE when a handler ran.
    BOOL DoUpdate(CCmdTarget* pTarget, BOOL bDisableIfNoHndler);
};
