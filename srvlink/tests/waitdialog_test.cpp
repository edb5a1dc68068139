// The wait dialog of a relationship instance service: a quick retrieval shows
// nothing, Stop gives up a running worker whose late result is then dropped,
// a quit message while waiting reaches the application's loop, the close
// message acts as OK, and the template has the Stop button and the animation.
#include <srvlink2/crzrelservice.h>
#include <srvlink2/cwaitdialog.h>
#include <srvlink2/srvlink2.h>

#include "srvlinkres.h"

#include <afx/cwinapp.h>
#include <utils/resourcedll.h>

#include <QAbstractButton>
#include <QApplication>
#include <QCoreApplication>
#include <QEvent>
#include <QTimer>
#include <QWidget>

#include <IdlStubs.hh>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <memory>
#include <mutex>
#include <stdexcept>

using namespace srvlink2;
using namespace std::chrono_literals;

namespace {

// Holds a worker until the test lets it go (or the time is up), and tells
// when the worker has ended.
struct Gate {
    std::mutex lock;
    std::condition_variable changed;
    bool open = false;
    bool ended = false;

    void Open()
    {
        std::lock_guard<std::mutex> guard(lock);
        open = true;
        changed.notify_all();
    }
    void Pass()
    {
        std::unique_lock<std::mutex> guard(lock);
        changed.wait_for(guard, 5s, [this] { return open; });
    }
    void End()
    {
        std::lock_guard<std::mutex> guard(lock);
        ended = true;
        changed.notify_all();
    }
    bool WaitEnded()
    {
        std::unique_lock<std::mutex> guard(lock);
        return changed.wait_for(guard, 5s, [this] { return ended; });
    }
};

// Counts the times a widget is shown.
class ShowCounter : public QObject {
public:
    int shows = 0;

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Show)
            ++shows;
        return false;
    }
};

// Runs action on the user-interface thread once the dialog is on screen (a
// bounded number of polls); stops polling when it goes.
class WhenShown {
public:
    WhenShown(CWaitDialog* dialog, std::function<void()> action)
    {
        QObject::connect(&m_timer, &QTimer::timeout, &m_timer, [this, dialog, action = std::move(action)] {
            if (dialog->IsWindowVisible() || ++m_polls > 500) {
                m_timer.stop();
                action();
            }
        });
        m_timer.start(10);
    }

private:
    QTimer m_timer;
    int m_polls = 0;
};

// Runs action once after five seconds unless it goes first: ends a test
// whose waits went wrong instead of hanging.
class Watchdog {
public:
    explicit Watchdog(std::function<void()> action)
    {
        m_timer.setSingleShot(true);
        QObject::connect(&m_timer, &QTimer::timeout, &m_timer, std::move(action));
        m_timer.start(5000);
    }

private:
    QTimer m_timer;
};

void ClickStop(CWaitDialog* dialog)
{
    CWnd* stop = dialog->GetDlgItem(IDC_WAIT_STOP);
    ASSERT_NE(stop, nullptr);
    auto* button = qobject_cast<QAbstractButton*>(stop->GetWidget());
    ASSERT_NE(button, nullptr);
    button->click();
}

class WaitDialogTest : public testing::Test {
protected:
    void SetUp() override
    {
        dialog = CWaitDialog::CreateFor(&service);
        ASSERT_NE(dialog, nullptr);
        hDialog = dialog->m_hWnd;
    }
    void TearDown() override
    {
        if (::IsWindow(hDialog))
            dialog->DestroyWindow();
    }

    CRZRelService service{nullptr, nullptr, IdlStubs::IRelationshipServices::_nil()};
    CWaitDialog* dialog = nullptr;
    HWND hDialog = nullptr;
};

TEST_F(WaitDialogTest, TemplateHasTheStopButtonAndAnAnimation)
{
    EXPECT_FALSE(dialog->IsWindowVisible()) << "shown only by its loop";
    CWnd* stop = dialog->GetDlgItem(IDC_WAIT_STOP);
    ASSERT_NE(stop, nullptr);
    EXPECT_NE(qobject_cast<QAbstractButton*>(stop->GetWidget()), nullptr);
    // A placeholder window would not answer the animation's messages.
    EXPECT_TRUE(dialog->SendDlgItemMessage(IDC_WAIT_ANIMATION, ACM_OPEN, 0, IDR_WAIT_ANIMATION));
    EXPECT_TRUE(dialog->SendDlgItemMessage(IDC_WAIT_ANIMATION, ACM_ISPLAYING));
}

TEST_F(WaitDialogTest, RetrievalEndingWithinThePauseNeverShowsTheDialog)
{
    struct Case {
        const char* name;
        bool throws;
        bool delivered;
    };
    const Case cases[] = {
        {"delivers", false, true},
        {"throws", true, false},
    };
    ShowCounter counter;
    dialog->GetWidget()->installEventFilter(&counter);
    for (const Case& c : cases) {
        // Whether the dialog stays hidden can only be judged for a retrieval
        // that did end within the pause; on a loaded machine the worker may
        // start late, so a few attempts are made (bounded) until one does.
        bool judged = false;
        for (int attempt = 0; attempt < 10 && !judged; ++attempt) {
            counter.shows = 0;
            std::atomic<bool> delivered{false};
            std::atomic<long long> endedAfterMs{0};
            const auto start = std::chrono::steady_clock::now();
            const auto elapsedMs = [start] {
                return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start)
                    .count();
            };
            const int result = dialog->Wait(&service, [&](CWaitTicket& ticket) {
                endedAfterMs = elapsedMs();
                if (c.throws)
                    throw std::runtime_error("server gone");
                ticket.Finish([&] { delivered = true; });
            });
            EXPECT_EQ(result, 1) << c.name;
            EXPECT_EQ(delivered.load(), c.delivered) << c.name;
            EXPECT_FALSE(dialog->IsRunning()) << c.name;
            EXPECT_FALSE(service.GetWorker().joinable()) << c.name << ": the ended worker was joined";
            if (endedAfterMs.load() < 30) {
                judged = true;
                EXPECT_EQ(counter.shows, 0) << c.name;
            }
        }
        if (!judged)
            std::printf("%s: no retrieval ended within the pause on this machine; the hidden dialog was not judged\n",
                        c.name);
    }
}

