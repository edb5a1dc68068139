#include <mapwrightclassicapp/cmapwrightclassicview.h>

#include <mapwrightclassicapp/cmapwrightclassicdoc.h>

#include <mapwrightclassicmodel/cdataflow.h>
#include <mapwrightclassicmodel/flowdrawing.h>

#include <afx/cdc.h>

namespace mapwrightclassic {

IMPLEMENT_DYNCREATE(CMapwrightclassicView, CView)

CMapwrightclassicView::CMapwrightclassicView() = default;
CMapwrightclassicView::~CMapwrightclassicView() = default;

CMapwrightclassicDoc* CMapwrightclassicView::GetMapDoc() const
{
    return dynamic_cast<CMapwrightclassicDoc*>(m_pDocument);
}

void CMapwrightclassicView::OnInitialUpdate()
{
    CView::OnInitialUpdate();
    if (CMapwrightclassicDoc* pDoc = GetMapDoc())
        pDoc->m_windowRect = [this](size_t i) { return WindowRect(i); };
}

CRect CMapwrightclassicView::WindowRect(size_t i) const
{
    CMapwrightclassicDoc* pDoc = GetMapDoc();
    if (pDoc == nullptr || i >= pDoc->Model().m_windows.size())
        return CRect();
    const CBusObjWindowData& w = *pDoc->Model().m_windows[i];
    return CRect(w.m_left, w.m_top, w.m_right, w.m_bottom);
}

void CMapwrightclassicView::OnDraw(CDC* pDC)
{
    CMapwrightclassicDoc* pDoc = GetMapDoc();
    if (pDoc == nullptr)
        return;
    const CNativeMapModel& model = pDoc->Model();
    for (size_t i = 0; i < model.m_windows.size(); ++i) {
        const CRect r = WindowRect(i);
        pDC->Rectangle(&r);
        pDC->TextOut(r.left + 4, r.top + 2, model.m_windows[i]->m_pDef->GetVarName());
    }
    for (const CDataFlow* pFlow : model.m_links)
        DrawFlow(pDC, FlowPens::Standard(), *pFlow);
}

} // namespace mapwrightclassic
