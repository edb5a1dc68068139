#include <srvlink2/callbackactivation.h>

#include <cstdio>

namespace srvlink2 {

void OrbServantHold::Add() noexcept
{
    std::lock_guard lock(m_mutex);
    ++m_count;
}

void OrbServantHold::Remove() noexcept
{
    std::lock_guard lock(m_mutex);
    if (m_count > 0 && --m_count == 0)
        m_released.notify_all();
}

CORBA::ULong OrbServantHold::Count() const noexcept
{
    std::lock_guard lock(m_mutex);
    return m_count;
}

bool OrbServantHold::WaitReleased(std::chrono::milliseconds timeout) const
{
    std::unique_lock lock(m_mutex);
    return m_released.wait_for(lock, timeout, [this] { return m_count == 0; });
}

CallbackActivation::CallbackActivation(PortableServer::ServantBase* servant, const OrbServantHold& hold)
    : m_servant(servant), m_hold(hold)
{
}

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
    // The process ORB's root POA, with its manager active (idlorb starts
    // the ORB with the settings on first use and activates the manager).
    idlorb::orb();
    m_activation.emplace(m_servant.get());
}

bool CallbackActivation::IsActive() const
{
    std::lock_guard lock(m_mutex);
    return m_activation.has_value();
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
    std::lock_guard lock(m_mutex);
    m_closed = true;
    // Calls arriving from now on get OBJECT_NOT_EXIST.
    m_activation.reset();
    if (m_hold.WaitReleased(kReleaseWait))
        return true;
    std::fprintf(stderr, "srvlink2: a callback call did not end within %lld ms; its servant is kept.\n",
                 static_cast<long long>(kReleaseWait.count()));
    return false;
}

} // namespace srvlink2
