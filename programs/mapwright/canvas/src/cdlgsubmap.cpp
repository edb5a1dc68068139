/*
 * Lets the user pick a map for a submap operation from a list and enter a condition for it. The
 * candidates come from the server, asked by the attribute types of the operation's sources and
 * destination; if that query fails, only a name already stored is listed. m_nCurrent is the row
 * from which the find buttons search, and it follows the list's selection through OnItemChanged.
 * Accept writes the selected name and the condition back.
 */
#include <mapwrightcanvas/operationdialogs.h>

#include <mapwrightdoc/cmapwrightdoc.h>
#include <mapwrightdoc/cmiscutils.h>
#include <mapwrightdoc/czthbxserver.h>

#include <utils/operation.h>

#include <afx/cbutton.h>
#include <afx/commctrl.h>
#include <afx/msgbox.h>
#include <afx/winmsg.h>

#include "canvasres.h"

namespace mapwright {

namespace {

// An empty prefix matches any text, so an operation without a submap name gets the first row
// preselected.
bool StartsWithNoCase(const CString& strText, const CString& strPrefix)
{
    return strText.GetLength() >= strPrefix.GetLength() &&
           strText.Left(strPrefix.GetLength()).CompareNoCase(strPrefix) == 0;
}

void SetupReportList(CListCtrl& list, const CString& strHeader)
{
    list.SetExtendedStyle(list.GetExtendedStyle() | LVS_EX_FULLROWSELECT);
    CRect client;
    list.GetClientRect(&client);
    LVCOLUMN column{};
    column.mask = LVCF_TEXT | LVCF_WIDTH;
    // LVCOLUMN has a writable text pointer although InsertColumn only reads from it, hence the
    // cast.
    column.pszText = const_cast<char*>(strHeader.GetString());
    column.cx = client.Width();
    list.InsertColumn(0, &column);
}

} // namespace

BEGIN_MESSAGE_MAP(CDlgSubmap, CDialog)
    ON_EN_CHANGE(IDC_FIND_TEXT, OnFindChanged)
    ON_BN_CLICKED(IDC_FIND_NEXT, OnFindNext)
    ON_BN_CLICKED(IDC_FIND_PREVIOUS, OnFindPrevious)
    ON_BN_CLICKED(IDC_OPEN_CODE, OnOpenCode)
    ON_NOTIFY(LVN_ITEMCHANGED, IDC_SUBMAP_LIST, OnItemChanged)
    ON_NOTIFY(NM_DBLCLK, IDC_SUBMAP_LIST, OnItemDblClk)
END_MESSAGE_MAP()

CDlgSubmap::CDlgSubmap(COperationSubMap* pOperation, CWnd* pParent)
    : CDialog(IDD_DLG_SUBMAP, pParent),
      m_pOperation(pOperation)
{
    m_nIDHelp = HID_DLG_SUBMAP;
}

// m_pOperation must not be null here; OnInitDialog checks it before the call.
bool CDlgSubmap::QueryCandidateMaps(CStringArray& names)
{
    CStringArray sources;
    CStringArray destinations;
    for (INT_PTR i = 0; i < m_pOperation->m_sources.GetSize(); ++i)
        sources.Add(m_pOperation->m_sources[i].m_strAttrType);
    destinations.Add(m_pOperation->m_destination.m_strAttrType);
    return CMapwrightDoc::GetServer().GetMapsWithSignature(sources, destinations, names);
}

BOOL CDlgSubmap::OnInitDialog()
{
    CDialog::OnInitDialog();
    m_list.SubclassDlgItem(IDC_SUBMAP_LIST, this);
    SetupReportList(m_list, CMiscUtils::LoadResString(IDS_SUBMAP_COL_MAP));
    CMapwrightDoc* pDoc = CMapwrightDoc::GetDoc();
    if (pDoc != nullptr)
        m_list.SetImageList(&pDoc->GetOperationImages(), LVSIL_SMALL);
    // Ending the dialog inside OnInitDialog closes it before it is shown.
    if (m_pOperation == nullptr) {
        EndDialog(IDCANCEL);
        return TRUE;
    }
    const CString strOwnName = pDoc != nullptr ? pDoc->GetMapName() : CString();
    CStringArray names;
    if (QueryCandidateMaps(names)) {
        // The open map is not offered as its own submap, so a result holding only its name counts
        // as no candidate.
        if (names.GetSize() == 0 || (names.GetSize() == 1 && names[0] == strOwnName)) {
            CMiscUtils::MessageBox(this, IDS_SUBMAP_NO_CANDIDATE, MB_OK | MB_ICONEXCLAMATION);
            EndDialog(IDCANCEL);
            return TRUE;
        }
        for (INT_PTR i = 0; i < names.GetSize(); ++i) {
            if (names[i] != strOwnName)
                m_list.InsertItem(m_list.GetItemCount(), names[i], 2);
        }
    } else if (!m_pOperation->m_strSubMapName.IsEmpty()) {
        m_list.InsertItem(0, m_pOperation->m_strSubMapName, 2);
    }
    for (int i = 0; i < m_list.GetItemCount(); ++i) {
        if (StartsWithNoCase(m_list.GetItemText(i, 0), m_pOperation->m_strSubMapName)) {
            ShowFound(i);
            m_nCurrent = i;
            break;
        }
    }
    SetDlgItemText(IDC_SUBMAP_CONDITION, m_pOperation->m_strSubMapCond);
    return TRUE;
}

void CDlgSubmap::ShowFound(int nItem)
{
    m_list.EnsureVisible(nItem, FALSE);
    // Selecting a row makes the list send LVN_ITEMCHANGED during this call, so for a newly
    // selected row OnItemChanged has already set m_nCurrent when it returns.
    m_list.SetItemState(nItem, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
}

int CDlgSubmap::FindForward(int nFrom)
{
    for (int i = nFrom + 1; i < m_list.GetItemCount(); ++i) {
        if (StartsWithNoCase(m_list.GetItemText(i, 0), m_strFind)) {
            ShowFound(i);
            return i;
        }
    }
    return -1;
}

int CDlgSubmap::FindBackward(int nFrom)
{
    for (int i = nFrom - 1; i >= 0; --i) {
        if (StartsWithNoCase(m_list.GetItemText(i, 0), m_strFind)) {
            ShowFound(i);
            return i;
        }
    }
    return -1;
}

void CDlgSubmap::OnFindChanged()
{
    GetDlgItemText(IDC_FIND_TEXT, m_strFind);
    if (!m_strFind.IsEmpty()) {
        FindForward(-1);
        // The reset has to follow the search, because showing a match moves m_nCurrent to it. From
        // -1 the next Find Next starts at row 0 and stops on that first match.
        m_nCurrent = -1;
    }
}

void CDlgSubmap::OnFindNext()
{
    if (m_strFind.IsEmpty())
        return;
    // A miss keeps the position, so m_nCurrent still names the last match.
    const int nFound = FindForward(m_nCurrent);
    if (nFound >= 0)
        m_nCurrent = nFound;
    m_list.SetFocus();
}

void CDlgSubmap::OnFindPrevious()
{
    if (m_strFind.IsEmpty())
        return;
    // On a miss m_nCurrent becomes -1, from where Find Next starts at the top.
    m_nCurrent = FindBackward(m_nCurrent);
    m_list.SetFocus();
}

void CDlgSubmap::OnItemChanged(NMHDR* pNMHDR, LRESULT* pResult)
{
    const auto* pItem = reinterpret_cast<const NMLISTVIEW*>(pNMHDR);
    // The list also reports rows that lose the selection; only a row that gains it becomes the
    // current one.
    if (pItem != nullptr && (pItem->uNewState & LVIS_SELECTED) != 0 && (pItem->uOldState & LVIS_SELECTED) == 0)
        m_nCurrent = pItem->iItem;
    *pResult = 0;
}

void CDlgSubmap::OnItemDblClk(NMHDR* /*pNMHDR*/, LRESULT* pResult)
{
    // Posted rather than sent, so that the list finishes handling the double-click before OnOK
    // ends the dialog.
    PostMessage(WM_COMMAND, IDOK, 0);
    *pResult = 0;
}

bool CDlgSubmap::Accept()
{
    const int nSelected = m_list.GetNextItem(-1, LVNI_SELECTED);
    if (nSelected < 0 || m_pOperation == nullptr)
        return false;
    m_pOperation->m_strSubMapName = m_list.GetItemText(nSelected, 0);
    GetDlgItemText(IDC_SUBMAP_CONDITION, m_pOperation->m_strSubMapCond);
    m_pOperation->m_strSubMapType = "ZtMap";
    return true;
}

void CDlgSubmap::OnOK()
{
    // Without a selected row the dialog closes as cancelled instead of staying open.
    EndDialog(Accept() ? IDOK : IDCANCEL);
}

void CDlgSubmap::OnOpenCode()
{
    EndDialog(Accept() ? IDC_OPEN_CODE : IDCANCEL);
}

} // namespace mapwright
