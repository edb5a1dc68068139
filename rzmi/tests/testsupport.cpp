/*
 * Carries raw bytes between a test and a CFrameWork server: TestServer starts the server,
 * RawClient connects to the port it got, and Calculator answers the calls the server hands it. The
 * bytes come from fixture files, or are framed anew by WithCallerId once a caller id is put in.
 * Waits are bounded by kWaitMs in the client and by QuickLimits in the server.
 */
#include "testsupport.h"

#include <rzmi/framing.h>

#include <chrono>
#include <fstream>
#include <sstream>

namespace rzmi_test {

std::string Fixture(const std::string& name)
{
    std::ifstream in(std::string(RZMI_FIXTURE_DIR) + "/" + name, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

std::string FixtureBody(const std::string& name)
{
    // A file that is missing or shorter than 10 bytes makes substr throw std::out_of_range, so the
    // test stops here instead of comparing with an empty body.
    return Fixture(name).substr(10);
}

RawClient::RawClient(UINT port)
{
    DWORD ms = kWaitMs;
    connected = sock.Create() && sock.SetSockOpt(SO_RCVTIMEO, &ms, sizeof ms) &&
                sock.SetSockOpt(SO_SNDTIMEO, &ms, sizeof ms) && sock.Connect("127.0.0.1", port);
}

bool RawClient::Send(const std::string& bytes)
{
    return sock.Send(bytes.data(), static_cast<int>(bytes.size())) == static_cast<int>(bytes.size());
}

std::string RawClient::ReadUntilClosed(bool* closed)
{
    std::string got;
    if (closed)
        *closed = false;
    auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(kWaitMs);
    char buf[4096];
    while (std::chrono::steady_clock::now() < deadline) {
        int n = sock.Receive(buf, sizeof buf);
        // A reset counts as closed too: TCP may answer with one when a server closes a socket that
        // still holds unread input.
        if (n == 0 || (n < 0 && WSAGetLastError() == WSAECONNRESET)) {
            if (closed)
                *closed = true;
            break;
        }
        if (n < 0)
            break; // time-out
        got.append(buf, static_cast<size_t>(n));
    }
    return got;
}

std::string RawClient::ReadFrame()
{
    std::string got;
    char buf[4096];
    for (int i = 0; i < 1000; ++i) {
        if (got.size() >= 10) {
            // Parsed again after each receive, since header and body may come in pieces: a body of
            // 300 bytes is complete at 310.
            long len = RZmiParseFrameHeader(std::string_view(got).substr(0, 10), 1 << 20);
            if (len > 0 && got.size() >= 10 + static_cast<size_t>(len))
                return got;
        }
        int n = sock.Receive(buf, sizeof buf);
        if (n <= 0)
            return got;
        got.append(buf, static_cast<size_t>(n));
    }
    return got;
}

CXmlResponse Calculator::Call(const CXmlCall& call)
{
    CXmlMethod method = call.GetMethod();
    long args[2] = {0, 0};
    int i = 0;
    for (RZmiDOMElement* p = method.GetFirstElementChild("parameter"); p && i < 2;
         p = method.GetNextElementChild(p, "parameter"), ++i) {
        CXmlParameter parameter(p, method.GetDocument());
        std::unique_ptr<CXmlVariable> v(parameter.GetFirstVariable());
        args[i] = v ? std::atol(v->GetElementValue()) : 0;
    }
    CXmlResponse response;
    // args[1] stays 0 when a second parameter is missing, so such a divide gets the error too and
    // never reaches the division.
    if (method.GetName() == "divide" && args[1] == 0)
        response.SetValue(CXmlError("Division by zero", "java.lang.ArithmeticException", 2, 5));
    else if (method.GetName() == "divide")
        response.SetValue(CXmlPrimitive(PT_INT, CXmlPrimitive::ValueOf(args[0] / args[1])));
    else
        response.SetValue(CXmlPrimitive(PT_INT, CXmlPrimitive::ValueOf(args[0] + args[1])));
    return response;
}

TestServer::TestServer(UINT connectionLimit, UINT startPort)
    : framework(std::make_unique<CFrameWork>(&calculator, startPort, 0, connectionLimit))
{
    framework->SetBindAddress("127.0.0.1");
    framework->SetFrameLimits(QuickLimits());
    if (framework->RunServer("tests"))
        port = framework->GetPort();
}

RZmiFrameLimits QuickLimits()
{
    RZmiFrameLimits limits;
    limits.nMaxBody = 1 << 20;
    limits.nReceiveTimeoutMs = 100;
    limits.nRetries = 3;
    limits.nSleepStepMs = 10;
    return limits;
}

std::string WithCallerId(const std::string& body, const std::string& callerId)
{
    std::string b = body;
    auto pos = b.find("callerid=\"0\"");
    // The searched text is 12 characters long. Framing comes after the change, because the header
    // carries the body's length.
    if (pos != std::string::npos)
        b.replace(pos, 12, "callerid=\"" + callerId + "\"");
    return RZmiFrame(b);
}

} // namespace rzmi_test
