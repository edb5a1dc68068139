#include <blockwright/csessionprofile.h>

#include <blockwright/cfuncblocks.h>
#include <blockwright/cglobalvariables.h>
#include <blockwright/cknowntypes.h>
#include <blockwright/serveraccess.h>

#include "sessionhelpers_p.h"

#include <cerrno>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <string>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace blockwright {

namespace {
CSessionProfile* g_pProfile = nullptr;
CGlobalVariables* g_pGlobalVars = nullptr;
} // namespace

CSessionProfile::CSessionProfile(UINT nHostKind)
    : m_nHostKind(nHostKind),
      m_pFuncBlocks(std::make_unique<CFuncBlocks>()),
      m_pKnownTypes(std::make_unique<CKnownTypes>())
{
    delete g_pGlobalVars;
    g_pGlobalVars = new CGlobalVariables;
}

CSessionProfile::~CSessionProfile()
{
    delete g_pGlobalVars;
    g_pGlobalVars = nullptr;
    if (g_pProfile == this)
        g_pProfile = nullptr;
}

bool CSessionProfile::IsLibraryLoaded()
{
    if (!m_bLibraryLoaded && IsServerConnected())
        m_bLibraryLoaded = m_pFuncBlocks->Load();
    return m_bLibraryLoaded;
}

CFuncBlock* CSessionProfile::GetFuncBlock(const CString& strPath) const
{
    CObject* pBlock = nullptr;
    return m_pFuncBlocks->GetBlocks()->Lookup(strPath, pBlock) ? static_cast<CFuncBlock*>(pBlock) : nullptr;
}

CGlobalVariables* CSessionProfile::GetGlobalVariables()
{
    return g_pGlobalVars;
}

bool CSessionProfile::GetSimpleGlobalVar(const CString& strName, CString& strType)
{
    return g_pGlobalVars != nullptr && g_pGlobalVars->GetSimpleVarType(strName, strType);
}

bool CSessionProfile::GetBusObjGlobalVar(const CString& strName, CString& strType)
{
    return g_pGlobalVars != nullptr && g_pGlobalVars->GetBusObjVarType(strName, strType);
}

CSessionProfile* GetSessionProfile()
{
    return g_pProfile;
}

void SetSessionProfile(CSessionProfile* pProfile)
{
    g_pProfile = pProfile;
}

bool SplitAtFirstDot(const CString& strText, CString& strFirst, CString& strSecond)
{
    const int nDot = strText.Find('.');
    if (nDot < 0) {
        strFirst = strText;
        strSecond.Empty();
        return false;
    }
    strFirst = strText.Left(nDot);
    strSecond = strText.Mid(nDot + 1);
    return true;
}

CString GetDiagnosticFolder()
{
    std::string base;
    if (const char* pszState = std::getenv("XDG_STATE_HOME"); pszState != nullptr && *pszState == '/')
        base = pszState;
    else if (const char* pszHome = std::getenv("HOME"); pszHome != nullptr && *pszHome == '/')
        base = std::string(pszHome) + "/.local/state";
    else
        return CString();
    // The editor's own folder is private to the user and must be a real
    // folder of the user's, never a link.
    std::error_code error;
    std::filesystem::create_directories(base, error);
    const std::string path = base + "/blockwright";
    if (mkdir(path.c_str(), 0700) != 0 && errno != EEXIST)
        return CString();
    struct stat info {};
    if (lstat(path.c_str(), &info) != 0 || !S_ISDIR(info.st_mode) || info.st_uid != getuid())
        return CString();
    return CString(path.c_str());
}

void LogLine(const CString& strText)
{
    const CSessionProfile* pProfile = GetSessionProfile();
    if (pProfile == nullptr || !pProfile->IsDebugMode())
        return;
    const CString folder = GetDiagnosticFolder();
    if (folder.IsEmpty())
        return;
    const CString path = folder + "/ActEditor.log";
    const int fd = open(path, O_WRONLY | O_APPEND | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0)
        return;
    char stamp[128] = {};
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    std::strftime(stamp, sizeof(stamp), "%A, %B %d, %Y, %H::%M::%S", &local);
    const std::string line = std::string("\n") + stamp + "\t\t" + strText.GetString();
    const ssize_t written = write(fd, line.data(), line.size());
    (void)written;
    close(fd);
}

} // namespace blockwright
