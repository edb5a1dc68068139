// Flowconvert's command line.
#include <flowconvertrun/ccommandlineinfocustom.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

using flowconvert::CCommandLineInfoCustom;

// Packs the parsed fields into one string, so a single comparison covers them all and a failure
// prints the whole state. A flag that is off adds nothing. The "!" for m_bXmlOutput follows the
// path directly, which is why a bare "-x" reads "x=!" while no switch at all reads "x=".
std::string Summary(const CCommandLineInfoCustom& c)
{
    return std::string("s=") + c.m_strServer.GetString() + " u=" + c.m_strUser.GetString() +
           " p=" + c.m_strPassword.GetString() + " c=" + c.m_strFileName.GetString() +
           " x=" + c.m_strXmlPath.GetString() + (c.m_bXmlOutput ? "!" : "") + (c.m_bQuit ? " q" : "") +
           (c.m_bNoPrompt ? " n" : "") + (c.m_bOpenAll ? " o" : "") + (c.m_bSaveAll ? " a" : "") +
           (c.m_bCompile ? " b" : "") + (c.m_bStatusWindow ? " v" : "") + (c.m_bMinimized ? " h" : "") +
           (c.m_bHelp ? " help" : "");
}

TEST(CommandLineTest, Switches)
{
    // Parse falls back on this variable when no switch gives a password, so a value left in the
    // caller's environment would break the cases that expect an empty "p=".
    unsetenv(CCommandLineInfoCustom::kPasswordVariable);
    struct Case {
        std::vector<std::string> args;
        const char* pszSummary;
    };
    const Case cases[] = {
        {{"-sSandbox", "-x/tmp/o.xml", "-cOrderFlow", "-q", "-n"},
         "s=Sandbox u=admin p= c=OrderFlow x=/tmp/o.xml! q n"},
        {{"/SSandbox", "-Uop", "-Ppw", "/X/tmp/a.xml", "-O", "-a", "-b", "-v", "-h"},
         "s=Sandbox u=op p=pw c= x=/tmp/a.xml! o a b v h"},
        {{"-p", "-x"}, "s= u=admin p= c= x=!"},                       // no values
        {{"First", "Second", "-cThird"}, "s= u=admin p= c=Third x="}, // a plain argument only fills an empty name
        {{"-cOne", "Two"}, "s= u=admin p= c=One x="},
        {{"-"}, "s= u=admin p= c= x="}, // an empty switch says nothing
        {{"--help"}, "s= u=admin p= c= x= help"},
    };
    for (const Case& c : cases) {
        CCommandLineInfoCustom info;
        CString strError;
        ASSERT_TRUE(info.Parse(c.args, strError));
        EXPECT_EQ(Summary(info), c.pszSummary) << c.args.front();
    }
    // A switch of no known letter is refused, naming it, whichever sign it has.
    for (const char* pszUnknown : {"-z", "/Zone", "--bogus"}) {
        // The unknown switch stands between two good ones, so a valid switch before or after it
        // does not rescue the parse.
        CCommandLineInfoCustom info;
        CString strError;
        EXPECT_FALSE(info.Parse({"-sSandbox", pszUnknown, "-q"}, strError)) << pszUnknown;
        EXPECT_EQ(std::string(strError), std::string("unknown switch ") + pszUnknown);
    }
}

TEST(CommandLineTest, APasswordComesThroughAPipeOrTheEnvironment)
{
    int fds[2];
    ASSERT_EQ(::pipe(fds), 0);
    // Just the first line of the pipe is the password: "s3cret\nrest" must come out as "s3cret".
    const std::string secret = "s3cret\nrest";
    ASSERT_EQ(::write(fds[1], secret.data(), secret.size()), static_cast<ssize_t>(secret.size()));
    ::close(fds[1]);
    // Set while the descriptor is also given, to show that the descriptor wins over the
    // environment.
    setenv(CCommandLineInfoCustom::kPasswordVariable, "from-environment", 1);
    CCommandLineInfoCustom info;
    CString strError;
    ASSERT_TRUE(info.Parse({"--password-fd", std::to_string(fds[0]), "-sS"}, strError));
    EXPECT_EQ(std::string(info.m_strPassword), "s3cret");
    // The environment when nothing else gives one.
    CCommandLineInfoCustom fromEnvironment;
    ASSERT_TRUE(fromEnvironment.Parse({"-sS"}, strError));
    EXPECT_EQ(std::string(fromEnvironment.m_strPassword), "from-environment");
    // The variable belongs to the whole process, so it would otherwise reach whatever is parsed
    // after this.
    unsetenv(CCommandLineInfoCustom::kPasswordVariable);
    // A descriptor that cannot be read.
    for (const char* pszBad : {"x", "-1", "999"}) {
        CCommandLineInfoCustom bad;
        EXPECT_FALSE(bad.Parse({"--password-fd", pszBad}, strError)) << pszBad;
    }
    EXPECT_TRUE(CCommandLineInfoCustom::Usage().Find("--password-fd") >= 0);
}

} // namespace
