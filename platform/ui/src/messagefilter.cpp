// Keyboard messages pass PreTranslateMessage of the focus window and its
// ancestors (then the application) before the focus window gets them, so that
// frames translate accelerators and dialogs and views can take keys first.
#include <afx/cwinapp.h>

#include "cwnd_p.h"
#include "wndhandle_p.h"

#include <QApplication>
#include <QKeyEvent>

namespace afxui {

namespace {

UINT KeyCode(int key)
{
    if ((key >= Qt::Key_A && key <= Qt::Key_Z) || (key >= Qt::Key_0 && key <= Qt::Key_9))
        return static_cast<UINT>(key);
    if (key >= Qt::Key_F1 && key <= Qt::Key_F12)
        return static_cast<UINT>(VK_F1 + (key - Qt::Key_F1));
    switch (key) {
    case Qt::Key_Backspace: return VK_BACK;
    case Qt::Key_Tab: case Qt::Key_Backtab: return VK_TAB;
    case Qt::Key_Return: case Qt::Key_Enter: return VK_RETURN;
    case Qt::Key_Escape: return VK_ESCAPE;
    case Qt::Key_Space: return VK_SPACE;
    case Qt::Key_PageUp: return VK_PRIOR;
    case Qt::Key_PageDown: return VK_NEXT;
    case Qt::Key_End: return VK_END;
    case Qt::Key_Home: return VK_HOME;
    case Qt::Key_Left: return VK_LEFT;
    case Qt::Key_Up: return VK_UP;
    case Qt::Key_Right: return VK_RIGHT;
    case Qt::Key_Down: return VK_DOWN;
    case Qt::Key_Insert: return VK_INSERT;
    case Qt::Key_Delete: return VK_DELETE;
    case Qt::Key_Shift: return VK_SHIFT;
    case Qt::Key_Control: return VK_CONTROL;
    case Qt::Key_Alt: return VK_MENU;
    default: return static_cast<UINT>(key & 0xFF);
    }
}

class MessageFilter : public QObject {
public:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::KeyPress && event->type() != QEvent::KeyRelease)
            return false;
        auto* widget = qobject_cast<QWidget*>(watched);
        if (!widget)
            return false;
        // A key event travels up the parents; only its first delivery is looked at.
        QWidget* focus = QApplication::focusWidget();
        if (focus ? widget != focus : !widget->isWindow())
            return false;
        auto* key = static_cast<QKeyEvent*>(event);
        const bool alt = key->modifiers() & Qt::AltModifier;
        MSG msg{};
        msg.message = event->type() == QEvent::KeyPress ? (alt ? WM_SYSKEYDOWN : WM_KEYDOWN)
                                                        : (alt ? WM_SYSKEYUP : WM_KEYUP);
        msg.wParam = KeyCode(key->key());
        msg.lParam = MAKELPARAM(1, key->isAutoRepeat() ? 0x4000 : 0);
        // The nearest window with an object receives it; the walk goes to the top.
        QWidget* w = widget;
        while (w && !PermanentOf(HandleOf(w)))
            w = w->parentWidget();
        if (!w)
            return false;
        msg.hwnd = HandleOf(w);
        for (QWidget* p = w; p; p = p->parentWidget()) {
            const HWND h = HandleOf(p);
            CWnd* wnd = h ? PermanentOf(h) : nullptr;
            if (wnd && wnd->PreTranslateMessage(&msg))
                return true;
            if (!IsLive(msg.hwnd))
                return true; // the window went while the message was looked at
        }
        if (CWinApp* app = AfxGetApp(); app && app->PreTranslateMessage(&msg))
            return true;
        return false;
    }
};

} // namespace

void EnsureMessageFilter()
{
    static MessageFilter* filter = nullptr;
    if (filter || !qApp)
        return;
    filter = new MessageFilter;
    filter->setParent(qApp);
    qApp->installEventFilter(filter);
}

} // namespace afxui
