// Relwright's command line: each argument read on its own (a switch is
// never found inside another one's value), the kind of the new
// relationship, the document file, a switch's value in the next argument,
// and the unknown switch.
#include <relwrightapp/ccommandline.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using relwright::CCommandLine;

TEST(RelwrightCommandLine, ArgumentsGiveProjectKindNewAndFile)
{
    const struct {
        std::vector<const char*> argv;
        const char* project;
        const char* kind;
        bool isNew;
        bool isStatic;
        const char* file;
    } cases[] = {
        {{"-jSample", "-tstatic", "-n"}, "Sample", "static", true, true, ""},
        {{"-jSample", "-n"}, "Sample", "dynamic", true, false, ""},
        {{"-jSample", "-tdynamic", "-n"}, "Sample", "dynamic", true, false, ""},
        // A project whose name holds "-n" starts nothing.
        {{"-jre-new"}, "re-new", "dynamic", false, false, ""},
        {{"-jP", "-tx-n"}, "P", "x-n", false, true, ""},
        {{"-n"}, "", "dynamic", true, false, ""},
        {{"-jSample", "rels.doc"}, "Sample", "dynamic", false, false, "rels.doc"},
        // A value may be the next argument, as long as it is no switch.
        {{"-j", "Sales", "-n"}, "Sales", "dynamic", true, false, ""},
        {{"-J", "Sales", "-t", "static", "-n"}, "Sales", "static", true, true, ""},
        {{"-j", "-n", "rels.doc"}, "", "dynamic", true, false, "rels.doc"},
        {{"-jSales", "Other"}, "Sales", "dynamic", false, false, "Other"},
        {{"-t"}, "", "", false, true, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.argv.front());
        std::vector<CString> args{"relwright"};
        for (const char* a : c.argv)
            args.emplace_back(a);
        CCommandLine cmd;
        cmd.ParseArgs(args);
        EXPECT_STREQ(cmd.m_strProject, c.project);
        EXPECT_STREQ(cmd.m_strKind, c.kind);
        EXPECT_EQ(cmd.m_bNew, c.isNew);
        EXPECT_EQ(cmd.NewIsStatic(), c.isStatic);
        EXPECT_STREQ(cmd.m_strFileName, c.file);
        EXPECT_TRUE(cmd.m_strError.IsEmpty());
    }
    const char* unknown[] = {"relwright", "-jSample", "-x"};
    EXPECT_STREQ(CCommandLine::UnknownSwitch(CCommandLine::Program(), 3, unknown), "-x");
    const char* known[] = {"relwright", "-jSample", "-tstatic", "-n"};
    EXPECT_TRUE(CCommandLine::UnknownSwitch(CCommandLine::Program(), 4, known).IsEmpty());
}

} // namespace
