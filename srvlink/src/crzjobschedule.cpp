// Scheduled jobs over the server's IPersistentScheduler and the timer events
// of its jobs.
#include "crzserver_p.h"

#include <srvlink2/crzglobal.h>
#include <srvlink2/crzjobschedule.h>
#include <srvlink2/crzserver.h>
#include <srvlink2/reporter.h>

#include <afx/msgbox.h>
#include <idlorb/wire.h>

#include <IdlStubs.hh>

#include <memory>
#include <unordered_set>

namespace srvlink2 {
namespace {

constexpr const char kDateFormat[] = "%m/%d/%Y %I:%M:%S %p";
constexpr const char kNewJobVersion[] = "1.0.0";
constexpr const char kCollaborationKind[] = "Collaboration";
constexpr const char kConnectorKind[] = "Connector";
// The longest time-zone text of a server date that is looked up; zone ids
// and short ids are far shorter.
constexpr int kMaxZoneText = 64;

bool IsLeapYear(long year)
{
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

// A server date as a local date: month counted from 0, milliseconds
// dropped. A date with a field out of range is not valid.
COleDateTime ToOleDate(const IdlStubs::DateDef& date)
{
    static const int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    COleDateTime result;
    const bool inRange =
        date.year >= 100 && date.year <= 9999 && date.month >= 0 && date.month <= 11 && date.day >= 1 &&
        date.day <= kDays[date.month] + (date.month == 1 && IsLeapYear(date.year) ? 1 : 0) && date.hour >= 0 &&
        date.hour <= 23 && date.minute >= 0 && date.minute <= 59 && date.second >= 0 && date.second <= 59;
    if (!inRange || result.SetDateTime(date.year, date.month + 1, date.day, date.hour, date.minute, date.second) != 0)
        result.SetStatus(COleDateTime::invalid);
    return result;
}

void WriteDate(const COleDateTime& from, IdlStubs::DateDef& to)
{
    const bool valid = from.GetStatus() == COleDateTime::valid;
    to.year = valid ? from.GetYear() : 0;
    to.month = valid ? from.GetMonth() - 1 : 0;
    to.day = valid ? from.GetDay() : 0;
    to.hour = valid ? from.GetHour() : 0;
    to.minute = valid ? from.GetMinute() : 0;
    to.second = valid ? from.GetSecond() : 0;
    to.reserved = 0;
}

// The detailed display text of a server date's zone, taken as a zone id.
CString ZoneDisplayText(const char* pszZone)
{
    CString zone(pszZone ? pszZone : "");
    if (zone.GetLength() > kMaxZoneText)
        zone = zone.Left(kMaxZoneText);
    return CRZServer::GetTimeZoneLongName(CRZServer::GetTimeZoneShortName(zone), 1);
}

bool IsSendableRecurrence(long type)
{
    return (type >= CRZGlobal::RECUR_TYPE_MINUTES && type <= CRZGlobal::RECUR_TYPE_YEARS) ||
           (type >= CRZGlobal::RECUR_TYPE_SUNDAY && type <= CRZGlobal::RECUR_TYPE_SATURDAY) ||
           type == CRZGlobal::RECUR_TYPE_LAST_DAY_OF_MONTH;
}

} // namespace

// --- DateDef ---

DateDef::DateDef(long year, long month, long day, long hour, long minute, long second, long millisecond)
    : m_year(static_cast<int32_t>(year)),
      m_month(static_cast<int32_t>(month)),
      m_day(static_cast<int32_t>(day)),
      m_hour(static_cast<int32_t>(hour)),
      m_minute(static_cast<int32_t>(minute)),
      m_second(static_cast<int32_t>(second)),
      m_millisecond(static_cast<int32_t>(millisecond))
{}

// --- CRZScheduleEvent ---

CRZScheduleEvent* CRZScheduleEvent::New()
{
    return new CRZScheduleEvent;
}

void CRZScheduleEvent::Delete(CRZScheduleEvent* pEvent)
{
    delete pEvent;
}

void CRZScheduleEvent::Copy(const CRZScheduleEvent& other)
{
    *this = other;
}

int CRZScheduleEvent::Compare(const CRZScheduleEvent& other) const
{
    return m_lRecurType == other.m_lRecurType && m_lRecurPeriod == other.m_lRecurPeriod &&
                   m_lRecurWeeks == other.m_lRecurWeeks
               ? 1
               : 0;
}

void CRZScheduleEvent::getDate(IdlStubs::DateDef& date, CRZJobSchedules*) const
{
    WriteDate(m_initialDate, date);
}

void CRZScheduleEvent::getNextDate(IdlStubs::DateDef& date, CRZJobSchedules*) const
{
    WriteDate(m_nextOccurrence, date);
}

// --- CRZScheduleEntry ---

CRZScheduleEntry::CRZScheduleEntry()
{
    m_def.entryId = 0;
    m_def.entryCode = 0;
    m_def.action = 0;
    m_def.entityType = 0;
}

CRZScheduleEntry* CRZScheduleEntry::New()
{
    return new CRZScheduleEntry;
}

void CRZScheduleEntry::Delete(CRZScheduleEntry* pEntry)
{
    delete pEntry;
}

void CRZScheduleEntry::Copy(const CRZScheduleEntry& other)
{
    m_lCode = other.m_lCode;
    m_strKind = other.m_strKind;
    m_strName = other.m_strName;
    m_strVersion = other.m_strVersion;
    m_strDescription = other.m_strDescription;
    if (m_pEvent && other.m_pEvent && m_pEvent != other.m_pEvent)
        m_pEvent->Copy(*other.m_pEvent);
}

CString CRZScheduleEntry::getFormattedDate() const
{
    return m_pEvent ? m_pEvent->m_initialDate.Format(kDateFormat) : CString();
}

CString CRZScheduleEntry::getFormattedNextOccur() const
{
    return m_pEvent ? m_pEvent->m_nextOccurrence.Format(kDateFormat) : CString();
}

// --- CRZJobSchedules ---

CRZJobSchedules::CRZJobSchedules(CRZServer* pServer, CRZObj* pOwner)
    : CRZObj("", pServer, RZ_STATE_NEW),
      m_pOwner(pOwner)
{}

CRZJobSchedules::~CRZJobSchedules()
{
    // Copies of an entry share its event: each event goes once.
    std::unordered_set<CRZScheduleEvent*> events;
    for (INT_PTR i = 0; i < m_entries.GetSize(); ++i) {
        events.insert(m_entries[i]->m_pEvent);
        delete m_entries[i];
    }
    for (CRZScheduleEvent* pEvent : events)
        delete pEvent;
}

bool CRZJobSchedules::ScheduleCall(CallBody body)
{
    ServerFailure failure;
    GuardedCall("", CallVariant::Silent, body, &failure, CATCH_SYSTEM | CATCH_SERVER_EXCEPTION);
    switch (failure.kind) {
    case ServerFailure::None: return true;
    case ServerFailure::System:
        if (CORBA::SystemException* pSystem = failure.AsSystem())
            display_corba_error(*pSystem);
        return false;
    default: {
        // Every server exception fails the operation, an information too.
        ReportMessage(failure.text, "", MB_OK);
        return false;
    }
    }
}

int CRZJobSchedules::init()
{
    if (m_pServer == nullptr || CORBA::is_nil(m_pServer->GetISession()))
        return 0;
    IdlStubs::IPersistentScheduler_var scheduler;
    if (!ScheduleCall([&] { scheduler = m_pServer->GetISession()->IgetJobScheduler(); }))
        return 0;
    if (CORBA::is_nil(scheduler.in()))
        return 0;
    m_pScheduler = scheduler._retn();
    return 1;
}

int CRZJobSchedules::PopulateSchedules(_E_QvObjType eKind)
{
    if (!init())
        return 0;
    IdlStubs::ScheduleEntryDefArray_var defs;
    bool fetched = false;
    switch (eKind) {
    case QVOBJ_SERVER: fetched = ScheduleCall([&] { defs = m_pScheduler->IgetAllSchedules(); }); break;
    case QVOBJ_ALL_COLLABORATIONS:
        fetched = ScheduleCall([&] { defs = m_pScheduler->IgetScheduleForType(CRZGlobal::COLLABORATION_TYPE); });
        break;
    case QVOBJ_ALL_CONNECTORS:
        fetched = ScheduleCall([&] { defs = m_pScheduler->IgetScheduleForType(CRZGlobal::CONNECTOR_TYPE); });
        break;
    case QVOBJ_COLLABORATION:
    case QVOBJ_CONNECTOR: {
        if (m_pOwner == nullptr)
            return 0;
        const long type = eKind == QVOBJ_COLLABORATION ? CRZGlobal::COLLABORATION_TYPE : CRZGlobal::CONNECTOR_TYPE;
        const CString name = m_pOwner->name(RZ_NAME_FORM);
        fetched = ScheduleCall([&] { defs = m_pScheduler->IgetSchedule(type, name, m_strEntityVersion); });
        break;
    }
    default: return 0;
    }
    if (!fetched)
        return 0;
    return StoreSchedules(defs.in());
}

int CRZJobSchedules::IgetSchedules(long lType, const CString& strName)
{
    if (CORBA::is_nil(m_pScheduler.in()))
        return 0;
    IdlStubs::ScheduleEntryDefArray_var defs;
    if (!ScheduleCall([&] { defs = m_pScheduler->IgetSchedule(lType, strName, m_strEntityVersion); }))
        return 0;
    return StoreSchedules(defs.in());
}

CRZScheduleEntry* CRZJobSchedules::MakeEntry(const IdlStubs::ScheduleEntryDef& def)
{
    auto entry = std::make_unique<CRZScheduleEntry>();
    entry->m_def = def;
    entry->m_strName = idlorb::inStr(def.entityName.in());
    if (def.entityType == CRZGlobal::COLLABORATION_TYPE)
        entry->m_strKind = kCollaborationKind;
    else if (def.entityType == CRZGlobal::CONNECTOR_TYPE)
        entry->m_strKind = kConnectorKind;
    entry->m_lId = def.entryId;
    entry->m_lCode = def.entryCode;
    entry->m_strDescription = WideToNative(def.entryText.in());
    entry->m_strVersion = idlorb::inStr(def.entityVersion.in());

    auto event = std::make_unique<CRZScheduleEvent>();
    event->m_lAction = def.action;
    IdlStubs::ITimerEvent_ptr timer = def.timerEvent.in();
    if (!CORBA::is_nil(timer)) {
        IdlStubs::DateDef_var initial = timer->IgetInitialDate();
        event->m_initialDate = ToOleDate(initial.in());
        event->m_strTimeZone = ZoneDisplayText(initial->timeZone.in());
        event->m_lRecurType = timer->IgetRecurrenceType();
        if (event->m_lRecurType != CRZGlobal::RECUR_TYPE_NOT_SET)
            event->m_lRecurPeriod = timer->IgetRecurrencePeriod();
        if (event->m_lRecurType >= CRZGlobal::RECUR_TYPE_SUNDAY &&
            event->m_lRecurType <= CRZGlobal::RECUR_TYPE_SATURDAY)
            event->m_lRecurWeeks = timer->IgetRecurrenceWeeks();
        IdlStubs::DateDef_var next = timer->IgetNextOccurrence();
        event->m_nextOccurrence = ToOleDate(next.in());
    } else {
        // A job without timing: no dates to show.
        event->m_initialDate.SetStatus(COleDateTime::invalid);
        event->m_nextOccurrence.SetStatus(COleDateTime::invalid);
        event->m_lRecurType = CRZGlobal::RECUR_TYPE_NOT_SET;
    }
    entry->m_pEvent = event.release();
    return entry.release();
}

int CRZJobSchedules::StoreSchedules(const IdlStubs::ScheduleEntryDefArray& defs)
{
    return ScheduleCall([&] {
        for (CORBA::ULong i = 0; i < defs.length(); ++i) {
            std::unique_ptr<CRZScheduleEntry> entry(MakeEntry(defs[i]));
            m_entries.Add(entry.get());
            entry.release();
        }
    })
               ? 1
               : 0;
}

int CRZJobSchedules::IPopulateEntry(CRZScheduleEntry* pEntry, IdlStubs::ScheduleEntryDef& def, int bNew)
{
    if (pEntry == nullptr || pEntry->m_pEvent == nullptr || CORBA::is_nil(m_pScheduler.in()))
        return 0;
    const CRZScheduleEvent& event = *pEntry->m_pEvent;
    bool timerMissing = false;
    const bool written = ScheduleCall([&] {
        def.entryText = NativeToWide(pEntry->m_strDescription);
        def.entryCode = pEntry->m_lCode;
        // The job's action travels in the definition too: a fetch reads it
        // from there.
        def.action = event.m_lAction;
        if (bNew)
            def.timerEvent = m_pScheduler->IgetTimerEvent();
        IdlStubs::ITimerEvent_ptr timer = def.timerEvent.in();
        if (CORBA::is_nil(timer)) {
            timerMissing = true;
            return;
        }
        timer->IsetAction(event.m_lAction);

        IdlStubs::DateDef_var initial = timer->IgetInitialDate();
        event.getDate(initial.inout(), this);
        const CString zone = CRZServer::GetTimeZoneShortName(CRZServer::ParseTimeZone(event.m_strTimeZone));
        initial->timeZone = static_cast<const char*>(zone);
        timer->IsetInitialDate(initial.in());

        IdlStubs::DateDef_var next = timer->IgetNextOccurrence();
        event.getNextDate(next.inout(), this);
        next->timeZone = static_cast<const char*>(zone);
        timer->IsetNextOccurrence(next.in());

        if (event.m_lRecurType == CRZGlobal::RECUR_TYPE_NOT_SET)
            timer->IsetRecurrence(CRZGlobal::RECUR_TYPE_NOT_SET, 0, 0);
        else if (IsSendableRecurrence(event.m_lRecurType))
            timer->IsetRecurrence(event.m_lRecurType, event.m_lRecurWeeks, event.m_lRecurPeriod);
    });
    return written && !timerMissing ? 1 : 0;
}

int CRZJobSchedules::IAddEntry(CRZScheduleEntry* pEntry)
{
    if (pEntry == nullptr || CORBA::is_nil(m_pScheduler.in()))
        return 0;
    IdlStubs::ScheduleEntryDef_var def;
    if (!ScheduleCall([&] { def = m_pScheduler->IgetScheduleEntryDef(); }))
        return 0;
    def->entityType = pEntry->m_strKind == kConnectorKind ? CRZGlobal::CONNECTOR_TYPE : CRZGlobal::COLLABORATION_TYPE;
    def->entityName = static_cast<const char*>(pEntry->m_strName);
    def->entityVersion = kNewJobVersion;
    if (!IPopulateEntry(pEntry, def.inout(), 1))
        return 0;
    CORBA::Long id = 0;
    if (!ScheduleCall([&] { id = m_pScheduler->IaddScheduleEntry(def.in()); }))
        return 0;
    def->entryId = id;
    pEntry->m_def = def.in();
    pEntry->m_lId = id;
    return 1;
}

int CRZJobSchedules::IUpdateEntry(CRZScheduleEntry* pEntry)
{
    if (pEntry == nullptr || CORBA::is_nil(m_pScheduler.in()))
        return 0;
    // The update goes out even when the timer event could not be written
    // (the description and second number still change), but then the
    // operation reports the failure.
    const int written = IPopulateEntry(pEntry, pEntry->m_def, 0);
    const bool sent = ScheduleCall([&] { m_pScheduler->IupdateScheduleEntry(pEntry->m_def); });
    return written && sent ? 1 : 0;
}

int CRZJobSchedules::IDeleteEntry(CRZScheduleEntry* pEntry)
{
    if (pEntry == nullptr || CORBA::is_nil(m_pScheduler.in()))
        return 0;
    return ScheduleCall([&] { m_pScheduler->IremoveScheduleEntry(pEntry->m_def); }) ? 1 : 0;
}

} // namespace srvlink2
