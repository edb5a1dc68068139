// CTypedPtrMap<BASE_CLASS, KEY, VALUE>: a pointer-valued map (CMapStringToPtr,
// CMapStringToOb, CMapPtrToPtr, CMapWordToPtr...) whose values are read and
// written as VALUE.
#pragma once

#include <afx/afxtypedref.h>
#include <afx/cobject.h>

// Puts typed values, and typed keys where KEY is used, over a pointer map that does the storing
// and searching. Values convert implicitly on the way in and are cast, unchecked, on the way out.
template <class BASE_CLASS, class KEY, class VALUE> class CTypedPtrMap : public BASE_CLASS {
    using BaseKey = typename BASE_CLASS::BASE_KEY;
    using BaseArgKey = typename BASE_CLASS::BASE_ARG_KEY;
    using BaseValue = typename BASE_CLASS::BASE_VALUE;

public:
    using Ref = AfxTypedPtrRef<VALUE, BaseValue>;

    explicit CTypedPtrMap(INT_PTR nBlockSize = 10) : BASE_CLASS(nBlockSize) {}

    BOOL Lookup(BaseArgKey key, VALUE& rValue) const
    {
        // The base fills a BaseValue&, which cannot bind to a VALUE, hence the local.
        BaseValue value{};
        // A missing key returns here, so rValue keeps what the caller had in it.
        if (!BASE_CLASS::Lookup(key, value))
            return FALSE;
        rValue = static_cast<VALUE>(value);
        return TRUE;
    }
    Ref operator[](BaseArgKey key) { return Ref(BASE_CLASS::operator[](key)); }
    void SetAt(KEY key, VALUE newValue) { BASE_CLASS::SetAt(key, newValue); }
    BOOL RemoveKey(KEY key) { return BASE_CLASS::RemoveKey(key); }
    void GetNextAssoc(POSITION& rPosition, KEY& rKey, VALUE& rValue) const
    {
        BaseKey key{};
        BaseValue value{};
        BASE_CLASS::GetNextAssoc(rPosition, key, value);
        // KEY must hold its own data: key is a local, and a pointer into it would dangle after the
        // return.
        rKey = static_cast<KEY>(key);
        rValue = static_cast<VALUE>(value);
    }
};
