// The server's configuration and flow trace levels through IQvConfig and
// IQvFlowTracing.
#include <srvlink2/cdatamanager.h>
#include <srvlink2/crzconfig.h>
#include <srvlink2/crzserver.h>
#include <srvlink2/reporter.h>

#include "crzserver_p.h"

#include <afx/cstringlist.h>

#include <IdlStubs.hh>

#include <cctype>
#include <cstdlib>
#include <memory>

namespace srvlink2 {
namespace {

// Both requests of Refresh and the one in GetDBIdleTimeOut share the first text, and both requests
// of Save share the second, so the text alone does not tell which request failed.
constexpr char kGetContext[] = "CRZConfig->IgetAttrValue failed";
constexpr char kSetContext[] = "CRZConfig->IsetAttrValue failed";

// The order must match the database blocks at the end of kSettingKeys: Refresh finds a block by
// the same index that Save uses to pick the section name here.
constexpr const char* kDatabaseSections[CRZConfig::DB_COUNT] = {"EVENT_MANAGEMENT", "TRANSACTIONS", "REPOSITORY"};

// The keys of the second request of Refresh, in the order sent.
struct ConfigKey {
    const char* section;
    const char* key;
};
// Replies are read by position, so this order is a contract with Refresh: 0 to 3 describe the
// trace file, 4 to 7 the log file, 8 the Quvex trace file, 9 to 13 the connectivity and 14 to 25
// the three databases. A key put in the middle shifts the positions after it, and Refresh has to
// change with it.
constexpr ConfigKey kSettingKeys[] = {
    {"TRACING", "TRACE_FILE"},
    {"TRACING", "MIRROR_TRACE_TO_STDOUT"},
    {"TRACING", "MAX_TRACE_FILE_SIZE"},
    {"TRACING", "NUMBER_OF_ARCHIVE_TRACES"},
    {"LOGGING", "LOG_FILE"},
    {"LOGGING", "MIRROR_LOG_TO_STDOUT"},
    {"LOGGING", "MAX_LOG_FILE_SIZE"},
    {"LOGGING", "NUMBER_OF_ARCHIVE_LOGS"},
    {"TRACING", "QUVEX_TRACE_FILE"},
    {"DB_CONNECTIVITY", "DRIVER"},
    {"DB_CONNECTIVITY", "DBMS"},
    {"DB_CONNECTIVITY", "MAX_CONNECTIONS"},
    {"DB_CONNECTIVITY", "MAX_CONNECTION_POOLS"},
    {"DB_CONNECTIVITY", "IDLE_TIMEOUT"},
    {"EVENT_MANAGEMENT", "DATA_SOURCE_NAME"},
    {"EVENT_MANAGEMENT", "USER_NAME"},
    {"EVENT_MANAGEMENT", "PASSWORD"},
    {"EVENT_MANAGEMENT", "MAX_CONNECTIONS"},
    {"TRANSACTIONS", "DATA_SOURCE_NAME"},
    {"TRANSACTIONS", "USER_NAME"},
    {"TRANSACTIONS", "PASSWORD"},
    {"TRANSACTIONS", "MAX_CONNECTIONS"},
    {"REPOSITORY", "DATA_SOURCE_NAME"},
    {"REPOSITORY", "USER_NAME"},
    {"REPOSITORY", "PASSWORD"},
    {"REPOSITORY", "MAX_CONNECTIONS"},
};
constexpr CORBA::ULong kSettingCount = sizeof(kSettingKeys) / sizeof(kSettingKeys[0]);
// Position of the first database key in kSettingKeys. Each database takes four keys from there:
// source name, user, password and maximum connections.
constexpr CORBA::ULong kFirstDatabaseKey = 14;

bool IsPasswordKey(const char* pszKey)
{
    return CString(pszKey) == "PASSWORD";
}

void Put(IdlStubs::ConfigAttrValueArray& records, const char* pszSection, const char* pszKey,
         const CString& strValue = CString())
{
    const CORBA::ULong n = records.length();
    // Growing the sequence by one keeps the records in the order of the calls, which the reading
    // by position depends on.
    records.length(n + 1);
    // The string members of a CORBA sequence free what they hold, so they are given copies of
    // their own and not the caller's pointers.
    records[n].section = CORBA::string_dup(pszSection);
    records[n].attributeName = CORBA::string_dup(pszKey);
    records[n].value = CORBA::string_dup(strValue);
    // The flag follows from the key name, so requests and updates mark passwords alike without
    // help from the caller.
    records[n].isPassword = IsPasswordKey(pszKey);
}

CString ReplyValue(const IdlStubs::ConfigAttrValueArray& reply, CORBA::ULong i)
{
    return CString(reply[i].value.in());
}

// A file setting as the server keeps it: the name (or STDOUT), the mirror
// flag, the maximum size ("<number> <unit>", or 0 for no limit) and the
// number of archived files.
struct FileSetting {
    // The members point into CRZConfig, so that one reader and one writer serve both the log and
    // the trace settings. The struct owns nothing and is used for the length of a call.
    CString* pName;
    int* pMirror;
    int* pToFile;
    int* pMaxSize;
    CString* pUnit;
    int* pArchived;
    int* pUnlimited;
};

void ReadFileSetting(const FileSetting& s, const IdlStubs::ConfigAttrValueArray& reply, CORBA::ULong first,
                     const char* pszDefault)
{
    // Four positions are used from first on: name, mirror flag, size and archive count. STDOUT as
    // the name means output to the console without a file, so the mirror flag in the reply is not
    // looked at then.
    const CString strName = ReplyValue(reply, first);
    if (strName.CompareNoCase("STDOUT") == 0) {
        *s.pMirror = 1;
        s.pName->Empty();
        *s.pToFile = 0;
    } else {
        *s.pName = strName.IsEmpty() || strName == "0" ? CString(pszDefault) : strName;
        *s.pMirror = ReplyValue(reply, first + 1).CompareNoCase("TRUE") == 0 ? 1 : 0;
        *s.pToFile = 1;
    }
    // The text is split into number and unit: "10 MB" gives 10 and "MB", and "512" gives 512 and
    // "Bytes". Text without a leading number, such as UNLIMITED, gives 0 and so counts as no limit
    // below.
    const CString strSize = ReplyValue(reply, first + 2);
    *s.pMaxSize = std::atoi(strSize);
    int nUnit = 0;
    // The cast is needed because isalpha is undefined for negative char values.
    while (nUnit < strSize.GetLength() && !std::isalpha(static_cast<unsigned char>(strSize[nUnit])))
        ++nUnit;
    *s.pUnit = nUnit < strSize.GetLength() ? strSize.Mid(nUnit) : CString("Bytes");
    if (*s.pMaxSize == 0) {
        *s.pUnlimited = 1;
        *s.pArchived = 0;
    } else {
        *s.pUnlimited = 0;
        *s.pArchived = CRZConfig::GetConfigInt(ReplyValue(reply, first + 3));
        // A limited file with no archive count, or a count of 0, gets 5 archives. An unlimited
        // file keeps 0.
        if (*s.pArchived == 0)
            *s.pArchived = 5;
    }
}

void WriteFileSetting(const FileSetting& s, IdlStubs::ConfigAttrValueArray& records, const char* pszSection,
                      const char* pszFileKey, const char* pszMirrorKey, const char* pszSizeKey,
                      const char* pszArchiveKey)
{
    // The two flags are folded into a name and a mirror value that ReadFileSetting can take apart
    // again. File and console together send the name with TRUE, the console alone sends STDOUT
    // with FALSE, and a file alone sends the name with FALSE.
    if (*s.pMirror && *s.pToFile) {
        Put(records, pszSection, pszFileKey, *s.pName);
        Put(records, pszSection, pszMirrorKey, "TRUE");
    } else if (*s.pMirror) {
        Put(records, pszSection, pszFileKey, "STDOUT");
        Put(records, pszSection, pszMirrorKey, "FALSE");
    } else {
        Put(records, pszSection, pszFileKey, *s.pName);
        Put(records, pszSection, pszMirrorKey, "FALSE");
    }
    // Without a file neither size nor archive count is sent.
    if (!*s.pToFile)
        return;
    // The word has no leading number, so ReadFileSetting takes it as no limit. A limited size of
    // 10 with the unit MB becomes "10 MB", and the unit Bytes is left out because a bare number is
    // read as bytes.
    CString strSize("UNLIMITED");
    if (!*s.pUnlimited)
        strSize.Format("%d %s", *s.pMaxSize, *s.pUnit == "Bytes" ? "" : s.pUnit->GetString());
    Put(records, pszSection, pszSizeKey, strSize);
    Put(records, pszSection, pszArchiveKey, Decimal(*s.pArchived));
}

CString Unlimited(const CString& strValue)
{
    // Turns a stored 0 into the word for no limit when connection counts are read. Save sends the
    // word as it stands.
    return strValue == "0" ? CString("UNLIMITED") : strValue;
}

} // namespace

// The row number ties the parts together: row i supplies the key that is sent, reply i fills
// m_nTraceLevels[i], and GetUIValue and SetUIValue take the same index. Moving a row therefore
// changes which component an index means to callers.
const _S_TRConfigData CRZConfig::m_ConfigData[kComponentCount] = {
    {"Event Management", "EVENT_MANAGEMENT", 5},
    {"Messaging", "MESSAGING", 5},
    {"Repository", "REPOSITORY", 5},
    {"Database Connectivity", "DB_CONNECTIVITY", 5},
    {"Domain State", "DOMAIN_STATE_SERVICE", 5},
    {"Quvex", "QUVEX_TRACE_LEVEL", 5},
    {"Data Handlers", "DATAHANDLERS", 5},
    {"User Database Connections", "USER_DB_CONNECTION", 5},
    {"HTTPS Authentication", "SECURITY", 2},
    {"Transport Layer Security", "SECURITY.TRANSPORT_LAYER_SECURITY", 3},
};

CRZConfig::CRZConfig(CRZServer* pServer) : CRZObj("Config", pServer, RZ_STATE_BOUND)
{
    // A null server is allowed and gives a nil engine, which leaves the object dead.
    IdlStubs::IEngine_ptr pEngine = pServer ? pServer->GetIEngine() : IdlStubs::IEngine::_nil();
    bool bOk = false;
    if (!CORBA::is_nil(pEngine))
        bOk = GuardedCall("Get Config and Trace interfaces", CallVariant::Pattern, [&] {
            m_pConfig = pEngine->IgetQvConfig();
            m_pFlowTracing = pEngine->IgetFlowTracing();
        });
    // Both interfaces must have been fetched. Otherwise the object is marked dead, and Refresh and
    // Save return 0 without calling the server, apart from an unforced Refresh of values already
    // loaded.
    m_bDead = bOk ? 0 : 1;
}

CRZConfig::~CRZConfig()
{
    ClearTraces();
}

void CRZConfig::ClearTraces()
{
    // The array holds bare pointers that this object owns, so the records are deleted before the
    // array is emptied. Pointers taken from m_traces are invalid after a successful forced
    // Refresh.
    for (INT_PTR i = 0; i < m_traces.GetSize(); ++i)
        delete m_traces[i];
    m_traces.RemoveAll();
}

int CRZConfig::GetConfigInt(const CString& strText)
{
    // Empty text counts as 0, and so does text without a leading number, because atoi gives 0 for
    // it.
    return strText.IsEmpty() ? 0 : std::atoi(strText);
}

int CRZConfig::GetUIValue(int index) const
{
    return index >= 0 && index < kComponentCount ? m_nTraceLevels[index] : 0;
}

void CRZConfig::SetUIValue(int index, int level)
{
    // An index outside the table is ignored, and setting the value already held does not mark the
    // configuration as modified.
    if (index < 0 || index >= kComponentCount || m_nTraceLevels[index] == level)
        return;
    m_nTraceLevels[index] = level;
    m_bModified = 1;
}

int CRZConfig::Refresh(int force)
{
    // Loaded values are kept unless the caller forces a reload, which overwrites edits that were
    // not saved and clears the modified flag.
    if (m_bLoaded && !force)
        return 1;
    if (m_bDead || is_dead() || CORBA::is_nil(m_pConfig.in()))
        return 0;
    WaitCursor wait;

    IdlStubs::ConfigAttrValueArray levelKeys;
    // The reply is matched to these keys by position, so they are sent in table order.
    for (const _S_TRConfigData& row : m_ConfigData)
        Put(levelKeys, "TRACING", row.key);
    std::unique_ptr<IdlStubs::ConfigAttrValueArray> levels;
    // The returned sequence belongs to the caller, and the holder frees it on each way out. A
    // reply shorter than the request is refused, since reading it by position would run past its
    // end.
    if (!GuardedCall(kGetContext, CallVariant::Pattern, [&] { levels.reset(m_pConfig->IgetAttrValue(levelKeys)); }) ||
        !levels || levels->length() < levelKeys.length())
        return 0;

    IdlStubs::ConfigAttrValueArray settingKeys;
    for (const ConfigKey& k : kSettingKeys)
        Put(settingKeys, k.section, k.key);
    std::unique_ptr<IdlStubs::ConfigAttrValueArray> settings;
    if (!GuardedCall(kGetContext, CallVariant::Pattern,
                     [&] { settings.reset(m_pConfig->IgetAttrValue(settingKeys)); }) ||
        !settings || settings->length() < kSettingCount)
        return 0;

    // Both replies are complete: only now is anything taken from them.
    for (int i = 0; i < kComponentCount; ++i)
        m_nTraceLevels[i] = GetConfigInt(ReplyValue(*levels, static_cast<CORBA::ULong>(i)));

    const IdlStubs::ConfigAttrValueArray& reply = *settings;
#if SUITE_EARLIER_GENERATION
    constexpr const char* kDefaultTraceFile = "PellagorSystem.trc";
#else
    constexpr const char* kDefaultTraceFile = "PellagSystem.trc";
#endif
    // Positions 0 to 3 of the reply fill the trace settings, and the call after it takes 4 to 7
    // for the log.
    ReadFileSetting({&m_strTraceFile, &m_bMirrorTrace, &m_bTraceToFile, &m_nMaxTraceFileSize, &m_strTraceSizeUnit,
                     &m_nArchivedTraces, &m_bTraceSizeUnlimited},
                    reply, 0, kDefaultTraceFile);
    ReadFileSetting({&m_strLogFile, &m_bMirrorLog, &m_bLogToFile, &m_nMaxLogFileSize, &m_strLogSizeUnit,
                     &m_nArchivedLogs, &m_bLogSizeUnlimited},
                    reply, 4, "PellagSystem.log");
    const CString strQuvex = ReplyValue(reply, 8);
    // An empty value and "0" both count as not set and give way to the default name.
    m_strQuvexTraceFile = strQuvex.IsEmpty() || strQuvex == "0" ? CString("\\quvex\\ZtQX.trc") : strQuvex;
    // Driver and DBMS (9, 10) follow from the data source names.
    m_strDBMaxConnections = Unlimited(ReplyValue(reply, 11));
    m_strDBMaxConnectionPools = ReplyValue(reply, 12);
    m_strDBIdleTimeOut = ReplyValue(reply, 13);
    for (int d = 0; d < DB_COUNT; ++d) {
        Database& db = m_databases[d];
        // For the second database, d is 1 and first is 14 + 4 = 18, so 18 is the source name, 19
        // the user, 20 the password and 21 the maximum connections.
        const CORBA::ULong first = kFirstDatabaseKey + 4 * static_cast<CORBA::ULong>(d);
        CRZDBConnection::SetURL(ReplyValue(reply, first), db.m_strPort, db.m_strHost, db.m_strDatabase, m_eDBType);
        db.m_strUser = ReplyValue(reply, first + 1);
        db.m_strPassword = ReplyValue(reply, first + 2);
        db.m_strMaxConnections = Unlimited(ReplyValue(reply, first + 3));
    }

    // A forced refresh replaces the records of the last one.
    ClearTraces();
    CDataManager* pManager = m_pServer ? m_pServer->GetDataManager() : nullptr;
    // Without a server or a data manager there are no names, and the rest of the configuration
    // still loads.
    CStringList* pNames = pManager ? pManager->RefreshBONames(0) : nullptr;
    for (POSITION pos = pNames ? pNames->GetHeadPosition() : nullptr; pos != nullptr;) {
        const CString strName = pNames->GetNext(pos);
        // This asks the server once for each business object, so the time grows with the number of
        // names. A failed request gives 0 and does not stop the refresh.
        int level = GetBOTraceLevel(strName);
        // A level outside 0 to 5 becomes 0 and not the nearest limit: 7 turns into 0, not 5.
        if (level < 0 || level > 5)
            level = 0;
        auto* pTrace = new RZTrace;
        pTrace->m_strBOName = strName;
        // The text keeps the level as last read or saved, while the number is the one to edit.
        // Save compares the two to find what has changed, so both must start equal.
        pTrace->m_strLevel = Decimal(level);
        pTrace->m_nLevel = level;
        m_traces.Add(pTrace);
    }
    m_bLoaded = 1;
    m_bModified = 0;
    return 1;
}

int CRZConfig::Save()
{
    // What was never read is not written over the server's settings.
    if (!m_bLoaded || m_bDead || is_dead() || CORBA::is_nil(m_pConfig.in()))
        return 0;
    // A database whose parts would not make the same URL again is not sent.
    for (const Database& db : m_databases)
        if (!CRZDBConnection::CanBuildURL(db.m_strPort, db.m_strHost, db.m_strDatabase, m_eDBType))
            return 0;

    // The changes go out in steps: trace levels, settings, levels of the business objects, then
    // Iupdate. A failure returns 0 at once, and what earlier steps have already set on the server
    // is not taken back.
    IdlStubs::ConfigAttrValueArray levels;
    for (int i = 0; i < kComponentCount; ++i)
        Put(levels, "TRACING", m_ConfigData[i].key, m_nTraceLevels[i] ? Decimal(m_nTraceLevels[i]) : CString());
    if (!GuardedCall(kSetContext, CallVariant::Pattern, [&] { m_pConfig->IsetAttrValue(levels); }))
        return 0;

    IdlStubs::ConfigAttrValueArray settings;
    WriteFileSetting({&m_strLogFile, &m_bMirrorLog, &m_bLogToFile, &m_nMaxLogFileSize, &m_strLogSizeUnit,
                      &m_nArchivedLogs, &m_bLogSizeUnlimited},
                     settings, "LOGGING", "LOG_FILE", "MIRROR_LOG_TO_STDOUT", "MAX_LOG_FILE_SIZE",
                     "NUMBER_OF_ARCHIVE_LOGS");
    WriteFileSetting({&m_strTraceFile, &m_bMirrorTrace, &m_bTraceToFile, &m_nMaxTraceFileSize, &m_strTraceSizeUnit,
                      &m_nArchivedTraces, &m_bTraceSizeUnlimited},
                     settings, "TRACING", "TRACE_FILE", "MIRROR_TRACE_TO_STDOUT", "MAX_TRACE_FILE_SIZE",
                     "NUMBER_OF_ARCHIVE_TRACES");
    Put(settings, "TRACING", "QUVEX_TRACE_FILE", m_strQuvexTraceFile);
    // Driver and DBMS are derived from the database type, which is why Refresh skips their
    // positions in the reply.
    Put(settings, "DB_CONNECTIVITY", "DRIVER", CRZDBConnection::GetDriver(m_eDBType));
    Put(settings, "DB_CONNECTIVITY", "DBMS", CRZDBConnection::GetDBMS(m_eDBType));
    Put(settings, "DB_CONNECTIVITY", "MAX_CONNECTIONS", m_strDBMaxConnections);
    Put(settings, "DB_CONNECTIVITY", "MAX_CONNECTION_POOLS", m_strDBMaxConnectionPools);
    Put(settings, "DB_CONNECTIVITY", "IDLE_TIMEOUT", m_strDBIdleTimeOut);
    // All three databases are written with the one shared database type. The URL is put together
    // again from the parts that Refresh split.
    for (int d = 0; d < DB_COUNT; ++d) {
        const Database& db = m_databases[d];
        Put(settings, kDatabaseSections[d], "DATA_SOURCE_NAME",
            CRZDBConnection::GetURL(db.m_strPort, db.m_strHost, db.m_strDatabase, m_eDBType));
        Put(settings, kDatabaseSections[d], "USER_NAME", db.m_strUser);
        Put(settings, kDatabaseSections[d], "PASSWORD", db.m_strPassword);
        Put(settings, kDatabaseSections[d], "MAX_CONNECTIONS", db.m_strMaxConnections);
    }
    if (!GuardedCall(kSetContext, CallVariant::Pattern, [&] { m_pConfig->IsetAttrValue(settings); }))
        return 0;

    for (INT_PTR i = 0; i < m_traces.GetSize(); ++i) {
        RZTrace* pTrace = m_traces[i];
        // Records that did not change cost no call. A text of "2" with a number of 4 is sent; "2"
        // with 2 is skipped.
        if (std::atoi(pTrace->m_strLevel) == pTrace->m_nLevel)
            continue;
        // The same rule as in Refresh: a level outside 0 to 5 is sent as 0.
        if (pTrace->m_nLevel < 0 || pTrace->m_nLevel > 5)
            pTrace->m_nLevel = 0;
        if (!SetBOTraceLevel(pTrace->m_strBOName, pTrace->m_nLevel))
            return 0;
        // The text is brought up to date after the server has taken the level, so a later Save
        // skips this record, while a record that failed is tried again.
        pTrace->m_strLevel = Decimal(pTrace->m_nLevel);
    }

    // Iupdate comes last, after all values have been set, and is not reached if one of the steps
    // before it failed.
    return GuardedCall("QVConfig->Iupdate failed", CallVariant::Pattern, [&] { m_pConfig->Iupdate(); }) ? 1 : 0;
}

CString CRZConfig::GetDBIdleTimeOut(int force)
{
    // A value already held is returned without a call unless forced, and an empty one is asked for
    // again each time. The method does not need a Refresh first. If the server cannot be asked,
    // the caller gets the old value.
    if ((!m_strDBIdleTimeOut.IsEmpty() && !force) || m_bDead || is_dead() || CORBA::is_nil(m_pConfig.in()))
        return m_strDBIdleTimeOut;
    IdlStubs::ConfigAttrValueArray keys;
    Put(keys, "DB_CONNECTIVITY", "IDLE_TIMEOUT");
    std::unique_ptr<IdlStubs::ConfigAttrValueArray> reply;
    // The member changes only after a complete answer, so a failed request leaves the earlier
    // value in place.
    if (GuardedCall(kGetContext, CallVariant::Pattern, [&] { reply.reset(m_pConfig->IgetAttrValue(keys)); }) && reply &&
        reply->length() >= 1)
        m_strDBIdleTimeOut = ReplyValue(*reply, 0);
    return m_strDBIdleTimeOut;
}

int CRZConfig::GetBOTraceLevel(const CString& strBusObj)
{
    if (CORBA::is_nil(m_pFlowTracing.in()) || is_dead())
        return 0;
    // A failed request and a missing interface also give 0, so a caller cannot tell them from a
    // level of 0.
    int level = 0;
    if (!GuardedCall("QVConfig->GetBOTraceLevel failed", CallVariant::Pattern,
                     [&] { level = m_pFlowTracing->IgetBusObjFlowTraceLevel(strBusObj); }))
        return 0;
    return level;
}

int CRZConfig::SetBOTraceLevel(const CString& strBusObj, int level)
{
    if (CORBA::is_nil(m_pFlowTracing.in()) || is_dead())
        return 0;
    // The level is sent as given. Save brings it into the range 0 to 5 before it calls this; other
    // callers have to do so themselves.
    return GuardedCall("QVConfig->SetBOTraceLevel failed", CallVariant::Pattern,
                       [&] { m_pFlowTracing->IsetBusObjFlowTraceLevel(strBusObj, level); })
               ? 1
               : 0;
}

} // namespace srvlink2
