// The resolution dialog and the trace-level question.
#include <monitordialogs/cdlgresubmitevents.h>

#include "../res/monitordialogsids.h"
#include "dialogs_p.h"

#include <monitordialogs/cbodlg.h>
#include <monitordialogs/dlgquery.h>

#include <monitor/ceventinfo.h>
#include <monitor/crzserver.h>

#include <adapterkit/businessobject.h>
#include <adapterkit/busobjandspecserializer.h>
#include <adapterkit/stringmessage.h>

#include <afx/ccmdtarget.h>
#include <afx/cdataexchange.h>
#include <afx/commctrl.h>
#include <afx/crect.h>
#include <afx/msgbox.h>

#include <algorithm>
#include <cstring>
#include <memory>

namespace monitor {

namespace {

// Lets the operator resubmit, refresh and resubmit, discard or inspect failed events, and asks for
// the trace level of a resubmission. OnInitDialog moves the event records from m_events into the
// item data of the list, which owns them from then on; DeleteItem is the way a row and its record
// go together. The three resolving actions run through ForEachSelected, which removes a row only
// when the action reports success. They and OnDisplayAll share m_busy, so one started while
// another waits for the server does nothing.
constexpr int kSideMargin = 5;
constexpr int kTopMargin = 4;
constexpr int kMaxGap = 77;
// Listed from left to right as OnSize places them. Its arithmetic counts on five buttons and four
// gaps, so a change here needs one there.
constexpr int kButtons[] = {IDC_SUBMIT, IDC_REFRESH_SUBMIT, IDC_DISCARD, IDC_DISPLAY_ALL, IDCANCEL};

} // namespace

// ---- CAskTraceLevel ----

CAskTraceLevel::CAskTraceLevel(CWnd* pParent) : CDialog(IDD_TRACE_LEVEL, pParent, ResHandle<kMonitorDialogsResources>)
{}

BOOL CAskTraceLevel::OnInitDialog()
{
    CDialog::OnInitDialog();
    m_combo.SubclassDlgItem(IDC_TRACE_LEVEL, this);
    m_combo.ResetContent();
    // The string ids must be consecutive and the combo unsorted, since OnOK takes the index of the
    // entry as the level.
    for (UINT i = 0; i <= 5; ++i)
        m_combo.AddString(DialogString(IDS_TRACE_LEVEL_0 + i));
    m_combo.SetCurSel(0);
    CheckDlgButton(IDC_APPLY_TO_ALL, m_applyToAll ? BST_CHECKED : BST_UNCHECKED);
    m_combo.SetFocus();
    return FALSE;
}

void CAskTraceLevel::OnOK()
{
    // With nothing selected GetCurSel gives -1, which the clamp turns into level 0. The values go
    // into members because the controls are gone once DoModal has returned.
    m_level = std::clamp(m_combo.GetCurSel(), 0, 5);
    m_applyToAll = IsDlgButtonChecked(IDC_APPLY_TO_ALL) == BST_CHECKED;
    CDialog::OnOK();
}

// ---- CDlgResubmitEvents ----

BEGIN_MESSAGE_MAP(CDlgResubmitEvents, CDialog)
    ON_NOTIFY(LVN_ITEMCHANGED, IDC_EVENT_LIST, OnItemChanged)
    ON_NOTIFY(LVN_COLUMNCLICK, IDC_EVENT_LIST, OnColumnClick)
    ON_BN_CLICKED(IDC_SUBMIT, OnSubmit)
    ON_BN_CLICKED(IDC_REFRESH_SUBMIT, OnRefreshSubmit)
    ON_BN_CLICKED(IDC_DISCARD, OnDiscard)
    ON_BN_CLICKED(IDC_DISPLAY_ALL, OnDisplayAll)
    ON_WM_SIZE()
    ON_WM_DESTROY()
END_MESSAGE_MAP()

CDlgResubmitEvents::CDlgResubmitEvents(DlgQuery* query, std::vector<CEventInfo*> events, CRZServer* server,
                                       CRZObj* connector, CWnd* pParent)
    : CDialog(IDD_RESUBMIT_EVENTS, pParent, ResHandle<kMonitorDialogsResources>),
      m_query(query),
      m_events(std::move(events)),
      m_server(server),
      m_connector(connector)
{
    // Registers this dialog with the query that opened it. OnCancel and the destructor take the
    // link back, but only while it still points here.
    if (m_query != nullptr)
        m_query->m_resubmitDialog = this;
}

// The records are in one of two places: in the list once OnInitDialog has handed them over, or
// still in m_events if the dialog was never opened. Both are emptied here.
CDlgResubmitEvents::~CDlgResubmitEvents()
{
    if (m_list.GetSafeHwnd() != nullptr)
        while (m_list.GetItemCount() > 0)
            DeleteItem(0);
    for (CEventInfo* e : m_events)
        delete e;
    if (m_query != nullptr && m_query->m_resubmitDialog == this)
        m_query->m_resubmitDialog = nullptr;
}

void CDlgResubmitEvents::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_EVENT_LIST, m_list);
}

