// CHyperLink: text and address exchange when attached, underline modes,
// sizing to the text, colours, opening only allowed addresses, error texts.
#include <utils/hyperlink.h>

#include <afx/cstatic.h>
#include <afx/cwnd.h>
#include <afx/msgboxscript.h>
#include <afx/winstyles.h>
#include <win/process.h>

#include <QCursor>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

namespace {

// Checks CHyperLink on real static controls, from attaching to opening an address. A static is
// created first, its handle is detached, and SubclassWindow hands it to the link; at that moment
// the link exchanges text and address and shrinks to its text. For opening, SUITE_OPENER names a
// shell script that appends its arguments to a log, and the tests read back what was launched.
// Message boxes are caught by CMessageBoxScript, so error reports can be compared as text.
class HyperLinkTest : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(parent.CreateEx(0, nullptr, "p", WS_OVERLAPPEDWINDOW, 0, 0, 400, 200, nullptr, nullptr));
    }
    // A static control of the dialog, then the link attached to it.
    void Attach(CHyperLink& link, const char* text, DWORD style, const CRect& rect)
    {
        ASSERT_TRUE(label.Create(text, WS_CHILD | WS_VISIBLE | style, rect, &parent, 1001));
        // Detach ends the label's hold on the window. Without it two objects would claim one
        // handle, and the label's destructor would destroy the link's window.
        const HWND h = label.Detach();
        ASSERT_TRUE(link.SubclassWindow(h));
    }
    CRect RectOf(CWnd& wnd)
    {
        CRect r;
        wnd.GetWindowRect(&r);
        // Turns screen coordinates into the parent's client coordinates, so results compare
        // directly with the rectangles given at creation.
        parent.ScreenToClient(&r);
        return r;
    }
    CWnd parent;
    CStatic label;
};

TEST_F(HyperLinkTest, EmptyTextShowsTheAddressAndEmptyAddressTakesTheText)
{
    CHyperLink link;
    // Set before attaching, because the empty text is replaced by the address during
    // SubclassWindow.
    link.SetURL("https://example.org/a");
    Attach(link, "", SS_LEFT, CRect(10, 10, 300, 30));
    CString text;
    link.GetWindowText(text);
    EXPECT_STREQ(text, "https://example.org/a");
    // A static without SS_NOTIFY sends its parent no STN_CLICKED, so the link would not react to
    // clicks.
    EXPECT_NE(link.GetStyle() & SS_NOTIFY, 0u);
    EXPECT_NE(link.GetLinkCursor(), nullptr);

    CHyperLink other;
    CStatic second;
    ASSERT_TRUE(second.Create("mailto:a@example.org", WS_CHILD | WS_VISIBLE, CRect(0, 40, 300, 60), &parent, 1002));
    ASSERT_TRUE(other.SubclassWindow(second.Detach()));
    EXPECT_STREQ(other.GetURL(), "mailto:a@example.org");
}

