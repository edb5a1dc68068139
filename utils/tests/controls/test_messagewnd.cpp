// CMessageWnd: a worker's result, a timeout whose late result is dropped, a
// cancel, the queue, and the window's state around Start and Join.
#include <utils/messagewnd.h>

#include <afx/cwnd.h>
#include <afx/winmsg.h>

#include <QTimer>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

namespace {

// Runs worker functions through CMessageWnd's task queue and checks what Join returns: the
// worker's own result, the timeout marker or the cancel marker. Tasks are added first, Start runs
// the one at the front, and Join waits for it. Slow workers share a Slow object with the test,
// which uses it to hold them back and to see when they have finished.
UINT ReturnFive(LPVOID)
{
    return 5;
}

// Shared between the test thread and the worker, hence the atomics: the test sets release, the
// worker counts finished.
struct Slow {
    std::atomic<bool> release{false};
    std::atomic<int> finished{0};
};

// Runs until released (or 2 s), then returns 77.
unsigned long SlowWork(LPVOID param)
{
    auto* slow = static_cast<Slow*>(param);
    // The time limit lets the worker end even if a failed test never releases it.
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(2);
    while (!slow->release && std::chrono::steady_clock::now() < until)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    ++slow->finished;
    return 77;
}

// Same work with the other return type, which selects the AddTask overload for MFC workers; those
// ignore a cancel.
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
    // Declared outside the inner block, because the late worker still uses it after Join has given
    // up.
    Slow slow;
    {
        CMessageWnd wnd;
        wnd.AddTask(&SlowAfxWork, &slow);
        AfxTask* next = wnd.AddTask(&ReturnFive, nullptr);
        wnd.Start();
        const auto began = std::chrono::steady_clock::now();
        EXPECT_EQ(wnd.Join(300), AFXTASK_TIMEOUT);
        // The limit lies below the worker's own 2 s, so a Join that waited for the worker would
        // fail here.
        EXPECT_LT(std::chrono::steady_clock::now() - began, std::chrono::milliseconds(1500));
        ASSERT_EQ(wnd.GetFirstTask(), next) << "the timed-out task was popped and deleted";
        slow.release = true;
        while (slow.finished == 0)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        // finished rises just before the worker returns, so its late result gets a moment to
        // arrive.
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        EXPECT_EQ(next->m_dwResult, 0u) << "the late worker left the next task alone";
        // The timeout ended only the first task; the next one needs its own Start.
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
    // Join holds this thread, so the cancel comes from a timer that fires while Join processes
    // events.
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
    // The cancel comes 100 ms before the release, so an obeyed cancel would end Join with the
    // marker instead of 77.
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
    // Asking for 5 with 2 queued removes both and returns the number removed.
    EXPECT_EQ(wnd.Pop(5, true), 2u);
    EXPECT_EQ(wnd.GetTaskCount(), 0);
    EXPECT_EQ(wnd.Pop(1, true), 0u);
}

} // namespace
