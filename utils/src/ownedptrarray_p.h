// The RemoveAll of the owning pointer lists CBusObjs and COperations.
#pragma once

#include <afx/carray.h>

// Deletes every element through its virtual destructor, then empties the array.
template <class T> void DeleteOwnedElements(CArray<T*, T*>& array)
{
    for (INT_PTR i = 0; i < array.GetSize(); ++i) {
        delete array[i];
        array[i] = nullptr;
    }
    array.CArray<T*, T*>::RemoveAll();
}
