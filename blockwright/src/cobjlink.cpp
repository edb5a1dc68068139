// Links.
#include <blockwright/cobjlink.h>
#include <blockwright/objecttypes.h>

namespace blockwright {

IMPLEMENT_DYNAMIC(CObjLink, CActivityObject)

CObjLink::CObjLink(const CString& strId, const CString& strOwnerId, const CString& strSourceId,
                   const CString& strTargetId)
    : CActivityObject(strId, strOwnerId),
      m_strSourceId(strSourceId),
      m_strTargetId(strTargetId)
{
    m_nObjType = OBJ_LINK;
}

CString CObjLink::GetOtherEnd(const CString& strId) const
{
    if (strId == m_strSourceId)
        return m_strTargetId;
    if (strId == m_strTargetId)
        return m_strSourceId;
    return CString();
}

bool CObjLink::WriteXml(xercesc::DOMDocument** ppDoc, xercesc::DOMElement* pParent, CActivityGraph*, POINT)
{
    return ppDoc != nullptr && *ppDoc != nullptr && pParent != nullptr;
}

} // namespace blockwright
