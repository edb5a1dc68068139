// The failed-event query dialog and its stored queries.
#include <monitordialogs/dlgquery.h>

#include "../res/monitordialogsids.h"
#include "dialogs_p.h"

#include <monitordialogs/cdlgresubmitevents.h>
#include <monitordialogs/cdlgvaluestring.h>

#include <monitor/crzserver.h>

#include <utils/winregistry.h>

#include <afx/ccmdtarget.h>
#include <afx/cdataexchange.h>
#include <afx/commctrl.h>
#include <afx/crect.h>
#include <afx/cspinbuttonctrl.h>
#include <afx/msgbox.h>
#include <toolkit/secpopupcalendar.h>

#include <algorithm>
#include <map>
#include <cstdio>
#include <cstring>
#include <cstdlib>

namespace monitor {

namespace {

// Lets a person pick failed events by point of failure, business object or both and by a time
// range, then asks the server for their number or opens the resubmit dialog on them.
// BuildSelection turns the list selection into m_selected and m_filterText; ranges, calendars and
// stored queries set m_start and m_end. The composed text is for display, while the requests send
// the rows and bounds themselves. CStoredQueries keeps named queries in the profile, and
// m_initialised holds back the notices that the code's own changes to the controls raise.
constexpr const char* kAny = "any";
// Ends each field of a stored list. Escape writes it as "%40" inside a field, so a bare one is a
// field's end.
constexpr char kSeparator = '@';
constexpr const char* kCompany = "Orrisant";
constexpr const char* kApplication = "Monitor";

// On screen the wildcard is the word "any"; in the rows sent or stored it is an empty field.
CString NoAny(const CString& s)
{
    return s == kAny ? CString() : s;
}

// Splits first and unescapes each part afterwards, so an escaped separator stays inside its field.
// "a@@b@" gives "a", "" and "b": the last separator adds no empty part, and a last part without
// one is still taken.
std::vector<CString> Split(const CString& list)
{
    std::vector<CString> out;
    CString part;
    for (int i = 0; i < list.GetLength(); ++i) {
        if (list[i] == kSeparator) {
            out.push_back(CStoredQueries::Unescape(part));
            part.Empty();
        } else {
            part += list[i];
        }
    }
    if (!part.IsEmpty())
        out.push_back(CStoredQueries::Unescape(part));
    return out;
}

CString TrimRight(const CString& s)
{
    CString t(s);
    t.TrimRight();
    return t;
}

// The profile's place of a query's own entries: its escaped name, and for
// the second and later queries of one name the name followed by "%#" and
// their place among the queries of that name (2, 3, ...). An escaped name
// never holds a bare '%', so no name takes another's place, and each of
// two queries of one name keeps its own rows.
CString OwnName(const CString& name, int occurrence)
{
    // The second query named "daily" gets "daily%#2". A query really named "daily%#2" is escaped
    // to "daily%25#2", so the two stay apart.
    CString own = CStoredQueries::Escape(name);
    if (occurrence > 1) {
        CString suffix;
        suffix.Format("%%#%d", occurrence);
        own += suffix;
    }
    return own;
}

// Whether every field of the rows (one at least) begins with a '.'.
bool MarkedRows(const std::vector<CPointEventType>& rows)
{
    // No rows means no mark, so an empty list is neither written with marks nor stripped of them.
    if (rows.empty())
        return false;
    for (const CPointEventType& row : rows)
        for (const CString* field : {&row.m_pointOfFailure, &row.m_businessObject, &row.m_verb, &row.m_connector})
            if (field->IsEmpty() || (*field)[0] != '.')
                return false;
    return true;
}

// Layout shows these controls while the calendars are in use and hides them otherwise; kRangeGroup
// is treated the other way round.
const int kCalendarGroup[] = {IDC_START_HOUR,       IDC_START_HOUR_SPIN,    IDC_START_MINUTE,   IDC_START_MINUTE_SPIN,
                              IDC_START_HOUR_LABEL, IDC_START_MINUTE_LABEL, IDC_END_HOUR,       IDC_END_HOUR_SPIN,
                              IDC_END_MINUTE,       IDC_END_MINUTE_SPIN,    IDC_END_HOUR_LABEL, IDC_END_MINUTE_LABEL,
                              IDC_START_DATE,       IDC_END_DATE,           IDC_SELECT_START,   IDC_SELECT_END,
                              IDC_CLEAR_START,      IDC_CLEAR_END};
const int kRangeGroup[] = {IDC_TIME_RANGE_LIST, IDC_DAY_COUNT,  IDC_DAY_SPIN, IDC_USE_STORED,
                           IDC_STORED_LIST,     IDC_SAVE_QUERY, IDC_DAY_LABEL};
// Hidden just when a stored query is in use, because the choice of rows by mode is then switched
// off.
const int kQueryByGroup[] = {IDC_QUERY_BY_LABEL, IDC_BY_POINT, IDC_BY_TYPE, IDC_BY_BOTH};

} // namespace

// ---- CStoredQueries ----

CString CStoredQueries::Escape(const CString& text)
{
    // Escaped names become parts of a section path joined by backslashes, so a bare backslash
    // would open a further level. The percent sign is escaped too, or Unescape would take a typed
    // "%41" for a letter. "A/B@1" becomes "A%2FB%401".
    CString out;
    for (int i = 0; i < text.GetLength(); ++i) {
        const char c = text[i];
        if (c == '%' || c == kSeparator || c == '\\' || c == '/') {
            CString hex;
            hex.Format("%%%02X", static_cast<unsigned char>(c));
            out += hex;
        } else {
            out += c;
        }
    }
    return out;
}

CString CStoredQueries::Unescape(const CString& text)
{
    CString out;
    for (int i = 0; i < text.GetLength(); ++i) {
        // A percent sign not followed by two hex digits is kept as it stands, so "50%" comes back
        // unchanged while "%2F" becomes "/". The length test keeps both digits inside the text.
        if (text[i] == '%' && i + 2 < text.GetLength() + 0 && std::isxdigit(static_cast<unsigned char>(text[i + 1])) &&
            std::isxdigit(static_cast<unsigned char>(text[i + 2]))) {
            const char hex[3] = {text[i + 1], text[i + 2], 0};
            out += static_cast<char>(std::strtol(hex, nullptr, 16));
            // Steps over the two digits; the loop's own increment passes the percent sign.
            i += 2;
        } else {
            out += text[i];
        }
    }
    return out;
}

bool CStoredQueries::IsEmptyName(const CString& name)
{
    return TrimRight(name).IsEmpty();
}

// Save writes an entry under each query's own name into the same section as the lists "PointsBOs",
// "Time" and "nDays", so a query with one of those names would collide with a list. Case is
// ignored because registry value names ignore it. A blank name counts as reserved too.
bool CStoredQueries::IsReservedName(const CString& name)
{
    const CString trimmed = TrimRight(name);
    for (const char* reserved : {"PointsBOs", "Time", "nDays"})
        if (trimmed.CompareNoCase(reserved) == 0)
            return true;
    return trimmed.IsEmpty();
}

std::vector<std::unique_ptr<CStoredQuery>> CStoredQueries::Load() const
{
    CWinRegistry profile(kCompany, kApplication);
    const CString keySection = CString(kSection) + "\\" + Escape(m_key);
    // The four lists run in parallel: entry i of each belongs to query i. The names decide how
    // many queries there are, and a shorter list leaves its field at a default.
    const std::vector<CString> names = Split(profile.GetProfileStringA(kSection, Escape(m_key)));
    const std::vector<CString> texts = Split(profile.GetProfileStringA(keySection, "PointsBOs"));
    const std::vector<CString> times = Split(profile.GetProfileStringA(keySection, "Time"));
    const std::vector<CString> days = Split(profile.GetProfileStringA(keySection, "nDays"));
    std::vector<std::unique_ptr<CStoredQuery>> out;
    std::map<CString, int> occurrences;
    for (size_t i = 0; i < names.size(); ++i) {
        // Blank names are passed over before the occurrence is counted, as Save does, so both
        // reach the same number for each query.
        if (TrimRight(names[i]).IsEmpty())
            continue;
        // The count follows the order of the list and starts at 1, so the first query of a name
        // uses the plain name as its section and later ones get the suffix.
        const int occurrence = ++occurrences[names[i]];
        auto q = std::make_unique<CStoredQuery>();
        q->m_name = names[i];
        q->m_queryText = i < texts.size() ? texts[i] : CString();
        q->m_timeRange = i < times.size() ? times[i] : CString();
        const CString count = i < days.size() ? TrimRight(days[i]) : CString();
        // An empty count gives 2 and others are held within 2 to 100, the range of the dialog's
        // spin control: "0" gives 2 and "250" gives 100.
        q->m_dayCount = count.IsEmpty() ? 2 : std::clamp(std::atoi(count), 2, 100);
        const CString section = keySection + "\\" + OwnName(q->m_name, occurrence);
        const std::vector<CString> points = Split(profile.GetProfileStringA(section, "Points"));
        const std::vector<CString> bos = Split(profile.GetProfileStringA(section, "BOs"));
        const std::vector<CString> verbs = Split(profile.GetProfileStringA(section, "Verbs"));
        const std::vector<CString> connectors = Split(profile.GetProfileStringA(section, "Connectors"));
        // A row needs all four fields, so the shortest list sets the number of rows and surplus
        // entries of the others are dropped.
        const size_t rows = std::min({points.size(), bos.size(), verbs.size(), connectors.size()});
        for (size_t r = 0; r < rows; ++r)
            q->m_rows.push_back({points[r], bos[r], verbs[r], connectors[r]});
        // The earlier build wrote each field behind a '.'; a row list of
        // that form (every field of every list so marked) is read without it.
        if (MarkedRows(q->m_rows))
            for (CPointEventType& row : q->m_rows)
                for (CString* field : {&row.m_pointOfFailure, &row.m_businessObject, &row.m_verb, &row.m_connector})
                    *field = field->Mid(1);
        // The query's own entry in the key's section holds its day count
        // (empty: 2); without the entry the count of the list stays.
        const CString own = profile.GetProfileStringA(keySection, OwnName(q->m_name, occurrence), "\x01");
        // The default "\x01" tells a missing entry from an empty one: a missing entry leaves the
        // count from the list, an empty one resets it to 2.
        if (own != "\x01")
            q->m_dayCount = TrimRight(own).IsEmpty() ? 2 : std::clamp(std::atoi(own), 2, 100);
        out.push_back(std::move(q));
    }
    return out;
}

// Writes the queries in the order given, which is the order Load returns them in. Names, section
// paths and separators must match what Load expects. An empty vector writes empty lists, so
// nothing is loaded afterwards.
void CStoredQueries::Save(const std::vector<const CStoredQuery*>& queries) const
{
    CWinRegistry profile(kCompany, kApplication);
    const CString keySection = CString(kSection) + "\\" + Escape(m_key);
    CString names, texts, times, days;
    std::map<CString, int> occurrences;
    for (const CStoredQuery* q : queries) {
        if (TrimRight(q->m_name).IsEmpty())
            continue;
        const int occurrence = ++occurrences[q->m_name];
        names += Escape(q->m_name) + kSeparator;
        texts += Escape(q->m_queryText) + kSeparator;
        times += Escape(q->m_timeRange) + kSeparator;
        CString count;
        count.Format("%d", q->m_dayCount);
        days += count + kSeparator;
        // The count is kept here just for the last-days range. A query with another range and a
        // count of 7 writes an empty entry, and Load then gives it 2 although the "nDays" list
        // says 7.
        profile.WriteProfileStringA(keySection, OwnName(q->m_name, occurrence),
                                    q->m_timeRange == kLastNDays ? count : CString());
        // Every field ends with the separator, so an empty one (the
        // wildcard) keeps its place in the list. Rows whose every field
        // begins with a '.' would read as the earlier build's marked rows:
        // they are written marked, so that they read back as they are.
        const CString mark = MarkedRows(q->m_rows) ? "." : "";
        // One list per field, all in row order, so that the same position in the four lists makes
        // up one row again in Load.
        CString points, bos, verbs, connectors;
        for (const CPointEventType& row : q->m_rows) {
            points += mark + Escape(row.m_pointOfFailure) + kSeparator;
            bos += mark + Escape(row.m_businessObject) + kSeparator;
            verbs += mark + Escape(row.m_verb) + kSeparator;
            connectors += mark + Escape(row.m_connector) + kSeparator;
        }
        const CString section = keySection + "\\" + OwnName(q->m_name, occurrence);
        profile.WriteProfileStringA(section, "Points", points);
        profile.WriteProfileStringA(section, "BOs", bos);
        profile.WriteProfileStringA(section, "Verbs", verbs);
        profile.WriteProfileStringA(section, "Connectors", connectors);
        profile.WriteProfileStringA(section, "strQ", q->m_queryText);
        profile.WriteProfileStringA(section, "TimeQ", q->m_timeRange);
    }
    // This list decides which queries Load looks for; the three after it must have the same length
    // and order.
    profile.WriteProfileStringA(kSection, Escape(m_key), names);
    profile.WriteProfileStringA(keySection, "PointsBOs", texts);
    profile.WriteProfileStringA(keySection, "Time", times);
    profile.WriteProfileStringA(keySection, "nDays", days);
}

// ---- DlgQuery ----

BEGIN_MESSAGE_MAP(DlgQuery, CDialog)
    ON_BN_CLICKED(IDC_BY_POINT, OnMode)
    ON_BN_CLICKED(IDC_BY_TYPE, OnMode)
    ON_BN_CLICKED(IDC_BY_BOTH, OnMode)
    ON_NOTIFY(LVN_ITEMCHANGED, IDC_QUERY_BY_LIST, OnByChanged)
    ON_NOTIFY(LVN_COLUMNCLICK, IDC_QUERY_BY_LIST, OnByColumnClick)
    ON_NOTIFY(LVN_ITEMCHANGED, IDC_TIME_RANGE_LIST, OnRangeChanged)
    ON_NOTIFY(LVN_ITEMCHANGED, IDC_STORED_LIST, OnStoredChanged)
    ON_NOTIFY(NM_DBLCLK, IDC_STORED_LIST, OnStoredDoubleClick)
    ON_BN_CLICKED(IDC_USE_CALENDARS, OnUseCalendars)
    ON_BN_CLICKED(IDC_USE_STORED, OnUseStored)
    ON_BN_CLICKED(IDC_GET_NUMBER, OnGetNumber)
    ON_BN_CLICKED(IDC_SAVE_QUERY, OnSaveQuery)
    ON_BN_CLICKED(IDC_CLEAR_START, OnClearStart)
    ON_BN_CLICKED(IDC_CLEAR_END, OnClearEnd)
    ON_BN_CLICKED(IDC_SELECT_START, OnSelectStart)
    ON_BN_CLICKED(IDC_SELECT_END, OnSelectEnd)
    ON_EN_CHANGE(IDC_START_HOUR, OnTimeEdit)
    ON_EN_CHANGE(IDC_START_MINUTE, OnTimeEdit)
    ON_EN_CHANGE(IDC_END_HOUR, OnTimeEdit)
    ON_EN_CHANGE(IDC_END_MINUTE, OnTimeEdit)
    ON_EN_CHANGE(IDC_DAY_COUNT, OnDayCount)
    ON_WM_CLOSE()
    ON_MESSAGE(SECPCN_DATESELECTED, OnCalendarSelected)
    ON_MESSAGE(SECPCN_CANCELLED, OnCalendarCancelled)
END_MESSAGE_MAP()

DlgQuery::DlgQuery(CRZServer* server, CRZObj* connector, CWnd* pParent)
    : CDialog(IDD_FAILED_EVENT_QUERY, pParent),
      m_server(server),
      m_connector(connector)
{}

// The calendar window goes first, while this dialog object is still whole. The submission manager
// is released just when OnInitDialog got it, so a failed start releases nothing.
DlgQuery::~DlgQuery()
{
    CloseCalendar();
    if (m_haveManager)
        m_server->ReleaseSubmissionManager();
}

// The scope stays open for the whole modal run, because the constructor names its template without
// a resource library. The month names are loaded before the run since OnInitDialog already
// composes dates with them. The string ids must be consecutive: month 12 reads IDS_MONTH_1 + 11.
INT_PTR DlgQuery::DoModal()
{
    CMonitorDialogsResources resources;
    for (int m = 1; m <= 12; ++m)
        m_months[m] = DialogString(IDS_MONTH_1 + m - 1);
    return CDialog::DoModal();
}

void DlgQuery::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_QUERY_BY_LIST, m_byList);
    DDX_Control(pDX, IDC_TIME_RANGE_LIST, m_rangeList);
    DDX_Control(pDX, IDC_STORED_LIST, m_storedList);
}

