/*
 * Lists the attributes of a map that match a search, and shows and deletes the links of one
 * attribute. The find dialog is modeless: a search fills its result list from the document's
 * model, a click on a row switches the go-to button, and going to a row selects that attribute on
 * the canvas. The links dialog lists the flows that touch its attribute and removes the selected
 * ones through the model. In both lists the item data of a row is a plain pointer to a model
 * object, which is how a later command gets from the row back to the object.
 */
#include <mapwrightclassicapp/cdlgfind.h>

#include <mapwrightclassicapp/cmapwrightclassicdoc.h>
#include <mapwrightclassicapp/cmapwrightclassicview.h>

#include "mapwrightclassicres.h"

#include <mapwrightclassictools/attributefinder.h>

#include <mapwrightclassicmodel/cdataflow.h>
#include <mapwrightclassicmodel/cobjmapbodef.h>

#include <utils/splitcolumns.h>
#include <utilsprior/resourcedll.h>

#include <afx/ccmdtarget.h>
#include <afx/cdataexchange.h>
#include <afx/cmenu.h>

#include <vector>

namespace mapwrightclassic {

namespace {

// A column's caption width (about 6 pixels a character) and its room.
constexpr int kFindCharWidth = 6;
// Added to the caption's width in pixels, so a caption of 4 characters gives a path column of 4 *
// 6 + 395 = 419.
constexpr int kPathExtra = 395;
constexpr int kCodeExtra = 20;
constexpr int kOtherEndExtra = 170;

// These controls matter only to a search by text, so EnableTextControls switches them as one
// group.
const UINT kTextControls[] = {IDC_FIND_TEXT_LABEL, IDC_FIND_TEXT, IDC_FIND_IN_NAMES, IDC_FIND_IN_CODE,
                              IDC_FIND_MATCH_CASE};

} // namespace

BEGIN_MESSAGE_MAP(CDlgFind, CDialog)
    ON_BN_CLICKED(IDC_FIND_BY_TEXT, OnByText)
    ON_BN_CLICKED(IDC_FIND_WITHOUT_CODE, OnWithoutCode)
    ON_EN_CHANGE(IDC_FIND_TEXT, OnTextChange)
    ON_BN_CLICKED(IDC_FIND_GOTO, OnGoTo)
    ON_NOTIFY(NM_CLICK, IDC_FIND_RESULTS, OnResultClick)
    ON_NOTIFY(NM_DBLCLK, IDC_FIND_RESULTS, OnResultDoubleClick)
END_MESSAGE_MAP()

CDlgFind::CDlgFind(CMapwrightclassicView& canvas, CWnd* pOwner)
    : CDialog(IDD_FIND, pOwner),
      m_canvas(canvas),
      m_pOwner(pOwner)
{}

// Returns as soon as the window exists, unlike DoModal. The object must come from new, because
// PostNcDestroy deletes it.
BOOL CDlgFind::CreateModeless()
{
    return Create(IDD_FIND, m_pOwner);
}

void CDlgFind::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_FIND_RESULTS, m_results);
    // The radio group is read as an index: 0 for the button IDC_FIND_BY_TEXT, 1 for the next one
    // in the group, -1 when none is checked.
    DDX_Radio(pDX, IDC_FIND_BY_TEXT, m_nMode);
    DDX_Text(pDX, IDC_FIND_TEXT, m_strText);
    DDX_Check(pDX, IDC_FIND_IN_NAMES, m_bInNames);
    DDX_Check(pDX, IDC_FIND_IN_CODE, m_bInCode);
    DDX_Check(pDX, IDC_FIND_MATCH_CASE, m_bMatchCase);
}

