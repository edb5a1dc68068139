/*
 * Finds, among the instances already retrieved, those with a participant matching a business
 * object that the user fills in. It starts from exactly one selected participant with data and
 * takes the attributes to compare from that item's children in the tree. The dialog supplies the
 * search object and the chosen names, and the ids of the matches go to a list window. The function
 * returns that window, or null when none was opened.
 */
#include <relkeeperapp/cdlgfind.h>
#include <relkeeperapp/cdlgloadbo.h>
#include <relkeeperapp/cfindbybo.h>

#include "relkeeperres.h"

#include <relkeepercore/crkpsearch.h>
#include <relkeeperview/crkpview.h>

#include <srvlink/crzrelinst.h>
#include <srvlink/crzrelservice.h>
#include <srvlink/crzrole.h>

#include <adapterkit/businessobject.h>

#include <utils/resourcedll.h>

#include <afx/cstringarray.h>
#include <afx/msgbox.h>
#include <toolkit/sectreectrl.h>

#include <memory>
#include <utility>
#include <vector>

namespace relkeeper {

CDlgInstsFound* FindInstancesByBusinessObject(CRKPView& view, CWnd* pParent)
{
    srvlink::CRZRelService* pService = view.GetRelService();
    if (pService == nullptr || !view.IsRetrieved() || view.IsBusy())
        return nullptr;
    SECTreeCtrl& tree = view.GetTreeCtrl();
    const HTREEITEM hItem = tree.GetFirstSelectedItem();
    const CRelInstItem* pRecord = view.RecordOf(hItem);
    if (pRecord == nullptr || pRecord->kind != CRelInstItem::ITEM_PARTICIPANT ||
        tree.GetNextSelectedItem(hItem) != nullptr)
        return nullptr;
    auto* pParticipant = static_cast<srvlink::CRZParticipant*>(pRecord->object);
    if (pParticipant == nullptr || pParticipant->getPartDataObj() == nullptr)
        return nullptr;
    // What is compared: the participant item's attribute items, in their
    // order, each a key when the role's type names it so.
    const auto* pType = pParticipant->getRole() != nullptr
                            ? dynamic_cast<const srvlink::CRZRoleBO*>(pParticipant->getRole()->getRoleType())
                            : nullptr;
    std::vector<SearchAttr> compared;
    for (HTREEITEM h = tree.GetChildItem(hItem); h != nullptr; h = tree.GetNextSiblingItem(h)) {
        const CRelInstItem* pAttr = view.RecordOf(h);
        if (pAttr == nullptr || pAttr->kind != CRelInstItem::ITEM_ATTRIBUTE)
            continue;
        SearchAttr attr;
        attr.strName = tree.GetItemText(h);
        void* pFound = nullptr;
        attr.bKey = pType != nullptr && pType->getKeyAttributes().Lookup(attr.strName, pFound);
        compared.push_back(attr);
    }
    // The role by its name: the editor serves the window's events.
    const CString strRole = pParticipant->name(srvlink::RZ_NAME_FORM);
    CDlgLoadBO dialog(&view, view.GetServer(), 1, pParent);
    dialog.m_pParticipant = pParticipant;
    const INT_PTR nAnswer = dialog.DoModal();
    // Both objects are taken over before the next return, so they are deleted on Cancel too.
    const std::unique_ptr<BusinessObject> pSearch(dialog.m_pWorkBO);
    const std::unique_ptr<CStringArray> pNames(dialog.m_pSelectedNames);
    // The view may have changed its service while the dialog served events. pService is used again
    // only if the view still has the same one.
    if (nAnswer != IDOK || pSearch == nullptr || pNames == nullptr || view.GetRelService() != pService)
        return nullptr;
    std::vector<CString> chosen;
    for (INT_PTR i = 0; i < pNames->GetSize(); ++i)
        chosen.push_back(pNames->GetAt(i));
    srvlink::CRZRelInstArray& shown = pService->GetRelInsts();
    // This copies the pointers, not the instances.
    const std::vector<srvlink::CRZRelInst*> instances(shown.GetData(), shown.GetData() + shown.GetSize());
    // The list window gets ids alone and so holds no pointer into the retrieved instances.
    std::vector<int> ids;
    for (const srvlink::CRZParticipant* pFound : FindByBusinessObject(instances, strRole, compared, *pSearch, chosen))
        ids.push_back(pFound->getInstanceId());
    // Not held by a smart pointer, because the window outlives this function once it is open. It
    // is deleted here only when Open fails.
    auto* pList = new CDlgInstsFound(&view, std::move(ids));
    if (!pList->Open(pParent)) {
        delete pList;
        const CString strText = DllLoadString(IDS_FOUND_NOT_SHOWN);
        AfxMessageBox(strText.IsEmpty() ? CString("The found instances cannot be shown.") : strText,
                      MB_OK | MB_ICONSTOP);
        return nullptr;
    }
    return pList;
}

} // namespace relkeeper
