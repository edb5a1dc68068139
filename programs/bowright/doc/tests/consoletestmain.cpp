// Test main of the document library's tests against the stand-in console: an
// offscreen QApplication and the tests' copy of the program's resources.
#include <utils/resourcedll.h>

#include <afx/afxres.h>

#include <QApplication>

#include <gtest/gtest.h>

#include <cstdlib>

int main(int argc, char** argv)
{
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    testing::InitGoogleTest(&argc, argv);
    QApplication app(argc, argv);
    HINSTANCE resources = AfxLoadResourceLibrary(GetResourceDllPath("BowrightDocTestRes.dll"));
    if (resources == nullptr)
        return 2;
    AfxSetResourceHandle(resources);
    return RUN_ALL_TESTS();
}
