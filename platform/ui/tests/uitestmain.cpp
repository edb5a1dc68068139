// Test main of the window layer: an offscreen QApplication (no display),
// the test resource library as the current resource handle.
#include "uitestutil.h"

#include <afx/afxres.h>

#include <QApplication>

#include <gtest/gtest.h>

#include <cstdlib>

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
    const int result = RUN_ALL_TESTS();
    AfxSetResourceHandle(nullptr);
    AfxFreeResourceLibrary(res);
    return result;
}
