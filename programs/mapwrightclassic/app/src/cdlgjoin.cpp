/*
 * Edits the ordered list of attributes and delimiters that are joined into one destination
 * attribute. The join list holds the entries and the selection, and the list box only mirrors
 * them. A button handler first copies the box's selection into the join list, then changes the
 * list, shows it again and updates the buttons. OK writes the join to the destination and then has
 * its code generated.
 */
#include <mapwrightclassicapp/cdlgjoin.h>

#include "mapwrightclassicres.h"

#include <mapwrightclassicmodel/cobjmapbodef.h>

#include <afx/crect.h>
#include <afx/wingdi.h>

#include <QBrush>
#include <QColor>
#include <QListWidget>

#include <algorithm>

namespace mapwrightclassic {

// Rebuilds the whole box from the list. Row i must stay entry i, because the dialog hands the
// box's row number straight to the join list as an entry index.
void CLbJoin::Show(const JoinList& list)
{
    ResetContent();
    for (const JoinEntry& entry : list.Entries())
        AddString(entry.text);
    // Colours are set on the Qt items directly; if the widget is not a QListWidget, the texts are
    // still shown, just without the delimiter colour.
    if (auto* pList = qobject_cast<QListWidget*>(GetWidget()))
        for (int i = 0; i < list.Count() && i < pList->count(); ++i)
            if (list.Entries()[static_cast<size_t>(i)].IsDelimiter())
                pList->item(i)->setForeground(
                    QBrush(QColor(GetRValue(kDelimiterColor), GetGValue(kDelimiterColor), GetBValue(kDelimiterColor))));
    // Comes last, because ResetContent has dropped the box's own selection.
    SetCurSel(list.Selected());
}

// Reads back what Show has set. A row that Show did not colour has no brush and counts as window
// text; a bad index or a missing widget gives 0, which is also the value of black.
COLORREF CLbJoin::EntryColor(int nIndex) const
{
    auto* pList = qobject_cast<QListWidget*>(GetWidget());
    if (pList == nullptr || nIndex < 0 || nIndex >= pList->count())
        return 0;
    const QBrush brush = pList->item(nIndex)->foreground();
    if (brush.style() == Qt::NoBrush)
        return ::GetSysColor(COLOR_WINDOWTEXT);
    const QColor c = brush.color();
    return RGB(c.red(), c.green(), c.blue());
}

BEGIN_MESSAGE_MAP(CDlgJoin, CDialog)
    ON_BN_CLICKED(IDC_JOIN_INSERT, OnInsert)
    ON_BN_CLICKED(IDC_JOIN_REPLACE, OnReplace)
    ON_BN_CLICKED(IDC_JOIN_DELETE, OnDelete)
    ON_BN_CLICKED(IDC_JOIN_UP, OnUp)
    ON_BN_CLICKED(IDC_JOIN_DOWN, OnDown)
    ON_LBN_SELCHANGE(IDC_JOIN_LIST, OnSelChange)
    ON_EN_CHANGE(IDC_JOIN_DELIMITER, OnEditChange)
    ON_WM_SIZE()
END_MESSAGE_MAP()

CDlgJoin::CDlgJoin(const std::vector<CObjMapBODefAttr*>& sources, CObjMapBODefAttr& dest, srvlink::CRZServer* pServer,
                   TranslationPrompt& prompt, CWnd* pParent)
    : CDialog(IDD_JOIN, pParent),
      m_list(sources),
      m_dest(dest),
      m_pServer(pServer),
      m_prompt(prompt)
{}

BOOL CDlgJoin::OnInitDialog()
{
    CDialog::OnInitDialog();
    // The box must be attached before Refresh fills it.
    m_box.SubclassDlgItem(IDC_JOIN_LIST, this);
    Refresh();
    ShowSelected();
    UpdateButtons();
    return TRUE;
}

CString CDlgJoin::EditText() const
{
    CString text;
    GetDlgItemText(IDC_JOIN_DELIMITER, text);
    return text;
}

// The list box's selection is the one the buttons work on.
void CDlgJoin::SyncSelection()
{
    // GetCurSel gives -1 when no row is selected, which fits the tests for a negative selection in
    // the handlers.
    if (m_box.GetSafeHwnd() != nullptr)
        m_list.Select(m_box.GetCurSel());
}

void CDlgJoin::Refresh()
{
    m_box.Show(m_list);
}

// The edit shows a selected delimiter's text; an attribute leaves it empty.
void CDlgJoin::ShowSelected()
{
    const int nSel = m_list.Selected();
    const bool bDelimiter = nSel >= 0 && m_list.Entries()[static_cast<size_t>(nSel)].IsDelimiter();
    SetDlgItemText(IDC_JOIN_DELIMITER, bDelimiter ? m_list.Entries()[static_cast<size_t>(nSel)].text : CString());
    // Cleared after the text is set, since setting the text of an edit can itself raise the change
    // notification, and OnEditChange would then count it as typing.
    m_bChanged = false;
}

// Works from the join list's selection and m_bChanged, so both must be up to date before the call.
// With 3 entries, Up is on for entries 1 and 2 and Down for 0 and 1; with no selection only Insert
// and perhaps Replace are on.
void CDlgJoin::UpdateButtons()
{
    const int nSel = m_list.Selected();
    const auto enable = [this](int nId, bool bOn) {
        if (CWnd* pButton = GetDlgItem(nId))
            pButton->EnableWindow(bOn);
    };
    enable(IDC_JOIN_INSERT, true);
    enable(IDC_JOIN_REPLACE, m_bChanged);
    enable(IDC_JOIN_DELETE, nSel >= 0);
    enable(IDC_JOIN_UP, nSel > 0);
    enable(IDC_JOIN_DOWN, nSel >= 0 && nSel < m_list.Count() - 1);
}

void CDlgJoin::OnInsert()
{
    SyncSelection();
    const CString text = EditText();
    // An empty delimiter is not inserted, and the list and buttons stay as they were.
    if (text.IsEmpty())
        return;
    m_list.InsertDelimiter(text);
    Refresh();
    m_bChanged = false;
    UpdateButtons();
}

void CDlgJoin::OnReplace()
{
    SyncSelection();
    const int nSel = m_list.Selected();
    if (nSel < 0 || !m_list.Entries()[static_cast<size_t>(nSel)].IsDelimiter())
        return; // an attribute entry keeps its path
    m_list.ReplaceSelected(EditText());
    Refresh();
    m_bChanged = false;
    UpdateButtons();
}

void CDlgJoin::OnDelete()
{
    SyncSelection();
    if (m_list.Selected() < 0)
        return;
    m_list.DeleteSelected();
    Refresh();
    // The selected entry is gone, so the edit must follow whatever the list has selected now.
    ShowSelected();
    UpdateButtons();
}

void CDlgJoin::OnUp()
{
    SyncSelection();
    // The list decides where the selection ends up; Refresh carries it to the box, and
    // UpdateButtons then switches Up and Down for the new place.
    m_list.MoveUp();
    Refresh();
    UpdateButtons();
}

void CDlgJoin::OnDown()
{
    SyncSelection();
    m_list.MoveDown();
    Refresh();
    UpdateButtons();
}

void CDlgJoin::OnSelChange()
{
    m_list.Select(m_box.GetCurSel());
    // Overwrites the edit, so text typed but not yet inserted or replaced is dropped when the
    // selection changes.
    ShowSelected();
    UpdateButtons();
}

void CDlgJoin::OnEditChange()
{
    SyncSelection();
    const int nSel = m_list.Selected();
    // Typing turns Replace on only while a delimiter is selected; with an attribute selected the
    // text can serve just for Insert.
    if (nSel >= 0)
        m_bChanged = m_list.Entries()[static_cast<size_t>(nSel)].IsDelimiter();
    UpdateButtons();
}

// Keeps the right-hand gaps when the dialog is resized. The widths of two margin controls serve as
// the gaps, one for the edit and the list, the other for the buttons.
void CDlgJoin::OnSize(UINT nType, int cx, int cy)
{
    CDialog::OnSize(nType, cx, cy);
    CWnd* pListMargin = GetDlgItem(IDC_JOIN_LIST_MARGIN);
    CWnd* pButtonMargin = GetDlgItem(IDC_JOIN_BUTTON_MARGIN);
    // A size message can arrive before the child controls exist, and a minimized window has no
    // useful width.
    if (nType == SIZE_MINIMIZED || pListMargin == nullptr || pButtonMargin == nullptr)
        return;
    const auto rectOf = [this](CWnd* pWnd) {
        CRect rect;
        pWnd->GetWindowRect(&rect);
        // GetWindowRect gives screen coordinates, while MoveWindow needs those of the dialog's
        // client area.
        ScreenToClient(&rect);
        return rect;
    };
    const int nListRight = cx - rectOf(pListMargin).Width();
    for (int nId : {IDC_JOIN_DELIMITER, IDC_JOIN_LIST})
        if (CWnd* pWnd = GetDlgItem(nId)) {
            const CRect rect = rectOf(pWnd);
            // Only the width changes. With cx 400, a margin 90 wide and a left edge of 10, the
            // control becomes 310 - 10 = 300 wide; the maximum with 0 stops a narrow dialog from
            // giving a negative width.
            pWnd->MoveWindow(rect.left, rect.top, std::max<int>(0, nListRight - rect.left), rect.Height());
        }
    const int nButtonRight = cx - rectOf(pButtonMargin).Width();
    for (int nId : {IDC_JOIN_INSERT, IDC_JOIN_DELETE, IDC_JOIN_REPLACE, IDC_JOIN_UP, IDC_JOIN_DOWN, IDOK, IDCANCEL})
        if (CWnd* pWnd = GetDlgItem(nId)) {
            const CRect rect = rectOf(pWnd);
            // The buttons keep their size and move sideways: with cx 400, a margin of 10 and a
            // width of 75, the left edge is 390 - 75 = 315.
            pWnd->MoveWindow(nButtonRight - rect.Width(), rect.top, rect.Width(), rect.Height());
        }
    Invalidate();
}

void CDlgJoin::OnOK()
{
    // The join has to be in the destination before GenerateCode is handed that attribute.
    m_list.WriteJoin(m_dest);
    // If no code is generated, m_strCode keeps its former value; the dialog closes with IDOK
    // either way.
    if (GenerateCode(m_dest, m_pServer, m_prompt, m_run))
        m_strCode = m_dest.GetCode();
    EndDialog(IDOK);
}

} // namespace mapwrightclassic
