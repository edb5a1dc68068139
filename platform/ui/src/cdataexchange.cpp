/*
 * Moves values between a dialog's controls and program variables, in the direction given by
 * m_bSaveAndValidate: TRUE reads the control into the variable, FALSE writes the variable to the
 * control. The DDX routines note the control they work on in the exchange object, and the DDV
 * routines check the value that was read. A failure shows a message, returns the focus to the
 * noted control and throws, which stops the rest of the exchange. A DDV call must therefore follow
 * the DDX call of its own control directly.
 */
#include <afx/cdataexchange.h>

#include <afx/cbutton.h>
#include <afx/ccombobox.h>
#include <afx/cedit.h>
#include <afx/cexception.h>
#include <afx/clistbox.h>
#include <afx/cprogressctrl.h>
#include <afx/cscrollbar.h>
#include <afx/cwnd.h>
#include <afx/msgbox.h>

#include "cwnd_p.h"
#include "wndhandle_p.h"

#include <QAbstractButton>

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <limits>

CDataExchange::CDataExchange(CWnd* pDlgWnd, BOOL bSaveAndValidate)
    : m_bSaveAndValidate(bSaveAndValidate),
      m_pDlgWnd(pDlgWnd)
{}

HWND CDataExchange::PrepareCtrl(int nIDC)
{
    // Noted before the lookup, so the ID is recorded even when the control is not found and null
    // is returned.
    m_idLastControl = nIDC;
    m_bEditLastControl = FALSE;
    CWnd* item = m_pDlgWnd ? m_pDlgWnd->GetDlgItem(nIDC) : nullptr;
    return item ? item->m_hWnd : nullptr;
}

HWND CDataExchange::PrepareEditCtrl(int nIDC)
{
    const HWND h = PrepareCtrl(nIDC);
    // Must come after PrepareCtrl, which clears this mark.
    m_bEditLastControl = TRUE;
    return h;
}

void CDataExchange::Fail()
{
    // Focus moves only while saving, but the exception is thrown in either direction, so this
    // never returns normally.
    if (m_bSaveAndValidate && m_pDlgWnd) {
        if (CWnd* item = m_pDlgWnd->GetDlgItem(m_idLastControl)) {
            item->SetFocus();
            // The mark set by PrepareEditCtrl is what justifies the cast; selecting the whole text
            // lets the user type over the bad entry.
            if (m_bEditLastControl)
                static_cast<CEdit*>(item)->SetSel(0, -1);
        }
    }
    AfxThrowUserException();
}

