/*
 * Fills a tree with function blocks, global variables, the user's collections and system blocks,
 * and lets them be selected, dragged out and, for collections, deleted. An item packs its kind and
 * a sub code into its item data, while columns 1 and 2 carry the name and type that selection,
 * lazy loading and dragging read back. Populate builds the branches from the editor profile, and
 * later messages patch single branches. Selection changes go to the parent frame as a synchronous
 * message. Leaves are hidden rather than left out, so UpdateLeaves runs after items are added to
 * bring visibility and expand buttons in line.
 */
#include <blockwright/clibrarywnd.h>

#include <blockwright/aemessages.h>
#include <blockwright/blockwright.h>
#include <blockwright/ceditorprofile.h>
#include <blockwright/cfuncblocks.h>
#include <blockwright/cglobalvariables.h>
#include <blockwright/csystemblocks.h>
#include <blockwright/dragpayload.h>
#include <blockwright/editorresources.h>
#include <blockwright/libraryiteminfo.h>
#include <blockwright/objecttypes.h>
#include <blockwright/serveraccess.h>

#include <srvlink2/crzbusobjdef.h>

#include <afx/afxole.h>
#include <afx/cframewnd.h>
#include <afx/cmapstringtoob.h>
#include <afx/cmenu.h>
#include <afx/cwinapp.h>
#include <afx/winmsg.h>

#include <QTreeWidgetItem>

#include "../../res/blockwrightres.h"

#include <vector>

