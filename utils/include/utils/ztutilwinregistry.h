// CZTUtilWinRegistry: the settings every tool of the suite shares, kept in
// the application key "Common": registered servers and users (passwords
// sealed by CUtilFunc::encode_string), the most recent login and the XML switches.
#pragma once

#include <utilscore/utilscore_export.h>
#include <utils/winregistry.h>

#include <afx/cstringarray.h>
#include <afx/carray.h>
#include <afx/cstring.h>

// Name of the shared section, "Common".
UTILSCORE_EXPORT extern const char ZT_COMMON_SECTION[];

class UTILSCORE_EXPORT CZTUtilWinRegistry : public CWinRegistry {
public:
    // One registered user; the password is plain (already decoded).
    class UTILSCORE_EXPORT CUserInfo {
    public:
        CUserInfo() = default;
        CUserInfo(const char* pszUserName, const char* pszPassword, const char* pszRole)
            : m_strUserName(pszUserName),
              m_strPassword(pszPassword),
              m_strRole(pszRole)
        {}

        CString m_strUserName;
        CString m_strPassword;
        CString m_strRole;
    };

    // List of user records; owns them and deletes them when emptied or destroyed.
    class UTILSCORE_EXPORT CUserInfos : public CArray<CUserInfo*, CUserInfo*> {
    public:
        CUserInfos() = default;
        CUserInfos(const CUserInfos&) = delete;
        CUserInfos& operator=(const CUserInfos&) = delete;
        ~CUserInfos() override;

        // Appends a new record; returns its index.
        INT_PTR Add(const char* pszUserName, const char* pszPassword, const char* pszRole);
        // Deletes every record and empties the list.
        void RemoveAll();
    };

    // Opens the section (default "Common") and, the first time, converts the
    // server list of the old designer settings.
    explicit CZTUtilWinRegistry(const char* pszSection = ZT_COMMON_SECTION);
    ~CZTUtilWinRegistry() override;

    // Registers a server (RegServers\<name>).
    void UpdateServer(const char* pszServerName);
    // Removes a registered server.
    void DeleteServer(const char* pszServerName);
    // Registers a user with a sealed password; the stored role is kept.
    void UpdateUser(const char* pszUserName, const char* pszPassword);
    // Removes a registered user.
    void DeleteUser(const char* pszUserName);

    // Replaces arrNames by the registered servers; false when the server list cannot be opened.
    bool GetRegisteredServerNames(CStringArray& arrNames);
    // Replaces users by the registered users with plain passwords and roles;
    // false when no user list exists yet.
    bool GetRegisteredUserNames(CUserInfos& users);
    // The stored password and role of one user (empty when none); creates nothing.
    CUserInfo GetUserInfo(const char* pszUserName);
    // The stored role of one user (empty when none); the password is not read.
    CString GetUserRole(const char* pszUserName);

    // Stores the last login; when bRemember is false the user is forgotten and
    // empty server, user and password are stored.
    void SetRecentLoginInfo(bool bRemember, const char* pszServer, const char* pszUser, const char* pszPassword);
    // The last login (remember defaults to true, the texts to empty).
    void GetRecentLoginInfo(bool& bRemember, CString& strServer, CString& strUser, CString& strPassword);

    // Validate XML documents when parsing (default true).
    bool GetXMLValidationEnabled();
    void SetXMLValidationEnabled(bool bEnable);
    // Compression is not supported: always false, whatever is stored.
    bool GetXMLCompressionEnabled();
    void SetXMLCompressionEnabled(bool bEnable);

private:
    // Copies the old designer's server list and logins into this section once.
    void ConvertServerNamesFromOldRegistry();
    // Decodes a stored password; one found in an older form is sealed again
    // at once under pszSection of hParent.
    CString ReadPassword(const char* pszSection, HKEY hParent);
};
