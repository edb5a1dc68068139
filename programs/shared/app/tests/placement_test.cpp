// The main window's first place on the screen (the offscreen platform's
// screen, whatever its size): a stored rectangle is moved, and made smaller where
// it must, into the work area; a program that keeps none starts at its own
// size, grown to three quarters of a larger screen, inside a smaller one.
#include <suiteapp/csuiteapp.h>

#include <afx/crect.h>

#include <QGuiApplication>
#include <QPoint>
#include <QRect>
#include <QScreen>

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <tuple>

namespace {

class Placement : public testing::Test {
protected:
    static void SetUpTestSuite()
    {
        if (QGuiApplication::instance() == nullptr) {
            setenv("QT_QPA_PLATFORM", "offscreen", 0);
            static int argc = 1;
            static char name[] = "SuiteAppTests";
            static char* argv[] = {name, nullptr};
            s_pApp = std::make_unique<QGuiApplication>(argc, argv);
        }
    }
    static void TearDownTestSuite() { s_pApp.reset(); }
    void SetUp() override
    {
        ASSERT_NE(QGuiApplication::primaryScreen(), nullptr);
        const QRect work = QGuiApplication::primaryScreen()->availableGeometry();
        ASSERT_EQ(work.topLeft(), QPoint(0, 0));
        ASSERT_GE(work.width(), 600);
        ASSERT_GE(work.height(), 600);
        m_cx = work.width();
        m_cy = work.height();
    }
    static std::unique_ptr<QGuiApplication> s_pApp;
    int m_cx = 0;
    int m_cy = 0;
};

std::unique_ptr<QGuiApplication> Placement::s_pApp;

auto Sides(const CRect& rect)
{
    return std::make_tuple(rect.left, rect.top, rect.right, rect.bottom);
}

TEST_F(Placement, AStoredRectangleIsBroughtInsideTheWorkArea)
{
    const struct {
        CRect stored;
        CRect shown;
    } cases[] = {
        {CRect(100, 80, 100 + 2 * m_cx, 80 + 2 * m_cy), CRect(0, 0, m_cx, m_cy)}, // from a larger screen
        {CRect(m_cx - 100, m_cy - 100, m_cx + 500, m_cy + 300),
         CRect(m_cx - 600, m_cy - 400, m_cx, m_cy)},        // past the edge
        {CRect(-50, -30, 350, 270), CRect(0, 0, 400, 300)}, // before it
        {CRect(10, 20, 410, 320), CRect(10, 20, 410, 320)}, // fitting: kept
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Sides(suite::CSuiteApp::FitIntoWorkArea(c.stored)), Sides(c.shown))
            << c.stored.left << " " << c.stored.top << " " << c.stored.right << " " << c.stored.bottom;
    }
}

TEST_F(Placement, TheFirstWindowIsTheProgramsSizeGrownOnALargerScreenAndInsideASmallerOne)
{
    const struct {
        int cx, cy;
        CRect shown;
    } cases[] = {
        {m_cx + 100, m_cy + 50, CRect(0, 0, m_cx, m_cy)},          // larger than the screen
        {100, 100, CRect(0, 0, m_cx * 3 / 4, m_cy * 3 / 4)},       // three quarters of the screen
        {m_cx - 10, m_cy - 10, CRect(0, 0, m_cx - 10, m_cy - 10)}, // larger than three quarters
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Sides(suite::CSuiteApp::FirstWindowRect(c.cx, c.cy)), Sides(c.shown)) << c.cx << " x " << c.cy;
    }
}

} // namespace
