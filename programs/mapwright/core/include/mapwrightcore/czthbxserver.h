// CZTHBXServer: Mapwright's one way to everything outside the program that
// holds maps, business object definitions and relationship definitions. In
// project mode it works through the console (the projects' data managers
// and the console bridge), in native mode through Tarnlink (maps kept in
// the integration server). The callers choose the mode (SetNativeMode);
// the facade never does. It reports its own failures (message boxes,
// trace lines) through the program's window side (chbxwindowside.h);
// callers test the result.
#pragma once

#include <mapwrightcore/mapwrightcore_export.h>

#include <srvlink/qvobjtype.h>

#include <suiteconsolewatch/cconsolewatch.h>

#include <afx/carray.h>
#include <afx/cstring.h>
#include <afx/cstringarray.h>

#include <functional>
#include <memory>

class CUIntArray;
class CWnd;

namespace srvlink2 {
class CRZBusObjDef;
class CRZRelationDef;
class ZtCommsException;
} // namespace srvlink2

namespace suite {
class CAnswerWatch;
} // namespace suite

namespace mapwright {

class CZTMapDocument;

class MAPWRIGHTCORE_EXPORT CZTHBXServer {
public:
    // One native map of a listing: name, version, structure version.
    class MAPWRIGHTCORE_EXPORT CMapInfo {
    public:
        CString m_strName;
        CString m_strVersion;
        CString m_strStructureVersion;
    };
    using CMapInfoArray = CArray<CMapInfo, const CMapInfo&>;

    CZTHBXServer();
    virtual ~CZTHBXServer();
    CZTHBXServer(const CZTHBXServer&) = delete;
    CZTHBXServer& operator=(const CZTHBXServer&) = delete;

    // ---- connection and project state ----

    bool SetNativeMode(bool bNative);
    bool IsNativeMode() const { return m_bNativeMode; }
    bool IsConnected();
    bool CheckConnection(bool bReport);
    bool IsSysdeskConnected();
    bool IsServerConnected();
    // Set while the server is known not to answer (the server watch found
    // it silent); its calls then fail at once instead of waiting for it.
    void SetServerSilent(bool bSilent) { m_bServerSilent = bSilent; }
    bool IsServerSilent() const { return m_bServerSilent; }
    // In project mode: the console watch found the console silent, or the
    // console bridge gave up a call the console did not answer, which has
    // not ended yet (the bridge knows both); console calls fail at once.
    bool IsConsoleSilent() const;
    // While logged on to the console, a watch (czthbxwatch.cpp) pings it
    // once a second as the server watch asks the server; it starts with a
    // successful log-on and stops (bounded) at its log-off.
    bool IsConsoleWatched() const { return m_consoleWatch.IsWatching(); }
    // While logged on to a server, a watch (czthbxwatch.cpp, the suite's
    // CAnswerWatch) asks it once a second on threads of its own whether it still answers; a change is
    // said in the output window and sets or clears the silent flag. It
    // starts with a successful LogToServer and stops (bounded) at log-off.
    bool IsServerWatched() const { return m_pWatch != nullptr; }
    bool InitSysdesk();
    void RegisterForNotices(CWnd* pWnd);
    bool LogToSysdesk();
    bool LogOnSysdesk(bool bReport);
    bool LogToServer(const CString& strServer, const CString& strUser, const CString& strPassword);
    // Whether the last call to the server did not run to its end because
    // the person gave its wait up (or it was begun while another waited):
    // nothing failed that needs telling.
    bool WasServerCallGivenUp() const { return m_bCallGivenUp; }
    bool Disconnect();
    void DisconnectServer();
    void DisconnectSysdesk();
    bool SetSysdeskProject(const char* pszProject);
    CString GetSysdeskProject() const { return m_strProject; }
    bool RefreshAll();
    bool RefreshObjects(_E_QvObjType kind, const char* pszProject = nullptr);
    // The data manager's answer (false also when the console is down).
    bool DeleteObject(_E_QvObjType kind, const CString& strName, const char* pszProject = nullptr);

