// CConnwrightApp: Connwright's application object, on the suite's
// application base (CSuiteApp: the start's order, title, registry key, help,
// splash with its input filter, about, the exit's wait for the ORB), which
// chooses the suite's single-instance link. Its own steps of the start: a
// second start hands its request to the running one and makes no window;
// the importer and the dialogs, the document template and the main frame;
// once that frame has been painted, the single-instance link, the
// encryption services and, when a project was named, the console's log-on
// and what the command line asks for. It opens, finds and creates connector
// documents, answers the second starts' requests, hosts the documents
// (CConnwrightHost) and releases, at exit, only what it made.
#pragma once

#include <connwrightapp/connwrightapp_export.h>

#include <connwrightcore/ccommandline.h>
#include <connwrightcore/cztserver.h>
#include <connwrightdoc/cconnwrighthost.h>

#include <suiteapp/csuiteapp.h>
#include <suiteprogramcore/cinstancelink.h>

#include <functional>
#include <memory>
#include <vector>

class CDocTemplate;

namespace srvlink2 {
class CRZConnectorXML;
}

namespace connwright {

class CConnwrightDoc;
class CMainFrame;

class CLegacyConnectorFile;
class IConnectorDialogHost;

// One row of the save-all dialog: a connector and its file or project.
struct SaveAllRow {
    CString m_strConnector;
    CString m_strTarget;
    // The open connector the row stands for.
    srvlink2::CRZConnectorXML* m_pConnector = nullptr;
};

// What the new-connector dialog answers.
struct NewConnectorChoice {
    CString m_strName;
    CString m_strTemplate;
    int m_nBrokerType = 0;
};

class CONNWRIGHTAPP_EXPORT CConnwrightApp : public suite::CSuiteApp, public CConnwrightHost {
public:
    CConnwrightApp();
    ~CConnwrightApp() override;

    static CConnwrightApp* GetApp();

    int ExitInstance() override;

    // The start-up up to the main frame only (no single-instance link, no
    // console): the tests' application.
    BOOL InitWindows(const std::vector<CString>& args);
    // Creates the importer of the older files and sets the hooks to the
    // importer and the dialogs (those a caller set before stay); part of
    // the start-up.
    void ConnectImportsAndDialogs();
    // The importer of the older files, one per run (null before start-up).
    CLegacyConnectorFile* GetImporter() const { return m_pImporter.get(); }
    // What the dialogs ask of the program: the console through the server
    // link, the open connectors through the application.
    IConnectorDialogHost& GetDialogHost();
    // Once the main frame has been painted: the single-instance link, the
    // encryption services, then opens or creates what the command line asked.
    void StartProgram() override;
    // A second start's request (a number of the request table).
    void OnOpenRequest(unsigned short nAtom);

    // ---- documents (the application's document commands) ----
    CConnwrightDoc* FindDocument(const CString& strName, int nBrokerType);
    CConnwrightDoc* FindProjectDocument(const CString& strName, const CString& strProject);
    void ActivateDocument(CConnwrightDoc* pDoc);
    // The open document of the connector (activated), or a new document and
    // window that take it; null when no document could be made (the
    // connector is then still the caller's).
    virtual CConnwrightDoc* OpenDocument(srvlink2::CRZConnectorXML* pConnector, bool bByProject,
                                         const CString& strProject);
    // Every open connector document, in template order.
    std::vector<CConnwrightDoc*> GetDocuments();
    void NewProjectConnector(const CString& strProject);
    void OpenProjectConnector(const CString& strProject, const CString& strName);
    // Opens a file of kind "XML", "cfg" (an older configuration file), "in"
    // (a repository file of several connectors) or "connector" (a repository
    // file of one); the older forms are read through m_readConnectorFile.
    bool OpenConnectorFile(const CString& strPath, const CString& strKind);
    void RemoveDeletedObject(const CString& strName, const CString& strProject, int nKind, int nBrokerType);

