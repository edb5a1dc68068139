// The property template wizard's sheet, its page base and its first page,
// which names the new template and picks the template it starts from.
#include <connwrightwizard/cappptemplatewizard.h>

#include "connwrightwizardres.h"
#include "wizard_p.h"

#include <srvlink2/srvlink2.h>

#include <utils/afxmessageboxf.h>
#include <utils/listsearch.h>
#include <utils/utilfunc.h>
#include <utils/ztstringarray.h>

#include <afx/cdataexchange.h>
#include <afx/cwinapp.h>
#include <afx/commctrl.h>
#include <afx/msgbox.h>
#include <afx/winmsg.h>
#include <afx/winstyles.h>

#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <system_error>
#include <vector>

namespace connwright {
namespace {

constexpr int kMaxTemplateName = 80;
constexpr int kTemplateColumnWidth = 180;

// The conditions a template reader hands to the children of a dependant's
// template twin are the dependant's own: the wizard reads and writes rules
// through the dependants alone, so these shared entries are dropped and no
// property is left pointing at a rule the wizard replaces.
void DropSharedConditions(srvlink2::QvPropertyList& list)
{
    for (POSITION pos = list.GetHeadPosition(); pos != nullptr;) {
        srvlink2::QvProperty* pProperty = list.GetNext(pos);
        if (pProperty == nullptr)
            continue;
        pProperty->GetConditions().RemoveAll();
        DropSharedConditions(pProperty->GetChildren());
    }
}

bool PathExists(const CString& strPath)
{
    struct stat info {};
    return ::lstat(strPath.GetString(), &info) == 0;
}

} // namespace

// ---- CAppTemplateWizard ----

CAppTemplateWizard::CAppTemplateWizard(CWnd* pParent) : CPropertySheet("", pParent)
{
    m_psh.dwFlags |= PSH_WIZARD;
}

CAppTemplateWizard::~CAppTemplateWizard()
{
    srvlink2::QvProperty::DeleteProperties(m_properties);
}

INT_PTR CAppTemplateWizard::DoModal()
{
    CConnwrightWizardResources resources;
    return CPropertySheet::DoModal();
}

BOOL CAppTemplateWizard::Create(CWnd* pParentWnd, DWORD dwStyle, DWORD dwExStyle)
{
    CConnwrightWizardResources resources;
    return CPropertySheet::Create(pParentWnd, dwStyle, dwExStyle);
}

LRESULT CAppTemplateWizard::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    CConnwrightWizardResources resources;
    return CPropertySheet::WindowProc(message, wParam, lParam);
}

CString CAppTemplateWizard::TemplateFolder()
{
    return HomeDirectory() + "/bin/Data/App";
}

CString CAppTemplateWizard::TemplatePath(const CString& strName)
{
    return TemplateFolder() + "/" + strName;
}

bool CAppTemplateWizard::IsSafeTemplateName(const CString& strName)
{
    if (strName.IsEmpty() || strName.Find("..") >= 0)
        return false;
    for (int i = 0; i < strName.GetLength(); ++i) {
        const auto ch = static_cast<unsigned char>(strName[i]);
        if (ch == '/' || ch == '\\' || ch < 0x20 || ch == 0x7f)
            return false;
    }
    return strName != ".";
}

void CAppTemplateWizard::ReleasePageProperties()
{
    for (int i = 0; i < GetPageCount(); ++i)
        if (auto* pPage = dynamic_cast<CAppTemplateBasePage*>(GetPage(i)); pPage != nullptr && pPage->GetSafeHwnd())
            pPage->ReleaseProperties();
}

bool CAppTemplateWizard::LoadBaseTemplate(const CString& strPath)
{
    ReleasePageProperties();
    srvlink2::QvProperty::DeleteProperties(m_properties);
    // An unreadable base gives an empty template; the wizard goes on.
    srvlink2::QvProperty::LoadAppTemplateFile(strPath, m_properties);
    DropSharedConditions(m_properties);
    return true;
}

bool CAppTemplateWizard::SaveTemplate()
{
    if (m_properties.IsEmpty() || m_properties.GetHead() == nullptr)
        return false;
    // The name was free when it was chosen; a file that has come since is
    // not replaced.
    if (PathExists(m_strNewTemplatePath))
        return false;
    return m_properties.GetHead()->SaveTemplate(m_strNewTemplatePath, m_properties);
}

void CAppTemplateWizard::End()
{
    // Every page's cancel comes here: the first ends the wizard.
    if (m_bEnded)
        return;
    m_bEnded = true;
    ReleasePageProperties();
    srvlink2::QvProperty::DeleteProperties(m_properties);
    CWnd* pParent = m_pParentWnd != nullptr ? m_pParentWnd : GetParent();
    if (pParent != nullptr && pParent->GetSafeHwnd() != nullptr)
        pParent->PostMessage(kWizardClosed, 0, 0);
}

