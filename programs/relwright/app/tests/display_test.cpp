// The real relwright on a private X server (Xvfb) against the stand-in
// console and the simulated server, a person at its keyboard and mouse
// (xdotool). A relationship made with Ctrl+N and two roles through the
// menus, their names typed (one renamed with F2, the Delete key going to the
// name's edit); Customer dragged from the palette onto a role and two of its
// attributes onto the role's business object (Delete in the palette
// deleting nothing in the tree); a role copied and pasted with Ctrl+C and
// Ctrl+V, the copy named; the role's table set in the storage
// settings; saved with Ctrl+S; a log-on to the server through the log-on
// dialog, after which the server stopped and resumed is told. The document
// and the console's journal say so, and no process is left. Faults: the
// console stopped (SIGSTOP) during a save is told within seconds while the
// window answers, and the save succeeds after SIGCONT; the console killed
// and started again, the modified relationship is kept and saves; the
// server stopped during a log-on is told within seconds, the wait window
// showing meanwhile. Skipped without Xvfb or xdotool.
#include <testsupport/programdriver.h>
#include <testsupport/standinconsole.h>

#include "simharness.h"

#include <win/registry.h>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace {

namespace fs = std::filesystem;
using namespace testsupport;
using Clock = std::chrono::steady_clock;

constexpr auto kLimit = seconds(60);
constexpr const char* kServer = "RelSrv";
constexpr const char* kUser = "designer";
constexpr const char* kPassword = "Rel4tePw";
// The console's and the server's call time-outs the program runs with here.
constexpr unsigned kCallTimeoutMs = 3000;

// Points the program's ORB at the test's Naming Service, with short
// connect and call time-outs.
testing::AssertionResult SetServerSettings()
{
    HKEY key = nullptr;
    if (RegCreateKeyExA(HKEY_CURRENT_USER, "Software\\Orrisant\\ORB", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key,
                        nullptr) != ERROR_SUCCESS)
        return testing::AssertionFailure() << "the ORB settings could not be written";
    const std::string& ns = simharness::servers().nameService();
    RegSetValueExA(key, "NameService", 0, REG_SZ, reinterpret_cast<const BYTE*>(ns.c_str()),
                   static_cast<DWORD>(ns.size() + 1));
    const DWORD nMs = kCallTimeoutMs;
    for (const char* pszName : {"ConnectTimeout", "CallTimeout"})
        RegSetValueExA(key, pszName, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&nMs), sizeof nMs);
    RegFlushKey(key);
    RegCloseKey(key);
    return SetConsoleCallTimeout(kCallTimeoutMs);
}

