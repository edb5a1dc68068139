// Flowconvert's command line.
#include <flowconvertrun/ccommandlineinfocustom.h>

#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <unistd.h>

namespace flowconvert {

// Turns the program's arguments into the settings the conversion run reads. Parse walks the list,
// handles the long options itself and hands the others to ParseParam, which stores one switch or
// plain name. The descriptor and the password switch fill the same member, so the later one wins,
// and the environment is asked only when that member is still empty at the end. ReadPasswordFromFd
// leaves the caller's password untouched when it fails, and that failure ends the parsing.
bool ReadPasswordFromFd(int nFd, CString& strPassword)
{
    if (nFd < 0)
        return false;
    std::string text;
    char buffer[256];
    bool bOk = true;
    // A pipe may deliver the line in pieces, so reading goes on until a line end, the end of input
    // or the size limit.
    while (text.size() < 4096) {
        const ssize_t n = ::read(nFd, buffer, sizeof buffer);
        // A read interrupted by a signal is tried again; this test has to stand before the general
        // one for failure.
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            bOk = false;
            break;
        }
        if (n == 0)
            break;
        text.append(buffer, static_cast<size_t>(n));
        if (text.find('\n') != std::string::npos)
            break;
    }
    ::close(nFd);
    if (!bOk)
        return false;
    // Without a line end nEnd is npos and the whole text is taken; "abc\r\nxyz" gives "abc".
    const size_t nEnd = text.find_first_of("\r\n");
    strPassword = text.substr(0, nEnd).c_str();
    return true;
}

bool CCommandLineInfoCustom::Parse(const std::vector<std::string>& args, CString& strError)
{
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (arg == "--help") {
            m_bHelp = true;
            continue;
        }
        if (arg == "--password-fd" || arg.rfind("--password-fd=", 0) == 0) {
            // The option's name has 13 characters, so "--password-fd=7" has its "=" at index 13
            // and its value from 14 on. With no value attached, the next argument is consumed as
            // the value.
            std::string value = arg.size() > 13 && arg[13] == '=' ? arg.substr(14) : std::string();
            if (value.empty() && i + 1 < args.size())
                value = args[++i];
            char* pszEnd = nullptr;
            const long nFd = std::strtol(value.c_str(), &pszEnd, 10);
            // The number must use up the whole text, so "3x" is refused. The descriptor is read
            // last, once its number is known to be in range and to fit an int.
            if (value.empty() || *pszEnd != '\0' || nFd < 0 || nFd > 1024 ||
                !ReadPasswordFromFd(static_cast<int>(nFd), m_strPassword)) {
                strError.Format("--password-fd needs a readable descriptor number, not \"%s\"", value.c_str());
                return false;
            }
            continue;
        }
        const bool bFlag = !arg.empty() && (arg[0] == '-' || arg[0] == '/');
        if (!ParseParam(bFlag ? arg.c_str() + 1 : arg.c_str(), bFlag)) {
            strError.Format("unknown switch %s", arg.c_str());
            return false;
        }
    }
    // A password from the environment when none was given otherwise.
    if (m_strPassword.IsEmpty())
        if (const char* pszPassword = std::getenv(kPasswordVariable))
            m_strPassword = pszPassword;
    return true;
}

bool CCommandLineInfoCustom::ParseParam(const char* pszParam, bool bFlag)
{
    if (!bFlag) {
        // The first name stays: a plain argument never replaces one already set, while "-c"
        // replaces it in any case.
        if (m_strFileName.IsEmpty())
            m_strFileName = pszParam;
        return true;
    }
    // A lone "-" or "/" is accepted and ignored.
    if (*pszParam == '\0')
        return true;
    // The value starts right after the letter: "-sHost" gives "Host", and "-s" alone gives an
    // empty value.
    const CString strValue = pszParam + 1;
    // The cast matters because tolower is undefined for a negative char.
    switch (std::tolower(static_cast<unsigned char>(*pszParam))) {
    case 's': m_strServer = strValue; break;
    case 'u': m_strUser = strValue; break;
    case 'p': m_strPassword = strValue; break;
    case 'c': m_strFileName = strValue; break;
    case 'x':
        m_bXmlOutput = true;
        // "-x" alone asks for the XML output but keeps a path given earlier.
        if (!strValue.IsEmpty())
            m_strXmlPath = strValue;
        break;
    case 'q': m_bQuit = true; break;
    case 'v': m_bStatusWindow = true; break;
    case 'h': m_bMinimized = true; break;
    case 'n': m_bNoPrompt = true; break;
    case 'o': m_bOpenAll = true; break;
    case 'a': m_bSaveAll = true; break;
    case 'b': m_bCompile = true; break;
    default: return false;
    }
    return true;
}

CString CCommandLineInfoCustom::Usage()
{
    return "Usage: flowconvert -s<server> -x<file.xml> [-u<user>] [--password-fd N] [-c<template>] [options]\n"
           "Converts the collaboration template <template> stored in the server <server> into the\n"
           "earlier XML template document <file.xml>, with <file>_ids.txt and <file>_cmt.txt beside it.\n"
           "\n"
           "  -s<server>        the integration server (required)\n"
           "  -x<file.xml>      the XML document to write (required)\n"
           "  -u<user>          the user (admin unless given)\n"
           "  --password-fd N   read the password from the inherited descriptor N (one line);\n"
           "                    else from FLOWCONVERT_PASSWORD; -p<password> is still taken\n"
           "  -c<template>      the template to convert (or as a plain argument)\n"
           "  -q                unattended: no box waits, messages go to standard error, and the\n"
           "                    program ends with a non-zero status on any failure\n"
           "  -n                convert older diagram data and save it without asking\n"
           "  -o                open every diagram after loading\n"
           "  -a                save every changed diagram back to the server\n"
           "  -b                compile the template on the server\n"
           "  -v                show the run's progress\n"
           "  -h                start minimized\n"
           "  --help            this text\n";
}

} // namespace flowconvert
