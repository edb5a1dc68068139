// CCommandLine: Relwright's command line, on the suite's (CSuiteCommandLine:
// -s, -u, -p, -j, --password-fd N, --help). Each argument is read on its
// own: -j<project> the console project to open, -t<kind> the kind of the new
// relationship ("dynamic", anything else static), -n a new relationship; a
// switch is never looked for inside another one's value. The value of -j and
// -t may also be the next argument ("-j Sales"), when that is no switch. A
// plain argument is the document file. The server switches are taken and
// not used.
#pragma once

#include <relwrightapp/relwrightapp_export.h>

#include <suiteprogramcore/csuitecommandline.h>

#include <afx/cstring.h>

namespace relwright {

class RELWRIGHTAPP_EXPORT CCommandLine : public suite::CSuiteCommandLine {
public:
    CCommandLine();

    static const suite::ProgramCommandLine& Program();

    // Whether the new relationship of -n is static ("-t" other than "dynamic").
    bool NewIsStatic() const { return m_strKind != "dynamic"; }

    CString m_strKind = "dynamic";
    bool m_bNew = false;

    void ParseParam(const char* pszParam, BOOL bFlag, BOOL bLast) override;

protected:
    bool ParseOwnSwitch(char cLetter, const CString& strValue) override;

private:
    // The switch ('j' or 't') written without its value, whose value the
    // next argument is; 0 when none waits.
    char m_cValueNext = 0;
};

} // namespace relwright
