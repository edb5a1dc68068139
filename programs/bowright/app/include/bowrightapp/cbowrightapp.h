// CBowrightApp: Bowright's application object on the suite's base. The
// start (resource library, profile, help, the main frame, the preferences,
// the command line, the log-in to the console with its Retry/Continue box,
// -n and -o, the browser bar), the log-in and its end, the watch of the
// console while logged in (a console that falls silent, and one that answers
// again, told in the status bar and the results bar; the connection made
// again when it is back), the sibling programs
// started from the program folder, the editors of the open definitions
// (opening, finding, asking them to save or to throw their changes away),
// the object record on the clipboard, the preferences command.
#pragma once

#include <bowrightapp/bowrightapp_export.h>
#include <bowrightapp/ccmdline.h>

#include <bowrightdoc/cbowrighthost.h>

#include <suiteapp/csuiteapp.h>

#include <afx/cmapstringtoptr.h>
#include <afx/cstring.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

class CDocTemplate;
class CDocument;
class CView;
class CWnd;

namespace srvlink2 {
class CRZBusObjDef;
class CRZObj;
} // namespace srvlink2

namespace suite {
class CConsoleWatch;
} // namespace suite

namespace bowright {

class CMainFrame;
class CUserPref;

// What the frames do with an editor's document beyond the document itself:
// the saving and discarding parts fill these in (and the tests); an empty
// one fails (a save that cannot run keeps the window open).
struct EditorDocuments {
    // Saves the document's definition (to its project, or for the local
    // project to its file); false when it was not saved.
    std::function<bool(CDocument*)> save;
    // Reads a modified definition that is neither loaded nor bound again
    // from its repository text file; false when it could not.
    std::function<bool(srvlink2::CRZBusObjDef*)> reload;
    // Writes a definition into its project's location and tells the
    // console; false when it was not written.
    std::function<bool(srvlink2::CRZBusObjDef*, const CString&)> saveToProject;
    // Saves the definition under another name (into its project, or to a
    // file); exports it to a file; false when nothing was written.
    std::function<bool(srvlink2::CRZBusObjDef*)> saveAs;
    std::function<bool(srvlink2::CRZBusObjDef*)> exportDefinition;
    // Imports files into the project; exports every definition of the project.
    std::function<void(const CString&)> importInto;
    std::function<bool(const CString&)> exportProject;
};

// The services of the document library: the save of an editor (into its
// project, or for the local project to its file), the save into a project,
// the reading again from a file, the import into a project.
BOWRIGHTAPP_EXPORT void UseDocumentLibrary(EditorDocuments& editors);

class BOWRIGHTAPP_EXPORT CBowrightApp : public suite::CSuiteApp, public CBowrightHost {
public:
    // The sibling programs' tool codes (the suite's one table), started
    // from the program folder.
    static constexpr unsigned kToolConnwright = 8;
    static constexpr unsigned kToolLogscope = 10;
    static constexpr unsigned kToolConfscope = 11;

    CBowrightApp();
    ~CBowrightApp() override;

    static CBowrightApp* GetApp();

    int ExitInstance() override;

    // ---- the console ----
    // The log-in: 1 when connected (the main window then hears the data
    // managers' notices), 0 otherwise.
    int ConnectToSysdesk();
    // Ends the connection (bArg goes to the data manager), or without one
    // releases the process data manager's definitions; the clipboard's
    // object record is released in both cases.
    void Disconnect(bool bArg);
    bool IsConnected() const { return m_bConnected; }

    // ---- editors (the document library's host) ----
    // The definition's editor, activated (restored when minimised) or made;
    // null when none could be made (its first view is the window's).
    CBowrightDoc* OpenDefinition(srvlink2::CRZBusObjDef* pDef) override;
    // The open document whose definition it is; null for null.
    CBowrightDoc* FindDocument(srvlink2::CRZBusObjDef* pDef) override;
    void AddResultLine(const CString& strLine, int nMode) override;
    void ShowResultsBar() override;
    void SetStatusText(const CString& strText) override;
    CWnd* GetMainWnd() override { return m_pMainWnd; }
    // The open documents of the editors' template.
    std::vector<CBowrightDoc*> GetOpenDocuments() const;
    // Some open document's first view has a visible frame.
    bool IsAnyEditorVisible() const;
    EditorDocuments& GetEditorDocuments() { return m_editors; }
    // The editors' template.
    CDocTemplate* GetEditorTemplate() const { return m_pEditorTemplate; }

    // Keeps the definitions of the map by name (an existing name is
    // replaced); the application owns them from then on.
    void AddObjects(CMapStringToPtr& objects);
    CMapStringToPtr& GetKnownObjects() { return m_knownObjects; }

    // ---- the clipboard ----
    // When the clipboard holds an object record: frees the temporary
    // definition it names when this process put it there, and empties the
    // clipboard. Anything else on the clipboard (another program's record
    // too) is left as it is. True when it emptied the clipboard.
    static bool ReleaseClipboardObject();

    // Runs a call that reaches the console; a failure it throws goes to the
    // results bar.
    void RunGuarded(const std::function<void()>& call);

    CCmdLine& GetCommandLine() { return m_cmdLine; }
    CMainFrame* GetMainFrame() const;
    CUserPref* GetPreferences() const { return m_pPrefs.get(); }

    // The steps of the start that make the windows, without a log-in (the
    // window tests use it).
    BOOL InitWindows(const std::vector<CString>& args);

protected:
    // ---- the start (the skeleton's order) ----
    bool CreateMainWindow() override;
    // The log-in (the console bridge's Java VM is most of it), the command
    // line's requests, the browser.
    void StartProgram() override;
    // A missing sibling is said in a message box with its path.
    void OnProgramNotStarted(unsigned nTool, const CString& strProgram, const CString& strPath) override;

    // Help and Documentation are the skeleton's (OnHelpKey, OnHelpDocumentation).
    afx_msg void OnPreferences();
    afx_msg void OnLogscope();
    afx_msg void OnConnwright();
    afx_msg void OnConfscope();
    afx_msg void OnNothing() {}
    afx_msg void OnUpdateAlwaysOn(CCmdUI* pCmdUI);
    afx_msg void OnUpdateAlwaysOff(CCmdUI* pCmdUI);
    DECLARE_MESSAGE_MAP()

private:
    BOOL CreateMainFrame();
    // The log-in with its Retry/Continue box; false when Continue was chosen.
    bool LogInOrContinue();
    // -n and -o after the log-in.
    void RunCommandLineRequests();
    // A sibling started: its tool code and arguments, noted for the tests.
    void StartSibling(unsigned nTool, const std::vector<std::string>& args);
    // While logged in the console is asked once a second whether it still
    // answers (each ask bounded by the bridge's call time-out); silence and
    // return are posted to the main window.
    void StartConsoleWatch();
    void StopConsoleWatch();

    CCmdLine m_cmdLine;
    bool m_bConnected = false;
    std::unique_ptr<CUserPref> m_pPrefs;
    CDocTemplate* m_pEditorTemplate = nullptr;
    EditorDocuments m_editors;
    CMapStringToPtr m_knownObjects{10};
    std::unique_ptr<suite::CConsoleWatch> m_pConsoleWatch;
};

} // namespace bowright
