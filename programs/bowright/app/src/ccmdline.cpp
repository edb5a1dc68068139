/*
 * Describes the program's command line to the shared suite parser and takes in the values of its
 * own four switches. Program() supplies the usage text and the switch letters to the base
 * constructor, and ParseOwnSwitch stores what follows a letter.
 */
#include <bowrightapp/ccmdline.h>

#include <cerrno>
#include <climits>
#include <cstdlib>

namespace bowright {

namespace {

// A whole decimal number that fits an int, nothing else.
bool ParseNumber(const CString& strValue, int& nNumber)
{
    if (strValue.IsEmpty())
        return false;
    const char* pszBegin = strValue.GetString();
    char* pszEnd = nullptr;
    errno = 0;
    const long nValue = std::strtol(pszBegin, &pszEnd, 10);
    // "12" passes; "12x" stops at the x and fails, and "x" fails because nothing was read. The
    // INT_MIN and INT_MAX tests matter where long is wider than int; errno catches what overflows
    // long itself.
    if (errno != 0 || pszEnd == pszBegin || *pszEnd != '\0' || nValue < INT_MIN || nValue > INT_MAX)
        return false;
    nNumber = static_cast<int>(nValue);
    return true;
}

} // namespace

const suite::ProgramCommandLine& CCmdLine::Program()
{
    // A function static, built on the first call, because the base constructor needs it before the
    // members of CCmdLine exist.
    static const suite::ProgramCommandLine program = [] {
        suite::ProgramCommandLine p;
        p.pszProgram = "bowright";
        p.pszUsage = "[switches]";
        p.pszPurpose = "Edits the business object definitions of the console's projects.";
        p.pszLetters = "onbc";
        p.bListsServerSwitches = false;
        p.pszProjectHelp = "the project of -o, and the one the new-definition dialog proposes";
        p.switches = {
            {"-o<definition>", "open the definition of the project given with -j"},
            {"-n", "show the new-definition dialog"},
            {"-b<text>", "accepted and not used"},
            {"-c<number>", "accepted and not used"},
        };
        p.pszNotes = "Bowright works with the console's projects only: -s, -u and -p are accepted and not used.\n";
        return p;
    }();
    return program;
}

CCmdLine::CCmdLine() : CSuiteCommandLine(Program()) {}

bool CCmdLine::ParseOwnSwitch(char cLetter, const CString& strValue)
{
    switch (cLetter) {
    case 'o': m_strObject = strValue; return true;
    case 'n': m_bNew = true; return true;
    case 'b': m_strText = strValue; return true;
    case 'c': {
        int nNumber = -1;
        // A value that is not a number, or is -1, leaves m_nNumber as it was; the switch still
        // counts as handled.
        if (ParseNumber(strValue, nNumber) && nNumber != -1)
            m_nNumber = nNumber;
        return true;
    }
    default: return false;
    }
}

} // namespace bowright
