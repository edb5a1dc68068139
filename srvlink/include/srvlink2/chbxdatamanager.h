// The server-only data manager of the earlier design: one process-wide
// instance that caches the repository objects of one integration server,
// with no console, no projects of the console and no notice window. It
// offers the data manager's interface; its connection and its server
// listings depend on its server session alone, never on the console.
#pragma once

#include <srvlink2/cdatamanager.h>
#include <srvlink2/srvlink2_export.h>

#include <afx/carray.h>
#include <afx/cmap.h>
#include <afx/cmapstringtoptr.h>
#include <afx/cobject.h>
#include <afx/cstring.h>
#include <afx/cstringlist.h>
#include <win/wintypes.h>

#include <IdlStubs.hh>

#include <memory>

namespace srvlink2 {

class CRZBusObjDef;
class CRZColObj;
class CRZConnector;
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
struct _S_ConnBO;

class SRVLINK2_EXPORT CHbxDataManager : public CObject {
public:
    using ObjectMap = CDataManager::ObjectMap;

    ~CHbxDataManager() override;
    CHbxDataManager(const CHbxDataManager&) = delete;
    CHbxDataManager& operator=(const CHbxDataManager&) = delete;

    // --- Instance ---

    // The singleton, made on first call (and again after it was deleted by
    // Disconnect(false) or ShutDown).
    static CHbxDataManager* InitInstance();
    static CHbxDataManager* dataManager;
    // The all-objects key of the object-to-window registry.
    static CRZObj* s_allObjects;

    // Lists every cache again; a failure of a step reaches the caller.
    void Refresh();
    void Refresh(_E_QvObjType kind);
    void ReleaseDefs();
    CRZServer* GetServer() const;

    void onCorbaError(int quiet, const char* command, CORBA::SystemException& e);
    void onHBXError(int quiet, const char* command, IdlStubs::IQvServerError& e);
    void onHBXError(int quiet, const char* command, IdlStubs::IZtServerException& e);

    // --- Connection ---

    // Connects to the server, subscribes the update callback and starts the
    // update worker; 1 when connected.
    int LogToServer(const char* server, const char* user, const char* password);
    // 1 while the server session is open (whatever the console's state).
    int IsConnected();
    // Ends the session. keepLocal true keeps the instance and the
    // definitions made in this client; false deletes the instance.
    void Disconnect(bool keepLocal);
    // Shuts the server down and deletes the instance.
    void ShutDown(int mode);
    void StopAllThreads();
    bool IsWorkerRunning() const;
    void DisconnectFromServer();

    // --- Change notices and windows ---

    void UniteObject(CRZObj* object, HWND hWnd);
    void DisbandObject(CRZObj* object, HWND hWnd);
    template <class Window> void UniteObject(CRZObj* object, Window* window)
    {
        UniteObject(object, window ? window->GetSafeHwnd() : HWND{});
    }
    template <class Window> void DisbandObject(CRZObj* object, Window* window)
    {
        DisbandObject(object, window ? window->GetSafeHwnd() : HWND{});
    }
    void OnCreateObject(_E_QvObjType kind, CRZObj* object);
    void OnUpdateObject(_E_QvObjType kind, CRZObj* object);
    void OnDeleteObject(_E_QvObjType kind, CRZObj* object);
    void OnObjectStateChange(_E_QvObjType kind, CRZObj* object);
    void OnReposDropped(_E_QvObjType kind, CRZObj* object);
    // Sends WM_DM_REFRESHMSG (length, name) to the windows of the name.
    void SendRefreshMsg(CString name);
    void SendDeleteMsg(CString name);

    // --- Objects and projects ---

    // As the data manager's; a connector asked for with refresh that is not
    // cached is a new one the caller owns.
    CRZObj* GetObjectA(_E_QvObjType kind, const char* name, int refresh);
    int IsValidObject(_E_QvObjType kind, const char* name);
    // 1 when no cached object of that kind has the name; fetches nothing.
    int IsUnique(_E_QvObjType kind, const char* name);
    int DeleteObject(_E_QvObjType kind, const char* name, int onServer);
    // The server's projects (listings only add).
    ObjectMap* GetProjects(int force);
    CRZProject* GetProject(const char* name, int refresh, int create);
    CRZProject* GetProject(const char* name);
    // Forgets the project (on the server too when onServer and it is not
    // new); 0 when the session is dead or the server refused.
    int DeleteProject(const char* name, int onServer);
    void ReleaseProjects();

