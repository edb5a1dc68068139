// Registry: key and value operations, access masks, the text store shared
// between processes (pending changes, flushes and their merging, a killed or
// failing writer), and robustness against a damaged store file.
#include <win/registry.h>

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <poll.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;
using namespace std::chrono_literals;

namespace {

// Binary mode lets tests compare the store byte for byte. A file that cannot be opened gives ""
// and no error.
std::string ReadText(const fs::path& p)
{
    std::ifstream in(p, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

bool Contains(const std::string& text, const std::string& part)
{
    return text.find(part) != std::string::npos;
}

// Runs body in a forked child that leaves with _exit(body()), so nothing is
// written at its exit unless body does it.
pid_t Spawn(const std::function<int()>& body)
{
    std::fflush(nullptr); // the child must not repeat buffered output
    const pid_t pid = fork();
    // _exit skips exit handlers and static destructors, which the child has inherited from the
    // test process. The body's result becomes the exit code, and the bodies below use a different
    // number for each failing step.
    if (pid == 0)
        _exit(body());
    return pid;
}

// The child's wait status; nullopt (after killing it) when it runs too long.
std::optional<int> WaitForChild(pid_t pid, std::chrono::milliseconds timeout = 20s)
{
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    int status = 0;
    // With WNOHANG, waitpid returns 0 as long as the child runs. After a timeout the child is
    // killed and waited for once more without WNOHANG, so that it does not stay behind as a
    // zombie.
    while (waitpid(pid, &status, WNOHANG) == 0) {
        if (std::chrono::steady_clock::now() > deadline) {
            kill(pid, SIGKILL);
            waitpid(pid, &status, 0);
            return std::nullopt;
        }
        std::this_thread::sleep_for(2ms);
    }
    return status;
}

// The child's exit code; -1 when it was killed, crashed or ran too long.
int ExitCodeOf(pid_t pid)
{
    const std::optional<int> status = WaitForChild(pid);
    // WEXITSTATUS has a meaning only after a normal exit, hence the WIFEXITED test before it. An
    // empty status ends the condition early and also gives -1.
    return status && WIFEXITED(*status) ? WEXITSTATUS(*status) : -1;
}

// A pipe one process signals the other through, one byte per event.
class Signal {
public:
    // Must be constructed before the fork, so that both processes hold the ends of the same pipe.
    // A byte stays in the pipe until it is read, so a Raise that comes before the matching Wait is
    // not lost.
    Signal() { EXPECT_EQ(0, pipe(m_fds)); }
    ~Signal()
    {
        close(m_fds[0]);
        close(m_fds[1]);
    }
    void Raise() { EXPECT_EQ(1, write(m_fds[1], "!", 1)); }
    // Waits up to 20 s.
    bool Wait()
    {
        pollfd p{m_fds[0], POLLIN, 0};
        char c = 0;
        // A timeout makes poll return 0, which yields false. The limit matters because the waiting
        // process holds a write end of its own: if the other process dies, the pipe does not
        // report an end of file.
        return poll(&p, 1, 20000) == 1 && read(m_fds[0], &c, 1) == 1;
    }

private:
    int m_fds[2] = {-1, -1};
};

// Makes every file write of this process beyond `bytes` fail (EFBIG), even
// for root, while it lives.
class FileSizeLimit {
public:
    // SIGXFSZ would end the process by default, so it is ignored before the limit goes down; a
    // write past the limit then returns an error. Only the soft limit is lowered, because an
    // unprivileged process could not raise the hard limit again.
    explicit FileSizeLimit(rlim_t bytes)
    {
        m_oldHandler = std::signal(SIGXFSZ, SIG_IGN);
        getrlimit(RLIMIT_FSIZE, &m_old);
        rlimit limited = m_old;
        limited.rlim_cur = bytes;
        m_active = setrlimit(RLIMIT_FSIZE, &limited) == 0;
    }
    ~FileSizeLimit()
    {
        // Undone in reverse order: the limit is lifted while the signal is still ignored, so no
        // write can meet the low limit with the default handler in place.
        setrlimit(RLIMIT_FSIZE, &m_old);
        std::signal(SIGXFSZ, m_oldHandler);
    }
    bool Active() const { return m_active; }

private:
    rlimit m_old{};
    void (*m_oldHandler)(int) = nullptr;
    bool m_active = false;
};

// Points the registry at a fresh, empty store for each test.
class RegistryTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        const char* tmp = std::getenv("TMPDIR");
        std::string templ = std::string(tmp ? tmp : "/tmp") + "/regtest.XXXXXX";
        ASSERT_NE(mkdtemp(templ.data()), nullptr);
        m_root = templ;
        const char* old = std::getenv("XDG_CONFIG_HOME");
        m_oldXdg = old ? old : "";
        // An unset variable and an empty one both store "" in m_oldXdg. This flag tells them
        // apart, so that TearDown can restore the unset state.
        m_hadXdg = old != nullptr;
        // The folder is named here but not created, so a test that writes the store file by itself
        // has to create the folders first.
        UseConfig(m_root / "config");
    }
    void TearDown() override
    {
        // Must run while XDG_CONFIG_HOME still names the test folder. After the variable is
        // restored, the same flush could go to the store of the user who runs the tests.
        RegFlushKey(HKEY_CURRENT_USER); // what a test left pending goes to its own store
        if (m_hadXdg)
            setenv("XDG_CONFIG_HOME", m_oldXdg.c_str(), 1);
        else
            unsetenv("XDG_CONFIG_HOME");
        std::error_code ec;
        fs::remove_all(m_root, ec);
    }
    void UseConfig(const fs::path& dir) { setenv("XDG_CONFIG_HOME", dir.c_str(), 1); }
    // Has to match the path the registry derives from XDG_CONFIG_HOME; the file mode test compares
    // it with RegistryStorePath().
    fs::path StoreFile() const { return m_root / "config" / "Orrisant" / "registry"; }
    // Call this only after something has been flushed: directory_iterator throws if the folder
    // does not exist. The set makes the comparison independent of the directory order.
    std::set<std::string> StoreFolderEntries() const
    {
        std::set<std::string> names;
        for (const auto& entry : fs::directory_iterator(StoreFile().parent_path()))
            names.insert(entry.path().filename().string());
        return names;
    }

    // Creates the parents named in the path as well and returns a handle that the caller has to
    // close. A failure is recorded without stopping the test, and the handle is returned as the
    // call left it.
    static HKEY Create(HKEY parent, const char* sub, REGSAM sam = KEY_ALL_ACCESS, DWORD* disposition = nullptr)
    {
        HKEY key = nullptr;
        EXPECT_EQ(ERROR_SUCCESS,
                  RegCreateKeyExA(parent, sub, 0, nullptr, REG_OPTION_NON_VOLATILE, sam, nullptr, &key, disposition));
        return key;
    }
    static void SetString(HKEY key, const char* name, const std::string& value)
    {
        // The size counts the terminator, as REG_SZ data normally does. ASSERT leaves only this
        // helper when it fails; the calling test goes on.
        ASSERT_EQ(ERROR_SUCCESS, RegSetValueExA(key, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(value.c_str()),
                                                static_cast<DWORD>(value.size() + 1)));
    }
    // An error comes back as text such as "<error 2>", so one comparison covers both the value and
    // the expected failure. The zeroed buffer ends values stored without a NUL, provided they are
    // shorter than the 256 bytes.
    static std::string GetString(HKEY key, const char* name)
    {
        char buf[256] = {};
        DWORD size = sizeof buf, type = 0;
        LONG rc = RegQueryValueExA(key, name, nullptr, &type, reinterpret_cast<BYTE*>(buf), &size);
        return rc == ERROR_SUCCESS ? std::string(buf) : "<error " + std::to_string(rc) + ">";
    }

    fs::path m_root;
    std::string m_oldXdg;
    bool m_hadXdg = false;
};

TEST_F(RegistryTest, CreateOpenIsCaseInsensitiveAndKeepsFirstCase)
{
    DWORD disposition = 0;
    HKEY key = Create(HKEY_CURRENT_USER, "Software\\Orrisant\\MyTool", KEY_ALL_ACCESS, &disposition);
    EXPECT_EQ(static_cast<DWORD>(REG_CREATED_NEW_KEY), disposition);
    SetString(key, "Language", "ENU");
    RegCloseKey(key);

    // Creating a path that differs only in case must open the existing key. The disposition is the
    // only result that tells the two outcomes apart.
    HKEY again = Create(HKEY_CURRENT_USER, "SOFTWARE\\orrisant\\MYTOOL", KEY_ALL_ACCESS, &disposition);
    EXPECT_EQ(static_cast<DWORD>(REG_OPENED_EXISTING_KEY), disposition);
    EXPECT_EQ("ENU", GetString(again, "LANGUAGE"));
    // Replaces the data but not the name: the enumeration below still has to report "Language"
    // with the data "DEU".
    SetString(again, "language", "DEU"); // same value, name case kept from creation
    RegCloseKey(again);

    HKEY parent = nullptr;
    ASSERT_EQ(ERROR_SUCCESS, RegOpenKeyExA(HKEY_CURRENT_USER, "software\\ORRISANT", 0, KEY_READ, &parent));
    char name[64];
    // On input cch is the buffer's capacity, on return the name's length without the NUL, 6 for
    // "MyTool". It therefore has to be set again before the value enumeration.
    DWORD cch = sizeof name;
    ASSERT_EQ(ERROR_SUCCESS, RegEnumKeyExA(parent, 0, name, &cch, nullptr, nullptr, nullptr, nullptr));
    EXPECT_STREQ("MyTool", name);
    EXPECT_EQ(6u, cch);
    HKEY tool = nullptr;
    ASSERT_EQ(ERROR_SUCCESS, RegOpenKeyA(parent, "mytool", &tool));
    cch = sizeof name;
    ASSERT_EQ(ERROR_SUCCESS, RegEnumValueA(tool, 0, name, &cch, nullptr, nullptr, nullptr, nullptr));
    EXPECT_STREQ("Language", name);
    EXPECT_EQ("DEU", GetString(tool, "Language"));
    RegCloseKey(tool);
    RegCloseKey(parent);

    // Opening never creates; the roots are distinct.
    HKEY missing = reinterpret_cast<HKEY>(1);
    EXPECT_EQ(ERROR_FILE_NOT_FOUND, RegOpenKeyExA(HKEY_CURRENT_USER, "Software\\Nowhere", 0, KEY_READ, &missing));
    // The handle held a non-null value before the failed open, so null here proves that the call
    // cleared it.
    EXPECT_EQ(nullptr, missing);
    EXPECT_EQ(ERROR_FILE_NOT_FOUND, RegOpenKeyExA(HKEY_LOCAL_MACHINE, "Software\\Orrisant", 0, KEY_READ, &missing));
}

TEST_F(RegistryTest, EnumerationFollowsCreationOrder)
{
    HKEY key = Create(HKEY_CURRENT_USER, "Software\\Order");
    // The names are neither in alphabetical order nor in its reverse, with or without regard to
    // case, so a sorted enumeration would show.
    for (const char* sub : {"zeta", "Alpha", "mid"})
        RegCloseKey(Create(key, sub));
    for (const char* value : {"b", "C", "a"})
        SetString(key, value, value);
    std::vector<std::string> keys, values;
    char name[32];
    // The bound of 10 ends the loop even if the enumeration did not report its end.
    for (DWORD i = 0; i < 10 && RegEnumKeyA(key, i, name, sizeof name) == ERROR_SUCCESS; ++i)
        keys.emplace_back(name);
    for (DWORD i = 0; i < 10; ++i) {
        DWORD cch = sizeof name;
        if (RegEnumValueA(key, i, name, &cch, nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS)
            break;
        values.emplace_back(name);
    }
    EXPECT_EQ((std::vector<std::string>{"zeta", "Alpha", "mid"}), keys);
    EXPECT_EQ((std::vector<std::string>{"b", "C", "a"}), values);
    // Three keys have the indexes 0 to 2, so 3 is the first one past the end.
    EXPECT_EQ(ERROR_NO_MORE_ITEMS, RegEnumKeyA(key, 3, name, sizeof name));
    char tiny[3];
    // "zeta" needs 5 bytes with its NUL, and the buffer has 3.
    EXPECT_EQ(ERROR_MORE_DATA, RegEnumKeyA(key, 0, tiny, sizeof tiny));
    RegCloseKey(key);
}

TEST_F(RegistryTest, SizeQueriesAndSmallBuffers)
{
    HKEY key = Create(HKEY_CURRENT_USER, "Software\\Sizes");
    SetString(key, "Text", "hello");
    const BYTE blob[] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
    ASSERT_EQ(ERROR_SUCCESS, RegSetValueExA(key, "Blob", 0, REG_BINARY, blob, sizeof blob));

    struct Case {
        const char* name;
        bool withBuffer;
        DWORD bufferSize;
        LONG expected;
        DWORD expectedSize;
        DWORD expectedType;
    };
    // "hello" takes 6 bytes with its terminator. A buffer that is too small still reports the full
    // size and the type, so a caller can allocate and try again. For a missing value both outputs
    // keep what the caller put in, here 64 and 12345.
    const Case cases[] = {
        {"Text", false, 0, ERROR_SUCCESS, 6, REG_SZ},  // size query
        {"Text", true, 5, ERROR_MORE_DATA, 6, REG_SZ}, // one byte short
        {"Text", true, 6, ERROR_SUCCESS, 6, REG_SZ},   // exact fit
        {"Blob", true, 4, ERROR_MORE_DATA, 10, REG_BINARY},
        {"Blob", true, 64, ERROR_SUCCESS, 10, REG_BINARY},
        {"Missing", true, 64, ERROR_FILE_NOT_FOUND, 64, 12345},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name) + " buffer " + std::to_string(c.bufferSize));
        BYTE buf[64];
        // The filler is not zero, so a string compared below owes its terminator to the copied
        // data.
        std::memset(buf, 0xAA, sizeof buf);
        DWORD size = c.bufferSize, type = 12345;
        EXPECT_EQ(c.expected, RegQueryValueExA(key, c.name, nullptr, &type, c.withBuffer ? buf : nullptr, &size));
        EXPECT_EQ(c.expectedSize, size);
        EXPECT_EQ(c.expectedType, type);
        if (c.expected == ERROR_SUCCESS && c.withBuffer && type == REG_SZ) {
            EXPECT_STREQ("hello", reinterpret_cast<char*>(buf));
        }
    }

