// Bowright as a person gets it from ./run.sh bowright: the launcher
// (suite-sandbox --program bowright) starts the Naming Service, the
// simulated server, the stand-in console on a state folder of the test's
// own, seeded from the tree's sample, and the stand-in discovery agent
// (remembered in Bowright's list of agents), then Bowright on this test's
// private X server (Xvfb) in the project Sample with Order open. Every
// action is an X input event (xdotool); the program's test fixture only
// reports what the screen shows (and where a cell or an item is), and what
// the services are is read from the launcher's info file alone.
//
// The display scenario: Order's editor closed and opened again from the
// browser, an attribute typed into the placeholder row, ShipTo expanded and
// one of Address's cells changed, File > Save to Project (the console's
// file and its journal), File > Export to a file, and the discovery wizard
// run to Finish against the stand-in agent (its files in the folder the
// person typed, the new definition in the project, the console told).
//
// The fault scenario: a save to the project while the console is stopped
// (SIGSTOP) is told within seconds and the window answers (a menu opens);
// after SIGCONT the save succeeds. The console killed: the editor stays
// modified and is saved to a file; the console started again on its port:
// once the watch has logged on again the save to the project succeeds. The
// agent killed while the wizard waits for its definitions: said within
// seconds. File > Exit ends Bowright and the launcher, nothing left. A
// third scenario measures the window from outside (the window manager's
// ping) through a save to the project with the console just stopped.
//
// The stopped-agent scenario: the agent stopped (SIGSTOP) when Generate is
// pressed; the window measured from outside (_NET_WM_PING), the wizard's
// Cancel, Generate after SIGCONT, and the boxes counted on the screen.
#include "scenariofixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <sys/types.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

using namespace testsupport;
using namespace sandboxtest;
namespace fs = std::filesystem;

constexpr auto kStartLimit = seconds(120);
constexpr auto kStepLimit = seconds(20);
// The console's calls are bounded at 3 s in this test; the watch asks once a
// second and calls the console silent after 2 s. A save made while the
// console is stopped first waits out the call time-out (and its message box)
// before the window shows the watch's notice.
constexpr unsigned kConsoleCallMs = 3000;
constexpr auto kWatchLimit = seconds(12);
// How long the agent holds the definitions back in the fault scenario.
constexpr const char* kAgentDelayMs = "15000";
// Order's rows: its twenty attributes, then the placeholder; ShipTo is the
// eighteenth.
constexpr int kOrderRows = 21;
constexpr int kShipToRow = 18;
// The attribute grid's columns (the grid's column table): name, comment.
constexpr int kPositionColumn = 1;
constexpr int kNameColumn = 2;
constexpr int kCommentColumn = 11;
// The wizard's buttons Next and Finish.
constexpr int kWizardNext = 0x3024;
constexpr int kWizardFinish = 0x3025;
constexpr int kWizardCancel = 2;

bool ParseRect(const std::string& text, int& x, int& y, int& width, int& height)
{
    std::istringstream in(text);
    return static_cast<bool>(in >> x >> y >> width >> height);
}

class SandboxBowrightScenario : public SandboxScenario {
protected:
    SandboxBowrightScenario() : SandboxScenario({"bowright", "BOWRIGHT", "Bowright", "/tmp/bwsbx-", "1280x1024x24"}) {}
    void SetUp() override
    {
        SandboxScenario::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        m_files = m_tmp + "/bowright-files";
        std::error_code ec;
        fs::remove_all(m_files, ec);
        fs::create_directories(m_files);
        // The console's calls bounded at 3 s: the setting in the sandbox's
        // settings store, which the launcher keeps and adds its own to.
        const fs::path registry = fs::path(m_state) / "config" / "Orrisant" / "registry";
        fs::create_directories(registry.parent_path());
        char value[16];
        std::snprintf(value, sizeof value, "%08x", kConsoleCallMs);
        std::ofstream(registry) << "REGEDIT4\n\n[HKEY_CURRENT_USER\\Software\\Orrisant\\ORB]\n"
                                << "\"ConsoleCallTimeout\"=dword:" << value << "\n";
    }
    void AfterRun() override { StopRestartedConsole(); }

    // The launcher, with the agent's environment extra (and the launcher's
    // arguments); true once Order is open and the services are known.
    bool StartLauncher(const std::vector<std::string>& extraEnv = {}, const std::vector<std::string>& extraArgs = {})
    {
        if (!SandboxScenario::StartLauncher(extraArgs, extraEnv))
            return false;
        if (!m_run.WaitForWholeLine("opened\tOrder:Sample", kStartLimit))
            return false;
        std::map<std::string, std::string> info = Info();
        for (int nTry = 0; nTry < 100 && info.count("tool") == 0; ++nTry) {
            std::this_thread::sleep_for(milliseconds(100));
            info = Info();
        }
        for (const char* pszKey : {"names", "server", "console", "agent", "tool"}) {
            if (info.count(pszKey) == 0)
                return false;
            m_services[pszKey] = static_cast<pid_t>(std::stol(info.at(pszKey)));
        }
        if (info.count("console-journal") == 0)
            return false;
        m_journal = info.at("console-journal");
        // The main window over most of the screen, so that the editor shows whole.
        return m_run.WaitForLine("browser", kStepLimit) && m_run.Ask("normal 0 0 1270 1000");
    }

