// CCommandLineInfoCustom: Flowconvert's command line. Switches are a letter
// after "-" or "/", compared without regard to case, with the value attached
// (no blank): -s server, -u user ("admin"), -p password, -c template, -x XML
// path, -q quit, -v status window, -h minimized, -n no prompts, -o open all,
// -a save all, -b compile. A plain argument names the template when none is
// named yet. A password can also come through an inherited pipe
// ("--password-fd N") or the environment (FLOWCONVERT_PASSWORD), so that it
// never needs to stand on the command line; "--help" asks for the usage.
#pragma once

#include <flowconvertrun/flowconvertrun_export.h>

#include <afx/cstring.h>

#include <string>
#include <vector>

namespace flowconvert {

class FLOWCONVERTRUN_EXPORT CCommandLineInfoCustom {
public:
    // The environment variable a password may come in.
    static constexpr const char* kPasswordVariable = "FLOWCONVERT_PASSWORD";

    // Parses the arguments after the program's name; false (with strError)
    // for an argument that cannot be taken (a bad --password-fd, a switch
    // of no known letter).
    bool Parse(const std::vector<std::string>& args, CString& strError);
    // One argument: a switch (without its "-" or "/") or a plain one; false
    // for a switch of no known letter.
    bool ParseParam(const char* pszParam, bool bFlag);
    // The usage text of --help.
    static CString Usage();

    bool m_bOpenAll = false;
    bool m_bSaveAll = false;
    bool m_bCompile = false;
    bool m_bQuit = false;
    bool m_bMinimized = false;
    bool m_bXmlOutput = false;
    bool m_bNoPrompt = false;
    bool m_bStatusWindow = false;
    bool m_bHelp = false;
    CString m_strServer;
    CString m_strPassword;
    CString m_strUser = "admin";
    CString m_strXmlPath;
    CString m_strFileName; // the template's name
};

// Reads a password from an inherited descriptor: up to the first line end
// or the end, at most 4096 bytes; the descriptor is closed. False when it
// cannot be read.
FLOWCONVERTRUN_EXPORT bool ReadPasswordFromFd(int nFd, CString& strPassword);

} // namespace flowconvert
