// The data manager's operations by object kind (get, test, delete through
// the kind's cache), its projects (listed by the console or made new), the
// console's project names kept for the process, and the entries of the
// server's blob store that this client created.
#include "cdatamanager_p.h"
#include "crzserver_p.h"

#include <srvlink2/cdatamanager.h>
#include <srvlink2/consolelink.h>
#include <srvlink2/crzcolobj.h>
#if !SUITE_EARLIER_GENERATION
#include <srvlink2/crzconnectorxml.h>
#endif
#include <srvlink2/crzdbconnection.h>
#include <srvlink2/crzdbconnections.h>
#include <srvlink2/crzmap.h>
#include <srvlink2/crzproject.h>
#include <srvlink2/crzrelationdef.h>
#include <srvlink2/crzreposblob.h>
#include <srvlink2/crzserver.h>
#include <srvlink2/crztemplate.h>
#include <srvlink2/ztcommsexception.h>

#include <IdlStubs.hh>

#include <memory>
#include <mutex>

namespace srvlink2 {
namespace {

#if !SUITE_EARLIER_GENERATION
// The console's project names, listed once for the process.
std::mutex g_projectNamesMutex;
CStringArray& SysdeskProjects()
{
    static auto* names = new CStringArray; // used by tools until the process ends
    return *names;
}
#endif

} // namespace

// --- Operations by kind ---

CRZObj* CDataManager::GetObjectA(_E_QvObjType kind, const char* name, int refresh)
{
    if (name == nullptr || *name == '\0')
        return nullptr;
    switch (static_cast<int>(kind)) {
    case 2:
        if (m_pServer == nullptr)
            m_pServer = new CRZServer(name);
        return m_pServer;
    case 13: return m_pDBConnections;
    case 15: return GetProject(name, 0, 1);
    case 16: return m_pDBConnections ? m_pDBConnections->GetDBConnection(name) : nullptr;
    case 17: return GetBO(name, refresh, 0);
    case 18: return GetTemplate(name);
    case 19: return GetColObj(name);
#if !SUITE_EARLIER_GENERATION
    case 20: return GetConnector(name);
#endif
    case 21: return GetMap(name);
    case 22: return GetRelationshipDef(name);
    case 23: return m_pDBConnections ? m_pDBConnections->GetDBPool(name) : nullptr;
    default: return nullptr;
    }
}

int CDataManager::IsValidObject(_E_QvObjType kind, const char* name)
{
    CRZObj* object = GetObjectA(kind, name, 0);
    return object != nullptr && !object->is_dead() ? 1 : 0;
}

int CDataManager::IsUnique(_E_QvObjType kind, const char* name)
{
    const CString strName = name ? name : "";
    CRZObj* object = nullptr;
    void* value = nullptr;
    bool taken = false;
    switch (static_cast<int>(kind)) {
    case 15: taken = m_mapProjects.Lookup(strName, object) != FALSE; break;
    case 16: taken = m_pDBConnections && m_pDBConnections->GetDBConnection(strName); break;
    case 17: taken = m_mapBODefs.Lookup(strName, value) != FALSE; break; // a key counts without a value
    case 18: taken = m_mapTemplates.Lookup(strName, object) != FALSE; break;
    case 19: taken = m_mapCollaborations.Lookup(strName, object) != FALSE; break;
#if !SUITE_EARLIER_GENERATION
    case 20: taken = GetConnector(strName) != nullptr; break;
#endif
    case 21: taken = m_mapMaps.Lookup(strName, value) != FALSE; break;
    case 22: taken = GetRelationshipDef(strName) != nullptr; break;
    case 23: taken = m_pDBConnections && m_pDBConnections->GetDBPool(strName); break;
    default: break;
    }
    return taken ? 0 : 1;
}

int CDataManager::DeleteObject(_E_QvObjType kind, const char* name, int onServer)
{
    const CString strName = name ? name : "";
    switch (static_cast<int>(kind)) {
    case 2: Disconnect(false); return 1;
    case 13: return 1;
    case 15: return DeleteProject(strName, onServer);
    case 16: return m_pDBConnections ? m_pDBConnections->DeleteDBConnection(strName, onServer) : 0;
    case 17: return DeleteBO(strName, onServer);
    case 18: return DeleteTemplate(strName, onServer);
    case 19: return DeleteColObj(strName, onServer);
#if !SUITE_EARLIER_GENERATION
    case 20: return DeleteConnectorXML(strName, true); // the document goes whatever onServer says
#endif
    case 21: return DeleteMap(strName, "2.0.0", onServer);
#if SUITE_EARLIER_GENERATION
    // (The earlier generation's definitions are deleted on the server by its
    // server data manager; here they only leave the cache.)
    case 22: DropRelationshipDef(strName); return 1;
#else
    case 22: return DeleteRelationshipDef(strName, onServer != 0, true);
#endif
    case 23: return m_pDBConnections ? m_pDBConnections->DeleteDBPool(strName, onServer) : 0;
    default: return 0;
    }
}

// --- Projects ---

CRZProject* CDataManager::GetProject(const char* pszName, int refresh, int create)
{
    if (pszName == nullptr || *pszName == '\0')
        return nullptr;
    CRZObj* cached = nullptr;
    if (m_mapProjects.Lookup(pszName, cached)) {
        if (cached != nullptr)
            cached->Refresh(refresh);
        return static_cast<CRZProject*>(cached);
    }
    if (create == 0)
        return nullptr;
    auto* pProject = new CRZProject(pszName, m_pServer, RZ_STATE_NEW);
    m_mapProjects.SetAt(pszName, pProject);
    pProject->Refresh(refresh);
    return pProject;
}

CRZProject* CDataManager::GetProject(const char* pszName)
{
    CRZObj* cached = nullptr;
    return m_mapProjects.Lookup(pszName ? pszName : "", cached) ? static_cast<CRZProject*>(cached) : nullptr;
}

#if !SUITE_EARLIER_GENERATION
bool CDataManager::GetAllSysdeskProjectNames(CStringArray& names, bool refresh)
{
    std::lock_guard<std::mutex> lock(g_projectNamesMutex);
    CStringArray& projects = SysdeskProjects();
    try {
        if (refresh || projects.IsEmpty()) {
            std::unique_ptr<CStringArray> listed(Console().listProjects());
            projects.RemoveAll();
            if (listed)
                projects.Append(*listed);
        }
    } catch (ZtCommsException* e) {
        SetLastCommsError(e->getMessage());
        delete e;
        return false;
    } catch (...) {
        return false;
    }
    names.SetSize(projects.GetSize());
    for (INT_PTR i = 0; i < projects.GetSize(); ++i)
        names[i] = projects[i];
    return true;
}
#endif

CDataManager::ObjectMap* CDataManager::GetProjects(int force)
{
    if (force == 0 && !m_mapProjects.IsEmpty())
        return &m_mapProjects;
    std::unique_ptr<CStringArray> listed(Console().listProjects());
    for (INT_PTR i = 0; listed && i < listed->GetSize(); ++i) {
        const CString& strName = (*listed)[i];
        CRZObj* cached = nullptr;
        if (m_mapProjects.Lookup(strName, cached) && cached != nullptr)
            continue;
        m_mapProjects.SetAt(strName, new CRZProject(strName, m_pServer, RZ_STATE_BOUND));
    }
    return &m_mapProjects;
}

int CDataManager::DeleteProject(const char* pszName, int onServer)
{
    if (m_pServer != nullptr && m_pServer->is_dead())
        return 0;
    const CString strName = pszName ? pszName : "";
    CRZObj* cached = nullptr;
    if (!m_mapProjects.Lookup(strName, cached))
        return 1;
    if (onServer != 0 && (cached == nullptr || !cached->IsNew())) {
        // Without a session the server's project cannot go: not done.
        if (m_pServer == nullptr || CORBA::is_nil(m_pServer->GetISession()))
            return 0;
        IdlStubs::IReposSession_ptr session = m_pServer->GetISession();
        if (!m_pServer->GuardedCall("DeleteProject", CallVariant::Pattern, [&] { session->IdeleteProject(strName); }))
            return 0;
    }
    m_mapProjects.RemoveKey(strName);
    delete cached;
    return 1;
}

void CDataManager::ReleaseProjects()
{
    for (POSITION pos = m_mapProjects.GetStartPosition(); pos != nullptr;) {
        CString strName;
        CRZObj* pProject = nullptr;
        m_mapProjects.GetNextAssoc(pos, strName, pProject);
        delete pProject;
    }
    m_mapProjects.RemoveAll();
}

// --- Repository blobs ---

CRZReposBlob* CDataManager::createReposBlob(const CString& strName, const CString& strComponentType,
                                            const IdlStubs::byteArray& data, const CString& strText)
{
    if (m_pServer == nullptr || m_pServer->is_dead() || CORBA::is_nil(m_pServer->GetISession()))
        return nullptr;
    IdlStubs::IReposSession_ptr session = m_pServer->GetISession();
    IdlStubs::IReposBlob_var blob;
    CString strId;
    bool bSaved = false;
    // (The text is split so that the earlier generation's renaming of the
    // class, whose server data manager is named CDataManager, leaves it.)
    m_pServer->GuardedCall("C"
                           "DataManager::createReposBlob",
                           CallVariant::Pattern, [&] {
                               CORBA::WString_var text = NativeToWide(strText);
                               blob = session->IcreateReposBlob(strComponentType);
                               CORBA::String_var id = blob->IgetId();
                               strId = id.in();
                               blob->IsetBlob(data);
                               blob->IsetText(text.in());
                               blob->Isave();
                               bSaved = true;
                           });
    // Only an entry the server stored is cached (an information answer in
    // the middle leaves none).
    if (!bSaved || CORBA::is_nil(blob.in()))
        return nullptr;
    const CString strKey = strComponentType + strId;
    void* cached = nullptr;
    if (m_mapBlobs.Lookup(strKey, cached) && cached != nullptr)
        return static_cast<CRZReposBlob*>(cached);
    auto* pBlob = new CRZReposBlob(strName, blob.in(), strComponentType, strId);
    m_mapBlobs.SetAt(strKey, pBlob);
    return pBlob;
}

CRZReposBlob* CDataManager::getReposBlob(const CString& strComponentType, const CString& strId)
{
    void* cached = nullptr;
    return m_mapBlobs.Lookup(strComponentType + strId, cached) ? static_cast<CRZReposBlob*>(cached) : nullptr;
}

void CDataManager::releaseReposBlobs()
{
    for (POSITION pos = m_mapBlobs.GetStartPosition(); pos != nullptr;) {
        CString strKey;
        void* pBlob = nullptr;
        m_mapBlobs.GetNextAssoc(pos, strKey, pBlob);
        delete static_cast<CRZReposBlob*>(pBlob);
    }
    m_mapBlobs.RemoveAll();
}

int CDataManager::deleteReposBlob(const CString& strComponentType, const CString& strId)
{
    if (m_pServer == nullptr || m_pServer->is_dead())
        return 0;
    const CString strKey = strComponentType + strId;
    void* cached = nullptr;
    if (!m_mapBlobs.Lookup(strKey, cached))
        return 0;
    m_mapBlobs.RemoveKey(strKey);
    delete static_cast<CRZReposBlob*>(cached);
    return 1;
}

} // namespace srvlink2
