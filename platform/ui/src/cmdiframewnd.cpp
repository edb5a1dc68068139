#include <afx/cmdiframewnd.h>

#include <afx/afxres.h>
#include <afx/cdocument.h>
#include <afx/cwinapp.h>
#include <afx/cmenu.h>
#include <afx/cview.h>

#include "cwnd_p.h"
#include "wndhandle_p.h"

#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>

#include <memory>

IMPLEMENT_DYNCREATE(CMDIFrameWnd, CFrameWnd)
IMPLEMENT_DYNCREATE(CMDIChildWnd, CFrameWnd)

BEGIN_MESSAGE_MAP(CMDIFrameWnd, CFrameWnd)
    ON_WM_DESTROY()
    ON_COMMAND(ID_WINDOW_CASCADE, OnWindowCascade)
    ON_COMMAND(ID_WINDOW_TILE_HORZ, OnWindowTileHorz)
    ON_COMMAND(ID_WINDOW_TILE_VERT, OnWindowTileVert)
END_MESSAGE_MAP()

BEGIN_MESSAGE_MAP(CMDIChildWnd, CFrameWnd)
END_MESSAGE_MAP()

CMDIFrameWnd::CMDIFrameWnd() = default;

CMDIFrameWnd::~CMDIFrameWnd()
{
    // The frame deletes its own menu, never a child's it may still show.
    if (GetMenu() != m_pMenuDefault)
        SetMenu(m_pMenuDefault);
}

BOOL CMDIFrameWnd::LoadFrame(UINT nIDResource, DWORD dwDefaultStyle, CWnd* pParentWnd, CCreateContext* pContext)
{
    if (!CFrameWnd::LoadFrame(nIDResource, dwDefaultStyle, pParentWnd, pContext))
        return FALSE;
    m_pMenuDefault = GetMenu();
    m_hMenuDefault = m_pMenuDefault ? m_pMenuDefault->m_hMenu : nullptr;
    return TRUE;
}

void CMDIFrameWnd::ShowMenu(CMenu* pMenu)
{
    if (GetMenu() != pMenu)
        SetMenu(pMenu);
}

void CMDIFrameWnd::OnUpdateFrameMenu(CMDIChildWnd* pActive)
{
    ShowMenu(pActive && pActive->m_pMenuShared ? pActive->m_pMenuShared : m_pMenuDefault);
}

void CMDIFrameWnd::OnDestroy()
{
    // The children's menus go with them: the frame shows its own from here on.
    ShowMenu(m_pMenuDefault);
    CFrameWnd::OnDestroy();
}

BOOL CMDIFrameWnd::OnCreateClient(LPCREATESTRUCT, CCreateContext*)
{
    QMainWindow* main = GetMainWindow();
    if (!main)
        return FALSE;
    auto* area = new QMdiArea(main);
    area->setObjectName(QStringLiteral("MDIClient"));
    main->setCentralWidget(area);
    // The active child's view takes the commands, and its menu is the
    // frame's while it is active. None active: the frame's own menu, unless
    // the frame itself only went to the back (another window took the
    // keyboard), when the child stays the one the frame shows.
    // A switch from one child to another tells the views: the one left
    // that it is deactivated, the one come to that it is activated. The
    // frame going to the back (no child active) is no switch.
    auto last = std::make_shared<QPointer<QMdiSubWindow>>();
    QObject::connect(area, &QMdiArea::subWindowActivated, area, [this, area, last](QMdiSubWindow* sub) {
        CMDIChildWnd* child = MDIGetActive();
        if (child)
            child->OnUpdateFrameTitle(TRUE);
        if (sub || area->subWindowList().isEmpty() || area->window()->isActiveWindow())
            OnUpdateFrameMenu(sub ? child : nullptr);
        if (sub == nullptr || sub == last->data())
            return;
        const auto childOf = [](QMdiSubWindow* window) -> CMDIChildWnd* {
            CWnd* wnd = window ? CWnd::FromHandlePermanent(afxui::HandleOf(window->widget())) : nullptr;
            return wnd && wnd->IsKindOf(RUNTIME_CLASS(CMDIChildWnd)) ? static_cast<CMDIChildWnd*>(wnd) : nullptr;
        };
        CMDIChildWnd* previous = childOf(last->data());
        *last = sub;
        CView* pOld = previous ? previous->GetActiveView() : nullptr;
        CMDIChildWnd* current = childOf(sub);
        CView* pNew = current ? current->GetActiveView() : nullptr;
        if (pOld && pOld != pNew)
            pOld->OnActivateView(FALSE, pNew, pOld);
        if (pNew && pNew != pOld)
            pNew->OnActivateView(TRUE, pNew, pOld);
    });
    return TRUE;
}

