// The attributes of a symbol's port and their archive form.
#include <suitecomponentdata/cportattribdata.h>

#include <afx/carchive.h>

namespace suite {

void CPortAttribData::SerializeAttrib(CArchive& ar)
{
    if (ar.IsStoring()) {
        ar << static_cast<BYTE>(m_bIsInput ? 1 : 0) << static_cast<BYTE>(m_bIsServicePort ? 1 : 0)
           << m_strAcceptedSources;
        return;
    }
    BYTE nInput = 0;
    BYTE nService = 0;
    ar >> nInput >> nService >> m_strAcceptedSources;
    m_bIsInput = nInput != 0;
    m_bIsServicePort = nService != 0;
}

} // namespace suite
