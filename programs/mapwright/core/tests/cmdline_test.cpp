// The command-line record: letters in either case after "-" or "/", values
// glued to the letter, the hidden words, and the suite's password pipe named
// (its reading is the suite's: programs/shared/app/tests).
#include <mapwrightcore/ccmdlineinfomap.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using mapwright::CCmdLineInfoMap;

// One command line and the record it must leave. The rows fill these members by position, and
// eight of them are neighbouring CStrings, so reordering or inserting a member shifts expected
// values without a compile error.
struct Row {
    std::vector<CString> args;
    CString server, user, password, map, project, files, text, fileName;
    int number;
    bool newMap, test, trace, eager;
};

} // namespace

// Values count only when glued to their letter: "-s" followed by "SRV" leaves the server empty and
// makes "SRV" the map file. Switches that share a field overwrite each other, so "-mFirst
// -oSecond" ends with the map "Second", and "-bA.bo;B.bo -dC.bo" keeps just "C.bo".
TEST(MapwrightCmdLine, ArgvToRecord)
{
    const Row rows[] = {
        {{"mapwright", "-sSRV", "-uU", "-pPW"}, "SRV", "U", "PW", "", "", "", "", "", -1, false, false, false, false},
        {{"mapwright", "/SSRV", "/Uadmin"}, "SRV", "admin", "", "", "", "", "", "", -1, false, false, false, false},
        {{"mapwright", "-s", "SRV"}, "", "", "", "", "", "", "", "SRV", -1, false, false, false, false},
        {{"mapwright", "-mFirst", "-oSecond", "-jShop"},
         "",
         "",
         "",
         "Second",
         "Shop",
         "",
         "",
         "",
         -1,
         false,
         false,
         false,
         false},
        {{"mapwright", "-bA.bo;B.bo", "-dC.bo"}, "", "", "", "", "", "C.bo", "", "", -1, false, false, false, false},
        {{"mapwright", "-c12ab", "-eHello", "-n", "-y"},
         "",
         "",
         "",
         "",
         "",
         "",
         "Hello",
         "",
         12,
         true,
         true,
         false,
         false},
        {{"mapwright", "-c-1"}, "", "", "", "", "", "", "", "", -1, false, false, false, false},
        {{"mapwright", "-cxyz"}, "", "", "", "", "", "", "", "", 0, false, false, false, false},
        {{"mapwright", "-xcobaltsnow"}, "", "", "", "", "", "", "", "", -1, false, false, true, false},
        {{"mapwright", "-XTUNDRAFIG"}, "", "", "", "", "", "", "", "", -1, false, false, true, false},
        {{"mapwright", "-xVigilantCommit"}, "", "", "", "", "", "", "", "", -1, false, false, false, true},
        {{"mapwright", "-xSomethingElse"}, "", "", "", "", "", "", "", "", -1, false, false, false, false},
        // An absolute path is a file, not a switch written with "/".
        {{"mapwright", "-sSRV", "/srv/maps/orders.xml"},
         "SRV",
         "",
         "",
         "",
         "",
         "",
         "",
         "/srv/maps/orders.xml",
         -1,
         false,
         false,
         false,
         false},
        {{"mapwright", "/tmp"}, "", "", "", "", "", "", "", "/tmp", -1, false, false, false, false},
    };
    for (const Row& row : rows) {
        // Names a failing row by its first switch. Two rows begin with "-sSRV", so the values in
        // the failure message have to tell those apart.
        SCOPED_TRACE(row.args.size() > 1 ? row.args[1].GetString() : "");
        // A new record for each row, since a flag or name set by one row would otherwise still
        // stand in the next.
        CCmdLineInfoMap info;
        info.ParseArgs(row.args);
        EXPECT_EQ(info.m_strServer, row.server);
        EXPECT_EQ(info.m_strUser, row.user);
        EXPECT_EQ(info.m_strPassword, row.password);
        EXPECT_EQ(info.m_strMapName, row.map);
        EXPECT_EQ(info.m_strProject, row.project);
        EXPECT_EQ(info.m_strTestDataFiles, row.files);
        EXPECT_EQ(info.m_strText, row.text);
        EXPECT_EQ(info.m_strMapFile, row.fileName);
        // The map file is the program's to open, never the framework's.
        EXPECT_TRUE(info.m_strFileName.IsEmpty());
        // Stays FileNew even in the rows that name a map file, because that name goes to
        // m_strMapFile and leaves the framework nothing to open.
        EXPECT_EQ(info.m_nShellCommand, CCommandLineInfo::FileNew);
        EXPECT_TRUE(info.m_strError.IsEmpty()) << info.m_strError.GetString();
        // The number is read up to the first character that is no digit: "12ab" gives 12 and "xyz"
        // gives 0. Without -c it is -1, which "-c-1" gives too, so the two cases look the same
        // afterwards.
        EXPECT_EQ(info.m_nNumber, row.number);
        EXPECT_EQ(info.m_bNewMap, row.newMap);
        EXPECT_EQ(info.m_bTestFlag, row.test);
        EXPECT_EQ(info.m_bVerboseTrace, row.trace);
        EXPECT_EQ(info.m_bEagerSave, row.eager);
    }
}

