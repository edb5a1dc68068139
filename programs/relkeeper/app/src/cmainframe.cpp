#include <relkeeperapp/cdlgretrieverel.h>
#include <relkeeperapp/cdlgrollback.h>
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
    ON_COMMAND(ID_ROLLBACK, OnRollback)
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

void CMainFrame::OnRollback()
{
    CRKPView* pView = GetRelView();
    if (pView == nullptr || pView->IsSaving())
        return;
    const HTREEITEM hRole = pView->GetTreeCtrl().GetSelectedItem();
    const CRelInstItem* pRecord = pView->RecordOf(hRole);
    if (pRecord == nullptr || pRecord->kind != CRelInstItem::ITEM_ROLE)
        return;
    // The name, not the item: a save first builds the tree anew.
    const CString strRole = pView->GetTreeCtrl().GetItemText(hRole);
    if (pView->IsModified()) {
        const int nAnswer = AfxMessageBox(DllLoadString(IDS_SAVE_FIRST), MB_YESNOCANCEL | MB_ICONQUESTION);
        if (nAnswer == IDCANCEL)
            return;
        if (nAnswer == IDYES && !pView->SaveAll())
            return; // the failure was told; the changes stay pending
    }
    CDlgRollback dialog(this);
    if (dialog.DoModal() == IDOK)
        pView->Rollback(strRole, dialog.m_date);
}

} // namespace relkeeper