// ---- CAppTemplateBasePage ----

CAppTemplateWizard* CAppTemplateBasePage::GetWizard() const
{
    return dynamic_cast<CAppTemplateWizard*>(GetSheet());
}

void CAppTemplateBasePage::OnCancel()
{
    if (CAppTemplateWizard* pWizard = GetWizard())
        pWizard->End();
    CPropertyPage::OnCancel();
}

// ---- CAppTemplateNamePage ----

BEGIN_MESSAGE_MAP(CAppTemplateNamePage, CAppTemplateBasePage)
    ON_WM_DESTROY()
    ON_EN_CHANGE(IDC_TEMPLATE_SEARCH, OnChangeSearch)
    ON_BN_CLICKED(IDC_TEMPLATE_FIND_NEXT, OnFindNext)
    ON_BN_CLICKED(IDC_TEMPLATE_FIND_PREVIOUS, OnFindPrevious)
    ON_NOTIFY(NM_DBLCLK, IDC_TEMPLATE_LIST, OnDoubleClickList)
    ON_NOTIFY(NM_CLICK, IDC_TEMPLATE_LIST, OnClickList)
    ON_NOTIFY(NM_RCLICK, IDC_TEMPLATE_LIST, OnRightClickList)
    ON_NOTIFY(LVN_KEYDOWN, IDC_TEMPLATE_LIST, OnKeyDownList)
    ON_COMMAND(ID_TEMPLATE_DELETE, OnDeleteTemplate)
    ON_COMMAND(ID_TEMPLATE_RENAME, OnRenameTemplate)
END_MESSAGE_MAP()

CAppTemplateNamePage::CAppTemplateNamePage() : CAppTemplateBasePage(IDD_TEMPLATE_NAME) {}

CAppTemplateNamePage::~CAppTemplateNamePage()
{
    srvlink2::QvProperty::DeleteProperties(m_previewProperties);
    delete m_pPreview;
}

void CAppTemplateNamePage::DoDataExchange(CDataExchange* pDX)
{
    CAppTemplateBasePage::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_TEMPLATE_FIND_NEXT, m_btnFindNext);
    DDX_Control(pDX, IDC_TEMPLATE_FIND_PREVIOUS, m_btnFindPrevious);
    DDX_Control(pDX, IDC_TEMPLATE_LIST, m_templateList);
    DDX_Text(pDX, IDC_TEMPLATE_SEARCH, m_strSearch);
    DDX_Text(pDX, IDC_TEMPLATE_NEW_NAME, m_strNewName);
    DDV_MaxChars(pDX, m_strNewName, kMaxTemplateName);
}

BOOL CAppTemplateNamePage::OnInitDialog()
{
    CAppTemplateBasePage::OnInitDialog();
    m_pPreview = new ZTTreeCtrl;
    m_pPreview->SubclassDlgItem(IDC_TEMPLATE_PREVIEW, this);
    m_templateList.SetExtendedStyle(m_templateList.GetExtendedStyle() | LVS_EX_FULLROWSELECT);
    m_templateList.InsertColumn(0, ConnwrightWizardString(IDS_TEMPLATE_COLUMN), LVCFMT_LEFT, kTemplateColumnWidth);
    FillTemplateList();
    if (CWnd* pSearch = GetDlgItem(IDC_TEMPLATE_SEARCH)) {
        pSearch->SetFocus();
        pSearch->SendMessage(EM_SETSEL, 0, -1);
    }
    m_popupMenu.CreatePopupMenu();
    m_popupMenu.AppendMenu(MF_STRING, ID_TEMPLATE_DELETE, ConnwrightWizardString(IDS_DELETE_TEMPLATE));
    m_popupMenu.AppendMenu(MF_STRING, ID_TEMPLATE_RENAME, ConnwrightWizardString(IDS_RENAME_TEMPLATE_MENU));
    return FALSE;
}

void CAppTemplateNamePage::FillTemplateList()
{
    std::vector<CString> names;
    std::error_code error;
    for (const auto& entry :
         std::filesystem::directory_iterator(CAppTemplateWizard::TemplateFolder().GetString(), error)) {
        std::error_code fileError;
        if (entry.is_regular_file(fileError))
            names.emplace_back(entry.path().filename().string().c_str());
    }
    SortNoCase(names);
    m_templateList.DeleteAllItems();
    for (const CString& strName : names)
        m_templateList.InsertItem(m_templateList.GetItemCount(), strName);
}

