#include <srvlink2/callbackactivation.h>

#include <idlorb/orb.h>

#include <chrono>
#include <cstdio>

namespace srvlink2 {

void CallbackActivation::ServantRelease::operator()(PortableServer::ServantBase* servant) const noexcept
{
    servant->_remove_ref();
}

CallbackActivation::CallbackActivation(PortableServer::ServantBase* servant) : m_servant(servant) {}

CallbackActivation::~CallbackActivation()
{
    if (!Deactivate())
        (void)m_servant.release(); // a call still runs in it: leave it allocated
}

void CallbackActivation::Activate()
{
    std::lock_guard lock(m_mutex);
    if (m_closed)
        throw CORBA::BAD_INV_ORDER(0, CORBA::COMPLETED_NO);
    if (m_activation)
        return;
    // idlorb starts the process ORB with the settings on first use and
    // activates its POA manager.
    m_activation = std::make_unique<idlorb::ServantActivation>(m_servant.get());
}

bool CallbackActivation::IsActive() const
{
    std::lock_guard lock(m_mutex);
    return m_activation != nullptr;
}

CORBA::Object_ptr CallbackActivation::NewReference() const
{
    std::lock_guard lock(m_mutex);
    if (!m_activation)
        return CORBA::Object::_nil();
    return CORBA::Object::_duplicate(m_activation->reference());
}

bool CallbackActivation::Deactivate() noexcept
{
    std::unique_lock lock(m_mutex);
    m_closed = true;
    if (m_deactivating) {
        // Another thread deactivates: its outcome is ours. Bounded a little
        // beyond its own wait.
        const auto bound = std::chrono::milliseconds(idlorb::ServantActivation::kReleaseWaitMs + 5000);
        if (!m_deactivated.wait_for(lock, bound, [this] { return !m_deactivating; }))
            return false;
        return m_released;
    }
    if (!m_activation)
        return m_released;
    std::unique_ptr<idlorb::ServantActivation> activation = std::move(m_activation);
    m_deactivating = true;
    lock.unlock();

    // Calls arriving from now on get OBJECT_NOT_EXIST; the calls still
    // running in the servant are waited for, without the lock, so that
    // they may still use this object.
    const bool released = activation->deactivate();
    activation.reset();
    if (!released)
        std::fprintf(stderr, "srvlink2: a callback call did not end in time; its servant is kept.\n");

    lock.lock();
    m_released = released;
    m_deactivating = false;
    m_deactivated.notify_all();
    return released;
}

} // namespace srvlink2
