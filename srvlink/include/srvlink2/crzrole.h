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
#if SUITE_EARLIER_GENERATION
    // (The earlier generation makes no attribute from a role alone: only its
    // role types do, below.)
#else
    explicit CRZRoleBOAttr(CRZRole* pRole = nullptr);
#endif
    CRZRoleBOAttr(const IdlStubs::RoleBOAttr& attr, CRZRole* pRole);

    CString name() const
    {
        return m_strName;
    }
#if SUITE_EARLIER_GENERATION
    // The earlier generation's attribute is a view of the server role's:
    // each setter sends the whole attribute record (IupdateBOAttr) and
    // changes the local copy only after the server accepted it.
    // A server error: CRZException with the server's text.
    void setName(const CString& strName);
    // 1 when the server took the flag; a server error gives 0 and is not
    // reported; a CORBA system exception reaches the caller.
    int setKey(int bKey);
    // Sends the new column name (the type and length stay the stored ones).
    // A server error: CRZException with the server's text.
    void setColumnInfo(const CString& strColumn, const CString& strType, int nLength);
#else
    void setName(const CString& strName)
    {
        m_strName = strName;
    }
    // Stores the flag; moving between the type's maps is changeIsKey's work.
    int setKey(int bKey);
    // Sets the column name only.
    void setColumnInfo(const CString& strColumn, const CString& strType, int nLength);
#endif
    int isKey() const
    {
        return m_bKey;
    }
    // Fills the column name and type; the length is getColumnLength's.
    void getColumnInfo(CString& strColumn, CString& strType, int& nLength) const;
    CString getColumnName() const
    {
        return m_strColumnName;
    }
    CString getColumnType() const
    {
        return m_strColumnType;
    }
    int getColumnLength() const
    {
        return m_nColumnLength;
    }

#if !SUITE_EARLIER_GENERATION
    // Reads the column part of a "zt:attribute" element and takes the role.
    void FromXml(const CXmlElement& element, CRZRole* pRole);
    // The "zt:attribute" element.
    CXmlElement ToXml() const;
#endif

private:
    friend class CRZRoleBO;
#if SUITE_EARLIER_GENERATION
    explicit CRZRoleBOAttr(CRZRole* pRole);
#endif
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
#if !SUITE_EARLIER_GENERATION
    // Reads the type from a "zt:role" element: the business object name and
    // every "zt:attribute" child.
    CRZRoleBO(const CXmlElement& element, CRZRole* pRole);
#endif
    ~CRZRoleBO() override;

#if SUITE_EARLIER_GENERATION
    // Adds the attribute to the server's role first (IaddBOAttr), then reads
    // it back (IgetRoleBOAttr) into the key map (flag non-zero) or the
    // auxiliary map; marks the relationship modified. Server failures:
    // CRZException (a duplicate name: CRZDuplicateEntityException), and no
    // attribute is made.
    CRZRoleBOAttr* addBOAttr(const CString& strName, int bKey);
    // Removes the attribute from the server's role first, then here.
    // Server failures as addBOAttr's; the attribute is then kept.
    void removeBOAttr(CRZRoleBOAttr* pAttr);
#else
    // A new attribute in the key map (flag non-zero) or the auxiliary map;
    // one held under that name in that map is replaced.
    CRZRoleBOAttr* addBOAttr(const CString& strName, int bKey);
    // Removes the attribute from its map and deletes it.
    void removeBOAttr(CRZRoleBOAttr* pAttr);
#endif
    // Moves an attribute between the maps: flag 1 from auxiliary to key,
    // any other flag from key to auxiliary; nothing when it is not there.
    void changeIsKey(const CString& strName, int bKey);
    const CMapStringToPtr& getKeyAttributes() const
    {
        return m_keyAttrs;
    }
    const CMapStringToPtr& getAuxiliaryAttributes() const
    {
        return m_auxAttrs;
    }
    CString getBusinessObjectName() const
    {
        return m_strBOName;
    }
    CString getBusinessObjectVersion() const
    {
        return m_strBOVersion;
    }
    int isZTManaged() const
    {
        return m_bZTManaged;
    }
    void setIsZTManaged(int bManaged)
    {
        m_bZTManaged = bManaged;
    }

    // A deep copy for another role (attributes included).
    void CopyInto(CRZRoleBO& target) const;

protected:
#if !SUITE_EARLIER_GENERATION
    void ReadXml(const CXmlElement& element);
