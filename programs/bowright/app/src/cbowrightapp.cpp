/*
 * Holds the application object of an editor for business object definitions: it makes the main
 * frame and the editor template, signs on to the console, opens and finds editors, and fills the
 * EditorDocuments table through which saves, reloads and exports are asked for. The constructor
 * publishes the object first, then the main frame is made, then StartProgram logs in, serves the
 * command line and posts the command for the browser. A successful log-in starts a console watch
 * that posts its findings to the main window. Editors are not listed separately: they are found by
 * walking the template's documents and comparing definition pointers.
 */
#include <bowrightapp/cbowrightapp.h>
#include <suitedialogs/currentdialogs.h>

#include "apptestfixture_p.h"
#include "brtext.h"

#include <bowrightapp/cbobrowser.h>
#include <bowrightapp/cbowrightview.h>
#include <bowrightapp/cchildframe.h>
#include <bowrightapp/cmainframe.h>
#include <bowrightapp/dialogs.h>

#include <bowrightgrids/cbusobjattrsview.h>

#include <bowrightdoc/cboimpexp.h>
#include <bowrightdoc/cbowrightdoc.h>
#include <bowrightdoc/definitionstore.h>
#include <bowrightdoc/pendingpaths.h>

#include <bowrightappids.h>

#include <suiteconsolewatch/cconsolewatch.h>
#include <suiteprogramcore/suitelaunch.h>

#include <qvcommon2/defmessagebox.h>
#include <qvcommon2/qvhelp.h>
#include <srvlink2/cdatamanager.h>
#include <srvlink2/crzbusobjdef.h>
#include <srvlink2/objclipboard.h>
#include <srvlink2/ztcommsexception.h>
#include <srvlink2/ztsysdesk.h>
#include <utils/resourcedll.h>

#include <afx/ccmdui.h>
#include <afx/crect.h>
#include <afx/cdoctemplate.h>
#include <afx/cdocument.h>
#include <afx/clipboard.h>
#include <afx/cview.h>
#include <win/globalmem.h>
#include <afx/msgbox.h>
#include <afx/winstyles.h>
#include <toolkit/secmultidoctemplate.h>

#include <QWidget>

#include <cstring>
#include <filesystem>
#include <memory>

using srvlink2::CDataManager;
using srvlink2::CRZBusObjDef;
using srvlink2::CRZObj;
using srvlink2::ztSysdesk;

