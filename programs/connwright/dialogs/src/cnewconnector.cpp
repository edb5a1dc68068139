// The new connector dialog: name, broker kind and property template, with
// the template's properties shown as a tree while the user browses.
#include <connwrightdialogs/cnewconnector.h>

#include <connwrightdialogs/connectordialoghost.h>

#include "connwrightdialogsres.h"
#include "dialogs_p.h"

#include <srvlink2/srvlink2.h>

#include <utils/afxmessageboxf.h>
#include <utils/utilfunc.h>

#include <afx/cdataexchange.h>
#include <afx/commctrl.h>
#include <afx/msgbox.h>
#include <afx/winmsg.h>
#include <afx/winstyles.h>

#include <algorithm>
#include <filesystem>
#include <system_error>
#include <vector>

namespace connwright {
namespace {

// Collects a connector name, a broker kind and a template file, and hands them back in members
// once OnOK has passed its checks. A search hit, a click or an arrow key in the list runs
// ShowTemplate, which loads the file into m_templateProperties and mirrors it in the preview tree.
// The tree's items carry raw pointers into that property list, so the two have to be changed
// together. The preview has no say in the result: OnOK reads the list's selection afresh.
constexpr int kMaxConnectorName = 80;
constexpr int kTemplateColumnWidth = 180;

// The names of the files of a folder, sorted ignoring case.
std::vector<CString> TemplateFileNames(const CString& strFolder)
{
    std::vector<CString> names;
    std::error_code error;
    // With the error code, a folder that cannot be opened gives an empty range, and so an empty
    // list, instead of an exception. Subfolders and other entries that are not regular files are
    // left out.
    for (const auto& entry : std::filesystem::directory_iterator(strFolder.GetString(), error)) {
        std::error_code fileError;
        if (entry.is_regular_file(fileError))
            names.emplace_back(entry.path().filename().string().c_str());
    }
    SortNamesNoCase(names);
    return names;
}

// Expands every item from hParent down (the preview has several top-level
// items; the tree's own ExpandAll opens the first one's branch).
void ExpandPreviewBranches(CTreeCtrl& tree, HTREEITEM hParent)
{
    // TVI_ROOT as hParent yields the first top-level item, so one call covers all branches; items
    // without children are passed over.
    for (HTREEITEM h = tree.GetChildItem(hParent); h != nullptr; h = tree.GetNextSiblingItem(h)) {
        if (tree.GetChildItem(h) == nullptr)
            continue;
        tree.Expand(h, TVE_EXPAND);
        ExpandPreviewBranches(tree, h);
    }
}

} // namespace

BEGIN_MESSAGE_MAP(CNewConnector, CDialog)
    ON_EN_CHANGE(IDC_SEARCH_TEXT, OnChangeSearch)
    ON_BN_CLICKED(IDC_FIND_NEXT, OnFindNext)
    ON_BN_CLICKED(IDC_FIND_PREVIOUS, OnFindPrevious)
    ON_NOTIFY(NM_CLICK, IDC_TEMPLATE_LIST, OnClickList)
    ON_NOTIFY(NM_DBLCLK, IDC_TEMPLATE_LIST, OnDoubleClickList)
    ON_NOTIFY(LVN_KEYDOWN, IDC_TEMPLATE_LIST, OnKeyDownList)
    ON_WM_DESTROY()
END_MESSAGE_MAP()

CNewConnector::CNewConnector(bool bProjectMode, const CString& strProject, CWnd* pParent, IConnectorDialogHost* pHost)
    : CDialog(IDD_NEW_CONNECTOR, pParent, ResHandle<kConnwrightDialogsResources>),
      m_bProjectMode(bProjectMode),
      m_strProject(bProjectMode ? strProject : CString()),
      m_pHost(pHost)
{}

CNewConnector::~CNewConnector()
{
    // The tree items that pointed at these properties are already gone, because OnDestroy empties
    // the tree while its window exists.
    srvlink2::QvProperty::DeleteProperties(m_templateProperties);
}

CString CNewConnector::TemplateFolder()
{
    return HomeDirectory() + "/bin/Data/App";
}

void CNewConnector::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_BROKER_KIND, m_brokerChoice);
    DDX_Control(pDX, IDC_FIND_NEXT, m_btnFindNext);
    DDX_Control(pDX, IDC_FIND_PREVIOUS, m_btnFindPrevious);
    DDX_Control(pDX, IDC_TEMPLATE_LIST, m_templateList);
    DDX_Text(pDX, IDC_SEARCH_TEXT, m_strSearch);
    DDX_Text(pDX, IDC_CONNECTOR_NAME, m_strConnectorName);
    // Must directly follow the exchange of the name, since the check applies to the control
    // exchanged last. When the dialog is filled it also limits the edit control, so typing stops
    // at the maximum.
    DDV_MaxChars(pDX, m_strConnectorName, kMaxConnectorName);
}

