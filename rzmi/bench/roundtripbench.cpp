// One RZmi call round trip beside a raw TCP echo of the same bytes, on
// loopback, in the same run. RZmi opens a connection per call and the server
// serves it on a thread of its own, so the first echo does the same (connect,
// a server thread, send, echo, close); the second echo reuses one connection
// and shows the cost of the transport pattern itself. Each measures the CPU
// time of the whole process, both ends of the call together: with every
// thread on one core (as scripts/bench.sh runs it) that is the round trip's
// wall time less the time other programs had the core.
#include <rzmi/clientframework.h>
#include <rzmi/framework.h>

#include <win/afxsock.h>

#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <memory>
#include <string>
#include <thread>

namespace {

class Adder : public ICallInterpreter {
public:
    Adder() : ICallInterpreter("adder", "Adder") {}
    CXmlResponse Call(const CXmlCall& call) override
    {
        CXmlMethod method = call.GetMethod();
        long sum = 0;
        for (RZmiDOMElement* p = method.GetFirstElementChild("parameter"); p;
             p = method.GetNextElementChild(p, "parameter")) {
            std::unique_ptr<CXmlVariable> v(CXmlParameter(p, method.GetDocument()).GetFirstVariable());
            if (v)
                sum += std::atol(v->GetElementValue());
        }
        CXmlResponse response;
        response.SetValue(CXmlPrimitive(PT_INT, CXmlPrimitive::ValueOf(sum)));
        return response;
    }
};

CXmlCall AddCall()
{
    CXmlMethod method("add");
    method.AddParameter(CXmlParameter("a", CXmlPrimitive(PT_INT, "2")))
        .AddParameter(CXmlParameter("b", CXmlPrimitive(PT_INT, "40")));
    CXmlCall call(method, "Calculator");
    call.SetAttribute("callerid", "12345678901234567890");
    return call;
}

// The bytes of one call frame, as the echo's payload.
std::string CallFrame()
{
    return RZmiFrame(AddCall().ToString().str());
}

bool ReadExactly(CSocket& s, char* buffer, size_t n)
{
    size_t got = 0;
    for (int i = 0; i < 100000 && got < n; ++i) {
        int r = s.Receive(buffer + got, static_cast<int>(n - got));
        if (r <= 0)
            return false;
        got += static_cast<size_t>(r);
    }
    return got == n;
}

// Echoes fixed-size messages back: a thread per connection, like the framework.
class EchoServer {
public:
    explicit EchoServer(size_t messageSize) : m_size(messageSize)
    {
        m_listener.Create(0, SOCK_STREAM, 0, "127.0.0.1");
        m_listener.Listen(64);
        std::string address;
        m_listener.GetSockName(address, port);
        m_thread = std::thread([this] { Accept(); });
    }
    ~EchoServer()
    {
        m_stop = true;
        m_thread.join();
        while (m_live.load() != 0)
            std::this_thread::yield();
    }
    UINT port = 0;

private:
    void Accept()
    {
        while (!m_stop) {
            if (!m_listener.WaitReadable(50))
                continue;
            auto* s = new CSocket;
            if (!m_listener.Accept(*s)) {
                delete s;
                continue;
            }
            ++m_live;
            std::thread([this, s] {
                DWORD ms = 5000;
                s->SetSockOpt(SO_RCVTIMEO, &ms, sizeof ms);
                std::string buffer(m_size, '\0');
                while (ReadExactly(*s, buffer.data(), m_size))
                    if (s->Send(buffer.data(), static_cast<int>(m_size)) == SOCKET_ERROR)
                        break;
                delete s;
                --m_live;
            }).detach();
        }
    }
    size_t m_size;
    CSocket m_listener;
    std::thread m_thread;
    std::atomic<bool> m_stop{false};
    std::atomic<int> m_live{0};
};

void BM_RZmiCallRoundTrip(benchmark::State& state)
{
    Adder adder;
    CFrameWork server(&adder, 0, 0, 10);
    server.SetBindAddress("127.0.0.1");
    if (!server.RunServer("bench")) {
        state.SkipWithError("server did not start");
        return;
    }
    CClientFrameWork client;
    client.Connect("127.0.0.1", server.GetPort());
    CXmlCall call = AddCall();
    for (auto _ : state) {
        CXmlResponse r = client.Call(call);
        benchmark::DoNotOptimize(r.GetElement());
    }
    client.Disconnect();
}
BENCHMARK(BM_RZmiCallRoundTrip)->MeasureProcessCPUTime()->UseRealTime();

void BM_RawTcpEchoConnectionPerMessage(benchmark::State& state)
{
    const std::string frame = CallFrame();
    EchoServer echo(frame.size());
    std::string back(frame.size(), '\0');
    for (auto _ : state) {
        CSocket s;
        DWORD ms = 5000;
        if (!s.Create() || !s.SetSockOpt(SO_RCVTIMEO, &ms, sizeof ms) || !s.Connect("127.0.0.1", echo.port) ||
            s.Send(frame.data(), static_cast<int>(frame.size())) == SOCKET_ERROR ||
            !ReadExactly(s, back.data(), back.size())) {
            state.SkipWithError("echo failed");
            break;
        }
    }
}
BENCHMARK(BM_RawTcpEchoConnectionPerMessage)->MeasureProcessCPUTime()->UseRealTime();

void BM_RawTcpEchoPersistentConnection(benchmark::State& state)
{
    const std::string frame = CallFrame();
    EchoServer echo(frame.size());
    CSocket s;
    DWORD ms = 5000;
    if (!s.Create() || !s.SetSockOpt(SO_RCVTIMEO, &ms, sizeof ms) || !s.Connect("127.0.0.1", echo.port)) {
        state.SkipWithError("connect failed");
        return;
    }
    std::string back(frame.size(), '\0');
    for (auto _ : state) {
        if (s.Send(frame.data(), static_cast<int>(frame.size())) == SOCKET_ERROR ||
            !ReadExactly(s, back.data(), back.size())) {
            state.SkipWithError("echo failed");
            break;
        }
    }
}
BENCHMARK(BM_RawTcpEchoPersistentConnection)->MeasureProcessCPUTime()->UseRealTime();

} // namespace

BENCHMARK_MAIN();
