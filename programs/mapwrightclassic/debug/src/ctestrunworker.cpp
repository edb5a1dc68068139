#include <mapwrightclassicdebug/ctestrunworker.h>
#include <mapwrightclassicdebug/debugmessages.h>

#include <srvlink/crzorrisantmap.h>

#include <adapterkit/businessobject.h>
#include <adapterkit/stringmessage.h>

#include <afx/cwnd.h>

#include <memory>

namespace mapwrightclassic {

CTestRunWorker::~CTestRunWorker()
{
    if (m_thread.joinable())
        m_thread.join();
}

bool CTestRunWorker::Start(srvlink::CRZOrrisantMap& map, const CStringArray& inputs, const CString& inputForm,
                           const CString& callingContext, HWND hFrame)
{
    if (m_bRunning.exchange(true))
        return false;
    if (m_thread.joinable())
        m_thread.join(); // the previous run has posted its end already
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_callingContext = callingContext;
    }
    auto pInputs = std::make_shared<CStringArray>();
    pInputs->Copy(inputs);
    m_thread = std::thread([this, pMap = &map, pInputs, inputForm, callingContext, hFrame] {
        Run(pMap, *pInputs, inputForm, callingContext, hFrame);
    });
    return true;
}

void CTestRunWorker::Run(srvlink::CRZOrrisantMap* pMap, CStringArray& inputs, const CString& inputForm,
                         const CString& callingContext, HWND hFrame)
{
    CStringArray* pResults = pMap->RunTestMap(&inputs, inputForm, callingContext);
    std::vector<CString> results;
    CString verb;
    if (pResults != nullptr) {
        for (INT_PTR i = 0; i < pResults->GetSize(); ++i) {
            const CString& text = pResults->GetAt(i);
            results.push_back(text);
            StringMessage message(text.GetString());
            BusinessObject object(message);
            if (object.getTheSpec() != nullptr && object.getVerb() != nullptr)
                verb = object.getVerb();
        }
    }
    // Stored before the window is told, so that what it reads on either
    // message is this run's.
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_results = std::move(results);
        m_verb = verb;
    }
    const bool bAny = pResults != nullptr && pResults->GetSize() > 0;
    m_bRunning = false;
    ::PostMessage(hFrame, WM_MWC_OUTPUTSTRING, bAny ? kIdsTestRunResults : kIdsTestRunNoResults, 0);
    ::PostMessage(hFrame, WM_MWC_TESTRUNDONE, 0, 0);
}

void CTestRunWorker::Finish()
{
    if (!m_bRunning && m_thread.joinable())
        m_thread.join();
}

std::vector<CString> CTestRunWorker::Results() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_results;
}

CString CTestRunWorker::Verb() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_verb;
}

CString CTestRunWorker::CallingContext() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_callingContext;
}

} // namespace mapwrightclassic
