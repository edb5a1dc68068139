// CWnd: window state, geometry, text, dialog items and timers.
#include "cwnd_p.h"
#include "wndhandle_p.h"

#include <afx/cdataexchange.h>
#include <afx/cexception.h>
#include <afx/cdc.h>
#include <afx/cframewnd.h>
#include <afx/cmenu.h>
#include <afx/msgbox.h>

#include <QAbstractButton>
#include <QAction>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QApplication>
#include <QScreen>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <cstring>

using namespace afxui;

HWND CWnd::GetSafeHwnd() const
{
    return m_hWnd;
}

// Takes a null pointer too, so a lookup result can be passed on without a test.
HWND AfxGetSafeHwnd(const CWnd* pWnd)
{
    return pWnd ? pWnd->m_hWnd : nullptr;
}

void CWnd::SetWindowText(LPCTSTR lpszString)
{
    // Setting text goes out as WM_SETTEXT, so the window's message handling sees it, while the
    // getters below read the widget directly. A null string is sent as an empty one.
    SendMessage(WM_SETTEXT, 0, reinterpret_cast<LPARAM>(lpszString ? lpszString : ""));
}

int CWnd::GetWindowText(LPTSTR lpszStringBuf, int nMaxCount) const
{
    if (!lpszStringBuf || nMaxCount <= 0)
        return 0;
    const CString text = GetWidget() ? TextOf(GetWidget()) : CString();
    // nMaxCount includes the terminator: "Hello" with nMaxCount 4 copies "Hel", puts the
    // terminator at index 3 and returns 3.
    const int n = std::min(text.GetLength(), nMaxCount - 1);
    std::memcpy(lpszStringBuf, static_cast<LPCTSTR>(text), static_cast<std::size_t>(n));
    lpszStringBuf[n] = '\0';
    return n;
}

void CWnd::GetWindowText(CString& rString) const
{
    rString = GetWidget() ? TextOf(GetWidget()) : CString();
}

int CWnd::GetWindowTextLength() const
{
    return GetWidget() ? TextOf(GetWidget()).GetLength() : 0;
}

// Returns whether the window was visible before the call, not whether the call worked; FALSE can
// also mean there is no widget.
BOOL CWnd::ShowWindow(int nCmdShow)
{
    QWidget* w = GetWidget();
    if (!w)
        return FALSE;
    // Has to be read before the switch, which changes it. Qt reports false here as well when an
    // ancestor is hidden.
    const BOOL wasVisible = w->isVisible();
    switch (nCmdShow) {
    case SW_HIDE: w->hide(); break;
    case SW_SHOWMAXIMIZED: w->showMaximized(); break;
    case SW_MINIMIZE:
    case SW_SHOWMINIMIZED: w->showMinimized(); break;
    case SW_RESTORE: w->showNormal(); break;
    default: w->show(); break;
    }
    return wasVisible;
}

BOOL CWnd::IsWindowVisible() const
{
    return GetWidget() && GetWidget()->isVisible();
}

BOOL CWnd::EnableWindow(BOOL bEnable)
{
    QWidget* w = GetWidget();
    if (!w)
        return FALSE;
    // The result is the earlier disabled state, so TRUE means the window was disabled. A widget
    // inside a disabled parent counts as disabled too.
    const BOOL wasDisabled = !w->isEnabled();
    w->setEnabled(bEnable != FALSE);
    return wasDisabled;
}

BOOL CWnd::IsWindowEnabled() const
{
    return GetWidget() && GetWidget()->isEnabled();
}

namespace {

// Lets the program give a window any size. A top-level window without a
// sizing frame is held to one size (a person cannot drag it larger or
// smaller): that one size becomes the new one.
QSize AllowSize(QWidget* w, int cx, int cy)
{
    // Negative sizes become 0, so (-5, 20) gives 0 by 20.
    const QSize size(std::max(0, cx), std::max(0, cy));
    // Equal minimum and maximum sizes mark a fixed window. Qt bounds a resize to those limits, so
    // a window fixed at 300x200 would ignore a request for 400x250 unless the limits move first;
    // this is why callers go through here before they set the size.
    if (w->isWindow() && w->minimumSize() == w->maximumSize())
        w->setFixedSize(size);
    return size;
}

} // namespace