// Joins server and connector, so each pair has its own stored queries. Loading and saving must
// both use this key.
CString DlgQuery::QueryKey() const
{
    return m_server->GetName() + "." + m_connector->GetName();
}

BOOL DlgQuery::OnInitDialog()
{
    CWaitCursor wait;
    // The base call runs DoDataExchange, which binds the three list controls; they cannot be used
    // before it.
    CDialog::OnInitDialog();
    if (!m_server->GetSubmissionManager()) {
        EndDialog(IDCANCEL);
        return TRUE;
    }
    // Set at once after success, so that each later early return still has the manager released by
    // the destructor.
    m_haveManager = true;
    CString title;
    title.Format(DialogString(IDS_QUERY_TITLE).GetString(), m_server->GetName().GetString(),
                 m_connector->GetName().GetString());
    SetWindowText(title);
    if (auto* spin = static_cast<CSpinButtonCtrl*>(GetDlgItem(IDC_START_HOUR_SPIN)))
        spin->SetRange(0, 23);
    if (auto* spin = static_cast<CSpinButtonCtrl*>(GetDlgItem(IDC_END_HOUR_SPIN)))
        spin->SetRange(0, 23);
    if (auto* spin = static_cast<CSpinButtonCtrl*>(GetDlgItem(IDC_START_MINUTE_SPIN)))
        spin->SetRange(0, 59);
    if (auto* spin = static_cast<CSpinButtonCtrl*>(GetDlgItem(IDC_END_MINUTE_SPIN)))
        spin->SetRange(0, 59);
    if (auto* spin = static_cast<CSpinButtonCtrl*>(GetDlgItem(IDC_DAY_SPIN)))
        spin->SetRange(2, 100);

    // The column names go into the conditions that BuildSelection writes, so they must be here
    // before FillQueryBy first runs. The message appears for a communication failure; other
    // failures close the dialog silently.
    if (!m_server->GetEventTableColumnNames(m_columns)) {
        if (m_columns.m_commFailure) {
            CString text;
            text.Format(DialogString(IDS_NO_COLUMNS).GetString(), m_server->GetName().GetString());
            AfxMessageBox(text, MB_OK | MB_ICONEXCLAMATION);
        }
        EndDialog(IDCANCEL);
        return TRUE;
    }
    std::vector<CPointEventType*> offered;
    if (!m_server->GetQueryParams(offered, m_connector->GetName())) {
        // The rows come as raw pointers that this method must free, including those delivered
        // before a failure.
        for (CPointEventType* row : offered)
            delete row;
        AfxMessageBox(DialogString(IDS_NO_QUERY_PARAMS), MB_OK | MB_ICONEXCLAMATION);
        EndDialog(IDCANCEL);
        return TRUE;
    }
    for (CPointEventType* row : offered)
        m_offered.emplace_back(row);
    // A last row of wildcards is added to what the server offers. It still names this connector,
    // so it stands for the connector's events as a whole.
    auto any = std::make_unique<CPointEventType>();
    any->m_pointOfFailure = any->m_businessObject = any->m_verb = kAny;
    any->m_connector = m_connector->GetName();
    m_offered.push_back(std::move(any));

    m_byList.SetExtendedStyle(m_byList.GetExtendedStyle() | LVS_EX_FULLROWSELECT | LVS_EX_GRIDLINES);
    if (CWnd* all = GetDlgItem(IDC_BY_ALL))
        all->ShowWindow(SW_HIDE);
    SetDlgItemText(IDC_BY_BOTH, "both");
    m_mode = 2;
    CheckRadioButton(IDC_BY_POINT, IDC_BY_ALL, IDC_BY_BOTH);
    FillQueryBy();

    CRect rc;
    m_rangeList.GetClientRect(&rc);
    // Narrower than the client area by the width of a scroll bar.
    m_rangeList.InsertColumn(0, "", LVCFMT_LEFT, rc.Width() - 20);
    for (int i = 0; i < 8; ++i)
        m_rangeList.SetItemData(m_rangeList.InsertItem(i, kTimeRanges[i]), static_cast<DWORD_PTR>(i));
    m_timeRange = kTimeRanges[0];
    // Finds the default range by its text, so the right row is selected whatever order the list
    // shows.
    for (int i = 0; i < m_rangeList.GetItemCount(); ++i)
        if (m_rangeList.GetItemText(i, 0) == kTimeRanges[0])
            m_rangeList.SetItemState(i, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);

    m_storedList.GetClientRect(&rc);
    m_storedList.InsertColumn(0, "", LVCFMT_LEFT, rc.Width() - 20);
    for (auto& q : CStoredQueries(QueryKey()).Load())
        AddStoredItem(std::move(q));

    CheckDlgButton(IDC_USE_CALENDARS, BST_UNCHECKED);
    CheckDlgButton(IDC_USE_STORED, BST_UNCHECKED);
    SetDlgItemText(IDC_DAY_COUNT, "2");
    for (int id : {IDC_START_HOUR, IDC_START_MINUTE, IDC_END_HOUR, IDC_END_MINUTE})
        SetDlgItemText(id, "0");
    // Until here the notices from filling the controls are ignored. From now on they count as the
    // person's choices, so the controls must already hold their starting values.
    m_initialised = true;
    Layout(false);
    ShowDates();
    FillQueryBy();
    m_byList.SetFocus();
    return FALSE;
}