    // The stand-in console again, as the launcher started it: on the state
    // folder's projects, under the sandbox's service name and on its port,
    // its journal in a file of its own.
    bool RestartConsole(int nPort, const std::string& journal)
    {
        int in[2];
        int out[2];
        if (::pipe2(in, O_CLOEXEC) != 0 || ::pipe2(out, O_CLOEXEC) != 0)
            return false;
        const std::string jars = m_bin + "/java";
        const std::string classPath = jars + "/dataloom.jar:" + jars + "/sysdeskconsole.jar";
        const std::string journalArg = "-Dstandin.console.journal=" + journal;
        const std::string root = m_state + "/console";
        const std::string port = std::to_string(nPort);
        m_restarted = ::fork();
        if (m_restarted == 0) {
            ::dup2(in[0], 0);
            ::dup2(out[1], 1);
            const char* argv[] = {SANDBOX_JAVA, "-Xshare:auto",    journalArg.c_str(),
                                  "-cp",        classPath.c_str(), "standin.sysdesk.SysdeskConsole",
                                  root.c_str(), "SandboxConsole",  port.c_str(),
                                  nullptr};
            ::execv(SANDBOX_JAVA, const_cast<char* const*>(argv));
            ::_exit(127);
        }
        ::close(in[0]);
        ::close(out[1]);
        m_restartedIn = in[1];
        m_restartedOut = out[0];
        // "READY <port>" once it serves.
        std::string ready;
        const auto deadline = Clock::now() + seconds(40);
        ::fcntl(m_restartedOut, F_SETFL, ::fcntl(m_restartedOut, F_GETFL) | O_NONBLOCK);
        while (ready.find('\n') == std::string::npos && Clock::now() < deadline) {
            char chunk[256];
            const ssize_t n = ::read(m_restartedOut, chunk, sizeof chunk);
            if (n > 0)
                ready.append(chunk, static_cast<size_t>(n));
            else
                std::this_thread::sleep_for(milliseconds(50));
        }
        return ready.rfind("READY ", 0) == 0;
    }
    void StopRestartedConsole()
    {
        if (m_restarted <= 0)
            return;
        if (m_restartedIn >= 0) {
            const std::string quit = "quit\n";
            [[maybe_unused]] const ssize_t n = ::write(m_restartedIn, quit.data(), quit.size());
            ::close(m_restartedIn);
            m_restartedIn = -1;
        }
        if (ReapWithin(m_restarted, seconds(5)) == -1) {
            ::kill(m_restarted, SIGKILL);
            ReapWithin(m_restarted, seconds(5));
        }
        if (m_restartedOut >= 0)
            ::close(m_restartedOut);
        m_restartedOut = -1;
        m_restarted = 0;
    }

