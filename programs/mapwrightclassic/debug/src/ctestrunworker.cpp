#include <mapwrightclassicdebug/ctestrunworker.h>
#include <mapwrightclassicdebug/debugmessages.h>

#include <srvlink/crzobj.h>
#include <srvlink/crzorrisantmap.h>
#include <srvlink/crzserver.h>
#include <srvlink/reporter.h>

#include <adapterkit/businessobject.h>
#include <adapterkit/stringmessage.h>

#include <afx/cwnd.h>
#include <idlorb/wire.h>
#include <utils/textconv.h>

#include <IdlStubs.hh>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>

namespace mapwrightclassic {

// What the run's thread and the worker share: the thread owns its part, so
// that a worker (and the document with its map) may go while a run is
// still waiting for the server.
struct CTestRunWorker::Shared {
    std::mutex mutex; // the results and the abandonment
    std::vector<CString> results;
    CString verb;
    CString callingContext;
    bool bAbandoned = false;
    std::atomic<bool> bRunning{false};
    // Told when the run ends or is abandoned (the watch over a silent
    // server waits on it).
    std::condition_variable changed;
};

// The run's call with everything it needs, owned by its thread.
struct CTestRunWorker::RunCall {
    IdlStubs::IMapService_var service;
    CString mapName;
    IdlStubs::WStringArray inputs;
    CString inputForm;
    CString callingContext;
    srvlink::CRZServer* pServer = nullptr; // the data manager's; outlives the document
    HWND hFrame = nullptr;
};

CTestRunWorker::CTestRunWorker() : m_pShared(std::make_shared<Shared>()) {}

CTestRunWorker::~CTestRunWorker()
{
    // A run still waiting for its server is abandoned, not waited for: its
    // thread owns what it uses and tells nobody of its end.
    {
        std::lock_guard<std::mutex> lock(m_pShared->mutex);
        m_pShared->bAbandoned = true;
    }
    m_pShared->changed.notify_all();
    if (!m_thread.joinable())
        return;
    if (m_pShared->bRunning)
        m_thread.detach();
    else
        m_thread.join();
}

bool CTestRunWorker::IsRunning() const
{
    return m_pShared->bRunning.load();
}

bool CTestRunWorker::Start(srvlink::CRZOrrisantMap& map, const CStringArray& inputs, const CString& inputForm,
                           const CString& callingContext, HWND hFrame)
{
    if (m_pShared->bRunning.exchange(true))
        return false;
    if (m_thread.joinable())
        m_thread.join(); // the previous run has posted its end already
    {
        std::lock_guard<std::mutex> lock(m_pShared->mutex);
        m_pShared->callingContext = callingContext;
    }
    auto pCall = std::make_shared<RunCall>();
    if (map.m_pServer != nullptr)
        pCall->service = IdlStubs::IMapService::_duplicate(map.m_pServer->GetMapService());
    pCall->mapName = map.GetZTMapName();
    pCall->inputs.length(static_cast<CORBA::ULong>(inputs.GetSize()));
    for (INT_PTR i = 0; i < inputs.GetSize(); ++i) {
        std::unique_ptr<WCHAR[]> wide(NativeToUCS2(inputs.GetAt(i)));
        pCall->inputs[static_cast<CORBA::ULong>(i)] = idlorb::dupWide(wide.get());
    }
    pCall->inputForm = inputForm;
    pCall->callingContext = callingContext;
    pCall->pServer = map.m_pServer;
    pCall->hFrame = hFrame;
    m_thread = std::thread([pShared = m_pShared, pCall] { Run(*pShared, *pCall); });
    WatchForSilence(m_pShared, map.m_pServer != nullptr ? map.m_pServer->name(srvlink::RZ_NAME_FORM) : CString());
    return true;
}

void CTestRunWorker::WatchForSilence(const std::shared_ptr<Shared>& pShared, const CString& serverName)
{
    // The watch owns its share and the server's name; it ends with the run
    // or at the limit, whichever comes first, and tells at most once.
    std::thread([pShared, serverName] {
        {
            std::unique_lock<std::mutex> lock(pShared->mutex);
            if (pShared->changed.wait_for(lock, std::chrono::milliseconds(kSilentAfterMs),
                                          [&] { return !pShared->bRunning.load() || pShared->bAbandoned; }))
                return;
        }
        // Told on the windows' thread, unless the run has ended or been
        // abandoned by then; the run goes on waiting for its answer.
        srvlink::GetReporter().PostToWindowThread([pShared, serverName] {
            {
                std::lock_guard<std::mutex> lock(pShared->mutex);
                if (!pShared->bRunning.load() || pShared->bAbandoned)
                    return;
            }
            CString format;
            if (!format.LoadString(kIdsTestRunSilent))
                format = "The server \"%s\" has not answered the test run within %lu seconds.";
            CString text;
            text.Format(format, serverName.GetString(), kSilentAfterMs / 1000);
            srvlink::GetReporter().ShowMessage(text, nullptr, MB_OK | MB_ICONEXCLAMATION);
        });
    }).detach();
}

void CTestRunWorker::Run(Shared& shared, const RunCall& call)
{
    // The map's own run, through the thread's reference: without a map
    // service nothing runs (no previous results shown as this run's).
    std::vector<CString> results;
    CString verb;
    bool bAny = false;
    if (!CORBA::is_nil(call.service.in())) {
        IdlStubs::WStringArray_var returned;
        srvlink::ServerFailure failure;
        const bool bOk = srvlink::GuardedCall(
            "", srvlink::CallVariant::Silent,
            [&] {
                returned = call.service->IrunSpecificMap(call.mapName, "ZTMap", call.inputs, call.inputForm,
                                                         call.callingContext);
            },
            &failure, srvlink::CATCH_SYSTEM | srvlink::CATCH_SERVER_ERROR);
        if (bOk && returned.operator->() != nullptr) {
            for (CORBA::ULong i = 0; i < returned->length(); ++i) {
                const CString text = UCS2ToNative(idlorb::toU16(returned[i].in()).c_str());
                results.push_back(text);
                StringMessage message(text.GetString());
                BusinessObject object(message);
                if (object.getTheSpec() != nullptr && object.getVerb() != nullptr)
                    verb = object.getVerb();
            }
            bAny = !results.empty();
        }
        // The failure told as the map tells it (its server named), unless
        // nobody waits for this run any more.
        bool bAbandoned = false;
        {
            std::lock_guard<std::mutex> lock(shared.mutex);
            bAbandoned = shared.bAbandoned;
        }
        // The box belongs to the windows' thread: it is queued there ahead of
        // the run's messages, so the window reads them after it.
        if (!bOk && failure.exception && !bAbandoned) {
            std::shared_ptr<CORBA::Exception> exception = failure.exception;
            srvlink::CRZServer* pServer = call.pServer;
            srvlink::GetReporter().PostToWindowThread([exception, pServer] {
                srvlink::CRZObj reporter("", pServer, 0);
                reporter.GuardedCall("", srvlink::CallVariant::Display, [&] { exception->_raise(); });
            });
        }
    }
    // Stored before the window is told, so that what it reads on either
    // message is this run's.
    // The messages go under the lock, so that a worker that goes meanwhile
    // is never told of a run it abandoned.
    std::lock_guard<std::mutex> lock(shared.mutex);
    shared.results = std::move(results);
    shared.verb = verb;
    shared.bRunning = false;
    shared.changed.notify_all();
    if (shared.bAbandoned)
        return;
    ::PostMessage(call.hFrame, WM_MWC_OUTPUTSTRING, bAny ? kIdsTestRunResults : kIdsTestRunNoResults, 0);
    ::PostMessage(call.hFrame, WM_MWC_TESTRUNDONE, 0, 0);
}

void CTestRunWorker::Finish()
{
    if (!m_pShared->bRunning && m_thread.joinable())
        m_thread.join();
}

std::vector<CString> CTestRunWorker::Results() const
{
    std::lock_guard<std::mutex> lock(m_pShared->mutex);
    return m_pShared->results;
}

CString CTestRunWorker::Verb() const
{
    std::lock_guard<std::mutex> lock(m_pShared->mutex);
    return m_pShared->verb;
}

CString CTestRunWorker::CallingContext() const
{
    std::lock_guard<std::mutex> lock(m_pShared->mutex);
    return m_pShared->callingContext;
}

} // namespace mapwrightclassic
