// ObjectArena: the business objects, containers and text blocks read from one
// record, allocated from a few large chunks that go back as a whole.
#pragma once

#include <atomic>
#include <cstddef>

class ObjectArena {
public:
    static constexpr size_t kChunkBytes = 64 * 1024;
    static constexpr size_t kMaxKeptChunks = 256; // 16 MB kept for the next records

    // While a scope lives, what its thread allocates through allocate() comes
    // from one arena; a scope inside another shares the outer one's arena.
    class Scope {
    public:
        Scope();
        ~Scope();
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;

    private:
        ObjectArena* m_arena = nullptr;
    };

    // `bytes` from the thread's arena (blocks larger than a quarter chunk and
    // allocations outside a scope come from the C heap). Throws std::bad_alloc.
    static void* allocate(size_t bytes);
    // Frees what allocate() gave, on any thread. An arena's chunks go back
    // to the pool when its scope has ended and its last block is freed.
    static void release(void* p) noexcept;

    // While a batch lives, the blocks its thread frees are counted on the
    // thread and taken from their arena's count in one step (when the freed
    // blocks move to another arena, and when the batch ends), so freeing an
    // object graph costs one atomic operation per arena instead of one per
    // block. A batch inside another adds to the outer one.
    class ReleaseBatch {
    public:
        ReleaseBatch() noexcept;
        ~ReleaseBatch();
        ReleaseBatch(const ReleaseBatch&) = delete;
        ReleaseBatch& operator=(const ReleaseBatch&) = delete;

    private:
        bool m_outer;
    };
    // The chunks the process-wide pool keeps for the next arenas.
    static size_t keptChunks();

private:
    ObjectArena() = default;
    ~ObjectArena();
    void* take(size_t size);
    void close() noexcept;
    void unref(size_t blocks) noexcept;

    // While the scope lives, blocks taken are counted on its thread alone and
    // m_refs holds a bias that frees can never count down to nothing; closing
    // the scope trades the bias for the count, leaving the live blocks.
    static constexpr size_t kScopeBias = static_cast<size_t>(-1) / 2;
    std::atomic<size_t> m_refs{kScopeBias};
    size_t m_taken = 0;
    void* m_chunks = nullptr; // each chunk starts with the link to the one before
    char* m_at = nullptr;
    char* m_end = nullptr;
};
