// The data manager's part that the repository objects and the server
// session call: the default instance, the console connection probe, the
// disconnection notice and the session-to-manager map.
#include <srvlink2/cdatamanager.h>
#include <srvlink2/crzobj.h>
#include <srvlink2/ztcommsexception.h>

#include <afx/cwnd.h>

#include <algorithm>
#include <mutex>
#include <vector>

namespace srvlink2 {
namespace {

std::mutex g_mutex;

std::function<bool()>& connectionProbe()
{
    static std::function<bool()> probe;
    return probe;
}

std::vector<CDataManager*>& managers()
{
    static std::vector<CDataManager*> list;
    return list;
}

struct Windows {
    std::mutex mutex;
    std::vector<std::pair<const CDataManager*, HWND>> list;
};

Windows& windows()
{
    static auto* w = new Windows; // used by managers destroyed at exit
    return *w;
}

} // namespace

// Made before the library's load-time frame, which names the local project.
__attribute__((init_priority(64000))) CString CDataManager::LOCAL_PROJECT;
__attribute__((init_priority(64000))) CDataManager CDataManager::LocalManager;
CRZObj* CDataManager::s_allObjects = nullptr;

ZtCommsException::~ZtCommsException() = default;

CDataManager::CDataManager() = default;

CDataManager::~CDataManager()
{
    Windows& w = windows();
    std::lock_guard<std::mutex> lock(w.mutex);
    w.list.erase(std::remove_if(w.list.begin(), w.list.end(), [this](const auto& e) { return e.first == this; }),
                 w.list.end());
}

CDataManager* CDataManager::InitInstance()
{
    static CDataManager* instance = new CDataManager; // lives for the process
    return instance;
}

int CDataManager::IsConnected()
{
    std::function<bool()> probe;
    {
        std::lock_guard<std::mutex> lock(g_mutex);
        probe = connectionProbe();
    }
    return !probe || probe() ? 1 : 0;
}

std::function<bool()> CDataManager::SetConnectionProbe(std::function<bool()> probe)
{
    std::lock_guard<std::mutex> lock(g_mutex);
    std::swap(connectionProbe(), probe);
    return probe;
}

void CDataManager::RegisterWindow(HWND hWnd)
{
    Windows& w = windows();
    std::lock_guard<std::mutex> lock(w.mutex);
    w.list.emplace_back(this, hWnd);
}

void CDataManager::UnregisterWindow(HWND hWnd)
{
    Windows& w = windows();
    std::lock_guard<std::mutex> lock(w.mutex);
    w.list.erase(std::remove_if(w.list.begin(), w.list.end(),
                                [this, hWnd](const auto& e) { return e.first == this && e.second == hWnd; }),
                 w.list.end());
}

void CDataManager::DisconnectFromServer()
{
    PostToWindows(WM_RZ_SERVER_DISCONNECTED, 0, reinterpret_cast<LPARAM>(m_pServer));
}

void CDataManager::OnObjectStateChange(_E_QvObjType eKind, CRZObj* pObject)
{
    PostToWindows(WM_RZ_OBJECT_STATE_CHANGED, static_cast<WPARAM>(eKind), reinterpret_cast<LPARAM>(pObject));
}

void CDataManager::PostToWindows(UINT message, WPARAM wParam, LPARAM lParam) const
{
    std::vector<HWND> targets;
    {
        Windows& w = windows();
        std::lock_guard<std::mutex> lock(w.mutex);
        for (const auto& [manager, hWnd] : w.list)
            if (manager == this)
                targets.push_back(hWnd);
    }
    for (HWND hWnd : targets)
        if (::IsWindow(hWnd))
            ::PostMessage(hWnd, message, wParam, lParam);
}

void CDataManager::Refresh()
{
    ++m_nRefreshes;
}

int CDataManager::IsValidObject(_E_QvObjType, const char*)
{
    return 0;
}

CRZColObj* CDataManager::GetColObj(const char*)
{
    return nullptr;
}

CRZTemplate* CDataManager::GetTemplate(const CString&)
{
    return nullptr;
}

CRZOrrisantMap* CDataManager::GetNativeMap(const char*, const char*)
{
    return nullptr;
}

CMapStringToPtr* CDataManager::GetBODefs(int)
{
    return nullptr;
}

CRZBusObjDef* CDataManager::GetBO(CString, int, int)
{
    return nullptr;
}

int CDataManager::DeleteTemplate(const CString&, int)
{
    return 0;
}

void CDataManager::GetAllNativeMapNames(CStringArray& names)
{
    names.RemoveAll();
}

bool CDataManager::GetMapBusObjs(const CString&, CRZObj**, CStringList*, CStringList*)
{
    return false;
}

void CDataManager::SetCurrentProjectName(const CString& strName, bool bReload)
{
    m_strProject = strName;
    if (bReload)
        Refresh();
}

CDataManager* CMultiDataManager::GetDataManager(CRZServer* pServer)
{
    std::lock_guard<std::mutex> lock(g_mutex);
    if (managers().empty())
        return CDataManager::InitInstance();
    for (CDataManager* manager : managers())
        if (manager->GetServer() == pServer)
            return manager;
    return nullptr;
}

void CMultiDataManager::AddDataManager(CDataManager* pManager)
{
    std::lock_guard<std::mutex> lock(g_mutex);
    managers().push_back(pManager);
}

void CMultiDataManager::RemoveDataManager(CDataManager* pManager)
{
    std::lock_guard<std::mutex> lock(g_mutex);
    auto& list = managers();
    list.erase(std::remove(list.begin(), list.end(), pManager), list.end());
}

} // namespace srvlink2