    // A menu's item by their access keys.
    void Menu(const std::string& menuKey, const std::string& itemKey)
    {
        ASSERT_TRUE(m_pPerson->Key("alt+" + menuKey));
        std::this_thread::sleep_for(milliseconds(300));
        ASSERT_TRUE(m_pPerson->Key(itemKey));
    }
    bool WaitForModal(bool bOpen, const std::string& kind = "")
    {
        for (int i = 0; i < 100; ++i) {
            const std::string modal = m_run.Answer("modal", "modal", seconds(5));
            if (bOpen ? (modal != "none" && modal.find(kind) != std::string::npos) : modal == "none")
                return true;
            std::this_thread::sleep_for(milliseconds(100));
        }
        return false;
    }
    // Whether a menu is open on the screen.
    bool WaitForPopup(bool bOpen)
    {
        for (int i = 0; i < 50; ++i) {
            if ((m_run.Answer("popup", "popup", seconds(5)).rfind("QMenu", 0) == 0) == bOpen)
                return true;
            std::this_thread::sleep_for(milliseconds(100));
        }
        return false;
    }
    // Clicks the centre (or a point from the left) of what a verb places.
    bool ClickAt(const std::string& command, const std::string& kind, int nClicks = 1, int nFromLeft = -1)
    {
        int x = 0, y = 0, width = 0, height = 0;
        for (int i = 0; i < 30; ++i) {
            if (ParseRect(m_run.Answer(command, kind), x, y, width, height))
                return m_pPerson->Click(nFromLeft < 0 ? x + width / 2 : x + nFromLeft, y + height / 2, nClicks);
            std::this_thread::sleep_for(milliseconds(100));
        }
        return false;
    }
    // The rows of the active editor's attribute grid: row number, name.
    std::vector<std::pair<std::string, std::string>> AttrRows()
    {
        std::vector<std::string> lines;
        std::vector<std::pair<std::string, std::string>> rows;
        if (!m_run.Ask("attrrows", &lines))
            return rows;
        for (const std::string& line : lines) {
            if (line.rfind("attrrow\t", 0) != 0)
                continue;
            const std::string rest = line.substr(8);
            const size_t tab = rest.find('\t');
            const size_t tab2 = rest.find('\t', tab + 1);
            rows.emplace_back(rest.substr(0, tab), rest.substr(tab + 1, tab2 - tab - 1));
        }
        return rows;
    }
    bool WaitForRows(size_t nRows)
    {
        for (int i = 0; i < 50; ++i) {
            if (AttrRows().size() == nRows)
                return true;
            std::this_thread::sleep_for(milliseconds(100));
        }
        return false;
    }
    std::vector<std::string> Editors()
    {
        std::vector<std::string> titles;
        m_run.Ask("editors", "editor", &titles);
        return titles;
    }
    bool WaitForEditors(const std::vector<std::string>& titles)
    {
        for (int i = 0; i < 50; ++i) {
            if (Editors() == titles)
                return true;
            std::this_thread::sleep_for(milliseconds(100));
        }
        return false;
    }
    int WizardPage() { return std::atoi(m_run.Answer("wizardpage", "wizardpage").c_str()); }
    bool WaitForWizardPage(int nPage, milliseconds limit = kStepLimit)
    {
        const auto deadline = Clock::now() + limit;
        while (Clock::now() < deadline) {
            if (WizardPage() == nPage)
                return true;
            std::this_thread::sleep_for(milliseconds(150));
        }
        return false;
    }
    // Types into a cell the person clicked, then Return.
    void TypeIntoCell(const std::string& command, const std::string& kind, const std::string& text, int nClicks = 1)
    {
        ASSERT_TRUE(ClickAt(command, kind, nClicks)) << command << "\n" << m_run.Text();
        std::this_thread::sleep_for(milliseconds(200));
        ASSERT_TRUE(m_pPerson->Type(text));
        ASSERT_TRUE(m_pPerson->Key("Return"));
    }
    // A name typed into Order's placeholder row.
    void AddAttribute(const std::string& name, size_t nRows)
    {
        TypeIntoCell("attrcell " + std::to_string(nRows) + " " + std::to_string(kNameColumn), "attrcell", name);
        const bool bAdded = WaitForRows(nRows + 1);
        if (!bAdded)
            Shot("launcher-bowright-not-added");
        ASSERT_TRUE(bAdded) << m_run.Text();
        EXPECT_EQ(AttrRows()[nRows - 1].second, name);
    }
    // The file dialog in front: the path typed, Return.
    void TypeFileName(const std::string& path)
    {
        ASSERT_TRUE(WaitForModal(true)) << m_run.Text();
        std::this_thread::sleep_for(milliseconds(300));
        ASSERT_TRUE(testsupport::ConfirmFileName(*m_pPerson, m_run, path)) << m_run.Text();
    }
    static bool WaitForFileWith(const std::string& path, const std::string& part, milliseconds limit = kStepLimit)
    {
        const auto deadline = Clock::now() + limit;
        while (ReadText(path).find(part) == std::string::npos && Clock::now() < deadline)
            std::this_thread::sleep_for(milliseconds(100));
        return ReadText(path).find(part) != std::string::npos;
    }
    // The screen as the person sees it, beside the test's files.
    // File > Exit; the launcher ends by itself with 0 and nothing is left.
    void ExitAndCheckNothingIsLeft()
    {
        ASSERT_NO_FATAL_FAILURE(FocusMain());
        int status = -1;
        for (int nTry = 0; nTry < 3 && status == -1; ++nTry) {
            ASSERT_NO_FATAL_FAILURE(Menu("f", "x"));
            status = m_run.WaitForExit(seconds(20));
        }
        EXPECT_TRUE(status != -1 && WIFEXITED(status) && WEXITSTATUS(status) == 0) << status << m_run.Stdout();
        for (const auto& [name, pid] : m_services)
            EXPECT_NE(::kill(pid, 0), 0) << name << " (process " << pid << ") is left";
        EXPECT_EQ(m_run.ProcessesLeft(), 0);
        EXPECT_FALSE(fs::exists(m_state + "/sandbox.info"));
    }
    // The wizard from the Tools menu to its properties page: the sandbox's
    // agent chosen in the list, Next.
    void WizardToProperties()
    {
        ASSERT_NO_FATAL_FAILURE(WizardToAgentChoice());
        ASSERT_TRUE(ClickAt("wizardcontrol " + std::to_string(kWizardNext), "wizardcontrol")) << m_run.Text();
        ASSERT_TRUE(WaitForWizardPage(1)) << m_run.Text();
    }
    // The same up to the sandbox's agent chosen, where Next connects.
    void WizardToAgentChoice()
    {
        // The Tools menu is the main window's: the saved editors closed first.
        ASSERT_NO_FATAL_FAILURE(FocusMain());
        ASSERT_NO_FATAL_FAILURE(Menu("f", Editors().empty() ? "Escape" : "c"));
        ASSERT_TRUE(WaitForEditors({})) << m_run.Text();
        ASSERT_NO_FATAL_FAILURE(FocusMain());
        ASSERT_NO_FATAL_FAILURE(Menu("t", "w"));
        ASSERT_TRUE(WaitForWizardPage(0)) << m_run.Text();
        const std::string port = ReadText(m_state + "/run/agent.port");
        ASSERT_TRUE(ClickAt("item SampleAgent [127.0.0.1:" + std::to_string(std::atoi(port.c_str())) + "]", "item"))
            << m_run.Text();
        Shot("launcher-bowright-wizard-agent");
    }
    // The properties page filled (the required name, the files' folder),
    // the object tree's SALES opened and Customers chosen, Next to the
    // confirmation, Next to the generation.
    void WizardToGeneration()
    {
        ASSERT_NO_FATAL_FAILURE(WizardToConfirmation());
        ASSERT_TRUE(ClickAt("wizardcontrol " + std::to_string(kWizardNext), "wizardcontrol")) << m_run.Text();
    }
    // The same up to the confirmation, where Next generates.
    void WizardToConfirmation()
    {
        TypeIntoCell("wizardvalue ApplicationName", "wizardvalue", "Sample shop");
        TypeIntoCell("wizardvalue File destination", "wizardvalue", m_files);
        Shot("launcher-bowright-wizard-properties");
        ASSERT_TRUE(ClickAt("wizardcontrol " + std::to_string(kWizardNext), "wizardcontrol")) << m_run.Text();
        ASSERT_TRUE(WaitForWizardPage(2)) << m_run.Text();
        ASSERT_TRUE(ClickAt("wizarditem SALES", "wizarditem")) << m_run.Text();
        ASSERT_TRUE(m_pPerson->Key("Right"));
        ASSERT_TRUE(ClickAt("wizarditem Customers", "wizarditem")) << m_run.Text();
        Shot("launcher-bowright-wizard-objects");
        ASSERT_TRUE(ClickAt("wizardcontrol " + std::to_string(kWizardNext), "wizardcontrol")) << m_run.Text();
        ASSERT_TRUE(WaitForWizardPage(3)) << m_run.Text();
    }

