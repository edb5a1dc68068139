// IDataManager: what both data managers offer, the console's (CDataManager,
// one per project or per server session) and the server-only one
// (CHbxDataManager, which is a data manager whose listings, creations and
// connectors are the server's): the object caches and their listings, the
// change notices to the tools' windows, and the dependency and where-used
// queries. Code that works with either takes this interface. What differs
// in kind stays with each class: the console's log-on and connection test
// (static on CDataManager), the server-only manager's connectors
// (CRZConnector where the console's are configuration documents), its
// deletion of relationship definitions and its end of session.
#pragma once

#include <srvlink2/dependencylist.h>
#include <srvlink2/srvlink2_export.h>

#include <srvlink/qvobjtype.h>

#include <afx/carray.h>
#include <afx/clist.h>
#include <afx/cmap.h>
#include <afx/cstring.h>
#include <win/wintypes.h>

#include <IdlStubsFwd.hh>

class CMapStringToPtr;
class CMapStringToString;
class CStringArray;
class CStringList;
class CWordArray;

namespace srvlink2 {

class CRZBusObjDef;
class CRZColObj;
class CRZMap;
class CRZObj;
class CRZOrrisantMap;
class CRZProject;
class CRZRelationDef;
class CRZRelGlobalDefaults;
class CRZReposBlob;
class CRZServer;
class CRZTemplate;

// One map of a map listing: name, version and structure version (a
// project's listing fills the name only).
struct SRVLINK2_EXPORT MapIdentity {
    CString m_strName;
    CString m_strVersion;
    CString m_strStructureVersion;
};
using MapIdentityArray = CArray<MapIdentity, MapIdentity&>;

class SRVLINK2_EXPORT IDataManager {
public:
    using ObjectMap = CMap<CString, const char*, CRZObj*, CRZObj*>;

    IDataManager() = default;
    IDataManager(const IDataManager&) = delete;
    IDataManager& operator=(const IDataManager&) = delete;

    // --- The caches as a whole, the session and its errors ---

    // Lists every cache again, or the caches of one kind.
    virtual void Refresh() = 0;
    virtual void Refresh(_E_QvObjType kind) = 0;
    virtual void ReleaseDefs() = 0;
    // The server session (owned by the manager); null when there is none.
    virtual CRZServer* GetServer() const = 0;
    virtual void onCorbaError(int quiet, const char* command, CORBA::SystemException& e) = 0;
    virtual void onHBXError(int quiet, const char* command, IdlStubs::IQvServerError& e) = 0;
    virtual void onHBXError(int quiet, const char* command, IdlStubs::IZtServerException& e) = 0;

    // --- Server session and update worker ---

    // Connects to a server, subscribes the update callback and starts the
    // update worker; 1 when connected.
    virtual int LogToServer(const char* server, const char* user, const char* password) = 0;
    virtual void StopAllThreads() = 0;
    virtual bool IsWorkerRunning() const = 0;
    // Tells the windows registered for the server and for all objects that
    // its session is gone.
    virtual void DisconnectFromServer() = 0;

    // --- Change notices and windows ---

    // The windows that hear of an object's changes (a null object: of all
    // objects), by handle, or as a tool's window (a CWnd or a class of it).
    virtual void UniteObject(CRZObj* object, HWND hWnd) = 0;
    virtual void DisbandObject(CRZObj* object, HWND hWnd) = 0;
    template <class Window> void UniteObject(CRZObj* object, Window* window)
    {
        UniteObject(object, window ? window->GetSafeHwnd() : HWND{});
    }
    template <class Window> void DisbandObject(CRZObj* object, Window* window)
    {
        DisbandObject(object, window ? window->GetSafeHwnd() : HWND{});
    }
    virtual void OnCreateObject(_E_QvObjType kind, CRZObj* object) = 0;
    virtual void OnUpdateObject(_E_QvObjType kind, CRZObj* object) = 0;
    virtual void OnDeleteObject(_E_QvObjType kind, CRZObj* object) = 0;
    virtual void OnObjectStateChange(_E_QvObjType kind, CRZObj* object) = 0;
    virtual void OnReposDropped(_E_QvObjType kind, CRZObj* object) = 0;
    virtual void SendRefreshMsg(CString name) = 0;
    virtual void SendDeleteMsg(CString name) = 0;

