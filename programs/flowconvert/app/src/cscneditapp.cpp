/*
 * Runs the diagram editor from start to end: it sets up libraries, document templates and the main
 * frame, converts the template named on the command line, then serves the editing commands. The
 * run leaves the tree's scenarios, the models not in a window, and the session's scenarios with
 * their server handles. A model moves from the kept list into a document when its diagram opens
 * and returns when it closes. Server work goes through one waiting source that serves window
 * events meanwhile, so commands test the connection and a busy flag first and look the frame up
 * again afterwards. Exit drops the server handles before the log-off and the models.
 */
#include <flowconvertapp/apptestfixture.h>
#include <flowconvertapp/cdlgcreatescenario.h>
#include <flowconvertapp/cdlgscenariodefinition.h>
#include <flowconvertapp/cdlgtextoutput.h>
#include <flowconvertapp/cmainframe.h>
#include <flowconvertapp/cscneditapp.h>
#include <flowconvertapp/cscneditdoc.h>
#include <flowconvertapp/cscntemplview.h>
#include <flowconvertapp/ctmplpropsheet.h>
#include <flowconvertapp/templatesheetdata.h>
#include <flowconvertapp/cwaitingsource.h>

#include "flowconvertapp_p.h"
#include "mirrordocument_p.h"
#include "flowconvertres.h"

#include <flowconvertdata/clientdata.h>
#include <flowconvertdata/olderdata.h>
#include <flowconvertmodel/cscneditmodel.h>
#include <flowconvertmodel/iscndocument.h>
#include <flowconvertmodel/templateproperties.h>
#include <flowconvertserver/cyqserver.h>

#include <suiteappfixture/appfixture.h>
#include <suitedialogs/earlierdialogs.h>

#include <qvcommon/statuswindow.h>

#include <idlorb/orb.h>
#include <utils/afxmessageboxf.h>
#include <utils/resmodule.h>
#include <utilsprior/ztdomdocbase.h>
#include <win/fileapi.h>

#include <afx/cdoctemplate.h>
#include <afx/cprintinfo.h>
#include <afx/cframewnd.h>
#include <afx/cmdiframewnd.h>
#include <afx/crect.h>
#include <afx/msgbox.h>
#include <afx/winmsg.h>
#include <afx/winstyles.h>
#include <toolkit/secmdiframewnd.h>

#include <QCoreApplication>
#include <QMainWindow>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <string>

