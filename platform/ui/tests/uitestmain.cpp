// Test main of the window layer: an offscreen QApplication (no display),
// the test resource library as the current resource handle.
#include "uitestutil.h"

#include <afx/afxres.h>

#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QObject>
#include <QPointer>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

// The single-shot timers Qt keeps waiting (QTimer::singleShot), as children
// of the thread's event dispatcher.
std::vector<QPointer<QObject>> PendingSingleShots()
{
    std::vector<QPointer<QObject>> timers;
    if (QAbstractEventDispatcher* dispatcher = QAbstractEventDispatcher::instance())
        for (QObject* child : dispatcher->children())
            if (std::strcmp(child->metaObject()->className(), "QSingleShotTimer") == 0)
                timers.emplace_back(child);
    return timers;
}

// Every test runs in the same application: a single-shot timer a test starts
// and leaves waiting fires later inside another test. A watchdog that quits
// the application that way ends every later modal loop at once (the quit
// stays pending until the application's loop runs again). A test ends with
// the timers it started fired or stopped (a QTimer of its own dies with it).
class SingleShotLeakChecker : public testing::EmptyTestEventListener {
    void OnTestStart(const testing::TestInfo&) override { m_before = PendingSingleShots(); }
    void OnTestEnd(const testing::TestInfo&) override
    {
        int left = 0;
        for (const QPointer<QObject>& timer : PendingSingleShots())
            if (std::find(m_before.begin(), m_before.end(), timer) == m_before.end())
                ++left;
        EXPECT_EQ(left, 0) << "single-shot timers of this test outlive it";
    }

    std::vector<QPointer<QObject>> m_before;
};

} // namespace

int main(int argc, char** argv)
{
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    testing::InitGoogleTest(&argc, argv);
    QApplication app(argc, argv);
    HINSTANCE res = AfxLoadResourceLibrary("ENU_USA/PlatformUiTestRes.dll");
    if (!res) {
        fprintf(stderr, "PlatformUiTestRes.res is missing\n");
        return 1;
    }
    AfxSetResourceHandle(res);
    testing::UnitTest::GetInstance()->listeners().Append(new SingleShotLeakChecker);
    const int result = RUN_ALL_TESTS();
    AfxSetResourceHandle(nullptr);
    AfxFreeResourceLibrary(res);
    return result;
}
