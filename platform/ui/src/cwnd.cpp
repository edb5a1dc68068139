/*
 * Runs Windows-style window objects on top of Qt widgets. A hook that filters the widget's events
 * turns them into window messages; CallWindowProc pushes a frame for the message on a per-thread
 * stack and calls WindowProc, which tries the message map first and DefWindowProc after it. If a
 * message that came from Qt reaches the default, its frame is marked and the event goes on to Qt,
 * whose own handling is then the default. An object has to be attached to a widget before it gets
 * messages. Modal loops and the message pump run on Qt's event loops and keep their state per
 * thread too.
 */
#include "cwnd_p.h"
#include "wndhandle_p.h"

#include <afx/ccmdui.h>
#include <afx/cdataexchange.h>
#include <win/sync.h>
#include <afx/cdc.h>
#include <afx/cframewnd.h>
#include <afx/cmenu.h>
#include <afx/commctrl.h>
#include <afx/cmodalscript.h>
#include <afx/cwinapp.h>
#include <afx/msgbox.h>
#include <afx/uithread.h>

#include <QAbstractButton>
#include <QCheckBox>
#include <QApplication>
#include <QByteArray>
#include <QCloseEvent>
#include <QContextMenuEvent>
#include <QDockWidget>
#include <QEventLoop>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPointer>
#include <QScreen>
#include <QString>
#include <QThread>
#include <QTimer>
#include <QWheelEvent>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <vector>

// The message map of the base class is empty, so a standard handler such as OnPaint runs only when
// the map of a derived class has an entry for it; without one the message goes straight to
// DefWindowProc.
IMPLEMENT_DYNCREATE(CWnd, CCmdTarget)

BEGIN_MESSAGE_MAP(CWnd, CCmdTarget)
END_MESSAGE_MAP()

