// Discovery: prime ports, host lists, the probing workers and the latch that joins them.
#include <rzmi/discoveryservice.h>
#include <rzmi/rzmisocket.h>
#include <rzmi/xmlelement.h>

#include <utils/readerwriter.h>
#include <win/thread.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdlib>
#include <mutex>
#include <utility>

namespace {

constexpr UINT kLastPrimePort = 65521;
constexpr int kMaxWorkers = 200;
constexpr const char* kDiscoveryRequest = "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"no\"?>\r\n"
                                          "<request type=\"discovery\"/>";

} // namespace

// One search: what to probe, where results go and the latch the workers count down.
struct CDiscoveryService::Search {
    CMapStringToPtr* pResults = nullptr;
    std::mutex resultLock;
    CString strCoreObjectType;
    RZMI_DISCOVERY_CALLBACK pfnCallback = nullptr;
    void* pContext = nullptr;
    const std::atomic<long>* pStop = nullptr; // null: the search cannot be stopped
    std::unique_ptr<CReaderWriter> latch;
};

// One thread's share: hosts and ports to probe.
struct CDiscoveryService::Worker {
    CDiscoveryService* pService;
    CStringArray hosts;
    CUIntArray ports;
    bool bPerHost = true;
};

CDiscoveryService::CDiscoveryService() = default;

CDiscoveryService::~CDiscoveryService() = default;

bool CDiscoveryService::IsPrime(UINT n)
{
    if (n < 2)
        return false;
    for (UINT d = 2; static_cast<unsigned long long>(d) * d <= n; ++d)
        if (n % d == 0)
            return false;
    return true;
}

UINT CDiscoveryService::NextPort(UINT n)
{
    do
        ++n;
    while (!IsPrime(n));
    return n;
}

UINT CDiscoveryService::GetPortRangeMax(UINT nStart, UINT n)
{
    UINT port = IsPrime(nStart) ? nStart : NextPort(nStart);
    for (UINT i = 1; i < n && port < kLastPrimePort; ++i)
        port = NextPort(port);
    return port;
}

void CDiscoveryService::ListHosts(LPCSTR lpszBaseHost, const CStringArray* pHostList, CStringArray& hosts)
{
    hosts.RemoveAll();
    bool base = lpszBaseHost && *lpszBaseHost;
    if (base)
        hosts.Add(lpszBaseHost);
    if (pHostList)
        for (INT_PTR i = 0; i < pHostList->GetSize(); ++i)
            hosts.Add(pHostList->GetAt(i));
    if (!base)
        return;
    char* address = CXmlServer::GetHostAddress(lpszBaseHost);
    if (!address)
        return; // a base host that does not resolve is probed by name alone
    CString dotted(address);
    delete[] address;
    if (dotted.Find("127.0.0") >= 0)
        return;
    int lastDot = dotted.ReverseFind('.');
    if (lastDot < 0)
        return;
    CString prefix = dotted.Left(lastDot + 1);
    int own = std::atoi(dotted.Mid(lastDot + 1));
    for (int i = 1; i <= 255; ++i) {
        if (i == own)
            continue;
        CString neighbour;
        neighbour.Format("%s%d", prefix.GetString(), i);
        hosts.Add(neighbour);
    }
}

void CDiscoveryService::ListPorts(UINT nStartPort, UINT nPortCount, CUIntArray& ports)
{
    ports.RemoveAll();
    if (nPortCount == 0)
        return;
    UINT port = IsPrime(nStartPort) ? nStartPort : NextPort(nStartPort);
    if (port > kLastPrimePort)
        return;
    ports.Add(port);
    while (static_cast<UINT>(ports.GetSize()) < nPortCount) {
        port = NextPort(port);
        if (port > kLastPrimePort)
            break;
        ports.Add(port);
    }
}

int CDiscoveryService::WorkerCount(INT_PTR nHosts, INT_PTR nPorts)
{
    long long n = static_cast<long long>(nHosts) * nPorts;
    if (n >= 5100)
        return kMaxWorkers;
    return static_cast<int>(std::max<long long>(1, n / 51));
}

