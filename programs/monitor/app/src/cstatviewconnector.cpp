// A connector's statistics view: its start and up time, the totals of
// requests received and events sent, the traffic by business object and
// its subscriptions, copied from the frame's last poll on the view's timer.
#include <monitorapp/cstatviews.h>

#include <monitorapp/cmainframe.h>
#include <monitorapp/cmonitorapp.h>
#include <monitorapp/cmonitordoc.h>
#include <monitorapp/formatuptime.h>

#include "apptestfixture_p.h"
#include "monitorres.h"

#include <monitor/crzconnector.h>

#include <utils/resourcedll.h>

#include <afx/cdataexchange.h>

namespace monitor {

// Shows a connector's polled totals, traffic and subscriptions, rewriting all of them at each
// refresh from one copy of the frame's figures. Set-up builds the list columns, has the connector
// read its resources again, may show the frame's resource bar and starts the timer last. Teardown
// stops the timer and hides the bar, but only where m_bInitialised says that set-up ran to its
// end.
IMPLEMENT_DYNCREATE(DlgConnectorStateMonitor, CStatisticsView)

BEGIN_MESSAGE_MAP(DlgConnectorStateMonitor, CStatisticsView)
    ON_WM_DESTROY()
END_MESSAGE_MAP()

DlgConnectorStateMonitor::DlgConnectorStateMonitor() : CStatisticsView(IDD_CONNECTOR_STATS, 4) {}

void DlgConnectorStateMonitor::DoDataExchange(CDataExchange* pDX)
{
    CStatisticsView::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_CN_TRAFFIC, m_traffic);
    DDX_Control(pDX, IDC_CN_SUBSCRIPTIONS, m_subscriptions);
}

std::vector<std::pair<const char*, CListCtrl*>> DlgConnectorStateMonitor::Lists()
{
    return {{"traffic", &m_traffic}, {"subscriptions", &m_subscriptions}};
}

std::vector<int> DlgConnectorStateMonitor::Fields() const
{
    return {IDC_CN_APPLICATION, IDC_CN_START, IDC_CN_UPTIME, IDC_CN_RECEIVED, IDC_CN_SENT};
}

// The namespace must be named in the call: FormatStartTime alone would find this method and call
// it without end.
CString DlgConnectorStateMonitor::FormatStartTime(const CString& strRaw)
{
    return monitor::FormatStartTime(strRaw);
}

