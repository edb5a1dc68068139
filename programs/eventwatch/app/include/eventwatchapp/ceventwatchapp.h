// CEventwatchApp: the failed-event console's application. It logs on to one
// server (from the command line under -o, else through the log-on dialog),
// checks the user's right to resubmit, looks the -o object up, and runs the
// console on it; the program ends when the console closes. Its start is the
// skeleton's (resource library, title, settings) and two steps of its own:
// the log-on and the console.
#pragma once

#include <eventwatchapp/eventwatchapp_export.h>
#include <eventwatchapp/cdlgflowtracelevel.h>

#include <eventwatchcore/ccmdline.h>

#include <suiteapp/csuiteapp.h>

#include <memory>

namespace srvlink {
class CRZObj;
} // namespace srvlink

namespace eventwatch {

class EVENTWATCHAPP_EXPORT CEventwatchApp : public suite::CSuiteApp {
public:
    // Exit codes beside 0: the log-on could not be made or was refused,
    // or the user may not resubmit events.
    static constexpr int kExitLogOnFailed = 1;

    CEventwatchApp();

    BOOL InitInstance() override;
    int ExitInstance() override;

    // Logs on, checks the submission right and finds the object to watch;
    // false (with its one box) when the program is to end.
    bool ConnectToServer(const CString& strServer, const CString& strUser, const CString& strPassword);
    bool LogOnWithDialog();
    // The console on the object to watch; with -r, the in-doubt mode.
    void RunConsole();
    // -r: a collaboration's transaction level "None" is said in a box.
    void RunInDoubtMode();
    // A transaction level text's index: "None", "Minimal Effort", "Best
    // Effort", "Stringent" (exactly) give 0 to 3, any other -1.
    static int TransactionLevelIndex(const CString& strLevel);

    CCmdLine& GetCommandLine() { return *m_pCmdLine; }
    // A new, empty command line to parse (a test's second start).
    CCmdLine& ResetCommandLine();
    srvlink::CRZObj* GetWatchedObject() const { return m_pObject; }
    int GetWatchedKind() const { return m_nObjectKind; }
    CUserPref& GetPreferences() { return m_prefs; }
    int GetExitCode() const { return m_nExitCode; }

private:
    // The window becomes the main window; with the test fixture's log set,
    // the fixture starts listening once it is up (the first window only).
    void StartFixtureWhenUp(CWnd* pWindow);

    std::unique_ptr<CCmdLine> m_pCmdLine;
    bool m_bFixtureStarted = false;
    CUserPref m_prefs;
    srvlink::CRZObj* m_pObject = nullptr;
    int m_nObjectKind = CCmdLine::kServerKind;
    int m_nExitCode = 0;
    // The console found its server silent when it closed: the log-off is
    // not waited for.
    bool m_bServerSilent = false;
};

} // namespace eventwatch