CMapStringToPtr* CDiscoveryService::Discover(LPCSTR lpszBaseHost, UINT nStartPort, UINT nPortCount,
                                             LPCSTR lpszCoreObjectType, const CStringArray* pHostList,
                                             RZMI_DISCOVERY_CALLBACK pfnCallback, void* pContext)
{
    if ((!lpszBaseHost || !*lpszBaseHost) && (!pHostList || pHostList->GetSize() == 0))
        return nullptr;
    CStringArray hosts;
    ListHosts(lpszBaseHost, pHostList, hosts);
    CUIntArray ports;
    ListPorts(nStartPort, nPortCount, ports);

    Search search;
    search.pResults = new CMapStringToPtr;
    search.strCoreObjectType = lpszCoreObjectType;
    search.pfnCallback = pfnCallback;
    search.pContext = pContext;
    search.pStop = &m_nStopped;

    INT_PTR nHosts = hosts.GetSize();
    int threads =
        static_cast<int>(std::min<INT_PTR>(WorkerCount(nHosts, ports.GetSize()), std::max<INT_PTR>(nHosts, 1)));
    search.latch = std::make_unique<CReaderWriter>(threads);

    // Consecutive slices of the host list, one per worker.
    double step = static_cast<double>(nHosts) / threads;
    INT_PTR first = 0;
    std::vector<Worker*> workers;
    for (int k = 0; k < threads; ++k) {
        INT_PTR last = k == threads - 1 ? nHosts - 1 : static_cast<INT_PTR>(std::floor(step * (k + 1)));
        last = std::min(last, nHosts - 1);
        auto* worker = new Worker{this, {}, {}, true};
        for (INT_PTR i = first; i <= last; ++i)
            worker->hosts.Add(hosts[i]);
        for (INT_PTR i = 0; i < ports.GetSize(); ++i)
            worker->ports.Add(ports[i]);
        first = last + 1;
        workers.push_back(worker);
    }
    StartWorkers(search, workers);
    return search.pResults;
}

CMapStringToPtr* CDiscoveryService::Discover(const CStringArray& hosts, const CUIntArray& ports,
                                             LPCSTR lpszCoreObjectType, RZMI_DISCOVERY_CALLBACK pfnCallback,
                                             void* pContext)
{
    auto* results = new CMapStringToPtr;
    INT_PTR count = hosts.GetSize();
    if (count != ports.GetSize() || count == 0)
        return results;
    Search search;
    search.pResults = results;
    search.strCoreObjectType = lpszCoreObjectType;
    search.pfnCallback = pfnCallback;
    search.pContext = pContext;
    search.pStop = nullptr;
    int slices = static_cast<int>(count / 21 + 1);
    search.latch = std::make_unique<CReaderWriter>(slices);
    double step = static_cast<double>(count) / slices;
    std::vector<Worker*> workers;
    for (int k = 0; k < slices; ++k) {
        auto from = static_cast<INT_PTR>(std::floor(step * k));
        auto to = k == slices - 1 ? count : static_cast<INT_PTR>(std::floor(step * (k + 1)));
        auto* worker = new Worker{this, {}, {}, false};
        for (INT_PTR i = from; i < to; ++i) {
            worker->hosts.Add(hosts[i]);
            worker->ports.Add(ports[i]);
        }
        workers.push_back(worker);
    }
    StartWorkers(search, workers);
    return results;
}

void CDiscoveryService::StartWorkers(Search& search, std::vector<Worker*>& workers)
{
    long notStarted = 0;
    for (size_t i = 0; i < workers.size(); ++i) {
        Worker* worker = workers[i];
        if ((search.pStop && search.pStop->load() != 0) ||
            !AfxBeginThread(&CDiscoveryService::WorkerThread, new std::pair<Worker*, Search*>(worker, &search))) {
            delete worker;
            ++notStarted;
        }
    }
    if (notStarted > 0)
        search.latch->Write(notStarted);
    search.latch->Read();
    // The last worker sets the ready flag while holding the count lock; taking
    // that lock once more makes sure it has let go before the latch is destroyed.
    (void)search.latch->GetRemainingCount();
}

