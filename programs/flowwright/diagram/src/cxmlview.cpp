/*
 * Names the parent frame as the host's help window while the view is active and clears it on
 * deactivation, then passes the activation on to the base class.
 */
#include <flowwrightdiagram/cflowwrightdiagramhost.h>
#include <flowwrightdiagram/cxmlview.h>

#include <afx/cframewnd.h>

namespace flowwright {

IMPLEMENT_DYNCREATE(CXMLView, CFileTextView)

CXMLView::CXMLView() = default;

CXMLView::~CXMLView() = default;

void CXMLView::OnActivateView(BOOL bActivate, CView* pActivateView, CView* pDeactiveView)
{
    if (CFlowwrightDiagramHost* pHost = GetFlowwrightDiagramHost())
        pHost->SetHelpWindow(bActivate ? static_cast<CWnd*>(GetParentFrame()) : nullptr, 0);
    CFileTextView::OnActivateView(bActivate, pActivateView, pDeactiveView);
}

} // namespace flowwright