class RelwrightDisplayTest : public testing::Test {
protected:
    void SetUp() override
    {
        if (!OnPath("Xvfb") || !OnPath("xdotool"))
            GTEST_SKIP() << "Xvfb or xdotool is not installed";
        simharness::control()->reset();
        simharness::control()->setAccount(kUser, kPassword);
        ASSERT_TRUE(SetServerSettings());
        ASSERT_TRUE(m_display.Start("1024x768x24"));
        m_pPerson = std::make_unique<Person>(m_display.Name());
        ASSERT_FALSE(m_folder.Path().empty());
        ASSERT_TRUE(StartTestConsole(RELWRIGHT_CONSOLE_PROJECTS, m_root, m_console));
        for (const char* folder : {"relationships", "StaticRelationships", "DynamicRelationships"})
            fs::create_directories(m_root / "P" / folder);
    }
    void TearDown() override
    {
        if (m_console != nullptr)
            m_console->Resume();
        if (m_bServerPaused)
            simharness::servers().resumeServer();
        m_run.Kill();
        StopTestConsole(m_root, m_console);
        m_display.Stop();
    }
    bool Start(std::vector<std::string> args, std::vector<std::string> env = {})
    {
        ProgramOptions options;
        options.program = SuiteProgramPath("relwright");
        options.args = std::move(args);
        options.prefix = "RELWRIGHT";
        options.logPath = m_folder.Path() + "/relwright.log";
        options.outPath = m_folder.Path() + "/relwright.out";
        options.env = {"XDG_RUNTIME_DIR=" + m_folder.Path()};
        options.env.insert(options.env.end(), env.begin(), env.end());
        options.display = m_display.Name();
        if (!m_run.Start(std::move(options)) || !m_run.WaitForWholeLine("opened\tP", kLimit))
            return false;
        m_window = m_pPerson->FindWindow("Relwright");
        return m_window != 0 && m_pPerson->Focus(m_window);
    }
    // The centre of a tree item's label on the screen.
    bool Centre(const std::string& which, const std::string& path, int& x, int& y)
    {
        std::istringstream rect(m_run.Answer("place " + which + " " + path, "place"));
        int w = 0, h = 0;
        if (!(rect >> x >> y >> w >> h))
            return false;
        x += w / 2;
        y += h / 2;
        return true;
    }
    // The person clicks the relationship tree's item.
    bool ClickItem(const std::string& path)
    {
        int x = 0, y = 0;
        return Centre("tree", path, x, y) && m_pPerson->Click(x, y);
    }
    bool DragOnto(const std::string& from, const std::string& onto)
    {
        int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
        return Centre("palette", from, x0, y0) && Centre("tree", onto, x1, y1) && m_pPerson->Drag(x0, y0, x1, y1);
    }
    bool TreeHas(const std::string& line)
    {
        std::vector<std::string> lines;
        m_run.Ask("tree", &lines);
        for (const std::string& l : lines)
            if (l == "item\t" + line)
                return true;
        return false;
    }
    // Waits (bounded) for the label edit to open.
    bool EditOpen()
    {
        for (int i = 0; i < 50; ++i) {
            if (m_run.Answer("edit", "edit").rfind("1\t", 0) == 0)
                return true;
            std::this_thread::sleep_for(milliseconds(100));
        }
        return false;
    }
    // No modal window left (bounded).
    bool NoModal()
    {
        for (int i = 0; i < 50; ++i) {
            if (m_run.Answer("modal", "modal") == "none")
                return true;
            std::this_thread::sleep_for(milliseconds(100));
        }
        return false;
    }
    // Types a name into the label edit once it is open, then Return.
    bool Name(const std::string& name) { return EditOpen() && m_pPerson->Type(name) && m_pPerson->Key("Return"); }
    // The title of the window with the keyboard, once it holds title (bounded).
    bool WaitForActive(const std::string& title) { return m_run.WaitForAnswer("active", "active", title, seconds(20)); }
    // A new relationship with Ctrl+N, named; selected after.
    void NewRelationship(const std::string& name)
    {
        ASSERT_TRUE(m_pPerson->Focus(m_window));
        ASSERT_TRUE(m_pPerson->Key("ctrl+n"));
        ASSERT_TRUE(Name(name));
        ASSERT_TRUE(m_run.WaitForLine("done", seconds(5)));
        ASSERT_TRUE(TreeHas("1\t" + name)) << m_run.Text();
        ASSERT_TRUE(ClickItem("P : Relationships/" + name));
    }
    // Server > Connect: the person fills the log-on dialog through its
    // labels' access keys (the password typed from a private file, never
    // from a command line) and, unless bPress is false, presses Enter.
    void FillLogOn(bool bPress = true)
    {
        ASSERT_TRUE(m_pPerson->Focus(m_window));
        ASSERT_TRUE(m_pPerson->Key("alt+s"));
        ASSERT_TRUE(m_pPerson->Key("c"));
        ASSERT_TRUE(WaitForActive("Log On")) << m_run.Text();
        ASSERT_TRUE(m_pPerson->FillLogOn(kServer, kUser, kPassword, m_folder.Path()));
        if (bPress) {
            ASSERT_TRUE(m_pPerson->Key("Return"));
        }
    }
    // The lines of a verb's answer that begin with kind and a tab, without them.
    std::vector<std::string> Listed(const std::string& verb, const std::string& kind)
    {
        std::vector<std::string> listed;
        m_run.Ask(verb, kind, &listed);
        return listed;
    }
    // The items of the menu open on the screen, once one is open (bounded).
    std::vector<std::string> OpenMenuItems()
    {
        for (int i = 0; i < 50; ++i) {
            if (m_run.Answer("popup", "popup").rfind("QMenu", 0) == 0)
                return Listed("popupitems", "popupitem");
            std::this_thread::sleep_for(milliseconds(100));
        }
        return {};
    }
    // How many of the console's journal entries begin with call and name
    // the project P's object (" P <name> ").
    int Journalled(const std::string& call, const std::string& name)
    {
        std::string journal = m_console->Command("journal");
        journal.erase(0, std::string("JOURNAL ").size());
        int n = 0;
        std::istringstream entries(journal);
        for (std::string entry; std::getline(entries, entry, ';');)
            n += entry.rfind(call, 0) == 0 && entry.find(" P " + name + " ") != std::string::npos ? 1 : 0;
        return n;
    }
    // Ctrl+S on the selected relationship; true once the console heard of
    // the saved document (bounded).
    bool SaveAndWaitForTheConsole(const std::string& name)
    {
        const int nBefore = Journalled("objectNew", name);
        if (!m_pPerson->Focus(m_window) || !m_pPerson->Key("ctrl+s"))
            return false;
        for (int i = 0; i < 100; ++i) {
            if (Journalled("objectNew", name) > nBefore)
                return true;
            std::this_thread::sleep_for(milliseconds(100));
        }
        return false;
    }
    void EndWithNothingLeft()
    {
        m_run.Stop();
        EXPECT_EQ(m_run.ProcessesLeft(), 0);
    }

