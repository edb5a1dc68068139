/*
 * Keeps a path of definitions for each registered one, in which every entry is contained in the
 * next and the last is the owner. Documents ask IsInPendingPath whether to show themselves as
 * modified. Opening, replacing or forgetting a definition has to be reported here, so that the
 * paths are cut or re-routed and the windows that lose a path get a new title. All functions share
 * one map.
 */
#include <bowrightdoc/pendingpaths.h>

#include <bowrightdoc/cbowrightdoc.h>
#include <bowrightdoc/cbowrighthost.h>

#include <srvlink2/agentproperty.h>
#include <srvlink2/crzbusobjdef.h>

#include <memory>
#include <unordered_map>
#include <vector>

namespace bowright {

namespace {

using PathMap = std::unordered_map<CRZBusObjDef*, std::unique_ptr<CPointerArray>>;

// The map owns the paths but not the definitions, so a definition has to be forgotten before it is
// deleted. The order of the entries is unspecified.
PathMap& Paths()
{
    static PathMap paths;
    return paths;
}

CRZBusObjDef* At(const CPointerArray& path, INT_PTR i)
{
    return static_cast<CRZBusObjDef*>(path.GetAt(i));
}

CRZBusObjDef* OwnerOf(const CPointerArray& path)
{
    return path.GetSize() > 0 ? At(path, path.GetSize() - 1) : nullptr;
}

void MakeSingle(CPointerArray& path, CRZBusObjDef* pDef)
{
    path.RemoveAll();
    path.Add(pDef);
}

// Whether one of the definition's attributes has that type name (exactly).
bool HasAttributeOfType(CRZBusObjDef* pDef, const CString& strType)
{
    srvlink2::CBODefAttrArray* pAttrs = pDef->GetAttrs(0);
    if (pAttrs == nullptr)
        return false;
    for (INT_PTR i = 0; i < pAttrs->GetSize(); ++i)
        if (pAttrs->GetAt(i)->m_strType == strType)
            return true;
    return false;
}

void RetitleOwner(CRZBusObjDef* pOwner)
{
    if (pOwner == nullptr)
        return;
    if (CBowrightDoc* pDoc = GetBowrightHost().FindDocument(pOwner))
        pDoc->SetTitle(nullptr);
}

} // namespace

// Takes ownership of pPath, which must come from new and not be null; a path already held under
// the key is deleted.
bool RegisterPendingPath(CPointerArray* pPath, CRZBusObjDef* pKey)
{
    Paths()[pKey].reset(pPath);
    return true;
}

void UpdatePendingPathsOnOpen(CRZBusObjDef* pDef)
{
    for (auto& [pKey, pPath] : Paths()) {
        CPointerArray& path = *pPath;
        if (pKey == pDef) {
            // Noted before the path changes, but retitled after it, because the title asks
            // IsInPendingPath again.
            CRZBusObjDef* pOwner = OwnerOf(path);
            MakeSingle(path, pDef);
            RetitleOwner(pOwner);
            continue;
        }
        const int at = path.Find(pDef);
        if (at >= 0) {
            CRZBusObjDef* pOwner = OwnerOf(path);
            // The opened definition becomes the owner: opening B turns the path C, B, A into C, B,
            // and A's window is retitled.
            path.SetSize(at + 1);
            RetitleOwner(pOwner);
        } else if (path.GetSize() > 1 && HasAttributeOfType(pDef, pKey->m_strName)) {
            MakeSingle(path, pDef);
        }
    }
}

bool IsInPendingPath(CRZBusObjDef* pDef)
{
    for (const auto& entry : Paths())
        if (entry.second->Contains(pDef))
            return true;
    return false;
}

// The given path takes the place of pDef and all behind it, so it has to start with pDef if that
// is to stay. For C, B, A with pDef B, the path B, D gives C, B, D.
void ReroutePendingPaths(CRZBusObjDef* pDef, const CPointerArray& path)
{
    for (auto& entry : Paths()) {
        CPointerArray& p = *entry.second;
        const int at = p.Find(pDef);
        if (at < 0)
            continue;
        p.SetSize(at);
        p.Append(path);
    }
}

void DropPendingPathsOwnedBy(CRZBusObjDef* pDef)
{
    PathMap& paths = Paths();
    for (auto it = paths.begin(); it != paths.end();)
        it = OwnerOf(*it->second) == pDef ? paths.erase(it) : std::next(it);
}

void ForgetPendingDefinition(CRZBusObjDef* pDef)
{
    PathMap& paths = Paths();
    // Erased before the loop, so refilling an emptied path with its key cannot bring pDef back.
    paths.erase(pDef);
    for (auto& [pKey, pPath] : paths) {
        while (pPath->Remove(pDef) >= 0) {}
        if (pPath->GetSize() == 0)
            pPath->Add(pKey);
    }
}

void OpenPendingOwners()
{
    // The owners first: opening a window re-routes the paths.
    std::vector<CRZBusObjDef*> owners;
    for (const auto& entry : Paths())
        if (CRZBusObjDef* pOwner = OwnerOf(*entry.second))
            owners.push_back(pOwner);
    for (CRZBusObjDef* pOwner : owners)
        GetBowrightHost().OpenDefinition(pOwner);
}

void ReplaceInPendingPaths(CRZBusObjDef* pOld, CRZBusObjDef* pNew)
{
    PathMap& paths = Paths();
    for (auto& entry : paths) {
        const int at = entry.second->Find(pOld);
        if (at >= 0)
            entry.second->SetAt(at, pNew);
    }
    // The path is moved out and the old entry erased before the insertion, which may rehash the
    // map and invalidate the iterator. A path already held under pNew is replaced.
    auto it = paths.find(pOld);
    if (it != paths.end()) {
        std::unique_ptr<CPointerArray> pPath = std::move(it->second);
        paths.erase(it);
        paths[pNew] = std::move(pPath);
    }
}

void RevalidatePendingPaths(CMapPtrToPtr& replaced, CPointerArray& changed)
{
    PathMap& paths = Paths();
    for (auto it = paths.begin(); it != paths.end();)
        it = changed.Contains(it->first) ? paths.erase(it) : std::next(it);
    for (auto& [pKey, pPath] : paths) {
        CPointerArray& path = *pPath;
        // Walks from the owner inwards. If B in C, B, A no longer has a child of C's type, the
        // path is cut to C, and B's replacement is added if it has one. A is then no longer the
        // owner.
        for (INT_PTR i = path.GetSize() - 1; i >= 1; --i) {
            if (i >= path.GetSize())
                continue;
            CRZBusObjDef* pParent = At(path, i);
            CRZBusObjDef* pChild = At(path, i - 1);
            const CString child = pChild->m_strName;
            if (!pParent->HasChildOfType(child)) {
                path.SetSize(i);
                auto* pNew = static_cast<CRZBusObjDef*>(FindValueOfKey(replaced, pParent));
                if (pNew != nullptr && pNew->HasChildOfType(child))
                    path.Add(pNew);
            }
        }
        if (path.GetSize() == 0)
            path.Add(pKey);
    }
    OpenPendingOwners();
}

void* FindValueOfKey(CMapPtrToPtr& map, void* pKey)
{
    POSITION pos = map.GetStartPosition();
    while (pos != nullptr) {
        void* pFound = nullptr;
        void* pValue = nullptr;
        map.GetNextAssoc(pos, pFound, pValue);
        if (pFound == pKey)
            return pValue;
    }
    return nullptr;
}

// The search includes start itself, so a caller looking for the next match has to move on from the
// last one first.
POSITION FindStringNoCase(const CStringList& list, const CString& strText, POSITION start)
{
    POSITION pos = start != nullptr ? start : list.GetHeadPosition();
    while (pos != nullptr) {
        POSITION here = pos;
        if (list.GetNext(pos).CompareNoCase(strText) == 0)
            return here;
    }
    return nullptr;
}

// The map keeps ownership; the pointer ends with its entry or when another path is registered for
// the key.
const CPointerArray* GetPendingPath(CRZBusObjDef* pKey)
{
    auto it = Paths().find(pKey);
    return it != Paths().end() ? it->second.get() : nullptr;
}

int GetPendingPathCount()
{
    return static_cast<int>(Paths().size());
}

void ClearPendingPaths()
{
    Paths().clear();
}

} // namespace bowright