#endif
    // A new attribute kept here only; one held under that name in that map
    // is replaced.
    CRZRoleBOAttr* KeepAttr(const CString& strName, int bKey);

    CString m_strBOName;
    CString m_strBOVersion;
    CMapStringToPtr m_keyAttrs{10};
    CMapStringToPtr m_auxAttrs{10};
    int m_bZTManaged = 0;
};

#if SUITE_EARLIER_GENERATION
// A role type of plain string data: nothing but the owning role.
class SRVLINK2_EXPORT CRZStringData : public CRZRoleType {
    DECLARE_DYNCREATE(CRZStringData)
public:
    CRZStringData();
    explicit CRZStringData(CRZRole* pRole);
    ~CRZStringData() override;
};
#else
// A role type of plain string data.
class SRVLINK2_EXPORT CRZStringData : public CRZRoleBO {
    DECLARE_DYNCREATE(CRZStringData)
public:
    CRZStringData();
    explicit CRZStringData(CRZRole* pRole);
    CRZStringData(const CXmlElement& element, CRZRole* pRole);
    ~CRZStringData() override;
};
#endif

class SRVLINK2_EXPORT CRZRole : public CRZObj {
    DECLARE_DYNAMIC(CRZRole)
public:
    // A new role; with a server role its storage and stored procedure are
    // read from it (the type is not). Server failures: CRZException.
    CRZRole(const char* pszName, CRZRelationDef* pRelation, IdlStubs::IReposRelationshipRole_ptr role);
    // A new role that takes the description's storage, stored procedure and type.
    CRZRole(const char* pszName, CRZRelationDef* pRelation, const IdlStubs::RelationshipRoleInstanceAttributes* pDesc);
#if !SUITE_EARLIER_GENERATION
    // A role read from a "zt:role" element.
    CRZRole(const CXmlElement& element, CRZRelationDef* pRelation);
#endif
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
    // The earlier generation sends the new type to the server's role first
    // and keeps the old type when the server refuses it.
    CRZRoleBO* setRoleBOType(const CString& strName, const CString& strVersion);
    CRZStringData* setStringDataType();
    // Clears the type on the server (when the role has a server object)
    // and deletes it here. Server failures: CRZException, the type kept.
    void removeRoleType();
    CRZRoleType* getRoleType() const
    {
        return m_pType;
    }

    // Renames the role; a name the relationship holds already throws
    // CRZDuplicateEntityException and nothing changes. The earlier
    // generation renames the server's role first (a name the server holds
    // already: CRZDuplicateEntityException with its text).
    void setName(const CString& strName);
#if SUITE_EARLIER_GENERATION
    // Sends the flag in the server role's type; the relationship is not
    // marked modified.
    void setZTManaged(int bManaged);
    // The server's answer (isNewObject). Server failures: CRZException.
    int isNew() const;
    // The server's role, looked up by name through the relationship on
    // first use (still owned by the role). No server: CRZException.
    IdlStubs::IReposRelationshipRole_ptr getIRole() const;
    // The server's role, looked up through the relationship.
    void setServerInterfacePtr(IdlStubs::IReposRelationshipRole_ptr);
#else
    void setZTManaged(int bManaged)
    {
        m_bZTManaged = bManaged;
    }
    int isNew() const
    {
        return m_bNew;
    }
    IdlStubs::IReposRelationshipRole_ptr getIRole() const
    {
        return m_role.in();
    }
    void setServerInterfacePtr(IdlStubs::IReposRelationshipRole_ptr) {}
#endif
    int getZTManaged() const
    {
        return m_bZTManaged;
    }
    void setStatusFlag(int value);
    CRZRelationDef* getRelationDef() const
    {
        return m_pRelation;
    }

    // Takes another role's storage, stored procedure, server-managed flag
    // and a deep copy of its type.
    void CopyFrom(const CRZRole& source);

#if !SUITE_EARLIER_GENERATION
    // The "zt:role" element.
    CXmlElement ToXml() const;
#endif

    // Marks the owning relationship modified.
    void MarkRelationModified() const;

private:
    void SetType(CRZRoleType* pType);

    [[maybe_unused]] int m_bNew = 1; // read by the current generation's isNew
    // Looked up on first use by the earlier generation.
    mutable ObjRef<IdlStubs::IReposRelationshipRole_ptr> m_role;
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