    PrivateDisplay m_display;
    std::unique_ptr<Person> m_pPerson;
    PrivateFolder m_folder{"/tmp/relwd-"};
    fs::path m_root;
    ConsoleProcess* m_console = nullptr;
    ProgramRun m_run;
    unsigned long m_window = 0;
    bool m_bServerPaused = false;
};

TEST_F(RelwrightDisplayTest, ARelationshipIsTypedDraggedStoredSavedAndThePersonLogsOn)
{
    ASSERT_TRUE(Start({"-jP"})) << m_run.Text() << m_run.Stdout();
    ASSERT_NO_FATAL_FAILURE(NewRelationship("Links"));
    // Edit > Add Role, twice.
    for (const char* role : {"Buyer", "Sellerx"}) {
        ASSERT_TRUE(ClickItem("P : Relationships/Links"));
        ASSERT_TRUE(m_pPerson->Key("alt+e"));
        ASSERT_TRUE(m_pPerson->Key("a"));
        ASSERT_TRUE(Name(role)) << role;
    }
    // F2 renames the second role; Delete goes to the name's edit.
    ASSERT_TRUE(ClickItem("P : Relationships/Links/Sellerx"));
    ASSERT_TRUE(m_pPerson->Key("F2"));
    ASSERT_TRUE(EditOpen());
    ASSERT_TRUE(m_pPerson->Key("End"));
    ASSERT_TRUE(m_pPerson->Key("Left"));
    ASSERT_TRUE(m_pPerson->Key("Delete"));
    ASSERT_TRUE(m_pPerson->Key("Return"));
    EXPECT_TRUE(TreeHas("2\tBuyer")) << m_run.Text();
    EXPECT_TRUE(TreeHas("2\tSeller")) << m_run.Text();

    // View > Business Objects, then the drags by hand.
    ASSERT_TRUE(m_pPerson->Key("alt+v"));
    ASSERT_TRUE(m_pPerson->Key("b"));
    ASSERT_TRUE(DragOnto("Business Objects/Definitions/Customer", "P : Relationships/Links/Buyer"));
    ASSERT_TRUE(TreeHas("3\tCustomer")) << m_run.Text();
    ASSERT_TRUE(DragOnto("Business Objects/Definitions/Customer/Id", "P : Relationships/Links/Buyer/Customer"));
    ASSERT_TRUE(DragOnto("Business Objects/Definitions/Customer/Name", "P : Relationships/Links/Buyer/Customer"));
    EXPECT_TRUE(TreeHas("4\tId"));
    EXPECT_TRUE(TreeHas("4\tName"));
    // Delete in the palette deletes nothing in the tree.
    int x = 0, y = 0;
    ASSERT_TRUE(Centre("palette", "Business Objects/String", x, y));
    ASSERT_TRUE(m_pPerson->Click(x, y));
    ASSERT_TRUE(m_pPerson->Key("Delete"));
    EXPECT_TRUE(TreeHas("4\tId")) << m_run.Text();
    EXPECT_TRUE(TreeHas("4\tName")) << m_run.Text();

    // Ctrl+C on a role, Ctrl+V on the relationship: the copy's name is
    // edited at once.
    ASSERT_TRUE(m_pPerson->Focus(m_window));
    ASSERT_TRUE(ClickItem("P : Relationships/Links/Buyer"));
    ASSERT_TRUE(m_pPerson->Key("ctrl+c"));
    ASSERT_TRUE(ClickItem("P : Relationships/Links"));
    ASSERT_TRUE(m_pPerson->Key("ctrl+v"));
    ASSERT_TRUE(EditOpen()) << m_run.Text();
    ASSERT_TRUE(m_pPerson->Key("ctrl+a"));
    ASSERT_TRUE(Name("Agent"));
    EXPECT_TRUE(TreeHas("2\tAgent")) << m_run.Text();

    // View > Storage Settings: the relationship is selected in its tree;
    // the person opens it, goes down to Buyer and types its table.
    ASSERT_TRUE(m_pPerson->Focus(m_window));
    ASSERT_TRUE(ClickItem("P : Relationships/Links"));
    ASSERT_TRUE(m_pPerson->Key("alt+v"));
    ASSERT_TRUE(m_pPerson->Key("s"));
    ASSERT_TRUE(WaitForActive("Storage Settings")) << m_run.Text();
    ASSERT_TRUE(m_pPerson->Key("Right"));
    ASSERT_TRUE(m_pPerson->Key("Down"));
    ASSERT_TRUE(m_pPerson->Key("alt+t"));
    ASSERT_TRUE(m_pPerson->Type("LINK_BUYERS"));
    ASSERT_TRUE(m_pPerson->Key("Return"));
    ASSERT_TRUE(NoModal()) << m_run.Text();

    // Ctrl+S on the relationship: a static one (the New command's kind).
    ASSERT_TRUE(ClickItem("P : Relationships/Links"));
    ASSERT_TRUE(SaveAndWaitForTheConsole("Links")) << m_run.Text();
    const fs::path document = m_root / "P" / "StaticRelationships" / "Links.ztr";
    ASSERT_TRUE(fs::exists(document)) << m_run.Text();
    const std::string text = ReadText(document.string());
    EXPECT_NE(text.find("<zt:businessObject>Customer</zt:businessObject>"), std::string::npos) << text;
    EXPECT_NE(text.find("name=\"Id\""), std::string::npos);
    EXPECT_NE(text.find("name=\"Name\""), std::string::npos);
    EXPECT_NE(text.find("name=\"Seller\""), std::string::npos) << text;
    EXPECT_NE(text.find("name=\"Agent\""), std::string::npos) << text;
    EXPECT_EQ(text.find("Sellerx"), std::string::npos);
    EXPECT_NE(text.find("LINK_BUYERS"), std::string::npos) << text;
    EXPECT_EQ(Journalled("objectNew", "Links"), 1) << m_console->Command("journal");

    // Server > Connect: the log-on reaches the simulated server.
    const size_t nFrom = m_run.LineCount();
    ASSERT_NO_FATAL_FAILURE(FillLogOn());
    EXPECT_TRUE(m_run.WaitForWholeLine("logon\t1", kLimit, nFrom)) << m_run.Text();
    EXPECT_EQ(m_run.Text().find("box\t"), std::string::npos) << m_run.Text();
    // The open palette is filled again for the server: one root still.
    const std::vector<std::string> palette = Listed("palette", "item");
    EXPECT_EQ(std::count(palette.begin(), palette.end(), "0\tBusiness Objects"), 1) << m_run.Text();
    EXPECT_EQ(std::count(palette.begin(), palette.end(), "1\tDefinitions"), 1) << m_run.Text();

    // Logged on, the server is watched: stopped, then resumed, the status
    // bar says so within seconds.
    const size_t nStopped = m_run.LineCount();
    simharness::servers().pauseServer();
    m_bServerPaused = true;
    EXPECT_TRUE(m_run.WaitForWholeLine("server\tsilent", seconds(8), nStopped)) << m_run.Text();
    const size_t nResumed = m_run.LineCount();
    simharness::servers().resumeServer();
    m_bServerPaused = false;
    EXPECT_TRUE(m_run.WaitForWholeLine("server\tback", seconds(8), nResumed)) << m_run.Text();
    EndWithNothingLeft();
}

