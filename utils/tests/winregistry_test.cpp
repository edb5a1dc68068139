// The registry profile: typed sections, the shared "Common" settings, the
// one-time conversion of the old server list, and how passwords are stored.
#include <utils/utilfunc.h>
#include <utils/winregistry.h>
#include <utils/ztutilwinregistry.h>

#include "passwordcodec.h"
#include "profiletestutil.h"

#include <win/registry.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <memory>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "selfprocess.h"

namespace {

// This key has one fixed name for every test, unlike the per-test section, so Remove has to clear
// it as well. Otherwise an old server list written by one test would be converted by the next test
// that constructs a CZTUtilWinRegistry.
const char* const kOldApp = "software\\Orrisant\\Sysdesk Designer";

// Opens the key for reading only, which never creates it, so the probe does not disturb what it
// checks. Every failure to open counts as "not there", not just a missing key.
bool KeyExists(const std::string& path)
{
    HKEY h = nullptr;
    if (RegOpenKeyExA(HKEY_CURRENT_USER, path.c_str(), 0, KEY_READ, &h) != ERROR_SUCCESS)
        return false;
    RegCloseKey(h);
    return true;
}

using profiletest::LegacyText;

// Each test works in its own application key and removes it (and the old
// designer key) afterwards, so tests never see each other's settings.
class ProfileTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The section is named after the running test, so XmlSwitches works in Test_XmlSwitches.
        // The name must be set before Remove runs, because AppPath is built from it. Removing here
        // as well as in TearDown clears what an aborted run left behind.
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        m_section = std::string("Test_") + info->name();
        Remove();
    }
    void TearDown() override { Remove(); }

    std::string AppPath() const { return "software\\Orrisant\\" + m_section; }
    // The pointer belongs to m_section and stays valid only while that string is unchanged.
    const char* Section() const { return m_section.c_str(); }
    // Raw values of the section, bypassing CZTUtilWinRegistry.
    CString RawString(const char* section, const char* entry)
    {
        CWinRegistry raw("Orrisant", Section());
        // The default "<missing>" keeps an absent entry apart from one stored as an empty string.
        return raw.GetProfileStringA(section, entry, "<missing>");
    }
    void WriteRawString(const char* section, const char* entry, const char* value)
    {
        CWinRegistry raw("Orrisant", Section());
        // ASSERT_TRUE in a helper returns from the helper only. After a failed write the test is
        // marked failed but still runs on.
        ASSERT_TRUE(raw.WriteProfileStringA(section, entry, value));
    }

    void Remove()
    {
        // The results are ignored because a missing key is the normal case here: most tests never
        // write the old designer key.
        RegDeleteTreeA(HKEY_CURRENT_USER, AppPath().c_str());
        RegDeleteTreeA(HKEY_CURRENT_USER, kOldApp);
    }

    std::string m_section;
};

} // namespace

// ---- CWinRegistry ----------------------------------------------------------------------

TEST_F(ProfileTest, TypedValuesRoundTripAndFallBackToDefaults)
{
    CWinRegistry reg("Orrisant", Section());
    // Nothing has been written yet, so these four reads must give the caller's default, or an
    // empty string where none is passed.
    EXPECT_EQ(7, reg.GetProfileIntA("S", "Int", 7));
    EXPECT_TRUE(reg.GetProfileBool("S", "Bool", true));
    EXPECT_EQ(CString("dflt"), reg.GetProfileStringA("S", "Str", "dflt"));
    EXPECT_EQ(CString(), reg.GetProfileStringA("S", "Str"));

    EXPECT_TRUE(reg.WriteProfileInt("S", "Int", -42));
    EXPECT_TRUE(reg.WriteProfileBool("S", "Bool", false));
    EXPECT_TRUE(reg.WriteProfileStringA("S", "Str", "a value"));
    EXPECT_TRUE(reg.WriteProfileStringA("S", "Empty", ""));
    // From here each default differs from the stored value, so a read that wrongly fell back would
    // show: -42 against 7, false against true.
    EXPECT_EQ(-42, reg.GetProfileIntA("S", "Int", 7));
    EXPECT_FALSE(reg.GetProfileBool("S", "Bool", true));
    EXPECT_EQ(CString("a value"), reg.GetProfileStringA("S", "Str", "dflt"));
    // An empty string is a stored value, so the default must not replace it.
    EXPECT_EQ(CString(), reg.GetProfileStringA("S", "Empty", "dflt"));
    // A value longer than four bytes is no integer.
    EXPECT_EQ(5, reg.GetProfileIntA("S", "Str", 5));
}

