// The registry of window classes and the creation of a window by class name.
#include <afx/wndclass.h>

#include <afx/cgdiobject.h>
#include <afx/commctrl.h>
#include <afx/msgboxcheck.h>
#include <afx/uithread.h>

#include "cwnd_p.h"
#include "wndhandle_p.h"

#include <QCoreApplication>
#include <QThread>
#include <QWidget>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <mutex>
#include <string>

namespace afxui {

namespace {

// Keeps one process-wide table of window classes and makes widgets from it by class name. Built-in
// controls, classes registered with a WNDCLASS and library controls with an object factory share
// the table, and so one set of names, regardless of case. Creation copies the entry out under the
// lock and then works without it, so the widget and object code it calls may use the registry
// again. The rest checks that windows and message boxes are used on the user-interface thread.
struct ClassEntry {
    std::string name; // as registered; the key is its upper-case form
    WNDCLASS wc{};
    ATOM atom = 0;
    bool builtin = false;
    CWnd* (*createObject)() = nullptr; // a library's control
    std::string baseClass;
};

// The mutex guards both members and is not recursive, so a function holding it must not call
// another that locks. Atoms are handed out in rising order and are not reused after a class is
// unregistered.
struct Registry {
    std::mutex mutex;
    std::map<std::string, ClassEntry> classes;
    ATOM nextAtom = 0xC000;
};

// Folds only a to z, independent of the locale, so "Edit" and "EDIT" share the key "EDIT" and
// other bytes stay as they are. A null name becomes the empty key, which the registering functions
// refuse, so looking it up finds nothing.
std::string Key(LPCTSTR name)
{
    std::string key(name ? name : "");
    for (char& c : key)
        c = static_cast<char>(c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c);
    return key;
}

Registry& GetRegistry()
{
    // Filled on first use, so a registration from another file's static initialiser already finds
    // the built-in names taken.
    static Registry* registry = [] {
        auto* r = new Registry; // outlives the libraries' static registrations and windows made at exit
        // The layer's own controls (controlfactory.cpp makes their widgets).
        static constexpr const char* kBuiltin[] = {
            "BUTTON",      "EDIT",        "STATIC",      "COMBOBOX",     "LISTBOX",    "SCROLLBAR",
            WC_LISTVIEW,   WC_TREEVIEW,   WC_TABCONTROL, PROGRESS_CLASS, UPDOWN_CLASS, TRACKBAR_CLASS,
            ANIMATE_CLASS, "RichEdit20A", "RichEdit20W", "RICHEDIT",     WC_COMBOBOXEX};
        for (const char* name : kBuiltin) {
            ClassEntry& e = r->classes[Key(name)];
            e.name = name;
            e.builtin = true;
            e.atom = r->nextAtom++;
        }
        return r;
    }();
    return *registry;
}

// A copy of the entry for name, if any.
bool Find(LPCTSTR name, ClassEntry& out)
{
    Registry& r = GetRegistry();
    std::lock_guard lock(r.mutex);
    const auto it = r.classes.find(Key(name));
    if (it == r.classes.end())
        return false;
    // The copy's wc.lpszClassName still points into the registry's own entry, not into the copied
    // name.
    out = it->second;
    return true;
}

void ReportUnknownClass(const CString& className)
{
    std::fprintf(stderr, "window layer: no window class named \"%s\" is registered; the window is not created\n",
                 static_cast<LPCTSTR>(className));
}

} // namespace

// True for the empty name and for classes added through RegisterClass; false for built-in
// controls, library controls and names not registered.
bool IsPlainClass(const CString& className)
{
    if (className.IsEmpty())
        return true;
    ClassEntry e;
    return Find(className, e) && !e.builtin && !e.createObject;
}

// Before the application object exists there is no thread to compare with, so any thread passes.
bool OnUiThread()
{
    const QCoreApplication* app = QCoreApplication::instance();
    return !app || QThread::currentThread() == app->thread();
}

QWidget* CreateClassWindow(const CString& className, DWORD style, DWORD exStyle, const CString& text, QWidget* parent,
                           UINT nID, bool withObject)
{
    ClassEntry entry;
    const bool known = !className.IsEmpty() && Find(className, entry);
    CString widgetClass = className;
    // A library's control is built on the widget of its base class; the object made further down
    // adds its behaviour.
    if (known && entry.createObject)
        widgetClass = CString(entry.baseClass.c_str());
    QWidget* widget = CreateControlWidget(widgetClass, style, exStyle, text, parent, nID);
    if (!widget) {
        // Names the class that was asked for, even when it was the base class that gave no widget.
        ReportUnknownClass(className);
        return nullptr;
    }
    if (known && entry.wc.hbrBackground) {
        if (CGdiObject* brush = CGdiObject::FromHandle(reinterpret_cast<HGDIOBJ>(entry.wc.hbrBackground))) {
            QPalette pal = widget->palette();
            pal.setBrush(QPalette::Window, brush->GetQBrush());
            widget->setPalette(pal);
            // Without this a child widget would not fill itself with the Window brush just set.
            widget->setAutoFillBackground(true);
        }
    }
    if (known && entry.wc.hCursor)
        SetClassCursor(widget, entry.wc.hCursor);
    // The object is made last, so it attaches to a widget that already has its background and
    // cursor.
    if (withObject && known && entry.createObject) {
        if (CWnd* object = entry.createObject()) {
            object->GetPrivate()->ownedByWindow = true;
            if (!object->AttachWidget(widget, FALSE)) {
                // Only the object is dropped when attaching fails; the widget is still returned,
                // without it.
                delete object;
            } else {
                // Lives on this stack frame and borrows the caller's strings, so a WM_CREATE
                // handler must copy what it wants to keep. Fields not set here, such as position
                // and size, are zero. The control's id travels in hMenu, as Windows does for child
                // windows.
                CREATESTRUCT cs{};
                cs.style = static_cast<LONG>(style);
                cs.dwExStyle = exStyle;
                cs.lpszClass = className;
                cs.lpszName = text;
                cs.hMenu = reinterpret_cast<HMENU>(static_cast<UINT_PTR>(nID));
                object->SendMessage(WM_CREATE, 0, reinterpret_cast<LPARAM>(&cs));
            }
        }
    }
    return widget;
}

} // namespace afxui

