/*
 * Passes calls to a template source, a server and its diagrams through Run, which waits while each
 * call runs aside and reports whether it ended. A given-up call may still be running, so calls
 * capture copies and write results into shared memory that outlives the caller's frame. The first
 * wait that does not end sets m_bGivenUp, and every later Run returns false at once. ReadScenarios
 * replaces the diagrams' mirrors with CMirror objects, so mirroring goes through Run as well.
 * Inside RunMirroring those calls also record refusals and the server's words in one
 * MirrorOutcome.
 */
#include <flowconvertapp/cwaitingsource.h>
#include <flowconvertserver/cyqserver.h>

#include "flowconvertapp_p.h"
#include "flowconvertres.h"

#include <srvlink/keptreports.h>
#include <srvlink/reporter.h>

#include <afx/msgbox.h>
#include <utils/afxmessageboxf.h>

#include <utility>

namespace flowconvert {

// A server diagram's mirroring calls, each run aside.
class CWaitingSource::CMirror : public IScnServerDiagram {
public:
    CMirror(CWaitingSource& source, IScnServerDiagram* pDiagram) : m_source(source), m_pDiagram(pDiagram) {}

    CString GetName() override
    {
        // The lambda captures a copy of the diagram pointer, not this, so a call that is still
        // running after a give-up does not touch the CMirror.
        return Get<CString>([p = m_pDiagram] { return p->GetName(); });
    }
    CString GetLabel() override
    {
        return Get<CString>([p = m_pDiagram] { return p->GetLabel(); });
    }
    long GetParentUID() override
    {
        // -1 stands for a call that did not end, because the default T() would be 0.
        return Get<long>([p = m_pDiagram] { return p->GetParentUID(); }, -1);
    }
    bool ClearDiagram() override
    {
        return Mirror([p = m_pDiagram] { return p->ClearDiagram(); });
    }
    bool AddNode(long nKind, long nUID) override
    {
        return Mirror([p = m_pDiagram, nKind, nUID] { return p->AddNode(nKind, nUID); });
    }
    bool AddLink(long nKind, long nUID, long nFrom, long nTo) override
    {
        return Mirror([p = m_pDiagram, nKind, nUID, nFrom, nTo] { return p->AddLink(nKind, nUID, nFrom, nTo); });
    }
    bool SetNodeLabelDesc(long nUID, const CString& strLabel, const CString& strDesc) override
    {
        return Mirror(
            [p = m_pDiagram, nUID, strLabel, strDesc] { return p->SetNodeLabelDesc(nUID, strLabel, strDesc); });
    }
    bool SetLinkLabelDesc(long nUID, const CString& strLabel, const CString& strDesc) override
    {
        return Mirror(
            [p = m_pDiagram, nUID, strLabel, strDesc] { return p->SetLinkLabelDesc(nUID, strLabel, strDesc); });
    }
    bool SetNodeAction(long nUID, const CString& strCode) override
    {
        return Mirror([p = m_pDiagram, nUID, strCode] { return p->SetNodeAction(nUID, strCode); });
    }
    bool SetNodeIterator(long nUID, const CString& strVariable, const CString& strBusObj, int nType) override
    {
        return Mirror([p = m_pDiagram, nUID, strVariable, strBusObj, nType] {
            return p->SetNodeIterator(nUID, strVariable, strBusObj, nType);
        });
    }
    bool SetNodeServiceCall(long nUID, const CString& strRegBusObj, const CString& strRegVerb,
                            const CString& strCmpBusObj, const CString& strCmpVerb, const CString& strRegRef,
                            const CString& strCmpRef) override
    {
        // The [=] copies the strings behind the reference parameters, so they stay valid after the
        // caller has returned.
        return Mirror([=, p = m_pDiagram] {
            return p->SetNodeServiceCall(nUID, strRegBusObj, strRegVerb, strCmpBusObj, strCmpVerb, strRegRef,
                                         strCmpRef);
        });
    }
    bool SetLinkTransition(long nUID, bool bTransition, const CString& strText) override
    {
        return Mirror(
            [p = m_pDiagram, nUID, bTransition, strText] { return p->SetLinkTransition(nUID, bTransition, strText); });
    }
    long GetUniqID() override
    {
        return Get<long>([p = m_pDiagram] { return p->GetUniqID(); }, 0);
    }
    bool IsIDTaken(long nUID) override
    {
        // Uses Get, not Mirror: false is an ordinary answer here and does not by itself fail the
        // save. AddSubdiagram and SetSubdiagramLabel work the same way.
        return Get<bool>([p = m_pDiagram, nUID] { return p->IsIDTaken(nUID); });
    }
    bool AddSubdiagram(long nUID, const CString& strName) override
    {
        return Get<bool>([p = m_pDiagram, nUID, strName] { return p->AddSubdiagram(nUID, strName); });
    }
    void RemoveSubdiagram(long nUID) override
    {
        // Goes straight to Run, so it is still asked after a refusal has set bFailed; only a
        // give-up stops it.
        m_source.Run([p = m_pDiagram, nUID] { p->RemoveSubdiagram(nUID); });
    }
    bool SetSubdiagramLabel(long nUID, const CString& strLabel) override
    {
        return Get<bool>([p = m_pDiagram, nUID, strLabel] { return p->SetSubdiagramLabel(nUID, strLabel); });
    }

private:
    // The call's result, or failed when it was given up. Under
    // RunMirroring the server library's boxes are kept for the save's one.
    template <class T, class F> T Get(F call, T failed = T())
    {
        // Preset to the failed value and shared with the call, which may write to it after this
        // method has returned.
        auto pResult = std::make_shared<T>(failed);
        CWaitingSource::MirrorOutcome* pOutcome = m_source.m_pMirroring;
        // Outside RunMirroring there is no outcome to record into: the call just runs, and its
        // result is read only if it ended.
        if (pOutcome == nullptr)
            return m_source.Run([pResult, call] { *pResult = call(); }) ? *pResult : failed;
        // After a refusal the save is lost already: nothing more is asked.
        if (pOutcome->bFailed)
            return failed;
        CString strWords;
        // Any words kept from the call fail the save, even if the call itself returned true; the
        // caller still gets the call's own result.
        const bool bRan = m_source.RunKeepingWords([pResult, call] { *pResult = call(); }, strWords);
        // The same words from several calls are given once.
        if (!strWords.IsEmpty())
            pOutcome->bFailed = true;
        if (!strWords.IsEmpty() && pOutcome->strWords.Find(strWords) < 0) {
            if (!pOutcome->strWords.IsEmpty())
                pOutcome->strWords += "; ";
            pOutcome->strWords += strWords;
        }
        if (!bRan)
            pOutcome->bFailed = true;
        // When the call did not end, *pResult is left unread, since the other thread may be
        // writing it.
        return bRan ? *pResult : failed;
    }
    // A mirroring call: its false fails the save it belongs to.
    template <class F> bool Mirror(F call)
    {
        // Get sets bFailed for words and for calls that did not end; this adds the call that ended
        // quietly with false. Outside RunMirroring the false is only returned.
        const bool bDone = Get<bool>(call);
        if (!bDone && m_source.m_pMirroring != nullptr)
            m_source.m_pMirroring->bFailed = true;
        return bDone;
    }

