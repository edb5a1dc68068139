// The statistics views' polls: one IpollMonitors a view (and for a
// connector its resources first), every call bounded by the time-out,
// every element and nested element read only when the answer holds it.
#include <monitorapp/formatuptime.h>
#include <monitorapp/statfigures.h>

#include "monitorres.h"
#include "statpolls_p.h"

#include <utils/resourcedll.h>

#include <idlorb/orb.h>

#include <IdlStubs.hh>

#include <cstdlib>
#include <cstring>
#include <initializer_list>

namespace monitor {

// Builds the name list of a poll. The order of the names matters: the polls read the answer by
// place, so a name added or moved here shifts the indexes used with At.
IdlStubs::MonitorNameList StatNames(std::initializer_list<const char*> list)
{
    IdlStubs::MonitorNameList seq;
    // The length comes first, because a sequence element may be written only below the current
    // length.
    seq.length(static_cast<CORBA::ULong>(list.size()));
    CORBA::ULong i = 0;
    for (const char* name : list)
        seq[i++].name = name;
    return seq;
}

namespace {

// The i-th element, null when the answer is shorter.
template <class Seq> const IdlStubs::MonitorValue* At(const Seq& seq, CORBA::ULong i)
{
    // Indexing a sequence past its length is undefined, so a short answer is turned into null here
    // and the callers test for that.
    return i < seq.length() ? &seq[i] : nullptr;
}

// The value text of the element, empty for none.
CString StatValue(const IdlStubs::MonitorValue* value)
{
    // A missing element, a null text and an empty text all come out as the empty string. Callers
    // that must tell a missing element from an empty one test the pointer itself.
    return value != nullptr && value->value.in() != nullptr ? CString(value->value.in()) : CString();
}

// The nested element named exactly pszName, null when there is none.
const IdlStubs::MonitorValue* StatChild(const IdlStubs::MonitorValue& parent, const char* pszName)
{
    // A linear search in which the first match wins when a name occurs twice. Elements with a null
    // name are passed over, since strcmp may not be given null.
    for (CORBA::ULong i = 0; i < parent.children.length(); ++i)
        if (parent.children[i].name.in() != nullptr && std::strcmp(parent.children[i].name.in(), pszName) == 0)
            return &parent.children[i];
    return nullptr;
}

CString StatChildValue(const IdlStubs::MonitorValue& parent, const char* pszName)
{
    return StatValue(StatChild(parent, pszName));
}

// Reads leading digits only: an empty or non-numeric text gives 0, so a missing figure counts as
// zero in sums and differences.
long long StatNumber(const CString& strText)
{
    return std::atoll(strText.GetString());
}

CString StatDecimal(long long n)
{
    CString strText;
    strText.Format("%lld", n);
    return strText;
}

// Gives a reference whose calls are bounded by nTimeoutMs, or nil when the object is nil or not a
// monitor manager. Each poll has to test for nil before it calls.
IdlStubs::IMonitorManager_var StatManager(CORBA::Object* manager, unsigned long nTimeoutMs)
{
    IdlStubs::IMonitorManager_var typed = IdlStubs::IMonitorManager::_narrow(manager);
    if (CORBA::is_nil(typed.in()))
        return typed;
    return idlorb::withCallTimeout<IdlStubs::IMonitorManager>(typed.in(), nTimeoutMs);
}

} // namespace

void SetRow(TextColumns& table, const CString& strKey, std::vector<CString> texts)
{
    // Each row has exactly seven cells: shorter lists are padded with empty texts, longer ones
    // cut. A row already under this key is replaced as a whole, not merged cell by cell.
    texts.resize(7);
    table[strKey.GetString()] = std::move(texts);
}

// Updates the figures in place: rows and texts that the answer does not mention keep their
// previous content, and a nil manager changes nothing. Exceptions of the remote call, the time-out
// among them, pass to the caller.
void PollServerStatistics(CORBA::Object* manager, const std::string& strServer, unsigned long nTimeoutMs,
                          ServerStatistics& figures)
{
    IdlStubs::IMonitorManager_var bounded = StatManager(manager, nTimeoutMs);
    if (CORBA::is_nil(bounded.in()))
        return;
    IdlStubs::MonitorValueSeq_var answer = bounded->IpollMonitors(
        strServer.c_str(), "0",
        StatNames({"ServerDatabaseConnectionPools", "ServerMessagingQueues", "ServerMaxNumOfConnections",
                   "ServerNumOfConnectionsInUse", "ServerHighWaterMark"}));
    const IdlStubs::MonitorValueSeq& values = answer.in();
    if (const IdlStubs::MonitorValue* pools = At(values, 0)) {
        for (CORBA::ULong i = 0; i < pools->children.length(); ++i) {
            const IdlStubs::MonitorValue& pool = pools->children[i];
            const CString strName = StatChildValue(pool, "ServerPoolName");
            const CString strInUse = StatChildValue(pool, "ServerPoolNumOfInUseConnections");
            const CString strOpen = StatChildValue(pool, "ServerPoolNumOfOpenConnections");
            CString strIdle;
            // Idle connections are not polled but derived: 8 open and 3 in use give 5. If either
            // text is missing the cell stays blank, as a zero from StatNumber would give a false
            // difference.
            if (!strOpen.IsEmpty() && !strInUse.IsEmpty())
                strIdle = StatDecimal(StatNumber(strOpen) - StatNumber(strInUse));
            // The name is the row's key, so an entry without one has no row to go to.
            if (!strName.IsEmpty())
                SetRow(figures.pools, strName,
                       {strIdle, strInUse, StatChildValue(pool, "ServerPoolMaxNumOfConnections"),
                        StatChildValue(pool, "ServerPoolHighWaterMark")});
        }
    }
    if (const IdlStubs::MonitorValue* queues = At(values, 1)) {
        for (CORBA::ULong i = 0; i < queues->children.length(); ++i) {
            const IdlStubs::MonitorValue& queue = queues->children[i];
            // A queue is known by the element's own name, whereas a pool carries its name in a
            // nested element.
            const CString strName = queue.name.in() != nullptr ? queue.name.in() : "";
            if (!strName.IsEmpty())
                SetRow(figures.queues, strName,
                       {StatChildValue(queue, "ServerQueueCurrentDepth"),
                        StatChildValue(queue, "ServerQueueMaximumDepth")});
        }
    }
    // The pointer is tested first so that an element missing from a short answer leaves the old
    // text, while one that is present but empty clears it.
    if (At(values, 2) != nullptr)
        figures.strMaxConnections = StatValue(At(values, 2));
    if (At(values, 3) != nullptr)
        figures.strInUse = StatValue(At(values, 3));
    if (At(values, 4) != nullptr)
        figures.strHighWaterMark = StatValue(At(values, 4));
}

void PollCollaborationStatistics(CORBA::Object* manager, const std::string& strCollaboration, unsigned long nTimeoutMs,
                                 CollaborationStatistics& figures)
{
    // Cleared before the manager is tested, so even a nil manager or a failed call leaves no old
    // flows behind. The other figures keep their values in those cases.
    figures.flows.clear();
    IdlStubs::IMonitorManager_var bounded = StatManager(manager, nTimeoutMs);
    if (CORBA::is_nil(bounded.in()))
        return;
    // The places in this list are the indexes passed to text() and At() below: 0 is the list of
    // running events, 1 the start time, up to 11 for the failed access events.
    IdlStubs::MonitorValueSeq_var answer = bounded->IpollMonitors(
        strCollaboration.c_str(), "1",
        StatNames({"CollabConcurrentEvents", "CollabStartTime", "CollabUpTime", "CollabNumOfAccessEvents",
                   "CollabMaxNumOfConcurrentEvents", "CollabNumOfEventsProc", "CollabNumOfEventsFailed",
                   "CollabNumOfEventsQueued", "CollabNumOfConcurrentEvents", "CollabExecutionTime", "CollabCurrentTime",
                   "CollabNumOfFailedAccessEvents"}));
    const IdlStubs::MonitorValueSeq& values = answer.in();
    // A missing element reads as empty here, so unlike the server poll these texts are overwritten
    // with blanks and their numbers with 0.
    auto text = [&](CORBA::ULong i) { return StatValue(At(values, i)); };
    figures.strStartTime = text(1);
    // FormatUpTime leaves its output alone for an empty text, so the last up time stays when none
    // arrives. A value of 90500 is shown as 1 minute and 30 seconds.
    FormatUpTime(text(2).GetString(), figures.strUpTime);
    figures.strMaxConcurrent = text(4);
    figures.nMaxConcurrent = StatNumber(text(4));
    figures.nProcessed = StatNumber(text(5));
    const CString strAccess = text(3);
    const CString strProcessed = text(5);
    const CString strFailed = text(6);
    const CString strFailedAccess = text(11);
    // In all three rows the first cell is about access events and the second about processed
    // events.
    SetRow(figures.totals, DllLoadString(IDS_FLOWS_FAILED), {strFailedAccess, strFailed});
    // Successes are the total less the failures: 10 access events with 2 failed give 8. Missing
    // texts count as 0, so this row always shows numbers where the other two may show blanks.
    SetRow(figures.totals, DllLoadString(IDS_FLOWS_SUCCEEDED),
           {StatDecimal(StatNumber(strAccess) - StatNumber(strFailedAccess)),
            StatDecimal(StatNumber(strProcessed) - StatNumber(strFailed))});
    SetRow(figures.totals, DllLoadString(IDS_FLOWS_TOTAL), {strAccess, strProcessed});
    figures.strQueued = text(7);
    figures.nQueued = StatNumber(text(7));
    figures.strConcurrent = text(8);
    figures.nConcurrent = StatNumber(text(8));
    figures.nExecutionTime = StatNumber(text(9));
    // Must be read before the loop below, which measures each elapsed time against it.
    figures.nCurrentTime = StatNumber(text(10));
    const IdlStubs::MonitorValue* events = At(values, 0);
    // The null test in the condition covers an answer without the event list; flows then stays
    // empty.
    for (CORBA::ULong i = 0; events != nullptr && i < events->children.length(); ++i) {
        const IdlStubs::MonitorValue& event = events->children[i];
        CFlowThread flow;
        flow.m_eventId = StatChildValue(event, "CollabEventObjectEventId");
        // Object and verb are joined by a dot, as in "Order.Create". The dot is there even when
        // one side is missing.
        flow.m_businessObject =
            StatChildValue(event, "CollabEventBusObjName") + "." + StatChildValue(event, "CollabEventVerbName");
        // Both times come from the same answer, so the local clock plays no part: a current time
        // of 5000 and a start of 3500 give 1500 ms. Without a start element m_elapsedMs keeps its
        // initial value.
        if (const IdlStubs::MonitorValue* start = StatChild(event, "CollabEventStartTime"))
            flow.m_elapsedMs = figures.nCurrentTime - StatNumber(StatValue(start));
        if (const IdlStubs::MonitorValue* requests = StatChild(event, "CollabEventOutstandingRequests")) {
            for (CORBA::ULong k = 0; k < requests->children.length(); ++k) {
                const IdlStubs::MonitorValue& one = requests->children[k];
                CFlowRequest request;
                request.m_destination = StatChildValue(one, "CollabRequestDestination");
                request.m_businessObject =
                    StatChildValue(one, "CollabRequestBusObjName") + "." + StatChildValue(one, "CollabRequestVerb");
                request.m_application = StatChildValue(one, "CollabRequestAppName");
                request.m_instance = StatChildValue(one, "CollabRequestInstanceId");
                // Same reckoning as for the flow, but from the request's own start time.
                if (const IdlStubs::MonitorValue* started = StatChild(one, "CollabRequestStartTime"))
                    request.m_elapsedMs = figures.nCurrentTime - StatNumber(StatValue(started));
                flow.m_requests.push_back(std::move(request));
            }
        }
        figures.flows.push_back(std::move(flow));
    }
}

// Returns true when the resources were read, even if there were none or none of use here. False
// means a nil engine, a connector the engine refused or a nil connector. Other exceptions, such as
// a time-out, are not caught and go to the caller.
bool PollConnectorResources(CORBA::Object* engine, const std::string& strConnector, unsigned long nTimeoutMs,
                            ConnectorStatistics& figures)
{
    // Reset first, so that every early return and every exception leaves it false.
    figures.bResourcesRead = false;
    IdlStubs::IEngine_var typed = IdlStubs::IEngine::_narrow(engine);
    if (CORBA::is_nil(typed.in()))
        return false;
    IdlStubs::IEngine_var bounded = idlorb::withCallTimeout<IdlStubs::IEngine>(typed.in(), nTimeoutMs);
    IdlStubs::IConnector_var connector;
    try {
        connector = bounded->IgetConnector(strConnector.c_str());
    } catch (const IdlStubs::IQvServerError&) {
        return false; // the engine does not run it: no resources this time
    }
    if (CORBA::is_nil(connector.in()))
        return false;
    // The time-out was set on the engine's reference, so the connector obtained through it is
    // given its own before it is called.
    IdlStubs::IConnector_var runtime = idlorb::withCallTimeout<IdlStubs::IConnector>(connector.in(), nTimeoutMs);
    IdlStubs::IResourceArray_var resources = runtime->IgetAllResources();
    figures.bResourcesRead = true;
    // Zeroed only after the call has succeeded: a failed read keeps the last numbers, with
    // bResourcesRead telling that they are not current.
    figures.nParallelDegree = 0;
    figures.nAllocationCall = 0;
    figures.nAllocationEvent = 0;
    if (resources->length() == 0)
        return true;
    const IdlStubs::ConnectorResource& first = resources[0];
    // Only the first resource is looked at. If it bears another name the read still counts as done
    // and the degree and both allocations stay 0.
    if (first.name.in() == nullptr || std::strcmp(first.name.in(), "ParallelProcessDegree") != 0)
        return true;
    figures.nParallelDegree = first.value;
    // Of the first two allocations, the one of each class gives its maximum.
    for (CORBA::ULong i = 0; i < first.allocations.length() && i < 2; ++i) {
        const IdlStubs::ResourcePoolAllocation& allocation = first.allocations[i];
        const char* pszClass = allocation.className.in() != nullptr ? allocation.className.in() : "";
        // The class name decides, not the position, so the two allocations may come in either
        // order. A class with another name is ignored.
        if (std::strcmp(pszClass, "Call Triggered Requests") == 0)
            figures.nAllocationCall = allocation.maximum;
        else if (std::strcmp(pszClass, "Event Triggered Requests") == 0)
            figures.nAllocationEvent = allocation.maximum;
    }
    return true;
}

void PollConnectorStatistics(CORBA::Object* manager, const std::string& strConnector, unsigned long nTimeoutMs,
                             ConnectorStatistics& figures)
{
    // Both lists are rebuilt from each answer, and are cleared before the nil test so that nothing
    // old remains if the poll stops there.
    figures.traffic.clear();
    figures.subscriptions.clear();
    IdlStubs::IMonitorManager_var bounded = StatManager(manager, nTimeoutMs);
    if (CORBA::is_nil(bounded.in()))
        return;
    // As in the other polls the order of names fixes the indexes: 0 requests, 1 events, 2
    // subscriptions, 3 start time, 4 up time, 5 the agent groups.
    IdlStubs::MonitorValueSeq_var answer =
        bounded->IpollMonitors(strConnector.c_str(), "2",
                               StatNames({"ConnRequestsProc", "ConnEventsRetrieved", "ConnSubscriptions",
                                          "ConnStartTime", "ConnUpTime", "ParallelAgentMonitor"}));
    const IdlStubs::MonitorValueSeq& values = answer.in();
    figures.strStartTime = StatValue(At(values, 3));
    FormatUpTime(StatValue(At(values, 4)).GetString(), figures.strUpTime);
    long long nRequests = 0;
    long long nEvents = 0;
    // Keeps the request count of each business object for the event loop, because SetRow replaces
    // the whole row and would otherwise lose it.
    std::map<std::string, CString> requestsOf;
    if (const IdlStubs::MonitorValue* requests = At(values, 0)) {
        for (CORBA::ULong i = 0; i < requests->children.length(); ++i) {
            const CString strName = StatChildValue(requests->children[i], "ConnRequestsBusObjName");
            const CString strNumber = StatChildValue(requests->children[i], "ConnRequestsNum");
            // Added before the name is tested, so the total also covers entries that get no row.
            nRequests += StatNumber(strNumber);
            if (!strName.IsEmpty()) {
                SetRow(figures.traffic, strName, {strNumber});
                requestsOf[strName.GetString()] = strNumber;
            }
        }
    }
    if (const IdlStubs::MonitorValue* events = At(values, 1)) {
        for (CORBA::ULong i = 0; i < events->children.length(); ++i) {
            const CString strName = StatChildValue(events->children[i], "ConnEventsBusObjName");
            const CString strNumber = StatChildValue(events->children[i], "ConnEventsNum");
            nEvents += StatNumber(strNumber);
            if (!strName.IsEmpty()) {
                auto it = requestsOf.find(strName.GetString());
                // An object with 5 requests and 3 events first gets the row {5} and now {5, 3}.
                // One that has events only gets a blank request cell.
                SetRow(figures.traffic, strName, {it != requestsOf.end() ? it->second : CString(), strNumber});
            }
        }
    }
    // Written even when the answer held no requests or events; the totals then read 0.
    figures.strTotalRequests = StatDecimal(nRequests);
    figures.strTotalEvents = StatDecimal(nEvents);
    if (const IdlStubs::MonitorValue* subscriptions = At(values, 2)) {
        for (CORBA::ULong i = 0; i < subscriptions->children.length(); ++i) {
            const IdlStubs::MonitorValue& one = subscriptions->children[i];
            const CString strCollaboration = StatChildValue(one, "ConnSubscriptionCollabName");
            if (!strCollaboration.IsEmpty())
                figures.subscriptions.emplace_back(strCollaboration, StatChildValue(one, "ConnSubscriptionBusObjName") +
                                                                         "." +
                                                                         StatChildValue(one, "ConnSubscriptionVerb"));
        }
    }
    if (const IdlStubs::MonitorValue* agents = At(values, 5)) {
        // The order here is the index into AgentFigures: the tests below rely on place 1 being the
        // high water mark and place 4 the current usage, so a reordering must change them too.
        static const char* const kFigures[6] = {
            "ConnectorAgentResourcesActuallySpawned",     "ConnectorAgentResourceUsageHighWaterMark",
            "ConnectorAgentResourceAverageQueueWaitTime", "ConnectorAgentResourcePeakQueueDepth",
            "ConnectorAgentResourceCurrentUsage",         "ConnectorAgentResourceCurrentQueueDepth"};
        for (CORBA::ULong i = 0; i < agents->children.length(); ++i) {
            const IdlStubs::MonitorValue& group = agents->children[i];
            // Only this exact name selects the call figures; a group with any other name, or none,
            // goes to the event figures.
            const bool bCall =
                group.name.in() != nullptr && std::strcmp(group.name.in(), "Call Triggered Requests") == 0;
            AgentFigures& target = bCall ? figures.call : figures.event;
            for (int k = 0; k < 6; ++k)
                target[k] = StatChildValue(group, kFigures[k]);
            // The numbers are set as a pair, and only when both classes have a text, so one is not
            // shown against a missing other. The test runs after each group because either may
            // come first; after the last group the pair matches the texts.
            if (!figures.call[4].IsEmpty() && !figures.event[4].IsEmpty()) {
                figures.nUsageCall = static_cast<int>(StatNumber(figures.call[4]));
                figures.nUsageEvent = static_cast<int>(StatNumber(figures.event[4]));
            }
            // Same rule for the high water marks, tested apart from the usage since either figure
            // may be missing alone.
            if (!figures.call[1].IsEmpty() && !figures.event[1].IsEmpty()) {
                figures.nHighCall = static_cast<int>(StatNumber(figures.call[1]));
                figures.nHighEvent = static_cast<int>(StatNumber(figures.event[1]));
            }
        }
    }
}

} // namespace monitor
