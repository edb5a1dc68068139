// The business object definition's model: the definition, its attributes
// and verbs, and the small value classes of maps and connectors.
#include <srvlink2/crzbusobjdef.h>
#include <srvlink2/crzproperty.h>
#include <srvlink2/crzserver.h>

#include <strings.h>

#include <IdlStubs.hh>

namespace srvlink2 {

IMPLEMENT_DYNAMIC(CBODefAttr, CRZObj)
IMPLEMENT_DYNAMIC(CBODefVerb, CRZObj)
IMPLEMENT_DYNAMIC(CRZBusObjDef, CRZObj)
IMPLEMENT_DYNAMIC(CRZDelimiter, CObject)
IMPLEMENT_DYNAMIC(CRZBusObjAttr, CObject)

namespace {

constexpr INT_PTR kGrowBy = 64;

template <class T> void DeleteElements(CArray<T*, T*>& array)
{
    for (INT_PTR i = 0; i < array.GetSize(); ++i)
        delete array[i];
    array.RemoveAll();
}

} // namespace

// --- CBODefAttr ---

const char* const CBODefAttr::ATTR_OBJECT_EVENT_ID = "ObjectEventId";
const char* const CBODefAttr::ATTR_TYPE_STRING = "String";

#if !SUITE_EARLIER_GENERATION
CBODefAttr::CBODefAttr() : CRZObj(nullptr, nullptr, RZ_STATE_BOUND), m_bSimpleType(0) {}
#endif

CBODefAttr::CBODefAttr(int position, CString name, CString type)
    : CRZObj(name, nullptr, RZ_STATE_NEW),
      m_nPosition(position),
      m_strType(type)
{
    Reset();
}

CBODefAttr::~CBODefAttr()
{
    if (m_pAttr != nullptr)
        CORBA::release(m_pAttr);
}

void CBODefAttr::Reset()
{
    // Emptied rather than assigned "": an archive makes thousands of
    // attributes through here.
    m_strTypeVersion.Empty();
    m_strCardinality = "1";
    m_strRelationship.Empty();
    m_strMaxLength = "255";
    m_bKey = 0;
    m_bRequired = 0;
    m_bForeignKey = 0;
    m_strAppInfo.Empty();
    m_strDefault.Empty();
    m_strComments.Empty();
    m_bOpen = 0;
    m_pParentDef = nullptr;
    m_bSimpleType = 1;
}

void CBODefAttr::Copy(CBODefAttr* from)
{
    if (from == nullptr || from == this)
        return;
    m_strName = from->m_strName;
    m_strType = from->m_strType;
    m_nPosition = from->m_nPosition;
    m_strTypeVersion = from->m_strTypeVersion;
    m_strCardinality = from->m_strCardinality;
    m_strRelationship = from->m_strRelationship;
    m_strMaxLength = from->m_strMaxLength;
    m_bKey = from->m_bKey;
    m_bRequired = from->m_bRequired;
    m_bForeignKey = from->m_bForeignKey;
    m_strAppInfo = from->m_strAppInfo;
    m_strDefault = from->m_strDefault;
    m_strComments = from->m_strComments;
    m_bSimpleType = from->m_bSimpleType;
    m_bOpen = from->m_bOpen;
    m_pParentDef = from->m_pParentDef;
}

// --- CBODefVerb ---

CBODefVerb::CBODefVerb() : CRZObj("", nullptr, 0)
{
    SetState(RZ_STATE_LOADED);
}

CBODefVerb::CBODefVerb(CString name, CString appInfo) : CRZObj(name, nullptr, 0), m_strAppInfo(appInfo)
{
    SetState(RZ_STATE_LOADED);
}

CBODefVerb::~CBODefVerb()
{
    if (m_pVerb != nullptr)
        CORBA::release(m_pVerb);
}

void CBODefVerb::SetAppInfo(const char* info)
{
    m_strAppInfo = info ? info : "";
    MakeModified();
}

void CBODefVerb::SetScenario(const char* scenario)
{
    m_strScenario = scenario ? scenario : "";
    MakeModified();
}

void CBODefVerb::SetSubscribtion(int subscribes)
{
    m_bSubscribes = subscribes;
    MakeModified();
}

void CBODefVerb::AttachIVerb(IdlStubs::IReposBusObjSpecVerb_ptr verb)
{
    if (verb == m_pVerb)
        return;
    if (m_pVerb != nullptr)
        CORBA::release(m_pVerb);
    m_pVerb = verb;
}

void CBODefVerb::Copy(CBODefVerb* from)
{
    if (from == nullptr || from == this)
        return;
    m_strName = from->m_strName;
    m_strAppInfo = from->m_strAppInfo;
    m_bSubscribes = from->m_bSubscribes;
    m_strScenario = from->m_strScenario;
    m_dwState = from->m_dwState;
    AttachIVerb(from->m_pVerb ? IdlStubs::IReposBusObjSpecVerb::_duplicate(from->m_pVerb) : nullptr);
}

// --- CRZBusObjDef ---

CRZBusObjDef::CRZBusObjDef(const char* pszName, CRZServer* pServer, int state) : CRZObj(pszName, pServer, 0)
{
    SetState(static_cast<unsigned long>(state));
    m_strVersion = "3.0.0";
    m_aLoadedAttrs.SetSize(0, kGrowBy);
    m_aLoadedVerbs.SetSize(0, kGrowBy);
    m_aAttrs.SetSize(0, kGrowBy);
    m_aVerbs.SetSize(0, kGrowBy);
    m_aProperties.SetSize(0, kGrowBy);
}

CRZBusObjDef::~CRZBusObjDef()
{
    CleanBusObjDef();
    if (m_pSpec != nullptr)
        CORBA::release(m_pSpec);
    delete m_pTornixProps;
}

bool CRZBusObjDef::SetTornixProperties(const AgentPropArray& props)
{
    const bool bFirst = m_pTornixProps == nullptr;
    delete m_pTornixProps;
    m_pTornixProps = new AgentPropArray(props); // a deep copy that owns its properties
    return bFirst;
}

void CRZBusObjDef::CleanBusObjDef()
{
    DeleteElements(m_aAttrs);
    DeleteElements(m_aLoadedAttrs);
    DeleteElements(m_aVerbs);
    DeleteElements(m_aLoadedVerbs);
    DeleteElements(m_aProperties);
}

#if !SUITE_EARLIER_GENERATION
void CRZBusObjDef::SetOrbPtr(IdlStubs::IReposBusObjSpec_ptr spec)
{
    if (spec == m_pSpec)
        return;
    if (m_pSpec != nullptr)
        CORBA::release(m_pSpec);
    m_pSpec = spec;
}
#endif

#if SUITE_EARLIER_GENERATION
// The earlier generation holds the server's spec of a loaded or bound
// definition, fetched by name on first use.
int CRZBusObjDef::get_orb_ptr()
{
    if (m_pServer == nullptr || m_pServer->is_dead())
        return 0;
    if ((GetState() & (RZ_STATE_LOADED | RZ_STATE_BOUND)) && m_pSpec == nullptr) {
        IdlStubs::IReposSession_ptr session = m_pServer->GetISession();
        if (CORBA::is_nil(session))
            return 0;
        IdlStubs::IReposBusObjSpec_var spec;
        GuardedCall("get_orb_ptr", CallVariant::Pattern, [&] { spec = session->IgetBusObjSpec(m_strName); });
        if (!CORBA::is_nil(spec.in()))
            m_pSpec = spec._retn();
    }
    return m_pSpec != nullptr ? 1 : 0;
}
#else
int CRZBusObjDef::get_orb_ptr()
{
    return (GetState() & (RZ_STATE_LOADED | RZ_STATE_BOUND)) ? 1 : 0;
}
#endif

CBODefAttrArray* CRZBusObjDef::GetAttrs(int force)
{
    if (GetState() & (RZ_STATE_LOADED | RZ_STATE_BOUND))
        RefreshAttrs(force);
    return &m_aAttrs;
}

CBODefVerbArray* CRZBusObjDef::GetVerbs(int force)
{
    if (GetState() & (RZ_STATE_LOADED | RZ_STATE_BOUND))
        RefreshVerbs(force);
    return &m_aVerbs;
}

CBODefAttr* CRZBusObjDef::GetAttribute(const char* pszName)
{
    const CString name = pszName ? pszName : "";
    for (INT_PTR i = 0; i < m_aLoadedAttrs.GetSize(); ++i)
        if (m_aLoadedAttrs[i]->m_strName == name)
            return m_aLoadedAttrs[i];
    return nullptr;
}

CBODefVerb* CRZBusObjDef::GetVerb(CString name)
{
    for (INT_PTR i = 0; i < m_aLoadedVerbs.GetSize(); ++i)
        if (m_aLoadedVerbs[i]->m_strName == name)
            return m_aLoadedVerbs[i];
    return nullptr;
}

CBODefVerb* CRZBusObjDef::AddVerb(CString name, CString appInfo)
{
    auto* verb = new CBODefVerb(name, appInfo);
    m_aVerbs.Add(verb);
    return verb;
}

void CRZBusObjDef::SetDefaultVerbs()
{
    for (const char* verb : {"Create", "Retrieve", "Update", "Delete"})
        AddVerb(verb, "");
}

#if !SUITE_EARLIER_GENERATION
void CRZBusObjDef::SortObjectEventId()
{
    CBODefAttrArray* attrs = GetAttrs(0);
    const INT_PTR n = attrs->GetSize();
    INT_PTR p = 0; // 1-based place of the last "ObjectEventId"
    for (INT_PTR i = 0; i < n; ++i)
        if ((*attrs)[i]->m_strName == CBODefAttr::ATTR_OBJECT_EVENT_ID)
            p = i + 1;
    if (p == 0 || p == n)
        return;
    CBODefAttr* eventId = (*attrs)[p - 1];
    for (INT_PTR i = 0; i < n; ++i)
        if ((*attrs)[i]->m_nPosition > p)
            --(*attrs)[i]->m_nPosition;
    eventId->m_nPosition = static_cast<int>(n);
    attrs->RemoveAt(p - 1);
    attrs->Add(eventId);
}
#endif

#if !SUITE_EARLIER_GENERATION
bool CRZBusObjDef::HasChildOfType(const char* pszType)
{
    const char* type = pszType ? pszType : "";
    for (INT_PTR i = 0; i < m_aAttrs.GetSize(); ++i)
        if (strcasecmp(m_aAttrs[i]->m_strType, type) == 0)
            return true;
    return false;
}
#endif

void CRZBusObjDef::CloseAllAttrs()
{
    for (INT_PTR i = 0; i < m_aAttrs.GetSize(); ++i)
        m_aAttrs[i]->m_bOpen = 0;
}

void CRZBusObjDef::ClearCache()
{
    m_bAttrsLoaded = 0;
    m_bVerbsLoaded = 0;
}

void CRZBusObjDef::ClearAsIfNew()
{
    DeleteElements(m_aLoadedAttrs);
    DeleteElements(m_aLoadedVerbs);
}

#if !SUITE_EARLIER_GENERATION
bool CRZBusObjDef::IsPlaceHolder()
{
    return m_aAttrs.IsEmpty() && m_aVerbs.IsEmpty();
}
#endif

void CRZBusObjDef::RevertAttrs()
{
    for (INT_PTR i = 0; i < m_aLoadedAttrs.GetSize(); ++i) {
        if (i < m_aAttrs.GetSize()) {
            m_aAttrs[i]->Copy(m_aLoadedAttrs[i]);
        } else {
            auto* attr = new CBODefAttr(0, "", "");
            attr->Copy(m_aLoadedAttrs[i]);
            m_aAttrs.Add(attr);
        }
    }
    while (m_aAttrs.GetSize() > m_aLoadedAttrs.GetSize()) {
        delete m_aAttrs[m_aAttrs.GetUpperBound()];
        m_aAttrs.RemoveAt(m_aAttrs.GetUpperBound());
    }
    SetState(RZ_STATE_LOADED);
}

void CRZBusObjDef::Copy(CRZBusObjDef* from)
{
    if (from == nullptr || from == this)
        return;
#if !SUITE_EARLIER_GENERATION
    SetParentProject(from->GetParentProject());
#endif
    version(from->version());
    m_strAppInfo = from->m_strAppInfo;
    DeleteElements(m_aAttrs);
    DeleteElements(m_aVerbs);
    for (INT_PTR i = 0; i < from->m_aVerbs.GetSize(); ++i)
        AddVerb(from->m_aVerbs[i]->name(RZ_NAME_FORM), from->m_aVerbs[i]->GetAppInfo());
    for (INT_PTR i = 0; i < from->m_aAttrs.GetSize(); ++i) {
        auto* attr = new CBODefAttr(static_cast<int>(i), "", "");
        attr->Copy(from->m_aAttrs[i]);
        m_aAttrs.Add(attr);
    }
}

// --- CRZBusObjAttr ---

CRZBusObjAttr::CRZBusObjAttr() : m_lstDelimiters(10) {}

CRZBusObjAttr::~CRZBusObjAttr()
{
    POSITION pos = m_lstDelimiters.GetHeadPosition();
    while (pos != nullptr)
        delete m_lstDelimiters.GetNext(pos);
    m_lstDelimiters.RemoveAll();
}

void CRZBusObjAttr::SetType(const CString& s)
{
    m_strType = s;
    m_strType.MakeUpper();
}

void CRZBusObjAttr::SetDelimiters(const CObList* pList)
{
    if (pList == nullptr)
        return;
    POSITION pos = pList->GetHeadPosition();
    while (pos != nullptr)
        m_lstDelimiters.AddTail(pList->GetNext(pos));
}

void CRZBusObjAttr::GetDelimiters(CObList* pList) const
{
    if (pList == nullptr)
        return;
    POSITION pos = m_lstDelimiters.GetHeadPosition();
    while (pos != nullptr)
        pList->AddTail(m_lstDelimiters.GetNext(pos));
}

} // namespace srvlink2
