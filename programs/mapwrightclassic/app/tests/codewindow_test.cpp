// The code window through the main frame, offscreen, against the simulated
// server holding the sample map: a row's window opened from the canvas
// (once a row; a double click on a destination row opens it too, below
// the row), its code and comment saved and the questions of a close,
// the verb row's one description, the colouring of the code as set and as
// typed, the tab size, the font, apply and compile, the printout (read
// back with pdftotext), and the two help commands asking the desktop's
// opener for their pages.
#include "mainframefixture.h"

#include <mapwrightclassicapp/ccodeedit.h>
#include <mapwrightclassicapp/cfrmcode.h>
#include <mapwrightclassicapp/coutputview.h>
#include <mapwrightclassicapp/ctextviews.h>

#include "mapwrightclassicres.h"

#include <mapwrightclassicmodel/cobjmapbodef.h>
#include <mapwrightclassicmodel/cverbdesc.h>

#include <utilsprior/resourcedll.h>

#include <afx/cmenu.h>
#include <afx/cmodalscript.h>
#include <afx/crichedit.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QMainWindow>
#include <QMenuBar>
#include <QPrintPreviewWidget>
#include <QProcess>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <thread>

namespace mapwrightclassic::apptests {
namespace {

namespace fs = std::filesystem;

// The condition is tested before the clock, so one that already holds returns true without
// pumping, and one that never holds gives false after the timeout. Callers wrap the call in
// ASSERT_TRUE so that a timeout ends the test there.
bool PumpUntil(const std::function<bool()>& done, int nTimeoutMs = 5000)
{
    QElapsedTimer timer;
    timer.start();
    while (!done()) {
        if (timer.elapsed() > nTimeoutMs)
            return false;
        // Posted window messages and Qt events are served by separate calls, and a close may need
        // both to finish. The 20 is a ceiling in milliseconds, not a wait: Qt returns as soon as
        // nothing is pending, so the loop polls.
        AfxPumpMessages();
        QApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    return true;
}

// A file that does not exist yet reads as an empty string, because the stream's iterators meet the
// end at once. The help test relies on this when it polls before the opener has written anything.
std::string ReadAll(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Works on its own copy, so the caller's string keeps its line ends. It lets text with "\r\n" be
// compared with the same text holding "\n" alone.
CString NoCr(CString text)
{
    text.Remove('\r');
    return text;
}

// Each test gets the sample map open in the main frame, the canvas showing it and a temporary
// directory of its own, which goes again in TearDown.
class CodeWindowTest : public MainFrameTest {
protected:
    void SetUp() override
    {
        MainFrameTest::SetUp();
        // A failed ASSERT in the base SetUp only returns from that function, so the failure has to
        // be asked for here before the map is opened.
        if (HasFatalFailure())
            return;
        OpenSampleMap();
        m_canvas = m_frame->GetCanvas();
        ASSERT_NE(m_canvas, nullptr);
        // Invalidate only marks the canvas as due for painting; the pump after it serves the
        // pending messages before a test asks for row rectangles.
        m_canvas->Invalidate();
        AfxPumpMessages();
        // mkdtemp replaces the six X characters in place, so the pattern must be a writable string
        // and not a literal.
        std::string pattern = (fs::temp_directory_path() / "mwc-code-XXXXXX").string();
        m_dir = ::mkdtemp(pattern.data());
    }
    void TearDown() override
    {
        // The open code windows refer to rows of the map, so they are closed before the base class
        // tears down its part.
        CFrmCode::CloseAll();
        ::unsetenv("SUITE_OPENER");
        // With an error code the removal reports a failure instead of throwing, so the base
        // TearDown below is still reached.
        std::error_code ec;
        fs::remove_all(m_dir, ec);
        MainFrameTest::TearDown();
    }
    // A destination attribute whose code the translator generated.
    CObjMapBODefAttr* GeneratedAttr() const
    {
        // Takes the first match in window order. The flag alone is not enough: a generated
        // attribute with empty code is passed over, since the tests compare and replace its text.
        // The result is null if none fits, which callers assert against.
        for (CBusObjWindowData* pWindow : m_doc->Model().m_windows)
            for (INT_PTR i = 0; i < pWindow->m_pDef->GetAttrCount(); ++i)
                if (pWindow->m_pDef->GetAttr(i)->m_bGenerated && !pWindow->m_pDef->GetAttr(i)->GetCode().IsEmpty())
                    return pWindow->m_pDef->GetAttr(i);
        return nullptr;
    }
    // A click on the attribute's row, then the command that opens its window.
    CFrmCode* OpenOnTheCanvas(CObjMapBODefAttr* pAttr)
    {
        // The row's canvas rectangle is used directly as client coordinates, which fits only while
        // the canvas is not scrolled. The double click test scrolls, and so shifts its rectangle
        // through CanvasToClient first.
        const CPoint at = m_canvas->RowRect(pAttr).CenterPoint();
        m_canvas->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(at.x, at.y));
        m_canvas->SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(at.x, at.y));
        // The command carries no row and works on the selection, so this check tells a click that
        // missed from a command that failed.
        EXPECT_EQ(m_canvas->GetSelectedAttr(), pAttr);
        Command(ID_MAP_CODE_WINDOW);
        // The last frame in the list is taken as the row's window. That holds for a newly opened
        // one and when a single window is open, but not for reopening an older row among several.
        return CFrmCode::OpenFrames().empty() ? nullptr : CFrmCode::OpenFrames().back();
    }
    // The editor's format of the characters [nStart, nEnd).
    static CHARFORMAT FormatOf(CCodeEdit& edit, long nStart, long nEnd)
    {
        // Reading a format moves the selection to the range and leaves it there, so a test that
        // types afterwards must place the caret again. Each range passed in should cover one
        // token, as mixed formatting has no single colour to report.
        edit.SetSel(nStart, nEnd);
        CHARFORMAT cf{};
        // The control uses the size to tell which form of the structure it is given, so it is set
        // before the call.
        cf.cbSize = sizeof cf;
        edit.GetSelectionCharFormat(cf);
        return cf;
    }
    // Types the text into the editor's widget, key by key.
    static void Type(CCodeEdit& edit, const char* pszText)
    {
        QWidget* pWidget = edit.GetWidget();
        for (const char* p = pszText; *p != '\0'; ++p) {
            const QString ch = QString(QChar(*p));
            // The key code does not tell upper from lower case, so the event's text carries the
            // actual character: 'r' goes out as Key_R with the text "r". A line feed becomes
            // Return with "\r", as a keyboard sends it.
            const int key = *p == '\n' ? Qt::Key_Return : QKeySequence(ch)[0].key();
            QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, *p == '\n' ? QString("\r") : ch);
            QApplication::sendEvent(pWidget, &press);
            QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, *p == '\n' ? QString("\r") : ch);
            QApplication::sendEvent(pWidget, &release);
            // Whatever the editor posts in answer to a key is served before the next key, as with
            // real typing.
            AfxPumpMessages();
        }
    }

