// The memory of the suite's DOM documents, parsers and serialisers. A
// document's nodes live in large blocks that xerces-c gets from its memory
// manager; glibc hands such blocks back to the kernel when they are freed
// and maps them again for the next document, paying a page fault for every
// page. This manager keeps a bounded number of freed large blocks and gives
// them to the next request of a fitting size; all other requests go to the
// C heap. It is shared by every thread of the process.
#pragma once

#include <utilscore/utilscore_export.h>

#include <xercesc/framework/MemoryManager.hpp>

#include <cstddef>

class UTILSCORE_EXPORT ZTXmlMemoryManager : public xercesc::MemoryManager {
public:
    // Freed blocks of at least this many bytes are kept for reuse.
    static constexpr std::size_t kLargeBlock = 32 * 1024;
    // The most the kept blocks may hold together; beyond it a freed block
    // goes back to the C heap.
    static constexpr std::size_t kMaxKeptBytes = 8 * 1024 * 1024;

    // The process's manager: never destroyed, so documents released during
    // static destruction still find it.
    static ZTXmlMemoryManager& Instance();

    MemoryManager* getExceptionMemoryManager() override { return this; }
    // Throws xercesc::OutOfMemoryException when no memory is left.
    void* allocate(XMLSize_t size) override;
    void deallocate(void* p) override;

    // Bytes now kept for reuse (tests).
    std::size_t KeptBytes() const;
    // Hands every kept block back to the C heap.
    void Trim();

private:
    ZTXmlMemoryManager();
    ~ZTXmlMemoryManager() override;

    struct Impl;
    Impl* m_pImpl;
};
