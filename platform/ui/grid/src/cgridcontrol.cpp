/*
 * Implements the grid's cell controls: they turn a stored value into display text and typed text
 * back into a value, paint the cell and handle presses on child buttons. One control object serves
 * many cells, so calls such as Refresh and the click handlers act on the row and column last set
 * on it. Child buttons likewise hold one rectangle, which OnInitChildren sets just before painting
 * or hit testing.
 */
#include "cgridcore_p.h"

#include <afx/cdc.h>
#include <afx/wingdi.h>

#include <QStringList>

#include <algorithm>

namespace {

// The items of a choice list (line-feed separated).
std::vector<CString> Items(const CString& list)
{
    std::vector<CString> items;
    // An empty list has to give no items; splitting an empty string would yield one empty item,
    // which index 0 would then match.
    if (list.IsEmpty())
        return items;
    const QStringList parts = QString::fromUtf8(static_cast<LPCTSTR>(list)).split('\n');
    for (const QString& p : parts)
        items.emplace_back(p.toUtf8().constData());
    return items;
}

CString Part(const CString& item, int part)
{
    // A keyed item is display text, tab, key: for Red, tab, 7, part 0 is Red and part 1 is 7. An
    // item without a tab is its own text and its own key.
    const int tab = item.Find('\t');
    if (tab < 0)
        return item;
    return part == 0 ? item.Left(tab) : item.Mid(tab + 1);
}

} // namespace

CGridControl::CGridControl(CGridCore* pGrid, WORD nID) : m_pGrid(pGrid), m_nID(nID) {}

CGridControl::~CGridControl() = default;

BOOL CGridControl::GetControlText(CString& strResult, ROWCOL, ROWCOL, LPCTSTR pszRawValue, const CGridStyle& style)
{
    // A null raw value means the style's own value is wanted; an empty string is a value like
    // another and is used as given.
    strResult = pszRawValue ? CString(pszRawValue) : style.GetValue();
    return TRUE;
}

BOOL CGridControl::GetValueFromText(CString& strValue, const CString& strText, const CGridStyle&)
{
    strValue = strText;
    return TRUE;
}

BOOL CGridControl::GetCurrentText(CString& strResult)
{
    // The grid holds a single edit text, that of the current cell, so a control set to another
    // cell must fail here instead of returning foreign text.
    if (!m_pGrid || !m_pGrid->IsCurrentCell(m_nRow, m_nCol))
        return FALSE;
    return m_pGrid->GetEditText(strResult);
}

void CGridControl::SetCurrentText(const CString& str)
{
    if (m_pGrid && m_pGrid->IsCurrentCell(m_nRow, m_nCol))
        m_pGrid->SetEditText(str);
}

void CGridControl::OnPrepareChange(BOOL bStore)
{
    if (!m_pGrid || !m_pGrid->IsCurrentCell(m_nRow, m_nCol) || !m_pGrid->IsActiveCurrentCell())
        return;
    if (bStore)
        m_pGrid->EndEditing();
    else
        m_pGrid->CancelEditing();
}