TEST_F(ProfileTest, ReadsCreateNothingWritesCreateTheSection)
{
    {
        CWinRegistry reg("Orrisant", Section());
        EXPECT_EQ(3, reg.GetProfileIntA("Missing", "Entry", 3));
        EXPECT_EQ(CString("d"), reg.GetProfileStringA("Missing", "Entry", "d"));
        EXPECT_FALSE(reg.GetProfileBool("Missing", "Entry", false));
    }
    EXPECT_FALSE(KeyExists(AppPath() + "\\Missing"));

    // Constructing this object does write: it leaves the Converted mark under RegServers. The
    // checks below therefore look only at keys that the getters themselves might create.
    CZTUtilWinRegistry common(Section());
    const CZTUtilWinRegistry::CUserInfo info = common.GetUserInfo("nobody");
    // An unknown user still comes back with the name that was asked for; only the password and
    // role are empty.
    EXPECT_EQ(CString("nobody"), info.m_strUserName);
    EXPECT_TRUE(info.m_strPassword.IsEmpty());
    EXPECT_TRUE(info.m_strRole.IsEmpty());
    EXPECT_FALSE(KeyExists(AppPath() + "\\RegUsers\\nobody"));
    EXPECT_FALSE(KeyExists(AppPath() + "\\RegUsers"));
    // Starts as false so that the true expected below can only come from the getter, which reports
    // "remember" when nothing is stored.
    bool remember = false;
    CString server, user, password;
    common.GetRecentLoginInfo(remember, server, user, password);
    EXPECT_TRUE(remember);
    EXPECT_FALSE(KeyExists(AppPath() + "\\RecentLogin"));
    EXPECT_TRUE(common.GetXMLValidationEnabled());
    EXPECT_FALSE(KeyExists(AppPath() + "\\XML"));

    {
        CWinRegistry reg("Orrisant", Section());
        // A write creates the missing parents too: neither New nor Nested exists before this call.
        EXPECT_TRUE(reg.WriteProfileInt("New\\Nested", "Entry", 1));
    }
    EXPECT_TRUE(KeyExists(AppPath() + "\\New\\Nested"));
}

TEST_F(ProfileTest, GetSubKeysListsInOrderWithCounts)
{
    CWinRegistry reg("Orrisant", Section());
    // The names are created out of alphabetical order on purpose. The checks below expect them in
    // order of creation, zeta first.
    for (const char* name : {"zeta", "alpha", "a-much-longer-name"})
        ASSERT_TRUE(reg.WriteProfileInt(CString("Parent\\") + name, "v", 1));
    // A value next to the subkeys must raise the value count to 1 without turning up among the
    // names.
    ASSERT_TRUE(reg.WriteProfileInt("Parent", "own value", 1));

    HKEY h = nullptr;
    ASSERT_EQ(ERROR_SUCCESS, RegOpenKeyExA(HKEY_CURRENT_USER, (AppPath() + "\\Parent").c_str(), 0, KEY_READ, &h));
    CStringArray names;
    // The stale name and the 99s show that the call replaces its outputs instead of adding to them
    // or leaving them alone.
    names.Add("stale");
    unsigned long subKeys = 99, maxLen = 99, values = 99;
    EXPECT_TRUE(reg.GetSubKeys(h, names, &subKeys, &maxLen, &values));
    RegCloseKey(h);
    ASSERT_EQ(3, names.GetSize());
    EXPECT_EQ(CString("zeta"), names[0]);
    EXPECT_EQ(CString("alpha"), names[1]);
    EXPECT_EQ(CString("a-much-longer-name"), names[2]);
    EXPECT_EQ(3ul, subKeys);
    // The length of "a-much-longer-name" is 18 characters, so the terminating null is not counted.
    EXPECT_EQ(18ul, maxLen);
    EXPECT_EQ(1ul, values);

    // A null key fails, but the outputs are still reset, so a caller that ignores the result sees
    // no names from the call before.
    EXPECT_FALSE(reg.GetSubKeys(nullptr, names, &subKeys));
    EXPECT_EQ(0, names.GetSize());
    EXPECT_EQ(0ul, subKeys);
}

