// The relationship tree: filling, inserting nodes, label editing that
// creates and renames relationships and roles, deleting, copying, the
// drops from the palette, the key toggle and the index change, saving, the
// context menus and the data manager's change notices.
#include <relwrighttrees/creltree.h>

#include <relwrighttrees/cdlgchangeindex.h>
#include <relwrighttrees/cnodeinfo.h>
#include <relwrighttrees/csettingsdialog.h>

#include "relwrightids.h"
#include "trees_p.h"

#include <qvcommon2/defmessagebox.h>
#include <srvlink2/cdatamanager.h>
#include <srvlink2/crzbusobjdef.h>
#include <srvlink2/crzexception.h>
#include <srvlink2/crzrelationdef.h>
#include <srvlink2/crzrole.h>
#include <srvlink2/crzserver.h>
#include <srvlink2/ztcommsexception.h>
#include <utils/utilfunc.h>
#include <utils/xumfc.h>

#include <afx/ccmdtarget.h>
#include <afx/cedit.h>
#include <afx/cframewnd.h>
#include <afx/cimagelist.h>
#include <afx/cmenu.h>
#include <afx/cwinapp.h>
#include <afx/msgbox.h>
#include <afx/winmsg.h>
#include <win/globalmem.h>

#include <vector>

namespace relwright {

using srvlink2::CDataManager;
using srvlink2::CRZException;
using srvlink2::CRZRelationDef;
using srvlink2::CRZRole;
using srvlink2::CRZRoleBO;
using srvlink2::CRZRoleBOAttr;
using srvlink2::CRZStringData;

namespace {

struct NodeLook {
    int nType;
    int nImage;
};
// One row for each kind the tree shows. ImageOf gives -1 for a kind without a row, and InsertNode
// refuses such a record, so a new kind needs its row here first.
constexpr NodeLook kLooks[] = {
    {relnode::kRoot, 3},        {relnode::kRelationship, 0}, {relnode::kRole, 1},      {relnode::kRoleBusObj, 6},
    {relnode::kRoleString, 10}, {relnode::kKeyAttribute, 4}, {relnode::kAttribute, 5},
};

int ImageOf(int nType)
{
    for (const NodeLook& look : kLooks)
        if (look.nType == nType)
            return look.nImage;
    return -1;
}

// An unchecked cast: the caller must know from the record's kind that the object is a T. A null
// record and a record without an object both give null, so one test of the result covers both.
template <typename T> T* As(CNodeInfo* pRecord)
{
    return pRecord != nullptr ? static_cast<T*>(pRecord->m_pObject) : nullptr;
}

// The map's values in its iteration order.
template <typename T> std::vector<T*> Values(const CMapStringToPtr& map)
{
    // The pointers are copied out before the caller loops, so its loop does not depend on a
    // position in the map while it works on the objects. The objects themselves are not copied.
    std::vector<T*> out;
    CString strKey;
    void* value = nullptr;
    for (POSITION pos = map.GetStartPosition(); pos != nullptr;) {
        map.GetNextAssoc(pos, strKey, value);
        out.push_back(static_cast<T*>(value));
    }
    return out;
}

CString AppTitle()
{
    return TreeString(IDS_APP_TITLE);
}

// The attribute name a palette path dropped on a role's business object
// gives: the definition's name and the dot after it cut off.
CString DroppedAttributeName(const CRZRoleBO& bo, const CString& strDropped)
{
    // For the type Customer, "Customer.Address[0].City" is cut with Mid(9), eight letters and the
    // dot, and gives "Address[0].City". A text without the name is taken as it is.
    const CString strBO = bo.getBusinessObjectName();
    return strDropped.Find(strBO) >= 0 ? strDropped.Mid(strBO.GetLength() + 1) : strDropped;
}

// Whether the role's business object holds an attribute of that name, key
// or not: a second one of the name would replace it under the node that
// shows it.
bool HoldsAttribute(const CRZRoleBO& bo, const CString& strName)
{
    void* held = nullptr;
    return bo.getKeyAttributes().Lookup(strName, held) || bo.getAuxiliaryAttributes().Lookup(strName, held);
}

} // namespace

// ---------------------------------------------------------------------------
// The drop target

DROPEFFECT CDropTargetDestBusObj::OnDragEnter(CWnd* pWnd, COleDataObject* pDataObject, DWORD dwKeyState, CPoint point)
{
    return OnDragOver(pWnd, pDataObject, dwKeyState, point);
}

// Answers from the item under the pointer and the running drag's record, and changes nothing. A
// drag that RecordOf does not know shows no drop.
DROPEFFECT CDropTargetDestBusObj::OnDragOver(CWnd* pWnd, COleDataObject* pDataObject, DWORD, CPoint point)
{
    auto* pTree = dynamic_cast<CRelTree*>(pWnd);
    if (pTree == nullptr)
        return DROPEFFECT_NONE;
    const HTREEITEM hItem = pTree->HitTest(point);
    CRelNodeInfo* pNode = pTree->GetRecord(hItem);
    CDataObject* pDrag = CRunningDrag::RecordOf(pDataObject);
    if (hItem == nullptr || pNode == nullptr || pDrag == nullptr)
        return DROPEFFECT_NONE;
    const bool bChildless = pTree->GetChildItem(hItem) == nullptr;
    bool bTakes = false;
    // One switch serves drags from both trees, because the palette's kinds (2, 3 and 5) and the
    // role attributes' kinds (15 and 16) share no number; they must stay apart.
    switch (pDrag->m_nType) {
    // A role takes a type only while it has no child, that is, no type yet. A contained business
    // object with cardinality text has index 1 and is refused; a listed one (0) and one without
    // the text (-1) pass.
    case bonode::kBusObj: bTakes = pNode->m_nType == relnode::kRole && bChildless && pDrag->m_nIndex <= 0; break;
    case bonode::kAttribute:
        // The object is known to be there before it is read, so the order of the tests matters. An
        // attribute fits only the business object it comes from: one dragged out of Customer shows
        // no drop on a role typed Order.
        bTakes = pNode->m_nType == relnode::kRoleBusObj && pNode->m_pObject != nullptr &&
                 As<CRZRoleBO>(pNode)->getBusinessObjectName() == pDrag->m_strBOName &&
                 !HoldsAttribute(*As<CRZRoleBO>(pNode), DroppedAttributeName(*As<CRZRoleBO>(pNode), pDrag->m_strPath));
        break;
    case bonode::kStringType: bTakes = pNode->m_nType == relnode::kRole && bChildless; break;
    case relnode::kAttribute:
    case relnode::kKeyAttribute:
        bTakes = pNode->m_nType == relnode::kAttribute || pNode->m_nType == relnode::kKeyAttribute;
        break;
    default: break;
    }
    return bTakes ? DROPEFFECT_COPY : DROPEFFECT_NONE;
}

// Finds item and record again and leaves the work to the tree's method for the dragged kind, which
// hit-tests the same point once more. The root has no parent record and takes no drop.
BOOL CDropTargetDestBusObj::OnDrop(CWnd* pWnd, COleDataObject* pDataObject, DROPEFFECT, CPoint point)
{
    auto* pTree = dynamic_cast<CRelTree*>(pWnd);
    if (pTree == nullptr)
        return FALSE;
    const HTREEITEM hItem = pTree->HitTest(point);
    if (hItem == nullptr)
        return FALSE;
    CRelNodeInfo* pNode = pTree->GetRecord(hItem);
    CRelNodeInfo* pParent = pTree->GetRecord(pTree->GetParentItem(hItem));
    CDataObject* pDrag = CRunningDrag::RecordOf(pDataObject);
    if (pNode == nullptr || pParent == nullptr || pDrag == nullptr)
        return FALSE;
    switch (pDrag->m_nType) {
    case bonode::kBusObj:
        return pNode->m_nType == relnode::kRole &&
               pTree->SetRoleBusinessObject(pDrag->m_strPath, pDrag->m_strVersion, point);
    case bonode::kAttribute:
        return pNode->m_nType == relnode::kRoleBusObj && pTree->AddRoleAttribute(pDrag->m_strPath, point);
    case bonode::kStringType:
        return pNode->m_nType == relnode::kRole && pTree->SetRoleStringType(pDrag->m_strPath, point);
    case relnode::kAttribute:
    case relnode::kKeyAttribute:
        return (pNode->m_nType == relnode::kAttribute || pNode->m_nType == relnode::kKeyAttribute) &&
               pTree->MoveRoleAttribute(pDrag->m_hItem, point);
    default: return FALSE;
    }
}

// ---------------------------------------------------------------------------
// The tree

BEGIN_MESSAGE_MAP(CRelTree, CTreeCtrl)
    ON_WM_DESTROY()
    ON_WM_RBUTTONDOWN()
    ON_NOTIFY_REFLECT(TVN_BEGINLABELEDIT, OnBeginLabelEdit)
    ON_NOTIFY_REFLECT(TVN_ENDLABELEDIT, OnEndLabelEdit)
    ON_NOTIFY_REFLECT(TVN_DELETEITEM, OnDeleteItem)
    ON_NOTIFY_REFLECT(TVN_ITEMEXPANDING, OnItemExpanding)
    ON_NOTIFY_REFLECT(TVN_BEGINDRAG, OnBeginDrag)
    ON_MESSAGE(WM_RELTREE_SORTSELECT, OnSortSelect)
    ON_MESSAGE(srvlink2::WM_DM_UPDATEOBJECT, OnObjectNotice)
    ON_MESSAGE(srvlink2::WM_DM_DELETEOBJECT, OnObjectNotice)
    ON_MESSAGE(srvlink2::WM_DM_CREATEOBJECT, OnObjectNotice)
    ON_COMMAND_RANGE(ID_REL_RENAME, ID_REL_RENAME_ROLE, OnRename)
    ON_COMMAND(ID_REL_DELETE, OnDelete)
    ON_COMMAND(ID_REL_DELETE_ROLE, OnDelete)
    ON_COMMAND(ID_REL_DELETE_ATTRIBUTE, OnDelete)
    ON_COMMAND(ID_REL_DELETE_TYPE, OnDelete)
    ON_COMMAND(ID_REL_DELETE_STRING, OnDelete)
    ON_COMMAND(ID_REL_NEW_ROLE, OnNewRole)
    ON_COMMAND(ID_REL_TOGGLE_KEY, OnToggleKey)
    ON_COMMAND(ID_REL_SAVE, OnSaveNode)
    ON_COMMAND(ID_REL_CHANGE_INDEX, OnChangeIndex)
    ON_COMMAND(ID_REL_EXPAND_ALL, OnExpandAll)
    ON_COMMAND(ID_REL_COLLAPSE_ALL, OnCollapseAll)
    ON_COMMAND(ID_REL_SHOW_PALETTE, OnShowPalette)
    ON_COMMAND(ID_REL_START_RELKEEPER, OnStartRelkeeper)
    ON_COMMAND(ID_REL_STORAGE_SETTINGS, OnStorageSettings)
END_MESSAGE_MAP()

CRelTree::CRelTree() = default;

CRelTree::~CRelTree()
{
    if (GetSafeHwnd() != nullptr)
        DeleteAllRecords();
}

// The drop target and the notices both need the window, so they follow its creation. A tree
// attached to an existing control does not come through here, and its m_bRegistered stays false.
BOOL CRelTree::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID)
{
    if (!CTreeCtrl::Create(dwStyle, rect, pParentWnd, nID))
        return FALSE;
    m_dropTarget.Register(this);
    DefaultManager()->UniteObject(nullptr, GetSafeHwnd());
    m_bRegistered = true;
    return TRUE;
}

