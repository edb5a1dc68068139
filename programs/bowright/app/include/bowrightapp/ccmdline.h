// CCmdLine: Bowright's command line, the suite's (-s, -u, -p taken and not
// used: the program works in project mode only; -j the project) with its
// own switches: -o<definition> opened after the log-in (with -j), -n the
// new-definition dialog after the log-in, -b<text> and -c<number> kept and
// not used. Any other switch letter is refused by the suite's main (exit 2).
#pragma once

#include <bowrightapp/bowrightapp_export.h>

#include <suiteprogramcore/csuitecommandline.h>

#include <afx/cstring.h>

namespace bowright {

class BOWRIGHTAPP_EXPORT CCmdLine : public suite::CSuiteCommandLine {
public:
    // What the suite's main and help know of the program.
    static const suite::ProgramCommandLine& Program();

    CCmdLine();

    // -o: the definition to open.
    CString m_strObject;
    // -n: the new-definition dialog is shown.
    bool m_bNew = false;
    // -c: a whole decimal number, -1 when none was given (or it was none).
    int m_nNumber = -1;
    // -b: a text.
    CString m_strText;

protected:
    bool ParseOwnSwitch(char cLetter, const CString& strValue) override;
};

} // namespace bowright
