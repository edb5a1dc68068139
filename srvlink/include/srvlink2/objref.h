// ObjRef<X_ptr>: an owned reference to a server object, the holder the
// repository object model keeps its references in. It owns one reference
// exactly as IdlStubs::X_var does (a _ptr assigned to it is taken over, a
// copy is a new reference, the destructor gives it back, nil is the
// interface's own nil reference), but needs only the protocol's forward
// declarations: the reference operations are compiled once, in the
// protocol's library. So a header can hold references without the whole
// generated protocol, and only the files that call the server include it.
#pragma once

#include <IdlStubsFwd.hh>

namespace srvlink2 {

template <class Ptr> class ObjRef {
    using Ops = idlref::RefOps<Ptr>;

public:
    ObjRef() : m_ref(Ops::Nil()) {}
    // Takes over ref (which the caller gave up), as X_var does.
    ObjRef(Ptr ref) noexcept : m_ref(ref) {} // NOLINT: implicit, as X_var
    ObjRef(const ObjRef& other) : m_ref(Ops::Duplicate(other.m_ref)) {}
    ~ObjRef() { Ops::Release(m_ref); }

    // Gives the reference held back and takes over ref.
    ObjRef& operator=(Ptr ref)
    {
        Ops::Release(m_ref);
        m_ref = ref;
        return *this;
    }
    ObjRef& operator=(const ObjRef& other)
    {
        if (this != &other) {
            Ptr copy = Ops::Duplicate(other.m_ref);
            Ops::Release(m_ref);
            m_ref = copy;
        }
        return *this;
    }

    // Nothing else converts: an X_var (or a holder of another interface)
    // would hand over its pointer without a reference of its own, and the
    // holder would give back what it never owned. Assign X::_duplicate(v)
    // or v._retn() instead.
    template <class Other> ObjRef(const Other&) = delete;
    template <class Other> ObjRef& operator=(const Other&) = delete;

    // The reference held, still owned by the holder.
    Ptr in() const noexcept { return m_ref; }
    Ptr operator->() const noexcept { return m_ref; }
    bool is_nil() const { return Ops::IsNil(m_ref); }
    // Gives the reference held back; the caller fills in a new one.
    Ptr& out()
    {
        Ops::Release(m_ref);
        m_ref = Ops::Nil();
        return m_ref;
    }
    // Hands the reference held to the caller and keeps nil.
    Ptr _retn()
    {
        Ptr ref = m_ref;
        m_ref = Ops::Nil();
        return ref;
    }

private:
    Ptr m_ref;
};

} // namespace srvlink2