BOOL CNewConnector::OnInitDialog()
{
    CDialog::OnInitDialog();
    m_preview.SubclassDlgItem(IDC_TEMPLATE_PREVIEW, this);

    // The order of the entries gives the index its meaning: 0 HBX, 1 Tornix, 2 Halvex. In project
    // mode Tornix is absent and Halvex moves up to 1, which OnOK turns back into 2; a change here
    // needs the same change there.
    m_brokerChoice.AddString(ConnwrightDialogString(IDS_BROKER_HBX));
    // A project's connectors are not configured for the message broker.
    if (!m_bProjectMode)
        m_brokerChoice.AddString(ConnwrightDialogString(IDS_BROKER_TORNIX));
    m_brokerChoice.AddString(ConnwrightDialogString(IDS_BROKER_HALVEX));
    m_brokerChoice.SetCurSel(0);

    const std::vector<CString> names = TemplateFileNames(TemplateFolder());
    m_templateFiles.RemoveAll();
    for (const CString& strName : names)
        m_templateFiles.Add(strName);
    FillNameList(m_templateList, ConnwrightDialogString(IDS_TEMPLATE_COLUMN), kTemplateColumnWidth, names);

    CWnd* pSearch = GetDlgItem(IDC_SEARCH_TEXT);
    if (pSearch != nullptr) {
        pSearch->SetFocus();
        pSearch->SendMessage(EM_SETSEL, 0, -1);
    }
    // The focus ends on the name, not on the search text selected above, and the FALSE below keeps
    // it there.
    GotoDlgCtrl(GetDlgItem(IDC_CONNECTOR_NAME));
    return FALSE;
}

void CNewConnector::ShowTemplate(int nItem)
{
    // A negative nItem stands for the list's current selection.
    if (nItem < 0)
        nItem = SelectedListItem(m_templateList);
    // Also catches an empty list: an Up key then passes 0, which is not below the count of 0, and
    // a Down key passes -1, which finds no selection.
    if (nItem < 0 || nItem >= m_templateList.GetItemCount())
        return;
    BeginWaitCursor();
    const CString strPath = TemplateFolder() + "/" + m_templateList.GetItemText(nItem, 0);
    srvlink2::QvProperty::DeleteProperties(m_templateProperties);
    // A file that cannot be read leaves the preview empty; it can still be chosen.
    srvlink2::QvProperty::LoadAppTemplateFile(strPath, m_templateProperties);
    // The old items must go before the new ones are inserted, or InsertProperties would find their
    // names taken and skip properties of the new template.
    m_preview.DeleteAllItems();
    InsertProperties(m_templateProperties, TVI_ROOT);
    // Runs after the insertion because an item without children cannot be expanded.
    ExpandPreviewBranches(m_preview, TVI_ROOT);
    m_preview.Invalidate();
    EndWaitCursor();
}

void CNewConnector::InsertProperties(srvlink2::QvPropertyList& list, HTREEITEM hParent)
{
    for (POSITION pos = list.GetHeadPosition(); pos != nullptr;) {
        srvlink2::QvProperty* pProperty = list.GetNext(pos);
        if (pProperty == nullptr)
            continue;
        // A second property of a name under the same parent is not shown.
        bool bTaken = false;
        // Looks among the siblings under hParent alone, ignoring case. After "Host", a second
        // "host" is dropped together with its children, while the same name under another parent
        // is kept.
        for (HTREEITEM h = m_preview.GetChildItem(hParent); h != nullptr && !bTaken;
             h = m_preview.GetNextSiblingItem(h))
            bTaken = m_preview.GetItemText(h).CompareNoCase(pProperty->GetName()) == 0;
        if (bTaken)
            continue;
        const HTREEITEM hItem = m_preview.InsertItem(pProperty->GetName(), hParent);
        // The item borrows the property; m_templateProperties stays the owner.
        m_preview.SetItemData(hItem, reinterpret_cast<DWORD_PTR>(pProperty));
        InsertProperties(pProperty->GetChildren(), hItem);
    }
}

