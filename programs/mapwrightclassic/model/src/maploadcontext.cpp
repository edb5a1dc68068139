/*
 * Holds the state that a map's objects share while one archive is read or written, reached through
 * the archive's m_pContext: an index of attributes by path, a reusable path buffer and the schema.
 */
#include <mapwrightclassicmodel/cdataflow.h>
#include <mapwrightclassicmodel/cobjmapbodef.h>
#include <mapwrightclassicmodel/maploadcontext.h>

#include <afx/carchive.h>

namespace mapwrightclassic {

bool MapLoadContext::AttachFlow(CDataFlow& flow)
{
    CObjMapBODefAttr* pSource = m_attrsByPath.Find(flow.m_strSourcePath);
    CObjMapBODefAttr* pDest = pSource ? m_attrsByPath.Find(flow.m_strDestPath) : nullptr;
    // Both paths are looked up before anything changes, so a failed call leaves the flow's
    // pointers and both attributes' flow lists as they were.
    if (pDest == nullptr)
        return false;
    flow.m_pSource = pSource;
    flow.m_pDest = pDest;
    flow.m_pSource->AddFlowOut(&flow);
    flow.m_pDest->AddFlowIn(&flow);
    return true;
}

const CString& MapLoadContext::PathOf(const CObjMapBODefAttr* pAttr, const CString& text)
{
    if (pAttr == nullptr)
        return text;
    m_pathBuffer.Empty();
    pAttr->AppendPath(m_pathBuffer, false, false);
    // The next call with an attribute overwrites this buffer, so use the reference before then.
    return m_pathBuffer;
}

void MapLoadContext::WriteOwned(CArchive& ar, const CObject* pOb)
{
    if (pOb != nullptr)
        ar.WriteNewObject(pOb);
    else
        ar.WriteObject(nullptr);
}

MapLoadContext* MapLoadContext::Of(CArchive& ar)
{
    return static_cast<MapLoadContext*>(ar.m_pContext);
}

UINT MapLoadContext::SchemaOf(CArchive& ar)
{
    const MapLoadContext* pContext = Of(ar);
    // An archive without a context counts as schema 3.
    return pContext ? pContext->m_nSchema : 3;
}

} // namespace mapwrightclassic
