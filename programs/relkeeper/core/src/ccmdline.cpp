/*
 * Turns the editor's start-up switches into the relationship name and the answer to whether the
 * program may log on at once. The suite's parser does the splitting, offers the program's own
 * letter to ParseOwnSwitch, and leaves server, user and descriptor in inherited members.
 * LogsOnFromCommandLine therefore has meaning only after parsing has run.
 */
#include <relkeepercore/ccmdline.h>

namespace relkeeper {

const suite::ProgramCommandLine& CCmdLine::Program()
{
    static const suite::ProgramCommandLine s_program = [] {
        suite::ProgramCommandLine program;
        program.pszProgram = "relkeeper";
        program.pszUsage = "[-r<relationship> -s<server> -u<user> (--password-fd N | -p<password>)]";
        program.pszPurpose = "The relationship instance editor: retrieves the instances of one relationship from a "
                             "server, edits their participants and saves them.";
        program.pszLetters = "r";
        program.pszProjectHelp = nullptr;
        program.switches = {
            {"-r<relationship>", "the relationship to open; with -s, -u and the password the program logs on at once"}};
        program.pszNotes = "Without all four the program waits for Server > Log On.\n";
        return program;
    }();
    return s_program;
}

// Program() is static, so it can be called here before this object's own members exist.
CCmdLine::CCmdLine() : suite::CSuiteCommandLine(Program()) {}

bool CCmdLine::ParseOwnSwitch(char cLetter, const CString& strValue)
{
    if (cLetter != 'r')
        return false;
    m_strRelationship = strValue;
    return true;
}

void CCmdLine::ParseParam(const char* pszParam, BOOL bFlag, BOOL bLast)
{
    // Only the first letter counts, in either case, so a bare -p sets the flag although its value
    // is empty.
    if (bFlag && pszParam && (pszParam[0] == 'p' || pszParam[0] == 'P'))
        m_bPasswordGiven = true;
    suite::CSuiteCommandLine::ParseParam(pszParam, bFlag, bLast);
    // The descriptor is read (and forgotten) before the start: remember it was given.
    if (m_nPasswordFd >= 0)
        m_bPasswordGiven = true;
}

bool CCmdLine::LogsOnFromCommandLine() const
{
    return !m_strRelationship.IsEmpty() && !m_strServer.IsEmpty() && !m_strUser.IsEmpty() && m_bPasswordGiven;
}

} // namespace relkeeper
