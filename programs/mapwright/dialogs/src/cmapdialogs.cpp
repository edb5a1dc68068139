// The map list, variable deletion and find-and-replace dialogs.
#include <mapwrightdialogs/cmapdialogs.h>

#include "../res/mapwrightdialogsres.h"
#include "dialogs_p.h"

#include <mapwrightdoc/cmaptablesearch.h>
#include <mapwrightdoc/cmapwrightdoc.h>
#include <mapwrightdoc/cmapwrighthost.h>
#include <mapwrightdoc/cmiscutils.h>
#include <mapwrightdoc/czthbxserver.h>

#include <utils/busobj.h>

#include <afx/ccmdtarget.h>
#include <afx/cdataexchange.h>
#include <afx/commctrl.h>
#include <afx/crect.h>
#include <afx/cview.h>
#include <afx/msgbox.h>

#include <QWidget>

namespace mapwright {

namespace {

constexpr UINT kServerMapsHelpId = 40007;
constexpr int kMapImage = 2;
constexpr int kMaxSearchText = 255;

} // namespace

// ---- CDlgServerMaps ----

BEGIN_MESSAGE_MAP(CDlgServerMaps, CDialog)
    ON_EN_CHANGE(IDC_FIND_TEXT, OnChangeFind)
    ON_BN_CLICKED(IDC_FIND_NEXT, OnFindNext)
    ON_BN_CLICKED(IDC_FIND_PREVIOUS, OnFindPrevious)
    ON_NOTIFY(LVN_ITEMCHANGED, IDC_MAP_LIST, OnItemChanged)
    ON_NOTIFY(NM_DBLCLK, IDC_MAP_LIST, OnDoubleClick)
END_MESSAGE_MAP()

CDlgServerMaps::CDlgServerMaps(CWnd* pParent) : CDialog(IDD_SERVER_MAPS, pParent, ResHandle<kDialogsResources>) {}

void CDlgServerMaps::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_MAP_LIST, m_list);
    DDX_Control(pDX, IDC_FIND_PREVIOUS, m_btnPrevious);
    DDX_Control(pDX, IDC_FIND_NEXT, m_btnNext);
}

BOOL CDlgServerMaps::OnInitDialog()
{
    CDialog::OnInitDialog();
    m_nIDHelp = kServerMapsHelpId;
    m_list.InsertColumn(0, DialogString(IDS_MAP_LIST_COLUMN), LVCFMT_LEFT);
    FitListColumn(m_list);
    if (CMapwrightDoc* pDoc = CMapwrightDoc::GetDoc())
        m_list.SetImageList(&pDoc->GetOperationImages(), LVSIL_SMALL);
    m_list.SetExtendedStyle(m_list.GetExtendedStyle() | LVS_EX_FULLROWSELECT);
    CStringArray names;
    // An unreachable server or console is reported by the listing itself.
    CMapwrightDoc::GetServer().GetMapNames(names);
    for (INT_PTR i = 0; i < names.GetSize(); ++i)
        m_list.InsertItem(static_cast<int>(i), names[i], kMapImage);
    return TRUE;
}

void CDlgServerMaps::OnChangeFind()
{
    GetDlgItemText(IDC_FIND_TEXT, m_strFind);
    if (m_strFind.IsEmpty())
        return;
    FindListPrefix(m_list, m_strFind, -1, true);
    m_nCurrent = -1;
}

void CDlgServerMaps::OnFindNext()
{
    if (!m_strFind.IsEmpty()) {
        const int nFound = FindListPrefix(m_list, m_strFind, m_nCurrent, true);
        if (nFound >= 0)
            m_nCurrent = nFound;
    }
    m_list.SetFocus();
}

void CDlgServerMaps::OnFindPrevious()
{
    if (!m_strFind.IsEmpty())
        m_nCurrent = FindListPrefix(m_list, m_strFind, m_nCurrent, false);
    m_list.SetFocus();
}

