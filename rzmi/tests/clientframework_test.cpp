// Client and server framework together on loopback.
#include "testsupport.h"

#include <rzmi/clientframework.h>
#include <rzmi/peerwatch.h>
#include <rzmi/rzmisocket.h>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <regex>
#include <set>
#include <thread>
#include <utility>
#include <vector>

using namespace rzmi_test;

namespace {

// Runs the client against a real server, a peer that can stall and a hand-made socket peer, all on
// 127.0.0.1. Add and Divide build the calls and ResultOf unpacks the replies. Transport failures
// arrive as thrown unsigned long codes, while an error reported by the called method arrives as a
// CRZmiDXAException, so the tests catch the two separately. Waiting on other threads is done by
// polling with a bound, so that a failure ends the test instead of hanging it.
CXmlCall Add(long a, long b)
{
    CXmlMethod method("add");
    method.AddParameter(CXmlParameter("a", CXmlPrimitive(PT_INT, CXmlPrimitive::ValueOf(a))))
        .AddParameter(CXmlParameter("b", CXmlPrimitive(PT_INT, CXmlPrimitive::ValueOf(b))));
    return CXmlCall(method, "Calculator");
}

CXmlCall Divide(long a, long b)
{
    CXmlMethod method("divide");
    method.AddParameter(CXmlParameter("a", CXmlPrimitive(PT_INT, CXmlPrimitive::ValueOf(a))))
        .AddParameter(CXmlParameter("b", CXmlPrimitive(PT_INT, CXmlPrimitive::ValueOf(b))));
    return CXmlCall(method, "Calculator");
}

CString ResultOf(const CXmlResponse& response)
{
    if (!response.GetValue())
        return "<none>";
    std::unique_ptr<CXmlVariable> v(response.GetValue()->GetFirstVariable());
    return v ? v->GetElementValue() : CString("<none>");
}

// The notification may come from another thread than the test's, so the count is atomic.
struct DelegateCount {
    std::atomic<int> calls{0};
    static void Notify(void* p) { ++static_cast<DelegateCount*>(p)->calls; }
};

// A server that stops answering as a stopped process does: it still takes
// connections (the system's backlog does that for a stopped one) and reads
// the requests, but holds them unanswered while it stalls; once it answers
// again, it answers what it holds as well.
class StallingPeer {
public:
    // Port 0 lets the system pick a free one, which is then read back. If listening fails, m_port
    // stays 0 and no thread starts; the test asserts on the port to notice this.
    StallingPeer()
    {
        if (!m_listener.Create(0, SOCK_STREAM, 0, "127.0.0.1") || !m_listener.Listen())
            return;
        std::string address;
        m_listener.GetSockName(address, m_port);
        m_thread = std::thread([this] { Serve(); });
    }
    ~StallingPeer()
    {
        // Serve looks at this flag once per round, so the join can last as long as a receive in
        // progress.
        m_bStop = true;
        if (m_thread.joinable())
            m_thread.join();
    }
    UINT m_port = 0;
    std::atomic<bool> m_bAnswering{true};

private:
    void Serve()
    {
        std::vector<std::pair<std::unique_ptr<CRZmiSocket>, std::string>> held;
        // A last bound, so that the thread ends by itself even if the stop flag is not set.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(120);
        while (!m_bStop && std::chrono::steady_clock::now() < deadline) {
            // The short wait also paces the loop: held requests are looked at again after at most
            // about 20 ms without a new connection.
            if (m_listener.WaitReadable(20)) {
                auto sock = std::make_unique<CRZmiSocket>();
                std::string body;
                if (m_listener.Accept(*sock) && sock->SetTimeouts(kWaitMs) &&
                    sock->ReceiveMessage(body, QuickLimits()) > 0) {
                    // A connect is answered even during a stall. A connect refused then is
                    // therefore refused by the client's side and not by this peer.
                    if (body.find("type=\"connect\"") != std::string::npos)
                        sock->SendMessage("<?xml version=\"1.0\"?><response type=\"result\"><connected "
                                          "callerid=\"7\"/></response>");
                    // The control connection stays open; the rest waits for an answer.
                    held.emplace_back(std::move(sock), body);
                }
            }
            if (!m_bAnswering)
                continue;
            // Runs once answering is on. The sockets stay in the list after their reply, which
            // keeps the connections open until Serve returns.
            for (auto& [sock, body] : held) {
                if (body.empty())
                    continue;
                if (body.find("type=\"discovery\"") != std::string::npos)
                    sock->SendMessage(FixtureBody("discovery_reply.frame"));
                else if (body.find("<call") != std::string::npos)
                    sock->SendMessage(FixtureBody("result_add.frame"));
                // An empty body marks the request as dealt with, so a later round does not answer
                // it twice.
                body.clear();
            }
        }
    }
    CRZmiSocket m_listener;
    std::atomic<bool> m_bStop{false};
    std::thread m_thread;
};

// The code a call throws (0 for a result) and how long it took.
std::pair<unsigned long, std::chrono::milliseconds> Timed(CClientFrameWork& client)
{
    const auto start = std::chrono::steady_clock::now();
    unsigned long code = 0;
    // Only the transport codes are caught; a CRZmiDXAException would pass through and fail the
    // test.
    try {
        client.Call(Add(1, 1));
    } catch (unsigned long thrown) {
        code = thrown;
    }
    return {code, std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start)};
}

