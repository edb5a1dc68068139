// The fixture of a test suite that shares one stand-in console
// (standinconsole.h). The test program names its fixture folder in
// SRVLINK2_TEST_FIXTURES; the console serves a copy of its sysdesk folder.
#pragma once

#include <testsupport/standinconsole.h>

#include <gtest/gtest.h>

#include <cstddef>
#include <filesystem>
#include <string>

namespace testsupport {

// The projects of the test program's stand-in console: its fixture folder's
// sysdesk folder.
inline fs::path ConsoleProjects()
{
    return fs::path(SRVLINK2_TEST_FIXTURES) / "sysdesk";
}

// A test suite sharing one stand-in console on a copy of the test program's
// projects, with this process's VM connected to it: started before the
// suite's first test, stopped after its last. A suite that starts it in
// another way hides SetUpTestSuite and TearDownTestSuite with its own.
class ConsoleTest : public testing::Test {
protected:
    static constexpr unsigned kFirstConnectionTimeoutMs = 30000;

    static void SetUpTestSuite()
    {
        ASSERT_TRUE(StartTestConsole(ConsoleProjects(), s_root, s_console));
        EXPECT_EQ(ConnectTestVm(), "");
    }

    // The same for a suite whose calls run under a short console call
    // time-out: the first connection, which loads classes on both sides and
    // can take a loaded machine seconds, is made under a long one, then
    // made again under the short one (each connection reads it).
    static void SetUpTestSuiteWithCallTimeout(unsigned nMilliseconds)
    {
        ASSERT_TRUE(SetConsoleCallTimeout(kFirstConnectionTimeoutMs));
        ConsoleTest::SetUpTestSuite();
        if (HasFatalFailure())
            return;
        ASSERT_TRUE(SetConsoleCallTimeout(nMilliseconds));
        EXPECT_EQ(ConnectTestVm(), "");
    }

    static void TearDownTestSuite() { StopTestConsole(s_root, s_console); }

    // Puts a project of the fixture back in the console's folder as it was.
    static void RestoreProject(const std::string& project)
    {
        fs::remove_all(s_root / project);
        fs::copy(ConsoleProjects() / project, s_root / project, fs::copy_options::recursive);
    }

    // How often the console's journal names call since the console last
    // forgot (the command "forget").
    static int consoleCalls(const std::string& call)
    {
        const std::string journal = s_console->Command("journal");
        int n = 0;
        for (std::size_t at = journal.find(call); at != std::string::npos; at = journal.find(call, at + 1))
            ++n;
        return n;
    }

    static inline fs::path s_root;
    static inline ConsoleProcess* s_console = nullptr;
};

} // namespace testsupport
