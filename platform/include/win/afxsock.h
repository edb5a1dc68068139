// Stream sockets in the manner of MFC's CAsyncSocket and CSocket, on POSIX
// sockets (IPv4). Operations answer TRUE/FALSE or SOCKET_ERROR and leave the
// Windows Sockets error code of a failure in the calling thread's socket error
// (WSAGetLastError), so code written against WinSock error numbers keeps working.
#pragma once

#include <platform/platform_export.h>
#include <win/wintypes.h>

#include <sys/socket.h>

#include <string>

using SOCKET = UINT_PTR;
#define INVALID_SOCKET (static_cast<SOCKET>(~static_cast<SOCKET>(0)))
#define SOCKET_ERROR (-1)

// Windows Sockets error codes (the errno of a call is translated to these).
#define WSAEINTR 10004
#define WSAEBADF 10009
#define WSAEACCES 10013
#define WSAEFAULT 10014
#define WSAEINVAL 10022
#define WSAEMFILE 10024
#define WSAEWOULDBLOCK 10035
#define WSAEINPROGRESS 10036
#define WSAENOTSOCK 10038
#define WSAEMSGSIZE 10040
#define WSAEAFNOSUPPORT 10047
#define WSAEADDRINUSE 10048
#define WSAEADDRNOTAVAIL 10049
#define WSAENETDOWN 10050
#define WSAENETUNREACH 10051
#define WSAECONNABORTED 10053
#define WSAECONNRESET 10054
#define WSAENOBUFS 10055
#define WSAEISCONN 10056
#define WSAENOTCONN 10057
#define WSAESHUTDOWN 10058
#define WSAETIMEDOUT 10060
#define WSAECONNREFUSED 10061
#define WSAEHOSTDOWN 10064
#define WSAEHOSTUNREACH 10065
#define WSAHOST_NOT_FOUND 11001
#define WSANO_DATA 11004

// The calling thread's last socket error.
PLATFORM_EXPORT int WSAGetLastError();
PLATFORM_EXPORT void WSASetLastError(int iError);
// Nothing to start on POSIX; kept so start-up code reads as it always has.
PLATFORM_EXPORT BOOL AfxSocketInit(void* lpwsaData = nullptr);

// The dotted IPv4 addresses a host name resolves to, in the resolver's order;
// empty (socket error WSAHOST_NOT_FOUND) when it does not resolve.
PLATFORM_EXPORT bool AfxResolveHostIPv4(const char* lpszHost, std::string* pFirst, std::string* pLast);
// This machine's host name.
PLATFORM_EXPORT std::string AfxGetLocalHostName();

// A socket handle with the MFC socket operations. The object owns its handle
// (closed by Close and by the destructor) unless it is detached.
class PLATFORM_EXPORT CAsyncSocket {
public:
    CAsyncSocket();
    virtual ~CAsyncSocket();
    CAsyncSocket(const CAsyncSocket&) = delete;
    CAsyncSocket& operator=(const CAsyncSocket&) = delete;

    // Makes a socket and binds it to lpszSocketAddress (any address when null)
    // and nSocketPort (any free port when 0). Stream sockets may rebind a port
    // that only has connections in TIME_WAIT.
    BOOL Create(UINT nSocketPort = 0, int nSocketType = SOCK_STREAM, long lEvent = 0,
                LPCSTR lpszSocketAddress = nullptr);
    BOOL Attach(SOCKET hSocket);
    SOCKET Detach();

    // Connects to a host name or dotted address and a port.
    BOOL Connect(LPCSTR lpszHostAddress, UINT nHostPort);
    BOOL Listen(int nConnectionBacklog = 5);
    // Accepts one connection into rConnectedSocket (which must hold no handle).
    virtual BOOL Accept(CAsyncSocket& rConnectedSocket);
    // One send or receive call: bytes moved, 0 for an orderly close on receive, or SOCKET_ERROR.
    virtual int Send(const void* lpBuf, int nBufLen, int nFlags = 0);
    virtual int Receive(void* lpBuf, int nBufLen, int nFlags = 0);
    // Ends both directions at once; a thread blocked on the socket returns.
    enum { receives = 0, sends = 1, both = 2 };
    BOOL ShutDown(int nHow = sends);
    virtual void Close();

    // Options. SO_RCVTIMEO and SO_SNDTIMEO take a DWORD of milliseconds, as on Windows.
    BOOL SetSockOpt(int nOptionName, const void* lpOptionValue, int nOptionLen, int nLevel = SOL_SOCKET);
    BOOL GetSockName(std::string& rSocketAddress, UINT& rSocketPort) const;
    BOOL GetPeerName(std::string& rPeerAddress, UINT& rPeerPort) const;
    // Waits at most dwTimeout ms until a receive would not block; FALSE on time-out or error.
    BOOL WaitReadable(DWORD dwTimeout) const;

    static int GetLastError() { return WSAGetLastError(); }
    operator SOCKET() const { return m_hSocket; }

    SOCKET m_hSocket;
};

// A blocking socket: Send sends the whole buffer before it returns.
class PLATFORM_EXPORT CSocket : public CAsyncSocket {
public:
    CSocket() = default;
    ~CSocket() override;
    int Send(const void* lpBuf, int nBufLen, int nFlags = 0) override;
};
