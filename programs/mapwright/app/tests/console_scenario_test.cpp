// The console stops answering while a person works on a map: the real
// `mapwright` binary on a private X server (Xvfb), logged on through
// --password-fd and driven by X input events (xdotool), against the
// simulated server and the stand-in console on the scenario's project. The
// console's process is stopped (SIGSTOP) while the new map is unsaved: the
// save says within seconds that the console does not answer, the window
// keeps answering and the map keeps its edits; the console resumed
// (SIGCONT), the same save puts the map into the project. The console's
// watch says within seconds that the console does not answer, and that it
// answers again once resumed.
#include "simharness.h"

#include <idlorb/orb.h>
#include <win/registry.h>

#include <testsupport/standinconsole.h>

#include <xsession.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <memory>
#include <spawn.h>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

namespace fs = std::filesystem;
using namespace xsession;

constexpr const char* kServer = "SRV";
constexpr const char* kUser = "U";
constexpr const char* kPassword = "Sn0wPa55";
constexpr int kPasswordFd = 10;
constexpr int kCommandFd = 11;
constexpr auto kStartLimit = seconds(60);
constexpr auto kStepLimit = seconds(30);
// The console call time-out the program runs with here.
constexpr DWORD kConsoleTimeoutMs = 3000;

// One run of the program with its fixture log and command pipe.
class ProgramRun {
public:
    explicit ProgramRun(std::string logPath) : m_logPath(std::move(logPath)) {}
    ProgramRun(const ProgramRun&) = delete;
    ProgramRun& operator=(const ProgramRun&) = delete;
    ~ProgramRun() { Stop(); }

    bool Start(const std::string& display)
    {
        std::remove(m_logPath.c_str());
        int password[2];
        int commands[2];
        if (::pipe2(password, O_CLOEXEC) != 0 || ::pipe2(commands, O_CLOEXEC) != 0)
            return false;
        const std::string program = std::string(std::getenv("SUITE_TEST_BIN")) + "/mapwright";
        std::vector<std::string> args = {program, std::string("-s") + kServer, std::string("-u") + kUser,
                                         "--password-fd", std::to_string(kPasswordFd)};
        std::vector<std::string> env =
            EnvironmentWith({"DISPLAY=" + display, "QT_QPA_PLATFORM=xcb", "MAPWRIGHT_TEST_LOG=" + m_logPath,
                             "MAPWRIGHT_TEST_COMMAND_FD=" + std::to_string(kCommandFd)});
        std::vector<char*> argv = Pointers(args);
        std::vector<char*> envp = Pointers(env);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, password[0], kPasswordFd);
        posix_spawn_file_actions_adddup2(&actions, commands[0], kCommandFd);
        const std::string out = m_logPath + ".stdout";
        posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        posix_spawn_file_actions_adddup2(&actions, 1, 2);
        const int rc = posix_spawn(&m_pid, program.c_str(), &actions, nullptr, argv.data(), envp.data());
        posix_spawn_file_actions_destroy(&actions);
        ::close(password[0]);
        ::close(commands[0]);
        m_commandFd = commands[1];
        if (rc != 0) {
            ::close(password[1]);
            m_pid = -1;
            return false;
        }
        const std::string line = std::string(kPassword) + "\n";
        const bool bWritten = ::write(password[1], line.data(), line.size()) == static_cast<ssize_t>(line.size());
        ::close(password[1]);
        return bWritten;
    }
    std::vector<std::string> Lines() const
    {
        std::vector<std::string> lines;
        std::ifstream in(m_logPath);
        for (std::string line; std::getline(in, line);)
            lines.push_back(line);
        return lines;
    }
    std::string Text() const
    {
        std::ifstream in(m_logPath);
        std::stringstream all;
        all << in.rdbuf();
        return all.str();
    }
    size_t LineCount() const { return Lines().size(); }
    // Waits, bounded, for a line after the first nFrom lines that begins
    // with the prefix and holds the part.
    bool WaitForLine(const std::string& prefix, milliseconds limit, size_t nFrom = 0,
                     const std::string& part = std::string()) const
    {
        const auto deadline = Clock::now() + limit;
        while (Clock::now() < deadline) {
            const std::vector<std::string> lines = Lines();
            for (size_t i = nFrom; i < lines.size(); ++i)
                if (lines[i].rfind(prefix, 0) == 0 && lines[i].find(part) != std::string::npos)
                    return true;
            std::this_thread::sleep_for(milliseconds(50));
        }
        return false;
    }
    // Sends a fixture command and waits for its "done"; the lines it wrote.
    bool Ask(const std::string& command, std::vector<std::string>* pLines = nullptr, milliseconds limit = kStepLimit)
    {
        const size_t nFrom = LineCount();
        const std::string line = command + "\n";
        if (m_commandFd < 0 || ::write(m_commandFd, line.data(), line.size()) != static_cast<ssize_t>(line.size()))
            return false;
        if (!WaitForLine("done\t" + command, limit, nFrom))
            return false;
        if (pLines != nullptr) {
            const std::vector<std::string> lines = Lines();
            pLines->assign(lines.begin() + static_cast<std::ptrdiff_t>(nFrom), lines.end());
        }
        return true;
    }
    int WaitForExit(milliseconds limit)
    {
        const auto deadline = Clock::now() + limit;
        while (m_pid > 0 && Clock::now() < deadline) {
            int status = 0;
            if (::waitpid(m_pid, &status, WNOHANG) == m_pid) {
                m_pid = -1;
                return status;
            }
            std::this_thread::sleep_for(milliseconds(50));
        }
        return -1;
    }

