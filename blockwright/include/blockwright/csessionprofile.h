// CSessionProfile: the editing session's one object per process. This is
// the part of it that the block library, the conversions and the server
// access wrapper rely on (host kind, debug mode, the function block
// library, the known types and the global variables); the editing session
// adds its fragments, settings file and drawing settings.
#pragma once

#include <blockwright/blockwright_export.h>

#include <afx/cstring.h>
#include <win/wintypes.h>

#include <memory>

namespace blockwright {

class CFuncBlock;
class CFuncBlocks;
class CGlobalVariables;
class CKnownTypes;

class BLOCKWRIGHT_EXPORT CSessionProfile {
public:
    static constexpr UINT HOST_MAPWRIGHT = 3;
    static constexpr UINT HOST_FLOWWRIGHT = 7;

    explicit CSessionProfile(UINT nHostKind);
    CSessionProfile(const CSessionProfile&) = delete;
    CSessionProfile& operator=(const CSessionProfile&) = delete;
    virtual ~CSessionProfile();

    UINT GetHostKind() const { return m_nHostKind; }
    bool IsFlowwrightHost() const { return m_nHostKind == HOST_FLOWWRIGHT; }
    bool IsDebugMode() const { return m_bDebugMode; }
    void SetDebugMode(bool bDebugMode) { m_bDebugMode = bDebugMode; }

    // The function block library; loaded on first ask while the data
    // manager is connected, the result remembered.
    CFuncBlocks* GetFuncBlocks() const { return m_pFuncBlocks.get(); }
    bool IsLibraryLoaded();
    CFuncBlock* GetFuncBlock(const CString& strPath) const;
    bool HasFuncBlock(const CString& strPath) const { return GetFuncBlock(strPath) != nullptr; }

    CKnownTypes* GetKnownTypes() const { return m_pKnownTypes.get(); }
    // The process-wide global variables store, made and destroyed with the profile.
    static CGlobalVariables* GetGlobalVariables();
    static bool GetSimpleGlobalVar(const CString& strName, CString& strType);
    static bool GetBusObjGlobalVar(const CString& strName, CString& strType);

private:
    UINT m_nHostKind;
    bool m_bDebugMode = false;
    bool m_bLibraryLoaded = false;
    std::unique_ptr<CFuncBlocks> m_pFuncBlocks;
    std::unique_ptr<CKnownTypes> m_pKnownTypes;
};

// The session profile of the process, or null when no session runs.
BLOCKWRIGHT_EXPORT CSessionProfile* GetSessionProfile();
// Publishes the profile (null ends the session); the caller keeps ownership.
BLOCKWRIGHT_EXPORT void SetSessionProfile(CSessionProfile* pProfile);

} // namespace blockwright
