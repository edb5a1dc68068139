// The multiple-attribute dialog: the map's variables as a tree with tick
// boxes; the ticked entries, in ticking order, become the operation's
// sources on OK.
#include <mapwrighttables/cdlgmultiattr.h>

#include "mapwrighttablesres.h"
#include "tables_p.h"

#include <mapwrightdoc/cmapwrightdoc.h>
#include <mapwrightdoc/czthbxserver.h>

#include <srvlink2/crzbusobjdef.h>

#include <utils/busobj.h>
#include <utils/operation.h>
#include <utils/resourcedll.h>

#include <afx/commctrl.h>
#include <afx/winmsg.h>

namespace mapwright {
namespace {

// Builds a tree of the open map's variables, filled level by level, and turns the ticked entries
// into an operation's source list. OnInitDialog copies the operation's present sources into
// m_selection as identifiers and inserts the variables as roots; ExpandItem adds children when an
// item is opened and ticks those found in m_selection. A click reaches ToggleItem, which changes
// the tick and m_selection together, and OnOK writes m_selection back. Column 1 of an item holds
// its type, column 2 its path and the item data its kind; expansion and identifiers depend on all
// three.
constexpr DWORD_PTR kMultiVerb = 514;
constexpr DWORD_PTR kMultiTempVar = 412;
constexpr DWORD_PTR kMultiBusObj = 413;
constexpr int kMultiVarImage = 0;
constexpr int kMultiVerbImage = 9;
// The tick states start at 1 because the tree control takes state image index 0 as "no state
// picture".
constexpr UINT kMultiUnticked = 1;
constexpr UINT kMultiTicked = 2;

// The items in tree order (children after their parent), forward and back.
HTREEITEM MultiNextItem(const CTreeCtrl& tree, HTREEITEM hItem)
{
    // Only items already inserted are walked, so a search does not reach the attributes of a
    // variable that was not opened yet.
    if (HTREEITEM hChild = tree.GetChildItem(hItem); hChild != nullptr)
        return hChild;
    // Climbs from the item itself to the nearest level that has a following sibling; after the
    // last item of the tree this ends in null.
    for (HTREEITEM h = hItem; h != nullptr; h = tree.GetParentItem(h))
        if (HTREEITEM hNext = tree.GetNextSiblingItem(h); hNext != nullptr)
            return hNext;
    return nullptr;
}

HTREEITEM MultiPrevItem(const CTreeCtrl& tree, HTREEITEM hItem)
{
    // With roots A and B, where A holds A1 and A2 and A2 holds X, the item before B is X: the loop
    // below goes to A2 as A's last child, then to X. A first child steps back to its parent, and
    // the first root gives null.
    HTREEITEM hPrev = tree.GetPrevSiblingItem(hItem);
    if (hPrev == nullptr)
        return tree.GetParentItem(hItem);
    // The last item below the previous sibling.
    for (HTREEITEM hChild = tree.GetChildItem(hPrev); hChild != nullptr; hChild = tree.GetChildItem(hPrev)) {
        hPrev = hChild;
        while (HTREEITEM hNext = tree.GetNextSiblingItem(hPrev))
            hPrev = hNext;
    }
    return hPrev;
}

} // namespace

// A tree sends NM_CLICK to its parent window; reflection hands it back to the tree, which passes
// it on through m_pDialog.
BEGIN_MESSAGE_MAP(CMultiAttrTree, CTreeComboCtrl)
    ON_NOTIFY_REFLECT(NM_CLICK, OnClickTick)
END_MESSAGE_MAP()

void CMultiAttrTree::OnClickTick(NMHDR*, LRESULT* pResult)
{
    // The item under the click has become the selected one.
    if (m_pDialog != nullptr)
        m_pDialog->ToggleItem(GetSelectedItem());
    *pResult = 0;
}

BEGIN_MESSAGE_MAP(CDlgMultiAttr, CDialog)
    ON_NOTIFY(TVN_ITEMEXPANDING, IDC_MULTIATTR_TREE, OnItemExpanding)
    ON_EN_CHANGE(IDC_MULTIATTR_FIND, OnFindTextChanged)
    ON_BN_CLICKED(IDC_MULTIATTR_PREV, OnFindPrev)
    ON_BN_CLICKED(IDC_MULTIATTR_NEXT, OnFindNext)
END_MESSAGE_MAP()

CDlgMultiAttr::CDlgMultiAttr(COperationBase* pOperation, CWnd* pParent)
    : CDialog(IDD_MULTIATTR, pParent),
      m_pOperation(pOperation)
{}

CDlgMultiAttr::~CDlgMultiAttr() = default;

INT_PTR CDlgMultiAttr::DoModal()
{
    // The template is the tables' own resource.
    HINSTANCE hModule = GetTablesResourceModule();
    if (hModule == nullptr)
        return CDialog::DoModal();
    // Stays in scope until the modal loop ends, so it also covers what OnInitDialog loads, such as
    // the tick box bitmap.
    CResSwap swap(hModule);
    return CDialog::DoModal();
}

BOOL CDlgMultiAttr::OnInitDialog()
{
    CDialog::OnInitDialog();
    m_tree.m_pDialog = this;
    m_tree.SubclassDlgItem(IDC_MULTIATTR_TREE, this);
    m_findPrevButton.SubclassDlgItem(IDC_MULTIATTR_PREV, this);
    m_findNextButton.SubclassDlgItem(IDC_MULTIATTR_NEXT, this);
    CMapwrightDoc* pDoc = CMapwrightDoc::GetDoc();
    if (m_checkImages.Create(IDB_MULTIATTR_CHECKS, 16, 0, RGB(255, 0, 0)))
        m_tree.SetImageList(&m_checkImages, TVSIL_STATE);
    if (pDoc != nullptr)
        m_tree.SetImageList(&pDoc->GetOperationImages(), TVSIL_NORMAL);

    // The sources are taken over in their order before any item exists. Attributes deep in the
    // tree therefore stay selected even if their branch is never opened.
    m_selection.RemoveAll();
    for (INT_PTR i = 0; m_pOperation != nullptr && i < m_pOperation->m_sources.GetSize(); ++i)
        m_selection.Add(m_pOperation->m_sources[i].GetUniqueIdentifier());

    if (pDoc != nullptr) {
        CZTHBXServer& server = CMapwrightDoc::GetServer();
        CBusObjs& busObjs = pDoc->GetBusObjs();
        for (INT_PTR i = 0; i < busObjs.GetSize(); ++i) {
            const CBusObjBase* pVar = busObjs[i];
            const bool bTemp = dynamic_cast<const CBusObjTmp*>(pVar) != nullptr;
            const HTREEITEM hItem =
                InsertEntry(TVI_ROOT, MakeVariableLabel(*pVar), pVar->m_strBOType, pVar->m_strVarName,
                            bTemp ? kMultiTempVar : kMultiBusObj, true, kMultiVarImage);
            // A business object whose type the server does not know cannot be expanded or ticked.
            // Temporary variables are exempt because their attributes come from the document, not
            // the server.
            if (hItem != nullptr && !bTemp && !server.BusObjExists(pVar->m_strBOType, false))
                m_tree.EnableItem(hItem, FALSE);
        }
    }
    return TRUE;
}

HTREEITEM CDlgMultiAttr::InsertEntry(HTREEITEM hParent, const CString& strLabel, const CString& strText1,
                                     const CString& strText2, DWORD_PTR nData, bool bExpandable, int nImage)
{
    TVINSERTSTRUCT insert{};
    insert.hParent = hParent;
    insert.hInsertAfter = TVI_LAST;
    insert.item.mask = TVIF_TEXT | TVIF_CHILDREN | TVIF_PARAM | TVIF_STATE;
    insert.item.pszText = const_cast<LPSTR>(strLabel.GetString());
    // A child count of 1 shows the expand button although no child exists yet; ExpandItem inserts
    // the children when the button is used.
    insert.item.cChildren = bExpandable ? 1 : 0;
    insert.item.lParam = static_cast<LPARAM>(nData);
    insert.item.state = INDEXTOSTATEIMAGEMASK(kMultiUnticked);
    insert.item.stateMask = TVIS_STATEIMAGEMASK;
    // -1: no picture (simple attributes, separators).
    insert.item.mask |= TVIF_IMAGE | TVIF_SELECTEDIMAGE;
    insert.item.iImage = nImage;
    insert.item.iSelectedImage = nImage;
    const HTREEITEM hItem = m_tree.InsertItem(&insert);
    if (hItem == nullptr)
        return nullptr;
    m_tree.SetItemData(hItem, nData);
    m_tree.SetItemState(hItem, INDEXTOSTATEIMAGEMASK(kMultiUnticked), TVIS_STATEIMAGEMASK);
    // ExpandItem reads the type from column 1 to find the definition; GetItemId and the child
    // paths are built from column 2.
    m_tree.SetItemText(hItem, 1, strText1);
    m_tree.SetItemText(hItem, 2, strText2);
    return hItem;
}

CString CDlgMultiAttr::GetItemId(HTREEITEM hItem) const
{
    // A verb entry carries the same path as the object above it, so only the verb flag keeps their
    // identifiers apart.
    return COperationBase::BOAttrPath::MakeUniqueIdentifer(m_tree.GetItemString(hItem, 2),
                                                           m_tree.GetItemData(hItem) == kMultiVerb);
}

bool CDlgMultiAttr::IsItemTicked(HTREEITEM hItem) const
{
    // The state image index sits in bits 12 to 15: a ticked item has 0x2000 there, which shifts
    // down to 2.
    return ((m_tree.GetItemState(hItem, TVIS_STATEIMAGEMASK) & TVIS_STATEIMAGEMASK) >> 12) == kMultiTicked;
}

void CDlgMultiAttr::SetTicked(HTREEITEM hItem, bool bTicked)
{
    m_tree.SetItemState(hItem, INDEXTOSTATEIMAGEMASK(bTicked ? kMultiTicked : kMultiUnticked), TVIS_STATEIMAGEMASK);
}

// Keeps the tick and m_selection in step, so both must change here. A newly ticked entry goes to
// the end: after ticking A, B and C, unticking A and ticking it again gives the order B, C, A.
void CDlgMultiAttr::ToggleItem(HTREEITEM hItem)
{
    if (hItem == nullptr || !m_tree.IsItemEnabled(hItem))
        return;
    const CString strId = GetItemId(hItem);
    if (IsItemTicked(hItem)) {
        SetTicked(hItem, false);
        m_selection.Remove(strId);
    } else {
        SetTicked(hItem, true);
        m_selection.Add(strId);
    }
}

void CDlgMultiAttr::ExpandItem(HTREEITEM hItem)
{
    CMapwrightDoc* pDoc = CMapwrightDoc::GetDoc();
    // An item that already has children is left alone, otherwise opening it again would insert
    // them twice.
    if (hItem == nullptr || pDoc == nullptr || m_tree.GetChildItem(hItem) != nullptr)
        return;
    const DWORD_PTR nData = m_tree.GetItemData(hItem);
    const CString strPath = m_tree.GetItemString(hItem, 2);
    if (nData == kMultiBusObj) {
        CZTHBXServer& server = CMapwrightDoc::GetServer();
        const CString strType = m_tree.GetItemString(hItem, 1);
        srvlink2::CRZBusObjDef* pDef = nullptr;
        if (!server.BusObjExists(strType, false) || !server.GetBusObjDef(strType, pDef) || pDef == nullptr) {
            m_tree.EnableItem(hItem, FALSE);
            return;
        }
        InsertEntry(hItem, LoadTablesString(IDS_TABLE_VERB_ITEM), CString(), strPath, kMultiVerb, false,
                    kMultiVerbImage);
        srvlink2::CBODefAttrArray* pAttrs = pDef->GetAttrs(0);
        for (INT_PTR i = 0; pAttrs != nullptr && i < pAttrs->GetSize(); ++i) {
            const srvlink2::CBODefAttr* pAttr = pAttrs->GetAt(i);
            if (pAttr == nullptr)
                continue;
            // A nested object gets the same kind as a business object variable and its type in
            // column 1, so this method can expand it in turn. Under "Order", an attribute "Lines"
            // gets the path "Order.Lines" and its own attribute "Qty" becomes "Order.Lines.Qty".
            const bool bObject = pAttr->m_bSimpleType == 0;
            InsertEntry(hItem, pAttr->m_strName, pAttr->m_strType, strPath + "." + pAttr->m_strName,
                        bObject ? kMultiBusObj : 0, bObject, -1);
        }
    } else if (nData == kMultiTempVar) {
        // Temporary variables are one level deep here: their attributes are inserted as plain
        // entries that cannot be expanded.
        const auto* pTemp = dynamic_cast<const CBusObjTmp*>(pDoc->GetBusObj(strPath));
        for (INT_PTR i = 0; pTemp != nullptr && i < pTemp->m_attrs.GetSize(); ++i)
            InsertEntry(hItem, pTemp->m_attrs[i].m_strName, pTemp->m_attrs[i].m_strAttrType,
                        strPath + "." + pTemp->m_attrs[i].m_strName, 0, false, -1);
    }
    // The operation's own sources show ticked.
    for (HTREEITEM hChild = m_tree.GetChildItem(hItem); hChild != nullptr; hChild = m_tree.GetNextSiblingItem(hChild))
        if (m_selection.Find(GetItemId(hChild)) >= 0)
            SetTicked(hChild, true);
}

HTREEITEM CDlgMultiAttr::FindItem(const CString& strText, HTREEITEM hFrom, bool bForward)
{
    // An empty text is a prefix of any label and would match the first item tried.
    if (strText.IsEmpty())
        return nullptr;
    auto step = [this, bForward](HTREEITEM h) {
        return bForward ? MultiNextItem(m_tree, h) : MultiPrevItem(m_tree, h);
    };
    // Steps off hFrom before comparing, so that a repeated search moves on instead of finding the
    // same item again. There is no wrap-around at either end.
    HTREEITEM hItem = hFrom == nullptr ? m_tree.GetRootItem() : step(hFrom);
    CString strWanted = strText;
    strWanted.MakeLower();
    for (; hItem != nullptr; hItem = step(hItem)) {
        CString strLabel = m_tree.GetItemText(hItem);
        if (strLabel.MakeLower().Left(strWanted.GetLength()) == strWanted) {
            // The selection is where OnFindPrev and OnFindNext continue. It does not tick the
            // item, since ticking hangs on the click notification.
            m_tree.SelectItem(hItem);
            m_tree.EnsureVisible(hItem);
            return hItem;
        }
    }
    return nullptr;
}

CString CDlgMultiAttr::FindText() const
{
    CString strText;
    GetDlgItemText(IDC_MULTIATTR_FIND, strText);
    return strText;
}

void CDlgMultiAttr::OnItemExpanding(NMHDR* pNMHDR, LRESULT* pResult)
{
    const auto* pTree = reinterpret_cast<const NMTREEVIEW*>(pNMHDR);
    if (pTree->action == TVE_EXPAND)
        ExpandItem(pTree->itemNew.hItem);
    *pResult = 0;
}

void CDlgMultiAttr::OnFindTextChanged()
{
    // Each edit of the text searches from the first item again, so a longer text can still match
    // the item found before.
    FindItem(FindText(), nullptr, true);
}

void CDlgMultiAttr::OnFindPrev()
{
    const HTREEITEM hSelected = m_tree.GetSelectedItem();
    // FindItem takes a null start as the first item even when going backward, so without a
    // selection nothing is searched.
    if (hSelected != nullptr)
        FindItem(FindText(), hSelected, false);
}

void CDlgMultiAttr::OnFindNext()
{
    const HTREEITEM hSelected = m_tree.GetSelectedItem();
    FindItem(FindText(), hSelected, true);
}

void CDlgMultiAttr::OnOK()
{
    CMapwrightDoc* pDoc = CMapwrightDoc::GetDoc();
    if (m_pOperation != nullptr) {
        // Replaces the whole source list, and an empty selection leaves the operation without
        // sources. The operation is not touched before this point, so cancelling keeps its sources
        // as they were.
        m_pOperation->m_sources.SetSize(m_selection.GetSize());
        for (INT_PTR i = 0; i < m_selection.GetSize(); ++i) {
            COperationBase::BOAttrPath path;
            if (pDoc != nullptr)
                pDoc->MakeAttrPath(m_selection[i], path);
            m_pOperation->m_sources[i] = path;
        }
    }
    CDialog::OnOK();
}

} // namespace mapwright
