// Roles, role types and role attributes, with their parts of the
// relationship document.
#include "crzrelationdef_p.h"
#include "crzserver_p.h"
#include "srvlinkres.h"

#include <srvlink2/crzexception.h>
#include <srvlink2/crzrelationdef.h>
#include <srvlink2/crzrole.h>

#include <idlorb/wire.h>

#include <IdlStubs.hh>

#include <climits>
#include <cstdlib>

namespace srvlink2 {

IMPLEMENT_DYNCREATE(CRZRoleType, CObject)
IMPLEMENT_DYNCREATE(CRZRoleBO, CRZRoleType)
#if SUITE_EARLIER_GENERATION
IMPLEMENT_DYNCREATE(CRZStringData, CRZRoleType)
#else
IMPLEMENT_DYNCREATE(CRZStringData, CRZRoleBO)
#endif
IMPLEMENT_DYNAMIC(CRZRole, CRZObj)

namespace {

// Deletes every attribute of a map and empties it.
void DeleteAttributes(CMapStringToPtr& attrs)
{
    for (POSITION pos = attrs.GetStartPosition(); pos != nullptr;) {
        CString key;
        void* value = nullptr;
        attrs.GetNextAssoc(pos, key, value);
        delete static_cast<CRZRoleBOAttr*>(value);
    }
    attrs.RemoveAll();
}

#if SUITE_EARLIER_GENERATION
// The record IaddBOAttr and IupdateBOAttr take.
IdlStubs::RoleBOAttr AttributeRecord(const CString& strName, int bKey, const CString& strColumn, const CString& strType,
                                     int nLength)
{
    IdlStubs::RoleBOAttr record;
    record.name = CORBA::string_dup(static_cast<const char*>(strName));
    record.isKey = bKey != 0;
    record.column.columnName = CORBA::string_dup(static_cast<const char*>(strColumn));
    record.column.dataType = CORBA::string_dup(static_cast<const char*>(strType));
    record.column.length = nLength;
    return record;
}

// A role type record without attributes.
IdlStubs::RoleType TypeRecord(const CString& strName, const CString& strVersion, int bManaged, bool bStringData)
{
    IdlStubs::RoleType type;
    type.businessObject.name = CORBA::string_dup(static_cast<const char*>(strName));
    type.businessObject.version = CORBA::string_dup(static_cast<const char*>(strVersion));
    type.attributes.length(0);
    type.serverManagedIds = bManaged != 0;
    type.isStringData = bStringData;
    return type;
}

// The server role an attribute or role type belongs to.
IdlStubs::IReposRelationshipRole_ptr RoleOf(CRZRole* pRole)
{
    if (pRole == nullptr)
        throw CRZException(SrvlinkLoadString(IDS_REL_SERVER_UNREACHABLE));
    return pRole->getIRole();
}
#endif

#if !SUITE_EARLIER_GENERATION
void AppendAttributes(CXmlElement& role, const CMapStringToPtr& attrs)
{
    for (POSITION pos = attrs.GetStartPosition(); pos != nullptr;) {
        CString key;
        void* value = nullptr;
        attrs.GetNextAssoc(pos, key, value);
        role.AppendChild(static_cast<CRZRoleBOAttr*>(value)->ToXml());
    }
}

#endif
} // namespace

// --- CRZRoleBOAttr ---

CRZRoleBOAttr::CRZRoleBOAttr(CRZRole* pRole) : m_pRole(pRole) {}

CRZRoleBOAttr::CRZRoleBOAttr(const IdlStubs::RoleBOAttr& attr, CRZRole* pRole)
    : m_strName(idlorb::inStr(attr.name.in())),
      m_bKey(attr.isKey ? 1 : 0),
      m_strColumnName(idlorb::inStr(attr.column.columnName.in())),
      m_strColumnType(idlorb::inStr(attr.column.dataType.in())),
      m_nColumnLength(attr.column.length),
      m_pRole(pRole)
{}

#if SUITE_EARLIER_GENERATION
void CRZRoleBOAttr::setName(const CString& strName)
{
    IdlStubs::IReposRelationshipRole_ptr role = RoleOf(m_pRole);
    RelationCall("IReposRelationshipRole::IupdateBOAttr", [&] {
        role->IupdateBOAttr(AttributeRecord(strName, m_bKey, m_strColumnName, m_strColumnType, m_nColumnLength));
    });
    m_strName = strName;
}

int CRZRoleBOAttr::setKey(int bKey)
{
    IdlStubs::IReposRelationshipRole_ptr role = RoleOf(m_pRole);
    try {
        role->IupdateBOAttr(AttributeRecord(m_strName, bKey, m_strColumnName, m_strColumnType, m_nColumnLength));
    } catch (const IdlStubs::IQvServerError&) {
        return 0;
    }
    m_bKey = bKey;
    return 1;
}

// The column name is kept only once the server took it.
void CRZRoleBOAttr::setColumnInfo(const CString& strColumn, const CString&, int)
{
    IdlStubs::IReposRelationshipRole_ptr role = RoleOf(m_pRole);
    RelationCall("IReposRelationshipRole::IupdateBOAttr", [&] {
        role->IupdateBOAttr(AttributeRecord(m_strName, m_bKey, strColumn, m_strColumnType, m_nColumnLength));
    });
    m_strColumnName = strColumn;
}
#else
int CRZRoleBOAttr::setKey(int bKey)
{
    m_bKey = bKey;
    return 1;
}

void CRZRoleBOAttr::setColumnInfo(const CString& strColumn, const CString&, int)
{
    m_strColumnName = strColumn;
}
#endif

void CRZRoleBOAttr::getColumnInfo(CString& strColumn, CString& strType, int&) const
{
    strColumn = m_strColumnName;
    strType = m_strColumnType;
}

#if !SUITE_EARLIER_GENERATION
void CRZRoleBOAttr::FromXml(const CXmlElement& element, CRZRole* pRole)
{
    m_pRole = pRole;
    const CXmlElement column = ChildOf(element, "column");
    if (column.IsNull())
        return;
    m_strColumnName = column.GetAttribute("name");
    const CXmlElement data = ChildOf(column, "data");
    if (data.IsNull())
        return;
    m_strColumnType = data.GetAttribute("type");
    // A text that does not begin with a number gives 0; one out of range too.
    const CString length = data.GetAttribute("length");
    char* end = nullptr;
    const long value = std::strtol(length, &end, 10);
    m_nColumnLength =
        (end == static_cast<const char*>(length) || value < INT_MIN || value > INT_MAX) ? 0 : static_cast<int>(value);
}

CXmlElement CRZRoleBOAttr::ToXml() const
{
    CXmlElement attr = NewElement("attribute");
    attr.SetAttribute("name", m_strName);
    attr.AppendChild(TextElement("isKey", BoolText(m_bKey != 0)));
    CXmlElement column = NewElement("column");
    column.SetAttribute("name", m_strColumnName);
    CXmlElement data = NewElement("data");
    data.SetAttribute("type", m_strColumnType);
    CString length;
    length.Format("%d", m_nColumnLength);
    data.SetAttribute("length", length);
    column.AppendChild(data);
    attr.AppendChild(column);
    return attr;
}

#endif
// --- CRZRoleType ---

CRZRoleType::~CRZRoleType() = default;

void CRZRoleType::MarkModified() const
{
    if (m_pRole != nullptr)
        m_pRole->MarkRelationModified();
}

// --- CRZRoleBO ---

CRZRoleBO::CRZRoleBO() = default;

CRZRoleBO::CRZRoleBO(const CString& strName, const CString& strVersion, CRZRole* pRole)
    : CRZRoleType(pRole),
      m_strBOName(strName),
      m_strBOVersion(strVersion)
{}

CRZRoleBO::CRZRoleBO(const IdlStubs::RoleType& type, CRZRole* pRole)
    : CRZRoleType(pRole),
      m_strBOName(idlorb::inStr(type.businessObject.name.in())),
      m_strBOVersion(idlorb::inStr(type.businessObject.version.in())),
      m_bZTManaged(type.serverManagedIds ? 1 : 0)
{
    for (CORBA::ULong i = 0; i < type.attributes.length(); ++i) {
        auto* attr = new CRZRoleBOAttr(type.attributes[i], pRole);
        CMapStringToPtr& target = attr->isKey() == 1 ? m_keyAttrs : m_auxAttrs;
        void* old = nullptr;
        if (target.Lookup(attr->name(), old))
            delete static_cast<CRZRoleBOAttr*>(old);
        target.SetAt(attr->name(), attr);
    }
}

#if !SUITE_EARLIER_GENERATION
CRZRoleBO::CRZRoleBO(const CXmlElement& element, CRZRole* pRole) : CRZRoleType(pRole)
{
    ReadXml(element);
}

#endif
CRZRoleBO::~CRZRoleBO()
{
    DeleteAttributes(m_keyAttrs);
    DeleteAttributes(m_auxAttrs);
}

#if !SUITE_EARLIER_GENERATION
void CRZRoleBO::ReadXml(const CXmlElement& element)
{
    m_strBOName = ChildOf(element, "businessObject").GetElementValue();
    for (RZmiDOMElement* child = element.GetFirstElementChild("attribute"); child != nullptr;
         child = element.GetNextElementChild(child, "attribute")) {
        const CXmlElement attribute(child, element.GetDocument());
        const bool key = IsTrueText(ChildOf(attribute, "isKey").GetElementValue());
        KeepAttr(attribute.GetAttribute("name"), key ? 1 : 0)->FromXml(attribute, m_pRole);
        MarkModified();
    }
}

#endif
CRZRoleBOAttr* CRZRoleBO::KeepAttr(const CString& strName, int bKey)
{
    auto* attr = new CRZRoleBOAttr(nullptr);
    attr->m_strName = strName;
    attr->m_bKey = bKey;
    CMapStringToPtr& target = bKey != 0 ? m_keyAttrs : m_auxAttrs;
    void* old = nullptr;
    if (target.Lookup(strName, old))
        delete static_cast<CRZRoleBOAttr*>(old);
    target.SetAt(strName, attr);
    return attr;
}

#if SUITE_EARLIER_GENERATION
CRZRoleBOAttr* CRZRoleBO::addBOAttr(const CString& strName, int bKey)
{
    IdlStubs::IReposRelationshipRole_ptr role = RoleOf(m_pRole);
    IdlStubs::RoleBOAttr_var made;
    RelationCallDuplicates("IReposRelationshipRole::IaddBOAttr", [&] {
        role->IaddBOAttr(AttributeRecord(strName, bKey, CString(), CString(), -1));
        made = role->IgetRoleBOAttr(strName);
    });
    auto* attr = new CRZRoleBOAttr(made.in(), m_pRole);
    CMapStringToPtr& target = bKey != 0 ? m_keyAttrs : m_auxAttrs;
    void* old = nullptr;
    if (target.Lookup(strName, old))
        delete static_cast<CRZRoleBOAttr*>(old);
    target.SetAt(strName, attr);
    m_pRole->setStatusFlag(2);
    return attr;
}

void CRZRoleBO::removeBOAttr(CRZRoleBOAttr* pAttr)
{
    if (pAttr == nullptr)
        return;
    IdlStubs::IReposRelationshipRole_ptr role = RoleOf(m_pRole);
    RelationCall("IReposRelationshipRole::IremoveBOAttr", [&] { role->IremoveBOAttr(pAttr->name()); });
#else
CRZRoleBOAttr* CRZRoleBO::addBOAttr(const CString& strName, int bKey)
{
    CRZRoleBOAttr* attr = KeepAttr(strName, bKey);
    MarkModified();
    return attr;
}

void CRZRoleBO::removeBOAttr(CRZRoleBOAttr* pAttr)
{
    if (pAttr == nullptr)
        return;
#endif
    // Only the attribute held under its name leaves its map; another one of
    // the same name stays. The attribute is looked for in both maps: its key
    // flag may have changed without a move (setKey alone).
    for (CMapStringToPtr* source : {&m_keyAttrs, &m_auxAttrs}) {
        void* held = nullptr;
        if (source->Lookup(pAttr->name(), held) && held == pAttr)
            source->RemoveKey(pAttr->name());
    }
    delete pAttr;
    MarkModified();
}

void CRZRoleBO::changeIsKey(const CString& strName, int bKey)
{
    CMapStringToPtr& from = bKey == 1 ? m_auxAttrs : m_keyAttrs;
    CMapStringToPtr& to = bKey == 1 ? m_keyAttrs : m_auxAttrs;
    void* found = nullptr;
    if (!from.Lookup(strName, found))
        return;
    auto* attr = static_cast<CRZRoleBOAttr*>(found);
    attr->setKey(bKey);
    from.RemoveKey(strName);
    void* displaced = nullptr;
    if (to.Lookup(strName, displaced))
        delete static_cast<CRZRoleBOAttr*>(displaced);
    to.SetAt(strName, attr);
    MarkModified();
}

void CRZRoleBO::CopyInto(CRZRoleBO& target) const
{
    target.m_strBOName = m_strBOName;
    target.m_strBOVersion = m_strBOVersion;
    target.m_bZTManaged = m_bZTManaged;
    const CMapStringToPtr* maps[] = {&m_keyAttrs, &m_auxAttrs};
    CMapStringToPtr* targets[] = {&target.m_keyAttrs, &target.m_auxAttrs};
    for (int i = 0; i < 2; ++i) {
        for (POSITION pos = maps[i]->GetStartPosition(); pos != nullptr;) {
            CString key;
            void* value = nullptr;
            maps[i]->GetNextAssoc(pos, key, value);
            const auto* source = static_cast<const CRZRoleBOAttr*>(value);
            auto* copy = new CRZRoleBOAttr(target.m_pRole);
            copy->m_strName = source->m_strName;
            copy->m_bKey = source->m_bKey;
            copy->m_strColumnName = source->m_strColumnName;
            copy->m_strColumnType = source->m_strColumnType;
            copy->m_nColumnLength = source->m_nColumnLength;
            targets[i]->SetAt(key, copy);
        }
    }
}

// --- CRZStringData ---

CRZStringData::CRZStringData() = default;

#if SUITE_EARLIER_GENERATION
CRZStringData::CRZStringData(CRZRole* pRole) : CRZRoleType(pRole) {}
#else
CRZStringData::CRZStringData(CRZRole* pRole) : CRZRoleBO(kStringDataTypeName, "1.0.0", pRole) {}

CRZStringData::CRZStringData(const CXmlElement& element, CRZRole* pRole) : CRZRoleBO(element, pRole) {}
#endif

CRZStringData::~CRZStringData() = default;

// --- CRZRole ---

CRZRole::CRZRole(const char* pszName, CRZRelationDef* pRelation, IdlStubs::IReposRelationshipRole_ptr role)
    : CRZObj(pszName, nullptr, RZ_STATE_BOUND),
      m_role(IdlStubs::IReposRelationshipRole::_duplicate(role)),
      m_pRelation(pRelation)
{
    if (CORBA::is_nil(m_role.in()))
        return;
    RelationCall("IReposRelationshipRole::IgetInstanceAttributes", [&] {
        IdlStubs::RelationshipRoleInstanceAttributes_var desc = m_role->IgetInstanceAttributes();
        m_strTableName = idlorb::inStr(desc->storage.table.name.in());
        m_strTableOwner = idlorb::inStr(desc->storage.table.owner.in());
        m_strInstanceIdColumn = idlorb::inStr(desc->storage.instanceIdColumn.in());
        m_strStatusColumn = idlorb::inStr(desc->storage.statusColumn.in());
        m_strSPName = idlorb::inStr(desc->storedProcedure.name.in());
        m_strSPOwner = idlorb::inStr(desc->storedProcedure.owner.in());
    });
}

CRZRole::CRZRole(const char* pszName, CRZRelationDef* pRelation,
                 const IdlStubs::RelationshipRoleInstanceAttributes* pDesc)
    : CRZObj(pszName, nullptr, RZ_STATE_BOUND),
      m_pRelation(pRelation)
{
    setAttributes(pDesc);
}

#if !SUITE_EARLIER_GENERATION
CRZRole::CRZRole(const CXmlElement& element, CRZRelationDef* pRelation)
    : CRZObj(element.GetAttribute("name"), nullptr, RZ_STATE_BOUND),
      m_bNew(0),
      m_pRelation(pRelation)
{
    m_bZTManaged = IsTrueText(ChildOf(element, "isZtManagedIds").GetElementValue()) ? 1 : 0;
    const CXmlElement table = ChildOf(element, "table");
    if (!table.IsNull()) {
        m_strTableName = table.GetAttribute("name");
        const struct {
            const char* tag;
            CString& field;
        } texts[] = {{"owner", m_strTableOwner},
                     {"statusColumn", m_strStatusColumn},
                     {"instanceIdColumn", m_strInstanceIdColumn}};
        for (const auto& text : texts) {
            const CXmlElement child = ChildOf(table, text.tag);
            if (!child.IsNull())
                text.field = child.GetElementValue();
        }
    }
    const CXmlElement procedure = ChildOf(element, "storedProcedure");
    if (!procedure.IsNull()) {
        m_strSPName = procedure.GetAttribute("name");
        m_strSPOwner = ChildOf(procedure, "owner").GetElementValue();
    }
    const CString businessObject = ChildOf(element, "businessObject").GetElementValue();
    if (businessObject == kStringDataTypeName)
        m_pType = new CRZStringData(element, this);
    else if (!businessObject.IsEmpty())
        m_pType = new CRZRoleBO(element, this);
}

#endif
CRZRole::~CRZRole()
{
    delete m_pType;
}

void CRZRole::SetType(CRZRoleType* pType)
{
    delete m_pType;
    m_pType = pType;
}

void CRZRole::MarkRelationModified() const
{
    if (m_pRelation != nullptr)
        m_pRelation->MakeModified();
}

void CRZRole::setAttributes(const IdlStubs::RelationshipRoleInstanceAttributes* pDesc)
{
    if (pDesc == nullptr)
        return;
    m_strTableName = idlorb::inStr(pDesc->storage.table.name.in());
    m_strTableOwner = idlorb::inStr(pDesc->storage.table.owner.in());
    m_strInstanceIdColumn = idlorb::inStr(pDesc->storage.instanceIdColumn.in());
    m_strStatusColumn = idlorb::inStr(pDesc->storage.statusColumn.in());
    m_strSPName = idlorb::inStr(pDesc->storedProcedure.name.in());
    m_strSPOwner = idlorb::inStr(pDesc->storedProcedure.owner.in());
    if (pDesc->type.isStringData)
        SetType(new CRZStringData(this));
    else if (*idlorb::inStr(pDesc->type.businessObject.name.in()) != '\0')
        SetType(new CRZRoleBO(pDesc->type, this));
    m_bZTManaged = pDesc->type.serverManagedIds ? 1 : 0;
}

void CRZRole::setStorageSpecification(const CString& strTable, const CString& strOwner,
                                      const CString& strInstanceIdColumn, const CString& strStatusColumn)
{
#if SUITE_EARLIER_GENERATION
    // The earlier generation sends the storage to the server's role first.
    IdlStubs::IReposRelationshipRole_ptr role = getIRole();
    RelationCall("IReposRelationshipRole::IsetStorage", [&] {
        IdlStubs::RoleExtraAttributes storage;
        storage.table.owner = CORBA::string_dup(static_cast<const char*>(strOwner));
        storage.table.name = CORBA::string_dup(static_cast<const char*>(strTable));
        storage.instanceIdColumn = CORBA::string_dup(static_cast<const char*>(strInstanceIdColumn));
        storage.statusColumn = CORBA::string_dup(static_cast<const char*>(strStatusColumn));
        role->IsetStorage(storage);
    });
#endif
    m_strTableName = strTable;
    m_strTableOwner = strOwner;
    m_strInstanceIdColumn = strInstanceIdColumn;
    m_strStatusColumn = strStatusColumn;
    MarkRelationModified();
}

void CRZRole::getStorageSpecification(CString& strTable, CString& strOwner, CString& strInstanceIdColumn,
                                      CString& strStatusColumn) const
{
    strTable = m_strTableName;
    strOwner = m_strTableOwner;
    strInstanceIdColumn = m_strInstanceIdColumn;
    strStatusColumn = m_strStatusColumn;
}

void CRZRole::setStoredProcedureSpecification(const CString& strOwner, const CString& strName)
{
#if SUITE_EARLIER_GENERATION
    IdlStubs::IReposRelationshipRole_ptr role = getIRole();
    RelationCall("IReposRelationshipRole::IsetSproc", [&] {
        IdlStubs::DbObjectName procedure;
        procedure.owner = CORBA::string_dup(static_cast<const char*>(strOwner));
        procedure.name = CORBA::string_dup(static_cast<const char*>(strName));
        role->IsetSproc(procedure);
    });
#endif
    m_strSPOwner = strOwner;
    m_strSPName = strName;
    MarkRelationModified();
}

void CRZRole::getStoredProcedureSpecification(CString& strOwner, CString& strName) const
{
    strOwner = m_strSPOwner;
    strName = m_strSPName;
}

#if SUITE_EARLIER_GENERATION
// The type changes here only once the server took it: a refused type leaves
// the role with the one it had.
CRZRoleBO* CRZRole::setRoleBOType(const CString& strName, const CString& strVersion)
{
    IdlStubs::IReposRelationshipRole_ptr role = getIRole();
    RelationCall("IReposRelationshipRole::IsetType",
                 [&] { role->IsetType(TypeRecord(strName, strVersion, m_bZTManaged, false)); });
    auto* type = new CRZRoleBO(strName, strVersion, this);
    SetType(type);
    MarkRelationModified();
    return type;
}

CRZStringData* CRZRole::setStringDataType()
{
    IdlStubs::IReposRelationshipRole_ptr role = getIRole();
    RelationCall("IReposRelationshipRole::IsetType",
                 [&] { role->IsetType(TypeRecord(CString(), CString(), m_bZTManaged, true)); });
    auto* type = new CRZStringData(this);
    SetType(type);
    MarkRelationModified();
    return type;
}

void CRZRole::removeRoleType()
{
    IdlStubs::IReposRelationshipRole_ptr role = getIRole();
    RelationCall("IReposRelationshipRole::IsetType",
                 [&] { role->IsetType(TypeRecord(CString(), CString(), m_bZTManaged, false)); });
    SetType(nullptr);
    MarkRelationModified();
}

void CRZRole::setZTManaged(int bManaged)
{
    IdlStubs::IReposRelationshipRole_ptr role = getIRole();
    RelationCall("IReposRelationshipRole::IsetType", [&] {
        IdlStubs::RoleType_var type = role->IgetType();
        type->serverManagedIds = bManaged != 0;
        role->IsetType(type.in());
    });
    m_bZTManaged = bManaged;
}

int CRZRole::isNew() const
{
    IdlStubs::IReposRelationshipRole_ptr role = getIRole();
    bool answer = false;
    RelationCall("IReposRelationshipRole::isNewObject", [&] { answer = role->isNewObject(); });
    return answer ? 1 : 0;
}

IdlStubs::IReposRelationshipRole_ptr CRZRole::getIRole() const
{
    if (CORBA::is_nil(m_role.in()) && m_pRelation != nullptr)
        m_role = m_pRelation->getIRole(m_strName);
    if (CORBA::is_nil(m_role.in()))
        throw CRZException(SrvlinkLoadString(IDS_REL_SERVER_UNREACHABLE));
    return m_role.in();
}

void CRZRole::setServerInterfacePtr(IdlStubs::IReposRelationshipRole_ptr role)
{
    if (!CORBA::is_nil(role))
        m_role = IdlStubs::IReposRelationshipRole::_duplicate(role);
    getIRole();
}

// Renamed on the server first (the definition drops the role, the role
// takes the name, the definition adds it again); the description is read
// back from there. A rename the server refuses leaves the role and the
// definition's map as they were.
void CRZRole::setName(const CString& strName)
{
    if (strName == m_strName)
        return;
    IdlStubs::IReposRelationshipRole_ptr role = getIRole();
    const CString strOld = m_strName;
    if (m_pRelation != nullptr) {
        m_pRelation->roleNameChanged(strOld, strName);
        try {
            m_pRelation->renameRole(strOld, strName, this);
        } catch (...) {
            m_pRelation->roleNameChanged(strName, strOld);
            throw;
        }
    }
    RelationCall("IReposRelationshipRole::IgetInstanceAttributes", [&] {
        IdlStubs::RelationshipRoleInstanceAttributes_var desc = role->IgetInstanceAttributes();
        setAttributes(&desc.in());
    });
    MarkRelationModified();
    m_strName = strName;
}
#else
CRZRoleBO* CRZRole::setRoleBOType(const CString& strName, const CString& strVersion)
{
    auto* type = new CRZRoleBO(strName, strVersion, this);
    SetType(type);
    MarkRelationModified();
    return type;
}

CRZStringData* CRZRole::setStringDataType()
{
    auto* type = new CRZStringData(this);
    SetType(type);
    MarkRelationModified();
    return type;
}

void CRZRole::removeRoleType()
{
    if (CORBA::is_nil(m_role.in()) && m_pRelation != nullptr)
        m_role = m_pRelation->getIRole(m_strName);
    if (!CORBA::is_nil(m_role.in())) {
        IdlStubs::RoleType empty;
        empty.businessObject.name = CORBA::string_dup("");
        empty.businessObject.version = CORBA::string_dup("");
        empty.attributes.length(0);
        empty.serverManagedIds = m_bZTManaged != 0;
        empty.isStringData = false;
        RelationCall("IReposRelationshipRole::IsetType", [&] { m_role->IsetType(empty); });
    }
    SetType(nullptr);
    MarkRelationModified();
}

void CRZRole::setName(const CString& strName)
{
    if (strName == m_strName)
        return;
    if (m_pRelation != nullptr) {
        m_pRelation->roleNameChanged(m_strName, strName);
        m_pRelation->MakeModified();
    }
    m_strName = strName;
}
#endif

void CRZRole::setStatusFlag(int)
{
    MarkRelationModified();
}

void CRZRole::CopyFrom(const CRZRole& source)
{
    m_strTableName = source.m_strTableName;
    m_strTableOwner = source.m_strTableOwner;
    m_strInstanceIdColumn = source.m_strInstanceIdColumn;
    m_strStatusColumn = source.m_strStatusColumn;
    m_strSPName = source.m_strSPName;
    m_strSPOwner = source.m_strSPOwner;
    m_bZTManaged = source.m_bZTManaged;
#if SUITE_EARLIER_GENERATION
    CRZRoleType* type = nullptr;
    if (dynamic_cast<const CRZStringData*>(source.m_pType) != nullptr)
        type = new CRZStringData(this);
#else
    CRZRoleBO* type = nullptr;
    if (auto* stringData = dynamic_cast<const CRZStringData*>(source.m_pType))
        stringData->CopyInto(*(type = new CRZStringData(this)));
#endif
    else if (auto* bo = dynamic_cast<const CRZRoleBO*>(source.m_pType))
        bo->CopyInto(*static_cast<CRZRoleBO*>(type = new CRZRoleBO(CString(), CString(), this)));
    SetType(type);
}

#if !SUITE_EARLIER_GENERATION
CXmlElement CRZRole::ToXml() const
{
    CXmlElement role = NewElement("role");
    role.SetAttribute("name", m_strName);
    auto* type = dynamic_cast<const CRZRoleBO*>(m_pType);
    if (type == nullptr)
        return role;
    role.AppendChild(TextElement("isZtManagedIds", BoolText(m_bZTManaged != 0)));
    role.AppendChild(TextElement("businessObject", type->getBusinessObjectName()));
    CXmlElement table = NewElement("table");
    table.SetAttribute("name", m_strTableName);
    table.AppendChild(TextElement("owner", m_strTableOwner));
    table.AppendChild(TextElement("instanceIdColumn", m_strInstanceIdColumn));
    table.AppendChild(TextElement("statusColumn", m_strStatusColumn));
    role.AppendChild(table);
    CXmlElement procedure = NewElement("storedProcedure");
    procedure.SetAttribute("name", m_strSPName);
    procedure.AppendChild(TextElement("owner", m_strSPOwner));
    role.AppendChild(procedure);
    AppendAttributes(role, type->getKeyAttributes());
    AppendAttributes(role, type->getAuxiliaryAttributes());
    return role;
}

#endif
} // namespace srvlink2
