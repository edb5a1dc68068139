// The statistics views the frame switches to: the server's (connection
// cache, pools, queues), one collaboration's (figures, a scrolling graph of
// rate, queue and load with its scales, counters, long-running flows) and
// one connector's (times, totals, traffic, subscriptions); the resource bar
// of a connector's parallel agents docked below them (three gauges, three
// histories, the two classes' figures); the update-speed dialog. Each view
// puts the frame in its polling mode at its first update and copies the
// frame's last results on its own timer, at its interval; graphs and
// gauges each paint in one owner-drawn control, off screen, copied whole.
#pragma once

#include <monitorapp/monitorapp_export.h>
#include <monitorapp/statfigures.h>

#include <afx/cdialog.h>
#include <afx/cformview.h>
#include <afx/cgdiobject.h>
#include <afx/clistctrl.h>
#include <afx/cspinbuttonctrl.h>
#include <toolkit/secdialogbar.h>

#include <deque>
#include <vector>

namespace monitor {

class CMainFrame;
class CRZObj;
class DlgCollabThread;

// Updates per minute, 0 to 60 (0 stops the refresh).
class MONITORAPP_EXPORT DlgUpdateSpeed : public CDialog {
public:
    explicit DlgUpdateSpeed(CWnd* pParent = nullptr);
    BOOL OnInitDialog() override;
    void OnOK() override;
    int m_nValue = 1;

private:
    CSpinButtonCtrl m_spin;
};

// The dialog's value for an interval, and the interval for a value (0 for
// none): 60000 / n both ways.
MONITORAPP_EXPORT int UpdatesPerMinute(int nIntervalMs);

// Events and milliseconds of the last minute of polling time.
class MONITORAPP_EXPORT SumEvents {
public:
    void Add(long long nEvents, long long nMilliseconds);
    long long Events() const { return m_nEvents; }
    long long Milliseconds() const { return m_nMilliseconds; }

private:
    struct Entry {
        long long nEvents;
        long long nMilliseconds;
    };
    std::deque<Entry> m_entries;
    long long m_nEvents = 0;
    long long m_nMilliseconds = 0;
};

// What the three statistics views share: the frame, the session check, the
// interval and its timer, the update-speed command, the left click that
// fits the frame to the view.
class MONITORAPP_EXPORT CStatisticsView : public CFormView {
    DECLARE_DYNAMIC(CStatisticsView)
public:
    int GetInterval() const { return m_nInterval; }
    bool IsInitialised() const { return m_bInitialised; }
    // The frame's polls counted in the results the view last showed.
    int GetPollsShown() const { return m_nPollsShown; }
    // One refresh from the frame's last results, as the timer runs it.
    virtual void Refresh() = 0;
    // The lists (by a name) and the fields it shows, for the test log.
    virtual std::vector<std::pair<const char*, CListCtrl*>> Lists() = 0;
    virtual std::vector<int> Fields() const = 0;

protected:
    CStatisticsView(UINT nIDTemplate, int nMode);
    CMainFrame* Frame() const;
    // Takes the frame's interval for the mode, puts it in the mode and
    // hides the resource bar; false without a session.
    bool EnterPollMode();
    void StartTimer();
    void StopTimer();
    void FitFrame();
    // Background and text background of a list in the scroll-bar colour.
    static void ColourList(CListCtrl& list);

    afx_msg void OnTimer(UINT_PTR nIDEvent);
    afx_msg void OnDestroy();
    afx_msg void OnSize(UINT nType, int cx, int cy);
    afx_msg void OnLButtonUp(UINT nFlags, CPoint point);
    afx_msg void OnUpdateSpeed();
    DECLARE_MESSAGE_MAP()

    int m_nMode;
    int m_nInterval = 1000;
    UINT_PTR m_nTimer = 0;
    bool m_bInitialised = false;
    int m_nPollsShown = 0;
};

class MONITORAPP_EXPORT DlgServerState : public CStatisticsView {
    DECLARE_DYNCREATE(DlgServerState)
public:
    DlgServerState();
    void OnInitialUpdate() override;
    void Refresh() override;
    std::vector<std::pair<const char*, CListCtrl*>> Lists() override;
    std::vector<int> Fields() const override;

    CListCtrl m_pools;
    CListCtrl m_queues;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
};

class MONITORAPP_EXPORT DlgCOState : public CStatisticsView {
    DECLARE_DYNCREATE(DlgCOState)
public:
    static constexpr int kMaxSamples = 201;

