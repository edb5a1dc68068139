// Test main of the shared tree grid: an offscreen QApplication, and the
// library's resource library current (the picture cells of the tests take
// its pictures).
#include <utils/resourcedll.h>

#include <QApplication>

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv)
{
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    testing::InitGoogleTest(&argc, argv);
    QApplication app(argc, argv);
    if (GetResourceDll("SuiteTreeGridRes.dll") == 0) {
        std::fprintf(stderr, "the resource library SuiteTreeGridRes could not be loaded\n");
        return 1;
    }
    return RUN_ALL_TESTS();
}
