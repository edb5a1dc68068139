// A module's own resource library: inserts, loading on first use, a missing
// library, the locale folder with its US English fallback, and nested scopes.
#include <utils/resmodule.h>

#include "resmoduletestids.h"

#include <afx/afxres.h>
#include <afx/msgboxscript.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>

namespace fs = std::filesystem;

namespace {

// Each test names the library in its own way: the process loads every name
// once, and ".dll" and ".res", or a "./" in front, are the same file.
constexpr char kTestLibrary[] = "UtilsResModuleTestRes.dll";
constexpr CResModule kTestResources(kTestLibrary);

std::string Text(const CString& str)
{
    return str.GetString();
}

TEST(ResModule, InsertsFollowTheOneRule)
{
    struct Case {
        const char* text;
        std::initializer_list<CString> inserts;
        const char* expected;
    };
    const Case cases[] = {
        {"Submap %1", {"Orders"}, "Submap Orders"},
        {"%2 before %1", {"one", "two"}, "two before one"},
        {"%1 and again %1", {"x"}, "x and again x"},
        {"no inserts", {"unused"}, "no inserts"},
        {"%1", {""}, ""},
        // Inserted texts are not looked at again.
        {"%1 %2", {"%2", "%1"}, "%2 %1"},
        {"%1", {"%s%n%%"}, "%s%n%%"},
        // A marker without its insert, and other '%', stand as written.
        {"%1 of %3", {"one", "two"}, "one of %3"},
        {"100% of %1, %s, %d, %% and %0", {"it"}, "100% of it, %s, %d, %% and %0"},
        {"trailing %", {"x"}, "trailing %"},
        // One digit: %10 is insert 1 followed by 0.
        {"%10", {"a", "b"}, "a0"},
        {"%9", {"1", "2", "3", "4", "5", "6", "7", "8", "nine"}, "nine"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Text(FormatInserts(c.text, c.inserts)), c.expected) << c.text;
}

TEST(ResModule, StringsComeFromTheModuleWhateverIsCurrentAndLeaveItSo)
{
    CMessageBoxScript script;
    CResSwap restore(AfxGetResourceHandle());
    AfxSetResourceHandle(nullptr);
    // Loaded on first use, without becoming current.
    const HINSTANCE hModule = kTestResources.GetHandle();
    ASSERT_NE(hModule, nullptr);
    EXPECT_EQ(AfxGetResourceHandle(), nullptr);
    EXPECT_EQ(kTestResources.GetHandle(), hModule);
    EXPECT_EQ(CResModule("UtilsResModuleTestRes.dll").GetHandle(), hModule) << "one load per library";

    EXPECT_EQ(Text(kTestResources.LoadString(IDS_RESMOD_PLAIN)), "A text of the test library.");
    EXPECT_EQ(Text(kTestResources.Format(IDS_RESMOD_TWO_INSERTS, {"Orders", "orders.map"})),
              "The map Orders was written to orders.map (Orders).");
    // An id the library has not: the current handle and the chain (UtilsRes has it).
    EXPECT_EQ(Text(kTestResources.LoadString(32774)), "A name must be given.");
    EXPECT_TRUE(kTestResources.LoadString(65000).IsEmpty());
    EXPECT_EQ(AfxGetResourceHandle(), nullptr);
    EXPECT_EQ(script.GetCount(), 0);
}

TEST(ResModule, MissingLibraryWarnsOnceAndLeavesTheCurrentHandle)
{
    CMessageBoxScript script;
    const HINSTANCE before = AfxGetResourceHandle();
    ASSERT_NE(before, nullptr);
    constexpr CResModule missing("NoSuchModuleRes.dll");
    EXPECT_EQ(script.GetCount(), 0) << "nothing is loaded before the first use";
    EXPECT_EQ(missing.GetHandle(), nullptr);
    EXPECT_EQ(missing.GetHandle(), nullptr);
    {
        CResScope scope(missing);
        EXPECT_EQ(AfxGetResourceHandle(), before);
    }
    EXPECT_EQ(AfxGetResourceHandle(), before);
    // Strings still come from the resources in force.
    EXPECT_EQ(Text(missing.LoadString(32774)), "A name must be given.");
    EXPECT_EQ(Text(missing.Format(32774, {"x"})), "A name must be given.");
    ASSERT_EQ(script.GetCount(), 1);
    const auto box = script.GetBoxes().front();
    EXPECT_STREQ(box.text, "NoSuchModuleRes.dll");
    EXPECT_STREQ(box.caption, "Warning");
    EXPECT_EQ(box.type & MB_ICONMASK, MB_ICONERROR);
}

// The user's locale for the test's lifetime; the variables as they were after.
class LocaleVariables {
public:
    explicit LocaleVariables(const char* pszLang)
    {
        for (const char* name : kNames) {
            const char* value = std::getenv(name);
            m_saved[Index(name)] = value != nullptr ? std::optional<std::string>(value) : std::nullopt;
            unsetenv(name);
        }
        setenv("LANG", pszLang, 1);
    }
    ~LocaleVariables()
    {
        for (const char* name : kNames) {
            if (const auto& value = m_saved[Index(name)])
                setenv(name, value->c_str(), 1);
            else
                unsetenv(name);
        }
    }
    LocaleVariables(const LocaleVariables&) = delete;
    LocaleVariables& operator=(const LocaleVariables&) = delete;

private:
    static constexpr const char* kNames[] = {"LC_ALL", "LC_MESSAGES", "LANG"};
    static size_t Index(const char* name)
    {
        for (size_t i = 0; i < std::size(kNames); ++i)
            if (std::string(kNames[i]) == name)
                return i;
        return 0;
    }
    std::optional<std::string> m_saved[std::size(kNames)];
};

fs::path ProgramFolder()
{
    return fs::read_symlink("/proc/self/exe").parent_path();
}

TEST(ResModule, LocaleFolderFirstThenUsEnglishWithoutAMessage)
{
    CMessageBoxScript script;
    LocaleVariables french("fr_FR.UTF-8");
    const fs::path folder = ProgramFolder() / "FRA_FRA";
    ASSERT_FALSE(fs::exists(folder));
    const HINSTANCE hUsEnglish = AfxLoadResourceLibrary("ENU_USA/UtilsResModuleTestRes.dll");
    ASSERT_NE(hUsEnglish, nullptr);

    // No French folder: the US English library, silently.
    EXPECT_EQ(CResModule("UtilsResModuleTestRes.res").GetHandle(), hUsEnglish);

    // A French folder: its library.
    fs::create_directories(folder);
    fs::copy_file(ProgramFolder() / "ENU_USA" / "UtilsResModuleTestRes.res", folder / "UtilsResModuleTestRes.res");
    const HINSTANCE hFrench = CResModule("./UtilsResModuleTestRes.dll").GetHandle();
    const HINSTANCE hExpected = AfxLoadResourceLibrary("FRA_FRA/UtilsResModuleTestRes.dll");
    fs::remove_all(folder);
    ASSERT_NE(hFrench, nullptr);
    EXPECT_EQ(hFrench, hExpected);
    EXPECT_NE(hFrench, hUsEnglish);
    EXPECT_EQ(script.GetCount(), 0);
}

TEST(ResModule, NestedScopesRestoreInReverseAlsoOnAnException)
{
    const HINSTANCE host = AfxGetResourceHandle();
    const HINSTANCE hModule = kTestResources.GetHandle();
    ASSERT_NE(host, nullptr);
    ASSERT_NE(hModule, nullptr);
    ASSERT_NE(host, hModule);
    {
        CResScopeOf<kTestResources> outer;
        EXPECT_EQ(AfxGetResourceHandle(), hModule);
        {
            CResSwap other(nullptr);
            {
                CResScope inner(kTestResources);
                EXPECT_EQ(AfxGetResourceHandle(), hModule);
            }
            EXPECT_EQ(AfxGetResourceHandle(), nullptr);
        }
        EXPECT_EQ(AfxGetResourceHandle(), hModule);
    }
    EXPECT_EQ(AfxGetResourceHandle(), host);
    EXPECT_THROW(
        {
            CResScope scope(kTestResources);
            throw std::runtime_error("dialog failed");
        },
        std::runtime_error);
    EXPECT_EQ(AfxGetResourceHandle(), host);
}

} // namespace
