// The answering side: the server thread, one thread per accepted connection,
// the caller map and the replies.
#include <rzmi/discoveryservice.h>
#include <rzmi/framework.h>
#include <rzmi/rzmidxaexception.h>
#include <rzmi/rzmisocket.h>

#include <afx/cmapstringtoptr.h>
#include <win/registry.h>

#include <sys/random.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <mutex>
#include <set>
#include <thread>

namespace {

// The bind address of the settings, else the loopback address.
CString BindAddressSetting()
{
    CString address = "127.0.0.1";
    HKEY key = nullptr;
    if (RegOpenKeyExA(HKEY_CURRENT_USER, "Software\\Orrisant\\RZmi", 0, KEY_READ, &key) != ERROR_SUCCESS)
        return address;
    char value[64] = {};
    DWORD type = 0, size = sizeof value - 1;
    if (RegQueryValueExA(key, "BindAddress", nullptr, &type, reinterpret_cast<BYTE*>(value), &size) == ERROR_SUCCESS &&
        type == REG_SZ && value[0])
        address = value;
    RegCloseKey(key);
    return address;
}

CString ErrorReply(LPCSTR description)
{
    CXmlResponse response;
    response.SetValue(CXmlError(description, "", 0, 0));
    return response.ToString();
}

} // namespace

struct CFrameWork::Connection {
    CRZmiSocket sock;
    DWORD nTimeoutMs = 0; // the time-outs it took over from the listener
};

struct CFrameWork::State {
    UINT nConnectionLimit = 0;
    UINT nStartPort = 0;
    UINT nOption = 0;
    bool bAnnounceName = false;
    std::atomic<UINT> nPort{0};
    CString strDedicatedClient;
    CString strBindAddress = BindAddressSetting();
    RZmiFrameLimits limits = RZmiFrameLimits::FromSettings();

    mutable std::mutex lock; // everything below up to the listening socket
    ICallInterpreter* pInterpreter = nullptr;
    CMapStringToPtr callers{10}; // caller id -> that caller's control connection
    std::set<CRZmiSocket*> live; // sockets of every live connection
    LONG nLive = 0;
    std::condition_variable changed; // nLive reached 0, or the server thread started
    bool bStarted = false;
    bool bListening = false;

    std::atomic<bool> bTerminate{false};
    CRZmiSocket listener;
    // The time-outs set on the listener, which every accepted connection
    // takes over from it (server thread only); 0 while none are set.
    DWORD nListenerTimeoutMs = 0;
    std::thread server;
};

CFrameWork::CFrameWork(ICallInterpreter* pInterpreter, UINT nStartPort, UINT nOption, UINT nConnectionLimit)
    : m_pState(std::make_unique<State>())
{
    m_pState->pInterpreter = pInterpreter;
    m_pState->nStartPort = nStartPort;
    m_pState->nOption = nOption;
    m_pState->nConnectionLimit = nConnectionLimit;
}

CFrameWork::~CFrameWork()
{
    State& s = *m_pState;
    Terminate();
    if (s.server.joinable())
        s.server.join();
    std::unique_lock guard(s.lock);
    s.changed.wait(guard, [&] { return s.nLive == 0; });
}

void CFrameWork::SetBindAddress(LPCSTR lpszAddress)
{
    std::lock_guard guard(m_pState->lock);
    m_pState->strBindAddress = lpszAddress;
}

CString CFrameWork::GetBindAddress() const
{
    std::lock_guard guard(m_pState->lock);
    return m_pState->strBindAddress;
}

void CFrameWork::SetAnnounceName(bool bAnnounce)
{
    std::lock_guard guard(m_pState->lock);
    m_pState->bAnnounceName = bAnnounce;
}

void CFrameWork::SetFrameLimits(const RZmiFrameLimits& limits)
{
    std::lock_guard guard(m_pState->lock);
    m_pState->limits = limits;
}

void CFrameWork::SetCallInterpreter(ICallInterpreter* pInterpreter)
{
    std::lock_guard guard(m_pState->lock);
    m_pState->pInterpreter = pInterpreter;
}

UINT CFrameWork::GetPort() const
{
    return m_pState->nPort.load();
}

