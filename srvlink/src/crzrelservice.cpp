// The relationship instance service's hold on its server object.
#include <srvlink2/crzrelservice.h>
#include <srvlink2/crzserver.h>
#include <srvlink2/crztranslator.h>

namespace srvlink2 {

IMPLEMENT_DYNAMIC(CRZRelService, CRZObj)
IMPLEMENT_DYNAMIC(CRZTranslator, CRZObj)

CRZRelService::CRZRelService(CRZServer* pServer, CRZRelationDef* pDef, IdlStubs::IRelationshipServices_ptr services)
    : CRZObj("", pServer, RZ_STATE_BOUND),
      m_pSession(pServer),
      m_pDef(pDef),
      m_services(IdlStubs::IRelationshipServices::_duplicate(services))
{}

CRZRelService::~CRZRelService()
{
    // A retrieval still running was given up: let it end on its own.
    if (m_worker.joinable())
        m_worker.detach();
}

void CRZRelService::SetServices(IdlStubs::IRelationshipServices_ptr services)
{
    m_services = IdlStubs::IRelationshipServices::_duplicate(services);
}

void CRZRelService::ReleaseServices()
{
    m_services = IdlStubs::IRelationshipServices::_nil();
}

CRZTranslator::CRZTranslator(const char* pszName, CRZServer* pServer, IdlStubs::ITranslator_ptr translator)
    : CRZObj(pszName, pServer, RZ_STATE_BOUND),
      m_translator(translator)
{}

CRZTranslator::~CRZTranslator() = default;

} // namespace srvlink2
