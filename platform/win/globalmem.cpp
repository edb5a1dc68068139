// Global memory blocks. Each handle is the address of a small header that
// precedes the bytes; a set of live handles lets the calls refuse handles
// that were never allocated or are already freed instead of touching them.
#include <win/globalmem.h>

#include <cstdlib>
#include <cstring>
#include <mutex>
#include <new>
#include <unordered_set>

namespace {

struct Block {
    std::size_t size;
    long locks;
    alignas(std::max_align_t) unsigned char data[1];
};

std::mutex g_mutex;
std::unordered_set<Block*>& liveBlocks()
{
    static auto* blocks = new std::unordered_set<Block*>; // outlives static destructors
    return *blocks;
}

Block* findBlock(HGLOBAL hMem)
{
    auto* block = static_cast<Block*>(hMem);
    return liveBlocks().count(block) ? block : nullptr;
}

} // namespace

HGLOBAL GlobalAlloc(UINT uFlags, std::size_t dwBytes)
{
    const std::size_t header = offsetof(Block, data);
    void* raw = std::malloc(header + (dwBytes ? dwBytes : 1));
    if (raw == nullptr)
        return nullptr;
    auto* block = static_cast<Block*>(raw);
    block->size = dwBytes;
    block->locks = 0;
    if (uFlags & GMEM_ZEROINIT)
        std::memset(block->data, 0, dwBytes);
    try {
        std::lock_guard<std::mutex> lock(g_mutex);
        liveBlocks().insert(block);
    } catch (const std::bad_alloc&) {
        std::free(raw);
        return nullptr;
    }
    return block;
}

void* GlobalLock(HGLOBAL hMem)
{
    std::lock_guard<std::mutex> lock(g_mutex);
    Block* block = findBlock(hMem);
    if (block == nullptr)
        return nullptr;
    ++block->locks;
    return block->data;
}

BOOL GlobalUnlock(HGLOBAL hMem)
{
    std::lock_guard<std::mutex> lock(g_mutex);
    Block* block = findBlock(hMem);
    if (block == nullptr || block->locks == 0)
        return FALSE;
    return --block->locks > 0 ? TRUE : FALSE;
}

std::size_t GlobalSize(HGLOBAL hMem)
{
    std::lock_guard<std::mutex> lock(g_mutex);
    Block* block = findBlock(hMem);
    return block ? block->size : 0;
}

HGLOBAL GlobalFree(HGLOBAL hMem)
{
    if (hMem == nullptr)
        return nullptr;
    {
        std::lock_guard<std::mutex> lock(g_mutex);
        if (liveBlocks().erase(static_cast<Block*>(hMem)) == 0)
            return hMem;
    }
    std::free(hMem);
    return nullptr;
}
