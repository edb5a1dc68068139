// Private profile files: reading with Windows' trimming, quoting, listing and
// truncation rules, and writes that leave the rest of the file untouched.
#include <win/profile.h>
#include <win/winerror.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include <sys/stat.h>

namespace fs = std::filesystem;

namespace {

// Reads depend on the details here: blanks around "Name" and its value, a line without '=', and a
// ';' after the value of "Home". The listing test also hard-codes the order and the byte count of
// these names, so a key added to [General] changes its expected 54 bytes.
const char* const kSample = "; settings of the tool\n"
                            "[General]\n"
                            "  Name = My Tool  \n"
                            "Quoted=\"  spaced  \"\n"
                            "Single='x'\n"
                            "Empty=\n"
                            "NoEquals\n"
                            "Number=42\n"
                            "Negative=-7\n"
                            "Hex=0x10\n"
                            "\n"
                            "; paths below\n"
                            "[Paths]\n"
                            "Home=/home/user ; not a comment\n";

class ProfileTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        const char* tmp = std::getenv("TMPDIR");
        std::string templ = std::string(tmp ? tmp : "/tmp") + "/initest.XXXXXX";
        // mkdtemp replaces the X characters in place, which is why it gets the string's writable
        // buffer and why m_dir is taken from templ only afterwards.
        ASSERT_NE(mkdtemp(templ.data()), nullptr);
        m_dir = templ;
        m_file = (m_dir / "tool.ini").string();
    }
    void TearDown() override
    {
        std::error_code ec;
        // The error_code overload keeps a failed removal from throwing out of TearDown.
        fs::remove_all(m_dir, ec);
    }
    // Binary mode keeps "\r\n" and "\n" exactly as given. The stream closes at the end of the
    // function, so the text is on disk before a profile call opens the file.
    void WriteFile(const std::string& text) const
    {
        std::ofstream out(m_file, std::ios::binary);
        out << text;
    }
    std::string ReadFile() const
    {
        std::ifstream in(m_file, std::ios::binary);
        std::stringstream ss;
        ss << in.rdbuf();
        return ss.str();
    }
    // Fits single values only: the returned count is compared with strlen, which would stop at the
    // first NUL of a name list. A null def is passed on as it is.
    std::string Get(const char* app, const char* key, const char* def = "dflt") const
    {
        char buf[128];
        const DWORD n = GetPrivateProfileStringA(app, key, def, buf, sizeof buf, m_file.c_str());
        EXPECT_EQ(std::strlen(buf), n);
        return buf;
    }

    fs::path m_dir;
    std::string m_file;
};

TEST_F(ProfileTest, ReadsValuesWithWindowsRulesForLfAndCrLf)
{
    struct Case {
        const char* app;
        const char* key;
        const char* def;
        const char* expected;
    };
    const Case cases[] = {
        {"General", "Name", "d", "My Tool"},      // blanks around key and value trimmed
        {"GENERAL", "name", "d", "My Tool"},      // names are case-insensitive
        {"General", "Quoted", "d", "  spaced  "}, // quotes stripped, inner blanks kept
        {"General", "Single", "d", "x"},
        {"General", "Empty", "d", ""}, // present but empty: not the default
        {"General", "NoEquals", "d", "d"},
        {"General", "Missing", "dflt  ", "dflt"}, // default loses trailing blanks
        {"General", "Missing", nullptr, ""},
        {"Nowhere", "Name", "d", "d"},
        {"Paths", "Home", "d", "/home/user ; not a comment"},
    };
    // Builds the same sample with each "\n" turned into "\r\n". A reader that left the '\r' on a
    // value would fail the same table in the second round.
    std::string crlf;
    for (const char* p = kSample; *p; ++p)
        crlf += *p == '\n' ? std::string("\r\n") : std::string(1, *p);
    for (const std::string& text : {std::string(kSample), crlf}) {
        WriteFile(text);
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.app) + "/" + c.key + (text.size() > std::strlen(kSample) ? " CRLF" : " LF"));
            EXPECT_EQ(c.expected, Get(c.app, c.key, c.def));
        }
        EXPECT_EQ(42u, GetPrivateProfileIntA("general", "number", 5, m_file.c_str()));
        // The function returns an unsigned type, so -7 comes back as its 32-bit wraparound,
        // 4294967289.
        EXPECT_EQ(static_cast<UINT>(-7), GetPrivateProfileIntA("General", "Negative", 5, m_file.c_str()));
        // Conversion is decimal and stops at the 'x', so "0x10" gives 0 and not the default 5. An
        // empty value has no number at all and does give the default, although the string read
        // returns "" for the same key.
        EXPECT_EQ(0u, GetPrivateProfileIntA("General", "Hex", 5, m_file.c_str()));
        EXPECT_EQ(5u, GetPrivateProfileIntA("General", "Empty", 5, m_file.c_str()));
        EXPECT_EQ(5u, GetPrivateProfileIntA("General", "Missing", 5, m_file.c_str()));
    }
    // With the file gone, a read still succeeds in the sense that it yields the default.
    fs::remove(m_file);
    EXPECT_EQ("fallback", Get("General", "Name", "fallback"));
}