// The list row holds a plain pointer while m_stored owns the query. Moving the unique_ptr does not
// move the object, so the pointer stays good until the query is erased from m_stored.
void DlgQuery::AddStoredItem(std::unique_ptr<CStoredQuery> query)
{
    const int item = m_storedList.InsertItem(m_storedList.GetItemCount(), query->m_name);
    m_storedList.SetItemData(item, reinterpret_cast<DWORD_PTR>(query.get()));
    m_stored.push_back(std::move(query));
}

void DlgQuery::FillQueryBy()
{
    m_byList.DeleteAllItems();
    while (m_byList.DeleteColumn(0)) {}
    // Mode 2 shows the point beside the object and verb; modes 0 and 1 show one column, the point
    // or the business object. A client width of 400 gives two columns of 190 or one of 390.
    const int columns = m_mode == 2 ? 2 : 1;
    CRect rc;
    m_byList.GetClientRect(&rc);
    for (int c = 0; c < columns; ++c)
        m_byList.InsertColumn(c, DialogString(IDS_QUERY_BY_HEADER), LVCFMT_LEFT, rc.Width() / columns - 10);
    std::vector<CString> seen;
    int n = 0;
    for (const auto& row : m_offered) {
        if (m_mode == 2) {
            CString boVerb;
            boVerb.Format("%s.%s", row->m_businessObject.GetString(), row->m_verb.GetString());
            const int item = m_byList.InsertItem(n++, row->m_pointOfFailure);
            m_byList.SetItemText(item, 1, boVerb);
            continue;
        }
        const CString& text = m_mode == 0 ? row->m_pointOfFailure : row->m_businessObject;
        // With one column, several offered rows can share a text: "Order" with the verbs Create
        // and Update appears once in mode 1. Mode 2 lists every offered row.
        if (std::find(seen.begin(), seen.end(), text) != seen.end())
            continue;
        seen.push_back(text);
        m_byList.InsertItem(n++, text);
    }
    if (m_byList.GetItemCount() > 0)
        m_byList.SetItemState(0, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    // Called directly because OnByChanged ignores the selection notice until the dialog is
    // initialised.
    BuildSelection();
}

void DlgQuery::BuildSelection()
{
    // The rows and the text are rebuilt together from the list's present selection, so what is
    // shown and what is sent start from the same items.
    m_selected.clear();
    m_filterText.Empty();
    int item = m_byList.GetNextItem(-1, LVNI_SELECTED);
    if (item >= 0) {
        const CString connector = m_connector->GetName();
        const bool whole = m_byList.GetItemText(item, 0) == kAny;
        if (whole)
            m_filterText = "( ";
        while (item >= 0) {
            const CString first = m_byList.GetItemText(item, 0);
            const CString second = m_byList.GetItemText(item, 1);
            CString bo = second, verb;
            // Undoes the "object.verb" text made by FillQueryBy, at the first dot: "Order.Create"
            // gives "Order" and "Create". In the one-column modes the second text is empty, and so
            // are both parts.
            const int dot = second.Find('.');
            if (dot >= 0) {
                bo = second.Left(dot);
                verb = second.Mid(dot + 1);
            }
            CString point;
            CString h;
            if (m_mode == 0) {
                point = first;
                h.Format("(%s = %s AND %s = %s)", m_columns.m_pointOfFailure.GetString(), point.GetString(),
                         m_columns.m_connector.GetString(), connector.GetString());
            } else if (m_mode == 1) {
                bo = first;
                h.Format("(%s = %s AND %s = %s)", m_columns.m_businessObject.GetString(), bo.GetString(),
                         m_columns.m_connector.GetString(), connector.GetString());
            } else {
                point = first;
                h.Format("(%s = %s AND %s = %s AND %s = %s AND %s = %s)", m_columns.m_pointOfFailure.GetString(),
                         point.GetString(), m_columns.m_businessObject.GetString(), bo.GetString(),
                         m_columns.m_verb.GetString(), verb.GetString(), m_columns.m_connector.GetString(),
                         connector.GetString());
            }
            // When the first selected row is the "any" one, the text is reduced to the condition
            // on the connector.
            if (whole)
                h.Format("%s = %s", m_columns.m_connector.GetString(), connector.GetString());
            auto row = std::make_unique<CPointEventType>();
            // Whatever the mode does not name stays empty and so acts as a wildcard: in mode 0 the
            // object and verb are empty, in mode 1 the point and verb.
            row->m_pointOfFailure = NoAny(point);
            row->m_businessObject = NoAny(bo);
            row->m_verb = NoAny(verb);
            row->m_connector = NoAny(connector);
            m_selected.push_back(std::move(row));
            item = m_byList.GetNextItem(item, LVNI_SELECTED);
            if (item >= 0)
                h += " OR \r\n";
            m_filterText += h;
        }
        if (!m_filterText.IsEmpty())
            m_filterText += " )";
    }
    // Also runs with nothing selected; the text then consists of the time condition, if there is
    // one.
    RefreshQueryText();
}

CString DlgQuery::RangeText(bool start) const
{
    const bool set = start ? m_startSet : m_endSet;
    return set ? DisplayText(start ? m_start : m_end, m_months) : CString();
}

void DlgQuery::RefreshQueryText()
{
    m_queryText = ComposeQueryText(m_filterText);
    SetDlgItemText(IDC_QUERY_TEXT, m_queryText);
}

// Takes the filter as an argument so that ApplyStored can pass a stored text instead of
// m_filterText. With both bounds set the time part is "(T > a AND T < b)", with one it is a single
// comparison, and with none the filter is returned as it is. An empty filter leaves the time part
// without a leading AND.
CString DlgQuery::ComposeQueryText(const CString& filter) const
{
    CString time;
    if (m_startSet && m_endSet)
        time.Format("(%s > %s AND %s < %s)", m_columns.m_time.GetString(), RangeText(true).GetString(),
                    m_columns.m_time.GetString(), RangeText(false).GetString());
    else if (m_startSet)
        time.Format("%s > %s", m_columns.m_time.GetString(), RangeText(true).GetString());
    else if (m_endSet)
        time.Format("%s < %s", m_columns.m_time.GetString(), RangeText(false).GetString());
    CString text = filter;
    if (!text.IsEmpty() && !time.IsEmpty())
        text += " AND\r\n " + time;
    else if (text.IsEmpty())
        text = time;
    return text;
}

void DlgQuery::ShowDates()
{
    SetDlgItemText(IDC_START_DATE, m_startSet ? RangeText(true) : CString("<none>"));
    SetDlgItemText(IDC_END_DATE, m_endSet ? RangeText(false) : CString("<none>"));
}

// The bounds are worked out from today's date at each call, so a stored relative range moves with
// the day it is used. The present m_dayCount is read here, and callers must set it first.
void DlgQuery::ApplyRange(const CString& name, bool fromList)
{
    m_timeRange = name;
    const CQueryRange r = NamedRange(name, m_dayCount, Today());
    m_start = r.m_start;
    m_end = r.m_end;
    m_startSet = r.m_startSet;
    m_endSet = r.m_endSet;
    const bool lastN = name == kLastNDays;
    for (int id : {IDC_DAY_COUNT, IDC_DAY_SPIN})
        if (CWnd* w = GetDlgItem(id))
            w->EnableWindow(lastN && !m_calendars && !m_useStored);
    ShowDates();
    // ApplyStored passes false because it builds its text from the stored query, not from the
    // current filter.
    if (fromList)
        RefreshQueryText();
}

void DlgQuery::ApplyStored(const CStoredQuery& query)
{
    // Must be set before ApplyRange, which computes a last-days range from it.
    m_dayCount = query.m_dayCount;
    CString count;
    count.Format("%d", m_dayCount);
    // The old value is put back later instead of true, so a call made before the dialog is ready
    // does not switch the notices on.
    const bool initialised = m_initialised;
    m_initialised = false; // the day count's edit notice is not a range change
    SetDlgItemText(IDC_DAY_COUNT, count);
    m_initialised = initialised;
    // Its range and text; the selection stays what the person chose, and
    // the request sends it (the query's rows are the ones it was offered).
    ApplyRange(query.m_timeRange, false);
    // The range list shows the query's range (its notice is no choice).
    m_initialised = false;
    // Selects the row with the query's range and clears the others, so no earlier choice stays
    // marked.
    for (int i = 0; i < m_rangeList.GetItemCount(); ++i)
        m_rangeList.SetItemState(i, m_rangeList.GetItemText(i, 0) == query.m_timeRange ? LVIS_SELECTED : 0,
                                 LVIS_SELECTED);
    m_initialised = initialised;
    // The stored text, followed by the condition of the range it sends.
    m_queryText = ComposeQueryText(query.m_queryText);
    SetDlgItemText(IDC_QUERY_TEXT, m_queryText);
}

void DlgQuery::Layout(bool calendarsBefore)
{
    m_calendars = IsDlgButtonChecked(IDC_USE_CALENDARS) == BST_CHECKED;
    // When the calendars were in use before this call, the stored-query box is cleared before it
    // is read, so leaving the calendars leads back to the plain ranges.
    if (calendarsBefore)
        CheckDlgButton(IDC_USE_STORED, BST_UNCHECKED);
    m_useStored = IsDlgButtonChecked(IDC_USE_STORED) == BST_CHECKED;
    for (int id : kRangeGroup)
        if (CWnd* w = GetDlgItem(id))
            w->ShowWindow(m_calendars ? SW_HIDE : SW_SHOW);
    for (int id : kCalendarGroup)
        if (CWnd* w = GetDlgItem(id))
            w->ShowWindow(m_calendars ? SW_SHOW : SW_HIDE);
    for (int id : kQueryByGroup)
        if (CWnd* w = GetDlgItem(id))
            w->ShowWindow(m_calendars || !m_useStored ? SW_SHOW : SW_HIDE);
    m_rangeList.EnableWindow(!m_calendars && !m_useStored);
    m_storedList.EnableWindow(!m_calendars && m_useStored);
    m_byList.EnableWindow(m_calendars || !m_useStored);
    // One button serves both purposes: it deletes while stored queries are in use and saves
    // otherwise. OnSaveQuery branches on the same flag.
    SetDlgItemText(IDC_SAVE_QUERY, DialogString(m_useStored ? IDS_DELETE_QUERY : IDS_SAVE_QUERY));
    SetDlgItemText(IDC_START_GROUP, DialogString(m_calendars ? IDS_START_CALENDAR : IDS_START_RANGE));
    SetDlgItemText(IDC_END_GROUP, DialogString(m_calendars ? IDS_END_CALENDAR : IDS_END_RANGE));
    // With stored queries in use the bounds are left alone, as ApplyStored sets them. Otherwise
    // they are taken again from the time edits or from the last range, so that they fit the
    // controls now visible.
    if (!m_useStored) {
        if (m_calendars)
            ApplyTimeEdits();
        else
            ApplyRange(m_timeRange, true);
    }
}

void DlgQuery::OnMode()
{
    if (IsDlgButtonChecked(IDC_BY_POINT) == BST_CHECKED)
        m_mode = 0;
    else if (IsDlgButtonChecked(IDC_BY_TYPE) == BST_CHECKED)
        m_mode = 1;
    else
        m_mode = 2;
    // Refilling the list drops the old selection, since the rows of one mode do not match those of
    // another.
    FillQueryBy();
}

void DlgQuery::OnByChanged(NMHDR*, LRESULT* pResult)
{
    if (m_initialised)
        BuildSelection();
    *pResult = 0;
}

void DlgQuery::OnByColumnClick(NMHDR* pNMHDR, LRESULT* pResult)
{
    const int column = reinterpret_cast<NMLISTVIEW*>(pNMHDR)->iSubItem;
    // The items' texts, sorted by the clicked column, put back in order.
    struct Row {
        // Two texts are enough because FillQueryBy makes at most two columns, which also keeps the
        // clicked column at 0 or 1.
        CString texts[2];
        bool selected;
    };
    std::vector<Row> rows;
    // The selected state is saved with the texts, so the selection follows its row to the new
    // place.
    for (int i = 0; i < m_byList.GetItemCount(); ++i)
        rows.push_back({{m_byList.GetItemText(i, 0), m_byList.GetItemText(i, 1)},
                        (m_byList.GetItemState(i, LVIS_SELECTED) & LVIS_SELECTED) != 0});
    // Compares bytes, so capitals sort before small letters. Being stable, the sort keeps rows
    // with equal texts in their former order, so sorting by one column and then the other nests
    // the two.
    std::stable_sort(rows.begin(), rows.end(), [column](const Row& a, const Row& b) {
        return std::strcmp(a.texts[column].GetString(), b.texts[column].GetString()) < 0;
    });
    const bool initialised = m_initialised;
    // Each rewritten state would otherwise raise OnByChanged and rebuild the selection from a
    // half-sorted list; one rebuild follows at the end.
    m_initialised = false;
    for (size_t i = 0; i < rows.size(); ++i) {
        const int item = static_cast<int>(i);
        m_byList.SetItemText(item, 0, rows[i].texts[0]);
        m_byList.SetItemText(item, 1, rows[i].texts[1]);
        m_byList.SetItemState(item, rows[i].selected ? LVIS_SELECTED : 0, LVIS_SELECTED);
    }
    m_initialised = initialised;
    BuildSelection();
    *pResult = 0;
}

void DlgQuery::OnRangeChanged(NMHDR* pNMHDR, LRESULT* pResult)
{
    *pResult = 0;
    const auto* change = reinterpret_cast<NMLISTVIEW*>(pNMHDR);
    // Moving the selection raises one notice for the row that loses it and one for the row that
    // gains it; just the second is acted on.
    if (!m_initialised || (change->uNewState & LVIS_SELECTED) == 0)
        return;
    ApplyRange(m_rangeList.GetItemText(change->iItem, 0), true);
}

// Returns a pointer owned by m_stored, or null when no row is selected. It must not be kept past a
// deletion.
CStoredQuery* DlgQuery::SelectedStored()
{
    const int item = m_storedList.GetNextItem(-1, LVNI_SELECTED);
    return item >= 0 ? reinterpret_cast<CStoredQuery*>(m_storedList.GetItemData(item)) : nullptr;
}

void DlgQuery::OnStoredChanged(NMHDR* pNMHDR, LRESULT* pResult)
{
    *pResult = 0;
    const auto* change = reinterpret_cast<NMLISTVIEW*>(pNMHDR);
    if (!m_initialised || (change->uNewState & LVIS_SELECTED) == 0)
        return;
    if (CStoredQuery* q = SelectedStored())
        ApplyStored(*q);
}

void DlgQuery::OnStoredDoubleClick(NMHDR*, LRESULT* pResult)
{
    *pResult = 0;
    if (CStoredQuery* q = SelectedStored()) {
        // The query's range must be in place before OnOK, which reads the bounds for its request.
        ApplyStored(*q);
        OnOK();
    }
}

void DlgQuery::OnUseCalendars()
{
    // Layout overwrites m_calendars, so the state before the click is saved for it first.
    const bool before = m_calendars;
    Layout(before);
}

void DlgQuery::OnUseStored()
{
    Layout(m_calendars);
    if (m_useStored && m_storedList.GetItemCount() > 0) {
        m_storedList.SetItemState(0, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
        // Applied directly as well, since the list sends no notice when its first row was already
        // selected.
        if (CStoredQuery* q = SelectedStored())
            ApplyStored(*q);
    }
}

// Accepts digits alone, with blanks around them, so a sign or a letter fails. A number out of
// range is still written to value: "75" for a minute stores 75 and returns false. Callers must go
// by the result.
bool DlgQuery::ReadNumber(int id, int low, int high, int& value) const
{
    CString text;
    GetDlgItemText(id, text);
    text.Trim();
    if (text.IsEmpty())
        return false;
    for (int i = 0; i < text.GetLength(); ++i)
        if (!std::isdigit(static_cast<unsigned char>(text[i])))
            return false;
    value = std::atoi(text);
    return value >= low && value <= high;
}

void DlgQuery::ApplyTimeEdits()
{
    int sh = 0, sm = 0, eh = 0, em = 0;
    // All four fields must be readable or nothing changes, so a field that is briefly empty during
    // typing leaves the bounds as they were.
    if (!ReadNumber(IDC_START_HOUR, 0, 23, sh) || !ReadNumber(IDC_START_MINUTE, 0, 59, sm) ||
        !ReadNumber(IDC_END_HOUR, 0, 23, eh) || !ReadNumber(IDC_END_MINUTE, 0, 59, em))
        return;
    m_start.m_hour = sh;
    m_start.m_minute = sm;
    m_end.m_hour = eh;
    m_end.m_minute = em;
    // The hour and minute go in first, so the validity test covers the complete bound.
    m_startSet = m_start.IsValid();
    m_endSet = m_end.IsValid();
    ShowDates();
    RefreshQueryText();
}

void DlgQuery::OnTimeEdit()
{
    if (m_initialised && m_calendars)
        ApplyTimeEdits();
}

void DlgQuery::OnDayCount()
{
    if (!m_initialised)
        return;
    int count = 0;
    // Half-typed counts are ignored: on the way to "15" the "1" is below 2 and changes nothing,
    // then "15" is taken.
    if (!ReadNumber(IDC_DAY_COUNT, 2, 100, count))
        return;
    m_dayCount = count;
    // Other ranges do not depend on the count, which is merely remembered for later.
    if (m_timeRange == kLastNDays)
        ApplyRange(kLastNDays, true);
}

void DlgQuery::OnClearStart()
{
    m_startSet = false;
    SetDlgItemText(IDC_START_HOUR, "0");
    SetDlgItemText(IDC_START_MINUTE, "0");
    // Writing the edits raises OnTimeEdit, and ApplyTimeEdits sets the flag again if the date is
    // still valid. The flag therefore has to be cleared once more before the text is composed.
    m_startSet = false;
    ShowDates();
    RefreshQueryText();
}

void DlgQuery::OnClearEnd()
{
    m_endSet = false;
    SetDlgItemText(IDC_END_HOUR, "0");
    SetDlgItemText(IDC_END_MINUTE, "0");
    // Cleared again for the same reason as in OnClearStart.
    m_endSet = false;
    ShowDates();
    RefreshQueryText();
}

void DlgQuery::SelectDate(bool start)
{
    // The drop-down calendar opens under the button with the bound's date
    // (today when it has none); the choice comes back as a message.
    CloseCalendar();
    const CQueryDate& date = start ? m_start : m_end;
    const CQueryDate shown = date.IsValid() ? date : Today();
    CRect button;
    if (CWnd* w = GetDlgItem(start ? IDC_SELECT_START : IDC_SELECT_END)) {
        w->GetWindowRect(&button);
    } else {
        GetWindowRect(&button);
    }
    // Held locally until Create succeeds, so after a failure m_pCalendar stays null and no
    // calendar counts as open.
    auto calendar = std::make_unique<SECPopupCalendar>();
    if (!calendar->Create(button, this, COleDateTime(shown.m_year, shown.m_month, shown.m_day, 0, 0, 0),
                          start ? IDC_SELECT_START : IDC_SELECT_END))
        return;
    // The calendar's messages do not say here which bound they are for; OnCalendarSelected reads
    // this flag instead.
    m_calendarForStart = start;
    m_pCalendar = std::move(calendar);
}

SECPopupCalendar* DlgQuery::GetOpenCalendar() const
{
    return m_pCalendar != nullptr && m_pCalendar->IsOpen() ? m_pCalendar.get() : nullptr;
}

void DlgQuery::CloseCalendar()
{
    // Does nothing without a calendar, so the destructor, SelectDate and both message handlers can
    // call it unconditionally.
    if (m_pCalendar == nullptr)
        return;
    if (m_pCalendar->GetSafeHwnd() != nullptr)
        m_pCalendar->DestroyWindow();
    m_pCalendar.reset();
}

LRESULT DlgQuery::OnCalendarSelected(WPARAM, LPARAM)
{
    if (m_pCalendar == nullptr)
        return 0;
    // The date and the bound it is meant for are copied out first, because CloseCalendar destroys
    // the calendar object.
    const COleDateTime picked = m_pCalendar->GetSelectedDate();
    const bool start = m_calendarForStart;
    CloseCalendar();
    CQueryDate chosen = MakeDate(picked.GetYear(), picked.GetMonth(), 1);
    chosen.m_day = picked.GetDay();
    // A date that fails the test leaves the old bound in place, though the calendar is already
    // closed.
    if (!chosen.IsValid())
        return 0;
    CQueryDate& date = start ? m_start : m_end;
    // Picking a day keeps the bound's time: a start at 14:30 stays at 14:30 on the new day.
    chosen.m_hour = date.m_hour;
    chosen.m_minute = date.m_minute;
    date = chosen;
    (start ? m_startSet : m_endSet) = true;
    ShowDates();
    RefreshQueryText();
    return 0;
}

LRESULT DlgQuery::OnCalendarCancelled(WPARAM, LPARAM)
{
    CloseCalendar();
    return 0;
}

void DlgQuery::OnSelectStart()
{
    SelectDate(true);
}

void DlgQuery::OnSelectEnd()
{
    SelectDate(false);
}

void DlgQuery::OnCancel()
{
    // A request still waiting is cancelled before the dialog ends.
    if (m_busy)
        m_server->CancelCall();
    CDialog::OnCancel();
}

void DlgQuery::OnGetNumber()
{
    // The window answers while the request waits; a second one waits its turn.
    if (m_busy)
        return;
    CWaitCursor wait;
    // An empty text stands for a bound that is not set. The set ones use the wire form, not the
    // one shown on screen.
    const CString start = m_startSet ? WireText(m_start) : CString();
    const CString end = m_endSet ? WireText(m_end) : CString();
    // Plain pointers for the call; m_selected goes on owning the rows.
    std::vector<CPointEventType*> rows;
    for (auto& row : m_selected)
        rows.push_back(row.get());
    int count = 0;
    // While this is set, further requests return at once, and OnCancel and OnClose cancel the
    // call.
    m_busy = true;
    const int nFound = m_server->QueryNumFailedEvents(rows, start, end, count);
    m_busy = false;
    // A failed request closes the dialog; a count of 0 is a success and is reported like any
    // other.
    if (!nFound) {
        EndDialog(IDCANCEL);
        return;
    }
    CString text;
    text.Format(DialogString(IDS_NUMBER_OF_FLOWS).GetString(), count);
    AfxMessageBox(text, MB_OK | MB_ICONINFORMATION);
}

// Does not call the base OnOK, so after a successful query the dialog stays open for another one.
// An empty result is reported and also leaves it open.
void DlgQuery::OnOK()
{
    if (m_busy)
        return;
    std::vector<CEventInfo*> events;
    {
        // The inner block ends the wait cursor before a message or the resubmit dialog appears.
        CWaitCursor wait;
        const CString start = m_startSet ? WireText(m_start) : CString();
        const CString end = m_endSet ? WireText(m_end) : CString();
        std::vector<CPointEventType*> rows;
        for (auto& row : m_selected)
            rows.push_back(row.get());
        m_busy = true;
        const int nFound = m_server->QueryFailedEvents(rows, start, end, events);
        m_busy = false;
        if (!nFound) {
            // Events delivered before the failure belong to this method and are freed here; after
            // a success they are handed on to the resubmit dialog.
            for (CEventInfo* e : events)
                delete e;
            EndDialog(IDCANCEL);
            return;
        }
    }
    if (events.empty()) {
        AfxMessageBox(DialogString(IDS_NO_FLOWS), MB_OK | MB_ICONINFORMATION);
        return;
    }
    CDlgResubmitEvents resolve(this, std::move(events), m_server, m_connector, this);
    resolve.DoModal();
}

void DlgQuery::OnSaveQuery()
{
    if (m_useStored) {
        const int item = m_storedList.GetNextItem(-1, LVNI_SELECTED);
        if (item >= 0) {
            auto* q = reinterpret_cast<CStoredQuery*>(m_storedList.GetItemData(item));
            // The row goes before its query is erased, so no list row is left pointing at a
            // destroyed object.
            m_storedList.DeleteItem(item);
            std::erase_if(m_stored, [q](const auto& p) { return p.get() == q; });
            // Selecting the first remaining row raises OnStoredChanged, which applies that query.
            if (m_storedList.GetItemCount() > 0)
                m_storedList.SetItemState(0, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
        }
        WriteStoredQueries();
        return;
    }
    if (m_timeRange.IsEmpty())
        return;
    CDlgValueString ask(this);
    ask.m_strCaption = DialogString(IDS_SAVE_QUERY_CAPTION);
    ask.m_strLabel = DialogString(IDS_SAVE_QUERY_LABEL);
    if (ask.DoModal() != IDOK)
        return;
    const CString name = ask.m_strValue;
    // Tested before the reserved names because IsReservedName is true for a blank name too, and
    // the person would get the wrong message.
    if (CStoredQueries::IsEmptyName(name)) {
        AfxMessageBox(DialogString(IDS_QUERY_NAME_EMPTY), MB_OK | MB_ICONEXCLAMATION);
        return;
    }
    if (CStoredQueries::IsReservedName(name)) {
        AfxMessageBox(DialogString(IDS_QUERY_NAME_RESERVED), MB_OK | MB_ICONEXCLAMATION);
        return;
    }
    for (const auto& q : m_stored)
        if (q->m_name == name) {
            // Just a notice: the new query is stored beside the old one, and OwnName keeps their
            // entries apart.
            AfxMessageBox(DialogString(IDS_QUERY_EXISTS), MB_OK | MB_ICONINFORMATION);
            break;
        }
    auto q = std::make_unique<CStoredQuery>();
    q->m_name = name;
    // The text without its time condition is stored, because ApplyStored adds a condition for the
    // range as it falls on the day of use. Storing m_queryText would give the condition twice.
    q->m_queryText = m_filterText;
    q->m_timeRange = m_timeRange;
    q->m_dayCount = m_dayCount;
    // The rows the query was offered (the "any" row too, its wildcards
    // stored empty).
    for (const auto& row : m_offered)
        q->m_rows.push_back(
            {NoAny(row->m_pointOfFailure), NoAny(row->m_businessObject), NoAny(row->m_verb), NoAny(row->m_connector)});
    AddStoredItem(std::move(q));
    WriteStoredQueries();
}

void DlgQuery::WriteStoredQueries()
{
    // Saved in the order of the list on screen, which becomes the order of the next Load. The
    // pointers come from the rows' item data and are owned by m_stored.
    std::vector<const CStoredQuery*> inOrder;
    for (int i = 0; i < m_storedList.GetItemCount(); ++i)
        inOrder.push_back(reinterpret_cast<const CStoredQuery*>(m_storedList.GetItemData(i)));
    CStoredQueries(QueryKey()).Save(inOrder);
}

void DlgQuery::OnClose()
{
    if (m_busy)
        m_server->CancelCall();
    WriteStoredQueries();
    // A resubmit dialog running on top is ended first, then this one beneath it.
    if (m_resubmitDialog != nullptr)
        m_resubmitDialog->EndDialog(IDCANCEL);
    EndDialog(IDCANCEL);
}

} // namespace monitor