    std::string m_files;
    std::string m_journal;
    std::map<std::string, pid_t> m_services;
    pid_t m_restarted = 0;
    int m_restartedIn = -1;
    int m_restartedOut = -1;
};

TEST_F(SandboxBowrightScenario, OrderEditedSavedExportedAndADefinitionGeneratedThroughTheWizard)
{
    ASSERT_TRUE(StartLauncher()) << m_run.Text() << m_run.Stdout();
    const std::string order = m_state + "/console/Sample/bos/Order.in";

    // Order's editor closed, and opened again from the browser.
    ASSERT_NO_FATAL_FAILURE(FocusMain());
    ASSERT_NO_FATAL_FAILURE(Menu("f", "c"));
    ASSERT_TRUE(WaitForEditors({})) << m_run.Text();
    size_t nFrom = m_run.LineCount();
    ASSERT_TRUE(ClickAt("treeitem Order", "treeitem", 2)) << m_run.Text();
    ASSERT_TRUE(m_run.WaitForWholeLine("opened\tOrder:Sample", kStepLimit, nFrom)) << m_run.Text();
    ASSERT_EQ(AttrRows().size(), static_cast<size_t>(kOrderRows)) << m_run.Text();

    // A name typed into the placeholder row; ShipTo expanded by its button
    // and the comment of Address's Street typed.
    ASSERT_NO_FATAL_FAILURE(AddAttribute("Weight", kOrderRows));
    ASSERT_TRUE(
        ClickAt("attrcell " + std::to_string(kShipToRow) + " " + std::to_string(kNameColumn), "attrcell", 1, 7));
    ASSERT_TRUE(WaitForRows(kOrderRows + 1 + 8)) << m_run.Text();
    EXPECT_EQ(AttrRows()[kShipToRow], (std::pair<std::string, std::string>{"18.1", "Street"}));
    TypeIntoCell("attrcell " + std::to_string(kShipToRow + 1) + " " + std::to_string(kCommentColumn), "attrcell",
                 "kerb side");
    ASSERT_TRUE(WaitForEditors({"Order:Sample *"})) << m_run.Text();
    Shot("launcher-bowright-edited");

    // File > Save to Project: the console's file, the console told of both
    // definitions, the mark gone.
    ASSERT_NO_FATAL_FAILURE(FocusMain());
    ASSERT_NO_FATAL_FAILURE(Menu("f", "p"));
    EXPECT_TRUE(WaitForFileWith(order, "Weight")) << ReadText(order);
    EXPECT_NE(ReadText(order).find("kerb side"), std::string::npos) << ReadText(order);
    // Order is told first, then the definitions it holds, one call each.
    EXPECT_TRUE(WaitForJournaled(m_journal, "objectModified", "Order", 1, kStepLimit)) << ReadText(m_journal);
    EXPECT_TRUE(WaitForJournaled(m_journal, "objectModified", "Address", 1, kStepLimit)) << ReadText(m_journal);
    EXPECT_TRUE(WaitForEditors({"Order:Sample"})) << m_run.Text();

    // File > Export: the file typed into the dialog.
    // (The file gives the definition its name: Order.)
    const std::string exported = m_files + "/exported/Order.in";
    fs::create_directories(m_files + "/exported");
    ASSERT_NO_FATAL_FAILURE(FocusMain());
    ASSERT_NO_FATAL_FAILURE(Menu("f", "e"));
    Shot("launcher-bowright-export");
    ASSERT_NO_FATAL_FAILURE(TypeFileName(exported));
    EXPECT_TRUE(WaitForFileWith(exported, "Weight")) << m_run.Text();
    EXPECT_NE(ReadText(exported).find("kerb side"), std::string::npos);
    ASSERT_TRUE(WaitForModal(false)) << m_run.Text();

    // The wizard: the sandbox's agent, its properties, SALES' Customers,
    // the generation, then Finish into Sample.
    ASSERT_NO_FATAL_FAILURE(WizardToProperties());
    ASSERT_NO_FATAL_FAILURE(WizardToGeneration());
    const bool bGenerated = WaitForWizardPage(5);
    if (!bGenerated)
        Shot("launcher-bowright-generation-stuck");
    ASSERT_TRUE(bGenerated) << m_run.Text() << ReadText(m_state + "/run/agent-calls.log");
    EXPECT_EQ(ReadText(m_files + "/customers.csv"), "id;name\n1;Ada\n2;Grace\n");
    EXPECT_EQ(ReadText(m_files + "/orders.csv"), "id;amount\n7;20.50\n");
    EXPECT_FALSE(fs::exists(m_tmp + "/x"));
    EXPECT_TRUE(m_run.WaitForLineWith("box\t", "../x", seconds(1))) << m_run.Text();
    Shot("launcher-bowright-wizard-save");
    ASSERT_TRUE(ClickAt("wizardcontrol " + std::to_string(kWizardFinish), "wizardcontrol")) << m_run.Text();
    EXPECT_TRUE(WaitForWizardPage(-1)) << m_run.Text();
    EXPECT_TRUE(WaitForJournaled(m_journal, "objectNew", "Customers", 1, kStepLimit)) << ReadText(m_journal);
    EXPECT_TRUE(fs::exists(m_state + "/console/Sample/bos/Customers.in")) << m_run.Text();
    // The new definition open in its editor, with the editor's menus, and
    // in the project's branch of the browser.
    EXPECT_TRUE(WaitForEditors({"Customers:Sample"})) << m_run.Text();
    std::string menus;
    for (int nTry = 0; nTry < 50 && menus != "&File\t&Edit\t&View\t&Tools\t&Help"; ++nTry) {
        std::this_thread::sleep_for(milliseconds(100));
        menus = m_run.Answer("menubar", "menubar");
    }
    EXPECT_EQ(menus, "&File\t&Edit\t&View\t&Tools\t&Help") << m_run.Text();
    bool bListed = false;
    for (int nTry = 0; nTry < 50 && !bListed; ++nTry) {
        std::vector<std::string> lines;
        ASSERT_TRUE(m_run.Ask("tree", &lines));
        for (const std::string& line : lines)
            bListed = bListed || line == "item\t1\tCustomers";
        if (!bListed)
            std::this_thread::sleep_for(milliseconds(100));
    }
    EXPECT_TRUE(bListed) << m_run.Text();
    Shot("launcher-bowright-wizard-done");

    ASSERT_NO_FATAL_FAILURE(ExitAndCheckNothingIsLeft());
}

