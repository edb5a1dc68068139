// The server-only data manager: its singleton, its session, the server's
// projects and business object definitions. The caches, the change notices
// and the window registry are the data manager's own; what differs is
// written here and in chbxdatamanager_caches.cpp.
#include "crzserver_p.h"

#include <srvlink2/callbackactivation.h>
#include <srvlink2/chbxdatamanager.h>
#include <srvlink2/crzbusobjdef.h>
#include <srvlink2/crzcolobj.h>
#include <srvlink2/crzconnector.h>
#include <srvlink2/crzdbconnections.h>
#include <srvlink2/crzproject.h>
#include <srvlink2/crzserver.h>

#include <IdlStubs.hh>

#include <vector>

namespace srvlink2 {
namespace {

using WindowList = CList<HWND, HWND>;

} // namespace

CHbxDataManager* CHbxDataManager::dataManager = nullptr;
CRZObj* CHbxDataManager::s_allObjects = nullptr;

CHbxDataManager::~CHbxDataManager()
{
    // No longer the singleton before anything goes: the objects destroyed
    // below must not ask this instance about their session.
    if (dataManager == this)
        dataManager = nullptr;
    // The data manager's destructor would release the connectors as
    // connector documents.
    ReleaseConnectors();
}

CHbxDataManager* CHbxDataManager::InitInstance()
{
    if (dataManager == nullptr)
        dataManager = new CHbxDataManager;
    return dataManager;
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

// --- Connection ---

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
    server->GuardedCall(command, shutdown ? CallVariant::Pattern : CallVariant::Quiet, [&] {
        if (server->Ping() && !CORBA::is_nil(m_pUpdateCallback.in()))
            server->GetISession()->IunSubscribeUpdate(m_pUpdateCallback.in());
        if (!shutdown)
            server->disconnect();
    });
    m_pUpdateCallback = IdlStubs::IobjectUpdateCallback::_nil();
    if (m_pUpdateService) {
        m_pUpdateService->Deactivate();
        m_pUpdateService.reset();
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
        for (POSITION pos = m_mapBODefs.GetStartPosition(); pos != nullptr;) {
            CString key;
            void* def = nullptr;
            m_mapBODefs.GetNextAssoc(pos, key, def);
            if (def != nullptr && static_cast<CRZObj*>(def)->GetServer() == server)
                static_cast<CRZObj*>(def)->SetServer(nullptr);
        }
        m_pServer = nullptr;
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
    m_pServer = nullptr;
    delete server;
    delete this;
}

// --- Change notices and windows ---

void CHbxDataManager::SendRefreshMsg(CString name)
{
    CHbxDataManager& windows = *InitInstance();
    void* found = nullptr;
    if (!windows.m_mapBOWindows.Lookup(name, found) || found == nullptr)
        return;
    CList<HWND, HWND> targets;
    targets.AddTail(static_cast<WindowList*>(found));
    for (POSITION pos = targets.GetHeadPosition(); pos != nullptr;)
        windows.SendToWindow(targets.GetNext(pos), WM_DM_REFRESHMSG, static_cast<WPARAM>(name.GetLength()),
                             reinterpret_cast<LPARAM>(static_cast<const char*>(name)));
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
    default: return CDataManager::GetObjectA(kind, name, refresh);
    }
}

int CHbxDataManager::IsUnique(_E_QvObjType kind, const char* name)
{
    if (static_cast<int>(kind) != 20)
        return CDataManager::IsUnique(kind, name);
    void* cached = nullptr;
    return m_mapConnectors.Lookup(name ? name : "", cached) ? 0 : 1;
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
    default: return CDataManager::DeleteObject(kind, name, onServer);
    }
}

CHbxDataManager::ObjectMap* CHbxDataManager::GetProjects(int force)
{
    ObjectMap& projects = m_mapProjects;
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

// --- Business object definitions ---

CRZBusObjDef* CHbxDataManager::GetBO(CString name, int create, int refresh)
{
    void* found = nullptr;
    if (m_mapBODefs.Lookup(name, found) && found != nullptr) {
        auto* def = static_cast<CRZBusObjDef*>(found);
        if (refresh && (!def->HasAttrs() || !def->HasVerbs())) {
            def->RefreshAttrs(1);
            def->RefreshVerbs(1);
        }
        return def;
    }
    if (!create)
        return nullptr;
    // Made as the data manager makes it, with no project to set.
    return CDataManager::GetBO(name, create, 0);
}

CRZBusObjDef* CHbxDataManager::CreateNewBODef(CString name)
{
    return new CRZBusObjDef(name, GetServer(), RZ_STATE_MODIFIED);
}

CString CHbxDataManager::RenameOld(CString newName, CRZBusObjDef* def)
{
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
    m_mapBODefs.SetAt(newName, renamed);
    m_lstBONames.AddTail(newName);
    SendRefreshMsg(oldName);
    return oldName;
}

int CHbxDataManager::RefreshBODef(const CString& name)
{
    void* found = nullptr;
    if (!m_mapBODefs.Lookup(name, found) || found == nullptr)
        return 0;
    delete static_cast<CRZBusObjDef*>(found);
    m_mapBODefs.SetAt(name, new CRZBusObjDef(name, GetServer(), RZ_STATE_BOUND));
    return 1;
}

CStringList* CHbxDataManager::RefreshBONames(int force)
{
    CRZServer* server = GetServer();
    if ((!force && m_bNamesLoaded) || server == nullptr || CORBA::is_nil(server->GetISession()))
        return &m_lstBONames;
    IdlStubs::IReposSession_ptr session = server->GetISession();
    std::vector<CString> listed;
    server->GuardedCall("RefreshBONames", CallVariant::Pattern, [&] {
        IdlStubs::IReposStringEnum_var names = session->IgetAllBusObjSpecNames();
        while (names->IhasMoreElements()) {
            CORBA::String_var name = names->InextElement();
            if (!session->IisSpecialBusObjSpec(name.in()))
                listed.emplace_back(name.in());
        }
        m_bNamesLoaded = 1;
    });
    for (const CString& name : listed) {
        void* found = nullptr;
        if (m_mapBODefs.Lookup(name, found) && found != nullptr)
            continue;
        m_mapBODefs.SetAt(name, new CRZBusObjDef(name, server, RZ_STATE_BOUND));
        m_lstBONames.AddTail(name);
    }
    return &m_lstBONames;
}

CMapStringToPtr* CHbxDataManager::GetBODefs(int force)
{
    if (force || !m_bNamesLoaded)
        RefreshBONames(0);
    return &m_mapBODefs;
}

void CHbxDataManager::CloseBO(CString name, HWND window)
{
    CHbxDataManager& windows = *InitInstance();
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