QMdiArea* CMDIFrameWnd::GetMdiArea() const
{
    QMainWindow* main = GetMainWindow();
    return main ? qobject_cast<QMdiArea*>(main->centralWidget()) : nullptr;
}

CMDIChildWnd* CMDIFrameWnd::MDIGetActive(BOOL* pbMaximized) const
{
    QMdiArea* area = GetMdiArea();
    QMdiSubWindow* sub = area ? area->activeSubWindow() : nullptr;
    if (!sub && area && !area->subWindowList().isEmpty())
        sub = area->subWindowList().back();
    if (pbMaximized)
        *pbMaximized = sub && sub->isMaximized();
    CWnd* wnd = sub ? CWnd::FromHandlePermanent(afxui::HandleOf(sub->widget())) : nullptr;
    return wnd && wnd->IsKindOf(RUNTIME_CLASS(CMDIChildWnd)) ? static_cast<CMDIChildWnd*>(wnd) : nullptr;
}

void CMDIFrameWnd::MDIActivate(CWnd* pWndActivate)
{
    QMdiArea* area = GetMdiArea();
    if (!area || !pWndActivate || !pWndActivate->GetWidget())
        return;
    for (QMdiSubWindow* sub : area->subWindowList()) {
        if (sub->widget() == pWndActivate->GetWidget())
            area->setActiveSubWindow(sub);
    }
}

void CMDIFrameWnd::MDICascade()
{
    if (QMdiArea* area = GetMdiArea())
        area->cascadeSubWindows();
}

void CMDIFrameWnd::MDITile(int)
{
    if (QMdiArea* area = GetMdiArea())
        area->tileSubWindows();
}

void CMDIFrameWnd::MDINext()
{
    if (QMdiArea* area = GetMdiArea())
        area->activateNextSubWindow();
}

CFrameWnd* CMDIFrameWnd::GetActiveFrame()
{
    CMDIChildWnd* child = MDIGetActive();
    return child ? static_cast<CFrameWnd*>(child) : this;
}

CDocument* CMDIFrameWnd::GetActiveDocument()
{
    CMDIChildWnd* child = MDIGetActive();
    return child ? child->GetActiveDocument() : nullptr;
}

BOOL CMDIFrameWnd::OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo)
{
    if (CMDIChildWnd* child = MDIGetActive(); child && child->OnCmdMsg(nID, nCode, pExtra, pHandlerInfo))
        return TRUE;
    return CFrameWnd::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
}

void CMDIFrameWnd::OnWindowCascade()
{
    MDICascade();
}

void CMDIFrameWnd::OnWindowTileHorz()
{
    MDITile(0);
}

void CMDIFrameWnd::OnWindowTileVert()
{
    MDITile(1);
}

CMDIChildWnd::CMDIChildWnd() = default;

CMDIChildWnd::~CMDIChildWnd()
{
    delete m_pMenuShared;
}

QWidget* CMDIChildWnd::CreateFrameWidget(CWnd* pParentWnd)
{
    CWnd* frame = pParentWnd ? pParentWnd : AfxGetMainWnd();
    m_pMDIFrame = frame && frame->IsKindOf(RUNTIME_CLASS(CMDIFrameWnd)) ? static_cast<CMDIFrameWnd*>(frame) : nullptr;
    QMdiArea* area = m_pMDIFrame ? m_pMDIFrame->GetMdiArea() : nullptr;
    if (!area)
        return nullptr;
    auto* child = new QMainWindow;
    child->setAttribute(Qt::WA_DeleteOnClose, false);
    QMdiSubWindow* sub = area->addSubWindow(child);
    sub->setAttribute(Qt::WA_DeleteOnClose, false);
    return child;
}

