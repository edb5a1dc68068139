// The server facade: project mode through the console's data managers and
// bridge, native mode through Tarnlink.
#include <mapwrightcore/chbxwindowside.h>

#include <utils/ztstringarray.h>
#include <mapwrightcore/czthbxserver.h>

#include <blockwright/ccompilemessages.h>
#include <srvlink2/cdatamanager.h>
#include <srvlink2/crzbusobjdef.h>
#include <srvlink2/reporter.h>
#include <srvlink2/ztcommsexception.h>
#include <srvlink2/ztsysdesk.h>
#include <tarnlink/cserverdm.h>
#include <tarnlink/ctarnmap.h>

#include <afx/cmapstringtoptr.h>
#include <afx/cstringlist.h>

#include <QCoreApplication>
#include <QThread>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <memory>
#include <mutex>
#include <utility>
#include <vector>

namespace mapwright {

using srvlink2::CDataManager;
using srvlink2::ZtCommsException;
using srvlink2::ztSysdesk;
using tarnlink::CServerDM;
using tarnlink::CTarnMap;

namespace {

// Appends to names without clearing it, so callers empty it first when they want just this list. A
// null list adds nothing, and the list itself is left alone, unlike the arrays that
// TakeBridgeArray frees.
void AppendList(CStringArray& names, const CStringList* pList)
{
    if (pList == nullptr)
        return;
    // GetNext returns the current element and moves pos on; pos turns null after the last one, and
    // an empty list starts with null.
    for (POSITION pos = pList->GetHeadPosition(); pos != nullptr;)
        names.Add(pList->GetNext(pos));
}

// Copies a new array of the bridge into the names and frees it.
void TakeBridgeArray(CString* pNames, int nCount, CStringArray& names)
{
    // A null array adds nothing even when nCount is above zero.
    for (int i = 0; i < nCount && pNames != nullptr; ++i)
        names.Add(pNames[i]);
    // The bridge frees its own array, with the same count it reported, so nCount must reach this
    // point unchanged. Callers must not touch pNames afterwards.
    ztSysdesk::free(pNames, nCount);
}

// The identities in name order (the list kept in that order too).
void SortIdentities(srvlink2::MapIdentityArray* pIdentities, std::vector<srvlink2::MapIdentity>& sorted)
{
    // A null array is treated as no maps: sorted stays as it came in.
    if (pIdentities == nullptr)
        return;
    // sorted has to come in empty. The write-back below runs over sorted.size() entries, so
    // anything already in the vector would push it past the end of the array.
    for (INT_PTR i = 0; i < pIdentities->GetSize(); ++i)
        sorted.push_back(pIdentities->ElementAt(i));
    // The comparison ignores case, and the stable sort keeps names that differ just in case, such
    // as "Order" and "ORDER", in the order they were given.
    std::stable_sort(sorted.begin(), sorted.end(), [](const srvlink2::MapIdentity& a, const srvlink2::MapIdentity& b) {
        return a.m_strName.CompareNoCase(b.m_strName) < 0;
    });
    // The array passed in is reordered in place, so its owner sees the new order as well.
    for (size_t i = 0; i < sorted.size(); ++i)
        pIdentities->ElementAt(static_cast<INT_PTR>(i)) = sorted[i];
}

CHBXWindowSide& Side()
{
    return GetHBXWindowSide();
}

} // namespace

// One call to the server made aside, between the window thread (the
// caller) and the thread that runs it.
struct CZTHBXServer::CServerCall {
    // Guards the three flags below, which are read and written from both threads.
    std::mutex mutex;
    std::condition_variable changed;
    bool bEnded = false;   // the work returned: the session is free again
    bool bGivenUp = false; // the caller stopped waiting before the results were kept
    bool bKept = false;    // the caller takes the work's results

