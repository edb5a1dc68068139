// The relationship tree: the current project's relationship definitions
// under one root, each with its roles, a role's type (a business object or
// the string type) and a business object type's role attributes, keys
// first. Relationships and roles are created, renamed, copied and deleted
// in the tree; drops from the palette give roles their types and
// attributes; every change goes into the cached objects at once and reaches
// storage when the relationship is saved.
#pragma once

#include <relwrighttrees/cdataobject.h>
#include <relwrighttrees/relwrighttrees_export.h>

#include <afx/cstring.h>
#include <afx/ctreectrl.h>

#include <memory>

class CEdit;
class CImageList;

namespace srvlink2 {
class CRZServer;
class CRZRelationDef;
} // namespace srvlink2

namespace relwright {

class CNodeInfo;
class CRelNodeInfo;

// Posted to the tree with an item: sort the item's siblings, select it.
inline constexpr UINT WM_RELTREE_SORTSELECT = WM_USER + 10;

class RELWRIGHTTREES_EXPORT CRelTree : public CTreeCtrl {
public:
    // Names of relationships and roles are at most this long.
    static constexpr int kNameLimit = 8;

    CRelTree();
    ~CRelTree() override;

    // Registers the window with its drop target and for the data manager's
    // notices; a tree attached to a dialog's control (the storage settings
    // dialog's) does neither.
    BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID);

    void Fill(srvlink2::CRZServer* pServer, CObject* pSelect, int bRefresh);
    void SetCaption(const CString& strCaption) { m_strCaption = strCaption; }
    void Clear();
    HTREEITEM InsertNode(const CString& strText, HTREEITEM hParent, CRelNodeInfo* pRecord, CObject* pSelect);
    BOOL SaveModified();
    void SaveNode(HTREEITEM hItem);

    void NewRelationship();
    void NewRole();
    void Rename();
    void DeleteSelected();
    void Paste(CNodeInfo* pCopied);
    void CollapseAll(HTREEITEM hItem);
    // Expands the item and every item below it.
    void ExpandAll(HTREEITEM hItem);
    // Moves a role attribute between the keys and the other attributes.
    void ToggleKey();
    // Whether the change-index command applies to the selected attribute.
    bool CanChangeIndex();
    // Asks for a new index of the attribute inside the selected attribute's
    // path; an index that names an attribute the role holds is said and not
    // taken.
    void ChangeIndex();

    BOOL SetRoleBusinessObject(const CString& strName, const CString& strVersion, CPoint point);
    // An attribute the role's business object holds already (key or not)
    // is refused (FALSE); the drag over it shows no drop either.
    BOOL AddRoleAttribute(const CString& strPath, CPoint point);
    BOOL SetRoleStringType(const CString& strText, CPoint point);
    BOOL MoveRoleAttribute(HTREEITEM hDragged, CPoint point);
    CRelNodeInfo* GetNodeAt(CPoint point) const;
    CRelNodeInfo* GetRecord(HTREEITEM hItem) const;
    // Opens the label edit, with the name limit for relationships and roles.
    CEdit* EditLabel(HTREEITEM hItem);
    // Deletes the item with the items below it, their records first.
    void DeleteNode(HTREEITEM hItem);
    // Whether the item is still in the tree.
    bool FindItem(HTREEITEM hItem, HTREEITEM hFrom = nullptr) const;

    // The item whose record holds the object, or null.
    HTREEITEM FindObject(const CObject* pObject, HTREEITEM hFrom = nullptr) const;

    // The hook that asks for a new index (the index dialog by default):
    // takes the old index, answers whether one was given.
    bool (*m_pAskIndex)(CWnd* pParent, CString& strIndex) = nullptr;
    // Called after a node's record is deleted (the view forgets a copied node).
    void (*m_pRecordGone)(CWnd* pOwner, CNodeInfo* pRecord) = nullptr;
    CWnd* m_pRecordOwner = nullptr;
    // The program's part of the context menus' commands: the palette, and
    // Relkeeper for a relationship (given the owner above).
    void (*m_pShowPalette)(CWnd* pOwner) = nullptr;
    void (*m_pStartRelkeeper)(CWnd* pOwner, const CString& strRelationship) = nullptr;

    bool m_bNewIsStatic = true;
    srvlink2::CRZServer* m_pServer = nullptr;
    CString m_strCaption;
    CDropTargetDestBusObj m_dropTarget;
    int m_bNewNode = 0;
    int m_bContextMenu = 1;
    HTREEITEM m_hSelectItem = nullptr;

protected:
    afx_msg void OnDestroy();
    afx_msg void OnRButtonDown(UINT nFlags, CPoint point);
    afx_msg void OnBeginLabelEdit(NMHDR* pNMHDR, LRESULT* pResult);
    afx_msg void OnEndLabelEdit(NMHDR* pNMHDR, LRESULT* pResult);
    afx_msg void OnDeleteItem(NMHDR* pNMHDR, LRESULT* pResult);
    afx_msg void OnItemExpanding(NMHDR* pNMHDR, LRESULT* pResult);
    afx_msg void OnBeginDrag(NMHDR* pNMHDR, LRESULT* pResult);
    afx_msg LRESULT OnSortSelect(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnObjectNotice(WPARAM wParam, LPARAM lParam);
    // Command 32780: a new relationship, static unless lParam is 0.
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    afx_msg void OnRename(UINT nId);
    afx_msg void OnDelete();
    afx_msg void OnNewRole();
    afx_msg void OnToggleKey();
    afx_msg void OnSaveNode();
    afx_msg void OnChangeIndex();
    afx_msg void OnExpandAll();
    afx_msg void OnCollapseAll();
    afx_msg void OnShowPalette();
    afx_msg void OnStartRelkeeper();
    afx_msg void OnStorageSettings();
    DECLARE_MESSAGE_MAP()

private:
    // Ends a label edit (the notice's work, also after a refused name).
    void EndEdit(HTREEITEM hItem, const char* pszText, LRESULT* pResult);
    void StartEdit(HTREEITEM hItem);
    void DropImages();
    void DeleteAllRecords();
    void ForgetRecord(CRelNodeInfo* pRecord);
    // A project-mode copy: the source's roles, database settings and flags.
    static void CopyDefinition(srvlink2::CRZRelationDef& source, srvlink2::CRZRelationDef& target);

    std::unique_ptr<CImageList> m_pImages;
    bool m_bRegistered = false;
};

} // namespace relwright
