// The data managers: the object cache of one project (project mode) or of
// one server session (server mode) through which the tools reach every
// repository object; their instances, the log-on to the console or to a
// server, the change notices that reach the tools' windows through the
// update worker, the business object definition cache, and the caches of
// maps and native maps, collaboration templates and collaborations. The
// caches of connectors and relationships stand here as empty steps.
#pragma once

#include <srvlink2/srvlink2_export.h>
#include <srvlink2/updatecallback.h>

#include <srvlink/qvobjtype.h>

#include <afx/carray.h>
#include <afx/clist.h>
#include <afx/cmap.h>
#include <afx/cmapstringtoptr.h>
#include <afx/cmapstringtostring.h>
#include <afx/cobject.h>
#include <afx/cstring.h>
#include <afx/cstringarray.h>
#include <afx/cstringlist.h>
#include <afx/cwnd.h>
#include <afx/cwordarray.h>
#include <win/afxmt.h>
#include <win/wintypes.h>

#include <IdlStubs.hh>

#include <atomic>
#include <functional>
#include <memory>
#include <thread>

namespace srvlink2 {

class CallbackActivation;
class CRZBusObjDef;
class CRZColObj;
class CRZMap;
class CRZObj;
class CRZOrrisantMap;
class CRZServer;
class CRZTemplate;
class ZtCommsException;

// Window messages of the data managers to the tools' windows.
inline constexpr UINT WM_DM_UPDATEOBJECT = WM_USER + 100; // sent: kind, CRZObj*
inline constexpr UINT WM_DM_DELETEOBJECT = WM_USER + 101; // sent: kind, CRZObj*
inline constexpr UINT WM_DM_CREATEOBJECT = WM_USER + 103; // sent: kind, CRZObj*
// Posted to the windows registered for a server, and for all objects, when
// its session is gone: 2, the server object.
inline constexpr UINT WM_RZ_SERVER_DISCONNECTED = WM_USER + 104;
inline constexpr UINT WM_DM_STATECHANGE = WM_USER + 105;  // sent: kind, CRZObj*
inline constexpr UINT WM_DM_REPOSDROPPED = WM_USER + 106; // posted: 2, the server object
inline constexpr UINT WM_DM_CLOSEBO = 10696;              // sent: project (UCS-2), name
inline constexpr UINT WM_DM_DELETEMSG = 10698;            // posted: length, name (a new copy the receiver frees)
inline constexpr UINT WM_DM_REFRESHMSG = 10699;           // sent: project, name
inline constexpr UINT WM_DM_NEWBO = 10700;                // sent: length, name

// One map of a map listing: name, version and structure version (a
// project's listing fills the name only).
struct SRVLINK2_EXPORT MapIdentity {
    CString m_strName;
    CString m_strVersion;
    CString m_strStructureVersion;
};
using MapIdentityArray = CArray<MapIdentity, MapIdentity&>;

// One change notice: what happened (-1 none, 0 added, 1 modified, 2
// deleted, 3 repository dropped), to which object of which project.
class SRVLINK2_EXPORT UpdateObject {
public:
    static constexpr int kMaxValue = 255; // characters kept of each value

    UpdateObject() = default;
    // Parses a notice text: ":A"/":M"/":D", "-j<project>", "-o<object>",
    // "-t<console type code>".
    explicit UpdateObject(const char* text);

    // The kind of a console type code (text), of a server type code, and
    // the run state of a server state code.
    static _E_QvObjType getQvType(const char* code);
    static _E_QvObjType getQvType(int code);
    static _E_QvObjState getQvState(int code);

