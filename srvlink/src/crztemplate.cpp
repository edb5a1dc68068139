// A collaboration template's name and server object.
#include <srvlink2/crzserver.h>
#include <srvlink2/crztemplate.h>

namespace srvlink2 {

IMPLEMENT_DYNAMIC(CRZTemplate, CRZObj)

CRZTemplate::CRZTemplate(const CString& strName, CRZObj* pParent, IdlStubs::IReposCollaborationTemplate_ptr ref)
    : CRZObj(strName, dynamic_cast<CRZServer*>(pParent), RZ_STATE_BOUND),
      m_pRef(ref)
{}

CRZTemplate::CRZTemplate(const CString& strName, const CString& strLocation) : CRZObj(strName, strLocation) {}

CRZTemplate::CRZTemplate() : CRZObj("", nullptr, RZ_STATE_BOUND) {}

CRZTemplate::~CRZTemplate()
{
    if (!CORBA::is_nil(m_pRef))
        CORBA::release(m_pRef);
}

} // namespace srvlink2
