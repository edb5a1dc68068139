// The output bar: the line endings of appended lines, the last of many
// lines in view, the message lines that take the user to a scenario, a
// diagram and an element, and the double click in its edit.
#include "diagramtest_p.h"

#include <flowwrightdiagram/cwinoutput.h>

#include <afx/cwinapp.h>
#include <afx/winstyles.h>
#include <toolkit/secframewnd.h>

#include <QPlainTextEdit>
#include <QRect>
#include <QTextBlock>
#include <QTextCursor>

#include <gtest/gtest.h>

#include <memory>
#include <string>

using flowwright::COutputLineTarget;
using flowwright::CWinOutput;
using flowwrighttest::CRecordingHost;

namespace {

// A frame with the output bar docked at its bottom, shown offscreen.
class OutputBarTest : public ::testing::Test {
protected:
    // Docking has to be enabled on the frame before the bar is docked. The frame is then sized,
    // shown and laid out, because the tests on visible lines and mouse positions need an edit with
    // a real size.
    void SetUp() override
    {
        m_pFrame = new SECFrameWnd;
        ASSERT_TRUE(m_pFrame->Create(nullptr, "Flowwright"));
        m_pFrame->EnableDocking(CBRS_ALIGN_ANY);
        ASSERT_TRUE(m_bar.Create(m_pFrame, "Output", WS_CHILD | WS_VISIBLE | CBRS_BOTTOM | 0x8214, 0xF31, 59472));
        m_pFrame->DockControlBarEx(&m_bar, AFX_IDW_DOCKBAR_BOTTOM, 0, 0, 0.75f, 130);
        m_pFrame->MoveWindow(0, 0, 640, 400);
        m_pFrame->ShowWindow(SW_SHOWNORMAL);
        m_pFrame->RecalcLayout();
    }
    // Destroying the frame takes the docked bar's window with it, while the m_bar object itself
    // lives until the fixture is destroyed.
    void TearDown() override
    {
        if (m_pFrame != nullptr)
            m_pFrame->DestroyWindow();
    }

    CString Shown()
    {
        CString strText;
        m_bar.GetEdit().GetWindowText(strText);
        return strText;
    }
    // The Qt widget behind the edit, for blocks, cursor rectangles and the viewport; null if the
    // edit is built on another widget, which the tests check first.
    QPlainTextEdit* Edit() { return qobject_cast<QPlainTextEdit*>(m_bar.GetEdit().GetWidget()); }

