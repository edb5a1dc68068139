#include <srvlink2/domainstateregistration.h>

#include <srvlink2/callbackregistration.h>

#include <IdlStubs.hh>

#include <condition_variable>
#include <exception>
#include <mutex>

namespace srvlink2 {

// Everything the thread uses, shared with the session so that either may go
// first.
struct DomainStateRegistration::State {
    std::shared_ptr<CallbackActivation> callback;
    IdlStubs::IDomainStateManager_var manager;
    mutable std::mutex mutex;
    std::condition_variable ended;
    bool done = false;
    Outcome outcome = Outcome::Running;
    std::string error;
    IdlStubs::DomainStateListenerId id;
    IdlStubs::DomainStateListener listener;
};

DomainStateRegistration::DomainStateRegistration(std::shared_ptr<CallbackActivation> callback,
                                                 IdlStubs::IDomainStateManager_ptr manager,
                                                 const IdlStubs::DomainStateListenerId& id, const char* label,
                                                 std::chrono::milliseconds joinWait)
    : m_state(std::make_shared<State>()),
      m_joinWait(joinWait)
{
    m_state->callback = std::move(callback);
    m_state->manager = IdlStubs::IDomainStateManager::_duplicate(manager);
    m_state->id = id;
    m_state->listener.label = CORBA::string_dup(label ? label : "");
    m_thread = std::thread(Run, m_state);
}

DomainStateRegistration::~DomainStateRegistration()
{
    if (Join(m_joinWait))
        return;
    // The registration hangs in the server: take the callback out of
    // service now (a late registration then names a dead object) and let the
    // thread finish with its own share of the state.
    m_state->callback->Deactivate();
    m_thread.detach();
}

void DomainStateRegistration::Run(std::shared_ptr<State> state)
{
    Outcome outcome = Outcome::Failed;
    std::string error;
    try {
        state->callback->Activate();
        CORBA::Object_var ref = state->callback->NewReference();
        IdlStubs::DomainStateListenerId id;
        IdlStubs::DomainStateListener listener;
        {
            std::lock_guard lock(state->mutex);
            id = state->id;
            listener = state->listener;
        }
        AddDomainStateListener(state->manager.in(), id, listener, ref.in());
        std::lock_guard lock(state->mutex);
        state->id = id;
        state->listener = listener;
        outcome = Outcome::Registered;
    } catch (const CORBA::Exception& e) {
        error = e._name();
    } catch (const std::exception& e) {
        error = e.what();
    } catch (...) {
        error = "unknown exception";
    }
    std::lock_guard lock(state->mutex);
    state->outcome = outcome;
    state->error = error;
    state->done = true;
    state->ended.notify_all();
}

bool DomainStateRegistration::Join(std::chrono::milliseconds timeout)
{
    if (!m_thread.joinable())
        return true;
    {
        std::unique_lock lock(m_state->mutex);
        if (!m_state->ended.wait_for(lock, timeout, [this] { return m_state->done; }))
            return false;
    }
    m_thread.join();
    return true;
}

DomainStateRegistration::Outcome DomainStateRegistration::GetOutcome() const
{
    std::lock_guard lock(m_state->mutex);
    return m_state->outcome;
}

std::string DomainStateRegistration::GetError() const
{
    std::lock_guard lock(m_state->mutex);
    return m_state->error;
}

IdlStubs::DomainStateListener DomainStateRegistration::GetListener() const
{
    std::lock_guard lock(m_state->mutex);
    return m_state->listener;
}

bool DomainStateRegistration::Unregister()
{
    if (m_thread.joinable())
        return false;
    IdlStubs::DomainStateListener listener;
    {
        std::lock_guard lock(m_state->mutex);
        if (m_state->outcome != Outcome::Registered)
            return false;
        listener = m_state->listener;
    }
    m_state->manager->IremoveListener(listener);
    return true;
}

} // namespace srvlink2