void CWnd::MoveWindow(int x, int y, int nWidth, int nHeight, BOOL)
{
    if (QWidget* w = GetWidget())
        w->setGeometry(QRect(QPoint(x, y), AllowSize(w, nWidth, nHeight)));
}

void CWnd::MoveWindow(LPCRECT lpRect, BOOL bRepaint)
{
    // The rectangle's right and bottom edges lie outside it: {10, 20, 110, 70} becomes position
    // (10, 20) and size 100x50.
    MoveWindow(lpRect->left, lpRect->top, lpRect->right - lpRect->left, lpRect->bottom - lpRect->top, bRepaint);
}

BOOL CWnd::SetWindowPos(const CWnd* pWndInsertAfter, int x, int y, int cx, int cy, UINT nFlags)
{
    QWidget* w = GetWidget();
    if (!w)
        return FALSE;
    if (!(nFlags & SWP_NOMOVE))
        w->move(x, y);
    if (!(nFlags & SWP_NOSIZE))
        w->resize(AllowSize(w, cx, cy));
    // stackUnder places this widget directly beneath the given one, and Qt expects the two to be
    // siblings. With a null pWndInsertAfter the stacking order stays as it is.
    if (!(nFlags & SWP_NOZORDER) && pWndInsertAfter && pWndInsertAfter->GetWidget())
        w->stackUnder(pWndInsertAfter->GetWidget());
    // Showing comes before hiding, so a call with both flags ends hidden.
    if (nFlags & SWP_SHOWWINDOW)
        w->show();
    if (nFlags & SWP_HIDEWINDOW)
        w->hide();
    return TRUE;
}

void CWnd::GetWindowRect(LPRECT lpRect) const
{
    QWidget* w = GetWidget();
    if (!w) {
        *lpRect = RECT{0, 0, 0, 0};
        return;
    }
    // A top-level window is measured with its frame, a child by its own area mapped to the screen.
    // The edges are built from left plus width because QRect::right() is one less: left 100 and
    // width 50 give 150, where right() would give 149.
    const QRect frame = w->isWindow() ? w->frameGeometry() : QRect(w->mapToGlobal(QPoint(0, 0)), w->size());
    *lpRect = RECT{frame.left(), frame.top(), frame.left() + frame.width(), frame.top() + frame.height()};
}

void CWnd::GetClientRect(LPRECT lpRect) const
{
    QWidget* w = GetWidget();
    *lpRect = w ? RECT{0, 0, w->width(), w->height()} : RECT{0, 0, 0, 0};
}

// Without a widget the point is left unchanged; the rectangle version and ScreenToClient behave
// the same way.
void CWnd::ClientToScreen(LPPOINT lpPoint) const
{
    if (QWidget* w = GetWidget()) {
        const QPoint p = w->mapToGlobal(QPoint(lpPoint->x, lpPoint->y));
        *lpPoint = POINT{p.x(), p.y()};
    }
}

void CWnd::ClientToScreen(LPRECT lpRect) const
{
    // The two corners are mapped separately as plain points, so the exclusive right and bottom
    // edges need no adjustment.
    POINT tl{lpRect->left, lpRect->top};
    POINT br{lpRect->right, lpRect->bottom};
    ClientToScreen(&tl);
    ClientToScreen(&br);
    *lpRect = RECT{tl.x, tl.y, br.x, br.y};
}

void CWnd::ScreenToClient(LPPOINT lpPoint) const
{
    if (QWidget* w = GetWidget()) {
        const QPoint p = w->mapFromGlobal(QPoint(lpPoint->x, lpPoint->y));
        *lpPoint = POINT{p.x(), p.y()};
    }
}

void CWnd::ScreenToClient(LPRECT lpRect) const
{
    POINT tl{lpRect->left, lpRect->top};
    POINT br{lpRect->right, lpRect->bottom};
    ScreenToClient(&tl);
    ScreenToClient(&br);
    *lpRect = RECT{tl.x, tl.y, br.x, br.y};
}

