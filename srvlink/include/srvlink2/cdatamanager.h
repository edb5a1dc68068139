// The data managers: the object cache of one project (project mode) or of
// one server session (server mode) through which the tools reach every
// repository object; their instances, the log-on to the console or to a
// server, the change notices that reach the tools' windows through the
// update worker, the business object definition cache, and the caches of
// maps and native maps, collaboration templates, collaborations and
// connectors, of relationship definitions, projects and repository blobs,
// and the generic operations by kind.
#pragma once

#include <srvlink2/dependencylist.h>
#include <srvlink2/idatamanager.h>
#include <srvlink2/srvlink2_export.h>
#include <srvlink2/objref.h>
#include <srvlink2/updatecallbackowner.h>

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
#include <afx/cwordarray.h>
#include <win/afxmt.h>
#include <win/winuser.h>
#include <win/wintypes.h>

#include <IdlStubsFwd.hh>

#include <atomic>
#include <functional>
#include <memory>
#include <thread>

namespace srvlink2 {

class CallbackActivation;
class CRZBusObjDef;
class CRZColObj;
class CRZConnectorXML;
class CRZDBConnections;
class CRZMap;
class CRZObj;
class CRZOrrisantMap;
class CRZProject;
class CRZRelationDef;
class CRZRelGlobalDefaults;
class CRZReposBlob;
class CRZServer;
class CRZTemplate;
class QvProperty;
class ZtCommsException;
struct _S_ConnBO;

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

#if SUITE_EARLIER_GENERATION
    // The earlier generation also queues the server's domain-state notices:
    // 1 for a record made from one (its new state in m_nState). Its records
    // name no project: every notice is the server's.
    int m_nStateNotice = 0;
#endif
    int m_nAction = -1;
    _E_QvObjType m_eType = static_cast<_E_QvObjType>(0);
    CString m_strObject;
#if !SUITE_EARLIER_GENERATION
    CString m_strProject;
#endif
    int m_nState = 0;
};

// The earlier generation keeps this class, under another name, as the
// caches its data manager is built on, and gives this name to that manager,
// the server-only one (chbxdatamanager.h).
// generation Srvlink renames CDataManager to CDataManagerBase
class SRVLINK2_EXPORT CDataManager : public CObject, public IDataManager, public UpdateCallbackOwner {
public:
    ~CDataManager() override;
    CDataManager(const CDataManager&) = delete;
    CDataManager& operator=(const CDataManager&) = delete;

    // --- Instances ---

    // The process-wide default data manager, made on first call.
    static CDataManager* InitInstance();
#if !SUITE_EARLIER_GENERATION
    // The data manager of a project, made and filled on first call. (The
    // earlier generation has no project data managers.)
    static CDataManager* InitInstance(const char* project);
#endif
#if !SUITE_EARLIER_GENERATION
    // (The earlier generation has no local project and names none.)
    static CString& GetLPWord()
    {
        return LOCAL_PROJECT;
    }
#endif
#if !SUITE_EARLIER_GENERATION
    void SetCurrentProjectName(const CString& strName, bool bReload);
#endif
#if !SUITE_EARLIER_GENERATION
    CString GetCurrentProjectName() const
    {
        return m_strProject;
    }
#endif
    void Refresh() override;
    void Refresh(_E_QvObjType kind) override;
    // How many times Refresh() reloaded the caches.
    int GetRefreshCount() const
    {
        return m_nRefreshes;
    }
    void ReleaseDefs() override;
#if !SUITE_EARLIER_GENERATION
    // (The earlier generation lists nothing of the console's.)
    CStringArray* RetrieveObjectNames(_E_QvObjType kind);
    static CString GetLastErrorMsg();
#endif
    const CString& GetClientId() const override
    {
        return m_strClientId;
    }

    // The session this manager serves (owned); null in project mode.
    CRZServer* GetServer() const override
    {
        return m_pServer;
    }

