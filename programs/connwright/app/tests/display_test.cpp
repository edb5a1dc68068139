// The program on a real display of its own: on a private X server (Xvfb)
// the test starts the real `connwright`
// from an installation of its own against the stand-in console (a java
// process on 127.0.0.1) with a project's connector open, and types keys into
// it through the X server (xdotool), as a person does. The program's test
// fixture reports what the screen shows (the menu bar's titles, the modal box
// in front, the windows and their titles).
//
// The connector window's menus replace the main window's while it is open:
// File > Close is reached from the menu bar with the keys, and the main
// window's menus come back. While the "Save the changes?" box is open, the
// save key does nothing: the box stays the one in front, nothing is saved.
#include "connwrightconsoletest.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace {

using namespace cwtest;

class ConnwrightOnDisplay : public ConnwrightConsoleTest {
protected:
    ConnwrightOnDisplay() : ConnwrightConsoleTest("cwdisplay", true) {}
    void SetUp() override
    {
        ConnwrightConsoleTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        ASSERT_NO_FATAL_FAILURE(Start());
    }

    // The program with the project's connector Orders open, its main window
    // given the keyboard.
    void Start()
    {
        ASSERT_TRUE(StartProgram({"-jP", "-oOrders"}));
        ASSERT_TRUE(m_run.WaitForLine("openconnector\tP|Orders", kStartLimit)) << m_run.Stdout() << m_run.Text();
        const unsigned long main = m_pPerson->FindWindow("Connwright");
        ASSERT_NE(main, 0u);
        ASSERT_TRUE(m_pPerson->Focus(main));
    }
    bool Key(const std::string& keys)
    {
        const bool bDone = m_pPerson->Do({"key", "--delay", "80", keys});
        std::this_thread::sleep_for(milliseconds(50));
        return bDone;
    }
    std::vector<std::string> Ask(const std::string& command)
    {
        std::vector<std::string> lines;
        m_run.Ask(command, &lines, kStepLimit);
        return lines;
    }
    std::string Answer(const std::string& command, const std::string& kind) { return m_run.Answer(command, kind); }
    // The answer once it is the expected one (bounded); the last otherwise.
    std::string AnswerOnce(const std::string& command, const std::string& kind, const std::string& expected)
    {
        std::string answer;
        const auto deadline = Clock::now() + seconds(10);
        do {
            answer = Answer(command, kind);
            if (answer == expected)
                break;
            std::this_thread::sleep_for(milliseconds(200));
        } while (Clock::now() < deadline);
        return answer;
    }
    std::vector<std::string> Windows()
    {
        std::vector<std::string> windows;
        for (const std::string& line : Ask("windows"))
            if (line.rfind("window\t", 0) == 0)
                windows.push_back(line.substr(7, line.find('\t', 7) - 7));
        return windows;
    }
};

const std::string kFrameMenus = "&File\t&Help";
const std::string kConnectorMenus = "&File\t&Edit\t&Help";

// The connector window's menus while it is open: Close reached through the
// menu bar with the keys (Alt+F, C) closes it, and the main window's menus
// come back.
TEST_F(ConnwrightOnDisplay, TheConnectorWindowsMenusShowWhileItIsOpen)
{
    EXPECT_EQ(AnswerOnce("menubar", "menubar", kConnectorMenus), kConnectorMenus) << m_run.Text();
    ASSERT_EQ(Windows(), std::vector<std::string>{"HBX - Orders : P"});

    ASSERT_TRUE(Key("alt+f"));
    ASSERT_TRUE(Key("c"));
    const auto deadline = Clock::now() + kStepLimit;
    while (!Windows().empty() && Clock::now() < deadline)
        std::this_thread::sleep_for(milliseconds(200));
    EXPECT_TRUE(Windows().empty()) << "File > Close did not close the connector window\n" << m_run.Text();
    EXPECT_EQ(AnswerOnce("menubar", "menubar", kFrameMenus), kFrameMenus);
}

// While the close question is open, Ctrl+S is the box's key, not the
// window's behind it: the box stays in front (no file dialog comes), and
// Escape answers it with Cancel, leaving the connector open and unsaved.
TEST_F(ConnwrightOnDisplay, TheSaveKeyDoesNothingWhileTheCloseQuestionIsOpen)
{
    // The values a save requires, and a changed one: a save would go on.
    Ask("stdvalue AdminQueueName admin.queue");
    Ask("stdvalue AgentURL http://127.0.0.1/agent");
    Ask("stdvalue PollFrequency 20000");
    ASSERT_EQ(Windows(), std::vector<std::string>{"HBX - Orders* : P"}) << m_run.Text();
    // A window narrower than the screen, at its left edge.
    Ask("normal 0 0 700 600");
    // The close question, through the window's File > Close (or, while its
    // menus do not show, the main window's close command).
    ASSERT_TRUE(Key("alt+f"));
    ASSERT_TRUE(Key("c"));
    std::string box = AnswerOnce("modal", "modal", "none");
    for (int nTry = 0; nTry < 50 && box == "none"; ++nTry) {
        std::this_thread::sleep_for(milliseconds(200));
        box = Answer("modal", "modal");
    }
    ASSERT_NE(box, "none") << "no close question\n" << m_run.Text();
    // The box lies over the window that asks, inside its width.
    struct Place {
        int x = 0, y = 0, cx = 0, cy = 0;
    };
    std::vector<Place> places;
    for (unsigned long window : m_pPerson->Windows("Connwright")) {
        Place at;
        if (m_pPerson->Geometry(window, at.x, at.y, at.cx, at.cy))
            places.push_back(at);
    }
    ASSERT_GE(places.size(), 2u) << "the main window and the box";
    std::sort(places.begin(), places.end(), [](const Place& a, const Place& b) { return a.cx * a.cy < b.cx * b.cy; });
    const Place& question = places.front();
    const Place& main = places.back();
    EXPECT_GE(question.x, main.x);
    EXPECT_LE(question.x + question.cx, main.x + main.cx) << "the box runs past the window's right edge";
    EXPECT_GE(question.y, main.y);
    EXPECT_LE(question.y + question.cy, main.y + main.cy);

    ASSERT_TRUE(Key("ctrl+s"));
    std::this_thread::sleep_for(milliseconds(1000));
    EXPECT_EQ(Answer("modal", "modal"), box) << "the save key reached the window under the box";
    ASSERT_TRUE(Key("Escape"));
    // Whatever came in front goes; the connector stays open and unsaved.
    for (int nTry = 0; nTry < 3 && Answer("modal", "modal") != "none"; ++nTry)
        Key("Escape");
    EXPECT_EQ(AnswerOnce("modal", "modal", "none"), "none");
    EXPECT_EQ(Windows(), std::vector<std::string>{"HBX - Orders* : P"});
    EXPECT_EQ(m_console->Command("journal").find("objectModified"), std::string::npos);
}

} // namespace