void CWnd::CenterWindow(CWnd* pAlternateOwner)
{
    QWidget* w = GetWidget();
    if (!w)
        return;
    // Without an alternate owner the parent widget is used, which for a top-level window is its
    // owner.
    QWidget* owner = pAlternateOwner ? pAlternateOwner->GetWidget() : w->parentWidget();
    QRect area;
    // An owner that is not visible is passed over, and the window is centred in the screen's
    // available area instead.
    if (owner && owner->isVisible())
        area = QRect(owner->mapToGlobal(QPoint(0, 0)), owner->size());
    else if (QScreen* screen = w->screen() ? w->screen() : QGuiApplication::primaryScreen())
        area = screen->availableGeometry();
    if (area.isEmpty())
        return;
    // Works in screen coordinates. For an area of 800x600 at (0, 0), QRect::center() is (399,
    // 299), so a 200x100 window goes to (299, 249).
    QPoint topLeft = area.center() - QPoint(w->width() / 2, w->height() / 2);
    // move() on a child takes parent coordinates, so the screen point is mapped back. A widget
    // that is not a window has a parent, which makes the dereference valid.
    if (!w->isWindow())
        topLeft = w->parentWidget()->mapFromGlobal(topLeft);
    w->move(topLeft);
}

void CWnd::Invalidate(BOOL)
{
    if (QWidget* w = GetWidget())
        w->update();
}

void CWnd::InvalidateRect(LPCRECT lpRect, BOOL)
{
    QWidget* w = GetWidget();
    if (!w)
        return;
    // This QRect constructor takes inclusive corners, hence the minus one: {0, 0, 10, 10} becomes
    // (0, 0) to (9, 9), which is 10x10 pixels. A null rectangle repaints the whole widget.
    if (lpRect)
        w->update(QRect(QPoint(lpRect->left, lpRect->top), QPoint(lpRect->right - 1, lpRect->bottom - 1)));
    else
        w->update();
}

void CWnd::UpdateWindow()
{
    // repaint() paints before it returns, whereas the update() used by Invalidate only schedules a
    // paint for the event loop.
    if (QWidget* w = GetWidget())
        w->repaint();
}

void CWnd::SetRedraw(BOOL bRedraw)
{
    if (QWidget* w = GetWidget()) {
        // Updates have to be enabled before update() is called, because a widget with updates
        // disabled ignores it.
        w->setUpdatesEnabled(bRedraw != FALSE);
        if (bRedraw)
            w->update();
    }
}

DWORD CWnd::GetStyle() const
{
    QWidget* w = GetWidget();
    if (!w)
        return 0;
    // The visible and disabled bits come from the widget's present state; the stored copies are
    // masked out because ShowWindow and EnableWindow do not write them.
    DWORD style = StyleOf(w) & ~(WS_VISIBLE | WS_DISABLED);
    // A child that was not explicitly hidden counts as visible even while its parent is not shown
    // yet. A top-level window has to be really on show.
    if (w->isVisible() || (!w->isWindow() && !w->isHidden()))
        style |= WS_VISIBLE;
    if (!w->isEnabled())
        style |= WS_DISABLED;
    return style;
}

DWORD CWnd::GetExStyle() const
{
    return GetWidget() ? ExStyleOf(GetWidget()) : 0;
}

BOOL CWnd::ModifyStyle(DWORD dwRemove, DWORD dwAdd, UINT)
{
    QWidget* w = GetWidget();
    if (!w)
        return FALSE;
    const DWORD old = StyleOf(w);
    // Removal comes first, so a bit named in both arguments ends up set.
    const DWORD style = (old & ~dwRemove) | dwAdd;
    SetStyleOf(w, style);
    // The widget follows only the bits the caller named. Otherwise an unrelated style change could
    // apply an outdated stored WS_VISIBLE or WS_DISABLED bit.
    if ((dwRemove | dwAdd) & WS_VISIBLE)
        w->setVisible((style & WS_VISIBLE) != 0);
    if ((dwRemove | dwAdd) & WS_DISABLED)
        w->setEnabled(!(style & WS_DISABLED));
    // Compares stored styles, so TRUE means the record changed, not necessarily the widget.
    return old != style;
}

