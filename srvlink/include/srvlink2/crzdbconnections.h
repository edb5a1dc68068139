// The server's user database connections and their pools as one collection
// (CRZDBConnections): fetched as a runtime-entity document through the
// repository session, merged into the list of definitions, written back as
// insert-update and delete documents; pools and JDBC URLs validated by the
// server. CDBConnDOM holds the runtime-entity document.
#pragma once

#include <srvlink2/crzdbconnection.h>
#include <srvlink2/crzobj.h>
#include <srvlink2/srvlink2_export.h>

#include <afx/clist.h>
#include <afx/cstring.h>

#include <utils/ztdomdocbase.h>

namespace srvlink2 {

// State bits of the collection on top of the base's (and RZ_STATE_REFRESHING).
inline constexpr unsigned long RZ_STATE_REFRESH_FAILED = 0x40;

class SRVLINK2_EXPORT CDBConnDOM : public ZTDOMDocBase {
public:
    CDBConnDOM() = default;
    ~CDBConnDOM() override;
    // The runtime-entity document type with its internal subset.
    CString GetDTD() override;
    // Replaces the held document by an empty one whose root is named
    // pszRoot (no namespace, no document type); returns the root.
    DOM_Element CreateDocument(const char* pszRoot);
};

class SRVLINK2_EXPORT CRZDBConnections : public CRZObj {
public:
    static const _S_DBDrivers s_dbDrivers[3];

    CRZDBConnections(const char* pszName, CRZServer* pServer, unsigned long dwState);
    ~CRZDBConnections() override;

    // Fetches the pool information and merges it; 1 when loaded.
    int Refresh(int force) override;
    // Sends the modified definitions (insert-update), then the pools marked
    // for deletion; 1 when every document sent was accepted.
    int Save() override;

    // Merges a runtime-entity document; 0 when it does not parse or has no root.
    int ParseData(const CString& strText);
    // The first definition whose URL or display name equals strName without
    // regard to case; null when none.
    CRZDBConnection* GetDBConnection(const CString& strName);
    // The first pool of that exact name; null when none.
    QvDBPool* GetDBPool(const CString& strPool);
    // Marks the definition holding the pool modified (state exactly 8).
    void SetDBPoolModified(const CString& strPool);
    // Appends the definition (now owned) and marks the collection modified.
    void AddConnection(CRZDBConnection* pConnection);

    // Deletes the connection (with its pools on the server when bOnServer);
    // 0 when there is none or the server refused, the definition then stays.
    int DeleteDBConnection(const CString& strName, int bOnServer);
    // Deletes the pool (on the server too when bOnServer); a connection left
    // without pools is sent again with its placeholder pool. 0 when there is
    // no such pool or the server refused a document.
    int DeleteDBPool(const CString& strPool, int bOnServer);

    // Ask the server to validate a pool or a URL; 1 when the server answered
    // (whatever its answer), 0 for a missing argument or a failed call.
    int ValidateDBConnection(const char* pszPool);
    int ValidateURL(const char* pszURL, const char* pszUser, const char* pszPassword);

    // The query documents sent with IgetRuntimeEntityConfig.
    static CString PoolInfoQuery();
    static CString PoolValidationQuery(const CString& strPool);
    static CString URLValidationQuery(const CString& strURL, const CString& strUser, const CString& strPassword);

    CList<CRZObj*, CRZObj*> m_connections; // owned, in the order read or added
    CDBConnDOM m_doc;
    DOM_Element m_pRoot = nullptr;

private:
    // An empty delete document: root RuntimeEntities, a UserConnectionCache
    // with command "delete" (returned).
    DOM_Element NewCache(const char* pszCommand);
    // Prints the document with its DTD and sends it; false when refused.
    bool Send(const char* pszContext);
    POSITION FindConnection(const CString& strName);
};

} // namespace srvlink2
