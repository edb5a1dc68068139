// Locale identifiers and information derived from the environment.
#include <win/locale.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>

namespace {

// Saves and restores the locale variables around each test.
class LocaleTest : public ::testing::Test {
protected:
    static constexpr const char* kVars[] = {"LC_ALL", "LC_MESSAGES", "LANG"};

    void SetUp() override
    {
        for (size_t i = 0; i < 3; ++i) {
            // Copied at once, as the unsetenv below may invalidate the pointer; nullopt records
            // that the variable was not set, so TearDown can unset it again.
            const char* v = std::getenv(kVars[i]);
            m_saved[i] = v ? std::optional<std::string>(v) : std::nullopt;
            unsetenv(kVars[i]);
        }
    }
    void TearDown() override
    {
        for (size_t i = 0; i < 3; ++i) {
            if (m_saved[i])
                setenv(kVars[i], m_saved[i]->c_str(), 1);
            else
                unsetenv(kVars[i]);
        }
    }
    static std::string Info(LCID lcid, LCTYPE type)
    {
        char buf[64];
        // The count includes the terminator, so success is above zero even for empty text.
        return GetLocaleInfoA(lcid, type, buf, sizeof buf) > 0 ? buf : "<fail>";
    }

    std::optional<std::string> m_saved[3];
};

TEST_F(LocaleTest, FolderNamesAndIdentifiersFromLang)
{
    struct Case {
        const char* lang; // nullptr: unset
        const char* folder;
        LCID lcid;
    };
    // An identifier holds the language in its low ten bits and the variant above them: 0x0C07 is 3
    // << 10 plus 7, German in its third variant. Where no Windows identifier exists the shared
    // value 0x1000 is returned, and the short name is built from the language and the first
    // country letter, so de_BE gives DEB.
    const Case cases[] = {
        {"en_US.UTF-8", "ENU_USA", 0x0409},
        {"de_DE", "DEU_DEU", 0x0407},
        {"de_AT.ISO-8859-1", "DEA_AUT", 0x0C07},
        {"de_CH.UTF-8", "DES_CHE", 0x0807},
        {"en_GB.utf8", "ENG_GBR", 0x0809},
        {"fr_CA", "FRC_CAN", 0x0C0C},
        {"es_ES.UTF-8", "ESN_ESP", 0x0C0A},
        {"zh_TW.UTF-8", "CHT_TWN", 0x0404},
        {"pt_PT", "PTG_PRT", 0x0816},
        {"no_NO", "NOR_NOR", 0x0414},
        {"C", "ENU_USA", 0x0409},
        {"C.UTF-8", "ENU_USA", 0x0409},
        {"POSIX", "ENU_USA", 0x0409},
        {nullptr, "ENU_USA", 0x0409},
        {"fr", "FRA_FRA", 0x040C},          // language only: its main country
        {"de_BE.UTF-8", "DEB_BEL", 0x1000}, // no Windows locale: derived names
        {"sr_RS@latin", "SRR_SRB", 0x1000},
        {"xx_YY.UTF-8", "XXY_YYX", 0x1000}, // unknown country: letters plus X
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.lang ? c.lang : "(unset)");
        if (c.lang)
            setenv("LANG", c.lang, 1);
        else
            unsetenv("LANG");
        EXPECT_EQ(c.folder, AfxGetLocaleFolderName());
        EXPECT_EQ(c.lcid, GetUserDefaultLCID());
        const std::string folder = c.folder;
        // "DEA_AUT" splits into "DEA" and, past the underscore at index 3, "AUT". The folder name
        // and the two information items must therefore agree.
        EXPECT_EQ(folder.substr(0, 3), Info(LOCALE_USER_DEFAULT, LOCALE_SABBREVLANGNAME));
        EXPECT_EQ(folder.substr(4), Info(LOCALE_USER_DEFAULT, LOCALE_SABBREVCTRYNAME));
    }
}

