// The real `bowright` binary from an installation of its own on a private X
// server (Xvfb), against the stand-in console (a java process on 127.0.0.1
// serving this folder's fixture project Sample): started with -jSample
// -oOrder it logs in, opens Order's editor, shows the browser with the
// console's project and its definitions; Order saved to the project is
// written where the console says and announced to it; a person double-clicks Customer in
// the browser (xdotool) and its editor opens beside; the window closes
// without a question (nothing was changed) and the program ends with 0.
// The password a launch hands over on a descriptor is read and never
// written anywhere. Without a display: a switch letter outside the
// program's is refused with exit code 2 before any window.
#include <testsupport/programdriver.h>
#include <testsupport/programinstall.h>
#include <testsupport/standinconsole.h>

#include <bowrightappids.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <iterator>
#include <map>
#include <sstream>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

using namespace testsupport;
namespace fs = std::filesystem;

constexpr int kCommandFd = 11;
constexpr auto kStartLimit = seconds(60);
constexpr auto kStepLimit = seconds(30);

// An installation of the program of its own under TMPDIR, a project
// installation.
class BowrightInstall : public ProgramInstall {
public:
    explicit BowrightInstall(const std::string& name) : ProgramInstall("bowright", name, true) {}
};

ProgramOptions BowrightOptions(const BowrightInstall& install, std::vector<std::string> args, const std::string& log)
{
    ProgramOptions options = FixtureOptions(install.Program(), std::move(args), "BOWRIGHT", log);
    options.env = {"LD_LIBRARY_PATH=" + std::string(std::getenv("SUITE_TEST_BIN"))};
    options.commandFd = kCommandFd;
    return options;
}

class BowrightScenario : public testing::Test {
protected:
    BowrightScenario() : m_install("bowscenario") {}
    void SetUp() override
    {
        if (!OnPath("Xvfb") || !OnPath("xdotool"))
            GTEST_SKIP() << "Xvfb or xdotool is not installed";
        ASSERT_TRUE(m_display.Start()) << "the private X server did not start";
        m_pPerson = std::make_unique<Person>(m_display.Name());
        ASSERT_TRUE(StartTestConsole(BOWRIGHT_CONSOLE_PROJECTS, m_root, m_console));
        m_log = (m_install.Root() / "bowright.log").string();
    }
    void TearDown() override
    {
        m_run.Kill();
        StopTestConsole(m_root, m_console);
        m_display.Stop();
    }

    BowrightInstall m_install;
    PrivateDisplay m_display;
    std::unique_ptr<Person> m_pPerson;
    fs::path m_root;
    std::string m_log;
    ConsoleProcess* m_console = nullptr;
    ProgramRun m_run;
};

TEST_F(BowrightScenario, OpensTheDefinitionOfTheCommandLineAndAnotherFromTheBrowser)
{
    // A launch hands a password over on a descriptor: read, and dropped.
    ProgramOptions options = BowrightOptions(m_install, {"-jSample", "-oOrder", "--password-fd", "5"}, m_log);
    options.inputs = {{5, "s3cret-word\n"}};
    options.display = m_display.Name();
    ASSERT_TRUE(m_run.Start(std::move(options)));
    ASSERT_TRUE(m_run.WaitForLine("ready", kStartLimit)) << m_run.Text() << m_run.Stdout();
    EXPECT_TRUE(m_run.WaitForLine("connected", kStepLimit)) << m_run.Text();
    EXPECT_TRUE(m_run.WaitForWholeLine("opened\tOrder:Sample", kStepLimit)) << m_run.Text();
    ASSERT_TRUE(m_run.WaitForLine("browser", kStepLimit)) << m_run.Text();

    // The browser: the console's project with its definitions, no local one.
    std::vector<std::string> items;
    ASSERT_TRUE(m_run.Ask("tree", "item", &items));
    EXPECT_EQ(items, (std::vector<std::string>{"0\tSample", "1\tAddress", "1\tCustomer", "1\tOrder"})) << m_run.Text();
    EXPECT_EQ(m_run.Answer("bars", "bars"), "1\t1");

    // Save to project: the file where the console says, the console told,
    // the mark gone.
    ASSERT_TRUE(m_run.Ask("command 32832"));
    EXPECT_TRUE(fs::is_regular_file(m_root / "Sample" / "bos" / "Order.in")) << m_run.Text();
    const std::string journal = m_console->Command("journal");
    EXPECT_NE(journal.find("objectModified"), std::string::npos) << journal;
    EXPECT_NE(journal.find(" Sample Order "), std::string::npos) << journal;
    EXPECT_EQ(m_run.Answer("editors", "editor"), "Order:Sample");

    // A person double-clicks Customer in the browser.
    const std::string rect = m_run.Answer("treeitem Customer", "treeitem");
    ASSERT_FALSE(rect.empty()) << m_run.Text();
    int x = 0, y = 0, width = 0, height = 0;
    ASSERT_EQ(std::sscanf(rect.c_str(), "%d %d %d %d", &x, &y, &width, &height), 4) << rect;
    ASSERT_TRUE(m_pPerson->Click(x + width / 2, y + height / 2, 2));
    EXPECT_TRUE(m_run.WaitForWholeLine("opened\tCustomer:Sample", kStepLimit)) << m_run.Text();
    EXPECT_TRUE(m_run.Ask("picture " + testing::TempDir() + "bowright-scenario.png"));

    // Nothing changed: the window closes without a question.
    ASSERT_TRUE(m_run.Send("close"));
    EXPECT_EQ(m_run.WaitForExitCode(kStepLimit), 0) << m_run.Text();
    EXPECT_FALSE(m_run.WaitForLine("box", milliseconds(0))) << m_run.Text();
    EXPECT_EQ(m_run.Text().find("s3cret-word"), std::string::npos);
    EXPECT_EQ(m_run.Stdout().find("s3cret-word"), std::string::npos);
}

