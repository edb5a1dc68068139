// CMessageWnd: a worker's result, a timeout whose late result is dropped, a
// cancel, the queue, and the window's state around Start and Join; message
// tasks completed by a posted message, their timeout and cancel, and the
// threads a caller started itself.
#include <utils/messagewnd.h>

#include <afx/cwnd.h>
#include <afx/winmsg.h>
#include <win/sync.h>
#include <win/thread.h>

#include <QTimer>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

namespace {

// Runs CMessageWnd with real threads and posted messages and checks what Join returns: a worker's
// exit code, the awaited message's number, or a value for timeout or cancel. Tasks are queued with
// AddTask, Start begins the first one, and Join handles messages until it is over and takes it off
// the queue, so a further task needs another Start. Single-shot timers act from inside Join, while
// the test itself is blocked there. Shared structs with atomic fields let the tests hold workers
// back and count their runs.
UINT ReturnFive(LPVOID)
{
    return 5;
}

// Shared by the test and its worker, so it has to be declared where it outlives the thread's use
// of it.
struct Slow {
    std::atomic<bool> release{false};
    std::atomic<int> finished{0};
};

// Runs until released (or 2 s), then returns 77.
unsigned long SlowWork(LPVOID param)
{
    auto* slow = static_cast<Slow*>(param);
    // The limit lets the thread end even when a failed assertion leaves the test before it sets
    // release.
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(2);
    while (!slow->release && std::chrono::steady_clock::now() < until)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    // Counted before the function returns, so a test that sees finished change may still be
    // slightly ahead of the thread's end.
    ++slow->finished;
    return 77;
}

// The return type selects the AddTask overload: a UINT function runs as an MFC worker, the
// unsigned long one above as a Win32 thread. The two react differently to cancel.
UINT SlowAfxWork(LPVOID param)
{
    return static_cast<UINT>(SlowWork(param));
}

TEST(MessageWnd, WorkerResultIsJoined)
{
    CWnd owner;
    ASSERT_TRUE(owner.CreateEx(0, nullptr, "owner", WS_OVERLAPPEDWINDOW, 0, 0, 300, 200, nullptr, nullptr));
    CMessageWnd wnd;
    ASSERT_TRUE(::IsWindow(wnd.m_hWnd));
    EXPECT_FALSE(wnd.IsWindowVisible()) << "created hidden";
    wnd.SetParentWnd(&owner);
    AfxTask* task = wnd.AddTask(&ReturnFive, nullptr);
    // The windows added here are disabled from Start until Join is done, which keeps the user out
    // of the owner meanwhile.
    task->SetTitle("Loading")->SetMessage("Reading the objects")->AddInputWindows(&owner);
    wnd.Start();
    EXPECT_TRUE(wnd.IsWindowVisible());
    EXPECT_FALSE(owner.IsWindowEnabled()) << "the owner waits while a task with input windows runs";
    CString title;
    wnd.GetWindowText(title);
    EXPECT_STREQ(title, "Loading");
    EXPECT_EQ(wnd.Join(), 5u);
    EXPECT_FALSE(wnd.IsWindowVisible());
    EXPECT_TRUE(owner.IsWindowEnabled());
    EXPECT_EQ(wnd.GetTaskCount(), 0);
}

TEST(MessageWnd, TimeoutGivesMinusOneAndTheLateResultIsDropped)
{
    // Declared outside the inner block so that the worker's data survives the message window.
    Slow slow;
    {
        CMessageWnd wnd;
        wnd.AddTask(&SlowAfxWork, &slow);
        AfxTask* next = wnd.AddTask(&ReturnFive, nullptr);
        wnd.Start();
        const auto began = std::chrono::steady_clock::now();
        EXPECT_EQ(wnd.Join(300), AFXTASK_TIMEOUT);
        // The worker would run for up to 2 s, so returning within 1.5 s shows that Join left on
        // its own 300 ms limit.
        EXPECT_LT(std::chrono::steady_clock::now() - began, std::chrono::milliseconds(1500));
        ASSERT_EQ(wnd.GetFirstTask(), next) << "the timed-out task was popped and deleted";
        slow.release = true;
        while (slow.finished == 0)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        // Gives the late worker time to return and deliver its 77, which would then be visible in
        // the next task's result.
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        EXPECT_EQ(next->m_dwResult, 0u) << "the late worker left the next task alone";
        wnd.Start();
        EXPECT_EQ(wnd.Join(), 5u);
    }
    EXPECT_EQ(slow.finished, 1);
}

TEST(MessageWnd, CancelDuringAWin32TaskGivesTheCancelMarker)
{
    Slow slow;
    CMessageWnd wnd;
    wnd.AddTask(&SlowWork, &slow);
    wnd.Start(true);
    CWnd* cancel = wnd.GetDlgItem(IDCANCEL);
    ASSERT_NE(cancel, nullptr);
    CString caption;
    cancel->GetWindowText(caption);
    EXPECT_STREQ(caption, "Cancel");
    // Fires while Join is handling messages. A direct call before Join would not test a cancel
    // during the wait.
    QTimer::singleShot(100, [&] { wnd.SendMessage(WM_COMMAND, IDCANCEL, 0); });
    EXPECT_EQ(wnd.Join(), AFXTASK_CANCELLED);
    EXPECT_EQ(static_cast<int>(AFXTASK_CANCELLED), -203676774);
    slow.release = true;
}

TEST(MessageWnd, CancelIsIgnoredForMfcWorkers)
{
    Slow slow;
    CMessageWnd wnd;
    wnd.AddTask(&SlowAfxWork, &slow);
    wnd.Start(true);
    // The cancel comes at 50 ms and the release at 150 ms. A result of 77 therefore means that
    // Join waited on past the cancel.
    QTimer::singleShot(50, [&] { wnd.SendMessage(WM_COMMAND, IDCANCEL, 0); });
    QTimer::singleShot(150, [&] { slow.release = true; });
    EXPECT_EQ(wnd.Join(), 77u);
}

TEST(MessageWnd, PopRemovesAtMostTheQueueAndIdsIncrease)
{
    CMessageWnd wnd;
    AfxTask* a = wnd.AddTask(&ReturnFive, nullptr);
    AfxTask* b = wnd.AddTask(new AfxTask);
    EXPECT_GT(b->GetTaskId(), a->GetTaskId());
    // Asks for five with two queued: the return value is the number actually removed. The ids were
    // compared before this, while both tasks were still queued.
    EXPECT_EQ(wnd.Pop(5, true), 2u);
    EXPECT_EQ(wnd.GetTaskCount(), 0);
    EXPECT_EQ(wnd.Pop(1, true), 0u);
}

constexpr UINT kAwaited = WM_USER + 77;
constexpr UINT kOther = WM_USER + 78;

// A window that counts the awaited and the other message it handles.
class CountingWnd : public CWnd {
public:
    int awaited = 0;
    int other = 0;
    BOOL OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) override
    {
        // Each comparison adds 0 or 1. The message then goes on to the base, so counting does not
        // change its handling.
        awaited += message == kAwaited;
        other += message == kOther;
        return CWnd::OnWndMsg(message, wParam, lParam, pResult);
    }
};

