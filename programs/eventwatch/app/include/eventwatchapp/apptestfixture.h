// The program's verbs of the suite's test fixture (apptestfixture.cpp says
// which), and the console they act on.
#pragma once

#include <eventwatchapp/eventwatchapp_export.h>

namespace eventwatch {

class CEventwatchDlg;

namespace apptest {

// The console the verbs act on (null: none open).
EVENTWATCHAPP_EXPORT void SetConsole(CEventwatchDlg* pConsole);
// Starts listening for commands (the fixture's log set).
EVENTWATCHAPP_EXPORT void Start();

} // namespace apptest
} // namespace eventwatch
