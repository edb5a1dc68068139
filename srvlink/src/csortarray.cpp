#include <srvlink2/csortarray.h>

namespace srvlink2 {

IMPLEMENT_DYNAMIC(CSortArray, CObArray)

} // namespace srvlink2