int CFrameWork::GetCallerCount() const
{
    std::lock_guard guard(m_pState->lock);
    return static_cast<int>(m_pState->callers.GetCount());
}

BOOL CFrameWork::RunServer(LPCSTR lpszDedicatedClient)
{
    State& s = *m_pState;
    std::unique_lock guard(s.lock);
    if (s.server.joinable())
        return s.bListening;
    s.strDedicatedClient = lpszDedicatedClient;
    s.server = std::thread([this] { ServerThread(); });
    s.changed.wait_for(guard, std::chrono::seconds(30), [&] { return s.bStarted; });
    return s.bListening;
}

CString CFrameWork::GetHost()
{
    std::string last;
    if (!AfxResolveHostIPv4(AfxGetLocalHostName().c_str(), nullptr, &last)) {
        std::printf("Error: %u\n", static_cast<unsigned>(WSAGetLastError()));
        return {};
    }
    return CString(last);
}

CString CFrameWork::NextSequence()
{
    std::uint64_t bits = 0;
    auto* p = reinterpret_cast<unsigned char*>(&bits);
    size_t got = 0;
    while (got < sizeof bits) {
        ssize_t n = getrandom(p + got, sizeof bits - got, 0);
        if (n > 0)
            got += static_cast<size_t>(n);
    }
    CString id;
    id.Format("%lu%lu", static_cast<unsigned long>(bits >> 32), static_cast<unsigned long>(bits & 0xFFFFFFFFu));
    return id;
}

LONG CFrameWork::AddRef()
{
    std::lock_guard guard(m_pState->lock);
    return ++m_pState->nLive;
}

LONG CFrameWork::Release()
{
    State& s = *m_pState;
    std::lock_guard guard(s.lock);
    LONG n = --s.nLive;
    if (n == 0)
        s.changed.notify_all();
    return n;
}

void CFrameWork::Terminate()
{
    State& s = *m_pState;
    s.bTerminate = true;
    std::lock_guard guard(s.lock);
    // Ending the receiving side wakes every connection thread waiting for a
    // message (registered callers included) while a reply being sent still goes out.
    for (CRZmiSocket* sock : s.live)
        sock->ShutDown(CAsyncSocket::receives);
}

void CFrameWork::ServerThread()
{
    State& s = *m_pState;
    CString bindAddress;
    {
        std::lock_guard guard(s.lock);
        bindAddress = s.strBindAddress;
    }
    // Connections take the listener's time-outs (as they take TCP_NODELAY),
    // so a connection under these limits needs no option calls of its own.
    // They take them when the kernel completes the connection, which may be
    // before the port is published or the connection accepted (a caller that
    // knows the port): the listener has them before it listens.
    DWORD timeout = 0;
    {
        std::lock_guard guard(s.lock);
        timeout = s.limits.nReceiveTimeoutMs;
    }
    // A port counts as taken only once listening on it works: two servers
    // starting together may both bind the same free port (the listener
    // reuses addresses), and only the first to listen keeps it; the other
    // goes on to the next port.
    const auto listenOn = [&](UINT nPort) {
        if (s.listener.Create(nPort, SOCK_STREAM, 0, bindAddress)) {
            const bool timed = timeout != 0 && s.listener.SetTimeouts(timeout);
            if (s.listener.Listen(5)) {
                s.nListenerTimeoutMs = timed ? timeout : 0;
                return true;
            }
        }
        s.listener.Close();
        return false;
    };
    UINT port = s.nStartPort;
    bool bound = false;
    if (port == 0) {
        bound = listenOn(0);
    } else {
        if (!CDiscoveryService::IsPrime(port))
            port = CDiscoveryService::NextPort(port);
        while (!(bound = listenOn(port)) && port <= 65520)
            port = CDiscoveryService::NextPort(port);
    }
    std::string address;
    UINT boundPort = 0;
    bound = bound && s.listener.GetSockName(address, boundPort);
    {
        std::lock_guard guard(s.lock);
        if (bound)
            s.nPort = boundPort;
        s.bListening = bound;
        s.bStarted = true;
        s.changed.notify_all();
    }
    if (!bound) {
        s.listener.Close();
        return;
    }
    while (!s.bTerminate) {
        if (!s.listener.WaitReadable(100))
            continue;
        auto* connection = new Connection;
        if (!s.listener.Accept(connection->sock)) {
            delete connection;
            continue;
        }
        connection->nTimeoutMs = s.nListenerTimeoutMs;
        {
            std::lock_guard guard(s.lock);
            ++s.nLive;
            s.live.insert(&connection->sock);
            if (s.bTerminate)
                connection->sock.ShutDown(CAsyncSocket::receives);
        }
        std::thread([this, connection] { ConnectionThread(connection); }).detach();
    }
    s.listener.Close();
}

