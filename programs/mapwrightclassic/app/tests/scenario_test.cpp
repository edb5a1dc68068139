// The real mapwrightclassic on a private X server (keys through xdotool)
// against the simulated server holding the sandbox's sample native map
// OrderToInvoice, compiled: the map opens at the start, the check of its
// mapping actions, the debugger attached (journaled); the server stopped
// (SIGSTOP) while the debugger detaches, and while the program lists its
// maps, is told each time in one box within seconds and the window answers
// meanwhile; the server killed, the map stays open and the program ends
// cleanly when closed. A mapping dragged with the pointer from a source row
// onto a destination row; a test run from a ".bo" saved and loaded back
// through its dialog, the server stopped while it runs (one box, the window
// answering, the run ending once when the server goes on); the server
// killed before the XML export (the document written whole all the same).
#include "ordermap.h"
#include "simharness.h"

#include <mapwrightclassicmodel/cnativemapdocument.h>
#include <mapwrightclassicmodel/cnativemapmodel.h>

#include <idlorb/orb.h>
#include <testsupport/programdriver.h>
#include <testsupport/serverprogram.h>
#include <testsupport/standinconsole.h>

#include <IdlStubs.hh>

#include <functional>

#include "mapwrightclassicres.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace {

using namespace testsupport;
using simharness::control;

constexpr const char* kServer = "Sandbox";
constexpr const char* kUser = "mapper";
constexpr const char* kPassword = "Cl4ssicMap";
constexpr int kPasswordFd = 3;
constexpr auto kStartLimit = seconds(60);
constexpr auto kStepLimit = seconds(20);

// The sample map as the sandbox seeds it: its client data, compiled and
// running on the engine.
void StoreSampleMap()
{
    mapwrightclassic::CNativeMapModel sample;
    mapsamples::BuildOrderMap(sample);
    const std::vector<BYTE> bytes = sample.ToBytes();
    IdlStubs::IEngine_var engine = idlorb::bindEngine(kServer, false);
    IdlStubs::IReposSession_var session = engine->IgetRepositorySession(kUser, kPassword);
    IdlStubs::IReposNativeMapDefinition_var def =
        session->IcreateEmptyNativeMapDefinition("OrderToInvoice", mapwrightclassic::CNativeMapDocument::kMapVersion);
    def->IsetStructureVersion("1.0.0");
    IdlStubs::IModelDLMMethod_var model = def->IcreateEmptyModelDLMMethod("OrderToInvoice_map");
    IdlStubs::IByteArray data;
    data.length(static_cast<CORBA::ULong>(bytes.size()));
    for (CORBA::ULong i = 0; i < data.length(); ++i)
        data[i] = bytes[i];
    model->IsetClientData(-1, data);
    IdlStubs::NativeMapName id;
    id.name = CORBA::string_dup("OrderToInvoice");
    id.version = CORBA::string_dup(mapwrightclassic::CNativeMapDocument::kMapVersion);
    id.structureVersion = CORBA::string_dup("1.0.0");
    def->IloadMap(id);
    IdlStubs::IReposNativeMapDLMInfo_var method = def->IgetDLMInterface();
    method->IsetIsCompiled(true);
    session->Iclose();
}

class MapwrightclassicDisplayScenario : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(ServeProgram(kUser, kPassword));
        StoreSampleMap();
        m_logPath = m_folder.Path() + "/mapwrightclassic.log";
        ASSERT_TRUE(m_display.Start("1024x768x24"));
        m_pPerson = std::make_unique<Person>(m_display.Name());
    }
    void TearDown() override
    {
        if (m_bPaused)
            simharness::servers().resumeServer();
        m_run.Kill();
        if (m_bKilled) {
            simharness::servers().restartServer();
            control()->setAccount(kUser, kPassword);
        }
        m_display.Stop();
    }
    bool StartOnDisplay()
    {
        ProgramOptions options = FixtureOptions(SuiteProgramPath("mapwrightclassic"),
                                                {std::string("-s") + kServer, std::string("-u") + kUser,
                                                 "--password-fd", std::to_string(kPasswordFd), "-mOrderToInvoice"},
                                                "MAPWRIGHTCLASSIC", m_logPath);
        options.display = m_display.Name();
        options.inputs = {{kPasswordFd, std::string(kPassword) + "\n"}};
        return m_run.Start(options) && m_run.WaitForLine("ready", kStartLimit);
    }
    std::string MapShown() { return m_run.Answer("map", "map", kStepLimit); }
    // The middle of window i's row on the screen.
    bool RowCentre(int nWindow, const char* pszPath, int& x, int& y)
    {
        std::istringstream in(m_run.Answer("rowat " + std::to_string(nWindow) + " " + pszPath, "rowat", kStepLimit));
        return static_cast<bool>(in >> x >> y);
    }
    int Flows()
    {
        const std::string text = m_run.Answer("flows", "flows", kStepLimit);
        return text.empty() ? -1 : std::stoi(text);
    }
    // The lines since nFrom that start with prefix and hold part.
    int LinesWith(const std::string& prefix, const std::string& part, size_t nFrom)
    {
        const std::vector<std::string> lines = m_run.Lines();
        int n = 0;
        for (size_t i = nFrom; i < lines.size(); ++i)
            if (lines[i].rfind(prefix, 0) == 0 && lines[i].find(part) != std::string::npos)
                ++n;
        return n;
    }
    // A file question answered with path, typed as a person does.
    bool AnswerFileQuestion(const std::string& path)
    {
        return m_run.WaitForAnswer("active", "active", "QLineEdit", kStepLimit) &&
               ConfirmFileName(*m_pPerson, m_run, path);
    }

    PrivateFolder m_folder{"/tmp/mwcsc-"};
    std::string m_logPath;
    ProgramRun m_run;
    PrivateDisplay m_display;
    std::unique_ptr<Person> m_pPerson;
    bool m_bPaused = false;
    bool m_bKilled = false;
};

