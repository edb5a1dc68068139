/*
 * Asks for what is needed to document one map or two: the map names, the output file and three
 * options. The name lists are filled when a box drops down, through a name source that the
 * constructor's caller can supply; without one the data manager is asked. Each list is fetched
 * with the other box's map as its filter. Both closing buttons pass through the same validation
 * and end the dialog with their own ID, which tells the caller whether to show the result as well.
 */
#include <mapwrightclassicapp/cdlgmapdocconfig.h>

#include "mapwrightclassicres.h"

#include <srvlink/chbxdatamanager.h>
#include <srvlink/crzserver.h>
#include <utilsprior/resourcedll.h>

#include <afx/cdataexchange.h>
#include <afx/cfiledialog.h>
#include <afx/ccombobox.h>
#include <afx/ccmdtarget.h>
#include <afx/msgbox.h>

#include <utility>

namespace mapwrightclassic {

namespace {

// The data manager's names, asked in place: all native maps, or those the
// server relates to a map; none while logged off or when the call fails.
std::vector<CString> DataManagerNames(const CString& filter, int nRelation)
{
    std::vector<CString> names;
    srvlink::CDataManager* pDm = srvlink::CDataManager::InitInstance();
    if (pDm->GetServer() == nullptr)
        return names;
    // An empty filter means there is no other map to relate to, so nRelation plays no part and all
    // names are taken.
    if (filter.IsEmpty()) {
        if (srvlink::MapIdentityArray* pAll = pDm->GetAllNativeMapNames())
            for (INT_PTR i = 0; i < pAll->GetSize(); ++i)
                names.push_back(pAll->GetAt(i).m_strName);
    } else if (CStringArray* pSome = pDm->GetSomeNativeMapNames(filter, nRelation)) {
        for (INT_PTR i = 0; i < pSome->GetSize(); ++i)
            names.push_back(pSome->GetAt(i));
    }
    return names;
}

} // namespace

BEGIN_MESSAGE_MAP(CDlgMapDocConfig, CDialog)
    ON_CBN_DROPDOWN(IDC_DOC_MAP, FillMapList)
    ON_CBN_DROPDOWN(IDC_DOC_SECOND_MAP, FillSecondMapList)
    ON_BN_CLICKED(IDC_DOC_INCLUDE_SECOND, OnIncludeSecond)
    ON_BN_CLICKED(IDC_DOC_REFRESH, OnRefresh)
    ON_BN_CLICKED(IDC_DOC_BROWSE, OnBrowse)
    ON_BN_CLICKED(IDC_DOC_SHOW, OnDocumentAndShow)
    ON_BN_CLICKED(IDC_DOC_ONLY, OnDocumentOnly)
END_MESSAGE_MAP()

CDlgMapDocConfig::CDlgMapDocConfig(CWnd* pParent, const CString& strMap, MapDocNameLists::NameSource names)
    : CDialog(IDD_MAP_DOC_CONFIG, pParent),
      m_strMap(strMap),
      m_lists(names ? std::move(names) : MapDocNameLists::NameSource(DataManagerNames))
{}

// The three options are not exchanged here: OnInitDialog sets their check boxes and
// ValidateSettings reads them, so UpdateData alone does not refresh their members.
void CDlgMapDocConfig::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_CBString(pDX, IDC_DOC_SECOND_MAP, m_strSecondMap);
    DDX_CBString(pDX, IDC_DOC_MAP, m_strMap);
    DDX_Check(pDX, IDC_DOC_INCLUDE_SECOND, m_bIncludeSecond);
    DDX_Text(pDX, IDC_DOC_OUTPUT, m_strOutput);
}

BOOL CDlgMapDocConfig::OnInitDialog()
{
    CDialog::OnInitDialog();
    CheckDlgButton(IDC_DOC_INCLUDE_SECOND, m_bIncludeSecond);
    if (auto* pMaps = dynamic_cast<CComboBox*>(GetDlgItem(IDC_DOC_MAP))) {
        pMaps->EnableWindow(TRUE);
        pMaps->ResetContent();
        // The given map becomes the sole item, so the box shows it without asking for any names.
        // AddString returns the item's index, which is what SetCurSel needs.
        pMaps->SetCurSel(pMaps->AddString(m_strMap));
    }
    if (CWnd* pSecond = GetDlgItem(IDC_DOC_SECOND_MAP))
        pSecond->EnableWindow(m_bIncludeSecond);
    CheckDlgButton(IDC_DOC_OPTION1, m_bOption1);
    CheckDlgButton(IDC_DOC_OPTION2, m_bOption2);
    CheckDlgButton(IDC_DOC_OPTION3, m_bOption3);
    UpdateData(FALSE);
    return TRUE;
}

