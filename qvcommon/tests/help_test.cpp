// The help viewer: the topic map file, the pages F1 opens (through an opener
// script of the test's own that records what it was given), the folder rule
// for pages, and the authoring of a topic with its page and picture.
#include <qvcommon2/dlgstatus.h>
#include <qvcommon2/qvcommon2.h>
#include <qvcommon2/qvhelp.h>
#include <qvcommon2/statuswindow.h>

#include "qvcommon2res.h"

#include <afx/afxwin.h>
#include <afx/cmodalscript.h>

#include <QElapsedTimer>
#include <QThread>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

std::string ReadBytes(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

void WriteBytes(const fs::path& path, const std::string& bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
}

class HelpTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        char pattern[] = "/tmp/qvhelpXXXXXX";
        ASSERT_NE(::mkdtemp(pattern), nullptr);
        m_root = pattern;
        m_help = m_root / "Tools" / "bin" / "Help";
        fs::create_directories(m_help);
        // The opener records each address it is given, one a line.
        m_log = m_root / "opened.log";
        const fs::path opener = m_root / "opener.sh";
        WriteBytes(opener, "#!/bin/sh\nprintf '%s\\n' \"$1\" >> '" + m_log.string() + "'\n");
        fs::permissions(opener, fs::perms::owner_all);
        setenv("SUITE_OPENER", opener.c_str(), 1);
        setenv("LC_ALL", "en_US.UTF-8", 1);
    }

    void TearDown() override
    {
        unsetenv("SUITE_OPENER");
        unsetenv("LC_ALL");
        std::error_code ec;
        fs::remove_all(m_root, ec);
    }

    void CopyFixture(const char* name)
    {
        fs::copy_file(fs::path(QV_FIXTURES) / name, m_help / "PlexmendHelp.data", fs::copy_options::overwrite_existing);
    }

    void Page(const std::string& relative)
    {
        fs::create_directories((m_help / relative).parent_path());
        WriteBytes(m_help / relative, "<html></html>\n");
    }

    // Waits (at most 5 s) until the opener has recorded n addresses; returns the last.
    std::string Opened(size_t n)
    {
        QElapsedTimer clock;
        clock.start();
        std::string last;
        while (clock.elapsed() < 5000) {
            std::ifstream in(m_log);
            std::string line;
            size_t count = 0;
            while (std::getline(in, line)) {
                ++count;
                last = line;
            }
            if (count >= n)
                return last;
            QThread::msleep(10);
        }
        return "(nothing opened)";
    }

    std::string Url(const std::string& relative) { return "file://" + (m_help / relative).string(); }

    fs::path m_root, m_help, m_log;
};

TEST_F(HelpTest, TheTopicMapRoundTripsByteForByte)
{
    CopyFixture("PlexmendHelp.data");
    const std::string before = ReadBytes(m_help / "PlexmendHelp.data");
    {
        QvHelp help("Plexmend", m_help.c_str());
        EXPECT_FALSE(help.m_bReadOnly);
        ASSERT_EQ(help.m_topics.GetCount(), 3);
        auto* third = static_cast<HTopic*>(help.m_topics.GetTail());
        EXPECT_EQ(third->m_strTab, "Advanced");
        EXPECT_EQ(third->m_strSubTopic.GetLength(), 300); // the 0xFF and 16-bit length form
        EXPECT_EQ(third->m_strFileURL, "Plexmend/ConnectorProperties_Advanced.html");
        // Removing the map shows the destructor really writes it.
        fs::remove(m_help / "PlexmendHelp.data");
    }
    EXPECT_EQ(ReadBytes(m_help / "PlexmendHelp.data"), before);
}

TEST_F(HelpTest, AMapReadOnlyInPartIsKeptAndNeverWrittenBack)
{
    CopyFixture("TruncatedHelp.data");
    const std::string before = ReadBytes(m_help / "PlexmendHelp.data");
    {
        QvHelp help("Plexmend", m_help.c_str());
        EXPECT_TRUE(help.m_bReadOnly);
        EXPECT_EQ(help.m_topics.GetCount(), 2);
        help.Flush();
    }
    EXPECT_EQ(ReadBytes(m_help / "PlexmendHelp.data"), before);
}