    CMainFrame* GetMainFrame() const;
    CDocTemplate* GetDocTemplate() const { return m_pDocTemplate; }
    CCommandLine& GetCmdLine() { return m_cmdLine; }

    // The new-connector dialog (the start-up sets it to CNewConnector);
    // without it a new connector cannot be chosen.
    std::function<bool(const CString& strProject, NewConnectorChoice& choice)> m_newConnectorDialog;
    // The close question of a modified connector window (the suite's message
    // box with a default choice when not set): the answer's label index.
    std::function<int(const CString& strText, const CString& strCaption, unsigned nOptions)> m_askSaveChanges;
    // The save-all dialog (the start-up sets it to CDlgFileName): the rows'
    // files or projects may be edited; false when cancelled. Without it
    // nothing is saved.
    std::function<bool(std::vector<SaveAllRow>& rows, bool bProjects)> m_saveAllDialog;

    // The importer of the older files (the start-up sets them to the
    // importer): the kind of a file that is no XML ("cfg", "in",
    // "connector"; empty when none), and the connectors read from a file of
    // a kind (the caller owns them; false when the file could not be read).
    std::function<CString(const CString& strPath)> m_classifyFile;
    std::function<bool(const CString& strPath, const CString& strKind,
                       std::vector<srvlink2::CRZConnectorXML*>& connectors)>
        m_readConnectorFile;

    // Saves every open connector to its file (each broker kind's suffix
    // where names meet); one failure does not stop the others.
    void SaveAllToFiles();
    void SaveAllToProjects();

    // ---- CConnwrightHost ----
    CZTServer& GetServer() override { return m_server; }
    CWnd* GetMainWnd() override { return m_pMainWnd; }
    void AppendResult(const CString& strLine) override;
    void ClearResults() override;
    void SetStatusText(const CString& strText) override;
    bool IsProjectMode() override;
    bool ChooseSaveFile(const CString& strName, CString& strPath) override;
    bool ChooseSaveAsFile(const CString& strName, CString& strPath, bool& bRename) override;
    bool ChooseSaveProject(const CString& strName, CString& strProject) override;
    bool ChooseSaveAsObject(CString& strName, CString& strProject) override;
    bool RunSaveStatus(const CString& strMessage, const std::function<bool()>& write) override;

protected:
    void InitProfile();
    BOOL CreateMainFrame();
    // ---- the start (the skeleton's order) ----
    // A second start hands its request over (no window); the importer, the
    // dialogs and the main frame.
    bool CreateMainWindow() override;
    // Hands the request to a running instance; true when this process ends.
    bool HandOverToRunningInstance();
    // Opens a connector read from a file (asking before it replaces the same
    // connector open already); the document's file is the path.
    bool OpenReadConnector(srvlink2::CRZConnectorXML* pConnector, const CString& strPath);

    // F11 in help-author mode: the property help author's editor.
    void OnAuthorHelpKey() override;

    afx_msg void OnFileOpen();
    afx_msg void OnNewConnector();
    afx_msg void OnOpenFromProject();
    afx_msg void OnUpdateOpenFromProject(CCmdUI* pCmdUI);
    afx_msg void OnSaveAllToFiles() { SaveAllToFiles(); }
    afx_msg void OnUpdateSaveAllToFiles(CCmdUI* pCmdUI);
    afx_msg void OnSaveAllToProjects() { SaveAllToProjects(); }
    afx_msg void OnUpdateSaveAllToProjects(CCmdUI* pCmdUI);
    DECLARE_MESSAGE_MAP()

private:
    CCommandLine m_cmdLine;
    CZTServer m_server;
    suite::CInstanceLink m_instance{QVOBJ_CONNECTOR};
    CDocTemplate* m_pDocTemplate = nullptr;
    std::unique_ptr<CLegacyConnectorFile> m_pImporter;
    std::unique_ptr<IConnectorDialogHost> m_pDialogHost;
    int m_nExitCode = 0;
};

} // namespace connwright
