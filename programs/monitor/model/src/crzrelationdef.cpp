// Relationship definitions and their roles: see crzrelationdef.h.
#include <monitor/crzrelationdef.h>

#include <monitor/crzmap.h>
#include <monitor/crzserver.h>

#include "monitorstrings.h"

#include <idlorb/wire.h>

#include <IdlStubs.hh>

namespace monitor {

CRZRole::CRZRole(const CString& name, CRZRelationDef* owner, const IdlStubs::RelationshipRoleInstanceAttributes& record)
    : CRZObj(name, CString(), nullptr),
      m_owner(owner)
{
    m_texts[0] = record.storage.table.name.in();
    m_texts[1] = record.storage.table.owner.in();
    m_texts[2] = record.storage.instanceIdColumn.in();
    m_texts[3] = record.storage.statusColumn.in();
    m_texts[4] = record.storedProcedure.name.in();
    m_texts[5] = record.storedProcedure.owner.in();
    if (record.type.isStringData)
        m_roleData = std::make_unique<CRZStringData>(this);
    else
        m_roleData = std::make_unique<CRZRoleBO>(record.type.businessObject.name.in(),
                                                 record.type.businessObject.version.in(), this);
}

CRZRole::~CRZRole() = default;

struct CRZRelationDef::Refs {
    IdlStubs::IReposRelationshipDefinition_var repos;
};

CRZRelationDef::CRZRelationDef(const CString& name, const CString& version,
                               const IdlStubs::RelationshipDefinitionInstanceAttributes& description, CRZServer* server)
    : CRZObj(name, version, server),
      m_refs(std::make_unique<Refs>())
{
    m_isIdentity = description.isIdentity ? 1 : 0;
    m_firstText = description.dataSource.dbmsUrl.in();
    m_settingNumber = description.dataSource.dbmsType - 1;
    m_secondText = description.dataSource.login.loginName.in();
    m_thirdText = description.dataSource.login.password.in();
}

CRZRelationDef::~CRZRelationDef()
{
    WipeText(m_thirdText); // the data source's password
    m_roles.clear();
    if (m_server != nullptr && !m_server->IsDead())
        m_server->RemoveFromFolder(this);
}

int CRZRelationDef::GetImageIndex()
{
    return LookupImage("relationship");
}
int CRZRelationDef::GetContextMenuId()
{
    return 356;
}
int CRZRelationDef::IsRelationship()
{
    return 1;
}

CRZRole* CRZRelationDef::FindRole(const CString& name) const
{
    auto it = m_roles.find(name.GetString());
    return it != m_roles.end() ? it->second.get() : nullptr;
}

CRZRole* CRZRelationDef::AddRole(const IdlStubs::RelationshipRoleInstanceAttributes& record)
{
    const std::string name = record.name.in();
    if (m_roles.count(name) != 0)
        throw CRZDuplicateEntityException("Role name exists");
    auto role = std::make_unique<CRZRole>(name.c_str(), this, record);
    CRZRole* added = role.get();
    m_roles.emplace(name, std::move(role));
    return added;
}

int CRZRelationDef::EnsureReposRef()
{
    if (m_server == nullptr || m_dead || CORBA::is_nil(m_server->ReposSession()))
        return 0;
    m_refs->repos = IdlStubs::IReposRelationshipDefinition::_nil();
    try {
        IdlStubs::BOId id;
        id.name = CORBA::string_dup(m_name.GetString());
        id.version = CORBA::string_dup(GetVersion().GetString());
        m_refs->repos = m_server->ReposSession()->IgetRelationshipDefinition(id);
        return CORBA::is_nil(m_refs->repos.in()) ? 0 : 1;
    } catch (const CORBA::SystemException& e) {
        OnCorbaError(e);
    } catch (const IdlStubs::IQvServerError& e) {
        OnServerError(e);
    } catch (const CORBA::UserException&) {}
    return 0;
}

int CRZRelationDef::Call(bool start)
{
    if (!EnsureReposRef())
        return 0;
    try {
        if (start)
            m_refs->repos->Istart();
        else
            m_refs->repos->Istop();
        return 1;
    } catch (const CORBA::SystemException& e) {
        OnCorbaError(e);
    } catch (const IdlStubs::IQvServerError& e) {
        OnServerError(e);
    } catch (const IdlStubs::IZtServerException& e) {
        OnServerException(e);
    } catch (const CORBA::UserException&) {}
    return 0;
}

int CRZRelationDef::Load(int /*force*/)
{
    if (!EnsureReposRef())
        return 0;
    if (CORBA::is_nil(m_refs->repos.in()))
        return 1;
    try {
        IdlStubs::RelationshipDefinitionInstanceAttributes_var record = m_refs->repos->IgetInstanceAttributes();
        m_settingNumber = record->dataSource.dbmsType - 1;
        m_firstText = record->dataSource.dbmsUrl.in();
        m_secondText = record->dataSource.login.loginName.in();
        WipeText(m_thirdText);
        m_thirdText = record->dataSource.login.password.in();
        m_isIdentity = m_refs->repos->IgetIsIdentity() ? 1 : 0;
    } catch (const CORBA::SystemException&) {
        throw CRZException("Unable to communicate with the server");
    } catch (const IdlStubs::IQvServerError& e) {
        throw CRZException(idlorb::toUtf8(e.message.in()).c_str());
    }
    return 1;
}

int CRZRelationDef::Run()
{
    return Call(true);
}
int CRZRelationDef::Stop()
{
    return Call(false);
}

} // namespace monitor
