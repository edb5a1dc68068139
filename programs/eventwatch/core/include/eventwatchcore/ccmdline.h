// CCmdLine: the failed-event console's command line. Beyond the suite's
// switches (-s server, -u user, -p password, --password-fd N): -o the
// object to watch (given, the console logs on with -s, -u and the password
// and shows no log-on dialog), -t that object's kind as a number, -r the
// in-doubt transactions of the -o collaboration instead of the console,
// -x no lookup of the -o object (the whole server is watched). Each switch
// is one argument: a dash or a slash, the letter in either case, the value
// glued to it.
#pragma once

#include <eventwatchcore/eventwatchcore_export.h>

#include <suiteprogramcore/csuitecommandline.h>

namespace eventwatch {

class EVENTWATCHCORE_EXPORT CCmdLine : public suite::CSuiteCommandLine {
public:
    // The kind of the server itself, what the console watches unless an
    // -o object is looked up.
    static constexpr int kServerKind = 2;

    CCmdLine();
    static const suite::ProgramCommandLine& Program();

    // Whether -o was given: the log-on comes from the command line.
    bool LogsOnFromCommandLine() const { return !m_strObjectName.IsEmpty(); }
    // Whether the -o object is to be looked up on the server (-o without -x).
    bool LooksUpObject() const { return LogsOnFromCommandLine() && !m_bNoLookup; }
    // Under -o, the server or the user missing: the log-on cannot be made
    // and the program says so instead of logging on with empty names.
    bool IsLogOnIncomplete() const { return LogsOnFromCommandLine() && (m_strServer.IsEmpty() || m_strUser.IsEmpty()); }

    CString m_strObjectName;         // -o
    int m_nObjectKind = kServerKind; // -t (atoi of its value)
    bool m_bNoLookup = false;        // -x
    bool m_bWatch = true;            // -r clears it

protected:
    bool ParseOwnSwitch(char cLetter, const CString& strValue) override;
};

} // namespace eventwatch
