// Flowwright as a person gets it from ./run.sh flowwright: the launcher
// (suite-sandbox --program flowwright) on a state folder of the test's own,
// seeded from the tree's sample, then Flowwright on this test's private X
// server (Xvfb, 1400 by 900) with the sample's OrderFlow open. Its first
// window fits the screen and is wide enough for all its toolbars; closed,
// the launcher ends with it.
#include "scenariofixture.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <string>

namespace {

using namespace testsupport;
using namespace sandboxtest;

constexpr auto kStartLimit = seconds(120);

class SandboxFlowwrightScenario : public SandboxScenario {
protected:
    SandboxFlowwrightScenario()
        : SandboxScenario({"flowwright", "FLOWWRIGHT", "Flowwright", "/tmp/fwsbx-", "1400x900x24"})
    {}
};

TEST_F(SandboxFlowwrightScenario, TheFirstWindowFitsTheScreenWithRoomForEveryToolbar)
{
    ASSERT_TRUE(StartLauncher({"--tool", m_bin + "/flowwright"}));
    ASSERT_TRUE(m_run.WaitForLine("ready\t", kStartLimit)) << m_run.Text() << m_run.Stdout();
    int x = 0, y = 0, cx = 0, cy = 0, nMax = 0;
    const std::string window = m_run.Answer("window", "window");
    ASSERT_EQ(std::sscanf(window.c_str(), "%d %d %d %d %d", &x, &y, &cx, &cy, &nMax), 5) << window;
    EXPECT_GE(x, 0) << window;
    EXPECT_GE(y, 0) << window;
    EXPECT_LE(x + cx, 1400) << window;
    EXPECT_LE(y + cy, 900) << window;
    // The six toolbars side by side need 1260 pixels.
    EXPECT_GE(cx, 1260) << window;
    Shot("flowwright-sandbox-first-window");
    ASSERT_TRUE(m_run.Ask("close"));
    EXPECT_EQ(m_run.WaitForExit(seconds(60)), 0) << m_run.Stdout();
}

} // namespace
