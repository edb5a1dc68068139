#include <afx/cdatetimectrl.h>

#include "cwnd_p.h"

#include <afx/coledatetime.h>

#include <QDateTimeEdit>
#include <QEvent>
#include <QLocale>

#include <algorithm>

IMPLEMENT_DYNAMIC(CDateTimeCtrl, CWnd)

namespace {

// The window text lives in the layer's text property ("afxText"), kept as
// the text shown, so that GetWindowText reads it and SetWindowText sets the
// time from it.
constexpr const char* kPickerText = "afxText";

const char* PickerStyleFormat(DWORD dwStyle)
{
    if ((dwStyle & DTS_TIMEFORMAT) == DTS_TIMEFORMAT)
        return "h:mm:ss tt";
    if (dwStyle & DTS_LONGDATEFORMAT)
        return "dddd, MMMM dd, yyyy";
    return "M/d/yyyy";
}

// The picker's format letters as Qt's display format; empty when it holds
// no field. Qt's letters are the picker's but for the year (y, yy: two
// digits; yyy, yyyy: four), the day halves (t, tt: AP) and the hours: with
// h or hh and no day halves, Qt would count 24 hours, so AP goes at the end.
QString PickerQtFormat(const QString& format)
{
    QString out;
    bool bField = false;
    bool bHalves = false;
    bool bTwelve = false;
    for (qsizetype i = 0; i < format.size();) {
        const QChar c = format[i];
        if (c == QChar('\'')) {
            // Quoted text, '' a quote; copied as it is (Qt reads it alike).
            qsizetype j = i + 1;
            while (j < format.size()) {
                if (format[j] == QChar('\'')) {
                    if (j + 1 < format.size() && format[j + 1] == QChar('\'')) {
                        j += 2;
                        continue;
                    }
                    break;
                }
                ++j;
            }
            out += format.mid(i, j + 1 - i);
            if (j >= format.size())
                out += QChar('\''); // an unclosed quote runs to the end
            i = j + 1;
            continue;
        }
        qsizetype n = 1;
        while (i + n < format.size() && format[i + n] == c)
            ++n;
        switch (c.unicode()) {
        case 'd':
            out += QString(n > 4 ? 4 : n, QChar('d'));
            bField = true;
            break;
        case 'M':
            out += QString(n > 4 ? 4 : n, QChar('M'));
            bField = true;
            break;
        case 'y':
            out += n <= 2 ? QStringLiteral("yy") : QStringLiteral("yyyy");
            bField = true;
            break;
        case 'h':
            out += QString(n > 2 ? 2 : n, QChar('h'));
            bField = bTwelve = true;
            break;
        case 'H':
            out += QString(n > 2 ? 2 : n, QChar('H'));
            bField = true;
            break;
        case 'm':
            out += QString(n > 2 ? 2 : n, QChar('m'));
            bField = true;
            break;
        case 's':
            out += QString(n > 2 ? 2 : n, QChar('s'));
            bField = true;
            break;
        case 't':
            out += QStringLiteral("AP");
            bField = bHalves = true;
            break;
        default:
            // Any other letter Qt might read as a field goes quoted.
            if (c.isLetter())
                out += QChar('\'') + QString(n, c) + QChar('\'');
            else
                out += QString(n, c);
            break;
        }
        i += n;
    }
    if (!bField)
        return QString();
    if (bTwelve && !bHalves)
        out += QStringLiteral(" AP");
    return out;
}

// The control's time is its own: Qt's edit keeps only what its format
// shows (a date-only format drops the time, a time-only one pins the date),
// so the edit shows the time and the person's change of a section goes
// into the kept time.
class DateTimeWidget : public QDateTimeEdit {
public:
    DateTimeWidget(DWORD dwStyle, QWidget* parent) : QDateTimeEdit(parent)
    {
        setLocale(QLocale::c());
        setCalendarPopup((dwStyle & DTS_UPDOWN) == 0);
        const QTime now = QTime::currentTime();
        m_value = QDateTime(QDate::currentDate(), QTime(now.hour(), now.minute(), now.second()));
        m_strStyleFormat = PickerStyleFormat(dwStyle);
        ApplyFormat(m_strStyleFormat);
        QObject::connect(this, &QDateTimeEdit::dateTimeChanged, this, [this](const QDateTime& shown) {
            if (m_bShowing)
                return;
            // The sections the format shows come from the edit, the others
            // stay.
            const QDateTimeEdit::Sections sections = displayedSections();
            QDateTime value(sections & QDateTimeEdit::DateSections_Mask ? shown.date() : m_value.date(),
                            sections & QDateTimeEdit::TimeSections_Mask ? shown.time() : m_value.time());
            value = std::clamp(value, m_min, m_max);
            if (value == m_value) {
                Show();
                return;
            }
            m_value = value;
            Show();
            NMDATETIMECHANGE nm{};
            nm.dwFlags = GDT_VALID;
            nm.st = SystemTimeOf(m_value);
            afxui::NotifyParent(this, nm.nmhdr, DTN_DATETIMECHANGE);
        });
    }

