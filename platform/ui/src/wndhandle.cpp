#include "wndhandle_p.h"

#include "cwnd_p.h"

#include <QCoreApplication>
#include <QPointer>
#include <QWidget>

#include <cstdio>
#include <memory>
#include <mutex>
#include <unordered_map>

namespace afxui {

namespace {

struct Entry {
    QWidget* widget = nullptr;
    CWnd* permanent = nullptr;
    std::unique_ptr<CWnd> wrapper; // made by FromHandle for a widget without object
};

struct Table {
    std::mutex mutex;
    std::unordered_map<UINT_PTR, Entry> entries;
    // Each registered widget's handle, until the widget is destroyed (a
    // handle released before then stays its answer, as a dead handle).
    // Every message sent and every notice to a parent asks it: a dynamic
    // property took some 2,500 instructions a look-up (the class's own
    // properties searched by name first).
    std::unordered_map<const QWidget*, UINT_PTR> handles;
    UINT_PTR next = 0x100;
};

Table& GetTable()
{
    static Table* table = new Table; // outlives every widget, including those Qt deletes at exit
    return *table;
}

void OnWidgetDestroyed(UINT_PTR key)
{
    Table& t = GetTable();
    std::unique_ptr<CWnd> wrapper;
    CWnd* permanent = nullptr;
    {
        std::lock_guard lock(t.mutex);
        auto it = t.entries.find(key);
        if (it == t.entries.end())
            return;
        wrapper = std::move(it->second.wrapper);
        permanent = it->second.permanent;
        t.entries.erase(it);
    }
    if (wrapper)
        CWndPrivate::WidgetGone(*wrapper);
    if (permanent)
        CWndPrivate::WidgetGone(*permanent);
}

} // namespace

MessageEvent::MessageEvent(UINT msg, WPARAM wp, LPARAM lp, void (*del)(LPARAM))
    : QEvent(EventType()),
      message(msg),
      wParam(wp),
      lParam(lp),
      deleter(del)
{}

MessageEvent::~MessageEvent()
{
    if (deleter)
        deleter(lParam);
}

QEvent::Type MessageEvent::EventType()
{
    static const QEvent::Type type = static_cast<QEvent::Type>(QEvent::registerEventType());
    return type;
}

HWND RegisterWidget(QWidget* widget)
{
    if (!widget)
        return nullptr;
    if (HWND h = HandleOf(widget))
        return h;
    Table& t = GetTable();
    UINT_PTR key = 0;
    {
        std::lock_guard lock(t.mutex);
        key = t.next++;
        t.entries[key].widget = widget;
        t.handles[widget] = key;
    }
    QObject::connect(widget, &QObject::destroyed, [key, widget] {
        OnWidgetDestroyed(key);
        Table& table = GetTable();
        std::lock_guard lock(table.mutex);
        table.handles.erase(widget);
    });
    return reinterpret_cast<HWND>(key);
}

HWND HandleOf(const QWidget* widget)
{
    if (!widget)
        return nullptr;
    Table& t = GetTable();
    std::lock_guard lock(t.mutex);
    const auto it = t.handles.find(widget);
    return it == t.handles.end() ? nullptr : reinterpret_cast<HWND>(it->second);
}

QWidget* WidgetOf(HWND hWnd)
{
    Table& t = GetTable();
    std::lock_guard lock(t.mutex);
    const auto it = t.entries.find(reinterpret_cast<UINT_PTR>(hWnd));
    return it == t.entries.end() ? nullptr : it->second.widget;
}

CWnd* PermanentOf(HWND hWnd)
{
    Table& t = GetTable();
    std::lock_guard lock(t.mutex);
    const auto it = t.entries.find(reinterpret_cast<UINT_PTR>(hWnd));
    return it == t.entries.end() ? nullptr : it->second.permanent;
}

void SetPermanent(HWND hWnd, CWnd* pWnd)
{
    Table& t = GetTable();
    std::lock_guard lock(t.mutex);
    const auto it = t.entries.find(reinterpret_cast<UINT_PTR>(hWnd));
    if (it != t.entries.end())
        it->second.permanent = pWnd;
}

CWnd* ObjectOf(HWND hWnd)
{
    Table& t = GetTable();
    QWidget* widget = nullptr;
    {
        std::lock_guard lock(t.mutex);
        const auto it = t.entries.find(reinterpret_cast<UINT_PTR>(hWnd));
        if (it == t.entries.end())
            return nullptr;
        if (it->second.permanent)
            return it->second.permanent;
        if (it->second.wrapper)
            return it->second.wrapper.get();
        widget = it->second.widget;
    }
    if (!OnUiThread()) {
        // Window objects belong to the user-interface thread: a worker posts or sends by handle.
        std::fprintf(stderr, "window layer: no window object is made for a handle on a thread other than the "
                             "user-interface thread; post or send to the handle instead\n");
        return nullptr;
    }
    std::unique_ptr<CWnd> wrapper = MakeWrapper(widget);
    CWndPrivate::Wrap(*wrapper, widget, hWnd);
    std::lock_guard lock(t.mutex);
    const auto it = t.entries.find(reinterpret_cast<UINT_PTR>(hWnd));
    if (it == t.entries.end())
        return nullptr;
    it->second.wrapper = std::move(wrapper);
    return it->second.wrapper.get();
}

void ReleaseHandles(QWidget* widget)
{
    const auto children = widget->findChildren<QWidget*>();
    for (auto it = children.rbegin(); it != children.rend(); ++it) {
        if (const HWND h = HandleOf(*it))
            OnWidgetDestroyed(reinterpret_cast<UINT_PTR>(h));
    }
    if (const HWND h = HandleOf(widget))
        OnWidgetDestroyed(reinterpret_cast<UINT_PTR>(h));
}

bool IsLive(HWND hWnd)
{
    Table& t = GetTable();
    std::lock_guard lock(t.mutex);
    return t.entries.contains(reinterpret_cast<UINT_PTR>(hWnd));
}

bool Post(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam, void (*deleter)(LPARAM))
{
    auto event = std::make_unique<MessageEvent>(message, wParam, lParam, deleter);
    Table& t = GetTable();
    std::unique_lock lock(t.mutex);
    const auto it = t.entries.find(reinterpret_cast<UINT_PTR>(hWnd));
    if (it == t.entries.end()) {
        lock.unlock();
        return false; // the event frees an owned lParam as it goes
    }
    QCoreApplication::postEvent(it->second.widget, event.release());
    return true;
}

} // namespace afxui

LRESULT afxui::SendFromOtherThread(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    QCoreApplication* app = QCoreApplication::instance();
    if (!app || !IsLive(hWnd))
        return 0;
    // Runs on the user-interface thread while this thread waits, as a message
    // sent across threads does; a call the application never gets to (it
    // ended) releases the wait with 0.
    LRESULT result = 0;
    QMetaObject::invokeMethod(
        app,
        [&] {
            if (CWnd* w = CWnd::FromHandle(hWnd))
                result = CallWindowProc(w, message, wParam, lParam, false, nullptr);
        },
        Qt::BlockingQueuedConnection);
    return result;
}
