// Test main of the Utils controls: an offscreen QApplication (no display),
// the test resources as the current resource handle and the Utils resources
// in the chain.
#include <afx/afxres.h>

#include <QApplication>

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv)
{
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    testing::InitGoogleTest(&argc, argv);
    QApplication app(argc, argv);
    HINSTANCE utilsRes = AfxLoadResourceLibrary("ENU_USA/UtilsRes.dll");
    HINSTANCE res = AfxLoadResourceLibrary("ENU_USA/UtilsControlsTestRes.dll");
    if (!res || !utilsRes) {
        std::fprintf(stderr, "UtilsControlsTestRes.res or UtilsRes.res is missing\n");
        return 1;
    }
    AfxSetResourceHandle(res);
    const int result = RUN_ALL_TESTS();
    AfxSetResourceHandle(nullptr);
    AfxFreeResourceLibrary(res);
    AfxFreeResourceLibrary(utilsRes);
    return result;
}
