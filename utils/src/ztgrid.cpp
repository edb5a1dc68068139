/*
 * Extends the grid control with an owned context menu, choice-list helpers, cell values that
 * follow the editor or the displayed text, and a standard font chosen by code page. Action styles
 * gathered by AddActionStyle switch undo and read-only locking, and later decide how
 * GetValueRowCol reads combo cells. Choice lists are texts with one entry per line;
 * CreateChoiceList builds them and GetChoiceIndex searches them. Mouse handlers act on their own
 * case first and leave the rest to the base class.
 */
#include <utils/ztgrid.h>
#include <utils/xumfc.h>

#include <afx/ccombobox.h>
#include <afx/cdc.h>
#include <afx/cmapstringtoptr.h>
#include <afx/cmenu.h>
#include <afx/wndclass.h>
#include <win/codepage.h>

#include <QComboBox>
#include <QList>
#include <QWidget>

#include <algorithm>
#include <cstdlib>
#include <cstring>

IMPLEMENT_DYNCREATE(ZTGrid, CGridWnd)

namespace {

// A dialog template's "ZTGrid" control is the suite's grid from the start.
CWnd* NewZTGrid()
{
    return new ZTGrid;
}
const BOOL g_ztGridClassRegistered = AfxRegisterControlClass("ZTGrid", NewZTGrid);

} // namespace

ZTGrid::ZTGrid() = default;

// The grid owns the menu given to SetContextMenu, but not the command window, which is only
// pointed to.
ZTGrid::~ZTGrid()
{
    delete m_pContextMenu;
}

// Both masks only gather bits across calls, while undo and locking are switched at once. The set
// branch runs before the clear branch, so a call with both actions ends with the feature off.
void ZTGrid::AddActionStyle(DWORD dwActions, DWORD dwStyle)
{
    m_dwActionFlags |= dwActions;
    m_dwActionStyle |= dwStyle;
    if (dwActions & ZTGRID_ACTION_SET) {
        if (dwStyle & ZTGRID_AS_UNDO)
            EnableUndo(TRUE);
        if (dwStyle & ZTGRID_AS_LOCKREADONLY)
            SetLockReadOnly(TRUE);
    }
    if (dwActions & ZTGRID_ACTION_CLEAR) {
        if (dwStyle & ZTGRID_AS_UNDO)
            EnableUndo(FALSE);
        if (dwStyle & ZTGRID_AS_LOCKREADONLY)
            SetLockReadOnly(FALSE);
    }
    // When one call names both styles, display text wins: the other bit, just added above, is
    // taken out again.
    if ((dwStyle & ZTGRID_AS_DISPLAYTEXT) && (dwStyle & ZTGRID_AS_8))
        m_dwActionStyle &= ~static_cast<DWORD>(ZTGRID_AS_8);
}

// Takes ownership of pMenu, which must come from new. Null removes the menu and gives right clicks
// back to the base class. pCmdWnd must outlive its use here; null makes the grid itself the
// command target.
void ZTGrid::SetContextMenu(CMenu* pMenu, CWnd* pCmdWnd)
{
    // Setting the same menu again must not delete it, or the member would be left pointing to
    // freed memory.
    if (m_pContextMenu != pMenu)
        delete m_pContextMenu;
    m_pContextMenu = pMenu;
    m_pCmdWnd = pCmdWnd;
}

BOOL ZTGrid::OnRButtonClickedRowCol(ROWCOL nRow, ROWCOL nCol, UINT nFlags, CPoint pt)
{
    if (!m_pContextMenu)
        return CGridWnd::OnRButtonClickedRowCol(nRow, nCol, nFlags, pt);
    CMenu* pPopup = m_pContextMenu->GetSubMenu(0);
    // A menu without a first submenu shows nothing, yet the click counts as handled and the base
    // class does not see it.
    if (!pPopup)
        return TRUE;
    CWnd* pTarget = m_pCmdWnd ? m_pCmdWnd : this;
    XUMfc::UpdateCmdUI(pPopup, pTarget);
    // The click arrives in client coordinates, while TrackPopupMenu expects screen coordinates.
    ClientToScreen(&pt);
    pPopup->TrackPopupMenu(TPM_LEFTALIGN | TPM_RIGHTBUTTON, pt.x, pt.y, pTarget);
    return TRUE;
}