namespace afxui {

// Counts the modal loops running on this thread. RunModalLoop raises it and its scope guard lowers
// it, so it stays balanced however the loop is left.
int& ModalDepth()
{
    static thread_local int depth = 0;
    return depth;
}

// Head of a linked list of the messages being handled on this thread, innermost first; null when
// there is none. The frames live on the stack of CallWindowProc, so a pointer to one must not be
// kept after its message returns.
DispatchFrame*& CurrentFrame()
{
    static thread_local DispatchFrame* frame = nullptr;
    return frame;
}

// Every message handled by a window object passes through here. The frame makes the message known
// to Default, GetCurrentMessage and DestroyWindow while it runs. After WindowProc returns only the
// frame is read, not pWnd, because a handler may have deleted the object.
LRESULT CallWindowProc(CWnd* pWnd, UINT message, WPARAM wParam, LPARAM lParam, bool fromQt, bool* wantDefault)
{
    DispatchFrame frame;
    frame.msg = MSG{pWnd->m_hWnd, message, wParam, lParam, 0, {0, 0}};
    frame.fromQt = fromQt;
    frame.outer = CurrentFrame();
    CurrentFrame() = &frame;
    // Pops the frame in a destructor, so the list is right again even if a handler throws;
    // otherwise the head would point into a dead stack frame.
    struct Restore {
        DispatchFrame* outer;
        ~Restore() { CurrentFrame() = outer; }
    } restore{frame.outer};
    const LRESULT result = pWnd->WindowProc(message, wParam, lParam);
    if (wantDefault)
        *wantDefault = frame.wantDefault;
    return result;
}

// The virtual-key code of a Qt key: the key on a US keyboard that makes it.
// Letters and digits are their own codes; a punctuation character is the
// code of its key (the punctuation key's, or the digit under a shifted sign), never its
// ASCII code, which would be another key's (0x2E, '.', is VK_DELETE). A key
// the table does not know has no code (0).
UINT VirtualKey(int key)
{
    // The codes of the keys beyond the common ones (winstyles.h).
    enum : UINT {
        kLeftWindows = 0x5B,
        kApplications = 0x5D,
        kNumLock = 0x90,
        kScrollLock = 0x91,
        kSemicolon = 0xBA, // ; :
        kEquals = 0xBB,    // = +
        kComma = 0xBC,     // , <
        kMinus = 0xBD,     // - _
        kPeriod = 0xBE,    // . >
        kSlash = 0xBF,     // / ?
        kGrave = 0xC0,     // ` ~
        kOpenBracket = 0xDB,
        kBackslash = 0xDC,
        kCloseBracket = 0xDD,
        kQuote = 0xDE, // ' "
    };
    if ((key >= Qt::Key_A && key <= Qt::Key_Z) || (key >= Qt::Key_0 && key <= Qt::Key_9))
        return static_cast<UINT>(key);
    // The function keys are consecutive in both numberings, so the offset carries over: Key_F5 is
    // Key_F1 + 4 and gives VK_F1 + 4.
    if (key >= Qt::Key_F1 && key <= Qt::Key_F24)
        return static_cast<UINT>(VK_F1 + (key - Qt::Key_F1));
    struct Entry {
        int qtKey;
        UINT vk;
    };
    // Several Qt keys may share one code. Qt reports Shift+Tab as Key_Backtab and the keypad's
    // Enter as Key_Enter, yet both must arrive as the plain VK_TAB and VK_RETURN; the handler
    // learns of Shift from the keyboard state, not from the code.
    static constexpr Entry kKeys[] = {
        {Qt::Key_Backspace, VK_BACK},
        {Qt::Key_Tab, VK_TAB},
        {Qt::Key_Backtab, VK_TAB},
        {Qt::Key_Clear, VK_CLEAR},
        {Qt::Key_Return, VK_RETURN},
        {Qt::Key_Enter, VK_RETURN},
        {Qt::Key_Shift, VK_SHIFT},
        {Qt::Key_Control, VK_CONTROL},
        {Qt::Key_Alt, VK_MENU},
        {Qt::Key_Pause, VK_PAUSE},
        {Qt::Key_CapsLock, VK_CAPITAL},
        {Qt::Key_Escape, VK_ESCAPE},
        {Qt::Key_Space, VK_SPACE},
        {Qt::Key_PageUp, VK_PRIOR},
        {Qt::Key_PageDown, VK_NEXT},
        {Qt::Key_End, VK_END},
        {Qt::Key_Home, VK_HOME},
        {Qt::Key_Left, VK_LEFT},
        {Qt::Key_Up, VK_UP},
        {Qt::Key_Right, VK_RIGHT},
        {Qt::Key_Down, VK_DOWN},
        {Qt::Key_Print, VK_SNAPSHOT},
        {Qt::Key_Insert, VK_INSERT},
        {Qt::Key_Delete, VK_DELETE},
        {Qt::Key_Help, VK_HELP},
        {Qt::Key_Meta, kLeftWindows},
        {Qt::Key_Menu, kApplications},
        {Qt::Key_NumLock, kNumLock},
        {Qt::Key_ScrollLock, kScrollLock},
        // The shifted signs of the digit row.
        {Qt::Key_Exclam, '1'},
        {Qt::Key_At, '2'},
        {Qt::Key_NumberSign, '3'},
        {Qt::Key_Dollar, '4'},
        {Qt::Key_Percent, '5'},
        {Qt::Key_AsciiCircum, '6'},
        {Qt::Key_Ampersand, '7'},
        {Qt::Key_Asterisk, '8'},
        {Qt::Key_ParenLeft, '9'},
        {Qt::Key_ParenRight, '0'},
        // The punctuation keys, plain and shifted.
        {Qt::Key_Semicolon, kSemicolon},
        {Qt::Key_Colon, kSemicolon},
        {Qt::Key_Equal, kEquals},
        {Qt::Key_Plus, kEquals},
        {Qt::Key_Comma, kComma},
        {Qt::Key_Less, kComma},
        {Qt::Key_Minus, kMinus},
        {Qt::Key_Underscore, kMinus},
        {Qt::Key_Period, kPeriod},
        {Qt::Key_Greater, kPeriod},
        {Qt::Key_Slash, kSlash},
        {Qt::Key_Question, kSlash},
        {Qt::Key_QuoteLeft, kGrave},
        {Qt::Key_AsciiTilde, kGrave},
        {Qt::Key_BracketLeft, kOpenBracket},
        {Qt::Key_BraceLeft, kOpenBracket},
        {Qt::Key_Backslash, kBackslash},
        {Qt::Key_Bar, kBackslash},
        {Qt::Key_BracketRight, kCloseBracket},
        {Qt::Key_BraceRight, kCloseBracket},
        {Qt::Key_Apostrophe, kQuote},
        {Qt::Key_QuoteDbl, kQuote},
    };
    for (const Entry& e : kKeys)
        if (e.qtKey == key)
            return e.vk;
    return 0;
}

// Gives the character for WM_CHAR, or 0 when the key makes none. Only printable text, backspace
// and carriage return count, so Tab and Escape send no WM_CHAR. "a" is one UTF-8 byte and gives
// 0x61; "é" takes two bytes, so its UTF-16 unit 0xE9 is returned instead.
UINT CharOfKeyText(const QString& text)
{
    if (text.isEmpty() || (!text.at(0).isPrint() && text.at(0) != QChar('\b') && text.at(0) != QChar('\r')))
        return 0;
    // The character in the native code page (UTF-8 lead byte for others).
    const QByteArray bytes = text.toUtf8();
    return bytes.size() == 1 ? static_cast<BYTE>(bytes[0]) : static_cast<UINT>(text.at(0).unicode());
}

namespace {

// Builds the key-state word of the mouse messages. Qt's buttons() is the state after the event: a
// press includes its own button, a release no longer does.
UINT MouseFlags(Qt::MouseButtons buttons, Qt::KeyboardModifiers mods)
{
    UINT flags = 0;
    if (buttons & Qt::LeftButton)
        flags |= MK_LBUTTON;
    if (buttons & Qt::RightButton)
        flags |= MK_RBUTTON;
    if (buttons & Qt::MiddleButton)
        flags |= MK_MBUTTON;
    if (mods & Qt::ShiftModifier)
        flags |= MK_SHIFT;
    if (mods & Qt::ControlModifier)
        flags |= MK_CONTROL;
    return flags;
}

// The detour through short keeps the sign of a coordinate left of or above the origin: x = -5
// becomes 0xFFFB in the low word, which GET_X_LPARAM in OnWndMsg reads back as -5.
LPARAM PackPoint(QPoint p)
{
    return MAKELPARAM(static_cast<WORD>(static_cast<short>(p.x())), static_cast<WORD>(static_cast<short>(p.y())));
}

} // namespace

// Offers a mouse button event of a control to its window object and returns true if a handler took
// it, so that the caller can keep it from Qt. False means Qt should go on: another event type, no
// permanent object, or a message that reached the default. The caller gives the point, as the
// event's own position is not used.
bool DispatchMouseButton(QWidget* control, QMouseEvent* event, QPoint at)
{
    const QEvent::Type type = event->type();
    if (type != QEvent::MouseButtonPress && type != QEvent::MouseButtonRelease && type != QEvent::MouseButtonDblClick)
        return false;
    CWnd* wnd = PermanentOf(HandleOf(control));
    if (wnd == nullptr)
        return false;
    const bool right = event->button() == Qt::RightButton;
    const bool middle = event->button() == Qt::MiddleButton;
    UINT msg = 0;
    if (type == QEvent::MouseButtonPress)
        msg = right ? WM_RBUTTONDOWN : middle ? WM_MBUTTONDOWN : WM_LBUTTONDOWN;
    else if (type == QEvent::MouseButtonRelease)
        msg = right ? WM_RBUTTONUP : middle ? WM_MBUTTONUP : WM_LBUTTONUP;
    else if (!middle)
        msg = right ? WM_RBUTTONDBLCLK : WM_LBUTTONDBLCLK;
    else
        return false;
    bool wantDefault = false;
    CallWindowProc(wnd, msg, MouseFlags(event->buttons(), event->modifiers()), PackPoint(at), true, &wantDefault);
    return !wantDefault;
}

// The widget is the hook's QObject parent, so Qt deletes the hook along with it. ContextMenuWindow
// relies on this too when it looks for hooks among a widget's children.
WndHook::WndHook(CWnd* wnd, QWidget* widget) : QObject(widget), m_wnd(wnd), m_widget(widget)
{
    widget->installEventFilter(this);
}

// Sends a message on behalf of a Qt event. The result is meant for eventFilter: true stops the
// event because a handler dealt with it, false lets Qt handle it because DefWindowProc asked for
// that. No member is read after the call, since the handler may have destroyed the window and this
// hook.
bool WndHook::Dispatch(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
    bool wantDefault = false;
    const LRESULT r = CallWindowProc(m_wnd, message, wParam, lParam, true, &wantDefault);
    if (pResult)
        *pResult = r;
    return !wantDefault;
}

// One key press makes up to two messages, WM_KEYDOWN and then WM_CHAR. A handler that takes
// WM_KEYDOWN without calling the default suppresses the character and keeps the key from Qt.
bool WndHook::KeyEvent(QEvent* event)
{
    auto* key = static_cast<QKeyEvent*>(event);
    const UINT vk = VirtualKey(key->key());
    // The flags go into the high word of lParam, next to a repeat count of 1 in the low word. An
    // auto-repeated key thus sets bit 30 of lParam, and OnKeyDown gets 0x4000 as its last
    // argument.
    const UINT flags = key->isAutoRepeat() ? 0x4000u : 0u;
    if (event->type() == QEvent::KeyRelease)
        return Dispatch(WM_KEYUP, vk, MAKELPARAM(1, flags));
    // The WM_KEYDOWN handler may close the window and delete this hook with it; the guard turns
    // null then, and no WM_CHAR is sent through a dead object.
    QPointer<QObject> self(this);
    if (Dispatch(WM_KEYDOWN, vk, MAKELPARAM(1, flags)))
        return true;
    const UINT ch = CharOfKeyText(key->text());
    if (!self || ch == 0)
        return false;
    return Dispatch(WM_CHAR, ch, MAKELPARAM(1, flags));
}

// Finds the innermost window under the click. It climbs from the deepest child at pos up to this
// widget and stops at the first one that has a hook with a window object; plain Qt widgets in
// between are passed over. If there is none, the click belongs to this window itself.
HWND WndHook::ContextMenuWindow(const QPoint& pos) const
{
    for (QWidget* pChild = m_widget->childAt(pos); pChild != nullptr && pChild != m_widget;
         pChild = pChild->parentWidget()) {
        for (QObject* pObject : pChild->children()) {
            const auto* pHook = dynamic_cast<const WndHook*>(pObject);
            if (pHook != nullptr && pHook->Wnd() != nullptr && pHook->m_widget == pChild)
                return pHook->Wnd()->m_hWnd;
        }
    }
    return m_wnd->m_hWnd;
}

// Translates the widget's events. Returning true ends the event here, false hands it to the
// widget. Paint, mouse, wheel, key and context menu events depend on whether a handler took the
// message; size, move, focus, show and enable events always go on to Qt, which needs them for its
// own bookkeeping.
bool WndHook::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != m_widget || !m_wnd)
        return false;
    const QEvent::Type type = event->type();
    if (type == MessageEvent::EventType()) {
        auto* m = static_cast<MessageEvent*>(event);
        m->deleter = nullptr; // the window owns an owned lParam from here on
        MSG msg{m_wnd->m_hWnd, m->message, m->wParam, m->lParam, 0, {0, 0}};
        // Posted messages, unlike sent ones, are first shown to PreTranslateMessage, and TRUE from
        // it drops the message. They run with fromQt false, since there is no Qt handling to fall
        // back on and DefWindowProc must do the default work itself.
        if (!m_wnd->PreTranslateMessage(&msg))
            CallWindowProc(m_wnd, m->message, m->wParam, m->lParam, false, nullptr);
        return true;
    }
    switch (type) {
    case QEvent::Paint: return Dispatch(WM_PAINT, 0, 0);
    case QEvent::Resize: {
        const QSize s = static_cast<QResizeEvent*>(event)->size();
        const UINT kind = m_widget->isMaximized()   ? SIZE_MAXIMIZED
                          : m_widget->isMinimized() ? SIZE_MINIMIZED
                                                    : SIZE_RESTORED;
        Dispatch(WM_SIZE, kind, MAKELPARAM(s.width(), s.height()));
        return false;
    }
    case QEvent::Move: Dispatch(WM_MOVE, 0, PackPoint(m_widget->pos())); return false;
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove: {
        auto* me = static_cast<QMouseEvent*>(event);
        const UINT flags = MouseFlags(me->buttons(), me->modifiers());
        const LPARAM pt = PackPoint(me->position().toPoint());
        UINT msg = WM_MOUSEMOVE;
        const bool right = me->button() == Qt::RightButton;
        if (type == QEvent::MouseButtonPress)
            msg = right ? WM_RBUTTONDOWN : me->button() == Qt::MiddleButton ? WM_MBUTTONDOWN : WM_LBUTTONDOWN;
        else if (type == QEvent::MouseButtonRelease)
            msg = right ? WM_RBUTTONUP : me->button() == Qt::MiddleButton ? WM_MBUTTONUP : WM_LBUTTONUP;
        else if (type == QEvent::MouseButtonDblClick)
            msg = right ? WM_RBUTTONDBLCLK : WM_LBUTTONDBLCLK;
        // WM_SETCURSOR goes out ahead of each WM_MOUSEMOVE so that the cursor fits the place the
        // mouse is now over. Its handler may destroy the window, in which case the event ends here
        // and the move is not sent.
        if (type == QEvent::MouseMove) {
            QPointer<QObject> self(this);
            Dispatch(WM_SETCURSOR, reinterpret_cast<WPARAM>(m_wnd->m_hWnd), MAKELPARAM(1, WM_MOUSEMOVE));
            if (!self)
                return true;
        }
        return Dispatch(msg, flags, pt);
    }
    // The wheel message carries screen coordinates, while the other mouse messages are relative to
    // the window. The delta is packed as a 16-bit word and read back as signed: -120 travels as
    // 0xFF88 and OnWndMsg casts it to short again.
    case QEvent::Wheel: {
        auto* we = static_cast<QWheelEvent*>(event);
        const short delta = static_cast<short>(we->angleDelta().y());
        const UINT flags = MouseFlags(we->buttons(), we->modifiers());
        return Dispatch(WM_MOUSEWHEEL, MAKEWPARAM(flags, static_cast<WORD>(delta)),
                        PackPoint(we->globalPosition().toPoint()));
    }
    case QEvent::KeyPress:
    case QEvent::KeyRelease: return KeyEvent(event);
    case QEvent::FocusIn: Dispatch(WM_SETFOCUS, 0, 0); return false;
    case QEvent::FocusOut: Dispatch(WM_KILLFOCUS, 0, 0); return false;
    case QEvent::Show:
    case QEvent::Hide: {
        // The window system's own showing and hiding (an icon restored or
        // made) carry a status, as they are no request of the program's.
        const bool show = type == QEvent::Show;
        const LPARAM status = event->spontaneous() ? (show ? SW_PARENTOPENING : SW_PARENTCLOSING) : 0;
        Dispatch(WM_SHOWWINDOW, show, status);
        return false;
    }
    case QEvent::EnabledChange: Dispatch(WM_ENABLE, m_widget->isEnabled(), 0); return false;
    case QEvent::ContextMenu: {
        // The message names the window the click was in: a child window that
        // left the message unhandled passes it on to its parent unchanged.
        auto* ce = static_cast<QContextMenuEvent*>(event);
        return Dispatch(WM_CONTEXTMENU, reinterpret_cast<WPARAM>(ContextMenuWindow(ce->pos())),
                        PackPoint(ce->globalPos()));
    }
    // The event is both ignored and stopped, so Qt never closes or hides the widget by itself. A
    // WM_CLOSE handler that does not call the default therefore keeps the window open.
    case QEvent::Close: {
        // The window object decides: its WM_CLOSE default destroys the window.
        event->ignore();
        Dispatch(WM_CLOSE, 0, 0);
        return true;
    }
    default: return false;
    }
}

