// Windows and threads: a worker's SendMessage runs the handler on the
// user-interface thread and waits for its result; PostMessage queues from
// any thread; no window object is made for a handle off that thread; a
// window object or a message box used off it ends the program where the
// check is on.
#include "uitestutil.h"

#include <afx/afxwin.h>
#include <afx/msgbox.h>
#include <afx/uithread.h>

#include <QApplication>
#include <QThread>
#include <QWidget>

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

namespace {

constexpr UINT WM_ASK = WM_USER + 301;
constexpr UINT WM_TELL = WM_USER + 302;

bool OnUiThreadNow()
{
    return QThread::currentThread() == QCoreApplication::instance()->thread();
}

class CThreadWnd : public CWnd {
public:
    std::atomic<int> asked{0};
    std::atomic<bool> askedOnUi{true};
    std::mutex mutex;
    std::vector<std::pair<WPARAM, LPARAM>> told; // (worker, sequence)
    bool toldOnUi = true;

protected:
    afx_msg LRESULT OnAsk(WPARAM wParam, LPARAM)
    {
        if (!OnUiThreadNow())
            askedOnUi = false;
        QThread::msleep(20); // the sender must still be waiting when this returns
        ++asked;
        return static_cast<LRESULT>(wParam * 2);
    }
    afx_msg LRESULT OnTell(WPARAM wParam, LPARAM lParam)
    {
        std::lock_guard lock(mutex);
        toldOnUi = toldOnUi && OnUiThreadNow();
        told.emplace_back(wParam, lParam);
        return 0;
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CThreadWnd, CWnd)
    ON_MESSAGE(WM_ASK, OnAsk)
    ON_MESSAGE(WM_TELL, OnTell)
END_MESSAGE_MAP()

} // namespace

TEST(Threads, WorkerSendMessageRunsOnTheUserInterfaceThreadAndWaitsForTheResult)
{
    struct Case {
        const char* name;
        bool byHandle;
    };
    for (const Case& c : {Case{"::SendMessage(hWnd)", true}, Case{"CWnd::SendMessage", false}}) {
        SCOPED_TRACE(c.name);
        CThreadWnd wnd;
        ASSERT_TRUE(wnd.CreateEx(0, nullptr, "threads", WS_POPUP, 0, 0, 50, 50, nullptr, nullptr));
        const HWND h = wnd.m_hWnd;
        std::atomic<bool> done{false};
        LRESULT result = 0;
        int askedWhenReturned = -1;
        std::thread worker([&] {
            result = c.byHandle ? ::SendMessage(h, WM_ASK, 21, 0) : wnd.SendMessage(WM_ASK, 21, 0);
            askedWhenReturned = wnd.asked;
            done = true;
        });
        const bool finished = PumpUntil([&] { return done.load(); }, 5000);
        worker.join();
        ASSERT_TRUE(finished);
        EXPECT_EQ(result, 42);
        EXPECT_EQ(askedWhenReturned, 1) << "the sender waits until the handler has returned";
        EXPECT_TRUE(wnd.askedOnUi) << "the handler runs on the user-interface thread";
    }
}

TEST(Threads, SendingToAWindowThatIsGoneReturnsAtOnce)
{
    HWND stale = nullptr;
    {
        CThreadWnd wnd;
        ASSERT_TRUE(wnd.CreateEx(0, nullptr, "gone", WS_POPUP, 0, 0, 50, 50, nullptr, nullptr));
        stale = wnd.m_hWnd;
    }
    LRESULT result = -1;
    std::thread worker([&] { result = ::SendMessage(stale, WM_ASK, 1, 0); });
    worker.join(); // no pumping: nothing may wait for the user-interface thread
    EXPECT_EQ(result, 0);
}

TEST(Threads, PostMessageFromWorkersIsQueuedInOrderForTheUserInterfaceThread)
{
    CThreadWnd wnd;
    ASSERT_TRUE(wnd.CreateEx(0, nullptr, "posts", WS_POPUP, 0, 0, 50, 50, nullptr, nullptr));
    const HWND h = wnd.m_hWnd;
    constexpr int kWorkers = 3;
    constexpr int kEach = 40;
    std::vector<std::thread> workers;
    for (int w = 0; w < kWorkers; ++w) {
        workers.emplace_back([h, w] {
            for (int i = 0; i < kEach; ++i)
                ::PostMessage(h, WM_TELL, static_cast<WPARAM>(w), i);
        });
    }
    for (std::thread& t : workers)
        t.join();
    {
        std::lock_guard lock(wnd.mutex);
        EXPECT_TRUE(wnd.told.empty()) << "posted messages wait for the loop";
    }
    ASSERT_TRUE(PumpUntil([&] {
        std::lock_guard lock(wnd.mutex);
        return wnd.told.size() == kWorkers * kEach;
    }));
    std::lock_guard lock(wnd.mutex);
    EXPECT_TRUE(wnd.toldOnUi);
    std::vector<LPARAM> last(kWorkers, -1);
    for (const auto& [worker, seq] : wnd.told) {
        EXPECT_EQ(seq, last[worker] + 1) << "each worker's messages arrive in the order posted";
        last[worker] = seq;
    }
}

TEST(Threads, NoWindowObjectIsMadeForAHandleOffTheUserInterfaceThread)
{
    CThreadWnd wnd;
    ASSERT_TRUE(wnd.CreateEx(0, nullptr, "owner", WS_POPUP, 0, 0, 50, 50, nullptr, nullptr));
    auto* bare = new QWidget(wnd.GetWidget()); // a window without an object of its own
    const HWND hBare = CWnd::GetHandleOf(bare);
    CWnd* fromWorker = reinterpret_cast<CWnd*>(1);
    CWnd* permanentFromWorker = nullptr;
    BOOL createdOnWorker = TRUE;
    std::thread worker([&] {
        fromWorker = CWnd::FromHandle(hBare);
        permanentFromWorker = CWnd::FromHandle(wnd.m_hWnd);
        CWnd other;
        createdOnWorker = other.CreateEx(0, nullptr, "worker", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr);
    });
    worker.join();
    EXPECT_EQ(fromWorker, nullptr) << "a wrapper would belong to the worker";
    EXPECT_EQ(permanentFromWorker, &wnd) << "an existing object is only looked up";
    EXPECT_FALSE(createdOnWorker);
    EXPECT_NE(CWnd::FromHandle(hBare), nullptr) << "on the user-interface thread the wrapper is made";
}

// The check is on in builds with assertions; the cases turn it on for any
// build. A worker that uses a window's object or shows a box is stopped
// there, naming what it used; posting, sending and asking by handle stay
// a worker's to do.
TEST(ThreadsDeathTest, AWindowObjectOrABoxUsedOffTheUserInterfaceThreadEndsTheProgram)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    CThreadWnd wnd;
    ASSERT_TRUE(wnd.CreateEx(0, nullptr, "checked", WS_POPUP, 0, 0, 50, 50, nullptr, nullptr));
    struct Case {
        const char* name;
        std::function<void()> use;
        const char* said;
    };
    const Case cases[] = {
        {"its widget", [&] { (void)wnd.GetWidget(); }, "a window object used on a thread other"},
        {"shown", [&] { wnd.ShowWindow(SW_SHOW); }, "a window object used on a thread other"},
        {"its text read",
         [&] {
             char text[32];
             wnd.GetWindowText(text, sizeof text);
         },
         "a window object used on a thread other"},
        {"its size read",
         [&] {
             CRect rect;
             wnd.GetClientRect(&rect);
         },
         "a window object used on a thread other"},
        {"a box", [] { AfxMessageBox("from a worker", MB_OK); }, "a message box used on a thread other"},
        {"a box with its caption", [] { MessageBoxA(nullptr, "from a worker", "Worker", MB_YESNO); },
         "a message box used on a thread other"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_DEATH(
            {
                AfxSetUiThreadAssertion(true);
                std::thread(c.use).join();
            },
            c.said);
    }

    const bool bWas = AfxSetUiThreadAssertion(true);
    LRESULT sent = 0;
    BOOL posted = FALSE;
    BOOL exists = FALSE;
    bool bWorkerOnUi = true;
    std::atomic<bool> done{false};
    const HWND h = wnd.m_hWnd;
    std::thread worker([&] {
        bWorkerOnUi = AfxIsUiThread();
        exists = ::IsWindow(h);
        posted = ::PostMessage(h, WM_TELL, 0, 0);
        sent = ::SendMessage(h, WM_ASK, 4, 0);
        done = true;
    });
    const bool bFinished = PumpUntil([&] { return done.load(); }, 5000);
    worker.join();
    AfxSetUiThreadAssertion(bWas);
    ASSERT_TRUE(bFinished);
    EXPECT_FALSE(bWorkerOnUi);
    EXPECT_TRUE(AfxIsUiThread());
    EXPECT_TRUE(exists);
    EXPECT_TRUE(posted);
    EXPECT_EQ(sent, 8);
}

TEST(Handles, AfxGetSafeHwndIsNullForANullPointerAndAWindowNotThere)
{
    CWnd never;
    CWnd created;
    ASSERT_TRUE(created.CreateEx(0, nullptr, "safe", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr));
    CWnd destroyed;
    ASSERT_TRUE(destroyed.CreateEx(0, nullptr, "gone", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr));
    destroyed.DestroyWindow();
    const CWnd* none = nullptr;
    struct Case {
        const char* name;
        const CWnd* wnd;
        HWND expected;
    };
    for (const Case& c : {Case{"null pointer", none, nullptr}, Case{"never created", &never, nullptr},
                          Case{"created", &created, created.m_hWnd}, Case{"destroyed", &destroyed, nullptr}}) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(AfxGetSafeHwnd(c.wnd), c.expected);
        if (c.wnd) {
            EXPECT_EQ(c.wnd->GetSafeHwnd(), c.expected);
        }
    }
    EXPECT_NE(created.m_hWnd, nullptr);
}
