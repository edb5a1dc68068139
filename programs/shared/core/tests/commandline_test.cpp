// The suite's command line on a program with switches of its own: the
// suite's switches and the program's in either case after "-" or "/", the
// values glued to the letter, an absolute path a file, the password
// descriptor, the help text and the switches refused before start-up.
#include <suiteprogramcore/csuitecommandline.h>

#include <gtest/gtest.h>

#include <vector>

namespace {

using suite::CSuiteCommandLine;
using suite::ProgramCommandLine;

// A program with two switches of its own: -n (a flag) and -o<name>.
const ProgramCommandLine& Program()
{
    static const ProgramCommandLine s_program = [] {
        ProgramCommandLine program;
        program.pszProgram = "tool";
        program.pszUsage = "[switches] [file]";
        program.pszPurpose = "Does what a tool does.";
        program.pszLetters = "no";
        program.pszProjectHelp = "the project to open things of";
        program.switches = {{"-n", "a new thing"}, {"-o<name>", "the thing to open"}};
        program.pszNotes = "A note at the end.\n";
        return program;
    }();
    return s_program;
}

class CToolCommandLine : public CSuiteCommandLine {
public:
    CToolCommandLine() : CSuiteCommandLine(Program()) {}

    bool m_bNew = false;
    CString m_strObject;

protected:
    bool ParseOwnSwitch(char cLetter, const CString& strValue) override
    {
        if (cLetter == 'n')
            m_bNew = true;
        else if (cLetter == 'o')
            m_strObject = strValue;
        else
            return false;
        return true;
    }
};

} // namespace

TEST(SuiteCommandLine, SuiteAndProgramSwitchesFillTheRecord)
{
    struct Case {
        std::vector<CString> args;
        const char *pszServer, *pszUser, *pszPassword, *pszProject, *pszObject;
        bool bNew;
        const char* pszFile;
    };
    const Case cases[] = {
        {{"tool", "-sSRV", "-uU", "-pPW", "-jP"}, "SRV", "U", "PW", "P", "", false, ""},
        {{"tool", "/SSRV", "/Uadmin", "/JShop", "/OOrders", "/N"}, "SRV", "admin", "", "Shop", "Orders", true, ""},
        // A value apart from its letter is no value: it is the file.
        {{"tool", "-s", "SRV"}, "", "", "", "", "", false, "SRV"},
        // An absolute path is a file, not a switch written with "/".
        {{"tool", "-sSRV", "/srv/maps/orders.xml"}, "SRV", "", "", "", "", false, "/srv/maps/orders.xml"},
        {{"tool", "/tmp"}, "", "", "", "", "", false, "/tmp"},
        {{"tool", "-nope", "-oA", "-OB"}, "", "", "", "", "B", true, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args.size() > 1 ? c.args[1].GetString() : "");
        CToolCommandLine cmd;
        cmd.ParseArgs(c.args);
        EXPECT_EQ(cmd.m_strServer, c.pszServer);
        EXPECT_EQ(cmd.m_strUser, c.pszUser);
        EXPECT_EQ(cmd.m_strPassword, c.pszPassword);
        EXPECT_EQ(cmd.m_strProject, c.pszProject);
        EXPECT_EQ(cmd.m_strObject, c.pszObject);
        EXPECT_EQ(cmd.m_bNew, c.bNew);
        EXPECT_EQ(cmd.m_strFileName, c.pszFile);
        EXPECT_TRUE(cmd.m_strError.IsEmpty()) << cmd.m_strError.GetString();
    }
}

TEST(SuiteCommandLine, PasswordSwitchIsNotThePrintSwitch)
{
    CToolCommandLine cmd;
    AfxParseCommandLine(cmd, {"tool", "-p"});
    EXPECT_EQ(cmd.m_nShellCommand, CCommandLineInfo::FileNew) << "an empty -p still starts with a new document";
}

TEST(SuiteCommandLine, PasswordDescriptorIsANumberAndNoFile)
{
    CToolCommandLine cmd;
    AfxParseCommandLine(cmd, {"tool", "-sSRV", "-pTyped", "--password-fd", "7"});
    EXPECT_EQ(cmd.m_nPasswordFd, 7);
    EXPECT_TRUE(cmd.m_strFileName.IsEmpty()) << "the descriptor number is no file to open";
    EXPECT_EQ(cmd.m_nShellCommand, CCommandLineInfo::FileNew);
    EXPECT_TRUE(cmd.m_strError.IsEmpty());

    CToolCommandLine glued;
    AfxParseCommandLine(glued, {"tool", "--password-fd=5"});
    EXPECT_EQ(glued.m_nPasswordFd, 5);

    for (const std::vector<CString>& args : std::vector<std::vector<CString>>{
             {"tool", "--password-fd"}, {"tool", "--password-fd", "x1"}, {"tool", "--password-fd=", "-sSRV"}}) {
        CToolCommandLine bad;
        AfxParseCommandLine(bad, args);
        EXPECT_FALSE(bad.m_strError.IsEmpty()) << args[1].GetString();
    }
}

