/*
 * Makes a temporary folder that lives as long as its object and hands out paths of files directly
 * inside it. The folder's path is kept in m_strFolder, which stays empty when mkdtemp fails:
 * PathOf, and through it NewFile, then answers an empty string, and the destructor removes
 * nothing.
 */
#include <flowwrightapp/cprivatefolder.h>

#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>
#include <vector>

namespace flowwright {

namespace {

bool IsPlainName(const CString& strName)
{
    // A name with a slash, or one of the dot names, would lead out of the folder.
    return !strName.IsEmpty() && strName.Find('/') < 0 && strName != "." && strName != "..";
}

} // namespace

CPrivateFolder::CPrivateFolder()
{
    const char* pszTmp = std::getenv("TMPDIR");
    std::string strTemplate =
        std::string(pszTmp != nullptr && *pszTmp != '\0' ? pszTmp : "/tmp") + "/flowwright-XXXXXX";
    std::vector<char> buffer(strTemplate.begin(), strTemplate.end());
    buffer.push_back('\0');
    // mkdtemp makes the folder 0700.
    if (::mkdtemp(buffer.data()) != nullptr)
        m_strFolder = buffer.data();
}

CPrivateFolder::~CPrivateFolder()
{
    if (m_strFolder.empty())
        return;
    // With an error code remove_all reports a failure there instead of throwing from the
    // destructor.
    std::error_code ec;
    std::filesystem::remove_all(m_strFolder, ec);
}

CString CPrivateFolder::PathOf(const CString& strName) const
{
    if (m_strFolder.empty() || !IsPlainName(strName))
        return CString();
    return CString(m_strFolder.c_str()) + "/" + strName;
}

CString CPrivateFolder::NewFile(const CString& strName)
{
    const CString strPath = PathOf(strName);
    if (strPath.IsEmpty())
        return CString();
    // O_EXCL refuses a name already there, a link included.
    const int fd = ::open(strPath.GetString(), O_CREAT | O_EXCL | O_WRONLY | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0)
        return CString();
    ::close(fd);
    return strPath;
}

} // namespace flowwright
