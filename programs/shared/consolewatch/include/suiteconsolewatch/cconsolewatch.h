// CConsoleWatch: while a program is logged on to the console through the
// bridge, whether the console still answers. The bridge's keep-alive ping
// (bounded by the bridge's call time-out) is asked once a second on the
// threads of a CAnswerWatch; a console silent for the answer time, and one
// that answers again, is told to the program's handler on the application's
// thread. The bridge is told at once (ztSysdesk::SetConsoleSilent): while the
// console is silent every call to it fails at once, only the watch's own
// probe goes through. When the console answers again the bridge's
// connection (and the notice window's registration) is made again before
// the handler hears of it. Nothing reaches the handler once the watch is
// stopped, and the bridge no longer takes the console for silent.
#pragma once

#include <suiteconsolewatch/suiteconsolewatch_export.h>

#include <chrono>
#include <functional>
#include <memory>

namespace suite {

class CAnswerWatch;

class SUITECONSOLEWATCH_EXPORT CConsoleWatch {
public:
    using Handler = std::function<void(bool bAnswering)>;

    struct Timing {
        // How often the console is asked.
        std::chrono::milliseconds interval{1000};
        // How long an answer may take before the console counts as silent.
        std::chrono::milliseconds answer{2250};
        // How long Stop waits for a ping that hangs.
        std::chrono::milliseconds stopWait{3500};
    };

    CConsoleWatch();
    CConsoleWatch(const CConsoleWatch&) = delete;
    CConsoleWatch& operator=(const CConsoleWatch&) = delete;
    ~CConsoleWatch();

    // Starts watching; false (and nothing started) when the bridge is not
    // running or the watch already runs. Called on the application's thread.
    bool Start(Handler onChange, Timing timing);
    bool Start(Handler onChange) { return Start(std::move(onChange), Timing{}); }
    // Starts watching for the handler of SetHandler, read when a change
    // arrives: one set after the start (the log-on) is the one told.
    bool Start();
    void SetHandler(Handler onChange) { m_onChange = std::move(onChange); }
    // Ends the watch (bounded by the stop wait); a change already on its way
    // to the application's thread is dropped.
    void Stop();
    bool IsWatching() const { return m_pWatch != nullptr; }

private:
    std::shared_ptr<CAnswerWatch> m_pWatch;
    // The handler while the watch runs: what the watch thread posts holds it
    // weakly, so a change posted before Stop finds it gone.
    std::shared_ptr<Handler> m_pHandler;
    // The handler of SetHandler.
    Handler m_onChange;
};

} // namespace suite