void CRelTree::OnDestroy()
{
    // The window leaves the notices before the records go, so that none refills a tree being taken
    // down.
    if (m_bRegistered) {
        DefaultManager()->DisbandObject(nullptr, GetSafeHwnd());
        m_bRegistered = false;
    }
    DeleteAllRecords();
    DropImages();
    CTreeCtrl::OnDestroy();
}

void CRelTree::DropImages()
{
    SetImageList(nullptr, TVSIL_NORMAL);
    m_pImages.reset();
}

CRelNodeInfo* CRelTree::GetRecord(HTREEITEM hItem) const
{
    return hItem != nullptr ? reinterpret_cast<CRelNodeInfo*>(GetItemData(hItem)) : nullptr;
}

CRelNodeInfo* CRelTree::GetNodeAt(CPoint point) const
{
    return GetRecord(HitTest(point));
}

void CRelTree::DeleteAllRecords()
{
    // Every item's record goes with it (DeleteAllItems sends no notices).
    std::vector<HTREEITEM> stack;
    for (HTREEITEM h = GetRootItem(); h != nullptr; h = GetNextSiblingItem(h))
        stack.push_back(h);
    while (!stack.empty()) {
        const HTREEITEM h = stack.back();
        stack.pop_back();
        for (HTREEITEM c = GetChildItem(h); c != nullptr; c = GetNextSiblingItem(c))
            stack.push_back(c);
        // The item data is cleared before the record is freed, so no later look at the item can
        // reach a freed record.
        if (CRelNodeInfo* pRecord = GetRecord(h)) {
            SetItemData(h, 0);
            ForgetRecord(pRecord);
        }
    }
    DeleteAllItems();
}

// The owner is told first, while the pointer is still good, so that it can forget a copied node
// before Paste would read it. Records of items must end here and not in a plain delete.
void CRelTree::ForgetRecord(CRelNodeInfo* pRecord)
{
    if (m_pRecordGone != nullptr)
        m_pRecordGone(m_pRecordOwner, pRecord);
    delete pRecord;
}

// Searches depth first, an item before those below it; hFrom itself is not tested. A null object
// matches the first record without one, which in a filled tree is the root.
HTREEITEM CRelTree::FindObject(const CObject* pObject, HTREEITEM hFrom) const
{
    for (HTREEITEM h = hFrom != nullptr ? GetChildItem(hFrom) : GetRootItem(); h != nullptr;
         h = GetNextSiblingItem(h)) {
        CRelNodeInfo* pRecord = GetRecord(h);
        if (pRecord != nullptr && pRecord->m_pObject == pObject)
            return h;
        if (const HTREEITEM hFound = FindObject(pObject, h))
            return hFound;
    }
    return nullptr;
}

