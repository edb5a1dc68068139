// The server session's services and lookups: relationship instance
// services, the translator, who uses what, loading collaborations, the
// business object formatter and definitions, and the data manager's caches.
#include "crzserver_p.h"

#include <srvlink2/cdatamanager.h>
#include <srvlink2/chbxdatamanager.h>
#include <srvlink2/crzmap.h>
#include <srvlink2/crzrelservice.h>
#include <srvlink2/crzserver.h>
#include <srvlink2/crztranslator.h>
#include <srvlink2/reporter.h>

#include "srvlinkres.h"

#include <idlorb/wire.h>

#include <afx/cptrlist.h>
#include <afx/msgbox.h>

#include <IdlStubs.hh>

#include <memory>

namespace srvlink2 {

CDataManager* CRZServer::GetDataManager()
{
#if SUITE_EARLIER_GENERATION
    // The earlier generation has one data manager for the process, the
    // server-only one: it is the data manager of its session.
    if (CHbxDataManager* manager = CHbxDataManager::dataManager; manager != nullptr && manager->GetServer() == this)
        return manager;
#endif
    return CMultiDataManager::GetDataManager(this);
}

CRZRelService* CRZServer::GetRelService()
{
    if (is_dead())
        return nullptr;
    if (m_pRelService != nullptr)
        return m_pRelService;
    IdlStubs::IRelationshipServices_var services;
    if (!CORBA::is_nil(m_pEngine.in()))
        GuardedCall("", CallVariant::ReportOnly, [&] {
            services = m_pEngine->IgetRelationshipServices(idlorb::inStr(m_strUser), idlorb::inStr(m_strPassword));
        });
    m_pRelService = new CRZRelService(this, nullptr, services.in());
    return m_pRelService;
}

#if SUITE_EARLIER_GENERATION
// The earlier generation hands out a service only with the server's
// reference: a failure is shown and gives null, and the held service stays.
CRZRelService* CRZServer::GetRelService(CRZRelationDef* pDef, int force)
{
    if (is_dead())
        return nullptr;
    if (m_pDefRelService != nullptr && force == 0)
        return m_pDefRelService;
    if (CORBA::is_nil(m_pEngine.in()))
        return nullptr;
    ServerFailure failure;
    IdlStubs::IRelationshipServices_var services;
    GuardedCall(
        "", CallVariant::IntoText,
        [&] { services = m_pEngine->IgetRelationshipServices(idlorb::inStr(m_strUser), idlorb::inStr(m_strPassword)); },
        &failure, CATCH_ALL);
    if (failure.kind == ServerFailure::System) {
        display_corba_error(*failure.AsSystem());
        return nullptr;
    }
    if (failure.kind != ServerFailure::None) {
        ReportMessage(failure.text, MB_OK);
        return nullptr;
    }
    if (CORBA::is_nil(services.in()))
        return nullptr;
    delete m_pDefRelService;
    m_pDefRelService = new CRZRelService(this, pDef, services.in());
    return m_pDefRelService;
}
#else
CRZRelService* CRZServer::GetRelService(CRZRelationDef* pDef, int force)
{
    if (is_dead())
        return nullptr;
    if (m_pDefRelService != nullptr && force == 0)
        return m_pDefRelService;
    IdlStubs::IRelationshipServices_var services;
    if (!CORBA::is_nil(m_pEngine.in()))
        GuardedCall("", CallVariant::ReportOnly, [&] {
            services = m_pEngine->IgetRelationshipServices(idlorb::inStr(m_strUser), idlorb::inStr(m_strPassword));
        });
    delete m_pDefRelService;
    m_pDefRelService = new CRZRelService(this, pDef, services.in());
    return m_pDefRelService;
}
#endif

int CRZServer::RefreshRelService()
{
    if (m_pDefRelService == nullptr || CORBA::is_nil(m_pEngine.in()))
        return 0;
    ServerFailure failure;
    IdlStubs::IRelationshipServices_var services;
    bool ok = GuardedCall(
        "", CallVariant::IntoText,
        [&] { services = m_pEngine->IgetRelationshipServices(idlorb::inStr(m_strUser), idlorb::inStr(m_strPassword)); },
        &failure, CATCH_SYSTEM | CATCH_SERVER_EXCEPTION);
    if (failure.kind == ServerFailure::System) {
        display_corba_error(*failure.AsSystem());
        return 0;
    }
    if (failure.kind == ServerFailure::ServerException) {
        ReportMessage(failure.text, MB_OK);
        return 0;
    }
    if (!ok)
        return 0;
    m_pDefRelService->SetServices(services.in());
    return 1;
}

CRZTranslator* CRZServer::IGetTranslator()
{
    if (is_dead())
        return nullptr;
    if (m_pTranslator != nullptr)
        return m_pTranslator;
    if (CORBA::is_nil(m_pUtilityService.in()))
        return nullptr;
    IdlStubs::ITranslator_var translator;
    if (!GuardedCall("", CallVariant::Display, [&] { translator = m_pUtilityService->IgetTranslator(); }))
        return nullptr;
    m_pTranslator = new CRZTranslator(name(RZ_NAME_FORM), this, translator._retn());
    return m_pTranslator;
}

int CRZServer::GetTypeOfBoundObj(CString strName)
{
    if (CORBA::is_nil(m_pSession.in()))
        return -1;
    int type = -1;
    auto contains = [&](IdlStubs::IReposStringEnum_ptr names) {
        while (names->IhasMoreElements()) {
            CORBA::String_var next = names->InextElement();
            if (strName == next.in())
                return true;
        }
        return false;
    };
    if (!GuardedCall("", CallVariant::Display, [&] {
            IdlStubs::IReposStringEnum_var collabs = m_pSession->IgetAllCollaborationNamesOnly();
            if (contains(collabs.in())) {
                type = 1;
                return;
            }
            IdlStubs::IReposStringEnum_var connectors = m_pSession->IgetAllConnectorNames();
            if (contains(connectors.in()))
                type = 0;
        }))
        return -1;
    return type;
}

int CRZServer::IloadCollaboration(const CString& strName)
{
    if (is_dead() || CORBA::is_nil(m_pEngine.in()))
        return 0;
    return GuardedCall("IloadCollaboration", CallVariant::Pattern,
                       [&] { IdlStubs::ICollaboration_var c = m_pEngine->IloadCollaboration(strName); })
               ? 1
               : 0;
}

int CRZServer::IunloadCollaboration(const CString& strName, int flag)
{
    if (is_dead() || CORBA::is_nil(m_pEngine.in()))
        return 0;
    IdlStubs::ICollaboration_var collab;
    ServerFailure failure;
    GuardedCall(
        "", CallVariant::Silent, [&] { collab = m_pEngine->IgetCollaboration(strName); }, &failure,
        CATCH_SYSTEM | CATCH_SERVER_ERROR);
    if (failure.kind == ServerFailure::System) {
        display_corba_error(*failure.AsSystem());
        return 0;
    }
    // A collaboration the server does not know is not loaded.
    if (failure.kind == ServerFailure::ServerError)
        return 1;
    return GuardedCall("IunloadCollaboration", CallVariant::Pattern,
                       [&] { m_pEngine->IunloadCollaboration(collab.in(), flag != 0); })
               ? 1
               : 0;
}

CString CRZServer::IloadBO(CString strText)
{
    if (CORBA::is_nil(m_pEngine.in()))
        throw CORBA::BAD_INV_ORDER(0, CORBA::COMPLETED_NO);
    // Failures reach the caller, who reports them.
    IdlStubs::IBOFormatter_var formatter = m_pEngine->IgetBOFormatter();
    CORBA::WString_var in = NativeToWide(strText);
    CORBA::WString_var out = formatter->Iload(in.in());
    return WideToNative(out.in());
}

CString CRZServer::IsaveBO(CString strText)
{
    if (CORBA::is_nil(m_pEngine.in()))
        return CString();
    CString result;
    if (!GuardedCall("", CallVariant::Display, [&] {
            IdlStubs::IBOFormatter_var formatter = m_pEngine->IgetBOFormatter();
            CORBA::WString_var in = NativeToWide(strText);
            CORBA::WString_var out = formatter->Isave(in.in());
            result = WideToNative(out.in());
        }))
        return CString();
    return result;
}

CStringArray* CRZServer::GetBOSpecs(CStringArray* pNames)
{
    if (CORBA::is_nil(m_pEngine.in()))
        return nullptr;
    IdlStubs::StringArray names;
    const INT_PTR count = pNames ? pNames->GetSize() : 0;
    names.length(static_cast<CORBA::ULong>(count));
    for (INT_PTR i = 0; i < count; ++i)
        names[static_cast<CORBA::ULong>(i)] = CORBA::string_dup(pNames->GetAt(i));
    auto result = std::make_unique<CStringArray>();
    ServerFailure failure;
    bool ok = GuardedCall(
        "", CallVariant::IntoText,
        [&] {
            IdlStubs::IBusObjSpecSession_var specs =
                m_pEngine->IgetBusObjSpecSession(idlorb::inStr(m_strUser), idlorb::inStr(m_strPassword));
            IdlStubs::WStringArray_var texts = specs->IgetSerialisedBusObjSpec(names);
            for (CORBA::ULong i = 0; i < texts->length(); ++i)
                result->Add(WideToNative(texts[i].in()));
        },
        &failure, CATCH_SYSTEM | CATCH_SERVER_EXCEPTION);
    if (ok && failure.kind == ServerFailure::None)
        return result.release();
    if (failure.kind == ServerFailure::System) {
        // An older server lacks the operation: say so rather than show the
        // transport's failure.
        if (CompareVersions(m_strServerVersion, "4.1.0") < 0) {
            CString message;
            message.Format(SrvlinkLoadString(IDS_INCOMPATIBLE_SERVER), "4.1.0", m_strServerVersion.GetString());
            ReportMessage(message, MB_OK);
        } else {
            display_corba_error(*failure.AsSystem());
        }
    } else if (failure.kind == ServerFailure::ServerException) {
        ReportMessage(failure.text, MB_OK);
    }
    return nullptr;
}

bool CRZServer::GetDiagramModelVersion(CString& strVersion)
{
    if (CORBA::is_nil(m_pSession.in())) {
        strVersion = "4";
        return true;
    }
    return GuardedCall("", CallVariant::Display, [&] {
        CORBA::String_var v = m_pSession->IgetModelVersion();
        strVersion = v.in();
    });
}

int CRZServer::FindConnectorsSupportBO(const CString& strBO, CArray<CString, CString&>* pConnectors)
{
    if (CORBA::is_nil(m_pSession.in()))
        return 0;
    return GuardedCall("", CallVariant::Display,
                       [&] {
                           IdlStubs::stringSeq_var names = m_pSession->IgetConnsThatSupportSpec(strBO);
                           for (CORBA::ULong i = 0; i < names->length(); ++i) {
                               CString name(names[i].in());
                               if (pConnectors)
                                   pConnectors->Add(name);
                           }
                       })
               ? 1
               : 0;
}

int CRZServer::FindCollabsUsingBO(const CString& strBO, CPtrList* pOut, CString strExcluded)
{
    if (CORBA::is_nil(m_pSession.in()))
        return 0;
    return GuardedCall("IgetCollabsAndPortsForSpec", CallVariant::Pattern,
                       [&] {
                           IdlStubs::CollabAndPortArray_var pairs = m_pSession->IgetCollabsAndPortsForSpec(strBO);
                           for (CORBA::ULong i = 0; i < pairs->length(); ++i) {
                               CString collab(pairs[i].collaborationName.in());
                               CString port(pairs[i].portName.in());
                               collab.TrimRight();
                               port.TrimRight();
                               if (collab != strExcluded && pOut)
                                   pOut->AddTail(new CollObjNamePortName(collab, port));
                           }
                       })
               ? 1
               : 0;
}

int CRZServer::IsCollaborationObj(CString strName)
{
    if (strName.IsEmpty())
        return 0;
    CDataManager* pManager = GetDataManager();
    return pManager ? pManager->IsValidObject(QVOBJ_COLLABORATION, strName) : 0;
}

CRZColObj* CRZServer::GetCollaborationObj(CString strName)
{
    if (strName.IsEmpty())
        return nullptr;
    CDataManager* pManager = GetDataManager();
    return pManager ? pManager->GetColObj(strName) : nullptr;
}

CRZOrrisantMap* CRZServer::GetNativeMap(CString strName, const char* pszVersion)
{
    if (strName.IsEmpty())
        return nullptr;
    CDataManager* pManager = GetDataManager();
    return pManager ? pManager->GetNativeMap(strName, pszVersion) : nullptr;
}

CMapStringToPtr* CRZServer::GetBODefs(int force)
{
    CDataManager* pManager = GetDataManager();
    return pManager ? pManager->GetBODefs(force) : nullptr;
}

CRZBusObjDef* CRZServer::GetBODef(CString strName)
{
    CDataManager* pManager = GetDataManager();
    return pManager ? pManager->GetBO(strName, 1, 1) : nullptr;
}

int CRZServer::FindMaps(const char* pszSource, const char* pszDestination, CList<CRZObj*, CRZObj*>* pOut)
{
    const bool source = pszSource != nullptr && *pszSource != '\0';
    const bool destination = pszDestination != nullptr && *pszDestination != '\0';
    CDataManager* pManager = GetDataManager();
    if (pManager != nullptr && pOut != nullptr && (source || destination)) {
        // A copy: a map's refresh below may list the maps again.
        MapIdentityArray identities;
        if (MapIdentityArray* listed = pManager->GetAllNativeMapNames())
            identities.Copy(*listed);
        for (INT_PTR i = 0; i < identities.GetSize(); ++i) {
            CRZMap* pMap = pManager->GetMap(identities[i].m_strName);
            if (pMap == nullptr)
                continue;
            CStringList sources;
            CStringList destinations;
            pMap->GetSourceBOs(sources);
            pMap->GetDestinationBOs(destinations);
            const bool sourceFound = source && sources.Find(pszSource) != nullptr;
            const bool destinationFound = destination && destinations.Find(pszDestination) != nullptr;
            if ((source && destination) ? (sourceFound && destinationFound) : (sourceFound || destinationFound))
                pOut->AddTail(pMap);
        }
    }
    return pOut ? static_cast<int>(pOut->GetCount()) : 0;
}

IdlStubs::ISubmission_ptr CRZServer::GetSubmissionManager()
{
    if (CORBA::is_nil(m_pSubmission.in()) && !CORBA::is_nil(m_pEngine.in()))
        m_pSubmission = m_pEngine->IgetSubmissionManager();
    return m_pSubmission.in();
}

int CRZServer::CheckAccessControlForSubmission()
{
    IdlStubs::ISubmission_ptr manager = IdlStubs::ISubmission::_nil();
    if (!GuardedCall("IgetSubmissionManager", CallVariant::Pattern, [&] { manager = GetSubmissionManager(); }))
        return 0;
    return CORBA::is_nil(manager) ? 0 : 1;
}

#if !SUITE_EARLIER_GENERATION
int CRZServer::CancelWaitingEvent(CString&, CString&, int, CString*)
{
    return 1;
}
#endif

} // namespace srvlink2
