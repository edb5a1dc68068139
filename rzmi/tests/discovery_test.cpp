// Agent discovery: prime ports, what is probed, and finding servers on
// prime ports of 127.0.0.1.
#include "testsupport.h"

#include <rzmi/discoveryservice.h>

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <set>
#include <thread>

using namespace rzmi_test;

namespace {

// Checks how discovery chooses ports and hosts, and runs searches against agents on 127.0.0.1. A
// search returns a map from "address:port" to a CXmlServer, and the caller owns both the map and
// its records, so the tests end each search by passing the map to the function below. Keys turns a
// map into a sorted set, which makes comparisons independent of the map's order. Agents are either
// full test servers on chosen prime ports or a ScriptedAgent with a fixed reply.
void FreeResults(CMapStringToPtr* map)
{
    if (!map)
        return;
    POSITION pos = map->GetStartPosition();
    while (pos) {
        CString key;
        void* value = nullptr;
        map->GetNextAssoc(pos, key, value);
        delete static_cast<CXmlServer*>(value);
    }
    delete map;
}

// The map must not be null here, unlike in FreeResults.
std::set<std::string> Keys(const CMapStringToPtr* map)
{
    std::set<std::string> keys;
    POSITION pos = map->GetStartPosition();
    while (pos) {
        CString key;
        void* value = nullptr;
        map->GetNextAssoc(pos, key, value);
        keys.insert(key.str());
    }
    return keys;
}

// The values sit on the edges: 9 is the square of a prime, 65517 is 3 times 21839, and 65521 is
// the largest prime that fits a port number.
TEST(Discovery, Primes)
{
    struct Case {
        UINT n;
        bool prime;
    };
    for (Case c : {Case{0, false},
                   {1, false},
                   {2, true},
                   {3, true},
                   {4, false},
                   {9, false},
                   {57037, true},
                   {65521, true},
                   {65517, false}})
        EXPECT_EQ(CDiscoveryService::IsPrime(c.n), c.prime) << c.n;
    // NextPort looks strictly above its argument: 2 is prime itself, yet the answer is 3.
    EXPECT_EQ(CDiscoveryService::NextPort(57005), 57037u);
    EXPECT_EQ(CDiscoveryService::NextPort(2), 3u);
    EXPECT_EQ(CDiscoveryService::GetPortRangeMax(57005, 20), 57203u);
    // No prime lies between 65521 and 65535, so the range ends there although 20 ports were asked
    // for.
    EXPECT_EQ(CDiscoveryService::GetPortRangeMax(65500, 20), 65521u);
}

// Checks the planning steps alone; nothing is probed here.
TEST(Discovery, PortsHostsAndWorkers)
{
    CUIntArray ports;
    CDiscoveryService::ListPorts(57005, 20, ports);
    ASSERT_EQ(ports.GetSize(), 20);
    EXPECT_EQ(ports[0], 57037u);
    EXPECT_EQ(ports[19], 57203u);
    for (INT_PTR i = 0; i < ports.GetSize(); ++i)
        EXPECT_TRUE(CDiscoveryService::IsPrime(ports[i]));
    CDiscoveryService::ListPorts(65500, 20, ports);
    EXPECT_EQ(ports[ports.GetSize() - 1], 65521u);

    CStringArray hosts;
    CStringArray extra;
    extra.Add("localhost");
    CDiscoveryService::ListHosts("127.0.0.1", &extra, hosts);
    ASSERT_EQ(hosts.GetSize(), 2); // a loopback base host adds no neighbours
    EXPECT_EQ(hosts[0], "127.0.0.1");
    EXPECT_EQ(hosts[1], "localhost");

    struct Case {
        INT_PTR hosts, ports;
        int workers;
    };
    // 255 x 20 is 5100 pairs and 1000 x 20 is 20000, yet both give 200 workers, while 20 pairs or
    // fewer still get one.
    for (Case c : {Case{1, 20, 1}, {102, 20, 40}, {255, 20, 200}, {1000, 20, 200}, {2, 1, 1}})
        EXPECT_EQ(CDiscoveryService::WorkerCount(c.hosts, c.ports), c.workers) << c.hosts << "x" << c.ports;
}

// The two forms answer differently: a null base host gives no map at all, while a host without a
// matching port gives an empty map that still has to be freed.
TEST(Discovery, NothingToProbe)
{
    CDiscoveryService service;
    EXPECT_EQ(service.Discover(nullptr, 57005, 5, "", nullptr, nullptr, nullptr), nullptr);
    CStringArray hosts;
    CUIntArray ports;
    hosts.Add("127.0.0.1");
    CMapStringToPtr* map = service.Discover(hosts, ports, "", nullptr, nullptr);
    ASSERT_NE(map, nullptr);
    EXPECT_EQ(map->GetCount(), 0);
    FreeResults(map);
}

// Counts the servers reported during a search. The count is atomic so that it can be raised from
// search threads.
struct Found {
    std::atomic<int> calls{0};
    static void Callback(void* context, CXmlServer*) { ++static_cast<Found*>(context)->calls; }
};

// Places two servers among six candidate ports and expects exactly those two, then repeats the
// search with a type filter and with explicit pairs.
TEST(Discovery, FindsTwoAgentsOnPrimePortsOfLoopbackAndNothingElse)
{
    // Primes unlikely to be in use; the search covers six of them.
    const UINT start = 46800;
    // Uses the same start and count as the searches below, so the ports picked for the servers are
    // ones that will be probed.
    CUIntArray ports;
    CDiscoveryService::ListPorts(start, 6, ports);
    ASSERT_EQ(ports.GetSize(), 6);
    TestServer first(10, ports[1]);
    TestServer second(10, ports[4]);
    // A server that could not take the wanted port shows a different number. That says nothing
    // about discovery, so the test is skipped rather than failed.
    if (first.port != ports[1] || second.port != ports[4])
        GTEST_SKIP() << "a prime port of the test range is taken";

    Found found;
    CDiscoveryService service;
    CMapStringToPtr* map = service.Discover("127.0.0.1", start, 6, "", nullptr, &Found::Callback, &found);
    ASSERT_NE(map, nullptr);
    CString a, b;
    a.Format("127.0.0.1:%u", ports[1]);
    b.Format("127.0.0.1:%u", ports[4]);
    EXPECT_EQ(Keys(map), (std::set<std::string>{a.str(), b.str()}));
    EXPECT_EQ(found.calls.load(), 2);
    void* value = nullptr;
    ASSERT_TRUE(map->Lookup(a, value));
    auto* server = static_cast<CXmlServer*>(value);
    EXPECT_STREQ(server->m_pszCoreObjectType, "Calculator");
    EXPECT_STREQ(server->m_pszAddress, "127.0.0.1");
    EXPECT_EQ(server->m_nPort, ports[1]);
    EXPECT_STREQ(server->m_pszServerId, "");
    // The copy resolves its host again, so equality here also shows that both lookups gave the
    // same address.
    CXmlServer copy(*server);
    EXPECT_TRUE(copy == *server);
    FreeResults(map);

    // A filter for another core object type records nothing.
    CDiscoveryService filtered;
    map = filtered.Discover("127.0.0.1", start, 6, "Other", nullptr, nullptr, nullptr);
    ASSERT_NE(map, nullptr);
    EXPECT_EQ(map->GetCount(), 0);
    FreeResults(map);

    // The pair form: a server listed twice leaves one entry.
    CStringArray hosts;
    CUIntArray pairPorts;
    // Entry i of the hosts goes with entry i of the ports. No test server was started on ports[2],
    // so a single key remains from three pairs.
    for (UINT p : {ports[1], ports[1], ports[2]}) {
        hosts.Add("127.0.0.1");
        pairPorts.Add(p);
    }
    CDiscoveryService pairs;
    map = pairs.Discover(hosts, pairPorts, "Calculator", nullptr, nullptr);
    EXPECT_EQ(Keys(map), (std::set<std::string>{a.str()}));
    FreeResults(map);
}

// A one-shot agent on 127.0.0.1 that answers the first probe with the given
// reply body, whatever the probe says.
class ScriptedAgent {
public:
    // The port in the zeroed address is 0, so the system chooses one and getsockname reads it
    // back. If any step fails, port stays 0 and no thread runs.
    explicit ScriptedAgent(std::string replyBody) : m_reply(RZmiFrame(replyBody.c_str()))
    {
        m_listener = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t len = sizeof(addr);
        if (bind(m_listener, reinterpret_cast<sockaddr*>(&addr), sizeof(addr)) != 0 || listen(m_listener, 1) != 0 ||
            getsockname(m_listener, reinterpret_cast<sockaddr*>(&addr), &len) != 0)
            return;
        port = ntohs(addr.sin_port);
        m_thread = std::thread([this] { Serve(); });
    }
    ~ScriptedAgent()
    {
        // The join comes before the close, as the thread may still be polling the listener. Its
        // two polls of 5 s each limit how long this takes.
        if (m_thread.joinable())
            m_thread.join();
        close(m_listener);
    }
    UINT port = 0;

private:
    void Serve()
    {
        pollfd p{m_listener, POLLIN, 0};
        if (poll(&p, 1, 5000) != 1)
            return;
        const int peer = accept(m_listener, nullptr, nullptr);
        if (peer < 0)
            return;
        char buffer[512];
        pollfd q{peer, POLLIN, 0};
        // Any received bytes are enough, since the request is not examined. MSG_NOSIGNAL turns a
        // connection already closed by the other side into an error return instead of a signal
        // that would end the test process.
        if (poll(&q, 1, 5000) == 1 && recv(peer, buffer, sizeof(buffer), 0) > 0)
            (void)!send(peer, m_reply.data(), m_reply.size(), MSG_NOSIGNAL);
        close(peer);
    }
    std::string m_reply;
    int m_listener = -1;
    std::thread m_thread;
};

// Two servers differ only in the announce setting, so the name "calc" must appear in one record
// and stay empty in the other.
TEST(Discovery, AServerThatAnnouncesItsNameIsFoundByIt)
{
    const UINT start = 46900;
    CUIntArray ports;
    CDiscoveryService::ListPorts(start, 2, ports);
    TestServer quiet(10, ports[0]);
    TestServer named(10, ports[1]);
    if (quiet.port != ports[0] || named.port != ports[1])
        GTEST_SKIP() << "a prime port of the test range is taken";
    named.framework->SetAnnounceName(true);
    CDiscoveryService service;
    CMapStringToPtr* map = service.Discover("127.0.0.1", start, 2, "", nullptr, nullptr, nullptr);
    ASSERT_NE(map, nullptr);
    CString a, b;
    a.Format("127.0.0.1:%u", ports[0]);
    b.Format("127.0.0.1:%u", ports[1]);
    void* value = nullptr;
    ASSERT_TRUE(map->Lookup(a, value));
    EXPECT_STREQ(static_cast<CXmlServer*>(value)->m_pszCoreObjectName, "") << "the name is not announced by default";
    ASSERT_TRUE(map->Lookup(b, value));
    EXPECT_STREQ(static_cast<CXmlServer*>(value)->m_pszCoreObjectName, "calc");
    FreeResults(map);
}

// Both replies have the same content and differ in the root's name. The prefixed "x:response" is
// not recorded, so the full name counts here, unlike in CXmlElement's child search, which ignores
// prefixes.
TEST(Discovery, OnlyARootNamedResponseCounts)
{
    const char* xmi = "<xmi availableconnections=\"0\" coreobjecttype=\"Calculator\" version=\"1.0\"/>";
    struct Case {
        std::string reply;
        int recorded;
    };
    const Case cases[] = {
        {std::string("<response type=\"result\">") + xmi + "</response>", 1},
        {std::string("<x:response xmlns:x=\"urn:x\" type=\"result\">") + xmi + "</x:response>", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reply);
        // Built anew for each case because an agent serves one connection and then stops.
        ScriptedAgent agent(c.reply);
        ASSERT_NE(agent.port, 0u);
        CStringArray hosts;
        CUIntArray ports;
        hosts.Add("127.0.0.1");
        ports.Add(agent.port);
        CDiscoveryService service;
        CMapStringToPtr* map = service.Discover(hosts, ports, "", nullptr, nullptr);
        ASSERT_NE(map, nullptr);
        EXPECT_EQ(map->GetCount(), c.recorded);
        FreeResults(map);
    }
}

// Tells apart the two answers of a single probe: one for a running server, the other for a port
// whose server has just been destroyed.
TEST(Discovery, ProbeAnswers)
{
    TestServer server;
    CDiscoveryService service;
    EXPECT_EQ(service.DiscoverServerOnEndPoint("127.0.0.1", server.port), CDiscoveryService::PROBE_DONE);
    UINT dead;
    {
        TestServer gone;
        dead = gone.port;
    }
    EXPECT_EQ(service.DiscoverServerOnEndPoint("127.0.0.1", dead), CDiscoveryService::PROBE_NO_SERVER);
}

// A stop requested before the search still holds when Discover begins. The result is then an empty
// map and not null.
TEST(Discovery, StoppedSearchStartsNoWorkers)
{
    CDiscoveryService service;
    service.StopDiscovery();
    EXPECT_TRUE(service.IsStopped());
    CMapStringToPtr* map = service.Discover("127.0.0.1", 46800, 3, "", nullptr, nullptr, nullptr);
    ASSERT_NE(map, nullptr);
    EXPECT_EQ(map->GetCount(), 0);
    FreeResults(map);
}

} // namespace