namespace {

CString ControlText(CDataExchange* pDX, int nIDC)
{
    CString text;
    // Without a window for the control the text stays empty, which the number parsers then reject
    // as bad input.
    if (CWnd* item = CWnd::FromHandle(pDX->PrepareEditCtrl(nIDC)))
        item->GetWindowText(text);
    return text;
}

void SetControlText(CDataExchange* pDX, int nIDC, const CString& text)
{
    if (CWnd* item = CWnd::FromHandle(pDX->PrepareEditCtrl(nIDC)))
        item->SetWindowText(text);
}

[[noreturn]] void FailWith(CDataExchange* pDX, const char* message)
{
    // The message comes before Fail, so the focus is set after the box has closed.
    AfxMessageBox(message, MB_ICONEXCLAMATION);
    pDX->Fail();
}

// Whole-text integer parse (surrounding blanks allowed), within [lo, hi].
template <typename T> void ExchangeInteger(CDataExchange* pDX, int nIDC, T& value, long long lo, unsigned long long hi)
{
    if (!pDX->m_bSaveAndValidate) {
        CString text;
        // Widening to the largest type lets one format serve all sizes, and a BYTE appears as a
        // number instead of a character.
        if constexpr (std::is_signed_v<T>)
            text.Format("%lld", static_cast<long long>(value));
        else
            text.Format("%llu", static_cast<unsigned long long>(value));
        SetControlText(pDX, nIDC, text);
        return;
    }
    CString text = ControlText(pDX, nIDC);
    // Trailing blanks would otherwise stop the parse before the end and fail the whole-text test.
    text.Trim();
    const char* s = text;
    char* end = nullptr;
    errno = 0;
    bool ok = *s != '\0';
    long long v = 0;
    if (ok) {
        // The sign of the lower limit selects the parser, because the largest unsigned values do
        // not fit a signed long long.
        if (lo < 0) {
            v = std::strtoll(s, &end, 10);
        } else {
            // strtoull accepts a minus sign and wraps, so "-1" would become a huge positive
            // number.
            if (*s == '-')
                ok = false;
            const unsigned long long u = std::strtoull(s, &end, 10);
            ok = ok && u <= hi;
            // A value too large for long long wraps to a negative one here; the cast to T at the
            // end restores it.
            v = static_cast<long long>(u);
        }
        // The whole text must be used, so "12ab" fails at the a; errno reports numbers too large
        // for the parser itself.
        ok = ok && end && *end == '\0' && errno == 0;
        if (ok && lo < 0)
            ok = v >= lo && v <= static_cast<long long>(hi);
    }
    if (!ok)
        FailWith(pDX, lo < 0 ? "Please enter an integer." : "Please enter a positive integer.");
    // Reached only after a valid parse, so the variable keeps its former value on failure.
    value = static_cast<T>(v);
}

template <typename T> void ExchangeReal(CDataExchange* pDX, int nIDC, T& value, int digits)
{
    if (!pDX->m_bSaveAndValidate) {
        CString text;
        // The precision counts significant digits, not decimals: with 7, the float nearest to 0.1
        // shows as 0.1 without its rounding error.
        text.Format("%.*g", digits, static_cast<double>(value));
        SetControlText(pDX, nIDC, text);
        return;
    }
    CString text = ControlText(pDX, nIDC);
    text.Trim();
    const char* s = text;
    char* end = nullptr;
    errno = 0;
    const double v = std::strtod(s, &end);
    // strtod also accepts "inf" and "nan", hence the finite test. The comparison with the type's
    // maximum rejects "1e39" for a float, though it fits a double.
    if (!*s || !end || *end != '\0' || errno != 0 || !std::isfinite(v) ||
        std::fabs(v) > static_cast<double>(std::numeric_limits<T>::max()))
        FailWith(pDX, "Please enter a number.");
    value = static_cast<T>(v);
}

template <typename T> void CheckRange(CDataExchange* pDX, T value, T minVal, T maxVal, const char* format)
{
    // Both limits are inclusive. Nothing is checked while loading, so a variable outside its range
    // can still be shown.
    if (!pDX->m_bSaveAndValidate || (value >= minVal && value <= maxVal))
        return;
    CString message;
    // The limits pass through a variable argument list, so the format must suit T; the callers for
    // narrow types widen them first.
    message.Format(format, minVal, maxVal);
    FailWith(pDX, message);
}

} // namespace

void DDX_Text(CDataExchange* pDX, int nIDC, CString& value)
{
    if (pDX->m_bSaveAndValidate)
        value = ControlText(pDX, nIDC);
    else
        SetControlText(pDX, nIDC, value);
}

void DDX_Text(CDataExchange* pDX, int nIDC, int& value)
{
    ExchangeInteger(pDX, nIDC, value, std::numeric_limits<int>::min(), std::numeric_limits<int>::max());
}

void DDX_Text(CDataExchange* pDX, int nIDC, UINT& value)
{
    // The lower limit of 0 selects the unsigned parse and the message asking for a positive
    // integer.
    ExchangeInteger(pDX, nIDC, value, 0, std::numeric_limits<UINT>::max());
}

void DDX_Text(CDataExchange* pDX, int nIDC, long& value)
{
    ExchangeInteger(pDX, nIDC, value, std::numeric_limits<long>::min(), std::numeric_limits<long>::max());
}

void DDX_Text(CDataExchange* pDX, int nIDC, unsigned long& value)
{
    ExchangeInteger(pDX, nIDC, value, 0, std::numeric_limits<unsigned long>::max());
}

void DDX_Text(CDataExchange* pDX, int nIDC, short& value)
{
    ExchangeInteger(pDX, nIDC, value, std::numeric_limits<short>::min(), std::numeric_limits<short>::max());
}

void DDX_Text(CDataExchange* pDX, int nIDC, BYTE& value)
{
    ExchangeInteger(pDX, nIDC, value, 0, 255);
}

void DDX_Text(CDataExchange* pDX, int nIDC, float& value)
{
    ExchangeReal(pDX, nIDC, value, 7);
}

void DDX_Text(CDataExchange* pDX, int nIDC, double& value)
{
    ExchangeReal(pDX, nIDC, value, 15);
}

void DDX_Check(CDataExchange* pDX, int nIDC, int& value)
{
    const HWND h = pDX->PrepareCtrl(nIDC);
    // The cast is unchecked: nIDC must name a button.
    auto* button = static_cast<CButton*>(CWnd::FromHandle(h));
    if (!button)
        return;
    if (pDX->m_bSaveAndValidate)
        value = button->GetCheck();
    else
        button->SetCheck(value);
}

