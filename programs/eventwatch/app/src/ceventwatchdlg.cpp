/*
 * Runs the console window: it builds a query from three pages, fetches failed events from the
 * server, shows them in a grid and resubmits, discards or cancels the selected ones. m_events owns
 * the fetched events, while m_shown holds pointers to those that pass the filter and the limit, in
 * grid order, so grid row n is m_shown[n - 1]. Calls made through RunServerCall run off the window
 * thread and may outlive the method that started them, so their data travels in copies and shared
 * pointers. Changes on the pages come back through OnQueryChanged, which rebuilds the description.
 * Stored queries live in the registry under a key derived from the server name.
 */
#include <eventwatchapp/ceventwatchdlg.h>
#include <eventwatchapp/eventtexts.h>

#include "eventwatchres.h"

#include <eventwatchapp/cbodlg.h>
#include <eventwatchapp/cdlgindoubttrans.h>
#include <eventwatchapp/cdlgvaluestring.h>
#include <eventwatchapp/ceventwatchapp.h>
#include <eventwatchapp/csmalldialogs.h>
#include <eventwatchapp/ceventfilterdlg.h>
#include <eventwatchapp/ceventtimedlg.h>

#include <eventwatchcore/ceventbatch.h>
#include <eventwatchcore/cfiltermodel.h>
#include <eventwatchcore/cmemstream.h>

#include <qvcommon/statuswindow.h>
#include <srvlink/ceventinfo.h>
#include <srvlink/chbxdatamanager.h>
#include <srvlink/crzglobal.h>
#include <srvlink/crzobj.h>
#include <adapterkit/businessobject.h>
#include <srvlink/crzbusobjdef.h>
#include <srvlink/crzcolobj.h>
#include <srvlink/crzserver.h>
#include <srvlink/reporter.h>
#include <utils/textconv.h>

#include <afx/afxres.h>
#include <afx/cfiledialog.h>
#include <afx/ccmdtarget.h>
#include <afx/ccmdui.h>
#include <afx/cmenu.h>
#include <afx/crect.h>
#include <afx/cwinapp.h>
#include <afx/msgbox.h>
#include <afx/winmsg.h>
#include <afx/winstyles.h>

#include <suiteprogramcore/canswerwatch.h>
#include <suiteserverwatch/serverwatch.h>
#include <win/registry.h>

#include <QPageSize>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <string>
#include <tuple>

namespace eventwatch {

namespace {

// Calls to the server one at a time: a call given up by the person runs on
// to its end, and the next one waits for it on its own thread.
std::mutex g_serverCalls;

using Filters = CList<srvlink::CPointEventType*, srvlink::CPointEventType*>;
using Events = CList<srvlink::CEventInfo*, srvlink::CEventInfo*>;

// The query's rows as the server takes them; the list owns them.
struct FilterList {
    Filters list;
    FilterList() = default;
    // A copy would hold the same row pointers and delete them a second time.
    FilterList(const FilterList&) = delete;
    FilterList& operator=(const FilterList&) = delete;
    ~FilterList()
    {
        for (POSITION pos = list.GetHeadPosition(); pos != nullptr;)
            delete list.GetNext(pos);
    }
};

// The result is shared because the server call keeps it alive: when the person gives the call up,
// the method that asked returns first and the rows must outlast it.
std::shared_ptr<FilterList> MakeFilters(const std::vector<CSelectionModel::Row>& rows)
{
    auto filters = std::make_shared<FilterList>();
    for (const CSelectionModel::Row& row : rows)
        filters->list.AddTail(new srvlink::CPointEventType(row[0], row[1], row[2], row[3]));
    return filters;
}

} // namespace

// Several commands arrive both from a button and from a menu or key, and both lead to the same
// handler. The handlers therefore test their own conditions and do not rely on a disabled button.
BEGIN_MESSAGE_MAP(CEventwatchDlg, CDialog)
    ON_WM_CLOSE()
    ON_WM_SIZE()
    ON_WM_DESTROY()
    ON_MESSAGE(WM_EVENTWATCH_QUERYCHANGED, OnQueryChanged)
    ON_MESSAGE(WM_EVENTWATCH_SELCHANGED, OnGridSelChanged)
    ON_MESSAGE(WM_EVENTWATCH_SERVER, OnServerState)
    ON_MESSAGE(srvlink::WM_RZ_SERVER_DISCONNECTED, OnDisconnected)
    ON_BN_CLICKED(IDC_LIMIT_ALL, OnLimitChanged)
    ON_BN_CLICKED(IDC_LIMIT_AT_MOST, OnLimitChanged)
    ON_EN_CHANGE(IDC_LIMIT_COUNT, OnLimitChanged)
    ON_BN_CLICKED(IDC_GET_EVENTS, OnGetEvents)
    ON_BN_CLICKED(IDC_COUNT_BUTTON, OnCountEvents)
    ON_BN_CLICKED(IDC_NEW_QUERY_BUTTON, OnNewQuery)
    ON_BN_CLICKED(IDC_RESUBMIT_BUTTON, OnResubmit)
    ON_BN_CLICKED(IDC_REFRESH_BUTTON, OnRefreshResubmit)
    ON_BN_CLICKED(IDC_DISCARD_BUTTON, OnDiscard)
    ON_BN_CLICKED(IDC_CANCEL_WAITING_BUTTON, OnCancelWaiting)
    ON_BN_CLICKED(IDC_CLOSE_BUTTON, OnCloseCommand)
    ON_COMMAND(ID_GET_EVENTS, OnGetEvents)
    ON_COMMAND(ID_COUNT_EVENTS, OnCountEvents)
    ON_COMMAND(ID_NEW_QUERY, OnNewQuery)
    ON_COMMAND(ID_RESUBMIT, OnResubmit)
    ON_COMMAND(ID_REFRESH_RESUBMIT, OnRefreshResubmit)
    ON_COMMAND(ID_DISCARD, OnDiscard)
    ON_COMMAND(ID_CANCEL_WAITING, OnCancelWaiting)
    ON_COMMAND(ID_SELECT_ALL, OnSelectAll)
    ON_COMMAND(ID_WORD_WRAP, OnWordWrap)
    ON_COMMAND(ID_TOGGLE_DESCRIPTION, OnToggleDescription)
    ON_COMMAND(ID_CLOSE_CONSOLE, OnCloseCommand)
    ON_COMMAND(ID_APP_ABOUT_BOX, OnAbout)
    ON_NOTIFY(TCN_SELCHANGE, IDC_QUERY_TABS, OnTabChanged)
    ON_BN_CLICKED(IDC_SAVE_QUERY_BUTTON, OnSaveQueryAs)
    ON_BN_CLICKED(IDC_DELETE_QUERY_BUTTON, OnDeleteQuery)
    ON_CBN_SELCHANGE(IDC_STORED_QUERIES, OnSelectQuery)
    ON_COMMAND(ID_SAVE_QUERY_AS, OnSaveQueryAs)
    ON_COMMAND(ID_DELETE_QUERY, OnDeleteQuery)
    ON_COMMAND(ID_SAVE_LIST, OnSaveList)
    ON_COMMAND(ID_PRINT_LIST, OnPrintList)
    ON_COMMAND(ID_SHOW_BO, OnShowBusinessObject)
    ON_COMMAND(ID_PREFERENCES, OnPreferences)
    ON_COMMAND(ID_SHOW_ERROR, OnShowError)
    ON_COMMAND(ID_DIAGNOSTICS, OnDiagnostics)
    ON_COMMAND(ID_INDOUBT, OnInDoubt)
    ON_MESSAGE(WM_EVENTWATCH_BODESTROYED, OnBusinessObjectClosed)
    ON_UPDATE_COMMAND_UI(ID_SAVE_LIST, OnUpdateNeedsRows)
    ON_UPDATE_COMMAND_UI(ID_PRINT_LIST, OnUpdateNeedsRows)
    ON_UPDATE_COMMAND_UI(ID_RESUBMIT, OnUpdateNeedsNotWaiting)
    ON_UPDATE_COMMAND_UI(ID_REFRESH_RESUBMIT, OnUpdateNeedsNotWaiting)
    ON_UPDATE_COMMAND_UI(ID_DISCARD, OnUpdateNeedsNotWaiting)
    ON_UPDATE_COMMAND_UI(ID_CANCEL_WAITING, OnUpdateNeedsWaiting)
    ON_UPDATE_COMMAND_UI(ID_SELECT_ALL, OnUpdateNeedsRows)
    ON_UPDATE_COMMAND_UI(ID_WORD_WRAP, OnUpdateWordWrap)
END_MESSAGE_MAP()

CEventwatchDlg::CEventwatchDlg(srvlink::CRZObj* pObject, int nKind, CUserPref* pPrefs, CWnd* pParent)
    : CDialog(IDD_EVENTWATCH_DIALOG, pParent),
      m_grid(&m_shown, this),
      m_pObject(pObject),
      m_nKind(nKind),
      m_pPrefs(pPrefs),
      m_traceLevel(this)
{
    // The name is copied once and then used for message texts, the registry key and the server
    // watch. It stays empty when there is no object or no server.
    if (srvlink::CRZServer* server = GetServer())
        m_strServerName = server->m_strName;
}

CEventwatchDlg::~CEventwatchDlg()
{
    // OnDestroy normally stops and drops the watch; this covers a console that still has one.
    if (m_pWatch != nullptr)
        m_pWatch->Stop();
    FreeEvents();
}

srvlink::CRZServer* CEventwatchDlg::GetServer() const
{
    return m_pObject != nullptr ? m_pObject->GetServer() : nullptr;
}

void CEventwatchDlg::FreeEvents()
{
    // m_shown borrows its pointers from m_events and the grid reads through it, so it is emptied
    // before the events go. Callers with a live window refill the grid afterwards.
    m_shown.clear();
    if (m_events.IsEmpty())
        return;
    // With a server the events are released through it, otherwise they are deleted here. RemoveAll
    // then drops the pointers, which are no longer valid.
    if (srvlink::CRZServer* server = GetServer()) {
        server->CleanupFailedEvents(&m_events);
    } else {
        for (POSITION pos = m_events.GetHeadPosition(); pos != nullptr;)
            delete m_events.GetNext(pos);
    }
    m_events.RemoveAll();
}

// Runs work on another thread and waits for it while the window goes on serving messages. True
// means the work ran to its end; false means the server is silent, there is no server, or the wait
// ended early. In the last case the work may still be running, so it must not capture locals by
// reference, and its results may be read only after true.
bool CEventwatchDlg::RunServerCall(std::function<void()> work)
{
    if (m_bServerSilent || GetServer() == nullptr)
        return false;
    const CString text = EventwatchFormat(IDS_SERVER_CALL, m_strServerName);
    const srvlink::CallWait end = srvlink::RunCallWaiting(
        [work = std::move(work)] {
            // The lock is taken on the call's own thread, so a wait for an earlier abandoned call
            // does not block the window.
            std::lock_guard<std::mutex> lock(g_serverCalls);
            work();
        },
        0, m_strServerName.GetString(), EventwatchString(IDS_APP_TITLE).GetString(), text.GetString());
    return end == srvlink::CallWait::Ended;
}

BOOL CEventwatchDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    SetDlgItemText(IDC_SERVER_NAME, m_strServerName);
    m_hAccel = ::LoadAccelerators(AfxGetResourceHandle(), IDR_ACCELERATORS);