// Turns a Qt timer back into the program's timer. The map goes from the program's id to the Qt
// timer id, so it is searched by value. A timer with a callback calls that instead of sending
// WM_TIMER.
void WndHook::timerEvent(QTimerEvent* event)
{
    if (!m_wnd)
        return;
    CWndPrivate* p = m_wnd->GetPrivate();
    for (const auto& [id, timer] : p->timers) {
        if (timer.qtId != event->timerId())
            continue;
        if (timer.proc)
            timer.proc(m_wnd->m_hWnd, WM_TIMER, id, static_cast<DWORD>(GetTickCount()));
        else
            CallWindowProc(m_wnd, WM_TIMER, id, 0, false, nullptr);
        // Leave at once: the callback or handler may have set or killed timers, or destroyed the
        // window, and the loop's iterator may no longer be valid.
        return;
    }
}

// Picks the window that gets a control's notifications: the nearest ancestor with a permanent
// object, so layout widgets in between are skipped. The search ends at the enclosing top-level
// window; if it finds nothing, the direct parent is used.
HWND NotifyTarget(QWidget* control)
{
    QWidget* first = control->parentWidget();
    for (QWidget* w = first; w; w = w->parentWidget()) {
        const HWND h = HandleOf(w);
        if (h && PermanentOf(h))
            return h;
        if (w->isWindow())
            break;
    }
    return RegisterWidget(first);
}

// Reports a control event as WM_COMMAND: the id in the low word, the notification code in the high
// word, the control's handle in lParam. The nonzero handle is what makes OnCommand treat it as a
// control's message and not as a menu command.
void NotifyCommand(QWidget* control, UINT code)
{
    const HWND target = NotifyTarget(control);
    if (!target)
        return;
    const HWND self = RegisterWidget(control);
    ::SendMessage(target, WM_COMMAND, MAKEWPARAM(static_cast<WORD>(IdOf(control)), static_cast<WORD>(code)),
                  reinterpret_cast<LPARAM>(self));
}

// Fills in the caller's header and sends it as WM_NOTIFY. The send is synchronous, so the header
// may live on the caller's stack, and the handler can write answers into the structure around it.
// Without a target the result is 0.
LRESULT NotifyParent(QWidget* control, NMHDR& header, UINT code)
{
    header.hwndFrom = RegisterWidget(control);
    header.idFrom = static_cast<UINT_PTR>(IdOf(control));
    header.code = code;
    const HWND target = NotifyTarget(control);
    if (!target)
        return 0;
    return ::SendMessage(target, WM_NOTIFY, header.idFrom, reinterpret_cast<LPARAM>(&header));
}

} // namespace afxui

using namespace afxui;

// ---------------------------------------------------------------------------
// CWndPrivate

void CWndPrivate::WidgetGone(CWnd& wnd)
{
    // Detaches the object from a widget that is going away. All state is cleared before
    // PostNcDestroy, so an override finds an object without a window, and the destructor of one
    // deleted there does not try to destroy the window again. What is needed later is copied to
    // locals first.
    CWndPrivate* p = wnd.m_pPrivate.get();
    const bool wasPermanent = p->permanent;
    if (p->hook) {
        p->hook->Detach(); // the hook dies with its widget
        p->hook = nullptr;
    }
    // No killTimer is needed: the Qt timers belong to the hook, and end with it.
    p->timers.clear();
    // A window that dies inside its own modal loop must end the loop, or RunModalLoop would wait
    // for a window that no longer exists. modalResult keeps the value it had.
    if (p->modalLoop)
        p->modalLoop->exit();
    p->modalEnded = true;
    p->widget = nullptr;
    p->permanent = false;
    p->ownsWidget = false;
    wnd.m_hWnd = nullptr;
    const bool ownedByWindow = p->ownedByWindow;
    if (wasPermanent)
        wnd.PostNcDestroy(); // may delete wnd
    if (wasPermanent && ownedByWindow)
        delete &wnd; // the object its window's class made goes with the window
}