    int m_nAction = -1;
    _E_QvObjType m_eType = static_cast<_E_QvObjType>(0);
    CString m_strObject;
    CString m_strProject;
    int m_nState = 0;
};

// The hidden window of the default data manager that receives the console's
// notice texts (WM_SETTEXT) in this process.
class SRVLINK2_EXPORT CNWindow : public CWnd {
public:
    BOOL CreateNoticeWindow();

protected:
    afx_msg LRESULT OnNoticeText(WPARAM, LPARAM text);
    DECLARE_MESSAGE_MAP()
};

class SRVLINK2_EXPORT CDataManager : public CObject, public UpdateCallbackOwner {
public:
    ~CDataManager() override;
    CDataManager(const CDataManager&) = delete;
    CDataManager& operator=(const CDataManager&) = delete;

    // --- Instances ---

    // The process-wide default data manager, made on first call.
    static CDataManager* InitInstance();
    // The data manager of a project, made and filled on first call.
    static CDataManager* InitInstance(const char* project);
    static CString& GetLPWord() { return LOCAL_PROJECT; }
    void SetCurrentProjectName(const CString& strName, bool bReload);
    CString GetCurrentProjectName() const { return m_strProject; }
    void Refresh();
    void Refresh(_E_QvObjType kind);
    // How many times Refresh() reloaded the caches.
    int GetRefreshCount() const { return m_nRefreshes; }
    void ReleaseDefs();
    CStringArray* RetrieveObjectNames(_E_QvObjType kind);
    static CString GetLastErrorMsg();
    const CString& GetClientId() const override { return m_strClientId; }

    // The session this manager serves (owned); null in project mode.
    CRZServer* GetServer() const { return m_pServer; }

    // Error reports, passed to the server object when there is one.
    void onCommsError(int, CString command, const ZtCommsException& e);
    void onCorbaError(int quiet, const char* command, CORBA::SystemException& e);
    void onHBXError(int quiet, const char* command, IdlStubs::IQvServerError& e);
    void onHBXError(int quiet, const char* command, IdlStubs::IZtServerException& e);

    // --- Log-on and connection ---

    // Logs on to the console: connects unless connected and registers the
    // default data manager's notice window. The console's notices reach the
    // default data manager's queue only through the bridge's notice handler
    // (installed with the default data manager and again here).
    static int LogToSysdesk();
    static int LogToSysdesk(CString serviceName, int port);
    // Connects this manager to a server, subscribes its update callback and
    // starts its update worker; 1 when connected.
    int LogToServer(const char* server, const char* user, const char* password);
    // Whether the console connection is up; starts the default worker.
    // Once the tool has started the console bridge (ztSysdesk::init, or
    // init_Security in a project installation) it asks
    // ztSysdesk::isConnected(); a tool that never started the bridge (the
    // server-only tools) keeps reporting a connection, so that its
    // server-mode objects are not dead for lack of a console.
    static int IsConnected();
    // Replaces what IsConnected asks (an empty probe: the console); returns
    // the previous probe.
    static std::function<bool()> SetConnectionProbe(std::function<bool()> probe);
    static void Disconnect(bool);
    static void ShutDown(int);
    static void StopAllThreadsInAllDataManagers();
    // Stops this manager's update worker and waits for it to end.
    void StopAllThreads();
    // Posts WM_RZ_SERVER_DISCONNECTED to the windows registered for this
    // manager's server and for all objects; the second form names the lost
    // session (a session made outside the data managers).
    void DisconnectFromServer();
    void DisconnectFromServer(CRZServer* pServer);
    bool IsWorkerRunning() const { return m_worker.joinable(); }

    // --- Change notices and windows ---

    // Queues a notice for the update worker (the console bridge's callback
    // and the notice window call it; so does the server's update callback).
    void QueueNotice(std::unique_ptr<UpdateObject> notice);
    void QueueNoticeText(const char* text);
    void OnServerNotice(const IdlStubs::ObjectUpdateInfo& info) override;
    CNWindow& GetNoticeWindow() { return m_wndNotice; }
    int m_bRegisterWindow = 1;