// The first file is kept and the second is refused by name in m_strError; parsing does not replace
// "a.xml" with "b.xml".
TEST(MapwrightCmdLine, OneMapFileAtATime)
{
    CCmdLineInfoMap info;
    info.ParseArgs({"mapwright", "a.xml", "b.xml"});
    EXPECT_EQ(info.m_strMapFile, "a.xml");
    EXPECT_EQ(info.m_strError, "Only one map file can be opened at a time: b.xml");
}

// In the framework's own parsing "-p" asks for printing, which would change the shell command.
// Here the letter belongs to the password, even with no value glued to it.
TEST(MapwrightCmdLine, PasswordSwitchIsNotThePrintSwitch)
{
    CCmdLineInfoMap info;
    AfxParseCommandLine(info, {"mapwright", "-p"});
    EXPECT_EQ(info.m_nShellCommand, CCommandLineInfo::FileNew) << "an empty -p still starts with a new document";
}

TEST(MapwrightCmdLine, HiddenWordsComeFromTheSettings)
{
    CCmdLineInfoMap info;
    // The first word turns on the verbose trace, the second the eager save. They are set before
    // parsing, which compares against them, again without regard to case: "-xkeepsaving" matches
    // "KeepSaving".
    info.SetHiddenWords("OtherWord", "KeepSaving");
    AfxParseCommandLine(info, {"mapwright", "-xCobaltSnow", "-xkeepsaving"});
    EXPECT_FALSE(info.m_bVerboseTrace) << "a word the setting no longer names does nothing";
    EXPECT_TRUE(info.m_bEagerSave);
}

TEST(MapwrightCmdLine, PasswordThroughADescriptor)
{
    CCmdLineInfoMap info;
    // The 7 stands as an argument of its own, so the parser has to take it together with the
    // switch before it; otherwise it would pass for a file name, as "SRV" does after a bare "-s".
    AfxParseCommandLine(info, {"mapwright", "-sSRV", "-pTyped", "--password-fd", "7"});
    EXPECT_EQ(info.m_nPasswordFd, 7);
    EXPECT_TRUE(info.m_strFileName.IsEmpty()) << "the descriptor number is no file to open";
    EXPECT_TRUE(info.m_strMapFile.IsEmpty()) << "the descriptor number is no map file";
    EXPECT_EQ(info.m_nShellCommand, CCommandLineInfo::FileNew);

    CCmdLineInfoMap missing;
    AfxParseCommandLine(missing, {"mapwright", "--password-fd"});
    EXPECT_FALSE(missing.m_strError.IsEmpty());
    // A second record is needed: the error left in the first would make the next check pass
    // whatever the parser did with "x1".
    CCmdLineInfoMap notNumber;
    AfxParseCommandLine(notNumber, {"mapwright", "--password-fd", "x1"});
    EXPECT_FALSE(notNumber.m_strError.IsEmpty());
}

TEST(MapwrightCmdLine, HelpListsTheSwitches)
{
    const CString text = CCmdLineInfoMap::HelpText();
    // The character after each letter is part of the search: "<" opens a value's placeholder,
    // while a blank follows a switch without one. Find gives -1 when the text is absent and 0 for
    // a match at the very start, hence the comparison with 0.
    for (const char* sw : {"-s<", "-u<", "-p<", "-m<", "-o<", "-j<", "-n ", "-c<", "-e<", "-b<", "-d<", "-t,", "-y ",
                           "-x<", "--password-fd N"})
        EXPECT_GE(text.Find(sw), 0) << sw;
}

TEST(MapwrightCmdLine, UnknownSwitchesAreFoundBeforeStartUp)
{
    struct Case {
        std::vector<const char*> args;
        const char* pszUnknown;
    };
    // An empty result means that no argument was refused. The accepted forms include
    // "--password-fd=3" with its number joined on, capital letters, the framework's words such as
    // "-Embedding", and an absolute path.
    const Case cases[] = {
        {{"mapwright", "-sSRV", "-uU", "-xCobaltSnow", "--password-fd", "7"}, ""},
        {{"mapwright", "--password-fd=3", "--help", "-N", "-Embedding", "/home/map.xml"}, ""},
        {{"mapwright", "-sSRV", "-q"}, "-q"},
        {{"mapwright", "--bogus"}, "--bogus"},
        {{"mapwright", "-register", "-Zap"}, "-Zap"},
    };
    // The check is static and takes the raw argument count and array, so it needs no record.
    // Unlike main's argv, this array has no null pointer after its last entry, so the count alone
    // marks its end.
    for (const Case& c : cases)
        EXPECT_EQ(CCmdLineInfoMap::UnknownSwitch(static_cast<int>(c.args.size()), c.args.data()), c.pszUnknown)
            << c.args.back();
}