void CDlgServerMaps::OnItemChanged(NMHDR* pNMHDR, LRESULT* pResult)
{
    const auto* pChange = reinterpret_cast<const NMLISTVIEW*>(pNMHDR);
    if (pChange != nullptr && (pChange->uNewState & LVIS_SELECTED) != 0 && pChange->iItem >= 0)
        m_nCurrent = pChange->iItem;
    if (pResult != nullptr)
        *pResult = 0;
}

void CDlgServerMaps::OnDoubleClick(NMHDR* /*pNMHDR*/, LRESULT* pResult)
{
    PostMessage(WM_COMMAND, IDOK);
    if (pResult != nullptr)
        *pResult = 0;
}

void CDlgServerMaps::OnOK()
{
    m_result.RemoveAll();
    POSITION pos = m_list.GetFirstSelectedItemPosition();
    while (pos != nullptr)
        m_result.Add(m_list.GetItemText(m_list.GetNextSelectedItem(pos), 0));
    EndDialog(IDOK);
}

// ---- CDlgDelBo ----

BEGIN_MESSAGE_MAP(CDlgDelBo, CDialog)
    ON_NOTIFY(NM_CLICK, IDC_BUSOBJ_LIST, OnClickList)
    ON_NOTIFY(NM_DBLCLK, IDC_BUSOBJ_LIST, OnDoubleClick)
END_MESSAGE_MAP()

CDlgDelBo::CDlgDelBo(CWnd* pParent) : CDialog(IDD_DELETE_VARIABLES, pParent, ResHandle<kDialogsResources>) {}

void CDlgDelBo::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_BUSOBJ_LIST, m_list);
    DDX_Control(pDX, IDC_FIND_PREVIOUS, m_btnUp);
    DDX_Control(pDX, IDC_FIND_NEXT, m_btnDown);
}

BOOL CDlgDelBo::OnInitDialog()
{
    CDialog::OnInitDialog();
    CRect client;
    m_list.GetClientRect(&client);
    const int nWidth = client.Width();
    m_list.InsertColumn(0, DialogString(IDS_DELETE_COL_MARK), LVCFMT_CENTER, nWidth * 10 / 100);
    m_list.InsertColumn(1, DialogString(IDS_DELETE_COL_NAME), LVCFMT_LEFT, nWidth * 60 / 100);
    m_list.InsertColumn(2, DialogString(IDS_DELETE_COL_TYPE), LVCFMT_LEFT, nWidth * 30 / 100);
    m_list.SetExtendedStyle(m_list.GetExtendedStyle() | LVS_EX_FULLROWSELECT);
    CMapwrightDoc* pDoc = CMapwrightDoc::GetDoc();
    if (pDoc == nullptr)
        return TRUE;
    m_list.SetImageList(&pDoc->GetOperationImages(), LVSIL_SMALL);
    CBusObjs& vars = pDoc->GetBusObjs();
    for (INT_PTR i = 0; i < vars.GetSize(); ++i) {
        if (vars[i] == nullptr)
            continue;
        const int nRow = m_list.InsertItem(m_list.GetItemCount(), "", kUnmarkedImage);
        m_list.SetItemText(nRow, 1, vars[i]->m_strVarName);
        m_list.SetItemText(nRow, 2, vars[i]->m_strBOType);
        m_list.SetItemData(nRow, 0);
    }
    return TRUE;
}

bool CDlgDelBo::IsMarked(int nRow) const
{
    return m_list.GetItemData(nRow) != 0;
}

void CDlgDelBo::ToggleMark(int nRow)
{
    if (nRow < 0 || nRow >= m_list.GetItemCount())
        return;
    const bool bMark = !IsMarked(nRow);
    m_list.SetItemData(nRow, bMark ? 1 : 0);
    // The mark column shows the deletion picture while the row is marked.
    LVITEM item{};
    item.mask = LVIF_IMAGE;
    item.iItem = nRow;
    item.iImage = bMark ? kMarkedImage : kUnmarkedImage;
    m_list.SetItem(&item);
}

