/*
 * Arranges a document's views in one of two layouts: a splitter with the server tree on the left
 * and the current view in a pane on the right, or the current view alone over the whole area. The
 * map, XML and messages views share that one place; m_pCurrent names the one in it, and the others
 * stay hidden but alive. Changing layout or view moves the current window to a new parent, the
 * splitter's pane or CPaneWS itself, and sizes it there. The map view is made at creation, the
 * other two when first asked for.
 */
#include <mapwrightclassicapp/cpanews.h>

#include <mapwrightclassicapp/cmapwrightclassicapp.h>
#include <mapwrightclassicapp/cmapwrightclassicview.h>
#include <mapwrightclassicapp/cservertreeview.h>
#include <mapwrightclassicapp/ctextviews.h>

#include <afx/cframewnd.h>
#include <afx/crect.h>

namespace mapwrightclassic {

IMPLEMENT_DYNCREATE(CPaneMap, CView)

BEGIN_MESSAGE_MAP(CPaneMap, CView)
    ON_WM_SIZE()
END_MESSAGE_MAP()

void CPaneMap::SetView(CView* pView)
{
    // Null only makes the pane forget the view: the window stays its child until somebody gives it
    // another parent, as ShowWorkspace does through FillWithCurrent.
    m_pView = pView;
    if (pView == nullptr)
        return;
    pView->SetParent(this);
    CRect client;
    GetClientRect(&client);
    pView->MoveWindow(0, 0, client.Width(), client.Height());
}

void CPaneMap::OnSize(UINT nType, int cx, int cy)
{
    CView::OnSize(nType, cx, cy);
    if (nType != SIZE_MINIMIZED && m_pView != nullptr && m_pView->GetSafeHwnd() != nullptr)
        m_pView->MoveWindow(0, 0, cx, cy);
}

IMPLEMENT_DYNCREATE(CPaneWS, CView)

BEGIN_MESSAGE_MAP(CPaneWS, CView)
    ON_WM_CREATE()
    ON_WM_SIZE()
END_MESSAGE_MAP()

int CPaneWS::OnCreate(LPCREATESTRUCT lpCreateStruct)
{
    if (CView::OnCreate(lpCreateStruct) == -1)
        return -1;
    auto* pContext = static_cast<CCreateContext*>(lpCreateStruct != nullptr ? lpCreateStruct->lpCreateParams : nullptr);
    // The document arrives in the creation context and is passed on in a fresh one, so that the
    // tree, the pane and the views from MakeView all get the same document. It has to be set
    // before MakeView runs, which reads m_pDocument.
    m_pDocument = pContext != nullptr ? pContext->m_pCurrentDoc : nullptr;
    CCreateContext context;
    context.m_pCurrentDoc = m_pDocument;
    if (!m_splitter.CreateStatic(this, 1, 2, WS_CHILD | WS_VISIBLE) ||
        !m_splitter.CreateView(0, 0, RUNTIME_CLASS(CServerTreeView), CSize(kTreeWidth, 0), &context) ||
        !m_splitter.CreateView(0, 1, RUNTIME_CLASS(CPaneMap), CSize(0, 0), &context))
        return -1;
    m_splitter.SetColumnInfo(0, kTreeWidth, kTreeMinWidth);
    m_pMapView = static_cast<CMapwrightclassicView*>(MakeView(RUNTIME_CLASS(CMapwrightclassicView), kMapViewId));
    if (m_pMapView == nullptr)
        return -1;
    // The map view is current from here on, but is still a hidden child of this window;
    // OnInitialUpdate puts it into its layout and shows it.
    m_pCurrent = m_pMapView;
    return 0;
}

CView* CPaneWS::MakeView(CRuntimeClass* pClass, UINT nId)
{
    auto* pView = dynamic_cast<CView*>(pClass->CreateObject());
    if (pView == nullptr)
        return nullptr;
    CCreateContext context;
    context.m_pCurrentDoc = m_pDocument;
    CRect client;
    GetClientRect(&client);
    // A view whose creation fails deletes itself.
    if (!pView->Create(nullptr, nullptr, WS_CHILD, client, this, nId, &context))
        return nullptr;
    return pView;
}

void CPaneWS::OnInitialUpdate()
{
    CView::OnInitialUpdate();
    const CMapwrightclassicApp* pApp = CMapwrightclassicApp::Get();
    // Without an application object the tree is shown.
    ShowWorkspace(pApp == nullptr || pApp->m_bShowServerTree);
}

CServerTreeView* CPaneWS::GetServerTree() const
{
    return dynamic_cast<CServerTreeView*>(m_splitter.GetPane(0, 0));
}

CPaneMap* CPaneWS::GetMapPane() const
{
    return dynamic_cast<CPaneMap*>(m_splitter.GetPane(0, 1));
}

void CPaneWS::FillWithCurrent()
{
    // Used when the splitter is hidden: the view may still be a child of the map pane, and would
    // stay invisible with it unless it is moved here.
    if (m_pCurrent == nullptr)
        return;
    m_pCurrent->SetParent(this);
    CRect client;
    GetClientRect(&client);
    m_pCurrent->MoveWindow(0, 0, client.Width(), client.Height());
}

void CPaneWS::ShowWorkspace(bool bShow)
{
    m_bWorkspaceShown = bShow;
    CPaneMap* pMapPane = GetMapPane();
    if (bShow) {
        if (pMapPane != nullptr)
            pMapPane->SetView(m_pCurrent);
        m_splitter.ShowWindow(SW_SHOW);
        m_splitter.RecalcLayout();
    } else {
        m_splitter.ShowWindow(SW_HIDE);
        // The pane has to let go before the view moves out, or its next OnSize would still resize
        // the view. An empty pane is also how Switch recognizes this layout.
        if (pMapPane != nullptr)
            pMapPane->SetView(nullptr);
        FillWithCurrent();
    }
    if (m_pCurrent != nullptr)
        m_pCurrent->ShowWindow(SW_SHOW);
}

void CPaneWS::ToggleWorkspace()
{
    CMapwrightclassicApp* pApp = CMapwrightclassicApp::Get();
    const bool bShow = !m_bWorkspaceShown;
    // Stored in the application object, so that a CPaneWS initialized later starts with the same
    // layout.
    if (pApp != nullptr)
        pApp->m_bShowServerTree = bShow;
    ShowWorkspace(bShow);
}

void CPaneWS::Switch(CView* pView)
{
    if (pView == nullptr || pView == m_pCurrent)
        return;
    // Before the messages view is first made its pointer is null and could equal a null
    // m_pCurrent, hence the second test. TakeBack runs while that view is still current and not
    // yet hidden.
    if (m_pCurrent == m_pMessagesView && m_pMessagesView != nullptr)
        m_pMessagesView->TakeBack();
    if (m_pCurrent != nullptr)
        m_pCurrent->ShowWindow(SW_HIDE);
    m_pCurrent = pView;
    CPaneMap* pMapPane = GetMapPane();
    // A pane holding a view means the split layout is up, so the new view replaces the old one
    // there. The old one remains a hidden child and gets its proper parent when it is next
    // switched to.
    if (pMapPane != nullptr && pMapPane->GetView() != nullptr)
        pMapPane->SetView(pView);
    else
        FillWithCurrent();
    pView->ShowWindow(SW_SHOW);
    if (CFrameWnd* pFrame = GetParentFrame())
        pFrame->SetActiveView(pView);
}

void CPaneWS::ToggleXmlView()
{
    if (m_pXmlView == nullptr) {
        m_pXmlView = static_cast<CXMLView*>(MakeView(RUNTIME_CLASS(CXMLView), kXmlViewId));
        if (m_pXmlView == nullptr)
            return;
        m_pXmlView->OnInitialUpdate();
    } else if (m_pCurrent != m_pXmlView) {
        m_pXmlView->Refresh(); // the map as it is now
    }
    Switch(m_pCurrent == m_pMapView ? static_cast<CView*>(m_pXmlView) : m_pMapView);
}

bool CPaneWS::IsXmlViewShown() const
{
    // Until the XML view is made its pointer is null; without the first test a null m_pCurrent
    // would count as showing it.
    return m_pCurrent != nullptr && m_pCurrent == m_pXmlView;
}

void CPaneWS::ToggleMessagesView()
{
    if (m_pMessagesView == nullptr) {
        m_pMessagesView = static_cast<CViewMessages*>(MakeView(RUNTIME_CLASS(CViewMessages), kMessagesViewId));
        if (m_pMessagesView == nullptr)
            return;
        m_pMessagesView->OnInitialUpdate();
    } else if (m_pCurrent != m_pMessagesView) {
        m_pMessagesView->OnUpdate(nullptr, 0, nullptr);
    }
    Switch(m_pCurrent == m_pMessagesView ? static_cast<CView*>(m_pMapView) : m_pMessagesView);
}

bool CPaneWS::IsMessagesViewShown() const
{
    return m_pCurrent != nullptr && m_pCurrent == m_pMessagesView;
}

void CPaneWS::OnSize(UINT nType, int cx, int cy)
{
    CView::OnSize(nType, cx, cy);
    if (nType == SIZE_MINIMIZED)
        return;
    if (m_splitter.GetSafeHwnd() != nullptr)
        m_splitter.MoveWindow(0, 0, cx, cy);
    // In the split layout the view's parent is the map pane, whose own OnSize sizes it. Resizing
    // it here as well would give it the size of the whole area.
    if (m_pCurrent != nullptr && m_pCurrent->GetSafeHwnd() != nullptr && m_pCurrent->GetParent() == this)
        m_pCurrent->MoveWindow(0, 0, cx, cy);
}

} // namespace mapwrightclassic
