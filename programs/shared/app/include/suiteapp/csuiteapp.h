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
#pragma once

#include <suiteapp/csuitedialogs.h>
#include <suiteapp/suiteapp_export.h>
#include <suiteprogramcore/suitelaunch.h>

#include <afx/crect.h>
#include <afx/cstring.h>
#include <afx/cwinapp.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

class QWidget;

namespace suite {

class CSuiteCommandLine;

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
    ~CSuiteApp() override;

    // The application object of the process (null when it is none of ours).
    static CSuiteApp* GetSuiteApp();

    // The help object released, a splash still up closed, the bounded wait
    // for a busy ORB, then the framework's exit.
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

    // ---- the user ----
    // The signed-on user's name.
    static CString SignedOnUser();
    // Whether the user's own registered record has the help-author role
    // (compared without case; only the role is read, never a password).
    static bool IsHelpAuthorUser(const CString& strUser);
    bool IsHelpAuthor() const { return m_bHelpAuthor; }

    // ---- other programs ----
    // Starts strProgram (a bare file name) from the program folder with the
    // arguments and, when given, the password through a descriptor; nobody
    // waits for it. Its process id, or -1.
    int LaunchProgram(const CString& strProgram, const std::vector<std::string>& args,
                      const char* pszPassword = nullptr);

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
    // F1: the help (CSuiteHelp::ShowHelp).
    virtual void OnHelpKey();
    // F11 in help-author mode: the help author's editor (CSuiteHelp::AuthorHelp).
    virtual void OnAuthorHelpKey();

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
    CSuiteDialogs& m_dialogs;
    CString m_strTitle;
    CString m_strProgramFolder;
    CString m_strHelpFolder;
};

} // namespace suite
