// The editor's preferences in the registry store: defaults, the stored
// password (sealed, never clear; older forms read once and sealed), and the
// key map of drop actions.
#include <mapwrightclassicmodel/classicpreferences.h>

#include <win/registry.h>

#include <gtest/gtest.h>

#include <string>

extern "C" char* UtilsTestLegacyPasswordEncode(const char* password, int lead, int filler);
extern "C" void UtilsTestFreeText(char* text);

using namespace mapwrightclassic;

namespace {

const std::string kSettings = std::string(CClassicPreferences::kProfileKey) + "\\Settings";

CString Stored()
{
    HKEY key = nullptr;
    if (RegOpenKeyExA(HKEY_CURRENT_USER, kSettings.c_str(), 0, KEY_READ, &key) != ERROR_SUCCESS)
        return "<none>";
    char buffer[1024] = {};
    DWORD size = sizeof buffer - 1;
    const LONG rc = RegQueryValueExA(key, "Password", nullptr, nullptr, reinterpret_cast<BYTE*>(buffer), &size);
    RegCloseKey(key);
    return rc == ERROR_SUCCESS ? CString(buffer) : CString("<none>");
}

void Store(const char* text, DWORD save)
{
    HKEY key = nullptr;
    ASSERT_EQ(RegCreateKeyExA(HKEY_CURRENT_USER, kSettings.c_str(), 0, nullptr, 0, KEY_WRITE, nullptr, &key, nullptr),
              ERROR_SUCCESS);
    RegSetValueExA(key, "Password", 0, REG_SZ, reinterpret_cast<const BYTE*>(text),
                   static_cast<DWORD>(strlen(text) + 1));
    RegSetValueExA(key, "SavePassword", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&save), sizeof save);
    RegCloseKey(key);
}

class PreferencesTest : public ::testing::Test {
protected:
    void SetUp() override { RegDeleteTreeA(HKEY_CURRENT_USER, CClassicPreferences::kProfileKey); }
};

} // namespace

TEST_F(PreferencesTest, DefaultsWhenNothingIsStored)
{
    CClassicPreferences prefs;
    prefs.Read();
    EXPECT_EQ(prefs.m_strServer, "Your_Server_Name");
    EXPECT_EQ(prefs.m_strUser, "admin");
    EXPECT_EQ(prefs.m_strPassword, "");
    EXPECT_EQ(prefs.m_bSavePassword, 0);
    EXPECT_EQ(prefs.m_keys[0].nKey, 0);
    EXPECT_EQ(prefs.m_keys[1].nKey, 8);
    EXPECT_EQ(prefs.m_keys[2].nKey, 32);
    EXPECT_EQ(prefs.m_bOptimized + prefs.m_bShareCodeEditor + prefs.m_bCompileTmpBoFirst, 0);
    EXPECT_EQ(prefs.m_bReposCodeEditor + prefs.m_bMultiSource, 2);
}

TEST_F(PreferencesTest, ThePasswordIsStoredSealedOnlyWhenKept)
{
    CClassicPreferences prefs;
    prefs.m_strServer = "Hub";
    prefs.m_strPassword = "a-long-secret-1";
    prefs.m_bSavePassword = 1;
    prefs.Write();
    const CString sealed = Stored();
    EXPECT_EQ(sealed.Left(2), "00");
    EXPECT_EQ(sealed.Find("secret"), -1);
    CClassicPreferences back;
    back.Read();
    EXPECT_EQ(back.m_strServer, "Hub");
    EXPECT_EQ(back.m_strPassword, "a-long-secret-1");

    back.m_bSavePassword = 0;
    back.Write();
    EXPECT_EQ(Stored(), "<none>");
}

TEST_F(PreferencesTest, OlderFormsAreReadOnceThenSealedOrDropped)
{
    char* legacy = UtilsTestLegacyPasswordEncode("legacy-secret", 42, 3);
    ASSERT_NE(legacy, nullptr);
    struct Case {
        const char* name;
        std::string stored;
        DWORD save;
        const char* password;
        bool sealedAfter; // else removed
    };
    const Case cases[] = {
        {"scrambled, kept", legacy, 1, "legacy-secret", true},
        {"scrambled, not kept", legacy, 0, "legacy-secret", false},
        {"short plain text, kept", "short", 1, "short", true},
        {"short plain text, not kept", "short", 0, "short", false},
    };
    for (const Case& c : cases) {
        RegDeleteTreeA(HKEY_CURRENT_USER, CClassicPreferences::kProfileKey);
        Store(c.stored.c_str(), c.save);
        CClassicPreferences prefs;
        prefs.Read();
        EXPECT_EQ(prefs.m_strPassword, c.password) << c.name;
        const CString after = Stored();
        if (c.sealedAfter) {
            EXPECT_EQ(after.Left(2), "00") << c.name;
            EXPECT_EQ(CClassicPreferences::DecodeStoredPassword(after), c.password) << c.name;
        } else {
            EXPECT_EQ(after, "<none>") << c.name;
        }
    }
    UtilsTestFreeText(legacy);
}

TEST_F(PreferencesTest, DropActionsByKeyState)
{
    CClassicPreferences prefs;
    struct Case {
        int keyState;
        int action;
    };
    const Case cases[] = {{9, 1}, {8, 1}, {1, 4}, {0, 4}, {33, 2}, {4, 0}, {5, 0}};
    for (const Case& c : cases)
        EXPECT_EQ(prefs.GetDropAction(c.keyState), c.action) << c.keyState;
    // Two entries with one key: the earlier one wins.
    prefs.m_keys[2].nKey = 8;
    EXPECT_EQ(prefs.GetDropAction(9), 1);
    prefs.m_keys[0].nKey = 8;
    EXPECT_EQ(prefs.GetDropAction(8), 4);
}
