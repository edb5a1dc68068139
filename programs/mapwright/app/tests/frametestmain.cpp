// Test main of the tests on the program's windows: an offscreen
// QApplication and the program's application object started to its shown
// main frame, closed after the tests.
#include "frametestmain.h"

#include <mapwrightapp/cmapwrightapp.h>

#include <afx/cwnd.h>

#include <QApplication>

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>

namespace {

mapwright::CMapwrightApp* g_pFrameTestApp = nullptr;

} // namespace

mapwright::CMapwrightApp& FrameTestApp()
{
    return *g_pFrameTestApp;
}

int main(int argc, char** argv)
{
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    testing::InitGoogleTest(&argc, argv);
    QApplication qapp(argc, argv);
    mapwright::CMapwrightApp app;
    g_pFrameTestApp = &app;
    if (!app.InitWindows({"mapwright"})) {
        std::fprintf(stderr, "the main frame could not be created\n");
        return 1;
    }
    app.GetMainWnd()->ShowWindow(SW_SHOWNORMAL);
    const int nResult = RUN_ALL_TESTS();
    app.GetMainWnd()->DestroyWindow();
    return nResult;
}
