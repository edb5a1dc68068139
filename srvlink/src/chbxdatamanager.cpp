// The server-only data manager: its singleton, its session, the server's
// projects, collaborations and business object definitions. The cache,
// the change notices and the window registry are the data manager's own
// implementation, held as the core; what differs is written here.
#include "crzserver_p.h"

#include <srvlink2/callbackactivation.h>
#include <srvlink2/chbxdatamanager.h>
#include <srvlink2/crzbusobjdef.h>
#include <srvlink2/crzcolobj.h>
#include <srvlink2/crzconnector.h>
#include <srvlink2/crzdbconnections.h>
#include <srvlink2/crzproject.h>
#include <srvlink2/crzserver.h>

#include <vector>

namespace srvlink2 {
namespace {

using WindowList = CList<HWND, HWND>;

// The server's own collaboration, which the tools never show.
constexpr const char* kEmailCollaboration = "EmailCollaboration";

// The data manager's implementation, made without a project or console.
class HbxCore : public CDataManager {
public:
    HbxCore() = default;

    // The server's notices are answered and dropped: this manager's worker
    // would otherwise make definitions in the cache from its own thread,
    // beside the caller's listings.
    void OnServerNotice(const IdlStubs::ObjectUpdateInfo&) override {}
};

} // namespace

CHbxDataManager* CHbxDataManager::dataManager = nullptr;
CRZObj* CHbxDataManager::s_allObjects = nullptr;

CHbxDataManager::CHbxDataManager() : m_pCore(std::make_unique<HbxCore>())
{
    m_mapProjects.InitHashTable(17);
}

CHbxDataManager::~CHbxDataManager()
{
    // No longer the singleton before anything goes: the objects destroyed
    // below must not ask this instance about their session.
    if (dataManager == this)
        dataManager = nullptr;
    ReleaseProjects();
    delete m_pDBConnections;
    m_pDBConnections = nullptr;
    m_pCore.reset();
}

CHbxDataManager* CHbxDataManager::InitInstance()
{
    if (dataManager == nullptr)
        dataManager = new CHbxDataManager;
    return dataManager;
}

CRZServer* CHbxDataManager::GetServer() const
{
    return m_pCore->m_pServer;
}

void CHbxDataManager::Refresh()
{
    GetProjects(1);
    RefreshTemplates(1);
    RefreshCollaborations(1);
    RefreshConnectors(1);
    RefreshBONames(1);
    RefreshRelationshipDefinitions(1);
    RefreshMaps(1);
    if (m_pDBConnections == nullptr)
        m_pDBConnections = new CRZDBConnections("DbConnections", GetServer(), RZ_STATE_BOUND);
    m_pDBConnections->Refresh(1);
}

void CHbxDataManager::Refresh(_E_QvObjType kind)
{
    switch (static_cast<int>(kind)) {
    case 2: Refresh(); break;
    case 15: GetProjects(1); break;
    case 17: RefreshBONames(1); break;
    case 18: RefreshTemplates(1); break;
    case 19: RefreshCollaborations(1); break;
    case 20: RefreshConnectors(1); break;
    case 21: RefreshMaps(1); break;
    case 22: RefreshRelationshipDefinitions(1); break;
    default: break;
    }
}

void CHbxDataManager::ReleaseDefs()
{
    ReleaseProjects();
    m_pCore->ReleaseDefs();
}

void CHbxDataManager::ReleaseServerDefs()
{
    ReleaseProjects();
    m_pCore->ReleaseServerDefs();
}

void CHbxDataManager::onCorbaError(int quiet, const char* command, CORBA::SystemException& e)
{
    m_pCore->onCorbaError(quiet, command, e);
}

void CHbxDataManager::onHBXError(int quiet, const char* command, IdlStubs::IQvServerError& e)
{
    m_pCore->onHBXError(quiet, command, e);
}

void CHbxDataManager::onHBXError(int quiet, const char* command, IdlStubs::IZtServerException& e)
{
    m_pCore->onHBXError(quiet, command, e);
}

// --- Connection ---

int CHbxDataManager::LogToServer(const char* server, const char* user, const char* password)
{
    return m_pCore->LogToServer(server, user, password);
}

int CHbxDataManager::IsConnected()
{
    // The session decides, not the console: a server-only tool has none.
    CRZServer* server = GetServer();
    return server != nullptr && server->is_connected() && !CORBA::is_nil(server->GetISession()) ? 1 : 0;
}

void CHbxDataManager::EndSession(const char* command, bool shutdown, int mode)
{
    CRZServer* server = GetServer();
    StopAllThreads();
    CDataManager& core = *m_pCore;
    server->GuardedCall(command, shutdown ? CallVariant::Pattern : CallVariant::Quiet, [&] {
        if (server->Ping() && !CORBA::is_nil(core.m_pUpdateCallback.in()))
            server->GetISession()->IunSubscribeUpdate(core.m_pUpdateCallback.in());
        if (!shutdown)
            server->disconnect();
    });
    core.m_pUpdateCallback = IdlStubs::IobjectUpdateCallback::_nil();
    if (core.m_pUpdateService) {
        core.m_pUpdateService->Deactivate();
        core.m_pUpdateService.reset();
    }
    if (shutdown)
        server->shutdown(mode);
}

void CHbxDataManager::Disconnect(bool keepLocal)
{
    CRZServer* server = GetServer();
    if (server != nullptr && server->is_connected()) {
        EndSession("Server Disconnect", false, 0);
        if (keepLocal)
            ReleaseServerDefs();
        else
            ReleaseDefs();
    }
    delete m_pDBConnections;
    m_pDBConnections = nullptr;
    if (server != nullptr) {
        // The definitions kept are made in this client: they no longer
        // refer to the session that goes now.
        for (POSITION pos = m_pCore->m_mapBODefs.GetStartPosition(); pos != nullptr;) {
            CString key;
            void* def = nullptr;
            m_pCore->m_mapBODefs.GetNextAssoc(pos, key, def);
            if (def != nullptr && static_cast<CRZObj*>(def)->GetServer() == server)
                static_cast<CRZObj*>(def)->SetServer(nullptr);
        }
        m_pCore->m_pServer = nullptr;
        delete server;
    }
    if (!keepLocal)
        delete this; // nothing may touch the instance from here on
}

void CHbxDataManager::ShutDown(int mode)
{
    CRZServer* server = GetServer();
    if (server == nullptr || !server->is_connected())
        return;
    EndSession("Server Disconnect", true, mode);
    ReleaseDefs();
    delete m_pDBConnections;
    m_pDBConnections = nullptr;
    m_pCore->m_pServer = nullptr;
    delete server;
    delete this;
}

void CHbxDataManager::StopAllThreads()
{
    m_pCore->StopAllThreads();
}

bool CHbxDataManager::IsWorkerRunning() const
{
    return m_pCore->IsWorkerRunning();
}

void CHbxDataManager::DisconnectFromServer()
{
    m_pCore->DisconnectFromServer();
}

// --- Change notices and windows ---

void CHbxDataManager::UniteObject(CRZObj* object, CWnd* window)
{
    m_pCore->UniteObject(object, window);
}

void CHbxDataManager::DisbandObject(CRZObj* object, CWnd* window)
{
    m_pCore->DisbandObject(object, window);
}

void CHbxDataManager::OnCreateObject(_E_QvObjType kind, CRZObj* object)
{
    m_pCore->OnCreateObject(kind, object);
}

void CHbxDataManager::OnUpdateObject(_E_QvObjType kind, CRZObj* object)
{
    m_pCore->OnUpdateObject(kind, object);
}

void CHbxDataManager::OnDeleteObject(_E_QvObjType kind, CRZObj* object)
{
    m_pCore->OnDeleteObject(kind, object);
}

void CHbxDataManager::OnObjectStateChange(_E_QvObjType kind, CRZObj* object)
{
    m_pCore->OnObjectStateChange(kind, object);
}

void CHbxDataManager::OnReposDropped(_E_QvObjType kind, CRZObj* object)
{
    m_pCore->OnReposDropped(kind, object);
}

void CHbxDataManager::SendRefreshMsg(CString name)
{
    CDataManager& windows = *InitInstance()->m_pCore;
    void* found = nullptr;
    if (!windows.m_mapBOWindows.Lookup(name, found) || found == nullptr)
        return;
    CList<HWND, HWND> targets;
    targets.AddTail(static_cast<WindowList*>(found));
    for (POSITION pos = targets.GetHeadPosition(); pos != nullptr;)
        windows.SendToWindow(targets.GetNext(pos), WM_DM_REFRESHMSG, static_cast<WPARAM>(name.GetLength()),
                             reinterpret_cast<LPARAM>(static_cast<const char*>(name)));
}

void CHbxDataManager::SendDeleteMsg(CString name)
{
    InitInstance()->m_pCore->SendDeleteMsg(name);
}

// --- Objects and projects ---

CRZObj* CHbxDataManager::GetObjectA(_E_QvObjType kind, const char* name, int refresh)
{
    if (name == nullptr || *name == '\0')
        return nullptr;
    switch (static_cast<int>(kind)) {
    case 13: return m_pDBConnections;
    case 15: return GetProject(name);
    case 17: return GetBO(name, refresh, 0);
    case 19: return GetColObj(name);
    case 20:
        // The connector cache is not kept here: a new connector object that
        // the caller owns.
        return refresh ? new CRZConnector(name, GetServer(), RZ_STATE_NEW) : nullptr;
    default: return m_pCore->GetObjectA(kind, name, refresh);
    }
}

int CHbxDataManager::IsValidObject(_E_QvObjType kind, const char* name)
{
    CRZObj* object = GetObjectA(kind, name, 0);
    return object != nullptr && !object->is_dead() ? 1 : 0;
}

int CHbxDataManager::DeleteObject(_E_QvObjType kind, const char* name, int onServer)
{
    switch (static_cast<int>(kind)) {
    case 2: Disconnect(false); return 1;
    case 13: return 1;
    case 17: return DeleteBO(name ? name : "", onServer);
    default: return 0;
    }
}

CHbxDataManager::ObjectMap* CHbxDataManager::GetProjects(int force)
{
    if (!force && !m_mapProjects.IsEmpty())
        return &m_mapProjects;
    CRZServer* server = GetServer();
    if (server == nullptr || CORBA::is_nil(server->GetISession()))
        return &m_mapProjects;
    IdlStubs::IReposSession_ptr session = server->GetISession();
    IdlStubs::stringSeq_var names;
    if (!server->GuardedCall("GetProjects", CallVariant::Pattern, [&] { names = session->IgetAllProjectNames(); }))
        return &m_mapProjects;
    for (CORBA::ULong i = 0; names.operator->() != nullptr && i < names->length(); ++i) {
        const CString name = names[i].in();
        CRZObj* cached = nullptr;
        if (m_mapProjects.Lookup(name, cached) && cached != nullptr)
            continue;
        m_mapProjects.SetAt(name, new CRZProject(name, server, RZ_STATE_BOUND));
    }
    return &m_mapProjects;
}

CRZProject* CHbxDataManager::GetProject(const char* name)
{
    CRZObj* cached = nullptr;
    return m_mapProjects.Lookup(name ? name : "", cached) ? static_cast<CRZProject*>(cached) : nullptr;
}

void CHbxDataManager::ReleaseProjects()
{
    for (POSITION pos = m_mapProjects.GetStartPosition(); pos != nullptr;) {
        CString name;
        CRZObj* project = nullptr;
        m_mapProjects.GetNextAssoc(pos, name, project);
        delete project;
    }
    m_mapProjects.RemoveAll();
}

// --- Collaborations ---

CHbxDataManager::ObjectMap* CHbxDataManager::GetCollaborations(int force)
{
    RefreshCollaborations(force);
    return &m_pCore->m_mapCollaborations;
}

CStringList* CHbxDataManager::RefreshCollaborations(int force)
{
    CDataManager& core = *m_pCore;
    if (force == 0 && !core.m_lstCollaborationNames.IsEmpty())
        return &core.m_lstCollaborationNames;
    if (!IsConnected())
        return nullptr;
    CRZServer* server = GetServer();
    IdlStubs::IReposSession_ptr session = server->GetISession();
    IdlStubs::CollabIdArray_var listed;
    if (!server->GuardedCall("RefreshCollaborations", CallVariant::Pattern,
                             [&] { listed = session->IgetAllCollaborationNames(); }))
        return nullptr;
    for (CORBA::ULong i = 0; listed.operator->() != nullptr && i < listed->length(); ++i) {
        const CString strName = listed[i].name.in();
        if (strName == kEmailCollaboration)
            continue;
        CRZObj* cached = nullptr;
        if (core.m_mapCollaborations.Lookup(strName, cached) && cached != nullptr)
            continue;
        core.m_mapCollaborations.SetAt(strName, new CRZColObj(strName, server));
        core.m_lstCollaborationNames.AddTail(strName);
    }
    return &core.m_lstCollaborationNames;
}

CRZColObj* CHbxDataManager::GetColObj(const char* pszName)
{
    RefreshCollaborations(0);
    CRZObj* cached = nullptr;
    return m_pCore->m_mapCollaborations.Lookup(pszName ? pszName : "", cached) ? static_cast<CRZColObj*>(cached)
                                                                               : nullptr;
}

void CHbxDataManager::ReleaseCollaborations()
{
    m_pCore->ReleaseCollaborations();
}

// --- Business object definitions ---

CRZBusObjDef* CHbxDataManager::GetBO(CString name, int create, int refresh)
{
    CDataManager& core = *m_pCore;
    void* found = nullptr;
    if (core.m_mapBODefs.Lookup(name, found) && found != nullptr) {
        auto* def = static_cast<CRZBusObjDef*>(found);
        if (refresh && (!def->HasAttrs() || !def->HasVerbs())) {
            def->RefreshAttrs(1);
            def->RefreshVerbs(1);
        }
        return def;
    }
    if (!create)
        return nullptr;
    // Made as the data manager makes it; the core has no project to set.
    return core.GetBO(name, create, 0);
}

CRZBusObjDef* CHbxDataManager::CreateNewBODef(CString name)
{
    return new CRZBusObjDef(name, GetServer(), RZ_STATE_MODIFIED);
}

void CHbxDataManager::RenameNew(CString newName, CRZBusObjDef* def)
{
    m_pCore->RenameNew(newName, def);
}

CString CHbxDataManager::RenameOld(CString newName, CRZBusObjDef* def)
{
    CDataManager& core = *m_pCore;
    const CString oldName = def->name(RZ_NAME_FORM);
    CRZBusObjDef* renamed = CreateNewBODef(newName);
    CRZBusObjDef* cached = GetBO(oldName, 1, 1);
    renamed->Copy(cached);
    if (cached != def) {
        cached->Copy(def);
        delete def;
    }
    renamed->SetName(newName);
    renamed->SetAttrsLoaded(1);
    renamed->SetVerbsLoaded(1);
    core.m_mapBODefs.SetAt(newName, renamed);
    core.m_lstBONames.AddTail(newName);
    SendRefreshMsg(oldName);
    return oldName;
}

void CHbxDataManager::ReleaseBODefs()
{
    m_pCore->ReleaseBODefs();
}

void CHbxDataManager::ReleaseSelectedBODefs()
{
    m_pCore->ReleaseSelectedBODefs();
}

int CHbxDataManager::RefreshBODef(const CString& name)
{
    CDataManager& core = *m_pCore;
    void* found = nullptr;
    if (!core.m_mapBODefs.Lookup(name, found) || found == nullptr)
        return 0;
    delete static_cast<CRZBusObjDef*>(found);
    core.m_mapBODefs.SetAt(name, new CRZBusObjDef(name, GetServer(), RZ_STATE_BOUND));
    return 1;
}

void CHbxDataManager::RefreshBODefs(bool all)
{
    m_pCore->RefreshBODefs(all);
}

CStringList* CHbxDataManager::RefreshBONames(int force)
{
    CDataManager& core = *m_pCore;
    CRZServer* server = GetServer();
    if ((!force && core.m_bNamesLoaded) || server == nullptr || CORBA::is_nil(server->GetISession()))
        return &core.m_lstBONames;
    IdlStubs::IReposSession_ptr session = server->GetISession();
    std::vector<CString> listed;
    server->GuardedCall("RefreshBONames", CallVariant::Pattern, [&] {
        IdlStubs::IReposStringEnum_var names = session->IgetAllBusObjSpecNames();
        while (names->IhasMoreElements()) {
            CORBA::String_var name = names->InextElement();
            if (!session->IisSpecialBusObjSpec(name.in()))
                listed.emplace_back(name.in());
        }
        core.m_bNamesLoaded = 1;
    });
    for (const CString& name : listed) {
        void* found = nullptr;
        if (core.m_mapBODefs.Lookup(name, found) && found != nullptr)
            continue;
        core.m_mapBODefs.SetAt(name, new CRZBusObjDef(name, server, RZ_STATE_BOUND));
        core.m_lstBONames.AddTail(name);
    }
    return &core.m_lstBONames;
}

CStringList* CHbxDataManager::RefreshFilterBONames(int force)
{
    return m_pCore->FilterBONames(RefreshBONames(force), force);
}

int CHbxDataManager::DeleteBO(CString name, int onServer)
{
    return m_pCore->DeleteBO(name, onServer);
}

CMapStringToPtr* CHbxDataManager::GetBODefs(int force)
{
    if (force || !m_pCore->m_bNamesLoaded)
        RefreshBONames(0);
    return &m_pCore->m_mapBODefs;
}

void CHbxDataManager::AddWindowHandle(HWND window, CString name)
{
    InitInstance()->m_pCore->AddWindowHandle(window, name);
}

void CHbxDataManager::RemoveView(CString name, HWND window)
{
    InitInstance()->m_pCore->RemoveView(name, window);
}

void CHbxDataManager::CloseBO(CString name, HWND window)
{
    CDataManager& windows = *InitInstance()->m_pCore;
    void* found = nullptr;
    if (windows.m_mapBOWindows.Lookup(name, found) && found != nullptr) {
        CList<HWND, HWND> targets;
        targets.AddTail(static_cast<WindowList*>(found));
        for (POSITION pos = targets.GetHeadPosition(); pos != nullptr;) {
            HWND hWnd = targets.GetNext(pos);
            if (hWnd != window)
                windows.SendToWindow(hWnd, WM_DM_CLOSEBO, static_cast<WPARAM>(name.GetLength()),
                                     reinterpret_cast<LPARAM>(static_cast<const char*>(name)));
        }
    } else {
        found = new WindowList(10);
        windows.m_mapBOWindows.SetAt(name, found);
    }
    if (window != nullptr)
        static_cast<WindowList*>(found)->AddTail(window);
}

} // namespace srvlink2