BOOL CDlgFind::OnInitDialog()
{
    // The base call must come first: it runs DoDataExchange, which attaches m_results to its
    // control and sets the radio buttons that UpdateFind reads below.
    CDialog::OnInitDialog();
    const CString path = DllLoadString(IDS_FIND_PATH_COLUMN);
    const CString code = DllLoadString(IDS_FIND_CODE_COLUMN);
    m_results.InsertColumn(0, path, LVCFMT_LEFT, path.GetLength() * kFindCharWidth + kPathExtra);
    m_results.InsertColumn(1, code, LVCFMT_LEFT, code.GetLength() * kFindCharWidth + kCodeExtra);
    UpdateFind();
    if (CWnd* pGoTo = GetDlgItem(IDC_FIND_GOTO))
        pGoTo->EnableWindow(FALSE);
    if (CWnd* pText = GetDlgItem(IDC_FIND_TEXT))
        pText->SetFocus();
    // FALSE keeps the focus set just above; TRUE would let the dialog manager move it to its
    // default control.
    return FALSE;
}

void CDlgFind::EnableTextControls(BOOL bEnable)
{
    for (UINT nId : kTextControls)
        if (CWnd* pControl = GetDlgItem(nId))
            pControl->EnableWindow(bEnable);
}

void CDlgFind::UpdateFind()
{
    // Reads the controls themselves and not the members, which are only as fresh as the last
    // UpdateData. With an empty edit the find button is off for a search by text and on for a
    // search for missing code, which needs no text.
    CString text;
    GetDlgItemText(IDC_FIND_TEXT, text);
    const bool bByText = IsDlgButtonChecked(IDC_FIND_WITHOUT_CODE) == 0;
    if (CWnd* pFind = GetDlgItem(IDOK))
        pFind->EnableWindow(!bByText || !text.IsEmpty());
}

void CDlgFind::OnByText()
{
    EnableTextControls(TRUE);
    UpdateFind();
}

void CDlgFind::OnWithoutCode()
{
    EnableTextControls(FALSE);
    UpdateFind();
}

void CDlgFind::OnTextChange()
{
    UpdateFind();
}

void CDlgFind::OnFind()
{
    UpdateData(TRUE);
    // The old rows go before the document is checked, so without a document the list ends up
    // empty.
    m_results.DeleteAllItems();
    CMapwrightclassicDoc* pDoc = m_canvas.GetMapDoc();
    if (pDoc == nullptr)
        return;
    FindQuery query;
    query.nMode = m_nMode;
    query.text = m_strText;
    query.bInNames = m_bInNames != 0;
    query.bInCode = m_bInCode != 0;
    query.bMatchCase = m_bMatchCase != 0;
    int nRow = 0;
    for (CObjMapBODefAttr* pAttr : FindAttributes(pDoc->Model(), query)) {
        // The row index that InsertItem returns, not the one asked for, is used for the text and
        // the data, so both land on the row just made.
        const int nAt = m_results.InsertItem(nRow++, pAttr->GetPath(false, false));
        m_results.SetItemText(nAt, 1, DllLoadString(pAttr->GetCode().IsEmpty() ? IDS_FIND_NO_CODE : IDS_FIND_HAS_CODE));
        // OnGoTo casts this value back to the same type. The list does not own the attribute, so a
        // row is usable only as long as the model keeps the object.
        m_results.SetItemData(nAt, reinterpret_cast<DWORD_PTR>(pAttr));
    }
    // The fresh rows have no selection yet; OnResultClick turns the button on again.
    if (CWnd* pGoTo = GetDlgItem(IDC_FIND_GOTO))
        pGoTo->EnableWindow(FALSE);
}

void CDlgFind::OnGoTo()
{
    // The search starts before the first row and gives -1 when nothing is selected, in which case
    // the canvas is left alone.
    const int nRow = m_results.GetNextItem(-1, LVNI_SELECTED);
    if (nRow >= 0)
        m_canvas.SelectAttr(reinterpret_cast<CObjMapBODefAttr*>(m_results.GetItemData(nRow)));
}

void CDlgFind::OnResultClick(NMHDR*, LRESULT* pResult)
{
    // The selection is asked for on each click, because a click beside the rows can clear it and
    // must turn the button off.
    if (CWnd* pGoTo = GetDlgItem(IDC_FIND_GOTO))
        pGoTo->EnableWindow(m_results.GetNextItem(-1, LVNI_SELECTED) >= 0);
    *pResult = 0;
}

void CDlgFind::OnResultDoubleClick(NMHDR* pNotify, LRESULT* pResult)
{
    // Also sets *pResult, so it need not be set again here.
    OnResultClick(pNotify, pResult);
    OnGoTo();
}

