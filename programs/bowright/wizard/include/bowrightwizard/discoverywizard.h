// The program's way into the discovery wizard: its menu command opens a
// modeless wizard; the wizards open are kept here and destroyed when they
// report that they have closed.
#pragma once

#include <bowrightwizard/bowrightwizard_export.h>

#include <afx/cstring.h>

#include <functional>
#include <vector>

class CWnd;

namespace bowright {

class CGenerateWizard;

// The command that opens the wizard.
inline constexpr unsigned kDiscoveryWizardCommand = 32843;

// A new modeless wizard over the main window; null when its window could not be made.
BOWRIGHTWIZARD_EXPORT CGenerateWizard* OpenDiscoveryWizard(CWnd* pMainWnd);
// The wizards open now, oldest first.
BOWRIGHTWIZARD_EXPORT std::vector<CGenerateWizard*> OpenDiscoveryWizards();

// What the program does once a wizard's Finish imported definitions into a
// project (its browser shows them); an empty function: nothing.
BOWRIGHTWIZARD_EXPORT void SetImportedIntoProject(std::function<void(const CString& strProject)> imported);
// Runs it (the sheet's Finish).
BOWRIGHTWIZARD_EXPORT void TellImportedIntoProject(const CString& strProject);

} // namespace bowright
