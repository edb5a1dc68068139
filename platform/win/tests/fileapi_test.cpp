// Files and folders, temporary names, module paths and the C runtime extras.
#include <win/crt.h>
#include <win/fileapi.h>

#include <gtest/gtest.h>

#include <climits>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// A scratch folder under $TMPDIR, removed at the end.
class FileApiTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        const char* tmp = std::getenv("TMPDIR");
        std::string templ = std::string(tmp ? tmp : "/tmp") + "/fileapi.XXXXXX";
        // mkdtemp overwrites the six X characters in place, so it needs the string's own writable
        // buffer, and templ holds the real name afterwards.
        ASSERT_NE(mkdtemp(templ.data()), nullptr);
        m_dir = templ;
    }
    void TearDown() override
    {
        // The error_code overloads keep a failed cleanup from throwing. Owner rights are added
        // first because entries cannot be removed from a folder without write and search access.
        std::error_code ec;
        fs::permissions(m_dir, fs::perms::owner_all, fs::perm_options::add, ec);
        fs::remove_all(m_dir, ec);
    }
    std::string P(const std::string& name) const { return (m_dir / name).string(); }
    // The temporary stream closes at the end of the statement, so the text is in the file before
    // the next call looks at it.
    static void Write(const std::string& path, const std::string& text) { std::ofstream(path) << text; }
    // A file that cannot be opened reads as "", just like an empty one.
    static std::string Read(const std::string& path)
    {
        std::stringstream ss;
        ss << std::ifstream(path).rdbuf();
        return ss.str();
    }

    fs::path m_dir;
};

TEST_F(FileApiTest, TempPathFollowsTmpdir)
{
    // Copied into a string because the setenv below may invalidate what getenv returned.
    const std::string saved = std::getenv("TMPDIR") ? std::getenv("TMPDIR") : "";
    char buf[MAX_PATH];
    setenv("TMPDIR", "/some/where", 1);
    // "/some/where" has 11 characters and the added slash makes 12. On success the terminator is
    // left out of the count; with a buffer too small it is included, hence 13 below.
    EXPECT_EQ(12u, GetTempPathA(sizeof buf, buf));
    EXPECT_STREQ("/some/where/", buf);
    EXPECT_EQ(13u, GetTempPathA(5, buf)); // too small: the size needed
    unsetenv("TMPDIR");
    EXPECT_EQ(5u, GetTempPathA(sizeof buf, buf));
    EXPECT_STREQ("/tmp/", buf);
    if (!saved.empty())
        setenv("TMPDIR", saved.c_str(), 1);
}

TEST_F(FileApiTest, TempFileNamesAreExclusiveAndPrivate)
{
    constexpr int kThreads = 4, kEach = 25;
    // The outer vector has its full size before any thread starts, and each thread appends to its
    // own inner list, so no lock is needed.
    std::vector<std::vector<std::string>> names(kThreads);
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t)
        threads.emplace_back([&, t] {
            for (int i = 0; i < kEach; ++i) {
                char name[MAX_PATH];
                // Failures are not reported from the thread. They show up later as a total short
                // of 4 * 25 = 100 names.
                if (GetTempFileNameA(m_dir.c_str(), "abcdef", 0, name) != 0)
                    names[static_cast<size_t>(t)].push_back(name);
            }
        });
    for (auto& t : threads)
        t.join();
    std::set<std::string> unique;
    for (const auto& list : names) {
        for (const std::string& name : list) {
            unique.insert(name);
            // Of the prefix "abcdef" three characters are checked, directly after the folder.
            EXPECT_EQ(0u, name.find(P("abc"))) << name;
            EXPECT_TRUE(name.ends_with(".tmp")) << name;
            struct stat st {};
            ASSERT_EQ(0, stat(name.c_str(), &st)) << name;
            // The mask drops the file type bits and keeps the permissions: read and write for the
            // owner, nothing for others.
            EXPECT_EQ(0600u, st.st_mode & 07777);
            EXPECT_EQ(0, st.st_size);
        }
    }
    EXPECT_EQ(static_cast<size_t>(kThreads * kEach), unique.size());

    char name[MAX_PATH];
    // The low 16 bits of the number are used: 0x51A2B becomes 0x1A2B, which is both the return
    // value and the hex part of the name.
    EXPECT_EQ(0x1A2Bu, GetTempFileNameA(m_dir.c_str(), "x", 0x51A2B, name));
    EXPECT_EQ(P("x1A2B.tmp"), name);
    EXPECT_FALSE(fs::exists(name)); // a given number creates nothing
    // With number 0 the file has to be created to claim its name, so a missing folder is an error
    // here.
    EXPECT_EQ(0u, GetTempFileNameA(P("missing").c_str(), "x", 0, name));
    EXPECT_EQ(static_cast<DWORD>(ERROR_PATH_NOT_FOUND), GetLastError());
}

