// CSuiteApp: the application base every program of the suite stands on.
// It keeps what the programs' start and end have in common: the resource
// library, the title as the application's name, the registry key of the
// suite's settings, the program and help folders, the help object with F1
// (help) and F11 (the help author's keys, for a signed-on user whose own
// record has the help-author role), the start-up splash and the about box
// (all three from the dialog generation the program names, CSuiteDialogs),
// the main window's placement saved and restored, the start that waits for
// the main window's first paint, the password handed over on a descriptor,
// the start of another program of the suite from the program folder, and
// at exit the bounded wait for a busy ORB.
//
// The start of every program runs in one order here (InitInstance): the
// test fixture's hooks installed, the resource library (the program ends
// quietly without it), the title and profile, the program's own early steps
// (InitProgram), the splash, the help, the command line and the password on
// its descriptor (read once; wiped when the program drops it), the main
// window (CreateMainWindow), a command-line error told in one box, the
// window shown (ShowMainWindow), and once it has been painted the program's
// start (StartProgram), then the test fixture's "ready". A start step that
// waits on a peer while it serves the window's events may see the main
// window closed and deleted meanwhile: after such a wait it touches the
// frame only while IsMainWindowOpen() says it is there, and the skeleton
// does the same after the start step.
#pragma once

#include <suiteapp/csuitedialogs.h>
#include <suiteapp/suiteapp_export.h>
#include <suiteprogramcore/suitelaunch.h>

#include <afx/crect.h>
#include <afx/cstring.h>
#include <afx/cwinapp.h>

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class CFrameWnd;
struct CRuntimeClass;
class CWnd;
class QWidget;

namespace appfixture {
struct ProgramFixture;
}

namespace suite {

class CSuiteCommandLine;

// What a program tells the skeleton of its start: a table, so that a
// program's own code is its main window, its start step and its switches.
struct SuiteProgram {
    // The resource library ("MapwrightRes.dll").
    const char* pszResourceLibrary = "";
    // The title's string and the title when that string is empty.
    UINT nTitle = 0;
    const char* pszDefaultTitle = "";
    // The help set: its string (when not 0), else its name.
    UINT nHelpSet = 0;
    const char* pszHelpSet = "";
    // The help author's right is the signed-on user's, or (a program that
    // signs on to no server as it starts) that of the user the settings
    // name ("Settings", "Help Author User"; "admin" when none).
    bool bHelpAuthorFromSettings = false;
    // A click or key closes the start-up splash and goes no further.
    bool bSplashTakesInput = false;
    // What becomes of a password of the command line (-p, or the one read
    // from --password-fd): dropped (wiped as soon as it was read), kept for
    // the start step (wiped after it), or kept while the program runs (wiped
    // at exit).
    enum class Password { Dropped, ForStart, Kept };
    Password ePassword = Password::Dropped;
    // The program's side of the end-to-end tests (suiteappfixture/), which
    // the skeleton installs first of all, starts after the start step and
    // stops at exit; none when null.
    const appfixture::ProgramFixture* pFixture = nullptr;
};

class SUITEAPP_EXPORT CSuiteApp : public CWinApp {
public:
    // How long the exit waits for a busy ORB, and how often it asks.
    static constexpr int kOrbWaitLimitMs = 30000;
    static constexpr int kOrbPollMs = 100;
    // How long a start waits for the main window's first paint before it
    // goes on without it.
    static constexpr int kFirstPaintLimitMs = 2000;
    // The registry key of the suite's settings.
    static constexpr const char* kRegistryKey = "Orrisant";
    // The help-author role of a user's registered record.
    static constexpr const char* kHelpAuthorRole = "TaxKin";

    // The splash, the about box and the help come from the dialog
    // generation the program names (suitedialogs/); without, there are none.
    CSuiteApp();
    explicit CSuiteApp(CSuiteDialogs& dialogs);
    // A program of the suite: its table and its command line (a member of
    // the program's own, only used from InitInstance on).
    CSuiteApp(CSuiteDialogs& dialogs, const SuiteProgram& program, CSuiteCommandLine& cmdLine);
    ~CSuiteApp() override;

    // The application object of the process (null when it is none of ours).
    static CSuiteApp* GetSuiteApp();