BOOL CWnd::ModifyStyleEx(DWORD dwRemove, DWORD dwAdd, UINT)
{
    QWidget* w = GetWidget();
    if (!w)
        return FALSE;
    const DWORD old = ExStyleOf(w);
    SetExStyleOf(w, (old & ~dwRemove) | dwAdd);
    return old != ((old & ~dwRemove) | dwAdd);
}

void CWnd::SetFont(CFont* pFont, BOOL)
{
    // Only the pointer is kept, and GetFont hands it back, so the caller's CFont must outlive its
    // use here. Passing null forgets the pointer but leaves the widget's current font in place.
    m_pPrivate->font = pFont;
    if (QWidget* w = GetWidget(); w && pFont && pFont->m_hObject)
        w->setFont(pFont->GetQFont());
}

CFont* CWnd::GetFont() const
{
    if (m_pPrivate->font)
        return m_pPrivate->font;
    // A window without a font of its own reports the font it shows.
    QWidget* w = GetWidget();
    if (!w)
        return nullptr;
    // One object per thread serves all such windows: the returned pointer is good only until the
    // next GetFont call that gets here, which replaces its contents.
    static thread_local CFont shown;
    shown.DeleteObject();
    shown.CreateFromQFont(w->font());
    return &shown;
}

CWnd* CWnd::SetFocus()
{
    // Taken before the focus moves. It is null when no widget of this application has the focus.
    CWnd* old = GetFocus();
    if (QWidget* w = GetWidget())
        w->setFocus(Qt::OtherFocusReason);
    return old;
}

CWnd* CWnd::GetFocus()
{
    QWidget* w = QApplication::focusWidget();
    return w ? FromWidget(w) : nullptr;
}

CWnd* CWnd::SetCapture()
{
    if (QWidget* w = GetWidget())
        w->grabMouse();
    return nullptr;
}

BOOL ReleaseCapture()
{
    // The mouse grabber is application-wide, so this releases whichever widget holds it.
    if (QWidget* w = QWidget::mouseGrabber())
        w->releaseMouse();
    return TRUE;
}

BOOL CWnd::IsIconic() const
{
    return GetWidget() && GetWidget()->isMinimized();
}

BOOL CWnd::IsZoomed() const
{
    return GetWidget() && GetWidget()->isMaximized();
}

CWnd* CWnd::GetParent() const
{
    QWidget* w = GetWidget();
    if (!w)
        return nullptr;
    // The walk also ends at a top-level ancestor, with or without a handle. For a top-level window
    // the parent widget is its owner, so a dialog's parent can be the frame that owns it.
    QWidget* parent = w->parentWidget();
    // Internal containers (scroll area viewports, MDI sub-windows) are skipped.
    while (parent && !HandleOf(parent) && !parent->isWindow())
        parent = parent->parentWidget();
    return parent ? FromWidget(parent) : nullptr;
}

CWnd* CWnd::SetParent(CWnd* pWndNewParent)
{
    CWnd* old = GetParent();
    if (QWidget* w = GetWidget()) {
        // Qt hides a widget when its parent changes, so the state is saved and restored.
        // isHidden() is asked because isVisible() would also be false for a child whose old parent
        // was merely not shown.
        const bool visible = !w->isHidden();
        // A null new parent turns the widget into a top-level window.
        w->setParent(pWndNewParent ? pWndNewParent->GetWidget() : nullptr);
        w->setVisible(visible);
    }
    return old;
}

CWnd* CWnd::GetTopLevelParent() const
{
    QWidget* w = GetWidget();
    return w ? FromWidget(w->window()) : nullptr;
}