    // Borrowed from the main frame, not owned by the fixture.
    CMapwrightclassicView* m_canvas = nullptr;
    fs::path m_dir;
};

TEST_F(CodeWindowTest, ARowsWindowSavesCodeAndCommentAndItsCloseAsksForEach)
{
    CObjMapBODefAttr* pAttr = GeneratedAttr();
    ASSERT_NE(pAttr, nullptr);
    // A copy of the text, because the saves below overwrite the attribute's code.
    const CString generated = pAttr->GetCode();
    CFrmCode* pFrame = OpenOnTheCanvas(pAttr);
    ASSERT_NE(pFrame, nullptr);
    CString title;
    pFrame->GetWindowText(title);
    EXPECT_EQ(title, pAttr->GetName());
    EXPECT_EQ(pFrame->GetCodeView()->GetText(), NoCr(generated));
    EXPECT_EQ(NoCr(pFrame->GetCommentView()->GetText()), NoCr(pAttr->GetActionText(false)));
    EXPECT_EQ(pFrame->GetWidget()->width(), CFrmCode::kWidth);
    EXPECT_EQ(pFrame->GetWidget()->height(), CFrmCode::kHeight);
    // The same row again: the same window.
    EXPECT_EQ(OpenOnTheCanvas(pAttr), pFrame);
    EXPECT_EQ(CFrmCode::OpenFrames().size(), 1u);

    CCodeEdit& code = pFrame->GetCodeView()->GetCodeEdit();
    // An equal start and end make a caret, here behind the last character, so ReplaceSel appends
    // instead of replacing.
    code.SetSel(code.GetTextLength(), code.GetTextLength());
    code.ReplaceSel("\n// checked", TRUE);
    CEdit& comment = pFrame->GetCommentView()->GetEditCtrl();
    comment.SetWindowText("copied from the order");
    // Text set by the program does not count as a user's edit, so the flag is raised by hand; the
    // close asks about the comment because of it.
    comment.SetModify(TRUE);
    ASSERT_TRUE(pFrame->GetCodeView()->IsModified());

    // No to the question over generated code keeps the row as it was.
    m_boxes.Answer(IDNO);
    // The question box runs inside this SendMessage, so its answer has to be queued beforehand.
    // The same order holds for every scripted box and dialog in these tests.
    pFrame->SendMessage(WM_COMMAND, ID_CODE_SAVE);
    EXPECT_EQ(m_boxes.GetBoxes().back().text, DllLoadString(IDS_REPLACE_GENERATED_CODE));
    EXPECT_EQ(pAttr->GetCode(), generated);
    EXPECT_EQ(pAttr->m_bGenerated, 1);

    // The close: No for the code, Yes for the comment, Yes over the
    // generated code: code and comment are saved together.
    const int nBefore = m_boxes.GetCount();
    m_boxes.Answer(IDNO);
    m_boxes.Answer(IDYES);
    m_boxes.Answer(IDYES);
    // Cleared so that the IsModified check at the end shows the save itself marking the document.
    m_doc->SetModifiedFlag(FALSE);
    pFrame->SendMessage(WM_CLOSE);
    // The frame may still be listed when SendMessage returns, so the test pumps until it is gone
    // before reading the results.
    ASSERT_TRUE(PumpUntil([] { return CFrmCode::OpenFrames().empty(); }));
    const std::vector<MessageBoxRequest> boxes = m_boxes.GetBoxes();
    ASSERT_EQ(m_boxes.GetCount(), nBefore + 3);
    // Counted from the end: with four boxes recorded, the close's three are 1, 2 and 3, and 1 and
    // 2 are the questions for code and comment. The third, over the generated code, is covered by
    // the count alone.
    EXPECT_EQ(boxes[boxes.size() - 3].text, DllLoadString(IDS_CODE_MODIFIED));
    EXPECT_EQ(boxes[boxes.size() - 2].text, DllLoadString(IDS_CODE_MODIFIED));
    EXPECT_EQ(NoCr(pAttr->GetCode()), NoCr(generated) + "\n// checked");
    EXPECT_EQ(pAttr->GetActionText(false), "copied from the order");
    EXPECT_EQ(pAttr->m_bGenerated, 0);
    EXPECT_TRUE(m_doc->IsModified());

    // A window without changes closes without a question.
    pFrame = OpenOnTheCanvas(pAttr);
    ASSERT_NE(pFrame, nullptr);
    const int nQuiet = m_boxes.GetCount();
    pFrame->SendMessage(WM_CLOSE);
    ASSERT_TRUE(PumpUntil([] { return CFrmCode::OpenFrames().empty(); }));
    EXPECT_EQ(m_boxes.GetCount(), nQuiet);

    // The map read again: the windows over its old rows close.
    ASSERT_NE(OpenOnTheCanvas(pAttr), nullptr);
    // The list is checked without pumping, so the windows must be gone by the time OpenMap
    // returns. pAttr belonged to the old rows and must not be used after this call.
    ASSERT_EQ(m_doc->OpenMap("OrderToInvoice", false), 1);
    EXPECT_TRUE(CFrmCode::OpenFrames().empty());
}

