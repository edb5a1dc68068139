// CMainFrame: Mapwrightclassic's main frame: the server's business object
// tree beside the map canvas, both above the output pane, and the commands of the program: log on (the log-on dialog, the
// log-on itself off the window thread), open a map of the server (the
// open-map dialog of its names and versions; the list and the map read off
// the window thread, a silent server given up with one box), check the mapping actions (the
// result in the output pane), export as the XML map document.
#pragma once

#include <mapwrightclassicapp/mapwrightclassicapp_export.h>

#include <afx/cframewnd.h>
#include <afx/csplitterwnd.h>

#include <memory>

class CCmdUI;
class CPrintInfo;

namespace mapwrightclassic {

class CDebugController;
class CDlgEditBO;
class CObjMapBODef;
class CDlgCuecard;
class CDlgFind;
class CMapwrightclassicView;
class COutputView;
class CPaneWS;
class CServerTreeView;

class MAPWRIGHTCLASSICAPP_EXPORT CMainFrame : public CFrameWnd {
    DECLARE_DYNCREATE(CMainFrame)
public:
    CMainFrame();
    ~CMainFrame() override;

    // The workspace: the server's tree beside the map canvas (or the XML or
    // messages view shown in its place).
    CPaneWS* GetWorkspace() const;
    CMapwrightclassicView* GetCanvas() const;
    CServerTreeView* GetServerTree() const;
    COutputView* GetOutput() const;
    // The map debugger's side of the frame (cmainframe_debug.cpp).
    CDebugController* GetDebugger() const { return m_pDebug.get(); }

    afx_msg void OnLogOn();
    // Ends the session: debugging stops, the map's definitions let go of
    // the server, the server is logged off and the clipboard emptied (a
    // copy there names a definition of that server); the map stays open.
    afx_msg void OnLogOff();
    afx_msg void OnUpdateLogOff(CCmdUI* pCmdUI);
    // Asks for the printer and keeps it for the session.
    afx_msg void OnFilePrintSetup();
    afx_msg void OnOpenMap();
    afx_msg void OnCheck();
    afx_msg void OnExportXml();
    // The HTML map documentation (cmainframe_docs.cpp).
    afx_msg void OnDocumentation();
    // The compile-all dialog over the server's maps (cmainframe_docs.cpp).
    afx_msg void OnCompileAll();
    // Find (modeless, one at a time) and the links of the canvas's
    // selected attribute (cmainframe_docs.cpp).
    afx_msg void OnFind();
    afx_msg void OnAttributeLinks();
    afx_msg LRESULT OnFindClosed(WPARAM wParam, LPARAM lParam);
    CDlgFind* GetFind() const { return m_pFind; }
    CDlgCuecard* GetCueCard() const { return m_pCueCard; }
    // The map debugger's commands and messages (cmainframe_debug.cpp).
    afx_msg void OnDebugAttach();
    afx_msg void OnDebugDetach();
    afx_msg void OnDebugGo();
    afx_msg void OnDebugStepOver();
    afx_msg void OnDebugToggleBreakpoint();
    afx_msg void OnDebugBreakpoints();
    afx_msg void OnWatchMapObjects();
    afx_msg void OnDebugTestRun();
    afx_msg void OnWatchReturnedObjects();
    afx_msg LRESULT OnOutputString(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnTestRunDone(WPARAM wParam, LPARAM lParam);
    afx_msg void OnTimer(UINT_PTR nIDEvent);
    afx_msg LRESULT OnDebugEvent(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnRefreshInputs(WPARAM wParam, LPARAM lParam);
    // The options sheet over the stored preferences.
    afx_msg void OnOptions();
    afx_msg void OnViewWorkspace();
    afx_msg void OnUpdateViewWorkspace(CCmdUI* pCmdUI);
    afx_msg void OnViewXml();
    afx_msg void OnUpdateViewXml(CCmdUI* pCmdUI);
    afx_msg void OnViewMessages();
    afx_msg void OnUpdateViewMessages(CCmdUI* pCmdUI);
    // The code window and the test business object editor of the canvas's
    // selected row, the help pages (cmainframe_code.cpp).
    afx_msg void OnCodeWindow();
    afx_msg void OnEditTestObject();
    afx_msg void OnHelpPage();
    afx_msg void OnHelpApiPage();
    // The page of the program's help folder through the desktop's opener;
    // false (after message 349) when it could not be opened.
    static bool OpenHelpPage(const CString& strPage);
    // Closes the code windows and test business object editors (their rows
    // go when another map is read).
    // ... and the test objects of the frames showing pDoc (its map goes).
    static void CloseRowWindows(CDocument* pDoc);
    // The editor open for the slot's definition, or null.
    static CDlgEditBO* GetTestObjectEditor(const CObjMapBODef* pDef);
    // The slot's instance editor (one a slot, whichever command opens it):
    // the one open brought forward, else a new one (mode 1 edits the test
    // object, 0 shows the slot's current instance: the debugger's at its
    // halt, else the test object); null when it could not be made. What
    // the canvas's caption menus open (the opener the frame registers).
    CDlgEditBO* OpenInstanceEditor(CObjMapBODef& def, int nMode);
    // The editors of the view mode show the slot's instance anew (the
    // debugger read its variables again, or dropped them).
    static void RefreshInstanceEditors();

    // The frame with its menu, to which the code window's and the help's
    // menus are added.
    BOOL LoadFrame(UINT nIDResource, DWORD dwDefaultStyle = WS_OVERLAPPEDWINDOW | FWS_ADDTOTITLE,
                   CWnd* pParentWnd = nullptr, CCreateContext* pContext = nullptr) override;

protected:
    BOOL OnCreateClient(LPCREATESTRUCT lpcs, CCreateContext* pContext) override;
    afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct);
    DECLARE_MESSAGE_MAP()

private:
    // The canvas's instance editor opener and expression builder
    // (cmainframe_code.cpp).
    static void RegisterCanvasHooks();
    CSplitterWnd m_splitter; // the workspace above the output pane
    std::unique_ptr<CDebugController> m_pDebug;
    // The printer Print Setup chose (shared: its type stays out of this header).
    std::shared_ptr<CPrintInfo> m_pPrintSetup;
    CDlgFind* m_pFind = nullptr;       // deletes itself when it closes
    CDlgCuecard* m_pCueCard = nullptr; // a child of the canvas, goes with it
    // Adds the code window's and the help's menus to the frame's menu.
    void AddCodeCommands();
};

} // namespace mapwrightclassic
