// Flowconvert as ./run.sh flowconvert gives it, on a private X server: the
// launcher stores the template OrderFlow on the simulated server and
// Flowconvert converts it in its window. The server is stopped (SIGSTOP)
// before the conversion begins: the window answers the window manager's
// pings within 2 s throughout, the busy window says what it waits for within
// seconds, and after SIGCONT the conversion goes through, once. Then the
// editor: a node and a link drawn, a property edited, the diagram saved
// while the server is stopped (the window answers, the person is told what
// it waits for, nothing is lost, and after SIGCONT the save goes through
// once), the template compiled and a message line taking the person to its
// node.
#include "scenariofixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <sys/stat.h>
#include <thread>
#include <vector>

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

TEST_F(SandboxFlowconvertScenario, TheEditorDrawsEditsAndSavesThroughAStoppedServerThenCompilesAndJumps)
{
    ASSERT_TRUE(StartLauncher());
    ASSERT_TRUE(m_run.WaitForWholeLine("converted\t1", kStartLimit)) << m_run.Text() << m_run.Stdout();
    const std::map<std::string, std::string> info = Info();
    ASSERT_EQ(info.count("server"), 1u) << ReadText(m_state + "/sandbox.info");
    const pid_t server = static_cast<pid_t>(std::stol(info.at("server")));
    const unsigned long main = m_pPerson->FindWindow("^Flowconvert$");
    ASSERT_NE(main, 0u) << "no main window on the display";
    ASSERT_TRUE(m_pPerson->Focus(main));
    const std::string d = "Create:Create";
    std::vector<std::string> counts;
    ASSERT_TRUE(m_run.Ask("components " + d, "components", &counts));
    ASSERT_EQ(counts.size(), 1u) << m_run.Text();
    // An action placed and a transition drawn to it from a second one,
    // through the window layer's mouse events.
    for (const std::string& command :
         {"send " + d + " 32787", "click " + d + " 600 100", "send " + d + " 32787", "click " + d + " 600 300",
          "send " + d + " 32779", "clickport " + d + " 620 120 out", "clickport " + d + " 620 320 in",
          "dblclick " + d + " 620 120", std::string("nodeset 1002 CheckStock"),
          // Code the server's compiler finds fault with (its last statement not ended).
          std::string("nodeset 1014 int n = 2"), std::string("nodebutton 1069")})
        ASSERT_TRUE(m_run.Ask(command)) << command << m_run.Text();
    std::vector<std::string> drawnCount;
    ASSERT_TRUE(m_run.Ask("components " + d, "components", &drawnCount));
    ASSERT_EQ(drawnCount.size(), 1u);
    EXPECT_EQ(std::stoi(drawnCount[0]), std::stoi(counts[0]) + 3) << m_run.Text();
    std::vector<std::string> drawn;
    ASSERT_TRUE(m_run.Ask("components " + d, "component", &drawn));
    std::string strNode;
    for (const std::string& component : drawn)
        if (component.find("\tAction\tCheckStock\t") != std::string::npos)
            strNode = component.substr(0, component.find('\t'));
    ASSERT_FALSE(strNode.empty()) << m_run.Text();

    // Saved while the server is stopped: the window answers its pings, the
    // busy window says what it waits for, the status line what is saved.
    ASSERT_NO_FATAL_FAILURE(Pause(server));
    const size_t nBefore = m_run.LineCount();
    ASSERT_TRUE(m_run.Ask("post " + d + " 57603"));
    const milliseconds longest = m_pPerson->LongestPing(main, seconds(4), milliseconds(2000));
    std::printf("the longest unanswered ping while the save waited: %lld ms\n",
                static_cast<long long>(longest.count()));
    EXPECT_LT(longest, milliseconds(2000)) << "the save kept the window from answering";
    EXPECT_NE(m_pPerson->FindWindow("Waiting for the Server", seconds(10)), 0u) << m_run.Text();
    std::vector<std::string> status;
    ASSERT_TRUE(m_run.Ask("status", "status", &status));
    ASSERT_EQ(status.size(), 1u);
    EXPECT_NE(status[0].find("Saving the diagram " + d), std::string::npos) << status[0];
    EXPECT_FALSE(m_run.WaitForLine("saved\t", milliseconds(10), nullptr, nBefore)) << m_run.Text();

    ASSERT_NO_FATAL_FAILURE(Resume(server));
    ASSERT_TRUE(m_run.WaitForWholeLine("saved\t" + d, kStepLimit, nBefore)) << m_run.Text();
    // Once, and without a box about the server.
    std::this_thread::sleep_for(milliseconds(500));
    size_t nSaved = 0;
    for (size_t i = nBefore; i < m_run.Lines().size(); ++i)
        nSaved += m_run.Lines()[i] == "saved\t" + d ? 1 : 0;
    EXPECT_EQ(nSaved, 1u) << m_run.Text();
    EXPECT_FALSE(m_run.WaitForLine("box\t", milliseconds(10), nullptr, nBefore)) << m_run.Text();
    // Nothing lost: the diagram holds what was drawn.
    std::vector<std::string> after;
    ASSERT_TRUE(m_run.Ask("components " + d, "component", &after));
    EXPECT_EQ(after, drawn);

    // File > Compile: the compiler's lines in the output bar; its message
    // about the new node, double-clicked, takes the person to it.
    ASSERT_TRUE(m_run.Ask("command 32851"));
    ASSERT_TRUE(m_run.WaitForLine("compiled\t", kStepLimit, nullptr, nBefore)) << m_run.Text();
    std::vector<std::string> output;
    ASSERT_TRUE(m_run.Ask("output", "output", &output));
    ASSERT_FALSE(output.empty());
    EXPECT_EQ(output.front(), "Compiling template OrderFlow") << m_run.Text();
    EXPECT_EQ(output.back(), "1");
    const std::string message =
        "Action Node: Error: Create: Create: Action_" + strNode + ": the last statement is not ended";
    EXPECT_NE(std::find(output.begin(), output.end(), message), output.end()) << m_run.Text();
    // Another node selected first, so that the jump is seen.
    ASSERT_TRUE(m_run.Ask("findid " + d + " 1"));
    std::vector<std::string> jumped;
    ASSERT_TRUE(m_run.Ask("outputclick Create: Create: Action_" + strNode + ":", "outputclick", &jumped));
    EXPECT_EQ(jumped, std::vector<std::string>{message});
    std::vector<std::string> documents;
    ASSERT_TRUE(m_run.Ask("documents", "document", &documents));
    bool bSelected = false;
    for (const std::string& document : documents)
        bSelected =
            bSelected || (document.rfind(d + "\t", 0) == 0 && document.substr(document.rfind('\t') + 1) == strNode);
    EXPECT_TRUE(bSelected) << m_run.Text();
    Shot("flowconvert-after-the-save");
}

} // namespace