// Adds to what is there, so a tree in use needs Clear first, as OnObjectNotice does. If the
// definitions cannot be read, the error is shown and no root is made, and NewRelationship then
// does nothing.
void CRelTree::Fill(srvlink2::CRZServer* pServer, CObject* pSelect, int bRefresh)
{
    m_pServer = pServer;
    m_pImages = MakeNodeImages();
    SetImageList(m_pImages.get(), TVSIL_NORMAL);
    m_strCaption = DefaultManager()->GetCurrentProjectName() + " : " + TreeString(IDS_RELATIONSHIPS);
    // InsertNode sets this when it meets the object to select; if it is still null after the loop,
    // the root is selected.
    m_hSelectItem = nullptr;
    CMapStringToPtr* pDefs = nullptr;
    try {
        pDefs = DefaultManager()->GetRelationshipDefs(bRefresh);
    } catch (const CRZException& e) {
        ShowRepositoryError(e);
    } catch (srvlink2::ZtCommsException* e) {
        ShowConsoleError(e);
    }
    if (pDefs != nullptr) {
        const HTREEITEM hRoot =
            InsertItem(m_strCaption, ImageOf(relnode::kRoot), ImageOf(relnode::kRoot), TVI_ROOT, TVI_LAST);
        SetItemData(hRoot, reinterpret_cast<DWORD_PTR>(new CRelNodeInfo(IDR_MENU_ROOT, nullptr, relnode::kRoot)));
        SetItemState(hRoot, TVIS_BOLD, TVIS_BOLD);
        for (CRZRelationDef* pDef : Values<CRZRelationDef>(*pDefs))
            // The project's global relationship holds the defaults; it is
            // edited through its own dialog, not in the tree.
            if (!pDef->isGlobal())
                InsertNode(pDef->name(srvlink2::RZ_NAME_FORM), hRoot,
                           new CRelNodeInfo(IDR_MENU_RELATIONSHIP, pDef, relnode::kRelationship), pSelect);
        if (m_hSelectItem != nullptr) {
            SelectItem(m_hSelectItem);
            Expand(m_hSelectItem, TVE_EXPAND);
        } else {
            SelectItem(GetRootItem());
        }
    }
    SortChildren(TVI_ROOT);
}

// Takes ownership of the record even when it refuses it: one whose kind has no picture is deleted
// and null returned. Otherwise the method builds the branch by calling itself, from relationship
// to roles, from role to its type, and from business object to attributes.
HTREEITEM CRelTree::InsertNode(const CString& strText, HTREEITEM hParent, CRelNodeInfo* pRecord, CObject* pSelect)
{
    const int nImage = pRecord != nullptr ? ImageOf(pRecord->m_nType) : -1;
    if (nImage < 0) {
        delete pRecord;
        return nullptr;
    }
    const HTREEITEM hItem = InsertItem(strText, nImage, nImage, hParent, TVI_LAST);
    SetItemData(hItem, reinterpret_cast<DWORD_PTR>(pRecord));
    try {
        // The node of a new relationship or role has no object until its name is settled, and so
        // no children to read.
        if (pRecord->m_nType == relnode::kRelationship && pRecord->m_pObject != nullptr) {
            for (CRZRole* pRole : Values<CRZRole>(As<CRZRelationDef>(pRecord)->getRoles(0)))
                InsertNode(pRole->name(srvlink2::RZ_NAME_FORM), hItem,
                           new CRelNodeInfo(IDR_MENU_ROLE, pRole, relnode::kRole), pSelect);
            SortChildren(hItem);
        } else if (pRecord->m_nType == relnode::kRole && pRecord->m_pObject != nullptr) {
            srvlink2::CRZRoleType* pType = As<CRZRole>(pRecord)->getRoleType();
            // The class of the type decides the child. A role with neither type stays childless,
            // which is what OnDragOver looks for before it offers a drop.
            if (auto* pString = dynamic_cast<CRZStringData*>(pType))
                InsertNode(TreeString(IDS_STRING_TYPE), hItem,
                           new CRelNodeInfo(IDR_MENU_ROLESTRING, pString, relnode::kRoleString), pSelect);
            else if (auto* pBO = dynamic_cast<CRZRoleBO*>(pType))
                InsertNode(pBO->getBusinessObjectName(), hItem,
                           new CRelNodeInfo(IDR_MENU_ROLEBO, pBO, relnode::kRoleBusObj), pSelect);
        } else if (pRecord->m_nType == relnode::kRoleBusObj) {
            auto* pBO = As<CRZRoleBO>(pRecord);
            for (CRZRoleBOAttr* pAttr : Values<CRZRoleBOAttr>(pBO->getKeyAttributes()))
                InsertNode(pAttr->name(), hItem, new CRelNodeInfo(IDR_MENU_ATTRIBUTE, pAttr, relnode::kKeyAttribute),
                           pSelect);
            for (CRZRoleBOAttr* pAttr : Values<CRZRoleBOAttr>(pBO->getAuxiliaryAttributes()))
                InsertNode(pAttr->name(), hItem, new CRelNodeInfo(IDR_MENU_ATTRIBUTE, pAttr, relnode::kAttribute),
                           pSelect);
            SortChildren(hItem);
        }
    } catch (const CRZException& e) {
        // Null is returned although the item and its record are in the tree by now, so a caller
        // must not take null to mean that the record is still its own.
        ShowRepositoryError(e);
        return nullptr;
    }
    if (pSelect != nullptr && pRecord->m_pObject == pSelect)
        m_hSelectItem = hItem;
    return hItem;
}

// Also puts the flags back to their start values and forgets the server, so a caller that fills
// again must keep the server pointer itself.
void CRelTree::Clear()
{
    DeleteAllRecords();
    DropImages();
    m_bNewNode = 0;
    m_bContextMenu = 1;
    m_pServer = nullptr;
    m_hSelectItem = nullptr;
    m_bNewIsStatic = true;
    m_strCaption = TreeString(IDS_RELATIONSHIPS);
}

// ---- label editing ----

void CRelTree::StartEdit(HTREEITEM hItem)
{
    SelectItem(hItem);
    EditLabel(hItem);
}

void CRelTree::OnBeginLabelEdit(NMHDR* pNMHDR, LRESULT* pResult)
{
    auto* pInfo = reinterpret_cast<NMTVDISPINFO*>(pNMHDR);
    CRelNodeInfo* pRecord = GetRecord(pInfo->item.hItem);
    const int nType = pRecord != nullptr ? pRecord->m_nType : 0;
    // Relationships and roles are named here; the string type opens the
    // edit but never takes its text; the other nodes are not edited.
    *pResult = (nType == relnode::kRelationship || nType == relnode::kRole || nType == relnode::kRoleString) ? 0 : 1;
}

