// The server connector: construction from the standard templates, its
// properties with their dependants, resources and supported business
// objects, the refresh from and the save to the server, and the run
// control of the running connector.
#include "connectorxml_p.h"
#include "crzserver_p.h"

#include <srvlink2/cdatamanager.h>
#include <srvlink2/crzconnector.h>
#include <srvlink2/crzserver.h>
#include <srvlink2/reporter.h>

#include "srvlinkres.h"

#include <utils/utilfunc.h>

#include <afx/msgbox.h>

#include <IdlStubs.hh>

#include <algorithm>
#include <memory>

namespace srvlink2 {

using connectorxml::FindNamed;

IMPLEMENT_DYNAMIC(CRZConnector, CRZObj)

IdlStubs::IResourceArray_var CRZConnector::m_DefResArray;

namespace {

const char kNoRuntimeCaption[] = "HBX Message";

bool IsEmpty(const IdlStubs::IResourceArray_var& resources)
{
    return resources.operator->() == nullptr || resources->length() == 0;
}

void MoveAll(QvPropertyList& from, QvPropertyList& to)
{
    to.AddTail(&from);
    from.RemoveAll();
}

// Deletes the list's properties and empties it.
void DeleteAll(QvPropertyList& list)
{
    while (!list.IsEmpty())
        delete list.RemoveHead();
}

#if SUITE_EARLIER_GENERATION
// The dependants a standard property's conditions name, each name once, in
// the order they are first named.
std::vector<QvProperty*> DependantsOf(QvProperty* pStandard)
{
    std::vector<QvProperty*> dependants;
    CList<QvProperty::QvDependency*>& dependencies = pStandard->GetDependencies();
    for (POSITION pos = dependencies.GetHeadPosition(); pos != nullptr;) {
        const QvProperty::QvDependency* dependency = dependencies.GetNext(pos);
        for (POSITION d = dependency->m_properties.GetHeadPosition(); d != nullptr;) {
            QvProperty* dependant = dependency->m_properties.GetNext(d);
            if (dependant != nullptr && std::none_of(dependants.begin(), dependants.end(), [&](QvProperty* known) {
                    return known->GetName() == dependant->GetName();
                }))
                dependants.push_back(dependant);
        }
    }
    return dependants;
}

// Whether a condition of the standard property that names the dependant
// holds for the controller's value.
bool ShowsDependant(QvProperty* pStandard, QvProperty* pDependant, const CString& strValue)
{
    CList<QvProperty::QvDependency*>& dependencies = pStandard->GetDependencies();
    for (POSITION pos = dependencies.GetHeadPosition(); pos != nullptr;) {
        const QvProperty::QvDependency* dependency = dependencies.GetNext(pos);
        for (POSITION d = dependency->m_properties.GetHeadPosition(); d != nullptr;) {
            const QvProperty* named = dependency->m_properties.GetNext(d);
            if (named != nullptr && named->GetName() == pDependant->GetName() && dependency->IsOpValid(strValue))
                return true;
        }
    }
    return false;
}

// The connector's dependant knows its controller.
void LinkToController(QvProperty* pKid, QvProperty* pController)
{
    pKid->SetDependant(1);
    if (pKid->GetParents().Find(pController) == nullptr)
        pKid->GetParents().AddTail(pController);
}
#else
// The dependants the standard property's template attached to it.
std::vector<QvProperty*> DependantsOf(QvProperty* pStandard)
{
    std::vector<QvProperty*> dependants;
    for (POSITION pos = pStandard->GetDependants().GetHeadPosition(); pos != nullptr;)
        dependants.push_back(pStandard->GetDependants().GetNext(pos));
    return dependants;
}

// Whether one of the dependant's conditions holds for the controller's value.
bool ShowsDependant(QvProperty*, QvProperty* pDependant, const CString& strValue)
{
    for (POSITION pos = pDependant->GetConditions().GetHeadPosition(); pos != nullptr;)
        if (pDependant->GetConditions().GetNext(pos)->IsOpValid(strValue) != 0)
            return true;
    return false;
}

// The connector's dependant knows its controller.
void LinkToController(QvProperty* pKid, QvProperty* pController)
{
    pKid->SetHasConditions(1);
    if (pKid->GetControllingProperties().Find(pController) == nullptr)
        pKid->GetControllingProperties().AddTail(pController);
}
#endif

void DeleteBOs(CList<_S_ConnBO*, _S_ConnBO*>& list)
{
    while (!list.IsEmpty())
        delete list.RemoveHead();
}

_S_ConnBO* FindBO(CList<_S_ConnBO*, _S_ConnBO*>& list, const char* pszName, POSITION* pAt = nullptr)
{
    for (POSITION pos = list.GetHeadPosition(); pos != nullptr;) {
        POSITION at = pos;
        _S_ConnBO* bo = list.GetNext(pos);
        if (bo != nullptr && bo->name == pszName) {
            if (pAt != nullptr)
                *pAt = at;
            return bo;
        }
    }
    return nullptr;
}

// The message the running connector gives for a property it cannot change
// while it runs, in its own box.
void ShowNoRuntimeUpdate(const CString& strText)
{
    ReportMessage(strText, kNoRuntimeCaption, MB_OK);
}

} // namespace

// ---- construction ----

CRZConnector::CRZConnector(const char* pszName, CRZServer* pServer, int state)
    : CRZObj(pszName, pServer, static_cast<unsigned long>(state))
{
    m_mapAssociatedMaps.InitHashTable(17);
    QvProperty::LoadStandard();
    if (IsEmpty(m_DefResArray) && pServer != nullptr && !CORBA::is_nil(pServer->GetISession())) {
        IdlStubs::IReposSession_ptr session = pServer->GetISession();
        GuardedCall("IgetDefaultConnectorResources", CallVariant::Pattern,
                    [&] { m_DefResArray = session->IgetDefaultConnectorResources(); });
    }
    if (!QvProperty::m_stdProperties.IsEmpty()) {
        for (POSITION pos = QvProperty::m_stdProperties.GetHeadPosition(); pos != nullptr;) {
            QvProperty* pTemplate = QvProperty::m_stdProperties.GetNext(pos);
            // A dependant made for an earlier template is not made twice.
            if (pTemplate == nullptr || FindNamed(m_stdProperties, pTemplate->GetName()) != nullptr)
                continue;
            QvProperty* p = MakeFromTemplate(pTemplate);
            m_stdProperties.AddTail(p);
            CreateKids(p);
            CheckPropsVisibility(p);
        }
        ReadResources();
        MakeModified();
    }
    RefreshObjectState();
}

#if !SUITE_EARLIER_GENERATION
CRZConnector::CRZConnector(const CString& strName, const CString& strLocation) : CRZObj(strName, strLocation)
{
    m_mapAssociatedMaps.InitHashTable(17);
}
#endif

CRZConnector::~CRZConnector()
{
    ClearProperties();
    cleanup_mappings();
    DeleteBOs(m_supportedBOs);
}

QvProperty* CRZConnector::MakeFromTemplate(QvProperty* pTemplate)
{
    auto* p = new QvProperty(pTemplate->GetName(), pTemplate->GetValue(), pTemplate->GetType(),
                             pTemplate->GetUpdateMethod(), static_cast<int>(QV_STATE_NEW));
    p->SetStandardRef(pTemplate);
    p->SetDescription(pTemplate->GetDescription());
    p->SetValueLabel(pTemplate->GetValueLabel());
#if !SUITE_EARLIER_GENERATION
    p->SetEncrypted(pTemplate->IsEncrypted());
#endif
    p->SetValue(pTemplate->GetValue());
    p->SetState(QV_STATE_NEW);
    return p;
}

// ---- dependants ----

void CRZConnector::CreateKids(QvProperty* pProperty)
{
    QvProperty* twin = pProperty != nullptr ? pProperty->GetStandardRef() : nullptr;
    if (twin == nullptr)
        return;
    for (QvProperty* d : DependantsOf(twin)) {
        // A dependant never names itself as its own controller.
        if (d == nullptr || d->GetName() == pProperty->GetName())
            continue;
        QvProperty* kid = FindNamed(m_stdProperties, d->GetName());
        const bool made = kid == nullptr;
        if (made) {
            QvProperty* pTemplate = QvProperty::FindStdProperty(d->GetName());
            kid = MakeFromTemplate(pTemplate != nullptr ? pTemplate : d);
            m_stdProperties.AddTail(kid);
#if !SUITE_EARLIER_GENERATION
            kid->SetParent(pProperty);
#endif
        }
        // Also one read from the server before its controller: the save
        // rules of hidden dependants ask for the controller.
        LinkToController(kid, pProperty);
        if (made)
            CreateKids(kid);
    }
}

int CRZConnector::CheckPropsVisibility(QvProperty* pProperty)
{
    std::vector<QvProperty*> active;
    return CheckVisibility(pProperty, active);
}

int CRZConnector::CheckVisibility(QvProperty* pProperty, std::vector<QvProperty*>& active)
{
    QvProperty* twin = pProperty != nullptr ? pProperty->GetStandardRef() : nullptr;
    if (twin == nullptr || std::find(active.begin(), active.end(), pProperty) != active.end())
        return 0;
    // Dependants that lead back to a property being evaluated end here.
    active.push_back(pProperty);
    int nResult = 0;
    for (QvProperty* d : DependantsOf(twin)) {
        QvProperty* t = d != nullptr ? FindNamed(m_stdProperties, d->GetName()) : nullptr;
        if (t == nullptr || t == pProperty)
            continue;
        if (!pProperty->IsVisible() && t->IsVisible()) {
            t->SetVisible(0);
            nResult = 1;
        } else {
            const bool met = ShowsDependant(twin, d, pProperty->GetValue());
            if (!met && t->IsVisible()) {
                t->SetVisible(0);
                nResult = 1;
            } else if (met && !t->IsVisible() && pProperty->IsVisible()) {
                t->SetVisible(1);
                nResult = 1;
            }
        }
        if (CheckVisibility(t, active) == 1)
            nResult = 1;
    }
    active.pop_back();
    return nResult;
}

// ---- properties ----

int CRZConnector::SetStdProperty(const char* pszName, const char* pszValue)
{
    QvProperty* p = FindNamed(m_stdProperties, pszName);
    if (p == nullptr || p->SetValue(pszValue) == 0)
        return 0;
    MakeModified();
    return CheckPropsVisibility(p) == 1 ? 1 : 0;
}

int CRZConnector::SetStdProperty(const char* pszName, _E_QvPropType type)
{
    QvProperty* p = FindNamed(m_stdProperties, pszName);
    if (p == nullptr)
        return 0;
    p->SetType(type);
    MakeModified();
    return CheckPropsVisibility(p) == 1 ? 1 : 0;
}

int CRZConnector::ValidateStdProperty(const char* pszName, const char* pszValue)
{
    QvProperty* p = FindNamed(m_stdProperties, pszName);
    if (p == nullptr)
        return 0;
    if (!p->GetValue().IsEmpty() && ((p->GetState() & QV_STATE_MODIFIED) == 0 || !p->IsVisible()))
        return 1;
    return p->ValidateValue(pszValue);
}

int CRZConnector::SetAppProperty(const char* pszName, const char* pszValue)
{
    QvProperty* p = FindNamed(m_appProperties, pszName);
    if (p == nullptr || p->SetValue(pszValue) == 0)
        return 0;
    MakeModified();
    return 1;
}

void CRZConnector::AddProperty(QvProperty* pProperty)
{
    if (pProperty == nullptr)
        return;
    m_appProperties.AddTail(pProperty);
    MakeModified();
}

QvProperty* CRZConnector::GetAppProperty(const char* pszName)
{
    return FindNamed(m_appProperties, pszName);
}

void CRZConnector::RemoveAppProperty(const char* pszName)
{
    QvProperty* p = FindNamed(m_appProperties, pszName);
    if (p == nullptr)
        return;
    p->AddState(QV_STATE_REMOVED);
    MakeModified();
}

void CRZConnector::DeleteAppProperties()
{
    ClearList(m_appProperties, 1);
}

QvPropertyList& CRZConnector::GetStandardProperties(int force)
{
    Refresh(force);
    return m_stdProperties;
}

QvPropertyList& CRZConnector::GetAppProperties(int force)
{
    Refresh(force);
    return m_appProperties;
}

CList<_S_ConnBO*, _S_ConnBO*>& CRZConnector::GetSupportedBOs(int force)
{
    Refresh(force);
    return m_supportedBOs;
}

CRZConnector::MapAssociations& CRZConnector::GetMapps(int force)
{
    Refresh(force);
    return m_mapAssociatedMaps;
}

CString CRZConnector::getStdProperty(CString& strName)
{
    QvProperty* p = FindNamed(m_stdProperties, strName);
    return p != nullptr ? p->GetValue() : CString();
}

int CRZConnector::isStdPropertyValueTrue(CString& strName)
{
    const CString value = getStdProperty(strName);
    return !value.IsEmpty() && value.CompareNoCase("true") == 0 ? 1 : 0;
}

void CRZConnector::setConnectorPropertyValueByName(CString& strName, CString& strValue)
{
    if (is_dead() || !get_orb_ptr() || !CheckRuntime())
        return;
    CORBA::WString_var value = NativeToWide(strValue);
    CString refused;
    bool bRefused = false;
    const bool ok = GuardedCall("setConnectorPropertyValueByName", CallVariant::Pattern, [&] {
        try {
            m_pRuntime->IsetProperty(strName, value.in());
        } catch (const IdlStubs::INoRuntimeUpdateException& e) {
            bRefused = true;
            refused = WideToNative(e.message.in());
        }
    });
    if (bRefused) {
        ShowNoRuntimeUpdate(refused);
        return;
    }
    if (ok)
        SetStdProperty(strName, strValue);
}

void CRZConnector::ClearProperties()
{
    ClearList(m_stdProperties, 1);
    ClearList(m_appProperties, 1);
}

void CRZConnector::ClearList(QvPropertyList& list, int deleteElements)
{
    if (deleteElements != 0)
        DeleteAll(list);
    list.RemoveAll();
}

// ---- resources ----

int CRZConnector::GetAllocationCount(int r) const
{
    return r >= 0 && r < GetResourceCount() ? m_resources[static_cast<size_t>(r)].allocationCount : 0;
}

long CRZConnector::getResValue(int r) const
{
    if (!m_bResourceTable || r < 0 || r >= GetResourceCount())
        return -1;
    return m_resources[static_cast<size_t>(r)].value;
}

void CRZConnector::setResValue(int r, long value)
{
    if (!m_bResourceTable || r < 0 || r >= GetResourceCount())
        return;
    m_resources[static_cast<size_t>(r)].value = value;
    MakeModified();
}

long CRZConnector::getMinAllocValue(int r, int a) const
{
    if (!m_bResourceTable || a < 0 || a >= GetAllocationCount(r))
        return -1;
    return m_resources[static_cast<size_t>(r)].allocations[static_cast<size_t>(a)].minimum;
}

long CRZConnector::getMaxAllocValue(int r, int a) const
{
    if (!m_bResourceTable || a < 0 || a >= GetAllocationCount(r))
        return -1;
    return m_resources[static_cast<size_t>(r)].allocations[static_cast<size_t>(a)].maximum;
}

void CRZConnector::setMinAllocValue(int r, int a, long value)
{
    if (!m_bResourceTable || a < 0 || a >= GetAllocationCount(r))
        return;
    m_resources[static_cast<size_t>(r)].allocations[static_cast<size_t>(a)].minimum = value;
    MakeModified();
}

void CRZConnector::setMaxAllocValue(int r, int a, long value)
{
    if (!m_bResourceTable || a < 0 || a >= GetAllocationCount(r))
        return;
    m_resources[static_cast<size_t>(r)].allocations[static_cast<size_t>(a)].maximum = value;
    MakeModified();
}

CString CRZConnector::getResClass(int r, int a) const
{
    if (IsEmpty(m_pResources) || r < 0 || static_cast<CORBA::ULong>(r) >= m_pResources->length())
        return CString();
    const IdlStubs::IResourceArray& resources = *m_pResources.operator->();
    const IdlStubs::IResourcePoolAllocationArray& allocations = resources[static_cast<CORBA::ULong>(r)].allocations;
    if (a < 0 || static_cast<CORBA::ULong>(a) >= allocations.length())
        return CString();
    return CString(allocations[static_cast<CORBA::ULong>(a)].className.in());
}

void CRZConnector::setResClass(int r, int a, const CString& strClass)
{
    if (IsEmpty(m_pResources) || r < 0 || static_cast<CORBA::ULong>(r) >= m_pResources->length())
        return;
    IdlStubs::IResourcePoolAllocationArray& allocations = m_pResources[static_cast<CORBA::ULong>(r)].allocations;
    if (a < 0 || static_cast<CORBA::ULong>(a) >= allocations.length())
        return;
    allocations[static_cast<CORBA::ULong>(a)].className = CORBA::string_dup(strClass);
    MakeModified();
}

void CRZConnector::ReadResources()
{
    m_resources.clear();
    m_bResourceTable = false;
    const IdlStubs::IResourceArray* source =
        !IsEmpty(m_pResources) ? m_pResources.operator->() : m_DefResArray.operator->();
    if (source == nullptr)
        return;
    m_bResourceTable = true;
    for (CORBA::ULong i = 0; i < source->length(); ++i) {
        const IdlStubs::ConnectorResource& resource = (*source)[i];
        ResourceEntry entry;
        entry.value = resource.value;
        entry.allocationCount = static_cast<int>(resource.allocations.length());
        for (CORBA::ULong a = 0; a < resource.allocations.length(); ++a)
            entry.allocations.push_back({resource.allocations[a].minimum, resource.allocations[a].maximum});
        m_resources.push_back(std::move(entry));
    }
}

void CRZConnector::WriteResources()
{
    if (!m_bResourceTable)
        return;
    if (IsEmpty(m_pResources)) {
        if (m_DefResArray.operator->() == nullptr)
            return;
        m_pResources = new IdlStubs::IResourceArray(m_DefResArray.in());
    }
    const CORBA::ULong count =
        std::min<CORBA::ULong>(m_pResources->length(), static_cast<CORBA::ULong>(GetResourceCount()));
    for (CORBA::ULong i = 0; i < count; ++i) {
        IdlStubs::ConnectorResource& resource = m_pResources[i];
        const ResourceEntry& entry = m_resources[i];
        resource.value = static_cast<CORBA::Long>(entry.value);
        const CORBA::ULong allocations =
            std::min<CORBA::ULong>(resource.allocations.length(), static_cast<CORBA::ULong>(entry.allocations.size()));
        for (CORBA::ULong a = 0; a < allocations; ++a) {
            resource.allocations[a].minimum = static_cast<CORBA::Long>(entry.allocations[a].minimum);
            resource.allocations[a].maximum = static_cast<CORBA::Long>(entry.allocations[a].maximum);
        }
    }
}

// ---- supported business objects ----

int CRZConnector::AddBO(const char* pszName, int notMapped)
{
    if (pszName == nullptr || *pszName == '\0')
        return 0;
    if (_S_ConnBO* bo = FindBO(m_supportedBOs, pszName)) {
        if ((bo->state & CONNBO_REMOVED) == 0)
            return 1;
        bo->state &= ~static_cast<unsigned int>(CONNBO_REMOVED);
        if (bo->noMapping != notMapped) {
            bo->noMapping = notMapped;
            bo->state |= CONNBO_MODIFIED;
        }
        if (bo->state == 0)
            bo->state = CONNBO_UNCHANGED;
    } else {
        auto* added = new _S_ConnBO;
        added->name = pszName;
        added->noMapping = notMapped;
        added->state = CONNBO_NEW;
        m_supportedBOs.AddTail(added);
    }
    MakeModified();
    return 1;
}

int CRZConnector::DeleteBO(const char* pszName)
{
    if (pszName == nullptr || *pszName == '\0')
        return 0;
    POSITION at = nullptr;
    _S_ConnBO* bo = FindBO(m_supportedBOs, pszName, &at);
    if (bo == nullptr)
        return 0;
    // One the server never had goes at once: there is nothing to delete there.
    if (bo->state & CONNBO_NEW) {
        m_supportedBOs.RemoveAt(at);
        delete bo;
    } else {
        bo->state |= CONNBO_REMOVED;
    }
    MakeModified();
    return 1;
}

void CRZConnector::DeleteAllBOs()
{
    for (POSITION pos = m_supportedBOs.GetHeadPosition(); pos != nullptr;) {
        POSITION at = pos;
        _S_ConnBO* bo = m_supportedBOs.GetNext(pos);
        if (bo->state & CONNBO_NEW) {
            m_supportedBOs.RemoveAt(at);
            delete bo;
        } else {
            bo->state = CONNBO_REMOVED;
        }
    }
    MakeModified();
}

// ---- state and server objects ----

void CRZConnector::SetMaxTranLevel(int level)
{
    m_nMaxTranLevel = level;
    MakeModified();
}

int CRZConnector::SetTransLevel(CString strLevel)
{
    m_nMaxTranLevel = CUtilFunc::isolation_str2int(strLevel);
    MakeModified();
    return 1;
}

#if SUITE_EARLIER_GENERATION
// The earlier generation fetches the repository connector once and the
// running one while it has none: a failure of the first is the operation's
// (an information keeps it going), one of the second only leaves the
// connector without a running side.
int CRZConnector::get_orb_ptr()
{
    CRZServer* pServer = m_pServer;
    if (pServer == nullptr || CORBA::is_nil(pServer->GetISession()))
        return 0;
    // A new connector has no server objects until its first save.
    if (IsNew() && CORBA::is_nil(m_pRepos))
        return 1;
    if (CORBA::is_nil(m_pRepos)) {
        IdlStubs::IReposSession_ptr session = pServer->GetISession();
        IdlStubs::IReposConnector_var repos;
        ServerFailure failure;
        GuardedCall(
            "Connector::get_orb_ptr", CallVariant::Pattern, [&] { repos = session->IgetConnector(m_strName); },
            &failure);
        if (failure.kind != ServerFailure::None)
            return failure.information ? 1 : 0;
        m_pRepos = repos._retn();
    }
    if (CORBA::is_nil(m_pRuntime)) {
        IdlStubs::IEngine_ptr engine = pServer->GetIEngine();
        if (CORBA::is_nil(engine))
            return 1;
        IdlStubs::IConnector_var runtime;
        GuardedCall("IgetConnector", CallVariant::Quiet, [&] { runtime = engine->IgetConnector(m_strName); });
        m_pRuntime = runtime._retn();
    }
    return 1;
}
#else
namespace {

// What a Silent guarded call caught, reported as the Pattern variant does.
void ReportCaught(CRZObj* pObject, const char* pszContext, const ServerFailure& failure)
{
    if (failure.kind == ServerFailure::System) {
        pObject->onCorbaError(0, pszContext, *failure.AsSystem());
    } else if (failure.kind == ServerFailure::ServerError) {
        if (auto* e = IdlStubs::IQvServerError::_downcast(failure.exception.get()))
            pObject->onHBXError(0, pszContext, *e);
    } else if (failure.kind == ServerFailure::ServerException) {
        if (auto* e = IdlStubs::IZtServerException::_downcast(failure.exception.get()))
            pObject->onHBXError(0, pszContext, *e);
    }
}

} // namespace

int CRZConnector::get_orb_ptr()
{
    CDataManager::InitInstance();
    // is_dead asks the connection this connector lives by: the console's,
    // or the server session alone for a connector of the server-only data
    // manager, which has no console to ask.
    if (is_dead())
        return 0;
    CRZServer* pServer = m_pServer;
    if (pServer == nullptr || CORBA::is_nil(pServer->GetISession()))
        return 0;
    // A new connector has no server objects until its first save.
    if (IsNew() && CORBA::is_nil(m_pRepos))
        return 1;
    if (CORBA::is_nil(m_pRepos)) {
        // The server answers a connector it does not hold with a server
        // error: the connector is then not at hand, as when not connected.
        IdlStubs::IReposSession_ptr session = pServer->GetISession();
        IdlStubs::IReposConnector_var repos;
        ServerFailure failure;
        GuardedCall(
            "get_orb_ptr", CallVariant::Silent, [&] { repos = session->IgetConnector(m_strName); }, &failure);
        if (failure.kind != ServerFailure::ServerError)
            ReportCaught(this, "get_orb_ptr", failure);
        if (failure.kind != ServerFailure::None && !failure.information)
            return 0;
        m_pRepos = repos._retn();
        if (CORBA::is_nil(m_pRepos))
            return 0;
    }
    // The running connector is asked for every time: the server starts and
    // ends it on its own. A server error means it does not run.
    m_pRuntime = IdlStubs::IConnector::_nil();
    IdlStubs::IEngine_ptr engine = pServer->GetIEngine();
    if (CORBA::is_nil(engine))
        return 1;
    IdlStubs::IConnector_var runtime;
    ServerFailure failure;
    GuardedCall(
        "get_orb_ptr", CallVariant::Silent, [&] { runtime = engine->IgetConnector(m_strName); }, &failure);
    if (failure.kind == ServerFailure::ServerError)
        return 1;
    if (failure.kind != ServerFailure::None) {
        ReportCaught(this, "get_orb_ptr", failure);
        if (!failure.information)
            return 0;
    }
    m_pRuntime = runtime._retn();
    return 1;
}
#endif

bool CRZConnector::Unavailable()
{
    return is_dead() != 0 || get_orb_ptr() == 0;
}

int CRZConnector::RefreshObjectState()
{
    SetObjectState(static_cast<_E_QvObjState>(0));
    if (IsNew())
        return 1;
    if (!get_orb_ptr() || CORBA::is_nil(m_pRuntime))
        return 0;
    return GuardedCall("IgetStatus", CallVariant::Pattern,
                       [&] {
                           IdlStubs::IConnStatus_var status = m_pRuntime->IgetStatus();
                           SetObjectState(UpdateObject::getQvState(status->Status()));
                       })
               ? 1
               : 0;
}

int CRZConnector::CheckRuntime()
{
    if (is_dead())
        return 0;
    Refresh(0);
    // The server may have started or ended the connector since the last refresh.
    get_orb_ptr();
    if (CORBA::is_nil(m_pRuntime)) {
        CString text;
        text.Format(SrvlinkLoadString(IDS_CONNECTOR_NOT_RUNNING), m_strName.GetString());
        ReportMessageF(0, "%s", text.GetString());
        return 0;
    }
    return 1;
}

int CRZConnector::Run()
{
    if (!CheckRuntime())
        return 0;
    return GuardedCall("Run()", CallVariant::Pattern, [&] { m_pRuntime->IStart(); }) ? 1 : 0;
}

int CRZConnector::Stop()
{
    if (!CheckRuntime())
        return 0;
    return GuardedCall("Stop()", CallVariant::Pattern, [&] { m_pRuntime->IStop(); }) ? 1 : 0;
}

int CRZConnector::Pause()
{
    if (!CheckRuntime())
        return 0;
    return GuardedCall("Pause()", CallVariant::Pattern, [&] { m_pRuntime->IPause(); }) ? 1 : 0;
}

int CRZConnector::ShutDown()
{
    if (!CheckRuntime())
        return 0;
    int result = 0;
    GuardedCall("ShutDown()", CallVariant::Pattern, [&] {
        IdlStubs::IConnectorAgent_var agent = m_pRuntime->IgetConnectorAgent();
        if (CORBA::is_nil(agent))
            return;
        agent->Iterminate();
        result = 1;
    });
    return result;
}

int CRZConnector::restartConnectorAgent()
{
    if (!CheckRuntime())
        return 0;
    int result = 0;
    GuardedCall("restartConnectorAgent()", CallVariant::Pattern, [&] {
        IdlStubs::IConnectorAgent_var agent = m_pRuntime->IgetConnectorAgent();
        if (CORBA::is_nil(agent))
            return;
        agent->Irestart();
        result = 1;
    });
    return result;
}

// ---- refresh ----

// Everything Refresh replaces, kept so that a failed refresh gives it back.
struct CRZConnector::Snapshot {
    unsigned long state = 0;
    CString version;
    int level = 0;
    QvPropertyList stdProperties;
    QvPropertyList appProperties;
    CList<_S_ConnBO*, _S_ConnBO*> supportedBOs;
    MapAssociations maps;
    IdlStubs::IResourceArray_var resources;
    std::vector<ResourceEntry> table;
    bool hasTable = false;

