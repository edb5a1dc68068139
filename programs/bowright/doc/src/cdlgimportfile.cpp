/*
 * Runs one file dialog for three uses: import, export of a whole project, and plain export of one
 * definition. The two flags given to the constructor pick the title, the visible controls and the
 * checks on the file name. OnInitDialog sets the extra controls up, and the handlers keep them in
 * step with the chosen file type and project. OnFileNameOK copies the control states into members
 * while the window still exists, so the choices can be read after the dialog has closed.
 */
#include <bowrightdoc/cdlgimportfile.h>

#include <bowrightdoc/cboimpexp.h>
#include <bowrightdoc/pendingpaths.h>

#include <bowrightschema/ctornixprofiledlg.h>

#include <bowrightdocids.h>

#include <srvlink/qvobjtype.h>
#include <srvlink2/cdatamanager.h>
#include <srvlink2/crzbusobjdef.h>
#include <srvlink2/ztsysdesk.h>

#include <utils/resourcedll.h>
#include <utils/utilfunc.h>

#include <afx/cbutton.h>
#include <afx/msgbox.h>

namespace bowright {

namespace {

CString Before(const CString& strText, char c)
{
    const int at = strText.Find(c);
    return at >= 0 ? strText.Left(at) : strText;
}

// Quotes are dropped first, and a dot counts only if a character stands between it and the last
// slash. "a.xsd" has slash -1 and dot 1, so 1 > 0 gives "xsd"; ".xsd" has dot 0 and gives an empty
// string, as does "d.x/file", whose dot lies before the slash.
CString Extension(const CString& strName)
{
    CString name = strName;
    name.Remove('"');
    const int slash = name.ReverseFind('/');
    const int dot = name.ReverseFind('.');
    return dot > slash + 1 ? name.Mid(dot + 1) : CString();
}

} // namespace

BEGIN_MESSAGE_MAP(CDlgImportFile, CFileDialog)
    ON_BN_CLICKED(IDC_BROKER_FILES, OnBrokerFilesClicked)
    ON_BN_CLICKED(IDC_BROKER_PROFILE, OnProfile)
    ON_CBN_SELENDOK(IDC_PROJECT_BOX, OnProjectSelected)
END_MESSAGE_MAP()

CDlgImportFile::CDlgImportFile(BOOL bOpen, LPCTSTR lpszDefExt, LPCTSTR lpszFileName, DWORD dwFlags, LPCTSTR lpszFilter,
                               CWnd* pParent, BOOL bProjectExport)
    : CFileDialog(bOpen, lpszDefExt, lpszFileName, dwFlags | OFN_ENABLETEMPLATE | OFN_SHOWHELP, lpszFilter, pParent),
      m_bOpen(bOpen),
      m_bProjectExport(bProjectExport),
      m_strInitialName(lpszFileName != nullptr ? lpszFileName : ""),
      m_strTitle(DllLoadString(IDS_FILE_DIALOG_TITLE))
{
    m_ofn.lpTemplateName = MAKEINTRESOURCE(IDD_IMPORT_FILE);
    m_nRename = m_strInitialName.IsEmpty() ? 0 : 1;
    m_projectBox.m_bEnableWithDefault = true;
}

CDlgImportFile::~CDlgImportFile() = default;

INT_PTR CDlgImportFile::DoModal()
{
    // The title says which use this is.
    if (m_bOpen)
        m_strTitle = DllLoadString(IDS_IMPORT_TITLE);
    else if (m_bProjectExport)
        m_strTitle = DllLoadString(IDS_EXPORT_PROJECT_TITLE);
    else
        m_strTitle = DllLoadString(IDS_EXPORT_TITLE) + " \"" + m_strInitialName + "\"";
    // The structure keeps only a pointer to the text, so the title has to be a member that stays
    // unchanged while the dialog runs.
    m_ofn.lpstrTitle = m_strTitle;
    return CFileDialog::DoModal();
}

void CDlgImportFile::SetDefaultProject(const CString& strProject, bool bEnable)
{
    m_strDefaultProject = strProject;
    m_bProjectEnabled = bEnable;
}

// The box is asked only once OnInitDialog has filled it; before that, without a connection, or
// with nothing selected, the default project is the answer.
CString CDlgImportFile::GetSelectedProject() const
{
    const CString chosen = m_bProjectsListed ? m_projectBox.GetSelectedValue() : CString();
    return chosen.IsEmpty() ? m_strDefaultProject : chosen;
}

BOOL CDlgImportFile::OnInitDialog()
{
    CFileDialog::OnInitDialog();
    const auto show = [this](int nId, bool bShow) {
        if (CWnd* control = GetDlgItem(nId))
            control->ShowWindow(bShow ? SW_SHOW : SW_HIDE);
    };
    const bool plainExport = !m_bOpen && !m_bProjectExport;
    show(IDC_BROKER_FILES, plainExport);
    show(IDC_BROKER_PROFILE, plainExport);
    show(IDC_RENAME_DEFINITION, plainExport);
    show(IDC_KEEP_CLOSED, m_bOpen != FALSE);
    CheckDlgButton(IDC_KEEP_CLOSED, m_nKeepClosed ? BST_CHECKED : BST_UNCHECKED);
    if (plainExport) {
        m_nBrokerFiles = 1;
        CheckDlgButton(IDC_BROKER_FILES, BST_CHECKED);
        CheckDlgButton(IDC_RENAME_DEFINITION, m_nRename ? BST_CHECKED : BST_UNCHECKED);
    }
    // Comes after the check boxes are set, because it reads their states to decide what to enable.
    UpdateControls();
    const bool withProject = m_bOpen || m_bProjectExport;
    if (withProject && srvlink2::ztSysdesk::isConnected() && GetDlgItem(IDC_PROJECT_BOX) != nullptr) {
        m_projectBox.SubclassDlgItem(IDC_PROJECT_BOX, this);
        m_projectBox.m_bEnableWithDefault = m_bProjectEnabled;
        m_projectBox.SetDefaultProject(m_strDefaultProject.IsEmpty() ? nullptr
                                                                     : static_cast<const char*>(m_strDefaultProject));
        m_projectBox.LoadProjects();
        m_bProjectsListed = true;
        if (m_bProjectExport)
            SetDlgItemText(IDC_PROJECT_LABEL, DllLoadString(IDS_PROJECT_EXPORT_LABEL));
    } else {
        show(IDC_PROJECT_LABEL, false);
        show(IDC_PROJECT_BOX, false);
    }
    // Brings the accept button and the proposed file name in line with the preselected project,
    // for which no selection message has come.
    if (m_bProjectExport)
        OnProjectSelected();
    return TRUE;
}

// nIndex counts from 1, as the dialog's filter index does. The strings lie end to end, each closed
// by a null, and an empty one ends the list. With "Schema", "*.xsd", "All", "*.*", index 2 skips
// the first pair and returns "All"; an index past the end returns an empty string.
CString CDlgImportFile::FilterDescription(int nIndex) const
{
    // The filter's strings: description and patterns by turns.
    const char* p = m_ofn.lpstrFilter;
    for (int i = 1; p != nullptr && *p != '\0'; ++i) {
        const CString description = p;
        p += description.GetLength() + 1;
        if (i == nIndex)
            return description;
        p += CString(p).GetLength() + 1;
    }
    return CString();
}

CString CDlgImportFile::FilterPatterns(int nIndex) const
{
    const char* p = m_ofn.lpstrFilter;
    for (int i = 1; p != nullptr && *p != '\0'; ++i) {
        p += CString(p).GetLength() + 1;
        const CString patterns = p;
        if (i == nIndex)
            return patterns;
        p += patterns.GetLength() + 1;
    }
    return CString();
}

bool CDlgImportFile::IsSchemaTypeChosen() const
{
    // An index of 0 is taken as the first filter.
    const int index = GetCurrentFilterIndex() > 0 ? GetCurrentFilterIndex() : 1;
    return FilterDescription(index) == Before(DllLoadString(IDS_FILTER_SCHEMA), '|');
}

void CDlgImportFile::OnTypeChange()
{
    UpdateControls();
}

// Broker files go with the schema type only, and there the rename box is disabled. An unchecked
// box turns indeterminate for that time and goes back to unchecked with another type, while a
// checked one stays checked, so switching types to and fro keeps the person's choice.
void CDlgImportFile::UpdateControls()
{
    if (m_bOpen || GetSafeHwnd() == nullptr)
        return;
    auto* rename = static_cast<CButton*>(GetDlgItem(IDC_RENAME_DEFINITION));
    CWnd* broker = GetDlgItem(IDC_BROKER_FILES);
    if (rename == nullptr || broker == nullptr)
        return;
    CWnd* profile = GetDlgItem(IDC_BROKER_PROFILE);
    if (IsSchemaTypeChosen()) {
        broker->EnableWindow(TRUE);
        if (profile != nullptr)
            profile->EnableWindow(IsDlgButtonChecked(IDC_BROKER_FILES) == BST_CHECKED);
        // The style changes before the state, since a two-state box cannot show the indeterminate
        // one; on the way back the state is cleared before the style.
        rename->SetButtonStyle(BS_AUTO3STATE);
        if (rename->GetCheck() == BST_UNCHECKED)
            rename->SetCheck(BST_INDETERMINATE);
        rename->EnableWindow(FALSE);
    } else {
        broker->EnableWindow(FALSE);
        if (profile != nullptr)
            profile->EnableWindow(FALSE);
        rename->EnableWindow(TRUE);
        if (rename->GetCheck() == BST_INDETERMINATE)
            rename->SetCheck(BST_UNCHECKED);
        rename->SetButtonStyle(BS_AUTOCHECKBOX);
    }
}

void CDlgImportFile::OnBrokerFilesClicked()
{
    m_nBrokerFiles = IsDlgButtonChecked(IDC_BROKER_FILES) == BST_CHECKED ? 1 : 0;
    if (CWnd* profile = GetDlgItem(IDC_BROKER_PROFILE))
        profile->EnableWindow(m_nBrokerFiles != 0 && IsSchemaTypeChosen());
}

void CDlgImportFile::OnProfile()
{
    // The values confirmed there become the program-wide broker properties.
    CTornixProfileDlg dialog(this);
    dialog.DoModal();
}

// A project without definitions cannot be accepted. Otherwise the definition that
// GetBoWithMostChildren picks gives the proposed file name, replacing what was typed.
void CDlgImportFile::OnProjectSelected()
{
    if (!m_bProjectExport)
        return;
    const CString project = GetSelectedProject();
    srvlink2::CDataManager* manager = srvlink2::CDataManager::InitInstance(project);
    CStringList* names = manager->RefreshBONames(0);
    const bool any = names != nullptr && !names->IsEmpty();
    EnableAcceptButton(any ? TRUE : FALSE);
    if (any)
        if (srvlink2::CRZBusObjDef* top = srvlink2::CRZBusObjDef::GetBoWithMostChildren(project))
            SetTypedFileName(top->m_strName);
}

void CDlgImportFile::ReadChoices()
{
    if (GetSafeHwnd() == nullptr)
        return;
    if (GetDlgItem(IDC_KEEP_CLOSED) != nullptr)
        m_nKeepClosed = IsDlgButtonChecked(IDC_KEEP_CLOSED) == BST_CHECKED ? 1 : 0;
    if (GetDlgItem(IDC_BROKER_FILES) != nullptr)
        m_nBrokerFiles = IsDlgButtonChecked(IDC_BROKER_FILES) == BST_CHECKED ? 1 : 0;
    // This can also be the indeterminate value, so OnFileNameOK compares with BST_CHECKED instead
    // of testing for nonzero.
    if (GetDlgItem(IDC_RENAME_DEFINITION) != nullptr)
        m_nRename = static_cast<int>(IsDlgButtonChecked(IDC_RENAME_DEFINITION));
}

// TRUE keeps the dialog open, FALSE lets it close with the name. The choices are read first, so
// that the rename test below sees the current state of the box.
BOOL CDlgImportFile::OnFileNameOK()
{
    ReadChoices();
    if (m_bOpen)
        return FALSE;
    const HWND owner = GetSafeHwnd();
    if (m_bProjectExport) {
        const CString typed = GetTypedFileName();
        // A quoted name is treated like the all-files filter. Typing "order.xsd" with its quotes
        // is therefore refused under any filter, because Extension strips them and finds xsd.
        const bool allFiles = FilterPatterns(GetCurrentFilterIndex()).Find("*.*") >= 0 || typed.Find('"') >= 0;
        if (allFiles && Extension(typed).CompareNoCase("xsd") == 0) {
            ::MessageBox(owner, DllLoadString(IDS_NO_SCHEMA_WITH_ALL_FILES), DllLoadString(IDS_EXPORT_CAPTION),
                         MB_OK | MB_ICONERROR);
            return TRUE;
        }
        return FALSE;
    }
    const CString title = GetFileTitle();
    if (!CUtilFunc::ValidateName(QVOBJ_BUSINESS_OBJECT, title, 1))
        return TRUE;
    if (m_nRename == BST_CHECKED && title != m_strInitialName && m_bRename) {
        CStringList* names = srvlink2::CDataManager::InitInstance()->RefreshBONames(0);
        if (names != nullptr && FindStringNoCase(*names, title, nullptr) != nullptr) {
            ::MessageBox(owner, DesignerMessages().Lookup(25),
                         DllLoadString(IDS_RENAME_CLASH_CAPTION) + m_strInitialName + "\"", MB_OK | MB_ICONERROR);
            return TRUE;
        }
    }
    return FALSE;
}

} // namespace bowright
