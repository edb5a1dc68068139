// Scheduled jobs of the server's persistent job scheduler: CRZJobSchedules
// lists the jobs of one component, of one component type or of the whole
// server; CRZScheduleEntry is one job as a user edits it and
// CRZScheduleEvent its timing in local form. The server computes a job's
// next occurrence; the client reads it from the job's timer event.
#pragma once

#include <srvlink2/crzobj.h>
#include <srvlink2/datedef.h>
#include <srvlink2/srvlink2_export.h>

#include <srvlink/qvobjtype.h>

#include <afx/carray.h>
#include <afx/coledatetime.h>
#include <afx/cstring.h>

#include <IdlStubs.hh>

namespace srvlink2 {

class CRZJobSchedules;

// The timing of one job.
class SRVLINK2_EXPORT CRZScheduleEvent {
public:
    static CRZScheduleEvent* New();
    static void Delete(CRZScheduleEvent* pEvent);

    // Copies every member.
    void Copy(const CRZScheduleEvent& other);
    // 1 when recurrence type, period and weeks are all equal, else 0.
    int Compare(const CRZScheduleEvent& other) const;
    // Write the initial date or the next occurrence into the record's first
    // seven members (year, month from 0, day, hour, minute, second, 0); a
    // date that is not valid writes seven zeros. The time-zone text is left
    // as it is; the list is not used.
    void getDate(IdlStubs::DateDef& date, CRZJobSchedules* pSchedules) const;
    void getNextDate(IdlStubs::DateDef& date, CRZJobSchedules* pSchedules) const;

    long m_lAction = 0; // CRZGlobal::ACTION_START ... ACTION_TERMINATE
    COleDateTime m_initialDate;
    COleDateTime m_nextOccurrence;
    CString m_strTimeZone; // the zone's detailed display text
    long m_lRecurWeeks = 0;
    long m_lRecurPeriod = 0;
    long m_lRecurType = 0; // CRZGlobal::RECUR_TYPE_*
};

// One job as a user edits it.
class SRVLINK2_EXPORT CRZScheduleEntry {
public:
    CRZScheduleEntry();
    CRZScheduleEntry(const CRZScheduleEntry& other) = default;
    CRZScheduleEntry& operator=(const CRZScheduleEntry& other) = default;
    ~CRZScheduleEntry() = default;

    static CRZScheduleEntry* New();
    static void Delete(CRZScheduleEntry* pEntry);

    // Copies the second number, kind, name, version, description and the
    // event's contents (when both entries have an event); not the
    // identifier, not the definition.
    void Copy(const CRZScheduleEntry& other);
    // The event's initial date and next occurrence as "%m/%d/%Y %I:%M:%S %p";
    // empty without an event.
    CString getFormattedDate() const;
    CString getFormattedNextOccur() const;

    long m_lId = 0;
    long m_lCode = 0;  // the server's second number, carried unchanged
    CString m_strKind; // "Collaboration", "Connector" or empty
    CString m_strName;
    CString m_strVersion;
    CString m_strDescription;
    CRZScheduleEvent* m_pEvent = nullptr; // not owned; the list that holds the entry deletes it
    IdlStubs::ScheduleEntryDef m_def;     // the job as last received from or sent to the server
};

// The jobs of one owner, one component type or the whole server.
class SRVLINK2_EXPORT CRZJobSchedules : public CRZObj {
public:
    CRZJobSchedules(CRZServer* pServer, CRZObj* pOwner);
    ~CRZJobSchedules() override;

    // Fetches the scheduler, then the jobs of kind 2 (server), 6 (every
    // collaboration), 7 (every connector), 19 (the owner collaboration) or
    // 20 (the owner connector) and appends them. 0 when the scheduler could
    // not be had, for any other kind, or when a call failed.
    int PopulateSchedules(_E_QvObjType eKind);
    // Appends the jobs of one component; 0 when a call failed.
    int IgetSchedules(long lType, const CString& strName);
    // Appends one entry per element; a failure stops it (0), the entries
    // appended so far stay.
    int StoreSchedules(const IdlStubs::ScheduleEntryDefArray& defs);
    // Create, change or remove the entry's job on the server; 1 or 0. They
    // use the scheduler of the last PopulateSchedules. A deleted entry
    // stays in the list.
    int IAddEntry(CRZScheduleEntry* pEntry);
    int IUpdateEntry(CRZScheduleEntry* pEntry);
    int IDeleteEntry(CRZScheduleEntry* pEntry);
    // Writes the entry into the definition (description, second number and
    // the event's action) and its timer event (a new timer event from the
    // scheduler when bNew); 1 or 0.
    int IPopulateEntry(CRZScheduleEntry* pEntry, IdlStubs::ScheduleEntryDef& def, int bNew);

    INT_PTR GetCount() const { return m_entries.GetSize(); }
    CRZScheduleEntry* GetAt(INT_PTR nIndex) const { return m_entries.GetAt(nIndex); }

    CString m_strEntityVersion; // the third argument of IgetSchedule; empty
    IdlStubs::IPersistentScheduler_var m_pScheduler;
    CArray<CRZScheduleEntry*, CRZScheduleEntry*> m_entries; // owned, with their events
    CRZObj* m_pOwner = nullptr;                             // not owned

protected:
    // Fetches the job scheduler of the session; 1 or 0.
    int init();

private:
    // One handler of the operations above: a system exception is shown with
    // display_corba_error, a server exception in a box of its text; server
    // errors pass on. True when the body returned.
    bool ScheduleCall(CallBody body);
    // A new entry with its event from one job of the server.
    CRZScheduleEntry* MakeEntry(const IdlStubs::ScheduleEntryDef& def);
};

} // namespace srvlink2
