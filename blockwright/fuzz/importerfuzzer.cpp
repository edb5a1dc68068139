// Reads arbitrary bytes as a code unit and checks its round trip (saved,
// read back and saved again, as codeunitroundtrip_p.h says). Crashes, leaks
// and undefined behaviour are failures too.
#include <utils/ztxmlparser.h>
#include "codeunitroundtrip_p.h"

#include <blockwright/activitymodelhost.h>

#include <afx/msgboxscript.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

using namespace blockwright;

class FuzzHost : public CActivityModelHost {
public:
    bool HasFuncBlock(const CString& strPath) const override
    {
        return strPath == "Math/Add" || strPath == "Flow/Loop" || strPath == "Log/Write";
    }
    CString GetFuncBlockDisplayName(const CString& strPath) const override { return strPath; }
    bool GetFuncBlockParams(const CString& strPath, std::vector<FuncParamInfo>& params) const override
    {
        if (!HasFuncBlock(strPath))
            return false;
        params = {{"a", "Integer|Float", true, true, false, 0},
                  {"result", "Integer", false, true, false, 0},
                  {"body", "", true, false, true, 0},
                  {"message", ".*", true, true, false, 0}};
        return true;
    }
};

} // namespace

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
    SetActivityModelHost(&host);
    CMessageBoxScript boxes; // unknown blocks are reported in boxes: recorded, not shown
    const std::string strError = codeunitroundtrip::Check(std::string(reinterpret_cast<const char*>(data), size));
    if (!strError.empty()) {
        std::fprintf(stderr, "%s\n", strError.c_str());
        std::abort();
    }
    return 0;
}
