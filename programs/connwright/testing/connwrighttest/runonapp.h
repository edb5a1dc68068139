// The main of a test program of Connwright's windows: the tests run on an
// application object of class App (the program's, or one with scripted
// answers) started to its shown main frame, with the connector home
// strHome; the main frame goes when they are done.
#pragma once

#include <srvlink2/srvlink2.h>

#include <afx/cwnd.h>
#include <win/process.h>

#include <QApplication>

#include <gtest/gtest.h>

#include <cstdio>

namespace connwrighttest {

template <class App> int RunTestsOnApp(int argc, char** argv, const char* pszHome, App*& pApp)
{
    testing::InitGoogleTest(&argc, argv);
    QApplication qapp(argc, argv);
    HomeDirectory() = pszHome;
    App app;
    pApp = &app;
    if (!app.InitWindows({"connwright"})) {
        std::fprintf(stderr, "the main frame could not be created\n");
        return 1;
    }
    app.GetMainWnd()->ShowWindow(SW_SHOWNORMAL);
    const int nResult = RUN_ALL_TESTS();
    app.GetMainWnd()->DestroyWindow();
    return nResult;
}

} // namespace connwrighttest