// Ties an object to a widget loosely: no hook and no permanent flag. Such an object can act on the
// window, but gets none of its events, and its destructor leaves the window alone.
void CWndPrivate::Wrap(CWnd& wnd, QWidget* widget, HWND hWnd)
{
    wnd.m_pPrivate->widget = widget;
    wnd.m_hWnd = hWnd;
}

QWidget* CWndPrivate::ParentWidget(CWnd* pParentWnd)
{
    return pParentWnd ? pParentWnd->GetWidget() : nullptr;
}

// ---------------------------------------------------------------------------
// CWnd

CWnd::CWnd() : m_pPrivate(std::make_unique<CWndPrivate>())
{
    m_pPrivate->q = this;
}

// Only a permanent object takes its window down with it. After UnsubclassWindow the flag is off,
// so the object can be deleted while the window lives on.
CWnd::~CWnd()
{
    if (m_pPrivate->permanent && m_pPrivate->widget) {
        // Destroying the object destroys its window; PostNcDestroy of a
        // derived class no longer runs here.
        DestroyWindow();
    }
}

QWidget* CWnd::GetWidget() const
{
    QWidget* widget = m_pPrivate->widget.data();
    // Every use of a window's widget goes through here.
    if (widget != nullptr)
        AfxAssertUiThread("a window object");
    return widget;
}

CWnd* CWnd::FromHandle(HWND hWnd)
{
    return hWnd ? ObjectOf(hWnd) : nullptr;
}

// Finds only an object attached for good, which is why the message code uses it to decide whether
// a window has handlers of its own. Null in, null out.
CWnd* CWnd::FromHandlePermanent(HWND hWnd)
{
    return hWnd ? PermanentOf(hWnd) : nullptr;
}

HWND CWnd::GetHandleOf(QWidget* widget)
{
    return RegisterWidget(widget);
}

CWnd* CWnd::FromWidget(QWidget* widget)
{
    return widget ? FromHandle(RegisterWidget(widget)) : nullptr;
}

// Binds this object to a widget for good; CreateEx and the subclass functions all end here. It
// fails for a null widget, for an object that already has a window, and for a widget held by
// another object of the program.
BOOL CWnd::AttachWidget(QWidget* widget, BOOL bOwn)
{
    if (!widget || m_pPrivate->widget)
        return FALSE;
    const HWND h = RegisterWidget(widget);
    if (CWnd* existing = PermanentOf(h); existing && existing != this) {
        if (!existing->m_pPrivate->ownedByWindow)
            return FALSE;
        // The object the window's class made gives way to the program's own
        // (a derived grid bound by DDX_Control builds its own grid).
        existing->UnsubclassWindow();
        // UnsubclassWindow has cleared the permanent flag, so this destructor does not destroy the
        // widget that is about to be taken over.
        delete existing;
    }
    m_hWnd = h;
    m_pPrivate->widget = widget;
    m_pPrivate->ownsWidget = bOwn != FALSE;
    m_pPrivate->permanent = true;
    SetPermanent(h, this);
    m_pPrivate->hook = new WndHook(this, widget);
    EnsureMessageFilter();
    // Called last, when the handle, the widget and the hook are all in place, so an override can
    // already use the window and receive messages.
    PreSubclassWindow();
    return TRUE;
}

void CWnd::PreSubclassWindow() {}

BOOL CWnd::PreCreateWindow(CREATESTRUCT&)
{
    return TRUE;
}

BOOL CWnd::Create(LPCTSTR lpszClassName, LPCTSTR lpszWindowName, DWORD dwStyle, const RECT& rect, CWnd* pParentWnd,
                  UINT nID, void* pContext)
{
    // Adding WS_CHILD makes a parent with a widget compulsory: CreateEx refuses a child window
    // without one.
    return CreateEx(0, lpszClassName, lpszWindowName, dwStyle | WS_CHILD, rect, pParentWnd, nID, pContext);
}

BOOL CWnd::CreateEx(DWORD dwExStyle, LPCTSTR lpszClassName, LPCTSTR lpszWindowName, DWORD dwStyle, const RECT& rect,
                    CWnd* pParentWnd, UINT nID, void* lpParam)
{
    // Converts the edges to a size: left 10, top 20, right 110, bottom 50 gives a window of 100 by
    // 30. The control id travels in the menu argument, as in the Windows API.
    return CreateEx(dwExStyle, lpszClassName, lpszWindowName, dwStyle, rect.left, rect.top, rect.right - rect.left,
                    rect.bottom - rect.top, pParentWnd ? pParentWnd->m_hWnd : nullptr,
                    reinterpret_cast<HMENU>(static_cast<UINT_PTR>(nID)), lpParam);
}

// Makes the widget for a window class and attaches this object to it. The order is
// PreCreateWindow, widget, geometry, attachment, WM_CREATE, and showing last. A failure at any
// step returns FALSE and leaves the object without a window.
BOOL CWnd::CreateEx(DWORD dwExStyle, LPCTSTR lpszClassName, LPCTSTR lpszWindowName, DWORD dwStyle, int x, int y,
                    int nWidth, int nHeight, HWND hWndParent, HMENU nIDorHMenu, void* lpParam)
{
    if (m_pPrivate->widget)
        return FALSE;
    if (!OnUiThread()) {
        std::fprintf(stderr, "window layer: a window is created on a thread other than the user-interface thread\n");
        return FALSE;
    }
    CREATESTRUCT cs{};
    cs.lpCreateParams = lpParam;
    cs.hMenu = nIDorHMenu;
    cs.hwndParent = hWndParent;
    cs.x = x;
    cs.y = y;
    cs.cx = nWidth;
    cs.cy = nHeight;
    cs.style = static_cast<LONG>(dwStyle);
    cs.dwExStyle = dwExStyle;
    cs.lpszName = lpszWindowName;
    cs.lpszClass = lpszClassName;
    // An override may change the structure or refuse the window. From here on the values are read
    // from cs and not from the arguments, or such changes would be lost.
    if (!PreCreateWindow(cs))
        return FALSE;
    const DWORD style = static_cast<DWORD>(cs.style);
    QWidget* parent = cs.hwndParent ? WidgetOf(cs.hwndParent) : nullptr;
    const bool child = (style & WS_CHILD) != 0;
    if (child && !parent)
        return FALSE;
    // The menu field means a control id only for a child window; for a top-level window it is a
    // menu, so the id is 0.
    const UINT nID = child ? static_cast<UINT>(reinterpret_cast<UINT_PTR>(cs.hMenu)) : 0;
    QWidget* widget = CreateClassWindow(CString(cs.lpszClass ? cs.lpszClass : ""), style, cs.dwExStyle,
                                        CString(cs.lpszName ? cs.lpszName : ""), child ? parent : nullptr, nID, false);
    if (!widget)
        return FALSE;
    if (!child) {
        if (parent) {
            // The Qt::Window flag keeps the window a top-level one although it has a parent: it is
            // owned by the parent and goes with it, but is not embedded in it.
            widget->setParent(parent, Qt::Window);
        }
        if (style & WS_CAPTION)
            widget->setWindowTitle(QString::fromUtf8(cs.lpszName ? cs.lpszName : ""));
    }
    // A size is applied only if both extents are positive. Without one a child is still moved to
    // its position, while a top-level window at 0,0 is left where Qt places it.
    if (cs.cx > 0 && cs.cy > 0)
        widget->setGeometry(cs.x, cs.y, cs.cx, cs.cy);
    else if (child || (cs.x != 0 || cs.y != 0))
        widget->move(cs.x, cs.y);
    if (style & WS_DISABLED)
        widget->setEnabled(false);
    // Attached before WM_CREATE is sent, so that OnCreate can use the window and create children
    // in it.
    AttachWidget(widget, TRUE);
    if (SendMessage(WM_CREATE, 0, reinterpret_cast<LPARAM>(&cs)) == -1) {
        DestroyWindow();
        return FALSE;
    }
    // The WM_CREATE handler may have destroyed the window without returning -1, so the widget is
    // checked again here and once more for the result.
    if (m_pPrivate->widget)
        m_pPrivate->widget->setVisible((style & WS_VISIBLE) != 0);
    return m_pPrivate->widget != nullptr;
}