    // Error reports, passed to the server object when there is one.
#if !SUITE_EARLIER_GENERATION
    // (The earlier generation talks to no console: no console failures.)
    void onCommsError(int, CString command, const ZtCommsException& e);
#endif
    void onCorbaError(int quiet, const char* command, CORBA::SystemException& e) override;
    void onHBXError(int quiet, const char* command, IdlStubs::IQvServerError& e) override;
    void onHBXError(int quiet, const char* command, IdlStubs::IZtServerException& e) override;

    // --- Log-on and connection ---

    // Logs on to the console: connects unless connected and registers the
    // default data manager's notice window. The console's notices reach the
    // default data manager's queue only through the bridge's notice handler
    // (installed with the default data manager and again here).
#if !SUITE_EARLIER_GENERATION
    static int LogToSysdesk();
    static int LogToSysdesk(CString serviceName, int port);
#endif
    // Connects this manager to a server, subscribes its update callback and
    // starts its update worker; 1 when connected.
    int LogToServer(const char* server, const char* user, const char* password) override;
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
    void StopAllThreads() override;
    // Posts WM_RZ_SERVER_DISCONNECTED to the windows registered for this
    // manager's server and for all objects; the second form names the lost
    // session (a session made outside the data managers).
    void DisconnectFromServer() override;
    void DisconnectFromServer(CRZServer* pServer);
    bool IsWorkerRunning() const override
    {
        return m_worker.joinable();
    }

    // --- Change notices and windows ---

    // Queues a notice for the update worker (the console bridge's callback
    // and the notice window call it; so does the server's update callback).
    void QueueNotice(std::unique_ptr<UpdateObject> notice);
    void QueueNoticeText(const char* text);
    void OnServerNotice(const IdlStubs::ObjectUpdateInfo& info) override;
    // The window under which the console knows this process (the
    // reporter's notice window, cnwindow.h); null headless.
    static HWND GetNoticeWindow();
    int m_bRegisterWindow = 1;

    // The windows that hear of an object's changes (a null object: of all
    // objects), by handle or as a tool's window (idatamanager.h).
    using IDataManager::DisbandObject;
    using IDataManager::UniteObject;
    void UniteObject(CRZObj* object, HWND hWnd) override;
    void DisbandObject(CRZObj* object, HWND hWnd) override;
    void OnCreateObject(_E_QvObjType kind, CRZObj* object) override;
    void OnUpdateObject(_E_QvObjType kind, CRZObj* object) override;
    void OnDeleteObject(_E_QvObjType kind, CRZObj* object) override;
    void OnObjectStateChange(_E_QvObjType kind, CRZObj* object) override;
    void OnReposDropped(_E_QvObjType kind, CRZObj* object) override;
    void SendRefreshMsg(CString name) override;
    void SendDeleteMsg(CString name) override;

    // --- Objects ---

    // The object of that kind and name from its cache (projects, server
    // and business objects may be made); null for an empty name.
    CRZObj* GetObjectA(_E_QvObjType kind, const char* name, int refresh) override;
    // 1 when the object exists and is not dead.
    int IsValidObject(_E_QvObjType kind, const char* name) override;
    // 1 when no cached object of that kind has the name; fetches nothing.
    int IsUnique(_E_QvObjType kind, const char* name) override;
    // Deletes the object through its kind's cache; that cache's result.
    int DeleteObject(_E_QvObjType kind, const char* name, int onServer) override;

    // --- Projects and repository blobs (cdatamanager_projects.cpp) ---