TEST_F(FileApiTest, ModuleNamesAndProgramFolder)
{
    char self[PATH_MAX] = {};
    // readlink writes no terminator; the zeroed array and the byte held back supply it.
    ASSERT_GT(readlink("/proc/self/exe", self, sizeof self - 1), 0);
    char buf[PATH_MAX];
    EXPECT_EQ(std::strlen(self), GetModuleFileNameA(nullptr, buf, sizeof buf));
    EXPECT_STREQ(self, buf);
    EXPECT_EQ(fs::path(self).parent_path().string(), AfxGetProgramFolder());

    HMODULE program = GetModuleHandleA(nullptr);
    ASSERT_NE(nullptr, program);
    GetModuleFileNameA(program, buf, sizeof buf);
    EXPECT_STREQ(self, buf);

    // The library holding this layer, found from one of its functions.
    HMODULE library = nullptr;
    // With FROM_ADDRESS the name argument is an address inside the wanted module, hence the cast.
    // UNCHANGED_REFCOUNT takes no reference, so there is nothing to release later.
    ASSERT_TRUE(
        GetModuleHandleExA(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                           reinterpret_cast<LPCSTR>(&GetModuleFileNameA), &library));
    EXPECT_NE(program, library);
    ASSERT_GT(GetModuleFileNameA(library, buf, sizeof buf), 0u);
    EXPECT_EQ("libPlatform.so", fs::path(buf).filename().string());
    EXPECT_EQ(library, GetModuleHandleA("libPlatform.so"));
    EXPECT_EQ(nullptr, GetModuleHandleA("libNoSuchThing.so"));

    char small[8];
    // A truncated path returns the buffer size itself, 8, while the buffer holds seven characters
    // and a terminator. A result equal to the size therefore means the name was cut.
    EXPECT_EQ(8u, GetModuleFileNameA(nullptr, small, sizeof small));
    EXPECT_EQ(static_cast<DWORD>(ERROR_INSUFFICIENT_BUFFER), GetLastError());
    EXPECT_EQ(std::string(self, 7), small);
}

