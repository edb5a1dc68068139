// The program as a person uses it on a display of its own (Xvfb, X input
// events through xdotool): the map workspace's views when a second map
// opens after the first was closed, also in a small window; the join
// dialog's Up button, what it shows and what OK keeps; and Return in the
// log-on dialog.
#include "scenariofixture.h"

#include "../../canvas/res/canvasres.h"

#include <utils/ztutilwinregistry.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <map>
#include <sstream>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace {

using namespace mwscenario;

// The size of a fixture line's "<width> <height>" after its tabs.
std::pair<int, int> SizeAfterTab(const std::string& line)
{
    int nWidth = 0, nHeight = 0;
    std::istringstream(line.substr(line.rfind('\t') + 1)) >> nWidth >> nHeight;
    return {nWidth, nHeight};
}

class ViewsScenarioTest : public ScenarioTest {
protected:
    struct Workspace {
        bool bShown = false;
        std::pair<int, int> size;
        std::pair<int, int> output;
        std::map<std::string, std::pair<int, int>> panes; // by "<row> <col>"
        std::string text;
    };
    Workspace ReadWorkspace()
    {
        Workspace workspace;
        std::vector<std::string> lines;
        m_pRun->Ask("workspace", &lines);
        for (const std::string& line : lines) {
            workspace.text += line + "\n";
            if (line.rfind("workspace\t", 0) == 0) {
                workspace.bShown = line.compare(10, 1, "1") == 0;
                workspace.size = SizeAfterTab(line);
            } else if (line.rfind("output\t", 0) == 0) {
                workspace.output = SizeAfterTab(line);
            } else if (line.rfind("pane\t", 0) == 0) {
                workspace.panes[line.substr(5, line.rfind('\t') - 5)] = SizeAfterTab(line);
            }
        }
        return workspace;
    }
    // The views of the active tab show: the workspace takes at least the
    // share of the window's height given, and every pane of the tab is at
    // least 20 pixels high and wide.
    void ExpectViewsShown(const std::string& what, int nWindowHeight, int nShareOfWindow)
    {
        const Workspace workspace = ReadWorkspace();
        EXPECT_TRUE(workspace.bShown) << what << "\n" << workspace.text;
        EXPECT_GE(workspace.size.second * 100, nWindowHeight * nShareOfWindow)
            << what << ": the workspace is " << workspace.size.second << " pixels high in a window of " << nWindowHeight
            << "\n"
            << workspace.text;
        EXPECT_FALSE(workspace.panes.empty()) << what << "\n" << workspace.text;
        for (const auto& [place, size] : workspace.panes) {
            EXPECT_GE(size.first, 20) << what << ": pane " << place << "\n" << workspace.text;
            EXPECT_GE(size.second, 20) << what << ": pane " << place << "\n" << workspace.text;
        }
    }
    int MainWindowHeight(unsigned long window)
    {
        std::string out;
        RunTool({"xdotool", "getwindowgeometry", std::to_string(window)}, {"DISPLAY=" + m_display.Name()}, &out);
        const size_t at = out.find("Geometry: ");
        int nWidth = 0, nHeight = 0;
        char x = 0;
        if (at != std::string::npos)
            std::istringstream(out.substr(at + 10)) >> nWidth >> x >> nHeight;
        return nHeight;
    }
    // File > Close Map with the keyboard.
    void CloseMapWithMenu()
    {
        ASSERT_NO_FATAL_FAILURE(FileMenu("c"));
        const auto deadline = Clock::now() + kStepLimit;
        while (!MapState().empty() && Clock::now() < deadline)
            std::this_thread::sleep_for(milliseconds(200));
        ASSERT_EQ(MapState(), "") << m_pRun->Text();
        ASSERT_NO_FATAL_FAILURE(FocusMain());
    }
};