    // A REG_SZ keeps exactly the bytes the caller counted.
    ASSERT_EQ(ERROR_SUCCESS, RegSetValueExA(key, "NoZero", 0, REG_SZ, reinterpret_cast<const BYTE*>("abc"), 3));
    DWORD size = 0;
    // Both the type and the data pointer may be null when only the size is wanted. The answer 3
    // shows that no terminator was added to "abc".
    EXPECT_EQ(ERROR_SUCCESS, RegQueryValueExA(key, "NoZero", nullptr, nullptr, nullptr, &size));
    EXPECT_EQ(3u, size);

    DWORD subKeys = 0, maxSubKey = 0, values = 0, maxName = 0, maxData = 0;
    // Needed for the counts below: it is the one subkey, and its name is the 11 characters
    // expected as the longest.
    RegCloseKey(Create(key, "LongerChild"));
    ASSERT_EQ(ERROR_SUCCESS, RegQueryInfoKeyA(key, nullptr, nullptr, nullptr, &subKeys, &maxSubKey, nullptr, &values,
                                              &maxName, &maxData, nullptr, nullptr));
    EXPECT_EQ(1u, subKeys);
    EXPECT_EQ(11u, maxSubKey);
    // "Text", "Blob" and "NoZero". Name lengths leave out the NUL, while the largest data size is
    // in bytes and comes from the blob.
    EXPECT_EQ(3u, values);
    EXPECT_EQ(6u, maxName); // "NoZero"
    EXPECT_EQ(10u, maxData);
    RegCloseKey(key);
}

