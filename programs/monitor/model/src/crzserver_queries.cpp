// The failed-event operations of the session and the failed-event record.
#include "crzserver_p.h"

#include <monitor/ceventinfo.h>

#include <adapterkit/businessobject.h>
#include <adapterkit/busobjandspecserializer.h>
#include <idlorb/wire.h>

#include <algorithm>

namespace monitor {

CEventInfo::CEventInfo(const IdlStubs::FailedEventDef& record)
    : m_pointOfFailure(record.eventName.in()),
      m_connector(record.connectorName.in()),
      m_eventNumber(record.eventNumber),
      m_wideText(idlorb::toUtf8(record.wideDetail.in()).c_str()),
      m_businessObject(record.busObjType.in()),
      m_verb(record.verb.in()),
      m_fifthText(record.detail.in()),
      m_keyCount(record.keyValueCount)
{
    for (CORBA::ULong i = 0; static_cast<CORBA::Long>(i) < m_keyCount && i < record.keyValues.length(); ++i) {
        CString key;
        key.Format("%s=%s", record.keyValues[i].name.in(), idlorb::toUtf8(record.keyValues[i].value.in()).c_str());
        Add(key);
    }
}

CEventInfo::~CEventInfo()
{
    delete m_businessObjectOfEvent;
}

namespace {

IdlStubs::CollabAndTriggerDefArray FilterRows(const std::vector<CPointEventType*>& rows)
{
    IdlStubs::CollabAndTriggerDefArray out;
    out.length(static_cast<CORBA::ULong>(rows.size()));
    for (CORBA::ULong i = 0; i < out.length(); ++i) {
        out[i].connectorName = CORBA::string_dup(rows[i]->m_connector.GetString());
        out[i].failurePoint = CORBA::string_dup(rows[i]->m_pointOfFailure.GetString());
        out[i].busObjType = CORBA::string_dup(rows[i]->m_businessObject.GetString());
        out[i].verb = CORBA::string_dup(rows[i]->m_verb.GetString());
        out[i].number = 0;
    }
    return out;
}

} // namespace

int CRZServer::GetSubmissionManager()
{
    if (m_dead || CORBA::is_nil(m_impl->engine.in()))
        return 0;
    try {
        m_impl->submissionManager = m_impl->engine->IgetSubmissionManager();
        return 1;
    } catch (const CORBA::SystemException& e) {
        OnCorbaError(e);
    } catch (const IdlStubs::IQvServerError& e) {
        OnServerError(e);
    } catch (const CORBA::UserException&) {}
    return 0;
}

void CRZServer::ReleaseSubmissionManager()
{
    m_impl->submissionManager = IdlStubs::ISubmission::_nil();
}

int CRZServer::GetEventTableColumnNames(CEventTableColumns& columns)
{
    if (m_dead || CORBA::is_nil(m_impl->submissionManager.in()))
        return 0;
    try {
        IdlStubs::IEventTableColumnNames_var names = m_impl->submissionManager->IgetEventTableColumnNames();
        columns.m_connector = names->connectorColumn.in();
        columns.m_time = names->timeColumn.in();
        columns.m_businessObject = names->busObjTypeColumn.in();
        columns.m_verb = names->verbColumn.in();
        columns.m_pointOfFailure = names->failurePointColumn.in();
        return 1;
    } catch (const CORBA::SystemException&) {
        columns.m_commFailure = 1;
    } catch (const IdlStubs::IQvServerError& e) {
        OnServerError(e);
    } catch (const CORBA::UserException&) {}
    return 0;
}

int CRZServer::GetQueryParams(std::vector<CPointEventType*>& rows, const CString& connector)
{
    if (m_dead || CORBA::is_nil(m_impl->submissionManager.in()))
        return 0;
    try {
        IdlStubs::CollabAndTriggerDefArray_var offered =
            m_impl->submissionManager->IgetCollaborationsAndTriggers(connector.GetString());
        for (CORBA::ULong i = 0; i < offered->length(); ++i) {
            auto* row = new CPointEventType;
            row->m_pointOfFailure = offered[i].failurePoint.in();
            row->m_businessObject = offered[i].busObjType.in();
            row->m_verb = offered[i].verb.in();
            row->m_connector = offered[i].connectorName.in();
            rows.push_back(row);
        }
        return 1;
    } catch (const CORBA::SystemException& e) {
        OnCorbaError(e);
    } catch (const IdlStubs::IQvServerError& e) {
        OnServerError(e);
    } catch (const CORBA::UserException&) {}
    return 0;
}

int CRZServer::QueryNumFailedEvents(const std::vector<CPointEventType*>& rows, const CString& start, const CString& end,
                                    int& count)
{
    if (m_dead || CORBA::is_nil(m_impl->submissionManager.in()))
        return 0;
    try {
        count =
            m_impl->submissionManager->IQueryNumFailedEvents(FilterRows(rows), start.GetString(), end.GetString(), 0);
        return 1;
    } catch (const CORBA::SystemException&) {
        ReportServerDown();
    } catch (const IdlStubs::IQvServerError& e) {
        OnServerError(e);
    } catch (const CORBA::UserException&) {}
    return 0;
}

int CRZServer::QueryFailedEvents(const std::vector<CPointEventType*>& rows, const CString& start, const CString& end,
                                 std::vector<CEventInfo*>& events)
{
    if (m_dead || CORBA::is_nil(m_impl->submissionManager.in()))
        return 0;
    try {
        IdlStubs::FailedEventDefArray_var found =
            m_impl->submissionManager->IQueryFailedEvents(FilterRows(rows), start.GetString(), end.GetString(), 0);
        for (CORBA::ULong i = 0; i < found->length(); ++i)
            events.push_back(new CEventInfo(found[i]));
        return 1;
    } catch (const CORBA::SystemException&) {
        ReportServerDown();
    } catch (const IdlStubs::IQvServerError& e) {
        OnServerError(e);
    } catch (const CORBA::UserException&) {}
    return 0;
}

int CRZServer::ResubmitWithMode(const CString& a, const CString& b, long event, int mode)
{
    if (CORBA::is_nil(m_impl->submissionManager.in()))
        return 0;
    try {
        return m_impl->submissionManager->IresubmitEventWithFlowTrace(a.GetString(), b.GetString(),
                                                                      static_cast<CORBA::Long>(event), mode, 0, 0);
    } catch (const CORBA::Exception&) {
        // a server without flow traces: the older operation
    }
    try {
        return m_impl->submissionManager->IresubmitEvent(a.GetString(), b.GetString(), static_cast<CORBA::Long>(event),
                                                         mode, 0);
    } catch (const CORBA::SystemException& e) {
        OnCorbaError(e);
    } catch (const IdlStubs::IQvServerError& e) {
        OnServerError(e);
    } catch (const CORBA::UserException&) {}
    return 0;
}

int CRZServer::ResubmitEventWithTrace(const CString& a, const CString& b, long event, int traceLevel)
{
    if (m_dead || CORBA::is_nil(m_impl->submissionManager.in()))
        return -1;
    try {
        return m_impl->submissionManager->IresubmitEventWithFlowTrace(
            a.GetString(), b.GetString(), static_cast<CORBA::Long>(event), 1, traceLevel, 0);
    } catch (const CORBA::Exception&) {
        return -1;
    }
}

int CRZServer::ResubmitEvent(const CString& a, const CString& b, long event)
{
    return ResubmitWithMode(a, b, event, 1);
}

int CRZServer::ResubmitEventMode2(const CString& a, const CString& b, long event)
{
    return ResubmitWithMode(a, b, event, 2);
}

int CRZServer::DiscardEvent(const CString& a, const CString& b, long event)
{
    if (CORBA::is_nil(m_impl->submissionManager.in()))
        return 0;
    try {
        m_impl->submissionManager->IdropEvent(a.GetString(), b.GetString(), static_cast<CORBA::Long>(event));
        return 1;
    } catch (const CORBA::SystemException& e) {
        OnCorbaError(e);
    } catch (const IdlStubs::IQvServerError& e) {
        OnServerError(e);
    } catch (const CORBA::UserException&) {}
    return 0;
}

CString CRZServer::BusObjTextOf(std::u16string units, long length)
{
    // The server's count is trusted no further than the text it sent.
    units.resize(std::min<size_t>(units.size(), static_cast<size_t>(std::max<long>(0, length))));
    for (char16_t& c : units)
        if (c == u'\0')
            c = u'.';
    CORBA::WString_var wide = idlorb::dupWide(units);
    return idlorb::toUtf8(wide.in()).c_str();
}

CString CRZServer::GetBusObjTextOfEvent(const CString& a, const CString& b, long event)
{
    if (CORBA::is_nil(m_impl->submissionManager.in()))
        return CString();
    try {
        IdlStubs::ReturnBusObjOfEventDef_var found =
            m_impl->submissionManager->IgetBusObjOfEvent(a.GetString(), b.GetString(), static_cast<CORBA::Long>(event));
        return BusObjTextOf(idlorb::toU16(found->busObj.in()), found->length);
    } catch (const CORBA::SystemException& e) {
        OnCorbaError(e);
    } catch (const IdlStubs::IQvServerError& e) {
        OnServerError(e);
    } catch (const CORBA::UserException&) {}
    return CString();
}

BusinessObject* CRZServer::GetBusObjOfEvent(const CString& a, const CString& b, long event)
{
    const CString text = GetBusObjTextOfEvent(a, b, event);
    return text.IsEmpty() ? nullptr : BusObjAndSpecSerializer::deSerialize(text.GetString());
}

CString CRZServer::FormatBusObjText(const CString& text)
{
    if (m_dead || CORBA::is_nil(m_impl->engine.in()))
        return CString();
    try {
        IdlStubs::IBOFormatter_var formatter = m_impl->engine->IgetBOFormatter();
        CORBA::WString_var wide = idlorb::dupWideUtf8(text.GetString());
        CORBA::WString_var saved = formatter->Isave(wide.in());
        return idlorb::toUtf8(saved.in()).c_str();
    } catch (const CORBA::SystemException& e) {
        OnCorbaError(e);
    } catch (const IdlStubs::IQvServerError& e) {
        OnServerError(e);
    } catch (const CORBA::UserException&) {}
    return CString();
}

} // namespace monitor
