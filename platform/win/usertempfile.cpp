/*
 * Keeps one text in a file inside a freshly made folder and deletes both when the object goes.
 * Create first clears away an earlier file, then makes folder, file and content in turn, and
 * undoes them through Remove if a step after the folder fails. The folder and path strings record
 * what exists on disk, and Read works only while the path is set.
 */
#include <win/usertempfile.h>

#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <fstream>
#include <sstream>
#include <unistd.h>
#include <vector>

namespace {

// Writes all of the bytes, through interruptions; false on any failure.
bool WriteAll(int fd, const char* p, size_t nLeft)
{
    while (nLeft > 0) {
        const ssize_t n = ::write(fd, p, nLeft);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        p += n;
        nLeft -= static_cast<size_t>(n);
    }
    return true;
}

} // namespace

CUserTempFile::CUserTempFile(const char* pszProgram) : m_strProgram(pszProgram != nullptr ? pszProgram : "") {}

CUserTempFile::~CUserTempFile()
{
    Remove();
}

void CUserTempFile::Remove()
{
    if (!m_strPath.empty())
        ::unlink(m_strPath.c_str());
    // rmdir takes only an empty folder, so the file has to go first.
    if (!m_strFolder.empty())
        ::rmdir(m_strFolder.c_str());
    m_strPath.clear();
    m_strFolder.clear();
}

bool CUserTempFile::Create(const CString& strFileName, const CString& strText)
{
    Remove();
    const std::string name = strFileName.GetString();
    if (name.empty() || name.find('/') != std::string::npos || name == "." || name == "..")
        return false;
    const char* pszTmp = std::getenv("TMPDIR");
    const std::string pattern =
        std::string(pszTmp != nullptr && *pszTmp != '\0' ? pszTmp : "/tmp") + "/" + m_strProgram + "-XXXXXX";
    // mkdtemp writes the final name into its argument, so it needs a writable copy ending in NUL.
    std::vector<char> folder(pattern.begin(), pattern.end());
    folder.push_back('\0');
    // mkdtemp makes the folder with mode 0700 under a name no one else has.
    if (::mkdtemp(folder.data()) == nullptr)
        return false;
    m_strFolder = folder.data();
    const std::string path = m_strFolder + "/" + name;
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0) {
        Remove();
        return false;
    }
    // Set only once open has made the file, so Remove never unlinks a path this object did not
    // create.
    m_strPath = path;
    bool bWritten = WriteAll(fd, strText.GetString(), static_cast<size_t>(strText.GetLength()));
    // close can report a write error that write itself did not, so it counts as a failed write.
    if (::close(fd) != 0)
        bWritten = false;
    if (!bWritten)
        Remove();
    return bWritten;
}

bool CUserTempFile::Read(CString& strText) const
{
    if (m_strPath.empty())
        return false;
    std::ifstream in(m_strPath, std::ios::binary);
    if (!in)
        return false;
    std::ostringstream all;
    all << in.rdbuf();
    const std::string text = all.str();
    // The explicit length keeps NUL bytes inside the text.
    strText = CString(text.data(), static_cast<int>(text.size()));
    return true;
}