// The rows of the active editor's attribute grid: row number, name, type.
std::vector<std::vector<std::string>> AttrRows(ProgramRun& run)
{
    std::vector<std::string> lines;
    std::vector<std::vector<std::string>> rows;
    if (!run.Ask("attrrows", &lines))
        return rows;
    for (const std::string& line : lines) {
        if (line.rfind("attrrow\t", 0) != 0)
            continue;
        std::vector<std::string> fields;
        std::string rest = line.substr(8) + "\t";
        for (auto at = rest.find('\t'); at != std::string::npos; at = rest.find('\t')) {
            fields.push_back(rest.substr(0, at));
            rest.erase(0, at + 1);
        }
        rows.push_back(fields);
    }
    return rows;
}

std::string FileBytes(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

TEST_F(BowrightScenario, ANameTypedInThePlaceholderRowIsSavedToTheProjectAsTheFixture)
{
    ProgramOptions options = BowrightOptions(m_install, {"-jSample", "-oOrder"}, m_log);
    options.display = m_display.Name();
    ASSERT_TRUE(m_run.Start(std::move(options)));
    ASSERT_TRUE(m_run.WaitForLine("ready", kStartLimit)) << m_run.Text() << m_run.Stdout();
    ASSERT_TRUE(m_run.WaitForWholeLine("opened\tOrder:Sample", kStepLimit)) << m_run.Text();

    // Rows numbered in order, ObjectEventId last, then the empty placeholder.
    const auto rows = AttrRows(m_run);
    ASSERT_GE(rows.size(), 3u) << m_run.Text();
    for (std::size_t i = 0; i < rows.size(); ++i)
        EXPECT_EQ(rows[i][0], std::to_string(i + 1)) << i;
    EXPECT_EQ(rows[rows.size() - 2][1], "ObjectEventId");
    EXPECT_EQ(rows.back()[1], "");
    EXPECT_EQ(m_run.Answer("editors", "editor"), "Order:Sample");

    // A person clicks the placeholder's name cell, types a name and Enter.
    const std::string rect = m_run.Answer("attrcell " + std::to_string(rows.size()) + " 2", "attrcell");
    int x = 0, y = 0, width = 0, height = 0;
    ASSERT_EQ(std::sscanf(rect.c_str(), "%d %d %d %d", &x, &y, &width, &height), 4) << rect << m_run.Text();
    ASSERT_TRUE(m_pPerson->Click(x + width / 2, y + height / 2));
    ASSERT_TRUE(m_pPerson->Type("Weight"));
    ASSERT_TRUE(m_pPerson->Key("Return"));
    std::vector<std::vector<std::string>> typed;
    for (int i = 0; i < 50; ++i) {
        typed = AttrRows(m_run);
        if (typed.size() == rows.size() + 1)
            break;
        std::this_thread::sleep_for(milliseconds(100));
    }
    ASSERT_EQ(typed.size(), rows.size() + 1) << m_run.Text();
    EXPECT_EQ(typed[rows.size() - 1][1], "Weight");
    EXPECT_EQ(typed.back()[1], "");
    EXPECT_EQ(m_run.Answer("editors", "editor"), "Order:Sample *") << m_run.Text();
    EXPECT_TRUE(m_run.Ask("picture " + testing::TempDir() + "bowright-typed.png"));

    // Save to project: the console's place holds the fixture's bytes, the
    // console heard of it, the mark goes.
    ASSERT_TRUE(m_run.Ask("command 32832"));
    const fs::path saved = m_root / "Sample" / "bos" / "Order.in";
    ASSERT_TRUE(fs::is_regular_file(saved)) << m_run.Text();
    const std::string written = FileBytes(saved);
    EXPECT_EQ(written, FileBytes(fs::path(BOWRIGHT_SAVED_FIXTURES) / "OrderWithWeight.in"));
    // What was written, beside the test's pictures.
    std::ofstream(testing::TempDir() + "bowright-saved-Order.in", std::ios::binary) << written;
    const std::string journal = m_console->Command("journal");
    EXPECT_NE(journal.find("objectModified"), std::string::npos) << journal;
    EXPECT_EQ(m_run.Answer("editors", "editor"), "Order:Sample") << m_run.Text();
}

// The titles of the open editors, in the order they opened.
std::vector<std::string> Editors(ProgramRun& run)
{
    std::vector<std::string> titles;
    run.Ask("editors", "editor", &titles);
    return titles;
}

TEST_F(BowrightScenario, ExpandingAContainedDefinitionTakesItFromItsOwnEditorAndSavesBoth)
{
    ProgramOptions options = BowrightOptions(m_install, {"-jSample", "-oOrder"}, m_log);
    options.display = m_display.Name();
    ASSERT_TRUE(m_run.Start(std::move(options)));
    ASSERT_TRUE(m_run.WaitForLine("ready", kStartLimit)) << m_run.Text() << m_run.Stdout();
    ASSERT_TRUE(m_run.WaitForWholeLine("opened\tOrder:Sample", kStepLimit)) << m_run.Text();
    ASSERT_TRUE(m_run.WaitForLine("browser", kStepLimit)) << m_run.Text();

    // Address opens in a second window from the browser, then Order's comes
    // to the front again.
    for (const char* pszName : {"Address", "Order"}) {
        const std::string rect = m_run.Answer(std::string("treeitem ") + pszName, "treeitem");
        int x = 0, y = 0, width = 0, height = 0;
        ASSERT_EQ(std::sscanf(rect.c_str(), "%d %d %d %d", &x, &y, &width, &height), 4) << rect << m_run.Text();
        ASSERT_TRUE(m_pPerson->Click(x + width / 2, y + height / 2, 2));
        std::this_thread::sleep_for(milliseconds(300));
    }
    ASSERT_TRUE(m_run.WaitForWholeLine("opened\tAddress:Sample", kStepLimit)) << m_run.Text();
    EXPECT_EQ(Editors(m_run), (std::vector<std::string>{"Order:Sample", "Address:Sample"}));
    ASSERT_EQ(AttrRows(m_run).size(), 4u) << m_run.Text();

    // The expand button of ShipTo (row 2): Address's own window closes.
    const std::string name = m_run.Answer("attrcell 2 2", "attrcell");
    int x = 0, y = 0, width = 0, height = 0;
    ASSERT_EQ(std::sscanf(name.c_str(), "%d %d %d %d", &x, &y, &width, &height), 4) << name << m_run.Text();
    ASSERT_TRUE(m_pPerson->Click(x + 7, y + height / 2));
    std::vector<std::vector<std::string>> rows;
    for (int i = 0; i < 50 && rows.size() != 5u; ++i) {
        std::this_thread::sleep_for(milliseconds(100));
        rows = AttrRows(m_run);
    }
    ASSERT_EQ(rows.size(), 5u) << m_run.Text();
    EXPECT_EQ(rows[2][0], "2.1");
    EXPECT_EQ(rows[2][1], "Street");
    EXPECT_EQ(Editors(m_run), std::vector<std::string>{"Order:Sample"});

    // An Address cell edited in Order's window marks Order.
    const std::string comment = m_run.Answer("attrcell 3 11", "attrcell");
    ASSERT_EQ(std::sscanf(comment.c_str(), "%d %d %d %d", &x, &y, &width, &height), 4) << comment << m_run.Text();
    ASSERT_TRUE(m_pPerson->Click(x + width / 2, y + height / 2));
    ASSERT_TRUE(m_pPerson->Type("kerb"));
    ASSERT_TRUE(m_pPerson->Key("Return"));
    std::vector<std::string> titles;
    for (int i = 0; i < 50 && titles != std::vector<std::string>{"Order:Sample *"}; ++i) {
        std::this_thread::sleep_for(milliseconds(100));
        titles = Editors(m_run);
    }
    EXPECT_EQ(titles, std::vector<std::string>{"Order:Sample *"}) << m_run.Text();
    EXPECT_TRUE(m_run.Ask("picture " + testing::TempDir() + "bowright-expanded.png"));

    // Saved: Order's file holds Address's block; the console hears of both.
    m_console->Command("forget");
    ASSERT_TRUE(m_run.Ask("command 32832"));
    const fs::path saved = m_root / "Sample" / "bos" / "Order.in";
    const std::string written = FileBytes(saved);
    EXPECT_EQ(written, FileBytes(fs::path(BOWRIGHT_SAVED_FIXTURES) / "OrderWithAddressEdited.in"));
    std::ofstream(testing::TempDir() + "bowright-saved-expanded.in", std::ios::binary) << written;
    const std::string journal = m_console->Command("journal");
    // Its entries: "<call> <client> <project> <name> <type>", split by ";".
    for (const char* pszName : {" Sample Order ", " Sample Address "}) {
        bool bHeard = false;
        std::stringstream entries(journal);
        for (std::string entry; std::getline(entries, entry, ';');)
            bHeard = bHeard ||
                     (entry.find("objectModified ") != std::string::npos && entry.find(pszName) != std::string::npos);
        EXPECT_TRUE(bHeard) << pszName << journal;
    }
    EXPECT_EQ(Editors(m_run), std::vector<std::string>{"Order:Sample"}) << m_run.Text();
}

// The centre of the rectangle a verb answers ("<left> <top> <width> <height>").
bool CentreOf(ProgramRun& run, const std::string& command, const std::string& kind, int& x, int& y)
{
    int left = 0, top = 0, width = 0, height = 0;
    if (std::sscanf(run.Answer(command, kind).c_str(), "%d %d %d %d", &left, &top, &width, &height) != 4)
        return false;
    x = left + width / 2;
    y = top + height / 2;
    return true;
}

// The items of the menu open on the screen ("<1 enabled|0> <text>"), once
// one is open; empty when none opens within the limit.
std::vector<std::string> PopupItems(ProgramRun& run)
{
    for (int i = 0; i < 50; ++i) {
        if (run.Answer("popup", "popup") != "none") {
            std::vector<std::string> lines;
            std::vector<std::string> items;
            if (run.Ask("popupitems", &lines))
                for (const std::string& line : lines)
                    if (line.rfind("popupitem\t", 0) == 0) {
                        std::string item = line.substr(10);
                        item[1] = ' ';
                        items.push_back(item);
                    }
            return items;
        }
        std::this_thread::sleep_for(milliseconds(100));
    }
    return {};
}

// The browser's items ("<depth>\t<text>"), depth first.
std::vector<std::string> TreeItems(ProgramRun& run)
{
    std::vector<std::string> items;
    run.Ask("tree", "item", &items);
    return items;
}

// The rows' names of the active editor once they are `names`, else as they
// are after the wait.
std::vector<std::string> WaitForRowNames(ProgramRun& run, const std::vector<std::string>& names)
{
    std::vector<std::string> shown;
    for (int i = 0; i < 50; ++i) {
        shown.clear();
        for (const auto& row : AttrRows(run))
            shown.push_back(row.size() > 1 ? row[1] : "");
        if (shown == names)
            break;
        std::this_thread::sleep_for(milliseconds(100));
    }
    return shown;
}

TEST_F(BowrightScenario, TheBrowsersContextMenuOffersTheProjectsCommandsAndItsImportShowsInTheTree)
{
    ProgramOptions options = BowrightOptions(m_install, {"-jSample", "-oOrder"}, m_log);
    options.display = m_display.Name();
    ASSERT_TRUE(m_run.Start(std::move(options)));
    ASSERT_TRUE(m_run.WaitForLine("ready", kStartLimit)) << m_run.Text() << m_run.Stdout();
    ASSERT_TRUE(m_run.WaitForWholeLine("opened\tOrder:Sample", kStepLimit)) << m_run.Text();
    ASSERT_TRUE(m_run.WaitForLine("browser", kStepLimit)) << m_run.Text();

    // A right click on a definition: its commands, Save As among them.
    int x = 0, y = 0;
    ASSERT_TRUE(CentreOf(m_run, "treeitem Customer", "treeitem", x, y)) << m_run.Text();
    ASSERT_TRUE(m_pPerson->Click(x, y));
    ASSERT_TRUE(m_pPerson->RightClick(x, y));
    const std::vector<std::string> entity = PopupItems(m_run);
    EXPECT_EQ(entity, (std::vector<std::string>{"1 Open", "0 Save", "1 Save As...", "1 Export", "1 Delete"}));
    ASSERT_TRUE(m_pPerson->Key("Escape"));

    // A right click on the project: New, Import, Export All, Delete All, Refresh.
    ASSERT_TRUE(CentreOf(m_run, "treeitem Sample", "treeitem", x, y)) << m_run.Text();
    ASSERT_TRUE(m_pPerson->Click(x, y));
    ASSERT_TRUE(m_pPerson->RightClick(x, y));
    const std::vector<std::string> project = PopupItems(m_run);
    EXPECT_EQ(project, (std::vector<std::string>{"1 New...", "1 Import...", "1 Save All", "1 Export All",
                                                 "1 Delete All", "1 Refresh"}));
    ASSERT_FALSE(project.empty()) << m_run.Text();
    EXPECT_TRUE(m_run.Ask("shot " + testing::TempDir() + "bowright-browser-menu.png"));

    // Import: the file chosen, its definition in the project's tree.
    ASSERT_TRUE(m_pPerson->Key("i"));
    for (int i = 0; i < 50 && m_run.Answer("modal", "modal").find("QFileDialog") == std::string::npos; ++i)
        std::this_thread::sleep_for(milliseconds(100));
    ASSERT_TRUE(ConfirmFileName(*m_pPerson, m_run, std::string(BOWRIGHT_IMPORT_FIXTURES) + "/Invoice.in"))
        << m_run.Text();
    std::vector<std::string> items;
    for (int i = 0; i < 100; ++i) {
        items = TreeItems(m_run);
        if (std::find(items.begin(), items.end(), "1\tInvoice") != items.end())
            break;
        std::this_thread::sleep_for(milliseconds(100));
    }
    EXPECT_EQ(items, (std::vector<std::string>{"0\tSample", "1\tAddress", "1\tCustomer", "1\tOrder", "1\tInvoice"}))
        << m_run.Text();
    EXPECT_TRUE(fs::is_regular_file(m_root / "Sample" / "bos" / "Invoice.in")) << m_run.Text();

    // File > Import with a definition chosen in the browser (the project
    // taken in the file dialog): the new definition shows as well.
    ASSERT_TRUE(CentreOf(m_run, "treeitem Customer", "treeitem", x, y)) << m_run.Text();
    ASSERT_TRUE(m_pPerson->Click(x, y));
    ASSERT_TRUE(m_pPerson->Key("alt+f"));
    std::this_thread::sleep_for(milliseconds(300));
    ASSERT_TRUE(m_pPerson->Key("i"));
    for (int i = 0; i < 50 && m_run.Answer("modal", "modal").find("QFileDialog") == std::string::npos; ++i)
        std::this_thread::sleep_for(milliseconds(100));
    ASSERT_TRUE(ConfirmFileName(*m_pPerson, m_run, std::string(BOWRIGHT_IMPORT_FIXTURES) + "/Receipt.in"))
        << m_run.Text();
    for (int i = 0; i < 100; ++i) {
        items = TreeItems(m_run);
        if (std::find(items.begin(), items.end(), "1\tReceipt") != items.end())
            break;
        std::this_thread::sleep_for(milliseconds(100));
    }
    EXPECT_NE(std::find(items.begin(), items.end(), "1\tReceipt"), items.end()) << m_run.Text();
    EXPECT_TRUE(fs::is_regular_file(m_root / "Sample" / "bos" / "Receipt.in")) << m_run.Text();
}

TEST_F(BowrightScenario, TheEditorsMenuBarHasEditAndToolsAndTheirCommandsWork)
{
    ProgramOptions options = BowrightOptions(m_install, {"-jSample", "-oOrder"}, m_log);
    options.display = m_display.Name();
    ASSERT_TRUE(m_run.Start(std::move(options)));
    ASSERT_TRUE(m_run.WaitForLine("ready", kStartLimit)) << m_run.Text() << m_run.Stdout();
    ASSERT_TRUE(m_run.WaitForWholeLine("opened\tOrder:Sample", kStepLimit)) << m_run.Text();
    ASSERT_TRUE(m_run.WaitForLine("browser", kStepLimit)) << m_run.Text();
    EXPECT_EQ(m_run.Answer("menubar", "menubar"), "&File\t&Edit\t&View\t&Tools\t&Help") << m_run.Text();

    // Edit's commands, by their keys: OrderId moved down, every contained
    // definition expanded and collapsed again.
    const std::vector<std::string> order{"OrderId", "ShipTo", "ObjectEventId", ""};
    ASSERT_EQ(WaitForRowNames(m_run, order), order) << m_run.Text();
    int x = 0, y = 0;
    ASSERT_TRUE(CentreOf(m_run, "attrcell 1 11", "attrcell", x, y)) << m_run.Text();
    ASSERT_TRUE(m_pPerson->Click(x, y));
    struct Step {
        const char* pszKeys;
        std::vector<std::string> names;
    };
    const Step steps[] = {
        {"w", {"ShipTo", "OrderId", "ObjectEventId", ""}},
        {"e", {"ShipTo", "Street", "OrderId", "ObjectEventId", ""}},
        {"o", {"ShipTo", "OrderId", "ObjectEventId", ""}},
    };
    for (const Step& step : steps) {
        ASSERT_TRUE(m_pPerson->Key("alt+e"));
        std::this_thread::sleep_for(milliseconds(300));
        if (std::string(step.pszKeys) == "e") {
            EXPECT_TRUE(m_run.Ask("shot " + testing::TempDir() + "bowright-edit-menu.png"));
        }
        ASSERT_TRUE(m_pPerson->Key(step.pszKeys));
        EXPECT_EQ(WaitForRowNames(m_run, step.names), step.names) << step.pszKeys << "\n" << m_run.Text();
    }

    // Tools: the discovery wizard.
    ASSERT_TRUE(m_pPerson->Key("alt+t"));
    std::this_thread::sleep_for(milliseconds(300));
    ASSERT_TRUE(m_pPerson->Key("w"));
    std::string page;
    for (int i = 0; i < 50 && (page = m_run.Answer("wizardpage", "wizardpage")) != "0"; ++i)
        std::this_thread::sleep_for(milliseconds(100));
    EXPECT_EQ(page, "0") << m_run.Text();
}

TEST_F(BowrightScenario, CtrlXCutsTheSelectedRowsAndCtrlVPutsThemBack)
{
    ProgramOptions options = BowrightOptions(m_install, {"-jSample", "-oOrder"}, m_log);
    options.display = m_display.Name();
    ASSERT_TRUE(m_run.Start(std::move(options)));
    ASSERT_TRUE(m_run.WaitForLine("ready", kStartLimit)) << m_run.Text() << m_run.Stdout();
    ASSERT_TRUE(m_run.WaitForWholeLine("opened\tOrder:Sample", kStepLimit)) << m_run.Text();
    const std::vector<std::string> order{"OrderId", "ShipTo", "ObjectEventId", ""};
    ASSERT_EQ(WaitForRowNames(m_run, order), order) << m_run.Text();

    // OrderId's row chosen by its row number, Ctrl+X: the row goes, the
    // others keep their texts and numbers, the attribute is on the clipboard.
    int x = 0, y = 0;
    ASSERT_TRUE(CentreOf(m_run, "attrcell 1 0", "attrcell", x, y)) << m_run.Text();
    ASSERT_TRUE(m_pPerson->Click(x, y));
    ASSERT_TRUE(m_pPerson->Key("ctrl+x"));
    const std::vector<std::string> cut{"ShipTo", "ObjectEventId", ""};
    EXPECT_EQ(WaitForRowNames(m_run, cut), cut) << m_run.Text();
    const auto rows = AttrRows(m_run);
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0], (std::vector<std::string>{"1", "ShipTo", "Address"}));
    EXPECT_EQ(rows[1], (std::vector<std::string>{"2", "ObjectEventId", "String"}));
    EXPECT_EQ(m_run.Answer("clipboard", "clipboard"), "1");
    EXPECT_EQ(m_run.Answer("editors", "editor"), "Order:Sample *") << m_run.Text();

    // The placeholder's row chosen, Ctrl+V: OrderId comes back, after the others.
    ASSERT_TRUE(CentreOf(m_run, "attrcell 3 0", "attrcell", x, y)) << m_run.Text();
    ASSERT_TRUE(m_pPerson->Click(x, y));
    ASSERT_TRUE(m_pPerson->Key("ctrl+v"));
    const std::vector<std::string> pasted{"ShipTo", "ObjectEventId", "OrderId", ""};
    EXPECT_EQ(WaitForRowNames(m_run, pasted), pasted) << m_run.Text();
    const auto after = AttrRows(m_run);
    ASSERT_EQ(after.size(), 4u);
    EXPECT_EQ(after[2], (std::vector<std::string>{"3", "OrderId", "String"}));
    EXPECT_TRUE(m_run.Ask("picture " + testing::TempDir() + "bowright-cut-pasted.png"));
}