TEST_F(FileApiTest, CreateMoveCopyDelete)
{
    ASSERT_TRUE(CreateDirectoryA(P("sub").c_str(), nullptr));
    EXPECT_FALSE(CreateDirectoryA(P("sub").c_str(), nullptr));
    EXPECT_EQ(static_cast<DWORD>(ERROR_ALREADY_EXISTS), GetLastError());
    // A missing parent gives a different error from an existing target, and parents are not
    // created on the way.
    EXPECT_FALSE(CreateDirectoryA(P("no/such/sub").c_str(), nullptr));
    EXPECT_EQ(static_cast<DWORD>(ERROR_PATH_NOT_FOUND), GetLastError());
    EXPECT_EQ(static_cast<DWORD>(FILE_ATTRIBUTE_DIRECTORY), GetFileAttributesA(P("sub").c_str()));

    Write(P("a.txt"), "alpha");
    Write(P("b.txt"), "beta");
    // This mode is followed through the test: the move takes it to b.txt, the copy to sub/c.txt,
    // where it is checked again.
    chmod(P("a.txt").c_str(), 0640);
    EXPECT_EQ(static_cast<DWORD>(FILE_ATTRIBUTE_NORMAL), GetFileAttributesA(P("a.txt").c_str()));

    // Without the replace flag an existing target stops the move, and its content must stay as it
    // was.
    EXPECT_FALSE(MoveFileA(P("a.txt").c_str(), P("b.txt").c_str()));
    EXPECT_EQ(static_cast<DWORD>(ERROR_ALREADY_EXISTS), GetLastError());
    EXPECT_EQ("beta", Read(P("b.txt")));
    EXPECT_TRUE(MoveFileExA(P("a.txt").c_str(), P("b.txt").c_str(), MOVEFILE_REPLACE_EXISTING));
    EXPECT_EQ("alpha", Read(P("b.txt")));
    EXPECT_EQ(INVALID_FILE_ATTRIBUTES, GetFileAttributesA(P("a.txt").c_str()));
    EXPECT_EQ(static_cast<DWORD>(ERROR_FILE_NOT_FOUND), GetLastError());
    // The error tells which part is missing: the last name in the folder above, the folder itself
    // here.
    EXPECT_EQ(INVALID_FILE_ATTRIBUTES, GetFileAttributesA(P("nodir/a.txt").c_str()));
    EXPECT_EQ(static_cast<DWORD>(ERROR_PATH_NOT_FOUND), GetLastError());

    // TRUE means fail if the target exists. The first copy finds none, the second is refused, and
    // with FALSE the content is overwritten.
    EXPECT_TRUE(CopyFileA(P("b.txt").c_str(), P("sub/c.txt").c_str(), TRUE));
    EXPECT_EQ("alpha", Read(P("sub/c.txt")));
    struct stat st {};
    stat(P("sub/c.txt").c_str(), &st);
    EXPECT_EQ(0640u, st.st_mode & 07777);
    EXPECT_FALSE(CopyFileA(P("b.txt").c_str(), P("sub/c.txt").c_str(), TRUE));
    EXPECT_EQ(static_cast<DWORD>(ERROR_FILE_EXISTS), GetLastError());
    Write(P("b.txt"), "changed");
    EXPECT_TRUE(CopyFileA(P("b.txt").c_str(), P("sub/c.txt").c_str(), FALSE));
    EXPECT_EQ("changed", Read(P("sub/c.txt")));
    EXPECT_FALSE(CopyFileA(P("b.txt").c_str(), P("b.txt").c_str(), FALSE));
    EXPECT_EQ("changed", Read(P("b.txt"))); // copying onto itself must not truncate it

    // READONLY is reported alone, without NORMAL. It does not hinder the cleanup, since removing a
    // file needs write access to its folder, not to the file.
    EXPECT_TRUE(SetFileAttributesA(P("b.txt").c_str(), FILE_ATTRIBUTE_READONLY));
    EXPECT_EQ(static_cast<DWORD>(FILE_ATTRIBUTE_READONLY), GetFileAttributesA(P("b.txt").c_str()));

    // The order matters: sub still holds c.txt, so it cannot go yet, and DeleteFileA does not take
    // folders. Once the file is deleted the same call succeeds.
    EXPECT_FALSE(RemoveDirectoryA(P("sub").c_str()));
    EXPECT_EQ(static_cast<DWORD>(ERROR_DIR_NOT_EMPTY), GetLastError());
    EXPECT_FALSE(DeleteFileA(P("sub").c_str()));
    EXPECT_TRUE(DeleteFileA(P("sub/c.txt").c_str()));
    EXPECT_FALSE(DeleteFileA(P("sub/c.txt").c_str()));
    EXPECT_EQ(static_cast<DWORD>(ERROR_FILE_NOT_FOUND), GetLastError());
    EXPECT_TRUE(RemoveDirectoryA(P("sub").c_str()));
}

TEST_F(FileApiTest, FullPathNamesAndCurrentDirectory)
{
    // The current directory belongs to the whole process, so it is saved here and put back at the
    // end, before TearDown removes the folder.
    char saved[PATH_MAX];
    ASSERT_LT(GetCurrentDirectoryA(sizeof saved, saved), sizeof saved);
    // The system reports the current directory with symbolic links resolved; a TMPDIR reached
    // through a link would otherwise not compare equal.
    const std::string dir = fs::canonical(m_dir).string();
    ASSERT_TRUE(SetCurrentDirectoryA(dir.c_str()));
    char buf[PATH_MAX];
    EXPECT_EQ(dir.size(), GetCurrentDirectoryA(sizeof buf, buf));
    EXPECT_EQ(dir, buf);
    EXPECT_EQ(dir.size() + 1, GetCurrentDirectoryA(3, buf));

    struct Case {
        const char* in;
        std::string out;
        const char* filePart;
    };
    // Paths are resolved as text, so "a" in "./a/../b/c.ini" need not exist. Going up from the
    // root stays at the root. A trailing slash is kept and means there is no file part.
    const Case cases[] = {
        {"file.txt", dir + "/file.txt", "file.txt"},
        {"./a/../b/c.ini", dir + "/b/c.ini", "c.ini"},
        {"/x//y/./z", "/x/y/z", "z"},
        {"/x/y/../../..", "/", nullptr},
        {"/x/y/", "/x/y/", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.in);
        // A bogus non-null start value shows that the call really stores null when there is no
        // file part.
        LPSTR part = reinterpret_cast<LPSTR>(1);
        EXPECT_EQ(c.out.size(), GetFullPathNameA(c.in, sizeof buf, buf, &part));
        EXPECT_EQ(c.out, buf);
        if (c.filePart) {
            ASSERT_NE(nullptr, part);
            EXPECT_STREQ(c.filePart, part);
        } else {
            EXPECT_EQ(nullptr, part);
        }
    }
    EXPECT_EQ(dir.size() + 4, GetFullPathNameA("ab", 4, buf, nullptr)); // "/ab" and the terminator
    EXPECT_FALSE(SetCurrentDirectoryA(P("missing").c_str()));
    ASSERT_TRUE(SetCurrentDirectoryA(saved));
}

