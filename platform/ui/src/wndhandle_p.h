// The process-wide table of window handles. A handle is a serial number,
// never reused, so a stale HWND from a destroyed window matches nothing;
// PostMessage and IsWindow may use it from any thread.
#pragma once

#include <afx/cwnd.h>

#include <QEvent>

class QWidget;

namespace afxui {

// The event that carries a posted message to a window's widget. With a
// deleter the event owns lParam until the message reaches the window's
// object; an event deleted undelivered (its window destroyed first, the
// application ended) frees lParam with it.
class MessageEvent : public QEvent {
public:
    MessageEvent(UINT message, WPARAM wParam, LPARAM lParam, void (*deleter)(LPARAM) = nullptr);
    ~MessageEvent() override;
    MessageEvent(const MessageEvent&) = delete;
    MessageEvent& operator=(const MessageEvent&) = delete;
    static QEvent::Type EventType();
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
    // Cleared when the window takes lParam over.
    void (*deleter)(LPARAM);
};

// The handle of widget, registering it (and watching its destruction) when new.
HWND RegisterWidget(QWidget* widget);
// The handle of widget if registered, else null.
HWND HandleOf(const QWidget* widget);
// The widget of a handle (user-interface thread only), or null.
QWidget* WidgetOf(HWND hWnd);
// The permanent window object of a handle, or null.
CWnd* PermanentOf(HWND hWnd);
void SetPermanent(HWND hWnd, CWnd* pWnd);
// The permanent object, else a wrapper owned by the handle table.
CWnd* ObjectOf(HWND hWnd);
bool IsLive(HWND hWnd);
// Takes the handles of widget and its descendants out of the table now
// (descendants first), detaching their objects, before a deferred delete.
void ReleaseHandles(QWidget* widget);
// Posts a message event to the window's widget; false for a stale handle.
// A deleter makes the event own lParam (freed at once for a stale handle).
bool Post(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam, void (*deleter)(LPARAM) = nullptr);

} // namespace afxui
