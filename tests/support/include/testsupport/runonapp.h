// The main of a test program of a program's windows: the tests run on an
// application object of class App (the program's, or one with scripted
// answers) started to its shown main frame with the argument vector
// {pszProgram}; the main frame goes when they are done. bWinInit: the
// window layer's start-up runs too (the object becomes the thread's
// application, with its program name), for tests of what depends on it;
// pfnAtEnd runs after the tests, before the main frame goes.
#pragma once

#include <afx/cwinapp.h>
#include <afx/cwnd.h>

#include <QApplication>

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <type_traits>

namespace testsupport {

template <class App>
int RunTestsOnApp(int argc, char** argv, const char* pszProgram, App*& pApp, bool bWinInit = false,
                  std::type_identity_t<void (*)(App&)> pfnAtEnd = nullptr)
{
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    testing::InitGoogleTest(&argc, argv);
    QApplication qapp(argc, argv);
    App app;
    pApp = &app;
    if (bWinInit)
        AfxWinInit(argc, argv);
    if (!app.InitWindows({pszProgram})) {
        std::fprintf(stderr, "the main frame could not be created\n");
        return 1;
    }
    app.m_pMainWnd->ShowWindow(SW_SHOWNORMAL);
    const int nResult = RUN_ALL_TESTS();
    if (pfnAtEnd != nullptr)
        pfnAtEnd(app);
    app.m_pMainWnd->DestroyWindow();
    return nResult;
}

} // namespace testsupport