// The sample's definitions hold their attributes' positions from 1, as
// the editor shows them: each of Order's attributes at its row's number,
// and within ShipTo expanded, Address's first attribute at 18.1.
TEST_F(SandboxBowrightScenario, TheSamplesAttributesArePositionedFromOneAsTheirRowsAreNumbered)
{
    ASSERT_TRUE(StartLauncher()) << m_run.Text() << m_run.Stdout();
    ASSERT_TRUE(WaitForRows(kOrderRows)) << m_run.Text();
    const auto position = [this](int nRow) {
        return m_run.Answer("attrvalue " + std::to_string(nRow) + " " + std::to_string(kPositionColumn), "attrvalue");
    };
    for (int nRow = 1; nRow < kOrderRows; ++nRow)
        EXPECT_EQ(position(nRow), std::to_string(nRow)) << "row " << nRow;
    ASSERT_TRUE(
        ClickAt("attrcell " + std::to_string(kShipToRow) + " " + std::to_string(kNameColumn), "attrcell", 1, 7));
    ASSERT_TRUE(WaitForRows(kOrderRows + 8)) << m_run.Text();
    EXPECT_EQ(position(kShipToRow + 1), std::to_string(kShipToRow) + ".1");
    EXPECT_EQ(position(kShipToRow + 8), std::to_string(kShipToRow) + ".8");
}

TEST_F(SandboxBowrightScenario, AFreeListOfValuesTakesOneValueARowSemicolonsAndAll)
{
    ASSERT_TRUE(StartLauncher()) << m_run.Text() << m_run.Stdout();
    ASSERT_NO_FATAL_FAILURE(WizardToProperties());

    // The button at the right of Tags' value cell: its list opens below
    // the cell; one value typed a row, then Escape.
    int x = 0, y = 0, width = 0, height = 0;
    ASSERT_TRUE(ParseRect(m_run.Answer("wizardvalue Tags", "wizardvalue"), x, y, width, height)) << m_run.Text();
    ASSERT_TRUE(m_pPerson->Click(x + width - 8, y + height / 2));
    std::string popup;
    for (int nTry = 0; nTry < 50 && (popup = m_run.Answer("popup", "popup")) == "none"; ++nTry)
        std::this_thread::sleep_for(milliseconds(100));
    EXPECT_NE(popup, "none") << m_run.Text();
    std::this_thread::sleep_for(milliseconds(300));
    for (const char* pszValue : {"red;blue", "green"}) {
        ASSERT_TRUE(m_pPerson->Type(pszValue));
        ASSERT_TRUE(m_pPerson->Key("Return"));
    }
    Shot("launcher-bowright-value-list");
    ASSERT_TRUE(m_pPerson->Key("Escape"));
    for (int nTry = 0; nTry < 50 && m_run.Answer("popup", "popup") != "none"; ++nTry)
        std::this_thread::sleep_for(milliseconds(100));
    EXPECT_EQ(m_run.Answer("wizardvalues Tags", "wizardvalues"), "red;blue|green") << m_run.Text();
    Shot("launcher-bowright-value-list-closed");

    // Opened again: the values are there to change; a click elsewhere keeps them.
    ASSERT_TRUE(m_pPerson->Click(x + width - 8, y + height / 2));
    for (int nTry = 0; nTry < 50 && m_run.Answer("popup", "popup") == "none"; ++nTry)
        std::this_thread::sleep_for(milliseconds(100));
    std::this_thread::sleep_for(milliseconds(300));
    ASSERT_TRUE(m_pPerson->Click(x - 40, y - 40));
    for (int nTry = 0; nTry < 50 && m_run.Answer("popup", "popup") != "none"; ++nTry)
        std::this_thread::sleep_for(milliseconds(100));
    EXPECT_EQ(m_run.Answer("wizardvalues Tags", "wizardvalues"), "red;blue|green") << m_run.Text();
}

