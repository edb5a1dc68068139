// What a test that starts a program of the suite against the simulated
// server (tests/server, its harness SimHarness) does before the start.
#pragma once

#include "simharness.h"

#include <testsupport/standinconsole.h>

#include <gtest/gtest.h>

namespace testsupport {

// The simulated server reset and holding the user's account, and the suite's
// ORB settings of this test's registry store (which the programs it starts
// share) naming the test's Naming Service, where the program finds the
// server.
inline testing::AssertionResult ServeProgram(const char* pszUser, const char* pszPassword)
{
    simharness::control()->reset();
    simharness::control()->setAccount(pszUser, pszPassword);
    return SetOrbText("NameService", simharness::servers().nameService());
}

} // namespace testsupport
