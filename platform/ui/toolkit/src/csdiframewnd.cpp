/*
 * Swaps the view inside a single frame window by view class while the open document stays loaded.
 * SwitchView finds the document template registered for the class, removes the active view,
 * creates the new one and takes the menu, help id and title from that template. A CDummyView,
 * which draws nothing, holds the document between the two views. LoadFrame, SwitchView and the
 * destructor share two menu pointers that tell which menus the frame still has to delete itself.
 */
#include <toolkit/csdiframewnd.h>

#include <afx/cdoctemplate.h>
#include <afx/cdocument.h>
#include <afx/cmenu.h>
#include <afx/cwinapp.h>

IMPLEMENT_DYNCREATE(CDummyView, CView)
IMPLEMENT_DYNCREATE(CSDIFrameWnd, SECFrameWnd)

CDummyView::CDummyView() = default;
CDummyView::~CDummyView() = default;

void CDummyView::OnDraw(CDC*) {}

CSDIFrameWnd::CSDIFrameWnd() = default;

CSDIFrameWnd::~CSDIFrameWnd()
{
    // The base deletes the menu shown; the frame's own menu when another is.
    CMenu* shown = GetMenu();
    if (m_pDefaultMenu && shown != m_pDefaultMenu)
        delete m_pDefaultMenu;
    // The last test prevents a second delete when both pointers hold the same menu.
    if (m_pTemplateMenu && shown != m_pTemplateMenu && m_pTemplateMenu != m_pDefaultMenu)
        delete m_pTemplateMenu;
}

BOOL CSDIFrameWnd::LoadFrame(UINT nIDResource, DWORD dwDefaultStyle, CWnd* pParentWnd, CCreateContext* pContext)
{
    if (!SECFrameWnd::LoadFrame(nIDResource, dwDefaultStyle, pParentWnd, pContext))
        return FALSE;
    // The frame's own menu came last; a view switched to while the frame was
    // created keeps its template's menu.
    m_pDefaultMenu = GetMenu();
    if (m_pTemplateMenu && m_pTemplateMenu != m_pDefaultMenu)
        SetMenu(m_pTemplateMenu);
    return TRUE;
}

CDocTemplate* CSDIFrameWnd::FindDocTemplate(CRuntimeClass* pViewClass) const
{
    CWinApp* app = AfxGetApp();
    if (!app || !pViewClass)
        return nullptr;
    POSITION pos = app->GetFirstDocTemplatePosition();
    while (pos) {
        CDocTemplate* docTemplate = app->GetNextDocTemplate(pos);
        // Compares class pointers exactly, so a template for a base class does not match; with
        // several templates for one view class, the first registered wins.
        if (docTemplate && docTemplate->m_pViewClass == pViewClass)
            return docTemplate;
    }
    return nullptr;
}

void CSDIFrameWnd::OnViewSwitched(CView*) {}

BOOL CSDIFrameWnd::IsViewActive(CRuntimeClass* pViewClass) const
{
    CView* view = GetActiveView();
    return view && pViewClass && view->GetRuntimeClass() == pViewClass;
}

CView* CSDIFrameWnd::SwitchView(CRuntimeClass* pViewClass, CCreateContext* pContext)
{
    CDocTemplate* newTemplate = FindDocTemplate(pViewClass);
    // The context is a member: without pContext, values of the previous switch, such as its
    // document, carry over unless set below.
    if (pContext)
        m_switchContext = *pContext;
    m_switchContext.m_pNewDocTemplate = nullptr;
    m_switchContext.m_pCurrentFrame = this;
    if (!newTemplate)
        return nullptr;

    CView* oldView = GetActiveView();
    CView* placeholder = nullptr;
    if (oldView) {
        CDocument* doc = oldView->GetDocument();
        if (doc)
            m_switchContext.m_pCurrentDoc = doc;
        // Only a view class that has a template saves its control values here; the switch goes on
        // whatever UpdateData returns.
        if (FindDocTemplate(oldView->GetRuntimeClass()))
            oldView->UpdateData(TRUE);
        // The placeholder keeps the document from going with its last view.
        m_switchContext.m_pNewViewClass = RUNTIME_CLASS(CDummyView);
        m_switchContext.m_pLastView = oldView;
        placeholder = dynamic_cast<CView*>(CreateView(&m_switchContext, AFX_IDW_PANE_FIRST));
        // The frame lets go of the old view before its window is destroyed, so no active-view
        // pointer to it remains.
        SetActiveView(nullptr, FALSE);
        if (doc)
            doc->RemoveView(oldView);
        oldView->DestroyWindow();
    }

    m_switchContext.m_pNewViewClass = pViewClass;
    m_switchContext.m_pLastView = nullptr;
    auto* newView = dynamic_cast<CView*>(CreateView(&m_switchContext, AFX_IDW_PANE_FIRST));
    if (!newView) {
        // The placeholder stays, so the document does not go.
        if (placeholder)
            SetActiveView(placeholder, FALSE);
        return nullptr;
    }
    if (placeholder) {
        if (CDocument* doc = placeholder->GetDocument())
            doc->RemoveView(placeholder);
        placeholder->DestroyWindow();
    }

    SetActiveView(newView);
    RecalcLayout();
    // A caller that passes a context gets no initial update from here.
    if (!pContext)
        newView->SendMessage(WM_INITIALUPDATE, 0, 0);

    // The template's menu, or the frame's own when it has none.
    CMenu* oldMenu = GetMenu();
    auto* menu = new CMenu;
    if (!menu->LoadMenu(newTemplate->m_nIDResource)) {
        delete menu;
        menu = m_pDefaultMenu;
    }
    SetMenu(menu);
    // Going from template A's menu to B's deletes A's, only after SetMenu has installed B's; the
    // frame's own menu is kept for later switches.
    if (oldMenu && oldMenu != m_pDefaultMenu && oldMenu != menu)
        delete oldMenu;
    if (m_pTemplateMenu && m_pTemplateMenu != oldMenu && m_pTemplateMenu != menu)
        delete m_pTemplateMenu; // set during creation and replaced by the frame's own
    // Null means that the frame's own menu is showing.
    m_pTemplateMenu = menu != m_pDefaultMenu ? menu : nullptr;
    m_nIDHelp = newTemplate->m_nIDResource;
    CString title;
    if (newTemplate->GetDocString(title, CDocTemplate::windowTitle) && !title.IsEmpty())
        SetTitle(title);
    OnUpdateFrameTitle(TRUE);
    OnViewSwitched(newView);
    return newView;
}
