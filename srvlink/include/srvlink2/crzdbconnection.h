// One user database connection definition of the server (a JDBC URL with a
// user name, a password and a maximum number of connections) and its named
// connection pools; the table of the three supported database drivers and
// the rules that split a JDBC URL into host, port and database and build it
// back.
#pragma once

#include <srvlink2/crzobj.h>
#include <srvlink2/srvlink2_export.h>

#include <afx/cmapstringtoptr.h>
#include <afx/cstring.h>
#include <afx/ctypedptrmap.h>

#include <utils/ztdomdocbase.h>

namespace srvlink2 {

class CDBConnDOM;

// The forms of CRZDBConnection::name.
inline constexpr unsigned short DBCONN_URL_NAME = 0;
inline constexpr unsigned short DBCONN_DISPLAY_NAME = 1;

// The database type of a JDBC URL; any other value: no URL set yet.
enum _E_dbType : int {
    DBTYPE_UNKNOWN = -1,
    DBTYPE_SQLSERVER = 0,
    DBTYPE_ORACLE = 1,
    DBTYPE_VARBASE = 2,
};

// One row of the driver table (CRZDBConnections::s_dbDrivers).
struct _S_DBDrivers {
    _E_dbType type;
    const char* displayName;
    const char* jdbcPrefix;
    const char* dbmsName;
    const char* driverClass;
};

// One connection pool of a definition; always new (state 4).
class SRVLINK2_EXPORT QvDBPool : public CRZObj {
public:
    QvDBPool(const char* pszName, int nMinConnections, int nInUse, CRZServer* pServer);
    ~QvDBPool() override;

    int m_nMinConnections = 0;
    int m_bInUse = 0;  // the server reported the pool in use
    int m_bDelete = 0; // a delete of the pool has been requested
    int m_bDummy = 0;  // the connection's placeholder pool
};

using QvDBPoolMap = CTypedPtrMap<CMapStringToPtr, CString, QvDBPool*>;

class SRVLINK2_EXPORT CRZDBConnection : public CRZObj {
public:
    // With state 4 (new) the definition is also marked modified.
    CRZDBConnection(const char* pszName, CRZServer* pServer, unsigned long dwState);
    ~CRZDBConnection() override;

    using CRZObj::name;
    // Rebuilds the name (0: the URL form, the server's key; any other value:
    // the form shown to users), stores it as the object name and returns it.
    // A definition without a known type keeps its stored name.
    CString name(unsigned short display) override;

    // Sets type, host, port and database from a JDBC URL; a URL of no known
    // driver changes nothing.
    void SetURL(const CString& strURL);
    // The same split into the out-parameters; 1 when a driver's prefix was
    // found, else 0 with the out-parameters left as they were.
    static int SetURL(const CString& strURL, CString& strPort, CString& strHost, CString& strDatabase,
                      _E_dbType& eType);
    // The JDBC URL of the parts; empty for an unknown type, or when a part
    // holds a character that would not split back into the same part (see
    // CanBuildURL).
    static CString GetURL(const CString& strPort, const CString& strHost, const CString& strDatabase,
                          const _E_dbType& eType);
    // Whether the parts build a URL that splits back into the same parts: a
    // host holds ':' only as a bracketed address ("[::1]"); port and (for the
    // first two types) database hold no ';'; a Varbase alias holds no ':'.
    static bool CanBuildURL(const CString& strPort, const CString& strHost, const CString& strDatabase,
                            _E_dbType eType);
    // The DBMS name or the driver class of the type; "Unknown" for any other value.
    static CString GetDBMS(_E_dbType eType);
    static CString GetDriver(_E_dbType eType);

    // The placeholder pool name of this definition; always 1.
    int GetDummyName(CString& strName) const;
    // 1 when the name is the placeholder pool name, compared without regard to case.
    int IsDummyPool(const CString& strPool) const;
    // The pool of that exact name, else a new pool (not in use) entered in
    // the map. The definition's state is not touched.
    QvDBPool* AddDBPool(const CString& strPool, int nMinConnections);
    // Type, database, maximum connections, port, password, host and user
    // name of the other definition; pools, state and object name stay.
    void Copy(const CRZDBConnection& other);

    // Writes the definition as a UserConnection under pCache when it is
    // modified (a connection without pools gets the placeholder pool) and
    // marks it loaded; 1, or 0 (nothing written) when its URL cannot be built.
    int Save(CDBConnDOM& doc, DOM_Element pCache);
    // Appends a UserConnection naming the pools marked for deletion; 1 when
    // it named at least one.
    int Delete(CDBConnDOM& doc, DOM_Element pCache);

    QvDBPoolMap m_pools; // owned
    _E_dbType m_eType = DBTYPE_UNKNOWN;
    CString m_strDatabase; // SQL Server database, Oracle SID or Varbase alias
    CString m_strMaxConnections;
    CString m_strPort;
    CString m_strPassword; // never logged or shown
    CString m_strHost;
    CString m_strUser;
};

} // namespace srvlink2
