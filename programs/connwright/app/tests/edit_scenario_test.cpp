// A person edits a project's connector with the keyboard and mouse while
// the console stops answering for a while: the real `connwright` binary,
// started from an installation of its own with -jP -oOrders on a private X
// server (Xvfb), against the stand-in console (a java process on 127.0.0.1
// serving this folder's fixture projects); every action is an X input event
// (xdotool), the program's test fixture only reports what the screen shows.
// Connwright in project mode talks to the console alone (no integration
// server), so the console is what stops.
//
// The standard values are typed into the grid's value cells and saved with
// File > Save to Project: the project's file has them and the console
// records objectModified. The console's process is then stopped (SIGSTOP)
// while the person changes a value again: the window takes the typing and
// keeps answering. The console resumed (SIGCONT), the same save writes the
// change made while it was stopped, and the program closes leaving no
// process behind.
#include "connwrightconsoletest.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace {

using namespace cwtest;

class ConnwrightEditScenario : public ConnwrightConsoleTest {
protected:
    ConnwrightEditScenario() : ConnwrightConsoleTest("cwedit", true) {}

    struct Row {
        std::string value;
        int x = 0; // the middle of its value cell on the screen
        int y = 0;
    };
    // The row of the active window's standard grid with that name.
    bool StandardRow(const std::string& name, Row& row)
    {
        std::vector<std::string> lines;
        if (!m_run.Ask("stdrows", &lines))
            return false;
        for (const std::string& line : lines) {
            std::vector<std::string> fields;
            std::istringstream in(line);
            for (std::string field; std::getline(in, field, '\t');)
                fields.push_back(field);
            if (fields.size() == 6 && fields[0] == "stdrow" && fields[1] == name) {
                row.value = fields[2];
                std::istringstream(fields[5]) >> row.x >> row.y;
                return row.x > 0 && row.y > 0;
            }
        }
        return false;
    }
    // Clicks the value cell of the named row and types the text, then Return;
    // the grid shows the value (bounded).
    void TypeValue(const std::string& name, const std::string& text)
    {
        Row row;
        ASSERT_TRUE(StandardRow(name, row)) << "no row " << name << "\n" << m_run.Text();
        ASSERT_TRUE(m_pPerson->Click(row.x, row.y));
        ASSERT_TRUE(m_pPerson->Key("ctrl+a"));
        ASSERT_TRUE(m_pPerson->Type(text));
        ASSERT_TRUE(m_pPerson->Key("Return"));
        const auto deadline = Clock::now() + seconds(10);
        while ((!StandardRow(name, row) || row.value != text) && Clock::now() < deadline)
            std::this_thread::sleep_for(milliseconds(200));
        ASSERT_EQ(row.value, text) << "the typing did not reach " << name;
    }
    // The connector window's title as the fixture lists it.
    std::string ConnectorTitle()
    {
        const std::string window = m_run.Answer("windows", "window");
        return window.substr(0, window.find('\t'));
    }
    // The title once it is the expected one (bounded); the last otherwise.
    std::string TitleOnce(const std::string& expected)
    {
        std::string title = ConnectorTitle();
        for (int nTry = 0; nTry < 75 && title != expected; ++nTry) {
            std::this_thread::sleep_for(milliseconds(200));
            title = ConnectorTitle();
        }
        return title;
    }
    // File > Save to Project with the keyboard.
    void SaveToProject()
    {
        ASSERT_NO_FATAL_FAILURE(FocusMain());
        ASSERT_TRUE(m_pPerson->Key("alt+f"));
        std::this_thread::sleep_for(milliseconds(300));
        ASSERT_TRUE(m_pPerson->Key("r"));
    }
    void FocusMain()
    {
        const unsigned long main = m_pPerson->FindWindow("Connwright");
        ASSERT_NE(main, 0u) << "no main window on the display";
        ASSERT_TRUE(m_pPerson->Focus(main));
    }
    std::string Saved() const { return ReadText((m_root / "P/connectors/Orders.cfg").string()); }
    size_t Modifications() const
    {
        const std::string journal = m_console->Command("journal");
        size_t n = 0;
        for (size_t at = journal.find("objectModified"); at != std::string::npos;
             at = journal.find("objectModified", at + 1))
            ++n;
        return n;
    }
};

