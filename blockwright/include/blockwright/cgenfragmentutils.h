// CGenFragmentUtils: the code of a business object probe action, which the
// collaboration template designer stores in the probe's action node.
#pragma once

#include <blockwright/blockwright_export.h>

#include <afx/cstring.h>
#include <afx/cstringarray.h>

namespace blockwright {

class BLOCKWRIGHT_EXPORT CGenFragmentUtils {
public:
    // A code unit calling the probe block with the probe name and the
    // attributes ("BusinessObject.attribute.path" each). Always true.
    static bool GetBoProbeFragment(const CString& strProbeName, const CStringArray& attributes, CString& strFragment);
};

} // namespace blockwright