// Zero-based position of the first entry equal to the value, case included, or -1. In "a\nb" the
// value "b" gives 1. Null is searched as empty text, and an empty list counts as one empty entry,
// so there it gives 0.
long ZTGrid::GetChoiceIndex(const CString& strChoiceList, LPCTSTR pszValue)
{
    // The added line break ends the last entry too, so the loop needs no special case for it.
    const std::string list = std::string(static_cast<LPCTSTR>(strChoiceList)) + '\n';
    const std::string value = pszValue ? pszValue : "";
    long index = 0;
    size_t pos = 0;
    for (size_t end = list.find('\n'); end != std::string::npos; end = list.find('\n', pos)) {
        if (list.compare(pos, end - pos, value) == 0)
            return index;
        ++index;
        pos = end + 1;
    }
    return -1;
}

// Uses only the map's keys; the stored pointers are ignored. Without bSort the order is that of
// the map's iteration. A null map gives an empty list.
CString ZTGrid::CreateChoiceList(CMapStringToPtr* pMap, bool bSort)
{
    std::vector<CString> keys;
    if (pMap) {
        POSITION pos = pMap->GetStartPosition();
        while (pos) {
            CString key;
            void* value = nullptr;
            pMap->GetNextAssoc(pos, key, value);
            keys.push_back(key);
        }
    }
    if (bSort)
        std::sort(keys.begin(), keys.end(), [](const CString& a, const CString& b) {
            // Compares bytes, not by locale, so "Z" comes before "a".
            return std::strcmp(static_cast<LPCTSTR>(a), static_cast<LPCTSTR>(b)) < 0;
        });
    CString list;
    for (size_t i = 0; i < keys.size(); ++i) {
        if (i)
            list += '\n';
        list += keys[i];
    }
    return list;
}

// The reference may be to m_strValue, which the next call empties and refills, so copy the text
// before asking for another cell.
const CString& ZTGrid::GetValueRowCol(ROWCOL nRow, ROWCOL nCol)
{
    const CGridStyle style = ComposeStyleRowCol(nRow, nCol);
    m_strValue.Empty();
    const WORD id = style.GetControl();
    if ((m_dwActionStyle & ZTGRID_AS_DISPLAYTEXT) && (id == GRID_IDS_CTRL_CBS_KEYED || id == GRID_IDS_CTRL_CBS_INDEX)) {
        if (CGridControl* control = GetRegisteredControl(id)) {
            // The control is looked up by its id and not by cell, so it is pointed at this cell
            // before it is asked for the text.
            control->SetRowCol(nRow, nCol);
            control->GetControlText(m_strValue, nRow, nCol, nullptr, style);
            return m_strValue;
        }
    }
    // While a cell is being edited its new text may be in the editor only, so the editor is asked
    // first and the stored value is the fallback.
    if (IsCurrentCell(nRow, nCol) && IsActiveCurrentCell()) {
        CGridControl* control = GetControl(nRow, nCol);
        if (!control->GetCurrentText(m_strValue))
            m_strValue = CGridCore::GetValueRowCol(nRow, nCol);
        return m_strValue;
    }
    return CGridCore::GetValueRowCol(nRow, nCol);
}

long ZTGrid::GetLongValueRowCol(ROWCOL nRow, ROWCOL nCol)
{
    // Text that does not start with a number gives 0. For keyed and indexed combos under
    // ZTGRID_AS_DISPLAYTEXT it is the displayed text that is converted, not the key.
    return std::atol(static_cast<LPCTSTR>(GetValueRowCol(nRow, nCol)));
}

BOOL ZTGrid::OnStartEditing(ROWCOL nRow, ROWCOL nCol)
{
    m_bEditing = true;
    return CGridWnd::OnStartEditing(nRow, nCol);
}

BOOL ZTGrid::OnEndEditing(ROWCOL nRow, ROWCOL nCol)
{
    m_bEditing = false;
    return CGridWnd::OnEndEditing(nRow, nCol);
}