void CRelTree::OnEndLabelEdit(NMHDR* pNMHDR, LRESULT* pResult)
{
    auto* pInfo = reinterpret_cast<NMTVDISPINFO*>(pNMHDR);
    EndEdit(pInfo->item.hItem, pInfo->item.pszText, pResult);
}

// The edit opens with the name limit (the layer's edit asks the tree first).
CEdit* CRelTree::EditLabel(HTREEITEM hItem)
{
    CEdit* pEdit = CTreeCtrl::EditLabel(hItem);
    CRelNodeInfo* pRecord = GetRecord(hItem);
    if (pEdit != nullptr && pRecord != nullptr &&
        (pRecord->m_nType == relnode::kRelationship || pRecord->m_nType == relnode::kRole))
        pEdit->LimitText(kNameLimit);
    return pEdit;
}

// Settles the name and with it the object: with m_bNewNode set the object is created here,
// otherwise it is renamed. A refused or duplicate name opens the edit again with m_bNewNode
// untouched, so that the next try still creates a new node's object.
void CRelTree::EndEdit(HTREEITEM hItem, const char* pszText, LRESULT* pResult)
{
    *pResult = FALSE;
    CRelNodeInfo* pRecord = GetRecord(hItem);
    if (pRecord == nullptr)
        return;
    CString strName = pszText != nullptr ? CString(pszText) : CString();
    // A cancelled or emptied edit falls back on the label the item has, so a new node is created
    // under its default name and an old one keeps its own.
    if (strName.IsEmpty())
        strName = GetItemText(hItem);
    const int nType = pRecord->m_nType;
    if (nType != relnode::kRelationship && nType != relnode::kRole) {
        m_bNewNode = 0;
        return;
    }
    if (!CUtilFunc::ValidateName(static_cast<_E_QvObjType>(22), strName, 1, nullptr)) {
        StartEdit(hItem);
        return;
    }
    try {
        if (nType == relnode::kRelationship) {
            if (m_bNewNode) {
                // m_bNewIsStatic goes back to true as soon as it has been used, so the choice of a
                // non-static relationship holds for one creation only.
                CRZRelationDef* pDef = DefaultManager()->AddRelationshipDef(strName);
                pDef->isStatic() = m_bNewIsStatic ? 1 : 0;
                m_bNewIsStatic = true;
                pRecord->m_pObject = pDef;
            } else if (auto* pDef = As<CRZRelationDef>(pRecord)) {
                const CString strOld = pDef->name(srvlink2::RZ_NAME_FORM);
                // An unchanged name must not reach the lookup, where the relationship would find
                // itself and count as a duplicate.
                if (strOld != strName) {
                    void* held = nullptr;
                    if (DefaultManager()->GetRelationshipDefs(0)->Lookup(strName, held))
                        throw srvlink2::CRZDuplicateEntityException(strName + ": a relationship of this name exists.");
                    DefaultManager()->RenameRelationship(strOld, strName);
                }
            }
            // Posted rather than done here, so that sorting and selecting wait until the control
            // has finished with this edit.
            PostMessage(WM_RELTREE_SORTSELECT, 0, reinterpret_cast<LPARAM>(hItem));
        } else if (m_bNewNode) {
            // The role is made by the relationship above it, so that item must have its object
            // already; without one the general catch below removes the new node.
            auto* pDef = As<CRZRelationDef>(GetRecord(GetParentItem(hItem)));
            if (pDef == nullptr)
                throw CRZException("The role has no relationship.");
            pRecord->m_pObject = pDef->createRole(strName);
            Expand(hItem, TVE_EXPAND);
            PostMessage(WM_RELTREE_SORTSELECT, 0, reinterpret_cast<LPARAM>(hItem));
        } else if (auto* pRole = As<CRZRole>(pRecord)) {
            pRole->setName(strName);
        }
    } catch (const srvlink2::CRZDuplicateEntityException& e) {
        // The duplicate exception is also a CRZException, so its catch has to stand first: it lets
        // the user try another name, while the general one gives up and removes the item.
        ShowRepositoryError(e);
        StartEdit(hItem);
        return;
    } catch (const CRZException& e) {
        ShowRepositoryError(e);
        m_bNewNode = 0;
        DeleteNode(hItem);
        return;
    }
    m_bNewNode = 0;
    // The text the edit ended with, or the default name when it was cancelled.
    SetItemText(hItem, strName);
    *pResult = TRUE;
}

void CRelTree::DeleteNode(HTREEITEM hItem)
{
    // The records below go first, then the item's own (its notice).
    for (HTREEITEM c = GetChildItem(hItem); c != nullptr;) {
        // Fetched before the delete, since the deleted item can no longer be asked for its
        // sibling.
        const HTREEITEM next = GetNextSiblingItem(c);
        DeleteNode(c);
        c = next;
    }
    // The delete notice brings OnDeleteItem, which frees the record through ForgetRecord.
    DeleteItem(hItem);
}

void CRelTree::OnDeleteItem(NMHDR* pNMHDR, LRESULT* pResult)
{
    auto* pInfo = reinterpret_cast<NMTREEVIEW*>(pNMHDR);
    if (auto* pRecord = reinterpret_cast<CRelNodeInfo*>(pInfo->itemOld.lParam))
        ForgetRecord(pRecord);
    *pResult = 0;
}

// The item may have been deleted since the message was posted, so it is looked for before use. A
// null item, which AddRoleAttribute can post, is not found either and changes nothing.
LRESULT CRelTree::OnSortSelect(WPARAM, LPARAM lParam)
{
    const auto hItem = reinterpret_cast<HTREEITEM>(lParam);
    if (FindItem(hItem)) {
        SortChildren(GetParentItem(hItem));
        SelectItem(hItem);
    }
    return 0;
}

// Compares handles and does not ask the control about hItem, so it can be called with the handle
// of a deleted item. It covers what lies below hFrom, or the whole tree when that is null.
bool CRelTree::FindItem(HTREEITEM hItem, HTREEITEM hFrom) const
{
    if (hItem == nullptr)
        return false;
    for (HTREEITEM h = hFrom != nullptr ? GetChildItem(hFrom) : GetRootItem(); h != nullptr; h = GetNextSiblingItem(h))
        if (h == hItem || FindItem(hItem, h))
            return true;
    return false;
}

// Only the node is made here, with a null object; EndEdit creates the definition when the label
// edit ends. m_bNewNode must be set before the edit opens, since EndEdit reads it to tell creating
// from renaming.
void CRelTree::NewRelationship()
{
    const HTREEITEM hRoot = GetRootItem();
    if (hRoot == nullptr)
        return;
    const HTREEITEM hItem =
        InsertNode(TreeString(IDS_NEW_RELATIONSHIP), hRoot,
                   new CRelNodeInfo(IDR_MENU_RELATIONSHIP, nullptr, relnode::kRelationship), nullptr);
    Expand(hRoot, TVE_EXPAND);
    m_bNewNode = 1;
    StartEdit(hItem);
}