BOOL CMDIChildWnd::Create(LPCTSTR lpszClassName, LPCTSTR lpszWindowName, DWORD dwStyle, const RECT& rect,
                          CMDIFrameWnd* pParentWnd, CCreateContext* pContext)
{
    return CFrameWnd::Create(lpszClassName, lpszWindowName, dwStyle, rect, pParentWnd, nullptr, 0, pContext);
}

BOOL CMDIChildWnd::LoadFrame(UINT nIDResource, DWORD dwDefaultStyle, CWnd* pParentWnd, CCreateContext* pContext)
{
    CString title;
    AfxLoadString(nIDResource, title);
    if (const int nl = title.Find('\n'); nl >= 0)
        title = title.Left(nl);
    m_nIDHelp = nIDResource;
    // The menu of the same id (the document template's), shown while this child is active.
    if (!m_pMenuShared) {
        auto* menu = new CMenu;
        if (menu->LoadMenu(nIDResource)) {
            m_pMenuShared = menu;
            m_hMenuShared = menu->m_hMenu;
        } else {
            delete menu;
        }
    }
    return CFrameWnd::Create(nullptr, title, dwDefaultStyle, rectDefault, pParentWnd, nullptr, 0, pContext);
}

CMDIFrameWnd* CMDIChildWnd::GetMDIFrame() const
{
    return m_pMDIFrame;
}

void CMDIChildWnd::MDIActivate()
{
    if (m_pMDIFrame)
        m_pMDIFrame->MDIActivate(this);
}

void CMDIChildWnd::MDIDestroy()
{
    DestroyWindow();
}

void CMDIChildWnd::MDIMaximize()
{
    if (QWidget* w = GetWidget(); w && w->parentWidget())
        w->parentWidget()->showMaximized();
}

void CMDIChildWnd::MDIRestore()
{
    if (QWidget* w = GetWidget(); w && w->parentWidget())
        w->parentWidget()->showNormal();
}

void CMDIChildWnd::ActivateFrame(int nCmdShow)
{
    QWidget* w = GetWidget();
    if (!w)
        return;
    w->show();
    if (QWidget* sub = w->parentWidget()) {
        if (nCmdShow == SW_SHOWMAXIMIZED)
            sub->showMaximized();
        else
            sub->show();
    }
    MDIActivate();
}

BOOL CMDIChildWnd::DestroyWindow()
{
    // The sub-window around the frame goes with it.
    QWidget* w = GetWidget();
    QPointer<QWidget> sub = w ? w->parentWidget() : nullptr;
    // The frame stops showing this child's menu before the menu goes; the
    // frame is known by its handle (this object may be deleted below).
    const HWND hFrame = m_pMDIFrame ? m_pMDIFrame->m_hWnd : nullptr;
    if (m_pMDIFrame && m_pMenuShared && m_pMDIFrame->GetMenu() == m_pMenuShared)
        m_pMDIFrame->OnUpdateFrameMenu(nullptr);
    auto* pSub = qobject_cast<QMdiSubWindow*>(sub.data());
    const bool bWasMaximized = pSub != nullptr && pSub->isMaximized();
    const BOOL result = CFrameWnd::DestroyWindow();
    if (auto* mdiSub = qobject_cast<QMdiSubWindow*>(sub.data())) {
        // Out of the area's list now; deleted from the event loop (its close may be running).
        QMdiArea* area = mdiSub->mdiArea();
        if (area)
            area->removeSubWindow(mdiSub);
        mdiSub->hide();
        mdiSub->deleteLater();
        // The children are maximised together: the one shown next takes the
        // state of the one that went.
        if (bWasMaximized && area != nullptr) {
            QMdiSubWindow* next = area->activeSubWindow();
            if (next == nullptr && !area->subWindowList().isEmpty())
                next = area->subWindowList().back();
            if (next != nullptr && next != mdiSub)
                next->showMaximized();
        }
    }
    // The child that takes the commands now (if any) shows its menu.
    if (CWnd* frame = hFrame ? CWnd::FromHandlePermanent(hFrame) : nullptr;
        frame && frame->IsKindOf(RUNTIME_CLASS(CMDIFrameWnd))) {
        auto* mdiFrame = static_cast<CMDIFrameWnd*>(frame);
        mdiFrame->OnUpdateFrameMenu(mdiFrame->MDIGetActive());
    }
    return result;
}
