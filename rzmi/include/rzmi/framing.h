// Framing of every message on an RZmi connection: a 10-byte header holding
// the body length in decimal digits, padded on the right with blanks, then the
// body. Bodies are received in pieces of at most 8192 bytes.
#pragma once

#include <rzmi/rzmi_export.h>

#include <win/wintypes.h>

#include <string>
#include <string_view>

class CRZmiCancel;

// How a receive treats its peer.
struct RZMI_EXPORT RZmiFrameLimits {
    // The largest body accepted; a header announcing more fails the receive.
    DWORD nMaxBody = 64u * 1024u * 1024u;
    // How long one receive call waits for data (ms) on sockets the library sets up.
    DWORD nReceiveTimeoutMs = 5000;
    // A receive that times out sleeps nSleepStepMs longer each time (100 ms,
    // 200 ms, ...) and tries again; after the nRetries-th sleep it fails.
    int nRetries = 51;
    DWORD nSleepStepMs = 100;
    // The longest a whole receive may wait, its retries included (ms; 0: no
    // bound but the retries'). The default holds the whole retry schedule of
    // one stalled receive (51 time-outs of 5 s and the sleeps, 388 s); it
    // bounds a peer that trickles its bytes to keep the retries going.
    DWORD nReceiveLimitMs = 400000;
    // When set, the receive ends as soon as this is cancelled (not owned).
    CRZmiCancel* pCancel = nullptr;

    // The limits of the settings (HKEY_CURRENT_USER\Software\Orrisant\RZmi):
    // "MaxMessageSize" (bytes, DWORD), "ReceiveTimeout" (ms, DWORD) and
    // "ReceiveLimit" (ms, DWORD).
    static RZmiFrameLimits FromSettings();
};

// How a receive went besides its result: the receive calls that timed out,
// whether it was cancelled and whether it ran out of time or retries.
struct RZMI_EXPORT RZmiReadOutcome {
    int nTimeouts = 0;
    bool bCancelled = false;
    bool bGaveUp = false;
};

// Where a framed receive takes its bytes from.
class RZMI_EXPORT IRZmiByteSource {
public:
    virtual ~IRZmiByteSource();
    // Bytes received (at most nLength), 0 when the peer closed, -1 on failure.
    virtual int ReceiveBytes(char* pBuffer, int nLength) = 0;
    // Whether the last failure was a time-out worth retrying.
    virtual bool LastFailureWasTimeout() const = 0;
};

// The 10-byte header for a body of nLength bytes.
RZMI_EXPORT std::string RZmiFrameHeader(size_t nLength);
// The body length a header announces: 1 to nMaxBody digits' worth, the digits
// left-aligned with no sign and no leading zero, then only blanks; -1 otherwise.
RZMI_EXPORT long RZmiParseFrameHeader(std::string_view header, DWORD nMaxBody);
// The header followed by the body.
RZMI_EXPORT std::string RZmiFrame(std::string_view body);
// Receives one framed message into body; returns its length, or -1 when the
// header is invalid, the peer closes, the retries or the time run out, or
// the receive is cancelled (pOutcome, when given, says which).
RZMI_EXPORT long RZmiReadFrame(IRZmiByteSource& source, std::string& body, const RZmiFrameLimits& limits,
                               RZmiReadOutcome* pOutcome = nullptr);