    // --- Objects, projects and repository blobs ---

    virtual CRZObj* GetObjectA(_E_QvObjType kind, const char* name, int refresh) = 0;
    virtual int IsValidObject(_E_QvObjType kind, const char* name) = 0;
    virtual int IsUnique(_E_QvObjType kind, const char* name) = 0;
    virtual int DeleteObject(_E_QvObjType kind, const char* name, int onServer) = 0;
    virtual ObjectMap* GetProjects(int force) = 0;
    virtual CRZProject* GetProject(const char* pszName, int refresh, int create) = 0;
    virtual CRZProject* GetProject(const char* pszName) = 0;
    virtual int DeleteProject(const char* pszName, int onServer) = 0;
    virtual void ReleaseProjects() = 0;
    virtual CRZReposBlob* createReposBlob(const CString& strName, const CString& strComponentType,
                                          const IdlStubs::byteArray& data, const CString& strText) = 0;
    virtual CRZReposBlob* getReposBlob(const CString& strComponentType, const CString& strId) = 0;
    virtual CMapStringToPtr* getReposBlobs() = 0;
    virtual void releaseReposBlobs() = 0;
    virtual int deleteReposBlob(const CString& strComponentType, const CString& strId) = 0;

    // --- Maps and native maps ---

    virtual CStringList* RefreshMaps(int force) = 0;
    virtual CRZMap* GetMap(CString strName) = 0;
    virtual CRZMap* GetRZMap(CString strName, CString strVersion) = 0;
    virtual CRZMap* NewRZMap(CString strName, CString strVersion) = 0;
    virtual int DeleteMap(const char* pszName, CString strVersion, int fromServer) = 0;
    virtual CRZMap* CopyMap(CString strSource, CString strTarget) = 0;
    virtual void ReleaseMaps() = 0;
    virtual MapIdentityArray* GetAllNativeMapNames() = 0;
    virtual CRZOrrisantMap* CreateEmptyNativeMap(const char* pszName, const char* pszVersion) = 0;
    virtual CRZOrrisantMap* GetNativeMap(const char* pszName, const char* pszVersion) = 0;
    virtual CStringArray* GetSomeNativeMapNames(CString strBusObj, int relation) = 0;
    virtual int GetMapsBySignature(CStringArray* pSources, CStringArray* pDestinations, CStringArray& names,
                                   CStringArray& seconds) = 0;

    // --- Dependency data (new arrays the caller owns) ---

    virtual DependencyRecordArray* FindSuperDepsForBO(_E_QvObjType kind, const char* pszName) = 0;
    virtual DependencyRecordArray* FindSubDepsForBO(_E_QvObjType kind, const char* pszName) = 0;
    virtual DependencyElemArray* FindDependantKidsForBusObj(_E_QvObjType kind, const char* pszName) = 0;
    virtual DependencyElemArray* FindDependantKids(_E_QvObjType kind, const char* pszName, bool bSub) = 0;

    // --- Collaboration templates ---

    virtual ObjectMap* GetTemplates(int force) = 0;
    virtual BOOL RefreshTemplates(int force) = 0;
    virtual CRZTemplate* GetTemplate(const char* pszName) = 0;
    virtual bool GetAllTemplateNames(CStringArray& names, bool refresh) = 0;
    virtual bool GetAllTemplateNamesWithConvertFlag(CStringArray& names, CWordArray& flags) = 0;
    virtual CRZTemplate* AddTemplate(const CString& strName, const CString& strVersion, const CString& strDescription,
                                     const CString& strTranLevel, const CString& strPackageName,
                                     const CString& strParent) = 0;
    virtual CRZTemplate* AddTemplate(const CString& strName, const CString& strVersion, const CString& strDescription,
                                     const CString& strTranLevel, const CMapStringToPtr& ports,
                                     const CMapStringToString& verbs, const CMapStringToString& properties) = 0;
    virtual CRZTemplate* cloneTemplate(const CString& strNewName, const CString& strDescription,
                                       CRZTemplate* pSource) = 0;
    virtual CRZTemplate* CopyTemplate(const CString& strSource, const CString& strNewName,
                                      const CString& strDescription) = 0;
    virtual BOOL DeleteTemplate(const CString& strName, int onServer) = 0;
    virtual void ReleaseTemplates() = 0;

