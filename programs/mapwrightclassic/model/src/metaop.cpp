/*
 * Stores, copies and reconnects an attribute's operation and its inputs. An input is archived as
 * its source's path, not as a pointer, and reading restores just that path and the two delimiters.
 * Resolve must therefore run later, when the attributes are indexed and the incoming flows
 * attached, to set m_pSource.
 */
#include <mapwrightclassicmodel/cdataflow.h>
#include <mapwrightclassicmodel/cobjmapbodef.h>
#include <mapwrightclassicmodel/maploadcontext.h>
#include <mapwrightclassicmodel/metaop.h>

#include "blockcache_p.h"

#include <afx/carchive.h>
#include <mapwrightclassicmodel/attrpathindex.h>
#include <afx/cobarray.h>

namespace mapwrightclassic {

IMPLEMENT_SERIAL(MetaOp, CObject, 0)
IMPLEMENT_SERIAL(MetaAttr, CObject, 0)

void* MetaAttr::operator new(std::size_t nSize)
{
    return BlocksOf<MetaAttr>().Allocate(nSize);
}

void MetaAttr::operator delete(void* p, std::size_t nSize) noexcept
{
    BlocksOf<MetaAttr>().Free(p, nSize);
}

void MetaOp::Serialize(CArchive& ar)
{
    if (ar.IsStoring())
        ar << m_nKind << m_strText1 << m_strText2 << m_strText3 << m_nSplitPos;
    else
        ar >> m_nKind >> m_strText1 >> m_strText2 >> m_strText3 >> m_nSplitPos;
}

void MetaOp::Copy(const MetaOp& other)
{
    m_nKind = other.m_nKind;
    m_strText1 = other.m_strText1;
    m_strText2 = other.m_strText2;
    m_strText3 = other.m_strText3;
    m_nSplitPos = other.m_nSplitPos;
}

void MetaAttr::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        // The path of a connected source takes precedence; the stored text is written only while
        // m_pSource is null.
        if (MapLoadContext* pContext = MapLoadContext::Of(ar))
            ar << pContext->PathOf(m_pSource, m_strSourcePath);
        else
            ar << (m_pSource ? m_pSource->GetPath(false, false) : m_strSourcePath);
        ar << m_strDelim1 << m_strDelim2;
    } else {
        ar >> m_strSourcePath >> m_strDelim1 >> m_strDelim2;
    }
}

void MetaAttr::Copy(const MetaAttr& other)
{
    // The copy refers to the same source attribute as the original, not to a duplicate of it.
    m_pSource = other.m_pSource;
    m_strSourcePath = other.m_strSourcePath;
    m_strDelim1 = other.m_strDelim1;
    m_strDelim2 = other.m_strDelim2;
}

bool MetaAttr::Resolve(const AttrPathIndex& registry, const CObArray& flowsIn, INT_PTR nPos)
{
    if (CObjMapBODefAttr* pAttr = registry.Find(m_strSourcePath)) {
        m_pSource = pAttr;
        return true;
    }
    // Fallback by position: if "ObjIn.Renamed" at nPos 1 is not indexed and flow 1 starts at
    // ObjIn.Last, the input takes that attribute.
    if (nPos >= 0 && nPos < flowsIn.GetSize()) {
        auto* pFlow = DYNAMIC_DOWNCAST(CDataFlow, flowsIn.GetAt(nPos));
        if (pFlow && pFlow->m_pSource && pFlow->m_pDest) {
            m_pSource = pFlow->m_pSource;
            // The text follows the new source, so a later lookup by path no longer searches for
            // the lost one.
            m_strSourcePath = m_pSource->GetPath(false, false);
            return true;
        }
    }
    return false;
}

} // namespace mapwrightclassic
