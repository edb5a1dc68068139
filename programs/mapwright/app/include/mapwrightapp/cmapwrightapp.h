// CMapwrightApp: Mapwright's application object, on the suite's application
// base (CSuiteApp: the start's order, title, registry key, help, splash,
// window placement, the exit's wait for the ORB). Its own steps of the
// start: the preferences, the XML parser and the editor library; the
// clipboard formats, the document template and the main window; once that
// window has been painted, the connections, the editing session and the map
// to open. It holds the
// preferences and the command-line record, owns the server facade, starts
// the sibling tools, and at exit shuts the libraries down and waits, at
// most kOrbWaitLimitMs, for a busy ORB. It is also the document's host
// (CMapwrightHost): the document reaches the main frame and the dialogs
// through it.
#pragma once

#include <mapwrightapp/mapwrightapp_export.h>

#include <mapwrightcore/ccmdlineinfomap.h>

#include <mapwrightdoc/cmapwrighthost.h>
#include <mapwrightdoc/czthbxserver.h>

#include <suiteapp/csuiteapp.h>

#include <functional>
#include <string>
#include <vector>

namespace mapwright {

class CMainFrame;

// Drop kinds of the key map.
enum : int { KEY_COPY = 1, KEY_SPLIT = 2, KEY_CUSTOM = 4 };

class MAPWRIGHTAPP_EXPORT CMapwrightApp : public suite::CSuiteApp, public CMapwrightHost {
public:
    CMapwrightApp();
    ~CMapwrightApp() override;

    // The application object of the process.
    static CMapwrightApp* GetApp();

    int ExitInstance() override;

    void LoadPreferences();
    void SavePreferences();
    bool LogToServer(const CString& strServer, const CString& strUser, const CString& strPassword) override;
    bool LogToSysdesk(const CString& strText, int nNumber);

    CMainFrame* GetMainFrame() const;
    CCmdLineInfoMap& GetCmdLine() { return m_cmdInfo; }
    // Starts the process up to the document and frame only (no connections,
    // no editing session): the tests' application.
    BOOL InitWindows(const std::vector<CString>& args);

    // ---- CMapwrightHost ----
    CZTHBXServer& GetServer() override { return m_server; }
    CWnd* GetMainWnd() override;
    bool IsVerboseTrace() override { return m_cmdInfo.m_bVerboseTrace; }
    bool IsEagerSaveMode() override { return m_cmdInfo.m_bEagerSave; }
    bool GetPreference(const CString& strName) override;
    // The key map's entry of the drop kind (1 copy, 2 split, 4 custom).
    DWORD GetDropKeyMask(int nDropKind) override;
    void AddOutputLine(const CString& strLine) override;
    void ClearOutput() override;
    void ShowOutputWindow(bool bShow) override;
    void ShowCompileMessages(blockwright::CCompileMessages* pMessages) override;
    void ShowMapWorkspace(bool bShow) override;
    void ResetMapWorkspace() override;
    void ShowTestTabs(bool bShow) override;
    int GetActiveTab() override;
    bool ActivateTab(int nIndex) override;
    void ActivateCanvasPane() override;
    void OnSysdeskConnected() override;
    void OnSysdeskDisconnected() override;
    void SendToDescendants(UINT nMessage, WPARAM wParam, LPARAM lParam) override;
    int RunOperationDialog(COperationBase* pOperation) override;
    UINT TrackOperationMenu(const MenuItemState* pItems, int nItems, POINT point) override;
    void ShowOptionsSheet() override;
    void ShowPropertiesSheet(bool bWithBusObjPage, const CString& strVarName) override;
    void ShowAddBusObjSheet(CBusObjTmp* pTemporary) override;
    bool ChooseVariablesToDelete(CStringArray& names) override;
    bool ChooseServerMaps(CStringArray& maps) override;
    // The deploy log-on (CDebugLogin) filled from the login; the login gets
    // the texts and options chosen after OK.
    bool RunDeployLogin(DeployLogin& login) override;
    // The breakpoint list (CDlgBreakpt): after OK, whether all were removed
    // and the destinations removed one by one.
    bool RunBreakpointDialog(bool& bClearedAll, CStringArray& removed) override;
    bool GetCommandLineLogin(CString& strServer, CString& strUser, CString& strPassword) override;
    int RunDocumentationDialog(DocumentationOptions& options) override;
    bool ChooseProjectMaps(CString& strProject, CStringArray& maps) override;
    bool ChooseSaveAsMap(CString& strProject, CString& strName) override;
    // The new-map wizard is not part of the program yet: cancelled.
    bool RunNewMapWizard(NewMapChoices& choices) override;
    bool ChooseMapsToCompile(std::vector<ProjectMaps>& chosen) override;
    // The main frame's test input and result views.
    void CommitTestInput() override;
    bool LoadTestFiles(const CString& strFiles) override;
    CWnd* GetTestResultWnd() override;
    // The main window stops repainting while locked; unlocking repaints it.
    void LockWindowUpdates(bool bLock) override;

    // Runs the operation dialogs in place of the canvas library's when set (the tests).
    std::function<int(COperationBase*)> m_operationDialogRunner;

    // Preferences (section "Preferences").
    bool m_bOpenMapValidation = true;
    bool m_bCloseMapBeforeDelete = true;
    bool m_bDisplayDeleteMapWarning = true;
    bool m_bSaveMapBeforeCompile = true;
    bool m_bAutoAdjustExecOrder = false;
    bool m_bShowFullAttrPath = false;
    bool m_bShowBoVarName = true;
    bool m_bValidateVerb = false;
    bool m_bValidateKeyAttr = false;
    bool m_bValidateRequiredAttr = false;
    bool m_bValidateChildBO = false;
    DWORD m_keyMap[5] = {0, 8, 32, 0, 0};
    static constexpr DWORD kDefaultKeyMap[5] = {0, 8, 32, 0, 0};

    UINT m_nObjectFormat = 0;
    UINT m_nAttributeFormat = 0;

protected:
    // Registry key, title, folders, profile and preferences, hidden words.
    void InitProfile();
    // The preferences and the hidden words of -x.
    void LoadProfileSettings();
    BOOL CreateDocumentAndFrame();

    // ---- the start (the skeleton's order) ----
    // The preferences, the XML parser, the editor library.
    bool InitProgram() override;
    bool CreateMainWindow() override;
    // Maximised as the placement says.
    void ShowMainWindow() override;
    // The connections, the editing session, the map to open.
    void StartProgram() override;
    // The box of a sibling that could not be started, naming its path.
    void OnProgramNotStarted(unsigned nTool, const CString& strProgram, const CString& strPath) override;

    afx_msg void OnLogOn();
    afx_msg void OnUpdateLogOn(CCmdUI* pCmdUI);
    afx_msg void OnUpdateLogOff(CCmdUI* pCmdUI);
    afx_msg void OnLogOff();
    afx_msg void OnLaunchSysdesk();
    afx_msg void OnLaunchMapwright();
    afx_msg void OnLaunchFlowwright();
    afx_msg void OnLaunchBowright();
    afx_msg void OnLaunchRelwright();
    // Help Index and Documentation are the skeleton's (OnHelpKey, OnHelpDocumentation).
    afx_msg void OnDeleteMaps();
    DECLARE_MESSAGE_MAP()

private:
    CCmdLineInfoMap m_cmdInfo;
    CZTHBXServer m_server;
    bool m_bEditorStarted = false;
};

} // namespace mapwright
