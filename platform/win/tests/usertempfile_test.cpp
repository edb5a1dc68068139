// The private temporary file: its folder and file modes, where it is made,
// the names it refuses, and that nothing stays behind.
#include <win/usertempfile.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// lstat looks at the entry itself, so a symbolic link would not pass for its target. The mask also
// keeps the setuid, setgid and sticky bits, and a missing entry gives 0, which matches neither
// 0700 nor 0600.
unsigned Mode(const std::string& path)
{
    struct stat st {};
    return ::lstat(path.c_str(), &st) == 0 ? st.st_mode & 07777u : 0u;
}

// TMPDIR points at a scratch folder of the test's own while it runs.
class UserTempFileTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        const char* pszTmp = std::getenv("TMPDIR");
        // Copied because setenv may invalidate the pointer getenv gave. An unset and an empty
        // TMPDIR are both kept as empty, and TearDown leaves both unset.
        m_strSaved = pszTmp != nullptr ? pszTmp : "";
        std::string templ = (m_strSaved.empty() ? std::string("/tmp") : m_strSaved) + "/privatetemp.XXXXXX";
        // mkdtemp writes the chosen name over the X's in templ, so m_dir can be taken only
        // afterwards.
        ASSERT_NE(::mkdtemp(templ.data()), nullptr);
        m_dir = templ;
        ::setenv("TMPDIR", m_dir.c_str(), 1);
    }
    void TearDown() override
    {
        if (m_strSaved.empty())
            ::unsetenv("TMPDIR");
        else
            ::setenv("TMPDIR", m_strSaved.c_str(), 1);
        // With an error code remove_all reports a failure instead of throwing out of TearDown.
        std::error_code ec;
        fs::remove_all(m_dir, ec);
    }
    bool ScratchIsEmpty() const { return fs::is_empty(m_dir); }

    std::string m_strSaved;
    fs::path m_dir;
};

TEST_F(UserTempFileTest, IsTheUsersAloneUnderTmpdirAndGoesWithTheObject)
{
    std::string folder;
    std::string path;
    {
        CUserTempFile file("suitetest");
        // The length is given because the text holds a NUL: 3 bytes, the NUL and 4 more make 8,
        // where a length found by searching for the NUL would be 3.
        ASSERT_TRUE(file.Create("Orders.xml", CString("<a>\0</a>", 8)));
        folder = file.GetFolder();
        path = file.GetPath();
        EXPECT_EQ(path, folder + "/Orders.xml");
        EXPECT_EQ(fs::path(folder).parent_path(), m_dir);
        // rfind from position 0 can match only at the start, so this is a prefix test.
        EXPECT_EQ(fs::path(folder).filename().string().rfind("suitetest-", 0), 0u);
        EXPECT_EQ(Mode(folder), 0700u);
        EXPECT_EQ(Mode(path), 0600u);
        CString strText;
        ASSERT_TRUE(file.Read(strText));
        EXPECT_EQ(strText.GetLength(), 8) << "every byte comes back, a NUL too";
        // Another file of the same name gets a folder of its own.
        CUserTempFile other("suitetest");
        ASSERT_TRUE(other.Create("Orders.xml", "<b/>"));
        EXPECT_NE(other.GetFolder(), folder);
        // A second Create of the same object leaves no first file behind.
        const std::string firstFolder = other.GetFolder();
        ASSERT_TRUE(other.Create("Next.xml", "<c/>"));
        EXPECT_FALSE(fs::exists(firstFolder));
    }
    EXPECT_FALSE(fs::exists(path));
    EXPECT_TRUE(ScratchIsEmpty()) << "the folders went too";
}

TEST_F(UserTempFileTest, RefusesNamesThatLeaveItsFolderAndLeavesNothing)
{
    CUserTempFile file("suitetest");
    // The empty name and the two dot names are refused by comparison, the other three for their
    // slash. Create checks before it makes a folder, which is why the scratch folder stays empty.
    for (const char* pszName : {"", "../x.xml", "a/b.xml", "/etc/x", "..", "."}) {
        SCOPED_TRACE(pszName);
        EXPECT_FALSE(file.Create(pszName, "<a/>"));
        EXPECT_TRUE(file.GetPath().empty());
        CString strText;
        EXPECT_FALSE(file.Read(strText));
    }
    EXPECT_TRUE(ScratchIsEmpty());
}

TEST_F(UserTempFileTest, FailsWithoutATempFolderAndRemoveEndsEarly)
{
    CUserTempFile file("suitetest");
    ::setenv("TMPDIR", (m_dir / "missing").c_str(), 1);
    // mkdtemp does not create missing parents, so it fails and the folder name is never set.
    EXPECT_FALSE(file.Create("a.txt", "x"));
    EXPECT_TRUE(file.GetFolder().empty());
    ::setenv("TMPDIR", m_dir.c_str(), 1);
    ASSERT_TRUE(file.Create("a.txt", "x"));
    // The destructor calls Remove again later; with both names cleared that does nothing.
    file.Remove();
    EXPECT_TRUE(file.GetPath().empty());
    EXPECT_TRUE(ScratchIsEmpty());
}

} // namespace