TEST_F(CodeWindowTest, TheVerbRowKeepsOneDescriptionOfItsType)
{
    CBusObjWindowData* pWindow = m_doc->Model().m_windows.front();
    const CString type = pWindow->m_pDef->GetName();
    // A whole business object's entry: no name, its definition below it.
    CObjMapBODefAttr verbRow("", type, pWindow->m_pDef);
    // The empty name together with a child definition makes this a whole object's entry, so its
    // code lives in the model's verb list under the type name and not in the attribute.
    verbRow.m_pChildDef =
        new CObjMapBODef(type.GetString(), pWindow->m_pDef->GetRole(), nullptr, srvlink::RZ_STATE_NEW);
    m_doc->Model().m_verbs.push_back(new CVerbDesc(type, "old comment", "old();"));
    CFrmCode* pFrame = CFrmCode::Open(verbRow, *m_doc, CRect(600, 100, 700, 118), m_frame);
    ASSERT_NE(pFrame, nullptr);
    EXPECT_EQ(pFrame->GetCodeView()->GetText(), "old();");
    EXPECT_EQ(NoCr(pFrame->GetCommentView()->GetText()), "old comment");
    // Two saves are needed: if a save appended an entry instead of updating the existing one, the
    // count below would exceed one.
    for (const char* pszCode : {"first();", "second();"}) {
        pFrame->GetCodeView()->GetCodeEdit().SetCode(pszCode);
        ASSERT_TRUE(pFrame->Save());
    }
    int nOfType = 0;
    // The whole list is walked without stopping at the first match, so that a duplicate entry for
    // the type would be counted.
    for (const CVerbDesc* pVerb : m_doc->Model().m_verbs)
        if (pVerb->m_strType == type) {
            ++nOfType;
            EXPECT_EQ(pVerb->m_strCode, "second();");
            EXPECT_EQ(pVerb->m_strComment, "old comment");
        }
    EXPECT_EQ(nOfType, 1);
    // verbRow is a local variable, so the window over it must be gone before the test returns.
    // DestroyWindow takes it down directly, without sending WM_CLOSE.
    pFrame->DestroyWindow();
    AfxPumpMessages();
}