TEST_F(RegistryTest, AccessMaskIsEnforced)
{
    RegCloseKey(Create(HKEY_CURRENT_USER, "Software\\Guarded\\Child"));
    HKEY reader = nullptr;
    ASSERT_EQ(ERROR_SUCCESS, RegOpenKeyExA(HKEY_CURRENT_USER, "Software\\Guarded", 0, KEY_READ, &reader));
    const DWORD v = 42;
    EXPECT_EQ(ERROR_ACCESS_DENIED, RegSetValueExA(reader, "x", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&v), 4));
    // The value "x" does not exist yet, and the answer is still "access denied" rather than "not
    // found": the handle's rights are checked before the lookup.
    EXPECT_EQ(ERROR_ACCESS_DENIED, RegDeleteValueA(reader, "x"));
    EXPECT_EQ(ERROR_ACCESS_DENIED, RegDeleteKeyA(reader, "Child"));
    EXPECT_EQ(ERROR_ACCESS_DENIED, RegDeleteTreeA(reader, nullptr));
    HKEY sub = nullptr;
    // Asking for full access to the new child does not help. What counts is the right of the
    // parent handle, which was opened for reading.
    EXPECT_EQ(ERROR_ACCESS_DENIED,
              RegCreateKeyExA(reader, "NewChild", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &sub, nullptr));
    // Opening an existing child through create is not a write.
    EXPECT_EQ(ERROR_SUCCESS, RegCreateKeyExA(reader, "Child", 0, nullptr, 0, KEY_READ, nullptr, &sub, nullptr));
    RegCloseKey(sub);
    RegCloseKey(reader);

    HKEY writer = nullptr;
    ASSERT_EQ(ERROR_SUCCESS, RegOpenKeyExA(HKEY_CURRENT_USER, "Software\\Guarded", 0, KEY_WRITE, &writer));
    EXPECT_EQ(ERROR_SUCCESS, RegSetValueExA(writer, "x", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&v), 4));
    DWORD size = 4;
    // The mask works in the other direction too: write access does not include reading, not even a
    // query for the size.
    EXPECT_EQ(ERROR_ACCESS_DENIED, RegQueryValueExA(writer, "x", nullptr, nullptr, nullptr, &size));
    RegCloseKey(writer);

    HKEY both = nullptr;
    // The mask is passed as a plain number and must grant both directions, which the query and the
    // set through this handle confirm. The 42 read back was stored through the writer handle, so
    // handles to one key share its data.
    ASSERT_EQ(ERROR_SUCCESS, RegOpenKeyExA(HKEY_CURRENT_USER, "Software\\Guarded", 0, 0x2001f, &both));
    DWORD read = 0;
    size = sizeof read;
    EXPECT_EQ(ERROR_SUCCESS, RegQueryValueExA(both, "x", nullptr, nullptr, reinterpret_cast<BYTE*>(&read), &size));
    EXPECT_EQ(42u, read);
    EXPECT_EQ(ERROR_SUCCESS, RegSetValueExA(both, "y", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&v), 4));
    RegCloseKey(both);
}

TEST_F(RegistryTest, DeleteKeyNeedsNoSubkeysAndHandlesSeeDeletion)
{
    HKEY top = Create(HKEY_CURRENT_USER, "Software\\Doomed");
    // The handle refers to "Grandchild"; "Child" is created on the way without a handle of its
    // own.
    HKEY child = Create(top, "Child\\Grandchild");
    SetString(child, "v", "1");
    // A key with subkeys is refused, whether it is named from the root or from a handle. The tree
    // has to be taken down from the bottom or with RegDeleteTreeA.
    EXPECT_EQ(ERROR_ACCESS_DENIED, RegDeleteKeyA(HKEY_CURRENT_USER, "Software\\Doomed"));
    EXPECT_EQ(ERROR_FILE_NOT_FOUND, RegDeleteKeyA(top, "NoSuchChild"));
    EXPECT_EQ(ERROR_ACCESS_DENIED, RegDeleteKeyA(top, "Child"));
    // An open handle does not prevent the deletion. The handle stays in existence but is dead:
    // reads and writes return ERROR_KEY_DELETED, and it can still be closed, exactly once.
    EXPECT_EQ(ERROR_SUCCESS, RegDeleteKeyA(top, "child\\GRANDCHILD"));
    EXPECT_EQ(ERROR_KEY_DELETED, RegSetValueExA(child, "v", 0, REG_SZ, reinterpret_cast<const BYTE*>("2"), 2));
    EXPECT_EQ("<error " + std::to_string(ERROR_KEY_DELETED) + ">", GetString(child, "v"));
    EXPECT_EQ(ERROR_SUCCESS, RegCloseKey(child));
    EXPECT_EQ(ERROR_INVALID_HANDLE, RegCloseKey(child));

    RegCloseKey(Create(top, "A\\B\\C"));
    SetString(top, "kept?", "no");
    EXPECT_EQ(ERROR_SUCCESS, RegDeleteTreeA(HKEY_CURRENT_USER, "Software\\Doomed\\A"));
    // At this point "Child" and the value "kept?" are still there. A null subkey removes both but
    // leaves "Doomed" itself, so the handle remains usable.
    EXPECT_EQ(ERROR_SUCCESS, RegDeleteTreeA(top, nullptr)); // empties the key itself
    // Starting from 9 makes sure that the zeros below were stored by the call.
    DWORD subKeys = 9, values = 9;
    ASSERT_EQ(ERROR_SUCCESS, RegQueryInfoKeyA(top, nullptr, nullptr, nullptr, &subKeys, nullptr, nullptr, &values,
                                              nullptr, nullptr, nullptr, nullptr));
    EXPECT_EQ(0u, subKeys);
    EXPECT_EQ(0u, values);
    EXPECT_EQ(ERROR_SUCCESS, RegDeleteKeyA(HKEY_CURRENT_USER, "Software\\Doomed"));
    EXPECT_EQ(ERROR_KEY_DELETED, RegQueryInfoKeyA(top, nullptr, nullptr, nullptr, &subKeys, nullptr, nullptr, nullptr,
                                                  nullptr, nullptr, nullptr, nullptr));
    RegCloseKey(top);
    // An empty subkey name means the key of the handle itself, and a root cannot be deleted.
    EXPECT_EQ(ERROR_ACCESS_DENIED, RegDeleteKeyA(HKEY_CURRENT_USER, ""));
}

