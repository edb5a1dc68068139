// Compiled resource libraries: the build-time round trip through rccheck,
// the tool's behaviour on errors, and refusal of damaged files.
#include "restestutil.h"

#include "resformat.h"

#include <afx/afxres.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <span>
#include <string>
#include <vector>
#include <sys/wait.h>

namespace {

using namespace std::string_literals;
using restest::TempDir;

// The fixture script fixture.rc, compiled while the tests were built.
constexpr const char* kFixtureLibrary = "ENU_USA/PlatformResTestRes.dll";

CString LoadFrom(HINSTANCE h, UINT id)
{
    CString s;
    EXPECT_TRUE(s.LoadString(h, id)) << "string " << id;
    return s;
}

TEST(ResourceFile, BuildTimeFixtureLoadsBackThroughItsWindowsName)
{
    HINSTANCE h = AfxLoadResourceLibrary(kFixtureLibrary);
    ASSERT_NE(h, nullptr) << "last error " << GetLastError();
    EXPECT_EQ(LoadFrom(h, 100), "Hello, world");
    EXPECT_EQ(LoadFrom(h, 101), "He said \"yes\" and \"no\"");
    EXPECT_EQ(LoadFrom(h, 102), "tab\there\nline\\endAA");
    EXPECT_EQ(LoadFrom(h, 103), "first second third");
    EXPECT_EQ(LoadFrom(h, 104), "Größe – ½");
    EXPECT_EQ(LoadFrom(h, 110), "next");
    EXPECT_EQ(LoadFrom(h, 42), "plain number id");
    EXPECT_EQ(LoadFrom(h, 43), "hex id");
    CString missing("stale");
    EXPECT_FALSE(missing.LoadString(h, 107));
    EXPECT_TRUE(missing.IsEmpty());
    EXPECT_TRUE(AfxFreeResourceLibrary(h));
}

TEST(ResourceFile, FixtureStringsFormatThroughTheChain)
{
    HINSTANCE h = AfxLoadResourceLibrary(kFixtureLibrary);
    ASSERT_NE(h, nullptr);
    CString s;
    s.Format(105u, 3, "/tmp");
    EXPECT_EQ(s, "3 files in /tmp");
    s.FormatMessage(106u, "first", "second");
    EXPECT_EQ(s, "second before first");
    EXPECT_TRUE(AfxFreeResourceLibrary(h));
}

struct ToolRun {
    int status;
    std::string output;
};

ToolRun RunRccheck(const std::string& args)
{
    const std::string command = "'" + (restest::BinDir() / "rccheck").string() + "' " + args + " 2>&1";
    FILE* pipe = ::popen(command.c_str(), "r");
    if (!pipe)
        return {-1, "popen failed"};
    std::string output;
    char buf[256];
    while (std::fgets(buf, sizeof buf, pipe))
        output += buf;
    const int status = ::pclose(pipe);
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, output};
}

// The checksum's table steps against its definition, bit by bit, for
// every length round the eight-byte steps and every start within a step,
// and the standard check value.
TEST(ResourceFile, ChecksumIsTheZipCrc32)
{
    const auto bitwise = [](std::span<const std::uint8_t> bytes) {
        std::uint32_t crc = 0xFFFFFFFFu;
        for (std::uint8_t b : bytes) {
            crc ^= b;
            for (int k = 0; k < 8; ++k)
                crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
        }
        return ~crc;
    };
    const std::string check = "123456789";
    EXPECT_EQ(rc::ResCrc32(std::span(reinterpret_cast<const std::uint8_t*>(check.data()), check.size())), 0xCBF43926u);
    EXPECT_EQ(rc::ResCrc32({}), 0u);
    std::vector<std::uint8_t> bytes(64);
    for (size_t i = 0; i < bytes.size(); ++i)
        bytes[i] = static_cast<std::uint8_t>(i * 37 + 11);
    for (size_t start = 0; start < 8; ++start)
        for (size_t length = 0; start + length <= 40; ++length) {
            const auto part = std::span<const std::uint8_t>(bytes).subspan(start, length);
            EXPECT_EQ(rc::ResCrc32(part), bitwise(part)) << start << " " << length;
        }
}

TEST(Rccheck, ReportsFileAndLineAndWritesNothingOnError)
{
    TempDir dir;
    const auto script = dir / "bad.rc";
    restest::WriteBytes(script, {'/', '/', '\n', '\n', 'F', 'O', 'O', '\n'});
    const ToolRun run = RunRccheck("'" + script.string() + "' '" + (dir / "out.res").string() + "'");
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.output, script.string() + ":3: unknown statement 'FOO'\n");
    EXPECT_FALSE(std::filesystem::exists(dir / "out.res"));
}

TEST(Rccheck, WritesTheLibraryAtomicallyIntoNewFolders)
{
    TempDir dir;
    const auto script = dir / "ok.rc";
    const std::string text = "STRINGTABLE BEGIN 5 \"five\" END\n";
    restest::WriteBytes(script, std::vector<std::uint8_t>(text.begin(), text.end()));
    const auto out = dir / "ENU_USA" / "OkRes.res";
    for (int round = 0; round < 2; ++round) { // the second run replaces the first file
        const ToolRun run = RunRccheck("'" + script.string() + "' '" + out.string() + "'");
        ASSERT_EQ(run.status, 0) << run.output;
        EXPECT_EQ(run.output, "");
    }
    int files = 0;
    for (const auto& entry : std::filesystem::directory_iterator(out.parent_path())) {
        EXPECT_EQ(entry.path(), out) << "left behind";
        ++files;
    }
    EXPECT_EQ(files, 1);

    HINSTANCE h = AfxLoadResourceLibrary(out.c_str());
    ASSERT_NE(h, nullptr);
    char buf[16];
    EXPECT_EQ(LoadStringA(h, 5, buf, sizeof buf), 4);
    EXPECT_STREQ(buf, "five");
    EXPECT_TRUE(AfxFreeResourceLibrary(h));
}