BOOL CAppTemplateNamePage::OnSetActive()
{
    if (CAppTemplateWizard* pWizard = GetWizard())
        pWizard->SetWizardButtons(PSWIZB_NEXT);
    return CAppTemplateBasePage::OnSetActive();
}

void CAppTemplateNamePage::Preview(int nItem)
{
    if (nItem < 0)
        nItem = SelectedListItem(m_templateList);
    if (nItem < 0 || nItem >= m_templateList.GetItemCount() || m_pPreview == nullptr)
        return;
    const CString strName = m_templateList.GetItemText(nItem, 0);
    srvlink2::QvProperty::DeleteProperties(m_previewProperties);
    if (CAppTemplateWizard::IsSafeTemplateName(strName))
        srvlink2::QvProperty::LoadAppTemplateFile(CAppTemplateWizard::TemplatePath(strName), m_previewProperties);
    m_pPreview->DeleteAllItems();
    InsertPropertyTree(*m_pPreview, m_previewProperties, TVI_ROOT);
    ExpandTreeBranches(*m_pPreview, TVI_ROOT);
    m_pPreview->Invalidate();
}

void CAppTemplateNamePage::SelectFound(int nFound)
{
    if (nFound >= 0)
        Preview(nFound);
}

void CAppTemplateNamePage::QuickFind()
{
    GetDlgItemText(IDC_TEMPLATE_SEARCH, m_strSearch);
    SelectFound(SearchListFromStart(m_templateList, m_strSearch));
}

void CAppTemplateNamePage::OnChangeSearch()
{
    QuickFind();
}

void CAppTemplateNamePage::OnFindNext()
{
    GetDlgItemText(IDC_TEMPLATE_SEARCH, m_strSearch);
    SelectFound(SearchListNext(m_templateList, m_strSearch));
}

void CAppTemplateNamePage::OnFindPrevious()
{
    GetDlgItemText(IDC_TEMPLATE_SEARCH, m_strSearch);
    SelectFound(SearchListPrevious(m_templateList, m_strSearch));
}

void CAppTemplateNamePage::OnDoubleClickList(NMHDR* /*pNMHDR*/, LRESULT* pResult)
{
    if (CAppTemplateWizard* pWizard = GetWizard())
        pWizard->SendMessage(WM_COMMAND, MAKEWPARAM(ID_WIZNEXT, BN_CLICKED), 0);
    if (pResult != nullptr)
        *pResult = 0;
}

void CAppTemplateNamePage::OnClickList(NMHDR* /*pNMHDR*/, LRESULT* pResult)
{
    BeginWaitCursor();
    Preview();
    EndWaitCursor();
    if (pResult != nullptr)
        *pResult = 0;
}

void CAppTemplateNamePage::OnKeyDownList(NMHDR* pNMHDR, LRESULT* pResult)
{
    const WORD wKey = reinterpret_cast<NMLVKEYDOWN*>(pNMHDR)->wVKey;
    const int nSelected = SelectedListItem(m_templateList);
    const int nLast = m_templateList.GetItemCount() - 1;
    BeginWaitCursor();
    if (wKey == VK_UP)
        Preview(nSelected > 0 ? nSelected - 1 : 0);
    else if (wKey == VK_DOWN)
        Preview(nSelected < 0 ? 0 : std::min(nSelected + 1, nLast));
    EndWaitCursor();
    if (pResult != nullptr)
        *pResult = 0;
}

bool CAppTemplateNamePage::CanChangeSelected()
{
    const int nSelected = SelectedListItem(m_templateList);
    if (nSelected < 0)
        return false;
    const CString strName = m_templateList.GetItemText(nSelected, 0);
    return !strName.IsEmpty() && strName.CompareNoCase("None") != 0;
}

void CAppTemplateNamePage::UpdateMenu()
{
    const UINT nEnable = CanChangeSelected() ? MF_ENABLED : MF_GRAYED;
    m_popupMenu.EnableMenuItem(ID_TEMPLATE_DELETE, MF_BYCOMMAND | nEnable);
    m_popupMenu.EnableMenuItem(ID_TEMPLATE_RENAME, MF_BYCOMMAND | nEnable);
}

void CAppTemplateNamePage::OnRightClickList(NMHDR* /*pNMHDR*/, LRESULT* pResult)
{
    UpdateMenu();
    CPoint point;
    GetCursorPos(&point);
    m_popupMenu.TrackPopupMenu(TPM_LEFTALIGN | TPM_RIGHTBUTTON, point.x, point.y, this);
    if (pResult != nullptr)
        *pResult = 0;
}

