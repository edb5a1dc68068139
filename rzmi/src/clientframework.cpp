// The calling side: control connection, caller id, watcher thread and calls.
#include <rzmi/clientframework.h>
#include <rzmi/rzmisocket.h>

#include <win/winerror.h>

#include <atomic>
#include <mutex>
#include <thread>

namespace {

constexpr const char* kConnectRequest = "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"no\"?>\r\n"
                                        "<request type=\"connect\"/>";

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
    CRZmiSocket& sock = s.control;
    if (!sock.Create() || !sock.SetTimeouts(limits.nReceiveTimeoutMs) || !sock.Connect(lpszHost, nPort)) {
        sock.Close();
        throw RZMI_ERR_CONNECT;
    }
    std::string reply;
    if (sock.SendMessage(kConnectRequest) == SOCKET_ERROR || sock.ReceiveMessage(reply, limits) <= 0) {
        sock.Close();
        throw RZMI_ERR_CONNECT;
    }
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
    CString text = call.ToString();
    CRZmiSocket sock;
    std::string reply;
    bool ok = sock.Create() && sock.SetTimeouts(limits.nReceiveTimeoutMs) && sock.Connect(host, port) &&
              sock.SendMessage(text.str()) != SOCKET_ERROR && sock.ReceiveMessage(reply, limits) > 0;
    if (!ok)
        throw RZMI_ERR_NO_REPLY;
    CXmlResponse response;
    if (!response.Parse(reply.data(), reply.size()))
        throw RZMI_ERR_NO_REPLY; // a reply that is not XML is no reply
    if (response.IsError()) {
        RZmiDOMElement* error = response.GetValue() ? response.GetValue()->GetFirstElementChild("error") : nullptr;
        CXmlError e(error, response.GetDocument());
        throw CRZmiDXAException(e.GetDescription(), e.GetException(), e.GetCode(), e.GetType());
    }
    return response;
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
