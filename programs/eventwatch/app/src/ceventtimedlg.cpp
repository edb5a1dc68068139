/*
 * Runs the query page that restricts events to a time range. m_range holds the state: ReadControls
 * brings the controls into it, WriteControls shows it, and UpdateControls reads, enables the
 * fields that fit the chosen kind and marks the page modified. A change made in code goes into
 * m_range first and is then written out, or the next read would overwrite it. Marking the page
 * modified sends WM_EVENTWATCH_QUERYCHANGED to the parent, whose handler may call back into
 * GetDescription at once.
 */
#include <eventwatchapp/cdlgflowtracelevel.h>
#include <eventwatchapp/ceventinfodlg.h>
#include <eventwatchapp/ceventtimedlg.h>
#include <eventwatchapp/eventtexts.h>

#include "eventwatchres.h"

#include <afx/ccmdtarget.h>
#include <afx/ccombobox.h>
#include <afx/cdatetimectrl.h>
#include <afx/coledatetime.h>
#include <afx/cspinbuttonctrl.h>
#include <afx/winmsg.h>

#include <ctime>

namespace eventwatch {

namespace {

// A field's moment into its picker, and back.
void ShowMoment(CWnd* pField, const CTimeRange::Moment& moment)
{
    if (auto* pPicker = dynamic_cast<CDateTimeCtrl*>(pField))
        pPicker->SetTime(
            COleDateTime(moment.year, moment.month, moment.day, moment.hour, moment.minute, moment.second));
}

void ReadMoment(const CWnd* pField, CTimeRange::Moment& moment)
{
    // The moment keeps its old value when the field is no picker, has no date set or gives an
    // invalid time, so a failed read does not clear a range.
    COleDateTime time;
    const auto* pPicker = dynamic_cast<const CDateTimeCtrl*>(pField);
    if (pPicker == nullptr || pPicker->GetTime(time) != GDT_VALID || time.GetStatus() != COleDateTime::valid)
        return;
    moment = {time.GetYear(), time.GetMonth(), time.GetDay(), time.GetHour(), time.GetMinute(), time.GetSecond()};
}

} // namespace

BEGIN_MESSAGE_MAP(CEventTimeDlg, CDialog)
    ON_BN_CLICKED(IDC_TIME_ANY, OnAnyTime)
    ON_BN_CLICKED(IDC_TIME_RESTRICTED, OnRestricted)
    ON_BN_CLICKED(IDC_TIME_BETWEEN, OnKind)
    ON_BN_CLICKED(IDC_TIME_SINCE, OnKind)
    ON_BN_CLICKED(IDC_TIME_BEFORE, OnKind)
    ON_NOTIFY(DTN_DATETIMECHANGE, IDC_TIME_FROM, OnMomentChanged)
    ON_NOTIFY(DTN_DATETIMECHANGE, IDC_TIME_TO, OnMomentChanged)
    ON_EN_CHANGE(IDC_TIME_COUNT, OnFieldChanged)
    ON_CBN_SELCHANGE(IDC_TIME_UNIT, OnFieldChanged)
END_MESSAGE_MAP()

CEventTimeDlg::CEventTimeDlg(CWnd* pParent) : CDialog(IDD_EVENT_TIME, pParent)
{
    // The fields start at the moment the page is made.
    m_range.m_from = m_range.m_to = CTimeRange::Moment::FromTm(CTimeRange::Clock()());
}

BOOL CEventTimeDlg::CreatePage(CWnd* pParent)
{
    return Create(IDD_EVENT_TIME, pParent);
}

BOOL CEventTimeDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    if (auto* pUnit = static_cast<CComboBox*>(GetDlgItem(IDC_TIME_UNIT))) {
        // The list index is stored as m_nUnit, so the strings must go in by ascending id, and
        // before WriteControls selects one of them.
        for (UINT id = IDS_UNIT_HOURS; id <= IDS_UNIT_YEARS; ++id)
            pUnit->AddString(EventwatchString(id));
    }
    if (auto* pSpin = static_cast<CSpinButtonCtrl*>(GetDlgItem(IDC_TIME_SPIN)))
        pSpin->SetRange(0, CTimeRange::kMaxCount);
    for (int id : {IDC_TIME_FROM, IDC_TIME_TO})
        if (auto* pPicker = dynamic_cast<CDateTimeCtrl*>(GetDlgItem(id)))
            pPicker->SetFormat(kFieldFormat);
    WriteControls();
    // This also marks the new page modified, so the first request for events goes to the server.
    UpdateControls();
    return TRUE;
}

const CTimeRange& CEventTimeDlg::ReadControls()
{
    // Without a window, or while WriteControls is half way through, the controls do not hold the
    // state, so m_range is handed back as it stands.
    if (GetSafeHwnd() == nullptr || m_bWriting)
        return m_range;
    m_range.m_bRestricted = IsDlgButtonChecked(IDC_TIME_RESTRICTED) == BST_CHECKED;
    const int kind = GetCheckedRadioButton(IDC_TIME_BETWEEN, IDC_TIME_BEFORE);
    // The kind is the button's distance from IDC_TIME_BETWEEN: that button gives 0, the next id 1.
    // GetCheckedRadioButton returns 0 when no button is checked.
    m_range.m_nKind = kind == 0 ? CTimeRange::kNoKind : kind - IDC_TIME_BETWEEN;
    ReadMoment(GetDlgItem(IDC_TIME_FROM), m_range.m_from);
    ReadMoment(GetDlgItem(IDC_TIME_TO), m_range.m_to);
    BOOL ok = FALSE;
    const UINT count = GetDlgItemInt(IDC_TIME_COUNT, &ok, FALSE);
    // An empty or unreadable count keeps the last one. A number typed past the spin button's range
    // is cut to kMaxCount.
    if (ok)
        m_range.m_nCount = static_cast<int>(std::min<UINT>(count, CTimeRange::kMaxCount));
    if (auto* pUnit = static_cast<CComboBox*>(GetDlgItem(IDC_TIME_UNIT)); pUnit != nullptr && pUnit->GetCurSel() >= 0)
        m_range.m_nUnit = pUnit->GetCurSel();
    return m_range;
}

