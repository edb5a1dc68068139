// The Monitor's switches and help lines.
#include <monitorapp/cmonitorapp.h>

namespace monitor {

// Describes the program's own switches and help texts to the shared command-line base class, and
// keeps the values of the two switches that ParseOwnSwitch accepts.
const suite::ProgramCommandLine& CCmdLineInfoMonitor::Program()
{
    // Built once, on the first call, and kept until the program ends, so the returned reference
    // stays valid after the constructor has run.
    static const suite::ProgramCommandLine s_program = [] {
        suite::ProgramCommandLine program;
        program.pszProgram = "monitor";
        program.pszUsage = "[-s<server> -u<user> (-p<password> | --password-fd N) [-t<view> [-n<name>]]]";
        program.pszPurpose = "Watches one running integration server: its components' states, flow counts and "
                             "statistics, and its failed events.";
        // The same letters as the cases in ParseOwnSwitch; a new switch needs its letter, its case
        // and its help row together.
        program.pszLetters = "nt";
        // The Monitor watches a server, not a project.
        program.pszProjectHelp = nullptr;
        program.switches = {{"-t<view>", "the view to open once connected: SERVER (server statistics), "
                                         "COLLABORATION or CONNECTOR (with -n); any other the system view"},
                            {"-n<name>", "the collaboration or connector whose statistics -t opens"}};
        program.pszNotes = "With server, user and password given, the program connects at once; otherwise the\n"
                           "Server menu's Connect command logs on.\n";
        return program;
    }();
    return s_program;
}

CCmdLineInfoMonitor::CCmdLineInfoMonitor() : suite::CSuiteCommandLine(Program()) {}

// Values are stored unchecked, and a repeated switch overwrites the earlier value; letters match
// by exact case, so 'T' returns false.
bool CCmdLineInfoMonitor::ParseOwnSwitch(char cLetter, const CString& strValue)
{
    switch (cLetter) {
    case 'n': m_strObjectName = strValue; return true;
    case 't': m_strViewType = strValue; return true;
    default: return false;
    }
}

} // namespace monitor
