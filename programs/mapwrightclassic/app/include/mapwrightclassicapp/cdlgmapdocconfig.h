// CDlgMapDocConfig: what the HTML map documentation covers: the native map,
// optionally a second, related one, the documentation option (mapped,
// unmapped or all attributes) and the output file. The two drop-down lists
// hold the server's map names, each filtered by the other list's map and
// asked for at most once per filter until Refresh. "Document and show"
// (IDC_DOC_SHOW) and "Document" (IDC_DOC_ONLY) close it, each its own
// result, only once the settings hold: the output file then ends in ".htm"
// or ".HTM" and an existing file is replaced only after a question.
#pragma once

#include <mapwrightclassicapp/mapwrightclassicapp_export.h>

#include <mapwrightclassicdocs/mapdocsettings.h>

#include <afx/cdialog.h>

namespace mapwrightclassic {

class MAPWRIGHTCLASSICAPP_EXPORT CDlgMapDocConfig : public CDialog {
public:
    // names gives the server's map names (MapDocNameLists); without one the
    // data manager is asked in place.
    CDlgMapDocConfig(CWnd* pParent, const CString& strMap, MapDocNameLists::NameSource names = {});

    BOOL OnInitDialog() override;

    // The documentation mode of the chosen option (MapDocMapped, ...).
    int Mode() const { return MapDocModeOf(m_bOption1 != FALSE, m_bOption2 != FALSE); }

    CString m_strSecondMap;
    CString m_strMap;
    CString m_strOutput;
    int m_bIncludeSecond = FALSE;
    int m_bOption1 = TRUE;
    int m_bOption2 = FALSE;
    int m_bOption3 = FALSE;

    afx_msg void FillMapList();
    afx_msg void FillSecondMapList();
    afx_msg void OnRefresh();
    afx_msg void OnBrowse();
    // Whether the settings hold (after each refusal's message).
    bool ValidateSettings();

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    afx_msg void OnIncludeSecond();
    afx_msg void OnDocumentAndShow();
    afx_msg void OnDocumentOnly();
    DECLARE_MESSAGE_MAP()

private:
    void ShowList(int nID, const std::vector<CString>& names, const CString* pSelect);

    MapDocNameLists m_lists;
};

} // namespace mapwrightclassic
