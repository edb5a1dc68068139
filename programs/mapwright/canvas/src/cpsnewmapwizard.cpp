/*
 * Runs a wizard of four pages that asks for a project, the source business objects, the
 * destination business objects, and the new map's name and direction. The sheet passes the pages'
 * questions on to the document's server, which also holds the chosen project: the first page sets
 * it there, and the object pages compare it with the one they were filled from. The Next and
 * Finish handlers copy the controls into members of the pages, so the choices can still be read
 * once the dialog has closed.
 */
#include <mapwrightcanvas/cpsnewmapwizard.h>

#include <mapwrightdoc/cmapwrightdoc.h>
#include <mapwrightdoc/cmiscutils.h>
#include <mapwrightdoc/czthbxserver.h>

#include <srvlink/qvobjtype.h>
#include <utils/utilfunc.h>

#include <afx/cbutton.h>
#include <afx/commctrl.h>
#include <afx/msgbox.h>
#include <afx/winmsg.h>

#include "canvasres.h"

namespace mapwright {

namespace {

// Images of the document's image list the wizard's lists show.
// A ticked row shows the check picture; an unticked row shows none.
constexpr int kImageUnchecked = -1;
constexpr int kImageChecked = 4;
constexpr int kImageProject = 10;

void AddListColumn(CListCtrl& list, int nCol, UINT nIdText, int nWidth)
{
    const CString strText = CMiscUtils::LoadResString(nIdText);
    LVCOLUMN column{};
    column.mask = LVCF_TEXT | LVCF_WIDTH;
    // The column points straight into strText's buffer, so the string has to live until
    // InsertColumn has returned. The cast is needed because the same structure also serves for
    // reading text back.
    column.pszText = const_cast<char*>(strText.GetString());
    column.cx = nWidth;
    list.InsertColumn(nCol, &column);
}

void UseDocumentImages(CListCtrl& list)
{
    // The styles already set are kept; only full row selection is added. Without a document the
    // list simply shows no images.
    list.SetExtendedStyle(list.GetExtendedStyle() | LVS_EX_FULLROWSELECT);
    if (CMapwrightDoc* pDoc = CMapwrightDoc::GetDoc())
        list.SetImageList(&pDoc->GetOperationImages(), LVSIL_SMALL);
}

void SetPageHeader(CWnd& page, UINT nIdTitle, UINT nIdSubtitle)
{
    page.SetDlgItemText(IDC_NEWMAP_HEADER,
                        CMiscUtils::LoadResString(nIdTitle) + "\n" + CMiscUtils::LoadResString(nIdSubtitle));
}

} // namespace

// ---- the sheet ----

CPSNewMapWizard::CPSNewMapWizard(CWnd* pParent)
    : CPropertySheet(IDS_NEWMAP_CAPTION, pParent, 0),
      m_sourcePage(true),
      m_destPage(false)
{
    // The order of the AddPage calls is the order in which Next and Back walk through the pages.
    SetWizardMode();
    AddPage(&m_projectPage);
    AddPage(&m_sourcePage);
    AddPage(&m_destPage);
    AddPage(&m_namePage);
}

bool CPSNewMapWizard::QueryProjects(CStringArray& names)
{
    return CMapwrightDoc::GetServer().GetAllSysdeskProjectNames(names);
}

bool CPSNewMapWizard::SetProject(const CString& strProject)
{
    return CMapwrightDoc::GetServer().SetSysdeskProject(strProject);
}

CString CPSNewMapWizard::GetProject()
{
    return CMapwrightDoc::GetServer().GetSysdeskProject();
}

bool CPSNewMapWizard::IsServerReachable()
{
    return CMapwrightDoc::GetServer().CheckConnection(false);
}

bool CPSNewMapWizard::QueryBusObjNames(CStringArray& names)
{
    return CMapwrightDoc::GetServer().GetBusObjNames(names, true);
}

bool CPSNewMapWizard::MapExists(const CString& strName)
{
    return CMapwrightDoc::GetServer().MapExists(strName);
}

// ---- the project page ----

BEGIN_MESSAGE_MAP(CPPNewMapProj, CPropertyPage)
    ON_NOTIFY(LVN_ITEMCHANGED, IDC_NEWMAP_PROJECTS, OnItemChanged)
    ON_NOTIFY(NM_DBLCLK, IDC_NEWMAP_PROJECTS, OnDblClk)
END_MESSAGE_MAP()

CPPNewMapProj::CPPNewMapProj() : CPropertyPage(IDD_NEWMAP_PROJECT) {}

CPSNewMapWizard* CPPNewMapProj::Wizard() const
{
    return static_cast<CPSNewMapWizard*>(GetSheet());
}

BOOL CPPNewMapProj::OnInitDialog()
{
    CPropertyPage::OnInitDialog();
    // The list control has to be attached to m_list before the calls below can reach it.
    m_list.SubclassDlgItem(IDC_NEWMAP_PROJECTS, this);
    UseDocumentImages(m_list);
    CRect client;
    m_list.GetClientRect(&client);
    AddListColumn(m_list, 0, IDS_NEWMAP_COL_PROJECT, client.Width());
    CStringArray names;
    if (Wizard() != nullptr)
        Wizard()->QueryProjects(names);
    for (INT_PTR i = 0; i < names.GetSize(); ++i)
        m_list.InsertItem(static_cast<int>(i), names[i], kImageProject);
    // Selecting the first row lets the user press Next at once; an empty list leaves nothing
    // selected, which OnWizardNext catches.
    if (m_list.GetItemCount() > 0)
        m_list.SetItemState(0, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    return TRUE;
}

BOOL CPPNewMapProj::OnSetActive()
{
    if (GetSheet() != nullptr)
        GetSheet()->SetWizardButtons(PSWIZB_NEXT);
    return CPropertyPage::OnSetActive();
}

void CPPNewMapProj::OnItemChanged(NMHDR* /*pNMHDR*/, LRESULT* pResult)
{
    // Passing 0 turns Next off while no row is selected. This handler follows later changes,
    // whereas OnSetActive turns Next on without looking at the selection.
    if (GetSheet() != nullptr)
        GetSheet()->SetWizardButtons(m_list.GetSelectedCount() > 0 ? PSWIZB_NEXT : 0);
    *pResult = 0;
}

void CPPNewMapProj::OnDblClk(NMHDR* /*pNMHDR*/, LRESULT* pResult)
{
    // Pressing the button, rather than changing the page directly, takes the double click through
    // OnWizardNext and its selection check.
    if (GetSheet() != nullptr)
        GetSheet()->PressButton(PSBTN_NEXT);
    *pResult = 0;
}

LRESULT CPPNewMapProj::OnWizardNext()
{
    const int nSelected = m_list.GetNextItem(-1, LVNI_SELECTED);
    if (nSelected < 0) {
        AfxMessageBox(IDS_NEWMAP_NO_PROJECT, MB_OK | MB_ICONEXCLAMATION);
        // -1 keeps the wizard on this page.
        return -1;
    }
    m_strProject = m_list.GetItemText(nSelected, 0);
    // The server learns of the project before the next page becomes active, so that page's
    // OnSetActive can notice the change and fill its list again.
    if (Wizard() != nullptr)
        Wizard()->SetProject(m_strProject);
    return CPropertyPage::OnWizardNext();
}

// ---- the business object pages ----

BEGIN_MESSAGE_MAP(CPPNewMapBo, CPropertyPage)
    ON_NOTIFY(NM_CLICK, IDC_NEWMAP_BO_LIST, OnClick)
    ON_NOTIFY(NM_DBLCLK, IDC_NEWMAP_BO_LIST, OnDblClk)
    ON_EN_CHANGE(IDC_NEWMAP_FIND, OnFindChanged)
    ON_BN_CLICKED(IDC_NEWMAP_SEARCH_DOWN, OnSearchDown)
    ON_BN_CLICKED(IDC_NEWMAP_SEARCH_UP, OnSearchUp)
END_MESSAGE_MAP()

CPPNewMapBo::CPPNewMapBo(bool bSource) : CPropertyPage(IDD_NEWMAP_BO), m_bSource(bSource) {}

CPSNewMapWizard* CPPNewMapBo::Wizard() const
{
    return static_cast<CPSNewMapWizard*>(GetSheet());
}

// One class serves both object pages; m_bSource decides just the header texts here, and the list
// is built the same way for either side.
BOOL CPPNewMapBo::OnInitDialog()
{
    CPropertyPage::OnInitDialog();
    if (m_bSource)
        SetPageHeader(*this, IDS_NEWMAP_SOURCES_TITLE, IDS_NEWMAP_SOURCES_SUBTITLE);
    else
        SetPageHeader(*this, IDS_NEWMAP_DESTS_TITLE, IDS_NEWMAP_DESTS_SUBTITLE);
    m_list.SubclassDlgItem(IDC_NEWMAP_BO_LIST, this);
    UseDocumentImages(m_list);
    CRect client;
    m_list.GetClientRect(&client);
    // The tick column gets a tenth of the width and the name column nine tenths: 30 and 270 for a
    // client width of 300.
    AddListColumn(m_list, 0, IDS_NEWMAP_COL_CHOSEN, client.Width() / 10);
    AddListColumn(m_list, 1, IDS_NEWMAP_COL_BUSOBJ, client.Width() * 9 / 10);
    Fill();
    return TRUE;
}

// Builds the list anew with all rows unticked, and forgets the highlight and search position
// because they are row numbers of the old list. If the server cannot be reached the list stays
// empty and m_strFilledProject keeps its old value.
void CPPNewMapBo::Fill()
{
    m_list.DeleteAllItems();
    m_nHighlight = -1;
    m_nSearchPos = -1;
    CPSNewMapWizard* pWizard = Wizard();
    if (pWizard == nullptr || !pWizard->IsServerReachable())
        return;
    m_strFilledProject = pWizard->GetProject();
    CStringArray names;
    pWizard->QueryBusObjNames(names);
    for (INT_PTR i = 0; i < names.GetSize(); ++i) {
        const int nRow = m_list.InsertItem(static_cast<int>(i), "", kImageUnchecked);
        m_list.SetItemText(nRow, 1, names[i]);
        m_list.SetItemData(nRow, 0);
    }
}

BOOL CPPNewMapBo::OnSetActive()
{
    if (GetSheet() != nullptr)
        GetSheet()->SetWizardButtons(PSWIZB_BACK | PSWIZB_NEXT);
    // The list is refilled only when the project differs, ignoring case. Going back and forth
    // within one project thus keeps the ticks, while choosing another project drops them.
    if (Wizard() != nullptr && Wizard()->GetProject().CompareNoCase(m_strFilledProject) != 0)
        Fill();
    return CPropertyPage::OnSetActive();
}

bool CPPNewMapBo::IsChecked(int nRow) const
{
    return m_list.GetItemData(nRow) != 0;
}

// The item data holds the tick, and the image merely shows it. IsChecked, and through it
// OnWizardNext, reads the data, so both must change together.
void CPPNewMapBo::ToggleCheck(int nRow)
{
    if (nRow < 0 || nRow >= m_list.GetItemCount())
        return;
    const bool bChecked = !IsChecked(nRow);
    m_list.SetItemData(nRow, bChecked ? 1 : 0);
    LVITEM item{};
    item.mask = LVIF_IMAGE;
    item.iItem = nRow;
    item.iImage = bChecked ? kImageChecked : kImageUnchecked;
    m_list.SetItem(&item);
}

void CPPNewMapBo::ClearHighlight()
{
    for (int i = 0; i < m_list.GetItemCount(); ++i)
        m_list.SetItemState(i, 0, LVIS_SELECTED | LVIS_FOCUSED);
    m_nHighlight = -1;
}

void CPPNewMapBo::Highlight(int nRow)
{
    ClearHighlight();
    m_list.EnsureVisible(nRow, FALSE);
    m_list.SetItemState(nRow, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    // Set last, because ClearHighlight resets it to -1.
    m_nHighlight = nRow;
}

void CPPNewMapBo::OnClick(NMHDR* pNMHDR, LRESULT* pResult)
{
    const auto* pItem = reinterpret_cast<const NMITEMACTIVATE*>(pNMHDR);
    ClearHighlight();
    // A click beside the rows carries the index -1; it clears the highlight but ticks nothing.
    if (pItem != nullptr && pItem->iItem >= 0)
        ToggleCheck(pItem->iItem);
    *pResult = 0;
}

void CPPNewMapBo::OnDblClk(NMHDR* pNMHDR, LRESULT* pResult)
{
    // The click before the double click has toggled the row already.
    const auto* pItem = reinterpret_cast<const NMITEMACTIVATE*>(pNMHDR);
    ClearHighlight();
    if (pItem != nullptr && pItem->iItem >= 0 && GetSheet() != nullptr)
        GetSheet()->PressButton(PSBTN_NEXT);
    *pResult = 0;
}

// Looks for a name beginning with m_strFind, ignoring case, so "or" finds "Order". The row nFrom
// itself is skipped: -1 going down starts at row 0, and the item count going up starts at the last
// row. It stops at the end of the list without wrapping and then returns -1.
int CPPNewMapBo::Search(int nFrom, bool bDown)
{
    const int nStep = bDown ? 1 : -1;
    for (int nRow = nFrom + nStep; nRow >= 0 && nRow < m_list.GetItemCount(); nRow += nStep) {
        const CString strName = m_list.GetItemText(nRow, 1);
        if (strName.GetLength() >= m_strFind.GetLength() &&
            strName.Left(m_strFind.GetLength()).CompareNoCase(m_strFind) == 0) {
            Highlight(nRow);
            return nRow;
        }
    }
    return -1;
}

void CPPNewMapBo::OnFindChanged()
{
    GetDlgItemText(IDC_NEWMAP_FIND, m_strFind);
    if (!m_strFind.IsEmpty()) {
        Search(-1, true);
        // Typing highlights the first match but leaves the position before the first row, so the
        // next search down starts from the top.
        m_nSearchPos = -1;
    }
}

void CPPNewMapBo::OnSearchDown()
{
    if (m_strFind.IsEmpty())
        return;
    const int nFound = Search(m_nSearchPos, true);
    // Without a further match the old position stays, and so does the highlight.
    if (nFound >= 0)
        m_nSearchPos = nFound;
    m_list.SetFocus();
}

void CPPNewMapBo::OnSearchUp()
{
    if (m_strFind.IsEmpty())
        return;
    // From the top of the list an upward search starts at the end.
    m_nSearchPos = Search(m_nSearchPos < 0 ? m_list.GetItemCount() : m_nSearchPos, false);
    m_list.SetFocus();
}

LRESULT CPPNewMapBo::OnWizardNext()
{
    // Emptied first, since the user may come back and press Next again; otherwise the names would
    // pile up. No tick at all is accepted and gives an empty array.
    m_boNames.RemoveAll();
    for (int i = 0; i < m_list.GetItemCount(); ++i) {
        if (IsChecked(i))
            m_boNames.Add(m_list.GetItemText(i, 1));
    }
    return CPropertyPage::OnWizardNext();
}

// ---- the name page ----

CPPNewMapName::CPPNewMapName() : CPropertyPage(IDD_NEWMAP_NAME) {}

CPSNewMapWizard* CPPNewMapName::Wizard() const
{
    return static_cast<CPSNewMapWizard*>(GetSheet());
}

BOOL CPPNewMapName::OnInitDialog()
{
    CPropertyPage::OnInitDialog();
    SetPageHeader(*this, IDS_NEWMAP_NAME_TITLE, IDS_NEWMAP_NAME_SUBTITLE);
    // The first two ids bound the radio group and the third is the button to check, so the ids of
    // the group must lie between those bounds.
    CheckRadioButton(IDC_NEWMAP_APP_TO_GEN, IDC_NEWMAP_OTHER, IDC_NEWMAP_APP_TO_GEN);
    return TRUE;
}

BOOL CPPNewMapName::OnSetActive()
{
    if (GetSheet() != nullptr)
        GetSheet()->SetWizardButtons(PSWIZB_BACK | PSWIZB_FINISH);
    return CPropertyPage::OnSetActive();
}

// FALSE keeps the wizard open. An empty name skips both checks and is accepted; any other name
// must pass validation, and if a map of that name exists the user has to answer Yes.
BOOL CPPNewMapName::OnWizardFinish()
{
    GetDlgItemText(IDC_NEWMAP_NAME, m_strMapName);
    if (!m_strMapName.IsEmpty()) {
        if (CUtilFunc::ValidateName(QVOBJ_MAP, m_strMapName, 1) == 0)
            return FALSE;
        if (Wizard() != nullptr && Wizard()->MapExists(m_strMapName) &&
            CMiscUtils::MessageBoxF(this, IDS_NEWMAP_MAP_EXISTS, m_strMapName, MB_YESNO | MB_ICONEXCLAMATION) != IDYES)
            return FALSE;
    }
    // With no radio button checked the call returns 0, which falls to the default case.
    switch (GetCheckedRadioButton(IDC_NEWMAP_APP_TO_GEN, IDC_NEWMAP_OTHER)) {
    case IDC_NEWMAP_APP_TO_GEN: m_direction = EMapDirection::APP_TO_GEN; break;
    case IDC_NEWMAP_GEN_TO_APP: m_direction = EMapDirection::GEN_TO_APP; break;
    case IDC_NEWMAP_OTHER: m_direction = EMapDirection::OTHER; break;
    default: m_direction = EMapDirection::UNKNOWN; break;
    }
    return CPropertyPage::OnWizardFinish();
}

} // namespace mapwright