    // The selection page, from the server's collaborations and triggers.
    std::vector<CSelectionModel::Row> serverRows;
    if (srvlink::CRZServer* server = GetServer()) {
        // The arrays are shared with the call, so one given up still has somewhere to write.
        auto arrays = std::make_shared<std::array<CStringArray, 4>>();
        if (RunServerCall([server, arrays] {
                server->GetQueryParams("", (*arrays)[0], (*arrays)[1], (*arrays)[2], (*arrays)[3]);
            })) {
            // The first array sets the number of rows and the others are read beside it, with an
            // empty string where one is shorter. With sizes 3, 3, 2 and 0, the last row has its
            // first two fields filled and the other two empty.
            for (int i = 0; i < (*arrays)[0].GetSize(); ++i)
                serverRows.push_back({(*arrays)[0][i], i < (*arrays)[1].GetSize() ? (*arrays)[1][i] : CString(),
                                      i < (*arrays)[2].GetSize() ? (*arrays)[2][i] : CString(),
                                      i < (*arrays)[3].GetSize() ? (*arrays)[3][i] : CString()});
        }
    }
    m_tabs.SubclassDlgItem(IDC_QUERY_TABS, this);
    m_tabs.InsertItem(0, EventwatchString(IDS_TAB_SELECTION));
    m_pSelectionPage = std::make_unique<CEventInfoDlg>(m_pObject != nullptr ? m_pObject->m_strName : CString(), m_nKind,
                                                       std::move(serverRows), this);
    if (!m_pSelectionPage->CreatePage(this))
        return FALSE;
    // The three pages are laid over the same area and one is shown at a time. Their rectangle must
    // be in client coordinates, since the pages are children of this window.
    CRect area;
    if (CWnd* pArea = GetDlgItem(IDC_PAGE_AREA)) {
        pArea->GetWindowRect(&area);
        ScreenToClient(&area);
        m_pSelectionPage->MoveWindow(&area);
    }
    m_pSelectionPage->ShowWindow(SW_SHOW);

    // The time range page, and the filter page with the business objects
    // the selection page offers and their attributes.
    m_tabs.InsertItem(1, EventwatchString(IDS_TAB_TIME));
    m_tabs.InsertItem(2, EventwatchString(IDS_TAB_FILTER));
    m_pTimePage = std::make_unique<CEventTimeDlg>(this);
    // A time format other than 0 means 24 hours. OnPreferences applies the same rule when the
    // choice changes.
    if (m_pPrefs != nullptr)
        m_pTimePage->SetTwentyFourHours(m_pPrefs->m_nTimeFormat != 0);
    if (!m_pTimePage->CreatePage(this))
        return FALSE;
    m_pTimePage->MoveWindow(&area);
    m_pTimePage->ShowWindow(SW_HIDE);
    m_pFilterPage = std::make_unique<CEventFilterDlg>(this);
    if (srvlink::CRZServer* server = GetServer()) {
        auto objects = std::make_shared<CEventFilterDlg::Objects>();
        // The names are read from the page here and copied into the call, because the work runs on
        // another thread and should not touch the window's controls.
        const std::vector<CString> names = m_pSelectionPage->GetSecondFieldValues();
        if (RunServerCall([server, names, objects] {
                for (const CString& name : names) {
                    srvlink::CRZBusObjDef* pDef = server->GetBODef(name);
                    if (pDef == nullptr)
                        continue; // an object without a definition is left out
                    // Empty entries in the attribute array are skipped, so the list holds only
                    // real names. An object whose definition has no attributes still goes in, with
                    // an empty list.
                    std::vector<CString> attributes;
                    if (srvlink::CBODefAttrArray* pAttrs = pDef->GetAttrs(0))
                        for (int i = 0; i < pAttrs->GetSize(); ++i)
                            if (pAttrs->GetAt(i) != nullptr)
                                attributes.push_back(pAttrs->GetAt(i)->m_strName);
                    objects->emplace_back(name, std::move(attributes));
                }
            }))
            m_pFilterPage->SetBusinessObjects(std::move(*objects));
    }
    if (!m_pFilterPage->CreatePage(this))
        return FALSE;
    m_pFilterPage->MoveWindow(&area);
    m_pFilterPage->ShowWindow(SW_HIDE);
    // The choice grids follow the drop-down preference from the start.
    ApplyChoicePreference();
    // The combo box must be attached before LoadQueries, because FillQueryCombo does nothing while
    // it has no window.
    m_storedQueries.SubclassDlgItem(IDC_STORED_QUERIES, this);

    m_grid.SubclassDlgItem(IDC_EVENT_GRID, this);
    m_grid.SetUpGrid();
    // A menu that loads is handed to the grid; one that does not is deleted here.
    auto* menu = new CMenu;
    if (menu->LoadMenu(IDR_CONTEXT_MENU))
        m_grid.SetContextMenu(menu, this);
    else
        delete menu;
    // The console starts without a limit. The count is shown all the same, but its field stays
    // disabled until "at most" is chosen.
    CheckRadioButton(IDC_LIMIT_ALL, IDC_LIMIT_AT_MOST, IDC_LIMIT_ALL);
    SetDlgItemInt(IDC_LIMIT_COUNT, static_cast<UINT>(m_nLimitCount), FALSE);
    if (CWnd* pCount = GetDlgItem(IDC_LIMIT_COUNT))
        pCount->EnableWindow(FALSE);
    ShowGrid(false);
    // Until now OnLimitChanged and OnQueryChanged returned at once, so filling the controls
    // counted as no change. From here on they work, and the calls below can build the first
    // description.
    m_bInitialised = true;
    LoadQueries();
    OnQueryChanged(0, 0);
    // OnQueryChanged has just set the flag. Without this line, closing an untouched console would
    // ask whether to store the query.
    m_bQueryModified = false;
    UpdateButtons();
    // The data manager tells of a session that ended.
    if (srvlink::CDataManager* pManager = srvlink::CDataManager::dataManager)
        pManager->UniteObject(nullptr, GetSafeHwnd());
    if (m_bWatchServer && !m_strServerName.IsEmpty()) {
        const HWND hConsole = GetSafeHwnd();
        const std::string server(m_strServerName.GetString());
        // The callback holds just the window handle and posts a message. The state is thus changed
        // in OnServerState on the window's thread, whatever thread the watch calls from.
        m_pWatch = suite::WatchServer(server, [hConsole](bool bAnswering) {
            ::PostMessage(hConsole, WM_EVENTWATCH_SERVER, bAnswering ? 1 : 0, 0);
        });
    }
    return TRUE;
}

