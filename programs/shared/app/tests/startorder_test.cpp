// The start every program runs through the application base: its steps in
// one order (the fixture's hooks first, the program's own steps, the main
// window, its show, the start step once it has been painted, the fixture's
// "ready" last), the command line's password wiped when the program's use
// of it ends, a start step that saw the main window closed while it waited
// followed by nothing that touches it, and a program without its resource
// library ending before any step of its own; a program's fixture table
// installed, started and stopped by the skeleton in that order.
#include <suiteapp/csuiteapp.h>

#include <suiteappfixture/appfixture.h>

#include <suiteprogramcore/csuitecommandline.h>

#include <afx/cframewnd.h>
#include <afx/cwnd.h>

#include <QApplication>
#include <QCoreApplication>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <fstream>
#include <istream>
#include <iterator>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

using Password = suite::SuiteProgram::Password;

const suite::ProgramCommandLine& StartProgramSwitches()
{
    static const suite::ProgramCommandLine s_program = [] {
        suite::ProgramCommandLine program;
        program.pszProgram = "startorder";
        return program;
    }();
    return s_program;
}

suite::SuiteProgram Table(const char* pszResourceLibrary, Password ePassword)
{
    suite::SuiteProgram program;
    program.pszResourceLibrary = pszResourceLibrary;
    program.pszDefaultTitle = "Start Order";
    program.pszHelpSet = "StartOrder";
    program.ePassword = ePassword;
    return program;
}

// A program whose steps write down their name and the password the command
// line holds when they run.
class CRecordingApp : public suite::CSuiteApp {
public:
    CRecordingApp(const suite::SuiteProgram& program, bool bCloseInStart)
        : CSuiteApp(suite::CSuiteDialogs::None(), program, m_cmdLine),
          m_bCloseInStart(bCloseInStart)
    {}

    // Runs the events until the start step and the fixture's start had
    // their turn (bounded: the first paint's wait ends by itself).
    void RunStart()
    {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (!m_bStartDone && std::chrono::steady_clock::now() < deadline)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    }

    std::vector<std::string> m_steps;
    std::vector<std::string> m_passwords;
    bool m_bStartDone = false;
    bool m_bOpenAfterStart = true;
    suite::CSuiteCommandLine m_cmdLine{StartProgramSwitches()};

protected:
    void Step(const char* pszName)
    {
        m_steps.emplace_back(pszName);
        m_passwords.emplace_back(m_cmdLine.m_strPassword.GetString());
    }
    void InstallTestFixture() override { Step("install"); }
    bool InitProgram() override
    {
        Step("program");
        return true;
    }
    bool CreateMainWindow() override
    {
        Step("window");
        auto* pFrame = new CFrameWnd;
        if (!pFrame->Create(nullptr, "Start Order")) {
            delete pFrame;
            return false;
        }
        m_pMainWnd = pFrame;
        return true;
    }
    void ShowMainWindow() override
    {
        Step("show");
        CSuiteApp::ShowMainWindow();
    }
    void StartProgram() override
    {
        Step("start");
        // As a close that comes while the start waits on a peer and serves
        // the window's events.
        if (m_bCloseInStart)
            m_pMainWnd->DestroyWindow();
        m_bOpenAfterStart = IsMainWindowOpen();
        m_bStartDone = true;
    }
    void StartTestFixture() override { Step("ready"); }
    void StopTestFixture() override { Step("stop"); }

private:
    bool m_bCloseInStart;
};

struct PasswordCase {
    Password ePassword;
    // The password each step saw: the main window's, the start step's, the fixture's.
    const char* pszAtWindow;
    const char* pszAtStart;
    const char* pszAtReady;
};

class SuiteAppStart : public testing::TestWithParam<PasswordCase> {};

TEST_P(SuiteAppStart, StepsRunInTheSkeletonsOrderAndThePasswordIsWipedWhenItsUseEnds)
{
    const PasswordCase& c = GetParam();
    const suite::SuiteProgram program = Table("QvCommon2Res.dll", c.ePassword);
    CRecordingApp app(program, false);
    ASSERT_TRUE(app.InitInstance());
    app.RunStart();
    EXPECT_EQ(app.m_steps, (std::vector<std::string>{"install", "program", "window", "show", "start", "ready"}));
    ASSERT_EQ(app.m_passwords.size(), 6u);
    EXPECT_EQ(app.m_passwords[0], "");
    EXPECT_EQ(app.m_passwords[2], c.pszAtWindow);
    EXPECT_EQ(app.m_passwords[4], c.pszAtStart);
    EXPECT_EQ(app.m_passwords[5], c.pszAtReady);
    EXPECT_TRUE(app.m_bOpenAfterStart);
    // At exit no copy of it is left, whoever kept it.
    app.ExitInstance();
    EXPECT_EQ(app.m_steps.back(), "stop");
    EXPECT_EQ(app.m_cmdLine.m_strPassword, "");
    if (app.m_pMainWnd != nullptr)
        app.m_pMainWnd->DestroyWindow();
}

