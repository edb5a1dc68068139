/*
 * Drops a calendar down beside a button and reports the outcome to a window by posted messages.
 * Moving the selection posts a change and leaves the popup open; choosing a date posts the
 * selection and hides it; hiding it any other way posts a cancel. m_bDone marks that a final
 * message has gone out, so one opening ends in either a selection or a cancel. Create clears that
 * flag, and an event filter on the popup reports the hiding.
 */
#include <toolkit/secpopupcalendar.h>

#include <QCalendarWidget>
#include <QDate>
#include <QEvent>
#include <QGuiApplication>
#include <QPointer>
#include <QScreen>
#include <QVBoxLayout>
#include <QWidget>

IMPLEMENT_DYNAMIC(SECPopupCalendar, CWnd)

namespace {

// Tells the calendar object when the popup goes (Escape, a click elsewhere).
class PopupWatch : public QObject {
public:
    // Being a child of the popup, the watch is deleted with it.
    PopupWatch(QWidget* popup, SECPopupCalendar* owner) : QObject(popup), m_owner(owner)
    {
        popup->installEventFilter(this);
    }
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Hide && m_owner)
            m_owner->Closed();
        // The event is only observed; the popup still handles it.
        return false;
    }
    void Forget() { m_owner = nullptr; }

private:
    SECPopupCalendar* m_owner;
};

// An unset or impossible date becomes today, so the calendar opens on a real day.
QDate ToQDate(const COleDateTime& date)
{
    if (date.GetStatus() != COleDateTime::valid)
        return QDate::currentDate();
    const QDate d(date.GetYear(), date.GetMonth(), date.GetDay());
    return d.isValid() ? d : QDate::currentDate();
}

} // namespace

SECPopupCalendar::SECPopupCalendar() = default;

// The popup can still be hidden while the base class tears it down, so the watch is told to forget
// this object first.
SECPopupCalendar::~SECPopupCalendar()
{
    if (QWidget* popup = GetWidget())
        if (auto* watch = popup->findChild<PopupWatch*>(QString(), Qt::FindDirectChildrenOnly))
            watch->Forget();
}

BOOL SECPopupCalendar::Create(const RECT& rcButton, CWnd* pNotifyWnd, const COleDateTime& date, UINT nID)
{
    // One popup per object: while a widget is attached, even a hidden one, another Create is
    // refused.
    if (GetWidget())
        return FALSE;
    QWidget* anchor = pNotifyWnd ? pNotifyWnd->GetWidget() : nullptr;
    auto* popup = new QWidget(anchor, Qt::Popup);
    auto* layout = new QVBoxLayout(popup);
    layout->setContentsMargins(1, 1, 1, 1);
    auto* calendar = new QCalendarWidget(popup);
    calendar->setGridVisible(true);
    calendar->setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
    calendar->setSelectedDate(ToQDate(date));
    layout->addWidget(calendar);
    popup->adjustSize();

    m_hWndNotify = pNotifyWnd ? pNotifyWnd->GetSafeHwnd() : nullptr;
    m_nID = nID;
    m_bDone = false;
    if (!AttachWidget(popup, TRUE)) {
        // The popup was not taken over, so it is deleted here together with its layout and
        // calendar.
        delete popup;
        return FALSE;
    }
    new PopupWatch(popup, this);
    // Connected after the first date was set, so opening the popup posts no change.
    QObject::connect(calendar, &QCalendarWidget::selectionChanged, popup, [this] { Notify(SECPCN_DATECHANGED); });
    // Picking another day with the mouse gives a change and then a selection; picking the day
    // already selected gives the selection alone.
    QObject::connect(calendar, &QCalendarWidget::clicked, popup, [this] { Notify(SECPCN_DATESELECTED); });
    QObject::connect(calendar, &QCalendarWidget::activated, popup, [this] { Notify(SECPCN_DATESELECTED); });

    // Below the button, or above it when the screen has no room below.
    QPoint at(rcButton.left, rcButton.bottom);
    const QSize size = popup->sizeHint();
    if (QScreen* screen = QGuiApplication::screenAt(QPoint(rcButton.left, rcButton.top))) {
        const QRect room = screen->availableGeometry();
        // With a button from 1000 to 1020, a popup 200 high and a screen ending at 1079, 1220 is
        // too low, so the popup goes to 800. If it fits neither way it stays below.
        if (at.y() + size.height() > room.bottom() && rcButton.top - size.height() >= room.top())
            at.setY(rcButton.top - size.height());
        // The right limit is applied first, so a popup wider than the screen keeps its left edge
        // visible.
        at.setX(std::max(room.left(), std::min(at.x(), room.right() - size.width())));
    }
    popup->move(at);
    popup->show();
    calendar->setFocus();
    return TRUE;
}

QCalendarWidget* SECPopupCalendar::GetCalendarWidget() const
{
    QWidget* popup = GetWidget();
    return popup ? popup->findChild<QCalendarWidget*>() : nullptr;
}

COleDateTime SECPopupCalendar::GetSelectedDate() const
{
    COleDateTime result;
    if (QCalendarWidget* calendar = GetCalendarWidget()) {
        const QDate d = calendar->selectedDate();
        result.SetDate(d.year(), d.month(), d.day());
    } else {
        result.SetStatus(COleDateTime::invalid);
    }
    return result;
}

BOOL SECPopupCalendar::SetSelectedDate(const COleDateTime& date)
{
    QCalendarWidget* calendar = GetCalendarWidget();
    // An invalid date is refused here, where ToQDate alone would quietly select today.
    if (!calendar || date.GetStatus() != COleDateTime::valid)
        return FALSE;
    calendar->setSelectedDate(ToQDate(date));
    return TRUE;
}

BOOL SECPopupCalendar::IsOpen() const
{
    const QWidget* popup = GetWidget();
    return popup && popup->isVisible() && !m_bDone;
}

// Posting lets the receiver run after the calendar's own signal has returned. After a choice,
// further signals from the same opening are dropped.
void SECPopupCalendar::Notify(UINT nMessage)
{
    if (m_bDone)
        return;
    if (nMessage != SECPCN_DATECHANGED) {
        // Chosen: no cancel follows when the popup is hidden now.
        m_bDone = true;
        if (QWidget* popup = GetWidget())
            popup->hide();
    }
    ::PostMessage(m_hWndNotify, nMessage, m_nID, reinterpret_cast<LPARAM>(m_hWnd));
}

// Reached from the watch on each hide; when Notify did the hiding, m_bDone is already set and no
// cancel is posted.
void SECPopupCalendar::Closed()
{
    if (m_bDone)
        return;
    m_bDone = true;
    ::PostMessage(m_hWndNotify, SECPCN_CANCELLED, m_nID, reinterpret_cast<LPARAM>(m_hWnd));
}
