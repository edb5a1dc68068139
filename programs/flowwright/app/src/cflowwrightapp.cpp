/*
 * Runs the application around one open template: a document in m_dom and a location text from
 * which the template's kind (none, new, file or server) is worked out each time. Menu commands,
 * start-up switches and the calls of the diagram and dialog code meet in the same few open, save,
 * close, convert and compile methods. Opening fills m_dom, checks versions, rebuilds the UIDs and
 * the tree, and sets the location last. Saving first stores changed windows into m_dom, then
 * writes it out. Closing empties the location but leaves m_dom as it was, so the location alone
 * tells whether a template is open.
 */
#include <flowwrightapp/cflowwrightapp.h>
#include <suitedialogs/currentdialogs.h>

#include "apptestfixture_p.h"
#include "flowwrightres.h"

#include <flowwrightapp/cmainframe.h>
#include <flowwrightapp/cprivatefolder.h>

#include <flowwrightdiagram/cctrlbartemplatetree.h>
#include <flowwrightdiagram/cdlgtextoutput.h>
#include <flowwrightdiagram/cflowwrightdoc.h>
#include <flowwrightdiagram/cflowwrightdoctemplates.h>
#include <flowwrightdiagram/cflowwrightview.h>
#include <flowwrightdiagram/cmessagesdoc.h>
#include <flowwrightdiagram/csecmdichildwnd.h>
#include <flowwrightdiagram/cxmldoc.h>
#include <flowwrightdiagram/cxmlview.h>
#include <flowwrightmodel/cdiagrampath.h>
#include <flowwrightprops/cbosgrid.h>
#include <flowwrightprops/ccomppropservicecall.h>
#include <flowwrightserver/cflowwrightregistry.h>
#include <flowwrightsheet/cflowwrighttemplview.h>

#include <blockwright/ccompilemessages.h>
#include <flowwrightdialogs/cdlgcompileall.h>
#include <flowwrightdialogs/cdlgcreatetemplate.h>
#include <flowwrightoptions/cppcustomsheet.h>
#include <qvcommon2/dlgopenobj.h>
#include <qvcommon2/importdialog.h>
#include <srvlink/qvobjtype.h>
#include <qvcommon2/statuswindow.h>
#include <qvcommon2/qvhelp.h>
#include <qvcommon2/qvsplash.h>
#include <utils/resourcedll.h>
#include <utils/usermsgview.h>
#include <utils/ztdomdocbase.h>
#include <utils/ztutilwinregistry.h>
#include <utils/ztxmlparser.h>

#include <afx/ccmdui.h>
#include <afx/cimagelist.h>
#include <afx/cmdiframewnd.h>
#include <afx/crect.h>
#include <afx/cdocument.h>
#include <afx/cfiledialog.h>
#include <afx/ccmdtarget.h>
#include <afx/cview.h>
#include <afx/msgbox.h>
#include <afx/winmsg.h>
#include <win/usertempfile.h>

#include <xercesc/framework/MemBufInputSource.hpp>
#include <xercesc/sax/ErrorHandler.hpp>
#include <xercesc/sax/SAXParseException.hpp>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <system_error>
#include <unistd.h>

namespace flowwright {

namespace {

// Both the template version and the format version of an opened document are compared with this.
// Any other value, or none, makes CheckVersion ask the user before the open goes on.
constexpr char kExpectedVersion[] = "4.2.0";
// The version of the templates the converter brings up to date.
constexpr char kOldVersion[] = "1.0.0";
// How long Compile All stays with each template, handling messages.
constexpr qint64 kCompileAllPauseMs = 1000;
// The longest the program waits for the converter.
constexpr qint64 kConverterLimitMs = 30LL * 60 * 1000;
// Set by the constructor and not owned. It is null before the application object exists and after
// it is gone.
CFlowwrightApp* g_pTheApp = nullptr;

// The start: Flowwright signs on to no server, so the help author is the
// user the settings name ("admin" when none); a password handed over is
// dropped.
const suite::SuiteProgram kProgram = [] {
    suite::SuiteProgram program;
    program.pszResourceLibrary = "FlowwrightRes.dll";
    program.nTitle = IDS_APP_TITLE;
    program.pszDefaultTitle = "Flowwright";
    program.pszHelpSet = "Flowwright";
    program.bHelpAuthorFromSettings = true;
    program.ePassword = suite::SuiteProgram::Password::Dropped;
    program.pFixture = &apptest::kFixture;
    return program;
}();

// The resource text with the inserts; the inserts are never a format.
CString Text(UINT nId)
{
    return DllLoadString(nId);
}

// The cast matters: Format takes its inserts as variadic arguments, so it must get a plain pointer
// and not a CString object. The resource text needs as many string inserts as the overload has
// arguments; as it is loaded at run time, the compiler cannot compare the two.
CString Text(UINT nId, const CString& strArg)
{
    CString strText;
    strText.Format(DllLoadString(nId), static_cast<const char*>(strArg));
    return strText;
}

CString Text(UINT nId, const CString& strArg1, const CString& strArg2)
{
    CString strText;
    strText.Format(DllLoadString(nId), static_cast<const char*>(strArg1), static_cast<const char*>(strArg2));
    return strText;
}

// Serves a name followed by two numbers already turned into text, as in the progress messages of
// CompileTemplates. The pointers may come from temporaries there, which live until the whole call
// expression ends.
CString Text(UINT nId, const CString& strArg1, const char* pszArg2, const char* pszArg3)
{
    CString strText;
    strText.Format(DllLoadString(nId), static_cast<const char*>(strArg1), pszArg2, pszArg3);
    return strText;
}

CString Text(UINT nId, const CString& strArg1, const CString& strArg2, const CString& strArg3)
{
    CString strText;
    strText.Format(DllLoadString(nId), static_cast<const char*>(strArg1), static_cast<const char*>(strArg2),
                   static_cast<const char*>(strArg3));
    return strText;
}

// Keeps where a parse first broke (a fatal error) and where it first found
// the document against its rules (an error of validation).
class CFirstParseError : public xercesc::ErrorHandler {
public:
    struct Place {
        XMLFileLoc nLine = 0;
        XMLFileLoc nColumn = 0;
    };
    // Warnings leave no place, since a document with nothing but warnings is neither damaged nor
    // against its rules.
    void warning(const xercesc::SAXParseException&) override {}
    void error(const xercesc::SAXParseException& e) override { Note(m_invalid, e); }
    void fatalError(const xercesc::SAXParseException& e) override { Note(m_broken, e); }
    void resetErrors() override { m_broken = m_invalid = Place(); }

