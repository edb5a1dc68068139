// The map list, variable deletion and find-and-replace dialogs that the
// map document's commands open: CDlgServerMaps returns the map picked from
// the project's list, CDlgDelBo the variables marked for deletion, and
// CDlgReplace finds and replaces text in the mapping table and in the
// operations' code.
#pragma once

#include <mapwrightdialogs/mapwrightdialogs_export.h>

#include <afx/cbutton.h>
#include <afx/cdialog.h>
#include <afx/clistctrl.h>
#include <afx/cstring.h>
#include <afx/cstringarray.h>

namespace mapwright {

class CMapwrightDoc;

class MAPWRIGHTDIALOGS_EXPORT CDlgServerMaps : public CDialog {
public:
    explicit CDlgServerMaps(CWnd* pParent = nullptr);
    BOOL OnInitDialog() override;
    void OnOK() override;

    CStringArray m_result;
    CListCtrl m_list;
    CButton m_btnPrevious;
    CButton m_btnNext;
    CString m_strFind;
    int m_nCurrent = -1;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    afx_msg void OnChangeFind();
    afx_msg void OnFindNext();
    afx_msg void OnFindPrevious();
    afx_msg void OnItemChanged(NMHDR* pNMHDR, LRESULT* pResult);
    afx_msg void OnDoubleClick(NMHDR* pNMHDR, LRESULT* pResult);
    DECLARE_MESSAGE_MAP()
};

class MAPWRIGHTDIALOGS_EXPORT CDlgDelBo : public CDialog {
public:
    // The pictures of the mark column: unmarked, marked for deletion.
    static constexpr int kUnmarkedImage = 4;
    static constexpr int kMarkedImage = 5;

    explicit CDlgDelBo(CWnd* pParent = nullptr);
    BOOL OnInitDialog() override;
    void OnOK() override;
    // Marks an unmarked row and unmarks a marked one.
    void ToggleMark(int nRow);
    bool IsMarked(int nRow) const;

    CStringArray m_result;
    CListCtrl m_list;
    CButton m_btnDown;
    CButton m_btnUp;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    afx_msg void OnClickList(NMHDR* pNMHDR, LRESULT* pResult);
    afx_msg void OnDoubleClick(NMHDR* pNMHDR, LRESULT* pResult);
    DECLARE_MESSAGE_MAP()
};

class MAPWRIGHTDIALOGS_EXPORT CDlgReplace : public CDialog {
public:
    explicit CDlgReplace(CWnd* pParent = nullptr);
    BOOL OnInitDialog() override;

    int m_bMatchCase = FALSE;
    int m_bSearchCode = TRUE;
    int m_bSearchTable = TRUE;
    CString m_strReplace;
    CString m_strFind;
    BYTE m_bRestart = TRUE;
    BYTE m_bTableFinished = FALSE;
    BYTE m_bCodeFinished = FALSE;
    CMapwrightDoc* m_pDoc = nullptr;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    afx_msg void OnFindNext();
    afx_msg void OnReplace();
    afx_msg void OnReplaceAll();
    afx_msg void OnChangeFind();
    afx_msg void OnSearchScope();
    void UpdateButtons();
    // One step of find next (pReplace null) or replace.
    void Search(const CString* pReplace);
    void ReportEnd();

    // The places searched; the table's through the document's table view.
    virtual void ShowTable();
    virtual bool FindInTable(const CString& strFind, bool bMatchCase, const CString* pReplace);
    virtual void ReplaceAllInTable(const CString& strFind, const CString& strReplace, bool bMatchCase);
    virtual bool FindInCode(const CString& strFind, bool bMatchCase, bool bStartOver, const CString* pReplace);
    virtual void ReplaceAllInCode(const CString& strFind, const CString& strReplace, bool bMatchCase);
    DECLARE_MESSAGE_MAP()
};

} // namespace mapwright
