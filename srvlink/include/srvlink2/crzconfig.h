// CRZConfig, the object "Config" over the server's configuration interface
// and its flow tracing interface: the trace levels of the server's ten
// components, log and trace files, database connectivity, the server's own
// three databases, and one flow trace level per business object.
#pragma once

#include <srvlink2/crzdbconnection.h>
#include <srvlink2/crzobj.h>
#include <srvlink2/objref.h>
#include <srvlink2/srvlink2_export.h>

#include <afx/carray.h>
#include <afx/cstring.h>

#include <IdlStubsFwd.hh>

namespace srvlink2 {

// One server component whose trace level the configuration holds.
struct _S_TRConfigData {
    const char* displayName;
    const char* key; // in section TRACING
    int maxLevel;    // the highest level a user may choose
};

class SRVLINK2_EXPORT CRZConfig : public CRZObj {
public:
    // The flow trace level of one business object.
    class RZTrace {
    public:
        CString m_strBOName;
        CString m_strLevel; // the level as last saved, as decimal text
        int m_nLevel = 0;   // the level as edited
    };

    // One of the server's own databases.
    struct Database {
        CString m_strDatabase;
        CString m_strHost;
        CString m_strPort;
        CString m_strUser;
        CString m_strPassword; // never logged or shown
        CString m_strMaxConnections;
    };
    enum { DB_EVENT_MANAGEMENT, DB_TRANSACTIONS, DB_REPOSITORY, DB_COUNT };

    static constexpr int kComponentCount = 10;
    static const _S_TRConfigData m_ConfigData[kComponentCount];

    // Fetches the configuration and flow tracing interfaces of the server's
    // engine; m_bDead tells whether that failed.
    explicit CRZConfig(CRZServer* pServer);
    ~CRZConfig() override;
    CRZConfig(const CRZConfig&) = delete;
    CRZConfig& operator=(const CRZConfig&) = delete;

    // Reads the settings and the business objects' trace levels; 0 when a
    // request failed (nothing is then taken from its reply).
    int Refresh(int force) override;
    // Writes the settings back and has the server apply them; 0 when the
    // object was never loaded or a request failed (the later ones are then
    // not sent).
    int Save() override;

    // The trace level of component 0 to 9; 0 for any other index.
    int GetUIValue(int index) const;
    // Sets the trace level of component 0 to 9 (marks the object modified
    // when it changes); any other index does nothing.
    void SetUIValue(int index, int level);
    // 0 for an empty text, else the text read with atoi.
    static int GetConfigInt(const CString& strText);
    // The database idle time-out, asked of the server when not yet known or forced.
    CString GetDBIdleTimeOut(int force);
    // The server's flow trace level of the business object; 0 on failure.
    int GetBOTraceLevel(const CString& strBusObj);
    // Sets the business object's flow trace level; 0 when there is no flow
    // tracing interface or the server refused.
    int SetBOTraceLevel(const CString& strBusObj, int level);

    CArray<RZTrace*, RZTrace*> m_traces; // owned
    ObjRef<IdlStubs::IQvConfig_ptr> m_pConfig;
    ObjRef<IdlStubs::IQvFlowTracing_ptr> m_pFlowTracing;
    int m_bLoaded = 0;
    int m_bModified = 0;
    int m_nTraceLevels[kComponentCount] = {};
    CString m_strLogFile;
    CString m_strTraceFile;
    CString m_strQuvexTraceFile;
    CString m_strTraceSizeUnit;
    CString m_strLogSizeUnit;
    int m_bMirrorLog = 0;
    int m_bMirrorTrace = 0;
    int m_bLogToFile = 0;
    int m_bTraceToFile = 0;
    int m_nMaxLogFileSize = 0;
    int m_nMaxTraceFileSize = 0;
    int m_nArchivedLogs = 0;
    int m_nArchivedTraces = 0;
    int m_bLogSizeUnlimited = 0;
    int m_bTraceSizeUnlimited = 0;
    _E_dbType m_eDBType = DBTYPE_SQLSERVER; // shared by the three databases
    CString m_strDBMaxConnections;
    CString m_strDBMaxConnectionPools;
    CString m_strDBIdleTimeOut;
    Database m_databases[DB_COUNT];

private:
    void ClearTraces();
};

} // namespace srvlink2
