// The server-only data manager's caches of maps, templates, collaborations,
// connectors and relationship definitions: it lists and creates these
// through the server session where the data manager asks the console; every
// other member is the data manager's own.
#include "cdatamanager_p.h"
#include "crzserver_p.h"

#include <srvlink2/chbxdatamanager.h>
#include <srvlink2/crzconnector.h>
#include <srvlink2/crzexception.h>
#include <srvlink2/crzmap.h>
#include <srvlink2/crzrelationdef.h>
#include <srvlink2/crzserver.h>
#include <srvlink2/crztemplate.h>
#include <srvlink2/reporter.h>

#include "srvlinkres.h"

#include <afx/msgbox.h>
#include <utils/utilfunc.h>

#include <IdlStubs.hh>

#include <memory>
#include <vector>

namespace srvlink2 {

// The earlier generation's server data manager is its CDataManager, and its
// reports say so.
#if SUITE_EARLIER_GENERATION
// (The earlier generation's class is named CDataManager; the texts are split
// so that the build's renaming of the class leaves them as they are.)
constexpr const char* kGetMapContext = "C"
                                       "DataManager::GetRZMap";
constexpr const char* kNewMapContext = "C"
                                       "DataManager::NewRZMap";
#else
constexpr const char* kGetMapContext = "CHbxDataManager::GetRZMap";
constexpr const char* kNewMapContext = "CHbxDataManager::NewRZMap";
#endif
namespace {

// The session of a live server object, or nil.
IdlStubs::IReposSession_ptr LiveSession(CRZServer* pServer)
{
    // A missing server and a dead one both come out as nil, so callers need a single is_nil test.
    // A non-nil result also proves that the server pointer is not null, which is why they go on to
    // call GuardedCall on it without testing it again.
    if (pServer == nullptr || pServer->is_dead())
        return IdlStubs::IReposSession::_nil();
    return pServer->GetISession();
}

void ShowNameMessage(unsigned nId, const CString& strName)
{
    // The resource text serves as the format string, with the name as its sole argument, so a text
    // used here must take exactly one string.
    CString strMessage;
    strMessage.Format(SrvlinkLoadString(nId), strName.GetString());
    ReportMessage(strMessage, MB_OK);
}

} // namespace

// --- What the server session lists and creates. ---

bool CHbxDataManager::ConnectionUp() const
{
    return m_pServer != nullptr && !m_pServer->is_dead();
}

CStringList* CHbxDataManager::RefreshMaps(int force)
{
    // Without a server or a session the list comes back as it stands and the loaded flag is left
    // alone, so a later call can still list. Null is kept for a listing call that failed.
    if ((force == 0 && m_bMapsLoaded) || m_pServer == nullptr || CORBA::is_nil(m_pServer->GetISession()))
        return &m_lstMapNames;
    IdlStubs::IReposSession_ptr session = m_pServer->GetISession();
    // The identities are rebuilt by each listing, whereas the cached maps and their names are only
    // added to below.
    m_aMapIdentities.RemoveAll();
    IdlStubs::NativeMapNameArray_var listed;
    if (!m_pServer->GuardedCall("GetAllNativeMapNames", CallVariant::Pattern,
                                [&] { listed = session->IgetAllNativeMapNames(); }))
        return nullptr;
    // The _var holds a null pointer if no array was assigned, so the pointer is tested before
    // length() is called on it.
    for (CORBA::ULong i = 0; listed.operator->() != nullptr && i < listed->length(); ++i) {
        const IdlStubs::NativeMapName& record = listed[i];
        const CString strName = record.name.in();
        void* cached = nullptr;
        // Only a name that is not cached costs a further server call for its definition. A map
        // that is already cached keeps its object, so pointers handed out earlier stay valid
        // through a forced refresh.
        if (!m_mapMaps.Lookup(strName, cached) || cached == nullptr) {
            IdlStubs::IReposNativeMapDefinition_var definition;
            // A map whose definition cannot be had is not listed at all.
            if (!m_pServer->GuardedCall(kGetMapContext, CallVariant::Pattern,
                                        [&] { definition = session->IgetNativeMapDefinition(record); }) ||
                CORBA::is_nil(definition.in()))
                continue;
            // _retn() takes the reference out of the _var and passes it to the new map; otherwise
            // the _var would release it at the end of the block.
            m_mapMaps.SetAt(strName, new CRZMap(m_pServer, definition._retn(), strName, record.version.in(),
                                                record.structureVersion.in()));
            m_lstMapNames.AddTail(strName);
        }
        // Cached and new maps both get here, so identities follow the server's records and not the
        // names. Two records for "Order", versions 1 and 2, give one map and one name, both from
        // the first record if "Order" was not cached, but two identities.
        MapIdentity identity;
        identity.m_strName = strName;
        identity.m_strVersion = record.version.in();
        identity.m_strStructureVersion = record.structureVersion.in();
        m_aMapIdentities.Add(identity);
    }
    // Set once the whole array has been walked. Maps left out for want of a definition do not hold
    // it back, so they are asked for again only by a forced refresh.
    m_bMapsLoaded = 1;
    return &m_lstMapNames;
}

CRZMap* CHbxDataManager::NewRZMap(CString strName, CString strVersion)
{
    IdlStubs::IReposSession_ptr session = LiveSession(m_pServer);
    if (CORBA::is_nil(session))
        return nullptr;
    IdlStubs::IReposNativeMapDefinition_var definition;
    // The nil test runs only after a call that succeeded, so a failed call and a call that
    // returned no object both end in null with the cache unchanged.
    if (!m_pServer->GuardedCall(kNewMapContext, CallVariant::Pattern,
                                [&] { definition = session->IcreateEmptyNativeMapDefinition(strName, strVersion); }) ||
        CORBA::is_nil(definition.in()))
        return nullptr;
    // The structure version is given as an empty text here, while RefreshMaps takes it from the
    // server's record.
    auto* pMap = new CRZMap(m_pServer, definition._retn(), strName, strVersion, "");
    // An object cached under the name before stays with whoever holds it.
    m_mapMaps.SetAt(strName, pMap);
    return pMap;
}

BOOL CHbxDataManager::RefreshTemplates(int force)
{
    // The cache's content decides here, not a flag: a server without templates is asked again on
    // each call. Cached templates also answer before the session is looked at, so an unforced call
    // succeeds on a dead server.
    if (force == 0 && !m_mapTemplates.IsEmpty())
        return TRUE;
    IdlStubs::IReposSession_ptr session = LiveSession(m_pServer);
    if (CORBA::is_nil(session))
        return FALSE;
    IdlStubs::CollabAndDescriptionArray_var listed;
    if (!m_pServer->GuardedCall("RefreshTemplates", CallVariant::Pattern,
                                [&] { listed = session->IgetCollaborationTemplateInfo(); }))
        return FALSE;
    for (CORBA::ULong i = 0; listed.operator->() != nullptr && i < listed->length(); ++i) {
        const CString strName = listed[i].name.in();
        CRZObj* cached = nullptr;
        if (!m_mapTemplates.Lookup(strName, cached) || cached == nullptr) {
            // The listing brings names and descriptions only, so the template starts with a nil
            // server object and no further call is made for it.
            cached = new CRZTemplate(strName, m_pServer, IdlStubs::IReposCollaborationTemplate::_nil());
            m_mapTemplates.SetAt(strName, cached);
        }
        // Done for cached templates too, so a refresh brings their descriptions up to date while
        // the objects stay the same.
        static_cast<CRZTemplate*>(cached)->SetListedDescription(WideToNative(listed[i].description.in()));
    }
    return TRUE;
}

CRZTemplate* CHbxDataManager::AddTemplate(const CString& strName, const CString& strVersion,
                                          const CString& strDescription, const CString& strTranLevel,
                                          const CString& strPackageName, const CString& strParent)
{
    IdlStubs::IReposSession_ptr session = LiveSession(m_pServer);
    if (CORBA::is_nil(session))
        return nullptr;
    IdlStubs::IReposCollaborationTemplate_var created;
    if (!m_pServer->GuardedCall("AddTemplate", CallVariant::Pattern,
                                [&] {
                                    // The description travels as wide text, unlike the other
                                    // texts. The _var owns the converted buffer and frees it when
                                    // the lambda ends, also when a call below throws.
                                    CORBA::WString_var description = NativeToWide(strDescription);
                                    created = session->IcreateCollaborationTemplate(strName);
                                    created->Iversion(strVersion);
                                    created->Idescription(description.in());
                                    created->ImaxTranLevel(CUtilFunc::isolation_str2int(strTranLevel));
                                    created->IpackageName(strPackageName);
                                    created->Iparent(strParent);
                                    created->IparentVersion(kNewVersion);
                                }) ||
        CORBA::is_nil(created.in()))
        return nullptr;
    // The server is asked first and the cache second. If the name is already cached, that object
    // is returned unchanged and the new server reference is released by its _var.
    CRZObj* cached = nullptr;
    if (m_mapTemplates.Lookup(strName, cached) && cached != nullptr)
        return static_cast<CRZTemplate*>(cached);
    auto* pTemplate = new CRZTemplate(strName, m_pServer, created._retn());
    m_mapTemplates.SetAt(strName, pTemplate);
    return pTemplate;
}

CStringList* CHbxDataManager::RefreshCollaborations(int force)
{
    // The session is tested before the cache, so a dead server yields null even when names are
    // cached. RefreshTemplates does it the other way round.
    if (CORBA::is_nil(LiveSession(m_pServer)))
        return nullptr;
    if (force == 0 && !m_lstCollaborationNames.IsEmpty())
        return &m_lstCollaborationNames;
    return ListServerCollaborations();
}

CStringList* CHbxDataManager::RefreshRelationshipDefinitions(int force)
{
    IdlStubs::IReposSession_ptr session = LiveSession(m_pServer);
    if (CORBA::is_nil(session))
        return nullptr;
    // A flag decides, not the length of the list: AddRelationshipDef adds names without setting
    // it, so the first unforced refresh after such an addition still asks the server.
    if (force == 0 && m_bRelationshipsLoaded != 0)
        return &m_lstRelationshipNames;
    IdlStubs::RelationshipDefinitionInstanceAttributeArray_var listed;
    if (!m_pServer->GuardedCall("RefreshRelationshipDefinitions", CallVariant::Pattern,
                                [&] { listed = session->IgetRelationshipDefinitionDescriptions(); }))
        return nullptr;
    for (CORBA::ULong i = 0; listed.operator->() != nullptr && i < listed->length(); ++i) {
        const IdlStubs::RelationshipDefinitionInstanceAttributes& desc = listed[i];
        const CString strName = desc.name.in();
        void* cached = nullptr;
        // A cached definition is passed over whole, roles included. Even a forced refresh
        // therefore adds unknown definitions and does not overwrite changes made to known ones.
        if (m_mapRelationshipDefs.Lookup(strName, cached) && cached != nullptr)
            continue;
        auto* pDef = new CRZRelationDef(strName, desc.versionInfo.version.in(), desc, m_pServer);
        pDef->version(desc.versionInfo.version.in());
        m_mapRelationshipDefs.SetAt(strName, pDef);
        m_lstRelationshipNames.AddTail(strName);
        for (CORBA::ULong r = 0; r < desc.roles.length(); ++r) {
            // The try block sits inside the loop, so a duplicate costs one role and not the rest:
            // the roles A, A, B end up as A and B.
            try {
                pDef->createRole(desc.roles[r]);
            } catch (const CRZDuplicateEntityException&) {
                // A role the server lists twice is kept once.
            }
        }
    }
    m_bRelationshipsLoaded = 1;
    return &m_lstRelationshipNames;
}

CRZRelationDef* CHbxDataManager::AddRelationshipDef(const CString& strName)
{
    void* cached = nullptr;
    // Checked before the session is used, so a duplicate name throws without anything being
    // created on the server, and it throws even when the server is dead.
    if (m_mapRelationshipDefs.Lookup(strName, cached)) {
        CString strMessage;
        strMessage.Format(SrvlinkLoadString(IDS_REL_DUPLICATE_RELATIONSHIP), strName.GetString());
        throw CRZDuplicateEntityException(strMessage);
    }
    IdlStubs::IReposSession_ptr session = LiveSession(m_pServer);
    if (CORBA::is_nil(session))
        return nullptr;
    IdlStubs::IReposRelationshipDefinition_var created;
    if (!m_pServer->GuardedCall("AddRelationshipDef", CallVariant::Pattern,
                                [&] {
                                    IdlStubs::BOId id;
                                    // The members of a CORBA struct own their strings and free
                                    // them with the struct, so they are given copies made by
                                    // string_dup.
                                    id.name = CORBA::string_dup(strName);
                                    id.version = CORBA::string_dup(kNewVersion);
                                    created = session->IcreateEmptyRelationshipDefinition(id);
                                }) ||
        CORBA::is_nil(created.in()))
        return nullptr;
    // Bound to the new server definition and marked new. The form that also
    // takes the global relationship's database settings asks the console,
    // which a server-only tool does not have.
    auto* pDef = new CRZRelationDef(strName, created.in(), m_pServer);
    pDef->version(kNewVersion);
    m_mapRelationshipDefs.SetAt(strName, pDef);
    m_lstRelationshipNames.AddTail(strName);
    return pDef;
}

void CHbxDataManager::ReleaseConnectors()
{
    // GetNextAssoc moves the position on before the connector is deleted. The map stores void
    // pointers, so the cast is needed for the destructor to run. Pointers obtained from
    // GetConnector or AddConnector are invalid afterwards.
    for (POSITION pos = m_mapConnectors.GetStartPosition(); pos != nullptr;) {
        CString strName;
        void* pConnector = nullptr;
        m_mapConnectors.GetNextAssoc(pos, strName, pConnector);
        delete static_cast<CRZConnector*>(pConnector);
    }
    m_mapConnectors.RemoveAll();
    m_lstConnectorNames.RemoveAll();
    // Cleared together with the cache, so the next RefreshConnectors(0) asks the server instead of
    // returning the emptied list.
    m_bConnectorsLoaded = 0;
}

// --- Maps and native maps ---

int CHbxDataManager::DeleteMap(const char* pszName, CString strVersion, int fromServer)
{
    CRZServer* server = GetServer();
    if (server == nullptr || server->is_dead())
        return 0;
    const CString strName = pszName ? pszName : "";
    void* cached = nullptr;
    // The result is not needed: cached stays null for an unknown name, and such a map can still be
    // deleted on the server.
    m_mapMaps.Lookup(strName, cached);
    if (fromServer != 0) {
        auto* pMap = static_cast<CRZMap*>(cached);
        // Only a cached map has a state to look at here. The test comes before the server call, so
        // a map known to be running is refused without asking the server.
        if (pMap != nullptr && static_cast<int>(pMap->GetObjectState()) == 3) { // running
            ShowNameMessage(IDS_MAP_DELETE_RUNNING, pMap->name(RZ_NAME_FORM));
            return 0;
        }
        IdlStubs::IReposSession_ptr session = server->GetISession();
        if (CORBA::is_nil(session) || !server->GuardedCall("DeleteMap", CallVariant::Pattern, [&] {
                IdlStubs::NativeMapName id;
                id.name = CORBA::string_dup(strName);
                id.version = CORBA::string_dup(strVersion);
                id.structureVersion = CORBA::string_dup("");
                session->IdeleteNativeMap(id);
            }))
            return 0;
    }
    // The object is not deleted: a caller that holds it keeps it.
    m_mapMaps.RemoveKey(strName);
    // Reached only when the server deletion succeeded or was not asked for, so a refusal leaves
    // the cache as it was. A name that was not cached still returns 1.
    RemoveName(m_lstMapNames, strName);
    return 1;
}

// --- Connectors ---

CStringList* CHbxDataManager::RefreshConnectors(int force)
{
    CRZServer* server = GetServer();
    IdlStubs::IReposSession_ptr session = LiveSession(server);
    if (CORBA::is_nil(session))
        return nullptr;
    if (force == 0 && m_bConnectorsLoaded)
        return &m_lstConnectorNames;
    // All names are collected before the cache is touched, so an enumeration that fails halfway
    // adds nothing. It also keeps the queue lock from being held during server calls.
    std::vector<CString> listed;
    if (!server->GuardedCall("RefreshConnectors", CallVariant::Pattern, [&] {
            IdlStubs::IReposStringEnum_var names = session->IgetAllConnectorNames();
            while (names->IhasMoreElements()) {
                CORBA::String_var name = names->InextElement();
                listed.emplace_back(name.in());
            }
        }))
        return nullptr;
    for (const CString& strName : listed) {
        // One element at a time, so that the update worker can interleave.
        CSingleLock lock(&m_csQueue, TRUE);
        // Looked up under the lock, because the update worker may have added the connector between
        // the listing and this step.
        void* cached = nullptr;
        if (m_mapConnectors.Lookup(strName, cached) && cached != nullptr)
            continue;
        m_mapConnectors.SetAt(strName, new CRZConnector(strName, server, RZ_STATE_BOUND));
        m_lstConnectorNames.AddTail(strName);
    }
    m_bConnectorsLoaded = 1;
    return &m_lstConnectorNames;
}

CRZConnector* CHbxDataManager::GetConnector(CString strName)
{
    // The result is ignored on purpose: without a live session the refresh returns null, yet a
    // connector cached earlier is still found below.
    RefreshConnectors(0);
    void* cached = nullptr;
    return m_mapConnectors.Lookup(strName, cached) ? static_cast<CRZConnector*>(cached) : nullptr;
}

BOOL CHbxDataManager::DeleteConnector(const CString& strName, int onServer)
{
    void* cached = nullptr;
    // An unknown name counts as already deleted. The server is not asked in that case, whatever
    // onServer says.
    if (!m_mapConnectors.Lookup(strName, cached) || cached == nullptr)
        return TRUE;
    auto* pConnector = static_cast<CRZConnector*>(cached);
    if (onServer != 0) {
        const int state = static_cast<int>(pConnector->GetObjectState());
        if (state == 3 || state == 2) { // running or paused
            ShowNameMessage(IDS_CONNECTOR_DELETE_RUNNING, pConnector->name(RZ_NAME_FORM));
            return FALSE;
        }
        CRZServer* server = GetServer();
        IdlStubs::IReposSession_ptr session = LiveSession(server);
        if (CORBA::is_nil(session) ||
            !server->GuardedCall("DeleteConnector", CallVariant::Pattern, [&] { session->IdeleteConnector(strName); }))
            return FALSE;
    }
    // The entry and the name go before the object, so the cache does not point at a deleted
    // connector. Unlike DeleteMap, this frees the object, and callers must drop their pointers to
    // it. Deleting last also keeps strName valid if it refers to text inside the connector.
    m_mapConnectors.RemoveKey(strName);
    RemoveName(m_lstConnectorNames, strName);
    delete pConnector;
    return TRUE;
}

CRZConnector* CHbxDataManager::AddConnector(const CString& strName, const CString& strVersion, int nMaxTranLevel,
                                            const CList<_S_ConnBO*>* pSupportedBOs,
                                            const CList<QvProperty*>* pStdProperties,
                                            const CList<QvProperty*>* pAppProperties)
{
    if (!CreateConnectorOnServer(GetServer(), strName, strVersion, nMaxTranLevel, pSupportedBOs, pStdProperties,
                                 pAppProperties))
        return nullptr;
    // The lock is taken after the server call, so the worker is not held up by it. The worker may
    // have cached the new connector in the meantime, and then that object is returned.
    CSingleLock lock(&m_csQueue, TRUE);
    void* cached = nullptr;
    if (m_mapConnectors.Lookup(strName, cached) && cached != nullptr)
        return static_cast<CRZConnector*>(cached);
    auto* pConnector = new CRZConnector(strName, GetServer(), RZ_STATE_BOUND);
    m_mapConnectors.SetAt(strName, pConnector);
    m_lstConnectorNames.AddTail(strName);
    return pConnector;
}

CRZConnector* CHbxDataManager::AddConnector(const CString& strNewName, CRZConnector* pSource, CHbxDataManager* pTarget)
{
    if (pSource == nullptr || !IsConnected())
        return nullptr;
    // The copy carries the source's settings as the server stores them, read
    // through a connector of the source's name made for this copy alone. The
    // cached connector (often the source itself, still held by the caller)
    // stays as it is, with any changes not saved yet.
    std::unique_ptr<CRZConnector> pLoaded(new CRZConnector(pSource->name(RZ_NAME_FORM), GetServer(), RZ_STATE_BOUND));
    // A source the server cannot give (never saved there, or the server
    // failed) is not copied with made-up settings.
    if (!pLoaded->Refresh(1))
        return nullptr;
    // The loaded list, in the form the creating member takes (the records
    // stay the loaded connector's).
    CList<_S_ConnBO*> supported;
    // The two CList types differ in their argument parameter and are unrelated to the compiler, so
    // the pointers are copied one by one into the type AddConnector takes.
    CList<_S_ConnBO*, _S_ConnBO*>& loaded = pLoaded->GetSupportedBOs(0);
    for (POSITION pos = loaded.GetHeadPosition(); pos != nullptr;)
        supported.AddTail(loaded.GetNext(pos));
    CHbxDataManager* pManager = pTarget != nullptr ? pTarget : this;
    // The property lists and the records belong to pLoaded and are only lent for this call;
    // pLoaded must live until it returns. The target manager creates the connector on its own
    // server.
    return pManager->AddConnector(strNewName, pLoaded->version(), pLoaded->GetMaxTranLevel(), &supported,
                                  &pLoaded->GetStandardProperties(0), &pLoaded->GetAppProperties(0));
}

// --- Relationship definitions ---

BOOL CHbxDataManager::DeleteRelationshipDef(const CString& strName, int onServer)
{
    // An unknown name is a failure here, while DeleteConnector reports success for one.
    CRZRelationDef* pDef = GetRelationshipDef(strName);
    if (pDef == nullptr)
        return FALSE;
#if SUITE_EARLIER_GENERATION
    // The earlier generation asks the definition's own status word: one made
    // here and never saved is not on the server.
    const bool bNew = pDef->isNew() != 0;
#else
    const bool bNew = pDef->IsNew();
#endif
    // A new definition, or a call with onServer 0, skips both the running test and the server call
    // and only drops the cached definition.
    if (!bNew && onServer != 0) {
        if (static_cast<int>(pDef->GetObjectState()) == 3) { // running
            ShowNameMessage(IDS_REL_DELETE_RUNNING, pDef->name(RZ_NAME_FORM));
            return FALSE;
        }
        CRZServer* server = GetServer();
        IdlStubs::IReposSession_ptr session = LiveSession(server);
        if (CORBA::is_nil(session) || !server->GuardedCall("DeleteRelationshipDef", CallVariant::Pattern, [&] {
                IdlStubs::BOId id;
                id.name = CORBA::string_dup(strName);
                id.version = CORBA::string_dup(pDef->version());
                session->IdeleteRelationshipDefinition(id);
            }))
            return FALSE;
    }
    // Comes after the server's part, so a definition the server would not delete stays cached.
    DropRelationshipDef(strName);
    return TRUE;
}

} // namespace srvlink2
