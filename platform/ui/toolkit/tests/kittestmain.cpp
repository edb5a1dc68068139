// Test main of the toolkit's tests: an offscreen QApplication, the tests'
// resource library as the current resource handle.
#include <afx/afxres.h>

#include <QApplication>

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv)
{
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    testing::InitGoogleTest(&argc, argv);
    QApplication app(argc, argv);
    HINSTANCE res = AfxLoadResourceLibrary("ENU_USA/PlatformToolkitTestRes.dll");
    if (!res) {
        fprintf(stderr, "PlatformToolkitTestRes.res is missing\n");
        return 1;
    }
    AfxSetResourceHandle(res);
    const int result = RUN_ALL_TESTS();
    AfxSetResourceHandle(nullptr);
    AfxFreeResourceLibrary(res);
    return result;
}