using namespace afxui;

ATOM RegisterClass(const WNDCLASS* lpWndClass)
{
    if (!lpWndClass || !lpWndClass->lpszClassName || !*lpWndClass->lpszClassName)
        return 0;
    Registry& r = GetRegistry();
    std::lock_guard lock(r.mutex);
    const std::string key = Key(lpWndClass->lpszClassName);
    // A name already taken, by a built-in control too, is refused and the first entry stays
    // unchanged.
    if (r.classes.contains(key))
        return 0;
    ClassEntry& e = r.classes[key];
    e.name = lpWndClass->lpszClassName;
    e.wc = *lpWndClass;
    e.atom = r.nextAtom++;
    // The caller's strings may be gone after this call, so the class name is pointed at the
    // entry's own copy and the menu name is cleared.
    e.wc.lpszClassName = e.name.c_str();
    e.wc.lpszMenuName = nullptr;
    return e.atom;
}

BOOL UnregisterClass(LPCTSTR lpszClassName, HINSTANCE)
{
    Registry& r = GetRegistry();
    std::lock_guard lock(r.mutex);
    const auto it = r.classes.find(Key(lpszClassName));
    // Built-in controls cannot be removed. Erasing another entry also ends the life of its name
    // string, to which pointers may have been given out.
    if (it == r.classes.end() || it->second.builtin)
        return FALSE;
    r.classes.erase(it);
    return TRUE;
}

BOOL GetClassInfo(HINSTANCE, LPCTSTR lpszClassName, WNDCLASS* lpWndClass)
{
    Registry& r = GetRegistry();
    std::lock_guard lock(r.mutex);
    const auto it = r.classes.find(Key(lpszClassName));
    if (it == r.classes.end())
        return FALSE;
    // A null lpWndClass just asks whether the class exists, as AfxRegisterClass does.
    if (lpWndClass) {
        *lpWndClass = it->second.wc;
        // Built-in entries leave wc.lpszClassName unset, so the name is filled in from the entry
        // for every kind of class.
        lpWndClass->lpszClassName = it->second.name.c_str();
    }
    return TRUE;
}

