// What the driver sees of a window from outside on a private X server: a
// window whose event loop runs answers a ping at once; a stopped program's
// window leaves it unanswered (and the longest wait says so), and answers
// again once the program goes on.
#include <testsupport/programdriver.h>

#include <gtest/gtest.h>

#include <csignal>
#include <optional>

namespace {

using namespace testsupport;

TEST(WindowPing, AWindowAnswersWhileItsEventLoopRunsAndNotWhileTheProgramIsStopped)
{
    if (!OnPath("Xvfb") || !OnPath("xdotool"))
        GTEST_SKIP() << "Xvfb and xdotool are needed";
    PrivateDisplay display;
    ASSERT_TRUE(display.Start("640x480x24"));
    ProgramOptions options;
    options.program = PING_TARGET;
    options.display = display.Name();
    options.commandFd = -1;
    ProgramRun run;
    ASSERT_TRUE(run.Start(options));
    Person person(display.Name());
    const unsigned long window = person.FindWindow("^PingTarget$", seconds(30));
    ASSERT_NE(window, 0u);
    EXPECT_EQ(person.Windows("^PingTarget$").size(), 1u);

    const std::optional<milliseconds> answer = person.Ping(window, seconds(10));
    ASSERT_TRUE(answer.has_value());
    EXPECT_LT(answer->count(), 5000);
    EXPECT_LT(person.LongestPing(window, milliseconds(500), seconds(10)).count(), 5000);

    ASSERT_TRUE(run.Signal(SIGSTOP));
    EXPECT_FALSE(person.Ping(window, milliseconds(600)).has_value());
    EXPECT_EQ(person.LongestPing(window, milliseconds(300), milliseconds(700)), milliseconds(700));

    ASSERT_TRUE(run.Signal(SIGCONT));
    EXPECT_TRUE(person.Ping(window, seconds(10)).has_value());
    run.Stop(true, seconds(10));
}

} // namespace
