// What the activity model asks of the editing session that hosts it: the
// block definitions of the session's library, the debug mode, and the
// generated access code of ports that stand for business-object attributes.
// The editing session installs its own host; without one the model knows no
// block and generates nothing.
#pragma once

#include <blockwright/blockwright_export.h>

#include <afx/cstring.h>

#include <vector>

namespace blockwright {

// One parameter of a block definition, as the model needs it.
struct FuncParamInfo {
    CString strName;
    CString strType;       // a type name, ".*" for any, or names separated by "|"
    bool bInput = true;    // an input of the definition (else an output)
    bool bTopLevel = true; // shown on the block itself
    bool bSubGraph = false;
    int nVisibility = 0; // ordinal of VISIBILITY_TOP_ONLY, _TOP_AND_SUB or _SUB_ONLY
};

class BLOCKWRIGHT_EXPORT CActivityModelHost {
public:
    virtual ~CActivityModelHost() = default;

    // Whether the library has a block of that path, and its display name.
    virtual bool HasFuncBlock(const CString& strPath) const = 0;
    virtual CString GetFuncBlockDisplayName(const CString& strPath) const = 0;
    // Every parameter of the block's definition, in definition order; false
    // when the library does not know the path.
    virtual bool GetFuncBlockParams(const CString& strPath, std::vector<FuncParamInfo>& params) const = 0;
    virtual bool IsDebugMode() const { return false; }
    // A line for the host program's output window (sent to its main window).
    virtual void OutputText(const CString& strLine) { (void)strLine; }
    // Initialize and finalize code of a port that reads or writes an
    // attribute of a global business-object variable; false when the port's
    // name is rooted in no such variable or its path does not resolve.
    virtual bool GeneratePortCode(const CString& strPortId, const CString& strName, const CString& strAttrType,
                                  CString& strInitCode, CString& strFinalCode)
    {
        (void)strPortId, (void)strName, (void)strAttrType, (void)strInitCode, (void)strFinalCode;
        return false;
    }
};

// The host of the process (null: none); the caller keeps ownership.
BLOCKWRIGHT_EXPORT void SetActivityModelHost(CActivityModelHost* pHost);
BLOCKWRIGHT_EXPORT CActivityModelHost* GetActivityModelHost();

// Whether a parameter declared with strDeclared accepts a value of type
// strSource: ".*" accepts any, a "|"-separated list accepts its members,
// otherwise the names must be equal.
BLOCKWRIGHT_EXPORT bool IsTypeAllowed(const CString& strDeclared, const CString& strSource);

} // namespace blockwright