    // --- Repository blobs ---

    CRZReposBlob* createReposBlob(const CString& strName, const CString& strComponentType,
                                  const IdlStubs::byteArray& data, const CString& strText);
    CRZReposBlob* getReposBlob(const CString& strComponentType, const CString& strId);
    CMapStringToPtr* getReposBlobs();
    void releaseReposBlobs();
    int deleteReposBlob(const CString& strComponentType, const CString& strId);

    // --- Maps and native maps ---
    // The server's native maps, cached by name as map objects bound to
    // their definitions and owned by the cache.

    // Lists the server's native maps (when force or not listed yet); null
    // after a failed listing.
    CStringList* RefreshMaps(int force);
    CRZMap* GetMap(CString strName);
    CRZMap* GetRZMap(CString strName, CString strVersion);
    // A new empty definition on the server, cached (not listed).
    CRZMap* NewRZMap(CString strName, CString strVersion);
    // Forgets the map (the object is not deleted); with fromServer deletes
    // it on the server first, refused while it runs.
    int DeleteMap(const char* pszName, CString strVersion, int fromServer);
    CRZMap* CopyMap(CString strSource, CString strTarget);
    CRZMap* CopyMapFromAnotherServer(CHbxDataManager* pOther, CString strSource, CString strTarget);
    void ReleaseMaps();
    MapIdentityArray* GetAllNativeMapNames();
    CRZOrrisantMap* CreateEmptyNativeMap(const char* pszName, const char* pszVersion);
    CRZOrrisantMap* GetNativeMap(const char* pszName, const char* pszVersion);
    CStringArray* GetSomeNativeMapNames(CString strBusObj, int relation);
    int GetMapsBySignature(CStringArray* pSources, CStringArray* pDestinations, CStringArray& names,
                           CStringArray& seconds);

    // --- Dependency data (as the data manager's, on this session) ---

    DependencyRecordArray* FindSuperDepsForBO(_E_QvObjType kind, const char* pszName);
    DependencyRecordArray* FindSubDepsForBO(_E_QvObjType kind, const char* pszName);
    DependencyElemArray* FindDependantKidsForBusObj(_E_QvObjType kind, const char* pszName);
    DependencyElemArray* FindDependantKids(_E_QvObjType kind, const char* pszName, bool bSub);

    // --- Collaboration templates ---
    // The server's templates; listings only add.

    ObjectMap* GetTemplates(int force);
    BOOL RefreshTemplates(int force);
    CRZTemplate* GetTemplate(const char* pszName);
    bool GetAllTemplateNames(CStringArray& names, bool refresh);
    bool GetAllTemplateNamesWithConvertFlag(CStringArray& names, CWordArray& flags);
    // A template created in the repository with the five texts, cached
    // unless a template is cached under the name.
    CRZTemplate* AddTemplate(const CString& strName, const CString& strVersion, const CString& strDescription,
                             const CString& strTranLevel, const CString& strPackageName, const CString& strParent);
    CRZTemplate* AddTemplate(const CString& strName, const CString& strVersion, const CString& strDescription,
                             const CString& strTranLevel, const CMapStringToPtr& ports, const CMapStringToString& verbs,
                             const CMapStringToString& properties);
    CRZTemplate* cloneTemplate(const CString& strNewName, const CString& strDescription, CRZTemplate* pSource);
    CRZTemplate* CopyTemplate(const CString& strSource, const CString& strNewName, const CString& strDescription);
    CRZTemplate* CopyTemplateFromAnotherServer(CHbxDataManager* pSource, const CString& strSource,
                                               const CString& strNewName);
    BOOL DeleteTemplate(const CString& strName, int onServer);
    void ReleaseTemplates();

    // --- Collaborations ---

    ObjectMap* GetCollaborations(int force);
    // Lists the server's collaborations while the session is open
    // (never "EmailCollaboration"); later listings only add.
    CStringList* RefreshCollaborations(int force);
    CRZColObj* GetColObj(const char* pszName);
    CRZColObj* CreateColObj(const char* pszTemplate, const char* pszName);
    void AddColObj(CRZColObj* pObject);
    CRZColObj* AddColObj(const char* pszTemplate, const char* pszName);
    BOOL DeleteColObj(const char* pszName, int onServer);
    void ReleaseCollaborations();