// The cell has to become current first, since StartEditing takes no cell. TRUE says that editing
// began, even if the editor is no combo box and nothing dropped down.
BOOL ZTGrid::DropDownCellList(ROWCOL nRow, ROWCOL nCol)
{
    SetCurrentCell(nRow, nCol);
    if (!StartEditing())
        return FALSE;
    if (QWidget* pTable = GetGridWidget()) {
        // The newest editor is this cell's (one closed before may still
        // wait for its deletion).
        const QList<QComboBox*> editors = pTable->findChildren<QComboBox*>();
        if (!editors.isEmpty())
            editors.back()->showPopup();
    }
    return TRUE;
}

// Returns FALSE for a point outside the headers, which lets DoLButtonDblClk pass the click on to
// the base class.
BOOL ZTGrid::FitHeaderColumn(CGridCore& grid, CPoint pt)
{
    ROWCOL row = 0;
    ROWCOL col = 0;
    if (grid.HitTest(pt, &row, &col) != GRID_HT_HEADER)
        return FALSE;
    grid.ResizeColWidthsToFit(CGridRange().SetCols(col), GRID_UPDATENOW);
    return TRUE;
}

BOOL ZTGrid::DoLButtonDblClk(UINT nFlags, CPoint pt)
{
    if (FitHeaderColumn(*this, pt))
        return TRUE;
    return CGridWnd::DoLButtonDblClk(nFlags, pt);
}

#if !SUITE_EARLIER_GENERATION
void ZTGrid::AdjustDropDownWidth(CComboBox* pComboBox)
{
    if (!pComboBox || !pComboBox->GetSafeHwnd())
        return;
    CDC* pDC = pComboBox->GetDC();
    if (!pDC)
        return;
    CFont* pFont = pComboBox->GetFont();
    // Without the list's own font the device context would measure with another one and the width
    // would not suit the entries. The old font goes back before ReleaseDC.
    CFont* pOldFont = pFont ? pDC->SelectObject(pFont) : nullptr;
    int widest = 0;
    const int count = pComboBox->GetCount();
    for (int i = 0; i < count; ++i) {
        CString text;
        pComboBox->GetLBText(i, text);
        widest = std::max(widest, static_cast<int>(pDC->GetTextExtent(text).cx));
    }
    TEXTMETRIC tm{};
    pDC->GetTextMetrics(&tm);
    // Adds one average character of slack, the scroll bar and both edges: with a widest entry of
    // 120, 6 + 17 + 2 * 2 makes 147.
    const int width = widest + tm.tmAveCharWidth + GetSystemMetrics(SM_CXVSCROLL) + 2 * GetSystemMetrics(SM_CXEDGE);
    if (pOldFont)
        pDC->SelectObject(pOldFont);
    pComboBox->ReleaseDC(pDC);
    pComboBox->SetDroppedWidth(static_cast<UINT>(width));
}
#endif

// An empty result means that the font should stay as it is. Only code page 932 looks at faces; the
// other names are returned without a check that they are installed.
CString ZTGrid::FontFaceForCodePage(UINT nCodePage, const std::vector<CString>& faces)
{
    switch (nCodePage) {
    case 874: return "Tahoma (Thai)";
    case 932: {
        const char* japanese = "MS UI Gothic (Japanese)";
        const bool found = std::any_of(faces.begin(), faces.end(), [&](const CString& face) {
            return std::strcmp(static_cast<LPCTSTR>(face), japanese) == 0;
        });
        return found ? CString(japanese) : CString();
    }
    case 1255: return "Arial (Hebrew)";
    case 1256: return "Arial (Arabic)";
    default: return CString();
    }
}

void ZTGrid::ApplyCodePageFont(CGridCore& grid)
{
    const UINT acp = GetACP();
    // The list of faces is fetched for 932 only, the one case that reads it.
    const CString face = FontFaceForCodePage(acp, acp == 932 ? grid.GetFontFaceNames() : std::vector<CString>());
    if (face.IsEmpty())
        return;
    CGridFont font;
    font.SetFaceName(face);
    CGridStyle style;
    style.SetFont(font, gridOverride);
    grid.ChangeStandardStyle(style, gridOverride, GRID_UPDATENOW);
}

#if !SUITE_EARLIER_GENERATION
void ZTGrid::OnGridInitialUpdate()
{
    CGridWnd::OnGridInitialUpdate();
    ApplyCodePageFont(*this);
}
#endif
