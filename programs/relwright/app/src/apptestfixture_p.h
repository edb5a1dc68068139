// The program's hooks into the suite's test fixture (suiteappfixture/
// appfixture.h: the log, the command pipe, the common verbs), under the
// names RELWRIGHT_TEST_LOG and RELWRIGHT_TEST_COMMAND_FD. What the program
// adds:
//   log lines: "started" (the console step ran, with the project of -j),
//   "opened" (that project's trees filled; empty when it is not listed),
//   "project" (a project made current, by the command line or the menu),
//   "console" (the console's watch: "silent", "back"), "told" (the saved
//   relationships the console was told of on its return, ", " between)
//   verbs: "tree" and "palette" (an "item\t<depth>\t<text>" line for each
//   item of the relationship tree or the palette, depth first),
//   "showpalette" (the palette shown), "expandall" (every item of the
//   relationship tree opened), "edit" (the open label edit: open, text,
//   limit), "type <text>" (keys typed into it), "enter", "select <path>"
//   (a tree item by the texts from the root, "/" between), "run <id>" (a
//   menu command), "drag <palette path>|<tree path>" (a drag dropped, its
//   effect), "place <tree|palette> <path>" (the item's label on the
//   screen), "status" (the status bar's message), "popup" and "popupitems"
//   (the menu open on the screen and its items, with their access keys),
//   "menus" (every item of the menu bar's menus), "bars" (the toolbar's
//   buttons and the status bar's panes), "about" (the splash window shown:
//   its title and its labels' texts)
#pragma once

#include <suiteappfixture/appfixture.h>

namespace relwright {

class CRelwrightApp;

namespace apptest {

using appfixture::Note;
// The program's side of the fixture, which the skeleton installs, starts
// and stops (SuiteProgram::pFixture).
extern const appfixture::ProgramFixture kFixture;

} // namespace apptest
} // namespace relwright