TEST_F(LocaleTest, VariablePrecedence)
{
    // The variables are added from weakest to strongest, so each step must override the one
    // before.
    setenv("LANG", "de_DE.UTF-8", 1);
    setenv("LC_MESSAGES", "fr_FR.UTF-8", 1);
    EXPECT_EQ("FRA_FRA", AfxGetLocaleFolderName());
    setenv("LC_ALL", "ja_JP.UTF-8", 1);
    EXPECT_EQ("JPN_JPN", AfxGetLocaleFolderName());
    setenv("LC_ALL", "", 1); // empty counts as unset
    EXPECT_EQ("FRA_FRA", AfxGetLocaleFolderName());
}

TEST_F(LocaleTest, LocaleInfoItems)
{
    setenv("LANG", "de_AT.UTF-8", 1);
    EXPECT_EQ("German", Info(LOCALE_USER_DEFAULT, LOCALE_SENGLANGUAGE));
    EXPECT_EQ("Austria", Info(LOCALE_SYSTEM_DEFAULT, LOCALE_SENGCOUNTRY));
    // The override flag is a modifier and must not disturb the item lookup. The code page belongs
    // to the language, so it is 1252 although LANG names UTF-8.
    EXPECT_EQ("1252", Info(LOCALE_USER_DEFAULT | LOCALE_NOUSEROVERRIDE, LOCALE_IDEFAULTANSICODEPAGE));
    EXPECT_EQ("0c07", Info(LOCALE_USER_DEFAULT, LOCALE_ILANGUAGE));
    EXPECT_EQ("de-AT", Info(LOCALE_USER_DEFAULT, LOCALE_SNAME));

    // Explicit identifiers do not depend on the environment.
    EXPECT_EQ("JPN", Info(0x0411, LOCALE_SABBREVLANGNAME));
    EXPECT_EQ("932", Info(0x0411, LOCALE_IDEFAULTANSICODEPAGE));
    EXPECT_EQ("Russian", Info(MAKELCID(0x0419, 0), LOCALE_SENGLANGUAGE));
    // A variant of 0 names the language without a country and gets the abbreviation of its main
    // one.
    EXPECT_EQ("DEU", Info(MAKELANGID(0x07, 0), LOCALE_SABBREVLANGNAME)); // neutral German

    char buf[8];
    // Six letters and the terminator make 7; three bytes are then too few, and the call fails
    // rather than cutting the text.
    EXPECT_EQ(7, GetLocaleInfoA(0x0407, LOCALE_SENGLANGUAGE, nullptr, 0)); // size query
    EXPECT_EQ(0, GetLocaleInfoA(0x0407, LOCALE_SENGLANGUAGE, buf, 3));
    EXPECT_EQ(static_cast<DWORD>(ERROR_INSUFFICIENT_BUFFER), GetLastError());
    // An unknown locale and an unknown item are told apart by their error codes.
    EXPECT_EQ(0, GetLocaleInfoA(0x7777, LOCALE_SENGLANGUAGE, buf, sizeof buf));
    EXPECT_EQ(static_cast<DWORD>(ERROR_INVALID_PARAMETER), GetLastError());
    EXPECT_EQ(0, GetLocaleInfoA(0x0407, 0x4242, buf, sizeof buf));
    EXPECT_EQ(static_cast<DWORD>(ERROR_INVALID_FLAGS), GetLastError());

    DWORD cp = 0;
    // With RETURN_NUMBER the buffer receives a binary DWORD instead of digits. The count is then
    // its size in chars, 4, with no terminator.
    EXPECT_EQ(4, GetLocaleInfoA(0x0419, LOCALE_IDEFAULTANSICODEPAGE | LOCALE_RETURN_NUMBER,
                                reinterpret_cast<LPSTR>(&cp), sizeof cp));
    EXPECT_EQ(1251u, cp);
}

} // namespace