private:
    void Stop()
    {
        if (m_commandFd >= 0)
            ::close(m_commandFd);
        m_commandFd = -1;
        if (m_pid > 0 && WaitForExit(kStepLimit) == -1) {
            ::kill(m_pid, SIGKILL);
            ::waitpid(m_pid, nullptr, 0);
            m_pid = -1;
        }
    }

    std::string m_logPath;
    pid_t m_pid = -1;
    int m_commandFd = -1;
};

class ConsoleScenarioTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!OnPath("Xvfb") || !OnPath("xdotool"))
            GTEST_SKIP() << "Xvfb or xdotool is not installed";
        ASSERT_TRUE(m_display.Start()) << "the private X server did not start";
        simharness::control()->reset();
        simharness::control()->setAccount(kUser, kPassword);
        RegDeleteTreeA(HKEY_CURRENT_USER, "Software\\Orrisant\\Mapwright");
        HKEY key = nullptr;
        ASSERT_EQ(RegCreateKeyExA(HKEY_CURRENT_USER, idlorb::kSettingsKey, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key,
                                  nullptr),
                  ERROR_SUCCESS);
        const std::string& ns = simharness::servers().nameService();
        RegSetValueExA(key, "NameService", 0, REG_SZ, reinterpret_cast<const BYTE*>(ns.c_str()),
                       static_cast<DWORD>(ns.size() + 1));
        const DWORD nConnectMs = 3000;
        RegSetValueExA(key, "ConnectTimeout", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&nConnectMs),
                       sizeof nConnectMs);
        const DWORD nConsoleMs = kConsoleTimeoutMs;
        RegSetValueExA(key, "ConsoleCallTimeout", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&nConsoleMs),
                       sizeof nConsoleMs);
        RegFlushKey(key);
        RegCloseKey(key);
        ASSERT_TRUE(testsupport::StartTestConsole(fs::path(MAPWRIGHT_APP_TEST_FIXTURES) / "scenario" / "sysdesk",
                                                  m_consoleRoot, m_pConsole));
        m_tmp = std::getenv("TMPDIR");
        m_pPerson = std::make_unique<Person>(m_display.Name());
        m_pRun = std::make_unique<ProgramRun>(m_tmp + "/mapwright-console-scenario.log");
    }
    void TearDown() override
    {
        if (m_pConsole != nullptr)
            m_pConsole->Resume();
        m_pRun.reset();
        testsupport::StopTestConsole(m_consoleRoot, m_pConsole);
        m_display.Stop();
    }
    bool Responsive() { return m_pRun->Ask("ping", nullptr, milliseconds(2000)); }
    std::string Active()
    {
        std::vector<std::string> lines;
        m_pRun->Ask("active", &lines);
        for (const std::string& line : lines)
            if (line.rfind("active\t", 0) == 0)
                return line.substr(7);
        return "";
    }
    bool WaitForActive(const std::string& title)
    {
        const auto deadline = Clock::now() + kStepLimit;
        while (Clock::now() < deadline) {
            if (Active().find(title) != std::string::npos)
                return true;
            std::this_thread::sleep_for(milliseconds(200));
        }
        return false;
    }
    // Clicks a list item of the active window once it shows (bounded).
    bool ClickItem(const std::string& text)
    {
        const auto deadline = Clock::now() + seconds(10);
        while (Clock::now() < deadline) {
            std::vector<std::string> lines;
            if (!m_pRun->Ask("item " + text, &lines))
                return false;
            for (const std::string& line : lines) {
                if (line.rfind("item\t", 0) != 0)
                    continue;
                int left = 0, top = 0, width = 0, height = 0;
                std::istringstream(line.substr(5)) >> left >> top >> width >> height;
                if (width > 0)
                    return m_pPerson->Click(left + width / 2, top + height / 2);
            }
            std::this_thread::sleep_for(milliseconds(200));
        }
        return false;
    }
    std::string MapState()
    {
        std::vector<std::string> lines;
        m_pRun->Ask("mapstate", &lines);
        for (const std::string& line : lines)
            if (line.rfind("mapstate\t", 0) == 0)
                return line.substr(9);
        return "";
    }
    void FocusMain()
    {
        const unsigned long main = m_pPerson->FindWindow("Mapwright");
        ASSERT_NE(main, 0u);
        ASSERT_TRUE(m_pPerson->Focus(main));
        ASSERT_TRUE(WaitForActive("Mapwright")) << Active();
    }
    // File > New Map through its key and the wizard through keys and
    // clicks: the project, Customer to Order, the name typed.
    void CreateMapWithWizard(const std::string& name)
    {
        ASSERT_TRUE(m_pPerson->Key("ctrl+n"));
        ASSERT_TRUE(WaitForActive("New Map")) << Active();
        ASSERT_TRUE(m_pPerson->Key("Return"));
        ASSERT_TRUE(ClickItem("Customer")) << m_pRun->Text();
        ASSERT_TRUE(m_pPerson->Key("Return"));
        ASSERT_TRUE(ClickItem("Order")) << m_pRun->Text();
        ASSERT_TRUE(m_pPerson->Key("Return"));
        std::this_thread::sleep_for(milliseconds(300));
        ASSERT_TRUE(m_pPerson->Type(name));
        ASSERT_TRUE(m_pPerson->Key("Return"));
        const auto deadline = Clock::now() + kStepLimit;
        while (MapState().rfind(name + "\t", 0) != 0 && Clock::now() < deadline)
            std::this_thread::sleep_for(milliseconds(200));
        ASSERT_EQ(MapState().rfind(name + "\t", 0), 0u) << m_pRun->Text();
        FocusMain();
    }

    PrivateDisplay m_display;
    fs::path m_consoleRoot;
    testsupport::ConsoleProcess* m_pConsole = nullptr;
    std::string m_tmp;
    std::unique_ptr<Person> m_pPerson;
    std::unique_ptr<ProgramRun> m_pRun;
};