// Posts the awaited message (wParam 5, lParam 6) and another one to hWnd
// after a short delay, from another thread.
std::thread PostLater(HWND hWnd, HWND hOther)
{
    // The handles are copied into the thread. The caller must join the returned thread, because
    // destroying a joinable std::thread terminates the program.
    return std::thread([hWnd, hOther] {
        // The delay lets the test enter Join before the messages arrive.
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        ::PostMessage(hOther, kOther, 0, 0);
        ::PostMessage(hWnd, kAwaited, 5, 6);
    });
}

TEST(MessageWndMessageTask, CompletedByTheMessagePostedToTheWaitWindowOrTheParent)
{
    enum class Target { WaitWindow, Parent, ChildOfParent };
    for (const Target target : {Target::WaitWindow, Target::Parent, Target::ChildOfParent}) {
        SCOPED_TRACE(static_cast<int>(target));
        CountingWnd owner;
        ASSERT_TRUE(owner.CreateEx(0, nullptr, "owner", WS_OVERLAPPEDWINDOW, 0, 0, 300, 200, nullptr, nullptr));
        CountingWnd child;
        ASSERT_TRUE(child.Create(nullptr, "child", WS_CHILD | WS_VISIBLE, CRect(0, 0, 50, 50), &owner, 10));
        CMessageWnd wnd;
        wnd.SetParentWnd(&owner);
        AfxTask* task = wnd.AddTask(kAwaited);
        EXPECT_EQ(task->m_nKind, AFXTASK_MESSAGE);
        task->SetTitle("Connecting")->SetMessage("Waiting for the server");
        wnd.Start();
        EXPECT_TRUE(wnd.IsWindowVisible());
        // The third target is a child of the parent window: a message posted there must complete
        // the task as well.
        const HWND to = target == Target::WaitWindow ? wnd.m_hWnd
                        : target == Target::Parent   ? owner.m_hWnd
                                                     : child.m_hWnd;
        std::thread poster = PostLater(to, owner.m_hWnd);
        const auto began = std::chrono::steady_clock::now();
        EXPECT_EQ(wnd.Join(5000), kAwaited);
        // The time limit was 5 s, so ending within 4 s shows that the message ended the wait.
        EXPECT_LT(std::chrono::steady_clock::now() - began, std::chrono::milliseconds(4000));
        poster.join();
        EXPECT_FALSE(wnd.IsWindowVisible());
        EXPECT_EQ(wnd.GetTaskCount(), 0);
        MSG received{};
        ASSERT_TRUE(wnd.GetReceivedMessage(&received));
        // The stored message keeps the window it was posted to, even when that was the child.
        EXPECT_EQ(received.hwnd, to);
        EXPECT_EQ(received.message, kAwaited);
        EXPECT_EQ(received.wParam, 5u);
        EXPECT_EQ(received.lParam, 6);
        // Handles what is still in the queue, so that the counts below are final. An awaited
        // message left behind would be counted here.
        AfxPumpMessages();
        EXPECT_EQ(owner.other, 1) << "the parent's other messages are handled as usual";
        EXPECT_EQ(owner.awaited + child.awaited, 0) << "the awaited message was taken out";
    }
}

