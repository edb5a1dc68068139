// Files: opening modes and their errors, positions and lengths, sharing,
// names and status, text lines, and memory files.
#include <afx/afx.h>

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

namespace {

// A fresh folder under TMPDIR for each test, removed afterwards.
class FileTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        const char* tmp = std::getenv("TMPDIR");
        // An unset or empty TMPDIR falls back to /tmp.
        std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/afxfileXXXXXX";
        // mkdtemp replaces the XXXXXX in place, so it needs a writable, terminated copy of the
        // pattern.
        std::vector<char> buf(pattern.begin(), pattern.end());
        buf.push_back('\0');
        // On failure this ends SetUp with m_dir still empty, and googletest skips the test body.
        ASSERT_NE(mkdtemp(buf.data()), nullptr);
        m_dir = buf.data();
    }
    void TearDown() override { std::filesystem::remove_all(m_dir); }

    std::string Path(const char* name) const { return m_dir + "/" + name; }
    // Writes without CFile, so a test's input does not depend on the class under test. The
    // temporary stream closes at the end of the statement, so the bytes are in the file before the
    // test opens it.
    void WriteRaw(const char* name, const std::string& content) const
    {
        std::ofstream(Path(name), std::ios::binary) << content;
    }
    // Binary mode keeps CR and LF as they are on disk. An empty file gives an empty string.
    std::string ReadRaw(const char* name) const
    {
        std::ifstream in(Path(name), std::ios::binary);
        std::ostringstream out;
        out << in.rdbuf();
        return out.str();
    }

    std::string m_dir;
};

} // namespace

TEST_F(FileTest, MissingFileGivesFileNotFound)
{
    CFile file;
    CFileException error;
    // Open reports failure through its result and the error object and leaves the handle at
    // hFileNull; the constructor below throws for the same path.
    EXPECT_FALSE(file.Open(Path("missing.txt").c_str(), CFile::modeRead, &error));
    EXPECT_EQ(error.m_cause, CFileException::fileNotFound);
    EXPECT_EQ(error.m_lOsError, ENOENT);
    EXPECT_EQ(error.m_strFileName, Path("missing.txt").c_str());
    EXPECT_EQ(file.m_hFile, CFile::hFileNull);

    // No expected cause is -1, so the check also fails if nothing is thrown.
    int cause = -1;
    try {
        CFile thrower(Path("missing.txt").c_str(), CFile::modeRead);
    } catch (CFileException* e) {
        cause = e->m_cause;
        e->Delete();
    }
    EXPECT_EQ(cause, CFileException::fileNotFound);
}

TEST_F(FileTest, OpenErrorsNameTheirCause)
{
    WriteRaw("plain", "x");
    std::filesystem::create_directory(Path("folder"));
    struct Case {
        std::string path;
        UINT flags;
        int cause;
    };
    // A regular file used as a folder gives badPath, while a missing parent folder gives
    // fileNotFound even with modeCreate, because the folder itself is not created. An empty path
    // is a badPath.
    const Case cases[] = {
        {Path("folder"), CFile::modeRead, CFileException::accessDenied},
        {Path("plain") + "/below", CFile::modeRead, CFileException::badPath},
        {Path("nofolder/new.txt"), CFile::modeCreate | CFile::modeWrite, CFileException::fileNotFound},
        {"", CFile::modeRead, CFileException::badPath},
    };
    for (const Case& c : cases) {
        CFile file;
        CFileException error;
        EXPECT_FALSE(file.Open(c.path.c_str(), c.flags, &error)) << c.path;
        EXPECT_EQ(error.m_cause, c.cause) << c.path;
    }
}

TEST_F(FileTest, CreateTruncatesUnlessNoTruncate)
{
    WriteRaw("data.bin", "0123456789");
    {
        // modeNoTruncate keeps the ten bytes. Writing "ab" at offset 2 replaces "23" and leaves
        // the rest. The block closes the file before it is read back.
        CFile file(Path("data.bin").c_str(), CFile::modeCreate | CFile::modeNoTruncate | CFile::modeReadWrite);
        EXPECT_EQ(file.GetLength(), 10u);
        file.Seek(2, CFile::begin);
        file.Write("ab", 2);
    }
    EXPECT_EQ(ReadRaw("data.bin"), "01ab456789");
    {
        // Without modeNoTruncate the existing content is cut to zero length on opening.
        CFile file(Path("data.bin").c_str(), CFile::modeCreate | CFile::modeWrite);
        EXPECT_EQ(file.GetLength(), 0u);
    }
    EXPECT_EQ(ReadRaw("data.bin"), "");
}

