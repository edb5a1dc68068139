// The framework's command line: switches arrive without their "-" or "/"
// and flagged, plain arguments as they stand, the last one marked; the
// base takes the first plain argument as the file to open and knows the
// framework's own switches.
#include <afx/ccommandlineinfo.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

class CRecordingInfo : public CCommandLineInfo {
public:
    std::vector<std::string> m_seen;
    void ParseParam(const char* pszParam, BOOL bFlag, BOOL bLast) override
    {
        m_seen.push_back(std::string(bFlag ? "flag:" : "text:") + pszParam + (bLast ? " (last)" : ""));
        CCommandLineInfo::ParseParam(pszParam, bFlag, bLast);
    }
};

} // namespace

TEST(CommandLine, ArgumentsReachParseParamInOrder)
{
    CRecordingInfo info;
    AfxParseCommandLine(info, {"prog", "-sOne", "/uTwo", "file.map", "-"});
    const std::vector<std::string> expected = {"flag:sOne", "flag:uTwo", "text:file.map", "flag: (last)"};
    ASSERT_EQ(info.m_seen.size(), 4u);
    EXPECT_EQ(info.m_seen[0], expected[0]);
    EXPECT_EQ(info.m_seen[1], expected[1]);
    EXPECT_EQ(info.m_seen[2], expected[2]);
    EXPECT_EQ(info.m_seen[3], "flag: (last)");
    EXPECT_EQ(info.m_nShellCommand, CCommandLineInfo::FileOpen) << "a file named on the line is opened";
    EXPECT_STREQ(info.m_strFileName, "file.map");
}

TEST(CommandLine, FrameworkSwitches)
{
    struct Case {
        std::vector<CString> args;
        int command;
        bool embedded;
    };
    const Case cases[] = {
        {{"prog"}, CCommandLineInfo::FileNew, false},
        {{"prog", "-sServer"}, CCommandLineInfo::FileNew, false},
        {{"prog", "/Embedding"}, CCommandLineInfo::FileNew, true},
        {{"prog", "-RegServer"}, CCommandLineInfo::AppRegister, false},
        {{"prog", "/unregserver"}, CCommandLineInfo::AppUnregister, false},
        {{"prog", "-p", "a.map"}, CCommandLineInfo::FilePrint, false},
    };
    for (const Case& c : cases) {
        CCommandLineInfo info;
        AfxParseCommandLine(info, c.args);
        EXPECT_EQ(info.m_nShellCommand, c.command) << c.args.size();
        EXPECT_EQ(info.m_bRunEmbedded != FALSE, c.embedded);
    }
}
