// The calling side: control connection, caller id, watcher thread and calls.
#include <rzmi/clientframework.h>
#include <rzmi/peerwatch.h>
#include <rzmi/rzmicancel.h>
#include <rzmi/rzmisocket.h>

#include <win/winerror.h>

#include <atomic>
#include <mutex>
#include <set>
#include <thread>

namespace {

constexpr const char* kConnectRequest = "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"no\"?>\r\n"
                                        "<request type=\"connect\"/>";

// A wait for a reply that CancelCalls can end: registered for its lifetime.
class PendingWait {
public:
    PendingWait(std::mutex& lock, std::set<CRZmiCancel*>& waits) : m_lock(lock), m_waits(waits)
    {
        std::lock_guard guard(m_lock);
        m_waits.insert(&m_cancel);
    }
    ~PendingWait()
    {
        std::lock_guard guard(m_lock);
        m_waits.erase(&m_cancel);
    }
    PendingWait(const PendingWait&) = delete;
    PendingWait& operator=(const PendingWait&) = delete;
    CRZmiCancel& Cancel() { return m_cancel; }

private:
    std::mutex& m_lock;
    std::set<CRZmiCancel*>& m_waits;
    CRZmiCancel m_cancel;
};

// Unwatches the socket before it is closed.
class WatchedSocket {
public:
    WatchedSocket(CRZmiCancel& cancel, CAsyncSocket& sock) : m_cancel(cancel), m_sock(sock) { m_cancel.Watch(&m_sock); }
    ~WatchedSocket() { m_cancel.Unwatch(&m_sock); }
    WatchedSocket(const WatchedSocket&) = delete;
    WatchedSocket& operator=(const WatchedSocket&) = delete;

private:
    CRZmiCancel& m_cancel;
    CAsyncSocket& m_sock;
};

// A reply that did not come: the server is silent when the receive waited
// in vain (it timed out, or was cancelled while it waited); the code thrown.
unsigned long NoReply(const RZmiReadOutcome& outcome, const CRZmiCancel& cancel, LPCSTR lpszHost, UINT nPort,
                      unsigned long nCode)
{
    const bool bCancelled = outcome.bCancelled || cancel.IsCancelled();
    if (outcome.nTimeouts > 0 || bCancelled)
        CRZmiPeerWatch::MarkSilent(lpszHost, nPort);
    return bCancelled ? RZMI_ERR_CANCELLED : nCode;
}

} // namespace

struct CClientFrameWork::State {
    mutable std::mutex lock; // host, port, caller id, delegate, control socket handle
    UINT nPort = 0;
    CString strHost;
    CString strCallerId;
    CRZmiSocket control;
    std::atomic<bool> bConnected{false};
    RZMI_SHUTDOWN_DELEGATE pfnDelegate = nullptr;
    void* pContext = nullptr;
    RZmiFrameLimits limits = RZmiFrameLimits::FromSettings();
    std::thread watcher;
    std::mutex connectLock; // one Connect or Disconnect at a time
    std::mutex waitLock;    // the waits below
    std::set<CRZmiCancel*> waits;
};

CClientFrameWork::CClientFrameWork(RZMI_SHUTDOWN_DELEGATE pfnDelegate, void* pContext)
    : m_pState(std::make_unique<State>())
{
    m_pState->pfnDelegate = pfnDelegate;
    m_pState->pContext = pContext;
}

CClientFrameWork::~CClientFrameWork()
{
    Disconnect();
    StopWatcher();
}

void CClientFrameWork::SetShutdownDelegate(RZMI_SHUTDOWN_DELEGATE pfnDelegate, void* pContext)
{
    std::lock_guard guard(m_pState->lock);
    m_pState->pfnDelegate = pfnDelegate;
    m_pState->pContext = pContext;
}

void CClientFrameWork::SetFrameLimits(const RZmiFrameLimits& limits)
{
    std::lock_guard guard(m_pState->lock);
    m_pState->limits = limits;
}

void CClientFrameWork::StopWatcher()
{
    State& s = *m_pState;
    if (!s.watcher.joinable())
        return;
    if (s.watcher.get_id() == std::this_thread::get_id()) {
        s.watcher.detach(); // Disconnect from inside the delegate: the watcher is ending anyway
        return;
    }
    // Wakes the watcher's wait on the control connection; it then reports the connection down.
    s.control.ShutDown(CAsyncSocket::both);
    s.watcher.join();
}