void CRelTree::NewRole()
{
    const HTREEITEM hRel = GetSelectedItem();
    CRelNodeInfo* pRecord = GetRecord(hRel);
    if (pRecord == nullptr || pRecord->m_nType != relnode::kRelationship)
        return;
    const HTREEITEM hItem =
        InsertNode(TreeString(IDS_NEW_ROLE), hRel, new CRelNodeInfo(IDR_MENU_ROLE, nullptr, relnode::kRole), nullptr);
    Expand(hRel, TVE_EXPAND);
    m_bNewNode = 1;
    StartEdit(hItem);
}

void CRelTree::Rename()
{
    // Cleared so that EndEdit renames the object instead of creating one.
    m_bNewNode = 0;
    if (const HTREEITEM hItem = GetSelectedItem())
        StartEdit(hItem);
}

BOOL CRelTree::OnCommand(WPARAM wParam, LPARAM lParam)
{
    if (LOWORD(wParam) == ID_REL_NEW_RELATIONSHIP_KIND) {
        // Kept in the member because the definition is created later, in EndEdit, which no longer
        // sees this command's parameter.
        m_bNewIsStatic = lParam != 0;
        NewRelationship();
        return TRUE;
    }
    return CTreeCtrl::OnCommand(wParam, lParam);
}

void CRelTree::OnRename(UINT)
{
    Rename();
}

void CRelTree::OnDelete()
{
    DeleteSelected();
}

void CRelTree::OnNewRole()
{
    NewRole();
}

void CRelTree::OnSaveNode()
{
    SaveNode(GetSelectedItem());
}

void CRelTree::OnExpandAll()
{
    ExpandAll(GetSelectedItem());
}

void CRelTree::OnCollapseAll()
{
    CollapseAll(GetSelectedItem());
}

void CRelTree::OnShowPalette()
{
    if (m_pShowPalette != nullptr)
        m_pShowPalette(m_pRecordOwner);
}

void CRelTree::OnStartRelkeeper()
{
    CRelNodeInfo* pRecord = GetRecord(GetSelectedItem());
    // dynamic_cast accepts null, so no selection, the root and a node not yet named all end in
    // null and start nothing.
    auto* pObj = dynamic_cast<srvlink2::CRZObj*>(pRecord != nullptr ? pRecord->m_pObject : nullptr);
    if (pObj != nullptr && m_pStartRelkeeper != nullptr)
        m_pStartRelkeeper(m_pRecordOwner, pObj->name(srvlink2::RZ_NAME_FORM));
}

void CRelTree::OnStorageSettings()
{
    CRelNodeInfo* pRecord = GetRecord(GetSelectedItem());
    CSettingsDialog dlg(m_pServer, this, pRecord != nullptr ? pRecord->m_pObject : nullptr);
    dlg.DoModal();
}

// The object is deleted first and the item only afterwards, so a repository error leaves the node
// in place. The parent's object does the deleting, except for a relationship, which goes through
// the data manager after a question.
void CRelTree::DeleteSelected()
{
    const HTREEITEM hItem = GetSelectedItem();
    CRelNodeInfo* pRecord = GetRecord(hItem);
    if (pRecord == nullptr || pRecord->m_nType == relnode::kRoot)
        return;
    CRelNodeInfo* pParent = GetRecord(GetParentItem(hItem));
    try {
        switch (pRecord->m_nType) {
        case relnode::kRelationship: {
            const CString strName = GetItemText(hItem);
            if (AfxMessageBox(TreeFormat(IDS_DELETE_RELATIONSHIP_Q, {strName}), MB_YESNO | MB_ICONQUESTION) != IDYES)
                return;
            if (pRecord->m_pObject != nullptr)
                DefaultManager()->DeleteRelationshipDef(strName, false, true);
            break;
        }
        case relnode::kRole:
            if (auto* pDef = As<CRZRelationDef>(pParent))
                pDef->deleteRole(GetItemText(hItem));
            break;
        case relnode::kAttribute:
        case relnode::kKeyAttribute:
            if (auto* pBO = As<CRZRoleBO>(pParent))
                pBO->removeBOAttr(As<CRZRoleBOAttr>(pRecord));
            break;
        case relnode::kRoleBusObj:
        case relnode::kRoleString:
            // With its type node gone the role is childless again and can take another type.
            if (auto* pRole = As<CRZRole>(pParent))
                pRole->removeRoleType();
            break;
        default: return;
        }
    } catch (const CRZException& e) {
        ShowRepositoryError(e);
        return;
    }
    DeleteNode(hItem);
}

// Works from the children upwards, so that opening the item later shows them collapsed too.
void CRelTree::CollapseAll(HTREEITEM hItem)
{
    if (hItem == nullptr)
        return;
    for (HTREEITEM c = GetChildItem(hItem); c != nullptr; c = GetNextSiblingItem(c))
        CollapseAll(c);
    Expand(hItem, TVE_COLLAPSE);
}

void CRelTree::ExpandAll(HTREEITEM hItem)
{
    if (hItem == nullptr)
        return;
    Expand(hItem, TVE_EXPAND);
    for (HTREEITEM c = GetChildItem(hItem); c != nullptr; c = GetNextSiblingItem(c))
        ExpandAll(c);
}

// A node without an object, such as the root, is passed over. When Save answers zero, the main
// frame's status line says so; without such a frame nothing is shown.
void CRelTree::SaveNode(HTREEITEM hItem)
{
    CRelNodeInfo* pRecord = GetRecord(hItem);
    auto* pObj = dynamic_cast<srvlink2::CRZObj*>(pRecord != nullptr ? pRecord->m_pObject : nullptr);
    if (pObj == nullptr)
        return;
    CWaitCursor wait;
    if (pObj->Save())
        return;
    // A document written that the console did not hear of is saved: the
    // status says so, and the console is told when it answers again.
    auto* pDef = dynamic_cast<CRZRelationDef*>(pObj);
    const CString strText = pDef != nullptr && pDef->IsUnannounced()
                                ? TreeFormat(IDS_SAVED_NOT_TOLD, {pObj->name(srvlink2::RZ_NAME_FORM)})
                                : TreeFormat(IDS_SAVE_FAILED, {AppTitle(), pObj->name(srvlink2::RZ_NAME_FORM)});
    if (auto* pFrame = dynamic_cast<CFrameWnd*>(AfxGetMainWnd()))
        pFrame->SetMessageText(strText);
}

// Asks about each modified relationship and returns FALSE only for Cancel; what was saved before
// that stays saved. Answer 12 saves this one and the later ones without asking, 13 ends at once
// and leaves the rest unsaved. With three modified, Yes and then 12 gives two questions and three
// saves.
BOOL CRelTree::SaveModified()
{
    CMapStringToPtr* pDefs = DefaultManager()->GetRelationshipDefs(0);
    int nAnswer = 0;
    if (pDefs != nullptr) {
        for (CRZRelationDef* pDef : Values<CRZRelationDef>(*pDefs)) {
            if (!pDef->IsModified())
                continue;
            if (nAnswer != 12 && nAnswer != 13) {
                int nDefault = 0;
                nAnswer = DMessageBox(TreeFormat(IDS_SAVE_RELATIONSHIP_Q, {pDef->name(srvlink2::RZ_NAME_FORM)}),
                                      nullptr, AppTitle(), &nDefault, 7 | 0x20);
            }
            if (nAnswer == IDCANCEL)
                return FALSE;
            if (nAnswer == 13)
                return TRUE;
            if (nAnswer == IDYES || nAnswer == 12) {
                CWaitCursor wait;
                pDef->Save();
            }
        }
    }
    // Reached when the loop has run to its end: the tree is emptied, root included, and has to be
    // filled again before further use.
    DeleteAllRecords();
    return TRUE;
}

