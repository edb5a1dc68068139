// Every program as ./run.sh <program> gives it, on a private X server of a
// small and of a large screen: its main window opens wholly inside the
// screen, and on the large screen at a size a person can work in (not the
// small size a program falls back on). The window is measured on the screen,
// as a person sees it (xdotool), and as the program holds it (its fixture).
#include "scenariofixture.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <string>
#include <ostream>
#include <vector>

namespace {

using namespace testsupport;
using namespace sandboxtest;

constexpr auto kStartLimit = seconds(120);

struct ScreenCase {
    const char* pszScreen; // the private X server's
    int nWidth, nHeight;
    // On this screen the window is at least this large.
    int nLeastWidth, nLeastHeight;
};

struct WindowSizeCase {
    ScenarioProgram program;
    ScreenCase screen;
};

void PrintTo(const WindowSizeCase& c, std::ostream* pOut)
{
    *pOut << c.program.name << " on " << c.screen.pszScreen;
}

class SandboxWindowSize : public SandboxScenario, public testing::WithParamInterface<WindowSizeCase> {
protected:
    SandboxWindowSize() : SandboxScenario(GetParam().program) {}
};

TEST_P(SandboxWindowSize, TheMainWindowOpensInsideTheScreenAtAUsableSize)
{
    const ScreenCase& screen = GetParam().screen;
    ASSERT_TRUE(StartLauncher());
    ASSERT_TRUE(m_run.WaitForLine("ready\t", kStartLimit)) << m_run.Text() << m_run.Stdout();
    // What the program holds: the normal rectangle, and whether it is maximised.
    int x = 0, y = 0, cx = 0, cy = 0, nMax = 0;
    const std::string window = m_run.Answer("window", "window");
    ASSERT_EQ(std::sscanf(window.c_str(), "%d %d %d %d %d", &x, &y, &cx, &cy, &nMax), 5) << window;
    const std::string what = std::string(m_program.name) + " on " + std::to_string(screen.nWidth) + "x" +
                             std::to_string(screen.nHeight) + ": " + window;
    EXPECT_GE(x, 0) << what;
    EXPECT_GE(y, 0) << what;
    EXPECT_LE(x + cx, screen.nWidth) << what;
    EXPECT_LE(y + cy, screen.nHeight) << what;
    if (nMax == 0) {
        EXPECT_GE(cx, screen.nLeastWidth) << what;
        EXPECT_GE(cy, screen.nLeastHeight) << what;
    }
    // What the screen shows.
    const unsigned long main = m_pPerson->FindWindow(m_program.title);
    ASSERT_NE(main, 0u) << what;
    int sx = 0, sy = 0, scx = 0, scy = 0;
    ASSERT_TRUE(m_pPerson->Geometry(main, sx, sy, scx, scy)) << what;
    const std::string shown = what + "; on the screen " + std::to_string(sx) + " " + std::to_string(sy) + " " +
                              std::to_string(scx) + " " + std::to_string(scy);
    EXPECT_GE(sx, 0) << shown;
    EXPECT_GE(sy, 0) << shown;
    EXPECT_LE(sx + scx, screen.nWidth) << shown;
    EXPECT_LE(sy + scy, screen.nHeight) << shown;
    EXPECT_GE(scx, screen.nLeastWidth) << shown;
    EXPECT_GE(scy, screen.nLeastHeight) << shown;
    Shot(std::string(m_program.name) + "-" + std::to_string(screen.nWidth) + "x" + std::to_string(screen.nHeight));
    ASSERT_TRUE(m_run.Ask("close"));
    EXPECT_EQ(m_run.WaitForExit(seconds(60)), 0) << m_run.Stdout();
}

// Small screens: the whole screen may be taken, not more. A large one: a
// window over most of it.
constexpr ScreenCase kScreens[] = {
    {"800x560x24", 800, 560, 500, 350},
    {"1024x700x24", 1024, 700, 600, 400},
    {"1920x1200x24", 1920, 1200, 1200, 800},
};

const ScenarioProgram kPrograms[] = {
    {"mapwright", "MAPWRIGHT", "Mapwright", "/tmp/mwsz-", nullptr},
    {"connwright", "CONNWRIGHT", "Connwright", "/tmp/cwsz-", nullptr},
    {"flowwright", "FLOWWRIGHT", "Flowwright", "/tmp/fwsz-", nullptr},
    {"bowright", "BOWRIGHT", "Bowright", "/tmp/bwsz-", nullptr},
    {"relwright", "RELWRIGHT", "Relwright", "/tmp/rwsz-", nullptr},
    {"monitor", "MONITOR", "Monitor", "/tmp/mnsz-", nullptr},
};

std::vector<WindowSizeCase> Cases()
{
    std::vector<WindowSizeCase> cases;
    for (const ScreenCase& screen : kScreens) {
        for (ScenarioProgram program : kPrograms) {
            program.screen = screen.pszScreen;
            cases.push_back({program, screen});
        }
    }
    return cases;
}

INSTANTIATE_TEST_SUITE_P(Programs, SandboxWindowSize, testing::ValuesIn(Cases()),
                         [](const testing::TestParamInfo<WindowSizeCase>& info) {
                             return std::string(info.param.program.name) + "_" +
                                    std::to_string(info.param.screen.nWidth) + "x" +
                                    std::to_string(info.param.screen.nHeight);
                         });

} // namespace
