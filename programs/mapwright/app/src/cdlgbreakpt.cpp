// The breakpoint list dialog.
#include <mapwrightapp/cdlgbreakpt.h>

#include "../res/mapwrightres.h"

#include <mapwrightdoc/cmapwrightdoc.h>
#include <mapwrightdoc/cmiscutils.h>

#include <afx/cdataexchange.h>
#include <afx/commctrl.h>
#include <afx/crect.h>

#include <QAbstractButton>
#include <QApplication>
#include <QStyle>

#include <algorithm>
#include <vector>

namespace mapwright {

namespace {

constexpr UINT kBreakpointsHelpId = 40012;
// The destination picture of the document's operation images.
constexpr int kDestinationImage = 7;

// The style's arrow on a button that shows no text.
void ShowArrow(CButton& button, bool bUp)
{
    // The cast gives null when the control has no widget or it is no button; the button then stays
    // as it is.
    if (auto* pButton = qobject_cast<QAbstractButton*>(button.GetWidget())) {
        pButton->setText(QString());
        pButton->setIcon(QApplication::style()->standardIcon(bUp ? QStyle::SP_ArrowUp : QStyle::SP_ArrowDown));
    }
}

} // namespace

BEGIN_MESSAGE_MAP(CDlgBreakpt, CDialog)
    ON_EN_CHANGE(IDC_BREAKPOINT_FIND, OnChangeFind)
    ON_BN_CLICKED(IDC_BREAKPOINT_NEXT, OnFindNext)
    ON_BN_CLICKED(IDC_BREAKPOINT_PREVIOUS, OnFindPrevious)
    ON_BN_CLICKED(IDC_BREAKPOINT_REMOVE, OnRemoveSelected)
    ON_BN_CLICKED(IDC_BREAKPOINT_REMOVE_ALL, OnRemoveAll)
    ON_NOTIFY(LVN_ITEMCHANGED, IDC_BREAKPOINT_LIST, OnItemChanged)
    ON_NOTIFY(NM_DBLCLK, IDC_BREAKPOINT_LIST, OnDoubleClick)
END_MESSAGE_MAP()

CDlgBreakpt::CDlgBreakpt(CWnd* pParent) : CDialog(IDD_BREAKPOINTS, pParent) {}

CDlgBreakpt::~CDlgBreakpt() = default;

void CDlgBreakpt::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_BREAKPOINT_LIST, m_list);
    DDX_Control(pDX, IDC_BREAKPOINT_PREVIOUS, m_btnPrevious);
    DDX_Control(pDX, IDC_BREAKPOINT_NEXT, m_btnNext);
}

// Fills the list once from the document's breakpoint keys, one row each. Without a document the
// list stays empty, but the dialog still opens.
BOOL CDlgBreakpt::OnInitDialog()
{
    // Must come first: it runs DoDataExchange, which attaches m_list and the two buttons used
    // below.
    CDialog::OnInitDialog();
    m_nIDHelp = kBreakpointsHelpId;
    ShowArrow(m_btnPrevious, true);
    ShowArrow(m_btnNext, false);
    CMapwrightDoc* pDoc = CMapwrightDoc::GetDoc();
    if (pDoc != nullptr)
        m_list.SetImageList(&pDoc->GetOperationImages(), LVSIL_SMALL);
    // The only column takes the full inner width of the list.
    CRect client;
    m_list.GetClientRect(&client);
    m_list.InsertColumn(0, CMiscUtils::LoadResString(IDS_BREAKPOINT_COLUMN), LVCFMT_LEFT, client.Width());
    if (pDoc != nullptr) {
        CStringArray keys;
        pDoc->GetBreakpointKeys(keys);
        for (INT_PTR i = 0; i < keys.GetSize(); ++i)
            m_list.InsertItem(static_cast<int>(i), keys[i], kDestinationImage);
    }
    return TRUE;
}

