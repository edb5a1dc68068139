// CMessagesView: a plain text view of the template's messages document.
// Document updates leave it as it is; activated, it makes its frame the
// help's window with the messages' help page, deactivated it clears it.
#pragma once

#include <flowwrightapp/flowwrightapp_export.h>

#include <afx/cctrlview.h>

namespace flowwright {

class FLOWWRIGHTAPP_EXPORT CMessagesView : public CEditView {
    DECLARE_DYNCREATE(CMessagesView)
public:
    static constexpr DWORD kHelpId = 60040;

    CMessagesView();
    ~CMessagesView() override;

    void OnUpdate(CView* pSender, LPARAM lHint, CObject* pHint) override;
    void OnActivateView(BOOL bActivate, CView* pActivateView, CView* pDeactiveView) override;
};

} // namespace flowwright
