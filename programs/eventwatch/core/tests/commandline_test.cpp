// The console's command line: a table of argument lists (dash and slash,
// either letter case, glued values, switches without -o), what it asks of
// the start, and the switches it knows.
#include <eventwatchcore/ccmdline.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using eventwatch::CCmdLine;

struct LineCase {
    std::vector<const char*> args;
    const char* server;
    const char* user;
    const char* password;
    const char* object;
    int kind;
    bool noLookup;
    bool watch;
    // What the start makes of it.
    bool fromCommandLine;
    bool looksUp;
    bool incomplete;
};

TEST(EventwatchCommandLine, EachSwitchIsOneArgumentWithItsValueGlued)
{
    const LineCase cases[] = {
        {{"-sSandbox", "-uops", "-pS3", "-oCollabA", "-t19"},
         "Sandbox",
         "ops",
         "S3",
         "CollabA",
         19,
         false,
         true,
         true,
         true,
         false},
        {{"/SSandbox", "/Uops", "/OCollabA", "/T20"},
         "Sandbox",
         "ops",
         "",
         "CollabA",
         20,
         false,
         true,
         true,
         true,
         false},
        {{"-SSandbox", "-Uops", "-OConnB", "-X", "-R"},
         "Sandbox",
         "ops",
         "",
         "ConnB",
         2,
         true,
         false,
         true,
         false,
         false},
        // Values keep their case; a value written as its own argument is not the switch's.
        {{"-ssAnd", "-o", "CollabA"}, "sAnd", "", "", "", 2, false, true, false, false, false},
        // -x and -r without -o: no lookup to suppress, the dialog logs on.
        {{"-sSandbox", "-x"}, "Sandbox", "", "", "", 2, true, true, false, false, false},
        {{"-r", "-uops"}, "", "ops", "", "", 2, false, false, false, false, false},
        // Under -o a missing server or user cannot log on.
        {{"-oCollabA", "-uops"}, "", "ops", "", "CollabA", 2, false, true, true, true, true},
        {{"-oCollabA", "-sSandbox"}, "Sandbox", "", "", "CollabA", 2, false, true, true, true, true},
        // A kind that is no number is 0, as atoi reads it.
        {{"-sS", "-uU", "-oCollabA", "-tcollab"}, "S", "U", "", "CollabA", 0, false, true, true, true, false},
    };
    for (const LineCase& c : cases) {
        std::string all;
        for (const char* a : c.args)
            all += std::string(a) + " ";
        SCOPED_TRACE(all);
        CCmdLine cmdLine;
        std::vector<CString> args = {"eventwatch"};
        for (const char* arg : c.args)
            args.emplace_back(arg);
        cmdLine.ParseArgs(args);
        EXPECT_EQ(std::string(cmdLine.m_strServer), c.server);
        EXPECT_EQ(std::string(cmdLine.m_strUser), c.user);
        EXPECT_EQ(std::string(cmdLine.m_strPassword), c.password);
        EXPECT_EQ(std::string(cmdLine.m_strObjectName), c.object);
        EXPECT_EQ(cmdLine.m_nObjectKind, c.kind);
        EXPECT_EQ(cmdLine.m_bNoLookup, c.noLookup);
        EXPECT_EQ(cmdLine.m_bWatch, c.watch);
        EXPECT_EQ(cmdLine.LogsOnFromCommandLine(), c.fromCommandLine);
        EXPECT_EQ(cmdLine.LooksUpObject(), c.looksUp);
        EXPECT_EQ(cmdLine.IsLogOnIncomplete(), c.incomplete);
    }
}

TEST(EventwatchCommandLine, TheSuitesSwitchesAndItsOwnAreKnownAndHelped)
{
    const auto& program = CCmdLine::Program();
    const char* known[] = {"eventwatch", "-SSandbox", "/uops", "--password-fd", "3", "-oCollabA", "-T19", "-x", "-R"};
    EXPECT_TRUE(CCmdLine::UnknownSwitch(program, 9, known).IsEmpty());
    const char* unknown[] = {"eventwatch", "-sSandbox", "-q"};
    EXPECT_FALSE(CCmdLine::UnknownSwitch(program, 3, unknown).IsEmpty());
    const std::string help(CCmdLine::HelpText(program));
    for (const char* line : {"-o<object>", "-t<kind>", "-x", "-r", "--password-fd"})
        EXPECT_NE(help.find(line), std::string::npos) << line;
    CCmdLine fd;
    fd.ParseArgs({"eventwatch", "--password-fd", "7", "-oCollabA"});
    EXPECT_EQ(fd.m_nPasswordFd, 7);
    EXPECT_EQ(std::string(fd.m_strObjectName), "CollabA");
}

} // namespace
