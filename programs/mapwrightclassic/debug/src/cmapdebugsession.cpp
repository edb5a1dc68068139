#include <mapwrightclassicdebug/cmapdebugsession.h>
#include <mapwrightclassicdebug/debugmessages.h>

#include <mapwrightclassicmodel/cnativemapmodel.h>
#include <mapwrightclassicmodel/cobjmapbodef.h>

#include <srvlink/callbackactivation.h>
#include <srvlink/crzobj.h>
#include <srvlink/crzorrisantmap.h>
#include <srvlink/crzrtedebugcontextinfo.h>
#include <srvlink/crzrtedebuggercallback.h>
#include <srvlink/crzserver.h>
#include <srvlink/reporter.h>

#include <adapterkit/busobjandspecserializer.h>
#include <adapterkit/businessobject.h>
#include <utils/textconv.h>

#include <afx/msgbox.h>
#include <idlorb/orb.h>
#include <idlorb/wire.h>

#include <IdlStubs.hh>

#include <atomic>
#include <chrono>
#include <functional>
#include <future>
#include <string>
#include <vector>

namespace mapwrightclassic {

namespace {

// Go and Step Over let a halted map run on; a server that does not answer
// them within this time is reported, and the window serves its events
// while it waits.
constexpr unsigned long kContinueTimeoutMs = 3000;

// A debugger call that failed, told on the window's thread: a server that
// did not answer in time, or could not be reached, in one box at once
// (asking it whether it lives would keep the person waiting for the probe's
// time-out as well); any other failure as the map's server reports it.
void TellFailure(const std::shared_ptr<CORBA::Exception>& exception, srvlink::CRZServer* pServer)
{
    if (!exception)
        return;
    if (CORBA::TIMEOUT::_downcast(exception.get()) != nullptr ||
        CORBA::TRANSIENT::_downcast(exception.get()) != nullptr) {
        CString format;
        if (!format.LoadString(kIdsDebuggerSilent))
            format = "The server \"%s\" has not answered the debugger within %lu seconds.";
        CString text;
        text.Format(format, pServer != nullptr ? pServer->name(srvlink::RZ_NAME_FORM).GetString() : "",
                    kContinueTimeoutMs / 1000);
        srvlink::GetReporter().ShowMessage(text, nullptr, MB_OK | MB_ICONSTOP);
        return;
    }
    srvlink::CRZObj reporter("", pServer, 0);
    reporter.GuardedCall("", srvlink::CallVariant::Display, [&] { exception->_raise(); });
}

} // namespace

// The map's run-time entity through a reference of its own whose calls time
// out after kContinueTimeoutMs.
struct CMapDebugSession::BoundedEntity {
    IdlStubs::IRunTimeEntity_var entity;
};

CMapDebugSession::CMapDebugSession(CNativeMapModel& model, DebugSessionEvents& events)
    : m_model(model),
      m_events(events)
{}

CMapDebugSession::~CMapDebugSession()
{
    TearDown();
}

bool CMapDebugSession::Attach(srvlink::CRZOrrisantMap& map, const CString& serverName, HWND hFrame, int nWaitMs)
{
    if (m_nState != NoSession)
        return false;
    m_pMap = &map;
    m_pBlockContext = std::make_unique<srvlink::CRZRTEDebugContextInfo>();
    m_pService = std::make_unique<srvlink::CallbackService<srvlink::CRZRTEDebuggerCallback>>();
    srvlink::CRZRTEDebuggerCallback& servant = m_pService->GetServant();
    servant.m_pDebugContext = m_pBlockContext.get();
    servant.m_hWnd = hFrame;
    m_nState = Running;

    // The session starts on its own thread; the attach waits for that start
    // (bounded), not for a fixed time.
    auto started = std::make_shared<std::promise<int>>();
    std::future<int> outcome = started->get_future();
    srvlink::CallbackActivation* pActivation = m_pService.get();
    m_startThread =
        std::thread([&map, pActivation, started] { started->set_value(map.InitDebugSession(pActivation)); });
    const bool bStarted =
        outcome.wait_for(std::chrono::milliseconds(nWaitMs)) == std::future_status::ready && outcome.get() == 0;
    if (!bStarted || map.m_pServer == nullptr || CORBA::is_nil(map.m_pServer->GetIEngine())) {
        TearDown();
        return false;
    }
    // The map's run-time entity through a bounded reference of its own, and
    // the attach through it, run aside while the window serves its events.
    // The thread owns all it uses: the engine's and the servant's
    // references, copies of the names, a reporter naming the map's server;
    // a wait the person cancelled runs on without touching the session.
    CORBA::Object_var object = m_pService->NewReference();
    IdlStubs::IRTEDebuggerCallback_var callback = IdlStubs::IRTEDebuggerCallback::_narrow(object.in());
    // The engine too through a bounded reference: a stopped server fails
    // the first call within seconds.
    IdlStubs::IEngine_var engine =
        idlorb::withCallTimeout<IdlStubs::IEngine>(map.m_pServer->GetIEngine(), kContinueTimeoutMs);
    if (CORBA::is_nil(callback.in()) || CORBA::is_nil(engine.in())) {
        TearDown();
        return false;
    }
    // The thread reports nothing and never touches the map's server: a
    // wait the person cancelled may end after the log-off freed it. What
    // failed is told here, for a wait that ended.
    struct Attached {
        std::atomic<bool> ok{false};
        srvlink::ServerFailure failure;
        IdlStubs::IRunTimeEntity_var entity;
    };
    auto pAttached = std::make_shared<Attached>();
    const std::string mapName = map.GetZTMapName().GetString();
    const std::string attachName = serverName.GetString();
    const srvlink::CallWait end = srvlink::RunCallWaiting(
        [engine, callback, mapName, attachName, pAttached] {
            srvlink::ServerFailure failure;
            const bool ok = srvlink::GuardedCall(
                "", srvlink::CallVariant::Silent,
                [&] {
                    IdlStubs::IRunTimeEntity_var entity = engine->IgetRunTimeEntity(mapName.c_str());
                    IdlStubs::IRunTimeEntity_var bounded =
                        idlorb::withCallTimeout<IdlStubs::IRunTimeEntity>(entity.in(), kContinueTimeoutMs);
                    bounded->IdebugAttach(attachName.c_str(), callback.in());
                    pAttached->entity = bounded._retn();
                },
                &failure, srvlink::CATCH_SYSTEM | srvlink::CATCH_SERVER_ERROR);
            pAttached->failure = failure;
            pAttached->ok.store(ok);
        },
        0, "the server");
    if (end != srvlink::CallWait::Ended || !pAttached->ok.load()) {
        if (end == srvlink::CallWait::Ended)
            TellFailure(pAttached->failure.exception, map.m_pServer);
        TearDown();
        return false;
    }
    m_pBounded = std::make_unique<BoundedEntity>();
    m_pBounded->entity = pAttached->entity._retn();
    m_events.UpdateViews(kHintBreakpoints);
    return true;
}

void CMapDebugSession::ForAllNonSourceAttrs(void (*fn)(CObjMapBODefAttr&))
{
    for (CBusObjWindowData* pWindow : m_model.m_windows) {
        if (pWindow == nullptr || pWindow->m_pDef == nullptr || pWindow->m_pDef->GetRole() == SlotSource)
            continue;
        CObArray attrs;
        pWindow->m_pDef->CollectAttrs(attrs);
        for (INT_PTR i = 0; i < attrs.GetSize(); ++i)
            fn(*static_cast<CObjMapBODefAttr*>(attrs.GetAt(i)));
    }
}

void CMapDebugSession::Detach()
{
    if (m_nState == NoSession && !m_pService)
        return;
    ForAllNonSourceAttrs([](CObjMapBODefAttr& attr) { attr.m_nBreakpoint = 0; });
    if (m_pMap != nullptr) {
        m_events.UpdateViews(kHintBreakpoints);
        // Both calls in one wait: a server that does not answer the first
        // is not asked the second, so it is told once, within seconds.
        if (HasBoundedEntity()) {
            CallAside([](IdlStubs::IRunTimeEntity_ptr entity) {
                entity->IdebugClearAllBreakpoints();
                entity->IdebugDetach();
            });
        } else {
            m_pMap->ClearAllBreakpoints();
            m_pMap->DebugDetach();
        }
    }
    TearDown();
}

void CMapDebugSession::TearDown()
{
    // The servant first: no notice is posted, and no call runs in it, once
    // it is out of service; only then go the records it writes to.
    if (m_pService) {
        m_pService->GetServant().m_hWnd = nullptr;
        m_pService->Deactivate();
    }
    if (m_startThread.joinable())
        m_startThread.join(); // the start is local (the servant's activation)
    m_pService.reset();
    m_pBounded.reset();
    m_pBlockContext.reset();
    m_pCurrent.reset();
    m_queue.clear();
    const bool bHadVariables = !m_variables.empty();
    m_variables.clear();
    m_nState = NoSession;
    m_pHighlighted = nullptr;
    m_nHighlightedState = 0;
    m_pMap = nullptr;
    m_events.StopDebugTimer();
    if (bHadVariables)
        m_events.VariablesChanged();
}

void CMapDebugSession::Continue(bool bStep)
{
    if (m_pMap == nullptr)
        return;
    m_nState = Running;
    const CString context = m_pCurrent ? m_pCurrent->m_strExecContext : CString();
    m_pCurrent.reset();
    if (!HasBoundedEntity()) {
        if (bStep)
            m_pMap->StepOver(context);
        else
            m_pMap->Go(context);
        return;
    }
    CallAside([context, bStep](IdlStubs::IRunTimeEntity_ptr entity) {
        if (bStep)
            entity->IdebugStepOver(context);
        else
            entity->IdebugGo(context);
    });
    // A notice that waited while the halt was shown comes next.
    if (!m_queue.empty())
        m_events.StartDebugTimer();
}

void CMapDebugSession::Go()
{
    Continue(false);
}

void CMapDebugSession::StepOver()
{
    Continue(true);
}

void CMapDebugSession::QueueContext(srvlink::CRZRTEDebugContextInfo* pContext)
{
    std::unique_ptr<srvlink::CRZRTEDebugContextInfo> owned(pContext);
    if (!owned || m_nState == NoSession)
        return;
    m_queue.push_back(std::move(owned));
    m_events.StartDebugTimer();
}

void CMapDebugSession::TimerStep()
{
    if (m_queue.empty()) {
        m_events.StopDebugTimer();
        return;
    }
    if (m_nState != Running)
        return; // a halt already shown waits for go or step over
    m_nState = Halted;
    m_pCurrent = std::move(m_queue.front());
    m_queue.pop_front();
    ShowHalt();
}

void CMapDebugSession::ShowHalt()
{
    if (m_pHighlighted != nullptr && m_pHighlighted->m_nBreakpoint != 0)
        m_pHighlighted->m_nBreakpoint = m_nHighlightedState;
    m_pHighlighted = nullptr;
    CObjMapBODefAttr* pFound = nullptr;
    const long nId = m_pCurrent ? m_pCurrent->m_lStep : -1;
    for (CBusObjWindowData* pWindow : m_model.m_windows) {
        if (pWindow == nullptr || pWindow->m_pDef == nullptr || pWindow->m_pDef->GetRole() == SlotSource)
            continue;
        CObArray attrs;
        pWindow->m_pDef->CollectAttrs(attrs);
        for (INT_PTR i = 0; i < attrs.GetSize() && pFound == nullptr; ++i) {
            auto* pAttr = static_cast<CObjMapBODefAttr*>(attrs.GetAt(i));
            if (pAttr->m_nNumber == nId)
                pFound = pAttr;
        }
    }
    if (pFound == nullptr)
        return;
    m_pHighlighted = pFound;
    m_nHighlightedState = pFound->m_nBreakpoint;
    pFound->m_nBreakpoint = 2;
    m_events.ShowRow(*pFound);
    m_events.UpdateViews(kHintBreakpoints);
    m_events.RequestRefreshInputs();
}

void CMapDebugSession::RefreshVariables()
{
    if (m_pMap == nullptr || !m_pCurrent)
        return;
    if (HasBoundedEntity()) {
        // Read aside through the bounded reference, the window serving its
        // events; the thread owns the names it asks for and the texts it
        // gets, which become objects here once it ended.
        std::vector<CObjMapBODef*> defs;
        std::vector<std::string> names;
        for (CBusObjWindowData* pWindow : m_model.m_windows)
            if (pWindow != nullptr && pWindow->m_pDef != nullptr &&
                (pWindow->m_pDef->GetRole() == SlotSource || pWindow->m_pDef->GetRole() == SlotDestination)) {
                defs.push_back(pWindow->m_pDef);
                names.emplace_back(pWindow->m_pDef->GetVarName().GetString());
            }
        auto pTexts = std::make_shared<std::vector<CString>>(names.size());
        const std::string context = m_pCurrent->m_strExecContext.GetString();
        if (!CallAside([pTexts, context, names](IdlStubs::IRunTimeEntity_ptr entity) {
                for (size_t i = 0; i < names.size(); ++i) {
                    CORBA::WString_var value = entity->IdebugGetVariable(context.c_str(), names[i].c_str());
                    (*pTexts)[i] = UCS2ToNative(idlorb::toU16(value.in()).c_str());
                }
            }))
            return;
        for (size_t i = 0; i < defs.size(); ++i)
            if (!(*pTexts)[i].IsEmpty())
                if (BusinessObject* pValue = BusObjAndSpecSerializer::deSerialize((*pTexts)[i]))
                    m_variables[defs[i]].reset(pValue);
        m_events.VariablesChanged();
        return;
    }
    for (CBusObjWindowData* pWindow : m_model.m_windows) {
        if (!m_pCurrent)
            break;
        if (pWindow == nullptr || pWindow->m_pDef == nullptr ||
            (pWindow->m_pDef->GetRole() != SlotSource && pWindow->m_pDef->GetRole() != SlotDestination))
            continue;
        std::unique_ptr<BusinessObject> pValue(
            m_pMap->GetVariable(m_pCurrent->m_strExecContext, pWindow->m_pDef->GetVarName()));
        if (pValue)
            m_variables[pWindow->m_pDef] = std::move(pValue);
    }
    m_events.VariablesChanged();
}

BusinessObject* CMapDebugSession::Variable(const CObjMapBODef& def) const
{
    auto it = m_variables.find(&def);
    return it == m_variables.end() ? nullptr : it->second.get();
}

void CMapDebugSession::ToggleBreakpoint(CObjMapBODefAttr& attr)
{
    const bool bSet = attr.m_nBreakpoint == 0;
    const CORBA::Long nNode = static_cast<CORBA::Long>(attr.m_nNumber);
    if (m_pHighlighted == &attr)
        m_pHighlighted = nullptr;
    if (m_pMap == nullptr) {
        attr.m_nBreakpoint = bSet ? 1 : 0;
        return;
    }
    if (!HasBoundedEntity()) {
        if (!bSet) {
            attr.m_nBreakpoint = 0;
            m_pMap->ClearBreakpoint(static_cast<int>(nNode));
        } else if (m_pMap->SetBreakpoint(static_cast<int>(nNode)) != 0) {
            attr.m_nBreakpoint = 1;
        }
        return;
    }
    const CString method = m_pMap->GetZTMethodName();
    const bool bOk = CallAside([method, nNode, bSet](IdlStubs::IRunTimeEntity_ptr entity) {
        if (bSet)
            entity->IdebugSetBreakpoint(method, nNode);
        else
            entity->IdebugClearBreakpoint(method, nNode);
    });
    // A breakpoint the server did not take is not marked; one cleared goes
    // from the screen whatever the server said (the detach clears them all).
    if (!bSet)
        attr.m_nBreakpoint = 0;
    else if (bOk)
        attr.m_nBreakpoint = 1;
}

bool CMapDebugSession::HasBoundedEntity() const
{
    return m_pMap != nullptr && m_pBounded && !CORBA::is_nil(m_pBounded->entity.in());
}

bool CMapDebugSession::CallAside(std::function<void(IdlStubs::IRunTimeEntity_ptr)> call)
{
    if (!HasBoundedEntity())
        return false;
    // The thread owns all it uses: its reference, the call with its copies
    // of the texts and what it caught. It never touches the map or this
    // session, so a wait the person cancelled may run on after the document
    // has closed. It reports nothing itself: a server that did not answer
    // in time is told here in one box, at once (asking it whether it lives
    // would keep the person waiting for the probe's time-out as well); any
    // other failure as the map reports it. Nothing is told for a wait given
    // up.
    IdlStubs::IRunTimeEntity_var entity = IdlStubs::IRunTimeEntity::_duplicate(m_pBounded->entity.in());
    struct Outcome {
        std::atomic<bool> ok{false};
        srvlink::ServerFailure failure;
    };
    auto pOutcome = std::make_shared<Outcome>();
    const srvlink::CallWait end = srvlink::RunCallWaiting(
        [entity, call = std::move(call), pOutcome] {
            srvlink::ServerFailure failure;
            const bool ok = srvlink::GuardedCall(
                "", srvlink::CallVariant::Silent, [&] { call(entity.in()); }, &failure,
                srvlink::CATCH_SYSTEM | srvlink::CATCH_SERVER_ERROR);
            pOutcome->failure = failure;
            pOutcome->ok.store(ok);
        },
        0, "the server");
    if (end != srvlink::CallWait::Ended)
        return false;
    if (pOutcome->ok.load())
        return true;
    TellFailure(pOutcome->failure.exception, m_pMap->m_pServer);
    return false;
}

void CMapDebugSession::EndTestRun()
{
    ForAllNonSourceAttrs([](CObjMapBODefAttr& attr) {
        if (attr.m_nBreakpoint == 2)
            attr.m_nBreakpoint = 1;
    });
    if (m_pHighlighted != nullptr)
        m_pHighlighted->m_nBreakpoint = m_nHighlightedState;
    m_pHighlighted = nullptr;
    m_events.UpdateViews(kHintBreakpoints);
}

} // namespace mapwrightclassic
