// The real `flowwright` binary as a person meets it: --help answered
// without any window system and an unknown switch refused with exit code 2;
// then, on a private X server of the test's own (Xvfb) against the
// stand-in console (a java process on 127.0.0.1 serving this folder's
// fixture projects): -jP -n -cOrders creates the template at the console's
// place and the console hears objectNew; -jShop -oOrders -d opens every
// diagram of the project's template, a click on a diagram's tab shows it,
// the template saves to a file; the console stopped (SIGSTOP) is told in
// the output bar within seconds while the window answers and a file save
// works, and resumed it is told again. A person's two scenarios on a larger
// display, every step an X event: a template drawn from nothing in the
// project, its action's activity given a block in Blockwright, saved,
// compiled and the compiler's line followed; and the console stopped during
// a compile, then killed and started again, with no edit lost. The program
// ends with 0 and leaves no process behind.
#include <testsupport/programdriver.h>
#include <testsupport/standinconsole.h>

#include <gtest/gtest.h>

#include <cctype>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <tuple>
#include <utility>
#include <vector>

namespace {

using namespace testsupport;
namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr auto kStartLimit = seconds(60);
constexpr auto kStepLimit = seconds(30);
// The console call time-out the program runs with here.
constexpr unsigned kConsoleTimeoutMs = 3000;

std::string BuiltProgram()
{
    return SuiteProgramPath("flowwright");
}

std::string ReadText(const fs::path& path)
{
    std::ifstream file(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

TEST(FlowwrightProgram, HelpIsAnsweredWithoutAnyWindowSystemAndAnUnknownSwitchIsRefused)
{
    for (const auto& [args, nExit, strText] : std::vector<std::tuple<std::vector<std::string>, int, std::string>>{
             {{"--help"}, 0, "Usage: flowwright"}, {{"-jP", "-x"}, 2, "unknown switch -x"}}) {
        ProgramOptions options;
        options.program = BuiltProgram();
        options.args = args;
        options.outPath = (fs::temp_directory_path() / "flowwright-help.out").string();
        options.bWithoutWindowSystem = true;
        options.commandFd = -1;
        ProgramRun run;
        ASSERT_TRUE(run.Start(options));
        EXPECT_EQ(run.WaitForExitCode(kStepLimit), nExit) << args[0];
        const std::string text = run.Stdout();
        EXPECT_NE(text.find(strText), std::string::npos) << text;
        EXPECT_NE(text.find("-o<template>"), std::string::npos) << text;
    }
}

class FlowwrightScenario : public testing::Test {
protected:
    void SetUp() override
    {
        if (!OnPath("Xvfb") || !OnPath("xdotool"))
            GTEST_SKIP() << "Xvfb or xdotool is not installed";
        ASSERT_TRUE(SetConsoleCallTimeout(kConsoleTimeoutMs));
        ASSERT_TRUE(m_display.Start(m_strScreen)) << "the private X server did not start";
        m_pPerson = std::make_unique<Person>(m_display.Name());
        ASSERT_TRUE(StartTestConsole(FLOWWRIGHT_CONSOLE_PROJECTS, m_root, m_console));
        m_folder = fs::temp_directory_path() / ("flowwright-scenario-" + std::to_string(::getpid()));
        fs::create_directories(m_folder);
        m_log = (m_folder / "flowwright.log").string();
    }
    void TearDown() override
    {
        if (m_console != nullptr)
            m_console->Resume();
        m_run.Kill();
        StopTestConsole(m_root, m_console);
        m_display.Stop();
        std::error_code ec;
        fs::remove_all(m_folder, ec);
    }
    bool Start(std::vector<std::string> args, std::vector<std::string> env = {})
    {
        ProgramOptions options;
        options.program = BuiltProgram();
        options.args = std::move(args);
        options.env = std::move(env);
        options.prefix = "FLOWWRIGHT";
        options.logPath = m_log;
        options.outPath = m_log + ".out";
        options.display = m_display.Name();
        return m_run.Start(std::move(options)) && m_run.WaitForLine("ready\t", kStartLimit);
    }
    void CloseAndCheckEnd()
    {
        ASSERT_TRUE(m_run.Ask("close"));
        EXPECT_EQ(m_run.WaitForExit(kStepLimit), 0) << "the program did not end well: " << m_run.Stdout();
        EXPECT_EQ(m_run.ProcessesLeft(), 0);
    }

    // The sample's small template in the project P, with a compile answer
    // whose line names the template's action, then the program on it with
    // its one diagram open in a large window.
    bool StartOnTheSampleTemplate(std::vector<std::string> env = {})
    {
        std::error_code ec;
        fs::copy_file(fs::path(FLOWWRIGHT_SAMPLE_PROJECT) / "templates/CustomerSync.xml",
                      m_root / "P/templates/CustomerSync.xml", fs::copy_options::overwrite_existing, ec);
        fs::create_directories(m_root / "P/compile", ec);
        std::ofstream(m_root / "P/compile/CustomerSync.txt")
            << "Compiling the generated code...\nAction Node:1:Sync:Main Diagram:Action_2: note: the customer "
               "is only logged\nCompilation successful.\n";
        if (ec || !Start({"-jP", "-oCustomerSync", "-d"}, std::move(env)) ||
            !m_run.WaitForWholeLine("diagram\tSync", kStepLimit))
            return false;
        return m_run.Ask("normal 0 0 1200 740") && m_run.Ask("show Sync");
    }
    // Where a logical point or a port of the diagram Sync is on the screen.
    bool ScreenPoint(const std::string& strQuery, int& x, int& y)
    {
        const std::string answer = m_run.Answer(strQuery, "screen");
        return std::sscanf(answer.c_str(), "%d\t%d", &x, &y) == 2;
    }
    // The UIDs and kinds of the diagram Sync's components.
    std::map<long, std::string> Components()
    {
        std::vector<std::string> lines;
        std::map<long, std::string> components;
        if (!m_run.Ask("components Sync", &lines))
            return components;
        for (const std::string& line : lines) {
            long nUID = 0;
            char szKind[64] = {};
            if (std::sscanf(line.c_str(), "component\t%ld\t%63[^\t]", &nUID, szKind) == 2)
                components[nUID] = szKind;
        }
        return components;
    }
    // Picks a tool (the command a toolbar button sends) and clicks into the
    // diagram at the logical point with the mouse; the UID of what came.
    long PlaceWithTheMouse(unsigned nCommand, int lx, int ly, const std::string& strKind)
    {
        const std::map<long, std::string> before = Components();
        int x = 0;
        int y = 0;
        if (!m_run.Ask("command " + std::to_string(nCommand)) ||
            !ScreenPoint("screen Sync " + std::to_string(lx) + " " + std::to_string(ly), x, y) ||
            !m_pPerson->Click(x, y))
            return 0;
        for (int nTry = 0; nTry < 50; ++nTry) {
            for (const auto& [nUID, kind] : Components())
                if (before.count(nUID) == 0 && kind == strKind)
                    return nUID;
            std::this_thread::sleep_for(milliseconds(100));
        }
        return 0;
    }
    // Draws a transition with the mouse from one symbol's port to another's.
    bool DrawTransition(long nFrom, int nFromPort, long nTo, int nToPort)
    {
        int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
        return m_run.Ask("command 32779") &&
               ScreenPoint("port Sync " + std::to_string(nFrom) + " " + std::to_string(nFromPort), x0, y0) &&
               ScreenPoint("port Sync " + std::to_string(nTo) + " " + std::to_string(nToPort), x1, y1) &&
               m_pPerson->Click(x0, y0) && m_pPerson->Click(x1, y1);
    }
    // How often the console's journal names call, waited for (bounded)
    // until it is at least nAtLeast.
    int JournalCount(const std::string& strCall, int nAtLeast)
    {
        int n = 0;
        for (int nTry = 0; nTry < 50; ++nTry) {
            const std::string journal = m_console->Command("journal");
            n = 0;
            for (size_t at = journal.find(strCall); at != std::string::npos; at = journal.find(strCall, at + 1))
                ++n;
            if (n >= nAtLeast)
                break;
            std::this_thread::sleep_for(milliseconds(100));
        }
        return n;
    }

    std::string m_strScreen = "1024x768x24";
    PrivateDisplay m_display;
    std::unique_ptr<Person> m_pPerson;
    fs::path m_root;
    ConsoleProcess* m_console = nullptr;
    fs::path m_folder;
    std::string m_log;
    ProgramRun m_run;
};

TEST_F(FlowwrightScenario, ANewTemplateOfTheProjectIsWrittenWhereTheConsoleKeepsIt)
{
    m_console->Command("forget");
    ASSERT_TRUE(Start({"-jP", "-n", "-cOrders"})) << m_run.Text() << m_run.Stdout();
    // The location is the template before the file is written.
    ASSERT_TRUE(m_run.WaitForWholeLine("template\tOrders", kStepLimit)) << m_run.Text();
    ASSERT_TRUE(m_run.WaitForLine("saved\t", kStepLimit)) << m_run.Text();
    const fs::path file = m_root / "P/templates/Orders.xml";
    ASSERT_TRUE(fs::exists(file)) << m_run.Text();
    EXPECT_NE(ReadText(file).find("<CollabTemplate"), std::string::npos);
    // The notice follows the file.
    std::string journal = m_console->Command("journal");
    for (int nTry = 0; nTry < 50 && journal.find("objectNew") == std::string::npos; ++nTry) {
        std::this_thread::sleep_for(milliseconds(100));
        journal = m_console->Command("journal");
    }
    EXPECT_NE(journal.find("objectNew"), std::string::npos) << journal;
    EXPECT_NE(journal.find("P Orders 2"), std::string::npos) << journal;
    EXPECT_EQ(m_run.Answer("caption", "caption"), "Flowwright - Orders : P");
    // The template bar: Orders with its three folders.
    std::vector<std::string> items;
    ASSERT_TRUE(m_run.Ask("tree", "item", &items));
    ASSERT_EQ(items.size(), 4u) << m_run.Text();
    EXPECT_EQ(items[0], "0\tOrders");
    for (size_t i = 1; i < items.size(); ++i)
        EXPECT_EQ(items[i].substr(0, 2), "1\t") << items[i];
    CloseAndCheckEnd();
}

TEST_F(FlowwrightScenario, TheProjectsTemplateOpensWithItsDiagramsAndSavesToAFile)
{
    ASSERT_TRUE(Start({"-jShop", "-oOrders", "-d"})) << m_run.Text() << m_run.Stdout();
    ASSERT_TRUE(m_run.WaitForWholeLine("diagram\tAmend.SubDiagram_3", kStepLimit)) << m_run.Text();
    std::vector<std::string> windows;
    ASSERT_TRUE(m_run.Ask("windows", "window", &windows));
    ASSERT_EQ(windows.size(), 3u) << m_run.Text();
    EXPECT_NE(windows[0].find("Create"), std::string::npos);
    EXPECT_NE(windows[2].find("Amend.SubDiagram_3"), std::string::npos);

    const unsigned long main = m_pPerson->FindWindow("Flowwright - Orders");
    ASSERT_NE(main, 0u) << m_run.Text();
    const fs::path picture = m_folder / "main.png";
    EXPECT_EQ(m_run.Answer("picture " + picture.string(), "picture"), "1");
    const fs::path kept = fs::path(testing::TempDir()) / "flowwright-scenario-main.png";
    std::error_code ec;
    fs::copy_file(picture, kept, fs::copy_options::overwrite_existing, ec);

    const fs::path file = m_folder / "orders-copy.ztt";
    EXPECT_EQ(m_run.Answer("saveas " + file.string(), "saveas"), "1");
    EXPECT_NE(ReadText(file).find("Name=\"Amend.SubDiagram_3\""), std::string::npos);
    EXPECT_EQ(m_run.Answer("caption", "caption"), "Flowwright - Orders(" + file.string() + ") : Shop");
    CloseAndCheckEnd();
}

TEST_F(FlowwrightScenario, AStoppedConsoleIsToldWithinSecondsWhileTheWindowAnswers)
{
    ASSERT_TRUE(Start({"-jShop", "-oOrders"})) << m_run.Text() << m_run.Stdout();
    ASSERT_TRUE(m_run.WaitForWholeLine("template\tOrders", kStepLimit)) << m_run.Text();
    // -o without -d opens no diagram.
    std::vector<std::string> lines;
    ASSERT_TRUE(m_run.Ask("windows", &lines));
    for (const std::string& line : lines)
        EXPECT_NE(line.rfind("window\t", 0), 0u) << line;
    const size_t nPaused = m_run.LineCount();
    ASSERT_TRUE(m_console->Pause());
    const auto started = Clock::now();
    EXPECT_TRUE(m_run.WaitForWholeLine(
        "output\tThe console does not answer; calls to it fail at once until it responds.", seconds(8), nPaused))
        << m_run.Text();
    std::printf("stopped console told after %lld ms\n",
                static_cast<long long>(std::chrono::duration_cast<milliseconds>(Clock::now() - started).count()));
    // The window answers, and a save to a file works.
    EXPECT_TRUE(m_run.Ask("windows", nullptr, milliseconds(2000))) << "no answer while the console is stopped";
    const fs::path file = m_folder / "while-stopped.ztt";
    EXPECT_EQ(m_run.Answer("saveas " + file.string(), "saveas", seconds(5)), "1");
    EXPECT_TRUE(fs::exists(file));

    const size_t nResumed = m_run.LineCount();
    ASSERT_TRUE(m_console->Resume());
    EXPECT_TRUE(m_run.WaitForWholeLine("output\tThe console answers again.",
                                       milliseconds(kConsoleTimeoutMs) + seconds(8), nResumed))
        << m_run.Text();
    CloseAndCheckEnd();
}

// Saved to the project with Ctrl+S at once after the console stopped, before
// the watch has found it silent: the window answers the window manager's
// pings within 2 s all the while, the save says in one box that the console
// was not told, and once the console answers again the next save reaches it.
TEST_F(FlowwrightScenario, ASaveToAStoppedConsoleNeverKeepsTheWindowFromAnswering)
{
    ASSERT_TRUE(StartOnTheSampleTemplate({"FLOWWRIGHT_TEST_BOXES=person"})) << m_run.Text() << m_run.Stdout();
    const unsigned long main = m_pPerson->FindWindow("Flowwright - CustomerSync");
    ASSERT_NE(main, 0u) << m_run.Text();
    ASSERT_TRUE(m_pPerson->Focus(main));
    size_t nFrom = m_run.LineCount();
    ASSERT_TRUE(m_console->Pause());
    ASSERT_TRUE(m_pPerson->Key("ctrl+s"));
    const milliseconds longest =
        m_pPerson->LongestPing(main, milliseconds(kConsoleTimeoutMs) + seconds(3), milliseconds(2000));
    std::printf("the longest unanswered ping during the save: %lld ms\n", static_cast<long long>(longest.count()));
    EXPECT_LT(longest, milliseconds(2000)) << "the save kept the window from answering";
    ASSERT_TRUE(m_run.WaitForLine("box\t", kStepLimit, nullptr, nFrom)) << m_run.Text();
    // The box is noted just before it shows: its window is waited for.
    EXPECT_NE(m_pPerson->FindWindow("^Flowwright$", kStepLimit), 0u) << "no box on the screen\n" << m_run.Text();
    EXPECT_EQ(m_pPerson->Windows("^Flowwright$").size(), 1u) << m_run.Text();
    EXPECT_TRUE(m_run.WaitForLineWith("box\t", "could not be told", milliseconds(100), nFrom)) << m_run.Text();
    // Answered: no second box follows.
    ASSERT_TRUE(m_pPerson->Key("Return"));
    for (int nTry = 0; nTry < 50 && !m_pPerson->Windows("^Flowwright$").empty(); ++nTry)
        std::this_thread::sleep_for(milliseconds(100));
    std::this_thread::sleep_for(milliseconds(1000));
    EXPECT_TRUE(m_pPerson->Windows("^Flowwright$").empty()) << m_run.Text();

    nFrom = m_run.LineCount();
    ASSERT_TRUE(m_console->Resume());
    ASSERT_TRUE(m_run.WaitForWholeLine("output\tThe console answers again.",
                                       milliseconds(kConsoleTimeoutMs) + seconds(8), nFrom))
        << m_run.Text();
    m_console->Command("forget");
    nFrom = m_run.LineCount();
    ASSERT_TRUE(m_pPerson->Focus(main));
    ASSERT_TRUE(m_pPerson->Key("ctrl+s"));
    EXPECT_TRUE(m_run.WaitForLine("saved\t", kStepLimit, nullptr, nFrom)) << m_run.Text();
    EXPECT_GE(JournalCount("objectModified", 1), 1) << m_console->Command("journal");
    CloseAndCheckEnd();
}

TEST_F(FlowwrightScenario, CompileSaysAKilledConsoleAndReachesItOnceItIsBack)
{
    ASSERT_TRUE(Start({"-jShop", "-oOrders"})) << m_run.Text() << m_run.Stdout();
    ASSERT_TRUE(m_run.WaitForWholeLine("template\tOrders", kStepLimit)) << m_run.Text();
    size_t nFrom = m_run.LineCount();
    ASSERT_TRUE(m_run.Ask("command 32821"));
    EXPECT_TRUE(m_run.WaitForWholeLine("output\tCompile failed.", kStepLimit, nFrom)) << m_run.Text();

    // Killed: the compile ends with one line that says so.
    const int nPort = m_console->port();
    m_console->Stop();
    nFrom = m_run.LineCount();
    ASSERT_TRUE(m_run.Ask("command 32821", nullptr, milliseconds(kConsoleTimeoutMs) + seconds(10)));
    EXPECT_TRUE(m_run.WaitForLineWith("output\t", "The template was not compiled.", seconds(5), nFrom)) << m_run.Text();
    EXPECT_FALSE(m_run.WaitForWholeLine("output\tCompile failed.", milliseconds(200), nFrom));

    // Restarted on its port: the next compile reaches it.
    ASSERT_TRUE(m_console->Start(m_root, nPort));
    bool bCompiled = false;
    for (int nTry = 0; nTry < 10 && !bCompiled; ++nTry) {
        std::this_thread::sleep_for(milliseconds(1000));
        nFrom = m_run.LineCount();
        ASSERT_TRUE(m_run.Ask("command 32821", nullptr, milliseconds(kConsoleTimeoutMs) + seconds(10)));
        bCompiled = m_run.WaitForWholeLine("output\tCompile failed.", seconds(2), nFrom);
    }
    EXPECT_TRUE(bCompiled) << m_run.Text();
    CloseAndCheckEnd();
}

// The output bar closed by its own close button comes back with the next
// compile's lines, its newest line in view.
TEST_F(FlowwrightScenario, TheClosedOutputBarComesBackShowingItsNewestLine)
{
    ASSERT_TRUE(Start({"-jShop", "-oOrders"})) << m_run.Text() << m_run.Stdout();
    ASSERT_TRUE(m_run.WaitForWholeLine("template\tOrders", kStepLimit)) << m_run.Text();
    // Wholly on the screen, whatever place an earlier run stored.
    ASSERT_TRUE(m_run.Ask("normal 0 0 900 700"));
    size_t nFrom = m_run.LineCount();
    ASSERT_TRUE(m_run.Ask("command 32821"));
    ASSERT_TRUE(m_run.WaitForWholeLine("output\tCompile failed.", kStepLimit, nFrom)) << m_run.Text();
    auto view = [&](std::string* pBar) {
        std::vector<std::string> lines;
        std::string strView;
        pBar->clear();
        if (m_run.Ask("outputview", &lines))
            for (const std::string& line : lines) {
                if (line.rfind("outputbarclose\t", 0) == 0)
                    *pBar = line.substr(15);
                if (line.rfind("outputview\t", 0) == 0)
                    strView = line;
            }
        return strView;
    };
    std::string strBar;
    view(&strBar);
    int nLeft = 0, nTop = 0, nWidth = 0, nHeight = 0;
    std::istringstream(strBar) >> nLeft >> nTop >> nWidth >> nHeight;
    ASSERT_GT(nWidth, 0) << m_run.Text();
    ASSERT_TRUE(m_pPerson->Click(nLeft + nWidth / 2, nTop + nHeight / 2));
    for (int nTry = 0; nTry < 50 && (view(&strBar), !strBar.empty()); ++nTry)
        std::this_thread::sleep_for(milliseconds(100));
    ASSERT_TRUE(strBar.empty()) << "the bar did not close\n" << m_run.Text();

    for (int i = 0; i < 2; ++i) {
        nFrom = m_run.LineCount();
        ASSERT_TRUE(m_run.Ask("command 32821"));
        ASSERT_TRUE(m_run.WaitForWholeLine("output\tCompile failed.", kStepLimit, nFrom)) << m_run.Text();
    }
    std::string strView;
    for (int nTry = 0; nTry < 50; ++nTry) {
        strView = view(&strBar);
        if (strView.rfind("outputview\t1\t", 0) == 0)
            break;
        std::this_thread::sleep_for(milliseconds(100));
    }
    EXPECT_FALSE(strBar.empty()) << "the bar did not come back\n" << m_run.Text();
    EXPECT_EQ(strView, "outputview\t1\tCompile failed.") << m_run.Text();
    CloseAndCheckEnd();
}

int Count(const std::string& text, const std::string& part)
{
    int n = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
        ++n;
    return n;
}

// An action, a decision and two ends placed with their tools and the mouse
// in the project's template, the action joined to the decision with the
// mouse; saved to the project (the console told), compiled, and a double
// click on the compiler's line leading to the action it names.
TEST_F(FlowwrightScenario, APersonDrawsSavesToTheProjectCompilesAndFollowsTheCompilersLine)
{
    m_console->Command("forget");
    ASSERT_TRUE(StartOnTheSampleTemplate()) << m_run.Text() << m_run.Stdout();
    const long nAction = PlaceWithTheMouse(32787, 420, 90, "Action");
    ASSERT_NE(nAction, 0) << m_run.Text();
    const long nDecision = PlaceWithTheMouse(32902, 420, 210, "Decision");
    ASSERT_NE(nDecision, 0) << m_run.Text();
    const long nDone = PlaceWithTheMouse(32785, 360, 340, "EndSuccess");
    ASSERT_NE(nDone, 0) << m_run.Text();
    const long nFailed = PlaceWithTheMouse(32786, 500, 340, "EndFailure");
    ASSERT_NE(nFailed, 0) << m_run.Text();
    const size_t nLinks = Components().size();
    ASSERT_TRUE(DrawTransition(nAction, 1, nDecision, 0));
    std::map<long, std::string> components;
    for (int nTry = 0; nTry < 50 && components.size() <= nLinks; ++nTry) {
        std::this_thread::sleep_for(milliseconds(100));
        components = Components();
    }
    long nLink = 0;
    for (const auto& [nUID, kind] : components)
        if (kind == "LinkTransition" && nUID > nFailed)
            nLink = nUID;
    ASSERT_NE(nLink, 0) << m_run.Text();
    const fs::path picture = fs::path(testing::TempDir()) / "flowwright-scenario-drawn.png";
    EXPECT_EQ(m_run.Answer("picture " + picture.string(), "picture"), "1");

    // Saved to the project (Save, 32864): the file at the console's place.
    size_t nFrom = m_run.LineCount();
    ASSERT_TRUE(m_run.Ask("command 32864"));
    ASSERT_TRUE(m_run.WaitForLine("saved\t", kStepLimit, nullptr, nFrom)) << m_run.Text();
    const std::string saved = ReadText(m_root / "P/templates/CustomerSync.xml");
    auto id = [](long nUID) { return "UniqID=\"_" + std::to_string(nUID) + "\""; };
    EXPECT_NE(saved.find(id(nAction)), std::string::npos);
    EXPECT_NE(saved.find("<DecisionNode " + id(nDecision)), std::string::npos);
    EXPECT_NE(saved.find("<DecisionLink " + id(nLink)), std::string::npos);
    EXPECT_NE(saved.find(id(nDone)), std::string::npos);
    EXPECT_NE(saved.find(id(nFailed)), std::string::npos);
    EXPECT_EQ(Count(saved, "<SuccessEndNode>"), 2) << saved;
    EXPECT_EQ(Count(saved, "<FailureEndNode>"), 1) << saved;
    EXPECT_GE(JournalCount("objectModified", 1), 1) << m_console->Command("journal");

    // Compiled; the compiler's line double-clicked in the output bar.
    nFrom = m_run.LineCount();
    ASSERT_TRUE(m_run.Ask("command 32821"));
    const std::string line = "Action Node:1:Sync:Main Diagram:Action_2: note: the customer is only logged";
    ASSERT_TRUE(m_run.WaitForWholeLine("output\t" + line, kStepLimit, nFrom)) << m_run.Text();
    EXPECT_TRUE(m_run.WaitForWholeLine("output\tCompilation successful.", kStepLimit, nFrom)) << m_run.Text();
    EXPECT_GE(JournalCount("compileCollabTemplate P CustomerSync", 1), 1) << m_console->Command("journal");
    // The output bar's lines, one note each.
    std::vector<std::string> lines;
    ASSERT_TRUE(m_run.Ask("output", &lines));
    int nLine = -1;
    int nAt = 0;
    for (std::string text : lines) {
        if (text.rfind("outputtext\t", 0) != 0)
            continue;
        if (!text.empty() && text.back() == '\r')
            text.pop_back();
        if (text.substr(11) == line)
            nLine = nAt;
        ++nAt;
    }
    ASSERT_GE(nLine, 0) << m_run.Text();
    int x = 0;
    int y = 0;
    ASSERT_TRUE(ScreenPoint("outputline " + std::to_string(nLine), x, y));
    ASSERT_TRUE(m_pPerson->Click(x, y, 2));
    std::string selection;
    for (int nTry = 0; nTry < 50 && selection != "2"; ++nTry) {
        std::this_thread::sleep_for(milliseconds(100));
        selection = m_run.Answer("selection Sync", "selection");
    }
    const fs::path shot = fs::path(testing::TempDir()) / "flowwright-scenario-compiled.png";
    m_run.Ask("shot " + shot.string());
    EXPECT_EQ(selection, "2") << m_run.Text() << " clicked at " << x << "," << y;
    CloseAndCheckEnd();
}

// With an edit unsaved, the console stopped during a compile: told within
// seconds while the window answers and a save to a ".ztt" file works;
// resumed, killed and started again on its port: the template saved to the
// project under its name with the edit in it.
TEST_F(FlowwrightScenario, AStoppedThenKilledConsoleDuringACompileLosesNoEdit)
{
    ASSERT_TRUE(StartOnTheSampleTemplate()) << m_run.Text() << m_run.Stdout();
    const long nAction = PlaceWithTheMouse(32787, 420, 90, "Action");
    ASSERT_NE(nAction, 0) << m_run.Text();
    const std::string strID = "UniqID=\"_" + std::to_string(nAction) + "\"";

    ASSERT_TRUE(m_console->Pause());
    const auto started = Clock::now();
    size_t nFrom = m_run.LineCount();
    ASSERT_TRUE(m_run.Ask("command 32821", nullptr, milliseconds(kConsoleTimeoutMs) + seconds(10)));
    EXPECT_TRUE(m_run.WaitForLineWith("output\t", "The template was not compiled.", seconds(8), nFrom)) << m_run.Text();
    EXPECT_TRUE(m_run.WaitForWholeLine(
        "output\tThe console does not answer; calls to it fail at once until it responds.", seconds(8), nFrom))
        << m_run.Text();
    std::printf("a compile against the stopped console told after %lld ms\n",
                static_cast<long long>(std::chrono::duration_cast<milliseconds>(Clock::now() - started).count()));
    EXPECT_TRUE(m_run.Ask("windows", nullptr, milliseconds(2000))) << "no answer while the console is stopped";
    const fs::path file = m_folder / "while-stopped.ztt";
    EXPECT_EQ(m_run.Answer("saveas " + file.string(), "saveas", seconds(5)), "1");
    EXPECT_NE(ReadText(file).find(strID), std::string::npos);

    nFrom = m_run.LineCount();
    ASSERT_TRUE(m_console->Resume());
    EXPECT_TRUE(m_run.WaitForWholeLine("output\tThe console answers again.",
                                       milliseconds(kConsoleTimeoutMs) + seconds(8), nFrom))
        << m_run.Text();
    const int nPort = m_console->port();
    m_console->Stop();
    ASSERT_TRUE(m_console->Start(m_root, nPort));
    // Saved as the project's template of its name once the console answers.
    bool bSaved = false;
    for (int nTry = 0; nTry < 10 && !bSaved; ++nTry) {
        std::this_thread::sleep_for(milliseconds(1000));
        bSaved = m_run.Answer("saveasserver CustomerSync", "saveasserver",
                              milliseconds(kConsoleTimeoutMs) + seconds(10)) == "1";
    }
    ASSERT_TRUE(bSaved) << m_run.Text();
    EXPECT_NE(ReadText(m_root / "P/templates/CustomerSync.xml").find(strID), std::string::npos);
    EXPECT_EQ(m_run.Answer("caption", "caption"), "Flowwright - CustomerSync : P");
    CloseAndCheckEnd();
}

// A transition drawn from an action into free space and a decision that
// nothing leads to, saved to a file: each told in its own message, the
// rest of the diagram in the file.
TEST_F(FlowwrightScenario, ALooseLinkAndADecisionWithoutInputAreToldOnSaveAndTheRestIsSaved)
{
    ASSERT_TRUE(StartOnTheSampleTemplate()) << m_run.Text() << m_run.Stdout();
    const long nAction = PlaceWithTheMouse(32787, 420, 90, "Action");
    ASSERT_NE(nAction, 0) << m_run.Text();
    const long nDecision = PlaceWithTheMouse(32902, 620, 210, "Decision");
    ASSERT_NE(nDecision, 0) << m_run.Text();
    const std::map<long, std::string> before = Components();
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    ASSERT_TRUE(m_run.Ask("command 32779"));
    ASSERT_TRUE(ScreenPoint("port Sync " + std::to_string(nAction) + " 1", x0, y0));
    ASSERT_TRUE(ScreenPoint("screen Sync 420 300", x1, y1));
    ASSERT_TRUE(m_pPerson->Click(x0, y0));
    ASSERT_TRUE(m_pPerson->Click(x1, y1, 2));
    long nLink = 0;
    for (int nTry = 0; nTry < 50 && nLink == 0; ++nTry) {
        for (const auto& [nUID, kind] : Components())
            if (before.count(nUID) == 0 && kind == "LinkTransition")
                nLink = nUID;
        if (nLink == 0)
            std::this_thread::sleep_for(milliseconds(100));
    }
    ASSERT_NE(nLink, 0) << m_run.Text();

    const size_t nFrom = m_run.LineCount();
    const fs::path file = m_folder / "loose.ztt";
    EXPECT_EQ(m_run.Answer("saveas " + file.string(), "saveas"), "1");
    EXPECT_TRUE(m_run.WaitForWholeLine("box\tThe decision " + std::to_string(nDecision) +
                                           " has no incoming link from a symbol: it is left out of the stored "
                                           "diagram, and so are the links leaving it.",
                                       seconds(5), nFrom))
        << m_run.Text();
    EXPECT_TRUE(m_run.WaitForWholeLine("box\tThe link " + std::to_string(nLink) +
                                           " is not connected at both ends (or leaves a decision that nothing "
                                           "leads to): it is left out of the stored diagram.",
                                       seconds(5), nFrom))
        << m_run.Text();
    int nBoxes = 0;
    const std::vector<std::string> lines = m_run.Lines();
    for (size_t i = nFrom; i < lines.size(); ++i)
        nBoxes += lines[i].rfind("box\t", 0) == 0 ? 1 : 0;
    EXPECT_EQ(nBoxes, 2) << m_run.Text();
    const std::string saved = ReadText(file);
    auto id = [](long nUID) { return "UniqID=\"_" + std::to_string(nUID) + "\""; };
    EXPECT_NE(saved.find(id(nAction)), std::string::npos) << saved;
    EXPECT_EQ(saved.find(id(nDecision)), std::string::npos) << saved;
    EXPECT_EQ(saved.find(id(nLink)), std::string::npos) << saved;
    CloseAndCheckEnd();
}

TEST_F(FlowwrightScenario, TheBarsComeBackAsTheyWereLeft)
{
    // Both runs keep their settings in a folder of the test's.
    const std::vector<std::string> env = {"XDG_CONFIG_HOME=" + (m_folder / "config").string()};
    const auto bars = [this] {
        std::vector<std::string> shown;
        EXPECT_TRUE(m_run.Ask("bars", "bar", &shown));
        return shown;
    };
    ASSERT_TRUE(Start({}, env)) << m_run.Text() << m_run.Stdout();
    const std::vector<std::string> first = bars();
    ASSERT_EQ(first.size(), 2u) << m_run.Text();
    EXPECT_EQ(first[0], "100\t1") << "the template bar shows";
    // Both bars switched by their commands, then the program closed.
    ASSERT_TRUE(m_run.Ask("command 32818"));
    ASSERT_TRUE(m_run.Ask("command 32816"));
    const std::vector<std::string> left = bars();
    ASSERT_EQ(left.size(), 2u);
    EXPECT_EQ(left[0], "100\t0");
    EXPECT_NE(left[1], first[1]);
    CloseAndCheckEnd();

    ASSERT_TRUE(Start({}, env)) << m_run.Text() << m_run.Stdout();
    EXPECT_EQ(bars(), left);
    CloseAndCheckEnd();
}

// The sandbox's sample project at the console: both its templates open, and
// their Template Definitions show with no box (the ports agree with the
// console's verbs, and a refresh on opening tells nothing) and leave the
// template unchanged: closing the program asks nothing.
TEST_F(FlowwrightScenario, TheSamplesTemplateDefinitionsOpenWithoutABoxAndChangeNothing)
{
    std::error_code ec;
    fs::copy(FLOWWRIGHT_SAMPLE_PROJECT, m_root / "Sample", fs::copy_options::recursive, ec);
    ASSERT_FALSE(ec) << ec.message();
    for (const char* pszTemplate : {"OrderFlow", "CustomerSync"}) {
        ASSERT_TRUE(Start({"-jSample", std::string("-o") + pszTemplate})) << m_run.Text() << m_run.Stdout();
        ASSERT_TRUE(m_run.WaitForWholeLine(std::string("template\t") + pszTemplate, kStepLimit)) << m_run.Text();
        ASSERT_TRUE(m_run.Ask("command 32840", nullptr, kStepLimit));
        EXPECT_EQ(Count(m_run.Text(), "\nbox\t"), 0) << pszTemplate << ": " << m_run.Text();
        CloseAndCheckEnd();
        EXPECT_EQ(Count(m_run.Text(), "\nbox\t"), 0) << pszTemplate << " asked to be saved: " << m_run.Text();
    }
}

// With the Template Definitions open, on each of its pages, Alt and a menu
// title's access key opens that menu of the menu bar: no label, button or
// box of a page takes one of the menu bar's keys.
TEST_F(FlowwrightScenario, AMenuBarsAccessKeyOpensItsMenuOnEveryPageOfTheTemplateDefinitions)
{
    ASSERT_TRUE(StartOnTheSampleTemplate()) << m_run.Text() << m_run.Stdout();
    ASSERT_TRUE(m_run.Ask("command 32840", nullptr, kStepLimit));
    const unsigned long main = m_pPerson->FindWindow("Flowwright - CustomerSync");
    ASSERT_NE(main, 0u) << m_run.Text();
    // The menu bar's titles and their access keys.
    std::vector<std::pair<std::string, char>> menus;
    std::istringstream titles(m_run.Answer("menubar", "menubar"));
    for (std::string title; std::getline(titles, title, '\t');) {
        const size_t nMark = title.find('&');
        ASSERT_NE(nMark, std::string::npos) << title;
        std::string bare = title;
        bare.erase(nMark, 1);
        menus.emplace_back(bare, static_cast<char>(std::tolower(static_cast<unsigned char>(title[nMark + 1]))));
    }
    ASSERT_GE(menus.size(), 5u) << m_run.Text();
    for (const char* pszPage : {"General", "Ports and Triggering Events", "Declarations", "GUI Properties"}) {
        SCOPED_TRACE(pszPage);
        int x = 0, y = 0, cx = 0, cy = 0;
        const std::string tab = m_run.Answer(std::string("sheettab ") + pszPage, "sheettab");
        ASSERT_EQ(std::sscanf(tab.c_str(), "%d %d %d %d", &x, &y, &cx, &cy), 4) << tab << "\n" << m_run.Text();
        ASSERT_TRUE(m_pPerson->Click(x + cx / 2, y + cy / 2));
        // The keyboard in the page, as after typing in it.
        ASSERT_TRUE(m_pPerson->Key("Tab"));
        // Each key twice in a row: a key two shortcuts share goes to each in turn.
        for (const auto& [title, key] : menus) {
            for (int nTime = 0; nTime < 2; ++nTime) {
                ASSERT_TRUE(m_pPerson->Key(std::string("alt+") + key));
                std::string popup = m_run.Answer("popup", "popup");
                for (int nTry = 0; nTry < 30 && popup != title; ++nTry) {
                    std::this_thread::sleep_for(milliseconds(100));
                    popup = m_run.Answer("popup", "popup");
                }
                EXPECT_EQ(popup, title) << "Alt+" << key << " went to " << m_run.Answer("active", "active");
                // Closed again, the keyboard back in the page.
                for (int nTry = 0; nTry < 3 && m_run.Answer("popup", "popup") != "none"; ++nTry)
                    ASSERT_TRUE(m_pPerson->Key("Escape"));
                ASSERT_EQ(m_run.Answer("popup", "popup"), "none");
                for (int nTry = 0; nTry < 3 && m_run.Answer("active", "active").ends_with("\tQMenuBar"); ++nTry)
                    ASSERT_TRUE(m_pPerson->Key("Escape"));
            }
        }
    }
    CloseAndCheckEnd();
}

// The status line's "saved to project" gives way to the idle prompt as a
// status message does: a few seconds after the save, or at once when the
// person opens a menu.
TEST_F(FlowwrightScenario, ASavedToProjectMessageGivesWayToTheIdlePrompt)
{
    ASSERT_TRUE(StartOnTheSampleTemplate()) << m_run.Text() << m_run.Stdout();
    const unsigned long main = m_pPerson->FindWindow("Flowwright - CustomerSync");
    ASSERT_NE(main, 0u) << m_run.Text();
    const std::string saved = "Template CustomerSync was saved to project P.";
    const auto statusBecomes = [this](const std::string& text, milliseconds limit) {
        const auto deadline = Clock::now() + limit;
        std::string status = m_run.Answer("status", "status");
        while (status != text && Clock::now() < deadline) {
            std::this_thread::sleep_for(milliseconds(100));
            status = m_run.Answer("status", "status");
        }
        return status;
    };
    const struct {
        const char* pszHow;
        bool bMenu;         // the person opens the File menu once the message shows
        milliseconds limit; // by when the idle prompt is back
    } cases[] = {
        {"left alone", false, seconds(20)},
        {"a menu opened", true, seconds(3)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pszHow);
        ASSERT_TRUE(m_pPerson->Focus(main));
        const size_t nFrom = m_run.LineCount();
        ASSERT_TRUE(m_pPerson->Key("ctrl+s"));
        ASSERT_TRUE(m_run.WaitForLine("saved\t", kStepLimit, nullptr, nFrom)) << m_run.Text();
        ASSERT_EQ(m_run.Answer("status", "status"), saved);
        const auto shown = Clock::now();
        if (c.bMenu) {
            ASSERT_TRUE(m_pPerson->Key("alt+f"));
        }
        EXPECT_EQ(statusBecomes("Ready", c.limit), "Ready") << m_run.Text();
        if (c.bMenu) {
            // Before the message's own time was up.
            EXPECT_LT(Clock::now() - shown, milliseconds(4500));
            ASSERT_TRUE(m_pPerson->Key("Escape"));
        }
    }
    CloseAndCheckEnd();
}

// A template file cut short is told in one box naming the file and what is
// wrong with it (where the text breaks off), and nothing opens.
TEST_F(FlowwrightScenario, ADamagedTemplateFileIsToldInOneBoxNamingItAndWhy)
{
    const std::string whole = ReadText(fs::path(FLOWWRIGHT_APP_FIXTURES) / "orders.ztt");
    const fs::path file = m_folder / "damaged.ztt";
    std::ofstream(file, std::ios::binary) << whole.substr(0, whole.size() / 2);
    ASSERT_TRUE(Start({})) << m_run.Text() << m_run.Stdout();
    EXPECT_EQ(m_run.Answer("open " + file.string(), "opened", kStepLimit), "0");
    // The log has a line for each line of a box's text: these three are the
    // one message, and there is no other.
    const std::vector<std::string> told = OfKind(m_run.Lines(), "box");
    ASSERT_EQ(told.size(), 3u) << m_run.Text();
    EXPECT_EQ(told[0], "The template could not be read.");
    EXPECT_EQ(told[1], "File: " + file.string());
    EXPECT_EQ(told[2].rfind("Its XML is damaged or cut short at line ", 0), 0u) << told[2];
    EXPECT_EQ(m_run.Answer("caption", "caption"), "Flowwright");
    CloseAndCheckEnd();
}

// The main window opens inside the screen (1024 x 768 here) whatever
// geometry was stored: one from a larger screen is made smaller, one past
// the screen's edge is moved in, one that fits is kept as it is.
TEST_F(FlowwrightScenario, TheMainWindowOpensInsideTheScreenItStartsOn)
{
    const fs::path config = m_folder / "config";
    const std::vector<std::string> env = {"XDG_CONFIG_HOME=" + config.string()};
    const struct {
        const char* pszStored;
        int nWidth, nHeight; // 0: whatever fits
        int nLeft, nTop;     // -1: wherever it fits
    } cases[] = {
        {"0, 100, 80, 2100, 1500", 0, 0, -1, -1},
        {"0, 900, 700, 1500, 1200", 600, 500, -1, -1},
        {"0, 10, 20, 610, 520", 600, 500, 10, 20},
    };
    for (const auto& c : cases) {
        fs::create_directories(config / "Orrisant");
        std::ofstream(config / "Orrisant/registry", std::ios::trunc)
            << "REGEDIT4\n\n[HKEY_CURRENT_USER\\Software\\Orrisant\\Flowwright 4.2.1.0\\Settings]\n"
            << "\"Registry Version\"=dword:00000001\n\"Main Frame Geometry\"=\"" << c.pszStored << "\"\n";
        ASSERT_TRUE(Start({}, env)) << m_run.Text() << m_run.Stdout();
        int x = 0, y = 0, cx = 0, cy = 0, nMax = 0;
        const std::string window = m_run.Answer("window", "window");
        ASSERT_EQ(std::sscanf(window.c_str(), "%d %d %d %d %d", &x, &y, &cx, &cy, &nMax), 5) << window;
        EXPECT_GE(x, 0) << c.pszStored << ": " << window;
        EXPECT_GE(y, 0) << c.pszStored << ": " << window;
        EXPECT_LE(x + cx, 1024) << c.pszStored << ": " << window;
        EXPECT_LE(y + cy, 768) << c.pszStored << ": " << window;
        if (c.nWidth > 0) {
            EXPECT_EQ(std::make_pair(cx, cy), std::make_pair(c.nWidth, c.nHeight)) << c.pszStored << ": " << window;
        }
        if (c.nLeft >= 0) {
            EXPECT_EQ(std::make_pair(x, y), std::make_pair(c.nLeft, c.nTop)) << c.pszStored << ": " << window;
        }
        CloseAndCheckEnd();
    }
}

// A person at the program on the test's display: every step an X input
// event (xdotool); the fixture's verbs only say where things are on the
// screen and what the program holds.
class FlowwrightPerson : public FlowwrightScenario {
protected:
    // Room for every toolbar of the main window at its full width.
    FlowwrightPerson() { m_strScreen = "1600x1000x24"; }
    void SetUp() override
    {
        FlowwrightScenario::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        // Blockwright's block library, where the console keeps it.
        std::error_code ec;
        fs::create_directories(m_root / "activities", ec);
        fs::copy_file(fs::path(BLOCKWRIGHT_DATA) / "client_template.xml", m_root / "activities/client_template.xml",
                      fs::copy_options::overwrite_existing, ec);
        ASSERT_FALSE(ec) << ec.message();
    }
    // A picture of the whole screen, kept in the test's folder.
    void Shot(const std::string& strName)
    {
        m_run.Ask("shot " + (fs::path(testing::TempDir()) /
                             ("flowwright-person-" + std::to_string(++m_nShot) + "-" + strName + ".png"))
                                .string());
    }
    std::string Active()
    {
        const std::string active = m_run.Answer("active", "active");
        return active == "<no answer>" ? "" : active;
    }
    // Whether the window with the keyboard has a title holding the part,
    // within the limit.
    bool WaitForActive(const std::string& strTitle, milliseconds limit = kStepLimit)
    {
        const auto deadline = Clock::now() + limit;
        while (Clock::now() < deadline) {
            const std::string active = Active();
            if (active.substr(0, active.find('\t')).find(strTitle) != std::string::npos)
                return true;
            std::this_thread::sleep_for(milliseconds(150));
        }
        return false;
    }
    // The centre of what a verb places ("<kind>\t<left> <top> <width> <height>"),
    // waited for (bounded) until it shows.
    bool Centre(const std::string& strCommand, int& x, int& y, milliseconds limit = seconds(10))
    {
        const std::string strKind = strCommand.substr(0, strCommand.find(' '));
        const auto deadline = Clock::now() + limit;
        for (;;) {
            int left = 0, top = 0, width = 0, height = 0;
            const std::string answer = m_run.Answer(strCommand, strKind);
            if (std::sscanf(answer.c_str(), "%d %d %d %d", &left, &top, &width, &height) == 4 && width > 0 &&
                height > 0) {
                x = left + width / 2;
                y = top + height / 2;
                return true;
            }
            if (Clock::now() >= deadline)
                return false;
            std::this_thread::sleep_for(milliseconds(150));
        }
    }
    bool ClickAt(const std::string& strCommand, int nClicks = 1)
    {
        int x = 0, y = 0;
        return Centre(strCommand, x, y) && m_pPerson->Click(x, y, nClicks);
    }
    // The main window given the keyboard (there is no window manager to
    // give it back when a dialog closes).
    void FocusMain()
    {
        const unsigned long main = m_pPerson->FindWindow("^Flowwright");
        ASSERT_NE(main, 0u) << m_run.Text();
        // Given again when the program did not take it (a focus change
        // that came while a menu or a box was closing is lost).
        bool bActive = false;
        for (int nTry = 0; nTry < 6 && !bActive; ++nTry) {
            ASSERT_TRUE(m_pPerson->Focus(main));
            bActive = WaitForActive("Flowwright", seconds(5));
        }
        ASSERT_TRUE(bActive) << Active();
    }
    // A window other than the main one given the keyboard as a person
    // clicks into it (without a window manager a new window does not take
    // it by itself).
    void FocusWindow(const std::string& strPattern)
    {
        const unsigned long window = m_pPerson->FindWindow(strPattern, seconds(10));
        ASSERT_NE(window, 0u) << strPattern << "\n" << m_run.Text();
        // Nor keeps it a dialog above the main window once that is raised.
        ASSERT_TRUE(m_pPerson->Do({"windowraise", std::to_string(window)}));
        ASSERT_TRUE(m_pPerson->Focus(window));
        const std::string strTitle = strPattern.substr(strPattern[0] == '^' ? 1 : 0);
        ASSERT_TRUE(WaitForActive(strTitle.substr(0, strTitle.find('$')))) << Active();
    }
    // A menu of the main window opened with its key, then an item's key.
    void Menu(const std::string& strMenuKey, const std::string& strItemKey)
    {
        ASSERT_NO_FATAL_FAILURE(FocusMain());
        ASSERT_TRUE(m_pPerson->Key("alt+" + strMenuKey));
        // The item's key once the menu shows (a loaded machine may take a
        // while to open it, and a key before that is lost).
        const auto deadline = Clock::now() + seconds(10);
        while (m_run.Answer("popup", "popup") == "none" && Clock::now() < deadline)
            std::this_thread::sleep_for(milliseconds(100));
        ASSERT_TRUE(m_pPerson->Key(strItemKey));
    }
    // A menu item that opens a window whose title holds the part; the menu
    // tried again (bounded) when its key came before the menu was open.
    void MenuTo(const std::string& strMenuKey, const std::string& strItemKey, const std::string& strTitle)
    {
        for (int nTry = 0; nTry < 3; ++nTry) {
            ASSERT_NO_FATAL_FAILURE(Menu(strMenuKey, strItemKey));
            // A menu still open took not the item's key: tried again soon.
            const std::string popup = m_run.Answer("popup", "popup");
            const bool bMenuOpen = popup != "none" && popup != "<no answer>";
            if (WaitForActive(strTitle, bMenuOpen ? seconds(2) : kStepLimit))
                return;
            ASSERT_TRUE(m_pPerson->Key("Escape"));
            ASSERT_TRUE(m_pPerson->Key("Escape"));
        }
        FAIL() << "no window " << strTitle << " came: " << Active() << "\n" << m_run.Text();
    }
    // File > Exit; the program ends by itself with 0, leaving nothing.
    void ExitThroughTheMenu()
    {
        int nStatus = -1;
        for (int nTry = 0; nTry < 3 && nStatus == -1; ++nTry) {
            ASSERT_NO_FATAL_FAILURE(Menu("f", "x"));
            nStatus = m_run.WaitForExit(seconds(nTry < 2 ? 15 : 30));
            if (nStatus == -1) {
                ASSERT_TRUE(m_pPerson->Key("Escape"));
            }
        }
        EXPECT_EQ(nStatus, 0) << m_run.Stdout();
        EXPECT_EQ(m_run.ProcessesLeft(), 0);
    }

    // The UIDs and kinds of the diagram's components.
    std::map<long, std::string> KindsOf(const std::string& strDiagram)
    {
        std::vector<std::string> lines;
        std::map<long, std::string> components;
        if (!m_run.Ask("components " + strDiagram, &lines))
            return components;
        for (const std::string& line : lines) {
            long nUID = 0;
            char szKind[64] = {};
            if (std::sscanf(line.c_str(), "component\t%ld\t%63[^\t]", &nUID, szKind) == 2)
                components[nUID] = szKind;
        }
        return components;
    }
    // The UID of a component of that kind that is not among the ones
    // before, waited for (bounded); 0 when none came.
    long NewComponent(const std::string& strDiagram, const std::map<long, std::string>& before,
                      const std::string& strKind)
    {
        for (int nTry = 0; nTry < 50; ++nTry) {
            for (const auto& [nUID, kind] : KindsOf(strDiagram))
                if (before.count(nUID) == 0 && kind == strKind)
                    return nUID;
            std::this_thread::sleep_for(milliseconds(100));
        }
        return 0;
    }
    bool ScreenOf(const std::string& strQuery, int& x, int& y)
    {
        const std::string answer = m_run.Answer(strQuery, "screen");
        return std::sscanf(answer.c_str(), "%d\t%d", &x, &y) == 2;
    }
    // The tool's toolbar button clicked, then the diagram at the logical
    // point; the UID of the symbol that came.
    long Place(const std::string& strDiagram, unsigned nTool, int lx, int ly, const std::string& strKind)
    {
        const std::map<long, std::string> before = KindsOf(strDiagram);
        int x = 0, y = 0;
        if (!ClickAt("toolbutton " + std::to_string(nTool)) ||
            !ScreenOf("screen " + strDiagram + " " + std::to_string(lx) + " " + std::to_string(ly), x, y) ||
            !m_pPerson->Click(x, y))
            return 0;
        return NewComponent(strDiagram, before, strKind);
    }
    // The transition tool's button, then a click on one symbol's port and
    // one on the other's; the UID of the link that came.
    long Link(const std::string& strDiagram, long nFrom, int nFromPort, long nTo, int nToPort)
    {
        const std::map<long, std::string> before = KindsOf(strDiagram);
        int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
        if (!ClickAt("toolbutton 32779") ||
            !ScreenOf("port " + strDiagram + " " + std::to_string(nFrom) + " " + std::to_string(nFromPort), x0, y0) ||
            !ScreenOf("port " + strDiagram + " " + std::to_string(nTo) + " " + std::to_string(nToPort), x1, y1) ||
            !m_pPerson->Click(x0, y0) || !m_pPerson->Click(x1, y1))
            return 0;
        return NewComponent(strDiagram, before, "LinkTransition");
    }

    // A branch's type chosen in the decision page's grid: a double click
    // opens its list, the arrow key goes down to the item, Return takes it.
    void ChooseBranchType(int nRow, int nDown)
    {
        ASSERT_TRUE(ClickAt("branchcell " + std::to_string(nRow) + " 1"));
        ASSERT_TRUE(ClickAt("branchcell " + std::to_string(nRow) + " 1", 2));
        std::this_thread::sleep_for(milliseconds(300));
        for (int i = 0; i < nDown; ++i)
            ASSERT_TRUE(m_pPerson->Key("Down"));
        ASSERT_TRUE(m_pPerson->Key("Return"));
        // The grid is asked nothing while its list may still be open.
        std::this_thread::sleep_for(milliseconds(300));
    }
    // What a cell of the decision page's branch grid holds (from 1).
    std::string Cell(int nRow, int nCol)
    {
        return m_run.Answer("branchtext " + std::to_string(nRow) + " " + std::to_string(nCol), "branchtext");
    }
    // The template made with File > Create Template on the Server (its name
    // typed, Return) and a scenario added with the Template toolbar's
    // button; its main diagram open.
    void CreateTemplateWithScenario(const std::string& strTemplate, const std::string& strScenario)
    {
        ASSERT_NO_FATAL_FAILURE(MenuTo("f", "r", "New Template"));
        ASSERT_TRUE(ClickAt("control 1089"));
        ASSERT_TRUE(m_pPerson->Type(strTemplate));
        Shot("new-template");
        ASSERT_TRUE(m_pPerson->Key("Return"));
        ASSERT_TRUE(m_run.WaitForLine("saved\t", kStepLimit)) << m_run.Text();
        ASSERT_NO_FATAL_FAILURE(FocusMain());
        ASSERT_TRUE(ClickAt("toolbutton 32815"));
        ASSERT_TRUE(WaitForActive("Scenario")) << Active() << m_run.Text();
        ASSERT_TRUE(ClickAt("control 1067"));
        ASSERT_TRUE(m_pPerson->Type(strScenario));
        Shot("new-scenario");
        ASSERT_TRUE(m_pPerson->Key("Return"));
        ASSERT_TRUE(m_run.WaitForWholeLine("diagram\t" + strScenario, kStepLimit)) << m_run.Text();
        ASSERT_NO_FATAL_FAILURE(FocusMain());
    }

    static constexpr const char* kCondition = "triggeringBusObj != null";
    int m_nShot = 0;
};

TEST_F(FlowwrightPerson, APersonDrawsATemplateFromNothingSavesCompilesAndFollowsTheCompiler)
{
    m_console->Command("forget");
    ASSERT_TRUE(Start({"-jP"})) << m_run.Text() << m_run.Stdout();
    // The program starts without a message.
    EXPECT_EQ(m_run.Text().find("box\t"), std::string::npos) << m_run.Text();
    ASSERT_TRUE(m_run.Ask("normal 0 0 1590 980"));
    ASSERT_NO_FATAL_FAILURE(FocusMain());
    Shot("started");
    ASSERT_NO_FATAL_FAILURE(CreateTemplateWithScenario("Ship", "Deliver"));
    EXPECT_GE(JournalCount("objectNew", 1), 1) << m_console->Command("journal");
    EXPECT_NE(m_console->Command("journal").find(" P Ship 2"), std::string::npos) << m_console->Command("journal");
    std::this_thread::sleep_for(milliseconds(500));
    Shot("diagram");
    // The diagram came with a start of its own: the person deletes it and
    // draws one.
    std::map<long, std::string> kinds = KindsOf("Deliver");
    ASSERT_EQ(kinds.size(), 1u) << m_run.Text();
    int x = 0, y = 0;
    ASSERT_TRUE(ScreenOf("centre Deliver " + std::to_string(kinds.begin()->first), x, y));
    ASSERT_TRUE(m_pPerson->Click(x, y));
    ASSERT_TRUE(m_pPerson->Key("Delete"));
    for (int nTry = 0; nTry < 50 && !KindsOf("Deliver").empty(); ++nTry)
        std::this_thread::sleep_for(milliseconds(100));
    ASSERT_TRUE(KindsOf("Deliver").empty()) << m_run.Text();
    const long nStart = Place("Deliver", 32783, 200, 60, "Start");
    ASSERT_NE(nStart, 0) << m_run.Text();
    const long nAction = Place("Deliver", 32787, 200, 160, "Action");
    ASSERT_NE(nAction, 0) << m_run.Text();
    const long nDecision = Place("Deliver", 32902, 200, 280, "Decision");
    ASSERT_NE(nDecision, 0) << m_run.Text();
    const long nDone = Place("Deliver", 32785, 100, 420, "EndSuccess");
    ASSERT_NE(nDone, 0) << m_run.Text();
    const long nFailed = Place("Deliver", 32786, 300, 420, "EndFailure");
    ASSERT_NE(nFailed, 0) << m_run.Text();
    Shot("symbols");
    const long nFirst = Link("Deliver", nStart, 0, nAction, 0);
    ASSERT_NE(nFirst, 0) << m_run.Text();
    const long nSecond = Link("Deliver", nAction, 1, nDecision, 0);
    ASSERT_NE(nSecond, 0) << m_run.Text();
    Shot("linked");

    // The decision's branches in the node-property dialog: a double click
    // on it, the first branch Normal with a condition, the second Default,
    // Apply.
    ASSERT_TRUE(ScreenOf("centre Deliver " + std::to_string(nDecision), x, y));
    ASSERT_TRUE(m_pPerson->Click(x, y, 2));
    ASSERT_NO_FATAL_FAILURE(FocusWindow("Properties"));
    Shot("decision-page");
    ASSERT_NO_FATAL_FAILURE(ChooseBranchType(1, 1));
    ASSERT_NO_FATAL_FAILURE(ChooseBranchType(2, 3));
    ASSERT_TRUE(ClickAt("branchcell 1 2"));
    ASSERT_TRUE(m_pPerson->Type(kCondition));
    ASSERT_TRUE(m_pPerson->Key("Return"));
    // A click on another cell ends the editing; the grid holds what was typed.
    ASSERT_TRUE(ClickAt("branchcell 3 3"));
    for (int nWait = 0; nWait < 30 && Cell(1, 2) != kCondition; ++nWait)
        std::this_thread::sleep_for(milliseconds(100));
    EXPECT_EQ(Cell(1, 1), "Normal");
    EXPECT_EQ(Cell(1, 2), kCondition);
    EXPECT_EQ(Cell(2, 1), "Default");
    Shot("decision-branches");
    ASSERT_TRUE(ClickAt("control 1069"));
    Shot("decision-applied");
    // The branches drawn from their ports to the ends.
    ASSERT_NO_FATAL_FAILURE(FocusMain());
    const long nNormal = Link("Deliver", nDecision, 1, nDone, 0);
    ASSERT_NE(nNormal, 0) << m_run.Text();
    const long nDefault = Link("Deliver", nDecision, 2, nFailed, 0);
    ASSERT_NE(nDefault, 0) << m_run.Text();
    Shot("branches");

    // The action's activity opened in Blockwright from the node-property
    // dialog: a double click on the action, its Edit Activity button.
    // (Off its label in the middle, which a double click edits in place.)
    ASSERT_TRUE(ScreenOf("centre Deliver " + std::to_string(nAction), x, y));
    ASSERT_TRUE(m_pPerson->Click(x - 32, y, 2));
    ASSERT_NO_FATAL_FAILURE(FocusWindow("Action Properties"));
    Shot("action-page");
    ASSERT_TRUE(ClickAt("control 1065"));
    int xCanvas = 0, yCanvas = 0;
    ASSERT_TRUE(Centre("canvas", xCanvas, yCanvas, kStepLimit)) << m_run.Text();
    Shot("editor");
    // A Plus block dragged from the library's Math folder (opened with a
    // double click) onto the canvas; saved with Ctrl+S, closed with Alt+F4.
    ASSERT_TRUE(ClickAt("libraryitem Math", 2)) << m_run.Text();
    int xBlock = 0, yBlock = 0;
    ASSERT_TRUE(Centre("libraryitem Plus", xBlock, yBlock)) << m_run.Text();
    ASSERT_TRUE(m_pPerson->Drag(xBlock, yBlock, xCanvas - 60, yCanvas - 60));
    std::this_thread::sleep_for(milliseconds(500));
    Shot("block");
    ASSERT_TRUE(m_pPerson->Key("ctrl+s"));
    std::this_thread::sleep_for(milliseconds(500));
    Shot("block-saved");
    ASSERT_TRUE(m_pPerson->Key("alt+F4"));
    for (int nWait = 0; nWait < 50 && Centre("canvas", x, y, milliseconds(0)); ++nWait)
        std::this_thread::sleep_for(milliseconds(100));
    ASSERT_FALSE(Centre("canvas", x, y, milliseconds(0))) << "the editor did not close";
    // The page shows the activity as the console translates it; Apply
    // stores it into the action.
    ASSERT_NO_FATAL_FAILURE(FocusWindow("Action Properties"));
    std::string code;
    for (int nWait = 0; nWait < 50 && code.find("General/Math/Plus") == std::string::npos; ++nWait) {
        // The text comes a line a "dialogtext" line.
        std::vector<std::string> lines;
        m_run.Ask("dialogtext 1014", &lines);
        code.clear();
        for (const std::string& line : lines)
            if (line.rfind("dialogtext\t", 0) == 0)
                code += line.substr(11) + "\n";
        std::this_thread::sleep_for(milliseconds(100));
    }
    EXPECT_NE(code.find("General/Math/Plus"), std::string::npos) << code;
    Shot("editor-closed");
    ASSERT_TRUE(ClickAt("control 1069"));

    // Saved to the project with Ctrl+S: the file at the console's place,
    // the console told.
    ASSERT_NO_FATAL_FAILURE(FocusMain());
    size_t nFrom = m_run.LineCount();
    ASSERT_TRUE(m_pPerson->Key("ctrl+s"));
    ASSERT_TRUE(m_run.WaitForLine("saved\t", kStepLimit, nullptr, nFrom)) << m_run.Text();
    const std::string saved = ReadText(m_root / "P/templates/Ship.xml");
    auto id = [](long nUID) { return "UniqID=\"_" + std::to_string(nUID) + "\""; };
    for (long nUID : {nStart, nAction, nDone, nFailed, nFirst, nSecond, nNormal, nDefault})
        EXPECT_NE(saved.find(id(nUID)), std::string::npos) << nUID << "\n" << saved;
    EXPECT_NE(saved.find("<DecisionNode " + id(nDecision)), std::string::npos) << saved;
    EXPECT_NE(saved.find(kCondition), std::string::npos) << saved;
    EXPECT_NE(saved.find("General/Math/Plus"), std::string::npos) << "the block is not in the saved file\n" << saved;
    EXPECT_GE(JournalCount("objectModified", 1), 1) << m_console->Command("journal");

    // Compiled with its toolbar button: the console's answer names the
    // action; its line double-clicked in the output bar selects the action.
    const std::string line = "Action Node:1:Deliver:Main Diagram:Action_" + std::to_string(nAction) +
                             ": note: the activity adds two numbers";
    fs::create_directories(m_root / "P/compile");
    std::ofstream(m_root / "P/compile/Ship.txt") << "Compiling the generated code...\n"
                                                 << line << "\nCompilation successful.\n";
    ASSERT_NO_FATAL_FAILURE(FocusMain());
    nFrom = m_run.LineCount();
    ASSERT_TRUE(ClickAt("toolbutton 32821"));
    ASSERT_TRUE(m_run.WaitForWholeLine("output\t" + line, kStepLimit, nFrom)) << m_run.Text();
    EXPECT_TRUE(m_run.WaitForWholeLine("output\tCompilation successful.", kStepLimit, nFrom)) << m_run.Text();
    EXPECT_GE(JournalCount("compileCollabTemplate P Ship", 1), 1) << m_console->Command("journal");
    // A click elsewhere first: the action is not selected before the line leads to it.
    ASSERT_TRUE(ScreenOf("screen Deliver 600 600", x, y));
    ASSERT_TRUE(m_pPerson->Click(x, y));
    std::vector<std::string> lines;
    ASSERT_TRUE(m_run.Ask("output", &lines));
    int nLine = -1;
    int nAt = 0;
    for (std::string text : lines) {
        if (text.rfind("outputtext\t", 0) != 0)
            continue;
        if (!text.empty() && text.back() == '\r')
            text.pop_back();
        if (text.substr(11) == line)
            nLine = nAt;
        ++nAt;
    }
    ASSERT_GE(nLine, 0) << m_run.Text();
    ASSERT_TRUE(ScreenOf("outputline " + std::to_string(nLine), x, y));
    ASSERT_TRUE(m_pPerson->Click(x, y, 2));
    std::string selection;
    for (int nTry = 0; nTry < 50 && selection != std::to_string(nAction); ++nTry) {
        std::this_thread::sleep_for(milliseconds(100));
        selection = m_run.Answer("selection Deliver", "selection");
    }
    Shot("compiled");
    EXPECT_EQ(selection, std::to_string(nAction)) << m_run.Text();

    // Closed through File > Exit: nothing to save, nothing left.
    ASSERT_NO_FATAL_FAILURE(ExitThroughTheMenu());
}

// Toolbars that a narrower window left squeezed (the stored layout of the
// fixture) come back whole in a wide window: the last button of each of
// the six shows, none behind a bar's chevron.
TEST_F(FlowwrightPerson, SqueezedToolbarsComeBackWholeInAWideWindow)
{
    const fs::path config = m_folder / "config";
    fs::create_directories(config / "Orrisant");
    fs::copy_file(fs::path(FLOWWRIGHT_APP_FIXTURES) / "narrow-toolbars.reg", config / "Orrisant/registry");
    ASSERT_TRUE(Start({}, {"XDG_CONFIG_HOME=" + config.string()})) << m_run.Text() << m_run.Stdout();
    // The last button of the standard, template, edit, arrange, tools and
    // symbols bars.
    for (unsigned nCommand : {57664u, 32859u, 57644u, 32794u, 32886u, 32809u}) {
        int x = 0, y = 0;
        EXPECT_TRUE(Centre("toolbutton " + std::to_string(nCommand), x, y, seconds(2))) << nCommand;
    }
    Shot("toolbars-whole");
    CloseAndCheckEnd();
}

// Two diagram windows open side by side, then a scenario added with the
// Template toolbar's button: every diagram window lies inside the main
// window's workspace.
TEST_F(FlowwrightPerson, ANewScenariosWindowStaysInsideTheMainWindow)
{
    ASSERT_TRUE(Start({"-jShop", "-oOrders"})) << m_run.Text() << m_run.Stdout();
    ASSERT_TRUE(m_run.WaitForWholeLine("template\tOrders", kStepLimit)) << m_run.Text();
    ASSERT_TRUE(m_run.Ask("normal 0 0 1590 980"));
    ASSERT_EQ(m_run.Answer("show Create", "show").substr(0, 1), "1");
    ASSERT_EQ(m_run.Answer("show Amend", "show").substr(0, 1), "1");
    ASSERT_NO_FATAL_FAILURE(FocusMain());
    ASSERT_TRUE(ClickAt("toolbutton 32815"));
    ASSERT_TRUE(WaitForActive("Scenario")) << Active() << m_run.Text();
    ASSERT_TRUE(ClickAt("control 1067"));
    ASSERT_TRUE(m_pPerson->Type("Refund"));
    ASSERT_TRUE(m_pPerson->Key("Return"));
    ASSERT_TRUE(m_run.WaitForWholeLine("diagram\tRefund", kStepLimit)) << m_run.Text();
    // The workspace places a new window once it shows.
    std::this_thread::sleep_for(milliseconds(300));
    Shot("new-scenario-window");
    std::vector<std::string> lines;
    ASSERT_TRUE(m_run.Ask("windows", &lines));
    int nWindows = 0;
    for (const std::string& line : lines) {
        int x = 0, y = 0, cx = 0, cy = 0, nMax = 0, nSpaceX = 0, nSpaceY = 0;
        const size_t nPlace = line.find('\t', 7);
        if (line.rfind("window\t", 0) != 0 || nPlace == std::string::npos ||
            std::sscanf(line.c_str() + nPlace, "%d %d %d %d %d %d %d", &x, &y, &cx, &cy, &nMax, &nSpaceX, &nSpaceY) !=
                7)
            continue;
        ++nWindows;
        EXPECT_GE(x, 0) << line;
        EXPECT_GE(y, 0) << line;
        EXPECT_LE(x + cx, nSpaceX) << line;
        EXPECT_LE(y + cy, nSpaceY) << line;
    }
    EXPECT_EQ(nWindows, 3) << m_run.Text();
    CloseAndCheckEnd();
}

// The fault scenario on the same display: with an action drawn and
// unsaved, the console stopped (SIGSTOP) and the template compiled with
// its button: told within seconds while the window answers; saved to a
// ".ztt" file through Save As File's dialog; the console resumed, then
// killed and started again on its port: the template saved to the project
// through Save As on the Server's dialog, the action in it.
TEST_F(FlowwrightPerson, AStoppedThenKilledConsoleDuringACompileLosesNoEdit)
{
    ASSERT_TRUE(Start({"-jP"})) << m_run.Text() << m_run.Stdout();
    ASSERT_TRUE(m_run.Ask("normal 0 0 1590 980"));
    ASSERT_NO_FATAL_FAILURE(FocusMain());
    ASSERT_NO_FATAL_FAILURE(CreateTemplateWithScenario("Held", "Route"));
    const long nAction = Place("Route", 32787, 200, 200, "Action");
    ASSERT_NE(nAction, 0) << m_run.Text();
    const std::string strID = "UniqID=\"_" + std::to_string(nAction) + "\"";

    // Stopped, then Compile: the output bar says so within seconds.
    ASSERT_TRUE(m_console->Pause());
    const auto started = Clock::now();
    size_t nFrom = m_run.LineCount();
    ASSERT_TRUE(ClickAt("toolbutton 32821"));
    EXPECT_TRUE(m_run.WaitForWholeLine(
        "output\tThe console does not answer; calls to it fail at once until it responds.", seconds(8), nFrom))
        << m_run.Text();
    EXPECT_TRUE(m_run.WaitForLineWith("output\t", "The template was not compiled.", seconds(8), nFrom)) << m_run.Text();
    std::printf("a compile against the stopped console told after %lld ms\n",
                static_cast<long long>(std::chrono::duration_cast<milliseconds>(Clock::now() - started).count()));
    EXPECT_TRUE(m_run.Ask("ping", nullptr, milliseconds(2000))) << "no answer while the console is stopped";
    Shot("console-stopped");

    // File > Save As File: the path typed into the file dialog, Return.
    const fs::path file = m_folder / "while-stopped.ztt";
    ASSERT_NO_FATAL_FAILURE(MenuTo("f", "a", "Save Template As File"));
    Shot("save-as-file");
    ASSERT_TRUE(m_pPerson->Key("ctrl+a"));
    ASSERT_TRUE(m_pPerson->Type(file.string()));
    ASSERT_TRUE(m_pPerson->Key("Return"));
    for (int nTry = 0; nTry < 50 && ReadText(file).find(strID) == std::string::npos; ++nTry)
        std::this_thread::sleep_for(milliseconds(200));
    EXPECT_NE(ReadText(file).find(strID), std::string::npos) << m_run.Text();
    EXPECT_TRUE(m_run.Ask("ping", nullptr, milliseconds(2000)));

    // Resumed: said again; killed and started again on its port.
    nFrom = m_run.LineCount();
    ASSERT_TRUE(m_console->Resume());
    EXPECT_TRUE(m_run.WaitForWholeLine("output\tThe console answers again.",
                                       milliseconds(kConsoleTimeoutMs) + seconds(8), nFrom))
        << m_run.Text();
    const int nPort = m_console->port();
    m_console->Stop();
    ASSERT_TRUE(m_console->Start(m_root, nPort));

    // File > Save As on the Server: the template's own name, Return.
    // The console just came back: a person tries again when the first try
    // finds it not yet there (bounded).
    const fs::path project = m_root / "P/templates/Held.xml";
    bool bSaved = false;
    for (int nTry = 0; nTry < 5 && !bSaved; ++nTry) {
        ASSERT_NO_FATAL_FAILURE(FocusMain());
        nFrom = m_run.LineCount();
        ASSERT_NO_FATAL_FAILURE(Menu("f", "v"));
        if (!WaitForActive("Save As", seconds(10))) {
            std::this_thread::sleep_for(milliseconds(1000));
            continue;
        }
        Shot("save-as-server");
        // The template's own name double-clicked in the project's list
        // (the question whether to replace it is answered Yes).
        ASSERT_TRUE(ClickAt("item Held", 2)) << m_run.Text();
        bSaved = m_run.WaitForLine("saved\t", seconds(10), nullptr, nFrom) &&
                 ReadText(project).find(strID) != std::string::npos;
    }
    Shot("saved-to-project");
    ASSERT_TRUE(bSaved) << m_run.Text();
    EXPECT_EQ(m_run.Answer("caption", "caption"), "Flowwright - Held : P");
    EXPECT_GE(JournalCount("objectModified", 1), 1) << m_console->Command("journal");
    EXPECT_NE(m_console->Command("journal").find("objectModified Flowwright_"), std::string::npos);

    ASSERT_NO_FATAL_FAILURE(ExitThroughTheMenu());
}

} // namespace