CWnd* CWnd::GetWindow(UINT nCmd) const
{
    QWidget* w = GetWidget();
    if (!w)
        return nullptr;
    // Lists the child windows in the order of Qt's children list. Widgets without a handle, such
    // as internal containers, and top-level windows owned by the parent are left out.
    const auto siblingsOf = [](QWidget* parent) {
        QList<QWidget*> list;
        if (!parent)
            return list;
        for (QObject* o : parent->children()) {
            auto* c = qobject_cast<QWidget*>(o);
            if (c && !c->isWindow() && HandleOf(c))
                list.push_back(c);
        }
        return list;
    };
    if (nCmd == GW_CHILD) {
        const auto kids = siblingsOf(w);
        return kids.isEmpty() ? nullptr : FromWidget(kids.front());
    }
    // Only a top-level window has an owner here, and the owner is the whole window around its
    // parent widget, not that widget itself.
    if (nCmd == GW_OWNER)
        return w->isWindow() && w->parentWidget() ? FromWidget(w->parentWidget()->window()) : nullptr;
    const auto sibs = siblingsOf(w->parentWidget());
    // The index is -1 when this window is not in the list, as for a top-level window. GW_HWNDNEXT
    // needs its i >= 0 test, since -1 + 1 would pick the first sibling.
    const qsizetype i = sibs.indexOf(w);
    switch (nCmd) {
    case GW_HWNDFIRST: return sibs.isEmpty() ? nullptr : FromWidget(sibs.front());
    case GW_HWNDLAST: return sibs.isEmpty() ? nullptr : FromWidget(sibs.back());
    case GW_HWNDNEXT: return i >= 0 && i + 1 < sibs.size() ? FromWidget(sibs[i + 1]) : nullptr;
    case GW_HWNDPREV: return i > 0 ? FromWidget(sibs[i - 1]) : nullptr;
    default: return nullptr;
    }
}

BOOL CWnd::IsChild(const CWnd* pWnd) const
{
    // isAncestorOf stays within one window, so an owned dialog is not a child. The last test keeps
    // a window from being its own child.
    return pWnd && GetWidget() && pWnd->GetWidget() && GetWidget()->isAncestorOf(pWnd->GetWidget()) &&
           GetWidget() != pWnd->GetWidget();
}

CFrameWnd* CWnd::GetParentFrame() const
{
    // Starts at the parent, so a frame never gets itself back; GetTopLevelFrame relies on this to
    // climb.
    for (CWnd* p = GetParent(); p; p = p->GetParent()) {
        if (p->IsKindOf(RUNTIME_CLASS(CFrameWnd)))
            return static_cast<CFrameWnd*>(p);
    }
    return nullptr;
}

CFrameWnd* CWnd::GetTopLevelFrame() const
{
    // A frame starts with itself, another window with its nearest frame; the loop then moves
    // outward until a frame has no frame above it. The result is null when there was none to start
    // with.
    CFrameWnd* frame = IsKindOf(RUNTIME_CLASS(CFrameWnd)) ? const_cast<CFrameWnd*>(static_cast<const CFrameWnd*>(this))
                                                          : GetParentFrame();
    while (frame) {
        CFrameWnd* next = frame->GetParentFrame();
        if (!next)
            break;
        frame = next;
    }
    return frame;
}

CWnd* CWnd::GetDlgItem(int nID) const
{
    QWidget* w = GetWidget();
    QWidget* item = w ? FindChildById(w, nID) : nullptr;
    return item ? FromWidget(item) : nullptr;
}

int CWnd::GetDlgCtrlID() const
{
    return GetWidget() ? IdOf(GetWidget()) : 0;
}

int CWnd::SetDlgCtrlID(int nID)
{
    QWidget* w = GetWidget();
    if (!w)
        return 0;
    const int old = IdOf(w);
    SetIdOf(w, nID);
    return old;
}

void CWnd::SetDlgItemText(int nID, LPCTSTR lpszString)
{
    if (CWnd* item = GetDlgItem(nID))
        item->SetWindowText(lpszString);
}

int CWnd::GetDlgItemText(int nID, CString& rString) const
{
    // Emptied first, so a missing item gives an empty string and length 0 rather than the caller's
    // old text.
    rString.Empty();
    if (CWnd* item = GetDlgItem(nID))
        item->GetWindowText(rString);
    return rString.GetLength();
}

