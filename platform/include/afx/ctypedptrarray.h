// CTypedPtrArray<BASE_CLASS, TYPE>: a CObArray or CPtrArray whose elements
// are read and written as TYPE.
#pragma once

#include <afx/afxtypedref.h>
#include <afx/cobject.h>

#include <type_traits>
#include <utility>

// Narrows the base array's element interface to TYPE and leaves storage, growth and index handling
// to BASE_CLASS. Writes rely on the implicit conversion from TYPE to the base element, so an
// unrelated pointer type fails to compile, while reads cast back.
template <class BASE_CLASS, class TYPE> class CTypedPtrArray : public BASE_CLASS {
    using BaseElement = std::remove_reference_t<decltype(std::declval<BASE_CLASS&>().ElementAt(0))>;

public:
    using Ref = AfxTypedPtrRef<TYPE, BaseElement>;

    // The cast has no run-time check: an element stored through a BASE_CLASS reference must really
    // be a TYPE.
    TYPE GetAt(INT_PTR nIndex) const { return static_cast<TYPE>(BASE_CLASS::GetAt(nIndex)); }
    Ref ElementAt(INT_PTR nIndex) { return Ref(BASE_CLASS::ElementAt(nIndex)); }
    void SetAt(INT_PTR nIndex, TYPE ptr) { BASE_CLASS::SetAt(nIndex, ptr); }
    void SetAtGrow(INT_PTR nIndex, TYPE newElement) { BASE_CLASS::SetAtGrow(nIndex, newElement); }
    INT_PTR Add(TYPE newElement) { return BASE_CLASS::Add(newElement); }
    INT_PTR Append(const CTypedPtrArray& src) { return BASE_CLASS::Append(src); }
    void Copy(const CTypedPtrArray& src) { BASE_CLASS::Copy(src); }
    void InsertAt(INT_PTR nIndex, TYPE newElement, INT_PTR nCount = 1)
    {
        BASE_CLASS::InsertAt(nIndex, newElement, nCount);
    }
    void InsertAt(INT_PTR nStartIndex, CTypedPtrArray* pNewArray) { BASE_CLASS::InsertAt(nStartIndex, pNewArray); }
    TYPE operator[](INT_PTR nIndex) const { return GetAt(nIndex); }
    // Overload resolution picks this for a non-const array even when only reading; a const array
    // gets a plain TYPE.
    Ref operator[](INT_PTR nIndex) { return ElementAt(nIndex); }
};
