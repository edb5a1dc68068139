// The real mapwrightclassic on a private X server (keys through xdotool)
// against the simulated server holding the sandbox's sample native map
// OrderToInvoice, compiled: the map opens at the start, the check of its
// mapping actions, the debugger attached (journaled); the server stopped
// (SIGSTOP) while the debugger detaches, and while the program lists its
// maps, is told each time in one box within seconds and the window answers
// meanwhile; the server killed, the map stays open and the program ends
// cleanly when closed.
#include "ordermap.h"
#include "simharness.h"

#include <mapwrightclassicmodel/cnativemapdocument.h>
#include <mapwrightclassicmodel/cnativemapmodel.h>

#include <idlorb/orb.h>
#include <testsupport/programdriver.h>
#include <testsupport/standinconsole.h>

#include <IdlStubs.hh>

#include "mapwrightclassicres.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <memory>
#include <string>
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
        control()->reset();
        control()->setAccount(kUser, kPassword);
        StoreSampleMap();
        ASSERT_TRUE(SetOrbText("NameService", simharness::servers().nameService()));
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
        ProgramOptions options;
        options.program = std::string(std::getenv("SUITE_TEST_BIN")) + "/mapwrightclassic";
        options.args = {std::string("-s") + kServer, std::string("-u") + kUser, "--password-fd",
                        std::to_string(kPasswordFd), "-mOrderToInvoice"};
        options.prefix = "MAPWRIGHTCLASSIC";
        options.logPath = m_logPath;
        options.outPath = m_logPath + ".stdout";
        options.display = m_display.Name();
        options.inputs = {{kPasswordFd, std::string(kPassword) + "\n"}};
        return m_run.Start(options) && m_run.WaitForLine("ready", kStartLimit);
    }
    std::string MapShown() { return m_run.Answer("map", "map", kStepLimit); }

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

} // namespace

int main(int argc, char** argv)
{
    testing::InitGoogleTest(&argc, argv);
    testing::AddGlobalTestEnvironment(new simharness::SimEnvironment(kServer));
    return RUN_ALL_TESTS();
}
