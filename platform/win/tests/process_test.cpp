// Command line splitting, spawning programs and opening addresses through a
// recording stand-in for the desktop opener.
#include <win/process.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <sys/stat.h>

namespace fs = std::filesystem;

namespace {

TEST(Process, CommandLineSplitting)
{
    struct Case {
        const char* line;
        std::vector<std::string> args;
    };
    // Backslashes are special just before a quote: each pair gives one, and an odd one left over
    // makes the quote literal. Elsewhere they stay, as in c:\dir\. Inside quotes a doubled quote
    // gives one quote character. Quotes within a word group text without splitting the word, and
    // an empty pair still makes an argument.
    const Case cases[] = {
        {"prog a b", {"prog", "a", "b"}},
        {"  prog \t x   ", {"prog", "x"}},
        {"\"/opt/My Tools/run\" \"a b\" c", {"/opt/My Tools/run", "a b", "c"}},
        {"prog \"a\\\"b\"", {"prog", "a\"b"}},           // \" is a literal quote
        {"prog a\\\\\\\\\"b c\"", {"prog", "a\\\\b c"}}, // 4 backslashes + quote: 2 and a group
        {"prog a\\\\\\\"b", {"prog", "a\\\"b"}},         // 3 backslashes + quote: 1 and a quote
        {"prog a\\b c:\\dir\\", {"prog", "a\\b", "c:\\dir\\"}},
        {"prog \"\" x", {"prog", "", "x"}},
        {"prog \"a\"\"b\"", {"prog", "a\"b"}},
        {"prog x\"y z\"w", {"prog", "xy zw"}},
        {"prog\\\"x y", {"prog\\\"x", "y"}}, // no escapes in the program name
        {"", {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.args, CommandLineToArgvA(c.line)) << c.line;
}

TEST(Process, SpawnWaitsAndPassesArgumentsVerbatim)
{
    int code = -1;
    // true waits for the program to end, which is what makes its exit status available in code.
    EXPECT_GT(AfxSpawnProcess({"sh", "-c", "exit 3"}, true, &code), 0);
    EXPECT_EQ(3, code);
    // The second "sh" becomes $0 and the odd text $1. The inner test succeeds if the text arrives
    // unsplit and unexpanded, which shows that no shell handles the arguments on the way.
    EXPECT_GT(AfxSpawnProcess({"sh", "-c", "test \"$1\" = 'a b;$(x)'", "sh", "a b;$(x)"}, true, &code), 0);
    EXPECT_EQ(0, code);
    EXPECT_EQ(-1, AfxSpawnProcess({"/no/such/program"}, true, &code));
    EXPECT_EQ(static_cast<DWORD>(ERROR_FILE_NOT_FOUND), GetLastError());
    // WinExec reports success with a value above 31, so the boundary is tested from both sides.
    EXPECT_GT(WinExec("sh -c \"exit 0\"", SW_HIDE), 31u);
    EXPECT_LE(WinExec("/no/such/program arg", SW_SHOW), 31u);
}

// Points SUITE_OPENER at a script that writes its arguments, NUL-separated, to a file.
class ShellExecuteTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        const char* tmp = std::getenv("TMPDIR");
        std::string templ = std::string(tmp ? tmp : "/tmp") + "/opener.XXXXXX";
        ASSERT_NE(mkdtemp(templ.data()), nullptr);
        m_dir = templ;
        m_record = m_dir / "args";
        const fs::path script = m_dir / "opener.sh";
        // The script writes to a side file and renames it at the end, so the record never appears
        // half written. The stream is a temporary and is closed before the script runs, as Linux
        // refuses to execute a file still open for writing.
        std::ofstream(script) << "#!/bin/sh\n"
                                 "out='"
                              << m_record.string()
                              << "'\n"
                                 "printf '%s\\0' \"$@\" > \"$out.part\"\n"
                                 "mv \"$out.part\" \"$out\"\n";
        chmod(script.c_str(), 0700);
        setenv("SUITE_OPENER", script.c_str(), 1);
    }
    void TearDown() override
    {
        unsetenv("SUITE_OPENER");
        std::error_code ec;
        fs::remove_all(m_dir, ec);
    }
    // The opener's arguments, once it has run (empty if it never does).
    std::vector<std::string> Recorded() const
    {
        // Open may return before the script has finished, so this polls for up to 500 * 10 ms,
        // about five seconds.
        for (int i = 0; i < 500 && !fs::exists(m_record); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        std::stringstream ss;
        ss << std::ifstream(m_record, std::ios::binary).rdbuf();
        std::vector<std::string> args;
        std::string arg;
        // A NUL ends every argument, the last included, so no empty extra one is read.
        while (std::getline(ss, arg, '\0'))
            args.push_back(arg);
        // Removed so that a second call in the same test waits for a new record instead of reading
        // the old one.
        fs::remove(m_record);
        return args;
    }
    // The returned handle is really a number: above 32 is success, anything else an error code.
    static INT_PTR Open(LPCSTR file, LPCSTR verb = "open", LPCSTR dir = nullptr)
    {
        return reinterpret_cast<INT_PTR>(ShellExecuteA(nullptr, verb, file, nullptr, dir, SW_SHOWNORMAL));
    }

    fs::path m_dir;
    fs::path m_record;
};

TEST_F(ShellExecuteTest, RefusesOtherSchemes)
{
    EXPECT_EQ(SE_ERR_ACCESSDENIED, Open("javascript:alert(1)"));
    EXPECT_EQ(SE_ERR_ACCESSDENIED, Open("JavaScript:alert(1)"));
    EXPECT_EQ(SE_ERR_ACCESSDENIED, Open("ftp://example.com/file"));
    // The scheme is allowed, but a line break inside the address is still refused.
    EXPECT_EQ(SE_ERR_ACCESSDENIED, Open("https://example.com/\nsecond line"));
    // Without a scheme the text is taken as a file name relative to the given folder, so the error
    // is a missing file.
    EXPECT_EQ(SE_ERR_FNF, Open("no-such-document.txt", nullptr, m_dir.c_str()));
    EXPECT_LE(Open("https://example.com", "print"), 32);
    EXPECT_FALSE(fs::exists(m_record));
}

TEST_F(ShellExecuteTest, PassesAnAddressAsOneArgument)
{
    // A shell would split or expand this at the space, "&", "$(" and ";". It must arrive as one
    // unchanged argument.
    const char* url = "https://example.com/a b?x=1&y=$(id);z";
    EXPECT_GT(Open(url), 32);
    EXPECT_EQ(std::vector<std::string>{url}, Recorded());
    EXPECT_GT(Open("http://localhost:8080/", nullptr), 32);
    EXPECT_EQ(std::vector<std::string>{"http://localhost:8080/"}, Recorded());
}

TEST_F(ShellExecuteTest, OpensAnExistingFileAsFileUrl)
{
    std::ofstream(m_dir / "my doc.txt") << "x";
    EXPECT_GT(Open("my doc.txt", "open", m_dir.c_str()), 32);
    // The relative name is resolved against the folder passed in, links included, and the space is
    // percent-encoded to make a valid URL.
    const std::string expected = "file://" + fs::canonical(m_dir).string() + "/my%20doc.txt";
    EXPECT_EQ(std::vector<std::string>{expected}, Recorded());

    // An opener that cannot be started must come back to the caller as an error, not as success.
    setenv("SUITE_OPENER", (m_dir / "missing-opener").c_str(), 1);
    EXPECT_LE(Open("https://example.com"), 32);
}

} // namespace
