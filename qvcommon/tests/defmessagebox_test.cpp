// The suite's message box: which buttons each options word gives, what Enter
// and Escape answer, the check box, wrapping; and the self-closing box.
#include <qvcommon2/defmessagebox.h>

#include "windowpicture.h"

#include <afx/afxwin.h>
#include <afx/cmodalscript.h>
#include <afx/msgboxscript.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QKeyEvent>
#include <QImage>
#include <QMessageBox>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

namespace {

// The ids of the box's buttons from left to right.
std::vector<int> ButtonIdsLeftToRight(CWnd& box)
{
    std::vector<std::pair<int, int>> found;
    for (int id = CDefMessageBox::kFirstButtonId + 1; id <= CDefMessageBox::kFirstButtonId + 18; ++id) {
        if (CWnd* button = box.GetDlgItem(id)) {
            CRect rect;
            button->GetWindowRect(&rect);
            found.emplace_back(rect.left, id);
        }
    }
    std::sort(found.begin(), found.end());
    std::vector<int> ids;
    for (const auto& f : found)
        ids.push_back(f.second);
    return ids;
}

void PressEscape(CWnd& box)
{
    QKeyEvent press(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QApplication::sendEvent(box.GetWidget(), &press);
}

void PressEnter(CWnd& box)
{
    box.SendMessage(WM_COMMAND, IDOK, 0);
}

struct OptionsCase {
    unsigned options;
    std::vector<int> buttons; // control ids, left to right
    int enter;                // the answer of Enter (the default button), 0 without one
    int escape;               // the answer of Escape, 0 when it does nothing
    bool icon;                // an icon control is shown
};

class DefMessageBoxOptions : public testing::TestWithParam<OptionsCase> {};

TEST_P(DefMessageBoxOptions, GiveTheSetsButtonsDefaultAndEscape)
{
    const OptionsCase& c = GetParam();
    std::vector<int> ids;
    bool icon = false;
    bool closable = true;
    CModalScript script;
    script.NextDialog().Do([&](CWnd& box) {
        ids = ButtonIdsLeftToRight(box);
        CWnd* pIcon = box.GetDlgItem(CDefMessageBox::kIconId);
        icon = pIcon != nullptr;
        closable = box.GetWidget()->windowFlags().testFlag(Qt::WindowCloseButtonHint);
    });
    script.NextDialog().Do(PressEnter);
    script.NextDialog().Do(PressEscape);
    DMessageBox("Go on?", nullptr, "Question", nullptr, c.options);
    EXPECT_EQ(ids, c.buttons);
    EXPECT_EQ(icon, c.icon);
    EXPECT_EQ(DMessageBox("Go on?", nullptr, "Question", nullptr, c.options), c.enter);
    EXPECT_EQ(DMessageBox("Go on?", nullptr, "Question", nullptr, c.options), c.escape);
    // The close box is there exactly when Escape answers.
    EXPECT_EQ(closable, c.escape != 0);
}

INSTANTIATE_TEST_SUITE_P(Table, DefMessageBoxOptions,
                         testing::Values(
                             // Yes and No with the question icon, Yes the default; no Cancel, so Escape does nothing.
                             OptionsCase{4 + 0x20, {1030, 1031}, IDYES, 0, true},
                             // Yes, yes to all, No, no to all, Cancel; Escape answers Cancel.
                             OptionsCase{7, {1030, 1036, 1031, 1037, 1026}, IDYES, IDCANCEL, false},
                             // OK only: Escape does nothing.
                             OptionsCase{0, {1025}, IDOK, 0, false},
                             // Default at the second position: No.
                             OptionsCase{3 + 0x100 + 0x30, {1030, 1031, 1026}, IDNO, IDCANCEL, true},
                             OptionsCase{2, {1027, 1028, 1029}, IDABORT, 0, false},
                             OptionsCase{6 + 0x200, {1026, 1028, 1035}, 11, IDCANCEL, false},
                             OptionsCase{8 + 0x300, {1038, 1039, 1031, 1026}, IDCANCEL, IDCANCEL, false},
                             OptionsCase{9, {1040, 1039, 1031, 1026}, 16, IDCANCEL, false},
                             OptionsCase{10 + 0x200, {1028, 1041, 1042}, 18, 0, false},
                             OptionsCase{12 + 0x300, {1030, 1036, 1031, 1026}, IDCANCEL, IDCANCEL, false},
                             // A default position past the set: Enter presses nothing.
                             OptionsCase{5 + 0x500, {1028, 1026}, 0, IDCANCEL, false},
                             // Set numbers past the table ask with OK alone.
                             OptionsCase{13, {1025}, IDOK, 0, false}, OptionsCase{15, {1025}, IDOK, 0, false},
                             // Icon bits without a system icon keep no icon control.
                             OptionsCase{1 + 0x50, {1025, 1026}, IDOK, IDCANCEL, false}));

TEST(DefMessageBox, CheckStateComesBackThroughThePointer)
{
    CModalScript script;
    script.NextDialog().Check(CDefMessageBox::kCheckId, 1).Press(1031);
    script.NextDialog().Press(1030);
    int def = 42;
    EXPECT_EQ(DMessageBox("Replace the map?", "Do this for all maps", "Save", &def, 4), IDNO);
    EXPECT_EQ(def, 1);
    def = 42;
    EXPECT_EQ(DMessageBox("Replace the map?", "", "Save", &def, 4), IDYES);
    EXPECT_EQ(def, 0);
}

TEST(DefMessageBox, LongTextWrapsWithinHalfTheScreenAndIconBitsKeepTheirMargin)
{
    const std::string text(2000, 'w');
    CRect textRect, boxRect;
    int lineHeight = 0;
    CModalScript script;
    script.NextDialog().Do([&](CWnd& box) {
        box.GetDlgItem(CDefMessageBox::kTextId)->GetWindowRect(&textRect);
        box.ScreenToClient(&textRect);
        box.GetClientRect(&boxRect);
    });
    script.NextDialog().Do([&](CWnd& box) {
        CRect r;
        box.GetDlgItem(CDefMessageBox::kTextId)->GetWindowRect(&r);
        lineHeight = r.Height();
    });
    DMessageBox(text.c_str(), nullptr, "Wide", nullptr, 0x50);
    DMessageBox("w", nullptr, "Wide", nullptr, 0x50);

    const int W = GetSystemMetrics(SM_CXSCREEN), F = GetSystemMetrics(SM_CXFRAME);
    const int L1 = W / 2 - 2 * F - 26;
    EXPECT_EQ(textRect.Width(), L1);
    ASSERT_GT(lineHeight, 0);
    EXPECT_GT(textRect.Height(), lineHeight);
    EXPECT_EQ(textRect.Height() % lineHeight, 0);
    // The icon's margin of 46 pixels is kept though no icon is shown.
    EXPECT_GE(textRect.left, 46 + 13);
    EXPECT_LE(boxRect.Width(), W / 2 + 46 + 26);
}

// Whatever the buttons, icon and texts, the box sizes itself to hold them:
// every control lies inside its client area and every text fits its control.
struct LayoutCase {
    unsigned options;
    std::string text;
    std::string defText;
};

std::string VeryLongText()
{
    std::string text = "The connector configuration could not be saved because the server rejected one of its "
                       "properties.";
    for (int i = 0; i < 8; ++i)
        text += " Check the property values, the agent settings and the delivery transport of the connector "
                "before you try again.";
    return text;
}

void PrintTo(const LayoutCase& c, std::ostream* os)
{
    *os << "options 0x" << std::hex << c.options << std::dec << ", text \"" << c.text.substr(0, 40)
        << (c.text.size() > 40 ? "...\"" : "\"") << ", check box \"" << c.defText << "\"";
}

class DefMessageBoxLayout : public testing::TestWithParam<LayoutCase> {};

TEST_P(DefMessageBoxLayout, EveryControlLiesInsideTheBoxAndEveryTextFits)
{
    const LayoutCase& c = GetParam();
    QRect client;
    bool fixed = false;
    std::vector<windowpicture::Control> controls;
    CModalScript script;
    script.NextDialog().Do([&](CWnd& box) {
        client = box.GetWidget()->rect();
        fixed = box.GetWidget()->minimumSize() == box.GetWidget()->maximumSize();
        controls = windowpicture::Controls(box.GetWidget());
    });
    int count = 0;
    CDefMessageBox::GetButtonSet(static_cast<int>(c.options & 0x0F), count);
    DMessageBox(c.text.c_str(), c.defText.c_str(), "Layout", nullptr, c.options);

    // A person cannot drag the box to another size.
    EXPECT_TRUE(fixed);
    int buttons = 0;
    for (const windowpicture::Control& control : controls) {
        buttons += control.kind == "button";
        EXPECT_TRUE(client.contains(control.rect))
            << "control " << control.id << " at " << control.rect.x() << "," << control.rect.y() << " "
            << control.rect.width() << "x" << control.rect.height() << " lies outside the box's client area "
            << client.width() << "x" << client.height();
        EXPECT_TRUE(control.textFits) << "the text of control " << control.id << " is cut";
        if (control.id == CDefMessageBox::kIconId) {
            EXPECT_TRUE(control.hasPicture) << "the icon is blank";
        }
    }
    EXPECT_EQ(buttons, count);
}

INSTANTIATE_TEST_SUITE_P(
    Table, DefMessageBoxLayout,
    testing::Values(
        // Five buttons, a question over two lines, the check box and an icon.
        LayoutCase{7 | 0x30,
                   "The map Orders has changed since it was opened.\nDo you want to replace the copy on the server?",
                   "Do this for all maps"},
        // A message that wraps over many lines, with a check box and the stop icon.
        LayoutCase{7 | 0x10, VeryLongText(), "Do not ask again"}, LayoutCase{4 | 0x20, "Go on?", ""},
        LayoutCase{0 | 0x40, "Saved.", ""},
        LayoutCase{8 | 0x300, "Line one\nLine two\nLine three", "Apply to the others"},
        LayoutCase{12 | 0x20,
                   "A question whose words, once wrapped at half the width of the screen, leave a gap at the "
                   "end of each line because the next word does not fit there, taking more lines.",
                   ""},
        LayoutCase{2, "Abort, retry or ignore?", "Remember"}));

// On a real X server (a private Xvfb), the picture of the box with five
// buttons, an icon, a two-line question and the check box shows them all.
TEST(DefMessageBoxPicture, OnARealDisplayShowsEveryButtonTheIconAndTheWholeText)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString png = dir.filePath("box.png");
    QProcess process;
    process.start(ON_XVFB, {QV_MSGBOX_PICTURE, "--out", png, "--options", "0x37", "--text",
                            "The map Orders has changed since it was opened.\nDo you want to replace the copy on "
                            "the server?",
                            "--deftext", "Do this for all maps", "--caption", "Save"});
    ASSERT_TRUE(process.waitForFinished(60000)) << "the picture was not taken within a minute";
    if (process.exitCode() == 77)
        GTEST_SKIP() << "Xvfb is not installed (Debian package xvfb)";
    ASSERT_EQ(process.exitCode(), 0) << process.readAllStandardError().constData();

    const QImage image(png);
    ASSERT_FALSE(image.isNull());
    const QColor background = image.pixelColor(image.width() - 2, image.height() - 2);
    // How many pixels of an area differ from the background.
    const auto drawn = [&](const QRect& area) {
        int count = 0;
        for (int y = area.top(); y <= area.bottom(); ++y)
            for (int x = area.left(); x <= area.right(); ++x)
                count += image.pixelColor(x, y) != background;
        return count;
    };
    const std::vector<windowpicture::Control> controls = windowpicture::ReadListing(png + ".txt");
    int buttons = 0;
    bool text = false;
    bool icon = false;
    for (const windowpicture::Control& c : controls) {
        ASSERT_TRUE(image.rect().contains(c.rect)) << "control " << c.id << " is outside the picture";
        EXPECT_TRUE(c.textFits) << "the text of control " << c.id << " is cut";
        EXPECT_GT(drawn(c.rect), 10) << "control " << c.id << " shows nothing";
        buttons += c.kind == "button";
        if (c.id == CDefMessageBox::kTextId) {
            text = true;
            // The second line of the question is drawn too.
            EXPECT_GT(drawn(c.rect.adjusted(0, c.rect.height() / 2, 0, 0)), 10);
        }
        if (c.id == CDefMessageBox::kIconId) {
            icon = true;
            EXPECT_TRUE(c.hasPicture);
            EXPECT_GT(drawn(c.rect), c.rect.width() * c.rect.height() / 4) << "the icon is blank";
        }
    }
    EXPECT_EQ(buttons, 5);
    EXPECT_TRUE(text);
    EXPECT_TRUE(icon);
}

// The self-closing box runs a real box (not a scripted one): the time runs out.
class TimedMessageBoxTest : public testing::Test {
protected:
    void SetUp() override { m_previous = AfxSetMessageBoxHandler(AfxQtMessageBoxHandler); }
    void TearDown() override { AfxSetMessageBoxHandler(m_previous); }
    MessageBoxHandler m_previous;
};

TEST_F(TimedMessageBoxTest, TimesOutWithZeroAndTheProgramKeepsRunning)
{
    QElapsedTimer clock;
    clock.start();
    EXPECT_EQ(TimedMessageBox(nullptr, "Saved.", "Info", MB_YESNO, 150), 0);
    EXPECT_GE(clock.elapsed(), 140);
    EXPECT_LT(clock.elapsed(), 5000);

    // No quit is left behind: a loop started now runs until its own end.
    bool ranToItsEnd = false;
    QEventLoop loop;
    QTimer::singleShot(100, &loop, [&] {
        ranToItsEnd = true;
        loop.quit();
    });
    QTimer::singleShot(3000, &loop, &QEventLoop::quit);
    loop.exec();
    EXPECT_TRUE(ranToItsEnd);
}

TEST_F(TimedMessageBoxTest, AnAnswerBeforeTheTimeIsReturned)
{
    QTimer::singleShot(50, [] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget()))
            box->button(QMessageBox::No)->click();
    });
    EXPECT_EQ(TimedMessageBox(nullptr, "Keep it?", "Question", MB_YESNO, 10000), IDNO);
}

TEST_F(TimedMessageBoxTest, AQuitAskedForWhileTheBoxIsOpenIsKept)
{
    // The program asks to quit while the box is up; that quit must still
    // reach the program's loop after the box timed out.
    int exitCode = -1;
    QTimer::singleShot(0, [&] {
        QTimer::singleShot(30, [] { PostQuitMessage(0); });
        TimedMessageBox(nullptr, "Closing soon.", "Info", MB_OK, 200);
    });
    // A guard that ends the loop when the quit got lost; it dies with the test.
    QTimer guard;
    guard.setSingleShot(true);
    QObject::connect(&guard, &QTimer::timeout, [] { QCoreApplication::exit(7); });
    guard.start(5000);
    exitCode = QCoreApplication::exec();
    EXPECT_EQ(exitCode, 0);
}

} // namespace