TEST_F(CodeWindowTest, ADoubleClickOpensADestinationRowsWindowBelowTheRow)
{
    CNativeMapModel& map = m_doc->Model();
    // The indexes rest on the sample map's order of windows: 0 is a source, 2 a destination and 3
    // the temporary variables.
    CObjMapBODefAttr* orderId = map.m_windows[0]->m_pDef->GetAttr(0);
    CObjMapBODefAttr* invoiceId = map.m_windows[2]->m_pDef->GetAttr(0);
    CObjMapBODefAttr* street = map.m_windows[2]->m_pDef->GetAttr(2);
    CObjMapBODefAttr* var = map.m_windows[3]->m_pDef->GetAttr(0);
    struct Case {
        const char* what;
        CObjMapBODefAttr* pAttr;
        int nScroll;     // the canvas scrolled down this far
        size_t nFrames;  // code windows open after it
        bool bOwnWindow; // the row's window among them, placed by the row
        bool bCellEdit;
    };
    // The cases share one canvas and their windows stay open, so nFrames is a running total (1, 1,
    // 2, 2, 2) and the order of the rows matters.
    const Case cases[] = {
        {"a destination row", invoiceId, 0, 1, true, false},
        {"the same row again", invoiceId, 0, 1, true, false},
        {"another destination row, the canvas scrolled", street, 24, 2, true, false},
        {"a source row", orderId, 0, 2, false, false},
        {"a temporary variable's name", var, 0, 2, false, true},
    };
    for (const Case& c : cases) {
        m_canvas->ScrollToPosition(CPoint(0, c.nScroll));
        AfxPumpMessages();
        CRect row = m_canvas->RowRect(c.pAttr);
        ASSERT_FALSE(row.IsRectEmpty()) << c.what;
        // CanvasToClient of the origin gives the scroll offset. Scrolled down by 24, the origin
        // lies at client y -24, so a row at canvas y 100 is clicked at 76.
        row.OffsetRect(m_canvas->CanvasToClient(CPoint(0, 0)));
        // Close to the left edge, so that the click lands on the row's name; for the temporary
        // variable that is the cell to be edited.
        const LPARAM at = MAKELPARAM(row.left + 8, row.CenterPoint().y);
        // A double click arrives as down, up, double click, up: the first pair selects the row and
        // the third message opens the window or the cell edit.
        m_canvas->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, at);
        m_canvas->SendMessage(WM_LBUTTONUP, 0, at);
        m_canvas->SendMessage(WM_LBUTTONDBLCLK, MK_LBUTTON, at);
        m_canvas->SendMessage(WM_LBUTTONUP, 0, at);
        AfxPumpMessages();
        EXPECT_EQ(CFrmCode::OpenFrames().size(), c.nFrames) << c.what;
        CFrmCode* pOwn = nullptr;
        for (CFrmCode* pFrame : CFrmCode::OpenFrames())
            if (pFrame->GetRow() == c.pAttr)
                pOwn = pFrame;
        // Beyond the total, this shows whose windows are open: after the source row there are
        // still two, but neither belongs to it.
        ASSERT_EQ(pOwn != nullptr, c.bOwnWindow) << c.what;
        EXPECT_EQ(m_canvas->GetCellEdit() != nullptr, c.bCellEdit) << c.what;
        if (pOwn == nullptr)
            continue;
        // Its top-left corner 450 pixels left of the row, at its bottom.
        m_canvas->ClientToScreen(&row);
        // The row was converted to screen coordinates just above, because a top-level widget's
        // geometry is given in them.
        const QRect placed = pOwn->GetWidget()->geometry();
        EXPECT_EQ(placed.topLeft(), QPoint(row.left - CFrmCode::kWidth, row.bottom)) << c.what;
        EXPECT_EQ(placed.size(), QSize(CFrmCode::kWidth, CFrmCode::kHeight)) << c.what;
        EXPECT_EQ(pOwn->GetCodeView()->GetText(), NoCr(c.pAttr->GetCode())) << c.what;
    }
}

