// The program's hooks into the suite's test fixture (suiteappfixture/
// appfixture.h: the log, the command pipe, the common verbs), under the
// names FLOWWRIGHT_TEST_LOG and FLOWWRIGHT_TEST_COMMAND_FD. What the program
// adds:
//   log lines: "deferred" (the start's console step ran, with the project),
//   "template" (the open template's location, empty when closed),
//   "diagram" (a diagram window opened, with its path), "saved" (a file
//   written), "output" (an output bar line)
//   verbs: "windows" (a "window" line with the title of each diagram
//   window, in the template's order), "status" (the status bar's text),
//   "caption" (the main window's title), "saveas <path>" (Save As File
//   to that path), "savefile" (Save to File), "output" (the output bar's
//   text, a line each), "tree" (an "item\t<depth>\t<text>" line for each
//   item of the template bar, depth first)
#pragma once

#include <suiteappfixture/appfixture.h>

namespace flowwright {

class CFlowwrightApp;

namespace apptest {

using appfixture::Note;
// The program's side of the fixture, which the skeleton installs, starts
// and stops (SuiteProgram::pFixture).
extern const appfixture::ProgramFixture kFixture;

} // namespace apptest
} // namespace flowwright
