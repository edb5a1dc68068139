// Bringing a callback servant into service on the process ORB and taking it
// out again before the data it points to goes away.
//
// The owner keeps a CallbackService next to the data its servant uses (and
// declared after that data, so that it is destroyed first). Destroying it, or
// Deactivate(), deactivates the servant: calls that arrive later get
// OBJECT_NOT_EXIST. It then waits until the calls still running in the
// servant have ended, and only then frees the servant; so no call ever runs
// in freed memory.
#pragma once

#include <srvlink2/srvlink2_export.h>

#include <IdlStubsFwd.hh>

#include <condition_variable>
#include <memory>
#include <mutex>
#include <utility>

namespace PortableServer {
class ServantBase;
}

namespace idlorb {
class ServantActivation;
}

namespace srvlink2 {

// The servant-independent part of CallbackService. Thread-safe; no lock is
// held while deactivation waits, so a running call may ask this object
// (IsActive, NewReference) or its owner for anything meanwhile.
class SRVLINK2_EXPORT CallbackActivation {
public:
    CallbackActivation(const CallbackActivation&) = delete;
    CallbackActivation& operator=(const CallbackActivation&) = delete;
    // Deactivates, then frees the servant once no call runs in it.
    virtual ~CallbackActivation();

    // Activates the servant on the process ORB (idlorb::ServantActivation)
    // and makes sure its POA manager is active. Does nothing when already
    // active. Throws CORBA::Exception on failure, and CORBA::BAD_INV_ORDER
    // after Deactivate (a servant never comes back).
    void Activate();
    bool IsActive() const;
    // A new reference to the servant's object (the caller releases it); nil
    // when not active.
    CORBA::Object_ptr NewReference() const;
    // Takes the servant out of service (calls arriving later get
    // OBJECT_NOT_EXIST) and waits, up to
    // idlorb::ServantActivation::kReleaseWaitMs, for the calls running in
    // it; a second caller meanwhile waits for the first one's outcome. When
    // the wait times out, or Deactivate is called from within one of the
    // servant's own calls, the servant is left allocated (never freed under
    // a running call) and false is returned.
    bool Deactivate() noexcept;

protected:
    explicit CallbackActivation(PortableServer::ServantBase* servant);

private:
    // Gives the owner's reference back; the servant goes with the last one.
    struct ServantRelease {
        void operator()(PortableServer::ServantBase* servant) const noexcept;
    };

    std::unique_ptr<PortableServer::ServantBase, ServantRelease> m_servant;
    mutable std::mutex m_mutex;
    std::condition_variable m_deactivated;
    std::unique_ptr<idlorb::ServantActivation> m_activation;
    bool m_closed = false;
    bool m_deactivating = false;
    bool m_released = true; // the outcome of the deactivation
};

// A servant of type Servant, constructed with the given arguments, owned by
// this object and served on the root POA while active.
template <class Servant> class CallbackService final : public CallbackActivation {
public:
    template <class... Args>
    explicit CallbackService(Args&&... args) : CallbackService(new Servant(std::forward<Args>(args)...), 0)
    {}

    // The servant (for the owner to set it up before activation).
    Servant& GetServant() const noexcept { return *m_servant; }

private:
    CallbackService(Servant* servant, int) : CallbackActivation(servant), m_servant(servant) {}
    Servant* m_servant;
};

} // namespace srvlink2
