// The data manager's collaboration templates: the project's templates listed
// from the console (a listing replaces the whole cache), new project
// templates at the location the console gives, and templates created,
// cloned, copied and deleted in the server's repository.
#include "crzserver_p.h"

#include <srvlink2/cdatamanager.h>
#include <srvlink2/consolelink.h>
#include <srvlink2/crzboref.h>
#include <srvlink2/crzglobal.h>
#include <srvlink2/crzserver.h>
#include <srvlink2/crztemplate.h>
#include <srvlink2/reporter.h>

#include "srvlinkres.h"

#include <afx/msgbox.h>
#include <utils/utilfunc.h>
#include <utils/zttemplatedomdocbase.h>

#include <IdlStubs.hh>

#include <cstring>
#include <vector>

namespace srvlink2 {

CDataManager::ObjectMap* CDataManager::GetTemplates(int force)
{
    RefreshTemplates(force);
    return &m_mapTemplates;
}

BOOL CDataManager::RefreshTemplates(int force)
{
    if (m_strProject.IsEmpty())
        return FALSE;
    if (force == 0 && !m_mapTemplates.IsEmpty())
        return TRUE;
    if (!IsConnected())
        return FALSE;
    const std::vector<ZTObject> listed = Console().listProcessTemplates(m_strProject);
    ReleaseTemplates();
    for (const ZTObject& object : listed) {
        CRZObj* cached = nullptr;
        if (!m_mapTemplates.Lookup(object.getName(), cached)) // a name listed twice keeps the first
            m_mapTemplates.SetAt(object.getName(), new CRZTemplate(object.getName(), object.getLocation()));
    }
    return TRUE;
}

CRZTemplate* CDataManager::GetTemplate(const char* pszName)
{
    RefreshTemplates(0);
    CRZObj* cached = nullptr;
    return m_mapTemplates.Lookup(pszName ? pszName : "", cached) ? static_cast<CRZTemplate*>(cached) : nullptr;
}

bool CDataManager::GetAllTemplateNames(CStringArray& names, bool refresh)
{
    names.RemoveAll();
    if (!RefreshTemplates(refresh ? 1 : 0))
        return false;
    for (POSITION pos = m_mapTemplates.GetStartPosition(); pos != nullptr;) {
        CString strName;
        CRZObj* pTemplate = nullptr;
        m_mapTemplates.GetNextAssoc(pos, strName, pTemplate);
        names.Add(strName);
    }
    return true;
}

bool CDataManager::GetAllTemplateNamesWithConvertFlag(CStringArray& names, CWordArray& flags)
{
    names.RemoveAll();
    flags.RemoveAll();
    if (m_pServer == nullptr || m_pServer->is_dead() || CORBA::is_nil(m_pServer->GetISession()))
        return false;
    IdlStubs::IReposSession_ptr session = m_pServer->GetISession();
    IdlStubs::CollabIdArray_var listed;
    if (!m_pServer->GuardedCall("GetAllTemplateNamesWithConvertFlag", CallVariant::Pattern,
                                [&] { listed = session->IgetAllCollabTemplateNames(); }))
        return false;
    for (CORBA::ULong i = 0; listed.operator->() != nullptr && i < listed->length(); ++i) {
        names.Add(listed[i].name.in());
        const bool current = std::strcmp(listed[i].version.in(), CRZGlobal::COLLAB_STRUCTURE_VERSION_3_2_0) == 0;
        flags.Add(current ? 0 : 1);
    }
    return true;
}

void CDataManager::CacheTemplate(const CString& strName, CRZTemplate* pTemplate)
{
    CRZObj* cached = nullptr;
    if (!m_mapTemplates.Lookup(strName, cached) || cached == nullptr)
        m_mapTemplates.SetAt(strName, pTemplate);
}

CRZTemplate* CDataManager::AddTemplate(const CString& strName, const CString& strVersion, const CString& strDescription,
                                       const CString& strTranLevel, const CString& strPackageName,
                                       const CString& strParent)
{
    if (!IsConnected())
        return nullptr;
    CRZObj* cached = nullptr;
    if (m_mapTemplates.Lookup(strName, cached) && cached != nullptr)
        return static_cast<CRZTemplate*>(cached);
    const CString strLocation =
        Console().getObjectLocation(m_strProject, strName, Console().typeCodes().collabTemplate);
    auto* pTemplate = new CRZTemplate(strName, strLocation);
    pTemplate->update_template(strVersion, strDescription, strTranLevel, strPackageName, strParent);
    m_mapTemplates.SetAt(strName, pTemplate);
    return pTemplate;
}

CRZTemplate* CDataManager::AddTemplate(const CString& strName, const CString& strVersion, const CString& strDescription,
                                       const CString& strTranLevel, const CMapStringToPtr& ports,
                                       const CMapStringToString& verbs, const CMapStringToString& properties)
{
    if (!ConnectionUp() || m_pServer == nullptr || CORBA::is_nil(m_pServer->GetISession()))
        return nullptr;
    IdlStubs::IReposSession_ptr session = m_pServer->GetISession();
    IdlStubs::IReposCollaborationTemplate_var created;
    const bool ok = m_pServer->GuardedCall("AddTemplate", CallVariant::Pattern, [&] {
        CORBA::WString_var description = NativeToWide(strDescription);
        created = session->IcreateCollaborationTemplate(strName);
        created->Iversion(strVersion);
        created->Idescription(description.in());
        created->ImaxTranLevel(CUtilFunc::isolation_str2int(strTranLevel));
        for (POSITION pos = ports.GetStartPosition(); pos != nullptr;) {
            CString strPort;
            void* p = nullptr;
            ports.GetNextAssoc(pos, strPort, p);
            auto* pPort = static_cast<CRZBORef*>(p);
            if (pPort == nullptr)
                continue;
            IdlStubs::IReposBusObjReference_var reference = created->IcreateEmptyBusObjRef(strPort);
            reference->IbusObjType(pPort->GetBOType());
            reference->IisRequired(pPort->IsRequired() != 0);
            reference->IconnectorName("");
            reference->IisConfigured(false);
            // The port's subscribed verbs are the entries "<port>.<n>".
            const CString strPrefix = strPort + ".";
            for (POSITION verbPos = verbs.GetStartPosition(); verbPos != nullptr;) {
                CString strKey;
                CString strVerb;
                verbs.GetNextAssoc(verbPos, strKey, strVerb);
                if (std::strncmp(strKey, strPrefix, static_cast<std::size_t>(strPrefix.GetLength())) != 0)
                    continue;
                IdlStubs::IReposBusObjSpecVerb_var verb = reference->IcreateEmptyVerb(strVerb);
                verb->IsubscribesEvents(true);
                reference->IaddVerb(verb.in());
            }
            created->IaddBusObjRef(reference.in());
        }
        IdlStubs::IReposProperty_var property = created->IcreateEmptyProperty("PropertyValues");
        for (POSITION pos = properties.GetStartPosition(); pos != nullptr;) {
            CString strKey;
            CString strValue;
            properties.GetNextAssoc(pos, strKey, strValue);
            CORBA::WString_var value = NativeToWide(strValue);
            property->IaddAttribute(strKey, 0, value.in());
        }
        created->IaddProperty(property.in());
    });
    if (!ok || CORBA::is_nil(created.in()))
        return nullptr;
    auto* pTemplate = new CRZTemplate(strName, m_pServer, created._retn());
    CacheTemplate(strName, pTemplate);
    return pTemplate;
}

CRZTemplate* CDataManager::cloneTemplate(const CString& strNewName, const CString& strDescription, CRZTemplate* pSource)
{
    if (!ConnectionUp() || pSource == nullptr || m_pServer == nullptr || CORBA::is_nil(m_pServer->GetISession()))
        return nullptr;
    IdlStubs::IReposCollaborationTemplate_ptr source = pSource->get_ptr();
    if (CORBA::is_nil(source))
        return nullptr;
    IdlStubs::IReposCollaborationTemplate_var clone;
    const bool ok = m_pServer->GuardedCall("cloneTemplate", CallVariant::Pattern, [&] {
        clone = source->Iclone(strNewName);
        CORBA::WString_var description = NativeToWide(strDescription);
        clone->Idescription(description.in());
        clone->Isave();
    });
    if (!ok || CORBA::is_nil(clone.in()))
        return nullptr;
    auto* pTemplate = new CRZTemplate(strNewName, m_pServer, clone._retn());
    CacheTemplate(strNewName, pTemplate);
    return pTemplate;
}

CRZTemplate* CDataManager::CopyTemplate(const CString& strSource, const CString& strNewName,
                                        const CString& strDescription)
{
    CRZTemplate* pSource = GetTemplate(strSource);
    return pSource ? CopyTemplateText(pSource, strNewName, strDescription) : nullptr;
}

CRZTemplate* CDataManager::CopyTemplateFromAnotherServer(CDataManager* pSource, const CString& strSource,
                                                         const CString& strNewName)
{
    CRZTemplate* pTemplate = pSource ? pSource->GetTemplate(strSource) : nullptr;
    return pTemplate ? CopyTemplateText(pTemplate, strNewName, CString()) : nullptr;
}

CRZTemplate* CDataManager::CopyTemplateText(CRZTemplate* pSource, const CString& strNewName,
                                            const CString& strDescription)
{
    CString strText; // UTF-8, as the template reads it
    if (!pSource->IgetXMLTemplate(strText, false) || strText.IsEmpty())
        return nullptr;
    CZTTemplateDOMDocBase document;
    if (!document.SetDOMDocumentFromBuffer(reinterpret_cast<const unsigned char*>(strText.GetString()),
                                           strText.GetLength(), true))
        return nullptr;
    document.RenameTemplateName(strNewName);
    CString strCopy;
    if (!document.PrintDocumentToString(strCopy, true))
        return nullptr;

    CRZObj* before = nullptr;
    const bool bWasCached = m_mapTemplates.Lookup(strNewName, before) && before != nullptr;
    CRZTemplate* pTemplate = AddTemplate(strNewName, "1.0.0", strDescription, "", "", "");
    if (pTemplate == nullptr) {
        CString strMessage;
        strMessage.Format(SrvlinkLoadString(IDS_TEMPLATE_COPY_FAILED), strNewName.GetString());
        ReportMessage(strMessage, MB_OK);
        return nullptr;
    }
    if (pTemplate->IsetXMLTemplate(strCopy, false) && pTemplate->Isave() != 0)
        return pTemplate;
    // A copy whose text could not be stored is no copy: the template this
    // call added goes again (one that was cached before stays).
    if (!bWasCached) {
        m_mapTemplates.RemoveKey(strNewName);
        delete pTemplate;
    }
    return nullptr;
}

BOOL CDataManager::DeleteTemplate(const CString& strName, int onServer)
{
    if (!ConnectionUp())
        return FALSE;
    CRZObj* cached = nullptr;
    if (!m_mapTemplates.Lookup(strName, cached))
        return TRUE;
    if (onServer != 0) {
        if (m_pServer == nullptr || CORBA::is_nil(m_pServer->GetISession()))
            return FALSE;
        IdlStubs::IReposSession_ptr session = m_pServer->GetISession();
        if (!m_pServer->GuardedCall("DeleteTemplate", CallVariant::Pattern,
                                    [&] { session->IdeleteCollaborationTemplate(strName); }))
            return FALSE;
    }
    m_mapTemplates.RemoveKey(strName);
    delete cached;
    return TRUE;
}

void CDataManager::ReleaseTemplates()
{
    for (POSITION pos = m_mapTemplates.GetStartPosition(); pos != nullptr;) {
        CString strName;
        CRZObj* pTemplate = nullptr;
        m_mapTemplates.GetNextAssoc(pos, strName, pTemplate);
        delete pTemplate;
    }
    m_mapTemplates.RemoveAll();
}

} // namespace srvlink2
