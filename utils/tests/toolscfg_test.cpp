// The tools configuration file beside the programs, read and written
// through the profile-file layer.
#include <utils/utilfunc.h>

#include <win/fileapi.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>

#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// The file lives in the shared program folder: keep what was there and put
// it back (or remove the file) afterwards.
class ToolsCfgTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_path = CUtilFunc::GetToolsConfigureFilePath().GetString();
        if (fs::exists(m_path)) {
            std::ifstream in(m_path, std::ios::binary);
            std::ostringstream text;
            // Streaming an empty file sets the stream's fail bit but still leaves an empty text,
            // so an empty file is saved as an empty string.
            text << in.rdbuf();
            m_saved = text.str();
        }
    }
    void TearDown() override
    {
        // Tests whether a value is held, not whether the text is empty: a file that was there but
        // empty is written back empty, and one that was not there is removed.
        if (m_saved)
            std::ofstream(m_path, std::ios::binary | std::ios::trunc) << *m_saved;
        else
            fs::remove(m_path);
    }

    std::string m_path;
    // No value means there was no file before the test.
    std::optional<std::string> m_saved;
};

} // namespace

// The file stays beside the program wherever the process's working folder
// is: a value written from another folder lands there, and none in that
// folder.
TEST_F(ToolsCfgTest, PathIsBesideTheProgramFromAnyWorkingFolder)
{
    EXPECT_EQ(AfxGetProgramFolder() + "/zttools.cfg", m_path);
    const char* pszTmp = std::getenv("TMPDIR");
    // An unset or empty TMPDIR falls back to /tmp. The process id keeps runs side by side out of
    // each other's folder.
    const fs::path elsewhere =
        fs::path(pszTmp != nullptr && *pszTmp != '\0' ? pszTmp : "/tmp") / ("toolscfg-" + std::to_string(getpid()));
    fs::create_directories(elsewhere);
    const fs::path before = fs::current_path();
    fs::current_path(elsewhere);
    // Without the old file, its existence further down proves that the write from the other folder
    // created it.
    fs::remove(m_path);
    // While the working folder is changed, results are merely collected. The checks wait until it
    // is restored, so a failing one can't leave the process in a folder that is about to be
    // deleted.
    const CString path = CUtilFunc::GetToolsConfigureFilePath();
    const int nWritten = CUtilFunc::SetToolsCfgProperty("Designer", "Theme", "dark");
    const bool bInWorkingFolder = fs::exists(elsewhere / "zttools.cfg");
    fs::current_path(before);
    fs::remove_all(elsewhere);
    EXPECT_EQ(std::string(path.GetString()), m_path);
    EXPECT_NE(nWritten, 0);
    EXPECT_TRUE(fs::exists(m_path));
    EXPECT_FALSE(bInWorkingFolder);
}

TEST_F(ToolsCfgTest, ValuesRoundTripAndMissingOnesGiveTheDefault)
{
    fs::remove(m_path);
    // The preset text shows that a missing entry overwrites the caller's string with the default.
    CString value = "junk";
    // The result is the length of the text without its terminator: 5 for "plain", whether it came
    // from the file or from the default.
    EXPECT_EQ(5ul, CUtilFunc::GetToolsCfgProperty("Designer", "Theme", "plain", value));
    EXPECT_EQ(CString("plain"), value);

    EXPECT_NE(0, CUtilFunc::SetToolsCfgProperty("Designer", "Theme", "dark blue"));
    EXPECT_NE(0, CUtilFunc::SetToolsCfgProperty("Designer", "Width", "800"));
    // The same key in a second section must not touch the first one, which the reads below
    // confirm.
    EXPECT_NE(0, CUtilFunc::SetToolsCfgProperty("Monitor", "Theme", "light"));
    EXPECT_TRUE(fs::exists(m_path));

    EXPECT_EQ(9ul, CUtilFunc::GetToolsCfgProperty("Designer", "Theme", "plain", value));
    EXPECT_EQ(CString("dark blue"), value);
    // Section and key names match without regard to case: "designer" and "WIDTH" find the 800
    // stored under "Designer" and "Width".
    EXPECT_EQ(3ul, CUtilFunc::GetToolsCfgProperty("designer", "WIDTH", "0", value));
    EXPECT_EQ(CString("800"), value);
    EXPECT_EQ(5ul, CUtilFunc::GetToolsCfgProperty("Monitor", "Theme", "plain", value));
    EXPECT_EQ(CString("light"), value);
    // An empty default gives length 0 and must also clear the "light" left in value by the
    // previous read.
    EXPECT_EQ(0ul, CUtilFunc::GetToolsCfgProperty("Monitor", "Missing", "", value));
    EXPECT_TRUE(value.IsEmpty());

    // Writing an existing key replaces its value whole: 5 characters come back, with nothing left
    // of the 9 of "dark blue". The neighbouring Width keeps its value.
    EXPECT_NE(0, CUtilFunc::SetToolsCfgProperty("Designer", "Theme", "solar"));
    EXPECT_EQ(5ul, CUtilFunc::GetToolsCfgProperty("Designer", "Theme", "plain", value));
    EXPECT_EQ(CString("solar"), value);
    EXPECT_EQ(3ul, CUtilFunc::GetToolsCfgProperty("Designer", "Width", "0", value));
}
