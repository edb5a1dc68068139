// The records behind the items of Relwright's two trees: the object an item
// stands for and its kind (CNodeInfo), the palette's records with the index
// and key marks of drag paths (CBONodeInfo), the relationship tree's records
// with their context menu and the storage settings not yet applied
// (CRelNodeInfo), and the settings records themselves (CNodeProperties and
// its four kinds).
#pragma once

#include <relwrighttrees/relwrighttrees_export.h>

#include <afx/cobject.h>
#include <afx/cstring.h>

// Node kinds of the palette (business object tree).
namespace relwright::bonode {
inline constexpr int kRoot = 1;
inline constexpr int kBusObj = 2;
inline constexpr int kAttribute = 3;
inline constexpr int kPlaceholder = 4;
inline constexpr int kStringType = 5;
inline constexpr int kFolder = 6;
} // namespace relwright::bonode

// Node kinds of the relationship tree.
namespace relwright::relnode {
inline constexpr int kRelationship = 10;
inline constexpr int kRole = 11;
inline constexpr int kRoot = 13;
inline constexpr int kAttribute = 15;
inline constexpr int kKeyAttribute = 16;
inline constexpr int kRoleBusObj = 17;
inline constexpr int kRoleString = 20;
} // namespace relwright::relnode

namespace relwright {

class RELWRIGHTTREES_EXPORT CNodeProperties : public CObject {
public:
    CNodeProperties() = default;
    ~CNodeProperties() override;
};

class RELWRIGHTTREES_EXPORT CNodeInfo : public CObject {
public:
    CNodeInfo(CObject* pObject, int nType) : m_pObject(pObject), m_nType(nType) {}
    CNodeInfo(const CNodeInfo& other) : CObject(), m_pObject(other.m_pObject), m_nType(other.m_nType) {}
    CNodeInfo& operator=(const CNodeInfo&) = delete;
    ~CNodeInfo() override;

    CObject* m_pObject = nullptr; // not owned
    int m_nType = 0;
};

class RELWRIGHTTREES_EXPORT CBONodeInfo : public CNodeInfo {
public:
    CBONodeInfo(int nIndex, CObject* pObject, int nType) : CNodeInfo(pObject, nType), m_nIndex(nIndex) {}

    // 0 a listed definition; 1 a contained one with cardinality text (its
    // drag paths carry "[0]"), -1 one without, attributes and placeholders.
    int m_nIndex = -1;
    int m_bKey = 0;
};

class RELWRIGHTTREES_EXPORT CRelNodeInfo : public CNodeInfo {
public:
    CRelNodeInfo(int nMenuId, CObject* pObject, int nType) : CNodeInfo(pObject, nType), m_nMenuId(nMenuId) {}
    // Object, kind and menu of the other record; no settings.
    CRelNodeInfo(const CRelNodeInfo& other) : CNodeInfo(other), m_nMenuId(other.m_nMenuId) {}
    ~CRelNodeInfo() override;

    CNodeProperties* m_pProperties = nullptr; // owned
    int m_nMenuId = 0;
};

// The settings of a relationship as the storage settings dialog collects them.
class RELWRIGHTTREES_EXPORT CRelNodeProperties : public CNodeProperties {
public:
    CString m_strURL;
    CString m_strLogin;
    CString m_strPassword;
    int m_nType = 0;
    int m_bIdentity = 0;
    int m_bStatic = 0;
    int m_bCached = 0;
};

class RELWRIGHTTREES_EXPORT CRoleNodeProperties : public CNodeProperties {
public:
    CString m_strTable;
    CString m_strOwner;
    CString m_strInstanceIdColumn;
    CString m_strStatusColumn;
    CString m_strSPName;
    CString m_strSPOwner;
    int m_bManaged = 0;
};

class RELWRIGHTTREES_EXPORT CRoleBONodeProperties : public CNodeProperties {
public:
    int m_bManaged = 1;
};

class RELWRIGHTTREES_EXPORT CRoleBOAttrNodeProperties : public CNodeProperties {
public:
    CString m_strColumnName;
    CString m_strColumnType;
    int m_nColumnLength = 0;
};

} // namespace relwright