TEST_F(SandboxBowrightScenario, AStoppedKilledAndRestartedConsoleAndAKilledAgentAreSaidAndLoseNoEdit)
{
    ASSERT_TRUE(StartLauncher({"STANDIN_AGENT_DELIVERY_DELAY_MS=" + std::string(kAgentDelayMs)}))
        << m_run.Text() << m_run.Stdout();
    const std::string order = m_state + "/console/Sample/bos/Order.in";
    ASSERT_NO_FATAL_FAILURE(AddAttribute("Weight", kOrderRows));
    ASSERT_TRUE(WaitForEditors({"Order:Sample *"})) << m_run.Text();

    // Save to Project with the console stopped: said within seconds, and the
    // window answers (its File menu opens).
    ASSERT_NO_FATAL_FAILURE(FocusMain());
    size_t nFrom = m_run.LineCount();
    ASSERT_NO_FATAL_FAILURE(Pause(m_services["console"]));
    const auto paused = Clock::now();
    ASSERT_NO_FATAL_FAILURE(Menu("f", "p"));
    EXPECT_TRUE(m_run.WaitForWholeLine("console\tsilent", kWatchLimit, nFrom)) << m_run.Text();
    std::printf("the stopped console was said after %lld ms\n",
                static_cast<long long>(std::chrono::duration_cast<milliseconds>(Clock::now() - paused).count()));
    EXPECT_LT(Clock::now() - paused, kWatchLimit);
    EXPECT_TRUE(m_run.Ask("editors", nullptr, milliseconds(3000))) << "no answer while the console is stopped";
    ASSERT_NO_FATAL_FAILURE(FocusMain());
    ASSERT_TRUE(m_pPerson->Key("alt+f"));
    EXPECT_TRUE(WaitForPopup(true)) << m_run.Text();
    Shot("launcher-bowright-console-stopped");
    ASSERT_TRUE(m_pPerson->Key("Escape"));
    EXPECT_TRUE(WaitForPopup(false)) << m_run.Text();
    EXPECT_EQ(Editors(), std::vector<std::string>{"Order:Sample *"}) << m_run.Text();

    // Resumed: said again, and the same save reaches the project and the console.
    nFrom = m_run.LineCount();
    ASSERT_NO_FATAL_FAILURE(Resume(m_services["console"]));
    EXPECT_TRUE(m_run.WaitForWholeLine("console\tback", kWatchLimit, nFrom)) << m_run.Text();
    const size_t nHeard = Journaled(m_journal, "objectModified", "Order");
    ASSERT_NO_FATAL_FAILURE(FocusMain());
    ASSERT_NO_FATAL_FAILURE(Menu("f", "p"));
    EXPECT_TRUE(WaitForFileWith(order, "Weight")) << m_run.Text();
    EXPECT_TRUE(WaitForJournaled(m_journal, "objectModified", "Order", nHeard + 1, kStepLimit)) << ReadText(m_journal);
    EXPECT_TRUE(WaitForEditors({"Order:Sample"})) << m_run.Text();

    // Killed: another edit stays marked after a save to the project, and is
    // saved to a file.
    ASSERT_NO_FATAL_FAILURE(AddAttribute("Volume", kOrderRows + 1));
    const std::string consolePort = [&] {
        // The console's port, as the launcher said it.
        const std::string out = ReadText(m_log + ".stdout");
        const std::string said = "sandbox console: SandboxConsole on 127.0.0.1:";
        const size_t at = out.find(said);
        return at == std::string::npos
                   ? std::string()
                   : out.substr(at + said.size(), out.find(' ', at + said.size()) - at - said.size());
    }();
    ASSERT_FALSE(consolePort.empty()) << ReadText(m_log + ".stdout");
    nFrom = m_run.LineCount();
    ASSERT_NO_FATAL_FAILURE(Kill(m_services["console"]));
    EXPECT_TRUE(m_run.WaitForWholeLine("console\tsilent", kWatchLimit, nFrom)) << m_run.Text();
    ASSERT_NO_FATAL_FAILURE(FocusMain());
    ASSERT_NO_FATAL_FAILURE(Menu("f", "p"));
    std::this_thread::sleep_for(milliseconds(1500));
    EXPECT_EQ(Editors(), std::vector<std::string>{"Order:Sample *"}) << m_run.Text();
    EXPECT_EQ(ReadText(order).find("Volume"), std::string::npos);
    Shot("launcher-bowright-console-killed");
    const std::string file = m_files + "/killed/Order.in";
    fs::create_directories(m_files + "/killed");
    ASSERT_NO_FATAL_FAILURE(FocusMain());
    ASSERT_NO_FATAL_FAILURE(Menu("f", "f"));
    ASSERT_NO_FATAL_FAILURE(TypeFileName(file));
    EXPECT_TRUE(WaitForFileWith(file, "Volume")) << m_run.Text();
    ASSERT_TRUE(WaitForModal(false)) << m_run.Text();

    // Started again on its port: the watch logs on again, and the save to
    // the project succeeds and is heard by the new console.
    const std::string journal = m_tmp + "/bowright-restarted-journal.txt";
    nFrom = m_run.LineCount();
    ASSERT_TRUE(RestartConsole(std::atoi(consolePort.c_str()), journal));
    EXPECT_TRUE(m_run.WaitForWholeLine("console\tback", kWatchLimit, nFrom)) << m_run.Text();
    ASSERT_NO_FATAL_FAILURE(FocusMain());
    ASSERT_NO_FATAL_FAILURE(Menu("f", "p"));
    EXPECT_TRUE(WaitForFileWith(order, "Volume")) << m_run.Text();
    EXPECT_TRUE(WaitForJournaled(journal, "objectModified", "Order", 1, kStepLimit)) << ReadText(journal);
    EXPECT_TRUE(WaitForEditors({"Order:Sample"})) << m_run.Text();
    Shot("launcher-bowright-console-restarted");

    // The agent killed while the wizard waits for its definitions: said
    // within seconds.
    ASSERT_NO_FATAL_FAILURE(WizardToProperties());
    ASSERT_NO_FATAL_FAILURE(WizardToGeneration());
    ASSERT_TRUE(WaitForWizardPage(4)) << m_run.Text();
    std::this_thread::sleep_for(milliseconds(500));
    Shot("launcher-bowright-generating");
    nFrom = m_run.LineCount();
    const auto killed = Clock::now();
    ASSERT_NO_FATAL_FAILURE(Kill(m_services["agent"]));
    EXPECT_TRUE(m_run.WaitForLineWith("box\t", "has ended", seconds(8), nFrom)) << m_run.Text();
    std::printf("the killed agent was said after %lld ms\n",
                static_cast<long long>(std::chrono::duration_cast<milliseconds>(Clock::now() - killed).count()));
    EXPECT_LT(Clock::now() - killed, seconds(8));
    Shot("launcher-bowright-agent-killed");
    // The wizard answers: Cancel closes it.
    ASSERT_TRUE(ClickAt("wizardcontrol " + std::to_string(kWizardCancel), "wizardcontrol")) << m_run.Text();
    EXPECT_TRUE(WaitForWizardPage(-1)) << m_run.Text();
    ASSERT_NO_FATAL_FAILURE(ExitAndCheckNothingIsLeft());
}

