// A person's session with the real relkeeper on a private X server (keys and
// clicks through xdotool), against the simulated server seeded as the
// sandbox seeds it (CustXref, 300 instances): an id range retrieved, an
// instance expanded, a participant added and its value typed in place,
// saved, found by that value, the tree printed to a PDF through the print
// dialog (its rows read back with pdftotext); the server stopped (SIGSTOP)
// during a save is told within seconds while the window answers, the edit
// stays pending and after SIGCONT is saved once; the server killed: the edit
// stays pending and is saved after a log-on again. Boxes are left to the
// person, each told once.
#include "relkeeperseed.h"
#include "simharness.h"
#include "simoutage.h"

#include <idlorb/orb.h>
#include <testsupport/loggedboxes.h>
#include <testsupport/programdriver.h>
#include <testsupport/serverprogram.h>
#include <testsupport/standinconsole.h>

#include <IdlStubs.hh>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace {

using namespace testsupport;
using simharness::control;

constexpr const char* kServer = "Sandbox";
constexpr const char* kUser = "ops";
constexpr const char* kPassword = "Gr3y Heron -rOther";
constexpr int kPasswordFd = 3;
constexpr auto kStartLimit = seconds(60);
constexpr auto kStepLimit = seconds(20);
// The main window's caption: the program's title, then the relationship's.
constexpr const char* kMainWindow = "^Relkeeper - CustXref$";

class RelkeeperDisplayScenario : public testing::Test {
protected:
    void SetUp() override
    {
        if (!OnPath("Xvfb") || !OnPath("xdotool"))
            GTEST_SKIP() << "Xvfb or xdotool is not installed";
        ASSERT_TRUE(ServeProgram(kUser, kPassword));
        sandbox::SeedRelationshipInstances(control());
        ASSERT_TRUE(m_display.Start("1024x768x24"));
        m_pPerson = std::make_unique<Person>(m_display.Name());
        m_logPath = m_folder.Path() + "/relkeeper.log";
    }
    void TearDown() override
    {
        m_run.Kill();
        m_outage.Undo();
        m_display.Stop();
    }
    // The account and the instances again, on a restarted server.
    static void Seed()
    {
        control()->setAccount(kUser, kPassword);
        sandbox::SeedRelationshipInstances(control());
    }
    bool Start()
    {
        ProgramOptions options = FixtureOptions(SuiteProgramPath("relkeeper"),
                                                {"-rCustXref", std::string("-s") + kServer, std::string("-u") + kUser,
                                                 "--password-fd", std::to_string(kPasswordFd)},
                                                "RELKEEPER", m_logPath);
        options.display = m_display.Name();
        options.env = {"XDG_RUNTIME_DIR=" + m_folder.Path(), "RELKEEPER_TEST_BOXES=person"};
        options.inputs = {{kPasswordFd, std::string(kPassword) + "\n"}};
        return m_run.Start(options) && m_run.WaitForLine("ready", kStartLimit) &&
               m_run.WaitForLine("opened\tCustXref\t", kStepLimit);
    }

