// Keyboard messages pass PreTranslateMessage of the focus window and its
// ancestors (then the application) before the focus window gets them, so that
// frames translate accelerators and dialogs and views can take keys first.
// While a modal box is open, the walk stops at its edge: its owner and the
// windows beside it see none of the box's keys.
#include <afx/cwinapp.h>

#include "cwnd_p.h"
#include "wndhandle_p.h"

#include <QApplication>
#include <QKeyEvent>

namespace afxui {

namespace {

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
        msg.message =
            event->type() == QEvent::KeyPress ? (alt ? WM_SYSKEYDOWN : WM_KEYDOWN) : (alt ? WM_SYSKEYUP : WM_KEYUP);
        msg.wParam = VirtualKey(key->key());
        msg.lParam = MAKELPARAM(1, key->isAutoRepeat() ? 0x4000 : 0);
        // The nearest window with an object receives it; the walk goes to the top.
        QWidget* w = widget;
        while (w && !PermanentOf(HandleOf(w)))
            w = w->parentWidget();
        if (!w)
            return false;
        msg.hwnd = HandleOf(w);
        // The walk ends at the windows under a modal box: they take no keys.
        for (QWidget* p = w; p && !IsUnderModalBox(p); p = p->parentWidget()) {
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
