// A connector library without a framework version of its own (the kit it
// links exports one, which must not count for it).
#include <adapterkit/qvversion.h>

__attribute__((visibility("default"))) int akNoVersionConnectorMarker()
{
    return QvVersion(1, 0, 0).getMajorVer();
}
