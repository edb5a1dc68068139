// CFlowwrightApp: Flowwright's application object, on the suite's
// application base (CSuiteApp: title, registry key, help, splash, the
// exit's bounded wait for the ORB). It owns the process's one template
// server link (CZTServer), template document (CZTTemplateDOM), identifier
// generator (CZTUniqID) and colours (CDiagramColors), and answers what the
// model (CFlowwrightHost) and the diagram windows (CFlowwrightDiagramHost)
// ask of the program over them. Its own steps of the start (in the order of
// the application base): the versioned profile, the editing session, the
// images and the settings; the four document templates and the main frame
// shown where it was left; once it has been painted, the console and what
// the command line names. The template commands open, create, save and
// close the one template, on the console's project or as a ".ztt" file.
#pragma once

#include <flowwrightapp/ccommandlineinfocustom.h>
#include <flowwrightapp/flowwrightapp_export.h>

#include <flowwrightdiagram/cflowwrightdiagramhost.h>
#include <flowwrightdialogs/cflowwrightdialogshost.h>
#include <flowwrightmodel/cdiagramcolors.h>
#include <flowwrightmodel/cflowwrighthost.h>
#include <flowwrightmodel/czttemplatedom.h>
#include <flowwrightmodel/cztuniqid.h>
#include <flowwrightserver/cztserver.h>

#include <suiteapp/csuiteapp.h>

#include <afx/cstringarray.h>
#include <afx/cwordarray.h>

#include <functional>
#include <memory>
#include <vector>

class CDocTemplate;
class CDocument;
class CImageList;