void DDX_Radio(CDataExchange* pDX, int nIDC, int& value)
{
    const HWND first = pDX->PrepareCtrl(nIDC);
    QWidget* firstWidget = afxui::WidgetOf(first);
    if (!firstWidget || !firstWidget->parentWidget())
        return;
    // The group: this button and the following radio buttons up to the next WS_GROUP control.
    QList<QAbstractButton*> group;
    bool started = false;
    // Siblings come in the parent's child order, and the index of a button follows from it, not
    // from its ID.
    for (QObject* o : firstWidget->parentWidget()->children()) {
        auto* w = qobject_cast<QWidget*>(o);
        // Layouts and other non-widget children are skipped, as are separate windows owned by the
        // dialog.
        if (!w || w->isWindow())
            continue;
        // Tested before WS_GROUP, since the first button normally carries that style itself and
        // must not end its own group.
        if (w == firstWidget)
            started = true;
        else if (started && (afxui::StyleOf(w) & WS_GROUP))
            break;
        if (!started)
            continue;
        const DWORD type = afxui::StyleOf(w) & BS_TYPEMASK;
        // Other controls among the radio buttons neither count towards the index nor end the
        // group.
        if (auto* b = qobject_cast<QAbstractButton*>(w); b && (type == BS_RADIOBUTTON || type == BS_AUTORADIOBUTTON))
            group.push_back(b);
    }
    if (pDX->m_bSaveAndValidate) {
        // Stays -1 when no button is checked; the third button of the group gives 2.
        value = -1;
        for (qsizetype i = 0; i < group.size(); ++i) {
            if (group[i]->isChecked())
                value = static_cast<int>(i);
        }
    } else {
        for (qsizetype i = 0; i < group.size(); ++i) {
            // Blocked so that loading the dialog does not run the handlers meant for the user's
            // choice.
            const QSignalBlocker block(group[i]);
            group[i]->setChecked(i == value);
        }
    }
}

void DDX_CBIndex(CDataExchange* pDX, int nIDC, int& index)
{
    auto* combo = static_cast<CComboBox*>(CWnd::FromHandle(pDX->PrepareCtrl(nIDC)));
    if (!combo)
        return;
    if (pDX->m_bSaveAndValidate)
        index = combo->GetCurSel();
    else
        combo->SetCurSel(index);
}

void DDX_CBString(CDataExchange* pDX, int nIDC, CString& value)
{
    auto* combo = static_cast<CComboBox*>(CWnd::FromHandle(pDX->PrepareCtrl(nIDC)));
    if (!combo)
        return;
    if (pDX->m_bSaveAndValidate) {
        combo->GetWindowText(value);
        return;
    }
    // SelectString matches by prefix, as in the Windows API, so "Re" may select "Red". With no
    // match, the text itself is put into the box.
    if (combo->SelectString(-1, value) == CB_ERR)
        combo->SetWindowText(value);
}

void DDX_CBStringExact(CDataExchange* pDX, int nIDC, CString& value)
{
    auto* combo = static_cast<CComboBox*>(CWnd::FromHandle(pDX->PrepareCtrl(nIDC)));
    if (!combo)
        return;
    if (pDX->m_bSaveAndValidate) {
        combo->GetWindowText(value);
        return;
    }
    // Searches from the first item and needs the whole text to match, so "Re" does not select
    // "Red".
    const int i = combo->FindStringExact(-1, value);
    if (i == CB_ERR)
        combo->SetWindowText(value);
    else
        combo->SetCurSel(i);
}

void DDX_LBIndex(CDataExchange* pDX, int nIDC, int& index)
{
    auto* list = static_cast<CListBox*>(CWnd::FromHandle(pDX->PrepareCtrl(nIDC)));
    if (!list)
        return;
    if (pDX->m_bSaveAndValidate)
        index = list->GetCurSel();
    else
        list->SetCurSel(index);
}

void DDX_LBString(CDataExchange* pDX, int nIDC, CString& value)
{
    auto* list = static_cast<CListBox*>(CWnd::FromHandle(pDX->PrepareCtrl(nIDC)));
    if (!list)
        return;
    if (pDX->m_bSaveAndValidate) {
        const int i = list->GetCurSel();
        // Without a selection there is no text to fetch, so the variable is emptied.
        if (i == LB_ERR)
            value.Empty();
        else
            list->GetText(i, value);
    } else {
        list->SelectString(-1, value);
    }
}