TEST_F(ProfileTest, CleanUpRemovesEverySection)
{
    CWinRegistry reg("Orrisant", Section());
    // The nested key shows that whole trees are removed. The section's own key must survive, as
    // the last check requires.
    ASSERT_TRUE(reg.WriteProfileInt("One\\Deep", "v", 1));
    ASSERT_TRUE(reg.WriteProfileInt("Two", "v", 2));
    EXPECT_TRUE(reg.CleanUp());
    EXPECT_FALSE(KeyExists(AppPath() + "\\One"));
    EXPECT_FALSE(KeyExists(AppPath() + "\\Two"));
    EXPECT_TRUE(KeyExists(AppPath()));
}

// ---- CZTUtilWinRegistry -----------------------------------------------------------------

TEST_F(ProfileTest, FirstConstructionMarksConversionDoneAndLaterOnesDoNotConvert)
{
    {
        CZTUtilWinRegistry common(Section());
    }
    {
        CWinRegistry raw("Orrisant", Section());
        // The default is false, so true proves that the first construction stored the mark.
        EXPECT_TRUE(raw.GetProfileBool("RegServers", "Converted", false));
    }
    // An old list appearing later is not read again.
    {
        CWinRegistry old("Orrisant", "Sysdesk Designer");
        // The entry ends in ";", so it would count as a server if the conversion ran again. Only
        // the Converted mark keeps it out.
        ASSERT_TRUE(old.WriteProfileStringA("RZSystem", "RegisteredServers", "late;"));
    }
    CZTUtilWinRegistry common(Section());
    CStringArray servers;
    // Having no servers is a success with an empty list, not a failure.
    EXPECT_TRUE(common.GetRegisteredServerNames(servers));
    EXPECT_EQ(0, servers.GetSize()) << "Converted is a value, not a server";
}

TEST_F(ProfileTest, ConvertsOldServerListWithOldFormPasswords)
{
    const std::string legacy = LegacyText("an old secret", 47, 5);
    {
        // The conversion runs in the constructor of CZTUtilWinRegistry, so the old list must be
        // complete before common is built below.
        CWinRegistry old("Orrisant", "Sysdesk Designer");
        // Only entries followed by ";" count.
        ASSERT_TRUE(old.WriteProfileStringA("RZSystem", "RegisteredServers", "alpha;beta;gamma"));
        // An old entry has the form "user,password;" under the server's name. Alpha carries a
        // scrambled password and beta a plain one, so both old forms go through the conversion.
        // Gamma has no ";" after it and is dropped, which leaves two servers.
        ASSERT_TRUE(old.WriteProfileStringA("RegisteredServers", "alpha", ("carol," + legacy + ";").c_str()));
        ASSERT_TRUE(old.WriteProfileStringA("RegisteredServers", "beta", "dave,short;"));
    }
    CZTUtilWinRegistry common(Section());
    CStringArray servers;
    ASSERT_TRUE(common.GetRegisteredServerNames(servers));
    ASSERT_EQ(2, servers.GetSize());
    EXPECT_EQ(CString("alpha"), servers[0]);
    EXPECT_EQ(CString("beta"), servers[1]);
    EXPECT_EQ(CString("alpha"), RawString("RegServers\\alpha", "ServerName"));

    // Users have no list of their own in the old data; carol and dave are taken from the server
    // entries.
    EXPECT_EQ(CString("an old secret"), common.GetUserInfo("carol").m_strPassword);
    EXPECT_EQ(CString("short"), common.GetUserInfo("dave").m_strPassword);
    for (const char* user : {"RegUsers\\carol", "RegUsers\\dave"}) {
        const CString stored = RawString(user, "Password");
        // Find returns a position, so 0 means the stored text begins with "00", the start these
        // tests expect of a sealed password. Text without it would give -1.
        EXPECT_EQ(0, stored.Find("00")) << user << ": " << stored.GetString();
    }
    // The old keys stay.
    EXPECT_TRUE(KeyExists(kOldApp));
}

