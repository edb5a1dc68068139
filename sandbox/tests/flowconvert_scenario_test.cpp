// Flowconvert as ./run.sh flowconvert gives it, on a private X server: the
// launcher stores the template OrderFlow on the simulated server and
// Flowconvert converts it in its window. The server is stopped (SIGSTOP)
// before the conversion begins: the window answers the window manager's
// pings within 2 s throughout, the busy window says what it waits for within
// seconds, and after SIGCONT the conversion goes through, once.
#include "scenariofixture.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <sys/stat.h>
#include <thread>

namespace {

using namespace sandboxtest;
using std::chrono::milliseconds;
using std::chrono::seconds;
using testsupport::ReadText;

constexpr auto kStartLimit = seconds(120);
constexpr auto kStepLimit = seconds(60);

class SandboxFlowconvertScenario : public SandboxScenario {
protected:
    SandboxFlowconvertScenario()
        : SandboxScenario({"flowconvert", "FLOWCONVERT", "^Flowconvert$", "/tmp/fcsbx-", "1024x768x24"})
    {}
};

TEST_F(SandboxFlowconvertScenario, AServerStoppedBeforeTheConversionNeverHoldsTheWindowAndTheRunGoesThroughOnce)
{
    // Flowconvert starts only once the test has stopped the server: a
    // stand-in for it that waits for a file, then runs the real program with
    // the launcher's arguments (and the password's descriptor).
    const std::string go = m_tmp + "/flowconvert-go";
    const std::string wrapper = m_tmp + "/flowconvert-waiting";
    std::error_code ec;
    std::filesystem::remove(go, ec);
    {
        std::ofstream out(wrapper);
        out << "#!/bin/sh\nn=0\nwhile [ ! -e '" << go << "' ] && [ $n -lt 600 ]; do sleep 0.1; n=$((n+1)); done\n"
            << "exec '" << m_bin << "/flowconvert' \"$@\"\n";
    }
    ASSERT_EQ(::chmod(wrapper.c_str(), 0700), 0);
    ASSERT_TRUE(StartLauncher({"--tool", wrapper}));
    std::map<std::string, std::string> info = Info();
    for (int nTry = 0; nTry < 600 && (info.count("tool") == 0 || info.count("server") == 0); ++nTry) {
        std::this_thread::sleep_for(milliseconds(100));
        info = Info();
    }
    ASSERT_EQ(info.count("server"), 1u) << ReadText(m_state + "/sandbox.info") << m_run.Stdout();
    const pid_t server = static_cast<pid_t>(std::stol(info.at("server")));
    ASSERT_NO_FATAL_FAILURE(Pause(server));
    std::ofstream(go) << "go\n";

    ASSERT_TRUE(m_run.WaitForWholeLine("ready\t", kStartLimit)) << m_run.Text() << m_run.Stdout();
    const unsigned long main = m_pPerson->FindWindow("^Flowconvert$");
    ASSERT_NE(main, 0u) << "no main window on the display";
    const milliseconds longest = m_pPerson->LongestPing(main, seconds(4), milliseconds(2000));
    std::printf("the longest unanswered ping while the server was stopped: %lld ms\n",
                static_cast<long long>(longest.count()));
    EXPECT_LT(longest, milliseconds(2000)) << "the conversion kept the window from answering";
    // The person is told what the program waits for.
    EXPECT_NE(m_pPerson->FindWindow("Waiting for the Server", seconds(10)), 0u) << m_run.Text();
    EXPECT_FALSE(m_run.WaitForLine("converted\t", milliseconds(10), nullptr)) << m_run.Text();

    ASSERT_NO_FATAL_FAILURE(Resume(server));
    EXPECT_TRUE(m_run.WaitForWholeLine("converted\t1", kStepLimit)) << m_run.Text() << m_run.Stdout();
    const std::string xml = m_state + "/flowconvert/OrderFlow.xml";
    EXPECT_NE(ReadText(xml).find("<Diagram Name=\"Create.SubDiagram_4\""), std::string::npos);
    // Written once, and said where.
    const std::string said = "flowconvert: the document is " + xml;
    const std::string out = m_run.Stdout();
    ASSERT_NE(out.find(said), std::string::npos) << out;
    EXPECT_EQ(out.find(said, out.find(said) + 1), std::string::npos) << out;
    EXPECT_FALSE(m_run.WaitForLine("box\tThe server", milliseconds(10), nullptr)) << m_run.Text();
    Shot("flowconvert-after-the-stop");
}

} // namespace
