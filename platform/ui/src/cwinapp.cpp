/*
 * Runs the application object from start to exit on top of Qt. AfxWinMain sets up the
 * QApplication, the current thread and the message box handler through AfxWinInit, then calls
 * InitInstance and Run, and takes everything down in reverse need. The rest serves the running
 * program: settings kept in the registry under the current user, the list of document templates
 * that open files, and message boxes shown with Qt. The code finds the application through one
 * process-wide pointer, which the first CWinApp constructed fills, so that object must exist
 * before AfxWinMain is called.
 */
#include <afx/cwinapp.h>

#include <afx/cdoctemplate.h>
#include <afx/cdocument.h>
#include <afx/cframewnd.h>
#include <afx/cmodalscript.h>
#include <afx/cview.h>
#include <afx/cwnd.h>
#include <afx/uithread.h>
#include <afx/winmsg.h>
#include <win/registry.h>

#include "cwnd_p.h"
#include "wndhandle_p.h"

#include <QApplication>
#include <QGuiApplication>
#include <QFileDialog>
#include <QMessageBox>
#include <QPushButton>

#include <cstdlib>
#include <vector>

IMPLEMENT_DYNAMIC(CWinApp, CCmdTarget)

BEGIN_MESSAGE_MAP(CWinApp, CCmdTarget)
    ON_COMMAND(ID_APP_EXIT, OnAppExit)
END_MESSAGE_MAP()

struct CWinApp::Data {
    // Owned here and deleted by the destructor. The order of adding counts: the first serves
    // OnFileNew and wins ties in OpenDocumentFile.
    std::vector<CDocTemplate*> templates;
    // Keeps the text behind m_pszRegistryKey, so the caller's string may go after SetRegistryKey.
    CString registryKey;
};

namespace {

CWinApp*& TheApp()
{
    // A static inside the function is ready even when a global CWinApp is constructed before main,
    // whatever the order of the source files.
    static CWinApp* app = nullptr;
    return app;
}

// Filled only when AfxWinInit had to create the QApplication. One that a host made beforehand is
// not owned here, and the reset in AfxWinMain leaves it running.
std::unique_ptr<QApplication>& OwnedApplication()
{
    static std::unique_ptr<QApplication> app;
    return app;
}

} // namespace

CWinApp::CWinApp(LPCTSTR lpszAppName) : m_pData(new Data)
{
    // Only the pointer is kept here, so the name must outlive the application object.
    m_pszAppName = lpszAppName;
    m_bAutoDelete = FALSE;
    if (!TheApp())
        TheApp() = this;
    if (lpszAppName)
        AfxSetAppName(lpszAppName);
}

CWinApp::~CWinApp()
{
    for (CDocTemplate* t : m_pData->templates)
        delete t;
    delete m_pData;
    // Both globals are cleared only if they still name this object, so a second CWinApp going away
    // does not unseat the first.
    if (TheApp() == this)
        TheApp() = nullptr;
    if (AfxGetThread() == this)
        AfxSetThread(nullptr);
}

BOOL CWinApp::InitInstance()
{
    return TRUE;
}

int CWinApp::Run()
{
    // With no Qt application there is no event loop to enter, so the program goes straight to its
    // exit step.
    if (!QCoreApplication::instance())
        return ExitInstance();
    if (m_pMainWnd && m_pMainWnd->GetWidget()) {
        // The program ends when its main window goes.
        QObject::connect(m_pMainWnd->GetWidget(), &QObject::destroyed, QCoreApplication::instance(),
                         [] { PostQuitMessage(0); });
    }
    // The main window hears when the program becomes or stops being the
    // active application (the guard drops the connection with the loop).
    QObject guard;
    if (auto* gui = qobject_cast<QGuiApplication*>(QCoreApplication::instance())) {
        QObject::connect(gui, &QGuiApplication::applicationStateChanged, &guard, [this](Qt::ApplicationState state) {
            if (m_pMainWnd && m_pMainWnd->GetSafeHwnd())
                m_pMainWnd->SendMessage(WM_ACTIVATETOPLEVEL, state == Qt::ApplicationActive ? 1 : 0, 0);
        });
    }
    {
        // The inner block ends the idle hook before ExitInstance runs, so no idle work reaches an
        // application that is shutting down. The value of exec is dropped: the result of Run is
        // what ExitInstance returns.
        const afxui::IdleHook idle(this);
        QCoreApplication::exec();
    }
    return ExitInstance();
}

int CWinApp::ExitInstance()
{
    return 0;
}

