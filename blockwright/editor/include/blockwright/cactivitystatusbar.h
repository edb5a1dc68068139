// CActivityStatusBar: the status bar of a fragment frame. Besides the
// message pane it shows the canvas zoom as an editable percentage, the Java
// view's line and column, and a button that switches the frame between its
// display modes (Quick View and Design).
#pragma once

#include <blockwrighteditor/blockwrighteditor_export.h>

#include <afx/cbutton.h>
#include <afx/cedit.h>
#include <toolkit/seccustomstatusbar.h>

namespace blockwright {

class BLOCKWRIGHTEDITOR_EXPORT CActivityStatusBar : public SECCustomStatusBar {
    DECLARE_DYNCREATE(CActivityStatusBar)
public:
    CActivityStatusBar();
    ~CActivityStatusBar() override;

    // Builds the panes, the zoom edit and the mode button (once, after
    // creation); false when the indicators cannot be set.
    bool InitPanes();
    // 1 Quick View, 2 Design: the button shows the way to the other mode;
    // other values are only stored.
    void SetDisplayMode(int nMode);
    int GetDisplayMode() const { return m_nDisplayMode; }
    int GetZoom() const { return m_nZoom; }
    CEdit& GetZoomEdit() { return m_editZoom; }
    CBitmapButton& GetModeButton() { return m_btnMode; }
    // The zoom edit's entry: sent to the frame, kept when accepted, put back
    // (selected, with the focus) when refused.
    void CommitZoomEntry();

    BOOL PreTranslateMessage(MSG* pMsg) override;

protected:
    afx_msg void OnModeButton();
    afx_msg void OnUpdateModeButton(CCmdUI* pCmdUI);
    afx_msg void OnZoomKillFocus();
    afx_msg LRESULT OnSetZoom(WPARAM wParam, LPARAM lParam);
    DECLARE_MESSAGE_MAP()

private:
    void ShowZoom(int nZoom);

    CEdit m_editZoom;
    CBitmapButton m_btnMode;
    int m_nDisplayMode = 0;
    int m_nZoom = 100;
    bool m_bCommitting = false;
};

} // namespace blockwright
