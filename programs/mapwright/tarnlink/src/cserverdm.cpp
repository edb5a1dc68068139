// The process's one server connection of Tarnlink, over srvlink2's
// server-only data manager: its caches hold the business object names and
// definitions and the native maps; the maps are handed out wrapped as
// CTarnMap, owned here.
#include <tarnlink/cserverdm.h>
#include <tarnlink/ctarnmap.h>

#include <srvlink2/chbxdatamanager.h>
#include <srvlink2/crzbusobjdef.h>
#include <srvlink2/crzmap.h>
#include <srvlink2/crzserver.h>

#include <IdlStubs.hh>
#include <idlorb/orb.h>

namespace tarnlink {

using srvlink2::CBODefAttr;
using srvlink2::CBODefVerb;
using srvlink2::CHbxDataManager;
using srvlink2::CRZBusObjDef;

namespace {

template <class Array> void DeleteAll(Array* pArray)
{
    for (INT_PTR i = 0; i < pArray->GetSize(); ++i)
        delete pArray->GetAt(i);
    pArray->RemoveAll();
}

// Reads a definition's attributes and verbs from the server's own
// definition object: srvlink2 lists them through the console, which a
// server-only connection does not have. A fresh reference to the server's
// definition is fetched each time (a refresh sees what was saved since).
// Both the working and the as-loaded arrays are filled, as the console's
// listing fills them; a server failure is reported under "RefreshAttrs"
// and leaves the definition unloaded.
bool LoadFromServer(CRZBusObjDef* pDef)
{
    srvlink2::CRZServer* pServer = pDef->GetServer();
    if (pServer == nullptr || pServer->is_dead() || CORBA::is_nil(pServer->GetISession()))
        return false;
    const bool bRead = pDef->GuardedCall("RefreshAttrs", srvlink2::CallVariant::Pattern, [&] {
        pDef->SetOrbPtr(pServer->GetISession()->IgetBusObjSpec(pDef->name(srvlink2::RZ_NAME_FORM)));
        IdlStubs::IReposBusObjSpec_ptr spec = pDef->GetOrbPtr();
        if (CORBA::is_nil(spec)) {
            pDef->SetAttrsLoaded(0);
            pDef->SetVerbsLoaded(0);
            return;
        }
        CORBA::String_var version = spec->Iversion();
        pDef->version(version.in());
        // Marked loaded first: GetAttrs and GetVerbs then hand out the
        // arrays without asking the console.
        pDef->SetAttrsLoaded(1);
        pDef->SetVerbsLoaded(1);
        srvlink2::CBODefAttrArray* pAttrs = pDef->GetAttrs(0);
        srvlink2::CBODefAttrArray* pLoadedAttrs = pDef->GetLoadedAttrs();
        DeleteAll(pAttrs);
        DeleteAll(pLoadedAttrs);
        IdlStubs::IReposBusObjSpecAttrEnum_var attributes = spec->IgetAllAttributes();
        while (attributes->IhasMoreElements()) {
            IdlStubs::IReposBusObjSpecAttr_var attr = attributes->InextElement();
            CORBA::String_var name = attr->Iname();
            pAttrs->Add(pDef->CreateAttribute(name.in(), pDef, attr.in()));
            pLoadedAttrs->Add(new CBODefAttr(name.in(), pDef, attr.in(), 1));
        }
        srvlink2::CBODefVerbArray* pVerbs = pDef->GetVerbs(0);
        srvlink2::CBODefVerbArray* pLoadedVerbs = pDef->GetLoadedVerbs();
        DeleteAll(pVerbs);
        DeleteAll(pLoadedVerbs);
        IdlStubs::IReposVerbEnum_var verbs = spec->IgetAllSpecVerbs();
        while (verbs->IhasMoreElements()) {
            IdlStubs::IReposBusObjSpecVerb_var verb = verbs->InextElement();
            pVerbs->Add(new CBODefVerb(verb.in(), 0));
            pLoadedVerbs->Add(new CBODefVerb(verb.in(), 1));
        }
    });
    if (!bRead) {
        pDef->SetAttrsLoaded(0);
        pDef->SetVerbsLoaded(0);
    }
    return bRead && pDef->HasAttrs() && pDef->HasVerbs();
}

} // namespace

CServerDM::CServerDM() = default;

CServerDM::~CServerDM()
{
    ForgetMaps();
}

CServerDM* CServerDM::GetServerDM()
{
    static CServerDM s_instance;
    return &s_instance;
}

CHbxDataManager* CServerDM::DataManager()
{
    // The data manager deletes itself on a full disconnection; its current
    // instance is always the one it names.
    m_pDataManager = CHbxDataManager::dataManager;
    return m_pDataManager;
}

void CServerDM::ForgetMaps()
{
    DeleteValuesAndRemoveAll<CTarnMap>(m_maps);
}

bool CServerDM::ServerAnswers(const CString& strServer, unsigned long nTimeoutMs)
{
    if (strServer.IsEmpty())
        return false;
    try {
        IdlStubs::IEngine_var engine = idlorb::bindEngine(strServer.GetString(), false);
        IdlStubs::IEngine_var probe = idlorb::withCallTimeout<IdlStubs::IEngine>(engine.in(), nTimeoutMs);
        return !CORBA::is_nil(probe.in()) && !probe->_non_existent();
    } catch (...) {
        // Unknown, unreachable or silent: it does not answer.
        return false;
    }
}

bool CServerDM::IsConnected()
{
    CHbxDataManager* pDm = DataManager();
    return pDm != nullptr && pDm->IsConnected() != 0;
}

bool CServerDM::LogToServer(const CString& strServer, const CString& strUser, const CString& strPassword)
{
    if (IsConnected())
        Disconnect();
    CHbxDataManager* pDm = CHbxDataManager::InitInstance();
    m_pDataManager = pDm;
    return pDm->LogToServer(strServer, strUser, strPassword) == 1;
}

bool CServerDM::Disconnect()
{
    ForgetMaps();
    CHbxDataManager* pDm = DataManager();
    if (pDm == nullptr)
        return true;
    pDm->Disconnect(false);
    m_pDataManager = nullptr;
    return true;
}

bool CServerDM::DisconnectSilent(unsigned long nCallTimeoutMs)
{
    const idlorb::Timeouts saved = idlorb::timeouts();
    idlorb::Timeouts shortened = saved;
    shortened.callMs = nCallTimeoutMs;
    if (shortened.connectMs == 0 || shortened.connectMs > nCallTimeoutMs)
        shortened.connectMs = nCallTimeoutMs;
    idlorb::setTimeouts(shortened);
    struct Restore {
        idlorb::Timeouts timeouts;
        ~Restore() { idlorb::setTimeouts(timeouts); }
    } restore{saved};
    return Disconnect();
}

bool CServerDM::Refresh()
{
    if (!IsConnected())
        return false;
    ForgetMaps();
    CHbxDataManager* pDm = DataManager();
    // The definitions read before are read again.
    CStringList* pNames = pDm->RefreshBONames(1);
    for (POSITION pos = pNames != nullptr ? pNames->GetHeadPosition() : nullptr; pos != nullptr;) {
        CRZBusObjDef* pDef = pDm->GetBO(pNames->GetNext(pos), 0, 0);
        if (pDef != nullptr && (pDef->HasAttrs() || pDef->HasVerbs()))
            LoadFromServer(pDef);
    }
    pDm->RefreshMaps(1);
    return true;
}

CStringList* CServerDM::RefreshBONames(bool bRefresh)
{
    if (!IsConnected())
        return nullptr;
    return DataManager()->RefreshBONames(bRefresh ? 1 : 0);
}

srvlink2::CRZBusObjDef* CServerDM::GetBO(const CString& strName)
{
    if (!IsConnected() || strName.IsEmpty())
        return nullptr;
    CHbxDataManager* pDm = DataManager();
    pDm->RefreshBONames(0);
    if (pDm->IsUnique(QVOBJ_BUSINESS_OBJECT, strName) != 0)
        return nullptr;
    CRZBusObjDef* pDef = pDm->GetBO(strName, 0, 0);
    if (pDef != nullptr && (!pDef->HasAttrs() || !pDef->HasVerbs()))
        LoadFromServer(pDef);
    return pDef;
}

bool CServerDM::IsListedBO(const CString& strName)
{
    // The data manager's own lookup: a name it holds, never a call.
    return IsConnected() && !strName.IsEmpty() && DataManager()->GetBO(strName, 0, 0) != nullptr;
}

srvlink2::CRZBusObjDef* CServerDM::GetLoadedBO(const CString& strName)
{
    if (!IsListedBO(strName))
        return nullptr;
    CRZBusObjDef* pDef = DataManager()->GetBO(strName, 0, 0);
    return pDef->HasAttrs() && pDef->HasVerbs() ? pDef : nullptr;
}

bool CServerDM::IsUnique(_E_QvObjType kind, const CString& strName)
{
    if (!IsConnected())
        return true;
    CHbxDataManager* pDm = DataManager();
    // The caches are listed once before they are asked.
    if (kind == QVOBJ_BUSINESS_OBJECT)
        pDm->RefreshBONames(0);
    else if (kind == QVOBJ_MAP)
        pDm->RefreshMaps(0);
    return pDm->IsUnique(kind, strName) != 0;
}

CTarnMap* CServerDM::GetMap(const CString& strName)
{
    if (!IsConnected() || strName.IsEmpty())
        return nullptr;
    void* pValue = nullptr;
    if (m_maps.Lookup(strName, pValue))
        return static_cast<CTarnMap*>(pValue);
    CHbxDataManager* pDm = DataManager();
    pDm->RefreshMaps(0);
    srvlink2::CRZMap* pMap = pDm->GetMap(strName);
    if (pMap == nullptr)
        return nullptr;
    CTarnMap* pTarnMap = new CTarnMap(pMap);
    m_maps.SetAt(strName, pTarnMap);
    return pTarnMap;
}

srvlink2::MapIdentityArray* CServerDM::GetAllNativeMapNames()
{
    if (!IsConnected())
        return nullptr;
    return DataManager()->GetAllNativeMapNames();
}

} // namespace tarnlink
