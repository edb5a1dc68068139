// The program as a person uses it on a small screen of its own: a private X
// server (Xvfb) of 800 x 600, the real `connwright` binary from an
// installation without the standard property template (so a connector's
// standard properties grid shows its one empty row), and keyboard and mouse
// events sent through the X server's test extension (xdotool). The
// program's test fixture only reports what is on the screen (where the
// grid's cells are, the window's place, the results); the person's actions
// are X input events.
#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <poll.h>
#include <spawn.h>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;
using std::chrono::seconds;

constexpr int kCommandFd = 11;
constexpr auto kStartLimit = seconds(60);
constexpr auto kStepLimit = seconds(20);

std::vector<char*> Pointers(std::vector<std::string>& strings)
{
    std::vector<char*> pointers;
    for (std::string& s : strings)
        pointers.push_back(s.data());
    pointers.push_back(nullptr);
    return pointers;
}

std::vector<std::string> EnvironmentWith(const std::vector<std::string>& extra)
{
    std::vector<std::string> env;
    for (char** p = environ; *p != nullptr; ++p) {
        const std::string entry(*p);
        bool bReplaced = false;
        for (const std::string& e : extra)
            bReplaced = bReplaced || entry.compare(0, e.find('=') + 1, e, 0, e.find('=') + 1) == 0;
        if (!bReplaced)
            env.push_back(entry);
    }
    env.insert(env.end(), extra.begin(), extra.end());
    return env;
}

// The wait status of a child, -1 when it had to be killed after the limit.
int ReapWithin(pid_t pid, milliseconds limit)
{
    const auto deadline = Clock::now() + limit;
    int status = 0;
    while (Clock::now() < deadline) {
        if (::waitpid(pid, &status, WNOHANG) == pid)
            return status;
        std::this_thread::sleep_for(milliseconds(20));
    }
    ::kill(pid, SIGKILL);
    ::waitpid(pid, &status, 0);
    return -1;
}