// Tells the window and its descendants with WM_DESTROY, then removes the widget at once or, if it
// is in use, from the event loop. Returns FALSE only when there is no window. Any handler on the
// way may delete widgets, so each step works through guarded pointers.
BOOL CWnd::DestroyWindow()
{
    QWidget* widget = m_pPrivate->widget.data();
    if (!widget)
        return FALSE;
    // WM_DESTROY reaches the window first, then its descendants, while all still exist.
    QPointer<QWidget> guard(widget);
    SendMessage(WM_DESTROY);
    if (guard) {
        // A descendant's WM_DESTROY may delete others (an edit in place
        // that its owner takes down): each is looked at only while it lives.
        std::vector<QPointer<QWidget>> children;
        for (QWidget* c : guard->findChildren<QWidget*>())
            children.emplace_back(c);
        for (const QPointer<QWidget>& c : children) {
            if (!c || !guard)
                continue;
            if (CWnd* w = PermanentOf(HandleOf(c.data())))
                w->SendMessage(WM_DESTROY);
        }
    }
    // A WM_DESTROY handler has already deleted the widget, so the work is done.
    if (!guard)
        return TRUE;
    // Deleting a widget while one of its events is being handled would pull
    // it from under Qt: hide it now and delete it from the event loop.
    bool busy = false;
    // Looks through all messages in progress on this thread, not just the innermost. If a button's
    // message is still running when its dialog is destroyed, the button lies inside the dialog,
    // and the dialog counts as busy.
    for (DispatchFrame* f = CurrentFrame(); f; f = f->outer) {
        QWidget* w = WidgetOf(f->msg.hwnd);
        if (w && (w == guard || guard->isAncestorOf(w)))
            busy = true;
    }
    if (busy) {
        guard->hide();
        // Taken out of its parent, the widget is no longer found as a child and does not depend on
        // how long the parent lives.
        guard->setParent(nullptr);
        ReleaseHandles(guard); // the objects detach now; the widget goes later
        guard->deleteLater();
    } else {
        delete guard.data();
    }
    // Detaching runs PostNcDestroy, which may delete this object, so no member is touched after
    // the widget has been released.
    return TRUE;
}

BOOL CWnd::SubclassWindow(HWND hWnd)
{
    QWidget* widget = WidgetOf(hWnd);
    return widget ? AttachWidget(widget, FALSE) : FALSE;
}

// Binds to a control that already exists in the parent, found by its id. The widget stays the
// parent's, hence FALSE for ownership.
BOOL CWnd::SubclassDlgItem(UINT nID, CWnd* pParent)
{
    if (!pParent || !pParent->GetWidget())
        return FALSE;
    QWidget* item = FindChildById(pParent->GetWidget(), static_cast<int>(nID));
    return item ? AttachWidget(item, FALSE) : FALSE;
}

// Undoes AttachWidget while the widget lives on. PostNcDestroy is not called, as the window has
// not been destroyed, and the returned handle still names it. Without a window the result is null.
HWND CWnd::UnsubclassWindow()
{
    const HWND h = m_hWnd;
    if (!h)
        return nullptr;
    // The Qt timers were started on the hook, so they must be stopped through it, before it is
    // deleted.
    for (const auto& [id, timer] : m_pPrivate->timers)
        m_pPrivate->hook->killTimer(timer.qtId);
    m_pPrivate->timers.clear();
    // Deleting the hook also removes it as an event filter, so Qt events no longer reach this
    // object.
    delete m_pPrivate->hook;
    m_pPrivate->hook = nullptr;
    SetPermanent(h, nullptr);
    m_pPrivate->widget = nullptr;
    m_pPrivate->permanent = false;
    m_pPrivate->ownsWidget = false;
    m_hWnd = nullptr;
    return h;
}

// Last call for an object whose window is gone. An override may delete the object here, since
// WidgetGone has finished with its state by then.
void CWnd::PostNcDestroy() {}

// ---------------------------------------------------------------------------
// Messages

LRESULT CWnd::SendMessage(UINT message, WPARAM wParam, LPARAM lParam)
{
    // Widgets may be used on the user-interface thread only, so a call from elsewhere is passed on
    // by handle instead of running the handler here.
    if (!OnUiThread())
        return SendFromOtherThread(m_hWnd, message, wParam, lParam);
    // With fromQt false the default is carried out by DefWindowProc itself, as no Qt event is
    // waiting to be continued.
    return CallWindowProc(this, message, wParam, lParam, false, nullptr);
}

BOOL CWnd::PostMessage(UINT message, WPARAM wParam, LPARAM lParam)
{
    return ::PostMessage(m_hWnd, message, wParam, lParam);
}

// Sends to child windows depth first. With bDeep FALSE only the direct children get the message.
void CWnd::SendMessageToDescendants(UINT message, WPARAM wParam, LPARAM lParam, BOOL bDeep)
{
    QWidget* widget = GetWidget();
    if (!widget)
        return;
    // Every child window, each before its own children; a widget without an
    // object of its own passes the message on to its children all the same.
    QPointer<QWidget> guard(widget);
    const std::function<void(QWidget*)> walk = [&](QWidget* parent) {
        const auto children = parent->findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
        for (const QPointer<QWidget> c : children) {
            if (!c || (c->isWindow() && !qobject_cast<QDockWidget*>(c.data())))
                continue; // owned pop-ups are no children; a floating bar still is
            if (CWnd* w = PermanentOf(HandleOf(c)))
                w->SendMessage(message, wParam, lParam);
            if (bDeep && c && guard)
                walk(c);
        }
    };
    walk(widget);
}

// Sees posted messages before they are dispatched. TRUE means the message was used up; the base
// class lets all of them through.
BOOL CWnd::PreTranslateMessage(MSG*)
{
    return FALSE;
}

// The pointer leads into the innermost frame and is good only until that message returns. Outside
// any message an empty MSG is given, never null.
const MSG* CWnd::GetCurrentMessage()
{
    static thread_local MSG empty{};
    DispatchFrame* f = CurrentFrame();
    return f ? &f->msg : &empty;
}

// Repeats the message in progress with its original parameters through the default handling.
// Inside a nested message it is the nested one that is meant. Outside any message it does nothing
// and returns 0.
LRESULT CWnd::Default()
{
    DispatchFrame* f = CurrentFrame();
    return f ? DefWindowProc(f->msg.message, f->msg.wParam, f->msg.lParam) : 0;
}

LRESULT CWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    LRESULT result = 0;
    if (!OnWndMsg(message, wParam, lParam, &result))
        result = DefWindowProc(message, wParam, lParam);
    return result;
}

