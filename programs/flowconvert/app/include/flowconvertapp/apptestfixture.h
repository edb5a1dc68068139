// Flowconvert's side of the suite's test fixture (FLOWCONVERT_TEST_LOG,
// FLOWCONVERT_TEST_COMMAND_FD); apptestfixture.cpp names its own verbs.
#pragma once

namespace appfixture {
struct ProgramFixture;
}

namespace flowconvert::apptest {

// What the application installs, starts and stops of the fixture in its
// own start (appfixture::Install, Start and Stop).
extern const appfixture::ProgramFixture kFixture;

} // namespace flowconvert::apptest
