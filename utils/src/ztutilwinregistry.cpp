// CZTUtilWinRegistry: the shared "Common" profile of the suite's tools.
#include <utils/ztutilwinregistry.h>

#include "passwordcodec.h"
#include "utilsinternal_p.h"

#include <win/registry.h>

#include <memory>

const char ZT_COMMON_SECTION[] = "Common";

namespace {

constexpr const char kCompany[] = "Orrisant";
constexpr const char kOldApplication[] = "Sysdesk Designer";

constexpr const char kRegServers[] = "RegServers";
constexpr const char kRegUsers[] = "RegUsers";
constexpr const char kRecentLogin[] = "RecentLogin";
constexpr const char kXml[] = "XML";

constexpr const char kConverted[] = "Converted";
constexpr const char kServerName[] = "ServerName";
constexpr const char kUserName[] = "UserName";
constexpr const char kPassword[] = "Password";
constexpr const char kRole[] = "Role";
constexpr const char kRemember[] = "Remember";
constexpr const char kEnableValidation[] = "EnableValidation";
constexpr const char kEnableCompression[] = "EnableCompression";

bool HasText(const char* psz)
{
    return psz != nullptr && *psz != '\0';
}

// Decodes one stored credential part of the old designer's list.
bool DecodeOld(const CString& stored, CString& plain)
{
    const passwordcodec::DecodeResult r = passwordcodec::Decode(stored);
    plain = r.ok ? CString(r.password) : CString();
    return r.ok;
}

} // namespace

// ---- CUserInfos -------------------------------------------------------------

CZTUtilWinRegistry::CUserInfos::~CUserInfos()
{
    RemoveAll();
}

INT_PTR CZTUtilWinRegistry::CUserInfos::Add(const char* pszUserName, const char* pszPassword, const char* pszRole)
{
    auto info = std::make_unique<CUserInfo>(pszUserName, pszPassword, pszRole);
    const INT_PTR index = CArray<CUserInfo*, CUserInfo*>::Add(info.get());
    info.release();
    return index;
}

void CZTUtilWinRegistry::CUserInfos::RemoveAll()
{
    for (INT_PTR i = 0; i < GetSize(); ++i)
        delete GetAt(i);
    CArray<CUserInfo*, CUserInfo*>::RemoveAll();
}

// ---- CZTUtilWinRegistry -----------------------------------------------------

CZTUtilWinRegistry::CZTUtilWinRegistry(const char* pszSection)
    : CWinRegistry(kCompany, HasText(pszSection) ? pszSection : ZT_COMMON_SECTION)
{
    if (m_hAppKey != nullptr && !GetProfileBool(kRegServers, kConverted, false))
        ConvertServerNamesFromOldRegistry();
}

CZTUtilWinRegistry::~CZTUtilWinRegistry() = default;

void CZTUtilWinRegistry::ConvertServerNamesFromOldRegistry()
{
    // The old designer key is only read: open it without creating it.
    HKEY hOld = nullptr;
    const CString oldPath = CString("software\\") + kCompany + "\\" + kOldApplication;
    if (RegOpenKeyExA(HKEY_CURRENT_USER, oldPath, 0, KEY_READ, &hOld) == ERROR_SUCCESS) {
        RegKeyPtr old(hOld);
        CString list = GetProfileStringA("RZSystem", "RegisteredServers", "", old.get());
        for (int sep = list.Find(';'); sep >= 0; sep = list.Find(';')) {
            const CString server = list.Left(sep);
            list = list.Mid(sep + 1);
            if (server.IsEmpty())
                continue;
            UpdateServer(server);

            // "<encoded user>,<encoded password>;"
            const CString entry = GetProfileStringA("RegisteredServers", server, "", old.get());
            const int comma = entry.Find(',');
            if (comma < 0)
                continue;
            const int end = entry.Find(';', comma + 1);
            const CString encodedPassword = end < 0 ? entry.Mid(comma + 1) : entry.Mid(comma + 1, end - comma - 1);
            CString user;
            CString password;
            if (DecodeOld(entry.Left(comma), user) && !user.IsEmpty() && DecodeOld(encodedPassword, password))
                UpdateUser(user, password);
        }
    }
    WriteProfileBool(kRegServers, kConverted, true);
}

void CZTUtilWinRegistry::UpdateServer(const char* pszServerName)
{
    if (!HasText(pszServerName))
        return;
    RegKeyPtr servers(GetSectionKey(kRegServers));
    if (servers)
        WriteProfileStringA(pszServerName, kServerName, pszServerName, servers.get());
}

void CZTUtilWinRegistry::DeleteServer(const char* pszServerName)
{
    if (!HasText(pszServerName))
        return;
    RegKeyPtr servers(OpenSectionKey(kRegServers));
    if (servers)
        DeleteSection(pszServerName, servers.get());
}

