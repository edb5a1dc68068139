// The data manager's maps: the project's maps listed from the console and
// cached by name with the identities of the last listing, new maps and
// copies, and the native maps, related map names and maps by signature that
// the data manager's server session answers.
#include <srvlink2/cdatamanager.h>
#include <srvlink2/consolelink.h>
#include <srvlink2/crzmap.h>
#include <srvlink2/crzorrisantmap.h>
#include <srvlink2/crzserver.h>

#include <utils/busobj.h>
#include <utils/mapproperties.h>
#include <utils/operation.h>
#include <utils/textconv.h>
#include <utils/usermsg.h>
#include <utils/ztmapdom.h>

#include <IdlStubs.hh>

#include <memory>

namespace srvlink2 {
namespace {

// The one array GetSomeNativeMapNames hands out; every call refills it.
CStringArray& SomeNativeMapNames()
{
    // One array serves every data manager in the process, so a caller that needs the names beyond
    // the next query copies them.
    static CStringArray names;
    return names;
}

} // namespace

// Maps already cached keep their objects through a refresh, so pointers handed out earlier stay
// good. The result is never null: without a project or a connection it is the list as it stands.
CStringList* CDataManager::RefreshMaps(int force)
{
    // The flag is set only after a whole listing, so a first call that leaves early below does not
    // stop the next one from listing.
    if (force == 0 && m_bMapsLoaded)
        return &m_lstMapNames;
    if (m_strProject.IsEmpty() || !IsConnected())
        return &m_lstMapNames;
    // The identities are rebuilt from each listing while the map cache only gains entries.
    // Clearing them after the connection check keeps the last listing for an offline caller.
    m_aMapIdentities.RemoveAll();
    const std::vector<ZTObject> listed = Console().listMaps(m_strProject);
    for (const ZTObject& object : listed) {
        const CString strName = object.getName();
        void* cached = nullptr;
        if (!m_mapMaps.Lookup(strName, cached) || cached == nullptr) {
            auto* pMap = new CRZMap(strName, object.getLocation());
            const CString strKey = pMap->name(RZ_NAME_FORM);
            m_mapMaps.SetAt(strKey, pMap);
            m_lstMapNames.AddTail(strKey);
        }
        MapIdentity identity;
        identity.m_strName = strName;
        m_aMapIdentities.Add(identity);
    }
    m_bMapsLoaded = 1;
    return &m_lstMapNames;
}

// Lists at most once: a miss after the first listing is not looked up at the console again, as
// GetRZMap does.
CRZMap* CDataManager::GetMap(CString strName)
{
    RefreshMaps(0);
    void* cached = nullptr;
    return m_mapMaps.Lookup(strName, cached) ? static_cast<CRZMap*>(cached) : nullptr;
}

// The second argument is ignored, so the version the copy methods pass selects nothing. Unlike
// GetMap, this needs the connection even for a cached map. The cache keeps the returned object.
CRZMap* CDataManager::GetRZMap(CString strName, CString)
{
    if (!ConnectionUp())
        return nullptr;
    void* cached = nullptr;
    if (m_mapMaps.Lookup(strName, cached) && cached != nullptr)
        return static_cast<CRZMap*>(cached);
    // The listing is forced because RefreshMaps(0) would return at once when the maps are loaded
    // already.
    RefreshMaps(1);
    cached = nullptr;
    return m_mapMaps.Lookup(strName, cached) ? static_cast<CRZMap*>(cached) : nullptr;
}

// Makes and caches the object only; no map text is stored until SaveMap is called on it, as
// CopyMapText does.
CRZMap* CDataManager::NewRZMap(CString strName, CString strVersion)
{
    if (!IsConnected())
        return nullptr;
    // Held by a unique_ptr so that an exception from the calls below does not leak the map.
    auto pMap = std::make_unique<CRZMap>();
    pMap->name(strName);
    pMap->SetVersion(strVersion);
    pMap->SetLocation(Console().getObjectLocation(m_strProject, strName, Console().typeCodes().map));
    // An object cached under the name before stays with whoever holds it.
    m_mapMaps.SetAt(strName, pMap.get());
    // The cache holds this same pointer and ReleaseMaps deletes it, so whoever deletes the map
    // earlier must first take it out of the cache.
    return pMap.release();
}

// A result of 1 means that the deletion was passed on, not that a map of this name was cached.
int CDataManager::DeleteMap(const char* pszName, CString, int)
{
    if (m_strProject.IsEmpty() || !IsConnected())
        return 0;
    const CString strName = pszName ? pszName : "";
    Console().objectDeleted(m_strProject, strName, Console().typeCodes().map);
    // The object is not deleted: a caller that holds it keeps it.
    m_mapMaps.RemoveKey(strName);
    RemoveName(m_lstMapNames, strName);
    return 1;
}

CRZMap* CDataManager::CopyMap(CString strSource, CString strTarget)
{
    CRZMap* pSource = GetRZMap(strSource, "2.0.0");
    return pSource ? CopyMapText(pSource, strTarget) : nullptr;
}

// The source is looked up in the other manager; the copy is cached and saved through this one.
CRZMap* CDataManager::CopyMapFromAnotherServer(CDataManager* pOther, CString strSource, CString strTarget)
{
    CRZMap* pSource = pOther ? pOther->GetRZMap(strSource, "2.0.0") : nullptr;
    return pSource ? CopyMapText(pSource, strTarget) : nullptr;
}

// Takes the source text apart and builds a new document from the parts. The target map is made
// only once its text is complete, so a source that cannot be read or parsed leaves the cache as it
// was.
CRZMap* CDataManager::CopyMapText(CRZMap* pSource, const CString& strTarget)
{
    CString strText;
    if (!pSource->LoadMap(strText, false) || strText.IsEmpty())
        return nullptr;
    // The length passed on must be that of the converted text: an e with an acute accent is one
    // byte in Latin-1 but two in UTF-8, so the length of strText could cut the end off.
    const CString strUtf8 = NativeToUTF8(strText);
    CZTMapDOM source;
    if (!source.SetDOMDocumentFromBuffer(reinterpret_cast<const unsigned char*>(strUtf8.GetString()),
                                         strUtf8.GetLength(), true))
        return nullptr;
    CMapProperties properties;
    CBusObjs variables;
    COperations operations;
    CUserMsgs messages;
    source.GetMapProperties(&properties);
    source.GetGUIBusObjs(&variables);
    source.GetGUIOperations(&operations);
    source.GetMessages(messages);

    // The copy keeps every property of the source but its name.
    CZTMapDOM copy;
    copy.CreateNewDocument(strTarget);
    // The name must change before the next two calls, which both take these properties.
    properties.m_strName = strTarget;
    copy.SetMapProperties(&properties);
    copy.GenerateServerDiagram(&properties, &variables, &operations);
    copy.SetGUIBusObjs(&variables);
    copy.SetGUIOperations(&operations);
    copy.SetMessages(messages);
    CString strCopy;
    if (!copy.PrintDocumentToString(strCopy, true))
        return nullptr;

    CRZMap* pMap = NewRZMap(strTarget, "2.0.0");
    if (pMap == nullptr)
        return nullptr;
    if (!pMap->SaveMap(strCopy, false)) {
        // A copy whose text could not be stored is no copy.
        void* cached = nullptr;
        // The entry goes before the object is deleted, or ReleaseMaps would delete it again. It is
        // removed only if it still points to this map.
        if (m_mapMaps.Lookup(strTarget, cached) && cached == pMap)
            m_mapMaps.RemoveKey(strTarget);
        delete pMap;
        return nullptr;
    }
    return pMap;
}

// Ends every pointer still in the cache, including those from GetMap, GetRZMap and NewRZMap. Maps
// that DeleteMap took out or NewRZMap replaced are not touched. With the flag cleared, the next
// RefreshMaps(0) lists again.
void CDataManager::ReleaseMaps()
{
    for (POSITION pos = m_mapMaps.GetStartPosition(); pos != nullptr;) {
        CString strName;
        void* pMap = nullptr;
        m_mapMaps.GetNextAssoc(pos, strName, pMap);
        delete static_cast<CRZMap*>(pMap);
    }
    m_mapMaps.RemoveAll();
    m_lstMapNames.RemoveAll();
    m_bMapsLoaded = 0;
}

// The names come from the console's listing, not from the server session. The array belongs to the
// manager and the next forced listing refills it.
MapIdentityArray* CDataManager::GetAllNativeMapNames()
{
    RefreshMaps(1);
    return &m_aMapIdentities;
}

// Each call makes a new object that enters no cache, so ReleaseMaps does not free it.
CRZOrrisantMap* CDataManager::CreateEmptyNativeMap(const char* pszName, const char* pszVersion)
{
    if (m_pServer == nullptr || CORBA::is_nil(m_pServer->GetISession()) || !ConnectionUp())
        return nullptr;
    // A null pointer may not be passed as a CORBA string, so it becomes an empty one.
    const char* name = pszName ? pszName : "";
    const char* version = pszVersion ? pszVersion : "";
    IdlStubs::IReposSession_ptr session = m_pServer->GetISession();
    IdlStubs::IReposNativeMapDefinition_var definition;
    if (!m_pServer->GuardedCall("CreateEmptyNativeMap", CallVariant::Pattern,
                                [&] { definition = session->IcreateEmptyNativeMapDefinition(name, version); }))
        return nullptr;
    // _retn gives the reference up to the map; otherwise the _var would release it on return.
    auto* pMap = new CRZOrrisantMap(m_pServer, definition._retn(), name, version);
    pMap->InitZTMap(name, version);
    return pMap;
}

CRZOrrisantMap* CDataManager::GetNativeMap(const char* pszName, const char* pszVersion)
{
    if (m_pServer == nullptr || CORBA::is_nil(m_pServer->GetISession()) || !ConnectionUp())
        return nullptr;
    const char* name = pszName ? pszName : "";
    const char* version = pszVersion ? pszVersion : "";
    IdlStubs::IReposSession_ptr session = m_pServer->GetISession();
    IdlStubs::NativeMapName id;
    id.name = name;
    id.version = version;
    id.structureVersion = "";
    IdlStubs::IReposNativeMapDefinition_var definition;
    if (!m_pServer->GuardedCall("GetNativeMap", CallVariant::Pattern,
                                [&] { definition = session->IgetNativeMapDefinition(id); }))
        return nullptr;
    auto* pMap = new CRZOrrisantMap(m_pServer, definition._retn(), name, version);
    pMap->InitZTMap(name, version);
    return pMap;
}

// Null means no session or a failed call; an empty array means that no names came back.
CStringArray* CDataManager::GetSomeNativeMapNames(CString strBusObj, int relation)
{
    if (m_pServer == nullptr || CORBA::is_nil(m_pServer->GetISession()))
        return nullptr;
    IdlStubs::IReposSession_ptr session = m_pServer->GetISession();
    CStringArray& names = SomeNativeMapNames();
    // Cleared before the call, so a failed query also empties the array an earlier caller may
    // still hold.
    names.RemoveAll();
    IdlStubs::NativeMapNameArray_var related;
    if (!m_pServer->GuardedCall("GetSomeNativeMapNames", CallVariant::Pattern,
                                [&] { related = session->IgetRelatedMapNames(strBusObj, relation); }))
        return nullptr;
    // The call can succeed without an answer; the _var is then null and its length must not be
    // read.
    for (CORBA::ULong i = 0; related.operator->() != nullptr && i < related->length(); ++i)
        names.Add(related[i].name.in());
    return &names;
}

// Fills two parallel arrays: names[i] and seconds[i] describe the same found map. A null source or
// destination array is sent as an empty sequence.
int CDataManager::GetMapsBySignature(CStringArray* pSources, CStringArray* pDestinations, CStringArray& names,
                                     CStringArray& seconds)
{
    if (m_pServer == nullptr || CORBA::is_nil(m_pServer->GetMapService()))
        return 0;
    IdlStubs::IMapService_ptr service = m_pServer->GetMapService();
    auto sequenceOf = [](const CStringArray* pArray) {
        IdlStubs::StringArray out;
        const INT_PTR count = pArray ? pArray->GetSize() : 0;
        // The length has to be set before elements are assigned, as indexing does not grow a CORBA
        // sequence.
        out.length(static_cast<CORBA::ULong>(count));
        for (INT_PTR i = 0; i < count; ++i)
            out[static_cast<CORBA::ULong>(i)] = pArray->GetAt(i).GetString();
        return out;
    };
    const IdlStubs::StringArray sources = sequenceOf(pSources);
    const IdlStubs::StringArray destinations = sequenceOf(pDestinations);
    IdlStubs::ZuvMapNameTypeArray_var found;
    if (!m_pServer->GuardedCall("GetMapsBySignature", CallVariant::Pattern,
                                [&] { found = service->IgetMapNames(sources, destinations); }))
        return 0;
    if (found.operator->() == nullptr)
        return 1; // an information: nothing was read
    // Cleared only once there is an answer: after a failure or an information the caller's arrays
    // keep their contents, while an answer of length 0 empties them.
    names.RemoveAll();
    seconds.RemoveAll();
    for (CORBA::ULong i = 0; i < found->length(); ++i) {
        names.Add(found[i].mapName.in());
        seconds.Add(found[i].mapType.in());
    }
    return 1;
}

} // namespace srvlink2
