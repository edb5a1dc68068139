// The palette's tree of business object definitions, its drag start, and
// the palette window; the pictures and the error box both trees share.
#include <relwrighttrees/cbotree.h>

#include <relwrighttrees/cdataobject.h>
#include <relwrighttrees/cnodeinfo.h>

#include "relwrightids.h"
#include "trees_p.h"

#include <srvlink2/cdatamanager.h>
#include <srvlink2/crzbusobjdef.h>
#include <srvlink2/crzexception.h>
#include <srvlink2/ztcommsexception.h>

#include <afx/ccmdtarget.h>
#include <afx/cdataexchange.h>
#include <afx/cimagelist.h>
#include <afx/msgbox.h>
#include <afx/winmsg.h>

#include <vector>

namespace relwright {

using srvlink2::CDataManager;
using srvlink2::CRZBusObjDef;
using srvlink2::CRZException;

// The caller owns the list and must keep it for as long as a control draws from it. If the bitmap
// cannot be loaded, an empty 16 by 15 list stands in.
std::unique_ptr<CImageList> MakeNodeImages()
{
    auto pImages = std::make_unique<CImageList>();
    CRelwrightTreesResources resources;
    if (!pImages->Create(IDB_NODE_IMAGES, 16, 2, RGB(255, 255, 255)))
        pImages->Create(16, 15, ILC_MASK | ILC_COLOR24, 2, 2);
    return pImages;
}

CDataManager* DefaultManager()
{
    return CDataManager::InitInstance();
}

void ShowRepositoryError(const CRZException& e)
{
    AfxMessageBox(e.getExceptionStr(), MB_OK | MB_ICONEXCLAMATION);
}

// Takes over the exception, which is thrown as a pointer; its text is shown before the delete, and
// the caller must not touch it afterwards.
void ShowConsoleError(srvlink2::ZtCommsException* e)
{
    AfxMessageBox(e->getMessage(), MB_OK | MB_ICONSTOP);
    delete e;
}

namespace {

// An attribute has two pictures, 13 for a key and 12 otherwise; a kind without a case gives -1.
int ImageOf(const CBONodeInfo& record)
{
    switch (record.m_nType) {
    case bonode::kRoot: return 9;
    case bonode::kBusObj: return 6;
    case bonode::kAttribute: return record.m_bKey ? 13 : 12;
    case bonode::kPlaceholder: return 2;
    case bonode::kStringType: return 10;
    case bonode::kFolder: return 11;
    default: return -1;
    }
}

} // namespace

BEGIN_MESSAGE_MAP(CBOTree, CTreeCtrl)
    ON_NOTIFY_REFLECT(TVN_ITEMEXPANDING, OnItemExpanding)
    ON_NOTIFY_REFLECT(NM_DBLCLK, OnDblClk)
    ON_NOTIFY_REFLECT(TVN_DELETEITEM, OnDeleteItem)
    ON_NOTIFY_REFLECT(TVN_BEGINDRAG, OnBeginDrag)
    ON_MESSAGE(srvlink2::WM_DM_UPDATEOBJECT, OnObjectMessage)
    ON_MESSAGE(srvlink2::WM_DM_DELETEOBJECT, OnObjectMessage)
    ON_MESSAGE(srvlink2::WM_DM_CREATEOBJECT, OnObjectMessage)
    ON_WM_DESTROY()
END_MESSAGE_MAP()

CBOTree::CBOTree() = default;

// Covers a tree object that goes while its window still stands; when the window goes first,
// OnDestroy has freed the records.
CBOTree::~CBOTree()
{
    if (GetSafeHwnd() != nullptr)
        DeleteAllRecords();
}

// A null item gives null, so callers pass GetParentItem's result straight in. The item data is 0
// or a record the tree owns.
CBONodeInfo* CBOTree::GetRecord(HTREEITEM hItem) const
{
    return hItem != nullptr ? reinterpret_cast<CBONodeInfo*>(GetItemData(hItem)) : nullptr;
}

void CBOTree::SetServer(srvlink2::CRZObj* pServer)
{
    m_pServer = pServer;
    // Filled again, never added to: one root however often it is handed over.
    if (GetSafeHwnd() != nullptr)
        Rebuild();
}

// The control lets go of the list first, so it is not left drawing from a freed one.
void CBOTree::DropImages()
{
    SetImageList(nullptr, TVSIL_NORMAL);
    m_pImages.reset();
}

// An explicit stack walks the whole tree. The item data is cleared with each delete, so a later
// delete notice finds null and frees nothing twice.
void CBOTree::DeleteAllRecords()
{
    std::vector<HTREEITEM> stack;
    for (HTREEITEM h = GetRootItem(); h != nullptr; h = GetNextSiblingItem(h))
        stack.push_back(h);
    while (!stack.empty()) {
        const HTREEITEM h = stack.back();
        stack.pop_back();
        for (HTREEITEM c = GetChildItem(h); c != nullptr; c = GetNextSiblingItem(c))
            stack.push_back(c);
        delete GetRecord(h);
        SetItemData(h, 0);
    }
    DeleteAllItems();
}

void CBOTree::Fill()
{
    // Registered once only, since Rebuild runs Fill again on the same window; OnDestroy undoes it.
    if (!m_bRegistered) {
        DefaultManager()->UniteObject(nullptr, GetSafeHwnd());
        m_bRegistered = 1;
    }
    // Stays null after a failure; the tree is still built, with its root, the string type and an
    // empty folder.
    CMapStringToPtr* pDefs = nullptr;
    try {
        DefaultManager()->ReleaseBODefs();
        DefaultManager()->RefreshBODefs(true);
        pDefs = DefaultManager()->GetBODefs(0);
    } catch (const CRZException& e) {
        ShowRepositoryError(e);
    } catch (srvlink2::ZtCommsException* e) {
        ShowConsoleError(e);
    }
    m_pImages = MakeNodeImages();
    SetImageList(m_pImages.get(), TVSIL_NORMAL);
    const HTREEITEM hRoot = InsertNode(m_strCaption, TVI_ROOT, new CBONodeInfo(0, nullptr, bonode::kRoot));
    SetItemState(hRoot, TVIS_BOLD, TVIS_BOLD);
    InsertNode(TreeString(IDS_STRING_TYPE), hRoot, new CBONodeInfo(0, nullptr, bonode::kStringType));
    const HTREEITEM hFolder =
        InsertNode(TreeString(IDS_BO_FOLDER), hRoot, new CBONodeInfo(0, nullptr, bonode::kFolder));
    if (pDefs != nullptr) {
        CString strName;
        void* value = nullptr;
        for (POSITION pos = pDefs->GetStartPosition(); pos != nullptr;) {
            pDefs->GetNextAssoc(pos, strName, value);
            auto* pDef = static_cast<CRZBusObjDef*>(value);
            InsertNode(pDef != nullptr ? pDef->name(srvlink2::RZ_NAME_FORM) : strName, hFolder,
                       new CBONodeInfo(0, pDef, bonode::kBusObj));
        }
    }
    SortChildren(hFolder);
    Expand(hRoot, TVE_EXPAND);
    Expand(hFolder, TVE_EXPAND);
}

// Takes ownership of the record through the item data. A business object also gets an unnamed
// placeholder child, so that it can be expanded before its attributes are read; OnItemExpanding
// swaps that child for the real ones.
HTREEITEM CBOTree::InsertNode(const CString& strText, HTREEITEM hParent, CBONodeInfo* pRecord)
{
    const int nImage = ImageOf(*pRecord);
    const HTREEITEM hItem = InsertItem(strText, nImage, nImage, hParent, TVI_LAST);
    SetItemData(hItem, reinterpret_cast<DWORD_PTR>(pRecord));
    if (pRecord->m_nType == bonode::kBusObj) {
        auto* pPlaceholder = new CBONodeInfo(-1, nullptr, bonode::kPlaceholder);
        const HTREEITEM hChild = InsertItem("", ImageOf(*pPlaceholder), ImageOf(*pPlaceholder), hItem, TVI_LAST);
        SetItemData(hChild, reinterpret_cast<DWORD_PTR>(pPlaceholder));
    }
    return hItem;
}

void CBOTree::Rebuild()
{
    // Fill only adds, so without this a second root would stand beside the old one.
    Clear();
    Fill();
}

void CBOTree::Clear()
{
    DeleteAllRecords();
    DropImages();
}

void CBOTree::OnItemExpanding(NMHDR* pNMHDR, LRESULT* pResult)
{
    *pResult = 0;
    auto* pInfo = reinterpret_cast<NMTREEVIEW*>(pNMHDR);
    if (pInfo->action != TVE_EXPAND)
        return;
    const HTREEITEM hItem = pInfo->itemNew.hItem;
    const HTREEITEM hFirst = GetChildItem(hItem);
    // The placeholder as first child means the attributes were not read yet; on a later expansion
    // a real node stands there and nothing is loaded twice.
    CBONodeInfo* pFirst = GetRecord(hFirst);
    if (pFirst == nullptr || pFirst->m_nType != bonode::kPlaceholder)
        return;
    CWaitCursor wait;
    // The notice of this deletion reaches OnDeleteItem, which frees the placeholder's record.
    DeleteItem(hFirst);
    AddAttributes(hItem);
}

// Reads one level only: a contained business object gets a placeholder of its own from InsertNode
// and is read when opened, so a definition that contains itself causes no endless descent.
void CBOTree::AddAttributes(HTREEITEM hItem)
{
    CBONodeInfo* pRecord = GetRecord(hItem);
    auto* pDef = pRecord != nullptr && pRecord->m_nType == bonode::kBusObj
                     ? static_cast<CRZBusObjDef*>(pRecord->m_pObject)
                     : nullptr;
    if (pDef == nullptr)
        return;
    srvlink2::CBODefAttrArray* pAttrs = nullptr;
    try {
        pAttrs = pDef->GetAttrs(1);
    } catch (const CRZException& e) {
        ShowRepositoryError(e);
        return;
    } catch (srvlink2::ZtCommsException* e) {
        ShowConsoleError(e);
        return;
    }
    for (INT_PTR i = 0; pAttrs != nullptr && i < pAttrs->GetSize(); ++i) {
        srvlink2::CBODefAttr* pAttr = pAttrs->GetAt(i);
        CBONodeInfo* pNode = nullptr;
        if (pAttr->m_bSimpleType) {
            pNode = new CBONodeInfo(-1, pAttr, bonode::kAttribute);
            pNode->m_bKey = pAttr->m_bKey ? 1 : 0;
        } else {
            CRZBusObjDef* pContained = nullptr;
            try {
                pContained = DefaultManager()->GetBO(pAttr->IattrType(), 1, 1);
            } catch (srvlink2::ZtCommsException* e) {
                ShowConsoleError(e);
            }
            // The index is 1 with cardinality text and -1 without; GetNodePath turns the 1 into
            // "[0]". A definition that could not be had leaves a null object.
            pNode = new CBONodeInfo(pAttr->m_strCardinality.IsEmpty() ? -1 : 1, pContained, bonode::kBusObj);
        }
        InsertNode(pAttr->name(srvlink2::RZ_NAME_FORM), hItem, pNode);
    }
    SortChildren(hItem);
}

void CBOTree::OnDblClk(NMHDR*, LRESULT* pResult)
{
    *pResult = 0;
    const HTREEITEM hItem = GetSelectedItem();
    CBONodeInfo* pRecord = GetRecord(hItem);
    // An expansion whose reading failed leaves a business object without children, the placeholder
    // being gone; a double click then tries again.
    if (pRecord != nullptr && pRecord->m_nType == bonode::kBusObj && GetChildItem(hItem) == nullptr)
        AddAttributes(hItem);
}

void CBOTree::OnDeleteItem(NMHDR* pNMHDR, LRESULT* pResult)
{
    auto* pInfo = reinterpret_cast<NMTREEVIEW*>(pNMHDR);
    // Null for an item DeleteAllRecords has cleared, which delete accepts.
    delete reinterpret_cast<CBONodeInfo*>(pInfo->itemOld.lParam);
    *pResult = 0;
}

LRESULT CBOTree::OnObjectMessage(WPARAM wParam, LPARAM)
{
    // The tree is rebuilt whole, so items opened below the folder are closed again afterwards.
    if (wParam == 17)
        Rebuild();
    return 0;
}

void CBOTree::OnDestroy()
{
    // The window leaves the notices first, so that none starts a rebuild while the records go. The
    // base call is last.
    if (m_bRegistered) {
        DefaultManager()->DisbandObject(nullptr, GetSafeHwnd());
        m_bRegistered = 0;
    }
    DeleteAllRecords();
    DropImages();
    CTreeCtrl::OnDestroy();
}

// Builds the dotted path from the listed definition down to the item: City in Address (index 1) in
// Customer gives "Customer.Address[0].City". The walk upwards stops at the folder, which is
// recognised by its text.
CString CBOTree::GetNodePath(HTREEITEM hItem, int nType)
{
    if (nType == bonode::kStringType)
        return TreeString(IDS_STRING_TYPE);
    if (nType != bonode::kBusObj && nType != bonode::kAttribute)
        return CString();
    const CString strFolder = TreeString(IDS_BO_FOLDER);
    auto part = [this](HTREEITEM h) {
        CBONodeInfo* pRecord = GetRecord(h);
        return GetItemText(h) + (pRecord != nullptr && pRecord->m_nIndex > 0 ? "[0]" : "");
    };
    CString strPath = part(hItem);
    for (HTREEITEM h = GetParentItem(hItem); h != nullptr && GetItemText(h) != strFolder; h = GetParentItem(h))
        strPath = part(h) + "." + strPath;
    return strPath;
}

// Climbs until the parent is the folder, so a node at any depth gives its listed definition. Items
// outside the folder give an empty name.
CString CBOTree::GetTopBOName(HTREEITEM hItem)
{
    for (HTREEITEM h = hItem; h != nullptr; h = GetParentItem(h)) {
        CBONodeInfo* pParent = GetRecord(GetParentItem(h));
        if (pParent != nullptr && pParent->m_nType == bonode::kFolder)
            return GetItemText(h);
    }
    return CString();
}

// A business object carries its own version, an attribute that of the definition directly above
// it. The name is the listed definition's in both cases, and the relationship tree compares it
// with the role's type.
void CBOTree::FillDataObject(CDataObject* pRecord, CBONodeInfo* pNode, const CString& strPath, HTREEITEM hItem)
{
    pRecord->m_nType = pNode->m_nType;
    pRecord->m_nIndex = pNode->m_nIndex;
    pRecord->m_strPath = strPath;
    pRecord->m_hItem = hItem;
    try {
        if (pNode->m_nType == bonode::kBusObj) {
            if (auto* pDef = static_cast<CRZBusObjDef*>(pNode->m_pObject))
                pRecord->m_strVersion = pDef->version();
            pRecord->m_strBOName = GetTopBOName(hItem);
        } else if (pNode->m_nType == bonode::kAttribute) {
            CBONodeInfo* pParent = GetRecord(GetParentItem(hItem));
            if (pParent != nullptr && pParent->m_pObject != nullptr)
                pRecord->m_strVersion = static_cast<CRZBusObjDef*>(pParent->m_pObject)->version();
            pRecord->m_strBOName = GetTopBOName(hItem);
        }
    } catch (const CRZException& e) {
        ShowRepositoryError(e);
    }
}

void CBOTree::OnBeginDrag(NMHDR* pNMHDR, LRESULT* pResult)
{
    *pResult = 0;
    auto* pInfo = reinterpret_cast<NMTREEVIEW*>(pNMHDR);
    const HTREEITEM hItem = pInfo->itemNew.hItem;
    CBONodeInfo* pNode = GetRecord(hItem);
    if (pNode == nullptr || (pNode->m_nType != bonode::kBusObj && pNode->m_nType != bonode::kAttribute &&
                             pNode->m_nType != bonode::kStringType))
        return;
    CDataObject record;
    FillDataObject(&record, pNode, GetNodePath(hItem, pNode->m_nType), hItem);
    std::unique_ptr<CImageList> pImage(CreateDragImage(hItem));
    {
        // DoDragDrop returns only when the drag is over, so the record can live on the stack. It
        // is declared before the drag object and so outlives it.
        CRunningDrag drag(&record);
        COleDataSource source;
        source.CacheGlobalData(CRunningDrag::PayloadFormat(), drag.MakePayload());
        CDropSourceBusObj dropSource(pImage.get());
        source.DoDragDrop(DROPEFFECT_COPY, nullptr, &dropSource);
    }
    Invalidate();
}

// ---------------------------------------------------------------------------
// The palette window

BEGIN_MESSAGE_MAP(CRoleTypes, CDialog)
    ON_WM_SIZE()
END_MESSAGE_MAP()

CRoleTypes::CRoleTypes(CWnd* pParent) : CDialog(IDD_BO_PALETTE, pParent) {}

CRoleTypes::~CRoleTypes() = default;

BOOL CRoleTypes::CreatePalette(CWnd* pParent)
{
    if (GetSafeHwnd() != nullptr)
        return TRUE;
    CRelwrightTreesResources resources;
    return Create(IDD_BO_PALETTE, pParent);
}

void CRoleTypes::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_NODE_TREE, m_wndTree);
}

BOOL CRoleTypes::OnInitDialog()
{
    // The base call runs DoDataExchange, which attaches the tree to its control; Fill needs that
    // window, and the caption set before it.
    CDialog::OnInitDialog();
    m_wndTree.m_strCaption = TreeString(IDS_BO_TREE_CAPTION);
    m_wndTree.Fill();
    m_wndTree.Expand(m_wndTree.GetRootItem(), TVE_EXPAND);
    return TRUE;
}

void CRoleTypes::OnSize(UINT nType, int cx, int cy)
{
    CDialog::OnSize(nType, cx, cy);
    // Size messages can come before the tree is attached.
    if (m_wndTree.GetSafeHwnd() != nullptr)
        m_wndTree.MoveWindow(0, 0, cx, cy);
}

} // namespace relwright
