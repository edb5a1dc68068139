// Mapwrightclassic's side of the suite's test fixture: the common verbs
// and the program's own (apptestfixture.cpp).
#pragma once

#include <suiteappfixture/appfixture.h>

namespace mapwrightclassic {

// The program's side of the fixture, which the skeleton installs, starts
// and stops (SuiteProgram::pFixture).
extern const appfixture::ProgramFixture kFixture;

} // namespace mapwrightclassic
