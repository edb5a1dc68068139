// A resource library as the current resource handle while it lives, for a
// test on UtilsCore: the code under test finds its texts and templates
// there, and a test sees whether that code gave the handle back.
#pragma once

#include <utils/resourcedll.h>

#include <afx/afxres.h>

namespace testsupport {

// Loads the resource library by its name ("RelkeeperRes.dll") from the
// user's locale folder (GetResourceDllPath) and makes it the current
// resource handle; gives the previous handle back and frees the library at
// the end.
class CurrentResourceLibrary {
public:
    explicit CurrentResourceLibrary(const char* pszName)
        : m_hPrevious(AfxGetResourceHandle()),
          m_hLibrary(AfxLoadResourceLibrary(GetResourceDllPath(pszName)))
    {
        AfxSetResourceHandle(m_hLibrary);
    }
    ~CurrentResourceLibrary()
    {
        AfxSetResourceHandle(m_hPrevious);
        if (m_hLibrary != nullptr)
            AfxFreeResourceLibrary(m_hLibrary);
    }
    CurrentResourceLibrary(const CurrentResourceLibrary&) = delete;
    CurrentResourceLibrary& operator=(const CurrentResourceLibrary&) = delete;
    // Null when it could not be loaded.
    HINSTANCE Get() const { return m_hLibrary; }

private:
    HINSTANCE m_hPrevious;
    HINSTANCE m_hLibrary;
};

} // namespace testsupport
