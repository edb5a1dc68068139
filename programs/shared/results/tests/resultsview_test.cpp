// The results bar: the line endings of appended lines, the bar showing
// itself for a line while hidden (or staying hidden when the program chose
// so), and emptying; a main frame's status and results bars made together,
// and its tool bars from a table.
#include <resultsview/cresultsframebars.h>
#include <resultsview/cresultsview.h>

#include <afx/cwinapp.h>
#include <afx/winstyles.h>
#include <toolkit/secframewnd.h>
#include <toolkit/sectoolbarmanager.h>

#include <QApplication>
#include <QPlainTextEdit>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

#include <gtest/gtest.h>

#include <iterator>
#include <string>
#include <vector>

namespace {

CWinApp* g_pApp = nullptr;

TEST(ResultsView, LinesAreEndedOnceEach)
{
    struct Case {
        const char* pszLine;
        const char* pszStored;
    };
    const Case cases[] = {
        {"abc", "abc\r\n"}, {"abc\r\n", "abc\r\n"}, {"abc\r", "abc\r\n"}, {"abc\n", "abc\n"}, {"", "\r\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pszLine);
        EXPECT_EQ(CResultsView::Terminated(c.pszLine), c.pszStored);
    }
}

TEST(ResultsView, AppendingShowsTheHiddenBarAndTheLinesFollowEachOther)
{
    auto* pFrame = new SECFrameWnd;
    ASSERT_TRUE(pFrame->Create(nullptr, "Results"));
    g_pApp->m_pMainWnd = pFrame;
    pFrame->EnableDocking(CBRS_ALIGN_ANY);
    CResultsView bar;
    ASSERT_TRUE(bar.Create(pFrame, "", WS_CHILD | WS_VISIBLE | CBRS_BOTTOM | 0x8214, 0xF31, 0xE700));
    pFrame->DockControlBarEx(&bar, AFX_IDW_DOCKBAR_BOTTOM, 0, 0, 0.75f, 130);
    pFrame->ShowWindow(SW_SHOWNORMAL);
    pFrame->ShowControlBar(&bar, FALSE, FALSE);
    ASSERT_FALSE(bar.IsWindowVisible());

    bar.AppendText("abc");
    EXPECT_TRUE(bar.IsWindowVisible());
    bar.AppendText("def\r\n");
    bar.AppendText("");
    EXPECT_EQ(bar.GetText(), "abc\r\ndef\r\n\r\n");
    CString strShown;
    bar.GetTextCtrl().GetWindowText(strShown);
    EXPECT_EQ(strShown.Find("abc"), 0);
    EXPECT_EQ(bar.GetTextCtrl().GetLineCount(), 4);

    bar.Clear();
    EXPECT_TRUE(bar.GetText().IsEmpty());
    bar.GetTextCtrl().GetWindowText(strShown);
    EXPECT_TRUE(strShown.IsEmpty());
    g_pApp->m_pMainWnd = nullptr;
    pFrame->DestroyWindow();
}

TEST(ResultsView, ABarThatDoesNotShowItselfStaysHiddenWhileLinesAreAppended)
{
    auto* pFrame = new SECFrameWnd;
    ASSERT_TRUE(pFrame->Create(nullptr, "Results"));
    g_pApp->m_pMainWnd = pFrame;
    pFrame->EnableDocking(CBRS_ALIGN_ANY);
    CResultsView bar;
    EXPECT_TRUE(bar.GetShowOnAppend());
    bar.SetShowOnAppend(false);
    ASSERT_TRUE(bar.Create(pFrame, "", WS_CHILD | WS_VISIBLE | CBRS_BOTTOM | 0x8214, 0xF31, 0xE700));
    pFrame->DockControlBarEx(&bar, AFX_IDW_DOCKBAR_BOTTOM, 0, 0, 0.75f, 130);
    pFrame->ShowWindow(SW_SHOWNORMAL);
    pFrame->ShowControlBar(&bar, FALSE, FALSE);

    bar.AppendText("one");
    bar.AppendText("two");
    EXPECT_FALSE(bar.IsWindowVisible());
    EXPECT_EQ(bar.GetText(), "one\r\ntwo\r\n");
    // Shown by its caller, it shows what was appended while it was hidden.
    pFrame->ShowControlBar(&bar, TRUE, FALSE);
    EXPECT_TRUE(bar.IsWindowVisible());
    CString strShown;
    bar.GetTextCtrl().GetWindowText(strShown);
    EXPECT_EQ(strShown, "one\r\ntwo\r\n");
    g_pApp->m_pMainWnd = nullptr;
    pFrame->DestroyWindow();
}

// The bar follows its newest line: while shown, and once shown again after
// lines came while it was hidden.
TEST(ResultsView, TheNewestLineIsInView)
{
    auto* pFrame = new SECFrameWnd;
    ASSERT_TRUE(pFrame->Create(nullptr, "Results"));
    g_pApp->m_pMainWnd = pFrame;
    pFrame->EnableDocking(CBRS_ALIGN_ANY);
    CResultsView bar;
    bar.SetShowOnAppend(false);
    ASSERT_TRUE(bar.Create(pFrame, "", WS_CHILD | WS_VISIBLE | CBRS_BOTTOM | 0x8214, 0xF31, 0xE700));
    pFrame->DockControlBarEx(&bar, AFX_IDW_DOCKBAR_BOTTOM, 0, 0, 0.75f, 130);
    pFrame->MoveWindow(0, 0, 640, 480);
    pFrame->ShowWindow(SW_SHOWNORMAL);
    auto newestInView = [&bar](int nLines) {
        QApplication::processEvents();
        auto* pEdit = qobject_cast<QPlainTextEdit*>(bar.GetTextCtrl().GetWidget());
        if (pEdit == nullptr)
            return false;
        const QTextBlock last = pEdit->document()->findBlockByNumber(nLines - 1);
        return last.isValid() && pEdit->viewport()->rect().contains(pEdit->cursorRect(QTextCursor(last)));
    };
    for (int i = 1; i <= 200; ++i)
        bar.AppendText(CString("shown ") + std::to_string(i).c_str());
    EXPECT_TRUE(newestInView(200));

    pFrame->ShowControlBar(&bar, FALSE, FALSE);
    for (int i = 1; i <= 200; ++i)
        bar.AppendText(CString("hidden ") + std::to_string(i).c_str());
    pFrame->ShowControlBar(&bar, TRUE, FALSE);
    EXPECT_TRUE(newestInView(400));
    g_pApp->m_pMainWnd = nullptr;
    pFrame->DestroyWindow();
}

// A main frame's bottom bars: the status bar's panes and message text (the
// idle text whenever it is empty), the results bar docked above it.
TEST(ResultsFrameBars, TheMessagePaneShowsTheIdleTextWhenEmptyAndTheResultsSitAboveIt)
{
    CResultsFrameBars bars;
    // Before the bars are made, the text goes nowhere.
    bars.SetStatusText("early");
    EXPECT_TRUE(bars.GetStatusText().IsEmpty());

    auto* pFrame = new SECFrameWnd;
    ASSERT_TRUE(pFrame->Create(nullptr, "Bars"));
    g_pApp->m_pMainWnd = pFrame;
    ASSERT_TRUE(bars.Create(*pFrame, 0xE801, 0xE700, CBRS_ALIGN_BOTTOM, "Idle"));
    EXPECT_EQ(bars.GetStatusText(), "Idle");
    ASSERT_EQ(bars.GetStatusBar().GetCount(), 4);
    EXPECT_EQ(bars.GetStatusBar().GetItemID(0), 0u);
    struct Case {
        const char* pszSet;
        const char* pszShown;
    };
    const Case cases[] = {{"Saving Orders", "Saving Orders"}, {"", "Idle"}, {" ", " "}, {"Done", "Done"}, {"", "Idle"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pszSet);
        bars.SetStatusText(c.pszSet);
        EXPECT_EQ(bars.GetStatusText(), c.pszShown);
    }

    pFrame->MoveWindow(0, 0, 640, 480);
    pFrame->ShowWindow(SW_SHOWNORMAL);
    pFrame->RecalcLayout();
    QApplication::processEvents();
    CResultsView& results = bars.GetResults();
    ASSERT_NE(results.GetSafeHwnd(), nullptr);
    EXPECT_EQ(results.GetDlgCtrlID(), 0xE700);
    EXPECT_TRUE(results.IsWindowVisible());
    EXPECT_TRUE(bars.GetStatusBar().IsWindowVisible());
    CRect resultsRect, statusRect;
    results.GetWindowRect(&resultsRect);
    bars.GetStatusBar().GetWindowRect(&statusRect);
    EXPECT_GT(resultsRect.Height(), 0);
    EXPECT_LE(resultsRect.bottom, statusRect.top) << "the results above the status bar";
    results.AppendText("line");
    EXPECT_EQ(results.GetText(), "line\r\n");
    g_pApp->m_pMainWnd = nullptr;
    pFrame->DestroyWindow();
}

// A main frame's tool bars from a table: each defined in its order, docked
// at the top with its title and buttons, in the cool look, the manager the
// frame's; a bar that cannot be made (an id taken) fails the whole.
TEST(ResultsFrameBars, TheToolBarsOfTheTableAreTheFramesInTheirOrder)
{
    constexpr UINT kMain[] = {57600, 57601, 0, 57664};
    constexpr UINT kSecond[] = {32801, 32802};
    struct Case {
        const char* pszName;
        UINT nSecondId;
        bool bMade;
    };
    const Case cases[] = {{"two bars", 0xE805, true}, {"an id taken", 0xE800, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pszName);
        auto* pFrame = new SECFrameWnd;
        ASSERT_TRUE(pFrame->Create(nullptr, "Bars"));
        {
            CResultsFrameBars bars;
            // No TOOLBAR resource in these tests: the buttons come without images.
            EXPECT_EQ(bars.CreateToolBars(*pFrame, 128,
                                          {{0xE800, "Standard", kMain, static_cast<UINT>(std::size(kMain))},
                                           {c.nSecondId, "Tools", kSecond, static_cast<UINT>(std::size(kSecond))}}),
                      c.bMade);
            if (c.bMade) {
                SECToolBarManager* pManager = pFrame->m_pControlBarManager;
                ASSERT_NE(pManager, nullptr);
                ASSERT_EQ(pManager->GetToolBarCount(), 2);
                EXPECT_EQ(pManager->GetToolBarID(0), 0xE800u);
                EXPECT_EQ(pManager->GetToolBarTitle(0), "Standard");
                EXPECT_EQ(pManager->GetToolBarID(1), 0xE805u);
                EXPECT_EQ(pManager->GetToolBarTitle(1), "Tools");
                std::vector<UINT> ids;
                pManager->GetButtonIDs(ids);
                EXPECT_EQ(ids, (std::vector<UINT>{57600, 57601, 57664, 32801, 32802}));
                EXPECT_TRUE(pManager->CoolLookEnabled());
                EXPECT_EQ(pManager->GetDefaultBarExStyle(), CResultsFrameBars::kCoolLook);
                SECToolBar* pSecond = pManager->ToolBarFromID(0xE805);
                ASSERT_NE(pSecond, nullptr);
                EXPECT_EQ(pSecond->GetParentFrame(), pFrame);
            } else {
                EXPECT_EQ(pFrame->m_pControlBarManager, nullptr);
            }
            pFrame->m_pControlBarManager = nullptr; // the bars' manager goes with them
        }
        pFrame->DestroyWindow();
    }
}

} // namespace

int main(int argc, char** argv)
{
    testing::InitGoogleTest(&argc, argv);
    QApplication qapp(argc, argv);
    CWinApp app("ResultsViewTests");
    g_pApp = &app;
    AfxWinInit(argc, argv);
    return RUN_ALL_TESTS();
}
