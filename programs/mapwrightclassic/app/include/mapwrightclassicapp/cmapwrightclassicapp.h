// CMapwrightclassicApp: Mapwrightclassic on the suite's application base.
// It logs on with -s, -u and the password (no log-on dialog at start; a
// headless start without -s ends at once, a person's comes up logged off),
// opens the map of -m or the map file of
// -f, writes it as the XML map document with -x, and with -q ends right
// after (no message loop, every box answered at once on standard error).
// Headless, the exit code is 0 only when what the command line asked for
// was done (with -x: a written, validated document); a person's run ends
// with 0 unless its start failed.
#pragma once

#include <mapwrightclassicapp/ccmdlineinfomap.h>
#include <mapwrightclassicapp/mapwrightclassicapp_export.h>

#include <mapwrightclassicmodel/classicpreferences.h>

#include <suiteapp/csuiteapp.h>

#include <afx/msgbox.h>

namespace srvlink {
class CRZServer;
}

namespace mapwrightclassic {

class CMapwrightclassicDoc;

class MAPWRIGHTCLASSICAPP_EXPORT CMapwrightclassicApp : public suite::CSuiteApp {
public:
    CMapwrightclassicApp();
    ~CMapwrightclassicApp() override;

    static CMapwrightclassicApp* Get();

    BOOL InitInstance() override;
    int ExitInstance() override;

    // Logs on to the server; true when the server object is there.
    bool LogOn(const CString& strServer, const CString& strUser, const CString& strPassword);
    void LogOff();
    // The server the log-on command logged on to (null: none).
    void TookServer(srvlink::CRZServer* pServer) { m_pServer = pServer; }
    srvlink::CRZServer* GetServer() const { return m_pServer; }
    CMapwrightclassicDoc* GetDocument() const;

    CCmdLineInfoMap m_cmdInfo;
    // The profile's preferences, read at the start and written when a
    // person's run ends; the key map among them chooses a drop's action.
    CClassicPreferences m_prefs;
    // The running program's preferences; the defaults without one.
    static const CClassicPreferences& Preferences();
    // 1 at construction, 0 once the main window is up, then what opening
    // and exporting the command line's map came to: the exit code's source.
    int m_nConversionResult = 1;
    bool m_bShowOutput = true;
    bool m_bShowServerTree = true;
    int m_nTabSize = 4;

protected:
    bool InitProgram() override;
    bool CreateMainWindow() override;
    void ShowMainWindow() override;
    void StartProgram() override;

private:
    // Steps 13 to 19 of the start: log on, open, export.
    void RunCommandLine();

    srvlink::CRZServer* m_pServer = nullptr;
    bool m_bXmlStarted = false;
    bool m_bHeadlessDone = false;
    bool m_bStartFailed = false;
    bool m_bExitChosen = false;
    int m_nExitCode = 0;
    bool m_bHeadlessBoxes = false;
    MessageBoxHandler m_previousBoxes;
};

} // namespace mapwrightclassic