void CEventTimeDlg::WriteControls()
{
    if (GetSafeHwnd() == nullptr)
        return;
    // Setting the count sends EN_CHANGE at once. The flag keeps OnFieldChanged from reporting it
    // and ReadControls from reading controls not yet written.
    m_bWriting = true;
    CheckRadioButton(IDC_TIME_ANY, IDC_TIME_RESTRICTED, m_range.m_bRestricted ? IDC_TIME_RESTRICTED : IDC_TIME_ANY);
    // The buttons are set one by one because a range without a kind must leave them clear, which
    // CheckRadioButton cannot do.
    for (int id = IDC_TIME_BETWEEN; id <= IDC_TIME_BEFORE; ++id)
        CheckDlgButton(id, id - IDC_TIME_BETWEEN == m_range.m_nKind ? BST_CHECKED : BST_UNCHECKED);
    ShowMoment(GetDlgItem(IDC_TIME_FROM), m_range.m_from);
    ShowMoment(GetDlgItem(IDC_TIME_TO), m_range.m_to);
    SetDlgItemInt(IDC_TIME_COUNT, static_cast<UINT>(m_range.m_nCount), FALSE);
    if (auto* pUnit = static_cast<CComboBox*>(GetDlgItem(IDC_TIME_UNIT)))
        pUnit->SetCurSel(m_range.m_nUnit);
    m_bWriting = false;
}

void CEventTimeDlg::UpdateControls()
{
    ReadControls();
    const bool between = m_range.m_bRestricted && m_range.m_nKind == CTimeRange::kBetween;
    const bool relative = m_range.m_bRestricted && m_range.m_nKind != CTimeRange::kBetween;
    for (int id : {IDC_TIME_FROM, IDC_TIME_TO})
        if (CWnd* p = GetDlgItem(id))
            p->EnableWindow(between);
    for (int id : {IDC_TIME_COUNT, IDC_TIME_SPIN, IDC_TIME_UNIT})
        if (CWnd* p = GetDlgItem(id))
            p->EnableWindow(relative);
    SetModified(true);
}

void CEventTimeDlg::OnAnyTime()
{
    UpdateControls();
}

void CEventTimeDlg::OnRestricted()
{
    ReadControls();
    // Restricted with no kind chosen: between two date-times.
    m_range.Restrict(true);
    WriteControls();
    UpdateControls();
}

void CEventTimeDlg::OnKind()
{
    // The kind buttons stay enabled under "any time", so a click on one also switches the page to
    // restricted.
    CheckRadioButton(IDC_TIME_ANY, IDC_TIME_RESTRICTED, IDC_TIME_RESTRICTED);
    UpdateControls();
}

void CEventTimeDlg::OnMomentChanged(NMHDR*, LRESULT* pResult)
{
    OnFieldChanged();
    if (pResult != nullptr)
        *pResult = 0;
}

void CEventTimeDlg::OnFieldChanged()
{
    if (!m_bWriting)
        SetModified(true);
}

void CEventTimeDlg::SetModified(bool bModified)
{
    // Only a change to true tells the parent. The console clears the flag after a query without
    // causing a new description.
    m_bModified = bModified;
    if (bModified && GetParent() != nullptr && GetParent()->GetSafeHwnd() != nullptr)
        GetParent()->SendMessage(WM_EVENTWATCH_QUERYCHANGED, 0, 0);
}

void CEventTimeDlg::GetTimeRange(CString& strFrom, CString& strTo, bool bServer)
{
    ReadControls();
    // With day halves 15:05 reads 03:05 PM, otherwise 15:05. The 12-hour form needs both the
    // preference and a locale that has day halves.
    const bool twelve = !m_bTwentyFour && CUserConfirmPP::LocaleHasDayHalves();
    m_range.GetTimeRange(CTimeRange::Clock()(), bServer, strFrom, strTo,
                         twelve ? "%Y-%m-%d %I:%M %p" : "%Y-%m-%d %H:%M");
}

CString CEventTimeDlg::GetDescription()
{
    CString from, to;
    GetTimeRange(from, to, false);
    if (from.IsEmpty() && to.IsEmpty())
        return CString();
    return EventwatchString(IDS_TIME_FROM) + " = \"" + from + "\" " + EventwatchString(IDS_AND) + " " +
           EventwatchString(IDS_TIME_TO) + " = \"" + to + "\"";
}

void CEventTimeDlg::Reset()
{
    // One reading of the clock serves both fields, so they start equal.
    const CTimeRange::Moment now = CTimeRange::Moment::FromTm(CTimeRange::Clock()());
    m_range.Reset();
    m_range.m_from = m_range.m_to = now;
    WriteControls();
    UpdateControls();
}

void CEventTimeDlg::StoreQuery(CMemStream& stream)
{
    ReadControls().Store(stream);
}

bool CEventTimeDlg::LoadQuery(CMemStream& stream)
{
    ReadControls();
    if (!m_range.Load(stream))
        return false;
    // The controls change only after a successful load. They are written before UpdateControls,
    // which reads them back into m_range.
    WriteControls();
    UpdateControls();
    return true;
}

} // namespace eventwatch
