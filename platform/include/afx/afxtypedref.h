// AfxTypedPtrRef: what the typed pointer collections return for a writable
// element. It reads and writes the base collection's slot (CObject* or void*)
// as the typed pointer, so "arr[i] = p" and "arr[i]->Member()" work without
// reinterpreting the slot's type.
#pragma once

template <class TYPE, class BASE_TYPE> class AfxTypedPtrRef {
public:
    explicit AfxTypedPtrRef(BASE_TYPE& rSlot) : m_rSlot(rSlot) {}
    AfxTypedPtrRef(const AfxTypedPtrRef&) = default;
    AfxTypedPtrRef& operator=(TYPE p)
    {
        m_rSlot = p;
        return *this;
    }
    AfxTypedPtrRef& operator=(const AfxTypedPtrRef& other)
    {
        m_rSlot = other.m_rSlot;
        return *this;
    }
    operator TYPE() const { return static_cast<TYPE>(m_rSlot); }
    TYPE operator->() const { return static_cast<TYPE>(m_rSlot); }

private:
    BASE_TYPE& m_rSlot;
};