BOOL CWinApp::PreTranslateMessage(MSG*)
{
    return FALSE;
}

void CWinApp::SetRegistryKey(LPCTSTR lpszRegistryKey)
{
    m_pData->registryKey = lpszRegistryKey ? lpszRegistryKey : "";
    m_pszRegistryKey = m_pData->registryKey;
}

namespace {

// Builds the key under HKEY_CURRENT_USER that all four profile methods share. Registry key K,
// application A and section S give Software\K\A\S.
CString SectionPath(const CWinApp* app, LPCTSTR section)
{
    CString path = "Software\\";
    path += app->m_pszRegistryKey ? app->m_pszRegistryKey : "";
    path += "\\";
    path += app->m_pszAppName ? app->m_pszAppName : AfxGetAppName();
    path += "\\";
    path += section ? section : "";
    return path;
}

} // namespace

CString CWinApp::GetProfileString(LPCTSTR lpszSection, LPCTSTR lpszEntry, LPCTSTR lpszDefault)
{
    HKEY key = nullptr;
    CString value = lpszDefault ? lpszDefault : "";
    if (RegOpenKeyExA(HKEY_CURRENT_USER, SectionPath(this, lpszSection), 0, KEY_READ, &key) != ERROR_SUCCESS)
        return value;
    DWORD type = 0;
    DWORD size = 0;
    // The first query asks only for type and size, the second fetches the bytes. The buffer is one
    // zeroed byte longer than the value, so text stored without its terminator still ends: 3 bytes
    // are read into 4. A missing entry or another type leaves the default.
    if (RegQueryValueExA(key, lpszEntry, nullptr, &type, nullptr, &size) == ERROR_SUCCESS && type == REG_SZ) {
        std::vector<BYTE> buf(size + 1, 0);
        if (RegQueryValueExA(key, lpszEntry, nullptr, &type, buf.data(), &size) == ERROR_SUCCESS)
            value = reinterpret_cast<const char*>(buf.data());
    }
    RegCloseKey(key);
    return value;
}

BOOL CWinApp::WriteProfileString(LPCTSTR lpszSection, LPCTSTR lpszEntry, LPCTSTR lpszValue)
{
    HKEY key = nullptr;
    if (RegCreateKeyA(HKEY_CURRENT_USER, SectionPath(this, lpszSection), &key) != ERROR_SUCCESS)
        return FALSE;
    LONG rc = ERROR_SUCCESS;
    if (!lpszEntry)
        rc = ERROR_SUCCESS;
    else if (!lpszValue)
        rc = RegDeleteValueA(key, lpszEntry);
    else
        rc = RegSetValueExA(key, lpszEntry, 0, REG_SZ, reinterpret_cast<const BYTE*>(lpszValue),
                            static_cast<DWORD>(std::strlen(lpszValue) + 1));
    RegCloseKey(key);
    return rc == ERROR_SUCCESS;
}

UINT CWinApp::GetProfileInt(LPCTSTR lpszSection, LPCTSTR lpszEntry, int nDefault)
{
    HKEY key = nullptr;
    if (RegOpenKeyExA(HKEY_CURRENT_USER, SectionPath(this, lpszSection), 0, KEY_READ, &key) != ERROR_SUCCESS)
        return static_cast<UINT>(nDefault);
    DWORD type = 0;
    DWORD value = 0;
    DWORD size = sizeof(value);
    UINT result = static_cast<UINT>(nDefault);
    // A value of another type, such as text, counts as absent and yields the default.
    if (RegQueryValueExA(key, lpszEntry, nullptr, &type, reinterpret_cast<BYTE*>(&value), &size) == ERROR_SUCCESS &&
        type == REG_DWORD)
        result = value;
    RegCloseKey(key);
    return result;
}

BOOL CWinApp::WriteProfileInt(LPCTSTR lpszSection, LPCTSTR lpszEntry, int nValue)
{
    HKEY key = nullptr;
    if (RegCreateKeyA(HKEY_CURRENT_USER, SectionPath(this, lpszSection), &key) != ERROR_SUCCESS)
        return FALSE;
    // A negative number survives as its bit pattern: -1 is stored as 0xFFFFFFFF, and casting the
    // UINT from GetProfileInt back to int gives -1.
    const DWORD value = static_cast<DWORD>(nValue);
    const LONG rc = RegSetValueExA(key, lpszEntry, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&value), sizeof(value));
    RegCloseKey(key);
    return rc == ERROR_SUCCESS;
}

