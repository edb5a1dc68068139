// What the console's parts say of a failed event: the program's texts, an
// event's status text and whether it waits, its key texts, the text of each
// of the event grid's columns and the key a column sorts by.
#pragma once

#include <eventwatchapp/eventwatchapp_export.h>

#include <eventwatchcore/cfiltermodel.h>

#include <utils/resmodule.h>

#include <afx/cstring.h>
#include <win/wintypes.h>

namespace srvlink {
class CEventInfo;
} // namespace srvlink

namespace eventwatch {

// The program's resource library, and a scope that makes it current (around
// a dialog made outside the program's own start, as a test makes one).
inline constexpr CResModule kEventwatchResources("EventwatchRes.dll");
using CEventwatchResources = CResScopeOf<kEventwatchResources>;

// A text of the program's resource library (EventwatchRes).
EVENTWATCHAPP_EXPORT CString EventwatchString(UINT nId);
// String nId with its "%s" filled with strArg.
EVENTWATCHAPP_EXPORT CString EventwatchFormat(UINT nId, const CString& strArg);
// The text of a status: in transit, possible duplicate, deferred, waiting,
// and "failed" for every other.
EVENTWATCHAPP_EXPORT CString GetEventStatusText(long nStatus);
// Whether the event waits: its status text is the waiting one (letter case ignored).
EVENTWATCHAPP_EXPORT bool IsWaitingEvent(const srvlink::CEventInfo& event);
// The key texts ("name=value"), one a line.
EVENTWATCHAPP_EXPORT CString GetEventKeyText(const srvlink::CEventInfo& event);
// The event grid's columns 1 to 7: status (a waiting event's with its three
// waiting lines), the first and second texts, type and verb, detail,
// message, keys.
EVENTWATCHAPP_EXPORT CString EventCellText(const srvlink::CEventInfo& event, int nColumn);
// What a column sorts by: the column's text, the status without its waiting lines.
EVENTWATCHAPP_EXPORT CString EventSortKey(const srvlink::CEventInfo& event, int nColumn);

// An event as the filter reads it: its message, its business object's name
// and top-level attributes (an object attribute with an empty value) when
// the object is loaded.
EVENTWATCHAPP_EXPORT CFilterModel::Event FilterEventOf(const srvlink::CEventInfo& event);

} // namespace eventwatch
