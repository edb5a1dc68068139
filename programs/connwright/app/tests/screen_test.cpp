// The program as a person uses it on a small screen of its own: a private X
// server (Xvfb) of 800 x 600, the real `connwright` binary from an
// installation without the standard property template (so a connector's
// standard properties grid shows its one empty row), and keyboard and mouse
// events sent through the X server's test extension (xdotool). The
// program's test fixture only reports what is on the screen (where the
// grid's cells are, the window's place, the results); the person's actions
// are X input events.
#include "connwrightrun.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace {

using namespace cwtest;

constexpr auto kScreenStepLimit = seconds(20);

class SmallScreen : public testing::Test {
protected:
    void SetUp() override
    {
        if (!OnPath("Xvfb") || !OnPath("xdotool"))
            GTEST_SKIP() << "needs Xvfb and xdotool";
        // A private X server of 800 x 600.
        ASSERT_TRUE(m_display.Start("800x600x24"));
        m_person = {"DISPLAY=" + m_display.Name()};
        // An installation of its own without the standard property template.
        m_connector = (m_install.Root() / "orders.cfg").string();
        fs::copy_file(fs::path(CONNWRIGHT_APP_FIXTURES) / "legacy/orders.cfg", m_connector);
        ASSERT_FALSE(m_runtime.Path().empty());
        ProgramOptions options = ConnwrightOptions(m_install.Program(), {},
                                                   (m_install.Root() / "connwright.log").string(), m_runtime.Path());
        options.display = m_display.Name();
        ASSERT_TRUE(m_run.Start(options));
        ASSERT_TRUE(m_run.WaitForLine("ready\t", kStartLimit)) << m_run.Stdout();
    }
    void TearDown() override
    {
        if (m_run.Pid() > 0) {
            m_run.Send("close");
            m_run.WaitForExit(milliseconds(15000));
        }
        m_run.Kill();
    }

    void Command(const std::string& line) { ASSERT_TRUE(m_run.Send(line)); }
    // Runs a fixture command and gives the lines it wrote, up to its "done".
    std::vector<std::string> Ask(const std::string& line)
    {
        std::vector<std::string> got;
        if (m_run.Ask(line, &got, kScreenStepLimit))
            got.erase(std::find(got.begin(), got.end(), "done\t" + line), got.end());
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
        const bool bDone = RunTool(args, m_person) == 0;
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
        const auto shown = Clock::now() + kScreenStepLimit;
        bool bDialog = false;
        while (!bDialog && Clock::now() < shown) {
            for (const std::string& line : Ask("modal"))
                bDialog = bDialog || (line.rfind("modal\t", 0) == 0 && line != "modal\tnone");
            if (!bDialog)
                std::this_thread::sleep_for(milliseconds(200));
        }
        ASSERT_TRUE(bDialog) << "no file dialog\n" << m_run.Text();
        std::this_thread::sleep_for(milliseconds(300));
        testsupport::Person person(m_display.Name());
        ASSERT_TRUE(testsupport::ConfirmFileName(person, m_run, m_connector)) << m_run.Text();
        const auto deadline = Clock::now() + kScreenStepLimit;
        bool bOpen = false;
        while (!bOpen && Clock::now() < deadline) {
            for (const std::string& line : Ask("windows"))
                bOpen = bOpen || line.rfind("window\tHBX - ", 0) == 0;
            if (!bOpen)
                std::this_thread::sleep_for(milliseconds(200));
        }
        ASSERT_TRUE(bOpen) << m_run.Text();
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

    PrivateDisplay m_display;
    std::vector<std::string> m_person;
    ConnwrightInstall m_install{"connwright-screen", false};
    PrivateFolder m_runtime{"/tmp/cwscreen-"};
    std::string m_connector;
    ProgramRun m_run;
};

// The results bar closed by its own close button comes back with the next
// save's lines, its newest line in view.
TEST_F(SmallScreen, TheClosedResultsBarComesBackShowingItsNewestLine)
{
    OpenConnector();
    Ask("command 32787");
    int nLeft = 0, nTop = 0, nWidth = 0, nHeight = 0;
    for (const std::string& line : Ask("resultsview"))
        if (line.rfind("resultsbarclose\t", 0) == 0)
            std::istringstream(line.substr(16)) >> nLeft >> nTop >> nWidth >> nHeight;
    ASSERT_GT(nWidth, 0) << m_run.Text();
    ASSERT_TRUE(ClickAt(std::to_string(nLeft + nWidth / 2) + " " + std::to_string(nTop + nHeight / 2)));
    auto barShown = [&] {
        for (const std::string& line : Ask("resultsview"))
            if (line.rfind("resultsbar\t", 0) == 0)
                return true;
        return false;
    };
    const auto closed = Clock::now() + kScreenStepLimit;
    while (barShown() && Clock::now() < closed)
        std::this_thread::sleep_for(milliseconds(200));
    ASSERT_FALSE(barShown()) << "the bar did not close\n" << m_run.Text();
    for (int i = 0; i < 3; ++i)
        Ask("command 32787");
    const auto deadline = Clock::now() + kScreenStepLimit;
    std::string strView;
    while (Clock::now() < deadline) {
        for (const std::string& line : Ask("resultsview"))
            if (line.rfind("resultsview\t", 0) == 0)
                strView = line;
        if (strView.rfind("resultsview\t1\t", 0) == 0)
            break;
        std::this_thread::sleep_for(milliseconds(200));
    }
    EXPECT_EQ(strView, "resultsview\t1\tConnector Orders was saved to its file.") << m_run.Text();
}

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
    EXPECT_EQ(nHeaders, 3) << m_run.Text();
    Command("picture " + (m_install.Root() / "small.png").string());
}

// A row typed by mistake into the standard properties grid refuses every
// save until it goes: with the Delete key on the selected row, through the
// context menu, or through the Delete Rows command.
TEST_F(SmallScreen, ARowTypedIntoTheStandardGridCanBeDeleted)
{
    OpenConnector();

    TypeARow("Mistyped");
    EXPECT_TRUE(SaveIsRefused()) << m_run.Text();
    // The row header selects the whole row; Delete takes it.
    ASSERT_TRUE(ClickAt(StandardRows()[0][2]));
    ASSERT_TRUE(Person({"key", "Delete"}));
    auto rows = StandardRows();
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0][0], "");
    EXPECT_FALSE(SaveIsRefused()) << m_run.Text();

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
    EXPECT_FALSE(SaveIsRefused()) << m_run.Text();
}

} // namespace
