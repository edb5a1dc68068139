// A call to a peer waited for on the window thread (RunCallWaiting through
// the window side's reporter): the window's events are served throughout, a
// call that lasts shows the busy window and a quick one never does; the
// limit ends the wait; Cancel in the busy window ends it at once while the
// call goes on; a second call begun from the served events is refused
// without starting.
#include <srvlink2/reporter.h>

#include <QApplication>
#include <QDialog>
#include <QTimer>
#include <QWidget>

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>

using namespace srvlink2;
using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

namespace {

// The busy window on the screen, null when none shows.
QDialog* VisibleBusyWindow()
{
    for (QWidget* pWidget : QApplication::topLevelWidgets())
        if (pWidget->objectName() == "callWaitWindow" && pWidget->isVisible())
            return qobject_cast<QDialog*>(pWidget);
    return nullptr;
}

// A call held until the test lets it go (at the latest after 10 s).
struct HeldCall {
    std::mutex mutex;
    std::condition_variable changed;
    bool bOpen = false;
    bool bEnded = false;

    void Open()
    {
        std::lock_guard<std::mutex> lock(mutex);
        bOpen = true;
        changed.notify_all();
    }
    bool HasEnded()
    {
        std::lock_guard<std::mutex> lock(mutex);
        return bEnded;
    }
    bool WaitEnded()
    {
        std::unique_lock<std::mutex> lock(mutex);
        return changed.wait_for(lock, 10s, [this] { return bEnded; });
    }
    std::function<void()> Work(std::shared_ptr<HeldCall> self)
    {
        return [self] {
            std::unique_lock<std::mutex> lock(self->mutex);
            self->changed.wait_for(lock, 10s, [&self] { return self->bOpen; });
            self->bEnded = true;
            self->changed.notify_all();
        };
    }
};

// Watches the window thread while a wait runs: the longest gap between two
// ticks of a 20 ms timer, and whether the busy window was seen.
class EventWatch {
public:
    EventWatch()
    {
        QObject::connect(&m_timer, &QTimer::timeout, &m_timer, [this] {
            const Clock::time_point now = Clock::now();
            m_longest = std::max(m_longest, now - m_last);
            m_last = now;
            m_bBusySeen = m_bBusySeen || VisibleBusyWindow() != nullptr;
            if (m_onTick)
                m_onTick();
        });
        m_timer.start(20);
    }
    std::chrono::milliseconds Longest() const
    {
        return std::chrono::duration_cast<std::chrono::milliseconds>(m_longest);
    }
    bool BusySeen() const { return m_bBusySeen; }
    void OnTick(std::function<void()> fn) { m_onTick = std::move(fn); }

private:
    QTimer m_timer;
    Clock::time_point m_last = Clock::now();
    Clock::duration m_longest{0};
    bool m_bBusySeen = false;
    std::function<void()> m_onTick;
};

TEST(CallWaitTest, TheWindowThreadServesItsEventsAndOnlyALastingCallShowsTheBusyWindow)
{
    struct Case {
        const char* pszName;
        std::chrono::milliseconds callTakes;
        bool bBusyWindow;
    } cases[] = {{"a quick call", 40ms, false}, {"a lasting call", 1500ms, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pszName);
        EventWatch watch;
        const CallWait end = RunCallWaiting([took = c.callTakes] { std::this_thread::sleep_for(took); }, 0, "the peer");
        EXPECT_EQ(end, CallWait::Ended);
        EXPECT_EQ(watch.BusySeen(), c.bBusyWindow);
        // The quick wait blocks for at most its first moment.
        EXPECT_LT(watch.Longest(), 400ms) << "the window thread stopped serving its events";
        EXPECT_EQ(VisibleBusyWindow(), nullptr) << "the busy window stays after the call";
    }
}

TEST(CallWaitTest, TheLimitEndsTheWaitAndTheCallsFailureReachesTheCaller)
{
    auto held = std::make_shared<HeldCall>();
    const Clock::time_point started = Clock::now();
    EXPECT_EQ(RunCallWaiting(held->Work(held), 700, "the peer"), CallWait::TimedOut);
    const auto took = Clock::now() - started;
    EXPECT_GE(took, 650ms);
    EXPECT_LT(took, 2000ms);
    held->Open();
    EXPECT_TRUE(held->WaitEnded());

    bool bCaught = false;
    try {
        RunCallWaiting([] { throw 7; }, 0, "the peer");
    } catch (int n) {
        bCaught = n == 7;
    }
    EXPECT_TRUE(bCaught);
}

TEST(CallWaitTest, CancelEndsTheWaitAtOnceAndACallBegunFromTheServedEventsIsRefused)
{
    auto held = std::make_shared<HeldCall>();
    std::atomic<bool> bSecondRan{false};
    CallWait second = CallWait::Ended;
    bool bAsked = false;
    Clock::time_point cancelled = Clock::time_point::max();
    EventWatch watch;
    watch.OnTick([&] {
        QDialog* pBusy = VisibleBusyWindow();
        if (pBusy == nullptr || bAsked)
            return;
        bAsked = true;
        // From the served events: refused at once, the work never starts.
        second = RunCallWaiting([&bSecondRan] { bSecondRan = true; }, 0, "the peer");
        cancelled = Clock::now();
        pBusy->reject(); // as Cancel or Escape
    });
    const CallWait first = RunCallWaiting(held->Work(held), 0, "the peer");
    const auto afterCancel = Clock::now() - cancelled;
    EXPECT_EQ(first, CallWait::Cancelled);
    EXPECT_TRUE(bAsked) << "the busy window never showed";
    EXPECT_EQ(second, CallWait::Refused);
    EXPECT_LT(afterCancel, 500ms);
    EXPECT_EQ(VisibleBusyWindow(), nullptr);
    // The call given up goes on to its end.
    EXPECT_FALSE(held->HasEnded());
    held->Open();
    EXPECT_TRUE(held->WaitEnded());
    std::this_thread::sleep_for(50ms);
    EXPECT_FALSE(bSecondRan);
}

} // namespace
