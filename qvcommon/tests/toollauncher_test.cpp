// The tool launcher: a password reaches the started program through the
// inherited pipe and never stands on its command line; only bare program
// names in an absolute folder are started.
#include <qvcommon2/toollauncher.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

namespace fs = std::filesystem;

constexpr const char* kLauncherPassword = "p@ss w0rd!";

std::string ReadFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// The child's arguments as the system shows them to every user.
std::vector<std::string> CommandLineOf(pid_t pid)
{
    const std::string raw = ReadFile("/proc/" + std::to_string(pid) + "/cmdline");
    std::vector<std::string> args;
    std::string current;
    for (char c : raw) {
        if (c == '\0') {
            args.push_back(current);
            current.clear();
        } else {
            current += c;
        }
    }
    return args;
}

// Bounded at 30 s: a child built with the sanitizers starts slowly on a
// loaded machine.
bool WaitForFile(const std::string& path)
{
    for (int i = 0; i < 1200; ++i) {
        if (access(path.c_str(), F_OK) == 0)
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(25));
    }
    return false;
}

int Reap(pid_t pid)
{
    int status = -1;
    for (int i = 0; i < 400; ++i) {
        if (waitpid(pid, &status, WNOHANG) == pid)
            return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        std::this_thread::sleep_for(std::chrono::milliseconds(25));
    }
    kill(pid, SIGKILL);
    waitpid(pid, &status, 0);
    return -1;
}

TEST(ToolLauncher, ThePasswordGoesThroughThePipeAndNeverOnTheCommandLine)
{
    const std::string out = std::string(std::getenv("TMPDIR") ? std::getenv("TMPDIR") : "/tmp") + "/qvlaunch-" +
                            std::to_string(getpid()) + ".txt";
    std::remove(out.c_str());
    std::remove((out + ".done").c_str());
    pid_t pid = -1;
    ASSERT_TRUE(QvLaunchProgram(QV_LAUNCH_CHILD_DIR, QV_LAUNCH_CHILD_NAME, {"--out", out, "two words", "-u", "ops"},
                                kLauncherPassword, &pid));
    ASSERT_TRUE(WaitForFile(out));
    const std::vector<std::string> cmdline = CommandLineOf(pid);
    std::ofstream(out + ".done").put('x');
    EXPECT_EQ(Reap(pid), 0);

    const std::vector<std::string> expected = {std::string(QV_LAUNCH_CHILD_DIR) + "/" + QV_LAUNCH_CHILD_NAME,
                                               "--out",
                                               out,
                                               "two words",
                                               "-u",
                                               "ops",
                                               "--password-fd",
                                               "3"};
    EXPECT_EQ(cmdline, expected);
    for (const std::string& arg : cmdline)
        EXPECT_EQ(arg.find("p@ss"), std::string::npos) << arg;
    const std::string written = ReadFile(out);
    EXPECT_NE(written.find(std::string("password:") + kLauncherPassword + "\n"), std::string::npos) << written;
    EXPECT_NE(written.find("arg:two words\n"), std::string::npos) << written;
    std::remove(out.c_str());
    std::remove((out + ".done").c_str());
}

TEST(ToolLauncher, OnlyToolsAndBareNamesInAnAbsoluteFolderAreStarted)
{
    EXPECT_FALSE(LaunchZTLDTool(2, ""));
    EXPECT_FALSE(LaunchZTLDTool(0, "-s %s", "x"));
    EXPECT_FALSE(LaunchZTLDTool(99, "%s", "x"));

    struct Case {
        const char* folder;
        const char* program;
    };
    for (const Case& c : {Case{QV_LAUNCH_CHILD_DIR, "../" QV_LAUNCH_CHILD_NAME}, Case{"/", "bin/sh"},
                          Case{"relative", QV_LAUNCH_CHILD_NAME}, Case{"", QV_LAUNCH_CHILD_NAME},
                          Case{QV_LAUNCH_CHILD_DIR, ".."}, Case{QV_LAUNCH_CHILD_DIR, "NoSuchProgram"}})
        EXPECT_FALSE(QvLaunchProgram(c.folder, c.program, {}, kLauncherPassword)) << c.folder << " " << c.program;
}

// A program folder of the test's own: the test child copied in as a
// program that launches tools, and as the program of one tool code. The
// copies find the suite's libraries through the library path and their
// resources through a link to the build's resource folder.
class ToolFolderTest : public ::testing::Test {
protected:
    static constexpr unsigned kTool = 9;