TEST_F(MapwrightclassicDisplayScenario, ADebugSessionAndAServerThatStopsAndDies)
{
    ASSERT_TRUE(StartOnDisplay()) << m_run.Text() << m_run.Stdout();
    std::string shown;
    for (int i = 0; i < 100 && shown != "OrderToInvoice"; ++i) {
        std::this_thread::sleep_for(milliseconds(100));
        shown = MapShown();
    }
    ASSERT_EQ(shown, "OrderToInvoice") << m_run.Text();
    const unsigned long window = m_pPerson->FindWindow("^Mapwrightclassic");
    ASSERT_NE(window, 0u) << m_run.Text();
    ASSERT_TRUE(m_pPerson->Focus(window));
    // The Map menu opened and closed by its keys: the window takes keys.
    ASSERT_TRUE(m_pPerson->Key("alt+m"));
    ASSERT_TRUE(m_pPerson->Key("Escape"));

    // The check of the mapping actions says its result in one box.
    size_t before = m_run.LineCount();
    ASSERT_TRUE(m_run.Ask("command " + std::to_string(ID_MAP_CHECK), nullptr, kStepLimit));

    // Attach: journaled, no box.
    before = m_run.LineCount();
    ASSERT_TRUE(m_run.Ask("command " + std::to_string(ID_DEBUG_ATTACH), nullptr, kStepLimit));
    EXPECT_EQ(simharness::callCount("IdebugAttach"), 1);
    EXPECT_FALSE(m_run.WaitForLineWith("box\t", "", milliseconds(300), before)) << m_run.Text();

    // The server stops while the debugger detaches: one box within seconds,
    // the window answering meanwhile.
    before = m_run.LineCount();
    simharness::servers().pauseServer();
    m_bPaused = true;
    auto paused = std::chrono::steady_clock::now();
    ASSERT_TRUE(m_run.Send("command " + std::to_string(ID_DEBUG_DETACH)));
    EXPECT_LT(m_pPerson->LongestPing(window, seconds(2), milliseconds(1500)), milliseconds(1500))
        << "the window answers while the server is stopped";
    ASSERT_TRUE(m_run.WaitForLineWith("box\t", "has not answered", seconds(8), before)) << m_run.Text();
    EXPECT_LT(std::chrono::steady_clock::now() - paused, seconds(7));
    EXPECT_TRUE(m_run.WaitForLineWith("done\t", "command " + std::to_string(ID_DEBUG_DETACH), seconds(5), before))
        << m_run.Text();
    simharness::servers().resumeServer();
    m_bPaused = false;

    // The server stops while the program lists its maps (compile all): one
    // box within seconds, the window answering meanwhile.
    before = m_run.LineCount();
    simharness::servers().pauseServer();
    m_bPaused = true;
    paused = std::chrono::steady_clock::now();
    ASSERT_TRUE(m_run.Send("command " + std::to_string(ID_MAP_COMPILE_ALL)));
    EXPECT_LT(m_pPerson->LongestPing(window, seconds(2), milliseconds(1500)), milliseconds(1500))
        << "the window answers while the server is stopped";
    ASSERT_TRUE(m_run.WaitForLineWith("box\t", "has not answered", seconds(8), before)) << m_run.Text();
    EXPECT_LT(std::chrono::steady_clock::now() - paused, seconds(7));
    EXPECT_TRUE(m_run.WaitForLineWith("done\t", "command " + std::to_string(ID_MAP_COMPILE_ALL), seconds(5), before))
        << m_run.Text();
    simharness::servers().resumeServer();
    m_bPaused = false;

    // The server killed: the map stays open; the program ends cleanly.
    m_bKilled = true;
    try {
        control()->shutdown();
    } catch (const CORBA::Exception&) {
        // It may end before it answers.
    }
    std::this_thread::sleep_for(milliseconds(500));
    EXPECT_EQ(MapShown(), "OrderToInvoice") << m_run.Text();
    m_run.Send("close");
    EXPECT_EQ(m_run.WaitForExitCode(kStepLimit), 0) << m_run.Text() << m_run.Stdout();
}

