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

IMPLEMENT_DYNCREATE(CMDIFrameWnd, CFrameWnd)
IMPLEMENT_DYNCREATE(CMDIChildWnd, CFrameWnd)

BEGIN_MESSAGE_MAP(CMDIFrameWnd, CFrameWnd)
    ON_COMMAND(ID_WINDOW_CASCADE, OnWindowCascade)
    ON_COMMAND(ID_WINDOW_TILE_HORZ, OnWindowTileHorz)
    ON_COMMAND(ID_WINDOW_TILE_VERT, OnWindowTileVert)
END_MESSAGE_MAP()

BEGIN_MESSAGE_MAP(CMDIChildWnd, CFrameWnd)
END_MESSAGE_MAP()

CMDIFrameWnd::CMDIFrameWnd() = default;

BOOL CMDIFrameWnd::LoadFrame(UINT nIDResource, DWORD dwDefaultStyle, CWnd* pParentWnd, CCreateContext* pContext)
{
    return CFrameWnd::LoadFrame(nIDResource, dwDefaultStyle, pParentWnd, pContext);
}

BOOL CMDIFrameWnd::OnCreateClient(LPCREATESTRUCT, CCreateContext*)
{
    QMainWindow* main = GetMainWindow();
    if (!main)
        return FALSE;
    auto* area = new QMdiArea(main);
    area->setObjectName(QStringLiteral("MDIClient"));
    main->setCentralWidget(area);
    // The active child's view takes the commands.
    QObject::connect(area, &QMdiArea::subWindowActivated, area, [this](QMdiSubWindow*) {
        if (CMDIChildWnd* child = MDIGetActive())
            child->OnUpdateFrameTitle(TRUE);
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
    const BOOL result = CFrameWnd::DestroyWindow();
    if (auto* mdiSub = qobject_cast<QMdiSubWindow*>(sub.data())) {
        // Out of the area's list now; deleted from the event loop (its close may be running).
        if (QMdiArea* area = mdiSub->mdiArea())
            area->removeSubWindow(mdiSub);
        mdiSub->hide();
        mdiSub->deleteLater();
    }
    return result;
}
