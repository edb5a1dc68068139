// CScnEditApp: Flowconvert as a person gets it, the earlier template
// editor. Started without "-q", it runs the conversion of the command line
// once its main window has painted (the run's boxes are shown; its
// progress goes to the status bar, the compiler's lines of "-b" to the
// output bar), then keeps the template's diagrams open as documents of the
// editor, its scenarios in the collaboration tree and the written XML a
// command away. The run closes its server connection, so the editor works
// on what the run opened, never connected. Without a password or a
// template (or a server, or an output path) it opens with nothing converted.
#pragma once

#include <flowconvertapp/flowconvertapp_export.h>
#include <flowconvertmodel/templateproperty.h>

#include <flowconvertrun/cconversionrun.h>
#include <flowconvertrun/ccommandlineinfocustom.h>

#include <suiteapp/csuiteapp.h>

#include <afx/cstring.h>

#include <memory>
#include <vector>

class CMultiDocTemplate;
class CPrintInfo;

namespace flowconvert {

class CScnTemplView;
class CMainFrame;
class CScnEditDoc;
class CWaitingSource;
class CYQServer;
struct PortRow;
struct TemplateSheetData;
struct TemplatePorts;

class FLOWCONVERTAPP_EXPORT CScnEditApp : public suite::CSuiteApp {
public:
    CScnEditApp();
    ~CScnEditApp() override;

    static CScnEditApp* GetApp();

    // The command line main parsed (its password read from its descriptor).
    void SetCommandLine(const CCommandLineInfoCustom& info) { m_cmdInfo = info; }
    const CCommandLineInfoCustom& GetCommandLine() const { return m_cmdInfo; }
    // Sketchmill's path (beside the program unless set).
    void SetConverterPath(const CString& strPath) { m_strConverter = strPath; }

    BOOL InitInstance() override;
    int ExitInstance() override;
    // The about box's version line: the earlier editor's version and build.
    CString GetVersionText() const override;

    // The conversion of the command line; its result.
    bool ConvertTemplate();
    // Opens the diagram at that place of the document as its window (the
    // open one when there is one); with a node text "<name>_<id>" the node
    // of that identifier is selected. Null when the run opened no such diagram.
    CScnEditDoc* OpenDiagramByPath(const CString& strPath, const CString& strNode);
    // The diagram by its scenario and name ("Main Diagram": the scenario's own).
    CScnEditDoc* OpenDiagramDocument(const CString& strScenario, const CString& strDiagram, const CString& strNode);
    void OpenAllDiagrams();
    void CloseAllDocuments();
    // File > Close All Windows (32825): with a diagram modified, the
    // question 33533 first, only yes closes; whether they were closed.
    bool CloseAllAsked();
    // File > Save All (32823): every modified diagram saved on the server
    // as File > Save saves it; false when one of them was not.
    bool SaveAllDiagrams();
    // The written XML document as text in a window of its own.
    void ViewXml();
    void SelectTreeItem(const CString& strPath);
    // A closed diagram document hands its model back, so that it opens again.
    void ReturnModel(const CString& strPath, std::unique_ptr<CScnEditModel> pModel);
    void ToggleShowSubdiagramId();
    // Stores the document's diagram on the server as the run stores one
    // back (mirrored, then its current form), each call aside; false after
    // the one box that says why (not connected, a loose link, a failed call).
    // With pFailures the why is added there instead, for a command that saves
    // several diagrams to tell in one box (ShowSaveFailures); a wait given up
    // has told its own box and adds nothing.
    bool SaveDiagram(CScnEditDoc& doc, std::vector<CString>* pFailures = nullptr);
    // The general page's property rows stored on the server as their
    // difference to what it holds, aside. A name given twice shows message
    // 33505 and then 33581 and writes nothing; a refused call 33581, the
    // server keeping what it had. False after the boxes.
    bool SaveTemplateProperties(const std::vector<TemplateProperty>& rows);
    // The ports page's rows (both grids' row r the same port) stored aside:
    // the ports made so and saved, then the sheet's save of the template. A
    // row without a name or type shows 33512 and saves nothing.
    bool SaveTemplatePorts(const std::vector<PortRow>& rows);
    // The sheet's save: every page checked before any is stored (a repeated
    // property name, a port row without a name or type: its message and
    // nothing written), then the properties and then the ports.
    bool SaveTemplateSheet(const std::vector<TemplateProperty>& properties, const std::vector<PortRow>& ports);
    bool GetShowSubdiagramId() const { return m_bShowSubdiagramId; }

    // The template properties' window among the diagram windows (the
    // document "<Template Properties>"; an open one is brought forward and
    // read again); false with a box when the editor holds no template.
    bool ShowTemplateProperties();
    // Its view while it is open, else null.
    CScnTemplView* GetTemplateProperties() const;
    void CloseTemplateProperties();
    // A name opened through the document templates (a file dropped on the
    // main window, File > Open): the template most sure of it, the first
    // among equals; an open document is brought forward. An XML document
    // opens in a window of its own, "<Template Properties>" the template's
    // properties; any other name is the diagram template's, whose diagrams
    // come only from the server: it is refused with message 33566.
    CDocument* OpenDocumentFile(LPCTSTR lpszFileName) override;
    // File > Print Setup: the printer asked for and kept for the session.
    void PrintSetup();
    bool HasPrinterSetup() const { return m_pPrintSetup != nullptr; }
    // The page of the active window in the help (F1, Help > Help Topics).
    void ShowHelp() { OnHelpKey(); }
    // The template compiled on the server, aside: the output bar shows the
    // compiler's lines (a double-clicked one takes the user to its place);
    // false after one box.
    bool CompileTemplate();
    // What the sheet's pages show, read aside from the template read again;
    // false after one box.
    bool ReadTemplateSheet(TemplateSheetData& data);
    // The template's ports and verbs read aside (a service call's grid);
    // false, quietly, when the editor holds no template.
    bool ReadTemplatePorts(TemplatePorts& ports);
    // The sheet's pages, checked already, stored: the properties as their
    // difference (a refusal leaves the server as it was), the import and
    // declaration blocks, the texts and the ports, the template saved by
    // the ports and again by the sheet. False after one box.
    bool StoreTemplateSheet(const TemplateSheetData& data);

