// User database connection definitions and their pools: the JDBC URL rules,
// the names a definition is known by, and the writers of its part of the
// runtime-entity document.
#include <srvlink2/crzdbconnection.h>
#include <srvlink2/crzdbconnections.h>

#include <xercesc/dom/DOM.hpp>

#include <cstring>

namespace srvlink2 {
namespace {

// The prefixes a URL is recognised by, searched in this order.
struct UrlPrefix {
    const char* text;
    _E_dbType type;
};
constexpr UrlPrefix kUrlPrefixes[] = {
    {"jdbc:veltrane-orrisant:sqlserver://", DBTYPE_SQLSERVER},
    {"jdbc:veltrane-orrisant:oracle://", DBTYPE_ORACLE},
    {"jdbc:varbase", DBTYPE_VARBASE},
};

bool IsKnownType(_E_dbType eType)
{
    return eType == DBTYPE_SQLSERVER || eType == DBTYPE_ORACLE || eType == DBTYPE_VARBASE;
}

const _S_DBDrivers* DriverOf(_E_dbType eType)
{
    for (const _S_DBDrivers& row : CRZDBConnections::s_dbDrivers)
        if (row.type == eType)
            return &row;
    return nullptr;
}

// The URL of the parts as the drivers write it, unchecked.
CString BuildURL(const CString& strPort, const CString& strHost, const CString& strDatabase, _E_dbType eType)
{
    const _S_DBDrivers* driver = DriverOf(eType);
    CString strURL;
    if (driver == nullptr)
        return strURL;
    if (eType == DBTYPE_VARBASE) {
        strURL.Format("%s:%s", driver->jdbcPrefix, strDatabase.GetString());
        return strURL;
    }
    strURL.Format("%s://%s:%s;", driver->jdbcPrefix, strHost.GetString(), strPort.GetString());
    if (!strDatabase.IsEmpty())
        strURL += (eType == DBTYPE_SQLSERVER ? "DatabaseName=" : "SID=") + strDatabase;
    return strURL;
}

} // namespace

// --- QvDBPool ---

QvDBPool::QvDBPool(const char* pszName, int nMinConnections, int nInUse, CRZServer* pServer)
    : CRZObj(pszName, pServer, RZ_STATE_NEW),
      m_nMinConnections(nMinConnections),
      m_bInUse(nInUse)
{}

QvDBPool::~QvDBPool() = default;

// --- CRZDBConnection ---

CRZDBConnection::CRZDBConnection(const char* pszName, CRZServer* pServer, unsigned long dwState)
    : CRZObj(pszName, pServer, dwState)
{
    if (dwState & RZ_STATE_NEW)
        AddState(RZ_STATE_MODIFIED);
}

CRZDBConnection::~CRZDBConnection()
{
    POSITION pos = m_pools.GetStartPosition();
    while (pos != nullptr) {
        CString strPool;
        QvDBPool* pPool = nullptr;
        m_pools.GetNextAssoc(pos, strPool, pPool);
        delete pPool;
    }
    m_pools.RemoveAll();
}

void CRZDBConnection::SetURL(const CString& strURL)
{
    SetURL(strURL, m_strPort, m_strHost, m_strDatabase, m_eType);
}

int CRZDBConnection::SetURL(const CString& strURL, CString& strPort, CString& strHost, CString& strDatabase,
                            _E_dbType& eType)
{
    const UrlPrefix* prefix = nullptr;
    int nAt = -1;
    for (const UrlPrefix& p : kUrlPrefixes) {
        nAt = strURL.Find(p.text);
        if (nAt >= 0) {
            prefix = &p;
            break;
        }
    }
    if (prefix == nullptr)
        return 0;
    eType = prefix->type;
    if (eType == DBTYPE_VARBASE) {
        strDatabase = strURL.Mid(strURL.ReverseFind(':') + 1);
        strHost.Empty();
        strPort.Empty();
        return 1;
    }
    // The parts follow the prefix where it was found.
    CString strRest = strURL.Mid(nAt + static_cast<int>(std::strlen(prefix->text)));
    // A bracketed host ("[::1]") keeps its colons.
    const int nClose = strRest.GetLength() > 0 && strRest[0] == '[' ? strRest.Find(']') : -1;
    const int nColon = strRest.Find(':', nClose < 0 ? 0 : nClose);
    if (nColon < 0) {
        strHost.Empty();
    } else {
        strHost = strRest.Left(nColon);
        strRest = strRest.Mid(nColon + 1);
    }
    const int nSemicolon = strRest.Find(';');
    strPort = nSemicolon < 0 ? strRest : strRest.Left(nSemicolon);
    const char* key = eType == DBTYPE_SQLSERVER ? ";DatabaseName=" : ";SID=";
    const int nKey = strRest.Find(key);
    if (nKey < 0) {
        strDatabase.Empty();
    } else {
        CString strValue = strRest.Mid(nKey + static_cast<int>(std::strlen(key)));
        const int nEnd = strValue.Find(';');
        strDatabase = nEnd < 0 ? strValue : strValue.Left(nEnd);
    }
    return 1;
}

bool CRZDBConnection::CanBuildURL(const CString& strPort, const CString& strHost, const CString& strDatabase,
                                  _E_dbType eType)
{
    if (!IsKnownType(eType))
        return false;
    CString strPortBack;
    CString strHostBack;
    CString strDatabaseBack;
    _E_dbType eTypeBack = DBTYPE_UNKNOWN;
    if (!SetURL(BuildURL(strPort, strHost, strDatabase, eType), strPortBack, strHostBack, strDatabaseBack, eTypeBack) ||
        eTypeBack != eType || strDatabaseBack != strDatabase)
        return false;
    // A Varbase URL carries the alias alone.
    return eType == DBTYPE_VARBASE || (strHostBack == strHost && strPortBack == strPort);
}

CString CRZDBConnection::GetURL(const CString& strPort, const CString& strHost, const CString& strDatabase,
                                const _E_dbType& eType)
{
    if (!CanBuildURL(strPort, strHost, strDatabase, eType))
        return CString();
    return BuildURL(strPort, strHost, strDatabase, eType);
}

CString CRZDBConnection::GetDBMS(_E_dbType eType)
{
    const _S_DBDrivers* driver = DriverOf(eType);
    return driver ? driver->dbmsName : "Unknown";
}

CString CRZDBConnection::GetDriver(_E_dbType eType)
{
    const _S_DBDrivers* driver = DriverOf(eType);
    return driver ? driver->driverClass : "Unknown";
}

CString CRZDBConnection::name(unsigned short display)
{
    if (!IsKnownType(m_eType))
        return m_strName;
    if (display == 0) {
        m_strName = GetURL(m_strPort, m_strHost, m_strDatabase, m_eType);
    } else if (m_eType == DBTYPE_SQLSERVER) {
        m_strName.Format("MS SQL:%s", m_strHost.GetString());
        if (!m_strDatabase.IsEmpty())
            m_strName += ":" + m_strDatabase;
    } else if (m_eType == DBTYPE_ORACLE) {
        m_strName.Format("DataDirect Oracle:%s:%s", m_strHost.GetString(), m_strDatabase.GetString());
    } else {
        m_strName.Format("Varbase:%s", m_strDatabase.GetString());
    }
    return m_strName;
}

int CRZDBConnection::GetDummyName(CString& strName) const
{
    switch (m_eType) {
    case DBTYPE_SQLSERVER:
        strName.Format("DUMMY-MSSQLSERVER-%s-%s-%s", m_strDatabase.GetString(), m_strHost.GetString(),
                       m_strPort.GetString());
        break;
    case DBTYPE_ORACLE:
        strName.Format("DUMMY-ORACLESERVER-%s-%s-%s", m_strDatabase.GetString(), m_strHost.GetString(),
                       m_strPort.GetString());
        break;
    case DBTYPE_VARBASE: strName.Format("DUMMY-Varbase-%s", m_strDatabase.GetString()); break;
    default: strName.Format("DUMMY-%s", m_strDatabase.GetString()); break;
    }
    return 1;
}

int CRZDBConnection::IsDummyPool(const CString& strPool) const
{
    CString strDummy;
    GetDummyName(strDummy);
    return strDummy.CompareNoCase(strPool) == 0 ? 1 : 0;
}

QvDBPool* CRZDBConnection::AddDBPool(const CString& strPool, int nMinConnections)
{
    QvDBPool* pPool = nullptr;
    if (m_pools.Lookup(strPool, pPool))
        return pPool;
    pPool = new QvDBPool(strPool, nMinConnections, 0, m_pServer);
    m_pools.SetAt(strPool, pPool);
    return pPool;
}

void CRZDBConnection::Copy(const CRZDBConnection& other)
{
    m_eType = other.m_eType;
    m_strDatabase = other.m_strDatabase;
    m_strMaxConnections = other.m_strMaxConnections;
    m_strPort = other.m_strPort;
    m_strPassword = other.m_strPassword;
    m_strHost = other.m_strHost;
    m_strUser = other.m_strUser;
}

int CRZDBConnection::Save(CDBConnDOM& doc, DOM_Element pCache)
{
    if (!IsModified())
        return 1;
    // A definition whose parts make no URL that the server would split back
    // the same way is not sent.
    const CString strURL = IsKnownType(m_eType) ? name(DBCONN_URL_NAME) : CString();
    if (strURL.IsEmpty())
        return 0;
    DOM_Element pConnection = doc.AddElement(pCache, "UserConnection");
    doc.SetAttribute(pConnection, "maxAllocation", m_strMaxConnections.GetString());
    DOM_Element pConfig = doc.AddElement(pConnection, "ConnectionConfig");
    doc.AddElement(pConfig, "JdbcUrl", strURL.GetString());
    doc.AddElement(pConfig, "Username", m_strUser.GetString());
    doc.AddElement(pConfig, "Password", m_strPassword.GetString());
    if (m_pools.IsEmpty()) {
        // The server keeps no connection without a pool.
        CString strDummy;
        GetDummyName(strDummy);
        DOM_Element pPool = doc.AddElement(pConnection, "UserConnectionPool");
        doc.SetAttribute(pPool, "name", strDummy.GetString());
        doc.SetAttribute(pPool, "minAllocation", 1);
        auto* pDummy = new QvDBPool(strDummy, 0, 0, m_pServer);
        pDummy->m_bDummy = 1;
        m_pools.SetAt(strDummy, pDummy);
    } else {
        POSITION pos = m_pools.GetStartPosition();
        while (pos != nullptr) {
            CString strPool;
            QvDBPool* pPool = nullptr;
            m_pools.GetNextAssoc(pos, strPool, pPool);
            DOM_Element pElement = doc.AddElement(pConnection, "UserConnectionPool");
            doc.SetAttribute(pElement, "name", strPool.GetString());
            doc.SetAttribute(pElement, "minAllocation", pPool->m_nMinConnections);
        }
    }
    SetState(RZ_STATE_LOADED);
    return 1;
}

int CRZDBConnection::Delete(CDBConnDOM& doc, DOM_Element pCache)
{
    DOM_Element pConnection = doc.AddElement(pCache, "UserConnection");
    int bWrote = 0;
    POSITION pos = m_pools.GetStartPosition();
    while (pos != nullptr) {
        CString strPool;
        QvDBPool* pPool = nullptr;
        m_pools.GetNextAssoc(pos, strPool, pPool);
        if (!pPool->m_bDelete)
            continue;
        DOM_Element pElement = doc.AddElement(pConnection, "UserConnectionPool");
        doc.SetAttribute(pElement, "name", strPool.GetString());
        bWrote = 1;
    }
    return bWrote;
}

} // namespace srvlink2
