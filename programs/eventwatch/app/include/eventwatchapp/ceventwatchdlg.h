// CEventwatchDlg: the failed-event console, a dialog on one server object (a
// collaboration, a connector or the whole server). The selection and time
// range pages build the query; Get Events asks the server (again only when
// the query, the server's count or a waiting event shown calls for it), the
// filter page narrows the answer, and the grid shows it; queries are stored
// under names per server in the registry, the list saved or printed;
// the selected rows are resubmitted, discarded or cancelled, and a row
// leaves the grid only when the server took its event. Every call to the
// server runs off the window thread while the window serves its events;
// while the server watch finds the server silent, calls fail at once.
#pragma once

#include <eventwatchapp/eventwatchapp_export.h>
#include <eventwatchapp/cdlgflowtracelevel.h>
#include <eventwatchapp/ceventinfodlg.h>
#include <eventwatchapp/ceventwatchgrid.h>

#include <eventwatchcore/cstoredqueries.h>

#include <afx/ccombobox.h>
#include <afx/cdialog.h>
#include <afx/clist.h>
#include <afx/cmenu.h>
#include <afx/ctabctrl.h>

#include <array>
#include <functional>
#include <memory>
#include <vector>

namespace srvlink {
class CEventInfo;
class CRZObj;
class CRZServer;
} // namespace srvlink

namespace suite {
class CAnswerWatch;
} // namespace suite

namespace eventwatch {

class CBODlg;
class CEventFilterDlg;
class CEventTimeDlg;

// Posted to the console by the server watch: wParam 1 the server answers
// again, 0 it is silent.
constexpr UINT WM_EVENTWATCH_SERVER = 0x0400 + 30;

class EVENTWATCHAPP_EXPORT CEventwatchDlg : public CDialog {
public:
    // The operations on the selected events.
    enum class Operation { Resubmit, RefreshResubmit, Discard, CancelWaiting };

    // pObject: the object watched (its server answers the calls); nKind its
    // kind; pPrefs the preferences the operations read (not owned).
    CEventwatchDlg(srvlink::CRZObj* pObject, int nKind, CUserPref* pPrefs, CWnd* pParent = nullptr);
    ~CEventwatchDlg() override;

    // The commands, also for a test.
    void OnGetEvents();
    // The number of events the query finds, -1 when the call failed.
    int CountEvents();
    void OnCountEvents();
    void OnNewQuery();
    void RunOperation(Operation operation);
    void OnSelectAll();
    void OnWordWrap();
    void OnToggleDescription();

    CEventwatchGrid& GetGrid() { return m_grid; }
    CEventInfoDlg* GetSelectionPage() { return m_pSelectionPage.get(); }
    CEventTimeDlg* GetTimePage() { return m_pTimePage.get(); }
    CEventFilterDlg* GetFilterPage() { return m_pFilterPage.get(); }
    // The query pages by tab: 0 selection, 1 time range, 2 filter.
    void ShowPage(int nPage);

    // ---- stored queries (per server, in the registry) ----
    // Stores the pages and the limit under strName (a name in any letter
    // case replaces that query); false with one box when the name cannot
    // be used.
    bool SaveQueryAs(const CString& strName);
    // Loads the stored query of that name into the pages; false when there
    // is none.
    bool SelectQuery(const CString& strName);
    bool DeleteQuery(const CString& strName);
    // The stored queries read again from the registry (a damaged one is
    // told and skipped).
    void LoadQueries();
    const std::vector<StoredQuery>& GetQueries() const { return m_queries; }
    // The registry key of the stored queries of this console's server.
    CString GetQueriesKey() const;

    // ---- the event list ----
    // The grid with its header row as text (UTF-8, CR LF); false with one
    // box when the file cannot be written.
    bool SaveList(const CString& strPath);
    // The grid printed in landscape, the header row on every page, after
    // the print question (the print dialog, whose PDF choice writes the
    // file); false when it was cancelled or nothing could be printed.
    bool PrintList();

    // ---- the business object window ----
    // The business object of the event in grid row nRow (from 1) in the
    // one business object window (opened when it is not); the row becomes
    // the grid's only selected row. False when the dump could not be read.
    bool ShowEventRow(int nRow);
    CBODlg* GetBusinessObjectWindow() const { return m_pBODlg; }
    // The server formatter's dump of an event's business object (read from
    // the server first when it is not loaded); empty when it failed.
    CString DumpOf(srvlink::CEventInfo* pEvent);
    const std::vector<srvlink::CEventInfo*>& GetShown() const { return m_shown; }
    int GetEventCount() const { return static_cast<int>(m_events.GetCount()); }
    bool HasWaitingEvent() const;
    CString GetQueryDescription() const { return m_strDescription; }
    bool IsServerSilent() const { return m_bServerSilent; }
    // The limit: choice 0 all events, 1 at most nCount.
    void SetLimit(int nChoice, int nCount);
    // The trace level question, kept between questions.
    CDlgFlowTraceLevel& GetTraceLevelDialog() { return m_traceLevel; }

