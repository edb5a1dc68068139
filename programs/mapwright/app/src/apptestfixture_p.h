// The program's hooks into the suite's test fixture (suiteappfixture/
// appfixture.h: the log, the command pipe, the common verbs), under the
// names MAPWRIGHT_TEST_LOG and MAPWRIGHT_TEST_COMMAND_FD. What the program
// adds:
//   log lines: "output" (each output-window line), "pane" (the server pane's
//   text when it changes), "window" (once started), "opened" (after "open":
//   1 or 0 and the operations), "keys" (after "copykey")
//   verbs: "copykey [index]" (the options sheet, its key page's Copy list set
//   to that item, OK), "testscreens" (writes "tab" (the active tab), then
//   "input" and "result" lines: each row of the test input and result grids
//   as "<row value>\t<value cell>"), "open <project> <path>" (the map file
//   imported as File > Import does), "tab <n>" (tab n made the active one),
//   "map" ("map\t<project>\t<name>\t<variables>\t<operations>", or "none"),
//   "rows <variable> [<row value>]" (a canvas grid's "row" lines, its
//   "caption" rectangle, then the named row's first cell as "rect\t<rect>"
//   and its operation cell, where the grid has one, as "opcell\t<rect>"),
//   "mapstate" ("mapstate\t<name>\t<modified 0|1>"), "tabrect <n>" (where
//   tab n of the main window's tab strip shows), "testrow <input|result>
//   <row value>" (where the first cell of that test grid row shows),
//   "workspace" (what the workspace, its panes and the output window show),
//   "place <findtext|output>" (where the find bar's text or the output
//   window's text shows), "cell <variable> <column> <row value>" (where that
//   cell of a canvas grid shows); a <rect> is "<left> <top> <width> <height>"
//   on the screen.
#pragma once

#include <suiteappfixture/appfixture.h>

namespace mapwright {

class CMapwrightApp;

namespace apptest {

using appfixture::Note;
// The program's side of the fixture, which the skeleton installs, starts
// and stops (SuiteProgram::pFixture).
extern const appfixture::ProgramFixture kFixture;

} // namespace apptest
} // namespace mapwright
