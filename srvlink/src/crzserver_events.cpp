// The server session's failed-event operations: the filter vocabulary and
// column names of the consoles, counting and listing failed events, their
// business objects, and resubmitting or discarding them, all through the
// server's submission manager.

#include <srvlink2/ceventinfo.h>
#include <srvlink2/crzserver.h>

#include "crzserver_p.h"
#include "srvlinkres.h"

#include <adapterkit/busobjandspecserializer.h>

#include <idlorb/counted.h>
#include <idlorb/wire.h>
#include <utils/textconv.h>

#include <IdlStubs.hh>

#include <initializer_list>
#include <memory>
#include <new>
#include <string>

namespace srvlink2 {

namespace {

CString nativeOf(const std::u16string& units)
{
    return UCS2ToNative(units.c_str());
}

// A wide in-parameter from native text.
idlorb::InWide wideOf(const CString& strNative)
{
    std::unique_ptr<WCHAR[]> units(NativeToUCS2(strNative));
    return idlorb::InWide(units.get());
}

// A resource string with each "%s" replaced by the next of args, in order
// ("%%" gives "%"); a resource text never acts as a printf format.
CString resourceText(unsigned nID, std::initializer_list<const char*> args)
{
    const CString strTemplate = SrvlinkLoadString(nID);
    const char* p = strTemplate;
    auto next = args.begin();
    std::string out;
    for (; *p; ++p) {
        if (p[0] == '%' && p[1] == 's') {
            if (next != args.end())
                out += idlorb::inStr(*next++);
            ++p;
        } else if (p[0] == '%' && p[1] == '%') {
            out += '%';
            ++p;
        } else {
            out += *p;
        }
    }
    return CString(out);
}

IdlStubs::CollabAndTriggerDefArray filterEntries(CList<CPointEventType*, CPointEventType*>* pFilters)
{
    IdlStubs::CollabAndTriggerDefArray entries;
    if (!pFilters)
        return entries;
    entries.length(0);
    POSITION pos = pFilters->GetHeadPosition();
    while (pos) {
        const CPointEventType* pRow = pFilters->GetNext(pos);
        if (!pRow)
            continue;
        CORBA::ULong n = entries.length();
        entries.length(n + 1);
        IdlStubs::CollabAndTriggerDef& entry = entries[n];
        entry.connectorName = static_cast<const char*>(pRow->m_strText4);
        entry.failurePoint = static_cast<const char*>(pRow->m_strText1);
        entry.busObjType = static_cast<const char*>(pRow->m_strText2);
        entry.verb = static_cast<const char*>(pRow->m_strText3);
        entry.number = 0;
    }
    return entries;
}

} // namespace

// Each operation below counts as done only when the server's answer
// arrived: an information from the server in place of the answer leaves
// nothing to return, so the operation reports failure.

int CRZServer::GetQueryParams(CString strFilter, CStringArray& first, CStringArray& second, CStringArray& third,
                              CStringArray& fourth)
{
    IdlStubs::CollabAndTriggerDefArray_var rows;
    GuardedCall("IgetCollaborationsAndTriggers", CallVariant::Pattern, [&] {
        IdlStubs::ISubmission_ptr pSubmission = GetSubmissionManager();
        if (!CORBA::is_nil(pSubmission))
            rows = pSubmission->IgetCollaborationsAndTriggers(idlorb::inStr(strFilter));
    });
    if (!rows.operator->())
        return 0;
    for (CORBA::ULong i = 0; i < rows->length(); ++i) {
        const IdlStubs::CollabAndTriggerDef& row = rows[i];
        first.Add(CString(row.failurePoint.in()));
        second.Add(CString(row.busObjType.in()));
        third.Add(CString(row.verb.in()));
        fourth.Add(CString(row.connectorName.in()));
    }
    return 1;
}

int CRZServer::GetEventTableColumnNames(CString& c1, CString& c2, CString& c3, CString& c4, CString& c5)
{
    IdlStubs::IEventTableColumnNames_var names;
    GuardedCall("IgetEventTableColumnNames", CallVariant::Pattern, [&] {
        IdlStubs::ISubmission_ptr pSubmission = GetSubmissionManager();
        if (!CORBA::is_nil(pSubmission))
            names = pSubmission->IgetEventTableColumnNames();
    });
    if (!names.operator->())
        return 0;
    c1 = names->timeColumn.in();
    c2 = names->busObjTypeColumn.in();
    c3 = names->verbColumn.in();
    c4 = names->failurePointColumn.in();
    c5 = names->connectorColumn.in();
    return 1;
}

int CRZServer::QueryNumFailedEvents(CList<CPointEventType*, CPointEventType*>* pFilters, CString strFrom, CString strTo,
                                    long status, int& count)
{
    const IdlStubs::CollabAndTriggerDefArray entries = filterEntries(pFilters);
    bool answered = false;
    GuardedCall("QueryNumFailedEvents", CallVariant::Pattern, [&] {
        IdlStubs::ISubmission_ptr pSubmission = GetSubmissionManager();
        if (CORBA::is_nil(pSubmission))
            return;
        count = static_cast<int>(
            pSubmission->IQueryNumFailedEvents(entries, idlorb::inStr(strFrom), idlorb::inStr(strTo), status));
        answered = true;
    });
    return answered ? 1 : 0;
}

int CRZServer::QueryFailedEvents(CList<CPointEventType*, CPointEventType*>* pFilters, CString strFrom, CString strTo,
                                 long status, CList<CEventInfo*, CEventInfo*>* pOut)
{
    const IdlStubs::CollabAndTriggerDefArray entries = filterEntries(pFilters);
    IdlStubs::FailedEventDefArray_var events;
    GuardedCall("IQueryFailedEvents", CallVariant::Pattern, [&] {
        IdlStubs::ISubmission_ptr pSubmission = GetSubmissionManager();
        if (!CORBA::is_nil(pSubmission))
            events = pSubmission->IQueryFailedEvents(entries, idlorb::inStr(strFrom), idlorb::inStr(strTo), status);
    });
    if (!events.operator->())
        return 0;
    if (pOut) {
        for (CORBA::ULong i = 0; i < events->length(); ++i)
            pOut->AddTail(new CEventInfo(&events[i]));
    }
    return 1;
}

int CRZServer::LoadBusObjOfEvent(CEventInfo* pEvent)
{
    if (!pEvent)
        return 0;
    BusinessObject* pBO =
        GetBusObjOfEvent(pEvent->m_strIdent1, pEvent->m_strIdent2, pEvent->m_nIdent3, &pEvent->m_strFetchError);
    if (!pBO)
        return 0;
    pEvent->SetBO(pBO);
    return 1;
}

BusinessObject* CRZServer::GetBusObjOfEvent(CString& strIdent1, CString& strIdent2, int nIdent3, CString* pError)
{
    IdlStubs::ReturnBusObjOfEventDef_var record;
    ServerFailure failure;
    GuardedCall(
        "", CallVariant::IntoText,
        [&] {
            IdlStubs::ISubmission_ptr pSubmission = GetSubmissionManager();
            if (!CORBA::is_nil(pSubmission))
                record = pSubmission->IgetBusObjOfEvent(idlorb::inStr(strIdent1), idlorb::inStr(strIdent2), nIdent3);
        },
        &failure, CATCH_SYSTEM | CATCH_SERVER_ERROR);
    if (failure.kind != ServerFailure::None) {
        const CString strServer = name(static_cast<unsigned short>(0));
        if (pError && failure.kind == ServerFailure::System)
            *pError = resourceText(IDS_EVENT_FETCH_COMMS, {strServer});
        else if (pError)
            *pError = resourceText(IDS_EVENT_FETCH_ERROR, {strServer, failure.text});
        return nullptr;
    }
    if (!record.operator->())
        return nullptr;
    // The text as it arrived; the server's character count is used only
    // within it. NUL characters among the counted ones become '.' so that
    // the reader sees the whole text.
    std::u16string units = idlorb::toU16(record->busObj.in());
    const std::size_t counted = idlorb::countWithin(record->length, units.size());
    for (std::size_t i = 0; i < counted; ++i) {
        if (units[i] == u'\0')
            units[i] = u'.';
    }
    const CString strText = nativeOf(units);
    return BusObjAndSpecSerializer::deSerialize(strText);
}

void CRZServer::CleanupFailedEvents(CList<CEventInfo*, CEventInfo*>* pEvents)
{
    if (!pEvents)
        return;
    POSITION pos = pEvents->GetHeadPosition();
    while (pos)
        delete pEvents->GetNext(pos);
    pEvents->RemoveAll();
}

CString CRZServer::FormatBO(CString strText)
{
    CString strResult;
    GuardedCall("SaveBO() failed", CallVariant::ReportOnly, [&] {
        if (CORBA::is_nil(m_pEngine.in()))
            return;
        IdlStubs::IBOFormatter_var formatter = m_pEngine->IgetBOFormatter();
        const idlorb::InWide text = wideOf(strText);
        CORBA::WString_var saved = formatter->Isave(text);
        strResult = WideToNative(saved.in());
    });
    return strResult;
}

namespace {

// The earlier generation's failure texts of a failed event's operations put
// ": " between the head and the cause, and " " before the server's text.
#if SUITE_EARLIER_GENERATION
constexpr char kEventCauseSeparator[] = ": ";
constexpr char kEventTextSeparator[] = " ";
#else
constexpr char kEventCauseSeparator[] = "";
constexpr char kEventTextSeparator[] = "";
#endif

// The cause of a failure text. The causes are also the tails of the
// objects' own reports, which carry the blanks around them; the earlier
// generation's separators take their place.
CString EventCause(unsigned nID)
{
    CString cause = SrvlinkLoadString(nID);
#if SUITE_EARLIER_GENERATION
    cause.Trim();
#endif
    return cause;
}

// The failure text of a failed event's operation: the head (with the
// server's name), the cause of a system exception or of a server failure,
// and for a server failure the server's text.
CString EventFailureText(unsigned nHead, unsigned nSystemCause, unsigned nServerCause, const CString& strServer,
                         const ServerFailure& failure)
{
    CString text = resourceText(nHead, {strServer});
    text += kEventCauseSeparator;
    if (failure.kind == ServerFailure::System) {
        text += EventCause(nSystemCause);
    } else {
        text += EventCause(nServerCause);
        text += kEventTextSeparator;
        text += failure.text;
    }
    return text;
}

} // namespace

long CRZServer::ResubmitEvent(CString& strIdent1, CString& strIdent2, int nIdent3, long longValue, int intValue,
                              int flowTrace, CString* pError)
{
    const CORBA::Long mode = flowTrace ? 2 : 1;
    long result = 0;
    bool answered = false;
    bool olderServer = false;

    // The flow-trace form first. A server that does not know it answers
    // BAD_OPERATION or NO_IMPLEMENT and is asked with the plain form. Any
    // other failure is final: the server may have taken the event, and a
    // second request could submit it twice.
    auto withFlowTrace = [&] {
        IdlStubs::ISubmission_ptr pSubmission = GetSubmissionManager();
        if (CORBA::is_nil(pSubmission))
            return;
        try {
            result = pSubmission->IresubmitEventWithFlowTrace(idlorb::inStr(strIdent1), idlorb::inStr(strIdent2),
                                                              nIdent3, mode, intValue, longValue);
            answered = true;
        } catch (const CORBA::BAD_OPERATION&) {
            olderServer = true;
        } catch (const CORBA::NO_IMPLEMENT&) {
            olderServer = true;
        }
    };
    auto plain = [&] {
        IdlStubs::ISubmission_ptr pSubmission = GetSubmissionManager();
        if (CORBA::is_nil(pSubmission))
            return;
        result =
            pSubmission->IresubmitEvent(idlorb::inStr(strIdent1), idlorb::inStr(strIdent2), nIdent3, mode, longValue);
        answered = true;
    };

    // With an error text the failure is worded into it and nothing is
    // shown; without one it is reported: a system exception under "Resubmit
    // Event", a server error or exception under resource string 55.
    const CString strServerContext = SrvlinkLoadString(IDS_EVENT_RESUBMIT_CONTEXT);
    auto run = [&](CallBody body) {
        if (pError) {
            ServerFailure failure;
            GuardedCall("", CallVariant::IntoText, body, &failure, CATCH_ALL);
            if (failure.kind == ServerFailure::None)
                return;
            *pError = EventFailureText(IDS_EVENT_RESUBMIT_FAILED, IDS_CORBA_ERROR_TAIL, IDS_SERVER_ERROR_TAIL,
                                       name(static_cast<unsigned short>(0)), failure);
            return;
        }
        GuardedCall(
            "Resubmit Event", CallVariant::Pattern,
            [&] {
                GuardedCall(strServerContext, CallVariant::Pattern, body, nullptr,
                            CATCH_SERVER_ERROR | CATCH_SERVER_EXCEPTION);
            },
            nullptr, CATCH_SYSTEM);
    };

    run(withFlowTrace);
    if (olderServer)
        run(plain);
    return answered ? result : 0;
}

int CRZServer::DiscardEvent(CString& strIdent1, CString& strIdent2, int nIdent3, CString* pError)
{
    bool answered = false;
    auto drop = [&] {
        IdlStubs::ISubmission_ptr pSubmission = GetSubmissionManager();
        if (CORBA::is_nil(pSubmission))
            return;
        pSubmission->IdropEvent(idlorb::inStr(strIdent1), idlorb::inStr(strIdent2), nIdent3);
        answered = true;
    };
    if (pError) {
        ServerFailure failure;
        GuardedCall("", CallVariant::IntoText, drop, &failure, CATCH_ALL);
        if (failure.kind != ServerFailure::None)
            *pError = EventFailureText(IDS_EVENT_DISCARD_FAILED, IDS_SERVER_ERROR_TAIL, IDS_SERVER_ERROR_TAIL,
                                       name(static_cast<unsigned short>(0)), failure);
    } else {
        GuardedCall(SrvlinkLoadString(IDS_EVENT_DISCARD_CONTEXT), CallVariant::Pattern, drop);
    }
    return answered ? 1 : 0;
}

#if SUITE_EARLIER_GENERATION
// The earlier generation cancels a waiting event on the server and hands
// the cancelled event's record to the caller.
CEventInfo* CRZServer::CancelWaitingEvent(CString& strIdent1, CString& strIdent2, int nIdent3, CString* pError)
{
    IdlStubs::FailedEventDef_var record;
    auto cancel = [&] {
        IdlStubs::ISubmission_ptr pSubmission = GetSubmissionManager();
        if (!CORBA::is_nil(pSubmission))
            record = pSubmission->IcancelWaitingEvent(idlorb::inStr(strIdent1), idlorb::inStr(strIdent2), nIdent3);
    };
    if (pError) {
        ServerFailure failure;
        GuardedCall("", CallVariant::IntoText, cancel, &failure, CATCH_ALL);
        if (failure.kind != ServerFailure::None) {
            *pError = EventFailureText(IDS_EVENT_CANCEL_FAILED, IDS_SERVER_ERROR_TAIL, IDS_SERVER_ERROR_TAIL,
                                       name(static_cast<unsigned short>(0)), failure);
            return nullptr;
        }
    } else {
        GuardedCall(SrvlinkLoadString(IDS_EVENT_CANCEL_CONTEXT), CallVariant::Pattern, cancel);
    }
    if (!record.operator->())
        return nullptr;
    return new (std::nothrow) CEventInfo(&record.in());
}
#endif

} // namespace srvlink2