TEST_F(HelpTest, NullEntriesAndSecondReferencesAreNoTopics)
{
    CopyFixture("OddHelp.data");
    QvHelp help("Plexmend", m_help.c_str());
    ASSERT_EQ(help.m_topics.GetCount(), 1);
    EXPECT_NE(help.m_topics.GetHead(), nullptr);
    EXPECT_EQ(static_cast<HTopic*>(help.m_topics.GetHead())->m_strWindow, "MainWindow");
}

TEST_F(HelpTest, FoldersKeepTheirCaseAndTheMapAndDocumentationLieBesideThem)
{
    QvHelp help("Plexmend", m_help.c_str());
    EXPECT_EQ(std::string(help.m_strHelpDir), m_help.string());
    EXPECT_EQ(std::string(help.m_strDocDir), (m_root / "Tools" / "documentation").string());
    EXPECT_EQ(std::string(help.GetMapPath()), (m_help / "PlexmendHelp.data").string());
    EXPECT_TRUE(fs::is_directory(m_help / "Plexmend" / "images"));
    // No map: nothing to write back.
    EXPECT_TRUE(help.m_bReadOnly);
}

TEST_F(HelpTest, PagesMustBeHtmlFilesInsideTheHelpFolder)
{
    fs::create_directories(m_root / "outside");
    fs::create_symlink(m_root / "outside", m_help / "link");
    QvHelp help("Plexmend", m_help.c_str());
    struct Case {
        const char* page;
        bool accepted;
    };
    const Case cases[] = {
        {"Plexmend/Main_Tab.html", true}, {"Plexmend\\Main_Tab.htm", true},
        {"Plexmend/Main.HTML", true},     {"Plexmend/../NoHelp.html", true},
        {"../outside.html", false},       {"Plexmend/../../outside.html", false},
        {"link/page.html", false}, // a link that leads out
        {"/etc/passwd", false},           {"Plexmend/Main_Tab.txt", false},
        {"Plexmend/Main_Tab", false},     {"", false},
    };
    for (const Case& c : cases) {
        const CString resolved = help.ResolvePage(c.page);
        EXPECT_EQ(!resolved.IsEmpty(), c.accepted) << c.page;
        if (c.accepted) {
            EXPECT_EQ(std::string(resolved).rfind(m_help.string() + "/", 0), 0u) << c.page;
        }
    }
    EXPECT_EQ(std::string(help.ResolvePage("Plexmend/Main.HTML")), (m_help / "Plexmend" / "Main.HTML").string());
}

TEST_F(HelpTest, APageIsAddressedBelowTheHelpFolderAlsoWhenItsUrlBeginsWithASeparator)
{
    QvHelp help("Plexmend", m_help.c_str());
    struct Case {
        const char* url;
        const char* page; // below the help folder; nullptr: refused
    };
    const Case cases[] = {
        {"/Plexmend/Main_Tab.html", "Plexmend/Main_Tab.html"},
        {"\\Plexmend\\Main_Tab.html", "Plexmend/Main_Tab.html"},
        {"//Plexmend/./Main_Tab.html", "Plexmend/Main_Tab.html"},
        {"/NoHelp.html", "NoHelp.html"},
        {"/../outside.html", nullptr},
        {"/Plexmend/../../outside.html", nullptr},
        {"/", nullptr},
    };
    for (const Case& c : cases) {
        const std::string expected = c.page != nullptr ? (m_help / c.page).string() : std::string();
        EXPECT_EQ(std::string(help.ResolvePage(c.url)), expected) << c.url;
    }

    // F1 opens such a topic's page.
    Page("Plexmend/Main_Tab.html");
    Page("NoHelpInstalled.html");
    auto* topic = new HTopic;
    topic->m_strWindow = "Main";
    topic->m_strFileURL = "/Plexmend/Main_Tab.html";
    help.m_topics.AddTail(topic);
    CStatusWindow window;
    window.SetTitle("Main");
    help.SetActiveWindow(window.GetDialog()->GetSafeHwnd());
    help.ShowHelp();
    EXPECT_EQ(Opened(1), Url("Plexmend/Main_Tab.html"));
}