TEST_F(ProfileTest, UsersAndServersAreRegisteredAndRemoved)
{
    CZTUtilWinRegistry common(Section());
    common.UpdateServer("srv1");
    common.UpdateServer("srv2");
    common.DeleteServer("srv1");
    CStringArray servers;
    ASSERT_TRUE(common.GetRegisteredServerNames(servers));
    ASSERT_EQ(1, servers.GetSize());
    EXPECT_EQ(CString("srv2"), servers[0]);

    common.UpdateUser("ann", "pw-ann");
    common.UpdateUser("bob", "pw-bob");
    // UpdateUser takes only a name and a password, so the role is written raw. The second
    // UpdateUser for bob must then change the password and leave the role in place.
    WriteRawString("RegUsers\\bob", "Role", "admin");
    common.UpdateUser("bob", "new-pw-bob"); // keeps the role

    CZTUtilWinRegistry::CUserInfos users;
    // A stale entry checks that the list is emptied before it is filled: two users are expected,
    // not three.
    users.Add("stale", "x", "y");
    ASSERT_TRUE(common.GetRegisteredUserNames(users));
    ASSERT_EQ(2, users.GetSize());
    EXPECT_EQ(CString("ann"), users[0]->m_strUserName);
    EXPECT_EQ(CString("pw-ann"), users[0]->m_strPassword);
    EXPECT_EQ(CString("bob"), users[1]->m_strUserName);
    EXPECT_EQ(CString("new-pw-bob"), users[1]->m_strPassword);
    EXPECT_EQ(CString("admin"), users[1]->m_strRole);
    // The name is stored as a value too, not only as the name of the key.
    EXPECT_EQ(CString("bob"), RawString("RegUsers\\bob", "UserName"));
    // The role alone, for the help-author check.
    EXPECT_EQ(CString("admin"), common.GetUserRole("bob"));
    EXPECT_TRUE(common.GetUserRole("ann").IsEmpty());
    EXPECT_TRUE(common.GetUserRole("nobody").IsEmpty());
    // Asking for the role of an unknown user must not register that user.
    EXPECT_FALSE(KeyExists(AppPath() + "\\RegUsers\\nobody"));

    common.DeleteUser("ann");
    EXPECT_FALSE(KeyExists(AppPath() + "\\RegUsers\\ann"));
    ASSERT_TRUE(common.GetRegisteredUserNames(users));
    // The list still held ann and bob from the first call, so a size of 1 shows that it was
    // refilled.
    EXPECT_EQ(1, users.GetSize());
}

