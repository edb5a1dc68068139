// CEventwatchApp: the failed-event console's application, on the suite's
// start table. Its main window is made in two steps: the log-on (from the
// command line under -o, else through the log-on dialog), the check of the
// user's right to resubmit and the lookup of the -o object; then the console
// on that object, the program's main window, which ends the program when it
// closes. With -r there is no console: the in-doubt transactions of the -o
// collaboration are shown, and the program ends with them.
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

class CEventwatchDlg;

class EVENTWATCHAPP_EXPORT CEventwatchApp : public suite::CSuiteApp {
public:
    // Exit codes beside 0: the log-on could not be made or was refused,
    // or the user may not resubmit events.
    static constexpr int kExitLogOnFailed = 1;

    CEventwatchApp();
    ~CEventwatchApp() override;

    int ExitInstance() override;

    // Logs on, checks the submission right and finds the object to watch;
    // false (with its one box) when the program is to end.
    bool ConnectToServer(const CString& strServer, const CString& strUser, const CString& strPassword);
    bool LogOnWithDialog();
    // The console on the object to watch, made modeless as the main window;
    // false with -r (the in-doubt mode ran) or without an object.
    bool OpenConsole();
    // -r: a collaboration's transaction level "None" is said in a box.
    void RunInDoubtMode();
    // A transaction level text's index: "None", "Minimal Effort", "Best
    // Effort", "Stringent" (exactly) give 0 to 3, any other -1.
    static int TransactionLevelIndex(const CString& strLevel);

    CCmdLine& GetCommandLine() { return m_cmdLine; }
    // A new, empty command line to parse (a test's second start).
    CCmdLine& ResetCommandLine();
    srvlink::CRZObj* GetWatchedObject() const { return m_pObject; }
    int GetWatchedKind() const { return m_nObjectKind; }
    CUserPref& GetPreferences() { return m_prefs; }
    CEventwatchDlg* GetConsole() const { return m_pConsole.get(); }
    int GetExitCode() const { return m_nExitCode; }

protected:
    // The start table's steps: the preferences; the log-on, then the
    // console (or the in-doubt mode). The test fixture listens from the
    // first window up, the log-on dialog's or the in-doubt window's too.
    bool InitProgram() override;
    bool CreateMainWindow() override;

private:
    CCmdLine m_cmdLine;
    std::unique_ptr<CEventwatchDlg> m_pConsole;
    CUserPref m_prefs;
    srvlink::CRZObj* m_pObject = nullptr;
    int m_nObjectKind = CCmdLine::kServerKind;
    int m_nExitCode = 0;
    // The console found its server silent when it closed: the log-off is
    // not waited for.
    bool m_bServerSilent = false;
};

} // namespace eventwatch
