// The documentation options dialog.
#include <mapwrightdialogs/cdlgcreatemapdoc.h>

#include "../res/mapwrightdialogsres.h"
#include "dialogs_p.h"

#include <mapwrightui/cmiscutilsui.h>

#include <mapwrightdoc/cmapwrightdoc.h>
#include <mapwrightdoc/cmapwrighthost.h>
#include <mapwrightdoc/czthbxserver.h>

#include <afx/cdataexchange.h>
#include <afx/cfiledialog.h>
#include <afx/cstringarray.h>
#include <afx/winmsg.h>

namespace mapwright {

namespace {

constexpr UINT kCreateDocHelpId = 40013;
constexpr int kCreateAndOpen = 3;

} // namespace

CDlgCreateMapDoc::CDlgCreateMapDoc(CWnd* pParent) : CDialog(IDD_CREATE_MAP_DOC, pParent, ResHandle<kDialogsResources>)
{}

void CDlgCreateMapDoc::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_DOC_PROJECT, m_projectBox);
    DDX_Control(pDX, IDC_DOC_FIRST_MAP, m_firstMapBox);
    DDX_Control(pDX, IDC_DOC_SECOND_MAP, m_secondMapBox);
    DDX_Radio(pDX, IDC_DOC_CONTENTS, m_nContents);
    DDX_Check(pDX, IDC_DOC_TWO_MAPS, m_bTwoMaps);
    DDX_Text(pDX, IDC_DOC_OUTPUT, m_strOutputPath);
}

BOOL CDlgCreateMapDoc::OnInitDialog()
{
    m_nContents = 0;
    CDialog::OnInitDialog();
    m_nIDHelp = kCreateDocHelpId;
    CStringArray projects;
    CMapwrightDoc::GetServer().GetAllSysdeskProjectNames(projects);
    for (INT_PTR i = 0; i < projects.GetSize(); ++i)
        m_projectBox.AddString(projects[i]);
    if (m_projectBox.GetCount() > 0) {
        m_projectBox.SetCurSel(0);
        m_strProject = CMiscUtilsUi::GetSelectedText(m_projectBox);
    }
    // The preset first map is shown until the list is filled.
    if (!m_strFirstMap.IsEmpty())
        m_firstMapBox.SetCurSel(m_firstMapBox.AddString(m_strFirstMap));
    CheckDlgButton(IDC_DOC_FIRST_OPTION, m_bFirstOption ? BST_CHECKED : BST_UNCHECKED);
    m_bTwoMaps = FALSE;
    CheckDlgButton(IDC_DOC_TWO_MAPS, BST_UNCHECKED);
    EnableSecondMap();
    GetDlgItem(IDOK)->EnableWindow(FALSE);
    GetDlgItem(kCreateAndOpen)->EnableWindow(FALSE);
    return TRUE;
}

void CDlgCreateMapDoc::EnableSecondMap()
{
    const BOOL bEnable = m_bTwoMaps != FALSE;
    for (int nId : {IDC_DOC_SECOND_MAP, IDC_DOC_SECOND_LABEL, IDC_DOC_SECOND_OPTION})
        GetDlgItem(nId)->EnableWindow(bEnable);
    if (!bEnable) {
        m_strSecondMap.Empty();
        m_secondMapBox.SetCurSel(-1);
    }
}