    bool ApplyFormat(const QString& format)
    {
        const QString qt = PickerQtFormat(format);
        if (qt.isEmpty())
            return false;
        m_strFormat = format;
        m_bShowing = true;
        setDisplayFormat(qt);
        m_bShowing = false;
        Show();
        return true;
    }
    bool ResetFormat() { return ApplyFormat(m_strStyleFormat); }
    const QString& Format() const { return m_strFormat; }
    const QDateTime& Value() const { return m_value; }

    // A time from the program: no notice.
    bool SetValue(const QDateTime& value)
    {
        if (!value.isValid() || value < m_min || value > m_max)
            return false;
        m_value = value;
        Show();
        return true;
    }
    bool SetRange(const QDateTime& lower, const QDateTime& upper)
    {
        if (!lower.isValid() || !upper.isValid() || upper < lower)
            return false;
        m_min = lower;
        m_max = upper;
        m_value = std::clamp(m_value, m_min, m_max);
        Show();
        return true;
    }

    static SYSTEMTIME SystemTimeOf(const QDateTime& value)
    {
        SYSTEMTIME st{};
        const QDate date = value.date();
        const QTime time = value.time();
        st.wYear = static_cast<WORD>(date.year());
        st.wMonth = static_cast<WORD>(date.month());
        st.wDayOfWeek = static_cast<WORD>(date.dayOfWeek() % 7);
        st.wDay = static_cast<WORD>(date.day());
        st.wHour = static_cast<WORD>(time.hour());
        st.wMinute = static_cast<WORD>(time.minute());
        st.wSecond = static_cast<WORD>(time.second());
        st.wMilliseconds = static_cast<WORD>(time.msec());
        return st;
    }

protected:
    bool event(QEvent* event) override
    {
        // SetWindowText put a text into the property: the time read from it
        // by the display format, the sections it does not show kept (a text
        // that is none leaves the time).
        if (event->type() == QEvent::DynamicPropertyChange && !m_bSyncing &&
            static_cast<QDynamicPropertyChangeEvent*>(event)->propertyName() == kPickerText) {
            const QDateTime read = locale().toDateTime(property(kPickerText).toString(), displayFormat());
            const QDateTimeEdit::Sections sections = displayedSections();
            if (!read.isValid() ||
                !SetValue(QDateTime(sections & QDateTimeEdit::DateSections_Mask ? read.date() : m_value.date(),
                                    sections & QDateTimeEdit::TimeSections_Mask ? read.time() : m_value.time())))
                Show();
        }
        return QDateTimeEdit::event(event);
    }

private:
    // The kept time into the edit (a time-only format on the edit's own
    // date), and the text property after it.
    void Show()
    {
        m_bShowing = true;
        if (displayedSections() & QDateTimeEdit::DateSections_Mask)
            setDateTime(m_value);
        else
            setTime(m_value.time());
        m_bShowing = false;
        m_bSyncing = true;
        setProperty(kPickerText, text());
        m_bSyncing = false;
    }

