// MemoryHeader: the allocation functions of the kit's heap objects (plain heap).
#pragma once

#include <adapterkit/adapterkit_export.h>

#include <cstddef>

class ADAPTERKIT_EXPORT MemoryHeader {
public:
    static void* operator new(std::size_t size);
    static void operator delete(void* p) noexcept;
    static void* operator new[](std::size_t size);
    static void operator delete[](void* p) noexcept;
};