// Runs a tool to its end, bounded; true when it ended with 0.
bool RunTool(std::vector<std::string> args, const std::vector<std::string>& extraEnv)
{
    std::vector<std::string> env = EnvironmentWith(extraEnv);
    std::vector<char*> argv = Pointers(args);
    std::vector<char*> envp = Pointers(env);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    pid_t pid = -1;
    const int rc = posix_spawnp(&pid, args[0].c_str(), &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    if (rc != 0)
        return false;
    const int status = ReapWithin(pid, milliseconds(10000));
    return status >= 0 && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

bool OnPath(const char* pszTool)
{
    return RunTool({"sh", "-c", std::string("command -v ") + pszTool}, {});
}

std::string ReadAll(const std::string& path)
{
    std::ifstream in(path);
    std::stringstream all;
    all << in.rdbuf();
    return all.str();
}

// A private X server of 800 x 600 on a display number it picks itself.
class SmallDisplay {
public:
    ~SmallDisplay()
    {
        if (m_pid > 0) {
            ::kill(m_pid, SIGTERM);
            ReapWithin(m_pid, milliseconds(5000));
        }
    }
    bool Start()
    {
        int fds[2];
        if (::pipe2(fds, O_CLOEXEC) != 0)
            return false;
        std::vector<std::string> args = {
            "Xvfb", "-displayfd", std::to_string(fds[1]), "-screen", "0", "800x600x24", "-nolisten", "tcp", "-noreset"};
        std::vector<char*> argv = Pointers(args);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, fds[1], fds[1]);
        posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
        const int rc = posix_spawnp(&m_pid, "Xvfb", &actions, nullptr, argv.data(), environ);
        posix_spawn_file_actions_destroy(&actions);
        ::close(fds[1]);
        if (rc != 0) {
            ::close(fds[0]);
            m_pid = -1;
            return false;
        }
        std::string number;
        const auto deadline = Clock::now() + seconds(20);
        while (number.find('\n') == std::string::npos && Clock::now() < deadline) {
            pollfd fd{fds[0], POLLIN, 0};
            if (::poll(&fd, 1, 200) <= 0)
                continue;
            char c = 0;
            if (::read(fds[0], &c, 1) != 1)
                break;
            number += c;
        }
        ::close(fds[0]);
        if (number.find('\n') == std::string::npos)
            return false;
        m_name = ":" + number.substr(0, number.find('\n'));
        return true;
    }
    const std::string& Name() const { return m_name; }

private:
    pid_t m_pid = -1;
    std::string m_name;
};

class SmallScreen : public testing::Test {
protected:
    void SetUp() override
    {
        if (!OnPath("Xvfb") || !OnPath("xdotool"))
            GTEST_SKIP() << "needs Xvfb and xdotool";
        ASSERT_TRUE(m_display.Start());
        m_person = {"DISPLAY=" + m_display.Name()};
        // An installation of its own without the standard property template.
        const std::string bin = std::getenv("SUITE_TEST_BIN");
        m_install = fs::temp_directory_path() / ("connwright-screen-" + std::to_string(::getpid()));
        fs::remove_all(m_install);
        fs::create_directories(m_install / "bin");
        fs::copy_file(bin + "/connwright", m_install / "bin/connwright");
        fs::create_directory_symlink(fs::path(bin) / "ENU_USA", m_install / "bin/ENU_USA");
        m_connector = (m_install / "orders.cfg").string();
        fs::copy_file(fs::path(CONNWRIGHT_APP_FIXTURES) / "legacy/orders.cfg", m_connector);
        m_runtime = "/tmp/cwscreen-" + std::to_string(::getpid());
        fs::create_directories(m_runtime);
        fs::permissions(m_runtime, fs::perms::owner_all);
        m_log = (m_install / "connwright.log").string();

        int commands[2];
        ASSERT_EQ(::pipe2(commands, O_CLOEXEC), 0);
        std::vector<std::string> args = {(m_install / "bin/connwright").string()};
        std::vector<std::string> env =
            EnvironmentWith({"DISPLAY=" + m_display.Name(), "QT_QPA_PLATFORM=xcb", "XDG_RUNTIME_DIR=" + m_runtime,
                             "CONNWRIGHT_TEST_LOG=" + m_log, "CONNWRIGHT_TEST_COMMAND_FD=" + std::to_string(kCommandFd),
                             "LD_LIBRARY_PATH=" + bin});
        std::vector<char*> argv = Pointers(args);
        std::vector<char*> envp = Pointers(env);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, commands[0], kCommandFd);
        const std::string out = m_log + ".out";
        posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        posix_spawn_file_actions_adddup2(&actions, 1, 2);
        const int rc = posix_spawn(&m_pid, args[0].c_str(), &actions, nullptr, argv.data(), envp.data());
        posix_spawn_file_actions_destroy(&actions);
        ::close(commands[0]);
        m_commandFd = commands[1];
        ASSERT_EQ(rc, 0);
        ASSERT_TRUE(WaitForLine("ready\t", kStartLimit)) << ReadAll(m_log + ".out");
    }
    void TearDown() override
    {
        if (m_pid > 0) {
            Command("close");
            ReapWithin(m_pid, milliseconds(15000));
        }
        if (m_commandFd >= 0)
            ::close(m_commandFd);
        std::error_code ec;
        fs::remove_all(m_install, ec);
        fs::remove_all(m_runtime, ec);
    }

    void Command(const std::string& line)
    {
        const std::string text = line + "\n";
        ASSERT_EQ(::write(m_commandFd, text.data(), text.size()), static_cast<ssize_t>(text.size()));
    }
    std::vector<std::string> Lines() const
    {
        std::vector<std::string> lines;
        std::istringstream in(ReadAll(m_log));
        for (std::string line; std::getline(in, line);)
            lines.push_back(line);
        return lines;
    }
    bool WaitForLine(const std::string& prefix, milliseconds limit, size_t nFrom = 0) const
    {
        const auto deadline = Clock::now() + limit;
        while (Clock::now() < deadline) {
            const std::vector<std::string> lines = Lines();
            for (size_t i = nFrom; i < lines.size(); ++i)
                if (lines[i].rfind(prefix, 0) == 0)
                    return true;
            std::this_thread::sleep_for(milliseconds(50));
        }
        return false;
    }
    // Runs a fixture command and gives the lines it wrote, up to its "done".
    std::vector<std::string> Ask(const std::string& line)
    {
        const size_t nFrom = Lines().size();
        Command(line);
        std::vector<std::string> got;
        if (!WaitForLine("done\t" + line, kStepLimit, nFrom))
            return got;
        const std::vector<std::string> lines = Lines();
        for (size_t i = nFrom; i < lines.size() && lines[i] != "done\t" + line; ++i)
            got.push_back(lines[i]);
        return got;
    }
    static std::vector<std::string> Fields(const std::string& line)
    {
        std::vector<std::string> fields;
        std::istringstream in(line);
        for (std::string field; std::getline(in, field, '\t');)
            fields.push_back(field);
        return fields;
    }
    // The standard grid's rows: name, value, row header point, name cell point.
    std::vector<std::vector<std::string>> StandardRows()
    {
        std::vector<std::vector<std::string>> rows;
        for (const std::string& line : Ask("stdrows"))
            if (line.rfind("stdrow\t", 0) == 0) {
                std::vector<std::string> fields = Fields(line);
                fields.erase(fields.begin());
                fields.resize(4);
                rows.push_back(fields);
            }
        return rows;
    }

    bool Person(std::vector<std::string> args)
    {
        args.insert(args.begin(), "xdotool");
        const bool bDone = RunTool(args, m_person);
        std::this_thread::sleep_for(milliseconds(200));
        return bDone;
    }
    bool ClickAt(const std::string& point, const char* pszButton = "1")
    {
        std::istringstream in(point);
        std::string x, y;
        in >> x >> y;
        return Person({"mousemove", x, y, "click", pszButton});
    }

    // Opens the connector file through File Open, as a person does.
    void OpenConnector()
    {
        ASSERT_TRUE(Person({"key", "--delay", "60", "ctrl+o"}));
        // The name is typed once the file dialog is in front, however long a
        // busy machine takes to show it.
        const auto shown = Clock::now() + kStepLimit;
        bool bDialog = false;
        while (!bDialog && Clock::now() < shown) {
            for (const std::string& line : Ask("modal"))
                bDialog = bDialog || (line.rfind("modal\t", 0) == 0 && line != "modal\tnone");
            if (!bDialog)
                std::this_thread::sleep_for(milliseconds(200));
        }
        ASSERT_TRUE(bDialog) << "no file dialog\n" << ReadAll(m_log);
        std::this_thread::sleep_for(milliseconds(300));
        ASSERT_TRUE(Person({"type", "--delay", "20", m_connector}));
        ASSERT_TRUE(Person({"key", "Return"}));
        const auto deadline = Clock::now() + kStepLimit;
        bool bOpen = false;
        while (!bOpen && Clock::now() < deadline) {
            for (const std::string& line : Ask("windows"))
                bOpen = bOpen || line.rfind("window\tHBX - ", 0) == 0;
            if (!bOpen)
                std::this_thread::sleep_for(milliseconds(200));
        }
        ASSERT_TRUE(bOpen) << ReadAll(m_log);
        std::this_thread::sleep_for(milliseconds(500));
    }
    // Types a name into the empty row's name cell: a row the connector does not know.
    void TypeARow(const std::string& strName)
    {
        const auto rows = StandardRows();
        ASSERT_EQ(rows.size(), 1u);
        ASSERT_TRUE(ClickAt(rows[0][3]));
        ASSERT_TRUE(Person({"type", "--delay", "40", strName}));
        ASSERT_TRUE(Person({"key", "Return"}));
        const auto typed = StandardRows();
        ASSERT_EQ(typed.size(), 1u);
        ASSERT_EQ(typed[0][0], strName);
    }
    bool SaveIsRefused()
    {
        Ask("command 32787");
        for (const std::string& line : Ask("results"))
            if (line.find("was not saved") != std::string::npos)
                return true;
        return false;
    }

    SmallDisplay m_display;
    std::vector<std::string> m_person;
    fs::path m_install;
    std::string m_connector;
    std::string m_runtime;
    std::string m_log;
    pid_t m_pid = -1;
    int m_commandFd = -1;
};