    // Runs work (a call to the server) on a thread of its own while the
    // window serves its events; false when it did not run to its end or
    // the server is known to be silent. work must own what it touches.
    bool RunServerCall(std::function<void()> work);
    // While the console is open, a watch asks the server once a second
    // whether it still answers (threads of its own) and tells the console
    // of each change (WM_EVENTWATCH_SERVER). Off unless enabled before
    // the console opens.
    void EnableServerWatch(bool bEnable) { m_bWatchServer = bEnable; }

protected:
    BOOL OnInitDialog() override;
    BOOL PreTranslateMessage(MSG* pMsg) override;
    void OnOK() override {}
    void OnCancel() override {}
    afx_msg void OnClose();
    afx_msg void OnSize(UINT nType, int cx, int cy);
    afx_msg void OnDestroy();
    afx_msg LRESULT OnQueryChanged(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnGridSelChanged(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnServerState(WPARAM wParam, LPARAM lParam);
    // The data manager's notice that a server's session ended (lParam the
    // server): for this console's server, one box, and the console closes.
    afx_msg LRESULT OnDisconnected(WPARAM wParam, LPARAM lParam);
    afx_msg void OnLimitChanged();
    afx_msg void OnResubmit();
    afx_msg void OnRefreshResubmit();
    afx_msg void OnDiscard();
    afx_msg void OnCancelWaiting();
    afx_msg void OnCloseCommand();
    afx_msg void OnAbout();
    afx_msg void OnTabChanged(NMHDR* pNotify, LRESULT* pResult);
    afx_msg void OnSaveQueryAs();
    afx_msg void OnDeleteQuery();
    afx_msg void OnSelectQuery();
    afx_msg void OnSaveList();
    afx_msg void OnPrintList();
    afx_msg void OnShowBusinessObject();

public:
    // The grid drop-down preference (on without preferences) to the
    // selection and filter pages' choice grids.
    void ApplyChoicePreference();
    // The preferences (Ctrl+U): OK saves them, the time range page takes
    // the time format and the choice grids the drop-down; Cancel reads them
    // again.
    afx_msg void OnPreferences();
    // The selected event's error message in its dialog.
    afx_msg void OnShowError();
    // A collaboration chosen among the active ones: its diagnostics text.
    afx_msg void OnDiagnostics();
    // A collaboration chosen among all: its in-doubt transactions (a
    // collaboration that keeps no transactions is told so).
    afx_msg void OnInDoubt();

protected:
    afx_msg LRESULT OnBusinessObjectClosed(WPARAM wParam, LPARAM lParam);
    afx_msg void OnUpdateNeedsNotWaiting(CCmdUI* pCmdUI);
    afx_msg void OnUpdateNeedsWaiting(CCmdUI* pCmdUI);
    afx_msg void OnUpdateNeedsRows(CCmdUI* pCmdUI);
    afx_msg void OnUpdateWordWrap(CCmdUI* pCmdUI);
    DECLARE_MESSAGE_MAP()

private:
    srvlink::CRZServer* GetServer() const;
    void FreeEvents();
    void ApplyFilter();
    void ShowGrid(bool bShow);
    void UpdateButtons();
    bool SelectionHas(bool bWaiting) const;
    void ReadLimit();
    // The pages and the limit into a stored query, or back.
    void StoreInto(StoredQuery& query);
    bool LoadFrom(const StoredQuery& query);
    void SaveQueries();
    void FillQueryCombo();
    // The business objects of those events not loaded yet, off the window thread.
    void LoadBusinessObjects(const std::vector<srvlink::CEventInfo*>& events);
    // The grid's texts, header row first.
    std::vector<std::array<CString, 7>> GridLines();

    CEventwatchGrid m_grid;
    srvlink::CRZObj* m_pObject;
    int m_nKind;
    CUserPref* m_pPrefs;
    CString m_strServerName;
    // Every event of the last query (owned; freed through the server).
    CList<srvlink::CEventInfo*, srvlink::CEventInfo*> m_events;
    // The events the grid shows, in grid order (not owned).
    std::vector<srvlink::CEventInfo*> m_shown;
    std::unique_ptr<CEventInfoDlg> m_pSelectionPage;
    std::unique_ptr<CEventTimeDlg> m_pTimePage;
    std::unique_ptr<CEventFilterDlg> m_pFilterPage;
    CComboBox m_storedQueries;
    std::vector<StoredQuery> m_queries;
    CString m_strCurrentQuery;
    // The business object window while it is open (it deletes itself).
    CBODlg* m_pBODlg = nullptr;
    CTabCtrl m_tabs;
    CString m_strDescription;
    int m_nLimitChoice = 0;
    int m_nLimitCount = 25;
    bool m_bInitialised = false;
    bool m_bQueryModified = false;
    bool m_bServerSilent = false;
    bool m_bBatchRunning = false;
    bool m_bDisconnected = false;
    CDlgFlowTraceLevel m_traceLevel;
    HACCEL m_hAccel = nullptr;
    bool m_bWatchServer = false;
    std::unique_ptr<suite::CAnswerWatch> m_pWatch;
};

} // namespace eventwatch
