// CExprBuilderDialog: what the expression builders of the code editors
// share. A tree of categories whose items each carry a kind and an object (a
// category of the server holds one unread mark until it is first unfolded),
// a list of the chosen item's members, the functions of its category (the
// chosen one's line shown below them), a row of operator buttons and the
// expression being written. The insert commands put the tree item, the
// member or an operator (followed by the expression marker) at the caret,
// in place of the selection. The derived dialog names the controls of its
// template, fills the tree and the lists, and routes its controls'
// notifications to the handlers here in its own message map.
#pragma once

#include <utils/utils_export.h>

#include <afx/cdialog.h>
#include <afx/cedit.h>
#include <afx/clistbox.h>
#include <afx/cstringarray.h>
#include <afx/ctreectrl.h>

#include <memory>
#include <vector>

class CObject;

class UTILS_EXPORT CExprBuilderDialog : public CDialog {
public:
    // The mark left behind an operator or a call for what is to follow.
    static constexpr const char* kMarker = " <<Expr>>";
    // The one child of a category not read yet.
    static constexpr const char* kDummy = "Dummy";
    // The operators of the operator buttons, in the order of their ids.
    static constexpr const char kOperators[] = "+-*/&|=<>~%!";

    // The template's controls.
    struct Controls {
        int nTree;
        int nMembers;
        int nFunctions;
        int nExpression;
        int nMembersCaption;
        int nFunctionsCaption;
        int nDescription;
        UINT nFirstOperator; // the button of kOperators[0]; the others follow it
    };

    ~CExprBuilderDialog() override;
    CExprBuilderDialog(const CExprBuilderDialog&) = delete;
    CExprBuilderDialog& operator=(const CExprBuilderDialog&) = delete;

    // Replaces the expression's selection by the text (and the marker when
    // asked), the caret behind it.
    void InsertEditString(const CString& strText, bool bMarker);
    // The kind of a tree item; 0 for one without a record (an unread mark).
    int GetItemKind(HTREEITEM hItem) const;
    // The object of a tree item's record (not owned; null without one).
    CObject* GetItemObject(HTREEITEM hItem) const;

    CTreeCtrl& GetTree() { return m_tree; }
    const CStringArray& GetApiLines() const { return m_apiLines; }

protected:
    CExprBuilderDialog(UINT nIDTemplate, CWnd* pParent, const Controls& controls);

    // Binds the tree, the two lists and the expression.
    void DoDataExchange(CDataExchange* pDX) override;

    // A tree item with its record; without an image the item has the tree's
    // default.
    HTREEITEM AddTreeItem(HTREEITEM hParent, const CString& strText, int nKind, CObject* pObject, int nImage = -1);
    void SetItemObject(HTREEITEM hItem, CObject* pObject);
    // A category of the server gets an unread mark; TakeUnreadMark removes
    // it and says whether it was there (the category is read once).
    void AddUnreadMark(HTREEITEM hCategory);
    bool TakeUnreadMark(HTREEITEM hCategory);
    // Reads the items of a category unfolded (each derived dialog its own).
    virtual void FillCategory(HTREEITEM hItem) = 0;

    // The captions of the members and functions and the description emptied
    // (a new tree item was chosen); a caption shown with its colon.
    void ClearCaptions();
    void ShowCaption(int nControl, const CString& strText);

    // The handlers the derived message map names.
    afx_msg void OnItemExpanded(NMHDR* pNMHDR, LRESULT* pResult);
    afx_msg void OnFunctionChanged();
    afx_msg void OnOperator(UINT nID);
    afx_msg void OnInsertItem();
    afx_msg void OnInsertMember();
    afx_msg void OnClear();

    CTreeCtrl m_tree;
    CListBox m_members;
    CListBox m_functions;
    CEdit m_expression;
    // The stored line of each function, by the item data of its entry.
    CStringArray m_apiLines;

private:
    struct ItemRecord {
        int nKind;
        CObject* pObject;
    };
    ItemRecord* RecordOf(HTREEITEM hItem) const;

    Controls m_controls;
    std::vector<std::unique_ptr<ItemRecord>> m_records;
};