// What a window does when no handler takes a message, or when a handler calls Default. Messages
// from Qt events are mostly left to Qt; the rest, such as text, font and button messages, are
// carried out here on the widget.
LRESULT CWnd::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    // This must come before the check for Qt events: the hook sends WM_SETCURSOR itself and Qt has
    // no handling to match it, so leaving it to Qt would show no class cursor.
    if (message == WM_SETCURSOR) {
        // Only for the window under the mouse: a child's parent decides
        // first, then the window's class cursor shows.
        if (reinterpret_cast<HWND>(wParam) != m_hWnd)
            return FALSE;
        QWidget* widget = GetWidget();
        if (widget && (StyleOf(widget) & WS_CHILD)) {
            // The parent gets the child's handle in wParam, so its own default fails the test
            // above and returns FALSE. Only a real handler in the parent can claim the cursor;
            // otherwise the child's class cursor is used.
            if (CWnd* parent = PermanentOf(HandleOf(widget->parentWidget())))
                if (parent->SendMessage(WM_SETCURSOR, wParam, lParam))
                    return TRUE;
        }
        const HCURSOR hCursor = ClassCursorOf(widget);
        if (!hCursor)
            return FALSE;
        ::SetCursor(hCursor);
        return TRUE;
    }
    DispatchFrame* f = CurrentFrame();
    // All four conditions must hold, so that only the default of the very event Qt is delivering
    // is left to Qt. The same message sent by a handler has its own frame with fromQt false. For
    // example, OnLButtonDown calling Default sets the mark, Dispatch returns false, and Qt handles
    // the press.
    if (f && f->fromQt && f->msg.hwnd == m_hWnd && f->msg.message == message) {
        f->wantDefault = true; // Qt's own handling of the event runs after the filter
        // WM_CLOSE goes on to the code below, because the hook swallows the close event whatever
        // the mark says and Qt will not close the window.
        if (message != WM_CLOSE)
            return 0;
    }
    QWidget* widget = GetWidget();
    switch (message) {
    case WM_CLOSE:
        if (widget) {
            // Destroying from the event loop: the close event is still on the stack.
            const HWND h = m_hWnd;
            // The widget is the timer's context, so nothing runs if it dies first. The handle is
            // looked up again when the timer fires, because the object may have been detached or
            // replaced by then.
            QTimer::singleShot(0, widget, [h] {
                if (CWnd* w = PermanentOf(h))
                    w->DestroyWindow();
                else if (QWidget* wd = WidgetOf(h))
                    wd->close();
            });
        }
        return 0;
    case WM_SETTEXT:
        if (widget)
            SetTextOf(widget, CString(reinterpret_cast<LPCTSTR>(lParam)));
        return TRUE;
    case WM_GETTEXTLENGTH: return widget ? TextOf(widget).GetLength() : 0;
    // wParam is the buffer size including the terminator. A text of 10 bytes with wParam 5 copies
    // 4 bytes, puts the zero at index 4 and returns 4. A size of 0 writes nothing.
    case WM_GETTEXT: {
        if (!widget || wParam == 0)
            return 0;
        const CString text = TextOf(widget);
        const int n = std::min<int>(text.GetLength(), static_cast<int>(wParam) - 1);
        std::memcpy(reinterpret_cast<char*>(lParam), static_cast<LPCTSTR>(text), static_cast<std::size_t>(n));
        reinterpret_cast<char*>(lParam)[n] = '\0';
        return n;
    }
    case WM_SETFONT:
        SetFont(static_cast<CFont*>(CGdiObject::FromHandle(reinterpret_cast<HGDIOBJ>(wParam))),
                static_cast<BOOL>(lParam));
        return 0;
    case WM_GETFONT: {
        CFont* font = GetFont();
        return font ? reinterpret_cast<LRESULT>(font->m_hObject) : 0;
    }
    case BM_GETCHECK:
        // A three-state box answers its third state as CButton::GetCheck does.
        if (auto* box = qobject_cast<QCheckBox*>(widget); box && box->checkState() == Qt::PartiallyChecked)
            return BST_INDETERMINATE;
        if (auto* b = qobject_cast<QAbstractButton*>(widget))
            return b->isChecked() ? BST_CHECKED : BST_UNCHECKED;
        return 0;
    // The third state is set only on a box that allows it. On any other button BST_INDETERMINATE
    // is not BST_CHECKED, so the button ends up unchecked.
    case BM_SETCHECK:
        if (auto* box = qobject_cast<QCheckBox*>(widget); box && box->isTristate() && wParam == BST_INDETERMINATE) {
            box->setCheckState(Qt::PartiallyChecked);
            return 0;
        }
        if (auto* b = qobject_cast<QAbstractButton*>(widget))
            b->setChecked(wParam == BST_CHECKED);
        return 0;
    case BM_CLICK:
        if (auto* b = qobject_cast<QAbstractButton*>(widget))
            b->click();
        return 0;
    case ACM_OPEN:
    case ACM_PLAY:
    case ACM_STOP:
    case ACM_ISPLAYING: return AnimateMessage(widget, message, wParam, lParam);
    case WM_COMMAND:
    case WM_NOTIFY: {
        // Unhandled notifications travel no further; commands go to the owner frame.
        return 0;
    }
    default: return 0;
    }
}

// Routes a command by where it came from. With a control's handle in lParam, the control's own
// object is asked first and the message map after it, with the notification code. Without one it
// is a menu or accelerator command. TRUE means the command is finished.
BOOL CWnd::OnCommand(WPARAM wParam, LPARAM lParam)
{
    const UINT nID = LOWORD(wParam);
    const int nCode = HIWORD(wParam);
    const HWND hCtl = reinterpret_cast<HWND>(lParam);
    if (hCtl) {
        if (CWnd* child = PermanentOf(hCtl); child && child->OnChildNotify(WM_COMMAND, wParam, lParam, nullptr))
            return TRUE;
    } else {
        // A menu or accelerator command: honour a disabled user-interface state first.
        struct Probe : CCmdUI {
            BOOL enabled = TRUE;
            void Enable(BOOL bOn) override
            {
                enabled = bOn;
                m_bEnableChanged = TRUE;
            }
            void SetCheck(int) override {}
            void SetText(LPCTSTR) override {}
        } probe;
        probe.m_nID = nID;
        // Runs the command's update handler to learn whether it is enabled right now. If that
        // handler calls Enable(FALSE), the command is dropped but reported as handled, so nobody
        // else acts on it. If Enable is never called, the command goes ahead.
        OnCmdMsg(nID, static_cast<int>(CN_UPDATE_COMMAND_UI), &probe, nullptr);
        if (probe.m_bEnableChanged && !probe.enabled)
            return TRUE;
        // The high word tells a menu (0) from an accelerator (1); both are
        // the same command to the handlers.
        return OnCmdMsg(nID, static_cast<int>(CN_COMMAND), nullptr, nullptr);
    }
    return OnCmdMsg(nID, nCode, nullptr, nullptr);
}

BOOL CWnd::OnNotify(WPARAM, LPARAM lParam, LRESULT* pResult)
{
    auto* header = reinterpret_cast<NMHDR*>(lParam);
    if (!header)
        return FALSE;
    // The control that sent the notification may handle it itself; only if it declines does this
    // window's map get it.
    if (CWnd* child = PermanentOf(header->hwndFrom);
        child && child->OnChildNotify(WM_NOTIFY, header->idFrom, lParam, pResult))
        return TRUE;
    AFX_NOTIFY notify{pResult, header};
    // The map code joins both parts: the low 16 bits of the notification code and WM_NOTIFY in the
    // high word. NM_CLICK, -2, becomes 0xFFFE in the low word. The high word keeps these codes
    // apart from those of WM_COMMAND.
    return OnCmdMsg(static_cast<UINT>(header->idFrom), static_cast<int>(MAKELONG(header->code, WM_NOTIFY)), &notify,
                    nullptr);
}

BOOL CWnd::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
    return ReflectChildNotify(message, wParam, lParam, pResult);
}

// Lets a control handle its own notification through its own message map, under the message number
// raised by WM_REFLECT_BASE. TRUE keeps the notification from the parent. The map of the most
// derived class is searched first, and the first match decides.
BOOL CWnd::ReflectChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
    UINT code = 0;
    if (message == WM_COMMAND)
        code = HIWORD(wParam);
    else if (message == WM_NOTIFY)
        code = LOWORD(reinterpret_cast<NMHDR*>(lParam)->code);
    else if (message != WM_CTLCOLOR)
        return FALSE;
    for (const AFX_MSGMAP* map = GetMessageMap(); map; map = map->pfnGetBaseMap ? map->pfnGetBaseMap() : nullptr) {
        const AFX_MSGMAP_ENTRY* e = AfxFindMessageEntry(map->lpEntries, message + WM_REFLECT_BASE, code, 0);
        if (!e)
            continue;
        switch (e->nSig) {
        case AfxSig_v: (this->*e->pfn.pfn_v)(); return TRUE;
        case AfxSig_notify: {
            LRESULT ignored = 0;
            (this->*e->pfn.pfn_notify)(reinterpret_cast<NMHDR*>(lParam), pResult ? pResult : &ignored);
            return TRUE;
        }
        case AfxSig_hDu: {
            const HBRUSH brush = (this->*e->pfn.pfn_hDu)(reinterpret_cast<CDC*>(wParam), static_cast<UINT>(lParam));
            if (pResult)
                *pResult = reinterpret_cast<LRESULT>(brush);
            // A null brush means the control has no colour of its own, so FALSE lets the parent
            // choose one.
            return brush != nullptr;
        }
        default: return FALSE;
        }
    }
    return FALSE;
}

