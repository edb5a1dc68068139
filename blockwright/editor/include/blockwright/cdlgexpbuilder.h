// CDlgExpBuilder: a modal dialog in which the user writes one Java
// expression by picking pieces from lists: the attributes of a business
// object definition, the participants of a relationship, built-in
// variables, operators, and calls read from the file "api.txt" (found with
// the data-file search beside the host program). It never checks the text;
// after OK the result is m_strResult. Object lists come from the current
// project through the server access wrapper.
//
// api.txt: sections begin with a line "[Category]" (the category names
// below, compared exactly); in a section every line holding "=" is a call:
// its signature before the "=", a description after it. A signature is
// shown without its return type; numbered parameters "{1}" and "{2}" take
// the selected object's name and the selected attribute or participant.
// The tree's records, the insertions at the caret and the operator buttons
// are those of every expression builder (CExprBuilderDialog).
#pragma once

#include <blockwrighteditor/blockwrighteditor_export.h>

#include <utils/exprbuilderdialog.h>

#include <afx/cimagelist.h>

#include <cstdio>

namespace blockwright {

class BLOCKWRIGHTEDITOR_EXPORT CDlgExpBuilder : public CExprBuilderDialog {
public:
    // The kinds of the tree's items.
    enum {
        KIND_BUSOBJ_CATEGORY = 1,
        KIND_MAP_CATEGORY = 2,
        KIND_NATIVEMAP_CATEGORY = 3,
        KIND_RELATIONSHIP_CATEGORY = 5,
        KIND_STRING_CATEGORY = 6,
        KIND_CONTEXT_CATEGORY = 7,
        KIND_ZUV_CATEGORY = 8,
        KIND_BUSOBJ = 9,
        KIND_MAP = 10,
        KIND_RELATIONSHIP = 12,
    };

    // Opens api.txt; it stays open while the dialog object lives.
    explicit CDlgExpBuilder(CWnd* pParent = nullptr);
    ~CDlgExpBuilder() override;
    CDlgExpBuilder(const CDlgExpBuilder&) = delete;
    CDlgExpBuilder& operator=(const CDlgExpBuilder&) = delete;

    // Runs the dialog with the editor's resources.
    INT_PTR DoModal() override;

    // The edited text after OK.
    CString m_strResult;

    bool HasApiFile() const { return m_pApiFile != nullptr; }
    // Fills the API list with the entries of a category's section.
    void FillAPIList(const CString& strCategory);
    void PopulateTreeString() {}
    void PopulateTreeContext() {}
    // A call of an entry's displayed name: its method name, then its
    // parameters, each a numbered argument (quoted with the flag) or
    // "<<parameter>>".
    static CString BuildApiCall(const CString& strName, const CStringArray& args, const CString& strPrefix,
                                const CString& strSuffix, bool bQuote);
    // An entry's displayed name and stored line from a line of the file.
    static CString ApiDisplayName(const CString& strSignature);
    static CString ApiStoredLine(const CString& strLine);

    CListBox& GetSymbolList() { return m_members; }
    CListBox& GetApiList() { return m_functions; }
    HTREEITEM GetCategoryItem(int nKind) const;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    void OnOK() override;
    // The records' objects are the project's cached definitions.
    void FillCategory(HTREEITEM hItem) override;
    afx_msg void OnSelChanged(NMHDR* pNMHDR, LRESULT* pResult);
    afx_msg void OnInsertApi();
    DECLARE_MESSAGE_MAP()

private:
    CString MapCall(const CString& strMapName);

    ::CImageList m_images;
    CString m_captions[7];
    std::FILE* m_pApiFile = nullptr;
    HTREEITEM m_hBusObj = nullptr;
    HTREEITEM m_hMap = nullptr;
    HTREEITEM m_hNativeMap = nullptr;
    HTREEITEM m_hRelationship = nullptr;
    HTREEITEM m_hString = nullptr;
    HTREEITEM m_hContext = nullptr;
};

} // namespace blockwright