    void UniteObject(CRZObj* object, CWnd* window);
    void DisbandObject(CRZObj* object, CWnd* window);
    void OnCreateObject(_E_QvObjType kind, CRZObj* object);
    void OnUpdateObject(_E_QvObjType kind, CRZObj* object);
    void OnDeleteObject(_E_QvObjType kind, CRZObj* object);
    void OnObjectStateChange(_E_QvObjType kind, CRZObj* object);
    void OnReposDropped(_E_QvObjType kind, CRZObj* object);
    void SendRefreshMsg(CString name);
    void SendDeleteMsg(CString name);

    // --- Objects ---

    CRZObj* GetObjectA(_E_QvObjType kind, const char* name, int refresh);
    int IsValidObject(_E_QvObjType kind, const char* name);

    // --- Maps and native maps (cdatamanager_maps.cpp) ---
    // The map objects returned are owned by the cache unless noted.

    // Lists the project's maps from the console when force is non-zero or
    // nothing was listed yet; the names that listings added.
    CStringList* RefreshMaps(int force);
    // The cached map after a listing that is made only once.
    CRZMap* GetMap(CString strName);
    // The cached map, listing again on a miss; null without the console.
    CRZMap* GetRZMap(CString strName, CString strVersion);
    // A map object for a new map of the project, cached (not listed).
    CRZMap* NewRZMap(CString strName, CString strVersion);
    // Tells the console the map is deleted and forgets it (the object is
    // not deleted); 1 done.
    int DeleteMap(const char* pszName, CString strVersion, int fromServer);
    // A copy of the map source named target; null when nothing was copied
    // (a copy whose text could not be stored is discarded).
    CRZMap* CopyMap(CString strSource, CString strTarget);
    CRZMap* CopyMapFromAnotherServer(CDataManager* pOther, CString strSource, CString strTarget);
    void ReleaseMaps();
    // Lists again, then the identities of the last listing.
    MapIdentityArray* GetAllNativeMapNames();
    // A new native map object (the caller owns it) for an empty definition
    // made on the server, or for the server's definition; null on failure.
    CRZOrrisantMap* CreateEmptyNativeMap(const char* pszName, const char* pszVersion);
    CRZOrrisantMap* GetNativeMap(const char* pszName, const char* pszVersion);
    // The names of the native maps the server relates to a business object,
    // in one array of the library that every call refills; null on failure.
    CStringArray* GetSomeNativeMapNames(CString strBusObj, int relation);
    // The maps of the map service with these source and destination
    // business objects; 0 after a reported error (outputs untouched).
    int GetMapsBySignature(CStringArray* pSources, CStringArray* pDestinations, CStringArray& names,
                           CStringArray& seconds);

    // --- Collaboration templates (cdatamanager_templates.cpp) ---

    using ObjectMap = CMap<CString, const char*, CRZObj*, CRZObj*>;
    ObjectMap* GetTemplates(int force);
    // Lists the project's templates from the console (a listing replaces
    // the whole cache: templates held from before are deleted).
    BOOL RefreshTemplates(int force);
    // The cached template of that name, or null.
    CRZTemplate* GetTemplate(const char* pszName);
    bool GetAllTemplateNames(CStringArray& names, bool refresh);
    // The server's templates with flag 1 for those whose structure version
    // is not "2.0.0" (they need converting).
    bool GetAllTemplateNamesWithConvertFlag(CStringArray& names, CWordArray& flags);
    // A project template at the location the console gives, cached; a
    // cached one is returned as it is.
    CRZTemplate* AddTemplate(const CString& strName, const CString& strVersion, const CString& strDescription,
                             const CString& strTranLevel, const CString& strPackageName, const CString& strParent);
    // A template created in the server's repository with these ports
    // (port name to CRZBORef*), subscribed verbs ("port.n" to verb) and
    // property values; not saved.
    CRZTemplate* AddTemplate(const CString& strName, const CString& strVersion, const CString& strDescription,
                             const CString& strTranLevel, const CMapStringToPtr& ports, const CMapStringToString& verbs,
                             const CMapStringToString& properties);
    CRZTemplate* cloneTemplate(const CString& strNewName, const CString& strDescription, CRZTemplate* pSource);
    CRZTemplate* CopyTemplate(const CString& strSource, const CString& strNewName, const CString& strDescription);
    CRZTemplate* CopyTemplateFromAnotherServer(CDataManager* pSource, const CString& strSource,
                                               const CString& strNewName);
    // Removes the template from the cache and deletes it (with onServer
    // non-zero also on the server); 1 on success and for an unknown name.
    BOOL DeleteTemplate(const CString& strName, int onServer);
    void ReleaseTemplates();

