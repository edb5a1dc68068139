// CSessionModelHost: the activity model's host (CActivityModelHost) that an
// editing session installs. Block definitions come from the session
// profile's function block library (loaded on first ask), the debug mode
// from the profile, generated port code from the session's global
// business-object variables and the server access wrapper; output lines go
// to the sink the session gives.
#pragma once

#include <blockwright/activitymodelhost.h>
#include <blockwright/blockwright_export.h>

#include <functional>

namespace blockwright {

class CFuncBlock;
class CSessionProfile;

class BLOCKWRIGHT_EXPORT CSessionModelHost : public CActivityModelHost {
public:
    using OutputSink = std::function<void(const CString&)>;

    // The profile must outlive the host; without a sink output lines are dropped.
    explicit CSessionModelHost(CSessionProfile& profile, OutputSink outputSink = {});
    CSessionModelHost(const CSessionModelHost&) = delete;
    CSessionModelHost& operator=(const CSessionModelHost&) = delete;
    ~CSessionModelHost() override;

    bool HasFuncBlock(const CString& strPath) const override;
    // The last component of the translated path name; empty for an unknown path.
    CString GetFuncBlockDisplayName(const CString& strPath) const override;
    // Inputs, then outputs, each in template order.
    bool GetFuncBlockParams(const CString& strPath, std::vector<FuncParamInfo>& params) const override;
    bool IsDebugMode() const override;
    void OutputText(const CString& strLine) override;
    // The port's name up to its first "." must be a global business-object
    // variable; the name without "[0]" is resolved against the variable's
    // type (a verb when the attribute type is "(Verb)").
    bool GeneratePortCode(const CString& strPortId, const CString& strName, const CString& strAttrType,
                          CString& strInitCode, CString& strFinalCode) override;

private:
    CFuncBlock* FindBlock(const CString& strPath) const;

    CSessionProfile& m_profile;
    OutputSink m_outputSink;
};

} // namespace blockwright
