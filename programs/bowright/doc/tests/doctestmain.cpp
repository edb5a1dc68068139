// Test main of the document library: an offscreen QApplication, the tests'
// copy of the program's resource library in force, and no console (the data
// managers are not connected).
#include <srvlink2/cdatamanager.h>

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
    srvlink2::CDataManager::SetConnectionProbe([] { return false; });
    return RUN_ALL_TESTS();
}