// Save to Project at once after the console stopped, before its watch has
// found it silent: the window answers the window manager's pings within 2 s
// all the while, the editor stays marked, and after SIGCONT the same save
// reaches the project and the console.
TEST_F(SandboxBowrightScenario, ASaveToAStoppedConsoleNeverKeepsTheWindowFromAnswering)
{
    ASSERT_TRUE(StartLauncher()) << m_run.Text() << m_run.Stdout();
    const std::string order = m_state + "/console/Sample/bos/Order.in";
    ASSERT_NO_FATAL_FAILURE(AddAttribute("Weight", kOrderRows));
    ASSERT_TRUE(WaitForEditors({"Order:Sample *"})) << m_run.Text();
    const unsigned long main = m_pPerson->FindWindow("Bowright");
    ASSERT_NE(main, 0u);

    ASSERT_NO_FATAL_FAILURE(FocusMain());
    size_t nFrom = m_run.LineCount();
    ASSERT_NO_FATAL_FAILURE(Pause(m_services["console"]));
    ASSERT_NO_FATAL_FAILURE(Menu("f", "p"));
    const milliseconds longest = m_pPerson->LongestPing(main, seconds(6), milliseconds(2000));
    std::printf("the longest unanswered ping during the save: %lld ms\n", static_cast<long long>(longest.count()));
    EXPECT_LT(longest, milliseconds(2000)) << "the save kept the window from answering";
    EXPECT_TRUE(m_run.WaitForWholeLine("console\tsilent", kWatchLimit, nFrom)) << m_run.Text();
    EXPECT_EQ(Editors(), std::vector<std::string>{"Order:Sample *"}) << m_run.Text();
    EXPECT_EQ(ReadText(order).find("Weight"), std::string::npos);

    nFrom = m_run.LineCount();
    ASSERT_NO_FATAL_FAILURE(Resume(m_services["console"]));
    EXPECT_TRUE(m_run.WaitForWholeLine("console\tback", kWatchLimit, nFrom)) << m_run.Text();
    const size_t nHeard = Journaled(m_journal, "objectModified", "Order");
    ASSERT_NO_FATAL_FAILURE(FocusMain());
    ASSERT_NO_FATAL_FAILURE(Menu("f", "p"));
    EXPECT_TRUE(WaitForFileWith(order, "Weight")) << m_run.Text();
    EXPECT_TRUE(WaitForJournaled(m_journal, "objectModified", "Order", nHeard + 1, kStepLimit)) << ReadText(m_journal);
    EXPECT_TRUE(WaitForEditors({"Order:Sample"})) << m_run.Text();
    ASSERT_NO_FATAL_FAILURE(ExitAndCheckNothingIsLeft());
}

