// A relationship definition of the server as the Monitor sees it, with its
// roles and their role data (string data or a business object role).
#pragma once

#include <monitormodel/monitormodel_export.h>

#include <monitor/crzobj.h>

#include <map>
#include <memory>
#include <string>

namespace IdlStubs {
struct RelationshipDefinitionInstanceAttributes;
struct RelationshipRoleInstanceAttributes;
} // namespace IdlStubs

namespace monitor {

class CRZRole;

// The data of a role; holds the role it belongs to.
class MONITORMODEL_EXPORT CRZRoleType : public CObject {
public:
    explicit CRZRoleType(CRZRole* role = nullptr) : m_role(role) {}
    ~CRZRoleType() override = default;
    CRZRole* GetRole() const { return m_role; }

private:
    CRZRole* m_role;
};

class MONITORMODEL_EXPORT CRZStringData : public CRZRoleType {
public:
    CRZStringData() = default;
    explicit CRZStringData(CRZRole* role) : CRZRoleType(role) {}
};

class MONITORMODEL_EXPORT CRZRoleBO : public CRZRoleType {
public:
    CRZRoleBO(const CString& busObj, const CString& version, CRZRole* role)
        : CRZRoleType(role),
          m_busObj(busObj),
          m_version(version)
    {}
    const CString& GetBusObj() const { return m_busObj; }

private:
    CString m_busObj;
    CString m_version;
};

class MONITORMODEL_EXPORT CRZRole : public CRZObj {
public:
    CRZRole(const CString& name, class CRZRelationDef* owner,
            const IdlStubs::RelationshipRoleInstanceAttributes& record);
    ~CRZRole() override;
    CRZRoleType* GetRoleData() const { return m_roleData.get(); }
    CRZRelationDef* GetOwner() const { return m_owner; }

private:
    CString m_texts[6];
    std::unique_ptr<CRZRoleType> m_roleData;
    CRZRelationDef* m_owner;
};

class MONITORMODEL_EXPORT CRZRelationDef : public CRZObj {
public:
    CRZRelationDef(const CString& name, const CString& version,
                   const IdlStubs::RelationshipDefinitionInstanceAttributes& description, CRZServer* server);
    ~CRZRelationDef() override;

    int GetImageIndex() override;
    int GetContextMenuId() override;
    // Reads the definition's settings and identity flag anew; throws
    // CRZException when the server cannot be reached or refuses (force is
    // not used).
    int Load(int force) override;
    int Run() override;
    int Stop() override;
    int IsRelationship() override;

    // Fetches the definition's reference anew; 1 when one came back.
    int EnsureReposRef();
    // Throws CRZDuplicateEntityException "Role name exists" for a name it holds.
    CRZRole* AddRole(const IdlStubs::RelationshipRoleInstanceAttributes& record);
    size_t GetRoleCount() const { return m_roles.size(); }
    int IsIdentity() const { return m_isIdentity; }
    int GetSettingNumber() const { return m_settingNumber; }
    const CString& GetDataSourceText() const { return m_firstText; }
    CRZRole* FindRole(const CString& name) const;

    struct Refs;

private:
    int Call(bool start);

    std::map<std::string, std::unique_ptr<CRZRole>> m_roles;
    std::unique_ptr<Refs> m_refs;
    CString m_firstText;
    int m_settingNumber = 0;
    CString m_secondText;
    CString m_thirdText;
    int m_isIdentity = 0;
};

} // namespace monitor