// The rows of the active editor's verb grid ("<name>\t<information>"),
// once they are `rows`, else as they are after the wait.
std::vector<std::string> WaitForVerbRows(ProgramRun& run, const std::vector<std::string>& rows)
{
    std::vector<std::string> shown;
    for (int i = 0; i < 50; ++i) {
        run.Ask("verbrows", "verbrow", &shown);
        if (shown == rows)
            break;
        std::this_thread::sleep_for(milliseconds(100));
    }
    return shown;
}

TEST_F(BowrightScenario, CtrlXOnTheVerbGridCutsTheSelectedVerbAndCtrlVPutsItBack)
{
    ProgramOptions options = BowrightOptions(m_install, {"-jSample", "-oOrder"}, m_log);
    options.display = m_display.Name();
    ASSERT_TRUE(m_run.Start(std::move(options)));
    ASSERT_TRUE(m_run.WaitForLine("ready", kStartLimit)) << m_run.Text() << m_run.Stdout();
    ASSERT_TRUE(m_run.WaitForWholeLine("opened\tOrder:Sample", kStepLimit)) << m_run.Text();

    // The verbs tab chosen: Order's verbs, the new-verb row last.
    int x = 0, y = 0;
    ASSERT_TRUE(CentreOf(m_run, "edittab 0", "edittab", x, y)) << m_run.Text();
    ASSERT_TRUE(m_pPerson->Click(x, y));
    const std::vector<std::string> verbs{"Create\t", "Retrieve\t", "\t"};
    ASSERT_EQ(WaitForVerbRows(m_run, verbs), verbs) << m_run.Text();

    // Create's row chosen by its header, Ctrl+X: the verb goes, Retrieve
    // keeps its name, the verb is on the clipboard and the editor is changed.
    ASSERT_TRUE(CentreOf(m_run, "verbcell 1 0", "verbcell", x, y)) << m_run.Text();
    ASSERT_TRUE(m_pPerson->Click(x, y));
    ASSERT_TRUE(m_pPerson->Key("ctrl+x"));
    const std::vector<std::string> cut{"Retrieve\t", "\t"};
    EXPECT_EQ(WaitForVerbRows(m_run, cut), cut) << m_run.Text();
    EXPECT_EQ(m_run.Answer("clipboard", "clipboard"), "1");
    EXPECT_EQ(m_run.Answer("editors", "editor"), "Order:Sample *") << m_run.Text();

    // The new-verb row chosen, Ctrl+V: Create comes back, after Retrieve.
    ASSERT_TRUE(CentreOf(m_run, "verbcell 2 0", "verbcell", x, y)) << m_run.Text();
    ASSERT_TRUE(m_pPerson->Click(x, y));
    ASSERT_TRUE(m_pPerson->Key("ctrl+v"));
    const std::vector<std::string> pasted{"Retrieve\t", "Create\t", "\t"};
    EXPECT_EQ(WaitForVerbRows(m_run, pasted), pasted) << m_run.Text();
}

