/*
 * Passes what a grid needs from its surroundings on to the attached document, the program-wide
 * host or the pending-path functions. The document pointer may be null: queries then answer null
 * or an empty map, and updates addressed to the document do nothing. Opening a definition and the
 * pending-path calls work without a document.
 */
#include <bowrightgrids/cdocgridhost.h>

#include <bowrightdoc/cbowrightdoc.h>
#include <bowrightdoc/cbowrighthost.h>
#include <bowrightdoc/pendingpaths.h>

#include <srvlink2/agentproperty.h>

namespace bowright {

srvlink2::CRZBusObjDef* CDocGridHost::GetDefinition()
{
    return m_pDoc ? m_pDoc->GetDefinition() : nullptr;
}

CMapStringToOb& CDocGridHost::OpenedDefinitions()
{
    return m_pDoc ? m_pDoc->GetOpenedDefinitions() : m_empty;
}

void CDocGridHost::SetModifiedFlag(BOOL bModified)
{
    if (m_pDoc)
        m_pDoc->SetModifiedFlag(bModified);
}

void CDocGridHost::RefreshTitle()
{
    if (m_pDoc)
        m_pDoc->SetTitle(nullptr);
}

void CDocGridHost::OnDefinitionTakenOver(srvlink2::CRZBusObjDef* def)
{
    // The document found for def may be this grid's own; its m_bCloseAttributes is then left as it
    // was.
    if (CBowrightDoc* other = GetBowrightHost().FindDocument(def); other != nullptr && other != m_pDoc)
        other->m_bCloseAttributes = false;
}

void CDocGridHost::OpenDefinition(srvlink2::CRZBusObjDef* def)
{
    GetBowrightHost().OpenDefinition(def);
}

void CDocGridHost::NotifyNameAdded(const CString& name)
{
    if (m_pDoc)
        m_pDoc->NotifyViews(BR_NOTIFY_NAME_ADDED, name);
}

void CDocGridHost::RegisterPendingPath(srvlink2::CRZBusObjDef* key, srvlink2::CPointerArray& path)
{
    // The path store takes over a copy of its own.
    auto* copy = new srvlink2::CPointerArray;
    copy->Append(path);
    bowright::RegisterPendingPath(copy, key);
}

void CDocGridHost::ReroutePendingPaths(srvlink2::CRZBusObjDef* def, srvlink2::CPointerArray& path)
{
    bowright::ReroutePendingPaths(def, path);
}

void CDocGridHost::UpdatePendingPathsOnOpen(srvlink2::CRZBusObjDef* def)
{
    bowright::UpdatePendingPathsOnOpen(def);
}

} // namespace bowright
