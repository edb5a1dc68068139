// The uses between business object definitions, in both directions: what a
// definition contains (to save it with them, to warn of unsaved contained
// definitions) and what contains it (to find what a change affects).
#include <srvlink2/cdatamanager.h>
#include <srvlink2/chbxdatamanager.h>
#include <srvlink2/crzbusobjdef.h>

namespace srvlink2 {
namespace {

#if SUITE_EARLIER_GENERATION
// The earlier generation has the process-wide server data manager only.
CDataManager* ManagerOf(CRZBusObjDef*)
{
    return CHbxDataManager::InitInstance();
}
#else
// The data manager of the definition's project.
CDataManager* ManagerOf(CRZBusObjDef* def)
{
    return CDataManager::InitInstance(def->GetParentProject());
}
#endif

bool UsesADefinition(const CBODefAttr* attr)
{
    return attr != nullptr && attr->m_bSimpleType == 0;
}

} // namespace

void CRZBusObjDef::WalkDependents(CPointerArray& visited)
{
    CDataManager* manager = ManagerOf(this);
    CBODefAttrArray* attrs = GetAttrs(0);
    for (INT_PTR i = 0; i < attrs->GetSize(); ++i) {
        CBODefAttr* attr = (*attrs)[i];
        if (!UsesADefinition(attr))
            continue;
        // A type that names no definition of the project is skipped.
        CRZBusObjDef* used = manager->GetBO(attr->m_strType, 0, 1);
        if (used != nullptr && !visited.Contains(used)) {
            visited.Add(used);
            used->WalkDependents(visited);
        }
    }
}

void CRZBusObjDef::GetDependentBos(CPointerArray& out, bool includeSelf)
{
    out.Add(this);
    WalkDependents(out);
    if (!includeSelf)
        out.RemoveAt(0);
}

#if !SUITE_EARLIER_GENERATION
void CRZBusObjDef::GetImmediateDependentBOs(CPointerArray& out)
{
    CDataManager* manager = ManagerOf(this);
    const CString self = name(RZ_NAME_FORM);
    CBODefAttrArray* attrs = GetAttrs(0);
    for (INT_PTR i = 0; i < attrs->GetSize(); ++i) {
        CBODefAttr* attr = (*attrs)[i];
        if (UsesADefinition(attr) && attr->m_strType != self)
            out.Add(manager->GetBO(attr->m_strType, 1, 1));
    }
}

void CRZBusObjDef::GetSuperDependentBos(CPointerArray& out, bool includeSelf)
{
    CDataManager* manager = ManagerOf(this);
    CStringList* names = manager->RefreshBONames(0);
    CPointerArray work;
    for (POSITION pos = names->GetHeadPosition(); pos != nullptr;) {
        const CString defName = names->GetNext(pos);
        work.RemoveAll();
        CRZBusObjDef* def = manager->GetBO(defName, 0, 0);
        if (def == nullptr)
            continue;
        def->GetDependentBos(work, includeSelf);
        if (work.Contains(this))
            out.Add(def);
    }
    if (includeSelf && HasChildOfType(name(RZ_NAME_FORM)))
        out.Add(this);
}

void CRZBusObjDef::GetModifiedDependentBOs(CPointerArray& out)
{
    GetDependentBos(out, true);
    for (INT_PTR i = out.GetUpperBound(); i >= 0; --i)
        if (!static_cast<CRZBusObjDef*>(out[i])->IsModified())
            out.RemoveAt(i);
}

// Through open attributes as they stand (nothing is loaded): without pOut
// true at the first modified definition; with pOut every modified one is
// collected (once per attribute that reaches it) and the walk goes on.
bool CRZBusObjDef::WalkModifiedOpen(CPointerArray& visited, CPointerArray* pOut)
{
    CDataManager* manager = ManagerOf(this);
    for (INT_PTR i = 0; i < m_aAttrs.GetSize(); ++i) {
        CBODefAttr* attr = m_aAttrs[i];
        if (!UsesADefinition(attr) || !attr->m_bOpen)
            continue;
        CRZBusObjDef* used = manager->GetBO(attr->m_strType, 0, 1);
        if (used == nullptr)
            continue;
        if (used->IsModified()) {
            if (pOut == nullptr)
                return true;
            pOut->Add(used);
        }
        if (!visited.Contains(used)) {
            visited.Add(used);
            if (used->WalkModifiedOpen(visited, pOut))
                return true;
        }
    }
    return false;
}

bool CRZBusObjDef::HasModifiedOpenDependentBOs()
{
    if (IsModified())
        return true;
    CPointerArray visited;
    visited.Add(this);
    return WalkModifiedOpen(visited, nullptr);
}

void CRZBusObjDef::GetModifiedOpenDependentBOs(CPointerArray& out)
{
    CPointerArray visited;
    WalkModifiedOpen(visited, &out);
}
#endif

#if SUITE_EARLIER_GENERATION
CRZBusObjDef* CRZBusObjDef::GetBoWithMostChildren()
{
    CDataManager* manager = CHbxDataManager::InitInstance();
#else
CRZBusObjDef* CRZBusObjDef::GetBoWithMostChildren(CString project)
{
    CDataManager* manager = CDataManager::InitInstance(project);
#endif
    CStringList* names = manager->RefreshBONames(0);
    CRZBusObjDef* best = nullptr;
    INT_PTR largest = 0;
    CPointerArray work;
    for (POSITION pos = names->GetHeadPosition(); pos != nullptr;) {
        CRZBusObjDef* def = manager->GetBO(names->GetNext(pos), 0, 0);
        if (def == nullptr)
            continue;
        def->GetDependentBos(work, true);
        if (work.GetSize() > largest) {
            best = def;
            largest = work.GetSize();
        }
        work.RemoveAll();
    }
    return best;
}

} // namespace srvlink2
