#include <suiteprogramcore/csuitecommandline.h>

#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <unistd.h>

namespace suite {

namespace {

constexpr const char* kSuiteLetters = "supj";
constexpr const char* kPasswordFdNeedsNumber = "--password-fd needs a descriptor number";

// The help lines' switch column.
constexpr int kSwitchColumn = 16;

void AddHelpLine(CString& strText, const char* pszSwitch, const char* pszText)
{
    CString strLine = CString("  ") + pszSwitch;
    if (strLine.GetLength() < kSwitchColumn + 2)
        strLine += CString(' ', kSwitchColumn + 2 - strLine.GetLength());
    else
        strLine += " ";
    strText += strLine + pszText + "\n";
}

// Whether an argument is a switch as ParseArgs reads it: it begins with "-"
// or "/", and one that begins with "/" is an absolute path instead when it
// holds another "/" or names something that exists.
bool IsSwitchArgument(const CString& strArg)
{
    if (strArg.IsEmpty() || (strArg[0] != '-' && strArg[0] != '/'))
        return false;
    return strArg[0] == '-' || (strArg.Find('/', 1) < 0 && ::access(strArg, F_OK) != 0);
}

} // namespace

CSuiteCommandLine::CSuiteCommandLine(const ProgramCommandLine& program) : m_program(program) {}

CSuiteCommandLine::~CSuiteCommandLine() = default;

bool CSuiteCommandLine::ParseFdNumber(const char* pszText, int& nFd)
{
    if (pszText == nullptr || *pszText == '\0')
        return false;
    for (const char* p = pszText; *p != '\0'; ++p)
        if (!std::isdigit(static_cast<unsigned char>(*p)))
            return false;
    errno = 0;
    const long value = std::strtol(pszText, nullptr, 10);
    if (errno != 0 || value > 1000000)
        return false;
    nFd = static_cast<int>(value);
    return true;
}

bool CSuiteCommandLine::ParseOwnSwitch(char /*cLetter*/, const CString& /*strValue*/)
{
    return false;
}

bool CSuiteCommandLine::ParseFile(const CString& /*strArgument*/)
{
    return false;
}

void CSuiteCommandLine::ParseParam(const char* pszParam, BOOL bFlag, BOOL bLast)
{
    const CString strParam(pszParam != nullptr ? pszParam : "");

    // The value of "--password-fd" is the next argument; it is no file name.
    if (m_bExpectPasswordFd) {
        m_bExpectPasswordFd = false;
        if (bFlag || !ParseFdNumber(strParam, m_nPasswordFd)) {
            m_strError = kPasswordFdNeedsNumber;
        } else {
            ParseLast(bLast);
            return;
        }
    }
    if (bFlag && strParam.Left(1) == "-") {
        // The long options of the suite's own launches.
        const CString strLong = strParam.Mid(1);
        if (strLong == "help") {
            m_bHelp = true;
            return;
        }
        if (strLong == "password-fd") {
            m_bExpectPasswordFd = true;
            if (bLast)
                m_strError = kPasswordFdNeedsNumber;
            return;
        }
        if (strLong.Left(12) == "password-fd=") {
            if (!ParseFdNumber(strLong.Mid(12), m_nPasswordFd))
                m_strError = kPasswordFdNeedsNumber;
            return;
        }
    }
    if (bFlag && !strParam.IsEmpty()) {
        const char cSwitch = static_cast<char>(std::tolower(static_cast<unsigned char>(strParam[0])));
        const CString strValue = strParam.Mid(1);
        bool bTaken = true;
        switch (cSwitch) {
        case 's': m_strServer = strValue; break;
        case 'u': m_strUser = strValue; break;
        case 'p': m_strPassword = strValue; break;
        case 'j': m_strProject = strValue; break;
        default: bTaken = ParseOwnSwitch(cSwitch, strValue); break;
        }
        if (bTaken) {
            // The framework must not read "-p" as its print switch.
            ParseLast(bLast);
            return;
        }
        // Not one of ours: the framework's own switches keep their meaning.
        CCommandLineInfo::ParseParam(pszParam, bFlag, bLast);
        return;
    }
    if (!bFlag && ParseFile(strParam)) {
        ParseLast(bLast);
        return;
    }
    CCommandLineInfo::ParseParam(pszParam, bFlag, bLast);
}

void CSuiteCommandLine::ParseArgs(const std::vector<CString>& args)
{
    for (std::size_t i = 1; i < args.size(); ++i) {
        const CString& strArg = args[i];
        const bool bFlag = IsSwitchArgument(strArg);
        const BOOL bLast = i + 1 == args.size() ? TRUE : FALSE;
        ParseParam(bFlag ? strArg.GetString() + 1 : strArg.GetString(), bFlag ? TRUE : FALSE, bLast);
    }
}

CString CSuiteCommandLine::UnknownSwitch(const ProgramCommandLine& program, int argc, const char* const* argv)
{
    // The framework's own switches, whole words in any case.
    static const char* const s_framework[] = {"pt",         "dde",         "automation", "embedding",
                                              "unregister", "unregserver", "register",   "regserver"};
    const std::string strLetters =
        std::string(kSuiteLetters) + (program.pszLetters != nullptr ? program.pszLetters : "");
    for (int i = 1; i < argc; ++i) {
        // A switch as the parse reads it, written with "-" or with "/" (an
        // absolute path is a file, not a switch).
        const CString strArg = argv[i];
        if (strArg.GetLength() < 2 || !IsSwitchArgument(strArg))
            continue;
        if (strArg[1] == '-') {
            const CString strLong = strArg.Mid(2);
            if (strLong == "help" || strLong.Left(12) == "password-fd=")
                continue;
            if (strLong == "password-fd") {
                ++i; // its number
                continue;
            }
            return strArg;
        }
        const char cSwitch = static_cast<char>(std::tolower(static_cast<unsigned char>(strArg[1])));
        if (strLetters.find(cSwitch) != std::string::npos)
            continue;
        bool bFramework = false;
        for (const char* pszWord : s_framework)
            bFramework = bFramework || strArg.Mid(1).CompareNoCase(pszWord) == 0;
        if (!bFramework)
            return strArg;
    }
    return CString();
}

CString CSuiteCommandLine::PasswordFdError(int argc, const char* const* argv)
{
    // The long option as the parse reads it: after "-" or after a "/" that
    // makes a switch ("/-password-fd" too).
    for (int i = 1; i < argc; ++i) {
        const CString strArg = argv[i];
        if (!IsSwitchArgument(strArg) || strArg.Mid(1, 1) != "-")
            continue;
        const CString strLong = strArg.Mid(2);
        int nFd = -1;
        if ((strLong == "password-fd" && (i + 1 >= argc || !ParseFdNumber(argv[i + 1], nFd))) ||
            (strLong.Left(12) == "password-fd=" && !ParseFdNumber(strLong.Mid(12), nFd)))
            return kPasswordFdNeedsNumber;
        if (strLong == "password-fd")
            ++i; // its number
    }
    return CString();
}

CString CSuiteCommandLine::PasswordFdNotOpen(int argc, const char* const* argv)
{
    for (int i = 1; i < argc; ++i) {
        const CString strArg = argv[i];
        if (!IsSwitchArgument(strArg) || strArg.Mid(1, 1) != "-")
            continue;
        const CString strLong = strArg.Mid(2);
        int nFd = -1;
        if (strLong == "password-fd" && i + 1 < argc && ParseFdNumber(argv[i + 1], nFd))
            ++i;
        else if (strLong.Left(12) != "password-fd=" || !ParseFdNumber(strLong.Mid(12), nFd))
            continue;
        // An inherited descriptor came through exec, so it is not closed on
        // exec; one that is was opened by this process (a library's
        // initialisation before main takes free numbers too).
        const int nFlags = ::fcntl(nFd, F_GETFL);
        const int nFdFlags = ::fcntl(nFd, F_GETFD);
        if (nFlags == -1 || nFdFlags == -1 || (nFlags & O_ACCMODE) == O_WRONLY || (nFdFlags & FD_CLOEXEC) != 0) {
            CString strError;
            strError.Format("--password-fd %d: descriptor %d was not inherited open for reading", nFd, nFd);
            return strError;
        }
    }
    return CString();
}

CString CSuiteCommandLine::HelpText(const ProgramCommandLine& program)
{
    CString strText = CString("Usage: ") + program.pszProgram + " " + program.pszUsage + "\n";
    if (program.pszPurpose != nullptr)
        strText += CString(program.pszPurpose) + "\n";
    strText += "Switches (one letter, either case, after - or /, the value glued to the letter):\n";
    if (program.bListsServerSwitches) {
        AddHelpLine(strText, "-s<server>", "the integration server to log on to");
        AddHelpLine(strText, "-u<user>", "the user name");
        AddHelpLine(strText, "-p<password>", "the password (the suite's own launches use --password-fd)");
    }
    if (program.pszProjectHelp != nullptr)
        AddHelpLine(strText, "-j<project>", program.pszProjectHelp);
    for (const SwitchHelp& line : program.switches)
        AddHelpLine(strText, line.pszSwitch, line.pszText);
    AddHelpLine(strText, "--password-fd N", "read the password from the inherited descriptor N");
    AddHelpLine(strText, "--help", "show this text and end");
    if (program.pszNotes != nullptr)
        strText += CString("\n") + program.pszNotes;
    return strText;
}

} // namespace suite
