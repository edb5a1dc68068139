// One failed event as the server's failed-event store gives it, and one
// row of the failed-event filter.
#pragma once

#include <monitormodel/monitormodel_export.h>

#include <afx/cstring.h>
#include <afx/cstringarray.h>

class BusinessObject;

namespace IdlStubs {
struct FailedEventDef;
}

namespace monitor {

class MONITORMODEL_EXPORT CPointEventType {
public:
    CString m_pointOfFailure;
    CString m_businessObject;
    CString m_verb;
    CString m_connector;
};

// The column names of the server's failed-event table, and whether the
// server could not be reached for them (the query dialog says so itself).
struct CEventTableColumns {
    CString m_connector;
    CString m_time;
    CString m_businessObject;
    CString m_verb;
    CString m_pointOfFailure;
    int m_commFailure = 0;
};

// The array holds "name=value" for each key of the event, in server order.
class MONITORMODEL_EXPORT CEventInfo : public CStringArray {
public:
    explicit CEventInfo(const IdlStubs::FailedEventDef& record);
    ~CEventInfo() override;
    CEventInfo(const CEventInfo&) = delete;
    CEventInfo& operator=(const CEventInfo&) = delete;

    CString m_pointOfFailure;
    CString m_connector;
    long m_eventNumber = 0;
    CString m_spareText;
    CString m_wideText;
    CString m_businessObject;
    CString m_verb;
    CString m_fifthText;
    int m_keyCount = 0;
    // The event's business object once fetched (the resolution dialog's
    // Display All Values); deleted with the record.
    BusinessObject* m_businessObjectOfEvent = nullptr;
};

} // namespace monitor