void CFrameWork::ConnectionThread(Connection* pConnection)
{
    Serve(*pConnection);
    {
        std::lock_guard guard(m_pState->lock);
        m_pState->live.erase(&pConnection->sock);
    }
    delete pConnection;
    // Nothing of the framework may be touched after this: its destructor may run now.
    Release();
}

void CFrameWork::Serve(Connection& connection)
{
    State& s = *m_pState;
    CRZmiSocket& sock = connection.sock;
    RZmiFrameLimits limits;
    {
        std::lock_guard guard(s.lock);
        limits = s.limits;
    }
    if (limits.nReceiveTimeoutMs != connection.nTimeoutMs)
        sock.SetTimeouts(limits.nReceiveTimeoutMs);
    std::string body;
    if (sock.ReceiveMessage(body, limits) <= 0)
        return;
    // No document of its own first: the parse brings the message's.
    CXmlElement message(nullptr, nullptr);
    if (!message.Parse(body.data(), body.size()))
        return;
    CString tag = message.GetQualifiedTagName();
    if (tag == "request") {
        CString type = message.GetAttribute("type");
        if (type == "discovery") {
            CString coreType;
            CString coreName;
            {
                std::lock_guard guard(s.lock);
                if (s.pInterpreter) {
                    coreType = s.pInterpreter->GetCoreObjectType();
                    if (s.bAnnounceName)
                        coreName = s.pInterpreter->GetCoreObjectName();
                }
            }
            sock.SendMessage(CXmlIdentification("1.0", coreType, 0, coreName).ToString().str());
        } else if (type == "connect") {
            CString id;
            bool full = false;
            {
                std::lock_guard guard(s.lock);
                if (static_cast<UINT>(s.callers.GetCount()) >= s.nConnectionLimit) {
                    full = true;
                } else {
                    void* existing = nullptr;
                    do
                        id = NextSequence();
                    while (s.callers.Lookup(id, existing));
                    // Registered before the reply goes out, so the caller's first call finds it.
                    s.callers.SetAt(id, &sock);
                }
            }
            if (full) {
                sock.SendMessage(ErrorReply("No connections available").str());
                return;
            }
            if (sock.SendMessage(CXmlConnected(id).ToString().str()) != SOCKET_ERROR) {
                // Hold the control connection until the caller ends it (or sends
                // anything) or the framework terminates.
                while (!s.bTerminate) {
                    if (sock.WaitReadable(250)) {
                        std::string ignored;
                        sock.ReceiveMessage(ignored, limits);
                        break;
                    }
                    if (WSAGetLastError() != WSAETIMEDOUT)
                        break;
                }
            }
            std::lock_guard guard(s.lock);
            s.callers.RemoveKey(id);
        }
    } else if (tag == "call") {
        CString id = message.GetAttribute("callerid");
        ICallInterpreter* interpreter = nullptr;
        bool known = false;
        {
            std::lock_guard guard(s.lock);
            void* existing = nullptr;
            known = s.callers.Lookup(id, existing);
            interpreter = s.pInterpreter;
        }
        if (!known) {
            sock.SendMessage(ErrorReply("Unauthorized caller " + id).str());
            return;
        }
        if (!interpreter)
            return;
        CString reply;
        try {
            reply = interpreter->Call(CXmlCall(message.GetElement(), message.GetDocument())).ToString();
        } catch (const CRZmiDXAException& e) {
            CXmlResponse response;
            response.SetValue(CXmlError(e.m_strDescription, e.m_strException, e.m_nType, e.m_nCode));
            reply = response.ToString();
        } catch (...) {
            return; // an interpreter failure ends this connection without a reply
        }
        sock.SendMessage(reply.str());
    }
}
