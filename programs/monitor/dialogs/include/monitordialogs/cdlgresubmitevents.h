// The resolution of failed events: the list a failed-event query returned,
// submitted again (with a flow trace level), refreshed and submitted, or
// discarded; an event leaves the list only when the server took the action.
// Also the trace-level question.
#pragma once

#include <monitordialogs/monitordialogs_export.h>

#include <afx/ccombobox.h>
#include <afx/cdialog.h>
#include <afx/clistctrl.h>

#include <functional>
#include <vector>

namespace monitor {

class CEventInfo;
class CRZServer;
class CRZObj;
class DlgQuery;

class MONITORDIALOGS_EXPORT CAskTraceLevel : public CDialog {
public:
    explicit CAskTraceLevel(CWnd* pParent = nullptr);

    BOOL OnInitDialog() override;
    void OnOK() override;

    CComboBox m_combo;
    int m_level = 0;
    BOOL m_applyToAll = FALSE;
};

class MONITORDIALOGS_EXPORT CDlgResubmitEvents : public CDialog {
public:
    // Takes the records; the list's items own them from the opening on.
    CDlgResubmitEvents(DlgQuery* query, std::vector<CEventInfo*> events, CRZServer* server, CRZObj* connector,
                       CWnd* pParent = nullptr);
    ~CDlgResubmitEvents() override;

    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    void OnCancel() override;

    // The server's answer that means it took a resubmission.
    static constexpr int kResubmitTaken = 2;

    // The text an event shows in a column of the list.
    CString ColumnText(const CEventInfo& event, int column) const;

    CListCtrl m_list;
    int m_fixedColumns = 0;
    int m_columns = 0;

protected:
    DECLARE_MESSAGE_MAP()
    afx_msg void OnDestroy();
    afx_msg void OnItemChanged(NMHDR* pNMHDR, LRESULT* pResult);
    afx_msg void OnColumnClick(NMHDR* pNMHDR, LRESULT* pResult);
    afx_msg void OnSubmit();
    afx_msg void OnRefreshSubmit();
    afx_msg void OnDiscard();
    afx_msg void OnDisplayAll();
    afx_msg void OnSize(UINT nType, int cx, int cy);

private:
    CEventInfo* EventOf(int item);
    void DeleteItem(int item);
    void UpdateButtons();
    // Runs action on each selected event; an event the action took leaves
    // the list and the walk starts again from the first selected one.
    void ForEachSelected(const std::function<int(CEventInfo&)>& action);

    DlgQuery* m_query;
    std::vector<CEventInfo*> m_events; // until the list owns them
    CRZServer* m_server;
    CRZObj* m_connector;
    bool m_initialised = false;
    bool m_busy = false; // an action waits for the server: another waits its turn
    CSize m_buttonSize;
};

} // namespace monitor