TEST(MessageWndMessageTask, TimesOutWithZeroAndOnlyTheFirstTaskIsAwaited)
{
    Slow slow;
    CMessageWnd wnd;
    wnd.AddTask(&SlowAfxWork, &slow);
    wnd.AddTask(kAwaited);
    EXPECT_EQ(wnd.SendMessage(5000), 23) << "the window's update message";
    wnd.Start();
    // The message of the queued message task comes while the worker runs: it
    // completes nothing and is not kept for later.
    std::thread poster = PostLater(wnd.m_hWnd, wnd.m_hWnd);
    // The posted message arrives after about 50 ms, well before this release, so it meets a
    // running worker and not a waiting message task.
    QTimer::singleShot(300, [&] { slow.release = true; });
    EXPECT_EQ(wnd.Join(), 77u);
    poster.join();
    // A null pointer is accepted when only the answer matters, not the message.
    EXPECT_FALSE(wnd.GetReceivedMessage(nullptr));
    ASSERT_EQ(wnd.GetTaskCount(), 1);
    wnd.Start();
    const auto began = std::chrono::steady_clock::now();
    // A message task gives 0 on timeout, whereas a worker task gives AFXTASK_TIMEOUT.
    EXPECT_EQ(wnd.Join(300), 0u) << "no message before the timeout";
    const auto waited = std::chrono::steady_clock::now() - began;
    // The bound is 20 ms below the limit to allow for timer rounding.
    EXPECT_GE(waited, std::chrono::milliseconds(280));
    EXPECT_LT(waited, std::chrono::milliseconds(1500));
    EXPECT_EQ(wnd.GetTaskCount(), 0);
    // A late message with nothing queued is handled as usual.
    wnd.PostMessage(kAwaited, 1, 2);
    AfxPumpMessages();
    EXPECT_FALSE(wnd.GetReceivedMessage(nullptr));
}

// CreateThread needs a function returning DWORD, so this wraps SlowWork and converts its result.
DWORD WaitForRelease(LPVOID param)
{
    return static_cast<DWORD>(SlowWork(param));
}

TEST(MessageWndMessageTask, CancelNeedsARunningWin32Thread)
{
    enum class Thread { Running, Ended, None };
    struct Case {
        Thread thread;
        DWORD expected;
    };
    // Cancel works only while the added thread is running. With an ended thread or none, the wait
    // goes on to its 600 ms limit and gives 0.
    for (const Case c : {Case{Thread::Running, AFXTASK_CANCELLED}, Case{Thread::Ended, 0u}, Case{Thread::None, 0u}}) {
        SCOPED_TRACE(static_cast<int>(c.thread));
        Slow slow;
        // Set before the thread starts, so in the Ended case it finishes without waiting for the 2
        // s limit.
        slow.release = c.thread == Thread::Ended;
        HANDLE thread = nullptr;
        if (c.thread != Thread::None) {
            thread = ::CreateThread(nullptr, 0, &WaitForRelease, &slow, 0, nullptr);
            ASSERT_NE(thread, nullptr);
            if (c.thread == Thread::Ended) {
                // The thread must really be over before it is added, or the cancel would meet a
                // running one.
                ASSERT_EQ(::WaitForSingleObject(thread, 5000), WAIT_OBJECT_0);
            }
        }
        CMessageWnd wnd;
        if (thread)
            wnd.AddTask(thread);
        // Join waits for this message, not for the thread: the ended thread's 77 is not returned,
        // and the expected result is 0.
        wnd.AddTask(kAwaited);
        wnd.Start(true);
        QTimer::singleShot(100, [&] { wnd.SendMessage(WM_COMMAND, IDCANCEL, 0); });
        const auto began = std::chrono::steady_clock::now();
        EXPECT_EQ(wnd.Join(600), c.expected);
        const auto waited = std::chrono::steady_clock::now() - began;
        if (c.expected == AFXTASK_CANCELLED) {
            // The cancel is sent at 100 ms and the limit is 600 ms, so a wait below 500 ms can
            // only have ended through the cancel.
            EXPECT_LT(waited, std::chrono::milliseconds(500)) << "cancel ends the wait at once";
        } else {
            EXPECT_GE(waited, std::chrono::milliseconds(550)) << "cancel was ignored";
        }
        // Released before the wait below, which would otherwise last until the thread's own 2 s
        // limit. The thread has to end before slow goes out of scope.
        slow.release = true;
        if (thread) {
            EXPECT_EQ(::WaitForSingleObject(thread, 5000), WAIT_OBJECT_0);
            ::CloseHandle(thread);
        }
    }
}

