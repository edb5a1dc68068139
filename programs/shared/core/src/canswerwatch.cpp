#include <suiteprogramcore/canswerwatch.h>

#include <condition_variable>
#include <mutex>
#include <thread>
#include <utility>

namespace suite {

// Shared by the caller and both threads; the prober may outlive the watch
// (a probe held past the stop time).
struct CAnswerWatch::CState {
    std::function<bool()> probe;
    std::function<void(bool)> onChange;
    Timing timing;
    std::thread watch;
    std::thread prober;
    std::mutex mutex;
    std::condition_variable wake;
    bool bStop = false; // stopped: nothing the watch tells counts any more
    bool bProbeWanted = false;
    bool bProbing = false;
    std::chrono::steady_clock::time_point probeStart;
    unsigned nProbesDone = 0;
    bool bLastAnswer = true;
    bool bWatchEnded = false;
    bool bProberEnded = false;

    // Under the lock: asks for a probe unless one is under way (bFresh: one
    // that starts from now on, after the one under way); the number of
    // finished probes once it has answered, and the latest time to wait.
    unsigned RequestProbe(std::chrono::steady_clock::time_point& deadline, bool bFresh = false)
    {
        if (bProbing && bFresh) {
            // The one under way may have been answered before the server stopped.
            bProbeWanted = true;
            deadline = std::chrono::steady_clock::now() + timing.answerWait;
            return nProbesDone + 2;
        }
        if (bProbing) {
            deadline = probeStart + timing.answerWait;
        } else {
            bProbeWanted = true;
            wake.notify_all();
            deadline = std::chrono::steady_clock::now() + timing.answerWait;
        }
        return nProbesDone + 1;
    }
};

CAnswerWatch::CAnswerWatch(std::function<bool()> probe, std::function<void(bool)> onChange, Timing timing)
    : m_probe(probe),
      m_pState(std::make_shared<CState>())
{
    std::shared_ptr<CState> pState = m_pState;
    pState->probe = std::move(probe);
    pState->onChange = std::move(onChange);
    pState->timing = timing;
    pState->prober = std::thread([pState] {
        std::unique_lock<std::mutex> lock(pState->mutex);
        for (;;) {
            pState->wake.wait(lock, [&pState] { return pState->bStop || pState->bProbeWanted; });
            if (pState->bStop)
                break;
            pState->bProbeWanted = false;
            pState->bProbing = true;
            pState->probeStart = std::chrono::steady_clock::now();
            lock.unlock();
            const bool bAnswers = pState->probe();
            lock.lock();
            pState->bProbing = false;
            pState->bLastAnswer = bAnswers;
            ++pState->nProbesDone;
            pState->wake.notify_all();
        }
        pState->bProberEnded = true;
        pState->wake.notify_all();
    });
    pState->watch = std::thread([pState] {
        bool bAnswering = true;
        std::unique_lock<std::mutex> lock(pState->mutex);
        const auto tell = [&pState, &lock](bool bNow) {
            // Told without the lock: the caller may ask AnswersNow from its
            // handler's thread meanwhile.
            lock.unlock();
            pState->onChange(bNow);
            lock.lock();
        };
        while (!pState->wake.wait_for(lock, pState->timing.interval, [&pState] { return pState->bStop; })) {
            std::chrono::steady_clock::time_point deadline;
            const unsigned nTarget = pState->RequestProbe(deadline);
            const auto answered = [&pState, nTarget] { return pState->bStop || pState->nProbesDone >= nTarget; };
            if (!pState->wake.wait_until(lock, deadline, answered)) {
                // No answer in the time: silent, whatever the probe says later.
                if (bAnswering) {
                    bAnswering = false;
                    tell(false);
                }
                pState->wake.wait(lock, answered);
            }
            if (pState->bStop)
                break;
            if (pState->bLastAnswer != bAnswering) {
                bAnswering = pState->bLastAnswer;
                tell(bAnswering);
            }
        }
        pState->bWatchEnded = true;
        pState->wake.notify_all();
    });
}

CAnswerWatch::~CAnswerWatch()
{
    Stop();
}

bool CAnswerWatch::AnswersNow()
{
    if (m_pState == nullptr)
        return m_probe();
    CState& state = *m_pState;
    std::unique_lock<std::mutex> lock(state.mutex);
    std::chrono::steady_clock::time_point deadline;
    const unsigned nTarget = state.RequestProbe(deadline, true);
    const bool bAnswered = state.wake.wait_until(
        lock, deadline, [&state, nTarget] { return state.bStop || state.nProbesDone >= nTarget; });
    return bAnswered && !state.bStop && state.bLastAnswer;
}

void CAnswerWatch::Stop()
{
    if (m_pState == nullptr)
        return;
    std::shared_ptr<CState> pState = std::move(m_pState);
    bool bProberEnded = false;
    {
        std::unique_lock<std::mutex> lock(pState->mutex);
        pState->bStop = true;
        pState->wake.notify_all();
        // The watch only ever waits on the lock's condition or tells: it ends soon.
        pState->wake.wait(lock, [&pState] { return pState->bWatchEnded; });
        bProberEnded = pState->wake.wait_for(lock, pState->timing.stopWait, [&pState] { return pState->bProberEnded; });
    }
    pState->watch.join();
    // A probe held past its time-out (one opening a connection) is not
    // waited for: the prober owns its data and ends on its own.
    if (bProberEnded)
        pState->prober.join();
    else
        pState->prober.detach();
}

} // namespace suite
