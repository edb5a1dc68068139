// The program's observation and remote-control fixture for its own
// end-to-end tests; it does nothing unless a test sets its environment:
//   CONNWRIGHT_TEST_LOG=<path>     appends "<kind>\t<text>" lines: "ready"
//                                  (started), "deferred" (the start's log-on
//                                  step ran, with the project), "request" (a
//                                  second start's request, line feeds as
//                                  "|"), "newconnector" and "openconnector"
//                                  (with the project and name), "result" (a
//                                  results bar line), "box" (a message box's
//                                  text: with the log set, boxes answer
//                                  their default button at once), "window"
//                                  (a connector window: title, then its tab
//                                  labels), "done" (a command ran)
//   CONNWRIGHT_TEST_COMMAND_FD=<n> an inherited pipe of command lines:
//                                  "close" (WM_CLOSE to the main window),
//                                  "command <id>" (WM_COMMAND to it),
//                                  "windows" (a "window" line for each open
//                                  connector window), "render <path>" (the
//                                  main window as a PNG), "stdvalue <name>
//                                  <text>" (the text typed into the value
//                                  cell of that row of the active window's
//                                  standard properties grid); the pipe's end
//                                  closes the program too.
#pragma once

#include <afx/cstring.h>

namespace connwright {

class CConnwrightApp;

namespace apptest {

void Note(const char* pszKind, const CString& strText);
void Install();
void Start(CConnwrightApp& app);
void Stop();

} // namespace apptest
} // namespace connwright
