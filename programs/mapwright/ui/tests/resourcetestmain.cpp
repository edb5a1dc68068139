// Test main of Mapwright's window libraries (the building blocks, the
// canvas, the tables): an offscreen QApplication and the program's
// resource library (pictures, strings).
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
    if (GetResourceDll("MapwrightRes.dll") == 0) {
        std::fprintf(stderr, "the resource library MapwrightRes could not be loaded\n");
        return 1;
    }
    return RUN_ALL_TESTS();
}
