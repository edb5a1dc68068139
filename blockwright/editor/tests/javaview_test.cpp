// The Java view: colours in the control as text is set and typed, the lock
// of generated code, undo, find and replace, go to line, the delimiter
// check's lines to the host, and printing to a PDF file.
#include "viewtest_p.h"

#include <blockwright/aemessages.h>
#include <blockwright/cjavasyntax.h>

#include <afx/ccmdui.h>
#include <afx/cmodalscript.h>
#include <afx/winmsg.h>

#include <QProcess>
#include <QRegularExpression>
#include <QTest>
#include <QTextEdit>

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <sstream>

using blockwright::CJavaSyntax;
using blockwright::CJavaView;

namespace blockwrighttest {
namespace {

// Reads in binary mode so the line endings reach the view as they are stored. A file that does not
// open gives an empty string rather than a failure here; the first ASSERT_GE on a Find result then
// stops the test.
std::string ReadFixture(const char* name)
{
    std::ifstream in(std::string(BLOCKWRIGHT_EDITOR_FIXTURES) + "/" + name, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The colour and weight the control shows for [start, end).
struct Shown {
    COLORREF colour;
    bool bold;
    bool operator==(const Shown&) const = default;
};

// googletest prints a failed comparison through this operator. The int casts matter: the Get?Value
// macros give bytes, which a stream would write as characters instead of numbers.
std::ostream& operator<<(std::ostream& out, const Shown& s)
{
    return out << "RGB(" << int(GetRValue(s.colour)) << "," << int(GetGValue(s.colour)) << ","
               << int(GetBValue(s.colour)) << ")" << (s.bold ? " bold" : "");
}

// Reads the format through the selection, the only range GetSelectionCharFormat looks at, and puts
// the caller's selection back, so a check between two keystrokes does not move the caret. A range
// of mixed colours lacks CFM_COLOR in the mask and fails here; mixed weights are not checked.
// Automatic colour counts as black, so a constant and automatic text differ by weight alone.
Shown ShownAt(CJavaView& view, long start, long end)
{
    CRichEditCtrl& ctrl = view.GetRichEditCtrl();
    long selStart = 0, selEnd = 0;
    ctrl.GetSel(selStart, selEnd);
    ctrl.SetSel(start, end);
    CHARFORMAT cf{};
    cf.cbSize = sizeof(cf);
    ctrl.GetSelectionCharFormat(cf);
    ctrl.SetSel(selStart, selEnd);
    EXPECT_TRUE(cf.dwMask & CFM_COLOR) << "one colour over the range";
    return Shown{(cf.dwEffects & CFE_AUTOCOLOR) ? RGB(0, 0, 0) : cf.crTextColor, (cf.dwEffects & CFE_BOLD) != 0};
}

// Where the nth occurrence of what starts in the view's text (positions: one a character).
long Find(CJavaView& view, const char* what, int nth = 0)
{
    CString text;
    view.GetRichEditCtrl().GetTextRange(0, -1, text);
    const std::string s(text.GetString());
    // The control's text has "\r" between lines.
    std::string needle(what);
    std::replace(needle.begin(), needle.end(), '\n', '\r');
    // nth counts from 0, and each further search starts one character on, so overlapping
    // occurrences count too. In "a1 a2 a3", "a" with nth 1 gives 3.
    std::size_t at = s.find(needle);
    while (at != std::string::npos && nth-- > 0)
        at = s.find(needle, at + 1);
    // Most callers use the result unchecked, because they have just set or compared the text and
    // know it holds the needle. Where the text comes from a fixture, test for -1 first.
    return at == std::string::npos ? -1 : static_cast<long>(at);
}

// The expected look comes from CJavaSyntax itself, so these tests check that the control follows
// its rules. The actual RGB values are pinned by the StylesHaveTheirColoursAndWeights test.
Shown Style(CJavaSyntax::Style style)
{
    return Shown{CJavaSyntax::GetColour(style), CJavaSyntax::IsBold(style)};
}

// Goes through GetCode, whose line breaks the tests expect as "\n", unlike the "\r" that Find
// meets in the control. Offsets in this string are for comparing text; take positions from Find.
std::string Text(CJavaView& view)
{
    CString code;
    view.GetCode(code);
    return code.GetString();
}

QWidget* Widget(CJavaView& view)
{
    return view.GetWidget();
}

// Whether the view's update handler enables the command.
bool Enabled(CJavaView& view, UINT nID)
{
    // Starts disabled, so a command for which no handler calls Enable reads as disabled.
    struct State : CCmdUI {
        bool enabled = false;
        void Enable(BOOL bOn) override { enabled = bOn != FALSE; }
    } state;
    state.m_nID = nID;
    view.OnCmdMsg(nID, static_cast<int>(CN_UPDATE_COMMAND_UI), &state, nullptr);
    return state.enabled;
}

// Adds nothing to ViewTest but the suite's name; the document, host, folder and OpenJavaView come
// from the base.
class JavaViewTest : public ViewTest {};

TEST_F(JavaViewTest, ShowsTheFixtureInItsColours)
{
    CJavaView* view = OpenJavaView();
    ASSERT_NE(view, nullptr);
    view->SetCode(ReadFixture("colouring.java").c_str());
    struct Case {
        const char* text;
        int nth;
        CJavaSyntax::Style style;
    } const cases[] = {
        {"int", 0, CJavaSyntax::STYLE_KEYWORD},        {"10", 0, CJavaSyntax::STYLE_NUMBER},
        {"// ten", 0, CJavaSyntax::STYLE_COMMENT},     {"null", 0, CJavaSyntax::STYLE_CONSTANT},
        {"count", 0, CJavaSyntax::STYLE_PLAIN},        {"\"open string", 0, CJavaSyntax::STYLE_STRING},
        {"boolean", 0, CJavaSyntax::STYLE_PLAIN},      {"x1F", 0, CJavaSyntax::STYLE_PLAIN},
        {"comment */", 0, CJavaSyntax::STYLE_COMMENT}, {"return", 0, CJavaSyntax::STYLE_KEYWORD},
        {"include", 0, CJavaSyntax::STYLE_KEYWORD},    {"/* unclosed", 0, CJavaSyntax::STYLE_COMMENT},
    };
    for (const Case& c : cases) {
        const long at = Find(*view, c.text, c.nth);
        ASSERT_GE(at, 0) << c.text;
        EXPECT_EQ(ShownAt(*view, at, at + static_cast<long>(std::strlen(c.text))), Style(c.style)) << c.text;
    }
    // A whole line of the block comment, line break included, is green.
    const long inside = Find(*view, "/* block");
    // The range ends at the space before return and so takes in the break between the comment's
    // two lines. A single character of another colour in it would already fail the mask check in
    // ShownAt.
    EXPECT_EQ(ShownAt(*view, inside, Find(*view, " return")), Style(CJavaSyntax::STYLE_COMMENT));
    // Setting the text is no edit to undo, and leaves the document unmodified.
    EXPECT_FALSE(view->GetRichEditCtrl().CanUndo());
    EXPECT_FALSE(m_pDoc->IsModified());
}

// One text is edited step by step, and each step relies on the text and the undo history the
// previous one left. Adding or removing an edit shifts the undo counts at the end.
TEST_F(JavaViewTest, TypingRecoloursTheChangedLinesAndThoseWhoseCommentStateChanged)
{
    CJavaView* view = OpenJavaView();
    ASSERT_NE(view, nullptr);
    view->SetCode("int a;\nint b;\nint c;\nint d;\n");
    view->SetReadOnly(false);
    CRichEditCtrl& ctrl = view->GetRichEditCtrl();
    const auto keyword = Style(CJavaSyntax::STYLE_KEYWORD);
    const auto comment = Style(CJavaSyntax::STYLE_COMMENT);

    // Opening a comment on the first line turns every line after it green.
    ctrl.SetSel(0, 0);
    // Nothing in the text closes the comment, so it reaches the end. The check looks at the last
    // line, which the typing did not touch.
    QTest::keyClicks(Widget(*view), "/*");
    EXPECT_EQ(Text(*view), "/*int a;\nint b;\nint c;\nint d;\n");
    EXPECT_EQ(ShownAt(*view, Find(*view, "int d"), Find(*view, "int d") + 3), comment);
    EXPECT_TRUE(m_pDoc->IsModified()) << "typing marks the document modified";

    // Closing it on the second line gives the later lines their colours back.
    ctrl.SetSel(Find(*view, "\nint c"), Find(*view, "\nint c"));
    QTest::keyClicks(Widget(*view), "*/");
    EXPECT_EQ(ShownAt(*view, Find(*view, "int b"), Find(*view, "int b") + 3), comment);
    EXPECT_EQ(ShownAt(*view, Find(*view, "int c"), Find(*view, "int c") + 3), keyword);
    EXPECT_EQ(ShownAt(*view, Find(*view, "int d"), Find(*view, "int d") + 3), keyword);

    // Taking the opening away makes the lines it had coloured plain code again.
    ctrl.SetSel(2, 2);
    QTest::keyClick(Widget(*view), Qt::Key_Backspace);
    QTest::keyClick(Widget(*view), Qt::Key_Backspace);
    EXPECT_EQ(Text(*view), "int a;\nint b;*/\nint c;\nint d;\n");
    EXPECT_EQ(ShownAt(*view, 0, 3), keyword);
    EXPECT_EQ(ShownAt(*view, Find(*view, "int b"), Find(*view, "int b") + 3), keyword);

    // A change spanning two lines recolours both.
    ctrl.SetSel(Find(*view, "a;"), Find(*view, "int b") + 1);
    ctrl.ReplaceSel("x = 1; // one\ni", TRUE);
    EXPECT_EQ(Text(*view), "int x = 1; // one\nint b;*/\nint c;\nint d;\n");
    EXPECT_EQ(ShownAt(*view, Find(*view, "1;"), Find(*view, "1;") + 1), Style(CJavaSyntax::STYLE_NUMBER));
    EXPECT_EQ(ShownAt(*view, Find(*view, "// one"), Find(*view, "// one") + 6), comment);
    EXPECT_EQ(ShownAt(*view, Find(*view, "int b"), Find(*view, "int b") + 3), keyword);

    // Undo takes back the text with its colours, a step at a time.
    view->SendMessage(WM_COMMAND, ID_EDIT_UNDO, 0);
    EXPECT_EQ(Text(*view), "int a;\nint b;*/\nint c;\nint d;\n");
    EXPECT_EQ(ShownAt(*view, 0, 3), keyword);
    view->SendMessage(WM_COMMAND, ID_EDIT_UNDO, 0);
    view->SendMessage(WM_COMMAND, ID_EDIT_UNDO, 0);
    EXPECT_EQ(Text(*view), "/*int a;\nint b;*/\nint c;\nint d;\n");
    EXPECT_EQ(ShownAt(*view, Find(*view, "int a"), Find(*view, "int a") + 3), comment);
    // Redo repeats only the first Backspace, leaving "/int a;". A lone slash opens no comment, so
    // "int" is a keyword again already.
    view->SendMessage(WM_COMMAND, ID_EDIT_REDO, 0);
    EXPECT_EQ(ShownAt(*view, Find(*view, "int a"), Find(*view, "int a") + 3), keyword);
}

// Tries the ways into the text one after another: keys, shortcuts, commands, find records and the
// dialog's handlers. The text and the modified flag are compared once after them all, so a failure
// there does not tell which one got through.
TEST_F(JavaViewTest, GeneratedCodeRefusesEveryEdit)
{
    CJavaView* view = OpenJavaView();
    ASSERT_NE(view, nullptr);
    const char* code = "int a = 1;\nreturn a;\n";
    view->SetCode(code);
    view->SetReadOnly(true);
    CRichEditCtrl& ctrl = view->GetRichEditCtrl();
    EXPECT_EQ(qobject_cast<QTextEdit*>(Widget(*view))->palette().color(QPalette::Base), QColor(231, 231, 231));

    // Copy something to paste.
    ctrl.SetSel(0, 3);
    // Without text on the clipboard the pastes below would change nothing even in an unlocked
    // view, and would prove nothing.
    view->SendMessage(WM_COMMAND, ID_EDIT_COPY, 0);
    // At position 4 there is a character on both sides, so Backspace and Delete would each have
    // something to remove.
    ctrl.SetSel(4, 4);
    QTest::keyClicks(Widget(*view), "x");
    QTest::keyClick(Widget(*view), Qt::Key_Backspace);
    QTest::keyClick(Widget(*view), Qt::Key_Delete);
    QTest::keyClick(Widget(*view), Qt::Key_Return);
    QTest::keyClick(Widget(*view), Qt::Key_V, Qt::ControlModifier);
    // "int" is selected so that cut and delete have a target, both by key and by the commands that
    // follow.
    ctrl.SetSel(0, 3);
    QTest::keyClick(Widget(*view), Qt::Key_X, Qt::ControlModifier);
    for (UINT command : std::vector<UINT>{ID_EDIT_PASTE, ID_EDIT_CUT, ID_EDIT_UNDO, ID_AE_DELETE})
        view->SendMessage(WM_COMMAND, command, 0);
    blockwright::tagCAEFRAGFINDREPLACE record;
    // Action 2 is replace all, which answers true in an unlocked view even when it finds nothing;
    // the lock turns the answer to false.
    record.nAction = 2;
    record.strFind = "a";
    record.strReplace = "b";
    EXPECT_FALSE(view->FindReplace(record));
    record.nAction = 1;
    // Starting from the top selects the "a" at 4, both times. The call without bFromStart would
    // replace that selection in an unlocked view; here it only moves on to the "a" at 18, which is
    // why it still answers true.
    record.bFromStart = true;
    EXPECT_TRUE(view->FindReplace(record)) << "a search still finds";
    EXPECT_TRUE(view->FindReplace(record));
    record.bFromStart = false;
    EXPECT_TRUE(view->FindReplace(record)) << "the selected occurrence stays";
    // Neither the find and replace dialog's buttons.
    view->OnReplaceAll("a", "b", FALSE, FALSE);
    view->OnReplaceSel("a", TRUE, FALSE, FALSE, "b");
    EXPECT_FALSE(Enabled(*view, ID_EDIT_REPLACE));
    EXPECT_TRUE(Enabled(*view, ID_EDIT_FIND));
    EXPECT_FALSE(Enabled(*view, ID_EDIT_PASTE));
    EXPECT_FALSE(Enabled(*view, ID_EDIT_UNDO));

    EXPECT_EQ(Text(*view), code);
    EXPECT_FALSE(m_pDoc->IsModified());
    // The caret still moves.
    ctrl.SetSel(0, 0);
    QTest::keyClick(Widget(*view), Qt::Key_Right);
    long start = 0, end = 0;
    ctrl.GetSel(start, end);
    EXPECT_EQ(end, 1);

    // Unlocked, the same keys edit and mark the document modified.
    view->SetReadOnly(false);
    EXPECT_NE(qobject_cast<QTextEdit*>(Widget(*view))->palette().color(QPalette::Base), QColor(231, 231, 231));
    // The caret is still at 1 from the Right key, so Delete takes the "n" of "int".
    QTest::keyClick(Widget(*view), Qt::Key_Delete);
    EXPECT_EQ(Text(*view), "it a = 1;\nreturn a;\n");
    EXPECT_TRUE(m_pDoc->IsModified());
}

TEST_F(JavaViewTest, FindAndReplaceRecords)
{
    CJavaView* view = OpenJavaView();
    ASSERT_NE(view, nullptr);
    view->SetReadOnly(false);
    CRichEditCtrl& ctrl = view->GetRichEditCtrl();
    // Action 0 finds the next occurrence, 1 replaces the selected one and then finds the next, and
    // 2 replaces all.
    const auto record = [](int action, const char* find, const char* replace, bool matchCase, bool fromStart) {
        blockwright::tagCAEFRAGFINDREPLACE r;
        r.nAction = action;
        r.strFind = find;
        r.strReplace = replace;
        r.bMatchCase = matchCase;
        r.bFromStart = fromStart;
        return r;
    };
    const auto selection = [&ctrl] {
        long start = 0, end = 0;
        ctrl.GetSel(start, end);
        return std::pair<long, long>(start, end);
    };

    // Replace all: every occurrence, case as asked, whole words off.
    view->SetCode("Total total subtotal");
    // The caret is inside the second word, past the start of the match at 6. That match is still
    // replaced, so replace all covers the whole text wherever the caret is and without bFromStart.
    ctrl.SetSel(10, 10);
    EXPECT_TRUE(view->FindReplace(record(2, "total", "sum", true, false)));
    EXPECT_EQ(Text(*view), "Total sum subsum");
    EXPECT_TRUE(view->FindReplace(record(2, "TOTAL", "x", false, false)));
    EXPECT_EQ(Text(*view), "x sum subsum");
    EXPECT_TRUE(view->FindReplace(record(2, "none", "x", false, false))) << "replace all always answers true";

    // Find next from the start, then onwards; the last search finds nothing
    // and leaves no selection.
    view->SetCode("a1 a2 a3");
    // The occurrences are at 0, 3 and 6. From the caret at 4 a plain search would give 6, so
    // getting 0 shows that bFromStart was heeded.
    ctrl.SetSel(4, 4);
    EXPECT_TRUE(view->FindReplace(record(0, "a", "", true, true)));
    EXPECT_EQ(selection(), std::make_pair(0L, 1L));
    EXPECT_TRUE(view->FindReplace(record(0, "a", "", true, false)));
    EXPECT_EQ(selection(), std::make_pair(3L, 4L));
    // Replace: the selection is replaced, then the next one is selected.
    EXPECT_TRUE(view->FindReplace(record(1, "a", "b", true, false)));
    EXPECT_EQ(Text(*view), "a1 b2 a3");
    EXPECT_EQ(selection(), std::make_pair(6L, 7L));
    // The "a" at 6 is replaced, but no further one follows and the search does not wrap round.
    // False thus means that nothing more was found, not that nothing was replaced.
    EXPECT_FALSE(view->FindReplace(record(1, "a", "b", true, false)));
    EXPECT_EQ(Text(*view), "a1 b2 b3");
    EXPECT_EQ(selection().first, selection().second);
    EXPECT_FALSE(view->FindReplace(record(3, "a", "b", true, false))) << "an unknown action";
    // Replacing replaces only a selection that is an occurrence, and never
    // when the search starts over from the top.
    ctrl.SetSel(0, 5);
    // The search goes on from the selection's end at 5, so it passes over the "b" at 3 inside the
    // selection and stops at 6.
    EXPECT_TRUE(view->FindReplace(record(1, "b", "c", true, false)));
    EXPECT_EQ(Text(*view), "a1 b2 b3") << "the selection \"a1 b2\" is no occurrence";
    EXPECT_EQ(selection(), std::make_pair(6L, 7L));
    // The selected "b" at 6 is an occurrence, yet bFromStart leaves it alone and only selects the
    // first one, at 3.
    EXPECT_TRUE(view->FindReplace(record(1, "b", "c", true, true)));
    EXPECT_EQ(Text(*view), "a1 b2 b3");
    EXPECT_EQ(selection(), std::make_pair(3L, 4L));
    EXPECT_TRUE(view->FindReplace(record(1, "b", "c", true, false)));
    EXPECT_EQ(Text(*view), "a1 c2 b3");
    // Each replacement is one step to undo.
    view->SendMessage(WM_COMMAND, ID_EDIT_UNDO, 0);
    EXPECT_EQ(Text(*view), "a1 b2 b3");
    view->SendMessage(WM_COMMAND, ID_EDIT_UNDO, 0);
    EXPECT_EQ(Text(*view), "a1 b2 a3");
}

TEST_F(JavaViewTest, GoToLineScrollsTheLineToTheTopAndPutsTheCaretThere)
{
    CJavaView* view = OpenJavaView();
    ASSERT_NE(view, nullptr);
    CString code;
    for (int i = 1; i <= 200; ++i) {
        CString line;
        line.Format("int v%d = %d;\n", i, i);
        code += line;
    }
    view->SetCode(code);
    view->GetParentFrame()->MoveWindow(0, 0, 500, 300);
    view->GetParentFrame()->ShowWindow(SW_SHOW);
    CRichEditCtrl& ctrl = view->GetRichEditCtrl();
    // GotoLine counts from 0, as the control does, so this is the line "int v121 = 121;". The
    // status bar and the dialog count from 1.
    view->GotoLine(120);
    EXPECT_EQ(ctrl.GetFirstVisibleLine(), 120);
    long start = 0, end = 0;
    ctrl.GetSel(start, end);
    EXPECT_EQ(ctrl.LineFromChar(start), 120);
    EXPECT_EQ(start, ctrl.LineIndex(120));
    // The caret's line and column for the status bar.
    struct Text : CCmdUI {
        std::string text;
        void SetText(LPCTSTR lpszText) override { text = lpszText; }
    } pane;
    pane.m_nID = ID_INDICATOR_AE_LINECOL;
    // Line index 120 and column offset 4 show as 121 and 5.
    ctrl.SetSel(ctrl.LineIndex(120) + 4, ctrl.LineIndex(120) + 4);
    view->OnCmdMsg(ID_INDICATOR_AE_LINECOL, static_cast<int>(CN_UPDATE_COMMAND_UI), &pane, nullptr);
    EXPECT_EQ(pane.text, "  121 : 5");
    view->GotoLine(0);
    EXPECT_EQ(ctrl.GetFirstVisibleLine(), 0);

    // The command asks for a line from 1 to the line count.
    CModalScript script;
    // The answers are queued before the command is sent, because SendMessage returns only once the
    // dialog has closed. "0" brings up a message box and leaves the dialog open for the second
    // entry; "30" is accepted and goes to line index 29.
    script.NextDialog().SetText(IDC_AE_GOTOLINE, "0").Press(IDOK).SetText(IDC_AE_GOTOLINE, "30").Press(IDOK);
    view->SendMessage(WM_COMMAND, ID_AE_GOTOLINE, 0);
    ASSERT_EQ(script.GetBoxes().size(), 1u) << "0 is out of range";
    ctrl.GetSel(start, end);
    EXPECT_EQ(ctrl.LineFromChar(start), 29);
}

TEST_F(JavaViewTest, DelimiterCheckTellsThePersonAndTheHost)
{
    CJavaView* view = OpenJavaView();
    ASSERT_NE(view, nullptr);
    struct Case {
        const char* code;
        std::vector<std::string> lines; // to the host
        UINT icon;
    } const cases[] = {
        {"", {"There is no unmatched delimiters in code."}, MB_ICONINFORMATION},
        {"if (a) { b(); }", {"There is no unmatched delimiters in code."}, MB_ICONINFORMATION},
        {"if (a) { b(;\n",
         {"Unmatched delimiters found in code.\nDetail: ", "line : 1 - Unbalanced token {",
          "line : 1 - Unbalanced token ("},
         MB_ICONWARNING},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        view->SetCode(c.code);
        // Drops what opening the view, SetCode or the previous case may have sent, so that only
        // the check's own lines are compared.
        m_pHost->m_messages.clear();
        CModalScript script;
        view->SendMessage(WM_COMMAND, ID_AE_CHECKDELIMITERS, 0);
        std::vector<std::string> sent;
        for (const HostMessage& m : m_pHost->m_messages) {
            EXPECT_EQ(m.nMessage, blockwright::WM_AE_OUTPUTTEXT);
            sent.push_back(m.text);
        }
        // Each line is a message of its own, in order. In the last case "{" opens before "(" and
        // is listed first.
        EXPECT_EQ(sent, c.lines);
        ASSERT_EQ(script.GetBoxes().size(), 1u);
        EXPECT_EQ(script.GetBoxes()[0].type & MB_ICONMASK, c.icon);
        // The person gets the same lines in a single box, joined by line breaks. The heading's own
        // break before "Detail: " is part of the first line.
        std::string shown = c.lines.front();
        for (std::size_t i = 1; i < c.lines.size(); ++i)
            shown += "\n" + c.lines[i];
        EXPECT_EQ(std::string(script.GetBoxes()[0].text.GetString()), shown);
    }
}

TEST_F(JavaViewTest, PrintsItsTextToAPdfPage)
{
    CJavaView* view = OpenJavaView();
    ASSERT_NE(view, nullptr);
    view->SetCode("int printedValue = 42; // the answer\nreturn printedValue;\n");
    const QString pdf = QString::fromStdString((m_folder / "java.pdf").string());
    {
        // The script names the output file in place of the person, and has to be in place before
        // the print command runs.
        CModalScript script;
        script.ChooseFile(pdf.toUtf8().constData());
        view->SendMessage(WM_COMMAND, ID_FILE_PRINT, 0);
    }
    QProcess text;
    // Needs pdftotext, and pdfinfo below, on the path; if one cannot start, waitForFinished gives
    // false and the test fails. The "-" sends the text to standard output, and -layout keeps each
    // printed line together so that it can be searched for whole.
    text.start("pdftotext", {"-layout", pdf, "-"});
    ASSERT_TRUE(text.waitForFinished(10000));
    const QString printed = QString::fromUtf8(text.readAllStandardOutput());
    EXPECT_TRUE(printed.contains("int printedValue = 42; // the answer")) << printed.toStdString();
    EXPECT_TRUE(printed.contains("return printedValue;"));
    QProcess info;
    info.start("pdfinfo", {pdf});
    ASSERT_TRUE(info.waitForFinished(10000));
    // The line break in the pattern makes the count exactly 1; without it 10 or 12 pages would
    // match as well.
    EXPECT_TRUE(QString::fromUtf8(info.readAllStandardOutput()).contains(QRegularExpression("Pages:\\s+1\\n")));
}

} // namespace
} // namespace blockwrighttest
