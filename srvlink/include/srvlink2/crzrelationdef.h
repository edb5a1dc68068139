// A relationship definition: its roles, the database of its tables and its
// behaviour flags. In project mode it is a relationship document (.ztr) of
// a project folder, read by FromXml and written by Save; in server mode it
// is bound to the server's IReposRelationshipDefinition. Beside it the
// database settings (DBMSProperties) and the server's global relationship
// defaults (CRZRelGlobalDefaults).
#pragma once

#include <srvlink2/crzobj.h>
#include <srvlink2/crzrole.h>
#include <srvlink2/objref.h>
#include <srvlink2/srvlink2_export.h>

#include <afx/cmapstringtoptr.h>
#include <afx/cstring.h>

#include <rzmi/xmlelement.h>

#include <vector>

#include <IdlStubsFwd.hh>

namespace srvlink2 {

class CRZServer;

// The name of the project's global relationship, whose database settings
// new definitions take.
inline constexpr const char* kGlobalRelationshipName = "SystemDefaultRelationship";

// The database of a relationship's tables. The password is plain while in
// memory; the document holds it encrypted.
class SRVLINK2_EXPORT DBMSProperties {
public:
    DBMSProperties() = default;
    DBMSProperties(const DBMSProperties&) = default;
    DBMSProperties& operator=(const DBMSProperties&) = default;
    ~DBMSProperties() = default;

#if !SUITE_EARLIER_GENERATION
    // The "zt:database" element from the fields as they stand (the caller
    // puts the encrypted password in first). A type outside 0 to 2 is
    // written as an empty "zt:type".
    CXmlElement ToXml() const;
#endif

    CString m_strURL;
    int m_nType = 1; // 0 "oracle", 1 "sqlserver", 2 "varbase"
    CString m_strLogin;
    CString m_strPassword;
    bool m_bEncrypted = false;
};

// The server's global relationship defaults.
class SRVLINK2_EXPORT CRZRelGlobalDefaults : public CRZObj {
    DECLARE_DYNAMIC(CRZRelGlobalDefaults)
public:
    // Keeps its own reference and reads the defaults. Server failures:
    // CRZException (an IZtServerException passes unchanged).
    explicit CRZRelGlobalDefaults(IdlStubs::IReposRelationshipDefinitionGlobalDefaults_ptr defaults);
    ~CRZRelGlobalDefaults() override;

    // Stores the four values on the server and saves them; they are kept
    // only when every call succeeded. Failures as the constructor's.
    void setGlobals(const CString& strURL, const CString& strLogin, const CString& strPassword, long nType);
    void getGlobals(CString& strURL, CString& strLogin, CString& strPassword, long& nType) const;

private:
    void initialise();

    ObjRef<IdlStubs::IReposRelationshipDefinitionGlobalDefaults_ptr> m_defaults;
    CString m_strURL;
    CString m_strPassword;
    CString m_strLogin;
    long m_nType = 0;
};

class SRVLINK2_EXPORT CRZRelationDef : public CRZObj {
#if !SUITE_EARLIER_GENERATION
    // (The earlier generation's definition has no run-time class of its
    // own: it answers CRZObj's.)
    DECLARE_DYNAMIC(CRZRelationDef)
#endif
public:
    // From the server's description (the version is not used); the owner
    // becomes the object's server.
    CRZRelationDef(const char* pszName, const char* pszVersion,
                   const IdlStubs::RelationshipDefinitionInstanceAttributes& desc, CRZServer* pOwner);
    // Bound to a server definition, marked new; it then takes the database
    // settings of the global relationship (a console failure passes on as
    // ZtCommsException*). The earlier generation takes nothing from it.
    CRZRelationDef(const char* pszName, const char* pszVersion, IdlStubs::IReposRelationshipDefinition_ptr def,
                   CRZServer* pOwner);
    // Bound to a server definition, marked new.
    CRZRelationDef(const char* pszName, IdlStubs::IReposRelationshipDefinition_ptr def, CRZServer* pOwner);
#if !SUITE_EARLIER_GENERATION
    // Project mode: the name and the project folder.
    CRZRelationDef(const CString& strName, const CString& strLocation);
#endif
    ~CRZRelationDef() override;

    // --- Roles (keyed by the exact name; owned) ---

    // A role from a server description (its storage, stored procedure and
    // type taken over); the modified bit is not set.
    CRZRole* createRole(const IdlStubs::RelationshipRoleInstanceAttributes& desc);
    // A new empty role; marks modified. The earlier generation creates it
    // on the server and adds it to the server's definition first.
    CRZRole* createRole(const CString& strName);
    // A new role of that name carrying a deep copy of the source's storage,
    // stored procedure and type. The earlier generation creates it on the
    // server from the source's description with its storage and stored
    // procedure emptied; a role the server refuses is not kept (duplicate
    // codes: CRZDuplicateEntityException with the server's text).
    CRZRole* createRole(const CString& strName, const CRZRole* pSource);
#if !SUITE_EARLIER_GENERATION
    // A role read from a "zt:role" element; marks modified.
    CRZRole* createRole(const CXmlElement& element);
#endif
    // Every form refuses a name held already: CRZDuplicateEntityException.

    // Deletes the role (the earlier generation removes it from the
    // server's definition first); no such role: CRZException.
    int deleteRole(const CString& strName);
    // Moves a role to a new key; a held new name: CRZDuplicateEntityException.
    void roleNameChanged(const CString& strOld, const CString& strNew);
    // Renames a role on the server (exceptions pass to the caller).
    void renameRole(const CString& strOld, const CString& strNew, CRZRole* pRole);
    const CMapStringToPtr& getRoles(int refresh) const;
    // The server's role of that name (a new reference the caller releases);
    // nil without a server definition.
    IdlStubs::IReposRelationshipRole_ptr getIRole(const CString& strName);

