// The fixture of the tests that run the real `connwright` from a project
// installation of its own against the stand-in console.
#pragma once

#include "connwrightrun.h"

#include <testsupport/standinconsole.h>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace cwtest {

// The program from a project installation of its own against the stand-in
// console (a java process on 127.0.0.1 serving this folder's fixture
// projects; its settings go to this test's registry store, which the
// program shares), on a private X server with a person at it when the test
// asks for one (skipped without Xvfb or xdotool).
class ConnwrightConsoleTest : public testing::Test {
protected:
    ConnwrightConsoleTest(const std::string& name, bool bOnDisplay)
        : m_install(name, true),
          m_runtime("/tmp/" + name.substr(0, 8) + "-"),
          m_bOnDisplay(bOnDisplay)
    {}
    void SetUp() override
    {
        if (m_bOnDisplay) {
            if (!OnPath("Xvfb") || !OnPath("xdotool"))
                GTEST_SKIP() << "Xvfb or xdotool is not installed";
            ASSERT_TRUE(m_display.Start()) << "the private X server did not start";
            m_pPerson = std::make_unique<Person>(m_display.Name());
        }
        ASSERT_FALSE(m_runtime.Path().empty());
        ASSERT_TRUE(testsupport::StartTestConsole(CONNWRIGHT_CONSOLE_PROJECTS, m_root, m_console));
        m_log = (m_install.Root() / "connwright.log").string();
    }
    void TearDown() override
    {
        if (m_console != nullptr)
            m_console->Resume();
        m_run.Kill();
        testsupport::StopTestConsole(m_root, m_console);
        m_display.Stop();
    }
    // The installed program with these arguments, on the display if any.
    bool StartProgram(std::vector<std::string> args)
    {
        ProgramOptions options = ConnwrightOptions(m_install.Program(), std::move(args), m_log, m_runtime.Path());
        if (m_bOnDisplay)
            options.display = m_display.Name();
        return m_run.Start(std::move(options));
    }

    ConnwrightInstall m_install;
    PrivateFolder m_runtime;
    bool m_bOnDisplay;
    PrivateDisplay m_display;
    std::unique_ptr<Person> m_pPerson;
    fs::path m_root;
    std::string m_log;
    testsupport::ConsoleProcess* m_console = nullptr;
    ProgramRun m_run;
};

} // namespace cwtest
