// The command line (which arguments register, serve or get the usage) and
// registration: what --RegServer and --UnregServer write and remove.
#include "registration.h"
#include "vindeltestutil.h"

#include <com/objbase.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace vindeltest;

TEST(VindelCommandLine, NoArgumentOrOneSwitchBehindDashOrSlash)
{
    using vindel::Command;
    const struct {
        std::vector<std::string> args;
        Command expected;
    } cases[] = {
        {{"/RegServer"}, Command::RegServer},
        {{"-regserver"}, Command::RegServer},
        {{"--RegServer"}, Command::RegServer},
        {{"/UnregServer"}, Command::UnregServer},
        {{"--unregserver"}, Command::UnregServer},
        {{}, Command::Serve},
        {{"-Embedding"}, Command::Serve},
        {{"/embedding"}, Command::Serve},
        {{"--help"}, Command::Help},
        {{"-h"}, Command::Help},
        {{"/?"}, Command::Help},
        {{"--RegServer", "now"}, Command::Unknown},
        {{"-x", "/RegServer"}, Command::Unknown},
        {{"/RegServer now"}, Command::Unknown},
        {{"RegServer"}, Command::Unknown},
        {{"---RegServer"}, Command::Unknown},
        {{"--bogus"}, Command::Unknown},
        {{""}, Command::Unknown},
    };
    for (const auto& c : cases) {
        std::string line;
        for (const std::string& arg : c.args)
            line += "[" + arg + "]";
        EXPECT_EQ(vindel::ParseCommandLine(c.args), c.expected) << line;
    }
}

// The program itself: the usage goes to the output asked for and to the
// error output otherwise, and a run that is no registration never registers
// (nor serves: each run ends at once).
TEST(VindelCommandLine, TheProgramPrintsItsUsageAndExitsWithoutRegistering)
{
    ASSERT_EQ(RunVindel({"--UnregServer"}), 0);
    const struct {
        std::vector<std::string> args;
        int status;
        bool usageOnOutput; // else on the error output
    } cases[] = {
        {{"--help"}, 0, true},
        {{"/?"}, 0, true},
        {{"--bogus"}, 2, false},
        {{"--RegServer", "extra"}, 2, false},
        {{"-x", "/RegServer"}, 2, false},
        {{"RegServer"}, 2, false},
    };
    for (const auto& c : cases) {
        std::string line;
        for (const std::string& arg : c.args)
            line += " " + arg;
        SCOPED_TRACE("vindel" + line);
        const testsupport::ProgramEnd run = RunVindelCaptured(c.args);
        EXPECT_EQ(run.nExit, c.status);
        const std::string& usage = c.usageOnOutput ? run.out : run.err;
        const std::string& other = c.usageOnOutput ? run.err : run.out;
        EXPECT_EQ(usage.rfind("usage: vindel ", 0), 0u) << usage;
        EXPECT_NE(usage.find("--RegServer"), std::string::npos);
        EXPECT_EQ(other, "");
        EXPECT_TRUE(CoLocalServerPath(CLSID_SecurityProvider).empty());
    }
}

TEST(VindelRegistration, AStoreThatCannotBeWrittenIsNamedInTheError)
{
    const testsupport::ProgramEnd run = RunVindelCaptured({"--RegServer"}, {"XDG_CONFIG_HOME=/dev/null/config"});
    EXPECT_EQ(run.nExit, 1);
    EXPECT_NE(run.err.find("vindel: "), std::string::npos) << run.err;
    EXPECT_NE(run.err.find("/dev/null/config/Orrisant/registry"), std::string::npos) << run.err;
    EXPECT_EQ(run.out, "");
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