TEST_F(RegistryTest, DefaultValueThroughQueryValueAndSetValue)
{
    // Creates both levels of the path. The size argument is 0, yet the whole string is stored: the
    // read below gets "open" and 5 bytes with the terminator.
    ASSERT_EQ(ERROR_SUCCESS, RegSetValueA(HKEY_CLASSES_ROOT, ".orx\\shell", REG_SZ, "open", 0));
    char buf[16];
    LONG size = sizeof buf;
    ASSERT_EQ(ERROR_SUCCESS, RegQueryValueA(HKEY_CLASSES_ROOT, ".ORX\\Shell", buf, &size));
    EXPECT_STREQ("open", buf);
    EXPECT_EQ(5, size);
    size = 2;
    // Even when the value does not fit, size is set to the 5 bytes it needs.
    EXPECT_EQ(ERROR_MORE_DATA, RegQueryValueA(HKEY_CLASSES_ROOT, ".orx\\shell", buf, &size));
    EXPECT_EQ(5, size);
    // A key without a default value reads as "".
    size = sizeof buf;
    // ".orx" came into being merely as the parent of "shell", so it has no default value. The
    // reported size 1 is the terminator alone.
    ASSERT_EQ(ERROR_SUCCESS, RegQueryValueA(HKEY_CLASSES_ROOT, ".orx", buf, &size));
    EXPECT_STREQ("", buf);
    EXPECT_EQ(1, size);
    EXPECT_EQ(ERROR_FILE_NOT_FOUND, RegQueryValueA(HKEY_CLASSES_ROOT, ".none", buf, &size));
    // This older call takes no type but REG_SZ.
    EXPECT_EQ(ERROR_INVALID_PARAMETER, RegSetValueA(HKEY_CLASSES_ROOT, ".orx", REG_DWORD, "x", 0));

    HKEY shell = nullptr;
    ASSERT_EQ(ERROR_SUCCESS, RegOpenKeyA(HKEY_CLASSES_ROOT, ".orx\\shell", &shell));
    // A null name and "" both address the default value. Deleting it works once; the second
    // attempt finds nothing.
    EXPECT_EQ("open", GetString(shell, nullptr));
    EXPECT_EQ("open", GetString(shell, ""));
    EXPECT_EQ(ERROR_SUCCESS, RegDeleteValueA(shell, nullptr));
    EXPECT_EQ(ERROR_FILE_NOT_FOUND, RegDeleteValueA(shell, nullptr));
    RegCloseKey(shell);
}

// Values of every kind come back byte for byte after the store is re-read
// from its file, and the file shows them in the readable form.
TEST_F(RegistryTest, TextStoreRoundTripsEveryValueKind)
{
    HKEY key = Create(HKEY_CURRENT_USER, "Software\\Orrisant\\Kinds");
    const DWORD answer = 42;
    const BYTE binary[] = {0x00, 0xff, 0x10};
    // sizeof counts the NUL that the compiler appends, so the data is 4 + 4 + 1 = 9 bytes.
    const char multi[] = "one\0two\0"; // two strings plus the final terminator
    const std::string tricky = "C:\\Path \"quoted\"\nnext line";
    struct Value {
        const char* name;
        DWORD type;
        std::vector<BYTE> data;
    };
    // Besides the regular types, the list holds data that does not fit its type: a string without
    // a terminator, a REG_DWORD of 2 bytes, and a binary value of length 0, for which data() may
    // be null. Types and lengths have to survive all the same, and the order matters because the
    // values are read back by index.
    const std::vector<Value> values = {
        {"Answer", REG_DWORD, {reinterpret_cast<const BYTE*>(&answer), reinterpret_cast<const BYTE*>(&answer) + 4}},
        {"Binary", REG_BINARY, {binary, binary + sizeof binary}},
        {"Multi", REG_MULTI_SZ, {multi, multi + sizeof multi}},
        {"Expand", REG_EXPAND_SZ, {'%', 'H', '%', 0}},
        {"Tricky \"name\" \\", REG_SZ, {tricky.c_str(), tricky.c_str() + tricky.size() + 1}},
        {"", REG_SZ, {'d', 0}},
        {"Unterminated", REG_SZ, {'a', 'b'}},
        {"Empty", REG_BINARY, {}},
        {"Short dword", REG_DWORD, {1, 2}},
        {"Qword", REG_QWORD, {1, 2, 3, 4, 5, 6, 7, 8}},
    };
    for (const Value& v : values)
        ASSERT_EQ(ERROR_SUCCESS,
                  RegSetValueExA(key, v.name, 0, v.type, v.data.data(), static_cast<DWORD>(v.data.size())));
    ASSERT_EQ(ERROR_SUCCESS, RegFlushKey(key));

    const std::string text = ReadText(StoreFile());
    EXPECT_NE(std::string::npos, text.find("[HKEY_CURRENT_USER\\Software\\Orrisant\\Kinds]\n")) << text;
    // A full REG_DWORD is written as a number of eight hex digits: 42 is 0000002a. Binary data is
    // listed byte by byte in memory order instead.
    EXPECT_NE(std::string::npos, text.find("\n\"Answer\"=dword:0000002a\n")) << text;
    EXPECT_NE(std::string::npos, text.find("\n\"Binary\"=hex:00,ff,10\n")) << text;
    // The 2 in parentheses is the type number of REG_EXPAND_SZ, and the bytes are '%', 'H', '%'
    // and the terminator.
    EXPECT_NE(std::string::npos, text.find("\n\"Expand\"=hex(2):25,48,25,00\n")) << text;
    EXPECT_NE(std::string::npos, text.find("\n@=\"d\"\n")) << text;

    // Pointing the store elsewhere and back forces a fresh parse of the file.
    UseConfig(m_root / "other");
    HKEY probe = nullptr;
    // The key is not found because the other folder has no store. This shows that the switch took
    // effect before the test goes back.
    EXPECT_EQ(ERROR_FILE_NOT_FOUND, RegOpenKeyExA(HKEY_CURRENT_USER, "Software\\Orrisant", 0, KEY_READ, &probe));
    UseConfig(m_root / "config");

    for (size_t i = 0; i < values.size(); ++i) {
        char name[64];
        DWORD cch = sizeof name, type = 0;
        BYTE data[64];
        DWORD size = sizeof data;
        // The handle was opened before the two switches and is still used here, so a handle has to
        // find its key again after the store has been read anew.
        ASSERT_EQ(ERROR_SUCCESS, RegEnumValueA(key, static_cast<DWORD>(i), name, &cch, nullptr, &type, data, &size));
        SCOPED_TRACE(name);
        EXPECT_STREQ(values[i].name, name);
        EXPECT_EQ(values[i].type, type);
        // The vector is built from the returned size, so both a wrong length and a wrong byte
        // fail.
        EXPECT_EQ(values[i].data, std::vector<BYTE>(data, data + size));
    }
    RegCloseKey(key);
}

