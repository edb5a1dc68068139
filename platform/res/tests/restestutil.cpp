#include "restestutil.h"

#include "resformat.h"
#include "resimage.h"

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <unistd.h>

namespace restest {

TempDir::TempDir()
{
    std::string pattern = (std::filesystem::temp_directory_path() / "restest-XXXXXX").string();
    if (!::mkdtemp(pattern.data()))
        throw std::runtime_error("mkdtemp failed");
    m_path = pattern;
}

TempDir::~TempDir()
{
    std::error_code ec;
    std::filesystem::remove_all(m_path, ec);
}

std::vector<std::uint8_t> StringLibraryBytes(const std::map<UINT, std::string>& strings)
{
    rc::ResourceImage image;
    for (const auto& [id, text] : strings)
        image.Add(rc::kTypeString, id, std::vector<std::uint8_t>(text.begin(), text.end()), {});
    return image.Serialize();
}

void WriteStringLibrary(const std::filesystem::path& path, const std::map<UINT, std::string>& strings)
{
    WriteBytes(path, StringLibraryBytes(strings));
}

void WriteBytes(const std::filesystem::path& path, const std::vector<std::uint8_t>& bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    if (!out)
        throw std::runtime_error("cannot write " + path.string());
}

std::vector<std::uint8_t> ReadBytes(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        throw std::runtime_error("cannot read " + path.string());
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::filesystem::path BinDir()
{
    if (const char* bin = std::getenv("SUITE_TEST_BIN"))
        return bin;
    return std::filesystem::read_symlink("/proc/self/exe").parent_path();
}

} // namespace restest
