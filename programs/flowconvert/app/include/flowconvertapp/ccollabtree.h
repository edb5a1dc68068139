// CCollabTree: the docking bar on the left of the main frame that shows the
// converted template as a tree: the template at the root, its scenarios
// (their main diagrams) under it and the sub-diagrams nested as their nodes
// nest. A double-click on a diagram opens it; on the root the template's
// XML. The server's objects went with the run's log-off, so each item keeps
// the diagram's names, not the object.
#pragma once

#include <flowconvertapp/flowconvertapp_export.h>

#include <utils/ztcontrolbar.h>

#include <afx/cstring.h>
#include <afx/ctreectrl.h>

#include <vector>

namespace flowconvert {

class CCollabTree;

// The tree control: its double-clicks go to the bar.
class FLOWCONVERTAPP_EXPORT CCollabTreeCtrl : public CTreeCtrl {
public:
    CCollabTree* m_pBar = nullptr;

protected:
    afx_msg void OnLButtonDblClk(UINT nFlags, CPoint point);
    // A right click selects the item under it and shows its menu.
    afx_msg void OnRButtonUp(UINT nFlags, CPoint point);
    DECLARE_MESSAGE_MAP()
};

class FLOWCONVERTAPP_EXPORT CCollabTree : public ZTControlBar {
public:
    static constexpr UINT kTreeId = 105;
    // The kinds of item: the template (the root), a scenario (its main
    // diagram), a sub-diagram.
    enum { kindNone = 0, kindTemplate = 1, kindScenario = 2, kindSubDiagram = 3 };

    struct Item {
        int nKind = kindNone;
        CString strScenario;
        CString strDiagram;
        // The diagram's place in the document ("Create.SubDiagram_5").
        CString strPath;
        long nUID = -1;
        // A sub-diagram's text given by its node's label (bLabelled), shown
        // in place of its name; an empty one shows as ".".
        bool bLabelled = false;
        CString strLabel;
    };

    CCollabTree();
    ~CCollabTree() override;

    // Empties the tree; the root item is the template.
    void Clear();
    bool AddRoot(const CString& strTemplate);
    // A scenario under the root, or a sub-diagram under the item of the
    // diagram whose path is strParentPath; false without a root or parent.
    // Siblings are kept sorted by their text; a diagram already there is
    // not added twice (true).
    bool AddItem(const Item& item, const CString& strParentPath = CString());
    void ExpandRoot();
    // The item's text: a scenario's name; a sub-diagram's name, with its
    // node's identifier while the identifiers are shown.
    CString ItemText(const Item& item) const;
    void SetShowIds(bool bShow);
    bool GetShowIds() const { return m_bShowIds; }

    int GetSelectedKind() const;
    const Item* GetSelectedItem() const;
    // Selects the diagram's item; false when there is none.
    bool SelectPath(const CString& strPath);
    // The item of the sub-diagram of node nUID of the diagram at strParentPath
    // takes that text (its identifier still added while they are shown), and
    // is selected; false when the tree has no such item.
    bool UpdateSubDiagramItem(const CString& strParentPath, long nUID, const CString& strText);
    // The item of the diagram at that place removed with the items below it;
    // false when there is none.
    bool RemovePath(const CString& strPath);
    // The places of the selected diagram and of every one below it, depth
    // first; none when no scenario or sub-diagram is selected.
    std::vector<CString> CollectPaths() const;
    // The selected item's menu at that point of the screen (none without a
    // selection): the template's commands on the root, a scenario's (with
    // its checks while the extra menu items are on), a sub-diagram's; the
    // main window takes the command chosen.
    void ShowContextMenu(CPoint ptScreen);
    // "<depth>\t<kind>\t<text>" of every item, depth first (the tests).
    std::vector<CString> DescribeItems() const;

    void OnItemDoubleClick(HTREEITEM hItem);
    CTreeCtrl& GetTree() { return m_tree; }

protected:
    afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct);
    DECLARE_MESSAGE_MAP()

private:
    HTREEITEM FindPath(HTREEITEM hStart, const CString& strPath) const;
    const Item* ItemOf(HTREEITEM hItem) const;
    void Describe(HTREEITEM hItem, int nDepth, std::vector<CString>& lines) const;
    void Collect(HTREEITEM hItem, std::vector<CString>& paths) const;
    void RefreshTexts(HTREEITEM hItem);

    CCollabTreeCtrl m_tree;
    // Items by their index (an item's data is its index plus one).
    std::vector<Item> m_items;
    bool m_bShowIds = true;
};

} // namespace flowconvert