TEST_F(RegistryTest, StoreFileIsPrivateAndNoTempFilesRemain)
{
    HKEY key = Create(HKEY_CURRENT_USER, "Software\\Private");
    for (int i = 0; i < 5; ++i)
        SetString(key, ("v" + std::to_string(i)).c_str(), "x");
    // Closing the key writes the pending values. Without it there would be no file whose mode
    // could be checked.
    RegCloseKey(key);

    struct stat st {};
    ASSERT_EQ(0, stat(StoreFile().c_str(), &st));
    // Only the owner may read or write the file, and only the owner may enter its folder. The mask
    // 07777 removes the file type bits from st_mode.
    EXPECT_EQ(0600u, st.st_mode & 07777);
    ASSERT_EQ(0, stat(StoreFile().parent_path().c_str(), &st));
    EXPECT_EQ(0700u, st.st_mode & 07777);
    // The lock file is meant to stay next to the store. Any further name would be something a
    // write left behind.
    EXPECT_EQ((std::set<std::string>{"registry", "registry.lock"}), StoreFolderEntries());
    EXPECT_EQ(StoreFile().string(), RegistryStorePath());
}

// Changes stay in memory until written: this process reads them at once,
// the store file has none of them before a flush.
TEST_F(RegistryTest, ReadsSeeOwnPendingChanges)
{
    HKEY key = Create(HKEY_CURRENT_USER, "Software\\Pending");
    SetString(key, "A", "1");
    SetString(key, "B", "2");
    HKEY sub = Create(key, "Sub\\Deeper");
    SetString(sub, "x", "y");
    EXPECT_EQ(ERROR_SUCCESS, RegDeleteValueA(key, "B"));
    // Not even the file exists yet: creating keys, setting values and deleting one have all stayed
    // in memory.
    EXPECT_FALSE(fs::exists(StoreFile()));
    EXPECT_EQ("1", GetString(key, "A"));
    EXPECT_EQ("y", GetString(sub, "x"));
    // The handle returned by Create is closed at once, and this close writes all pending changes,
    // including those made through "key" and "sub", which stay open.
    RegCloseKey(Create(HKEY_CURRENT_USER, "Software\\Pending\\Gone\\Too"));
    EXPECT_TRUE(fs::exists(StoreFile())); // closing the new key wrote everything so far
    const std::string flushed = ReadText(StoreFile());
    EXPECT_TRUE(Contains(flushed, "[HKEY_CURRENT_USER\\Software\\Pending\\Gone\\Too]")) << flushed;
    EXPECT_TRUE(Contains(flushed, "\"x\"=\"y\"")) << flushed;

    SetString(key, "A", "changed");
    SetString(sub, "x", "changed too");
    EXPECT_EQ(ERROR_SUCCESS, RegDeleteTreeA(key, "Gone"));
    // Creates a key without handing out a handle, so no RegCloseKey follows that would write it.
    RegSetValueA(HKEY_CURRENT_USER, "Software\\Pending\\New", REG_SZ, "default", 0);
    // The comparison with the whole earlier text covers four kinds of pending change at once: two
    // replaced values, a deleted tree and a new key.
    EXPECT_EQ(flushed, ReadText(StoreFile())); // nothing written yet

    EXPECT_EQ("changed", GetString(key, "A"));
    EXPECT_EQ("<error " + std::to_string(ERROR_FILE_NOT_FOUND) + ">", GetString(key, "B"));
    EXPECT_EQ("changed too", GetString(sub, "x"));
    HKEY probe = nullptr;
    EXPECT_EQ(ERROR_FILE_NOT_FOUND, RegOpenKeyExA(key, "Gone", 0, KEY_READ, &probe));
    char buf[16];
    LONG size = sizeof buf;
    EXPECT_EQ(ERROR_SUCCESS, RegQueryValueA(key, "New", buf, &size));
    EXPECT_STREQ("default", buf);
    std::vector<std::string> keys;
    char name[32];
    for (DWORD i = 0; RegEnumKeyA(key, i, name, sizeof name) == ERROR_SUCCESS; ++i)
        keys.emplace_back(name);
    // The deleted "Gone" has disappeared from the enumeration, and "New" comes after "Sub" because
    // it was created later.
    EXPECT_EQ((std::vector<std::string>{"Sub", "New"}), keys);

    // Closing this one handle writes the changes made through "sub" and by RegSetValueA too;
    // pending changes belong to the process, not to a handle.
    EXPECT_EQ(ERROR_SUCCESS, RegCloseKey(key));
    const std::string text = ReadText(StoreFile());
    EXPECT_TRUE(Contains(text, "\"A\"=\"changed\"\n")) << text;
    EXPECT_TRUE(Contains(text, "\"x\"=\"changed too\"\n")) << text;
    EXPECT_TRUE(Contains(text, "[HKEY_CURRENT_USER\\Software\\Pending\\New]\n@=\"default\"\n")) << text;
    EXPECT_FALSE(Contains(text, "Gone")) << text;
    EXPECT_FALSE(Contains(text, "\"B\"")) << text;
    EXPECT_EQ(ERROR_SUCCESS, RegCloseKey(sub));
}

// What one process wrote by closing a key, the other reads; what it has only
// pending, the other does not.
TEST_F(RegistryTest, ClosedKeysAreSeenByOtherProcesses)
{
    HKEY key = Create(HKEY_CURRENT_USER, "Software\\Shared");
    SetString(key, "Owner", "parent");
    ASSERT_EQ(ERROR_SUCCESS, RegCloseKey(key));
    // Opened again after the close, so "Owner" is already in the file while "Draft" exists in this
    // process's memory alone.
    HKEY draft = Create(HKEY_CURRENT_USER, "Software\\Shared");
    SetString(draft, "Draft", "pending in the parent");

    // The fork copies the parent's memory, including the pending "Draft". The child must not treat
    // that copy as its own change: it neither sees the value nor writes it when closing its key.
    const pid_t pid = Spawn([] {
        HKEY k = nullptr;
        if (RegOpenKeyExA(HKEY_CURRENT_USER, "Software\\Shared", 0, KEY_ALL_ACCESS, &k) != ERROR_SUCCESS)
            return 1;
        char buf[16] = {};
        DWORD size = sizeof buf;
        if (RegQueryValueExA(k, "Owner", nullptr, nullptr, reinterpret_cast<BYTE*>(buf), &size) != ERROR_SUCCESS ||
            std::string(buf) != "parent")
            return 2;
        size = sizeof buf;
        if (RegQueryValueExA(k, "Draft", nullptr, nullptr, nullptr, &size) != ERROR_FILE_NOT_FOUND)
            return 3;
        // The 6 bytes are "child" and its terminator.
        if (RegSetValueExA(k, "Owner", 0, REG_SZ, reinterpret_cast<const BYTE*>("child"), 6) != ERROR_SUCCESS)
            return 4;
        return RegCloseKey(k) == ERROR_SUCCESS ? 0 : 5;
    });
    ASSERT_EQ(0, ExitCodeOf(pid));
    // The handle has been open since before the child ran and still delivers the child's value.
    // Taking in the new file must not drop this process's own pending "Draft", which the next line
    // checks.
    EXPECT_EQ("child", GetString(draft, "Owner"));
    EXPECT_EQ("pending in the parent", GetString(draft, "Draft"));
    EXPECT_FALSE(Contains(ReadText(StoreFile()), "Draft")); // the child did not write the parent's changes
    RegCloseKey(draft);
    EXPECT_TRUE(Contains(ReadText(StoreFile()), "\"Draft\"=\"pending in the parent\"\n"));
}

