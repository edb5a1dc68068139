// The data manager's collaborations: listed from the server's repository
// (listings only add), created there from a template, and deleted there
// unless they run.
#include "crzserver_p.h"

#include <srvlink2/cdatamanager.h>
#include <srvlink2/crzcolobj.h>
#include <srvlink2/crzserver.h>
#include <srvlink2/reporter.h>

#include "srvlinkres.h"

#include <afx/msgbox.h>

#include <IdlStubs.hh>

namespace srvlink2 {
namespace {

// The server's own collaboration, which the tools never show.
constexpr const char* kEmailCollaboration = "EmailCollaboration";

} // namespace

CDataManager::ObjectMap* CDataManager::GetCollaborations(int force)
{
    RefreshCollaborations(force);
    return &m_mapCollaborations;
}

CStringList* CDataManager::RefreshCollaborations(int force)
{
    if (m_strProject.IsEmpty())
        return nullptr;
    if (force == 0 && !m_lstCollaborationNames.IsEmpty())
        return &m_lstCollaborationNames;
    if (!IsConnected())
        return nullptr;
    return ListServerCollaborations();
}

CStringList* CDataManager::ListServerCollaborations()
{
    if (m_pServer == nullptr || CORBA::is_nil(m_pServer->GetISession()))
        return nullptr;
    IdlStubs::IReposSession_ptr session = m_pServer->GetISession();
    IdlStubs::CollabIdArray_var listed;
    if (!m_pServer->GuardedCall("RefreshCollaborations", CallVariant::Pattern,
                                [&] { listed = session->IgetAllCollaborationNames(); }))
        return nullptr;
    for (CORBA::ULong i = 0; listed.operator->() != nullptr && i < listed->length(); ++i) {
        const CString strName = listed[i].name.in();
        if (strName == kEmailCollaboration)
            continue;
        CRZObj* cached = nullptr;
        if (m_mapCollaborations.Lookup(strName, cached) && cached != nullptr)
            continue;
        m_mapCollaborations.SetAt(strName, new CRZColObj(strName, m_pServer));
        m_lstCollaborationNames.AddTail(strName);
    }
    return &m_lstCollaborationNames;
}

CRZColObj* CDataManager::GetColObj(const char* pszName)
{
    RefreshCollaborations(0);
    CRZObj* cached = nullptr;
    return m_mapCollaborations.Lookup(pszName ? pszName : "", cached) ? static_cast<CRZColObj*>(cached) : nullptr;
}

CRZColObj* CDataManager::CreateColObj(const char* pszTemplate, const char* pszName)
{
    if (m_pServer == nullptr || m_pServer->is_dead() || CORBA::is_nil(m_pServer->GetISession()))
        return nullptr;
    const char* name = pszName ? pszName : "";
    const char* templateName = pszTemplate ? pszTemplate : "";
    IdlStubs::IReposSession_ptr session = m_pServer->GetISession();
    if (!m_pServer->GuardedCall("Create Collaboration", CallVariant::Pattern, [&] {
            IdlStubs::IReposCollaboration_var created = session->IcreateCollaboration(name, templateName);
            created->Iversion("1.0.0");
            created->Isave();
        }))
        return nullptr;
    auto* pObject = new CRZColObj(name, m_pServer);
    AddColObj(pObject);
    return pObject;
}

void CDataManager::AddColObj(CRZColObj* pObject)
{
    if (pObject == nullptr)
        return;
    const CString strName = pObject->name(RZ_NAME_FORM);
    CRZObj* cached = nullptr;
    if (m_mapCollaborations.Lookup(strName, cached) && cached != nullptr)
        return; // the cached object stays; the one given is not the cache's
    m_mapCollaborations.SetAt(strName, pObject);
    m_lstCollaborationNames.AddTail(strName);
}

CRZColObj* CDataManager::AddColObj(const char* pszTemplate, const char* pszName)
{
    CRZColObj* pObject = CreateColObj(pszTemplate, pszName);
    if (pObject != nullptr)
        AddColObj(pObject);
    return pObject;
}

BOOL CDataManager::DeleteColObj(const char* pszName, int onServer)
{
    if (m_pServer == nullptr || m_pServer->is_dead())
        return FALSE;
    const CString strName = pszName ? pszName : "";
    CRZObj* cached = nullptr;
    m_mapCollaborations.Lookup(strName, cached);
    if (onServer != 0) {
        // The run state as the engine has it now, not as last read.
        if (cached != nullptr)
            static_cast<CRZColObj*>(cached)->IcollaborationState();
        const int state = cached != nullptr ? static_cast<int>(cached->GetObjectState()) : 0;
        if (state == 3 || state == 2) { // running or paused
            CString strMessage;
            strMessage.Format(SrvlinkLoadString(IDS_COLLAB_DELETE_RUNNING), cached->name(RZ_NAME_FORM).GetString());
            ReportMessage(strMessage, MB_OK);
            return FALSE;
        }
        if (CORBA::is_nil(m_pServer->GetISession()))
            return FALSE;
        IdlStubs::IReposSession_ptr session = m_pServer->GetISession();
        if (!m_pServer->GuardedCall("DeleteColObj", CallVariant::Pattern,
                                    [&] { session->IdeleteCollaboration(strName); }))
            return FALSE;
    }
    if (cached == nullptr)
        return TRUE;
    m_mapCollaborations.RemoveKey(strName);
    RemoveName(m_lstCollaborationNames, strName);
    delete cached;
    return TRUE;
}

void CDataManager::ReleaseCollaborations()
{
    for (POSITION pos = m_mapCollaborations.GetStartPosition(); pos != nullptr;) {
        CString strName;
        CRZObj* pObject = nullptr;
        m_mapCollaborations.GetNextAssoc(pos, strName, pObject);
        delete pObject;
    }
    m_mapCollaborations.RemoveAll();
    m_lstCollaborationNames.RemoveAll();
}

} // namespace srvlink2