    // ---- business objects and relationships ----

    bool BusObjExists(const CString& strName, bool bRefresh, const char* pszProject = nullptr);
    bool GetBusObjNames(CStringArray& names, bool bRefresh, const char* pszProject = nullptr);
    bool GetBusObjDef(const CString& strName, srvlink2::CRZBusObjDef*& pDef, const char* pszProject = nullptr);
    bool GetRelationshipNames(CStringArray& names, const char* pszProject = nullptr);
    bool GetRelationshipDef(const CString& strName, srvlink2::CRZRelationDef*& pDef, const char* pszProject = nullptr);

    // ---- maps in projects and in the server ----

    bool MapExists(const CString& strName, const char* pszProject = nullptr);
    bool GetMapNames(CStringArray& names, const char* pszProject = nullptr);
    bool GetNativeMapInfos(CMapInfoArray& infos, const char* pszProject = nullptr);
    bool GetAllSysdeskProjectNames(CStringArray& names);
    bool GetMapLocation(const CString& strMap, CString& strLocation, const char* pszProject = nullptr);
    bool GetMapNamesByRole(CStringArray& names, const CString& strBusObj, bool bRole, const char* pszProject = nullptr);
    bool GetMapsWithSignature(const CStringArray& sources, const CStringArray& destinations, CStringArray& names,
                              const char* pszProject = nullptr);
    bool GetMapSubDependencies(const CString& strMap, CStringArray& names, const char* pszProject = nullptr);
    bool IsMapCompiled(const CString& strMap, const char* pszProject = nullptr);
    bool CompileMapInProject(const CString& strMap, CStringArray& lines, const char* pszProject = nullptr);
    bool CompileMapText(const CString& strMap, CString& strText, const char* pszProject = nullptr);
    bool TranslateMapToJava(const CString& strMap, CString& strJava);
    bool DeployMap(const CString& strMap, bool bFirst, bool bSecond, const char* pszProject = nullptr);
    bool SaveMapToProject(CZTMapDocument* pDocument, const CString& strMap, const char* pszProject = nullptr);
    bool DeleteMap(const CString& strMap, const char* pszProject = nullptr);
    bool LoadNativeMapXml(const CString& strMap, CString& strText);
    bool IsOldNativeMap(const CString& strMap, bool& bOld);
    bool IsMapCompiledInServer(const CString& strMap);
    bool CompileMapInServer(const CString& strMap);
    bool EnsureMapCompiledInServer(const CString& strMap);

    // ---- the map debugger and test runs on the server (cmapdebugger.h,
    // czthbxdebugger.cpp) ----

    class CMapDebugger;
    bool StartDebugSession(const CString& strMap, CWnd* pResultWnd, const CUIntArray* pBreakpoints);
    bool RunTestOnServer(const CString& strMap, const CStringArray& inputs, const CString& strGenericBO,
                         const CString& strCallingContext, CWnd* pResultWnd, const CUIntArray* pBreakpoints);
    bool EndDebugSession(const CString& strMap);
    bool IsDebugSessionActive(const CString& strMap);
    bool DebugGo(const CString& strMap, const CString& strContextId);
    bool DebugStepOver(const CString& strMap, const CString& strContextId);
    bool SetBreakpoint(const CString& strMap, int nId);
    bool ClearBreakpoint(const CString& strMap, int nId);
    bool GetDebugVariable(const CString& strMap, const CString& strContextId, const CString& strVariable,
                          CString& strValue);
    CMapDebugger& GetDebugger();
    // Ends an attached session and joins the debugger's workers (the
    // facade's destruction does it as well).
    void ShutdownDebugger();

    // The texts of the last successful server log-on (the deploy call passes them on).
    const CString& GetServerName() const { return m_strServer; }
    const CString& GetUserName() const { return m_strUser; }

