// The roles of a relationship definition and their types: CRZRole (one side
// of the relationship with the table that keeps its participants), its type
// (CRZRoleBO for a business object type with key and auxiliary attributes,
// CRZStringData for plain string data) and the attributes (CRZRoleBOAttr).
// Changes live in memory and mark the owning relationship modified; the
// relationship's Save writes them.
#pragma once

#include <srvlink2/crzobj.h>
#include <srvlink2/objref.h>
#include <srvlink2/srvlink2_export.h>

#include <afx/cmapstringtoptr.h>
#include <afx/cobject.h>
#include <afx/cstring.h>

#include <rzmi/xmlelement.h>

#include <IdlStubsFwd.hh>

namespace srvlink2 {

class CRZRelationDef;
class CRZRole;

// The business object name of a string-data role type.
inline constexpr const char* kStringDataTypeName = "ZtSimpleDataType";

// One business object attribute of a role type mapped to a table column.
class SRVLINK2_EXPORT CRZRoleBOAttr : public CObject {
public:
    explicit CRZRoleBOAttr(CRZRole* pRole = nullptr);
    CRZRoleBOAttr(const IdlStubs::RoleBOAttr& attr, CRZRole* pRole);

    CString name() const { return m_strName; }
    void setName(const CString& strName) { m_strName = strName; }
    int isKey() const { return m_bKey; }
    // Stores the flag; moving between the type's maps is changeIsKey's work.
    int setKey(int bKey);
    // Sets the column name only.
    void setColumnInfo(const CString& strColumn, const CString& strType, int nLength);
    // Fills the column name and type; the length is getColumnLength's.
    void getColumnInfo(CString& strColumn, CString& strType, int& nLength) const;
    CString getColumnName() const { return m_strColumnName; }
    CString getColumnType() const { return m_strColumnType; }
    int getColumnLength() const { return m_nColumnLength; }

    // Reads the column part of a "zt:attribute" element and takes the role.
    void FromXml(const CXmlElement& element, CRZRole* pRole);
    // The "zt:attribute" element.
    CXmlElement ToXml() const;

private:
    friend class CRZRoleBO;
    CString m_strName;
    int m_bKey = 0;
    CString m_strColumnName;
    CString m_strColumnType;
    int m_nColumnLength = 0;
    CRZRole* m_pRole = nullptr;
};

// The participant kind of a role.
class SRVLINK2_EXPORT CRZRoleType : public CObject {
    DECLARE_DYNCREATE(CRZRoleType)
public:
    CRZRoleType() = default;
    explicit CRZRoleType(CRZRole* pRole) : m_pRole(pRole) {}
    ~CRZRoleType() override;
    CRZRoleType(const CRZRoleType&) = delete;
    CRZRoleType& operator=(const CRZRoleType&) = delete;

    CRZRole* getRole() const { return m_pRole; }

protected:
    // Marks the owning relationship modified (nothing without one).
    void MarkModified() const;

    CRZRole* m_pRole = nullptr;
};

// A business object role type: key and auxiliary attributes by name (owned).
class SRVLINK2_EXPORT CRZRoleBO : public CRZRoleType {
    DECLARE_DYNCREATE(CRZRoleBO)
public:
    CRZRoleBO();
    CRZRoleBO(const CString& strName, const CString& strVersion, CRZRole* pRole);
    CRZRoleBO(const IdlStubs::RoleType& type, CRZRole* pRole);
    // Reads the type from a "zt:role" element: the business object name and
    // every "zt:attribute" child.
    CRZRoleBO(const CXmlElement& element, CRZRole* pRole);
    ~CRZRoleBO() override;

    // A new attribute in the key map (flag non-zero) or the auxiliary map;
    // one held under that name in that map is replaced.
    CRZRoleBOAttr* addBOAttr(const CString& strName, int bKey);
    // Removes the attribute from its map and deletes it.
    void removeBOAttr(CRZRoleBOAttr* pAttr);
    // Moves an attribute between the maps: flag 1 from auxiliary to key,
    // any other flag from key to auxiliary; nothing when it is not there.
    void changeIsKey(const CString& strName, int bKey);
    const CMapStringToPtr& getKeyAttributes() const { return m_keyAttrs; }
    const CMapStringToPtr& getAuxiliaryAttributes() const { return m_auxAttrs; }
    CString getBusinessObjectName() const { return m_strBOName; }
    CString getBusinessObjectVersion() const { return m_strBOVersion; }
    int isZTManaged() const { return m_bZTManaged; }
    void setIsZTManaged(int bManaged) { m_bZTManaged = bManaged; }

