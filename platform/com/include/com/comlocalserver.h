// The host of a local server's class object (in place of the module and
// class factory of the platform's template library). It serves the class
// object on the class's socket, counts the references that clients hold,
// runs the objects' calls on the main thread (a single-threaded apartment)
// and ends the run loop when the last client lets go.
#pragma once

#include <com/objbase.h>

#include <ComTransport.hh>

#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>

class PLATFORMCOM_EXPORT CComLocalServer {
public:
    // Makes an object for a creation request (on the main thread): returns
    // S_OK with a new reference to it (counted with Lock), or an error.
    using Creator = std::function<HRESULT(REFIID riid, ComTransport::Unknown_ptr& instance)>;

    CComLocalServer();
    ~CComLocalServer();
    CComLocalServer(const CComLocalServer&) = delete;
    CComLocalServer& operator=(const CComLocalServer&) = delete;

    // Takes the class's socket: checks the per-user folder, makes sure no
    // other instance serves the class (waiting a little for one that is
    // ending), starts the ORB on the socket and serves the class object.
    // S_OK; S_FALSE when another instance serves the class; E_ACCESSDENIED
    // when the folder is refused (reason in *error); E_FAIL otherwise.
    HRESULT Start(REFCLSID rclsid, Creator creator, std::string* error = nullptr);

    // The server's ORB (valid between Start and the end of Run).
    CORBA::ORB_ptr orb() const { return m_orb.in(); }

    // Module lock count: every reference a client holds and every object.
    LONG Lock();
    LONG Unlock();

    // Runs fn on the main thread (inside Run) and waits for it; called from
    // the ORB's threads. False when the server is ending and fn did not run.
    bool RunInApartment(const std::function<void()>& fn);

    // Runs the calls of the apartment until the lock count falls to 0 after
    // a first client came, or until idleLimitMs pass without any client.
    // Then stops serving and removes the socket.
    void Run(unsigned long idleLimitMs);

private:
    class Factory;
    void Stop();

    CLSID m_clsid{};
    Creator m_creator;
    CORBA::ORB_var m_orb;
    std::unique_ptr<Factory> m_factory;
    std::string m_socket;
    int m_lockFd = -1;

    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::deque<std::function<void()>*> m_work;
    LONG m_locks = 0;
    bool m_everLocked = false;
    bool m_stopping = false;
};
