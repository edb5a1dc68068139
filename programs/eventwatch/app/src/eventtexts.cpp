/*
 * Turns an event into the texts that the grid shows and sorts by, and into the form the filter
 * works on. EventSortKey gives the plain text of a column and EventCellText builds on it, so cells
 * and sort order share one source. Column numbers run from 1 to 7 in the order of the grid's
 * header table.
 */
#include <eventwatchapp/eventtexts.h>

#include "eventwatchres.h"

#include <srvlink/ceventinfo.h>
#include <srvlink/crzglobal.h>

namespace eventwatch {

CString EventwatchString(UINT nId)
{
    return kEventwatchResources.LoadString(nId);
}

CString EventwatchFormat(UINT nId, const CString& strArg)
{
    CString text;
    // The resource string is the format and strArg only its argument, so a percent sign in strArg
    // is printed as it stands.
    text.Format(EventwatchString(nId).GetString(), strArg.GetString());
    return text;
}

CString GetEventStatusText(long nStatus)
{
    using srvlink::CRZGlobal;
    if (nStatus == CRZGlobal::EVENT_STATUS_SVC_CALL_IN_TRANSIT)
        return EventwatchString(IDS_STATUS_IN_TRANSIT);
    if (nStatus == CRZGlobal::EVENT_STATUS_DELIVERY_POSSIBLE_DUPLICATE)
        return EventwatchString(IDS_STATUS_DUPLICATE);
    if (nStatus == CRZGlobal::EVENT_STATUS_DEFERRED_RECOVERY)
        return EventwatchString(IDS_STATUS_DEFERRED);
    if (nStatus == CRZGlobal::EVENT_STATUS_WAITING)
        return EventwatchString(IDS_STATUS_WAITING);
    // A status that matches none of the tests above is shown as pending.
    return EventwatchString(IDS_STATUS_PENDING);
}

bool IsWaitingEvent(const srvlink::CEventInfo& event)
{
    // Compares the texts, not the codes, so a change to the status strings can change which events
    // count as waiting.
    return GetEventStatusText(event.m_nNumber10).CompareNoCase(EventwatchString(IDS_STATUS_WAITING)) == 0;
}

CString GetEventKeyText(const srvlink::CEventInfo& event)
{
    CString text;
    for (int i = 0; i < event.GetSize(); ++i) {
        // The break goes between keys only: "Id=3" and "Line=7" give two lines, and an event
        // without keys gives an empty text.
        if (i > 0)
            text += "\n";
        text += event.GetAt(i);
    }
    return text;
}

CString EventSortKey(const srvlink::CEventInfo& event, int nColumn)
{
    switch (nColumn) {
    case 1: return GetEventStatusText(event.m_nNumber10);
    case 2: return event.m_strIdent1;
    case 3: return event.m_strIdent2;
    case 4: return event.m_strText3 + "." + event.m_strText4;
    case 5: return event.m_strText5;
    case 6: return event.m_strWide;
    case 7: return GetEventKeyText(event);
    default: return CString();
    }
}

CString EventCellText(const srvlink::CEventInfo& event, int nColumn)
{
    CString text = EventSortKey(event, nColumn);
    // Added here and not in EventSortKey, so waiting events stay equal when sorted by status. A
    // wait number of 3 ends the cell's fourth line with ": 3]".
    if (nColumn == 1 && IsWaitingEvent(event)) {
        CString number;
        number.Format("%ld", event.m_nWaitNumber);
        text += "\n[" + EventwatchString(IDS_WAIT_TEXT_1) + ": " + event.m_strWaitText1 + "]";
        text += "\n[" + EventwatchString(IDS_WAIT_TEXT_2) + ": " + event.m_strWaitText2 + "]";
        text += "\n[" + EventwatchString(IDS_WAIT_NUMBER) + ": " + number + "]";
    }
    return text;
}

CFilterModel::Event FilterEventOf(const srvlink::CEventInfo& event)
{
    CFilterModel::Event filtered;
    filtered.strMessage = event.m_strWide;
    filtered.bHasObject = event.m_pBO != nullptr;
    filtered.strObject = event.m_strText3;
    // Testing bHasObject first keeps a null m_pBO from being read; such an event gets no
    // attributes.
    for (int i = 0; filtered.bHasObject && i < event.m_pBO->GetAttrCount(); ++i) {
        const char* name = event.m_pBO->GetAttrName(i);
        // An object attribute has no text of its own.
        const void* value = event.m_pBO->GetAttrType(i) != 0 ? event.m_pBO->GetAttrValue(i) : nullptr;
        filtered.attributes.emplace_back(name != nullptr ? name : "",
                                         value != nullptr ? static_cast<const char*>(value) : "");
    }
    return filtered;
}

} // namespace eventwatch
