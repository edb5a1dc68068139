// Registration: which command lines register, and what --RegServer and
// --UnregServer write and remove.
#include "registration.h"
#include "vindeltestutil.h"

#include <com/objbase.h>

#include <gtest/gtest.h>

using namespace vindeltest;

TEST(VindelCommandLine, TokensAfterDashOrSlashWithTheRestOfTheLine)
{
    const struct {
        const char* line;
        vindel::Command expected;
    } cases[] = {
        {"/RegServer", vindel::Command::RegServer},     {"-regserver", vindel::Command::RegServer},
        {"--RegServer", vindel::Command::RegServer},    {"-x /RegServer", vindel::Command::RegServer},
        {"/UnregServer", vindel::Command::UnregServer}, {"--unregserver", vindel::Command::UnregServer},
        {"/RegServer now", vindel::Command::Serve},     {"RegServer", vindel::Command::Serve},
        {"-Embedding", vindel::Command::Serve},         {"", vindel::Command::Serve},
    };
    for (const auto& c : cases)
        EXPECT_EQ(vindel::ParseCommandLine(c.line), c.expected) << c.line;
}

TEST(VindelRegistration, RegServerWritesTheClassWithTheAbsolutePathAndUnregServerRemovesIt)
{
    ASSERT_EQ(RunVindel({"--RegServer"}), 0);

    const std::string path = CoLocalServerPath(CLSID_SecurityProvider);
    ASSERT_FALSE(path.empty());
    EXPECT_EQ(path[0], '/');
    char real[4096] = {};
    ASSERT_NE(::realpath(VindelProgram().c_str(), real), nullptr);
    EXPECT_EQ(path, real);
    char value[256] = {};
    LONG size = sizeof value;
    ASSERT_EQ(RegQueryValueA(HKEY_CLASSES_ROOT, "Vindel.SecurityProvider\\CurVer", value, &size), ERROR_SUCCESS);
    EXPECT_STREQ(value, "Vindel.SecurityProvider.1");
    size = sizeof value;
    ASSERT_EQ(RegQueryValueA(HKEY_CLASSES_ROOT, "Vindel.SecurityProvider.1\\CLSID", value, &size), ERROR_SUCCESS);
    EXPECT_EQ(value, GuidToString(CLSID_SecurityProvider));
    EXPECT_TRUE(KeyExists("AppID\\" + GuidToString(APPID_Vindel)));

    ASSERT_EQ(RunVindel({"/UnregServer"}), 0);
    for (const std::string& key : {ClassKey(), std::string("Vindel.SecurityProvider"),
                                   std::string("Vindel.SecurityProvider.1"), "AppID\\" + GuidToString(APPID_Vindel)})
        EXPECT_FALSE(KeyExists(key)) << key;
    EXPECT_TRUE(CoLocalServerPath(CLSID_SecurityProvider).empty());

    // Once unregistered, the class cannot be created.
    CoInitialize(nullptr);
    void* p = nullptr;
    EXPECT_EQ(CoCreateInstance(CLSID_SecurityProvider, nullptr, CLSCTX_LOCAL_SERVER, IID_ISecurityProvider, &p),
              REGDB_E_CLASSNOTREG);
    EXPECT_EQ(p, nullptr);
    CoUninitialize();
}