TEST_F(ConsoleScenarioTest, AStoppedConsoleIsToldWithinSecondsAndTheMapIsSavedOnceItResumes)
{
    ASSERT_TRUE(m_pRun->Start(m_display.Name()));
    ASSERT_TRUE(m_pRun->WaitForLine("ready\t", kStartLimit)) << m_pRun->Text();
    const unsigned long main = m_pPerson->FindWindow("Mapwright");
    ASSERT_NE(main, 0u) << "no main window on the display";
    ASSERT_TRUE(m_pPerson->Focus(main));
    ASSERT_NO_FATAL_FAILURE(CreateMapWithWizard("Quiet"));
    const std::string state = MapState();

    // Stopped: the save to the project says within seconds that the
    // console does not answer, and the window keeps answering.
    ASSERT_TRUE(m_pConsole->Pause());
    const size_t nPaused = m_pRun->LineCount();
    size_t nFrom = m_pRun->LineCount();
    const auto started = Clock::now();
    ASSERT_TRUE(m_pPerson->Key("ctrl+s"));
    EXPECT_TRUE(m_pRun->WaitForLine("", milliseconds(kConsoleTimeoutMs) + seconds(4), nFrom, "Sysdesk does not answer"))
        << m_pRun->Text();
    std::printf("stopped console reported after %lld ms\n",
                static_cast<long long>(std::chrono::duration_cast<milliseconds>(Clock::now() - started).count()));
    EXPECT_TRUE(Responsive()) << "no answer while the console is stopped";
    ASSERT_NO_FATAL_FAILURE(FocusMain());
    // A second try while it is still stopped says so at once.
    nFrom = m_pRun->LineCount();
    ASSERT_TRUE(m_pPerson->Key("ctrl+s"));
    EXPECT_TRUE(m_pRun->WaitForLine("", seconds(2), nFrom, "Sysdesk does not answer")) << m_pRun->Text();
    EXPECT_TRUE(Responsive());
    const fs::path saved = m_consoleRoot / "Shop" / "maps" / "Quiet.xml";
    EXPECT_FALSE(fs::exists(saved));
    EXPECT_EQ(MapState(), state) << "the map changed while the console was stopped";
    // Validating said the types were not checked, never that they are missing.
    const std::string said = m_pRun->Text();
    EXPECT_NE(said.find("The business object types were not checked: Sysdesk does not answer."), std::string::npos)
        << said;
    EXPECT_EQ(said.find("does not exist"), std::string::npos) << said;
    // The watch told it without being asked.
    EXPECT_TRUE(m_pRun->WaitForLine("output\tSysdesk does not answer; calls to it fail at once until it responds.",
                                    seconds(6), nPaused))
        << said;

    // A save to a file works while the console is stopped.
    const std::string file = m_tmp + "/quiet-saved.ztm";
    fs::remove(file);
    ASSERT_NO_FATAL_FAILURE(FocusMain());
    ASSERT_TRUE(m_pPerson->Key("alt+f"));
    std::this_thread::sleep_for(milliseconds(300));
    ASSERT_TRUE(m_pPerson->Key("f"));
    ASSERT_TRUE(WaitForActive("ave")) << Active();
    ASSERT_TRUE(m_pPerson->Key("ctrl+a"));
    ASSERT_TRUE(m_pPerson->Type(file));
    ASSERT_TRUE(m_pPerson->Key("Return"));
    auto fileDeadline = Clock::now() + kStepLimit;
    while (!fs::exists(file) && Clock::now() < fileDeadline)
        std::this_thread::sleep_for(milliseconds(200));
    EXPECT_TRUE(fs::exists(file)) << m_pRun->Text();
    EXPECT_TRUE(Responsive());

    // Resumed: the same save puts the map into the project.
    const size_t nResumed = m_pRun->LineCount();
    ASSERT_TRUE(m_pConsole->Resume());
    EXPECT_TRUE(
        m_pRun->WaitForLine("output\tSysdesk answers again.", milliseconds(kConsoleTimeoutMs) + seconds(6), nResumed))
        << m_pRun->Text();
    ASSERT_NO_FATAL_FAILURE(FocusMain());
    auto deadline = Clock::now() + kStepLimit;
    for (int nTry = 0; nTry < 5 && !fs::exists(saved); ++nTry) {
        std::this_thread::sleep_for(milliseconds(500));
        nFrom = m_pRun->LineCount();
        ASSERT_TRUE(m_pPerson->Key("ctrl+s"));
        m_pRun->WaitForLine("output\tThe map was saved.", seconds(5), nFrom);
    }
    while (!fs::exists(saved) && Clock::now() < deadline)
        std::this_thread::sleep_for(milliseconds(200));
    ASSERT_TRUE(fs::exists(saved)) << m_pRun->Text();
    EXPECT_EQ(MapState(), "Quiet\t0");
    EXPECT_NE(m_pConsole->Command("journal").find("Quiet"), std::string::npos);

    ASSERT_NO_FATAL_FAILURE(FocusMain());
    ASSERT_TRUE(m_pPerson->Key("alt+f"));
    std::this_thread::sleep_for(milliseconds(300));
    ASSERT_TRUE(m_pPerson->Key("x"));
    EXPECT_EQ(m_pRun->WaitForExit(kStepLimit), 0);
}

} // namespace

int main(int argc, char** argv)
{
    testing::InitGoogleTest(&argc, argv);
    testing::AddGlobalTestEnvironment(new simharness::SimEnvironment(kServer));
    return RUN_ALL_TESTS();
}