// The items of each menu of the menu bar as it is now, by menu title.
std::map<std::string, std::vector<std::string>> MenuItems(ProgramRun& run)
{
    std::map<std::string, std::vector<std::string>> menus;
    std::vector<std::string> lines;
    if (run.Ask("menuitems", &lines))
        for (const std::string& line : lines) {
            if (line.rfind("menuitem\t", 0) != 0)
                continue;
            const std::string rest = line.substr(9);
            const auto tab = rest.find('\t');
            if (tab != std::string::npos)
                menus[rest.substr(0, tab)].push_back(rest.substr(tab + 1));
        }
    return menus;
}

// What is wrong with the access keys of the menus: an item without one,
// two items of one menu on the same key; empty when nothing is.
std::string AccessKeyFaults(const std::map<std::string, std::vector<std::string>>& menus)
{
    std::string faults;
    for (const auto& [menu, items] : menus) {
        std::map<char, std::string> taken;
        for (const std::string& item : items) {
            char key = 0;
            for (std::size_t i = 0; i + 1 < item.size(); ++i) {
                if (item[i] != '&')
                    continue;
                if (item[i + 1] == '&') { // "&&" shows one "&"
                    ++i;
                    continue;
                }
                key = static_cast<char>(std::tolower(static_cast<unsigned char>(item[i + 1])));
                break;
            }
            if (key == 0)
                faults += menu + ": \"" + item + "\" has no access key\n";
            else if (!taken.emplace(key, item).second)
                faults += menu + ": \"" + item + "\" and \"" + taken[key] + "\" share " + key + "\n";
        }
    }
    return faults;
}

