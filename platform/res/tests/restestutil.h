// Helpers shared by the resource tests: a private temporary folder and
// resource libraries written on the fly.
#pragma once

#include <win/wintypes.h>

#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace restest {

// A fresh folder under TMPDIR, removed with its contents on destruction.
class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::filesystem::path& Path() const { return m_path; }
    std::filesystem::path operator/(const std::string& name) const { return m_path / name; }

private:
    std::filesystem::path m_path;
};

// The .res bytes of a string table.
std::vector<std::uint8_t> StringLibraryBytes(const std::map<UINT, std::string>& strings);
// Writes a string-table library to path.
void WriteStringLibrary(const std::filesystem::path& path, const std::map<UINT, std::string>& strings);
void WriteBytes(const std::filesystem::path& path, const std::vector<std::uint8_t>& bytes);
std::vector<std::uint8_t> ReadBytes(const std::filesystem::path& path);

// The folder of the test program, where rccheck and the locale folders are.
std::filesystem::path BinDir();

} // namespace restest