BOOL CEventwatchDlg::PreTranslateMessage(MSG* pMsg)
{
    // Delete is the discard key of the event grid; on a query page it is
    // the page's (the selection and filter grids take rows away with it, an
    // edit its text).
    if (pMsg->message == WM_KEYDOWN && pMsg->wParam == VK_DELETE) {
        CWnd* pTarget = CWnd::FromHandle(pMsg->hwnd);
        // The message goes to the control with the focus, which is normally a child of a page, so
        // IsChild is tested as well as the page itself. Such a Delete skips the accelerators below
        // and cannot discard events.
        CWnd* pages[3] = {m_pSelectionPage.get(), m_pTimePage.get(), m_pFilterPage.get()};
        for (CWnd* page : pages)
            if (pTarget != nullptr && page != nullptr && page->GetSafeHwnd() != nullptr &&
                (pTarget == page || page->IsChild(pTarget)))
                return CDialog::PreTranslateMessage(pMsg);
    }
    // Accelerators come before the dialog's own key handling, which would otherwise take some of
    // the keys for itself.
    if (m_hAccel != nullptr && ::TranslateAccelerator(GetSafeHwnd(), m_hAccel, pMsg))
        return TRUE;
    return CDialog::PreTranslateMessage(pMsg);
}

void CEventwatchDlg::ShowGrid(bool bShow)
{
    m_grid.ShowWindow(bShow ? SW_SHOW : SW_HIDE);
}

void CEventwatchDlg::ReadLimit()
{
    // A choice of 1 means "at most" and 0 means all. An empty or unreadable count leaves the last
    // good number, and a larger one is capped: 5000 is kept as 1000.
    m_nLimitChoice = IsDlgButtonChecked(IDC_LIMIT_AT_MOST) == BST_CHECKED ? 1 : 0;
    BOOL ok = FALSE;
    const UINT count = GetDlgItemInt(IDC_LIMIT_COUNT, &ok, FALSE);
    if (ok)
        m_nLimitCount = static_cast<int>(std::min<UINT>(count, 1000));
}

void CEventwatchDlg::SetLimit(int nChoice, int nCount)
{
    // The limit goes in through the controls and is read back by OnLimitChanged, so the fields,
    // the members and the description agree. A count outside 0 to 1000 is clamped first, so -5
    // shows as 0.
    CheckRadioButton(IDC_LIMIT_ALL, IDC_LIMIT_AT_MOST, nChoice == 1 ? IDC_LIMIT_AT_MOST : IDC_LIMIT_ALL);
    SetDlgItemInt(IDC_LIMIT_COUNT, static_cast<UINT>(std::clamp(nCount, 0, 1000)), FALSE);
    OnLimitChanged();
}

void CEventwatchDlg::OnLimitChanged()
{
    if (!m_bInitialised)
        return;
    // OnQueryChanged builds its text from the members, so the limit must be read before it is
    // called.
    ReadLimit();
    if (CWnd* pCount = GetDlgItem(IDC_LIMIT_COUNT))
        pCount->EnableWindow(m_nLimitChoice == 1);
    OnQueryChanged(0, 0);
}

LRESULT CEventwatchDlg::OnQueryChanged(WPARAM, LPARAM)
{
    // Serves as the message handler for the pages and is also called directly. It always marks the
    // query modified, so code that loads or resets a query must clear m_bQueryModified after the
    // last call that can lead here.
    if (!m_bInitialised)
        return 0;
    m_bQueryModified = true;
    CString limit;
    if (m_nLimitChoice == 1)
        limit.Format(EventwatchString(IDS_LIMIT_AT_MOST).GetString(), m_nLimitCount);
    else
        limit = EventwatchString(IDS_LIMIT_ALL);
    // The limit comes first, and each page that has something to say follows in brackets after the
    // word for "and". A page with an empty description adds nothing, so a plain query reads as the
    // limit alone.
    m_strDescription = "( " + limit + " )";
    const CString pages[3] = {m_pSelectionPage != nullptr ? m_pSelectionPage->GetDescription() : CString(),
                              m_pTimePage != nullptr ? m_pTimePage->GetDescription() : CString(),
                              m_pFilterPage != nullptr ? m_pFilterPage->GetDescription() : CString()};
    for (const CString& page : pages)
        if (!page.IsEmpty())
            m_strDescription += " " + EventwatchString(IDS_AND) + " ( " + page + " )";
    SetDlgItemText(IDC_DESCRIPTION, m_strDescription);
    return 0;
}

// Asks the server how many events match the selection and time pages. The filter page and the
// limit play no part, as they are applied here after the fetch. The answer is -1 when there is no
// server or selection page, when the call did not end, or when the server reports failure.
int CEventwatchDlg::CountEvents()
{
    srvlink::CRZServer* server = GetServer();
    if (server == nullptr || m_pSelectionPage == nullptr)
        return -1;
    // The query's values are collected on the window thread before the call starts; the call then
    // works on its own copies.
    std::vector<CSelectionModel::Row> rows;
    long status = srvlink::CRZGlobal::EVENT_STATUS_ANY;
    m_pSelectionPage->GetQueryParameters(rows, status);
    auto filters = MakeFilters(rows);
    CString from, to;
    if (m_pTimePage != nullptr)
        m_pTimePage->GetTimeRange(from, to, true);
    auto count = std::make_shared<int>(-1);
    auto ok = std::make_shared<int>(0);
    if (!RunServerCall([server, filters, status, count, ok, from, to] {
            int found = 0;
            *ok = server->QueryNumFailedEvents(&filters->list, from, to, status, found);
            *count = found;
        }))
        return -1;
    return *ok ? *count : -1;
}

void CEventwatchDlg::OnCountEvents()
{
    CWaitCursor wait;
    const int count = CountEvents();
    // A negative count is a failure and shows no box, so it cannot be taken for a number of
    // events.
    if (count < 0)
        return;
    CString text;
    text.Format(EventwatchString(IDS_EVENT_COUNT).GetString(), count);
    AfxMessageBox(text, MB_OK | MB_ICONINFORMATION);
}

bool CEventwatchDlg::HasWaitingEvent() const
{
    // A waiting event may change on the server without changing the count, so OnGetEvents asks
    // again while one is shown.
    return std::any_of(m_shown.begin(), m_shown.end(), [](const srvlink::CEventInfo* e) { return IsWaitingEvent(*e); });
}

void CEventwatchDlg::OnGetEvents()
{
    srvlink::CRZServer* server = GetServer();
    // During a batch the hooks index m_shown, so the list must not be replaced under them.
    if (server == nullptr || m_pSelectionPage == nullptr || m_bBatchRunning)
        return;
    ReadLimit();
    // The server is asked again only when the query changed, the server's
    // count differs from the events held, or a waiting event is shown.
    bool ask = m_pSelectionPage->IsModified() || (m_pTimePage != nullptr && m_pTimePage->IsModified());
    // The count costs a server call, so it is made only when neither page has changed. A failed
    // count of -1 matches no number of held events and leads to a full query too.
    if (!ask) {
        const int count = CountEvents();
        ask = count != GetEventCount() || HasWaitingEvent();
    }
    if (ask) {
        CWaitCursor wait;
        std::vector<CSelectionModel::Row> rows;
        long status = srvlink::CRZGlobal::EVENT_STATUS_ANY;
        m_pSelectionPage->GetQueryParameters(rows, status);
        auto filters = MakeFilters(rows);
        CString from, to;
        if (m_pTimePage != nullptr)
            m_pTimePage->GetTimeRange(from, to, true);
        // The answer goes into a list of the call's own: a call given up
        // frees what it got when it ends.
        struct Answer {
            // Owns what the server delivers until it is taken over below. If the person gives up,
            // the call holds the last reference, and the destructor frees the late events through
            // the server.
            Events events;
            srvlink::CRZServer* server = nullptr;
            ~Answer()
            {
                if (server != nullptr && !events.IsEmpty())
                    server->CleanupFailedEvents(&events);
            }
        };
        auto answer = std::make_shared<Answer>();
        answer->server = server;
        // The old events go before the call and the grid is refilled at once, because the window
        // keeps drawing while it waits and must not reach freed events.
        FreeEvents();
        m_grid.FillGrid();
        if (RunServerCall([server, filters, status, answer, from, to] {
                server->QueryFailedEvents(&filters->list, from, to, status, &answer->events);
            })) {
            for (POSITION pos = answer->events.GetHeadPosition(); pos != nullptr;)
                m_events.AddTail(answer->events.GetNext(pos));
            // The events now belong to m_events. The answer must forget them, or its destructor
            // would free them a second time.
            answer->events.RemoveAll();
        }
        m_pSelectionPage->SetModified(false);
        if (m_pTimePage != nullptr)
            m_pTimePage->SetModified(false);
    }
    // This runs even when the server was not asked, since the filter or the limit may have changed
    // while the held events stayed the same.
    ApplyFilter();
    ShowGrid(true);
    UpdateButtons();
}

