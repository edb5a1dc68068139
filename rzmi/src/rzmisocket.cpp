// The library's socket: framed sends and buffered receives.
#include <rzmi/rzmisocket.h>

#include <algorithm>
#include <cstring>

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
    if (nLength <= 0)
        return 0;
    if (m_nBufferedAt == m_nBufferedEnd) {
        // A large read goes straight to the caller's memory; a small one
        // (a header, a short body) takes whatever has arrived, up to the
        // buffer's size, and so usually the whole message at once.
        const bool bDirect = nLength >= kBufferSize;
        if (!bDirect && !m_pBuffer)
            m_pBuffer = std::make_unique<char[]>(kBufferSize);
        const int n = Receive(bDirect ? pBuffer : m_pBuffer.get(), bDirect ? nLength : kBufferSize);
        m_bTimedOut = n == SOCKET_ERROR && (WSAGetLastError() == WSAEWOULDBLOCK || WSAGetLastError() == WSAETIMEDOUT);
        if (n == SOCKET_ERROR)
            return -1;
        if (bDirect || n == 0)
            return n;
        m_nBufferedAt = 0;
        m_nBufferedEnd = n;
    }
    const int n = std::min(nLength, m_nBufferedEnd - m_nBufferedAt);
    std::memcpy(pBuffer, m_pBuffer.get() + m_nBufferedAt, static_cast<size_t>(n));
    m_nBufferedAt += n;
    return n;
}

BOOL CRZmiSocket::WaitReadable(DWORD dwTimeout) const
{
    return m_nBufferedAt != m_nBufferedEnd || CSocket::WaitReadable(dwTimeout);
}

void CRZmiSocket::Close()
{
    m_nBufferedAt = m_nBufferedEnd = 0;
    CSocket::Close();
}