    // --- Collaborations ---

    virtual ObjectMap* GetCollaborations(int force) = 0;
    virtual CStringList* RefreshCollaborations(int force) = 0;
    virtual CRZColObj* GetColObj(const char* pszName) = 0;
    virtual CRZColObj* CreateColObj(const char* pszTemplate, const char* pszName) = 0;
    virtual void AddColObj(CRZColObj* pObject) = 0;
    virtual CRZColObj* AddColObj(const char* pszTemplate, const char* pszName) = 0;
    virtual BOOL DeleteColObj(const char* pszName, int onServer) = 0;
    virtual void ReleaseCollaborations() = 0;

    // --- Connectors (each manager's own kind of connector object) ---

    virtual void clear_cache_connectors() = 0;
    virtual const CMapStringToPtr* GetConnectors(int force) = 0;
    virtual CStringList* RefreshConnectors(int force) = 0;
    virtual BOOL DeleteConnector(const CString& strName, int onServer) = 0;
    virtual void ReleaseConnectors() = 0;

    // --- Relationship definitions ---

    virtual CStringList* RefreshRelationshipDefinitions(int force) = 0;
    virtual CMapStringToPtr* GetRelationshipDefs(int force) = 0;
    virtual CRZRelationDef* GetRelationshipDef(const CString& strName) = 0;
    virtual CRZRelationDef* AddRelationshipDef(const CString& strName) = 0;
    virtual CRZRelationDef* AddRelationshipDef(CRZRelationDef* pSource, const CString& strNewName) = 0;
    virtual void RelNameChanged(const CString& strOld, const CString& strNew) = 0;
    virtual void ReleaseRelationshipDefs() = 0;
    virtual CRZRelGlobalDefaults* GetRelGlobalDefs(int force) = 0;
    virtual long IgetRelationshipState(CString strName, CString strVersion) = 0;

    // --- Business object definitions ---

    virtual CRZBusObjDef* GetBO(CString name, int create, int refresh) = 0;
    virtual CRZBusObjDef* CreateNewBODef(CString name) = 0;
    virtual void RenameNew(CString newName, CRZBusObjDef* def) = 0;
    virtual CString RenameOld(CString newName, CRZBusObjDef* def) = 0;
    virtual void ReleaseBODefs() = 0;
    virtual void ReleaseSelectedBODefs() = 0;
    virtual int RefreshBODef(const CString& name) = 0;
    virtual void RefreshBODefs(bool all) = 0;
    virtual CStringList* RefreshBONames(int force) = 0;
    virtual CStringList* RefreshFilterBONames(int force) = 0;
    virtual int DeleteBO(CString name, int onServer) = 0;
    virtual CMapStringToPtr* GetBODefs(int force) = 0;
    virtual void AddWindowHandle(HWND window, CString name) = 0;
    virtual void RemoveView(CString name, HWND window) = 0;

    // --- Where-used queries (each appends to list) ---

    virtual int find_connectors_support_bo(const CString& name, CArray<CString, CString&>* list) = 0;
    virtual int find_collaborations_using_bo(const CString& name, CArray<CString, CString&>* list) = 0;
    virtual int find_collaborations_using_connector(const CString& connector, CArray<CString, CString&>* list) = 0;
    virtual void find_bos_using_bo(const CString& name, CArray<CString, CString&>* list) = 0;
    virtual int is_bo1_using_bo2(const CString& user, CString used) = 0;
    virtual void FindLocalsUsingBO(CString name, CArray<CString, CString&>* list) = 0;
    virtual int DeleteDeptAttrs(CArray<CString, CString&>* names, CString& name) = 0;

protected:
    ~IDataManager() = default;
};

} // namespace srvlink2