    // The start in the skeleton's order (see above); without a program
    // table, the framework's.
    BOOL InitInstance() override;
    // The test fixture stopped, the command line's password wiped, the help
    // object released, a splash still up closed, the bounded wait for a busy
    // ORB, then the framework's exit.
    int ExitInstance() override;
    // The splash's own filter first (when the program chose it); F11 in
    // help-author mode (OnAuthorHelpKey) and F1 (OnHelpKey) are taken.
    BOOL PreTranslateMessage(MSG* pMsg) override;

    // ---- the start's steps ----
    // Loads the program's resource library; false when it could not.
    static bool LoadResourceLibrary(const char* pszLibrary);
    // The title becomes the application's name (pszDefault when it is
    // empty); the registry key; the program folder (with its trailing "/")
    // and the help folder ("help" in it).
    void InitSuiteProfile(const CString& strTitle, const char* pszDefault);
    // The help object (help set strHelpSet, the help folder) and the help
    // author's right of the signed-on user.
    void InitHelp(const CString& strHelpSet);
    // The splash (without parent) of the process's application object only
    // when the program was started without any argument (args holds the
    // program's own name first).
    static void ShowStartupSplash(const std::vector<CString>& args);
    // Runs call once the first paint of the top-level pWindow has been
    // delivered (at the latest after kFirstPaintLimitMs).
    static void RunAfterFirstPaint(QWidget* pWindow, std::function<void()> call);
    // Waits while the ORB is busy, at most nLimitMs, asking every nPollMs;
    // true when it became idle.
    static bool WaitForIdleOrb(int nLimitMs, int nPollMs);

    // ---- the main window's placement (section "Settings") ----
    // "xPos", "yPos" (relative to the work area), "wPos", "hPos" of the
    // normal rectangle and "mPos" (1 when maximised).
    void SaveWindowPlacement();
    // The rectangle to create the main window with (the work area less a
    // margin when nothing is stored), never of negative size.
    void GetInitialWindowRect(CRect& rect);
    // Whether the main window starts maximised ("mPos", 1 when absent).
    bool IsPlacementMaximized();
    // The rectangle moved, and made smaller where it must, into the work
    // area of the screen its middle is on (the primary screen when none): a
    // geometry stored on a larger screen, or past its edge, shows whole.
    static CRect FitIntoWorkArea(const CRect& rect);
    // The first rectangle of a main window whose program keeps no geometry:
    // at the work area's top left, the program's own size, grown on a larger
    // screen to three quarters of its work area, and inside that area.
    static CRect FirstWindowRect(int cx, int cy);
    // The window moved to its first rectangle (FirstWindowRect).
    static void MoveToFirstPlace(CWnd& wnd, int cx, int cy);
    // Loads pFrame from the resources of nResource (an overlapping window,
    // titled with its document) as the main window; false, the frame
    // deleted and no main window, when it could not be loaded.
    bool LoadMainFrame(CFrameWnd* pFrame, UINT nResource);
    // The program's one document with its main frame and view, opened empty
    // from a single-document template of nResource (its menu and title)
    // that the application keeps; false when the document or the frame was
    // not made.
    bool OpenSingleDocument(UINT nResource, CRuntimeClass* pDocClass, CRuntimeClass* pFrameClass,
                            CRuntimeClass* pViewClass);

    // ---- the user ----
    // The signed-on user's name.
    static CString SignedOnUser();
    // Whether the user's own registered record has the help-author role
    // (compared without case; only the role is read, never a password).
    static bool IsHelpAuthorUser(const CString& strUser);
    bool IsHelpAuthor() const { return m_bHelpAuthor; }

