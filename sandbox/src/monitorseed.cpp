// The Monitor's running system on the simulated server: see monitorseed.h.
#include "monitorseed.h"

#include <idlorb/wire.h>

#include <array>
#include <map>
#include <string>

namespace sandbox {
namespace {

struct Collaboration {
    const char* pszName;
    const char* pszTemplate;
    int nRun; // 1 running, 0 paused, -1 stopped
    int nProcessed;
    int nFailed;
    int nQueued;
};

// The sample's collaborations: the order flow's and their neighbours'.
constexpr std::array<Collaboration, 12> kCollaborations = {{
    {"OrderFlow", "OrderFlow", 1, 1842, 3, 0},
    {"OrderStatus", "OrderStatus", 1, 913, 0, 0},
    {"CustomerSync", "CustomerSync", 1, 4410, 12, 27},
    {"InvoiceRun", "InvoiceRun", 0, 260, 1, 0},
    {"ShipmentNotice", "ShipmentNotice", 1, 1377, 2, 0},
    {"PriceUpdate", "PriceUpdate", 1, 96, 0, 0},
    {"StockLevel", "StockLevel", 1, 7021, 5, 0},
    {"ReturnsIntake", "ReturnsIntake", -1, 0, 0, 0},
    {"PaymentMatch", "PaymentMatch", 1, 655, 4, 0},
    {"SupplierFeed", "SupplierFeed", 1, 388, 0, 0},
    {"CreditCheck", "CreditCheck", 1, 1203, 7, 0},
    {"LedgerPost", "LedgerPost", 1, 512, 0, 0},
}};

struct Connector {
    const char* pszName;
    int nController; // 4 active, 8 paused, 6 inactive
    int nAgent;
    const char* pszAgentText;
};

constexpr std::array<Connector, 5> kConnectors = {{
    {"OrderFeed", 4, 4, "active"},
    {"ErpConnector", 4, 4, "active"},
    {"WarehouseConnector", 4, 4, "active"},
    {"MailConnector", 8, 8, "paused"},
    {"LegacyFtp", 6, 11, "unknown"},
}};

// The connector whose agent runs with a parallel degree of 2.
constexpr const char* kParallelConnector = "WarehouseConnector";

constexpr std::array<std::pair<const char*, int>, 3> kRelationships = {{
    {"CustomerId", 4},
    {"OrderNumber", 4},
    {"CarrierCode", 6},
}};

std::map<std::string, std::array<long long, 3>> g_counts; // processed, failed, queued

void SetCounts(SimControl::Control_ptr control, const std::string& name)
{
    const auto& c = g_counts[name];
    control->setCounter(name.c_str(), "1", "CollabNumOfEventsProc", std::to_string(c[0]).c_str());
    control->setCounter(name.c_str(), "1", "CollabNumOfEventsFailed", std::to_string(c[1]).c_str());
    control->setCounter(name.c_str(), "1", "CollabNumOfEventsQueued", std::to_string(c[2]).c_str());
    control->setCounter(name.c_str(), "1", "CollabNumOfAccessEvents", "0");
    control->setCounter(name.c_str(), "1", "CollabNumOfFailedAccessEvents", "0");
}

void PushState(SimControl::Control_ptr control, const char* pszName, int nKind, int nState, const char* pszText)
{
    CORBA::WString_var text = idlorb::dupWideUtf8(pszText);
    control->pushDomainState(pszName, "1.0.0", nKind, text.in(), nState, false);
}

} // namespace

void SeedMonitoring(SimControl::Control_ptr control, IdlStubs::IEngine_ptr engine, IdlStubs::IReposSession_ptr session,
                    const char* pszServer)
{
    for (const Collaboration& c : kCollaborations) {
        IdlStubs::IReposCollaboration_var collaboration = session->IcreateCollaboration(c.pszName, c.pszTemplate);
        session->IsaveCollab(collaboration.in());
        IdlStubs::ICollaboration_var run = engine->IloadCollaboration(c.pszName);
        if (c.nRun >= 0)
            run->Iactivate();
        if (c.nRun == 0)
            run->Isuspend(true);
        g_counts[c.pszName] = {c.nProcessed, c.nFailed, c.nQueued};
        SetCounts(control, c.pszName);
    }
    for (const Connector& c : kConnectors) {
        IdlStubs::IReposConnector_var connector = session->IcreateConnector(c.pszName);
        if (std::string(c.pszName) == kParallelConnector) {
            // Two agents in parallel, for call- and for event-triggered requests.
            IdlStubs::IResourceArray resources;
            resources.length(1);
            resources[0].name = "ParallelProcessDegree";
            resources[0].value = 2;
            resources[0].allocations.length(2);
            resources[0].allocations[0].className = "Call Triggered Requests";
            resources[0].allocations[0].tag = "";
            resources[0].allocations[0].minimum = 1;
            resources[0].allocations[0].maximum = 2;
            resources[0].allocations[1].className = "Event Triggered Requests";
            resources[0].allocations[1].tag = "";
            resources[0].allocations[1].minimum = 1;
            resources[0].allocations[1].maximum = 2;
            connector->IupdateResources(resources);
        }
        session->IsaveConn(connector.in());
        session->IloadConnector(c.pszName);
        PushState(control, c.pszName, 2, c.nController, c.nController == 4 ? "active" : "paused");
        PushState(control, c.pszName, 3, c.nAgent, c.pszAgentText);
    }
    IdlStubs::RelationshipDefinitionInstanceAttributeArray relationships;
    relationships.length(static_cast<CORBA::ULong>(kRelationships.size()));
    for (CORBA::ULong i = 0; i < relationships.length(); ++i) {
        relationships[i].name = kRelationships[i].first;
        relationships[i].versionInfo.version = "1.0.0";
        relationships[i].versionInfo.versionFlag = false;
        relationships[i].isIdentity = false;
        relationships[i].isStatic = false;
        relationships[i].isCached = false;
        IdlStubs::RelationshipDefExtra& source = relationships[i].dataSource;
        source.dbmsUrlUnchanged = true;
        source.dbmsType = 0;
        source.dbmsTypeUnchanged = true;
        source.login.loginNameUnchanged = true;
        source.login.passwordUnchanged = true;
        PushState(control, kRelationships[i].first, 7, kRelationships[i].second,
                  kRelationships[i].second == 4 ? "active" : "inactive");
    }
    CORBA::Any answer;
    answer <<= relationships;
    control->setResult("", "IgetRelationshipDefinitionDescriptions", answer, SimControl::AnySeq());
    control->setCounter(pszServer, "0", "ServerBootTime", "2026-12-19 07:58:12, UTC");
    control->setCounter(pszServer, "0", "ServerUpTime", "2766000");
}

void PlayMonitoring(SimControl::Control_ptr control, const char* pszServer, unsigned nStep)
{
    control->setCounter(pszServer, "0", "ServerUpTime", std::to_string(2766000ull + nStep * 1000ull).c_str());
    // Counts grow on the running collaborations, a little each step.
    for (const Collaboration& c : kCollaborations) {
        if (c.nRun != 1)
            continue;
        auto& counts = g_counts[c.pszName];
        counts[0] += 1 + (nStep + counts[0]) % 4;
        if ((nStep + counts[0]) % 37 == 0)
            ++counts[1]; // now and then an event fails
        SetCounts(control, c.pszName);
    }
    // The mail connector is paused and resumed by its operator now and then.
    if (nStep % 20 == 10)
        PushState(control, "MailConnector", 2, 4, "active");
    else if (nStep % 20 == 0)
        PushState(control, "MailConnector", 2, 8, "paused");
}

} // namespace sandbox
