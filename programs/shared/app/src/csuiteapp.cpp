/*
 * Carries a suite program from start-up to exit on top of CWinApp. InitInstance prepares
 * resources, profile, help and command line in a fixed order, has the main window created, and
 * puts off the program's own start step until that window has painted; ExitInstance stops the
 * fixture, wipes the password and waits for the ORB. These steps share the SuiteProgram
 * description and the command line object through pointers. Other methods serve the running
 * program: the window placement kept in the profile, the launch of other programs and the help
 * keys. Splash, about box and help come from the CSuiteDialogs given at construction.
 */
#include <suiteapp/csuiteapp.h>
#include <suiteapp/csuitemainframe.h>

#include <suiteappfixture/appfixture.h>
#include <suiteprogramcore/csuitecommandline.h>
#include <suiteprogramcore/suitelaunch.h>

#include <srvlink2/cdatamanager.h>
#include <srvlink2/srvlink2.h>
#include <utils/resourcedll.h>
#include <utils/ztutilwinregistry.h>

#include <afx/cdoctemplate.h>
#include <afx/cframewnd.h>
#include <afx/cwnd.h>
#include <afx/msgbox.h>
#include <afx/winmsg.h>
#include <afx/winstyles.h>
#include <win/fileapi.h>

#include <QApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QMainWindow>
#include <QPoint>
#include <QPointer>
#include <QRect>
#include <QScreen>
#include <QTimer>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <thread>

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

