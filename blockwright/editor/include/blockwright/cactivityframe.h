// CActivityFrame: the window of one fragment: its menu, three toolbars, a
// status bar, three docking panes (Library, Content, Properties) and, as
// client area, the tab window with the Graphical tab (object tree above the
// canvas) and the Java tab. It shows itself in one of two display modes
// (Quick View: a pane docked in the host's main window; Design: a window of
// its own), keeps one bar layout for each mode and tab, relays messages
// between its panes and views, and turns a close into the host protocol
// (WM_AE_QUERYCLOSE, WM_AE_CLOSED).
#pragma once

#include <blockwrighteditor/blockwrighteditor_export.h>

#include <afx/cdockstate.h>
#include <toolkit/secframewnd.h>
#include <toolkit/sectoolbarmanager.h>

#include <map>
#include <memory>
#include <vector>

class CControlBar;

namespace blockwright {

class CActivityCtrlBar;
class CActivityDoc;
class CActivityDocTemplate;
class CActivityStatusBar;
class CActivityTabWnd;
class CCanvasView;
class CChoiceView;
class CContentWnd;
class CDebugConsole;
class CJavaView;
class CLibraryWnd;
class CPropertiesGrid;
class CPropertiesWnd;
class CZtSplitter;

// The frame's toolbar manager; it adds nothing to the toolkit's.
class BLOCKWRIGHTEDITOR_EXPORT CGraphicsToolbarManager : public SECToolBarManager {
public:
    explicit CGraphicsToolbarManager(CFrameWnd* pFrame) : SECToolBarManager(pFrame) {}
};

class BLOCKWRIGHTEDITOR_EXPORT CActivityFrame : public SECFrameWnd {
    DECLARE_DYNCREATE(CActivityFrame)
public:
    enum { TAB_GRAPHICAL = 0, TAB_JAVA = 1, TAB_NONE = 2 };
    enum { MODE_NONE = 0, MODE_QUICKVIEW = 1, MODE_DESIGN = 2 };
    // Where the frame is docked in Quick View, in the host's main window.
    static constexpr RECT DOCKED_RECT = {100, 100, 680, 400};

    CActivityFrame();
    ~CActivityFrame() override;

    // With Blockwright's resources (menu, accelerators, toolbars, pictures).
    BOOL LoadFrame(UINT nIDResource, DWORD dwDefaultStyle = WS_OVERLAPPEDWINDOW | FWS_ADDTOTITLE,
                   CWnd* pParentWnd = nullptr, CCreateContext* pContext = nullptr) override;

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
    // The Graphical tab while the console is connected, else the Java tab.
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

    CActivityStatusBar* GetStatusBar() const { return m_pStatusBar.get(); }
    CActivityTabWnd* GetTabWnd() const { return m_pTabWnd.get(); }
    CZtSplitter* GetSplitter() const { return m_pSplitter.get(); }
    CActivityCtrlBar* GetLibraryPane() const { return m_pLibraryPane.get(); }
    CActivityCtrlBar* GetContentPane() const { return m_pContentPane.get(); }
    CActivityCtrlBar* GetPropertiesPane() const { return m_pPropertiesPane.get(); }
    // The panes' own windows inside their bars.
    CLibraryWnd* GetLibraryWnd() const { return m_pLibraryWnd.get(); }
    CContentWnd* GetContentWnd() const { return m_pContentWnd.get(); }
    CPropertiesWnd* GetPropertiesWnd() const { return m_pPropertiesWnd.get(); }
    CDebugConsole* GetDebugConsole() const { return m_pDebugConsole.get(); }
    // The frame's pane in the host's docking (null until first docked).
    CControlBar* GetDockedPane() const { return m_pDockedPane; }
    const CRect& GetDesignRect() const { return m_rectDesign; }
    // The layouts remembered so far, by key (strings 25269 to 25272).
    bool HasLayout(const CString& strKey) const { return m_layouts.count(strKey) != 0; }

