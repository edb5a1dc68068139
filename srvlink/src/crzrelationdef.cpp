// Relationship definitions: construction, roles, properties, copying and
// the calls on the server's definition; the server's global relationship
// defaults.
#include "crzrelationdef_p.h"
#include "crzserver_p.h"
#include "srvlinkres.h"

#include <srvlink2/cdatamanager.h>
#include <srvlink2/crzexception.h>
#include <srvlink2/crzrelationdef.h>
#include <srvlink2/crzrelservice.h>
#include <srvlink2/crzserver.h>

#include <idlorb/wire.h>

#include <IdlStubs.hh>

#include <memory>

namespace srvlink2 {

#if !SUITE_EARLIER_GENERATION
// Keeps a relationship definition's roles, flags and database properties in memory and exchanges
// them with the server's definition object. RelationCall turns a failed server call into an
// exception, while Run, Stop and RefreshObjectState report through GuardedCall and return 0.
// SUITE_EARLIER_GENERATION selects between two behaviours: with it, role and property changes go
// to the server first and are taken over here once accepted; without it, most of them are made
// here and mark the definition modified. The roles sit in a map under their names and belong to
// the definition, so the keys have to follow each renaming.
IMPLEMENT_DYNAMIC(CRZRelationDef, CRZObj)
#endif
IMPLEMENT_DYNAMIC(CRZRelGlobalDefaults, CRZObj)

void RelationCall(const char* pszContext, CallBody body)
{
    // The failure is collected as text so that it can travel in the exception. A server error
    // carries its own text; another caught failure gets the fixed text for an unreachable server.
    ServerFailure failure;
    if (GuardedCall(pszContext, CallVariant::IntoText, body, &failure, CATCH_SYSTEM | CATCH_SERVER_ERROR))
        return;
    if (failure.kind == ServerFailure::ServerError)
        throw CRZException(failure.text);
    throw CRZException(SrvlinkLoadString(IDS_REL_SERVER_UNREACHABLE));
}

#if SUITE_EARLIER_GENERATION
void RelationCallDuplicates(const char* pszContext, CallBody body)
{
    ServerFailure failure;
    if (GuardedCall(pszContext, CallVariant::IntoText, body, &failure, CATCH_SYSTEM | CATCH_SERVER_ERROR))
        return;
    // Errors 2205 and 2206 become the duplicate exception, so a caller can tell them from other
    // failures. This test has to stand before the general one, which would match them too.
    if (failure.kind == ServerFailure::ServerError && (failure.number == 2205 || failure.number == 2206))
        throw CRZDuplicateEntityException(failure.text);
    if (failure.kind == ServerFailure::ServerError)
        throw CRZException(failure.text);
    throw CRZException(SrvlinkLoadString(IDS_REL_SERVER_UNREACHABLE));
}
#endif

CString RelationText(unsigned nID, const CString& strArgument)
{
    CString text = SrvlinkLoadString(nID);
    // The argument is inserted by hand, so a percent sign in it stays plain text. For "Role %s
    // exists" at is 5: the first 5 characters, the argument and the rest from 7 on are joined. A
    // text without a placeholder is returned unchanged.
    const int at = text.Find("%s");
    if (at >= 0)
        text = text.Left(at) + strArgument + text.Mid(at + 2);
    return text;
}

// --- CRZRelGlobalDefaults ---

CRZRelGlobalDefaults::CRZRelGlobalDefaults(IdlStubs::IReposRelationshipDefinitionGlobalDefaults_ptr defaults)
    : CRZObj("", nullptr, RZ_STATE_BOUND),
      m_defaults(IdlStubs::IReposRelationshipDefinitionGlobalDefaults::_duplicate(defaults))
{
    // This can throw, and then no object comes into being. With a nil reference it returns at
    // once.
    initialise();
}

CRZRelGlobalDefaults::~CRZRelGlobalDefaults() = default;

void CRZRelGlobalDefaults::initialise()
{
    if (CORBA::is_nil(m_defaults.in()))
        return;
    RelationCall("IReposRelationshipDefinitionGlobalDefaults::IgetDbmsURL", [&] {
        CORBA::String_var url = m_defaults->IgetDbmsURL();
        CORBA::String_var password = m_defaults->IgetDbmsPassword();
        CORBA::String_var login = m_defaults->IgetDbmsLoginName();
        const CORBA::Long type = m_defaults->IgetDbmsType();
        // The members are set only after all four answers are in, so a call that fails part way
        // changes none of them.
        m_strURL = idlorb::inStr(url.in());
        m_strPassword = idlorb::inStr(password.in());
        m_strLogin = idlorb::inStr(login.in());
        m_nType = type;
    });
}

void CRZRelGlobalDefaults::setGlobals(const CString& strURL, const CString& strLogin, const CString& strPassword,
                                      long nType)
{
    if (CORBA::is_nil(m_defaults.in()))
        return;
    RelationCall("IReposRelationshipDefinitionGlobalDefaults::Isave", [&] {
        m_defaults->IsetDbmsURL(strURL);
        m_defaults->IsetDbmsLoginName(strLogin);
        m_defaults->IsetDbmsPassword(strPassword);
        m_defaults->IsetDbmsType(static_cast<CORBA::Long>(nType));
        // The setters come first, since Isave is the step that stores what they have set.
        m_defaults->Isave();
    });
    // Reached only when the server has accepted the save, because RelationCall throws otherwise.
    // getGlobals therefore goes on giving the former values after a failure.
    m_strURL = strURL;
    m_strLogin = strLogin;
    m_strPassword = strPassword;
    m_nType = nType;
}

void CRZRelGlobalDefaults::getGlobals(CString& strURL, CString& strLogin, CString& strPassword, long& nType) const
{
    strURL = m_strURL;
    strLogin = m_strLogin;
    strPassword = m_strPassword;
    nType = m_nType;
}

// --- Construction ---

CRZRelationDef::CRZRelationDef(const char* pszName, const char*,
                               const IdlStubs::RelationshipDefinitionInstanceAttributes& desc, CRZServer* pOwner)
    : CRZObj(pszName, pOwner, RZ_STATE_BOUND)
{
    // Flags and data source come from the description already at hand. The nil reference given to
    // Initialise below keeps it from reading them from the server.
    m_bIdentity = desc.isIdentity ? 1 : 0;
    m_bStatic = desc.isStatic ? 1 : 0;
    m_bCached = desc.isCached ? 1 : 0;
    TakeDataSource(desc.dataSource);
    Initialise(IdlStubs::IReposRelationshipDefinition::_nil());
}

CRZRelationDef::CRZRelationDef(const char* pszName, const char*, IdlStubs::IReposRelationshipDefinition_ptr def,
                               CRZServer* pOwner)
    : CRZRelationDef(pszName, def, pOwner)
{
#if !SUITE_EARLIER_GENERATION
    // The global relationship's connection values replace those Initialise has read from the
    // server. m_bEncrypted is not copied and stays false.
    const CRZRelationDef* global = GetGlobalRelationship();
    m_dbms.m_strURL = global->m_dbms.m_strURL;
    m_dbms.m_strLogin = global->m_dbms.m_strLogin;
    m_dbms.m_strPassword = global->m_dbms.m_strPassword;
    m_dbms.m_nType = global->m_dbms.m_nType;
#endif
}

CRZRelationDef::CRZRelationDef(const char* pszName, IdlStubs::IReposRelationshipDefinition_ptr def, CRZServer* pOwner)
    : CRZObj(pszName, pOwner, RZ_STATE_BOUND)
{
    Initialise(def);
    // Has to follow Initialise, which resets the status and would wipe out the new mark.
    MakeNew();
}

#if !SUITE_EARLIER_GENERATION
CRZRelationDef::CRZRelationDef(const CString& strName, const CString& strLocation) : CRZObj(strName, strLocation)
{
    // A nil reference makes this a purely local definition; no server call is made.
    Initialise(IdlStubs::IReposRelationshipDefinition::_nil());
}

#endif
CRZRelationDef::~CRZRelationDef()
{
#if !SUITE_EARLIER_GENERATION
    // Taken off the shared list first, so that no pointer to a destroyed definition stays in it.
    if (m_bUnannounced)
        UnannouncedList().remove(this);
#endif
    DeleteAllRoles();
}

void CRZRelationDef::DeleteAllRoles()
{
    for (POSITION pos = m_roles.GetStartPosition(); pos != nullptr;) {
        CString key;
        void* value = nullptr;
        // pos has already moved on when the role is deleted. Until RemoveAll the map still holds
        // pointers to deleted roles, so no role may be looked up in between.
        m_roles.GetNextAssoc(pos, key, value);
        delete static_cast<CRZRole*>(value);
    }
    m_roles.RemoveAll();
}

// Shared by the constructor with a description and by Initialise, so both shift the type alike: a
// server type of 3 is held as 2. Where setDBMSProperties sends it back, it adds the 1 again.
void CRZRelationDef::TakeDataSource(const IdlStubs::RelationshipDefExtra& source)
{
    m_dbms.m_strURL = idlorb::inStr(source.dbmsUrl.in());
    m_dbms.m_strLogin = idlorb::inStr(source.login.loginName.in());
    m_dbms.m_strPassword = idlorb::inStr(source.login.password.in());
    // The server counts database types from 1.
    m_dbms.m_nType = source.dbmsType - 1;
}

void CRZRelationDef::Initialise(IdlStubs::IReposRelationshipDefinition_ptr def)
{
    m_bCompatibleRuntimeSchema = 0;
    // _duplicate takes a reference of its own, so the caller keeps the one it passed in.
    m_def = IdlStubs::IReposRelationshipDefinition::_duplicate(def);
#if SUITE_EARLIER_GENERATION
    RemoveState(RZ_STATE_NEW | RZ_STATE_MODIFIED);
#else
    MakeSaved();
#endif
    m_dbms.m_bEncrypted = false;
    if (!CORBA::is_nil(m_def.in())) {
        RelationCall("IReposRelationshipDefinition::IgetInstanceAttributes", [&] {
            IdlStubs::RelationshipDefinitionInstanceAttributes_var desc = m_def->IgetInstanceAttributes();
            const bool identity = m_def->IgetIsIdentity();
            const bool isStatic = m_def->IgetIsStatic();
            const bool cached = m_def->IgetIsCached();
            // The members change only after the four calls above have returned. A failure throws
            // out of Initialise, and so out of the constructor that called it.
            TakeDataSource(desc->dataSource);
            m_bIdentity = identity ? 1 : 0;
            m_bStatic = isStatic ? 1 : 0;
            m_bCached = cached ? 1 : 0;
        });
    }
    // Unlike the read above, a failure here is not thrown: construction goes on without a fresh
    // state.
    RefreshObjectState();
}

// --- Roles ---

void CRZRelationDef::ThrowDuplicateRole(const CString& strName) const
{
    throw CRZDuplicateEntityException(RelationText(IDS_REL_DUPLICATE_ROLE, strName));
}

// Takes ownership of the role. SetAt would overwrite a held pointer without deleting its role, so
// callers have to rule out a duplicate name first.
CRZRole* CRZRelationDef::AddRole(CRZRole* pRole)
{
    m_roles.SetAt(pRole->name(RZ_NAME_FORM), pRole);
    return pRole;
}

// Builds the role from a description and, unlike the form that takes only a name, does not mark
// the definition modified.
CRZRole* CRZRelationDef::createRole(const IdlStubs::RelationshipRoleInstanceAttributes& desc)
{
    const CString name = idlorb::inStr(desc.name.in());
    void* held = nullptr;
    if (m_roles.Lookup(name, held))
        ThrowDuplicateRole(name);
    return AddRole(new CRZRole(name, this, &desc));
}

#if SUITE_EARLIER_GENERATION
// The role is made on the server and added to its definition first; a role
// the server refuses is not kept.
CRZRole* CRZRelationDef::createRole(const CString& strName)
{
    void* held = nullptr;
    // Tested before the server is asked, so a name already held here leaves the server's
    // definition untouched.
    if (m_roles.Lookup(strName, held))
        ThrowDuplicateRole(strName);
    IdlStubs::IReposRelationshipDefinition_ptr def = ServerDefinition();
    IdlStubs::IReposRelationshipRole_var made;
    RelationCallDuplicates("IReposRelationshipDefinition::IaddRole", [&] {
        made = def->IcreateEmptyRelationshipRole(strName);
        def->IaddRole(made.in());
    });
    // The server has the role by now, so the definition is marked modified even if a later step
    // throws.
    MakeModified();
    // The unique_ptr frees the role if IsetName throws; release hands it to the map only after
    // that call has succeeded.
    auto role = std::make_unique<CRZRole>(strName, this, made.in());
    RelationCallDuplicates("IReposRelationshipRole::IsetName", [&] { made->IsetName(strName); });
    return AddRole(role.release());
}
#else
CRZRole* CRZRelationDef::createRole(const CString& strName)
{
    void* held = nullptr;
    if (m_roles.Lookup(strName, held))
        ThrowDuplicateRole(strName);
    // The role gets a nil server reference, since nothing is created on the server here.
    auto* role = new CRZRole(strName, this, IdlStubs::IReposRelationshipRole::_nil());
    MakeModified();
    return AddRole(role);
}
#endif

#if SUITE_EARLIER_GENERATION
// The server makes the role from the source's description (its storage and
// stored procedure emptied, its type kept) and adds it to the definition;
// the role here is built from that description. A role the server refuses
// is not kept.
CRZRole* CRZRelationDef::createRole(const CString& strName, const CRZRole* pSource)
{
    IdlStubs::IReposRelationshipDefinition_ptr def = ServerDefinition();
    IdlStubs::RelationshipRoleInstanceAttributes_var desc;
    if (pSource != nullptr) {
        IdlStubs::IReposRelationshipRole_ptr source = pSource->getIRole();
        RelationCall("IReposRelationshipRole::IgetInstanceAttributes",
                     [&] { desc = source->IgetInstanceAttributes(); });
    } else {
        // Without a source the type is filled in by hand, because the lines below set only the
        // name, the storage and the stored procedure.
        desc = new IdlStubs::RelationshipRoleInstanceAttributes();
        desc->type.businessObject.name = CORBA::string_dup("");
        desc->type.businessObject.version = CORBA::string_dup("");
        desc->type.serverManagedIds = false;
        desc->type.isStringData = false;
    }
    // string_dup makes the copy that the description then owns and frees; the CString keeps its
    // own buffer.
    desc->name = CORBA::string_dup(static_cast<const char*>(strName));
    desc->storage.table.owner = CORBA::string_dup("");
    desc->storage.table.name = CORBA::string_dup("");
    desc->storage.instanceIdColumn = CORBA::string_dup("");
    desc->storage.statusColumn = CORBA::string_dup("");
    desc->storedProcedure.owner = CORBA::string_dup("");
    desc->storedProcedure.name = CORBA::string_dup("");
    RelationCallDuplicates("IReposRelationshipDefinition::IaddRole", [&] {
        IdlStubs::IReposRelationshipRole_var made = def->IcreateRelationshipRole(desc.in());
        def->IaddRole(made.in());
    });
    // The server keeps one role of a name; one held here under it already
    // is never replaced behind its owner's back.
    void* held = nullptr;
    if (m_roles.Lookup(strName, held))
        ThrowDuplicateRole(strName);
    MakeModified();
    return AddRole(new CRZRole(strName, this, &desc.in()));
}
#else
CRZRole* CRZRelationDef::createRole(const CString& strName, const CRZRole* pSource)
{
    // A role is never replaced behind its owner's back: a held name is refused.
    void* held = nullptr;
    if (m_roles.Lookup(strName, held))
        ThrowDuplicateRole(strName);
    auto* role = new CRZRole(strName, this, IdlStubs::IReposRelationshipRole::_nil());
    // Without a source the role stays as constructed. copy comes through here for each role of its
    // source.
    if (pSource != nullptr)
        role->CopyFrom(*pSource);
    return AddRole(role);
}
#endif

#if !SUITE_EARLIER_GENERATION
CRZRole* CRZRelationDef::createRole(const CXmlElement& element)
{
    // The name is known only once the role has been built from the element, so the duplicate test
    // has to come afterwards. The unique_ptr frees the role when that test throws.
    auto role = std::make_unique<CRZRole>(element, this);
    void* held = nullptr;
    if (m_roles.Lookup(role->name(RZ_NAME_FORM), held))
        ThrowDuplicateRole(role->name(RZ_NAME_FORM));
    MakeModified();
    return AddRole(role.release());
}

#endif
// Returns 1 or throws; there is no other result. An unknown name is an error, not a request
// already fulfilled.
int CRZRelationDef::deleteRole(const CString& strName)
{
    void* held = nullptr;
    if (!m_roles.Lookup(strName, held))
        throw CRZException(RelationText(IDS_REL_NO_SUCH_ROLE, strName));
#if SUITE_EARLIER_GENERATION
    IdlStubs::IReposRelationshipDefinition_ptr def = ServerDefinition();
    // The server goes first: if it refuses, the exception leaves before the map and the role are
    // touched.
    RelationCall("IReposRelationshipDefinition::IremoveRole", [&] { def->IremoveRole(strName); });
#endif
    // The key goes before the role is deleted, so the map does not point to freed memory; held
    // still has the pointer for the delete.
    m_roles.RemoveKey(strName);
    delete static_cast<CRZRole*>(held);
    MakeModified();
    return 1;
}

// Moves only the map's key; the role object itself is not changed here.
void CRZRelationDef::roleNameChanged(const CString& strOld, const CString& strNew)
{
    if (strOld == strNew)
        return;
    void* held = nullptr;
    // The new name is tested before the old key is removed, so a clash leaves the map as it was.
    if (m_roles.Lookup(strNew, held))
        ThrowDuplicateRole(strNew);
    // An unknown old name is ignored. This lookup also sets held to the role that is stored again:
    // for "Buyer" to "Seller", the same pointer moves from one key to the other.
    if (!m_roles.Lookup(strOld, held))
        return;
    m_roles.RemoveKey(strOld);
    m_roles.SetAt(strNew, held);
}

#if SUITE_EARLIER_GENERATION
// The definition drops the role, the role takes the new name and the
// definition adds it again. When the server refuses a step, the role is
// put back under its old name (as far as the server lets it) and the
// failure reaches the caller.
void CRZRelationDef::renameRole(const CString& strOld, const CString& strNew, CRZRole* pRole)
{
    if (pRole == nullptr)
        return;
    IdlStubs::IReposRelationshipDefinition_ptr def = ServerDefinition();
    IdlStubs::IReposRelationshipRole_ptr role = pRole->getIRole();
    bool removed = false;
    try {
        RelationCallDuplicates("IReposRelationshipDefinition::IremoveRole", [&] {
            def->IremoveRole(strOld);
            // Set only after the removal has succeeded, so the handler below knows whether there
            // is anything to put back. A refused removal is simply passed on.
            removed = true;
            role->IsetName(strNew);
            def->IaddRole(role);
        });
    } catch (...) {
        if (removed) {
            // A failure while putting the role back is swallowed, so that the throw below still
            // passes on the first one.
            try {
                role->IsetName(strOld);
                def->IaddRole(role);
            } catch (...) {}
        }
        throw;
    }
}
#else
void CRZRelationDef::renameRole(const CString& strOld, const CString& strNew, CRZRole* pRole)
{
    // Only a definition and a role that both have server objects are renamed there; for local ones
    // this does nothing.
    if (CORBA::is_nil(m_def.in()) || pRole == nullptr || CORBA::is_nil(pRole->getIRole()))
        return;
    m_def->IremoveRole(strOld);
    pRole->getIRole()->IsetName(strNew);
    m_def->IaddRole(pRole->getIRole());
}
#endif

// Hands out the live map, not a copy. The roles stay owned by the definition, and a pointer taken
// from it ends with deleteRole. The parameter is not used.
const CMapStringToPtr& CRZRelationDef::getRoles(int) const
{
    return m_roles;
}

#if SUITE_EARLIER_GENERATION
// Fetches the definition by name and version on first need and keeps it in m_def for later calls.
// The result is not nil, since that case throws. It is borrowed: m_def holds the reference, so
// callers must not release it.
IdlStubs::IReposRelationshipDefinition_ptr CRZRelationDef::ServerDefinition()
{
    if (CORBA::is_nil(m_def.in()) && GetServer() != nullptr) {
        IdlStubs::IReposSession_ptr session = GetServer()->GetISession();
        RelationCall("IReposSession::IgetRelationshipDefinition", [&] {
            const CString strVersion = version();
            IdlStubs::BOId id;
            id.name = CORBA::string_dup(static_cast<const char*>(m_strName));
            id.version = CORBA::string_dup(static_cast<const char*>(strVersion));
            m_def = session->IgetRelationshipDefinition(id);
        });
    }
    // Still nil here if there is no server object or the server gave no definition; a failed call
    // has already thrown.
    if (CORBA::is_nil(m_def.in()))
        throw CRZException(SrvlinkLoadString(IDS_REL_SERVER_UNREACHABLE));
    return m_def.in();
}

IdlStubs::IReposRelationshipRole_ptr CRZRelationDef::getIRole(const CString& strName)
{
    IdlStubs::IReposRelationshipDefinition_ptr def = ServerDefinition();
    IdlStubs::IReposRelationshipRole_ptr role = IdlStubs::IReposRelationshipRole::_nil();
    // The reference goes to the caller unreleased, so the caller has to release it or keep it in a
    // _var.
    RelationCall("IReposRelationshipDefinition::IgetRole", [&] { role = def->IgetRole(strName); });
    return role;
}

// Renamed on the server first; the roles are read again from there.
void CRZRelationDef::setName(const CString& strName)
{
    if (strName == m_strName)
        return;
    IdlStubs::IReposRelationshipDefinition_ptr def = ServerDefinition();
    CDataManager* manager = CDataManager::InitInstance();
    if (CMapStringToPtr* defs = manager->GetRelationshipDefs(0)) {
        void* held = nullptr;
        // A key with a null pointer does not count as taken. Without a table of definitions the
        // test is skipped and, in this form, the server decides.
        if (defs->Lookup(strName, held) && held != nullptr)
            throw CRZDuplicateEntityException(RelationText(IDS_REL_DUPLICATE_RELATIONSHIP, strName));
    }
    RelationCallDuplicates("IReposRelationshipDefinition::IsetName", [&] { def->IsetName(strName); });
    for (POSITION pos = m_roles.GetStartPosition(); pos != nullptr;) {
        CString key;
        void* value = nullptr;
        m_roles.GetNextAssoc(pos, key, value);
        RelationCall("IReposRelationshipRole::IgetInstanceAttributes", [&] {
            // The map still has the roles under their old keys, as only the definition was
            // renamed; the key therefore finds the matching role on the server.
            IdlStubs::IReposRelationshipRole_var role = def->IgetRole(key);
            IdlStubs::RelationshipRoleInstanceAttributes_var desc = role->IgetInstanceAttributes();
            static_cast<CRZRole*>(value)->setAttributes(&desc.in());
        });
    }
    MakeModified();
    // The manager needs the old name as well, so m_strName is changed only after this call.
    manager->RelNameChanged(m_strName, strName);
    m_strName = strName;
}

// Sends the three flags and has the repository session save the
// definition; failures are reported, not thrown.
int CRZRelationDef::Save()
{
    // Obtained outside the guarded call, so a definition that cannot be reached leaves by the
    // exception from ServerDefinition and not as a result of 0.
    IdlStubs::IReposRelationshipDefinition_ptr def = ServerDefinition();
    IdlStubs::IReposSession_ptr session = GetServer()->GetISession();
    ServerFailure failure;
    const bool saved = GuardedCall(
        "Save Relationship", CallVariant::Pattern,
        [&] {
            // The flags are set on the server's definition before IsaveRel, so that they are part
            // of what is saved.
            def->IsetIsIdentity(m_bIdentity != 0);
            def->IsetIsStatic(m_bStatic != 0);
            def->IsetIsCached(m_bCached != 0);
            session->IsaveRel(def, m_bCompatibleRuntimeSchema != 0);
        },
        &failure);
    if (!saved)
        return 0;
    // An information from the server in place of the answer is reported and
    // counts as done, but the definition keeps its status.
    if (failure.kind == ServerFailure::None)
        RemoveState(RZ_STATE_NEW | RZ_STATE_MODIFIED);
    return 1;
}
#else
IdlStubs::IReposRelationshipRole_ptr CRZRelationDef::getIRole(const CString& strName)
{
    // A definition without a server object gives nil here, so callers have to test the result.
    if (CORBA::is_nil(m_def.in()))
        return IdlStubs::IReposRelationshipRole::_nil();
    return m_def->IgetRole(strName);
}
#endif

// --- Properties ---

#if !SUITE_EARLIER_GENERATION
void CRZRelationDef::setName(const CString& strName)
{
    if (strName == m_strName)
        return;
    CDataManager* manager = CDataManager::InitInstance();
    if (CMapStringToPtr* defs = manager->GetRelationshipDefs(0)) {
        void* held = nullptr;
        if (defs->Lookup(strName, held) && held != nullptr)
            throw CRZDuplicateEntityException(RelationText(IDS_REL_DUPLICATE_RELATIONSHIP, strName));
    }
    // Only the object here and the manager are changed; the server is not told of the new name at
    // this point.
    MakeModified();
    manager->RelNameChanged(m_strName, strName);
    m_strName = strName;
}
#endif

#if SUITE_EARLIER_GENERATION
// Sends the data source first; each value the server is to take is flagged
// as changed, the others as unchanged.
void CRZRelationDef::setDBMSProperties(const DBMSProperties& props)
{
    IdlStubs::IReposRelationshipDefinition_ptr def = ServerDefinition();
    RelationCall("IReposRelationshipDefinition::IsetDataSource", [&] {
        IdlStubs::RelationshipDefExtra source;
        source.dbmsUrl = CORBA::string_dup(static_cast<const char*>(props.m_strURL));
        // The flags compare the new values with those held: with a held type of 2 and a new one of
        // 4, the server gets 5 and an unchanged flag of false.
        source.dbmsUrlUnchanged = props.m_strURL == m_dbms.m_strURL;
        // The server counts database types from 1.
        source.dbmsType = props.m_nType + 1;
        source.dbmsTypeUnchanged = props.m_nType == m_dbms.m_nType;
        source.login.loginName = CORBA::string_dup(static_cast<const char*>(props.m_strLogin));
        source.login.loginNameUnchanged = props.m_strLogin == m_dbms.m_strLogin;
        source.login.password = CORBA::string_dup(static_cast<const char*>(props.m_strPassword));
        source.login.passwordUnchanged = props.m_strPassword == m_dbms.m_strPassword;
        def->IsetDataSource(source);
    });
    MakeModified();
    // Taken over only after the server has accepted them. Done earlier, the comparisons above
    // would find no difference and flag each value as unchanged.
    m_dbms.m_strURL = props.m_strURL;
    m_dbms.m_nType = props.m_nType;
    m_dbms.m_strLogin = props.m_strLogin;
    m_dbms.m_strPassword = props.m_strPassword;
}

void CRZRelationDef::setStatusFlag(int nStatus)
{
    // Both marks are cleared first, so the outcome depends on nStatus alone: 0 leaves neither, 1
    // means new, 2 modified and 3 both.
    RemoveState(RZ_STATE_NEW | RZ_STATE_MODIFIED);
    if (nStatus & 1)
        MakeNew();
    if (nStatus & 2)
        MakeModified();
}
#else
void CRZRelationDef::setDBMSProperties(const DBMSProperties& props)
{
    MakeModified();
    // Copies the whole structure, m_bEncrypted included, while copy takes over just four of its
    // members.
    m_dbms = props;
}
#endif

void CRZRelationDef::setServerInterfacePtr(IdlStubs::IReposRelationshipDefinition_ptr def)
{
    // Only the reference is exchanged, and the _var releases the former one. Roles, flags and
    // state are not read again.
    m_def = IdlStubs::IReposRelationshipDefinition::_duplicate(def);
}

#if !SUITE_EARLIER_GENERATION
bool CRZRelationDef::isGlobal() const
{
    return m_strName == kGlobalRelationshipName;
}

#endif
void CRZRelationDef::copy(CRZRelationDef* pSource)
{
    // Copying onto itself is ruled out because the loop below would add roles to the map it is
    // walking.
    if (pSource == nullptr || pSource == this)
        return;
    for (POSITION pos = pSource->m_roles.GetStartPosition(); pos != nullptr;) {
        CString key;
        void* value = nullptr;
        pSource->m_roles.GetNextAssoc(pos, key, value);
        // The source's roles are added to those already here. A name held on both sides throws,
        // and the roles copied before it stay.
        createRole(key, static_cast<const CRZRole*>(value));
    }
    m_dbms.m_nType = pSource->m_dbms.m_nType;
    m_dbms.m_strURL = pSource->m_dbms.m_strURL;
    m_dbms.m_strLogin = pSource->m_dbms.m_strLogin;
    m_dbms.m_strPassword = pSource->m_dbms.m_strPassword;
    m_bIdentity = pSource->m_bIdentity;
    m_bStatic = pSource->m_bStatic;
    m_bCached = pSource->m_bCached;
    m_bCompatibleRuntimeSchema = pSource->m_bCompatibleRuntimeSchema;
    // The order of the tests matters: nothing is started unless the save has succeeded. Run is
    // then called only if the source is in state 3 and this definition is not.
    if (Save() != 0 && pSource->GetObjectState() == static_cast<_E_QvObjState>(3) &&
        GetObjectState() != static_cast<_E_QvObjState>(3))
        Run();
}

// --- The server's definition ---

int CRZRelationDef::Run()
{
    // Without a server object, or when the object is dead, no call is made and the result is 0.
    // The state held here does not change with a start; RefreshObjectState reads it from the
    // server.
    if (CORBA::is_nil(m_def.in()) || is_dead())
        return 0;
    return GuardedCall("IReposRelationshipDefinition::Istart", CallVariant::Pattern, [&] { m_def->Istart(); }) ? 1 : 0;
}

int CRZRelationDef::Stop()
{
    if (CORBA::is_nil(m_def.in()) || is_dead())
        return 0;
    return GuardedCall("IReposRelationshipDefinition::Istop", CallVariant::Pattern, [&] { m_def->Istop(); }) ? 1 : 0;
}

int CRZRelationDef::RefreshObjectState()
{
    if (CORBA::is_nil(m_def.in()) || is_dead())
        return 0;
    CORBA::Long state = 0;
    CORBA::Boolean compatible = false;
    // Both answers go into locals first, so if the second call fails, the held state and the
    // schema flag stay as they were.
    if (!GuardedCall("IReposRelationshipDefinition::IgetState", CallVariant::Pattern, [&] {
            state = m_def->IgetState();
            compatible = m_def->IhasCompatibleRuntimeSchema();
        }))
        return 0;
    SetObjectState(UpdateObject::getQvState(state));
    m_bCompatibleRuntimeSchema = compatible ? 1 : 0;
    return 1;
}

void CRZRelationDef::RevertCached()
{
    if (CORBA::is_nil(m_def.in()) || is_dead())
        return;
    // The opposite of the held flag is sent: a held 1 sends false, a held 0 sends true.
    const bool cached = m_bCached == 0;
    bool done = false;
    GuardedCall("IsetIsCached()", CallVariant::ReportOnly, [&] {
        m_def->IsetIsCached(cached);
        done = true;
    });
    // The flag here flips only if IsetIsCached itself returned, so it does not run ahead of the
    // server.
    if (done)
        m_bCached = cached ? 1 : 0;
}

void CRZRelationDef::Reload()
{
    // Only a static relationship in state 3 with a server is reloaded; in other cases the call
    // does nothing and the caller is not told.
    if (m_bStatic == 0 || GetObjectState() != static_cast<_E_QvObjState>(3) || m_pServer == nullptr)
        return;
    if (CRZRelService* service = m_pServer->GetRelService())
        service->ReloadRel(m_strName);
}

} // namespace srvlink2
