// CMapwrightHost: what the map document and the server facade ask of the
// program around them: the application's modes and preferences, the main
// frame's output window, tabs and connection notices, and the dialogs the
// document runs. The program implements it over its application object,
// main frame and dialogs; the tests implement it as a recording host. One
// host serves the process (SetMapwrightHost); without one the document
// runs headless (no output, dialogs cancelled).
#pragma once

#include <mapwrightdoc/mapwrightdoc_export.h>

#include <afx/cstring.h>
#include <afx/cstringarray.h>

#include <utils/emapdirection.h>

#include <vector>
#include <win/wintypes.h>

class CBusObjTmp;
class COperationBase;
class CWnd;

namespace blockwright {
class CCompileMessages;
}

namespace mapwright {

class CZTHBXServer;

// Window messages of the document and the facade to the program's windows.
inline constexpr UINT UWM_TEST_RUN_FINISHED = 7580;
inline constexpr UINT UWM_PROJECT_CHANGED = 7600;
// Sent by the document to its table, test and diagram views: rebuild.
inline constexpr UINT WM_DM_REFRESHMSG = 10699;

// What the new-map wizard chose: the name (may be empty), the mapping
// direction and the business-object types of the sources and destinations.
struct NewMapChoices {
    CString m_strName;
    EMapDirection m_eDirection = EMapDirection::UNKNOWN;
    std::vector<CString> m_sourceTypes;
    std::vector<CString> m_destinationTypes;
};

// The deploy login dialog's texts and its two options (deploy the map;
// the second deploy option) with their enabled states. The password lives
// here only while the dialog's answer is used; it is never written out.
struct DeployLogin {
    CString m_strServer;
    CString m_strUser;
    CString m_strPassword;
    bool m_bFirst = false;
    bool m_bSecond = false;
    bool m_bFirstEnabled = false;
    bool m_bSecondEnabled = false;
};

// The documentation options dialog's fields.
struct DocumentationOptions {
    int m_nContents = 0;
    bool m_bChain = false;
    CString m_strProject;
    CString m_strFirstMap;
    CString m_strSecondMap;
    bool m_bFirstComments = false;
    bool m_bSecondComments = false;
    CString m_strMapPage;
};

// The maps chosen in one project (the compile-all dialog).
struct ProjectMaps {
    CString m_strProject;
    std::vector<CString> m_maps;
};

// One item of an operation's context menu: command id and whether it is enabled.
struct MenuItemState {
    UINT nId = 0;
    bool bEnabled = false;
};

class MAPWRIGHTDOC_EXPORT CMapwrightHost {
public:
    CMapwrightHost() = default;
    CMapwrightHost(const CMapwrightHost&) = delete;
    CMapwrightHost& operator=(const CMapwrightHost&) = delete;
    virtual ~CMapwrightHost();

    // ---- application ----

    // The one server facade the application owns.
    virtual CZTHBXServer& GetServer() = 0;
    // The main window: parent of the dialogs and message boxes; may be null.
    virtual CWnd* GetMainWnd();
    // The hidden mode that writes "\t>>> " trace lines to the output window.
    virtual bool IsVerboseTrace() { return false; }
    // The hidden mode in which saving goes on after a failed validation.
    virtual bool IsEagerSaveMode() { return false; }
    // A preference of section "Preferences" ("OpenMapValidation",
    // "SaveMapBeforeCompile", "AutoAdjustExecOrder", "ValidateVerb",
    // "ValidateKeyAttr", "ValidateRequiredAttr", "ValidateChildBO").
    virtual bool GetPreference(const CString& strName);
    // The modifier keys (MK_SHIFT, MK_CONTROL, MK_ALT) of a drop kind of the
    // key map: 1 copy (Copy_Key), 2 split (Split_Key), 4 custom
    // (Custom_Key); by default Ctrl, Alt and no key.
    virtual DWORD GetDropKeyMask(int nDropKind);

    // ---- main frame ----

    // Shows the output window and appends one line.
    virtual void AddOutputLine(const CString& strLine) = 0;
    virtual void ClearOutput() {}
    virtual void ShowOutputWindow(bool /*bShow*/) {}
    virtual void ShowCompileMessages(blockwright::CCompileMessages* /*pMessages*/) {}
    virtual void ShowMapWorkspace(bool /*bShow*/) {}
    virtual void ResetMapWorkspace() {}
    virtual void ShowTestTabs(bool /*bShow*/) {}
    virtual int GetActiveTab() { return -1; }
    virtual bool ActivateTab(int /*nIndex*/) { return false; }
    // Makes the canvas the active pane of the diagram tab (a drop on it).
    virtual void ActivateCanvasPane() {}
    // The console connection came up (test tabs on, views told with hint 1)
    // or went down (off, hint 2).
    virtual void OnSysdeskConnected() {}
    virtual void OnSysdeskDisconnected() {}
    // Sends a message to every descendant of the main window, to every
    // depth (project changed, test run finished); nothing without one.
    virtual void SendToDescendants(UINT nMessage, WPARAM wParam, LPARAM lParam);

