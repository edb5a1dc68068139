// CNodeTree: the tree of a discovery agent's objects on wizard pages 3 and
// 4. Page 3's tree fetches children from the agent as items expand, filters
// an item's children by name (without asking the agent again), searches the
// agent by pattern, and takes files the user adds; page 4's tree shows a
// copy of page 3's selection with its ancestors. The tree owns the node of
// every item; every filter text applied stays registered until the tree ends.
#pragma once

#include <bowrightwizard/bowrightwizard_export.h>

#include <srvlink2/agentproperty.h>

#include <utils/zttreectrl.h>

#include <map>
#include <vector>

namespace bowright {

class CDlgStep3;

class BOWRIGHTWIZARD_EXPORT CFilterSupport {
public:
    CFilterSupport();
    virtual ~CFilterSupport();
    CFilterSupport(const CFilterSupport&) = delete;
    CFilterSupport& operator=(const CFilterSupport&) = delete;

    // Registers the text unless that very pointer is registered.
    void AddFilter(char* pszFilter);
    bool HasFilter(const char* pszFilter) const;
    // Frees every registered text but the default filter.
    void FreeFilters();

protected:
    std::vector<char*> m_filters;
    HTREEITEM m_hCurrent = nullptr;
};

class BOWRIGHTWIZARD_EXPORT CNodeTree : public ZTTreeCtrl, public CFilterSupport {
    DECLARE_DYNAMIC(CNodeTree)
public:
    CNodeTree();
    ~CNodeTree() override;

    // Column headers and widths (60 % and 40 % plus 3 pixels), multiple selection.
    void SetupColumns(const CString& strFirst, const CString& strSecond);
    void SetOwnerPage(CDlgStep3* pPage) { m_pOwner = pPage; }
    CDlgStep3* GetOwnerPage() const { return m_pOwner; }
    void SetSearchable(bool bSearchable, const CString& strDescription)
    {
        m_bSearchable = bSearchable;
        m_strPatternDesc = strDescription;
    }
    bool IsSearchable() const { return m_bSearchable; }

    srvlink2::TreeNode* GetNode(HTREEITEM hItem) const;
    // Inserts an item for a node as the parent's last child (the tree takes the node).
    HTREEITEM InsertNode(srvlink2::TreeNode* pNode, HTREEITEM hParent);
    // Sets the text of a column (column 1 shown beside the name).
    void SetColumnText(HTREEITEM hItem, int nCol, const CString& strText);
    void SetItemHidden(HTREEITEM hItem, bool bHidden);
    bool IsItemHidden(HTREEITEM hItem) const;
    // An item's expand button shown or not, whether it has children or not.
    void SetExpandButton(HTREEITEM hItem, bool bShow);

    // The central operation: filter, optionally fetch, expand (see the .cpp).
    void ApplyFilter(HTREEITEM hItem, const char* pszFilter, const CString& strPattern, int bRefetch, int bOnlyIfNeeded,
                     int nLevel);
    // Deletes the descendants with their nodes; their count, -1 for no item.
    int DeleteChildren(HTREEITEM hItem);
    void MarkNoChildren(HTREEITEM hItem, bool bBeep);
    // Page 4: copies the source's selection with its ancestors; the copies made.
    int CopySelection(CNodeTree& source);
    // Deletes every item and its node.
    void DeleteAllNodes();

    // The context menu of page 3 at a point of the tree's client area.
    void ShowContextMenu(CPoint ptClient);
    // An item is expanding (TVN_ITEMEXPANDING with the expand action).
    void OnExpanding(HTREEITEM hItem);
    HTREEITEM GetCurrentItem() const { return m_hCurrent; }
    void SetCurrentItem(HTREEITEM hItem) { m_hCurrent = hItem; }

    afx_msg void OnRefresh();
    afx_msg void OnFilterByName();
    afx_msg void OnParentFilter();
    afx_msg void OnSearch();
    afx_msg void OnAddFiles();
    afx_msg void OnRemoveFile();

    // A right click: the context menu at the cursor (page 3's tree only).
    void OnRightClick();

protected:
    DECLARE_MESSAGE_MAP()

private:
    HTREEITEM CopyItem(CNodeTree& source, HTREEITEM hItem);
    void FilterPass(HTREEITEM hItem, srvlink2::TreeNode* pNode, const char* pszFilter, bool bBeep);

    CDlgStep3* m_pOwner = nullptr;
    bool m_bSearchable = false;
    CString m_strPatternDesc;
    std::map<HTREEITEM, HTREEITEM> m_copies;
    int m_nFetches = 0;

public:
    // How often the agent was asked for children (for tests).
    int GetFetchCount() const { return m_nFetches; }
    void CountFetch() { ++m_nFetches; }
};

} // namespace bowright