TEST_F(HelpTest, BrowsingTakesAPageInsideTheHelpFolderByItsPathBelowIt)
{
    WriteBytes(m_root / "outside.html", "<html></html>");
    Page("Plexmend/Chosen.html");
    WriteBytes(m_help / "PlexmendHelp.data", std::string("\0\0", 2));
    QvHelp help("Plexmend", m_help.c_str());
    HTopic topic;
    topic.m_strWindow = "Editor";
    CString afterInside, afterOutside;
    CModalScript script;
    script.ChooseFile((m_help / "Plexmend" / "Chosen.html").c_str());
    script.ChooseFile((m_root / "outside.html").c_str());
    script.NextDialog()
        .Press(IDC_HTOPIC_BROWSE)
        .Do([&](CWnd& d) { d.GetDlgItemText(IDC_HTOPIC_FILEURL, afterInside); })
        .Press(IDC_HTOPIC_BROWSE)
        .Do([&](CWnd& d) { d.GetDlgItemText(IDC_HTOPIC_FILEURL, afterOutside); })
        .Press(IDCANCEL);
    CAddHTopic dialog(&topic, &help);
    dialog.DoModal();
    EXPECT_EQ(afterInside, "Plexmend/Chosen.html");
    EXPECT_EQ(afterOutside, "Plexmend/Chosen.html");
    ASSERT_EQ(script.GetBoxes().size(), 1u);
    EXPECT_EQ(script.GetBoxes()[0].text, QvLoadString(IDS_HELP_OUTSIDE_FOLDER));
}

TEST_F(HelpTest, F1OpensTheActiveWindowsPageOrTheFallbacks)
{
    CopyFixture("PlexmendHelp.data");
    Page("NoHelp.html");
    Page("NoHelpInstalled.html");
    Page("Plexmend/ConnectorProperties_General.html");
    QvHelp help("Plexmend", m_help.c_str());
    CStatusWindow window;
    help.SetActiveWindow(window.GetDialog()->GetSafeHwnd());

    // Three words: the window part is the first two joined.
    window.SetTitle("Main Window Editor");
    help.ShowHelp(); // the topic's page does not exist
    EXPECT_EQ(Opened(1), Url("NoHelpInstalled.html"));

    window.SetTitle("Unknown window");
    help.ShowHelp();
    EXPECT_EQ(Opened(2), Url("NoHelp.html"));

    // Another locale opens the localised page even when a topic exists.
    fs::create_directories(m_help / "DEU_DEU");
    Page("DEU_DEU/NoHelp.html");
    setenv("LC_ALL", "de_DE.UTF-8", 1);
    window.SetTitle("Main Window");
    help.ShowHelp();
    EXPECT_EQ(Opened(3), Url("DEU_DEU/NoHelp.html"));
}

TEST_F(HelpTest, ATopicsPageOutsideTheHelpFolderIsNeverOpened)
{
    WriteBytes(m_root / "outside.html", "<html></html>");
    Page("NoHelpInstalled.html");
    WriteBytes(m_help / "PlexmendHelp.data", std::string("\0\0", 2));
    QvHelp help("Plexmend", m_help.c_str());
    auto* topic = new HTopic;
    topic->m_strWindow = "Outside";
    topic->m_strFileURL = "../../../outside.html";
    help.m_topics.AddTail(topic);
    CStatusWindow window;
    window.SetTitle("Outside");
    help.SetActiveWindow(window.GetDialog()->GetSafeHwnd());
    help.ShowHelp();
    EXPECT_EQ(Opened(1), Url("NoHelpInstalled.html"));
}

