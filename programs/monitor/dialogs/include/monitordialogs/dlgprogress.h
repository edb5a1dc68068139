// The operation-in-progress window a collaboration shows while its stop
// runs, and the current flows of a collaboration with their outstanding
// requests.
#pragma once

#include <monitordialogs/monitordialogs_export.h>

#include <afx/cdialog.h>
#include <afx/clistctrl.h>
#include <afx/cstring.h>

#include <functional>
#include <vector>

namespace monitor {

class CRZColObj;

// Modeless and hidden at first. Watch shows it while a collaboration's stop
// runs and hides it when the operation thread has ended, whether the unload
// succeeded or failed, so a failed stop never leaves it on screen.
class MONITORDIALOGS_EXPORT DlgControlThread : public CDialog {
public:
    explicit DlgControlThread(CWnd* pParent = nullptr);
    ~DlgControlThread() override;

    // Creates the hidden window.
    BOOL CreateHidden();
    // mode 1 stop (shown), 0 shut down (kept hidden); null: the operation is over.
    void Attach(CRZColObj* collaboration);
    int HasThread() const { return m_attached != nullptr ? 1 : 0; }

    int m_mode = 1;
    // Told when the window shows for a collaboration (its name) and when it
    // hides again (an empty name).
    std::function<void(const CString&)> m_onChange;

protected:
    DECLARE_MESSAGE_MAP()
    afx_msg void OnTimer(UINT_PTR nIDEvent);

private:
    CRZColObj* m_attached = nullptr;
    UINT_PTR m_timer = 0;
};

struct MONITORDIALOGS_EXPORT CFlowRequest {
    CString m_destination;
    CString m_application;
    CString m_instance;
    CString m_businessObject;
    long long m_elapsedMs = 0;
};

struct MONITORDIALOGS_EXPORT CFlowThread {
    CString m_eventId;
    CString m_businessObject;
    long long m_elapsedMs = 0;
    std::vector<CFlowRequest> m_requests;
};

class MONITORDIALOGS_EXPORT DlgCollabThread : public CDialog {
public:
    // flows: a copy of the main frame's flows list taken under its lock.
    DlgCollabThread(const CString& collaboration, std::vector<CFlowThread> flows, int thresholdHours,
                    int thresholdMinutes, CWnd* pParent = nullptr);

    BOOL OnInitDialog() override;

    // The text of a duration (the statistics views' own by default).
    std::function<CString(long long)> m_formatDuration;
    // Cleared when the window closes (the owning view's link).
    DlgCollabThread** m_ownerLink = nullptr;
    CListCtrl m_list;

protected:
    DECLARE_MESSAGE_MAP()
    afx_msg void OnSize(UINT nType, int cx, int cy);
    afx_msg void OnItemChanged(NMHDR* pNMHDR, LRESULT* pResult);
    afx_msg void OnClose();

private:
    void PutRequest(int item, const CFlowRequest& request);

    CString m_collaboration;
    std::vector<CFlowThread> m_flows;
    int m_hours;
    int m_minutes;
    bool m_initialised = false;
};

} // namespace monitor
