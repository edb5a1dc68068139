#include <suiteserverwatch/serverwatch.h>

#include <suiteprogramcore/canswerwatch.h>

#include <idlorb/orb.h>

#include <IdlStubs.hh>

#include <chrono>
#include <utility>

namespace suite {

bool ServerAnswers(const std::string& strServer, unsigned long nAnswerMs)
{
    try {
        IdlStubs::IEngine_var engine = idlorb::bindEngine(strServer, false);
        IdlStubs::IEngine_var probe = idlorb::withCallTimeout<IdlStubs::IEngine>(engine.in(), nAnswerMs);
        return !CORBA::is_nil(probe.in()) && !probe->_non_existent();
    } catch (...) {
        // Unknown, unreachable or silent: it does not answer.
        return false;
    }
}

std::unique_ptr<CAnswerWatch> WatchServer(const std::string& strServer, std::function<void(bool bAnswering)> onChange,
                                          unsigned long nAnswerMs)
{
    // Asked once a second; silent once an answer took the answer time (and
    // a little for the binding); a stop waits for a probe under way.
    const auto answer = std::chrono::milliseconds(nAnswerMs);
    const CAnswerWatch::Timing timing{std::chrono::milliseconds(1000), answer + std::chrono::milliseconds(250),
                                      answer + std::chrono::milliseconds(1500)};
    return std::make_unique<CAnswerWatch>([strServer, nAnswerMs] { return ServerAnswers(strServer, nAnswerMs); },
                                          std::move(onChange), timing);
}

} // namespace suite
