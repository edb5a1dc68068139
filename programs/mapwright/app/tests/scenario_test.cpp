// The program as a person uses it, on a real display of its own: a private
// X server (Xvfb), the real `mapwright` binary logged on through
// --password-fd, and keyboard and mouse events sent into its windows through
// the X server's test extension (xdotool). The program's test fixture only
// reports what is on the screen (where a grid row is, which window is
// active, the test grids' rows, a picture of the screen); every action is
// an X input event. The simulated server and the stand-in console serve a
// small project of the test's own (fixtures/scenario).
#include "simharness.h"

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

#include "scenariofixture.h"

namespace {

using namespace mwscenario;

// A new map through the wizard, two mappings dragged from the source grid
// to the destination grid, one operation's code edited by hand in
// Blockwright, saved, compiled, and the program closed.
TEST_F(ScenarioTest, APersonDrawsAMapAndSavesIt)
{
    ASSERT_NO_FATAL_FAILURE(StartAndFocus());
    Shot("started");

    ASSERT_NO_FATAL_FAILURE(CreateMapWithWizard("CustomerToOrder"));
    Shot("canvas");
    ASSERT_NO_FATAL_FAILURE(CheckGridsApartAndMoveDestination());
    Shot("arranged");
    // Two mappings drawn with the mouse: Customer.Id onto Order.Id and
    // Customer.Name onto Order.Name.
    ASSERT_TRUE(DragMapping("Customer.Id", "Order.Id"));
    ASSERT_TRUE(DragMapping("Customer.Name", "Order.Name"));
    Shot("mappings");
    EXPECT_EQ(MapState(), "CustomerToOrder\t1") << m_pRun->Text();

    // The Name mapping's code edited by hand in Blockwright.
    const std::string mark = "// checked by hand";
    ASSERT_NO_FATAL_FAILURE(EditOperationCode("Order", "Name", mark));
    ASSERT_NO_FATAL_FAILURE(FocusMain());

    // Saved with its key to the project.
    const size_t nBefore = m_pRun->LineCount();
    ASSERT_TRUE(m_pPerson->Key("ctrl+s"));
    const fs::path saved = m_sandbox.consoleRoot / "Shop" / "maps" / "CustomerToOrder.xml";
    const bool bSaved = WaitForFile(saved);
    Shot("saved");
    ASSERT_TRUE(bSaved) << m_pRun->Text();
    ASSERT_TRUE(m_pRun->WaitForLine("output\tThe map was saved.", kStepLimit, nullptr, nBefore)) << m_pRun->Text();
    const std::string xml = ReadFile(saved);
    for (const char* pszPart : {"Customer.Id", "Order.Id", "Customer.Name", "Order.Name"})
        EXPECT_NE(xml.find(pszPart), std::string::npos) << pszPart << "\n" << xml;
    EXPECT_NE(xml.find(mark), std::string::npos) << "the edited code is not in the saved map\n" << xml;
    EXPECT_EQ(MapState(), "CustomerToOrder\t0");
    // The console's record names the save of the map.
    const std::string journal = m_sandbox.pConsole->Command("journal");
    EXPECT_NE(journal.find("CustomerToOrder"), std::string::npos) << journal;

    // Compiled with its key.
    ASSERT_NO_FATAL_FAILURE(FocusMain());
    const size_t nFrom = m_pRun->LineCount();
    ASSERT_TRUE(m_pPerson->Key("F7"));
    ASSERT_TRUE(m_pRun->WaitForAnyLine({"output\t"}, kStepLimit, nFrom)) << m_pRun->Text();
    ASSERT_TRUE(m_pRun->WaitForLine("output\tCompilation succeeded.", kStepLimit, nullptr, nFrom)) << m_pRun->Text();
    Shot("compiled");
    // The console's record: the operation's code translated for the editor,
    // the map compiled.
    const std::string compiled = m_sandbox.pConsole->Command("journal");
    EXPECT_NE(compiled.find("translateToJava"), std::string::npos) << compiled;
    EXPECT_NE(compiled.find("compileMap Shop CustomerToOrder"), std::string::npos) << compiled;

    // A test run: the test tab clicked, a Customer loaded from a file
    // through its Load... button, Test Run with its key, the result grid read.
    std::string result = ReadFile(fs::path(MAPWRIGHT_APP_TEST_FIXTURES) / "scenario" / "testdata" / "order-result.txt");
    while (!result.empty() && (result.back() == '\n' || result.back() == '\r'))
        result.pop_back();
    IdlStubs::WStringArray results;
    results.length(1);
    results[0] = idlorb::dupWideUtf8(result);
    simharness::control()->setResult("", "IrunSpecificMap", simharness::anyOf(results), SimControl::AnySeq());
    // The console's deploy puts the saved map into the integration server;
    // the stand-in console does not reach the simulated server, so the test
    // loads the saved map there itself, as the deploy would.
    ASSERT_NO_FATAL_FAILURE(LoadIntoServer("CustomerToOrder", ReadFile(saved)));
    int x = 0, y = 0;
    ASSERT_TRUE(PlaceCentre("tabrect 3", "tabrect", x, y)) << m_pRun->Text();
    ASSERT_TRUE(m_pPerson->Click(x, y));
    std::this_thread::sleep_for(milliseconds(500));
    Shot("test-tab");
    ASSERT_TRUE(PlaceCentre("button Load...", "button", x, y)) << m_pRun->Text();
    ASSERT_TRUE(m_pPerson->Click(x, y));
    ASSERT_TRUE(WaitForActive("Load")) << Active();
    Shot("load-dialog");
    const std::string input =
        (fs::path(MAPWRIGHT_APP_TEST_FIXTURES) / "scenario" / "testdata" / "customer.bo").string();
    ASSERT_TRUE(testsupport::ConfirmFileName(*m_pPerson, *m_pRun, input)) << m_pRun->Text();
    ASSERT_NO_FATAL_FAILURE(FocusMain());
    Shot("loaded");
    // The loaded Customer shows collapsed: the person opens it with the
    // button at the left of its row.
    int left = 0, top = 0, width = 0, height = 0;
    ASSERT_TRUE(PlaceRect("testrow input Customer", "testrow", left, top, width, height)) << m_pRun->Text();
    ASSERT_TRUE(m_pPerson->Click(left + 7, top + height / 2));
    std::this_thread::sleep_for(milliseconds(300));
    Shot("input-expanded");
    ASSERT_TRUE(m_pPerson->Key("ctrl+t"));
    // The deploy log-on comes filled from the command line; the person
    // accepts it with Return.
    ASSERT_TRUE(WaitForActive("Log On to the Server")) << Active() << m_pRun->Text();
    Shot("deploy-logon");
    ASSERT_TRUE(m_pPerson->Key("Return"));
    bool bShown = false;
    std::vector<std::string> screens;
    for (int nTry = 0; nTry < 30 && !bShown; ++nTry) {
        ASSERT_TRUE(m_pRun->Ask("testscreens", &screens));
        for (const std::string& line : screens)
            bShown = bShown || line == "result\tOrder.Name\tAda Lovelace";
        if (!bShown)
            std::this_thread::sleep_for(milliseconds(300));
    }
    Shot("test-run");
    EXPECT_TRUE(bShown) << m_pRun->Text();
    bool bInput = false, bId = false, bTotal = false;
    for (const std::string& line : screens) {
        bInput = bInput || line == "input\tCustomer.Id\tC-7";
        bId = bId || line == "result\tOrder.Id\tO-7";
        bTotal = bTotal || line == "result\tOrder.Total\t12.5";
    }
    EXPECT_TRUE(bInput && bId && bTotal) << m_pRun->Text();
    EXPECT_EQ(simharness::callCount("IrunSpecificMap"), 1);
    // The server's record: the Customer loaded from the file went to the run.
    const IdlStubs::WStringArray* pSent = nullptr;
    CORBA::Any sent = simharness::lastArgument("IrunSpecificMap", 2);
    ASSERT_TRUE(sent >>= pSent);
    ASSERT_GE(pSent->length(), 1u);
    const std::string sentInput = idlorb::toUtf8((*pSent)[0].in());
    EXPECT_NE(sentInput.find("C-7"), std::string::npos) << sentInput;
    EXPECT_NE(sentInput.find("Ada Lovelace"), std::string::npos) << sentInput;
    // The console's record: the saved map deployed before the run, with the
    // log-on's server and user.
    const std::string deployed = m_sandbox.pConsole->Command("journal");
    EXPECT_NE(deployed.find(std::string("deployMap Shop CustomerToOrder ") + kServer + " " + kUser), std::string::npos)
        << deployed;
    // The password never shows in what the program wrote.
    EXPECT_EQ(m_pRun->Text().find(kPassword), std::string::npos);
    EXPECT_EQ(m_pRun->Stdout().find(kPassword), std::string::npos);

    // Closed through File > Exit with the keyboard.
    // A box answered last leaves the keyboard nowhere (no window manager):
    // the person clicks back into the main window.
    ASSERT_NO_FATAL_FAILURE(ExitThroughMenu());
    EXPECT_EQ(ProgramsLeft(), 0);
}

// The server stops answering while a map is modified and unsaved: compiling
// says so within seconds and the program keeps answering; a save to a
// file works while the server is stopped; after the server is resumed, and
// after it was killed and started again, the person logs on again and
// saves the map to its project, with the edit in it.
TEST_F(ScenarioTest, TheEditsOutliveAStoppedAndARestartedServer)
{
    ASSERT_NO_FATAL_FAILURE(StartAndFocus());
    ASSERT_NO_FATAL_FAILURE(CreateMapWithWizard("Faults"));
    ASSERT_NO_FATAL_FAILURE(CheckGridsApartAndMoveDestination());
    ASSERT_TRUE(DragMapping("Customer.Name", "Order.Name"));
    ASSERT_EQ(MapState(), "Faults\t1");

    // Stopped: compiling the map (a call to the server) reports within
    // seconds, and the window thread keeps answering.
    simharness::servers().pauseServer();
    size_t nFrom = m_pRun->LineCount();
    const auto started = Clock::now();
    ASSERT_TRUE(m_pPerson->Key("F7"));
    EXPECT_TRUE(Responsive()) << "no answer while the server is stopped";
    const bool bSaid = m_pRun->WaitForAnyLine({"box\t", "output\t"}, seconds(5), nFrom);
    EXPECT_TRUE(bSaid) << m_pRun->Text();
    std::printf("stopped server reported after %lld ms\n",
                static_cast<long long>(std::chrono::duration_cast<milliseconds>(Clock::now() - started).count()));
    Shot("server-stopped");
    EXPECT_TRUE(Responsive());

    // A save to a file works while the server is stopped.
    const std::string file = m_tmp + "/faults-saved.ztm";
    ASSERT_NO_FATAL_FAILURE(SaveToFile(file, kStepLimit));
    ASSERT_TRUE(fs::exists(file)) << m_pRun->Text();
    EXPECT_NE(ReadFile(file).find("Order.Name"), std::string::npos);

    // Resumed, then killed and started again: each time the program still
    // answers and compiling says what happened.
    simharness::servers().resumeServer();
    EXPECT_TRUE(Responsive());
    simharness::servers().restartServer();
    simharness::control()->setAccount(kUser, kPassword);
    nFrom = m_pRun->LineCount();
    ASSERT_TRUE(m_pPerson->Key("F7"));
    EXPECT_TRUE(Responsive());
    EXPECT_TRUE(m_pRun->WaitForAnyLine({"box\t", "output\t"}, seconds(5), nFrom)) << m_pRun->Text();
    Shot("server-restarted");

    // The map saved to its project with the edit in it.
    ASSERT_TRUE(m_pPerson->Key("ctrl+s"));
    const fs::path saved = m_sandbox.consoleRoot / "Shop" / "maps" / "Faults.xml";
    ASSERT_TRUE(WaitForFile(saved)) << m_pRun->Text();
    EXPECT_NE(ReadFile(saved).find("Order.Name"), std::string::npos);

    // A box answered last leaves the keyboard nowhere (no window manager):
    // the person clicks back into the main window.
    ASSERT_NO_FATAL_FAILURE(ExitThroughMenu());
    EXPECT_EQ(ProgramsLeft(), 0);
}

// The server stops (SIGSTOP) while a test run is held in it and the map
// has edits made after the run started: the program says so within
// seconds and keeps answering, a save to a file works; resumed, the run
// ends with its results; killed and started again, the person logs on
// through File > Log On with the keyboard and saves the map to its
// project, the edits in it.
TEST_F(ScenarioTest, ATestRunOutlivesAStoppedAndARestartedServer)
{
    ASSERT_NO_FATAL_FAILURE(StartAndFocus());
    ASSERT_NO_FATAL_FAILURE(CreateMapWithWizard("Held"));
    ASSERT_NO_FATAL_FAILURE(CheckGridsApartAndMoveDestination());
    ASSERT_TRUE(DragMapping("Customer.Name", "Order.Name"));
    ASSERT_TRUE(m_pPerson->Key("ctrl+s"));
    const fs::path saved = m_sandbox.consoleRoot / "Shop" / "maps" / "Held.xml";
    ASSERT_TRUE(WaitForFile(saved)) << m_pRun->Text();
    ASSERT_NO_FATAL_FAILURE(LoadIntoServer("Held", ReadFile(saved)));

    // The test run, held in the server.
    std::string result = ReadFile(fs::path(MAPWRIGHT_APP_TEST_FIXTURES) / "scenario" / "testdata" / "order-result.txt");
    while (!result.empty() && (result.back() == '\n' || result.back() == '\r'))
        result.pop_back();
    IdlStubs::WStringArray results;
    results.length(1);
    results[0] = idlorb::dupWideUtf8(result);
    simharness::control()->setResult("", "IrunSpecificMap", simharness::anyOf(results), SimControl::AnySeq());
    simharness::control()->setDelay("IrunSpecificMap", 12000);
    int x = 0, y = 0;
    ASSERT_TRUE(PlaceCentre("tabrect 3", "tabrect", x, y)) << m_pRun->Text();
    ASSERT_TRUE(m_pPerson->Click(x, y));
    size_t nFrom = m_pRun->LineCount();
    ASSERT_TRUE(m_pPerson->Key("ctrl+t"));
    ASSERT_TRUE(WaitForActive("Log On to the Server")) << Active() << m_pRun->Text();
    ASSERT_TRUE(m_pPerson->Key("Return"));
    ASSERT_TRUE(m_pRun->WaitForLine("output\tStarting the test run on the server...", kStepLimit, nullptr, nFrom))
        << m_pRun->Text();
    ASSERT_NO_FATAL_FAILURE(FocusMain());

    // Edits while the run is held: the map modified and unsaved.
    ASSERT_TRUE(PlaceCentre("tabrect 1", "tabrect", x, y)) << m_pRun->Text();
    ASSERT_TRUE(m_pPerson->Click(x, y));
    ASSERT_TRUE(DragMapping("Customer.Id", "Order.Id"));
    ASSERT_EQ(MapState(), "Held\t1");
    EXPECT_EQ(simharness::callCount("IrunSpecificMap"), 1);

    // Stopped while the run is held: said within seconds, still answering.
    simharness::servers().pauseServer();
    nFrom = m_pRun->LineCount();
    const auto stopped = Clock::now();
    EXPECT_TRUE(Responsive()) << "no answer while the server is stopped";
    std::string said;
    EXPECT_TRUE(m_pRun->WaitForLine(std::string("output\tThe server ") + kServer + " does not answer", seconds(8),
                                    &said, nFrom))
        << m_pRun->Text();
    const auto nSaidMs = std::chrono::duration_cast<milliseconds>(Clock::now() - stopped).count();
    std::printf("the stopped server was reported after %lld ms\n", static_cast<long long>(nSaidMs));
    Shot("held-server-stopped");
    EXPECT_TRUE(Responsive());

    // A save to a file works while the server is stopped.
    const std::string file = m_tmp + "/held-saved.ztm";
    ASSERT_NO_FATAL_FAILURE(SaveToFile(file, kStepLimit));
    ASSERT_TRUE(fs::exists(file)) << m_pRun->Text();
    EXPECT_NE(ReadFile(file).find("Order.Id"), std::string::npos);

    // Resumed: said within seconds, and the held run ends with its results.
    simharness::servers().resumeServer();
    EXPECT_TRUE(m_pRun->WaitForLine(std::string("output\tThe server ") + kServer + " answers again", seconds(8),
                                    nullptr, nFrom))
        << m_pRun->Text();
    EXPECT_TRUE(m_pRun->WaitForLine("output\tThe test run ended; its results are shown.", seconds(20), nullptr, nFrom))
        << m_pRun->Text();
    EXPECT_TRUE(Responsive());

    // Killed and started again (the simulated server forgets its repository:
    // the test gives it back the map and its objects): the person logs on
    // through File > Log On.
    simharness::servers().restartServer();
    simharness::control()->setAccount(kUser, kPassword);
    ASSERT_NO_FATAL_FAILURE(LoadIntoServer("Held", ReadFile(saved)));
    ASSERT_NO_FATAL_FAILURE(FocusMain());
    nFrom = m_pRun->LineCount();
    ASSERT_NO_FATAL_FAILURE(OpenLogOn());
    Shot("log-on-again");
    // Filled with the last log-on: the person tabs to OK and presses it.
    for (int nTab = 0; nTab < 6 && Active().find("QPushButton") == std::string::npos; ++nTab)
        ASSERT_TRUE(m_pPerson->Key("Tab"));
    ASSERT_NE(Active().find("QPushButton"), std::string::npos) << Active();
    ASSERT_TRUE(m_pPerson->Key("space"));
    EXPECT_TRUE(m_pRun->WaitForLine(std::string("output\t\t>>> Logging on to ") + kServer, kStepLimit, nullptr, nFrom))
        << m_pRun->Text();
    EXPECT_TRUE(Responsive());

    // Saved to its project, the edit made while the run was held in it.
    ASSERT_NO_FATAL_FAILURE(FocusMain());
    nFrom = m_pRun->LineCount();
    ASSERT_TRUE(m_pPerson->Key("ctrl+s"));
    EXPECT_TRUE(m_pRun->WaitForLine("output\tThe map was saved.", kStepLimit, nullptr, nFrom)) << m_pRun->Text();
    EXPECT_NE(ReadFile(saved).find("Order.Id"), std::string::npos);
    EXPECT_EQ(MapState(), "Held\t0");

    ASSERT_NO_FATAL_FAILURE(ExitThroughMenu());
    EXPECT_EQ(ProgramsLeft(), 0);
}

// A test run that the server fails, on a map whose code was edited by hand:
// the failure's box is shown by the window thread (the run's worker touches
// no window, so the window layer names nothing used off its thread and the
// program lives on), the test input loaded for the run stays, and no debug
// session is left attached: a later edit shows no "being debugged" box and
// no second "failed" line.
TEST_F(ScenarioTest, AFailedTestRunIsShownByTheWindowThreadAndLeavesNoSessionAttached)
{
    ASSERT_NO_FATAL_FAILURE(StartAndFocus());
    ASSERT_NO_FATAL_FAILURE(CreateMapWithWizard("Failing"));
    ASSERT_NO_FATAL_FAILURE(CheckGridsApartAndMoveDestination());
    ASSERT_TRUE(DragMapping("Customer.Name", "Order.Name"));
    ASSERT_NO_FATAL_FAILURE(EditOperationCode("Order", "Name", "// edited by hand"));
    ASSERT_NO_FATAL_FAILURE(FocusMain());
    ASSERT_TRUE(m_pPerson->Key("ctrl+s"));
    const fs::path saved = m_sandbox.consoleRoot / "Shop" / "maps" / "Failing.xml";
    ASSERT_TRUE(WaitForFile(saved)) << m_pRun->Text();
    ASSERT_NO_FATAL_FAILURE(LoadIntoServer("Failing", ReadFile(saved)));
    simharness::control()->setFault("IrunSpecificMap", 0, simharness::faultOf("IQvServerError"));

    // The test tab, a Customer loaded as input, Test Run, OK in the log-on.
    int x = 0, y = 0;
    ASSERT_TRUE(PlaceCentre("tabrect 3", "tabrect", x, y)) << m_pRun->Text();
    ASSERT_TRUE(m_pPerson->Click(x, y));
    std::this_thread::sleep_for(milliseconds(500));
    ASSERT_TRUE(PlaceCentre("button Load...", "button", x, y)) << m_pRun->Text();
    ASSERT_TRUE(m_pPerson->Click(x, y));
    ASSERT_TRUE(WaitForActive("Load")) << Active();
    const std::string input =
        (fs::path(MAPWRIGHT_APP_TEST_FIXTURES) / "scenario" / "testdata" / "customer.bo").string();
    ASSERT_TRUE(testsupport::ConfirmFileName(*m_pPerson, *m_pRun, input)) << m_pRun->Text();
    ASSERT_NO_FATAL_FAILURE(FocusMain());
    // Opened with the button at the left of its row.
    int left = 0, top = 0, width = 0, height = 0;
    ASSERT_TRUE(PlaceRect("testrow input Customer", "testrow", left, top, width, height)) << m_pRun->Text();
    ASSERT_TRUE(m_pPerson->Click(left + 7, top + height / 2));
    std::this_thread::sleep_for(milliseconds(300));
    auto inputShown = [&] {
        std::vector<std::string> screens;
        if (!m_pRun->Ask("testscreens", &screens))
            return false;
        return std::find(screens.begin(), screens.end(), "input\tCustomer.Id\tC-7") != screens.end();
    };
    ASSERT_TRUE(inputShown()) << m_pRun->Text();
    size_t nFrom = m_pRun->LineCount();
    ASSERT_TRUE(m_pPerson->Key("ctrl+t"));
    ASSERT_TRUE(WaitForActive("Log On to the Server")) << Active() << m_pRun->Text();
    ASSERT_TRUE(m_pPerson->Key("Return"));
    ASSERT_TRUE(m_pRun->WaitForLine("output\tThe test run failed or returned no results.", kStepLimit, nullptr, nFrom))
        << m_pRun->Text();
    Shot("failed-run");
    EXPECT_EQ(simharness::callCount("IrunSpecificMap"), 1);
    // The server's failure was shown, by the window thread.
    EXPECT_NE(m_pRun->Text().find("IQvServerError from the test", 0), std::string::npos) << m_pRun->Text();
    EXPECT_EQ(m_pRun->Stdout().find("used on a thread other than the user-interface thread"), std::string::npos)
        << m_pRun->Stdout();
    EXPECT_TRUE(Responsive());
    EXPECT_TRUE(inputShown()) << m_pRun->Text();

    // A later edit: nothing is being debugged.
    ASSERT_NO_FATAL_FAILURE(FocusMain());
    ASSERT_TRUE(PlaceCentre("tabrect 1", "tabrect", x, y)) << m_pRun->Text();
    ASSERT_TRUE(m_pPerson->Click(x, y));
    nFrom = m_pRun->LineCount();
    ASSERT_TRUE(DragMapping("Customer.Id", "Order.Id"));
    ASSERT_EQ(MapState(), "Failing\t1") << m_pRun->Text();
    const std::vector<std::string> lines = m_pRun->Lines();
    for (size_t i = nFrom; i < lines.size(); ++i) {
        const std::string& line = lines[i];
        EXPECT_EQ(line.find("being debugged"), std::string::npos) << line;
        EXPECT_EQ(line.find("The test run failed"), std::string::npos) << line;
    }
    EXPECT_TRUE(Responsive());

    ASSERT_NO_FATAL_FAILURE(FocusMain());
    nFrom = m_pRun->LineCount();
    ASSERT_TRUE(m_pPerson->Key("ctrl+s"));
    EXPECT_TRUE(m_pRun->WaitForLine("output\tThe map was saved.", kStepLimit, nullptr, nFrom)) << m_pRun->Text();
    ASSERT_NO_FATAL_FAILURE(ExitThroughMenu());
    EXPECT_EQ(ProgramsLeft(), 0);
}

// The program as ./run.sh gives it to a person: the sandbox launcher
// (suite-sandbox) starts the Naming Service, the simulated server and the
// stand-in console on a state folder of the test's own, seeded from the
// tree's sample, then Mapwright on this test's display with the server's map
// OrderIntake and its ".bo" test data open. What the services are is read
// from the launcher's info file alone.
class LauncherScenarioTest : public ScenarioTest {
protected:
    void SetUp() override
    {
        if (!OnPath("Xvfb") || !OnPath("xdotool"))
            GTEST_SKIP() << "Xvfb or xdotool is not installed";
        m_launcher = SuiteProgramPath("suite-sandbox");
        if (::access(m_launcher.c_str(), X_OK) != 0)
            GTEST_SKIP() << "the sandbox launcher is not built";
        ASSERT_TRUE(m_display.Start()) << "the private X server did not start";
        m_tmp = std::getenv("TMPDIR");
        m_logPath = m_tmp + "/mapwright-launcher.log";
        m_state = m_tmp + "/launcher-state";
        std::error_code ec;
        fs::remove_all(m_state, ec);
        m_pPerson = std::make_unique<Person>(m_display.Name());
    }
    // The launcher's info file: "NAME<TAB>VALUE" lines.
    std::map<std::string, std::string> Info() const
    {
        std::map<std::string, std::string> info;
        std::istringstream lines(ReadFile(fs::path(m_state) / "sandbox.info"));
        for (std::string line; std::getline(lines, line);)
            if (const size_t tab = line.find('\t'); tab != std::string::npos)
                info[line.substr(0, tab)] = line.substr(tab + 1);
        return info;
    }
    // The control object of the launcher's simulated server, found through
    // the Naming Service the info file names.
    static SimControl::Control_ptr SandboxControl(const std::string& nameService, const std::string& server)
    {
        CORBA::Object_var nsObj = idlorb::orb()->string_to_object(nameService.c_str());
        CosNaming::NamingContext_var ns = CosNaming::NamingContext::_narrow(nsObj.in());
        CosNaming::Name name;
        name.length(1);
        name[0].id = CORBA::string_dup(server.c_str());
        name[0].kind = CORBA::string_dup("SimControl");
        CORBA::Object_var obj = ns->resolve(name);
        return SimControl::Control::_narrow(obj.in());
    }

