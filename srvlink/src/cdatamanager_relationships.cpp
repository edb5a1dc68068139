// The data manager's relationship definitions: listed from the console
// (listings only add; each definition reads its own document), new
// definitions at the place the console gives, copies made on the server,
// renames and deletions that the console hears of, and the server's global
// relationship defaults and definition states.
#include "cdatamanager_p.h"
#include "crzserver_p.h"

#include <srvlink2/cdatamanager.h>
#include <srvlink2/consolelink.h>
#include <srvlink2/crzexception.h>
#include <srvlink2/crzglobal.h>
#include <srvlink2/crzrelationdef.h>
#include <srvlink2/crzserver.h>
#include <srvlink2/reporter.h>
#include <srvlink2/ztcommsexception.h>

#include "srvlinkres.h"

#include <afx/cexception.h>
#include <afx/msgbox.h>

#include <IdlStubs.hh>

#include <memory>

namespace srvlink2 {
namespace {

#if !SUITE_EARLIER_GENERATION
// The text without its last path component: cut at the last separator
// (the console's locations use either kind); a text without one stays.
CString WithoutLastComponent(const CString& strPath)
{
    const int at = std::max(strPath.ReverseFind('\\'), strPath.ReverseFind('/'));
    return at >= 0 ? strPath.Left(at) : strPath;
}
#endif

#if !SUITE_EARLIER_GENERATION
// The message of a relationship document that could not be read: its path
// and the reason (without a full stop of its own).
CString UnreadableText(const CString& strPath, CString strReason)
{
    strReason.Trim();
    while (!strReason.IsEmpty() && strReason[strReason.GetLength() - 1] == '.')
        strReason = strReason.Left(strReason.GetLength() - 1);
    CString text = SrvlinkLoadString(IDS_REL_UNREADABLE);
    const int first = text.Find("%s");
    if (first < 0)
        return text;
    text = text.Left(first) + strPath + text.Mid(first + 2);
    const int second = text.Find("%s", first + strPath.GetLength());
    if (second >= 0)
        text = text.Left(second) + strReason + text.Mid(second + 2);
    return text;
}
#endif

CString NameText(unsigned nId, const CString& strName)
{
    CString text;
    text.Format(SrvlinkLoadString(nId), strName.GetString());
    return text;
}

} // namespace

CStringList* CDataManager::RefreshRelationshipDefinitions(int force)
{
    if (force == 0 && m_bRelationshipsLoaded != 0)
        return &m_lstRelationshipNames;
#if SUITE_EARLIER_GENERATION
    // The earlier generation reads no relationship documents: its
    // definitions are the server's, which its server data manager lists.
    return &m_lstRelationshipNames;
#else
    if (m_strProject.IsEmpty() || !IsConnected())
        return &m_lstRelationshipNames;
    const std::vector<ZTObject> listed = Console().listRelationships(m_strProject);
    for (const ZTObject& object : listed) {
        void* cached = nullptr;
        if (m_mapRelationshipDefs.Lookup(object.getName(), cached) && cached != nullptr)
            continue;
        auto* pDef = new CRZRelationDef(object.getName(), object.getLocation());
#if !SUITE_EARLIER_GENERATION
        pDef->SetParentProject(m_strProject);
#endif
        // A definition whose document cannot be read is listed all the same:
        // the editor shows it and can write it anew, into the project's
        // folder (the listed location names the document). The person is
        // told which document and why.
        CString strUnread;
        try {
            pDef->FromXml(object.getLocation());
        } catch (CException* e) {
            char szReason[512] = "";
            if (!e->GetErrorMessage(szReason, sizeof szReason))
                szReason[0] = '\0';
            e->Delete();
            strUnread = UnreadableText(object.getLocation(), szReason);
        } catch (const CRZException& e) {
            strUnread = e.getExceptionStr();
        }
        if (!strUnread.IsEmpty()) {
            if (!pDef->isGlobal())
                pDef->SetLocation(WithoutLastComponent(WithoutLastComponent(object.getLocation())));
            ReportMessage(strUnread + " " + SrvlinkLoadString(IDS_REL_LISTED_EMPTY), MB_OK | MB_ICONEXCLAMATION);
        }
        m_mapRelationshipDefs.SetAt(object.getName(), pDef);
        m_lstRelationshipNames.AddTail(object.getName());
    }
    m_bRelationshipsLoaded = 1;
    return &m_lstRelationshipNames;
#endif
}

CMapStringToPtr* CDataManager::GetRelationshipDefs(int force)
{
    RefreshRelationshipDefinitions(force);
    return &m_mapRelationshipDefs;
}

CRZRelationDef* CDataManager::GetRelationshipDef(const CString& strName)
{
    void* cached = nullptr;
    return m_mapRelationshipDefs.Lookup(strName, cached) ? static_cast<CRZRelationDef*>(cached) : nullptr;
}

CRZRelationDef* CDataManager::AddRelationshipDef(const CString& strName)
{
    void* cached = nullptr;
    if (m_mapRelationshipDefs.Lookup(strName, cached))
        throw CRZDuplicateEntityException(NameText(IDS_REL_DUPLICATE_RELATIONSHIP, strName));
    auto pDef = std::make_unique<CRZRelationDef>(strName, kNewVersion, IdlStubs::IReposRelationshipDefinition::_nil(),
                                                 m_pServer);
#if !SUITE_EARLIER_GENERATION
    // The console names the definition's file; the definition keeps the
    // project folder, two levels up.
    const CString strLocation =
        Console().getObjectLocation(m_strProject, strName, Console().typeCodes().staticRelationship);
    pDef->SetLocation(WithoutLastComponent(WithoutLastComponent(strLocation)));
    // It belongs to the manager's project, as the listed ones do.
    pDef->SetParentProject(m_strProject);
#endif
    m_mapRelationshipDefs.SetAt(strName, pDef.get());
    m_lstRelationshipNames.AddTail(strName);
    return pDef.release();
}

CRZRelationDef* CDataManager::AddRelationshipDef(CRZRelationDef* pSource, const CString& strNewName)
{
    if (pSource == nullptr || m_pServer == nullptr || CORBA::is_nil(m_pServer->GetISession()))
        return nullptr;
    IdlStubs::IReposSession_ptr session = m_pServer->GetISession();
    CRZRelationDef* pDef = nullptr;
    bool bCached = false;
    const bool ok = m_pServer->GuardedCall("AddRelationshipDef", CallVariant::Pattern, [&] {
        IdlStubs::BOId source;
        source.name = CORBA::string_dup(pSource->name(RZ_NAME_FORM));
        source.version = CORBA::string_dup(kNewVersion);
        IdlStubs::RelationshipDefinitionInstanceAttributes_var desc =
            session->IgetRelationshipDefinitionDescription(source);
        desc->name = CORBA::string_dup(strNewName);
        pDef = new CRZRelationDef(strNewName, kNewVersion, desc.in(), m_pServer);
        pDef->MakeNew();
        m_mapRelationshipDefs.SetAt(strNewName, pDef);
        m_lstRelationshipNames.AddTail(strNewName);
        bCached = true;
        // The copy's roles keep their types; the tables and procedures of
        // the source are not the copy's.
        for (CORBA::ULong i = 0; i < desc->roles.length(); ++i) {
            IdlStubs::RelationshipRoleInstanceAttributes& role = desc->roles[i];
            role.storage.table.owner = CORBA::string_dup("");
            role.storage.table.name = CORBA::string_dup("");
            role.storage.instanceIdColumn = CORBA::string_dup("");
            role.storage.statusColumn = CORBA::string_dup("");
            role.storedProcedure.owner = CORBA::string_dup("");
            role.storedProcedure.name = CORBA::string_dup("");
            pDef->createRole(role);
        }
        IdlStubs::IReposRelationshipDefinition_var created = session->IcreateRelationshipDefinition(desc.in());
        pDef->setServerInterfacePtr(created.in());
    });
    if (ok && pDef != nullptr)
        return pDef;
    if (bCached)
        DropRelationshipDef(strNewName);
    else
        delete pDef;
    return nullptr;
}

void CDataManager::DropRelationshipDef(const CString& strName)
{
    void* cached = nullptr;
    if (!m_mapRelationshipDefs.Lookup(strName, cached))
        return;
    m_mapRelationshipDefs.RemoveKey(strName);
    RemoveName(m_lstRelationshipNames, strName);
    delete static_cast<CRZRelationDef*>(cached);
}

#if !SUITE_EARLIER_GENERATION
BOOL CDataManager::DeleteRelationshipDef(const CString& strName, bool bKeep, bool bNotify)
{
    CRZRelationDef* pDef = GetRelationshipDef(strName);
    if (pDef == nullptr)
        return FALSE;
    if (!pDef->IsNew() && bKeep && static_cast<int>(pDef->GetObjectState()) == 3) { // running
        ReportMessage(NameText(IDS_REL_DELETE_RUNNING, pDef->name(RZ_NAME_FORM)), MB_OK);
        return FALSE;
    }
    if (!bKeep) {
        m_mapRelationshipDefs.RemoveKey(strName);
        RemoveName(m_lstRelationshipNames, strName);
    }
    if (bNotify) {
        // The console may have the definition under either kind; a failed
        // notice does not stop the deletion.
        const ConsoleTypeCodes codes = Console().typeCodes();
        for (const long kind :
             {static_cast<long>(codes.staticRelationship), static_cast<long>(codes.dynamicRelationship)}) {
            try {
                Console().objectDeleted(m_strProject, strName, kind);
            } catch (ZtCommsException* e) {
                SetLastCommsError(e->getMessage());
                delete e;
            }
        }
    }
    if (!bKeep)
        delete pDef;
    return TRUE;
}

bool CDataManager::RenameRelationship(const CString& strOld, const CString& strNew)
{
    if (!DeleteRelationshipDef(strOld, true, true))
        return false;
    CRZRelationDef* pDef = GetRelationshipDef(strOld);
    if (pDef == nullptr)
        return false;
    RemoveName(m_lstRelationshipNames, strOld);
    m_lstRelationshipNames.AddTail(strNew);
    pDef->name(strNew);
    pDef->Save();
    m_mapRelationshipDefs.RemoveKey(strOld);
    m_mapRelationshipDefs.SetAt(strNew, pDef);
    return true;
}
#endif

void CDataManager::RelNameChanged(const CString& strOld, const CString& strNew)
{
    if (strOld == strNew)
        return;
    void* cached = nullptr;
    if (m_mapRelationshipDefs.Lookup(strNew, cached))
        throw CRZDuplicateEntityException(NameText(IDS_REL_NAME_TAKEN, strNew));
    if (m_mapRelationshipDefs.Lookup(strOld, cached)) {
        m_mapRelationshipDefs.RemoveKey(strOld);
        m_mapRelationshipDefs.SetAt(strNew, cached);
    }
}

void CDataManager::ReleaseRelationshipDefs()
{
    for (POSITION pos = m_mapRelationshipDefs.GetStartPosition(); pos != nullptr;) {
        CString strName;
        void* pDef = nullptr;
        m_mapRelationshipDefs.GetNextAssoc(pos, strName, pDef);
        delete static_cast<CRZRelationDef*>(pDef);
    }
    m_mapRelationshipDefs.RemoveAll();
    m_lstRelationshipNames.RemoveAll();
    m_bRelationshipsLoaded = 0;
}

CRZRelGlobalDefaults* CDataManager::GetRelGlobalDefs(int force)
{
    if (m_pServer == nullptr || m_pServer->is_dead() || CORBA::is_nil(m_pServer->GetISession()))
        return nullptr;
    if (force == 0 && m_pRelGlobalDefaults != nullptr)
        return m_pRelGlobalDefaults;
    delete m_pRelGlobalDefaults;
    m_pRelGlobalDefaults = nullptr;
    IdlStubs::IReposSession_ptr session = m_pServer->GetISession();
    IdlStubs::IReposRelationshipDefinitionGlobalDefaults_var defaults;
    // Only defaults the server handed out count (an information answer
    // gives none).
    m_pServer->GuardedCall("GetRelGlobalDefs", CallVariant::Pattern,
                           [&] { defaults = session->IgetRelationshipDefinitionGlobalDefaults(); });
    if (CORBA::is_nil(defaults.in()))
        return nullptr;
    try {
        m_pRelGlobalDefaults = new CRZRelGlobalDefaults(defaults.in());
    } catch (const CRZException&) {
        return nullptr; // the defaults could not be read
    }
    return m_pRelGlobalDefaults;
}

long CDataManager::IgetRelationshipState(CString strName, CString strVersion)
{
    if (m_pServer == nullptr || CORBA::is_nil(m_pServer->GetISession()))
        return 0;
    IdlStubs::IReposSession_ptr session = m_pServer->GetISession();
    CORBA::Long state = 0;
    m_pServer->GuardedCall("IgetRelationshipState", CallVariant::Quiet, [&] {
        IdlStubs::BOId id;
        id.name = CORBA::string_dup(strName);
        id.version = CORBA::string_dup(strVersion);
        state = session->IgetRelationshipDefinitionState(id);
    });
    return state == CRZGlobal::STATUS_ACTIVE ? 1 : 0;
}

} // namespace srvlink2