namespace suite {

namespace {

constexpr UINT kAppAbout = 57664;
constexpr const char* kSuiteVersionText = "Version 1.0";

// The dialogs of an application base that has none.
class CNoDialogs : public CSuiteDialogs {
public:
    void ShowSplash() override {}
    void ShowAbout(const CString&, const CString&) override {}
    void CloseSplash() override {}
    bool SplashTakesMessage(MSG*) override { return false; }
    // Null means no help: PreTranslateMessage then leaves F1 and F11 to the framework, and the
    // help handlers do nothing.
    std::unique_ptr<CSuiteHelp> MakeHelp(const CString&, const CString&) override { return nullptr; }
};

CSuiteApp* g_pSuiteApp = nullptr;

CRect AreaOf(const QScreen* pScreen)
{
    if (pScreen == nullptr)
        return CRect(0, 0, 1024, 768);
    const QRect area = pScreen->availableGeometry();
    // The right and bottom edges are computed from width and height because QRect::right() is left
    // + width - 1, while a CRect's right edge lies one past the last pixel.
    return CRect(area.left(), area.top(), area.left() + area.width(), area.top() + area.height());
}

CRect WorkArea()
{
    return AreaOf(QGuiApplication::primaryScreen());
}

} // namespace

BEGIN_MESSAGE_MAP(CSuiteApp, CWinApp)
    ON_COMMAND(kAppAbout, OnAppAbout)
END_MESSAGE_MAP()

CSuiteHelp::~CSuiteHelp() = default;

CSuiteDialogs::~CSuiteDialogs() = default;

CSuiteDialogs& CSuiteDialogs::None()
{
    // Built on the first call, so an application object constructed during static initialisation
    // can already use it.
    static CNoDialogs s_none;
    return s_none;
}

CSuiteApp::CSuiteApp() : CSuiteApp(CSuiteDialogs::None()) {}

CSuiteApp::CSuiteApp(CSuiteDialogs& dialogs) : m_dialogs(dialogs)
{
    g_pSuiteApp = this;
}

// Both program and cmdLine are kept by address, not copied, so they must outlive the application
// object.
CSuiteApp::CSuiteApp(CSuiteDialogs& dialogs, const SuiteProgram& program, CSuiteCommandLine& cmdLine)
    : m_bSplashTakesInput(program.bSplashTakesInput),
      m_dialogs(dialogs),
      m_pProgram(&program),
      m_pCmdLine(&cmdLine)
{
    g_pSuiteApp = this;
}

// Returning FALSE ends the start-up. The order matters: the profile must be set up before the
// help, which needs the help folder, and before the settings are read; the command line must be
// parsed before its password is fetched.
BOOL CSuiteApp::InitInstance()
{
    if (m_pProgram == nullptr)
        return CWinApp::InitInstance();
    const SuiteProgram& program = *m_pProgram;
    InstallTestFixture();
    // Without its resource library the program ends at once, quietly.
    if (!LoadResourceLibrary(program.pszResourceLibrary))
        return FALSE;
    InitSuiteProfile(DllLoadString(program.nTitle), program.pszDefaultTitle);
    if (!InitProgram())
        return FALSE;
    const std::vector<CString> args = AfxGetCommandLineArgs();
    ShowStartupSplash(args);
    InitHelp(program.nHelpSet != 0 ? DllLoadString(program.nHelpSet) : CString(program.pszHelpSet));
    // Must follow InitHelp, which sets the same flag from the signed-on user: here the user named
    // in the settings replaces that result, "admin" when none is saved.
    if (program.bHelpAuthorFromSettings)
        m_bHelpAuthor = IsHelpAuthorUser(GetProfileString("Settings", "Help Author User", "admin"));

    // The command line, and the password a launch handed over on a
    // descriptor: read once, and wiped at once when the program has no use
    // for it.
    CSuiteCommandLine& cmdLine = *m_pCmdLine;
    cmdLine.ParseArgs(args);
    const bool bPasswordRead = ReadPasswordFd(cmdLine);
    if (program.ePassword == SuiteProgram::Password::Dropped)
        WipePassword(cmdLine.m_strPassword);
    // Tested after the wipe above, so a password the program drops is cleared on this path too.
    if (!bPasswordRead) {
        std::fprintf(stderr, "%s: the password could not be read from its descriptor\n",
                     cmdLine.GetProgram().pszProgram);
        return FALSE;
    }

    if (!CreateMainWindow() || m_pMainWnd == nullptr)
        return FALSE;
    // An error in the arguments is told in a box once the main window exists but before it is
    // shown; the program then ends.
    if (!cmdLine.m_strError.IsEmpty()) {
        AfxMessageBox(cmdLine.m_strError, MB_OK | MB_ICONEXCLAMATION);
        return FALSE;
    }
    ShowMainWindow();
    // The handle is kept beside the pointer so that IsMainWindowOpen can ask the window system
    // whether this very window still exists after events have been served.
    m_hStartWindow = m_pMainWnd->GetSafeHwnd();
    // The connections and what the command line asks for come once the main
    // window has been painted: it shows at once and tells their progress.
    if (QWidget* pWindow = m_pMainWnd->GetWidget())
        RunAfterFirstPaint(pWindow, [this] { RunProgramStart(); });
    else
        RunProgramStart();
    return TRUE;
}

void CSuiteApp::InstallTestFixture()
{
    if (m_pProgram != nullptr && m_pProgram->pFixture != nullptr)
        appfixture::Install(*m_pProgram->pFixture);
}

void CSuiteApp::StartTestFixture()
{
    // The flag lets the fixture start once, whichever of RunProgramStart and
    // StartTestFixtureWhenUp gets here first; StopTestFixture clears it.
    if (m_bFixtureStarted || m_pProgram == nullptr || m_pProgram->pFixture == nullptr)
        return;
    m_bFixtureStarted = true;
    appfixture::Start(*m_pProgram->pFixture);
}

void CSuiteApp::StartTestFixtureWhenUp()
{
    if (m_bFixtureStarted || !appfixture::IsLogging())
        return;
    // Once the window's modal loop runs, it is up.
    QTimer::singleShot(0, [this] { StartTestFixture(); });
}

void CSuiteApp::StopTestFixture()
{
    if (m_pProgram != nullptr && m_pProgram->pFixture != nullptr)
        appfixture::Stop();
    m_bFixtureStarted = false;
}

void CSuiteApp::ShowMainWindow()
{
    m_pMainWnd->ShowWindow(SW_SHOWNORMAL);
    m_pMainWnd->UpdateWindow();
}

bool CSuiteApp::IsMainWindowOpen() const
{
    return m_pMainWnd != nullptr && m_hStartWindow != nullptr && ::IsWindow(m_hStartWindow);
}

// Runs the program's start step once; later calls return at once. The ForStart password is wiped
// after StartProgram has had its use of it, and also when the window was closed before the step
// could run.
void CSuiteApp::RunProgramStart()
{
    if (m_bProgramStarted)
        return;
    m_bProgramStarted = true;
    // A window closed before its first paint was delivered: nothing to go on with.
    if (IsMainWindowOpen())
        StartProgram();
    if (m_pProgram->ePassword == SuiteProgram::Password::ForStart)
        WipePassword(m_pCmdLine->m_strPassword);
    // The start step may have served the window's events while it waited
    // on a peer: a close meanwhile took the frame, and with it the program.
    if (!IsMainWindowOpen())
        return;
    StartTestFixture();
}

CSuiteApp::~CSuiteApp()
{
    // Cleared only by the object it points to, so destroying an older application object does not
    // unregister a newer one.
    if (g_pSuiteApp == this)
        g_pSuiteApp = nullptr;
}

CSuiteApp* CSuiteApp::GetSuiteApp()
{
    return g_pSuiteApp;
}

bool CSuiteApp::LoadResourceLibrary(const char* pszLibrary)
{
    return GetResourceDll(pszLibrary) != 0;
}

void CSuiteApp::InitSuiteProfile(const CString& strTitle, const char* pszDefault)
{
    m_strTitle = strTitle.IsEmpty() ? CString(pszDefault) : strTitle;
    // Points into m_strTitle's buffer, so any change of m_strTitle must be followed by setting
    // this pointer again, as happens here.
    m_pszAppName = m_strTitle.GetString();
    // Boxes without a caption of their own are titled with it too.
    AfxSetAppName(m_pszAppName);
    SetRegistryKey(kRegistryKey);
    const std::string strFolder = AfxGetProgramFolder();
    m_strProgramFolder = strFolder.empty() ? CString() : CString(strFolder.c_str());
    // The folder gets a closing slash because file names are appended to it directly: "/opt/x"
    // becomes "/opt/x/", and the help folder "/opt/x/help". An empty folder stays empty.
    if (!m_strProgramFolder.IsEmpty() && m_strProgramFolder[m_strProgramFolder.GetLength() - 1] != '/')
        m_strProgramFolder += "/";
    m_strHelpFolder = m_strProgramFolder + "help";
}

void CSuiteApp::InitHelp(const CString& strHelpSet)
{
    m_pHelp = m_dialogs.MakeHelp(strHelpSet, m_strHelpFolder);
    m_bHelpAuthor = IsHelpAuthorUser(SignedOnUser());
}

void CSuiteApp::ShowStartupSplash(const std::vector<CString>& args)
{
    // Two or more entries in the argument list suppress the splash.
    if (args.size() >= 2 || g_pSuiteApp == nullptr)
        return;
    g_pSuiteApp->m_dialogs.ShowSplash();
}

void CSuiteApp::OnAppAbout()
{
    m_dialogs.ShowAbout(m_strTitle, GetVersionText());
}

CString CSuiteApp::GetVersionText() const
{
    return kSuiteVersionText;
}

// A splash takes the message before the help keys are looked at, so an F1 that closes it opens no
// help. F11 from a user who is not a help author goes on to the framework.
BOOL CSuiteApp::PreTranslateMessage(MSG* pMsg)
{
    if (m_bSplashTakesInput && m_dialogs.SplashTakesMessage(pMsg))
        return TRUE;
    if (pMsg->message == WM_KEYDOWN && m_pHelp) {
        if (pMsg->wParam == VK_F11 && m_bHelpAuthor) {
            OnAuthorHelpKey();
            return TRUE;
        }
        if (pMsg->wParam == VK_F1) {
            OnHelpKey();
            return TRUE;
        }
    }
    return CWinApp::PreTranslateMessage(pMsg);
}

void CSuiteApp::OnHelpKey()
{
    if (m_pHelp)
        m_pHelp->ShowHelp();
}

void CSuiteApp::OnAuthorHelpKey()
{
    if (m_pHelp)
        m_pHelp->AuthorHelp();
}

void CSuiteApp::OnHelpDocumentation()
{
    if (m_pHelp)
        m_pHelp->ShowDocumentation();
}

// The help object goes before the dialogs are closed and the ORB is waited for. The wait's result
// is not used: an ORB still busy at the limit delays the exit but does not stop it.
int CSuiteApp::ExitInstance()
{
    StopTestFixture();
    if (m_pCmdLine != nullptr)
        WipePassword(m_pCmdLine->m_strPassword);
    m_pHelp.reset();
    m_dialogs.CloseSplash(); // a splash or about box still up
    WaitForIdleOrb(kOrbWaitLimitMs, kOrbPollMs);
    return CWinApp::ExitInstance();
}

// True once the ORB is idle, false at the limit. The busy flag is asked before the clock, so an
// idle ORB gives true even with a limit of 0. With a limit of 400 and a poll of 20, false comes at
// the first check at or after 400 ms, roughly one poll late at most. The calling thread sleeps
// between polls and serves no events.
bool CSuiteApp::WaitForIdleOrb(int nLimitMs, int nPollMs)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(nLimitMs);
    while (IsOrbBusy()) {
        if (std::chrono::steady_clock::now() >= deadline)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(nPollMs));
    }
    return true;
}