namespace bowright {

namespace {

// Set by the constructor and cleared by the destructor, so GetApp gives null before and after the
// application object's life; callers test for that.
CBowrightApp* g_pTheApp = nullptr;

// The start: a password handed over is dropped (the program signs on to no
// server).
const suite::SuiteProgram kProgram = [] {
    // Filled by a lambda that runs once during static initialisation, so the record can be const
    // although its fields are set one by one.
    suite::SuiteProgram program;
    program.pszResourceLibrary = "BowrightRes.dll";
    program.nTitle = IDS_BR_APP_TITLE;
    program.pszDefaultTitle = "Bowright";
    program.pszHelpSet = "Boshaper";
    program.ePassword = suite::SuiteProgram::Password::Dropped;
    program.pFixture = &apptest::kFixture;
    return program;
}();

// The record kind of a temporary definition with copied attributes or verbs.
constexpr std::uint16_t kTemporaryDefinition = 6;
// The Retry/Continue box: buttons Retry and Continue, exclamation icon.
constexpr unsigned kRetryContinue = 0x3B;
constexpr int kContinue = 11;
// The engine's save mode.
constexpr int kSaveMode = 9132;

UINT ObjectFormat()
{
    // Windows gives the same number for the same format name in every process of a session, so
    // objects can be passed between programs. The static keeps it after the first call.
    static const UINT nFormat = ::RegisterClipboardFormat(srvlink2::kObjectClipboardFormat);
    return nFormat;
}

// The save of an editor: into its project (told to the console), or for the
// local project to the file it was read from or last written to.
bool SaveEditor(CDocument* pDocument)
{
    // The cast gives null for a null or foreign document, and both that and a document without a
    // definition end as "not saved".
    auto* pDoc = dynamic_cast<CBowrightDoc*>(pDocument);
    CRZBusObjDef* pDef = pDoc != nullptr ? pDoc->GetDefinition() : nullptr;
    if (pDef == nullptr)
        return false;
    const char* pszProject = pDef->GetParentProject();
    // A definition without a project reports null, which becomes an empty string so that the
    // comparison with the local project's name below is valid.
    const CString strProject = pszProject != nullptr ? pszProject : "";
    srvlink2::CPointerArray modified;
    bool bSaved = false;
    try {
        // The definitions it contains may be read from the console first.
        pDef->GetModifiedDependentBOs(modified);
        // Three ways to save: a project other than the local one goes to the console; a local
        // definition with a location is rewritten there without asking; a local one without a
        // location asks for a file. Export and ExportToFile report success as 0, while
        // SaveToProject reports it as true.
        if (strProject != CDataManager::LOCAL_PROJECT) {
            bSaved = SaveToProject(pDef, strProject, 1);
        } else if (!pDef->GetLocation().IsEmpty()) {
            srvlink2::CPointerArray one;
            one.Add(pDef);
            CBOImpExp engine;
            bSaved = engine.Export(one, pDef->GetLocation(), kSaveMode) == 0;
        } else {
            // Never written to a file: the file is asked for (no copy is made).
            bSaved = CBowrightView::ExportToFile(pDef, false, kSaveMode, nullptr) == 0;
        }
        if (bSaved) {
            // The paths go first: a definition on one still shows as modified.
            DropPendingPathsOwnedBy(pDef);
            MarkSavedAndRefresh(modified);
        }
    } catch (srvlink2::ZtCommsException* e) {
        // A console that does not answer (or is gone) leaves the editor
        // modified; the person is told, and can save to a file.
        const CString strText = BrText(IDS_BR_NOT_SAVED, pDef->m_strName, e->GetMessage());
        // The exception is thrown by pointer and freed by its handler, so the message has to be
        // copied into strText before this delete.
        delete e;
        CBowrightHost& host = GetBowrightHost();
        host.AddResultLine(strText, 0);
        host.SetStatusText(strText);
        return false;
    }
    // Only a successful save clears the flag. pDoc cannot be null here, since a null document
    // leaves pDef null and returns at the top.
    if (bSaved)
        pDoc->SetModifiedFlag(FALSE);
    return bSaved;
}

} // namespace

// Fills the table with functions that capture nothing: those that need the application ask GetApp
// at the time of the call, and so cope with there being none.
void UseDocumentLibrary(EditorDocuments& editors)
{
    editors.save = &SaveEditor;
    editors.saveToProject = [](CRZBusObjDef* pDef, const CString& strProject) {
        return SaveToProject(pDef, strProject, 1);
    };
    editors.reload = [](CRZBusObjDef* pDef) {
        CBOImpExp engine;
        // Reload counts a non-zero result as success, the reverse of Export, so the two tests must
        // not be made alike.
        return engine.Reload(pDef) != 0;
    };
    editors.importInto = [](const CString& strProject) {
        CBOImpExp engine;
        engine.Import(strProject, 0);
    };
    // An editor of the definition does it as its own save-as or export;
    // otherwise a copy under a new name into the project, or a file.
    editors.saveAs = [](CRZBusObjDef* pDef) {
        CBowrightApp* pApp = CBowrightApp::GetApp();
        CBowrightDoc* pDoc = pApp != nullptr ? pApp->FindDocument(pDef) : nullptr;
        if (CView* pView = pDoc != nullptr ? pDoc->GetFirstView() : nullptr) {
            // SendMessage waits for the handler, but OnSaveAsCurrent only posts the real save-as
            // command. The true below therefore tells that the editor took over the request, not
            // that a copy has been written.
            if (CFrameWnd* pFrame = pView->GetParentFrame())
                pFrame->SendMessage(WM_COMMAND, ID_BR_SAVE_AS_CURRENT, 0);
            return true;
        }
        // Connected, the copy goes into the definition's project under a name the person gives;
        // otherwise the definition is written to a chosen file. A cancelled dialog gives false
        // either way.
        if (pApp != nullptr && pApp->IsConnected())
            return CBowrightView::AskNameForCopy(pDef) != nullptr;
        return CBowrightView::ExportToFile(pDef, false, CBowrightView::kSaveMode, nullptr) == 0;
    };
    editors.exportDefinition = [](CRZBusObjDef* pDef) {
        CBowrightApp* pApp = CBowrightApp::GetApp();
        CBowrightDoc* pDoc = pApp != nullptr ? pApp->FindDocument(pDef) : nullptr;
        CView* pView = pDoc != nullptr ? pDoc->GetFirstView() : nullptr;
        auto* pFrame = pView != nullptr ? dynamic_cast<CChildFrame*>(pView->GetParentFrame()) : nullptr;
        // Through the editor's own command view, SaveAsFile also updates the editor's document and
        // views after the write. Without such an editor only the file is written.
        if (CBowrightView* pCommands = pFrame != nullptr ? pFrame->GetEditorCommands() : nullptr)
            return pCommands->SaveAsFile(CBowrightView::kExportMode) == 0;
        return CBowrightView::ExportToFile(pDef, false, CBowrightView::kExportMode, nullptr) == 0;
    };
    editors.exportProject = [](const CString& strProject) {
        CBowrightApp* pApp = CBowrightApp::GetApp();
        CMainFrame* pFrame = pApp != nullptr ? pApp->GetMainFrame() : nullptr;
        return pFrame != nullptr && pFrame->ExportProject(strProject);
    };
}

BEGIN_MESSAGE_MAP(CBowrightApp, suite::CSuiteApp)
    ON_COMMAND(ID_BR_HELP, OnHelpKey)
    ON_COMMAND(ID_BR_DOCUMENTATION, OnHelpDocumentation)
    ON_COMMAND(ID_BR_PREFERENCES, OnPreferences)
    ON_COMMAND(ID_BR_LOGSCOPE, OnLogscope)
    ON_COMMAND(ID_BR_CONNWRIGHT, OnConnwright)
    ON_COMMAND(ID_BR_CONFSCOPE, OnConfscope)
    ON_COMMAND(ID_BR_ALWAYS_ON, OnNothing)
    ON_COMMAND(ID_BR_NOTHING, OnNothing)
    ON_UPDATE_COMMAND_UI(ID_BR_ALWAYS_ON, OnUpdateAlwaysOn)
    ON_UPDATE_COMMAND_UI(57601, OnUpdateAlwaysOn)
    ON_UPDATE_COMMAND_UI(ID_BR_ALWAYS_OFF, OnUpdateAlwaysOff)
END_MESSAGE_MAP()

CBowrightApp::CBowrightApp() : CSuiteApp(suite::CurrentDialogs(), kProgram, m_cmdLine)
{
    // Host and document functions are set before any window exists, because views and documents
    // made later reach the application through them.
    g_pTheApp = this;
    SetBowrightHost(this);
    UseDocumentLibrary(m_editors);
    // The clipboard's format is registered once, as the process starts.
    ObjectFormat();
}

CBowrightApp::~CBowrightApp()
{
    StopConsoleWatch();
    // The host and the global pointer are cleared only while they still name this object, so a
    // successor that has already registered itself stays in place.
    if (&GetBowrightHost() == this)
        SetBowrightHost(nullptr);
    if (g_pTheApp == this)
        g_pTheApp = nullptr;
}

CBowrightApp* CBowrightApp::GetApp()
{
    return g_pTheApp;
}

CMainFrame* CBowrightApp::GetMainFrame() const
{
    // Gives null both without a main window and when the main window is of another class, which is
    // why each use of the result is guarded.
    return dynamic_cast<CMainFrame*>(m_pMainWnd);
}

BOOL CBowrightApp::CreateMainFrame()
{
    // Made once and kept, so a second call does not register a second template; GetOpenDocuments
    // would see only one of them. AddDocTemplate hands ownership to the framework, so there is no
    // delete here.
    if (m_pEditorTemplate == nullptr) {
        m_pEditorTemplate = new SECMultiDocTemplate(IDR_BR_DEFINITION, RUNTIME_CLASS(CBowrightDoc),
                                                    RUNTIME_CLASS(CChildFrame), RUNTIME_CLASS(CBusObjAttrsView));
        AddDocTemplate(m_pEditorTemplate);
    }
    auto* pFrame = new CMainFrame;
    if (!LoadMainFrame(pFrame, IDR_BR_MAINFRAME))
        return FALSE;
    // The frame's own size (800 by 600), grown on a larger screen and
    // inside a smaller one.
    MoveToFirstPlace(*pFrame, 800, 600);
    // Made only after the frame has loaded. Until then m_pPrefs is null, and OnPreferences does
    // nothing.
    m_pPrefs = std::make_unique<CUserPref>(IDS_BR_PREFS_CAPTION, nullptr, 0);
    m_pPrefs->LoadPreferences();
    return TRUE;
}

BOOL CBowrightApp::InitWindows(const std::vector<CString>& args)
{
    // The library comes first, because the title on the next line is read from its strings, and
    // the frame's menu and texts are needed in CreateMainFrame.
    LoadResourceLibrary("BowrightRes.dll");
    InitSuiteProfile(DllLoadString(IDS_BR_APP_TITLE), "Bowright");
    m_cmdLine.ParseArgs(args);
    return CreateMainFrame();
}

bool CBowrightApp::CreateMainWindow()
{
    return CreateMainFrame() != FALSE;
}

void CBowrightApp::StartProgram()
{
    // False means the person chose to go on without a console: the command line's requests are
    // then skipped, but the browser is still opened.
    const bool bLoggedIn = LogInOrContinue();
    // The log-in serves the window's events while it waits, and its box too.
    if (!IsMainWindowOpen())
        return;
    if (bLoggedIn)
        RunGuarded([this] { RunCommandLineRequests(); });
    else
        ztSysdesk::setRefresh(false);
    // Tested again, since the requests may have run long enough for the window to be closed. The
    // command is posted, so the browser opens from the message loop after the start has finished.
    if (IsMainWindowOpen())
        m_pMainWnd->PostMessage(WM_COMMAND, ID_BR_SHOW_BROWSER, 0);
    ReleaseClipboardObject();
}

void CBowrightApp::RunGuarded(const std::function<void()>& call)
{
    // Only communication exceptions are handled; others pass on to the caller. With no main frame
    // the message is dropped.
    try {
        call();
    } catch (srvlink2::ZtCommsException* e) {
        // A console that failed a call is told in the results bar; the
        // program goes on.
        const CString strText = e->GetMessage();
        delete e;
        if (CMainFrame* pFrame = GetMainFrame())
            pFrame->AddResultLine(strText, 0);
    }
}

bool CBowrightApp::LogInOrContinue()
{
    // Bounded: a person answers Retry only so many times in one start.
    for (int nTry = 0; nTry < 1000; ++nTry) {
        // ConnectToSysdesk gives 1 on success and 0 otherwise, and turns a communication exception
        // into 0, so such a failure is told here by the box and not by an exception.
        if (ConnectToSysdesk() != 0)
            return true;
        const CString strText = DllLoadString(IDS_BR_CONSOLE_FAILED);
        const CString strCaption = DllLoadString(IDS_BR_CAPTION);
        // Under the test fixture nobody answers: the box is noted and
        // answered Continue (Retry would only ask again).
        if (appfixture::IsLogging()) {
            apptest::Note("box", strText);
            return false;
        }
        // Any answer but Continue counts as Retry and goes round the loop again.
        if (DMessageBox(strText, "", strCaption, nullptr, kRetryContinue) == kContinue)
            return false;
    }
    return false;
}

void CBowrightApp::RunCommandLineRequests()
{
    CMainFrame* pFrame = GetMainFrame();
    // A new definition and an existing one can both be asked for in one start; neither excludes
    // the other. Without a project the new one goes to "dummy": the new flag alone gives
    // NewDefinition("dummy", true).
    if (m_cmdLine.m_bNew && pFrame != nullptr)
        pFrame->NewDefinition(m_cmdLine.m_strProject.IsEmpty() ? CString("dummy") : m_cmdLine.m_strProject, true);
    // An object name without a project is ignored, since the project selects the manager that is
    // asked for it. A definition that is not found opens nothing.
    if (!m_cmdLine.m_strObject.IsEmpty() && !m_cmdLine.m_strProject.IsEmpty()) {
        CDataManager* pManager = CDataManager::InitInstance(m_cmdLine.m_strProject.GetString());
        if (CRZBusObjDef* pDef = pManager != nullptr ? pManager->GetBO(m_cmdLine.m_strObject, 1, 1) : nullptr)
            OpenDefinition(pDef);
    }
}

void CBowrightApp::AddObjects(CMapStringToPtr& objects)
{
    // Takes over the definitions in the map. With "A" known as p1, adding "A" as p2 deletes p1 and
    // keeps p2, while adding p1 again must not delete it, hence the pointer comparison. The caller
    // must not free what it handed in.
    for (POSITION pos = objects.GetStartPosition(); pos != nullptr;) {
        CString strName;
        void* pValue = nullptr;
        objects.GetNextAssoc(pos, strName, pValue);
        void* pKnown = nullptr;
        if (m_knownObjects.Lookup(strName, pKnown) && pKnown != pValue)
            delete static_cast<CRZBusObjDef*>(pKnown);
        m_knownObjects.SetAt(strName, pValue);
    }
}

int CBowrightApp::ExitInstance()
{
    // The definitions taken over by AddObjects belong to the application and are freed here,
    // before the base class ends the program.
    DeleteValuesAndRemoveAll<CRZBusObjDef>(m_knownObjects);
    StopConsoleWatch();
    m_pPrefs.reset();
    return CSuiteApp::ExitInstance();
}

int CBowrightApp::ConnectToSysdesk()
{
    CWaitCursor wait;
    if (CMainFrame* pFrame = GetMainFrame())
        pFrame->SetStatusText(DllLoadString(IDS_BR_LOGGING_IN));
    bool bConnected = false;
    try {
        ztSysdesk::init("Boshaper");
        bConnected = CDataManager::LogToSysdesk() != 0;
    } catch (srvlink2::ZtCommsException* e) {
        // No message is shown here: LogInOrContinue tells the person about the failure and offers
        // another try.
        delete e;
        bConnected = false;
    }
    if (CMainFrame* pFrame = GetMainFrame())
        pFrame->SetStatusText(CString());
    if (!bConnected)
        return 0;
    // Set only after the log-in succeeded. Disconnect uses the flag to choose its branch, and the
    // save commands use it to choose between project and file.
    m_bConnected = true;
    if (m_pMainWnd != nullptr)
        CDataManager::InitInstance()->UniteObject(nullptr, m_pMainWnd->GetSafeHwnd());
    StartConsoleWatch();
    apptest::Note("connected", "1");
    return 1;
}

void CBowrightApp::StartConsoleWatch()
{
    // A watch from an earlier connection is ended first, so two of them do not report to the same
    // window.
    StopConsoleWatch();
    const HWND hMain = m_pMainWnd != nullptr ? m_pMainWnd->GetSafeHwnd() : nullptr;
    if (hMain == nullptr)
        return;
    // Held in a local pointer until Start succeeds; if it fails, the watch is destroyed on return
    // and m_pConsoleWatch stays null. The callback captures only the window handle, and
    // PostMessage does not wait for the frame to handle the notice.
    auto pWatch = std::make_unique<suite::CConsoleWatch>();
    // A ping once a second, silence told after 2 s; a console back is
    // connected again (the notice window registered again) before the
    // frame hears of it.
    if (pWatch->Start([hMain](bool bAnswering) { ::PostMessage(hMain, WM_BR_CONSOLE, bAnswering ? 1 : 0, 0); }))
        m_pConsoleWatch = std::move(pWatch);
}

void CBowrightApp::StopConsoleWatch()
{
    // Disconnect, ExitInstance and the destructor may each call this in turn; after the first call
    // there is nothing left to stop.
    if (m_pConsoleWatch == nullptr)
        return;
    m_pConsoleWatch->Stop();
    m_pConsoleWatch.reset();
}

void CBowrightApp::Disconnect(bool bArg)
{
    if (m_bConnected) {
        // The watch ends before the connection does, so it reports nothing while the connection is
        // being taken down.
        StopConsoleWatch();
        CDataManager::Disconnect(bArg);
        if (m_pMainWnd != nullptr)
            CDataManager::InitInstance()->DisbandObject(nullptr, m_pMainWnd->GetSafeHwnd());
        m_bConnected = false;
    } else {
        // Without a connection, and so also on a second call, only the definitions held by the
        // data manager are released.
        CDataManager::InitInstance()->ReleaseBODefs();
    }
    ReleaseClipboardObject();
}

bool CBowrightApp::ReleaseClipboardObject()
{
    const UINT nFormat = ObjectFormat();
    // Tested before opening, so text or other content on the clipboard is left alone:
    // EmptyClipboard would remove every format.
    if (!::IsClipboardFormatAvailable(nFormat))
        return false;
    // Opening fails while another program holds the clipboard; the record then stays where it is
    // and the result is false.
    if (!::OpenClipboard(nullptr))
        return false;
    // The handle belongs to the clipboard, so it is locked and read but not freed here;
    // EmptyClipboard disposes of it.
    if (HANDLE hData = ::GetClipboardData(nFormat)) {
        // GlobalSize can be larger than what was asked for when the block was allocated, so it is
        // an upper bound for Read and not the record's exact length.
        const auto nSize = static_cast<std::size_t>(::GlobalSize(hData));
        srvlink2::_S_CFRZObj record;
        bool bRead = false;
        if (const auto* pBytes = static_cast<const unsigned char*>(::GlobalLock(hData))) {
            // The fields are read into a local record, so the block can be unlocked before the
            // temporary definition is looked up and deleted.
            bRead = record.Read(pBytes, nSize);
            ::GlobalUnlock(hData);
        }
        // Only a temporary copy this process put there is freed; another
        // process's record names nothing here.
        if (bRead && record.kind == kTemporaryDefinition)
            delete srvlink2::ClipboardTokens::Resolve(record);
    }
    ::EmptyClipboard();
    ::CloseClipboard();
    return true;
}

// ---- editors ----

std::vector<CBowrightDoc*> CBowrightApp::GetOpenDocuments() const
{
    // Returns a list of its own, so a caller can open or close editors while going through it. The
    // documents stay owned by the framework, and a pointer is good only until its editor closes.
    std::vector<CBowrightDoc*> docs;
    if (m_pEditorTemplate == nullptr)
        return docs;
    for (POSITION pos = m_pEditorTemplate->GetFirstDocPosition(); pos != nullptr;)
        if (auto* pDoc = dynamic_cast<CBowrightDoc*>(m_pEditorTemplate->GetNextDoc(pos)))
            docs.push_back(pDoc);
    return docs;
}

CBowrightDoc* CBowrightApp::FindDocument(CRZBusObjDef* pDef)
{
    if (pDef == nullptr)
        return nullptr;
    // Compares pointers and not names, so definitions of the same name in two projects have
    // separate editors.
    for (CBowrightDoc* pDoc : GetOpenDocuments())
        if (pDoc->GetDefinition() == pDef)
            return pDoc;
    return nullptr;
}

CBowrightDoc* CBowrightApp::OpenDefinition(CRZBusObjDef* pDef)
{
    if (pDef == nullptr)
        return nullptr;
    // A definition already open is brought to the front instead of getting a second editor.
    // SW_SHOWNORMAL restores a minimised window; -1 activates the window and leaves its size state
    // as it is.
    if (CBowrightDoc* pDoc = FindDocument(pDef)) {
        CView* pView = pDoc->GetFirstView();
        if (CFrameWnd* pFrame = pView != nullptr ? pView->GetParentFrame() : nullptr)
            pFrame->ActivateFrame(pFrame->IsIconic() ? SW_SHOWNORMAL : -1);
        return pDoc;
    }
    if (m_pEditorTemplate == nullptr)
        return nullptr;
    // The editor's menus and keys are the program's, whoever asks (the
    // wizard's import runs with the wizard's resources current).
    CProgramResources resources;
    auto* pDoc = dynamic_cast<CBowrightDoc*>(m_pEditorTemplate->CreateNewDocument());
    if (pDoc == nullptr)
        return nullptr;
    // The definition must be in place before the frame is made and updated, because views read it
    // then: CBowrightView::OnInitialUpdate takes its name from it.
    pDoc->SetDefinition(pDef);
    pDoc->GetOpenedDefinitions().SetAt(pDef->name(static_cast<unsigned short>(0)), pDef);
    CFrameWnd* pFrame = m_pEditorTemplate->CreateNewFrame(pDoc, nullptr);
    if (pFrame == nullptr) {
        // Without a frame there is no window whose closing would free the document, so it is
        // deleted here.
        delete pDoc;
        return nullptr;
    }
    // The flag starts from the definition's own state, so one that was changed before it was
    // opened already shows as modified.
    pDoc->SetModifiedFlag(pDef->IsModified());
    m_pEditorTemplate->InitialUpdateFrame(pFrame, pDoc, TRUE);
    pFrame->UpdateWindow();
    apptest::Note("opened", pDoc->GetTitle());
    return pDoc;
}

void CBowrightApp::AddResultLine(const CString& strLine, int nMode)
{
    if (CMainFrame* pFrame = GetMainFrame())
        pFrame->AddResultLine(strLine, nMode);
}

void CBowrightApp::ShowResultsBar()
{
    if (CMainFrame* pFrame = GetMainFrame())
        pFrame->ShowControlBar(&pFrame->GetResultsView(), TRUE, FALSE);
}

void CBowrightApp::SetStatusText(const CString& strText)
{
    if (CMainFrame* pFrame = GetMainFrame())
        pFrame->SetStatusText(strText);
}

bool CBowrightApp::IsAnyEditorVisible() const
{
    for (CBowrightDoc* pDoc : GetOpenDocuments()) {
        CView* pView = pDoc->GetFirstView();
        CFrameWnd* pFrame = pView != nullptr ? pView->GetParentFrame() : nullptr;
        // A hidden or missing frame does not count. OnUpdateNeedsEditor greys the save commands
        // when this finds no visible editor.
        if (pFrame != nullptr && pFrame->IsWindowVisible())
            return true;
    }
    return false;
}

// ---- sibling programs ----

void CBowrightApp::OnProgramNotStarted(unsigned /*nTool*/, const CString& /*strProgram*/, const CString& strPath)
{
    AfxMessageBox(BrText(IDS_BR_TOOL_MISSING, strPath), MB_OK | MB_ICONEXCLAMATION);
}

void CBowrightApp::StartSibling(unsigned nTool, const std::vector<std::string>& args)
{
    // No log-in is handed on: this program holds no server session.
    const int nPid = LaunchTool(nTool, args);
    // A negative number means that nothing was started, so only a real start is noted, as program
    // name, tab and process number.
    if (nPid >= 0)
        apptest::Note("launch", suite::ToolProgram(nTool) + "\t" + CString(std::to_string(nPid).c_str()));
}

void CBowrightApp::OnLogscope()
{
    StartSibling(kToolLogscope, {"-wN"});
}

void CBowrightApp::OnConnwright()
{
    StartSibling(kToolConnwright, {});
}

void CBowrightApp::OnConfscope()
{
    StartSibling(kToolConfscope, {});
}

// ---- commands ----

void CBowrightApp::OnPreferences()
{
    if (!m_pPrefs)
        return;
    // The same dialog object is used each time. After a cancel the stored values are loaded again,
    // or the abandoned changes would remain in it and could be saved by a later OK.
    if (m_pPrefs->DoModal() == IDOK)
        m_pPrefs->SavePreferences();
    else
        m_pPrefs->LoadPreferences();
}

void CBowrightApp::OnUpdateAlwaysOn(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(TRUE);
}

void CBowrightApp::OnUpdateAlwaysOff(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(FALSE);
}

} // namespace bowright
