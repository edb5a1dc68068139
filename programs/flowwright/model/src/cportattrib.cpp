// The attributes of a symbol's port.
#include <flowwrightmodel/cportattrib.h>

#include <afx/carchive.h>

namespace flowwright {

IMPLEMENT_SERIAL(CPortAttrib, CObject, 3 | VERSIONABLE_SCHEMA)

CPortAttrib::~CPortAttrib() = default;

void CPortAttrib::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        ar << static_cast<BYTE>(m_bIsInput ? 1 : 0) << static_cast<BYTE>(m_bIsServicePort ? 1 : 0)
           << m_strAcceptedSources;
    } else {
        BYTE nInput = 0;
        BYTE nService = 0;
        ar >> nInput >> nService >> m_strAcceptedSources;
        m_bIsInput = nInput != 0;
        m_bIsServicePort = nService != 0;
    }
}

} // namespace flowwright
