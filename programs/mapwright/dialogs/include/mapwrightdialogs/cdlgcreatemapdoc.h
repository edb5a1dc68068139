// CDlgCreateMapDoc: what the HTML documentation of a map is made of: the
// project, one map or a pair of maps with their options, the contents
// (map and Java code, map only, code only) and the output file. Ends with
// 1 (OK), 3 (create and open the file afterwards) or 2 (Cancel).
#pragma once

#include <mapwrightdialogs/mapwrightdialogs_export.h>

#include <afx/ccombobox.h>
#include <afx/cdialog.h>
#include <afx/cstring.h>
#include <afx/cstringarray.h>

namespace mapwright {

struct DocumentationOptions;

class MAPWRIGHTDIALOGS_EXPORT CDlgCreateMapDoc : public CDialog {
public:
    explicit CDlgCreateMapDoc(CWnd* pParent = nullptr);
    BOOL OnInitDialog() override;
    void OnOK() override;

    // The output path after browsing: ".htm" appended unless it ends in
    // ".htm" or ".html" (any case).
    static CString BrowsedPath(const CString& strPath);
    // The output path on OK: ".htm" appended when it holds no "." at all.
    static CString ConfirmedPath(const CString& strPath);

    CComboBox m_projectBox;
    CString m_strOutputPath;
    int m_nContents = -1;
    int m_bTwoMaps = FALSE;
    CString m_strProject;
    CString m_strFirstMap;
    CString m_strSecondMap;
    BYTE m_bFirstOption = FALSE;
    BYTE m_bSecondOption = FALSE;
    CComboBox m_firstMapBox;
    CComboBox m_secondMapBox;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    // Reads the fields from the controls (the map names from the boxes'
    // selected items).
    void ReadFields();
    void UpdateButtons();
    void EnableSecondMap();
    // Refills a map box as its list drops down.
    void FillMapBox(bool bFirst);
    // A choice, or a drop-down closed without one (the name stays).
    void OnMapChosen(bool bFirst);
    void OnBrowse();
    void OnCreateAndOpen();
    // The project's maps, and the maps the role query names for the other
    // map of the pair (bRole: the other map is the second), from the server.
    virtual void ListAllMaps(const CString& strProject, CStringArray& names);
    virtual void ListMapsByRole(const CString& strProject, const CString& strOther, bool bRole, CStringArray& names);
};

// Runs the dialog preset with the options' project and first map; on OK or
// create-and-open the options hold what was chosen. The dialog's result.
MAPWRIGHTDIALOGS_EXPORT int RunDocumentationDialog(CWnd* pParent, DocumentationOptions& options);

} // namespace mapwright