// Two processes with pending changes to different values of one key: the
// second flush merges into what the first wrote, whichever comes first.
TEST_F(RegistryTest, PendingChangesOfTwoProcessesToOneKeyBothSurvive)
{
    RegCloseKey(Create(HKEY_CURRENT_USER, "Software\\Merge"));
    for (bool parentFirst : {true, false}) {
        SCOPED_TRACE(parentFirst ? "parent flushes first" : "child flushes first");
        // Both rounds use the same key, so the number in the value names keeps the second round
        // from overwriting the first.
        const std::string round = parentFirst ? "1" : "2";
        // Created before Spawn so that the child inherits the pipes. The lambda captures by
        // reference, but after the fork it works on the child's own copy of these objects.
        Signal childReady, parentDone, childDone;
        const pid_t pid = Spawn([&] {
            HKEY k = nullptr;
            if (RegOpenKeyExA(HKEY_CURRENT_USER, "Software\\Merge", 0, KEY_ALL_ACCESS, &k) != ERROR_SUCCESS)
                return 1;
            const std::string value = "child " + round;
            if (RegSetValueExA(k, ("FromChild" + round).c_str(), 0, REG_SZ,
                               reinterpret_cast<const BYTE*>(value.c_str()),
                               static_cast<DWORD>(value.size() + 1)) != ERROR_SUCCESS)
                return 2;
            // Raised once the child's change is pending and before anything is flushed. In round 1
            // the child then waits until the parent has closed its key; in round 2 it closes first
            // and the parent waits for childDone.
            childReady.Raise();
            if (parentFirst && !parentDone.Wait())
                return 3;
            if (RegCloseKey(k) != ERROR_SUCCESS)
                return 4;
            childDone.Raise();
            return 0;
        });
        HKEY key = nullptr;
        ASSERT_EQ(ERROR_SUCCESS, RegOpenKeyExA(HKEY_CURRENT_USER, "Software\\Merge", 0, KEY_ALL_ACCESS, &key));
        SetString(key, ("FromParent" + round).c_str(), "parent " + round);
        // From here on both processes hold a pending change. Without this wait the child might
        // open the key after the parent's flush, and nothing would have to be merged.
        ASSERT_TRUE(childReady.Wait());
        if (!parentFirst) {
            ASSERT_TRUE(childDone.Wait());
        }
        ASSERT_EQ(ERROR_SUCCESS, RegCloseKey(key));
        // Must follow the close: in round 1 this byte lets the child flush, and the child has to
        // find the parent's value already in the file.
        parentDone.Raise();
        ASSERT_EQ(0, ExitCodeOf(pid));

        const std::string text = ReadText(StoreFile());
        EXPECT_TRUE(Contains(text, "\"FromParent" + round + "\"=\"parent " + round + "\"\n")) << text;
        EXPECT_TRUE(Contains(text, "\"FromChild" + round + "\"=\"child " + round + "\"\n")) << text;
        // Checks the registry's own view after the text of the file. The handle variable is free
        // for reuse because the key was closed above.
        ASSERT_EQ(ERROR_SUCCESS, RegOpenKeyExA(HKEY_CURRENT_USER, "Software\\Merge", 0, KEY_READ, &key));
        EXPECT_EQ("child " + round, GetString(key, ("FromChild" + round).c_str()));
        EXPECT_EQ("parent " + round, GetString(key, ("FromParent" + round).c_str()));
        RegCloseKey(key);
    }
    EXPECT_TRUE(Contains(ReadText(StoreFile()), "\"FromChild1\"")); // the second round kept the first
}

// A writer killed with changes pending leaves the store as its last flush
// wrote it: complete, readable, without the unflushed changes.
TEST_F(RegistryTest, KilledWriterLeavesLastFlushedStore)
{
    Signal written;
    const pid_t pid = Spawn([&] {
        HKEY k = nullptr;
        if (RegCreateKeyA(HKEY_CURRENT_USER, "Software\\Killed", &k) != ERROR_SUCCESS)
            return 1;
        for (int i = 0; i < 50; ++i) {
            const std::string name = "Flushed" + std::to_string(i);
            if (RegSetValueExA(k, name.c_str(), 0, REG_SZ, reinterpret_cast<const BYTE*>("yes"), 4) != ERROR_SUCCESS)
                return 2;
        }
        if (RegFlushKey(k) != ERROR_SUCCESS)
            return 3;
        // Leaves one pending change of each kind: a new value, a replaced one and a deleted one.
        // All three must be gone after the kill.
        if (RegSetValueExA(k, "Unflushed", 0, REG_SZ, reinterpret_cast<const BYTE*>("no"), 3) != ERROR_SUCCESS ||
            RegSetValueExA(k, "Flushed0", 0, REG_SZ, reinterpret_cast<const BYTE*>("overwritten"), 12) !=
                ERROR_SUCCESS ||
            RegDeleteValueA(k, "Flushed1") != ERROR_SUCCESS)
            return 4;
        // Signals only after the last change, so the kill cannot come before there is something to
        // lose. The loop then keeps the process alive, since pause returns after a handled signal.
        written.Raise();
        while (true)
            pause();
    });
    ASSERT_TRUE(written.Wait());
    ASSERT_EQ(0, kill(pid, SIGKILL));
    const std::optional<int> status = WaitForChild(pid);
    // Confirms that the child died from the signal. Had it returned early with an error code, the
    // checks below would say nothing about a killed writer.
    ASSERT_TRUE(status && WIFSIGNALED(*status) && WTERMSIG(*status) == SIGKILL);

    EXPECT_EQ((std::set<std::string>{"registry", "registry.lock"}), StoreFolderEntries());
    const std::string text = ReadText(StoreFile());
    EXPECT_FALSE(Contains(text, "Unflushed")) << text;
    EXPECT_FALSE(Contains(text, "overwritten")) << text;
    HKEY key = nullptr;
    ASSERT_EQ(ERROR_SUCCESS, RegOpenKeyExA(HKEY_CURRENT_USER, "Software\\Killed", 0, KEY_ALL_ACCESS, &key));
    DWORD values = 0;
    ASSERT_EQ(ERROR_SUCCESS, RegQueryInfoKeyA(key, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, &values,
                                              nullptr, nullptr, nullptr, nullptr));
    // The count alone is not enough: one value added and one deleted would also give 50. That is
    // why "Flushed1" and "Unflushed" are checked by name as well.
    EXPECT_EQ(50u, values);
    EXPECT_EQ("yes", GetString(key, "Flushed0"));
    EXPECT_EQ("yes", GetString(key, "Flushed1"));
    EXPECT_EQ("yes", GetString(key, "Flushed49"));
    EXPECT_EQ("<error " + std::to_string(ERROR_FILE_NOT_FOUND) + ">", GetString(key, "Unflushed"));
    // Every line parsed: a damaged store would be kept as registry.corrupt on this write.
    SetString(key, "After", "kill");
    EXPECT_EQ(ERROR_SUCCESS, RegCloseKey(key));
    EXPECT_FALSE(fs::exists(StoreFile().string() + ".corrupt"));
}

