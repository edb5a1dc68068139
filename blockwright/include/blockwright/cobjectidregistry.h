// Object ids of the activity objects ("_1", "_2", ...) and the process-wide
// registry of the ids in use. Used from the user-interface thread only.
#pragma once

#include <blockwright/blockwright_export.h>

#include <afx/cmap.h>
#include <afx/cstring.h>

namespace blockwright {

class BLOCKWRIGHT_EXPORT CObjectIdRegistry : public CMap<CString, const char*, bool, bool> {
public:
    CObjectIdRegistry();

    bool Contains(const char* pszId) const;
    // False when the id was registered already.
    bool Register(const char* pszId);
    // False when the id was not registered.
    bool Unregister(const char* pszId);
    // "_n" for the first n from the counter on that is not registered; the
    // counter moves past it, so a released id is not handed out again.
    CString NextFreeId();

private:
    int m_nNextId = 1;
};

// The registry, created on first use; null only when it cannot be created.
BLOCKWRIGHT_EXPORT CObjectIdRegistry* GetObjectIdRegistry();
// A new id, registered as in use.
BLOCKWRIGHT_EXPORT CString GenerateObjectId();
// Removes the id from the registry; false when it was not registered.
BLOCKWRIGHT_EXPORT bool ReleaseObjectId(const char* pszId);

} // namespace blockwright
