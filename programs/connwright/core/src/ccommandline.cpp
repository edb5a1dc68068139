/*
 * Tells the suite's command line parser which switches belong to Connwright and keeps what they
 * carry. One table, built on first use, serves the constructor, the help text and the search for
 * unknown switches, so the three agree on the letters. The parser hands each own letter back
 * through ParseOwnSwitch.
 */
#include <connwrightcore/ccommandline.h>

namespace connwright {

const suite::ProgramCommandLine& CCommandLine::Program()
{
    static const suite::ProgramCommandLine s_program = [] {
        suite::ProgramCommandLine program;
        program.pszProgram = "connwright";
        program.pszUsage = "[-j<project> [-n | -o<connector>]]";
        program.pszPurpose = "Edits connector configurations of the console's projects and of files.";
        // A letter added here also needs a case in ParseOwnSwitch and a row in the switches below.
        program.pszLetters = "no";
        // The server switches of the suite's launches are taken and not used.
        program.bListsServerSwitches = false;
        program.pszProjectHelp = "work in this project of the console (logs on at start)";
        program.switches = {{"-n", "create a new connector in the project"},
                            {"-o<connector>", "open this connector of the project"}};
        program.pszNotes = "While Connwright runs on this desktop, a second start that names a project\n"
                           "hands its request to the running program and ends.\n";
        return program;
    }();
    return s_program;
}

CCommandLine::CCommandLine() : suite::CSuiteCommandLine(Program()) {}

bool CCommandLine::ParseOwnSwitch(char cLetter, const CString& strValue)
{
    // Only lower case is matched, so the caller must pass the letter lowered: -oOrders has to
    // arrive as 'o' with "Orders".
    switch (cLetter) {
    case 'n': m_bNew = true; return true;
    case 'o': m_strObject = strValue; return true;
    default: return false;
    }
}

CString CCommandLine::HelpText()
{
    return suite::CSuiteCommandLine::HelpText(Program());
}

CString CCommandLine::UnknownSwitch(int argc, const char* const* argv)
{
    return suite::CSuiteCommandLine::UnknownSwitch(Program(), argc, argv);
}

} // namespace connwright
