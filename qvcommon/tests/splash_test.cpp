// The splash window: shown only when enabled, once; closed by its timer, by
// a key or button press (which is swallowed), or in about-box mode by a click.
#include "qvtestutil.h"

#include <qvcommon2/qvsplash.h>

#include <afx/afxres.h>
#include <afx/winmsg.h>
#include <utils/resourcedll.h>

#include <QColor>
#include <QElapsedTimer>
#include <QImage>
#include <QPixmap>
#include <QWidget>

#include <gtest/gtest.h>

namespace {

// The program's resource library with its splash bitmap is in force.
class SplashTest : public testing::Test {
protected:
    void SetUp() override
    {
        m_previous = AfxGetResourceHandle();
        m_program = AfxLoadResourceLibrary(GetResourceDllPath("QvSplashTestRes.dll"));
        ASSERT_NE(m_program, nullptr);
        AfxSetResourceHandle(m_program);
    }
    void TearDown() override
    {
        QvSplash::CloseSplashScreen();
        QvSplash::EnableSplashScreen(FALSE, FALSE);
        AfxSetResourceHandle(m_previous);
        if (m_program != nullptr)
            AfxFreeResourceLibrary(m_program);
    }
    HINSTANCE m_previous = nullptr;
    HINSTANCE m_program = nullptr;
};

MSG MessageOf(UINT message)
{
    MSG msg{};
    msg.message = message;
    return msg;
}

TEST_F(SplashTest, ShowsOnlyWhenEnabledAndOnlyOnceAndPaintsTheProgramsBitmap)
{
    QvSplash::ShowSplashScreen();
    EXPECT_EQ(QvSplash::c_pSplashWnd, nullptr);

    QvSplash::EnableSplashScreen(TRUE);
    QvSplash::ShowSplashScreen();
    QvSplash* shown = QvSplash::c_pSplashWnd;
    ASSERT_NE(shown, nullptr);
    QvSplash::ShowSplashScreen();
    EXPECT_EQ(QvSplash::c_pSplashWnd, shown);

    QWidget* w = shown->GetWidget();
    EXPECT_EQ(w->width(), 40);
    EXPECT_EQ(w->height(), 24);
    const QImage picture = w->grab().toImage();
    EXPECT_EQ(QColor(picture.pixel(10, 10)), QColor(0xC0, 0x80, 0x40));
}

TEST_F(SplashTest, AKeyOrButtonPressClosesItAndIsSwallowed)
{
    QvSplash::EnableSplashScreen(TRUE);
    for (UINT message : {UINT(WM_KEYDOWN), UINT(WM_SYSKEYDOWN), UINT(WM_LBUTTONDOWN), UINT(WM_RBUTTONDOWN),
                         UINT(WM_MBUTTONDOWN), UINT(0x00A1)}) {
        QvSplash::ShowSplashScreen();
        ASSERT_NE(QvSplash::c_pSplashWnd, nullptr);
        MSG other = MessageOf(WM_MOUSEMOVE);
        EXPECT_FALSE(QvSplash::PreTranslateAppMessage(&other));
        MSG press = MessageOf(message);
        EXPECT_TRUE(QvSplash::PreTranslateAppMessage(&press)) << message;
        EXPECT_EQ(QvSplash::c_pSplashWnd, nullptr) << message;
        // Without a splash nothing is swallowed.
        EXPECT_FALSE(QvSplash::PreTranslateAppMessage(&press));
    }
}

TEST_F(SplashTest, TheTimerClosesItUnlessItIsTheAboutBox)
{
    QvSplash::EnableSplashScreen(TRUE);
    QElapsedTimer clock;
    clock.start();
    QvSplash::ShowSplashScreen();
    ASSERT_NE(QvSplash::c_pSplashWnd, nullptr);
    EXPECT_TRUE(qvtest::PumpUntil([] { return QvSplash::c_pSplashWnd == nullptr; }, 5000));
    EXPECT_GE(clock.elapsed(), 700);

    QvSplash::EnableSplashScreen(TRUE, TRUE);
    QvSplash::ShowSplashScreen();
    ASSERT_NE(QvSplash::c_pSplashWnd, nullptr);
    qvtest::PumpUntil([] { return false; }, 1200);
    ASSERT_NE(QvSplash::c_pSplashWnd, nullptr);
    QvSplash::c_pSplashWnd->SendMessage(WM_LBUTTONDOWN, 0, 0);
    EXPECT_EQ(QvSplash::c_pSplashWnd, nullptr);
}

TEST_F(SplashTest, WithoutTheProgramsBitmapNothingIsShown)
{
    // The program's resource library is not loaded at all.
    AfxSetResourceHandle(m_previous);
    AfxFreeResourceLibrary(m_program);
    m_program = nullptr;
    QvSplash::EnableSplashScreen(TRUE);
    QvSplash::ShowSplashScreen();
    EXPECT_EQ(QvSplash::c_pSplashWnd, nullptr);
}

} // namespace
