// What the wizard's sources share: its resource library, its strings, the
// agent result messages, the registry key of its lists and the message box
// that the pages show.
#pragma once

#include "bowrightwizardres.h"

#include <utils/resmodule.h>

#include <afx/cstring.h>
#include <win/wintypes.h>

namespace bowright {

inline constexpr CResModule kWizardResources("BowrightWizardRes.dll");
using CWizardResources = CResScopeOf<kWizardResources>;

inline constexpr auto WizardString = ResString<kWizardResources>;

// The text of an agent client's result code ("Unknown error." for a code
// without a text).
CString AgentResultMessage(unsigned nCode);

// The program's registry key (HKEY_CURRENT_USER), with a subkey appended.
CString WizardRegistryKey(const char* pszSubKey);

// A message box of the wizard: the caption string, the flags of MessageBox.
int WizardBox(const CString& strText, UINT nCaption, UINT nType);

// The folder of the user's configuration for Bowright ($XDG_CONFIG_HOME or
// ~/.config, then "orrisant/bowright"), made (0700) when missing; empty
// when it cannot be made.
CString UserConfigFolder();

} // namespace bowright