    // A new scenario (File > New Scenario, 57600): the create-scenario box
    // asks its name and description; a name left empty (33526), one with
    // other characters than letters, digits and "_" (33527) or one the
    // template has (in any case) is refused with its box. The scenario is
    // added on the server aside, its main diagram opened as an empty diagram
    // ("<name>:<name>") and saved there, the tree given its item and an open
    // template property window read again. False after one box.
    bool NewScenario();
    // The tree's selected scenario deleted (32820): after the question
    // 33528 (it has sub-diagrams) or 33529, with 33530, its diagrams'
    // windows closed without a question, the scenario deleted on the server
    // aside and, when it was, its item taken from the tree; an open
    // template property window is read again. False after one box.
    bool DeleteScenario();
    // A scenario's description and definitions edited in their window
    // (32841); false with a box when the editor holds no template.
    bool EditScenarioDefinition(const CString& strScenario);
    // Both read from (written to, the template saved) the server aside;
    // false after one box.
    bool ReadScenarioDefinition(const CString& strScenario, CString& strDescription, CString& strDefinitions);
    bool WriteScenarioDefinition(const CString& strScenario, const CString& strDescription,
                                 const CString& strDefinitions);
    // The identifiers of the diagrams under the tree's selected item (32839):
    // each of them opened, every symbol's and link's identifier entered in
    // one table (a repeat told by the model's box), which the text window
    // then shows a line per identifier. False when the selection is no
    // scenario or sub-diagram.
    bool CheckDuplicateIds();
    // The tree's selected scenario made anew on the server (32838): after
    // the question 33534 every diagram of it opened, its texts and next
    // unique identifier read, the scenario deleted (its triggering events
    // kept) and added again with them, then each diagram, parents first,
    // given its sub-diagrams there and saved. A failed deletion or addition
    // shows 33535 or 33536 and ends it. False after one box.
    bool RecreateScenario();
    // The further entries of the tree's and the diagrams' context menus (32835).
    void ToggleExtraMenuItems() { m_bExtraMenuItems = !m_bExtraMenuItems; }
    bool GetExtraMenuItems() const { return m_bExtraMenuItems; }

    // The server diagram at that place of the template (the mirror its
    // window's new nodes draw their identifiers from); null when none, or
    // while the server is busy or given up.
    IScnServerDiagram* FindEditingMirror(const CString& strPath);

    CMainFrame* GetMainFrame() const;
    const std::vector<KeptDiagram>& GetDiagrams() const { return m_diagrams; }
    bool WasConverted() const { return m_bConverted; }

private:
    // Whether the editor holds the template on a server that answers and
    // no other call waits for it.
    bool IsServerFree() const;
    // The scenario's diagrams as the session holds them now, in place of
    // those held before; false when it has no such scenario.
    bool RereadScenario(const CString& strScenario);
    // Whether the main frame still stands (a box of the run serves the
    // window's events, and the frame may be closed meanwhile).
    bool IsFrameOpen() const;
    void FillTree();
    // One box: the message, and the server's own words when it gave any.
    static void ShowFailure(const CString& strMessage, const CString& strServerWords);
    static CString FailureText(const CString& strMessage, const CString& strServerWords);
    // One box for the diagrams a command could not save; none when all were.
    static void ShowSaveFailures(const std::vector<CString>& failures);
    void StartAfterPaint();
    static CString ProgramFolderConverter();

    CCommandLineInfoCustom m_cmdInfo;
    // The one server connection of the process, reached through the waiting
    // source; both live until the end (a given-up call may still use them).
    std::unique_ptr<CYQServer> m_pServer;
    std::unique_ptr<CWaitingSource> m_pWaiting;
    CString m_strConverter;
    HWND m_hFrame = nullptr;
    CMultiDocTemplate* m_pDiagramTemplate = nullptr;
    CMultiDocTemplate* m_pXmlTemplate = nullptr;
    // What the run opened: the documents take the models as they open.
    std::vector<SourceScenario> m_scenarios;
    std::vector<KeptDiagram> m_diagrams;
    // The converted template's diagrams as the server session has them, for
    // saving: the connection stays open after a converted run until the end.
    std::vector<SourceScenario> m_serverScenarios;
    bool m_bConnected = false;
    bool m_bSaving = false;
    CString m_strTemplate;
    bool m_bConverted = false;
    bool m_bRunDone = false;
    bool m_bShowSubdiagramId = true;
    bool m_bExtraMenuItems = false;
    CMultiDocTemplate* m_pTemplTemplate = nullptr;
    std::unique_ptr<CPrintInfo> m_pPrintSetup;
    bool m_bOrb = false;
    bool m_bXml = false;
};

} // namespace flowconvert