// Pending changes are written when the process exits normally; a forked
// child does not write the copies of its parent's.
TEST_F(RegistryTest, PendingChangesAreWrittenAtExit)
{
    HKEY key = Create(HKEY_CURRENT_USER, "Software\\AtExit");
    SetString(key, "Parent", "pending");
    const pid_t pid = Spawn([] {
        HKEY k = nullptr;
        // The child creates the key and does not just open it, because the parent's key is still
        // pending and not yet in the file.
        if (RegCreateKeyA(HKEY_CURRENT_USER, "Software\\AtExit", &k) != ERROR_SUCCESS ||
            RegSetValueExA(k, "Child", 0, REG_SZ, reinterpret_cast<const BYTE*>("at exit"), 8) != ERROR_SUCCESS)
            return 1;
        // std::exit runs the exit handlers, unlike the _exit in Spawn, which this call never
        // returns to. That is what makes the write at exit happen in the child.
        std::exit(0); // the key stays open: only the exit writes the change
    });
    ASSERT_EQ(0, ExitCodeOf(pid));
    const std::string text = ReadText(StoreFile());
    EXPECT_TRUE(Contains(text, "\"Child\"=\"at exit\"\n")) << text;
    // The child's memory also held a copy of the parent's pending value, and its write at exit
    // must leave that out.
    EXPECT_FALSE(Contains(text, "\"Parent\"")) << text;
    EXPECT_EQ("at exit", GetString(key, "Child"));
    EXPECT_EQ("pending", GetString(key, "Parent"));
    RegCloseKey(key);
}

// A write that fails at flush time is reported by RegFlushKey and
// RegCloseKey, leaves the old store untouched and the changes pending.
TEST_F(RegistryTest, FailedFlushReportsErrorAndKeepsOldStore)
{
    HKEY key = Create(HKEY_CURRENT_USER, "Software\\Full");
    SetString(key, "Old", "kept");
    ASSERT_EQ(ERROR_SUCCESS, RegFlushKey(key));
    const std::string before = ReadText(StoreFile());

    // As text each byte takes two hex digits and a comma, so these 64 KiB grow to about 190 KiB in
    // the store, far beyond the 1024 bytes of slack allowed below.
    const std::vector<BYTE> big(64 * 1024, 0x5a);
    ASSERT_EQ(ERROR_SUCCESS, RegSetValueExA(key, "Big", 0, REG_BINARY, big.data(), static_cast<DWORD>(big.size())));
    {
        // The inner block keeps the limit as short as possible, since it applies to every file
        // this process writes. It must be lifted before the second flush, which is expected to
        // succeed.
        FileSizeLimit limit(before.size() + 1024);
        if (!limit.Active()) {
            GTEST_SKIP() << "the file size limit cannot be set";
        }
        EXPECT_NE(ERROR_SUCCESS, RegFlushKey(key));
        // The change is still pending after the failed flush, so closing the key tries the write
        // again and has to report the failure as well.
        EXPECT_NE(ERROR_SUCCESS, RegCloseKey(key));
    }
    EXPECT_EQ(before, ReadText(StoreFile()));
    // The failed write must also have removed any partly written file of its own.
    EXPECT_EQ((std::set<std::string>{"registry", "registry.lock"}), StoreFolderEntries());

    ASSERT_EQ(ERROR_SUCCESS, RegOpenKeyExA(HKEY_CURRENT_USER, "Software\\Full", 0, KEY_READ, &key));
    DWORD size = 0;
    // The value is not in the file, so the size can only come from the changes still held in
    // memory.
    EXPECT_EQ(ERROR_SUCCESS, RegQueryValueExA(key, "Big", nullptr, nullptr, nullptr, &size));
    EXPECT_EQ(big.size(), size);
    // The handle was opened for reading only, which is enough for a flush. The flush writes what
    // is pending in the process, whichever handle the change came from.
    EXPECT_EQ(ERROR_SUCCESS, RegFlushKey(key)); // now the write succeeds
    EXPECT_TRUE(Contains(ReadText(StoreFile()), "\"Big\"=hex:5a,5a"));
    EXPECT_EQ("kept", GetString(key, "Old"));
    RegCloseKey(key);
}

// Several processes adding values at once, each flushing now and then: the
// lock and the merge of pending changes into the current file keep every
// single update.
TEST_F(RegistryTest, ConcurrentProcessesKeepAllUpdates)
{
    RegCloseKey(Create(HKEY_CURRENT_USER, "Software\\Busy"));
    constexpr int kChildren = 4, kValues = 15;
    std::vector<pid_t> pids;
    for (int c = 0; c < kChildren; ++c) {
        const pid_t pid = fork();
        ASSERT_NE(-1, pid);
        if (pid == 0) {
            HKEY k = nullptr;
            if (RegOpenKeyExA(HKEY_CURRENT_USER, "Software\\Busy", 0, KEY_ALL_ACCESS, &k) != ERROR_SUCCESS)
                _exit(1);
            for (int i = 0; i < kValues; ++i) {
                // The number encodes its writer: child 3 with i = 14 stores 314 under "c3_14",
                // which is checked at the end.
                const DWORD v = static_cast<DWORD>(c * 100 + i);
                const std::string name = "c" + std::to_string(c) + "_" + std::to_string(i);
                if (RegSetValueExA(k, name.c_str(), 0, REG_DWORD, reinterpret_cast<const BYTE*>(&v), 4) !=
                    ERROR_SUCCESS)
                    _exit(2);
                // With 15 values this flushes after i = 3, 7 and 11. The values 12 to 14 are left
                // for the final close, so both ways of writing compete with the other processes.
                if (i % 4 == 3 && RegFlushKey(k) != ERROR_SUCCESS)
                    _exit(3);
            }
            _exit(RegCloseKey(k) == ERROR_SUCCESS ? 0 : 4);
        }
        pids.push_back(pid);
    }
    // All children must have finished before the count, because each writes its last values when
    // it closes the key.
    for (pid_t pid : pids)
        EXPECT_EQ(0, ExitCodeOf(pid));
    HKEY key = nullptr;
    ASSERT_EQ(ERROR_SUCCESS, RegOpenKeyExA(HKEY_CURRENT_USER, "Software\\Busy", 0, KEY_READ, &key));
    DWORD count = 0;
    ASSERT_EQ(ERROR_SUCCESS, RegQueryInfoKeyA(key, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, &count,
                                              nullptr, nullptr, nullptr, nullptr));
    // 4 children with 15 values each give 60. The names are all different, so a lower count means
    // that one process's write removed another's values.
    EXPECT_EQ(static_cast<DWORD>(kChildren * kValues), count);
    DWORD v = 0, size = sizeof v;
    EXPECT_EQ(ERROR_SUCCESS, RegQueryValueExA(key, "c3_14", nullptr, nullptr, reinterpret_cast<BYTE*>(&v), &size));
    EXPECT_EQ(314u, v);
    RegCloseKey(key);
}

// A key nested deeper than the registry allows is a bad line: a damaged file
// with one very deep section once made every save exhaust the stack.
TEST_F(RegistryTest, StoreRefusesKeysNestedTooDeep)
{
    // Depth counts the keys below the root. "Software" is the first, so the loop adds depth - 1
    // further levels; a depth of 512 has 511 times "\k".
    const auto deep = [](size_t depth) {
        std::string section = "[HKEY_CURRENT_USER\\Software";
        for (size_t i = 1; i < depth; ++i)
            section += "\\k";
        return section + "]";
    };
    // 512 and 513 lie on both sides of the limit. The large depth covers the case in which
    // handling one level per call would use up the stack.
    const struct {
        size_t depth;
        bool kept;
    } cases[] = {{512, true}, {513, false}, {30000, false}};
    for (const auto& c : cases) {
        fs::create_directories(StoreFile().parent_path());
        {
            // trunc discards the store written in the previous round, so each depth starts from
            // exactly this text.
            std::ofstream out(StoreFile(), std::ios::binary | std::ios::trunc);
            // The value "V" belongs to the deep section and has to share its fate. "Shallow" comes
            // after it, so reading must go on behind a refused section.
            out << deep(c.depth) << "\n\"V\"=\"deep\"\n[HKEY_CURRENT_USER\\Software\\Shallow]\n";
        }
        UseConfig(m_root / "other"); // force a re-read of the new file
        UseConfig(m_root / "config");
        HKEY key = Create(HKEY_CURRENT_USER, "Software\\Shallow");
        SetString(key, "After", "write");
        RegCloseKey(key);
        const std::string rewritten = ReadText(StoreFile());
        // The section and its value are searched for as one piece, so the check holds only if both
        // were kept together. The result must equal the table's "kept".
        EXPECT_EQ(rewritten.find(deep(c.depth) + "\n\"V\"=\"deep\"\n") != std::string::npos, c.kept) << c.depth;
        EXPECT_NE(std::string::npos, rewritten.find("\"After\"=\"write\"")) << c.depth;
    }
}

