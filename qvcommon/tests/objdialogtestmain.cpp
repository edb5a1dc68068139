// Test main of QvCommon2's object dialog tests: an offscreen QApplication for
// the dialogs and the stand-in console for the whole program.
#include <testsupport/consoletest.h>

#include <QApplication>

#include <gtest/gtest.h>

#include <cstdlib>

int main(int argc, char** argv)
{
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    testing::InitGoogleTest(&argc, argv);
    QApplication app(argc, argv);
    testing::AddGlobalTestEnvironment(new testsupport::ConsoleEnvironment(testsupport::ConsoleProjects()));
    return RUN_ALL_TESTS();
}