    // While one lives, a console found connected stays connected for the
    // facade's own checks (IsSysdeskConnected and the console guard): a
    // pass over every path of a map, which runs without the message loop,
    // asks the console (a round trip) once instead of three times for each
    // path segment. A console that goes down meanwhile fails the console's
    // own calls as before. Scopes nest.
    class MAPWRIGHTCORE_EXPORT CConsoleCheckScope {
    public:
        explicit CConsoleCheckScope(CZTHBXServer& server);
        ~CConsoleCheckScope();
        CConsoleCheckScope(const CConsoleCheckScope&) = delete;
        CConsoleCheckScope& operator=(const CConsoleCheckScope&) = delete;

    private:
        CZTHBXServer& m_server;
    };

protected:
    // The console guard: logs on when the console is down (message 915 when
    // that fails, 901 with the reason when the console does not answer);
    // false when the operation must not go on.
    bool ConsoleGuard();
    // The server guard: message 61457 when Tarnlink's connection is down.
    bool ServerGuard();
    // The project argument, or the current project when null.
    CString ProjectOf(const char* pszProject) const;
    // Reports a communication exception (trace line, message 901) and deletes it.
    void ReportComms(srvlink2::ZtCommsException* pException);
    // Reports a failed log-on to the console: message 915, or, when the
    // console does not answer, message 901 with the bridge's reason.
    void ReportSysdeskLogOnFailed();
    // A trace line, written only in verbose mode.
    void Trace(const CString& strLine);

private:
    struct CDebuggerDeleter {
        void operator()(CMapDebugger* pDebugger) const;
    };
    void StartServerWatch();
    void StopServerWatch();
    void StartConsoleWatch();
    void StopConsoleWatch();
    // Hands the server watch over to the caller, stopped by nobody yet:
    // what it posts to the window thread no longer counts.
    std::shared_ptr<suite::CAnswerWatch> TakeServerWatch();
    // Stops the watch and ends Tarnlink's session, bounded when the server
    // is known silent or does not answer a probe now; any thread.
    static void EndSession(const std::shared_ptr<suite::CAnswerWatch>& pWatch, const CString& strServer,
                           bool bKnownSilent);

    // A call to the server (Tarnlink's session) made from the window thread
    // runs on a thread of its own while the window serves its events, under
    // the busy window after a moment (it can be cancelled); from another
    // thread, or without an application, it runs at once. work must own
    // what it touches: a call given up runs on to its end. A call given up
    // before is waited for first (it still holds the session). False when
    // work did not run to its end (cancelled, refused). bEndsSession: the
    // work ends the session (a log-off, a new log-on).
    struct CServerCall;
    bool RunServerCall(std::function<void(CServerCall&)> work, bool bEndsSession = false);
    // Whether the session is open: while a call runs aside, as last seen
    // (the session is the call's until it ends).
    bool SessionOpen();
    // Whether no call made aside runs on (given up): the library's caches
    // may be read.
    bool SessionFree();
    // On the window thread, waits (as a call does) for a call given up
    // before that still runs; false when the person gave the wait up.
    bool AwaitServerCall();

    CString m_strServer;
    CString m_strUser;
    CString m_strPassword;
    bool m_bNativeMode = false;
    bool m_bServerSilent = false;
    CString m_strProject;
    // The open CConsoleCheckScopes, and whether the console was found
    // connected within them.
    int m_nConsoleScopes = 0;
    bool m_bConsoleSeen = false;
    std::unique_ptr<CMapDebugger, CDebuggerDeleter> m_pDebugger;
    std::shared_ptr<suite::CAnswerWatch> m_pWatch;
    // This facade while the watch runs (null once it stopped): what the
    // watch posted to the window thread counts only while it is set.
    std::shared_ptr<CZTHBXServer*> m_pWatchLive;
    // The console's watch, as the server's; it tells the bridge, which
    // then fails the console's calls at once.
    suite::CConsoleWatch m_consoleWatch;
    // The last server call made aside (RunServerCall), and whether the
    // session was open when the window thread last looked.
    std::shared_ptr<CServerCall> m_pServerCall;
    bool m_bSessionSeen = false;
    bool m_bCallGivenUp = false;
};

} // namespace mapwright