    // --- Connectors ---
    // The server's connectors (CRZConnector), keyed by name and owned by
    // the cache.

    void clear_cache_connectors();
    const CMapStringToPtr* GetConnectors(int force);
    // Lists the server's connectors (when force or not listed yet);
    // listings only add. Null while the session is dead or after a failed
    // listing.
    CStringList* RefreshConnectors(int force);
    CRZConnector* GetConnector(CString strName);
    // Forgets and deletes the cached connector, with onServer deleting it
    // on the server first (refused while it runs or is paused); 1 for an
    // unknown name.
    BOOL DeleteConnector(const CString& strName, int onServer);
    void ReleaseConnectors();
    // Creates the connector in the repository and caches a server
    // connector for it; null when nothing was created.
    CRZConnector* AddConnector(const CString& strName, const CString& strVersion, int nMaxTranLevel,
                               const CList<_S_ConnBO*>* pSupportedBOs, const CList<QvProperty*>* pStdProperties,
                               const CList<QvProperty*>* pAppProperties);
    // A copy named strNewName, in pTarget (this manager when null), of the
    // source connector as the server stores it.
    CRZConnector* AddConnector(const CString& strNewName, CRZConnector* pSource, CHbxDataManager* pTarget);

    // --- Relationship definitions ---

    CStringList* RefreshRelationshipDefinitions(int force);
    CMapStringToPtr* GetRelationshipDefs(int force);
    CRZRelationDef* GetRelationshipDef(const CString& strName);
    CRZRelationDef* AddRelationshipDef(const CString& strName);
    CRZRelationDef* AddRelationshipDef(CRZRelationDef* pSource, const CString& strNewName);
    // Forgets and deletes the definition; with onServer (and a definition
    // the server holds) deletes it there first, refused while it runs. 0
    // for an unknown name.
    BOOL DeleteRelationshipDef(const CString& strName, int onServer);
    void RelNameChanged(const CString& strOld, const CString& strNew);
    void ReleaseRelationshipDefs();
    CRZRelGlobalDefaults* GetRelGlobalDefs(int force);
    long IgetRelationshipState(CString strName, CString strVersion);

    // --- Business object definitions ---

    CRZBusObjDef* GetBO(CString name, int create, int refresh);
    CRZBusObjDef* CreateNewBODef(CString name);
    void RenameNew(CString newName, CRZBusObjDef* def);
    CString RenameOld(CString newName, CRZBusObjDef* def);
    void ReleaseBODefs();
    void ReleaseSelectedBODefs();
    // Replaces the cached definition by a fresh bound one; 0 when not cached.
    int RefreshBODef(const CString& name);
    void RefreshBODefs(bool all);
    // Lists the server's definitions, skipping its special ones.
    CStringList* RefreshBONames(int force);
    CStringList* RefreshFilterBONames(int force);
    int DeleteBO(CString name, int onServer);
    CMapStringToPtr* GetBODefs(int force);
    // The window registry of the definitions is the singleton's, whatever
    // instance is called.
    void AddWindowHandle(HWND window, CString name);
    void RemoveView(CString name, HWND window);
    void CloseBO(CString name, HWND window);

    // --- Where-used queries ---

    int find_connectors_support_bo(const CString& name, CArray<CString, CString&>* list);
    int find_collaborations_using_bo(const CString& name, CArray<CString, CString&>* list);
    int find_collaborations_using_connector(const CString& connector, CArray<CString, CString&>* list);
    void find_bos_using_bo(const CString& name, CArray<CString, CString&>* list);
    int is_bo1_using_bo2(const CString& user, CString used);
    void FindLocalsUsingBO(CString name, CArray<CString, CString&>* list);
    int DeleteDeptAttrs(CArray<CString, CString&>* names, CString& name);

private:
    CHbxDataManager();
    void ReleaseServerDefs();
    // Ends the session and drops the update callback; the caller deletes
    // the server object.
    void EndSession(const char* command, bool shutdown, int mode);

    // The caches, notices and window registry: the data manager's own
    // implementation, whose listings ask the server (chbxdatamanager_p.h).
    std::unique_ptr<CDataManager> m_pCore;
};

} // namespace srvlink2
