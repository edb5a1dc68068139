// The single-instance request under libFuzzer: the bytes are what a second
// start hands over, sent over a real local socket to a listening instance.
// A request the listener accepts reaches the callback through the request
// table with the bytes sent, and parses (or only raises the window); a
// parsed request built again parses to the same. Crashes, leaks, undefined
// behaviour and a listener that stops answering are failures.
#include <suiteprogramcore/cinstancelink.h>

#include <srvlink/qvobjtype.h>

#include <afx/cstring.h>

#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include <sys/socket.h>
#include <sys/time.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

using suite::CInstanceLink;
using suite::InstanceRequest;

std::string g_socket;
std::string g_sent;

void Fail(const char* pszWhy)
{
    std::fprintf(stderr, "%s\n", pszWhy);
    std::abort();
}

// Called on the listener's thread while the sender waits for the answer.
void OnRequest(unsigned short nAtom)
{
    CString strText;
    if (!CInstanceLink::TakeRequest(nAtom, strText))
        Fail("an accepted request is not in the table");
    if (std::string(strText.GetString()) != g_sent)
        Fail("the request taken is not the one sent");
    InstanceRequest request;
    if (strText.Find('\n') != 0 && !CInstanceLink::ParseRequest(strText, request, QVOBJ_CONNECTOR))
        Fail("an accepted request does not parse");
    if (CInstanceLink::TakeRequest(nAtom, strText))
        Fail("a request is taken twice");
}

// Sends the bytes as a second start does (its end of writing closed) and
// reads the answer; false when the listener does not answer in time.
bool Send(const std::string& strBytes)
{
    const int nFd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (nFd < 0)
        return false;
    // Two tries stay below libFuzzer's time limit for one input (10 s in
    // scripts/fuzz.sh).
    timeval limit{4, 0};
    ::setsockopt(nFd, SOL_SOCKET, SO_RCVTIMEO, &limit, sizeof limit);
    ::setsockopt(nFd, SOL_SOCKET, SO_SNDTIMEO, &limit, sizeof limit);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::memcpy(address.sun_path, g_socket.c_str(), g_socket.size() + 1);
    bool bAnswered = false;
    if (::connect(nFd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0) {
        size_t nAt = 0;
        while (nAt < strBytes.size()) {
            const ssize_t n = ::send(nFd, strBytes.data() + nAt, strBytes.size() - nAt, MSG_NOSIGNAL);
            if (n <= 0)
                break; // the listener closed early: more than a request holds
            nAt += static_cast<size_t>(n);
        }
        ::shutdown(nFd, SHUT_WR);
        char answer[64];
        for (int i = 0; i < 16; ++i) {
            const ssize_t n = ::recv(nFd, answer, sizeof answer, 0);
            if (n == 0) {
                bAnswered = true;
                break;
            }
            if (n < 0) {
                // Closed by the listener with bytes of an overlong request unread.
                bAnswered = errno == ECONNRESET;
                break;
            }
        }
    }
    ::close(nFd);
    return bAnswered;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    const char* pszTmp = std::getenv("TMPDIR");
    std::string folder = pszTmp != nullptr && *pszTmp == '/' ? pszTmp : "/tmp";
    g_socket = folder + "/cwrequest" + std::to_string(getpid()) + ".sock";
    if (g_socket.size() >= sizeof(sockaddr_un::sun_path))
        g_socket = "/tmp/cwrequest" + std::to_string(getpid()) + ".sock";
    static CInstanceLink link(QVOBJ_CONNECTOR);
    if (link.Open(g_socket) != CInstanceLink::Role::Primary || !link.StartListening(OnRequest))
        Fail("cannot listen");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* pData, std::size_t nSize)
{
    if (nSize > 4096)
        return 0;
    const std::string strBytes(reinterpret_cast<const char*>(pData), nSize);

    // The text as the running instance reads it.
    const CString strText(strBytes.c_str());
    InstanceRequest request;
    if (CInstanceLink::ParseRequest(strText, request, QVOBJ_CONNECTOR)) {
        const CString strBuilt =
            request.m_strProject + "\n" + (request.m_bNew ? "new\n" : "open\n") + request.m_strObject;
        InstanceRequest again;
        if (!CInstanceLink::ParseRequest(strBuilt, again, QVOBJ_CONNECTOR) ||
            again.m_strProject != request.m_strProject || again.m_bNew != request.m_bNew ||
            again.m_strObject != request.m_strObject)
            Fail("a request built again parses differently");
    }

    // The same bytes over the socket; a waiting instance's message keeps
    // its connection open until the listener ends, so it is not sent.
    if (strBytes == "\twatch")
        return 0;
    // A second try tells a listener that stopped answering from a sender
    // that was not run for seconds on a loaded machine.
    g_sent = strBytes;
    if (!Send(strBytes) && !Send(strBytes))
        Fail("the listener did not answer");
    return 0;
}