// Finds the handler of a message and calls it with unpacked parameters. Commands and notifications
// take their own routes, as they are matched by id and code as well. FALSE means that nothing was
// found, and WindowProc then goes to the default.
BOOL CWnd::OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
    LRESULT result = 0;
    if (message == WM_COMMAND) {
        if (!OnCommand(wParam, lParam))
            return FALSE;
        if (pResult)
            *pResult = 1;
        return TRUE;
    }
    if (message == WM_NOTIFY) {
        if (!OnNotify(wParam, lParam, &result))
            return FALSE;
        if (pResult)
            *pResult = result;
        return TRUE;
    }
    UINT lookup = message;
    UINT nCtlColor = 0;
    // The colour messages of the different control kinds share one map entry. The distance from
    // the first of them becomes the handler's type argument: WM_CTLCOLORSTATIC lies 6 above
    // WM_CTLCOLORMSGBOX and arrives as 6.
    if (message >= WM_CTLCOLORMSGBOX && message <= WM_CTLCOLORSTATIC) {
        lookup = WM_CTLCOLOR;
        nCtlColor = message - WM_CTLCOLORMSGBOX;
    }
    const AFX_MSGMAP_ENTRY* e = nullptr;
    // Goes from the most derived class to the base and stops at the first entry, so a derived
    // class's handler hides the one it inherits.
    for (const AFX_MSGMAP* map = GetMessageMap(); map && !e; map = map->pfnGetBaseMap ? map->pfnGetBaseMap() : nullptr)
        e = AfxFindMessageEntry(map->lpEntries, lookup, 0, 0);
    if (!e && message == WM_DRAWITEM) {
        // Unmapped: the control draws itself.
        OnDrawItem(static_cast<int>(wParam), reinterpret_cast<DRAWITEMSTRUCT*>(lParam));
        if (pResult)
            *pResult = TRUE;
        return TRUE;
    }
    if (!e)
        return FALSE;
    // The handler pointer is a union, and nSig tells which member is the true one. Each case must
    // call through the member for its signature; a mismatch would call the function with the wrong
    // arguments.
    const AFX_PMSGFN& fn = e->pfn;
    switch (e->nSig) {
    case AfxSig_v: (this->*fn.pfn_v)(); break;
    case AfxSig_lwl: result = (this->*fn.pfn_lwl)(wParam, lParam); break;
    case AfxSig_icreate: result = (this->*fn.pfn_icreate)(reinterpret_cast<LPCREATESTRUCT>(lParam)); break;
    case AfxSig_vuii: (this->*fn.pfn_vuii)(static_cast<UINT>(wParam), LOWORD(lParam), HIWORD(lParam)); break;
    case AfxSig_vii: (this->*fn.pfn_vii)(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)); break;
    case AfxSig_vtimer: (this->*fn.pfn_vtimer)(static_cast<UINT_PTR>(wParam)); break;
    case AfxSig_vup:
        (this->*fn.pfn_vup)(static_cast<UINT>(wParam), CPoint(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)));
        break;
    case AfxSig_vuuu: (this->*fn.pfn_vuuu)(static_cast<UINT>(wParam), LOWORD(lParam), HIWORD(lParam)); break;
    case AfxSig_bWuu:
        result = (this->*fn.pfn_bWuu)(FromHandle(reinterpret_cast<HWND>(wParam)), LOWORD(lParam), HIWORD(lParam));
        break;
    case AfxSig_bD: result = (this->*fn.pfn_bD)(reinterpret_cast<CDC*>(wParam)); break;
    case AfxSig_vW: (this->*fn.pfn_vW)(FromHandle(reinterpret_cast<HWND>(wParam))); break;
    case AfxSig_vWp:
        (this->*fn.pfn_vWp)(FromHandle(reinterpret_cast<HWND>(wParam)),
                            CPoint(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)));
        break;
    case AfxSig_vb: (this->*fn.pfn_vb)(static_cast<BOOL>(wParam)); break;
    case AfxSig_vbu: (this->*fn.pfn_vbu)(static_cast<BOOL>(wParam), static_cast<UINT>(lParam)); break;
    // With lParam 0, as for a window's own scroll bar, FromHandle gives null and the handler
    // receives a null CScrollBar.
    case AfxSig_vuuS:
        (this->*fn.pfn_vuuS)(LOWORD(wParam), HIWORD(wParam),
                             reinterpret_cast<CScrollBar*>(FromHandle(reinterpret_cast<HWND>(lParam))));
        break;
    case AfxSig_busp:
        result = (this->*fn.pfn_busp)(LOWORD(wParam), static_cast<short>(HIWORD(wParam)),
                                      CPoint(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)));
        break;
    case AfxSig_hDWu:
        result = reinterpret_cast<LRESULT>((this->*fn.pfn_hDWu)(reinterpret_cast<CDC*>(wParam),
                                                                FromHandle(reinterpret_cast<HWND>(lParam)), nCtlColor));
        break;
    case AfxSig_vmmi: (this->*fn.pfn_vmmi)(reinterpret_cast<MINMAXINFO*>(lParam)); break;
    case AfxSig_vDIS:
        (this->*fn.pfn_vDIS)(static_cast<int>(wParam), reinterpret_cast<DRAWITEMSTRUCT*>(lParam));
        result = TRUE;
        break;
    // An entry with a signature not known here counts as unhandled, so the message still gets its
    // default treatment.
    default: return FALSE;
    }
    if (pResult)
        *pResult = result;
    return TRUE;
}

// The standard handlers: Qt's default processing of the message.
int CWnd::OnCreate(LPCREATESTRUCT)
{
    // The base handlers ignore their arguments, because Default uses those of the message in
    // progress. An override that passes changed values to its base handler changes nothing.
    return static_cast<int>(Default());
}
void CWnd::OnDestroy()
{
    Default();
}
// The base handler leads to the destruction of the window from the event loop. An override that
// does not call it keeps the window open.
void CWnd::OnClose()
{
    Default();
}
// For a paint event from Qt this only marks the frame: Qt paints after the handler has returned,
// not during this call, so an override that draws and then calls it is followed by the widget's
// own painting.
void CWnd::OnPaint()
{
    Default();
}
void CWnd::OnSize(UINT, int, int)
{
    Default();
}
void CWnd::OnMove(int, int)
{
    Default();
}
void CWnd::OnTimer(UINT_PTR)
{
    Default();
}
void CWnd::OnMouseMove(UINT, CPoint)
{
    Default();
}
void CWnd::OnLButtonDown(UINT, CPoint)
{
    Default();
}
void CWnd::OnLButtonUp(UINT, CPoint)
{
    Default();
}
void CWnd::OnLButtonDblClk(UINT, CPoint)
{
    Default();
}
void CWnd::OnRButtonDown(UINT, CPoint)
{
    Default();
}
void CWnd::OnRButtonUp(UINT, CPoint)
{
    Default();
}
void CWnd::OnKeyDown(UINT, UINT, UINT)
{
    Default();
}
void CWnd::OnKeyUp(UINT, UINT, UINT)
{
    Default();
}
void CWnd::OnChar(UINT, UINT, UINT)
{
    Default();
}
// TRUE says that the cursor has been set. A child's default asks its parent through this handler
// and stops looking when it gets TRUE.
BOOL CWnd::OnSetCursor(CWnd*, UINT, UINT)
{
    return static_cast<BOOL>(Default());
}
BOOL CWnd::OnEraseBkgnd(CDC*)
{
    return static_cast<BOOL>(Default());
}
void CWnd::OnSetFocus(CWnd*)
{
    Default();
}
void CWnd::OnKillFocus(CWnd*)
{
    Default();
}
void CWnd::OnContextMenu(CWnd*, CPoint)
{
    Default();
}
void CWnd::OnEnable(BOOL)
{
    Default();
}
void CWnd::OnShowWindow(BOOL, UINT)
{
    Default();
}
void CWnd::OnHScroll(UINT, UINT, CScrollBar*)
{
    Default();
}
void CWnd::OnVScroll(UINT, UINT, CScrollBar*)
{
    Default();
}
BOOL CWnd::OnMouseWheel(UINT, short, CPoint)
{
    return static_cast<BOOL>(Default());
}
// The default has no case for the colour messages, so the base class gives a null brush, meaning
// no special colours.
HBRUSH CWnd::OnCtlColor(CDC*, CWnd*, UINT)
{
    return reinterpret_cast<HBRUSH>(Default());
}
void CWnd::OnGetMinMaxInfo(MINMAXINFO*)
{
    Default();
}