    void SetUp() override
    {
        const char* pszTmp = std::getenv("TMPDIR");
        m_folder =
            fs::path(pszTmp != nullptr && *pszTmp != '\0' ? pszTmp : "/tmp") / ("qvtools-" + std::to_string(getpid()));
        fs::remove_all(m_folder);
        fs::create_directories(m_folder);
        const fs::path child = fs::path(QV_LAUNCH_CHILD_DIR) / QV_LAUNCH_CHILD_NAME;
        fs::copy_file(child, m_folder / "launcher");
        m_tool = QvToolProgramName(kTool).GetString();
        ASSERT_FALSE(m_tool.empty());
        fs::copy_file(child, m_folder / m_tool);
        fs::create_directory_symlink(fs::path(QV_LAUNCH_CHILD_DIR) / "ENU_USA", m_folder / "ENU_USA");
        const char* pszPath = std::getenv("LD_LIBRARY_PATH");
        m_libraryPath = pszPath != nullptr ? std::optional<std::string>(pszPath) : std::nullopt;
        setenv("LD_LIBRARY_PATH", QV_LAUNCH_CHILD_DIR, 1);
    }
    void TearDown() override
    {
        if (m_libraryPath)
            setenv("LD_LIBRARY_PATH", m_libraryPath->c_str(), 1);
        else
            unsetenv("LD_LIBRARY_PATH");
        fs::remove_all(m_folder);
    }

    // The launcher's exit code after it asked for the tool with the text.
    int Launch(unsigned nTool, const std::string& text)
    {
        pid_t pid = -1;
        if (!QvLaunchProgram(m_folder.string(), "launcher", {"--launch-tool", std::to_string(nTool), text}, nullptr,
                             &pid))
            return -1;
        return Reap(pid);
    }

    fs::path m_folder;
    std::string m_tool;
    std::optional<std::string> m_libraryPath;
};

// The tool is the program of its code in the launching program's own
// folder, started with the text split at blanks (quotes keep them); a code
// whose program is not in that folder, or that is no tool, starts nothing.
TEST_F(ToolFolderTest, AToolStartsFromTheLaunchersFolderWithItsTextSplitIntoArguments)
{
    const std::string out = (m_folder / "tool.txt").string();
    ASSERT_EQ(Launch(kTool, "--out " + out + " \"two words\"  -u ops"), 0);
    ASSERT_TRUE(WaitForFile(out));
    std::ofstream(out + ".done").put('x');
    const std::string written = ReadFile(out);
    EXPECT_EQ(written, "arg:" + (m_folder / m_tool).string() + "\narg:--out\narg:" + out +
                           "\narg:two words\narg:-u\narg:ops\npassword:(none)\n");

    // No tool, a tool whose program is elsewhere, beyond the tools.
    for (unsigned nOther : {2u, 3u, 10u})
        EXPECT_EQ(Launch(nOther, "--out " + out), 1) << nOther;
}

TEST(ToolLauncher, AProgramReadsThePipeOrAPasswordTypedAfterDashP)
{
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    ASSERT_EQ(write(fds[1], "from pipe", 9), 9);
    close(fds[1]);
    const std::string fd = std::to_string(fds[0]);
    std::vector<std::string> texts = {"tool", "-p", "typed", "--password-fd", fd};
    std::vector<char*> argv;
    for (std::string& t : texts)
        argv.push_back(t.data());
    CString password;
    // The pipe wins over "-p"; its descriptor is closed after reading.
    ASSERT_TRUE(QvReadPasswordArgument(static_cast<int>(argv.size()), argv.data(), password));
    EXPECT_EQ(password, CString("from pipe"));
    EXPECT_EQ(fcntl(fds[0], F_GETFD), -1);

    texts = {"tool", "-u", "ops", "-p", "typed"};
    argv.clear();
    for (std::string& t : texts)
        argv.push_back(t.data());
    ASSERT_TRUE(QvReadPasswordArgument(static_cast<int>(argv.size()), argv.data(), password));
    EXPECT_EQ(password, CString("typed"));

    texts = {"tool", "--password-fd", "x3"};
    argv.clear();
    for (std::string& t : texts)
        argv.push_back(t.data());
    EXPECT_FALSE(QvReadPasswordArgument(static_cast<int>(argv.size()), argv.data(), password));
}

} // namespace
