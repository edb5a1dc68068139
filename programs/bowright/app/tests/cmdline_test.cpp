// Bowright's command line: its own switches beside the suite's, the switch
// letter in either case with the value's case kept, the number of -c, and
// the letters the suite's main refuses.
#include <bowrightapp/ccmdline.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using bowright::CCmdLine;

// Holds std::string copies, so the result outlives the command line object it was read from. The
// tables below fill it by position: object, project, new, number, text. The object comes first
// even where the arguments give -j before -o.
struct Parsed {
    std::string object;
    std::string project;
    bool bNew;
    int nNumber;
    std::string text;
};

Parsed Parse(const std::vector<const char*>& args)
{
    // The program's name takes the first place, as argv[0] would, so the switches of a case start
    // at the second.
    std::vector<CString> all = {"bowright"};
    for (const char* pszArg : args)
        all.emplace_back(pszArg);
    CCmdLine cmdLine;
    cmdLine.ParseArgs(all);
    return {cmdLine.m_strObject.GetString(), cmdLine.m_strProject.GetString(), cmdLine.m_bNew, cmdLine.m_nNumber,
            cmdLine.m_strText.GetString()};
}

TEST(BowrightCommandLine, SwitchesAreReadWithTheirValues)
{
    struct Case {
        std::vector<const char*> args;
        Parsed expected;
    };
    // A number of -1 is also what the rows without -c expect. "-c12x" gives -1 and not 12: digits
    // followed by something else are dropped whole.
    const Case cases[] = {
        {{"-jSample", "-oOrder"}, {"Order", "Sample", false, -1, ""}},
        // Only the letter is lower-cased.
        {{"-JOne", "-OTwo"}, {"Two", "One", false, -1, ""}},
        {{"/jOne", "/n"}, {"", "One", true, -1, ""}},
        {{"-c7"}, {"", "", false, 7, ""}},
        {{"-c-1"}, {"", "", false, -1, ""}},
        {{"-c12x"}, {"", "", false, -1, ""}},
        {{"-bSome Text", "-n"}, {"", "", true, -1, "Some Text"}},
        // The server switches are taken and change nothing of the program's.
        {{"-sServer", "-uUser", "-pSecret", "-oA"}, {"A", "", false, -1, ""}},
    };
    for (const Case& c : cases) {
        std::string strTrace;
        for (const char* pszArg : c.args)
            strTrace += std::string(pszArg) + " ";
        SCOPED_TRACE(strTrace);
        const Parsed got = Parse(c.args);
        EXPECT_EQ(got.object, c.expected.object);
        EXPECT_EQ(got.project, c.expected.project);
        EXPECT_EQ(got.bNew, c.expected.bNew);
        EXPECT_EQ(got.nNumber, c.expected.nNumber);
        EXPECT_EQ(got.text, c.expected.text);
    }
}

TEST(BowrightCommandLine, OnlyTheLettersOJNSUPBCAreSwitches)
{
    const char* const known[] = {"-o", "-j", "-n", "-s", "-u", "-p", "-b", "-c", "-O", "-N"};
    for (const char* pszSwitch : known) {
        const char* argv[] = {"bowright", pszSwitch};
        // The count of 2 includes the program's name. An empty answer means that no argument was
        // refused.
        EXPECT_TRUE(suite::CSuiteCommandLine::UnknownSwitch(CCmdLine::Program(), 2, argv).IsEmpty()) << pszSwitch;
    }
    const char* const unknown[] = {"-x", "-m", "-w", "-Q", "-a"};
    for (const char* pszSwitch : unknown) {
        const char* argv[] = {"bowright", "-jSample", pszSwitch};
        // The answer is the refused argument itself, dash and letter case included. The known
        // -jSample in front shows that the search goes on past accepted switches.
        EXPECT_EQ(suite::CSuiteCommandLine::UnknownSwitch(CCmdLine::Program(), 3, argv), pszSwitch);
    }
}

} // namespace