TEST_F(CodeWindowTest, TheCodeIsColouredAsSetAndAsTypedAndTheLineIsTold)
{
    CObjMapBODefAttr* pAttr = GeneratedAttr();
    ASSERT_NE(pAttr, nullptr);
    CFrmCode* pFrame = OpenOnTheCanvas(pAttr);
    ASSERT_NE(pFrame, nullptr);
    CCodeEdit& edit = pFrame->GetCodeView()->GetCodeEdit();
    //              0         1         2         3         4
    //              012345678901234567890123456789012345678901234
    edit.SetCode("int n = 42; // count\nString s = \"a\"; return null;");
    struct Case {
        const char* what;
        long nStart, nEnd;
        COLORREF color;
        bool bBold;
    };
    // The line break at 20 counts as one position, so the second line starts at 21 and its
    // literal, 11 characters in, at 32. The keyword after the literal shows that the closing quote
    // ends the string's colour.
    const Case cases[] = {
        {"keyword", 0, 3, RGB(0, 0, 255), false},
        {"plain name", 4, 5, RGB(0, 0, 0), false},
        {"number", 8, 10, RGB(255, 0, 255), false},
        {"comment", 12, 20, RGB(0, 128, 0), false},
        {"string literal", 32, 35, RGB(255, 0, 255), false},
        {"keyword after a string", 37, 43, RGB(0, 0, 255), false},
        {"constant", 44, 48, RGB(0, 0, 0), true},
    };
    for (const Case& c : cases) {
        const CHARFORMAT cf = FormatOf(edit, c.nStart, c.nEnd);
        EXPECT_EQ(cf.crTextColor, c.color) << c.what;
        EXPECT_EQ((cf.dwEffects & CFE_BOLD) != 0, c.bBold) << c.what;
    }
    // Setting and colouring the code must not count as an edit, or a window merely opened would
    // ask about changes on closing.
    EXPECT_FALSE(pFrame->GetCodeView()->IsModified());

    // Typed at the end of the first line: a new line holding a keyword
    // and a number, coloured as it is typed.
    const long nEndOfFirst = edit.LineIndex(0) + edit.LineLength(0);
    // The caret goes to 0 + 20, just ahead of the line break, so the typed Return starts a new
    // line between the two. It must be set here because FormatOf left the last token selected.
    edit.SetSel(nEndOfFirst, nEndOfFirst);
    Type(edit, "\nreturn 7;");
    EXPECT_TRUE(pFrame->GetCodeView()->IsModified());
    // Lines count from zero here, so this is the typed line, starting at 21: "return" covers 21 to
    // 27 and the digit 28 to 29.
    const long nThird = edit.LineIndex(1);
    EXPECT_EQ(FormatOf(edit, nThird, nThird + 6).crTextColor, RGB(0, 0, 255));
    EXPECT_EQ(FormatOf(edit, nThird + 7, nThird + 8).crTextColor, RGB(255, 0, 255));
    EXPECT_EQ(pFrame->GetCodeView()->GetText(), "int n = 42; // count\nreturn 7;\nString s = \"a\"; return null;");

    // A comment line typed above a line: the line below keeps its own
    // colours.
    edit.SetSel(0, 0);
    // Until the Return is typed, the slashes stand in front of "int n = 42;" and turn that whole
    // line into a comment. The Return splits it off again, so the editor has to recolour the lower
    // line as well as the typed one.
    Type(edit, "// note\n");
    const long nSecond = edit.LineIndex(1);
    EXPECT_EQ(FormatOf(edit, 0, 7).crTextColor, RGB(0, 128, 0));
    EXPECT_EQ(FormatOf(edit, nSecond, nSecond + 3).crTextColor, RGB(0, 0, 255)) << "int";
    EXPECT_EQ(FormatOf(edit, nSecond + 4, nSecond + 5).crTextColor, RGB(0, 0, 0)) << "n";
    EXPECT_EQ(FormatOf(edit, nSecond + 8, nSecond + 10).crTextColor, RGB(255, 0, 255)) << "42";

    // GoToLine and the "Ln" text count from one, unlike LineIndex. Going to 3 first and then to 1
    // makes the text change both times.
    ASSERT_TRUE(pFrame->GetCodeView()->GoToLine(3));
    EXPECT_EQ(pFrame->LineText(), "Ln 3");
    ASSERT_TRUE(pFrame->GetCodeView()->GoToLine(1));
    EXPECT_EQ(pFrame->LineText(), "Ln 1");
}

