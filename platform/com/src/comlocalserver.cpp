// The class object host of a local server.
#include <com/comfolder.h>
#include <com/comlocalserver.h>

#include "comprivate_p.h"

#include <cerrno>
#include <chrono>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/un.h>
#include <thread>
#include <unistd.h>

namespace {
// How long a starting instance waits for one that is ending to give up the class.
constexpr auto kTakeOverLimit = std::chrono::seconds(5);
constexpr auto kTakeOverPoll = std::chrono::milliseconds(50);

} // namespace

// Receives creation requests on the ORB's threads and passes them to the creator on the main
// thread.
class CComLocalServer::Factory : public POA_ComTransport::ClassFactory {
public:
    explicit Factory(CComLocalServer& server) : m_server(server) {}

    CORBA::Long CreateInstance(const char* iid, ComTransport::Unknown_out instance) override
    {
        // Set first, so each error return hands back a nil reference.
        instance = ComTransport::Unknown::_nil();
        IID riid{};
        if (!GuidFromString(iid, riid))
            return E_INVALIDARG;
        HRESULT hr = CO_E_SERVER_STOPPING;
        ComTransport::Unknown_ptr made = ComTransport::Unknown::_nil();
        // The lambda writes to hr and made on this stack. That holds because RunInApartment does
        // not return before the job has finished.
        if (!m_server.RunInApartment([&] { hr = m_server.m_creator(riid, made); }))
            return CO_E_SERVER_STOPPING;
        if (SUCCEEDED(hr))
            instance = made;
        return hr;
    }

private:
    CComLocalServer& m_server;
};

CComLocalServer::CComLocalServer() = default;

CComLocalServer::~CComLocalServer()
{
    // The socket goes before the lock is given up. In the other order, a successor could already
    // have made its own socket under this name, and Stop would remove it.
    Stop();
    if (m_lockFd >= 0)
        ::close(m_lockFd);
}

HRESULT CComLocalServer::Start(REFCLSID rclsid, Creator creator, std::string* error)
{
    auto fail = [&](HRESULT hr, const std::string& why) {
        if (error)
            *error = why;
        return hr;
    };
    m_clsid = rclsid;
    m_creator = std::move(creator);
    if (std::string refused = ComPrepareSocketFolder(); !refused.empty())
        return fail(E_ACCESSDENIED, refused);
    m_socket = ComSocketPath(rclsid);
    // Equal length is refused too, as sun_path also needs room for the closing zero.
    if (m_socket.size() >= sizeof(sockaddr_un::sun_path))
        return fail(E_FAIL, m_socket + ": the path is too long for a socket");

    // One instance per class: the one that holds the lock file serves it.
    const std::string lockPath = ComSocketFolderPath() + "/" + ComObjectKey(rclsid) + ".lock";
    // Close-on-exec matters: a program started from here would otherwise inherit the descriptor
    // and keep the class locked after this server has ended.
    m_lockFd = ::open(lockPath.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (m_lockFd < 0)
        return fail(E_FAIL, lockPath + ": " + std::strerror(errno));
    const auto giveUp = std::chrono::steady_clock::now() + kTakeOverLimit;
    while (::flock(m_lockFd, LOCK_EX | LOCK_NB) != 0) {
        if (errno != EWOULDBLOCK && errno != EINTR)
            return fail(E_FAIL, lockPath + ": " + std::strerror(errno));
        // S_FALSE passes the SUCCEEDED test, so callers must compare with S_OK to know that they
        // serve the class.
        if (std::chrono::steady_clock::now() >= giveUp)
            return fail(S_FALSE, "another instance serves the class");
        std::this_thread::sleep_for(kTakeOverPoll);
    }
    // A socket left by an instance that ended without cleaning up.
    ::unlink(m_socket.c_str());

    try {
        // The client's corbaloc address names this same socket path.
        const std::string endPoint = "giop:unix:" + m_socket;
        const char* options[][2] = {
            {"endPoint", endPoint.c_str()}, {"unixTransportPermission", "600"}, {nullptr, nullptr}};
        int argc = 0;
        m_orb = CORBA::ORB_init(argc, nullptr, "omniORB4", options);
        CORBA::Object_var rootObj = m_orb->resolve_initial_references("RootPOA");
        PortableServer::POA_var root = PortableServer::POA::_narrow(rootObj.in());
        // Objects in omniORB's INS adapter are reachable by their plain id, which lets a client
        // build the address from the class id alone.
        CORBA::Object_var insObj = m_orb->resolve_initial_references("omniINSPOA");
        PortableServer::POA_var ins = PortableServer::POA::_narrow(insObj.in());
        m_factory = std::make_unique<Factory>(*this);
        PortableServer::ObjectId_var id = PortableServer::string_to_ObjectId(ComObjectKey(rclsid).c_str());
        ins->activate_object_with_id(id.in(), m_factory.get());
        // Requests are let in after the factory is registered, so an early client does not find
        // the class object missing.
        root->the_POAManager()->activate();
        ins->the_POAManager()->activate();
    } catch (const CORBA::Exception& e) {
        // The ORB may already exist when a later step throws; the destructor's Stop then shuts it
        // down.
        return fail(E_FAIL, std::string("the ORB did not start: ") + e._name());
    }
    return S_OK;
}

LONG CComLocalServer::Lock()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_everLocked = true;
    return ++m_locks;
}