// The connector window fits the main frame's client, so every tab can be
// reached, and the standard grid's column titles are whole.
TEST_F(SmallScreen, TheConnectorWindowFitsAndItsColumnTitlesAreWhole)
{
    OpenConnector();
    const std::vector<std::string> layout = Ask("layout");
    int nHeaders = 0;
    for (const std::string& line : layout) {
        const std::vector<std::string> fields = Fields(line);
        if (fields[0] == "child") {
            ASSERT_EQ(fields.size(), 3u) << line;
            int x = 0, y = 0, w = 0, h = 0, cw = 0, ch = 0;
            std::istringstream(fields[1]) >> x >> y >> w >> h;
            std::istringstream(fields[2]) >> cw >> ch;
            EXPECT_GE(x, 0) << line;
            EXPECT_LE(x + w, cw) << line;
            EXPECT_LE(y + h, ch) << line;
        } else if (fields[0] == "header") {
            ++nHeaders;
            EXPECT_EQ(fields[2], "1") << "column " << fields[1] << " cut";
        }
    }
    EXPECT_EQ(nHeaders, 3) << ReadAll(m_log);
    Command("render " + (m_install / "small.png").string());
}

// A row typed by mistake into the standard properties grid refuses every
// save until it goes: with the Delete key on the selected row, through the
// context menu, or through the Delete Rows command.
TEST_F(SmallScreen, ARowTypedIntoTheStandardGridCanBeDeleted)
{
    OpenConnector();

    TypeARow("Mistyped");
    EXPECT_TRUE(SaveIsRefused()) << ReadAll(m_log);
    // The row header selects the whole row; Delete takes it.
    ASSERT_TRUE(ClickAt(StandardRows()[0][2]));
    ASSERT_TRUE(Person({"key", "Delete"}));
    auto rows = StandardRows();
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0][0], "");
    EXPECT_FALSE(SaveIsRefused()) << ReadAll(m_log);

    // The context menu of the row, its one item chosen with the keyboard.
    TypeARow("Typo");
    ASSERT_TRUE(ClickAt(StandardRows()[0][3], "3"));
    ASSERT_TRUE(Person({"key", "Down", "Return"}));
    rows = StandardRows();
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0][0], "");

    // The window's Delete Rows command, with the row's cell current.
    TypeARow("Again");
    ASSERT_TRUE(ClickAt(StandardRows()[0][3]));
    Ask("command 32771");
    rows = StandardRows();
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0][0], "");
    EXPECT_FALSE(SaveIsRefused()) << ReadAll(m_log);
}

} // namespace