void CSuiteApp::RunAfterFirstPaint(QWidget* pWindow, std::function<void()> call)
{
    // Watches the paints of every widget until one of the window's arrives,
    // then posts the call: it runs once that paint pass has been flushed. A
    // window that is not painted within kFirstPaintLimitMs (no expose from
    // the window system) does not hold the start-up up for longer.
    class CFirstPaintHook : public QObject {
    public:
        CFirstPaintHook(QWidget* pWindow, std::function<void()> call) : m_pWindow(pWindow), m_call(std::move(call)) {}
        bool eventFilter(QObject* pObject, QEvent* pEvent) override
        {
            if (pEvent->type() == QEvent::Paint && !m_bPosted && pObject->isWidgetType() &&
                static_cast<QWidget*>(pObject)->window() == m_pWindow) {
                m_bPosted = true;
                // The hook is the timer's context object, so the posted call is dropped if the
                // hook is destroyed first. The paint event itself is passed on unfiltered.
                QTimer::singleShot(0, this, [this] { Run(); });
            }
            return false;
        }
        void Run()
        {
            qApp->removeEventFilter(this);
            deleteLater();
            if (m_call) {
                // The call is taken out and the member emptied before it runs. If the call serves
                // events, the limit timer can fire meanwhile and enter Run again; it then finds
                // nothing to call.
                auto call = std::move(m_call);
                m_call = nullptr;
                call();
            }
        }

    private:
        QPointer<QWidget> m_pWindow;
        std::function<void()> m_call;
        bool m_bPosted = false;
    };
    auto* pHook = new CFirstPaintHook(pWindow, std::move(call));
    // The application owns the hook until it runs, so a program that ends
    // before its first paint (headless, or closed at once) frees it too.
    pHook->setParent(qApp);
    qApp->installEventFilter(pHook);
    QTimer::singleShot(kFirstPaintLimitMs, pHook, [pHook] { pHook->Run(); });
}

