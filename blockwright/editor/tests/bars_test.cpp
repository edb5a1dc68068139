// The frame's parts on their own: the status bar's zoom entry and mode
// button, the pane bar's caption, the tab window's question before a change
// and its page area, and the splitter whose first pane hides.
#include "viewtest_p.h"

#include <blockwright/aemessages.h>
#include <blockwright/cactivityctrlbar.h>
#include <blockwright/cactivitystatusbar.h>
#include <blockwright/cactivitytabwnd.h>
#include <blockwright/ccanvasview.h>
#include <blockwright/cztsplitter.h>
#include <blockwright/editorresources.h>

#include <afx/cmodalscript.h>
#include <toolkit/sec3dtabcontrol.h>
#include <toolkit/secframewnd.h>

#include <QDockWidget>
#include <QImage>
#include <QMainWindow>
#include <QTabBar>
#include <QTest>

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace blockwrighttest {
namespace {

using namespace blockwright;

// A frame standing for the fragment frame: it records the zoom requests and
// commands it gets, accepting zooms from 20 to 400 %, and answers the tab
// window's question as set.
class CRecordingFrame : public SECFrameWnd {
public:
    std::vector<std::pair<int, HWND>> m_zooms;
    std::vector<UINT> m_commands;
    std::vector<std::pair<int, int>> m_tabQuestions;
    LRESULT m_refuseTabs = 0;

protected:
    afx_msg LRESULT OnSetZoom(WPARAM wParam, LPARAM lParam)
    {
        m_zooms.emplace_back(static_cast<int>(wParam), reinterpret_cast<HWND>(lParam));
        return wParam >= 20 && wParam <= 400 ? 1 : 0;
    }
    afx_msg LRESULT OnTabChanging(WPARAM wParam, LPARAM lParam)
    {
        m_tabQuestions.emplace_back(static_cast<int>(static_cast<INT_PTR>(wParam)), static_cast<int>(lParam));
        return m_refuseTabs;
    }
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override
    {
        if (LOWORD(wParam) == ID_AE_DESIGNMODE || LOWORD(wParam) == ID_AE_QUICKVIEWMODE) {
            m_commands.push_back(LOWORD(wParam));
            return TRUE;
        }
        return SECFrameWnd::OnCommand(wParam, lParam);
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CRecordingFrame, SECFrameWnd)
    ON_MESSAGE(WM_AE_SETZOOM, OnSetZoom)
    ON_MESSAGE(WM_AE_TABCHANGING, OnTabChanging)
END_MESSAGE_MAP()

class BarsTest : public ViewTest {
protected:
    void SetUp() override
    {
        ViewTest::SetUp();
        m_pFrame = new CRecordingFrame;
        ASSERT_TRUE(m_pFrame->Create(nullptr, "Bars", WS_OVERLAPPEDWINDOW, CRect(0, 0, 800, 500)));
        m_pFrame->EnableDocking(CBRS_ALIGN_ANY);
    }
    void TearDown() override
    {
        m_pFrame->DestroyWindow();
        ViewTest::TearDown();
    }

    static QImage Picture(UINT nId)
    {
        CEditorResourceScope resources;
        CBitmap bitmap;
        return bitmap.LoadBitmap(nId) ? bitmap.GetQPixmap()->toImage() : QImage();
    }

    CRecordingFrame* m_pFrame = nullptr;
};

CString TextOf(CWnd& wnd)
{
    CString text;
    wnd.GetWindowText(text);
    return text;
}

TEST_F(BarsTest, StatusBarPanesZoomEntryAndModeButton)
{
    CActivityStatusBar bar;
    ASSERT_TRUE(bar.Create(m_pFrame));
    ASSERT_TRUE(bar.InitPanes());
    const UINT expected[] = {ID_INDICATOR_AE_ZOOMLABEL, ID_INDICATOR_AE_ZOOM, ID_INDICATOR_AE_SPACER,
                             ID_INDICATOR_AE_SEPARATOR, ID_SEPARATOR,         ID_INDICATOR_AE_LINECOL,
                             ID_INDICATOR_AE_MODE};
    ASSERT_EQ(bar.GetCount(), 7);
    for (int i = 0; i < 7; ++i)
        EXPECT_EQ(bar.GetItemID(i), expected[i]) << i;
    EXPECT_EQ(bar.GetPaneText(0), CString("Zoom:"));
    EXPECT_EQ(bar.GetPaneText(5), CString("0000 : 0000"));
    EXPECT_EQ(TextOf(bar.GetZoomEdit()), CString("100%"));
    EXPECT_EQ(bar.GetZoomEdit().GetDlgCtrlID(), ID_INDICATOR_AE_ZOOM);

    // A zoom from elsewhere is shown; the bar's own is not echoed back.
    EXPECT_EQ(bar.SendMessage(WM_AE_SETZOOM, 150, 0), 1);
    EXPECT_EQ(TextOf(bar.GetZoomEdit()), CString("150%"));
    bar.GetZoomEdit().SetWindowText("90%");
    EXPECT_EQ(bar.SendMessage(WM_AE_SETZOOM, 75, reinterpret_cast<LPARAM>(bar.GetSafeHwnd())), 1);
    EXPECT_EQ(TextOf(bar.GetZoomEdit()), CString("90%"));

    // Entered: "%" added, sent to the frame from the bar, kept when accepted.
    bar.GetZoomEdit().SetWindowText("250");
    bar.CommitZoomEntry();
    ASSERT_FALSE(m_pFrame->m_zooms.empty());
    EXPECT_EQ(m_pFrame->m_zooms.back(), std::make_pair(250, bar.GetSafeHwnd()));
    EXPECT_EQ(TextOf(bar.GetZoomEdit()), CString("250%"));
    EXPECT_EQ(bar.GetZoom(), 250);
    // Refused (no number: 0): the last zoom comes back, selected.
    bar.GetZoomEdit().SetWindowText("x");
    bar.CommitZoomEntry();
    EXPECT_EQ(m_pFrame->m_zooms.back().first, 0);
    EXPECT_EQ(TextOf(bar.GetZoomEdit()), CString("250%"));
    int start = 0, end = 0;
    bar.GetZoomEdit().GetSel(start, end);
    EXPECT_EQ(std::make_pair(start, end), std::make_pair(0, 4));
    EXPECT_EQ(bar.GetZoom(), 250);

    // The mode button shows the way to the other mode and asks the frame for it.
    EXPECT_EQ(bar.GetDisplayMode(), 2);
    EXPECT_EQ(bar.GetModeButton().m_bitmap.GetQPixmap()->toImage(), Picture(IDB_AE_TOQUICKVIEW_NORMAL));
    EXPECT_EQ(bar.GetModeButton().m_bitmapFocus.GetQPixmap()->toImage(), Picture(IDB_AE_TOQUICKVIEW_FOCUS));
    bar.GetModeButton().Click();
    bar.SetDisplayMode(1);
    EXPECT_EQ(bar.GetModeButton().m_bitmap.GetQPixmap()->toImage(), Picture(IDB_AE_TODESIGN_NORMAL));
    EXPECT_EQ(bar.GetModeButton().m_bitmapDisabled.GetQPixmap()->toImage(), Picture(IDB_AE_TODESIGN_DISABLED));
    bar.GetModeButton().Click();
    bar.SetDisplayMode(7); // stored only: no pictures, the button does nothing
    EXPECT_EQ(bar.GetDisplayMode(), 7);
    bar.GetModeButton().Click();
    EXPECT_EQ(m_pFrame->m_commands, (std::vector<UINT>{ID_AE_QUICKVIEWMODE, ID_AE_DESIGNMODE}));
}

TEST_F(BarsTest, PaneBarCaptionWithPictureTitleAndCloseButton)
{
    CActivityCtrlBar bar;
    ASSERT_TRUE(bar.Create(m_pFrame, "Library", WS_CHILD | WS_VISIBLE | CBRS_RIGHT, CBRS_EX_GRIPPER_CLOSE, 3857));
    CWnd content;
    ASSERT_TRUE(content.CreateEx(0, nullptr, "", WS_CHILD | WS_VISIBLE, CRect(0, 0, 150, 300), &bar, 1));
    bar.SetContent(&content);
    m_pFrame->DockControlBarEx(&bar, AFX_IDW_DOCKBAR_RIGHT, 0, 0, 1.0f, 200);
    EXPECT_EQ(bar.GetCaptionHeight(), bar.GetFontHeight() + 4);

    // Without the own-caption bit: the toolkit's caption.
    EXPECT_TRUE(bar.SetCaptionPicture(0x2, IDB_AE_CAPTION_LIBRARY));
    EXPECT_EQ(bar.GetCaptionFlags(), 0x2u);
    EXPECT_EQ(bar.GetCaptionPicture(), nullptr);
    EXPECT_EQ(bar.GetDockWidget()->titleBarWidget(), nullptr);
    // A bitmap that does not exist changes nothing.
    EXPECT_FALSE(bar.SetCaptionPicture(0x3, 9999));
    EXPECT_EQ(bar.GetCaptionFlags(), 0x2u);
    EXPECT_EQ(bar.GetCaptionPicture(), nullptr);
    // The own caption: as high as the larger of font and picture, plus 8.
    ASSERT_TRUE(bar.SetCaptionPicture(0x3, IDB_AE_CAPTION_LIBRARY));
    EXPECT_EQ(bar.GetCaptionFlags(), 0x3u);
    ASSERT_NE(bar.GetCaptionPicture(), nullptr);
    EXPECT_EQ(bar.GetCaptionHeight(), std::max(bar.GetFontHeight(), 16) + 8);
    QWidget* caption = bar.GetCaptionWindow()->GetWidget();
    EXPECT_EQ(bar.GetDockWidget()->titleBarWidget(), caption);

    m_pFrame->ShowWindow(SW_SHOW);
    for (int i = 0; i < 5; ++i)
        QCoreApplication::processEvents();
    // The picture is drawn at the band's start, cyan left out.
    const QImage shown = caption->grab().toImage().convertToFormat(QImage::Format_RGB32);
    int red = 0, cyan = 0;
    for (int y = 0; y < shown.height(); ++y)
        for (int x = 0; x < std::min(shown.width(), 30); ++x) {
            red += shown.pixel(x, y) == qRgb(192, 0, 0);
            cyan += shown.pixel(x, y) == qRgb(0, 255, 255);
        }
    EXPECT_GT(red, 0) << "the folder's red book";
    EXPECT_EQ(cyan, 0) << "the picture's key colour is transparent";

    // The close button at the band's right end hides the bar.
    CRect client(0, 0, caption->width(), caption->height());
    CRect button;
    bar.GetCloseButtonRect(client, button);
    EXPECT_EQ(button.right, client.right - CActivityCtrlBar::CAPTION_INSET);
    EXPECT_EQ(button.Width(), 16);
    QTest::mouseClick(caption, Qt::LeftButton, {}, QPoint(button.CenterPoint().x, button.CenterPoint().y));
    EXPECT_FALSE(bar.GetDockWidget()->isVisible());

    // Docked at the bottom, the caption runs down the bar's left side, the
    // close button at its top.
    m_pFrame->ShowControlBar(&bar, TRUE, FALSE);
    m_pFrame->DockControlBarEx(&bar, AFX_IDW_DOCKBAR_BOTTOM, 0, 0, 1.0f, 150);
    EXPECT_TRUE(bar.IsDockedHorizontally());
    for (int i = 0; i < 5; ++i)
        QCoreApplication::processEvents();
    EXPECT_GE(caption->height(), caption->width());
    bar.GetCloseButtonRect(CRect(0, 0, caption->width(), caption->height()), button);
    EXPECT_EQ(button.left, CActivityCtrlBar::CAPTION_INSET);
    EXPECT_EQ(button.top, CActivityCtrlBar::CAPTION_INSET);
    if (const QByteArray dir = qgetenv("BLOCKWRIGHT_GRAB_DIR"); !dir.isEmpty())
        m_pFrame->GetWidget()->grab().save(QString::fromUtf8(dir) + "/pane-bottom.png");

    // Floating, the toolkit's caption is back.
    bar.GetDockWidget()->setFloating(true);
    EXPECT_EQ(bar.GetDockWidget()->titleBarWidget(), nullptr);
}

TEST_F(BarsTest, TabWindowAsksBeforeEachChangeAndLaysThePageInsideItsBorder)
{
    CActivityTabWnd withoutNotify;
    ASSERT_TRUE(withoutNotify.Create(m_pFrame, CRect(0, 0, 100, 100), 200, TWS_TABS_ON_BOTTOM));
    CWnd lonely;
    ASSERT_TRUE(lonely.CreateEx(0, nullptr, "", WS_CHILD, CRect(), &withoutNotify, 1));
    withoutNotify.AddTab(&lonely, "Only");
    withoutNotify.ActivateTab(0);
    EXPECT_EQ(withoutNotify.GetCurrentTab(), -1) << "without a notify window nothing happens";

    CActivityTabWnd tabs(m_pFrame);
    ASSERT_TRUE(tabs.Create(m_pFrame, CRect(0, 0, 400, 300), 201, TWS_TABS_ON_BOTTOM));
    CWnd graphical, java;
    ASSERT_TRUE(graphical.CreateEx(0, nullptr, "", WS_CHILD, CRect(), &tabs, 1));
    ASSERT_TRUE(java.CreateEx(0, nullptr, "", WS_CHILD, CRect(), &tabs, 2));
    tabs.AddTab(&graphical, "Graphical");
    tabs.AddTab(&java, "Java");
    tabs.ActivateTab(0);
    tabs.ActivateTab(1);
    EXPECT_EQ(m_pFrame->m_tabQuestions, (std::vector<std::pair<int, int>>{{-1, 0}, {0, 1}}));
    EXPECT_EQ(tabs.GetCurrentTab(), 1);

    m_pFrame->m_refuseTabs = 1;
    tabs.ActivateTab(0);
    EXPECT_EQ(tabs.GetCurrentTab(), 1);
    EXPECT_EQ(qobject_cast<QTabBar*>(tabs.GetTabControl()->GetWidget())->currentIndex(), 1);

    // The page inside the border, above the strip at the bottom.
    CRect page, strip;
    java.GetWindowRect(&page);
    tabs.ScreenToClient(&page);
    tabs.GetTabControl()->GetWindowRect(&strip);
    tabs.ScreenToClient(&strip);
    EXPECT_EQ(page.left, 8);
    EXPECT_EQ(page.top, 10);
    EXPECT_EQ(page.right, 400 - 9);
    EXPECT_EQ(page.bottom, 300 - strip.Height() - 3);
}

TEST_F(BarsTest, SplitterHidesItsFirstPaneAndShowsItAgain)
{
    CZtSplitter splitter;
    ASSERT_TRUE(splitter.CreateStatic(m_pFrame, 2, 1));
    CCreateContext context;
    ASSERT_TRUE(splitter.CreateView(0, 0, RUNTIME_CLASS(CCanvasView), CSize(0, 60), &context));
    ASSERT_TRUE(splitter.CreateView(1, 0, RUNTIME_CLASS(CCanvasView), CSize(0, 200), &context));
    CWnd* top = splitter.GetPane(0, 0);
    CWnd* bottom = splitter.GetPane(1, 0);
    ASSERT_NE(top, nullptr);
    ASSERT_NE(bottom, nullptr);

    EXPECT_FALSE(splitter.HidePane(2, 0)) << "no such row";
    ASSERT_TRUE(splitter.HidePane(0, 0));
    EXPECT_FALSE(splitter.HidePane(0, 0)) << "one pane is hidden already";
    EXPECT_EQ(splitter.GetRowCount(), 1);
    EXPECT_EQ(splitter.GetPane(0, 0), bottom) << "the lower pane took the first pane's id";
    EXPECT_FALSE(top->IsWindowVisible());

    splitter.ShowPane(0, 0);
    EXPECT_EQ(splitter.GetRowCount(), 2);
    EXPECT_EQ(splitter.GetPane(0, 0), top);
    EXPECT_EQ(splitter.GetPane(1, 0), bottom);
    EXPECT_FALSE(splitter.IsPaneHidden());
    splitter.ShowPane(0, 0); // nothing is hidden: nothing happens
    EXPECT_EQ(splitter.GetRowCount(), 2);
}

} // namespace
} // namespace blockwrighttest
