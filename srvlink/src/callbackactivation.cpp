#include <srvlink2/callbackactivation.h>

#include <cstdio>

namespace srvlink2 {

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
    if (!m_activation)
        return true;
    // Calls arriving from now on get OBJECT_NOT_EXIST; the calls still
    // running in the servant are waited for.
    const bool released = m_activation->deactivate();
    m_activation.reset();
    if (!released)
        std::fprintf(stderr, "srvlink2: a callback call did not end in time; its servant is kept.\n");
    return released;
}

} // namespace srvlink2