// The agent stopped (SIGSTOP) when Generate is pressed: the window keeps
// answering while the wizard waits (pings from outside answered within 2 s
// throughout), and the wizard's Cancel ends the wait at once, with no box.
// After SIGCONT the agent answers again and Generate works. Stopped again,
// the request that gets no answer ends at the bounded wait (20 s in this
// test) with one box, and nothing else asks the silent agent meanwhile.
// Boxes are left to the person and counted on the screen.
TEST_F(SandboxBowrightScenario, AStoppedAgentNeverHoldsTheWindowAndItsWaitEndsByCancelOrWithOneBox)
{
    const fs::path registry = fs::path(m_state) / "config" / "Orrisant" / "registry";
    std::ofstream(registry, std::ios::app) << "\n[HKEY_CURRENT_USER\\Software\\Orrisant\\RZmi]\n"
                                           << "\"ReceiveLimit\"=dword:00004e20\n";
    ASSERT_TRUE(StartLauncher({}, {"--tool-env", "BOWRIGHT_TEST_BOXES=person"})) << m_run.Text() << m_run.Stdout();
    const unsigned long main = m_pPerson->FindWindow(m_program.title);
    ASSERT_NE(main, 0u);
    const std::string boxCaption = "^Business Object Wizard$";
    constexpr auto kAnswerLimit = milliseconds(2000);

    // Stopped when Next connects: the wait is shown with Cancel and the
    // window answers; Cancel ends it at once, without a box, on page 1.
    ASSERT_NO_FATAL_FAILURE(WizardToAgentChoice());
    size_t nFrom = m_run.LineCount();
    ASSERT_NO_FATAL_FAILURE(Pause(m_services["agent"]));
    ASSERT_TRUE(ClickAt("wizardcontrol " + std::to_string(kWizardNext), "wizardcontrol")) << m_run.Text();
    EXPECT_LT(m_pPerson->LongestPing(main, seconds(3), milliseconds(3000)), kAnswerLimit);
    Shot("launcher-bowright-agent-stopped-connecting");
    const auto connectCancelled = Clock::now();
    ASSERT_TRUE(ClickAt("wizardwaitcancel", "wizardwaitcancel")) << m_run.Text();
    // The wait window goes (its Cancel with it).
    for (int nTry = 0; nTry < 50 && m_run.Answer("wizardwaitcancel", "wizardwaitcancel") != "<no answer>"; ++nTry)
        std::this_thread::sleep_for(milliseconds(100));
    EXPECT_LT(Clock::now() - connectCancelled, seconds(5));
    EXPECT_EQ(WizardPage(), 0) << m_run.Text();
    EXPECT_FALSE(m_run.WaitForLine("box\t", milliseconds(500), nullptr, nFrom)) << m_run.Text();
    ASSERT_TRUE(ClickAt("wizardcontrol " + std::to_string(kWizardCancel), "wizardcontrol")) << m_run.Text();
    EXPECT_TRUE(WaitForWizardPage(-1, seconds(5))) << m_run.Text();
    ASSERT_NO_FATAL_FAILURE(Resume(m_services["agent"]));

    // Stopped before Generate: the window answers all along.
    ASSERT_NO_FATAL_FAILURE(WizardToProperties());
    ASSERT_NO_FATAL_FAILURE(WizardToConfirmation());
    nFrom = m_run.LineCount();
    ASSERT_NO_FATAL_FAILURE(Pause(m_services["agent"]));
    ASSERT_TRUE(ClickAt("wizardcontrol " + std::to_string(kWizardNext), "wizardcontrol")) << m_run.Text();
    // Past the agent's first receive time-out (5 s) and into its retries.
    nFrom = m_run.LineCount();
    const milliseconds longest = m_pPerson->LongestPing(main, seconds(7), milliseconds(3000));
    std::printf("while the agent was stopped the window answered within %lld ms\n",
                static_cast<long long>(longest.count()));
    EXPECT_LT(longest, kAnswerLimit);
    EXPECT_EQ(WizardPage(), 4) << m_run.Text();
    Shot("launcher-bowright-agent-stopped");

    // The wizard's Cancel ends the wait: the wizard goes, no box, the window answers.
    const auto cancelled = Clock::now();
    ASSERT_TRUE(ClickAt("wizardcontrol " + std::to_string(kWizardCancel), "wizardcontrol")) << m_run.Text();
    EXPECT_TRUE(WaitForWizardPage(-1, seconds(5))) << m_run.Text();
    EXPECT_LT(Clock::now() - cancelled, seconds(5));
    EXPECT_LT(m_pPerson->LongestPing(main, seconds(1), milliseconds(3000)), kAnswerLimit);
    EXPECT_FALSE(m_run.WaitForLine("box\t", milliseconds(500), nullptr, nFrom)) << m_run.Text();
    EXPECT_TRUE(m_pPerson->Windows(boxCaption).empty()) << m_run.Text();

    // Resumed: the agent answers again and Generate works (the refused
    // file's box answered by the person).
    ASSERT_NO_FATAL_FAILURE(Resume(m_services["agent"]));
    ASSERT_NO_FATAL_FAILURE(WizardToProperties());
    nFrom = m_run.LineCount();
    ASSERT_NO_FATAL_FAILURE(WizardToGeneration());
    ASSERT_TRUE(m_run.WaitForLineWith("box\t", "../x", kStepLimit, nFrom)) << m_run.Text();
    std::this_thread::sleep_for(milliseconds(300));
    ASSERT_TRUE(m_pPerson->Key("Return"));
    const bool bGenerated = WaitForWizardPage(5);
    if (!bGenerated)
        Shot("launcher-bowright-resumed-generation-stuck");
    ASSERT_TRUE(bGenerated) << m_run.Text() << ReadText(m_state + "/run/agent-calls.log");
    ASSERT_TRUE(ClickAt("wizardcontrol " + std::to_string(kWizardFinish), "wizardcontrol")) << m_run.Text();
    EXPECT_TRUE(WaitForWizardPage(-1)) << m_run.Text();
    // The new definition's editor opens, active with its own menus: File > Close.
    EXPECT_TRUE(WaitForEditors({"Customers:Sample"})) << m_run.Text();
    ASSERT_NO_FATAL_FAILURE(FocusMain());
    ASSERT_NO_FATAL_FAILURE(Menu("f", "c"));
    EXPECT_TRUE(WaitForEditors({})) << m_run.Text();

    // Stopped again: the request that is not answered ends at the bound
    // with one box, which stays the only one; then the wizard closes.
    ASSERT_NO_FATAL_FAILURE(WizardToProperties());
    ASSERT_NO_FATAL_FAILURE(WizardToConfirmation());
    const size_t nBefore = m_pPerson->Windows(boxCaption).size();
    nFrom = m_run.LineCount();
    ASSERT_NO_FATAL_FAILURE(Pause(m_services["agent"]));
    ASSERT_TRUE(ClickAt("wizardcontrol " + std::to_string(kWizardNext), "wizardcontrol")) << m_run.Text();
    EXPECT_LT(m_pPerson->LongestPing(main, seconds(4), milliseconds(3000)), kAnswerLimit);
    ASSERT_TRUE(m_run.WaitForLineWith("box\t", "could not be generated", seconds(45), nFrom)) << m_run.Text();
    Shot("launcher-bowright-agent-silent");
    std::this_thread::sleep_for(milliseconds(1500));
    EXPECT_EQ(m_pPerson->Windows(boxCaption).size(), nBefore + 1);
    EXPECT_LT(m_pPerson->LongestPing(main, seconds(1), milliseconds(3000)), kAnswerLimit);
    ASSERT_TRUE(m_pPerson->Key("Return"));
    EXPECT_TRUE(WaitForWizardPage(-1, seconds(5))) << m_run.Text();
    std::this_thread::sleep_for(milliseconds(1000));
    EXPECT_TRUE(m_pPerson->Windows(boxCaption).empty()) << m_run.Text();
    const std::vector<std::string> lines = m_run.Lines();
    EXPECT_EQ(std::count_if(lines.begin() + static_cast<std::ptrdiff_t>(std::min(nFrom, lines.size())), lines.end(),
                            [](const std::string& line) { return line.rfind("box\t", 0) == 0; }),
              1)
        << m_run.Text();
    ASSERT_NO_FATAL_FAILURE(Resume(m_services["agent"]));
    ASSERT_NO_FATAL_FAILURE(ExitAndCheckNothingIsLeft());
}

} // namespace
