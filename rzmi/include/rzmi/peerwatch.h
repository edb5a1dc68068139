// CRZmiPeerWatch: the servers this process has found silent. A call or a
// connect that got no reply because its receive timed out (or was cancelled
// while it waited) makes its server silent; from then on calls and connects
// to it fail at once, until it answers again. Meanwhile one connection per
// silent server waits for the answer to a discovery request; the first
// answer (or any reply to a call) ends the silence.
#pragma once

#include <rzmi/rzmi_export.h>

#include <win/wintypes.h>

class RZMI_EXPORT CRZmiPeerWatch {
public:
    static bool IsSilent(LPCSTR lpszHost, UINT nPort);
    static void MarkSilent(LPCSTR lpszHost, UINT nPort);
    static void MarkAnswering(LPCSTR lpszHost, UINT nPort);
};