// ---------------------------------------------------------------------------
// Modal loop

namespace afxui {

namespace {

// The windows of the modal loops running, innermost last.
std::vector<QPointer<QWidget>>& ModalLoopWindows()
{
    // The guarded pointer of a window that dies during its loop turns null, but the entry stays
    // until the loop is left. That keeps each pop in RunModalLoop paired with its own push.
    static thread_local std::vector<QPointer<QWidget>> windows;
    return windows;
}

// A widget counts as inside itself. The parent chain also crosses window borders, so a pop-up
// owned by the box is inside it too.
bool IsInside(const QWidget* widget, const QWidget* box)
{
    for (const QWidget* p = widget; p; p = p->parentWidget())
        if (p == box)
            return true;
    return false;
}

} // namespace

// Tells whether a modal window in front blocks this widget. With a dialog's loop running over the
// main frame, the frame's widgets give true, while the dialog, its controls and the windows it
// owns give false.
bool IsUnderModalBox(const QWidget* widget)
{
    if (!widget)
        return false;
    // The box in front: the window of the innermost modal loop, or the
    // modal window Qt shows (message boxes, file and print dialogs).
    const QWidget* box = nullptr;
    for (auto it = ModalLoopWindows().rbegin(); !box && it != ModalLoopWindows().rend(); ++it)
        if (*it && (*it)->isVisible())
            box = *it;
    // A Qt modal window takes over as the box in front unless it is the loop's window or is owned
    // by it; then the loop's window remains the box.
    if (const QWidget* qtModal = QApplication::activeModalWidget(); qtModal && (!box || !IsInside(qtModal, box)))
        box = qtModal;
    return box && !IsInside(widget, box);
}

bool IsUnderModalBox(HWND hWnd)
{
    return IsUnderModalBox(WidgetOf(hWnd));
}

} // namespace afxui

// Runs a nested event loop until EndModalLoop is called or the window goes away, and returns the
// stored result. Without a window the result is -1.
int CWnd::RunModalLoop(DWORD)
{
    QWidget* widget = GetWidget();
    if (!widget)
        return -1;
    CWndPrivate* p = m_pPrivate.get();
    if (p->modalEnded) // EndModalLoop during initialisation
        return p->modalResult;
    QEventLoop loop;
    // The loop lives on this stack. EndModalLoop and WidgetGone reach it through this pointer,
    // which must therefore be cleared before the function returns.
    p->modalLoop = &loop;
    const HWND self = m_hWnd;
    ++ModalDepth();
    afxui::ModalLoopWindows().emplace_back(widget);
    // Takes back the window entry and the depth together on every way out, matching the two steps
    // above.
    struct LeaveModal {
        ~LeaveModal()
        {
            afxui::ModalLoopWindows().pop_back();
            --ModalDepth();
        }
    } leave;
    CModalScript::OnModalLoopStart(this);
    // The call before this may already have ended the loop. An exit given to a loop that is not
    // yet running has no effect in Qt, so the flag must be checked or exec would wait without end.
    if (!p->modalEnded)
        loop.exec(QEventLoop::DialogExec);
    // The object may have lost its window inside the loop; p stays valid as long as this does.
    if (IsLive(self) || p->modalLoop == &loop)
        p->modalLoop = nullptr;
    CModalScript::OnModalLoopEnd(this, p->modalResult);
    return p->modalResult;
}

// Stores the result and the flag before stopping the loop. If no loop is running yet, as when a
// dialog closes during its initialisation, the flag makes RunModalLoop return the result at once.
void CWnd::EndModalLoop(int nResult)
{
    CWndPrivate* p = m_pPrivate.get();
    p->modalResult = nResult;
    p->modalEnded = true;
    if (p->modalLoop)
        p->modalLoop->exit(nResult);
}

BOOL CWnd::ContinueModal()
{
    return m_pPrivate->modalLoop && !m_pPrivate->modalEnded;
}

// ---------------------------------------------------------------------------
// Handle functions

LRESULT SendMessage(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    // The thread is checked before the handle is turned into an object, so window objects are
    // touched on the user-interface thread only. A handle without an object gives 0.
    if (!OnUiThread())
        return SendFromOtherThread(hWnd, message, wParam, lParam);
    CWnd* w = CWnd::FromHandle(hWnd);
    return w ? w->SendMessage(message, wParam, lParam) : 0;
}

BOOL PostMessage(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    return afxui::Post(hWnd, message, wParam, lParam) ? TRUE : FALSE;
}

// Posts a message whose lParam owns data. The deleter is for a message that never arrives; on
// delivery the hook clears it, and the receiving window has to free the data.
BOOL PostOwnedMessage(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam, void (*deleter)(LPARAM))
{
    return afxui::Post(hWnd, message, wParam, lParam, deleter) ? TRUE : FALSE;
}

BOOL IsWindow(HWND hWnd)
{
    return hWnd && IsLive(hWnd);
}

namespace {

// An AfxPumpMessage call in progress on this thread, at the thread's event
// loop level of its caller; the quit message stops there.
struct PumpFrame {
    int loopLevel = 0;
    bool quit = false;
    int exitCode = 0;
};

// The innermost pump call on this thread, or null. It points to a frame on the stack of
// AfxPumpMessage, which puts the outer one back when it returns.
PumpFrame*& CurrentPump()
{
    static thread_local PumpFrame* pump = nullptr;
    return pump;
}

} // namespace

bool afxui::InPumpMessage()
{
    return CurrentPump() != nullptr;
}

// The request is queued and the call returns at once; the quit takes effect when an event loop
// gets to it. Without an application object nothing happens.
void PostQuitMessage(int nExitCode)
{
    if (QCoreApplication* app = QCoreApplication::instance())
        QMetaObject::invokeMethod(
            app,
            [nExitCode] {
                // A loop nested in a handler has a deeper level: the quit ends it as usual.
                PumpFrame* pump = CurrentPump();
                // processEvents does not raise the loop level, so a pump called at level 1 sees
                // the quit at level 1 and takes it. In a dialog's loop started by a handler the
                // level is 2, and the application's own exit is used instead.
                if (pump && QThread::currentThread()->loopLevel() == pump->loopLevel) {
                    pump->quit = true;
                    pump->exitCode = nExitCode;
                    return;
                }
                QCoreApplication::exit(nExitCode);
            },
            Qt::QueuedConnection);
}

// Waits until there is something to do, handles it, and returns TRUE, leaving pMsg untouched. Once
// a quit has been taken at this level it returns FALSE and, if pMsg is given, fills in WM_QUIT
// with the exit code.
BOOL AfxPumpMessage(MSG* pMsg)
{
    PumpFrame frame;
    frame.loopLevel = QThread::currentThread()->loopLevel();
    // Pumps may nest when a handler pumps messages itself. The outer frame is saved before the new
    // one is set, and comes back on every way out.
    struct Restore {
        PumpFrame* outer;
        ~Restore() { CurrentPump() = outer; }
    } restore{CurrentPump()};
    CurrentPump() = &frame;
    QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    if (!frame.quit)
        return TRUE;
    if (pMsg)
        *pMsg = MSG{nullptr, WM_QUIT, static_cast<WPARAM>(frame.exitCode), 0, 0, {0, 0}};
    return FALSE;
}

// Handles what is pending without waiting for more. The last step is needed because processEvents
// may leave objects marked with deleteLater alive at this loop level, among them the widgets that
// DestroyWindow put off while they were busy.
void AfxPumpMessages()
{
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents(QEventLoop::AllEvents);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}