    // ---- dialogs ----

    // The modal dialog of the operation's kind (join, split, set value,
    // submap, identity), editing it in place: 1 OK, 3 OK and open the code,
    // anything else cancelled.
    virtual int RunOperationDialog(COperationBase* pOperation) = 0;
    // The context menu of an operation at a screen point: the chosen
    // command id, 0 for none.
    virtual UINT TrackOperationMenu(const MenuItemState* pItems, int nItems, POINT point);
    // The map properties sheet (caption 609), with the business-object page
    // when asked and that variable preselected.
    virtual void ShowPropertiesSheet(bool /*bWithBusObjPage*/, const CString& /*strVarName*/) {}
    // The options sheet (caption 61549).
    virtual void ShowOptionsSheet() {}
    // The add-business-object sheet: both pages (caption 607) for a null
    // temporary, else the temporary-variable page alone (caption 608).
    virtual void ShowAddBusObjSheet(CBusObjTmp* /*pTemporary*/) {}
    // The variable deletion dialog: false when cancelled, else the names chosen.
    virtual bool ChooseVariablesToDelete(CStringArray& /*names*/) { return false; }

    // The maps' open, save-as and compile-all dialogs and the new-map
    // wizard (the shell runs CDlgOpenObj, CDlgSaveAsObj and CDlgCompileAll
    // for maps, and CPSNewMapWizard). Each answers false when cancelled.
    // The open dialog, preset with the project: the project and the maps chosen.
    virtual bool ChooseProjectMaps(CString& /*strProject*/, CStringArray& /*maps*/) { return false; }
    // The save-as dialog, preset with project and name: those chosen.
    virtual bool ChooseSaveAsMap(CString& /*strProject*/, CString& /*strName*/) { return false; }
    // The wizard: true only when it ended with Finish.
    virtual bool RunNewMapWizard(NewMapChoices& /*choices*/) { return false; }
    // The compile-all dialog: the maps chosen, by project.
    virtual bool ChooseMapsToCompile(std::vector<ProjectMaps>& /*chosen*/) { return false; }

    // ---- test runs, debugging, deploying and documentation ----

    // Opens a file:// URL in the desktop's browser; true when it was handed over.
    virtual bool OpenUrl(const CString& strUrl);
    // The deploy login dialog (CDebugLogin) filled from the login; false
    // when cancelled, else the login holds the texts and options chosen.
    virtual bool RunDeployLogin(DeployLogin& /*login*/) { return false; }
    // The documentation options dialog: 1 OK, 3 create and view, else cancelled.
    virtual int RunDocumentationDialog(DocumentationOptions& /*options*/) { return 2; }
    // The file dialog choosing a documentation page; false when cancelled.
    virtual bool ChooseDocumentationPage(CString& /*strPath*/) { return false; }
    // The server's map list dialog (mode 1); false when cancelled.
    virtual bool ChooseServerMaps(CStringArray& /*maps*/) { return false; }
    // The breakpoint list dialog (CDlgBreakpt) over the document's
    // breakpoints; false when cancelled, else whether Remove all was
    // pressed and the destinations removed one by one.
    virtual bool RunBreakpointDialog(bool& /*bClearedAll*/, CStringArray& /*removed*/) { return false; }
    // The application's log-on to the integration server (with its status
    // window and failure message); by default the facade's.
    virtual bool LogToServer(const CString& strServer, const CString& strUser, const CString& strPassword);
    // The server, user and password of the command line; false when no server was given.
    virtual bool GetCommandLineLogin(CString& /*strServer*/, CString& /*strUser*/, CString& /*strPassword*/)
    {
        return false;
    }
    // The test input view: finish the edit of its current cell; load the
    // test-data files named in the text (";" between several).
    virtual void CommitTestInput() {}
    virtual bool LoadTestFiles(const CString& /*strFiles*/) { return false; }
    // The test result view (receives the end of a test run and the
    // debugger's stops); null when there is none.
    virtual CWnd* GetTestResultWnd() { return nullptr; }
    // Locks (or unlocks and repaints) the main frame's window updates.
    virtual void LockWindowUpdates(bool /*bLock*/) {}
};

// The process's host; null when none is set.
MAPWRIGHTDOC_EXPORT CMapwrightHost* GetMapwrightHost();
// Sets the process's host (null: none); returns the previous one.
MAPWRIGHTDOC_EXPORT CMapwrightHost* SetMapwrightHost(CMapwrightHost* pHost);

} // namespace mapwright