BOOL AfxRegisterClass(WNDCLASS* lpWndClass)
{
    if (!lpWndClass || !lpWndClass->lpszClassName)
        return FALSE;
    // An existing class of this name counts as success, even if its style, brush or cursor differ.
    if (GetClassInfo(lpWndClass->hInstance, lpWndClass->lpszClassName, nullptr))
        return TRUE;
    return RegisterClass(lpWndClass) != 0;
}

LPCTSTR AfxRegisterWndClass(UINT nClassStyle, HCURSOR hCursor, HBRUSH hbrBackground, HICON hIcon)
{
    // The name is made from the arguments, so the same style and handles lead to the same class
    // and repeated calls add no entries.
    char name[128];
    std::snprintf(name, sizeof name, "Afx:%x:%p:%p:%p", nClassStyle, static_cast<void*>(hCursor),
                  static_cast<void*>(hbrBackground), static_cast<void*>(hIcon));
    WNDCLASS wc;
    wc.style = nClassStyle;
    wc.hCursor = hCursor;
    wc.hbrBackground = hbrBackground;
    wc.hIcon = hIcon;
    wc.lpszClassName = name;
    if (!AfxRegisterClass(&wc))
        return nullptr;
    // Locked only now, since AfxRegisterClass takes the same mutex itself. The registry's string
    // is returned because the local buffer ends with this call.
    Registry& r = GetRegistry();
    std::lock_guard lock(r.mutex);
    return r.classes.at(Key(name)).name.c_str(); // map nodes stay where they are
}

BOOL AfxRegisterControlClass(LPCTSTR lpszClassName, CWnd* (*pfnCreateObject)(), LPCTSTR lpszBaseClass)
{
    if (!lpszClassName || !*lpszClassName || !pfnCreateObject)
        return FALSE;
    Registry& r = GetRegistry();
    std::lock_guard lock(r.mutex);
    const std::string key = Key(lpszClassName);
    // Registering the same factory again succeeds and keeps the first base class. A name held by
    // another factory, a built-in control or a plain class is refused, the last two because their
    // createObject is null.
    if (const auto it = r.classes.find(key); it != r.classes.end())
        return it->second.createObject == pfnCreateObject ? TRUE : FALSE;
    ClassEntry& e = r.classes[key];
    e.name = lpszClassName;
    e.createObject = pfnCreateObject;
    e.baseClass = lpszBaseClass ? lpszBaseClass : "";
    e.atom = r.nextAtom++;
    e.wc.lpszClassName = e.name.c_str();
    return TRUE;
}

namespace {

#ifdef NDEBUG
std::atomic<bool> g_bUiThreadAssertion{false};
#else
// Debug builds stop at a call from the wrong thread; builds with NDEBUG only report it, unless
// AfxSetUiThreadAssertion turns stopping on.
std::atomic<bool> g_bUiThreadAssertion{true};
#endif

} // namespace

bool AfxIsUiThread()
{
    return OnUiThread();
}

void AfxAssertUiThread(const char* pszWhat)
{
    if (OnUiThread())
        return;
    std::fprintf(stderr, "window layer: %s used on a thread other than the user-interface thread\n",
                 pszWhat != nullptr ? pszWhat : "a window");
    // Flushed first because abort need not write out buffered output.
    std::fflush(stderr);
    if (g_bUiThreadAssertion.load())
        std::abort();
}

bool AfxSetUiThreadAssertion(bool bOn)
{
    // Returns the previous setting, so a caller can restore it afterwards.
    return g_bUiThreadAssertion.exchange(bOn);
}

namespace {

// Every box of a program with this layer, real, scripted or logged, is
// held to the user-interface thread.
const bool g_bBoxCheckInstalled = [] {
    // Runs during static initialisation; the variable exists only to give this call a place to
    // run.
    AfxSetMessageBoxCheck(AfxAssertUiThread);
    return true;
}();

} // namespace