TEST_F(HyperLinkTest, UnderlineModesAndColours)
{
    CHyperLink link;
    Attach(link, "link", SS_LEFT, CRect(10, 10, 300, 30));
    LOGFONT lf{};
    auto underlined = [&] {
        link.GetFont()->GetLogFont(&lf);
        return lf.lfUnderline != 0;
    };
    QCursor::setPos(-1000, -1000); // the timer finds the mouse outside
    EXPECT_FALSE(underlined()) << "mode -1, not hovering";
    // The message alone starts the hovering; the real cursor is still far outside, which lets the
    // next timer message end it.
    link.SendMessage(WM_MOUSEMOVE, 0, 0);
    EXPECT_TRUE(link.GetHovering());
    EXPECT_TRUE(underlined()) << "mode -1 while hovering";
    EXPECT_EQ(link.GetTextColour(), RGB(255, 0, 0));
    link.SendMessage(WM_TIMER, 100, 0); // the mouse is far away
    EXPECT_FALSE(link.GetHovering());
    EXPECT_FALSE(underlined());
    link.SetUnderline(1);
    EXPECT_TRUE(underlined());
    link.SendMessage(WM_MOUSEMOVE, 0, 0);
    link.SendMessage(WM_TIMER, 100, 0);
    EXPECT_TRUE(underlined()) << "mode 1 stays underlined after the mouse leaves";
    link.SetUnderline(0);
    link.SendMessage(WM_MOUSEMOVE, 0, 0);
    EXPECT_FALSE(underlined()) << "mode 0 never";
    // Ends the hovering again, since the hover colour would otherwise hide the link colour checked
    // next.
    link.SendMessage(WM_TIMER, 100, 0);

    EXPECT_EQ(link.GetTextColour(), RGB(0, 0, 238));
    link.SetVisited(TRUE);
    EXPECT_EQ(link.GetTextColour(), RGB(85, 26, 139));
    link.SetColours(RGB(1, 2, 3), RGB(4, 5, 6));
    // Only two colours were passed, so the hover colour falls back to the system's highlight
    // colour. The link is still marked visited, hence the second colour below.
    EXPECT_EQ(link.GetHoverColour(), ::GetSysColor(COLOR_HIGHLIGHT));
    EXPECT_EQ(link.GetTextColour(), RGB(4, 5, 6));
}

TEST_F(HyperLinkTest, SizesToItsTextKeepingItsAlignment)
{
    CHyperLink left;
    Attach(left, "text", SS_LEFT, CRect(10, 10, 310, 30));
    const CRect l = RectOf(left);
    EXPECT_EQ(l.left, 10);
    // The control was created 300 wide (310 - 10) and must have shrunk with its left edge in
    // place.
    EXPECT_LT(l.Width(), 300);
    EXPECT_GT(l.Width(), 0);

    CHyperLink right;
    CStatic r;
    ASSERT_TRUE(r.Create("text", WS_CHILD | WS_VISIBLE | SS_RIGHT, CRect(10, 40, 310, 60), &parent, 1003));
    ASSERT_TRUE(right.SubclassWindow(r.Detach()));
    // With SS_RIGHT the right edge stays and the left one moves; the same text gives the same
    // width as above.
    EXPECT_EQ(RectOf(right).right, 310);
    EXPECT_EQ(RectOf(right).Width(), l.Width());

    CHyperLink centre;
    CStatic c;
    ASSERT_TRUE(c.Create("text", WS_CHILD | WS_VISIBLE | SS_CENTER, CRect(10, 70, 310, 90), &parent, 1004));
    ASSERT_TRUE(centre.SubclassWindow(c.Detach()));
    const CRect cr = RectOf(centre);
    // 320 is 10 + 310, twice the original centre. An odd remainder cannot be split evenly: a width
    // of 25 leaves 275, so the edges could be 147 and 172 with a sum of 319.
    EXPECT_LE(std::abs((cr.left + cr.right) - 320), 1) << "keeps its centre";
}