BOOL CDlgResubmitEvents::OnInitDialog()
{
    CWaitCursor wait;
    CDialog::OnInitDialog();
    CString title;
    CString connectorPart;
    if (m_connector != nullptr)
        connectorPart = DialogString(IDS_CONNECTOR_COLUMN) + " " + m_connector->GetName();
    title.Format(DialogString(IDS_RESUBMIT_TITLE).GetString(), m_server->GetName().GetString(),
                 connectorPart.GetString());
    SetWindowText(title);

    m_list.SetExtendedStyle(m_list.GetExtendedStyle() | LVS_EX_FULLROWSELECT);
    CRect rc;
    m_list.GetClientRect(&rc);
    const int width = rc.Width();
    // There are four fixed columns when the query is for one connector, and five without one, the
    // connector coming second. The loop below and ColumnText depend on this same order.
    std::vector<UINT> headers = {IDS_QUERY_BY_HEADER};
    if (m_connector == nullptr)
        headers.push_back(IDS_CONNECTOR_COLUMN);
    headers.insert(headers.end(), {IDS_BUSOBJ_VERB, IDS_DETAIL, IDS_WIDE_DETAIL});
    for (UINT id : headers)
        m_list.InsertColumn(m_columns++, DialogString(id), LVCFMT_LEFT, width / 6);
    m_fixedColumns = m_columns;

    int row = 0;
    for (CEventInfo* e : m_events) {
        const int item = m_list.InsertItem(row++, e->m_pointOfFailure);
        int column = 1;
        if (m_connector == nullptr)
            m_list.SetItemText(item, column++, e->m_connector);
        CString boVerb;
        boVerb.Format("%s.%s", e->m_businessObject.GetString(), e->m_verb.GetString());
        m_list.SetItemText(item, column++, boVerb);
        m_list.SetItemText(item, column++, e->m_fifthText);
        m_list.SetItemText(item, column++, e->m_wideText);
        const int keys = static_cast<int>(e->GetSize());
        const int present = m_columns;
        // Columns are added until the event with the most keys fits. With four fixed columns, an
        // event with three keys brings m_columns to 7, and a later one with two keys adds none.
        // The width is divided by the column count before this event's additions: 800 pixels and 4
        // columns give 200 each.
        while (m_columns - m_fixedColumns < keys)
            m_list.InsertColumn(m_columns++, "Key Attribute", LVCFMT_LEFT, width / std::max(1, present));
        for (int k = 0; k < keys; ++k)
            m_list.SetItemText(item, m_fixedColumns + k, e->GetAt(k));
        m_list.SetItemData(item, reinterpret_cast<DWORD_PTR>(e));
    }
    // If the pointers stayed here as well, the destructor would delete each event a second time.
    m_events.clear(); // the items own them now
    m_list.SetFocus();

    if (CWnd* submit = GetDlgItem(IDC_SUBMIT)) {
        CRect b;
        submit->GetClientRect(&b);
        m_buttonSize = CSize(b.Width(), b.Height());
    }
    // Size messages can arrive while the window is being created, before the list is bound and the
    // button measured; OnSize ignores them until this is set.
    m_initialised = true;
    UpdateButtons();
    return FALSE;
}

void CDlgResubmitEvents::OnDestroy()
{
    // The list's items own their events: they go while the list is there.
    if (m_list.GetSafeHwnd() != nullptr)
        while (m_list.GetItemCount() > 0)
            DeleteItem(0);
    CDialog::OnDestroy();
}

CEventInfo* CDlgResubmitEvents::EventOf(int item)
{
    return reinterpret_cast<CEventInfo*>(m_list.GetItemData(item));
}

// The pointer is read first because the item data vanishes with the row, and the event is deleted
// last so that no row refers to a freed one.
void CDlgResubmitEvents::DeleteItem(int item)
{
    CEventInfo* e = EventOf(item);
    m_list.DeleteItem(item);
    delete e;
}

void CDlgResubmitEvents::UpdateButtons()
{
    const int selected = m_list.GetSelectedCount();
    for (int id : {IDC_SUBMIT, IDC_REFRESH_SUBMIT, IDC_DISCARD})
        if (CWnd* w = GetDlgItem(id))
            w->EnableWindow(selected > 0);
    if (CWnd* w = GetDlgItem(IDC_DISPLAY_ALL))
        w->EnableWindow(selected == 1);
}