void CDlgDelBo::OnClickList(NMHDR* pNMHDR, LRESULT* pResult)
{
    const auto* pClick = reinterpret_cast<const NMITEMACTIVATE*>(pNMHDR);
    if (pClick != nullptr)
        ToggleMark(pClick->iItem);
    if (pResult != nullptr)
        *pResult = 0;
}

void CDlgDelBo::OnDoubleClick(NMHDR* /*pNMHDR*/, LRESULT* pResult)
{
    PostMessage(WM_COMMAND, IDOK);
    if (pResult != nullptr)
        *pResult = 0;
}

void CDlgDelBo::OnOK()
{
    m_result.RemoveAll();
    for (int nRow = 0; nRow < m_list.GetItemCount(); ++nRow)
        if (IsMarked(nRow))
            m_result.Add(m_list.GetItemText(nRow, 1));
    if (m_result.GetSize() == 0) {
        EndDialog(IDCANCEL);
        return;
    }
    const UINT nQuestion = m_result.GetSize() == 1 ? IDS_CONFIRM_DELETE_VAR : IDS_CONFIRM_DELETE_VARS;
    const int nAnswer = CMiscUtils::MessageBoxF(this, nQuestion, m_result[0], MB_YESNO | MB_ICONEXCLAMATION);
    EndDialog(nAnswer == IDYES ? IDOK : IDCANCEL);
}

// ---- CDlgReplace ----

BEGIN_MESSAGE_MAP(CDlgReplace, CDialog)
    ON_BN_CLICKED(IDC_REPLACE_FIND_NEXT, OnFindNext)
    ON_BN_CLICKED(IDC_REPLACE_ONE, OnReplace)
    ON_BN_CLICKED(IDC_REPLACE_ALL, OnReplaceAll)
    ON_EN_CHANGE(IDC_REPLACE_FIND, OnChangeFind)
    ON_BN_CLICKED(IDC_REPLACE_IN_CODE, OnSearchScope)
    ON_BN_CLICKED(IDC_REPLACE_IN_TABLE, OnSearchScope)
END_MESSAGE_MAP()

CDlgReplace::CDlgReplace(CWnd* pParent)
    : CDialog(IDD_REPLACE, pParent, ResHandle<kDialogsResources>),
      m_pDoc(CMapwrightDoc::GetDoc())
{}

void CDlgReplace::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Check(pDX, IDC_REPLACE_MATCH_CASE, m_bMatchCase);
    DDX_Check(pDX, IDC_REPLACE_IN_CODE, m_bSearchCode);
    DDX_Check(pDX, IDC_REPLACE_IN_TABLE, m_bSearchTable);
    DDX_Text(pDX, IDC_REPLACE_WITH, m_strReplace);
    DDV_MaxChars(pDX, m_strReplace, kMaxSearchText);
    DDX_Text(pDX, IDC_REPLACE_FIND, m_strFind);
    DDV_MaxChars(pDX, m_strFind, kMaxSearchText);
}

BOOL CDlgReplace::OnInitDialog()
{
    m_bSearchCode = TRUE;
    m_bSearchTable = TRUE;
    m_bMatchCase = FALSE;
    m_bRestart = TRUE;
    m_bTableFinished = FALSE;
    m_bCodeFinished = FALSE;
    CDialog::OnInitDialog();
    UpdateButtons();
    return TRUE;
}

void CDlgReplace::UpdateButtons()
{
    CString strFind;
    GetDlgItemText(IDC_REPLACE_FIND, strFind);
    const BOOL bEnable = (IsDlgButtonChecked(IDC_REPLACE_IN_CODE) == BST_CHECKED ||
                          IsDlgButtonChecked(IDC_REPLACE_IN_TABLE) == BST_CHECKED) &&
                         !strFind.IsEmpty();
    for (int nId : {IDC_REPLACE_FIND_NEXT, IDC_REPLACE_ONE, IDC_REPLACE_ALL})
        if (CWnd* pButton = GetDlgItem(nId))
            pButton->EnableWindow(bEnable);
}

void CDlgReplace::OnChangeFind()
{
    UpdateButtons();
}

void CDlgReplace::OnSearchScope()
{
    UpdateButtons();
}