// Rebuilds m_shown from m_events in three steps: business objects are fetched if the filter needs
// them, each event is tested, and the limit cuts the result. m_events is left alone, so another
// filter can be applied without a new query.
void CEventwatchDlg::ApplyFilter()
{
    m_shown.clear();
    const CFilterModel model =
        m_pFilterPage != nullptr ? m_pFilterPage->GetModel() : CFilterModel(EventwatchString(IDS_ANY), {});
    const bool needsObjects = model.NeedsBusinessObjects();
    // Reading business objects means one lookup on the server per event, so it is done only for a
    // filter with conditions on them.
    if (needsObjects) {
        std::vector<srvlink::CEventInfo*> all;
        for (POSITION pos = m_events.GetHeadPosition(); pos != nullptr;)
            all.push_back(m_events.GetNext(pos));
        LoadBusinessObjects(all);
    }
    // An event whose business object could not be read: the conditions on
    // business objects are not applied this time (one box says why).
    bool applyRows = needsObjects;
    // Only events that pass the message text matter here, since the others will be left out
    // anyway. The first one without an object ends the loop, so the person sees one box however
    // many are missing.
    for (POSITION pos = m_events.GetHeadPosition(); pos != nullptr && applyRows;) {
        const srvlink::CEventInfo* e = m_events.GetNext(pos);
        CFilterModel::Event text;
        text.strMessage = e->m_strWide;
        if (e->m_pBO == nullptr && model.TextPasses(text)) {
            applyRows = false;
            AfxMessageBox(EventwatchString(IDS_FILTER_NO_BO) + e->m_strFetchError, MB_OK | MB_ICONEXCLAMATION);
        }
    }
    // The text test comes first and is cheap. The conditions on business objects follow only when
    // each event that passes the text has its object.
    for (POSITION pos = m_events.GetHeadPosition(); pos != nullptr;) {
        srvlink::CEventInfo* e = m_events.GetNext(pos);
        CFilterModel::Event event;
        event.strMessage = e->m_strWide;
        if (!model.TextPasses(event))
            continue;
        if (applyRows && !model.Passes(FilterEventOf(*e)))
            continue;
        m_shown.push_back(e);
    }
    // The limit counts events that passed the filter, not events fetched. If 40 pass and the limit
    // is 25, the first 25 are shown; a limit of 0 cuts nothing and shows all 40.
    if (m_nLimitChoice == 1 && m_nLimitCount != 0 && static_cast<size_t>(m_nLimitCount) < m_shown.size())
        m_shown.resize(static_cast<size_t>(m_nLimitCount));
    m_grid.FillGrid();
}

// Fills in the business objects that the given events still lack. Objects already read are kept,
// so repeated calls ask only for the rest. When the call does not end, the events stay as they
// were.
void CEventwatchDlg::LoadBusinessObjects(const std::vector<srvlink::CEventInfo*>& events)
{
    srvlink::CRZServer* server = GetServer();
    std::vector<srvlink::CEventInfo*> missing;
    for (srvlink::CEventInfo* e : events)
        if (e->m_pBO == nullptr)
            missing.push_back(e);
    if (server == nullptr || missing.empty())
        return;
    // The call reads by the events' keys and hands back what it read; a
    // call given up frees its answer when it ends.
    std::vector<std::tuple<CString, CString, int>> keys;
    for (const srvlink::CEventInfo* e : missing)
        keys.emplace_back(e->m_strIdent1, e->m_strIdent2, e->m_nIdent3);
    // The results are sized before the call, so entry i of keys, objects and missing belongs to
    // the same event throughout.
    auto objects = std::make_shared<std::vector<std::pair<std::unique_ptr<BusinessObject>, CString>>>(missing.size());
    if (!RunServerCall([server, keys, objects] {
            for (size_t i = 0; i < keys.size(); ++i) {
                // The captured keys are const inside the work, so the call gets local copies that
                // it may change.
                CString first = std::get<0>(keys[i]), second = std::get<1>(keys[i]);
                (*objects)[i].first.reset(
                    server->GetBusObjOfEvent(first, second, std::get<2>(keys[i]), &(*objects)[i].second));
            }
        }))
        return;
    // Only now, back on the window thread, are the events touched. SetBO gets the released
    // pointer, so the shared result no longer frees that object; where there is none, the server's
    // text is kept for the message boxes.
    for (size_t i = 0; i < missing.size(); ++i) {
        if ((*objects)[i].first != nullptr)
            missing[i]->SetBO((*objects)[i].first.release());
        else
            missing[i]->m_strFetchError = (*objects)[i].second;
    }
}

void CEventwatchDlg::OnNewQuery()
{
    // Cancel leaves the query and the events as they are.
    if (AfxMessageBox(EventwatchString(IDS_NEW_QUERY), MB_OKCANCEL | MB_ICONQUESTION) != IDOK)
        return;
    FreeEvents();
    m_grid.FillGrid();
    // The limit is off, with 25 waiting in the disabled count field.
    SetLimit(0, 25);
    if (m_pSelectionPage != nullptr)
        m_pSelectionPage->Reset();
    if (m_pTimePage != nullptr)
        m_pTimePage->Reset();
    if (m_pFilterPage != nullptr)
        m_pFilterPage->Reset();
    ShowGrid(false);
    // SetLimit and the time page's reset both end in OnQueryChanged, which sets this flag, so it
    // is cleared after them.
    m_bQueryModified = false;
    UpdateButtons();
}

// Tells whether at least one selected row holds an event whose waiting state equals bWaiting. For
// a mixed selection both questions are true, so both groups of buttons are enabled.
bool CEventwatchDlg::SelectionHas(bool bWaiting) const
{
    // Grid rows count from 1 and row 0 is the heading. The range test also skips a selected row
    // that m_shown does not cover.
    for (ROWCOL row : m_grid.GetSelectedRows())
        if (row >= 1 && row <= m_shown.size() && IsWaitingEvent(*m_shown[row - 1]) == bWaiting)
            return true;
    return false;
}

void CEventwatchDlg::UpdateButtons()
{
    const bool notWaiting = SelectionHas(false);
    const bool waiting = SelectionHas(true);
    for (int id : {IDC_RESUBMIT_BUTTON, IDC_REFRESH_BUTTON, IDC_DISCARD_BUTTON})
        if (CWnd* pButton = GetDlgItem(id))
            pButton->EnableWindow(notWaiting);
    if (CWnd* pButton = GetDlgItem(IDC_CANCEL_WAITING_BUTTON))
        pButton->EnableWindow(waiting);
}

LRESULT CEventwatchDlg::OnGridSelChanged(WPARAM, LPARAM)
{
    UpdateButtons();
    return 1;
}

void CEventwatchDlg::OnResubmit()
{
    // The menu command comes here without passing the button, so the selection is tested again.
    if (SelectionHas(false))
        RunOperation(Operation::Resubmit);
}

void CEventwatchDlg::OnRefreshResubmit()
{
    if (SelectionHas(false))
        RunOperation(Operation::RefreshResubmit);
}

void CEventwatchDlg::OnDiscard()
{
    // One event that is not waiting is enough to start. The batch itself then takes the waiting
    // ones in the selection too.
    if (SelectionHas(false))
        RunOperation(Operation::Discard);
}

void CEventwatchDlg::OnCancelWaiting()
{
    if (SelectionHas(true))
        RunOperation(Operation::CancelWaiting);
}

