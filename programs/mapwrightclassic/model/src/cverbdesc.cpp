#include <mapwrightclassicmodel/cobjmapbodef.h>
#include <mapwrightclassicmodel/cverbdesc.h>
#include <mapwrightclassicmodel/maploadcontext.h>

#include <afx/carchive.h>

namespace mapwrightclassic {

IMPLEMENT_SERIAL(CVerbDesc, CObject, 0)

void CVerbDesc::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        ar << m_strType << m_strComment << m_strCode;
        return;
    }
    ar >> m_strType >> m_strComment >> m_strCode;
    // Applied at once to the attribute of that name; an unknown one is skipped.
    if (MapLoadContext* pContext = MapLoadContext::Of(ar)) {
        if (CObjMapBODefAttr* pAttr = pContext->m_attrsByPath.Find(m_strType)) {
            pAttr->m_strComments = m_strComment;
            pAttr->SetCode(m_strCode);
        }
    }
}

} // namespace mapwrightclassic