void CDlgCreateMapDoc::ReadFields()
{
    m_bTwoMaps = IsDlgButtonChecked(IDC_DOC_TWO_MAPS) == BST_CHECKED;
    m_bFirstOption = IsDlgButtonChecked(IDC_DOC_FIRST_OPTION) == BST_CHECKED;
    m_bSecondOption = IsDlgButtonChecked(IDC_DOC_SECOND_OPTION) == BST_CHECKED;
    m_strFirstMap = CMiscUtilsUi::GetSelectedText(m_firstMapBox);
    m_strSecondMap = CMiscUtilsUi::GetSelectedText(m_secondMapBox);
    GetDlgItemText(IDC_DOC_OUTPUT, m_strOutputPath);
    m_strProject = CMiscUtilsUi::GetSelectedText(m_projectBox);
    m_nContents = 0;
    for (int i = 0; i < 3; ++i)
        if (IsDlgButtonChecked(i == 0 ? IDC_DOC_CONTENTS : (i == 1 ? IDC_DOC_CONTENTS_MAP : IDC_DOC_CONTENTS_CODE)) ==
            BST_CHECKED)
            m_nContents = i;
}

void CDlgCreateMapDoc::UpdateButtons()
{
    ReadFields();
    const BOOL bEnable = !m_strOutputPath.IsEmpty() && !m_strFirstMap.IsEmpty() &&
                         (!m_bTwoMaps || !m_strSecondMap.IsEmpty()) && m_strOutputPath.Right(1) != "\\";
    GetDlgItem(IDOK)->EnableWindow(bEnable);
    GetDlgItem(kCreateAndOpen)->EnableWindow(bEnable);
}

void CDlgCreateMapDoc::FillMapBox(bool bFirst)
{
    CComboBox& box = bFirst ? m_firstMapBox : m_secondMapBox;
    const CString& strOther = bFirst ? m_strSecondMap : m_strFirstMap;
    box.ResetContent();
    const CString strProject = CMiscUtilsUi::GetSelectedText(m_projectBox);
    if (strProject.IsEmpty())
        return;
    CStringArray names;
    if (strOther.IsEmpty())
        ListAllMaps(strProject, names);
    else
        ListMapsByRole(strProject, strOther, bFirst, names);
    for (INT_PTR i = 0; i < names.GetSize(); ++i)
        box.AddString(names[i]);
    // The list shows the map chosen before while it offers it, nothing else.
    const CString& strOwn = bFirst ? m_strFirstMap : m_strSecondMap;
    box.SetCurSel(strOwn.IsEmpty() ? -1 : box.FindStringExact(-1, strOwn));
}

void CDlgCreateMapDoc::ListAllMaps(const CString& strProject, CStringArray& names)
{
    CZTHBXServer::CMapInfoArray infos;
    CMapwrightDoc::GetServer().GetNativeMapInfos(infos, strProject);
    for (INT_PTR i = 0; i < infos.GetSize(); ++i)
        names.Add(infos[i].m_strName);
}

void CDlgCreateMapDoc::ListMapsByRole(const CString& strProject, const CString& strOther, bool bRole,
                                      CStringArray& names)
{
    CMapwrightDoc::GetServer().GetMapNamesByRole(names, strOther, bRole, strProject);
}

void CDlgCreateMapDoc::OnMapChosen(bool bFirst)
{
    CComboBox& box = bFirst ? m_firstMapBox : m_secondMapBox;
    CString& strName = bFirst ? m_strFirstMap : m_strSecondMap;
    if (box.GetCurSel() >= 0)
        strName = CMiscUtilsUi::GetSelectedText(box);
    else if (!strName.IsEmpty())
        box.SetCurSel(box.FindStringExact(-1, strName)); // cancelled: the name chosen before stays
    UpdateButtons();
}

void CDlgCreateMapDoc::OnBrowse()
{
    ReadFields();
    CFileDialog dialog(FALSE, ".HTM", m_strFirstMap,
                       OFN_EXPLORER | OFN_SHOWHELP | OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT,
                       DialogString(IDS_DOC_FILE_TYPES), this);
    const CString strTitle = DialogString(IDS_DOC_SAVE_TITLE);
    dialog.m_ofn.lpstrTitle = strTitle;
    if (dialog.DoModal() != IDOK)
        return;
    m_strOutputPath = BrowsedPath(dialog.GetPathName());
    SetDlgItemText(IDC_DOC_OUTPUT, m_strOutputPath);
    UpdateButtons();
}

