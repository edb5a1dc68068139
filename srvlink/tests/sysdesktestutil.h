// The console bridge's tests against the stand-in console
// (testsupport/consoletest.h): the notices that reach the bridge's handler,
// and the fixture that starts the console, this process's VM and the
// bridge's callback to a test window.
#pragma once

#include <srvlink2/ztsysdesk.h>

#include <testsupport/consoletest.h>

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

namespace sysdesktest {

using namespace srvlink2;
using namespace testsupport;

// The notices that reached the bridge's handler.
struct NoticeLog {
    std::mutex mutex;
    std::condition_variable arrived;
    std::vector<std::pair<HWND, std::string>> notices;

    bool WaitFor(std::size_t count)
    {
        std::unique_lock<std::mutex> lock(mutex);
        return arrived.wait_for(lock, std::chrono::seconds(10), [&] { return notices.size() >= count; });
    }
};

inline HWND TestWindow()
{
    return reinterpret_cast<HWND>(static_cast<uintptr_t>(0x5150));
}

class SysdeskBridgeTest : public ConsoleTest {
protected:
    static void SetUpTestSuite()
    {
        ASSERT_TRUE(StartTestConsole(ConsoleProjects(), s_root, s_console));

        ztSysdesk::SetCallbackWindowProvider([] { return TestWindow(); });
        ztSysdesk::SetNoticeHandler([](HWND hWnd, const CString& text) {
            std::lock_guard<std::mutex> lock(s_notices.mutex);
            s_notices.notices.emplace_back(hWnd, static_cast<const char*>(text));
            s_notices.arrived.notify_all();
        });
        EXPECT_EQ(FailureOf([] {
                      InitTestVm();
                      ztSysdesk::connect();
                      ztSysdesk::registerCallback();
                  }),
                  "");
    }

    static void TearDownTestSuite()
    {
        ztSysdesk::SetNoticeHandler(nullptr);
        ztSysdesk::SetCallbackWindowProvider(nullptr);
        ConsoleTest::TearDownTestSuite();
    }

    static inline NoticeLog s_notices;
};

} // namespace sysdesktest