// Looks for the next row whose text begins with m_strFind, in any case, leaving out nStart itself
// and not wrapping around. From 2, down tests rows 3, 4 and so on; up tests 1, then 0. Returns -1
// and leaves the selection alone when nothing matches. Callers make sure m_strFind is not empty,
// as an empty prefix would match any row.
int CDlgBreakpt::FindPrefix(int nStart, bool bDown)
{
    const int nLength = m_strFind.GetLength();
    const int nCount = m_list.GetItemCount();
    int nFound = -1;
    if (bDown) {
        for (int i = std::max(nStart + 1, 0); i < nCount && nFound < 0; ++i)
            if (m_list.GetItemText(i, 0).Left(nLength).CompareNoCase(m_strFind) == 0)
                nFound = i;
    } else {
        // The min keeps a start beyond the list inside it: with nStart 9 and 4 rows the search
        // begins at row 3.
        for (int i = std::min(nStart, nCount) - 1; i >= 0 && nFound < 0; --i)
            if (m_list.GetItemText(i, 0).Left(nLength).CompareNoCase(m_strFind) == 0)
                nFound = i;
    }
    if (nFound < 0)
        return -1;
    m_list.EnsureVisible(nFound, FALSE);
    // The item found becomes the selection, so that Remove takes what the
    // search shows.
    for (int i = 0; i < nCount; ++i)
        if (i != nFound)
            m_list.SetItemState(i, 0, LVIS_SELECTED | LVIS_FOCUSED);
    m_list.SetItemState(nFound, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    return nFound;
}

void CDlgBreakpt::OnChangeFind()
{
    GetDlgItemText(IDC_BREAKPOINT_FIND, m_strFind);
    if (!m_strFind.IsEmpty())
        FindPrefix(-1, true);
    // Comes after the search because selecting the match can store its row here through
    // OnItemChanged. With -1, the next OnFindNext starts again at row 0.
    m_nCurrent = -1;
}

void CDlgBreakpt::OnFindNext()
{
    if (!m_strFind.IsEmpty()) {
        const int nFound = FindPrefix(m_nCurrent, true);
        // When no further row matches, the position stays, so pressing Next again does not jump
        // back to the top.
        if (nFound >= 0)
            m_nCurrent = nFound;
    }
    m_list.SetFocus();
}

void CDlgBreakpt::OnFindPrevious()
{
    if (!m_strFind.IsEmpty())
        m_nCurrent = FindPrefix(m_nCurrent, false);
    m_list.SetFocus();
}

// Keeps the search position on the first selected row, so Next and Previous go on from a row
// picked by hand; -1 when nothing is selected.
void CDlgBreakpt::OnItemChanged(NMHDR* /*pNMHDR*/, LRESULT* pResult)
{
    m_nCurrent = m_list.GetNextItem(-1, LVNI_SELECTED);
    if (pResult != nullptr)
        *pResult = 0;
}

void CDlgBreakpt::OnDoubleClick(NMHDR* /*pNMHDR*/, LRESULT* pResult)
{
    // Posted, not sent, so the list finishes handling its double click before the dialog closes as
    // with OK.
    PostMessage(WM_COMMAND, IDOK);
    if (pResult != nullptr)
        *pResult = 0;
}

// Takes the selected rows out of the list and adds their texts to m_removed, which grows with each
// use. The document is not touched here.
void CDlgBreakpt::OnRemoveSelected()
{
    std::vector<int> selected;
    for (int i = 0; i < m_list.GetItemCount(); ++i)
        if ((m_list.GetItemState(i, LVIS_SELECTED) & LVIS_SELECTED) != 0)
            selected.push_back(i);
    // The texts must be collected before the deletion below, which takes them away with their
    // rows.
    for (int nItem : selected)
        m_removed.Add(m_list.GetItemText(nItem, 0));
    // From the last up, so that the indexes still to come stay valid.
    for (auto it = selected.rbegin(); it != selected.rend(); ++it)
        m_list.DeleteItem(*it);
}

// The flag stands for the whole list, so the single removals collected so far are dropped.
void CDlgBreakpt::OnRemoveAll()
{
    m_bClearedAll = true;
    m_removed.RemoveAll();
    m_list.DeleteAllItems();
}

void CDlgBreakpt::OnOK()
{
    CDialog::OnOK();
}

} // namespace mapwright
