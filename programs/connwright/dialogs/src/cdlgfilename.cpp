// The table of all open connectors, each given a project or a file.
#include <connwrightdialogs/cdlgfilename.h>

#include <connwrightdialogs/connectordialoghost.h>

#include "connwrightdialogsres.h"
#include "dialogs_p.h"

#include <srvlink2/crzconnectorxml.h>

#include <utils/afxmessageboxf.h>
#include <utils/cheaderbtncontrol.h>
#include <utils/ztstringarray.h>

#include <afx/cfiledialog.h>
#include <afx/crect.h>
#include <afx/msgbox.h>
#include <afx/wingdi.h>
#include <afx/winstyles.h>

#include <gridkit/cgridcontrol.h>
#include <gridkit/cgridrange.h>
#include <gridkit/cgridstyle.h>

#include <vector>

namespace connwright {
namespace {

constexpr int kRowHeaderWidth = 20;
constexpr COLORREF kReadOnlyGrey = 0x02C8C8C8;
constexpr int kMargin = 50;
constexpr int kButtonGap = 10;
constexpr DWORD kBrowseFlags = OFN_OVERWRITEPROMPT | OFN_HIDEREADONLY | OFN_SHOWHELP | OFN_PATHMUSTEXIST;
const char kNoProject[] = "<None>";

// The header font: normal weight.
CGridStyle FileNameHeader(UINT nId)
{
    return CGridStyle().SetValue(ConnwrightDialogString(nId)).SetFont(CGridFont().SetBold(FALSE));
}

// A choice list of "shown\tkey" items whose key is the text itself.
CString KeyedChoices(const CString& strLines)
{
    CString strResult;
    int nStart = 0;
    while (nStart <= strLines.GetLength()) {
        int nEnd = strLines.Find('\n', nStart);
        if (nEnd < 0)
            nEnd = strLines.GetLength();
        const CString strItem = strLines.Mid(nStart, nEnd - nStart);
        if (!strResult.IsEmpty())
            strResult += "\n";
        strResult += strItem + "\t" + strItem;
        nStart = nEnd + 1;
    }
    return strResult;
}

} // namespace

// ---- CFileNameGrid ----

CFileNameGrid::CFileNameGrid() = default;

void CFileNameGrid::OnGridInitialUpdate()
{
    CZTGridCommon::OnGridInitialUpdate();
    RegisterControl(kProjectChoice, new CGridComboBox(this, kProjectChoice, CGridComboBox::Store::Key));
    RegisterControl(kReadOnlyText, new CGridStatic(this, kReadOnlyText));
    RegisterControl(kFileEdit, new CGridEditControl(this, kFileEdit));
    RegisterControl(kBrowseButton, new CHeaderBtnControl(this));
}

BOOL CFileNameGrid::OnClickedButtonRowCol(ROWCOL nRow, ROWCOL nCol)
{
    auto* pDialog = dynamic_cast<CDlgFileName*>(GetParent());
    if (pDialog != nullptr && nRow >= 1 && nCol == 3)
        pDialog->Browse(nRow);
    return TRUE;
}

// ---- CDlgFileName ----

BEGIN_MESSAGE_MAP(CDlgFileName, CDialog)
    ON_WM_SIZE()
END_MESSAGE_MAP()

CDlgFileName::CDlgFileName(const CString& strTitle, const CString& strLabel, bool bProjects, CWnd* pParent,
                           IConnectorDialogHost* pHost)
    : CDialog(IDD_FILE_NAME, pParent, ResHandle<kConnwrightDialogsResources>),
      m_strTitle(strTitle),
      m_strLabel(strLabel),
      m_bProjects(bProjects),
      m_pHost(pHost)
{}

CString CDlgFileName::BrokerSuffix(int nBroker)
{
    switch (nBroker) {
    case srvlink2::HBX_BROKER: return "(HBX)";
    case srvlink2::TORNIX_BROKER: return "(Tornix)";
    case srvlink2::HALVEX_BROKER: return "(Halvex)";
    default: return CString();
    }
}

BOOL CDlgFileName::OnInitDialog()
{
    CDialog::OnInitDialog();
    if (!m_strTitle.IsEmpty())
        SetWindowText(m_strTitle);
    if (!m_strLabel.IsEmpty())
        SetDlgItemText(IDC_FILE_NAME_LABEL, m_strLabel);
    m_grid.SubclassDlgItem(IDC_FILE_NAME_GRID, this);
    if (m_bProjects)
        FillProjects();
    else
        FillFiles();
    return TRUE;
}

void CDlgFileName::FillProjects()
{
    m_grid.SetColCount(2);
    m_grid.SetRowCount(0);
    m_grid.SetStyleRange(CGridRange(0, 1), FileNameHeader(IDS_CONNECTOR_COLUMN));
    m_grid.SetStyleRange(CGridRange(0, 2), FileNameHeader(IDS_PROJECT_CHOICE_COLUMN));
    CZTStringArray projects;
    if (m_pHost != nullptr)
        m_pHost->GetProjectNames(projects);
    CString strChoices = projects.MakeComboCtrlChoiceList();
    strChoices = strChoices.IsEmpty() ? CString(kNoProject) : CString(kNoProject) + "\n" + strChoices;
    m_grid.SetStyleRange(CGridRange().SetCols(2), CGridStyle()
                                                      .SetControl(CFileNameGrid::kProjectChoice)
                                                      .SetChoiceList(KeyedChoices(strChoices))
                                                      .SetInterior(RGB(255, 255, 255)));
    for (POSITION pos = m_connectorToProject.GetStartPosition(); pos != nullptr;) {
        CString strConnector, strProject;
        m_connectorToProject.GetNextAssoc(pos, strConnector, strProject);
        AddRow(CGridStyle().SetValue(strConnector), strProject);
    }
    FitColumns();
}

void CDlgFileName::FillFiles()
{
    m_grid.SetColCount(3);
    m_grid.SetRowCount(0);
    m_grid.SetStyleRange(CGridRange(0, 1), FileNameHeader(IDS_CONNECTOR_COLUMN));
    m_grid.SetStyleRange(CGridRange(0, 2), FileNameHeader(IDS_FILE_COLUMN));
    m_grid.SetStyleRange(CGridRange(0, 3), FileNameHeader(IDS_BROWSE_COLUMN));
    m_grid.SetStyleRange(CGridRange().SetCols(2), CGridStyle().SetControl(CFileNameGrid::kFileEdit));
    m_grid.SetStyleRange(CGridRange().SetCols(3),
                         CGridStyle().SetControl(CFileNameGrid::kBrowseButton).SetValue("..."));
    for (POSITION pos = m_fileToConnector.GetStartPosition(); pos != nullptr;) {
        CString strFile;
        srvlink2::CRZConnectorXML* pDoc = nullptr;
        m_fileToConnector.GetNextAssoc(pos, strFile, pDoc);
        if (pDoc == nullptr)
            continue;
        AddRow(
            CGridStyle().SetValue(pDoc->GetConnectorName() + BrokerSuffix(pDoc->GetBrokerType())).SetItemDataPtr(pDoc),
            strFile);
    }
    FitColumns();
}

void CDlgFileName::AddRow(CGridStyle connector, const CString& strValue)
{
    const ROWCOL nRow = m_grid.GetRowCount() + 1;
    m_grid.SetRowCount(nRow);
    m_grid.SetStyleRange(
        CGridRange(nRow, 1),
        connector.SetControl(CFileNameGrid::kReadOnlyText).SetInterior(kReadOnlyGrey).SetReadOnly(TRUE));
    m_grid.SetValueRange(CGridRange(nRow, 2), strValue);
}

void CDlgFileName::FitColumns()
{
    CRect client;
    m_grid.GetClientRect(&client);
    const int nWidth = client.Width() - kRowHeaderWidth;
    m_grid.SetColWidth(0, 0, kRowHeaderWidth);
    m_grid.SetColWidth(1, 1, nWidth * 30 / 100);
    m_grid.SetColWidth(2, 2, nWidth * 60 / 100);
    // The browse buttons' column of the files.
    if (m_grid.GetColCount() >= 3)
        m_grid.SetColWidth(3, 3, nWidth * 10 / 100);
}

void CDlgFileName::Browse(ROWCOL nRow)
{
    if (nRow < 1 || nRow > m_grid.GetRowCount())
        return;
    const CString strTitle = ConnwrightDialogString(IDS_CHOOSE_FILE_TITLE);
    const CString strFilter = ConnwrightDialogString(IDS_CONFIG_FILE_FILTER);
    CFileDialog dialog(FALSE, ".cfg", m_grid.GetValueRowCol(nRow, 2), kBrowseFlags, strFilter, this);
    dialog.m_ofn.lpstrTitle = strTitle;
    if (dialog.DoModal() == IDOK)
        m_grid.SetValueRange(CGridRange(nRow, 2), dialog.GetPathName());
}

void CDlgFileName::OnOK()
{
    const ROWCOL nRows = m_grid.GetRowCount();
    if (m_bProjects) {
        for (ROWCOL nRow = 1; nRow <= nRows; ++nRow) {
            const CString strConnector = m_grid.GetValueRowCol(nRow, 1);
            m_connectorToProject.SetAt(strConnector, m_grid.GetValueRowCol(nRow, 2));
        }
        EndDialog(IDOK);
        return;
    }
    // One file for two connectors would leave one of them unsaved: the
    // user chooses again, and the caller's map stays as it was.
    CFileToConnectorMap chosen;
    bool bTaken = false;
    for (ROWCOL nRow = 1; nRow <= nRows; ++nRow) {
        const CString strFile = m_grid.GetValueRowCol(nRow, 2);
        CGridStyle style;
        m_grid.GetStyleRowCol(nRow, 1, style);
        auto* pDoc = static_cast<srvlink2::CRZConnectorXML*>(style.GetItemDataPtr());
        srvlink2::CRZConnectorXML* pFirst = nullptr;
        if (chosen.Lookup(strFile, pFirst)) {
            AfxMessageBoxF(MB_OK | MB_ICONEXCLAMATION, ConnwrightDialogString(IDS_FILE_TAKEN).GetString(),
                           pFirst != nullptr ? pFirst->GetConnectorName().GetString() : "", strFile.GetString());
            bTaken = true;
            continue;
        }
        chosen.SetAt(strFile, pDoc);
    }
    if (bTaken)
        return;
    m_fileToConnector.RemoveAll();
    for (POSITION pos = chosen.GetStartPosition(); pos != nullptr;) {
        CString strFile;
        srvlink2::CRZConnectorXML* pDoc = nullptr;
        chosen.GetNextAssoc(pos, strFile, pDoc);
        m_fileToConnector.SetAt(strFile, pDoc);
    }
    EndDialog(IDOK);
}

void CDlgFileName::OnSize(UINT nType, int cx, int cy)
{
    CDialog::OnSize(nType, cx, cy);
    CWnd* pCancel = GetDlgItem(IDCANCEL);
    CWnd* pOk = GetDlgItem(IDOK);
    if (m_grid.GetSafeHwnd() == nullptr || pCancel == nullptr || pOk == nullptr)
        return;
    CRect grid;
    m_grid.GetWindowRect(&grid);
    ScreenToClient(&grid);
    m_grid.MoveWindow(grid.left, grid.top, cx - kMargin - grid.left, cy - kMargin - grid.top);
    CRect cancel;
    pCancel->GetWindowRect(&cancel);
    pCancel->MoveWindow(cx - kButtonGap - cancel.Width(), cy - kButtonGap - cancel.Height(), cancel.Width(),
                        cancel.Height());
    CRect ok;
    pOk->GetWindowRect(&ok);
    pOk->MoveWindow(cx - 2 * kButtonGap - cancel.Width() - ok.Width(), cy - kButtonGap - ok.Height(), ok.Width(),
                    ok.Height());
    Invalidate();
}

} // namespace connwright
