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
class CRZDBConnections;
class CRZObj;
class CRZProject;
class CRZServer;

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

    void UniteObject(CRZObj* object, CWnd* window);
    void DisbandObject(CRZObj* object, CWnd* window);
    void OnCreateObject(_E_QvObjType kind, CRZObj* object);
    void OnUpdateObject(_E_QvObjType kind, CRZObj* object);
    void OnDeleteObject(_E_QvObjType kind, CRZObj* object);
    void OnObjectStateChange(_E_QvObjType kind, CRZObj* object);
    void OnReposDropped(_E_QvObjType kind, CRZObj* object);
    // Sends WM_DM_REFRESHMSG (length, name) to the windows of the name.
    void SendRefreshMsg(CString name);
    void SendDeleteMsg(CString name);

    // --- Objects and projects ---

    CRZObj* GetObjectA(_E_QvObjType kind, const char* name, int refresh);
    int IsValidObject(_E_QvObjType kind, const char* name);
    int DeleteObject(_E_QvObjType kind, const char* name, int onServer);
    // The server's projects (listings only add).
    ObjectMap* GetProjects(int force);
    CRZProject* GetProject(const char* name);
    void ReleaseProjects();

    // --- Collaborations ---

    ObjectMap* GetCollaborations(int force);
    // Lists the server's collaborations while the session is open
    // (never "EmailCollaboration"); later listings only add.
    CStringList* RefreshCollaborations(int force);
    CRZColObj* GetColObj(const char* pszName);
    void ReleaseCollaborations();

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

    // The caches of other families: steps of Refresh and the releases.
    void RefreshTemplates(int) {}
    void RefreshConnectors(int) {}
    void RefreshRelationshipDefinitions(int) {}
    void RefreshMaps(int) {}

    // The cache, notices and window registry, shared with the data
    // manager's implementation.
    std::unique_ptr<CDataManager> m_pCore;
    ObjectMap m_mapProjects;
    CRZDBConnections* m_pDBConnections = nullptr;
};

} // namespace srvlink2
