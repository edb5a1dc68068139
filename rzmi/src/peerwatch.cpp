// The silent servers and the thread that waits for each to answer again.
#include <rzmi/peerwatch.h>
#include <rzmi/rzmisocket.h>

#include <chrono>
#include <condition_variable>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <utility>

namespace {

constexpr const char* kProbeRequest = "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"no\"?>\r\n"
                                      "<request type=\"discovery\"/>";
// A probe's connect and send wait at most this; a failed probe is tried
// again after it.
constexpr DWORD kProbeMs = 1000;
// How often the thread looks at its probes.
constexpr auto kLookEvery = std::chrono::milliseconds(200);

using PeerKey = std::pair<std::string, UINT>;

class SilenceWatch {
public:
    ~SilenceWatch()
    {
        {
            std::lock_guard guard(m_lock);
            m_bStop = true;
            m_wake.notify_all();
        }
        if (m_thread.joinable())
            m_thread.join();
    }
    bool IsSilent(const PeerKey& key)
    {
        std::lock_guard guard(m_lock);
        return m_silent.count(key) != 0;
    }
    void MarkSilent(const PeerKey& key)
    {
        std::lock_guard guard(m_lock);
        if (m_bStop || !m_silent.insert(key).second)
            return;
        if (!m_bRunning) {
            // The former thread, if any, has seen nothing left to watch and ended.
            if (m_thread.joinable())
                m_thread.join();
            m_bRunning = true;
            m_thread = std::thread([this] { Run(); });
        }
    }
    void MarkAnswering(const PeerKey& key)
    {
        std::lock_guard guard(m_lock);
        m_silent.erase(key);
    }

private:
    struct Probe {
        std::unique_ptr<CRZmiSocket> sock;
        std::chrono::steady_clock::time_point nextTry{};
    };

    void Run()
    {
        std::map<PeerKey, Probe> probes; // this thread's own
        for (;;) {
            {
                std::unique_lock guard(m_lock);
                if (m_bStop || m_silent.empty()) {
                    m_bRunning = false;
                    return;
                }
                for (auto it = probes.begin(); it != probes.end();)
                    it = m_silent.count(it->first) ? std::next(it) : probes.erase(it);
                for (const PeerKey& key : m_silent)
                    probes.try_emplace(key);
            }
            const auto now = std::chrono::steady_clock::now();
            for (auto& [key, probe] : probes) {
                if (!probe.sock && now >= probe.nextTry) {
                    auto sock = std::make_unique<CRZmiSocket>();
                    if (sock->Create() && sock->SetTimeouts(kProbeMs) && sock->Connect(key.first.c_str(), key.second) &&
                        sock->SendMessage(kProbeRequest) != SOCKET_ERROR)
                        probe.sock = std::move(sock);
                    else
                        probe.nextTry = now + std::chrono::milliseconds(kProbeMs);
                    continue;
                }
                if (probe.sock && probe.sock->WaitReadable(0)) {
                    RZmiFrameLimits limits;
                    limits.nRetries = 1;
                    limits.nSleepStepMs = 0;
                    std::string reply;
                    if (probe.sock->ReceiveMessage(reply, limits) > 0) {
                        MarkAnswering(key.first.c_str(), key.second);
                    } else {
                        probe.nextTry = now + std::chrono::milliseconds(kProbeMs);
                    }
                    probe.sock.reset();
                }
            }
            std::unique_lock guard(m_lock);
            m_wake.wait_for(guard, kLookEvery, [this] { return m_bStop; });
        }
    }
    void MarkAnswering(const char* host, UINT port) { MarkAnswering(PeerKey(host, port)); }

    std::mutex m_lock;
    std::condition_variable m_wake;
    std::set<PeerKey> m_silent;
    bool m_bRunning = false;
    bool m_bStop = false;
    std::thread m_thread;
};

SilenceWatch& TheWatch()
{
    static SilenceWatch watch;
    return watch;
}

PeerKey KeyOf(LPCSTR lpszHost, UINT nPort)
{
    return PeerKey(lpszHost != nullptr ? lpszHost : "", nPort);
}

} // namespace

bool CRZmiPeerWatch::IsSilent(LPCSTR lpszHost, UINT nPort)
{
    return TheWatch().IsSilent(KeyOf(lpszHost, nPort));
}

void CRZmiPeerWatch::MarkSilent(LPCSTR lpszHost, UINT nPort)
{
    TheWatch().MarkSilent(KeyOf(lpszHost, nPort));
}

void CRZmiPeerWatch::MarkAnswering(LPCSTR lpszHost, UINT nPort)
{
    TheWatch().MarkAnswering(KeyOf(lpszHost, nPort));
}
