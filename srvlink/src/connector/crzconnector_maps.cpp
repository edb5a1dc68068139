// The server connector's map associations: the associations stored in its
// repository property "AssociatedMaps" (one attribute per stored
// association: name the map, value its type text, description the key) and
// the questions about maps the connector asks the server's map service.
#include "crzserver_p.h"

#include <srvlink2/crzconnector.h>
#include <srvlink2/crzserver.h>
#include <srvlink2/reporter.h>

#include <IdlStubs.hh>

namespace srvlink2 {

namespace {

const char kAssociatedMaps[] = "AssociatedMaps";
const char kNoMap[] = "<None>";

IdlStubs::StringArray ToSequence(const CStringArray& texts)
{
    IdlStubs::StringArray out;
    out.length(static_cast<CORBA::ULong>(texts.GetSize()));
    for (INT_PTR i = 0; i < texts.GetSize(); ++i)
        out[static_cast<CORBA::ULong>(i)] = CORBA::string_dup(texts[i]);
    return out;
}

CString TrimmedRight(const char* pszText)
{
    CString text = pszText;
    text.TrimRight();
    return text;
}

} // namespace

CString CRZConnector::AttributeNameOf(const char* pszKey, const NameType& map)
{
    // Associations without a map would all share one name: the key tells
    // them apart.
    if (map.name.CompareNoCase(kNoMap) == 0)
        return CString(kNoMap) + "&" + (pszKey ? pszKey : "");
    return map.name;
}

void CRZConnector::cleanup_mappings()
{
    m_mapAssociatedMaps.RemoveAll();
}

int CRZConnector::SetMap(const char* pszKey, NameType& map)
{
    if (Unavailable() || CORBA::is_nil(m_pRepos))
        return 0;
    const CString attribute = AttributeNameOf(pszKey, map);
    CORBA::WString_var type = NativeToWide(map.type);
    CORBA::WString_var key = NativeToWide(pszKey ? pszKey : "");

    // A server error means the property is not there yet.
    IdlStubs::IReposProperty_var maps;
    ServerFailure failure;
    GuardedCall(
        "SetMap", CallVariant::Silent, [&] { maps = m_pRepos->IgetProperty(kAssociatedMaps); }, &failure);
    if (failure.kind == ServerFailure::System) {
        display_corba_error(*failure.AsSystem());
        return 0;
    }
    if (failure.kind == ServerFailure::ServerException) {
        if (auto* e = IdlStubs::IZtServerException::_downcast(failure.exception.get()))
            onHBXError(0, "SetMap", *e);
        if (!failure.information)
            return 0;
    }
    if (failure.kind == ServerFailure::ServerError || CORBA::is_nil(maps)) {
        if (!GuardedCall("Add connector property", CallVariant::Pattern,
                         [&] {
                             maps = m_pRepos->IcreateEmptyProperty(kAssociatedMaps);
                             m_pRepos->IaddProperty(maps.in());
                         }) ||
            CORBA::is_nil(maps))
            return 0;
        return GuardedCall("Add attribute description - Connector", CallVariant::Pattern,
                           [&] { maps->IaddAttrWithDescription(attribute, 0, type.in(), key.in()); })
                   ? 1
                   : 0;
    }
    return GuardedCall(
               "SetMap", CallVariant::Display,
               [&] { maps->IaddAttrWithDescription(attribute, 0, type.in(), key.in()); }, nullptr, CATCH_ALL)
               ? 1
               : 0;
}

int CRZConnector::DeleteMap(const char* pszKey)
{
    NameType entry;
    if (pszKey == nullptr || !m_mapAssociatedMaps.Lookup(pszKey, entry))
        return 0;
    if (Unavailable() || CORBA::is_nil(m_pRepos))
        return 0;
    const CString attribute = AttributeNameOf(pszKey, entry);
    return GuardedCall("DeleteMap", CallVariant::Pattern,
                       [&] {
                           IdlStubs::IReposProperty_var maps = m_pRepos->IgetProperty(kAssociatedMaps);
                           maps->IdeleteAttribute(attribute);
                       })
               ? 1
               : 0;
}

int CRZConnector::UpdateMaps(MapAssociations* pMaps)
{
    if (pMaps == nullptr)
        return 0;
    WaitCursor wait;
    // 1 only when every repository change made here succeeded.
    int result = 1;
    auto track = [&](int changed) {
        if (changed == 0)
            result = 0;
    };
    CString key;
    NameType old;
    for (POSITION pos = m_mapAssociatedMaps.GetStartPosition(); pos != nullptr;) {
        m_mapAssociatedMaps.GetNextAssoc(pos, key, old);
        NameType wanted;
        if (!pMaps->Lookup(key, wanted)) {
            if (old.number != 0)
                track(DeleteMap(key));
        } else if (old != wanted) {
            if (old.number != 0)
                track(DeleteMap(key));
            if (wanted.number != 0)
                track(SetMap(key, wanted));
        }
    }
    NameType wanted;
    for (POSITION pos = pMaps->GetStartPosition(); pos != nullptr;) {
        pMaps->GetNextAssoc(pos, key, wanted);
        if (!m_mapAssociatedMaps.Lookup(key, old) && wanted.number != 0)
            track(SetMap(key, wanted));
    }
    cleanup_mappings();
    for (POSITION pos = pMaps->GetStartPosition(); pos != nullptr;) {
        pMaps->GetNextAssoc(pos, key, wanted);
        m_mapAssociatedMaps.SetAt(key, wanted);
    }
    return result;
}

int CRZConnector::IgetSameSrcBOsMaps(CString strBO, CList<NameType*, NameType*>* pOut)
{
    IdlStubs::IMapService_ptr service = m_pServer != nullptr ? m_pServer->GetMapService() : nullptr;
    if (pOut == nullptr || CORBA::is_nil(service))
        return 0;
    IdlStubs::StringArray sources;
    sources.length(1);
    sources[0] = CORBA::string_dup(strBO);
    return GuardedCall("IgetSameSrcBOsMaps", CallVariant::Pattern,
                       [&] {
                           IdlStubs::ZuvMapArray_var records = service->IgetSameSrcBOsMaps(sources);
                           for (CORBA::ULong i = 0; i < records->length(); ++i) {
                               const IdlStubs::ZuvMapAttributes& r = records[i];
                               if (!TrimmedRight(r.mapName).IsEmpty() && !TrimmedRight(r.mapType).IsEmpty())
                                   pOut->AddTail(new NameType(r.mapName, r.mapType, r.mapFlag ? 1 : 0));
                           }
                       })
               ? 1
               : 0;
}

NameType* CRZConnector::GetImplicitMap(const CStringArray& sources, const CStringArray& destinations)
{
    IdlStubs::IMapService_ptr service = m_pServer != nullptr ? m_pServer->GetMapService() : nullptr;
    if (CORBA::is_nil(service))
        return nullptr;
    const IdlStubs::StringArray from = ToSequence(sources);
    const IdlStubs::StringArray to = ToSequence(destinations);
    NameType* found = nullptr;
    GuardedCall("IgetImplicitMap", CallVariant::Pattern, [&] {
        IdlStubs::ZuvMapAttributes_var record = service->IgetImplicitMap(m_strName, from, to);
        const CString name = TrimmedRight(record->mapName);
        if (!name.IsEmpty() && !record->mapFlag)
            found = new NameType(name, record->mapType, 0);
    });
    return found;
}

int CRZConnector::IsThereMapsByDestination(CString strBO, NameType* pFirst)
{
    IdlStubs::IMapService_ptr service = m_pServer != nullptr ? m_pServer->GetMapService() : nullptr;
    if (CORBA::is_nil(service))
        return 0;
    int result = 0;
    GuardedCall("IgetMapsForConnectorDestBO", CallVariant::Pattern, [&] {
        IdlStubs::ZuvMapNameTypeArray_var records = service->IgetMapsForConnectorDestBO(m_strName, strBO);
        result = records->length() > 0 ? 1 : 0;
        if (records->length() == 1 && pFirst != nullptr) {
            pFirst->name = records[0].mapName.in();
            pFirst->type = records[0].mapType.in();
        }
    });
    return result;
}

int CRZConnector::GetMapsByDestination(CString strBO, CList<NameType*, NameType*>* pOut)
{
    IdlStubs::IMapService_ptr service = m_pServer != nullptr ? m_pServer->GetMapService() : nullptr;
    if (pOut == nullptr || CORBA::is_nil(service))
        return 0;
    return GuardedCall("IgetMapsForConnectorDestBO", CallVariant::Pattern,
                       [&] {
                           IdlStubs::ZuvMapNameTypeArray_var records =
                               service->IgetMapsForConnectorDestBO(m_strName, strBO);
                           for (CORBA::ULong i = 0; i < records->length(); ++i)
                               pOut->AddTail(new NameType(records[i].mapName, records[i].mapType, 0));
                       })
               ? 1
               : 0;
}

} // namespace srvlink2
