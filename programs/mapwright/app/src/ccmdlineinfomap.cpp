/*
 * Turns the command line into fields: server, user, password, map, project, test data and mode
 * flags. ParseArgs decides for each argument whether it is a switch or a file and passes it to
 * ParseParam, which stores the program's own switches and hands the rest to CCommandLineInfo.
 * Arguments must arrive in order, because m_bExpectPasswordFd carries "--password-fd" over to the
 * call that brings its number. That number is only stored during parsing; ReadPasswordFd does the
 * reading afterwards and replaces a password given with -p. UnknownSwitch and PasswordFdError
 * check the raw argv on their own and change no field.
 */
#include <mapwrightapp/ccmdlineinfomap.h>

#include <cctype>
#include <cstring>
#include <cerrno>
#include <cstdlib>
#include <unistd.h>

namespace mapwright {

CCmdLineInfoMap::CCmdLineInfoMap()
{
    SetHiddenWords(kDefaultTraceWords, kDefaultEagerSaveWord);
}

CCmdLineInfoMap::~CCmdLineInfoMap() = default;

// Replaces both settings rather than adding to them. The trace words are split at ';' and trimmed,
// and empty pieces are dropped: "a; b;;" gives "a" and "b".
void CCmdLineInfoMap::SetHiddenWords(const CString& strTraceWords, const CString& strEagerSaveWord)
{
    m_traceWords.RemoveAll();
    int nStart = 0;
    // With <=, a text ending in ';' yields one last empty piece, which is dropped below. The loop
    // still ends, as nEnd + 1 then lies past the length.
    while (nStart <= strTraceWords.GetLength()) {
        int nEnd = strTraceWords.Find(';', nStart);
        if (nEnd < 0)
            nEnd = strTraceWords.GetLength();
        CString strWord = strTraceWords.Mid(nStart, nEnd - nStart);
        strWord.Trim();
        if (!strWord.IsEmpty())
            m_traceWords.Add(strWord);
        nStart = nEnd + 1;
    }
    m_strEagerSaveWord = strEagerSaveWord;
    m_strEagerSaveWord.Trim();
}

namespace {

// The fd number of "--password-fd N": digits only, within an int.
bool ParseFdNumber(const char* pszText, int& nFd)
{
    if (pszText == nullptr || *pszText == '\0')
        return false;
    // strtol would accept leading blanks, a sign and trailing text, so these are ruled out first:
    // "3" passes, "-1" and "3x" do not.
    for (const char* p = pszText; *p != '\0'; ++p)
        if (!std::isdigit(static_cast<unsigned char>(*p)))
            return false;
    // strtol reports overflow only through errno and does not clear it on success, so an old value
    // would reject a good number.
    errno = 0;
    const long value = std::strtol(pszText, nullptr, 10);
    if (errno != 0 || value > 1000000)
        return false;
    // Written on success only; after a refusal the caller's number is what it was before.
    nFd = static_cast<int>(value);
    return true;
}

} // namespace

// Expects the parameter without its leading '-' or '/', with bFlag telling that there was one.
// "--help" therefore arrives as "-help", and "-sHOST" as "sHOST".
void CCmdLineInfoMap::ParseParam(const char* pszParam, BOOL bFlag, BOOL bLast)
{
    const CString strParam(pszParam != nullptr ? pszParam : "");

    // The value of "--password-fd" is the next argument; it is no file name.
    if (m_bExpectPasswordFd) {
        m_bExpectPasswordFd = false;
        // A missing or malformed number records the error and the argument then goes on through
        // the ordinary handling below; a good number ends here.
        if (bFlag || !ParseFdNumber(strParam, m_nPasswordFd))
            m_strError = "--password-fd needs a descriptor number";
        else
            return;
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
                m_strError = "--password-fd needs a descriptor number";
            return;
        }
        if (strLong.Left(12) == "password-fd=") {
            if (!ParseFdNumber(strLong.Mid(12), m_nPasswordFd))
                m_strError = "--password-fd needs a descriptor number";
            return;
        }
    }

