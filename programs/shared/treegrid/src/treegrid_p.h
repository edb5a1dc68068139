// Inside SuiteTreeGrid: its resource library SuiteTreeGridRes (the pictures
// of the tree cells).
#pragma once

#include <win/wintypes.h>

namespace treegrid {

// The handle of SuiteTreeGridRes (null when it could not be loaded).
HINSTANCE GetResourceModule();

// Makes the library's resources current while it lives; without them the
// current resources stay.
class CTreeGridResources {
public:
    CTreeGridResources();
    ~CTreeGridResources();
    CTreeGridResources(const CTreeGridResources&) = delete;
    CTreeGridResources& operator=(const CTreeGridResources&) = delete;

private:
    HINSTANCE m_hPrevious;
};

} // namespace treegrid