TEST_F(BowrightScenario, EachItemOfAMenuHasItsOwnAccessKeyInTheEditorsFrameAndTheMainFrame)
{
    ProgramOptions options = BowrightOptions(m_install, {"-jSample", "-oOrder"}, m_log);
    options.display = m_display.Name();
    ASSERT_TRUE(m_run.Start(std::move(options)));
    ASSERT_TRUE(m_run.WaitForLine("ready", kStartLimit)) << m_run.Text() << m_run.Stdout();
    ASSERT_TRUE(m_run.WaitForWholeLine("opened\tOrder:Sample", kStepLimit)) << m_run.Text();

    // The editor's menus.
    const auto editor = MenuItems(m_run);
    EXPECT_EQ(editor.size(), 5u) << m_run.Text();
    EXPECT_EQ(AccessKeyFaults(editor), "");

    // The editor closed by its File menu's Close: the main frame's menus.
    int x = 0, y = 0;
    ASSERT_TRUE(CentreOf(m_run, "attrcell 1 11", "attrcell", x, y)) << m_run.Text();
    ASSERT_TRUE(m_pPerson->Click(x, y));
    ASSERT_TRUE(m_pPerson->Key("alt+f"));
    std::this_thread::sleep_for(milliseconds(300));
    ASSERT_TRUE(m_pPerson->Key("c"));
    std::string menus;
    for (int i = 0; i < 50 && (menus = m_run.Answer("menubar", "menubar")) != "&File\t&View\t&Tools\t&Help"; ++i)
        std::this_thread::sleep_for(milliseconds(100));
    ASSERT_EQ(menus, "&File\t&View\t&Tools\t&Help") << m_run.Text();
    const auto main = MenuItems(m_run);
    EXPECT_EQ(main.size(), 4u) << m_run.Text();
    EXPECT_EQ(AccessKeyFaults(main), "");
}

