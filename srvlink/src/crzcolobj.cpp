// The collaboration object: its server references, its ports and template
// name, its run state, and the run control (run, pause, stop and shut down,
// the last two on a stop thread).
#include "crzserver_p.h"

#include <srvlink2/cdatamanager.h>
#include <srvlink2/crzboref.h>
#include <srvlink2/crzcolobj.h>
#include <srvlink2/crzserver.h>
#include <srvlink2/reporter.h>

#include "srvlinkres.h"

#include <afx/msgbox.h>
#include <win/sync.h>
#include <win/thread.h>

#include <IdlStubs.hh>

#include <chrono>
#include <thread>

namespace srvlink2 {

// Keeps one collaboration in step with two remote sides: a repository reference used for its
// ports, template name and saving, and an engine reference that is nil while the engine does not
// have it loaded. get_orb_ptr fetches both, and IcollaborationState turns the engine's answer into
// the object state, which in turn decides whether get_orb_ptr asks the engine again. Run loads and
// activates, or resumes; Stop and ShutDown share one path that unloads on a thread of its own.
// While that thread works, m_bStopping makes the object count as dead, so no references are
// fetched for it.
IMPLEMENT_DYNAMIC(CRZColObj, CRZObj)

namespace {

const char* const kStateStopped = "Stopped";
const char* const kStatePaused = "Paused";
const char* const kStateRunning = "Running";
const char* const kStateTimerWait = "TimerWait";
const char* const kStateNotLoaded = "Not Loaded";
const char* const kStateUnknown = "Unknown";

// How often getTemplateName looks whether the stop thread has ended.
constexpr auto kStopPoll = std::chrono::milliseconds(10);

// The object states used here are 0 for ports left unbound or an unrecognised engine value, 1 for
// stopped, 2 for paused or waiting on a timer, and 3 for running. The cast checks no range.
_E_QvObjState ObjState(int value)
{
    return static_cast<_E_QvObjState>(value);
}

// One string argument is passed, so the resource text may hold at most one string placeholder.
void ShowFormatted(unsigned nID, const char* pszArgument)
{
    CString text;
    text.Format(SrvlinkLoadString(nID), pszArgument);
    ReportMessage(text, MB_OK);
}

} // namespace

// A parent that is not a CRZServer becomes null through the cast. Reading the state here may
// already make remote calls and load the ports.
CRZColObj::CRZColObj(const char* pszName, CRZObj* pServer)
    : CRZObj(pszName, dynamic_cast<CRZServer*>(pServer), RZ_STATE_NEW)
{
    IcollaborationState();
}

CRZColObj::~CRZColObj()
{
    // The stop thread is asked to tell no one of its end (the object goes)
    // and joined: it uses this object until it ends. The unload it was
    // started for is still made.
    if (m_hStopThread != nullptr) {
        m_bCancelStop = 1;
        WaitForSingleObject(m_hStopThread, INFINITE);
        CloseHandle(m_hStopThread);
        m_hStopThread = nullptr;
    }
    delete_borefs();
}

int CRZColObj::is_dead()
{
    return m_bStopping != 0 || m_bDead != 0 ? 1 : 0;
}

// Returns 1 when the repository reference is there, even if the engine reference is nil, so
// callers must test m_pRuntime before using it. A non-zero force fetches both again.
int CRZColObj::get_orb_ptr(int force)
{
    if (is_dead())
        return 0;
    CRZServer* pServer = m_pServer;
    if (pServer == nullptr || CORBA::is_nil(pServer->GetISession()) || CORBA::is_nil(pServer->GetIEngine()))
        return 0;
    if (force != 0 || CORBA::is_nil(m_pRepos.in())) {
        IdlStubs::IReposCollaboration_var repos;
        IdlStubs::IReposSession_ptr session = pServer->GetISession();
        if (!GuardedCall("get_orb_ptr", CallVariant::Pattern, [&] { repos = session->IgetCollaboration(m_strName); }))
            return 0;
        if (!CORBA::is_nil(repos))
            m_pRepos = repos._retn();
        // An information answer without an object leaves nothing to call.
        if (CORBA::is_nil(m_pRepos.in()))
            return 0;
    }
    const int state = m_eObjState;
    // In states 0 and 1 the engine is asked each time, because the collaboration may have been
    // loaded since. In states 2 and 3 a reference already held is kept unless force is set.
    if (force != 0 || CORBA::is_nil(m_pRuntime.in()) || state == 0 || state == 1) {
        IdlStubs::ICollaboration_var runtime;
        IdlStubs::IEngine_ptr engine = pServer->GetIEngine();
        ServerFailure failure;
        // A server error means the engine does not have it loaded; server
        // exceptions reach the caller.
        GuardedCall(
            "", CallVariant::Silent, [&] { runtime = engine->IgetCollaboration(m_strName); }, &failure,
            CATCH_SYSTEM | CATCH_SERVER_ERROR);
        if (failure.kind == ServerFailure::System) {
            display_corba_error(*failure.AsSystem());
            return 0;
        }
        m_pRuntime = failure.kind == ServerFailure::ServerError ? IdlStubs::ICollaboration::_nil() : runtime._retn();
    }
    return 1;
}

void CRZColObj::reset_orb_ptr()
{
    m_pRepos = IdlStubs::IReposCollaboration::_nil();
    m_pRuntime = IdlStubs::ICollaboration::_nil();
    // The port objects stay in the array for now; clearing the flag makes the next
    // refresh_borefs(0) rebuild them.
    m_bBorefsLoaded = 0;
}

// The caller owns the returned reference and must release it. It is nil when nothing is loaded or
// the call fails.
IdlStubs::ICollaborationState_ptr CRZColObj::get_costate()
{
    if (CORBA::is_nil(m_pRuntime.in()))
        return IdlStubs::ICollaborationState::_nil();
    IdlStubs::ICollaborationState_var state;
    if (!GuardedCall("get_costate", CallVariant::Pattern, [&] { state = m_pRuntime->IgetState(); }))
        return IdlStubs::ICollaborationState::_nil();
    return state._retn();
}

// --- Ports and template. ---

CArray<CRZBORef*, CRZBORef*>& CRZColObj::get_borefs(int refresh)
{
    refresh_borefs(refresh);
    return m_borefs;
}

// A reload deletes the old port objects, so port pointers taken earlier must not be used after it.
// If the enumeration fails halfway, the ports read so far stay in the array but the flag stays 0,
// and the next call starts over.
int CRZColObj::refresh_borefs(int force)
{
    if (force == 0 && m_bBorefsLoaded != 0)
        return 1;
    if (Unavailable())
        return 0;
    WaitCursor wait;
    delete_borefs();
    const bool ok = GuardedCall("refresh_borefs", CallVariant::Pattern, [&] {
        IdlStubs::IReposBusObjRefEnum_var ports = m_pRepos->IgetAllBusObjRefs();
        while (ports->IhasMoreElements()) {
            IdlStubs::IReposBusObjReference_var reference = ports->InextElement();
            CORBA::String_var name = reference->IbusObjName();
            auto* port = new CRZBORef(name.in(), this, reference._retn());
            // Added before its Refresh, so that delete_borefs can still free the port if Refresh
            // throws.
            m_borefs.Add(port);
            port->Refresh(force);
        }
    });
    m_bBorefsLoaded = ok ? 1 : 0;
    return m_bBorefsLoaded;
}

void CRZColObj::delete_borefs()
{
    for (INT_PTR i = 0; i < m_borefs.GetSize(); ++i)
        delete m_borefs[i];
    m_borefs.RemoveAll();
}

// Stops at the first unbound port; an empty port list gives 1.
int CRZColObj::is_all_boref_bound()
{
    CArray<CRZBORef*, CRZBORef*>& ports = get_borefs(0);
    for (INT_PTR i = 0; i < ports.GetSize(); ++i) {
        ports[i]->Refresh(0);
        if (!ports[i]->IsConfigured())
            return 0;
    }
    return 1;
}

CString CRZColObj::IfromTemplate()
{
    if (Unavailable())
        return CString();
    CString name;
    if (!GuardedCall("", CallVariant::Pattern, [&] {
            CORBA::String_var text = m_pRepos->IfromTemplate();
            name = text.in();
        }))
        return CString();
    return name;
}

// Unlike IfromTemplate, this keeps the first name it gets. It waits for a running stop thread
// first, because a stopping object counts as dead and get_orb_ptr would refuse it.
CString CRZColObj::getTemplateName()
{
    if (!m_strTemplateName.IsEmpty())
        return m_strTemplateName;
    while (IsStopThreadRunning())
        std::this_thread::sleep_for(kStopPoll);
    if (!Unavailable()) {
        CString name;
        if (GuardedCall("IfromTemplate", CallVariant::Pattern, [&] {
                CORBA::String_var text = m_pRepos->IfromTemplate();
                name = text.in();
            }))
            m_strTemplateName = name;
    }
    return m_strTemplateName;
}

CRZTemplate* CRZColObj::GetTemplate()
{
    const CString name = IfromTemplate();
    if (name.IsEmpty() || m_pServer == nullptr)
        return nullptr;
    CDataManager* pManager = m_pServer->GetDataManager();
    return pManager ? pManager->GetTemplate(name) : nullptr;
}

// --- State and run control. ---

CRZColObj::STATE CRZColObj::IcollaborationState()
{
    getTemplateName();
    if (Unavailable()) {
        m_eObjState = ObjState(1);
        return STATE_STOPPED;
    }
    m_eObjState = ObjState(1);
    if (CORBA::is_nil(m_pRuntime.in())) {
        if (!is_all_boref_bound())
            m_eObjState = ObjState(0);
        return STATE_STOPPED;
    }
    CORBA::Long value = STATE_STOPPED;
    if (!GuardedCall("", CallVariant::Pattern, [&] {
            IdlStubs::ICollaborationState_var state = m_pRuntime->IgetState();
            value = state->IcollaborationStateValue();
        }))
        value = STATE_STOPPED;
    switch (value) {
    case STATE_STOPPED: m_eObjState = ObjState(is_all_boref_bound() ? 1 : 0); break;
    case STATE_PAUSED:
    case STATE_TIMER_WAIT: m_eObjState = ObjState(2); break;
    case STATE_RUNNING:
    case STATE_RUNNING_2: m_eObjState = ObjState(3); break;
    default: m_eObjState = ObjState(0); break;
    }
    return static_cast<STATE>(value);
}

CString CRZColObj::get_state_name(STATE eState)
{
    switch (eState) {
    case STATE_STOPPED: return kStateStopped;
    case STATE_PAUSED: return kStatePaused;
    case STATE_RUNNING:
    case STATE_RUNNING_2: return kStateRunning;
    case STATE_TIMER_WAIT: return kStateTimerWait;
    case STATE_NOT_LOADED: return kStateNotLoaded;
    default: return kStateUnknown;
    }
}

int CRZColObj::CanConfigure()
{
    const STATE state = IcollaborationState();
    return state == STATE_STOPPED || state == STATE_NOT_LOADED ? 1 : 0;
}

// Returns 1 without a call when the collaboration is already running or waiting on a timer.
int CRZColObj::Run()
{
    WaitCursor wait;
    if (Unavailable())
        return 0;
    if (!is_all_boref_bound()) {
        ShowFormatted(IDS_COLLAB_PORT_NOT_CONFIGURED, m_strName);
        return 0;
    }
    const STATE state = IcollaborationState();
    if (state == STATE_NOT_LOADED || state == STATE_STOPPED) {
        IdlStubs::ICollaboration_var runtime;
        IdlStubs::IEngine_ptr engine = m_pServer->GetIEngine();
        if (!GuardedCall("Load Collaboration", CallVariant::Pattern,
                         [&] { runtime = engine->IloadCollaboration(m_strName); }) ||
            CORBA::is_nil(runtime)) {
            m_pRuntime = IdlStubs::ICollaboration::_nil();
            return 0;
        }
        // Iactivate works on m_pRuntime, so the new reference has to be stored first.
        m_pRuntime = runtime._retn();
        return Iactivate();
    }
    if (state == STATE_PAUSED)
        return Iresume();
    return 1;
}

int CRZColObj::Pause()
{
    WaitCursor wait;
    const STATE state = IcollaborationState();
    if (state == STATE_RUNNING || state == STATE_RUNNING_2)
        return Isuspend();
    return 1;
}

int CRZColObj::Stop()
{
    return Stop(1);
}

int CRZColObj::ShutDown()
{
    return Stop(0);
}

// Returning 1 means the stop is under way, not finished. A second request during it changes
// nothing: ShutDown after Stop leaves m_nUnload at 1.
int CRZColObj::Stop(int unload)
{
    WaitCursor wait;
    if (IsStopThreadRunning())
        return 1;
    // While stopping the object counts as dead and as stopped.
    m_bStopping = 1;
    m_eObjState = ObjState(1);
    m_nUnload = unload;
    if (!StopInThread()) {
        m_bStopping = 0;
        return 0;
    }
    if (m_pServer != nullptr)
        m_pServer->reset_all_co_orb_ptrs();
    return 1;
}

int CRZColObj::StopInThread()
{
    if (IsStopThreadRunning()) {
        ShowFormatted(IDS_COLLAB_STOP_RUNNING, m_strName);
        return 0;
    }
    m_bCancelStop = 0;
    // Started suspended so that the priority and m_hStopThread are in place before the thread runs
    // its first line.
    HANDLE thread = CreateThread(nullptr, 0, &CRZColObj::StopThreadMain, this, CREATE_SUSPENDED, nullptr);
    if (thread == nullptr)
        return 0;
    SetThreadPriority(thread, THREAD_PRIORITY_TIME_CRITICAL);
    m_hStopThread = thread;
    ResumeThread(thread);
    return 1;
}

DWORD CRZColObj::StopThreadMain(LPVOID pParam)
{
    auto* self = static_cast<CRZColObj*>(pParam);
    if (self == nullptr)
        return 0;
    CRZServer* pServer = self->m_pServer;
    int result = 0;
    // The object is stopping, so its state is "stopped" without asking the
    // engine: the unload is always made.
    if (pServer != nullptr)
        result = pServer->IunloadCollaboration(self->m_strName, self->m_nUnload);
    // Cleared before the notification, so that a listener asking for the state does not find the
    // object still stopping.
    self->m_bStopping = 0;
    if (result != 0 && pServer != nullptr && self->m_bCancelStop == 0)
        if (CDataManager* pManager = pServer->GetDataManager())
            pManager->OnObjectStateChange(QVOBJ_COLLABORATION, self);
    return static_cast<DWORD>(result);
}

// Also cleans up: the first call after the thread has ended closes the handle and sets it to null,
// which lets StopInThread start a new one.
int CRZColObj::IsStopThreadRunning()
{
    if (m_hStopThread == nullptr)
        return 0;
    DWORD code = 0;
    if (GetExitCodeThread(m_hStopThread, &code) && code == STILL_ACTIVE)
        return 1;
    WaitForSingleObject(m_hStopThread, INFINITE);
    CloseHandle(m_hStopThread);
    m_hStopThread = nullptr;
    return 0;
}

int CRZColObj::Iactivate()
{
    if (Unavailable() || CORBA::is_nil(m_pRuntime.in()))
        return 0;
    return GuardedCall("", CallVariant::Pattern, [&] { m_pRuntime->Iactivate(); }) ? 1 : 0;
}

int CRZColObj::Isuspend()
{
    if (Unavailable() || CORBA::is_nil(m_pRuntime.in()))
        return 0;
    return GuardedCall("", CallVariant::Pattern, [&] { m_pRuntime->Isuspend(false); }) ? 1 : 0;
}

int CRZColObj::Iresume()
{
    if (Unavailable() || CORBA::is_nil(m_pRuntime.in()))
        return 0;
    return GuardedCall("", CallVariant::Pattern, [&] { m_pRuntime->Iresume(); }) ? 1 : 0;
}

int CRZColObj::Ideactivate()
{
    if (Unavailable() || CORBA::is_nil(m_pRuntime.in()))
        return 0;
    const bool ok = GuardedCall("", CallVariant::Pattern, [&] { m_pRuntime->Ideactivate(); });
    // Dropped even when the call failed, so the next get_orb_ptr asks the engine afresh.
    m_pRuntime = IdlStubs::ICollaboration::_nil();
    return ok ? 1 : 0;
}

int CRZColObj::Isave()
{
    if (Unavailable())
        return 0;
    IdlStubs::IReposSession_ptr session = m_pServer->GetISession();
    if (!GuardedCall("Collaboration Save", CallVariant::Pattern, [&] { session->IsaveCollab(m_pRepos.in()); }))
        return 0;
    // Saving may follow a change of ports, so the state is read again: binding the last open port
    // of a collaboration that is not loaded moves it from 0 to 1. The result of this reading does
    // not affect the return value.
    IcollaborationState();
    return 1;
}

} // namespace srvlink2
