// The server session's callback thread: it brings the session's domain-state
// callback into service and registers it with the server's domain-state
// manager, then ends. The session joins it with a time-out; a thread that
// does not end in time is never killed: it holds only shared state of its
// own, so it may finish later on its own.
#pragma once

#include <srvlink2/callbackactivation.h>
#include <srvlink2/srvlink2_export.h>

#include <IdlStubsFwd.hh>

#include <chrono>
#include <memory>
#include <string>
#include <thread>

namespace srvlink2 {

class SRVLINK2_EXPORT DomainStateRegistration {
public:
    enum class Outcome { Running, Registered, Failed };

    // How long the destructor waits for the thread unless told otherwise.
    static constexpr std::chrono::milliseconds kJoinWait{10000};

    // Starts the thread: callback->Activate(), then AddDomainStateListener
    // with a copy of id and a listener record labelled label. joinWait is
    // how long the destructor waits for the thread.
    DomainStateRegistration(std::shared_ptr<CallbackActivation> callback, IdlStubs::IDomainStateManager_ptr manager,
                            const IdlStubs::DomainStateListenerId& id, const char* label,
                            std::chrono::milliseconds joinWait = kJoinWait);
    DomainStateRegistration(const DomainStateRegistration&) = delete;
    DomainStateRegistration& operator=(const DomainStateRegistration&) = delete;
    // Joins the thread (up to joinWait). When it still runs, takes the
    // callback out of service so that nothing of the session is reached
    // through it, and lets the thread end on its own.
    ~DomainStateRegistration();

    // Waits up to timeout for the thread to end; true when it has ended and
    // was joined.
    bool Join(std::chrono::milliseconds timeout);
    Outcome GetOutcome() const;
    // Why the registration failed (the exception's name), else empty.
    std::string GetError() const;
    // The listener record as registered (meaningful once Registered).
    IdlStubs::DomainStateListener GetListener() const;
    // IDomainStateManager::IremoveListener with the registered record, once
    // the thread has been joined and the registration succeeded; false
    // otherwise. Throws what the server call throws.
    bool Unregister();

private:
    struct State;
    static void Run(std::shared_ptr<State> state);

    std::shared_ptr<State> m_state;
    std::chrono::milliseconds m_joinWait;
    std::thread m_thread;
};

} // namespace srvlink2