int CWnd::GetDlgItemText(int nID, LPTSTR lpStr, int nMaxCount) const
{
    CWnd* item = GetDlgItem(nID);
    if (!item) {
        // Even for a missing item the buffer is terminated, provided there is room for one
        // character.
        if (lpStr && nMaxCount > 0)
            lpStr[0] = '\0';
        return 0;
    }
    return item->GetWindowText(lpStr, nMaxCount);
}

UINT CWnd::GetDlgItemInt(int nID, BOOL* lpTrans, BOOL bSigned) const
{
    CString text;
    GetDlgItemText(nID, text);
    text.Trim();
    const char* s = text;
    char* end = nullptr;
    // strtoll sets errno on overflow but does not clear it on success, so an old error would
    // otherwise make a valid number fail.
    errno = 0;
    const long long v = std::strtoll(s, &end, 10);
    // The whole trimmed text has to be a number: " 42 " gives 42, while "12a" stops at the "a" and
    // fails, as does empty text.
    bool ok = *s && end && *end == '\0' && errno == 0;
    // Parsing in 64 bits lets both 32-bit ranges be checked afterwards. "-5" passes when signed
    // and is returned as 0xFFFFFFFB, but fails when unsigned; "4294967295" does the reverse.
    if (ok && bSigned)
        ok = v >= INT32_MIN && v <= INT32_MAX;
    if (ok && !bSigned)
        ok = v >= 0 && v <= UINT32_MAX;
    // The return value is 0 both for a failure and for the number 0; only lpTrans tells them
    // apart.
    if (lpTrans)
        *lpTrans = ok;
    return ok ? static_cast<UINT>(v) : 0;
}

void CWnd::SetDlgItemInt(int nID, UINT nValue, BOOL bSigned)
{
    CString text;
    // The same bits read differently: 0xFFFFFFFF is written as "-1" when signed and as
    // "4294967295" otherwise.
    if (bSigned)
        text.Format("%d", static_cast<int>(nValue));
    else
        text.Format("%u", nValue);
    SetDlgItemText(nID, text);
}

void CWnd::CheckDlgButton(int nIDButton, UINT nCheck)
{
    if (CWnd* item = GetDlgItem(nIDButton))
        item->SendMessage(BM_SETCHECK, nCheck);
}

UINT CWnd::IsDlgButtonChecked(int nIDButton) const
{
    CWnd* item = GetDlgItem(nIDButton);
    return item ? static_cast<UINT>(item->SendMessage(BM_GETCHECK)) : 0;
}

void CWnd::CheckRadioButton(int nIDFirstButton, int nIDLastButton, int nIDCheckButton)
{
    // Both ends of the range are included, and ids without an item are skipped. A nIDCheckButton
    // outside the range clears the whole group.
    for (int id = nIDFirstButton; id <= nIDLastButton; ++id)
        CheckDlgButton(id, id == nIDCheckButton ? BST_CHECKED : BST_UNCHECKED);
}

int CWnd::GetCheckedRadioButton(int nIDFirstButton, int nIDLastButton)
{
    for (int id = nIDFirstButton; id <= nIDLastButton; ++id) {
        // Any nonzero check state counts, and the lowest such id wins; 0 means none was found.
        if (IsDlgButtonChecked(id))
            return id;
    }
    return 0;
}

LRESULT CWnd::SendDlgItemMessage(int nID, UINT message, WPARAM wParam, LPARAM lParam)
{
    CWnd* item = GetDlgItem(nID);
    return item ? item->SendMessage(message, wParam, lParam) : 0;
}

BOOL CWnd::UpdateData(BOOL bSaveAndValidate)
{
    // The flag sets the direction: TRUE moves data from the controls to the program, FALSE fills
    // the controls.
    CDataExchange dx(this, bSaveAndValidate);
    try {
        DoDataExchange(&dx);
    } catch (CUserException* e) {
        // A CUserException is how an exchange gives up, and it becomes a FALSE result. It is
        // thrown by pointer, so it must be deleted here. Other exceptions pass through, and values
        // exchanged before the throw are not rolled back.
        e->Delete();
        return FALSE;
    }
    return TRUE;
}