TEST_F(FileTest, ReadWriteSeekAndLength)
{
    CFile file(Path("rw.bin").c_str(), CFile::modeCreate | CFile::modeReadWrite);
    file.Write("hello world", 11);
    EXPECT_EQ(file.GetPosition(), 11u);
    // Offsets from the end are negative going back: 11 - 5 = 6.
    EXPECT_EQ(file.Seek(-5, CFile::end), 6u);
    char buf[16] = {};
    // A read near the end returns what is left, 5 of the 16 bytes asked for. The buffer was
    // zeroed, so the text is terminated.
    EXPECT_EQ(file.Read(buf, sizeof buf), 5u);
    EXPECT_STREQ(buf, "world");
    EXPECT_EQ(file.Read(buf, sizeof buf), 0u); // at the end
    file.SetLength(5);
    EXPECT_EQ(file.GetLength(), 5u);
    file.SeekToBegin();
    EXPECT_EQ(file.SeekToEnd(), 5u);

    int cause = -1;
    try {
        // A position before the start of the file is refused with an exception.
        file.Seek(-1, CFile::begin);
    } catch (CFileException* e) {
        cause = e->m_cause;
        e->Delete();
    }
    EXPECT_EQ(cause, CFileException::badSeek);
}

TEST_F(FileTest, NewFilesGetMode0666LessTheUmask)
{
    // The umask belongs to the whole process, so it is put back right after the file is made and
    // before any assertion can leave the test.
    const mode_t old = umask(027);
    {
        CFile file(Path("mode.txt").c_str(), CFile::modeCreate | CFile::modeWrite);
    }
    umask(old);
    struct stat st {};
    ASSERT_EQ(stat(Path("mode.txt").c_str(), &st), 0);
    // 0666 less 027 is 0640: the group loses write, others lose everything.
    EXPECT_EQ(st.st_mode & 0777, 0640u);
}

TEST_F(FileTest, ExclusiveShareRefusesASecondOpener)
{
    WriteRaw("shared.txt", "x");
    const std::string path = Path("shared.txt");
    CFile first(path.c_str(), CFile::modeReadWrite | CFile::shareExclusive);
    struct Case {
        UINT flags;
        bool opens;
    };
    // An opener that denies something is refused while the first holds the file. One that denies
    // nothing gets in, even beside an exclusive opener.
    const Case cases[] = {
        {CFile::modeRead | CFile::shareExclusive, false},
        {CFile::modeRead | CFile::shareDenyWrite, false},
        {CFile::modeRead | CFile::shareDenyNone, true},
    };
    for (const Case& c : cases) {
        // Declared inside the loop so that a file opened by one case is closed before the next.
        CFile second;
        CFileException error;
        EXPECT_EQ(second.Open(path.c_str(), c.flags, &error), c.opens ? TRUE : FALSE) << c.flags;
        if (!c.opens) {
            EXPECT_EQ(error.m_cause, CFileException::sharingViolation);
        }
    }
    // Closing gives up the exclusive hold, so the same request that failed above now succeeds.
    first.Close();
    CFile again;
    EXPECT_TRUE(again.Open(path.c_str(), CFile::modeRead | CFile::shareExclusive));
}

TEST_F(FileTest, ReadersDenyingWritersShare)
{
    WriteRaw("readers.txt", "x");
    const std::string path = Path("readers.txt");
    CFile reader1(path.c_str(), CFile::modeRead | CFile::shareDenyWrite);
    CFile reader2;
    EXPECT_TRUE(reader2.Open(path.c_str(), CFile::modeRead | CFile::shareDenyWrite));
    CFile writer;
    // Both readers deny writing, so a writer is refused although they admit each other.
    EXPECT_FALSE(writer.Open(path.c_str(), CFile::modeWrite | CFile::shareDenyWrite));
}

