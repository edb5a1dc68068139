// The shared output lines of the map document's test and documentation
// sources (maptest_p.h).
#include "maptest_p.h"

#include "mapwrightdoc_p.h"

namespace mapwright {

void TestOutput(UINT nId)
{
    DocOutputLine(TestString(nId));
}

void TestOutputF(UINT nId, std::initializer_list<CString> args)
{
    DocOutputLine(TestFormat(nId, args));
}

} // namespace mapwright