// Picture n of a toolbar strip (a 24-bit bitmap of 16 x 15 pictures side
// by side) as the "toolbuttons" verb writes a button's: "." for the light
// gray the toolbars take out, else six hex digits a pixel; empty when the
// file holds no such picture.
std::string StripPicture(const std::string& path, int n)
{
    const std::string bytes = FileBytes(path);
    const auto u32 = [&](std::size_t at) {
        return at + 4 <= bytes.size() ? static_cast<unsigned>(static_cast<unsigned char>(bytes[at])) |
                                            static_cast<unsigned>(static_cast<unsigned char>(bytes[at + 1])) << 8 |
                                            static_cast<unsigned>(static_cast<unsigned char>(bytes[at + 2])) << 16 |
                                            static_cast<unsigned>(static_cast<unsigned char>(bytes[at + 3])) << 24
                                      : 0u;
    };
    const unsigned offset = u32(10), width = u32(18), height = u32(22);
    const std::size_t stride = (width * 3 + 3) / 4 * 4;
    if (height != 15 || static_cast<unsigned>(n + 1) * 16 > width || offset + stride * height > bytes.size())
        return {};
    std::string picture;
    for (unsigned y = 0; y < height; ++y)
        for (unsigned x = static_cast<unsigned>(n) * 16; x < static_cast<unsigned>(n + 1) * 16; ++x) {
            const std::size_t at = offset + stride * (height - 1 - y) + x * 3;
            const auto b = static_cast<unsigned char>(bytes[at]), g = static_cast<unsigned char>(bytes[at + 1]),
                       r = static_cast<unsigned char>(bytes[at + 2]);
            char pixel[8];
            std::snprintf(pixel, sizeof pixel, "%02x%02x%02x", r, g, b);
            picture += r == 192 && g == 192 && b == 192 ? std::string(".") : std::string(pixel);
        }
    return picture;
}

