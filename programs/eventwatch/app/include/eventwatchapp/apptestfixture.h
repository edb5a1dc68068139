// The program's side of the suite's test fixture (apptestfixture.cpp says
// which verbs), which the skeleton installs, starts and stops
// (SuiteProgram::pFixture); the verbs act on the application's console.
#pragma once

namespace appfixture {
struct ProgramFixture;
}

namespace eventwatch::apptest {

extern const appfixture::ProgramFixture kFixture;

} // namespace eventwatch::apptest
