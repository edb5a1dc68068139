// Starting the suite's tools from each other. A tool is started by its
// absolute path in the suite's program folder with an argument vector, never
// through a shell or the search path. A password goes to the started program
// through an inherited pipe named by "--password-fd N", never on its command
// line, where other users could read it.
#pragma once

#include <afx/cstring.h>
#include <qvcommon2/qvcommon2_export.h>

#include <string>
#include <sys/types.h>
#include <vector>

// The program file of a tool code (1 Sysdesk, 3 Mapwright, 4 Relwright,
// 5 Relkeeper, 6 Bowright, 7 Flowwright, 8 Connwright, 9 Monitor); empty for
// other codes.
QVCOMMON2_EXPORT CString QvToolProgramName(unsigned nTool);

// Starts strFolder/pszProgram (strFolder absolute, pszProgram a bare file
// name) with the arguments. With a password, "--password-fd N" is added to
// the arguments and the password written to that pipe. The child's process
// id goes to *pPid when given (the caller then reaps it). False when the
// program could not be started.
QVCOMMON2_EXPORT bool QvLaunchProgram(const std::string& strFolder, const char* pszProgram,
                                      const std::vector<std::string>& args, const char* pszPassword = nullptr,
                                      pid_t* pPid = nullptr);

// Starts a tool from the suite's program folder with the arguments and,
// when given, the password through the pipe.
QVCOMMON2_EXPORT bool QvLaunchTool(unsigned nTool, const std::vector<std::string>& args,
                                   const char* pszPassword = nullptr, pid_t* pPid = nullptr);

// The password a program of the suite was given: read from the pipe named
// by "--password-fd N" (which is closed after reading), else the text after
// "-p" typed by a person. The password ends at the first line end. False
// when neither is there or the pipe fails.
QVCOMMON2_EXPORT bool QvReadPasswordArgument(int argc, char** argv, CString& strPassword);

// Plain exports; the earlier generation has them in its namespace, so that
// both generations can be loaded together.
#if !SUITE_EARLIER_GENERATION
extern "C" {
#endif
// Starts a tool with the printf-formatted text (at most 1023 characters)
// split at blanks into its arguments ("double quotes" keep blanks). True
// when the program was started; false for codes that are no tools.
QVCOMMON2_EXPORT bool LaunchZTLDTool(unsigned nTool, const char* pszFormat, ...);
#if !SUITE_EARLIER_GENERATION
}
#endif
