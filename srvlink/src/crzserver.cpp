// The server session: connecting, the domain-state registration, and
// closing on disconnect, abort and server shutdown.
#include "crzserver_p.h"

#include <srvlink2/callbackactivation.h>
#include <srvlink2/cdatamanager.h>
#include <srvlink2/crzrelservice.h>
#include <srvlink2/crzserver.h>
#include <srvlink2/crztranslator.h>
#include <srvlink2/domainstateregistration.h>
#include <srvlink2/monitorexportcallback.h>
#include <srvlink2/reporter.h>
#include <srvlink2/srvlink2.h>

#include "cdatamanager_p.h"
#include "srvlinkres.h"

#include <idlorb/orb.h>
#include <idlorb/wire.h>

#include <afx/ctime.h>
#include <afx/msgbox.h>

#include <IdlStubs.hh>

#include <cctype>
#include <climits>
#include <cstdlib>
#include <cstring>

namespace srvlink2 {

IMPLEMENT_DYNAMIC(CRZServer, CRZObj)

namespace {

// Overwrites a text's bytes before letting it go.
void Wipe(CString& text)
{
    int length = text.GetLength();
    if (length > 0) {
        volatile char* p = text.GetBuffer(length);
        for (int i = 0; i < length; ++i)
            p[i] = '\0';
        text.ReleaseBuffer(0);
    }
    text.Empty();
}

// The listener identity the session registers: every component type and
// every status.
IdlStubs::DomainStateListenerId MakeListenerId()
{
    IdlStubs::DomainStateListenerId id;
    id.memberName = CORBA::string_dup("");
    id.memberVersion = CORBA::string_dup("");
    id.componentType = CRZGlobal::ALL_COMPONENT_TYPES;
    id.status = CRZGlobal::ALL_STATUS;
    id.callback = IdlStubs::IDomainStateCallback::_nil();
    return id;
}

// Why a log-on failed, kept for the tool's own failure message
// (CDataManager::GetLastErrorMsg).
void KeepLogOnFailure(const CString& text)
{
    SetLastCommsError(text);
}

// A sentence of the server's answer for a log-on failure: ended with a full
// stop, and without the password even where the answer quotes it.
CString AsSentence(CString text, const CString& strPassword)
{
    if (!strPassword.IsEmpty())
        text.Replace(strPassword, "***");
    text.Trim();
    if (!text.IsEmpty() && text.Right(1) != "." && text.Right(1) != "!" && text.Right(1) != "?")
        text += '.';
    return text;
}

} // namespace

int CRZServer::CompareVersions(const char* pszLeft, const char* pszRight)
{
    const char* a = pszLeft ? pszLeft : "";
    const char* b = pszRight ? pszRight : "";
    while (*a || *b) {
        char* endA = nullptr;
        char* endB = nullptr;
        unsigned long long partA = std::strtoull(a, &endA, 10);
        unsigned long long partB = std::strtoull(b, &endB, 10);
        if (partA != partB)
            return partA < partB ? -1 : 1;
        // On to the next part: past the digits and the separator.
        a = endA;
        b = endB;
        while (*a && *a != '.')
            ++a;
        while (*b && *b != '.')
            ++b;
        if (*a == '.')
            ++a;
        if (*b == '.')
            ++b;
    }
    return 0;
}

long CRZServer::LeadingNumber(const char* pszText)
{
    if (pszText == nullptr)
        return 0;
    errno = 0;
    long value = std::strtol(pszText, nullptr, 10);
    return errno == ERANGE ? 0 : value;
}

CRZServer::CRZServer(const CString& strName)
    : CRZObj(strName, nullptr, RZ_STATE_NEW),
      m_pListener(std::make_unique<IdlStubs::DomainStateListener>()),
      m_pListenerId(std::make_unique<IdlStubs::DomainStateListenerId>())
{
    m_pServer = this;
    m_strCreated = CTime::GetCurrentTime().Format("%c");
    m_eObjState = static_cast<_E_QvObjState>(1);
    *m_pListenerId = MakeListenerId();
    FillTimeZoneTable();
}

CRZServer::~CRZServer()
{
    try {
        if (!is_dead())
            disconnect();
    } catch (...) {
        // A destructor lets nothing escape; the server's objects go with
        // the references below either way.
    }
    m_pCallbackThread.reset();
    m_pCallback.reset();
    DeleteServices();
    delete m_pRelService;
    m_pRelService = nullptr;
    Wipe(m_strPassword);
}

void CRZServer::SetPassword(const CString& strPassword)
{
    Wipe(m_strPassword);
    m_strPassword = strPassword;
}

void CRZServer::DeleteServices()
{
    delete m_pTranslator;
    m_pTranslator = nullptr;
    delete m_pDefRelService;
    m_pDefRelService = nullptr;
}

void CRZServer::ReleaseReferences()
{
    m_pSession = IdlStubs::IReposSession::_nil();
    m_pEngine = IdlStubs::IEngine::_nil();
    m_pUtilityService = IdlStubs::IUtilityService::_nil();
    m_pMapService = IdlStubs::IMapService::_nil();
    m_pSubmission = IdlStubs::ISubmission::_nil();
}

int CRZServer::connect(const CString& strUser, const CString& strPassword)
{
    if (m_bConnected == 1)
        return 1;
    const CString strServer = name(RZ_NAME_FORM);
    if (CORBA::is_nil(GetOrb())) {
        KeepLogOnFailure("The ORB could not be started.");
        return 0;
    }

    // The server's root object, by the session's name. A name the Naming
    // Service does not know is no box either: the caller reports it.
    CString strBindFailure;
    bool bound = GuardedCall("", CallVariant::Quiet, [&] {
        try {
            // The server is not asked here whether it runs: the log-in
            // below is the first call and tells the same (one round trip less).
            m_pEngine = idlorb::bindEngine(static_cast<const char*>(strServer), false);
        } catch (const idlorb::BindFailure& e) {
            m_pEngine = IdlStubs::IEngine::_nil();
            strBindFailure = e.what();
        }
    });
    if (!bound || CORBA::is_nil(m_pEngine.in())) {
        KeepLogOnFailure(strBindFailure.IsEmpty() ? CString("The Naming Service cannot be reached.") : strBindFailure);
        return 0;
    }

    m_strUser = strUser;
    SetPassword(strPassword);
    // A registration that outlived its server fails here; that is a failed
    // bind and, like one, shows no box.
    bool unreachable = false;
    ServerFailure failure;
    if (!GuardedCall(
            "IgetRepositorySession", CallVariant::Pattern,
            [&] {
                try {
                    m_pSession = m_pEngine->IgetRepositorySession(idlorb::inStr(strUser), idlorb::inStr(strPassword));
                } catch (const CORBA::TRANSIENT&) {
                    unreachable = true;
                    return;
                } catch (const CORBA::OBJECT_NOT_EXIST&) {
                    unreachable = true;
                    return;
                } catch (const CORBA::COMM_FAILURE&) {
                    unreachable = true;
                    return;
                }
                m_pDomainStateManager = m_pEngine->IgetDomainStateManager();
            },
            &failure) ||
        unreachable) {
        CString strReason;
        if (unreachable)
            strReason = "The server \"" + strServer +
                        "\" is registered with the Naming Service but does not answer: it may have stopped.";
        else if (failure.kind == ServerFailure::ServerError || failure.kind == ServerFailure::ServerException)
            strReason = "The server refused the log-on of user \"" +
                        (!strPassword.IsEmpty() && strUser.Find(strPassword) >= 0 ? CString("***") : strUser) + "\"" +
                        (failure.text.IsEmpty() ? CString(".") : ": " + AsSentence(failure.text, strPassword)) +
                        " Check the user name and the password.";
        else
            strReason = "The server \"" + strServer + "\" did not answer the log-on" +
                        (failure.text.IsEmpty() ? CString(".") : ": " + AsSentence(failure.text, strPassword));
        KeepLogOnFailure(strReason);
        ReleaseReferences();
        m_pDomainStateManager = IdlStubs::IDomainStateManager::_nil();
        return 0;
    }

    // The domain-state callback is served and registered on a thread of its
    // own, beside the calls below (a log-on does not wait for their round
    // trips one after the other); a failure there leaves the session
    // connected without notices.
    m_pCallbackThread.reset();
    m_pCallback = std::make_shared<CallbackService<MonitorExportCallBack>>(this);
    *m_pListenerId = MakeListenerId();
    if (!CORBA::is_nil(m_pDomainStateManager.in()))
        m_pCallbackThread = std::make_unique<DomainStateRegistration>(m_pCallback, m_pDomainStateManager.in(),
                                                                      *m_pListenerId, m_strCreated);

    m_strServerVersion.Empty();
    m_strMessaging.Empty();
    m_strUpTime.Empty();
    m_strLocale.Empty();
    GuardedCall("IgetServerVersion", CallVariant::ReportOnly, [&] {
        CORBA::String_var text = m_pEngine->IgetServerVersion();
        m_strServerVersion = text.in();
        text = m_pEngine->IgetConfiguredMessaging();
        m_strMessaging = text.in();
        text = m_pEngine->Iuptime();
        m_strUpTime = text.in();
        text = m_pEngine->IgetLocale();
        m_strLocale = text.in();
    });

    // A server whose major version is older than the tools' is refused.
    if (LeadingNumber(kToolsVersion) > LeadingNumber(m_strServerVersion)) {
        CString format = SrvlinkLoadString(IDS_INCOMPATIBLE_SERVER);
        if (format.IsEmpty())
            format = "%s tool is incompatible with %s server.";
        CString message;
        message.Format(format, kToolsVersion, m_strServerVersion.GetString());
        ReportMessage(message, MB_OK);
        KeepLogOnFailure(message);
        RemoveListener();
        GuardedCall("", CallVariant::Silent, [&] { m_pSession->Iclose(); });
        ReleaseReferences();
        m_pDomainStateManager = IdlStubs::IDomainStateManager::_nil();
        m_bConnected = 0;
        return 0;
    }

    GuardedCall("IgetUtilityService", CallVariant::ReportOnly,
                [&] { m_pUtilityService = m_pEngine->IgetUtilityService(); });
    GuardedCall("IgetMapService", CallVariant::ReportOnly, [&] { m_pMapService = m_pEngine->IgetMapService(); });

    m_bConnected = 1;
    m_bDead = 0;
    refresh();
    m_eObjState = static_cast<_E_QvObjState>(3);
    return 1;
}

bool CRZServer::WaitListenerRegistered(int timeoutMs)
{
    if (!m_pCallbackThread || !m_pCallbackThread->Join(std::chrono::milliseconds(timeoutMs)))
        return false;
    if (m_pCallbackThread->GetOutcome() != DomainStateRegistration::Outcome::Registered)
        return false;
    *m_pListener = m_pCallbackThread->GetListener();
    *m_pListenerId = m_pListener->id;
    return true;
}

void CRZServer::RemoveListener()
{
    if (CORBA::is_nil(m_pDomainStateManager.in()))
        return;
    bool removed = true;
    if (m_pCallbackThread) {
        // A thread still registering is given its time, then left to end
        // on its own with the callback out of service.
        m_pCallbackThread->Join(DomainStateRegistration::kJoinWait);
        removed = GuardedCall("", CallVariant::Quiet, [&] { m_pCallbackThread->Unregister(); });
    }
    if (!removed)
        return; // the records stay, as the server may still hold them
    m_pDomainStateManager = IdlStubs::IDomainStateManager::_nil();
    m_pCallbackThread.reset();
    m_pCallback.reset();
    *m_pListenerId = MakeListenerId();
    *m_pListener = IdlStubs::DomainStateListener();
}

int CRZServer::disconnect()
{
    WaitCursor wait;
    if (is_dead() || m_bConnected != 1)
        return 1;
    try {
        m_bConnected = 0;
        RemoveListener();
        DeleteServices();
        // Every failure of the close is reported; none leaves the session
        // holding the server's references.
        if (!CORBA::is_nil(m_pSession.in()))
            GuardedCall(
                "", CallVariant::Display, [&] { m_pSession->Iclose(); }, nullptr, CATCH_ALL);
        ReleaseReferences();
    } catch (CORBA::SystemException& e) {
        ReportMessage("Opps this is an exception", MB_OK);
        display_corba_error(e);
        ReleaseReferences();
    }
    Wipe(m_strPassword);
    return 1;
}

void CRZServer::Retarget(const CString& strName)
{
    if (name(RZ_NAME_FORM) == strName)
        return;
    disconnect();
    if (m_bConnected == 1) {
        m_bConnected = 0;
        DeleteServices();
        ReleaseReferences();
        Wipe(m_strPassword);
    }
    name(strName);
}

int CRZServer::abort()
{
    WaitCursor wait;
    if (!is_dead() && m_bConnected == 1) {
        m_bConnected = 0;
        Wipe(m_strPassword);
    }
    return 1;
}

void CRZServer::shutdown(int immediate)
{
    if (is_dead() || m_bConnected != 1)
        return;
    WaitCursor wait;
    try {
        RemoveListener();
        DeleteServices();
        if (!CORBA::is_nil(m_pSession.in()))
            GuardedCall("ISession::Close", CallVariant::ReportOnly, [&] { m_pSession->Iclose(); });
        m_pSession = IdlStubs::IReposSession::_nil();
        m_pUtilityService = IdlStubs::IUtilityService::_nil();
        m_pMapService = IdlStubs::IMapService::_nil();
        GuardedCall("", CallVariant::Silent, [&] { GetSubmissionManager(); });
        m_pSubmission = IdlStubs::ISubmission::_nil();
    } catch (CORBA::SystemException& e) {
        display_corba_error(e);
    }
    // The server may drop the connection while it goes down: that is no failure.
    if (!CORBA::is_nil(m_pEngine.in())) {
        try {
            GuardedCall(
                SrvlinkLoadString(IDS_SERVER_SHUTDOWN_CONTEXT), CallVariant::Pattern,
                [&] {
                    if (immediate)
                        m_pEngine->IshutdownImmediate();
                    else
                        m_pEngine->IshutdownGraceful();
                },
                nullptr, CATCH_SERVER_ERROR | CATCH_SERVER_EXCEPTION);
        } catch (const CORBA::SystemException&) {}
    }
    m_bConnected = 0;
    m_pEngine = IdlStubs::IEngine::_nil();
    Wipe(m_strPassword);
}

int CRZServer::Ping()
{
    if (CORBA::is_nil(m_pEngine.in()))
        return 0;
    // While the repository session is being opened (a refused log-in), the
    // engine itself is asked, so that the refusal is shown rather than
    // taken for a lost server. The question goes through references of
    // their own with the short time-out of a probe: a server that stopped
    // answering is found out soon, and the session's other calls keep
    // theirs.
    const unsigned long timeoutMs = idlorb::probeTimeoutMs();
    return GuardedCall("", CallVariant::Silent,
                       [&] {
                           if (CORBA::is_nil(m_pSession.in())) {
                               IdlStubs::IEngine_var engine =
                                   idlorb::withCallTimeout<IdlStubs::IEngine>(m_pEngine.in(), timeoutMs);
                               CORBA::String_var v = engine->IgetServerVersion();
                           } else {
                               IdlStubs::IReposSession_var session =
                                   idlorb::withCallTimeout<IdlStubs::IReposSession>(m_pSession.in(), timeoutMs);
                               CORBA::String_var v = session->IgetRepositoryVersion();
                           }
                       })
               ? 1
               : 0;
}

int CRZServer::refresh()
{
    if (CDataManager* pManager = GetDataManager())
        pManager->Refresh();
    return 1;
}

void CRZServer::reset_all_co_orb_ptrs()
{
    is_dead();
}

int CRZServer::IsValid(CRZObj*)
{
    return 1;
}

namespace {

// Kilobytes of a byte count, the whole 64-bit count (a server's memory
// passes 4 GiB), rounded toward zero.
CString Kilobytes(CORBA::LongLong bytes)
{
    CString text;
    text.Format("%lldK", static_cast<long long>(bytes / 1024));
    return text;
}

} // namespace

CString CRZServer::ItotalMemory()
{
    if (is_dead())
        return CString();
    CString text = "0K";
    if (!CORBA::is_nil(m_pEngine.in()))
        GuardedCall(
            "", CallVariant::Display, [&] { text = Kilobytes(m_pEngine->ItotalMemory()); }, nullptr, CATCH_SYSTEM);
    return text;
}

CString CRZServer::IfreeMemory()
{
    if (is_dead())
        return CString();
    CString text = "0K";
    if (!CORBA::is_nil(m_pEngine.in()))
        GuardedCall(
            "", CallVariant::Display, [&] { text = Kilobytes(m_pEngine->IfreeMemory()); }, nullptr, CATCH_SYSTEM);
    return text;
}

int CRZServer::ChangePassword(const char* pszUser, const char* pszOld, const char* pszNew)
{
    if (is_dead() || CORBA::is_nil(m_pSession.in()))
        return 0;
    if (!GuardedCall("IchangePassword", CallVariant::Pattern, [&] {
            m_pSession->IchangePassword(idlorb::inStr(pszUser), idlorb::inStr(pszOld), idlorb::inStr(pszNew));
        }))
        return 0;
    SetPassword(pszNew ? pszNew : "");
    return 1;
}

} // namespace srvlink2
