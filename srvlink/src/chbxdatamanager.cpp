// The server-only data manager: its singleton, its session, the server's
// projects, collaborations and business object definitions. The cache,
// the change notices and the window registry are the data manager's own
// implementation, held as the core; what differs is written here.
#include "chbxdatamanager_p.h"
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

} // namespace

CHbxDataManager* CHbxDataManager::dataManager = nullptr;
CRZObj* CHbxDataManager::s_allObjects = nullptr;

CHbxDataManager::CHbxDataManager() : m_pCore(std::make_unique<HbxCore>()) {}

CHbxDataManager::~CHbxDataManager()
{
    // No longer the singleton before anything goes: the objects destroyed
    // below must not ask this instance about their session.
    if (dataManager == this)
        dataManager = nullptr;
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
    CDataManager& core = *m_pCore;
    if (core.m_pDBConnections == nullptr)
        core.m_pDBConnections = new CRZDBConnections("DbConnections", GetServer(), RZ_STATE_BOUND);
    core.m_pDBConnections->Refresh(1);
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
    m_pCore->ReleaseDefs();
}

void CHbxDataManager::ReleaseServerDefs()
{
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
    delete m_pCore->m_pDBConnections;
    m_pCore->m_pDBConnections = nullptr;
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

void CHbxDataManager::UniteObject(CRZObj* object, HWND hWnd)
{
    m_pCore->UniteObject(object, hWnd);
}

void CHbxDataManager::DisbandObject(CRZObj* object, HWND hWnd)
{
    m_pCore->DisbandObject(object, hWnd);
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
    case 17: return GetBO(name, refresh, 0);
    case 20:
        if (CRZConnector* connector = GetConnector(name))
            return connector;
        // Not cached: with refresh a new connector object that the caller
        // owns.
        return refresh ? new CRZConnector(name, GetServer(), RZ_STATE_NEW) : nullptr;
    default: return m_pCore->GetObjectA(kind, name, refresh);
    }
}

int CHbxDataManager::IsValidObject(_E_QvObjType kind, const char* name)
{
    CRZObj* object = GetObjectA(kind, name, 0);
    return object != nullptr && !object->is_dead() ? 1 : 0;
}

int CHbxDataManager::IsUnique(_E_QvObjType kind, const char* name)
{
    if (static_cast<int>(kind) != 20)
        return m_pCore->IsUnique(kind, name);
    void* cached = nullptr;
    return m_pCore->m_mapConnectors.Lookup(name ? name : "", cached) ? 0 : 1;
}

int CHbxDataManager::DeleteObject(_E_QvObjType kind, const char* name, int onServer)
{
    const CString strName = name ? name : "";
    switch (static_cast<int>(kind)) {
    case 2: Disconnect(false); return 1;
    case 17: return DeleteBO(strName, onServer);
    case 20: return DeleteConnector(strName, onServer);
    case 21: return DeleteMap(strName, "2.0.0", onServer);
    case 22: return DeleteRelationshipDef(strName, onServer);
    default: return m_pCore->DeleteObject(kind, name, onServer);
    }
}

CHbxDataManager::ObjectMap* CHbxDataManager::GetProjects(int force)
{
    ObjectMap& projects = m_pCore->m_mapProjects;
    if (!force && !projects.IsEmpty())
        return &projects;
    CRZServer* server = GetServer();
    if (server == nullptr || CORBA::is_nil(server->GetISession()))
        return &projects;
    IdlStubs::IReposSession_ptr session = server->GetISession();
    IdlStubs::stringSeq_var names;
    if (!server->GuardedCall("GetProjects", CallVariant::Pattern, [&] { names = session->IgetAllProjectNames(); }))
        return &projects;
    for (CORBA::ULong i = 0; names.operator->() != nullptr && i < names->length(); ++i) {
        const CString name = names[i].in();
        CRZObj* cached = nullptr;
        if (projects.Lookup(name, cached) && cached != nullptr)
            continue;
        projects.SetAt(name, new CRZProject(name, server, RZ_STATE_BOUND));
    }
    return &projects;
}

CRZProject* CHbxDataManager::GetProject(const char* name, int refresh, int create)
{
    return m_pCore->GetProject(name, refresh, create);
}

CRZProject* CHbxDataManager::GetProject(const char* name)
{
    return m_pCore->GetProject(name);
}

int CHbxDataManager::DeleteProject(const char* name, int onServer)
{
    return m_pCore->DeleteProject(name, onServer);
}

void CHbxDataManager::ReleaseProjects()
{
    m_pCore->ReleaseProjects();
}

// --- Repository blobs ---

CRZReposBlob* CHbxDataManager::createReposBlob(const CString& strName, const CString& strComponentType,
                                               const IdlStubs::byteArray& data, const CString& strText)
{
    return m_pCore->createReposBlob(strName, strComponentType, data, strText);
}

CRZReposBlob* CHbxDataManager::getReposBlob(const CString& strComponentType, const CString& strId)
{
    return m_pCore->getReposBlob(strComponentType, strId);
}

CMapStringToPtr* CHbxDataManager::getReposBlobs()
{
    return m_pCore->getReposBlobs();
}

void CHbxDataManager::releaseReposBlobs()
{
    m_pCore->releaseReposBlobs();
}

int CHbxDataManager::deleteReposBlob(const CString& strComponentType, const CString& strId)
{
    return m_pCore->deleteReposBlob(strComponentType, strId);
}

// --- Collaborations ---

CHbxDataManager::ObjectMap* CHbxDataManager::GetCollaborations(int force)
{
    RefreshCollaborations(force);
    return &m_pCore->m_mapCollaborations;
}

CStringList* CHbxDataManager::RefreshCollaborations(int force)
{
    return m_pCore->RefreshCollaborations(force);
}

CRZColObj* CHbxDataManager::GetColObj(const char* pszName)
{
    return m_pCore->GetColObj(pszName);
}

CRZColObj* CHbxDataManager::CreateColObj(const char* pszTemplate, const char* pszName)
{
    return m_pCore->CreateColObj(pszTemplate, pszName);
}

void CHbxDataManager::AddColObj(CRZColObj* pObject)
{
    m_pCore->AddColObj(pObject);
}

CRZColObj* CHbxDataManager::AddColObj(const char* pszTemplate, const char* pszName)
{
    return m_pCore->AddColObj(pszTemplate, pszName);
}

BOOL CHbxDataManager::DeleteColObj(const char* pszName, int onServer)
{
    return m_pCore->DeleteColObj(pszName, onServer);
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
