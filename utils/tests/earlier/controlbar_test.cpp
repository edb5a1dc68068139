// The earlier control bar's gripper: with the suite's gripper bit a docked
// bar draws its caption on a strip of the active-caption colour, down its
// left side when docked at the top or bottom and along its top when docked
// at a side, then its gripper buttons; a floating bar draws nothing there;
// without the bit it is the kit's gripper (offscreen, drawn into an image).
#include <utilsprior/ztcontrolbar.h>

#include <afx/afxwin.h>
#include <afx/cdc.h>
#include <toolkit/secframewnd.h>

#include <QApplication>
#include <QDockWidget>
#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace {

void EnsureBarApplication()
{
    if (QApplication::instance() == nullptr) {
        static int argc = 1;
        static char name[] = "UtilspriorTests";
        static char* argv[] = {name, nullptr};
        static QApplication app(argc, argv);
    }
}

// A bar with a gripper wide enough for its caption, recording the kit's
// button drawing.
class CRecordingBar : public utilsprior::ZTControlBar {
public:
    CRecordingBar()
    {
        m_cxGripper = 18;
        m_cyGripper = 16;
    }
    struct Button {
        DWORD bit;
        BOOL horizontal;
        CRect strip;
    };
    void DrawGripperButton(CDC* pDC, CRect& rect, DWORD dwButton, BOOL bHorz) override
    {
        m_buttons.push_back({dwButton, bHorz, rect});
        utilsprior::ZTControlBar::DrawGripperButton(pDC, rect, dwButton, bHorz);
    }
    std::vector<Button> m_buttons;
};

QColor ColorOf(COLORREF c)
{
    return QColor(GetRValue(c), GetGValue(c), GetBValue(c));
}

// The gripper drawn into a white image of the given size.
QImage Drawn(CRecordingBar& bar, int width, int height)
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    CDC dc;
    dc.AttachPainter(&painter);
    CRect rect(0, 0, width, height);
    bar.DrawGripper(&dc, rect);
    dc.ReleasePainter();
    painter.end();
    if (const char* folder = std::getenv("SUITE_SCREENSHOT_DIR"))
        image.save(QString::fromUtf8(folder) + "/earlier-gripper-" + QString::number(width) + "x" +
                   QString::number(height) + ".png");
    return image;
}

// How many pixels of the rectangle have that colour.
int Count(const QImage& image, const QRect& where, const QColor& colour)
{
    int n = 0;
    for (int y = where.top(); y <= where.bottom(); ++y)
        for (int x = where.left(); x <= where.right(); ++x)
            n += image.pixelColor(x, y) == colour ? 1 : 0;
    return n;
}

class EarlierControlBar : public ::testing::Test {
protected:
    void SetUp() override
    {
        EnsureBarApplication();
        m_frame = new SECFrameWnd;
        ASSERT_TRUE(m_frame->Create(nullptr, "frame"));
        m_frame->EnableDocking(CBRS_ALIGN_ANY);
        ASSERT_TRUE(m_bar.Create(m_frame, "Output", WS_CHILD | WS_VISIBLE | CBRS_TOP, 0x400 | 0x800, 59480));
        m_bar.EnableDocking(CBRS_ALIGN_ANY);
        m_bar.SetZTStyle(utilsprior::ZTCB_TIGHTGRIPPER);
    }
    void TearDown() override { m_frame->DestroyWindow(); }
    // The application comes first: the bar takes its colours from the
    // system's when it is made.
    struct ApplicationFirst {
        ApplicationFirst() { EnsureBarApplication(); }
    } m_application;
    SECFrameWnd* m_frame = nullptr;
    CRecordingBar m_bar;
};

TEST_F(EarlierControlBar, DockedAtTheTopTheCaptionRunsDownTheLeftSideAndBothButtonsAreHorizontal)
{
    m_frame->DockControlBarEx(&m_bar, AFX_IDW_DOCKBAR_TOP, 0, 0, 1.0f, 0);
    ASSERT_TRUE(m_bar.IsDockedHorizontally());
    const QImage image = Drawn(m_bar, 200, 90);
    const QColor strip = ColorOf(::GetSysColor(COLOR_ACTIVECAPTION));
    const QColor text = ColorOf(::GetSysColor(COLOR_CAPTIONTEXT));
    // The strip: from the left edge, the gripper's width, the whole height
    // but the margins; nothing of it beyond.
    EXPECT_GT(Count(image, QRect(0, 4, 18, 80), strip), 18 * 40);
    EXPECT_EQ(Count(image, QRect(20, 0, 180, 90), strip), 0);
    // The caption's text is on it, upright letters turned to run upwards:
    // taller than wide.
    QRect inked;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < 20; ++x)
            if (image.pixelColor(x, y) == text)
                inked |= QRect(x, y, 1, 1);
    ASSERT_FALSE(inked.isNull()) << "no caption drawn";
    EXPECT_GT(inked.height(), inked.width() * 2);
    ASSERT_EQ(m_bar.m_buttons.size(), 2u);
    EXPECT_EQ(m_bar.m_buttons[0].bit, 0x400u);
    EXPECT_EQ(m_bar.m_buttons[1].bit, 0x800u);
    for (const auto& button : m_bar.m_buttons) {
        EXPECT_TRUE(button.horizontal);
        EXPECT_EQ(button.strip.left, 1);
        EXPECT_EQ(button.strip.Width(), 18);
    }
}

TEST_F(EarlierControlBar, DockedAtASideTheCaptionRunsAlongTheTop)
{
    m_frame->DockControlBarEx(&m_bar, AFX_IDW_DOCKBAR_LEFT, 0, 0, 1.0f, 160);
    ASSERT_FALSE(m_bar.IsDockedHorizontally());
    const QImage image = Drawn(m_bar, 160, 120);
    const QColor strip = ColorOf(::GetSysColor(COLOR_ACTIVECAPTION));
    EXPECT_GT(Count(image, QRect(4, 2, 150, 16), strip), 150 * 8);
    EXPECT_EQ(Count(image, QRect(0, 24, 160, 96), strip), 0);
    ASSERT_EQ(m_bar.m_buttons.size(), 2u);
    EXPECT_FALSE(m_bar.m_buttons[0].horizontal);
    EXPECT_EQ(m_bar.m_buttons[0].strip.Height(), 16);
}

TEST_F(EarlierControlBar, FloatingOrWithoutTheBitThereIsNoCaption)
{
    m_frame->FloatControlBar(&m_bar, CPoint(40, 40));
    ASSERT_TRUE(m_bar.IsFloating());
    const QImage floating = Drawn(m_bar, 120, 60);
    EXPECT_EQ(Count(floating, floating.rect(), QColor(Qt::white)), 120 * 60) << "nothing drawn";
    EXPECT_TRUE(m_bar.m_buttons.empty());

    m_frame->DockControlBarEx(&m_bar, AFX_IDW_DOCKBAR_TOP, 0, 0, 1.0f, 0);
    m_bar.SetZTStyle(0);
    const QImage kit = Drawn(m_bar, 120, 60);
    EXPECT_EQ(Count(kit, kit.rect(), ColorOf(::GetSysColor(COLOR_ACTIVECAPTION))), 0);
    EXPECT_LT(Count(kit, kit.rect(), QColor(Qt::white)), 120 * 60) << "the kit's gripper lines";
    EXPECT_TRUE(m_bar.m_buttons.empty());
}

} // namespace