// A first map through the wizard, closed through the menu; the next map
// through the wizard shows its views as the first did, and they still show
// when the person makes the window small (520 x 360).
TEST_F(ViewsScenarioTest, TheNextMapShowsItsViewsAfterTheFirstWasClosed)
{
    ASSERT_NO_FATAL_FAILURE(StartAndFocus());
    const unsigned long main = m_pPerson->FindWindow("Mapwright");

    ASSERT_NO_FATAL_FAILURE(CreateMapWithWizard("First"));
    Shot("first-map");
    const int nHeight = MainWindowHeight(main);
    ASSERT_GT(nHeight, 300);
    ExpectViewsShown("the first map", nHeight, 40);

    ASSERT_NO_FATAL_FAILURE(CloseMapWithMenu());
    Shot("closed");
    ASSERT_NO_FATAL_FAILURE(CreateMapWithWizard("Second"));
    Shot("second-map");
    ExpectViewsShown("the second map", MainWindowHeight(main), 40);
    // Every tab's views, not only the one the map opened on.
    for (int nTab : {0, 2, 3, 1}) {
        int x = 0, y = 0;
        ASSERT_TRUE(PlaceCentre("tabrect " + std::to_string(nTab), "tabrect", x, y)) << m_pRun->Text();
        ASSERT_TRUE(m_pPerson->Click(x, y));
        std::this_thread::sleep_for(milliseconds(300));
        Shot("second-map-tab-" + std::to_string(nTab));
        ExpectViewsShown("tab " + std::to_string(nTab) + " of the second map", MainWindowHeight(main), 40);
    }

    // The person makes the window small.
    ASSERT_TRUE(m_pPerson->Do({"windowsize", "--sync", std::to_string(main), "520", "360"}));
    std::this_thread::sleep_for(milliseconds(500));
    Shot("small-window");
    ASSERT_LE(MainWindowHeight(main), 400);
    ExpectViewsShown("the small window", MainWindowHeight(main), 25);

    ASSERT_NO_FATAL_FAILURE(ExitThroughMenu());
}

// The cells of the active window's grids: row by row, the texts of the row.
std::vector<std::vector<std::string>> DialogRows(MapwrightRun& run)
{
    std::vector<std::string> lines;
    run.Ask("cells", &lines);
    std::vector<std::vector<std::string>> rows;
    for (const std::string& line : lines) {
        if (line.rfind("cell\t", 0) != 0)
            continue;
        std::istringstream fields(line.substr(5));
        std::string row, col, text;
        std::getline(fields, row, '\t');
        std::getline(fields, col, '\t');
        std::getline(fields, text);
        const size_t nRow = std::stoul(row);
        if (rows.size() <= nRow)
            rows.resize(nRow + 1);
        rows[nRow].push_back(text);
    }
    return rows;
}

// The row of the grid rows holding the text, -1 when none does.
int RowHolding(const std::vector<std::vector<std::string>>& rows, const std::string& text)
{
    for (size_t i = 0; i < rows.size(); ++i)
        if (std::find(rows[i].begin(), rows[i].end(), text) != rows[i].end())
            return static_cast<int>(i);
    return -1;
}

