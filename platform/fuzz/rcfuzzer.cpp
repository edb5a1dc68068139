// Compiles arbitrary bytes as a resource script, as rccheck does, then loads
// the compiled library through the run-time reader: every resource the
// compiler produced must be found with the same bytes, and every string
// must load.
//
// The script is read as if it were <temp>/fuzz.rc, a fresh folder holding
// only a header and a small bitmap, so that #include and BITMAP/ICON files
// resolve there (the compiled library goes to a subfolder, which no script
// can name, so that one input never reads what the previous one wrote). Inputs that could name a file outside that folder (a path
// with a slash, or an escape that could spell one) are skipped.
#include "rcparser.h"
#include "resformat.h"

#include <afx/afxres.h>

#include <algorithm>
#include <cctype>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

#include <unistd.h>

namespace {

constexpr const char* kHeader = "#pragma once\n"
                                "#define IDS_FIRST 100\n"
                                "#define IDS_SECOND (IDS_FIRST + 1)\n"
                                "#define IDD_MAIN 200\n"
                                "#define IDC_EDIT 1001\n"
                                "#define IDR_MENU 300\n"
                                "#define ID_FILE_OPEN 0xE101\n";

class FuzzFolder {
public:
    FuzzFolder()
    {
        const char* tmp = std::getenv("TMPDIR");
        std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/rcfuzz-XXXXXX";
        if (!::mkdtemp(pattern.data())) {
            std::perror("mkdtemp");
            std::abort();
        }
        m_dir = pattern;
        std::ofstream(m_dir / "ids.h") << kHeader;
        std::ofstream(m_dir / "pic.bmp", std::ios::binary) << std::string("BM\x06\0\0\0", 6);
        std::filesystem::create_directory(m_dir / "out");
    }
    ~FuzzFolder()
    {
        std::error_code ec;
        std::filesystem::remove_all(m_dir, ec);
    }
    const std::filesystem::path& Dir() const { return m_dir; }

private:
    std::filesystem::path m_dir;
};

bool ContainsNoCase(std::string_view text, std::string_view word)
{
    return std::search(text.begin(), text.end(), word.begin(), word.end(),
                       [](char a, char b) { return std::tolower(static_cast<unsigned char>(a)) == b; }) != text.end();
}

// True when the script might open a file outside the fuzz folder.
bool MayLeaveFolder(std::string_view text)
{
    const bool opensFiles =
        ContainsNoCase(text, "include") || ContainsNoCase(text, "bitmap") || ContainsNoCase(text, "icon");
    return opensFiles && text.find_first_of("/\\") != std::string_view::npos;
}

[[noreturn]] void Fail(const char* what, std::uint32_t type, std::uint32_t id)
{
    std::fprintf(stderr, "compiled library: %s (type %u, id %u)\n", what, type, id);
    std::abort();
}

void CheckLoadsBack(const rc::ResourceImage& image, const std::filesystem::path& file)
{
    const std::vector<std::uint8_t> bytes = image.Serialize();
    {
        std::ofstream out(file, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }
    HINSTANCE h = AfxLoadResourceLibrary(file.c_str());
    if (h == nullptr)
        Fail("does not load", 0, 0);
    for (const auto& [key, item] : image.Items()) {
        const auto [type, id] = key;
        const ResourceEntry* e = AfxFindResource(h, static_cast<ResourceType>(type), id);
        if (e == nullptr)
            Fail("resource missing", type, id);
        if (e->size != item.data.size() || !std::equal(item.data.begin(), item.data.end(), e->data))
            Fail("resource bytes differ", type, id);
        if (type != rc::kTypeString)
            continue;
        char small[4];
        const int n = LoadString(h, id, small, sizeof small);
        if (n < 0 || n >= static_cast<int>(sizeof small) || small[n] != '\0')
            Fail("string overruns a small buffer", type, id);
        CString str;
        str.LoadString(h, id);
    }
    AfxFreeResourceLibrary(h);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t nSize)
{
    static FuzzFolder folder;
    if (nSize > (1u << 16))
        return 0;
    std::string text(reinterpret_cast<const char*>(pData), nSize);
    if (MayLeaveFolder(text))
        return 0;
    rc::ResourceImage image;
    try {
        rc::RcParser parser(image);
        parser.ParseText(std::move(text), (folder.Dir() / "fuzz.rc").string());
    } catch (const std::exception& e) {
        // A script error ("file:line: message"); RCFUZZ_VERBOSE shows it
        // when a seed or reproducer is looked at by hand.
        if (std::getenv("RCFUZZ_VERBOSE"))
            std::fprintf(stderr, "%s\n", e.what());
        return 0;
    }
    // Out of reach of the next script's #include, which names no folder.
    CheckLoadsBack(image, folder.Dir() / "out" / "fuzz.res");
    return 0;
}