TEST_F(ProfileTest, ListsAndTruncatesAsWindowsDoes)
{
    WriteFile(kSample);
    char buf[128];
    DWORD n = GetPrivateProfileSectionNamesA(buf, sizeof buf, m_file.c_str());
    // The count leaves out the list's last NUL: "General" and "Paths" with their terminators make
    // 8 + 6 = 14. Reading n + 1 chars brings the closing NUL into the comparison.
    EXPECT_EQ(std::string("General\0Paths\0\0", 15), std::string(buf, n + 1));
    EXPECT_EQ(14u, n);

    // A null key asks for the key names of the section. "NoEquals" is listed here even though
    // reading its value gives the default.
    n = GetPrivateProfileStringA("General", nullptr, "", buf, sizeof buf, m_file.c_str());
    EXPECT_EQ(std::string("Name\0Quoted\0Single\0Empty\0NoEquals\0Number\0Negative\0Hex\0", 54), std::string(buf, n));
    EXPECT_EQ('\0', buf[n]);

    n = GetPrivateProfileSectionA("Paths", buf, sizeof buf, m_file.c_str());
    EXPECT_EQ(std::string("Home=/home/user ; not a comment\0", 32), std::string(buf, n));

    // Too small: a value is cut to nSize - 1 chars; a list to nSize - 2 plus two NULs.
    char small[8];
    // Filling with 'x' first proves that the terminators found below were written by the call.
    std::memset(small, 'x', sizeof small);
    // Four bytes hold "My " and a NUL. The blank at the end stays because it comes from the cut,
    // not from the value's own edges.
    EXPECT_EQ(3u, GetPrivateProfileStringA("General", "Name", "", small, 4, m_file.c_str()));
    EXPECT_STREQ("My ", small);
    std::memset(small, 'x', sizeof small);
    EXPECT_EQ(6u, GetPrivateProfileSectionNamesA(small, 8, m_file.c_str()));
    EXPECT_EQ(std::string("Genera\0\0", 8), std::string(small, 8));
    // With size 0 there is no room even for a terminator, so the count must be 0.
    EXPECT_EQ(0u, GetPrivateProfileStringA("General", "Name", "", small, 0, m_file.c_str()));
}

