// Starting the suite's programs from each other, and the password one of
// them hands the next. A program is started by its absolute path in a folder
// with an argument vector, never through a shell or the search path; a
// password goes through an inherited pipe named by "--password-fd N", never
// on the command line, where other users could read it.
#pragma once

#include <platform/platform_export.h>

#include <string>
#include <sys/types.h>
#include <vector>

// One program of the suite and the code the tools menus know it by.
struct AfxSuiteTool {
    unsigned nCode;
    const char* pszProgram; // the program file, lower case, without ".exe"
};

// The suite's one table of programs by tool code (1 Sysdesk, 3 Mapwright,
// 4 Relwright, 5 Relkeeper, 6 Bowright, 7 Flowwright, 8 Connwright,
// 9 Monitor, 10 Logscope, 11 Confscope); the program file of a code, or null for other codes.
PLATFORM_EXPORT const char* AfxSuiteToolProgram(unsigned nCode);

// Starts strFolder/pszProgram (strFolder absolute, pszProgram a bare file
// name) with the arguments. With a password, "--password-fd N" is added to
// the arguments and the password written to that pipe. The child's process
// id goes to *pPid when given (the caller then reaps it); without, it is
// reaped when it ends. False when the program could not be started.
PLATFORM_EXPORT bool AfxLaunchProgram(const std::string& strFolder, const char* pszProgram,
                                      const std::vector<std::string>& args, const char* pszPassword = nullptr,
                                      pid_t* pPid = nullptr);

// Reads the password from the inherited descriptor nFd and closes it. The
// password ends at the first line end; the read buffers are wiped, and so
// must the caller's strPassword be once it was used. False when the
// descriptor could not be read.
PLATFORM_EXPORT bool AfxReadPasswordFd(int nFd, std::string& strPassword);
