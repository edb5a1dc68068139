// CCommandLine: Connwright's command line, on the suite's (CSuiteCommandLine:
// -s, -u, -p, -j, --password-fd N, --help). Its own switches (the letter in
// either case, the value right after it): -n a new connector in the project
// of -j, -o<connector> the connector of that project to open. -j is the
// console project to work in. A plain argument goes to the framework's
// parsing, which does nothing with it here.
#pragma once

#include <connwrightcore/connwrightcore_export.h>

#include <suiteprogramcore/csuitecommandline.h>

#include <afx/cstring.h>

namespace connwright {

class CONNWRIGHTCORE_EXPORT CCommandLine : public suite::CSuiteCommandLine {
public:
    CCommandLine();

    // Connwright's switches and help lines.
    static const suite::ProgramCommandLine& Program();
    // The text `connwright --help` prints.
    static CString HelpText();
    // The first argument that looks like a switch and is none of the suite's,
    // Connwright's or the framework's ("" when there is none): refused with
    // the usage before any window opens.
    static CString UnknownSwitch(int argc, const char* const* argv);

    bool m_bNew = false;
    CString m_strObject;

protected:
    bool ParseOwnSwitch(char cLetter, const CString& strValue) override;
};

} // namespace connwright
