/*
 * Shows one template with its scenarios and nested subdiagrams as a tree in a control bar. Each
 * tree item is tied to a record in m_items by a one-based index kept in its item data, and lookups
 * by path walk the tree and read those records. AddRoot has to come first, then parents before
 * their children, because AddItem looks up the parent in the tree. Mouse input goes from the tree
 * control to the bar, which opens diagrams through the application or shows a menu whose commands
 * go to the main frame.
 */
#include <flowconvertapp/ccollabtree.h>
#include <flowconvertapp/cmainframe.h>
#include <flowconvertapp/cscneditapp.h>

#include "flowconvertapp_p.h"
#include "flowconvertres.h"

#include <afx/cmenu.h>

#include <afx/crect.h>
#include <afx/winmsg.h>
#include <afx/winstyles.h>

namespace flowconvert {

BEGIN_MESSAGE_MAP(CCollabTreeCtrl, CTreeCtrl)
    ON_WM_LBUTTONDBLCLK()
    ON_WM_RBUTTONUP()
END_MESSAGE_MAP()

void CCollabTreeCtrl::OnRButtonUp(UINT nFlags, CPoint point)
{
    // The item under the cursor is selected first because ShowContextMenu picks its entries by the
    // selection. A click that hits no item keeps the old selection, and the menu is then for that
    // one.
    UINT nHit = 0;
    if (const HTREEITEM hItem = HitTest(point, &nHit); hItem != nullptr)
        SelectItem(hItem);
    CTreeCtrl::OnRButtonUp(nFlags, point);
    if (m_pBar != nullptr) {
        CPoint ptScreen = point;
        ClientToScreen(&ptScreen);
        m_pBar->ShowContextMenu(ptScreen);
    }
}

void CCollabTreeCtrl::OnLButtonDblClk(UINT nFlags, CPoint point)
{
    UINT nHit = 0;
    const HTREEITEM hItem = HitTest(point, &nHit);
    // The handle is copied now because m_hWnd can't be read any more if the call below destroys
    // this object.
    const HWND hWnd = m_hWnd;
    // Only the icon, label or state icon counts as opening; a double-click on the expand button or
    // the indent goes just to the base class.
    if (hItem != nullptr && m_pBar != nullptr &&
        (nHit & (TVHT_ONITEMICON | TVHT_ONITEMLABEL | TVHT_ONITEMSTATEICON)) != 0) {
        m_pBar->OnItemDoubleClick(hItem);
        // Opening a diagram may have rebuilt the tree.
        if (!::IsWindow(hWnd))
            return;
    }
    CTreeCtrl::OnLButtonDblClk(nFlags, point);
}

BEGIN_MESSAGE_MAP(CCollabTree, ZTControlBar)
    ON_WM_CREATE()
END_MESSAGE_MAP()

CCollabTree::CCollabTree() = default;

CCollabTree::~CCollabTree() = default;

int CCollabTree::OnCreate(LPCREATESTRUCT /*lpCreateStruct*/)
{
    const DWORD dwStyle = WS_CHILD | WS_VISIBLE | TVS_HASBUTTONS | TVS_HASLINES | TVS_LINESATROOT |
                          TVS_DISABLEDRAGDROP | TVS_SHOWSELALWAYS;
    if (!m_tree.Create(dwStyle, CRect(0, 0, 0, 0), this, kTreeId))
        return -1;
    m_tree.ModifyStyleEx(0, WS_EX_CLIENTEDGE, SWP_FRAMECHANGED | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER);
    // Until this is set, the mouse handlers of the tree find a null bar and do only the default
    // handling.
    m_tree.m_pBar = this;
    return 0;
}

void CCollabTree::Clear()
{
    // Works before the window exists too. Clearing the records invalidates every pointer that
    // ItemOf or GetSelectedItem has returned.
    if (m_tree.GetSafeHwnd() != nullptr)
        m_tree.DeleteAllItems();
    m_items.clear();
}

bool CCollabTree::AddRoot(const CString& strTemplate)
{
    Clear();
    Item root;
    root.nKind = kindTemplate;
    root.strDiagram = strTemplate;
    m_items.push_back(root);
    const HTREEITEM hRoot = m_tree.InsertItem(strTemplate, TVI_ROOT, TVI_LAST);
    if (hRoot == nullptr)
        return false;
    // The record was just appended, so the size is its one-based index: 1 for the root. Zero stays
    // free to mean an item without a record.
    m_tree.SetItemData(hRoot, m_items.size());
    return true;
}

// Maps item data to its record, or null if out of range: with three records, 3 gives m_items[2],
// while 0 and 4 give null. The pointer holds only until m_items next grows or is cleared.
const CCollabTree::Item* CCollabTree::ItemOf(HTREEITEM hItem) const
{
    if (hItem == nullptr)
        return nullptr;
    const DWORD_PTR nData = m_tree.GetItemData(hItem);
    return nData >= 1 && nData <= m_items.size() ? &m_items[nData - 1] : nullptr;
}

// Searches depth first through hStart, its later siblings and everything below them. Template
// records never match, and a null start gives null.
HTREEITEM CCollabTree::FindPath(HTREEITEM hStart, const CString& strPath) const
{
    for (HTREEITEM hItem = hStart; hItem != nullptr; hItem = m_tree.GetNextSiblingItem(hItem)) {
        const Item* pItem = ItemOf(hItem);
        if (pItem != nullptr && pItem->nKind != kindTemplate && pItem->strPath == strPath)
            return hItem;
        if (const HTREEITEM hFound = FindPath(m_tree.GetChildItem(hItem), strPath))
            return hFound;
    }
    return nullptr;
}

CString CCollabTree::ItemText(const Item& item) const
{
    if (item.nKind != kindSubDiagram)
        return item.strDiagram;
    // bLabelled tells an empty label from none at all: an unlabelled item falls back to its
    // diagram name, an empty label shows as a dot. With ids on and nUID 12, that gives ". (12)".
    const CString& strShown = item.bLabelled ? item.strLabel : item.strDiagram;
    CString strText = strShown.IsEmpty() ? CString(".") : strShown;
    if (m_bShowIds) {
        CString strId;
        strId.Format(" (%ld)", item.nUID);
        strText += strId;
    }
    return strText;
}

// Adds a scenario under the root, ignoring strParentPath, or a subdiagram under the item with that
// path. The item must not be a record inside m_items, since it is read again after push_back may
// have moved them.
bool CCollabTree::AddItem(const Item& item, const CString& strParentPath)
{
    const HTREEITEM hRoot = m_tree.GetRootItem();
    if (hRoot == nullptr || (item.nKind != kindScenario && item.nKind != kindSubDiagram))
        return false;
    const HTREEITEM hParent = item.nKind == kindScenario ? hRoot : FindPath(m_tree.GetChildItem(hRoot), strParentPath);
    if (hParent == nullptr)
        return false;
    for (HTREEITEM hChild = m_tree.GetChildItem(hParent); hChild != nullptr;
         hChild = m_tree.GetNextSiblingItem(hChild)) {
        const Item* pChild = ItemOf(hChild);
        // A sibling with the same path counts as success, so adding an item twice leaves one entry
        // and keeps its old record.
        if (pChild != nullptr && pChild->strPath == item.strPath)
            return true;
    }
    m_items.push_back(item);
    const HTREEITEM hItem = m_tree.InsertItem(ItemText(item), hParent, TVI_LAST);
    if (hItem == nullptr) {
        // Takes the record back so that none is left without a tree item.
        m_items.pop_back();
        return false;
    }
    m_tree.SetItemData(hItem, m_items.size());
    // Sorting by shown text moves only the tree items; their indexes into m_items go with them.
    m_tree.SortChildren(hParent);
    return true;
}

void CCollabTree::ExpandRoot()
{
    if (const HTREEITEM hRoot = m_tree.GetRootItem())
        m_tree.Expand(hRoot, TVE_EXPAND);
}

// Rebuilds the text of hItem, its later siblings and all their descendants from the records. Null
// ends the recursion.
void CCollabTree::RefreshTexts(HTREEITEM hItem)
{
    for (; hItem != nullptr; hItem = m_tree.GetNextSiblingItem(hItem)) {
        if (const Item* pItem = ItemOf(hItem))
            m_tree.SetItemText(hItem, ItemText(*pItem));
        RefreshTexts(m_tree.GetChildItem(hItem));
    }
}

void CCollabTree::SetShowIds(bool bShow)
{
    // The flag is kept even without a window, so items added later get the right text from
    // ItemText.
    m_bShowIds = bShow;
    if (m_tree.GetSafeHwnd() != nullptr)
        RefreshTexts(m_tree.GetRootItem());
}

const CCollabTree::Item* CCollabTree::GetSelectedItem() const
{
    return m_tree.GetSafeHwnd() != nullptr ? ItemOf(m_tree.GetSelectedItem()) : nullptr;
}

int CCollabTree::GetSelectedKind() const
{
    const Item* pItem = GetSelectedItem();
    return pItem != nullptr ? pItem->nKind : kindNone;
}

// The search starts below the root, so the template itself can't be selected this way.
bool CCollabTree::SelectPath(const CString& strPath)
{
    const HTREEITEM hRoot = m_tree.GetRootItem();
    const HTREEITEM hItem = hRoot != nullptr ? FindPath(m_tree.GetChildItem(hRoot), strPath) : nullptr;
    return hItem != nullptr && m_tree.SelectItem(hItem) != FALSE;
}

// Looks for nUID only among the direct children of the parent path, then relabels, selects and
// scrolls to the match. The record's strPath stays as it was, so later lookups by path still find
// the item.
bool CCollabTree::UpdateSubDiagramItem(const CString& strParentPath, long nUID, const CString& strText)
{
    const HTREEITEM hRoot = m_tree.GetSafeHwnd() != nullptr ? m_tree.GetRootItem() : nullptr;
    const HTREEITEM hParent = hRoot != nullptr ? FindPath(m_tree.GetChildItem(hRoot), strParentPath) : nullptr;
    if (hParent == nullptr)
        return false;
    for (HTREEITEM hChild = m_tree.GetChildItem(hParent); hChild != nullptr;
         hChild = m_tree.GetNextSiblingItem(hChild)) {
        // The index is checked here as in ItemOf, which gives only a const record, while this one
        // is changed.
        const DWORD_PTR nData = m_tree.GetItemData(hChild);
        if (nData < 1 || nData > m_items.size() || m_items[nData - 1].nUID != nUID ||
            m_items[nData - 1].nKind != kindSubDiagram)
            continue;
        Item& item = m_items[nData - 1];
        // Set even when strText is empty, so the item then shows a dot and not its diagram name.
        item.bLabelled = true;
        item.strLabel = strText;
        m_tree.SetItemText(hChild, ItemText(item));
        m_tree.SelectItem(hChild);
        m_tree.EnsureVisible(hChild);
        return true;
    }
    return false;
}

void CCollabTree::Collect(HTREEITEM hItem, std::vector<CString>& paths) const
{
    if (const Item* pItem = ItemOf(hItem); pItem != nullptr && pItem->nKind != kindTemplate)
        paths.push_back(pItem->strPath);
    for (HTREEITEM hChild = m_tree.GetChildItem(hItem); hChild != nullptr; hChild = m_tree.GetNextSiblingItem(hChild))
        Collect(hChild, paths);
}

bool CCollabTree::RemovePath(const CString& strPath)
{
    const HTREEITEM hRoot = m_tree.GetSafeHwnd() != nullptr ? m_tree.GetRootItem() : nullptr;
    const HTREEITEM hItem = hRoot != nullptr ? FindPath(m_tree.GetChildItem(hRoot), strPath) : nullptr;
    // DeleteItem takes the descendants along, but their records stay in m_items. Erasing one would
    // shift the rest: without record 2, an item holding 3 would read what used to be record 4.
    return hItem != nullptr && m_tree.DeleteItem(hItem) != FALSE;
}

// Gives the selected item's path followed by those of its descendants, parents before children.
// The list is empty for the template or without a selection.
std::vector<CString> CCollabTree::CollectPaths() const
{
    std::vector<CString> paths;
    const int nKind = GetSelectedKind();
    if (nKind == kindScenario || nKind == kindSubDiagram)
        Collect(m_tree.GetSelectedItem(), paths);
    return paths;
}

void CCollabTree::ShowContextMenu(CPoint ptScreen)
{
    const int nKind = GetSelectedKind();
    CScnEditApp* pApp = CScnEditApp::GetApp();
    CWnd* pOwner = pApp != nullptr ? pApp->GetMainFrame() : nullptr;
    // A non-null owner implies a non-null pApp, which the scenario case relies on.
    if (nKind == kindNone || pOwner == nullptr)
        return;
    struct Entry {
        UINT nID; // 0: a separator
        UINT nText;
    };
    std::vector<Entry> entries;
    switch (nKind) {
    case kindTemplate:
        entries = {{ID_TEMPLATE_PROPERTIES, IDS_TREE_OPEN_PROPERTIES},
                   {ID_NEW_SCENARIO, IDS_TREE_NEW_SCENARIO},
                   {ID_COMPILE, IDS_TREE_COMPILE},
                   {ID_VIEW_XML, IDS_TREE_VIEW_XML},
                   {0, 0},
                   {ID_SHOW_SUBDIAGRAM_ID, IDS_TREE_SHOW_IDS}};
        break;
    case kindScenario:
        entries = {{ID_OPEN_DIAGRAM, IDS_TREE_OPEN_DIAGRAM},
                   {0, 0},
                   {ID_SCENARIO_DEFINITION, IDS_TREE_SCENARIO_DEFINITION},
                   {ID_DELETE_SCENARIO, IDS_TREE_DELETE_SCENARIO}};
        if (pApp->GetExtraMenuItems()) {
            entries.push_back({0, 0});
            entries.push_back({ID_RECREATE_SCENARIO, IDS_TREE_RECREATE_SCENARIO});
            entries.push_back({ID_CHECK_DUPLICATE_IDS, IDS_TREE_CHECK_IDS});
        }
        break;
    default: entries = {{ID_OPEN_DIAGRAM, IDS_TREE_OPEN_DIAGRAM}}; break;
    }
    CMenu menu;
    if (!menu.CreatePopupMenu())
        return;
    for (const Entry& entry : entries) {
        if (entry.nID == 0)
            menu.AppendMenu(MF_SEPARATOR);
        else
            menu.AppendMenu(MF_STRING, entry.nID, AppString(entry.nText));
    }
    // TrackPopupMenu needs screen coordinates and sends the chosen command to the main frame, not
    // to the tree.
    menu.TrackPopupMenu(TPM_LEFTALIGN | TPM_RIGHTBUTTON, ptScreen.x, ptScreen.y, pOwner);
    menu.DestroyMenu();
}

void CCollabTree::Describe(HTREEITEM hItem, int nDepth, std::vector<CString>& lines) const
{
    for (; hItem != nullptr; hItem = m_tree.GetNextSiblingItem(hItem)) {
        const Item* pItem = ItemOf(hItem);
        CString strLine;
        // Tab-separated depth, kind and shown text; the root has depth 0, its scenarios 1. An item
        // without a record gets kind 0.
        strLine.Format("%d\t%d\t%s", nDepth, pItem != nullptr ? pItem->nKind : 0,
                       m_tree.GetItemText(hItem).GetString());
        lines.push_back(strLine);
        Describe(m_tree.GetChildItem(hItem), nDepth + 1, lines);
    }
}

std::vector<CString> CCollabTree::DescribeItems() const
{
    std::vector<CString> lines;
    if (m_tree.GetSafeHwnd() != nullptr)
        Describe(m_tree.GetRootItem(), 0, lines);
    return lines;
}

void CCollabTree::OnItemDoubleClick(HTREEITEM hItem)
{
    const Item* pItem = ItemOf(hItem);
    CScnEditApp* pApp = CScnEditApp::GetApp();
    if (pItem == nullptr || pApp == nullptr)
        return;
    if (pItem->nKind == kindTemplate) {
        pApp->ViewXml();
        return;
    }
    // Copied because opening the diagram may rebuild the tree and clear m_items, which would leave
    // pItem dangling while the path is in use.
    const Item item = *pItem;
    pApp->OpenDiagramByPath(item.strPath, CString());
}

} // namespace flowconvert