// Takes a role onto a relationship or a relationship onto the root and ignores other pairs. The
// copied record is only read here; the caller must have dropped it if m_pRecordGone reported its
// end.
void CRelTree::Paste(CNodeInfo* pCopied)
{
    const HTREEITEM hSelected = GetSelectedItem();
    CRelNodeInfo* pSelected = GetRecord(hSelected);
    auto* pCopy = dynamic_cast<CRelNodeInfo*>(pCopied);
    if (pSelected == nullptr || pCopy == nullptr || pCopy->m_pObject == nullptr)
        return;
    HTREEITEM hNew = nullptr;
    try {
        if (pSelected->m_nType == relnode::kRelationship && pCopy->m_nType == relnode::kRole &&
            pSelected->m_pObject != nullptr) {
            auto* pRole = As<CRZRole>(pCopy);
            const CString strName = TreeString(IDS_COPY_PREFIX) + pRole->name(srvlink2::RZ_NAME_FORM);
            CRZRole* pNewRole = As<CRZRelationDef>(pSelected)->createRole(strName, pRole);
            auto* pRecord = new CRelNodeInfo(*pCopy);
            // The copied record brings kind and menu but still points to the source. The new
            // object must be in place before InsertNode, which reads the children from it.
            pRecord->m_pObject = pNewRole;
            hNew = InsertNode(strName, hSelected, pRecord, nullptr);
        } else if (pSelected->m_nType == relnode::kRoot && pCopy->m_nType == relnode::kRelationship) {
            const CString strName = TreeString(IDS_COPY_PREFIX);
            CRZRelationDef* pNewDef = DefaultManager()->AddRelationshipDef(As<CRZRelationDef>(pCopy), strName);
            if (pNewDef == nullptr) {
                // Project mode: a new definition that takes the source's
                // roles, database settings and flags.
                pNewDef = DefaultManager()->AddRelationshipDef(strName);
                CopyDefinition(*As<CRZRelationDef>(pCopy), *pNewDef);
            }
            auto* pRecord = new CRelNodeInfo(*pCopy);
            pRecord->m_pObject = pNewDef;
            hNew = InsertNode(strName, hSelected, pRecord, nullptr);
        } else {
            return;
        }
    } catch (const CRZException& e) {
        ShowRepositoryError(e);
        return;
    }
    if (hNew == nullptr)
        return;
    SelectItem(hNew);
    Expand(hNew, TVE_EXPAND);
    // Rename clears m_bNewNode, so the edit opened here renames the copy made above and creates
    // nothing.
    Rename();
}

void CRelTree::CopyDefinition(CRZRelationDef& source, CRZRelationDef& target)
{
    for (CRZRole* pRole : Values<CRZRole>(source.getRoles(0)))
        target.createRole(pRole->name(srvlink2::RZ_NAME_FORM), pRole);
    srvlink2::DBMSProperties props;
    props.m_strURL = source.getDBMSUrl();
    props.m_strLogin = source.getLoginName();
    props.m_strPassword = source.getLoginPassword();
    props.m_nType = source.getDBMSType();
    target.setDBMSProperties(props);
    target.isIdentity() = source.isIdentity();
    target.isStatic() = source.isStatic();
    target.isCached() = source.isCached();
}

// ---- drops ----

BOOL CRelTree::SetRoleBusinessObject(const CString& strName, const CString& strVersion, CPoint point)
{
    const HTREEITEM hRole = HitTest(point);
    auto* pRole = As<CRZRole>(GetRecord(hRole));
    if (pRole == nullptr)
        return TRUE;
    try {
        CRZRoleBO* pBO = pRole->setRoleBOType(strName, strVersion);
        SetItemText(hRole, pRole->name(srvlink2::RZ_NAME_FORM));
        const HTREEITEM hNew =
            InsertNode(strName, hRole, new CRelNodeInfo(IDR_MENU_ROLEBO, pBO, relnode::kRoleBusObj), nullptr);
        Expand(hRole, TVE_EXPAND);
        PostMessage(WM_RELTREE_SORTSELECT, 0, reinterpret_cast<LPARAM>(hNew));
    } catch (const CRZException& e) {
        ShowRepositoryError(e);
    }
    // TRUE even when the type could not be set: the error box has told the user, and the drop
    // counts as handled.
    return TRUE;
}

BOOL CRelTree::SetRoleStringType(const CString& strText, CPoint point)
{
    const HTREEITEM hRole = HitTest(point);
    auto* pRole = As<CRZRole>(GetRecord(hRole));
    if (pRole == nullptr)
        return TRUE;
    try {
        CRZStringData* pString = pRole->setStringDataType();
        const HTREEITEM hNew =
            InsertNode(strText, hRole, new CRelNodeInfo(IDR_MENU_ROLESTRING, pString, relnode::kRoleString), nullptr);
        Expand(hRole, TVE_EXPAND);
        PostMessage(WM_RELTREE_SORTSELECT, 0, reinterpret_cast<LPARAM>(hNew));
    } catch (const CRZException& e) {
        ShowRepositoryError(e);
    }
    return TRUE;
}

BOOL CRelTree::AddRoleAttribute(const CString& strDropped, CPoint point)
{
    const HTREEITEM hTarget = HitTest(point);
    auto* pBO = As<CRZRoleBO>(GetRecord(hTarget));
    if (pBO == nullptr)
        return TRUE;
    const CString strPath = DroppedAttributeName(*pBO, strDropped);
    // An attribute the role holds already is refused: the tree and the
    // document keep one of each name.
    if (HoldsAttribute(*pBO, strPath))
        return FALSE;
    HTREEITEM hNew = nullptr;
    try {
        // A dropped attribute starts as a key, hence the 1 and the key kind of its record;
        // ToggleKey can change it later.
        if (CRZRoleBOAttr* pAttr = pBO->addBOAttr(strPath, 1)) {
            hNew = InsertNode(strPath, hTarget, new CRelNodeInfo(IDR_MENU_ATTRIBUTE, pAttr, relnode::kKeyAttribute),
                              nullptr);
            Expand(hTarget, TVE_EXPAND);
        }
        PostMessage(WM_RELTREE_SORTSELECT, 0, reinterpret_cast<LPARAM>(hNew));
    } catch (const CRZException& e) {
        ShowRepositoryError(e);
    }
    return TRUE;
}

