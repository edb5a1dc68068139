// The program driver on small shell programs: the fixture's environment
// under the program's prefix (the driver's own <prefix>_TEST_ variables
// left out), a text written into an inherited descriptor, commands and
// their "done", the log read from a file or from a pipe as it comes, waits
// that end at once when the program ended, and a program that ignores both
// the pipe's end and SIGTERM killed after the limit, leaving no process.
#include <testsupport/programdriver.h>

#include <gtest/gtest.h>

#include <chrono>
#include <fcntl.h>
#include <unistd.h>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

namespace {

using namespace testsupport;

ProgramOptions Shell(const std::string& script, const std::string& logPath)
{
    ProgramOptions options;
    options.program = "/bin/sh";
    options.args = {"-c", script};
    options.prefix = "DRIVERTEST";
    options.logPath = logPath;
    return options;
}

std::string LogPath(const char* pszName)
{
    return std::string(std::getenv("TMPDIR")) + "/" + pszName;
}

TEST(ProgramDriver, GivesTheFixtureItsEnvironmentInputAndCommands)
{
    ::setenv("DRIVERTEST_TEST_STALE", "1", 1);
    ProgramOptions options = Shell(R"(log=$DRIVERTEST_TEST_LOG
printf 'env\t%s %s %s\n' "$DRIVERTEST_TEST_COMMAND_FD" "${DRIVERTEST_TEST_STALE-none}" "$EXTRA" >> "$log"
read secret <&9
printf 'input\t%s\n' "$secret" >> "$log"
printf 'ready\t\n' >> "$log"
while read command <&8; do printf 'done\t%s\n' "$command" >> "$log"; done
exit 3)",
                                   LogPath("driver-commands.log"));
    options.env = {"EXTRA=given"};
    // The shell reads descriptors below 10 only.
    options.inputs = {{9, "Sn0w\n"}};
    options.commandFd = 8;
    ProgramRun run;
    ASSERT_TRUE(run.Start(options));
    ASSERT_TRUE(run.WaitForLine("ready\t", seconds(10))) << run.Text();
    std::vector<std::string> lines;
    ASSERT_TRUE(run.Ask("ping 1", &lines)) << run.Text();
    EXPECT_EQ(lines, std::vector<std::string>{"done\tping 1"});
    EXPECT_EQ(run.Answer("ping 2", "done"), "ping 2");
    EXPECT_EQ(run.Lines().front(), "env\t8 none given");
    EXPECT_TRUE(run.WaitForWholeLine("input\tSn0w", milliseconds(0)));
    EXPECT_EQ(run.ProcessesLeft(), 1);
    // The command pipe's end ends it.
    run.Stop();
    EXPECT_EQ(run.WaitForExitCode(milliseconds(0)), 3);
    EXPECT_EQ(run.ProcessesLeft(), 0);
    ::unsetenv("DRIVERTEST_TEST_STALE");
}

// A command's lines of one kind: only those the command wrote (not an
// earlier command's), only of that kind, in order; none when the command
// does not end. A command asked again until its answer holds a text.
TEST(ProgramDriver, ACommandsLinesOfOneKind)
{
    ProgramOptions options = Shell(R"(log=$DRIVERTEST_TEST_LOG
while read command <&8; do
  case $command in
    hang) ;;
    active) n=$((n + 1)); printf 'active\tStep %s\ndone\tactive\n' "$n" >> "$log" ;;
    *) printf 'item\t%s 1\nitems\tnot one\nother\titem\t\nitem\t%s\t2\ndone\t%s\n' "$command" "$command" "$command" >> "$log" ;;
  esac
done)",
                                   LogPath("driver-kinds.log"));
    options.commandFd = 8;
    ProgramRun run;
    ASSERT_TRUE(run.Start(options));
    std::vector<std::string> texts;
    ASSERT_TRUE(run.Ask("a", "item", &texts)) << run.Text();
    EXPECT_EQ(texts, (std::vector<std::string>{"a 1", "a\t2"}));
    ASSERT_TRUE(run.Ask("b", "item", &texts)) << run.Text();
    EXPECT_EQ(texts, (std::vector<std::string>{"b 1", "b\t2"}));
    EXPECT_EQ(run.Answer("c", "items"), "not one");
    EXPECT_EQ(run.Answer("d", "nothing"), "<no answer>");
    // Asked again until the answer comes, within the limit.
    EXPECT_TRUE(run.WaitForAnswer("active", "active", "\tStep 3", seconds(20))) << run.Text();
    const auto started = Clock::now();
    EXPECT_FALSE(run.WaitForAnswer("active", "active", "Never", milliseconds(500)));
    EXPECT_LT(Clock::now() - started, seconds(10));
    EXPECT_FALSE(run.Ask("hang", "item", &texts, milliseconds(300)));
    EXPECT_TRUE(texts.empty());
}

