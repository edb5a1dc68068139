// CProjectManager: the registry of the projects' data managers.
#include <srvlink2/cprojectmanager.h>

#include <srvlink2/reporter.h>
#include <srvlink2/ztsysdesk.h>

#include <memory>
#include <mutex>

namespace srvlink2 {

namespace {

// Guards the registry: managers may be made on one thread and deleted on another.
std::mutex& RegistryMutex()
{
    static std::mutex mutex;
    return mutex;
}

} // namespace

CMapStringToPtr CProjectManager::m_mapDMs(10);
CProjectManager CProjectManager::Null;

CProjectManager& CProjectManager::InitInstance(const CString& strProject)
{
    // The console's list decides nothing: every name gets a manager.
    int count = 0;
    CString* projects = ztSysdesk::listProjects(&count);
    ztSysdesk::free(projects, count);

    {
        std::lock_guard<std::mutex> lock(RegistryMutex());
        void* found = nullptr;
        if (m_mapDMs.Lookup(strProject, found))
            return *static_cast<CProjectManager*>(found);
    }
    std::unique_ptr<CProjectManager> manager(new CProjectManager);
    manager->m_pTarget = manager.get();
    manager->m_strProjectName = strProject;
    {
        std::lock_guard<std::mutex> lock(RegistryMutex());
        void* found = nullptr;
        if (m_mapDMs.Lookup(strProject, found)) // made meanwhile on another thread
            return *static_cast<CProjectManager*>(found);
        m_mapDMs.SetAt(strProject, manager.get());
    }
    {
        WaitCursor wait;
        manager->SetCurrentProjectName(strProject, true);
    }
    return *manager.release();
}

CDataManager* CProjectManager::operator->()
{
    CDataManager::InitInstance()->SetCurrentProjectName(m_strProjectName, false);
    return m_pTarget;
}

CDataManager* CProjectManager::operator=(CProjectManager& other)
{
    m_pTarget = &other;
    return m_pTarget;
}

CProjectManager::~CProjectManager()
{
    std::lock_guard<std::mutex> lock(RegistryMutex());
    void* found = nullptr;
    // Only this manager's own entry: another manager of the same name stays.
    if (m_mapDMs.Lookup(m_strProjectName, found) && found == this)
        m_mapDMs.RemoveKey(m_strProjectName);
}

} // namespace srvlink2