// Moves the item on the screen by inserting a copy and deleting the original; the role's business
// object is not called. An upward move lands before the target, a downward one after it: from 3 to
// 1 goes in behind item 0 and ends at 1, from 1 to 3 goes in behind item 3 and ends at 3 once the
// original is gone.
BOOL CRelTree::MoveRoleAttribute(HTREEITEM hDragged, CPoint point)
{
    const HTREEITEM hTarget = HitTest(point);
    auto position = [this](HTREEITEM hItem) {
        int n = 0;
        for (HTREEITEM h = GetPrevSiblingItem(hItem); h != nullptr; h = GetPrevSiblingItem(h))
            ++n;
        return n;
    };
    if (hTarget == nullptr)
        return TRUE;
    const int nDragged = position(hDragged);
    const int nTarget = position(hTarget);
    if (nDragged == nTarget)
        return FALSE;
    CRelNodeInfo* pDragged = GetRecord(hDragged);
    if (pDragged == nullptr)
        return FALSE;
    HTREEITEM hAfter = hTarget;
    if (nTarget < nDragged) {
        hAfter = GetPrevSiblingItem(hTarget);
        if (hAfter == nullptr)
            hAfter = TVI_FIRST;
    }
    auto* pAttr = As<CRZRoleBOAttr>(pDragged);
    const int nImage = pAttr != nullptr && pAttr->isKey() ? 4 : 5;
    const HTREEITEM hNew = InsertItem(GetItemText(hDragged), nImage, nImage, GetParentItem(hTarget), hAfter);
    // The new item gets a record of its own, copied before DeleteNode frees the dragged item's
    // through the delete notice.
    SetItemData(hNew, reinterpret_cast<DWORD_PTR>(new CRelNodeInfo(*pDragged)));
    DeleteNode(hDragged);
    return TRUE;
}

// ---- role attribute commands ----

void CRelTree::OnToggleKey()
{
    ToggleKey();
}

// The business object, the attribute and the relation's modified mark come first; the node's kind
// and picture follow only when no exception came. The item itself stays at its place.
void CRelTree::ToggleKey()
{
    const HTREEITEM hItem = GetSelectedItem();
    CRelNodeInfo* pRecord = GetRecord(hItem);
    auto* pBO = As<CRZRoleBO>(GetRecord(GetParentItem(hItem)));
    if (pRecord == nullptr || pBO == nullptr ||
        (pRecord->m_nType != relnode::kKeyAttribute && pRecord->m_nType != relnode::kAttribute))
        return;
    const bool bWasKey = pRecord->m_nType == relnode::kKeyAttribute;
    try {
        pBO->changeIsKey(GetItemText(hItem), bWasKey ? 0 : 1);
        if (auto* pAttr = As<CRZRoleBOAttr>(pRecord))
            pAttr->setKey(bWasKey ? 0 : 1);
        pBO->getRole()->MarkRelationModified();
    } catch (const CRZException& e) {
        ShowRepositoryError(e);
        return;
    }
    pRecord->m_nType = bWasKey ? relnode::kAttribute : relnode::kKeyAttribute;
    const int nImage = ImageOf(pRecord->m_nType);
    SetItemImage(hItem, nImage, nImage);
}

// For "Address[0].City" the part before the bracket, "Address", is looked for in the definition
// named by the item above. A found attribute of cardinality "1" says no, while a definition that
// cannot be had leaves the command enabled.
bool CRelTree::CanChangeIndex()
{
    const HTREEITEM hItem = GetSelectedItem();
    const CString strText = GetItemText(hItem);
    const int nOpen = strText.Find('[');
    if (nOpen < 0 || strText.Find(']') < 0)
        return false;
    // An attribute of cardinality "1" has no index to change.
    const CString strAttr = strText.Left(nOpen);
    void* value = nullptr;
    srvlink2::CBODefAttrArray* pAttrs = nullptr;
    try {
        CMapStringToPtr* pDefs = DefaultManager()->GetBODefs(0);
        if (pDefs == nullptr || !pDefs->Lookup(GetItemText(GetParentItem(hItem)), value) || value == nullptr)
            return true;
        pAttrs = static_cast<srvlink2::CRZBusObjDef*>(value)->GetAttrs(0);
    } catch (const CRZException&) {
        return true;
    } catch (srvlink2::ZtCommsException* e) {
        delete e;
        return true;
    }
    for (INT_PTR i = 0; pAttrs != nullptr && i < pAttrs->GetSize(); ++i) {
        srvlink2::CBODefAttr* pAttr = pAttrs->GetAt(i);
        if (pAttr->name(srvlink2::RZ_NAME_FORM) == strAttr && pAttr->m_strCardinality == "1")
            return false;
    }
    return true;
}

void CRelTree::OnChangeIndex()
{
    ChangeIndex();
}

void CRelTree::ChangeIndex()
{
    const HTREEITEM hItem = GetSelectedItem();
    CRelNodeInfo* pRecord = GetRecord(hItem);
    auto* pBO = As<CRZRoleBO>(GetRecord(GetParentItem(hItem)));
    auto* pOld = As<CRZRoleBOAttr>(pRecord);
    if (pBO == nullptr || pOld == nullptr)
        return;
    const CString strText = GetItemText(hItem);
    const int nOpen = strText.Find('[');
    // In "Address[0].City" the bracket is at 7 and "]." at 9, so Mid(8, 1) gives "0"; with 3
    // entered, Left(8), "3" and Mid(9) make "Address[3].City". A path with nothing after the index
    // is left alone.
    const int nClose = strText.Find("].");
    if (nOpen < 0 || nClose <= nOpen)
        return;
    const CString strOldIndex = strText.Mid(nOpen + 1, nClose - nOpen - 1);
    CString strIndex = strOldIndex;
    const bool bGiven = m_pAskIndex != nullptr ? m_pAskIndex(this, strIndex) : CDlgChangeIndex::Ask(this, strIndex);
    if (!bGiven || strIndex == strOldIndex)
        return;
    const CString strNew = strText.Left(nOpen + 1) + strIndex + strText.Mid(nClose);
    // An index that names an attribute the role holds already is not taken:
    // the new attribute would replace that one under its own node.
    if (HoldsAttribute(*pBO, strNew)) {
        AfxMessageBox(TreeFormat(IDS_ATTRIBUTE_HELD, {strNew}), MB_OK | MB_ICONEXCLAMATION);
        return;
    }
    try {
        // The old attribute goes first (so that nothing of it is lost when
        // the new one cannot be made), then the new one takes its key flag
        // and its column.
        const int bKey = pOld->isKey();
        CString strColumn;
        CString strType;
        int nLength = 0;
        // The column's data are read while the old attribute still stands; pOld is not touched
        // again after removeBOAttr.
        pOld->getColumnInfo(strColumn, strType, nLength);
        nLength = pOld->getColumnLength();
        pBO->removeBOAttr(pOld);
        // Until the new attribute is there the record holds no object, so an exception from
        // addBOAttr leaves no pointer to the removed one.
        pRecord->m_pObject = nullptr;
        CRZRoleBOAttr* pNew = pBO->addBOAttr(strNew, bKey);
        pNew->setKey(bKey);
        pNew->setColumnInfo(strColumn, strType, nLength);
        pRecord->m_pObject = pNew;
        SetItemText(hItem, strNew);
    } catch (const CRZException& e) {
        ShowRepositoryError(e);
    }
}