// Carries out one operation on the selected rows. It asks for confirmation where the operation
// calls for it, lets CEventBatch::Run go through the rows by way of the hooks, then takes the
// finished events out of m_events, m_shown and the grid. The hooks get zero-based indices into
// m_shown, so that list must keep its order until Run returns.
void CEventwatchDlg::RunOperation(Operation operation)
{
    srvlink::CRZServer* server = GetServer();
    if (server == nullptr || m_bBatchRunning)
        return;
    const bool resubmit = operation == Operation::Resubmit || operation == Operation::RefreshResubmit;
    // The rows are copied now, and the same selection serves both the batch and the clean-up after
    // it.
    const std::vector<ROWCOL> rows = m_grid.GetSelectedRows();
    struct Texts {
        UINT question, title, first, each, goOn;
    };
    // A question id of 0 means that no confirmation is asked: resubmitting starts at once, while
    // discarding and cancelling ask first.
    const Texts texts =
        resubmit ? Texts{0, IDS_RESUBMIT_TITLE, IDS_RESUBMIT_FIRST, IDS_RESUBMIT_EVENT, IDS_RESUBMIT_GO_ON}
        : operation == Operation::Discard
            ? Texts{IDS_DISCARD_QUESTION, IDS_DISCARD_TITLE, IDS_DISCARD_FIRST, IDS_DISCARD_EVENT, IDS_DISCARD_GO_ON}
            : Texts{IDS_CANCEL_QUESTION, IDS_CANCEL_TITLE, IDS_CANCEL_FIRST, IDS_CANCEL_EVENT, IDS_CANCEL_GO_ON};
    // Without preferences the question is asked. No is the default button, so Enter alone changes
    // nothing.
    const bool askFirst = m_pPrefs == nullptr || !m_pPrefs->m_bNoConfirmation;
    if (texts.question != 0 && !rows.empty() && askFirst &&
        AfxMessageBox(EventwatchString(texts.question), MB_YESNO | MB_ICONEXCLAMATION | MB_DEFBUTTON2) != IDYES)
        return;

    // Set before the first message is processed: the status window and the server calls let
    // commands in, and this keeps OnGetEvents and a second operation out.
    m_bBatchRunning = true;
    CWaitCursor wait;
    // When the preferences turn the level question off, all events of the batch use the default
    // trace level set below.
    bool askLevel = m_pPrefs == nullptr || !m_pPrefs->m_bNoTraceLevelQuestion;
    if (resubmit) {
        m_traceLevel.m_nLevel = m_pPrefs != nullptr ? m_pPrefs->m_nDefaultTraceLevel : 0;
        // With more than one row the box for using the level on the rest starts ticked, so the
        // person normally answers once.
        m_traceLevel.m_bApplyToRest = rows.size() > 1;
    }
    qvcommon::CStatusWindow status(this, true, true);
    status.SetTitle("%s", EventwatchString(texts.title).GetString());
    status.SetMsg("%s", EventwatchString(texts.first).GetString());

    CEventBatch::Hooks hooks;
    // Cancelling takes only waiting events, resubmitting only those not waiting, and discarding
    // takes both. With a waiting and a failed event selected, a resubmit therefore works on the
    // failed one alone.
    hooks.applies = [&](int i) {
        const bool waiting = IsWaitingEvent(*m_shown[static_cast<size_t>(i)]);
        return operation == Operation::CancelWaiting ? waiting : (operation == Operation::Discard || !waiting);
    };
    hooks.progress = [&](int percent, int i) {
        // Messages are processed here so that a click on the status window's cancel can arrive
        // between two events. False reports that the person cancelled or that the window ended.
        if (!status.ProcessWindowMessages() || status.GetCanceled())
            return false;
        const srvlink::CEventInfo& e = *m_shown[static_cast<size_t>(i)];
        status.SetProgressBar(static_cast<float>(percent));
        status.SetMsg(EventwatchString(texts.each).GetString(), e.m_strIdent1.GetString(), e.m_strIdent2.GetString(),
                      e.m_nIdent3);
        return true;
    };
    // Handles one event. Done means the server took it, Failed carries the server's text in error,
    // and Stop covers a cancelled level question, a call that did not end and a resubmit refused
    // without a reason.
    hooks.call = [&](int i, CString& error) {
        srvlink::CEventInfo* pEvent = m_shown[static_cast<size_t>(i)];
        // The identity is copied out of the event, because the call may outlast this method and
        // the event.
        CString first = pEvent->m_strIdent1;
        CString second = pEvent->m_strIdent2;
        const int number = pEvent->m_nIdent3;
        auto failure = std::make_shared<CString>();
        if (resubmit) {
            if (askLevel) {
                if (m_traceLevel.DoModal() != IDOK)
                    return CEventBatch::Outcome::Stop;
                // The question returns for each event until the box is ticked. With three events
                // and the tick on the second, the third is sent with the second's level and no
                // question.
                askLevel = !m_traceLevel.m_bApplyToRest;
            }
            const long eventStatus = pEvent->m_nNumber10;
            const int level = m_traceLevel.m_nLevel;
            const int refresh = operation == Operation::RefreshResubmit ? 1 : 0;
            // The result starts as a failure, so only a real answer from the server can count as
            // success.
            auto result = std::make_shared<long>(srvlink::CRZGlobal::RESUBMIT_FAILURE);
            auto outcome = std::make_shared<bool>(false);
            if (!RunServerCall([server, first, second, number, eventStatus, level, refresh, result, failure] {
                    CString a = first, b = second;
                    *result = server->ResubmitEvent(a, b, number, eventStatus, level, refresh, failure.get());
                }))
                return CEventBatch::Outcome::Stop;
            (void)outcome;
            if (*result == srvlink::CRZGlobal::RESUBMIT_SUCCESS)
                return CEventBatch::Outcome::Done;
            if (failure->IsEmpty()) {
                // The server said no without saying why.
                AfxMessageBox(EventwatchString(IDS_RESUBMIT_FAILURE), MB_OK | MB_ICONERROR);
                // There is nothing to put into the "go on" question, so the batch stops after the
                // box.
                return CEventBatch::Outcome::Stop;
            }
            error = *failure;
            return CEventBatch::Outcome::Failed;
        }
        auto ok = std::make_shared<bool>(false);
        const bool discard = operation == Operation::Discard;
        if (!RunServerCall([server, first, second, number, discard, ok, failure] {
                CString a = first, b = second;
                if (discard) {
                    *ok = server->DiscardEvent(a, b, number, failure.get()) != 0;
                } else {
                    // A successful cancel hands back an event. Only its presence matters here, and
                    // the unique_ptr frees it.
                    std::unique_ptr<srvlink::CEventInfo> cancelled(
                        server->CancelWaitingEvent(a, b, number, failure.get()));
                    *ok = cancelled != nullptr;
                }
            }))
            return CEventBatch::Outcome::Stop;
        if (*ok)
            return CEventBatch::Outcome::Done;
        error = *failure;
        return CEventBatch::Outcome::Failed;
    };
    hooks.askGoOn = [&](const CString& error) {
        // The question includes the server's text, and any answer but Yes counts as no.
        return AfxMessageBox(EventwatchFormat(texts.goOn, error), MB_YESNO | MB_ICONERROR) == IDYES;
    };
    hooks.tellFailure = [&](const CString& error) { AfxMessageBox(error, MB_OK | MB_ICONERROR); };
    const std::vector<bool> done = CEventBatch::Run(rows, static_cast<int>(m_shown.size()), hooks);

    // The events the server took leave the list, the shown events and the
    // grid; the selected rows not done stay selected.
    std::vector<srvlink::CEventInfo*> keepSelected;
    // Events are remembered by pointer, since row numbers shift when others leave. If rows 2 and 4
    // are selected and only row 2 succeeds, the event of row 4 is found again as row 3.
    for (ROWCOL row : rows)
        if (row >= 1 && row <= done.size() && !done[row - 1])
            keepSelected.push_back(m_shown[row - 1]);
    std::vector<srvlink::CEventInfo*> kept;
    for (size_t i = 0; i < m_shown.size(); ++i) {
        if (!done[i]) {
            kept.push_back(m_shown[i]);
            continue;
        }
        // The event leaves m_events before it is freed, so the list never holds a dead pointer.
        // The server frees lists, hence the list of one.
        if (POSITION pos = m_events.Find(m_shown[i]); pos != nullptr) {
            m_events.RemoveAt(pos);
            Events one;
            one.AddTail(m_shown[i]);
            server->CleanupFailedEvents(&one);
        }
    }
    // m_shown still held pointers to the freed events; the grid may be filled only after they are
    // replaced.
    m_shown = std::move(kept);
    m_grid.FillGrid();
    std::vector<ROWCOL> reselect;
    for (size_t i = 0; i < m_shown.size(); ++i)
        if (std::find(keepSelected.begin(), keepSelected.end(), m_shown[i]) != keepSelected.end())
            reselect.push_back(static_cast<ROWCOL>(i + 1));
    // The rows must exist in the refilled grid before they can be selected.
    m_grid.SelectRows(reselect);
    // Cleared only when m_events, m_shown and the grid agree again.
    m_bBatchRunning = false;
    UpdateButtons();
}

void CEventwatchDlg::OnSelectAll()
{
    m_grid.SelectAllRows();
}

void CEventwatchDlg::OnWordWrap()
{
    m_grid.ToggleWordWrap();
}

void CEventwatchDlg::OnToggleDescription()
{
    if (CWnd* pDescription = GetDlgItem(IDC_DESCRIPTION))
        pDescription->ShowWindow(pDescription->IsWindowVisible() ? SW_HIDE : SW_SHOW);
}

LRESULT CEventwatchDlg::OnServerState(WPARAM wParam, LPARAM)
{
    const bool answering = wParam != 0;
    // A report that matches the known state is dropped, so repeated reports bring no further box.
    // For example, answering is true and the server is not marked silent: nothing has changed.
    if (answering == !m_bServerSilent)
        return 0;
    // Set before the box opens, because the box serves messages and RunServerCall must already see
    // the new state.
    m_bServerSilent = !answering;
    // One box for the change; the calls meanwhile fail without one.
    AfxMessageBox(EventwatchFormat(answering ? IDS_SERVER_BACK : IDS_SERVER_SILENT, m_strServerName),
                  MB_OK | (answering ? MB_ICONINFORMATION : MB_ICONEXCLAMATION));
    return 0;
}

