// Shared pieces of the RZmi tests: fixtures, a raw loopback client and a
// calculator object served through ICallInterpreter.
#pragma once

#include <rzmi/callinterpreter.h>
#include <rzmi/framework.h>

#include <win/afxsock.h>

#include <memory>
#include <string>

namespace rzmi_test {

// Every socket wait of the tests is bounded by this.
constexpr DWORD kWaitMs = 5000;

// The bytes of a fixture file beside the tests.
std::string Fixture(const std::string& name);
// The body of a framed fixture (after the 10-byte header).
std::string FixtureBody(const std::string& name);

// A connection to 127.0.0.1 that sends raw bytes and reads what comes back.
class RawClient {
public:
    explicit RawClient(UINT port);
    bool Send(const std::string& bytes);
    // Everything the server sends until it closes (at most kWaitMs in all);
    // closed tells whether the server closed the connection in that time.
    std::string ReadUntilClosed(bool* closed = nullptr);
    // One framed reply (header and body), or empty.
    std::string ReadFrame();
    CSocket sock;
    bool connected = false;
};

// Adds two ints ("add"); "divide" by zero answers the error code 5, type 2.
class Calculator : public ICallInterpreter {
public:
    Calculator() : ICallInterpreter("calc", "Calculator") {}
    CXmlResponse Call(const CXmlCall& call) override;
};

// A running server on 127.0.0.1 with a port the system chose.
struct TestServer {
    explicit TestServer(UINT connectionLimit = 10, UINT startPort = 0);
    Calculator calculator;
    std::unique_ptr<CFrameWork> framework;
    UINT port = 0;
};

// Short receive patience so tests of stalled peers finish quickly.
RZmiFrameLimits QuickLimits();

// Replaces callerid="0" of a fixture body and frames it again.
std::string WithCallerId(const std::string& body, const std::string& callerId);

} // namespace rzmi_test