TEST_F(RelwrightDisplayTest, AConsoleStoppedDuringASaveIsToldTheWindowAnswersAndTheSaveSucceedsOnceItResumes)
{
    ASSERT_TRUE(Start({"-jP"})) << m_run.Text() << m_run.Stdout();
    ASSERT_NO_FATAL_FAILURE(NewRelationship("Paused"));

    const size_t nPaused = m_run.LineCount();
    ASSERT_TRUE(m_console->Pause());
    ASSERT_TRUE(m_pPerson->Key("ctrl+s"));
    EXPECT_TRUE(m_run.WaitForWholeLine("console\tsilent", seconds(8), nPaused)) << m_run.Text();
    // The window answers: the person's click selects the root.
    const auto start = Clock::now();
    ASSERT_TRUE(ClickItem("P : Relationships"));
    EXPECT_EQ(m_run.Answer("tree", "tree", seconds(15)), "end");
    EXPECT_LT(Clock::now() - start, seconds(12));

    const size_t nResumed = m_run.LineCount();
    ASSERT_TRUE(m_console->Resume());
    EXPECT_TRUE(m_run.WaitForWholeLine("console\tback", seconds(10), nResumed)) << m_run.Text();
    ASSERT_TRUE(ClickItem("P : Relationships/Paused"));
    EXPECT_TRUE(SaveAndWaitForTheConsole("Paused")) << m_run.Text();
    EXPECT_TRUE(fs::exists(m_root / "P" / "StaticRelationships" / "Paused.ztr"));
    EndWithNothingLeft();
}