    std::string m_launcher;
    std::string m_state;
};

// The launcher's map opens; the person draws one mapping, saves the map
// into the sample project (Ctrl+S), runs a test on the map's test data
// (the Test tab, Ctrl+T) and reads the result grid; closes the window
// (File > Exit) and the launcher ends by itself, with nothing left.
TEST_F(LauncherScenarioTest, APersonWorksOnTheSandboxThatTheLauncherStarted)
{
    const auto started = Clock::now();
    m_pRun = std::make_unique<MapwrightRun>(m_logPath);
    ASSERT_TRUE(m_pRun->StartLauncher(
        {m_launcher, "--state", m_state, "--sample", SANDBOX_SAMPLE_DIR, "--tool", SuiteProgramPath("mapwright"),
         "--tool-env", "DISPLAY=" + m_display.Name(), "--tool-env", "QT_QPA_PLATFORM=xcb", "--tool-env",
         "MAPWRIGHT_TEST_LOG=" + m_logPath, "--tool-env", "MAPWRIGHT_TEST_COMMAND_FD=" + std::to_string(kCommandFd)}));
    ASSERT_TRUE(m_pRun->WaitForLine("ready\t", kStartLimit)) << m_pRun->Text() << m_pRun->Stdout();

    // The info file: private, what the launcher started, running; no more.
    const fs::path infoPath = fs::path(m_state) / "sandbox.info";
    struct stat st {};
    ASSERT_EQ(::stat(infoPath.c_str(), &st), 0) << m_pRun->Stdout();
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    const std::map<std::string, std::string> info = Info();
    std::vector<pid_t> services;
    for (const char* pszKey : {"names", "server", "console", "tool"}) {
        ASSERT_EQ(info.count(pszKey), 1u) << pszKey << "\n" << ReadFile(infoPath);
        services.push_back(static_cast<pid_t>(std::stol(info.at(pszKey))));
        EXPECT_EQ(::kill(services.back(), 0), 0) << pszKey << " is not running";
    }
    EXPECT_EQ(info.count("launcher") == 1 ? std::stol(info.at("launcher")) : -1, m_pRun->Pid());
    ASSERT_EQ(info.count("nameservice"), 1u);
    EXPECT_EQ(info.at("nameservice").rfind("corbaloc::127.0.0.1:", 0), 0u);
    ASSERT_EQ(info.count("servername"), 1u);
    ASSERT_EQ(info.count("console-journal"), 1u);
    const fs::path journal = info.at("console-journal");
    EXPECT_TRUE(fs::exists(journal));
    EXPECT_EQ(info.size(), 8u) << ReadFile(infoPath);

    // The launcher's map is open, its test data in the test input.
    std::vector<std::string> lines;
    ASSERT_TRUE(m_pRun->Ask("map", &lines));
    EXPECT_NE(std::find(lines.begin(), lines.end(), "map\t\tOrderIntake\t2\t5"), lines.end()) << m_pRun->Text();
    const unsigned long main = m_pPerson->FindWindow("Mapwright");
    ASSERT_NE(main, 0u) << "no main window on the display";
    ASSERT_TRUE(m_pPerson->Focus(main));
    Shot("launcher-started");

    // The map opens on its test data: the person goes to the diagram and
    // draws one mapping with the mouse.
    int x = 0, y = 0;
    ASSERT_TRUE(PlaceCentre("tabrect 1", "tabrect", x, y)) << m_pRun->Text();
    ASSERT_TRUE(m_pPerson->Click(x, y));
    ASSERT_TRUE(DragMapping("Order.Channel", "OrderOut.Channel"));
    Shot("launcher-mapping");
    ASSERT_EQ(MapState(), "OrderIntake\t1") << m_pRun->Text();

    // Saved with its key: a map of the server goes into a project, the one
    // the launcher named, under its own name (Return takes both).
    const std::string mainTitle = Active().substr(0, Active().find('\t'));
    size_t nFrom = m_pRun->LineCount();
    ASSERT_TRUE(m_pPerson->Key("ctrl+s"));
    ASSERT_FALSE(WaitForOtherActive(mainTitle).empty()) << m_pRun->Text();
    Shot("launcher-save-as");
    ASSERT_TRUE(m_pPerson->Key("Return"));
    // A map of the server has no project yet: the person says yes to
    // moving it into one.
    ASSERT_TRUE(m_pRun->WaitForLine("box\tThe map will be saved into another project", kStepLimit, nullptr, nFrom))
        << m_pRun->Text();
    std::this_thread::sleep_for(milliseconds(300));
    Shot("launcher-other-project");
    ASSERT_TRUE(m_pPerson->Key("Return"));
    ASSERT_TRUE(m_pRun->WaitForLine("output\tThe map was saved.", kStepLimit, nullptr, nFrom)) << m_pRun->Text();
    const fs::path saved = fs::path(m_state) / "console" / "Sample" / "maps" / "OrderIntake.xml";
    ASSERT_TRUE(fs::exists(saved));
    EXPECT_NE(ReadFile(saved).find("<Path>OrderOut.Channel</Path>"), std::string::npos);
    EXPECT_NE(ReadFile(journal).find("OrderIntake"), std::string::npos) << ReadFile(journal);
    ASSERT_NO_FATAL_FAILURE(FocusMain());
    EXPECT_EQ(MapState(), "OrderIntake\t0");

    // The test run on the map's test data: the Test tab, Test Run with its
    // key, the deploy log-on accepted as the launcher filled it.
    ASSERT_TRUE(PlaceCentre("tabrect 3", "tabrect", x, y)) << m_pRun->Text();
    ASSERT_TRUE(m_pPerson->Click(x, y));
    std::this_thread::sleep_for(milliseconds(300));
    Shot("launcher-test-tab");
    // The map was opened again from its project, without test data: the
    // person loads the sandbox's ".bo" file through the Load... button and
    // opens the loaded Order with the button at the left of its row.
    ASSERT_TRUE(PlaceCentre("button Load...", "button", x, y)) << m_pRun->Text();
    ASSERT_TRUE(m_pPerson->Click(x, y));
    ASSERT_TRUE(WaitForActive("Load")) << Active();
    ASSERT_TRUE(m_pPerson->Key("ctrl+a"));
    ASSERT_TRUE(m_pPerson->Type((fs::path(m_state) / "server" / "testdata" / "OrderIntake.bo").string()));
    ASSERT_TRUE(m_pPerson->Key("Return"));
    ASSERT_NO_FATAL_FAILURE(FocusMain());
    int left = 0, top = 0, width = 0, height = 0;
    ASSERT_TRUE(PlaceRect("testrow input Order", "testrow", left, top, width, height)) << m_pRun->Text();
    ASSERT_TRUE(m_pPerson->Click(left + 7, top + height / 2));
    std::this_thread::sleep_for(milliseconds(300));
    Shot("launcher-test-data");
    ASSERT_TRUE(m_pPerson->Key("ctrl+t"));
    ASSERT_TRUE(WaitForActive("Log On to the Server")) << Active() << m_pRun->Text();
    ASSERT_TRUE(m_pPerson->Key("Return"));
    // What the sample's server answers for OrderIntake: the copies and the
    // status the map sets.
    const std::vector<std::string> expected = {"result\tOrderOut.Id\tS-1001", "result\tOrderOut.CustomerId\tC-7",
                                               "result\tOrderOut.Currency\tEUR", "result\tOrderOut.Total\t129.50",
                                               "result\tOrderOut.Status\tAccepted"};
    std::vector<std::string> screens;
    bool bShown = false;
    for (int nTry = 0; nTry < 40 && !bShown; ++nTry) {
        ASSERT_TRUE(m_pRun->Ask("testscreens", &screens));
        bShown = std::find(screens.begin(), screens.end(), expected.back()) != screens.end();
        if (!bShown)
            std::this_thread::sleep_for(milliseconds(250));
    }
    Shot("launcher-test-run");
    ASSERT_TRUE(bShown) << m_pRun->Text();
    for (const std::string& line : expected)
        EXPECT_NE(std::find(screens.begin(), screens.end(), line), screens.end()) << line << "\n" << m_pRun->Text();
    EXPECT_NE(std::find(screens.begin(), screens.end(), "input\tOrder.Id\tS-1001"), screens.end());
    // The launcher's server got the run with the test data in it.
    SimControl::Control_var control = SandboxControl(info.at("nameservice"), info.at("servername"));
    SimControl::CallSeq_var calls = control->journal();
    std::string sentInput;
    for (CORBA::ULong i = 0; i < calls->length(); ++i) {
        const IdlStubs::WStringArray* pSent = nullptr;
        if (std::string(calls[i].operation.in()) == "IrunSpecificMap" && calls[i].args.length() > 2 &&
            (calls[i].args[2] >>= pSent) && pSent->length() > 0)
            sentInput = idlorb::toUtf8((*pSent)[0].in());
    }
    EXPECT_NE(sentInput.find("S-1001"), std::string::npos) << sentInput;
    // The console's record, as the launcher's journal file has it.
    EXPECT_NE(ReadFile(journal).find("deployMap Sample OrderIntake"), std::string::npos) << ReadFile(journal);

    // Closed through File > Exit: the launcher ends by itself, and nothing
    // it started is left.
    ASSERT_NO_FATAL_FAILURE(FileMenu("x"));
    const int status = m_pRun->WaitForExit(seconds(40));
    EXPECT_TRUE(status != -1 && WIFEXITED(status) && WEXITSTATUS(status) == 0) << status << m_pRun->Stdout();
    for (pid_t pid : services)
        EXPECT_NE(::kill(pid, 0), 0) << pid << " is left";
    EXPECT_EQ(ProgramsLeft(), 0);
    EXPECT_FALSE(fs::exists(infoPath));
    std::printf("the launcher's scenario took %lld ms\n",
                static_cast<long long>(std::chrono::duration_cast<milliseconds>(Clock::now() - started).count()));
}

// A map the person makes in the sandbox: drawn with the wizard, saved into
// the sample project, compiled, then given a test run. The run deploys it
// to the launcher's server (compiled, under its name), which has no result
// recorded for it and says so; the map is never reported as not compiled.
TEST_F(LauncherScenarioTest, ANewMapsTestRunGivesAClearResult)
{
    m_pRun = std::make_unique<MapwrightRun>(m_logPath);
    ASSERT_TRUE(m_pRun->StartLauncher(
        {m_launcher, "--state", m_state, "--sample", SANDBOX_SAMPLE_DIR, "--tool", SuiteProgramPath("mapwright"),
         "--tool-env", "DISPLAY=" + m_display.Name(), "--tool-env", "QT_QPA_PLATFORM=xcb", "--tool-env",
         "MAPWRIGHT_TEST_LOG=" + m_logPath, "--tool-env", "MAPWRIGHT_TEST_COMMAND_FD=" + std::to_string(kCommandFd)}));
    ASSERT_TRUE(m_pRun->WaitForLine("ready\t", kStartLimit)) << m_pRun->Text() << m_pRun->Stdout();
    // The new map: the sample's OrderCopy under another name, imported into
    // the sample project as File > Import does.
    std::string text = ReadFile(fs::path(SANDBOX_SAMPLE_DIR) / "projects" / "Sample" / "maps" / "OrderCopy.xml");
    for (size_t at = text.find("OrderCopy"); at != std::string::npos; at = text.find("OrderCopy", at))
        text.replace(at, 9, "FreshCustomer");
    const fs::path file = fs::path(m_tmp) / "FreshCustomer.xml";
    {
        std::ofstream(file, std::ios::binary) << text;
    }
    std::vector<std::string> lines;
    ASSERT_TRUE(m_pRun->Ask("open Sample " + file.string(), &lines)) << m_pRun->Text();
    ASSERT_EQ(MapState().rfind("FreshCustomer\t", 0), 0u) << m_pRun->Text();
    ASSERT_NO_FATAL_FAILURE(FocusMain());
    Shot("launcher-new-map");
    // Saved with its key into the sample project, under its own name (Return
    // takes the Save As dialog as it comes).
    const std::string mainTitle = Active().substr(0, Active().find('\t'));
    size_t nFrom = m_pRun->LineCount();
    ASSERT_TRUE(m_pPerson->Key("ctrl+s"));
    ASSERT_FALSE(WaitForOtherActive(mainTitle).empty()) << m_pRun->Text();
    ASSERT_TRUE(m_pPerson->Key("Return"));
    ASSERT_TRUE(m_pRun->WaitForAnyLine({"box\t", "output\tThe map was saved."}, kStepLimit, nFrom)) << m_pRun->Text();
    if (!m_pRun->WaitForLine("output\tThe map was saved.", milliseconds(500), nullptr, nFrom)) {
        std::this_thread::sleep_for(milliseconds(300));
        ASSERT_TRUE(m_pPerson->Key("Return"));
        ASSERT_TRUE(m_pRun->WaitForLine("output\tThe map was saved.", kStepLimit, nullptr, nFrom)) << m_pRun->Text();
    }
    ASSERT_TRUE(fs::exists(fs::path(m_state) / "console" / "Sample" / "maps" / "FreshCustomer.xml"));
    ASSERT_NO_FATAL_FAILURE(FocusMain());
    nFrom = m_pRun->LineCount();
    ASSERT_TRUE(m_pPerson->Key("F7"));
    ASSERT_TRUE(m_pRun->WaitForLine("output\tCompilation succeeded.", kStepLimit, nullptr, nFrom)) << m_pRun->Text();
    Shot("launcher-new-compiled");

    ASSERT_NO_FATAL_FAILURE(FocusMain());
    int x = 0, y = 0;
    ASSERT_TRUE(PlaceCentre("tabrect 3", "tabrect", x, y)) << m_pRun->Text();
    ASSERT_TRUE(m_pPerson->Click(x, y));
    nFrom = m_pRun->LineCount();
    ASSERT_TRUE(m_pPerson->Key("ctrl+t"));
    ASSERT_TRUE(WaitForActive("Log On to the Server")) << Active() << m_pRun->Text();
    ASSERT_TRUE(m_pPerson->Key("Return"));
    const std::string said =
        "The simulated server runs no map, and no result is recorded for a test run of the map \"FreshCustomer\".";
    ASSERT_TRUE(m_pRun->WaitForAnyLine({"box\t", "output\tThe map could not be compiled."}, kStepLimit, nFrom))
        << m_pRun->Text();
    const auto deadline = Clock::now() + kStepLimit;
    while (m_pRun->Text().find(said, 0) == std::string::npos && Clock::now() < deadline)
        std::this_thread::sleep_for(milliseconds(200));
    Shot("launcher-new-test-run");
    EXPECT_NE(m_pRun->Text().find(said), std::string::npos) << m_pRun->Text();
    EXPECT_EQ(m_pRun->Text().find("The map could not be compiled."), std::string::npos) << m_pRun->Text();
    EXPECT_NE(m_pRun->Stdout().find("sandbox: deployed the map FreshCustomer version "), std::string::npos)
        << m_pRun->Stdout();

    ASSERT_NO_FATAL_FAILURE(FileMenu("x"));
    // The new map was saved before its test run: nothing asks to save it.
    const int status = m_pRun->WaitForExit(seconds(40));
    EXPECT_TRUE(status != -1 && WIFEXITED(status) && WEXITSTATUS(status) == 0) << status << m_pRun->Stdout();
    EXPECT_EQ(ProgramsLeft(), 0);
}

} // namespace

int main(int argc, char** argv)
{
    return simharness::runTestsWithServer(argc, argv, kServer);
}