void CDlgReplace::ReportEnd()
{
    CMiscUtils::MessageBox(this, IDS_REPLACE_END, MB_OK | MB_ICONINFORMATION);
    m_bRestart = TRUE;
}

void CDlgReplace::Search(const CString* pReplace)
{
    if (!UpdateData(TRUE))
        return;
    const bool bStartOver = m_bRestart != FALSE;
    if (bStartOver) {
        m_bRestart = FALSE;
        m_bTableFinished = FALSE;
        m_bCodeFinished = FALSE;
    }
    const bool bMatchCase = m_bMatchCase != FALSE;
    bool bSearched = false;
    if (m_bSearchTable && !m_bTableFinished) {
        bSearched = true;
        ShowTable();
        if (FindInTable(m_strFind, bMatchCase, pReplace))
            return;
        m_bTableFinished = TRUE;
        if (!m_bSearchCode) {
            ReportEnd();
            return;
        }
    }
    if (m_bSearchCode && !m_bCodeFinished) {
        if (FindInCode(m_strFind, bMatchCase, bStartOver, pReplace))
            return;
        m_bCodeFinished = TRUE;
        ReportEnd();
        return;
    }
    // Every place searched was finished before (its check box was switched
    // on since): the end is reported, the next search starts over.
    if (!bSearched)
        ReportEnd();
}

void CDlgReplace::OnFindNext()
{
    Search(nullptr);
    if (QWidget* pWidget = GetWidget()) {
        pWidget->window()->raise();
        pWidget->window()->activateWindow();
    }
}

void CDlgReplace::OnReplace()
{
    if (!UpdateData(TRUE))
        return;
    const CString strReplace = m_strReplace;
    Search(&strReplace);
    if (QWidget* pWidget = GetWidget()) {
        pWidget->window()->raise();
        pWidget->window()->activateWindow();
    }
}

void CDlgReplace::OnReplaceAll()
{
    if (!UpdateData(TRUE))
        return;
    CWaitCursor wait;
    if (m_bSearchTable) {
        ShowTable();
        ReplaceAllInTable(m_strFind, m_strReplace, m_bMatchCase != FALSE);
    }
    if (m_bSearchCode)
        ReplaceAllInCode(m_strFind, m_strReplace, m_bMatchCase != FALSE);
    CMiscUtils::MessageBox(this, IDS_REPLACE_ALL_DONE, MB_OK | MB_ICONINFORMATION);
}

void CDlgReplace::ShowTable()
{
    if (CMapwrightHost* pHost = GetMapwrightHost())
        pHost->ActivateTab(0);
}

bool CDlgReplace::FindInTable(const CString& strFind, bool bMatchCase, const CString* pReplace)
{
    auto* pTable = m_pDoc != nullptr ? dynamic_cast<CMapTableSearch*>(m_pDoc->GetTableView()) : nullptr;
    if (pTable == nullptr)
        return false;
    return pReplace != nullptr ? pTable->ReplaceInTable(strFind, *pReplace, bMatchCase)
                               : pTable->FindNextInTable(strFind, bMatchCase);
}

void CDlgReplace::ReplaceAllInTable(const CString& strFind, const CString& strReplace, bool bMatchCase)
{
    if (auto* pTable = m_pDoc != nullptr ? dynamic_cast<CMapTableSearch*>(m_pDoc->GetTableView()) : nullptr)
        pTable->ReplaceAllInTable(strFind, strReplace, bMatchCase);
}

bool CDlgReplace::FindInCode(const CString& strFind, bool bMatchCase, bool bStartOver, const CString* pReplace)
{
    return m_pDoc != nullptr && m_pDoc->FindReplaceInOperations(strFind, bMatchCase, bStartOver, pReplace);
}

void CDlgReplace::ReplaceAllInCode(const CString& strFind, const CString& strReplace, bool bMatchCase)
{
    if (m_pDoc != nullptr)
        m_pDoc->ReplaceAllInOperations(strFind, strReplace, bMatchCase);
}

} // namespace mapwright