TEST_F(FileTest, NamesOfAnOpenFile)
{
    WriteRaw("report.final.txt", "");
    // The folder must exist, because the system walks through sub before it follows the "..".
    std::filesystem::create_directory(Path("sub"));
    const std::string cwd = std::filesystem::current_path();
    ASSERT_EQ(chdir(m_dir.c_str()), 0);
    CFile file;
    const BOOL opened = file.Open("./sub/../report.final.txt", CFile::modeRead);
    // The working folder is restored before the result is asserted, so a failed open cannot leave
    // later tests in a folder that is about to be removed.
    ASSERT_EQ(chdir(cwd.c_str()), 0);
    ASSERT_TRUE(opened);
    // The path was made absolute when the file was opened: it still names m_dir after the working
    // folder has changed back, and "./sub/.." has been folded away.
    EXPECT_EQ(file.GetFilePath(), Path("report.final.txt").c_str());
    EXPECT_EQ(file.GetFileName(), "report.final.txt");
    // Only the last extension is dropped.
    EXPECT_EQ(file.GetFileTitle(), "report.final");
}

TEST_F(FileTest, StatusRenameAndRemove)
{
    WriteRaw("a.txt", "12345");
    CFileStatus status;
    ASSERT_TRUE(CFile::GetStatus(Path("a.txt").c_str(), status));
    EXPECT_EQ(status.m_size, 5u);
    EXPECT_EQ(status.m_attribute & CFile::directory, 0);
    EXPECT_STREQ(status.m_szFullName, Path("a.txt").c_str());
    EXPECT_FALSE(CFile::GetStatus(Path("none.txt").c_str(), status));
    ASSERT_TRUE(CFile::GetStatus(m_dir.c_str(), status));
    EXPECT_NE(status.m_attribute & CFile::directory, 0);

    WriteRaw("b.txt", "keep");
    int cause = -1;
    try {
        // A plain POSIX rename would replace b.txt. Here an existing target gives accessDenied and
        // both files stay, so a.txt can still be renamed below.
        CFile::Rename(Path("a.txt").c_str(), Path("b.txt").c_str()); // never replaces
    } catch (CFileException* e) {
        cause = e->m_cause;
        e->Delete();
    }
    EXPECT_EQ(cause, CFileException::accessDenied);
    EXPECT_EQ(ReadRaw("b.txt"), "keep");

    CFile::Rename(Path("a.txt").c_str(), Path("c.txt").c_str());
    EXPECT_EQ(ReadRaw("c.txt"), "12345");
    CFile::Remove(Path("c.txt").c_str());
    // Reset so that the cause of the failed rename cannot be taken for the result of Remove.
    cause = -1;
    try {
        CFile::Remove(Path("c.txt").c_str());
    } catch (CFileException* e) {
        cause = e->m_cause;
        e->Delete();
    }
    EXPECT_EQ(cause, CFileException::fileNotFound);
}

TEST_F(FileTest, StdioReadStringStripsLfAndCrLf)
{
    // A CR counts as part of a line end only directly before LF, so the one in "kept\rinside"
    // stays. The last line has no line end and is still returned.
    WriteRaw("lines.txt", "unix\nwindows\r\n\nkept\rinside\nlast");
    CStdioFile file(Path("lines.txt").c_str(), CFile::modeRead);
    std::vector<std::string> lines;
    CString line;
    // The limit of 10 ends the loop even if ReadString never reports the end.
    while (lines.size() < 10 && file.ReadString(line))
        lines.emplace_back(line.GetString());
    EXPECT_EQ(lines, (std::vector<std::string>{"unix", "windows", "", "kept\rinside", "last"}));
    // At the end the call fails and also empties the string, so no old line is left in it.
    EXPECT_FALSE(file.ReadString(line));
    EXPECT_TRUE(line.IsEmpty());
}