void CSuiteApp::SaveWindowPlacement()
{
    auto* pFrame = dynamic_cast<CFrameWnd*>(m_pMainWnd);
    QMainWindow* pWindow = pFrame != nullptr ? pFrame->GetMainWindow() : nullptr;
    if (pWindow == nullptr)
        return;
    // The normal geometry is the unmaximized one, so a maximized window still saves the size it
    // would return to. Positions are stored relative to the primary screen's work area: x 110 with
    // a work area starting at 10 is saved as 100, and GetInitialWindowRect adds the 10 back.
    const QRect normal = pWindow->normalGeometry();
    const CRect work = WorkArea();
    WriteProfileInt("Settings", "xPos", normal.x() - work.left);
    WriteProfileInt("Settings", "yPos", normal.y() - work.top);
    WriteProfileInt("Settings", "wPos", normal.width());
    WriteProfileInt("Settings", "hPos", normal.height());
    WriteProfileInt("Settings", "mPos", pFrame->IsZoomed() ? 1 : 0);
}

// Without saved values, a work area of 1024 x 768 at 0,0 gives x 10, y 25, width 1004 and height
// 718, thus the rectangle 10, 25, 1014, 743.
void CSuiteApp::GetInitialWindowRect(CRect& rect)
{
    const CRect work = WorkArea();
    const int x = GetProfileInt("Settings", "xPos", 10) + work.left;
    const int y = GetProfileInt("Settings", "yPos", 25) + work.top;
    const int cx = GetProfileInt("Settings", "wPos", work.Width() - 20);
    const int cy = GetProfileInt("Settings", "hPos", work.Height() - 50);
    rect = CRect(x, y, x + cx, y + cy);
    // Only the edge moves, so the part beyond 0 is cut off: x -50 with width 600 becomes 0 to 550.
    // A negative saved size is then reduced to zero.
    if (rect.left < 0)
        rect.left = 0;
    if (rect.top < 0)
        rect.top = 0;
    if (rect.Height() <= 0)
        rect.bottom = rect.top;
    if (rect.Width() <= 0)
        rect.right = rect.left;
    rect = FitIntoWorkArea(rect);
}