    // --- Collaborations (cdatamanager_collabs.cpp) ---

    ObjectMap* GetCollaborations(int force);
    // Lists the server's collaborations (never "EmailCollaboration"); later
    // listings only add.
    CStringList* RefreshCollaborations(int force);
    // The cached collaboration of that name, or null.
    virtual CRZColObj* GetColObj(const char* pszName);
    // Creates the collaboration on the server and caches it.
    CRZColObj* CreateColObj(const char* pszTemplate, const char* pszName);
    // Caches the object unless its name is cached already.
    void AddColObj(CRZColObj* pObject);
    CRZColObj* AddColObj(const char* pszTemplate, const char* pszName);
    // Forgets the collaboration and, with onServer non-zero, deletes it on
    // the server (refused while it runs or is paused).
    BOOL DeleteColObj(const char* pszName, int onServer);
    void ReleaseCollaborations();

    // --- Business object definitions ---

    CRZBusObjDef* GetBO(CString name, int create, int refresh);
    CRZBusObjDef* CreateNewBODef(CString name);
    void RenameNew(CString newName, CRZBusObjDef* def);
    CString RenameOld(CString newName, CRZBusObjDef* def);
    void ReleaseBODefs();
    void ReleaseSelectedBODefs();
    int RefreshBODef(const CString& name);
    void RefreshBODefs(bool all);
    CStringList* RefreshBONames(int force);
    CStringList* RefreshFilterBONames(int force);
    // The cached relationship definitions by name (CRZRelationDef*); null
    // until the relationship cache fills it.
    virtual CMapStringToPtr* GetRelationshipDefs(int refresh);
    // Moves the cached definition to its new name.
    virtual void RelNameChanged(const CString& strOld, const CString& strNew);
    int DeleteBO(CString name, int onServer);
    CMapStringToPtr* GetBODefs(int force);
    void AddWindowHandle(HWND window, CString name);
    void RemoveView(CString name, HWND window);
    long CloseBO(CString name, HWND window);

    // --- Where-used queries (cdatamanager_whereused.cpp) ---
    // Each appends to list (never emptying it first).

    // The connectors / collaborations the server says support the business
    // object; 0 without a server object.
    int find_connectors_support_bo(const CString& name, CArray<CString, CString&>* list);
    int find_collaborations_using_bo(const CString& name, CArray<CString, CString&>* list);
    // The cached collaborations with a port bound to the connector; 1 when
    // one was found.
    int find_collaborations_using_connector(const CString& connector, CArray<CString, CString&>* list);
    // The cached definitions with an attribute typed by name (each once).
    void find_bos_using_bo(const CString& name, CArray<CString, CString&>* list);
    // 1 when a working attribute of the cached definition user has the type
    // used (exactly); no attribute is loaded.
    int is_bo1_using_bo2(const CString& user, CString used);
    // The definitions that exist in memory alone and use name.
    void FindLocalsUsingBO(CString name, CArray<CString, CString&>* list);
    // Removes from each named definition every attribute typed by name;
    // always 1.
    int DeleteDeptAttrs(CArray<CString, CString&>* names, CString& name);