void CNewConnector::OnChangeSearch()
{
    GetDlgItemText(IDC_SEARCH_TEXT, m_strSearch);
    const int nFound = SearchListFromStart(m_templateList, m_strSearch);
    // Without a match the preview keeps the template it shows.
    if (nFound >= 0)
        ShowTemplate(nFound);
}

void CNewConnector::OnFindNext()
{
    const int nFound = SearchListNext(m_templateList, m_strSearch);
    if (nFound >= 0)
        ShowTemplate(nFound);
}

void CNewConnector::OnFindPrevious()
{
    const int nFound = SearchListPrevious(m_templateList, m_strSearch);
    if (nFound >= 0)
        ShowTemplate(nFound);
}

void CNewConnector::OnClickList(NMHDR* /*pNMHDR*/, LRESULT* pResult)
{
    ShowTemplate();
    if (pResult != nullptr)
        *pResult = 0;
}

void CNewConnector::OnDoubleClickList(NMHDR* /*pNMHDR*/, LRESULT* pResult)
{
    OnOK();
    if (pResult != nullptr)
        *pResult = 0;
}

void CNewConnector::OnKeyDownList(NMHDR* pNMHDR, LRESULT* pResult)
{
    // The notice comes before the list moves its selection, so the neighbour is worked out here
    // and clamped to the ends. With five templates, Down on row 4 gives min(5, 4) = 4 and Up on
    // row 0 gives max(-1, 0) = 0.
    const WORD wKey = reinterpret_cast<NMLVKEYDOWN*>(pNMHDR)->wVKey;
    const int nSelected = SelectedListItem(m_templateList);
    if (wKey == VK_UP)
        ShowTemplate(std::max(nSelected - 1, 0));
    else if (wKey == VK_DOWN)
        ShowTemplate(std::min(nSelected + 1, m_templateList.GetItemCount() - 1));
    if (pResult != nullptr)
        *pResult = 0;
}

void CNewConnector::OnOK()
{
    // The data exchange refuses a name that is too long, with its own message.
    if (!UpdateData(TRUE))
        return;
    const int nChoice = m_brokerChoice.GetCurSel();
    // Done before the open check, which needs the final index. In project mode choice 1 becomes 2;
    // choice 0 stays 0.
    m_nBrokerIndex = m_bProjectMode && nChoice == 1 ? 2 : nChoice;
    if (m_strConnectorName.IsEmpty()) {
        AfxMessageBox(ConnwrightDialogString(IDS_NO_CONNECTOR_NAME), MB_OK | MB_ICONEXCLAMATION);
        return;
    }
    // Without a host this check is skipped. A project's connector is looked up by project, any
    // other by broker kind.
    const bool bOpen =
        m_pHost != nullptr && (m_bProjectMode ? m_pHost->IsProjectConnectorOpen(m_strConnectorName, m_strProject)
                                              : m_pHost->IsConnectorOpen(m_strConnectorName, m_nBrokerIndex));
    if (bOpen) {
        AfxMessageBoxF(MB_OK | MB_ICONEXCLAMATION, ConnwrightDialogString(IDS_CONNECTOR_OPEN).GetString(),
                       m_strConnectorName.GetString());
        return;
    }
    // Shows its own message for a bad name, so none is added here.
    if (!CUtilFunc::ValidateName(QVOBJ_CONNECTOR, m_strConnectorName, 1))
        return;
    const int nTemplate = SelectedListItem(m_templateList);
    if (nTemplate < 0) {
        MessageBox(ConnwrightDialogString(IDS_NOTHING_CHOSEN), ConnwrightDialogString(IDS_NOTHING_CHOSEN_CAPTION),
                   MB_OK | MB_ICONERROR);
        return;
    }
    // Set after the last check, so a refused OK leaves the path as it was.
    m_strTemplatePath = TemplateFolder() + "/" + m_templateList.GetItemText(nTemplate, 0);
    EndDialog(IDOK);
}

void CNewConnector::OnDestroy()
{
    if (m_preview.GetSafeHwnd() != nullptr)
        m_preview.DeleteAllItems();
    CDialog::OnDestroy();
}

} // namespace connwright