// Two sources dragged with Ctrl onto one destination make a join: its
// dialog shows them in the order they were picked. The person selects the
// second source's row by its header and presses Up: the grid and the
// preview show it first, and the map keeps that order after OK.
TEST_F(ViewsScenarioTest, TheJoinDialogsUpButtonMovesTheSourceTheDialogShows)
{
    ASSERT_NO_FATAL_FAILURE(StartAndFocus());
    ASSERT_NO_FATAL_FAILURE(CreateMapWithWizard("Merged"));

    // With Ctrl held (the copy key, which also adds to the selection):
    // Customer.Id dragged onto the empty canvas (selected, nothing made),
    // then Customer.Name dragged onto Order.Name.
    int xId = 0, yId = 0, xName = 0, yName = 0, xTo = 0, yTo = 0;
    ASSERT_TRUE(AttributeCentre("Customer", "Id", xId, yId));
    ASSERT_TRUE(AttributeCentre("Customer", "Name", xName, yName));
    ASSERT_TRUE(AttributeCentre("Order", "Name", xTo, yTo));
    ASSERT_TRUE(m_pPerson->Do({"keydown", "ctrl"}));
    const bool bDragged = m_pPerson->Drag(xId, yId, xId, yId + 300) && m_pPerson->Drag(xName, yName, xTo, yTo);
    ASSERT_TRUE(m_pPerson->Do({"keyup", "ctrl"}));
    ASSERT_TRUE(bDragged);
    ASSERT_TRUE(WaitForActive("\tJoin\t")) << Active() << m_pRun->Text();
    Shot("join-opened");

    std::vector<std::vector<std::string>> rows = DialogRows(*m_pRun);
    const int nIdRow = RowHolding(rows, "Customer.Id");
    const int nNameRow = RowHolding(rows, "Customer.Name");
    ASSERT_GE(nIdRow, 0) << m_pRun->Text();
    ASSERT_EQ(nNameRow, nIdRow + 1) << m_pRun->Text();
    std::vector<std::string> lines;
    ASSERT_TRUE(m_pRun->Ask("dialogtext " + std::to_string(IDC_PREVIEW), &lines));
    EXPECT_NE(std::find(lines.begin(), lines.end(), "dialogtext\tCustomer.IdCustomer.Name"), lines.end())
        << m_pRun->Text();

    // The Name row selected by a click on its row header (left of its
    // source cell), then Up.
    int left = 0, top = 0, width = 0, height = 0;
    ASSERT_TRUE(PlaceRect("item Customer.Name", "item", left, top, width, height)) << m_pRun->Text();
    ASSERT_TRUE(m_pPerson->Click(left - 8, top + height / 2));
    int x = 0, y = 0;
    ASSERT_TRUE(PlaceCentre("dialogbutton Up", "dialogbutton", x, y)) << m_pRun->Text();
    ASSERT_TRUE(m_pPerson->Click(x, y));
    std::this_thread::sleep_for(milliseconds(300));
    Shot("join-moved-up");
    rows = DialogRows(*m_pRun);
    EXPECT_EQ(RowHolding(rows, "Customer.Name"), nIdRow) << m_pRun->Text();
    EXPECT_EQ(RowHolding(rows, "Customer.Id"), nIdRow + 1) << m_pRun->Text();
    ASSERT_TRUE(m_pRun->Ask("dialogtext " + std::to_string(IDC_PREVIEW), &lines));
    EXPECT_NE(std::find(lines.begin(), lines.end(), "dialogtext\tCustomer.NameCustomer.Id"), lines.end())
        << m_pRun->Text();

    // OK, and the map saved to its project: the join's sources in the
    // order the dialog showed.
    ASSERT_TRUE(PlaceCentre("dialogbutton OK", "dialogbutton", x, y)) << m_pRun->Text();
    ASSERT_TRUE(m_pPerson->Click(x, y));
    ASSERT_NO_FATAL_FAILURE(FocusMain());
    ASSERT_TRUE(m_pPerson->Key("ctrl+s"));
    const fs::path saved = m_sandbox.consoleRoot / "Shop" / "maps" / "Merged.xml";
    ASSERT_TRUE(WaitForFile(saved)) << m_pRun->Text();
    const std::string xml = ReadFile(saved);
    const size_t nName = xml.find("<Path>Customer.Name</Path>");
    const size_t nId = xml.find("<Path>Customer.Id</Path>");
    ASSERT_NE(nName, std::string::npos) << xml;
    ASSERT_NE(nId, std::string::npos) << xml;
    EXPECT_LT(nName, nId) << xml;

    ASSERT_NO_FATAL_FAILURE(ExitThroughMenu());
}

// File > Log On: the dialog comes filled with the remembered log-on and
// the keyboard in the user-name box; Return there logs on, as OK does.
TEST_F(ViewsScenarioTest, ReturnInTheLogOnDialogsUserNameLogsOn)
{
    {
        CZTUtilWinRegistry registry;
        registry.SetRecentLoginInfo(true, kServer, kUser, kPassword);
    }
    ASSERT_NO_FATAL_FAILURE(StartAndFocus());
    const size_t nFrom = m_pRun->LineCount();
    ASSERT_NO_FATAL_FAILURE(OpenLogOn());
    Shot("log-on");
    // The user-name box (a combo box) has the keyboard.
    ASSERT_NE(Active().find("\tQComboBox"), std::string::npos) << Active();
    ASSERT_TRUE(m_pPerson->Key("Return"));
    EXPECT_TRUE(m_pRun->WaitForLine(std::string("output\t\t>>> Logging on to ") + kServer, kStepLimit, nullptr, nFrom))
        << Active() << "\n"
        << m_pRun->Text();

    ASSERT_NO_FATAL_FAILURE(ExitThroughMenu());
}