TEST(Crt, SplitAndMakePath)
{
    struct Case {
        const char* path;
        const char *dir, *fname, *ext;
    };
    // The extension runs from the last dot after the last slash, so the dot in "folder.d" does not
    // count and ".hidden" is all extension. The folder keeps its trailing slash, which lets
    // _makepath join the parts back into the same text.
    const Case cases[] = {
        {"/usr/lib/libx.so.1", "/usr/lib/", "libx.so", ".1"},
        {"name.tar.gz", "", "name.tar", ".gz"},
        {"/folder.d/noext", "/folder.d/", "noext", ""},
        {"/only/dir/", "/only/dir/", "", ""},
        {".hidden", "", "", ".hidden"},
        {"", "", "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        // drive starts as "?" to show that it is emptied rather than left alone.
        char drive[_MAX_DRIVE] = "?", dir[_MAX_DIR], fname[_MAX_FNAME], ext[_MAX_EXT];
        _splitpath(c.path, drive, dir, fname, ext);
        EXPECT_STREQ("", drive);
        EXPECT_STREQ(c.dir, dir);
        EXPECT_STREQ(c.fname, fname);
        EXPECT_STREQ(c.ext, ext);
        char joined[_MAX_PATH];
        _makepath(joined, drive, dir, fname, ext);
        EXPECT_STREQ(c.path, joined);
    }
    char fname[_MAX_FNAME];
    // Parts passed as null are skipped.
    _splitpath("/a/b.c", nullptr, nullptr, fname, nullptr);
    EXPECT_STREQ("b", fname);
    char joined[_MAX_PATH];
    // A missing slash after the folder and a missing dot before the extension are added.
    _makepath(joined, nullptr, "/tmp", "x", "log");
    EXPECT_STREQ("/tmp/x.log", joined);
}

TEST(Crt, StringAndNumberHelpers)
{
    EXPECT_EQ(0, _stricmp("Hello", "hELLO"));
    EXPECT_LT(_stricmp("abc", "ABD"), 0);
    EXPECT_GT(stricmp("abcd", "ABC"), 0);
    EXPECT_EQ(0, _strnicmp("PrefixA", "prefixB", 6));
    EXPECT_NE(0, _strnicmp("PrefixA", "prefixB", 7));
    // An array, not a pointer to a literal, because both functions change the text in place and
    // return it.
    char text[] = "MiXeD 1";
    EXPECT_STREQ("mixed 1", _strlwr(text));
    EXPECT_STREQ("MIXED 1", _strupr(text));

    struct Case {
        long long value;
        int radix;
        const char* expected;
        int which; // 0 _itoa, 1 _ltoa, 2 _ultoa
    };
    // A minus sign appears in radix 10; in radix 16, -1 prints as its 32-bit pattern, for _ltoa
    // too, so LONG must stay 32 bits wide. INT_MIN has no positive counterpart in int, so it
    // cannot simply be negated. Digits above 9 go from a to z, which makes 35 in radix 36 a "z".
    const Case cases[] = {
        {-42, 10, "-42", 0},
        {255, 16, "ff", 0},
        {-1, 16, "ffffffff", 0},
        {5, 2, "101", 0},
        {INT_MIN, 10, "-2147483648", 0},
        {-7, 10, "-7", 1},
        {-1, 16, "ffffffff", 1},
        {4294967295LL, 10, "4294967295", 2},
        {35, 36, "z", 2},
    };
    for (const Case& c : cases) {
        char buf[40];
        const char* out = c.which == 0   ? _itoa(static_cast<int>(c.value), buf, c.radix)
                          : c.which == 1 ? _ltoa(static_cast<LONG>(c.value), buf, c.radix)
                                         : _ultoa(static_cast<ULONG>(c.value), buf, c.radix);
        EXPECT_STREQ(c.expected, out) << c.value << " radix " << c.radix;
    }

    char small[6];
    // "abcd-12" needs eight bytes with its terminator. Five characters fit in six, the result is
    // -1, and the filler would reveal a missing terminator.
    std::memset(small, 'x', sizeof small);
    EXPECT_EQ(-1, _snprintf(small, sizeof small, "%s-%d", "abcd", 12));
    EXPECT_STREQ("abcd-", small);
    EXPECT_EQ(4, _snprintf(small, sizeof small, "%d", 1234));
    EXPECT_STREQ("1234", small);
}

} // namespace
