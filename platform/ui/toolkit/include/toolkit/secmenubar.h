// SECMenuBar: the frame's menu as a control bar: it docks, floats and is
// shown or hidden like the other bars, and its layout is saved with theirs.
// Its pop-ups are the frame's menu: chosen items send WM_COMMAND to the
// frame and pop-ups update through ON_UPDATE_COMMAND_UI, as in the frame's
// own menu bar, which the menu bar replaces.
#pragma once

#include <afx/ccontrolbar.h>
#include <platformui/platformui_export.h>

#define AFX_IDW_MENUBAR 0xE81A

class QMenuBar;

class PLATFORMUI_EXPORT SECMenuBar : public CControlBar {
    DECLARE_DYNCREATE(SECMenuBar)
public:
    SECMenuBar();
    ~SECMenuBar() override;

    // Creates the bar docked at the top of the frame showing the frame's
    // current menu (if it has one).
    BOOL CreateEx(CFrameWnd* pFrame, DWORD dwStyle = WS_CHILD | WS_VISIBLE | CBRS_TOP, UINT nID = AFX_IDW_MENUBAR);
    // Gives the frame the menu of resource nIDMenu and shows it in the bar.
    BOOL LoadMenu(UINT nIDMenu);
    // Shows the frame's current menu again (after the frame's menu changed).
    void RefreshMenu();
    // The number of top-level items the bar shows.
    int GetMenuItemCount() const;
    QMenuBar* GetMenuBarWidget() const { return m_pBar; }

private:
    QMenuBar* m_pBar = nullptr;
};
