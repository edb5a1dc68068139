// POSIX implementation of the MFC-style sockets of win/afxsock.h.
#include <win/afxsock.h>

#include <arpa/inet.h>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/time.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstring>

namespace {

thread_local int t_socketError = 0;

int WsaFromErrno(int err)
{
    switch (err) {
    case 0: return 0;
    case EINTR: return WSAEINTR;
    case EBADF: return WSAENOTSOCK;
    case ENOTSOCK: return WSAENOTSOCK;
    case EACCES:
    case EPERM: return WSAEACCES;
    case EFAULT: return WSAEFAULT;
    case EINVAL: return WSAEINVAL;
    case EMFILE:
    case ENFILE: return WSAEMFILE;
#if EAGAIN != EWOULDBLOCK
    case EAGAIN:
#endif
    case EWOULDBLOCK: return WSAEWOULDBLOCK;
    case EINPROGRESS:
    case EALREADY: return WSAEINPROGRESS;
    case EMSGSIZE: return WSAEMSGSIZE;
    case EAFNOSUPPORT: return WSAEAFNOSUPPORT;
    case EADDRINUSE: return WSAEADDRINUSE;
    case EADDRNOTAVAIL: return WSAEADDRNOTAVAIL;
    case ENETDOWN: return WSAENETDOWN;
    case ENETUNREACH: return WSAENETUNREACH;
    case ECONNABORTED: return WSAECONNABORTED;
    case ECONNRESET: return WSAECONNRESET;
    case ENOBUFS:
    case ENOMEM: return WSAENOBUFS;
    case EISCONN: return WSAEISCONN;
    case ENOTCONN: return WSAENOTCONN;
    case EPIPE:
    case ESHUTDOWN: return WSAESHUTDOWN;
    case ETIMEDOUT: return WSAETIMEDOUT;
    case ECONNREFUSED: return WSAECONNREFUSED;
    case EHOSTDOWN: return WSAEHOSTDOWN;
    case EHOSTUNREACH: return WSAEHOSTUNREACH;
    default: return WSAEINVAL;
    }
}

BOOL FailSocket(int err)
{
    t_socketError = WsaFromErrno(err);
    return FALSE;
}

int Fd(SOCKET h)
{
    return h == INVALID_SOCKET ? -1 : static_cast<int>(h);
}

// The first IPv4 address of a host name or dotted text.
bool ResolveFirst(const char* host, in_addr* out)
{
    if (!host || !*host) {
        t_socketError = WSAHOST_NOT_FOUND;
        return false;
    }
    if (inet_pton(AF_INET, host, out) == 1)
        return true;
    addrinfo hints{};
    hints.ai_family = AF_INET;
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* res = nullptr;
    if (getaddrinfo(host, nullptr, &hints, &res) != 0 || !res) {
        t_socketError = WSAHOST_NOT_FOUND;
        return false;
    }
    *out = reinterpret_cast<sockaddr_in*>(res->ai_addr)->sin_addr;
    freeaddrinfo(res);
    return true;
}

BOOL NameOf(const sockaddr_in& sa, std::string& addr, UINT& port)
{
    char text[INET_ADDRSTRLEN] = {};
    inet_ntop(AF_INET, &sa.sin_addr, text, sizeof text);
    addr = text;
    port = ntohs(sa.sin_port);
    return TRUE;
}

} // namespace

int WSAGetLastError()
{
    return t_socketError;
}
void WSASetLastError(int iError)
{
    t_socketError = iError;
}
BOOL AfxSocketInit(void*)
{
    return TRUE;
}

bool AfxResolveHostIPv4(const char* lpszHost, std::string* pFirst, std::string* pLast)
{
    if (!lpszHost || !*lpszHost) {
        t_socketError = WSAHOST_NOT_FOUND;
        return false;
    }
    addrinfo hints{};
    hints.ai_family = AF_INET;
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* res = nullptr;
    if (getaddrinfo(lpszHost, nullptr, &hints, &res) != 0 || !res) {
        t_socketError = WSAHOST_NOT_FOUND;
        return false;
    }
    bool first = true;
    for (addrinfo* p = res; p; p = p->ai_next) {
        char text[INET_ADDRSTRLEN] = {};
        inet_ntop(AF_INET, &reinterpret_cast<sockaddr_in*>(p->ai_addr)->sin_addr, text, sizeof text);
        if (first && pFirst)
            *pFirst = text;
        if (pLast)
            *pLast = text;
        first = false;
    }
    freeaddrinfo(res);
    return true;
}