    struct Row {
        int depth;
        std::string name, value;
        bool selected;
    };
    std::vector<Row> Rows()
    {
        std::vector<std::string> lines;
        EXPECT_TRUE(m_run.Ask("rows", "row", &lines, kStepLimit)) << m_run.Text();
        std::vector<Row> rows;
        for (const std::string& line : lines) {
            std::istringstream in(line);
            Row row{};
            std::string depth, selected;
            std::getline(in, depth, '\t');
            std::getline(in, row.name, '\t');
            std::getline(in, row.value, '\t');
            std::getline(in, selected, '\t');
            row.depth = std::atoi(depth.c_str());
            row.selected = selected == "1";
            rows.push_back(row);
        }
        return rows;
    }
    std::vector<std::string> Instances()
    {
        std::vector<std::string> names;
        for (const Row& row : Rows())
            if (row.depth == 0)
                names.push_back(row.name);
        return names;
    }
    // The values of the participants under a role of an instance.
    std::vector<std::string> Values(const std::string& instance, const std::string& role)
    {
        std::vector<std::string> values;
        bool inInstance = false, inRole = false;
        for (const Row& row : Rows()) {
            if (row.depth == 0)
                inInstance = row.name == instance;
            else if (row.depth == 1)
                inRole = inInstance && row.name == role;
            else if (row.depth == 2 && inRole)
                values.push_back(row.value);
        }
        return values;
    }
    bool Pending() { return m_run.Answer("pending", "pending", kStepLimit) == "1"; }
    // Clicks the cell of the item the path of names reaches (nClicks 2:
    // a double click, which opens the cell's edit).
    bool ClickCell(int nCol, const std::string& path, int nClicks = 1)
    {
        const std::string rect = m_run.Answer("cell " + std::to_string(nCol) + " " + path, "rect", kStepLimit);
        int x = 0, y = 0, cx = 0, cy = 0;
        std::istringstream in(rect);
        if (!(in >> x >> y >> cx >> cy) || cx <= 0)
            return false;
        return m_pPerson->Click(x + std::min(cx / 2, 40), y + cy / 2, nClicks);
    }
    // Expands an instance as a person does: selected, then the Right key.
    bool ExpandInstance(const std::string& instance)
    {
        if (!ClickCell(0, instance) || !m_pPerson->Key("Right"))
            return false;
        for (int i = 0; i < 50; ++i) {
            if (!Values(instance, "SAP").empty())
                return true;
            std::this_thread::sleep_for(milliseconds(100));
        }
        return false;
    }
    // A new participant of the instance's Siebel role (the Insert key), its
    // value typed into its value cell in place.
    void AddSiebelAccount(const std::string& instance, const std::string& value)
    {
        ASSERT_TRUE(ExpandInstance(instance)) << m_run.Text();
        const size_t before = Values(instance, "Siebel").size();
        ASSERT_TRUE(ClickCell(0, instance + "/Siebel"));
        ASSERT_TRUE(m_pPerson->Key("Insert"));
        for (int i = 0; i < 50 && Values(instance, "Siebel").size() == before; ++i)
            std::this_thread::sleep_for(milliseconds(100));
        ASSERT_EQ(Values(instance, "Siebel").size(), before + 1) << m_run.Text();
        const std::string item = instance + "/Siebel/[" + std::to_string(before) + "]";
        ASSERT_TRUE(ClickCell(2, item, 2));
        std::this_thread::sleep_for(milliseconds(300));
        ASSERT_TRUE(m_pPerson->Type(value));
        ASSERT_TRUE(m_pPerson->Key("Return"));
        std::vector<std::string> values;
        for (int i = 0; i < 50; ++i) {
            values = Values(instance, "Siebel");
            if (!values.empty() && values.back() == value)
                break;
            std::this_thread::sleep_for(milliseconds(100));
        }
        ASSERT_FALSE(values.empty());
        EXPECT_EQ(values.back(), value) << m_run.Text();
        EXPECT_TRUE(Pending());
    }
    // The boxes on the screen: the windows titled as the program (the main
    // window's caption names the relationship too).
    std::vector<unsigned long> BoxesShown()
    {
        std::vector<unsigned long> boxes = m_pPerson->Windows("^Relkeeper$");
        std::erase(boxes, m_window);
        return boxes;
    }
    // Waits until n boxes are up.
    bool BoxesUp(size_t n, milliseconds limit)
    {
        const auto deadline = std::chrono::steady_clock::now() + limit;
        while (std::chrono::steady_clock::now() < deadline) {
            if (BoxesShown().size() >= n)
                return true;
            std::this_thread::sleep_for(milliseconds(100));
        }
        return false;
    }
    // The person closes the boxes on the screen with Return, one by one;
    // how many there were.
    int CloseBoxes()
    {
        int n = 0;
        for (int i = 0; i < 10; ++i) {
            const std::vector<unsigned long> boxes = BoxesShown();
            if (boxes.empty())
                break;
            m_pPerson->Focus(boxes.back());
            m_pPerson->Key("Return");
            ++n;
            for (int j = 0; j < 20 && BoxesShown().size() == boxes.size(); ++j)
                std::this_thread::sleep_for(milliseconds(100));
        }
        return n;
    }
    // File > Retrieve... with an id range typed in, the dialog left open
    // (Return retrieves).
    bool FillIdRange(const std::string& from, const std::string& to)
    {
        return m_pPerson->Key("alt+f") && m_pPerson->Key("r") &&
               m_pPerson->FindWindow("^Retrieve Instances$", seconds(10)) != 0 && m_pPerson->Key("alt+i") &&
               m_pPerson->Key("Tab") && m_pPerson->Key("ctrl+a") && m_pPerson->Type(from) && m_pPerson->Key("Tab") &&
               m_pPerson->Key("ctrl+a") && m_pPerson->Type(to);
    }
    // The instances shown once there are n (bounded), else those shown then.
    std::vector<std::string> WaitForInstances(size_t n)
    {
        std::vector<std::string> instances;
        for (int i = 0; i < 100 && instances.size() != n; ++i) {
            std::this_thread::sleep_for(milliseconds(100));
            instances = Instances();
        }
        return instances;
    }
    // File > Print... as a person prints to a file: the print dialog's
    // last printer (the PDF file), the file's name typed over its field's,
    // Return (again while the dialog stays: the first may only close the
    // name's completion list); the fitting's boxes answered with their
    // default button. Whether the PDF was written.
    bool PrintToPdf(const std::string& pdf)
    {
        if (!m_pPerson->Key("alt+f") || !m_pPerson->Key("p"))
            return false;
        const unsigned long dialog = m_pPerson->FindWindow("^Print$", seconds(10));
        if (dialog == 0 || !m_pPerson->Focus(dialog))
            return false;
        // "Name:" is the printer's list, "Output file:" the file's name.
        if (!m_pPerson->Key("alt+n") || !m_pPerson->Key("End") || !m_pPerson->Key("alt+f") ||
            !m_pPerson->Key("ctrl+a") || !m_pPerson->Type(pdf))
            return false;
        bool bGone = false;
        for (int nTry = 0; nTry < 3 && !bGone; ++nTry) {
            if (!m_pPerson->Key("Return"))
                return false;
            std::this_thread::sleep_for(milliseconds(700));
            bGone = m_run.Answer("modal", "modal", kStepLimit).find("QPrintDialog") == std::string::npos;
        }
        if (!bGone)
            return false;
        for (int nBox = 0; nBox < 5; ++nBox) {
            const std::string modal = m_run.Answer("modal", "modal", kStepLimit);
            if (modal == "none")
                break;
            if (!m_pPerson->Key("Return"))
                return false;
            std::this_thread::sleep_for(milliseconds(500));
        }
        return m_run.Answer("modal", "modal", kStepLimit) == "none" && RunTool({"pdfinfo", pdf}) == 0;
    }
    // The lines pdftotext reads from the PDF, its layout kept.
    static std::vector<std::string> PdfLines(const std::string& pdf)
    {
        std::string text;
        if (RunTool({"pdftotext", "-layout", pdf, "-"}, {}, &text) != 0)
            return {};
        return TextLines(text);
    }
    static bool WaitForCalls(const char* pszOperation, int n, milliseconds limit)
    {
        const auto deadline = std::chrono::steady_clock::now() + limit;
        while (simharness::callCount(pszOperation) < n && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(milliseconds(100));
        return simharness::callCount(pszOperation) >= n;
    }

    PrivateFolder m_folder{"/tmp/rkds-"};
    PrivateDisplay m_display;
    std::unique_ptr<Person> m_pPerson;
    std::string m_logPath;
    ProgramRun m_run;
    unsigned long m_window = 0;
    simharness::SimOutage m_outage{kUser, kPassword};
};

TEST_F(RelkeeperDisplayScenario, APersonsEditsThroughAStoppedAndAKilledServer)
{
    ASSERT_TRUE(Start()) << m_run.Text() << m_run.Stdout();
    const unsigned long window = m_pPerson->FindWindow(kMainWindow);
    ASSERT_NE(window, 0u) << m_run.Text();
    m_window = window;
    ASSERT_TRUE(m_pPerson->Focus(window));
    ASSERT_EQ(Instances().size(), 300u) << "the sandbox's CustXref";

    // File > Retrieve...: the ids 1 to 12.
    ASSERT_TRUE(FillIdRange("1", "12")) << m_run.Text();
    ASSERT_TRUE(m_pPerson->Key("Return")) << "the default button from the id field";
    const std::vector<std::string> instances = WaitForInstances(12);
    ASSERT_EQ(instances.size(), 12u) << m_run.Text();
    EXPECT_EQ(instances.front(), "[1]");
    EXPECT_EQ(instances.back(), "[12]");

    // Expanded: the roles with their participants; a participant added to
    // Siebel and its value typed in place; Ctrl+S saves it as one add.
    AddSiebelAccount("[5]", "1-7777Z");
    ASSERT_FALSE(testing::Test::HasFatalFailure());
    EXPECT_EQ(Values("[5]", "SAP"), (std::vector<std::string>{"C-01005"}));
    ASSERT_TRUE(m_pPerson->Key("ctrl+s"));
    ASSERT_TRUE(WaitForCalls("IaddParticipantInstance", 1, kStepLimit)) << m_run.Text();
    for (int i = 0; i < 50 && Pending(); ++i)
        std::this_thread::sleep_for(milliseconds(100));
    EXPECT_FALSE(Pending());
    ASSERT_TRUE(ExpandInstance("[5]"));
    EXPECT_EQ(Values("[5]", "Siebel"), (std::vector<std::string>{"1-0035X", "1-7777Z"})) << "kept as saved";

    // Instance > Find by Value... on a plain participant (the command asks
    // for one): the instance listed, a double-click selects it.
    ASSERT_TRUE(ClickCell(0, "[5]/Siebel/[0]"));
    ASSERT_TRUE(m_pPerson->Key("alt+i"));
    ASSERT_TRUE(m_pPerson->Key("f"));
    ASSERT_NE(m_pPerson->FindWindow("^Find by Value$", seconds(10)), 0u) << m_run.Text();
    ASSERT_TRUE(m_pPerson->Key("ctrl+a"));
    ASSERT_TRUE(m_pPerson->Type("1-7777Z"));
    ASSERT_TRUE(m_pPerson->Key("Return"));
    const unsigned long found = m_pPerson->FindWindow("^Instances Found$", seconds(10));
    ASSERT_NE(found, 0u) << m_run.Text();
    ASSERT_TRUE(m_pPerson->Focus(found));
    const std::string itemRect = m_run.Answer("item 5", "item", kStepLimit);
    int x = 0, y = 0, cx = 0, cy = 0;
    std::istringstream(itemRect) >> x >> y >> cx >> cy;
    ASSERT_GT(cx, 0) << m_run.Text();
    ASSERT_TRUE(m_pPerson->Click(x + cx / 2, y + cy / 2, 2));
    bool bSelected = false;
    for (int i = 0; i < 50 && !bSelected; ++i) {
        for (const Row& row : Rows())
            bSelected = bSelected || (row.depth == 0 && row.name == "[5]" && row.selected);
        if (!bSelected)
            std::this_thread::sleep_for(milliseconds(100));
    }
    EXPECT_TRUE(bSelected) << "the double-click selects the instance";
    ASSERT_TRUE(m_pPerson->Key("Escape"));
    ASSERT_TRUE(m_pPerson->Focus(window));

    // File > Print... to a PDF: the rows the tree shows, in its order, and
    // only those (instance [5] expanded with its Siebel role, the other
    // roles and instances closed): the participant just saved among them.
    ASSERT_TRUE(ClickCell(0, "[5]/Siebel"));
    ASSERT_TRUE(m_pPerson->Key("Right"));
    const std::string pdf = m_folder.Path() + "/tree.pdf";
    ASSERT_TRUE(PrintToPdf(pdf)) << m_run.Text();
    const std::vector<std::string> printed = PdfLines(pdf);
    std::string printout;
    for (const std::string& line : printed)
        printout += line + "\n";
    struct Printed {
        std::string name, value; // the row's first column and its value ("": none)
    };
    // The tree's rows in its order: every instance, [5]'s roles, its Siebel participants.
    std::vector<Printed> expected;
    std::string instance, role;
    for (const Row& row : Rows()) {
        if (row.depth == 0)
            instance = row.name;
        else if (row.depth == 1)
            role = row.name;
        if (row.depth == 0 || (instance == "[5]" && (row.depth == 1 || (row.depth == 2 && role == "Siebel"))))
            expected.push_back({row.name, row.depth == 2 ? row.value : std::string()});
    }
    ASSERT_EQ(expected.size(), 16u) << m_run.Text();
    EXPECT_TRUE(std::any_of(expected.begin(), expected.end(), [](const Printed& p) { return p.value == "1-7777Z"; }))
        << "the participant saved among them";
    const auto words = [](const std::string& line) {
        std::vector<std::string> out;
        std::istringstream in(line);
        for (std::string word; in >> word;)
            out.push_back(word);
        return out;
    };
    size_t nLine = 0;
    for (const Printed& row : expected) {
        bool bFound = false;
        for (; nLine < printed.size() && !bFound; ++nLine) {
            const std::vector<std::string> cells = words(printed[nLine]);
            bFound = !cells.empty() && cells.front() == row.name &&
                     (row.value.empty() || std::find(cells.begin(), cells.end(), row.value) != cells.end());
        }
        EXPECT_TRUE(bFound) << row.name << " " << row.value << " in the printout, in the tree's order:\n" << printout;
    }
    int nRows = 0;
    for (const std::string& line : printed) {
        const std::vector<std::string> cells = words(line);
        nRows += !cells.empty() && cells.front().front() == '[' ? 1 : 0;
        EXPECT_EQ(line.find("C-01007"), std::string::npos) << "a closed instance's participant printed";
    }
    EXPECT_EQ(nRows, 14) << "the 12 instances and [5]'s two Siebel participants, each once:\n" << printout;
    ASSERT_TRUE(m_pPerson->Focus(window));

    // The server stopped during a save: told within seconds, in one box;
    // the window answers and the edit stays pending.
    AddSiebelAccount("[7]", "1-8888Z");
    ASSERT_FALSE(testing::Test::HasFatalFailure());
    const size_t beforePause = m_run.LineCount();
    m_outage.Pause();
    const auto paused = std::chrono::steady_clock::now();
    ASSERT_TRUE(m_pPerson->Key("ctrl+s"));
    ASSERT_TRUE(m_run.WaitForLineWith("box\t", "does not answer", seconds(10), beforePause)) << m_run.Text();
    EXPECT_LT(std::chrono::steady_clock::now() - paused, seconds(8));
    EXPECT_LT(m_pPerson->LongestPing(window, seconds(2), milliseconds(1500)), milliseconds(1500))
        << "the window answers while the server is stopped";
    EXPECT_TRUE(Pending()) << "nothing saved, nothing lost";
    // The box is on the screen and goes with the person's Return.
    ASSERT_TRUE(BoxesUp(1, seconds(5)));
    EXPECT_EQ(CloseBoxes(), 1) << "one box on the screen";
    EXPECT_TRUE(Pending());
    EXPECT_EQ(LoggedBoxes(m_run, "", beforePause), 1) << "told once" << m_run.Text();

    // Going on: the save goes through once.
    m_outage.Resume();
    ASSERT_TRUE(WaitForCalls("IaddParticipantInstance", 2, seconds(30))) << m_run.Text();
    for (int i = 0; i < 100 && Pending(); ++i)
        std::this_thread::sleep_for(milliseconds(100));
    EXPECT_FALSE(Pending()) << m_run.Text();
    ASSERT_TRUE(BoxesUp(1, seconds(5))) << "the watch tells that the server answers again";
    EXPECT_EQ(CloseBoxes(), 1);
    EXPECT_EQ(LoggedBoxes(m_run, "", beforePause), 2) << m_run.Text();
    EXPECT_EQ(simharness::callCount("IaddParticipantInstance"), 2) << "saved once";
    ASSERT_TRUE(ExpandInstance("[7]"));
    EXPECT_EQ(Values("[7]", "Siebel"), (std::vector<std::string>{"1-0049X", "1-8888Z"}));

    // The server killed: the save fails and the edit stays pending; after a
    // log-on again (File > Log On..., the relationship left empty) it is
    // saved on the new session.
    AddSiebelAccount("[9]", "1-9999Z");
    ASSERT_FALSE(testing::Test::HasFatalFailure());
    const size_t beforeKill = m_run.LineCount();
    m_outage.Kill();
    ASSERT_TRUE(m_pPerson->Key("ctrl+s"));
    // The failed save in one box, the watch's silence in another.
    EXPECT_TRUE(m_run.WaitForLineWith("box\t", "still pending", seconds(15), beforeKill)) << m_run.Text();
    EXPECT_TRUE(m_run.WaitForLineWith("box\t", "does not answer", seconds(15), beforeKill)) << m_run.Text();
    ASSERT_TRUE(BoxesUp(2, seconds(5)));
    EXPECT_EQ(CloseBoxes(), 2);
    EXPECT_TRUE(Pending()) << m_run.Text();
    m_outage.Restart();
    Seed();
    EXPECT_TRUE(m_run.WaitForLineWith("box\t", "The server answers again", seconds(15), beforeKill)) << m_run.Text();
    ASSERT_TRUE(BoxesUp(1, seconds(5)));
    EXPECT_EQ(CloseBoxes(), 1);
    ASSERT_TRUE(m_pPerson->Focus(window));
    ASSERT_TRUE(m_pPerson->Key("alt+f"));
    ASSERT_TRUE(m_pPerson->Key("l"));
    // Asked first whether to save: not now.
    ASSERT_TRUE(m_run.WaitForLineWith("box\t", "Save them first", seconds(10), beforeKill)) << m_run.Text();
    ASSERT_TRUE(BoxesUp(1, seconds(5)));
    ASSERT_TRUE(m_pPerson->Key("n"));
    const unsigned long logOn = m_pPerson->FindWindow("Log", seconds(10));
    ASSERT_NE(logOn, 0u) << m_run.Text();
    ASSERT_TRUE(m_pPerson->Focus(logOn));
    ASSERT_TRUE(m_pPerson->FillLogOn(kServer, kUser, kPassword, m_folder.Path()));
    ASSERT_TRUE(m_pPerson->Key("Return"));
    // The log-on made, the relationship service asked for the new session's references.
    EXPECT_TRUE(WaitForCalls("IgetRelationshipServices", 1, kStepLimit)) << m_run.Text();
    for (int i = 0; i < 50 && !m_pPerson->Windows("Log").empty(); ++i)
        std::this_thread::sleep_for(milliseconds(100));
    EXPECT_TRUE(Pending()) << "the edit stays pending through the log-on";
    ASSERT_TRUE(m_pPerson->Focus(window));
    ASSERT_TRUE(m_pPerson->Key("ctrl+s"));
    EXPECT_TRUE(WaitForCalls("IaddParticipantInstance", 1, kStepLimit)) << m_run.Text();
    for (int i = 0; i < 50 && Pending(); ++i)
        std::this_thread::sleep_for(milliseconds(100));
    EXPECT_FALSE(Pending()) << m_run.Text();
    EXPECT_EQ(LoggedBoxes(m_run, "", beforeKill), 4)
        << "the failed save, silent, answering, the save question and no other" << m_run.Text();
    EXPECT_EQ(LoggedBoxes(m_run, "still pending", beforeKill), 1) << m_run.Text();
    EXPECT_EQ(LoggedBoxes(m_run, "does not answer", beforeKill), 1);
    EXPECT_EQ(LoggedBoxes(m_run, "The server answers again", beforeKill), 1);
    ASSERT_TRUE(ExpandInstance("[9]"));
    EXPECT_EQ(Values("[9]", "Siebel"), (std::vector<std::string>{"1-0063X", "1-9999Z"}));
    // The window as the person leaves it, beside the test's files.
    if (const char* pszTmp = std::getenv("TMPDIR")) {
        EXPECT_EQ(m_run.Answer(std::string("picture ") + pszTmp + "/relkeeper-display.png", "picture", kStepLimit),
                  "1");
    }

    ASSERT_TRUE(m_run.Send("close"));
    EXPECT_EQ(m_run.WaitForExitCode(kStepLimit), 0) << m_run.Text() << m_run.Stdout();
    EXPECT_EQ(m_run.Text().find(kPassword), std::string::npos) << "the password is in no log";
}

// The server stopped while a retrieval waits for it: the silence told in one
// box within seconds while the window answers; the person cancels the
// retrieval's busy window; once the server answers again (told once more) a
// new retrieval shows its instances, each once: the cancelled call's late
// answer is dropped.
TEST_F(RelkeeperDisplayScenario, ASilentServerDuringARetrievalIsToldAndTheNextRetrievalWorks)
{
    ASSERT_TRUE(Start()) << m_run.Text() << m_run.Stdout();
    m_window = m_pPerson->FindWindow(kMainWindow);
    ASSERT_NE(m_window, 0u) << m_run.Text();
    ASSERT_TRUE(m_pPerson->Focus(m_window));
    ASSERT_EQ(Instances().size(), 300u);

    ASSERT_TRUE(FillIdRange("1", "12")) << m_run.Text();
    const int nRetrievals = simharness::callCount("IretrieveRelationshipInstances");
    const size_t beforePause = m_run.LineCount();
    m_outage.Pause();
    const auto paused = std::chrono::steady_clock::now();
    ASSERT_TRUE(m_pPerson->Key("Return"));
    ASSERT_TRUE(m_run.WaitForLineWith("box\t", "does not answer", seconds(10), beforePause)) << m_run.Text();
    EXPECT_LT(std::chrono::steady_clock::now() - paused, seconds(8));
    EXPECT_LT(m_pPerson->LongestPing(m_window, seconds(2), milliseconds(1500)), milliseconds(1500))
        << "the window answers while the retrieval waits";
    // The box over the retrieval's busy window: Return closes the box,
    // Escape cancels the retrieval.
    ASSERT_TRUE(BoxesUp(2, seconds(5))) << "the box and the busy window";
    ASSERT_TRUE(m_pPerson->Key("Return"));
    for (int i = 0; i < 30 && BoxesShown().size() > 1; ++i)
        std::this_thread::sleep_for(milliseconds(100));
    ASSERT_EQ(BoxesShown().size(), 1u) << "the busy window stays";
    ASSERT_TRUE(m_pPerson->Focus(BoxesShown().front()));
    ASSERT_TRUE(m_pPerson->Key("Escape"));
    for (int i = 0; i < 30 && !BoxesShown().empty(); ++i)
        std::this_thread::sleep_for(milliseconds(100));
    EXPECT_TRUE(BoxesShown().empty()) << m_run.Text();
    EXPECT_EQ(m_run.Answer("modal", "modal", kStepLimit), "none");
    EXPECT_EQ(LoggedBoxes(m_run, "", beforePause), 1) << "told once" << m_run.Text();

    m_outage.Resume();
    ASSERT_TRUE(m_run.WaitForLineWith("box\t", "The server answers again", seconds(15), beforePause)) << m_run.Text();
    ASSERT_TRUE(BoxesUp(1, seconds(5)));
    EXPECT_EQ(CloseBoxes(), 1);
    ASSERT_TRUE(m_pPerson->Focus(m_window));
    ASSERT_TRUE(FillIdRange("3", "8")) << m_run.Text();
    ASSERT_TRUE(m_pPerson->Key("Return"));
    const std::vector<std::string> instances = WaitForInstances(6);
    EXPECT_EQ(instances, (std::vector<std::string>{"[3]", "[4]", "[5]", "[6]", "[7]", "[8]"})) << m_run.Text();
    std::this_thread::sleep_for(milliseconds(500));
    EXPECT_EQ(Instances(), instances) << "the cancelled retrieval's answer added nothing";
    EXPECT_EQ(simharness::callCount("IretrieveRelationshipInstances"), nRetrievals + 2);
    EXPECT_EQ(LoggedBoxes(m_run, "", beforePause), 2) << m_run.Text();

    ASSERT_TRUE(m_run.Send("close"));
    EXPECT_EQ(m_run.WaitForExitCode(kStepLimit), 0) << m_run.Text() << m_run.Stdout();
}

} // namespace

int main(int argc, char** argv)
{
    return simharness::runTestsWithServer(argc, argv, kServer);
}