UINT CDiscoveryService::WorkerThread(void* pParam)
{
    std::unique_ptr<std::pair<Worker*, Search*>> job(static_cast<std::pair<Worker*, Search*>*>(pParam));
    std::unique_ptr<Worker> worker(job->first);
    Search& search = *job->second;
    for (INT_PTR h = 0; h < worker->hosts.GetSize(); ++h) {
        if (search.pStop && search.pStop->load() != 0)
            break;
        for (INT_PTR p = 0; p < worker->ports.GetSize(); ++p) {
            if (worker->pService->Probe(search, worker->hosts[h], worker->ports[p]) == PROBE_HOST_UNREACHABLE &&
                worker->bPerHost)
                break;
        }
    }
    worker.reset();
    // Last touch of the search: after this the caller may return and free it.
    search.latch->Write(1);
    return 0;
}

int CDiscoveryService::DiscoverServerOnEndPoint(LPCSTR lpszHost, UINT nPort)
{
    Search search;
    CMapStringToPtr results;
    search.pResults = &results;
    int answer = Probe(search, lpszHost, nPort);
    POSITION pos = results.GetStartPosition();
    while (pos) {
        CString key;
        void* value = nullptr;
        results.GetNextAssoc(pos, key, value);
        delete static_cast<CXmlServer*>(value);
    }
    return answer;
}

int CDiscoveryService::Probe(Search& search, LPCSTR lpszHost, UINT nPort)
{
    CRZmiSocket sock;
    if (!sock.Create() || !sock.SetTimeouts(kProbeTimeoutMs))
        return PROBE_NO_SERVER;
    if (!sock.Connect(lpszHost, nPort)) {
        switch (WSAGetLastError()) {
        case WSAENETUNREACH:
        case WSAETIMEDOUT:
        case WSAEHOSTDOWN:
        case WSAEHOSTUNREACH: return PROBE_HOST_UNREACHABLE;
        default: return PROBE_NO_SERVER;
        }
    }
    RZmiFrameLimits limits = RZmiFrameLimits::FromSettings();
    limits.nReceiveTimeoutMs = kProbeTimeoutMs;
    limits.nRetries = 1; // a probe gives a silent server one receive time-out
    std::string reply;
    if (sock.SendMessage(kDiscoveryRequest) == SOCKET_ERROR || sock.ReceiveMessage(reply, limits) <= 0)
        return PROBE_NO_SERVER;
    CXmlElement response;
    if (!response.Parse(reply.data(), reply.size()) || response.GetQualifiedTagName() != "response" ||
        response.GetAttribute("type") != "result")
        return PROBE_DONE;
    CXmlElement xmi(response.GetFirstElementChild(), response.GetDocument());
    CString coreType = xmi.GetAttribute("coreobjecttype");
    if (!search.strCoreObjectType.IsEmpty() && search.strCoreObjectType != coreType)
        return PROBE_DONE;
    auto* server =
        new CXmlServer(lpszHost, nPort, xmi.GetAttribute("serverid"), coreType, xmi.GetAttribute("coreobjectname"));
    CString id = server->GetIdentification();
    {
        std::lock_guard guard(search.resultLock);
        void* old = nullptr;
        if (search.pResults->Lookup(id, old))
            delete static_cast<CXmlServer*>(old);
        search.pResults->SetAt(id, server);
        // The callback runs under the lock, so the record cannot be replaced while it is being read.
        if (search.pfnCallback)
            search.pfnCallback(search.pContext, server);
    }
    return PROBE_DONE;
}

void CDiscoveryService::StopDiscovery()
{
    m_nStopped.exchange(1);
}

BOOL CDiscoveryService::IsStopped() const
{
    return m_nStopped.load() != 0;
}