void CClientFrameWork::Connect(LPCSTR lpszHost, UINT nPort)
{
    State& s = *m_pState;
    std::lock_guard connectGuard(s.connectLock);
    if (s.bConnected.exchange(false)) {
        // Reconnecting: end the old control connection without telling the delegate.
        StopWatcher();
    } else {
        StopWatcher();
    }
    RZmiFrameLimits limits;
    {
        std::lock_guard guard(s.lock);
        s.control.Close();
        s.strHost = lpszHost;
        s.nPort = nPort;
        limits = s.limits;
    }
    if (CRZmiPeerWatch::IsSilent(lpszHost, nPort))
        throw RZMI_ERR_SILENT;
    CRZmiSocket& sock = s.control;
    PendingWait wait(s.waitLock, s.waits);
    limits.pCancel = &wait.Cancel();
    std::string reply;
    RZmiReadOutcome outcome;
    unsigned long nFailure = 0;
    {
        WatchedSocket watched(wait.Cancel(), sock);
        if (!sock.Create() || !sock.SetTimeouts(limits.nReceiveTimeoutMs) || !sock.Connect(lpszHost, nPort))
            nFailure = wait.Cancel().IsCancelled() ? RZMI_ERR_CANCELLED : RZMI_ERR_CONNECT;
        else if (sock.SendMessage(kConnectRequest) == SOCKET_ERROR || sock.ReceiveMessage(reply, limits, &outcome) <= 0)
            nFailure = NoReply(outcome, wait.Cancel(), lpszHost, nPort, RZMI_ERR_CONNECT);
    }
    if (nFailure != 0) {
        sock.Close();
        throw nFailure;
    }
    CRZmiPeerWatch::MarkAnswering(lpszHost, nPort);
    CXmlElement response;
    if (!response.Parse(reply.data(), reply.size()) || response.GetAttribute("type") == "error") {
        sock.Close();
        throw RZMI_ERR_CONNECT;
    }
    if (response.GetAttribute("type") == "result") {
        CXmlElement first(response.GetFirstElementChild(), response.GetDocument());
        std::lock_guard guard(s.lock);
        s.strCallerId = first.GetAttribute("callerid");
    }
    s.bConnected = true;
    s.watcher = std::thread([this] { Watch(); });
}

void CClientFrameWork::Watch()
{
    State& s = *m_pState;
    // The control connection carries nothing after the connect reply: whatever
    // arrives, a message, the end of the connection or a failure, ends it.
    if (s.control.WaitReadable(INFINITE)) {
        RZmiFrameLimits limits;
        {
            std::lock_guard guard(s.lock);
            limits = s.limits;
        }
        std::string ignored;
        s.control.ReceiveMessage(ignored, limits);
    }
    OnConnectionDown();
}

void CClientFrameWork::OnConnectionDown()
{
    State& s = *m_pState;
    RZMI_SHUTDOWN_DELEGATE delegate = nullptr;
    void* context = nullptr;
    {
        std::lock_guard guard(s.lock);
        s.strHost.Empty();
        s.nPort = 0;
        delegate = s.pfnDelegate;
        context = s.pContext;
    }
    if (s.bConnected.exchange(false) && delegate)
        delegate(context);
}

CXmlResponse CClientFrameWork::Call(CXmlCall call)
{
    State& s = *m_pState;
    if (!s.bConnected)
        throw RZMI_ERR_NOT_CONNECTED;
    CString host;
    UINT port;
    RZmiFrameLimits limits;
    {
        std::lock_guard guard(s.lock);
        call.SetAttribute("callerid", s.strCallerId);
        host = s.strHost;
        port = s.nPort;
        limits = s.limits;
    }
    if (CRZmiPeerWatch::IsSilent(host, port))
        throw RZMI_ERR_SILENT;
    CString text = call.ToString();
    PendingWait wait(s.waitLock, s.waits);
    limits.pCancel = &wait.Cancel();
    CRZmiSocket sock;
    std::string reply;
    RZmiReadOutcome outcome;
    bool ok = false;
    {
        WatchedSocket watched(wait.Cancel(), sock);
        ok = sock.Create() && sock.SetTimeouts(limits.nReceiveTimeoutMs) && sock.Connect(host, port) &&
             sock.SendMessage(text.str()) != SOCKET_ERROR && sock.ReceiveMessage(reply, limits, &outcome) > 0;
    }
    if (!ok)
        throw NoReply(outcome, wait.Cancel(), host, port, RZMI_ERR_NO_REPLY);
    CRZmiPeerWatch::MarkAnswering(host, port);
    // No document of its own first: the parse brings the reply's.
    CXmlResponse response(nullptr, nullptr);
    if (!response.Parse(reply.data(), reply.size()))
        throw RZMI_ERR_NO_REPLY; // a reply that is not XML is no reply
    if (response.IsError()) {
        RZmiDOMElement* error = response.GetValue() ? response.GetValue()->GetFirstElementChild("error") : nullptr;
        CXmlError e(error, response.GetDocument());
        throw CRZmiDXAException(e.GetDescription(), e.GetException(), e.GetCode(), e.GetType());
    }
    return response;
}

void CClientFrameWork::CancelCalls()
{
    State& s = *m_pState;
    std::lock_guard guard(s.waitLock);
    for (CRZmiCancel* pCancel : s.waits)
        pCancel->Cancel();
}

BOOL CClientFrameWork::Disconnect()
{
    State& s = *m_pState;
    std::lock_guard connectGuard(s.connectLock);
    if (!s.bConnected.exchange(false)) {
        return FALSE;
    }
    StopWatcher();
    std::lock_guard guard(s.lock);
    s.control.Close();
    return TRUE;
}

BOOL CClientFrameWork::IsConnected() const
{
    return m_pState->bConnected.load();
}

CString CClientFrameWork::GetCallerId() const
{
    std::lock_guard guard(m_pState->lock);
    return m_pState->strCallerId;
}
