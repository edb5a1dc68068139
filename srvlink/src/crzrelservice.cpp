// The relationship instance service: queries and changes of the instances
// that the server keeps for one relationship definition, and the retrieval
// on a worker thread under the wait dialog.
#include <srvlink2/crzrelservice.h>

#include <srvlink2/crzexception.h>
#include <srvlink2/crzrelationdef.h>
#include <srvlink2/crzrelinst.h>
#include <srvlink2/crzserver.h>
#include <srvlink2/cwaitindication.h>
#include <srvlink2/reporter.h>

#include "crzserver_p.h"
#include "srvlinkres.h"

#include <adapterkit/businessobject.h>
#include <adapterkit/stringmessage.h>
#include <afx/msgbox.h>
#include <idlorb/wire.h>

#include <IdlStubs.hh>

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <type_traits>
#include <utility>

namespace srvlink2 {

// Sends the calls for one relationship definition to the server and turns the returned records
// into instances and participants. Most calls go through Convert, which makes a failure a
// CRZException or a false result; the retrieval instead gives a worker its own copies and waits
// under the dialog. Call init first, as it makes the wait that the retrieval needs, then one of
// the setters that fill m_request, which the count and the retrieval both send.
IMPLEMENT_DYNAMIC(CRZRelService, CRZObj)

namespace {

// Shared by all services. Atomic because the calling thread raises it while workers lower it.
std::atomic<int> g_runningWorkers{0};

// What one retrieval's worker hands over when its wait is still current.
struct RetrievalOutcome {
    // Set after a failure too, so false means that Finish did not run the hand-over, not that the
    // call failed.
    bool delivered = false;
    IdlStubs::RelationshipInstanceArray_var answer;
    CString strError;   // empty after success
    CString strCaption; // empty: the application's caption
};

// A box of the application's main window.
void ShowRetrievalError(const RetrievalOutcome& outcome)
{
    if (outcome.strCaption.IsEmpty())
        ReportMessage(outcome.strError, AfxGetAppName(), MB_OK);
    else
        ReportMessage(outcome.strError, outcome.strCaption, MB_OK);
}

} // namespace

// The reference is duplicated, so the caller keeps its own and still has to release it.
CRZRelService::CRZRelService(CRZServer* pServer, CRZRelationDef* pDef, IdlStubs::IRelationshipServices_ptr services)
    : CRZObj("", pServer, RZ_STATE_BOUND),
      m_pSession(pServer),
      m_idRange(std::make_unique<IdlStubs::InstanceIdRange>()),
      m_partValue(std::make_unique<IdlStubs::participantValue>()),
      m_pDef(pDef),
      m_services(IdlStubs::IRelationshipServices::_duplicate(services)),
      m_request(std::make_unique<IdlStubs::RelReqPkg>())
{}

CRZRelService::~CRZRelService()
{
    // A retrieval still running was given up: let it end on its own (it
    // holds nothing of the service).
    if (m_worker.joinable())
        m_worker.detach();
    // The wait that init made points to this service: it goes too. A wait
    // with a window goes with it, so one whose window is gone is gone.
    if (m_pWaitDialog != nullptr && (m_hWaitDialog == nullptr || GetReporter().IsWindow(m_hWaitDialog)))
        m_pWaitDialog->Close();
}

void CRZRelService::SetServices(IdlStubs::IRelationshipServices_ptr services)
{
    m_services = IdlStubs::IRelationshipServices::_duplicate(services);
}

void CRZRelService::ReleaseServices()
{
    // With a nil reference Convert throws, ReloadRel returns quietly, and the retrieval first asks
    // the session for a new one.
    m_services = IdlStubs::IRelationshipServices::_nil();
}

int CRZRelService::RunningWorkers()
{
    return g_runningWorkers.load();
}

void CRZRelService::SetWaitDialog(CWaitIndication* pWait)
{
    m_pWaitDialog = pWait;
    // The handle is kept beside the pointer so that the destructor can ask whether the window
    // still exists before it touches the dialog. A null handle marks a wait without a window,
    // which is closed through the pointer alone.
    m_hWaitDialog = pWait ? pWait->GetWaitWindow() : nullptr;
}

void CRZRelService::init()
{
    // A wait set earlier through SetWaitDialog is kept; one is made only when there is none.
    if (m_pWaitDialog == nullptr)
        SetWaitDialog(GetReporter().CreateWait(this));
    *m_request = IdlStubs::RelReqPkg();
    *m_idRange = IdlStubs::InstanceIdRange{0, 0};
    // The string members free their text themselves, so they need a copy from string_dup or
    // wstring_dup, not a literal.
    m_partValue->participantName = CORBA::string_dup("");
    m_partValue->value = CORBA::wstring_dup(idlorb::InWide(u"").in());
}

void CRZRelService::SetAll()
{
    m_request->selector = 4;
    // Sends m_partValue as it stands: a role and value from an earlier SetPartRange go along until
    // init empties them.
    m_request->participant = *m_partValue;
}

void CRZRelService::SetIdRange(long nLow, long nHigh)
{
    m_idRange->fromId = static_cast<CORBA::Long>(nLow);
    m_idRange->toId = static_cast<CORBA::Long>(nHigh);
    // Each setter overwrites the selector, so the last one called decides. SetIdRange(10, 20)
    // sends selector 1 with fromId 10 and toId 20; a SetPartRange after it changes the selector to
    // 2 but leaves that range in the request.
    m_request->selector = 1;
    m_request->idRange = *m_idRange;
    m_request->participant = *m_partValue;
}

void CRZRelService::SetPartRange(const char* pszRoleName, const char* pszValue)
{
    // Null arguments become empty texts.
    m_partValue->participantName = CORBA::string_dup(pszRoleName ? pszRoleName : "");
    m_partValue->value = NativeToWide(CString(pszValue ? pszValue : ""));
    m_request->selector = 2;
    m_request->participant = *m_partValue;
}

CString CRZRelService::RelationName() const
{
    return m_pDef ? m_pDef->name(RZ_NAME_FORM) : CString();
}

// Returns true after success. With ignoreKind8 set, a server exception whose severity has bit 8
// gives false, so that the caller can leave its output alone; other server exceptions, system
// failures and a nil reference throw.
bool CRZRelService::Convert(CallBody body, bool ignoreKind8)
{
    ServerFailure failure;
    if (CORBA::is_nil(m_services.in()))
        throw CRZException(SrvlinkLoadString(IDS_REL_SERVER_UNREACHABLE));
    srvlink2::GuardedCall("", CallVariant::IntoText, body, &failure, CATCH_SYSTEM | CATCH_SERVER_EXCEPTION);
    switch (failure.kind) {
    case ServerFailure::None: return true;
    case ServerFailure::System: throw CRZException(SrvlinkLoadString(IDS_REL_SERVER_UNREACHABLE));
    case ServerFailure::ServerException:
        // The test is on the bit, not the whole number: severity 9 (8 + 1) counts, severity 1 does
        // not and throws.
        if (ignoreKind8 && (failure.severity & 8) != 0)
            return false;
        throw CRZException(failure.text);
    default: return false;
    }
}

long CRZRelService::ICountRelationshipInstances()
{
    const CString strName = RelationName();
    long count = 0;
    // The failures that Convert throws for leave here as exceptions, so they are not to be looked
    // for in a count of 0.
    Convert([&] { count = m_services->ICountRelationshipInstances(strName, *m_request); });
    return count;
}

// Returns 1 once the answer is added to m_instances, which is not emptied here. A missing wait, a
// stop or a failure gives 0; failures of the server call are shown in a box, not thrown as in the
// methods that use Convert.
int CRZRelService::IretrieveRelationshipInstance()
{
    if (m_pWaitDialog == nullptr)
        return 0;
    m_pWaitDialog->SetOwner(this);
    m_pWaitDialog->SetRunning(true);
    // One attempt to get a fresh reference through the session. The test below is repeated because
    // the refresh may leave it nil.
    if (CORBA::is_nil(m_services.in()) && m_pSession != nullptr)
        m_pSession->RefreshRelService();
    if (CORBA::is_nil(m_services.in())) {
        // Wait is not reached on this path, so the running state set above is taken back here,
        // before the box opens.
        m_pWaitDialog->SetRunning(false);
        RetrievalOutcome failed;
        failed.strError = SrvlinkLoadString(IDS_REL_SERVER_UNREACHABLE);
        ShowRetrievalError(failed);
        return 0;
    }

    // The worker has its own copies of all it needs: a worker that Stop gave
    // up may still be running when the service has changed or gone.
    auto outcome = std::make_shared<RetrievalOutcome>();
    IdlStubs::IRelationshipServices_var services = IdlStubs::IRelationshipServices::_duplicate(m_services.in());
    // RelationName returns a temporary, so its text is copied into the string before the statement
    // ends.
    const std::string name(static_cast<const char*>(RelationName()));
    const IdlStubs::RelReqPkg request = *m_request;
    const CString strCommsError = SrvlinkLoadString(IDS_REL_SERVER_UNREACHABLE);
    // Raised before the hand-over, so that RunningWorkers already counts a worker that has yet to
    // start.
    ++g_runningWorkers;
    // The lambda captures no this, only copies; it is mutable because it sets its own services
    // reference to nil at the end.
    m_pWaitDialog->Wait(this, [services, name, request, outcome, strCommsError](CWaitTicket& ticket) mutable {
        // The worker fills this local outcome and touches the shared one only inside Finish, so a
        // late worker does not write what the caller reads.
        RetrievalOutcome mine;
        try {
            mine.answer = services->IretrieveRelationshipInstances(name.c_str(), request);
        } catch (const CORBA::SystemException&) {
            mine.strError = strCommsError;
        } catch (const IdlStubs::IZtServerException& e) {
            mine.strError = WideToNative(e.message.in());
            // Severity 1, 8 or 9 gives "Information", severity 2 gives "Error".
            mine.strCaption = (e.severity & (8 | 1)) != 0 ? "Information" : "Error";
        } catch (const IdlStubs::IQvServerError& e) {
            mine.strError = WideToNative(e.message.in());
            mine.strCaption = "Error";
        } catch (...) {
            // Catches the rest, because an exception that escapes a thread's function ends the
            // program.
            mine.strError = strCommsError;
        }
        mine.delivered = true;
        // Only a wait that is still current takes the answer; a late one is
        // dropped with this worker's copies.
        ticket.Finish([&] { *outcome = std::move(mine); });
        mine.answer = nullptr;
        services = IdlStubs::IRelationshipServices::_nil();
        // Lowered last: once the count is back to 0, the workers have let go of their answers and
        // server references.
        --g_runningWorkers;
    });

    if (!outcome->delivered)
        return 0; // stopped, or the application is quitting
    if (!outcome->strError.IsEmpty()) {
        ShowRetrievalError(*outcome);
        return 0;
    }
    // The objects are built here and not in the worker, because building them uses m_pDef and this
    // service. The outcome still owns the records while they are read.
    retrieveInstances(&m_instances, outcome->answer.operator->());
    return 1;
}

CRZParticipantArray* CRZRelService::GetFilteredPrpts()
{
    // Each call makes a new array, owned by m_filtered, so the caller must not delete it. Growth
    // of m_filtered moves the owning pointers, not the arrays, so pointers returned earlier stay
    // valid.
    m_filtered.push_back(std::make_unique<CRZParticipantArray>());
    return m_filtered.back().get();
}

void CRZRelService::IcreateRelationshipInstance(CRZRelInst* pInstance, CRZParticipant* pParticipant)
{
    const CString strInstance = pInstance->name(RZ_NAME_FORM);
    const CString strRole = pParticipant->name(RZ_NAME_FORM);
    const WideText value(pParticipant->getPartValue());
    IdlStubs::RelationshipInstance_var answer;
    // After an ignored severity 8 both objects stay as they were: no id is taken over and nothing
    // is refreshed.
    if (!Convert([&] { answer = m_services->IcreateRelationshipInstance(strInstance, strRole, value.get()); }, true))
        return;
    // The server assigns the id; the calls that change or delete a participant later send it back.
    pInstance->setInstanceID(static_cast<int>(answer->instanceId));
    pParticipant->RefreshParticipant(answer.operator->());
}

// The common path of add, update and activate, which differ only in the server method. If Convert
// throws, the participant is not refreshed and keeps its old state.
void CRZRelService::ChangeParticipant(CRZRelInst* pInstance, CRZParticipant* pParticipant, Change change)
{
    const CString strInstance = pInstance->name(RZ_NAME_FORM);
    const CString strRole = pParticipant->name(RZ_NAME_FORM);
    const CORBA::Long id = pInstance->getInstanceID();
    const WideText value(pParticipant->getPartValue());
    IdlStubs::RelationshipInstance_var answer;
    Convert([&] {
        switch (change) {
        case Change::Add: answer = m_services->IaddParticipantInstance(strInstance, strRole, id, value.get()); break;
        case Change::Update:
            answer = m_services->IupdateParticipantInstance(strInstance, strRole, id, value.get());
            break;
        case Change::Activate:
            answer = m_services->IactivateParticipantInstance(strInstance, strRole, id, value.get());
            break;
        }
    });
    pParticipant->RefreshParticipant(answer.operator->());
}

void CRZRelService::IaddParticipantInstance(CRZRelInst* pInstance, CRZParticipant* pParticipant)
{
    ChangeParticipant(pInstance, pParticipant, Change::Add);
}

void CRZRelService::IupdateParticipantInstance(CRZRelInst* pInstance, CRZParticipant* pParticipant)
{
    ChangeParticipant(pInstance, pParticipant, Change::Update);
}

void CRZRelService::IactivateParticipantInstance(CRZRelInst* pInstance, CRZParticipant* pParticipant)
{
    ChangeParticipant(pInstance, pParticipant, Change::Activate);
}

void CRZRelService::IdeleteASpecificParticipantInstance(CRZRelInst* pInstance, CRZParticipant* pParticipant, int nFlag)
{
    const CString strInstance = pInstance->name(RZ_NAME_FORM);
    const CString strRole = pParticipant->name(RZ_NAME_FORM);
    const CORBA::Long id = pInstance->getInstanceID();
    const WideText value(pParticipant->getPartValue());
    Convert(
        [&] { m_services->IdeleteASpecificParticipantInstance(strInstance, strRole, id, value.get(), nFlag != 0); });
    // Reached only when Convert did not throw, so a refused delete leaves the action unchanged.
    pParticipant->setAction("Deactivate");
}

void CRZRelService::IdeleteAllParticipantsInstances(CRZRelInst*, int) {}

// The date and time fields are copied without any shift between zones; the short name of the
// session's zone goes with them, or an empty text when there is no session.
IdlStubs::DateDef CRZRelService::ToIdlDate(const DateDef& date) const
{
    IdlStubs::DateDef out;
    out.year = date.m_year;
    out.month = date.m_month;
    out.day = date.m_day;
    out.hour = date.m_hour;
    out.minute = date.m_minute;
    out.second = date.m_second;
    out.reserved = 0;
    const CString strZone =
        m_pSession ? CRZServer::GetTimeZoneShortName(CRZServer::ParseTimeZone(m_pSession->GetTimeZone(1))) : CString();
    out.timeZone = CORBA::string_dup(strZone);
    return out;
}

void CRZRelService::IretrieveParticipantActivity(DateDef from, DateDef to, const char* pszRoleName,
                                                 CRZParticipantArray* pOut)
{
    const CString strName = RelationName();
    const IdlStubs::DateDef idlFrom = ToIdlDate(from);
    const IdlStubs::DateDef idlTo = ToIdlDate(to);
    IdlStubs::ParticipantInstanceArray_var answer;
    // An ignored severity 8 leaves pOut untouched, so the caller sees no new entries and no
    // exception.
    if (!Convert(
            [&] {
                answer =
                    m_services->IretrieveParticipantActivity(strName, pszRoleName ? pszRoleName : "", idlFrom, idlTo);
            },
            true))
        return;
    retrieveParticipantInstances(pOut, answer.operator->());
}

void CRZRelService::IreverseParticipantActivity(const char* pszRoleName, DateDef date)
{
    const CString strName = RelationName();
    const IdlStubs::DateDef idlDate = ToIdlDate(date);
    // Severity 8 is not ignored here: a reversal that the server refuses with it throws.
    Convert([&] { m_services->IreverseParticipantActivityToDate(strName, pszRoleName ? pszRoleName : "", idlDate); });
}

void CRZRelService::IretrieveDeactivatedParticipantInstance(const char* pszRoleName, CRZRelInstArray* pOut)
{
    const CString strName = RelationName();
    IdlStubs::RelationshipInstanceArray_var answer;
    if (!Convert(
            [&] {
                answer = m_services->IretrieveDeactivatedParticipantInstance(strName, pszRoleName ? pszRoleName : "");
            },
            true))
        return;
    retrieveInstances(pOut, answer.operator->());
}

void CRZRelService::IretrieveParticipantInstanceByValue(const char* pszRoleName, const char* pszValue, CObArray* pOut)
{
    const CString strName = RelationName();
    const WideText value(CString(pszValue ? pszValue : ""));
    IdlStubs::RelationshipInstanceArray_var answer;
    if (!Convert(
            [&] {
                answer = m_services->IretrieveParticipantInstanceByValue(strName, pszRoleName ? pszRoleName : "",
                                                                         value.get());
            },
            true))
        return;
    // A null pOut is tested only after the call, so the server is still asked and its failures
    // still throw.
    if (!pOut)
        return;
    // The array holds ids in its pointer slots, not objects: id 42 is stored as the pointer value
    // 42. Cast the elements back to integers; never dereference or delete them.
    for (CORBA::ULong i = 0; i < answer->length(); ++i)
        pOut->Add(reinterpret_cast<CObject*>(static_cast<intptr_t>(answer[i].instanceId)));
}

void CRZRelService::ReloadRel(const char* pszName)
{
    if (CORBA::is_nil(m_services.in()))
        return;
    // Goes past Convert and drops the result, so a failed reload does not become a CRZException.
    GuardedCall("IreloadRelationshipCache", CallVariant::ReportOnly,
                [&] { m_services->IreloadRelationshipCache(pszName ? pszName : ""); });
}

// The index below is a std::uint32_t while its callers count in CORBA::ULong; the build stops if
// the two ever differ.
static_assert(std::is_same_v<CORBA::ULong, std::uint32_t>);

// Despite the name it stores nothing: the caller must put the new participant into an instance or
// an array. pInstance may be null for a participant that belongs to no instance.
CRZParticipant* CRZRelService::CreateAndStoreParticipant(const IdlStubs::ParticipantInstanceArray& records,
                                                         std::uint32_t index, CRZRelInst* pInstance)
{
    const IdlStubs::ParticipantInstance& record = records[index];
    const char* pszRole = record.participantName.in();
    // Starts null, so a missing definition or an unknown role name gives a participant without a
    // role.
    void* pRole = nullptr;
    if (m_pDef != nullptr)
        m_pDef->getRoles(1).Lookup(pszRole, pRole);
    auto* pParticipant = new CRZParticipant(pszRole, static_cast<CRZRole*>(pRole), pInstance);
    const CString strDataType(record.dataType.in());
    CString strData;
    BusinessObject* pBusObj = nullptr;
    // A simple value travels as text in strData with no business object. For other types the text
    // is parsed into a business object and strData stays empty; an empty text gives neither.
    if (strDataType == kSimpleDataType) {
        strData = WideToNative(record.value.in());
    } else {
        const CString strText = WideToNative(record.value.in());
        if (!strText.IsEmpty()) {
            StringMessage message(static_cast<const char*>(strText));
            pBusObj = new BusinessObject(message);
        }
    }
    pParticipant->Populate(RelationName(), static_cast<int>(record.instanceId), strData, pBusObj, strDataType,
                           static_cast<int>(record.action), static_cast<int>(record.auxNumber));
    pParticipant->setModifiedDate(&record.modifiedDate);
    // Cleared after the filling, so that a participant fresh from the server starts without an
    // edit mark.
    pParticipant->m_nEditMark = 0;
    return pParticipant;
}

void CRZRelService::retrieveInstances(CRZRelInstArray* pOut, const IdlStubs::RelationshipInstanceArray* pRecords)
{
    // pRecords is null when an answer holds no array; nothing is added then.
    if (pOut == nullptr || pRecords == nullptr)
        return;
    const CString strName = RelationName();
    for (CORBA::ULong i = 0; i < pRecords->length(); ++i) {
        const IdlStubs::RelationshipInstance& record = (*pRecords)[i];
        auto* pInstance =
            new CRZRelInst(strName, m_pDef, static_cast<int>(record.instanceId), record.isIdentity ? 1 : 0, this);
        pInstance->m_bPending = 0;
        // The participants go in before the instance joins pOut, each with a pointer back to its
        // instance.
        for (CORBA::ULong j = 0; j < record.participants.length(); ++j)
            pInstance->AddParticipant(CreateAndStoreParticipant(record.participants, j, pInstance));
        pOut->Add(pInstance);
    }
}

void CRZRelService::retrieveParticipantInstances(CRZParticipantArray* pOut,
                                                 const IdlStubs::ParticipantInstanceArray* pRecords)
{
    if (pOut == nullptr || pRecords == nullptr)
        return;
    for (CORBA::ULong i = 0; i < pRecords->length(); ++i)
        pOut->Add(CreateAndStoreParticipant(*pRecords, i, nullptr));
}

} // namespace srvlink2
