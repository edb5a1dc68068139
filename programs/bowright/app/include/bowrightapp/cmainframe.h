// CMainFrame: Bowright's main window: a multiple-document frame with its
// toolbar, the status bar, the results bar docked at the bottom (it stays
// hidden while lines are appended: AddResultLine shows it), the system bar
// with the browser of projects and definitions (made on its first showing),
// the commands on projects and on the browser's selection, closing every
// editor with one run of prompts, deleting a definition with its users, and
// the data managers' change notices.
#pragma once

#include <bowrightapp/bowrightapp_export.h>
#include <bowrightapp/csystemview.h>

#include <resultsview/cresultsframebars.h>
#include <resultsview/cresultsview.h>
#include <suiteapp/csuitemainframe.h>

#include <afx/carray.h>
#include <afx/cstring.h>
#include <toolkit/secmdiframewnd.h>

namespace srvlink2 {
class CRZBusObjDef;
}

namespace bowright {

class CBoBrowser;

class BOWRIGHTAPP_EXPORT CMainFrame : public suite::CSuiteMainFrame<SECMDIFrameWnd> {
    DECLARE_DYNCREATE(CMainFrame)
public:
    static constexpr UINT kToolbarId = 0xE800;
    static constexpr UINT kSecondToolbarId = 0xE805;
    static constexpr UINT kStatusBarId = 0xE801;

    CMainFrame();
    ~CMainFrame() override;

    // The message pane's text; empty shows the idle text.
    void SetStatusText(const CString& strText) { m_bars.SetStatusText(strText); }
    CString GetStatusText() { return m_bars.GetStatusText(); }
    // Shows the results bar, then: mode 1 empties it first (and keeps
    // emptying it for later mode 2 lines), mode 0 appends (and so do later
    // mode 2 lines), mode 2 does as the last choice said.
    void AddResultLine(const CString& strText, int nMode);
    // Shows the results bar and empties it.
    void ShowAndClearResults();
    CResultsView& GetResultsView() { return m_bars.GetResults(); }

    // The browser bar (made by ShowBrowser) and its browser; null before.
    CSystemView& GetSystemView() { return m_systemView; }
    CBoBrowser* GetBrowser();
    bool IsBrowserVisible();
    // Makes the browser bar on its first call (docked left), then shows it.
    void ShowBrowser();

    // The name dialog, then the definition of that name fetched or made in
    // the project (the dialog's project when the console is connected),
    // given the dialog's application information and opened. Null when
    // cancelled.
    srvlink2::CRZBusObjDef* NewDefinition(const CString& strProject, bool bProjectChoice);

    // Every editor's prompt in one run (Yes to all and No to all offered when
    // more than one is open); bOnlyStored without bAll skips the editors of
    // definitions neither loaded nor bound. False when the person cancelled.
    bool CloseAllDocuments(bool bAll, bool bOnlyStored);
    // Deletes the definition: its users listed (and, after OK, cleared of
    // it), its editors closed (bCloseFirst), the console told, the data
    // manager's copy dropped. False when cancelled or the console could not
    // be told (the definition then stays).
    bool DeleteDefinition(srvlink2::CRZBusObjDef* pDef, bool bCloseFirst);
    // Takes every attribute of the type strName out of each user (the later
    // ones move up a position) and saves or tells the user.
    void RemoveReferences(const CArray<CString, CString&>& users, const CString& strName, const CString& strProject);

    // The export of every definition of a project into one file (the
    // project chosen in the dialog, strPreset preselected); true when written.
    bool ExportProject(const CString& strPreset);
    // Closes the editors of stored definitions, then reads the local
    // project's definitions again: the stored ones are dropped (read anew
    // when next asked for), the others are handed to the application. False
    // when a prompt was cancelled.
    bool ReloadLocal();
    // The browser's node of the project refreshes itself.
    void RefreshProjectNode(const CString& strProject);

    // The grid column whose text was copied last (-1: none).
    int m_nLastCopiedColumn = -1;

protected:
    BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) override;
    afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct);
    afx_msg void OnClose();
    afx_msg void OnShowBrowser() { ShowBrowser(); }
    afx_msg void OnCloseAll() { CloseAllDocuments(true, false); }
    afx_msg void OnUpdateCloseAll(CCmdUI* pCmdUI);
    afx_msg void OnNewDefinition();
    afx_msg void OnUpdateNewDefinition(CCmdUI* pCmdUI);
    afx_msg void OnOpenSelected();
    afx_msg void OnOpenLocal();
    afx_msg void OnUpdateOpenLocal(CCmdUI* pCmdUI);
    afx_msg void OnUpdateOpenSelected(CCmdUI* pCmdUI);
    afx_msg void OnDelete();
    afx_msg void OnUpdateDelete(CCmdUI* pCmdUI);
    afx_msg void OnSecondToolbar();
    afx_msg void OnDiscoveryWizard();
    afx_msg void OnUpdateSecondToolbar(CCmdUI* pCmdUI);
    afx_msg void OnUpdateDisabled(CCmdUI* pCmdUI);
    afx_msg void OnImport();
    afx_msg void OnExportProject() { ExportProject(CString()); }
    afx_msg void OnUpdateExportProjectLocal(CCmdUI* pCmdUI);
    afx_msg void OnSaveAll();
    afx_msg void OnExport();
    afx_msg void OnUpdateExport(CCmdUI* pCmdUI);
    afx_msg LRESULT OnReloadLocal(WPARAM wParam, LPARAM lParam);
    // The console's watch: wParam 1 when it answers again, 0 when silent.
    afx_msg LRESULT OnConsoleChange(WPARAM wParam, LPARAM lParam);
    DECLARE_MESSAGE_MAP()

    LRESULT OnDataObjectNotice(suite::DataNotice eNotice, int nKind, srvlink2::CRZObj* pObject) override;
    LRESULT OnDataConnectionLost() override { return 0; }

private:
    void OnDefinitionCreated(srvlink2::CRZBusObjDef* pDef);
    void OnDefinitionDeleted(srvlink2::CRZBusObjDef* pDef);
    void OnDefinitionUpdated(srvlink2::CRZBusObjDef* pDef);

    CSystemView m_systemView;
    // The status bar and the results bar.
    CResultsFrameBars m_bars;
    bool m_bClearResults = false;
};

} // namespace bowright