// Fits the rectangle to the screen under its centre, or the primary one when the centre is on
// none. It is shrunk first, then shifted: 900 to 1300 on a work area of 0 to 1024 keeps its width
// of 400 and moves to 624 to 1024.
CRect CSuiteApp::FitIntoWorkArea(const CRect& rect)
{
    const CPoint middle = rect.CenterPoint();
    const QScreen* pScreen = QGuiApplication::screenAt(QPoint(middle.x, middle.y));
    const CRect work = AreaOf(pScreen != nullptr ? pScreen : QGuiApplication::primaryScreen());
    const int cx = std::min(rect.Width(), work.Width());
    const int cy = std::min(rect.Height(), work.Height());
    // The shrinking above keeps the upper bound from falling below the lower one, which std::clamp
    // requires.
    const int x = std::clamp(static_cast<int>(rect.left), static_cast<int>(work.left), work.right - cx);
    const int y = std::clamp(static_cast<int>(rect.top), static_cast<int>(work.top), work.bottom - cy);
    return CRect(x, y, x + cx, y + cy);
}

CRect CSuiteApp::FirstWindowRect(int cx, int cy)
{
    const CRect work = WorkArea();
    // The size asked for is a minimum: 400 x 700 on a 1024 x 768 work area gives 768 x 700, the
    // width from the three quarters and the height from the request.
    const int nWidth = std::max(cx, work.Width() * 3 / 4);
    const int nHeight = std::max(cy, work.Height() * 3 / 4);
    return FitIntoWorkArea(CRect(work.left, work.top, work.left + nWidth, work.top + nHeight));
}

void CSuiteApp::MoveToFirstPlace(CWnd& wnd, int cx, int cy)
{
    const CRect first = FirstWindowRect(cx, cy);
    wnd.MoveWindow(first.left, first.top, first.Width(), first.Height());
}

// On failure the frame is deleted here, so the caller must not use pFrame after a false result.
bool CSuiteApp::LoadMainFrame(CFrameWnd* pFrame, UINT nResource)
{
    if (!pFrame->LoadFrame(nResource, WS_OVERLAPPEDWINDOW | FWS_ADDTOTITLE)) {
        delete pFrame;
        m_pMainWnd = nullptr;
        return false;
    }
    m_pMainWnd = pFrame;
    return true;
}

bool CSuiteApp::OpenSingleDocument(UINT nResource, CRuntimeClass* pDocClass, CRuntimeClass* pFrameClass,
                                   CRuntimeClass* pViewClass)
{
    auto* pTemplate = new CSingleDocTemplate(nResource, pDocClass, pFrameClass, pViewClass);
    AddDocTemplate(pTemplate);
    // A null path opens a new, empty document; success also requires that the main window has been
    // set by then.
    return pTemplate->OpenDocumentFile(nullptr) != nullptr && m_pMainWnd != nullptr;
}

