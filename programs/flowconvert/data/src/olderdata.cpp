// Older diagram data through the outside converter.
#include <flowconvertdata/olderdata.h>

#include <flowconvertmodel/cscneditmodel.h>

#include <cctype>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

// Converts a block of older data by writing it to a private folder, running an outside program on
// it and reading the text file that the program leaves there into the model. The folder is made
// once per converter object, reused by later conversions and removed by the destructor. Each step
// returns its own result code on failure, and the model is touched only after the program has
// ended with status 0.
extern char** environ;

namespace flowconvert {

// A bound of zero or less becomes 1 ms. The path is only stored here; Convert checks it on each
// call.
COlderDataConverter::COlderDataConverter(const CString& strConverter, int nTimeoutMs)
    : m_strConverter(strConverter),
      m_nTimeoutMs(nTimeoutMs > 0 ? nTimeoutMs : 1)
{}

COlderDataConverter::~COlderDataConverter()
{
    if (!m_folder.empty()) {
        // With an error code remove_all reports a failed removal without throwing a filesystem
        // error, which would end the process if it left a destructor.
        std::error_code error;
        std::filesystem::remove_all(m_folder, error);
    }
}

CString COlderDataConverter::GetFolder()
{
    // After a failed attempt m_folder stays empty, so the next call tries again.
    if (m_folder.empty()) {
        const char* pszTmp = std::getenv("TMPDIR");
        // mkdtemp replaces the six X characters in place, so the pattern has to be a writable
        // string.
        std::string pattern =
            std::string(pszTmp != nullptr && *pszTmp != '\0' ? pszTmp : "/tmp") + "/flowconvert-XXXXXX";
        // mkdtemp makes the folder with mode 0700.
        if (::mkdtemp(pattern.data()) != nullptr)
            m_folder = pattern;
    }
    return m_folder.c_str();
}

CString COlderDataConverter::SafeBaseName(const CString& strDiagramPath)
{
    CString strName = strDiagramPath;
    // The double colon goes first; otherwise "A::B" would become "A!!B" and not "A!B".
    strName.Replace("::", "!");
    strName.Replace(":", "!");
    strName.Replace("/", "!");
    CString strSafe;
    for (int i = 0; i < strName.GetLength() && strSafe.GetLength() < 200; ++i) {
        // isalnum is undefined for negative values, which a plain char above 127 may have.
        const auto ch = static_cast<unsigned char>(strName[i]);
        const bool bKept = std::isalnum(ch) != 0 || ch == '!' || ch == '_' || ch == '-' || ch == '.';
        // The test against 128 also replaces letters that the locale adds, one "_" for each byte
        // of a UTF-8 character.
        strSafe += bKept && ch < 128 ? static_cast<char>(ch) : '_';
    }
    // Must come before the look at the first character, which needs a string that is not empty.
    if (strSafe.IsEmpty())
        strSafe = "_";
    if (strSafe[0] == '.')
        strSafe.SetAt(0, '_');
    return strSafe;
}

COlderDataConverter::Result COlderDataConverter::Convert(const BYTE* pData, size_t nSize, const CString& strDiagramPath,
                                                         CScnEditModel& model)
{
    struct stat info {};
    // Checked before the folder is made, so a bad path leaves nothing on disk. A directory can
    // pass the X_OK test, hence the test for a regular file.
    if (m_strConverter.IsEmpty() || m_strConverter[0] != '/' || ::stat(m_strConverter.GetString(), &info) != 0 ||
        !S_ISREG(info.st_mode) || ::access(m_strConverter.GetString(), X_OK) != 0)
        return noConverter;
    const CString strFolder = GetFolder();
    if (strFolder.IsEmpty())
        return noFolder;
    const CString strBase = strFolder + "/" + SafeBaseName(strDiagramPath);
    m_strInput = strBase + ".OD1";
    m_strOutput = strBase + ".TXT";
    // Output left by an earlier run under the same name would otherwise be read as this run's
    // result.
    std::remove(m_strOutput.GetString());
    {
        // The inner block closes the stream, and so flushes it, before the converter starts.
        std::ofstream out(m_strInput.GetString(), std::ios::binary | std::ios::trunc);
        if (!out)
            return writeFailed;
        out.write(reinterpret_cast<const char*>(pData), static_cast<std::streamsize>(nSize));
        if (!out)
            return writeFailed;
    }

    // By its absolute path with an argument vector, never through a shell.
    std::vector<std::string> args{m_strConverter.GetString(), m_strInput.GetString()};
    // These pointers lead into the strings of args, which must stay unchanged until the spawn.
    std::vector<char*> argv;
    for (std::string& arg : args)
        argv.push_back(arg.data());
    argv.push_back(nullptr);
    pid_t pid = 0;
    // posix_spawn returns its error number directly, so any nonzero value means that no converter
    // was started.
    if (::posix_spawn(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0)
        return noConverter;
    // The steady clock keeps the bound unaffected by changes of the system time.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(m_nTimeoutMs);
    int status = 0;
    for (;;) {
        // WNOHANG gives 0 while the child runs. Asking before looking at the deadline lets a
        // converter that has just finished still count.
        const pid_t done = ::waitpid(pid, &status, WNOHANG);
        if (done == pid)
            break;
        if (done < 0 && errno != EINTR)
            return converterFailed;
        if (std::chrono::steady_clock::now() >= deadline) {
            ::kill(pid, SIGKILL);
            // The killed child is collected here, so no zombie process remains.
            while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {}
            return timedOut;
        }
        if (m_pump)
            m_pump();
        std::this_thread::sleep_for(std::chrono::milliseconds(m_pump ? 20 : 10));
    }
    // A converter ended by a signal has no exit status and fails the first test.
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return converterFailed;
    std::ifstream in(m_strOutput.GetString());
    if (!in)
        return noOutput;
    model.ReadText(in);
    return ok;
}

void SideFilePaths(const CString& strXmlPath, CString& strIds, CString& strComments)
{
    const int nSlash = strXmlPath.ReverseFind('/');
    const int nDot = strXmlPath.ReverseFind('.');
    // The dot must stand beyond the name's first character. In "/tmp/out/.hidden" the slash is at
    // 8 and the dot at 9, so the whole path is kept. Without a slash nSlash is -1, and "Order.xml"
    // with its dot at 5 loses the extension.
    const CString strBase = nDot > nSlash + 1 ? strXmlPath.Left(nDot) : strXmlPath;
    strIds = strBase + "_ids.txt";
    strComments = strBase + "_cmt.txt";
}

} // namespace flowconvert
