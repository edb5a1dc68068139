// The rich edit control and view: text and selection in character
// positions, character formats, find, and streaming plain text and RTF in
// and out, with a reader that survives malformed RTF.
#include "uitestutil.h"

#include <afx/crichedit.h>

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTextEdit>

#include <cstring>
#include <string>

#include <gtest/gtest.h>

namespace {

// A rich edit control inside a host window. The parent is declared first, so it is constructed
// before the control and destroyed after it.
struct RichEdit {
    CWnd parent;
    CRichEditCtrl edit;
    // Uses EXPECT_ rather than ASSERT_, because a fatal assertion returns from the function and
    // can't be used in a constructor. A failed creation is recorded, but the test body still runs.
    RichEdit()
    {
        EXPECT_TRUE(parent.CreateEx(0, nullptr, "host", WS_POPUP, 0, 0, 300, 200, nullptr, nullptr));
        EXPECT_TRUE(edit.Create(WS_CHILD | WS_VISIBLE | ES_MULTILINE, CRect(0, 0, 300, 200), &parent, 1001));
    }
};

// Stream callbacks over a std::string: reading takes from it, writing appends.
struct Stream {
    // For reading, bytes is the source and read is the offset of the next byte to hand out. For
    // writing, bytes collects the output and read stays unused.
    std::string bytes;
    size_t read = 0;
    LONG chunk = 7; // small, so the control calls back many times
};

// Hands over the smallest of what the control asks for, the chunk size and what is left. Once all
// is read it delivers 0 bytes with a return value of 0, which means the end of the stream and not
// an error. A source of 25 bytes goes out as 7, 7, 7 and 4.
DWORD ReadCallback(DWORD_PTR cookie, LPBYTE buffer, LONG cb, LONG* pcb)
{
    auto* s = reinterpret_cast<Stream*>(cookie);
    const size_t n =
        std::min<size_t>({static_cast<size_t>(cb), static_cast<size_t>(s->chunk), s->bytes.size() - s->read});
    std::memcpy(buffer, s->bytes.data() + s->read, n);
    s->read += n;
    *pcb = static_cast<LONG>(n);
    return 0;
}

// May take less than it is offered and says so through pcb. The collected output is complete only
// if the control offers the remainder again, so the tests that compare output also check that.
DWORD WriteCallback(DWORD_PTR cookie, LPBYTE buffer, LONG cb, LONG* pcb)
{
    auto* s = reinterpret_cast<Stream*>(cookie);
    const LONG n = std::min(cb, s->chunk);
    s->bytes.append(reinterpret_cast<const char*>(buffer), static_cast<size_t>(n));
    *pcb = n;
    return 0;
}

// The stream lives on the stack and its address travels as the cookie, which works because
// StreamIn calls back before it returns. The result is what StreamIn returns; a caller that cares
// about failure passes error to get dwError.
long In(CRichEditCtrl& edit, int format, const std::string& bytes, DWORD* error = nullptr)
{
    Stream s{bytes};
    EDITSTREAM es{reinterpret_cast<DWORD_PTR>(&s), 0, ReadCallback};
    const long n = edit.StreamIn(format, es);
    if (error)
        *error = es.dwError;
    return n;
}

std::string Out(CRichEditCtrl& edit, int format)
{
    Stream s;
    EDITSTREAM es{reinterpret_cast<DWORD_PTR>(&s), 0, WriteCallback};
    edit.StreamOut(format, es);
    return s.bytes;
}

// Characters of a text in the control, where "\r\n" is one paragraph break.
size_t FromWindowsLength(const std::string& text)
{
    // Skips a '\r' that a '\n' follows and counts every other byte, so "counter;\r\nreturn" has 16
    // bytes but gives 15. A character of several UTF-8 bytes would count more than once, so it
    // suits ASCII text.
    size_t n = 0;
    for (size_t i = 0; i < text.size(); ++i)
        n += !(text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n');
    return n;
}

// Reads the format by selecting the range, and leaves that selection behind: a test that depends
// on the selection must set it again afterwards. In the result, dwMask has the bits of the
// attributes that are the same over the whole range.
CHARFORMAT2 FormatAt(CRichEditCtrl& edit, long start, long end)
{
    edit.SetSel(start, end);
    CHARFORMAT2 cf{};
    cf.cbSize = sizeof(cf);
    edit.GetSelectionCharFormat(cf);
    return cf;
}

TEST(RichEdit, PositionsSelectionAndLines)
{
    RichEdit r;
    r.edit.SetWindowText("first line\r\nsecond\r\nthird");
    EXPECT_EQ(r.edit.GetTextLength(), 23) << "a paragraph break counts one";
    EXPECT_EQ(r.edit.GetLineCount(), 3);
    EXPECT_EQ(r.edit.LineIndex(2), 18);
    EXPECT_EQ(r.edit.LineFromChar(12), 1);
    EXPECT_EQ(r.edit.LineLength(12), 6);
    // Zeroed beforehand, so the string comparison finds a terminator whether or not GetLine writes
    // one after the six characters it reports.
    char line[16] = {};
    EXPECT_EQ(r.edit.GetLine(1, line, sizeof(line)), 6);
    EXPECT_STREQ(line, "second");
    // Positions 6 to 13 take "line", the break at 10 and "se". The selected text shows the break
    // as a single '\r', while the window text further down shows it as "\r\n".
    r.edit.SetSel(6, 13);
    EXPECT_EQ(r.edit.GetSelText(), CString("line\rse"));
    r.edit.ReplaceSel("L\r\nS");
    CString text;
    r.edit.GetWindowText(text);
    EXPECT_EQ(text, CString("first L\r\nScond\r\nthird"));
    long start = 0, end = 0;
    // An end of -1 stands for the end of the text, and GetSel gives back the real position rather
    // than -1.
    r.edit.SetSel(3, -1);
    r.edit.GetSel(start, end);
    EXPECT_EQ(start, 3);
    EXPECT_EQ(end, r.edit.GetTextLength());
}

TEST(RichEdit, LineScrollGoesByTheLinesAsTheTextLaysThemOut)
{
    RichEdit r;
    // The first visible line depends on the layout, so the host is shown before the control is
    // scrolled.
    r.parent.ShowWindow(SW_SHOW);
    CString text;
    for (int i = 0; i < 100; ++i)
        text += "line\r\n";
    r.edit.SetWindowText(text);
    // A default font much larger than the window's.
    CHARFORMAT cf{};
    cf.cbSize = sizeof(cf);
    cf.dwMask = CFM_SIZE;
    // Heights are in twips, twenty to a point, so 480 is 24 points. Scrolling that reckoned with
    // the height of the window's own font would stop at the wrong line.
    cf.yHeight = 480;
    r.edit.SetDefaultCharFormat(cf);
    r.edit.LineScroll(40);
    EXPECT_EQ(r.edit.GetFirstVisibleLine(), 40);
    r.edit.LineScroll(-30);
    EXPECT_EQ(r.edit.GetFirstVisibleLine(), 10);
    r.edit.LineScroll(-30);
    EXPECT_EQ(r.edit.GetFirstVisibleLine(), 0);
}

TEST(RichEdit, SelectionFormatsAndMixedMasks)
{
    RichEdit r;
    r.edit.SetWindowText("keyword plain");
    CHARFORMAT cf{};
    cf.cbSize = sizeof(cf);
    // dwMask names the members that count. All four attributes are set in one call here; later
    // calls with a smaller mask must leave the others alone.
    cf.dwMask = CFM_COLOR | CFM_BOLD | CFM_SIZE | CFM_FACE;
    cf.dwEffects = CFE_BOLD;
    cf.crTextColor = RGB(0, 0, 255);
    cf.yHeight = 240;
    std::strcpy(cf.szFaceName, "Courier New");
    r.edit.SetSel(0, 7);
    ASSERT_TRUE(r.edit.SetSelectionCharFormat(cf));

    const CHARFORMAT2 keyword = FormatAt(r.edit, 0, 7);
    EXPECT_TRUE(keyword.dwMask & CFM_BOLD);
    EXPECT_TRUE(keyword.dwEffects & CFE_BOLD);
    EXPECT_EQ(keyword.crTextColor, RGB(0, 0, 255));
    // A colour set explicitly must clear the automatic colour flag, or crTextColor would have no
    // meaning. The untouched word below still has the flag.
    EXPECT_FALSE(keyword.dwEffects & CFE_AUTOCOLOR);
    EXPECT_EQ(keyword.yHeight, 240);
    EXPECT_STREQ(keyword.szFaceName, "Courier New");

    const CHARFORMAT2 plain = FormatAt(r.edit, 8, 13);
    EXPECT_FALSE(plain.dwEffects & CFE_BOLD);
    EXPECT_TRUE(plain.dwEffects & CFE_AUTOCOLOR);

    // The range 5 to 10 covers "rd", the space and "pl", so it spans formatted and unformatted
    // text. Attributes that differ lose their mask bit, and one that is the same throughout keeps
    // it.
    const CHARFORMAT2 mixed = FormatAt(r.edit, 5, 10);
    EXPECT_FALSE(mixed.dwMask & CFM_BOLD) << "bold differs across the selection";
    EXPECT_FALSE(mixed.dwMask & CFM_COLOR);
    EXPECT_TRUE(mixed.dwMask & CFM_ITALIC) << "italic is the same";

    // Switching only bold off keeps the colour.
    CHARFORMAT off{};
    off.cbSize = sizeof(off);
    // A mask bit without the matching effect bit means "switch off", whereas an attribute missing
    // from the mask means "leave as it is".
    off.dwMask = CFM_BOLD;
    r.edit.SetSel(0, 7);
    r.edit.SetSelectionCharFormat(off);
    const CHARFORMAT2 after = FormatAt(r.edit, 0, 7);
    EXPECT_FALSE(after.dwEffects & CFE_BOLD);
    EXPECT_EQ(after.crTextColor, RGB(0, 0, 255));

    CHARFORMAT def{};
    def.cbSize = sizeof(def);
    def.dwMask = CFM_SIZE;
    def.yHeight = 200;
    ASSERT_TRUE(r.edit.SetDefaultCharFormat(def));
    CHARFORMAT got{};
    got.cbSize = sizeof(got);
    r.edit.GetDefaultCharFormat(got);
    EXPECT_EQ(got.yHeight, 200);

    // A run's own weight shows over a default format that names the weight.
    CHARFORMAT normal{};
    normal.cbSize = sizeof(normal);
    // The mask names bold while the effects stay zero, so this default format says explicitly "not
    // bold". That is the case in which a default could wrongly win over a run's own weight.
    normal.dwMask = CFM_BOLD | CFM_FACE;
    std::strcpy(normal.szFaceName, "Courier New");
    ASSERT_TRUE(r.edit.SetDefaultCharFormat(normal));
    CHARFORMAT bold{};
    bold.cbSize = sizeof(bold);
    bold.dwMask = CFM_BOLD;
    bold.dwEffects = CFE_BOLD;
    r.edit.SetSel(8, 13);
    r.edit.SetSelectionCharFormat(bold);
    EXPECT_TRUE(FormatAt(r.edit, 8, 13).dwEffects & CFE_BOLD);
    EXPECT_FALSE(FormatAt(r.edit, 0, 7).dwEffects & CFE_BOLD);
}

TEST(RichEdit, FindForwardsBackwardsWholeWordsAndCase)
{
    RichEdit r;
    r.edit.SetWindowText("int count; Count = counter;\r\nreturn count;");
    struct Case {
        DWORD flags;
        CHARRANGE range;
        const char* text;
        long expected;
    };
    // Positions in the text: "count" 4, "Count" 11, "counter" 19, the break 27, "return" 28 and
    // the last "count" 35. Without FR_DOWN the search runs backwards from cpMin, and cpMax is then
    // the lower limit. From 34 down to 0 it finds 19, but with a limit of 20 that match is out of
    // range.
    const Case cases[] = {
        {FR_DOWN, {0, -1}, "count", 4},
        {FR_DOWN | FR_MATCHCASE, {5, -1}, "Count", 11},
        {FR_DOWN | FR_MATCHCASE, {5, -1}, "count", 19},
        {FR_DOWN | FR_MATCHCASE | FR_WHOLEWORD, {5, -1}, "count", 35},
        {FR_DOWN, {0, 20}, "counter", -1}, // the match would end past cpMax
        {FR_DOWN, {0, -1}, "nothing", -1},
        {0, {41, 0}, "count", 35},                    // backwards from cpMin
        {FR_MATCHCASE, {34, 0}, "count", 19},         // the one before
        {FR_MATCHCASE, {34, 20}, "count", -1},        // not below cpMax
        {FR_DOWN, {0, -1}, "counter;\r\nreturn", 19}, // across a paragraph
    };
    for (const Case& c : cases) {
        FINDTEXTEX find{c.range, c.text, {0, 0}};
        EXPECT_EQ(r.edit.FindText(c.flags, &find), c.expected) << c.text << " flags " << c.flags;
        // The range found is checked only for a match. It is measured in the control's positions,
        // where the needle's "\r\n" takes one.
        if (c.expected >= 0) {
            EXPECT_EQ(find.chrgText.cpMax - find.chrgText.cpMin, static_cast<LONG>(FromWindowsLength(c.text)));
        }
    }
}

TEST(RichEdit, PlainTextStreamsInAndOutInChunks)
{
    RichEdit r;
    const std::string text = "line one\r\nl\xc3\xadne two\r\n\tend";
    // The 25 bytes make 22 characters: the accented letter has two bytes and each of the two
    // breaks counts one. Chunks of 7 also split the input at places that have nothing to do with
    // lines.
    EXPECT_EQ(In(r.edit, SF_TEXT, text), 22);
    EXPECT_EQ(r.edit.GetLineCount(), 3);
    EXPECT_FALSE(r.edit.GetModify()) << "streaming the whole text in starts unmodified";
    EXPECT_EQ(Out(r.edit, SF_TEXT), text);
    r.edit.SetSel(5, 8);
    EXPECT_EQ(Out(r.edit, SF_TEXT | SFF_SELECTION), "one");
    // With SFF_SELECTION the incoming text replaces the selected "one" and the rest stays. The
    // result counts the four characters streamed in, not the whole text.
    EXPECT_EQ(In(r.edit, SF_TEXT | SFF_SELECTION, "ONE!"), 4);
    EXPECT_EQ(Out(r.edit, SF_TEXT).substr(0, 10), "line ONE!\r");
}

TEST(RichEdit, RtfStreamsInWithFormatsAndRoundTrips)
{
    RichEdit r;
    const std::string rtf =
        "{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl{\\f0\\fnil\\fcharset0 Arial;}{\\f1\\fmodern Courier New;}}"
        "{\\colortbl ;\\red0\\green0\\blue255;\\red0\\green128\\blue0;}"
        "{\\*\\generator Some Editor 1.0;}{\\info{\\author someone}}"
        "\\viewkind4\\uc1\\pard\\f0\\fs20 plain {\\b bold} {\\i\\cf1 blue italic}\\par\n"
        "{\\f1\\fs28\\ul mono}\\tab caf\\'e9 \\u8364? na\\u239\\'efve {\\strike gone}\\par\n"
        "{\\pict\\wmetafile8 0a0b0c{\\nested 1}} braces \\{ \\} \\\\ end}";
    EXPECT_GT(In(r.edit, SF_RTF, rtf), 0);
    CString text;
    r.edit.GetWindowText(text);
    EXPECT_EQ(
        text,
        CString("plain bold blue italic\r\nmono\tcaf\xc3\xa9 \xe2\x82\xac na\xc3\xafve gone\r\n braces { } \\ end"));
    struct Expect {
        long start, end;
        DWORD effects;  // CFE_ bits that must be on; the others of bold/italic/underline/strike off
        COLORREF color; // CLR_NONE: automatic
        LONG twips;
        const char* face;
    };
    // Ranges follow from the text above: "blue italic" is 11 to 22, the break sits at 22, "mono"
    // is 23 to 27, and "gone" starts at 41 after the tab, "café", the euro sign and "naïve".
    const Expect expects[] = {
        {0, 5, 0, CLR_NONE, 200, "Arial"},
        {6, 10, CFE_BOLD, CLR_NONE, 200, "Arial"},
        {11, 22, CFE_ITALIC, RGB(0, 0, 255), 200, "Arial"},
        {23, 27, CFE_UNDERLINE, CLR_NONE, 280, "Courier New"},
        {41, 45, CFE_STRIKEOUT, CLR_NONE, 200, "Arial"},
    };
    // Shared by the original and the round-tripped copy, so both are held to the same table.
    // Masking the four effects means that an extra one fails the test as well as a missing one.
    const auto check = [&](CRichEditCtrl& edit) {
        for (const Expect& e : expects) {
            const CHARFORMAT2 cf = FormatAt(edit, e.start, e.end);
            SCOPED_TRACE(e.start);
            EXPECT_EQ(cf.dwEffects & (CFE_BOLD | CFE_ITALIC | CFE_UNDERLINE | CFE_STRIKEOUT), e.effects);
            if (e.color == CLR_NONE)
                EXPECT_TRUE(cf.dwEffects & CFE_AUTOCOLOR);
            else
                EXPECT_EQ(cf.crTextColor, e.color);
            EXPECT_EQ(cf.yHeight, e.twips);
            EXPECT_STREQ(cf.szFaceName, e.face);
        }
    };
    check(r.edit);

    // What the control writes, it reads back the same.
    const std::string written = Out(r.edit, SF_RTF);
    // Searching backwards from position 0 can match only at the very start, so this is a test for
    // a prefix.
    EXPECT_EQ(written.rfind("{\\rtf1", 0), 0u);
    RichEdit copy;
    EXPECT_GT(In(copy.edit, SF_RTF, written), 0);
    CString copied;
    copy.edit.GetWindowText(copied);
    EXPECT_EQ(copied, text);
    check(copy.edit);
}

TEST(RichEdit, MalformedRtfNeverHurts)
{
    struct Case {
        const char* name;
        std::string rtf;
        bool accepted;
        const char* text; // the text afterwards
    };
    // Two depths on either side of the reader's limit: 100000 nested groups must be refused, and
    // 50 must be read normally.
    const std::string deep = "{\\rtf1 " + std::string(100000, '{') + "x" + std::string(100000, '}') + "}";
    const std::string fine = "{\\rtf1 " + std::string(50, '{') + "x" + std::string(50, '}') + "}";
    const Case cases[] = {
        {"nesting too deep is refused", deep, false, "before"},
        {"nesting within bounds", fine, true, "x"},
        {"unclosed groups", "{\\rtf1 {\\b open {\\i more", true, "open more"},
        {"extra closing braces", "{\\rtf1 a}}}} b", true, "a"},
        {"truncated escapes", "{\\rtf1 x\\'4", true, "x"},
        {"huge numbers", "{\\rtf1 \\fs99999999999999999999 big\\cf-5 \\f77777777777 \\u99999999999 z}", true,
         "big\xef\xbf\xbf"},
        {"overlong control word", "{\\rtf1 \\" + std::string(5000, 'a') + " tail}", true, "tail"},
        {"unknown destinations", "{\\rtf1 {\\*\\unknown {deep {deeper}} text} shown}", true, " shown"},
        {"a backslash at the end", "{\\rtf1 end\\", true, "end"},
        {"binary noise", std::string("{\\rtf1 \x01\x02\xff\x80 ok}", 15), true, "\x01\x02\xc3\xbf\xe2\x82\xac ok"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RichEdit r;
        // Old text makes the outcomes distinguishable: a refused stream must leave "before" in
        // place, and an accepted one must replace it.
        r.edit.SetWindowText("before");
        DWORD error = 0;
        In(r.edit, SF_RTF, c.rtf, &error);
        EXPECT_EQ(error == 0, c.accepted);
        CString text;
        r.edit.GetWindowText(text);
        EXPECT_EQ(text, CString(c.text));
    }
}

// A parent that colours the text each time it changes, as a syntax-colouring
// window does: red, with the last character blue.
class CColouringParent : public CWnd {
public:
    CRichEditCtrl* m_pEdit = nullptr;
    // Counts the notifications that led to a colouring; those that arrive while the colouring is
    // under way are not counted.
    int m_nChanges = 0;

protected:
    afx_msg void OnChange()
    {
        // Its own colouring changes the text's formats, which notifies again.
        if (m_bColouring)
            return;
        // Must be set before the first format change below, since the notifications come back into
        // this handler while it is still running.
        m_bColouring = true;
        ++m_nChanges;
        // The user's selection is remembered here and put back at the end, because formats are
        // applied by selecting. Without that, the next insertion would replace whatever was
        // coloured last.
        long start = 0, end = 0;
        m_pEdit->GetSel(start, end);
        const long length = m_pEdit->GetTextLength();
        CHARFORMAT cf{};
        cf.cbSize = sizeof(cf);
        cf.dwMask = CFM_COLOR;
        cf.crTextColor = RGB(255, 0, 0);
        // For "one two", with length 7, this makes 0 to 6 red, and the second selection makes 6 to
        // 7 blue.
        m_pEdit->SetSel(0, length - 1);
        m_pEdit->SetSelectionCharFormat(cf);
        cf.crTextColor = RGB(0, 0, 255);
        m_pEdit->SetSel(length - 1, length);
        m_pEdit->SetSelectionCharFormat(cf);
        m_pEdit->SetSel(start, end);
        m_bColouring = false;
    }
    DECLARE_MESSAGE_MAP()

private:
    bool m_bColouring = false;
};

BEGIN_MESSAGE_MAP(CColouringParent, CWnd)
    ON_EN_CHANGE(1001, OnChange)
END_MESSAGE_MAP()

TEST(RichEdit, UndoAndRedoGoByEditsOfTheTextWithTheFormatsSetAfterThem)
{
    CColouringParent parent;
    ASSERT_TRUE(parent.CreateEx(0, nullptr, "host", WS_POPUP, 0, 0, 300, 200, nullptr, nullptr));
    CRichEditCtrl edit;
    ASSERT_TRUE(edit.Create(WS_CHILD | WS_VISIBLE | ES_MULTILINE, CRect(0, 0, 300, 200), &parent, 1001));
    // The handler uses this pointer, so it is set before the event mask turns change notifications
    // on.
    parent.m_pEdit = &edit;
    edit.SetEventMask(ENM_CHANGE);
    // TRUE makes the replacement undoable. The two calls are two separate steps, and each is
    // followed by the parent's colouring.
    edit.ReplaceSel("one", TRUE);
    edit.ReplaceSel(" two", TRUE);
    EXPECT_EQ(FormatAt(edit, 0, 6).crTextColor, RGB(255, 0, 0));
    EXPECT_EQ(FormatAt(edit, 6, 7).crTextColor, RGB(0, 0, 255));
    // FormatAt moved the selection while checking the colours, so the caret is put back at the end
    // before undoing.
    edit.SetSel(7, 7);

    const auto text = [&edit] {
        CString t;
        edit.GetWindowText(t);
        return std::string(t.GetString());
    };
    // Each undo takes back one edit of the text, never only its colouring,
    // and the parent hears of it.
    const int changes = parent.m_nChanges;
    ASSERT_TRUE(edit.Undo());
    EXPECT_EQ(text(), "one");
    // Greater than, not an exact count, because the test only needs the parent to have been told
    // of the undo.
    EXPECT_GT(parent.m_nChanges, changes);
    EXPECT_EQ(FormatAt(edit, 0, 2).crTextColor, RGB(255, 0, 0));
    EXPECT_EQ(FormatAt(edit, 2, 3).crTextColor, RGB(0, 0, 255));
    ASSERT_TRUE(edit.Undo());
    EXPECT_EQ(text(), "");
    // Two edits, two undos, and nothing left: the colourings made in between must not count as
    // steps of their own.
    EXPECT_FALSE(edit.CanUndo());
    EXPECT_FALSE(edit.Undo());
    // Redo brings them back with their colours, also from the keyboard.
    ASSERT_TRUE(edit.Redo());
    EXPECT_EQ(text(), "one");
    EXPECT_EQ(FormatAt(edit, 2, 3).crTextColor, RGB(0, 0, 255));
    QTest::keyClick(edit.GetWidget(), Qt::Key_Y, Qt::ControlModifier);
    EXPECT_EQ(text(), "one two");
    // The "e" of "one" was blue while it was the last character. With " two" back it has to be red
    // again, so redo must restore the colours of the longer text.
    EXPECT_EQ(FormatAt(edit, 2, 3).crTextColor, RGB(255, 0, 0));
    EXPECT_EQ(FormatAt(edit, 6, 7).crTextColor, RGB(0, 0, 255));
    EXPECT_FALSE(edit.CanRedo());
    QTest::keyClick(edit.GetWidget(), Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(text(), "one");
    parent.DestroyWindow();
}

TEST(RichEdit, ReadOnlyMovesAndSelectsByKeyboardButTakesNoTyping)
{
    RichEdit r;
    r.edit.SetWindowText("abc");
    r.edit.SetReadOnly(TRUE);
    r.edit.SetSel(0, 0);
    QWidget* widget = r.edit.GetWidget();
    // Keys go straight to the Qt widget, past the control's own methods, so the test goes through
    // the same key handling as a user's typing.
    widget->setFocus();
    QTest::keyClick(widget, Qt::Key_Right);
    long start = 0, end = 0;
    r.edit.GetSel(start, end);
    EXPECT_EQ(start, 1);
    QTest::keyClick(widget, Qt::Key_Right, Qt::ShiftModifier);
    r.edit.GetSel(start, end);
    EXPECT_EQ(start, 1);
    EXPECT_EQ(end, 2);
    // Position 1 to 2 is still selected here, so either key would change the text if it were let
    // through: X would replace the "b" and Backspace would delete it.
    QTest::keyClick(widget, Qt::Key_X);
    QTest::keyClick(widget, Qt::Key_Backspace);
    CString text;
    r.edit.GetWindowText(text);
    EXPECT_EQ(text, CString("abc"));
    // The same control takes typing again once the state is cleared, which shows that the keys
    // were refused because of read-only and not for lack of focus.
    r.edit.SetReadOnly(FALSE);
    r.edit.SetSel(3, 3);
    QTest::keyClick(widget, Qt::Key_D);
    r.edit.GetWindowText(text);
    EXPECT_EQ(text, CString("abcd"));
}

TEST(RichEditView, IsARichEditControlThatFinds)
{
    CWnd parent;
    ASSERT_TRUE(parent.CreateEx(0, nullptr, "host", WS_POPUP, 0, 0, 300, 200, nullptr, nullptr));
    // Created through its runtime class, as a framework creates views, and therefore on the heap,
    // which suits an object that deletes itself when its window is destroyed.
    auto* view = static_cast<CRichEditView*>(RUNTIME_CLASS(CRichEditView)->CreateObject());
    ASSERT_NE(view, nullptr);
    ASSERT_TRUE(view->Create(nullptr, "", WS_CHILD | WS_VISIBLE, CRect(0, 0, 300, 200), &parent, 1, nullptr));
    ASSERT_NE(qobject_cast<QTextEdit*>(view->GetWidget()), nullptr);
    CRichEditCtrl& ctrl = view->GetRichEditCtrl();
    ctrl.SetWindowText("alpha beta alpha");
    ctrl.SetSel(0, 0);
    EXPECT_TRUE(view->FindText("alpha", TRUE, TRUE, TRUE));
    long start = 0, end = 0;
    ctrl.GetSel(start, end);
    EXPECT_EQ(start, 0);
    // The first match is selected now, so the same call has to move on from it: it goes to 11
    // instead of finding 0 again.
    EXPECT_TRUE(view->FindText("alpha", TRUE, TRUE, TRUE));
    ctrl.GetSel(start, end);
    EXPECT_EQ(start, 11);
    EXPECT_FALSE(view->FindText("gamma"));
    EXPECT_EQ(view->GetTextLength(), 16);
    view->DestroyWindow(); // the view deletes itself
}

// A rich edit view counting the searches that found nothing.
class CCountingFindView : public CRichEditView {
public:
    int m_nNotFound = 0;
    // Replaces the base class's reaction to a failed search, so the tests can count such searches.
    void OnTextNotFound(LPCTSTR) override { ++m_nNotFound; }
};

TEST(RichEditView, ReplaceAllFindNextAndReplaceSelection)
{
    struct Case {
        const char* text;
        const char* find;
        const char* replace;
        BOOL matchCase;
        BOOL wholeWord;
        long selStart; // where the replacing starts
        const char* result;
        // In the first row the replacement contains the search text, so the search must go on
        // behind what was inserted or it would never finish. In the row starting at 1, the match
        // at 0 lies before the selection and stays. The count stays 0 when something was replaced,
        // even though the last search finds nothing more.
        int notFound;
    } const cases[] = {
        {"alpha beta alpha", "alpha", "alphaalpha", TRUE, FALSE, 0, "alphaalpha beta alphaalpha", 0},
        {"Alpha alpha", "alpha", "x", TRUE, FALSE, 0, "Alpha x", 0},
        {"Alpha alpha", "alpha", "x", FALSE, FALSE, 0, "x x", 0},
        {"alphabet alpha", "alpha", "x", TRUE, TRUE, 0, "alphabet x", 0},
        {"alpha alpha", "alpha", "", TRUE, FALSE, 1, "alpha ", 0}, // from the selection on
        {"alpha", "gamma", "x", TRUE, FALSE, 0, "alpha", 1},
    };
    CWnd parent;
    ASSERT_TRUE(parent.CreateEx(0, nullptr, "host", WS_POPUP, 0, 0, 300, 200, nullptr, nullptr));
    // One view serves all the rows, so the text, the selection and the counter are set anew in the
    // loop. It is allocated with new because DestroyWindow at the end deletes it.
    auto* view = new CCountingFindView;
    ASSERT_TRUE(view->Create(nullptr, "", WS_CHILD | WS_VISIBLE, CRect(0, 0, 300, 200), &parent, 1, nullptr));
    CRichEditCtrl& ctrl = view->GetRichEditCtrl();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text + std::string(" / ") + c.find);
        ctrl.SetWindowText(c.text);
        ctrl.SetSel(c.selStart, c.selStart);
        view->m_nNotFound = 0;
        view->OnReplaceAll(c.find, c.replace, c.matchCase, c.wholeWord);
        CString text;
        ctrl.GetWindowText(text);
        EXPECT_EQ(text, CString(c.result));
        EXPECT_EQ(view->m_nNotFound, c.notFound);
    }

    // Replacing the selection replaces it only when it is a match, then finds the next.
    ctrl.SetWindowText("one two one");
    ctrl.SetSel(0, 3);
    view->OnReplaceSel("one", TRUE, TRUE, FALSE, "1");
    CString text;
    ctrl.GetWindowText(text);
    EXPECT_EQ(text, CString("1 two one"));
    long start = 0, end = 0;
    ctrl.GetSel(start, end);
    // After the replacement the text is "1 two one", where the remaining "one" runs from 6 to 9.
    EXPECT_EQ(start, 6);
    EXPECT_EQ(end, 9);
    ctrl.SetSel(2, 5); // "two" is no match
    view->OnReplaceSel("one", TRUE, TRUE, FALSE, "1");
    ctrl.GetWindowText(text);
    EXPECT_EQ(text, CString("1 two one"));
    view->m_nNotFound = 0;
    view->OnFindNext("three", TRUE, TRUE, FALSE);
    EXPECT_EQ(view->m_nNotFound, 1);
    view->DestroyWindow();
}

// The find and replace dialogs: modeless, one for the view, their buttons
// doing the view's find and replace.
TEST(RichEditView, FindAndReplaceDialogsActOnTheView)
{
    CWnd parent;
    ASSERT_TRUE(parent.CreateEx(0, nullptr, "host", WS_POPUP, 0, 0, 300, 200, nullptr, nullptr));
    auto* view = new CCountingFindView;
    ASSERT_TRUE(view->Create(nullptr, "", WS_CHILD | WS_VISIBLE, CRect(0, 0, 300, 200), &parent, 1, nullptr));
    CRichEditCtrl& ctrl = view->GetRichEditCtrl();
    ctrl.SetWindowText("one two one two");
    // Looks the dialog up by object name among the visible top-level widgets and gives null if
    // there is none. Visibility counts because a closed dialog may still exist for a while.
    const auto dialog = [] {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->objectName() == QStringLiteral("afxFindReplace") && w->isVisible())
                return w;
        return static_cast<QWidget*>(nullptr);
    };

    // Find starts with the selected text and selects the next match.
    ctrl.SetSel(4, 7);
    view->OnEditFind();
    QWidget* find = dialog();
    ASSERT_NE(find, nullptr);
    EXPECT_EQ(find->findChild<QLineEdit*>("findWhat")->text(), QStringLiteral("two"));
    EXPECT_EQ(find->findChild<QLineEdit*>("replaceWith"), nullptr);
    find->findChild<QPushButton*>("findNext")->click();
    long start = 0, end = 0;
    ctrl.GetSel(start, end);
    EXPECT_EQ(start, 12);
    find->findChild<QRadioButton*>("up")->setChecked(true);
    find->findChild<QPushButton*>("findNext")->click();
    ctrl.GetSel(start, end);
    EXPECT_EQ(start, 4) << "upwards";
    find->findChild<QLineEdit*>("findWhat")->setText("three");
    find->findChild<QPushButton*>("findNext")->click();
    EXPECT_EQ(view->m_nNotFound, 1);
    find->findChild<QLineEdit*>("findWhat")->clear();
    EXPECT_FALSE(find->findChild<QPushButton*>("findNext")->isEnabled());

    // Replace takes the find dialog's place.
    view->OnEditReplace();
    QWidget* replace = dialog();
    ASSERT_NE(replace, nullptr);
    EXPECT_NE(replace->findChild<QLineEdit*>("replaceWith"), nullptr);
    // Lets pending events run, so that a find dialog still on its way out can't be confused with
    // the replace dialog.
    PumpUntil([&] { return dialog() == replace; });
    replace->findChild<QLineEdit*>("findWhat")->setText("one");
    replace->findChild<QLineEdit*>("replaceWith")->setText("1");
    // The selected "one" is a match for the new search text, so the button replaces it and moves
    // on to the next one, now at 6.
    ctrl.SetSel(0, 3);
    replace->findChild<QPushButton*>("replace")->click();
    CString text;
    ctrl.GetWindowText(text);
    EXPECT_STREQ(text, "1 two one two");
    ctrl.GetSel(start, end);
    EXPECT_EQ(start, 6) << "the next match is selected";
    replace->findChild<QPushButton*>("replaceAll")->click();
    ctrl.GetWindowText(text);
    EXPECT_STREQ(text, "1 two 1 two");
    // Repeat finds the last text again.
    ctrl.SetWindowText("one one");
    ctrl.SetSel(0, 0);
    view->OnEditRepeat();
    ctrl.GetSel(start, end);
    EXPECT_EQ(start, 0);
    EXPECT_EQ(end, 3);
    replace->findChild<QPushButton*>("cancel")->click();
    // Closing may need the event loop, so the test waits for the dialog to disappear, and doesn't
    // use the replace pointer again.
    EXPECT_TRUE(PumpUntil([&] { return dialog() == nullptr; }));
    view->DestroyWindow();
}

} // namespace
