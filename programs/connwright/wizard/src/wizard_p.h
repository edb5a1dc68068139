// What the sources of the template wizard share: their resource library.
#pragma once

#include <connwrightwizard/connwrightwizard_export.h>

#include <afx/cstring.h>
#include <win/wintypes.h>

namespace connwright {

// Makes the library's resources current (templates are looked up there)
// and gives the previous handle back at the end of the scope.
class CONNWRIGHTWIZARD_EXPORT CConnwrightWizardResources {
public:
    CConnwrightWizardResources();
    ~CConnwrightWizardResources();
    CConnwrightWizardResources(const CConnwrightWizardResources&) = delete;
    CConnwrightWizardResources& operator=(const CConnwrightWizardResources&) = delete;

private:
    HINSTANCE m_hPrevious;
};

// A string of the library's resources, then of the others loaded.
CONNWRIGHTWIZARD_EXPORT CString ConnwrightWizardString(UINT nId);

// The library's resource handle (null when its library was not found).
CONNWRIGHTWIZARD_EXPORT HINSTANCE ConnwrightWizardResourceHandle();

} // namespace connwright
