// CAnswerWatch: whether a server (the integration server, the console)
// still answers, asked on threads of the watch's own so that no window
// waits for it. A prober thread asks when asked to (the probe is the
// caller's, bounded by its own time-out) and keeps the answer; the watch
// thread asks once an interval and judges: a server that has not answered
// within the answer time is silent, whatever the probe says later, and
// answering again once a probe says so. Each change is handed to onChange
// on the watch thread (the caller posts it to its window thread). A probe
// held past its time (one opening a connection) is not waited for at a
// stop longer than the stop time: the prober then ends on its own.
#pragma once

#include <suiteprogramcore/suiteprogramcore_export.h>

#include <chrono>
#include <functional>
#include <memory>

namespace suite {

class SUITEPROGRAMCORE_EXPORT CAnswerWatch {
public:
    struct Timing {
        // How often the watch asks.
        std::chrono::milliseconds interval{1000};
        // How long the watch waits for an answer before it takes the server
        // for silent.
        std::chrono::milliseconds answerWait{2250};
        // How long a stop waits for a probe under way.
        std::chrono::milliseconds stopWait{3500};
    };

    // Starts the two threads. probe runs on the prober thread; onChange
    // (true: answering again, false: silent) on the watch thread.
    CAnswerWatch(std::function<bool()> probe, std::function<void(bool bAnswering)> onChange, Timing timing);
    CAnswerWatch(const CAnswerWatch&) = delete;
    CAnswerWatch& operator=(const CAnswerWatch&) = delete;
    ~CAnswerWatch();

    // Whether the server answers a probe within the answer time (the probe
    // under way when it may still tell, or a new one); bounded by that time.
    // After Stop the probe runs on the caller's thread.
    bool AnswersNow();
    // Ends the watch (bounded by the stop time); nothing it tells afterwards
    // reaches onChange.
    void Stop();

private:
    struct CState;
    std::function<bool()> m_probe;
    std::shared_ptr<CState> m_pState;
};

} // namespace suite