bool CSuiteApp::IsPlacementMaximized()
{
    // Defaults to 1, so a program with no saved placement starts maximized.
    return GetProfileInt("Settings", "mPos", 1) != 0;
}

CString CSuiteApp::SignedOnUser()
{
    // Looked up by the process's real user id, not from the environment; empty when the id has no
    // account entry.
    if (const passwd* pEntry = ::getpwuid(::getuid()); pEntry != nullptr && pEntry->pw_name != nullptr)
        return pEntry->pw_name;
    return CString();
}

bool CSuiteApp::IsHelpAuthorUser(const CString& strUser)
{
    if (strUser.IsEmpty())
        return false;
    CZTUtilWinRegistry registry;
    return registry.GetUserRole(strUser).CompareNoCase(kHelpAuthorRole) == 0;
}

CString CSuiteApp::GetToolFolder() const
{
    return m_strToolFolder.IsEmpty() ? m_strProgramFolder : m_strToolFolder;
}

bool CSuiteApp::IsProgramInstalled(const CString& strProgram) const
{
    // A name with a slash is refused, so the file looked for lies directly in the tool folder. An
    // empty file or a directory does not count as installed.
    if (strProgram.IsEmpty() || strProgram.Find('/') >= 0)
        return false;
    struct stat st {};
    const CString strPath = GetToolFolder() + strProgram;
    return ::stat(strPath.GetString(), &st) == 0 && S_ISREG(st.st_mode) && st.st_size > 0;
}

// Returns the launched process's id, or a negative number after OnProgramNotStarted has reported
// the failure; a program that is not installed takes the same path.
int CSuiteApp::LaunchProgram(const CString& strProgram, const std::vector<std::string>& args, const char* pszPassword)
{
    const int nPid =
        IsProgramInstalled(strProgram) ? LaunchSuiteProgram(GetToolFolder(), strProgram, args, pszPassword) : -1;
    if (nPid < 0)
        OnProgramNotStarted(0, strProgram, GetToolFolder() + strProgram);
    return nPid;
}

// A tool number without a program gives -1 with no report. A set m_toolStarter replaces the real
// launch: it receives neither arguments nor password, the installed check is skipped, and success
// returns 0 rather than a process id. Callers should therefore test for a negative result.
int CSuiteApp::LaunchTool(unsigned nTool, const std::vector<std::string>& args, const char* pszPassword)
{
    const CString strProgram = ToolProgram(nTool);
    if (strProgram.IsEmpty())
        return -1;
    if (m_toolStarter) {
        if (m_toolStarter(nTool))
            return 0;
        OnProgramNotStarted(nTool, strProgram, GetToolFolder() + strProgram);
        return -1;
    }
    const int nPid =
        IsProgramInstalled(strProgram) ? LaunchSuiteProgram(GetToolFolder(), strProgram, args, pszPassword) : -1;
    if (nPid < 0)
        OnProgramNotStarted(nTool, strProgram, GetToolFolder() + strProgram);
    return nPid;
}

void CSuiteApp::OnProgramNotStarted(unsigned /*nTool*/, const CString& strProgram, const CString& strPath)
{
    CString strText;
    strText.Format("%s could not be started (%s).", strProgram.GetString(), strPath.GetString());
    AfxMessageBox(strText, MB_OK | MB_ICONEXCLAMATION);
}

const DataNoticeMessages& GetDataNoticeMessages()
{
    // Filled by position, so the order must match the fields of DataNoticeMessages: updated,
    // deleted, created, connection lost. A swap would route notices to the wrong handler in
    // CSuiteMainFrame's message map.
    static const DataNoticeMessages s_messages{srvlink2::WM_DM_UPDATEOBJECT, srvlink2::WM_DM_DELETEOBJECT,
                                               srvlink2::WM_DM_CREATEOBJECT, srvlink2::WM_RZ_SERVER_DISCONNECTED};
    return s_messages;
}

} // namespace suite