namespace flowwright {

class CCtrlBarTemplateTree;
class CFlowwrightDoc;
class CMainFrame;
class CPrivateFolder;

class FLOWWRIGHTAPP_EXPORT CFlowwrightApp : public suite::CSuiteApp,
                                            public CFlowwrightHost,
                                            public CFlowwrightDiagramHost,
                                            public CFlowwrightDialogsHost {
public:
    // Where the open template belongs (GetTemplateKind).
    enum TemplateKind { kNone = 0, kFile = 1, kServer = 2, kNew = 3 };

    CFlowwrightApp();
    ~CFlowwrightApp() override;

    static CFlowwrightApp* GetApp();

    int ExitInstance() override;

    // The start-up up to the main frame (no console, no start step): the
    // tests' application.
    BOOL InitWindows(const std::vector<CString>& args);
    // Once the main frame has been painted: connects to the console and
    // creates or opens what the command line named; each failure ends it
    // silently (the connection told its own).
    void StartProgram() override;

    CCommandLineInfoCustom& GetCmdLine() { return m_cmdLine; }
    CMainFrame* GetMainFrame() const;

    // ---- the open template ----
    int GetTemplateKind() const;
    const CString& GetCurrentTemplate() const { return m_strLocation; }
    // The location, and the main window's caption from it.
    void SetCurrentTemplate(const CString& strLocation);
    bool OpenTemplateFile(const CString& strPath, bool bKeepName);
    bool CheckTemplateVersions();
    bool CheckVersion(const CString& strKind, const CString& strFound, const CString& strExpected);
    bool SaveTemplateFile(const CString& strPath);
    bool SaveToServer();
    bool OpenServerTemplate(const CString& strName);
    bool CreateServerTemplate(const CString& strName, const CString& strDescription);
    void NewTemplateDocument(const CString& strName, const CString& strDescription, bool bUnsaved);
    bool CloseTemplate(bool bAsk);
    void OnTemplateDeleted(const CString& strName);
    // New Template (57600, 32870) and Create Template on the server (32866):
    // the template dialog, the open template closed (asking), then a new
    // unsaved template or one created on the server.
    void NewTemplate(bool bOnServer);
    // Save As on the server under another name (the document renamed; put
    // back when the save fails, a template made for it dropped again).
    bool SaveAsServerTemplate(const CString& strOldName, const CString& strNewName);
    // Deletes the templates from the current project, the open one only
    // after question 33578 (No skips it, Cancel stops).
    void DeleteServerTemplates(const CStringArray& names);
    // Save by kind (32864): to the file, the server, or created on it.
    bool SaveTemplate();
    // Save to File (32871): the template's own file; other kinds Save As File.
    bool SaveToFile();
    // Save As File (32873) with the file chosen (the tests' path; empty: the dialog).
    bool SaveAsFile(const CString& strChosen = CString());
    // Open Template File (32868) after the file was chosen: a "1.0.0"
    // template is converted first (asked with 33587), any other opens as
    // it is, the project chosen with it (when one was) made current; true
    // when a template opened.
    bool OpenChosenTemplateFile(const CString& strPath, const CString& strProject = CString());
    // Runs the converter on a copy of an old template made in a private
    // folder; the converted file's path (in that folder, kept until the
    // next conversion), empty on failure (told).
    CString ConvertOldTemplate(const CString& strSource);
    // Shows the template's XML (32844): the text in a private temporary
    // file that the XML window keeps.
    bool ShowTemplateXML();
    // Validate (32894): the template written to a private file and read
    // again with validation (the parser tells what it finds); false when it
    // could not be written or does not read back valid.
    bool ValidateTemplate();
    // Export through the converter (32913, "-te <file>") and Export as BPEL
    // (33695, "-bpel <file> <output>", the output shown in an XML window);
    // the files in a private folder that goes when the command ends.
    bool ExportTemplate();
    bool ExportBPEL();

    // ---- compiling ----
    // Compiles the open template into the output bar (emptied first when asked).
    void CompileTemplate(bool bClear);
    // Compile (32821): the diagrams stored, a changed template saved, then compiled.
    void Compile();
    // Compile All (32874): the project's templates chosen in the dialog.
    void CompileAll();
    // The Compile All run over the names with their flags (each array the
    // names' size); a template that does not open is skipped.
    void CompileTemplates(const CStringArray& names, const CWordArray& resave, const CWordArray& compile);
    // The status window's cancel question (33602); true stops the run. The
    // tests answer it.
    std::function<bool()> m_askStopCompiling;

    // ---- scenarios ----
    // Create Scenario (32815): the scenario dialog, then the scenario with
    // its main diagram, opened.
    bool CreateScenario();
    // Rename Scenario (32897) of the template bar's selected scenario: the
    // dialog; the document, the open windows and the tree follow.
    bool RenameSelectedScenario();
    bool RenameScenario(const CString& strOldName, const CString& strNewName);
    // Delete Scenario (32857) of the selection: asked with 33557 (no
    // sub-diagrams) or 33556 (naming them); true when it was deleted.
    bool DeleteSelectedScenario();
    // A new diagram stored for the path, opened (one page) when asked, and
    // put into the template tree with the label.
    void AddDiagram(const CString& strPath, bool bOpen, const CString& strLabel);
    // The declarations of the diagram of the dotted path.
    CString GetDiagramDeclaration(const CString& strPathName);

    // ---- other tools, help, the developer commands ----
    void SetDeveloperMode(bool bOn) { m_bDeveloper = bOn; }
    // The Blockwright editing session of the action pages (the process's
    // XML parser held): false when it cannot start.
    bool StartEditorSession();
    void EndEditorSession();

    // Import through the converter (32912): the converter asks for the
    // file and writes it to a private output; a non-empty output opens
    // as a new template named in the template dialog.
    bool ImportTemplate();

    // ---- the converter ----
    // The converter's folder: "ztconverter" beside the program unless set.
    CString GetConverterFolder() const;
    void SetConverterFolder(const CString& strFolder) { m_strConverterFolder = strFolder; }
    // The converter program, "<folder>/ztconverter"; empty when it is missing.
    CString FindConverter() const;
    // Runs the converter with the arguments (no shell), in its folder,
    // waiting while only paint events are handled; false when it could not
    // be started.
    bool RunConverter(const std::vector<CString>& args);

    // ---- the diagram windows ----
    // The open diagram documents, in the template's order.
    std::vector<CFlowwrightDoc*> GetDiagramDocuments();
    CFlowwrightDoc* FindDiagramDocument(const CString& strPath);
    // Opens the diagram of the dotted path (or activates its window).
    CFlowwrightDoc* OpenDiagramWindow(const CString& strPath);
    // Every diagram of every scenario (32858).
    void OpenAllDiagrams();
    // The window walk over the open diagrams at the path and below it
    // (every diagram for an empty path): with bStore each changed one is
    // stored into the template document (asked first with 33624 when bAsk;
    // its window keeps its changed mark until the template is written);
    // with bClose its window closes. Then, with bStore, the messages window
    // stores its messages; with bClose and bOthers, the messages, definition
    // and XML windows close. Before a save, export or compile: ("", store,
    // others); a template closing: ("", close, others); Close All Diagrams:
    // ("", store, close).
    void UpdateTemplateWindows(const CString& strPath, bool bStore, bool bClose, bool bAsk, bool bOthers);
    // Hides the window of the document's first view and closes it, without
    // asking (the walk stored what was to be kept); nothing without a view.
    void CloseDocumentWindow(CDocument* pDoc);
    // A compile message's diagram and component (the output bar's double
    // click): the diagram of "<scenario>.<diagram>" as the template bar
    // resolves it (a sub-diagram by its last part; the scenario's main
    // diagram without a diagram name) opens or comes forward, restored when
    // it was minimised, and the component whose UID follows the first "_" of
    // the reference is selected. A diagram the template lacks: 33555.
    void ShowDiagramItem(const CString& strScenario, const CString& strDiagram, const CString& strComponent);

    CDocTemplate* GetDiagramTemplate() const { return m_pDiagramTemplate; }
    // The template bar (null before the main frame).
    CCtrlBarTemplateTree* GetTemplateBar() const;

    // ---- CFlowwrightHost ----
    CZTUniqID& GetUniqID() override { return m_uniqID; }
    CDiagramColors& GetDiagramColors() override { return m_colors; }
    bool GetOption(const CString& strName) override;
    void RemoveDiagram(const CString& strPath) override;
    void ShowTextOutput(const CString& strTitle, const CString& strText) override;

    // ---- CFlowwrightDiagramHost ----
    void ShowDiagramElement(const CString& strScenario, const CString& strDiagram, const CString& strElement) override;
    void SetHelpWindow(CWnd* pWnd, DWORD dwContextId) override;
    CZTTemplateDOM& GetTemplateDOM() override { return m_dom; }
    CZTServer* GetServer() override { return &m_server; }
    void SetStatusText(const CString& strText) override;
    void ReleaseNodeProperty(bool bKeep, bool bForgetView) override;
    bool IsNodePropertyVisible() override;
    void ShowNodeProperty(CODComponent* pComponent) override;
    void DeleteDiagram(const CString& strPath) override;
    void OpenDiagram(const CString& strPath) override { OpenDiagramWindow(strPath); }
    void ShowTemplateDefinitions() override;
    CString GetLastVisitedDir() override;
    void SetLastVisitedDir(const CString& strFolder) override;
    bool IsDeveloperMode() override { return m_bDeveloper; }
    bool GetShowSubdiagramID() override { return m_bShowSubdiagramID; }
    void AddDiagram(const CString& strPath, const CString& strLabel) override;
    void CreateDiagram(const CString& strPath, bool bOpen) override;
    void RefreshTemplateTree() override;
    void ShowScenarioDefinition(const CString& strScenario) override;

    // ---- CFlowwrightDialogsHost ----
    CImageList* GetSmallImageList() override;
    void SetDiagramDeclaration(const CString& strText, const CString& strPathName) override;
    // The node-property and find dialogs of the main frame.
    void ShowComponentProperties(CODComponent* pComponent, bool bActivate, CODController* pController) override;
    bool IsFindDialogVisible() override;
    void BindFindDialog(CODController* pController) override;
    void ShowReplaceDialog(CODController* pController, FindReplaceParams& params,
                           std::optional<bool> readOnly) override;
    bool AskFindUID(CString& strText) override;
    bool IsMainFrameActive() override;

    // The console watch's line in the output bar (and the tests' log).
    void AppendOutput(const CString& strLine);

protected:
    // ---- the start (the skeleton's order) ----
    bool InitProgram() override;
    bool CreateMainWindow() override;
    // Where the frame was left, with its bars.
    void ShowMainWindow() override;
    // 33604 naming the tool.
    void OnProgramNotStarted(unsigned nTool, const CString& strProgram, const CString& strPath) override;

    // The versioned profile of every setting of the program.
    void UseVersionedProfile();
    void InitProfile();
    void LoadSettings();
    void SaveSettings();
    void CreateDocTemplates();
    void CreateSmallImages();
    BOOL CreateMainFrame();
    void RestoreMainWindow();

    afx_msg void OnSave() { SaveTemplate(); }
    afx_msg void OnNewTemplate() { NewTemplate(false); }
    afx_msg void OnOptions();
    afx_msg void OnCreateServerTemplate() { NewTemplate(true); }
    afx_msg void OnOpenServerTemplate();
    afx_msg void OnSaveAsServer();
    afx_msg void OnDeleteServerTemplates();
    afx_msg void OnSaveToFile() { SaveToFile(); }
    afx_msg void OnSaveAsFile() { SaveAsFile(); }
    afx_msg void OnSaveByKind();
    afx_msg void OnCloseTemplate() { CloseTemplate(true); }
    // Open Template File (32868): the file (and its project) chosen.
    afx_msg void OnOpenTemplateFile();
    afx_msg void OnOpenAllDiagrams() { OpenAllDiagrams(); }
    afx_msg void OnShowTemplateXML() { ShowTemplateXML(); }
    afx_msg void OnValidate() { ValidateTemplate(); }
    afx_msg void OnExport() { ExportTemplate(); }
    afx_msg void OnExportBPEL() { ExportBPEL(); }
    afx_msg void OnCompile() { Compile(); }
    afx_msg void OnUpdateCompile(CCmdUI* pCmdUI);
    afx_msg void OnCompileAll() { CompileAll(); }
    afx_msg void OnCloseAllDiagrams();
    afx_msg void OnOpenDefinitions() { ShowTemplateDefinitions(); }
    afx_msg void OnOpenMessages();
    afx_msg void OnOpenSelectedDiagram();
    afx_msg void OnUpdateOpenSelectedDiagram(CCmdUI* pCmdUI);
    afx_msg void OnUpdateWhenOpen(CCmdUI* pCmdUI);
    afx_msg void OnUpdateSaveByKind(CCmdUI* pCmdUI);
    afx_msg void OnShowSubdiagramID();
    afx_msg void OnUpdateShowSubdiagramID(CCmdUI* pCmdUI);
    afx_msg void OnCreateScenario() { CreateScenario(); }
    afx_msg void OnRenameScenario() { RenameSelectedScenario(); }
    afx_msg void OnDeleteScenario() { DeleteSelectedScenario(); }
    afx_msg void OnScenarioDefinition();
    afx_msg void OnUpdateScenarioItem(CCmdUI* pCmdUI);
    afx_msg void OnUpdateDiagramItem(CCmdUI* pCmdUI);
    // A Tools command: another tool of the suite started.
    afx_msg void OnLaunchTool(UINT nCommand);
    afx_msg void OnDeveloperCommands() { m_bDeveloper = !m_bDeveloper; }
    // Help Topics and Documentation are the skeleton's (OnHelpKey, OnHelpDocumentation).
    afx_msg void OnUpdateDocumentation(CCmdUI* pCmdUI);
    afx_msg void OnImport() { ImportTemplate(); }
    DECLARE_MESSAGE_MAP()

private:
    CString TemplateName();
    // The text in a new private file of the name, shown in an XML window
    // that keeps the file.
    bool ShowXMLText(const CString& strName, const CString& strText);
    // The converter's failure before it ran (no program: 33721 with its
    // path), under the command's own message.
    bool CheckConverter(UINT nPrefix);
    CString ProjectName();

    CCommandLineInfoCustom m_cmdLine;
    CZTServer m_server;
    CZTTemplateDOM m_dom;
    CZTUniqID m_uniqID;
    CDiagramColors m_colors;
    CString m_strLocation;
    CString m_strConverterFolder;
    // The folder of the last conversion's files.
    std::unique_ptr<CPrivateFolder> m_pConversion;
    // The small images (a project, a template, a scenario), made at start.
    std::unique_ptr<CImageList> m_pSmallImages;
    bool m_bShowSubdiagramID = true;
    bool m_bDeveloper = false;
    CDocTemplate* m_pDiagramTemplate = nullptr;
    CDocTemplate* m_pDefinitionTemplate = nullptr;
    CDocTemplate* m_pMessagesTemplate = nullptr;
    CDocTemplate* m_pXmlTemplate = nullptr;
};

} // namespace flowwright