TEST_F(RelwrightDisplayTest, AKilledAndRestartedConsoleLeavesTheModifiedRelationshipToBeSaved)
{
    ASSERT_TRUE(Start({"-jP"})) << m_run.Text() << m_run.Stdout();
    ASSERT_NO_FATAL_FAILURE(NewRelationship("Kept"));

    const int nPort = m_console->port();
    const size_t nKilled = m_run.LineCount();
    m_console->Stop();
    EXPECT_TRUE(m_run.WaitForWholeLine("console\tsilent", seconds(8), nKilled)) << m_run.Text();
    const size_t nRestarted = m_run.LineCount();
    ASSERT_TRUE(m_console->Start(m_root, nPort));
    EXPECT_TRUE(m_run.WaitForWholeLine("console\tback", seconds(15), nRestarted)) << m_run.Text();
    // Still in the tree, and it saves.
    EXPECT_TRUE(TreeHas("1\tKept")) << m_run.Text();
    ASSERT_TRUE(ClickItem("P : Relationships/Kept"));
    EXPECT_TRUE(SaveAndWaitForTheConsole("Kept")) << m_run.Text();
    EXPECT_TRUE(fs::exists(m_root / "P" / "StaticRelationships" / "Kept.ztr"));
    EndWithNothingLeft();
}

