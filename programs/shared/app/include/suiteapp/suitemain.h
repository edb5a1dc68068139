// The main of every program of the suite: "--help" and the usage errors are
// answered before any window system starts, then the framework runs the
// program's application object.
#pragma once

#include <suiteapp/suiteapp_export.h>

namespace suite {

struct ProgramCommandLine;

// "--help": the program's help on standard output, exit code 0. An unknown
// switch, a "--password-fd" without a descriptor number or with one that
// is not open for reading: the error and the help on standard error, exit
// code 2. Otherwise AfxWinMain's.
SUITEAPP_EXPORT int RunProgramMain(const ProgramCommandLine& program, int argc, char** argv);

} // namespace suite
