// A test run of the native map on its own thread: the server's map service
// called with the source slots' string forms (the call bounded by the
// suite's call time-out), the results stored here before the main frame is
// told (WM_MWC_OUTPUTSTRING with 348 or 347, then WM_MWC_TESTRUNDONE), so
// that the window reads them only afterwards. A server that keeps a run
// waiting is told once within seconds; the run goes on and ends once. The thread uses its own copies
// of what the call needs, never the map, so neither the worker nor the
// document waits for a run when it goes.
#pragma once

#include <mapwrightclassicdebug/mapwrightclassicdebug_export.h>

#include <afx/cstring.h>
#include <afx/cstringarray.h>
#include <win/wintypes.h>

#include <memory>
#include <thread>
#include <vector>

namespace srvlink {
class CRZOrrisantMap;
}

namespace mapwrightclassic {

class MAPWRIGHTCLASSICDEBUG_EXPORT CTestRunWorker {
public:
    // A run the server has not answered this long is told in one box (on
    // the windows' thread) while it goes on waiting for its answer.
    static constexpr unsigned long kSilentAfterMs = 4000;

    CTestRunWorker();
    // Abandons a run still going at once, never waiting for its server: its
    // thread owns what it uses (nothing of the map) and tells no window.
    ~CTestRunWorker();
    CTestRunWorker(const CTestRunWorker&) = delete;
    CTestRunWorker& operator=(const CTestRunWorker&) = delete;

    // Starts a run; false while one is running.
    bool Start(srvlink::CRZOrrisantMap& map, const CStringArray& inputs, const CString& inputForm,
               const CString& callingContext, HWND hFrame);
    bool IsRunning() const;
    // On WM_MWC_TESTRUNDONE: the finished worker is joined.
    void Finish();

    // The string forms the last run returned, and the verb of the last of
    // them (empty when the run returned none).
    std::vector<CString> Results() const;
    CString Verb() const;
    CString CallingContext() const;

private:
    struct Shared;
    struct RunCall;
    // The run, on its thread: the map service's call, the results stored,
    // the frame told (unless the worker went).
    static void Run(Shared& shared, const RunCall& call);
    // Tells once when the run has not ended within kSilentAfterMs.
    static void WatchForSilence(const std::shared_ptr<Shared>& pShared, const CString& serverName);

    std::thread m_thread;
    std::shared_ptr<Shared> m_pShared;
};

} // namespace mapwrightclassic
