// The start every program runs through the application base: its steps in
// one order (the fixture's hooks first, the program's own steps, the main
// window, its show, the start step once it has been painted, the fixture's
// "ready" last), the command line's password wiped when the program's use
// of it ends, a start step that saw the main window closed while it waited
// followed by nothing that touches it, and a program without its resource
// library ending before any step of its own.
#include <suiteapp/csuiteapp.h>

#include <suiteprogramcore/csuitecommandline.h>

#include <afx/cframewnd.h>
#include <afx/cwnd.h>

#include <QApplication>
#include <QCoreApplication>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <string>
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
