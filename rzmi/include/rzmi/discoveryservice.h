// CDiscoveryService: finds remote invocation servers by sending a discovery
// request to hosts and prime ports in parallel (up to 200 threads, joined by a
// count-down latch) and collecting every server that answers.
#pragma once

#include <rzmi/xmlserver.h>

#include <afx/cmapstringtoptr.h>
#include <afx/cstringarray.h>
#include <afx/cuintarray.h>

#include <atomic>
#include <vector>

using RZMI_DISCOVERY_CALLBACK = void (*)(void* pContext, CXmlServer* pServer);

class RZMI_EXPORT CDiscoveryService {
public:
    // Probe answers.
    enum { PROBE_DONE = 0, PROBE_NO_SERVER = 1090, PROBE_HOST_UNREACHABLE = 1091 };
    // Time-out of each send and receive of a probe (ms).
    static constexpr DWORD kProbeTimeoutMs = 5000;

    CDiscoveryService();
    CDiscoveryService(const CDiscoveryService&) = delete;
    CDiscoveryService& operator=(const CDiscoveryService&) = delete;
    virtual ~CDiscoveryService();

    static bool IsPrime(UINT n);
    // The smallest prime above n.
    static UINT NextPort(UINT n);
    // nStart raised to a prime, then moved on n - 1 primes while below 65521.
    static UINT GetPortRangeMax(UINT nStart, UINT n);

    // Probes the base host (and, unless it is on 127.0.0.x, the rest of its
    // /24 network) and the host list on nPortCount primes from nStartPort.
    // Returns a new map of identification text to new CXmlServer records (the
    // caller deletes both), or null when there is no host to probe.
    CMapStringToPtr* Discover(LPCSTR lpszBaseHost, UINT nStartPort, UINT nPortCount, LPCSTR lpszCoreObjectType,
                              const CStringArray* pHostList, RZMI_DISCOVERY_CALLBACK pfnCallback, void* pContext);
    // Probes host/port pairs of two parallel arrays (an empty map when their
    // lengths differ). This search cannot be stopped.
    CMapStringToPtr* Discover(const CStringArray& hosts, const CUIntArray& ports, LPCSTR lpszCoreObjectType,
                              RZMI_DISCOVERY_CALLBACK pfnCallback, void* pContext);

    // Asks a running Discover to start no further probes.
    void StopDiscovery();
    BOOL IsStopped() const;

    // The hosts and ports the base-host form probes, and the worker count it uses.
    static void ListHosts(LPCSTR lpszBaseHost, const CStringArray* pHostList, CStringArray& hosts);
    static void ListPorts(UINT nStartPort, UINT nPortCount, CUIntArray& ports);
    static int WorkerCount(INT_PTR nHosts, INT_PTR nPorts);

    // Probes one host and port: PROBE_DONE (recorded or not a match),
    // PROBE_NO_SERVER or PROBE_HOST_UNREACHABLE.
    int DiscoverServerOnEndPoint(LPCSTR lpszHost, UINT nPort);

private:
    struct Search;
    struct Worker;
    static UINT WorkerThread(void* pParam);
    // Starts a thread per worker and waits on the latch until all have finished.
    void StartWorkers(Search& search, std::vector<Worker*>& workers);
    int Probe(Search& search, LPCSTR lpszHost, UINT nPort);

    std::atomic<long> m_nStopped{0};
};
