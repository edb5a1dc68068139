// CControlBar: a bar docked at an edge of a frame (QDockWidget), floating
// when the user drags it off. Its content is a window created as the bar's
// child; CDialogBar builds the content from a dialog template.
#pragma once

#include <afx/cframewnd.h>

class QDockWidget;

#define CBRS_TOP (CBRS_ALIGN_TOP | 0x0400)
#define CBRS_BOTTOM (CBRS_ALIGN_BOTTOM | 0x0400)
#define CBRS_LEFT (CBRS_ALIGN_LEFT | 0x0400)
#define CBRS_RIGHT (CBRS_ALIGN_RIGHT | 0x0400)
#define CBRS_TOOLTIPS 0x0010
#define CBRS_FLYBY 0x0020
#define CBRS_SIZE_DYNAMIC 0x0080
#define CBRS_SIZE_FIXED 0x0100
#define CBRS_GRIPPER 0x00400000

class PLATFORMUI_EXPORT CControlBar : public CWnd {
    DECLARE_DYNAMIC(CControlBar)
public:
    CControlBar();
    ~CControlBar() override;

    // Creates the bar (an empty dock window) in pParentWnd's frame with the
    // given CBRS_ alignment; the content is a child window created into it.
    BOOL Create(CWnd* pParentWnd, LPCTSTR lpszTitle, DWORD dwStyle, UINT nID);
    // The bar's content (the layer's use): the widget shown inside the dock.
    void SetContent(CWnd* pContent);
    CWnd* GetContent() const;

    void EnableDocking(DWORD dwDockStyle);
    DWORD GetBarStyle() const { return m_dwStyle; }
    void SetBarStyle(DWORD dwStyle) { m_dwStyle = dwStyle; }
    BOOL IsFloating() const;
    CFrameWnd* GetDockingFrame() const;
    virtual CSize CalcFixedLayout(BOOL bStretch, BOOL bHorz);
    // Brings the bar's buttons, panes or controls up to date through the
    // ON_UPDATE_COMMAND_UI handlers of pTarget's route; the application's
    // idle time calls it (WM_IDLEUPDATECMDUI) for every visible bar.
    virtual void OnUpdateCmdUI(CFrameWnd* pTarget, BOOL bDisableIfNoHndler);

    // Used by CFrameWnd::DockControlBar and FloatControlBar.
    void DockInFrame(CFrameWnd* pFrame, UINT nDockBarID);
    void Float(CPoint point);
    QDockWidget* GetDockWidget() const;

protected:
    afx_msg LRESULT OnIdleUpdateCmdUI(WPARAM wParam, LPARAM lParam);
    // The bar's close button hides the bar, which the frame shows again
    // (ShowControlBar) with its contents as they were; it is not destroyed.
    afx_msg void OnClose();
    DECLARE_MESSAGE_MAP()

    DWORD m_dwStyle = 0;
    CFrameWnd* m_pDockSite = nullptr;
    CWnd* m_pContent = nullptr;
};

// A control bar whose content is a dialog template (controls notify the frame).
class PLATFORMUI_EXPORT CDialogBar : public CControlBar {
    DECLARE_DYNAMIC(CDialogBar)
public:
    CDialogBar();
    ~CDialogBar() override;
    BOOL Create(CWnd* pParentWnd, UINT nIDTemplate, UINT nStyle, UINT nID);
    CSize CalcFixedLayout(BOOL bStretch, BOOL bHorz) override;
    // The template's controls through UpdateDialogControls.
    void OnUpdateCmdUI(CFrameWnd* pTarget, BOOL bDisableIfNoHndler) override;

    // The template's size: the bar's size when it floats.
    CSize m_sizeDefault;

private:
    class CDialog* m_pDialog = nullptr;
};
