// While an object of this class lives, the process's resource handle is
// Blockwright's resource library, so dialogs, menus and strings the editor
// loads by id come from it; the handle before comes back when it goes.
#pragma once

#include <blockwright/blockwright.h>

#include <utils/resourcedll.h>

#include <afx/afxres.h>

namespace blockwright {

// Without a resource module the handle in force stays.
class CEditorResourceScope : public CResSwap {
public:
    CEditorResourceScope() : CResSwap(GetResourceModule() != nullptr ? GetResourceModule() : AfxGetResourceHandle()) {}
    CEditorResourceScope(const CEditorResourceScope&) = delete;
    CEditorResourceScope& operator=(const CEditorResourceScope&) = delete;
};

} // namespace blockwright