TEST_F(ProfileTest, WritesEditOnlyTheirLines)
{
    struct Case {
        const char* what;
        const char* app;
        const char* key;
        const char* value;
        const char* expected;
    };
    // "Two = 2" has blanks around '=' on purpose: an edit elsewhere must leave them, while
    // replacing this value writes the line anew as "Two=22".
    const char* base = "; top comment\n[A]\nOne=1\n; inside A\nTwo = 2\n\n[B]\nX=y\n";
    const Case cases[] = {
        {"replace keeps the file's key spelling", "a", "TWO", "22",
         "; top comment\n[A]\nOne=1\n; inside A\nTwo=22\n\n[B]\nX=y\n"},
        {"new key after the section's last key", "A", "Three", "3",
         "; top comment\n[A]\nOne=1\n; inside A\nTwo = 2\nThree=3\n\n[B]\nX=y\n"},
        {"new section at the end", "C", "k", "v",
         "; top comment\n[A]\nOne=1\n; inside A\nTwo = 2\n\n[B]\nX=y\n\n[C]\nk=v\n"},
        {"null value deletes the key", "A", "one", nullptr, "; top comment\n[A]\n; inside A\nTwo = 2\n\n[B]\nX=y\n"},
        {"null key deletes the section", "A", nullptr, nullptr, "; top comment\n[B]\nX=y\n"},
        {"deleting a missing key changes nothing", "B", "nope", nullptr, base},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Every case starts from the same text again, so the cases do not depend on their order.
        WriteFile(base);
        EXPECT_TRUE(WritePrivateProfileStringA(c.app, c.key, c.value, m_file.c_str()));
        EXPECT_EQ(c.expected, ReadFile());
    }
}

TEST_F(ProfileTest, WriteKeepsModeLineEndingsAndLeavesNoTempFiles)
{
    WriteFile("[S]\r\nk=v\r\n");
    // chmod is not subject to the umask, so the mode before the write is exactly 0640 and can be
    // compared afterwards.
    ASSERT_EQ(0, chmod(m_file.c_str(), 0640));
    ASSERT_TRUE(WritePrivateProfileStringA("S", "new", "value", m_file.c_str()));
    EXPECT_EQ("[S]\r\nk=v\r\nnew=value\r\n", ReadFile());
    struct stat st {};
    ASSERT_EQ(0, stat(m_file.c_str(), &st));
    EXPECT_EQ(0640u, st.st_mode & 07777);
    // One entry means that tool.ini is alone in the folder. The count must come before fresh.ini
    // is created there.
    EXPECT_EQ(1, std::distance(fs::directory_iterator(m_dir), fs::directory_iterator()));

    // A missing file is created if its folder exists; a missing folder makes the write fail.
    const std::string fresh = (m_dir / "fresh.ini").string();
    ASSERT_TRUE(WritePrivateProfileStringA("New", "Key", "Value", fresh.c_str()));
    char buf[16];
    GetPrivateProfileStringA("new", "key", "", buf, sizeof buf, fresh.c_str());
    EXPECT_STREQ("Value", buf);
    EXPECT_FALSE(WritePrivateProfileStringA("S", "k", "v", (m_dir / "no" / "such.ini").c_str()));
    EXPECT_EQ(static_cast<DWORD>(ERROR_PATH_NOT_FOUND), GetLastError());
    // Deleting from a file that does not exist succeeds without creating it.
    EXPECT_TRUE(WritePrivateProfileStringA("S", "k", nullptr, (m_dir / "absent.ini").c_str()));
    EXPECT_FALSE(fs::exists(m_dir / "absent.ini"));
}

TEST_F(ProfileTest, WriteSectionReplacesKeysButKeepsComments)
{
    WriteFile("[S]\nold1=a\n; note\nold2=b\n[T]\nz=1\n");
    // The explicit "\0" at the end plus the literal's own NUL form the double terminator that ends
    // the list.
    ASSERT_TRUE(WritePrivateProfileSectionA("s", "n1=x\0n2=y\0", m_file.c_str()));
    // The new keys stand where the first old key was, ahead of the comment, and the header keeps
    // its spelling "[S]" although the call said "s".
    EXPECT_EQ("[S]\nn1=x\nn2=y\n; note\n[T]\nz=1\n", ReadFile());
    ASSERT_TRUE(WritePrivateProfileSectionA("U", "k=v\0", m_file.c_str()));
    EXPECT_EQ("[S]\nn1=x\nn2=y\n; note\n[T]\nz=1\n\n[U]\nk=v\n", ReadFile());
    char buf[32];
    const DWORD n = GetPrivateProfileSectionA("S", buf, sizeof buf, m_file.c_str());
    // The comment line is not part of the listing, so the count is two entries of 5 bytes each.
    EXPECT_EQ(std::string("n1=x\0n2=y\0", 10), std::string(buf, n));
}

} // namespace
