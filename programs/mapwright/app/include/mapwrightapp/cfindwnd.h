// CFindWnd: the docking find bar of the main frame. It searches the open
// map two ways: a text search over the top-level attribute names of the
// map's variables and over the code of its operations, and a search for the
// top-level attributes (and verbs) that no operation uses. Results are rows
// of a list; activating a row asks every window of the main frame to select
// that attribute. The frame passes the bar's control notices on to it.
#pragma once

#include <mapwrightapp/mapwrightapp_export.h>

#include <mapwrightui/crelativelayout.h>

#include <afx/cstring.h>
#include <toolkit/secdialogbar.h>

#include <vector>

class CListCtrl;

namespace mapwright {

class CMapwrightDoc;

class MAPWRIGHTAPP_EXPORT CFindWnd : public SECDialogBar {
public:
    // The bar's template and its controls.
    static constexpr UINT kTemplateId = 145;
    static constexpr UINT kTextModeId = 1077;
    static constexpr UINT kUnusedModeId = 1070;
    static constexpr UINT kTextId = 1080;
    static constexpr UINT kNamesId = 1085;
    static constexpr UINT kCodeId = 1086;
    static constexpr UINT kMatchCaseId = 1087;
    static constexpr UINT kTextLabelId = 1090;
    static constexpr UINT kSearchId = 1001;
    static constexpr UINT kResultsId = 1089;
    static constexpr UINT kCloseId = 1094;
    static constexpr UINT kModeGroupId = 1088;
    // The command that goes to the selected result.
    static constexpr UINT kGoToId = 1078;
    // The picture of a match (the document's image list).
    static constexpr int kMatchImage = 5;

    enum Mode { ModeText = 0, ModeUnused = 1 };

    CFindWnd();
    ~CFindWnd() override;

    BOOL Create(CWnd* pParentWnd, DWORD dwStyle, DWORD dwExStyle, UINT nID);
    // The layout of the controls, the result list's columns and styles, and
    // the text search mode checked.
    void Initialize();

    int GetMode() const { return m_nMode; }
    CWnd* GetControl(UINT nID) const;
    CListCtrl* GetResultList() const;

    // The searches on the open document (the commands run them on the one
    // of CMapwrightDoc::GetDoc).
    void Search(CMapwrightDoc& doc);
    void SearchAttributeNames(CMapwrightDoc& doc, const CString& strText, bool bMatchCase);
    void SearchCode(CMapwrightDoc& doc, const CString& strText, bool bMatchCase);
    void SearchUnused(CMapwrightDoc& doc);

protected:
    // The row of the text (exact, any case), made at the top when there is
    // none; nSubItem > 0 gets the match picture.
    int MarkRow(const CString& strText, int nSubItem);
    void EnableTextSearch(bool bEnable);
    void RecalcLayout();

    afx_msg void OnSize(UINT nType, int cx, int cy);
    afx_msg void OnSearch();
    afx_msg void OnTextMode();
    afx_msg void OnUnusedMode();
    afx_msg void OnGoTo();
    DECLARE_MESSAGE_MAP()

private:
    int m_nMode = ModeText;
    CRelativeLayout m_layout;
    std::vector<UINT> m_textSearchIds;
};

} // namespace mapwright
