// The persistent job scheduler of the simulated repository
// (IPersistentScheduler) and the timer events of its jobs (ITimerEvent).
// The session hands out one scheduler (IReposSession::IgetJobScheduler);
// a test may also make one with makeRepositoryObject. The scheduler keeps
// its jobs in the order they were added and hands out their identifiers
// from 1; a timer event keeps what was set on it (dates, action,
// recurrence) and gives it back. The simulated server computes no next
// occurrence: it answers the one last set, at first the empty date.

#include "repository_p.h"

#include <string>

namespace simrepo::detail {
namespace {

constexpr const char* kEntries = "#Entries";
constexpr const char* kNextId = "#NextId";

template <class T> CORBA::Any anyOf(const T& value)
{
    CORBA::Any a;
    a <<= value;
    return a;
}

const IdlStubs::ScheduleEntryDef& entryArg(CORBA::NVList_ptr args, CORBA::ULong i)
{
    const IdlStubs::ScheduleEntryDef* entry = nullptr;
    if (!(arg(args, i) >>= entry) || entry == nullptr)
        throw CORBA::BAD_PARAM(0, CORBA::COMPLETED_NO);
    return *entry;
}

IdlStubs::ScheduleEntryDefArray entriesOf(const Obj& scheduler)
{
    auto v = scheduler.values.find(kEntries);
    const IdlStubs::ScheduleEntryDefArray* entries = nullptr;
    if (v != scheduler.values.end() && (v->second >>= entries) && entries)
        return *entries;
    return {};
}

// The position of the job of that identifier; a refusal when there is none.
CORBA::ULong indexOf(const IdlStubs::ScheduleEntryDefArray& entries, CORBA::Long id)
{
    for (CORBA::ULong i = 0; i < entries.length(); ++i)
        if (entries[i].entryId == id)
            return i;
    throw ServerError{"no job " + std::to_string(id), 3};
}

// The jobs for which keep(job) holds, in order.
template <class Keep> CORBA::Any selected(const Obj& scheduler, Keep keep)
{
    IdlStubs::ScheduleEntryDefArray all = entriesOf(scheduler), out;
    for (CORBA::ULong i = 0; i < all.length(); ++i)
        if (keep(all[i])) {
            CORBA::ULong n = out.length();
            out.length(n + 1);
            out[n] = all[i];
        }
    return anyOf(out);
}

// --- The scheduler. ---

CORBA::Any newEntryDef(Request&)
{
    IdlStubs::ScheduleEntryDef entry{};
    entry.entryId = 0;
    entry.entryCode = 0;
    entry.action = 0;
    entry.entityType = 0;
    entry.entityName = CORBA::string_dup("");
    entry.entityVersion = CORBA::string_dup("");
    entry.entryText = CORBA::wstring_dup(L"");
    return anyOf(entry);
}

CORBA::Any newTimerEvent(Request& r)
{
    IdlStubs::DateDef empty{};
    empty.year = empty.month = empty.day = empty.hour = empty.minute = empty.second = empty.reserved = 0;
    empty.timeZone = CORBA::string_dup("");
    std::string timer = newObject(kTimerEvent);
    Obj& t = allObjects().at(timer);
    t.values["#InitialDate"] = anyOf(empty);
    t.values["#NextOccurrence"] = anyOf(empty);
    t.values["#Action"] = anyOf(CORBA::Long(0));
    t.values["#RecurrenceType"] = anyOf(CORBA::Long(-1));
    t.values["#RecurrenceWeeks"] = anyOf(CORBA::Long(0));
    t.values["#RecurrencePeriod"] = anyOf(CORBA::Long(0));
    return refAny(r.poa, r.resultType, timer);
}

CORBA::Any addEntry(Request& r)
{
    IdlStubs::ScheduleEntryDef entry = entryArg(r.args, 0);
    if (std::string(entry.entityName.in()).empty())
        throw ServerError{"a job needs a component name", 2204};
    if (CORBA::is_nil(entry.timerEvent.in()))
        throw ServerError{"a job needs a timer event", 2204};
    CORBA::Long id = longValue(r.obj, kNextId) + 1;
    r.obj.values[kNextId] = anyOf(id);
    entry.entryId = id;
    IdlStubs::ScheduleEntryDefArray entries = entriesOf(r.obj);
    CORBA::ULong n = entries.length();
    entries.length(n + 1);
    entries[n] = entry;
    r.obj.values[kEntries] = anyOf(entries);
    return anyOf(id);
}

CORBA::Any updateEntry(Request& r)
{
    const IdlStubs::ScheduleEntryDef& entry = entryArg(r.args, 0);
    IdlStubs::ScheduleEntryDefArray entries = entriesOf(r.obj);
    entries[indexOf(entries, entry.entryId)] = entry;
    r.obj.values[kEntries] = anyOf(entries);
    return CORBA::Any();
}

CORBA::Any removeEntry(Request& r)
{
    IdlStubs::ScheduleEntryDefArray entries = entriesOf(r.obj), kept;
    CORBA::ULong gone = indexOf(entries, entryArg(r.args, 0).entryId);
    for (CORBA::ULong i = 0; i < entries.length(); ++i)
        if (i != gone) {
            CORBA::ULong n = kept.length();
            kept.length(n + 1);
            kept[n] = entries[i];
        }
    r.obj.values[kEntries] = anyOf(kept);
    return CORBA::Any();
}

// IgetSchedule (component type, name, version): an empty version matches
// every version.
CORBA::Any scheduleOf(Request& r)
{
    CORBA::Long type = longArg(r.args, 0);
    std::string name = strArg(r.args, 1), version = strArg(r.args, 2);
    return selected(r.obj, [&](const IdlStubs::ScheduleEntryDef& e) {
        return e.entityType == type && name == e.entityName.in() &&
               (version.empty() || version == e.entityVersion.in());
    });
}

CORBA::Any scheduleForType(Request& r)
{
    CORBA::Long type = longArg(r.args, 0);
    return selected(r.obj, [&](const IdlStubs::ScheduleEntryDef& e) { return e.entityType == type; });
}

CORBA::Any allSchedules(Request& r)
{
    return selected(r.obj, [](const IdlStubs::ScheduleEntryDef&) { return true; });
}

// --- A timer event: IsetRecurrence (type, weeks, period); the rest are
// paired set and get operations. ---

CORBA::Any setRecurrence(Request& r)
{
    r.obj.values["#RecurrenceType"] = anyOf(longArg(r.args, 0));
    r.obj.values["#RecurrenceWeeks"] = anyOf(longArg(r.args, 1));
    r.obj.values["#RecurrencePeriod"] = anyOf(longArg(r.args, 2));
    return CORBA::Any();
}

} // namespace

void addScheduleRules(Rules& rules)
{
    rules.add(kScheduler, {
                              {"IgetScheduleEntryDef", newEntryDef},
                              {"IgetTimerEvent", newTimerEvent},
                              {"IaddScheduleEntry", addEntry},
                              {"IupdateScheduleEntry", updateEntry},
                              {"IremoveScheduleEntry", removeEntry},
                              {"IgetSchedule", scheduleOf},
                              {"IgetScheduleForType", scheduleForType},
                              {"IgetAllSchedules", allSchedules},
                          });
    rules.add(kTimerEvent, {{"IsetRecurrence", setRecurrence}});
}

} // namespace simrepo::detail