TEST_F(RelwrightDisplayTest, AServerStoppedDuringALogOnIsToldWithinSeconds)
{
    ASSERT_TRUE(Start({"-jP"})) << m_run.Text() << m_run.Stdout();
    ASSERT_NO_FATAL_FAILURE(FillLogOn(false));
    simharness::servers().pauseServer();
    m_bServerPaused = true;
    const size_t nFrom = m_run.LineCount();
    const auto start = Clock::now();
    ASSERT_TRUE(m_pPerson->Key("Return"));
    // The wait window shows meanwhile.
    EXPECT_NE(m_pPerson->FindWindow("Logging On", seconds(5)), 0u);
    // Said in a box within seconds; the person closes the boxes and goes on.
    EXPECT_TRUE(m_run.WaitForLine("box\t", seconds(20), nullptr, nFrom)) << m_run.Text();
    EXPECT_LT(Clock::now() - start, seconds(12));
    for (int i = 0; i < 5 && m_run.Answer("modal", "modal") != "none"; ++i) {
        ASSERT_TRUE(m_pPerson->Key("Return"));
        std::this_thread::sleep_for(milliseconds(300));
    }
    EXPECT_TRUE(NoModal());
    EXPECT_TRUE(m_run.WaitForWholeLine("logon\t0", seconds(5), nFrom)) << m_run.Text();
    EXPECT_TRUE(m_run.WaitForLineWith("box\t", "failed", seconds(1), nFrom)) << m_run.Text();
    simharness::servers().resumeServer();
    m_bServerPaused = false;
    ASSERT_NO_FATAL_FAILURE(NewRelationship("After"));
    EndWithNothingLeft();
}

TEST_F(RelwrightDisplayTest, TheFrameHasItsToolbarAndLockKeyPanesAndFileProjectOpensTheProjects)
{
    ASSERT_TRUE(Start({"-jP"})) << m_run.Text() << m_run.Stdout();
    // The toolbar's buttons send the menus' commands; the status bar's
    // notice pane is followed by the lock keys' panes.
    const std::vector<std::string> buttons = Listed("bars", "button");
    for (const char* command : {"32774", "57603", "32771", "57635", "57634", "57637", "32788", "32806", "57664"})
        EXPECT_NE(std::find(buttons.begin(), buttons.end(), command), buttons.end()) << command << m_run.Text();
    // Each lock key's pane is as wide as its name at least.
    const std::vector<std::string> panes = Listed("bars", "pane");
    ASSERT_EQ(panes.size(), 4u) << m_run.Text();
    EXPECT_EQ(panes[0].substr(0, 4), "0\t0\t");
    for (int i = 1; i < 4; ++i) {
        std::istringstream pane(panes[static_cast<size_t>(i)]);
        int nIndex = 0, nWidth = 0;
        unsigned nId = 0;
        ASSERT_TRUE(pane >> nIndex >> nId >> nWidth) << panes[static_cast<size_t>(i)];
        EXPECT_EQ(nId, 59136u + static_cast<unsigned>(i));
        EXPECT_GT(nWidth, 12) << panes[static_cast<size_t>(i)];
    }

    // File > Project opens the submenu of the console's projects.
    ASSERT_TRUE(m_pPerson->Focus(m_window));
    ASSERT_TRUE(m_pPerson->Key("alt+f"));
    const std::vector<std::string> file = OpenMenuItems();
    EXPECT_NE(std::find(file.begin(), file.end(), "1\t1\t&Project"), file.end())
        << testing::PrintToString(file) << m_run.Text();
    ASSERT_TRUE(m_pPerson->Key("p"));
    bool bProjects = false;
    for (int i = 0; i < 50 && !bProjects; ++i) {
        const std::vector<std::string> items = Listed("popupitems", "popupitem");
        bProjects = std::find(items.begin(), items.end(), "1\t0\tP") != items.end();
        if (!bProjects)
            std::this_thread::sleep_for(milliseconds(100));
    }
    EXPECT_TRUE(bProjects) << m_run.Text();
    // Chosen there, the project opens again.
    const size_t nFrom = m_run.LineCount();
    ASSERT_TRUE(m_pPerson->Key("Down"));
    ASSERT_TRUE(m_pPerson->Key("Return"));
    EXPECT_TRUE(m_run.WaitForWholeLine("project\tP", seconds(10), nFrom)) << m_run.Text();
    EXPECT_EQ(m_run.Answer("popup", "popup"), "none");
    EXPECT_TRUE(TreeHas("0\tP : Relationships")) << m_run.Text();
    EXPECT_EQ(m_run.Text().find("box\t", 0), std::string::npos) << m_run.Text();
    EndWithNothingLeft();
}