namespace fs = std::filesystem;

std::string ReadAll(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

bool WaitFor(const std::function<bool()>& done, milliseconds limit)
{
    const auto end = std::chrono::steady_clock::now() + limit;
    while (!done()) {
        if (std::chrono::steady_clock::now() >= end)
            return false;
        std::this_thread::sleep_for(milliseconds(100));
    }
    return true;
}

TEST_F(MapwrightclassicDisplayScenario, ADraggedMappingATestRunFromASavedBoAndAServerThatStopsAndDies)
{
    ASSERT_TRUE(StartOnDisplay()) << m_run.Text() << m_run.Stdout();
    ASSERT_TRUE(m_run.WaitForAnswer("map", "map", "OrderToInvoice", kStepLimit)) << m_run.Text();
    const unsigned long window = m_pPerson->FindWindow("^Mapwrightclassic");
    ASSERT_NE(window, 0u) << m_run.Text();
    ASSERT_TRUE(m_pPerson->Focus(window));

    // The order's last name dragged with the pointer onto the invoice's id:
    // a plain drag links them (one flow more, no question).
    const int nFlows = Flows();
    ASSERT_GE(nFlows, 0) << m_run.Text();
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    ASSERT_TRUE(RowCentre(0, "ObjOrder.LastName", x0, y0)) << m_run.Text();
    ASSERT_TRUE(RowCentre(2, "ObjInvoice.InvoiceId", x1, y1)) << m_run.Text();
    size_t before = m_run.LineCount();
    ASSERT_TRUE(m_pPerson->Drag(x0, y0, x1, y1));
    EXPECT_TRUE(WaitFor([&] { return Flows() == nFlows + 1; }, kStepLimit)) << m_run.Text();
    EXPECT_EQ(LinesWith("box\t", "", before), 0) << m_run.Text();

    // The test run's object saved to a ".bo" and loaded back through its
    // dialog's file questions, then run.
    const fs::path bo = fs::path(m_folder.Path()) / "invoice.bo";
    ASSERT_TRUE(m_run.Send("command " + std::to_string(ID_DEBUG_TEST_RUN)));
    ASSERT_TRUE(m_run.WaitForAnswer("modal", "modal", "Test Run", kStepLimit)) << m_run.Text();
    ASSERT_TRUE(m_run.Send("dlgpress " + std::to_string(IDC_TESTRUN_SAVE)));
    ASSERT_TRUE(AnswerFileQuestion(bo.string())) << m_run.Text();
    ASSERT_TRUE(WaitFor([&] { return fs::exists(bo); }, kStepLimit)) << m_run.Text();
    const std::string saved = ReadAll(bo);
    EXPECT_NE(saved.find("BusinessObject"), std::string::npos) << saved;
    EXPECT_NE(saved.find("Invoice"), std::string::npos) << saved;
    ASSERT_TRUE(m_run.WaitForAnswer("modal", "modal", "Test Run", kStepLimit)) << m_run.Text();
    ASSERT_TRUE(m_run.Send("dlgpress " + std::to_string(IDC_TESTRUN_LOAD)));
    ASSERT_TRUE(AnswerFileQuestion(bo.string())) << m_run.Text();
    ASSERT_TRUE(m_run.WaitForAnswer("modal", "modal", "Test Run", kStepLimit)) << m_run.Text();
    // The run returns what the server scripts: no objects.
    IdlStubs::WStringArray returned;
    returned.length(0);
    control()->setResult("", "IrunSpecificMap", simharness::anyOf(returned), SimControl::AnySeq());
    control()->setDelay("IrunSpecificMap", 1000); // under way when the server stops
    before = m_run.LineCount();
    ASSERT_TRUE(m_run.Ask("dlgpress 1", nullptr, kStepLimit));
    ASSERT_TRUE(WaitFor([] { return simharness::callCount("IrunSpecificMap") == 1; }, kStepLimit)) << m_run.Text();
    const char* pszForm = nullptr;
    CORBA::Any form = simharness::lastArgument("IrunSpecificMap", 3);
    EXPECT_TRUE((form >>= pszForm) && pszForm != nullptr && saved == pszForm) << "the run takes the loaded object";

    // The server stops while the map runs: one box within seconds, the
    // window answering; going on, the run ends once with its message.
    simharness::servers().pauseServer();
    m_bPaused = true;
    const auto paused = std::chrono::steady_clock::now();
    EXPECT_LT(m_pPerson->LongestPing(window, seconds(2), milliseconds(1500)), milliseconds(1500))
        << "the window answers while the server is stopped";
    ASSERT_TRUE(m_run.WaitForLineWith("box\t", "has not answered", seconds(8), before)) << m_run.Text();
    EXPECT_LT(std::chrono::steady_clock::now() - paused, seconds(7));
    std::this_thread::sleep_for(milliseconds(1000));
    EXPECT_EQ(LinesWith("box\t", "", before), 1) << m_run.Text();
    simharness::servers().resumeServer();
    m_bPaused = false;
    ASSERT_TRUE(m_run.WaitForAnswer("output", "output", "test run returned no business objects", kStepLimit))
        << m_run.Text();
    std::this_thread::sleep_for(milliseconds(500));
    std::vector<std::string> lines;
    ASSERT_TRUE(m_run.Ask("output", &lines, kStepLimit));
    int nReturned = 0;
    for (const std::string& line : lines)
        nReturned += line.find("test run returned") != std::string::npos ? 1 : 0;
    EXPECT_EQ(nReturned, 1) << m_run.Text();
    EXPECT_EQ(simharness::callCount("IrunSpecificMap"), 1) << "the run went on, not again";
    EXPECT_EQ(LinesWith("box\t", "", before), 1) << m_run.Text();
    control()->setDelay("IrunSpecificMap", 0);

    // The server killed before the XML export: the map stays open, and the
    // export, which asks the server nothing, writes the whole document
    // without a box.
    m_bKilled = true;
    try {
        control()->shutdown();
    } catch (const CORBA::Exception&) {
        // It may end before it answers.
    }
    std::this_thread::sleep_for(milliseconds(500));
    const fs::path xml = fs::path(m_folder.Path()) / "killed.xml";
    before = m_run.LineCount();
    ASSERT_TRUE(m_run.Send("command " + std::to_string(ID_MAP_EXPORT_XML)));
    ASSERT_TRUE(AnswerFileQuestion(xml.string())) << m_run.Text();
    ASSERT_TRUE(m_run.WaitForLineWith("done\t", "command " + std::to_string(ID_MAP_EXPORT_XML), kStepLimit, before))
        << m_run.Text();
    EXPECT_EQ(LinesWith("box\t", "", before), 0) << m_run.Text();
    ASSERT_TRUE(fs::exists(xml)) << m_run.Text();
    const std::string written = ReadAll(xml);
    EXPECT_NE(written.find("OrderToInvoice"), std::string::npos);
    // Whole: it ends with the end tag of the element it starts with.
    size_t nRoot = written.find('<');
    while (nRoot != std::string::npos && nRoot + 1 < written.size() &&
           (written[nRoot + 1] == '?' || written[nRoot + 1] == '!'))
        nRoot = written.find('<', nRoot + 1);
    ASSERT_NE(nRoot, std::string::npos);
    const std::string root = written.substr(nRoot + 1, written.find_first_of(" \t\r\n>", nRoot) - nRoot - 1);
    const std::string end = "</" + root + ">";
    const size_t nLast = written.find_last_not_of(" \t\r\n");
    EXPECT_TRUE(nLast != std::string::npos && nLast + 1 >= end.size() &&
                written.compare(nLast + 1 - end.size(), end.size(), end) == 0)
        << "whole: " << written.size() << " bytes, root " << root;
    for (const auto& entry : fs::directory_iterator(m_folder.Path())) {
        const std::string name = entry.path().filename().string();
        EXPECT_TRUE(name == "invoice.bo" || name == "killed.xml" || name.rfind("mapwrightclassic.log", 0) == 0)
            << "nothing left half written: " << name;
    }
    EXPECT_EQ(MapShown(), "OrderToInvoice") << m_run.Text();
    m_run.Send("close");
    EXPECT_EQ(m_run.WaitForExitCode(kStepLimit), 0) << m_run.Text() << m_run.Stdout();
}

} // namespace

int main(int argc, char** argv)
{
    testing::InitGoogleTest(&argc, argv);
    testing::AddGlobalTestEnvironment(new simharness::SimEnvironment(kServer));
    return RUN_ALL_TESTS();
}
