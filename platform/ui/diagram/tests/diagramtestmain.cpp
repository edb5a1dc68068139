// Test main of the diagram kit: an offscreen QApplication and the tests'
// resource library (the symbol drawings).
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
    HINSTANCE res = AfxLoadResourceLibrary("ENU_USA/DiagramKitTestRes.dll");
    if (!res) {
        std::fprintf(stderr, "DiagramKitTestRes.res is missing\n");
        return 1;
    }
    AfxSetResourceHandle(res);
    const int result = RUN_ALL_TESTS();
    AfxSetResourceHandle(nullptr);
    AfxFreeResourceLibrary(res);
    return result;
}
