// CRZmiSocket: the library's stream socket. Every Send is framed (header and
// body); ReceiveMessage receives one framed message. Receives read what has
// arrived into a buffer of the socket's own, so that a message that came in
// one segment takes one receive call; what belongs to the next message stays
// there for the next receive.
#pragma once

#include <rzmi/framing.h>

#include <win/afxsock.h>

#include <memory>

class RZMI_EXPORT CRZmiSocket : public CSocket, public IRZmiByteSource {
public:
    CRZmiSocket() = default;
    ~CRZmiSocket() override;

    // Sends nBufLen bytes as one framed message; nBufLen or SOCKET_ERROR.
    int Send(const void* lpBuf, int nBufLen, int nFlags = 0) override;
    int SendMessage(std::string_view body) { return Send(body.data(), static_cast<int>(body.size())); }
    // One framed message; its length, or -1 (pOutcome: why).
    long ReceiveMessage(std::string& body, const RZmiFrameLimits& limits, RZmiReadOutcome* pOutcome = nullptr);
    // Sets the receive and send time-outs (ms; 0 waits without limit).
    BOOL SetTimeouts(DWORD nMs);

    int ReceiveBytes(char* pBuffer, int nLength) override;
    bool LastFailureWasTimeout() const override { return m_bTimedOut; }

    // Whether bytes are buffered or the connection has something to read
    // (or has ended) within the time-out; the buffered bytes count.
    BOOL WaitReadable(DWORD dwTimeout) const;
    // Closes the connection and drops what was buffered.
    void Close() override;

private:
    static constexpr int kBufferSize = 4096;
    std::unique_ptr<char[]> m_pBuffer;
    int m_nBufferedAt = 0;
    int m_nBufferedEnd = 0;
    bool m_bTimedOut = false;
};
