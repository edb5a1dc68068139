// CFrameWnd: a top-level frame (QMainWindow) with a menu bar, control bars
// docked around a client area that holds a view, and a status line. Commands
// go to the active view, then the frame, then the application.
#pragma once

#include <afx/cwnd.h>

class CControlBar;
class CDockState;
class CDocTemplate;
class CDocument;
class CView;
class QMainWindow;
struct HACCEL__;

#define FWS_ADDTOTITLE 0x00008000
#define FWS_PREFIXTITLE 0x00004000
#define FWS_SNAPTOBAR 0x00002000

#define CBRS_ALIGN_LEFT 0x1000
#define CBRS_ALIGN_TOP 0x2000
#define CBRS_ALIGN_RIGHT 0x4000
#define CBRS_ALIGN_BOTTOM 0x8000
#define CBRS_ALIGN_ANY 0xF000
#define CBRS_FLOAT_MULTI 0x0040

// What a frame needs to create its view (and the view its document link).
struct CCreateContext {
    CRuntimeClass* m_pNewViewClass = nullptr;
    CDocument* m_pCurrentDoc = nullptr;
    CDocTemplate* m_pNewDocTemplate = nullptr;
    CView* m_pLastView = nullptr;
    class CFrameWnd* m_pCurrentFrame = nullptr;
};

class PLATFORMUI_EXPORT CFrameWnd : public CWnd {
    DECLARE_DYNCREATE(CFrameWnd)
public:
    CFrameWnd();
    ~CFrameWnd() override;

    static const CRect rectDefault;

    BOOL Create(LPCTSTR lpszClassName, LPCTSTR lpszWindowName, DWORD dwStyle = WS_OVERLAPPEDWINDOW,
                const RECT& rect = rectDefault, CWnd* pParentWnd = nullptr, LPCTSTR lpszMenuName = nullptr,
                DWORD dwExStyle = 0, CCreateContext* pContext = nullptr);
    // Creates the frame with the menu and accelerators of resource nIDResource
    // and the title of string nIDResource (the part before the first '\n').
    virtual BOOL LoadFrame(UINT nIDResource, DWORD dwDefaultStyle = WS_OVERLAPPEDWINDOW | FWS_ADDTOTITLE,
                           CWnd* pParentWnd = nullptr, CCreateContext* pContext = nullptr);

    CView* GetActiveView() const;
    void SetActiveView(CView* pViewNew, BOOL bNotify = TRUE);
    virtual CDocument* GetActiveDocument();
    virtual CFrameWnd* GetActiveFrame();
    // Creates the view of pContext in the client area.
    virtual BOOL OnCreateClient(LPCREATESTRUCT lpcs, CCreateContext* pContext);
    CWnd* CreateView(CCreateContext* pContext, UINT nID = AFX_IDW_PANE_FIRST);
    // Sends WM_INITIALUPDATE to the views and shows the frame.
    virtual void InitialUpdateFrame(CDocument* pDoc, BOOL bMakeVisible);
    // The WM_INITIALUPDATE of InitialUpdateFrame, to every window of the
    // frame; a frame may hold some windows' back until they are needed.
    virtual void SendInitialUpdate();
    virtual void OnUpdateFrameTitle(BOOL bAddToTitle);
    virtual void ActivateFrame(int nCmdShow = -1);
    void SetTitle(LPCTSTR lpszTitle);
    CString GetTitle() const;
    virtual void RecalcLayout(BOOL bNotify = TRUE);

    // Control bars (docking windows) and the status line
    void EnableDocking(DWORD dwDockStyle);
    void DockControlBar(CControlBar* pBar, UINT nDockBarID = 0, LPCRECT lpRect = nullptr);
    void FloatControlBar(CControlBar* pBar, CPoint point, DWORD dwStyle = CBRS_ALIGN_TOP);
    void ShowControlBar(CControlBar* pBar, BOOL bShow, BOOL bDelay);
    CControlBar* GetControlBar(UINT nID);
    void SetMessageText(LPCTSTR lpszText);
    void SetMessageText(UINT nID);
    // The bars' layout (docked where, floating where, shown): taken, given
    // back, and kept in the registry under a profile name. Bars are known by
    // their ids (bars of the same id by their order of creation); a layout
    // that cannot be read leaves the bars where they are.
    void GetDockState(CDockState& state) const;
    BOOL SetDockState(const CDockState& state);
    BOOL LoadBarState(LPCTSTR lpszProfileName);
    BOOL SaveBarState(LPCTSTR lpszProfileName) const;

    // The layer's Qt window of this frame.
    QMainWindow* GetMainWindow() const;

    BOOL m_bAutoMenuEnable = TRUE;
    HACCEL__* m_hAccelTable = nullptr;
    CString m_strTitle;
    UINT m_nIDHelp = 0;

    BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) override;
    BOOL PreTranslateMessage(MSG* pMsg) override;
    BOOL PreCreateWindow(CREATESTRUCT& cs) override;

protected:
    // The widget this frame lives in (a QMainWindow); MDI frames add to it.
    virtual QWidget* CreateFrameWidget(CWnd* pParentWnd);
    void PostNcDestroy() override;
    // Updates the items of a menu about to open through ON_UPDATE_COMMAND_UI.
    void UpdateMenuItems(CMenu* pMenu);

    afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct);
    afx_msg void OnClose();
    afx_msg void OnDestroy();
    afx_msg LRESULT OnInitMenuPopupMessage(WPARAM wParam, LPARAM lParam);
    DECLARE_MESSAGE_MAP()

    friend class CView;
    friend class CControlBar;

private:
    CView* m_pViewActive = nullptr;
    UINT m_nIDResource = 0;
};
