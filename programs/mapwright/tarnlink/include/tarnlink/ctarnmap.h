// CTarnMap: one map kept natively in the integration server, as Tarnlink
// hands it out (CServerDM::GetMap). Its text, version, compilation, and the
// debugger: a session whose callback servant receives the breakpoint
// events, attaching, test runs and stepping.
#pragma once

#include <tarnlink/tarnlink_export.h>

#include <srvlink2/callbackactivation.h>

#include <afx/cstring.h>
#include <afx/cstringarray.h>

#include <condition_variable>
#include <mutex>

namespace srvlink2 {
class CRZMap;
class CRZRTEDebuggerCallback;
} // namespace srvlink2

namespace tarnlink {

using DebugCallback = srvlink2::CallbackService<srvlink2::CRZRTEDebuggerCallback>;

class TARNLINK_EXPORT CTarnMap {
public:
    // Over a map object of the server's data manager (not owned).
    explicit CTarnMap(srvlink2::CRZMap* pMap);
    ~CTarnMap();
    CTarnMap(const CTarnMap&) = delete;
    CTarnMap& operator=(const CTarnMap&) = delete;

    // Whether maps of this version and structure version are of the current
    // (XML document) format: every structure version but "1.0.0".
    static bool IsCurrentMapVersion(const CString& strVersion, const CString& strStructureVersion);

    CString GetName() const;
    bool IsMapCompiled();
    // Compiles the map on the server; the array is emptied, then holds the
    // compiler's messages.
    bool CompileMap(CStringArray& messages);
    // The map's XML text; compressed texts are not offered (bCompressed must
    // be false). False for an old map.
    bool LoadMap(CString& strText, bool bCompressed);
    // True for a map of the first structure version (before XML documents).
    bool IsOldMap();

    // Brings the callback servant into service and blocks until the debug
    // session ends (DebugDetach, or the library's disconnection).
    bool DebugInitSession(DebugCallback* pCallback);
    bool DebugAttach(DebugCallback* pCallback);
    bool DebugIsAttached();
    // Detaches and ends a session that DebugInitSession holds open.
    bool DebugDetach();
    // Runs the map once on the server; returns when the run ended, results filled.
    bool DebugStartTestRun(CStringArray* pInputs, const CString& strGenericBO, const CString& strCallingContext,
                           CStringArray* pResults);
    bool DebugGo(const CString& strContextId);
    bool DebugStepOver(const CString& strContextId);
    bool SetBreakpoint(int nId);
    bool ClearBreakpoint(int nId);
    bool DebugGetVariable(const CString& strContextId, const CString& strVariable, CString& strValue);

    // Ends a session that DebugInitSession holds open (library use).
    void EndSession();

private:
    srvlink2::CRZMap* m_pMap;
    std::mutex m_mutex;
    std::condition_variable m_ended;
    bool m_bSessionOpen = false;
    bool m_bEndRequested = false;
};

} // namespace tarnlink
