// The date-time picker: the picker's format letters shown as the text (a
// table of formats, the style's format when none is set, a format without
// a field refused), the time in and out, the window text both ways, the
// range, DTN_DATETIMECHANGE for the person's change only, and a dialog
// template that makes it by its class name.
#include "uitestids.h"

#include <afx/cdatetimectrl.h>
#include <afx/cdialog.h>
#include <afx/coledatetime.h>
#include <afx/cwinapp.h>

#include <QApplication>
#include <QDateTimeEdit>
#include <QTest>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

class CWhenParent : public CWnd {
public:
    std::vector<SYSTEMTIME> m_changes;

protected:
    afx_msg void OnChange(NMHDR* pNMHDR, LRESULT*)
    {
        m_changes.push_back(reinterpret_cast<NMDATETIMECHANGE*>(pNMHDR)->st);
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CWhenParent, CWnd)
    ON_NOTIFY(DTN_DATETIMECHANGE, 7, OnChange)
END_MESSAGE_MAP()

class DateTimeTest : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_parent.CreateEx(0, nullptr, "when", WS_OVERLAPPEDWINDOW, 0, 0, 300, 100, nullptr, nullptr));
        m_parent.ShowWindow(SW_SHOW);
    }
    void TearDown() override { m_parent.DestroyWindow(); }

    static std::string Text(const CWnd& ctrl)
    {
        CString text;
        ctrl.GetWindowText(text);
        return text.GetString();
    }

    CWhenParent m_parent;
};

TEST_F(DateTimeTest, TheDisplayFormatLaysOutTheText)
{
    struct Case {
        DWORD style;
        const char* format; // null: the style's
        const char* text;
    };
    const Case cases[] = {
        {DTS_UPDOWN, "yyyy'-'MM'-'dd HH':'mm':'ss", "2026-03-05 19:08:09"},
        {DTS_UPDOWN, "dddd, MMMM d, yyyy", "Thursday, March 5, 2026"},
        {DTS_UPDOWN, "ddd d MMM yy", "Thu 5 Mar 26"},
        {DTS_UPDOWN, "h:mm tt", "7:08 PM"},
        // 12 hours without the day halves: they are shown all the same.
        {DTS_UPDOWN, "hh 'o''clock'", "07 o'clock PM"},
        // A letter that is no field in the picker's letters is text.
        {DTS_UPDOWN, "HH'h' mm 'min' ss zz", "19h 08 min 09 zz"},
        {DTS_UPDOWN, nullptr, "3/5/2026"},
        {DTS_UPDOWN | DTS_LONGDATEFORMAT, nullptr, "Thursday, March 05, 2026"},
        {DTS_UPDOWN | DTS_TIMEFORMAT, nullptr, "7:08:09 PM"},
    };
    for (const Case& c : cases) {
        CDateTimeCtrl ctrl;
        ASSERT_TRUE(ctrl.Create(WS_CHILD | WS_VISIBLE | c.style, CRect(0, 0, 200, 22), &m_parent, 7));
        EXPECT_TRUE(ctrl.SetTime(COleDateTime(2026, 3, 5, 19, 8, 9)));
        if (c.format != nullptr) {
            EXPECT_TRUE(ctrl.SetFormat(c.format)) << c.format;
        }
        EXPECT_EQ(Text(ctrl), c.text) << (c.format != nullptr ? c.format : "the style's");
        // The format changes how the time shows, never the time.
        COleDateTime time;
        EXPECT_EQ(ctrl.GetTime(time), static_cast<DWORD>(GDT_VALID));
        EXPECT_EQ(time, COleDateTime(2026, 3, 5, 19, 8, 9)) << c.text;
        ctrl.DestroyWindow();
    }
    EXPECT_TRUE(m_parent.m_changes.empty()) << "the program's changes are told to nobody";
}