std::string AfxGetLocalHostName()
{
    char name[HOST_NAME_MAX + 1] = {};
    if (gethostname(name, sizeof name - 1) != 0)
        return {};
    return name;
}

CAsyncSocket::CAsyncSocket() : m_hSocket(INVALID_SOCKET) {}

CAsyncSocket::~CAsyncSocket()
{
    if (m_hSocket != INVALID_SOCKET)
        ::close(Fd(m_hSocket));
}

BOOL CAsyncSocket::Create(UINT nSocketPort, int nSocketType, long, LPCSTR lpszSocketAddress)
{
    if (m_hSocket != INVALID_SOCKET)
        return FailSocket(EISCONN);
    if (nSocketPort > 65535)
        return FailSocket(EINVAL);
    int fd = ::socket(AF_INET, nSocketType | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return FailSocket(errno);
    if (nSocketType == SOCK_STREAM) {
        int on = 1;
        ::setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
        // Messages are small request/reply pairs: send them without delay.
        ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
    }
    sockaddr_in sa{};
    sa.sin_family = AF_INET;
    sa.sin_port = htons(static_cast<uint16_t>(nSocketPort));
    sa.sin_addr.s_addr = htonl(INADDR_ANY);
    if (lpszSocketAddress && *lpszSocketAddress && !ResolveFirst(lpszSocketAddress, &sa.sin_addr)) {
        ::close(fd);
        return FALSE;
    }
    if ((nSocketPort != 0 || (lpszSocketAddress && *lpszSocketAddress)) &&
        ::bind(fd, reinterpret_cast<sockaddr*>(&sa), sizeof sa) != 0) {
        int err = errno;
        ::close(fd);
        return FailSocket(err);
    }
    m_hSocket = static_cast<SOCKET>(fd);
    return TRUE;
}

BOOL CAsyncSocket::Attach(SOCKET hSocket)
{
    if (hSocket == INVALID_SOCKET)
        return FailSocket(EBADF);
    m_hSocket = hSocket;
    return TRUE;
}

SOCKET CAsyncSocket::Detach()
{
    SOCKET h = m_hSocket;
    m_hSocket = INVALID_SOCKET;
    return h;
}

BOOL CAsyncSocket::Connect(LPCSTR lpszHostAddress, UINT nHostPort)
{
    if (m_hSocket == INVALID_SOCKET)
        return FailSocket(ENOTSOCK);
    if (nHostPort == 0 || nHostPort > 65535)
        return FailSocket(EINVAL);
    sockaddr_in sa{};
    sa.sin_family = AF_INET;
    sa.sin_port = htons(static_cast<uint16_t>(nHostPort));
    if (!ResolveFirst(lpszHostAddress, &sa.sin_addr))
        return FALSE;
    int rc;
    do
        rc = ::connect(Fd(m_hSocket), reinterpret_cast<sockaddr*>(&sa), sizeof sa);
    while (rc != 0 && errno == EINTR);
    return rc == 0 ? TRUE : FailSocket(errno);
}

BOOL CAsyncSocket::Listen(int nConnectionBacklog)
{
    if (::listen(Fd(m_hSocket), nConnectionBacklog) != 0)
        return FailSocket(errno);
    return TRUE;
}

BOOL CAsyncSocket::Accept(CAsyncSocket& rConnectedSocket)
{
    if (rConnectedSocket.m_hSocket != INVALID_SOCKET)
        return FailSocket(EISCONN);
    int fd;
    do
        fd = ::accept4(Fd(m_hSocket), nullptr, nullptr, SOCK_CLOEXEC);
    while (fd < 0 && errno == EINTR);
    if (fd < 0)
        return FailSocket(errno);
    int on = 1;
    ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
    rConnectedSocket.m_hSocket = static_cast<SOCKET>(fd);
    return TRUE;
}

int CAsyncSocket::Send(const void* lpBuf, int nBufLen, int nFlags)
{
    if (nBufLen < 0) {
        FailSocket(EINVAL);
        return SOCKET_ERROR;
    }
    ssize_t n;
    do
        n = ::send(Fd(m_hSocket), lpBuf, static_cast<size_t>(nBufLen), nFlags | MSG_NOSIGNAL);
    while (n < 0 && errno == EINTR);
    if (n < 0) {
        FailSocket(errno);
        return SOCKET_ERROR;
    }
    return static_cast<int>(n);
}

int CAsyncSocket::Receive(void* lpBuf, int nBufLen, int nFlags)
{
    if (nBufLen < 0) {
        FailSocket(EINVAL);
        return SOCKET_ERROR;
    }
    ssize_t n;
    do
        n = ::recv(Fd(m_hSocket), lpBuf, static_cast<size_t>(nBufLen), nFlags);
    while (n < 0 && errno == EINTR);
    if (n < 0) {
        FailSocket(errno);
        return SOCKET_ERROR;
    }
    return static_cast<int>(n);
}

BOOL CAsyncSocket::ShutDown(int nHow)
{
    int how = nHow == receives ? SHUT_RD : nHow == sends ? SHUT_WR : SHUT_RDWR;
    if (::shutdown(Fd(m_hSocket), how) != 0)
        return FailSocket(errno);
    return TRUE;
}

void CAsyncSocket::Close()
{
    if (m_hSocket != INVALID_SOCKET) {
        ::close(Fd(m_hSocket));
        m_hSocket = INVALID_SOCKET;
    }
}

BOOL CAsyncSocket::SetSockOpt(int nOptionName, const void* lpOptionValue, int nOptionLen, int nLevel)
{
    if (nLevel == SOL_SOCKET && (nOptionName == SO_RCVTIMEO || nOptionName == SO_SNDTIMEO) &&
        nOptionLen == static_cast<int>(sizeof(DWORD))) {
        DWORD ms;
        std::memcpy(&ms, lpOptionValue, sizeof ms);
        timeval tv{};
        tv.tv_sec = static_cast<time_t>(ms / 1000);
        tv.tv_usec = static_cast<suseconds_t>((ms % 1000) * 1000);
        if (::setsockopt(Fd(m_hSocket), nLevel, nOptionName, &tv, sizeof tv) != 0)
            return FailSocket(errno);
        return TRUE;
    }
    if (nOptionLen < 0 ||
        ::setsockopt(Fd(m_hSocket), nLevel, nOptionName, lpOptionValue, static_cast<socklen_t>(nOptionLen)) != 0)
        return FailSocket(nOptionLen < 0 ? EINVAL : errno);
    return TRUE;
}

BOOL CAsyncSocket::GetSockName(std::string& rSocketAddress, UINT& rSocketPort) const
{
    sockaddr_in sa{};
    socklen_t len = sizeof sa;
    if (::getsockname(Fd(m_hSocket), reinterpret_cast<sockaddr*>(&sa), &len) != 0)
        return FailSocket(errno);
    return NameOf(sa, rSocketAddress, rSocketPort);
}

BOOL CAsyncSocket::GetPeerName(std::string& rPeerAddress, UINT& rPeerPort) const
{
    sockaddr_in sa{};
    socklen_t len = sizeof sa;
    if (::getpeername(Fd(m_hSocket), reinterpret_cast<sockaddr*>(&sa), &len) != 0)
        return FailSocket(errno);
    return NameOf(sa, rPeerAddress, rPeerPort);
}

BOOL CAsyncSocket::WaitReadable(DWORD dwTimeout) const
{
    pollfd p{Fd(m_hSocket), POLLIN, 0};
    int timeout = dwTimeout > static_cast<DWORD>(INT_MAX) ? -1 : static_cast<int>(dwTimeout);
    int rc;
    do
        rc = ::poll(&p, 1, timeout);
    while (rc < 0 && errno == EINTR);
    if (rc < 0)
        return FailSocket(errno);
    if (rc == 0) {
        t_socketError = WSAETIMEDOUT;
        return FALSE;
    }
    return TRUE;
}

CSocket::~CSocket() = default;

int CSocket::Send(const void* lpBuf, int nBufLen, int nFlags)
{
    const char* p = static_cast<const char*>(lpBuf);
    int left = nBufLen;
    while (left > 0) {
        int n = CAsyncSocket::Send(p, left, nFlags);
        if (n == SOCKET_ERROR)
            return SOCKET_ERROR;
        p += n;
        left -= n;
    }
    return nBufLen;
}
