// Cancelling a wait: the flag, the sleeps it wakes and the sockets it shuts down.
#include <rzmi/rzmicancel.h>

#include <win/afxsock.h>

#include <algorithm>
#include <chrono>

void CRZmiCancel::Cancel()
{
    std::lock_guard guard(m_lock);
    m_bCancelled = true;
    for (CAsyncSocket* pSocket : m_sockets)
        pSocket->ShutDown(CAsyncSocket::both);
    m_wake.notify_all();
}

bool CRZmiCancel::IsCancelled() const
{
    std::lock_guard guard(m_lock);
    return m_bCancelled;
}

bool CRZmiCancel::Sleep(DWORD nMs)
{
    std::unique_lock guard(m_lock);
    return !m_wake.wait_for(guard, std::chrono::milliseconds(nMs), [this] { return m_bCancelled; });
}

void CRZmiCancel::Watch(CAsyncSocket* pSocket)
{
    std::lock_guard guard(m_lock);
    m_sockets.push_back(pSocket);
    if (m_bCancelled)
        pSocket->ShutDown(CAsyncSocket::both);
}

void CRZmiCancel::Unwatch(CAsyncSocket* pSocket)
{
    std::lock_guard guard(m_lock);
    m_sockets.erase(std::remove(m_sockets.begin(), m_sockets.end(), pSocket), m_sockets.end());
}