// Puts a recording script in place of the opener for each test and removes the setting afterwards,
// since the environment belongs to the whole process.
class OpenerTest : public testing::Test {
protected:
    void SetUp() override
    {
        const char* tmp = std::getenv("TMPDIR");
        dir = std::filesystem::path(tmp ? tmp : "/tmp") / "hyperlink-opener";
        std::filesystem::create_directories(dir);
        log = dir / "opened.txt";
        // Opened waits for the log to exist, so a log left by an earlier run would be taken for
        // the new result.
        std::filesystem::remove(log);
        const auto script = dir / "opener.sh";
        // printf repeats its format for each argument, giving one line per argument. An address
        // split at a space would show up as two lines. The temporary stream closes at the end of
        // the statement, before the script can be run.
        std::ofstream(script) << "#!/bin/sh\nprintf '%s\\n' \"$@\" >> '" << log.string() << "'\n";
        std::filesystem::permissions(script, std::filesystem::perms::owner_all);
        setenv("SUITE_OPENER", script.c_str(), 1);
    }
    void TearDown() override { unsetenv("SUITE_OPENER"); }
    std::string Opened()
    {
        // Waits up to 200 x 10 ms for the opener, which runs as a separate process. The shell
        // creates the file before printf writes to it, so a short extra pause follows. If no log
        // appears, the result is an empty string.
        for (int i = 0; i < 200 && !std::filesystem::exists(log); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        std::ifstream in(log);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    std::filesystem::path dir;
    std::filesystem::path log;
};

TEST_F(OpenerTest, OnlyWebMailAndFileAddressesAreOpenedAsOneArgument)
{
    struct Case {
        const char* url;
        bool opens;
    };
    // The scheme is compared without regard to case, and an address without a scheme is refused. A
    // line break is refused even behind an allowed scheme, while spaces, ';' and "$(id)" reach the
    // opener unchanged.
    const Case cases[] = {
        {"https://example.org/a b;$(id)", true},
        {"HTTP://example.org", true},
        {"mailto:someone@example.org?subject=x y", true},
        {"file:///tmp/x", true},
        {"javascript:alert(1)", false},
        {"ftp://example.org", false},
        {"example.org", false},
        {"https://example.org/\nsecond", false},
        {"", false},
    };
    for (const Case& c : cases) {
        std::filesystem::remove(log);
        const auto result = reinterpret_cast<INT_PTR>(CHyperLink::GotoURL(c.url, SW_SHOW));
        // Follows the ShellExecute convention: a result above 32 means success, anything lower is
        // an error code.
        EXPECT_EQ(result > 32, c.opens) << c.url;
        if (c.opens) {
            EXPECT_EQ(Opened(), std::string(c.url) + "\n") << "the address is one argument, untouched";
        }
    }
}

TEST_F(OpenerTest, ClickVisitsOrReports)
{
    CWnd parent;
    ASSERT_TRUE(parent.CreateEx(0, nullptr, "p", WS_OVERLAPPEDWINDOW, 0, 0, 400, 200, nullptr, nullptr));
    CStatic label;
    ASSERT_TRUE(label.Create("link", WS_CHILD | WS_VISIBLE, CRect(0, 0, 100, 20), &parent, 1001));
    CHyperLink link;
    ASSERT_TRUE(link.SubclassWindow(label.Detach()));
    link.SetURL("https://example.org/");
    CMessageBoxScript boxes;
    // Sends what a clicked static sends to its parent. The parent is a plain CWnd without a
    // handler for it, so the message has to be reflected back to the link.
    parent.SendMessage(WM_COMMAND, MAKEWPARAM(1001, STN_CLICKED), reinterpret_cast<LPARAM>(link.m_hWnd));
    EXPECT_TRUE(link.GetVisited());
    EXPECT_EQ(boxes.GetCount(), 0);

    link.SetURL("gopher://example.org/");
    parent.SendMessage(WM_COMMAND, MAKEWPARAM(1001, STN_CLICKED), reinterpret_cast<LPARAM>(link.m_hWnd));
    // The earlier click had set the visited state; after the new address and its failed opening it
    // must be FALSE.
    EXPECT_FALSE(link.GetVisited());
    ASSERT_EQ(boxes.GetCount(), 1);
    EXPECT_EQ(boxes.GetBoxes()[0].text,
              "Unable to open hyperlink:\n\nThe operating system denied\naccess to the specified file.");
}

TEST(HyperLinkErrors, TextsOfTheCodes)
{
    EXPECT_STREQ(CHyperLink::ErrorText(26), "A sharing violation occurred. ");
    // A code without a text of its own falls back to a sentence that contains the number.
    EXPECT_STREQ(CHyperLink::ErrorText(4), "Unknown Error (4) occurred.");
    EXPECT_STREQ(CHyperLink::ErrorText(31), "There is no application associated\nwith the given filename extension.");
    CMessageBoxScript boxes;
    CHyperLink::ReportError(4);
    ASSERT_EQ(boxes.GetCount(), 1);
    EXPECT_EQ(boxes.GetBoxes()[0].text, "Unable to open hyperlink:\n\nUnknown Error (4) occurred.");
    EXPECT_NE(boxes.GetBoxes()[0].type & MB_ICONEXCLAMATION, 0u);
}

} // namespace
