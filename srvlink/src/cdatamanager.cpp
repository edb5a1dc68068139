// The data managers' instances: the default instance, one per project, the
// local project's, one per server; the whole-cache operations and the error
// reports every data manager operation ends in.
#include <srvlink2/cdatamanager.h>

#include <afx/msgbox.h>

#include <IdlStubs.hh>

#include <cstdarg>
#include <cstdio>
#include "cdatamanager_p.h"

#include <srvlink2/callbackactivation.h>
#include <srvlink2/consolelink.h>
#include <srvlink2/crzbusobjdef.h>
#if !SUITE_EARLIER_GENERATION
#include <srvlink2/crzconnectorxml.h>
#endif
#include <srvlink2/crzdbconnections.h>
#include <srvlink2/crzrelationdef.h>
#include <srvlink2/crzobj.h>
#include <srvlink2/crzserver.h>
#include <srvlink2/reporter.h>
#include <srvlink2/ztcommsexception.h>

#include <afx/coblist.h>
#include <afx/msgbox.h>

#include <mutex>

namespace srvlink2 {

// The instance tables: the project instances and the per-server instances.
// Recursive: filling a new project instance may look up instances again.
std::recursive_mutex& InstanceTableLock()
{
    static auto* lock = new std::recursive_mutex; // used by instances destroyed at exit
    return *lock;
}

namespace {

// The map is never deleted, so code that runs at exit can still walk it. Hold InstanceTableLock
// while using it.
CMapStringToPtr& ProjectManagers()
{
    static auto* map = new CMapStringToPtr(10);
    return *map;
}

// Returns a reference to the pointer itself, because the first CMultiDataManager creates the list
// and the last one deletes it and sets the pointer back to null. Hold InstanceTableLock here too.
CObList*& MultiManagers()
{
    static CObList* list = nullptr;
    return list;
}

// Guards g_sLastError, which is shared by all data managers.
std::mutex g_lastErrorMutex;
CString g_sLastError;

} // namespace

// Made before the library's load-time frame, which names the local project.
#if !SUITE_EARLIER_GENERATION
__attribute__((init_priority(64000))) CString CDataManager::LOCAL_PROJECT;
// Objects of one file with equal priority are built in order of definition, so LOCAL_PROJECT
// exists first. Statics without a priority come later, and nothing this constructor reaches may
// depend on them.
__attribute__((init_priority(64000))) CDataManager CDataManager::LocalManager;
#endif
CRZObj* CDataManager::s_allObjects = nullptr;

ZtCommsException::~ZtCommsException() = default;

void SetLastCommsError(const CString& text)
{
    std::lock_guard<std::mutex> lock(g_lastErrorMutex);
    g_sLastError = text;
}

CDataManager::CDataManager() : m_strClientId(NewClientId()), m_mapBODefs(10), m_mapBOWindows(10)
{
    m_mapObjWindows.InitHashTable(17);
    m_mapBODefs.InitHashTable(17);
    m_mapBOWindows.InitHashTable(17);
    m_mapMaps.InitHashTable(17);
    m_mapTemplates.InitHashTable(17);
    m_mapCollaborations.InitHashTable(17);
    m_mapRelationshipDefs.InitHashTable(17);
    m_mapProjects.InitHashTable(17);
    m_mapBlobs.InitHashTable(17);
    // Comes last, when the maps are set up; the destructor withdraws the manager as its first
    // step.
    NoteDataManagerMade(this);
}

CDataManager::~CDataManager()
{
    NoteDataManagerEnded(this);
    // The servant first (no notice arrives any more), then the worker, then
    // what they used.
    if (m_pUpdateService)
        m_pUpdateService->Deactivate();
    StopAllThreads();
    m_pUpdateService.reset();
    if (m_hEvent != nullptr)
        CloseHandle(m_hEvent);
    ReleaseDefs();
    releaseReposBlobs();
    CList<UpdateObject*, UpdateObject*> queued;
    // Notices nobody has handled are still owned here and are deleted one by one.
    TakeNotices(queued);
    while (!queued.IsEmpty())
        delete queued.RemoveHead();
    POSITION pos = m_mapObjWindows.GetStartPosition();
    while (pos != nullptr) {
        CRZObj* object = nullptr;
        CList<HWND, HWND>* list = nullptr;
        m_mapObjWindows.GetNextAssoc(pos, object, list);
        // The map holds bare pointers, so RemoveAll alone would leak the window lists.
        delete list;
    }
    m_mapObjWindows.RemoveAll();
    m_pUpdateCallback = IdlStubs::IobjectUpdateCallback::_nil();
    // The manager owns its server and deletes it after the definitions, some of which were created
    // with a pointer to it.
    delete m_pServer;
    m_pServer = nullptr;
}

// The static is initialized once, even with several threads calling. InstallConsoleHooks must not
// call this function back, since the initialization is still running then.
CDataManager* CDataManager::InitInstance()
{
    static CDataManager* instance = [] {
        auto* manager = new CDataManager; // lives for the process
        InstallConsoleHooks(manager);
        return manager;
    }();
    return instance;
}

#if !SUITE_EARLIER_GENERATION
CDataManager* CDataManager::InitInstance(const char* project)
{
    const CString name = project ? project : "";
    if (name == LOCAL_PROJECT)
        return &LocalManager;
    std::lock_guard<std::recursive_mutex> lock(InstanceTableLock());
    void* found = nullptr;
    if (ProjectManagers().Lookup(name, found))
        return static_cast<CDataManager*>(found);
    auto* manager = new CDataManager; // lives for the process
    // Entered before it is filled: a lookup of the same project during the loading below finds
    // this instance instead of making another.
    ProjectManagers().SetAt(name, manager);
    WaitCursor wait;
    manager->SetCurrentProjectName(name, true);
    return manager;
}
#endif

#if !SUITE_EARLIER_GENERATION
// An unchanged name does nothing, even with bReload; call Refresh to reload the same project.
// Without bReload, the definitions of the previous project stay cached.
void CDataManager::SetCurrentProjectName(const CString& strName, bool bReload)
{
    if (strName == m_strProject)
        return;
    m_strProject = strName;
    if (bReload) {
        ReleaseServerDefs();
        Refresh();
    }
}
#endif

void CDataManager::Refresh()
{
    ++m_nRefreshes;
    // One failed step does not keep the others from running.
    const std::function<void()> steps[] = {
        [this] { GetProjects(1); },
        [this] { RefreshTemplates(1); },
        [this] { RefreshConnectors(1); },
        [this] { RefreshBONames(1); },
        [this] { RefreshRelationshipDefinitions(1); },
        [this] { RefreshMaps(1); },
    };
    for (const auto& step : steps) {
        try {
            step();
        } catch (ZtCommsException* e) {
            // These exceptions are thrown as pointers, so the handler has to delete them. Any
            // other exception is swallowed too, and the caller does not learn which step failed.
            delete e;
        } catch (...) {}
    }
}

// Kinds not listed are ignored. Unlike the full Refresh in case 2, an exception from a single
// reload reaches the caller.
void CDataManager::Refresh(_E_QvObjType kind)
{
    switch (static_cast<int>(kind)) {
    case 2: Refresh(); break;
    case 15: GetProjects(1); break;
    case 16:
        if (m_pDBConnections == nullptr)
            m_pDBConnections = new CRZDBConnections("DbConnections", m_pServer, RZ_STATE_BOUND);
        m_pDBConnections->Refresh(1);
        break;
    case 17: RefreshBONames(1); break;
    case 18: RefreshTemplates(1); break;
    case 19: RefreshCollaborations(1); break;
    case 20: RefreshConnectors(1); break;
    case 21: RefreshMaps(1); break;
    case 22: RefreshRelationshipDefinitions(1); break;
    default: break;
    }
}

void CDataManager::ReleaseDefs()
{
    ReleaseProjects();
    ReleaseBODefs();
    ReleaseConnectors();
    ReleaseTemplates();
    ReleaseCollaborations();
    ReleaseRelationshipDefs();
    ReleaseMaps();
    delete m_pRelGlobalDefaults;
    m_pRelGlobalDefaults = nullptr;
    delete m_pDBConnections;
    m_pDBConnections = nullptr;
}

// Differs from ReleaseDefs only in calling ReleaseServerBODefs instead of ReleaseBODefs. A newly
// cached kind of definition has to be added to both.
void CDataManager::ReleaseServerDefs()
{
    ReleaseProjects();
    ReleaseServerBODefs();
    ReleaseConnectors();
    ReleaseTemplates();
    ReleaseCollaborations();
    ReleaseRelationshipDefs();
    ReleaseMaps();
    delete m_pRelGlobalDefaults;
    m_pRelGlobalDefaults = nullptr;
    delete m_pDBConnections;
    m_pDBConnections = nullptr;
}

#if !SUITE_EARLIER_GENERATION
// The caller owns the returned array. It is never null: other kinds, or no list from the console,
// give an empty one.
CStringArray* CDataManager::RetrieveObjectNames(_E_QvObjType kind)
{
    auto* names = new CStringArray;
    if (static_cast<int>(kind) == 17) {
        std::unique_ptr<CStringArray> listed(Console().listBONames(m_strProject));
        if (listed)
            names->Append(*listed);
    }
    return names;
}

CString CDataManager::GetLastErrorMsg()
{
    std::lock_guard<std::mutex> lock(g_lastErrorMutex);
    return g_sLastError;
}
#endif

#if !SUITE_EARLIER_GENERATION
// The box names only the command; the exception's own text is kept for GetLastErrorMsg.
void CDataManager::onCommsError(int, CString command, const ZtCommsException& e)
{
    SetLastCommsError(e.GetMessage());
    CString text;
    text.Format("Command '%s' failed bc of comms error : ", static_cast<const char*>(command));
    ReportMessage(text, "COMMS Error", MB_OK | MB_TOPMOST);
}
#endif

// Like the two handlers below, passes the error to the server object; without a server nothing is
// reported.
void CDataManager::onCorbaError(int quiet, const char* command, CORBA::SystemException& e)
{
    if (m_pServer != nullptr)
        m_pServer->onCorbaError(quiet, command, e);
}

void CDataManager::onHBXError(int quiet, const char* command, IdlStubs::IQvServerError& e)
{
    if (m_pServer != nullptr)
        m_pServer->onHBXError(quiet, command, e);
}

void CDataManager::onHBXError(int quiet, const char* command, IdlStubs::IZtServerException& e)
{
    if (m_pServer != nullptr)
        m_pServer->onHBXError(quiet, command, e);
}

// --- One data manager per server. ---

CMultiDataManager::CMultiDataManager()
{
    std::lock_guard<std::recursive_mutex> lock(InstanceTableLock());
    if (MultiManagers() == nullptr)
        MultiManagers() = new CObList(10);
    MultiManagers()->AddTail(this);
}

CMultiDataManager::~CMultiDataManager()
{
    // Leaving the list comes before the base destructor runs, so a lookup under the lock cannot
    // return a manager whose server is already being deleted.
    std::lock_guard<std::recursive_mutex> lock(InstanceTableLock());
    if (CObList* list = MultiManagers()) {
        if (POSITION pos = list->Find(this))
            list->RemoveAt(pos);
        if (list->IsEmpty()) {
            delete list;
            MultiManagers() = nullptr;
        }
    }
}

// With no per-server manager at all, the default instance stands in. Once one exists, an unmatched
// server gives null: with a manager for A only, asking for B returns nullptr, so callers must
// check.
CDataManager* CMultiDataManager::GetDataManager(CRZServer* pServer)
{
    std::lock_guard<std::recursive_mutex> lock(InstanceTableLock());
    CObList* list = MultiManagers();
    if (list == nullptr)
        return CDataManager::InitInstance();
    for (POSITION pos = list->GetHeadPosition(); pos != nullptr;) {
        auto* manager = static_cast<CMultiDataManager*>(list->GetNext(pos));
        if (manager->m_pServer == pServer)
            return manager;
    }
    return nullptr;
}

// Has no fallback to the default instance: no list, a null name and an unmatched name all give
// null.
CDataManager* CMultiDataManager::GetDataManager(const char* serverName)
{
    std::lock_guard<std::recursive_mutex> lock(InstanceTableLock());
    CObList* list = MultiManagers();
    if (list == nullptr || serverName == nullptr)
        return nullptr;
    for (POSITION pos = list->GetHeadPosition(); pos != nullptr;) {
        auto* manager = static_cast<CMultiDataManager*>(list->GetNext(pos));
        // A manager without a server serves no server name.
        if (manager->m_pServer != nullptr && manager->m_pServer->name(RZ_NAME_FORM) == serverName)
            return manager;
    }
    return nullptr;
}

CRZServer* CMultiDataManager::GetServer(const char* serverName)
{
    CDataManager* manager = GetDataManager(serverName);
    return manager ? manager->m_pServer : nullptr;
}

// Reaches the per-server managers only, not the default, local or project ones.
void CMultiDataManager::DisbandFromObject(HWND hWnd)
{
    std::lock_guard<std::recursive_mutex> lock(InstanceTableLock());
    CObList* list = MultiManagers();
    if (list == nullptr)
        return;
    for (POSITION pos = list->GetHeadPosition(); pos != nullptr;)
        static_cast<CMultiDataManager*>(list->GetNext(pos))->DisbandObject(nullptr, hWnd);
}

// Stops the workers of every instance before the library's statics go.
void StopAllDataManagerWorkers()
{
    std::lock_guard<std::recursive_mutex> lock(InstanceTableLock());
    // Creates the default instance if nobody has asked for it yet.
    CDataManager::InitInstance()->StopAllThreads();
#if !SUITE_EARLIER_GENERATION
    CDataManager::LocalManager.StopAllThreads();
#endif
    CMapStringToPtr& projects = ProjectManagers();
    for (POSITION pos = projects.GetStartPosition(); pos != nullptr;) {
        CString name;
        void* manager = nullptr;
        projects.GetNextAssoc(pos, name, manager);
        static_cast<CDataManager*>(manager)->StopAllThreads();
    }
    if (CObList* list = MultiManagers())
        for (POSITION pos = list->GetHeadPosition(); pos != nullptr;)
            static_cast<CMultiDataManager*>(list->GetNext(pos))->StopAllThreads();
}

// For the login part: every project instance.
void ForEachProjectManager(const std::function<void(CDataManager*)>& f)
{
    // The lock is held while f runs. Being recursive, it lets f look up instances, but naming a
    // new project there would add to the map during this walk. The local project's manager is not
    // in the map, so f does not get it.
    std::lock_guard<std::recursive_mutex> lock(InstanceTableLock());
    CMapStringToPtr& projects = ProjectManagers();
    for (POSITION pos = projects.GetStartPosition(); pos != nullptr;) {
        CString name;
        void* manager = nullptr;
        projects.GetNextAssoc(pos, name, manager);
        f(static_cast<CDataManager*>(manager));
    }
}

int DMMessageBox(const char* pszFormat, ...)
{
    // Longer texts are cut to 2047 characters plus the terminator; a null format gives an empty
    // text.
    char text[2048] = {};
    va_list args;
    va_start(args, pszFormat);
    if (pszFormat)
        std::vsnprintf(text, sizeof text, pszFormat, args);
    va_end(args);
    return ReportMessage(text, MB_OK);
}

} // namespace srvlink2