    Place m_broken;
    Place m_invalid;

private:
    static void Note(Place& place, const xercesc::SAXParseException& e)
    {
        if (place.nLine == 0)
            place = Place{e.getLineNumber(), e.getColumnNumber()};
    }
};

// What is wrong with a template file that did not read, as a line of the
// message: where its XML is damaged or cut short (33552), else where it
// first breaks the document's rules (33553); empty when the parser names
// no place. Read through the suite's parser, validating as the settings say.
CString WhereDamaged(const CString& strPath)
{
    std::ifstream file(strPath.GetString(), std::ios::binary);
    // The whole file is taken into memory as bytes, with no change of line ends, so that the
    // parser's line and column numbers fit the file. A file that cannot be opened gives an empty
    // text.
    const std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    CFirstParseError errors;
    try {
        ZTXmlParser::Settings settings;
        settings.bValidate = CZTUtilWinRegistry().GetXMLValidationEnabled();
        ZTXmlParser parser(settings);
        parser.SetErrorHandler(&errors);
        // The last argument leaves the bytes with their owner: the source only points into the
        // text, which therefore has to outlive the parse. The path serves as the document's system
        // id, from which relative references in the document are resolved.
        xercesc::MemBufInputSource source(reinterpret_cast<const XMLByte*>(text.data()), text.size(),
                                          strPath.GetString(), false);
        parser.Parse(source);
    } catch (...) {
        // The places are kept before an exception ends the parse.
    }
    const bool bBroken = errors.m_broken.nLine != 0;
    const CFirstParseError::Place& place = bBroken ? errors.m_broken : errors.m_invalid;
    if (place.nLine == 0)
        return CString();
    return Text(bBroken ? IDS_TEMPLATE_DAMAGED : IDS_TEMPLATE_INVALID, std::to_string(place.nLine).c_str(),
                std::to_string(place.nColumn).c_str());
}

// Whether a diagram window is shown as an icon: its own state, or that of
// the holder the main window's workspace keeps it in.
bool IsMinimisedChild(const CMDIChildWnd& frame)
{
    if (frame.IsIconic())
        return true;
    const QWidget* pWidget = frame.GetWidget();
    return pWidget != nullptr && pWidget->parentWidget() != nullptr && pWidget->parentWidget()->isMinimized();
}

// The UID a compiler message names an element by ("Label_12": 12); 0 when none.
long ElementUID(const CString& strElement)
{
    // Counts from the first underscore. In "Label_12" it is at index 5, so the digits start at 6
    // and give 12. "Sub_Label_12" leaves "Label_12", which is no number, and gives 0.
    const int nUnderscore = strElement.Find('_');
    if (nUnderscore < 0)
        return 0;
    const CString strDigits = strElement.Mid(nUnderscore + 1);
    // At most five digits are taken, so the largest result is 99999 and the conversion below
    // cannot overflow. "Label_123456" counts as naming no element.
    if (strDigits.IsEmpty() || strDigits.GetLength() > 5)
        return 0;
    // One character that is no digit rejects the whole text, as atol would otherwise read "12a" as
    // 12. The cast is needed because isdigit is undefined for negative values, which a plain char
    // outside ASCII can have.
    for (int i = 0; i < strDigits.GetLength(); ++i)
        if (std::isdigit(static_cast<unsigned char>(strDigits[i])) == 0)
            return 0;
    return std::atol(strDigits.GetString());
}

CString FolderOf(const CString& strPath)
{
    // The slash stays on the folder: "/home/u/a.ztt" gives "/home/u/". A bare file name gives an
    // empty text.
    const int nSlash = strPath.ReverseFind('/');
    return nSlash >= 0 ? strPath.Left(nSlash + 1) : CString();
}

CString FileFilter()
{
    // The dialog's filter form: the shown text and its pattern are parted by a bar, and a double
    // bar ends the list.
    return Text(IDS_TEMPLATE_FILTER) + " (*.ztt)|*.ztt||";
}

} // namespace

// Several IDs may lead to one method, as the two New and the two Open on server commands do. The
// range entry sends each ID from ID_TOOL_MAPWRIGHT to ID_TOOL_RELWRIGHT to OnLaunchTool with the
// ID as its argument, so an ID placed between them has to belong to a tool, and the first must not
// be above the last.
BEGIN_MESSAGE_MAP(CFlowwrightApp, suite::CSuiteApp)
    ON_COMMAND(ID_OPTIONS, OnOptions)
    ON_COMMAND(ID_TEMPLATE_NEW, OnNewTemplate)
    ON_COMMAND(ID_TEMPLATE_NEW_OTHER, OnNewTemplate)
    ON_COMMAND(ID_TEMPLATE_CREATE_ON_SERVER, OnCreateServerTemplate)
    ON_COMMAND(ID_TEMPLATE_OPEN_SERVER, OnOpenServerTemplate)
    ON_COMMAND(ID_TEMPLATE_OPEN_SERVER_OTHER, OnOpenServerTemplate)
    ON_COMMAND(ID_TEMPLATE_SAVE_AS, OnSaveAsServer)
    ON_UPDATE_COMMAND_UI(ID_TEMPLATE_SAVE_AS, OnUpdateWhenOpen)
    ON_COMMAND(ID_TEMPLATE_DELETE, OnDeleteServerTemplates)
    ON_COMMAND(ID_TEMPLATE_SAVE, OnSave)
    ON_UPDATE_COMMAND_UI(ID_TEMPLATE_SAVE, OnUpdateWhenOpen)
    ON_COMMAND(ID_TEMPLATE_SAVE_TO_FILE, OnSaveToFile)
    ON_UPDATE_COMMAND_UI(ID_TEMPLATE_SAVE_TO_FILE, OnUpdateWhenOpen)
    ON_COMMAND(ID_TEMPLATE_SAVE_AS_FILE, OnSaveAsFile)
    ON_UPDATE_COMMAND_UI(ID_TEMPLATE_SAVE_AS_FILE, OnUpdateWhenOpen)
    ON_COMMAND(ID_TEMPLATE_SAVE_BY_KIND, OnSaveByKind)
    ON_UPDATE_COMMAND_UI(ID_TEMPLATE_SAVE_BY_KIND, OnUpdateSaveByKind)
    ON_COMMAND(ID_TEMPLATE_CLOSE, OnCloseTemplate)
    ON_UPDATE_COMMAND_UI(ID_TEMPLATE_CLOSE, OnUpdateWhenOpen)
    ON_COMMAND(ID_TEMPLATE_OPEN_FILE, OnOpenTemplateFile)
    ON_COMMAND(ID_TEMPLATE_SHOW_XML, OnShowTemplateXML)
    ON_COMMAND(ID_TEMPLATE_VALIDATE, OnValidate)
    ON_COMMAND(ID_TEMPLATE_EXPORT, OnExport)
    ON_UPDATE_COMMAND_UI(ID_TEMPLATE_EXPORT, OnUpdateWhenOpen)
    ON_COMMAND(ID_TEMPLATE_EXPORT_BPEL, OnExportBPEL)
    ON_COMMAND(ID_COMPILE, OnCompile)
    ON_UPDATE_COMMAND_UI(ID_COMPILE, OnUpdateCompile)
    ON_COMMAND(ID_COMPILE_ALL, OnCompileAll)
    ON_COMMAND(ID_CLOSE_ALL_DIAGRAMS, OnCloseAllDiagrams)
    ON_COMMAND(ID_OPEN_DEFINITIONS, OnOpenDefinitions)
    ON_UPDATE_COMMAND_UI(ID_OPEN_DEFINITIONS, OnUpdateWhenOpen)
    ON_COMMAND(ID_OPEN_MESSAGES, OnOpenMessages)
    ON_UPDATE_COMMAND_UI(ID_OPEN_MESSAGES, OnUpdateWhenOpen)
    ON_COMMAND(ID_OPEN_DIAGRAM, OnOpenSelectedDiagram)
    ON_UPDATE_COMMAND_UI(ID_OPEN_DIAGRAM, OnUpdateOpenSelectedDiagram)
    ON_COMMAND(ID_OPEN_ALL_DIAGRAMS, OnOpenAllDiagrams)
    ON_UPDATE_COMMAND_UI(ID_OPEN_ALL_DIAGRAMS, OnUpdateWhenOpen)
    ON_COMMAND(ID_SHOW_SUBDIAGRAM_ID, OnShowSubdiagramID)
    ON_UPDATE_COMMAND_UI(ID_SHOW_SUBDIAGRAM_ID, OnUpdateShowSubdiagramID)
    ON_COMMAND(ID_CREATE_SCENARIO, OnCreateScenario)
    ON_UPDATE_COMMAND_UI(ID_CREATE_SCENARIO, OnUpdateWhenOpen)
    ON_COMMAND(ID_RENAME_SCENARIO, OnRenameScenario)
    ON_UPDATE_COMMAND_UI(ID_RENAME_SCENARIO, OnUpdateScenarioItem)
    ON_COMMAND(ID_DELETE_SCENARIO, OnDeleteScenario)
    ON_UPDATE_COMMAND_UI(ID_DELETE_SCENARIO, OnUpdateScenarioItem)
    ON_COMMAND(ID_SCENARIO_DEFINITION_OF_SELECTION, OnScenarioDefinition)
    ON_UPDATE_COMMAND_UI(ID_SCENARIO_DEFINITION_OF_SELECTION, OnUpdateDiagramItem)
    ON_COMMAND_RANGE(ID_TOOL_MAPWRIGHT, ID_TOOL_RELWRIGHT, OnLaunchTool)
    ON_COMMAND_RANGE(ID_TOOL_FLOWWRIGHT, ID_TOOL_FLOWWRIGHT, OnLaunchTool)
    ON_COMMAND(ID_DEVELOPER_COMMANDS, OnDeveloperCommands)
    ON_COMMAND(ID_HELP_TOPICS, OnHelpKey)
    ON_COMMAND(ID_DOCUMENTATION, OnHelpDocumentation)
    ON_UPDATE_COMMAND_UI(ID_DOCUMENTATION, OnUpdateDocumentation)
    ON_COMMAND(ID_TEMPLATE_IMPORT, OnImport)
END_MESSAGE_MAP()

CFlowwrightApp::CFlowwrightApp() : CSuiteApp(suite::CurrentDialogs(), kProgram, m_cmdLine)
{
    // Makes the object reachable for the model, diagram and dialog libraries, which call the
    // application through these hosts. It happens in the constructor so that the hosts are there
    // before any window or template is.
    g_pTheApp = this;
    SetFlowwrightHost(this);
    SetFlowwrightDiagramHost(this);
    SetFlowwrightDialogsHost(this);
}

CFlowwrightApp::~CFlowwrightApp()
{
    // Each registration is taken back only where it still names this object, so the end of one
    // application object does not unhook another that registered after it.
    if (GetFlowwrightDialogsHost() == this)
        SetFlowwrightDialogsHost(nullptr);
    if (GetFlowwrightDiagramHost() == this)
        SetFlowwrightDiagramHost(nullptr);
    if (GetFlowwrightHost() == this)
        SetFlowwrightHost(nullptr);
    if (g_pTheApp == this)
        g_pTheApp = nullptr;
}

CFlowwrightApp* CFlowwrightApp::GetApp()
{
    return g_pTheApp;
}

CMainFrame* CFlowwrightApp::GetMainFrame() const
{
    // Null while there is no main window, and also when the main window is of another type, since
    // the cast then fails. The methods that reach for the frame test for this and do without it.
    return dynamic_cast<CMainFrame*>(m_pMainWnd);
}

// ---- start-up and shut-down ----

void CFlowwrightApp::UseVersionedProfile()
{
    // Every setting of the program lives under the versioned profile.
    m_pszProfileName = CFlowwrightRegistry::kProfile;
    CFlowwrightRegistry().CheckRegistryVersion(1);
}

void CFlowwrightApp::InitProfile()
{
    // The versioned profile is chosen second, so its name is the one in force whatever the suite's
    // own step has set.
    InitSuiteProfile(Text(IDS_APP_TITLE), "Flowwright");
    UseVersionedProfile();
}

void CFlowwrightApp::LoadSettings()
{
    // Read at the start and again after the options sheet closes, so the members follow what its
    // pages have written. The profile has to be chosen before this runs, or the values come from
    // another place.
    CFlowwrightRegistry registry;
    m_bShowSubdiagramID = registry.GetShowSubdiagramID();
    registry.LoadColors(m_colors);
}

void CFlowwrightApp::SaveSettings()
{
    // Only this flag is written here, as a menu command changes it in memory. The colours are
    // loaded into a member but not saved from it.
    CFlowwrightRegistry().SetShowSubdiagramID(m_bShowSubdiagramID);
}

void CFlowwrightApp::CreateDocTemplates()
{
    // The four templates are made together, so the first one stands for all of them; a second call
    // changes nothing and adds none twice.
    if (m_pDiagramTemplate != nullptr)
        return;
    m_pDiagramTemplate = new CFlowwrightDocTemplate(IDR_DIAGRAM_TEMPLATE, RUNTIME_CLASS(CFlowwrightDoc),
                                                    RUNTIME_CLASS(CSECMDIChildWnd), RUNTIME_CLASS(CFlowwrightView));
    m_pDefinitionTemplate =
        new CFlowwrightTemplTemplate(IDR_DEFINITION_TEMPLATE, RUNTIME_CLASS(CFlowwrightTemplDoc),
                                     RUNTIME_CLASS(CSECMDIChildWnd), RUNTIME_CLASS(CFlowwrightTemplView));
    m_pMessagesTemplate = new CFlowwrightTemplMessage(IDR_MESSAGES_TEMPLATE, RUNTIME_CLASS(CMessagesDoc),
                                                      RUNTIME_CLASS(CUserMsgMDIChildWnd), RUNTIME_CLASS(CUserMsgView));
    m_pXmlTemplate = new CXMLTemplate(IDR_XML_TEMPLATE, RUNTIME_CLASS(CXMLDoc), RUNTIME_CLASS(CSECMDIChildWnd),
                                      RUNTIME_CLASS(CXMLView));
    // From here on the application's template list owns the objects, as in MFC. The members stay
    // as plain pointers, used to open a document of one certain kind and to walk the open ones.
    AddDocTemplate(m_pDiagramTemplate);
    AddDocTemplate(m_pDefinitionTemplate);
    AddDocTemplate(m_pMessagesTemplate);
    AddDocTemplate(m_pXmlTemplate);
}

BOOL CFlowwrightApp::CreateMainFrame()
{
    // The templates come first because the frame may be asked to open documents as soon as it
    // exists.
    CreateDocTemplates();
    // The service call's correlation set is ticked in a business-object grid.
    CAdvancedServiceCallPropDlg::SetGridFactory(&MakeBOsCorrelationGrid);
    auto* pFrame = new CMainFrame;
    if (!pFrame->LoadFrame(IDR_MAINFRAME, WS_OVERLAPPEDWINDOW | FWS_ADDTOTITLE)) {
        delete pFrame;
        m_pMainWnd = nullptr;
        return FALSE;
    }
    // Must be set before the rest of the program turns to the frame, as GetMainFrame reads this
    // member. The server gets the window's handle next, and the empty caption parts stand for no
    // open template.
    m_pMainWnd = pFrame;
    m_server.SetMainWindow(pFrame->GetSafeHwnd());
    pFrame->SetFrameCaption(CString(), CString(), CString());
    return TRUE;
}

void CFlowwrightApp::RestoreMainWindow()
{
    bool bMaximized = false;
    int nLeft = 0, nTop = 0, nRight = 600, nBottom = 500;
    CFlowwrightRegistry().GetMainFrameGeometry(bMaximized, nLeft, nTop, nRight, nBottom);
    // A rectangle too small in either direction gets the default size in both, with its corner
    // kept. A stored 100, 100, 250, 400 is 150 wide, so it becomes 100, 100, 700, 600.
    if (nRight - nLeft < 200 || nBottom - nTop < 150) {
        nRight = nLeft + 600;
        nBottom = nTop + 500;
    }
    // Fitted after the size is mended, so that the rectangle brought into the work area is the one
    // really used.
    const CRect normal = suite::CSuiteApp::FitIntoWorkArea(CRect(nLeft, nTop, nRight, nBottom));
    // Moved before it is shown: a window shown maximised then has this rectangle to return to when
    // it is restored.
    m_pMainWnd->MoveWindow(normal.left, normal.top, normal.Width(), normal.Height());
    m_pMainWnd->ShowWindow(bMaximized ? SW_SHOWMAXIMIZED : SW_SHOWNORMAL);
    // Then the bars where the frame left them when it went.
    if (CMainFrame* pFrame = GetMainFrame()) {
        pFrame->LoadBarState(CFlowwrightRegistry::kProfile);
        pFrame->ShowToolBarsWhole();
    }
    m_pMainWnd->UpdateWindow();
}

BOOL CFlowwrightApp::InitWindows(const std::vector<CString>& args)
{
    // A start with windows alone: unlike InitProgram it opens no editor session and gives the
    // server no handlers. The order counts. Resource texts are needed by the profile step, the
    // settings are read from the chosen profile, and the shell command is set after parsing, which
    // could leave another one behind.
    LoadResourceLibrary("FlowwrightRes.dll");
    InitProfile();
    LoadSettings();
    m_cmdLine.ParseArgs(args);
    m_cmdLine.m_nShellCommand = CCommandLineInfo::FileNothing;
    CreateSmallImages();
    return CreateMainFrame();
}

bool CFlowwrightApp::InitProgram()
{
    // Done anew here, as this way into the program does not pass through InitProfile.
    UseVersionedProfile();
    // The action pages edit in Blockwright's session; without it the
    // program does not start.
    if (!StartEditorSession())
        return false;
    CreateSmallImages();

    // The compiler's result read as Blockwright's compile messages; a text
    // that is no such document is split into lines.
    m_server.SetCompileReader([](const CString& strResult, CStringArray& lines) {
        // The caller's array may hold lines of an earlier compile, and the test below takes any
        // line in it as a result of this one.
        lines.RemoveAll();
        // The reader's answer alone does not decide: when it says no but has filled in lines,
        // those are kept. Only a failure with no line at all goes on to the plain split.
        if (blockwright::CCompileMessages::GetCompileMessages(strResult, lines, false, true) || lines.GetSize() > 0)
            return;
        CString strRest = strResult;
        strRest.Replace("\r\n", "\n");
        // Empty lines are dropped and a last line without a line break is kept. For "a\n\nb": the
        // first break is at 1 and adds "a"; from 2 the break is at 2, so nothing is added; from 3
        // there is none, the end becomes the length 4, and "b" is added.
        int nStart = 0;
        while (nStart < strRest.GetLength()) {
            int nEnd = strRest.Find('\n', nStart);
            if (nEnd < 0)
                nEnd = strRest.GetLength();
            if (nEnd > nStart)
                lines.Add(strRest.Mid(nStart, nEnd - nStart));
            nStart = nEnd + 1;
        }
    });
    // The console's watch says in the output bar that it fell silent and
    // that it answers again.
    m_server.SetConsoleWatchHandler(
        [this](bool bAnswering) { AppendOutput(Text(bAnswering ? IDS_CONSOLE_BACK_LINE : IDS_CONSOLE_SILENT_LINE)); });
    // Loaded after the versioned profile is chosen above, so the values come from there.
    LoadSettings();
    return true;
}

bool CFlowwrightApp::CreateMainWindow()
{
    // Whatever the arguments, the framework opens and prints nothing.
    m_cmdLine.m_nShellCommand = CCommandLineInfo::FileNothing;
    return CreateMainFrame() != FALSE;
}

void CFlowwrightApp::ShowMainWindow()
{
    RestoreMainWindow();
}

int CFlowwrightApp::ExitInstance()
{
    // The editor session opened by InitProgram ends first, before the application's own parts are
    // taken down.
    EndEditorSession();
    // The images go while the window system is still there.
    m_pSmallImages.reset();
    SaveSettings();
    // The watch's handler writes to the output bar through this object, so the watch has to end
    // before the base class finishes the application.
    m_server.StopConsoleWatch();
    return CSuiteApp::ExitInstance();
}

void CFlowwrightApp::StartProgram()
{
    // Noted before any test, so that the log shows the step was reached even when no project was
    // given.
    apptest::Note("deferred", m_cmdLine.m_strProject);
    if (m_cmdLine.m_strProject.IsEmpty())
        return;
    // Each step below needs the one before: a connection, then the project, then a template in it.
    // When one fails the start simply ends there, with the main window open and no template.
    if (!m_server.EnsureConnected(true))
        return;
    if (!m_server.SetCurrentProjectName(m_cmdLine.m_strProject))
        return;
    // The console's calls serve the window's events while they wait.
    if (!IsMainWindowOpen())
        return;
    // Creating goes before opening: with both -n and -o, the -o template is not opened. A name
    // given by -c is created on the server at once with an empty description; without one the
    // dialog asks, and the new template stays unsaved.
    if (m_cmdLine.m_bN) {
        if (!m_cmdLine.m_strFileName.IsEmpty())
            CreateServerTemplate(m_cmdLine.m_strFileName, CString());
        else
            NewTemplate(false);
        return;
    }
    if (m_cmdLine.m_strTemplate.IsEmpty())
        return;
    if (!m_server.IsExistingTemplate(m_cmdLine.m_strTemplate)) {
        AfxMessageBox(Text(IDS_NO_SUCH_TEMPLATE, m_cmdLine.m_strTemplate, ProjectName()), MB_OK | MB_ICONEXCLAMATION);
        return;
    }
    CString strLocation;
    if (!m_server.GetTemplateLocation(m_cmdLine.m_strTemplate, strLocation))
        return;
    // The switch for all diagrams counts only once the template is open, as the diagram names come
    // from its document.
    if (OpenTemplateFile(strLocation, false) && m_cmdLine.m_bD)
        OpenAllDiagrams();
}

// ---- the open template ----

CString CFlowwrightApp::TemplateName()
{
    // The location is tested because m_dom still holds the last document after a close and would
    // go on giving its name.
    return m_strLocation.IsEmpty() ? CString() : m_dom.GetTemplateName();
}

CString CFlowwrightApp::ProjectName()
{
    // Asks only an initialised bridge, so building a message or a caption without a connection
    // gives an empty name.
    return m_server.IsBridgeInitialised() ? m_server.GetCurrentProjectName() : CString();
}

int CFlowwrightApp::GetTemplateKind() const
{
    // The kind is not stored but derived from the location at each call, so the two cannot
    // disagree. "Orders" is a server template and "/home/u/orders.ztt" a file.
    if (m_strLocation.IsEmpty())
        return kNone;
    // Compared before the search for ':' and '/', because the text for a new template may contain
    // "::" and would otherwise pass for a path.
    if (m_strLocation == DllLoadString(IDS_NEW_LOCATION))
        return kNew;
    // A local file's location is its path.
    if (m_strLocation.Find(':') >= 0 || m_strLocation.Find('/') >= 0)
        return kFile;
    // What is left is a bare name. A server template's location must hold neither ':' nor '/', or
    // it is taken for a file and saved as one.
    return kServer;
}

void CFlowwrightApp::SetCurrentTemplate(const CString& strLocation)
{
    // Stored first: the kind and the template's name used for the caption below are both read from
    // this member. Callers therefore have m_dom filled before they set a location.
    m_strLocation = strLocation;
    CString strPlace;
    if (GetTemplateKind() == kFile)
        strPlace = strLocation;
    else if (GetTemplateKind() == kNew) {
        // Of a text in the form "x::y" the caption shows "y"; without the colons it shows the
        // whole text. A server template leaves the place empty, since its name and project already
        // say where it is.
        const int nAt = strLocation.Find("::");
        strPlace = nAt >= 0 ? strLocation.Mid(nAt + 2) : strLocation;
    }
    if (CMainFrame* pFrame = GetMainFrame())
        pFrame->SetFrameCaption(TemplateName(), ProjectName(), strPlace);
    apptest::Note("template", m_strLocation);
}

bool CFlowwrightApp::CheckVersion(const CString& strKind, const CString& strFound, const CString& strExpected)
{
    // A missing version can be filled in: on Yes the expected one is written into m_dom and goes
    // out with the next save. The kind is both shown to the user and used to choose the setter, so
    // a new kind needs a branch here or it is refused.
    if (strFound.IsEmpty()) {
        if (AfxMessageBox(Text(IDS_VERSION_MISSING, strKind, strExpected), MB_YESNO | MB_ICONQUESTION) != IDYES)
            return false;
        if (strKind == "Template")
            m_dom.SetTemplateVersion(strExpected);
        else if (strKind == "Format")
            m_dom.SetFormatVersion(strExpected);
        else {
            AfxMessageBox(Text(IDS_VERSION_KIND_UNKNOWN, strKind), MB_OK | MB_ICONEXCLAMATION);
            return false;
        }
        return true;
    }
    if (strFound == strExpected)
        return true;
    // A version that differs is accepted on Yes but left in the document as it was found.
    return AfxMessageBox(Text(IDS_VERSION_DIFFERS, strKind, strFound, strExpected), MB_YESNO | MB_ICONQUESTION) ==
           IDYES;
}

bool CFlowwrightApp::CheckTemplateVersions()
{
    // The second question is asked only when the first is passed, so one No ends the open without
    // more messages.
    if (!CheckVersion("Template", m_dom.GetTemplateVersion(), kExpectedVersion) ||
        !CheckVersion("Format", m_dom.GetFormatVersion(), kExpectedVersion))
        return false;
    // The numbers of the template open before have to go first. Otherwise they would count as
    // taken, or clash with those now registered from the new document.
    m_uniqID.Reset();
    m_dom.RegisterAllUIDs(m_uniqID);
    if (CCtrlBarTemplateTree* pBar = GetTemplateBar()) {
        pBar->FillFromTemplate();
        pBar->ExpandRoot();
    }
    // Comes last, so that nothing done while opening counts as a change of the user's and a close
    // straight afterwards asks nothing.
    m_dom.SetModified(false);
    return true;
}

// With bKeepName the path becomes the location and the template counts as a file. Without it the
// name in the document becomes the location and it counts as a server template, although it was
// read from a file too. Whether another template is open is not asked here; the commands close it
// first.
bool CFlowwrightApp::OpenTemplateFile(const CString& strPath, bool bKeepName)
{
    // A local file is a ".ztt"; the console's place names its own files.
    if (!ZTDOMDocBase::PreDocumentOpen(strPath, bKeepName ? ".ztt" : ""))
        return false;
    CWaitCursor wait;
    bool bValidate = true;
    bool bParsed = false;
    bool bValid = false;
    const DOM_Document parsed = ZTDOMDocBase::GetDOMDocumentFromFileWithSilentValidation(strPath, bParsed, bValid);
    if (!bParsed || !bValid) {
        // One message naming the file and where it is damaged.
        AfxMessageBox(Text(IDS_TEMPLATE_READ_FAILED) + Text(IDS_TEMPLATE_FILE, strPath) + WhereDamaged(strPath),
                      MB_OK | MB_ICONEXCLAMATION);
        // So far m_dom has not been touched: a file that does not read leaves the open template as
        // it was.
        return false;
    }
    bool bValidated = false;
    {
        // A throwaway holder for the parsed document, so that its scenario names can be checked
        // before m_dom takes anything over.
        CZTTemplateDOM probe;
        probe.SetDOMDocument(&parsed);
        CString strMessage;
        if (probe.FindDigitScenarioNames(strMessage)) {
            AfxMessageBox(strMessage, MB_OK | MB_ICONEXCLAMATION);
            // Names that are objected to do not stop the open: the user is told, and the file is
            // then loaded without validation. With no such names it is taken from the silent parse
            // when the settings ask for validation, and loaded anew when they do not.
            bValidate = false;
        } else {
            bValidated = CZTUtilWinRegistry().GetXMLValidationEnabled();
        }
    }
    // A document the silent parse validated is the one a validating parse
    // of the same file gives: it is taken as it is rather than read twice.
    if (bValidated) {
        m_dom.SetDOMDocument(&parsed);
    } else if (!m_dom.SetDOMDocumentFromFile(strPath, bValidate)) {
        AfxMessageBox(Text(IDS_TEMPLATE_READ_FAILED) + Text(IDS_TEMPLATE_FILE, strPath), MB_OK | MB_ICONEXCLAMATION);
        return false;
    }
    // Reads and may change m_dom, so the new document has to be in place by now.
    if (!CheckTemplateVersions()) {
        AfxMessageBox(Text(IDS_TEMPLATE_VERSION_FAILED) + Text(IDS_TEMPLATE_FILE, strPath), MB_OK | MB_ICONEXCLAMATION);
        return false;
    }
    SetCurrentTemplate(bKeepName ? strPath : m_dom.GetTemplateName());
    return true;
}

bool CFlowwrightApp::SaveTemplateFile(const CString& strPath)
{
    CWaitCursor wait;
    // Edits live in the windows until they are stored, so this brings them into m_dom before it is
    // written. Callers that have just stored lose nothing by the second pass, which skips windows
    // without new changes.
    UpdateTemplateWindows(CString(), true, false, false, true);
    m_dom.RebuildPropertyValues();
    // On failure the windows and m_dom keep their changed marks, so the changes still count as
    // unsaved and a later close asks about them.
    if (!m_dom.SaveToFile(strPath, true))
        return false;
    // Every diagram changed is in the file now.
    for (CFlowwrightDoc* pDoc : GetDiagramDocuments())
        pDoc->SetModifiedFlag(FALSE);
    SetStatusText(Text(IDS_SAVED_TO_FILE, strPath));
    m_dom.SetModified(false);
    apptest::Note("saved", strPath);
    return true;
}

bool CFlowwrightApp::SaveToServer()
{
    // Writes the file and no more: telling the console is left to the callers, as a new template
    // and a changed one are announced by different calls.
    CWaitCursor wait;
    UpdateTemplateWindows(CString(), true, false, false, true);
    // Stamped before the file is written, so that the saved scenarios carry the current model
    // version.
    m_dom.SetScenariosModelVersion(CZTServer::GetModelVersion());
    const CString strName = m_dom.GetTemplateName();
    CString strLocation;
    // The place is asked for at each save and not remembered, so it follows the template's present
    // name and the project that is current now. A template the server does not know has to be
    // added first.
    if (!m_server.GetTemplateLocation(strName, strLocation) || strLocation.IsEmpty()) {
        AfxMessageBox(Text(IDS_NO_LOCATION, strName, ProjectName()), MB_OK | MB_ICONEXCLAMATION);
        SetStatusText(CString());
        return false;
    }
    if (!SaveTemplateFile(strLocation))
        return false;
    // Replaces the text SaveTemplateFile has just set, which names the file's path.
    SetStatusText(Text(IDS_SAVED_TO_SERVER, strName, ProjectName()));
    return true;
}

bool CFlowwrightApp::OpenServerTemplate(const CString& strName)
{
    // Tested first so that the user gets a message naming the template and the project, where a
    // failed location alone ends quietly.
    if (!m_server.IsExistingTemplate(strName)) {
        AfxMessageBox(Text(IDS_NO_SUCH_TEMPLATE, strName, ProjectName()), MB_OK | MB_ICONEXCLAMATION);
        return false;
    }
    CWaitCursor wait;
    CString strLocation;
    if (!m_server.GetTemplateLocation(strName, strLocation))
        return false;
    return OpenTemplateFile(strLocation, false);
}

void CFlowwrightApp::NewTemplateDocument(const CString& strName, const CString& strDescription, bool bUnsaved)
{
    // A new template numbers its elements from the start, so the UIDs of the one before are
    // forgotten first.
    m_uniqID.Reset();
    m_dom.NewTemplate(strName, strDescription);
    if (CCtrlBarTemplateTree* pBar = GetTemplateBar()) {
        pBar->FillFromTemplate();
        pBar->ExpandRoot();
    }
    // Without bUnsaved the caller has to set the location itself, as CreateServerTemplate does
    // once the server knows the name.
    if (bUnsaved)
        SetCurrentTemplate(Text(IDS_NEW_LOCATION));
}

bool CFlowwrightApp::CreateServerTemplate(const CString& strName, const CString& strDescription)
{
    CString strLocation;
    {
        CWaitCursor wait;
        // The entry is made first because SaveToServer asks the server for the template's place.
        // When this fails, the open template and m_dom are still untouched.
        if (!m_server.AddTemplate(strName, strLocation) || strLocation.IsEmpty())
            return false;
    }
    NewTemplateDocument(strName, strDescription, false);
    // The location is the template before it is saved: the file goes to
    // the console's place and the console is told of a new template.
    SetCurrentTemplate(m_dom.GetTemplateName());
    // Takes the new entry back when its file could not be written, so no name without a file stays
    // on the server. The emptied location then leaves no template open.
    if (!SaveToServer()) {
        m_server.DeleteTemplate(strName);
        SetCurrentTemplate(CString());
        return false;
    }
    // Told after the file is in place, so that whoever answers the notice finds it.
    m_server.NotifyTemplateCreated(m_dom.GetTemplateName());
    m_dom.SetModified(false);
    SetStatusText(Text(IDS_CREATED_ON_SERVER, m_dom.GetTemplateName(), ProjectName()));
    SetCurrentTemplate(m_dom.GetTemplateName());
    return true;
}

void CFlowwrightApp::NewTemplate(bool bOnServer)
{
    CWaitCursor wait;
    if (!m_server.EnsureConnected(true))
        return;
    // The dialog works on the live server object and may change the current project, so the name
    // is remembered here to be put back when the command is given up.
    const CString strProject = m_server.GetCurrentProjectName();
    auto restoreProject = [&] {
        if (m_server.GetCurrentProjectName() != strProject)
            m_server.SetCurrentProjectName(strProject);
    };
    CDlgCreateTemplate dialog(&m_server, m_pMainWnd);
    if (dialog.DoModal() != IDOK) {
        restoreProject();
        return;
    }
    // Asked after the dialog, so cancelling the dialog leaves the open template alone. A Cancel at
    // the save question gives up the new template as well and restores the project.
    if (GetTemplateKind() != kNone && !CloseTemplate(true)) {
        restoreProject();
        return;
    }
    if (bOnServer) {
        CreateServerTemplate(dialog.m_strName, dialog.m_strDescription);
        return;
    }
    NewTemplateDocument(dialog.m_strName, dialog.m_strDescription, true);
    SetStatusText(Text(IDS_NEW_TEMPLATE_MADE, m_dom.GetTemplateName()));
}

void CFlowwrightApp::OnOpenServerTemplate()
{
    CWaitCursor wait;
    if (!m_server.EnsureConnected(true))
        return;
    CDlgOpenObj dialog(QVOBJ_COLLAB_TEMPLATE, m_pMainWnd);
    dialog.m_strProject = m_server.GetCurrentProjectName();
    if (dialog.DoModal() != IDOK)
        return;
    // The old template is closed, and saved if the user wants, while its own project is still
    // current. Switching the project first would send that save to the chosen one.
    if (GetTemplateKind() != kNone && !CloseTemplate(true))
        return;
    m_server.SetCurrentProjectName(dialog.m_strProject);
    // The dialog can return several names; the first is opened and the others are ignored.
    if (dialog.m_aSelected.GetSize() > 0)
        OpenServerTemplate(dialog.m_aSelected[0]);
}

void CFlowwrightApp::OnSaveAsServer()
{
    if (GetTemplateKind() == kNone || !m_server.EnsureConnected(true))
        return;
    const CString strProject = m_server.GetCurrentProjectName();
    CDlgSaveAsObj dialog(QVOBJ_COLLAB_TEMPLATE, m_pMainWnd);
    dialog.m_strProject = strProject;
    dialog.m_strName = m_dom.GetTemplateName();
    if (dialog.DoModal() != IDOK)
        return;
    CWaitCursor wait;
    // Compared without regard to case, so "Sales" and "SALES" count as the same project and cause
    // no switch.
    const bool bOtherProject = dialog.m_strProject.CompareNoCase(strProject) != 0;
    if (bOtherProject)
        m_server.SetCurrentProjectName(dialog.m_strProject);
    // The project was switched before saving because the server works on the current one. It is
    // put back only after a failure; after a success the template lives in the new project, which
    // stays current.
    if (!SaveAsServerTemplate(m_dom.GetTemplateName(), dialog.m_strName) && bOtherProject)
        m_server.SetCurrentProjectName(strProject);
}

bool CFlowwrightApp::SaveAsServerTemplate(const CString& strOldName, const CString& strNewName)
{
    // Remembered before anything is added, as three later steps depend on it: whether to make an
    // entry, whether a failure may delete it, and which notice is sent. Without it a failed save
    // could delete a template that was there all along.
    const bool bExisted = m_server.IsExistingTemplate(strNewName);
    if (!bExisted) {
        CString strLocation;
        if (!m_server.AddTemplate(strNewName, strLocation)) {
            AfxMessageBox(Text(IDS_SAVE_AS_FAILED, strNewName, ProjectName()), MB_OK | MB_ICONEXCLAMATION);
            return false;
        }
    }
    // Renamed before the save, which takes both the name and the place from m_dom.
    if (m_dom.GetTemplateName() != strNewName)
        m_dom.RenameTemplateName(strNewName);
    if (!SaveToServer()) {
        // Puts back the state from before: the old name in the document and, for an entry made
        // here, its removal. The location has not changed yet, so it still fits the old name.
        if (m_dom.GetTemplateName() != strOldName)
            m_dom.RenameTemplateName(strOldName);
        if (!bExisted)
            m_server.DeleteTemplate(strNewName);
        return false;
    }
    if (bExisted)
        m_server.NotifyTemplateModified(strNewName);
    else
        m_server.NotifyTemplateCreated(strNewName);
    m_dom.SetModified(false);
    // From here on the template counts as a server template under the new name, even if it was a
    // file or new before.
    SetCurrentTemplate(strNewName);
    if (CCtrlBarTemplateTree* pBar = GetTemplateBar())
        pBar->RenameTemplate(strNewName);
    return true;
}

void CFlowwrightApp::OnDeleteServerTemplates()
{
    if (!m_server.EnsureConnected(true))
        return;
    const CString strProject = m_server.GetCurrentProjectName();
    CDlgOpenObj dialog(QVOBJ_COLLAB_TEMPLATE, m_pMainWnd);
    dialog.m_strProject = strProject;
    if (dialog.DoModal() != IDOK || dialog.m_aSelected.GetSize() == 0)
        return;
    const bool bOtherProject = dialog.m_strProject.CompareNoCase(strProject) != 0;
    if (bOtherProject)
        m_server.SetCurrentProjectName(dialog.m_strProject);
    // The names belong to the dialog's project, so that one has to be current while they are
    // deleted; afterwards the former project comes back, whatever was deleted.
    DeleteServerTemplates(dialog.m_aSelected);
    if (bOtherProject)
        m_server.SetCurrentProjectName(strProject);
}

void CFlowwrightApp::DeleteServerTemplates(const CStringArray& names)
{
    for (INT_PTR i = 0; i < names.GetSize(); ++i) {
        const CString& strName = names[i];
        // Only the open template is asked about. With A, B and C chosen and B open, Cancel at B
        // leaves A removed and B and C in place, while No spares B alone and goes on to C.
        if (GetTemplateKind() == kServer && strName == m_strLocation) {
            const int nAnswer =
                AfxMessageBox(Text(IDS_DELETE_OPEN_TEMPLATE, strName, ProjectName()), MB_YESNOCANCEL | MB_ICONQUESTION);
            if (nAnswer == IDCANCEL)
                break;
            if (nAnswer == IDNO)
                continue;
            // Closed without the save question, since the template is about to go.
            CloseTemplate(false);
        }
        CWaitCursor wait;
        if (m_server.RemoveTemplate(strName))
            SetStatusText(Text(IDS_TEMPLATE_REMOVED, strName, ProjectName()));
    }
}

bool CFlowwrightApp::SaveTemplate()
{
    // Each kind has its own way. A file asks for a path, as no chosen path is handed over;
    // SaveToFile is the way that writes to the same path again.
    switch (GetTemplateKind()) {
    case kFile: return SaveAsFile();
    case kServer:
        if (!SaveToServer())
            return false;
        m_server.NotifyTemplateModified(m_dom.GetTemplateName());
        m_dom.SetModified(false);
        return true;
    case kNew: {
        // A new template may have been made without a console, so the connection is made only now
        // that the template needs a place there.
        if (!m_server.EnsureConnected(true))
            return false;
        const CString strName = m_dom.GetTemplateName();
        CString strLocation;
        if (!m_server.AddTemplate(strName, strLocation) || strLocation.IsEmpty())
            return false;
        // As in CreateServerTemplate, the entry just added goes again when the file cannot be
        // written. The template stays open and new, so the user can try once more.
        if (!SaveToServer()) {
            m_server.DeleteTemplate(strName);
            return false;
        }
        m_server.NotifyTemplateCreated(strName);
        m_dom.SetModified(false);
        SetStatusText(Text(IDS_CREATED_ON_SERVER, strName, ProjectName()));
        // Turns the new template into a server template, so the next save takes the case above
        // instead of adding it again.
        SetCurrentTemplate(strName);
        return true;
    }
    default: return false;
    }
}

bool CFlowwrightApp::SaveToFile()
{
    // A template that is not in a file yet has no path to write to, so the dialog asks for one.
    // With no open template SaveAsFile answers false.
    if (GetTemplateKind() != kFile)
        return SaveAsFile();
    UpdateTemplateWindows(CString(), true, false, false, true);
    if (!SaveTemplateFile(m_strLocation))
        return false;
    SetCurrentTemplate(m_strLocation);
    return true;
}

bool CFlowwrightApp::SaveAsFile(const CString& strChosen)
{
    if (GetTemplateKind() == kNone)
        return false;
    CString strPath = strChosen;
    // A path handed over is used as it is; the dialog and its question about overwriting belong to
    // the empty path alone.
    if (strPath.IsEmpty()) {
        CImportDialog dialog(FALSE, "ztt", m_dom.GetTemplateName() + ".ztt", OFN_OVERWRITEPROMPT | OFN_HIDEREADONLY,
                             FileFilter(), m_pMainWnd);
        // Kept in a named variable because the dialog's structure takes a bare pointer. The title
        // and the folder must both live until DoModal returns.
        const CString strTitle = Text(IDS_SAVE_AS_FILE_TITLE);
        dialog.m_ofn.lpstrTitle = strTitle;
        const CString strDir = CFlowwrightRegistry().GetLastVisitedDir();
        dialog.m_ofn.lpstrInitialDir = strDir;
        if (dialog.DoModal() != IDOK)
            return false;
        strPath = dialog.GetPathName();
    }
    UpdateTemplateWindows(CString(), true, false, false, true);
    if (!SaveTemplateFile(strPath))
        return false;
    // The template belongs to the file from now on: one opened from the server becomes a file
    // template, and further saves to file go to this path.
    SetCurrentTemplate(strPath);
    CFlowwrightRegistry().SetLastVisitedDir(FolderOf(strPath));
    return true;
}

bool CFlowwrightApp::CloseTemplate(bool bAsk)
{
    // Nothing to close counts as success, so callers may go on without testing for it.
    if (GetTemplateKind() == kNone)
        return true;
    if (bAsk) {
        // Stored before the test, because changes still in the windows do not show in m_dom until
        // then and would be lost without a question.
        UpdateTemplateWindows(CString(), true, false, false, true);
        if (m_dom.IsModified()) {
            const int nAnswer =
                AfxMessageBox(Text(IDS_SAVE_CHANGES, m_dom.GetTemplateName()), MB_YESNOCANCEL | MB_ICONQUESTION);
            if (nAnswer == IDCANCEL)
                return false;
            if (nAnswer == IDYES) {
                // A file is written back to its own path without a dialog, and a new template goes
                // through SaveTemplate, which first gives it a place on the server. If the save
                // fails the template stays open, so no changes are dropped.
                const bool bSaved = GetTemplateKind() == kServer ? SaveToServer()
                                    : GetTemplateKind() == kFile ? SaveToFile()
                                                                 : SaveTemplate();
                if (!bSaved)
                    return false;
            }
        }
    }
    // Closes without storing: the changes were either saved above or given up. The windows go
    // while the template still counts as open, and the location is emptied last.
    UpdateTemplateWindows(CString(), false, true, false, true);
    if (CCtrlBarTemplateTree* pBar = GetTemplateBar())
        pBar->RemoveDiagram(CDiagramPath());
    SetCurrentTemplate(CString());
    return true;
}

void CFlowwrightApp::OnTemplateDeleted(const CString& strName)
{
    // A notice about any other template, or while a file or new template is open, does not concern
    // the open one.
    if (GetTemplateKind() != kServer || strName != m_strLocation)
        return;
    AfxMessageBox(Text(IDS_TEMPLATE_DELETED, strName, ProjectName()), MB_OK | MB_ICONEXCLAMATION);
    SetStatusText(Text(IDS_TEMPLATE_DELETED_STATUS, strName));
    // The document stays open but loses its place: it now counts as new, so the next save adds it
    // to the server again.
    SetCurrentTemplate(Text(IDS_NEW_LOCATION));
}

void CFlowwrightApp::OnSaveByKind()
{
    // A new template is passed over, which agrees with OnUpdateSaveByKind enabling the command for
    // files and server templates alone.
    if (GetTemplateKind() == kFile)
        SaveToFile();
    else if (GetTemplateKind() == kServer)
        SaveTemplate();
}

void CFlowwrightApp::OnOpenTemplateFile()
{
    if (!m_server.EnsureConnected(true))
        return;
    CImportDialog dialog(TRUE, "ztt", nullptr, OFN_FILEMUSTEXIST | OFN_PATHMUSTEXIST | OFN_HIDEREADONLY, FileFilter(),
                         m_pMainWnd);
    const CString strTitle = Text(IDS_OPEN_FILE_TITLE);
    dialog.m_ofn.lpstrTitle = strTitle;
    const CString strDir = CFlowwrightRegistry().GetLastVisitedDir();
    dialog.m_ofn.lpstrInitialDir = strDir;
    if (dialog.DoModal() != IDOK)
        return;
    const CString strPath = dialog.GetPathName();
    CFlowwrightRegistry().SetLastVisitedDir(FolderOf(strPath));
    // Asked once a file has been chosen, so cancelling the dialog leaves the open template alone;
    // Cancel here keeps it too and opens nothing.
    if (!CloseTemplate(true))
        return;
    OpenChosenTemplateFile(strPath, dialog.m_strProject);
}

bool CFlowwrightApp::OpenChosenTemplateFile(const CString& strPath, const CString& strProject)
{
    // The template belongs to the project chosen with the file.
    auto makeProjectCurrent = [&] {
        // Does nothing without a chosen project or a connection. It is called late on each path,
        // so that an old file the user does not convert leaves the current project unchanged.
        if (!strProject.IsEmpty() && m_server.IsBridgeInitialised())
            m_server.SetCurrentProjectName(strProject);
    };
    CString strVersion;
    {
        // A quiet look at the version: the open tells what is wrong with the file.
        bool bParsed = false;
        bool bValid = false;
        const DOM_Document parsed = ZTDOMDocBase::GetDOMDocumentFromFileWithSilentValidation(strPath, bParsed, bValid);
        CZTTemplateDOM probe;
        probe.SetDOMDocument(&parsed);
        strVersion = probe.GetTemplateVersion();
    }
    // Only files of exactly the old version are converted. Any other goes straight to the open,
    // where CheckVersion asks about versions that differ or are missing.
    if (strVersion != kOldVersion) {
        makeProjectCurrent();
        return OpenTemplateFile(strPath, true);
    }
    if (AfxMessageBox(Text(IDS_CONVERT_OLD, strPath), MB_YESNO | MB_ICONQUESTION) != IDYES)
        return false;
    const CString strConverted = ConvertOldTemplate(strPath);
    if (strConverted.IsEmpty())
        return false;
    makeProjectCurrent();
    if (!OpenTemplateFile(strConverted, true))
        return false;
    // The template belongs to the file chosen; the converted form is unsaved.
    SetCurrentTemplate(strPath);
    // The open has just cleared the mark, yet the file chosen still holds the old form. Marked as
    // changed, the template is asked about at the close.
    m_dom.SetModified(true);
    // The converted text is in m_dom now, so the temporary folder and its files can go.
    m_pConversion.reset();
    return true;
}

CString CFlowwrightApp::GetConverterFolder() const
{
    // A folder set in the member goes before the one beside the program.
    if (!m_strConverterFolder.IsEmpty())
        return m_strConverterFolder;
    CString strFolder = GetProgramFolder();
    // The length is tested before the last character is read, as an empty text has none. "/opt/fw"
    // becomes "/opt/fw/" and the result is "/opt/fw/ztconverter"; the program in it has the same
    // name again.
    if (!strFolder.IsEmpty() && strFolder[strFolder.GetLength() - 1] != '/')
        strFolder += "/";
    return strFolder + "ztconverter";
}

CString CFlowwrightApp::FindConverter() const
{
    const CString strProgram = GetConverterFolder() + "/ztconverter";
    // Tests for the right to execute, not just for the file, so an empty result means a converter
    // that is missing or may not be run.
    return ::access(strProgram.GetString(), X_OK) == 0 ? strProgram : CString();
}

// True means the converter was started, not that it succeeded: its exit code is not looked at, and
// the answer is the same after it was stopped at the time limit. Callers that need a result look
// at the output file.
bool CFlowwrightApp::RunConverter(const std::vector<CString>& args)
{
    const CString strProgram = FindConverter();
    if (strProgram.IsEmpty())
        return false;
    QStringList arguments;
    for (const CString& strArg : args)
        arguments << QString::fromLocal8Bit(strArg.GetString());
    QProcess process;
    process.setWorkingDirectory(QString::fromLocal8Bit(GetConverterFolder().GetString()));
    // The converter shares the program's own output and input, so nothing piles up in a pipe that
    // nobody reads.
    process.setProcessChannelMode(QProcess::ForwardedChannels);
    process.setInputChannelMode(QProcess::ForwardedInputChannel);
    // The program itself with its arguments: no shell reads them.
    process.start(QString::fromLocal8Bit(strProgram.GetString()), arguments);
    if (!process.waitForStarted(10000))
        return false;
    apptest::Note("converter", args.empty() ? CString() : args[0]);
    // The windows redraw while no command can run.
    QElapsedTimer clock;
    clock.start();
    // Waits in slices of 100 ms so that the windows can be redrawn in between. A wait also answers
    // false for a process that has already ended, hence the test of its state; without it the loop
    // would run on to the time limit.
    while (!process.waitForFinished(100)) {
        if (process.state() == QProcess::NotRunning)
            break;
        // The limit is 30 * 60 * 1000 = 1,800,000 ms, half an hour. The short wait after the kill
        // lets the process really end before its object is destroyed.
        if (clock.elapsed() > kConverterLimitMs) {
            process.kill();
            process.waitForFinished(2000);
            break;
        }
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    }
    return true;
}

CString CFlowwrightApp::ConvertOldTemplate(const CString& strSource)
{
    // Kept in a member because the path returned lies in this folder and is read only after this
    // method ends. OpenChosenTemplateFile drops it once the template is open; a further conversion
    // replaces a folder left by a failed open.
    m_pConversion = std::make_unique<CPrivateFolder>();
    // The copy is created at once, while the output is merely named, as the converter writes that
    // file itself.
    const CString strCopy = m_pConversion->NewFile("source.ztt");
    const CString strOutput = m_pConversion->PathOf("converted.ztt");
    if (strCopy.IsEmpty() || strOutput.IsEmpty()) {
        AfxMessageBox(Text(IDS_CONVERSION_FAILED) + Text(IDS_NO_TEMP_NAME), MB_OK | MB_ICONEXCLAMATION);
        return CString();
    }
    if (FindConverter().IsEmpty()) {
        AfxMessageBox(Text(IDS_CONVERSION_FAILED) + Text(IDS_NO_CONVERTER, GetConverterFolder() + "/ztconverter"),
                      MB_OK | MB_ICONEXCLAMATION);
        return CString();
    }
    std::error_code ec;
    // Overwriting is needed because NewFile has already made the empty file; without the option
    // the copy would fail on it. The converter works on this copy, so the user's file stays as it
    // was.
    std::filesystem::copy_file(strSource.GetString(), strCopy.GetString(),
                               std::filesystem::copy_options::overwrite_existing, ec);
    if (ec) {
        AfxMessageBox(Text(IDS_CONVERSION_FAILED) + Text(IDS_COPY_FAILED, strSource, strCopy),
                      MB_OK | MB_ICONEXCLAMATION);
        return CString();
    }
    const bool bRan = RunConverter({"-ztpt4", strCopy, strOutput});
    // The copy has served its purpose whether or not the conversion worked. A failure to remove it
    // does not matter: the next call sets the error code afresh, and the folder goes later anyway.
    std::filesystem::remove(strCopy.GetString(), ec);
    const auto nSize = std::filesystem::file_size(strOutput.GetString(), ec);
    // A started converter may still have failed, so a missing or empty output is what shows it.
    // The error code is tested as well because file_size returns its largest value on an error,
    // not 0.
    if (!bRan || ec || nSize == 0) {
        std::filesystem::remove(strOutput.GetString(), ec);
        AfxMessageBox(Text(IDS_CONVERSION_FAILED), MB_OK | MB_ICONEXCLAMATION);
        return CString();
    }
    return strOutput;
}

bool CFlowwrightApp::ShowXMLText(const CString& strName, const CString& strText)
{
    if (m_pXmlTemplate == nullptr)
        return false;
    // Owned here until a window takes it: on each early return the temporary file goes with this
    // pointer.
    auto pFile = std::make_unique<CUserTempFile>("flowwright");
    if (!pFile->Create(strName, strText))
        return false;
    CDocument* pDoc = m_pXmlTemplate->OpenDocumentFile(pFile->GetPath().c_str());
    POSITION pos = pDoc != nullptr ? pDoc->GetFirstViewPosition() : nullptr;
    auto* pView = pos != nullptr ? dynamic_cast<CXMLView*>(pDoc->GetNextView(pos)) : nullptr;
    // Without a view of the right type nobody could take over the file, so it is not handed on.
    if (pView == nullptr)
        return false;
    // The window keeps the file and removes it with its folder when it goes.
    pView->AdoptTempFile(std::move(pFile));
    apptest::Note("xml", pDoc->GetPathName());
    return true;
}

bool CFlowwrightApp::ShowTemplateXML()
{
    m_dom.RebuildPropertyValues();
    CString strText;
    if (!m_dom.PrintDocumentToString(strText, true))
        return false;
    CString strName = m_dom.GetTemplateName();
    // The name becomes a file name, so an empty one or one with a slash is replaced: "A/B" gives
    // "template.xml", "Orders" gives "Orders.xml".
    if (strName.IsEmpty() || strName.Find('/') >= 0)
        strName = "template";
    return ShowXMLText(strName + ".xml", strText);
}

bool CFlowwrightApp::ValidateTemplate()
{
    // The check reads a written copy back instead of looking at m_dom, so it covers the text as a
    // save would write it. The folder lasts until this method returns.
    CPrivateFolder folder;
    const CString strFile = folder.NewFile("validate.ztt");
    if (strFile.IsEmpty()) {
        AfxMessageBox(Text(IDS_VALIDATE_NO_FILE), MB_OK | MB_ICONEXCLAMATION);
        return false;
    }
    m_dom.RebuildPropertyValues();
    if (!m_dom.SaveToFile(strFile, true)) {
        AfxMessageBox(Text(IDS_VALIDATE_WRITE_FAILED, strFile), MB_OK | MB_ICONEXCLAMATION);
        return false;
    }
    bool bParsed = false;
    bool bValid = false;
    // The parsed document itself is not wanted, only the two answers.
    ZTDOMDocBase::GetDOMDocumentFromFileWithSilentValidation(strFile, bParsed, bValid);
    if (!bParsed || !bValid) {
        // Read again with validation: the parser tells what it finds.
        ZTDOMDocBase::GetDOMDocumentFromFile(strFile, true);
    }
    apptest::Note("validated", bParsed && bValid ? "1" : "0");
    return bParsed && bValid;
}

bool CFlowwrightApp::CheckConverter(UINT nPrefix)
{
    // Called before RunConverter, whose false does not tell a missing converter from one that
    // would not start. The prefix names the operation that failed, so one check serves import,
    // export and BPEL.
    if (!FindConverter().IsEmpty())
        return true;
    AfxMessageBox(Text(nPrefix) + Text(IDS_NO_CONVERTER, GetConverterFolder() + "/ztconverter"),
                  MB_OK | MB_ICONEXCLAMATION);
    return false;
}

bool CFlowwrightApp::ExportTemplate()
{
    if (GetTemplateKind() == kNone)
        return false;
    // Must live until RunConverter returns: the converter reads the file from this folder, and
    // RunConverter waits for it to finish.
    CPrivateFolder folder;
    const CString strFile = folder.NewFile("export.ztt");
    if (strFile.IsEmpty()) {
        AfxMessageBox(Text(IDS_EXPORT_FAILED) + Text(IDS_NO_TEMP_NAME), MB_OK | MB_ICONEXCLAMATION);
        return false;
    }
    // Brings edits still in the windows into m_dom, so that they are exported too.
    UpdateTemplateWindows(CString(), true, false, false, true);
    m_dom.RebuildPropertyValues();
    if (!m_dom.SaveToFile(strFile, true)) {
        AfxMessageBox(Text(IDS_EXPORT_FAILED) + Text(IDS_EXPORT_WRITE_FAILED, strFile), MB_OK | MB_ICONEXCLAMATION);
        return false;
    }
    if (!CheckConverter(IDS_EXPORT_FAILED))
        return false;
    if (!RunConverter({"-te", strFile})) {
        AfxMessageBox(Text(IDS_CONVERTER_NOT_STARTED), MB_OK | MB_ICONEXCLAMATION);
        return false;
    }
    return true;
}

bool CFlowwrightApp::ExportBPEL()
{
    CPrivateFolder folder;
    // The input is created here and written below; the output is just a path, as the converter
    // makes that file.
    const CString strFile = folder.NewFile("template.xml");
    const CString strOutput = folder.PathOf("BPEL.xml");
    if (strFile.IsEmpty() || strOutput.IsEmpty()) {
        AfxMessageBox(Text(IDS_BPEL_FAILED) + Text(IDS_NO_TEMP_NAME), MB_OK | MB_ICONEXCLAMATION);
        return false;
    }
    m_dom.RebuildPropertyValues();
    if (!m_dom.SaveToFile(strFile, true) || !CheckConverter(IDS_BPEL_FAILED))
        return false;
    if (!RunConverter({"-bpel", strFile, strOutput})) {
        AfxMessageBox(Text(IDS_CONVERTER_NOT_STARTED), MB_OK | MB_ICONEXCLAMATION);
        return false;
    }
    std::error_code ec;
    // The input is no longer needed once the converter is done. The error code is ignored, since
    // the folder takes the file with it in the end.
    std::filesystem::remove(strFile.GetString(), ec);
    CString strText;
    {
        // A converter that started but wrote no output is noticed here, and the export ends
        // without a message. The inner block closes the stream before the text is shown.
        std::ifstream in(strOutput.GetString(), std::ios::binary);
        if (!in)
            return false;
        const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        strText = text.c_str();
    }
    // The output is shown from a file its window keeps; this folder goes.
    return ShowXMLText("BPEL.xml", strText);
}

void CFlowwrightApp::OnUpdateWhenOpen(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(GetTemplateKind() != kNone ? TRUE : FALSE);
}

void CFlowwrightApp::OnUpdateSaveByKind(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(GetTemplateKind() == kFile || GetTemplateKind() == kServer ? TRUE : FALSE);
}

void CFlowwrightApp::OnOptions()
{
    // The pages tell the open windows of what changed and write the settings.
    CPPCustomSheet sheet(m_pMainWnd);
    sheet.DoModal();
    // Read again however the sheet was closed, because its pages write the settings themselves and
    // may have done so before a Cancel.
    LoadSettings();
}

void CFlowwrightApp::OnShowSubdiagramID()
{
    // Changed in memory only; SaveSettings writes it when the program ends. GetOption answers from
    // this member too, so the tree's texts are refreshed after the change and not before.
    m_bShowSubdiagramID = !m_bShowSubdiagramID;
    if (CCtrlBarTemplateTree* pBar = GetTemplateBar())
        pBar->RefreshItemTexts();
}

CCtrlBarTemplateTree* CFlowwrightApp::GetTemplateBar() const
{
    CMainFrame* pFrame = GetMainFrame();
    // The frame can exist before the bar's window does, so both are tested. Callers get null in
    // either case and leave the tree alone.
    return pFrame != nullptr && pFrame->GetTemplateBar().GetSafeHwnd() != nullptr ? &pFrame->GetTemplateBar() : nullptr;
}

void CFlowwrightApp::RefreshTemplateTree()
{
    if (CCtrlBarTemplateTree* pBar = GetTemplateBar()) {
        pBar->FillFromTemplate();
        pBar->ExpandRoot();
    }
}

void CFlowwrightApp::OnOpenSelectedDiagram()
{
    CCtrlBarTemplateTree* pBar = GetTemplateBar();
    if (pBar != nullptr && pBar->IsDiagramItem())
        OpenDiagramWindow(pBar->GetSelectedPath());
}

void CFlowwrightApp::OnUpdateOpenSelectedDiagram(CCmdUI* pCmdUI)
{
    CCtrlBarTemplateTree* pBar = GetTemplateBar();
    pCmdUI->Enable(pBar != nullptr && pBar->IsDiagramItem() ? TRUE : FALSE);
}

void CFlowwrightApp::OnUpdateShowSubdiagramID(CCmdUI* pCmdUI)
{
    pCmdUI->SetCheck(m_bShowSubdiagramID ? 1 : 0);
}

// ---- the diagram windows ----

std::vector<CFlowwrightDoc*> CFlowwrightApp::GetDiagramDocuments()
{
    // Returned as a list of its own so that callers may close documents while they walk it;
    // closing one takes it out of the template's list and would upset a walk over that.
    std::vector<CFlowwrightDoc*> docs;
    if (m_pDiagramTemplate == nullptr)
        return docs;
    for (POSITION pos = m_pDiagramTemplate->GetFirstDocPosition(); pos != nullptr;)
        if (auto* pDoc = dynamic_cast<CFlowwrightDoc*>(m_pDiagramTemplate->GetNextDoc(pos)))
            docs.push_back(pDoc);
    return docs;
}

CFlowwrightDoc* CFlowwrightApp::FindDiagramDocument(const CString& strPath)
{
    // Only the first and the last name are compared: "Main.Loop.Inner" and "Main.Inner" find the
    // same window. This relies on a diagram's last name being used once in its scenario.
    const CDiagramPath wanted(strPath);
    for (CFlowwrightDoc* pDoc : GetDiagramDocuments()) {
        const CDiagramPath path = pDoc->GetDiagramPath();
        if (path.GetFirstName() == wanted.GetFirstName() && path.GetLastName() == wanted.GetLastName())
            return pDoc;
    }
    return nullptr;
}

CFlowwrightDoc* CFlowwrightApp::OpenDiagramWindow(const CString& strPath)
{
    if (m_pDiagramTemplate == nullptr || GetTemplateKind() == kNone)
        return nullptr;
    // A diagram has one window at most: asked for again, the open one comes to the front and its
    // document is returned as if newly opened.
    if (CFlowwrightDoc* pOpen = FindDiagramDocument(strPath)) {
        POSITION pos = pOpen->GetFirstViewPosition();
        CView* pView = pos != nullptr ? pOpen->GetNextView(pos) : nullptr;
        if (auto* pFrame = pView != nullptr ? dynamic_cast<CMDIChildWnd*>(pView->GetParentFrame()) : nullptr)
            pFrame->MDIActivate();
        return pOpen;
    }
    auto* pDoc = dynamic_cast<CFlowwrightDoc*>(m_pDiagramTemplate->OpenDocumentFile(strPath));
    if (pDoc != nullptr)
        apptest::Note("diagram", strPath);
    return pDoc;
}

void CFlowwrightApp::OpenAllDiagrams()
{
    CWaitCursor wait;
    CStringArray scenarios;
    m_dom.GetScenarioNames(scenarios);
    // Diagrams that are already open are merely brought to the front, so the command can be
    // repeated without making second windows.
    for (INT_PTR i = 0; i < scenarios.GetSize(); ++i) {
        CStringArray diagrams;
        m_dom.GetDiagramNames(scenarios[i], diagrams);
        for (INT_PTR j = 0; j < diagrams.GetSize(); ++j)
            OpenDiagramWindow(diagrams[j]);
    }
}

// Stores windows into m_dom, closes them, or both. bAsk is handed to the diagram's own save, and
// bOthers widens a close to the messages, definition and XML windows. Storing does not depend on
// bOthers: changed messages are stored whenever bStore is set.
void CFlowwrightApp::UpdateTemplateWindows(const CString& strPath, bool bStore, bool bClose, bool bAsk, bool bOthers)
{
    // The diagrams at the path and below it; every one for an empty path.
    const CString strBelow = strPath + ".";
    for (CFlowwrightDoc* pDoc : GetDiagramDocuments()) {
        // The dot at the end of strBelow keeps out names that merely begin alike. For "Main.Loop"
        // it is "Main.Loop.", which fits "Main.Loop.Inner" but not "Main.Loop2".
        const CString strOpen = pDoc->GetDiagramPath();
        if (!strPath.IsEmpty() && strOpen != strPath && strOpen.Left(strBelow.GetLength()) != strBelow)
            continue;
        // Storing has to come before closing, as CloseDocumentWindow clears the document's changed
        // mark and so drops whatever was not stored.
        if (bStore && pDoc->IsModified()) {
            // Stored once until it changes again: a save that stores on its
            // way tells what a store leaves out once.
            if (pDoc->NeedsStore())
                pDoc->SaveIfModified(bAsk);
            // An unmodified document at this point has just been stored. Its mark is set again
            // because the change is in m_dom but not in a file; SaveTemplateFile clears it after
            // writing.
            if (!pDoc->IsModified()) {
                // The window keeps its changed mark until the template is written.
                pDoc->KeepChangedMark();
                m_dom.SetModified(true);
            }
        }
        if (bClose)
            CloseDocumentWindow(pDoc);
    }
    if (m_pMessagesTemplate != nullptr) {
        // Collected before any is closed, since closing a document changes the list being walked.
        std::vector<CDocument*> messages;
        for (POSITION pos = m_pMessagesTemplate->GetFirstDocPosition(); pos != nullptr;)
            messages.push_back(m_pMessagesTemplate->GetNextDoc(pos));
        for (CDocument* pDoc : messages) {
            auto* pMessages = dynamic_cast<CMessagesDoc*>(pDoc);
            if (bStore && pMessages != nullptr && pMessages->IsModified()) {
                pMessages->SaveMessages();
                m_dom.SetModified(true);
            }
            if (bClose && bOthers)
                CloseDocumentWindow(pDoc);
        }
    }
    if (bClose && bOthers)
        for (CDocTemplate* pTemplate : {m_pDefinitionTemplate, m_pXmlTemplate})
            if (pTemplate != nullptr)
                pTemplate->CloseAllDocuments(FALSE);
}

void CFlowwrightApp::CloseDocumentWindow(CDocument* pDoc)
{
    // A document without a view or a frame has no window to close and is left alone.
    POSITION pos = pDoc != nullptr ? pDoc->GetFirstViewPosition() : nullptr;
    CView* pView = pos != nullptr ? pDoc->GetNextView(pos) : nullptr;
    CFrameWnd* pFrame = pView != nullptr ? pView->GetParentFrame() : nullptr;
    if (pFrame == nullptr)
        return;
    pFrame->ShowWindow(SW_HIDE);
    // With the mark cleared, the close below does not stop to ask about saving. Unstored changes
    // are lost here, so a caller that wants them stores first.
    pDoc->SetModifiedFlag(FALSE);
    // Sent and not posted, so the window is gone when the call returns. The document normally goes
    // with its last view and must not be used afterwards.
    pFrame->SendMessage(WM_CLOSE, 0, 0);
}

// ---- compiling ----

void CFlowwrightApp::CompileTemplate(bool bClear)
{
    CWaitCursor wait;
    CMainFrame* pFrame = GetMainFrame();
    // The server gets this name and not the document, so it compiles what was saved. Callers see
    // to it that m_dom and the server agree.
    const CString strName = m_dom.GetTemplateName();
    const CString strHeading = Text(IDS_COMPILING, strName);
    // A single compile starts with an empty output bar; CompileTemplates passes false, so that the
    // results of all its templates stay readable one below the other.
    if (pFrame != nullptr && bClear)
        pFrame->GetOutputBar().ClearText();
    AppendOutput(strHeading);
    if (m_dom.IsLongLived() && m_dom.HasScenarioVariables())
        AppendOutput(Text(IDS_LONG_LIVED_VARIABLES));
    if (pFrame != nullptr)
        pFrame->ShowOutputBar(true);
    // Lets the heading and the bar be painted before the compile holds up the program. Input is
    // left out, so no second command can start from here.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    SetStatusText(strHeading);
    CStringArray lines;
    m_server.CompileTemplate(strName, lines);
    for (INT_PTR i = 0; i < lines.GetSize(); ++i)
        AppendOutput(lines[i]);
    // Parts this template's result from the next one in the bar.
    AppendOutput(CString());
    SetStatusText(CString());
}

void CFlowwrightApp::Compile()
{
    // A file or a new template has no saved form on the server that could be compiled.
    if (GetTemplateKind() != kServer)
        return;
    UpdateTemplateWindows(CString(), true, false, false, true);
    // Tested after the windows are stored, so edits made in them count. If the save fails nothing
    // is compiled, as the server would still have the older form.
    if (m_dom.IsModified() && !SaveTemplate())
        return;
    CompileTemplate(true);
}

void CFlowwrightApp::OnUpdateCompile(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(GetTemplateKind() == kServer ? TRUE : FALSE);
}

void CFlowwrightApp::CompileAll()
{
    if (!m_server.EnsureConnected(true))
        return;
    // The templates are opened one after another into the same m_dom, so the user has to close the
    // present one first and decide about its changes.
    if (GetTemplateKind() != kNone) {
        AfxMessageBox(Text(IDS_CLOSE_BEFORE_COMPILE_ALL, m_dom.GetTemplateName()), MB_OK | MB_ICONEXCLAMATION);
        return;
    }
    CStringArray names;
    if (!m_server.GetAllTemplateNames(names, false)) {
        AfxMessageBox(Text(IDS_NO_TEMPLATE_LIST, ProjectName()), MB_OK | MB_ICONEXCLAMATION);
        return;
    }
    if (names.GetSize() == 0)
        AfxMessageBox(Text(IDS_NO_TEMPLATES, ProjectName()), MB_OK | MB_ICONINFORMATION);
    // Three arrays run side by side, one entry for each template: its name, whether to compile it
    // and whether to save it again. To begin with everything is compiled and nothing saved again.
    CWordArray compile;
    CWordArray resave;
    compile.SetSize(names.GetSize());
    resave.SetSize(names.GetSize());
    for (INT_PTR i = 0; i < names.GetSize(); ++i) {
        compile[i] = 1;
        resave[i] = 0;
    }
    CDlgCompileAll dialog(m_pMainWnd);
    // The dialog gets the addresses of the arrays and puts the user's choices into them, so they
    // must outlive it. They are used after OK alone.
    dialog.SetData(&names, &compile, &resave);
    if (dialog.DoModal() != IDOK)
        return;
    CompileTemplates(names, resave, compile);
}

void CFlowwrightApp::CompileTemplates(const CStringArray& names, const CWordArray& resave, const CWordArray& compile)
{
    // The shortest array sets the count, so no index goes past the end of one that is too short.
    const INT_PTR nCount = std::min({names.GetSize(), resave.GetSize(), compile.GetSize()});
    int nResaves = 0;
    int nCompiles = 0;
    for (INT_PTR i = 0; i < nCount; ++i) {
        nResaves += resave[i] != 0 ? 1 : 0;
        nCompiles += compile[i] != 0 ? 1 : 0;
    }
    if (CMainFrame* pFrame = GetMainFrame())
        pFrame->GetOutputBar().ClearText();
    CStatusWindow status(m_pMainWnd, true, true);
    // At least 1, as the progress divides by it and nothing may be chosen.
    const int nTotal = std::max(1, nResaves + nCompiles);
    int nResaved = 0;
    int nCompiled = 0;
    // Counts the steps begun before this one, since the callers raise their counter afterwards.
    // With 2 saves and 3 compiles the total is 5, and the third step starts at 100 * 2 / 5 = 40.
    auto progress = [&] { status.SetProgressBar(100.0f * static_cast<float>(nResaved + nCompiled) / nTotal); };
    for (INT_PTR i = 0; i < nCount; ++i) {
        // A template with neither choice is not even opened, which saves its load and the pause
        // after it.
        if (resave[i] == 0 && compile[i] == 0)
            continue;
        const CString& strName = names[i];
        // The names are inserted, never used as a format.
        if (resave[i] != 0) {
            status.SetMsg("%s", Text(IDS_RESAVING, strName, std::to_string(nResaved + 1).c_str(),
                                     std::to_string(nResaves).c_str())
                                    .GetString());
            progress();
            ++nResaved;
            // A template that does not open is skipped, its re-save too.
            if (!OpenServerTemplate(strName))
                continue;
            SaveToServer();
        } else {
            // A template that is only compiled is opened all the same, because CompileTemplate
            // takes the name and the variables it warns about from m_dom.
            status.SetMsg("%s", Text(IDS_OPENING, strName).GetString());
            if (!OpenServerTemplate(strName))
                continue;
        }
        // Reached only with the template open, for the two failed opens above go on to the next
        // one.
        if (compile[i] != 0) {
            status.SetMsg("%s", Text(IDS_COMPILING_N, strName, std::to_string(nCompiled + 1).c_str(),
                                     std::to_string(nCompiles).c_str())
                                    .GetString());
            progress();
            ++nCompiled;
            CompileTemplate(false);
        }
        apptest::Note("compiled", strName);
        QElapsedTimer clock;
        clock.start();
        // Handles messages for a second, in turns of at most 50 ms, so that the status window
        // repaints and a press of its cancel button gets through.
        while (clock.elapsed() < kCompileAllPauseMs) {
            status.ProcessWindowMessages();
            QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
        }
        // Cancelling is looked at between templates; a compile under way is finished first. The
        // question can be answered by m_askStopCompiling when that is set, in place of the message
        // box.
        if (status.GetCanceled()) {
            const bool bStop = m_askStopCompiling
                                   ? m_askStopCompiling()
                                   : AfxMessageBox(Text(IDS_STOP_COMPILING), MB_YESNO | MB_ICONQUESTION) == IDYES;
            if (bStop)
                break;
            // The user chose to go on, so the press is forgotten; otherwise the same question
            // would come after the next template.
            status.SetCanceled(false);
        }
    }
    // The last template opened is still in m_dom, whether the loop ended or was stopped, and is
    // closed like any other.
    CloseTemplate(true);
}

void CFlowwrightApp::OnCloseAllDiagrams()
{
    // Stores and closes the diagram windows. The messages are stored as well, but their window and
    // the definition and XML windows stay open.
    UpdateTemplateWindows(CString(), true, true, false, false);
}

void CFlowwrightApp::OnOpenMessages()
{
    if (m_pMessagesTemplate != nullptr && GetTemplateKind() != kNone)
        m_pMessagesTemplate->OpenDocumentFile("Template Messages");
}

// ---- the hosts ----

bool CFlowwrightApp::GetOption(const CString& strName)
{
    CFlowwrightRegistry registry;
    if (strName == "Show Symbol Ports")
        return registry.GetShowSymbolPorts();
    if (strName == "Show Unused Decision Branch Port")
        return registry.GetShowUnusedDecisionBranchPort();
    if (strName == "Auto Start Node")
        return registry.GetAutoStartNode();
    // Answered from memory and not from the registry, because the menu command changes the member
    // at once and the registry at the program's end. A name not listed here gives false.
    if (strName == "Show Subdiagram ID")
        return m_bShowSubdiagramID;
    return false;
}

void CFlowwrightApp::RemoveDiagram(const CString& strPath)
{
    DeleteDiagram(strPath);
}

// The windows are closed without storing, and before the document changes: a store would put back
// edits of a diagram that is about to go. The tree follows last, when the document no longer has
// the diagram.
void CFlowwrightApp::DeleteDiagram(const CString& strPath)
{
    // The diagram's window and those of the diagrams below it go too.
    UpdateTemplateWindows(strPath, false, true, false, true);
    // A scenario goes whole; a sub-diagram with the diagrams below it.
    const CDiagramPath path(strPath);
    // A path of one name is a scenario and goes by that name; a longer one is a sub-diagram and is
    // deleted by its whole path.
    if (path.IsTopLevel())
        m_dom.DeleteScenario(path.GetFirstName());
    else
        m_dom.DeleteDiagram(path, true);
    m_dom.SetModified(true);
    if (CCtrlBarTemplateTree* pBar = GetTemplateBar())
        pBar->RemoveDiagram(CDiagramPath(strPath));
}

void CFlowwrightApp::ShowTemplateDefinitions()
{
    if (m_pDefinitionTemplate != nullptr && GetTemplateKind() != kNone)
        m_pDefinitionTemplate->OpenDocumentFile("Template Definitions");
}

CString CFlowwrightApp::GetLastVisitedDir()
{
    return CFlowwrightRegistry().GetLastVisitedDir();
}

void CFlowwrightApp::SetLastVisitedDir(const CString& strFolder)
{
    CFlowwrightRegistry().SetLastVisitedDir(strFolder);
}

void CFlowwrightApp::ShowTextOutput(const CString& strTitle, const CString& strText)
{
    CDlgTextOutput dialog(m_pMainWnd);
    dialog.m_strTitle = strTitle;
    dialog.m_strText = strText;
    dialog.DoModal();
}

void CFlowwrightApp::ShowDiagramElement(const CString& strScenario, const CString& strDiagram,
                                        const CString& strElement)
{
    ShowDiagramItem(strScenario, strDiagram, strElement);
}

void CFlowwrightApp::ShowDiagramItem(const CString& strScenario, const CString& strDiagram, const CString& strComponent)
{
    // A message names a sub-diagram by its last part.
    CString strPath = strScenario;
    CCtrlBarTemplateTree* pBar = GetTemplateBar();
    // The tree resolves the path when there is one. With an empty diagram name the path stays the
    // scenario's own, and neither branch is needed.
    if (!strDiagram.IsEmpty() && pBar != nullptr) {
        strPath = pBar->ResolveDiagramPath(CDiagramPath(strScenario + "." + strDiagram));
    } else if (!strDiagram.IsEmpty()) {
        // Emptied because the loop below runs while the path is empty: it stops at the first match
        // and leaves the path empty when there is none. "Inner" matches "Main.Loop.Inner" by its
        // last name.
        strPath.Empty();
        CStringArray paths;
        m_dom.GetDiagramNames(strScenario, paths);
        for (INT_PTR i = 0; i < paths.GetSize() && strPath.IsEmpty(); ++i)
            if (paths[i] == strDiagram || CDiagramPath(paths[i]).GetLastName() == strDiagram)
                strPath = paths[i];
    }
    if (strPath.IsEmpty()) {
        AfxMessageBox(Text(IDS_NO_SUCH_DIAGRAM, m_dom.GetTemplateName(), strDiagram), MB_OK | MB_ICONEXCLAMATION);
        return;
    }
    CFlowwrightDoc* pDoc = OpenDiagramWindow(strPath);
    if (pDoc == nullptr)
        return;
    POSITION pos = pDoc->GetFirstViewPosition();
    CView* pView = pos != nullptr ? pDoc->GetNextView(pos) : nullptr;
    // A window left as an icon is brought back to show the component.
    if (auto* pFrame = pView != nullptr ? dynamic_cast<CMDIChildWnd*>(pView->GetParentFrame()) : nullptr;
        pFrame != nullptr && IsMinimisedChild(*pFrame))
        pFrame->MDIRestore();
    // With no component named, showing the diagram was all that was asked for.
    if (strComponent.IsEmpty())
        return;
    // The window's activation runs first, so that it keeps the selection.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    // An element without a number gives 0, and the diagram is then shown with its selection
    // unchanged. "Label_12" selects the component with UID 12.
    if (const long nUID = ElementUID(strComponent); nUID > 0)
        pDoc->SelectComponent(nUID, pView);
}

void CFlowwrightApp::SetHelpWindow(CWnd* pWnd, DWORD dwContextId)
{
    // Only frame windows carry a help ID, and an ID of 0 leaves the frame's present one as it is.
    // The help is told of the window in each case; a null window clears it there.
    if (pWnd != nullptr && dwContextId != 0)
        if (CFrameWnd* pFrame = dynamic_cast<CFrameWnd*>(pWnd))
            pFrame->m_nIDHelp = dwContextId;
    if (m_pHelp)
        m_pHelp->SetActiveWindow(pWnd != nullptr ? pWnd->GetSafeHwnd() : nullptr);
}

void CFlowwrightApp::SetStatusText(const CString& strText)
{
    if (CMainFrame* pFrame = GetMainFrame())
        pFrame->SetStatusText(strText);
}

void CFlowwrightApp::ReleaseNodeProperty(bool bKeep, bool bForgetView)
{
    if (CMainFrame* pFrame = GetMainFrame())
        pFrame->ReleaseNodeProperty(bKeep, bForgetView);
}

bool CFlowwrightApp::IsNodePropertyVisible()
{
    CMainFrame* pFrame = GetMainFrame();
    return pFrame != nullptr && pFrame->IsNodePropertyVisible();
}

void CFlowwrightApp::AppendOutput(const CString& strLine)
{
    // Without a main window the line has nowhere to show and goes to the test log alone.
    if (CMainFrame* pFrame = GetMainFrame())
        pFrame->GetOutputBar().AppendText(strLine);
    apptest::Note("output", strLine);
}

} // namespace flowwright
