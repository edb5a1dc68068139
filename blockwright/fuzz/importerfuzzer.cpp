// Reads arbitrary bytes as a code unit and checks its round trip (saved,
// read back and saved again, as codeunitroundtrip_p.h says). Crashes, leaks
// and undefined behaviour are failures too.
#include <utils/ztxmlparser.h>
#include "codeunitroundtrip_p.h"
#include "fuzzhost_p.h"

#include <afx/msgboxscript.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

using blockwrightfuzz::FuzzHost;

// xerces-c is started once for the whole run: starting and stopping it around
// every input would take most of each run's time.
extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    ZTXmlPlatform::HoldForProcess();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static FuzzHost host;
    blockwright::SetActivityModelHost(&host);
    CMessageBoxScript boxes; // unknown blocks are reported in boxes: recorded, not shown
    const std::string strError = codeunitroundtrip::Check(std::string(reinterpret_cast<const char*>(data), size));
    if (!strError.empty()) {
        std::fprintf(stderr, "%s\n", strError.c_str());
        std::abort();
    }
    return 0;
}
