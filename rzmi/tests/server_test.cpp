// The server framework from the outside: hand-written frames over a raw
// loopback socket get byte-exact replies; broken peers lose only their own
// connection.
#include "testsupport.h"

#include <rzmi/discoveryservice.h>
#include <rzmi/framing.h>

#include <win/registry.h>

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <regex>
#include <set>
#include <thread>
#include <vector>

using namespace rzmi_test;

namespace {

// Connects as a caller through the raw protocol; returns the caller id.
std::string ConnectRaw(RawClient& control)
{
    EXPECT_TRUE(control.Send(Fixture("connect_request.frame")));
    std::string reply = control.ReadFrame();
    std::smatch m;
    static const std::regex shape("([0-9]+) *<\\?xml version=\"1\\.0\" encoding=\"UTF-8\" standalone=\"no\"\\?>\r\n"
                                  "<response type=\"result\"><connected callerid=\"([0-9]{2,20})\"/></response>");
    EXPECT_TRUE(std::regex_match(reply, m, shape)) << reply;
    if (m.empty())
        return {};
    EXPECT_EQ(std::stoul(m[1].str()), reply.size() - 10);
    EXPECT_EQ(reply.find('<'), 10u);
    return m[2].str();
}

// One request on its own connection; the reply as sent, until the server closes.
std::string Exchange(UINT port, const std::string& frame, bool* closed = nullptr)
{
    RawClient client(port);
    EXPECT_TRUE(client.connected);
    EXPECT_TRUE(client.Send(frame));
    return client.ReadUntilClosed(closed);
}

TEST(ServerFramework, FixturesFramesAreConsistent)
{
    for (const char* name : {"discovery_request.frame", "discovery_reply.frame", "connect_request.frame",
                             "call_add.frame", "result_add.frame", "call_divide.frame", "error_divide.frame",
                             "call_unknown_caller.frame", "error_unknown_caller.frame"}) {
        std::string frame = Fixture(name);
        ASSERT_GT(frame.size(), 10u) << name;
        EXPECT_EQ(RZmiParseFrameHeader(frame.substr(0, 10), 1 << 20), static_cast<long>(frame.size() - 10)) << name;
    }
}

TEST(ServerFramework, AnswersFixturesByteForByte)
{
    TestServer server;
    ASSERT_NE(server.port, 0u);

    bool closed = false;
    EXPECT_EQ(Exchange(server.port, Fixture("discovery_request.frame"), &closed), Fixture("discovery_reply.frame"));
    EXPECT_TRUE(closed);
    EXPECT_EQ(server.framework->GetCallerCount(), 0); // discovery registers no caller

    EXPECT_EQ(Exchange(server.port, Fixture("call_unknown_caller.frame")), Fixture("error_unknown_caller.frame"));

    RawClient control(server.port);
    ASSERT_TRUE(control.connected);
    std::string id = ConnectRaw(control);
    ASSERT_FALSE(id.empty());
    EXPECT_EQ(server.framework->GetCallerCount(), 1);

    EXPECT_EQ(Exchange(server.port, WithCallerId(FixtureBody("call_add.frame"), id)), Fixture("result_add.frame"));
    EXPECT_EQ(Exchange(server.port, WithCallerId(FixtureBody("call_divide.frame"), id)), Fixture("error_divide.frame"));

    // Ending the control connection unregisters the caller.
    control.sock.Close();
    for (int i = 0; i < 100 && server.framework->GetCallerCount() != 0; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_EQ(server.framework->GetCallerCount(), 0);
    std::string refused = Exchange(server.port, WithCallerId(FixtureBody("call_add.frame"), id));
    EXPECT_NE(refused.find("<description>Unauthorized caller " + id + "</description>"), std::string::npos);
}

TEST(ServerFramework, BrokenPeersLoseOnlyTheirConnection)
{
    TestServer server;
    ASSERT_NE(server.port, 0u);
    const std::string body = FixtureBody("discovery_request.frame");
    struct Case {
        const char* name;
        std::string bytes;
        bool closeEarly; // the client closes its sending side after the bytes
    };
    const Case cases[] = {
        {"lying length (more announced than sent)", "500       " + body, false},
        {"oversized length", "9999999999" + body, false},
        {"oversized but within ten digits", "2000000   " + body, false},
        {"non-digit header", "abc       " + body, false},
        {"blank header", "          " + body, false},
        {"zero length", "0         ", false},
        {"closed mid-body", RZmiFrameHeader(body.size()) + body.substr(0, 20), true},
        {"closed inside the header", "83  ", true},
        {"malformed XML", RZmiFrame("<request type=\"discovery\""), false},
        {"not XML", RZmiFrame("hello, world"), false},
        {"unknown root", RZmiFrame("<hello/>"), false},
        {"unknown request type", RZmiFrame("<request type=\"shutdown\"/>"), false},
        // Only the roots "request" and "call" as they stand are served.
        {"prefixed request root", RZmiFrame("<x:request xmlns:x=\"urn:x\" type=\"discovery\"/>"), false},
        {"prefixed call root", RZmiFrame("<x:call xmlns:x=\"urn:x\" callerid=\"12\" name=\"add\"/>"), false},
        {"entity expansion",
         RZmiFrame("<!DOCTYPE r [<!ENTITY a \"aaaaaaaaaaaaaaaa\"><!ENTITY b \"&a;&a;&a;&a;&a;"
                   "&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;\"><!ENTITY c \"&b;&b;&b;&b;&b;&b;&b;&b;"
                   "&b;&b;&b;&b;&b;&b;&b;&b;\">]><request type=\"discovery\">&c;&c;&c;&c;"
                   "&c;&c;&c;&c;</request>"),
         false},
    };
    for (const Case& c : cases) {
        RawClient client(server.port);
        ASSERT_TRUE(client.connected) << c.name;
        ASSERT_TRUE(client.Send(c.bytes)) << c.name;
        if (c.closeEarly)
            client.sock.ShutDown(CAsyncSocket::sends);
        bool closed = false;
        EXPECT_EQ(client.ReadUntilClosed(&closed), "") << c.name;
        EXPECT_TRUE(closed) << c.name;
        // The server still serves others.
        EXPECT_EQ(Exchange(server.port, Fixture("discovery_request.frame")), Fixture("discovery_reply.frame"))
            << c.name;
    }
}

TEST(ServerFramework, ConnectionLimitRefusesFurtherCallers)
{
    TestServer server(1);
    ASSERT_NE(server.port, 0u);
    RawClient first(server.port);
    ASSERT_FALSE(ConnectRaw(first).empty());
    std::string refused = Exchange(server.port, Fixture("connect_request.frame"));
    EXPECT_NE(refused.find("<response type=\"error\"><parameter name=\"value\"><error><code>0</code>"
                           "<description>No connections available</description><type>0</type><exception/>"),
              std::string::npos)
        << refused;
    first.sock.Close();
    for (int i = 0; i < 100 && server.framework->GetCallerCount() != 0; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    RawClient second(server.port);
    EXPECT_FALSE(ConnectRaw(second).empty());
}

TEST(ServerFramework, PrimeStartPortsAndTerminate)
{
    EXPECT_TRUE(CDiscoveryService::IsPrime(57037));
    // A start port that is not prime is raised to the next prime.
    TestServer server(10, 57000);
    if (server.port != 57037)
        GTEST_SKIP() << "port 57037 is taken on this machine";
    RawClient control(server.port);
    ASSERT_FALSE(ConnectRaw(control).empty());
    server.framework->Terminate();
    bool closed = false;
    control.ReadUntilClosed(&closed);
    EXPECT_TRUE(closed);      // registered callers are disconnected
    server.framework.reset(); // joins every thread
    RawClient after(57037);
    EXPECT_FALSE(after.connected);
}

// Servers starting together from one start port may bind the same free port
// before either listens on it (the listener reuses addresses); the one that
// cannot listen there goes on to the next port instead of giving up. Every
// server of a burst ends listening on a port of its own.
TEST(ServerFramework, ServersStartingTogetherEachListenOnAPortOfTheirOwn)
{
    constexpr int kServers = 8;
    // The window between binding and listening is short: a few bursts make
    // the clash near certain.
    constexpr int kBursts = 10;
    const UINT first = CDiscoveryService::NextPort(61000);
    for (int burst = 0; burst < kBursts; ++burst) {
        std::vector<std::unique_ptr<TestServer>> servers(kServers);
        std::vector<std::thread> starts;
        for (int i = 0; i < kServers; ++i)
            starts.emplace_back([&servers, i, first] { servers[i] = std::make_unique<TestServer>(10, first); });
        for (std::thread& start : starts)
            start.join();
        std::set<UINT> ports;
        for (const auto& server : servers) {
            ASSERT_NE(server->port, 0u) << "a server gave up in burst " << burst;
            ports.insert(server->port);
        }
        EXPECT_EQ(ports.size(), static_cast<size_t>(kServers));
        if (burst == 0) {
            for (UINT port : ports) {
                RawClient control(port);
                EXPECT_FALSE(ConnectRaw(control).empty()) << port;
            }
        }
        // Each server takes a moment to stop: stop them side by side.
        std::vector<std::thread> stops;
        for (auto& server : servers)
            stops.emplace_back([&server] { server.reset(); });
        for (std::thread& stop : stops)
            stop.join();
    }
}

// Writes a value of the RZmi settings key (each test program has its own store).
void SetSetting(const char* name, DWORD type, const void* data, DWORD size)
{
    HKEY key = nullptr;
    ASSERT_EQ(RegCreateKeyExA(HKEY_CURRENT_USER, "Software\\Orrisant\\RZmi", 0, nullptr, 0, KEY_WRITE, nullptr, &key,
                              nullptr),
              ERROR_SUCCESS);
    EXPECT_EQ(RegSetValueExA(key, name, 0, type, static_cast<const BYTE*>(data), size), ERROR_SUCCESS);
    RegCloseKey(key);
}

void DeleteSettings()
{
    RegDeleteTreeA(HKEY_CURRENT_USER, "Software\\Orrisant\\RZmi");
}

TEST(ServerFramework, SettingsChooseBindAddressAndLimits)
{
    DeleteSettings();
    {
        Calculator calculator;
        CFrameWork framework(&calculator, 0, 0, 1);
        EXPECT_EQ(framework.GetBindAddress(), "127.0.0.1"); // loopback unless told otherwise
        EXPECT_EQ(RZmiFrameLimits::FromSettings().nMaxBody, 64u * 1024u * 1024u);
    }
    const char address[] = "localhost";
    SetSetting("BindAddress", REG_SZ, address, sizeof address);
    DWORD max = 100;
    SetSetting("MaxMessageSize", REG_DWORD, &max, sizeof max);
    {
        Calculator calculator;
        CFrameWork framework(&calculator, 0, 0, 1);
        EXPECT_EQ(framework.GetBindAddress(), "localhost");
        ASSERT_TRUE(framework.RunServer("settings"));
        // The body limit of the settings applies: the discovery request (83
        // bytes) passes, a longer message ends the connection unanswered.
        EXPECT_EQ(Exchange(framework.GetPort(), Fixture("discovery_request.frame")), Fixture("discovery_reply.frame"));
        bool closed = false;
        EXPECT_EQ(Exchange(framework.GetPort(), Fixture("call_unknown_caller.frame"), &closed), "");
        EXPECT_TRUE(closed);
    }
    DeleteSettings();
}

} // namespace