TEST_F(HelpTest, AuthoringWritesANewPageWithThePictureAndStoresTheTopic)
{
    WriteBytes(m_help / "PlexmendHelp.data", std::string("\0\0", 2));
    QvHelp help("Plexmend", m_help.c_str());
    ASSERT_FALSE(help.m_bReadOnly);
    CStatusWindow window;
    window.SetTitle("Map Properties");
    help.SetActiveWindow(window.GetDialog()->GetSafeHwnd());

    CModalScript script;
    script.NextDialog().SetText(IDC_HTOPIC_TAB, "Rules").Press(IDOK);
    help.AuthorHelp();
    ASSERT_EQ(help.m_topics.GetCount(), 1);
    auto* topic = static_cast<HTopic*>(help.m_topics.GetHead());
    EXPECT_FALSE(topic->m_bNew);
    EXPECT_EQ(topic->m_strFileURL, "Plexmend/MapProperties_.html");

    const std::string page = ReadBytes(m_help / "Plexmend" / "MapProperties_.html");
    EXPECT_EQ(page.rfind("<!DOCTYPE HTML PUBLIC>\n<html><head>\n<title>Dummy Page </title></head>\n", 0), 0u);
    EXPECT_NE(page.find("<h2>\nMapProperties - Rules\n<br><img src = \"images/MapProperties_.png\">\n"),
              std::string::npos);
    EXPECT_NE(page.find("../notice.html"), std::string::npos);
    EXPECT_EQ(ReadBytes(m_help / "Plexmend" / "images" / "MapProperties_.png").substr(0, 4), "\x89PNG");

    // The map holds the topic.
    {
        QvHelp again("Plexmend", m_help.c_str());
        ASSERT_EQ(again.m_topics.GetCount(), 1);
        EXPECT_EQ(static_cast<HTopic*>(again.m_topics.GetHead())->m_strTab, "Rules");
    }

    // Authoring it again never overwrites the page: it is left and the user told.
    WriteBytes(m_help / "Plexmend" / "MapProperties_.html", "mine");
    script.NextDialog().Press(IDOK);
    help.AuthorHelp();
    EXPECT_EQ(ReadBytes(m_help / "Plexmend" / "MapProperties_.html"), "mine");
    ASSERT_EQ(script.GetBoxes().size(), 1u);
    EXPECT_NE(script.GetBoxes()[0].text.Find("already exists"), -1);
}

TEST_F(HelpTest, CancelledOrRefusedAuthoringLeavesTheMapAsItWas)
{
    WriteBytes(m_help / "PlexmendHelp.data", std::string("\0\0", 2));
    WriteBytes(m_root / "secret.html", "keep");
    QvHelp help("Plexmend", m_help.c_str());
    CStatusWindow window;
    window.SetTitle("Map Properties");
    help.SetActiveWindow(window.GetDialog()->GetSafeHwnd());

    CModalScript script;
    script.NextDialog().Press(IDCANCEL);
    help.AuthorHelp();
    EXPECT_EQ(help.m_topics.GetCount(), 0);

    // A page outside the folder, or not a page, is refused and the dialog stays.
    for (const char* page : {"../../secret.html", "Plexmend/notes.txt", ""}) {
        script.NextDialog().SetText(IDC_HTOPIC_FILEURL, page).Press(IDOK);
        help.AuthorHelp();
        EXPECT_EQ(help.m_topics.GetCount(), 0) << page;
    }
    ASSERT_EQ(script.GetBoxes().size(), 3u);
    EXPECT_EQ(ReadBytes(m_root / "secret.html"), "keep");
    EXPECT_EQ(ReadBytes(m_help / "PlexmendHelp.data"), std::string("\0\0", 2));
}

TEST_F(HelpTest, F1WhileAuthoringShowsNoHelp)
{
    Page("NoHelp.html");
    WriteBytes(m_help / "PlexmendHelp.data", std::string("\0\0", 2));
    QvHelp help("Plexmend", m_help.c_str());
    HTopic topic;
    topic.m_strWindow = "Editor";
    CAddHTopic dialog(&topic, &help);
    ASSERT_TRUE(dialog.Create(IDD_ADDHTOPIC, nullptr));
    dialog.ShowWindow(SW_SHOW);
    help.SetActiveWindow(dialog.GetSafeHwnd());
    EXPECT_EQ(help.GetActiveTopic(TRUE), QvHelp::kAuthoringMarker);
    help.ShowHelp();
    EXPECT_EQ(Opened(1), Url("NoHelp.html"));
    dialog.DestroyWindow();
}

} // namespace
