/*
 * Records one incoming link as a link id, a source id and a source type, which are set, copied and
 * cleared together.
 */
#include <blockwright/cinlinks.h>

namespace blockwright {

CInLinks::~CInLinks() = default;

CInLinks& CInLinks::operator=(const CInLinks& other)
{
    if (this != &other) {
        m_strLinkId = other.m_strLinkId;
        m_strFromId = other.m_strFromId;
        m_strFromType = other.m_strFromType;
    }
    return *this;
}

void CInLinks::SetLink(const CString& strLinkId, const CString& strFromId, const CString& strFromType)
{
    m_strLinkId = strLinkId;
    m_strFromId = strFromId;
    m_strFromType = strFromType;
}

// False means the id did not match and the link is untouched; on a match all three fields are
// emptied, not just the one compared.
bool CInLinks::ClearIfLink(const CString& strId)
{
    if (m_strLinkId != strId)
        return false;
    Clear();
    return true;
}

bool CInLinks::ClearIfFrom(const CString& strId)
{
    if (m_strFromId != strId)
        return false;
    Clear();
    return true;
}

void CInLinks::Clear()
{
    m_strLinkId.Empty();
    m_strFromId.Empty();
    m_strFromType.Empty();
}

} // namespace blockwright
