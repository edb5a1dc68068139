// A program's command line answered at once, without any display: "--help"
// and the usage errors run the program once each, with neither the test
// fixture's names nor a window system, and check its exit code, that it
// answered well within the step's limit, and a text of its output. Header
// only, for the program tests (GoogleTest's checks, the program driver's run).
#pragma once

#include <testsupport/programdriver.h>

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

namespace testsupport {

// A command line (after the program's name), the exit code it ends with and
// a text its standard output holds.
struct CommandLineAnswer {
    std::vector<std::string> args;
    int exitCode;
    std::string said;
};

// Runs strProgram once for each answer, its output in a file of the folder
// strFolder; a case is traced by its first argument.
inline void ExpectAnswersWithoutDisplay(const std::string& strProgram, const std::string& strFolder,
                                        const std::vector<CommandLineAnswer>& answers,
                                        std::chrono::milliseconds limit = std::chrono::seconds(20))
{
    using std::chrono::steady_clock;
    // An answer at once: well within the step's limit, which a loaded
    // machine's start of the program stays inside.
    constexpr auto kAtOnce = std::chrono::seconds(10);
    for (size_t i = 0; i < answers.size(); ++i) {
        const CommandLineAnswer& answer = answers[i];
        SCOPED_TRACE(answer.args.empty() ? std::string() : answer.args.front());
        ProgramOptions options;
        options.program = strProgram;
        options.args = answer.args;
        options.bFixtureEnv = false;
        options.logPath = strFolder + "/log";
        options.outPath = strFolder + "/out-" + std::to_string(i);
        options.bWithoutWindowSystem = true;
        options.commandFd = -1;
        ProgramRun run;
        const auto started = steady_clock::now();
        ASSERT_TRUE(run.Start(options));
        EXPECT_EQ(run.WaitForExitCode(limit), answer.exitCode);
        EXPECT_LT(steady_clock::now() - started, kAtOnce) << "answered at once";
        EXPECT_NE(run.Stdout().find(answer.said), std::string::npos) << run.Stdout();
    }
}

} // namespace testsupport