    // The cached project (refreshed as asked), or with create non-zero a
    // new one; null for an empty name.
    CRZProject* GetProject(const char* pszName, int refresh, int create) override;
    // The cached project; no refresh, no creation.
    CRZProject* GetProject(const char* pszName) override;
#if !SUITE_EARLIER_GENERATION
    // The console's project names, listed once per process unless refresh;
    // false (names untouched) when the console failed.
    static bool GetAllSysdeskProjectNames(CStringArray& names, bool refresh);
#endif
    // Adds a bound project for every name the console lists that is not
    // cached (when force or nothing is cached); the projects map.
    ObjectMap* GetProjects(int force) override;
    // Forgets the project (on the server too when onServer and it is not
    // new); 0 when the server is dead or refused.
    int DeleteProject(const char* pszName, int onServer) override;
    void ReleaseProjects() override;
    // Creates and saves an entry of the server's blob store and caches it
    // under component type + id (an entry cached there is returned as it
    // is); null when the server is dead or refused.
    CRZReposBlob* createReposBlob(const CString& strName, const CString& strComponentType,
                                  const IdlStubs::byteArray& data, const CString& strText) override;
    CRZReposBlob* getReposBlob(const CString& strComponentType, const CString& strId) override;
    CMapStringToPtr* getReposBlobs() override
    {
        return &m_mapBlobs;
    }
    void releaseReposBlobs() override;
    // Forgets the cached entry (the server's copy stays); 1 when one was
    // cached, 0 when none or the server is dead.
    int deleteReposBlob(const CString& strComponentType, const CString& strId) override;
    // The database connections object (made by Refresh(16)), or null.
    CRZDBConnections* GetDBConnections() const
    {
        return m_pDBConnections;
    }

    // --- Maps and native maps (cdatamanager_maps.cpp) ---
    // The map objects returned are owned by the cache unless noted.

    // Lists the project's maps from the console when force is non-zero or
    // nothing was listed yet; the names that listings added.
    CStringList* RefreshMaps(int force) override;
    // The cached map after a listing that is made only once.
    CRZMap* GetMap(CString strName) override;
    // The cached map, listing again on a miss; null without the console.
    CRZMap* GetRZMap(CString strName, CString strVersion) override;
    // A map object for a new map of the project, cached (not listed).
    CRZMap* NewRZMap(CString strName, CString strVersion) override;
    // Tells the console the map is deleted and forgets it (the object is
    // not deleted); 1 done.
    int DeleteMap(const char* pszName, CString strVersion, int fromServer) override;
    // A copy of the map source named target; null when nothing was copied
    // (a copy whose text could not be stored is discarded).
    CRZMap* CopyMap(CString strSource, CString strTarget) override;
    CRZMap* CopyMapFromAnotherServer(CDataManager* pOther, CString strSource, CString strTarget);
    void ReleaseMaps() override;
    // Lists again, then the identities of the last listing.
    MapIdentityArray* GetAllNativeMapNames() override;
    // A new native map object (the caller owns it) for an empty definition
    // made on the server, or for the server's definition; null on failure.
    CRZOrrisantMap* CreateEmptyNativeMap(const char* pszName, const char* pszVersion) override;
    CRZOrrisantMap* GetNativeMap(const char* pszName, const char* pszVersion) override;
    // The names of the native maps the server relates to a business object,
    // in one array of the library that every call refills; null on failure.
    CStringArray* GetSomeNativeMapNames(CString strBusObj, int relation) override;
    // The maps of the map service with these source and destination
    // business objects; 0 after a reported error (outputs untouched).
    int GetMapsBySignature(CStringArray* pSources, CStringArray* pDestinations, CStringArray& names,
                           CStringArray& seconds) override;

    // --- Collaboration templates (cdatamanager_templates.cpp) ---

