// Inside SuiteTreeGrid: its resource library SuiteTreeGridRes (the pictures
// of the tree cells).
#pragma once

#include <win/wintypes.h>

namespace treegrid {

// The handle of SuiteTreeGridRes (null when it could not be loaded).
HINSTANCE GetResourceModule();

} // namespace treegrid
