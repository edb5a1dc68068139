#include <mapwrightclassicapp/cprivatetempfile.h>

#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <fstream>
#include <sstream>
#include <unistd.h>
#include <vector>

namespace mapwrightclassic {

CPrivateTempFile::~CPrivateTempFile()
{
    Remove();
}

void CPrivateTempFile::Remove()
{
    if (!m_strPath.empty())
        ::unlink(m_strPath.c_str());
    if (!m_strFolder.empty())
        ::rmdir(m_strFolder.c_str());
    m_strPath.clear();
    m_strFolder.clear();
}

bool CPrivateTempFile::Create(const char* pszSuffix, const CString& text)
{
    Remove();
    const char* pszTmp = std::getenv("TMPDIR");
    const std::string pattern =
        std::string(pszTmp != nullptr && *pszTmp != '\0' ? pszTmp : "/tmp") + "/mapwrightclassic-XXXXXX";
    std::vector<char> folder(pattern.begin(), pattern.end());
    folder.push_back('\0');
    // mkdtemp makes the folder 0700 under a name no one else has.
    if (::mkdtemp(folder.data()) == nullptr)
        return false;
    m_strFolder = folder.data();
    const std::string path = m_strFolder + "/map" + (pszSuffix != nullptr ? pszSuffix : "");
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0) {
        Remove();
        return false;
    }
    m_strPath = path;
    const char* p = text.GetString();
    size_t nLeft = static_cast<size_t>(text.GetLength());
    bool bWritten = true;
    while (nLeft > 0) {
        const ssize_t n = ::write(fd, p, nLeft);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            bWritten = false;
            break;
        }
        p += n;
        nLeft -= static_cast<size_t>(n);
    }
    if (::close(fd) != 0)
        bWritten = false;
    if (!bWritten)
        Remove();
    return bWritten;
}

bool CPrivateTempFile::Read(CString& text) const
{
    if (m_strPath.empty())
        return false;
    std::ifstream in(m_strPath, std::ios::binary);
    if (!in)
        return false;
    std::ostringstream all;
    all << in.rdbuf();
    text = all.str().c_str();
    return true;
}

} // namespace mapwrightclassic