void CDlgFind::OnCancel()
{
    // A modeless dialog has to be destroyed here; the base class would call EndDialog, which only
    // hides such a window.
    DestroyWindow();
}

void CDlgFind::PostNcDestroy()
{
    // SendMessage returns after the owner has handled the message, so the owner can drop its
    // pointer while this object still exists. The handle is checked because the owner's window may
    // already be gone.
    if (m_pOwner != nullptr && m_pOwner->GetSafeHwnd() != nullptr)
        m_pOwner->SendMessage(WM_MWC_FINDCLOSED, 0, 0);
    // Must stay the last statement, as no member may be touched after it.
    delete this;
}

BEGIN_MESSAGE_MAP(CDlgFromToAttrs, CDialog)
    ON_COMMAND(ID_LINKS_DELETE, OnDeleteLinks)
    ON_WM_CONTEXTMENU()
END_MESSAGE_MAP()

CDlgFromToAttrs::CDlgFromToAttrs(CMapwrightclassicView& canvas, CObjMapBODefAttr& attr, CWnd* pParent)
    : CDialog(IDD_LINKS, pParent),
      m_canvas(canvas),
      m_attr(attr)
{}

void CDlgFromToAttrs::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_LINKS_LIST, m_links);
}

BOOL CDlgFromToAttrs::OnInitDialog()
{
    CDialog::OnInitDialog();
    const CString end = DllLoadString(IDS_LINKS_END_COLUMN);
    InsertSplitColumns(m_links, end, end.GetLength() * kFindCharWidth + kOtherEndExtra,
                       DllLoadString(IDS_LINKS_DIRECTION_COLUMN), 2);
    int nRow = 0;
    for (const AttributeLink& link : AttributeLinks(m_attr)) {
        const int nAt = m_links.InsertItem(nRow++, link.otherEnd);
        m_links.SetItemText(nAt, 1, DllLoadString(link.nDirection));
        // OnDeleteLinks reads the flow back from here to know which link a row stands for.
        m_links.SetItemData(nAt, reinterpret_cast<DWORD_PTR>(link.pFlow));
    }
    return TRUE;
}

void CDlgFromToAttrs::OnContextMenu(CWnd*, CPoint point)
{
    CMenu menu;
    if (!menu.LoadMenu(IDR_LINKS_MENU))
        return;
    if (CMenu* pPopup = menu.GetSubMenu(0)) {
        // The point is in screen coordinates, as TrackPopupMenu wants it. The choice comes back to
        // this dialog as the command ID_LINKS_DELETE.
        pPopup->EnableMenuItem(ID_LINKS_DELETE, m_links.GetSelectedCount() > 0 ? MF_ENABLED : MF_GRAYED);
        pPopup->TrackPopupMenu(TPM_LEFTALIGN | TPM_RIGHTBUTTON, point.x, point.y, this);
    }
}

void CDlgFromToAttrs::OnDeleteLinks()
{
    CMapwrightclassicDoc* pDoc = m_canvas.GetMapDoc();
    if (pDoc == nullptr)
        return;
    // The selected rows are collected before anything is deleted, since each deletion shifts the
    // rows below it. With rows 1 and 3 selected, 3 goes first and 1 keeps its index; the other way
    // round, row 3 would have become row 2.
    std::vector<int> rows;
    for (int i = 0; i < m_links.GetItemCount(); ++i)
        if (m_links.GetItemState(i, LVIS_SELECTED) & LVIS_SELECTED)
            rows.push_back(i);
    // The rows go last first, each link through the document's model.
    for (auto it = rows.rbegin(); it != rows.rend(); ++it) {
        // The link goes before its row, because the pointer to it is read from that row.
        pDoc->Model().RemoveLink(reinterpret_cast<CDataFlow*>(m_links.GetItemData(*it)));
        m_links.DeleteItem(*it);
    }
    // With nothing selected the document is not marked as modified and the canvas is not
    // repainted.
    if (!rows.empty()) {
        pDoc->SetModifiedFlag(TRUE);
        m_canvas.Invalidate();
    }
}

} // namespace mapwrightclassic
