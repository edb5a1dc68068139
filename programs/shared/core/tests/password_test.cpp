// The password of "--password-fd N", read with the suite's reader into the
// command line: up to the first line end, replacing one given with -p, the
// descriptor closed after reading; a descriptor that cannot be read fails.
#include <suiteprogramcore/csuitecommandline.h>
#include <suiteprogramcore/suitelaunch.h>

#include <gtest/gtest.h>

#include <string>

#include <fcntl.h>
#include <unistd.h>

namespace {

const suite::ProgramCommandLine& PasswordProgram()
{
    static const suite::ProgramCommandLine s_program = [] {
        suite::ProgramCommandLine program;
        program.pszProgram = "tool";
        return program;
    }();
    return s_program;
}

} // namespace

TEST(SuitePassword, ThroughADescriptor)
{
    int fds[2];
    ASSERT_EQ(::pipe(fds), 0);
    ASSERT_EQ(::write(fds[1], "s3cret\nrest", 11), 11);
    ::close(fds[1]);
    suite::CSuiteCommandLine info(PasswordProgram());
    AfxParseCommandLine(info, {"tool", "-sSRV", "-pTyped", "--password-fd", std::to_string(fds[0]).c_str()});
    EXPECT_EQ(info.m_nPasswordFd, fds[0]);
    ASSERT_TRUE(suite::ReadPasswordFd(info));
    EXPECT_EQ(info.m_strPassword, "s3cret");
    EXPECT_EQ(::fcntl(fds[0], F_GETFD), -1) << "the descriptor is closed after reading";
    EXPECT_EQ(info.m_nPasswordFd, -1);

    // Without a descriptor the typed password stays.
    suite::CSuiteCommandLine typed(PasswordProgram());
    AfxParseCommandLine(typed, {"tool", "-pTyped"});
    EXPECT_TRUE(suite::ReadPasswordFd(typed));
    EXPECT_EQ(typed.m_strPassword, "Typed");

    // A descriptor that is not open cannot be read.
    suite::CSuiteCommandLine closed(PasswordProgram());
    AfxParseCommandLine(closed, {"tool", "-pTyped", "--password-fd", std::to_string(fds[0]).c_str()});
    EXPECT_FALSE(suite::ReadPasswordFd(closed));
    EXPECT_EQ(closed.m_strPassword, "Typed");
}
