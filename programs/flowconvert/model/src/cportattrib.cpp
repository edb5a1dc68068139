// The ports' attributes and their four kinds.
#include <flowconvertmodel/cportattrib.h>

#include <diagramkit/odcomponent.h>

namespace flowconvert {

IMPLEMENT_SERIAL(CPortAttrib, CObject, 1)
IMPLEMENT_SERIAL(CPortAttribIn, CPortAttrib, 1)
IMPLEMENT_SERIAL(CPortAttribOut, CPortAttrib, 1)
IMPLEMENT_SERIAL(CPortAttribServiceOut, CPortAttrib, 1)
IMPLEMENT_SERIAL(CPortAttribServiceIn, CPortAttrib, 1)

CPortAttrib::~CPortAttrib() = default;

void CPortAttrib::Serialize(CArchive& ar)
{
    SerializeAttrib(ar);
}

CPortAttribIn::CPortAttribIn()
{
    m_bIsInput = true;
    // The names are separated by spaces, and both end nodes are left out. The service input's list
    // further down names Action alone.
    m_strAcceptedSources = "Start Action ServiceCall SubDiagram Iterator";
}

CPortAttribServiceOut::CPortAttribServiceOut()
{
    m_bIsServicePort = true;
}

CPortAttribServiceIn::CPortAttribServiceIn()
{
    m_bIsInput = true;
    m_bIsServicePort = true;
    m_strAcceptedSources = "Action";
}

CPortAttrib* GetPortAttrib(const CODPortComponent* pPort)
{
    // A null port, a port without a user object and one whose user object is of another class all
    // give null, so a caller needs a single test.
    return pPort != nullptr ? dynamic_cast<CPortAttrib*>(pPort->GetUserObject()) : nullptr;
}

} // namespace flowconvert