namespace blockwright {

namespace {

// The layout comes from a string resource, so a translation must keep two string placeholders,
// with the name first and the type second.
CString VariableLabel(const CString& strName, const CString& strType)
{
    CString label;
    label.Format(LoadResString(IDS_AE_VARIABLE_LABEL), strName.GetString(), strType.GetString());
    return label;
}

// Business objects can have children too but are not folders: they keep their own image, and
// SetFolderImage passes over them.
bool IsFolderType(WORD nType)
{
    return nType == FUNC_CATEGORY || nType == SYSM_CATEGORY || nType == USERGROUP_CATEGORY ||
           nType == GLOBALVAR_CATEGORY;
}

// Verb and simple attributes share GLOBALVAR_BUSOBJ with real business objects, so the sub code
// has to decide as well as the type.
bool IsExpandableBusObj(DWORD_PTR data)
{
    const WORD nSub = CLibraryTree::SubCodeOf(data);
    return CLibraryTree::TypeOf(data) == GLOBALVAR_BUSOBJ && (nSub == VAR_BO_CARD_ONE || nSub == VAR_BO_CARD_N);
}

} // namespace

// ---------------------------------------------------------------------------
// The tree

bool CLibraryTree::IsLeafItem(DWORD_PTR data)
{
    // A business object with a cardinality sub code falls to false here even while it has no
    // children, so hiding the leaves does not hide it.
    switch (TypeOf(data)) {
    case FUNC_BLOCK:
    case GLOBALVAR_SIMPLE:
    case USERGROUP_BLOCK:
    case SYSM_BLOCK: return true;
    case GLOBALVAR_BUSOBJ: return SubCodeOf(data) == VAR_VERB || SubCodeOf(data) == VAR_SIMPLE;
    default: return false;
    }
}

HTREEITEM CLibraryTree::FindChildItem(HTREEITEM hParent, const CString& strLabel, WORD nType, WORD nSubCode) const
{
    // Comparing the packed value checks type and sub code in one step, so an item of another kind
    // with the same label does not match. Only direct children are searched.
    const DWORD_PTR data = MakeItemData(nType, nSubCode);
    for (HTREEITEM h = GetChildItem(hParent); h != nullptr; h = GetNextSiblingItem(h)) {
        if (GetItemData(h) == data && GetItemText(h) == strLabel)
            return h;
    }
    return nullptr;
}

void CLibraryTree::DeleteChildren(HTREEITEM hItem)
{
    // The first child is fetched afresh each time, because a deleted item's handle can no longer
    // lead to its next sibling.
    while (HTREEITEM hChild = GetChildItem(hItem))
        DeleteItem(hChild);
}

void CLibraryTree::SetItemHidden(HTREEITEM hItem, bool bHidden)
{
    if (QTreeWidgetItem* item = ItemOf(hItem))
        item->setHidden(bHidden);
}

bool CLibraryTree::IsItemHidden(HTREEITEM hItem) const
{
    const QTreeWidgetItem* item = ItemOf(hItem);
    return item != nullptr && item->isHidden();
}

void CLibraryTree::UpdateLeaves(HTREEITEM hItem)
{
    // The root is no real item with data of its own, so each top-level branch is updated instead.
    // A null handle is treated the same way and updates the whole tree.
    if (hItem == TVI_ROOT || hItem == nullptr) {
        for (HTREEITEM h = GetRootItem(); h != nullptr; h = GetNextSiblingItem(h))
            UpdateBranch(h);
    } else {
        UpdateBranch(hItem);
    }
}

// Works from the bottom up: leaves are shown or hidden by m_bShowLeaves, and the result tells the
// parent whether a visible leaf lies below. For example, a folder with two leaves gets true from
// both and keeps its button when leaves are shown; when they are not, both are hidden, it gets
// false and loses the button.
bool CLibraryTree::UpdateBranch(HTREEITEM hItem)
{
    const DWORD_PTR data = GetItemData(hItem);
    if (IsLeafItem(data)) {
        SetItemHidden(hItem, !m_bShowLeaves);
        return m_bShowLeaves;
    }
    bool bShownLeaf = false;
    // The recursive call stands on the left of the || so that it runs for each child. The other
    // way round, the first visible leaf would stop later siblings from being updated.
    for (HTREEITEM h = GetChildItem(hItem); h != nullptr; h = GetNextSiblingItem(h))
        bShownLeaf = UpdateBranch(h) || bShownLeaf;
    QTreeWidgetItem* item = ItemOf(hItem);
    if (item == nullptr)
        return bShownLeaf;
    // Tested before the folder cases, because an object not yet loaded needs its button even with
    // leaves hidden: expanding it is one of the ways to load it.
    if (IsExpandableBusObj(data)) {
        // Its children are announced until they are loaded.
        item->setChildIndicatorPolicy(item->childCount() == 0 ? QTreeWidgetItem::ShowIndicator
                                                              : QTreeWidgetItem::DontShowIndicatorWhenChildless);
    } else if (m_bShowLeaves || bShownLeaf) {
        item->setChildIndicatorPolicy(QTreeWidgetItem::DontShowIndicatorWhenChildless);
    } else {
        // A folder whose leaves are all hidden draws no expand button.
        item->setChildIndicatorPolicy(QTreeWidgetItem::DontShowIndicator);
    }
    return bShownLeaf;
}

// Sorts one level and then descends only into items that have children. Passing TVI_ROOT sorts the
// whole tree.
void CLibraryTree::SortRecursively(HTREEITEM hItem)
{
    SortChildren(hItem);
    for (HTREEITEM h = GetChildItem(hItem); h != nullptr; h = GetNextSiblingItem(h)) {
        if (GetChildItem(h) != nullptr)
            SortRecursively(h);
    }
}

// ---------------------------------------------------------------------------
// The pane

IMPLEMENT_DYNAMIC(CLibraryWnd, CWnd)

BEGIN_MESSAGE_MAP(CLibraryWnd, CWnd)
    ON_WM_CREATE()
    ON_WM_SIZE()
    ON_WM_CONTEXTMENU()
    ON_NOTIFY(TVN_SELCHANGED, IDC_AE_LIBRARYTREE, OnTreeSelChanged)
    ON_NOTIFY(TVN_ITEMEXPANDED, IDC_AE_LIBRARYTREE, OnTreeItemExpanded)
    ON_NOTIFY(TVN_BEGINDRAG, IDC_AE_LIBRARYTREE, OnTreeBeginDrag)
    ON_NOTIFY(NM_RCLICK, IDC_AE_LIBRARYTREE, OnTreeRightClick)
    ON_MESSAGE(WM_AE_COLLECTIONADDED, OnCollectionAdded)
    ON_MESSAGE(WM_AE_COLLECTIONDELETED, OnCollectionDeletedMessage)
    ON_MESSAGE(WM_AE_GLOBALVARADDED, OnGlobalVarsChanged)
    ON_MESSAGE(WM_AE_GLOBALVARDELETED, OnGlobalVarsChanged)
    ON_MESSAGE(WM_AE_GLOBALVARSRESET, OnGlobalVarsChanged)
    ON_MESSAGE(WM_AE_PANEINIT, OnPaneInit)
END_MESSAGE_MAP()

CLibraryWnd::CLibraryWnd() = default;

CLibraryWnd::~CLibraryWnd() = default;

BOOL CLibraryWnd::Create(CWnd* pParent, UINT nID, const RECT& rect)
{
    return CWnd::Create(nullptr, "Library", WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN, rect, pParent, nID);
}

// Returning -1 makes window creation fail. The image list has to exist before it is attached, and
// the tree before Populate inserts into it.
int CLibraryWnd::OnCreate(LPCREATESTRUCT lpCreateStruct)
{
    if (CWnd::OnCreate(lpCreateStruct) == -1)
        return -1;
    CreateImageList();
    CRect client;
    GetClientRect(&client);
    if (!m_tree.Create(WS_CHILD | WS_VISIBLE | TVS_HASBUTTONS | TVS_HASLINES | TVS_LINESATROOT | TVS_SHOWSELALWAYS,
                       client, this, IDC_AE_LIBRARYTREE))
        return -1;
    m_tree.SetImageList(&m_images, TVSIL_NORMAL);
    Populate();
    return 0;
}

void CLibraryWnd::CreateImageList()
{
    // The scope object must live until the bitmap has been loaded from the editor's resources. The
    // old list is dropped first because Create expects an image list object that holds none.
    const CEditorResourceScope resources;
    m_images.DeleteImageList();
    m_images.Create(IDB_AE_LIBRARYTREE, 18, 0, m_crMask);
}

void CLibraryWnd::OnSize(UINT nType, int cx, int cy)
{
    CWnd::OnSize(nType, cx, cy);
    // A size message can arrive while the window is still being created, before OnCreate has made
    // the tree.
    if (m_tree.GetSafeHwnd() != nullptr)
        m_tree.SetWindowPos(nullptr, 0, 0, cx, cy, SWP_NOZORDER | SWP_NOACTIVATE);
}

// Creates an item in the tree for the other methods. strLabel is the visible text, strName the
// value used for lookup and dragging, and strType is empty except for variables and attributes.
// bChildren announces an expand button before any child exists. Returns null when the tree refuses
// the item.
HTREEITEM CLibraryWnd::InsertItem(const CString& strLabel, WORD nType, WORD nSubCode, const CString& strName,
                                  const CString& strType, HTREEITEM hParent, bool bChildren)
{
    TVINSERTSTRUCT insert{};
    insert.hParent = hParent;
    insert.hInsertAfter = TVI_LAST;
    insert.item.mask = TVIF_TEXT | TVIF_PARAM | TVIF_IMAGE | TVIF_SELECTEDIMAGE | (bChildren ? TVIF_CHILDREN : 0u);
    // The structure wants a non-const pointer, but inserting only reads the text.
    insert.item.pszText = const_cast<LPSTR>(strLabel.GetString());
    insert.item.lParam = static_cast<LPARAM>(CLibraryTree::MakeItemData(nType, nSubCode));
    insert.item.cChildren = bChildren ? 1 : 0;
    const DWORD_PTR data = CLibraryTree::MakeItemData(nType, nSubCode);
    if (IsFolderType(nType)) {
        insert.item.iImage = IMAGE_FOLDER;
        insert.item.iSelectedImage = IMAGE_OPENFOLDER;
    } else if (nType == GLOBALVAR_BUSOBJ && nSubCode == VAR_VERB) {
        insert.item.iImage = insert.item.iSelectedImage = IMAGE_VERB;
    } else if (IsExpandableBusObj(data)) {
        insert.item.iImage = insert.item.iSelectedImage = IMAGE_BUSOBJ;
    } else {
        insert.item.iImage = insert.item.iSelectedImage = IMAGE_ITEM;
    }
    const HTREEITEM hItem = m_tree.InsertItem(&insert);
    if (hItem == nullptr)
        return nullptr;
    m_tree.SetItemText(hItem, 1, strName);
    m_tree.SetItemText(hItem, 2, strType);
    // Hidden at once, so a leaf that arrives while leaves are switched off does not show up before
    // the next UpdateLeaves.
    if (CLibraryTree::IsLeafItem(data) && !m_bShowLeaves)
        m_tree.SetItemHidden(hItem, true);
    return hItem;
}

// Reads the expanded state from the tree, so it must be called after the item has been expanded or
// collapsed, not before. Null handles and items that are not folders are ignored.
void CLibraryWnd::SetFolderImage(HTREEITEM hItem)
{
    if (hItem == nullptr || !IsFolderType(CLibraryTree::TypeOf(m_tree.GetItemData(hItem))))
        return;
    const bool bOpen = (m_tree.GetItemState(hItem, TVIS_EXPANDED) & TVIS_EXPANDED) != 0;
    m_tree.SetItemImage(hItem, bOpen ? IMAGE_OPENFOLDER : IMAGE_FOLDER, IMAGE_OPENFOLDER);
}

void CLibraryWnd::Populate()
{
    CEditorProfile* pProfile = GetEditorProfile();
    if (pProfile == nullptr)
        return;
    // Both copies of the setting must be set before the first insertion: InsertItem reads the
    // pane's own, UpdateLeaves the tree's.
    m_bShowLeaves = pProfile->IsLibraryWndShowLeaf();
    m_tree.SetShowLeaves(m_bShowLeaves);
    m_hLastBlock = nullptr;
    if (pProfile->IsLibraryLoaded()) {
        CMapStringToOb* pBlocks = pProfile->GetFuncBlockMap();
        POSITION pos = pBlocks->GetStartPosition();
        while (pos != nullptr) {
            CString strPath;
            CObject* pObject = nullptr;
            pBlocks->GetNextAssoc(pos, strPath, pObject);
            // The map stores plain CObject pointers, so this cast relies on its holding nothing
            // but CFuncBlock objects.
            auto* pBlock = static_cast<CFuncBlock*>(pObject);
            m_hLastBlock = InsertBlockPath(pBlock->GetTranslatedName(), CString(), pBlock->GetName(), TVI_ROOT);
        }
    }
    // Sorting happens while the tree holds only function blocks, so the variables, collections and
    // system branches added below stay after them in this order. Then the folders above the block
    // inserted last are opened; which block that is depends on the map's iteration order.
    if (m_hLastBlock != nullptr) {
        m_tree.SortRecursively(TVI_ROOT);
        for (HTREEITEM h = m_tree.GetParentItem(m_hLastBlock); h != nullptr; h = m_tree.GetParentItem(h)) {
            m_tree.Expand(h, TVE_EXPAND);
            SetFolderImage(h);
        }
    }
    AddVariablesBranch();
    m_hCollections = AddCollectionsFolder();
    FillCollections();
    m_tree.Expand(m_hCollections, TVE_EXPAND);
    SetFolderImage(m_hCollections);
    FillSystemBlocks();
    m_tree.UpdateLeaves();
}

void CLibraryWnd::Refresh()
{
    m_tree.DeleteAllItems();
    // Deleting the items leaves these handles dangling. They are cleared here because Populate
    // returns early when there is no profile and would then not replace them.
    m_hVariables = m_hCollections = m_hSystem = m_hLastBlock = nullptr;
    Populate();
    m_tree.Invalidate();
    m_tree.SelectItem(m_tree.GetRootItem());
}

HTREEITEM CLibraryWnd::FindChildByText(HTREEITEM hParent, const CString& strText) const
{
    for (HTREEITEM h = m_tree.GetChildItem(hParent); h != nullptr; h = m_tree.GetNextSiblingItem(h)) {
        if (m_tree.GetItemText(h) == strText)
            return h;
    }
    return nullptr;
}

// Inserts a block by recursing over the slashes in its translated name. For "A/B/c" the first call
// finds or creates folder A with path "A", the second folder B with path "A/B", and the third,
// finding no slash, adds leaf c. The leaf stores strPath, the block's untranslated name, while
// folder paths are joined from translated parts.
HTREEITEM CLibraryWnd::InsertBlockPath(const CString& strRest, const CString& strPrefix, const CString& strPath,
                                       HTREEITEM hParent)
{
    const int nSlash = strRest.Find('/');
    if (nSlash < 0)
        return InsertItem(strRest, FUNC_BLOCK, 0, strPath, CString(), hParent, false);
    const CString head = strRest.Left(nSlash);
    const CString tail = strRest.Mid(nSlash + 1);
    const CString folderPath = strPrefix.IsEmpty() ? head : strPrefix + "/" + head;
    // An existing folder is reused, so blocks with a common path share one branch.
    HTREEITEM hFolder = FindChildByText(hParent, head);
    if (hFolder == nullptr)
        hFolder = InsertItem(head, FUNC_CATEGORY, 0, folderPath, CString(), hParent, true);
    return InsertBlockPath(tail, folderPath, strPath, hFolder);
}

void CLibraryWnd::AddVariablesBranch()
{
    const CString label = LoadResString(IDS_AE_VARIABLES);
    m_hVariables = InsertItem(label, GLOBALVAR_CATEGORY, 0, label, CString(), TVI_ROOT, true);
    FillVariables();
    m_tree.Expand(m_hVariables, TVE_EXPAND);
    SetFolderImage(m_hVariables);
}

void CLibraryWnd::FillVariables()
{
    // Without a variable list or a branch to fill, nothing is added. Variables appear in list
    // order, unsorted, and those of any other kind are skipped.
    CGlobalVariables* pVars = CSessionProfile::GetGlobalVariables();
    if (pVars == nullptr || m_hVariables == nullptr)
        return;
    for (int i = 0; i < pVars->GetCount(); ++i) {
        const CGlobalVariables::CGlobalVar* pVar = pVars->GetAt(i);
        const CString label = VariableLabel(pVar->m_strName, pVar->m_strType);
        if (pVar->m_nKind == CGlobalVariables::KIND_SIMPLE)
            InsertItem(label, GLOBALVAR_SIMPLE, 0, pVar->m_strName, pVar->m_strType, m_hVariables, false);
        else if (pVar->m_nKind == CGlobalVariables::KIND_BUSOBJ)
            InsertItem(label, GLOBALVAR_BUSOBJ, VAR_BO_CARD_ONE, pVar->m_strName, pVar->m_strType, m_hVariables, true);
    }
}

HTREEITEM CLibraryWnd::AddCollectionsFolder()
{
    const CString label = LoadResString(IDS_AE_MYCOLLECTION);
    return InsertItem(label, USERGROUP_CATEGORY, 0, label, CString(), TVI_ROOT, true);
}

void CLibraryWnd::FillCollections()
{
    CEditorProfile* pProfile = GetEditorProfile();
    if (pProfile == nullptr || m_hCollections == nullptr)
        return;
    for (const CUserGroups::CGroup& group : pProfile->GetUserGroups().GetGroups())
        InsertItem(group.name, USERGROUP_BLOCK, 0, group.name, CString(), m_hCollections, false);
    m_tree.SortChildren(m_hCollections);
}

void CLibraryWnd::FillSystemBlocks()
{
    const CString label = LoadResString(IDS_AE_SYSTEM);
    m_hSystem = InsertItem(label, SYSM_CATEGORY, 0, label, CString(), TVI_ROOT, true);
    // The folder is created even without a profile and then stays empty. A block's command id is
    // stored as the sub code, which BeginDrag later puts into the payload.
    if (CEditorProfile* pProfile = GetEditorProfile()) {
        std::vector<const CSystemBlocks::CBlock*> blocks;
        pProfile->GetSystemBlocks()->GetBlocks(blocks);
        for (const CSystemBlocks::CBlock* pBlock : blocks)
            InsertItem(pBlock->GetName(), SYSM_BLOCK, pBlock->GetCommandId(), pBlock->GetName(), CString(), m_hSystem,
                       false);
    }
    m_tree.SortChildren(m_hSystem);
    m_tree.Expand(m_hSystem, TVE_EXPAND);
    SetFolderImage(m_hSystem);
}

// Having no child is the only sign of "not loaded". It holds because ExpandBusObj adds a verb item
// first, so even an object without attributes is not requested again.
bool CLibraryWnd::IsUnloadedBusObj(HTREEITEM hItem) const
{
    return hItem != nullptr && IsExpandableBusObj(m_tree.GetItemData(hItem)) && m_tree.GetChildItem(hItem) == nullptr;
}

// Loads one level of attributes under hItem; nested objects are loaded in turn when they are
// selected or expanded. If the server has no definition, the item stays childless and the next
// selection or expansion asks again.
void CLibraryWnd::ExpandBusObj(HTREEITEM hItem, const CString& strName, const CString& strType)
{
    srvlink2::CRZBusObjDef* pDef = nullptr;
    if (!ServerGetBO(strType, pDef) || pDef == nullptr)
        return;
    const CString verb = LoadResString(IDS_AE_VERB);
    InsertItem(verb, GLOBALVAR_BUSOBJ, VAR_VERB, "Verb", "String", hItem, false);
    if (srvlink2::CBODefAttrArray* pAttrs = pDef->GetAttrs(0)) {
        for (INT_PTR i = 0; i < pAttrs->GetSize(); ++i) {
            srvlink2::CBODefAttr* pAttr = pAttrs->GetAt(i);
            const CString label = VariableLabel(pAttr->m_strName, pAttr->m_strType);
            // The path grows with each level: attribute "Lines" of "Order" becomes "Order.Lines",
            // and when that is loaded its own "Item" becomes "Order.Lines.Item".
            const CString path = strName + "." + pAttr->m_strName;
            if (pAttr->m_bSimpleType != 0) {
                InsertItem(label, GLOBALVAR_BUSOBJ, VAR_SIMPLE, path, pAttr->m_strType, hItem, false);
            } else {
                // Only a cardinality of exactly "1" counts as single; any other text, an empty one
                // included, is treated as many.
                const WORD nSub = pAttr->m_strCardinality.CompareNoCase("1") == 0 ? VAR_BO_CARD_ONE : VAR_BO_CARD_N;
                InsertItem(label, GLOBALVAR_BUSOBJ, nSub, path, pAttr->m_strType, hItem, true);
            }
        }
    }
    m_tree.UpdateLeaves(hItem);
    m_tree.Invalidate();
}

void CLibraryWnd::GetItemInfo(HTREEITEM hItem, LibraryItemInfo& info)
{
    const DWORD_PTR data = m_tree.GetItemData(hItem);
    info.nType = CLibraryTree::TypeOf(data);
    info.nSubCode = CLibraryTree::SubCodeOf(data);
    info.strLabel = m_tree.GetItemString(hItem, 0);
    info.strName = m_tree.GetItemString(hItem, 1);
    info.strType = m_tree.GetItemString(hItem, 2);
    info.pTree = &m_tree;
    info.hItem = hItem;
}

// Reports the selection to the parent frame. A null item sends a zero WPARAM, meaning that nothing
// is selected, which callers use before they change a list the frame may be showing.
void CLibraryWnd::TellFrame(HTREEITEM hItem)
{
    CFrameWnd* pFrame = GetSafeHwnd() != nullptr ? GetParentFrame() : nullptr;
    if (pFrame == nullptr)
        return;
    if (hItem == nullptr) {
        pFrame->SendMessage(WM_AE_LIBSELCHANGED, 0, 0);
        return;
    }
    LibraryItemInfo info;
    GetItemInfo(hItem, info);
    // SendMessage returns only after the frame has handled it, so a local structure is enough. A
    // receiver must not keep the pointer, as info is gone once this method returns.
    pFrame->SendMessage(WM_AE_LIBSELCHANGED, reinterpret_cast<WPARAM>(&info), 0);
}

void CLibraryWnd::OnTreeSelChanged(NMHDR* pNMHDR, LRESULT* pResult)
{
    *pResult = 0;
    const HTREEITEM hItem = reinterpret_cast<NMTREEVIEW*>(pNMHDR)->itemNew.hItem;
    if (hItem == nullptr || GetSafeHwnd() == nullptr || m_bQuiet)
        return;
    // An expandable business object shows its attributes from the first time it is selected.
    if (IsUnloadedBusObj(hItem))
        ExpandBusObj(hItem, m_tree.GetItemString(hItem, 1), m_tree.GetItemString(hItem, 2));
    // Sent after loading, so a receiver that walks the tree through the info finds the attributes
    // already there.
    TellFrame(hItem);
}

void CLibraryWnd::OnTreeItemExpanded(NMHDR* pNMHDR, LRESULT* pResult)
{
    *pResult = 0;
    const NMTREEVIEW* pTree = reinterpret_cast<NMTREEVIEW*>(pNMHDR);
    const HTREEITEM hItem = pTree->itemNew.hItem;
    // The notification comes for collapsing as well. Only an expansion may trigger loading, while
    // the folder image below is brought up to date in both cases.
    if (pTree->action == TVE_EXPAND && IsUnloadedBusObj(hItem))
        ExpandBusObj(hItem, m_tree.GetItemString(hItem, 1), m_tree.GetItemString(hItem, 2));
    SetFolderImage(hItem);
}

void CLibraryWnd::OnTreeBeginDrag(NMHDR* pNMHDR, LRESULT* pResult)
{
    *pResult = BeginDrag(reinterpret_cast<NMTREEVIEW*>(pNMHDR)->itemNew.hItem);
}

// Returns 0 when the item cannot be dragged or the drag has ended, whatever its outcome, and -1
// when the profile, collection data or payload is not available. Folders are not draggable.
LRESULT CLibraryWnd::BeginDrag(HTREEITEM hItem)
{
    if (hItem == nullptr)
        return 0;
    const DWORD_PTR data = m_tree.GetItemData(hItem);
    const WORD nType = CLibraryTree::TypeOf(data);
    if (nType != FUNC_BLOCK && nType != GLOBALVAR_SIMPLE && nType != GLOBALVAR_BUSOBJ && nType != USERGROUP_BLOCK &&
        nType != SYSM_BLOCK)
        return 0;
    CEditorProfile* pProfile = GetEditorProfile();
    if (pProfile == nullptr)
        return -1;
    // For everything but a collection the payload text is the name column, for instance
    // "Order.Lines" for an attribute.
    CString text = m_tree.GetItemString(hItem, 1);
    // A collection travels as its own XML.
    if (nType == USERGROUP_BLOCK && !pProfile->GetUserGroupData(m_tree.GetItemString(hItem, 0), text))
        return -1;
    HGLOBAL hPayload = MakeDragPayload(nType, CLibraryTree::SubCodeOf(data), text);
    if (hPayload == nullptr)
        return -1;
    COleDataSource source;
    // From here the data source owns the memory block, so it is not freed in this method.
    // DoDragDrop returns when the drag is over, so the local source lives long enough.
    source.CacheGlobalData(static_cast<CLIPFORMAT>(pProfile->GetCanvasDropFormat()), hPayload);
    source.DoDragDrop(DROPEFFECT_COPY);
    return 0;
}

// The nonzero result marks the click as handled, so that default processing does not follow it
// with a second menu. The popup needs screen coordinates, which is what GetCursorPos supplies.
void CLibraryWnd::OnTreeRightClick(NMHDR*, LRESULT* pResult)
{
    *pResult = 1;
    CPoint point;
    GetCursorPos(&point);
    ShowContextMenu(point);
}

void CLibraryWnd::OnContextMenu(CWnd*, CPoint point)
{
    ShowContextMenu(point);
}

void CLibraryWnd::ShowContextMenu(CPoint point)
{
    CMenu menu;
    {
        // The resource scope ends with this block, so it covers loading the menu but not the time
        // the popup is open.
        const CEditorResourceScope resources;
        if (!menu.LoadMenu(IDR_AE_COLLECTIONMENU))
            return;
    }
    CMenu* pPopup = menu.GetSubMenu(0);
    if (pPopup == nullptr)
        return;
    const HTREEITEM hItem = m_tree.GetSelectedItem();
    const bool bCollection = hItem != nullptr && CLibraryTree::TypeOf(m_tree.GetItemData(hItem)) == USERGROUP_BLOCK;
    pPopup->EnableMenuItem(ID_AE_DELETECOLLECTION, MF_BYCOMMAND | (bCollection ? MF_ENABLED : MF_GRAYED));
    // TPM_RETURNCMD makes the call return the chosen command, or 0 if the menu is dismissed,
    // instead of sending WM_COMMAND.
    const UINT nCommand = static_cast<UINT>(
        pPopup->TrackPopupMenu(TPM_LEFTALIGN | TPM_RIGHTBUTTON | TPM_RETURNCMD, point.x, point.y, this));
    if (nCommand == ID_AE_DELETECOLLECTION && bCollection)
        DeleteCollection(m_tree.GetItemText(hItem));
}

// The profile goes first: if it refuses the removal, neither tree nor frame is touched. The frame
// then gets the name, valid only during the call, and this pane's handle as the sender. Should the
// message come back here, OnCollectionDeletedMessage finds no such item and returns 0.
bool CLibraryWnd::DeleteCollection(const CString& strName)
{
    CEditorProfile* pProfile = GetEditorProfile();
    if (pProfile == nullptr || !pProfile->RemoveUserGroup(strName))
        return false;
    OnCollectionDeleted(strName);
    if (CFrameWnd* pFrame = GetParentFrame())
        pFrame->SendMessage(WM_AE_COLLECTIONDELETED, reinterpret_cast<WPARAM>(strName.GetString()),
                            reinterpret_cast<LPARAM>(GetSafeHwnd()));
    return true;
}

// WPARAM points to the name as a C string; the result is 1 once the item has been handled and 0
// when there is no name or no folder. The folder is created here if Populate has not made it.
LRESULT CLibraryWnd::OnCollectionAdded(WPARAM wParam, LPARAM)
{
    if (wParam == 0)
        return 0;
    const CString name = reinterpret_cast<LPCTSTR>(wParam);
    if (m_hCollections == nullptr)
        m_hCollections = AddCollectionsFolder();
    if (m_hCollections == nullptr)
        return 0;
    // With the folder selected, the frame is first told that nothing is selected, then the folder
    // is reported again after the insertion.
    const bool bSelected = m_tree.GetSelectedItem() == m_hCollections;
    if (bSelected)
        TellFrame(nullptr);
    InsertItem(name, USERGROUP_BLOCK, 0, name, CString(), m_hCollections, false);
    m_tree.UpdateLeaves(m_hCollections);
    m_tree.Invalidate();
    // The folder selected again lists the new collection in the Content pane.
    if (bSelected)
        Reselect(m_hCollections);
    return 1;
}

LRESULT CLibraryWnd::OnCollectionDeletedMessage(WPARAM wParam, LPARAM)
{
    return wParam != 0 && OnCollectionDeleted(reinterpret_cast<LPCTSTR>(wParam)) ? 1 : 0;
}

// Returns false if the folder has no collection of that name, which makes a repeated notice
// harmless to the tree.
bool CLibraryWnd::OnCollectionDeleted(const CString& strName)
{
    const HTREEITEM hItem = m_tree.FindChildItem(m_hCollections, strName, USERGROUP_BLOCK, 0);
    if (hItem == nullptr)
        return false;
    // The selection has to be read before the deletion, since the tree may move it afterwards. If
    // the folder or the deleted item was selected, the folder ends up selected and reported.
    const HTREEITEM hSelected = m_tree.GetSelectedItem();
    const bool bSelected = hSelected == m_hCollections || hSelected == hItem;
    if (bSelected)
        TellFrame(nullptr);
    // The tree's move to a neighbour of the deleted item is not reported.
    m_bQuiet = true;
    m_tree.DeleteItem(hItem);
    m_bQuiet = false;
    m_tree.UpdateLeaves(m_hCollections);
    if (bSelected)
        Reselect(m_hCollections);
    return true;
}

// Selecting an item that is already selected changes nothing and so brings no notification; the
// frame is then told directly. This happens, for example, when the tree itself moved the selection
// to the folder after a deletion.
void CLibraryWnd::Reselect(HTREEITEM hItem)
{
    if (m_tree.GetSelectedItem() == hItem)
        TellFrame(hItem);
    else
        m_tree.SelectItem(hItem);
}

// Serves added, deleted and reset alike by rebuilding the branch from the current list. Attributes
// loaded earlier go with their parents and are fetched again on demand.
LRESULT CLibraryWnd::OnGlobalVarsChanged(WPARAM, LPARAM)
{
    if (CSessionProfile::GetGlobalVariables() == nullptr)
        return 0;
    if (m_hVariables == nullptr) {
        AddVariablesBranch();
    } else {
        // Only the children go; the folder item stays, so m_hVariables remains valid.
        m_tree.DeleteChildren(m_hVariables);
        FillVariables();
    }
    m_tree.UpdateLeaves(m_hVariables);
    m_tree.Invalidate();
    return 0;
}

// Gives the frame its first selection. Reselect makes sure it is reported even if the tree has
// already selected that item.
LRESULT CLibraryWnd::OnPaneInit(WPARAM, LPARAM)
{
    if (const HTREEITEM hFirst = m_tree.GetRootItem())
        Reselect(hFirst);
    return 0;
}

} // namespace blockwright