void DlgConnectorStateMonitor::OnInitialUpdate()
{
    CStatisticsView::OnInitialUpdate();
    CMonitorApp* pApp = CMonitorApp::Get();
    CMainFrame* pFrame = Frame();
    // Without application, server or frame nothing is set up, and since m_bInitialised stays unset
    // OnDestroy leaves the resource bar alone.
    if (pApp == nullptr || pApp->GetServer() == nullptr || pFrame == nullptr)
        return;
    CWaitCursor wait;
    EnterPollMode();
    CMonitorDoc* pDoc = pFrame->GetMonitorDoc();
    // Null when the document has no connector or one of another class; the lists are still set up
    // then, only the resource steps are skipped.
    auto* pConnector = pDoc != nullptr ? dynamic_cast<CRZConnector*>(pDoc->GetConnector()) : nullptr;
    // Once, as the view opens, the connector's resources are read again.
    if (pConnector != nullptr)
        pConnector->RefreshResources();
    ColourList(m_traffic);
    ColourList(m_subscriptions);
    CRect client;
    m_subscriptions.GetClientRect(&client);
    const int w = client.Width();
    m_subscriptions.InsertColumn(0, DllLoadString(IDS_COL_COLLABORATION), LVCFMT_CENTER, w / 2 - 2);
    m_subscriptions.InsertColumn(1, DllLoadString(IDS_BO_VERB_COL), LVCFMT_CENTER, w / 2 - 2);
    // Business object, requests received, events sent.
    m_traffic.InsertColumn(0, DllLoadString(IDS_TRAFFIC_BO), LVCFMT_CENTER, w / 3 - 2);
    m_traffic.InsertColumn(1, DllLoadString(IDS_TRAFFIC_EVENTS), LVCFMT_CENTER, w / 3 - 2);
    // Inserted at 1 as well, which moves the events to column 2. The order is then object,
    // requests, events, as Refresh expects when it writes row[0] to column 1 and row[1] to column
    // 2.
    m_traffic.InsertColumn(1, DllLoadString(IDS_TRAFFIC_REQUESTS), LVCFMT_CENTER, w / 3 - 2);
    for (int k = 0; k < 3; ++k)
        m_traffic.SetColumnWidth(k, w / 3 - 2);
    // The bar is shown only if the first resource entry has a number above 1 and the agent is
    // running or paused. The agent's state is compared as displayed text, ignoring case, so these
    // resource strings must match what GetAgentStateText returns.
    if (pConnector != nullptr && !pConnector->GetResourceTable().empty() &&
        pConnector->GetResourceTable().front().number > 1 &&
        (pConnector->GetAgentStateText().CompareNoCase(DllLoadString(IDS_AGENT_RUNNING)) == 0 ||
         pConnector->GetAgentStateText().CompareNoCase(DllLoadString(IDS_AGENT_PAUSED)) == 0)) {
        // The flag is set before the message is sent, here and in OnDestroy, so that it already
        // holds when the frame handles the message.
        pFrame->SetResourceBarShown(true);
        pFrame->SendMessage(WM_MONITOR_RESOURCE_BAR, 0, 0);
    }
    FitFrame();
    m_bInitialised = true;
    StartTimer();
    apptest::Note("statview", "DlgConnectorStateMonitor");
}

void DlgConnectorStateMonitor::OnDestroy()
{
    if (m_bInitialised) {
        StopTimer();
        if (CMainFrame* pFrame = Frame()) {
            pFrame->SetResourceBarShown(false);
            pFrame->SendMessage(WM_MONITOR_RESOURCE_BAR, 0, 0);
        }
    }
    CStatisticsView::OnDestroy();
}

void DlgConnectorStateMonitor::Refresh()
{
    CMainFrame* pFrame = Frame();
    if (pFrame == nullptr)
        return;
    // The subscriptions are copied, not taken out of the frame: a refresh
    // without a poll since the last shows them still.
    const ConnectorStatistics figures = pFrame->CopyConnectorStatistics();
    // The one field that comes from the view itself and not from the polled figures.
    SetDlgItemText(IDC_CN_APPLICATION, m_strApplication);
    SetDlgItemText(IDC_CN_START, FormatStartTime(figures.strStartTime));
    SetDlgItemText(IDC_CN_RECEIVED, figures.strTotalRequests);
    SetDlgItemText(IDC_CN_UPTIME, figures.strUpTime);
    SetDlgItemText(IDC_CN_SENT, figures.strTotalEvents);
    m_traffic.DeleteAllItems();
    int nItem = 0;
    // Column 0 holds the name, so value k goes to column k + 1; a row with fewer values leaves
    // cells blank. No test of nPolls is needed as in DlgCOState::Refresh, since no figure is
    // summed up from one refresh to the next.
    for (const auto& [name, row] : figures.traffic) {
        m_traffic.InsertItem(nItem, name.c_str());
        for (int k = 0; k < 2 && k < static_cast<int>(row.size()); ++k)
            m_traffic.SetItemText(nItem, k + 1, row[static_cast<size_t>(k)]);
        ++nItem;
    }
    m_subscriptions.DeleteAllItems();
    nItem = 0;
    for (const auto& [collaboration, busObj] : figures.subscriptions) {
        m_subscriptions.InsertItem(nItem, collaboration);
        m_subscriptions.SetItemText(nItem, 1, busObj);
        ++nItem;
    }
    CString strNote;
    m_nPollsShown = figures.nPolls;
    strNote.Format("DlgConnectorStateMonitor\t%d", figures.nPolls);
    apptest::Note("statrefresh", strNote);
}

} // namespace monitor
