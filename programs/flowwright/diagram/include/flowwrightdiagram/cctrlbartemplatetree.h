// CCtrlBarTemplateTree: the docking bar at the side of the main frame that
// shows the open template as a tree: the template, its definitions, its
// messages and its scenarios with their main diagrams and, below each
// diagram, the diagrams of its sub-diagram and iterator symbols. Every
// diagram item stands for one diagram path. The application keeps the tree
// in step with the template document; a double click or a right click on an
// item opens it or offers its commands, which go to the main window.
#pragma once

#include <flowwrightdiagram/ctemplatetree.h>
#include <flowwrightdiagram/flowwrightdiagram_export.h>
#include <flowwrightmodel/cdiagrampath.h>

#include <utils/ztcontrolbar.h>

#include <afx/cimagelist.h>
#include <afx/cstring.h>

#include <map>
#include <memory>

class CStringArray;

namespace flowwright {

class FLOWWRIGHTDIAGRAM_EXPORT CCtrlBarTemplateTree : public ZTControlBar, public CTemplateTreeOwner {
public:
    // The kinds of item.
    enum EItemKind {
        kindTemplate = 1,    // the root
        kindDefinitions = 2, // the template definitions
        kindMessages = 3,    // the template messages
        kindScenarios = 4,   // the folder of the scenarios
        kindScenario = 5,    // a scenario (its main diagram)
        kindSubDiagram = 6,  // a sub-diagram or iterator diagram
    };

    // The tree's control id.
    static constexpr UINT kTreeId = 105;

    // The commands the items run in the main window (WM_COMMAND). The two
    // developer items of scenarios and diagrams have no handler in the
    // program (its menu enabling shows them disabled).
    static constexpr UINT kCmdCreateScenario = 32815;
    static constexpr UINT kCmdCompile = 32821;
    static constexpr UINT kCmdOpenDiagram = 32826;
    static constexpr UINT kCmdOpenDefinitions = 32840;
    static constexpr UINT kCmdScenarioDefinition = 32841;
    static constexpr UINT kCmdShowSubDiagramIDs = 32842;
    static constexpr UINT kCmdShowXML = 32844;
    static constexpr UINT kCmdScenarioDeveloper = 32845;
    static constexpr UINT kCmdDiagramDeveloper = 32846;
    static constexpr UINT kCmdDeleteScenario = 32857;
    static constexpr UINT kCmdOpenMessages = 32867;
    static constexpr UINT kCmdValidate = 32894;
    static constexpr UINT kCmdRenameScenario = 32897;
    static constexpr UINT kCmdDiagramProperties = 32923;
    static constexpr UINT kCmdExportBPEL = 33695;

    CCtrlBarTemplateTree();
    ~CCtrlBarTemplateTree() override;

    // Empties the tree; then the root (the template's name), below it the
    // definitions, scenarios and messages folders, the root expanded.
    void FillTree(const CString& strTemplateName);
    // The whole tree from the host's template document: FillTree with the
    // template's name, then every scenario (sorted without regard to case)
    // with its diagrams and their labels.
    void FillFromTemplate();
    // A path without "." becomes a scenario under the scenarios folder, any
    // other a diagram under the item of its parent path (the top level of
    // the tree when there is none); line breaks of the label become blanks.
    void AddDiagram(const CDiagramPath& path, const CString& strLabel);
    // Removes the path's item and everything below it (empty: the root).
    void RemoveDiagram(const CDiagramPath& path);
    void SetDiagramLabel(const CDiagramPath& path, const CString& strLabel);
    void RenameTemplate(const CString& strNewName);
    // The scenario and every path below it get the new first name.
    void RenameScenario(const CString& strOldName, const CString& strNewName);
    void GetScenarioNames(CStringArray& names) const;
    // The paths of the item and of everything below it, depth first (the
    // item itself only with bInclude); empty when the path is not found.
    void CollectDiagramPaths(const CDiagramPath& path, CStringArray& paths, bool bInclude) const;
    // "Scenario.Name" to the full path of the diagram whose path ends in
    // Name (the first in tree order); a path without "." as it is; empty
    // when none ends so.
    CDiagramPath ResolveDiagramPath(const CDiagramPath& path) const;
    // The item's path (null: the selected item's); empty without an item.
    CDiagramPath GetSelectedPath(HTREEITEM hItem = nullptr) const;
    // The item kinds of the item or, given null, of the selected item;
    // false without one.
    bool IsDiagramItem(HTREEITEM hItem = nullptr) const;
    bool IsTemplateItem(HTREEITEM hItem = nullptr) const { return IsKind(hItem, kindTemplate); }
    bool IsDefinitionsItem(HTREEITEM hItem = nullptr) const { return IsKind(hItem, kindDefinitions); }
    bool IsMessagesItem(HTREEITEM hItem = nullptr) const { return IsKind(hItem, kindMessages); }
    bool IsScenariosItem(HTREEITEM hItem = nullptr) const { return IsKind(hItem, kindScenarios); }
    bool IsScenarioItem(HTREEITEM hItem = nullptr) const { return IsKind(hItem, kindScenario); }
    bool IsSubDiagramItem(HTREEITEM hItem = nullptr) const { return IsKind(hItem, kindSubDiagram); }
    // The display texts of the item and everything below it computed again
    // (null: everything below the root); after the identifiers setting
    // changed.
    void RefreshItemTexts(HTREEITEM hItem = nullptr);
    void ExpandRoot();
    // For the diagram controller: a scenario's main diagram has no parent
    // (message 33486); else the parent path, or the path and ".name", is
    // opened through the host.
    void OpenParentDiagram(const CDiagramPath& path);
    void OpenChildDiagram(const CDiagramPath& path, const CString& strChildName);
    // The item of a diagram path, found from the scenarios folder; null when
    // it is not in the tree.
    HTREEITEM FindItemByPath(const CDiagramPath& path) const;
    // The item's kind; 0 without one.
    int GetItemKind(HTREEITEM hItem) const;

    // A diagram opens; the template and its folders run their commands.
    void OnItemDoubleClick(HTREEITEM hItem) override;
    // The item kind's menu, its commands to the main window.
    void OnItemRightClick(HTREEITEM hItem) override;

    CTemplateTree& GetTree() { return m_tree; }
    CImageList& GetImageList() { return m_images; }

protected:
    afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct);
    afx_msg void OnDestroy();
    // wParam's low word: WA_INACTIVE (0) or active.
    afx_msg LRESULT OnActivateBar(WPARAM wParam, LPARAM lParam);
    DECLARE_MESSAGE_MAP()

private:
    struct CItemData {
        int nKind = 0;
        CDiagramPath path;
        CString strText;
    };

    HTREEITEM InsertWithData(int nKind, const CDiagramPath& path, const CString& strText, HTREEITEM hParent);
    CItemData* DataOf(HTREEITEM hItem) const;
    HTREEITEM ItemOrSelected(HTREEITEM hItem) const;
    bool IsKind(HTREEITEM hItem, int nKind) const;
    CString DisplayText(const CItemData& data) const;
    void FreeSubtree(HTREEITEM hItem);
    void FreeAll();
    HTREEITEM FindChild(HTREEITEM hParent, int nKind) const;
    void RefreshBelow(HTREEITEM hItem);
    void CollectBelow(HTREEITEM hItem, CStringArray& paths) const;

    CTemplateTree m_tree;
    CImageList m_images;
    // The item data, owned here and handed to the tree as item data.
    std::map<HTREEITEM, std::unique_ptr<CItemData>> m_data;
};

} // namespace flowwright
