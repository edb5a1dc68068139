// What passes between the suite's programs as they start each other: the
// start of a sibling program from the program folder (by its tool code or
// its file name, never through a shell), and the password one hands the
// next on "--password-fd N", read once into the command line.
#pragma once

#include <suiteprogramcore/suiteprogramcore_export.h>

#include <afx/cstring.h>

#include <string>
#include <vector>

namespace suite {

class CSuiteCommandLine;

// The program file of a tool code of the suite's one table; empty for a
// code that is no program.
SUITEPROGRAMCORE_EXPORT CString ToolProgram(unsigned nTool);

// Starts strProgram (a bare file name) from strFolder with the arguments and,
// when given, the password through a descriptor; nobody waits for it (it is
// reaped when it ends). Its process id, or -1.
SUITEPROGRAMCORE_EXPORT int LaunchSuiteProgram(const CString& strFolder, const CString& strProgram,
                                               const std::vector<std::string>& args, const char* pszPassword = nullptr);

// Reads the password of the command line's "--password-fd N" (the
// descriptor closed, the read buffers wiped); it replaces one given with -p.
// The descriptor is read once: the command line forgets it either way. True
// when there was none to read or it was read.
SUITEPROGRAMCORE_EXPORT bool ReadPasswordFd(CSuiteCommandLine& cmdLine);

// Overwrites the text's bytes, then empties it: a password no longer needed.
SUITEPROGRAMCORE_EXPORT void WipePassword(CString& strPassword);

} // namespace suite