    ObjectMap* GetTemplates(int force) override;
    // Lists the project's templates from the console (a listing replaces
    // the whole cache: templates held from before are deleted).
    BOOL RefreshTemplates(int force) override;
    // The cached template of that name, or null.
    CRZTemplate* GetTemplate(const char* pszName) override;
    bool GetAllTemplateNames(CStringArray& names, bool refresh) override;
    // The server's templates with flag 1 for those whose structure version
    // is not "2.0.0" (they need converting).
    bool GetAllTemplateNamesWithConvertFlag(CStringArray& names, CWordArray& flags) override;
    // A project template at the location the console gives, cached; a
    // cached one is returned as it is.
    CRZTemplate* AddTemplate(const CString& strName, const CString& strVersion, const CString& strDescription,
                             const CString& strTranLevel, const CString& strPackageName,
                             const CString& strParent) override;
    // A template created in the server's repository with these ports
    // (port name to CRZBORef*), subscribed verbs ("port.n" to verb) and
    // property values; not saved.
    CRZTemplate* AddTemplate(const CString& strName, const CString& strVersion, const CString& strDescription,
                             const CString& strTranLevel, const CMapStringToPtr& ports, const CMapStringToString& verbs,
                             const CMapStringToString& properties) override;
    CRZTemplate* cloneTemplate(const CString& strNewName, const CString& strDescription, CRZTemplate* pSource) override;
    CRZTemplate* CopyTemplate(const CString& strSource, const CString& strNewName,
                              const CString& strDescription) override;
    CRZTemplate* CopyTemplateFromAnotherServer(CDataManager* pSource, const CString& strSource,
                                               const CString& strNewName);
    // Removes the template from the cache and deletes it (with onServer
    // non-zero also on the server); 1 on success and for an unknown name.
    BOOL DeleteTemplate(const CString& strName, int onServer) override;
    void ReleaseTemplates() override;

    // --- Collaborations (cdatamanager_collabs.cpp) ---

    ObjectMap* GetCollaborations(int force) override;
    // Lists the server's collaborations (never "EmailCollaboration"); later
    // listings only add.
    CStringList* RefreshCollaborations(int force) override;
    // The cached collaboration of that name, or null.
    CRZColObj* GetColObj(const char* pszName) override;
    // Creates the collaboration on the server and caches it.
    CRZColObj* CreateColObj(const char* pszTemplate, const char* pszName) override;
    // Caches the object unless its name is cached already.
    void AddColObj(CRZColObj* pObject) override;
    CRZColObj* AddColObj(const char* pszTemplate, const char* pszName) override;
    // Forgets the collaboration and, with onServer non-zero, deletes it on
    // the server (refused while it runs or is paused).
    BOOL DeleteColObj(const char* pszName, int onServer) override;
    void ReleaseCollaborations() override;

    // --- Connectors (cdatamanager_connectors.cpp) ---
    // The connector configuration documents of the project, keyed by
    // connector name (case-sensitive) and owned by the cache.

    // Clears the listed flag only: the next RefreshConnectors lists again.
    void clear_cache_connectors() override
    {
        m_bConnectorsLoaded = 0;
    }
    const CMapStringToPtr* GetConnectors(int force) override;
    // Lists the project's connectors from the console when force is non-zero
    // or nothing was listed yet; listings only add. The cached names.
    CStringList* RefreshConnectors(int force) override;
#if !SUITE_EARLIER_GENERATION
    // The cached document after a listing made only once, with its parent
    // project and object name set; GetConnectorXML sets neither.
    CRZConnectorXML* GetConnector(CString strName);
    CRZConnectorXML* GetConnectorXML(CString strName);
    // A document for a new connector at the location the console gives,
    // cached; a cached one is returned as it is. Null without the console.
    CRZConnectorXML* NewRZConnectorXML(const CString& strName, const CString& strTemplate);
    // Takes the caller's document into the cache; false (the document stays
    // the caller's) when it is null or its name is cached already.
    bool SetRZConnectorXML(CRZConnectorXML* pDocument);
    // Forgets the cached document, deleting it when bDelete; always 1.
    BOOL DeleteConnectorXML(const CString& strName, bool bDelete);
#endif
    BOOL DeleteConnector(const CString& strName, int) override;
    void ReleaseConnectors() override;
#if !SUITE_EARLIER_GENERATION
    // Creates the connector in the server's repository with these settings
    // and caches a document for it; null when nothing was created.
    CRZConnectorXML* AddConnector(const CString& strName, const CString& strVersion, int nMaxTranLevel,
                                  const CList<_S_ConnBO*>* pSupportedBOs, const CList<QvProperty*>* pStdProperties,
                                  const CList<QvProperty*>* pAppProperties);
    // Creates a connector named strNewName with the settings of pSource in
    // the repository of pTarget (this manager when null). The source is read
    // first and stays as it is, cached or not.
    CRZConnectorXML* AddConnector(const CString& strNewName, CRZConnectorXML* pSource, CDataManager* pTarget);
#endif