CString CDlgCreateMapDoc::BrowsedPath(const CString& strPath)
{
    CString strLower = strPath;
    strLower.MakeLower();
    const bool bHtml = strPath.GetLength() >= 3 && (strLower.Right(4) == ".htm" || strLower.Right(5) == ".html");
    return bHtml ? strPath : strPath + ".htm";
}

CString CDlgCreateMapDoc::ConfirmedPath(const CString& strPath)
{
    return strPath.Find('.') < 0 ? strPath + ".htm" : strPath;
}

BOOL CDlgCreateMapDoc::OnCommand(WPARAM wParam, LPARAM lParam)
{
    const int nId = LOWORD(wParam);
    const int nCode = HIWORD(wParam);
    const bool bMapBox = nId == IDC_DOC_FIRST_MAP || nId == IDC_DOC_SECOND_MAP;
    if (bMapBox && nCode == CBN_DROPDOWN) {
        FillMapBox(nId == IDC_DOC_FIRST_MAP);
        return TRUE;
    }
    if (bMapBox && (nCode == CBN_SELCHANGE || nCode == CBN_CLOSEUP)) {
        OnMapChosen(nId == IDC_DOC_FIRST_MAP);
        return TRUE;
    }
    if (nId == IDC_DOC_OUTPUT && nCode == EN_CHANGE) {
        UpdateButtons();
        return TRUE;
    }
    if (nId == IDC_DOC_TWO_MAPS && nCode == BN_CLICKED) {
        m_bTwoMaps = IsDlgButtonChecked(IDC_DOC_TWO_MAPS) == BST_CHECKED;
        EnableSecondMap();
        UpdateButtons();
        return TRUE;
    }
    if (nId == IDC_DOC_BROWSE && nCode == BN_CLICKED) {
        OnBrowse();
        return TRUE;
    }
    if (nId == kCreateAndOpen && nCode == BN_CLICKED) {
        OnCreateAndOpen();
        return TRUE;
    }
    return CDialog::OnCommand(wParam, lParam);
}

void CDlgCreateMapDoc::OnOK()
{
    ReadFields();
    if (m_strOutputPath.IsEmpty() || m_strFirstMap.IsEmpty() || (m_bTwoMaps && m_strSecondMap.IsEmpty()))
        return;
    m_strOutputPath = ConfirmedPath(m_strOutputPath);
    SetDlgItemText(IDC_DOC_OUTPUT, m_strOutputPath);
    EndDialog(IDOK);
}

void CDlgCreateMapDoc::OnCreateAndOpen()
{
    OnOK();
    // OK closed the dialog when its fields were complete.
    if (!m_strOutputPath.IsEmpty() && !m_strFirstMap.IsEmpty() && (!m_bTwoMaps || !m_strSecondMap.IsEmpty()))
        EndDialog(kCreateAndOpen);
}

int RunDocumentationDialog(CWnd* pParent, DocumentationOptions& options)
{
    CDlgCreateMapDoc dialog(pParent);
    dialog.m_strProject = options.m_strProject;
    dialog.m_strFirstMap = options.m_strFirstMap;
    const int nResult = static_cast<int>(dialog.DoModal());
    if (nResult == IDOK || nResult == kCreateAndOpen) {
        options.m_nContents = dialog.m_nContents;
        options.m_bChain = dialog.m_bTwoMaps != FALSE;
        options.m_strProject = dialog.m_strProject;
        options.m_strFirstMap = dialog.m_strFirstMap;
        options.m_strSecondMap = dialog.m_bTwoMaps ? dialog.m_strSecondMap : CString();
        options.m_bFirstComments = dialog.m_bFirstOption != FALSE;
        options.m_bSecondComments = dialog.m_bSecondOption != FALSE;
        options.m_strMapPage = dialog.m_strOutputPath;
    }
    return nResult;
}

} // namespace mapwright