TEST_F(RelwrightDisplayTest, ANoticeOfTheStatusBarStaysWhileAMenuOpensAndCloses)
{
    ASSERT_TRUE(Start({"-jP"})) << m_run.Text() << m_run.Stdout();
    const size_t nPaused = m_run.LineCount();
    ASSERT_TRUE(m_console->Pause());
    ASSERT_TRUE(m_run.WaitForWholeLine("console\tsilent", seconds(8), nPaused)) << m_run.Text();
    const std::string notice = m_run.Answer("status", "status");
    ASSERT_NE(notice.find("does not answer"), std::string::npos) << notice;
    // The person opens the File menu, goes down its items, and closes it.
    ASSERT_TRUE(m_pPerson->Focus(m_window));
    ASSERT_TRUE(m_pPerson->Key("alt+f"));
    ASSERT_FALSE(OpenMenuItems().empty()) << m_run.Text();
    EXPECT_EQ(m_run.Answer("status", "status"), notice);
    ASSERT_TRUE(m_pPerson->Key("Down"));
    ASSERT_TRUE(m_pPerson->Key("Down"));
    ASSERT_TRUE(m_pPerson->Key("Escape"));
    ASSERT_TRUE(m_pPerson->Key("Escape"));
    for (int i = 0; i < 50 && m_run.Answer("popup", "popup") != "none"; ++i)
        std::this_thread::sleep_for(milliseconds(100));
    EXPECT_EQ(m_run.Answer("status", "status"), notice);
    ASSERT_TRUE(m_console->Resume());
    EndWithNothingLeft();
}

