// The model's host for the fuzz targets: three function blocks, each with
// the same parameters (two inputs of which one takes any text, an output,
// a body port).
#pragma once

#include <blockwright/activitymodelhost.h>

#include <afx/cstring.h>

#include <vector>

namespace blockwrightfuzz {

class FuzzHost : public blockwright::CActivityModelHost {
public:
    bool HasFuncBlock(const CString& strPath) const override
    {
        return strPath == "Math/Add" || strPath == "Flow/Loop" || strPath == "Log/Write";
    }
    CString GetFuncBlockDisplayName(const CString& strPath) const override { return strPath; }
    bool GetFuncBlockParams(const CString& strPath, std::vector<blockwright::FuncParamInfo>& params) const override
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

} // namespace blockwrightfuzz