void CGridControl::Draw(CDC* pDC, CRect rect, ROWCOL nRow, ROWCOL nCol, const CGridStyle& style, const CGridStyle*)
{
    if (style.GetIncludeInterior())
        pDC->FillSolidRect(&rect, style.GetInterior());
    if (!m_children.empty()) {
        // The children still hold the rectangle of the cell handled before this one, so they are
        // placed again before they paint.
        OnInitChildren(nRow, nCol, rect);
        for (const auto& child : m_children)
            child->Draw(pDC, m_pGrid != nullptr && m_pGrid->IsCurrentCell(nRow, nCol));
    }
    CRect textRect = GetCellRect(nRow, nCol, rect, &style);
    textRect.left += 2; // the table's own text margin
    CString text;
    if (textRect.Width() > 0 && GetControlText(text, nRow, nCol, nullptr, style)) {
        // Clip, background mode and text colour are undone by RestoreDC below, so they do not
        // carry over to the next cell drawn on this context.
        const int nSaved = pDC->SaveDC();
        pDC->IntersectClipRect(&textRect);
        pDC->SetBkMode(TRANSPARENT);
        if (style.GetIncludeTextColor())
            pDC->SetTextColor(style.GetTextColor());
        pDC->DrawText(text, &textRect, style.GetHorizontalAlignment() | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
        pDC->RestoreDC(nSaved);
    }
}

CRect CGridControl::GetCellRect(ROWCOL, ROWCOL, const CRect& rectItem, const CGridStyle*)
{
    return rectItem;
}

CSize CGridControl::AddBorders(CSize size, const CGridStyle&)
{
    return size;
}

void CGridControl::AddChild(CGridChild* pChild)
{
    // The list takes ownership of the raw pointer: create the child with new, add it once and do
    // not delete it. Subclasses may keep the pointer for use while the control lives.
    if (pChild != nullptr)
        m_children.emplace_back(pChild);
}

void CGridControl::OnInitChildren(ROWCOL, ROWCOL, const CRect&) {}

BOOL CGridControl::DrawsItself(ROWCOL nRow, ROWCOL nCol, const CRect& rectItem, const CGridStyle& style)
{
    // Any one of the three is enough. An override of GetCellRect that moves or narrows the text
    // therefore also makes the control paint the cell itself.
    return HasOwnDraw() || !m_children.empty() || !GetCellRect(nRow, nCol, rectItem, &style).EqualRect(&rectItem);
}

void CGridControl::InvertBorders(CDC*, const CRect&) {}

BOOL CGridControl::LButtonDown(UINT, CPoint pt, UINT)
{
    // A press on a child (placed for the cell in grid coordinates) is the
    // control's until the button is released.
    if (m_children.empty() || m_pGrid == nullptr)
        return FALSE;
    // Another cell may have been painted since, so the children are placed for the pressed cell
    // before the point is tested against them. The first child hit takes the press.
    OnInitChildren(m_nRow, m_nCol, GetCellRect(m_nRow, m_nCol));
    for (const auto& child : m_children) {
        if (child->GetRect().PtInRect(pt)) {
            child->SetPressed(TRUE);
            m_pPressedChild = child.get();
            Refresh();
            return TRUE;
        }
    }
    return FALSE;
}

BOOL CGridControl::LButtonUp(UINT, CPoint pt, UINT)
{
    CGridChild* pChild = m_pPressedChild;
    if (pChild == nullptr)
        return FALSE;
    // Cleared before OnClickedButton runs, so the owner's code finds no press in progress.
    m_pPressedChild = nullptr;
    pChild->SetPressed(FALSE);
    Refresh();
    // The child is placed anew because painting may have moved it to another cell. The click
    // counts when the release is over the child as well; released elsewhere, the press just ends.
    OnInitChildren(m_nRow, m_nCol, GetCellRect(m_nRow, m_nCol));
    if (pChild->GetRect().PtInRect(pt))
        OnClickedButton(pChild);
    return TRUE;
}

BOOL CGridControl::MouseMove(UINT, CPoint, UINT)
{
    return FALSE;
}

BOOL CGridControl::RButtonDown(UINT, CPoint, UINT)
{
    return FALSE;
}

BOOL CGridControl::RButtonUp(UINT, CPoint, UINT)
{
    return FALSE;
}

BOOL CGridControl::KeyPressed(UINT, UINT, UINT, UINT)
{
    return FALSE;
}

CRect CGridControl::GetCellRect(ROWCOL nRow, ROWCOL nCol)
{
    return m_pGrid ? m_pGrid->CalcRectFromRowCol(nRow, nCol) : CRect(0, 0, 0, 0);
}

void CGridControl::Refresh()
{
    if (m_pGrid)
        m_pGrid->RedrawRowCol(m_nRow, m_nCol);
}

void CGridControl::OnClickedButton()
{
    if (m_pGrid)
        m_pGrid->OnClickedButtonRowCol(m_nRow, m_nCol);
}

void CGridControl::OnClickedButton(CGridChild*)
{
    OnClickedButton();
}

CGridChild::~CGridChild() = default;

void CGridArrowButtonChild::Draw(CDC* pDC, BOOL)
{
    if (m_rect.IsRectEmpty())
        return;
    const int nSaved = pDC->SaveDC();
    pDC->IntersectClipRect(&m_rect);
    pDC->FillSolidRect(&m_rect, GetSysColor(COLOR_BTNFACE));
    // Swapping the light and dark edge colours makes the button look sunken.
    if (m_bPressed)
        pDC->Draw3dRect(&m_rect, GetSysColor(COLOR_BTNSHADOW), GetSysColor(COLOR_BTNHIGHLIGHT));
    else
        pDC->Draw3dRect(&m_rect, GetSysColor(COLOR_BTNHIGHLIGHT), GetSysColor(COLOR_BTNSHADOW));
    // A triangle 7 pixels wide and 4 high in the middle of the face.
    const int nShift = m_bPressed ? 1 : 0;
    // With a rectangle from 0 to 16 the centre is 8: the rows are 7, 5, 3 and 1 pixels wide, the
    // first covers 5 to 11 and the tip sits at 8.
    const int cx = (m_rect.left + m_rect.right) / 2 + nShift;
    const int cy = (m_rect.top + m_rect.bottom) / 2 - 2 + nShift;
    for (int i = 0; i < 4; ++i)
        pDC->FillSolidRect(cx - 3 + i, cy + i, 7 - 2 * i, 1, GetSysColor(COLOR_BTNTEXT));
    pDC->RestoreDC(nSaved);
}

CGridButtonEdit::CGridButtonEdit(CGridCore* pGrid, WORD nID)
    : CGridEditControl(pGrid, nID),
      m_pButton(new CGridArrowButtonChild(this))
{
    AddChild(m_pButton);
}

CRect CGridButtonEdit::GetCellRect(ROWCOL, ROWCOL, const CRect& rectItem, const CGridStyle*)
{
    CRect text(rectItem);
    // The lower bound keeps the text width at 0, not negative, in a cell narrower than the button.
    text.right = std::max(text.left, text.right - kButtonWidth);
    return text;
}

void CGridButtonEdit::OnInitChildren(ROWCOL, ROWCOL, const CRect& rect)
{
    m_pButton->SetRect(CRect(std::max(rect.left, rect.right - kButtonWidth), rect.top, rect.right, rect.bottom));
}

BOOL CGridBitmapButtonChild::LoadBitmaps(UINT nIDBitmap)
{
    // The old bitmap is released first because the object holds one handle. If loading fails the
    // handle stays null and Draw paints nothing.
    m_bitmap.DeleteObject();
    m_nIDBitmap = nIDBitmap;
    return m_bitmap.LoadBitmap(nIDBitmap);
}

void CGridBitmapButtonChild::Draw(CDC* pDC, BOOL)
{
    if (m_bitmap.GetSafeHandle() == nullptr || m_rect.IsRectEmpty())
        return;
    CDC memory;
    if (!memory.CreateCompatibleDC(pDC))
        return;
    CBitmap* pOld = memory.SelectObject(&m_bitmap);
    const int nShift = m_bPressed ? 1 : 0;
    const int nSaved = pDC->SaveDC();
    pDC->IntersectClipRect(&m_rect);
    const CSize size = m_bitmap.GetBitmapDimension();
    pDC->BitBlt(m_rect.left + nShift, m_rect.top + nShift, size.cx, size.cy, &memory, 0, 0, SRCCOPY);
    pDC->RestoreDC(nSaved);
    // The old bitmap goes back in so that m_bitmap is no longer selected when the memory context
    // is destroyed.
    memory.SelectObject(pOld);
}

BOOL CGridPasswordControl::GetControlText(CString& strResult, ROWCOL nRow, ROWCOL nCol, LPCTSTR pszRawValue,
                                          const CGridStyle& style)
{
    if (!CGridEditControl::GetControlText(strResult, nRow, nCol, pszRawValue, style))
        return FALSE;
    // Shows one mask character for each character GetLength counts; a mask character of 0 leaves
    // the text readable.
    if (m_chPassword)
        strResult = CString(m_chPassword, strResult.GetLength());
    return TRUE;
}

BOOL CGridCheckBox::GetControlText(CString& strResult, ROWCOL, ROWCOL, LPCTSTR pszRawValue, const CGridStyle& style)
{
    const CString value = pszRawValue ? CString(pszRawValue) : style.GetValue();
    // 5 and -1 show as 1; text that does not begin with a number, and the empty value, give 0.
    strResult = atol(static_cast<LPCTSTR>(value)) != 0 ? "1" : "0";
    return TRUE;
}

CGridComboBox::CGridComboBox(CGridCore* pGrid, WORD nID, Store store) : CGridEditControl(pGrid, nID), m_store(store) {}

BOOL CGridComboBox::GetControlText(CString& strResult, ROWCOL, ROWCOL, LPCTSTR pszRawValue, const CGridStyle& style)
{
    const CString value = pszRawValue ? CString(pszRawValue) : style.GetValue();
    // The raw value is the fallback, shown when no item matches it.
    strResult = value;
    if (m_store == Store::Text || m_store == Store::ListText || value.IsEmpty())
        return TRUE;
    const std::vector<CString> items = Items(style.GetChoiceList());
    if (m_store == Store::Index) {
        char* end = nullptr;
        const long index = strtol(static_cast<LPCTSTR>(value), &end, 10);
        // The whole value must be a number within the list: 2x, -1 or 3 in a list of three items
        // stay as they are.
        if (end && *end == '\0' && index >= 0 && static_cast<size_t>(index) < items.size())
            strResult = Part(items[static_cast<size_t>(index)], 0);
        return TRUE;
    }
    for (const CString& item : items) {
        if (Part(item, 1) == value) {
            strResult = Part(item, 0);
            break;
        }
    }
    return TRUE;
}

BOOL CGridComboBox::GetValueFromText(CString& strValue, const CString& strText, const CGridStyle& style)
{
    // Text that matches no item is stored as typed.
    strValue = strText;
    if (m_store == Store::Text || m_store == Store::ListText)
        return TRUE;
    const std::vector<CString> items = Items(style.GetChoiceList());
    for (size_t i = 0; i < items.size(); ++i) {
        // The first matching text wins. In a list of Red and Blue, Blue is stored as 1 by the
        // index store and as its key by the keyed store.
        if (Part(items[i], 0) == strText) {
            if (m_store == Store::Index)
                strValue.Format("%zu", i);
            else
                strValue = Part(items[i], 1);
            return TRUE;
        }
    }
    return TRUE;
}

BOOL CGridComboBox::OnOpenList(ROWCOL, ROWCOL, CString&, int&)
{
    return TRUE;
}