HICON CWinApp::LoadIcon(UINT nIDResource) const
{
    // The handle is just the resource number; nothing is looked up here, so a non-null handle does
    // not prove that the icon exists.
    return reinterpret_cast<HICON>(static_cast<UINT_PTR>(nIDResource));
}

HICON CWinApp::LoadStandardIcon(LPCTSTR lpszIconName) const
{
    return reinterpret_cast<HICON>(const_cast<char*>(lpszIconName));
}

// ---------------------------------------------------------------------------
// Documents

void CWinApp::AddDocTemplate(CDocTemplate* pTemplate)
{
    // The application takes ownership, so a template must come from new and be added only once.
    if (pTemplate)
        m_pData->templates.push_back(pTemplate);
}

POSITION CWinApp::GetFirstDocTemplatePosition() const
{
    // A POSITION is the index plus one, which leaves null free to mean the end of the list.
    return m_pData->templates.empty() ? nullptr : reinterpret_cast<POSITION>(static_cast<INT_PTR>(1));
}

CDocTemplate* CWinApp::GetNextDocTemplate(POSITION& pos) const
{
    // With two templates, position 1 returns entry 0 and moves on to 2, then 2 returns entry 1 and
    // sets null. A null position wraps round to the largest size_t here and so fails the range
    // test.
    const auto i = static_cast<std::size_t>(reinterpret_cast<INT_PTR>(pos)) - 1;
    if (i >= m_pData->templates.size()) {
        pos = nullptr;
        return nullptr;
    }
    pos = i + 1 < m_pData->templates.size() ? reinterpret_cast<POSITION>(static_cast<INT_PTR>(i + 2)) : nullptr;
    return m_pData->templates[i];
}

CDocument* CWinApp::OpenDocumentFile(LPCTSTR lpszFileName)
{
    // The most confident template opens the name (the first among equals);
    // a document already open is activated instead.
    CDocTemplate* best = nullptr;
    CDocTemplate::Confidence bestMatch = CDocTemplate::noAttempt;
    CDocument* openDoc = nullptr;
    for (CDocTemplate* t : m_pData->templates) {
        CDocument* match = nullptr;
        const CDocTemplate::Confidence c = t->MatchDocType(lpszFileName, match);
        // This relies on the Confidence values rising with certainty. The strict comparison keeps
        // the earlier template on a tie, and a template answering noAttempt is never chosen.
        if (c > bestMatch) {
            bestMatch = c;
            best = t;
            openDoc = c == CDocTemplate::yesAlreadyOpen ? match : nullptr;
        }
        if (c == CDocTemplate::yesAlreadyOpen)
            break;
    }
    if (openDoc) {
        // Only the first view's frame is brought forward. A document without a view is still
        // returned, so the caller gets it either way.
        POSITION pos = openDoc->GetFirstViewPosition();
        if (CView* view = openDoc->GetNextView(pos))
            if (CFrameWnd* frame = view->GetParentFrame())
                frame->ActivateFrame();
        return openDoc;
    }
    return best ? best->OpenDocumentFile(lpszFileName) : nullptr;
}

void CWinApp::CloseAllDocuments(BOOL bEndSession)
{
    for (CDocTemplate* t : m_pData->templates)
        t->CloseAllDocuments(bEndSession);
}

void CWinApp::OnFileNew()
{
    if (!m_pData->templates.empty())
        m_pData->templates.front()->OpenDocumentFile(nullptr);
}

void CWinApp::OnFileOpen()
{
    if (CModalScript::IsActive()) {
        CString path;
        // The script's answer replaces the file dialog; without an answer nothing opens.
        if (CModalScript::OnFileQuestion(path))
            OpenDocumentFile(path);
        return;
    }
    const QString file = QFileDialog::getOpenFileName(m_pMainWnd ? m_pMainWnd->GetWidget() : nullptr);
    if (!file.isEmpty())
        OpenDocumentFile(file.toUtf8().constData());
}

void CWinApp::OnAppExit()
{
    // WM_CLOSE goes through the main window's own handling, so it can still decline. The loop ends
    // later, when the destroyed signal connected in Run posts the quit message.
    if (m_pMainWnd)
        m_pMainWnd->SendMessage(WM_CLOSE);
    else
        PostQuitMessage(0);
}

// ---------------------------------------------------------------------------

CWinApp* AfxGetApp()
{
    return TheApp();
}

