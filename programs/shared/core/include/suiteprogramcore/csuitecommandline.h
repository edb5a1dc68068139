// CSuiteCommandLine: the command line every program of the suite reads.
// Switches begin with "-" or "/", their letter in either case, the value
// glued to the letter (a value is never taken from the next argument); an
// absolute path is a file, not a switch written with "/". The suite's own
// switches: -s<server>, -u<user>, -p<password>, -j<project>, and the long
// options "--password-fd N" (the password on an inherited descriptor, as
// the suite's launches hand it over) and "--help". A program derives,
// describes its own switches in a ProgramCommandLine (their letters and
// help lines) and reads them in ParseOwnSwitch; the help text, the check
// for unknown switches and the check of "--password-fd" come from here, so
// every program answers them alike.
#pragma once

#include <suiteprogramcore/suiteprogramcore_export.h>

#include <afx/ccommandlineinfo.h>
#include <afx/cstring.h>

#include <vector>

namespace suite {

// One line of the help text: the switch as written ("-m<map>") and what it does.
struct SwitchHelp {
    const char* pszSwitch;
    const char* pszText;
};

// What a program adds to the suite's command line.
struct ProgramCommandLine {
    // The executable's name, as the usage and the error lines name it.
    const char* pszProgram = "";
    // What follows the name in the usage line ("[switches] [file]").
    const char* pszUsage = "[switches]";
    // A line of what the program does, after the usage; may be null.
    const char* pszPurpose = nullptr;
    // The program's own switch letters (lower case), beyond s, u, p and j.
    const char* pszLetters = "";
    // Whether the help lists -s, -u and -p (a program that logs on to the
    // integration server with them); they are accepted either way.
    bool bListsServerSwitches = true;
    // The help line of -j in this program; null: the program has no use for
    // a project and its help does not offer -j (it is still accepted).
    const char* pszProjectHelp = "the project to work in";
    // The help lines of the program's own switches, in order.
    std::vector<SwitchHelp> switches;
    // Text after the switches; may be null.
    const char* pszNotes = nullptr;
};

class SUITEPROGRAMCORE_EXPORT CSuiteCommandLine : public CCommandLineInfo {
public:
    explicit CSuiteCommandLine(const ProgramCommandLine& program);
    ~CSuiteCommandLine() override;

    // One argument (pszParam without its "-" or "/" when bFlag is set): the
    // long options, the suite's switches, then the program's own
    // (ParseOwnSwitch); a switch that is none of them goes to the
    // framework's parser, and so does a plain argument unless ParseFile
    // takes it.
    void ParseParam(const char* pszParam, BOOL bFlag, BOOL bLast) override;
    // The parsing of the program's arguments (args[0] is the program), as
    // the framework's, except that an absolute path is a file and not a
    // switch written with "/": an argument that begins with "/" and holds
    // another "/", or names something that exists.
    void ParseArgs(const std::vector<CString>& args);

    const ProgramCommandLine& GetProgram() const { return m_program; }

    // The help text of a program: `<program> --help` prints it.
    static CString HelpText(const ProgramCommandLine& program);
    // The first argument written as a switch ("-", or "/" where it is no
    // absolute path) that is neither the suite's, the program's nor the
    // framework's; empty when there is none.
    static CString UnknownSwitch(const ProgramCommandLine& program, int argc, const char* const* argv);
    // What is wrong with the command line's "--password-fd" (no number, or
    // one that is no descriptor number); empty when it is usable or absent.
    static CString PasswordFdError(int argc, const char* const* argv);
    // The command line's "--password-fd N" whose descriptor N was not
    // inherited open for reading: the error, else empty. Not open, open for
    // writing only, or closed on exec (opened by this process itself, as
    // the ORB's initialisation does before main) all count as not
    // inherited. Asked in main, before the program opens anything.
    static CString PasswordFdNotOpen(int argc, const char* const* argv);
    // The descriptor number of "--password-fd N": digits only, at most 1,000,000.
    static bool ParseFdNumber(const char* pszText, int& nFd);

    // -s, -u, -p, -j.
    CString m_strServer;
    CString m_strUser;
    CString m_strPassword;
    CString m_strProject;
    // --password-fd N: the descriptor, -1 when none was given.
    int m_nPasswordFd = -1;
    // --help was given.
    bool m_bHelp = false;
    // An argument the program could not use ("--password-fd" without a
    // number, or what ParseFile refused); empty when all were understood.
    CString m_strError;

protected:
    // The program's own switch cLetter (lower case) with the rest of the
    // argument; true when it is the program's.
    virtual bool ParseOwnSwitch(char cLetter, const CString& strValue);
    // A plain argument; true when the program took it (the framework then
    // never sees it). The default gives it to the framework.
    virtual bool ParseFile(const CString& strArgument);

private:
    const ProgramCommandLine& m_program;
    bool m_bExpectPasswordFd = false;
};

} // namespace suite
