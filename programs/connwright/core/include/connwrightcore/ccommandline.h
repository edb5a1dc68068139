// CCommandLine: Connwright's command line. Three switches (the letter in
// either case, the value right after it): -j<project> the console project to
// work in, -n a new connector in that project, -o<connector> the connector of
// that project to open. Every argument also reaches the framework's parsing.
#pragma once

#include <connwrightcore/connwrightcore_export.h>

#include <afx/ccommandlineinfo.h>
#include <afx/cstring.h>

namespace connwright {

class CONNWRIGHTCORE_EXPORT CCommandLine : public CCommandLineInfo {
public:
    void ParseParam(const char* pszParam, BOOL bFlag, BOOL bLast) override;

    // The text `connwright --help` prints.
    static CString HelpText();
    // The first argument that looks like a switch and is none of Connwright's
    // or the framework's ("" when there is none): refused with the usage
    // before any window opens.
    static CString UnknownSwitch(int argc, const char* const* argv);

    bool m_bNew = false;
    CString m_strProject;
    CString m_strObject;
};

} // namespace connwright