namespace flowconvert {
namespace {

// The libraries' resource libraries beside the program's own: without them
// nothing could be drawn or told (their loader has said which is missing).
bool LoadLibraryResources()
{
    for (const char* pszLibrary :
         {"FlowconvertModelRes.dll", "FlowconvertWriterRes.dll", "FlowconvertRunRes.dll", "FlowconvertServerRes.dll"})
        if (CResModule(pszLibrary).GetHandle() == nullptr)
            return false;
    return true;
}

// A diagram's name as the document names it: a main diagram's is its
// scenario's, a sub-diagram's its node's ("SubDiagram_5", the last part of
// its place in the document).
CString DiagramName(const DiagramData& data)
{
    // With a path of "Order.SubDiagram_5" the last dot is at 5 and Mid(6) gives "SubDiagram_5". A
    // path without a dot falls back to the diagram's own name.
    if (data.bMain)
        return data.strScenario;
    const int nDot = data.strPath.ReverseFind('.');
    return nDot >= 0 ? data.strPath.Mid(nDot + 1) : data.strName;
}

// The document name of a diagram: "<scenario>:<diagram>".
CString DocumentName(const DiagramData& data)
{
    // A main diagram's name is its scenario's, so its title repeats it, as in "Order:Order".
    // OpenDiagramDocument compares titles in this form; a change here has to be made there too.
    return data.strScenario + ":" + DiagramName(data);
}

} // namespace

CScnEditApp::CScnEditApp() : CSuiteApp(suite::EarlierDialogs()) {}

CScnEditApp::~CScnEditApp() = default;

CScnEditApp* CScnEditApp::GetApp()
{
    // Gives null when the running application object is of another type or there is none.
    return dynamic_cast<CScnEditApp*>(AfxGetApp());
}

CMainFrame* CScnEditApp::GetMainFrame() const
{
    // Null once the main window is gone. Methods that wait for the server call this again
    // afterwards, because the window may be closed during the wait.
    return dynamic_cast<CMainFrame*>(m_pMainWnd);
}

CString CScnEditApp::GetVersionText() const
{
    return "Version 4.2.1.0 (887)";
}

// Asks the window system about the handle kept by InitInstance as well as the pointer, so a frame
// whose window was destroyed during a wait counts as closed even if the pointer is still set.
bool CScnEditApp::IsFrameOpen() const
{
    return m_pMainWnd != nullptr && m_hFrame != nullptr && ::IsWindow(m_hFrame);
}

// Takes the folder of the running program and appends the converter's name: "/opt/fc/flowconvert"
// has its last slash at 7, so the first 8 characters are kept and the result is
// "/opt/fc/sketchmill". Without a slash, also when no path was obtained, it is "./sketchmill".
CString CScnEditApp::ProgramFolderConverter()
{
    char szPath[4096] = {};
    const DWORD nLength = GetModuleFileNameA(nullptr, szPath, sizeof szPath);
    std::string path(szPath, nLength);
    const size_t nSlash = path.rfind('/');
    return (nSlash != std::string::npos ? path.substr(0, nSlash + 1) : std::string("./")).append("sketchmill").c_str();
}

// The order matters: the resource libraries come first because titles and messages are read from
// them, the profile before the settings kept in it, and the document templates before the frame.
// The conversion is only scheduled here. Returning FALSE ends the program.
BOOL CScnEditApp::InitInstance()
{
    appfixture::Install(apptest::kFixture);
    // Without its resource libraries the program ends at once.
    if (!LoadResourceLibrary("FlowconvertRes.dll") || !LoadLibraryResources())
        return FALSE;
    InitSuiteProfile(AppString(IDS_APP_TITLE), "Flowconvert");
    // F1 and Help > Help Topics: the skeleton's help of the program's set.
    InitHelp("Flowconvert");
    // Written at the end and read back at the start.
    m_bShowSubdiagramId = GetProfileInt(kSettings, "Show Subdiagram ID", 1) != 0;
    if (!utilsprior::InitXML())
        return FALSE;
    // Remembered so that ExitInstance shuts the XML library down only when it was started.
    m_bXml = true;
    try {
        idlorb::initOrb({"flowconvert"}, idlorb::loadSettings());
        // Set only once the ORB is up. ConvertTemplate tests it first and gives up without it.
        m_bOrb = true;
    } catch (const CORBA::SystemException&) {
        // Then no conversion can run; the editor still opens.
    }
    // A converter path set before this point is kept; only an empty one is replaced by the one
    // beside the program.
    if (m_strConverter.IsEmpty())
        m_strConverter = ProgramFolderConverter();

    m_pDiagramTemplate = new CMultiDocTemplate(IDR_DIAGRAM_TEMPLATE, RUNTIME_CLASS(CScnEditDoc),
                                               RUNTIME_CLASS(SECMDIChildWnd), RUNTIME_CLASS(CScnEditView));
    // Shares its resource identifier with the XML template below. The two are told apart by their
    // document classes and by how surely each matches a name in OpenDocumentFile.
    m_pTemplTemplate = new CScnTmplTemplate(IDR_XML_TEMPLATE, RUNTIME_CLASS(CScnTemplDoc),
                                            RUNTIME_CLASS(SECMDIChildWnd), RUNTIME_CLASS(CScnTemplView));
    m_pXmlTemplate = new CXMLTemplate(IDR_XML_TEMPLATE, RUNTIME_CLASS(CXMLDoc), RUNTIME_CLASS(SECMDIChildWnd),
                                      RUNTIME_CLASS(CXMLView));
    // The order of adding counts: OpenDocumentFile walks the templates in list order and keeps the
    // first of those that match a name equally well.
    AddDocTemplate(m_pDiagramTemplate);
    AddDocTemplate(m_pTemplTemplate);
    AddDocTemplate(m_pXmlTemplate);

    auto* pFrame = new CMainFrame;
    if (!pFrame->LoadFrame(IDR_MAINFRAME, WS_OVERLAPPEDWINDOW | FWS_ADDTOTITLE)) {
        delete pFrame;
        return FALSE;
    }
    m_pMainWnd = pFrame;
    m_hFrame = pFrame->GetSafeHwnd();
    pFrame->GetTree().SetShowIds(m_bShowSubdiagramId);
    pFrame->SetWindowText(AppString(IDS_APP_TITLE));

    // The place it was left at, inside the screen.
    int nMaximized = 0, nLeft = 0, nTop = 0, nRight = 0, nBottom = 0;
    // The five numbers are the maximized flag, then left, top, right and bottom. Numbers that the
    // kept text lacks stay 0 from the initialization above.
    const CString strGeometry = GetProfileString(kSettings, "Main Frame Geometry", "0, 0, 0, 0, 0");
    std::sscanf(strGeometry.GetString(), "%d, %d, %d, %d, %d", &nMaximized, &nLeft, &nTop, &nRight, &nBottom);
    // A kept place counts only from 200 wide and 150 high. "0, 100, 80, 900, 680" is 800 by 600
    // and is fitted into the work area; the default of five zeros has no width, so a first window
    // of 800 by 600 is used.
    const CRect normal = nRight - nLeft >= 200 && nBottom - nTop >= 150
                             ? FitIntoWorkArea(CRect(nLeft, nTop, nRight, nBottom))
                             : FirstWindowRect(800, 600);
    pFrame->MoveWindow(normal.left, normal.top, normal.Width(), normal.Height());
    // A minimized start asked for on the command line wins over the kept maximized state. The
    // normal rectangle was set before, so the window has a place to be restored to.
    pFrame->ShowWindow(m_cmdInfo.m_bMinimized ? SW_SHOWMINIMIZED : nMaximized != 0 ? SW_SHOWMAXIMIZED : SW_SHOWNORMAL);
    pFrame->UpdateWindow();
    // Deferred until the window has been drawn, since the run can take long and the user should
    // see the frame and its status line while it works.
    RunAfterFirstPaint(pFrame->GetMainWindow(), [this] { StartAfterPaint(); });
    return TRUE;
}

void CScnEditApp::StartAfterPaint()
{
    // The call comes later than InitInstance, and the window may have been closed in between.
    if (!IsFrameOpen())
        return;
    // The window answers from now on, also while the run waits for the server.
    appfixture::Start(apptest::kFixture);
    // A run needs all four: server, XML path, password and template name. If one is empty the
    // editor just opens and shows the unconnected text.
    if (!m_cmdInfo.m_strServer.IsEmpty() && !m_cmdInfo.m_strXmlPath.IsEmpty() && !m_cmdInfo.m_strPassword.IsEmpty() &&
        !m_cmdInfo.m_strFileName.IsEmpty()) {
        const bool bConverted = ConvertTemplate();
        appfixture::Note("converted", bConverted ? "1" : "0");
    } else if (CMainFrame* pFrame = GetMainFrame()) {
        pFrame->SetStatusText(AppString(IDS_UNCONNECTED));
    }
    // The password's use has ended.
    m_cmdInfo.m_strPassword.Empty();
}

namespace {

// Gives the session's diagram tree the places the run gave the same tree.
void CopyPaths(const SourceDiagram& from, SourceDiagram& to)
{
    // The two trees are compared by position and identifier. Where an identifier or the number of
    // children differs, that branch keeps the paths it has, while its siblings are still copied. A
    // node with 3 children in the run but 2 in the session is left alone with all below it.
    if (from.data.nUID != to.data.nUID || from.children.size() != to.children.size())
        return;
    to.data.strPath = from.data.strPath;
    for (size_t i = 0; i < from.children.size(); ++i)
        CopyPaths(from.children[i], to.children[i]);
}

} // namespace

// Runs the conversion, takes over the scenarios and models it kept, reads the session's scenarios
// again for their handles and fills the tree. The result tells whether the document was converted,
// not whether the editor is still logged on: m_bConnected holds that and can be false after a good
// run.
bool CScnEditApp::ConvertTemplate()
{
    CMainFrame* pFrame = GetMainFrame();
    if (pFrame == nullptr || !m_bOrb)
        return false;
    m_strTemplate = m_cmdInfo.m_strFileName;
    // Every call of the run goes aside while the window serves its events.
    if (m_pServer == nullptr)
        m_pServer = std::make_unique<CYQServer>();
    // Made new for the run, so that an earlier wait given up does not count against this one. The
    // server object is reused and must exist by now, as the source works on it by reference.
    m_pWaiting = std::make_unique<CWaitingSource>(*m_pServer, m_cmdInfo.m_strServer);
    CConversionRun run(m_cmdInfo, *m_pWaiting, m_strConverter);
    run.m_bKeepDiagrams = true;
    run.m_bStayConnected = true;
    // Serving events here lets the user close the frame or start commands in the middle of the
    // run. That is why the code after Run() tests IsFrameOpen before it touches the frame.
    run.m_pump = [] { QCoreApplication::processEvents(); };
    // With "-v" the run's progress goes to a status window of its own too.
    std::unique_ptr<qvcommon::CStatusWindow> pStatus;
    if (m_cmdInfo.m_bStatusWindow) {
        pStatus = std::make_unique<qvcommon::CStatusWindow>(pFrame, false, false);
        pStatus->SetTitle(AppString(IDS_RUN_TITLE).GetString(), m_strTemplate.GetString(),
                          m_cmdInfo.m_strServer.GetString());
        pFrame->SetStatusWindow(pStatus.get());
    }
    // The frame is looked up at each report instead of being captured, since it can be closed
    // while the run goes on.
    run.m_progress = [this](const CString& strText) {
        if (CMainFrame* pMain = GetMainFrame()) {
            pMain->SetStatusText(strText);
            // The text is passed as an argument to "%s", so a percent sign in it is not read as a
            // format.
            pMain->StatusMessage("%s", strText.GetString());
        }
    };
    run.m_output = [this](const CString& strLine, bool bClear) {
        CMainFrame* pMain = GetMainFrame();
        if (pMain == nullptr)
            return;
        // Cleared before the line is appended, so that the line which asks for the clearing
        // becomes the first of the new output.
        if (bClear)
            pMain->GetOutput().ClearText();
        pMain->GetOutput().AppendText(strLine);
        pMain->ShowOutput(true);
    };
    m_bConverted = run.Run();
    // The status window goes with the run.
    if (pStatus != nullptr) {
        // The frame must forget the status window before the window is destroyed below, or it
        // would hold a pointer to nothing. If the frame has gone there is nothing to take back.
        if (IsFrameOpen())
            GetMainFrame()->SetStatusWindow(nullptr);
        pStatus.reset();
    }
    // Converted, the editor stays logged on so that its diagrams can be
    // saved: the session's diagrams are read once more, with their handles.
    m_bConnected = m_bConverted && !m_pWaiting->WasGivenUp() && m_pWaiting->ReadScenarios(m_serverScenarios);
    // The sub-diagrams' places in the document are the run's (named by their nodes).
    if (m_bConnected && m_serverScenarios.size() == run.m_keptScenarios.size())
        for (size_t i = 0; i < m_serverScenarios.size(); ++i)
            CopyPaths(run.m_keptScenarios[i].main, m_serverScenarios[i].main);
    // Else the server's objects go with the log-off, before the models made of them.
    if (!m_bConnected) {
        m_serverScenarios.clear();
        m_pWaiting->Disconnect();
    }
    if (m_bConverted) {
        // Where the files went, for whoever started the program.
        CString strIds;
        CString strComments;
        SideFilePaths(m_cmdInfo.m_strXmlPath, strIds, strComments);
        std::printf("flowconvert: the document is %s, its identifiers %s, its free texts %s\n",
                    m_cmdInfo.m_strXmlPath.GetString(), strIds.GetString(), strComments.GetString());
        // Standard output is usually buffered in full when it goes to a pipe; flushing lets the
        // starting program read the line while the editor stays open.
        std::fflush(stdout);
    }
    // Tells that a run has ended, whatever its result. ViewXml has nothing to show before that.
    m_bRunDone = true;
    // Moved, as a kept diagram owns its model through a unique pointer and cannot be copied. This
    // comes before the test of the frame, so the members are filled even when the window was
    // closed during the run.
    m_scenarios = std::move(run.m_keptScenarios);
    m_diagrams = std::move(run.m_keptDiagrams);
    if (!IsFrameOpen())
        return m_bConverted;
    // Fetched again, since the pointer taken at the start may be stale after the events served
    // during the run.
    pFrame = GetMainFrame();
    pFrame->SetStatusText(m_bConverted ? AppString(IDS_LOADED) : CString());
    FillTree();
    if (m_cmdInfo.m_bOpenAll)
        OpenAllDiagrams();
    return m_bConverted;
}

// Shows m_scenarios under a root named after the template. Each diagram is added before its
// children, which name its path as their parent, so the parent's item exists by the time they need
// it.
void CScnEditApp::FillTree()
{
    CMainFrame* pFrame = GetMainFrame();
    if (pFrame == nullptr)
        return;
    CCollabTree& tree = pFrame->GetTree();
    tree.AddRoot(m_strTemplate);
    // A local type rather than a lambda because Add calls itself for the children. It borrows the
    // tree and lives only for this call.
    struct Filler {
        CCollabTree& tree;
        void Add(const SourceDiagram& diagram, const CString& strParent)
        {
            CCollabTree::Item item;
            item.nKind = diagram.data.bMain ? CCollabTree::kindScenario : CCollabTree::kindSubDiagram;
            item.strScenario = diagram.data.strScenario;
            item.strDiagram = DiagramName(diagram.data);
            item.strPath = diagram.data.strPath;
            item.nUID = diagram.data.nUID;
            tree.AddItem(item, strParent);
            for (const SourceDiagram& child : diagram.children)
                Add(child, diagram.data.strPath);
        }
    } filler{tree};
    for (const SourceScenario& scenario : m_scenarios)
        filler.Add(scenario.main, CString());
    tree.ExpandRoot();
}

// Brings the diagram of that path to the front, opening it if needed. Open documents are searched
// first because an open diagram's model is with its document and its entry in m_diagrams is empty.
// Gives null when neither place has the diagram or its window cannot be made. An empty strNode
// selects no node.
CScnEditDoc* CScnEditApp::OpenDiagramByPath(const CString& strPath, const CString& strNode)
{
    CScnEditDoc* pFound = nullptr;
    for (POSITION pos = m_pDiagramTemplate != nullptr ? m_pDiagramTemplate->GetFirstDocPosition() : nullptr;
         pos != nullptr && pFound == nullptr;) {
        auto* pDoc = dynamic_cast<CScnEditDoc*>(m_pDiagramTemplate->GetNextDoc(pos));
        if (pDoc != nullptr && pDoc->GetDiagramPath() == strPath)
            pFound = pDoc;
    }
    if (pFound == nullptr) {
        for (KeptDiagram& diagram : m_diagrams) {
            // An entry without a model has lent it to a document, so there is nothing to open from
            // it.
            if (diagram.data.strPath != strPath || diagram.pModel == nullptr)
                continue;
            auto* pDoc = dynamic_cast<CScnEditDoc*>(m_pDiagramTemplate->CreateNewDocument());
            if (pDoc == nullptr)
                return nullptr;
            // Hands the model over: the entry's pointer is null from here until ReturnModel fills
            // it again when the document closes.
            pDoc->Attach(std::move(diagram.pModel), diagram.data.strScenario, strPath);
            pDoc->SetTitle(DocumentName(diagram.data));
            CFrameWnd* pChild = m_pDiagramTemplate->CreateNewFrame(pDoc, nullptr);
            if (pChild == nullptr) {
                diagram.pModel.reset(pDoc->GetModel());
                delete pDoc;
                return nullptr;
            }
            m_pDiagramTemplate->InitialUpdateFrame(pChild, pDoc, TRUE);
            pFound = pDoc;
            break;
        }
    }
    if (pFound == nullptr)
        return nullptr;
    POSITION pos = pFound->GetFirstViewPosition();
    if (CView* pView = pos != nullptr ? pFound->GetNextView(pos) : nullptr)
        if (CFrameWnd* pChild = pView->GetParentFrame()) {
            pChild->ShowWindow(SW_SHOWNORMAL);
            pChild->ActivateFrame();
        }
    // "<name>_<id>": the node of that identifier.
    const int nUnderscore = strNode.Find('_');
    if (nUnderscore >= 0)
        pFound->SelectComponent(std::atol(strNode.Mid(nUnderscore + 1).GetString()));
    return pFound;
}

// Finds a diagram by the names shown to the user and leaves the opening to OpenDiagramByPath.
// "Main Diagram" stands for the scenario's main diagram, which can also be asked for by the
// scenario's own name.
CScnEditDoc* CScnEditApp::OpenDiagramDocument(const CString& strScenario, const CString& strDiagram,
                                              const CString& strNode)
{
    // Entries keep their data while their model is with a document, so this search also finds
    // diagrams that are open already.
    for (const KeptDiagram& diagram : m_diagrams) {
        if (diagram.data.strScenario != strScenario)
            continue;
        if ((strDiagram == "Main Diagram" && diagram.data.bMain) || DiagramName(diagram.data) == strDiagram)
            return OpenDiagramByPath(diagram.data.strPath, strNode);
    }
    // An open document keeps its diagram: look there too.
    for (POSITION pos = m_pDiagramTemplate->GetFirstDocPosition(); pos != nullptr;) {
        // Titles are compared in the form that DocumentName gives. For scenario "Order", "Main
        // Diagram" therefore matches the title "Order:Order".
        auto* pDoc = dynamic_cast<CScnEditDoc*>(m_pDiagramTemplate->GetNextDoc(pos));
        if (pDoc != nullptr && pDoc->GetScenario() == strScenario &&
            (pDoc->GetTitle() == strScenario + ":" + strDiagram ||
             (strDiagram == "Main Diagram" && pDoc->GetTitle() == strScenario + ":" + strScenario)))
            return OpenDiagramByPath(pDoc->GetDiagramPath(), strNode);
    }
    return nullptr;
}

void CScnEditApp::OpenAllDiagrams()
{
    if (CMainFrame* pFrame = GetMainFrame())
        pFrame->GetTree().ExpandRoot();
    // The paths are copied out first, because opening a diagram takes the model out of its entry
    // and the loop should not walk the list that is being altered.
    std::vector<CString> paths;
    for (const KeptDiagram& diagram : m_diagrams)
        paths.push_back(diagram.data.strPath);
    for (const CString& strPath : paths)
        OpenDiagramByPath(strPath, CString());
}

// Closes without a question, so changes not saved to the server are not asked about here.
// CloseAllAsked puts the question first.
void CScnEditApp::CloseAllDocuments()
{
    // Each closed diagram's model goes back to the list (ReturnModel).
    m_pDiagramTemplate->CloseAllDocuments(FALSE);
    m_pTemplTemplate->CloseAllDocuments(FALSE);
    m_pXmlTemplate->CloseAllDocuments(FALSE);
}

namespace {

// The open diagram documents.
std::vector<CScnEditDoc*> DiagramDocuments(CMultiDocTemplate* pTemplate)
{
    // A snapshot of pointers the template still owns. They hold only until a document closes, so a
    // caller that serves events in between has to check them again, as SaveAllDiagrams does.
    std::vector<CScnEditDoc*> documents;
    for (POSITION pos = pTemplate != nullptr ? pTemplate->GetFirstDocPosition() : nullptr; pos != nullptr;)
        if (auto* pDoc = dynamic_cast<CScnEditDoc*>(pTemplate->GetNextDoc(pos)))
            documents.push_back(pDoc);
    return documents;
}

bool IsModifiedDocument(CScnEditDoc* pDoc)
{
    // A document without a model counts as unmodified, which lets callers use the model freely
    // once this has said yes.
    return pDoc->GetModel() != nullptr && pDoc->GetModel()->IsModified() != FALSE;
}

} // namespace

// Puts one question for all modified diagrams together. With none modified the test before && is
// false, no box appears and the documents close at once. Returns false, with everything still
// open, when the user does not answer yes.
bool CScnEditApp::CloseAllAsked()
{
    const std::vector<CScnEditDoc*> documents = DiagramDocuments(m_pDiagramTemplate);
    if (std::any_of(documents.begin(), documents.end(), IsModifiedDocument) &&
        AfxMessageBox(AppString(IDS_CLOSE_MODIFIED), MB_YESNO | MB_ICONQUESTION) != IDYES)
        return false;
    CloseAllDocuments();
    return true;
}

// Saves the modified diagrams one after another and shows their failures in a single box at the
// end. With nothing modified the result is true.
bool CScnEditApp::SaveAllDiagrams()
{
    bool bSaved = true;
    std::vector<CString> failures;
    for (CScnEditDoc* pDoc : DiagramDocuments(m_pDiagramTemplate)) {
        // A save serves the window's events: the document may have gone.
        const std::vector<CScnEditDoc*> open = DiagramDocuments(m_pDiagramTemplate);
        // The pointer is looked for in a fresh list before it is used; || stops there for a closed
        // document, so IsModifiedDocument never sees a pointer to one.
        if (std::find(open.begin(), open.end(), pDoc) == open.end() || !IsModifiedDocument(pDoc))
            continue;
        // The save stands left of && on purpose: the other way round, the first failure would keep
        // the remaining diagrams from being saved.
        bSaved = SaveDiagram(*pDoc, &failures) && bSaved;
        if (m_pWaiting != nullptr && m_pWaiting->WasGivenUp())
            break; // its box told it
    }
    ShowSaveFailures(failures);
    return bSaved;
}

void CScnEditApp::ViewXml()
{
    const CString strPath = m_cmdInfo.m_strXmlPath;
    if (!m_bRunDone || strPath.IsEmpty()) {
        AfxMessageBox(AppString(IDS_NO_XML), MB_OK | MB_ICONINFORMATION);
        return;
    }
    // Shown as it was written: the file, read only.
    for (POSITION pos = m_pXmlTemplate->GetFirstDocPosition(); pos != nullptr;)
        if (CDocument* pDoc = m_pXmlTemplate->GetNextDoc(pos); pDoc != nullptr && pDoc->GetPathName() == strPath) {
            POSITION view = pDoc->GetFirstViewPosition();
            if (CView* pView = view != nullptr ? pDoc->GetNextView(view) : nullptr)
                if (CFrameWnd* pChild = pView->GetParentFrame())
                    pChild->ActivateFrame();
            return;
        }
    CDocument* pDoc = m_pXmlTemplate->CreateNewDocument();
    if (pDoc == nullptr)
        return;
    // Set so that the search above finds this document by its path next time and only brings it
    // forward. FALSE keeps the file out of the recent files list.
    pDoc->SetPathName(strPath, FALSE);
    CFrameWnd* pChild = m_pXmlTemplate->CreateNewFrame(pDoc, nullptr);
    if (pChild == nullptr) {
        delete pDoc;
        return;
    }
    m_pXmlTemplate->InitialUpdateFrame(pChild, pDoc, TRUE);
}

// Called with the model of a closing diagram, which goes into the empty entry of the same path so
// that the diagram can be opened again with its changes. A model that finds no such entry is
// destroyed with the parameter.
void CScnEditApp::ReturnModel(const CString& strPath, std::unique_ptr<CScnEditModel> pModel)
{
    for (KeptDiagram& diagram : m_diagrams)
        if (diagram.data.strPath == strPath && diagram.pModel == nullptr) {
            diagram.pModel = std::move(pModel);
            return;
        }
}

void CScnEditApp::SelectTreeItem(const CString& strPath)
{
    if (CMainFrame* pFrame = GetMainFrame())
        pFrame->GetTree().SelectPath(strPath);
}

// The tree follows at once; the setting itself is written to the profile only in ExitInstance.
void CScnEditApp::ToggleShowSubdiagramId()
{
    m_bShowSubdiagramId = !m_bShowSubdiagramId;
    if (CMainFrame* pFrame = GetMainFrame())
        pFrame->GetTree().SetShowIds(m_bShowSubdiagramId);
}

// Searches the diagram itself, then its children in depth, and gives null when none has the path.
// The pointer leads into the caller's tree, so it holds only as long as that tree is not changed.
SourceDiagram* FindSourceDiagram(SourceDiagram& diagram, const CString& strPath)
{
    if (diagram.data.strPath == strPath)
        return &diagram;
    for (SourceDiagram& child : diagram.children)
        if (SourceDiagram* pFound = FindSourceDiagram(child, strPath))
            return pFound;
    return nullptr;
}

// Writes only what differs: names are checked for repeats, the stored properties are read from the
// server and the difference is sent. Equal lists count as saved without a write. On failure the
// user has been told by the time this returns false, so callers show no box of their own.
bool CScnEditApp::SaveTemplateProperties(const std::vector<TemplateProperty>& rows)
{
    int nRow = -1;
    int nEarlier = -1;
    if (FindDuplicateProperty(rows, nRow, nEarlier)) {
        AfxMessageBoxF(MB_OK | MB_ICONSTOP, AppString(IDS_PROPERTY_TWICE).GetString(),
                       rows[static_cast<size_t>(nRow)].strName.GetString());
        AfxMessageBox(AppString(IDS_PROPERTIES_NOT_SAVED), MB_OK | MB_ICONERROR);
        return false;
    }
    std::vector<TemplateProperty> stored;
    // The tests run from left to right and the read comes last, so the server is asked only when
    // the session exists and no save is under way. A failed read ends here too, since without the
    // stored rows there is no difference to make.
    if (!m_bConnected || m_pWaiting == nullptr || m_pServer == nullptr || m_pWaiting->WasGivenUp() || m_bSaving ||
        !m_pWaiting->ReadProperties(*m_pServer, stored)) {
        AfxMessageBox(AppString(IDS_PROPERTIES_NOT_SAVED), MB_OK | MB_ICONERROR);
        return false;
    }
    // The assignment in the braces sets the flag and binds the reference to it; the destructor
    // clears it on whichever return is taken. While it is set, commands that arrive during the
    // wait see the server as busy and are refused.
    struct Saving {
        bool& bSaving;
        ~Saving() { bSaving = false; }
    } saving{m_bSaving = true};
    const PropertyDifference difference = DiffProperties(stored, rows, m_pServer->NewClassName());
    if (difference.IsEmpty())
        return true;
    CString strServerWords;
    const PropertySave result = m_pWaiting->SaveProperties(*m_pServer, stored, difference, strServerWords);
    if (result != PropertySave::saved) {
        // A given-up call has told its box already.
        if (m_pWaiting->WasGivenUp())
            return false;
        // A save undone whole leaves the server as it was; one whose undo
        // failed too may have left part of it there. One box, with the
        // server's own words.
        const UINT nMessage =
            result == PropertySave::failedRestored ? IDS_PROPERTIES_NOT_SAVED : IDS_PROPERTIES_PART_SAVED;
        ShowFailure(AppString(nMessage), strServerWords);
        return false;
    }
    return true;
}

// True means that the properties window is open, newly made or already there. Each of the other
// outcomes is false.
bool CScnEditApp::ShowTemplateProperties()
{
    CMainFrame* pFrame = GetMainFrame();
    if (pFrame == nullptr)
        return false;
    if (!m_bConnected || m_pServer == nullptr || m_pWaiting == nullptr || m_pWaiting->WasGivenUp()) {
        AfxMessageBox(AppString(IDS_SHEET_NOT_CONNECTED), MB_OK | MB_ICONERROR);
        return false;
    }
    // Open already: brought forward and read again from the server.
    if (CScnTemplView* pView = GetTemplateProperties()) {
        if (CFrameWnd* pChild = pView->GetParentFrame())
            pChild->ActivateFrame();
        if (CTmplPropSheet* pSheet = pView->GetSheet())
            pSheet->LoadPages();
        return true;
    }
    // This is the template's own OpenDocumentFile. The application's version leads back to this
    // method for the same template.
    if (m_pTemplTemplate->OpenDocumentFile(CScnTemplDoc::kName) == nullptr)
        return false;
    return true;
}

// Asks the server to compile and replaces the output window's content with its messages. The busy
// flag is held until the method ends, so no save can start while the compile waits.
bool CScnEditApp::CompileTemplate()
{
    CMainFrame* pFrame = GetMainFrame();
    if (pFrame == nullptr)
        return false;
    if (!m_bConnected || m_pWaiting == nullptr || m_pWaiting->WasGivenUp() || m_bSaving) {
        AfxMessageBox(AppString(IDS_SHEET_NOT_CONNECTED), MB_OK | MB_ICONERROR);
        return false;
    }
    struct Saving {
        bool& bSaving;
        ~Saving() { bSaving = false; }
    } busy{m_bSaving = true};
    std::vector<CString> messages;
    if (!m_pWaiting->Compile(messages))
        return false; // the server's box, or the wait given up
    // The frame may have gone while the server was asked.
    if ((pFrame = GetMainFrame()) == nullptr)
        return false;
    pFrame->GetOutput().ClearText();
    for (const CString& strLine : messages)
        pFrame->GetOutput().AppendText(strLine);
    pFrame->ShowOutput(true);
    appfixture::Note("compiled", std::to_string(messages.size()).c_str());
    return true;
}

// Also serves as the test whether the properties window is open: null means no document of that
// template has such a view as its first.
CScnTemplView* CScnEditApp::GetTemplateProperties() const
{
    for (POSITION pos = m_pTemplTemplate != nullptr ? m_pTemplTemplate->GetFirstDocPosition() : nullptr;
         pos != nullptr;) {
        CDocument* pDoc = m_pTemplTemplate->GetNextDoc(pos);
        POSITION view = pDoc != nullptr ? pDoc->GetFirstViewPosition() : nullptr;
        if (auto* pView = view != nullptr ? dynamic_cast<CScnTemplView*>(pDoc->GetNextView(view)) : nullptr)
            return pView;
    }
    return nullptr;
}

void CScnEditApp::CloseTemplateProperties()
{
    if (m_pTemplTemplate != nullptr)
        m_pTemplTemplate->CloseAllDocuments(FALSE);
}

// Asks each template how sure it is of the name and then acts by the winner: an open document is
// activated, the properties window is filled from the server, and an XML file is opened by its own
// template. Any other name gets a message and null.
CDocument* CScnEditApp::OpenDocumentFile(LPCTSTR lpszFileName)
{
    const CString strName = lpszFileName != nullptr ? lpszFileName : "";
    // The template most sure of the name, the first among equals.
    CDocTemplate* pBest = nullptr;
    CDocument* pOpen = nullptr;
    // Starts below every real answer, so a template that makes any attempt at the name replaces
    // it.
    CDocTemplate::Confidence best = CDocTemplate::noAttempt;
    for (POSITION pos = GetFirstDocTemplatePosition(); pos != nullptr;) {
        CDocTemplate* pTemplate = GetNextDocTemplate(pos);
        CDocument* pMatch = nullptr;
        const CDocTemplate::Confidence confidence = pTemplate->MatchDocType(strName, pMatch);
        if (confidence > best) {
            best = confidence;
            pBest = pTemplate;
            pOpen = pMatch;
        }
    }
    // Returned as it stands: its frame is activated and nothing is read again, so its content and
    // selection are not disturbed.
    if (best == CDocTemplate::yesAlreadyOpen && pOpen != nullptr) {
        POSITION view = pOpen->GetFirstViewPosition();
        if (CView* pView = view != nullptr ? pOpen->GetNextView(view) : nullptr)
            if (CFrameWnd* pChild = pView->GetParentFrame())
                pChild->ActivateFrame();
        return pOpen;
    }
    if (pBest != nullptr && pBest == m_pTemplTemplate) {
        if (!ShowTemplateProperties())
            return nullptr;
        // ShowTemplateProperties tells only success, so the document is reached through the view
        // it has opened or brought forward.
        CScnTemplView* pView = GetTemplateProperties();
        return pView != nullptr ? pView->GetDocument() : nullptr;
    }
    if (pBest == m_pXmlTemplate && pBest != nullptr) {
        CDocument* pDoc = m_pXmlTemplate->OpenDocumentFile(strName);
        appfixture::Note("opened", pDoc != nullptr ? "xml" : "none");
        return pDoc;
    }
    // The diagram template opens no file: its diagrams come from the server.
    AfxMessageBoxF(MB_OK | MB_ICONEXCLAMATION, AppString(IDS_NOT_A_DIAGRAM).GetString(), strName.GetString());
    appfixture::Note("opened", "none");
    return nullptr;
}

void CScnEditApp::PrintSetup()
{
    // Asked about the printer kept, else about a new one.
    auto pInfo = m_pPrintSetup != nullptr ? std::move(m_pPrintSetup) : std::make_unique<CPrintInfo>();
    const bool bChosen = AfxAskPrinter(pInfo.get(), m_pMainWnd) != FALSE;
    // Kept when the user chose a printer, or when the settings already had one before a cancelled
    // dialog. A new object cancelled without a printer is dropped, and the next call starts
    // afresh.
    if (bChosen || pInfo->GetPrinter() != nullptr)
        m_pPrintSetup = std::move(pInfo);
    appfixture::Note("printsetup", bChosen ? "1" : "0");
}

// Reads everything the sheet shows in one call that runs aside. The caller's data is written only
// when every part was read, so after a false result it still holds what it had.
bool CScnEditApp::ReadTemplateSheet(TemplateSheetData& data)
{
    if (!m_bConnected || m_pServer == nullptr || m_pWaiting == nullptr || m_pWaiting->WasGivenUp() || m_bSaving) {
        AfxMessageBox(AppString(IDS_SHEET_NOT_CONNECTED), MB_OK | MB_ICONERROR);
        return false;
    }
    // The closure shares ownership of its result and captures nothing of this stack frame by
    // reference. Should the wait be given up while the call is still under way, the call has a
    // valid place to write to.
    auto pRead = std::make_shared<std::pair<bool, TemplateSheetData>>(false, TemplateSheetData());
    CYQServer* pServer = m_pServer.get();
    CString strServerWords;
    const bool bRan = m_pWaiting->RunKeepingWords(
        [pRead, pServer] {
            TemplateSheetData& read = pRead->second;
            std::vector<TemplateProperty> properties;
            // The && chain stops at the first part the server refuses, so one flag tells whether
            // the whole sheet was read. The refresh comes first so that the parts after it are
            // read from the current template.
            pRead->first = pServer->RefreshTemplate() && pServer->ReadGeneral(read.general) &&
                           pServer->ReadProperties(properties) && pServer->ReadPorts(read.ports) &&
                           pServer->ReadDeclarations(read.strImport, read.strDeclaration, read.portTypes);
            // The class name property is held back from the sheet, so the user does not see it
            // among the rows to edit.
            for (const TemplateProperty& property : properties)
                if (property.strName != g_pszClassNameProperty)
                    read.properties.push_back(property);
        },
        strServerWords);
    // Two different failures: here the call did not come to its end, and below it ran but the
    // server refused, in which case its words are shown.
    if (!bRan)
        return false;
    if (!pRead->first) {
        ShowFailure(AppString(IDS_SHEET_NOT_READ), strServerWords);
        return false;
    }
    data = pRead->second;
    return true;
}

// Reads only the ports, for callers that do not need the whole sheet. Without a free connection it
// returns false silently, whereas a refusal by the server is shown.
bool CScnEditApp::ReadTemplatePorts(TemplatePorts& ports)
{
    if (!m_bConnected || m_pServer == nullptr || m_pWaiting == nullptr || m_pWaiting->WasGivenUp() || m_bSaving)
        return false;
    auto pRead = std::make_shared<std::pair<bool, TemplatePorts>>(false, TemplatePorts());
    CYQServer* pServer = m_pServer.get();
    CString strServerWords;
    if (!m_pWaiting->RunKeepingWords([pRead, pServer] { pRead->first = pServer->ReadPorts(pRead->second); },
                                     strServerWords))
        return false;
    if (!pRead->first) {
        ShowFailure(AppString(IDS_SHEET_NOT_READ), strServerWords);
        return false;
    }
    ports = pRead->second;
    return true;
}

// Saves the properties first through their own method, then the declarations, general data and
// ports in one call. These are two separate saves: properties already written stay so when the
// second part fails.
bool CScnEditApp::StoreTemplateSheet(const TemplateSheetData& data)
{
    if (!SaveTemplateProperties(data.properties))
        return false; // its one box
    // Tested anew because the save of the properties served window events, and the connection may
    // have been given up meanwhile. That save has also cleared the busy flag, so it is set again
    // below.
    if (!m_bConnected || m_pServer == nullptr || m_pWaiting == nullptr || m_pWaiting->WasGivenUp() || m_bSaving) {
        AfxMessageBox(AppString(IDS_PORTS_NOT_SAVED), MB_OK | MB_ICONERROR);
        return false;
    }
    struct Saving {
        bool& bSaving;
        ~Saving() { bSaving = false; }
    } saving{m_bSaving = true};
    struct Stored {
        bool bDeclarations = false;
        bool bPorts = false;
    };
    auto pStored = std::make_shared<Stored>();
    CYQServer* pServer = m_pServer.get();
    CString strServerWords;
    // The blocks, then the texts kept in the template, then the ports page's
    // save of the template and the sheet's own.
    const bool bRan = m_pWaiting->RunKeepingWords(
        [pStored, pServer, data] {
            // An unchanged block is passed as null instead of its text. The pointers lead into the
            // closure's own copy of the data, so they hold for as long as the call runs.
            pStored->bDeclarations =
                pServer->SaveDeclarations(data.bImportChanged ? &data.strImport : nullptr,
                                          data.bDeclarationChanged ? &data.strDeclaration : nullptr);
            int nBadRow = -1;
            // Tried even when the declarations were refused. Within the chain a refusal stops the
            // rest, so the template is not saved after ports the server did not take.
            pStored->bPorts = pServer->SetGeneral(data.general) && pServer->SavePorts(data.ports.rows, nBadRow) &&
                              pServer->SaveTemplate();
        },
        strServerWords);
    if (!bRan)
        return false; // the box of the wait given up
    if (!pStored->bPorts || !pStored->bDeclarations) {
        // One box for both results: if the ports failed their message is shown, whether or not the
        // declarations failed too; the declarations' message appears only when the ports were
        // stored.
        ShowFailure(AppString(pStored->bPorts ? IDS_DECLARATIONS_NOT_SAVED : IDS_PORTS_NOT_SAVED), strServerWords);
        return false;
    }
    appfixture::Note("sheetsaved", m_strTemplate);
    return true;
}

CString CScnEditApp::FailureText(const CString& strMessage, const CString& strServerWords)
{
    // Without words from the server the message stands alone, so no empty quotation is shown.
    if (strServerWords.IsEmpty())
        return strMessage;
    CString strText;
    strText.Format(AppString(IDS_SERVER_SAID).GetString(), strMessage.GetString(), strServerWords.GetString());
    return strText;
}

void CScnEditApp::ShowFailure(const CString& strMessage, const CString& strServerWords)
{
    AfxMessageBox(FailureText(strMessage, strServerWords), MB_OK | MB_ICONERROR);
}

// One failure is shown in its own words; several are joined with line breaks under a heading with
// their number. "A" and "B" give the count 2 and the text "A\nB".
void CScnEditApp::ShowSaveFailures(const std::vector<CString>& failures)
{
    if (failures.empty())
        return;
    if (failures.size() == 1) {
        AfxMessageBox(failures.front(), MB_OK | MB_ICONERROR);
        return;
    }
    CString strLines;
    for (const CString& strFailure : failures)
        strLines += (strLines.IsEmpty() ? CString() : CString("\n")) + strFailure;
    AfxMessageBoxF(MB_OK | MB_ICONERROR, AppString(IDS_SAVES_FAILED).GetString(), static_cast<int>(failures.size()),
                   strLines.GetString());
}

// Checks that each row has a name and a type before anything is sent, then stores the rows and
// saves the template. An incomplete row is reported with its number counted from 1, so index 0 is
// row 1.
bool CScnEditApp::SaveTemplatePorts(const std::vector<PortRow>& rows)
{
    for (size_t i = 0; i < rows.size(); ++i) {
        if (rows[i].strName.IsEmpty() || rows[i].strType.IsEmpty()) {
            AfxMessageBoxF(MB_OK | MB_ICONSTOP, AppString(IDS_PORT_INCOMPLETE).GetString(), static_cast<int>(i) + 1);
            return false;
        }
    }
    if (!m_bConnected || m_pWaiting == nullptr || m_pServer == nullptr || m_pWaiting->WasGivenUp() || m_bSaving) {
        AfxMessageBox(AppString(IDS_PORTS_NOT_SAVED), MB_OK | MB_ICONERROR);
        return false;
    }
    struct Saving {
        bool& bSaving;
        ~Saving() { bSaving = false; }
    } saving{m_bSaving = true};
    auto pSaved = std::make_shared<bool>(false);
    CYQServer* pServer = m_pServer.get();
    // The page's save, then the sheet's: the template is saved twice.
    if (!m_pWaiting->Run([pSaved, pServer, rows] {
            int nBadRow = -1;
            *pSaved = pServer->SavePorts(rows, nBadRow) && pServer->SaveTemplate();
        }) ||
        !*pSaved) {
        AfxMessageBox(AppString(IDS_PORTS_NOT_SAVED), MB_OK | MB_ICONERROR);
        return false;
    }
    return true;
}

// Looks through both pages before either is written, so a fault on the ports page does not leave
// the properties saved alone. A bad page is passed to its own save method, whose check finds the
// same fault, shows the box and stops.
bool CScnEditApp::SaveTemplateSheet(const std::vector<TemplateProperty>& properties, const std::vector<PortRow>& ports)
{
    int nRow = -1;
    int nEarlier = -1;
    if (FindDuplicateProperty(properties, nRow, nEarlier))
        return SaveTemplateProperties(properties); // its boxes, nothing written
    for (size_t i = 0; i < ports.size(); ++i) {
        if (ports[i].strName.IsEmpty() || ports[i].strType.IsEmpty())
            return SaveTemplatePorts(ports); // its box, nothing written
    }
    // The ports are not sent when the properties failed, so the user gets one box rather than two.
    return SaveTemplateProperties(properties) && SaveTemplatePorts(ports);
}

// Saves in two steps: the model mirrors its nodes and links into the server's diagram, then its
// data is stored beside them. With pFailures the reasons are collected for the caller, else shown
// at once. A save refused because another is running returns false without a word.
bool CScnEditApp::SaveDiagram(CScnEditDoc& doc, std::vector<CString>* pFailures)
{
    // The why in a box of its own, or kept for the command's one box.
    const auto fail = [pFailures](const CString& strText) {
        if (pFailures != nullptr)
            pFailures->push_back(strText);
        else
            AfxMessageBox(strText, MB_OK | MB_ICONERROR);
    };
    // The model comes from the document, the server's handle from the session's scenarios by the
    // same path. A diagram missing from the session is refused below like a lost connection.
    CScnEditModel* pModel = doc.GetModel();
    SourceDiagram* pDiagram = nullptr;
    for (SourceScenario& scenario : m_serverScenarios)
        if (pDiagram == nullptr)
            pDiagram = FindSourceDiagram(scenario.main, doc.GetDiagramPath());
    if (pModel == nullptr || pDiagram == nullptr || pDiagram->pMirror == nullptr || !m_bConnected ||
        m_pWaiting == nullptr || m_pWaiting->WasGivenUp()) {
        CString strText;
        strText.Format(AppString(IDS_SAVE_NOT_CONNECTED).GetString(), doc.GetBaseTitle().GetString());
        fail(strText);
        return false;
    }
    // Checked before the server is touched, so a link with a loose end leaves the diagram there as
    // it was. Zero means that no such link exists.
    if (const long nLink = pModel->FindUnconnectedLink(nullptr); nLink != 0) {
        CString strText;
        strText.Format(AppString(IDS_SAVE_LOOSE_LINK).GetString(), nLink);
        // Among several diagrams' failures the link's diagram is named.
        fail(pFailures != nullptr ? doc.GetBaseTitle() + ": " + strText : strText);
        return false;
    }
    // A save while one waits for the server (its busy window serves the
    // window's commands) would mirror the diagram twice over: refused.
    if (m_bSaving)
        return false;
    struct Saving {
        bool& bSaving;
        ~Saving() { bSaving = false; }
    } saving{m_bSaving = true};
    if (CMainFrame* pFrame = GetMainFrame()) {
        CString strSaving;
        strSaving.Format(AppString(IDS_SAVING).GetString(), doc.GetBaseTitle().GetString(),
                         m_cmdInfo.m_strServer.GetString());
        pFrame->SetStatusText(strSaving);
    }
    // Lives on this stack frame while the model points to it, so the model has to be detached
    // before the method returns.
    CMirrorDocument document(pDiagram->pMirror);
    pModel->SetDocument(&document);
    // Every node and link mirrors itself into the document's server diagram.
    pModel->ApplyDisplaySettings(nullptr, nullptr);
    // The busy window says what it waits for. Every refused mirroring call
    // fails the save; their words go into its one box, and the diagram's
    // data is not stored over a structure the server does not hold.
    bool bMirrored = false;
    CString strServerWords;
    const bool bCallsDone =
        m_pWaiting->RunMirroring([&] { bMirrored = pModel->ExportToServerDiagram(); }, strServerWords);
    // The data stored aside too, a refusal's words kept for the one box.
    bool bStored = false;
    if (bMirrored && bCallsDone) {
        auto pStored = std::make_shared<bool>(false);
        // The call gets its own copy of the diagram's tree, so it does not depend on
        // m_serverScenarios staying unchanged while it runs.
        auto pCopy = std::make_shared<SourceDiagram>(*pDiagram);
        CYQServer* pServer = m_pServer.get();
        // Written out here, before the call goes aside, so that the call holds only bytes and does
        // not touch the model the window is using.
        const std::vector<BYTE> data = WriteCurrentForm(*pModel);
        bStored = m_pWaiting->RunKeepingWords(
                      [pStored, pCopy, pServer, data] { *pStored = pServer->StoreClientData(*pCopy, data); },
                      strServerWords) &&
                  *pStored;
    }
    // Done after success and failure alike, ahead of each return below: the mirror document ends
    // with this method.
    pModel->SetDocument(nullptr);
    pModel->ApplyDisplaySettings(nullptr, nullptr);
    if (!bStored) {
        // A given-up call has told its box already, and so has a clearing
        // the server refused.
        if (!m_pWaiting->WasGivenUp() && bMirrored) {
            CString strFailed;
            // If the mirroring calls all went through, it was the data that was not stored; else
            // the structure was refused. The message says which.
            strFailed.Format(AppString(bCallsDone ? IDS_SAVE_FAILED : IDS_SAVE_NOT_MIRRORED).GetString(),
                             doc.GetBaseTitle().GetString());
            fail(FailureText(strFailed, strServerWords));
        }
        if (CMainFrame* pFrame = GetMainFrame())
            pFrame->SetStatusText(CString());
        return false;
    }
    // Cleared only now that both steps are done. After a failure the diagram stays modified, so it
    // is saved again next time and asked about on closing.
    pModel->SetModified(FALSE);
    if (CMainFrame* pFrame = GetMainFrame()) {
        CString strSaved;
        strSaved.Format(AppString(IDS_SAVED).GetString(), doc.GetBaseTitle().GetString());
        pFrame->SetStatusText(strSaved);
    }
    appfixture::Note("saved", doc.GetBaseTitle());
    return true;
}

// Gives the server's diagram for an edit that is under way, or null when the path is unknown. The
// pointer belongs to the session: ask for it again each time, as a log-off or the deletion of the
// scenario ends it.
IScnServerDiagram* CScnEditApp::FindEditingMirror(const CString& strPath)
{
    // None while another call waits for the server: the model numbers the
    // node on its own then.
    if (!IsServerFree())
        return nullptr;
    for (SourceScenario& scenario : m_serverScenarios)
        if (SourceDiagram* pDiagram = FindSourceDiagram(scenario.main, strPath))
            return pDiagram->pMirror;
    return nullptr;
}

// True only with a live session and no save in progress. It also vouches for m_pServer and
// m_pWaiting, which callers use without a test of their own after it.
bool CScnEditApp::IsServerFree() const
{
    return m_bConnected && m_pServer != nullptr && m_pWaiting != nullptr && !m_pWaiting->WasGivenUp() && !m_bSaving;
}

// Asks for a name, adds the scenario on the server, reads it back for its handles, then enters it
// in the lists and the tree, opens its empty diagram and saves that. The result is that last
// save's, so false can also mean that the scenario exists but its diagram was not stored.
bool CScnEditApp::NewScenario()
{
    CMainFrame* pFrame = GetMainFrame();
    if (pFrame == nullptr)
        return false;
    CDlgCreateScenario dialog(pFrame);
    if (dialog.DoModal() != IDOK)
        return false;
    CString strName = dialog.m_strName;
    // Trimmed before the checks, so " Order " is taken as "Order" and a name of spaces alone
    // counts as empty.
    strName.Trim();
    if (strName.IsEmpty()) {
        AfxMessageBox(AppString(IDS_SCENARIO_NAME_EMPTY), MB_OK | MB_ICONEXCLAMATION);
        return false;
    }
    for (int i = 0; i < strName.GetLength(); ++i) {
        // Made unsigned because isalnum is not defined for negative values, which a plain char can
        // have. Letters, digits and underscores pass; "my-flow" is refused for its hyphen.
        const unsigned char c = static_cast<unsigned char>(strName[i]);
        if (std::isalnum(c) == 0 && c != '_') {
            AfxMessageBoxF(MB_OK | MB_ICONEXCLAMATION, AppString(IDS_SCENARIO_NAME_INVALID).GetString(),
                           strName.GetString());
            return false;
        }
    }
    // Compared without regard to case, so "ORDER" is refused when "Order" exists.
    for (const SourceScenario& scenario : m_serverScenarios)
        if (scenario.strName.CompareNoCase(strName) == 0) {
            AfxMessageBoxF(MB_OK | MB_ICONEXCLAMATION, AppString(IDS_SCENARIO_TAKEN).GetString(), strName.GetString());
            return false;
        }
    CString strNotAdded;
    strNotAdded.Format(AppString(IDS_SCENARIO_NOT_ADDED).GetString(), strName.GetString());
    if (!IsServerFree()) {
        AfxMessageBox(strNotAdded, MB_OK | MB_ICONERROR);
        return false;
    }
    // Declared outside the block that follows, whose end clears the busy flag. SaveDiagram further
    // down refuses to run while that flag is set, so the block must close before it.
    SourceScenario added;
    {
        struct Saving {
            bool& bSaving;
            ~Saving() { bSaving = false; }
        } saving{m_bSaving = true};
        auto pAdded = std::make_shared<bool>(false);
        CYQServer* pServer = m_pServer.get();
        const CString strDescription = dialog.m_strDescription;
        CString strServerWords;
        if (!m_pWaiting->RunKeepingWords(
                [pAdded, pServer, strName, strDescription] { *pAdded = pServer->AddScenario(strName, strDescription); },
                strServerWords))
            return false; // the box of the wait given up
        if (!*pAdded) {
            ShowFailure(strNotAdded, strServerWords);
            return false;
        }
        // The new scenario with the handles of its diagram (the others'
        // are the session's already).
        std::vector<SourceScenario> scenarios;
        if (!m_pWaiting->ReadScenarios(scenarios))
            return false;
        for (SourceScenario& scenario : scenarios)
            if (scenario.strName == strName)
                added = scenario;
        // An empty name means the list read back did not have the new scenario. Without its
        // handles it could not be saved later, so it is not entered in the lists.
        if (added.strName.IsEmpty()) {
            AfxMessageBox(strNotAdded, MB_OK | MB_ICONERROR);
            return false;
        }
    }
    // Entered in both lists: the session's, where a save looks up the server's handle, and the one
    // the tree is filled from.
    m_serverScenarios.push_back(added);
    m_scenarios.push_back(added);
    KeptDiagram kept;
    kept.data = added.main.data;
    // The entry needs a model even though nothing is drawn yet, because OpenDiagramByPath passes
    // over entries without one.
    kept.pModel = std::make_unique<CScnEditModel>();
    // A new diagram is one printable page.
    kept.pModel->SetDiagramPages(true);
    m_diagrams.push_back(std::move(kept));
    if ((pFrame = GetMainFrame()) == nullptr)
        return false;
    CCollabTree::Item item;
    item.nKind = CCollabTree::kindScenario;
    item.strScenario = strName;
    item.strDiagram = strName;
    item.strPath = added.main.data.strPath;
    item.nUID = added.main.data.nUID;
    pFrame->GetTree().AddItem(item);
    pFrame->GetTree().SelectPath(item.strPath);
    CScnEditDoc* pDoc = OpenDiagramByPath(added.main.data.strPath, CString());
    const bool bSaved = pDoc != nullptr && SaveDiagram(*pDoc);
    // The template window's scenario lists take the new one.
    if (CScnTemplView* pView = GetTemplateProperties())
        if (CTmplPropSheet* pSheet = pView->GetSheet())
            pSheet->LoadPages();
    appfixture::Note("scenarioadded", strName);
    return bSaved;
}

// Deletes the selected scenario after a question: its windows close first, then the server deletes
// it, and only after that do the lists and the tree drop it. If the server refuses, the scenario
// stays in the lists and can be opened again.
bool CScnEditApp::DeleteScenario()
{
    CMainFrame* pFrame = GetMainFrame();
    const CCollabTree::Item* pSelected = pFrame != nullptr ? pFrame->GetTree().GetSelectedItem() : nullptr;
    if (pSelected == nullptr || pSelected->nKind != CCollabTree::kindScenario)
        return false;
    // Copied, as the item belongs to the tree and may not outlast the events served below.
    const CString strName = pSelected->strScenario;
    const CString strPath = pSelected->strPath;
    // The collected paths include the selected diagram itself, so more than one means there are
    // sub-diagrams, and the question says that they go too.
    const bool bSubDiagrams = pFrame->GetTree().CollectPaths().size() > 1;
    CString strQuestion;
    strQuestion.Format(AppString(bSubDiagrams ? IDS_DELETE_SCENARIO_TREE : IDS_DELETE_SCENARIO).GetString(),
                       strName.GetString());
    strQuestion += AppString(IDS_DELETE_SCENARIO_ASK);
    if (AfxMessageBox(strQuestion, MB_YESNO | MB_ICONQUESTION) != IDYES)
        return false;
    CString strNotDeleted;
    strNotDeleted.Format(AppString(IDS_SCENARIO_NOT_DELETED).GetString(), strName.GetString());
    if (!IsServerFree()) {
        AfxMessageBox(strNotDeleted, MB_OK | MB_ICONERROR);
        return false;
    }
    // Its windows go without a question: what they show goes with it.
    for (CScnEditDoc* pDoc : DiagramDocuments(m_pDiagramTemplate))
        if (pDoc->GetScenario() == strName)
            pDoc->OnCloseDocument();
    struct Saving {
        bool& bSaving;
        ~Saving() { bSaving = false; }
    } saving{m_bSaving = true};
    auto pDeleted = std::make_shared<bool>(false);
    CYQServer* pServer = m_pServer.get();
    CString strServerWords;
    if (!m_pWaiting->RunKeepingWords(
            [pDeleted, pServer, strName] { *pDeleted = pServer->DeleteScenario(strName, true); }, strServerWords))
        return false;
    if (!*pDeleted) {
        ShowFailure(strNotDeleted, strServerWords);
        return false;
    }
    // The session's objects of the scenario went with it.
    const auto ofScenario = [&strName](const SourceScenario& held) { return held.strName == strName; };
    m_serverScenarios.erase(std::remove_if(m_serverScenarios.begin(), m_serverScenarios.end(), ofScenario),
                            m_serverScenarios.end());
    m_scenarios.erase(std::remove_if(m_scenarios.begin(), m_scenarios.end(), ofScenario), m_scenarios.end());
    // The windows closed above have given their models back to these entries, so erasing the
    // entries destroys the models as well.
    m_diagrams.erase(std::remove_if(m_diagrams.begin(), m_diagrams.end(),
                                    [&strName](const KeptDiagram& kept) { return kept.data.strScenario == strName; }),
                     m_diagrams.end());
    if ((pFrame = GetMainFrame()) != nullptr)
        pFrame->GetTree().RemovePath(strPath);
    if (CScnTemplView* pView = GetTemplateProperties())
        if (CTmplPropSheet* pSheet = pView->GetSheet())
            pSheet->LoadPages();
    appfixture::Note("scenariodeleted", strName);
    return true;
}

// True says that the dialog was shown, however the user left it. Without a free server the dialog
// does not open at all.
bool CScnEditApp::EditScenarioDefinition(const CString& strScenario)
{
    CMainFrame* pFrame = GetMainFrame();
    if (pFrame == nullptr || strScenario.IsEmpty())
        return false;
    if (!IsServerFree()) {
        AfxMessageBox(AppString(IDS_SHEET_NOT_CONNECTED), MB_OK | MB_ICONERROR);
        return false;
    }
    CDlgScenarioDefinition dialog(strScenario, pFrame);
    dialog.DoModal();
    return true;
}

// Both texts are handed to the caller only after a complete read, so a failure leaves the caller's
// strings as they were.
bool CScnEditApp::ReadScenarioDefinition(const CString& strScenario, CString& strDescription, CString& strDefinitions)
{
    CString strFailed;
    strFailed.Format(AppString(IDS_SCENARIO_DEFINITION_NOT_READ).GetString(), strScenario.GetString());
    if (!IsServerFree()) {
        AfxMessageBox(strFailed, MB_OK | MB_ICONERROR);
        return false;
    }
    struct Read {
        bool bRead = false;
        CString strDescription;
        CString strDefinitions;
    };
    // Both texts are read into shared storage and not into the caller's strings, since those
    // references may be gone before a call whose wait was given up comes to its end.
    auto pRead = std::make_shared<Read>();
    CYQServer* pServer = m_pServer.get();
    CString strServerWords;
    if (!m_pWaiting->RunKeepingWords(
            [pRead, pServer, strScenario] {
                pRead->bRead =
                    pServer->ReadScenarioDefinition(strScenario, pRead->strDescription, pRead->strDefinitions);
            },
            strServerWords))
        return false;
    if (!pRead->bRead) {
        ShowFailure(strFailed, strServerWords);
        return false;
    }
    strDescription = pRead->strDescription;
    strDefinitions = pRead->strDefinitions;
    return true;
}

// Stores both texts in one call that works on its own copies. The busy flag is set for its
// duration, so commands served meanwhile find IsServerFree false.
bool CScnEditApp::WriteScenarioDefinition(const CString& strScenario, const CString& strDescription,
                                          const CString& strDefinitions)
{
    CString strFailed;
    strFailed.Format(AppString(IDS_SCENARIO_DEFINITION_NOT_SAVED).GetString(), strScenario.GetString());
    if (!IsServerFree()) {
        AfxMessageBox(strFailed, MB_OK | MB_ICONERROR);
        return false;
    }
    struct Saving {
        bool& bSaving;
        ~Saving() { bSaving = false; }
    } saving{m_bSaving = true};
    auto pWritten = std::make_shared<bool>(false);
    CYQServer* pServer = m_pServer.get();
    CString strServerWords;
    if (!m_pWaiting->RunKeepingWords(
            [pWritten, pServer, strScenario, strDescription, strDefinitions] {
                *pWritten = pServer->WriteScenarioDefinition(strScenario, strDescription, strDefinitions);
            },
            strServerWords))
        return false;
    if (!*pWritten) {
        ShowFailure(strFailed, strServerWords);
        return false;
    }
    appfixture::Note("definitionsaved", strScenario);
    return true;
}

// Collects the identifiers of the selected diagram and those below it in one table and lists them
// in a text window. The diagrams are opened for this and stay open. The result tells that the list
// was shown, not whether repeats were found.
bool CScnEditApp::CheckDuplicateIds()
{
    CMainFrame* pFrame = GetMainFrame();
    const CCollabTree::Item* pSelected = pFrame != nullptr ? pFrame->GetTree().GetSelectedItem() : nullptr;
    if (pSelected == nullptr ||
        (pSelected->nKind != CCollabTree::kindScenario && pSelected->nKind != CCollabTree::kindSubDiagram))
        return false;
    // Copied before the diagrams are opened, as the selected item belongs to the tree and the
    // title of the list still needs the name afterwards.
    const CString strScenario = pSelected->strScenario;
    // The selected diagram and every one below it, opened one by one.
    const std::vector<CString> paths = pFrame->GetTree().CollectPaths();
    // One table for all the diagrams, so an identifier used in two of them meets its first use and
    // not only repeats inside one diagram.
    std::map<CString, CString> table;
    for (const CString& strPath : paths) {
        CScnEditDoc* pDoc = OpenDiagramByPath(strPath, CString());
        CScnEditModel* pModel = pDoc != nullptr ? pDoc->GetModel() : nullptr;
        if (pModel == nullptr)
            continue;
        // The diagram's server object names it in the model's box of a repeat.
        SourceDiagram* pDiagram = nullptr;
        for (SourceScenario& scenario : m_serverScenarios)
            if (pDiagram == nullptr)
                pDiagram = FindSourceDiagram(scenario.main, strPath);
        CMirrorDocument document(pDiagram != nullptr ? pDiagram->pMirror : nullptr);
        pModel->SetDocument(&document);
        pModel->CheckDuplicateIDs(table, nullptr);
        // Detached before the pass ends, because the document it points to is local to the loop.
        pModel->SetDocument(nullptr);
    }
    if ((pFrame = GetMainFrame()) == nullptr)
        return false;
    CDlgTextOutput dialog(pFrame);
    dialog.m_strCaption.Format(AppString(IDS_DUPLICATE_IDS_TITLE).GetString(), strScenario.GetString());
    int nLine = 0;
    const CString strPattern = AppString(IDS_DUPLICATE_IDS_LINE);
    // The map gives its keys in sorted order, and the number is raised before use, so the lines
    // are sorted by key and counted from 1.
    for (const auto& [strKey, strValue] : table) {
        CString strLine;
        strLine.Format(strPattern.GetString(), ++nLine, strKey.GetString(), strValue.GetString());
        dialog.m_strText += strLine;
    }
    dialog.DoModal();
    return true;
}

// Undoes the start in a fixed order: the server's handles go while the session still exists, then
// the log-off, then the models, and the XML library after them.
int CScnEditApp::ExitInstance()
{
    appfixture::Stop();
    WriteProfileInt(kSettings, "Show Subdiagram ID", m_bShowSubdiagramId ? 1 : 0);
    // The server's objects go with the log-off, before the models made of them.
    m_serverScenarios.clear();
    // Only a session still open is ended here; a run that did not stay connected has logged off in
    // ConvertTemplate already.
    if (m_bConnected && m_pWaiting != nullptr)
        m_pWaiting->Disconnect();
    m_bConnected = false;
    m_diagrams.clear();
    if (m_bXml)
        utilsprior::TermXML();
    return CSuiteApp::ExitInstance();
}

} // namespace flowconvert