LRESULT CEventwatchDlg::OnDisconnected(WPARAM, LPARAM lParam)
{
    // The server object is told by identity only: a posted notice may
    // arrive after the object it names was deleted.
    if (m_bDisconnected || lParam == 0 || reinterpret_cast<srvlink::CRZServer*>(lParam) != GetServer())
        return 0;
    // Set before the box, so that a second notice arriving while it is open does nothing, and
    // OnClose asks nothing about the query.
    m_bDisconnected = true;
    AfxMessageBox(EventwatchFormat(IDS_DISCONNECTED, m_strServerName), MB_OK | MB_ICONERROR);
    // The close is posted, so this handler returns before the window is destroyed.
    PostMessage(WM_CLOSE);
    return 0;
}

void CEventwatchDlg::OnUpdateNeedsNotWaiting(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(SelectionHas(false));
}

void CEventwatchDlg::OnUpdateNeedsWaiting(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(SelectionHas(true));
}

void CEventwatchDlg::OnUpdateNeedsRows(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(m_grid.GetRowCount() > 0);
}

void CEventwatchDlg::OnUpdateWordWrap(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(m_grid.GetRowCount() > 0);
    // The menu text names what a click will do, so it offers to turn wrapping off while it is on.
    pCmdUI->SetText(EventwatchString(m_grid.IsWordWrapOn() ? IDS_WRAP_OFF : IDS_WRAP_ON));
}

void CEventwatchDlg::OnSize(UINT nType, int cx, int cy)
{
    CDialog::OnSize(nType, cx, cy);
    // The first size messages arrive while the dialog is being created, before OnInitDialog has
    // attached the grid.
    if (m_grid.GetSafeHwnd() == nullptr)
        return;
    // The grid takes the width and the height the dialog gives it.
    CRect grid;
    m_grid.GetWindowRect(&grid);
    ScreenToClient(&grid);
    CRect close;
    if (CWnd* pClose = GetDlgItem(IDC_CLOSE_BUTTON)) {
        pClose->GetWindowRect(&close);
        ScreenToClient(&close);
    }
    // The grid ends 11 pixels before the right edge, but only if that leaves it wider than 50.
    // With its left side at 10, a width of 800 puts the right side at 789, while a width of 60
    // leaves it where it was.
    if (cx - 11 > grid.left + 50)
        grid.right = cx - 11;
    m_grid.MoveWindow(&grid);
    // The columns are fitted last, to the width the grid has just been given.
    m_grid.ResizeColumns(grid.Width());
}

void CEventwatchDlg::OnAbout()
{
    AfxMessageBox(EventwatchString(IDS_APP_TITLE), MB_OK | MB_ICONINFORMATION);
}

void CEventwatchDlg::OnCloseCommand()
{
    // Goes the same way as the window's own close, so the question about a changed query is asked
    // here too.
    OnClose();
}

void CEventwatchDlg::OnClose()
{
    // A changed query may be stored first. The question is a box whose
    // default (Enter, and a test's answerer) closes without storing; Yes asks
    // for the name, and the console closes whatever that answer. A console
    // closing after its session ended asks nothing more (one box for it).
    if (m_bQueryModified && !m_bDisconnected &&
        AfxMessageBox(EventwatchString(IDS_SAVE_QUERY_QUESTION), MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2) == IDYES)
        OnSaveQueryAs();
    // As the program's main window the console goes, and the program with
    // it; run modally (or beside a test) it ends its run.
    if (AfxGetApp() != nullptr && AfxGetApp()->m_pMainWnd == this)
        DestroyWindow();
    else
        EndDialog(IDCANCEL);
}

void CEventwatchDlg::OnDestroy()
{
    // Undoes UniteObject from OnInitDialog, so that the data manager no longer sends notices to a
    // window that is going away.
    if (srvlink::CDataManager* pManager = srvlink::CDataManager::dataManager)
        pManager->DisbandObject(nullptr, GetSafeHwnd());
    // The watch posts to this window's handle, so it is stopped before the handle is gone.
    if (m_pWatch != nullptr)
        m_pWatch->Stop();
    m_pWatch.reset();
    CWnd* pages[3] = {m_pSelectionPage.get(), m_pTimePage.get(), m_pFilterPage.get()};
    // Only the page windows go here. The page objects belong to the unique_ptr members and last as
    // long as the console object.
    for (CWnd* page : pages)
        if (page != nullptr && page->GetSafeHwnd() != nullptr)
            page->DestroyWindow();
    if (CBODlg* pWindow = m_pBODlg) {
        // The pointer is cleared first, so that code reached during the destroy does not find a
        // window that is half gone.
        m_pBODlg = nullptr;
        pWindow->DestroyWindow();
    }
    CDialog::OnDestroy();
}

// ---- the query pages ----

void CEventwatchDlg::ShowPage(int nPage)
{
    // SetCurSel sends no TCN_SELCHANGE, so this does not come back through OnTabChanged.
    if (m_tabs.GetSafeHwnd() != nullptr && m_tabs.GetCurSel() != nPage)
        m_tabs.SetCurSel(nPage);
    // The order must match the tabs inserted in OnInitDialog: 0 is selection, 1 is time and 2 is
    // filter.
    CWnd* pages[3] = {m_pSelectionPage.get(), m_pTimePage.get(), m_pFilterPage.get()};
    for (int i = 0; i < 3; ++i)
        if (pages[i] != nullptr && pages[i]->GetSafeHwnd() != nullptr)
            pages[i]->ShowWindow(i == nPage ? SW_SHOW : SW_HIDE);
}

void CEventwatchDlg::OnTabChanged(NMHDR*, LRESULT* pResult)
{
    ShowPage(m_tabs.GetCurSel());
    if (pResult != nullptr)
        *pResult = 0;
}

// ---- stored queries ----

CString CEventwatchDlg::GetQueriesKey() const
{
    const CWinApp* app = AfxGetApp();
    // The path runs from Software through the program's registry key and name to a section made
    // from the server name. Loading and saving both take it from here, so they cannot drift apart.
    CString key = "Software\\";
    key += app != nullptr && app->m_pszRegistryKey != nullptr ? app->m_pszRegistryKey : "";
    key += "\\";
    key += app != nullptr && app->m_pszAppName != nullptr ? app->m_pszAppName : AfxGetAppName();
    return key + "\\" + StoredQuery::Section(m_strServerName);
}

// Packs the present query into the three parts of a stored query: selection, limit with time, and
// filter. The name is left to the caller. LoadFrom must read the parts in the same order.
void CEventwatchDlg::StoreInto(StoredQuery& query)
{
    ReadLimit();
    CMemStream selection(512), limitAndTime(512), filter(512);
    if (m_pSelectionPage != nullptr)
        m_pSelectionPage->StoreQuery(selection);
    // The console's own entry heads the limit and time part.
    limitAndTime.WriteLong(300);
    // Three numbers stand before the time page's data. A limit of at most 25 is written as 300, 1,
    // 25, and the time page then adds its own bytes to the same stream.
    limitAndTime.WriteLong(m_nLimitChoice);
    limitAndTime.WriteLong(m_nLimitCount);
    if (m_pTimePage != nullptr)
        m_pTimePage->StoreQuery(limitAndTime);
    if (m_pFilterPage != nullptr)
        m_pFilterPage->StoreQuery(filter);
    const CMemStream* streams[3] = {&selection, &limitAndTime, &filter};
    for (size_t i = 0; i < 3; ++i)
        query.parts[i].assign(reinterpret_cast<const char*>(streams[i]->GetBuffer()),
                              static_cast<size_t>(streams[i]->GetLength()));
}

// Puts a stored query back on the pages. It returns true only when each page present could load
// its part; a page that fails does not keep the others from loading.
bool CEventwatchDlg::LoadFrom(const StoredQuery& query)
{
    CMemStream streams[3] = {CMemStream(512), CMemStream(512), CMemStream(512)};
    for (size_t i = 0; i < 3; ++i)
        streams[i].Assign(query.parts[i].data(), static_cast<int>(query.parts[i].size()));
    int version = 0, choice = 0, count = 0;
    // Reading these three numbers also moves the stream on to where the time page's data begins.
    // If one is missing, the limit on screen stays.
    if (streams[1].ReadLong(version) && streams[1].ReadLong(choice) && streams[1].ReadLong(count))
        SetLimit(choice, count);
    bool whole = true;
    // The load stands before "&& whole" on purpose: the other way round, an earlier failure would
    // skip the remaining pages.
    if (m_pSelectionPage != nullptr)
        whole = m_pSelectionPage->LoadQuery(streams[0]) && whole;
    if (m_pTimePage != nullptr)
        whole = m_pTimePage->LoadQuery(streams[1]) && whole;
    if (m_pFilterPage != nullptr)
        whole = m_pFilterPage->LoadQuery(streams[2]) && whole;
    // What was loaded asks the server again.
    if (m_pSelectionPage != nullptr)
        m_pSelectionPage->SetModified(true);
    return whole;
}