    // --- Properties ---

    // Renames the definition; a name the data manager holds already:
    // CRZDuplicateEntityException.
    virtual void setName(const CString& strName);
    void setDBMSProperties(const DBMSProperties& props);
    CString getDBMSUrl() const
    {
        return m_dbms.m_strURL;
    }
    CString getLoginName() const
    {
        return m_dbms.m_strLogin;
    }
    CString getLoginPassword() const
    {
        return m_dbms.m_strPassword;
    }
    int getDBMSType() const
    {
        return m_dbms.m_nType;
    }
    int& isIdentity()
    {
        return m_bIdentity;
    }
    int& isStatic()
    {
        return m_bStatic;
    }
    int& isCached()
    {
        return m_bCached;
    }
#if !SUITE_EARLIER_GENERATION
    bool IsNewModified() const
    {
        return IsNew() && IsModified();
    }
#endif
#if SUITE_EARLIER_GENERATION
    // The status word: 1 new, 2 modified, 0 saved. The earlier generation's
    // edits send their change to the server at once and add 2; Save clears
    // the word.
    int isNew() const
    {
        return IsNew() ? 1 : 0;
    }
    int isModified() const
    {
        return IsModified() ? 2 : 0;
    }
    bool isNewModified() const
    {
        return IsNew() && IsModified();
    }
    bool isSaved() const
    {
        return getStatusFlag() == 0;
    }
    int getStatusFlag() const
    {
        return isNew() | isModified();
    }
    void setStatusFlag(int nStatus);
#endif
    // Keeps its own reference.
    void setServerInterfacePtr(IdlStubs::IReposRelationshipDefinition_ptr def);
#if !SUITE_EARLIER_GENERATION
    bool isGlobal() const;
#endif
    int hasCompatibleRuntimeSchema() const
    {
        return m_bCompatibleRuntimeSchema;
    }

#if !SUITE_EARLIER_GENERATION
    // The process-wide global relationship of the current project, read
    // again from its document on every call (a console failure passes on as
    // ZtCommsException*).
    static CRZRelationDef* GetGlobalRelationship();
#endif

    // Takes the source's roles (deep copies), database settings and flags,
    // then saves; starts the copy when the source runs.
    void copy(CRZRelationDef* pSource);

#if !SUITE_EARLIER_GENERATION
    // --- The relationship document ---

    // Reads the document at strPath; returns 0. A file that cannot be
    // opened throws CFileException*; text that is not well-formed XML
    // throws CRZException and changes nothing.
    int FromXml(const CString& strPath);
    // The document's root element; a null element when no key could be had
    // or the password could not be encrypted.
    CXmlElement ToXml();
    // The path Save writes: <project folder>/<Static|Dynamic>Relationships/
    // <name>.ztr (the global relationship: its location); empty when the
    // name cannot name a file inside the project folder.
    CString DocumentPath() const;
#endif

    // --- CRZObj ---

    // Writes the document and then tells the console; 1 on success. A name
    // that cannot name a file, a password that cannot be encrypted and a
    // file that cannot be written are reported and give 0. A document
    // written that the console could not be told of gives 0 too; it counts
    // as saved and stays unannounced (below) until the console hears of it.
    int Save() override;
#if !SUITE_EARLIER_GENERATION
    // Whether the document was written and the console has not been told
    // of it (its notices failed).
    bool IsUnannounced() const
    {
        return m_bUnannounced;
    }
    // Tells the console of the written document again (in the project it
    // was saved in); true once it heard, and then no longer unannounced.
    bool Announce();
    // The definitions of the process that are unannounced, in the order
    // they were saved.
    static std::vector<CRZRelationDef*> Unannounced();
#endif
    int Run() override;
    int Stop() override;

    // --- Server state ---

    int RefreshObjectState();
    void RevertCached();
    void Reload();

private:
#if SUITE_EARLIER_GENERATION
    // The earlier generation's definition is a live view of the server's:
    // its reference, looked up by name and version on first use (a failure
    // throws as the relationship calls do).
    IdlStubs::IReposRelationshipDefinition_ptr ServerDefinition();
#endif
    void Initialise(IdlStubs::IReposRelationshipDefinition_ptr def);
    void TakeDataSource(const IdlStubs::RelationshipDefExtra& source);
    void DeleteAllRoles();
#if !SUITE_EARLIER_GENERATION
    void ReadDocument(const CXmlElement& root);
#endif
    CRZRole* AddRole(CRZRole* pRole);
    void ThrowDuplicateRole(const CString& strName) const;

    int m_bCompatibleRuntimeSchema = 0;
    CMapStringToPtr m_roles{10};
    ObjRef<IdlStubs::IReposRelationshipDefinition_ptr> m_def;
    DBMSProperties m_dbms;
    int m_bIdentity = 0;
    int m_bStatic = 0;
    int m_bCached = 0;
#if !SUITE_EARLIER_GENERATION
    // Read from and written to the definition's document.
    bool m_bConfigured = false;
    // The written document's notices failed; the project it was saved in.
    bool m_bUnannounced = false;
    CString m_strSavedProject;
#endif
    CString m_strConfigState;
    CString m_strInstallId;
};

} // namespace srvlink2
