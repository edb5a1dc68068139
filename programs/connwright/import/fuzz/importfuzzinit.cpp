// The start of every importer fuzz target: xerces-c once for the whole
// run, the stand-in console, cipher and installation.
#include "importfuzz_p.h"

#include <utils/ztxmlparser.h>

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    // xerces-c is started once for the whole run, not around every input.
    ZTXmlPlatform::HoldForProcess();
    importfuzz::Start();
    return 0;
}
