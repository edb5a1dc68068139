// Whole files read and written at once, and a fresh scratch folder: the
// file steps of the tests.
#pragma once

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <unistd.h>

namespace testsupport {

// The file's bytes; "" for a file that cannot be read.
inline std::string ReadFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

inline void WriteFile(const std::string& path, const std::string& data)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << data;
}

// A new folder "<prefix>-XXXXXX" in $TMPDIR (the test's own, under ctest);
// $TMPDIR itself where none can be made.
inline std::string MakeTempDir(const std::string& prefix)
{
    const char* pszTmp = std::getenv("TMPDIR");
    const std::string base = pszTmp != nullptr ? pszTmp : "/tmp";
    std::string pattern = base + "/" + prefix + "-XXXXXX";
    return ::mkdtemp(pattern.data()) != nullptr ? pattern : base;
}

} // namespace testsupport
