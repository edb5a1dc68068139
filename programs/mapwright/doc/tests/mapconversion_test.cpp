// The converter run: the real mapconvert from the program folder, and stand-in
// converters in a folder of the test that fail, write nothing or record how
// they were started.
#include <mapwrightdoc/mapconversion.h>

#include <gtest/gtest.h>
#include <testsupport/files.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

std::string ReadText(const fs::path& path)
{
    return testsupport::ReadFile(path);
}

class MapConversionTest : public testing::Test {
protected:
    void SetUp() override
    {
        // The process id keeps test programs running side by side apart. The prefix differs from
        // "mapconvert-", so LeftoverFolders does not count this folder.
        m_scratch = fs::temp_directory_path() / ("conversiontest-" + std::to_string(::getpid()));
        fs::create_directories(m_scratch / "programs");
        m_source = m_scratch / "order-1.0.0.ztm";
        // copy_file fails if the target exists, so each test depends on TearDown having removed
        // the folder of the one before.
        fs::copy_file(fs::path(MAPCONVERT_FIXTURES) / "order-1.0.0.ztm", m_source);
    }
    void TearDown() override { fs::remove_all(m_scratch); }

    // A stand-in converter in the test's program folder.
    CString StandIn(const std::string& script)
    {
        const fs::path program = m_scratch / "programs" / "mapconvert";
        // The stream is a temporary that closes at the end of this statement, so the script is
        // complete and no longer open for writing when it is started.
        std::ofstream(program) << "#!/bin/sh\n" << script;
        fs::permissions(program, fs::perms::owner_all);
        // The slash at the end is needed: the program's name is appended directly to the folder.
        return (m_scratch / "programs").string().c_str() + CString("/");
    }

    // Private folders the runs left behind in the temporary folder.
    static int LeftoverFolders()
    {
        // Counts by name prefix in the shared temporary folder. Callers compare the number before
        // and after a run, so folders that were there already do not matter.
        int n = 0;
        for (const auto& entry : fs::directory_iterator(fs::temp_directory_path()))
            if (entry.path().filename().string().rfind("mapconvert-", 0) == 0)
                ++n;
        return n;
    }

    fs::path m_scratch;
    fs::path m_source;
};

TEST_F(MapConversionTest, TheConverterRunsWithItsArgumentVectorInAPrivateFolder)
{
    // Kept outside the private folder, which is gone once the run object is. The script writes its
    // own path, the three arguments and the working folder, one per line, then copies the input,
    // $2, to the output, $3.
    const fs::path record = m_scratch / "args.txt";
    const CString folder = StandIn("for a in \"$0\" \"$@\"; do echo \"$a\"; done > '" + record.string() +
                                   "'\npwd >> '" + record.string() + "'\ncat \"$2\" > \"$3\"\n");
    const int nBefore = LeftoverFolders();
    {
        // The object lives in a block of its own because its end removes the private folder; the
        // last count must come after that.
        mapwright::CMapConversion run;
        int nPumps = 0;
        ASSERT_TRUE(run.Run(folder, m_source.c_str(), [&] { ++nPumps; })) << run.GetError().GetString();
        const std::string privateFolder = run.GetFolder();
        struct stat st {};
        ASSERT_EQ(::stat(privateFolder.c_str(), &st), 0);
        // The mask leaves the permission bits: access for the owner and nobody else.
        EXPECT_EQ(st.st_mode & 0777, 0700u);

        std::istringstream lines(ReadText(record));
        std::string program, flag, input, output, cwd;
        std::getline(lines, program);
        std::getline(lines, flag);
        std::getline(lines, input);
        std::getline(lines, output);
        std::getline(lines, cwd);
        EXPECT_EQ(program, std::string(folder) + "mapconvert"); // by absolute path
        EXPECT_EQ(flag, "-ztm4");
        EXPECT_EQ(input, privateFolder + "/input.ztm");
        EXPECT_EQ(output, privateFolder + "/output.ztm");
        EXPECT_EQ(cwd, privateFolder);
        EXPECT_EQ(std::string(run.GetOutputPath()), output);
        EXPECT_EQ(ReadText(output), ReadText(m_source));
        EXPECT_FALSE(fs::exists(input)); // the copy goes once the converter ended
    }
    EXPECT_EQ(LeftoverFolders(), nBefore); // and the folder with the object
}

TEST_F(MapConversionTest, AFailingOrSilentConverterGivesAClearErrorAndLeavesNothing)
{
    // The expected text is compared as a prefix, so a message may go on after it. The first script
    // shows that the exit code and the error output both reach the message; the third kills its
    // own shell, so there is no exit code to report.
    struct Case {
        const char* pszName;
        std::string script; // empty: no converter at all
        const char* pszError;
    } cases[] = {
        {"exit code", "echo 'cannot parse the map' >&2\nexit 3\n",
         "The converter failed (exit code 3): cannot parse the map."},
        {"no output", "exit 0\n", "The converter wrote no map."},
        {"killed", "kill -9 $$\n", "The converter ended abnormally."},
        {"missing", "", "The converter is missing"},
    };
    const int nBefore = LeftoverFolders();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pszName);
        // Takes away the previous case's script; otherwise "missing" would still find the one from
        // "killed". On the first pass there is nothing to remove, which is no error.
        fs::remove(m_scratch / "programs" / "mapconvert");
        const CString folder =
            c.script.empty() ? CString((m_scratch / "programs").string().c_str()) + "/" : StandIn(c.script);
        mapwright::CMapConversion run;
        EXPECT_FALSE(run.Run(folder, m_source.c_str()));
        EXPECT_TRUE(run.GetOutputPath().IsEmpty());
        EXPECT_EQ(std::string(run.GetError()).rfind(c.pszError, 0), 0u) << run.GetError().GetString();
        // The run object still exists here, so a failed run has to remove its folder itself and
        // not leave that to the destructor.
        EXPECT_EQ(LeftoverFolders(), nBefore);
    }
}

TEST_F(MapConversionTest, TheSuitesConverterConvertsTheFixture)
{
    const char* bin = std::getenv("SUITE_TEST_BIN");
    // Checked first because a CString is built from the pointer below.
    ASSERT_NE(bin, nullptr);
    mapwright::CMapConversion run;
    ASSERT_TRUE(run.Run(CString(bin) + "/", m_source.c_str())) << run.GetError().GetString();
    const std::string text = ReadText(run.GetOutputPath().GetString());
    EXPECT_NE(text.find("FormatVersion=\"4.2.0\""), std::string::npos);
    EXPECT_NE(text.find("<Path>Src.Order.Id</Path>"), std::string::npos);
}

} // namespace
