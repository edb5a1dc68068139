// Stream sockets on the loopback interface: create, bind, connect, accept,
// send and receive, time-outs, shutdown and the WinSock error codes. Every
// wait is bounded.
#include <win/afxsock.h>

#include <gtest/gtest.h>

#include <string>
#include <thread>

namespace {

// Ceiling in milliseconds for operations expected to finish promptly, so a silent peer fails an
// assertion after 5 s instead of hanging the run.
constexpr DWORD kWaitMs = 5000;

// A listening socket on 127.0.0.1 and a port the system picked.
struct Listener {
    CSocket sock;
    UINT port = 0;
    // Uses EXPECT checks because a fatal ASSERT returns from its function, which a constructor
    // does not allow. A failed setup therefore still yields an object, with port possibly left at
    // 0.
    Listener()
    {
        EXPECT_TRUE(sock.Create(0, SOCK_STREAM, 0, "127.0.0.1"));
        EXPECT_TRUE(sock.Listen());
        std::string addr;
        // With port 0 requested, the real number is known only once the socket is bound.
        EXPECT_TRUE(sock.GetSockName(addr, port));
        EXPECT_EQ(addr, "127.0.0.1");
    }
};

// A failed ASSERT leaves only this helper; the calling test records the failure and carries on.
void SetTimeouts(CAsyncSocket& s, DWORD ms)
{
    ASSERT_TRUE(s.SetSockOpt(SO_RCVTIMEO, &ms, sizeof ms));
    ASSERT_TRUE(s.SetSockOpt(SO_SNDTIMEO, &ms, sizeof ms));
}

TEST(Socket, ConnectAcceptSendReceive)
{
    Listener l;
    ASSERT_NE(l.port, 0u);
    CSocket client;
    ASSERT_TRUE(client.Create());
    SetTimeouts(client, kWaitMs);
    ASSERT_TRUE(client.Connect("127.0.0.1", l.port));
    // The listener has no time-out of its own, so waiting until a connection is pending keeps
    // Accept from blocking.
    ASSERT_TRUE(l.sock.WaitReadable(kWaitMs));
    CSocket server;
    ASSERT_TRUE(l.sock.Accept(server));
    SetTimeouts(server, kWaitMs);

    const std::string big(100000, 'x');
    // Sends from a second thread because 100000 bytes may not fit the socket buffers; Send could
    // then block until this thread reads.
    std::thread sender([&] { EXPECT_EQ(client.Send(big.data(), static_cast<int>(big.size())), 100000); });
    std::string got;
    char buf[8192];
    // A stream keeps no message boundaries, so each read may return any part. With 8192 bytes per
    // read at least 13 passes are needed.
    for (int i = 0; i < 1000 && got.size() < big.size(); ++i) {
        int n = server.Receive(buf, sizeof buf);
        ASSERT_GT(n, 0);
        got.append(buf, static_cast<size_t>(n));
    }
    sender.join();
    EXPECT_EQ(got, big);

    std::string peer;
    UINT peerPort = 0;
    EXPECT_TRUE(server.GetPeerName(peer, peerPort));
    EXPECT_EQ(peer, "127.0.0.1");

    client.Close();
    EXPECT_EQ(server.Receive(buf, sizeof buf), 0); // orderly close
}

TEST(Socket, ReceiveTimesOutWithWouldBlock)
{
    Listener l;
    CSocket client;
    ASSERT_TRUE(client.Create());
    // Connects through the listen queue without an Accept. Nobody ever sends, so the reads below
    // can only time out.
    ASSERT_TRUE(client.Connect("127.0.0.1", l.port));
    DWORD ms = 100;
    ASSERT_TRUE(client.SetSockOpt(SO_RCVTIMEO, &ms, sizeof ms));
    char c;
    EXPECT_EQ(client.Receive(&c, 1), SOCKET_ERROR);
    // The two time-outs differ in their codes: an expired SO_RCVTIMEO gives WSAEWOULDBLOCK, an
    // expired WaitReadable gives WSAETIMEDOUT.
    EXPECT_EQ(WSAGetLastError(), WSAEWOULDBLOCK);
    EXPECT_FALSE(client.WaitReadable(50));
    EXPECT_EQ(WSAGetLastError(), WSAETIMEDOUT);
}

TEST(Socket, ConnectRefusedAndBindInUse)
{
    // Outlives the listener on purpose: once the inner scope closes it, the same port has no
    // listener and refuses the connection.
    UINT port;
    {
        Listener l;
        port = l.port;
        CSocket second;
        EXPECT_FALSE(second.Create(port, SOCK_STREAM, 0, "127.0.0.1"));
        EXPECT_EQ(WSAGetLastError(), WSAEADDRINUSE);
    }
    CSocket client;
    ASSERT_TRUE(client.Create());
    EXPECT_FALSE(client.Connect("127.0.0.1", port));
    EXPECT_EQ(WSAGetLastError(), WSAECONNREFUSED);
}

TEST(Socket, ShutDownWakesABlockedReceive)
{
    Listener l;
    CSocket client;
    ASSERT_TRUE(client.Create());
    SetTimeouts(client, kWaitMs);
    ASSERT_TRUE(client.Connect("127.0.0.1", l.port));
    // Starts at 1 so that the final 0 must come from Receive. The join orders the write before the
    // read.
    int result = 1;
    std::thread reader([&] {
        char c;
        result = client.Receive(&c, 1);
    });
    // Gives the reader time to block inside Receive. If the shutdown did not wake it, the 5 s
    // time-out would give SOCKET_ERROR, not 0.
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_TRUE(client.ShutDown(CAsyncSocket::both));
    reader.join();
    EXPECT_EQ(result, 0);
}

TEST(Socket, DetachAndAttachKeepTheHandle)
{
    CSocket a;
    ASSERT_TRUE(a.Create());
    // Ownership leaves the first object here and passes to the second one, which alone closes the
    // handle.
    SOCKET h = a.Detach();
    EXPECT_EQ(a.m_hSocket, INVALID_SOCKET);
    CSocket b;
    ASSERT_TRUE(b.Attach(h));
    EXPECT_EQ(static_cast<SOCKET>(b), h);
    b.Close();
    char c;
    EXPECT_EQ(b.Receive(&c, 1), SOCKET_ERROR);
    EXPECT_EQ(WSAGetLastError(), WSAENOTSOCK);
}

TEST(Socket, ResolvesLoopbackAndRejectsUnknownNames)
{
    std::string first, last;
    EXPECT_TRUE(AfxResolveHostIPv4("127.0.0.1", &first, &last));
    EXPECT_EQ(first, "127.0.0.1");
    EXPECT_EQ(last, "127.0.0.1");
    EXPECT_FALSE(AfxResolveHostIPv4("", &first, &last));
    EXPECT_EQ(WSAGetLastError(), WSAHOST_NOT_FOUND);
    CSocket s;
    ASSERT_TRUE(s.Create());
    // The .invalid top-level domain is reserved and never resolves, so the failure comes from the
    // name and not from port 80.
    EXPECT_FALSE(s.Connect("no-such-host.invalid", 80));
    EXPECT_FALSE(AfxGetLocalHostName().empty());
}

} // namespace
