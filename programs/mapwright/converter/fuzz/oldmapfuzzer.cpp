// The first-format map reader of mapconvert under libFuzzer: arbitrary
// bytes read as a "1.0.0" map; a map that was read is converted as the
// program converts it, and what is written must read back as a current map
// that passes its document type. Crashes, leaks and undefined behaviour are
// failures too.
#include <utils/ztxmlparser.h>
#include "oldmapreader.h"

#include <utils/ztdomdocbase.h>
#include <utils/ztmapdom.h>

#include <afx/cstring.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include <unistd.h>

namespace {

std::string g_output;

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    // xerces-c is started once for the whole run, not around every input.
    ZTXmlPlatform::HoldForProcess();
    if (!InitXML())
        std::abort();
    const char* pszTmp = std::getenv("TMPDIR");
    const std::string folder = pszTmp != nullptr && *pszTmp != '\0' ? pszTmp : "/tmp";
    g_output = folder + "/oldmap" + std::to_string(getpid()) + ".ztm";
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* pData, std::size_t nSize)
{
    if (nSize > (1u << 20))
        return 0;
    COldMap map;
    std::string why;
    if (!ReadOldMap(std::string_view(reinterpret_cast<const char*>(pData), nSize), map, &why)) {
        if (why.empty())
            std::abort(); // a refusal always says why
        return 0;
    }
    if (!WriteCurrentMap(map, g_output.c_str())) {
        std::fprintf(stderr, "a map that was read is not written\n");
        std::abort();
    }
    CZTMapDOM doc;
    if (!doc.SetDOMDocumentFromFile(CString(g_output.c_str()), true)) {
        std::fprintf(stderr, "the converted map does not read as a current map\n");
        std::abort();
    }
    std::remove(g_output.c_str());
    return 0;
}
