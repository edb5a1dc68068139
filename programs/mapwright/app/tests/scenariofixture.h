// What the scenario tests share: the servers the program works against and
// the scenario fixture with the steps a person takes in the program, on a
// private X server with the person at its keyboard and mouse (xdotool) and
// one run of the real program (mapwrightrun.h, the program driver).
#pragma once

#include "mapwrightrun.h"
#include "simharness.h"
#include "../../ui/tests/specfixture.h"
#include <IdlStubs.hh>
#include <idlorb/orb.h>
#include <idlorb/wire.h>
#include <win/registry.h>
#include <testsupport/standinconsole.h>
#include <omniORB4/Naming.hh>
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
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace mwscenario {

namespace fs = std::filesystem;
using std::chrono::milliseconds;
using std::chrono::seconds;
using Clock = std::chrono::steady_clock;

using namespace mwtest;

// The servers the program works against: the simulated integration server
// (started for the whole test program by SimEnvironment) with the test's
// account, and the stand-in console on a copy of the test's project "Shop".
// Everything that starts or points the program at a server is here.
struct Sandbox {
    fs::path consoleRoot;
    testsupport::ConsoleProcess* pConsole = nullptr;
    ~Sandbox() { testsupport::StopTestConsole(consoleRoot, pConsole); }
};

inline testing::AssertionResult StartSandbox(Sandbox& sandbox)
{
    simharness::control()->reset();
    simharness::control()->setAccount(kUser, kPassword);
    RegDeleteTreeA(HKEY_CURRENT_USER, "Software\\Orrisant\\Mapwright");
    HKEY key = nullptr;
    if (RegCreateKeyExA(HKEY_CURRENT_USER, idlorb::kSettingsKey, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key,
                        nullptr) != ERROR_SUCCESS)
        return testing::AssertionFailure() << "the ORB settings could not be written";
    const std::string& ns = simharness::servers().nameService();
    RegSetValueExA(key, "NameService", 0, REG_SZ, reinterpret_cast<const BYTE*>(ns.c_str()),
                   static_cast<DWORD>(ns.size() + 1));
    // Connections on the loopback open at once or not at all.
    const DWORD nConnectMs = 3000;
    RegSetValueExA(key, "ConnectTimeout", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&nConnectMs), sizeof nConnectMs);
    RegFlushKey(key);
    RegCloseKey(key);
    return testsupport::StartTestConsole(fs::path(MAPWRIGHT_APP_TEST_FIXTURES) / "scenario" / "sysdesk",
                                         sandbox.consoleRoot, sandbox.pConsole);
}

class ScenarioTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!OnPath("Xvfb") || !OnPath("xdotool"))
            GTEST_SKIP() << "Xvfb or xdotool is not installed";
        ASSERT_TRUE(m_display.Start()) << "the private X server did not start";
        ASSERT_TRUE(StartSandbox(m_sandbox));
        m_tmp = std::getenv("TMPDIR");
        m_logPath = m_tmp + "/mapwright-scenario.log";
        m_pPerson = std::make_unique<Person>(m_display.Name());
    }
    void TearDown() override
    {
        m_pRun.reset();
        m_display.Stop();
    }
    // A picture of the screen as the person sees it, kept under TMPDIR.
    void Shot(const std::string& name)
    {
        if (m_pRun != nullptr)
            m_pRun->Ask("shot " + m_tmp + "/scenario-" + std::to_string(++m_nShot) + "-" + name + ".png");
    }
    bool StartProgram(const std::vector<std::string>& args = {})
    {
        m_pRun = std::make_unique<MapwrightRun>(m_logPath);
        return m_pRun->Start(args, m_display.Name()) && m_pRun->WaitForLine("ready\t", kStartLimit);
    }
    // The title of the window that has the keyboard, once it matches (bounded).
    bool WaitForActive(const std::string& title, milliseconds limit = kStepLimit)
    {
        return m_pRun->WaitForAnswer("active", "active", title, limit);
    }
    std::string Active()
    {
        std::vector<std::string> lines;
        m_pRun->Ask("active", &lines);
        for (const std::string& line : lines)
            if (line.rfind("active\t", 0) == 0)
                return line.substr(7);
        return "";
    }
    // The screen centre of a list item of the active window.
    bool ItemCentre(const std::string& text, int& x, int& y)
    {
        std::vector<std::string> lines;
        if (!m_pRun->Ask("item " + text, &lines))
            return false;
        for (const std::string& line : lines) {
            if (line.rfind("item\t", 0) == 0) {
                int left = 0, top = 0, width = 0, height = 0;
                std::istringstream(line.substr(5)) >> left >> top >> width >> height;
                x = left + width / 2;
                y = top + height / 2;
                return width > 0;
            }
        }
        return false;
    }
    // Clicks a list item of the active window once it shows (bounded).
    bool ClickItem(const std::string& text)
    {
        int x = 0, y = 0;
        const auto deadline = Clock::now() + seconds(10);
        while (!ItemCentre(text, x, y)) {
            if (Clock::now() > deadline)
                return false;
            std::this_thread::sleep_for(milliseconds(200));
        }
        return m_pPerson->Click(x, y);
    }
    // The screen centre of the canvas grid row whose value ends with
    // ".<attribute>", once the grid shows it (bounded).
    bool AttributeCentre(const std::string& var, const std::string& attribute, int& x, int& y)
    {
        const auto deadline = Clock::now() + seconds(10);
        while (Clock::now() < deadline) {
            std::vector<std::string> lines;
            if (!m_pRun->Ask("rows " + var, &lines))
                return false;
            for (const std::string& line : lines) {
                const std::string suffix = "." + attribute;
                if (line.rfind("row\t", 0) == 0 && line.size() > suffix.size() &&
                    line.compare(line.size() - suffix.size(), suffix.size(), suffix) == 0)
                    return RowCentre(var, line.substr(line.find('\t', 4) + 1), x, y);
            }
            std::this_thread::sleep_for(milliseconds(200));
        }
        ADD_FAILURE() << "no row ." << attribute << " in " << var << ":\n" << m_pRun->Text();
        return false;
    }
    // Drags a source attribute's row onto a destination attribute's row.
    bool DragMapping(const std::string& from, const std::string& to)
    {
        const size_t nDot = from.find('.');
        const size_t nToDot = to.find('.');
        int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
        return AttributeCentre(from.substr(0, nDot), from.substr(nDot + 1), x0, y0) &&
               AttributeCentre(to.substr(0, nToDot), to.substr(nToDot + 1), x1, y1) && m_pPerson->Drag(x0, y0, x1, y1);
    }
    // The open map's name and modified mark ("<name>\t<0|1>"), "" without one.
    std::string MapState()
    {
        std::vector<std::string> lines;
        m_pRun->Ask("mapstate", &lines);
        for (const std::string& line : lines)
            if (line.rfind("mapstate\t", 0) == 0)
                return line.substr(9);
        return "";
    }
    // File > New Map through its key, the wizard through keys and clicks:
    // the project "Shop", Customer as the source, Order as the destination,
    // the map's name typed, Enter on the last page.
    void CreateMapWithWizard(const std::string& name)
    {
        ASSERT_TRUE(m_pPerson->Key("ctrl+n"));
        ASSERT_TRUE(WaitForActive("New Map")) << Active();
        Shot("wizard-project");
        ASSERT_TRUE(m_pPerson->Key("Return"));
        ASSERT_TRUE(ClickItem("Customer")) << m_pRun->Text();
        Shot("wizard-source");
        ASSERT_TRUE(m_pPerson->Key("Return"));
        ASSERT_TRUE(ClickItem("Order")) << m_pRun->Text();
        Shot("wizard-destination");
        ASSERT_TRUE(m_pPerson->Key("Return"));
        std::this_thread::sleep_for(milliseconds(300));
        ASSERT_TRUE(m_pPerson->Type(name));
        Shot("wizard-name");
        ASSERT_TRUE(m_pPerson->Key("Return"));
        const auto deadline = Clock::now() + kStepLimit;
        while (MapState().rfind(name + "\t", 0) != 0 && Clock::now() < deadline)
            std::this_thread::sleep_for(milliseconds(200));
        ASSERT_EQ(MapState().rfind(name + "\t", 0), 0u) << m_pRun->Text();
        // The display has no window manager to give the keyboard back to
        // the main window when a dialog closes: the person clicks into it.
        FocusMain();
    }
    void FocusMain()
    {
        const unsigned long main = m_pPerson->FindWindow("Mapwright");
        ASSERT_NE(main, 0u);
        ASSERT_TRUE(m_pPerson->Focus(main));
        ASSERT_TRUE(WaitForActive("Mapwright")) << Active();
    }
    // The program started, its main window given the keyboard.
    void StartAndFocus(const std::vector<std::string>& args = {})
    {
        ASSERT_TRUE(StartProgram(args)) << (m_pRun ? m_pRun->Text() + m_pRun->Stdout() : "");
        const unsigned long main = m_pPerson->FindWindow("Mapwright");
        ASSERT_NE(main, 0u) << "no main window on the display";
        ASSERT_TRUE(m_pPerson->Focus(main));
    }
    // An item of the File menu with its key, the main window given the
    // keyboard first (a box answered last leaves it nowhere: there is no
    // window manager).
    void FileMenu(const char* pszKey)
    {
        ASSERT_NO_FATAL_FAILURE(FocusMain());
        ASSERT_TRUE(m_pPerson->Key("alt+f"));
        std::this_thread::sleep_for(milliseconds(300));
        ASSERT_TRUE(m_pPerson->Key(pszKey));
    }
    // File > Exit with the keyboard; the program ends by itself.
    void ExitThroughMenu()
    {
        ASSERT_NO_FATAL_FAILURE(FileMenu("x"));
        EXPECT_EQ(m_pRun->WaitForExit(kStepLimit), 0) << m_pRun->Stdout();
    }
    // Whether the file is there within the limit.
    static bool WaitForFile(const fs::path& path, milliseconds limit = kStepLimit)
    {
        const auto deadline = Clock::now() + limit;
        while (!fs::exists(path) && Clock::now() < deadline)
            std::this_thread::sleep_for(milliseconds(200));
        return fs::exists(path);
    }
    // File > Log On with the keyboard; the keyboard stays with the menu's
    // window (no window manager), so the person clicks into the dialog.
    void OpenLogOn()
    {
        ASSERT_TRUE(m_pPerson->Key("alt+f"));
        std::this_thread::sleep_for(milliseconds(300));
        ASSERT_TRUE(m_pPerson->Key("l"));
        ASSERT_TRUE(WaitForActive("Log On")) << Active() << m_pRun->Text();
        const unsigned long logOn = m_pPerson->FindWindow("^Log On$");
        ASSERT_NE(logOn, 0u);
        ASSERT_TRUE(m_pPerson->Focus(logOn));
    }
    // File > Save to File with the keyboard, the path typed into the file
    // dialog; waits (bounded) for the file.
    void SaveToFile(const std::string& path, milliseconds limit = seconds(10))
    {
        fs::remove(path);
        ASSERT_NO_FATAL_FAILURE(FileMenu("f"));
        ASSERT_TRUE(WaitForActive("ave")) << Active();
        ASSERT_TRUE(m_pPerson->Key("ctrl+a"));
        ASSERT_TRUE(m_pPerson->Type(path));
        ASSERT_TRUE(m_pPerson->Key("Return"));
        WaitForFile(path, limit);
    }
    // The caption bar of a canvas grid: its screen rectangle.
    bool CaptionRect(const std::string& var, int& left, int& top, int& width, int& height)
    {
        std::vector<std::string> lines;
        if (!m_pRun->Ask("rows " + var, &lines))
            return false;
        for (const std::string& line : lines) {
            if (line.rfind("caption\t", 0) == 0) {
                std::istringstream(line.substr(8)) >> left >> top >> width >> height;
                return width > 0 && height > 0;
            }
        }
        return false;
    }
    // The new map's destination grid comes up right of its source grid; the
    // person drags it by its caption a little further right, and it moves.
    void CheckGridsApartAndMoveDestination()
    {
        int xSource = 0, ySource = 0, x = 0, y = 0;
        ASSERT_TRUE(AttributeCentre("Customer", "Id", xSource, ySource));
        ASSERT_TRUE(AttributeCentre("Order", "Id", x, y));
        int left = 0, top = 0, width = 0, height = 0;
        int sourceLeft = 0, sourceTop = 0, sourceWidth = 0, sourceHeight = 0;
        ASSERT_TRUE(CaptionRect("Order", left, top, width, height));
        ASSERT_TRUE(CaptionRect("Customer", sourceLeft, sourceTop, sourceWidth, sourceHeight));
        EXPECT_GT(left, sourceLeft + sourceWidth) << "the Order grid is not right of the Customer grid";
        EXPECT_EQ(ySource, y);
        const int xCaption = left + width / 2;
        const int yCaption = top + height / 2;
        ASSERT_TRUE(m_pPerson->Drag(xCaption, yCaption, xCaption + 80, yCaption + 40));
        int xMoved = 0, yMoved = 0;
        ASSERT_TRUE(AttributeCentre("Order", "Id", xMoved, yMoved));
        EXPECT_EQ(xMoved, x + 80) << "the Order grid did not move with its caption";
        EXPECT_EQ(yMoved, y + 40) << "the Order grid did not move with its caption";
    }
    // Answers within the limit: the program's window thread is not stuck.
    bool Responsive(milliseconds limit = milliseconds(2000)) { return m_pRun->Ask("ping", nullptr, limit); }
    // The processes of this test's program still running: the program and
    // whatever it started carry this test's log in their environment (other
    // tests run the same program beside this one).
    int ProgramsLeft() const { return ProcessesWith("MAPWRIGHT_TEST_LOG=" + m_logPath); }
    std::string ReadFile(const fs::path& path) const { return ReadText(path.string()); }

    // The screen rectangle of what a fixture command places: the first line
    // "<kind>\t<left> <top> <width> <height>" it writes.
    bool PlaceRect(const std::string& command, const std::string& kind, int& left, int& top, int& width, int& height)
    {
        std::vector<std::string> lines;
        if (!m_pRun->Ask(command, &lines))
            return false;
        for (const std::string& line : lines) {
            if (line.rfind(kind + "\t", 0) == 0) {
                std::istringstream(line.substr(kind.size() + 1)) >> left >> top >> width >> height;
                return width > 0 && height > 0;
            }
        }
        return false;
    }
    // Its screen centre.
    bool PlaceCentre(const std::string& command, const std::string& kind, int& x, int& y)
    {
        int left = 0, top = 0, width = 0, height = 0;
        if (!PlaceRect(command, kind, left, top, width, height))
            return false;
        x = left + width / 2;
        y = top + height / 2;
        return true;
    }
    // The title of the active window once it is no longer the given one
    // (bounded); "" when it did not change.
    std::string WaitForOtherActive(const std::string& title, milliseconds limit = kStepLimit)
    {
        const auto deadline = Clock::now() + limit;
        while (Clock::now() < deadline) {
            const std::string active = Active();
            const std::string name = active.substr(0, active.find('\t'));
            if (!name.empty() && name != title)
                return name;
            std::this_thread::sleep_for(milliseconds(200));
        }
        return "";
    }
    // The operation of a destination attribute opened in Blockwright from
    // its context menu (a right click on its operation cell, Open Code),
    // the code unlocked (Edit Code), a line typed at its end, saved and the
    // editor closed.
    void EditOperationCode(const std::string& var, const std::string& attribute, const std::string& line)
    {
        int x = 0, y = 0;
        ASSERT_TRUE(AttributeCentre(var, attribute, x, y));
        std::vector<std::string> rows;
        std::string row;
        ASSERT_TRUE(m_pRun->Ask("rows " + var, &rows));
        for (const std::string& r : rows)
            if (r.rfind("row\t", 0) == 0 && r.size() > attribute.size() + 1 &&
                r.compare(r.size() - attribute.size() - 1, attribute.size() + 1, "." + attribute) == 0)
                row = r.substr(r.find('\t', 4) + 1);
        ASSERT_FALSE(row.empty());
        ASSERT_TRUE(PlaceCentre("rows " + var + " " + row, "opcell", x, y)) << m_pRun->Text();
        const std::string mainTitle = Active().substr(0, Active().find('\t'));
        ASSERT_TRUE(m_pPerson->RightClick(x, y));
        std::this_thread::sleep_for(milliseconds(500));
        Shot("operation-menu");
        ASSERT_TRUE(m_pPerson->Key("c"));
        const std::string editor = WaitForOtherActive(mainTitle);
        Shot("editor");
        ASSERT_FALSE(editor.empty()) << m_pRun->Text();
        ASSERT_TRUE(m_pPerson->Key("ctrl+e"));
        std::this_thread::sleep_for(milliseconds(300));
        ASSERT_TRUE(m_pPerson->Key("ctrl+End"));
        ASSERT_TRUE(m_pPerson->Key("Return"));
        ASSERT_TRUE(m_pPerson->Type(line));
        Shot("code-edited");
        ASSERT_TRUE(m_pPerson->Key("ctrl+s"));
        std::this_thread::sleep_for(milliseconds(300));
        ASSERT_TRUE(m_pPerson->Key("alt+F4"));
        const auto deadline = Clock::now() + kStepLimit;
        while (Active().find(editor) == 0 && Clock::now() < deadline)
            std::this_thread::sleep_for(milliseconds(200));
        Shot("editor-closed");
    }

    // A map kept natively in the simulated server, with its XML, and the
    // project's business objects it maps (as a deploy leaves them there).
    static void LoadIntoServer(const std::string& name, const std::string& xml)
    {
        IdlStubs::IEngine_var engine = idlorb::bindEngine(kServer);
        IdlStubs::IReposSession_var session = engine->IgetRepositorySession(kUser, kPassword);
        const std::vector<std::pair<const char*, std::vector<std::pair<const char*, const char*>>>> objects = {
            {"Customer", {{"Id", "String"}, {"Name", "String"}}},
            {"Order", {{"Id", "String"}, {"Name", "String"}, {"Total", "Float"}}}};
        for (const auto& [pszObject, attributes] : objects)
            mapwrighttest::SaveSpec(session.in(), pszObject, attributes);
        IdlStubs::IReposNativeMapDefinition_var definition =
            session->IcreateEmptyNativeMapDefinition(name.c_str(), "1.0.0");
        definition->IsetXMLDoc(idlorb::InWide::fromUtf8(xml), false);
        IdlStubs::NativeMapName id;
        id.name = CORBA::string_dup(name.c_str());
        id.version = CORBA::string_dup("1.0.0");
        id.structureVersion = CORBA::string_dup("");
        definition->IloadMap(id);
    }

    // The screen centre of a canvas grid's row.
    bool RowCentre(const std::string& var, const std::string& row, int& x, int& y)
    {
        std::vector<std::string> lines;
        if (!m_pRun->Ask("rows " + var + " " + row, &lines))
            return false;
        for (const std::string& line : lines) {
            if (line.rfind("rect\t", 0) == 0) {
                int left = 0, top = 0, width = 0, height = 0;
                std::istringstream(line.substr(5)) >> left >> top >> width >> height;
                x = left + width / 2;
                y = top + height / 2;
                return width > 0;
            }
        }
        ADD_FAILURE() << "no row " << row << " in " << var << ":\n" << m_pRun->Text();
        return false;
    }

    PrivateDisplay m_display;
    Sandbox m_sandbox;
    std::string m_tmp;
    std::string m_logPath;
    std::unique_ptr<Person> m_pPerson;
    std::unique_ptr<MapwrightRun> m_pRun;
    int m_nShot = 0;
};

} // namespace mwscenario
