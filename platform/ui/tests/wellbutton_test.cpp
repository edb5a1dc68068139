// The colour-well button: a click opens the well, a colour chosen there is
// the button's and reaches the parent, a derived button may refuse to open
// the well, and the face shows the colour.
#include "uitestutil.h"

#include <toolkit/secwellbutton.h>

#include <afx/crect.h>
#include <afx/wingdi.h>
#include <afx/winmsg.h>
#include <afx/winstyles.h>

#include <QApplication>
#include <QImage>
#include <QToolButton>
#include <QWidget>

#include <gtest/gtest.h>

#include <string>

namespace {

// Drives a real colour button on a visible popup parent and checks what a user and the parent
// window would see. The fixture creates both windows for each test and sets the button to blue, so
// an unchanged colour is recognisable. Clicks go in through the button, or through the Qt widgets
// of its open well. Results are read back from the button's colour, the parent's count of
// notifications and the count of opening attempts.
constexpr UINT kButtonId = 1100;

class CWellParent : public CWnd {
public:
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override
    {
        // WM_COMMAND packs the control's id in the low word and the notification in the high word;
        // testing both keeps other commands out of the count.
        if (LOWORD(wParam) == kButtonId && HIWORD(wParam) == SWBN_COLORCHOSEN)
            ++m_nChosen;
        return CWnd::OnCommand(wParam, lParam);
    }
    int m_nChosen = 0;
};

// A button that keeps its well shut while told to.
class CGuardedWell : public SECWellButton {
public:
    // Counts the attempt before deciding, so a refused opening is still recorded.
    BOOL OpenColorWell() override
    {
        ++m_nAsked;
        return m_bRefuse ? FALSE : SECWellButton::OpenColorWell();
    }
    bool m_bRefuse = false;
    int m_nAsked = 0;
};

class WellButtonTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_parent.CreateEx(0, nullptr, "Colours", WS_POPUP | WS_CAPTION | WS_VISIBLE, CRect(0, 0, 200, 80),
                                      nullptr, 0));
        ASSERT_TRUE(
            m_button.Create("", WS_CHILD | WS_VISIBLE | BS_OWNERDRAW, CRect(10, 10, 70, 34), &m_parent, kButtonId));
        m_button.SetColor(RGB(0, 0, 255));
    }
    // Destroys the windows while both C++ objects are still alive; the members go only after this.
    void TearDown() override { m_parent.DestroyWindow(); }

    CWellParent m_parent;
    CGuardedWell m_button;
};

TEST_F(WellButtonTest, AColourChosenInTheWellIsTheButtonsAndReachesTheParent)
{
    m_button.Click();
    ASSERT_TRUE(m_button.IsWellOpen());
    QWidget* pWell = m_button.GetWellWidget();
    ASSERT_NE(pWell, nullptr);
    EXPECT_EQ(pWell->findChildren<QToolButton*>().size(), SECWellButton::kWellColorCount);
    // Picks the swatch by its Qt object name; the test expects this one to be pure red.
    auto* pRed = pWell->findChild<QToolButton*>("wellColor16");
    ASSERT_NE(pRed, nullptr);
    pRed->click();
    EXPECT_FALSE(m_button.IsWellOpen());
    EXPECT_EQ(m_button.GetColor(), RGB(255, 0, 0));
    EXPECT_EQ(m_parent.m_nChosen, 1);
    // A second click opens a fresh well; closing it chooses nothing.
    m_button.Click();
    ASSERT_TRUE(m_button.IsWellOpen());
    m_button.CloseWell();
    EXPECT_EQ(m_button.GetColor(), RGB(255, 0, 0));
    // Still 1 from the first choice: closing the well must send no second notification.
    EXPECT_EQ(m_parent.m_nChosen, 1);
}

TEST_F(WellButtonTest, ADerivedButtonMayRefuseToOpenTheWell)
{
    m_button.m_bRefuse = true;
    m_button.Click();
    EXPECT_EQ(m_button.m_nAsked, 1);
    EXPECT_FALSE(m_button.IsWellOpen());
    m_button.ChooseWellColor(3); // no well: nothing happens
    EXPECT_EQ(m_button.GetColor(), RGB(0, 0, 255));
    EXPECT_EQ(m_parent.m_nChosen, 0);
}

TEST_F(WellButtonTest, TheFaceShowsTheColour)
{
    QWidget* pWidget = m_button.GetWidget();
    ASSERT_NE(pWidget, nullptr);
    const QImage face = pWidget->grab().toImage();
    // Samples the centre using the image's own size, which stays right when the screen scaling
    // makes the image larger than the button's 60 by 24.
    EXPECT_EQ(face.pixelColor(face.width() / 2, face.height() / 2), QColor(0, 0, 255));
    m_button.Click();
    ASSERT_TRUE(m_button.IsWellOpen());
    const std::string folder = testing::TempDir();
    // The pictures are for looking at; only the success of saving them is checked.
    EXPECT_TRUE(m_parent.GetWidget()->grab().save(QString::fromStdString(folder + "well-button.png")));
    EXPECT_TRUE(m_button.GetWellWidget()->grab().save(QString::fromStdString(folder + "well-button-well.png")));
}

} // namespace