// Polls for up to 250 times 20 ms, about 5 s, and then asks once more for the result.
bool WaitUntilAnswering(UINT port)
{
    for (int i = 0; i < 250 && CRZmiPeerWatch::IsSilent("127.0.0.1", port); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    return !CRZmiPeerWatch::IsSilent("127.0.0.1", port);
}

// Goes through two stalls, the first ended by the call's own time limit and the second by a cancel
// from another thread. After both, calls must fail at once while the server counts as silent, and
// succeed again once it answers.
TEST(ClientFrameWork, ACallWithoutAnswerEndsBoundedOrCancelledAndItsServerFailsAtOnceUntilItAnswers)
{
    StallingPeer peer;
    ASSERT_NE(peer.m_port, 0u);
    CClientFrameWork client;
    // The settings' retry schedule (51 growing sleeps, minutes in all) on
    // short receive time-outs, bounded in all at 1.5 s.
    RZmiFrameLimits limits;
    // A single receive gives up after 200 ms, but the whole wait for a reply may last 1500 ms, so
    // retries happen inside that limit.
    limits.nReceiveTimeoutMs = 200;
    limits.nReceiveLimitMs = 1500;
    client.SetFrameLimits(limits);
    client.Connect("127.0.0.1", peer.m_port);
    ASSERT_TRUE(client.IsConnected());
    EXPECT_EQ(Timed(client).first, 0u);

    // Stalled: the call gives up at its bound, and the server is silent.
    peer.m_bAnswering = false;
    auto [code, took] = Timed(client);
    EXPECT_EQ(code, RZMI_ERR_NO_REPLY);
    // The limit is 1500 ms; the window from 1000 to 4000 ms leaves room for timer steps and a
    // loaded machine, yet still excludes an immediate failure or the full retry schedule.
    EXPECT_GE(took, std::chrono::milliseconds(1000));
    EXPECT_LT(took, std::chrono::milliseconds(4000));
    EXPECT_TRUE(CRZmiPeerWatch::IsSilent("127.0.0.1", peer.m_port));
    // Calls and connects to it, of this client and of another, fail at once.
    std::tie(code, took) = Timed(client);
    EXPECT_EQ(code, RZMI_ERR_SILENT);
    EXPECT_LT(took, std::chrono::milliseconds(100));
    CClientFrameWork other;
    // The inner handler checks the code and throws it again, because EXPECT_THROW can check the
    // type but not the value.
    EXPECT_THROW(
        try { other.Connect("127.0.0.1", peer.m_port); } catch (unsigned long thrown) {
            EXPECT_EQ(thrown, RZMI_ERR_SILENT);
            throw;
        },
        unsigned long);

    // It answers again: the watch sees it, and calls go through.
    peer.m_bAnswering = true;
    ASSERT_TRUE(WaitUntilAnswering(peer.m_port));
    EXPECT_EQ(Timed(client).first, 0u);

    // Stalled again, with no bound: the call waits until another thread
    // cancels it, then ends at once; the server is silent again.
    limits.nReceiveLimitMs = 20000;
    client.SetFrameLimits(limits);
    peer.m_bAnswering = false;
    std::atomic<unsigned long> cancelledCode{0};
    std::atomic<long long> cancelledAt{0};
    std::thread caller([&] {
        cancelledCode = Timed(client).first;
        // Stored as plain clock ticks so that it fits an atomic; 0 means that the call has not
        // ended yet.
        cancelledAt = std::chrono::steady_clock::now().time_since_epoch().count();
    });
    std::this_thread::sleep_for(std::chrono::milliseconds(700));
    EXPECT_EQ(cancelledAt.load(), 0) << "the call ended before the cancel";
    const auto cancel = std::chrono::steady_clock::now();
    client.CancelCalls();
    caller.join();
    EXPECT_EQ(cancelledCode.load(), RZMI_ERR_CANCELLED);
    // Turns the ticks back into a duration and compares both times as distances from the clock's
    // epoch. The join above makes sure the value has been written.
    EXPECT_LT(std::chrono::steady_clock::duration(cancelledAt.load()) - cancel.time_since_epoch(),
              std::chrono::milliseconds(500));
    EXPECT_EQ(Timed(client).first, RZMI_ERR_SILENT);
    peer.m_bAnswering = true;
    ASSERT_TRUE(WaitUntilAnswering(peer.m_port));
    EXPECT_EQ(Timed(client).first, 0u);
    EXPECT_TRUE(client.Disconnect());
}

// Covers the normal path from connect to disconnect, with a division by zero between to show that
// a remote error keeps its code, type, description and exception name.
TEST(ClientFrameWork, CallResultAndRemoteError)
{
    TestServer server;
    ASSERT_NE(server.port, 0u);
    CClientFrameWork client;
    client.SetFrameLimits(QuickLimits());
    client.Connect("127.0.0.1", server.port);
    ASSERT_TRUE(client.IsConnected());
    // Two decimal numbers of 1 to 10 digits written together give 2 to 20 digits.
    EXPECT_TRUE(std::regex_match(client.GetCallerId().str(), std::regex("[0-9]{2,20}")));

    CXmlResponse r = client.Call(Add(2, 40));
    EXPECT_TRUE(r.IsResult());
    EXPECT_EQ(ResultOf(r), "42");
    EXPECT_EQ(ResultOf(client.Call(Divide(9, 3))), "3");

    try {
        client.Call(Divide(1, 0));
        ADD_FAILURE() << "no exception";
    } catch (const CRZmiDXAException& e) {
        EXPECT_EQ(e.m_nCode, 5);
        EXPECT_EQ(e.m_nType, 2);
        EXPECT_EQ(e.m_strDescription, "Division by zero");
        EXPECT_EQ(e.m_strException, "java.lang.ArithmeticException");
    }
    EXPECT_TRUE(client.Disconnect());
    // The connection is already gone, so a second Disconnect reports false instead of throwing.
    EXPECT_FALSE(client.Disconnect());
    EXPECT_FALSE(client.IsConnected());
}

// Checks three failures by code: 28 for a call before any connect, 26 for a port where nothing
// listens, and 26 again for a server that refuses.
TEST(ClientFrameWork, TransportFailuresThrowTheirCodes)
{
    CClientFrameWork client;
    try {
        client.Call(Add(1, 1));
        ADD_FAILURE() << "no exception";
    } catch (unsigned long code) {
        EXPECT_EQ(code, 28u);
    }

    UINT deadPort;
    {
        // The server lives just long enough to lend its port number. Once the block ends, nothing
        // listens there.
        TestServer gone;
        deadPort = gone.port;
    }
    try {
        client.Connect("127.0.0.1", deadPort);
        ADD_FAILURE() << "no exception";
    } catch (unsigned long code) {
        EXPECT_EQ(code, 26u);
    }
    EXPECT_FALSE(client.IsConnected());

    // A full server answers the connect with an error: 26, not connected.
    TestServer full(0);
    try {
        client.Connect("127.0.0.1", full.port);
        ADD_FAILURE() << "no exception";
    } catch (unsigned long code) {
        EXPECT_EQ(code, 26u);
    }
    EXPECT_FALSE(client.IsConnected());
}

// A lost reply must fail that one call with 27 and leave the client connected, so the same client
// can call again once the interpreter is back.
TEST(ClientFrameWork, CallWithoutReplyThrows27)
{
    TestServer server;
    CClientFrameWork client;
    client.SetFrameLimits(QuickLimits());
    client.Connect("127.0.0.1", server.port);
    // Without an interpreter the server ends the call's connection unanswered.
    server.framework->SetCallInterpreter(nullptr);
    try {
        client.Call(Add(1, 1));
        ADD_FAILURE() << "no exception";
    } catch (unsigned long code) {
        EXPECT_EQ(code, 27u);
    }
    EXPECT_TRUE(client.IsConnected());
    server.framework->SetCallInterpreter(&server.calculator);
    EXPECT_EQ(ResultOf(client.Call(Add(1, 1))), "2");
}

TEST(ClientFrameWork, UnknownCallerIdIsRefused)
{
    TestServer server;
    CClientFrameWork client;
    client.Connect("127.0.0.1", server.port);
    std::string id = client.GetCallerId().str();
    EXPECT_TRUE(client.Disconnect());
    // The server may drop the caller a little after Disconnect has returned. Without this wait of
    // up to 2 s, the raw call could arrive while the id is still registered.
    for (int i = 0; i < 100 && server.framework->GetCallerCount() != 0; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    // The old id is no longer registered: a raw call with it is refused.
    RawClient raw(server.port);
    ASSERT_TRUE(raw.Send(WithCallerId(FixtureBody("call_add.frame"), id)));
    std::string reply = raw.ReadUntilClosed();
    EXPECT_NE(reply.find("Unauthorized caller " + id), std::string::npos) << reply;
}

// The delegate reports an end that came from the server. It has to run once, and neither the late
// Disconnect nor the client's own one may raise the count.
TEST(ClientFrameWork, ServerShutdownTellsTheDelegateOnce)
{
    auto server = std::make_unique<TestServer>();
    DelegateCount count;
    CClientFrameWork client(&DelegateCount::Notify, &count);
    client.Connect("127.0.0.1", server->port);
    ASSERT_TRUE(client.IsConnected());
    server->framework->Terminate();
    // The client notices the shutdown on its own time, so this polls for up to 5 s.
    for (int i = 0; i < 250 && client.IsConnected(); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_FALSE(client.IsConnected());
    EXPECT_EQ(count.calls.load(), 1);
    EXPECT_FALSE(client.Disconnect());
    EXPECT_EQ(count.calls.load(), 1);

    // A client's own Disconnect does not call the delegate.
    TestServer other;
    client.Connect("127.0.0.1", other.port);
    EXPECT_TRUE(client.Disconnect());
    EXPECT_EQ(count.calls.load(), 1);
}

// Connects 8 clients from 8 threads at once; equal ids would shrink the set below 8. The capacity
// of 50 keeps refusals out of the picture.
TEST(ClientFrameWork, ClientsConnectingTogetherGetDifferentIds)
{
    TestServer server(50);
    constexpr int kClients = 8;
    std::vector<std::unique_ptr<CClientFrameWork>> clients;
    std::vector<std::thread> threads;
    for (int i = 0; i < kClients; ++i)
        clients.push_back(std::make_unique<CClientFrameWork>());
    // The reference captured is to the vector's element, not to a loop copy. It stays valid
    // because the vector does not grow while the threads run.
    for (auto& c : clients)
        threads.emplace_back([&server, &c] { c->Connect("127.0.0.1", server.port); });
    for (auto& t : threads)
        t.join();
    std::set<std::string> ids;
    for (auto& c : clients) {
        EXPECT_TRUE(c->IsConnected());
        ids.insert(c->GetCallerId().str());
    }
    EXPECT_EQ(ids.size(), static_cast<size_t>(kClients));
    EXPECT_EQ(server.framework->GetCallerCount(), kClients);
    // Every client calls concurrently over its own connection.
    threads.clear();
    std::atomic<int> ok{0};
    // The index is captured by value since the loop moves on while the thread runs. The sums 100
    // to 107 all differ, so a reply delivered to the wrong client would be noticed.
    for (int i = 0; i < kClients; ++i)
        threads.emplace_back([&, i] {
            if (ResultOf(clients[static_cast<size_t>(i)]->Call(Add(i, 100))) == CXmlPrimitive::ValueOf(i + 100))
                ++ok;
        });
    for (auto& t : threads)
        t.join();
    EXPECT_EQ(ok.load(), kClients);
}

// An absent id must not break the client: it stays connected, and its next call carries an empty
// "callerid".
TEST(ClientFrameWork, ConnectReplyWithoutCallerIdGivesEmptyId)
{
    // A hand-made peer: it answers the connect without a "callerid" and then
    // records the call it receives.
    CRZmiSocket listener;
    ASSERT_TRUE(listener.Create(0, SOCK_STREAM, 0, "127.0.0.1"));
    ASSERT_TRUE(listener.Listen());
    std::string address;
    UINT port = 0;
    ASSERT_TRUE(listener.GetSockName(address, port));
    std::string received;
    std::thread peer([&] {
        RZmiFrameLimits limits = QuickLimits();
        // Both sockets live until the thread function returns, so the control connection stays
        // open while the call is served.
        CRZmiSocket control, call;
        std::string body;
        // Waiting with a limit before Accept lets the thread finish, and the join return, even if
        // the client does not come.
        if (!listener.WaitReadable(kWaitMs) || !listener.Accept(control))
            return;
        control.SetTimeouts(kWaitMs);
        control.ReceiveMessage(body, limits);
        control.SendMessage("<?xml version=\"1.0\"?><response type=\"result\"><connected/></response>");
        if (!listener.WaitReadable(kWaitMs) || !listener.Accept(call))
            return;
        call.SetTimeouts(kWaitMs);
        call.ReceiveMessage(received, limits);
        call.SendMessage(FixtureBody("result_add.frame"));
        // Keep the control connection open until the client ends it.
        control.WaitReadable(kWaitMs);
    });
    CClientFrameWork client;
    client.SetFrameLimits(QuickLimits());
    client.Connect("127.0.0.1", port);
    EXPECT_TRUE(client.IsConnected());
    EXPECT_TRUE(client.GetCallerId().IsEmpty());
    EXPECT_EQ(ResultOf(client.Call(Add(2, 40))), "42");
    EXPECT_TRUE(client.Disconnect());
    // The join comes before the check because the peer thread writes the received text.
    peer.join();
    EXPECT_NE(received.find("<call callerid=\"\">"), std::string::npos) << received;
}

// A thousand ids in a row must all differ; one repeat would leave the set at 999.
TEST(ClientFrameWork, CallerIdsAreRandomDecimalPairs)
{
    std::set<std::string> ids;
    for (int i = 0; i < 1000; ++i) {
        CString id = CFrameWork::NextSequence();
        EXPECT_TRUE(std::regex_match(id.str(), std::regex("[0-9]{2,20}"))) << id.str();
        ids.insert(id.str());
    }
    EXPECT_EQ(ids.size(), 1000u);
}

} // namespace
