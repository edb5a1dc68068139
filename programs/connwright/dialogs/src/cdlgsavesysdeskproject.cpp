// The project list for saving one connector into a project.
#include <connwrightdialogs/cdlgsavesysdeskproject.h>

#include <connwrightdialogs/connectordialoghost.h>

#include "connwrightdialogsres.h"
#include "dialogs_p.h"

#include <qvcommon2/cprojdlgutils.h>

#include <afx/cdataexchange.h>
#include <afx/commctrl.h>
#include <afx/cstringarray.h>
#include <afx/msgbox.h>
#include <afx/winmsg.h>
#include <afx/winstyles.h>

#include <vector>

namespace connwright {
namespace {

// Shows the host's projects as a sorted list, lets the user find one by typing or stepping, and
// leaves the chosen name in m_strProject. The list's selection decides the result: the search text
// merely moves that selection, and a click or focus on the list writes the selected name back into
// the text. OK and a double click both end in OnOK, which turns to the host a second time, for the
// connectors of the chosen project, and asks before one of the same name is replaced.
constexpr int kProjectColumnWidth = 180;

} // namespace

BEGIN_MESSAGE_MAP(CDlgSaveSysdeskProject, CDialog)
    ON_EN_CHANGE(IDC_SEARCH_TEXT, OnChangeSearch)
    ON_BN_CLICKED(IDC_FIND_NEXT, OnFindNext)
    ON_BN_CLICKED(IDC_FIND_PREVIOUS, OnFindPrevious)
    ON_NOTIFY(NM_CLICK, IDC_PROJECT_LIST, OnClickList)
    ON_NOTIFY(NM_SETFOCUS, IDC_PROJECT_LIST, OnFocusList)
    ON_NOTIFY(NM_DBLCLK, IDC_PROJECT_LIST, OnDoubleClickList)
END_MESSAGE_MAP()

CDlgSaveSysdeskProject::CDlgSaveSysdeskProject(const CString& strConnectorName, IConnectorDialogHost& host,
                                               CWnd* pParent)
    : CDialog(IDD_SAVE_SYSDESK_PROJECT, pParent, ResHandle<kConnwrightDialogsResources>),
      m_strConnectorName(strConnectorName),
      m_host(host)
{}

void CDlgSaveSysdeskProject::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_PROJECT_LIST, m_projectList);
    DDX_Control(pDX, IDC_FIND_NEXT, m_btnFindNext);
    DDX_Control(pDX, IDC_FIND_PREVIOUS, m_btnFindPrevious);
    DDX_Text(pDX, IDC_SEARCH_TEXT, m_strSearch);
}

BOOL CDlgSaveSysdeskProject::OnInitDialog()
{
    // The base call runs the data exchange that attaches m_projectList, so the list cannot be
    // filled before it.
    CDialog::OnInitDialog();
    // The server link reports a console it cannot reach; the list stays empty then.
    CStringArray names;
    m_host.GetProjectNames(names);
    std::vector<CString> sorted;
    for (INT_PTR i = 0; i < names.GetSize(); ++i)
        sorted.push_back(names[i]);
    SortNamesNoCase(sorted);
    FillNameList(m_projectList, ConnwrightDialogString(IDS_PROJECT_COLUMN), kProjectColumnWidth, sorted);
    CWnd* pSearch = GetDlgItem(IDC_SEARCH_TEXT);
    if (pSearch != nullptr) {
        GotoDlgCtrl(pSearch);
        // Selects the whole search text, so the first key typed replaces it.
        pSearch->SendMessage(EM_SETSEL, 0, -1);
    }
    // FALSE keeps the focus set above; TRUE would let the dialog move it to its first control.
    return FALSE;
}

void CDlgSaveSysdeskProject::OnChangeSearch()
{
    // The find buttons search with m_strSearch, not with the control, so the member has to follow
    // each change of the text.
    GetDlgItemText(IDC_SEARCH_TEXT, m_strSearch);
    SearchListFromStart(m_projectList, m_strSearch);
}

void CDlgSaveSysdeskProject::OnFindNext()
{
    SearchListNext(m_projectList, m_strSearch);
}

void CDlgSaveSysdeskProject::OnFindPrevious()
{
    SearchListPrevious(m_projectList, m_strSearch);
}

void CDlgSaveSysdeskProject::CopySelectionToSearch()
{
    const int nSelected = SelectedListItem(m_projectList);
    if (nSelected >= 0)
        SetDlgItemText(IDC_SEARCH_TEXT, m_projectList.GetItemText(nSelected, 0));
}

void CDlgSaveSysdeskProject::OnClickList(NMHDR* /*pNMHDR*/, LRESULT* pResult)
{
    CopySelectionToSearch();
    if (pResult != nullptr)
        *pResult = 0;
}

void CDlgSaveSysdeskProject::OnFocusList(NMHDR* /*pNMHDR*/, LRESULT* pResult)
{
    CopySelectionToSearch();
    if (pResult != nullptr)
        *pResult = 0;
}

void CDlgSaveSysdeskProject::OnDoubleClickList(NMHDR* /*pNMHDR*/, LRESULT* pResult)
{
    OnOK();
    if (pResult != nullptr)
        *pResult = 0;
}

void CDlgSaveSysdeskProject::OnOK()
{
    if (!UpdateData(TRUE))
        return;
    const int nSelected = SelectedListItem(m_projectList);
    if (nSelected < 0) {
        MessageBox(ConnwrightDialogString(IDS_NOTHING_CHOSEN), ConnwrightDialogString(IDS_NOTHING_CHOSEN_CAPTION),
                   MB_OK | MB_ICONERROR);
        return;
    }
    // Stored before the replace question, so after a refusal it already names the project; callers
    // should read it only after IDOK.
    m_strProject = m_projectList.GetItemText(nSelected, 0);
    CStringArray connectors;
    m_host.GetConnectorNames(m_strProject, connectors);
    for (INT_PTR i = 0; i < connectors.GetSize(); ++i) {
        // Names match in any letter case: saving "Payments" into a project that holds "PAYMENTS"
        // counts as a replacement.
        if (connectors[i].CompareNoCase(m_strConnectorName) != 0)
            continue;
        const CString strType = CProjDlgUtils::GetObjTypeName(QVOBJ_CONNECTOR);
        CString strText;
        // The resource text must take three strings in this order: type, connector name, type.
        strText.Format(ConnwrightDialogString(IDS_REPLACE_IN_PROJECT).GetString(), strType.GetString(),
                       m_strConnectorName.GetString(), strType.GetString());
        // An answer other than Yes leaves the dialog open, so another project can be picked.
        if (MessageBox(strText, nullptr, MB_YESNO | MB_ICONWARNING) != IDYES)
            return;
        break;
    }
    EndDialog(IDOK);
}

} // namespace connwright