INSTANTIATE_TEST_SUITE_P(Passwords, SuiteAppStart,
                         testing::Values(PasswordCase{Password::Dropped, "", "", ""},
                                         PasswordCase{Password::ForStart, "Start4Pw", "Start4Pw", ""},
                                         PasswordCase{Password::Kept, "Start4Pw", "Start4Pw", "Start4Pw"}));

TEST(SuiteAppStartGuard, AMainWindowClosedDuringTheStartStepIsNotTouchedAfterIt)
{
    const suite::SuiteProgram program = Table("QvCommon2Res.dll", Password::ForStart);
    CRecordingApp app(program, true);
    ASSERT_TRUE(app.InitInstance());
    app.RunStart();
    ASSERT_TRUE(app.m_bStartDone);
    EXPECT_FALSE(app.m_bOpenAfterStart);
    // No "ready" on a window that went; the password is wiped all the same.
    EXPECT_EQ(app.m_steps, (std::vector<std::string>{"install", "program", "window", "show", "start"}));
    EXPECT_EQ(app.m_cmdLine.m_strPassword, "");
    app.ExitInstance();
}

TEST(SuiteAppStartGuard, WithoutItsResourceLibraryTheProgramEndsBeforeAnyStepOfItsOwn)
{
    const suite::SuiteProgram program = Table("NoSuchProgramRes.dll", Password::Kept);
    CRecordingApp app(program, false);
    EXPECT_FALSE(app.InitInstance());
    EXPECT_EQ(app.m_steps, std::vector<std::string>{"install"});
    EXPECT_EQ(app.m_pMainWnd, nullptr);
}

// A program that leaves its side of the test fixture to its table.
class CTableFixtureApp : public suite::CSuiteApp {
public:
    explicit CTableFixtureApp(const suite::SuiteProgram& program)
        : CSuiteApp(suite::CSuiteDialogs::None(), program, m_cmdLine)
    {}

    suite::CSuiteCommandLine m_cmdLine{StartProgramSwitches()};
    bool m_bStartDone = false;
    // When set: a log-on's modal loop before the main window, the fixture
    // asked to listen from it.
    std::function<void()> m_logOnLoop;

protected:
    bool CreateMainWindow() override
    {
        if (m_logOnLoop) {
            StartTestFixtureWhenUp();
            m_logOnLoop();
        }
        auto* pFrame = new CFrameWnd;
        if (!pFrame->Create(nullptr, "Fixture Table")) {
            delete pFrame;
            return false;
        }
        m_pMainWnd = pFrame;
        return true;
    }
    void StartProgram() override
    {
        appfixture::Note("step", "start");
        m_bStartDone = true;
    }
};

std::vector<std::string> FixtureLog(const std::string& path)
{
    std::vector<std::string> lines;
    std::ifstream in(path);
    for (std::string line; std::getline(in, line);)
        if (line != "painted\t") // when the first paint lands is the window system's
            lines.push_back(line);
    return lines;
}

// Runs the events until the log's last line is strLine (bounded).
bool PumpUntilLast(const std::string& path, const std::string& strLine)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (std::chrono::steady_clock::now() < deadline) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
        const std::vector<std::string> lines = FixtureLog(path);
        if (!lines.empty() && lines.back() == strLine)
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return false;
}

CWinApp* g_pSeenByVerb = nullptr;

const appfixture::Verb kTableVerbs[] = {{"whose", [](std::istream&) {
                                             g_pSeenByVerb = appfixture::StartedApp();
                                             appfixture::Note("own", "whose");
                                         }}};