    QString m_strStyleFormat;
    QString m_strFormat;
    QDateTime m_value;
    QDateTime m_min{QDate(100, 1, 1), QTime(0, 0)};
    QDateTime m_max{QDate(9999, 12, 31), QTime(23, 59, 59)};
    bool m_bShowing = false;
    bool m_bSyncing = false;
};

DateTimeWidget* Picker(const CWnd* w)
{
    return dynamic_cast<DateTimeWidget*>(w->GetWidget());
}

QDateTime PickerQtDateTime(const COleDateTime& time)
{
    if (time.GetStatus() != COleDateTime::valid)
        return QDateTime();
    return QDateTime(QDate(time.GetYear(), time.GetMonth(), time.GetDay()),
                     QTime(time.GetHour(), time.GetMinute(), time.GetSecond()));
}

} // namespace

QWidget* CDateTimeCtrl::CreateWidget(DWORD dwStyle, QWidget* parent)
{
    return new DateTimeWidget(dwStyle, parent);
}

BOOL CDateTimeCtrl::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID)
{
    return CWnd::Create(DATETIMEPICK_CLASS, "", dwStyle, rect, pParentWnd, nID);
}

BOOL CDateTimeCtrl::SetFormat(LPCTSTR pszFormat)
{
    DateTimeWidget* w = Picker(this);
    if (w == nullptr)
        return FALSE;
    if (pszFormat == nullptr || *pszFormat == '\0')
        return w->ResetFormat() ? TRUE : FALSE;
    return w->ApplyFormat(QString::fromUtf8(pszFormat)) ? TRUE : FALSE;
}

CString CDateTimeCtrl::GetFormat() const
{
    DateTimeWidget* w = Picker(this);
    return w != nullptr ? CString(w->Format().toUtf8().constData()) : CString();
}

DWORD CDateTimeCtrl::GetTime(COleDateTime& time) const
{
    DateTimeWidget* w = Picker(this);
    if (w == nullptr)
        return static_cast<DWORD>(GDT_ERROR);
    const QDateTime value = w->Value();
    time.SetDateTime(value.date().year(), value.date().month(), value.date().day(), value.time().hour(),
                     value.time().minute(), value.time().second());
    return GDT_VALID;
}

DWORD CDateTimeCtrl::GetTime(SYSTEMTIME* pTime) const
{
    DateTimeWidget* w = Picker(this);
    if (w == nullptr || pTime == nullptr)
        return static_cast<DWORD>(GDT_ERROR);
    *pTime = DateTimeWidget::SystemTimeOf(w->Value());
    return GDT_VALID;
}

BOOL CDateTimeCtrl::SetTime(const COleDateTime& time)
{
    DateTimeWidget* w = Picker(this);
    return w != nullptr && w->SetValue(PickerQtDateTime(time)) ? TRUE : FALSE;
}

BOOL CDateTimeCtrl::SetTime(const SYSTEMTIME* pTime)
{
    DateTimeWidget* w = Picker(this);
    if (w == nullptr || pTime == nullptr)
        return FALSE;
    const QDate date(pTime->wYear, pTime->wMonth, pTime->wDay);
    const QTime time(pTime->wHour, pTime->wMinute, pTime->wSecond);
    if (!date.isValid() || !time.isValid())
        return FALSE;
    return w->SetValue(QDateTime(date, time)) ? TRUE : FALSE;
}

BOOL CDateTimeCtrl::SetRange(const COleDateTime* pMin, const COleDateTime* pMax)
{
    DateTimeWidget* w = Picker(this);
    if (w == nullptr)
        return FALSE;
    const QDateTime lower = pMin != nullptr ? PickerQtDateTime(*pMin) : QDateTime(QDate(100, 1, 1), QTime(0, 0));
    const QDateTime upper =
        pMax != nullptr ? PickerQtDateTime(*pMax) : QDateTime(QDate(9999, 12, 31), QTime(23, 59, 59));
    return w->SetRange(lower, upper) ? TRUE : FALSE;
}
