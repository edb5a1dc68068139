// While an object of this class lives, the process's resource handle is
// Blockwright's resource library, so dialogs, menus and strings the editor
// loads by id come from it; the handle before comes back when it goes.
#pragma once

#include <blockwright/blockwright.h>

#include <afx/afxres.h>

namespace blockwright {

class CEditorResourceScope {
public:
    CEditorResourceScope() : m_hPrevious(AfxGetResourceHandle())
    {
        if (HINSTANCE hModule = GetResourceModule())
            AfxSetResourceHandle(hModule);
    }
    ~CEditorResourceScope() { AfxSetResourceHandle(m_hPrevious); }
    CEditorResourceScope(const CEditorResourceScope&) = delete;
    CEditorResourceScope& operator=(const CEditorResourceScope&) = delete;

private:
    HINSTANCE m_hPrevious;
};

} // namespace blockwright