TEST_F(ProfileTest, RecentLoginRememberedAndForgotten)
{
    CZTUtilWinRegistry common(Section());
    // Remembering a login does more than fill RecentLogin: it also registers the server and the
    // user with the password, which the last two checks of this block confirm.
    common.SetRecentLoginInfo(true, "srv", "eve", "pw-eve");
    bool remember = false;
    CString server, user, password;
    common.GetRecentLoginInfo(remember, server, user, password);
    EXPECT_TRUE(remember);
    EXPECT_EQ(CString("srv"), server);
    EXPECT_EQ(CString("eve"), user);
    EXPECT_EQ(CString("pw-eve"), password);
    EXPECT_TRUE(KeyExists(AppPath() + "\\RegServers\\srv"));
    EXPECT_EQ(CString("pw-eve"), common.GetUserInfo("eve").m_strPassword);

    // Forgetting removes the user's own key as well, although the same name and password are
    // passed in again.
    common.SetRecentLoginInfo(false, "srv", "eve", "pw-eve");
    EXPECT_FALSE(KeyExists(AppPath() + "\\RegUsers\\eve"));
    // The variables still hold the values of the first read, so finding them empty shows that the
    // getter overwrites them.
    common.GetRecentLoginInfo(remember, server, user, password);
    EXPECT_FALSE(remember);
    EXPECT_TRUE(server.IsEmpty());
    EXPECT_TRUE(user.IsEmpty());
    EXPECT_TRUE(password.IsEmpty());
    const CString stored = RawString("RecentLogin", "Password");
    EXPECT_EQ(0, stored.Find("00")) << "an empty password is sealed too";
    CWinRegistry raw("Orrisant", Section());
    // The default of 5 tells a stored 0 from a missing entry: the choice not to remember is itself
    // written down.
    EXPECT_EQ(0, raw.GetProfileIntA("RecentLogin", "Remember", 5));
}

TEST_F(ProfileTest, XmlSwitches)
{
    CZTUtilWinRegistry common(Section());
    EXPECT_TRUE(common.GetXMLValidationEnabled());
    common.SetXMLValidationEnabled(false);
    EXPECT_FALSE(common.GetXMLValidationEnabled());

    common.SetXMLCompressionEnabled(true);
    // The getter reports false even after true was set. The raw read below shows that the setting
    // is stored all the same, so the two must not be expected to agree.
    EXPECT_FALSE(common.GetXMLCompressionEnabled());
    CWinRegistry raw("Orrisant", Section());
    EXPECT_TRUE(raw.GetProfileBool("XML", "EnableCompression", false));
}

TEST_F(ProfileTest, OldFormPasswordIsSealedAgainWhenRead)
{
    const std::string legacy = LegacyText("legacy password", 23, 7);
    // Three ways to read a password are each run against two old forms, six combinations in all.
    // The lambdas capture nothing, so they convert to plain function pointers.
    struct Reader {
        const char* name;
        const char* section; // where the password is stored
        CString (*read)(CZTUtilWinRegistry&);
    } readers[] = {
        {"GetUserInfo", "RegUsers\\frank", [](CZTUtilWinRegistry& c) { return c.GetUserInfo("frank").m_strPassword; }},
        {"GetRegisteredUserNames", "RegUsers\\frank",
         [](CZTUtilWinRegistry& c) {
             CZTUtilWinRegistry::CUserInfos users;
             c.GetRegisteredUserNames(users);
             // A text that matches no expected password makes a wrong user count visible as such.
             return users.GetSize() == 1 ? users[0]->m_strPassword : CString("<no user>");
         }},
        {"GetRecentLoginInfo", "RecentLogin",
         [](CZTUtilWinRegistry& c) {
             bool remember = false;
             CString server, user, password;
             c.GetRecentLoginInfo(remember, server, user, password);
             return password;
         }},
    };
    struct Form {
        const char* name;
        std::string stored;
        const char* password;
    } forms[] = {
        {"legacy scramble", legacy, "legacy password"},
        {"short plain", "plain pw", "plain pw"},
    };
    for (const Reader& r : readers) {
        for (const Form& f : forms) {
            SCOPED_TRACE(std::string(r.name) + " / " + f.name);
            // Each combination starts from an empty section. Otherwise the password sealed by the
            // round before would be there, and GetUserInfo and GetRegisteredUserNames share one
            // key.
            Remove();
            CZTUtilWinRegistry common(Section());
            // Written raw, because going through CZTUtilWinRegistry would seal the password at
            // once and leave no old form to read.
            WriteRawString(r.section, "Password", f.stored.c_str());
            EXPECT_EQ(CString(f.password), r.read(common));
            const CString now = RawString(r.section, "Password");
            EXPECT_EQ(0, now.Find("00")) << now.GetString();
            // The first read replaced the stored text, so this one takes the path for sealed
            // passwords and must give the same result.
            EXPECT_EQ(CString(f.password), r.read(common)) << "the sealed form reads back";
        }
    }
}

