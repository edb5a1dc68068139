// The drop-down calendar: opened under a button with a date, it tells its
// owner of each date browsed to, of the date chosen and of a cancel.
#include "kittestutil.h"

#include <afx/afxwin.h>
#include <toolkit/secpopupcalendar.h>

#include <QCalendarWidget>
#include <QTableView>
#include <QTest>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Records the calendar's three kinds of notice in the order they arrive, so the test can check
// their number, order, sender and date.
class COwner : public CWnd {
public:
    struct Notice {
        UINT message;
        // The wParam of the message, which carries the id the calendar was created with.
        WPARAM id;
        CString date;
    };
    std::vector<Notice> m_notices;
    // Not owned. The test points it at the current calendar before creating that one, since the
    // handlers read the date through it.
    SECPopupCalendar* m_pCalendar = nullptr;

protected:
    // The date is read while the notice is being handled, so it is the one the calendar reports at
    // that moment, not a later one. Without a calendar it stays empty.
    void Take(UINT message, WPARAM wParam)
    {
        CString date;
        if (m_pCalendar)
            date = m_pCalendar->GetSelectedDate().Format("%Y-%m-%d");
        m_notices.push_back({message, wParam, date});
    }
    afx_msg LRESULT OnChanged(WPARAM wParam, LPARAM)
    {
        Take(SECPCN_DATECHANGED, wParam);
        return 0;
    }
    afx_msg LRESULT OnSelected(WPARAM wParam, LPARAM)
    {
        Take(SECPCN_DATESELECTED, wParam);
        return 0;
    }
    afx_msg LRESULT OnCancelled(WPARAM wParam, LPARAM)
    {
        Take(SECPCN_CANCELLED, wParam);
        return 0;
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(COwner, CWnd)
    ON_MESSAGE(SECPCN_DATECHANGED, OnChanged)
    ON_MESSAGE(SECPCN_DATESELECTED, OnSelected)
    ON_MESSAGE(SECPCN_CANCELLED, OnCancelled)
END_MESSAGE_MAP()

QWidget* DayTable(SECPopupCalendar& calendar)
{
    // The day grid is a table view inside QCalendarWidget. Keys are sent to it directly, as it is
    // the part that handles them.
    return calendar.GetCalendarWidget()->findChild<QTableView*>();
}

TEST(PopupCalendar, BrowsingChoosingAndCancellingReachTheOwner)
{
    COwner owner;
    ASSERT_TRUE(owner.CreateEx(0, nullptr, "query", WS_OVERLAPPEDWINDOW, CRect(100, 100, 500, 400), nullptr, 0));
    owner.ShowWindow(SW_SHOW);

    SECPopupCalendar calendar;
    owner.m_pCalendar = &calendar;
    // In screen coordinates: the popup is expected at the rectangle's left and bottom, (300, 172).
    const CRect button(300, 150, 380, 172);
    ASSERT_TRUE(calendar.Create(button, &owner, COleDateTime(2000, 2, 27, 0, 0, 0), 1414));
    EXPECT_TRUE(calendar.IsOpen());
    EXPECT_STREQ(calendar.GetSelectedDate().Format("%Y-%m-%d"), "2000-02-27");
    QWidget* popup = calendar.GetWidget();
    // A few pixels of slack, counted across both directions together.
    EXPECT_LE((popup->geometry().topLeft() - QPoint(300, 172)).manhattanLength(), 4) << "under the button";
    GrabForLooking(popup, "popupcalendar");

    // Browsing: each date moved to is told, the calendar stays open.
    QWidget* days = DayTable(calendar);
    ASSERT_NE(days, nullptr);
    days->setFocus();
    QTest::keyClick(days, Qt::Key_Right);
    // The second step goes from the 28th to the 29th, a day that exists because 2000 is divisible
    // by 400 and so a leap year.
    QTest::keyClick(days, Qt::Key_Right);
    ASSERT_TRUE(PumpUntil([&] { return owner.m_notices.size() == 2; }));
    EXPECT_EQ(owner.m_notices[0].message, static_cast<UINT>(SECPCN_DATECHANGED));
    EXPECT_EQ(owner.m_notices[0].id, 1414u);
    EXPECT_STREQ(owner.m_notices[1].date, "2000-02-29") << "a leap year's February";
    EXPECT_TRUE(calendar.IsOpen());

    // Enter chooses: one notice, the calendar hides, no cancel after it.
    QTest::keyClick(days, Qt::Key_Return);
    ASSERT_TRUE(PumpUntil([&] { return owner.m_notices.size() == 3; }));
    EXPECT_EQ(owner.m_notices[2].message, static_cast<UINT>(SECPCN_DATESELECTED));
    EXPECT_STREQ(owner.m_notices[2].date, "2000-02-29");
    EXPECT_FALSE(calendar.IsOpen());
    EXPECT_FALSE(popup->isVisible());
    // Gives a late notice the chance to arrive; only then does the unchanged count show that
    // hiding after a choice sends no cancel.
    AfxPumpMessages();
    EXPECT_EQ(owner.m_notices.size(), 3u);
    calendar.DestroyWindow();

    // Escape cancels.
    owner.m_notices.clear();
    SECPopupCalendar second;
    // Switched before Create(), so a notice from the new calendar is never paired with the date of
    // the earlier one.
    owner.m_pCalendar = &second;
    ASSERT_TRUE(second.Create(button, &owner, COleDateTime(2026, 12, 19, 0, 0, 0), 1416));
    QWidget* secondDays = DayTable(second);
    secondDays->setFocus();
    QTest::keyClick(secondDays, Qt::Key_Escape);
    ASSERT_TRUE(PumpUntil([&] { return owner.m_notices.size() == 1; }));
    EXPECT_EQ(owner.m_notices[0].message, static_cast<UINT>(SECPCN_CANCELLED));
    EXPECT_EQ(owner.m_notices[0].id, 1416u);
    EXPECT_FALSE(second.IsOpen());

    // A click on a day chooses it.
    owner.m_notices.clear();
    SECPopupCalendar third;
    owner.m_pCalendar = &third;
    ASSERT_TRUE(third.Create(button, &owner, COleDateTime(2026, 12, 19, 0, 0, 0), 1414));
    QCalendarWidget* widget = third.GetCalendarWidget();
    // Emits the widget's own signal in place of a mouse click, so the test does not depend on
    // where the day is laid out.
    emit widget->clicked(QDate(2026, 12, 24));
    ASSERT_TRUE(PumpUntil([&] { return !owner.m_notices.empty(); }));
    // Only the last notice is checked, so a date change told before the choice would not matter.
    EXPECT_EQ(owner.m_notices.back().message, static_cast<UINT>(SECPCN_DATESELECTED));
    EXPECT_FALSE(third.IsOpen());
    // Cleared before the owner's window goes, so that a notice during the teardown would not reach
    // for the calendar.
    owner.m_pCalendar = nullptr;
    owner.DestroyWindow();
}

} // namespace