TEST(ProgramDriver, AWaitEndsWhenTheProgramEnds)
{
    struct Case {
        const char* pszName;
        std::string logPath; // empty: a log pipe
    };
    const Case cases[] = {{"file", LogPath("driver-ends.log")}, {"pipe", ""}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pszName);
        ProgramRun run;
        ASSERT_TRUE(run.Start(Shell(R"(printf 'painted\t\n' >> "$DRIVERTEST_TEST_LOG"; sleep 0.2
printf 'last\tline\n' >> "$DRIVERTEST_TEST_LOG")",
                                    c.logPath)));
        EXPECT_TRUE(run.WaitForLine("painted\t", seconds(10)));
        const auto started = Clock::now();
        EXPECT_FALSE(run.WaitForLine("never\t", seconds(20)));
        EXPECT_LT(Clock::now() - started, seconds(5));
        // What it wrote before it ended is still read.
        std::string rest;
        EXPECT_TRUE(run.WaitForLine("last\t", milliseconds(0), &rest));
        EXPECT_EQ(rest, "line");
        EXPECT_EQ(run.WaitForExitCode(seconds(10)), 0);
    }
}

TEST(ProgramDriver, AProgramThatWillNotEndIsKilledAfterTheLimit)
{
    ProgramRun run;
    ASSERT_TRUE(run.Start(Shell("trap '' TERM; exec sleep 30", LogPath("driver-stuck.log"))));
    const auto deadline = Clock::now() + seconds(10);
    while (run.ProcessesLeft() == 0 && Clock::now() < deadline)
        std::this_thread::sleep_for(milliseconds(10));
    EXPECT_EQ(run.ProcessesLeft(), 1);
    const auto started = Clock::now();
    run.Stop(true, milliseconds(500));
    EXPECT_LT(Clock::now() - started, seconds(5));
    EXPECT_EQ(run.Pid(), -1);
    EXPECT_EQ(run.WaitForExitCode(milliseconds(0)), -1);
    EXPECT_EQ(run.ProcessesLeft(), 0);
}

// A program run to its end: its exit code, its standard output and error
// apart; with bOnlyGivenFds it holds none of this process's descriptors but
// the standard three and the pipe it was given (a program told to read a
// password from descriptor 5 must not find the test's own there).
TEST(ProgramDriver, RunToEndGivesTheExitCodeTheTwoStreamsAndOnlyTheGivenDescriptors)
{
    const int nStray = ::open("/dev/null", O_RDONLY);
    ASSERT_GE(nStray, 0);
    ASSERT_EQ(::dup2(nStray, 5), 5);
    ASSERT_EQ(::dup2(nStray, 40), 40);
    const struct {
        bool bOnlyGivenFds;
        const char* pszOut;
    } cases[] = {
        {false, "out 5:yes 9:Sn0w 40:yes\n"},
        {true, "out 5:no 9:Sn0w 40:no\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.bOnlyGivenFds);
        ProgramOptions options;
        options.program = "/bin/sh";
        options.args = {"-c", R"sh(held() { if ls /proc/$$/fd | grep -qx "$1"; then echo yes; else echo no; fi; }
read secret <&9
echo "out 5:$(held 5) 9:$secret 40:$(held 40)"
echo err >&2
exit 4)sh"};
        options.inputs = {{9, "Sn0w\n"}};
        options.bOnlyGivenFds = c.bOnlyGivenFds;
        const ProgramEnd end = RunToEnd(options, seconds(10));
        EXPECT_EQ(end.nExit, 4);
        EXPECT_EQ(end.out, c.pszOut);
        EXPECT_EQ(end.err, "err\n");
    }
    ::close(5);
    ::close(40);
    ::close(nStray);
}

} // namespace