TEST_F(CodeWindowTest, TabSizeAndFontGoToTheApplicationAndToThePanesOpenedAfter)
{
    CObjMapBODefAttr* pAttr = GeneratedAttr();
    ASSERT_NE(pAttr, nullptr);
    CFrmCode* pFrame = OpenOnTheCanvas(pAttr);
    ASSERT_NE(pFrame, nullptr);
    CVwCode* pCode = pFrame->GetCodeView();
    // Kept for the end of the test, since the font and the tab size set here reach beyond this
    // window.
    const QFont original = pCode->GetCodeEdit().GetWidget()->font();
    ASSERT_EQ(CVwCode::ApplicationTabSize(), 4);
    CModalScript dialogs;
    int nPreset = 0;
    // The steps run in the order written, so the preset is read before SetText replaces it.
    dialogs.NextDialog()
        .Do([&](CWnd& wnd) {
            CString text;
            wnd.GetDlgItemText(IDC_TAB_SIZE, text);
            nPreset = std::atoi(text.GetString());
        })
        .SetText(IDC_TAB_SIZE, "8")
        .Press(IDOK);
    pCode->SendMessage(WM_COMMAND, CVwCode::kIdTabSize);
    EXPECT_EQ(nPreset, 4) << "preset from the application";
    EXPECT_EQ(CVwCode::ApplicationTabSize(), 8);
    CCodeEdit& edit = pCode->GetCodeEdit();
    const int nBlank = QFontMetrics(edit.GetWidget()->font()).horizontalAdvance(' ');
    // The stop is measured in blanks of the current font: with a blank of 7 pixels, a tab size of
    // 8 gives 56.
    EXPECT_EQ(edit.TabStopPixels(), 8 * nBlank);
    PARAFORMAT pf{};
    pf.cbSize = sizeof pf;
    edit.SetSel(0, 0);
    edit.GetParaFormat(pf);
    // At least two stops are needed to compare the gap between them with the first one's distance
    // from the margin; the tolerance of 2 leaves room for rounding.
    ASSERT_GT(pf.cTabCount, 1);
    EXPECT_NEAR(pf.rgxTabs[1] - pf.rgxTabs[0], pf.rgxTabs[0], 2) << "evenly spaced";

    pCode->SetCodeFont("DejaVu Sans Mono", 13);
    EXPECT_EQ(edit.GetWidget()->font().pointSize(), 13);
    // Another row's window takes both.
    CObjMapBODefAttr* pOther = nullptr;
    for (CBusObjWindowData* pWindow : m_doc->Model().m_windows)
        for (INT_PTR i = 0; pOther == nullptr && i < pWindow->m_pDef->GetAttrCount(); ++i)
            if (pWindow->m_pDef->GetAttr(i) != pAttr)
                pOther = pWindow->m_pDef->GetAttr(i);
    ASSERT_NE(pOther, nullptr);
    CFrmCode* pSecond = CFrmCode::Open(*pOther, *m_doc, CRect(600, 100, 700, 118), m_frame);
    ASSERT_NE(pSecond, nullptr);
    EXPECT_NE(pSecond, pFrame);
    CCodeEdit& second = pSecond->GetCodeView()->GetCodeEdit();
    EXPECT_EQ(second.GetWidget()->font().pointSize(), 13);
    EXPECT_EQ(second.GetTabSize(), 8);

    // The tab size is kept for the whole application, so it is put back to the 4 that this test
    // expects at its start.
    CVwCode::SetApplicationTabSize(4);
    pCode->SetCodeFont(original.family().toUtf8().constData(), original.pointSize());
}

TEST_F(CodeWindowTest, ApplyAndCompileStoresTheCodeAndCompilesTheMapOfItsRow)
{
    CObjMapBODefAttr* pAttr = GeneratedAttr();
    ASSERT_NE(pAttr, nullptr);
    CFrmCode* pFrame = OpenOnTheCanvas(pAttr);
    ASSERT_NE(pFrame, nullptr);
    CVwCode* pCode = pFrame->GetCodeView();
    pCode->GetCodeEdit().SetCode("x = 1;");
    m_boxes.Answer(IDYES); // replaces the generated code
    // The pane may already hold lines, so the count before the command is the base for those the
    // compile adds.
    const size_t nLines = m_frame->GetOutput()->GetLines().size();
    pCode->SendMessage(WM_COMMAND, CVwCode::kIdApplyAndCompile);
    EXPECT_EQ(pAttr->GetCode(), "x = 1;");
    EXPECT_EQ(pAttr->m_bGenerated, 0);
    EXPECT_FALSE(pCode->IsModified());
    const std::vector<CString>& lines = m_frame->GetOutput()->GetLines();
    ASSERT_GE(lines.size(), nLines + 2);
    // The row keeps the new code although the compile ends in this message: storing comes first
    // and is not undone.
    EXPECT_EQ(lines.back(), DllLoadString(IDS_COMPILE_NOT_STORED));

    // An attribute of no slot of the map: stored, nothing to compile.
    CObjMapBODefAttr loose("Loose", "String", nullptr);
    CFrmCode* pLoose = CFrmCode::Open(loose, *m_doc, CRect(600, 100, 700, 118), m_frame);
    ASSERT_NE(pLoose, nullptr);
    pLoose->GetCodeView()->GetCodeEdit().SetCode("y = 2;");
    // No answer is queued for this attribute: its code was not generated, so the one box expected
    // is the notice that there is nothing to compile.
    const int nBoxes = m_boxes.GetCount();
    pLoose->GetCodeView()->SendMessage(WM_COMMAND, CVwCode::kIdApplyAndCompile);
    EXPECT_EQ(loose.GetCode(), "y = 2;");
    ASSERT_EQ(m_boxes.GetCount(), nBoxes + 1);
    EXPECT_EQ(m_boxes.GetBoxes().back().text, DllLoadString(IDS_COMPILE_NOT_SHOWN));
    // As with any row held in a local variable, its window goes before the variable does.
    pLoose->DestroyWindow();
    AfxPumpMessages();
}

