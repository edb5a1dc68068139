// CRZServer: one session with one integration server. It binds the server's
// root object by name, opens a repository session for a user, refuses a
// server older than the tools, fetches the services the repository objects
// need, registers a domain-state callback with the server, and closes all
// of it on disconnect, abort and shutdown. Every repository object of the
// session points to it as its owning server; the session points to itself.
#pragma once

#include <srvlink2/crzobj.h>
#include <srvlink2/objref.h>
#include <srvlink2/srvlink2_export.h>

#include <afx/carray.h>
#include <afx/clist.h>
#include <afx/cstring.h>
#include <afx/cstringarray.h>

#include <IdlStubsFwd.hh>

#include <memory>

class BusinessObject;
class CMapStringToPtr;
class CPtrList;

namespace srvlink2 {

class CallbackActivation;
class CDataManager;
class CEventInfo;
class CPointEventType;
class CRZBusObjDef;
class CRZColObj;
class CRZOrrisantMap;
class CRZRelationDef;
class CRZRelService;
class CRZTranslator;
class DomainStateRegistration;

// One collaboration and one of its ports.
class SRVLINK2_EXPORT CollObjNamePortName {
public:
    CollObjNamePortName() = default;
    CollObjNamePortName(const CString& strCollab, const CString& strPort) : m_strCollab(strCollab), m_strPort(strPort)
    {}
    CollObjNamePortName(const CollObjNamePortName&) = default;
    CollObjNamePortName& operator=(const CollObjNamePortName&) = default;
    ~CollObjNamePortName() = default;

    CString m_strCollab;
    CString m_strPort;
};

// One entry of the session's time-zone table.
struct _S_TZDesc {
    const char* gmtName;
    const char* shortId;
    const char* zoneId;
    double hours;
    const char* displayName;
};

class SRVLINK2_EXPORT CRZServer : public CRZObj {
    DECLARE_DYNAMIC(CRZServer)
public:
    // The version the tools report and a server must not be older than.
    static constexpr const char* kToolsVersion = "4.2.1.0";

    explicit CRZServer(const CString& strName);

    // Compares two version texts part by part, numerically ("10.0" is newer
    // than "4.1.0"; a missing part counts 0): <0, 0 or >0.
    static int CompareVersions(const char* pszLeft, const char* pszRight);
    // The leading decimal number of a text (blanks and a sign allowed); 0
    // when there is none.
    static long LeadingNumber(const char* pszText);
    ~CRZServer() override;

    // Connection and lifecycle.
    int connect(const CString& strUser, const CString& strPassword);
    int disconnect();
    // Makes the object the one of another server: a session with the
    // server it named ends (one the console's silence kept from closing is
    // forgotten), and the next connect binds the new name.
    void Retarget(const CString& strName);
    int abort();
    void shutdown(int immediate);
    void RemoveListener();
    int Ping();
    int refresh();
    void reset_all_co_orb_ptrs();
    int is_connected() const { return m_bConnected; }
    CString Iversion() const { return m_strServerVersion; }
    CString ImessageSystem() const { return m_strMessaging; }
    CString IstartupTime() const { return m_strUpTime; }
    CString IgetLocale() const { return m_strLocale; }
    IdlStubs::IEngine_ptr GetIEngine() const { return m_pEngine.in(); }
    IdlStubs::IReposSession_ptr GetISession() const { return m_pSession.in(); }
    IdlStubs::IMapService_ptr GetMapService() const { return m_pMapService.in(); }
    IdlStubs::IUtilityService_ptr GetUtilityService() const { return m_pUtilityService.in(); }
    int IsValid(CRZObj* pObj);
    CString ItotalMemory();
    CString IfreeMemory();
    int ChangePassword(const char* pszUser, const char* pszOld, const char* pszNew);

    // The user's password; set by the data manager before connect, wiped
    // on disconnect and destruction, never logged or shown.
    void SetPassword(const CString& strPassword);
    bool HasPassword() const { return !m_strPassword.IsEmpty(); }

