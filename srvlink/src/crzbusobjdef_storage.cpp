// Loading a business object definition's attributes and verbs from the
// console, and writing them back to the server's definition object.
#include "crzserver_p.h"

#include <srvlink2/cdatamanager.h>
#include <srvlink2/chbxdatamanager.h>
#include <srvlink2/consolelink.h>
#include <srvlink2/crzbusobjdef.h>
#include <srvlink2/crzconfig.h>
#include <srvlink2/crzproperty.h>
#include <srvlink2/crzserver.h>
#include <srvlink2/reporter.h>

#include <IdlStubs.hh>

#include <cstdlib>

namespace srvlink2 {

// --- Attributes and verbs from the server's objects. ---

CBODefAttr::CBODefAttr(CString name, CRZObj* parent, IdlStubs::IReposBusObjSpecAttr_ptr attr, int keep)
    : CRZObj(name, nullptr, RZ_STATE_BOUND)
{
    if (attr == nullptr) {
        Reset();
        return;
    }
    CORBA::String_var type = attr->IattrType();
    m_strType = type.in();
    m_bKey = attr->IisKey() ? 1 : 0;
    m_bForeignKey = attr->IisForeignKey() ? 1 : 0;
    m_bRequired = attr->IisRequired() ? 1 : 0;
    m_strMaxLength.Format("%d", static_cast<int>(attr->ImaxLength()));
    CORBA::WString_var info = attr->IappSpecificInfo();
    m_strAppInfo = WideToNative(info.in());
    CORBA::String_var cardinality = attr->Icardinality();
    m_strCardinality = cardinality.in();
    CORBA::String_var relationship = attr->IrelationshipType();
    m_strRelationship = relationship.in();
    CORBA::WString_var defaultValue = attr->IdefaultValue();
    m_strDefault = WideToNative(defaultValue.in());
    CORBA::String_var typeVersion = attr->IbusObjRefVersion();
    m_strTypeVersion = typeVersion.in();
    m_pParentDef = parent;
    m_nPosition = static_cast<int>(attr->IordinalPosition()) + 1;
    m_bSimpleType = attr->IisSimpleType() ? 1 : 0;
    CORBA::WString_var comments = attr->Icomments();
    m_strComments = WideToNative(comments.in());
    m_bOpen = 0;
    if (keep)
        m_pAttr = IdlStubs::IReposBusObjSpecAttr::_duplicate(attr);
    SetState(RZ_STATE_LOADED);
}

void CBODefAttr::InternalUpdate(IdlStubs::IReposBusObjSpecAttr_ptr attr)
{
    attr->IattrType(m_strType);
    attr->IisKey(m_bKey != 0);
    attr->IisForeignKey(m_bForeignKey != 0);
    attr->IisRequired(m_bRequired != 0);
    attr->ImaxLength(std::atoi(m_strMaxLength));
    attr->IappSpecificInfo(WideText(m_strAppInfo).get());
    attr->Icardinality(m_strCardinality);
    attr->IdefaultValue(WideText(m_strDefault).get());
    attr->IbusObjRefVersion(m_strTypeVersion);
    attr->Icomments(WideText(m_strComments).get());
}

CBODefVerb::CBODefVerb(IdlStubs::IReposBusObjSpecVerb_ptr verb, int keep) : CRZObj("", nullptr, RZ_STATE_BOUND)
{
    CORBA::String_var name = verb->Iname();
    m_strName = name.in();
    m_bSubscribes = verb->IsubscribesEvents() ? 1 : 0;
    CORBA::WString_var info = verb->IappSpecificInfo();
    m_strAppInfo = WideToNative(info.in());
    CORBA::String_var scenario = verb->IscenarioName();
    m_strScenario = scenario.in();
    if (keep)
        m_pVerb = IdlStubs::IReposBusObjSpecVerb::_duplicate(verb);
}

void CBODefVerb::InternalUpdate(IdlStubs::IReposBusObjSpecVerb_ptr verb)
{
    verb->IsubscribesEvents(m_bSubscribes != 0);
    verb->IappSpecificInfo(WideText(m_strAppInfo).get());
    verb->IscenarioName(m_strScenario);
}

void CBODefVerb::InternalUpdate(CBODefVerb* from)
{
    if (from != nullptr && m_pVerb != nullptr)
        from->InternalUpdate(m_pVerb);
}

int CBODefVerb::Refresh(int force)
{
    if (!force && !m_strName.IsEmpty())
        return 1;
    if (m_pVerb == nullptr)
        return 0;
    CORBA::String_var name = m_pVerb->Iname();
    m_strName = name.in();
    m_bSubscribes = m_pVerb->IsubscribesEvents() ? 1 : 0;
    CORBA::WString_var info = m_pVerb->IappSpecificInfo();
    m_strAppInfo = WideToNative(info.in());
    CORBA::String_var scenario = m_pVerb->IscenarioName();
    m_strScenario = scenario.in();
    return 1;
}

int CBODefVerb::Save()
{
    if (m_pVerb == nullptr)
        return 0;
    m_pVerb->Iname(m_strName);
    InternalUpdate(m_pVerb);
    MakeSaved();
    return 1;
}

CBODefAttr* CRZBusObjDef::CreateAttribute(const CString&, CRZObj*, IdlStubs::IReposBusObjSpecAttr_ptr attr)
{
    CString name;
    if (attr != nullptr) {
        CORBA::String_var n = attr->Iname();
        name = n.in();
    }
    return new CBODefAttr(name, this, attr, 0);
}

#if SUITE_EARLIER_GENERATION
// --- Loading from the server. ---

namespace {

template <class Array> void DeleteAll(Array& array)
{
    for (INT_PTR i = 0; i < array.GetSize(); ++i)
        delete array[i];
    array.RemoveAll();
}

} // namespace

int CRZBusObjDef::RefreshAttrs(int force)
{
    if (!get_orb_ptr())
        return 0;
    if (!force && m_bAttrsLoaded)
        return 1;
    WaitCursor wait;
    DeleteAll(m_aAttrs);
    DeleteAll(m_aLoadedAttrs);
    IdlStubs::IReposBusObjSpec_ptr spec = m_pSpec;
    ServerFailure failure;
    GuardedCall(
        "RefreshAttrs", CallVariant::Pattern,
        [&] {
            CORBA::String_var strVersion = spec->Iversion();
            version(strVersion.in());
            CORBA::WString_var info = spec->IappSpecificInfo();
            m_strAppInfo = WideToNative(info.in());
            IdlStubs::IReposBusObjSpecAttrEnum_var attrs = spec->IgetAllAttributes();
            while (!CORBA::is_nil(attrs.in()) && attrs->IhasMoreElements()) {
                IdlStubs::IReposBusObjSpecAttr_var attr = attrs->InextElement();
                CORBA::String_var name = attr->Iname();
                m_aAttrs.Add(CreateAttribute(name.in(), this, attr.in()));
                m_aLoadedAttrs.Add(new CBODefAttr(name.in(), this, attr.in(), 1));
            }
        },
        &failure);
    m_bAttrsLoaded = failure.kind == ServerFailure::None || failure.information ? 1 : 0;
    return m_bAttrsLoaded;
}

int CRZBusObjDef::RefreshVerbs(int force)
{
    if (!get_orb_ptr())
        return 0;
    if (!force && m_bVerbsLoaded)
        return 1;
    WaitCursor wait;
    DeleteAll(m_aVerbs);
    DeleteAll(m_aLoadedVerbs);
    IdlStubs::IReposBusObjSpec_ptr spec = m_pSpec;
    ServerFailure failure;
    GuardedCall(
        "RefreshVerbs", CallVariant::Pattern,
        [&] {
            IdlStubs::IReposVerbEnum_var verbs = spec->IgetAllSpecVerbs();
            while (!CORBA::is_nil(verbs.in()) && verbs->IhasMoreElements()) {
                IdlStubs::IReposBusObjSpecVerb_var verb = verbs->InextElement();
                m_aVerbs.Add(new CBODefVerb(verb.in(), 0));
                m_aLoadedVerbs.Add(new CBODefVerb(verb.in(), 1));
            }
        },
        &failure);
    m_bVerbsLoaded = failure.kind == ServerFailure::None || failure.information ? 1 : 0;
    return m_bVerbsLoaded;
}

int CRZBusObjDef::Save()
{
    CORBA::WString_var info = NativeToWide(m_strAppInfo);
    if (GetState() & (RZ_STATE_LOADED | RZ_STATE_BOUND)) {
        if (!get_orb_ptr())
            return 0;
    } else {
        // New on the server: its spec is made first, under its name and version.
        if (m_pServer == nullptr)
            return 0;
        IdlStubs::IReposSession_ptr session = m_pServer->GetISession();
        if (CORBA::is_nil(session))
            return 0;
        IdlStubs::IReposBusObjSpec_var spec;
        ServerFailure failure;
        GuardedCall(
            "Save", CallVariant::Pattern,
            [&] {
                spec = session->IcreateEmptyBusObjSpec(m_strName);
                spec->Iversion(version());
            },
            &failure);
        if (CORBA::is_nil(spec.in()) || (failure.kind != ServerFailure::None && !failure.information))
            return 0;
        if (m_pSpec != nullptr)
            CORBA::release(m_pSpec);
        m_pSpec = spec._retn();
        // Bound from now on, so that the parts below are written to the new spec.
        AddState(RZ_STATE_BOUND);
    }
    IdlStubs::IReposBusObjSpec_ptr spec = m_pSpec;
    ServerFailure failure;
    GuardedCall(
        "Save", CallVariant::Pattern, [&] { spec->IappSpecificInfo(info.in()); }, &failure);
    if (failure.kind != ServerFailure::None && !failure.information)
        return 0;
    // The three parts are written one after the other; one that fails makes
    // the save a failure, though the others are still written.
    const int attrs = UpdateBOAttributes();
    const int verbs = UpdateBOVerbs();
    const int properties = UpdateProperties();
    // Loaded, with bit 0x20 (hexadecimal 21), as the earlier library leaves a saved definition.
    SetState(RZ_STATE_LOADED | 0x20);
    return attrs == 1 && verbs == 1 && properties == 1 ? 1 : 0;
}
#else
// --- Loading from the console. ---

int CRZBusObjDef::RefreshAttrs(int force)
{
    if (!LoadedOrBound(this))
        return 0;
    if (!force && m_bAttrsLoaded)
        return 1;
    WaitCursor wait;
    for (CBODefAttrArray* array : {&m_aLoadedAttrs, &m_aAttrs}) {
        for (INT_PTR i = 0; i < array->GetSize(); ++i)
            delete (*array)[i];
        array->RemoveAll();
    }
    // A console failure (ZtCommsException*) reaches the caller.
    std::vector<std::unique_ptr<CBODefAttr>> listed = Console().listAttrs(GetParentProject(), m_strName);
    for (const auto& element : listed) {
        element->m_pParentDef = this;
        element->m_bOpen = 0;
        auto* working = new CBODefAttr(0, "", "");
        working->Copy(element.get());
        auto* loaded = new CBODefAttr(0, "", "");
        loaded->Copy(element.get());
        m_aAttrs.Add(working);
        m_aLoadedAttrs.Add(loaded);
    }
    m_bAttrsLoaded = 1;
    return 1;
}

int CRZBusObjDef::RefreshVerbs(int force)
{
    if (!LoadedOrBound(this))
        return 0;
    if (!force && m_bVerbsLoaded)
        return 1;
    WaitCursor wait;
    for (CBODefVerbArray* array : {&m_aLoadedVerbs, &m_aVerbs}) {
        for (INT_PTR i = 0; i < array->GetSize(); ++i)
            delete (*array)[i];
        array->RemoveAll();
    }
    std::vector<std::unique_ptr<CBODefVerb>> listed = Console().listVerbs(GetParentProject(), m_strName);
    for (const auto& element : listed) {
        auto* working = new CBODefVerb(element->name(RZ_NAME_FORM), element->GetAppInfo());
        working->Copy(element.get());
        auto* loaded = new CBODefVerb(element->name(RZ_NAME_FORM), element->GetAppInfo());
        loaded->Copy(element.get());
        m_aVerbs.Add(working);
        m_aLoadedVerbs.Add(loaded);
    }
    m_bVerbsLoaded = 1;
    return 1;
}
#endif

// --- Writing back to the server's definition. ---

int CRZBusObjDef::UpdateBOAttributes()
{
    if (!LoadedOrBound(this))
        return 0;
    int result = 0;
    if (m_pSpec != nullptr && m_pServer != nullptr) {
        IdlStubs::IReposBusObjSpec_ptr spec = m_pSpec;
        IdlStubs::IReposSession_ptr session = m_pServer->GetISession();
        // An information from the server keeps the success value.
        result = GuardedCall("UpdateBOAttributes", CallVariant::Pattern,
                             [&] {
                                 for (INT_PTR i = 0; i < m_aAttrs.GetSize(); ++i) {
                                     CBODefAttr* working = m_aAttrs[i];
                                     CBODefAttr* loaded = GetAttribute(working->m_strName);
                                     if (loaded != nullptr && loaded->GetServerAttr() != nullptr) {
                                         working->InternalUpdate(loaded->GetServerAttr());
                                         loaded->SetState(RZ_STATE_KEPT);
                                     } else {
                                         IdlStubs::IReposBusObjSpecAttr_var attr = spec->IcreateEmptyAttribute(
                                             working->m_strName, static_cast<CORBA::Long>(i));
                                         working->InternalUpdate(attr.in());
                                         spec->IaddAttribute(attr.in());
                                         if (loaded != nullptr)
                                             loaded->SetState(RZ_STATE_KEPT);
                                     }
                                     spec->IupdateOrdinalPosition(working->m_strName, working->m_nPosition - 1);
                                 }
                                 for (INT_PTR i = 0; i < m_aLoadedAttrs.GetSize(); ++i)
                                     if (!(m_aLoadedAttrs[i]->GetState() & RZ_STATE_KEPT))
                                         spec->IdeleteAttribute(m_aLoadedAttrs[i]->m_strName);
                                 session->IsaveBO(spec);
                             })
                     ? 1
                     : 0;
    }
    RefreshAttrs(1);
    return result;
}

int CRZBusObjDef::UpdateBOVerbs()
{
    if (!LoadedOrBound(this))
        return 0;
    int result = 0;
    if (m_pSpec != nullptr && m_pServer != nullptr) {
        IdlStubs::IReposBusObjSpec_ptr spec = m_pSpec;
        IdlStubs::IReposSession_ptr session = m_pServer->GetISession();
        ServerFailure failure;
        const bool ok = GuardedCall(
            "UpdateBOVerbs", CallVariant::Pattern,
            [&] {
                spec->IappSpecificInfo(WideText(m_strAppInfo).get());
                for (INT_PTR i = 0; i < m_aVerbs.GetSize(); ++i) {
                    CBODefVerb* working = m_aVerbs[i];
                    CBODefVerb* loaded = GetVerb(working->name(RZ_NAME_FORM));
                    if (loaded != nullptr && loaded->GetServerVerb() != nullptr) {
                        loaded->InternalUpdate(working);
                        loaded->SetState(RZ_STATE_KEPT);
                    } else {
                        IdlStubs::IReposBusObjSpecVerb_var verb = spec->IcreateEmptyVerb(working->name(RZ_NAME_FORM));
                        working->InternalUpdate(verb.in());
                        spec->IaddVerb(verb.in());
                        if (loaded != nullptr)
                            loaded->SetState(RZ_STATE_KEPT);
                    }
                }
                for (INT_PTR i = 0; i < m_aLoadedVerbs.GetSize(); ++i)
                    if (m_aLoadedVerbs[i]->GetState() != RZ_STATE_KEPT)
                        spec->IdeleteVerb(m_aLoadedVerbs[i]->name(RZ_NAME_FORM));
                session->IsaveBO(spec);
            },
            &failure);
        result = ok && failure.kind == ServerFailure::None ? 1 : 0;
    }
    RefreshVerbs(1);
    return result;
}

void CRZBusObjDef::DeleteAttribute(CString type)
{
    INT_PTR i = 0;
    while (i < m_aLoadedAttrs.GetSize()) {
        CBODefAttr* attr = m_aLoadedAttrs[i];
        if (attr->m_strType != type) {
            ++i;
            continue;
        }
        if (m_pSpec != nullptr && m_pServer != nullptr) {
            IdlStubs::IReposBusObjSpec_ptr spec = m_pSpec;
            IdlStubs::IReposSession_ptr session = m_pServer->GetISession();
            // A failure is reported; the loop goes on with the next attribute.
            GuardedCall("DeleteAttribute", CallVariant::ReportOnly, [&] {
                spec->IdeleteAttribute(attr->m_strName);
                session->IsaveBO(spec);
            });
        }
        delete attr;
        m_aLoadedAttrs.RemoveAt(i);
    }
}

// --- Renaming in the project's cache. ---

void CRZBusObjDef::RenameAndReplace(CString newName, CString, POSITION pos)
{
#if SUITE_EARLIER_GENERATION
    CDataManager* manager = CHbxDataManager::InitInstance();
#else
    CDataManager* manager = CDataManager::InitInstance(GetParentProject());
#endif
    auto* placeholder = new CRZBusObjDef(m_strName, m_pServer, RZ_STATE_MODIFIED);
    // The old name now stands for a placeholder, so that this definition is
    // cached under its new name only.
    manager->GetBODefs(0)->SetAt(m_strName, placeholder);
    manager->RenameNew(newName, this);
    if (pos != nullptr) {
        CStringList* names = manager->RefreshBONames(0);
        names->RemoveAt(pos);
    }
}

} // namespace srvlink2

namespace srvlink2 {

namespace {
constexpr char kTraceLevelProperty[] = "flowTraceLevel";
} // namespace

int CRZBusObjDef::RefreshProperties()
{
    if (m_bPropertiesLoaded)
        return 1;
    if (GetServer() == nullptr)
        return 0;
    const CString strName = name(RZ_NAME_FORM);
    CRZConfig config(GetServer());
    const int level = config.GetBOTraceLevel(strName);
    auto* property = new CRZProperty(strName, this);
    property->m_strText1 = kTraceLevelProperty;
    property->m_strText2.Format("%d", level);
    m_aProperties.Add(property);
    m_bPropertiesLoaded = 1;
    return 1;
}

int CRZBusObjDef::UpdateProperties()
{
    if (GetServer() == nullptr)
        return 0;
    const CString strName = name(RZ_NAME_FORM);
    CRZConfig config(GetServer());
    int result = 1;
    for (INT_PTR i = 0; i < m_aProperties.GetSize(); ++i) {
        // A refused level is a failure of the whole write-back; the others are still sent.
        if (!config.SetBOTraceLevel(strName, std::atoi(m_aProperties[i]->m_strText2)))
            result = 0;
    }
    return result;
}

} // namespace srvlink2
