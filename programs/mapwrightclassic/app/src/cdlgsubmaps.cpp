/*
 * Lets the user pick one submap from a two-column list, and in a second small dialog type a
 * condition for a submap. Row n of the list is row n of m_rows: a header click goes to m_rows and
 * the list is refilled from it, and OK reads the chosen row by the same index.
 */
#include <mapwrightclassicapp/cdlgsubmaps.h>

#include "mapwrightclassicres.h"

#include <utils/resourcedll.h>
#include <utils/splitcolumns.h>

#include <afx/cdataexchange.h>

#include <utility>

namespace mapwrightclassic {

BEGIN_MESSAGE_MAP(CDlgSubMaps, CDialog)
    ON_NOTIFY(LVN_COLUMNCLICK, IDC_SUBMAP_LIST, OnColumnClick)
END_MESSAGE_MAP()

CDlgSubMaps::CDlgSubMaps(std::vector<SubmapCandidate> candidates, CWnd* pParent)
    : CDialog(IDD_SUBMAPS, pParent),
      m_rows(std::move(candidates))
{}

BOOL CDlgSubMaps::OnInitDialog()
{
    CDialog::OnInitDialog();
    m_list.SubclassDlgItem(IDC_SUBMAP_LIST, this);
    const CString nameHeader = DllLoadString(IDS_SUBMAP_NAME_HEADER);
    // About the header's width (7 pixels a character) and 170 more.
    InsertSplitColumns(m_list, nameHeader, nameHeader.GetLength() * 7 + 170, DllLoadString(IDS_SUBMAP_TYPE_HEADER), 2);
    Fill();
    return TRUE;
}

void CDlgSubMaps::Fill()
{
    m_list.DeleteAllItems();
    // Each row shows this same text in the second column; the candidate's own type leaves the
    // dialog only through m_strChosenType.
    const CString shown = DllLoadString(IDS_SUBMAP_TYPE_SHOWN);
    int n = 0;
    for (const SubmapCandidate& row : m_rows.Rows()) {
        const int nItem = m_list.InsertItem(n++, row.name);
        m_list.SetItemText(nItem, 1, shown);
    }
}

void CDlgSubMaps::ClickColumn(int nColumn)
{
    m_rows.ClickColumn(nColumn);
    Fill();
}

void CDlgSubMaps::OnColumnClick(NMHDR* pNMHDR, LRESULT* pResult)
{
    ClickColumn(reinterpret_cast<NMLISTVIEW*>(pNMHDR)->iSubItem);
    *pResult = 0;
}

void CDlgSubMaps::OnOK()
{
    // Starting from -1 searches from the top, so the first selected row is found.
    const int nItem = m_list.GetNextItem(-1, LVNI_SELECTED);
    if (nItem < 0 || nItem >= static_cast<int>(m_rows.Rows().size()))
        return; // nothing chosen: the dialog stays
    m_strChosenName = m_rows.Rows()[static_cast<size_t>(nItem)].name;
    m_strChosenType = m_rows.Rows()[static_cast<size_t>(nItem)].type;
    EndDialog(IDOK);
}

CDlgCondSubmap::CDlgCondSubmap(CWnd* pParent) : CDialog(IDD_SUBMAP_CONDITION, pParent) {}

void CDlgCondSubmap::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Text(pDX, IDC_SUBMAP_CONDITION, m_strCondition);
}

} // namespace mapwrightclassic
