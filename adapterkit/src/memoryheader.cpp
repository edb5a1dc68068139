/*
 * Passes the class's own new and delete, single and array, straight to the matching global
 * operators, adding nothing.
 */
#include <adapterkit/memoryheader.h>

#include <new>

void* MemoryHeader::operator new(std::size_t size)
{
    return ::operator new(size);
}

void MemoryHeader::operator delete(void* p) noexcept
{
    ::operator delete(p);
}

void* MemoryHeader::operator new[](std::size_t size)
{
    return ::operator new[](size);
}

void MemoryHeader::operator delete[](void* p) noexcept
{
    ::operator delete[](p);
}
