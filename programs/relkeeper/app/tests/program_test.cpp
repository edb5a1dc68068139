// The program itself: "--help" answers at once without any display, an
// unknown switch is a usage error (exit code 2), and neither starts a window.
#include <testsupport/programdriver.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <string>

namespace {

using namespace std::chrono;
using testsupport::PrivateFolder;
using testsupport::ProgramOptions;
using testsupport::ProgramRun;

constexpr auto kStepLimit = seconds(20);

TEST(RelkeeperProgram, HelpNeedsNoDisplayAndAnUnknownSwitchIsAUsageError)
{
    PrivateFolder folder("/tmp/rkprog");
    struct Case {
        std::vector<std::string> args;
        int exitCode;
        const char* said;
    };
    const Case cases[] = {
        {{"--help"}, 0, "-r<relationship>"},
        {{"-rCustXref", "-sSandbox", "-q"}, 2, "-q"},
        {{"--password-fd"}, 2, "--password-fd"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args.front());
        ProgramOptions options;
        options.program = std::string(std::getenv("SUITE_TEST_BIN")) + "/relkeeper";
        options.args = c.args;
        options.bFixtureEnv = false;
        options.logPath = folder.Path() + "/log";
        options.outPath = folder.Path() + "/out-" + std::to_string(&c - cases);
        options.bWithoutWindowSystem = true;
        options.commandFd = -1;
        ProgramRun run;
        const auto started = steady_clock::now();
        ASSERT_TRUE(run.Start(options));
        EXPECT_EQ(run.WaitForExitCode(kStepLimit), c.exitCode);
        EXPECT_LT(steady_clock::now() - started, seconds(10)) << "answered at once";
        EXPECT_NE(run.Stdout().find(c.said), std::string::npos) << run.Stdout();
    }
}

} // namespace