void CDlgMapDocConfig::OnIncludeSecond()
{
    UpdateData(TRUE);
    if (CWnd* pSecond = GetDlgItem(IDC_DOC_SECOND_MAP))
        pSecond->EnableWindow(m_bIncludeSecond);
    if (!m_bIncludeSecond) {
        // Only the first map is documented now.
        m_strSecondMap.Empty();
        // The box must be cleared along with the member, or the next UpdateData(TRUE) would bring
        // the old name back. Dropping the selection and emptying the text covers both a chosen and
        // a typed name.
        if (auto* pSecond = dynamic_cast<CComboBox*>(GetDlgItem(IDC_DOC_SECOND_MAP)))
            pSecond->SetCurSel(-1);
        SetDlgItemText(IDC_DOC_SECOND_MAP, "");
    }
}

// Replaces the contents of one box. When pSelect is given, names must be the first list, since the
// position found there is used as the row in this box.
void CDlgMapDocConfig::ShowList(int nID, const std::vector<CString>& names, const CString* pSelect)
{
    auto* pList = dynamic_cast<CComboBox*>(GetDlgItem(nID));
    if (pList == nullptr)
        return;
    pList->ResetContent();
    for (const CString& name : names)
        pList->AddString(name);
    if (pSelect == nullptr)
        return;
    // The chosen name stays in the box when the list does not hold it.
    const int nAt = m_lists.FindInFirst(*pSelect);
    if (nAt >= 0)
        pList->SetCurSel(nAt);
    else
        pList->SetWindowText(*pSelect);
}

void CDlgMapDocConfig::FillMapList()
{
    // Fetching names may take a while; the cursor is restored when this object goes out of scope.
    CWaitCursor wait;
    UpdateData(TRUE);
    // Taken after UpdateData, so it is the name now in the box, and before ShowList empties that
    // box.
    const CString chosen = m_strMap;
    // When FillFirst returns false, the box is left as it is.
    if (m_lists.FillFirst(m_strSecondMap))
        ShowList(IDC_DOC_MAP, m_lists.First(), &chosen);
}

void CDlgMapDocConfig::FillSecondMapList()
{
    CWaitCursor wait;
    UpdateData(TRUE);
    if (m_lists.FillSecond(m_strMap))
        ShowList(IDC_DOC_SECOND_MAP, m_lists.Second(), nullptr);
}

void CDlgMapDocConfig::OnRefresh()
{
    // Must run before the boxes are cleared: ShowList empties them, and the last UpdateData can
    // only write back what was read here.
    UpdateData(TRUE);
    m_lists.Refresh();
    ShowList(IDC_DOC_MAP, {}, nullptr);
    ShowList(IDC_DOC_SECOND_MAP, {}, nullptr);
    // The names typed or chosen stay.
    UpdateData(FALSE);
}

void CDlgMapDocConfig::OnBrowse()
{
    UpdateData(TRUE);
    // FALSE makes this a save dialog, so a file that does not exist yet can be named.
    CFileDialog dlg(FALSE, ".HTM", m_strOutput, OFN_EXPLORER | OFN_HIDEREADONLY, DllLoadString(IDS_DOC_FILTER), this);
    // Needs a variable of its own, because m_ofn keeps just the pointer and the text must live
    // until DoModal returns.
    const CString title = DllLoadString(IDS_DOC_BROWSE_TITLE);
    dlg.m_ofn.lpstrTitle = title;
    if (dlg.DoModal() != IDOK)
        return;
    m_strOutput = dlg.GetPathName();
    UpdateData(FALSE);
}

// Reads all settings into the members and returns true only if they can be used; on false the
// dialog stays open for the user to correct them.
bool CDlgMapDocConfig::ValidateSettings()
{
    if (!UpdateData(TRUE))
        return false;
    m_bOption1 = IsDlgButtonChecked(IDC_DOC_OPTION1) != 0;
    m_bOption2 = IsDlgButtonChecked(IDC_DOC_OPTION2) != 0;
    m_bOption3 = IsDlgButtonChecked(IDC_DOC_OPTION3) != 0;
    const MapDocSettingsCheck check = CheckMapDocSettings(m_strMap, m_strSecondMap, m_bIncludeSecond != 0, m_strOutput);
    // A value other than 0 is the string ID of the message to show.
    if (check.nMessage != 0) {
        AfxMessageBox(DllLoadString(check.nMessage), MB_OK | MB_ICONEXCLAMATION);
        return false;
    }
    // Asked only once the settings have passed, and answering No leads back to the dialog.
    if (check.bExists && AfxMessageBox(DllLoadString(kIdsDocOverwrite), MB_YESNO | MB_ICONQUESTION) != IDYES)
        return false;
    // The check's own form of the path replaces the typed one, and UpdateData shows it in the
    // edit.
    m_strOutput = check.outputPath;
    UpdateData(FALSE);
    return true;
}

void CDlgMapDocConfig::OnDocumentAndShow()
{
    if (ValidateSettings())
        EndDialog(IDC_DOC_SHOW);
}

void CDlgMapDocConfig::OnDocumentOnly()
{
    if (ValidateSettings())
        EndDialog(IDC_DOC_ONLY);
}

} // namespace mapwrightclassic
