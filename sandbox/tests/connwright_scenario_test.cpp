// Connwright as a person gets it from ./run.sh connwright: the launcher
// (suite-sandbox --program connwright) starts the Naming Service, the
// simulated integration server and the stand-in console on a state folder of
// the test's own, seeded from the tree's sample, then Connwright on this
// test's private X server (Xvfb), working in the project Sample with its
// connector OrderFeed open. Every action is an X input event (xdotool); the
// program's test fixture only reports what the screen shows, and what the
// services are is read from the launcher's info file alone.
//
// A standard value typed into the grid is saved to the project while the
// integration server is stopped (SIGSTOP; Connwright in project mode needs
// the console alone). A second value is typed while the console is stopped:
// the results bar says within seconds that the console does not answer, the
// window keeps answering and keeps the edit, and once the console answers
// again the same save writes it. File > Exit ends Connwright, and the
// launcher ends by itself with nothing it started left.
#include "scenariofixture.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <regex>
#include <sstream>
#include <string>
#include <sys/types.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

using namespace testsupport;
using namespace sandboxtest;
namespace fs = std::filesystem;

constexpr auto kStartLimit = seconds(120);
// How soon the console's watch tells that the console fell silent or
// answers again (it asks once a second and calls it silent after 2.25 s).
constexpr auto kWatchLimit = seconds(12);

// The value of a standard property in a connector file's text.
std::string StandardValueIn(const std::string& text, const std::string& name)
{
    const std::regex property("<tns:name>" + name +
                              "</tns:name>\\s*<tns:type>[^<]*</tns:type>\\s*<tns:value[^>]*>([^<]*)<");
    std::smatch match;
    return std::regex_search(text, match, property) ? match[1].str() : std::string("<missing>");
}

class SandboxConnwrightScenario : public SandboxScenario {
protected:
    SandboxConnwrightScenario()
        : SandboxScenario({"connwright", "CONNWRIGHT", "Connwright", "/tmp/cwsbx-", "1280x1024x24"})
    {}

    bool StartLauncher() { return SandboxScenario::StartLauncher({"--tool", m_bin + "/connwright"}); }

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
    // Clicks the value cell of the named row, types the text over its value
    // and presses Return; the grid shows it (bounded).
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
    // An item of the File menu by its underlined letter.
    void FileMenu(const std::string& letter)
    {
        ASSERT_NO_FATAL_FAILURE(FocusMain());
        ASSERT_TRUE(m_pPerson->Key("alt+f"));
        std::this_thread::sleep_for(milliseconds(300));
        ASSERT_TRUE(m_pPerson->Key(letter));
    }
    std::string Saved() const { return ReadText(m_state + "/console/Sample/connectors/OrderFeed.cfg"); }
};