TEST_F(RegistryTest, KeysAreNotCreatedDeeperThanTheStoreKeeps)
{
    HKEY key = Create(HKEY_CURRENT_USER, "Software");
    // "Software" is level 1, so this adds 511 keys and leaves "key" at level 512.
    for (int depth = 2; depth <= 512; ++depth) {
        HKEY next = nullptr;
        ASSERT_EQ(RegCreateKeyExA(key, "k", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &next, nullptr), ERROR_SUCCESS)
            << depth;
        // The parent is closed only after the child has been created from it, so one handle at a
        // time is carried down.
        RegCloseKey(key);
        key = next;
    }
    HKEY tooDeep = nullptr;
    // This would be level 513, the same limit the reader applies to the file. Otherwise a key
    // could be created that is lost when the store is next read.
    EXPECT_EQ(RegCreateKeyExA(key, "k", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &tooDeep, nullptr),
              ERROR_INVALID_PARAMETER);
    EXPECT_EQ(tooDeep, nullptr);
    SetString(key, "V", "deepest");
    RegCloseKey(key);
    UseConfig(m_root / "other"); // force a re-read of the file
    UseConfig(m_root / "config");
    std::string path = "Software";
    // Rebuilds the whole path of 8 + 511 * 2 = 1030 characters. Opening it in one call shows that
    // the length limit on names applies to a single key and not to the path.
    for (int depth = 2; depth <= 512; ++depth)
        path += "\\k";
    HKEY back = nullptr;
    ASSERT_EQ(RegOpenKeyExA(HKEY_CURRENT_USER, path.c_str(), 0, KEY_READ, &back), ERROR_SUCCESS);
    RegCloseKey(back);
}

TEST_F(RegistryTest, DamagedStoreKeepsGoodLinesAndSavesACopy)
{
    // Nothing has been flushed in this test, so the store's folder does not exist yet.
    fs::create_directories(StoreFile().parent_path());
    // Holds several kinds of damage: a number that is not hex, a line without quotes, a string
    // without its end, an unknown root with a value below it, and a last line cut off in the
    // middle of a byte. Good lines stand before, between and after them.
    const std::string damaged = "Windows Registry Editor Version 5.00\n"
                                "\n"
                                "[HKEY_CURRENT_USER\\Software\\Damaged]\n"
                                "\"Good\"=\"yes\"\n"
                                "\"Broken\"=dword:xyz\n"
                                "garbage without quotes\n"
                                "\"Half\"=\"no end\n"
                                "[HKEY_NOWHERE\\X]\n"
                                "\"Lost\"=\"under a bad section\"\n"
                                "[HKEY_CURRENT_USER\\Software\\Damaged\\Sub]\n"
                                "\"Num\"=dword:00000007\n"
                                "\"Cut\"=hex:01,0";
    {
        std::ofstream out(StoreFile(), std::ios::binary);
        out << damaged;
    }
    HKEY key = nullptr;
    ASSERT_EQ(ERROR_SUCCESS, RegOpenKeyExA(HKEY_CURRENT_USER, "Software\\Damaged", 0, KEY_ALL_ACCESS, &key));
    EXPECT_EQ("yes", GetString(key, "Good"));
    DWORD size = 0;
    // A value whose data cannot be read is dropped as a whole and does not appear with an empty or
    // zero content.
    EXPECT_EQ(ERROR_FILE_NOT_FOUND, RegQueryValueExA(key, "Broken", nullptr, nullptr, nullptr, &size));

    // Opening and reading leave the file alone; it takes a write to replace it, and the original
    // is copied before that.
    SetString(key, "After", "write");
    ASSERT_EQ(ERROR_SUCCESS, RegFlushKey(key));
    // The copy must match byte for byte, so that nothing the parser rejected is lost to the user.
    EXPECT_EQ(damaged, ReadText(StoreFile().string() + ".corrupt"));
    const std::string rewritten = ReadText(StoreFile());
    EXPECT_EQ(std::string::npos, rewritten.find("garbage")) << rewritten;

    UseConfig(m_root / "other"); // force a re-read of the rewritten file
    UseConfig(m_root / "config");
    EXPECT_EQ("yes", GetString(key, "Good"));
    EXPECT_EQ("write", GetString(key, "After"));
    HKEY sub = nullptr;
    // "Sub" follows the section with the unknown root, so finding it shows that the next valid
    // header ends the skipping.
    ASSERT_EQ(ERROR_SUCCESS, RegOpenKeyExA(key, "Sub", 0, KEY_READ, &sub));
    DWORD num = 0;
    size = sizeof num;
    EXPECT_EQ(ERROR_SUCCESS, RegQueryValueExA(sub, "Num", nullptr, nullptr, reinterpret_cast<BYTE*>(&num), &size));
    EXPECT_EQ(7u, num);
    RegCloseKey(sub);
    RegCloseKey(key);
}

TEST_F(RegistryTest, InvalidArgumentsAndHandles)
{
    HKEY key = nullptr;
    EXPECT_EQ(ERROR_INVALID_HANDLE, RegOpenKeyExA(reinterpret_cast<HKEY>(0x1234), "x", 0, KEY_READ, &key));
    EXPECT_EQ(ERROR_INVALID_PARAMETER, RegOpenKeyExA(HKEY_CURRENT_USER, "x", 0, KEY_READ, nullptr));
    // Closing a root succeeds without ending its use: the next calls pass the same root again.
    EXPECT_EQ(ERROR_SUCCESS, RegCloseKey(HKEY_CURRENT_USER));
    EXPECT_EQ(ERROR_SUCCESS, RegFlushKey(HKEY_CURRENT_USER));
    key = Create(HKEY_CURRENT_USER, "Software\\Args");
    BYTE buf[4];
    // A data buffer without a size is refused, because the call could not know how much fits.
    EXPECT_EQ(ERROR_INVALID_PARAMETER, RegQueryValueExA(key, "x", nullptr, nullptr, buf, nullptr));
    // Null data is an error when the size is 4. The round trip test stores an empty value with
    // size 0, and that is accepted.
    EXPECT_EQ(ERROR_INVALID_PARAMETER, RegSetValueExA(key, "x", 0, REG_BINARY, nullptr, 4));
    HKEY tooLong = nullptr;
    // The 300 characters form a single key name. The temporary string lives until the end of the
    // full expression, so the pointer is valid during the call.
    EXPECT_EQ(ERROR_INVALID_PARAMETER, RegCreateKeyExA(key, std::string(300, 'k').c_str(), 0, nullptr, 0,
                                                       KEY_ALL_ACCESS, nullptr, &tooLong, nullptr));
    RegCloseKey(key);
}

} // namespace
