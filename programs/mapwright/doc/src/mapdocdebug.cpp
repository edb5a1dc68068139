// The map document's test runs on the server and its debug sessions.
#include <mapwrightdoc/cmapwrightdoc.h>

#include <mapwrightdoc/czthbxserver.h>

namespace mapwright {

bool CMapwrightDoc::IsDebugAttached()
{
    return false;
}

} // namespace mapwright
