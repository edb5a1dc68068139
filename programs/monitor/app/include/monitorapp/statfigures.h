// What the main frame's polls of the statistics views collect: the
// server's connection cache, pools and queues; one collaboration's
// figures, counters and flows in progress; one connector's traffic,
// subscriptions and parallel agent figures. The polls ask the server's
// monitor manager with every call bounded by a time-out and read every
// answer with its length checked; the frame stores the results under its
// lock, where the views copy them.
#pragma once

#include <monitorapp/monitorapp_export.h>

#include <monitordialogs/dlgprogress.h>

#include <afx/cstring.h>

#include <array>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace CORBA {
class Object;
}

namespace monitor {

// Rows of texts by key, in the keys' order; a poll's new row replaces the
// one under its key, rows not written stay.
using TextColumns = std::map<std::string, std::vector<CString>>;
// Seven texts: those given, then empty ones.
MONITORAPP_EXPORT void SetRow(TextColumns& table, const CString& strKey, std::vector<CString> texts);

struct ServerStatistics {
    CString strMaxConnections;
    CString strInUse;
    CString strHighWaterMark;
    TextColumns pools;  // name -> idle, in use, maximum, high-water mark
    TextColumns queues; // name -> current depth, maximum depth
    int nPolls = 0;
};

struct CollaborationStatistics {
    TextColumns totals; // the three rows of failed, succeeded and total flows
    CString strConcurrent;
    CString strQueued;
    CString strMaxConcurrent;
    CString strStartTime;
    CString strUpTime; // readable
    long long nExecutionTime = 0;
    long long nMaxConcurrent = 0;
    long long nProcessed = 0;
    long long nQueued = 0;
    long long nConcurrent = 0;
    long long nCurrentTime = 0;
    std::vector<CFlowThread> flows;
    int nPolls = 0;
};

// The parallel agent figures of one class of requests, in this order:
// resources actually spawned, usage high-water mark, average queue wait
// time, peak queue depth, current usage, current queue depth.
using AgentFigures = std::array<CString, 6>;

struct ConnectorStatistics {
    TextColumns traffic; // business object -> requests, events
    // Collaboration name and "<business object>.<verb>".
    std::vector<std::pair<CString, CString>> subscriptions;
    CString strStartTime;
    CString strUpTime; // readable
    CString strTotalRequests;
    CString strTotalEvents;
    AgentFigures call;
    AgentFigures event;
    int nUsageCall = 0;
    int nUsageEvent = 0;
    int nHighCall = 0;
    int nHighEvent = 0;
    int nParallelDegree = 0;
    int nAllocationCall = 0;
    int nAllocationEvent = 0;
    bool bResourcesRead = false; // this poll read the connector's resources
    int nPolls = 0;
};

// A poll of the server view for strServer into figures (rows merged).
MONITORAPP_EXPORT void PollServerStatistics(CORBA::Object* manager, const std::string& strServer,
                                            unsigned long nTimeoutMs, ServerStatistics& figures);
// A poll of one collaboration; the flows are rebuilt, the totals merged.
MONITORAPP_EXPORT void PollCollaborationStatistics(CORBA::Object* manager, const std::string& strCollaboration,
                                                   unsigned long nTimeoutMs, CollaborationStatistics& figures);
// The connector's resources through the engine (parallel process degree
// and the two allocations); false when the engine does not run it.
MONITORAPP_EXPORT bool PollConnectorResources(CORBA::Object* engine, const std::string& strConnector,
                                              unsigned long nTimeoutMs, ConnectorStatistics& figures);
// A poll of one connector's counters; traffic and subscriptions rebuilt.
MONITORAPP_EXPORT void PollConnectorStatistics(CORBA::Object* manager, const std::string& strConnector,
                                               unsigned long nTimeoutMs, ConnectorStatistics& figures);

} // namespace monitor
