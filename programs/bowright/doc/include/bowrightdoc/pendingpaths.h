// Pending-change paths: a contained definition changed in the attribute
// grid of another definition's window belongs to that window until it saves
// or discards. The process-wide map holds, for every definition changed that
// way, the chain from it up to the definition of the window that owns the
// change (the changed one first, the owner last; one element: its own
// window owns it). The map owns its paths, never the definitions. User
// interface thread only.
#pragma once

#include <bowrightdoc/bowrightdoc_export.h>

#include <afx/cmapptrtoptr.h>
#include <afx/cstring.h>
#include <afx/cstringlist.h>

namespace srvlink2 {
class CRZBusObjDef;
class CPointerArray;
} // namespace srvlink2

namespace bowright {

using srvlink2::CPointerArray;
using srvlink2::CRZBusObjDef;

// Stores the path (taken over) under the key, deleting one stored before.
BOWRIGHTDOC_EXPORT bool RegisterPendingPath(CPointerArray* pPath, CRZBusObjDef* pKey);
// The definition has just been opened in its own window.
BOWRIGHTDOC_EXPORT void UpdatePendingPathsOnOpen(CRZBusObjDef* pDef);
// Whether the definition is an element of any path.
BOWRIGHTDOC_EXPORT bool IsInPendingPath(CRZBusObjDef* pDef);
// The definition is being expanded in a grid whose path to it is given.
BOWRIGHTDOC_EXPORT void ReroutePendingPaths(CRZBusObjDef* pDef, const CPointerArray& path);
// The definition's window saved it, or discarded its changes.
BOWRIGHTDOC_EXPORT void DropPendingPathsOwnedBy(CRZBusObjDef* pDef);
// The definition was deleted.
BOWRIGHTDOC_EXPORT void ForgetPendingDefinition(CRZBusObjDef* pDef);
// Opens or activates the window of every path's owner.
BOWRIGHTDOC_EXPORT void OpenPendingOwners();
// The window continues with a copy of its definition.
BOWRIGHTDOC_EXPORT void ReplaceInPendingPaths(CRZBusObjDef* pOld, CRZBusObjDef* pNew);
// Definitions were replaced (map: old to new) or overwritten (list) by an import.
BOWRIGHTDOC_EXPORT void RevalidatePendingPaths(CMapPtrToPtr& replaced, CPointerArray& changed);
// The value stored under the key, null when absent.
BOWRIGHTDOC_EXPORT void* FindValueOfKey(CMapPtrToPtr& map, void* pKey);
// The first element at or after start (the head when null) equal to the
// text ignoring case; null when none.
BOWRIGHTDOC_EXPORT POSITION FindStringNoCase(const CStringList& list, const CString& strText, POSITION start);

// The path stored under the key, null when none (for the views and tests).
BOWRIGHTDOC_EXPORT const CPointerArray* GetPendingPath(CRZBusObjDef* pKey);
// Number of entries; ClearPendingPaths empties the map (tests, exit).
BOWRIGHTDOC_EXPORT int GetPendingPathCount();
BOWRIGHTDOC_EXPORT void ClearPendingPaths();

} // namespace bowright
