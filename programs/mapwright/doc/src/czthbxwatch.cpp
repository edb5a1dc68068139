// The facade's server watch: while Mapwright is logged on to a server,
// threads of its own ask the server once a second whether it still
// answers. When it falls silent the facade's silent flag makes the
// server's calls fail at once instead of holding the window thread for the
// ORB's call time-out, and the output window says so; when it answers
// again that is said too and the calls go through again.
#include <mapwrightdoc/cmapdebugger.h>
#include <mapwrightdoc/czthbxserver.h>

#include "maptest_p.h"
#include "maptestres.h"

#include <srvlink2/reporter.h>
#include <tarnlink/cserverdm.h>

#include <QCoreApplication>
#include <QMetaObject>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

namespace mapwright {

using tarnlink::CServerDM;

// Two threads: the prober asks the server when asked to and keeps the
// answer; the watch asks it once a second and judges. The watch never waits
// for the prober longer than the answer time: a probe that has to open a
// connection is bounded by the ORB's connect time-out (10 s), not by its
// own.
struct CZTHBXServer::CServerWatch {
    CZTHBXServer* pServer = nullptr; // read on the window thread only, while not stopped
    CString strServer;
    std::thread watch;
    std::thread prober;
    std::mutex mutex;
    std::condition_variable wake;
    bool bStop = false; // the facade stopped the watch: nothing it tells counts any more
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
    unsigned RequestProbe(std::chrono::steady_clock::time_point& deadline, bool bFresh = false);
};

namespace {

// How often the watch asks the server, and how long an answer may take:
// a server silent for that long is taken for stopped.
constexpr auto kServerWatchInterval = std::chrono::milliseconds(1000);
constexpr unsigned long kServerWatchAnswerMs = 2000;
// The answer time as the watch waits for it (finding the server's
// registration comes first).
constexpr auto kServerWatchWait = std::chrono::milliseconds(kServerWatchAnswerMs + 250);
// How long a stop waits for the prober (a probe under way).
constexpr auto kServerWatchStopWait = std::chrono::milliseconds(kServerWatchAnswerMs + 1500);
// The call time-out of the log-off from a server that does not answer.
constexpr unsigned long kSilentLogOffCallMs = 500;

} // namespace

unsigned CZTHBXServer::CServerWatch::RequestProbe(std::chrono::steady_clock::time_point& deadline, bool bFresh)
{
    if (bProbing && bFresh) {
        // The one under way may have been answered before the server stopped.
        bProbeWanted = true;
        deadline = std::chrono::steady_clock::now() + kServerWatchWait;
        return nProbesDone + 2;
    }
    if (bProbing) {
        deadline = probeStart + kServerWatchWait;
    } else {
        bProbeWanted = true;
        wake.notify_all();
        deadline = std::chrono::steady_clock::now() + kServerWatchWait;
    }
    return nProbesDone + 1;
}

void CZTHBXServer::StartServerWatch()
{
    StopServerWatch();
    m_bServerSilent = false;
    if (m_strServer.IsEmpty())
        return;
    auto pWatch = std::make_shared<CServerWatch>();
    pWatch->pServer = this;
    pWatch->strServer = m_strServer;
    pWatch->prober = std::thread([pWatch] {
        std::unique_lock<std::mutex> lock(pWatch->mutex);
        for (;;) {
            pWatch->wake.wait(lock, [&pWatch] { return pWatch->bStop || pWatch->bProbeWanted; });
            if (pWatch->bStop)
                break;
            pWatch->bProbeWanted = false;
            pWatch->bProbing = true;
            pWatch->probeStart = std::chrono::steady_clock::now();
            lock.unlock();
            const bool bAnswers = CServerDM::ServerAnswers(pWatch->strServer, kServerWatchAnswerMs);
            lock.lock();
            pWatch->bProbing = false;
            pWatch->bLastAnswer = bAnswers;
            ++pWatch->nProbesDone;
            pWatch->wake.notify_all();
        }
        pWatch->bProberEnded = true;
        pWatch->wake.notify_all();
    });
    pWatch->watch = std::thread([pWatch] {
        // Tells the window thread of a change; what arrives after the watch
        // stopped is dropped there.
        const auto tell = [weak = std::weak_ptr<CServerWatch>(pWatch)](bool bAnswering) {
            QCoreApplication* pApp = QCoreApplication::instance();
            if (pApp == nullptr)
                return;
            QMetaObject::invokeMethod(
                pApp,
                [weak, bAnswering] {
                    std::shared_ptr<CServerWatch> pLive = weak.lock();
                    if (pLive == nullptr)
                        return;
                    CZTHBXServer* pServer = nullptr;
                    {
                        std::lock_guard<std::mutex> lock(pLive->mutex);
                        if (!pLive->bStop)
                            pServer = pLive->pServer;
                    }
                    if (pServer == nullptr)
                        return;
                    pServer->SetServerSilent(!bAnswering);
                    const bool bRunHeld =
                        pServer->m_pDebugger != nullptr && pServer->m_pDebugger->RunningTestRuns() > 0;
                    UINT nId = IDS_TEST_RUN_SERVER_BACK;
                    if (!bAnswering)
                        nId = bRunHeld ? IDS_TEST_RUN_SERVER_SILENT : IDS_SERVER_SILENT;
                    TestOutputF(nId, {pLive->strServer});
                },
                Qt::QueuedConnection);
        };
        bool bAnswering = true;
        std::unique_lock<std::mutex> lock(pWatch->mutex);
        while (!pWatch->wake.wait_for(lock, kServerWatchInterval, [&pWatch] { return pWatch->bStop; })) {
            std::chrono::steady_clock::time_point deadline;
            const unsigned nTarget = pWatch->RequestProbe(deadline);
            const auto answered = [&pWatch, nTarget] { return pWatch->bStop || pWatch->nProbesDone >= nTarget; };
            if (!pWatch->wake.wait_until(lock, deadline, answered)) {
                // No answer in the time: silent, whatever the probe says later.
                if (bAnswering) {
                    bAnswering = false;
                    tell(false);
                }
                pWatch->wake.wait(lock, answered);
            }
            if (pWatch->bStop)
                break;
            if (pWatch->bLastAnswer != bAnswering) {
                bAnswering = pWatch->bLastAnswer;
                tell(bAnswering);
            }
        }
        pWatch->bWatchEnded = true;
        pWatch->wake.notify_all();
    });
    m_pWatch = std::move(pWatch);
}

bool CZTHBXServer::ServerAnswersNow()
{
    if (m_pWatch == nullptr)
        return CServerDM::ServerAnswers(m_strServer, kServerWatchAnswerMs);
    CServerWatch& watch = *m_pWatch;
    std::unique_lock<std::mutex> lock(watch.mutex);
    std::chrono::steady_clock::time_point deadline;
    const unsigned nTarget = watch.RequestProbe(deadline, true);
    const bool bAnswered = watch.wake.wait_until(
        lock, deadline, [&watch, nTarget] { return watch.bStop || watch.nProbesDone >= nTarget; });
    return bAnswered && !watch.bStop && watch.bLastAnswer;
}

void CZTHBXServer::StopServerWatch()
{
    if (m_pWatch == nullptr)
        return;
    std::shared_ptr<CServerWatch> pWatch = std::move(m_pWatch);
    bool bProberEnded = false;
    {
        std::unique_lock<std::mutex> lock(pWatch->mutex);
        pWatch->bStop = true;
        pWatch->wake.notify_all();
        // The watch only ever waits on the lock's condition: it ends at once.
        pWatch->wake.wait(lock, [&pWatch] { return pWatch->bWatchEnded; });
        bProberEnded = pWatch->wake.wait_for(lock, kServerWatchStopWait, [&pWatch] { return pWatch->bProberEnded; });
    }
    pWatch->watch.join();
    // A probe held past its time-out (one opening a connection) is not
    // waited for: the prober owns its data and ends on its own.
    if (bProberEnded)
        pWatch->prober.join();
    else
        pWatch->prober.detach();
}

void CZTHBXServer::DisconnectServer()
{
    CServerDM* pServerDM = CServerDM::GetServerDM();
    const bool bConnected = pServerDM->IsConnected();
    // Known silent, or silent now (stopped since the last probe): the
    // log-off does not wait for it.
    const bool bSilent = bConnected && (m_bServerSilent || !ServerAnswersNow());
    StopServerWatch();
    m_bServerSilent = false;
    if (!bConnected)
        return;
    srvlink2::WaitCursor wait;
    if (bSilent)
        pServerDM->DisconnectSilent(kSilentLogOffCallMs);
    else
        pServerDM->Disconnect();
}

} // namespace mapwright