    if (bFlag && !strParam.IsEmpty()) {
        // Only the letter is folded to lower case; the value glued to it keeps its case. "SHost"
        // gives switch 's' with value "Host". A switch given twice keeps the last value.
        const char cSwitch = static_cast<char>(std::tolower(static_cast<unsigned char>(strParam[0])));
        const CString strValue = strParam.Mid(1);
        switch (cSwitch) {
        case 's': m_strServer = strValue; break;
        case 'u': m_strUser = strValue; break;
        case 'p': m_strPassword = strValue; break;
        case 'm':
        case 'o': m_strMapName = strValue; break;
        case 'j': m_strProject = strValue; break;
        case 'n': m_bNewMap = true; break;
        case 'c': {
            const int nValue = std::atoi(strValue);
            // -1 leaves m_nNumber as it was. Text that does not start with a number counts as 0
            // and is stored.
            if (nValue != -1)
                m_nNumber = nValue;
            break;
        }
        case 'e': m_strText = strValue; break;
        case 'b':
        case 'd': m_strTestDataFiles = strValue; break;
        case 't':
        case 'y': m_bTestFlag = true; break;
        case 'x':
            // The whole value must equal a listed word, in any case. The list holds no empty word,
            // so a bare -x matches nothing, and a word that matches nothing is ignored.
            for (INT_PTR i = 0; i < m_traceWords.GetSize(); ++i)
                if (strValue.CompareNoCase(m_traceWords[i]) == 0)
                    m_bVerboseTrace = true;
            // An empty save word switches this mode off; without the test a bare -x would match
            // it.
            if (!m_strEagerSaveWord.IsEmpty() && strValue.CompareNoCase(m_strEagerSaveWord) == 0)
                m_bEagerSave = true;
            break;
        default:
            // Not one of ours: the framework's own switches keep their meaning.
            CCommandLineInfo::ParseParam(pszParam, bFlag, bLast);
            return;
        }
        // One of ours: the framework must not read "-p" as its print switch.
        ParseLast(bLast);
        return;
    }
    if (!bFlag) {
        // The map file to open; the program opens one map at a time. The
        // framework never sees it: it would open the file as a document of
        // its own kind instead of as a map.
        if (m_strMapFile.IsEmpty())
            m_strMapFile = strParam;
        else
            m_strError = "Only one map file can be opened at a time: " + strParam;
        return;
    }
    // From ParseArgs, only a lone "-" gets this far: a flag with no text after it.
    CCommandLineInfo::ParseParam(pszParam, bFlag, bLast);
}

// Starts at 1 because args[0] is the program's name.
void CCmdLineInfoMap::ParseArgs(const std::vector<CString>& args)
{
    for (std::size_t i = 1; i < args.size(); ++i) {
        const CString& strArg = args[i];
        bool bFlag = !strArg.IsEmpty() && (strArg[0] == '-' || strArg[0] == '/');
        // A leading '/' may start a switch or an absolute path. It is a path when another '/'
        // follows or when such a file exists: "/home/a.map" is a file, "/sHOST" a switch unless a
        // file of that name lies in the root directory.
        if (bFlag && strArg[0] == '/' && (strArg.Find('/', 1) >= 0 || ::access(strArg, F_OK) == 0))
            bFlag = false;
        const BOOL bLast = i + 1 == args.size() ? TRUE : FALSE;
        ParseParam(bFlag ? strArg.GetString() + 1 : strArg.GetString(), bFlag ? TRUE : FALSE, bLast);
    }
}