// ---- two processes sharing the store -------------------------------------------------------

namespace {

// The variable carries the name of the parent's section, and its presence tells the child that it
// is the writer.
constexpr const char kChildEnv[] = "UTILS_TEST_RECENT_LOGIN_WRITER";
constexpr const char kChildPassword[] = "Two-Process Secret 42";

using profiletest::ReadFile;

} // namespace

// Runs only as the writer process of the test below.
TEST(RecentLoginWriterProcess, WritesRecentLogin)
{
    // A plain TEST is used because the ProfileTest fixture would work in a section named after
    // this test and remove it at the end. The child must write into the parent's section and leave
    // the data there.
    const char* section = std::getenv(kChildEnv);
    if (section == nullptr)
        GTEST_SKIP() << "runs only as a child process";
    CZTUtilWinRegistry common(section);
    common.SetRecentLoginInfo(true, "far-server", "gina", kChildPassword);
}

TEST_F(ProfileTest, RecentLoginWrittenByAnotherProcessLeavesNoReadablePassword)
{
    // A skipped test counts as passed in gtest, so this result alone does not prove that anything
    // was written. The reads below do.
    ASSERT_EQ(
        0, RunSelfFiltered("RecentLoginWriterProcess.WritesRecentLogin", {std::string(kChildEnv) + "=" + m_section}));

    CZTUtilWinRegistry common(Section());
    bool remember = false;
    CString server, user, password;
    common.GetRecentLoginInfo(remember, server, user, password);
    EXPECT_TRUE(remember);
    EXPECT_EQ(CString("far-server"), server);
    EXPECT_EQ(CString("gina"), user);
    EXPECT_EQ(CString(kChildPassword), password);
    EXPECT_EQ(CString(kChildPassword), common.GetUserInfo("gina").m_strPassword);

    const std::string store = ReadFile(RegistryStorePath());
    // Without this check an empty file would let the search for the password succeed for the wrong
    // reason.
    ASSERT_FALSE(store.empty());
    EXPECT_EQ(std::string::npos, store.find(kChildPassword));
    // No run of digits in the store opens with the old scramble.
    const std::regex digits("[0-9]{12,}");
    int runs = 0;
    for (auto it = std::sregex_iterator(store.begin(), store.end(), digits); it != std::sregex_iterator(); ++it) {
        ++runs;
        // The decoder hands back memory that UtilsTestFreeText must release, which the unique_ptr
        // does on each round. A null result counts as "not the old scramble" and must be tested
        // before a std::string is built from it.
        std::unique_ptr<char, void (*)(char*)> legacy(UtilsTestLegacyPasswordDecode(it->str().c_str()),
                                                      UtilsTestFreeText);
        EXPECT_TRUE(legacy == nullptr || std::string(legacy.get()) != kChildPassword);
    }
    // Keeps the loop from passing by finding nothing: the password was stored twice, under
    // RecentLogin and under the user gina.
    EXPECT_GE(runs, 2);
    for (const char* section : {"RecentLogin", "RegUsers\\gina"}) {
        const CString stored = RawString(section, "Password");
        EXPECT_EQ(0, stored.Find("00")) << section;
        EXPECT_NE(CString(kChildPassword), stored);
    }
}