TEST_F(DateTimeTest, TheTimeGoesInAndOutAndTheWindowTextIsReadByTheFormat)
{
    CDateTimeCtrl ctrl;
    ASSERT_TRUE(ctrl.Create(WS_CHILD | WS_VISIBLE | DTS_UPDOWN, CRect(0, 0, 200, 22), &m_parent, 7));
    ASSERT_TRUE(ctrl.SetFormat("yyyy'-'MM'-'dd HH':'mm"));
    // A format without a field is refused and the one before stays.
    EXPECT_FALSE(ctrl.SetFormat("'date'"));
    EXPECT_EQ(std::string(ctrl.GetFormat()), "yyyy'-'MM'-'dd HH':'mm");

    SYSTEMTIME st{};
    st.wYear = 2024;
    st.wMonth = 2;
    st.wDay = 29;
    st.wHour = 23;
    st.wMinute = 59;
    ASSERT_TRUE(ctrl.SetTime(&st));
    EXPECT_EQ(Text(ctrl), "2024-02-29 23:59");
    SYSTEMTIME back{};
    EXPECT_EQ(ctrl.GetTime(&back), static_cast<DWORD>(GDT_VALID));
    EXPECT_EQ(back.wDayOfWeek, 4) << "a Thursday";
    st.wDay = 30; // no such day
    EXPECT_FALSE(ctrl.SetTime(&st));
    EXPECT_FALSE(ctrl.SetTime(COleDateTime(2024, 2, 30, 0, 0, 0)));
    EXPECT_EQ(Text(ctrl), "2024-02-29 23:59");

    // The window text in the format sets the time; another text leaves it.
    ctrl.SetWindowText("2031-12-01 06:05");
    COleDateTime time;
    ctrl.GetTime(time);
    EXPECT_EQ(time, COleDateTime(2031, 12, 1, 6, 5, 0));
    ctrl.SetWindowText("1 December 2031");
    ctrl.GetTime(time);
    EXPECT_EQ(time, COleDateTime(2031, 12, 1, 6, 5, 0));
    EXPECT_EQ(Text(ctrl), "2031-12-01 06:05");

    // The range: a time outside is refused; a narrower range brings the
    // time in.
    const COleDateTime lower(2030, 1, 1, 0, 0, 0), upper(2030, 12, 31, 0, 0, 0);
    ASSERT_TRUE(ctrl.SetRange(&lower, &upper));
    ctrl.GetTime(time);
    EXPECT_EQ(time, upper);
    EXPECT_FALSE(ctrl.SetTime(COleDateTime(2031, 1, 1, 0, 0, 0)));
    EXPECT_TRUE(ctrl.SetTime(COleDateTime(2030, 6, 1, 12, 0, 0)));
    EXPECT_FALSE(ctrl.SetRange(&upper, &lower)) << "upside down";
    EXPECT_TRUE(m_parent.m_changes.empty());
}

TEST_F(DateTimeTest, ThePersonsChangeIsToldWithTheNewTime)
{
    CDateTimeCtrl ctrl;
    ASSERT_TRUE(ctrl.Create(WS_CHILD | WS_VISIBLE | WS_TABSTOP | DTS_UPDOWN, CRect(0, 0, 200, 22), &m_parent, 7));
    ASSERT_TRUE(ctrl.SetFormat("dd'.'MM'.'yyyy"));
    ASSERT_TRUE(ctrl.SetTime(COleDateTime(2026, 12, 15, 10, 0, 0)));
    auto* edit = qobject_cast<QDateTimeEdit*>(ctrl.GetWidget());
    ASSERT_NE(edit, nullptr);
    edit->setFocus();
    edit->setSelectedSection(QDateTimeEdit::DaySection);
    QApplication::processEvents();
    // Up in the day field: the next day, told once.
    QTest::keyClick(edit, Qt::Key_Up);
    QApplication::processEvents();
    ASSERT_EQ(m_parent.m_changes.size(), 1u);
    const SYSTEMTIME& told = m_parent.m_changes.back();
    COleDateTime time;
    ctrl.GetTime(time);
    EXPECT_EQ(told.wYear, time.GetYear());
    EXPECT_EQ(told.wMonth, time.GetMonth());
    EXPECT_EQ(told.wDay, time.GetDay());
    EXPECT_EQ(Text(ctrl), std::string(time.Format("%d.%m.%Y")));
    EXPECT_EQ(time, COleDateTime(2026, 12, 16, 10, 0, 0)) << "the time it does not show stays";
    // Typing a field: each change is told.
    edit->setSelectedSection(QDateTimeEdit::YearSection);
    QTest::keyClicks(edit, "2027");
    QApplication::processEvents();
    ctrl.GetTime(time);
    EXPECT_EQ(time.GetYear(), 2027);
    EXPECT_GE(m_parent.m_changes.size(), 2u);
    EXPECT_EQ(m_parent.m_changes.back().wYear, 2027);
}

TEST_F(DateTimeTest, ADialogTemplateMakesItByItsClassName)
{
    CDialog dlg;
    ASSERT_TRUE(dlg.Create(IDD_DATETIME));
    auto* ctrl = static_cast<CDateTimeCtrl*>(dlg.GetDlgItem(IDC_DATETIME));
    ASSERT_NE(ctrl, nullptr);
    EXPECT_TRUE(ctrl->IsKindOf(RUNTIME_CLASS(CDateTimeCtrl)));
    ASSERT_TRUE(ctrl->SetFormat("yyyy'/'MM'/'dd"));
    ctrl->SetTime(COleDateTime(2026, 1, 2, 0, 0, 0));
    CString text;
    dlg.GetDlgItemText(IDC_DATETIME, text);
    EXPECT_EQ(text, CString("2026/01/02"));
    dlg.DestroyWindow();
}

} // namespace
