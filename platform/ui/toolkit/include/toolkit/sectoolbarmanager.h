// SECToolBarManager: defines a frame's default toolbars (id, title, buttons,
// where they dock and whether they show), applies the cool look to them and
// puts them back in their defined places. SECToolBar is the toolbar it makes.
#pragma once

#include <afx/ccmdtarget.h>
#include <afx/ctoolbar.h>
#include <platformui/platformui_export.h>
#include <toolkit/seccontrolbar.h>

#include <memory>
#include <vector>

class CFrameWnd;

// One entry of a button map: the style (TBBS_) a button of that command id gets.
struct SECBtnMapEntry {
    UINT m_nID;
    UINT m_nStyle;
};

#define BEGIN_BUTTON_MAP(name) static const SECBtnMapEntry name[] = {
#define STD_BUTTON(id, style) {static_cast<UINT>(id), static_cast<UINT>(style)},
#define END_BUTTON_MAP()                                                                                               \
    {                                                                                                                  \
        0, 0                                                                                                           \
    }                                                                                                                  \
    }                                                                                                                  \
    ;

class PLATFORMUI_EXPORT SECToolBar : public CToolBar {
    DECLARE_DYNCREATE(SECToolBar)
public:
    SECToolBar();
    ~SECToolBar() override;

    // The cool look: CBRS_EX_COOL gives flat buttons, CBRS_EX_GRIPPER the
    // gripper (the dock's title bar) by which the bar is dragged.
    void EnableCoolLook(BOOL bEnable, DWORD dwExStyle);
    DWORD GetExBarStyle() const { return m_dwExStyle; }
    BOOL HasGripper() const;
    // Each button shows the image of its command id in the TOOLBAR resource
    // nIDResource; FALSE when the resource or its bitmap is missing.
    BOOL LoadButtonImages(UINT nIDResource) { return SetImagesByCommand(nIDResource); }

private:
    DWORD m_dwExStyle = 0;
};

class PLATFORMUI_EXPORT SECToolBarManager : public CCmdTarget {
    DECLARE_DYNAMIC(SECToolBarManager)
public:
    explicit SECToolBarManager(CFrameWnd* pFrameWnd = nullptr);
    ~SECToolBarManager() override;

    void SetFrameWnd(CFrameWnd* pFrameWnd) { m_pFrameWnd = pFrameWnd; }
    CFrameWnd* GetFrameWnd() const { return m_pFrameWnd; }

    // The TOOLBAR resource the buttons' images come from, by command id, for
    // the toolbars defined from now on (the first resource loaded that lists
    // a command gives its image; large buttons are not offered, so nIDLarge
    // is not used); FALSE when nIDSmall is no TOOLBAR resource. The buttons'
    // tips are the second line of their commands' strings.
    BOOL LoadToolBarResource(UINT nIDSmall, UINT nIDLarge = 0);
    // Styles of buttons by command id (checkable buttons...), for the
    // toolbars defined from now on.
    void SetButtonMap(const SECBtnMapEntry* pMap) { m_pButtonMap = pMap; }

    // Defines and creates a toolbar: docked at nDockBarID (after the bar
    // nDockNextToID when given, else at the end of that edge) or floating,
    // shown or hidden. FALSE when the frame has no window or the id is taken.
    BOOL DefineDefaultToolBar(UINT nID, LPCTSTR lpszTitle, UINT nBtnCount, const UINT* lpBtnIDs,
                              DWORD dwAlignment = CBRS_ALIGN_ANY, UINT nDockBarID = AFX_IDW_DOCKBAR_TOP,
                              UINT nDockNextToID = 0, BOOL bDocked = TRUE, BOOL bVisible = TRUE);

    // The cool look for the manager's toolbars, those defined and those to come.
    void EnableCoolLook(BOOL bEnable = TRUE, DWORD dwExStyle = CBRS_EX_COOLBORDERS | CBRS_EX_GRIPPER);
    BOOL CoolLookEnabled() const { return m_bCoolLook; }
    DWORD GetDefaultBarExStyle() const { return m_dwCoolExStyle; }

    // Every defined toolbar back where it was defined, shown or hidden as defined.
    void SetDefaultDockState();

    int GetToolBarCount() const { return static_cast<int>(m_defs.size()); }
    SECToolBar* ToolBarFromID(UINT nID) const;
    // The id and the title of the nIndex-th toolbar defined (0 and empty when none).
    UINT GetToolBarID(int nIndex) const;
    CString GetToolBarTitle(int nIndex) const;
    // The TOOLBAR resources loaded, in the order they were loaded.
    const std::vector<UINT>& GetToolBarResources() const { return m_resources; }
    // The command ids of every defined button, separators left out, in order.
    void GetButtonIDs(std::vector<UINT>& ids) const;

private:
    struct Definition;
    void Place(const Definition& def);

    CFrameWnd* m_pFrameWnd = nullptr;
    const SECBtnMapEntry* m_pButtonMap = nullptr;
    std::vector<UINT> m_resources;
    std::vector<std::unique_ptr<Definition>> m_defs;
    BOOL m_bCoolLook = FALSE;
    DWORD m_dwCoolExStyle = 0;
};
