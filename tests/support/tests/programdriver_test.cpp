// The program driver on small shell programs: the fixture's environment
// under the program's prefix (the driver's own <prefix>_TEST_ variables
// left out), a text written into an inherited descriptor, commands and
// their "done", the log read from a file or from a pipe as it comes, waits
// that end at once when the program ended, a program that ignores both
// the pipe's end and SIGTERM killed after the limit, leaving no process, and
// a private X server that ends with the process that started it.
#include <testsupport/programdriver.h>

#include <gtest/gtest.h>

#include <chrono>
#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>
#include <cstdlib>
#include <fstream>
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
    // Counted once the shell has become sleep: while it execs, its
    // environment cannot be read and it is not counted.
    const auto isSleep = [&run] {
        std::ifstream in("/proc/" + std::to_string(run.Pid()) + "/comm");
        std::string comm;
        std::getline(in, comm);
        return comm == "sleep";
    };
    const auto deadline = Clock::now() + seconds(10);
    while ((!isSleep() || run.ProcessesLeft() == 0) && Clock::now() < deadline)
        std::this_thread::sleep_for(milliseconds(10));
    EXPECT_EQ(run.ProcessesLeft(), 1);
    const auto started = Clock::now();
    run.Stop(true, milliseconds(500));
    EXPECT_LT(Clock::now() - started, seconds(5));
    EXPECT_EQ(run.Pid(), -1);
    EXPECT_EQ(run.WaitForExitCode(milliseconds(0)), -1);
    EXPECT_EQ(run.ProcessesLeft(), 0);
}

// What a run that did not end in time was doing: each process of its tree
// by its command line (the shell and the two it started, one of them a
// grandchild), and with gdb installed the stacks of their threads.
TEST(ProgramDriver, TheStacksOfARunNameEveryProcessOfItsTree)
{
    ProgramRun run;
    // Each shell ends the ones it started when it is told to end.
    ASSERT_TRUE(run.Start(Shell("sleep 31 & a=$!; sh -c 'sleep 32 & b=$!; trap \"kill $b\" TERM; wait' & c=$!; "
                                "trap 'kill $a $c' TERM; wait",
                                LogPath("driver-tree.log"))));
    const auto deadline = Clock::now() + seconds(10);
    while (run.ProcessesLeft() < 4 && Clock::now() < deadline)
        std::this_thread::sleep_for(milliseconds(10));
    ASSERT_EQ(run.ProcessesLeft(), 4);
    const std::string report = ProcessTreeStacks(run.Pid());
    EXPECT_NE(report.find("--- process " + std::to_string(run.Pid()) + ": /bin/sh -c"), std::string::npos) << report;
    EXPECT_NE(report.find(": sleep 31"), std::string::npos) << report;
    EXPECT_NE(report.find(": sleep 32"), std::string::npos) << report;
    if (OnPath("gdb"))
        EXPECT_NE(report.find("#0 "), std::string::npos) << report;
    else
        EXPECT_NE(report.find("gdb is not installed"), std::string::npos) << report;
    run.Stop(true, seconds(5));
    const auto gone = Clock::now() + seconds(10);
    while (run.ProcessesLeft() > 0 && Clock::now() < gone)
        std::this_thread::sleep_for(milliseconds(10));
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

// A process state from /proc: '\0' once the process is gone.
char ProcessState(pid_t pid)
{
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
    const size_t close = text.rfind(')');
    return close == std::string::npos || close + 2 >= text.size() ? '\0' : text[close + 2];
}

// A test killed on its time-out runs no destructor: the X server it started
// must still end, or it is left behind holding its display and memory.
TEST(PrivateDisplayTest, EndsWhenTheProcessThatStartedItIsKilled)
{
    if (!OnPath("Xvfb"))
        GTEST_SKIP() << "Xvfb is not installed";
    int fds[2];
    ASSERT_EQ(::pipe(fds), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        ::close(fds[0]);
        auto* pDisplay = new PrivateDisplay; // never stopped
        pid_t pid = pDisplay->Start() ? pDisplay->Pid() : -1;
        (void)!::write(fds[1], &pid, sizeof pid);
        ::raise(SIGKILL);
        ::_exit(1);
    }
    ::close(fds[1]);
    pid_t server = -1;
    const bool bRead = ::read(fds[0], &server, sizeof server) == static_cast<ssize_t>(sizeof server);
    ::close(fds[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    ASSERT_TRUE(bRead && server > 0) << "the private X server did not start";
    EXPECT_TRUE(WIFSIGNALED(status));
    const auto deadline = Clock::now() + seconds(10);
    char state = ProcessState(server);
    while (state != '\0' && state != 'Z' && Clock::now() < deadline) {
        std::this_thread::sleep_for(milliseconds(20));
        state = ProcessState(server);
    }
    EXPECT_TRUE(state == '\0' || state == 'Z') << "Xvfb " << server << " outlived the process that started it";
    if (state != '\0' && state != 'Z')
        ::kill(server, SIGKILL);
}

} // namespace