TEST_F(FileTest, StdioBufferReadKeepsTheNewLine)
{
    WriteRaw("lines.txt", "one\r\ntwo\n");
    {
        // Text mode turns CR LF into LF, and this overload keeps the LF, so "one\r\n" arrives as
        // "one\n". The binary open below leaves the CR in place.
        CStdioFile text(Path("lines.txt").c_str(), CFile::modeRead | CFile::typeText);
        char buf[32];
        ASSERT_NE(text.ReadString(buf, sizeof buf), nullptr);
        EXPECT_STREQ(buf, "one\n");
        ASSERT_NE(text.ReadString(buf, sizeof buf), nullptr);
        EXPECT_STREQ(buf, "two\n");
        EXPECT_EQ(text.ReadString(buf, sizeof buf), nullptr);
    }
    CStdioFile binary(Path("lines.txt").c_str(), CFile::modeRead | CFile::typeBinary);
    char buf[32];
    ASSERT_NE(binary.ReadString(buf, sizeof buf), nullptr);
    EXPECT_STREQ(buf, "one\r\n");
}

TEST_F(FileTest, StdioWriteStringKeepsTextAndAppendModesAppend)
{
    {
        CStdioFile file(Path("log.txt").c_str(), CFile::modeCreate | CFile::modeWrite);
        file.WriteString("first\n");
    }
    {
        // Create with modeNoTruncate makes a CStdioFile append, unlike the CFile above, which
        // overwrites at its position.
        CStdioFile file(Path("log.txt").c_str(), CFile::modeCreate | CFile::modeNoTruncate | CFile::modeWrite);
        file.SeekToBegin(); // writes still go to the end
        file.WriteString("second\n");
        // 6 + 7 = 13 bytes, counted while the file is still open and before any explicit flush.
        EXPECT_EQ(file.GetLength(), 13u);
    }
    EXPECT_EQ(ReadRaw("log.txt"), "first\nsecond\n");
}

TEST(MemFile, GrowsSeeksPastTheEndAndReads)
{
    CMemFile file(4);
    file.Write("abc", 3);
    // Seeking past the end is allowed and the length stays 3 until the write. Writing at 6 then
    // makes it 7, with bytes 3 to 5 as the gap.
    file.Seek(6, CFile::begin);
    file.Write("z", 1); // the gap reads as zeros
    EXPECT_EQ(file.GetLength(), 7u);
    file.SeekToBegin();
    char buf[8] = {};
    EXPECT_EQ(file.Read(buf, sizeof buf), 7u);
    // The length is given because the data holds zeros that would end a C string early.
    EXPECT_EQ(std::string(buf, 7), std::string("abc\0\0\0z", 7));
    file.SetLength(2);
    // The position was 7 after the read, and shortening the file pulls it back to the new end.
    EXPECT_EQ(file.GetPosition(), 2u);
    EXPECT_EQ(file.Read(buf, sizeof buf), 0u);
}

TEST(MemFile, AttachedBufferWithoutGrowthHoldsItsBytesAndCannotGrow)
{
    BYTE data[4] = {'w', 'x', 'y', 'z'};
    // With no growth size given, the file is limited to the four bytes of the caller's array.
    CMemFile file(data, sizeof data);
    EXPECT_EQ(file.GetLength(), 4u);
    char buf[4];
    EXPECT_EQ(file.Read(buf, 4), 4u);
    EXPECT_EQ(std::string(buf, 4), "wxyz");
    file.SeekToBegin();
    file.Write("W", 1);
    EXPECT_EQ(data[0], 'W'); // writes go to the caller's buffer
    bool threw = false;
    try {
        file.Seek(0, CFile::end);
        // This would need a fifth byte, so it throws instead of writing past the array.
        file.Write("!", 1);
    } catch (CMemoryException* e) {
        e->Delete();
        threw = true;
    }
    EXPECT_TRUE(threw);
    // Detach returns the caller's own array, not a copy, and leaves the file empty.
    EXPECT_EQ(file.Detach(), data);
    EXPECT_EQ(file.GetLength(), 0u);
}

TEST(MemFile, DetachHandsOverTheOwnBuffer)
{
    CMemFile file;
    file.Write("payload", 7);
    // Taken before Detach, which resets the length to 0.
    const auto nLength = file.GetLength();
    BYTE* p = file.Detach();
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(p), static_cast<size_t>(nLength)), "payload");
    // After Detach the caller owns the buffer and releases it with free, not delete.
    std::free(p);
}