    // A deep copy for another role (attributes included).
    void CopyInto(CRZRoleBO& target) const;

protected:
    void ReadXml(const CXmlElement& element);

    CString m_strBOName;
    CString m_strBOVersion;
    CMapStringToPtr m_keyAttrs{10};
    CMapStringToPtr m_auxAttrs{10};
    int m_bZTManaged = 0;
};

// A role type of plain string data.
class SRVLINK2_EXPORT CRZStringData : public CRZRoleBO {
    DECLARE_DYNCREATE(CRZStringData)
public:
    CRZStringData();
    explicit CRZStringData(CRZRole* pRole);
    CRZStringData(const CXmlElement& element, CRZRole* pRole);
    ~CRZStringData() override;
};

class SRVLINK2_EXPORT CRZRole : public CRZObj {
    DECLARE_DYNAMIC(CRZRole)
public:
    // A new role; with a server role its storage and stored procedure are
    // read from it (the type is not). Server failures: CRZException.
    CRZRole(const char* pszName, CRZRelationDef* pRelation, IdlStubs::IReposRelationshipRole_ptr role);
    // A new role that takes the description's storage, stored procedure and type.
    CRZRole(const char* pszName, CRZRelationDef* pRelation, const IdlStubs::RelationshipRoleInstanceAttributes* pDesc);
    // A role read from a "zt:role" element.
    CRZRole(const CXmlElement& element, CRZRelationDef* pRelation);
    ~CRZRole() override;

    // Applies a description (storage, stored procedure, type, server-managed
    // ids); null does nothing. Marks nothing.
    void setAttributes(const IdlStubs::RelationshipRoleInstanceAttributes* pDesc);

    void setStorageSpecification(const CString& strTable, const CString& strOwner, const CString& strInstanceIdColumn,
                                 const CString& strStatusColumn);
    void getStorageSpecification(CString& strTable, CString& strOwner, CString& strInstanceIdColumn,
                                 CString& strStatusColumn) const;
    void setStoredProcedureSpecification(const CString& strOwner, const CString& strName);
    void getStoredProcedureSpecification(CString& strOwner, CString& strName) const;

    // Replace the type (its attributes go with it) and return the new one.
    CRZRoleBO* setRoleBOType(const CString& strName, const CString& strVersion);
    CRZStringData* setStringDataType();
    // Clears the type on the server (when the role has a server object)
    // and deletes it here. Server failures: CRZException, the type kept.
    void removeRoleType();
    CRZRoleType* getRoleType() const { return m_pType; }

    // Renames the role; a name the relationship holds already throws
    // CRZDuplicateEntityException and nothing changes.
    void setName(const CString& strName);
    void setZTManaged(int bManaged) { m_bZTManaged = bManaged; }
    int getZTManaged() const { return m_bZTManaged; }
    int isNew() const { return m_bNew; }
    void setStatusFlag(int value);
    IdlStubs::IReposRelationshipRole_ptr getIRole() const { return m_role.in(); }
    void setServerInterfacePtr(IdlStubs::IReposRelationshipRole_ptr) {}
    CRZRelationDef* getRelationDef() const { return m_pRelation; }

    // Takes another role's storage, stored procedure, server-managed flag
    // and a deep copy of its type.
    void CopyFrom(const CRZRole& source);

    // The "zt:role" element.
    CXmlElement ToXml() const;

    // Marks the owning relationship modified.
    void MarkRelationModified() const;

private:
    void SetType(CRZRoleType* pType);

    int m_bNew = 1;
    ObjRef<IdlStubs::IReposRelationshipRole_ptr> m_role;
    CString m_strTableName;
    CString m_strTableOwner;
    CString m_strInstanceIdColumn;
    CString m_strStatusColumn;
    CString m_strSPName;
    CString m_strSPOwner;
    CRZRoleType* m_pType = nullptr;
    CRZRelationDef* m_pRelation = nullptr;
    int m_bZTManaged = 0;
};

} // namespace srvlink2