// A map of two sources (Customer and Order) and one destination (Order)
// through the wizard, after a first map was closed: on the diagram the second source's grid comes
// cascaded from the first's, and no grid lies over another's caption; on
// the test tab every text of the path strip shows whole.
TEST_F(ViewsScenarioTest, TheNewMapsGridsAndTestTextsShowWhole)
{
    ASSERT_NO_FATAL_FAILURE(StartAndFocus());
    // A first map, closed: the map of two sources is the second.
    ASSERT_NO_FATAL_FAILURE(CreateMapWithWizard("First"));
    ASSERT_NO_FATAL_FAILURE(CloseMapWithMenu());
    ASSERT_TRUE(m_pPerson->Key("ctrl+n"));
    ASSERT_TRUE(WaitForActive("New Map")) << Active();
    ASSERT_TRUE(m_pPerson->Key("Return"));
    // Both business objects as sources: the second added with Ctrl.
    ASSERT_TRUE(ClickItem("Customer")) << m_pRun->Text();
    int x = 0, y = 0;
    ASSERT_TRUE(ItemCentre("Order", x, y));
    ASSERT_TRUE(m_pPerson->Do({"keydown", "ctrl"}));
    const bool bClicked = m_pPerson->Click(x, y);
    ASSERT_TRUE(m_pPerson->Do({"keyup", "ctrl"}));
    ASSERT_TRUE(bClicked);
    Shot("wizard-two-sources");
    ASSERT_TRUE(m_pPerson->Key("Return"));
    ASSERT_TRUE(ClickItem("Order")) << m_pRun->Text();
    ASSERT_TRUE(m_pPerson->Key("Return"));
    std::this_thread::sleep_for(milliseconds(300));
    ASSERT_TRUE(m_pPerson->Type("TwoSources"));
    ASSERT_TRUE(m_pPerson->Key("Return"));
    const auto deadline = Clock::now() + kStepLimit;
    while (MapState().rfind("TwoSources\t", 0) != 0 && Clock::now() < deadline)
        std::this_thread::sleep_for(milliseconds(200));
    ASSERT_EQ(MapState().rfind("TwoSources\t", 0), 0u) << m_pRun->Text();
    ASSERT_NO_FATAL_FAILURE(FocusMain());
    std::this_thread::sleep_for(milliseconds(300));
    Shot("two-sources-diagram");

    // The grids' captions: the two sources' and the destination's.
    struct Rect {
        int left = 0, top = 0, width = 0, height = 0;
        bool Overlaps(const Rect& o) const
        {
            return left < o.left + o.width && o.left < left + width && top < o.top + o.height && o.top < top + height;
        }
    };
    std::map<std::string, Rect> captions;
    for (const char* pszVar : {"Customer", "Order", "Order1"}) {
        Rect r;
        if (CaptionRect(pszVar, r.left, r.top, r.width, r.height))
            captions[pszVar] = r;
    }
    ASSERT_EQ(captions.size(), 3u) << m_pRun->Text();
    EXPECT_FALSE(captions["Customer"].left == captions["Order"].left &&
                 captions["Customer"].top == captions["Order"].top)
        << "the second source's grid lies on the first";
    // The destination's grid (its caption and its rows below) lies over
    // neither source's caption.
    std::vector<std::string> lines;
    ASSERT_TRUE(m_pRun->Ask("rows Order1", &lines));
    Rect destination = captions["Order1"];
    for (const std::string& line : lines)
        destination.height += line.rfind("row\t", 0) == 0 ? 20 : 0;
    for (const char* pszSource : {"Customer", "Order"})
        EXPECT_FALSE(destination.Overlaps(captions[pszSource]))
            << "the destination's grid lies over the caption of " << pszSource;

    // The test tab's texts.
    ASSERT_TRUE(PlaceCentre("tabrect 3", "tabrect", x, y)) << m_pRun->Text();
    ASSERT_TRUE(m_pPerson->Click(x, y));
    std::this_thread::sleep_for(milliseconds(500));
    Shot("two-sources-test-tab");
    ASSERT_TRUE(m_pRun->Ask("labels", &lines));
    bool bName = false;
    for (const std::string& line : lines) {
        if (line.rfind("label\t", 0) != 0)
            continue;
        EXPECT_EQ(line.compare(6, 2, "1\t"), 0) << "cut: " << line.substr(8);
        bName = bName || line.substr(8) == "TwoSources";
    }
    EXPECT_TRUE(bName) << m_pRun->Text();

    ASSERT_NO_FATAL_FAILURE(FileMenu("x"));
    std::this_thread::sleep_for(milliseconds(500));
    // The new map is not saved: the question is answered by the fixture.
    m_pRun->WaitForExit(kStepLimit);
}

} // namespace

int main(int argc, char** argv)
{
    return simharness::runTestsWithServer(argc, argv, kServer);
}
