// Starting the suite's tools by path and argument vector, with passwords
// through a pipe (the platform's launcher and the suite's table of tools).
#include <qvcommon2/toollauncher.h>

#include <win/fileapi.h>
#include <win/programlaunch.h>

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <strings.h>

namespace {

// Splits a command text at blanks; double quotes keep blanks inside an argument.
std::vector<std::string> SplitArguments(const char* psz)
{
    std::vector<std::string> args;
    std::string current;
    bool inQuotes = false, inArgument = false;
    for (const char* p = psz; *p != '\0'; ++p) {
        if (*p == '"') {
            inQuotes = !inQuotes;
            inArgument = true;
        } else if ((*p == ' ' || *p == '\t') && !inQuotes) {
            if (inArgument)
                args.push_back(current);
            current.clear();
            inArgument = false;
        } else {
            current += *p;
            inArgument = true;
        }
    }
    if (inArgument)
        args.push_back(current);
    return args;
}

} // namespace

CString QvToolProgramName(unsigned nTool)
{
    const char* pszProgram = AfxSuiteToolProgram(nTool);
    return pszProgram != nullptr ? CString(pszProgram) : CString();
}

bool QvLaunchProgram(const std::string& strFolder, const char* pszProgram, const std::vector<std::string>& args,
                     const char* pszPassword, pid_t* pPid)
{
    return AfxLaunchProgram(strFolder, pszProgram, args, pszPassword, pPid);
}

bool QvLaunchTool(unsigned nTool, const std::vector<std::string>& args, const char* pszPassword, pid_t* pPid)
{
    const CString program = QvToolProgramName(nTool);
    if (program.IsEmpty())
        return false;
    return QvLaunchProgram(AfxGetProgramFolder(), program, args, pszPassword, pPid);
}

bool QvReadPasswordArgument(int argc, char** argv, CString& strPassword)
{
    for (int i = 1; i + 1 < argc; ++i) {
        if (std::strcmp(argv[i], "--password-fd") == 0) {
            char* end = nullptr;
            const long fd = std::strtol(argv[i + 1], &end, 10);
            if (end == argv[i + 1] || *end != '\0' || fd < 0 || fd > 1000000)
                return false;
            std::string text;
            if (!AfxReadPasswordFd(static_cast<int>(fd), text))
                return false;
            strPassword = text.c_str();
            explicit_bzero(text.data(), text.size());
            return true;
        }
    }
    for (int i = 1; i + 1 < argc; ++i) {
        if (std::strcmp(argv[i], "-p") == 0) {
            strPassword = argv[i + 1];
            return true;
        }
    }
    return false;
}

bool LaunchZTLDTool(unsigned nTool, const char* pszFormat, ...)
{
    char text[1024] = {};
    if (pszFormat != nullptr) {
        va_list args;
        va_start(args, pszFormat);
        std::vsnprintf(text, sizeof text, pszFormat, args);
        va_end(args);
    }
    if (QvToolProgramName(nTool).IsEmpty())
        return false;
    return QvLaunchTool(nTool, SplitArguments(text));
}
