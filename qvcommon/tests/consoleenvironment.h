// The stand-in console for the whole test program: started once before the
// first test on a temporary copy of fixtures/sysdesk, with this process's VM
// connected to it, and stopped after the last.
#pragma once

#include "sysdesktestutil.h"

#include <srvlink2/cdatamanager.h>

#include <gtest/gtest.h>

namespace qvtest {

class ConsoleEnvironment : public testing::Environment {
public:
    void SetUp() override
    {
        ASSERT_TRUE(sysdesktest::StartTestConsole("qv-objdialogs-", s_root, s_console));
        EXPECT_EQ(sysdesktest::FailureOf([] {
                      sysdesktest::InitTestVm();
                      srvlink2::ztSysdesk::connect();
                  }),
                  "");
    }

    void TearDown() override
    {
        srvlink2::CDataManager::StopAllThreadsInAllDataManagers();
        if (s_console != nullptr)
            s_console->Stop();
        delete s_console;
        s_console = nullptr;
        sysdesktest::fs::remove_all(s_root);
    }

    static bool IsRunning() { return s_console != nullptr; }

private:
    static inline sysdesktest::fs::path s_root;
    static inline sysdesktest::ConsoleProcess* s_console = nullptr;
};

} // namespace qvtest