    static CString LOCAL_PROJECT;
    static CDataManager LocalManager;
    static CRZObj* s_allObjects;

protected:
    CDataManager();
    void ReleaseServerDefs();
    void ReleaseServerBODefs();

    // The caches of other classes: steps of Refresh and ReleaseDefs.
    void GetProjects(int) {}
    void RefreshConnectors(int) {}
    void RefreshRelationshipDefinitions(int) {}
    void ReleaseProjects() {}
    void ReleaseConnectors() {}
    void ReleaseRelationshipDefs() {}

private:
    friend class CMultiDataManager;
    friend class CHbxDataManager;
    friend struct DataManagerWorker;

    // The browsers' filter (name pattern, top level only) over a name list.
    CStringList* FilterBONames(CStringList* names, int force);

    // The map of a copy: the source's text with the map renamed target,
    // stored as a new map of this data manager.
    CRZMap* CopyMapText(CRZMap* pSource, const CString& strTarget);
    CRZTemplate* CopyTemplateText(CRZTemplate* pSource, const CString& strNewName, const CString& strDescription);
    // Caches a template under the name unless a template is cached there.
    void CacheTemplate(const CString& strName, CRZTemplate* pTemplate);

    // Starts the update worker unless it runs already.
    void StartWorker();
    // Sends a message to a tool's window on the thread that runs the
    // windows; from the worker it waits there, and gives up when stopped.
    LRESULT SendToWindow(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam);
    void SendToRegistered(UINT message, _E_QvObjType kind, CRZObj* object);
    // Takes the notices out of the queue.
    void TakeNotices(CList<UpdateObject*, UpdateObject*>& out);
    void Dispatch(const UpdateObject& notice);
    static void UpdateWorker(CDataManager* dm);
    void RemoveName(CStringList& list, const CString& name);

    int m_bDefsLoaded = 0;
    int m_bNamesLoaded = 0;
    CRZServer* m_pServer = nullptr;
    CList<UpdateObject*, UpdateObject*> m_lstQueue;
    CString m_strClientId;
    HANDLE m_hEvent = nullptr;
    CCriticalSection m_csQueue;
    std::atomic<int> m_bStop{0};
    CNWindow m_wndNotice;
    CString m_strProject;
    CMap<CRZObj*, CRZObj*, CList<HWND, HWND>*, CList<HWND, HWND>*> m_mapObjWindows;
    IdlStubs::IobjectUpdateCallback_var m_pUpdateCallback;
    std::unique_ptr<CallbackActivation> m_pUpdateService;
    std::thread m_worker;
    CMapStringToPtr m_mapBODefs;
    CMapStringToPtr m_mapBOWindows;
    CStringList m_lstBONames;
    CStringList m_lstFilteredBONames;
    CMapStringToPtr m_mapMaps;
    int m_bMapsLoaded = 0;
    MapIdentityArray m_aMapIdentities;
    CStringList m_lstMapNames;
    ObjectMap m_mapTemplates;
    ObjectMap m_mapCollaborations;
    CStringList m_lstCollaborationNames;
    std::atomic<int> m_nRefreshes{0};
};

// One data manager per server, for tools that work with several servers.
class SRVLINK2_EXPORT CMultiDataManager : public CDataManager {
public:
    CMultiDataManager();
    ~CMultiDataManager() override;

    // The manager whose server is pServer; the default manager when no
    // CMultiDataManager exists; null when none serves it.
    static CDataManager* GetDataManager(CRZServer* pServer);
    static CDataManager* GetDataManager(const char* serverName);
    static CRZServer* GetServer(const char* serverName);
    static void DisbandFromObject(CWnd* window);
};

// The library's printf-style message box (OK button): the text is
// formatted per call (at most 2047 characters; longer texts are cut) and
// shown with AfxMessageBox; returns the box's result.
SRVLINK2_EXPORT int DMMessageBox(const char* pszFormat, ...) __attribute__((format(printf, 1, 2)));

} // namespace srvlink2
