// CDlgFileName: every open connector in one table, where the user gives
// each a project (project mode) or a file (file mode) at once; the caller
// fills the map of the mode before the dialog runs and reads it after OK.
// CFileNameGrid is its table.
#pragma once

#include <connwrightdialogs/connwrightdialogs_export.h>

#include <utils/ztgridcommon.h>

#include <afx/cdialog.h>
#include <afx/cmap.h>
#include <afx/cmapstringtostring.h>
#include <afx/cstring.h>

class CGridStyle;

namespace srvlink2 {
class CRZConnectorXML;
}

namespace connwright {

class IConnectorDialogHost;

// File path to the connector document saved there (the caller's).
using CFileToConnectorMap = CMap<CString, const char*, srvlink2::CRZConnectorXML*, srvlink2::CRZConnectorXML*>;

class CONNWRIGHTDIALOGS_EXPORT CFileNameGrid : public CZTGridCommon {
public:
    CFileNameGrid();
    void OnGridInitialUpdate() override;
    // A click on a cell's button goes to the dialog around the grid.
    BOOL OnClickedButtonRowCol(ROWCOL nRow, ROWCOL nCol) override;

    // Cell controls of the table besides the kit's own.
    static constexpr WORD kProjectChoice = 52528; // a project from the list, stored as its name
    static constexpr WORD kReadOnlyText = 52513;
    static constexpr WORD kFileEdit = 52512;
    static constexpr WORD kBrowseButton = 52514;
};

class CONNWRIGHTDIALOGS_EXPORT CDlgFileName : public CDialog {
public:
    // Title and label keep the template's texts when empty; bProjects
    // chooses the mode; pHost lists the projects offered in project mode.
    CDlgFileName(const CString& strTitle, const CString& strLabel, bool bProjects, CWnd* pParent = nullptr,
                 IConnectorDialogHost* pHost = nullptr);

    BOOL OnInitDialog() override;
    void OnOK() override;

    // A file for the row's connector (the button in column 3).
    void Browse(ROWCOL nRow);
    // The texts shown after a connector's name, by broker kind.
    static CString BrokerSuffix(int nBroker);

    CString m_strTitle;
    CString m_strLabel;
    bool m_bProjects;
    CFileNameGrid m_grid;
    // Project mode: connector name to project name ("<None>": none).
    CMapStringToString m_connectorToProject;
    // File mode: file path to connector document.
    CFileToConnectorMap m_fileToConnector;

protected:
    afx_msg void OnSize(UINT nType, int cx, int cy);
    DECLARE_MESSAGE_MAP()

private:
    void FillProjects();
    void FillFiles();
    // A row: the connector's read-only cell (its text and data in
    // connector), the project or file strValue beside it.
    void AddRow(CGridStyle connector, const CString& strValue);
    // The columns share the grid's width: 30% the connector, 60% the
    // project or file, 10% the browse buttons.
    void FitColumns();

    IConnectorDialogHost* m_pHost;
};

} // namespace connwright