void DDX_LBStringExact(CDataExchange* pDX, int nIDC, CString& value)
{
    auto* list = static_cast<CListBox*>(CWnd::FromHandle(pDX->PrepareCtrl(nIDC)));
    if (!list)
        return;
    if (pDX->m_bSaveAndValidate) {
        // Saving is the same for both list box routines; only the search while loading differs.
        DDX_LBString(pDX, nIDC, value);
        return;
    }
    // With no match the index is LB_ERR, -1, which clears the selection as in the Windows API.
    list->SetCurSel(list->FindStringExact(-1, value));
}

void DDX_Scroll(CDataExchange* pDX, int nIDC, int& value)
{
    auto* bar = static_cast<CScrollBar*>(CWnd::FromHandle(pDX->PrepareCtrl(nIDC)));
    if (!bar)
        return;
    if (pDX->m_bSaveAndValidate)
        value = bar->GetScrollPos();
    else
        bar->SetScrollPos(value);
}

void DDX_Slider(CDataExchange* pDX, int nIDC, int& value)
{
    auto* slider = static_cast<CSliderCtrl*>(CWnd::FromHandle(pDX->PrepareCtrl(nIDC)));
    if (!slider)
        return;
    if (pDX->m_bSaveAndValidate)
        value = slider->GetPos();
    else
        slider->SetPos(value);
}

void DDX_Control(CDataExchange* pDX, int nIDC, CWnd& rControl)
{
    // The exchange may run many times for one dialog; only the first run attaches the control
    // object, in either direction.
    if (rControl.m_hWnd)
        return;
    if (!rControl.SubclassDlgItem(static_cast<UINT>(nIDC), pDX->m_pDlgWnd)) {
        // Set by hand because this routine does not go through PrepareCtrl.
        pDX->m_idLastControl = nIDC;
        AfxThrowNotSupportedException();
    }
}

void DDV_MaxChars(CDataExchange* pDX, const CString& value, int nChars)
{
    if (pDX->m_bSaveAndValidate) {
        if (value.GetLength() > nChars) {
            CString message;
            message.Format("Please enter no more than %d characters.", nChars);
            FailWith(pDX, message);
        }
    } else if (pDX->m_idLastControl && pDX->m_bEditLastControl && pDX->m_pDlgWnd) {
        // While loading, the limit goes to the edit control of the preceding DDX call. A control
        // noted by PrepareCtrl alone, such as a combo box, has no edit mark and gets no limit.
        if (CWnd* item = pDX->m_pDlgWnd->GetDlgItem(pDX->m_idLastControl))
            static_cast<CEdit*>(item)->LimitText(nChars);
    }
}

void DDV_MinMaxInt(CDataExchange* pDX, int value, int minVal, int maxVal)
{
    CheckRange(pDX, value, minVal, maxVal, "Please enter an integer between %d and %d.");
}

void DDV_MinMaxUInt(CDataExchange* pDX, UINT value, UINT minVal, UINT maxVal)
{
    CheckRange(pDX, value, minVal, maxVal, "Please enter an integer between %u and %u.");
}

void DDV_MinMaxLong(CDataExchange* pDX, long value, long minVal, long maxVal)
{
    CheckRange(pDX, value, minVal, maxVal, "Please enter an integer between %ld and %ld.");
}

void DDV_MinMaxDWord(CDataExchange* pDX, DWORD value, DWORD minVal, DWORD maxVal)
{
    CheckRange(pDX, value, minVal, maxVal, "Please enter an integer between %u and %u.");
}

void DDV_MinMaxShort(CDataExchange* pDX, short value, short minVal, short maxVal)
{
    // Widened to int so that the template's arguments agree with %d in the message.
    CheckRange(pDX, static_cast<int>(value), static_cast<int>(minVal), static_cast<int>(maxVal),
               "Please enter an integer between %d and %d.");
}

void DDV_MinMaxByte(CDataExchange* pDX, BYTE value, BYTE minVal, BYTE maxVal)
{
    CheckRange(pDX, static_cast<UINT>(value), static_cast<UINT>(minVal), static_cast<UINT>(maxVal),
               "Please enter an integer between %u and %u.");
}

void DDV_MinMaxFloat(CDataExchange* pDX, float const& value, float minVal, float maxVal)
{
    // Every float converts to double exactly, so the comparison gives the same result as in float.
    CheckRange(pDX, static_cast<double>(value), static_cast<double>(minVal), static_cast<double>(maxVal),
               "Please enter a number between %g and %g.");
}

void DDV_MinMaxDouble(CDataExchange* pDX, double const& value, double minVal, double maxVal)
{
    CheckRange(pDX, value, minVal, maxVal, "Please enter a number between %g and %g.");
}
