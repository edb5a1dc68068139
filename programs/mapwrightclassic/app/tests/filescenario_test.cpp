// The real mapwrightclassic on a private X server, started by a person with
// a map file ("-f") against the simulated server, which holds the call that
// makes the file's native map well past the window's wait: the window keeps
// answering (_NET_WM_PING from outside) while the file is read, the silent
// server is told in one box within seconds, the map of the file is not
// shown, and the program ends cleanly when closed.
#include "ordermap.h"
#include "simharness.h"

#include <mapwrightclassicmodel/cnativemapmodel.h>

#include <idlorb/orb.h>
#include <testsupport/programdriver.h>
#include <testsupport/serverprogram.h>
#include <testsupport/standinconsole.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

namespace {

using namespace testsupport;
using simharness::control;

constexpr const char* kServer = "Sandbox";
constexpr const char* kUser = "filer";
constexpr const char* kPassword = "F1le-Map";
constexpr int kPasswordFd = 3;
// Longer than the window waits for a call (4 s) before it gives it up.
constexpr long kHeldMs = 6000;

class MapFileScenario : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(ServeProgram(kUser, kPassword));
        ASSERT_TRUE(m_display.Start("1024x768x24"));
    }
    void TearDown() override
    {
        control()->setDelay("IcreateEmptyNativeMapDefinition", 0);
        m_run.Kill();
        m_display.Stop();
    }

    PrivateFolder m_folder{"/tmp/mwcfile-"};
    ProgramRun m_run;
    PrivateDisplay m_display;
};

TEST_F(MapFileScenario, AMapFileOnASilentServerKeepsTheWindowAnsweringAndTellsOnce)
{
    mapwrightclassic::CNativeMapModel sample;
    mapsamples::BuildOrderMap(sample);
    sample.m_strName = "FromFile";
    const std::vector<BYTE> bytes = sample.ToBytes();
    const std::string file = m_folder.Path() + "/FromFile.ztm";
    std::ofstream(file, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    control()->setDelay("IcreateEmptyNativeMapDefinition", kHeldMs);

    ProgramOptions options = FixtureOptions(SuiteProgramPath("mapwrightclassic"),
                                            {std::string("-s") + kServer, std::string("-u") + kUser, "--password-fd",
                                             std::to_string(kPasswordFd), "-f" + file},
                                            "MAPWRIGHTCLASSIC", m_folder.Path() + "/mapwrightclassic.log");
    options.display = m_display.Name();
    options.inputs = {{kPasswordFd, std::string(kPassword) + "\n"}};
    const auto started = std::chrono::steady_clock::now();
    ASSERT_TRUE(m_run.Start(options));

    // The window is up while the file's map is asked for, and answers.
    Person person(m_display.Name());
    const unsigned long window = person.FindWindow("Mapwrightclassic", seconds(20));
    ASSERT_NE(window, 0u) << m_run.Text();
    EXPECT_LT(person.LongestPing(window, seconds(2), milliseconds(1500)), milliseconds(1500))
        << "the window answers while the server holds the call";
    ASSERT_TRUE(m_run.WaitForLineWith("box\t", "has not answered", seconds(10))) << m_run.Text();
    EXPECT_LT(std::chrono::steady_clock::now() - started, seconds(10));

    // The start goes on: the fixture is ready, the file's map not shown,
    // and one box in all.
    ASSERT_TRUE(m_run.WaitForLine("ready", seconds(10))) << m_run.Text();
    EXPECT_NE(m_run.Answer("map", "map", seconds(10)), "FromFile");
    EXPECT_EQ(OfKind(m_run.Lines(), "box").size(), 1u) << m_run.Text();
    EXPECT_LT(person.LongestPing(window, seconds(1), milliseconds(1500)), milliseconds(1500));

    // The held call ends on its own; the program closes cleanly.
    control()->setDelay("IcreateEmptyNativeMapDefinition", 0);
    std::this_thread::sleep_for(milliseconds(kHeldMs) - (std::chrono::steady_clock::now() - started) +
                                milliseconds(500));
    ASSERT_TRUE(m_run.Send("close"));
    EXPECT_EQ(m_run.WaitForExitCode(seconds(20)), 0) << m_run.Text() << m_run.Stdout();
    EXPECT_EQ(m_run.Text().find(kPassword), std::string::npos) << "no password in the log";
}

} // namespace

int main(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    ::testing::AddGlobalTestEnvironment(new simharness::SimEnvironment(kServer));
    return RUN_ALL_TESTS();
}
