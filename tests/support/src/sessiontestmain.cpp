// Test main of the session tests: an offscreen QApplication for the tools'
// windows, and the simulated server (with its own Naming Service on
// loopback) for the whole program.
#include "simharness.h"

#include <QApplication>

#include <gtest/gtest.h>

#include <cstdlib>

int main(int argc, char** argv)
{
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    testing::InitGoogleTest(&argc, argv);
    QApplication app(argc, argv);
    testing::AddGlobalTestEnvironment(new simharness::SimEnvironment);
    return RUN_ALL_TESTS();
}
