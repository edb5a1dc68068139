// The program's observation and remote-control fixture for its own
// end-to-end tests; it does nothing unless a test sets its environment:
//   MAPWRIGHT_TEST_LOG=<path>     appends what the test observes, one
//                                 "<kind>\t<text>" line each: "output" (each
//                                 output-window line), "pane" (the server
//                                 pane's text when it changes), "window"
//                                 (left top width height maximised, once
//                                 started), "ready", "painted" (the main
//                                 window's first paint was delivered),
//                                 "done" (a command ran), "opened" (after
//                                 "open": 1 or 0 and the operations),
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
//                                 "open <project> <path>" (the map file
//                                 imported as File > Import does),
//                                 "tab <n>" (tab n made the active one),
//                                 "picture <path>" (the main window as
//                                 drawn, saved as a PNG; writes "picture"
//                                 with 1 or 0),
//                                 "map" (writes "map" with the open map's
//                                 "<project>\t<name>\t<variables>\t<operations>",
//                                 or "none"),
//                                 "active" ("active\t<title of the active
//                                 window>\t<class of the focus widget>"),
//                                 "rows <variable> [<row value>]" (a canvas
//                                 grid's "row" lines, then the named row's
//                                 first cell on the screen as "rect\t<left>
//                                 <top> <width> <height>" and its operation
//                                 cell, where the grid has one, as
//                                 "opcell\t..."), "mapstate"
//                                 ("mapstate\t<name>\t<modified 0|1>"),
//                                 "item <text>" (where a list item of the active window
//                                 with that text shows: "item\t<left> <top>
//                                 <width> <height>"), "button <text>"
//                                 (where a push button of the main window
//                                 with that text shows: "button\t<rect>"),
//                                 "tabrect <n>" (where tab n of the main
//                                 window's tab strip shows: "tabrect\t<rect>"),
//                                 "testrow <input|result> <row value>"
//                                 (where the first cell of that test grid
//                                 row shows: "testrow\t<rect>"),
//                                 "place <findtext|output>" (where the
//                                 find bar's text or the output window's
//                                 text shows: "place\t<rect>"),
//                                 "cell <variable> <column> <row value>"
//                                 (where that cell of a canvas grid shows:
//                                 "cell\t<rect>"), "caretline" (what the
//                                 widget with the keyboard holds on the
//                                 caret's line, a one-line edit its text:
//                                 "caretline\t<widget class>\t<text>"),
//                                 "shot <path>"
//                                 (the screen as a PNG file), anything else
//                                 only "done" (a ping); the pipe's end
//                                 closes the program too.
#pragma once

#include <mapwrightapp/mapwrightapp_export.h>

#include <afx/cstring.h>

namespace mapwright {

class CMapwrightApp;

namespace apptest {

// Appends "<kind>\t<text>" to the log (each line of a text of several).
void Note(const char* pszKind, const CString& strText);
// Installs the message-box answerer and the first-paint watch (first thing
// of the start-up).
void Install();
// With the log set: writes "painted" after the first paint of the main
// window (AfxGetMainWnd) has been delivered. The benchmarks' minimal
// program signals its first paint through it too.
MAPWRIGHTAPP_EXPORT void WatchFirstPaint();
// Writes the "window" and "ready" lines and starts listening for commands.
void Start(CMapwrightApp& app);
// At exit: stops listening for commands and closes the log.
void Stop();

} // namespace apptest
} // namespace mapwright
