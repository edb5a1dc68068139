// The data manager as far as the repository objects and the server session
// need it: the process-wide default instance, the console connection that
// decides whether objects may call their server, the disconnection notice
// to the tools' windows, the project names, and the map from a session to
// the data manager serving it. The caches, log-ons and change notices are
// the data manager's own work and grow here.
#pragma once

#include <srvlink2/srvlink2_export.h>

#include <srvlink/qvobjtype.h>

#include <afx/cstring.h>
#include <win/wintypes.h>

#include <afx/cstringarray.h>
#include <afx/cstringlist.h>

#include <functional>

class CMapStringToPtr;

namespace srvlink2 {

class CRZBusObjDef;
class CRZColObj;
class CRZObj;
class CRZOrrisantMap;
class CRZServer;
class CRZTemplate;

// Sent to the windows registered for a server when its session is gone.
inline constexpr UINT WM_RZ_SERVER_DISCONNECTED = 0x468;
// Posted to the windows registered for a server when an object's run state
// changed (WM_USER + 105): the object kind in wParam, the object (owned by
// the data manager; look it up before use) in lParam.
inline constexpr UINT WM_RZ_OBJECT_STATE_CHANGED = 0x400 + 105;

class SRVLINK2_EXPORT CDataManager {
public:
    CDataManager();
    virtual ~CDataManager();
    CDataManager(const CDataManager&) = delete;
    CDataManager& operator=(const CDataManager&) = delete;

    // The process-wide default data manager, made on first call.
    static CDataManager* InitInstance();
    // Whether the console connection is up (the probe below).
    static int IsConnected();
    // Replaces the probe that IsConnected asks; an empty probe restores the
    // default, which reports a connection (server mode, no console bridge).
    // Returns the previous probe.
    static std::function<bool()> SetConnectionProbe(std::function<bool()> probe);

    // Posts WM_RZ_SERVER_DISCONNECTED to the windows registered for this
    // manager's server and for all objects.
    void DisconnectFromServer();
    // Posts WM_RZ_OBJECT_STATE_CHANGED for the object to the windows
    // registered for this manager. Posted, not sent: a collaboration's stop
    // thread calls it, and the windows belong to the user-interface thread.
    virtual void OnObjectStateChange(_E_QvObjType eKind, CRZObj* pObject);
    // Windows that hear this manager's notices (not owned).
    void RegisterWindow(HWND hWnd);
    void UnregisterWindow(HWND hWnd);
    // Reloads the caches; counts the reloads.
    virtual void Refresh();
    int GetRefreshCount() const { return m_nRefreshes; }

    // The session this manager serves (not owned); null in project mode.
    CRZServer* GetServer() const { return m_pServer; }
    void SetServer(CRZServer* pServer) { m_pServer = pServer; }

    // Lookups in the caches (empty until the caches are loaded).
    virtual int IsValidObject(_E_QvObjType eType, const char* pszName);
    virtual CRZColObj* GetColObj(const char* pszName);
    // The cached template of that name (owned by the manager); null when unknown.
    virtual CRZTemplate* GetTemplate(const CString& strName);
    virtual CRZOrrisantMap* GetNativeMap(const char* pszName, const char* pszVersion);
    virtual CMapStringToPtr* GetBODefs(int force);
    virtual CRZBusObjDef* GetBO(CString strName, int refresh, int create);
    // Removes the template from the cache and, with onServer non-zero,
    // deletes it on the server; non-zero on success.
    virtual int DeleteTemplate(const CString& strName, int onServer);
    // The names of the maps, and a map's object with its source and
    // destination business objects; false when there is no such map.
    virtual void GetAllNativeMapNames(CStringArray& names);
    virtual bool GetMapBusObjs(const CString& strMap, CRZObj** ppMap, CStringList* pSources,
                               CStringList* pDestinations);

    void SetCurrentProjectName(const CString& strName, bool bReload);
    CString GetCurrentProjectName() const { return m_strProject; }

    static CString LOCAL_PROJECT;
    static CDataManager LocalManager;
    static CRZObj* s_allObjects;

private:
    // Posts the message to every window registered for this manager.
    void PostToWindows(UINT message, WPARAM wParam, LPARAM lParam) const;

    CRZServer* m_pServer = nullptr;
    CString m_strProject;
    int m_nRefreshes = 0;
};

class SRVLINK2_EXPORT CMultiDataManager {
public:
    // The data manager whose server is pServer; the default manager when
    // no manager has been added; null when none serves it.
    static CDataManager* GetDataManager(CRZServer* pServer);
    // The managers of a process that works with several servers (not owned).
    static void AddDataManager(CDataManager* pManager);
    static void RemoveDataManager(CDataManager* pManager);
};

} // namespace srvlink2