TEST_F(ConnwrightEditScenario, AnEditMadeWhileTheConsoleIsStoppedIsSavedOnceItResumes)
{
    ASSERT_TRUE(StartProgram({"-jP", "-oOrders"}));
    ASSERT_TRUE(m_run.WaitForLine("openconnector\tP|Orders", kStartLimit)) << m_run.Stdout() << m_run.Text();
    ASSERT_NO_FATAL_FAILURE(FocusMain());
    ASSERT_EQ(TitleOnce("HBX - Orders : P"), "HBX - Orders : P") << m_run.Text();

    // The values a save requires, and a changed one, typed into the grid.
    ASSERT_NO_FATAL_FAILURE(TypeValue("AdminQueueName", "admin.queue"));
    ASSERT_NO_FATAL_FAILURE(TypeValue("AgentURL", "http://127.0.0.1/agent"));
    ASSERT_NO_FATAL_FAILURE(TypeValue("PollFrequency", "20000"));
    ASSERT_EQ(ConnectorTitle(), "HBX - Orders* : P") << m_run.Text();
    m_run.Ask("shot " + std::string(std::getenv("TMPDIR")) + "/edit-typed.png");

    // Saved into the project: the file has the values, the console heard it.
    const size_t nBefore = Modifications();
    ASSERT_NO_FATAL_FAILURE(SaveToProject());
    ASSERT_EQ(TitleOnce("HBX - Orders : P"), "HBX - Orders : P") << m_run.Text();
    std::string saved = Saved();
    EXPECT_EQ(StandardValueIn(saved, "PollFrequency"), "20000") << saved;
    EXPECT_EQ(StandardValueIn(saved, "AgentURL"), "http://127.0.0.1/agent");
    EXPECT_EQ(StandardValueIn(saved, "AdminQueueName"), "admin.queue");
    EXPECT_EQ(Modifications(), nBefore + 1);
    EXPECT_EQ(m_run.Text().find("box\t"), std::string::npos) << m_run.Text();

    // Stopped: the window takes the person's typing and keeps answering.
    ASSERT_TRUE(m_console->Pause());
    ASSERT_NO_FATAL_FAILURE(FocusMain());
    ASSERT_NO_FATAL_FAILURE(TypeValue("PollFrequency", "30000"));
    EXPECT_TRUE(m_run.Ask("windows", nullptr, milliseconds(2000))) << "no answer while the console is stopped";
    EXPECT_EQ(ConnectorTitle(), "HBX - Orders* : P");
    m_run.Ask("shot " + std::string(std::getenv("TMPDIR")) + "/edit-stopped.png");
    EXPECT_EQ(StandardValueIn(Saved(), "PollFrequency"), "20000");

    // Resumed: the same save writes the change made while it was stopped.
    ASSERT_TRUE(m_console->Resume());
    std::this_thread::sleep_for(milliseconds(500));
    ASSERT_NO_FATAL_FAILURE(SaveToProject());
    EXPECT_EQ(TitleOnce("HBX - Orders : P"), "HBX - Orders : P") << m_run.Text();
    saved = Saved();
    EXPECT_EQ(StandardValueIn(saved, "PollFrequency"), "30000")
        << "the edit made while the console was stopped is lost";
    EXPECT_EQ(StandardValueIn(saved, "AgentURL"), "http://127.0.0.1/agent");
    EXPECT_EQ(Modifications(), nBefore + 2);

    // File > Exit: the program ends by itself, nothing of it is left.
    ASSERT_NO_FATAL_FAILURE(FocusMain());
    ASSERT_TRUE(m_pPerson->Key("alt+f"));
    std::this_thread::sleep_for(milliseconds(300));
    ASSERT_TRUE(m_pPerson->Key("x"));
    EXPECT_EQ(m_run.WaitForExitCode(kStepLimit), 0) << m_run.Stdout();
    EXPECT_EQ(m_run.ProcessesLeft(), 0);
}

} // namespace
