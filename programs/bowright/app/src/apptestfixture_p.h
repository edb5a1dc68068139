// The program's hooks into the suite's test fixture (suiteappfixture/
// appfixture.h: the log, the command pipe, the common verbs), under the
// names BOWRIGHT_TEST_LOG and BOWRIGHT_TEST_COMMAND_FD. What the program
// adds:
//   log lines: "connected" (the log-in to the console succeeded), "opened"
//   (an editor window opened, with its title), "console" ("silent" when
//   the console's watch finds it silent, "back" when it answers again),
//   "browser"
//   (the browser bar was shown), "result" (a results bar line),
//   "newdefinition" (project and name), "deleted" (a definition the browser
//   deleted), "launch" (a sibling program and its process id, -1 when it
//   could not start); the log-in's Retry/Continue box is not shown: it is
//   noted as a "box" line and answered Continue (nobody would answer it)
//   verbs: "tree" (an "item\t<depth>\t<text>" line for each item of the
//   browser, depth first), "treeitem <text>" ("treeitem\t<rect>" of the
//   browser's item on the screen), "bars" ("bars\t<browser shown 0|1>\t<results
//   shown 0|1>"), "results" (the results bar's text), "status" (the status
//   bar's message pane), "clipboard" ("clipboard\t<1 when an object record
//   is on it>"), "attrrows" (an "attrrow\t<row number>\t<name>\t<type>" line
//   for each row of the active editor's attribute grid, the placeholder
//   last), "attrcell <row> <column>" ("attrcell\t<rect>" of that cell of the
//   active editor's attribute grid on the screen), "attrvalue <row> <column>"
//   ("attrvalue\t<text>" of that cell), "editors" (an
//   "editor\t<title>" line for each open editor), "agents" (the discovery
//   wizard's first page: an "agent\t<line>" line for each agent it lists,
//   then "agents\t<count>"), "wizardpage" ("wizardpage\t<index of the shown
//   page>", -1 without a wizard), "wizardvalue <property>" ("wizardvalue\t<rect>"
//   of its value cell on the properties page), "wizardvalues <property>"
//   ("wizardvalues\t<value>|<value>..." of its value list there), "wizarditem <text>"
//   ("wizarditem\t<rect>" of the object tree's item), "wizardcontrol <id>"
//   ("wizardcontrol\t<rect>" of the shown page's or the sheet's control),
//   "wizardwaitcancel" ("wizardwaitcancel\t<rect>" of the Cancel of the
//   shown page's wait window while it shows one),
//   "popup" ("popup\t<class>\t<title>" of the menu open on the screen,
//   "popup\tnone" without one), "popupitems" (a "popupitem\t<1 enabled|0>\t<text>"
//   line for each item of the menu open on the screen), "edittab <index>"
//   ("edittab\t<rect>" of the active editor's tab, 0 the verbs), "verbrows"
//   (a "verbrow\t<name>\t<information>" line for each row of the active
//   editor's verb grid, the new-verb row last), "verbcell <row> <column>"
//   ("verbcell\t<rect>" of that cell of the verb grid), "menuitems" (a
//   "menuitem\t<menu>\t<item>" line for each item of the menu bar's menus,
//   with the access keys' "&"), "toolbuttons" (a "toolbutton\t<command
//   id>\t<picture>" line for each toolbar button, the picture's pixels row
//   by row: "." transparent, else six hex digits)
#pragma once

#include <suiteappfixture/appfixture.h>

namespace bowright {

class CBowrightApp;

namespace apptest {

using appfixture::Note;
// The program's side of the fixture, which the skeleton installs, starts
// and stops (SuiteProgram::pFixture).
extern const appfixture::ProgramFixture kFixture;

} // namespace apptest
} // namespace bowright
