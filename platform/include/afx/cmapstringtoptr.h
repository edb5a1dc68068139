// CMapStringToPtr: map from text to untyped pointers (not serializable).
#pragma once

#include <afx/cmap.h>

class PLATFORM_EXPORT CMapStringToPtr : public CMap<CString, const char*, void*, void*> {
    DECLARE_DYNAMIC(CMapStringToPtr)
public:
    explicit CMapStringToPtr(INT_PTR nBlockSize = 10) : CMap(nBlockSize) {}
};

// Deletes every value of a map that owns what it points to (each a T, a null
// value passed over) and empties the map.
template <class T> void DeleteValuesAndRemoveAll(CMapStringToPtr& map)
{
    for (POSITION pos = map.GetStartPosition(); pos != nullptr;) {
        CString strKey;
        void* pValue = nullptr;
        map.GetNextAssoc(pos, strKey, pValue);
        delete static_cast<T*>(pValue);
    }
    map.RemoveAll();
}
