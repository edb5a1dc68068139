// The property template wizard as the main frame starts it: a modeless
// sheet with its three pages (name, properties, dependencies), owned by the
// returned object. The parent hears of its end through
// CAppTemplateWizard::kWizardClosed and then destroys and deletes it.
#pragma once

#include <connwrightwizard/cappptemplatewizard.h>

namespace connwright {

// Null when the sheet's window could not be made (nothing is left behind).
CONNWRIGHTWIZARD_EXPORT CAppTemplateWizard* CreateAppTemplateWizard(CWnd* pParent);

} // namespace connwright