    SECFrameWnd* m_pFrame = nullptr;
    CWinOutput m_bar;
};

TEST_F(OutputBarTest, EveryLineEndsInOneLineBreak)
{
    struct Case {
        const char* pszText;
        const char* pszShown;
    };
    // The edit gives every line break back as CR LF: what counts is that
    // each text ends in exactly one.
    const Case cases[] = {
        {"abc", "abc\r\n"}, {"abc\n", "abc\r\n"}, {"abc\r", "abc\r\n"}, {"abc\r\n", "abc\r\n"}, {"", "\r\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pszText);
        // Each case starts from an empty edit, so the text compared is that of a single
        // AppendText.
        m_bar.ClearText();
        m_bar.AppendText(c.pszText);
        EXPECT_EQ(std::string(Shown().GetString()), c.pszShown);
        // The line break at the end opens an empty second line. So "abc" counts as two lines, and
        // so does the empty text, which is shown as a lone line break.
        EXPECT_EQ(m_bar.GetEdit().GetLineCount(), 2);
    }
    // Mixes texts with and without a line break of their own: "second\n" must leave no blank line
    // before "third".
    m_bar.ClearText();
    m_bar.AppendText("first");
    m_bar.AppendText("second\n");
    m_bar.AppendText("third");
    EXPECT_EQ(std::string(Shown().GetString()), "first\r\nsecond\r\nthird\r\n");
    // A line the user cannot change: the edit is read only.
    ASSERT_NE(Edit(), nullptr);
    EXPECT_TRUE(Edit()->isReadOnly());
}

TEST_F(OutputBarTest, TheLastOfFiveThousandLinesIsInView)
{
    for (int i = 1; i <= 5000; ++i)
        m_bar.AppendText(CString("Compiler: line ") + std::to_string(i).c_str());
    QPlainTextEdit* pEdit = Edit();
    ASSERT_NE(pEdit, nullptr);
    const QTextBlock last = pEdit->document()->findBlockByNumber(4999);
    ASSERT_EQ(last.text().toStdString(), "Compiler: line 5000");
    // cursorRect answers in viewport coordinates, hence the comparison with the viewport's
    // rectangle and not with that of the edit.
    const QRect shown = pEdit->cursorRect(QTextCursor(last));
    EXPECT_TRUE(pEdit->viewport()->rect().contains(shown)) << shown.top() << " in " << pEdit->viewport()->height();
    // The first line is out of view.
    const QRect first = pEdit->cursorRect(QTextCursor(pEdit->document()->firstBlock()));
    // Shows that the edit has scrolled, and that the last line is not in view merely because all
    // lines fit.
    EXPECT_FALSE(pEdit->viewport()->rect().intersects(first));
    EXPECT_TRUE(flowwrighttest::SavePicture(m_bar, "flowwright-output-bar"));
}

TEST(OutputLine, TheCategoryChoosesWhatTheLineNames)
{
    struct Case {
        const char* pszLine;
        bool bTaken;
        const char* pszTarget; // scenario|diagram|element
    };
    // Both ':' and ';' part the fields, blanks around a field go and empty fields are skipped:
    // "Transition Evaluation;;7;Orders;;SubDiagram_4;Link_9" gives the category, 7, Orders,
    // SubDiagram_4 and Link_9. The second field is passed over. "Main Diagram" becomes an empty
    // diagram name, and a "Scenario Error" line keeps the scenario alone even when more fields
    // follow.
    const Case cases[] = {
        {"Service Node: x: S: SubDiagram_3: Action_7", true, "S|SubDiagram_3|Action_7"},
        {"Action Node:12:Orders:Main Diagram:Action_2", true, "Orders||Action_2"},
        {"Transition Evaluation;;7;Orders;;SubDiagram_4;Link_9", true, "Orders|SubDiagram_4|Link_9"},
        {"Diagram Error:1:Orders", true, "Orders||"},
        {"Scenario Error:3:Orders:SubDiagram_3:Action_7", true, "Orders||"},
        // The category is looked for as a part of the known ones.
        {"Node:1:Orders:Main Diagram:Start_1", true, "Orders||Start_1"},
        {"Error:1:Orders:Iterator_2", true, "Orders|Iterator_2|"},
        {"Compiler:1:Orders:Main Diagram:Action_2", false, "||"},
        {"", false, "||"},
        {"::;;", false, "||"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pszLine);
        // A fresh target for each line, so a refused line is seen to leave all three names empty.
        COutputLineTarget target;
        EXPECT_EQ(flowwright::ParseOutputLine(c.pszLine, target), c.bTaken);
        EXPECT_EQ(std::string(target.strScenario.GetString()) + "|" + target.strDiagram.GetString() + "|" +
                      target.strElement.GetString(),
                  c.pszTarget);
    }
}

TEST_F(OutputBarTest, ADoubleClickedLineAsksTheHostAndKeepsItsSelection)
{
    // Nothing hands this host to the bar: that it exists while the lines are double clicked is
    // enough, and it notes what it is asked to show.
    CRecordingHost host;
    m_bar.AppendText("Compiler: done");
    m_bar.AppendText("");
    m_bar.AppendText("Service Node: x: S: SubDiagram_3: Action_7");
    m_bar.AppendText("Scenario Error: 2: Orders: SubDiagram_3: Action_7");
    flowwright::CEditReadOnly& edit = m_bar.GetEdit();

    struct Case {
        int nLine;
        LRESULT nResult;
        bool bSelected;
        size_t nShown;
    };
    // nShown is the running total over the rows, not the count for one line: the first two rows
    // ask for nothing, the third makes it 1 and the fourth 2.
    const Case cases[] = {
        {0, 0, false, 0}, // not a line that names anything: the selection goes
        {1, 0, false, 0}, // an empty line: nothing is sent
        {2, 1, true, 1},
        {3, 1, true, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.nLine);
        // Removes the selection of the row before, so any selection found below was made by this
        // double click.
        edit.SetSel(0, 0);
        EXPECT_EQ(edit.DoubleClickLine(c.nLine), c.nResult);
        int nStart = 0;
        int nEnd = 0;
        edit.GetSel(nStart, nEnd);
        EXPECT_EQ(nStart != nEnd, c.bSelected);
        if (c.bSelected) {
            EXPECT_EQ(nStart, edit.LineIndex(c.nLine));
            // LineLength takes a character position and not a line number, and it leaves out the
            // line break, so just the text of the line is selected.
            EXPECT_EQ(nEnd - nStart, edit.LineLength(nStart));
        }
        EXPECT_EQ(host.m_shown.size(), c.nShown);
    }
    ASSERT_EQ(host.m_shown.size(), 2u);
    EXPECT_EQ(host.m_shown[0], "S|SubDiagram_3|Action_7");
    // The line also names SubDiagram_3 and Action_7, but its category "Scenario Error" limits the
    // request to the scenario.
    EXPECT_EQ(host.m_shown[1], "Orders||");
    EXPECT_TRUE(flowwrighttest::SavePicture(m_bar, "flowwright-output-selected"));
}

TEST_F(OutputBarTest, AMouseDoubleClickFindsTheLineUnderIt)
{
    CRecordingHost host;
    m_bar.AppendText("Compiler: done");
    m_bar.AppendText("Action Node: 1: Orders: Main Diagram: Action_2");
    QPlainTextEdit* pEdit = Edit();
    ASSERT_NE(pEdit, nullptr);
    const QRect second = pEdit->cursorRect(QTextCursor(pEdit->document()->findBlockByNumber(1)));
    // The cursor rectangle is in viewport coordinates, while the message carries a point of the
    // edit itself; the two differ by the edit's border.
    const QPoint point = pEdit->viewport()->mapTo(pEdit, second.center());
    // Checks the way from point to line by itself first, so a failure below can be told from a
    // wrong hit.
    EXPECT_EQ(m_bar.GetEdit().LineFromClientPoint(CPoint(point.x(), point.y())), 1);
    m_bar.GetEdit().SendMessage(WM_LBUTTONDBLCLK, 0, MAKELPARAM(point.x(), point.y()));
    ASSERT_EQ(host.m_shown.size(), 1u);
    EXPECT_EQ(host.m_shown[0], "Orders||Action_2");
}

} // namespace