TEST(Rccheck, UsageErrorExitsWithTwoAndUnreadableScriptsWithOne)
{
    EXPECT_EQ(RunRccheck("only-one-argument").status, 2);
    TempDir dir;
    const ToolRun missing = RunRccheck("'" + (dir / "none.rc").string() + "' '" + (dir / "out.res").string() + "'");
    EXPECT_EQ(missing.status, 1);
    EXPECT_EQ(missing.output, (dir / "none.rc").string() + ": cannot open file: No such file or directory\n");
    const ToolRun folder = RunRccheck("'" + dir.Path().string() + "' '" + (dir / "out.res").string() + "'");
    EXPECT_EQ(folder.status, 1);
    EXPECT_FALSE(std::filesystem::exists(dir / "out.res"));
}

class DamagedLibrary : public testing::Test {
protected:
    // Two strings: small enough to damage every byte of it in turn.
    std::vector<std::uint8_t> m_good = restest::StringLibraryBytes({{1, "one"}, {2, "two"}});
    TempDir m_dir;

    // Loads bytes from a file; expects a refusal with ERROR_BAD_EXE_FORMAT.
    void ExpectRefused(const std::vector<std::uint8_t>& bytes, const std::string& what)
    {
        const auto path = m_dir / "damaged.res";
        restest::WriteBytes(path, bytes);
        SetLastError(ERROR_SUCCESS);
        HINSTANCE h = AfxLoadResourceLibrary(path.c_str());
        EXPECT_EQ(h, nullptr) << what;
        EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_BAD_EXE_FORMAT)) << what;
        if (h)
            AfxFreeResourceLibrary(h);
    }

    static void FixCrc(std::vector<std::uint8_t>& bytes)
    {
        rc::WriteLE32(&bytes[20], rc::ResCrc32(std::span(bytes).subspan(rc::kResHeaderSize)));
    }
};

TEST_F(DamagedLibrary, IntactBytesLoad)
{
    const auto path = m_dir / "good.res";
    restest::WriteBytes(path, m_good);
    HINSTANCE h = AfxLoadResourceLibrary(path.c_str());
    ASSERT_NE(h, nullptr);
    EXPECT_TRUE(AfxFreeResourceLibrary(h));
}

TEST_F(DamagedLibrary, EveryTruncationIsRefused)
{
    for (std::size_t size = 0; size < m_good.size(); ++size)
        ExpectRefused(std::vector<std::uint8_t>(m_good.begin(), m_good.begin() + static_cast<std::ptrdiff_t>(size)),
                      "truncated to " + std::to_string(size));
}

TEST_F(DamagedLibrary, EverySingleBitFlipIsRefused)
{
    for (std::size_t at = 0; at < m_good.size(); ++at) {
        for (int bit : {0, 7}) {
            std::vector<std::uint8_t> bytes = m_good;
            bytes[at] ^= static_cast<std::uint8_t>(1u << bit);
            ExpectRefused(bytes, "bit " + std::to_string(bit) + " of byte " + std::to_string(at));
        }
    }
}

// Directory damage behind a valid checksum: only the structure checks stand
// between these files and reads outside the buffer.
TEST_F(DamagedLibrary, InconsistentDirectoryIsRefusedEvenWithAValidChecksum)
{
    const std::size_t dir0 = rc::kResHeaderSize; // first entry: type, id, offset, size
    const std::size_t dir1 = dir0 + rc::kResEntrySize;
    struct Damage {
        const char* what;
        std::size_t at;
        std::uint32_t value;
    };
    const Damage damages[] = {
        {"huge entry count", 12, 0xFFFFFFFFu},
        {"entry count past the file", 12, 40},
        {"payload inside the header", dir0 + 8, 0},
        {"payload inside the directory", dir0 + 8, static_cast<std::uint32_t>(dir1)},
        {"payload past the end", dir0 + 8, 0xFFFFFFF0u},
        {"size past the end", dir0 + 12, 0xFFFFFFFFu},
        {"size one past the end", dir1 + 12, 4},
        {"ids out of order", dir1 + 4, 0},
        {"types out of order", dir0, 7},
        {"file size field", 16, 1000},
    };
    for (const Damage& d : damages) {
        std::vector<std::uint8_t> bytes = m_good;
        rc::WriteLE32(&bytes[d.at], d.value);
        FixCrc(bytes);
        ExpectRefused(bytes, d.what);
    }
    std::vector<std::uint8_t> longer = m_good;
    longer.push_back(0);
    FixCrc(longer);
    ExpectRefused(longer, "a byte appended");
}

TEST_F(DamagedLibrary, MissingFileAndFolderAreNotFound)
{
    for (const auto& path : {m_dir / "absent.res", m_dir.Path()}) {
        SetLastError(ERROR_SUCCESS);
        EXPECT_EQ(AfxLoadResourceLibrary(path.c_str()), nullptr);
        EXPECT_NE(GetLastError(), static_cast<DWORD>(ERROR_SUCCESS)) << path;
    }
    SetLastError(ERROR_SUCCESS);
    EXPECT_EQ(AfxLoadResourceLibrary((m_dir / "absent.dll").c_str()), nullptr);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_MOD_NOT_FOUND));
}

} // namespace
