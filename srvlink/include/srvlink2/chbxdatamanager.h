// The server-only data manager of the earlier design: one process-wide
// instance that caches the repository objects of one integration server,
// with no console, no projects of the console and no notice window. It is a
// data manager (idatamanager.h) whose listings and creations ask its server
// session where the console's data manager asks the console; its
// connection depends on that session alone, never on the console. Its
// connectors are the server's (CRZConnector). The window registry is the
// singleton's, the only instance there is.
#pragma once

#include <srvlink2/cdatamanager.h>
#include <srvlink2/srvlink2_export.h>

#include <afx/cstring.h>
#include <afx/cstringlist.h>
#include <win/wintypes.h>

#include <IdlStubsFwd.hh>

namespace srvlink2 {

class CRZBusObjDef;
class CRZConnector;
class CRZMap;
class CRZObj;
class CRZRelationDef;
class CRZTemplate;
class QvProperty;
struct _S_ConnBO;

// The earlier generation's data manager is this one, under the name its
// programs know it by (its header keeps this file's name); the manager it
// derives from has another name there (cdatamanager.h).
// generation Srvlink renames CHbxDataManager to CDataManager
class SRVLINK2_EXPORT CHbxDataManager : public CDataManager {
public:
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
    void Refresh() override;
    void Refresh(_E_QvObjType kind) override;

    // --- Connection ---

    // 1 while the server session is open (whatever the console's state).
    int IsConnected();
    // Ends the session. keepLocal true keeps the instance and the
    // definitions made in this client; false deletes the instance.
    void Disconnect(bool keepLocal);
    // Shuts the server down and deletes the instance.
    void ShutDown(int mode);

    // The server's notices are answered and dropped: this manager's worker
    // would otherwise make objects in the cache from its own thread,
    // beside the caller's listings.
    void OnServerNotice(const IdlStubs::ObjectUpdateInfo&) override {}

    // --- Change notices and windows ---

    // Sends WM_DM_REFRESHMSG (length, name) to the windows of the name.
    void SendRefreshMsg(CString name) override;

    // --- Objects and projects ---

    // As the data manager's; a connector asked for with refresh that is not
    // cached is a new one the caller owns.
    CRZObj* GetObjectA(_E_QvObjType kind, const char* name, int refresh) override;
    // 1 when no cached object of that kind has the name; fetches nothing.
    int IsUnique(_E_QvObjType kind, const char* name) override;
    int DeleteObject(_E_QvObjType kind, const char* name, int onServer) override;
    // The server's projects (listings only add).
    ObjectMap* GetProjects(int force) override;

    // --- Maps and native maps ---
    // The server's native maps, cached by name as map objects bound to
    // their definitions and owned by the cache.

    // Lists the server's native maps (when force or not listed yet); null
    // after a failed listing.
    CStringList* RefreshMaps(int force) override;
    // A new empty definition on the server, cached (not listed).
    CRZMap* NewRZMap(CString strName, CString strVersion) override;
    // Forgets the map (the object is not deleted); with fromServer deletes
    // it on the server first, refused while it runs.
    int DeleteMap(const char* pszName, CString strVersion, int fromServer) override;

    // --- Collaboration templates ---

    // The server's templates; listings only add and set descriptions.
    BOOL RefreshTemplates(int force) override;
    // A template created in the repository with the five texts, cached
    // unless a template is cached under the name.
    using CDataManager::AddTemplate;
    CRZTemplate* AddTemplate(const CString& strName, const CString& strVersion, const CString& strDescription,
                             const CString& strTranLevel, const CString& strPackageName,
                             const CString& strParent) override;

    // --- Collaborations ---

    // Lists the server's collaborations while the session is open (never
    // "EmailCollaboration"); later listings only add.
    CStringList* RefreshCollaborations(int force) override;

    // --- Connectors ---
    // The server's connectors (CRZConnector), keyed by name and owned by
    // the cache.

    // Lists the server's connectors (when force or not listed yet);
    // listings only add. Null while the session is dead or after a failed
    // listing.
    CStringList* RefreshConnectors(int force) override;
    CRZConnector* GetConnector(CString strName);
    // Forgets and deletes the cached connector, with onServer deleting it
    // on the server first (refused while it runs or is paused); 1 for an
    // unknown name.
    BOOL DeleteConnector(const CString& strName, int onServer) override;
    void ReleaseConnectors() override;
    // Creates the connector in the repository and caches a server
    // connector for it; null when nothing was created.
    CRZConnector* AddConnector(const CString& strName, const CString& strVersion, int nMaxTranLevel,
                               const CList<_S_ConnBO*>* pSupportedBOs, const CList<QvProperty*>* pStdProperties,
                               const CList<QvProperty*>* pAppProperties);
    // A copy named strNewName, in pTarget (this manager when null), of the
    // source connector as the server stores it.
    CRZConnector* AddConnector(const CString& strNewName, CRZConnector* pSource, CHbxDataManager* pTarget);

    // --- Relationship definitions ---

    // The server's relationship definitions with their roles; null while
    // the session is dead or after a failed listing.
    CStringList* RefreshRelationshipDefinitions(int force) override;
    // A new definition created empty on the server; a cached name:
    // CRZDuplicateEntityException.
    using CDataManager::AddRelationshipDef;
    CRZRelationDef* AddRelationshipDef(const CString& strName) override;
    // Forgets and deletes the definition; with onServer (and a definition
    // the server holds) deletes it there first, refused while it runs. 0
    // for an unknown name.
    BOOL DeleteRelationshipDef(const CString& strName, int onServer);

    // --- Business object definitions ---

    CRZBusObjDef* GetBO(CString name, int create, int refresh) override;
    CRZBusObjDef* CreateNewBODef(CString name) override;
    CString RenameOld(CString newName, CRZBusObjDef* def) override;
    // Replaces the cached definition by a fresh bound one; 0 when not cached.
    int RefreshBODef(const CString& name) override;
    // Lists the server's definitions, skipping its special ones.
    CStringList* RefreshBONames(int force) override;
    CMapStringToPtr* GetBODefs(int force) override;
    void CloseBO(CString name, HWND window);

protected:
    // True while the server session is alive.
    bool ConnectionUp() const override;

private:
    CHbxDataManager() = default;
    // Ends the session and drops the update callback; the caller deletes
    // the server object.
    void EndSession(const char* command, bool shutdown, int mode);
};

} // namespace srvlink2
