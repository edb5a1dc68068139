// CRZmiCancel: lets another thread end a wait of the library at once: the
// sleeps between a receive's retries and the receives and sends on the
// sockets it watches (Cancel shuts them down, so a blocked receive returns).
#pragma once

#include <rzmi/rzmi_export.h>

#include <win/wintypes.h>

#include <condition_variable>
#include <mutex>
#include <vector>

class CAsyncSocket;

class RZMI_EXPORT CRZmiCancel {
public:
    CRZmiCancel() = default;
    CRZmiCancel(const CRZmiCancel&) = delete;
    CRZmiCancel& operator=(const CRZmiCancel&) = delete;

    // Cancels for good: wakes a sleep and shuts the watched sockets down.
    void Cancel();
    bool IsCancelled() const;
    // Sleeps nMs unless cancelled first; false when cancelled.
    bool Sleep(DWORD nMs);
    // A socket that Cancel shuts down; it is unwatched before it is closed.
    // Watching after the cancel shuts it down at once.
    void Watch(CAsyncSocket* pSocket);
    void Unwatch(CAsyncSocket* pSocket);

private:
    mutable std::mutex m_lock;
    std::condition_variable m_wake;
    bool m_bCancelled = false;
    std::vector<CAsyncSocket*> m_sockets;
};