TEST_F(BowrightScenario, EachToolbarButtonShowsAPictureOfWhatItDoes)
{
    ProgramOptions options = BowrightOptions(m_install, {"-jSample", "-oOrder"}, m_log);
    options.display = m_display.Name();
    ASSERT_TRUE(m_run.Start(std::move(options)));
    ASSERT_TRUE(m_run.WaitForLine("ready", kStartLimit)) << m_run.Text() << m_run.Stdout();
    ASSERT_TRUE(m_run.WaitForWholeLine("opened\tOrder:Sample", kStepLimit)) << m_run.Text();
    std::map<unsigned, std::string> buttons;
    std::vector<std::string> lines;
    ASSERT_TRUE(m_run.Ask("toolbuttons", &lines));
    for (const std::string& line : lines) {
        unsigned id = 0;
        char picture[2048] = {};
        if (std::sscanf(line.c_str(), "toolbutton\t%u\t%2047s", &id, picture) == 2)
            buttons[id] = picture;
    }
    ASSERT_EQ(buttons.size(), 9u) << m_run.Text();

    // A command the suite's other toolbars have shows the picture it has
    // there (the strips' pictures in their toolbars' order).
    const std::string mapwright = std::string(SUITE_MAPWRIGHT_RES) + "/main.bmp";
    const std::string flowwright = std::string(SUITE_FLOWWRIGHT_RES) + "/";
    struct Shared {
        unsigned id;
        const char* what;
        std::string picture;
    };
    const Shared shared[] = {
        {57600, "New: Mapwright's New Map", StripPicture(mapwright, 0)},
        {57601, "Open: Mapwright's Open", StripPicture(mapwright, 1)},
        {ID_BR_CLOSE_ALL, "Close All: Flowwright's Close All Diagrams", StripPicture(flowwright + "template.bmp", 4)},
        {ID_BR_DELETE, "Delete: Flowwright's Delete", StripPicture(flowwright + "edit.bmp", 3)},
        {57664, "About: Mapwright's About", StripPicture(mapwright, 9)},
        {ID_BR_CONFSCOPE, "the configuration tool: Mapwright's Options", StripPicture(mapwright, 7)},
    };
    for (const Shared& command : shared) {
        ASSERT_FALSE(command.picture.empty()) << command.what;
        EXPECT_EQ(buttons[command.id], command.picture) << command.what;
    }

    // No button saves: none shows the floppy disk. Each shows its own picture.
    const std::string save = StripPicture(mapwright, 2);
    ASSERT_FALSE(save.empty());
    std::map<std::string, unsigned> seen;
    for (const auto& [id, picture] : buttons) {
        EXPECT_NE(picture, save) << id;
        EXPECT_TRUE(seen.emplace(picture, id).second) << id << " shows the picture of " << seen[picture];
    }
}

TEST(BowrightProgram, RefusesOtherSwitchLettersBeforeAnyWindow)
{
    BowrightInstall install("bowprogram");
    const std::string log = (install.Root() / "bowright.log").string();
    {
        ProgramRun run;
        ASSERT_TRUE(run.Start(BowrightOptions(install, {"-jSample", "-x"}, log)));
        EXPECT_EQ(run.WaitForExitCode(kStepLimit), 2);
        EXPECT_NE(run.Stdout().find("-x"), std::string::npos) << run.Stdout();
        EXPECT_FALSE(run.WaitForLine("ready", milliseconds(0)));
    }
    {
        ProgramRun run;
        ASSERT_TRUE(run.Start(BowrightOptions(install, {"--help"}, log + "2")));
        EXPECT_EQ(run.WaitForExitCode(kStepLimit), 0);
        EXPECT_NE(run.Stdout().find("-o<definition>"), std::string::npos) << run.Stdout();
    }
}

} // namespace
