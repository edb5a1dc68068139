// CCmdLine: the relationship instance editor's command line. Beyond the
// suite's switches (-s server, -u user, -p password, --password-fd N): -r
// the relationship to open. Each switch is its own argument, its value glued
// to the letter and taken whole (blanks, dashes and "-r" inside a value stay
// the value's); the line is never searched for a switch. The program logs on
// from the command line only when the relationship, the server, the user and
// a password (-p, even empty, or --password-fd) are all given.
#pragma once

#include <relkeepercore/relkeepercore_export.h>

#include <suiteprogramcore/csuitecommandline.h>

namespace relkeeper {

class RELKEEPERCORE_EXPORT CCmdLine : public suite::CSuiteCommandLine {
public:
    CCmdLine();
    static const suite::ProgramCommandLine& Program();

    // -r, -s, -u and a password given: the log-on comes from the command line.
    bool LogsOnFromCommandLine() const;

    // The suite's parsing, noting a -p (an empty password is a password
    // given) or --password-fd.
    void ParseParam(const char* pszParam, BOOL bFlag, BOOL bLast) override;

    CString m_strRelationship;     // -r
    bool m_bPasswordGiven = false; // -p or --password-fd seen

protected:
    bool ParseOwnSwitch(char cLetter, const CString& strValue) override;
};

} // namespace relkeeper
