#include <flowwrightapp/cmessagesview.h>

#include <flowwrightdiagram/cflowwrightdiagramhost.h>

#include <afx/cframewnd.h>

namespace flowwright {

IMPLEMENT_DYNCREATE(CMessagesView, CEditView)

CMessagesView::CMessagesView() = default;

CMessagesView::~CMessagesView() = default;

void CMessagesView::OnUpdate(CView* /*pSender*/, LPARAM /*lHint*/, CObject* /*pHint*/)
{
    // The text is the view's own: the document's changes do not reach it.
}

void CMessagesView::OnActivateView(BOOL bActivate, CView* pActivateView, CView* pDeactiveView)
{
    if (CFlowwrightDiagramHost* pHost = GetFlowwrightDiagramHost()) {
        if (bActivate) {
            CFrameWnd* pFrame = GetParentFrame();
            if (pFrame != nullptr)
                pFrame->m_nIDHelp = kHelpId;
            pHost->SetHelpWindow(pFrame, kHelpId);
        } else {
            pHost->SetHelpWindow(nullptr, 0);
        }
    }
    CEditView::OnActivateView(bActivate, pActivateView, pDeactiveView);
}

} // namespace flowwright
