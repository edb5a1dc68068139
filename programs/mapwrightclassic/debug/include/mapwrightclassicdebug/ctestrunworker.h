// A test run of the native map on its own thread: the map called with the
// source slots' string forms, the results stored here before the main
// frame is told (WM_MWC_OUTPUTSTRING with 348 or 347, then
// WM_MWC_TESTRUNDONE), so that the window reads them only afterwards.
#pragma once

#include <mapwrightclassicdebug/mapwrightclassicdebug_export.h>

#include <afx/cstring.h>
#include <afx/cstringarray.h>
#include <win/wintypes.h>

#include <atomic>
#include <mutex>
#include <thread>
#include <vector>

namespace srvlink {
class CRZOrrisantMap;
}

namespace mapwrightclassic {

class MAPWRIGHTCLASSICDEBUG_EXPORT CTestRunWorker {
public:
    CTestRunWorker() = default;
    // Waits for a run still going (its server call is bounded in time).
    ~CTestRunWorker();
    CTestRunWorker(const CTestRunWorker&) = delete;
    CTestRunWorker& operator=(const CTestRunWorker&) = delete;

    // Starts a run; false while one is running.
    bool Start(srvlink::CRZOrrisantMap& map, const CStringArray& inputs, const CString& inputForm,
               const CString& callingContext, HWND hFrame);
    bool IsRunning() const { return m_bRunning.load(); }
    // On WM_MWC_TESTRUNDONE: the finished worker is joined.
    void Finish();

    // The string forms the last run returned, and the verb of the last of
    // them (empty when the run returned none).
    std::vector<CString> Results() const;
    CString Verb() const;
    CString CallingContext() const;

private:
    void Run(srvlink::CRZOrrisantMap* pMap, CStringArray& inputs, const CString& inputForm,
             const CString& callingContext, HWND hFrame);

    std::thread m_thread;
    std::atomic<bool> m_bRunning{false};
    mutable std::mutex m_mutex; // the results
    std::vector<CString> m_results;
    CString m_verb;
    CString m_callingContext;
};

} // namespace mapwrightclassic
