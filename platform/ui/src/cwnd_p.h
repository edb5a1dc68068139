// Private state of CWnd and the event hook that turns a widget's Qt events
// into window messages.
#pragma once

#include <afx/cwnd.h>

#include <QIcon>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <map>
#include <memory>
#include <vector>

class QEventLoop;
class QMouseEvent;
class CDC;
class CWinApp;

namespace afxui {

// Installed on the widget of a window with a permanent object.
class WndHook : public QObject {
public:
    WndHook(CWnd* wnd, QWidget* widget);
    bool eventFilter(QObject* watched, QEvent* event) override;
    // The object let go of the widget: events pass through untouched from now on.
    void Detach() { m_wnd = nullptr; }
    CWnd* Wnd() const { return m_wnd; }

protected:
    void timerEvent(QTimerEvent* event) override;

private:
    bool Dispatch(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult = nullptr);
    bool KeyEvent(QEvent* event);
    // The window a context menu event at pos (in this widget) began in: the
    // innermost window under it, this one when no child window is there.
    HWND ContextMenuWindow(const QPoint& pos) const;
    CWnd* m_wnd;
    QWidget* m_widget;
};

// One message being handled; a stack of these lets Default() reach the
// message's own default processing.
struct DispatchFrame {
    MSG msg{};
    bool fromQt = false;      // the message stands for a Qt event of the widget
    bool wantDefault = false; // DefWindowProc was reached for it
    DispatchFrame* outer = nullptr;
};

DispatchFrame*& CurrentFrame();

// While it lives (CWinApp::Run), the application's OnIdle runs each time
// the loop that was current when it was made is about to wait: OnIdle(0),
// and again with a higher count while it returns TRUE and nothing arrives;
// the count starts at 0 again after the loop had something to handle.
class IdleHook {
public:
    explicit IdleHook(CWinApp* app);
    ~IdleHook();
    IdleHook(const IdleHook&) = delete;
    IdleHook& operator=(const IdleHook&) = delete;

private:
    void BeforeWait();
    CWinApp* m_app;
    int m_loopLevel;
    LONG m_count = 0;
    bool m_more = false;
    bool m_busy = false;
    QMetaObject::Connection m_connection;
};

// Modal loops (RunModalLoop) running on this thread, and whether an
// AfxPumpMessage call is waiting: the application's idle time is neither.
int& ModalDepth();
bool InPumpMessage();

// Whether a window lies under the modal box in front (a modal loop's window,
// a message box, a file dialog): outside it, it takes no commands.
bool IsUnderModalBox(const QWidget* widget);
bool IsUnderModalBox(HWND hWnd);

// A mouse button event that reached a part of a control (a scroll area's
// viewport) given to the control's window object as its message, the point
// in the control's coordinates; true when the window handled it (no default).
bool DispatchMouseButton(QWidget* control, QMouseEvent* event, QPoint at);
// Runs pWnd->WindowProc for a message with a dispatch frame.
LRESULT CallWindowProc(CWnd* pWnd, UINT message, WPARAM wParam, LPARAM lParam, bool fromQt, bool* wantDefault);

// The control notification codes go to the nearest ancestor with a window object.
HWND NotifyTarget(QWidget* control);
void NotifyCommand(QWidget* control, UINT code);
LRESULT NotifyParent(QWidget* control, NMHDR& header, UINT code);

// The widget of a window class name (see CWnd::Create); wired to send the
// class's notifications. Properties afxId, afxStyle and afxExStyle are set.
QWidget* CreateControlWidget(const CString& className, DWORD style, DWORD exStyle, const CString& text, QWidget* parent,
                             UINT nID);
// The window of a class name, resolved through the registry of window
// classes (wndclass.cpp); null, reported, for a name nobody registered.
// withObject gives a library control's window the object its class names.
QWidget* CreateClassWindow(const CString& className, DWORD style, DWORD exStyle, const CString& text, QWidget* parent,
                           UINT nID, bool withObject);
// True for null or empty names and classes registered as plain windows.
bool IsPlainClass(const CString& className);
// True on the thread that runs the application's widgets (or before there is an application).
bool OnUiThread();
// Handles a message sent from another thread on the user-interface thread,
// waiting for the result (0 when the window is gone first).
LRESULT SendFromOtherThread(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam);

// A wrapper object of the control's class for a widget without its own object.
std::unique_ptr<CWnd> MakeWrapper(const QWidget* widget);
// Style bits of a widget made by the layer (0 otherwise).
DWORD StyleOf(const QWidget* widget);
void SetStyleOf(QWidget* widget, DWORD style);
// Moves on with every SetStyleOf, so that a control may keep a style it read
// (a property looked up by name) until any style changes.
unsigned StyleStamp();
DWORD ExStyleOf(const QWidget* widget);
void SetExStyleOf(QWidget* widget, DWORD exStyle);
int IdOf(const QWidget* widget);
void SetIdOf(QWidget* widget, int nID);
// The descendant of root with control id nID (closest first), or null.
QWidget* FindChildById(const QWidget* root, int nID);
// Window text as the layer sets it, for the widget kinds it knows.
CString TextOf(const QWidget* widget);
void SetTextOf(QWidget* widget, const CString& text);
// "&Name" as a label shows it (mnemonic markers removed, "&&" kept as "&").
QString StripMnemonic(const QString& text);
// The picture of an icon handle: a standard icon (IDI_*) from the Qt style,
// else the ICON resource of that id; null when there is none.
QIcon IconOf(HICON hIcon);
// Installs the application's keyboard pre-translation once a QApplication runs.
void EnsureMessageFilter();

// The rich edit control's widget, sending EN_CHANGE, EN_SELCHANGE and
// EN_PROTECTED as its event mask asks (crichedit.cpp).
QWidget* CreateRichEditWidget(DWORD style, const QString& text, QWidget* parent);

// The animation control's messages (ACM_*) to its widget; 0 for any other widget.
LRESULT AnimateMessage(QWidget* widget, UINT message, WPARAM wParam, LPARAM lParam);

// Windows virtual-key code of a Qt key.
UINT VirtualKey(int key);
// The WM_CHAR code of a key's text: a printable character, Backspace or
// Return (in the native code page); 0 when the key sends no character.
UINT CharOfKeyText(const QString& text);

// The cursor of a window's class (WNDCLASS::hCursor): set on the widget when
// the window is made, and shown again by the default WM_SETCURSOR handling.
void SetClassCursor(QWidget* widget, HCURSOR hCursor);
// The class cursor SetClassCursor gave the widget; null when it has none.
HCURSOR ClassCursorOf(const QWidget* widget);

} // namespace afxui

struct CWndPrivate {
    CWnd* q = nullptr;
    QPointer<QWidget> widget;
    bool ownsWidget = false;
    bool permanent = false;
    // Made by the window's class (AfxRegisterControlClass): deleted with the
    // window, or when a program's object takes the window over.
    bool ownedByWindow = false;
    afxui::WndHook* hook = nullptr;
    struct Timer {
        int qtId;
        TIMERPROC proc;
    };
    std::map<UINT_PTR, Timer> timers;
    QEventLoop* modalLoop = nullptr;
    int modalResult = -1;
    bool modalEnded = false;
    CMenu* menu = nullptr;
    CFont* font = nullptr;
    std::vector<std::unique_ptr<CDC>> dcs; // what GetDC hands out, until ReleaseDC

    // The widget was deleted (by DestroyWindow or by Qt): detach and notify.
    static void WidgetGone(CWnd& wnd);
    // Makes wnd a wrapper of an existing widget without taking events.
    static void Wrap(CWnd& wnd, QWidget* widget, HWND hWnd);
    static QWidget* ParentWidget(CWnd* pParentWnd);
};
