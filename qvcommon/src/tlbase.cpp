// Cell editing on the tree list.
#include <qvcommon2/tlbase.h>

#include <afx/cmenu.h>
#include <afx/cwinapp.h>
#include <afx/winmsg.h>

#include <QTimer>

BEGIN_MESSAGE_MAP(CTLBase, CTreeList)
    ON_NOTIFY_REFLECT(NM_DBLCLK, OnDblclk)
    ON_WM_LBUTTONDOWN()
    ON_WM_TIMER()
END_MESSAGE_MAP()

void CTLBase::DoInplaceEditing(HTREEITEM, int) {}

void CTLBase::DoInplaceEditing()
{
    // The edit may start from a timer, which carries no mouse position, so the cursor is asked for
    // now.
    CPoint cursor;
    ::GetCursorPos(&cursor);
    ScreenToClient(&cursor);
    DoInplaceEditingAt(cursor);
}

// Finds the column under a point in the selected row and passes it to the two-argument
// DoInplaceEditing, which derived classes override.
void CTLBase::DoInplaceEditingAt(CPoint point)
{
    HTREEITEM hItem = GetSelectedItem();
    if (hItem == nullptr)
        return;
    CRect row;
    GetItemVisibleRect(hItem, &row);
    // Both edges are excluded: a row from 20 to 36 accepts 21 to 35.
    if (!(point.y > row.top && point.y < row.bottom))
        return;
    int left = row.left;
    for (int c = 0; c < GetColumnCount(); ++c) {
        const int width = GetColumnWidth(c);
        // Both ends count, and the first match wins, so a point on a border goes to the left
        // column. With widths 140 and 70, offset 140 is column 0 and 141 is column 1.
        if (point.x >= left && point.x <= left + width) {
            DoInplaceEditing(hItem, c);
            return;
        }
        left += width;
    }
}

int CTLBase::UpdateItem(HTREEITEM hItem, int nCol, LPCTSTR lpszText)
{
    return SetItem(hItem, nCol, lpszText);
}

// Appends the row as the last child. The data value travels as the item's lParam and comes back
// through GetItemData.
HTREEITEM CTLBase::AddItem(HTREEITEM hParent, LPCTSTR lpszText, DWORD_PTR dwData)
{
    TVINSERTSTRUCT tvi{};
    tvi.hParent = hParent;
    tvi.hInsertAfter = TVI_LAST;
    tvi.item.mask = TVIF_TEXT | TVIF_PARAM;
    tvi.item.pszText = const_cast<LPSTR>(lpszText);
    tvi.item.lParam = static_cast<LPARAM>(dwData);
    return InsertItem(&tvi);
}

void CTLBase::OnLButtonDown(UINT nFlags, CPoint point)
{
    POSITION pos = GetFirstSelectedItemPosition();
    // Taken before the base class handles the click, as that call may move the selection.
    const int before = pos != nullptr ? GetNextSelectedItem(pos) : -1;
    CTreeList::OnLButtonDown(nFlags, point);
    pos = GetFirstSelectedItemPosition();
    const int after = pos != nullptr ? GetNextSelectedItem(pos) : -1;
    // A click edits just when its row was selected already; the first click merely selects. The
    // test for 0 or more stops "none before, none after" (-1 and -1) from counting as a match.
    if (after >= 0 && after == before) {
        m_bPendingEdit = 1;
        // The wait leaves time for a second click, whose handler kills this timer.
        SetTimer(kEditTimer, kEditDelay);
    } else {
        m_bPendingEdit = 0;
    }
}

void CTLBase::OnTimer(UINT_PTR nIDEvent)
{
    if (nIDEvent != kEditTimer) {
        CTreeList::OnTimer(nIDEvent);
        return;
    }
    // A window timer repeats until killed, and one edit is wanted per click.
    KillTimer(kEditTimer);
    if (m_bPendingEdit) {
        m_bPendingEdit = 0;
        DoInplaceEditing();
    }
}

void CTLBase::OnDblclk(NMHDR*, LRESULT* pResult)
{
    // The double click edits at once; the single-click edit its first click
    // started is dropped, so no second editor opens over this one.
    KillTimer(kEditTimer);
    m_bPendingEdit = 1;
    DoInplaceEditing();
    // A timer message already queued when the timer was killed finds the flag at 0 and opens
    // nothing.
    m_bPendingEdit = 0;
    *pResult = 0;
}

// ---- CEditInplace ----

BEGIN_MESSAGE_MAP(CEditInplace, CEdit)
    ON_WM_KILLFOCUS()
END_MESSAGE_MAP()

CEditInplace::CEditInplace(CTLBase* pOwner, HTREEITEM hItem, int nCol) : m_hItem(hItem), m_pOwner(pOwner), m_nCol(nCol)
{}

// Enter, Escape, a modified Delete and loss of focus end up here, so one edit can arrive more than
// once; the first arrival counts.
void CEditInplace::Finish()
{
    if (m_bDone)
        return;
    // Set before UpdateItem, so a focus change caused by the update cannot store the text twice.
    m_bDone = true;
    if (!m_bCancelled) {
        CString text;
        GetWindowText(text);
        m_pOwner->UpdateItem(m_hItem, m_nCol, text);
    }
    // The window goes (and this object with it) once the message that got
    // here has been handled; a handle that is gone by then matches nothing.
    HWND hWnd = GetSafeHwnd();
    // Captures the handle and not this, because the object may be deleted before the call runs.
    QTimer::singleShot(0, [hWnd] {
        if (CWnd* pWnd = CWnd::FromHandlePermanent(hWnd))
            pWnd->DestroyWindow();
    });
}

void CEditInplace::OnKillFocus(CWnd* pNewWnd)
{
    CEdit::OnKillFocus(pNewWnd);
    Finish();
}

// Takes Enter and Escape before a surrounding dialog can treat them as OK and Cancel.
BOOL CEditInplace::PreTranslateMessage(MSG* pMsg)
{
    if (pMsg->message == WM_KEYDOWN) {
        const bool ctrl = (::GetKeyState(VK_CONTROL) & 0x8000) != 0;
        const bool shift = (::GetKeyState(VK_SHIFT) & 0x8000) != 0;
        switch (pMsg->wParam) {
        case VK_RETURN: Finish(); return TRUE;
        case VK_ESCAPE:
            // Must precede Finish, which would otherwise store the text.
            m_bCancelled = 1;
            Finish();
            return TRUE;
        case VK_DELETE:
            if (ctrl || shift)
                Finish();
            else
                OnEditDelete();
            return TRUE;
        default: break;
        }
    }
    return CEdit::PreTranslateMessage(pMsg);
}

// Removes the selection, or the character after the caret if nothing is selected. In "abc" with
// the caret at 1, the range 1 to 2 is selected and "ac" remains; at 3 nothing happens.
void CEditInplace::OnEditDelete()
{
    int start = 0;
    int end = 0;
    GetSel(start, end);
    if (start == end) {
        CString text;
        GetWindowText(text);
        if (start >= text.GetLength())
            return; // nothing after the caret
        SetSel(start, start + 1);
    }
    Clear();
}

void CEditInplace::PostNcDestroy()
{
    // The editor has to be created with new, since it frees itself once its window is gone.
    delete this;
}