    struct Element {
        double inProgress = 0;
        double queued = 0;
        double processed = 0;
        double executionTime = 0;
        double rate = 0;
        double currentTime = 0;
    };

    DlgCOState();
    ~DlgCOState() override;
    void OnInitialUpdate() override;
    void Refresh() override;
    std::vector<std::pair<const char*, CListCtrl*>> Lists() override;
    std::vector<int> Fields() const override;
    // The figures of one tick from the frame's copy (the timer's step 3).
    void UpdateFigures(const CollaborationStatistics& figures);

    CRZObj* m_pCollaboration = nullptr;
    CString m_strName;
    CListCtrl m_flows;
    CListCtrl m_counters;
    std::deque<Element> m_history; // oldest first
    SumEvents m_window;
    double m_highestRate = 1.0;
    double m_highestQueue = 1.0;
    double m_loadScale = 1.0;
    double m_currentRate = 0;
    int m_nGridPhase = -5;
    int m_nHours = 0;
    int m_nMinutes = 0;
    CString m_strMeanTime;
    DlgCollabThread* m_pDetails = nullptr;
    CSpinButtonCtrl m_hoursSpin;
    CSpinButtonCtrl m_minutesSpin;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    afx_msg void OnDestroy();
    afx_msg void OnDetails();
    afx_msg void OnDrawItem(int nIDCtl, LPDRAWITEMSTRUCT lpDrawItemStruct);
    afx_msg HBRUSH OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor);
    afx_msg void OnListChanged(UINT nId, NMHDR* pNotify, LRESULT* pResult);
    DECLARE_MESSAGE_MAP()

private:
    void DrawGraph(CDC& dc, int w, int h);
    void DrawScales(CDC& dc, int w, int h);
    CFont m_verticalFont;
    CFont m_labelFont;
};

class MONITORAPP_EXPORT DlgConnectorStateMonitor : public CStatisticsView {
    DECLARE_DYNCREATE(DlgConnectorStateMonitor)
public:
    DlgConnectorStateMonitor();
    void OnInitialUpdate() override;
    void Refresh() override;
    std::vector<std::pair<const char*, CListCtrl*>> Lists() override;
    std::vector<int> Fields() const override;
    // The start time as shown: "<long date> <time>  <zone's name>".
    static CString FormatStartTime(const CString& strRaw);

    CListCtrl m_traffic;
    CListCtrl m_subscriptions;
    CString m_strApplication;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    afx_msg void OnDestroy();
    DECLARE_MESSAGE_MAP()
};

// The bottom bar of a connector's parallel agents.
class MONITORAPP_EXPORT CDlgConnectorResource : public SECDialogBar {
    DECLARE_DYNCREATE(CDlgConnectorResource)
public:
    static constexpr int kMaxSamples = 151;
    struct Sample {
        int usageCall, usageEvent, parallelDegree, allocationCall, allocationEvent;
    };

    CDlgConnectorResource();
    // The frame's figures in, a sample appended, the drawings invalidated;
    // 1 when it ran.
    LRESULT Refresh();

    ConnectorStatistics m_figures;
    std::deque<Sample> m_history; // oldest first
    int m_nGridPhase = 0;

protected:
    afx_msg LRESULT OnRefresh(WPARAM wParam, LPARAM lParam);
    afx_msg void OnDrawItem(int nIDCtl, LPDRAWITEMSTRUCT lpDrawItemStruct);
    DECLARE_MESSAGE_MAP()

private:
    void DrawGauge(CDC& dc, const CRect& rect, int nCtl);
    void DrawHistory(CDC& dc, const CRect& rect, int nCtl);
    CFont m_font;
};

// Opens the statistics of a collaboration or a connector of the session
// (the document keeps it, the frame switches, the title names it) once the
// caller's handler has returned.
MONITORAPP_EXPORT void ShowStatisticsOf(CRZObj* pObject);

// For the test log (after a refresh of the view when bRefresh is set):
// "statrow\t<list>\t<cells>..." for each row of the
// active statistics view's lists, "statfield\t<id>\t<text>" for its fields,
// "barfield\t<id>\t<text>" for the resource bar's while it is shown.
MONITORAPP_EXPORT void NoteStatistics(bool bRefresh);

} // namespace monitor