void CDlgResubmitEvents::OnItemChanged(NMHDR*, LRESULT* pResult)
{
    UpdateButtons();
    *pResult = 0;
}

// Has to give the same text that OnInitDialog put into the cell, since sorting compares these
// texts. An event with fewer keys than there are key columns reads as empty there and sorts first.
CString CDlgResubmitEvents::ColumnText(const CEventInfo& e, int column) const
{
    if (column >= m_fixedColumns) {
        const int key = column - m_fixedColumns;
        return key < e.GetSize() ? e.GetAt(key) : CString();
    }
    if (column == 0)
        return e.m_pointOfFailure;
    // The decrement also runs when the test fails, which closes the gap left by the connector
    // column. Without a connector, column 1 returns the connector's name, and column 2 becomes 1
    // and returns the object and verb.
    if (m_connector == nullptr && column-- == 1)
        return e.m_connector;
    switch (column) {
    case 1: {
        CString boVerb;
        boVerb.Format("%s.%s", e.m_businessObject.GetString(), e.m_verb.GetString());
        return boVerb;
    }
    case 2: return e.m_fifthText;
    default: return e.m_wideText;
    }
}

void CDlgResubmitEvents::OnColumnClick(NMHDR* pNMHDR, LRESULT* pResult)
{
    *pResult = 0;
    struct Sort {
        const CDlgResubmitEvents* dialog;
        int column;
    } sort{this, reinterpret_cast<NMLISTVIEW*>(pNMHDR)->iSubItem};
    // The callback receives the item data, which are event pointers, and not row numbers. The sort
    // is finished when SortItems returns, so passing the address of a local is enough. Texts
    // compare by byte value, ascending, with capitals before small letters.
    m_list.SortItems(
        [](LPARAM a, LPARAM b, LPARAM data) {
            const auto* s = reinterpret_cast<const Sort*>(data);
            const CString ta = s->dialog->ColumnText(*reinterpret_cast<const CEventInfo*>(a), s->column);
            const CString tb = s->dialog->ColumnText(*reinterpret_cast<const CEventInfo*>(b), s->column);
            return std::strcmp(ta.GetString(), tb.GetString());
        },
        reinterpret_cast<DWORD_PTR>(&sort));
}

// The action's result steers the walk: negative ends it, positive deletes the row, and zero keeps
// the row and moves on to the next selected one.
void CDlgResubmitEvents::ForEachSelected(const std::function<int(CEventInfo&)>& action)
{
    // The window answers while each call waits; a second action (a click
    // meanwhile) does not start over the list this one walks.
    if (m_busy)
        return;
    m_busy = true;
    // Clears the flag however the function is left, including by an exception; otherwise the
    // actions would stay blocked.
    struct Done {
        bool& busy;
        ~Done() { busy = false; }
    } done{m_busy};
    int item = m_list.GetNextItem(-1, LVNI_SELECTED);
    while (item >= 0) {
        const int result = action(*EventOf(item));
        if (result < 0 || m_list.GetSafeHwnd() == nullptr)
            break; // the operator ended the action (or closed the dialog)
        if (result > 0) {
            DeleteItem(item);
            // Deleting a row shifts the indexes of those after it, so the search starts again from
            // the top.
            item = m_list.GetNextItem(-1, LVNI_SELECTED);
        } else {
            item = m_list.GetNextItem(item, LVNI_SELECTED);
        }
    }
    if (m_list.GetSafeHwnd() != nullptr)
        UpdateButtons();
}

// The level is asked for at each event until the operator confirms with "apply to all" ticked;
// from then on that level serves the remaining ones. Cancelling the question returns -1 and ends
// the walk, while events already taken stay resubmitted.
void CDlgResubmitEvents::OnSubmit()
{
    CWaitCursor wait;
    CAskTraceLevel ask(this);
    bool applyToAll = false;
    int level = 0;
    ForEachSelected([&](CEventInfo& e) {
        if (!applyToAll) {
            // The preset depends on the number of rows in the list, not on how many are selected:
            // with three rows the box starts ticked, with one it starts clear.
            ask.m_applyToAll = m_list.GetItemCount() > 1;
            if (ask.DoModal() != IDOK)
                return -1;
            applyToAll = ask.m_applyToAll != FALSE;
            level = ask.m_level;
        }
        int answer = m_server->ResubmitEventWithTrace(e.m_pointOfFailure, e.m_connector, e.m_eventNumber, level);
        // If the resubmission with a trace level is not taken, a plain one without a level is
        // tried, and its answer alone then decides whether the row goes.
        if (answer != kResubmitTaken)
            answer = m_server->ResubmitEvent(e.m_pointOfFailure, e.m_connector, e.m_eventNumber);
        return answer == kResubmitTaken ? 1 : 0;
    });
}