    // --- Business object definitions ---

    CRZBusObjDef* GetBO(CString name, int create, int refresh) override;
    CRZBusObjDef* CreateNewBODef(CString name) override;
    void RenameNew(CString newName, CRZBusObjDef* def) override;
    CString RenameOld(CString newName, CRZBusObjDef* def) override;
    void ReleaseBODefs() override;
    void ReleaseSelectedBODefs() override;
    int RefreshBODef(const CString& name) override;
    void RefreshBODefs(bool all) override;
    CStringList* RefreshBONames(int force) override;
    CStringList* RefreshFilterBONames(int force) override;
    int DeleteBO(CString name, int onServer) override;
    CMapStringToPtr* GetBODefs(int force) override;
    void AddWindowHandle(HWND window, CString name) override;
    void RemoveView(CString name, HWND window) override;
    long CloseBO(CString name, HWND window);

    // --- Relationship definitions (cdatamanager_relationships.cpp) ---

    // Lists the project's relationship definitions from the console (when
    // force or not listed yet); listings only add. The name list. (The
    // earlier generation's definitions are the server's: only its server
    // data manager lists them.)
    CStringList* RefreshRelationshipDefinitions(int force) override;
    // The cached definitions by name (CRZRelationDef*), after a listing.
    CMapStringToPtr* GetRelationshipDefs(int force) override;
    // The cached definition; lists nothing.
    CRZRelationDef* GetRelationshipDef(const CString& strName) override;
    // A new definition of the project at the place the console gives; a
    // cached name: CRZDuplicateEntityException.
    CRZRelationDef* AddRelationshipDef(const CString& strName) override;
    // A copy on the server of the source under the new name (roles without
    // storage and stored procedures); null after a reported failure.
    CRZRelationDef* AddRelationshipDef(CRZRelationDef* pSource, const CString& strNewName) override;
#if !SUITE_EARLIER_GENERATION
    // Renames a cached definition: the console hears the old one was
    // deleted, the definition is saved under the new name.
    bool RenameRelationship(const CString& strOld, const CString& strNew);
    // Forgets (unless keep) and deletes the definition, telling the console
    // when notify; a running definition is refused with keep. 0 when
    // nothing was done.
    BOOL DeleteRelationshipDef(const CString& strName, bool bKeep, bool bNotify);
#endif
    // Moves the cached definition to its new name; a cached new name:
    // CRZDuplicateEntityException.
    void RelNameChanged(const CString& strOld, const CString& strNew) override;
    void ReleaseRelationshipDefs() override;
    // The server's global relationship defaults (held; read again when
    // force); null without a live server or after a reported failure.
    CRZRelGlobalDefaults* GetRelGlobalDefs(int force) override;
    // 1 when the server's definition is active, else 0.
    long IgetRelationshipState(CString strName, CString strVersion) override;
    // --- Dependency data (cdatamanager_dependencies.cpp) ---
    // Queries of the server session's dependency data; each returns a new
    // array that the caller owns with its records (FreeDependencyRecords,
    // FreeDependencyList). Empty without a session, after a reported
    // server error, and for data that does not parse.

    // The objects that use the business object (one level; the kind
    // argument is not used).
    DependencyRecordArray* FindSuperDepsForBO(_E_QvObjType kind, const char* pszName) override;
    // The objects that the business object uses (one level).
    DependencyRecordArray* FindSubDepsForBO(_E_QvObjType kind, const char* pszName) override;
    // The business object (with kind) and, in pre-order, every object of
    // its use tree, each name once (compared ignoring case).
    DependencyElemArray* FindDependantKidsForBusObj(_E_QvObjType kind, const char* pszName) override;
    // The maps that call (bSub) or are called by the native map, each with
    // its related maps as kids; a map that is another listed map's kid is
    // not listed at the top (names compared exactly).
    DependencyElemArray* FindDependantKids(_E_QvObjType kind, const char* pszName, bool bSub) override;
    // --- Where-used queries (cdatamanager_whereused.cpp) ---
    // Each appends to list (never emptying it first).