CWnd* AfxGetMainWnd()
{
    // The current thread's main window comes first; the application's is the fallback when that
    // thread has none.
    if (CWinThread* thread = AfxGetThread(); thread && thread->m_pMainWnd)
        return thread->m_pMainWnd;
    CWinApp* app = TheApp();
    return app ? app->m_pMainWnd : nullptr;
}

int AfxQtMessageBoxHandler(const MessageBoxRequest& request)
{
    AfxAssertUiThread("a message box");
    QMessageBox box;
    box.setWindowTitle(QString::fromUtf8(static_cast<LPCTSTR>(request.caption)));
    box.setText(QString::fromUtf8(static_cast<LPCTSTR>(request.text)));
    switch (request.type & MB_ICONMASK) {
    case MB_ICONHAND: box.setIcon(QMessageBox::Critical); break;
    case MB_ICONQUESTION: box.setIcon(QMessageBox::Question); break;
    case MB_ICONEXCLAMATION: box.setIcon(QMessageBox::Warning); break;
    case MB_ICONASTERISK: box.setIcon(QMessageBox::Information); break;
    default: break;
    }
    // Pairs each Qt button with the ID the caller expects. The list sets the buttons shown, finds
    // the default by position and translates the click back.
    struct Choice {
        int id;
        QMessageBox::StandardButton button;
    };
    std::vector<Choice> choices;
    switch (request.type & MB_TYPEMASK) {
    case MB_OKCANCEL: choices = {{IDOK, QMessageBox::Ok}, {IDCANCEL, QMessageBox::Cancel}}; break;
    case MB_ABORTRETRYIGNORE:
        choices = {{IDABORT, QMessageBox::Abort}, {IDRETRY, QMessageBox::Retry}, {IDIGNORE, QMessageBox::Ignore}};
        break;
    case MB_YESNOCANCEL:
        choices = {{IDYES, QMessageBox::Yes}, {IDNO, QMessageBox::No}, {IDCANCEL, QMessageBox::Cancel}};
        break;
    case MB_YESNO: choices = {{IDYES, QMessageBox::Yes}, {IDNO, QMessageBox::No}}; break;
    case MB_RETRYCANCEL: choices = {{IDRETRY, QMessageBox::Retry}, {IDCANCEL, QMessageBox::Cancel}}; break;
    default: choices = {{IDOK, QMessageBox::Ok}}; break;
    }
    QMessageBox::StandardButtons buttons;
    for (const Choice& c : choices)
        buttons |= c.button;
    box.setStandardButtons(buttons);
    // The default-button bits hold a zero-based position: 0x100 shifts to 1, which is No in a
    // Yes/No box. A position past the end falls back to the last button, so 0x300 there also picks
    // No.
    const std::size_t def = std::min<std::size_t>((request.type & MB_DEFMASK) >> 8, choices.size() - 1);
    box.setDefaultButton(choices[def].button);
    const int clicked = box.exec();
    for (const Choice& c : choices) {
        if (c.button == clicked)
            return c.id;
    }
    // Closed without a button: Cancel when there is one, else the default.
    for (const Choice& c : choices) {
        if (c.id == IDCANCEL)
            return IDCANCEL;
    }
    return choices[def].id;
}

// QApplication holds on to argc and argv, hence the reference: both must stay valid as long as it
// lives.
BOOL AfxWinInit(int& argc, char** argv)
{
    if (!QCoreApplication::instance())
        OwnedApplication() = std::make_unique<QApplication>(argc, argv);
    AfxSetMessageBoxHandler(AfxQtMessageBoxHandler);
    if (CWinApp* app = TheApp()) {
        AfxSetThread(app);
        // Names already set by the constructor or the program are kept.
        if (argc > 0 && !app->m_pszExeName)
            app->m_pszExeName = argv[0];
        if (!app->m_pszAppName)
            app->m_pszAppName = AfxGetAppName();
    }
    return TRUE;
}

int AfxWinMain(int& argc, char** argv)
{
    if (!AfxWinInit(argc, argv))
        return 1;
    CWinApp* app = TheApp();
    if (!app)
        return 1;
    int result = 0;
    // A false InitInstance skips the loop, but ExitInstance still runs, as it does at the end of
    // Run.
    if (app->InitInstance())
        result = app->Run();
    else
        result = app->ExitInstance();
    // Windows left open go before the QApplication does.
    if (app->m_pMainWnd && app->m_pMainWnd->GetWidget())
        app->m_pMainWnd->DestroyWindow();
    // The handler shows Qt widgets, so it is withdrawn before the QApplication is destroyed.
    AfxSetMessageBoxHandler({});
    OwnedApplication().reset();
    return result;
}