TEST_F(RelwrightDisplayTest, ARefusedLogOnIsOneBoxAndTheNextLogOnDoesNotOfferTheRefusedPassword)
{
    ASSERT_TRUE(Start({"-jP"}, {"RELWRIGHT_TEST_BOXES=person"})) << m_run.Text() << m_run.Stdout();
    // Server > Connect with a password the server refuses.
    ASSERT_TRUE(m_pPerson->Focus(m_window));
    ASSERT_TRUE(m_pPerson->Key("alt+s"));
    ASSERT_TRUE(m_pPerson->Key("c"));
    ASSERT_TRUE(WaitForActive("Log On")) << m_run.Text();
    for (const auto& [key, text] :
         {std::pair<const char*, const char*>{"alt+s", kServer}, {"alt+u", kUser}, {"alt+p", "Wr0ngPw"}}) {
        ASSERT_TRUE(m_pPerson->Key(key));
        ASSERT_TRUE(m_pPerson->Key("ctrl+a"));
        ASSERT_TRUE(m_pPerson->Type(text));
    }
    const size_t nFrom = m_run.LineCount();
    ASSERT_TRUE(m_pPerson->Key("Return"));
    ASSERT_TRUE(m_run.WaitForWholeLine("logon\t0", kLimit, nFrom)) << m_run.Text();
    // One box on the screen, titled as the command, naming the server and
    // why; none of the server link's own.
    ASSERT_NE(m_pPerson->FindWindow("^Connect to server$", seconds(10)), 0u) << m_run.Text();
    size_t nMost = 0;
    for (int i = 0; i < 8; ++i) {
        nMost = std::max(nMost, m_pPerson->Windows("^Connect to server$").size());
        EXPECT_TRUE(m_pPerson->Windows("HBX").empty());
        std::this_thread::sleep_for(milliseconds(250));
    }
    EXPECT_EQ(nMost, 1u);
    EXPECT_TRUE(m_run.WaitForLineWith("box\t", std::string("\"") + kServer + "\" failed", seconds(1), nFrom))
        << m_run.Text();
    int nBoxLines = 0;
    const std::vector<std::string> lines = m_run.Lines();
    for (size_t i = nFrom; i < lines.size(); ++i) {
        nBoxLines += lines[i].rfind("box\t", 0) == 0 ? 1 : 0;
        EXPECT_EQ(lines[i].find("HBX"), std::string::npos) << lines[i];
        EXPECT_EQ(lines[i].find("Wr0ngPw"), std::string::npos) << lines[i];
    }
    EXPECT_GE(nBoxLines, 2) << "the failure and its reason" << m_run.Text();
    const unsigned long box = m_pPerson->FindWindow("^Connect to server$");
    ASSERT_NE(box, 0u);
    ASSERT_TRUE(m_pPerson->Focus(box));
    ASSERT_TRUE(m_pPerson->Key("Return"));
    ASSERT_TRUE(NoModal()) << m_run.Text();

    // The next log-on's dialog offers the server and the user, not the
    // refused password.
    ASSERT_TRUE(m_pPerson->Focus(m_window));
    ASSERT_TRUE(m_pPerson->Key("alt+s"));
    ASSERT_TRUE(m_pPerson->Key("c"));
    ASSERT_TRUE(WaitForActive("Log On")) << m_run.Text();
    // (The user's earlier password, when the settings held one, comes back.)
    EXPECT_NE(m_run.Answer("dialogtext 1007", "dialogtext"), "Wr0ngPw");
    EXPECT_EQ(m_run.Answer("dialogtext 1002", "dialogtext"), kServer);
    ASSERT_TRUE(m_pPerson->Key("Escape"));
    ASSERT_TRUE(NoModal()) << m_run.Text();
    EndWithNothingLeft();
}

TEST_F(RelwrightDisplayTest, TheAboutBoxNamesTheProgramAndItsVersion)
{
    ASSERT_TRUE(Start({"-jP"})) << m_run.Text() << m_run.Stdout();
    ASSERT_TRUE(m_pPerson->Focus(m_window));
    ASSERT_TRUE(m_pPerson->Key("alt+h"));
    ASSERT_FALSE(OpenMenuItems().empty()) << m_run.Text();
    ASSERT_TRUE(m_pPerson->Key("a"));
    std::string about = "none";
    for (int i = 0; i < 50 && about == "none"; ++i) {
        about = m_run.Answer("about", "about");
        if (about == "none")
            std::this_thread::sleep_for(milliseconds(100));
    }
    EXPECT_EQ(about, "About Relwright\tRelwright|Version 1.0") << m_run.Text();
    EXPECT_NE(m_pPerson->FindWindow("^About Relwright$", seconds(10)), 0u);
    // A click closes it.
    int x = 0, y = 0, w = 0, h = 0;
    const unsigned long window = m_pPerson->FindWindow("^About Relwright$", seconds(1));
    ASSERT_TRUE(window != 0 && m_pPerson->Geometry(window, x, y, w, h));
    ASSERT_TRUE(m_pPerson->Click(x + w / 2, y + h / 2));
    for (int i = 0; i < 50 && about != "none"; ++i) {
        about = m_run.Answer("about", "about");
        if (about != "none")
            std::this_thread::sleep_for(milliseconds(100));
    }
    EXPECT_EQ(about, "none");
    EndWithNothingLeft();
}

} // namespace

int main(int argc, char** argv)
{
    testing::InitGoogleTest(&argc, argv);
    testing::AddGlobalTestEnvironment(new simharness::SimEnvironment(kServer));
    return RUN_ALL_TESTS();
}
