/*
 * Tells the shared suite parser what this program's command line looks like and turns the
 * program's own switches into member values. Program() supplies the usage texts and the accepted
 * letters to the base class, and ParseOwnSwitch stores what follows a letter. The letters in
 * pszLetters and the cases of the switch describe the same set, so a new switch needs a change in
 * both places and in the help list.
 */
#include <eventwatchcore/ccmdline.h>

#include <cstdlib>

namespace eventwatch {

const suite::ProgramCommandLine& CCmdLine::Program()
{
    // Built on the first call and kept until the program ends, so the reference handed to the base
    // class stays valid.
    static const suite::ProgramCommandLine s_program = [] {
        suite::ProgramCommandLine program;
        program.pszProgram = "eventwatch";
        program.pszUsage = "[-s<server> -u<user> (--password-fd N | -p<password>) -o<object> [-t<kind>] [-x] [-r]]";
        program.pszPurpose = "The failed-event console: finds the failed events of one server, collaboration or "
                             "connector, and resubmits, discards or cancels them.";
        program.pszLetters = "otrx";
        program.pszProjectHelp = nullptr;
        program.switches = {{"-o<object>",
                             "the collaboration or connector to watch; given, the program logs on with -s, -u and "
                             "the password and shows no log-on dialog"},
                            {"-t<kind>", "the kind of the -o object as a number (19 a collaboration, 20 a connector)"},
                            {"-x", "no lookup of the -o object: the whole server is watched"},
                            {"-r", "the in-doubt transactions of the -o collaboration instead of the failed events"}};
        program.pszNotes = "Without -o the log-on dialog opens, preset with -s and -u.\n";
        return program;
    }();
    return s_program;
}

CCmdLine::CCmdLine() : suite::CSuiteCommandLine(Program()) {}

bool CCmdLine::ParseOwnSwitch(char cLetter, const CString& strValue)
{
    switch (cLetter) {
    case 'o': m_strObjectName = strValue; return true;
    // atoi yields 0 for text that does not start with a number: "19" gives 19, "abc" gives 0.
    case 't': m_nObjectKind = std::atoi(strValue.GetString()); return true;
    case 'x': m_bNoLookup = true; return true;
    case 'r': m_bWatch = false; return true;
    // False reports that the letter is not one of this program's own.
    default: return false;
    }
}

} // namespace eventwatch
