// The library's socket reads what has arrived into a buffer of its own:
// messages that arrive together are each read whole and in turn, the
// buffered ones count as readable, and a closed socket keeps none of them.
#include "testsupport.h"

#include <rzmi/rzmisocket.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

using rzmi_test::kWaitMs;

namespace {

RZmiFrameLimits Limits()
{
    RZmiFrameLimits limits;
    limits.nMaxBody = 1 << 20;
    limits.nReceiveTimeoutMs = 200;
    limits.nRetries = 3;
    limits.nSleepStepMs = 10;
    return limits;
}

// A listener on 127.0.0.1 and the ends of one connection to it.
struct Loopback {
    Loopback()
    {
        if (!listener.Create(0, SOCK_STREAM, 0, "127.0.0.1") || !listener.Listen(2))
            return;
        std::string address;
        listener.GetSockName(address, port);
    }
    // Connects client anew and accepts into server.
    bool Connect(CRZmiSocket& client, CSocket& server)
    {
        return client.Create() && client.SetTimeouts(kWaitMs) && client.Connect("127.0.0.1", port) &&
               listener.WaitReadable(kWaitMs) && listener.Accept(server);
    }
    CSocket listener;
    UINT port = 0;
};

bool SendAll(CSocket& s, const std::string& bytes)
{
    return s.Send(bytes.data(), static_cast<int>(bytes.size())) == static_cast<int>(bytes.size());
}

TEST(RZmiSocket, MessagesArrivingTogetherAreReadWholeInTurn)
{
    struct Case {
        const char* name;
        std::vector<std::string> bodies;
    };
    const Case cases[] = {
        {"two small", {"<a/>", "<second attr=\"1\"/>"}},
        // The first frame ends just past the buffer's first fill.
        {"across the buffer's end", {std::string(4090, 'x'), "tail"}},
        // A body larger than the buffer goes partly through it, partly straight.
        {"large then small", {std::string(100000, 'y'), "after"}},
        {"three", {"1", std::string(5000, 'z'), "3"}},
    };
    Loopback loop;
    ASSERT_NE(loop.port, 0u);
    for (const Case& c : cases) {
        CRZmiSocket client;
        CSocket server;
        ASSERT_TRUE(loop.Connect(client, server)) << c.name;
        std::string together;
        for (const std::string& body : c.bodies)
            together += RZmiFrame(body);
        ASSERT_TRUE(SendAll(server, together)) << c.name;
        for (const std::string& expected : c.bodies) {
            ASSERT_TRUE(client.WaitReadable(kWaitMs)) << c.name;
            std::string body;
            EXPECT_EQ(client.ReceiveMessage(body, Limits()), static_cast<long>(expected.size())) << c.name;
            EXPECT_EQ(body, expected) << c.name;
        }
        server.Close();
        std::string none;
        EXPECT_EQ(client.ReceiveMessage(none, Limits()), -1) << c.name;
    }
}

TEST(RZmiSocket, BufferedMessageIsReadableAndCloseDropsIt)
{
    Loopback loop;
    ASSERT_NE(loop.port, 0u);
    CRZmiSocket client;
    CSocket server;
    ASSERT_TRUE(loop.Connect(client, server));
    // Both frames in one write arrive together and the first receive takes both.
    ASSERT_TRUE(SendAll(server, RZmiFrame("<first/>") + RZmiFrame("<stale/>")));
    ASSERT_TRUE(client.WaitReadable(kWaitMs));
    std::string body;
    ASSERT_EQ(client.ReceiveMessage(body, Limits()), 8);
    // Nothing is left for the system to report: the buffered frame is.
    EXPECT_TRUE(client.WaitReadable(0));

    client.Close();
    CSocket next;
    ASSERT_TRUE(loop.Connect(client, next));
    ASSERT_TRUE(SendAll(next, RZmiFrame("<fresh/>")));
    ASSERT_TRUE(client.WaitReadable(kWaitMs));
    EXPECT_EQ(client.ReceiveMessage(body, Limits()), 8);
    EXPECT_EQ(body, "<fresh/>");
}

} // namespace
