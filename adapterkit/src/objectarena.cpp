// ObjectArena: blocks are carved from 64 KB chunks, each block after a small
// header naming its arena. Freeing a block only counts it; the arena's chunks
// go back to a bounded process-wide pool when the last block is freed, so a
// connector that reads a record for every event reuses the same chunks instead
// of giving the pages of a large object graph back to the kernel (the C heap
// trims its top when a large free run gathers there) and faulting them in again.
#include "objectarena.h"

#include <cstdlib>
#include <mutex>
#include <new>
#include <vector>

#if defined(__SANITIZE_ADDRESS__)
#define AK_ADDRESS_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define AK_ADDRESS_SANITIZER 1
#endif
#endif

#if defined(AK_ADDRESS_SANITIZER)
#include <sanitizer/asan_interface.h>
// Memory of a freed block and of a kept chunk is out of bounds for the
// sanitizer until it is handed out again, so a use after free is still reported.
#define AK_POISON(p, n) ASAN_POISON_MEMORY_REGION(p, n)
#define AK_UNPOISON(p, n) ASAN_UNPOISON_MEMORY_REGION(p, n)
#else
#define AK_POISON(p, n) ((void)(p), (void)(n))
#define AK_UNPOISON(p, n) ((void)(p), (void)(n))
#endif

namespace {
struct Header {
    ObjectArena* arena; // null: the block is a C heap allocation of its own
    size_t bytes;
};
constexpr size_t kAlign = alignof(std::max_align_t) > 16 ? alignof(std::max_align_t) : 16;
constexpr size_t kHeader = (sizeof(Header) + kAlign - 1) / kAlign * kAlign;
// Each chunk starts with the link to the arena's chunk before it.
constexpr size_t kLink = kAlign;

// Initial-exec: the arena's thread state is reached without a call into the
// dynamic linker on every block taken and freed.
#define AK_FAST_TLS __attribute__((tls_model("initial-exec")))
AK_FAST_TLS thread_local ObjectArena* t_current = nullptr;

// The frees of the thread's live ReleaseBatch not yet taken from `arena`.
// While blocks are counted here, the arena's own count stays above them, so
// the arena cannot go before the batch hands them over.
struct PendingFrees {
    bool active = false;
    ObjectArena* arena = nullptr;
    size_t blocks = 0;
};
AK_FAST_TLS thread_local PendingFrees t_pending;

class ChunkPool {
public:
    static ChunkPool& instance()
    {
        // Never destroyed, so an object freed late at exit still finds it.
        static ChunkPool* const pool = new ChunkPool;
        return *pool;
    }

    void* take()
    {
        {
            std::lock_guard guard(m_lock);
            if (!m_kept.empty()) {
                void* chunk = m_kept.back();
                m_kept.pop_back();
                return chunk;
            }
        }
        void* chunk = std::malloc(ObjectArena::kChunkBytes);
        if (!chunk)
            throw std::bad_alloc();
        AK_POISON(chunk, ObjectArena::kChunkBytes);
        return chunk;
    }

    void give(void* chunk) noexcept
    {
        AK_POISON(chunk, ObjectArena::kChunkBytes);
        {
            std::lock_guard guard(m_lock);
            if (m_kept.size() < ObjectArena::kMaxKeptChunks) {
                m_kept.push_back(chunk);
                return;
            }
        }
        AK_UNPOISON(chunk, ObjectArena::kChunkBytes);
        std::free(chunk);
    }

    size_t kept()
    {
        std::lock_guard guard(m_lock);
        return m_kept.size();
    }

private:
    // Room for every chunk the bound allows, so keeping one never allocates.
    ChunkPool() { m_kept.reserve(ObjectArena::kMaxKeptChunks); }

    std::mutex m_lock;
    std::vector<void*> m_kept;
};
} // namespace

ObjectArena::Scope::Scope()
{
    if (!t_current) {
        m_arena = new ObjectArena;
        t_current = m_arena;
    }
}

ObjectArena::Scope::~Scope()
{
    if (m_arena) {
        t_current = nullptr;
        m_arena->close();
    }
}

ObjectArena::~ObjectArena()
{
    ChunkPool& pool = ChunkPool::instance();
    while (void* chunk = m_chunks) {
        AK_UNPOISON(chunk, kLink);
        m_chunks = *static_cast<void**>(chunk);
        pool.give(chunk);
    }
}

void* ObjectArena::take(size_t size)
{
    if (static_cast<size_t>(m_end - m_at) < size) {
        void* chunk = ChunkPool::instance().take();
        AK_UNPOISON(chunk, kLink);
        *static_cast<void**>(chunk) = m_chunks;
        m_chunks = chunk;
        m_at = static_cast<char*>(chunk) + kLink;
        m_end = static_cast<char*>(chunk) + kChunkBytes;
    }
    char* block = m_at;
    m_at += size;
    ++m_taken;
    return block;
}

void ObjectArena::close() noexcept
{
    const size_t change = m_taken - kScopeBias; // wraps: adds m_taken, takes the bias away
    if (m_refs.fetch_add(change, std::memory_order_acq_rel) + change == 0)
        delete this;
}

void ObjectArena::unref(size_t blocks) noexcept
{
    if (m_refs.fetch_sub(blocks, std::memory_order_acq_rel) == blocks)
        delete this;
}

ObjectArena::ReleaseBatch::ReleaseBatch() noexcept : m_outer(!t_pending.active)
{
    t_pending.active = true;
}

ObjectArena::ReleaseBatch::~ReleaseBatch()
{
    if (!m_outer)
        return;
    PendingFrees& pending = t_pending;
    ObjectArena* arena = pending.arena;
    const size_t blocks = pending.blocks;
    pending = PendingFrees{};
    if (arena)
        arena->unref(blocks);
}

void* ObjectArena::allocate(size_t bytes)
{
    ObjectArena* arena = t_current;
    const size_t size = bytes <= kChunkBytes / 4 ? (kHeader + bytes + kAlign - 1) / kAlign * kAlign : 0;
    char* block;
    if (arena && size != 0) {
        block = static_cast<char*>(arena->take(size));
        AK_UNPOISON(block, kHeader + bytes);
    } else {
        if (bytes > static_cast<size_t>(-1) - kHeader)
            throw std::bad_alloc();
        block = static_cast<char*>(std::malloc(kHeader + bytes));
        if (!block)
            throw std::bad_alloc();
        arena = nullptr;
    }
    *reinterpret_cast<Header*>(block) = Header{arena, bytes};
    return block + kHeader;
}

void ObjectArena::release(void* p) noexcept
{
    if (!p)
        return;
    char* block = static_cast<char*>(p) - kHeader;
    const Header header = *reinterpret_cast<Header*>(block);
    if (!header.arena) {
        std::free(block);
        return;
    }
    AK_POISON(block, kHeader + header.bytes);
    PendingFrees& pending = t_pending;
    if (!pending.active) {
        header.arena->unref(1);
        return;
    }
    if (pending.arena != header.arena) {
        if (pending.arena)
            pending.arena->unref(pending.blocks);
        pending.arena = header.arena;
        pending.blocks = 0;
    }
    ++pending.blocks;
}

size_t ObjectArena::keptChunks()
{
    return ChunkPool::instance().kept();
}
