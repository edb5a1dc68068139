// The programs built for a run or a test, started as a launcher or a person
// starts them: "--help" prints the program's usage on standard output and
// ends with 0; a command line the program cannot use is refused with a
// message on standard error and exit code 2 before any window opens (a
// launcher learns it from the exit code). Each run is bounded in time.
#include <testsupport/programdriver.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace {

using testsupport::ProgramEnd;

// Runs the program of the test build with the arguments, without a display
// (a window would need one) and with no descriptor but the standard three,
// at most 30 seconds.
ProgramEnd RunProgram(const std::string& program, const std::vector<std::string>& args)
{
    testsupport::ProgramOptions options;
    options.program = std::string(std::getenv("SUITE_TEST_BIN")) + "/" + program;
    options.args = args;
    options.dropEnv = {"DISPLAY=", "WAYLAND_DISPLAY="};
    options.bOnlyGivenFds = true;
    return testsupport::RunToEnd(std::move(options), testsupport::seconds(30));
}

std::vector<std::string> UsagePrograms()
{
    std::vector<std::string> programs;
    std::istringstream list(SUITE_USAGE_PROGRAMS);
    for (std::string name; std::getline(list, name, ',');)
        programs.push_back(name);
    return programs;
}

bool StartsWithUsage(const std::string& text, const std::string& program)
{
    std::string head = text.substr(0, 7 + program.size() + 1);
    for (size_t i = 0; i < 6 && i < head.size(); ++i)
        head[i] = static_cast<char>(std::tolower(static_cast<unsigned char>(head[i])));
    return head == "usage: " + program + " " || head == "usage: " + program + "\n";
}

TEST(ProgramUsage, HelpPrintsTheUsageAndEndsWithZero)
{
    const std::vector<std::string> programs = UsagePrograms();
    // The run's own programs and the test helpers, as far as this build has them.
    for (const char* pszExpected : {"mapwright", "mapconvert", "vindel", "suite-sandbox", "SimServer"})
        EXPECT_NE(std::find(programs.begin(), programs.end(), pszExpected), programs.end()) << pszExpected;
    for (const std::string& program : programs) {
        const ProgramEnd run = RunProgram(program, {"--help"});
        EXPECT_EQ(run.nExit, 0) << program << "\n" << run.err;
        EXPECT_TRUE(StartsWithUsage(run.out, program)) << program << ":\n" << run.out;
        EXPECT_TRUE(!run.out.empty() && run.out.back() == '\n') << program << " leaves its last line open";
        EXPECT_EQ(run.err, "") << program;
    }
}

TEST(ProgramUsage, AWrongCommandLineIsAUsageErrorBeforeAnyWindow)
{
    const struct {
        const char* pszProgram;
        std::vector<std::string> args;
        const char* pszSaid; // on standard error
    } cases[] = {
        {"mapwright", {"--password-fd"}, "mapwright: --password-fd needs a descriptor number\n"},
        {"mapwright", {"-sServer", "--password-fd", "ten"}, "mapwright: --password-fd needs a descriptor number\n"},
        {"mapwright", {"--password-fd=", "-uUser"}, "mapwright: --password-fd needs a descriptor number\n"},
        {"mapwright", {"--password-fd", "-1"}, "mapwright: --password-fd needs a descriptor number\n"},
        {"mapwright", {"--bogus"}, "mapwright: unknown switch --bogus\n"},
        {"connwright", {"-jP", "--password-fd"}, "connwright: --password-fd needs a descriptor number\n"},
        {"connwright", {"-x"}, "connwright: unknown switch -x\n"},
        {"mapconvert", {}, "Usage: mapconvert -ztm4 "},
        {"mapconvert", {"-ztm4", "only-one"}, "Usage: mapconvert -ztm4 "},
        {"SimServer", {"--name", "X"}, "SimServer: --naming <corbaloc> is required\n"},
        {"suite-sandbox", {"--bogus"}, "suite-sandbox: unknown option --bogus\n"},
    };
    for (const auto& c : cases) {
        const ProgramEnd run = RunProgram(c.pszProgram, c.args);
        EXPECT_EQ(run.nExit, 2) << c.pszProgram << " " << (c.args.empty() ? "" : c.args[0]) << "\n" << run.err;
        EXPECT_EQ(run.err.rfind(c.pszSaid, 0), 0u) << c.pszProgram << ":\n" << run.err;
        EXPECT_EQ(run.out, "") << c.pszProgram;
    }
}

// "--password-fd 3" started without a descriptor 3: the program would wait
// for the password from a pipe of its own that took the number (the ORB's,
// opened before main). Every program whose help offers the switch (the
// suite's, on the skeleton's main) ends at once with a usage error that
// names the descriptor.
TEST(ProgramUsage, APasswordDescriptorNotInheritedIsAUsageErrorBeforeAnything)
{
    const struct {
        std::vector<std::string> args;
        const char* pszFd;
    } cases[] = {
        {{"--password-fd", "3"}, "3"},
        {{"-sServer", "-uUser", "--password-fd=3"}, "3"},
        {{"--password-fd", "7", "-jP"}, "7"},
    };
    std::vector<std::string> offering;
    for (const std::string& program : UsagePrograms()) {
        if (RunProgram(program, {"--help"}).out.find("--password-fd N") == std::string::npos)
            continue;
        offering.push_back(program);
        for (const auto& c : cases) {
            const ProgramEnd run = RunProgram(program, c.args);
            const std::string fd = c.pszFd;
            EXPECT_EQ(run.nExit, 2) << program << " " << c.args.back() << "\n" << run.err;
            EXPECT_EQ(run.out, "") << program;
            const std::string said =
                program + ": --password-fd " + fd + ": descriptor " + fd + " was not inherited open for reading\n";
            EXPECT_EQ(run.err.rfind(said, 0), 0u) << program << ":\n" << run.err;
            EXPECT_TRUE(StartsWithUsage(run.err.substr(std::min(said.size(), run.err.size())), program)) << run.err;
        }
    }
    for (const char* pszProgram : {"mapwright", "connwright", "flowwright", "bowright", "relwright", "monitor"})
        EXPECT_NE(std::find(offering.begin(), offering.end(), pszProgram), offering.end()) << pszProgram;
}

} // namespace