TEST(SuiteCommandLine, HelpListsTheSuitesAndTheProgramsSwitches)
{
    const CString text = CSuiteCommandLine::HelpText(Program());
    EXPECT_EQ(text.Find("Usage: tool [switches] [file]\nDoes what a tool does.\n"), 0) << text.GetString();
    for (const char* sw : {"-s<", "-u<", "-p<", "-j<project>", "the project to open things of", "-n ", "-o<name>",
                           "--password-fd N", "--help", "A note at the end."})
        EXPECT_GE(text.Find(sw), 0) << sw;

    // A program that does not log on with them does not list -s, -u and -p.
    ProgramCommandLine quiet = Program();
    quiet.bListsServerSwitches = false;
    const CString quietText = CSuiteCommandLine::HelpText(quiet);
    EXPECT_LT(quietText.Find("-s<"), 0);
    EXPECT_GE(quietText.Find("--password-fd N"), 0);

    // Nor -j, one that has no use for a project.
    ProgramCommandLine noProject = Program();
    noProject.pszProjectHelp = nullptr;
    EXPECT_LT(CSuiteCommandLine::HelpText(noProject).Find("-j<"), 0);
}

TEST(SuiteCommandLine, UnknownSwitchesAndBadDescriptorsAreFoundBeforeStartUp)
{
    struct Case {
        std::vector<const char*> args;
        const char* pszUnknown;
        bool bFdError;
    };
    const Case cases[] = {
        {{"tool", "-sSRV", "-uU", "-jP", "--password-fd", "7"}, "", false},
        {{"tool", "--password-fd=3", "--help", "-N", "-Embedding", "/home/map.xml"}, "", false},
        {{"tool", "-sSRV", "-q"}, "-q", false},
        {{"tool", "--bogus"}, "--bogus", false},
        {{"tool", "-register", "-Zap"}, "-Zap", false},
        {{"tool", "/sSRV", "/U", "/Zap"}, "/Zap", false},
        {{"tool", "/-password-fd", "5", "/q", "/home/q"}, "/q", false},
        {{"tool", "--password-fd"}, "", true},
        {{"tool", "--password-fd", "-sSRV"}, "", true},
        {{"tool", "--password-fd=x"}, "", true},
    };
    for (const Case& c : cases) {
        const int argc = static_cast<int>(c.args.size());
        EXPECT_EQ(CSuiteCommandLine::UnknownSwitch(Program(), argc, c.args.data()), c.pszUnknown) << c.args.back();
        EXPECT_EQ(!CSuiteCommandLine::PasswordFdError(argc, c.args.data()).IsEmpty(), c.bFdError) << c.args.back();
    }
}

// The check before start-up and the parse read "--password-fd" alike, also
// when it is written as a switch with "/" ("/-password-fd"); a "/" argument
// that is an absolute path is a file for both.
TEST(SuiteCommandLine, PasswordDescriptorCheckAndParseAgree)
{
    struct Case {
        std::vector<const char*> args;
        bool bError;
    };
    const Case cases[] = {
        {{"tool", "--password-fd", "7"}, false}, {{"tool", "/-password-fd", "7"}, false},
        {{"tool", "/-password-fd=4"}, false},    {{"tool", "/-password-fd=/home/x"}, false},
        {{"tool", "--password-fd"}, true},       {{"tool", "/-password-fd"}, true},
        {{"tool", "/-password-fd=x"}, true},     {{"tool", "/-password-fd", "-sSRV"}, true},
    };
    for (const Case& c : cases) {
        const int argc = static_cast<int>(c.args.size());
        EXPECT_EQ(!CSuiteCommandLine::PasswordFdError(argc, c.args.data()).IsEmpty(), c.bError) << c.args[1];
        CToolCommandLine cmd;
        cmd.ParseArgs(std::vector<CString>(c.args.begin(), c.args.end()));
        EXPECT_EQ(!cmd.m_strError.IsEmpty(), c.bError) << c.args[1];
    }
}
