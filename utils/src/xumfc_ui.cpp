// XUMfc::UpdateCmdUI: menu items updated through the window's handlers.
#include <utils/xumfc.h>

#include <afx/ccmdui.h>
#include <afx/cmenu.h>
#include <afx/cwnd.h>

// Walks the menu by position and calls itself for submenus, so nested items reach the same target
// window. A null submenu ends at the first check.
void XUMfc::UpdateCmdUI(CMenu* pMenu, CWnd* pTarget)
{
    if (!pMenu || !pTarget)
        return;
    CCmdUI state;
    state.m_pMenu = pMenu;
    state.m_nIndexMax = static_cast<UINT>(pMenu->GetMenuItemCount());
    for (state.m_nIndex = 0; state.m_nIndex < state.m_nIndexMax; ++state.m_nIndex) {
        const int position = static_cast<int>(state.m_nIndex);
        state.m_nID = pMenu->GetMenuItemID(position);
        if (state.m_nID == 0)
            continue; // separator
        // GetMenuItemID returns -1 for an item that opens a submenu; it has no command of its own
        // to update.
        if (state.m_nID == static_cast<UINT>(-1)) {
            UpdateCmdUI(pMenu->GetSubMenu(position), pTarget);
            continue;
        }
        state.m_pSubMenu = nullptr;
        state.DoUpdate(pTarget, FALSE);
    }
}