    ~Snapshot()
    {
        DeleteAll(stdProperties);
        DeleteAll(appProperties);
        DeleteBOs(supportedBOs);
    }
};

namespace {

void CopyMaps(const CRZConnector::MapAssociations& from, CRZConnector::MapAssociations& to)
{
    CString key;
    NameType value;
    for (POSITION pos = from.GetStartPosition(); pos != nullptr;) {
        from.GetNextAssoc(pos, key, value);
        to.SetAt(key, value);
    }
}

} // namespace

bool CRZConnector::ReadProperties()
{
    auto add = [&](const char* pszName, const CString& strValue, CORBA::Long type) {
        auto* p = new QvProperty(pszName, strValue, static_cast<_E_QvPropType>(type),
                                 QvProperty::GetUpdateMethod(pszName), 1);
        if (!QvProperty::IsStandard(p)) {
            m_appProperties.AddTail(p);
            return;
        }
        if (QvProperty* existing = FindNamed(m_stdProperties, pszName)) {
            delete p;
            existing->SetValue(strValue);
            existing->SetState(1);
            p = existing;
        } else {
            m_stdProperties.AddTail(p);
        }
        CreateKids(p);
        CheckPropsVisibility(p);
    };
    if (!CORBA::is_nil(m_pRuntime)) {
        IdlStubs::ConnectorPropsDefArray_var all = m_pRuntime->IgetAllProperties(true);
        for (CORBA::ULong i = 0; i < all->length(); ++i)
            add(all[i].propertyName.in(), WideToNative(all[i].propertyValue.in()), all[i].propertyType);
        return true;
    }
    IdlStubs::IReposProperty_var config;
    try {
        config = m_pRepos->IgetProperty(kConfigProperty);
    } catch (const IdlStubs::IQvServerError&) {
        // A connector without configuration properties.
        return true;
    }
    if (CORBA::is_nil(config))
        return true;
    IdlStubs::IReposAttrEnum_var attributes = config->IgetAllAttributes(true);
    while (attributes->IhasMoreElements()) {
        IdlStubs::IReposAttribute_var attribute = attributes->InextElement();
        CORBA::String_var name = attribute->Iname();
        CORBA::WString_var value = attribute->Ivalue();
        add(name.in(), WideToNative(value.in()), attribute->IattrType());
    }
    return true;
}

void CRZConnector::ReadSupportedBOs()
{
    IdlStubs::IReposStringEnum_var names = m_pRepos->IgetAllSupportedBusObjSpecs();
    while (names->IhasMoreElements()) {
        CORBA::String_var name = names->InextElement();
        // Held here until listed: a failed IisMapped must not lose it.
        auto bo = std::make_unique<_S_ConnBO>();
        bo->name = name.in();
        bo->noMapping = m_pRepos->IisMapped(name.in()) ? 0 : 1;
        bo->state = CONNBO_UNCHANGED;
        m_supportedBOs.AddTail(bo.release());
    }
}

void CRZConnector::ReadMaps()
{
    IdlStubs::IMapService_ptr service = m_pServer != nullptr ? m_pServer->GetMapService() : nullptr;
    if (CORBA::is_nil(service))
        return;
    IdlStubs::ZuvMapArray_var records = service->IgetAllToBeDeployedMaps(m_strName);
    for (CORBA::ULong i = 0; i < records->length(); ++i) {
        const IdlStubs::ZuvMapAttributes& record = records[i];
        CString name = record.mapName.in();
        name.TrimRight();
        const CString key = record.businessObjectName.in();
        if (!name.IsEmpty()) {
            NameType entry(name, record.mapType.in(), record.mapFlag ? 1 : 0);
            m_mapAssociatedMaps.SetAt(key, entry);
        } else if (record.mapFlag) {
            NameType entry("<None>", record.mapType.in(), 1);
            m_mapAssociatedMaps.SetAt(key, entry);
        }
    }
}

int CRZConnector::Refresh(int force)
{
    const unsigned long state = GetState();
    if ((state & RZ_STATE_BOUND) == 0 &&
        (((state & RZ_STATE_LOADED) != 0 && force == 0) || (state & RZ_STATE_NEW) != 0))
        return 1;
    SetState(RZ_STATE_REFRESHING);
    if (!get_orb_ptr() || CORBA::is_nil(m_pRepos)) {
        SetState(state);
        return 0;
    }

    Snapshot before;
    before.state = state;
    before.version = m_strVersion;
    before.level = m_nMaxTranLevel;
    MoveAll(m_stdProperties, before.stdProperties);
    MoveAll(m_appProperties, before.appProperties);
    before.supportedBOs.AddTail(&m_supportedBOs);
    m_supportedBOs.RemoveAll();
    CopyMaps(m_mapAssociatedMaps, before.maps);
    m_mapAssociatedMaps.RemoveAll();
    before.resources = m_pResources._retn();
    before.table.swap(m_resources);
    before.hasTable = m_bResourceTable;

    const bool ok = GuardedCall("Refresh()", CallVariant::Pattern, [&] {
        CORBA::String_var version = m_pRepos->Iversion();
        m_strVersion = version.in();
        m_nMaxTranLevel = m_pRepos->ImaxTranLevelSupported();
        ReadProperties();
        m_pResources = !CORBA::is_nil(m_pRuntime) ? m_pRuntime->IgetAllResources() : m_pRepos->IgetAllResources();
        ReadResources();
        ReadSupportedBOs();
        ReadMaps();
    });
    if (!ok) {
        // Everything as it was before the refresh; what was read goes.
        ClearProperties();
        MoveAll(before.stdProperties, m_stdProperties);
        MoveAll(before.appProperties, m_appProperties);
        DeleteBOs(m_supportedBOs);
        m_supportedBOs.AddTail(&before.supportedBOs);
        before.supportedBOs.RemoveAll();
        m_mapAssociatedMaps.RemoveAll();
        CopyMaps(before.maps, m_mapAssociatedMaps);
        m_pResources = before.resources._retn();
        m_resources.swap(before.table);
        m_bResourceTable = before.hasTable;
        m_strVersion = before.version;
        m_nMaxTranLevel = before.level;
        SetState(state);
        return 0;
    }
    SetState(RZ_STATE_LOADED);
    return 1;
}

// ---- save ----

bool CRZConnector::SaveProps(QvPropertyList& list)
{
    bool ok = true;
    // The running connector's refusal of a change it cannot take while it
    // runs has its own box; it fails the save like any other error.
    auto call = [&](const char* pszContext, auto&& body) {
        bool bRefused = false;
        CString refused;
        const bool done = GuardedCall(pszContext, CallVariant::Pattern, [&] {
            try {
                body();
            } catch (const IdlStubs::INoRuntimeUpdateException& e) {
                bRefused = true;
                refused = WideToNative(e.message.in());
            }
        });
        if (bRefused)
            ShowNoRuntimeUpdate(refused);
        return done && !bRefused;
    };
    for (POSITION pos = list.GetHeadPosition(); pos != nullptr;) {
        POSITION at = pos;
        QvProperty* p = list.GetNext(pos);
        const unsigned long flags = p->GetState();
        if ((flags & (QV_STATE_NEW | QV_STATE_MODIFIED | QV_STATE_REMOVED)) == 0)
            continue;
        const bool isNew = (flags & QV_STATE_NEW) != 0;
        bool done = true;
        if (flags & QV_STATE_REMOVED) {
            if (!isNew)
                done = call("IdeleteProperty", [&] { m_pRuntime->IdeleteProperty(p->GetName()); });
            if (done) {
                list.RemoveAt(at);
                delete p;
                continue;
            }
        } else {
            if ((flags & QV_STATE_NAME_CHANGED) && !isNew && !p->GetOldName().IsEmpty())
                done = call("IdeleteProperty", [&] { m_pRuntime->IdeleteProperty(p->GetOldName()); });
            if (done) {
                CORBA::WString_var value = NativeToWide(p->GetValue());
                done = call("IsetPropertyValueAndType",
                            [&] { m_pRuntime->IsetPropertyValueAndType(p->GetName(), value.in(), p->GetType()); });
            }
        }
        if (done)
            p->SetState(1);
        else
            ok = false;
    }
    return ok;
}

bool CRZConnector::ReposSaveProps(QvPropertyList& list)
{
    IdlStubs::IReposProperty_var config;
    if (!GuardedCall("Save Properties", CallVariant::Pattern,
                     [&] {
                         try {
                             config = m_pRepos->IgetProperty(kConfigProperty);
                         } catch (const IdlStubs::IQvServerError&) {
                             config = IdlStubs::IReposProperty::_nil(); // made below
                         }
                         if (CORBA::is_nil(config)) {
                             config = m_pRepos->IcreateEmptyProperty(kConfigProperty);
                             m_pRepos->IaddProperty(config.in());
                         }
                     }) ||
        CORBA::is_nil(config))
        return false;

    bool ok = true;
    for (POSITION pos = list.GetHeadPosition(); pos != nullptr;) {
        POSITION at = pos;
        QvProperty* p = list.GetNext(pos);
        if (!p->IsVisible()) {
            QvProperty* transport = p->IsChildOf(kTransport);
            const bool keep =
                (transport != nullptr && transport->GetValue() != kTornixJms) || p->IsChildOf(kAgentUrl) != nullptr;
            if (!keep)
                continue;
        }
        const unsigned long flags = p->GetState();
        const bool isNew = (flags & QV_STATE_NEW) != 0;
        const bool removed = (flags & QV_STATE_REMOVED) != 0;
        CORBA::WString_var value = NativeToWide(p->GetValue());
        const CORBA::Long type = p->GetType();
        // The type goes first: the value of a password is then known as one.
        auto update = [&](IdlStubs::IReposAttribute_ptr attribute) {
            attribute->IattrType(type);
            attribute->Ivalue(value.in());
        };
        const bool done = GuardedCall("Save Properties", CallVariant::Pattern, [&] {
            if (removed) {
                if (!isNew)
                    config->IdeleteAttribute(p->GetName());
            } else if (isNew) {
                bool exists = false;
                try {
                    config->IaddAttribute(p->GetName(), type, value.in());
                } catch (const IdlStubs::IQvServerError&) {
                    exists = true;
                }
                if (exists) {
                    IdlStubs::IReposAttribute_var attribute = config->IfindAttribute(p->GetName());
                    update(attribute.in());
                }
            } else if (flags & QV_STATE_MODIFIED) {
                if ((flags & QV_STATE_NAME_CHANGED) && !p->GetOldName().IsEmpty()) {
                    config->IdeleteAttribute(p->GetOldName());
                    config->IaddAttribute(p->GetName(), type, value.in());
                } else {
                    IdlStubs::IReposAttribute_var attribute = config->IfindAttribute(p->GetName());
                    if (CORBA::is_nil(attribute))
                        config->IaddAttribute(p->GetName(), type, value.in());
                    else
                        update(attribute.in());
                }
            }
        });
        if (!done) {
            ok = false;
            continue;
        }
        if (removed) {
            list.RemoveAt(at);
            delete p;
        } else {
            p->SetState(1);
        }
    }
    return ok;
}

bool CRZConnector::SaveSupportedBOs()
{
    return GuardedCall("Save()", CallVariant::Pattern, [&] {
        for (POSITION pos = m_supportedBOs.GetHeadPosition(); pos != nullptr;) {
            POSITION at = pos;
            _S_ConnBO* bo = m_supportedBOs.GetNext(pos);
            const CORBA::Boolean mappingRequired = bo->noMapping == 0;
            if (bo->state & CONNBO_REMOVED) {
                m_pRepos->IdeleteSupportedSpec(bo->name);
                m_supportedBOs.RemoveAt(at);
                delete bo;
                continue;
            }
            if (bo->state & CONNBO_NEW) {
                m_pRepos->IaddSupportedSpec(bo->name, mappingRequired);
            } else if (bo->state & CONNBO_MODIFIED) {
                m_pRepos->IdeleteSupportedSpec(bo->name);
                m_pRepos->IaddSupportedSpec(bo->name, mappingRequired);
            }
            // Each entry is marked as the server has it as soon as it does,
            // so that a save tried again sends only what is left.
            bo->state = CONNBO_UNCHANGED;
        }
    });
}

int CRZConnector::Save()
{
    if (!IsModified()) {
        SetState(RZ_STATE_LOADED);
        return 1;
    }
    if (!get_orb_ptr())
        return 0;
    if (IsNew()) {
        // Created once: a save tried again after a failure saves into it.
        IdlStubs::IReposSession_ptr session = m_pServer->GetISession();
        const CString server = m_pServer->name(RZ_NAME_FORM);
        const CString listenQueue = "IC/" + server + "/" + m_strName;
        const CString sendQueue = "AP/" + server + "/" + m_strName;
        if (!GuardedCall("Save()", CallVariant::Pattern, [&] {
                if (CORBA::is_nil(m_pRepos))
                    m_pRepos = session->IcreateConnector(m_strName);
                m_pRepos->IlistenQueue(listenQueue);
                m_pRepos->IsendQueue(sendQueue);
            }))
            return 0;
    }
    if (CORBA::is_nil(m_pRepos))
        return 0;

    m_bSavedOnce = 1;
    if (!GuardedCall("Save()", CallVariant::Pattern, [&] {
            m_pRepos->Iversion(m_strVersion);
            m_pRepos->ImaxTranLevelSupported(m_nMaxTranLevel);
        }))
        return 0;
    WriteResources();
    const IdlStubs::IResourceArray empty;
    const IdlStubs::IResourceArray& resources = IsEmpty(m_pResources) ? empty : m_pResources.in();

    bool propertiesSaved = false;
    if (!CORBA::is_nil(m_pRuntime)) {
        const bool std = SaveProps(m_stdProperties);
        const bool app = SaveProps(m_appProperties);
        propertiesSaved =
            GuardedCall("Save Properties", CallVariant::Pattern, [&] { m_pRuntime->IupdateResources(resources); }) &&
            std && app;
    } else {
        const bool std = ReposSaveProps(m_stdProperties);
        const bool app = ReposSaveProps(m_appProperties);
        propertiesSaved =
            GuardedCall("Save Properties", CallVariant::Pattern, [&] { m_pRepos->IupdateResources(resources); }) &&
            std && app;
    }
    // A connector whose properties were not all written is not stored: the
    // modified bit stays, and the save can be tried again.
    if (!propertiesSaved || !SaveSupportedBOs())
        return 0;
    IdlStubs::IReposSession_ptr session = m_pServer->GetISession();
    if (!GuardedCall("Save()", CallVariant::Pattern, [&] { session->IsaveConn(m_pRepos.in()); }))
        return 0;
    SetState(RZ_STATE_LOADED);
    return 1;
}

} // namespace srvlink2
