/*
 * Lets the user reorder the source attributes of a join operation and edit the delimiters around
 * them, with a live preview. The grid has one row more than there are sources: row 1 holds only
 * the leading delimiter, and each later row pairs a source with the delimiter that follows it. The
 * grid reports selection, moves and edits to its parent dialog through WM_JOINGRID messages, and
 * the dialog updates its buttons and preview in reply. m_rowSources remembers which original
 * source each row shows, so the operation stays untouched until Accept writes the new order back.
 */
#include <mapwrightcanvas/operationdialogs.h>

#include <mapwrightui/cmiscutilsui.h>

#include <gridkit/cgridstyle.h>
#include <utils/operation.h>

#include <afx/cbutton.h>
#include <afx/wingdi.h>

#include <algorithm>

#include "canvasres.h"

namespace mapwright {

namespace {

constexpr COLORREF kReadOnlyGrey = RGB(231, 231, 231);

CGridStyle JoinFontStyle(UINT nIdHeight)
{
    LOGFONT lf{};
    CMiscUtilsUi::InitGridLogFont(lf, nIdHeight, 14);
    CGridFont font;
    // The string gives the height in pixels; the kit's font takes points.
    const int nPixels = lf.lfHeight < 0 ? -lf.lfHeight : lf.lfHeight;
    // A LOGFONT height of 14 or -14 gives 14 * 3 / 4 = 10 points. The lower bound of 1 keeps a
    // tiny height from rounding down to zero.
    font.SetSize(std::max(1, nPixels * 3 / 4));
    if (lf.lfFaceName[0] != '\0')
        font.SetFaceName(lf.lfFaceName);
    CGridStyle style;
    style.SetFont(font).SetVerticalAlignment(DT_VCENTER).SetHorizontalAlignment(DT_LEFT);
    return style;
}

} // namespace

// ---- CDlgGridJoin ----

void CDlgGridJoin::Fill(const CStringArray& sources, const CStringArray& delimiters)
{
    // With two sources there are three rows: row 1 has source index -1 and delimiter 0, row 2 has
    // source 0 and delimiter 1, row 3 has source 1 and delimiter 2. A delimiter the operation
    // lacks becomes an empty cell.
    const ROWCOL nRows = static_cast<ROWCOL>(sources.GetSize()) + 1;
    SetRowCount(nRows);
    m_rowSources.assign(nRows, -1);
    for (ROWCOL nRow = 1; nRow <= nRows; ++nRow) {
        const INT_PTR nSource = static_cast<INT_PTR>(nRow) - 2;
        CGridStyle source;
        source.SetControl(GRID_IDS_CTRL_STATIC).SetReadOnly(TRUE).SetInterior(kReadOnlyGrey);
        source.SetValue(nSource >= 0 ? sources[nSource] : CString());
        SetStyleRange(CGridRange(nRow, 1), source);
        const INT_PTR nDelimiter = static_cast<INT_PTR>(nRow) - 1;
        CGridStyle delimiter;
        delimiter.SetControl(GRID_IDS_CTRL_EDIT).SetVerticalAlignment(DT_VCENTER).SetHorizontalAlignment(DT_LEFT);
        delimiter.SetValue(nDelimiter < delimiters.GetSize() ? delimiters[nDelimiter] : CString());
        SetStyleRange(CGridRange(nRow, 2), delimiter);
        m_rowSources[nRow - 1] = static_cast<int>(nSource);
    }
}

// Turns a grid row, counted from 1, into an index into the operation's original source list. Row 1
// and rows out of range give -1.
int CDlgGridJoin::GetRowSource(ROWCOL nRow) const
{
    return nRow >= 1 && nRow <= m_rowSources.size() ? m_rowSources[nRow - 1] : -1;
}

// Moves a row by shifting the rows between nFrom and nTo one place towards nFrom and then writing
// the saved row at nTo. Moving row 2 to row 4 over the sources A, B, C gives B, C, A. Row 1 has no
// source and can be neither moved nor displaced. Only a drag asks the parent for permission, and a
// refusal leaves the grid unchanged.
bool CDlgGridJoin::MoveRow(ROWCOL nFrom, ROWCOL nTo, bool bDragged)
{
    const ROWCOL nRows = GetRowCount();
    if (nFrom < 2 || nTo < 2 || nFrom > nRows || nTo > nRows || nFrom == nTo)
        return false;
    CWnd* pParent = GetParent();
    if (bDragged && pParent != nullptr && pParent->SendMessage(WM_JOINGRID_CANMOVE, nFrom, nTo) == 0)
        return false;
    // The typed text of a cell being edited belongs to the cell's row.
    if (IsActiveCurrentCell())
        EndEditing();
    const CString strSource = GetValueRowCol(nFrom, 1);
    const CString strDelimiter = GetValueRowCol(nFrom, 2);
    const int nSource = m_rowSources[nFrom - 1];
    const int nStep = nTo > nFrom ? 1 : -1;
    // The source names are read-only to the user, not to the move.
    const BOOL bLocked = IsLockReadOnly();
    SetLockReadOnly(FALSE);
    for (ROWCOL nRow = nFrom; nRow != nTo; nRow += nStep) {
        const ROWCOL nNext = nRow + nStep;
        SetValueRange(CGridRange(nRow, 1), GetValueRowCol(nNext, 1));
        SetValueRange(CGridRange(nRow, 2), GetValueRowCol(nNext, 2));
        // The source index has to travel with the text, since Accept rebuilds the order from
        // m_rowSources and not from the cells.
        m_rowSources[nRow - 1] = m_rowSources[nNext - 1];
    }
    SetValueRange(CGridRange(nTo, 1), strSource);
    SetValueRange(CGridRange(nTo, 2), strDelimiter);
    SetLockReadOnly(bLocked);
    m_rowSources[nTo - 1] = nSource;
    SelectRow(nTo);
    // Sent last, when the cells and m_rowSources agree again, because the dialog reads the grid at
    // once to rebuild the preview.
    if (pParent != nullptr)
        pParent->SendMessage(WM_JOINGRID_MOVED, nFrom, nTo);
    return true;
}

// Returns the row whose header is current, or else the first row with both cells selected, or 0
// when there is neither.
ROWCOL CDlgGridJoin::GetSelectedRow()
{
    ROWCOL nRow = 0;
    ROWCOL nCol = 0;
    if (GetCurrentCell(nRow, nCol) && nCol == 0 && nRow >= 1)
        return nRow;
    for (ROWCOL r = 1; r <= GetRowCount(); ++r) {
        if (IsCellSelected(r, 1) && IsCellSelected(r, 2))
            return r;
    }
    return 0;
}

void CDlgGridJoin::SelectRow(ROWCOL nRow)
{
    ClearSelection();
    SetCurrentCell(nRow, 0);
    SelectRange(CGridRange(nRow, 1, nRow, 2));
    // The row header is no cell the kit makes current: the dialog hears of
    // the row from here.
    if (CWnd* pParent = GetParent())
        pParent->SendMessage(WM_JOINGRID_SELECT, nRow, 1);
}

BOOL CDlgGridJoin::OnLButtonClickedRowCol(ROWCOL nRow, ROWCOL nCol, UINT nFlags, CPoint pt)
{
    if (nCol == 0 && nRow >= 1 && nRow <= GetRowCount()) {
        SelectRow(nRow);
        return TRUE;
    }
    return ZTGrid::OnLButtonClickedRowCol(nRow, nCol, nFlags, pt);
}

// A current cell outside the header column is reported as row 0, for which the dialog disables
// both move buttons.
void CDlgGridJoin::OnMovedCurrentCell(ROWCOL nRow, ROWCOL nCol)
{
    ZTGrid::OnMovedCurrentCell(nRow, nCol);
    if (CWnd* pParent = GetParent())
        pParent->SendMessage(WM_JOINGRID_SELECT, nCol == 0 && nRow >= 1 ? nRow : 0, 1);
}

void CDlgGridJoin::OnModifyCell(ROWCOL nRow, ROWCOL nCol)
{
    ZTGrid::OnModifyCell(nRow, nCol);
    if (CWnd* pParent = GetParent())
        pParent->SendMessage(WM_JOINGRID_MODIFIED, nRow, nCol);
}

// ---- CDlgJoin ----

BEGIN_MESSAGE_MAP(CDlgJoin, CDialog)
    ON_BN_CLICKED(IDC_MOVE_UP, OnMoveUp)
    ON_BN_CLICKED(IDC_MOVE_DOWN, OnMoveDown)
    ON_BN_CLICKED(IDC_OPEN_CODE, OnOpenCode)
    ON_MESSAGE(WM_JOINGRID_SELECT, OnGridSelect)
    ON_MESSAGE(WM_JOINGRID_CANMOVE, OnGridCanMove)
    ON_MESSAGE(WM_JOINGRID_MOVED, OnGridMoved)
    ON_MESSAGE(WM_JOINGRID_MODIFIED, OnGridModified)
END_MESSAGE_MAP()

CDlgJoin::CDlgJoin(COperationJoin* pOperation, CWnd* pParent) : CDialog(IDD_DLG_JOIN, pParent), m_pOperation(pOperation)
{
    m_nIDHelp = HID_DLG_JOIN;
}

BOOL CDlgJoin::OnInitDialog()
{
    CDialog::OnInitDialog();
    m_grid.SubclassDlgItem(IDC_JOIN_GRID, this);
    m_grid.EnableUndo(FALSE);
    m_grid.SetColCount(2);
    m_grid.ChangeStandardStyle(JoinFontStyle(IDS_JOIN_GRID_FONT));
    CGridStyle header = JoinFontStyle(IDS_JOIN_HEADER_FONT);
    m_grid.SetStyleRange(CGridRange(0, 1), CGridStyle(header).SetValue(CMiscUtils::LoadResString(IDS_JOIN_COL_SOURCE)));
    m_grid.SetStyleRange(CGridRange(0, 2),
                         CGridStyle(header).SetValue(CMiscUtils::LoadResString(IDS_JOIN_COL_DELIMITER)));
    CRect client;
    m_grid.GetClientRect(&client);
    // The row header takes 18 pixels and one more is left over. A client width of 319 leaves 300,
    // split into 180 for the sources and 120 for the delimiters.
    const int nWidth = client.Width() - 19;
    m_grid.SetColWidth(0, 0, 18);
    m_grid.SetColWidth(1, 1, static_cast<int>(nWidth * 0.6));
    m_grid.SetColWidth(2, 2, static_cast<int>(nWidth * 0.4));

    CStringArray sources;
    if (m_pOperation != nullptr)
        for (INT_PTR i = 0; i < m_pOperation->m_sources.GetSize(); ++i)
            sources.Add(m_pOperation->m_sources[i].GetUniqueIdentifier());
    CStringArray delimiters;
    if (m_pOperation != nullptr)
        delimiters.Copy(m_pOperation->m_delimiters);
    m_grid.Fill(sources, delimiters);
    SetDlgItemText(IDC_PREVIEW, BuildPreview());
    return TRUE;
}

// Strings the cells together in row order. The delimiters "(", "-" and ")" with the sources a and
// b give "(a-b)".
CString CDlgJoin::BuildPreview()
{
    const ROWCOL nRows = m_grid.GetRowCount();
    if (nRows < 1)
        return CString();
    CString strPreview = m_grid.GetValueRowCol(1, 2);
    for (ROWCOL nRow = 2; nRow <= nRows; ++nRow) {
        strPreview += m_grid.GetValueRowCol(nRow, 1);
        strPreview += m_grid.GetValueRowCol(nRow, 2);
    }
    return strPreview;
}

// This method only disables, so its callers enable both buttons first. Rows 0 and 1 allow no move,
// and with a single source row 2 is both first and last and loses both buttons.
void CDlgJoin::ApplyButtonRules(ROWCOL nRow)
{
    CWnd* pUp = GetDlgItem(IDC_MOVE_UP);
    CWnd* pDown = GetDlgItem(IDC_MOVE_DOWN);
    if (pUp == nullptr || pDown == nullptr)
        return;
    if (nRow == 0 || nRow == 1) {
        pUp->EnableWindow(FALSE);
        pDown->EnableWindow(FALSE);
        return;
    }
    if (nRow == 2)
        pUp->EnableWindow(FALSE);
    if (nRow == m_grid.GetRowCount())
        pDown->EnableWindow(FALSE);
}

LRESULT CDlgJoin::OnGridSelect(WPARAM wParam, LPARAM lParam)
{
    if (lParam == 0) {
        GetDlgItem(IDC_MOVE_UP)->EnableWindow(TRUE);
        GetDlgItem(IDC_MOVE_DOWN)->EnableWindow(TRUE);
    } else {
        // A row other than the rules' leaves the buttons as they are.
        GetDlgItem(IDC_MOVE_UP)->EnableWindow(TRUE);
        GetDlgItem(IDC_MOVE_DOWN)->EnableWindow(TRUE);
        ApplyButtonRules(static_cast<ROWCOL>(wParam));
    }
    return 0;
}

LRESULT CDlgJoin::OnGridCanMove(WPARAM wParam, LPARAM lParam)
{
    return wParam >= 2 && lParam >= 2 ? 1 : 0;
}

LRESULT CDlgJoin::OnGridMoved(WPARAM /*wParam*/, LPARAM lParam)
{
    SetDlgItemText(IDC_PREVIEW, BuildPreview());
    GetDlgItem(IDC_MOVE_UP)->EnableWindow(TRUE);
    GetDlgItem(IDC_MOVE_DOWN)->EnableWindow(TRUE);
    ApplyButtonRules(static_cast<ROWCOL>(lParam));
    return 0;
}

// Source names change only through moves, which OnGridMoved handles, so an edit matters to the
// preview only in column 2.
LRESULT CDlgJoin::OnGridModified(WPARAM /*wParam*/, LPARAM lParam)
{
    if (lParam == 2)
        SetDlgItemText(IDC_PREVIEW, BuildPreview());
    return 0;
}

void CDlgJoin::OnMoveUp()
{
    const ROWCOL nRow = m_grid.GetSelectedRow();
    if (nRow > 2)
        m_grid.MoveRow(nRow, nRow - 1, false);
}

void CDlgJoin::OnMoveDown()
{
    const ROWCOL nRow = m_grid.GetSelectedRow();
    if (nRow >= 2 && nRow < m_grid.GetRowCount())
        m_grid.MoveRow(nRow, nRow + 1, false);
}

// Returns false and changes nothing when there is no source row or no operation; the dialog then
// stays open.
bool CDlgJoin::Accept()
{
    const ROWCOL nRows = m_grid.GetRowCount();
    if (nRows < 2 || m_pOperation == nullptr)
        return false;
    if (m_grid.IsActiveCurrentCell())
        m_grid.EndEditing();
    // The new order is gathered in a separate array because the row indexes refer to m_sources as
    // it was when the grid was filled. After the copy they no longer fit it, so a successful
    // Accept has to be followed by closing the dialog, as both callers do.
    CArray<COperationBase::BOAttrPath, const COperationBase::BOAttrPath&> sources;
    for (ROWCOL nRow = 2; nRow <= nRows; ++nRow) {
        const int nSource = m_grid.GetRowSource(nRow);
        if (nSource >= 0 && nSource < m_pOperation->m_sources.GetSize())
            sources.Add(m_pOperation->m_sources[nSource]);
    }
    m_pOperation->m_sources.Copy(sources);
    m_pOperation->m_delimiters.RemoveAll();
    for (ROWCOL nRow = 1; nRow <= nRows; ++nRow)
        m_pOperation->m_delimiters.Add(m_grid.GetValueRowCol(nRow, 2));
    return true;
}

void CDlgJoin::OnOK()
{
    if (Accept())
        EndDialog(IDOK);
}

void CDlgJoin::OnOpenCode()
{
    if (Accept())
        EndDialog(IDC_OPEN_CODE);
}

} // namespace mapwright