// With two locks, the first call leaves 1 and the second reaches 0 and ends the server. m_stopping
// is not cleared again, so a later Lock does not revive it. A surplus call before any Lock changes
// nothing.
LONG CComLocalServer::Unlock()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    if (m_locks > 0)
        --m_locks;
    // The last client let go: the server ends.
    if (m_locks == 0 && m_everLocked) {
        m_stopping = true;
        m_wake.notify_all();
    }
    return m_locks;
}

// The queue holds the address of the local job, so this frame has to stay until the run loop has
// emptied it. Calling this from the thread inside Run would block forever, since that thread is
// the one that runs the jobs.
bool CComLocalServer::RunInApartment(const std::function<void()>& fn)
{
    std::function<void()> job = fn;
    std::unique_lock<std::mutex> lock(m_mutex);
    if (m_stopping)
        return false;
    m_work.push_back(&job);
    // The run loop and the waiting callers share one condition variable; waking a single thread
    // could pick the wrong one.
    m_wake.notify_all();
    // The run loop marks the job through its function's address.
    m_wake.wait(lock, [&] { return !job; });
    return true;
}

void CComLocalServer::Run(unsigned long idleLimitMs)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(idleLimitMs);
    std::unique_lock<std::mutex> lock(m_mutex);
    for (;;) {
        // Work is looked at before m_stopping, so jobs queued before the end still get their
        // result.
        if (!m_work.empty()) {
            std::function<void()>* fn = m_work.front();
            m_work.pop_front();
            // The job runs without the mutex, because the creator calls Lock, which takes it.
            lock.unlock();
            (*fn)();
            lock.lock();
            *fn = nullptr; // done: the waiting caller returns
            m_wake.notify_all();
            continue;
        }
        if (m_stopping)
            break;
        // The idle limit applies until the first Lock. A creation that fails without locking does
        // not extend it, and a limit of 0 ends the loop as soon as no work is queued.
        if (!m_everLocked && std::chrono::steady_clock::now() >= deadline) {
            m_stopping = true;
            break;
        }
        if (m_everLocked)
            m_wake.wait(lock);
        else
            m_wake.wait_until(lock, deadline);
    }
    // Jobs that came in while stopping still run, so no caller waits forever.
    while (!m_work.empty()) {
        std::function<void()>* fn = m_work.front();
        m_work.pop_front();
        lock.unlock();
        (*fn)();
        lock.lock();
        *fn = nullptr;
    }
    m_wake.notify_all();
    // Stop waits for running calls, and those may need the mutex in Unlock or to leave
    // RunInApartment; holding it here would deadlock.
    lock.unlock();
    Stop();
}

void CComLocalServer::Stop()
{
    // Nil when Start got no ORB or when Stop has already run. An instance that lost the class to
    // another therefore does not remove the other's socket.
    if (CORBA::is_nil(m_orb.in()))
        return;
    try {
        // Waits for the calls still running (the last Release among them).
        m_orb->shutdown(true);
        m_orb->destroy();
    } catch (const CORBA::Exception&) {}
    m_orb = CORBA::ORB::_nil();
    ::unlink(m_socket.c_str());
}