// The base class exchanges nothing, so UpdateData returns TRUE for a class without an override.
void CWnd::DoDataExchange(CDataExchange*) {}

UINT_PTR CWnd::SetTimer(UINT_PTR nIDEvent, UINT nElapse, TIMERPROC lpfnTimer)
{
    CWndPrivate* p = m_pPrivate.get();
    // The Qt timer belongs to the hook, which receives its events, so a window without a hook
    // cannot have timers.
    if (!p->hook)
        return 0;
    // Setting an id again replaces its timer. Without this the map entry would be overwritten and
    // the old Qt timer would run on with no record of its id.
    KillTimer(nIDEvent);
    // An interval of 0 is raised to 1 ms, because a Qt timer of 0 fires whenever the event loop
    // has nothing else to do.
    const int qtId = p->hook->startTimer(static_cast<int>(std::max<UINT>(nElapse, 1)));
    if (qtId == 0)
        return 0;
    p->timers[nIDEvent] = CWndPrivate::Timer{qtId, lpfnTimer};
    return nIDEvent ? nIDEvent : 1;
}

BOOL CWnd::KillTimer(UINT_PTR nIDEvent)
{
    CWndPrivate* p = m_pPrivate.get();
    const auto it = p->timers.find(nIDEvent);
    if (it == p->timers.end())
        return FALSE;
    // Qt knows the timer by its own id, kept only in this map entry, so the timer is stopped
    // before the entry is erased.
    if (p->hook)
        p->hook->killTimer(it->second.qtId);
    p->timers.erase(it);
    return TRUE;
}

CMenu* CWnd::GetMenu() const
{
    return m_pPrivate->menu;
}

BOOL CWnd::SetMenu(CMenu* pMenu)
{
    // Remembered for every kind of window, so GetMenu returns it even where there is no menu bar
    // to show it. The pointer is not owned.
    m_pPrivate->menu = pMenu;
    auto* main = qobject_cast<QMainWindow*>(GetWidget());
    if (!main)
        return TRUE;
    // A frame shows the menu in its menu bar: chosen items send WM_COMMAND,
    // a pop-up about to open asks for its items' states (WM_INITMENUPOPUP).
    QMenuBar* bar = main->menuBar();
    // The menu shown until now sends this frame nothing more.
    const std::function<void(QMenu*)> disconnectPopup = [&](QMenu* popup) {
        // Cuts only the connections from this pop-up to this frame; those to other receivers stay.
        // Without it, setting the same menu again would send each command twice.
        QObject::disconnect(popup, nullptr, main, nullptr);
        for (QAction* a : popup->actions())
            if (QMenu* sub = a->menu())
                disconnectPopup(sub);
    };
    // Has to run before the bar is cleared, since the bar's actions are the way to reach the old
    // pop-ups.
    for (QAction* action : bar->actions())
        if (QMenu* popup = action->menu())
            disconnectPopup(popup);
    bar->clear();
    QObject::disconnect(bar, nullptr, main, nullptr);
    if (!pMenu || !pMenu->GetQMenu())
        return TRUE;
    // The lambdas keep the handle instead of the object. With the frame's widget as their context,
    // Qt drops the connections when that widget is destroyed.
    const HWND self = m_hWnd;
    // Every pop-up reports its own items (programmatic triggers included).
    const std::function<void(QMenu*)> connectPopup = [&](QMenu* popup) {
        // Qt emits triggered on the parent menus of a submenu as well. For File > Recent > item,
        // both Recent and File report the item, and the contains() test lets only Recent send
        // WM_COMMAND. The action's data holds the command id; an action without data sends
        // nothing.
        QObject::connect(popup, &QMenu::triggered, main, [self, popup](QAction* action) {
            if (action->menu() || action->isSeparator() || !action->data().isValid() ||
                !popup->actions().contains(action))
                return;
            // A frame under a modal box takes no commands from its menu.
            if (afxui::IsUnderModalBox(self))
                return;
            ::SendMessage(self, WM_COMMAND, MAKEWPARAM(action->data().toUInt(), 0), 0);
        });
        for (QAction* a : popup->actions())
            if (QMenu* sub = a->menu())
                connectPopup(sub);
    };
    // Counts every top-level entry, including those without a pop-up, so WM_INITMENUPOPUP carries
    // the position in the bar: the third entry reports 2.
    int index = 0;
    for (QAction* action : pMenu->GetQMenu()->actions()) {
        bar->addAction(action);
        if (QMenu* popup = action->menu()) {
            connectPopup(popup);
            QObject::connect(popup, &QMenu::aboutToShow, main, [self, popup, index] {
                ::SendMessage(self, WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(CMenu::HandleOf(popup)),
                              MAKELPARAM(index, 0));
            });
        }
        ++index;
    }
    return TRUE;
}

