// Every program's F1 and about box come from the application base, whichever
// generation of the dialogs the program links: each real program, started
// offscreen through its test fixture from an installation of its own (a copy
// of it beside a help folder), opens a page of that help folder when F1 is
// pressed on its main window, and its about box (ID_APP_ABOUT) shows the
// program's name and version. Relwright, which cannot start without its
// console, runs beside the stand-in console.
#include <testsupport/programdriver.h>
#include <testsupport/standinconsole.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include <unistd.h>

namespace fs = std::filesystem;
using namespace testsupport;

namespace {

constexpr milliseconds kStartLimit{60000};
constexpr milliseconds kStepLimit{20000};

struct ProgramCase {
    const char* pszProgram;
    const char* pszPrefix;
    const char* pszName;
    // What the fixture's "about" answers of the about box.
    const char* pszAbout;
    // The program cannot start without the console.
    bool bConsole;
};

// The Monitor and Flowconvert are of the earlier generation, and their
// versions are the server tools'; the others are of the current one.
// Relwright's fixture answers "about" with the box's title and its labels.
const ProgramCase kPrograms[] = {
    {"mapwright", "MAPWRIGHT", "Mapwright", "Mapwright\tVersion 1.0", false},
    {"connwright", "CONNWRIGHT", "Connwright", "Connwright\tVersion 1.0", false},
    {"flowwright", "FLOWWRIGHT", "Flowwright", "Flowwright\tVersion 1.0", false},
    {"bowright", "BOWRIGHT", "Bowright", "Bowright\tVersion 1.0", false},
    {"monitor", "MONITOR", "Monitor", "Monitor\tVersion 4.2.1.0", false},
    {"flowconvert", "FLOWCONVERT", "Flowconvert", "Flowconvert\tVersion 4.2.1.0 (887)", false},
    {"relwright", "RELWRIGHT", "Relwright", "About Relwright\tRelwright|Version 1.0", true},
};

void WriteText(const fs::path& path, const std::string& text)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
}

class ProgramHelpAboutTest : public ::testing::TestWithParam<ProgramCase> {
protected:
    void TearDown() override
    {
        m_run.Kill();
        StopTestConsole(m_root, m_console);
    }

    // The program's own installation: a copy of it, the suite's folders and
    // plain files beside it linked, and a help folder of its own.
    bool Install(const char* pszProgram)
    {
        const fs::path suite = std::getenv("SUITE_TEST_BIN");
        const fs::path bin = fs::path(m_folder.Path()) / "bin";
        std::error_code ec;
        fs::create_directories(bin / "help" / "ENU_USA", ec);
        for (const auto& entry : fs::directory_iterator(suite, ec)) {
            const bool bFolder = entry.is_directory();
            const bool bPlainFile = entry.is_regular_file() && ::access(entry.path().c_str(), X_OK) != 0;
            if ((bFolder || bPlainFile) && entry.path().filename() != "help")
                fs::create_symlink(entry.path(), bin / entry.path().filename(), ec);
        }
        fs::copy_file(suite / pszProgram, bin / pszProgram, ec);
        if (ec)
            return false;
        for (const char* pszPage : {"NoHelp.html", "NoHelpInstalled.html", "ENU_USA/NoHelp.html"})
            WriteText(bin / "help" / pszPage, "<html><body>help</body></html>\n");
        m_help = (bin / "help").string();
        m_program = (bin / pszProgram).string();
        // The opener records each address it is given, one a line.
        m_opened = m_folder.Path() + "/opened.log";
        m_opener = m_folder.Path() + "/opener.sh";
        WriteText(m_opener, "#!/bin/sh\nprintf '%s\\n' \"$1\" >> '" + m_opened + "'\n");
        fs::permissions(m_opener, fs::perms::owner_all, ec);
        return true;
    }

    PrivateFolder m_folder{"/tmp/helpabout-"};
    std::string m_program;
    std::string m_help;
    std::string m_opener;
    std::string m_opened;
    fs::path m_root;
    ConsoleProcess* m_console = nullptr;
    ProgramRun m_run;
};

TEST_P(ProgramHelpAboutTest, F1OpensItsHelpPageAndTheAboutBoxNamesTheProgramAndItsVersion)
{
    const ProgramCase& program = GetParam();
    ASSERT_FALSE(m_folder.Path().empty());
    ASSERT_TRUE(Install(program.pszProgram));
    if (program.bConsole) {
        ASSERT_TRUE(StartTestConsole(SUITE_HELPABOUT_CONSOLE_PROJECTS, m_root, m_console));
    }
    ProgramOptions options;
    options.program = m_program;
    options.prefix = program.pszPrefix;
    options.logPath = m_folder.Path() + "/log";
    options.outPath = m_folder.Path() + "/stdout";
    options.env = EnvironmentWith({"SUITE_OPENER=" + m_opener, "XDG_RUNTIME_DIR=" + m_folder.Path(),
                                   "LD_LIBRARY_PATH=" + std::string(std::getenv("SUITE_TEST_BIN"))});
    ASSERT_TRUE(m_run.Start(options));
    ASSERT_TRUE(m_run.WaitForLine("ready", kStartLimit)) << m_run.Text() << m_run.Stdout();

    // F1 on the main window: a page of the program's help folder. A press
    // while the start-up splash is up only closes it (a program may choose
    // so): pressed again until a page opened, a bounded number of times.
    std::string opened;
    for (int nPress = 0; nPress < 5 && opened.empty(); ++nPress) {
        ASSERT_TRUE(m_run.Ask("key F1", nullptr, kStepLimit)) << m_run.Text();
        for (int i = 0; i < 20 && opened.empty(); ++i) {
            opened = ReadText(m_opened);
            if (opened.empty())
                std::this_thread::sleep_for(milliseconds(100));
        }
    }
    EXPECT_NE(opened.find(m_help + "/"), std::string::npos) << opened << m_run.Text();
    EXPECT_NE(opened.find(".html"), std::string::npos) << opened;

    // The about box: the name and the version over the splash picture.
    ASSERT_TRUE(m_run.Ask("command 57664", nullptr, kStepLimit)) << m_run.Text();
    std::string about = "none";
    for (int i = 0; i < 50 && about == "none"; ++i) {
        about = m_run.Answer("about", "about", kStepLimit);
        if (about == "none")
            std::this_thread::sleep_for(milliseconds(100));
    }
    EXPECT_EQ(about, program.pszAbout) << m_run.Text();

    ASSERT_TRUE(m_run.Send("close"));
    m_run.Stop(false, kStepLimit);
}

INSTANTIATE_TEST_SUITE_P(Programs, ProgramHelpAboutTest, ::testing::ValuesIn(kPrograms),
                         [](const ::testing::TestParamInfo<ProgramCase>& info) {
                             return std::string(info.param.pszName);
                         });

} // namespace