// Reads the stored queries for this server. The names value says which ones exist; each name then
// needs a length value and a record. A missing key is no error and leaves the list empty.
void CEventwatchDlg::LoadQueries()
{
    m_queries.clear();
    HKEY key = nullptr;
    if (RegOpenKeyExA(HKEY_CURRENT_USER, GetQueriesKey(), 0, KEY_READ, &key) == ERROR_SUCCESS) {
        const auto readValue = [key](const CString& strName, std::string& value, DWORD& type) {
            // The first query asks for the size alone and the second fetches the data into a
            // buffer of that size. A value of size 0 counts as read and gives an empty string.
            DWORD size = 0;
            if (RegQueryValueExA(key, strName, nullptr, &type, nullptr, &size) != ERROR_SUCCESS)
                return false;
            value.assign(size, '\0');
            return size == 0 || RegQueryValueExA(key, strName, nullptr, &type, reinterpret_cast<BYTE*>(value.data()),
                                                 &size) == ERROR_SUCCESS;
        };
        std::string names;
        DWORD type = 0;
        if (readValue(StoredQuery::kNamesValue, names, type) && type == REG_SZ) {
            // Going through c_str() cuts the text at its first zero, so the terminator stored with
            // the value does not end up in the last name.
            for (const CString& name : StoredQuery::SplitNames(CString(names.c_str()))) {
                std::string length, record;
                DWORD lengthType = 0, recordType = 0;
                // A name without its length, or a length of 0, is no query.
                if (!readValue(StoredQuery::LengthValue(name), length, lengthType) || lengthType != REG_DWORD ||
                    length.size() != 4)
                    continue;
                std::uint32_t bytes = 0;
                // The bytes come in a character buffer, so they are copied into an integer rather
                // than read through a cast pointer.
                std::memcpy(&bytes, length.data(), 4);
                if (bytes == 0 || !readValue(name, record, recordType))
                    continue;
                StoredQuery query;
                // The stored length decides how much of the record counts. With a length of 120, a
                // value of 130 bytes is read up to byte 120, while one of 100 bytes is reported as
                // damaged.
                if (record.size() < bytes || !StoredQuery::Parse(record.substr(0, bytes), query)) {
                    // A damaged value is said; the other queries still load.
                    AfxMessageBox(EventwatchFormat(IDS_QUERY_DAMAGED, name), MB_OK | MB_ICONEXCLAMATION);
                    continue;
                }
                m_queries.push_back(std::move(query));
            }
        }
        RegCloseKey(key);
    }
    // Runs even when nothing was read, so that the combo box is emptied too.
    FillQueryCombo();
}

// Writes the whole list again: a record and a length for each query, then the names. LoadQueries
// starts from the names, so a query that has left m_queries is not offered again, although its own
// values are not removed here.
void CEventwatchDlg::SaveQueries()
{
    HKEY key = nullptr;
    if (RegCreateKeyA(HKEY_CURRENT_USER, GetQueriesKey(), &key) != ERROR_SUCCESS)
        return;
    std::vector<CString> names;
    for (const StoredQuery& query : m_queries) {
        const std::string record = query.Record();
        RegSetValueExA(key, query.strName, 0, REG_BINARY, reinterpret_cast<const BYTE*>(record.data()),
                       static_cast<DWORD>(record.size()));
        // LoadQueries skips a name without a four-byte length, so this value must go with each
        // record.
        const DWORD length = static_cast<DWORD>(record.size());
        RegSetValueExA(key, StoredQuery::LengthValue(query.strName), 0, REG_DWORD,
                       reinterpret_cast<const BYTE*>(&length), sizeof length);
        names.push_back(query.strName);
    }
    const CString list = StoredQuery::JoinNames(names);
    // A REG_SZ value includes its terminating zero, so a list of 9 characters is stored as 10
    // bytes.
    RegSetValueExA(key, StoredQuery::kNamesValue, 0, REG_SZ, reinterpret_cast<const BYTE*>(list.GetString()),
                   static_cast<DWORD>(list.GetLength() + 1));
    RegCloseKey(key);
}

void CEventwatchDlg::FillQueryCombo()
{
    if (m_storedQueries.GetSafeHwnd() == nullptr)
        return;
    m_storedQueries.ResetContent();
    // -1 clears the selection when the current query is not in the list. SetCurSel sends no
    // CBN_SELCHANGE, so refilling the box does not load a query.
    int current = -1;
    for (const StoredQuery& query : m_queries) {
        const int index = m_storedQueries.AddString(query.strName);
        if (query.strName == m_strCurrentQuery)
            current = index;
    }
    m_storedQueries.SetCurSel(current);
}

// Stores the present query under a name and makes it the current one. A refused name gives a box
// and false, and nothing is written.
bool CEventwatchDlg::SaveQueryAs(const CString& strName)
{
    std::vector<CString> names;
    for (const StoredQuery& query : m_queries)
        names.push_back(query.strName);
    if (StoredQuery::CheckName(strName, names) != StoredQuery::NameProblem::None) {
        AfxMessageBox(EventwatchFormat(IDS_QUERY_NAME_REFUSED, strName), MB_OK | MB_ICONEXCLAMATION);
        return false;
    }
    // The search ignores case, as the registry does with value names. When the check above allows
    // it, saving "daily" beside "Daily" overwrites that entry and keeps its spelling.
    auto found = std::find_if(m_queries.begin(), m_queries.end(),
                              [&](const StoredQuery& query) { return query.strName.CompareNoCase(strName) == 0; });
    if (found == m_queries.end()) {
        m_queries.emplace_back();
        // Growing the vector invalidates found, so it is taken again before use.
        found = m_queries.end() - 1;
        found->strName = strName;
    }
    StoreInto(*found);
    SaveQueries();
    m_strCurrentQuery = found->strName;
    FillQueryCombo();
    m_bQueryModified = false;
    return true;
}

bool CEventwatchDlg::SelectQuery(const CString& strName)
{
    const auto found = std::find_if(m_queries.begin(), m_queries.end(), [&](const StoredQuery& query) {
        return query.strName.CompareNoCase(strName) == 0;
    });
    if (found == m_queries.end())
        return false;
    // The load works on a copy, because it changes controls and lets handlers run, and should not
    // depend on a reference into m_queries.
    const StoredQuery query = *found;
    LoadFrom(query);
    m_strCurrentQuery = query.strName;
    FillQueryCombo();
    OnQueryChanged(0, 0);
    // Loading goes through the same handlers as a change by hand, so the flag is cleared last. A
    // query just loaded counts as unmodified.
    m_bQueryModified = false;
    return true;
}

bool CEventwatchDlg::DeleteQuery(const CString& strName)
{
    const auto found = std::find_if(m_queries.begin(), m_queries.end(), [&](const StoredQuery& query) {
        return query.strName.CompareNoCase(strName) == 0;
    });
    if (found == m_queries.end())
        return false;
    m_queries.erase(found);
    // No query is current after a delete, whichever one was deleted. The conditions on the pages
    // stay as they are.
    m_strCurrentQuery.Empty();
    SaveQueries();
    FillQueryCombo();
    return true;
}

void CEventwatchDlg::OnSaveQueryAs()
{
    CDlgValueString ask(this, IDD_VALUE_STRING);
    ask.m_strCaption = EventwatchString(IDS_QUERY_NAME_CAPTION);
    ask.m_strPrompt = EventwatchString(IDS_QUERY_NAME_PROMPT);
    // The current name is offered, so pressing OK stores under it again.
    ask.m_strValue = m_strCurrentQuery;
    if (ask.DoModal() == IDOK)
        SaveQueryAs(ask.m_strValue);
}

void CEventwatchDlg::OnDeleteQuery()
{
    const int index = m_storedQueries.GetCurSel();
    if (index < 0) {
        AfxMessageBox(EventwatchString(IDS_NO_QUERY_SELECTED), MB_OK | MB_ICONINFORMATION);
        return;
    }
    CString name;
    m_storedQueries.GetLBText(index, name);
    DeleteQuery(name);
}

void CEventwatchDlg::OnSelectQuery()
{
    const int index = m_storedQueries.GetCurSel();
    if (index < 0)
        return;
    CString name;
    m_storedQueries.GetLBText(index, name);
    // Choosing the query that is already current does nothing, so changes made to it on the pages
    // are not overwritten.
    if (name != m_strCurrentQuery)
        SelectQuery(name);
}

// ---- the event list ----