// Reads up to the first line end, the end of input or the size limit. Returns true without reading
// when no descriptor was given, and false on a read error, which leaves m_strPassword unchanged.
bool CCmdLineInfoMap::ReadPasswordFd()
{
    if (m_nPasswordFd < 0)
        return true;
    CString strPassword;
    bool bRead = true;
    char buffer[256];
    int nTotal = 0;
    for (;;) {
        const ssize_t n = ::read(m_nPasswordFd, buffer, sizeof buffer);
        if (n < 0) {
            // A signal interrupted the read before any data came; this is no failure, so it is
            // tried again.
            if (errno == EINTR)
                continue;
            bRead = false;
            break;
        }
        if (n == 0)
            break;
        bool bLineEnd = false;
        for (ssize_t i = 0; i < n && !bLineEnd; ++i) {
            if (buffer[i] == '\n' || buffer[i] == '\r')
                bLineEnd = true;
            else
                strPassword += buffer[i];
        }
        // Counts all bytes read, also those after a line end. The limit is tested between chunks,
        // so 16 full chunks of 256 reach it, and a sender that never ends its line cannot hold the
        // loop forever.
        nTotal += static_cast<int>(n);
        if (bLineEnd || nTotal >= 4096)
            break;
    }
    ::close(m_nPasswordFd);
    // The descriptor is closed by now; -1 makes a second call return at once instead of reading a
    // number that may since belong to another file.
    m_nPasswordFd = -1;
    if (bRead)
        m_strPassword = strPassword;
    return bRead;
}

// Returns the first argument starting with '-' that is not known, or an empty string. Arguments
// starting with '/' and plain file names are passed over.
CString CCmdLineInfoMap::UnknownSwitch(int argc, const char* const* argv)
{
    // The framework's own switches, whole words in any case.
    static const char* const s_framework[] = {"pt",         "dde",         "automation", "embedding",
                                              "unregister", "unregserver", "register",   "regserver"};
    for (int i = 1; i < argc; ++i) {
        const CString strArg = argv[i];
        if (strArg.GetLength() < 2 || strArg[0] != '-')
            continue;
        if (strArg[1] == '-') {
            if (strArg == "--help" || strArg.Left(14) == "--password-fd=")
                continue;
            if (strArg == "--password-fd") {
                ++i; // its number
                continue;
            }
            return strArg;
        }
        const char cSwitch = static_cast<char>(std::tolower(static_cast<unsigned char>(strArg[1])));
        // These letters must stay the same as the cases in ParseParam. Only the first letter
        // counts, since the rest is its value: "-sales" passes as -s.
        if (std::strchr("supmojncebdtyx", cSwitch) != nullptr)
            continue;
        bool bFramework = false;
        for (const char* pszWord : s_framework)
            bFramework = bFramework || strArg.Mid(1).CompareNoCase(pszWord) == 0;
        if (!bFramework)
            return strArg;
    }
    return CString();
}

// Applies the same number check as ParseParam, but to the raw arguments; the parsed number is
// thrown away. Returns an empty string when there is nothing to report.
CString CCmdLineInfoMap::PasswordFdError(int argc, const char* const* argv)
{
    for (int i = 1; i < argc; ++i) {
        const CString strArg = argv[i];
        int nFd = -1;
        if ((strArg == "--password-fd" && (i + 1 >= argc || !ParseFdNumber(argv[i + 1], nFd))) ||
            (strArg.Left(14) == "--password-fd=" && !ParseFdNumber(strArg.Mid(14), nFd)))
            return "--password-fd needs a descriptor number";
        if (strArg == "--password-fd")
            ++i; // its number
    }
    return CString();
}

// Kept by hand: a switch added to ParseParam needs its line here as well as its letter in
// UnknownSwitch.
CString CCmdLineInfoMap::HelpText()
{
    return "Usage: mapwright [switches] [file]\n"
           "Switches (one letter, either case, after - or /, the value glued to the letter):\n"
           "  -s<server>      the integration server to log on to\n"
           "  -u<user>        the user name\n"
           "  -p<password>    the password (the suite's own launches use --password-fd)\n"
           "  -m<map>, -o<map>  the map to open\n"
           "  -j<project>     the project to make current\n"
           "  -n              create a new map\n"
           "  -c<number>      the number handed to the console log-on\n"
           "  -e<text>        the text handed to the console log-on\n"
           "  -b<files>, -d<files>  test data files, separated by ';'\n"
           "  -t, -y          test flag\n"
           "  -x<word>        a hidden mode\n"
           "  --password-fd N read the password from the inherited descriptor N\n"
           "  --help          show this text\n"
           "  file            a map file to open\n";
}

} // namespace mapwright