struct Report {
    HWND to = nullptr;
    std::atomic<int> runs{0};
};

// The caller's own thread: does its work, then reports with the awaited message.
DWORD ReportWin32(LPVOID param)
{
    auto* report = static_cast<Report*>(param);
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    // Counted before the message is posted, so runs is already 1 when Join returns.
    ++report->runs;
    ::PostMessage(report->to, kAwaited, 42, 0);
    // The outcome travels in the message's wParam, 42; the exit code plays no part in what Join
    // returns.
    return 0;
}

UINT ReportAfx(LPVOID param)
{
    return static_cast<UINT>(ReportWin32(param));
}

TEST(MessageWndCallerThread, TaskOfAThreadTheCallerStarted)
{
    for (const bool win32 : {true, false}) {
        SCOPED_TRACE(win32 ? "Win32 thread" : "MFC worker");
        CWnd owner;
        ASSERT_TRUE(owner.CreateEx(0, nullptr, "owner", WS_OVERLAPPEDWINDOW, 0, 0, 300, 200, nullptr, nullptr));
        CMessageWnd wnd;
        wnd.SetParentWnd(&owner);
        Report report;
        // The two passes also cover both destinations: the Win32 thread reports to the wait
        // window, the MFC worker to the parent.
        report.to = win32 ? wnd.m_hWnd : owner.m_hWnd;
        wnd.AddTask(kAwaited)->SetMessage("Deploying")->AddInputWindows(&owner);
        HANDLE handle = nullptr;
        CWinThread* thread = nullptr;
        if (win32) {
            // Created suspended and resumed after Start, so the report cannot arrive before the
            // message task is being awaited.
            handle = ::CreateThread(nullptr, 0, &ReportWin32, &report, CREATE_SUSPENDED, nullptr);
            ASSERT_NE(handle, nullptr);
            wnd.AddTask(handle);
            EXPECT_NE(handle, nullptr) << "the caller keeps its handle";
            wnd.Start(true);
            ::ResumeThread(handle);
        } else {
            thread = ::AfxBeginThread(&ReportAfx, &report, THREAD_PRIORITY_NORMAL, 0, CREATE_SUSPENDED);
            ASSERT_NE(thread, nullptr);
            // An auto-deleting CWinThread destroys itself when its thread ends, and m_hThread
            // could then no longer be read. The flag is changed while the thread is still
            // suspended.
            thread->m_bAutoDelete = FALSE; // so that the test can wait for its end
            wnd.AddTask(thread);
            wnd.Start(true);
            thread->ResumeThread();
        }
        EXPECT_FALSE(owner.IsWindowEnabled());
        EXPECT_EQ(wnd.Join(5000), kAwaited);
        EXPECT_TRUE(owner.IsWindowEnabled());
        EXPECT_EQ(report.runs, 1);
        MSG received{};
        ASSERT_TRUE(wnd.GetReceivedMessage(&received));
        EXPECT_EQ(received.wParam, 42u);
        if (handle) {
            EXPECT_EQ(::WaitForSingleObject(handle, 5000), WAIT_OBJECT_0);
            ::CloseHandle(handle);
        } else {
            EXPECT_EQ(::WaitForSingleObject(thread->m_hThread, 5000), WAIT_OBJECT_0);
            // With auto-delete off the object belongs to the test. It is deleted after the wait,
            // because its destructor closes the thread handle being waited on.
            delete thread;
        }
    }
}

} // namespace