TEST_F(CodeWindowTest, TheCodePrintsAsItsLinesOnAPdf)
{
    CObjMapBODefAttr* pAttr = GeneratedAttr();
    ASSERT_NE(pAttr, nullptr);
    CFrmCode* pFrame = OpenOnTheCanvas(pAttr);
    ASSERT_NE(pFrame, nullptr);
    CVwCode* pCode = pFrame->GetCodeView();
    pCode->GetCodeEdit().SetCode("int one = 1;\nString second = \"two\";\nreturn null;");
    const fs::path pdf = m_dir / "code.pdf";
    CModalScript dialogs;
    dialogs.ChooseFile(pdf.c_str());
    pCode->SendMessage(WM_COMMAND, CVwCode::kIdPrint);
    ASSERT_TRUE(fs::exists(pdf));
    QProcess tool;
    // The "-" sends the text to standard output, and -layout keeps the printed lines in their
    // places on the page.
    tool.start("pdftotext", {"-layout", QString::fromStdString(pdf.string()), "-"});
    ASSERT_TRUE(tool.waitForFinished(20000));
    const QString text = QString::fromUtf8(tool.readAllStandardOutput());
    const int nFirst = text.indexOf("int one = 1;");
    const int nSecond = text.indexOf("String second = \"two\";");
    const int nThird = text.indexOf("return null;");
    // indexOf gives -1 for a missing line. With the first known to be found, the two comparisons
    // below check both that the others are present and that they come in order.
    ASSERT_GE(nFirst, 0) << text.toStdString() << " size " << fs::file_size(pdf);
    EXPECT_GT(nSecond, nFirst);
    EXPECT_GT(nThird, nSecond);
}