TEST_F(SandboxConnwrightScenario, EditsAreSavedThroughAStoppedServerAndAStoppedConsole)
{
    ASSERT_TRUE(StartLauncher());
    ASSERT_TRUE(m_run.WaitForLine("openconnector\tSample|OrderFeed", kStartLimit)) << m_run.Text() << m_run.Stdout();

    // What the launcher started, from its info file.
    std::map<std::string, std::string> info = Info();
    for (int nTry = 0; nTry < 100 && info.count("tool") == 0; ++nTry) {
        std::this_thread::sleep_for(milliseconds(100));
        info = Info();
    }
    std::map<std::string, pid_t> services;
    for (const char* pszKey : {"names", "server", "console", "tool"}) {
        ASSERT_EQ(info.count(pszKey), 1u) << pszKey << "\n" << ReadText(m_state + "/sandbox.info");
        services[pszKey] = static_cast<pid_t>(std::stol(info.at(pszKey)));
        EXPECT_EQ(::kill(services[pszKey], 0), 0) << pszKey << " is not running";
    }
    EXPECT_EQ(info.at("launcher"), std::to_string(m_run.Pid()));
    ASSERT_EQ(info.count("console-journal"), 1u);
    const std::string journal = info.at("console-journal");

    ASSERT_NO_FATAL_FAILURE(FocusMain());
    ASSERT_EQ(TitleOnce("HBX - OrderFeed : Sample"), "HBX - OrderFeed : Sample") << m_run.Text();
    const std::string original = Saved();
    ASSERT_EQ(StandardValueIn(original, "PollFrequency"), "10000") << original;
    ASSERT_EQ(StandardValueIn(original, "PollQuantity"), "20");
    Shot("launcher-connwright-open");

    // The first edit, typed into the grid.
    ASSERT_NO_FATAL_FAILURE(TypeValue("PollFrequency", "25000"));
    ASSERT_EQ(ConnectorTitle(), "HBX - OrderFeed* : Sample") << m_run.Text();
    Shot("launcher-connwright-typed");

    // The integration server stopped while the window is modified: the
    // window keeps answering, and the save goes to the project.
    ASSERT_NO_FATAL_FAILURE(Pause(services["server"]));
    EXPECT_TRUE(m_run.Ask("windows", nullptr, milliseconds(2000))) << "no answer while the server is stopped";
    const size_t nBefore = Journaled(journal, "objectModified", "OrderFeed");
    ASSERT_NO_FATAL_FAILURE(FileMenu("r"));
    ASSERT_EQ(TitleOnce("HBX - OrderFeed : Sample"), "HBX - OrderFeed : Sample") << m_run.Text();
    std::string saved = Saved();
    EXPECT_EQ(StandardValueIn(saved, "PollFrequency"), "25000") << saved;
    for (const char* pszName : {"ApplicationName", "AgentURL", "AdminQueueName", "PollQuantity", "Locale"})
        EXPECT_EQ(StandardValueIn(saved, pszName), StandardValueIn(original, pszName)) << pszName;
    EXPECT_TRUE(WaitForJournaled(journal, "objectModified", "OrderFeed", nBefore + 1)) << ReadText(journal);
    EXPECT_EQ(Journaled(journal, "objectModified", "OrderFeed"), nBefore + 1) << ReadText(journal);
    Shot("launcher-connwright-server-stopped");
    ASSERT_NO_FATAL_FAILURE(Resume(services["server"]));

    // The second edit while the console is stopped: the results bar says
    // so within seconds, the window keeps answering and keeps the edit.
    const size_t nPaused = m_run.LineCount();
    ASSERT_NO_FATAL_FAILURE(Pause(services["console"]));
    const auto paused = Clock::now();
    ASSERT_NO_FATAL_FAILURE(FocusMain());
    ASSERT_NO_FATAL_FAILURE(TypeValue("PollQuantity", "45"));
    EXPECT_TRUE(m_run.WaitForLine("result\tThe console does not answer; calls to it fail at once until it responds.",
                                  kWatchLimit, nullptr, nPaused))
        << m_run.Text();
    std::printf("the stopped console was told after %lld ms\n",
                static_cast<long long>(std::chrono::duration_cast<milliseconds>(Clock::now() - paused).count()));
    EXPECT_TRUE(m_run.Ask("windows", nullptr, milliseconds(2000))) << "no answer while the console is stopped";
    EXPECT_EQ(ConnectorTitle(), "HBX - OrderFeed* : Sample");
    Row row;
    EXPECT_TRUE(StandardRow("PollQuantity", row) && row.value == "45") << row.value;
    EXPECT_EQ(StandardValueIn(Saved(), "PollQuantity"), "20");
    Shot("launcher-connwright-console-stopped");

    // The console resumed: the results bar says it answers again, and the
    // save writes the edit made while it was stopped, the first one kept.
    const size_t nResumed = m_run.LineCount();
    ASSERT_NO_FATAL_FAILURE(Resume(services["console"]));
    EXPECT_TRUE(m_run.WaitForLine("result\tThe console answers again.", kWatchLimit, nullptr, nResumed))
        << m_run.Text();
    Shot("launcher-connwright-console-back");
    std::this_thread::sleep_for(milliseconds(500));
    ASSERT_NO_FATAL_FAILURE(FileMenu("r"));
    EXPECT_EQ(TitleOnce("HBX - OrderFeed : Sample"), "HBX - OrderFeed : Sample") << m_run.Text();
    saved = Saved();
    EXPECT_EQ(StandardValueIn(saved, "PollQuantity"), "45") << "the edit made while the console was stopped is lost";
    EXPECT_EQ(StandardValueIn(saved, "PollFrequency"), "25000");
    for (const char* pszName : {"ApplicationName", "AgentURL", "AdminQueueName", "Locale"})
        EXPECT_EQ(StandardValueIn(saved, pszName), StandardValueIn(original, pszName)) << pszName;
    EXPECT_TRUE(WaitForJournaled(journal, "objectModified", "OrderFeed", nBefore + 2)) << ReadText(journal);
    EXPECT_EQ(Journaled(journal, "objectModified", "OrderFeed"), nBefore + 2) << ReadText(journal);
    EXPECT_EQ(m_run.Text().find("box\t"), std::string::npos) << m_run.Text();
    Shot("launcher-connwright-saved");

    // File > Exit: Connwright ends, the launcher ends by itself with 0, and
    // nothing it started is left.
    ASSERT_NO_FATAL_FAILURE(FileMenu("x"));
    const int status = m_run.WaitForExit(seconds(40));
    EXPECT_TRUE(status != -1 && WIFEXITED(status) && WEXITSTATUS(status) == 0) << status << m_run.Stdout();
    for (const auto& [name, pid] : services)
        EXPECT_NE(::kill(pid, 0), 0) << name << " (process " << pid << ") is left";
    EXPECT_EQ(m_run.ProcessesLeft(), 0);
    EXPECT_FALSE(fs::exists(m_state + "/sandbox.info"));
}

} // namespace
