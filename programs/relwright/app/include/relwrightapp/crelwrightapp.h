// CRelwrightApp: Relwright on the suite's application base. It connects to
// the console at start, opens the project of -j and starts the relationship
// of -n; the server log-on (CLogin, with the wait dialog and the connect
// time-out) is a command; it starts the suite's other programs and Relkeeper
// from the program folder; it watches the console while it runs, and the
// server while it is logged on.
#pragma once

#include <relwrightapp/ccommandline.h>
#include <relwrightapp/relwrightapp_export.h>

#include <suiteapp/csuiteapp.h>
#include <suiteconsolewatch/cconsolewatch.h>

#include <afx/cstring.h>

#include <memory>
#include <string>
#include <vector>

namespace srvlink2 {
class CRZServer;
}
namespace suite {
class CAnswerWatch;
}

namespace relwright {

class CMainFrame;
struct CLogOnCall;

// Posted by the console watch: wParam 1 when it answers again, 0 when silent.
inline constexpr UINT WM_RELWRIGHT_CONSOLE = WM_USER + 0x45;
// Posted by the server watch while logged on: wParam as above.
inline constexpr UINT WM_RELWRIGHT_SERVER = WM_USER + 0x47;

class RELWRIGHTAPP_EXPORT CRelwrightApp : public suite::CSuiteApp {
public:
    CRelwrightApp();
    ~CRelwrightApp() override;

    static CRelwrightApp* Get();

    int ExitInstance() override;

    // The console connection; false (said) when it cannot be had.
    bool ConnectConsole();
    // The command line's project and new relationship.
    void HandleCommandLine();

    // The log-on dialog (CLogin), then LogOn with what was entered.
    bool ConnectServer();
    // Log-on to a server with the entered values; true on success.
    bool LogOn(const CString& strServer, const CString& strUser, const CString& strPassword);
    void Disconnect();
    // Starts Relkeeper for a relationship with the server log-on; the
    // password goes through a descriptor, never on the command line.
    int StartRelkeeper(const CString& strRelationship);
    CMainFrame* GetMainFrame() const;

    CCommandLine m_cmdLine;
    int m_bServerConnected = 0;
    srvlink2::CRZServer* m_pServer = nullptr;

protected:
    // ---- the start (the skeleton's order) ----
    // The document, its frame and its view.
    bool CreateMainWindow() override;
    // The console (the program cannot go on without it), then the command
    // line's project and new relationship.
    void StartProgram() override;
    // A sibling not installed is said in a box.
    void OnProgramNotStarted(unsigned nTool, const CString& strProgram, const CString& strPath) override;

    // The log-on's user and password, kept only while the log-on lasts
    // (Relkeeper gets the password through a descriptor).
    CString m_strUser;
    CString m_strPassword;

    afx_msg void OnConnectServer();
    afx_msg void OnUpdateConnectServer(CCmdUI* pCmdUI);
    afx_msg void OnDisconnectServer();
    afx_msg void OnLaunchTool(UINT nId);
    afx_msg void OnUpdateLaunchTool(CCmdUI* pCmdUI);
    // Help and Documentation are the skeleton's (OnHelpKey, OnHelpDocumentation).
    // The about box: the splash picture with the program's name and version.
    DECLARE_MESSAGE_MAP()

private:
    // While logged on, the server is asked once a second whether it still
    // answers; silence and return go to the main window.
    void StartServerWatch(const CString& strServer);
    void StopServerWatch();

    suite::CConsoleWatch m_consoleWatch;
    std::unique_ptr<suite::CAnswerWatch> m_pServerWatch;
    bool m_bServerSilent = false;
    // The last log-on's call, on a thread of its own; one the person gave up
    // may still run (the next log-on waits for it first).
    std::shared_ptr<CLogOnCall> m_pLogOnCall;
    // Whether the last log-on ended refused (not given up by the person).
    bool m_bLogOnRefused = false;

public:
    // What the main window heard from the server watch.
    void SetServerSilent(bool bSilent) { m_bServerSilent = bSilent; }
};

} // namespace relwright
