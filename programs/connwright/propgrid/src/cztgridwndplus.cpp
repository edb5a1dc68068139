/*
 * Implements a grid that keeps a tree of rows inside its own cells. The hidden facts of a row
 * (value, parent, level, data pointer, flag) are stored as style attributes of its column 0 cell,
 * while the control set on column 1 supplies the indent and the expand or collapse button. There
 * is one such control per level, with an id of base plus level, so a row's level has to be stored
 * before its tree control is chosen. The cell controls work out their own text area, and the
 * header control follows a press from button down to release. Edits in spin cells are checked
 * against limits kept in the cell's style.
 */
#include <connwrightpropgrid/cztgridwndplus.h>

#include "connwrightpropgridres.h"
#include "propgrid_p.h"

#include <afx/cdc.h>
#include <afx/cgdiobject.h>
#include <afx/msgbox.h>
#include <afx/winmsg.h>

#include <QFontMetrics>
#include <QString>
#include <QWidget>

#include <algorithm>
#include <cstdlib>

namespace connwright {
namespace {

// The gap before and after a tree button.
constexpr int kTreeButtonGap = 3;

// The left edge stops at the right edge, so a shift wider than the cell gives an empty rectangle
// and not an inverted one: left 10, right 50 and shift 60 give left 50 and width 0.
CRect IndentedRect(const CRect& rect, int nShift)
{
    CRect text(rect);
    text.left = std::min(text.right, text.left + nShift);
    return text;
}

} // namespace

// ---- cell controls ----

CBitmapBtnEdit::CBitmapBtnEdit(CGridCore* pGrid, WORD nID, bool bCollapsed, int nIndent)
    : CGridEditControl(pGrid, nID),
      m_pButton(new CGridBitmapButtonChild(this)),
      m_bCollapsed(bCollapsed),
      m_nIndent(nIndent)
{
    propgrid::CPropGridResources resources;
    m_pButton->LoadBitmaps(bCollapsed ? IDB_PROPGRID_COLLAPSED : IDB_PROPGRID_EXPANDED);
    AddChild(m_pButton);
}

// The text starts after the indent, a gap, the button and a second gap. With an indent of 20 and a
// button width of 9 the shift is 20 + 9 + 2 * 3 = 35.
CRect CBitmapBtnEdit::GetCellRect(ROWCOL, ROWCOL, const CRect& rectItem, const CGridStyle*)
{
    return IndentedRect(rectItem, m_nIndent + m_nButtonWidth + 2 * kTreeButtonGap);
}

// Adds the same width that GetCellRect takes away; the two sums must change together, or a size
// measured for the text no longer matches the room it gets.
CSize CBitmapBtnEdit::AddBorders(CSize size, const CGridStyle& style)
{
    return CGridEditControl::AddBorders(CSize(size.cx + m_nIndent + m_nButtonWidth + 2 * kTreeButtonGap, size.cy),
                                        style);
}

void CBitmapBtnEdit::OnInitChildren(ROWCOL, ROWCOL, const CRect& rect)
{
    // Centres the button vertically; in a row lower than the button the offset is held at 0, so
    // the button starts at the top of the cell.
    const int nTop = rect.top + std::max(0, (rect.Height() - m_nButtonHeight) / 2);
    const int nLeft = rect.left + m_nIndent + kTreeButtonGap;
    CRect button(nLeft, nTop, nLeft + m_nButtonWidth, nTop + m_nButtonHeight);
    CRect clipped;
    // In a narrow column the button is cut at the cell's edge, and it gets an empty rectangle when
    // the indent pushes it out of the cell altogether.
    if (!clipped.IntersectRect(&button, &rect))
        clipped = CRect(0, 0, 0, 0);
    m_pButton->SetRect(clipped);
}

CIndentEdit::CIndentEdit(CGridCore* pGrid, WORD nID, int nIndent) : CGridEditControl(pGrid, nID), m_nIndent(nIndent) {}

CRect CIndentEdit::GetCellRect(ROWCOL, ROWCOL, const CRect& rectItem, const CGridStyle*)
{
    return IndentedRect(rectItem, m_nIndent);
}

CSize CIndentEdit::AddBorders(CSize size, const CGridStyle& style)
{
    return CGridEditControl::AddBorders(CSize(size.cx + m_nIndent, size.cy), style);
}

CHeaderBtnControl::CHeaderBtnControl(CGridCore* pGrid) : CGridStatic(pGrid, kCtrlHeaderButton) {}

// Remembers the pressed cell, because m_nRow and m_nCol can be pointed at another cell before the
// release; the later handlers go back to it through SetRowCol.
BOOL CHeaderBtnControl::LButtonDown(UINT, CPoint, UINT)
{
    m_bTracking = true;
    m_bPressed = true;
    m_nPressRow = m_nRow;
    m_nPressCol = m_nCol;
    Refresh();
    return TRUE;
}

// While tracking, the header looks pressed only as long as the pointer is over the cell where the
// press began.
BOOL CHeaderBtnControl::MouseMove(UINT, CPoint pt, UINT)
{
    if (m_bTracking) {
        SetRowCol(m_nPressRow, m_nPressCol);
        const bool bInside = GetCellRect(m_nRow, m_nCol).PtInRect(pt) != FALSE;
        // Redraws only when the pointer crosses the cell's border, not on every move.
        if (bInside != m_bPressed) {
            m_bPressed = bInside;
            Refresh();
        }
    }
    return TRUE;
}

BOOL CHeaderBtnControl::LButtonUp(UINT, CPoint pt, UINT)
{
    SetRowCol(m_nPressRow, m_nPressCol);
    // Has to be worked out before the two flags are cleared below. A release outside the pressed
    // cell ends the tracking without a click.
    const bool bClick = m_bTracking && m_bPressed && GetCellRect(m_nRow, m_nCol).PtInRect(pt);
    m_bTracking = false;
    m_bPressed = false;
    Refresh();
    if (bClick)
        OnClickedButton();
    return TRUE;
}

// The space bar acts like the mouse: key down presses the header, key up releases it and clicks. A
// key up with no key down before it is consumed but clicks nothing, and other keys are left to the
// caller.
BOOL CHeaderBtnControl::KeyPressed(UINT nMessage, UINT nChar, UINT, UINT)
{
    if (nChar != 0x20)
        return FALSE;
    if (nMessage == WM_KEYDOWN) {
        m_bTracking = true;
        m_bPressed = true;
        m_nPressRow = m_nRow;
        m_nPressCol = m_nCol;
        Refresh();
    } else if (nMessage == WM_KEYUP && m_bTracking) {
        SetRowCol(m_nPressRow, m_nPressCol);
        m_bTracking = false;
        m_bPressed = false;
        Refresh();
        OnClickedButton();
    }
    return TRUE;
}

namespace {

// The room a header button leaves beside its text: the left margin and the
// sort mark at the right (see CHeaderBtnControl::Draw), and a little air.
constexpr int kHeaderTextMargins = 3 + 16 + 6;

} // namespace

void CHeaderBtnControl::Draw(CDC* pDC, CRect rect, ROWCOL nRow, ROWCOL nCol, const CGridStyle& style, const CGridStyle*)
{
    if (rect.Width() <= 1 || rect.Height() <= 1)
        return;
    // Only the cell that was pressed is drawn sunken, since this same control object can draw
    // other header cells while the press lasts.
    const bool bSunken = m_bPressed && nRow == m_nPressRow && nCol == m_nPressCol;
    pDC->FillSolidRect(&rect, style.GetIncludeInterior() ? style.GetInterior() : GetSysColor(COLOR_BTNFACE));
    const COLORREF dark = GetSysColor(COLOR_3DDKSHADOW);
    const COLORREF light = GetSysColor(COLOR_3DHILIGHT);
    const COLORREF shadow = GetSysColor(COLOR_3DSHADOW);
    CRect outer(rect.left, rect.top, rect.right - 1, rect.bottom - 1);
    pDC->Draw3dRect(&outer, dark, dark);
    if (!bSunken) {
        CRect inner(rect.left, rect.top, rect.right - 2, rect.bottom - 2);
        pDC->Draw3dRect(&inner, light, shadow);
    }
    // The 3 and 16 pixels kept free here are part of kHeaderTextMargins; change them together, or
    // columns sized from their title will cut it off.
    CRect textRect(rect.left + 3, rect.top, rect.right - 16, rect.bottom);
    if (bSunken)
        textRect.OffsetRect(1, 1);
    pDC->SetBkMode(TRANSPARENT);
    pDC->SetTextColor(style.GetIncludeTextColor() ? style.GetTextColor() : GetSysColor(COLOR_BTNTEXT));
    CString strText;
    if (GetControlText(strText, nRow, nCol, nullptr, style))
        pDC->DrawText(strText, &textRect, DT_NOPREFIX | DT_LEFT | DT_VCENTER | DT_SINGLELINE);
    // The sort mark of the last sorted column: a triangle up (ascending) or down.
    CGridCore* pGrid = Grid();
    // Column 0 is ruled out first, so a last sorted column of 0 puts no mark on any header.
    if (pGrid == nullptr || nCol == 0 || nCol != pGrid->GetLastSortedCol())
        return;
    // The mark is 8 pixels wide and 6 high and stays within the 16 pixels kept free of text. For a
    // cell from 0 to 100 with top 0 and height 20, x runs from 87 to 95 and y from 7 to 13.
    const int x = rect.right - 13;
    const int yTop = rect.top + rect.Height() / 2 - 3;
    const int yBottom = yTop + 6;
    CPen pen(PS_SOLID, 1, shadow);
    CPen* pOldPen = pDC->SelectObject(&pen);
    if (pGrid->IsSortAscending()) {
        pDC->MoveTo(x, yBottom);
        pDC->LineTo(x + 4, yTop);
        pDC->LineTo(x + 8, yBottom);
        pDC->LineTo(x, yBottom);
    } else {
        pDC->MoveTo(x, yTop);
        pDC->LineTo(x + 8, yTop);
        pDC->LineTo(x + 4, yBottom);
        pDC->LineTo(x, yTop);
    }
    // The pen must leave the device context before it is destroyed at the end of this function.
    pDC->SelectObject(pOldPen);
}

// ---- the grid ----

void CZTGridWndPlus::SetColumnFromTable(ROWCOL nCol, int nWidth, const CString& strTitle)
{
    // Without a widget there is no font to measure with, so the title counts as 0 and nWidth is
    // used as given.
    int nTitle = 0;
    if (QWidget* pTable = GetGridWidget())
        nTitle = QFontMetrics(pTable->font()).horizontalAdvance(QString::fromUtf8(strTitle.GetString())) +
                 kHeaderTextMargins;
    // The column is never narrower than its title: a title of 50 pixels needs 50 + 25 = 75, which
    // wins over an nWidth of 60.
    SetColWidth(nCol, nCol, std::max(nWidth, nTitle));
    SetValueRange(CGridRange(0, nCol), strTitle);
}

IMPLEMENT_DYNAMIC(CZTGridWndPlus, CZTGridCommon)

CZTGridWndPlus::CZTGridWndPlus() = default;

CZTGridWndPlus::~CZTGridWndPlus() = default;

// The value is kept in the choice list attribute of the column 0 cell, apart from the text of that
// cell. Row 0 is the header, so it is refused like a row past the end.
bool CZTGridWndPlus::SetRowValue(ROWCOL nRow, const CString& strValue)
{
    if (nRow == 0 || nRow > GetRowCount())
        return false;
    return SetStyleRange(CGridRange(nRow, 0), CGridStyle().SetChoiceList(strValue)) != FALSE;
}

// An empty result can mean a bad row, no stored value or a stored empty string.
CString CZTGridWndPlus::GetRowValue(ROWCOL nRow)
{
    CGridStyle style;
    if (nRow == 0 || nRow > GetRowCount() || !GetStyleRowCol(nRow, 0, style))
        return CString();
    return style.GetIncludeChoiceList() ? style.GetChoiceList() : CString();
}

// Stores the bare pointer; nothing in the row methods here frees it, so the object has to outlive
// its use through GetRowData.
bool CZTGridWndPlus::SetRowData(ROWCOL nRow, void* pData)
{
    if (nRow == 0 || nRow > GetRowCount())
        return false;
    return SetStyleRange(CGridRange(nRow, 0), CGridStyle().SetItemDataPtr(pData)) != FALSE;
}

void* CZTGridWndPlus::GetRowData(ROWCOL nRow)
{
    CGridStyle style;
    if (nRow == 0 || nRow > GetRowCount() || !GetStyleRowCol(nRow, 0, style))
        return nullptr;
    return style.GetItemDataPtr();
}

// The answer comes from the type of the control on column 1, not from a stored flag. A leaf row
// uses CIndentEdit, so it has no button.
bool CZTGridWndPlus::HasRowButton(ROWCOL nRow)
{
    if (nRow == 0 || nRow > GetRowCount() || GetColCount() < 1)
        return false;
    return dynamic_cast<CBitmapBtnEdit*>(GetRegisteredControl(ComposeStyleRowCol(nRow, 1).GetControl())) != nullptr;
}

// False also covers rows without a button, so it does not by itself mean collapsed; ask
// HasRowButton to tell the two apart.
bool CZTGridWndPlus::IsRowExpanded(ROWCOL nRow)
{
    if (!HasRowButton(nRow))
        return false;
    auto* pButton = dynamic_cast<CBitmapBtnEdit*>(GetRegisteredControl(ComposeStyleRowCol(nRow, 1).GetControl()));
    return pButton != nullptr && !pButton->IsCollapsed();
}

void CZTGridWndPlus::StoreNumber(ROWCOL nRow, WORD nAttribute, long nValue)
{
    if (nRow == 0 || nRow > GetRowCount())
        return;
    SetStyleRange(CGridRange(nRow, 0), CGridStyle().SetUserAttribute(nAttribute, nValue));
}

// Attributes are read back as decimal text. A bad row and an attribute that was never set both
// give 0, which callers cannot tell from a stored 0.
long CZTGridWndPlus::ReadNumber(ROWCOL nRow, WORD nAttribute)
{
    CGridStyle style;
    if (nRow == 0 || nRow > GetRowCount() || !GetStyleRowCol(nRow, 0, style) ||
        !style.GetIncludeUserAttribute(nAttribute))
        return 0;
    return std::strtol(style.GetUserAttribute(nAttribute).GetString(), nullptr, 10);
}

int CZTGridWndPlus::GetRowLevel(ROWCOL nRow)
{
    return static_cast<int>(ReadNumber(nRow, kUaRowLevel));
}

void CZTGridWndPlus::SetRowLevel(ROWCOL nRow, int nLevel)
{
    StoreNumber(nRow, kUaRowLevel, nLevel);
}

// 0 stands for no parent. After RebuildParentRows a row of level 0 names itself as parent, so a
// walk upwards must also stop when a row is its own parent.
ROWCOL CZTGridWndPlus::GetParentRow(ROWCOL nRow)
{
    const long nParent = ReadNumber(nRow, kUaParentRow);
    return nParent > 0 ? static_cast<ROWCOL>(nParent) : 0;
}

void CZTGridWndPlus::SetParentRow(ROWCOL nRow, ROWCOL nParent)
{
    StoreNumber(nRow, kUaParentRow, static_cast<long>(nParent));
}

int CZTGridWndPlus::GetRowFlag(ROWCOL nRow)
{
    return static_cast<int>(ReadNumber(nRow, kUaRowFlag));
}

void CZTGridWndPlus::SetRowFlag(ROWCOL nRow, int nFlag)
{
    StoreNumber(nRow, kUaRowFlag, nFlag);
}

// The setters check the row one by one, so a row out of range changes nothing and is not reported.
void CZTGridWndPlus::SetRowInfo(ROWCOL nRow, const CString& strValue, ROWCOL nParent, int nLevel, void* pData,
                                int nFlag)
{
    SetRowValue(nRow, strValue);
    SetParentRow(nRow, nParent);
    SetRowLevel(nRow, nLevel);
    SetRowData(nRow, pData);
    SetRowFlag(nRow, nFlag);
}

CZTGridWndPlus::RowInfo CZTGridWndPlus::GetRowInfo(ROWCOL nRow)
{
    RowInfo info;
    info.value = GetRowValue(nRow);
    info.parent = GetParentRow(nRow);
    info.level = GetRowLevel(nRow);
    info.data = GetRowData(nRow);
    info.flag = GetRowFlag(nRow);
    return info;
}

// Derives the parents from row order and levels in one pass; byLevel[k] holds the latest row seen
// at level k. Levels 0, 1, 2, 1, 0, 1 for rows 1 to 6 give parents 1, 1, 2, 1, 5, 5. Run it again
// after rows move or levels change, since parents are stored as row numbers.
bool CZTGridWndPlus::RebuildParentRows()
{
    std::vector<ROWCOL> byLevel;
    const ROWCOL nRows = GetRowCount();
    for (ROWCOL nRow = 1; nRow <= nRows; ++nRow) {
        const int nLevel = std::max(0, GetRowLevel(nRow));
        ROWCOL nParent = nRow;
        if (nLevel == 0) {
            // A new root drops all deeper entries, so its descendants cannot pick a parent from
            // the tree before it.
            byLevel.assign(1, nRow);
        } else {
            const auto k = static_cast<size_t>(nLevel);
            if (byLevel.size() < k + 1)
                byLevel.resize(k + 1, 0);
            byLevel[k] = nRow;
            nParent = byLevel[k - 1];
        }
        SetParentRow(nRow, nParent);
    }
    return true;
}

// The id is base plus level, so the level must be below m_nLevelLimit to hit a control registered
// for that base. The row is checked as well because GetRowLevel answers 0 for a bad row. A later
// SetRowLevel does not change the control; call this again after it.
bool CZTGridWndPlus::SetTreeControl(ROWCOL nRow, WORD nBase)
{
    const int nLevel = GetRowLevel(nRow);
    if (nLevel < 0 || nLevel >= m_nLevelLimit || nRow == 0 || nRow > GetRowCount())
        return false;
    return SetStyleRange(CGridRange(nRow, 1), CGridStyle().SetControl(static_cast<WORD>(nBase + nLevel))) != FALSE;
}

bool CZTGridWndPlus::SetRowExpandedButton(ROWCOL nRow)
{
    return SetTreeControl(nRow, kCtrlExpanded);
}

bool CZTGridWndPlus::SetRowCollapsedButton(ROWCOL nRow)
{
    return SetTreeControl(nRow, kCtrlCollapsed);
}

bool CZTGridWndPlus::SetRowLeafIndent(ROWCOL nRow)
{
    return SetTreeControl(nRow, kCtrlLeafIndent);
}

// Makes three controls per level, all with the same indent, so text and buttons of one level line
// up by depth. With an m_nIndentStep of 16, level 2 is indented by 32 and its expanded button has
// the id kCtrlExpanded + 2.
void CZTGridWndPlus::RegisterTreeControls()
{
    const auto nLimit = static_cast<size_t>(std::max(0, m_nLevelLimit));
    m_expandedButtons.assign(nLimit, nullptr);
    m_collapsedButtons.assign(nLimit, nullptr);
    m_leafIndents.assign(nLimit, nullptr);
    for (size_t d = 0; d < nLimit; ++d) {
        const int nIndent = static_cast<int>(d) * m_nIndentStep;
        const auto nExpanded = static_cast<WORD>(kCtrlExpanded + d);
        const auto nCollapsed = static_cast<WORD>(kCtrlCollapsed + d);
        const auto nLeaf = static_cast<WORD>(kCtrlLeafIndent + d);
        m_expandedButtons[d] = new CBitmapBtnEdit(this, nExpanded, false, nIndent);
        RegisterControl(nExpanded, m_expandedButtons[d]);
        m_collapsedButtons[d] = new CBitmapBtnEdit(this, nCollapsed, true, nIndent);
        RegisterControl(nCollapsed, m_collapsedButtons[d]);
        m_leafIndents[d] = new CIndentEdit(this, nLeaf, nIndent);
        RegisterControl(nLeaf, m_leafIndents[d]);
    }
}

void CZTGridWndPlus::RegisterCellControls()
{
    RegisterControl(kCtrlEdit, new CGridEditControl(this, kCtrlEdit));
    RegisterControl(kCtrlStatic, new CGridStatic(this, kCtrlStatic));
    // An ordinary edit control under an id of its own; OnValidateCell knows spin cells by that id.
    RegisterControl(kCtrlSpinEdit, new CGridEditControl(this, kCtrlSpinEdit));
    RegisterControl(kCtrlCellCheckBox, new CGridCheckBox(this, kCtrlCellCheckBox));
    RegisterControl(kCtrlCheckBox, new CGridCheckBox(this, kCtrlCheckBox));
    RegisterControl(kCtrlChoiceList, new CGridComboBox(this, kCtrlChoiceList));
}

// The level limit and the indent step are read here, so they must be set before this runs.
void CZTGridWndPlus::OnGridInitialUpdate()
{
    CZTGridCommon::OnGridInitialUpdate();
    EnableUndo(FALSE);
    RegisterCellControls();
    RegisterTreeControls();
}

bool CZTGridWndPlus::ParseWholeNumber(const CString& strText, int& nValue)
{
    return propgrid::ParseInt32(strText, nValue);
}

// Checks the text being typed in a spin cell before the base class sees it; other cells, or no
// text to fetch, go straight to the base. With limits 0 and 100, "42" and blank text pass, while
// "150" and "abc" bring up the cell's own message and return FALSE.
BOOL CZTGridWndPlus::OnValidateCell(ROWCOL nRow, ROWCOL nCol)
{
    const CGridStyle style = ComposeStyleRowCol(nRow, nCol);
    CString strTyped;
    if (style.GetControl() != kCtrlSpinEdit || !GetEditText(strTyped))
        return CZTGridCommon::OnValidateCell(nRow, nCol);
    int nMin = 0, nMax = 0, nValue = 0;
    // A limit that is missing or does not parse as a number is simply not applied, so a cell may
    // be bounded on one side only.
    const bool bHasMin = ParseWholeNumber(style.GetUserAttribute(kUaSpinMinimum), nMin);
    const bool bHasMax = ParseWholeNumber(style.GetUserAttribute(kUaSpinMaximum), nMax);
    strTyped.Trim();
    const bool bAccepted = strTyped.IsEmpty() || (ParseWholeNumber(strTyped, nValue) && (!bHasMin || nValue >= nMin) &&
                                                  (!bHasMax || nValue <= nMax));
    if (bAccepted)
        return CZTGridCommon::OnValidateCell(nRow, nCol);
    AfxMessageBox(style.GetUserAttribute(kUaSpinMessage), MB_OK | MB_ICONEXCLAMATION);
    return FALSE;
}

void CZTGridWndPlus::OnGetDrawStyle(ROWCOL nRow, ROWCOL nCol, CGridStyle& style)
{
    CZTGridCommon::OnGetDrawStyle(nRow, nCol, style);
    // Applied after the base class so that the selection colours win over the cell's own; row 0
    // and column 0 keep their header look.
    if (nRow > 0 && nCol > 0 && IsCellSelected(nRow, nCol))
        style.SetInterior(RGB(0, 0, 128)).SetTextColor(RGB(255, 255, 255));
}

} // namespace connwright
