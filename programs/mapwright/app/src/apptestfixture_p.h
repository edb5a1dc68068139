// The program's observation and remote-control fixture for its own
// end-to-end tests; it does nothing unless a test sets its environment:
//   MAPWRIGHT_TEST_LOG=<path>     appends what the test observes, one
//                                 "<kind>\t<text>" line each: "output" (each
//                                 output-window line), "pane" (the server
//                                 pane's text when it changes), "window"
//                                 (left top width height maximised, once
//                                 started), "ready", "done" (a command ran),
//                                 "box" (a message box's text: with the log
//                                 set, boxes answer their default button at
//                                 once instead of waiting for a person)
//   MAPWRIGHT_TEST_COMMAND_FD=<n> an inherited pipe the test writes command
//                                 lines to: "close" (WM_CLOSE to the main
//                                 window, the way a person closes it),
//                                 "normal <left> <top> <width> <height>",
//                                 "copykey [index]" (the options sheet, its
//                                 key page's Copy list set to that item, OK),
//                                 "command <id>" (WM_COMMAND to the main
//                                 window, as a menu item sends it),
//                                 "testscreens" (writes "tab" (the active
//                                 tab), then "input" and "result" lines:
//                                 each row of the test input and result
//                                 grids as "<row value>\t<value cell>"),
//                                 "active" ("active\t<title of the active
//                                 window>\t<class of the focus widget>"),
//                                 "rows <variable> [<row value>]" (a canvas
//                                 grid's "row" lines, then the named row's
//                                 first cell on the screen as "rect\t<left>
//                                 <top> <width> <height>"), "map" ("map\t
//                                 <name>\t<modified 0|1>"), "item <text>"
//                                 (where a list item of the active window
//                                 with that text shows: "item\t<left> <top>
//                                 <width> <height>"), "shot <path>"
//                                 (the screen as a PNG file), anything else
//                                 only "done" (a ping); the pipe's end
//                                 closes the program too.
#pragma once

#include <afx/cstring.h>

namespace mapwright {

class CMapwrightApp;

namespace apptest {

// Appends "<kind>\t<text>" to the log (each line of a text of several).
void Note(const char* pszKind, const CString& strText);
// Installs the message-box answerer (first thing of the start-up).
void Install();
// Writes the "window" and "ready" lines and starts listening for commands.
void Start(CMapwrightApp& app);
// At exit: stops listening for commands and closes the log.
void Stop();

} // namespace apptest
} // namespace mapwright