    // ---- other programs ----
    // The suite's one way to start a sibling: strProgram (a bare file name)
    // from the tool folder with the arguments and, when given, the password
    // through a descriptor; nobody waits for it. One that is not installed
    // there or could not be started is told (OnProgramNotStarted). Its
    // process id, or -1.
    int LaunchProgram(const CString& strProgram, const std::vector<std::string>& args = {},
                      const char* pszPassword = nullptr);
    // The same for the program of a tool code of the suite's one table
    // (ToolProgram); -1 for a code that is no program. Through m_toolStarter
    // when it is set.
    int LaunchTool(unsigned nTool, const std::vector<std::string>& args = {}, const char* pszPassword = nullptr);
    // A tools menu's command: the tool of the table's entry for nCommand
    // (an entry's nCommand and nTool), started with no arguments, as a
    // person starts it. -1 for a command the table does not name.
    template <class TEntry, std::size_t N> int LaunchToolOfCommand(unsigned nCommand, const TEntry (&tools)[N])
    {
        for (const TEntry& tool : tools)
            if (tool.nCommand == nCommand)
                return LaunchTool(tool.nTool);
        return -1;
    }
    // Whether strProgram is installed (a file, not empty) in the tool folder.
    bool IsProgramInstalled(const CString& strProgram) const;
    // Where siblings are started from: the program folder unless set.
    CString GetToolFolder() const;
    void SetToolFolder(const CString& strFolder) { m_strToolFolder = strFolder; }
    // Starts tools by code in place of the launcher (the tests): its answer
    // is whether the tool started; a false one is told as a failed start.
    std::function<bool(unsigned nTool)> m_toolStarter;

    // ---- the about box ----
    // The about box's second line ("Version 1.0", the suite's version; a
    // program of another version says its own).
    virtual CString GetVersionText() const;
    CSuiteDialogs& GetDialogs() const { return m_dialogs; }

    CString GetProgramFolder() const { return m_strProgramFolder; }
    CString GetHelpFolder() const { return m_strHelpFolder; }
    const CString& GetTitle() const { return m_strTitle; }
    CSuiteHelp* GetHelp() const { return m_pHelp.get(); }

protected:
    // ---- the program's steps of the start (InitInstance's order) ----
    // The program's own steps after the profile, before the splash; false
    // ends the start (having told why).
    virtual bool InitProgram() { return true; }
    // Makes the main window (m_pMainWnd); false ends the start.
    virtual bool CreateMainWindow() { return false; }
    // Shows the main window: normal, then painted.
    virtual void ShowMainWindow();
    // The program's start once the main window has been painted (the
    // connections, what the command line asks for).
    virtual void StartProgram() {}
    // Whether the main window the start showed still exists: a start step
    // that served the window's events while it waited asks before it
    // touches the frame again.
    bool IsMainWindowOpen() const;
    // The program's side of the test fixture: installed first of all,
    // started after the start step, stopped at exit; the table's
    // (SuiteProgram::pFixture) unless a program does its own. It starts
    // once: a start after the program's own early one is none.
    virtual void InstallTestFixture();
    virtual void StartTestFixture();
    virtual void StopTestFixture();
    // With the fixture's log set, the fixture listens from a window the
    // program shows modally before its main window (a log-on dialog): once
    // that window's loop runs.
    void StartTestFixtureWhenUp();
    // A sibling that could not be started (nTool 0 when it was asked for by
    // name), strPath where it was looked for: one box.
    virtual void OnProgramNotStarted(unsigned nTool, const CString& strProgram, const CString& strPath);
    CSuiteCommandLine* GetSuiteCommandLine() const { return m_pCmdLine; }

    // F1: the help (CSuiteHelp::ShowHelp).
    virtual void OnHelpKey();
    // F11 in help-author mode: the help author's editor (CSuiteHelp::AuthorHelp).
    virtual void OnAuthorHelpKey();
    // A help menu's documentation command: the suite's documentation
    // (CSuiteHelp::ShowDocumentation).
    afx_msg void OnHelpDocumentation();

    // The about box (ID_APP_ABOUT): the title and GetVersionText over the
    // splash picture, up until it is clicked.
    afx_msg void OnAppAbout();
    DECLARE_MESSAGE_MAP()

    // Whether a click or key closes the start-up splash and is swallowed
    // (the program's choice).
    bool m_bSplashTakesInput = false;
    std::unique_ptr<CSuiteHelp> m_pHelp;
    bool m_bHelpAuthor = false;

private:
    // The start step and the fixture after it, once.
    void RunProgramStart();

    CSuiteDialogs& m_dialogs;
    const SuiteProgram* m_pProgram = nullptr;
    CSuiteCommandLine* m_pCmdLine = nullptr;
    HWND m_hStartWindow = nullptr;
    bool m_bProgramStarted = false;
    bool m_bFixtureStarted = false;
    CString m_strToolFolder;
    CString m_strTitle;
    CString m_strProgramFolder;
    CString m_strHelpFolder;
};

} // namespace suite
