// CDlgExpBuilder: the code pane's expression builder. A tree of categories
// (business objects with their definitions, maps with the server's native
// maps, relationships, strings, the execution context, Zuv functions), the
// members of the item chosen (a definition's attributes, a relationship's
// roles, the context's two variables), the functions of its category from
// "api.txt" (the chosen one's line shown below), twelve operator buttons
// and the expression being written. A category of the server is read when
// it is first unfolded, off the window thread. The insert buttons put the
// tree item, the member or a call of the function at the caret; a native
// map's call is the translator's sub-map call. After OK the caller takes
// m_strExpression.
#pragma once

#include <mapwrightclassicapp/mapwrightclassicapp_export.h>

#include <mapwrightclassictools/capilistfile.h>

#include <afx/cdialog.h>
#include <afx/cedit.h>
#include <afx/clistbox.h>
#include <afx/cstringarray.h>
#include <afx/ctreectrl.h>

#include <memory>
#include <vector>

class CObject;

namespace mapwrightclassic {

class CObjMapBODefAttr;

class MAPWRIGHTCLASSICAPP_EXPORT CDlgExpBuilder : public CDialog {
public:
    // The kinds of the tree's items (each item's record).
    enum Kind {
        KindBusObjCategory = 1,
        KindMapCategory = 2,
        KindNativeMapCategory = 3,
        KindRelationshipCategory = 5,
        KindStringCategory = 6,
        KindContextCategory = 7,
        KindZuvCategory = 8,
        KindBusObj = 9,
        KindNativeMap = 10,
        KindRelationship = 12,
    };
    // The one child of a category not read yet.
    static constexpr const char* kDummy = "Dummy";
    static constexpr const char* kMarker = " <<Expr>>";

    // The function list file: "api.txt" beside the program unless given.
    explicit CDlgExpBuilder(CWnd* pParent = nullptr, const CString& strApiFile = CString());
    ~CDlgExpBuilder() override;

    // In: the attribute whose code is written (may be null); a verb
    // function of a business object takes its variable.
    CObjMapBODefAttr* m_pAttr = nullptr;
    // In: the variables of the map's business objects the set-verb dialog
    // offers.
    std::vector<CString> m_busObjVariables;
    // Out after OK: the expression.
    CString m_strExpression;

    // A call of an API declaration: each placeholder "<n:type name>" takes
    // argument n (a String one in quotes unless the arguments are
    // expressions), one without its argument stays; the prefix before it,
    // with bMarker the expression marker after it.
    static CString BuildApiCall(const CStringArray& args, const CString& strDeclaration, const CString& strPrefix,
                                bool bMarker, bool bQuoteStrings = true);

    // Puts the text at the caret of the expression (with the marker when
    // asked), the caret behind it.
    void InsertEditString(const CString& strText, bool bMarker);
    HTREEITEM GetCategoryItem(int nKind) const;
    int GetItemKind(HTREEITEM hItem) const;
    CTreeCtrl& GetTree() { return m_tree; }
    CListBox& GetMembers() { return m_members; }
    CListBox& GetFunctions() { return m_functions; }
    const CStringArray& GetApiLines() const { return m_apiLines; }

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    afx_msg void OnItemExpanded(NMHDR* pNMHDR, LRESULT* pResult);
    afx_msg void OnSelChanged(NMHDR* pNMHDR, LRESULT* pResult);
    afx_msg void OnFunctionChanged();
    afx_msg void OnOperator(UINT nID);
    afx_msg void OnInsertItem();
    afx_msg void OnInsertMember();
    afx_msg void OnInsertFunction();
    afx_msg void OnClear();
    DECLARE_MESSAGE_MAP()

private:
    struct ItemRecord {
        int nKind;
        CObject* pObject; // the data manager's definition, not owned
    };
    HTREEITEM AddTreeItem(HTREEITEM hParent, const CString& strText, int nKind, CObject* pObject);
    void FillCategory(HTREEITEM hItem);
    void FillAPIList(UINT nCategory);
    void ShowCaption(int nControl, UINT nText);
    CString NativeMapCall(const CString& strMap);

    CApiListFile m_api;
    CStringArray m_apiLines;
    std::vector<std::unique_ptr<ItemRecord>> m_records;
    CTreeCtrl m_tree;
    CListBox m_members;
    CListBox m_functions;
    CEdit m_expression;
};

} // namespace mapwrightclassic