void CZTUtilWinRegistry::UpdateUser(const char* pszUserName, const char* pszPassword)
{
    if (!HasText(pszUserName))
        return;
    RegKeyPtr users(GetSectionKey(kRegUsers));
    if (!users)
        return;
    WriteProfileStringA(pszUserName, kUserName, pszUserName, users.get());
    WriteProfileStringA(pszUserName, kPassword, passwordcodec::Encode(pszPassword), users.get());
}

void CZTUtilWinRegistry::DeleteUser(const char* pszUserName)
{
    if (!HasText(pszUserName))
        return;
    RegKeyPtr users(OpenSectionKey(kRegUsers));
    if (users)
        DeleteSection(pszUserName, users.get());
}

bool CZTUtilWinRegistry::GetRegisteredServerNames(CStringArray& arrNames)
{
    arrNames.RemoveAll();
    RegKeyPtr servers(OpenSectionKey(kRegServers));
    if (!servers)
        return false;
    return GetSubKeys(servers.get(), arrNames);
}

bool CZTUtilWinRegistry::GetRegisteredUserNames(CUserInfos& users)
{
    users.RemoveAll();
    RegKeyPtr regUsers(OpenSectionKey(kRegUsers));
    if (!regUsers)
        return false;
    CStringArray names;
    const bool ok = GetSubKeys(regUsers.get(), names);
    for (INT_PTR i = 0; i < names.GetSize(); ++i) {
        const CString& name = names[i];
        const CString password = ReadPassword(name, regUsers.get());
        users.Add(name, password, GetProfileStringA(name, kRole, "", regUsers.get()));
    }
    return ok;
}

CZTUtilWinRegistry::CUserInfo CZTUtilWinRegistry::GetUserInfo(const char* pszUserName)
{
    CUserInfo info(pszUserName, "", "");
    if (!HasText(pszUserName))
        return info;
    RegKeyPtr users(OpenSectionKey(kRegUsers));
    if (!users)
        return info;
    info.m_strPassword = ReadPassword(pszUserName, users.get());
    info.m_strRole = GetProfileStringA(pszUserName, kRole, "", users.get());
    return info;
}

CString CZTUtilWinRegistry::GetUserRole(const char* pszUserName)
{
    if (!HasText(pszUserName))
        return CString();
    RegKeyPtr users(OpenSectionKey(kRegUsers));
    if (!users)
        return CString();
    return GetProfileStringA(pszUserName, kRole, "", users.get());
}

void CZTUtilWinRegistry::SetRecentLoginInfo(bool bRemember, const char* pszServer, const char* pszUser,
                                            const char* pszPassword)
{
    if (bRemember) {
        UpdateServer(pszServer);
        UpdateUser(pszUser, pszPassword);
    } else {
        DeleteUser(pszUser);
        pszServer = pszUser = pszPassword = "";
    }
    WriteProfileBool(kRecentLogin, kRemember, bRemember);
    WriteProfileStringA(kRecentLogin, kServerName, pszServer);
    WriteProfileStringA(kRecentLogin, kUserName, pszUser);
    WriteProfileStringA(kRecentLogin, kPassword, passwordcodec::Encode(pszPassword));
}

void CZTUtilWinRegistry::GetRecentLoginInfo(bool& bRemember, CString& strServer, CString& strUser, CString& strPassword)
{
    bRemember = GetProfileBool(kRecentLogin, kRemember, true);
    strServer = GetProfileStringA(kRecentLogin, kServerName, "");
    strUser = GetProfileStringA(kRecentLogin, kUserName, "");
    strPassword = ReadPassword(kRecentLogin, nullptr);
}

CString CZTUtilWinRegistry::ReadPassword(const char* pszSection, HKEY hParent)
{
    const CString stored = GetProfileStringA(pszSection, kPassword, "", hParent);
    const passwordcodec::DecodeResult r = passwordcodec::Decode(stored);
    if (!r.ok)
        return CString();
    if (r.form == passwordcodec::StoredForm::Plain || r.form == passwordcodec::StoredForm::Legacy) {
        // Never leave a readable or scrambled password behind once seen.
        const CString sealed = passwordcodec::Encode(r.password.c_str());
        if (!sealed.IsEmpty())
            WriteProfileStringA(pszSection, kPassword, sealed, hParent);
    }
    return CString(r.password);
}

bool CZTUtilWinRegistry::GetXMLValidationEnabled()
{
    return GetProfileBool(kXml, kEnableValidation, true);
}

void CZTUtilWinRegistry::SetXMLValidationEnabled(bool bEnable)
{
    WriteProfileBool(kXml, kEnableValidation, bEnable);
}

bool CZTUtilWinRegistry::GetXMLCompressionEnabled()
{
    return false;
}

void CZTUtilWinRegistry::SetXMLCompressionEnabled(bool bEnable)
{
    WriteProfileBool(kXml, kEnableCompression, bEnable);
}
