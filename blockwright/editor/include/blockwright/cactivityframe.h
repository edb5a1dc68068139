// CActivityFrame: the window of one fragment: its menu, toolbars, status
// bar, docking panes and, as client area, the tab window with the
// Graphical tab (object tree above the canvas) and the Java tab. It shows
// itself in one of the two display modes, relays messages between its panes
// and views, and turns a close into the host protocol (WM_AE_QUERYCLOSE,
// WM_AE_CLOSED).
#pragma once

#include <blockwrighteditor/blockwrighteditor_export.h>

#include <afx/cframewnd.h>

namespace blockwright {

class CActivityDoc;
class CCanvasView;
class CChoiceView;
class CJavaView;
class CPropertiesGrid;

class BLOCKWRIGHTEDITOR_EXPORT CActivityFrame : public CFrameWnd {
    DECLARE_DYNCREATE(CActivityFrame)
public:
    enum { TAB_GRAPHICAL = 0, TAB_JAVA = 1, TAB_NONE = 2 };

    CActivityFrame();
    ~CActivityFrame() override;

    // 1 Quick View, 2 Design; other values do nothing.
    void SetDisplayMode(int nMode);
    int GetDisplayMode() const { return m_nDisplayMode; }
    void ShowFrame();
    // 0 Graphical, 1 Java, 2 when there is no tab window.
    int GetActiveTab() const;
    // Activates the tab; leaving the Graphical tab for the Java tab asks the
    // frame (WM_AE_TABCHANGING), which refuses when the activity cannot be
    // translated. False when the tab did not become active.
    bool ActivateTab(int nTab);
    void EnableGraphicalTab(bool bEnable);
    bool IsGraphicalTabEnabled() const { return m_bGraphicalTabEnabled; }
    void SelectStartTab();
    void SetDestroyOnClose(bool bDestroy) { m_bDestroyOnClose = bDestroy; }
    bool IsDestroyOnClose() const { return m_bDestroyOnClose; }
    // The document's close-time prompt, then WM_AE_QUERYCLOSE to the host.
    bool QueryClose();
    // Hides (or destroys) the frame, sends WM_AE_CLOSED, clears the document.
    bool CloseFrame(bool bDiscard);
    CPropertiesGrid* GetPropertiesGrid() const;
    CCanvasView* GetCanvasView() const;
    CChoiceView* GetChoiceView() const;
    CJavaView* GetJavaView() const;
    // Gives the canvas view the focus.
    void FocusCanvas();
    CActivityDoc* GetActivityDoc() const;
    // Posts WM_AE_PANEINIT to each pane whose window exists (after the
    // frame's first update).
    void PostPaneInit();

    BOOL DestroyWindow() override;

protected:
    BOOL OnCreateClient(LPCREATESTRUCT lpcs, CCreateContext* pContext) override;
    void OnUpdateFrameTitle(BOOL bAddToTitle) override;
    afx_msg void OnClose();
    afx_msg LRESULT OnSetZoom(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnTabChanging(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnSaveData(WPARAM wParam, LPARAM lParam);
    DECLARE_MESSAGE_MAP()

private:
    int m_nDisplayMode = 0;
    int m_nShown = 0;
    int m_nActiveTab = TAB_GRAPHICAL;
    bool m_bGraphicalTabEnabled = true;
    bool m_bDestroyOnClose = true;
    bool m_bInPrintPreview = false;
    CJavaView* m_pJavaView = nullptr;
};

} // namespace blockwright