void CDlgResubmitEvents::OnRefreshSubmit()
{
    CWaitCursor wait;
    ForEachSelected([&](CEventInfo& e) {
        return m_server->ResubmitEventMode2(e.m_pointOfFailure, e.m_connector, e.m_eventNumber) == kResubmitTaken ? 1
                                                                                                                  : 0;
    });
}

void CDlgResubmitEvents::OnDiscard()
{
    CWaitCursor wait;
    ForEachSelected([&](CEventInfo& e) {
        // Here any nonzero answer counts as success, unlike the resubmissions, which must answer
        // kResubmitTaken.
        return m_server->DiscardEvent(e.m_pointOfFailure, e.m_connector, e.m_eventNumber) != 0 ? 1 : 0;
    });
}

void CDlgResubmitEvents::OnDisplayAll()
{
    if (m_busy || m_list.GetSelectedCount() != 1)
        return;
    m_busy = true;
    struct Done {
        bool& busy;
        ~Done() { busy = false; }
    } done{m_busy};
    const int item = m_list.GetNextItem(-1, LVNI_SELECTED);
    CEventInfo* e = EventOf(item);
    CString dump;
    {
        // The inner block ends the wait cursor before the dump dialog opens.
        CWaitCursor wait;
        const CString serialised =
            m_server->GetBusObjTextOfEvent(e->m_pointOfFailure, e->m_connector, e->m_eventNumber);
        if (serialised.IsEmpty())
            return; // the session has said why
        BusinessObject* bo = BusObjAndSpecSerializer::deSerialize(serialised.GetString());
        if (bo == nullptr) {
            // The server answered with a text that holds no business object:
            // said, so that the button is not seen to do nothing.
            AfxMessageBox(DialogString(IDS_BO_UNREADABLE), MB_OK | MB_ICONEXCLAMATION);
            return;
        }
        // The event keeps the object it was last shown with, so the one from an earlier display is
        // freed before the new one takes its place.
        delete e->m_businessObjectOfEvent;
        e->m_businessObjectOfEvent = bo;
        std::unique_ptr<StringMessage> message(bo->toStringMessage());
        const char* text = message != nullptr ? message->toString() : nullptr;
        // Formatted while message is still alive, as text comes from it. A missing message or text
        // is passed on as an empty string.
        dump = m_server->FormatBusObjText(text != nullptr ? text : "");
    }
    CBODlg dialog(dump, this);
    dialog.DoModal();
}

void CDlgResubmitEvents::OnCancel()
{
    if (m_busy)
        m_server->CancelCall();
    // The link goes at the moment of closing, without waiting for the destructor, so the query no
    // longer counts this dialog as open.
    if (m_query != nullptr && m_query->m_resubmitDialog == this)
        m_query->m_resubmitDialog = nullptr;
    CDialog::OnCancel();
}

void CDlgResubmitEvents::OnSize(UINT nType, int cx, int cy)
{
    CDialog::OnSize(nType, cx, cy);
    if (!m_initialised)
        return;
    const int listWidth = cx - 2 * kSideMargin;
    const int buttonHeight = m_buttonSize.cy;
    // Three margins are taken off the height: above the list, between the list and the buttons,
    // and below the buttons.
    m_list.MoveWindow(kSideMargin, kTopMargin, listWidth, cy - 3 * kTopMargin - buttonHeight);
    int buttonWidth = m_buttonSize.cx;
    int gap = kMaxGap;
    // Buttons 75 wide need 5 * 75 + 4 * 77 = 683 pixels at the full gap. In a list width of 600
    // the gap shrinks to (600 - 375) / 4 = 56.
    if (5 * buttonWidth + 4 * gap > listWidth)
        gap = (listWidth - 5 * buttonWidth) / 4;
    // Once no gap is left the buttons themselves shrink. A list width of 300 gives 300 / 5 - 2 =
    // 58 per button and a row of 294, which is then centred.
    if (gap <= 0) {
        buttonWidth = listWidth / 5 - 2;
        gap = 1;
    }
    const int rowWidth = 5 * buttonWidth + 4 * gap;
    int x = kSideMargin + (listWidth - rowWidth) / 2;
    const int y = cy - kTopMargin - buttonHeight;
    for (int id : kButtons) {
        if (CWnd* b = GetDlgItem(id))
            b->MoveWindow(x, y, buttonWidth, buttonHeight);
        x += buttonWidth + gap;
    }
}

} // namespace monitor