CDC* CWnd::GetDC()
{
    // The window owns the DC, and the pointer stays valid until ReleaseDC or the end of the
    // window's private state. Holding it by unique_ptr keeps the address stable when the vector
    // grows.
    m_pPrivate->dcs.push_back(std::make_unique<CClientDC>(this));
    return m_pPrivate->dcs.back().get();
}

CDC* CWnd::GetWindowDC()
{
    m_pPrivate->dcs.push_back(std::make_unique<CWindowDC>(this));
    return m_pPrivate->dcs.back().get();
}

int CWnd::ReleaseDC(CDC* pDC)
{
    auto& dcs = m_pPrivate->dcs;
    // Only DCs handed out by this window's GetDC or GetWindowDC are found; a null or foreign
    // pointer returns 0.
    const auto it = std::find_if(dcs.begin(), dcs.end(), [pDC](const auto& dc) { return dc.get() == pDC; });
    if (!pDC || it == dcs.end())
        return 0;
    // Erasing destroys the DC, so pDC must not be used afterwards.
    dcs.erase(it);
    return 1;
}

int CWnd::MessageBox(LPCTSTR lpszText, LPCTSTR lpszCaption, UINT nType)
{
    // A null caption is replaced by the application's name.
    return MessageBoxA(m_hWnd, lpszText, lpszCaption ? lpszCaption : AfxGetAppName(), nType);
}

// Handle functions

BOOL IsWindowVisible(HWND hWnd)
{
    CWnd* w = CWnd::FromHandle(hWnd);
    return w && w->IsWindowVisible();
}

BOOL EnableWindow(HWND hWnd, BOOL bEnable)
{
    CWnd* w = CWnd::FromHandle(hWnd);
    // FALSE stands both for a handle that yields no object and for a window that was enabled
    // before.
    return w ? w->EnableWindow(bEnable) : FALSE;
}

HWND GetDlgItem(HWND hDlg, int nID)
{
    CWnd* w = CWnd::FromHandle(hDlg);
    CWnd* item = w ? w->GetDlgItem(nID) : nullptr;
    return item ? item->m_hWnd : nullptr;
}

int GetDlgCtrlID(HWND hWnd)
{
    CWnd* w = CWnd::FromHandle(hWnd);
    return w ? w->GetDlgCtrlID() : 0;
}

HWND GetParent(HWND hWnd)
{
    CWnd* w = CWnd::FromHandle(hWnd);
    CWnd* parent = w ? w->GetParent() : nullptr;
    return parent ? parent->m_hWnd : nullptr;
}

HWND GetFocus()
{
    CWnd* w = CWnd::GetFocus();
    return w ? w->m_hWnd : nullptr;
}

HWND SetFocus(HWND hWnd)
{
    // Read before the focus moves, as it is the return value. A handle without an object leaves
    // the focus where it was.
    const HWND old = ::GetFocus();
    if (CWnd* w = CWnd::FromHandle(hWnd))
        w->SetFocus();
    return old;
}

BOOL DestroyWindow(HWND hWnd)
{
    CWnd* w = CWnd::FromHandle(hWnd);
    return w ? w->DestroyWindow() : FALSE;
}
