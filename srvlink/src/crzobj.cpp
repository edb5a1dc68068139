// The repository object base: construction, the error reports every server
// call ends in, the guarded server call, and the object clipboard record.
#include "crzserver_p.h"

#include <srvlink2/cdatamanager.h>
#include <srvlink2/chbxdatamanager.h>
#include <srvlink2/crzobj.h>
#include <srvlink2/crzserver.h>
#include <srvlink2/objclipboard.h>
#include <srvlink2/reporter.h>
#include <srvlink2/ztcommsexception.h>

#include "srvlinkres.h"

#include <idlorb/orb.h>
#include <idlorb/wire.h>
#include <utils/textconv.h>

#include <afx/msgbox.h>
#include <win/globalmem.h>

#include <IdlStubs.hh>

#include <cstring>
#include <memory>

namespace srvlink2 {

IMPLEMENT_DYNAMIC(CRZObj, CObject)

CString WideToNative(const CORBA::WChar* pText)
{
    return UCS2ToNative(idlorb::toU16(pText).c_str());
}

// The caller owns the returned string and must give it to something that frees it, such as a
// WString_var or an element of a string sequence. The intermediate buffer is freed here.
CORBA::WChar* NativeToWide(const CString& strText)
{
    std::unique_ptr<WCHAR[]> wide(NativeToUCS2(strText));
    return idlorb::dupWide(wide.get());
}

namespace {

const char kVersionOfNewObject[] = "1.0.0";

// The box of an error report, owned by the calling thread's main window.
void ShowReport(const CString& strText, const char* pszCaption, UINT type)
{
    ReportMessage(strText, pszCaption, type | MB_TOPMOST);
}

// The resource text must hold one %s when pszSecond is null and two when it is given, because
// Format reads its arguments by that text alone.
CString FormatString(unsigned nID, const char* pszFirst, const char* pszSecond = nullptr)
{
    CString format = SrvlinkLoadString(nID);
    CString text;
    if (pszSecond)
        text.Format(format, pszFirst, pszSecond);
    else
        text.Format(format, pszFirst);
    return text;
}

// The command a report names. Some context texts say "... failed"
// themselves; the report's own "failed" then stands alone.
CString CommandOfContext(const char* pszContext)
{
    CString command = pszContext ? pszContext : "";
    const CString failed = " failed";
    // "Load failed" has 11 characters and the tail 7, so Truncate(4) leaves "Load". The strict
    // comparison keeps a text that is nothing but the tail.
    if (command.GetLength() > failed.GetLength() && command.Right(failed.GetLength()) == failed)
        command.Truncate(command.GetLength() - failed.GetLength());
    return command;
}

// An information answer of the server: its second number is exactly 1.
bool IsInformation(const IdlStubs::IZtServerException& e)
{
    return e.severity == 1;
}

// Bit value 1 of the second number: the call keeps its success value.
bool KeepsSuccess(const IdlStubs::IZtServerException& e)
{
    // Not the same test as IsInformation: severity 1 is shown as information and succeeds, 3 is
    // shown as an error yet still succeeds, 2 is shown as an error and fails.
    return (e.severity & 1) != 0;
}

} // namespace

// RZ_STATE_BOUND brings RZ_STATE_SERVER_BOUND with it; a state without that bit passes unchanged.
// A null name becomes empty text.
CRZObj::CRZObj(const char* pszName, CRZServer* pServer, unsigned long dwState)
    : m_strName(pszName ? pszName : ""),
      m_strVersion(kVersionOfNewObject),
      m_pServer(pServer),
      m_dwState(dwState & RZ_STATE_BOUND ? dwState | RZ_STATE_SERVER_BOUND : dwState)
{}

CRZObj::CRZObj(const CString& strName, const CString& strLocation)
    : m_strName(strName),
      m_strLocation(strLocation),
      m_dwState(RZ_STATE_BOUND)
{}

CRZObj::~CRZObj()
{
    // PrepareClipboardData writes a token for this object into the clipboard record, and the token
    // must not outlive the object.
    ClipboardTokens::Forget(this);
}

#if !SUITE_EARLIER_GENERATION
// Points into the member's own buffer, so it is valid only until the next SetParentProject or the
// end of the object.
const char* CRZObj::GetParentProject() const
{
    return m_strParentProject;
}

void CRZObj::SetParentProject(const char* pszProject)
{
    m_strParentProject = pszProject ? pszProject : "";
}
#endif

// Pings the server and records the answer in m_bDead. Without a server the answer is true, so
// callers go on with their report.
bool CRZObj::PingOwner()
{
    CRZServer* pServer = m_pServer;
    if (pServer == nullptr)
        return true;
    bool alive = pServer->Ping() != 0;
    // Read before m_bDead is overwritten, because the notice depends on the change from alive to
    // dead. A first failed ping disconnects; a second finds wasDead set and does nothing. A good
    // ping in between clears the flag, so a later loss is told again.
    bool wasDead = pServer->m_bDead != 0;
    pServer->m_bDead = alive ? 0 : 1;
    // The tools hear of a lost server once, when it is first found gone.
    if (!alive && !wasDead && pServer->is_connected()) {
        if (CDataManager* pManager = pServer->GetDataManager())
            pManager->DisconnectFromServer(pServer);
    }
    return alive;
}

// Builds the start of a report and pings the server. False means the server does not answer: the
// error handlers then return without a box, since PingOwner has already dealt with the loss.
bool CRZObj::ReportHead(const char* pszCommand, CString& strMessage)
{
    const CString command = CommandOfContext(pszCommand);
    if (m_pServer == nullptr) {
        strMessage = FormatString(IDS_COMMAND_FAILED, command);
        return true;
    }
    strMessage = FormatString(IDS_SERVER_COMMAND_FAILED, command, m_pServer->name(RZ_NAME_FORM));
    return PingOwner();
}

#if !SUITE_EARLIER_GENERATION
// Does not go through ReportHead: there is no ping and no server name, and kind is ignored, so the
// box is shown even for kind 1.
void CRZObj::onCommsError(int /*kind*/, const char* pszCommand, const ZtCommsException& e)
{
    CString text;
    text.Format("Command '%s' failed bc of comms error :", pszCommand ? pszCommand : "");
    if (!e.GetMessage().IsEmpty())
        text += " " + e.GetMessage();
    ShowReport(text, "COMMS Error", MB_OK);
}
#endif

void CRZObj::onCorbaError(int kind, const char* pszCommand, CORBA::SystemException& e)
{
    CString text;
    if (!ReportHead(pszCommand, text))
        return;
    // A server that stopped answering is told apart from one that cannot be reached.
    text += SrvlinkLoadString(idlorb::isCallTimeout(e) ? IDS_CALL_TIMED_OUT_TAIL : IDS_CORBA_ERROR_TAIL);
    text.AppendFormat(" (%s)", e._name());
    // Kind 1, which CallVariant::Quiet uses, holds back only the box. The ping in ReportHead has
    // already run, so a lost server is noticed in quiet calls too.
    if (kind != 1)
        ShowReport(text, "CORBA Error", MB_OK);
}

void CRZObj::onHBXError(int kind, const char* pszCommand, IdlStubs::IQvServerError& e)
{
    CString text;
    if (!ReportHead(pszCommand, text))
        return;
    text += SrvlinkLoadString(IDS_SERVER_ERROR_TAIL);
    text += WideToNative(e.message.in());
    if (kind != 1)
        ShowReport(text, "HBX Error", MB_OK | MB_ICONERROR);
}

void CRZObj::onHBXError(int /*kind*/, const char* pszCommand, IdlStubs::IZtServerException& e)
{
    const bool information = IsInformation(e);
    CString text;
    if (information && m_pServer != nullptr) {
        text = FormatString(IDS_SERVER_INFORMATION, m_pServer->name(RZ_NAME_FORM));
        // This branch bypasses ReportHead, so it has to ping for itself; a dead server suppresses
        // the box here as well.
        if (!PingOwner())
            return;
    } else if (!ReportHead(pszCommand, text)) {
        return;
    }
    if (information) {
        text += WideToNative(e.message.in());
        ShowReport(text, "HBX Info", MB_OK | MB_ICONINFORMATION);
    } else {
        text += SrvlinkLoadString(IDS_SERVER_ERROR_TAIL);
        text += WideToNative(e.message.in());
        ShowReport(text, "HBX Error", MB_OK | MB_ICONERROR);
    }
}

void CRZObj::name(const char* pszName)
{
    m_strName = pszName ? pszName : "";
}

CString CRZObj::name(unsigned short /*form*/)
{
    return m_strName;
}

void CRZObj::version(const char* pszVersion)
{
    m_strVersion = pszVersion ? pszVersion : "";
}

CString CRZObj::version() const
{
    return m_strVersion;
}

// Returns 1 for dead. No ping is sent: the answer is the connection state of the data manager in
// charge of the object. The session object itself is judged like the objects that point to it.
int CRZObj::is_dead()
{
    // The server-only data manager's session and its objects live by that
    // session alone: a server-only tool has no console to ask.
    if (CHbxDataManager* hbx = CHbxDataManager::dataManager) {
        CRZServer* session = hbx->GetServer();
        if (session != nullptr && (m_pServer == session || this == session))
            return hbx->IsConnected() ? 0 : 1;
    }
    CDataManager::InitInstance();
    return CDataManager::IsConnected() ? 0 : 1;
}

// From here to CanResume the base answers 0, meaning not done or not possible. A kind of object
// that supports an operation supplies its own method, as CRZOrrisantMap does for Save.
int CRZObj::Refresh(int)
{
    return 0;
}
int CRZObj::Save()
{
    return 0;
}
int CRZObj::Export(CFile&)
{
    return 0;
}
int CRZObj::Import(CFile&)
{
    return 0;
}
int CRZObj::isXML()
{
    return 0;
}
int CRZObj::IsBODef()
{
    return 0;
}
int CRZObj::IsMap()
{
    return 0;
}
int CRZObj::Run()
{
    return 0;
}
int CRZObj::Stop()
{
    return 0;
}
int CRZObj::Pause()
{
    return 0;
}
int CRZObj::ShutDown()
{
    return 0;
}
int CRZObj::Resume()
{
    return 0;
}
int CRZObj::CanRun()
{
    return 0;
}
int CRZObj::CanStop()
{
    return 0;
}
int CRZObj::CanPause()
{
    return 0;
}
int CRZObj::CanShutDown()
{
    return 0;
}
int CRZObj::CanResume()
{
    return 0;
}

// The base has no remote reference to fetch, so it reports success; CRZOrrisantMap fetches its
// definition in its own form of this method.
int CRZObj::get_orb_ptr()
{
    return 1;
}

void CRZObj::display_corba_error(CORBA::SystemException& e)
{
    onCorbaError(0, "", e);
}

void CRZObj::display_qvserver_error(IdlStubs::IQvServerError& e)
{
    onHBXError(0, "", e);
}

// Null when the kept exception is of another kind. The pointer stays owned by the record, so it
// must not be deleted or used after the record is gone.
CORBA::SystemException* ServerFailure::AsSystem() const
{
    return CORBA::SystemException::_downcast(exception.get());
}

namespace {

// The guarded server call of CRZObj::GuardedCall and of the free form: the
// reports go to pReporter; without one nothing is reported.
bool RunGuarded(CRZObj* pReporter, const char* pszContext, CallVariant variant, CallBody body, ServerFailure* failure,
                unsigned catchMask)
{
    // With the default bit set, a Display call lets IZtServerException pass out to its caller,
    // while the other variants use CATCH_ALL. A Display caller that wants that exception caught
    // here passes CATCH_ALL itself, as CRZOrrisantMap::get_orb_ptr does.
    if (catchMask & CATCH_VARIANT_DEFAULT)
        catchMask = variant == CallVariant::Display ? (CATCH_SYSTEM | CATCH_SERVER_ERROR) : CATCH_ALL;
    const bool reports =
        pReporter != nullptr && (variant == CallVariant::Pattern || variant == CallVariant::ReportOnly ||
                                 variant == CallVariant::Display || variant == CallVariant::Quiet);
    const int kind = variant == CallVariant::Quiet ? 1 : 0;
    const char* context = pszContext ? pszContext : "";
    ServerFailure caught;
    try {
        body();
        // A body that finishes leaves *failure as it was, so its contents say nothing after a
        // plain success.
        return true;
    } catch (CORBA::SystemException& e) {
        if (!(catchMask & CATCH_SYSTEM))
            throw;
        caught.kind = ServerFailure::System;
        caught.text = e._name();
        if (idlorb::isCallTimeout(e))
            caught.text = SrvlinkLoadString(IDS_CALL_TIMED_OUT_TAIL).Trim();
        caught.number = static_cast<long>(e.minor());
        // The caught exception ends with this handler; the copy keeps it readable later through
        // AsSystem.
        caught.exception.reset(CORBA::Exception::_duplicate(&e));
        if (reports && variant == CallVariant::Display)
            pReporter->display_corba_error(e);
        else if (reports)
            pReporter->onCorbaError(kind, context, e);
    } catch (IdlStubs::IQvServerError& e) {
        if (!(catchMask & CATCH_SERVER_ERROR))
            throw;
        caught.kind = ServerFailure::ServerError;
        caught.text = WideToNative(e.message.in());
        caught.number = e.errorCode;
        caught.exception.reset(CORBA::Exception::_duplicate(&e));
        if (reports && variant == CallVariant::Display)
            pReporter->display_qvserver_error(e);
        else if (reports)
            pReporter->onHBXError(kind, context, e);
    } catch (IdlStubs::IZtServerException& e) {
        if (!(catchMask & CATCH_SERVER_EXCEPTION))
            throw;
        caught.kind = ServerFailure::ServerException;
        caught.text = WideToNative(e.message.in());
        caught.number = e.errorCode;
        caught.severity = e.severity;
        // Only this branch sets information, which becomes the return value; a system exception or
        // an IQvServerError therefore ends in false.
        caught.information = KeepsSuccess(e);
        caught.exception.reset(CORBA::Exception::_duplicate(&e));
        // Server exceptions are always reported with kind 0 (shown).
        if (reports)
            pReporter->onHBXError(0, context, e);
    }
    if (failure)
        *failure = caught;
    return caught.information;
}

} // namespace

bool CRZObj::GuardedCall(const char* pszContext, CallVariant variant, CallBody body, ServerFailure* failure,
                         unsigned catchMask)
{
    return RunGuarded(this, pszContext, variant, body, failure, catchMask);
}

// Without an object there is no report, so the failure record is the caller's only account of what
// went wrong.
bool GuardedCall(const char* pszContext, CallVariant variant, CallBody body, ServerFailure* failure, unsigned catchMask)
{
    return RunGuarded(nullptr, pszContext, variant, body, failure, catchMask);
}

HGLOBAL CRZObj::PrepareClipboardData(unsigned short kind)
{
    _S_CFRZObj record;
    record.kind = kind;
    record.token = ClipboardTokens::TokenOf(this);
    if (m_pServer != nullptr)
        record.SetServerName(m_pServer->name(RZ_NAME_FORM));
    record.SetObjectName(name(RZ_NAME_FORM));
    // GHND gives a movable, zero-filled block, so it has to be locked to get an address. The
    // caller receives the unlocked handle and owns it; null means the allocation failed.
    HGLOBAL hMem = GlobalAlloc(GHND, _S_CFRZObj::kSize);
    if (hMem == nullptr)
        return nullptr;
    auto* bytes = static_cast<unsigned char*>(GlobalLock(hMem));
    record.Write(bytes);
    GlobalUnlock(hMem);
    return hMem;
}

CString CRZObj::GetTypeName(_E_QvObjType eType)
{
    switch (eType) {
    case QVOBJ_PROJECT: return "Project";
    case QVOBJ_BUSINESS_OBJECT: return "BusObj";
    case QVOBJ_COLLAB_TEMPLATE: return "CollabTemplate";
    case QVOBJ_COLLABORATION: return "Collaboration";
    case QVOBJ_CONNECTOR: return "Connector";
    case QVOBJ_MAP: return "Map";
    case QVOBJ_RELATIONSHIP: return "Relationship";
    default: return "Unknown";
    }
}

} // namespace srvlink2
