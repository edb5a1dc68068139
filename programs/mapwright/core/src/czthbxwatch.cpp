// The facade's watches of the integration server and of the console. While
// Mapwright is logged on to a server, the suite's answer watch
// (CAnswerWatch, threads of its own) asks the server once a second whether
// it still answers. When it falls silent the facade's silent flag makes the
// server's calls fail at once instead of holding the window thread for the
// ORB's call time-out, and the output window says so; when it answers
// again that is said too and the calls go through again. While it is logged
// on to the console, a second watch (the suite's CConsoleWatch) pings the console (the
// bridge's keep-alive, bounded by its call time-out) the same way: silent, the
// bridge fails its calls at once and the output window says so; back, the connection and the
// notice registration are made again and that is said too.
#include <mapwrightcore/chbxwindowside.h>
#include <mapwrightcore/cmapdebugger.h>
#include <mapwrightcore/czthbxserver.h>

#include <srvlink2/reporter.h>
#include <tarnlink/cserverdm.h>

#include <suiteprogramcore/canswerwatch.h>

#include <QCoreApplication>
#include <QMetaObject>

#include <chrono>
#include <memory>
#include <utility>

namespace mapwright {

using tarnlink::CServerDM;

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

void CZTHBXServer::StartServerWatch()
{
    StopServerWatch();
    m_bServerSilent = false;
    if (m_strServer.IsEmpty())
        return;
    // The facade as the window thread sees it while the watch runs; cleared
    // when the watch stops, so that what the watch told before is dropped.
    auto pLive = std::make_shared<CZTHBXServer*>(this);
    m_pWatchLive = pLive;
    const CString strServer = m_strServer;
    // Tells the window thread of a change.
    auto tell = [weak = std::weak_ptr<CZTHBXServer*>(pLive), strServer](bool bAnswering) {
        QCoreApplication* pApp = QCoreApplication::instance();
        if (pApp == nullptr)
            return;
        QMetaObject::invokeMethod(
            pApp,
            [weak, strServer, bAnswering] {
                const std::shared_ptr<CZTHBXServer*> pFacade = weak.lock();
                CZTHBXServer* pServer = pFacade != nullptr ? *pFacade : nullptr;
                if (pServer == nullptr)
                    return;
                pServer->SetServerSilent(!bAnswering);
                const bool bRunHeld = pServer->m_pDebugger != nullptr && pServer->m_pDebugger->RunningTestRuns() > 0;
                if (bAnswering)
                    GetHBXWindowSide().SayServerBack(strServer);
                else
                    GetHBXWindowSide().SayServerSilent(strServer, bRunHeld);
            },
            Qt::QueuedConnection);
    };
    m_pWatch = std::make_shared<suite::CAnswerWatch>(
        [strServer] { return CServerDM::ServerAnswers(strServer, kServerWatchAnswerMs); }, std::move(tell),
        suite::CAnswerWatch::Timing{kServerWatchInterval, kServerWatchWait, kServerWatchStopWait});
}

void CZTHBXServer::StartConsoleWatch()
{
    // Only a console reached through the bridge is watched.
    if (m_consoleWatch.IsWatching() || m_bNativeMode)
        return;
    // The watch tells the bridge itself: calls fail at once while it is silent.
    m_consoleWatch.Start(
        [](bool bAnswering) {
            if (bAnswering)
                GetHBXWindowSide().SayConsoleBack();
            else
                GetHBXWindowSide().SayConsoleSilent();
        },
        suite::CConsoleWatch::Timing{kServerWatchInterval, kServerWatchWait, kServerWatchStopWait});
}

void CZTHBXServer::StopConsoleWatch()
{
    m_consoleWatch.Stop();
}

std::shared_ptr<suite::CAnswerWatch> CZTHBXServer::TakeServerWatch()
{
    if (m_pWatchLive != nullptr) {
        *m_pWatchLive = nullptr;
        m_pWatchLive.reset();
    }
    return std::move(m_pWatch);
}

void CZTHBXServer::StopServerWatch()
{
    const std::shared_ptr<suite::CAnswerWatch> pWatch = TakeServerWatch();
    if (pWatch != nullptr)
        pWatch->Stop();
}

void CZTHBXServer::EndSession(const std::shared_ptr<suite::CAnswerWatch>& pWatch, const CString& strServer,
                              bool bKnownSilent)
{
    CServerDM* pServerDM = CServerDM::GetServerDM();
    const bool bConnected = pServerDM->IsConnected();
    // Known silent, or silent now (stopped since the last probe): the
    // log-off does not wait for it.
    bool bSilent = bConnected && bKnownSilent;
    if (bConnected && !bSilent)
        bSilent =
            pWatch != nullptr ? !pWatch->AnswersNow() : !CServerDM::ServerAnswers(strServer, kServerWatchAnswerMs);
    if (pWatch != nullptr)
        pWatch->Stop();
    if (!bConnected)
        return;
    if (bSilent)
        pServerDM->DisconnectSilent(kSilentLogOffCallMs);
    else
        pServerDM->Disconnect();
}

void CZTHBXServer::DisconnectServer()
{
    const bool bKnownSilent = m_bServerSilent;
    std::shared_ptr<suite::CAnswerWatch> pWatch = TakeServerWatch();
    m_bServerSilent = false;
    const CString strServer = m_strServer;
    srvlink2::WaitCursor wait;
    // The watch's stop and the log-off run aside: each may wait for a
    // server that no longer answers.
    RunServerCall([pWatch = std::move(pWatch), strServer,
                   bKnownSilent](CServerCall&) { EndSession(pWatch, strServer, bKnownSilent); },
                  true);
}

} // namespace mapwright