    // Services and lookups.
    CRZRelService* GetRelService();
    CRZRelService* GetRelService(CRZRelationDef* pDef, int force);
    int RefreshRelService();
    CRZTranslator* IGetTranslator();
    int GetTypeOfBoundObj(CString strName);
    int IloadCollaboration(const CString& strName);
    int IunloadCollaboration(const CString& strName, int flag);
    CString IloadBO(CString strText);
    CString IsaveBO(CString strText);
    CStringArray* GetBOSpecs(CStringArray* pNames);
    bool GetDiagramModelVersion(CString& strVersion);
    int FindConnectorsSupportBO(const CString& strBO, CArray<CString, CString&>* pConnectors);
    int FindCollabsUsingBO(const CString& strBO, CPtrList* pOut, CString strExcluded);
    int IsCollaborationObj(CString strName);
    CRZColObj* GetCollaborationObj(CString strName);
    CRZOrrisantMap* GetNativeMap(CString strName, const char* pszVersion);
    CDataManager* GetDataManager();
    int FindMaps(const char* pszSource, const char* pszDestination, CList<CRZObj*, CRZObj*>* pOut);
    CMapStringToPtr* GetBODefs(int force);
    CRZBusObjDef* GetBODef(CString strName);
    IdlStubs::ISubmission_ptr GetSubmissionManager();
    int CheckAccessControlForSubmission();
#if SUITE_EARLIER_GENERATION
    // Cancels a waiting event on the server: the cancelled event's record
    // (the caller owns it), or null on failure (worded into pError when
    // given, else reported).
    CEventInfo* CancelWaitingEvent(CString& strIdent1, CString& strIdent2, int nIdent3, CString* pError);
#else
    int CancelWaitingEvent(CString& strIdent1, CString& strIdent2, int nIdent3, CString* pError);
#endif

    // Failed events.
    int GetQueryParams(CString strFilter, CStringArray& first, CStringArray& second, CStringArray& third,
                       CStringArray& fourth);
    int GetEventTableColumnNames(CString& c1, CString& c2, CString& c3, CString& c4, CString& c5);
    int QueryNumFailedEvents(CList<CPointEventType*, CPointEventType*>* pFilters, CString strFrom, CString strTo,
                             long status, int& count);
    int QueryFailedEvents(CList<CPointEventType*, CPointEventType*>* pFilters, CString strFrom, CString strTo,
                          long status, CList<CEventInfo*, CEventInfo*>* pOut);
    int LoadBusObjOfEvent(CEventInfo* pEvent);
    BusinessObject* GetBusObjOfEvent(CString& strIdent1, CString& strIdent2, int nIdent3, CString* pError);
    void CleanupFailedEvents(CList<CEventInfo*, CEventInfo*>* pEvents);
    CString FormatBO(CString strText);
    long ResubmitEvent(CString& strIdent1, CString& strIdent2, int nIdent3, long longValue, int intValue, int flowTrace,
                       CString* pError);
    int DiscardEvent(CString& strIdent1, CString& strIdent2, int nIdent3, CString* pError);

    // Time zones.
    CString GetTimeZone(int which);
    static CString GetTimeZoneLongName(const char* pszShortId, int detailed);
    static CString GetTimeZoneShortName(const char* pszZoneId);
    static CString ParseTimeZone(CString strText);
    static const _S_TZDesc* GetTimeZoneTable(); // 32 entries
    static constexpr int kTimeZoneCount = 32;

    // Whether the domain-state callback has been registered with the server
    // (waits up to timeoutMs for the registration thread).
    bool WaitListenerRegistered(int timeoutMs);

    CString m_strUser;
    // The business object browsers' filter: by name pattern, and top-level
    // definitions only.
    int m_bBOFilterPattern = 0;
    CString m_strBOFilterPattern;
    int m_bBOFilterTopLevel = 0;

protected:
    // Releases every server reference and the services made from them.
    void ReleaseReferences();
    void DeleteServices();

private:
    friend struct CRZServerAccess;

    CRZRelService* m_pRelService = nullptr;
    CString m_strServerVersion;
    CString m_strMessaging;
    CString m_strUpTime;
    CString m_strLocale;
    int m_bConnected = 0;
    ObjRef<IdlStubs::IEngine_ptr> m_pEngine;
    ObjRef<IdlStubs::IReposSession_ptr> m_pSession;
    ObjRef<IdlStubs::ISubmission_ptr> m_pSubmission;
    ObjRef<IdlStubs::IUtilityService_ptr> m_pUtilityService;
    ObjRef<IdlStubs::IMapService_ptr> m_pMapService;
    CRZTranslator* m_pTranslator = nullptr;
    CRZRelService* m_pDefRelService = nullptr;
    CString m_strPassword;
    CString m_strCreated;
    ObjRef<IdlStubs::IDomainStateManager_ptr> m_pDomainStateManager;
    std::shared_ptr<CallbackActivation> m_pCallback;
    // The domain-state registration as the server holds it (always set).
    std::unique_ptr<IdlStubs::DomainStateListener> m_pListener;
    std::unique_ptr<IdlStubs::DomainStateListenerId> m_pListenerId;
    std::unique_ptr<DomainStateRegistration> m_pCallbackThread;
};

} // namespace srvlink2