// ---- context menu ----

void CRelTree::OnRButtonDown(UINT nFlags, CPoint point)
{
    if (!m_bContextMenu) {
        CTreeCtrl::OnRButtonDown(nFlags, point);
        return;
    }
    // A right click during a label edit is ignored, since the menu's commands could delete or
    // rename the item being edited.
    if (GetEditControl() != nullptr)
        return;
    UINT nHit = 0;
    const HTREEITEM hItem = HitTest(point, &nHit);
    if (hItem == nullptr || (nHit & TVHT_ONITEM) == 0)
        return;
    // The commands and CanChangeIndex work on the selected item, so the clicked one is selected
    // before the menu is built.
    SelectItem(hItem);
    CRelNodeInfo* pRecord = GetRecord(hItem);
    if (pRecord == nullptr)
        return;
    // Both menus are declared outside the block below, because pPopup points to one of them until
    // TrackPopupMenu returns.
    CMenu menu;
    CMenu popup;
    CMenu* pPopup = nullptr;
    {
        CRelwrightTreesResources resources;
        if (menu.LoadMenu(pRecord->m_nMenuId))
            pPopup = menu.GetSubMenu(0);
    }
    if (pRecord->m_nMenuId == IDR_MENU_ATTRIBUTE && pPopup != nullptr) {
        pPopup->CheckMenuItem(ID_REL_TOGGLE_KEY,
                              pRecord->m_nType == relnode::kKeyAttribute ? MF_CHECKED : MF_UNCHECKED);
        pPopup->EnableMenuItem(ID_REL_CHANGE_INDEX, CanChangeIndex() ? MF_ENABLED : MF_GRAYED | MF_DISABLED);
    }
    if (pPopup != nullptr) {
        // Expand and collapse are added to whatever menu was loaded; if there is none, they stand
        // alone in an empty popup without a separator.
        pPopup->AppendMenu(MF_SEPARATOR);
    } else {
        popup.CreatePopupMenu();
        pPopup = &popup;
    }
    const bool bChildren = GetChildItem(hItem) != nullptr;
    const bool bExpanded = (GetItemState(hItem, TVIS_EXPANDED) & TVIS_EXPANDED) != 0;
    // At most one of the two is enabled: expand on a closed item with children, collapse on an
    // open one. Without children both are grey.
    pPopup->AppendMenu(MF_STRING | (bChildren && !bExpanded ? 0 : MF_GRAYED), ID_REL_EXPAND_ALL,
                       TreeString(IDS_EXPAND_ALL));
    pPopup->AppendMenu(MF_STRING | (bChildren && bExpanded ? 0 : MF_GRAYED), ID_REL_COLLAPSE_ALL,
                       TreeString(IDS_COLLAPSE_ALL));
    XUMfc::UpdateCmdUI(pPopup, this);
    // HitTest needed the client point, but TrackPopupMenu wants screen coordinates.
    ClientToScreen(&point);
    pPopup->TrackPopupMenu(TPM_LEFTALIGN | TPM_RIGHTBUTTON, point.x, point.y, this);
}

// Zero lets the control go ahead. InsertNode has put in the whole branch already, so unlike in the
// palette nothing is loaded here.
void CRelTree::OnItemExpanding(NMHDR*, LRESULT* pResult)
{
    *pResult = 0;
}

// ---- dragging a role attribute ----

void CRelTree::OnBeginDrag(NMHDR* pNMHDR, LRESULT* pResult)
{
    *pResult = 0;
    auto* pInfo = reinterpret_cast<NMTREEVIEW*>(pNMHDR);
    const HTREEITEM hItem = pInfo->itemNew.hItem;
    CRelNodeInfo* pRecord = GetRecord(hItem);
    if (pRecord == nullptr || (pRecord->m_nType != relnode::kAttribute && pRecord->m_nType != relnode::kKeyAttribute))
        return;
    CDataObject record;
    record.m_strBOName = GetItemText(GetParentItem(hItem));
    record.m_strPath = GetItemText(hItem);
    record.m_nType = pRecord->m_nType;
    record.m_hItem = hItem;
    std::unique_ptr<CImageList> pImage(CreateDragImage(hItem));
    {
        // The record can live on the stack, as DoDragDrop returns only when the drag is over. A
        // drop on this tree may have deleted hItem and its record by then, so neither is used
        // afterwards.
        CRunningDrag drag(&record);
        COleDataSource source;
        source.CacheGlobalData(CRunningDrag::PayloadFormat(), drag.MakePayload());
        CDropSrcRelTreeItem dropSource(pImage.get());
        source.DoDragDrop(DROPEFFECT_COPY, nullptr, &dropSource);
    }
    Invalidate();
}

// ---- change notices ----

LRESULT CRelTree::OnObjectNotice(WPARAM wParam, LPARAM lParam)
{
    // A notice with a number other than 22 in wParam gets 3 and an object of another project 4;
    // one that was followed, or declined by the user, gets 0.
    if (wParam != 22)
        return 3;
    auto* pObj = reinterpret_cast<srvlink2::CRZObj*>(lParam);
    if (pObj == nullptr || CString(pObj->GetParentProject()) != DefaultManager()->GetCurrentProjectName())
        return 4;
    const UINT nMessage = GetCurrentMessage() != nullptr ? GetCurrentMessage()->message : 0;
    const CString strName = pObj->name(srvlink2::RZ_NAME_FORM);
    CRZRelationDef* pCached = DefaultManager()->GetRelationshipDef(strName);
    // Local work means a cached relationship that is modified or new. Only then is the user asked
    // about a change or deletion, and No leaves cache and tree as they are; otherwise the notice
    // is followed without a question.
    const bool bLocal = pCached != nullptr && (pCached->IsModified() || pCached->IsNew());
    auto ask = [&](UINT nWhat, UINT nQuestion) {
        const CString strText =
            TreeFormat(IDS_THE_RELATIONSHIP, {strName}) + " " + TreeString(nWhat) + "\n" + TreeString(nQuestion);
        return AfxMessageBox(strText, MB_YESNO | MB_ICONQUESTION) == IDYES;
    };
    if (nMessage == srvlink2::WM_DM_UPDATEOBJECT && bLocal && !ask(IDS_CHANGED_ELSEWHERE, IDS_RELOAD_CHANGED_Q))
        return 0;
    if (nMessage == srvlink2::WM_DM_DELETEOBJECT) {
        if (bLocal && !ask(IDS_DELETED_ELSEWHERE, IDS_DROP_DELETED_Q))
            return 0;
        // Gone elsewhere: it leaves the cache too; the console knows already.
        DefaultManager()->DeleteRelationshipDef(strName, false, false);
    }
    // Clear resets m_pServer, so the pointer is kept aside for Fill. No object is handed over for
    // selection, so the root ends up selected.
    srvlink2::CRZServer* pServer = m_pServer;
    Clear();
    Fill(pServer, nullptr, 1);
    Expand(GetRootItem(), TVE_EXPAND);
    return 0;
}

} // namespace relwright
