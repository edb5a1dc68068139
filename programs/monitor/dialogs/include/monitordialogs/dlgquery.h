// The failed-event query of one connector: what to query by (point of
// failure, event type or both), the entries the server offers, a named time
// range or explicit dates, counting and listing the failed flows (listing
// opens the resolution dialog), and named stored queries in the user's
// profile.
#pragma once

#include <monitordialogs/monitordialogs_export.h>
#include <monitordialogs/querydates.h>

#include <monitor/ceventinfo.h>

#include <afx/cdialog.h>
#include <afx/clistctrl.h>
#include <afx/cstring.h>

#include <memory>
#include <vector>

class SECPopupCalendar;

namespace monitor {

class CRZServer;
class CRZObj;
class CDlgResubmitEvents;

// One stored query.
struct MONITORDIALOGS_EXPORT CStoredQuery {
    CString m_name;
    CString m_queryText;
    CString m_timeRange;
    int m_dayCount = 2;
    std::vector<CPointEventType> m_rows;
};

// The stored queries of one server and connector in the profile. Every
// stored query sits under the one section "FailedEventsQueries"; names and
// keys are escaped, so a name holding the separator '@' or a path
// separator is kept whole.
class MONITORDIALOGS_EXPORT CStoredQueries {
public:
    static constexpr const char* kSection = "FailedEventsQueries";

    explicit CStoredQueries(const CString& queryKey) : m_key(queryKey) {}
    // A name the profile cannot hold beside the lists of the key (empty, or
    // one of "PointsBOs", "Time", "nDays").
    static bool IsReservedName(const CString& name);
    // A name that is empty once its trailing blanks are gone.
    static bool IsEmptyName(const CString& name);
    std::vector<std::unique_ptr<CStoredQuery>> Load() const;
    void Save(const std::vector<const CStoredQuery*>& queries) const;

    static CString Escape(const CString& text);
    static CString Unescape(const CString& text);

private:
    CString m_key;
};

class MONITORDIALOGS_EXPORT DlgQuery : public CDialog {
public:
    DlgQuery(CRZServer* server, CRZObj* connector, CWnd* pParent = nullptr);
    ~DlgQuery() override;

    INT_PTR DoModal() override;
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    // "Get Flows".
    void OnOK() override;
    // Closing while a request waits gives the wait up.
    void OnCancel() override;

    // The query-by list after a mode change (0 point, 1 event type, 2 both).
    void FillQueryBy();
    // The selected rows and filter text from the list's selection.
    void BuildSelection();
    void RefreshQueryText();
    // The filter text followed by the time condition of the dates in use.
    CString ComposeQueryText(const CString& filter) const;
    void ApplyRange(const CString& name, bool fromList);
    void ApplyStored(const CStoredQuery& query);
    CString QueryKey() const;
    void WriteStoredQueries();

    CRZServer* m_server;
    CRZObj* m_connector;
    CEventTableColumns m_columns;
    int m_mode = 2;
    std::vector<std::unique_ptr<CPointEventType>> m_offered;
    std::vector<std::unique_ptr<CPointEventType>> m_selected;
    CString m_filterText;
    CString m_queryText;
    CQueryDate m_start, m_end;
    bool m_startSet = false, m_endSet = false;
    CString m_timeRange;
    int m_dayCount = 2;
    CString m_months[13];
    std::vector<std::unique_ptr<CStoredQuery>> m_stored; // the stored list's item data
    CListCtrl m_byList;
    CListCtrl m_rangeList;
    CListCtrl m_storedList;
    CDlgResubmitEvents* m_resubmitDialog = nullptr;
    bool m_initialised = false;
    bool m_haveManager = false;

protected:
    DECLARE_MESSAGE_MAP()
    afx_msg void OnMode();
    afx_msg void OnByChanged(NMHDR* pNMHDR, LRESULT* pResult);
    afx_msg void OnByColumnClick(NMHDR* pNMHDR, LRESULT* pResult);
    afx_msg void OnRangeChanged(NMHDR* pNMHDR, LRESULT* pResult);
    afx_msg void OnStoredChanged(NMHDR* pNMHDR, LRESULT* pResult);
    afx_msg void OnStoredDoubleClick(NMHDR* pNMHDR, LRESULT* pResult);
    afx_msg void OnUseCalendars();
    afx_msg void OnUseStored();
    afx_msg void OnGetNumber();
    afx_msg void OnSaveQuery();
    afx_msg void OnClearStart();
    afx_msg void OnClearEnd();
    afx_msg void OnSelectStart();
    afx_msg void OnSelectEnd();
    afx_msg void OnTimeEdit();
    afx_msg void OnDayCount();
    afx_msg void OnClose();
    afx_msg LRESULT OnCalendarSelected(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnCalendarCancelled(WPARAM wParam, LPARAM lParam);

public:
    // The drop-down calendar of "Select Date" while it is open, else null.
    SECPopupCalendar* GetOpenCalendar() const;

private:
    void Layout(bool calendarsBefore);
    void ShowDates();
    void ApplyTimeEdits();
    bool ReadNumber(int id, int low, int high, int& value) const;
    void SelectDate(bool start);
    CStoredQuery* SelectedStored();
    void AddStoredItem(std::unique_ptr<CStoredQuery> query);
    CString RangeText(bool start) const;
    void CloseCalendar();
    bool m_calendars = false;
    bool m_useStored = false;
    bool m_busy = false; // a count or list request waits for the server
    std::unique_ptr<SECPopupCalendar> m_pCalendar;
    bool m_calendarForStart = true;
};

} // namespace monitor
