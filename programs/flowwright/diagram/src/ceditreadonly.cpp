/*
 * Turns a text edit into a clickable output list. A double-click is mapped to a line number, and
 * that line's text is sent to the parent window, whose answer decides whether the line stays
 * highlighted. A right-click opens a menu whose copy and select-all commands come back to this
 * control.
 */
#include <flowwrightdiagram/ceditreadonly.h>

#include "diagram_p.h"
#include "flowwrightdiagramres.h"

#include <afx/cdc.h>
#include <afx/cgdiobject.h>
#include <afx/cmenu.h>
#include <afx/wingdi.h>
#include <afx/winmsg.h>

#include <QPlainTextEdit>
#include <QPoint>
#include <QTextCursor>

#include <array>

namespace flowwright {

BEGIN_MESSAGE_MAP(CEditReadOnly, CEdit)
    ON_WM_CTLCOLOR_REFLECT()
    ON_WM_LBUTTONDBLCLK()
    ON_WM_RBUTTONDOWN()
    ON_COMMAND(ID_EDIT_COPY, OnEditCopy)
    ON_COMMAND(ID_OUTPUT_SELECT_ALL, OnSelectAll)
END_MESSAGE_MAP()

CEditReadOnly::CEditReadOnly() = default;

CEditReadOnly::~CEditReadOnly() = default;

HBRUSH CEditReadOnly::CtlColor(CDC* /*pDC*/, UINT /*nCtlColor*/)
{
    // A stock brush belongs to the system, so nobody has to delete it.
    return static_cast<HBRUSH>(::GetStockObject(WHITE_BRUSH));
}

int CEditReadOnly::LineFromClientPoint(CPoint point) const
{
    auto* pEdit = qobject_cast<QPlainTextEdit*>(GetWidget());
    if (pEdit == nullptr)
        return 0;
    // cursorForPosition expects viewport coordinates, while the point is relative to the whole
    // widget.
    const QPoint inView = pEdit->viewport()->mapFrom(pEdit, QPoint(point.x, point.y));
    return pEdit->cursorForPosition(inView).blockNumber();
}

LRESULT CEditReadOnly::DoubleClickLine(int nLine)
{
    if (nLine < 0 || nLine >= GetLineCount())
        return 0;
    // A buffer of this call's own: the text sent stays the line's while the
    // parent handles it, whatever other edits do meanwhile.
    std::array<char, kMaxLineLength + 1> line{};
    const int nLength = GetLine(nLine, line.data(), kMaxLineLength);
    // An empty line ends here, so the parent never gets a message for it.
    if (nLength <= 0)
        return 0;
    line[static_cast<size_t>(nLength)] = '\0';
    const int nStart = LineIndex(nLine);
    SetSel(nStart, nStart + LineLength(nStart));
    CWnd* pParent = GetParent();
    const LRESULT nResult =
        pParent != nullptr ? pParent->SendMessage(WM_ZT_OUTPUTLINEDBLCLK, reinterpret_cast<WPARAM>(line.data()), 0) : 0;
    // SendMessage returns after the parent has finished, so zero means the line was not handled
    // and its highlight collapses to a caret at the line start.
    if (nResult == 0)
        SetSel(nStart, nStart);
    return nResult;
}

void CEditReadOnly::OnLButtonDblClk(UINT /*nFlags*/, CPoint point)
{
    DoubleClickLine(LineFromClientPoint(point));
}

void CEditReadOnly::OnRButtonDown(UINT /*nFlags*/, CPoint point)
{
    CFlowwrightDiagramResources resources;
    CMenu menu;
    if (!menu.LoadMenu(IDR_OUTPUT_MENU))
        return;
    CMenu* pPopup = menu.GetSubMenu(0);
    if (pPopup == nullptr)
        return;
    ClientToScreen(&point);
    pPopup->TrackPopupMenu(TPM_LEFTALIGN | TPM_RIGHTBUTTON, point.x, point.y, this);
}

void CEditReadOnly::OnEditCopy()
{
    Copy();
}

void CEditReadOnly::OnSelectAll()
{
    // The range 0 to -1 selects the whole text.
    SetSel(0, -1);
    if (auto* pEdit = qobject_cast<QPlainTextEdit*>(GetWidget()))
        pEdit->ensureCursorVisible();
}

} // namespace flowwright