TEST(SuiteAppFixtureTable, TheSkeletonInstallsStartsAndStopsTheProgramsFixtureInItsOrder)
{
    const std::string log = std::string(std::getenv("TMPDIR")) + "/startorder-fixture.log";
    std::filesystem::remove(log);
    ::setenv("TABLEFIX_TEST_LOG", log.c_str(), 1);
    int commands[2];
    ASSERT_EQ(::pipe(commands), 0);
    ::setenv("TABLEFIX_TEST_COMMAND_FD", std::to_string(commands[0]).c_str(), 1);

    static const appfixture::ProgramFixture s_fixture{"TABLEFIX", kTableVerbs, std::size(kTableVerbs),
                                                      [] { appfixture::Note("step", "before ready"); }};
    suite::SuiteProgram program = Table("QvCommon2Res.dll", Password::Dropped);
    program.pFixture = &s_fixture;
    CTableFixtureApp app(program);
    ASSERT_TRUE(app.InitInstance());
    // Installed first of all: the log is open before any step of the program.
    EXPECT_TRUE(appfixture::IsLogging());
    EXPECT_EQ(appfixture::StartedApp(), nullptr);
    ASSERT_TRUE(PumpUntilLast(log, "ready\t"));
    ASSERT_TRUE(app.m_bStartDone);

    // The program's own verb runs on the command pipe and sees the application.
    ASSERT_EQ(::write(commands[1], "whose\n", 6), 6);
    ASSERT_TRUE(PumpUntilLast(log, "done\twhose"));
    EXPECT_EQ(g_pSeenByVerb, &app);
    EXPECT_EQ(FixtureLog(log),
              (std::vector<std::string>{"step\tstart", "step\tbefore ready", "ready\t", "own\twhose", "done\twhose"}));

    // Stopped at exit: no application for the verbs, and later notes go nowhere.
    CWnd* pMain = app.m_pMainWnd;
    app.ExitInstance();
    EXPECT_EQ(appfixture::StartedApp(), nullptr);
    EXPECT_FALSE(appfixture::IsLogging());
    appfixture::Note("step", "after exit");
    EXPECT_EQ(FixtureLog(log).back(), "done\twhose");
    ::close(commands[1]);
    ::unsetenv("TABLEFIX_TEST_LOG");
    ::unsetenv("TABLEFIX_TEST_COMMAND_FD");
    if (pMain != nullptr)
        pMain->DestroyWindow();
}

// A program whose log-on runs a modal loop before its main window (as a
// log-on dialog does) has the fixture listening in that loop, and the
// skeleton's start after the start step starts it no second time.
TEST(SuiteAppFixtureTable, AFixtureStartedFromALogOnLoopListensThereAndStartsOnce)
{
    const std::string log = std::string(std::getenv("TMPDIR")) + "/startorder-logon.log";
    std::filesystem::remove(log);
    ::setenv("LOGONFIX_TEST_LOG", log.c_str(), 1);
    int commands[2];
    ASSERT_EQ(::pipe(commands), 0);
    ::setenv("LOGONFIX_TEST_COMMAND_FD", std::to_string(commands[0]).c_str(), 1);

    static const appfixture::ProgramFixture s_fixture{"LOGONFIX", kTableVerbs, std::size(kTableVerbs),
                                                      [] { appfixture::Note("step", "before ready"); }};
    suite::SuiteProgram program = Table("QvCommon2Res.dll", Password::Dropped);
    program.pFixture = &s_fixture;
    CTableFixtureApp app(program);
    bool bAnsweredInLogOn = false;
    app.m_logOnLoop = [&] {
        // The log-on's loop: the fixture comes up in it and answers a verb.
        if (!PumpUntilLast(log, "ready\t"))
            return;
        bAnsweredInLogOn = ::write(commands[1], "whose\n", 6) == 6 && PumpUntilLast(log, "done\twhose");
    };
    ASSERT_TRUE(app.InitInstance());
    EXPECT_TRUE(bAnsweredInLogOn);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!app.m_bStartDone && std::chrono::steady_clock::now() < deadline)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    ASSERT_TRUE(app.m_bStartDone);
    // A verb after the start step: the same listener still answers, once.
    ASSERT_EQ(::write(commands[1], "whose\n", 6), 6);
    ASSERT_TRUE(PumpUntilLast(log, "done\twhose"));
    EXPECT_EQ(FixtureLog(log), (std::vector<std::string>{"step\tbefore ready", "ready\t", "own\twhose", "done\twhose",
                                                         "step\tstart", "own\twhose", "done\twhose"}));

    CWnd* pMain = app.m_pMainWnd;
    app.ExitInstance();
    EXPECT_EQ(appfixture::StartedApp(), nullptr);
    ::close(commands[1]);
    ::unsetenv("LOGONFIX_TEST_LOG");
    ::unsetenv("LOGONFIX_TEST_COMMAND_FD");
    if (pMain != nullptr)
        pMain->DestroyWindow();
}

} // namespace

int main(int argc, char** argv)
{
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    testing::InitGoogleTest(&argc, argv);
    // The programs' arguments: a password typed with -p.
    static int nArgs = 2;
    static char name[] = "startorder";
    static char password[] = "-pStart4Pw";
    static char* args[] = {name, password, nullptr};
    QApplication qapp(nArgs, args);
    return RUN_ALL_TESTS();
}
