// What the options pages tell the program when a setting changed: the open
// diagrams follow the port and colour settings at once, the template
// definition's Java editor its hidden sections and section colours. The
// open windows come from the diagram windows' host (GetOpenDocuments).
#pragma once

#include <flowwrightoptions/flowwrightoptions_export.h>

namespace flowwright {

// The option indexes of ApplyOption.
enum EOptionIndex : int {
    kOptionShowSymbolPorts = 0,
    kOptionAutoStartNode = 1,
    kOptionInplaceEditEmptyCode = 2,
    kOptionInplaceEditAlways = 3,
    kOptionColors = 4,
    kOptionShowUnusedBranchPorts = 5
};

// Ports shown or hidden (0), colours applied again (4), unused branch ports
// shown or hidden (5) in every open diagram; the other options are read
// from the settings when they are used, so nothing follows here.
FLOWWRIGHTOPTIONS_EXPORT void ApplyOption(int nIndex, bool bValue);
// The open template definition's Java editor built again (hidden sections,
// section colours); an unmodified definition stays unmodified.
FLOWWRIGHTOPTIONS_EXPORT void RefreshTemplateView();

} // namespace flowwright
