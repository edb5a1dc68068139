// Multiple-document frames: CMDIFrameWnd shows its child frames in a QMdiArea
// (its client); CMDIChildWnd is a frame inside it with its own view.
#pragma once

#include <afx/cframewnd.h>

class QMdiArea;
class CMDIChildWnd;
class CMenu;

class PLATFORMUI_EXPORT CMDIFrameWnd : public CFrameWnd {
    DECLARE_DYNCREATE(CMDIFrameWnd)
public:
    CMDIFrameWnd();
    ~CMDIFrameWnd() override;
    BOOL LoadFrame(UINT nIDResource, DWORD dwDefaultStyle = WS_OVERLAPPEDWINDOW | FWS_ADDTOTITLE,
                   CWnd* pParentWnd = nullptr, CCreateContext* pContext = nullptr) override;
    BOOL OnCreateClient(LPCREATESTRUCT lpcs, CCreateContext* pContext) override;
    CMDIChildWnd* MDIGetActive(BOOL* pbMaximized = nullptr) const;
    void MDIActivate(CWnd* pWndActivate);
    void MDICascade();
    void MDITile(int nType = 0);
    void MDINext();
    CFrameWnd* GetActiveFrame() override;
    CDocument* GetActiveDocument() override;
    BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) override;
    QMdiArea* GetMdiArea() const;
    // The menu bar shows the active child's menu (m_hMenuShared, its
    // template's menu resource) while the child is active, and the frame's
    // own menu when no child is active or the child has none.
    void OnUpdateFrameMenu(CMDIChildWnd* pActive);

    // The frame's own menu (loaded by LoadFrame).
    HMENU m_hMenuDefault = nullptr;

protected:
    afx_msg void OnDestroy();
    afx_msg void OnWindowCascade();
    afx_msg void OnWindowTileHorz();
    afx_msg void OnWindowTileVert();
    DECLARE_MESSAGE_MAP()

private:
    void ShowMenu(CMenu* pMenu);
    CMenu* m_pMenuDefault = nullptr;
};

// A child made without a size (LoadFrame, Create with an empty rectangle,
// PreCreateWindow giving none) takes three quarters of the area's width and
// height; the area places it.
class PLATFORMUI_EXPORT CMDIChildWnd : public CFrameWnd {
    DECLARE_DYNCREATE(CMDIChildWnd)
public:
    CMDIChildWnd();
    ~CMDIChildWnd() override;
    BOOL Create(LPCTSTR lpszClassName, LPCTSTR lpszWindowName,
                DWORD dwStyle = WS_CHILD | WS_VISIBLE | WS_OVERLAPPEDWINDOW, const RECT& rect = rectDefault,
                CMDIFrameWnd* pParentWnd = nullptr, CCreateContext* pContext = nullptr);
    BOOL LoadFrame(UINT nIDResource,
                   DWORD dwDefaultStyle = WS_CHILD | WS_VISIBLE | WS_OVERLAPPEDWINDOW | FWS_ADDTOTITLE,
                   CWnd* pParentWnd = nullptr, CCreateContext* pContext = nullptr) override;
    CMDIFrameWnd* GetMDIFrame() const;
    void MDIActivate();
    void MDIDestroy();
    void MDIMaximize();
    void MDIRestore();
    void ActivateFrame(int nCmdShow = -1) override;
    BOOL DestroyWindow() override;

    // The menu the frame shows while this child is active: the menu
    // resource of the id LoadFrame is given (its document template's), when
    // there is one; null otherwise.
    HMENU m_hMenuShared = nullptr;

protected:
    QWidget* CreateFrameWidget(CWnd* pParentWnd) override;
    DECLARE_MESSAGE_MAP()

private:
    friend class CMDIFrameWnd;
    CMDIFrameWnd* m_pMDIFrame = nullptr;
    CMenu* m_pMenuShared = nullptr;
};
