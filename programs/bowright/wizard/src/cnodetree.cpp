/*
 * Shows a lazily loaded tree of TreeNode objects in which the item data of a row holds the pointer
 * to its node, and the tree deletes that node together with the row. Expanding, refreshing,
 * searching and name filtering all lead to ApplyFilter, which either hides and shows the rows
 * already there through FilterPass or has the owner page fetch new ones. Filter texts are kept in
 * the CFilterSupport list, so nodes can carry plain pointers to them. The menu handlers act on
 * m_hCurrent, which ShowContextMenu sets before the menu opens. CopySelection builds a second tree
 * from the selected rows of another one, with nodes of its own.
 */
#include <bowrightwizard/cnodetree.h>

#include <bowrightwizard/wizardpages.h>

#include "wizard_p.h"

#include <utils/stdutils.h>

#include <afx/cfiledialog.h>
#include <afx/cmenu.h>
#include <afx/cwinapp.h>
#include <afx/msgbox.h>
#include <afx/winmsg.h>

#include <QApplication>
#include <QHeaderView>
#include <QTreeWidget>
#include <QTreeWidgetItem>

#include <cstring>

namespace bowright {

using srvlink2::TreeNode;

namespace {

// Returns a new[] copy that FreeFilters later releases with delete[]. Null is copied as an empty
// string of one byte; "ab" takes three, because n + 1 includes the terminator.
char* CopyText(const char* psz)
{
    const size_t n = std::strlen(psz != nullptr ? psz : "");
    auto* copy = new char[n + 1];
    std::memcpy(copy, psz != nullptr ? psz : "", n + 1);
    return copy;
}

// Null when the control has no widget or one of another class, so callers test the result.
QTreeWidget* TreeWidget(const CTreeCtrl& tree)
{
    return qobject_cast<QTreeWidget*>(tree.GetWidget());
}

} // namespace

// --- CFilterSupport ---

CFilterSupport::CFilterSupport()
{
    // The default filter is known by its pointer and never freed.
    m_filters.push_back(TreeNode::m_pchDefaultFilter);
}

CFilterSupport::~CFilterSupport()
{
    FreeFilters();
}

// The list takes ownership of the pointer, which must come from new[] unless it is the default
// filter. The check keeps one pointer from being listed, and later deleted, twice.
void CFilterSupport::AddFilter(char* pszFilter)
{
    if (!HasFilter(pszFilter))
        m_filters.push_back(pszFilter);
}

// Compares addresses, not text: two separate copies of "A*" are two different filters here.
bool CFilterSupport::HasFilter(const char* pszFilter) const
{
    for (const char* p : m_filters)
        if (p == pszFilter)
            return true;
    return false;
}

// Nodes point into these strings through m_pchFilter, so no node's filter may be read after this.
// The default entry leaves the list too, although its text is not deleted.
void CFilterSupport::FreeFilters()
{
    for (char* p : m_filters)
        if (p != TreeNode::m_pchDefaultFilter)
            delete[] p;
    m_filters.clear();
}

// --- CNodeTree ---

IMPLEMENT_DYNAMIC(CNodeTree, ZTTreeCtrl)

BEGIN_MESSAGE_MAP(CNodeTree, ZTTreeCtrl)
    ON_WM_CONTEXTMENU()
    ON_WM_RBUTTONDOWN()
    ON_COMMAND(ID_WZ_REFRESH, OnRefresh)
    ON_COMMAND(ID_WZ_FILTER, OnFilterByName)
    ON_COMMAND(ID_WZ_PARENT_FILTER, OnParentFilter)
    ON_COMMAND(ID_WZ_SEARCH, OnSearch)
    ON_COMMAND(ID_WZ_ADD_FILES, OnAddFiles)
    ON_COMMAND(ID_WZ_REMOVE_FILE, OnRemoveFile)
END_MESSAGE_MAP()

CNodeTree::CNodeTree() = default;

CNodeTree::~CNodeTree()
{
    DeleteAllNodes();
}

// The nodes are reachable only through the item data, so this has to run while the window still
// exists; without a window it does nothing. Each step takes the next sibling first, because
// DeleteItem ends the handle it would be asked from. The copy map is emptied last since its values
// are handles of the rows just deleted.
void CNodeTree::DeleteAllNodes()
{
    if (GetSafeHwnd() == nullptr)
        return;
    for (HTREEITEM h = GetRootItem(); h != nullptr;) {
        const HTREEITEM next = GetNextSiblingItem(h);
        DeleteChildren(h);
        delete GetNode(h);
        DeleteItem(h);
        h = next;
    }
    m_copies.clear();
}

void CNodeTree::SetupColumns(const CString& strFirst, const CString& strSecond)
{
    EnableMultiSelect(TRUE);
    if (QTreeWidget* view = TreeWidget(*this)) {
        view->setColumnCount(2);
        view->setHeaderLabels(
            QStringList{QString::fromUtf8(strFirst.GetString()), QString::fromUtf8(strSecond.GetString())});
        view->setHeaderHidden(false);
        CRect client;
        GetClientRect(&client);
        // Integer shares of the client width: 500 pixels give 300 for the first column and 200 + 3
        // for the second.
        view->setColumnWidth(0, client.Width() * 60 / 100);
        view->setColumnWidth(1, client.Width() * 40 / 100 + 3);
    }
}

// Accepts a null handle, so the parent of a top-level row can be passed straight in and yields
// null.
TreeNode* CNodeTree::GetNode(HTREEITEM hItem) const
{
    return hItem != nullptr ? reinterpret_cast<TreeNode*>(GetItemData(hItem)) : nullptr;
}

void CNodeTree::SetColumnText(HTREEITEM hItem, int nCol, const CString& strText)
{
    SetItemText(hItem, nCol, strText);
    if (QTreeWidgetItem* item = CTreeCtrl::ItemOf(hItem); item != nullptr && nCol > 0)
        item->setText(nCol, QString::fromUtf8(strText.GetString()));
}

// Filtering hides rows instead of deleting them, so a later filter can bring them back without
// another fetch.
void CNodeTree::SetItemHidden(HTREEITEM hItem, bool bHidden)
{
    if (QTreeWidgetItem* item = CTreeCtrl::ItemOf(hItem))
        item->setHidden(bHidden);
}

bool CNodeTree::IsItemHidden(HTREEITEM hItem) const
{
    QTreeWidgetItem* item = CTreeCtrl::ItemOf(hItem);
    return item != nullptr && item->isHidden();
}

// The button is set apart from the real children: a node that has not been fetched yet can show
// one, and opening it is what triggers the fetch.
void CNodeTree::SetExpandButton(HTREEITEM hItem, bool bShow)
{
    TVITEM item{};
    item.mask = TVIF_CHILDREN;
    item.hItem = hItem;
    item.cChildren = bShow ? 1 : 0;
    SetItem(&item);
}

// The tree owns pNode from here on and deletes it with the row, so it must be allocated with new
// and belong to no other row. A null parent puts the row at the top level.
HTREEITEM CNodeTree::InsertNode(TreeNode* pNode, HTREEITEM hParent)
{
    const HTREEITEM hItem = InsertItem(pNode->m_strName, hParent != nullptr ? hParent : TVI_ROOT, TVI_LAST);
    SetItemData(hItem, reinterpret_cast<DWORD_PTR>(pNode));
    SetColumnText(hItem, 1, pNode->m_strDescription);
    if (pNode->m_bIsGeneratable)
        SetItemState(hItem, TVIS_BOLD, TVIS_BOLD);
    SetExpandButton(hItem, pNode->m_bIsExpandable != 0);
    return hItem;
}

// Deletes the rows below hItem from the bottom up, nodes included, but leaves hItem itself. The
// result counts all descendants: two children, one of them with three of its own, give 5. It is -1
// when there is no item or no window.
int CNodeTree::DeleteChildren(HTREEITEM hItem)
{
    if (hItem == nullptr || GetSafeHwnd() == nullptr)
        return -1;
    int nDeleted = 0;
    for (HTREEITEM h = GetChildItem(hItem); h != nullptr;) {
        const HTREEITEM next = GetNextSiblingItem(h);
        nDeleted += DeleteChildren(h) + 1;
        delete GetNode(h);
        DeleteItem(h);
        h = next;
    }
    return nDeleted;
}

void CNodeTree::MarkNoChildren(HTREEITEM hItem, bool bBeep)
{
    SetExpandButton(hItem, false);
    CRect rect;
    if (GetItemRect(hItem, &rect, FALSE))
        InvalidateRect(&rect);
    if (bBeep)
        QApplication::beep();
}

// Filters only the direct children of hItem and works on what is loaded, without asking the agent.
// Each pass stores a fresh copy of the text, which stays in the list until FreeFilters, so the
// pointer given to the node remains valid after the caller's string is gone.
void CNodeTree::FilterPass(HTREEITEM hItem, TreeNode* pNode, const char* pszFilter, bool bBeep)
{
    char* pszCopy = CopyText(pszFilter);
    AddFilter(pszCopy);
    // Stored before Expand below: should that lead back to OnExpanding, ApplyFilter finds loaded
    // children and an unchanged filter and returns at once.
    if (pNode != nullptr)
        pNode->m_pchFilter = pszCopy;
    int nChildren = 0;
    int nMatches = 0;
    HTREEITEM hLastMatch = nullptr;
    for (HTREEITEM h = GetChildItem(hItem); h != nullptr; h = GetNextSiblingItem(h)) {
        ++nChildren;
        const bool bMatch = CStdUtils::CheckPattern(GetItemText(h), pszCopy) != 0;
        SetItemHidden(h, !bMatch);
        if (bMatch) {
            ++nMatches;
            hLastMatch = h;
        }
    }
    // The last match is brought into view.
    if (hLastMatch != nullptr && nChildren != 1)
        EnsureVisible(hLastMatch);
    // Also true when there are no children at all, since nothing was counted.
    if (nMatches == 0)
        MarkNoChildren(hItem, bBeep);
    Expand(hItem, TVE_EXPAND);
}

// Decides between doing nothing, filtering the loaded rows and fetching. With bOnlyIfNeeded,
// loaded children and an unchanged filter end the call, a changed filter without bRefetch runs
// FilterPass, and a node without children is fetched. Without bOnlyIfNeeded, bRefetch alone
// chooses: 0 filters what is there, 1 fetches. A null filter or a row without a node does nothing.
void CNodeTree::ApplyFilter(HTREEITEM hItem, const char* pszFilter, const CString& strPattern, int bRefetch,
                            int bOnlyIfNeeded, int nLevel)
{
    TreeNode* pNode = GetNode(hItem);
    if (pNode == nullptr || pszFilter == nullptr)
        return;
    const bool bChanged = std::strcmp(pszFilter, pNode->m_pchFilter != nullptr ? pNode->m_pchFilter : "") != 0;
    bool bFresh = false;
    if (bOnlyIfNeeded) {
        if (ItemHasChildren(hItem) && GetChildItem(hItem) != nullptr) {
            if (!bChanged)
                return;
            if (!bRefetch) {
                FilterPass(hItem, pNode, pszFilter, true);
                return;
            }
        } else {
            bFresh = true;
        }
    } else if (!bRefetch) {
        FilterPass(hItem, pNode, pszFilter, true);
        return;
    }
    // Fetch: the children come from the agent again.
    DeleteChildren(hItem);
    // The old children are already gone here, so a missing owner or a null result leaves the node
    // empty.
    if (m_pOwner == nullptr)
        return;
    CArray<TreeNode*, TreeNode*>* pNodes = m_pOwner->FetchNodes(hItem, nLevel, strPattern);
    if (pNodes == nullptr)
        return;
    // Kept so that OnSearch can offer the last pattern again; an empty pattern leaves the earlier
    // one in place.
    if (!strPattern.IsEmpty())
        pNode->m_strPath = strPattern;
    if (pNodes->IsEmpty()) {
        MarkNoChildren(hItem, true);
        return;
    }
    m_pOwner->InsertNodes(pNodes, hItem);
    // Skips the pass when it would hide nothing: a first fetch with an unchanged "*" goes straight
    // to Expand. A refresh of a node filtered by "A*" does run it, because the change to "*" must
    // be stored in the node.
    if ((bFresh || bChanged) && (std::strcmp(pszFilter, "*") != 0 || bChanged)) {
        FilterPass(hItem, pNode, pszFilter, true);
        return;
    }
    Expand(hItem, TVE_EXPAND);
}

void CNodeTree::OnExpanding(HTREEITEM hItem)
{
    // A tree without an owner page (page 4's) never asks the agent.
    TreeNode* pNode = GetNode(hItem);
    if (pNode == nullptr || m_pOwner == nullptr)
        return;
    // The node's own filter is passed, so it counts as unchanged: rows already loaded are left
    // alone, and only a node without children is fetched.
    ApplyFilter(hItem, pNode->m_pchFilter, CString(), 0, 1, 2);
}

void CNodeTree::ShowContextMenu(CPoint ptClient)
{
    UINT nFlags = 0;
    const HTREEITEM hItem = HitTest(ptClient, &nFlags);
    if (hItem == nullptr || m_pOwner == nullptr)
        return;
    // Remembered before the menu is shown, as the command handlers have no other way to know which
    // row was clicked.
    m_hCurrent = hItem;
    // Has to be alive while LoadMenu and WizardString look up the wizard's resources.
    CWizardResources resources;
    CMenu menu;
    if (!menu.LoadMenu(IDR_WZ_TREE_MENU))
        return;
    CMenu* pPopup = menu.GetSubMenu(1);
    if (pPopup == nullptr)
        return;
    TreeNode* pNode = GetNode(hItem);
    const HTREEITEM hParent = GetParentItem(hItem);
    TreeNode* pParentNode = GetNode(hParent);
    const bool bExpandable = pNode != nullptr && pNode->m_bIsExpandable;
    if (hParent == nullptr)
        pPopup->EnableMenuItem(ID_WZ_PARENT_FILTER, MF_BYCOMMAND | MF_GRAYED);
    if (!bExpandable) {
        pPopup->EnableMenuItem(ID_WZ_REFRESH, MF_BYCOMMAND | MF_GRAYED);
        pPopup->EnableMenuItem(ID_WZ_FILTER, MF_BYCOMMAND | MF_GRAYED);
        pPopup->EnableMenuItem(ID_WZ_PARENT_FILTER, MF_BYCOMMAND | MF_GRAYED);
    }
    if (!bExpandable || !m_bSearchable)
        pPopup->EnableMenuItem(ID_WZ_SEARCH, MF_BYCOMMAND | MF_GRAYED);
    if (pNode != nullptr && (pNode->m_nPolymorphicNature & 0xF) == 1)
        pPopup->AppendMenu(MF_STRING, ID_WZ_ADD_FILES, WizardString(IDS_WZ_ADD_FILES));
    else if (pParentNode != nullptr && (pParentNode->m_nPolymorphicNature & 0xF) != 0)
        pPopup->AppendMenu(MF_STRING, ID_WZ_REMOVE_FILE, WizardString(IDS_WZ_REMOVE_FILE));
    CPoint ptScreen = ptClient;
    ClientToScreen(&ptScreen);
    pPopup->TrackPopupMenu(TPM_LEFTALIGN | TPM_RIGHTBUTTON, ptScreen.x, ptScreen.y, this);
    menu.DestroyMenu();
}

void CNodeTree::OnRightClick()
{
    // A right click on the tree (NM_RCLICK): the menu where the cursor is.
    CPoint point;
    ::GetCursorPos(&point);
    ScreenToClient(&point);
    ShowContextMenu(point);
}

void CNodeTree::OnRefresh()
{
    // These flags always lead to a fetch, and "*" replaces the node's filter.
    ApplyFilter(m_hCurrent, "*", CString(), 1, 0, 2);
}

void CNodeTree::OnFilterByName()
{
    TreeNode* pNode = GetNode(m_hCurrent);
    if (pNode == nullptr)
        return;
    CDlgGetFilterName dlg(this);
    dlg.m_strFilter = pNode->m_pchFilter;
    // Confirming the same filter over loaded children changes nothing; a new one only hides and
    // shows rows, and a node without children is fetched.
    if (dlg.DoModal() == IDOK)
        ApplyFilter(m_hCurrent, dlg.m_strFilter, CString(), 0, 1, 2);
}

void CNodeTree::OnParentFilter()
{
    TreeNode* pParent = GetNode(GetParentItem(m_hCurrent));
    // The parent's filter is used only if its pointer is in this tree's list; otherwise, or
    // without a parent, the default applies.
    const char* pszFilter =
        pParent != nullptr && HasFilter(pParent->m_pchFilter) ? pParent->m_pchFilter : TreeNode::m_pchDefaultFilter;
    const CString strFilter = pszFilter;
    ApplyFilter(m_hCurrent, strFilter, CString(), 0, 0, 2);
}

void CNodeTree::OnSearch()
{
    TreeNode* pNode = GetNode(m_hCurrent);
    if (pNode == nullptr)
        return;
    CPatternInputDlg dlg(this);
    dlg.m_strDescription = m_strPatternDesc;
    dlg.m_strPattern = pNode->m_strPath;
    if (dlg.DoModal() == IDOK) {
        const CString strFilter = pNode->m_pchFilter;
        ApplyFilter(m_hCurrent, strFilter, dlg.m_strPattern, 1, 0, 2);
    }
}

void CNodeTree::OnAddFiles()
{
    if (m_hCurrent == nullptr)
        return;
    CFileDialog dlg(TRUE, nullptr, nullptr, OFN_ALLOWMULTISELECT | OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT);
    if (dlg.DoModal() != IDOK)
        return;
    for (POSITION pos = dlg.GetStartPosition(); pos != nullptr;) {
        const CString strPath = dlg.GetNextPathName(pos);
        // "/home/a/b.txt" has its last slash at 7, so the name is "b.txt" while the description
        // keeps the whole path. A backslash counts only if there is no slash.
        int nSlash = strPath.ReverseFind('/');
        if (nSlash < 0)
            nSlash = strPath.ReverseFind('\\');
        auto* pNode = new TreeNode;
        pNode->m_strName = nSlash < 0 ? strPath : strPath.Mid(nSlash + 1);
        pNode->m_strDescription = strPath;
        pNode->m_bIsExpandable = 0;
        pNode->m_bIsGeneratable = 1;
        pNode->m_nPolymorphicNature = 1;
        InsertNode(pNode, m_hCurrent);
    }
    Expand(m_hCurrent, TVE_EXPAND);
}

void CNodeTree::OnRemoveFile()
{
    if (m_hCurrent == nullptr)
        return;
    DeleteChildren(m_hCurrent);
    // The node goes before the row, because its pointer is read from the row's item data.
    delete GetNode(m_hCurrent);
    DeleteItem(m_hCurrent);
    // Handlers started later then find no current row and return instead of using a dead handle.
    m_hCurrent = nullptr;
}

// Copies a row after its ancestors, climbing until the null parent of a top-level row maps to
// TVI_ROOT. The map from source handle to copy makes selected siblings share one copied parent.
// Children are not copied unless they are selected themselves.
HTREEITEM CNodeTree::CopyItem(CNodeTree& source, HTREEITEM hItem)
{
    if (hItem == nullptr)
        return TVI_ROOT;
    const auto found = m_copies.find(hItem);
    if (found != m_copies.end())
        return found->second;
    const HTREEITEM hParentCopy = CopyItem(source, source.GetParentItem(hItem));
    TreeNode* pSourceNode = source.GetNode(hItem);
    // Each tree deletes its own nodes, so the copy needs a separate object.
    auto* pNode = pSourceNode != nullptr ? new TreeNode(*pSourceNode) : new TreeNode;
    const HTREEITEM hCopy = InsertItem(source.GetItemText(hItem), hParentCopy, TVI_LAST);
    SetItemData(hCopy, reinterpret_cast<DWORD_PTR>(pNode));
    SetColumnText(hCopy, 1, source.GetItemString(hItem, 1));
    if (source.GetItemState(hItem, TVIS_BOLD) & TVIS_BOLD)
        SetItemState(hCopy, TVIS_BOLD, TVIS_BOLD);
    m_copies[hItem] = hCopy;
    return hCopy;
}

// Empties the map but not the rows, so rows left from an earlier run stay and new copies are added
// after them. The result includes copied ancestors: selecting x and y under a/b gives 4.
int CNodeTree::CopySelection(CNodeTree& source)
{
    m_copies.clear();
    for (HTREEITEM h = source.GetFirstSelectedItem(); h != nullptr; h = source.GetNextSelectedItem(h))
        CopyItem(source, h);
    return static_cast<int>(m_copies.size());
}

} // namespace bowright