    // On the call's thread, once its results are written: whether the
    // caller takes them (from now on it will); false: nobody does, and the
    // work undoes what it opened.
    bool Keep()
    {
        // Keep and GiveUp settle a race under one mutex, and whichever comes first wins: bKept and
        // bGivenUp can never both be true. If the person cancels first, a later Keep returns
        // false; if Keep comes first, a later GiveUp returns true and the caller uses the results.
        // Repeating Keep gives the same answer, which matters because LogToServer's work calls it
        // and RunServerCall calls it again afterwards.
        std::lock_guard<std::mutex> lock(mutex);
        if (!bGivenUp)
            bKept = true;
        return bKept;
    }
    // On the caller's, when it stops waiting: whether the results were kept.
    bool GiveUp()
    {
        // Does not stop the work, which runs on to its end; it just settles that nobody will take
        // the results.
        std::lock_guard<std::mutex> lock(mutex);
        if (!bKept)
            bGivenUp = true;
        return bKept;
    }
    void End()
    {
        // The flag is set under the mutex, so a waiter cannot test it, miss the notification and
        // then sleep on.
        std::lock_guard<std::mutex> lock(mutex);
        bEnded = true;
        changed.notify_all();
    }
    bool HasEnded()
    {
        std::lock_guard<std::mutex> lock(mutex);
        return bEnded;
    }
    // Returns false when nMs pass first, so a waiting loop can ask again. The predicate is tested
    // before sleeping, which covers an End that came earlier, and again after a spurious wake-up.
    bool WaitEnded(unsigned long nMs)
    {
        std::unique_lock<std::mutex> lock(mutex);
        return changed.wait_for(lock, std::chrono::milliseconds(nMs), [this] { return bEnded; });
    }
};

CZTHBXServer::CZTHBXServer() = default;

CZTHBXServer::~CZTHBXServer()
{
    // Runs while the members are still alive, since ending the server and console connections uses
    // them.
    Disconnect();
}

// ---- calls to the server made aside ----

namespace {

const char* const kServerPeer = "the server";

// Whether a server call made here runs aside: on the application's thread.
bool CallsGoAside()
{
    // Without an application there is no window to keep answering, so calls then run directly in
    // the caller, as they do on other threads.
    QCoreApplication* pApp = QCoreApplication::instance();
    return pApp != nullptr && QThread::currentThread() == pApp->thread();
}

} // namespace

// Returns true when the session can be used for a new call, and false when the wait for an earlier
// call ended in some other way. The shared pointer is copied first, so the earlier call's record
// stays alive through the wait whatever happens to m_pServerCall.
bool CZTHBXServer::AwaitServerCall()
{
    // A call given up before may still hold the session: it ends within
    // its time-outs and is waited for first (the person may cancel).
    const std::shared_ptr<CServerCall> pEarlier = m_pServerCall;
    if (pEarlier == nullptr || pEarlier->HasEnded() || !CallsGoAside())
        return true;
    // Just CallWait::Ended means that the session is free; after a cancelled wait the earlier call
    // still holds it.
    return srvlink2::GetReporter().WaitForCall([pEarlier](unsigned long nMs) { return pEarlier->WaitEnded(nMs); }, 0,
                                               kServerPeer, nullptr, nullptr) == srvlink2::CallWait::Ended;
}

// Runs work on another thread while the window keeps answering, or directly when CallsGoAside says
// no. True means that the work's results count; false means that they must be ignored, with
// m_bCallGivenUp set. Work that was given up runs on after this method has returned, so it must
// capture its inputs by value and write its results through shared pointers: a reference to a
// caller's local would dangle.
bool CZTHBXServer::RunServerCall(std::function<void(CServerCall&)> work, bool bEndsSession)
{
    auto pCall = std::make_shared<CServerCall>();
    m_bCallGivenUp = false;
    if (!CallsGoAside()) {
        // The caller waits here by running the work itself, so nobody can give it up: a Keep
        // inside the work returns true, and the call need not be stored in m_pServerCall.
        work(*pCall);
        return true;
    }
    if (!AwaitServerCall()) {
        // The earlier call still holds the session, so the new work is not started at all.
        m_bCallGivenUp = true;
        return false;
    }
    // Stored before the work starts, so that SessionOpen, SessionFree and AwaitServerCall see the
    // session as taken if they are asked while the window answers.
    m_pServerCall = pCall;
    // A call that ends the session has ended it for the window from its
    // start, also when it is given up.
    if (bEndsSession)
        m_bSessionSeen = false;
    // The session as it is once the call ended (or as before, while it
    // runs on given up).
    struct Seen {
        // The destructor runs on each return below. For an ended call SessionOpen asks the
        // server's data manager afresh; for one still running it leaves m_bSessionSeen as it is.
        CZTHBXServer& server;
        ~Seen() { server.SessionOpen(); }
    } seen{*this};
    // The lambda owns the work and shares pCall, so both outlive this method when the call is
    // given up.
    const srvlink2::CallWait end = srvlink2::RunCallWaiting(
        [pCall, work = std::move(work)] {
            // A destructor marks the end even if the work throws; without it AwaitServerCall would
            // go on waiting for a call that had already stopped. It runs after the Keep below, so
            // an ended call has settled its results first.
            struct Ended {
                CServerCall& call;
                ~Ended() { call.End(); }
            } ended{*pCall};
            work(*pCall);
            // Covers work that does not call Keep itself. A cancel that arrives after this line
            // comes too late: GiveUp returns true and RunServerCall reports success.
            pCall->Keep();
        },
        0, kServerPeer);
    if (end == srvlink2::CallWait::Ended)
        return true;
    // Cancelled (or refused): the results count only if they were kept
    // before the person gave up.
    if (end != srvlink2::CallWait::Refused && pCall->GiveUp())
        return true;
    // Reached when the call was refused, or when it was cancelled before Keep.
    m_bCallGivenUp = true;
    return false;
}

bool CZTHBXServer::SessionFree()
{
    // Tests without waiting, unlike AwaitServerCall. It lets BusObjExists and GetBusObjDef read
    // what was loaded earlier without running into a call that still uses the data manager.
    return m_pServerCall == nullptr || m_pServerCall->HasEnded();
}

bool CZTHBXServer::SessionOpen()
{
    // While a call runs, the data manager belongs to its thread, so the answer is the last one
    // remembered. During a log-on that is false, because RunServerCall cleared it for a call that
    // ends the session.
    if (m_pServerCall != nullptr && !m_pServerCall->HasEnded())
        return m_bSessionSeen;
    // With the session free the data manager is asked, and its answer is remembered for the time
    // of the next call.
    m_bSessionSeen = CServerDM::GetServerDM()->IsConnected();
    return m_bSessionSeen;
}

// ---- guards and reports ----

CString CZTHBXServer::ProjectOf(const char* pszProject) const
{
    // Null selects the current project. An empty string is not null and is passed on as an empty
    // project name.
    return pszProject != nullptr ? CString(pszProject) : m_strProject;
}

void CZTHBXServer::Trace(const CString& strLine)
{
    Side().Trace(strLine);
}

void CZTHBXServer::ReportComms(ZtCommsException* pException)
{
    // Takes ownership: the exceptions are thrown by pointer, and this deletes them when the method
    // ends. A catch block that calls ReportComms must not use or delete the pointer afterwards. A
    // null pointer gives an empty message.
    std::unique_ptr<ZtCommsException> owned(pException);
    const CString strMessage = pException != nullptr ? pException->getMessage() : CString();
    if (Side().HasMainWindow())
        Trace("\t>>> " + strMessage);
    Side().ReportCommsError(strMessage);
}

CZTHBXServer::CConsoleCheckScope::CConsoleCheckScope(CZTHBXServer& server) : m_server(server)
{
    // Scopes are counted, so they may nest. While at least one is open, a console once seen
    // connected is not asked again, which spares a run of guarded calls the repeated question.
    ++m_server.m_nConsoleScopes;
}

CZTHBXServer::CConsoleCheckScope::~CConsoleCheckScope()
{
    // Just the outermost scope forgets the answer; an inner one that ends leaves it for the scope
    // around it.
    if (--m_server.m_nConsoleScopes == 0)
        m_server.m_bConsoleSeen = false;
}

// Makes sure of a console connection before a project-mode call, logging on if needed. A positive
// answer is remembered inside a scope; a negative one is not, so the next guard asks again.
bool CZTHBXServer::ConsoleGuard()
{
    if (m_nConsoleScopes > 0 && m_bConsoleSeen)
        return true;
    int nConnected = 0;
    try {
        nConnected = CDataManager::IsConnected();
    } catch (ZtCommsException* e) {
        // A failed question counts as not connected: nConnected stays 0 and the log-on below is
        // tried. The exception is deleted here because it does not go through ReportComms.
        delete e;
    }
    if (nConnected != 0 && m_nConsoleScopes > 0)
        m_bConsoleSeen = true;
    // LogOnSysdesk is told not to report, since the next line does so; with true the person would
    // get the log-on failure twice.
    if (nConnected == 0 && !LogOnSysdesk(false)) {
        ReportSysdeskLogOnFailed();
        return false;
    }
    return true;
}

bool CZTHBXServer::ServerGuard()
{
    // A server known to be silent is not asked: the call would hold the
    // window thread until its time-out.
    if (m_bServerSilent)
        return false;
    // Given up before and still running: the session is that call's.
    if (!AwaitServerCall())
        return false;
    // Comes last on purpose: with no earlier call in the way, the answer is current. A missing
    // session is reported here, while a silent server or a wait given up returns false without
    // this report.
    if (SessionOpen())
        return true;
    Side().ReportServerNotConnected();
    return false;
}

// ---- connection and project state ----

bool CZTHBXServer::SetNativeMode(bool bNative)
{
    // Working with the server, the program does not watch the console.
    if (bNative)
        StopConsoleWatch();
    // Going back to project mode starts no console watch here; that happens in LogToSysdesk.
    m_bNativeMode = bNative;
    return true;
}

bool CZTHBXServer::IsConnected()
{
    return m_bNativeMode ? SessionOpen() : IsSysdeskConnected();
}

bool CZTHBXServer::CheckConnection(bool bReport)
{
    // The modes differ: project mode tries to log on, while native mode just tests the session, as
    // it would need a server name and user to open one.
    if (!m_bNativeMode)
        return LogOnSysdesk(bReport);
    if (SessionOpen())
        return true;
    if (bReport)
        Side().ReportServerNotConnected();
    return false;
}

bool CZTHBXServer::IsSysdeskConnected()
{
    // Inside a check scope the remembered answer is used. Otherwise this asks the console, reports
    // a communication error and returns false, but does not log on as ConsoleGuard does.
    if (m_nConsoleScopes > 0 && m_bConsoleSeen)
        return true;
    try {
        const bool bConnected = CDataManager::IsConnected() != 0;
        if (bConnected && m_nConsoleScopes > 0)
            m_bConsoleSeen = true;
        return bConnected;
    } catch (ZtCommsException* e) {
        ReportComms(e);
    }
    return false;
}

bool CZTHBXServer::IsConsoleSilent() const
{
    // In native mode the console is not in use, so the answer is false whatever its state.
    return !m_bNativeMode && !ztSysdesk::IsConsoleAnswering();
}

bool CZTHBXServer::IsServerConnected()
{
    return SessionOpen();
}

bool CZTHBXServer::InitSysdesk()
{
    try {
        ztSysdesk::init("Mapwright");
        return true;
    } catch (ZtCommsException* e) {
        ReportComms(e);
    }
    return false;
}

void CZTHBXServer::RegisterForNotices(CWnd* pWnd)
{
    if (pWnd != nullptr)
        CDataManager::InitInstance()->UniteObject(nullptr, Side().GetWindowHandle(pWnd));
}

bool CZTHBXServer::LogToSysdesk()
{
    // An existing connection just gets its watch started; the main window is not registered again
    // and OnSysdeskConnected is not repeated.
    if (IsSysdeskConnected()) {
        StartConsoleWatch();
        return true;
    }
    try {
        if (Side().HasMainWindow())
            CDataManager::InitInstance()->UniteObject(nullptr, Side().GetMainWindow());
        // The main window is registered before the log-on. A result of zero is a failure without
        // an exception: its text goes to the trace, and the caller decides whether to show a
        // message.
        if (CDataManager::LogToSysdesk() != 0) {
            Side().OnSysdeskConnected();
            StartConsoleWatch();
            return true;
        }
        if (Side().HasMainWindow())
            Trace("\t>>> Last Error: " + CDataManager::GetLastErrorMsg());
    } catch (ZtCommsException* e) {
        ReportComms(e);
    }
    return false;
}

bool CZTHBXServer::LogOnSysdesk(bool bReport)
{
    const bool bLoggedOn = LogToSysdesk();
    if (!bLoggedOn && bReport)
        ReportSysdeskLogOnFailed();
    return bLoggedOn;
}

void CZTHBXServer::ReportSysdeskLogOnFailed()
{
    // A console that does not answer is no log-on failure: the person is
    // told why, and that trying again once it answers is enough.
    if (!ztSysdesk::IsConsoleAnswering()) {
        Side().ReportCommsError(CDataManager::GetLastErrorMsg());
        return;
    }
    Side().ReportSysdeskLogOnFailed();
}

// Replaces the current server session with a new one in a single call made aside. The old session
// ends first because both go through the same data manager.
bool CZTHBXServer::LogToServer(const CString& strServer, const CString& strUser, const CString& strPassword)
{
    // The session open before ends first, bounded when its server stopped
    // answering (a reconnection after the server was restarted); both run
    // aside, so the window answers while the server is slow or stopped.
    const bool bKnownSilent = m_bServerSilent;
    // The silent flag was copied above because it is cleared here, before EndSession gets to use
    // it. The watch is taken out of this object and moved into the work.
    std::shared_ptr<suite::CAnswerWatch> pWatch = TakeServerWatch();
    m_bServerSilent = false;
    auto pLoggedOn = std::make_shared<bool>(false);
    // Strings are captured by value, the old server's name among them, because the work may
    // outlive this method and m_strServer is replaced after a success.
    const bool bRan = RunServerCall(
        [pWatch = std::move(pWatch), strOld = m_strServer, bKnownSilent, strServer, strUser, strPassword,
         pLoggedOn](CServerCall& call) {
            // Keep is asked straight after the log-on. If the person gave up while it ran, Keep
            // returns false and a session just opened is closed again.
            EndSession(pWatch, strOld, bKnownSilent);
            CServerDM* pServerDM = CServerDM::GetServerDM();
            *pLoggedOn = pServerDM->LogToServer(strServer, strUser, strPassword);
            // Given up: nobody takes the session it opened.
            if (!call.Keep() && *pLoggedOn)
                pServerDM->Disconnect();
        },
        true);
    if (!bRan || !*pLoggedOn)
        return false;
    // Stored after a success, so a failed attempt leaves the earlier values in place. DeployMap
    // passes all three on later.
    m_strServer = strServer;
    m_strUser = strUser;
    m_strPassword = strPassword;
    StartServerWatch();
    return true;
}

bool CZTHBXServer::Disconnect()
{
    DisconnectServer();
    DisconnectSysdesk();
    return true;
}

void CZTHBXServer::DisconnectSysdesk()
{
    // Comes before the early return, so the watch stops even when the console was not started or
    // is no longer connected.
    StopConsoleWatch();
    // Never started: nothing to end (and no console to ask).
    if (!ztSysdesk::IsStarted() || !IsSysdeskConnected())
        return;
    srvlink2::WaitCursor wait;
    try {
        // The counterpart of UniteObject in LogToSysdesk, made while the connection is still open.
        if (Side().HasMainWindow())
            CDataManager::InitInstance()->DisbandObject(nullptr, Side().GetMainWindow());
        CDataManager::Disconnect(false);
        // Told after Disconnect returned; if that throws, the window side gets the communication
        // error instead.
        Side().OnSysdeskDisconnected();
    } catch (ZtCommsException* e) {
        ReportComms(e);
    }
}

bool CZTHBXServer::SetSysdeskProject(const char* pszProject)
{
    const CString strProject = pszProject != nullptr ? CString(pszProject) : CString();
    // Null and an empty string both count as no project here, and choosing the current project
    // again sends no notice.
    if (strProject == m_strProject)
        return true;
    // Set before the notice, so calls made while it is handled already use the new project.
    m_strProject = strProject;
    Side().OnProjectChanged(strProject);
    return true;
}

bool CZTHBXServer::RefreshAll()
{
    if (m_bNativeMode) {
        auto pDone = std::make_shared<bool>(false);
        // The order of the operands matters: *pDone is read last, once RunServerCall has said that
        // the results count.
        return ServerGuard() &&
               RunServerCall([pDone](CServerCall&) { *pDone = CServerDM::GetServerDM()->Refresh(); }) && *pDone;
    }
    if (!ConsoleGuard())
        return false;
    try {
        CDataManager::InitInstance(m_strProject)->Refresh();
        return true;
    } catch (ZtCommsException* e) {
        ReportComms(e);
    }
    return false;
}

bool CZTHBXServer::RefreshObjects(_E_QvObjType kind, const char* pszProject)
{
    // Tests the connection without logging on, unlike the methods that use ConsoleGuard. A missing
    // connection just returns false.
    if (!IsSysdeskConnected())
        return false;
    try {
        CDataManager::InitInstance(ProjectOf(pszProject))->Refresh(kind);
        return true;
    } catch (ZtCommsException* e) {
        ReportComms(e);
    }
    return false;
}

bool CZTHBXServer::DeleteObject(_E_QvObjType kind, const CString& strName, const char* pszProject)
{
    if (!IsSysdeskConnected())
        return false;
    try {
        return CDataManager::InitInstance(ProjectOf(pszProject))->DeleteObject(kind, strName, 0) != 0;
    } catch (ZtCommsException* e) {
        ReportComms(e);
    }
    return false;
}

// ---- business objects and relationships ----

bool CZTHBXServer::BusObjExists(const CString& strName, bool bRefresh, const char* pszProject)
{
    // The existence test is IsUnique turned round: a name that is not unique is already taken.
    // With a silent server and bRefresh set, the earlier list is not good enough, so ServerGuard
    // is reached and returns false.
    if (m_bNativeMode) {
        // A server known to be silent is not asked: what was listed before
        // still tells (a drop onto the canvas needs no server).
        if (m_bServerSilent && !bRefresh)
            return SessionFree() && CServerDM::GetServerDM()->IsListedBO(strName);
        if (!ServerGuard())
            return false;
        auto pExists = std::make_shared<bool>(false);
        return RunServerCall([pExists, strName, bRefresh](CServerCall&) {
                   CServerDM* pServer = CServerDM::GetServerDM();
                   // The list is refreshed first, within the same call, so IsUnique judges by the
                   // new names.
                   if (bRefresh)
                       pServer->RefreshBONames(true);
                   *pExists = !pServer->IsUnique(QVOBJ_BUSINESS_OBJECT, strName);
               }) &&
               *pExists;
    }
    if (!ConsoleGuard())
        return false;
    try {
        CDataManager* pDm = CDataManager::InitInstance(ProjectOf(pszProject));
        if (bRefresh)
            pDm->RefreshBONames(1);
        else
            pDm->RefreshBONames(0); // listed once before the cache is asked
        // This IsUnique returns a number: 0 means the name is taken, so the object exists.
        return pDm->IsUnique(QVOBJ_BUSINESS_OBJECT, strName) == 0;
    } catch (ZtCommsException* e) {
        ReportComms(e);
    }
    return false;
}

bool CZTHBXServer::GetBusObjNames(CStringArray& names, bool bRefresh, const char* pszProject)
{
    // Cleared before the guards, so a failure leaves an empty list rather than old names.
    names.RemoveAll();
    if (m_bNativeMode) {
        if (!ServerGuard())
            return false;
        auto pFound = std::make_shared<CStringArray>();
        // The work fills an array of its own, and names is touched back on the caller's thread.
        // The server's list is copied inside the call, while the session is still held.
        if (!RunServerCall([pFound, bRefresh](CServerCall&) {
                AppendList(*pFound, CServerDM::GetServerDM()->RefreshBONames(bRefresh));
            }))
            return false;
        names.Append(*pFound);
        SortNoCase(names);
        return true;
    }
    if (!ConsoleGuard())
        return false;
    try {
        AppendList(names, CDataManager::InitInstance(ProjectOf(pszProject))->RefreshBONames(bRefresh ? 1 : 0));
        SortNoCase(names);
        return true;
    } catch (ZtCommsException* e) {
        ReportComms(e);
    }
    return false;
}

bool CZTHBXServer::GetBusObjDef(const CString& strName, srvlink2::CRZBusObjDef*& pDef, const char* pszProject)
{
    // Null from the start, so a false result leaves no stale pointer with the caller.
    pDef = nullptr;
    if (m_bNativeMode) {
        // From a silent server, the definitions read before.
        if (m_bServerSilent) {
            // SessionFree keeps this from reading the loaded definitions while a call that was
            // given up is still at work on them.
            pDef = SessionFree() ? CServerDM::GetServerDM()->GetLoadedBO(strName) : nullptr;
            return pDef != nullptr;
        }
        if (!ServerGuard())
            return false;
        auto pFound = std::make_shared<srvlink2::CRZBusObjDef*>(nullptr);
        if (!RunServerCall([pFound, strName](CServerCall&) { *pFound = CServerDM::GetServerDM()->GetBO(strName); }))
            return false;
        pDef = *pFound;
        // A call that ran but found no such object returns false too, like a failed one.
        return pDef != nullptr;
    }
    if (!ConsoleGuard())
        return false;
    try {
        pDef = CDataManager::InitInstance(ProjectOf(pszProject))->GetBO(strName, 0, 1);
        return pDef != nullptr;
    } catch (ZtCommsException* e) {
        ReportComms(e);
    }
    return false;
}

bool CZTHBXServer::GetRelationshipNames(CStringArray& names, const char* pszProject)
{
    names.RemoveAll();
    // Relationships come from the console in both modes; there is no branch for the server.
    if (!ConsoleGuard())
        return false;
    try {
        AppendList(names, CDataManager::InitInstance(ProjectOf(pszProject))->RefreshRelationshipDefinitions(0));
        SortNoCase(names);
        return true;
    } catch (ZtCommsException* e) {
        ReportComms(e);
    }
    return false;
}

bool CZTHBXServer::GetRelationshipDef(const CString& strName, srvlink2::CRZRelationDef*& pDef, const char* pszProject)
{
    pDef = nullptr;
    if (!ConsoleGuard())
        return false;
    try {
        pDef = CDataManager::InitInstance(ProjectOf(pszProject))->GetRelationshipDef(strName);
        return pDef != nullptr;
    } catch (ZtCommsException* e) {
        ReportComms(e);
    }
    return false;
}

// ---- maps ----

bool CZTHBXServer::MapExists(const CString& strName, const char* pszProject)
{
    if (m_bNativeMode) {
        auto pExists = std::make_shared<bool>(false);
        return ServerGuard() && RunServerCall([pExists, strName](CServerCall&) {
                   *pExists = !CServerDM::GetServerDM()->IsUnique(QVOBJ_MAP, strName);
               }) &&
               *pExists;
    }
    if (!ConsoleGuard())
        return false;
    try {
        CDataManager* pDm = CDataManager::InitInstance(ProjectOf(pszProject));
        // Lists the maps before IsUnique is asked, as BusObjExists does for its names.
        pDm->RefreshMaps(0);
        return pDm->IsUnique(QVOBJ_MAP, strName) == 0;
    } catch (ZtCommsException* e) {
        ReportComms(e);
    }
    return false;
}

bool CZTHBXServer::GetMapNames(CStringArray& names, const char* pszProject)
{
    if (m_bNativeMode) {
        if (!ServerGuard())
            return false;
        // Cleared after the guard, so a missing connection leaves the caller's earlier names in
        // place.
        names.RemoveAll();
        auto pFound = std::make_shared<CStringArray>();
        if (!RunServerCall([pFound](CServerCall&) {
                srvlink2::MapIdentityArray* pIdentities = CServerDM::GetServerDM()->GetAllNativeMapNames();
                // A null array means no maps: the loop is skipped and the result is an empty list
                // with true.
                for (INT_PTR i = 0; pIdentities != nullptr && i < pIdentities->GetSize(); ++i) {
                    const srvlink2::MapIdentity& identity = pIdentities->ElementAt(i);
                    // Maps of another version are left out here; GetNativeMapInfos returns them
                    // too, together with their version numbers.
                    if (CTarnMap::IsCurrentMapVersion(identity.m_strVersion, identity.m_strStructureVersion))
                        pFound->Add(identity.m_strName);
                }
            }))
            return false;
        names.Append(*pFound);
        SortNoCase(names);
        return true;
    }
    if (!ConsoleGuard())
        return false;
    names.RemoveAll();
    try {
        AppendList(names, CDataManager::InitInstance(ProjectOf(pszProject))->RefreshMaps(0));
        SortNoCase(names);
        return true;
    } catch (ZtCommsException* e) {
        ReportComms(e);
    }
    return false;
}

bool CZTHBXServer::GetNativeMapInfos(CMapInfoArray& infos, const char* pszProject)
{
    // Shared because the server call may outlive this method; it starts empty, as SortIdentities
    // requires.
    auto pSorted = std::make_shared<std::vector<srvlink2::MapIdentity>>();
    if (m_bNativeMode) {
        if (!ServerGuard())
            return false;
        infos.RemoveAll();
        if (!RunServerCall([pSorted](CServerCall&) {
                SortIdentities(CServerDM::GetServerDM()->GetAllNativeMapNames(), *pSorted);
            }))
            return false;
    } else {
        if (!ConsoleGuard())
            return false;
        infos.RemoveAll();
        try {
            SortIdentities(CDataManager::InitInstance(ProjectOf(pszProject))->GetAllNativeMapNames(), *pSorted);
        } catch (ZtCommsException* e) {
            ReportComms(e);
            return false;
        }
    }
    // Both branches meet here with the identities sorted, so this loop just copies them into the
    // caller's type.
    for (const srvlink2::MapIdentity& identity : *pSorted) {
        CMapInfo info;
        info.m_strName = identity.m_strName;
        info.m_strVersion = identity.m_strVersion;
        info.m_strStructureVersion = identity.m_strStructureVersion;
        infos.Add(info);
    }
    return true;
}

bool CZTHBXServer::GetAllSysdeskProjectNames(CStringArray& names)
{
    if (!CDataManager::GetAllSysdeskProjectNames(names, false))
        return false;
    SortNoCase(names);
    return true;
}

bool CZTHBXServer::GetMapLocation(const CString& strMap, CString& strLocation, const char* pszProject)
{
    strLocation.Empty();
    if (!ConsoleGuard())
        return false;
    try {
        strLocation = ztSysdesk::getObjectLocation(ProjectOf(pszProject), strMap, ztSysdesk::OBJECTTYPE_MAP);
        // An empty location counts as a failure even though the bridge raised no error.
        // SaveMapToProject relies on this and does not save without a path.
        return !strLocation.IsEmpty();
    } catch (ZtCommsException* e) {
        ReportComms(e);
    }
    return false;
}

bool CZTHBXServer::GetMapNamesByRole(CStringArray& names, const CString& strBusObj, bool bRole, const char* pszProject)
{
    if (!ConsoleGuard())
        return false;
    names.RemoveAll();
    try {
        int nCount = 0;
        CString* pNames = ztSysdesk::getMapNamesByRole(ProjectOf(pszProject), strBusObj, bRole, &nCount);
        // Copies the names and frees the bridge's array in one step; pNames is not valid after
        // this.
        TakeBridgeArray(pNames, nCount, names);
        if (!names.IsEmpty())
            SortNoCase(names);
        return true;
    } catch (ZtCommsException* e) {
        ReportComms(e);
    }
    return false;
}

bool CZTHBXServer::GetMapsWithSignature(const CStringArray& sources, const CStringArray& destinations,
                                        CStringArray& names, const char* pszProject)
{
    if (!ConsoleGuard())
        return false;
    try {
        int nCount = 0;
        CString* pNames = ztSysdesk::getMapsWithSignature(ProjectOf(pszProject), sources, destinations, &nCount);
        TakeBridgeArray(pNames, nCount, names);
        SortNoCase(names);
        return true;
    } catch (ZtCommsException* e) {
        ReportComms(e);
    }
    return false;
}

// Collects the map itself and whatever it calls, directly or through others. If A calls B and C,
// and B calls C and A, pending goes from A to B, C; B adds nothing new, then C is asked, and the
// result is A, B, C.
bool CZTHBXServer::GetMapSubDependencies(const CString& strMap, CStringArray& names, const char* pszProject)
{
    if (!ConsoleGuard())
        return false;
    names.RemoveAll();
    const CString strProject = ProjectOf(pszProject);
    // Used as a set: the keys are the names and the values stay null.
    CMapStringToPtr visited(10);
    // Each walk step asks the console once for the sub-maps of one name;
    // a name is entered before it is walked, so cycles end the walk.
    std::vector<CString> pending{strMap};
    visited.SetAt(strMap, nullptr);
    bool bFailed = false;
    while (!pending.empty() && !bFailed) {
        const CString strName = pending.front();
        pending.erase(pending.begin());
        std::vector<CString> found;
        try {
            int nCount = 0;
            CString* pNames = ztSysdesk::getMapSubDependency(strProject, strName, &nCount);
            CStringArray called;
            TakeBridgeArray(pNames, nCount, called);
            for (INT_PTR i = 0; i < called.GetSize(); ++i) {
                void* pValue = nullptr;
                // Checked and entered at once, so a map called from several places is put into
                // pending one time.
                if (!visited.Lookup(called[i], pValue)) {
                    visited.SetAt(called[i], nullptr);
                    found.push_back(called[i]);
                }
            }
        } catch (ZtCommsException* e) {
            ReportComms(e);
            // Ends the loop. The names are copied out after the walk, so a failure part-way
            // returns false with an empty list and not a partial one.
            bFailed = true;
        }
        // Depth first, in the order the console gave them.
        pending.insert(pending.begin(), found.begin(), found.end());
    }
    if (bFailed)
        return false;
    // The map hands out its keys in no useful order, hence the sort below.
    for (POSITION pos = visited.GetStartPosition(); pos != nullptr;) {
        CString strName;
        void* pValue = nullptr;
        visited.GetNextAssoc(pos, strName, pValue);
        names.Add(strName);
    }
    if (!names.IsEmpty())
        SortNoCase(names);
    return true;
}

bool CZTHBXServer::IsMapCompiled(const CString& strMap, const char* pszProject)
{
    if (!ConsoleGuard())
        return false;
    try {
        return ztSysdesk::isMapCompiled(ProjectOf(pszProject), strMap);
    } catch (ZtCommsException* e) {
        ReportComms(e);
    }
    return false;
}

bool CZTHBXServer::CompileMapInProject(const CString& strMap, CStringArray& lines, const char* pszProject)
{
    if (!ConsoleGuard())
        return false;
    try {
        // True means that the console answered, not that the map compiled; the outcome is in the
        // lines taken from the text.
        const CString strResult = ztSysdesk::compileMap(ProjectOf(pszProject), strMap);
        blockwright::CCompileMessages::GetCompileMessages(strResult, lines, true, true);
        return true;
    } catch (ZtCommsException* e) {
        ReportComms(e);
    }
    return false;
}

bool CZTHBXServer::CompileMapText(const CString& strMap, CString& strText, const char* pszProject)
{
    if (!ConsoleGuard())
        return false;
    try {
        // Compiles just as CompileMapInProject does, but hands back the text as it came.
        strText = ztSysdesk::compileMap(ProjectOf(pszProject), strMap);
        return true;
    } catch (ZtCommsException* e) {
        ReportComms(e);
    }
    return false;
}

bool CZTHBXServer::TranslateMapToJava(const CString& strMap, CString& strJava)
{
    if (!ConsoleGuard())
        return false;
    try {
        strJava = ztSysdesk::translateToJava(strMap, 3);
        return true;
    } catch (ZtCommsException* e) {
        ReportComms(e);
    }
    return false;
}

bool CZTHBXServer::DeployMap(const CString& strMap, bool bFirst, bool bSecond, const char* pszProject)
{
    Trace("\t>>> calling CZTHBXServer::DeployMap()");
    if (!ConsoleGuard())
        return false;
    try {
        // Uses the server, user and password kept by the last successful LogToServer.
        if (!ztSysdesk::deployMap(ProjectOf(pszProject), strMap, m_strServer, m_strUser, m_strPassword, bFirst,
                                  bSecond))
            return false;
        // Lets an open session see the map just deployed. The result of the refresh is ignored on
        // purpose of the return value: the deployment is already done, so true is returned either
        // way.
        if (SessionOpen())
            RunServerCall([](CServerCall&) { CServerDM::GetServerDM()->Refresh(); });
        return true;
    } catch (ZtCommsException* e) {
        ReportComms(e);
    }
    return false;
}

bool CZTHBXServer::SaveMapToProject(CZTMapDocument* pDocument, const CString& strMap, const char* pszProject)
{
    if (pDocument == nullptr || !ConsoleGuard())
        return false;
    // Resolved once, so the location, the notice and the refresh concern the same project even if
    // the current one changes while the document is saved.
    const CString strProject = ProjectOf(pszProject);
    CString strLocation;
    if (!GetMapLocation(strMap, strLocation, strProject))
        return false;
    std::error_code error;
    // Must be asked before the save, which creates the file; afterwards a new map would look like
    // a modified one. The overload with an error code does not throw for a file system error,
    // which counts as not existing.
    const bool bExisted = std::filesystem::exists(std::filesystem::path(strLocation.GetString()), error);
    if (!Side().SaveDocument(pDocument, strLocation))
        return false;
    try {
        if (bExisted)
            ztSysdesk::objectModified(strProject, strMap, ztSysdesk::OBJECTTYPE_MAP);
        else
            ztSysdesk::objectNew(strProject, strMap, ztSysdesk::OBJECTTYPE_MAP);
        CDataManager* pDm = CDataManager::InitInstance(strProject);
        // Nonzero means that the list does not have the name yet, so it is read again; a map
        // already listed needs no refresh.
        if (pDm->IsUnique(QVOBJ_MAP, strMap) != 0)
            pDm->RefreshMaps(1);
        return true;
    } catch (ZtCommsException* e) {
        ReportComms(e);
    }
    return false;
}

bool CZTHBXServer::DeleteMap(const CString& strMap, const char* pszProject)
{
    if (!ConsoleGuard())
        return false;
    try {
        return CDataManager::InitInstance(ProjectOf(pszProject))->DeleteMap(strMap, "2.0.0", 1) != 0;
    } catch (ZtCommsException* e) {
        ReportComms(e);
    }
    return false;
}

bool CZTHBXServer::LoadNativeMapXml(const CString& strMap, CString& strText)
{
    if (!ServerGuard())
        return false;
    auto pText = std::make_shared<CString>();
    auto pLoaded = std::make_shared<bool>(false);
    if (!RunServerCall([pText, pLoaded, strMap](CServerCall&) {
            // GetMap may find nothing; pLoaded then stays false and the text stays empty.
            CTarnMap* pMap = CServerDM::GetServerDM()->GetMap(strMap);
            *pLoaded = pMap != nullptr && pMap->LoadMap(*pText, false);
        }))
        return false;
    strText = *pText;
    return *pLoaded;
}

bool CZTHBXServer::IsOldNativeMap(const CString& strMap, bool& bOld)
{
    bOld = false;
    // In project mode there is nothing to ask: the result is true with bOld false.
    if (!m_bNativeMode)
        return true;
    if (!ServerGuard())
        return false;
    // Unknown (0), current (1) or old (2).
    auto pState = std::make_shared<int>(0);
    if (!RunServerCall([pState, strMap](CServerCall&) {
            if (CTarnMap* pMap = CServerDM::GetServerDM()->GetMap(strMap); pMap != nullptr)
                *pState = pMap->IsOldMap() ? 2 : 1;
        }))
        return false;
    bOld = *pState == 2;
    // The return value tells whether the map was found, bOld what it is. State 0 gives false with
    // bOld false, 1 gives true with bOld false, and 2 gives true with bOld true.
    return *pState != 0;
}

bool CZTHBXServer::IsMapCompiledInServer(const CString& strMap)
{
    Trace("\t>>> calling CZTHBXServer::IsMapCompiledInServer()");
    if (!ServerGuard())
        return false;
    // Unknown (0), not compiled (1) or compiled (2).
    auto pState = std::make_shared<int>(0);
    if (!RunServerCall([pState, strMap](CServerCall&) {
            // A map that is not found leaves the state at 0, which returns before the trace below;
            // the trace thus speaks of answers the server really gave.
            if (CTarnMap* pMap = CServerDM::GetServerDM()->GetMap(strMap); pMap != nullptr)
                *pState = pMap->IsMapCompiled() ? 2 : 1;
        }) ||
        *pState == 0)
        return false;
    const bool bCompiled = *pState == 2;
    Trace(CString("\t>>> calling CTarnMap::IsMapCompiled() returns ") + (bCompiled ? "true" : "false"));
    return bCompiled;
}

bool CZTHBXServer::CompileMapInServer(const CString& strMap)
{
    Trace("\t>>> calling CZTHBXServer::CompileMapInServer()");
    if (!ServerGuard())
        return false;
    // Unknown (0), failed (1) or compiled (2), with the compiler's lines.
    auto pState = std::make_shared<int>(0);
    auto pMessages = std::make_shared<CStringArray>();
    if (!RunServerCall([pState, pMessages, strMap](CServerCall&) {
            // The messages are written to the shared array here and traced after the call, back on
            // the caller's thread.
            if (CTarnMap* pMap = CServerDM::GetServerDM()->GetMap(strMap); pMap != nullptr)
                *pState = pMap->CompileMap(*pMessages) ? 2 : 1;
        }) ||
        *pState == 0)
        return false;
    const bool bCompiled = *pState == 2;
    Trace(CString("\t>>> calling CTarnMap::CompileMap() returns ") + (bCompiled ? "true" : "false"));
    // Traced for a failed compilation as well as for a successful one.
    for (INT_PTR i = 0; i < pMessages->GetSize(); ++i)
        Trace("\t>>> " + pMessages->GetAt(i));
    return bCompiled;
}

bool CZTHBXServer::EnsureMapCompiledInServer(const CString& strMap)
{
    // The result of the compilation is not used; the question below decides. A map already
    // compiled is therefore asked about twice and not compiled again.
    if (!IsMapCompiledInServer(strMap))
        CompileMapInServer(strMap);
    return IsMapCompiledInServer(strMap);
}

} // namespace mapwright
