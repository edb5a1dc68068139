// CSortArray: an object array under its own class name (the participants of
// a relationship instance).
#pragma once

#include <srvlink2/srvlink2_export.h>

#include <afx/cobarray.h>

namespace srvlink2 {

class SRVLINK2_EXPORT CSortArray : public CObArray {
    DECLARE_DYNAMIC(CSortArray)
};

} // namespace srvlink2
