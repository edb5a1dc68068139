// The Monitor's running system on the simulated server: see monitorseed.h.
#include "monitorseed.h"

#include <idlorb/wire.h>

#include <array>
#include <initializer_list>
#include <map>
#include <string>

namespace sandbox {
namespace {

// Fills the simulated server with a sample running system, then moves its figures on one step at a
// time. SeedMonitoring registers the objects of the constant tables, puts the starting counts into
// g_counts and publishes states, failed events and counters. PlayMonitoring asks the engine which
// collaborations run, grows their counts in g_counts and publishes them again. Both finish their
// counters through SetStatistics, which derives its figures from the step number, the run states
// and g_counts. Seeding has to come first, since g_counts carries the totals from call to call,
// and calls must not overlap because nothing here guards that map.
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

// The controller and the agent have separate states, pushed as kinds 2 and 3. The text belongs to
// the agent's state only.
struct Connector {
    const char* pszName;
    int nController; // 4 active, 8 paused, 6 inactive
    int nAgent;
    const char* pszAgentText;
};

// The names must match those in kTraffic letter for letter, since the two tables are joined by
// text. LegacyFtp has no row there, so its traffic maps are published as "{}".
constexpr std::array<Connector, 5> kConnectors = {{
    {"OrderFeed", 4, 4, "active"},
    {"ErpConnector", 4, 4, "active"},
    {"WarehouseConnector", 4, 4, "active"},
    {"MailConnector", 8, 8, "paused"},
    {"LegacyFtp", 6, 11, "unknown"},
}};

// The connector whose agent runs with a parallel degree of 2.
constexpr const char* kParallelConnector = "WarehouseConnector";

// Each name comes with its state: 4 is pushed as "active", any other value as "inactive", so
// CarrierCode with 6 shows as inactive.
constexpr std::array<std::pair<const char*, int>, 3> kRelationships = {{
    {"CustomerId", 4},
    {"OrderNumber", 4},
    {"CarrierCode", 6},
}};

std::map<std::string, std::array<long long, 3>> g_counts; // processed, failed, queued

// Publishes the totals as they stand in g_counts, so a caller changes the map first and calls this
// after. The two access counters stay at 0.
void SetCounts(SimControl::Control_ptr control, const std::string& name)
{
    // The index operator adds a name it does not know, with three zeros, so a misspelt name
    // publishes zeros and does not fail.
    const auto& c = g_counts[name];
    control->setCounter(name.c_str(), "1", "CollabNumOfEventsProc", std::to_string(c[0]).c_str());
    control->setCounter(name.c_str(), "1", "CollabNumOfEventsFailed", std::to_string(c[1]).c_str());
    control->setCounter(name.c_str(), "1", "CollabNumOfEventsQueued", std::to_string(c[2]).c_str());
    control->setCounter(name.c_str(), "1", "CollabNumOfAccessEvents", "0");
    control->setCounter(name.c_str(), "1", "CollabNumOfFailedAccessEvents", "0");
}

// The statistics views' figures: the server's connection cache, pools and
// queues; each running collaboration's flows; each connector's traffic and
// subscriptions, and the parallel connector's agents. Nested values are
// written "{name:value,...}" for the simulated server.
struct Traffic {
    const char* pszConnector;
    const char* pszBusObj;
    const char* pszCollaboration;
    const char* pszVerb;
};

// The order of a connector's rows matters: SetStatistics numbers them from 0 and scales their
// figures by position. For OrderFeed, Order becomes entry 0 and OrderStatus entry 1.
constexpr std::array<Traffic, 8> kTraffic = {{
    {"OrderFeed", "Order", "OrderFlow", "Create"},
    {"OrderFeed", "OrderStatus", "OrderStatus", "Update"},
    {"ErpConnector", "Customer", "CustomerSync", "Update"},
    {"ErpConnector", "Invoice", "InvoiceRun", "Create"},
    {"ErpConnector", "Payment", "PaymentMatch", "Create"},
    {"WarehouseConnector", "Shipment", "ShipmentNotice", "Create"},
    {"WarehouseConnector", "StockItem", "StockLevel", "Update"},
    {"MailConnector", "Notice", "SupplierFeed", "Create"},
}};

// The run of each collaboration now: 1 running, 0 paused, -1 stopped.
using Runs = std::map<std::string, int>;

// A collaboration missing from the map falls back to its state in the table. Seeding relies on
// this by passing an empty map; PlayMonitoring gives every collaboration an entry, so the fallback
// does not apply there.
int RunOf(const Runs& runs, const Collaboration& c)
{
    const auto it = runs.find(c.pszName);
    return it != runs.end() ? it->second : c.nRun;
}

// Has no memory of its own: the same step, run states and totals give the same figures. The totals
// must be up to date before the call. The server's up time is left to the callers.
void SetStatistics(SimControl::Control_ptr control, const char* pszServer, unsigned nStep, const Runs& runs)
{
    const std::string step = std::to_string(nStep);
    control->setCounter(pszServer, "0", "ServerMaxNumOfConnections", "40");
    // Cycles through 6 to 10, so it stays below the high water mark of 14: step 4 gives 10, step 5
    // gives 6 again.
    control->setCounter(pszServer, "0", "ServerNumOfConnectionsInUse", std::to_string(6 + nStep % 5).c_str());
    control->setCounter(pszServer, "0", "ServerHighWaterMark", "14");
    // The first pool's use cycles through 3 to 5, below its 8 open connections and its high water
    // mark of 11. A changed range has to stay within those fixed figures to remain plausible.
    control->setCounter(
        pszServer, "0", "ServerDatabaseConnectionPools",
        ("{a:{ServerPoolName:RepositoryPool,ServerPoolNumOfInUseConnections:" + std::to_string(3 + nStep % 3) +
         ",ServerPoolNumOfOpenConnections:8,ServerPoolMaxNumOfConnections:20,"
         "ServerPoolHighWaterMark:11},"
         "b:{ServerPoolName:EventPool,ServerPoolNumOfInUseConnections:2,"
         "ServerPoolNumOfOpenConnections:4,ServerPoolMaxNumOfConnections:10,ServerPoolHighWaterMark:6}}")
            .c_str());
    // Only the first queue moves, with a depth of 0 to 8; the other two keep theirs.
    control->setCounter(
        pszServer, "0", "ServerMessagingQueues",
        ("{SANDBOX/ORDERS:{ServerQueueMaximumDepth:500,ServerQueueCurrentDepth:" + std::to_string(nStep % 9) +
         "},SANDBOX/EVENTS:{ServerQueueMaximumDepth:1000,ServerQueueCurrentDepth:27},"
         "SANDBOX/ADMIN:{ServerQueueMaximumDepth:100,ServerQueueCurrentDepth:0}}")
            .c_str());
    // The server's clock in milliseconds since its boot, one second for each step: step 5 gives
    // 2771000. The base must equal the ServerUpTime that SeedMonitoring and PlayMonitoring set, or
    // the up times drift apart. The LL suffix keeps the product in 64 bits.
    const long long nNow = 2766000LL + nStep * 1000LL;
    for (const Collaboration& c : kCollaborations) {
        const int nRun = RunOf(runs, c);
        // A stopped collaboration is skipped entirely, so figures published for it while it ran
        // are not overwritten here.
        if (nRun < 0)
            continue;
        const auto& counts = g_counts[c.pszName];
        // Gives 0 to 2 flows in progress, within the maximum of 4 published below. At step 0
        // OrderStatus has 913 processed, and 913 % 3 is 1, so one flow shows. A paused
        // collaboration has none.
        const int nBusy = nRun == 1 ? static_cast<int>((nStep + counts[0]) % 3) : 0;
        control->setCounter(c.pszName, "1", "CollabStartTime", "2026-12-19  07:58:40, UTC");
        // The start time above lies 28 seconds after the boot time that SeedMonitoring sets, hence
        // 28000 less than the server's up time. Change the two together.
        control->setCounter(c.pszName, "1", "CollabUpTime", std::to_string(nNow - 28000).c_str());
        control->setCounter(c.pszName, "1", "CollabCurrentTime", std::to_string(nNow).c_str());
        control->setCounter(c.pszName, "1", "CollabMaxNumOfConcurrentEvents", "4");
        control->setCounter(c.pszName, "1", "CollabNumOfConcurrentEvents", std::to_string(nBusy).c_str());
        // Grows in step with the processed events, 240 for each: 913 events give 219120.
        control->setCounter(c.pszName, "1", "CollabExecutionTime", std::to_string(counts[0] * 240).c_str());
        std::string events = "{";
        // Builds one nested entry for each busy flow. The first began 1500 ms ago, the second 3000
        // + 95000 = 98000 ms ago, so a second flow always looks long-running.
        for (int i = 0; i < nBusy; ++i) {
            // Numbers follow on from the processed total, so two flows of one collaboration never
            // share an id: 913 processed gives e913, then e914.
            const std::string id = std::to_string(counts[0] + i);
            // The std::string around "e" makes the plus signs join strings; two plain literals
            // could not be added. The three braces that end the entry close the request, the
            // request map and the event, and the outer map is closed at the setCounter call.
            events += (i > 0 ? "," : "") + std::string("e") + id + ":{CollabEventObjectEventId:" + c.pszName + "-" +
                      id + ",CollabEventBusObjName:Order,CollabEventVerbName:Create,CollabEventStartTime:" +
                      std::to_string(nNow - 1500 * (i + 1) - (i == 1 ? 95000 : 0)) +
                      ",CollabEventOutstandingRequests:{r:{CollabRequestDestination:ErpConnector,"
                      "CollabRequestBusObjName:Order,CollabRequestVerb:Retrieve,CollabRequestAppName:ERP,"
                      "CollabRequestInstanceId:1,CollabRequestStartTime:" +
                      std::to_string(nNow - 800) + "}}}";
        }
        control->setCounter(c.pszName, "1", "CollabConcurrentEvents", (events + "}").c_str());
    }
    // Each connector collects its own rows of kTraffic into three maps written side by side, so
    // entry 0 of each map stands for the same row.
    for (const Connector& connector : kConnectors) {
        std::string requests = "{";
        std::string events = "{";
        std::string subscriptions = "{";
        int n = 0;
        for (const Traffic& t : kTraffic) {
            if (std::string(t.pszConnector) != connector.pszName)
                continue;
            const std::string k = std::to_string(n);
            // The order counts here: k above takes n before it is raised, while the amounts below
            // use it afterwards. The first row is therefore numbered 0 but multiplied by 1, and
            // does not come out as zero.
            const std::string sep = n++ > 0 ? "," : "";
            // Growth follows the state in the table, not the one PlayMonitoring pushes, so
            // MailConnector's figures stay the same at every step.
            const unsigned nGrowth = connector.nController == 4 ? nStep : 0;
            // For OrderFeed at step 10 this gives 120 + 5 = 125 requests for the first row and 240
            // + 5 = 245 for the second. Its events come to 320 and 630.
            requests += sep + "r" + k + ":{ConnRequestsBusObjName:" + t.pszBusObj +
                        ",ConnRequestsNum:" + std::to_string(120 * n + nGrowth / 2) + "}";
            events += sep + "e" + k + ":{ConnEventsBusObjName:" + t.pszBusObj +
                      ",ConnEventsNum:" + std::to_string(310 * n + nGrowth) + "}";
            subscriptions += sep + "s" + k + ":{ConnSubscriptionCollabName:" + t.pszCollaboration +
                             ",ConnSubscriptionBusObjName:" + t.pszBusObj + ",ConnSubscriptionVerb:" + t.pszVerb + "}";
        }
        control->setCounter(connector.pszName, "2", "ConnRequestsProc", (requests + "}").c_str());
        control->setCounter(connector.pszName, "2", "ConnEventsRetrieved", (events + "}").c_str());
        control->setCounter(connector.pszName, "2", "ConnSubscriptions", (subscriptions + "}").c_str());
        control->setCounter(connector.pszName, "2", "ConnStartTime", "2026-12-19  07:59:02, UTC");
        // The connectors start 50 seconds after the server's boot time, hence the 50000.
        control->setCounter(connector.pszName, "2", "ConnUpTime", std::to_string(nNow - 50000).c_str());
    }
    // The parallel connector's two agents: their use rises and falls.
    const unsigned nCall = (nStep / 3) % 3;
    // Moves on every second step and starts at 1, while nCall moves every third step and starts at
    // 0, so the two groups do not rise and fall together. Both stay within 0 to 2, the number of
    // agents spawned.
    const unsigned nEvent = (nStep / 2 + 1) % 3;
    // Writes one group's figures. Usage may not exceed the fixed 2 spawned agents, nor depth the
    // fixed peak of 6; the calls below pass at most 2 and 3.
    auto group = [&](unsigned nUsage, unsigned nWait, unsigned nDepth) {
        return "{ConnectorAgentResourcesActuallySpawned:2,ConnectorAgentResourceUsageHighWaterMark:2,"
               "ConnectorAgentResourceAverageQueueWaitTime:" +
               std::to_string(nWait) +
               ",ConnectorAgentResourcePeakQueueDepth:6,ConnectorAgentResourceCurrentUsage:" + std::to_string(nUsage) +
               ",ConnectorAgentResourceCurrentQueueDepth:" + std::to_string(nDepth) + "}";
    };
    // The two group names are the class names of the allocations that SeedMonitoring gives this
    // connector, so a renaming has to reach both places.
    control->setCounter(kParallelConnector, "2", "ParallelAgentMonitor",
                        ("{Call Triggered Requests:" + group(nCall, 12 + nStep % 7, nCall) +
                         ",Event Triggered Requests:" + group(nEvent, 30 + nStep % 11, nEvent + 1) + "}")
                            .c_str());
}

// The failed events' business objects, in the string form the server
// serves them in: each field its length in UTF-16 units, the delimiter
// 0x03 and its text; the object's record, then its definitions' records.
class Fields {
public:
    // Appends one field and returns the object, so that calls can be chained. A whole record may
    // itself be passed as the text of one field; its length then covers its inner lengths and
    // delimiters too.
    Fields& operator<<(const std::string& text)
    {
        size_t nUnits = 0;
        // Counts UTF-16 units straight from UTF-8 bytes: continuation bytes count nothing, the
        // lead byte of a four-byte character counts 2 for its surrogate pair, and other bytes
        // count 1. "Köln" has 5 bytes but is written with length 4. The text must be valid UTF-8,
        // and the unsigned char keeps the comparisons right where char is signed.
        for (unsigned char c : text)
            nUnits += (c & 0xC0) == 0x80 ? 0 : c >= 0xF0 ? 2 : 1;
        m_text += std::to_string(nUnits) + '\x03' + text;
        return *this;
    }
    const std::string& Text() const { return m_text; }

private:
    std::string m_text;
};

// The order of the attributes in a definition must be the order in which OrderBusObj writes the
// values.
struct AttributeDef {
    const char* pszName;
    const char* pszType; // a definition's name for contained objects
    const char* pszCardinality;
    bool bKey;
};

// Writes seven header fields, thirteen fields for each attribute and then the verbs. The "3" that
// ends the header agrees with the three verbs at the end, so a verb added there changes it too.
std::string DefinitionRecord(const char* pszName, std::initializer_list<AttributeDef> attributes)
{
    // A one-character placeholder, written with length 1, and so not the same as a field of no
    // characters.
    const std::string empty = "\x05";
    Fields f;
    f << "BusObjSpec"
      << "4.2.0.0" << pszName << "1.0.0" << empty << std::to_string(attributes.size()) << "3";
    for (const AttributeDef& a : attributes) {
        const std::string type = a.pszType;
        // Any type other than these three counts as the name of another definition. A new simple
        // type must be added here, or it would be written as a contained object with 255, "1.0.0"
        // and "Containment".
        const bool bObject = type != "String" && type != "Integer" && type != "LongText";
        f << a.pszName << a.pszType << (a.bKey ? "true" : "false") << "false" << (a.bKey ? "true" : "false") << empty
          << (bObject ? "255" : "80") << empty << (bObject ? "1.0.0" : "0.0.0") << a.pszCardinality
          << (bObject ? "Containment" : "null") << "true" << empty;
    }
    f << "Create" << empty << "Update" << empty << "Delete" << empty;
    return f.Text();
}

struct OrderLine {
    const char* pszId;
    const char* pszSku;
    const char* pszQuantity;
};

// The number, connector and collaboration only address the failed event on the server; OrderBusObj
// reads the other members.
struct OrderEvent {
    long nEvent;
    const char* pszConnector;
    const char* pszCollaboration; // the point of failure
    const char* pszVerb;
    const char* pszOrderId;
    const char* pszCustomer;
    const char* pszNote;
    // The list does not own its lines: they live as long as the OrderEvent that was initialised
    // with the braces. A copy that outlives that object must not be read.
    std::initializer_list<OrderLine> lines;
    const char* pszStreet;
    const char* pszCity;
};

// Writes the header of one object; the caller must follow it with exactly nValues attribute
// values. A contained attribute counts as one value however many fields it takes, which is why
// Order passes 5.
void Record(Fields& f, const char* pszName, const char* pszVerb, int nValues)
{
    f << "BusinessObject"
      << "4.2.0.0" << pszName << "1.0.0"
      << "false" << pszVerb << "en_US" << std::to_string(nValues);
}

// An order with its lines (contained, many) and its address (contained, one).
std::string OrderBusObj(const OrderEvent& e)
{
    Fields record;
    Record(record, "Order", e.pszVerb, 5);
    record << e.pszOrderId << e.pszCustomer << e.pszNote << std::to_string(e.lines.size());
    // The extra field stands once before all the lines, not before each. An order without lines
    // has just the count "0", followed directly by the address.
    if (e.lines.size() > 0)
        record << "false";
    // The contained objects carry the order's verb as well, so one event never mixes verbs.
    for (const OrderLine& line : e.lines) {
        Record(record, "OrderLine", e.pszVerb, 3);
        record << line.pszId << line.pszSku << line.pszQuantity;
    }
    record << "1";
    Record(record, "Address", e.pszVerb, 2);
    record << e.pszStreet << e.pszCity;

    Fields all;
    // The result is five fields: the marker, the whole order record and the three definitions.
    // Each record goes in as a single field with its own total length, so it must be complete
    // before it is added here.
    all << "BusObjAndSpec" << record.Text()
        << DefinitionRecord("Order", {{"OrderId", "String", "1", true},
                                      {"Customer", "String", "1", false},
                                      {"Note", "LongText", "1", false},
                                      {"Lines", "OrderLine", "n", false},
                                      {"ShipTo", "Address", "1", false}})
        << DefinitionRecord(
               "OrderLine",
               {{"LineId", "Integer", "1", true}, {"Sku", "String", "1", false}, {"Qty", "Integer", "1", false}})
        << DefinitionRecord("Address", {{"Street", "String", "1", true}, {"City", "String", "1", false}});
    return all.Text();
}

// The server's failed events (numbers 101, 102 and 7) move to the order
// feed's and the warehouse's collaborations, with orders whose business
// objects the Monitor reads and shows as trees.
void SeedFailedEvents(SimControl::Control_ptr control)
{
    // The numbers pick out events the server already holds. The texts are UTF-8 with characters
    // outside ASCII, so their byte counts differ from the lengths written.
    const OrderEvent events[] = {
        {101,
         "OrderFeed",
         "OrderFlow",
         "Create",
         "A-17",
         "Grüße GmbH",
         "QvBlank",
         {{"1", "BOLT-M8", "40"}, {"2", "NUT-M8", "40"}},
         "Hauptstraße 1",
         "Köln"},
        {102,
         "OrderFeed",
         "OrderFlow",
         "Update",
         "A-18",
         "Nordwind AG",
         "reply awaited from the invoice flow",
         {{"1", "WASHER-8", "200"}},
         "Kai 4",
         "Hamburg"},
        {7,
         "WarehouseConnector",
         "ShipmentNotice",
         "Delete",
         "A-12",
         "Lindqvist & Söner",
         "QvIgnore",
         {{"1", "PIPE-22", "6"}, {"2", "ELBOW-22", "12"}},
         "Storgatan 9",
         "Malmö"},
    };
    for (const OrderEvent& e : events) {
        // The _var owns the wide string and frees it at the end of each round; in() only lends it
        // to the call.
        CORBA::WString_var text = idlorb::dupWideUtf8(OrderBusObj(e));
        control->setFailedEvent(static_cast<CORBA::Long>(e.nEvent), e.pszConnector, e.pszCollaboration, text.in());
    }
}

// The kind tells whose state it is: 2 a connector's controller, 3 its agent, 7 a relationship. The
// same name can thus hold a state under several kinds.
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
        // Each collaboration is created and saved through the session before the engine is asked
        // to load it by name.
        IdlStubs::IReposCollaboration_var collaboration = session->IcreateCollaboration(c.pszName, c.pszTemplate);
        session->IsaveCollab(collaboration.in());
        IdlStubs::ICollaboration_var run = engine->IloadCollaboration(c.pszName);
        // A paused collaboration is first activated and then suspended, as InvoiceRun is; a
        // stopped one is only loaded.
        if (c.nRun >= 0)
            run->Iactivate();
        if (c.nRun == 0)
            run->Isuspend(true);
        // Assigns and does not add, so seeding again starts from the table's figures. It has to
        // precede SetCounts, which reads the map.
        g_counts[c.pszName] = {c.nProcessed, c.nFailed, c.nQueued};
        SetCounts(control, c.pszName);
    }
    for (const Connector& c : kConnectors) {
        IdlStubs::IReposConnector_var connector = session->IcreateConnector(c.pszName);
        // Compares the text; comparing the two pointers would only test whether they share an
        // address.
        if (std::string(c.pszName) == kParallelConnector) {
            // Two agents in parallel, for call- and for event-triggered requests.
            IdlStubs::IResourceArray resources;
            // A CORBA sequence must be given its length before its elements are written, here and
            // for the allocations below.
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
            // The resources are set before the connector is saved.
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
        // A reference, so the assignments below reach the element inside the sequence and not a
        // copy.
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
    // Stores the finished array as the answer to the named call, so all its elements have to be
    // filled by now.
    control->setResult("", "IgetRelationshipDefinitionDescriptions", answer, SimControl::AnySeq());
    SeedFailedEvents(control);
    control->setCounter(pszServer, "0", "ServerBootTime", "2026-12-19 07:58:12, UTC");
    // The same base as the clock in SetStatistics at step 0.
    control->setCounter(pszServer, "0", "ServerUpTime", "2766000");
    // Comes last because it reads the totals filled above; the empty map makes it use the run
    // states of the table.
    SetStatistics(control, pszServer, 0, Runs());
}

// Reads the states first, then grows the counts, then publishes the statistics that depend on
// both. The mail connector's controller is pushed as active at steps 10, 30 and so on, and as
// paused at 0, 20, 40; other steps leave it alone. The caller is expected to raise nStep by one
// each time.
void PlayMonitoring(SimControl::Control_ptr control, IdlStubs::IEngine_ptr engine, const char* pszServer,
                    unsigned nStep)
{
    // The collaborations' component states: active 4, paused 8, otherwise stopped.
    Runs runs;
    IdlStubs::IDomainStateManager_var states = engine->IgetDomainStateManager();
    IdlStubs::DomainMemberSeq_var members = states->IgetMembers(1);
    for (CORBA::ULong i = 0; i < members->length(); ++i)
        runs[members[i].name.in()] = members[i].status == 4 ? 1 : members[i].status == 8 ? 0 : -1;
    // emplace leaves an existing entry as it is, so a state just read from the engine is not
    // overwritten.
    for (const Collaboration& c : kCollaborations)
        runs.emplace(c.pszName, -1); // one the server keeps no state for runs not

    control->setCounter(pszServer, "0", "ServerUpTime", std::to_string(2766000ull + nStep * 1000ull).c_str());
    // Counts grow on the running collaborations, a little each step.
    for (const Collaboration& c : kCollaborations) {
        // Paused and stopped collaborations keep their totals.
        if (RunOf(runs, c) != 1)
            continue;
        auto& counts = g_counts[c.pszName];
        // Adds 1 to 4 events. With 1842 processed, step 1 gives 1843 % 4 = 3, so 4 are added and
        // the total is 1846.
        counts[0] += 1 + (nStep + counts[0]) % 4;
        // Uses the total just raised: a new total of 1846 at step 4 gives 1850, which is 50 times
        // 37, so one failure is added.
        if ((nStep + counts[0]) % 37 == 0)
            ++counts[1]; // now and then an event fails
        SetCounts(control, c.pszName);
    }
    // Runs after the growth so that busy flows and execution times match the totals just
    // published.
    SetStatistics(control, pszServer, nStep, runs);
    // The mail connector is paused and resumed by its operator now and then.
    if (nStep % 20 == 10)
        PushState(control, "MailConnector", 2, 4, "active");
    else if (nStep % 20 == 0)
        PushState(control, "MailConnector", 2, 8, "paused");
}

// None of the pointers may be null, since each is turned into a std::string. The texts must be
// UTF-8 for the lengths to come out right.
std::string OrderBusinessObject(const char* pszVerb, const char* pszOrderId, const char* pszCustomer,
                                const char* pszNote)
{
    // The number and the two empty names are fillers that OrderBusObj does not read.
    const OrderEvent e{0,
                       "",
                       "",
                       pszVerb,
                       pszOrderId,
                       pszCustomer,
                       pszNote,
                       {{"1", "BOLT-M8", "40"}, {"2", "NUT-M8", "40"}},
                       "Hauptstrasse 1",
                       "Koeln"};
    return OrderBusObj(e);
}

} // namespace sandbox