TEST_F(WaitDialogTest, StopReturnsWhileTheWorkerGoesOnAndDropsItsLateResult)
{
    Gate gate;
    std::atomic<bool> late{false};
    std::atomic<int> finished{-1};
    WhenShown stop(dialog, [&] { ClickStop(dialog); });
    Watchdog watchdog([&] { gate.Open(); });
    const int result = dialog->Wait(&service, [&](CWaitTicket& ticket) {
        gate.Pass();
        finished = ticket.Finish([&] { late = true; }) ? 1 : 0;
        gate.End();
    });
    EXPECT_EQ(result, 1);
    EXPECT_FALSE(dialog->IsWindowVisible());
    EXPECT_EQ(finished.load(), -1) << "Stop did not wait for the worker";
    EXPECT_FALSE(service.GetWorker().joinable()) << "the worker was given up";

    // The next wait is not disturbed by the abandoned worker ending during it.
    std::atomic<bool> runningWhenOldEnded{false};
    std::atomic<bool> second{false};
    const int again = dialog->Wait(&service, [&](CWaitTicket& ticket) {
        gate.Open();
        gate.WaitEnded();
        runningWhenOldEnded = dialog->IsRunning();
        ticket.Finish([&] { second = true; });
    });
    EXPECT_EQ(again, 1);
    EXPECT_EQ(finished.load(), 0) << "the abandoned worker's Finish refused";
    EXPECT_FALSE(late.load()) << "its result was dropped";
    EXPECT_TRUE(runningWhenOldEnded.load()) << "it left the new wait's flag alone";
    EXPECT_TRUE(second.load());
}

TEST_F(WaitDialogTest, QuitWhileWaitingReturnsMinusOneAndReachesTheOuterLoop)
{
    auto gate = std::make_shared<Gate>();
    auto finished = std::make_shared<std::atomic<int>>(-1);
    int result = 0;
    WhenShown quit(dialog, [] { PostQuitMessage(5); });
    QTimer::singleShot(0, [&] {
        result = dialog->Wait(&service, [gate, finished](CWaitTicket& ticket) {
            gate->Pass();
            *finished = ticket.Finish() ? 1 : 0;
            gate->End();
        });
    });
    Watchdog watchdog([gate] {
        gate->Open();
        QCoreApplication::exit(-99);
    });
    EXPECT_EQ(QCoreApplication::exec(), 5) << "the quit message was posted again";
    EXPECT_EQ(result, -1);
    EXPECT_FALSE(dialog->IsWindowVisible());
    EXPECT_FALSE(service.GetWorker().joinable());
    gate->Open();
    ASSERT_TRUE(gate->WaitEnded());
    EXPECT_EQ(finished->load(), 0) << "the worker left behind delivers nothing";
}

// Records OnOK and its own deletion.
class CProbeDialog : public CWaitDialog {
public:
    using CWaitDialog::CWaitDialog;
    ~CProbeDialog() override { ++deleted; }
    void OnOK() override
    {
        ++oks;
        CWaitDialog::OnOK();
    }
    int oks = 0;
    static int deleted;
};
int CProbeDialog::deleted = 0;

TEST(WaitDialogWindowTest, CloseMessageActsAsOkAndTheWindowTakesTheDialogAlong)
{
    CRZRelService service(nullptr, nullptr, IdlStubs::IRelationshipServices::_nil());
    for (const bool posted : {false, true}) {
        auto* probe = new CProbeDialog(&service);
        {
            CResSwap swap(GetSrvlinkDialogResourceHandle());
            ASSERT_TRUE(probe->Create(IDD_WAIT_DIALOG, nullptr));
        }
        probe->ShowWindow(SW_SHOW);
        if (posted) {
            ASSERT_TRUE(probe->PostMessage(WM_WAITDIALOG_CLOSE));
            AfxPumpMessages();
        } else {
            probe->SendMessage(WM_WAITDIALOG_CLOSE);
        }
        EXPECT_EQ(probe->oks, 1) << posted;
        EXPECT_FALSE(probe->IsWindowVisible()) << posted;
        const HWND h = probe->m_hWnd;
        EXPECT_TRUE(::IsWindow(h)) << "closing keeps the window for the next wait";
        const int before = CProbeDialog::deleted;
        probe->DestroyWindow();
        EXPECT_EQ(CProbeDialog::deleted, before + 1) << "PostNcDestroy deleted it";
    }
}

} // namespace

int main(int argc, char** argv)
{
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    testing::InitGoogleTest(&argc, argv);
    QApplication app(argc, argv);
    AfxWinInit(argc, argv);
    return RUN_ALL_TESTS();
}
