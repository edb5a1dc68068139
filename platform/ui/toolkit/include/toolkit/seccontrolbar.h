// SECControlBar: a docking control bar that reserves room for its gripper.
// Create makes the dock window, sends the bar WM_CREATE (a derived bar makes
// its content there, as a child of the bar) and lets that content fill it.
#pragma once

#include <afx/ccontrolbar.h>
#include <afx/crect.h>
#include <platformui/platformui_export.h>

class CDC;

// The toolkit's extended bar styles (Create's dwExStyle, the toolbar
// manager's cool look).
#define CBRS_EX_STDCONTEXTMENU 0x0001
#define CBRS_EX_STRETCH_ON_SIZE 0x0002
#define CBRS_EX_UNIDIRECTIONAL 0x0004
#define CBRS_EX_DRAWBORDERS 0x0010
#define CBRS_EX_BORDERSPACE 0x0020
#define CBRS_EX_ALLOW_MDI_FLOAT 0x0040
#define CBRS_EX_COOL 0x0100
#define CBRS_EX_GRIPPER 0x0200
#define CBRS_EX_GRIPPER_CLOSE 0x0400
#define CBRS_EX_FLATSTYLE 0x0800
#define CBRS_EX_COOLBORDERS CBRS_EX_COOL

class PLATFORMUI_EXPORT SECControlBar : public CControlBar {
public:
    SECControlBar();
    ~SECControlBar() override;

    // Creates the bar in pParentWnd's frame (CBRS_ alignment in dwStyle, the
    // toolkit's CBRS_EX_ styles in dwExStyle) and sends it WM_CREATE; -1 from
    // OnCreate destroys it and gives FALSE. The windows OnCreate makes as the
    // bar's children become its content (one fills it; several keep their places).
    virtual BOOL Create(CWnd* pParentWnd, LPCTSTR lpszWindowName, DWORD dwStyle, DWORD dwExStyle, UINT nID);
    BOOL Create(CWnd* pParentWnd, LPCTSTR lpszWindowName, DWORD dwStyle, UINT nID)
    {
        return Create(pParentWnd, lpszWindowName, dwStyle, 0, nID);
    }
    DWORD GetExBarStyle() const { return m_dwExStyle; }
    void SetExBarStyle(DWORD dwExStyle) { m_dwExStyle = dwExStyle; }

    // The gripper's size, and the border kept around it.
    int GetGripperWidth() const { return m_cxGripper; }
    int GetGripperHeight() const { return m_cyGripper; }
    static constexpr int kGripperBorder = 2;

    // Moves the inside rectangle's left (horizontal bar) or top edge past the
    // gripper and its borders.
    virtual void AdjustInsideRectForGripper(CRect& rect, BOOL bHorz);
    // Draws two raised lines along the gripper.
    virtual void DrawGripper(CDC* pDC, CRect& rect);
    // Draws the gripper's button of one extended style bit
    // (CBRS_EX_GRIPPER_CLOSE: a close button; another bit: a plain one) at
    // the far end of the gripper strip rect, which runs down the bar's left
    // side when bHorz is TRUE and along its top otherwise.
    virtual void DrawGripperButton(CDC* pDC, CRect& rect, DWORD dwButton, BOOL bHorz);

    // A window of the bar's own (a child of the bar, made after Create) shown
    // as its caption while it is docked, in place of the toolkit's; it runs
    // down the bar's side when the bar is docked at the top or bottom. A
    // floating bar shows the toolkit's caption. Null: the toolkit's always.
    void SetCaptionWnd(CWnd* pCaption);
    CWnd* GetCaptionWnd() const { return m_pCaptionWnd; }
    // Whether the bar is docked at the top or bottom edge (its caption then
    // runs vertically along its left side).
    BOOL IsDockedHorizontally() const;

protected:
    int m_cxGripper = 8;
    int m_cyGripper = 8;
    DWORD m_dwExStyle = 0;

private:
    void ApplyCaption();
    CWnd* m_pCaptionWnd = nullptr;
    bool m_bCaptionHooked = false;
};
