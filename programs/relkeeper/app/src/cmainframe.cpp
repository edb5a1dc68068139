#include <relkeeperapp/cdlgretrieverel.h>
#include <relkeeperapp/cmainframe.h>

#include "relkeeperres.h"

#include <relkeeperview/crkpview.h>

#include <afx/ccmdtarget.h>
#include <afx/msgbox.h>

#include <utils/resourcedll.h>

namespace relkeeper {

IMPLEMENT_DYNCREATE(CMainFrame, CFrameWnd)

BEGIN_MESSAGE_MAP(CMainFrame, CFrameWnd)
    ON_COMMAND(ID_RETRIEVE, OnRetrieve)
    ON_COMMAND(ID_SAVE_ALL, OnSaveAll)
    ON_COMMAND(ID_NEW_INSTANCE, OnNewInstance)
END_MESSAGE_MAP()

CMainFrame::CMainFrame() = default;
CMainFrame::~CMainFrame() = default;

CRKPView* CMainFrame::GetRelView() const
{
    return dynamic_cast<CRKPView*>(GetActiveView());
}

void CMainFrame::OnRetrieve()
{
    CRKPView* pView = GetRelView();
    if (pView == nullptr || pView->GetRelDef() == nullptr || pView->IsSaving())
        return;
    CDlgRetrieveRel dialog(pView->GetRelDef(), pView, this);
    dialog.DoModal();
}

void CMainFrame::OnSaveAll()
{
    if (CRKPView* pView = GetRelView(); pView != nullptr && !pView->SaveAll())
        AfxMessageBox(DllLoadString(IDS_SAVE_FAILED), MB_OK | MB_ICONEXCLAMATION);
}

void CMainFrame::OnNewInstance()
{
    if (CRKPView* pView = GetRelView())
        pView->NewInstance();
}

} // namespace relkeeper