std::vector<std::array<CString, 7>> CEventwatchDlg::GridLines()
{
    std::vector<std::array<CString, 7>> lines;
    // Row 0 holds the headings, so the result has one line more than there are events, and an
    // empty grid still gives one.
    for (ROWCOL r = 0; r <= m_grid.GetRowCount(); ++r) {
        std::array<CString, 7> line;
        // Grid columns 1 to 7 go to places 0 to 6. The qualified call takes the CGridCore version
        // even if the grid's class overrides it.
        for (ROWCOL c = 1; c <= 7; ++c)
            line[c - 1] = m_grid.CGridCore::GetValueRowCol(r, c);
        lines.push_back(line);
    }
    return lines;
}

bool CEventwatchDlg::SaveList(const CString& strPath)
{
    const CString text = NativeToUTF8(CString(FormatEventList(GridLines()).c_str()));
    // Binary mode keeps the line ends and the UTF-8 bytes exactly as they were formatted.
    std::FILE* file = std::fopen(strPath, "wb");
    bool written = file != nullptr && std::fwrite(text.GetString(), 1, static_cast<size_t>(text.GetLength()), file) ==
                                          static_cast<size_t>(text.GetLength());
    if (file != nullptr)
        written = std::fclose(file) == 0 && written;
    if (!written) {
        CString name = strPath;
        // The box shows the name without its folders: /home/list.txt appears as list.txt.
        if (const int slash = name.ReverseFind('/'); slash >= 0)
            name = name.Mid(slash + 1);
        AfxMessageBox(EventwatchFormat(IDS_SAVE_LIST_FAILED, name), MB_OK | MB_ICONEXCLAMATION);
    }
    return written;
}

void CEventwatchDlg::OnSaveList()
{
    if (m_grid.GetRowCount() == 0)
        return;
    CString filter;
    filter.Format("%s (*.txt)|*.txt|%s (*.*)|*.*||", EventwatchString(IDS_TEXT_FILES).GetString(),
                  EventwatchString(IDS_ALL_FILES).GetString());
    CFileDialog dialog(FALSE, "txt", "*.txt", OFN_OVERWRITEPROMPT | OFN_HIDEREADONLY, filter, this);
    if (dialog.DoModal() == IDOK)
        SaveList(dialog.GetPathName());
}

bool CEventwatchDlg::PrintList()
{
    // An empty grid returns false without starting a print.
    if (m_grid.GetRowCount() == 0)
        return false;
    CString title;
    GetWindowText(title);
    return m_grid.PrintGrid(title.Left(31), TRUE) != FALSE;
}

void CEventwatchDlg::OnPrintList()
{
    PrintList();
}

// ---- the business object window ----

CString CEventwatchDlg::DumpOf(srvlink::CEventInfo* pEvent)
{
    // Gives the event's business object as formatted text. An empty result stands for each kind of
    // failure, and ShowEventRow turns it into a message.
    srvlink::CRZServer* server = GetServer();
    if (server == nullptr || pEvent == nullptr)
        return CString();
    // Only this event's: the others are read when a filter asks.
    LoadBusinessObjects({pEvent});
    if (pEvent->m_pBO == nullptr)
        return CString();
    // The string form is taken before the call and copied into it, so the server's thread does not
    // touch the event or its object.
    const CString form = pEvent->m_pBO->GetBOStringMessage();
    auto dump = std::make_shared<CString>();
    if (!RunServerCall([server, form, dump] { *dump = server->FormatBO(form); }))
        return CString();
    return *dump;
}

bool CEventwatchDlg::ShowEventRow(int nRow)
{
    // Rows count from 1, as in the grid; row 1 is m_shown[0]. Row 0, the heading, is refused.
    if (nRow < 1 || static_cast<size_t>(nRow) > m_shown.size())
        return false;
    m_grid.SelectRows({static_cast<ROWCOL>(nRow)});
    m_grid.SetCurrentCell(static_cast<ROWCOL>(nRow), 1);
    srvlink::CEventInfo* pEvent = m_shown[static_cast<size_t>(nRow - 1)];
    const CString dump = DumpOf(pEvent);
    if (dump.IsEmpty()) {
        AfxMessageBox(EventwatchString(IDS_BO_NOT_READ) + pEvent->m_strFetchError, MB_OK | MB_ICONEXCLAMATION);
        return false;
    }
    // One window serves all events. While it is open, a further call only replaces its text.
    if (m_pBODlg == nullptr) {
        auto* pWindow = new CBODlg(dump, this);
        if (!pWindow->CreateWindowFor(this)) {
            delete pWindow;
            return false;
        }
        // The pointer is kept only after the window exists; if creation fails, the object is
        // deleted and the next call tries again.
        m_pBODlg = pWindow;
        m_pBODlg->ShowWindow(SW_SHOW);
    }
    m_pBODlg->SetDump(dump, nRow);
    UpdateButtons();
    return true;
}

void CEventwatchDlg::OnShowBusinessObject()
{
    const std::vector<ROWCOL> rows = m_grid.GetSelectedRows();
    if (!rows.empty())
        ShowEventRow(static_cast<int>(rows.front()));
}

LRESULT CEventwatchDlg::OnBusinessObjectClosed(WPARAM, LPARAM)
{
    // The window has closed by itself. Forgetting it makes the next ShowEventRow create a new one.
    m_pBODlg = nullptr;
    return 0;
}

// ---- the preferences ----

void CEventwatchDlg::OnPreferences()
{
    if (m_pPrefs == nullptr)
        return;
    // The page works directly on the shared preferences, so OK only has to save them.
    CUserConfirmPP page(*m_pPrefs, this);
    if (page.DoModal() == IDOK) {
        m_pPrefs->Save();
        if (m_pTimePage != nullptr) {
            m_pTimePage->SetTwentyFourHours(m_pPrefs->m_nTimeFormat != 0);
            // The description may contain times in the old format, so it is built again.
            OnQueryChanged(0, 0);
        }
        ApplyChoicePreference();
    } else {
        // What the page may have written goes back to what is stored.
        m_pPrefs->Load();
    }
}

void CEventwatchDlg::ApplyChoicePreference()
{
    // Without preferences the grids use drop-down lists.
    const bool bDropDown = m_pPrefs == nullptr || m_pPrefs->m_bGridDropDown;
    if (m_pSelectionPage != nullptr)
        m_pSelectionPage->ApplyChoicePreference(bDropDown);
    if (m_pFilterPage != nullptr)
        m_pFilterPage->ApplyChoicePreference(bDropDown);
}

// ---- the small dialogs ----

void CEventwatchDlg::OnShowError()
{
    const std::vector<ROWCOL> rows = m_grid.GetSelectedRows();
    // The first selected row is used. The heading and rows beyond the shown events are left out
    // before the index is formed.
    if (rows.empty() || rows.front() < 1 || rows.front() > m_shown.size())
        return;
    CDlgErrorMessage dialog(this);
    dialog.m_strMessage = m_shown[rows.front() - 1]->m_strWide;
    dialog.DoModal();
}

void CEventwatchDlg::OnDiagnostics()
{
    CDlgSelectCollaboration choose(this, false);
    if (choose.DoModal() != IDOK)
        return;
    CString name = choose.m_strName;
    // The name may be typed with blanks around it, and the lookup should not see them.
    name.Trim();
    srvlink::CDataManager* pManager = srvlink::CDataManager::InitInstance();
    srvlink::CRZColObj* pCollab = pManager != nullptr ? pManager->GetColObj(name) : nullptr;
    if (pCollab == nullptr)
        return;
    auto text = std::make_shared<CString>();
    auto ok = std::make_shared<int>(0);
    // The flag starts at 0, so both a call that did not end and one the server refused leave here.
    if (!RunServerCall([pCollab, text, ok] { *ok = pCollab->GetDiagnostics(*text); }) || *ok == 0)
        return; // a failed diagnostics call shows nothing
    CDumpDlg dump(this);
    dump.m_strText = *text;
    dump.DoModal();
}

void CEventwatchDlg::OnInDoubt()
{
    CDlgSelectCollaboration choose(this, true);
    if (choose.DoModal() != IDOK)
        return;
    CString name = choose.m_strName;
    name.Trim();
    srvlink::CDataManager* pManager = srvlink::CDataManager::InitInstance();
    srvlink::CRZColObj* pCollab = pManager != nullptr ? pManager->GetColObj(name) : nullptr;
    if (pCollab == nullptr)
        return;
    auto level = std::make_shared<CString>();
    if (!RunServerCall([pCollab, level] { *level = pCollab->IgetTranLevel(); }))
        return;
    // The index is 0 for "None", 1 to 3 for the other known levels and -1 for a text that is none
    // of them. For -1 neither the box nor the window appears.
    const int index = CEventwatchApp::TransactionLevelIndex(*level);
    if (index == 0) {
        AfxMessageBox(EventwatchFormat(IDS_LEVEL_NONE, pCollab->m_strName), MB_OK | MB_ICONINFORMATION);
    } else if (index > 0) {
        CDlgInDoubtTrans window(pCollab, index, this);
        window.DoModal();
    }
}

} // namespace eventwatch
