// Relwright's switches and help lines.
#include <relwrightapp/ccommandline.h>

#include <cctype>

namespace relwright {

// Sorts the arguments into a project, a kind and a flag for a new relationship. The table here is
// built once, on the first call, and handed to the base class by the constructor. ParseParam takes
// a value that stands apart from its switch and leaves other arguments to the base class;
// ParseOwnSwitch stores what comes with t and n.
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

void CCommandLine::ParseParam(const char* pszParam, BOOL bFlag, BOOL bLast)
{
    const CString strParam(pszParam != nullptr ? pszParam : "");
    // "-j Sales": the plain argument after a bare -j or -t is its value.
    if (const char cSwitch = m_cValueNext; cSwitch != 0) {
        // Cleared before the test, so another flag ends the wait: after "-t -n", a later plain
        // word is not the kind.
        m_cValueNext = 0;
        if (!bFlag) {
            if (cSwitch == 'j')
                m_strProject = strParam;
            else
                m_strKind = strParam;
            // This argument never reaches the base class's ParseParam, so the step for the last
            // argument is run here.
            ParseLast(bLast);
            return;
        }
    }
    // Only a bare letter, in either case, waits for a value: "-J Sales" does, "-jSales" is longer
    // and does not.
    if (bFlag && strParam.GetLength() == 1) {
        const char cLetter = static_cast<char>(std::tolower(static_cast<unsigned char>(strParam[0])));
        if (cLetter == 'j' || cLetter == 't')
            m_cValueNext = cLetter;
    }
    suite::CSuiteCommandLine::ParseParam(pszParam, bFlag, bLast);
}

bool CCommandLine::ParseOwnSwitch(char cLetter, const CString& strValue)
{
    switch (cLetter) {
    case 't': m_strKind = strValue; return true;
    case 'n': m_bNew = true; return true;
    default: return false;
    }
}

} // namespace relwright