    // The connectors / collaborations the server says support the business
    // object; 0 without a server object.
    int find_connectors_support_bo(const CString& name, CArray<CString, CString&>* list) override;
    int find_collaborations_using_bo(const CString& name, CArray<CString, CString&>* list) override;
    // The cached collaborations with a port bound to the connector; 1 when
    // one was found.
    int find_collaborations_using_connector(const CString& connector, CArray<CString, CString&>* list) override;
    // The cached definitions with an attribute typed by name (each once).
    void find_bos_using_bo(const CString& name, CArray<CString, CString&>* list) override;
    // 1 when a working attribute of the cached definition user has the type
    // used (exactly); no attribute is loaded.
    int is_bo1_using_bo2(const CString& user, CString used) override;
    // The definitions that exist in memory alone and use name.
    void FindLocalsUsingBO(CString name, CArray<CString, CString&>* list) override;
    // Removes from each named definition every attribute typed by name;
    // always 1.
    int DeleteDeptAttrs(CArray<CString, CString&>* names, CString& name) override;

#if !SUITE_EARLIER_GENERATION
    // (The earlier generation has no local project and no data manager of
    // it.)
    static CString LOCAL_PROJECT;
    static CDataManager LocalManager;
#endif
    static CRZObj* s_allObjects;

protected:
    CDataManager();
    // Whether the members that need a live connection may go on: the
    // console's connection here; the server-only data manager asks its
    // session instead.
    virtual bool ConnectionUp() const
    {
        return IsConnected() != 0;
    }
    void ReleaseServerDefs();
    void ReleaseServerBODefs();

private:
    friend class CMultiDataManager;
    friend class CHbxDataManager;
    friend struct DataManagerWorker;

    // Adds the server's collaborations that are not cached (never
    // "EmailCollaboration"); null without a session or after a failure.
    CStringList* ListServerCollaborations();
    // The browsers' filter (name pattern, top level only) over a name list.
    CStringList* FilterBONames(CStringList* names, int force);

    // The map of a copy: the source's text with the map renamed target,
    // stored as a new map of this data manager.
    CRZMap* CopyMapText(CRZMap* pSource, const CString& strTarget);
    CRZTemplate* CopyTemplateText(CRZTemplate* pSource, const CString& strNewName, const CString& strDescription);
    // Caches a template under the name unless a template is cached there.
    void CacheTemplate(const CString& strName, CRZTemplate* pTemplate);
    // Forgets the definition cached under the name (and its listed name)
    // and deletes it.
    void DropRelationshipDef(const CString& strName);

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
    CString m_strProject;
    CMap<CRZObj*, CRZObj*, CList<HWND, HWND>*, CList<HWND, HWND>*> m_mapObjWindows;
    ObjRef<IdlStubs::IobjectUpdateCallback_ptr> m_pUpdateCallback;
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
    CMapStringToPtr m_mapConnectors;
    CStringList m_lstConnectorNames;
    int m_bConnectorsLoaded = 0;
    CRZRelGlobalDefaults* m_pRelGlobalDefaults = nullptr;
    CMapStringToPtr m_mapRelationshipDefs;
    int m_bRelationshipsLoaded = 0;
    CStringList m_lstRelationshipNames;
    ObjectMap m_mapProjects;
    CMapStringToPtr m_mapBlobs;
    CRZDBConnections* m_pDBConnections = nullptr;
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
    // Takes the window out of every instance's registry.
    static void DisbandFromObject(HWND hWnd);
    template <class Window> static void DisbandFromObject(Window* window)
    {
        DisbandFromObject(window ? window->GetSafeHwnd() : HWND{});
    }
};

// The library's printf-style message box (OK button): the text is
// formatted per call (at most 2047 characters; longer texts are cut) and
// shown as the application's box through the reporter; returns the box's
// result.
SRVLINK2_EXPORT int DMMessageBox(const char* pszFormat, ...) __attribute__((format(printf, 1, 2)));

} // namespace srvlink2
