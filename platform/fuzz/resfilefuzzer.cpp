// Loads arbitrary bytes as a compiled resource library (.res) through the
// run-time loader, then looks up every resource its directory names and
// loads every string. The total size and checksum fields are set to match
// the bytes first, or almost every input would be refused at once.
#include "resformat.h"

#include <afx/afxres.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <span>
#include <string>
#include <vector>

#include <unistd.h>

namespace {

constexpr std::size_t kMaxLookups = 64;

std::string TempPath()
{
    const char* tmp = std::getenv("TMPDIR");
    std::string dir = std::string(tmp && *tmp ? tmp : "/tmp") + "/resfuzz-XXXXXX";
    if (!::mkdtemp(dir.data())) {
        std::perror("mkdtemp");
        std::abort();
    }
    return dir + "/fuzz.res";
}

struct TempLibrary {
    std::filesystem::path m_path = TempPath();
    ~TempLibrary()
    {
        std::error_code ec;
        std::filesystem::remove_all(m_path.parent_path(), ec);
    }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t nSize)
{
    static TempLibrary library;
    if (nSize > (1u << 20))
        return 0;
    std::vector<std::uint8_t> bytes(pData, pData + nSize);
    if (bytes.size() >= rc::kResHeaderSize) {
        rc::WriteLE32(bytes.data() + 16, static_cast<std::uint32_t>(bytes.size()));
        rc::WriteLE32(bytes.data() + 20, rc::ResCrc32(std::span(bytes).subspan(rc::kResHeaderSize)));
    }
    {
        std::ofstream out(library.m_path, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }
    HINSTANCE h = AfxLoadResourceLibrary(library.m_path.c_str());
    if (h == nullptr)
        return 0;
    // The directory as the file states it; the loader accepted it, so each
    // entry must be found.
    const std::size_t count = rc::ReadLE32(bytes.data() + 12);
    for (std::size_t i = 0; i < count && i < kMaxLookups; ++i) {
        const std::uint8_t* e = bytes.data() + rc::kResHeaderSize + i * rc::kResEntrySize;
        const auto type = static_cast<ResourceType>(rc::ReadLE32(e));
        const UINT id = rc::ReadLE32(e + 4);
        const ResourceEntry* found = AfxFindResource(h, type, id);
        if (found == nullptr || found->size != rc::ReadLE32(e + 12)) {
            std::fprintf(stderr, "entry %zu (type %u, id %u) not found as stated\n", i, type, id);
            std::abort();
        }
        if (type == RT_STRING) {
            char small[3];
            LoadString(h, id, small, sizeof small);
            CString str;
            str.LoadString(h, id);
        }
    }
    AfxFreeResourceLibrary(h);
    return 0;
}
