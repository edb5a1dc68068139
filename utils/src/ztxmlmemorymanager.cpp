// ZTXmlMemoryManager: a bounded store of freed large blocks in front of the
// C heap.
#include <utils/ztxmlmemorymanager.h>

#include <xercesc/util/OutOfMemoryException.hpp>

#include <cstddef>
#include <cstdlib>
#include <mutex>
#include <new>
#include <vector>

#if defined(__SANITIZE_ADDRESS__)
#define ZT_ADDRESS_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define ZT_ADDRESS_SANITIZER 1
#endif
#endif

#if defined(ZT_ADDRESS_SANITIZER)
#include <sanitizer/asan_interface.h>
// A kept block is out of bounds for the sanitizer until it is handed out
// again, so a use after release inside a DOM block is still reported.
#define ZT_POISON(p, n) ASAN_POISON_MEMORY_REGION(p, n)
#define ZT_UNPOISON(p, n) ASAN_UNPOISON_MEMORY_REGION(p, n)
#else
#define ZT_POISON(p, n) ((void)(p), (void)(n))
#define ZT_UNPOISON(p, n) ((void)(p), (void)(n))
#endif

using namespace xercesc;

namespace {

// Every block starts with its usable size, keeping the caller's memory at the
// alignment malloc gives.
constexpr std::size_t kHeader = alignof(std::max_align_t) > sizeof(std::size_t) ? alignof(std::max_align_t)
                                                                                : sizeof(std::size_t);

std::size_t& SizeOf(char* pBlock)
{
    return *reinterpret_cast<std::size_t*>(pBlock);
}

} // namespace

struct ZTXmlMemoryManager::Impl {
    std::mutex lock;
    std::vector<char*> kept; // blocks (with their headers), newest last
    std::size_t nKeptBytes = 0;

    // Room for every block the bound allows, so keeping one never allocates.
    Impl() { kept.reserve(kMaxKeptBytes / kLargeBlock); }
};

ZTXmlMemoryManager& ZTXmlMemoryManager::Instance()
{
    static ZTXmlMemoryManager* const pManager = new ZTXmlMemoryManager;
    return *pManager;
}

ZTXmlMemoryManager::ZTXmlMemoryManager() : m_pImpl(new Impl) {}

ZTXmlMemoryManager::~ZTXmlMemoryManager()
{
    Trim();
    delete m_pImpl;
}

void* ZTXmlMemoryManager::allocate(XMLSize_t size)
{
    if (size >= kLargeBlock) {
        // A kept block serves a request of its own size or up to a quarter
        // smaller, so a small request never holds a much larger block.
        std::lock_guard guard(m_pImpl->lock);
        std::vector<char*>& kept = m_pImpl->kept;
        for (std::size_t i = kept.size(); i-- > 0;) {
            char* pBlock = kept[i];
            const std::size_t nSize = SizeOf(pBlock);
            if (nSize >= size && nSize - size <= nSize / 4) {
                kept[i] = kept.back();
                kept.pop_back();
                m_pImpl->nKeptBytes -= nSize;
                ZT_UNPOISON(pBlock + kHeader, nSize);
                return pBlock + kHeader;
            }
        }
    }
    if (size > static_cast<XMLSize_t>(-1) - kHeader)
        throw OutOfMemoryException();
    auto* pBlock = static_cast<char*>(std::malloc(kHeader + size));
    if (pBlock == nullptr)
        throw OutOfMemoryException();
    SizeOf(pBlock) = size;
    return pBlock + kHeader;
}

void ZTXmlMemoryManager::deallocate(void* p)
{
    if (p == nullptr)
        return;
    char* pBlock = static_cast<char*>(p) - kHeader;
    const std::size_t nSize = SizeOf(pBlock);
    if (nSize >= kLargeBlock) {
        std::lock_guard guard(m_pImpl->lock);
        if (m_pImpl->nKeptBytes + nSize <= kMaxKeptBytes) {
            ZT_POISON(pBlock + kHeader, nSize);
            m_pImpl->kept.push_back(pBlock);
            m_pImpl->nKeptBytes += nSize;
            return;
        }
    }
    std::free(pBlock);
}

std::size_t ZTXmlMemoryManager::KeptBytes() const
{
    std::lock_guard guard(m_pImpl->lock);
    return m_pImpl->nKeptBytes;
}

void ZTXmlMemoryManager::Trim()
{
    std::vector<char*> blocks;
    {
        std::lock_guard guard(m_pImpl->lock);
        blocks.swap(m_pImpl->kept);
        m_pImpl->nKeptBytes = 0;
    }
    for (char* pBlock : blocks) {
        ZT_UNPOISON(pBlock + kHeader, SizeOf(pBlock));
        std::free(pBlock);
    }
}
