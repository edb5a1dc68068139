// The program's hooks into the suite's test fixture (suiteappfixture/
// appfixture.h: the log, the command pipe, the common verbs), under the
// names CONNWRIGHT_TEST_LOG and CONNWRIGHT_TEST_COMMAND_FD. What the program
// adds:
//   log lines: "deferred" (the start's log-on step ran, with the project),
//   "request" (a second start's request, line feeds as "|"), "project",
//   "newconnector" and "openconnector" (with the project and name),
//   "result" (a results bar line)
//   verbs: "windows" (a "window" line for each open connector window: its
//   title, then its tab labels), "stdvalue <name> <text>" (the text typed
//   into the value cell of that row of the active window's standard
//   properties grid), "stdrows" (that grid's rows as the screen shows them),
//   "layout" (how the active connector window lies in the main frame),
//   "results" (the results bar's text)
#pragma once

#include <suiteappfixture/appfixture.h>

namespace connwright {

class CConnwrightApp;

namespace apptest {

using appfixture::Note;
// The program's side of the fixture, which the skeleton installs, starts
// and stops (SuiteProgram::pFixture).
extern const appfixture::ProgramFixture kFixture;

} // namespace apptest
} // namespace connwright
