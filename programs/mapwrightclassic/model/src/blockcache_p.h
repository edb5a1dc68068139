// Freed blocks of one size kept for the next object of that size: reading a
// map makes thousands of attributes, inputs and links and freeing it frees
// them all, and the allocator's own work for blocks that size (sorting and
// joining them on every free and the next allocations) cost more than the
// objects' fields. At most a set number of blocks are kept; beyond, and
// for any other size, the global allocator serves. The sanitizer builds
// always use the global allocator, so that they still see every block used
// after its free or never freed.
#pragma once

#include <atomic>
#include <cstddef>
#include <new>
#include <thread>

#if defined(__SANITIZE_ADDRESS__)
#define MAPWRIGHTCLASSIC_BLOCKCACHE 0
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define MAPWRIGHTCLASSIC_BLOCKCACHE 0
#endif
#endif
#ifndef MAPWRIGHTCLASSIC_BLOCKCACHE
#define MAPWRIGHTCLASSIC_BLOCKCACHE 1
#endif

namespace mapwrightclassic {

class BlockCache {
public:
    BlockCache(std::size_t nSize, std::size_t nMaxKept) : m_nSize(nSize), m_nMaxKept(nMaxKept) {}

    void* Allocate(std::size_t nSize)
    {
#if MAPWRIGHTCLASSIC_BLOCKCACHE
        if (nSize == m_nSize) {
            Lock lock(m_busy);
            if (FreeBlock* p = m_pFirst) {
                m_pFirst = p->pNext;
                --m_nKept;
                // The next block's link is read by the next allocation, an
                // object's read later: in the cache by then.
                __builtin_prefetch(m_pFirst);
                return p;
            }
        }
#endif
        return ::operator new(nSize);
    }

    void Free(void* p, std::size_t nSize) noexcept
    {
#if MAPWRIGHTCLASSIC_BLOCKCACHE
        if (p != nullptr && nSize == m_nSize) {
            Lock lock(m_busy);
            if (m_nKept < m_nMaxKept) {
                m_pFirst = new (p) FreeBlock{m_pFirst};
                ++m_nKept;
                return;
            }
        }
#endif
        static_cast<void>(nSize);
        ::operator delete(p); // not the sized form: clang declares it only when asked to
    }

private:
    struct FreeBlock {
        FreeBlock* pNext;
    };
    // Held for a few instructions, nearly always by the one thread that
    // edits maps: one atomic exchange to take, a plain store to give back
    // (a mutex takes an atomic operation each way).
    class Lock {
    public:
        explicit Lock(std::atomic_flag& busy) noexcept : m_busy(busy)
        {
            while (m_busy.test_and_set(std::memory_order_acquire))
                std::this_thread::yield();
        }
        ~Lock() { m_busy.clear(std::memory_order_release); }
        Lock(const Lock&) = delete;
        Lock& operator=(const Lock&) = delete;

    private:
        std::atomic_flag& m_busy;
    };
    // Unused where the sanitizers keep the global allocator.
    [[maybe_unused]] const std::size_t m_nSize;
    [[maybe_unused]] const std::size_t m_nMaxKept;
    [[maybe_unused]] std::atomic_flag m_busy = ATOMIC_FLAG_INIT;
    [[maybe_unused]] FreeBlock* m_pFirst = nullptr;
    [[maybe_unused]] std::size_t m_nKept = 0;
};

// The cache of blocks of T's size, kept for the process (at most 8,192
// blocks); a class's operator new and delete take their blocks from it.
template <class T> BlockCache& BlocksOf()
{
    static auto* pCache = new BlockCache(sizeof(T), 8192);
    return *pCache;
}

} // namespace mapwrightclassic
