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
// m_strExpression. The tree's records, the insertions at the caret and the
// operator buttons are those of every expression builder (CExprBuilderDialog).
#pragma once

#include <mapwrightclassicapp/mapwrightclassicapp_export.h>

#include <mapwrightclassictools/capilistfile.h>

#include <utils/exprbuilderdialog.h>

#include <vector>

namespace mapwrightclassic {

class CObjMapBODefAttr;

class MAPWRIGHTCLASSICAPP_EXPORT CDlgExpBuilder : public CExprBuilderDialog {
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

    HTREEITEM GetCategoryItem(int nKind) const;
    CListBox& GetMembers() { return m_members; }
    CListBox& GetFunctions() { return m_functions; }

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    // The records' objects are the data manager's definitions.
    void FillCategory(HTREEITEM hItem) override;
    afx_msg void OnSelChanged(NMHDR* pNMHDR, LRESULT* pResult);
    afx_msg void OnInsertFunction();
    DECLARE_MESSAGE_MAP()

private:
    void FillAPIList(UINT nCategory);
    CString NativeMapCall(const CString& strMap);

    CApiListFile m_api;
};

} // namespace mapwrightclassic
