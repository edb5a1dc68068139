// The editor's command line, read argument by argument: values glued to their
// letter and taken whole (blanks and "-r" inside a password stay the
// password's), and when the start logs on by itself.
#include <relkeepercore/ccmdline.h>

#include <gtest/gtest.h>

#include <vector>

namespace {

using relkeeper::CCmdLine;

TEST(RelkeeperCommandLine, EachSwitchIsItsOwnArgumentAndItsValueIsTakenWhole)
{
    struct Case {
        std::vector<const char*> args;
        const char* relationship;
        const char* server;
        const char* user;
        const char* password;
        bool logsOn;
    };
    const Case cases[] = {
        {{"-rCustXref", "-sSandbox", "-uops", "-pS3"}, "CustXref", "Sandbox", "ops", "S3", true},
        // A password with a blank and "-r" in it is the password, not a second -r.
        {{"-rCustXref", "-sSandbox", "-uops", "-pa b -rOther"}, "CustXref", "Sandbox", "ops", "a b -rOther", true},
        {{"/RCust Xref", "/SSandbox", "/Uops", "/p"}, "Cust Xref", "Sandbox", "ops", "", true},
        {{"-rCustXref", "-sSandbox", "-uops", "--password-fd", "3"}, "CustXref", "Sandbox", "ops", "", true},
        {{"-rCustXref", "-sSandbox", "-uops"}, "CustXref", "Sandbox", "ops", "", false},
        {{"-sSandbox", "-uops", "-pS3"}, "", "Sandbox", "ops", "S3", false},
        {{"-r", "CustXref", "-sSandbox", "-uops", "-pS3"}, "", "Sandbox", "ops", "S3", false},
        {{}, "", "", "", "", false},
    };
    for (const Case& c : cases) {
        std::vector<CString> args{"relkeeper"};
        for (const char* a : c.args)
            args.emplace_back(a);
        CCmdLine line;
        line.ParseArgs(args);
        SCOPED_TRACE(args.size() > 1 ? args[1].GetString() : "(none)");
        EXPECT_STREQ(line.m_strRelationship, c.relationship);
        EXPECT_STREQ(line.m_strServer, c.server);
        EXPECT_STREQ(line.m_strUser, c.user);
        EXPECT_STREQ(line.m_strPassword, c.password);
        EXPECT_EQ(line.LogsOnFromCommandLine(), c.logsOn);
    }
}

TEST(RelkeeperCommandLine, HelpNamesTheRelationshipSwitchAndUnknownSwitchesAreFound)
{
    const CString help = suite::CSuiteCommandLine::HelpText(CCmdLine::Program());
    EXPECT_GE(help.Find("-r<relationship>"), 0);
    EXPECT_GE(help.Find("--password-fd"), 0);
    const char* known[] = {"relkeeper", "-rX", "-sS", "-uU"};
    EXPECT_TRUE(suite::CSuiteCommandLine::UnknownSwitch(CCmdLine::Program(), 4, known).IsEmpty());
    const char* unknown[] = {"relkeeper", "-rX", "-q"};
    EXPECT_STREQ(suite::CSuiteCommandLine::UnknownSwitch(CCmdLine::Program(), 3, unknown), "-q");
}

} // namespace
