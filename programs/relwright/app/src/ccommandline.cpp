// Relwright's switches and help lines.
#include <relwrightapp/ccommandline.h>

namespace relwright {

const suite::ProgramCommandLine& CCommandLine::Program()
{
    static const suite::ProgramCommandLine s_program = [] {
        suite::ProgramCommandLine program;
        program.pszProgram = "relwright";
        program.pszUsage = "[-j<project> [-t<kind>] [-n]] [file]";
        program.pszPurpose = "Edits the relationship definitions of the console's projects.";
        program.pszLetters = "tn";
        program.bListsServerSwitches = false;
        program.pszProjectHelp = "open this project of the console";
        program.switches = {{"-n", "start a new relationship in the project"},
                            {"-t<kind>", "the new relationship's kind: dynamic, or any other word for static"}};
        program.pszNotes = "The server log-on is the Server menu's Connect command.\n";
        return program;
    }();
    return s_program;
}

CCommandLine::CCommandLine() : suite::CSuiteCommandLine(Program()) {}

bool CCommandLine::ParseOwnSwitch(char cLetter, const CString& strValue)
{
    switch (cLetter) {
    case 't': m_strKind = strValue; return true;
    case 'n': m_bNew = true; return true;
    default: return false;
    }
}

} // namespace relwright