    CWaitingSource& m_source;
    IScnServerDiagram* m_pDiagram;
};

CWaitingSource::CWaitingSource(ITemplateSource& source, const CString& strPeer)
    : m_source(source),
      m_strPeer(strPeer),
      m_pRunning(std::make_shared<std::atomic<int>>(0))
{}

CWaitingSource::~CWaitingSource() = default;

// Returns true only when the call ended, which says nothing about the call's own success. Callers
// keep that in a separate shared result and test it after Run.
bool CWaitingSource::Run(std::function<void()> call)
{
    if (m_bGivenUp)
        return false;
    // The counter is shared, not a plain member, so that an abandoned call can still decrement it
    // after this object is gone.
    std::shared_ptr<std::atomic<int>> pRunning = m_pRunning;
    ++*pRunning;
    const srvlink::CallWait end = srvlink::RunCallWaiting(
        [pRunning, call = std::move(call)] {
            // Decrements in a destructor, so the count also drops when call() throws.
            struct Done {
                std::atomic<int>& running;
                ~Done() { --running; }
            } done{*pRunning};
            call();
        },
        0, m_strPeer.GetString(), AppString(IDS_WAITING_TITLE).GetString(), AppString(IDS_WAITING).GetString());
    if (end == srvlink::CallWait::Ended)
        return true;
    // A refused call was never started, so its Done never runs and the count is taken back here.
    // For a call given up while running, the count stays up until that call ends.
    if (end == srvlink::CallWait::Refused)
        --*pRunning;
    // Given up: told once; nothing more is asked of the server.
    m_bGivenUp = true;
    AfxMessageBoxF(MB_OK | MB_ICONERROR, AppString(IDS_GIVEN_UP).GetString(), m_strPeer.GetString());
    return false;
}

bool CWaitingSource::Connect(const CString& strServer, const CString& strUser, const CString& strPassword)
{
    auto pResult = std::make_shared<bool>(false);
    ITemplateSource* pSource = &m_source;
    // The && reads *pResult only after Run returned true, when the call can no longer be writing
    // it.
    return Run([pResult, pSource, strServer, strUser, strPassword] {
               *pResult = pSource->Connect(strServer, strUser, strPassword);
           }) &&
           *pResult;
}

bool CWaitingSource::LoadTemplate(const CString& strName)
{
    auto pResult = std::make_shared<bool>(false);
    ITemplateSource* pSource = &m_source;
    return Run([pResult, pSource, strName] { *pResult = pSource->LoadTemplate(strName); }) && *pResult;
}

bool CWaitingSource::ReadTemplate(TemplateData& data)
{
    auto pResult = std::make_shared<std::pair<bool, TemplateData>>();
    ITemplateSource* pSource = &m_source;
    // On either failure data keeps what it held; it is assigned only after a read that ended and
    // succeeded.
    if (!Run([pResult, pSource] { pResult->first = pSource->ReadTemplate(pResult->second); }) || !pResult->first)
        return false;
    data = pResult->second;
    return true;
}

void CWaitingSource::WrapMirrors(SourceDiagram& diagram)
{
    // A diagram without a mirror keeps its null. The wrappers belong to m_mirrors, so
    // diagram.pMirror is valid only while this object lives; growth of the vector moves the owning
    // pointers, not the CMirror objects.
    if (diagram.pMirror != nullptr) {
        m_mirrors.push_back(std::make_unique<CMirror>(*this, diagram.pMirror));
        diagram.pMirror = m_mirrors.back().get();
    }
    for (SourceDiagram& child : diagram.children)
        WrapMirrors(child);
}

bool CWaitingSource::ReadScenarios(std::vector<SourceScenario>& scenarios)
{
    auto pResult = std::make_shared<std::pair<bool, std::vector<SourceScenario>>>();
    ITemplateSource* pSource = &m_source;
    if (!Run([pResult, pSource] { pResult->first = pSource->ReadScenarios(pResult->second); }))
        return false;
    // Copied and wrapped even if the source returned false, so the caller gets whatever was read
    // along with that false. Only a call that did not end leaves scenarios untouched.
    scenarios = pResult->second;
    for (SourceScenario& scenario : scenarios)
        WrapMirrors(scenario.main);
    return pResult->first;
}

ITemplateSource::ClientData CWaitingSource::ReadClientData(const SourceDiagram& diagram, std::vector<BYTE>& data)
{
    auto pResult = std::make_shared<std::pair<ClientData, std::vector<BYTE>>>(readFailed, std::vector<BYTE>());
    ITemplateSource* pSource = &m_source;
    // The call works on its own copy of the diagram, since the caller's may be gone before an
    // abandoned call ends.
    auto pDiagram = std::make_shared<SourceDiagram>(diagram);
    if (!Run([pResult, pSource, pDiagram] { pResult->first = pSource->ReadClientData(*pDiagram, pResult->second); }))
        return readFailed;
    // Moving is possible because the call has ended. data is replaced whatever first says, so the
    // returned status has to be checked before it is used.
    data = std::move(pResult->second);
    return pResult->first;
}

bool CWaitingSource::StoreClientData(const SourceDiagram& diagram, const std::vector<BYTE>& data)
{
    auto pResult = std::make_shared<bool>(false);
    ITemplateSource* pSource = &m_source;
    auto pDiagram = std::make_shared<SourceDiagram>(diagram);
    return Run([pResult, pSource, pDiagram, data] { *pResult = pSource->StoreClientData(*pDiagram, data); }) &&
           *pResult;
}

bool CWaitingSource::ReadProperties(CYQServer& server, std::vector<TemplateProperty>& properties)
{
    auto pResult = std::make_shared<std::pair<bool, std::vector<TemplateProperty>>>();
    CYQServer* pServer = &server;
    if (!Run([pResult, pServer] { pResult->first = pServer->ReadProperties(pResult->second); }) || !pResult->first)
        return false;
    properties = pResult->second;
    return true;
}

PropertySave CWaitingSource::SaveProperties(CYQServer& server, const std::vector<TemplateProperty>& stored,
                                            const PropertyDifference& difference, CString& strServerWords)
{
    // Starts as failedNotRestored, the answer also given when the wait did not end: how far the
    // changes got is then unknown.
    auto pResult = std::make_shared<PropertySave>(PropertySave::failedNotRestored);
    CYQServer* pServer = &server;
    if (!RunKeepingWords([pResult, pServer, stored,
                          difference] { *pResult = ApplyPropertyDifference(difference, stored, *pServer); },
                         strServerWords))
        return PropertySave::failedNotRestored;
    return *pResult;
}

bool CWaitingSource::RunMirroring(const std::function<void()>& body, CString& strServerWords)
{
    // The outcome lives on this frame, and m_pMirroring points to it only while body runs. Restore
    // puts the earlier pointer back even if body throws, so a nested run records into its own
    // outcome and the outer one then goes on with its own.
    MirrorOutcome outcome;
    MirrorOutcome* pEarlier = m_pMirroring;
    m_pMirroring = &outcome;
    struct Restore {
        MirrorOutcome*& pMirroring;
        MirrorOutcome* pEarlier;
        ~Restore() { pMirroring = pEarlier; }
    } restore{m_pMirroring, pEarlier};
    body();
    strServerWords = outcome.strWords;
    // A give-up counts as failure even if body made no mirroring call after it.
    return !outcome.bFailed && !m_bGivenUp;
}

bool CWaitingSource::RunKeepingWords(std::function<void()> call, CString& strServerWords)
{
    auto pWords = std::make_shared<CString>();
    const bool bRan = Run([pWords, call] {
        // Kept on the call's thread, inside the keeping of the wait itself.
        srvlink::KeptReports kept;
        call();
        // Several reports of one call are joined in order: "a" and "b" become "a; b".
        for (const srvlink::KeptReports::Report& report : kept.Take()) {
            if (!pWords->IsEmpty())
                *pWords += "; ";
            *pWords += report.strText;
        }
    });
    strServerWords = *pWords;
    return bRan;
}

bool CWaitingSource::Compile(std::vector<CString>& messages)
{
    auto pResult = std::make_shared<std::pair<bool, std::vector<CString>>>();
    ITemplateSource* pSource = &m_source;
    if (!Run([pResult, pSource] { pResult->first = pSource->Compile(pResult->second); }) || !pResult->first)
        return false;
    messages = pResult->second;
    return true;
}

// The test is on calls still running, not on m_bGivenUp: once an abandoned call has ended, the
// count is 0 again and the log-off goes ahead.
void CWaitingSource::Disconnect()
{
    // A given-up call may still be inside the server access library: the
    // log-off waits for the process's end then.
    // The log-off itself stays on the window thread: the data manager's
    // windows go with it.
    if (*m_pRunning == 0)
        m_source.Disconnect();
}

} // namespace flowconvert