    BOOL DestroyWindow() override;
    // The template whose frame this is: told when the window goes, however
    // it goes (closed, or taken down with the window that owns it).
    void SetOwnerTemplate(CActivityDocTemplate* pTemplate) { m_pOwnerTemplate = pTemplate; }

protected:
    QWidget* CreateFrameWidget(CWnd* pParentWnd) override;
    BOOL PreCreateWindow(CREATESTRUCT& cs) override;
    BOOL OnCreateClient(LPCREATESTRUCT lpcs, CCreateContext* pContext) override;
    void OnUpdateFrameTitle(BOOL bAddToTitle) override;
    void PostNcDestroy() override;
    afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct);
    afx_msg void OnClose();
    afx_msg LRESULT OnSetZoom(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnTabChanging(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnTabSelected(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnLibSelChanged(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnContentSelChanged(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnSaveData(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnCollectionAdded(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnCollectionDeleted(WPARAM wParam, LPARAM lParam);
    afx_msg void OnDesignMode();
    afx_msg void OnUpdateDesignMode(CCmdUI* pCmdUI);
    afx_msg void OnQuickViewMode();
    afx_msg void OnUpdateQuickViewMode(CCmdUI* pCmdUI);
    afx_msg void OnPaneWindow(UINT nID);
    afx_msg void OnUpdatePaneWindow(CCmdUI* pCmdUI);
    afx_msg void OnToolBar(UINT nID);
    afx_msg void OnUpdateToolBar(CCmdUI* pCmdUI);
    afx_msg void OnUpdateStatusBar(CCmdUI* pCmdUI);
    afx_msg void OnStatusBar();
    afx_msg void OnJavaPrint();
    afx_msg void OnJavaPrintPreview();
    afx_msg void OnUpdateJavaPrint(CCmdUI* pCmdUI);
    afx_msg void OnHelpTopics();
    afx_msg void OnDocumentation();
    afx_msg void OnDebugConsole();
    afx_msg void OnUpdateLineColumn(CCmdUI* pCmdUI);
    DECLARE_MESSAGE_MAP()

private:
    CActivityDocTemplate* m_pOwnerTemplate = nullptr;
    bool CreatePanesAndToolBars();
    CActivityCtrlBar* CreatePane(std::unique_ptr<CActivityCtrlBar>& pPane, CWnd* pContent, UINT nTitle, UINT nPicture,
                                 UINT nDockBar, int nRow, float fShare);
    // Sends a message to a pane's window when it exists, unless it is the sender.
    static void SendToPane(CWnd* pPane, UINT nMessage, WPARAM wParam, LPARAM lParam, HWND hSender = nullptr);
    // The key of the remembered layout for a mode and tab.
    static CString LayoutKey(int nMode, int nTab);
    // Keeps the present bars' layout for the present mode and tab, then gives
    // the bars the layout remembered for (nMode, nTab), or its starting set.
    void ApplyLayout(int nMode, int nTab);
    void RememberLayout();
    CControlBar* ToolBarOfCommand(UINT nID) const;
    CActivityCtrlBar* PaneOfCommand(UINT nID) const;
    QWidget* HostWidget() const;

    int m_nDisplayMode = MODE_NONE;
    int m_nShown = 0;
    int m_nActiveTab = TAB_GRAPHICAL;
    bool m_bGraphicalTabEnabled = true;
    bool m_bDestroyOnClose = true;
    bool m_bInPrintPreview = false;
    bool m_bPanesCreated = false;
    CString m_strTitlePrefix;
    CString m_strLayoutKey;                                  // the key of the layout the bars show now
    std::map<CString, std::vector<unsigned char>> m_layouts; // bar layouts by key
    CRect m_rectDocked{DOCKED_RECT};
    CRect m_rectDesign;
    CControlBar* m_pDockedPane = nullptr; // in the host's frame, which owns it
    CJavaView* m_pJavaView = nullptr;
    CCanvasView* m_pCanvasView = nullptr;
    CChoiceView* m_pChoiceView = nullptr;
    std::unique_ptr<CActivityStatusBar> m_pStatusBar;
    std::unique_ptr<CActivityTabWnd> m_pTabWnd;
    std::unique_ptr<CZtSplitter> m_pSplitter;
    std::unique_ptr<CActivityCtrlBar> m_pLibraryPane;
    std::unique_ptr<CActivityCtrlBar> m_pContentPane;
    std::unique_ptr<CActivityCtrlBar> m_pPropertiesPane;
    std::unique_ptr<CDebugConsole> m_pDebugConsole;
    std::unique_ptr<CLibraryWnd> m_pLibraryWnd;
    std::unique_ptr<CContentWnd> m_pContentWnd;
    std::unique_ptr<CPropertiesWnd> m_pPropertiesWnd;
};

} // namespace blockwright
