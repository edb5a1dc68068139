// The program's hooks into the suite's test fixture (suiteappfixture/
// appfixture.h), under the names MONITOR_TEST_LOG and
// MONITOR_TEST_COMMAND_FD. What the program adds:
//   log lines: "connected" (the command line's or the dialog's connect, 1
//   or 0), "disconnected", "view" (the class of the view switched to),
//   "systemview" (its first update ran), "light" (<name>\t<light> of a
//   component list's item as it is set), "counts" (<collaboration>\t
//   <failed>\t<processed> as the system view shows them), "figures"
//   (<start>\t<up time>\t<failed> when they change), "status" (the status
//   line), "component" (<command>\t<name>\t<result> of a component command)
//   verbs: "lists" (a "row\t<list>\t<name>\t<light>\t<column 1>\t<column 2>"
//   line per item of the system view's lists, then "lists\tend"), "select
//   <list> <name>" (selects the item and remembers it as right-clicked;
//   "select\t1" or "select\t0"), "run <id>" (the command as its menu item
//   sends it; "run\t<id>\t<enabled 1|0>"), "listitem <list> <name>"
//   ("listitem\t<left> <top> <width> <height>" of the item on the screen),
//   "press <id>" (clicks a button of the modal dialog in front), and on the
//   modal dialog's controls: "dlglist <id>" (its list's columns and rows),
//   "dlgselect <id> <text>\t..." (selects the items of those first texts,
//   "*" all), "dlgselectrow <id> <position>", "dlgcheck <id> [0|1]", "dlgsettext <id> <text>", "dlggettext <id>" (a
//   control's text, its line breaks as blanks), "dlgcombo
//   <id> <index>", "dlgtree" (the business object dump's fields and tree),
//   "savefile <path>" (answers the file question in front, noting the name
//   it proposed), "objects" (the object tree, an "object\t<depth>\t<text>\t
//   <type>\t<expanded>" line per item), "bars" (whether the toolbar and the
//   status bar show), "closetoolbar" (the toolbar's own close button),
//   "fits <id>" (whether the active view's text shows whole), "filedates"
//   (whether the file question's dates show whole), "about [<path>]" (the
//   About box's name and version)
#pragma once

#include <suiteappfixture/appfixture.h>

namespace monitor {

class CMonitorApp;

namespace apptest {

using appfixture::Note;
// The program's side of the fixture, which the skeleton installs, starts
// and stops (SuiteProgram::pFixture).
extern const appfixture::ProgramFixture kFixture;
// A "figures" line when the figures differ from the last noted.
void NoteFigures(const CString& strStart, const CString& strUp, const CString& strFailed);

} // namespace apptest
} // namespace monitor
