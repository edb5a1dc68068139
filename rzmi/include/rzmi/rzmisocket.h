// CRZmiSocket: the library's stream socket. Every Send is framed (header and
// body); ReceiveMessage receives one framed message.
#pragma once

#include <rzmi/framing.h>

#include <win/afxsock.h>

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

private:
    bool m_bTimedOut = false;
};