// The preview of a long code: as many pages as its printout on a PDF
// (more than one), its first and last lines among them, and the code as it
// was, unmodified.
TEST_F(CodeWindowTest, ThePreviewShowsThePagesOfThePrintoutAndLeavesTheCode)
{
    CObjMapBODefAttr* pAttr = GeneratedAttr();
    ASSERT_NE(pAttr, nullptr);
    CFrmCode* pFrame = OpenOnTheCanvas(pAttr);
    ASSERT_NE(pFrame, nullptr);
    CVwCode* pCode = pFrame->GetCodeView();
    const CString stored = pAttr->GetCode();
    CString code;
    for (int i = 1; i <= 150; ++i) {
        CString line;
        line.Format("int line%d = %d;\n", i, i);
        code += line;
    }
    pCode->GetCodeEdit().SetCode(code);
    // Cleared so that a set flag at the end could only come from printing or previewing.
    pCode->SetModified(FALSE);
    // Read back from the editor instead of reusing the built string, so that any change of line
    // ends on setting does not matter to the comparison.
    const CString shown = pCode->GetCodeEdit().GetCode();

    // The printout's pages, as pdftotext separates them.
    const fs::path pdf = m_dir / "long.pdf";
    {
        // The inner block ends this script before the preview's own is created, so the two do not
        // overlap.
        CModalScript dialogs;
        dialogs.ChooseFile(pdf.c_str());
        pCode->SendMessage(WM_COMMAND, CVwCode::kIdPrint);
    }
    ASSERT_TRUE(fs::exists(pdf));
    QProcess tool;
    tool.start("pdftotext", {"-layout", QString::fromStdString(pdf.string()), "-"});
    ASSERT_TRUE(tool.waitForFinished(20000));
    const QString text = QString::fromUtf8(tool.readAllStandardOutput());
    EXPECT_GE(text.indexOf("int line150 = 150;"), 0);
    // pdftotext ends each page with a form feed, so three pages give a count of three.
    const int nPrinted = static_cast<int>(text.count(QChar('\f')));

    // Stays -1 if the preview's step does not run or stops early. An ASSERT inside the lambda
    // leaves only the lambda, and the page comparison below then fails the test.
    int nPreviewed = -1;
    CString caption;
    CModalScript dialogs;
    dialogs.NextDialog().Do([&](CWnd& preview) {
        preview.GetWindowText(caption);
        auto* pWidget = preview.GetWidget()->findChild<QPrintPreviewWidget*>();
        ASSERT_NE(pWidget, nullptr);
        QElapsedTimer clock;
        clock.start();
        // The preview lays out its pages while events are served, so the count can still be zero
        // at first.
        while (pWidget->pageCount() == 0 && clock.elapsed() < 10000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
        nPreviewed = pWidget->pageCount();
    });
    pCode->SendMessage(WM_COMMAND, CVwCode::kIdPrintPreview);
    AfxPumpMessages();
    ASSERT_EQ(dialogs.GetDialogs().size(), 1u) << "the preview alone";
    EXPECT_EQ(caption, "Print Preview");
    // More than one page, so that the equality below is not met by two single pages.
    EXPECT_GT(nPrinted, 1);
    EXPECT_EQ(nPreviewed, nPrinted);
    EXPECT_EQ(pCode->GetCodeEdit().GetCode(), shown);
    EXPECT_FALSE(pCode->IsModified());
    EXPECT_EQ(pAttr->GetCode(), stored) << "nothing applied";
}

TEST_F(CodeWindowTest, TheHelpCommandsAskTheDesktopForTheirPages)
{
    // Both stand in the frame's menu, the help last.
    CMenu* pMenu = m_frame->GetMenu();
    ASSERT_NE(pMenu, nullptr);
    const int nMenus = pMenu->GetMenuItemCount();
    ASSERT_GE(nMenus, 2);
    CString help, code;
    pMenu->GetMenuString(static_cast<UINT>(nMenus - 1), help, MF_BYPOSITION);
    pMenu->GetMenuString(static_cast<UINT>(nMenus - 2), code, MF_BYPOSITION);
    EXPECT_EQ(help, "&Help");
    EXPECT_EQ(code, "&Code");
    CString item;
    pMenu->GetSubMenu(nMenus - 1)->GetMenuString(ID_HELP_PAGE, item, MF_BYCOMMAND);
    EXPECT_EQ(item, "&Mapwrightclassic Help");
    pMenu->GetSubMenu(nMenus - 2)->GetMenuString(ID_MAP_CODE_WINDOW, item, MF_BYCOMMAND);
    EXPECT_EQ(item, "&Code Window");
    // The window layer's menu was read above; this reads the Qt menu bar that the user sees, which
    // must agree with it.
    QStringList bar;
    for (QAction* pAction : m_frame->GetMainWindow()->menuBar()->actions())
        bar << pAction->text();
    EXPECT_TRUE(bar.endsWith("&Help") && bar.contains("&Code")) << bar.join(",").toStdString();

    // The desktop's opener stands in for the browser: it adds what it was
    // handed to a file.
    const fs::path opened = m_dir / "opened.txt";
    const fs::path opener = m_dir / "opener.sh";
    // The temporary stream is closed at the end of this statement, so the script is complete on
    // disk before it is run. It appends, so each command adds one line.
    std::ofstream(opener) << "#!/bin/sh\nprintf '%s\\n' \"$1\" >> '" << opened.string() << "'\n";
    fs::permissions(opener, fs::perms::owner_all);
    ::setenv("SUITE_OPENER", opener.c_str(), 1);
    struct Case {
        UINT nCommand;
        const char* pszPage;
    };
    const Case cases[] = {{ID_HELP_PAGE, "/Help/mapwrightclassic.htm"}, {ID_HELP_API_PAGE, "/Help/mapapi.htm"}};
    size_t nLines = 0;
    for (const Case& c : cases) {
        Command(c.nCommand);
        // The opener runs as a process of its own, so the file is polled. Counting line ends
        // instead of file size means a line is read only once it is complete.
        ASSERT_TRUE(PumpUntil([&] {
            const std::string all = ReadAll(opened);
            return static_cast<size_t>(std::count(all.begin(), all.end(), '\n')) > nLines;
        })) << c.pszPage;
        ++nLines;
        std::string all = ReadAll(opened);
        // Without the final line end, the last remaining one stands just before the newest line;
        // with a single line there is none and the text is taken from 0.
        all.pop_back();
        const std::string last = all.substr(all.rfind('\n') == std::string::npos ? 0 : all.rfind('\n') + 1);
        EXPECT_EQ(last.substr(last.size() - std::strlen(c.pszPage)), c.pszPage) << last;
        // A match of rfind limited to position 0 means that the address begins with the scheme.
        EXPECT_EQ(last.rfind("file://", 0), 0u) << last;
    }
    EXPECT_EQ(m_boxes.GetCount(), 0);

    // No opener: one box.
    ::setenv("SUITE_OPENER", (m_dir / "no-such-opener").c_str(), 1);
    Command(ID_HELP_API_PAGE);
    ASSERT_EQ(m_boxes.GetCount(), 1);
    EXPECT_EQ(m_boxes.GetBoxes().back().text, DllLoadString(IDS_HELP_PAGE_FAILED));
}

} // namespace
} // namespace mapwrightclassic::apptests