void CAppTemplateNamePage::OnDeleteTemplate()
{
    if (!CanChangeSelected())
        return;
    const int nSelected = SelectedListItem(m_templateList);
    const CString strName = m_templateList.GetItemText(nSelected, 0);
    if (!CAppTemplateWizard::IsSafeTemplateName(strName) || ::unlink(CAppTemplateWizard::TemplatePath(strName)) != 0)
        return;
    // The neighbour below (else above) becomes the selection.
    const int nNext = nSelected + 1 < m_templateList.GetItemCount() ? nSelected + 1 : nSelected - 1;
    const CString strNext = nNext >= 0 ? m_templateList.GetItemText(nNext, 0) : CString();
    m_templateList.DeleteItem(nSelected);
    SetDlgItemText(IDC_TEMPLATE_SEARCH, strNext);
    QuickFind();
    UpdateMenu();
}

void CAppTemplateNamePage::OnRenameTemplate()
{
    if (!CanChangeSelected())
        return;
    const int nSelected = SelectedListItem(m_templateList);
    const CString strOld = m_templateList.GetItemText(nSelected, 0);
    CDlgWizardName dlg(ConnwrightWizardString(IDS_RENAME_TEMPLATE), strOld, this);
    if (dlg.DoModal() != IDOK || dlg.m_strName == strOld)
        return;
    if (!CAppTemplateWizard::IsSafeTemplateName(dlg.m_strName) || !CAppTemplateWizard::IsSafeTemplateName(strOld)) {
        AfxMessageBox(ConnwrightWizardString(IDS_TEMPLATE_NAME_REFUSED), MB_OK | MB_ICONEXCLAMATION);
        return;
    }
    // Never onto an existing file: the rename itself refuses one, so no
    // file can slip in between a check and the rename.
    if (::renameat2(AT_FDCWD, CAppTemplateWizard::TemplatePath(strOld), AT_FDCWD,
                    CAppTemplateWizard::TemplatePath(dlg.m_strName), RENAME_NOREPLACE) != 0) {
        if (errno == EEXIST)
            AfxMessageBox(ConnwrightWizardString(IDS_TEMPLATE_NAME_REFUSED), MB_OK | MB_ICONEXCLAMATION);
        return;
    }
    m_templateList.SetItemText(nSelected, 0, dlg.m_strName);
}

LRESULT CAppTemplateNamePage::OnWizardNext()
{
    if (!UpdateData(TRUE))
        return -1;
    m_strNewName.Trim();
    if (m_strNewName.IsEmpty()) {
        AfxMessageBox(ConnwrightWizardString(IDS_NO_TEMPLATE_NAME), MB_OK);
        return -1;
    }
    if (!CUtilFunc::ValidateName(QVOBJ_CONNECTOR, m_strNewName, 1))
        return -1;
    if (!CAppTemplateWizard::IsSafeTemplateName(m_strNewName)) {
        AfxMessageBox(ConnwrightWizardString(IDS_TEMPLATE_NAME_REFUSED), MB_OK | MB_ICONEXCLAMATION);
        return -1;
    }
    const int nSelected = SelectedListItem(m_templateList);
    if (nSelected < 0) {
        MessageBox(ConnwrightWizardString(IDS_NOTHING_CHOSEN), ConnwrightWizardString(IDS_NOTHING_CHOSEN_CAPTION),
                   MB_OK | MB_ICONERROR);
        return -1;
    }
    CAppTemplateWizard* pWizard = GetWizard();
    if (pWizard == nullptr)
        return -1;
    const CString strBase = m_templateList.GetItemText(nSelected, 0);
    pWizard->m_strBaseTemplatePath = CAppTemplateWizard::TemplatePath(strBase);
    pWizard->m_strNewTemplatePath = CAppTemplateWizard::TemplatePath(m_strNewName);
    pWizard->m_strNewTemplateName = m_strNewName;
    if (PathExists(pWizard->m_strNewTemplatePath)) {
        AfxMessageBoxF(MB_OK, ConnwrightWizardString(IDS_TEMPLATE_EXISTS).GetString(),
                       pWizard->m_strNewTemplatePath.GetString());
        return -1;
    }
    pWizard->LoadBaseTemplate(CAppTemplateWizard::IsSafeTemplateName(strBase) ? pWizard->m_strBaseTemplatePath
                                                                              : CString());
    return 0;
}

void CAppTemplateNamePage::OnDestroy()
{
    // The tree object itself goes with the page.
    if (m_pPreview != nullptr && m_pPreview->GetSafeHwnd() != nullptr)
        m_pPreview->DeleteAllItems();
    CAppTemplateBasePage::OnDestroy();
}

} // namespace connwright
