// The library's socket: framed sends and receives.
#include <rzmi/rzmisocket.h>

CRZmiSocket::~CRZmiSocket() = default;

int CRZmiSocket::Send(const void* lpBuf, int nBufLen, int nFlags)
{
    if (nBufLen < 0)
        return SOCKET_ERROR;
    // Header and body go out in one write so a message needs one segment when it fits.
    std::string frame = RZmiFrame(std::string_view(static_cast<const char*>(lpBuf), static_cast<size_t>(nBufLen)));
    if (CSocket::Send(frame.data(), static_cast<int>(frame.size()), nFlags) == SOCKET_ERROR)
        return SOCKET_ERROR;
    return nBufLen;
}

long CRZmiSocket::ReceiveMessage(std::string& body, const RZmiFrameLimits& limits, RZmiReadOutcome* pOutcome)
{
    return RZmiReadFrame(*this, body, limits, pOutcome);
}

BOOL CRZmiSocket::SetTimeouts(DWORD nMs)
{
    return SetSockOpt(SO_RCVTIMEO, &nMs, sizeof nMs) && SetSockOpt(SO_SNDTIMEO, &nMs, sizeof nMs);
}

int CRZmiSocket::ReceiveBytes(char* pBuffer, int nLength)
{
    int n = Receive(pBuffer, nLength);
    m_bTimedOut = n == SOCKET_ERROR && (WSAGetLastError() == WSAEWOULDBLOCK || WSAGetLastError() == WSAETIMEDOUT);
    return n == SOCKET_ERROR ? -1 : n;
}
