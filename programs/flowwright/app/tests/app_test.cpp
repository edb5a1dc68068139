// Flowwright's application object started to its main frame, offscreen:
// the command line (a table of cases), the hosts' answers while the
// node-property and find dialogs are hidden, the caption and the status
// line, a template file opened with all its diagrams, saved to another file
// and closed; and, against the stand-in console (a java process on
// 127.0.0.1 serving this folder's fixture projects), a template created on
// the console's project: the file at the console's place and its notice.
// The converter's stand-in (fixtures/ztconverter) records its folder and
// argument vector; the template's XML and the conversion's files live in
// private folders. The main window with the diagrams open is drawn to a PNG.
#include <flowwrightapp/ccommandlineinfocustom.h>
#include <flowwrightapp/cflowwrightapp.h>
#include <flowwrightapp/cmainframe.h>
#include <flowwrightapp/cprivatefolder.h>

#include <flowwrightdiagram/cctrlbartemplatetree.h>
#include <flowwrightdiagram/cflowwrightdoc.h>
#include <flowwrightdiagram/cflowwrightview.h>
#include <flowwrightdiagram/cwinoutput.h>
#include <flowwrightmodel/cdiagrampath.h>
#include <flowwrightmodel/cflowwrightmodel.h>

#include <testsupport/runonapp.h>
#include <flowwrightmodel/czttemplatedom.h>
#include <flowwrightmodel/cztlinks.h>
#include <flowwrightmodel/cztsymbols.h>
#include <flowwrightmodel/cztsymdecision.h>
#include <flowwrightmodel/iztcomponent.h>

#include <srvlink2/ztsysdesk.h>
#include <testsupport/consoletest.h>

#include <afx/ccommandlineinfo.h>
#include <afx/cdocument.h>
#include <afx/cdoctemplate.h>
#include <afx/ctreectrl.h>
#include <afx/cwordarray.h>
#include <afx/msgboxscript.h>
#include <diagramkit/odcomponent.h>
#include <diagramkit/odcontroller.h>

#include <QApplication>
#include <QString>
#include <QWidget>

#include <gtest/gtest.h>

#include <xercesc/dom/DOM.hpp>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <set>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

namespace fs = std::filesystem;
using flowwright::CCommandLineInfoCustom;
using flowwright::CFlowwrightApp;
using flowwright::CFlowwrightDoc;
using flowwright::CMainFrame;

// The one application shared by all tests, filled in by RunTestsOnApp, to which main passes it.
// What a test leaves open or set is there for the next one, which is why the fixtures close the
// template in TearDown.
CFlowwrightApp* g_pApp = nullptr;

void Pump()
{
    // Handling one event may post another, so several rounds are run; the number is fixed, so a
    // steady stream of events cannot keep the test here.
    for (int i = 0; i < 5; ++i)
        QApplication::processEvents();
}

// Reads the bytes unchanged, line ends included. A missing file gives an empty string rather than
// a failure, which Calls below relies on before the converter has run.
std::string ReadText(const fs::path& path)
{
    std::ifstream file(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

// One command line and the fields it should leave. The switches without a value are listed in the
// order -d, -n, -b, -q.
struct CommandLineCase {
    std::vector<const char*> args;
    const char* pszProject;
    const char* pszTemplate;
    const char* pszFile;
    bool bD, bN, bB, bQ;
};

TEST(FlowwrightCommandLine, SwitchesSetTheirFields)
{
    // The table also shows that a slash serves as well as a dash, that letters may be capitals,
    // and that -c and a plain name both land in the file name, not in the template name. In the
    // row with -cSecond and /oB the results are "Second" and "B".
    const CommandLineCase cases[] = {
        {{"-jMyProj", "-oOrders", "-d"}, "MyProj", "Orders", "", true, false, false, false},
        // The value is glued to the letter: "-J MyProj" names no project.
        {{"-J", "MyProj"}, "", "", "MyProj", false, false, false, false},
        {{"-jMyProj", "-n", "-cNewOne"}, "MyProj", "", "NewOne", false, true, false, false},
        {{"-jMyProj", "-n", "Plain"}, "MyProj", "", "Plain", false, true, false, false},
        // A later -c or -o replaces the first; a plain name after -c does not.
        {{"-cFirst", "-cSecond", "-oA", "/oB", "Plain"}, "", "B", "Second", false, false, false, false},
        {{"-B", "/q", "-D", "-N"}, "", "", "", true, true, true, true},
        // A hand-over's server switches are taken, the name is only the file name.
        {{"-sServer", "-uadmin", "-psecret", "-pt", "Orders"}, "", "", "Orders", false, false, false, false},
    };
    for (const CommandLineCase& c : cases) {
        // The first argument is the program's own name, as in argv, and is not taken for a file
        // name.
        std::vector<CString> args{"flowwright"};
        std::string strCase;
        for (const char* pszArg : c.args) {
            args.emplace_back(pszArg);
            // The joined arguments are printed with a failed expectation, since the line number
            // alone does not tell which row failed.
            strCase += std::string(pszArg) + " ";
        }
        // A new object for each row, so no field is carried over from the row before.
        CCommandLineInfoCustom cmdLine;
        cmdLine.ParseArgs(args);
        EXPECT_EQ(cmdLine.m_strProject, c.pszProject) << strCase;
        EXPECT_EQ(cmdLine.m_strTemplate, c.pszTemplate) << strCase;
        EXPECT_EQ(cmdLine.m_strFileName, c.pszFile) << strCase;
        EXPECT_EQ(cmdLine.m_bD, c.bD) << strCase;
        EXPECT_EQ(cmdLine.m_bN, c.bN) << strCase;
        EXPECT_EQ(cmdLine.m_bB, c.bB) << strCase;
        EXPECT_EQ(cmdLine.m_bQ, c.bQ) << strCase;
    }
}

TEST(FlowwrightCommandLine, UnknownSwitchesAreFoundAndTheHelpNamesEveryOwnSwitch)
{
    const suite::ProgramCommandLine& program = CCommandLineInfoCustom::Program();
    const char* const known[] = {"flowwright", "-jP", "-n", "-cX", "-oY", "-d", "-b", "-q", "-pt", "-sS", "-uU"};
    // An empty answer means that every switch is known. The list mixes the program's own switches
    // with the server switches of a hand-over.
    EXPECT_EQ(suite::CSuiteCommandLine::UnknownSwitch(program, static_cast<int>(std::size(known)), known), "");
    const char* const unknown[] = {"flowwright", "-jP", "-x"};
    // The answer is the offending switch as it was typed, dash included.
    EXPECT_EQ(suite::CSuiteCommandLine::UnknownSwitch(program, 3, unknown), "-x");
    const CString strHelp = suite::CSuiteCommandLine::HelpText(program);
    // Find gives -1 when the text is absent. The two switches -b and -q are looked for as one
    // entry, since the help lists them together.
    for (const char* pszSwitch : {"-j<project>", "-n", "-c<name>", "-o<template>", "-d", "-b, -q"})
        EXPECT_NE(strHelp.Find(pszSwitch), -1) << pszSwitch;
}

TEST(FlowwrightHost, WhileTheDialogsAreHiddenTheFrameAnswersNothingIsShown)
{
    CMainFrame* pFrame = g_pApp->GetMainFrame();
    ASSERT_NE(pFrame, nullptr);
    EXPECT_FALSE(g_pApp->IsNodePropertyVisible());
    EXPECT_FALSE(g_pApp->IsFindDialogVisible());
    EXPECT_FALSE(pFrame->IsReplaceDialogVisible());
    // False comes from the visibility test, before the dialog's own replacing is reached.
    EXPECT_FALSE(pFrame->ReplaceInNodeProperty("a", "b"));
    // These four calls have no result to compare: the test is that they return quietly with no
    // component and hidden dialogs.
    g_pApp->ShowNodeProperty(nullptr);
    g_pApp->ReleaseNodeProperty(true, true);
    pFrame->ApplyNodeProperty();
    pFrame->RefreshNodeProperty();
    // Two calls must refer to one object, so that a change made through one is seen through the
    // other.
    EXPECT_EQ(&g_pApp->GetTemplateDOM(), &g_pApp->GetTemplateDOM());
    // The casts turn the application's pointer into each base class pointer before comparing, as
    // the base parts need not lie at the object's own address.
    EXPECT_EQ(flowwright::GetFlowwrightHost(), static_cast<flowwright::CFlowwrightHost*>(g_pApp));
    EXPECT_EQ(flowwright::GetFlowwrightDiagramHost(), static_cast<flowwright::CFlowwrightDiagramHost*>(g_pApp));
    EXPECT_NE(g_pApp->GetServer(), nullptr);
}

TEST(FlowwrightHost, StatusLineAndCaption)
{
    CMainFrame* pFrame = g_pApp->GetMainFrame();
    g_pApp->SetStatusText("Saving");
    EXPECT_EQ(pFrame->GetStatusText(), "Saving");
    // An empty text does not blank the line; it brings back the resting text.
    g_pApp->SetStatusText("");
    EXPECT_EQ(pFrame->GetStatusText(), "Ready");
    // A text with format characters stands as it is.
    g_pApp->SetStatusText("100% %s %n");
    EXPECT_EQ(pFrame->GetStatusText(), "100% %s %n");

    struct Case {
        const char* pszTemplate;
        const char* pszProject;
        const char* pszLocation;
        const char* pszCaption;
    };
    // The caption is the program's name alone without a template, whatever else is given. With
    // one, the location follows in brackets when there is any, then a colon and the project:
    // "Orders" with "/tmp/o.ztt" and no project ends in " : ". The last row checks that names are
    // not used as a format.
    const Case cases[] = {
        {"", "P", "/tmp/x.ztt", "Flowwright"},
        {"Orders", "P", "", "Flowwright - Orders : P"},
        {"Orders", "", "/tmp/o.ztt", "Flowwright - Orders(/tmp/o.ztt) : "},
        {"100%s", "%d", "", "Flowwright - 100%s : %d"},
    };
    for (const Case& c : cases) {
        pFrame->SetFrameCaption(c.pszTemplate, c.pszProject, c.pszLocation);
        CString strCaption;
        pFrame->GetWindowText(strCaption);
        EXPECT_EQ(strCaption, c.pszCaption) << c.pszTemplate << " " << c.pszLocation;
    }
    // Puts the bare caption back, since the frame outlives this test.
    pFrame->SetFrameCaption("", "", "");
}

// Gives each test its own copy of the sample template in a folder named after the process, so a
// test may overwrite or damage the file without touching the fixture.
class FlowwrightTemplateFile : public testing::Test {
protected:
    void SetUp() override
    {
        m_folder = fs::temp_directory_path() / ("flowwright-app-" + std::to_string(::getpid()));
        fs::create_directories(m_folder);
        m_source = m_folder / "orders.ztt";
        fs::copy_file(fs::path(FLOWWRIGHT_APP_FIXTURES) / "orders.ztt", m_source, fs::copy_options::overwrite_existing);
    }
    void TearDown() override
    {
        // The template is closed before its file is removed. False is passed here, while the tests
        // that expect the save question pass true.
        g_pApp->CloseTemplate(false);
        Pump();
        // With an error code a failed removal does not throw out of TearDown.
        std::error_code ec;
        fs::remove_all(m_folder, ec);
    }
    fs::path m_folder;
    fs::path m_source;
};

TEST_F(FlowwrightTemplateFile, OpensWithItsDiagramsSavesToAnotherFileAndCloses)
{
    // Records the message boxes and answers them, so none waits for a user. The count of 0 at the
    // end proves that this whole run asked and reported nothing.
    CMessageBoxScript boxes;
    EXPECT_EQ(g_pApp->GetTemplateKind(), CFlowwrightApp::kNone);
    // Nothing opens a diagram while no template is open.
    EXPECT_EQ(g_pApp->OpenDiagramWindow("Create"), nullptr);
    ASSERT_TRUE(g_pApp->OpenTemplateFile(m_source.c_str(), true));
    EXPECT_EQ(g_pApp->GetTemplateKind(), CFlowwrightApp::kFile);
    // For a template opened from a file, the current template is the file's path; for one on the
    // server it is the name.
    EXPECT_EQ(g_pApp->GetCurrentTemplate(), m_source.c_str());
    EXPECT_FALSE(g_pApp->GetTemplateDOM().IsModified());
    CString strCaption;
    g_pApp->GetMainFrame()->GetWindowText(strCaption);
    // A template from a file has no project, so the caption ends after the colon.
    EXPECT_EQ(strCaption, CString("Flowwright - Orders(") + m_source.c_str() + ") : ");

    // The template bar shows the template, its folders and every diagram.
    flowwright::CCtrlBarTemplateTree& bar = g_pApp->GetMainFrame()->GetTemplateBar();
    CTreeCtrl& tree = bar.GetTree();
    ASSERT_NE(tree.GetRootItem(), nullptr);
    EXPECT_EQ(tree.GetItemText(tree.GetRootItem()), "Orders");
    int nFolders = 0;
    // Counts only the root's direct children; the diagrams lie deeper and are looked up by path
    // below.
    for (HTREEITEM hItem = tree.GetChildItem(tree.GetRootItem()); hItem != nullptr;
         hItem = tree.GetNextSiblingItem(hItem))
        ++nFolders;
    EXPECT_EQ(nFolders, 3);
    for (const char* pszPath : {"Create", "Amend", "Amend.SubDiagram_3"})
        EXPECT_NE(bar.FindItemByPath(pszPath), nullptr) << pszPath;

    g_pApp->OpenAllDiagrams();
    Pump();
    std::vector<std::string> paths;
    for (CFlowwrightDoc* pDoc : g_pApp->GetDiagramDocuments())
        paths.emplace_back(pDoc->GetDiagramPath().GetString());
    // Comparing vectors checks the order too: a sub-diagram comes after the diagram that holds it.
    EXPECT_EQ(paths, (std::vector<std::string>{"Create", "Amend", "Amend.SubDiagram_3"}));
    // A diagram stored with its permission flag set is read only, and its
    // title says so; the others are editable.
    std::vector<std::string> titles;
    // The sub-diagram's title carries its label Sub3 before the path, where the other two have the
    // path alone.
    for (CFlowwrightDoc* pDoc : g_pApp->GetDiagramDocuments())
        titles.emplace_back(pDoc->GetTitle().GetString());
    EXPECT_EQ(titles, (std::vector<std::string>{"Diagram: Create", "Diagram: Amend",
                                                "Diagram: Sub3 - Amend.SubDiagram_3 (read only)"}));
    EXPECT_TRUE(g_pApp->FindDiagramDocument("Amend.SubDiagram_3")->GetModel().IsReadOnly());
    EXPECT_FALSE(g_pApp->FindDiagramDocument("Amend")->GetModel().IsReadOnly());
    // A second open activates the window already open.
    EXPECT_EQ(g_pApp->OpenDiagramWindow("Amend"), g_pApp->FindDiagramDocument("Amend"));
    EXPECT_EQ(g_pApp->GetDiagramDocuments().size(), 3u);
    QWidget* pMain = g_pApp->m_pMainWnd->GetWidget();
    // The events are pumped after the resize so that the layout has settled before the window is
    // drawn.
    pMain->resize(1000, 700);
    Pump();
    // TempDir ends with a separator, so the file name can be appended directly. The test checks
    // that the picture was written, not what it shows.
    EXPECT_TRUE(pMain->grab().save(QString::fromStdString(testing::TempDir()) + "flowwright-main.png", "PNG"));

    const fs::path copy = m_folder / "copy.ztt";
    ASSERT_TRUE(g_pApp->SaveAsFile(copy.c_str()));
    // Saving to another file moves the template there: later saves go to the copy, which the next
    // steps rely on.
    EXPECT_EQ(g_pApp->GetCurrentTemplate(), copy.c_str());
    EXPECT_EQ(g_pApp->GetMainFrame()->GetStatusText(), CString("The template was saved to ") + copy.c_str() + ".");
    const std::string saved = ReadText(copy);
    EXPECT_NE(saved.find("<CollabTemplate"), std::string::npos);
    EXPECT_NE(saved.find("Name=\"Amend.SubDiagram_3\""), std::string::npos);
    // Saved again to its own file.
    fs::remove(copy);
    // The copy was removed just before, so its being there afterwards can only come from this
    // save.
    ASSERT_TRUE(g_pApp->SaveToFile());
    EXPECT_TRUE(fs::exists(copy));

    // True lets the close ask about changes; the template was just saved, so no box is expected.
    ASSERT_TRUE(g_pApp->CloseTemplate(true));
    Pump();
    EXPECT_EQ(g_pApp->GetTemplateKind(), CFlowwrightApp::kNone);
    EXPECT_TRUE(g_pApp->GetDiagramDocuments().empty());
    // The tree belongs to the frame, not to the template, so the reference taken earlier is still
    // good; only its items are gone.
    EXPECT_EQ(tree.GetRootItem(), nullptr);
    EXPECT_EQ(boxes.GetCount(), 0);
}

TEST_F(FlowwrightTemplateFile, CloseOfAModifiedTemplateAsksAndCancelKeepsIt)
{
    CMessageBoxScript boxes;
    ASSERT_TRUE(g_pApp->OpenTemplateFile(m_source.c_str(), true));
    // Sets the flag alone, without a real change, which is enough to bring up the question.
    g_pApp->GetTemplateDOM().SetModified(true);
    // The answer has to be given before the call that shows the box, because the box is answered
    // while CloseTemplate runs.
    boxes.Answer(IDCANCEL);
    EXPECT_FALSE(g_pApp->CloseTemplate(true));
    ASSERT_EQ(boxes.GetCount(), 1);
    EXPECT_NE(boxes.GetBoxes()[0].text.Find("Orders"), -1);
    EXPECT_EQ(g_pApp->GetTemplateKind(), CFlowwrightApp::kFile);
    // No: closed without a save.
    const auto written = fs::last_write_time(m_source);
    boxes.Answer(IDNO);
    EXPECT_TRUE(g_pApp->CloseTemplate(true));
    EXPECT_EQ(g_pApp->GetTemplateKind(), CFlowwrightApp::kNone);
    EXPECT_EQ(fs::last_write_time(m_source), written);
}

// A template file cut short, and one that breaks the document's rules (a
// required element gone), opened as the menu opens a chosen file and as a
// project's template opens: one box naming the file and where it is wrong.
TEST_F(FlowwrightTemplateFile, ADamagedFileIsToldInOneBox)
{
    const std::string whole = ReadText(m_source);
    const std::string strPackage = "<Package>orders</Package>";
    // Should the fixture lose this element, the test stops here instead of passing a bad position
    // to erase.
    ASSERT_NE(whole.find(strPackage), std::string::npos);
    std::string withoutPackage = whole;
    withoutPackage.erase(whole.find(strPackage), strPackage.size());
    // The first text ends after two thirds of the bytes, so it is not well-formed. The second is
    // well-formed but lacks a required element. Each has its own reason in the message.
    const struct {
        std::string text;
        const char* pszReason;
    } cases[] = {
        {whole.substr(0, whole.size() * 2 / 3), "Its XML is damaged or cut short at line "},
        {withoutPackage, "It breaks the rules of a template document at line "},
    };
    // Both ways of opening run against both texts, four rounds in all. The lambdas read m_source
    // when called, by which time the loop has written the damaged text there.
    const std::function<bool()> opens[] = {
        [this] { return g_pApp->OpenChosenTemplateFile(m_source.c_str()); },
        [this] { return g_pApp->OpenTemplateFile(m_source.c_str(), false); },
    };
    for (const auto& c : cases) {
        // The stream is a temporary, closed at the end of this statement, so the whole text is in
        // the file before it is opened.
        std::ofstream(m_source, std::ios::binary | std::ios::trunc) << c.text;
        for (const auto& open : opens) {
            // A new script for each round, so the count of one box applies to that opening alone.
            CMessageBoxScript boxes;
            EXPECT_FALSE(open());
            std::string all;
            // The texts are joined only to be printed on a failure; with a single box the joined
            // text begins with that box's text.
            for (const auto& box : boxes.GetBoxes())
                all += std::string(box.text.GetString()) + "\n--\n";
            ASSERT_EQ(boxes.GetCount(), 1) << all;
            // Searching backwards from position 0 can match only at the start, so this compares
            // the beginning. The line number that follows is left open, as it depends on the
            // fixture.
            EXPECT_EQ(all.rfind("The template could not be read.\nFile: " + m_source.string() + "\n" + c.pszReason, 0),
                      0u)
                << all;
            EXPECT_EQ(g_pApp->GetTemplateKind(), CFlowwrightApp::kNone);
        }
    }
}

TEST_F(FlowwrightTemplateFile, AVersionOtherThanTheProgramsIsAskedAbout)
{
    std::string text = ReadText(m_source);
    const std::string from = "FormatVersion=\"4.2.0\" Name=\"Orders\" Version=\"4.2.0\"";
    // Guards the replacement: if the fixture's attributes were written differently, find would
    // give no usable position.
    ASSERT_NE(text.find(from), std::string::npos);
    // Only the template's own version is changed, from 4.2.0 to 4.1.0; the format version beside
    // it stays.
    text.replace(text.find(from), from.size(), "FormatVersion=\"4.2.0\" Name=\"Orders\" Version=\"4.1.0\"");
    std::ofstream(m_source, std::ios::binary) << text;
    CMessageBoxScript boxes;
    boxes.Answer(IDNO);
    EXPECT_FALSE(g_pApp->OpenTemplateFile(m_source.c_str(), true));
    EXPECT_EQ(g_pApp->GetTemplateKind(), CFlowwrightApp::kNone);
    // At least one box is asked for, and only the first is looked at, which must name the file's
    // version.
    ASSERT_GE(boxes.GetCount(), 1);
    EXPECT_NE(boxes.GetBoxes()[0].text.Find("4.1.0"), -1);
    boxes.Answer(IDYES);
    EXPECT_TRUE(g_pApp->OpenTemplateFile(m_source.c_str(), true));
    // After Yes the template opens as it is and keeps 4.1.0. The much older 1.0.0 in the converter
    // tests becomes 4.2.0 instead.
    EXPECT_EQ(g_pApp->GetTemplateDOM().GetTemplateVersion(), "4.1.0");
}

// The converter's stand-in in a folder of the test's, and an old template.
class FlowwrightConverter : public FlowwrightTemplateFile {
protected:
    void SetUp() override
    {
        // The base class comes first, because it makes the folder and the template copy used
        // below.
        FlowwrightTemplateFile::SetUp();
        m_converter = m_folder / "ztconverter";
        fs::create_directories(m_converter);
        fs::copy_file(fs::path(FLOWWRIGHT_APP_FIXTURES) / "ztconverter/ztconverter", m_converter / "ztconverter");
        g_pApp->SetConverterFolder(m_converter.c_str());
        std::string text = ReadText(m_source);
        const std::string from = "Name=\"Orders\" Version=\"4.2.0\"";
        // Version 1.0.0 is what makes the application offer a conversion. The result goes to a
        // second file, leaving m_source at 4.2.0 for the tests that need both.
        text.replace(text.find(from), from.size(), "Name=\"Orders\" Version=\"1.0.0\"");
        m_old = m_folder / "old.ztt";
        std::ofstream(m_old, std::ios::binary) << text;
    }
    void TearDown() override
    {
        // The application is set back to an empty converter folder before the base class deletes
        // the folder it was pointed at.
        g_pApp->SetConverterFolder(CString());
        FlowwrightTemplateFile::TearDown();
    }
    std::vector<std::string> Calls() const
    {
        std::vector<std::string> lines;
        std::istringstream text(ReadText(m_converter / "calls.txt"));
        for (std::string line; std::getline(text, line);)
            lines.push_back(line);
        return lines;
    }
    fs::path m_converter;
    fs::path m_old;
};

TEST_F(FlowwrightConverter, AnOldTemplateIsConvertedInAPrivateFolderAndOpensModified)
{
    CMessageBoxScript boxes;
    // Agrees to the one question expected, whether to convert the old template.
    boxes.Answer(IDYES);
    ASSERT_TRUE(g_pApp->OpenChosenTemplateFile(m_old.c_str()));
    ASSERT_EQ(boxes.GetCount(), 1);
    EXPECT_NE(boxes.GetBoxes()[0].text.Find("1.0.0"), -1);
    const std::vector<std::string> calls = Calls();
    // One run with three arguments: the folder, the switch, the file to convert and the file to
    // write.
    ASSERT_EQ(calls.size(), 4u);
    // In its own folder, with the argument vector as given (no shell).
    EXPECT_EQ(calls[0], "pwd " + m_converter.string());
    EXPECT_EQ(calls[1], "arg -ztpt4");
    // Drops the four characters of "arg ", leaving the path.
    const fs::path copy = calls[2].substr(4);
    const fs::path output = calls[3].substr(4);
    EXPECT_EQ(copy.parent_path(), output.parent_path());
    // The folder's name begins as CPrivateFolder names its folders, and the line above shows that
    // input and output share it.
    EXPECT_EQ(copy.parent_path().filename().string().rfind("flowwright-", 0), 0u) << copy;
    // The conversion's folder is gone; the template is the chosen file's, changed.
    EXPECT_FALSE(fs::exists(copy.parent_path()));
    EXPECT_EQ(g_pApp->GetCurrentTemplate(), m_old.c_str());
    // The converted text has not been written back to the chosen file, so the template counts as
    // changed until it is saved.
    EXPECT_TRUE(g_pApp->GetTemplateDOM().IsModified());
    EXPECT_EQ(g_pApp->GetTemplateDOM().GetTemplateVersion(), "4.2.0");
}

TEST_F(FlowwrightConverter, WithoutTheConverterOrWithAnEmptyOutputNothingOpens)
{
    // A good template is opened first, to see that a failed conversion does not cost the user the
    // one already open.
    ASSERT_TRUE(g_pApp->OpenTemplateFile(m_source.c_str(), true));
    {
        CMessageBoxScript boxes;
        fs::remove(m_converter / "ztconverter");
        boxes.Answer(IDYES);
        EXPECT_FALSE(g_pApp->OpenChosenTemplateFile(m_old.c_str()));
        // Two boxes: the question answered with Yes, then the failure.
        ASSERT_EQ(boxes.GetCount(), 2);
        EXPECT_EQ(boxes.GetBoxes()[1].text, "The template could not be converted.\nThe converter " +
                                                CString(m_converter.c_str()) + "/ztconverter was not found.");
    }
    // The template open before stays.
    EXPECT_EQ(g_pApp->GetCurrentTemplate(), m_source.c_str());
    {
        CMessageBoxScript boxes;
        fs::copy_file(fs::path(FLOWWRIGHT_APP_FIXTURES) / "ztconverter/ztconverter", m_converter / "ztconverter");
        std::ofstream(m_converter / "empty") << "";
        boxes.Answer(IDYES);
        EXPECT_FALSE(g_pApp->OpenChosenTemplateFile(m_old.c_str()));
        ASSERT_EQ(boxes.GetCount(), 2);
        EXPECT_EQ(boxes.GetBoxes()[1].text, "The template could not be converted.");
        // Four lines show that this time the converter did run, so the failure comes from its
        // output. The attempt before left no record, as there was no converter.
        EXPECT_EQ(Calls().size(), 4u);
    }
    EXPECT_EQ(g_pApp->GetCurrentTemplate(), m_source.c_str());
    // No answers No: nothing runs.
    CMessageBoxScript boxes;
    boxes.Answer(IDNO);
    EXPECT_FALSE(g_pApp->OpenChosenTemplateFile(m_old.c_str()));
    // Still four lines after No, so the converter was not started.
    EXPECT_EQ(Calls().size(), 4u);
}

TEST_F(FlowwrightConverter, ExportsHandTheConverterAPrivateCopyAndBPELIsShown)
{
    CMessageBoxScript boxes;
    ASSERT_TRUE(g_pApp->OpenTemplateFile(m_source.c_str(), true));
    // The template is validated before the export; neither step may show a box, as the count
    // further down confirms.
    EXPECT_TRUE(g_pApp->ValidateTemplate());
    ASSERT_TRUE(g_pApp->ExportTemplate());
    std::vector<std::string> calls = Calls();
    // The export takes a switch and one file, so its run leaves three lines.
    ASSERT_EQ(calls.size(), 3u);
    EXPECT_EQ(calls[1], "arg -te");
    const fs::path exported = calls[2].substr(4);
    EXPECT_EQ(exported.parent_path().filename().string().rfind("flowwright-", 0), 0u) << exported;
    EXPECT_FALSE(fs::exists(exported.parent_path()));
    EXPECT_NE(ReadText(m_converter / "exported.ztt").find("Name=\"Amend.SubDiagram_3\""), std::string::npos);

    ASSERT_TRUE(g_pApp->ExportBPEL());
    Pump();
    calls = Calls();
    // Three lines from the export and four from this run: the folder at 3, the switch at 4, the
    // input at 5 and the output at 6.
    ASSERT_EQ(calls.size(), 7u);
    EXPECT_EQ(calls[4], "arg -bpel");
    EXPECT_EQ(fs::path(calls[6].substr(4)).filename(), "BPEL.xml");
    // The input's folder is gone already, while the output is still read from its file below, so
    // the two do not share a folder.
    EXPECT_FALSE(fs::exists(fs::path(calls[5].substr(4)).parent_path()));
    CString strShown;
    // The shown document can belong to any document template, so all documents of all of them are
    // walked and the one whose path ends in BPEL.xml is taken.
    for (POSITION pos = g_pApp->GetFirstDocTemplatePosition(); pos != nullptr;) {
        CDocTemplate* pTemplate = g_pApp->GetNextDocTemplate(pos);
        for (POSITION doc = pTemplate->GetFirstDocPosition(); doc != nullptr;) {
            CDocument* pDoc = pTemplate->GetNextDoc(doc);
            if (pDoc->GetPathName().Right(8) == "BPEL.xml")
                strShown = ReadText(pDoc->GetPathName().GetString()).c_str();
        }
    }
    EXPECT_EQ(strShown, "<process name=\"Orders\"/>\n");
    EXPECT_EQ(boxes.GetCount(), 0);

    // Without the converter: said, with its path.
    fs::remove(m_converter / "ztconverter");
    EXPECT_FALSE(g_pApp->ExportTemplate());
    // The script counts from its creation: 0 boxes up to here, so this one is the failure's.
    ASSERT_EQ(boxes.GetCount(), 1);
    EXPECT_EQ(boxes.GetBoxes()[0].text, "The template could not be exported.\nThe converter " +
                                            CString(m_converter.c_str()) + "/ztconverter was not found.");
}

TEST_F(FlowwrightTemplateFile, TheTemplatesXMLIsShownFromAPrivateFileThatGoesWithTheWindow)
{
    ASSERT_TRUE(g_pApp->OpenTemplateFile(m_source.c_str(), true));
    ASSERT_TRUE(g_pApp->ShowTemplateXML());
    Pump();
    CDocument* pXml = nullptr;
    // As no method hands out the XML document, it is found by walking all open documents for a
    // path ending in .xml.
    for (POSITION pos = g_pApp->GetFirstDocTemplatePosition(); pos != nullptr;) {
        CDocTemplate* pTemplate = g_pApp->GetNextDocTemplate(pos);
        for (POSITION doc = pTemplate->GetFirstDocPosition(); doc != nullptr;) {
            CDocument* pDoc = pTemplate->GetNextDoc(doc);
            if (pDoc->GetPathName().Right(4) == ".xml")
                pXml = pDoc;
        }
    }
    ASSERT_NE(pXml, nullptr);
    const fs::path file = pXml->GetPathName().GetString();
    // The file is named after the template, Orders, not after the source file orders.ztt.
    EXPECT_EQ(file.filename(), "Orders.xml");
    // The word struct is needed because a function of the same name hides the type.
    struct stat folder {};
    ASSERT_EQ(::stat(file.parent_path().c_str(), &folder), 0);
    // The mask drops the file type bits and leaves the permissions: all for the owner, nothing for
    // others.
    EXPECT_EQ(folder.st_mode & 0777, 0700u);
    EXPECT_NE(ReadText(file).find("<CollabTemplate"), std::string::npos);
    // Closing the template closes the window, and the file goes with it.
    ASSERT_TRUE(g_pApp->CloseTemplate(false));
    Pump();
    // The whole private folder must be gone, not just the file in it.
    EXPECT_FALSE(fs::exists(file.parent_path()));
}

TEST(FlowwrightPrivateFolder, FilesAreMadeOnlyInsideAndGoWithTheFolder)
{
    // Declared outside the block, as the path is still needed after the folder object has been
    // destroyed.
    std::string strFolder;
    {
        // The block's end runs the destructor, whose removal of the folder and everything in it is
        // checked by the last line.
        flowwright::CPrivateFolder folder;
        ASSERT_TRUE(folder.IsValid());
        strFolder = folder.GetFolder();
        struct stat info {};
        ASSERT_EQ(::stat(strFolder.c_str(), &info), 0);
        EXPECT_EQ(info.st_mode & 0777, 0700u);
        const CString strFile = folder.NewFile("a.ztt");
        ASSERT_FALSE(strFile.IsEmpty());
        ASSERT_EQ(::stat(strFile.GetString(), &info), 0);
        // Reading and writing for the owner only, as NewFile asks of open.
        EXPECT_EQ(info.st_mode & 0777, 0600u);
        // Made only once, and never outside.
        EXPECT_TRUE(folder.NewFile("a.ztt").IsEmpty());
        // Refused by name, before any file is touched: each of these has a slash or is a dot name.
        EXPECT_TRUE(folder.NewFile("../b.ztt").IsEmpty());
        EXPECT_TRUE(folder.NewFile("..").IsEmpty());
        EXPECT_TRUE(folder.PathOf("x/y").IsEmpty());
        // A link standing at the name is not followed.
        ASSERT_EQ(::symlink("/tmp/flowwright-nowhere", (strFolder + "/link.ztt").c_str()), 0);
        // The link's target does not exist, so an open that followed the link would create it.
        // NewFile answers empty, and the next line shows that nothing appeared at the target.
        EXPECT_TRUE(folder.NewFile("link.ztt").IsEmpty());
        EXPECT_FALSE(fs::exists("/tmp/flowwright-nowhere"));
    }
    EXPECT_FALSE(fs::exists(strFolder));
}

// Against the stand-in console: the application's own server link.
class FlowwrightAppConsole : public testsupport::ConsoleTest {
protected:
    // The console goes with the suite, and the application's watch of it
    // too (a watch left on would tell the bridge that the next suite's
    // console is silent).
    static void TearDownTestSuite()
    {
        // The watch is stopped while the console is still running, and only then is the console
        // taken down.
        g_pApp->GetServer()->StopConsoleWatch();
        testsupport::ConsoleTest::TearDownTestSuite();
    }
    void SetUp() override
    {
        // The project is restored first, so each test starts from the same files whatever the last
        // one created. The connection comes next, because the project is chosen through it.
        RestoreProject("P");
        ASSERT_TRUE(g_pApp->GetServer()->EnsureConnected(false));
        ASSERT_TRUE(g_pApp->GetServer()->SetCurrentProjectName("P"));
    }
    void TearDown() override { g_pApp->CloseTemplate(false); }
};

TEST_F(FlowwrightAppConsole, CreateTemplateWritesTheFileAtTheConsolesPlaceAndTellsTheConsole)
{
    CMessageBoxScript boxes;
    // Clears the console's journal, so the entries read below stem from this test and not from its
    // setup.
    s_console->Command("forget");
    ASSERT_TRUE(g_pApp->CreateServerTemplate("Returns", "Goods sent back"));
    EXPECT_EQ(g_pApp->GetTemplateKind(), CFlowwrightApp::kServer);
    // A template on the server is known by its name, not by a path.
    EXPECT_EQ(g_pApp->GetCurrentTemplate(), "Returns");
    const fs::path file = s_root / "P/templates/Returns.xml";
    ASSERT_TRUE(fs::exists(file));
    // The file is read from the console's folder directly, so the check does not depend on the
    // application's own reading.
    const std::string text = ReadText(file);
    EXPECT_NE(text.find("Name=\"Returns\""), std::string::npos);
    EXPECT_NE(text.find("Goods sent back"), std::string::npos);
    const std::string journal = s_console->Command("journal");
    EXPECT_NE(journal.find("objectNew"), std::string::npos) << journal;
    // The notice must name both the project and the template. The whole journal is printed on a
    // failure.
    EXPECT_NE(journal.find("P Returns 2"), std::string::npos) << journal;
    EXPECT_EQ(g_pApp->GetMainFrame()->GetStatusText(), "Template Returns was created in project P.");
    // The console watches now; its template opens again by name.
    EXPECT_TRUE(g_pApp->GetServer()->IsConsoleWatched());
    // Closed and opened again by name, which works only if the console knows the new template.
    ASSERT_TRUE(g_pApp->CloseTemplate(true));
    ASSERT_TRUE(g_pApp->OpenServerTemplate("Returns"));
    EXPECT_EQ(g_pApp->GetTemplateKind(), CFlowwrightApp::kServer);
    // A missing template is told with both names.
    EXPECT_FALSE(g_pApp->OpenServerTemplate("Nothing"));
    // The script has been recording since the start of the test, so one box in all also means that
    // creating, closing and opening showed none.
    ASSERT_EQ(boxes.GetCount(), 1);
    EXPECT_EQ(boxes.GetBoxes()[0].text, "There is no template Nothing in project P.");
}

TEST_F(FlowwrightAppConsole, ANewTemplateIsCreatedOnTheServerAtItsFirstSave)
{
    CMessageBoxScript boxes;
    s_console->Command("forget");
    // Only a document in memory so far: the kind is kNew and the caption says New Template where a
    // file's path would stand.
    g_pApp->NewTemplateDocument("Fresh", "", true);
    EXPECT_EQ(g_pApp->GetTemplateKind(), CFlowwrightApp::kNew);
    CString strCaption;
    g_pApp->GetMainFrame()->GetWindowText(strCaption);
    EXPECT_EQ(strCaption, "Flowwright - Fresh(New Template) : P");
    ASSERT_TRUE(g_pApp->SaveTemplate());
    // The first save turns the new template into one on the server, so the next save would go to
    // the same place.
    EXPECT_EQ(g_pApp->GetTemplateKind(), CFlowwrightApp::kServer);
    EXPECT_TRUE(fs::exists(s_root / "P/templates/Fresh.xml"));
    // One notice of a new object for the one save.
    EXPECT_EQ(consoleCalls("objectNew"), 1);
    EXPECT_EQ(boxes.GetCount(), 0);
}

TEST_F(FlowwrightAppConsole, SaveAsOnTheServerAndDeleteOfTheOpenTemplate)
{
    CMessageBoxScript boxes;
    ASSERT_TRUE(g_pApp->CreateServerTemplate("Rebates", ""));
    // Forgets the notice for Rebates, so the count below belongs to the save under the new name.
    s_console->Command("forget");
    ASSERT_TRUE(g_pApp->SaveAsServerTemplate("Rebates", "Refunds"));
    EXPECT_EQ(g_pApp->GetCurrentTemplate(), "Refunds");
    // The name has to change inside the template as well, not only in the file's name; the saved
    // file and the root of the tree are checked for the same.
    EXPECT_EQ(g_pApp->GetTemplateDOM().GetTemplateName(), "Refunds");
    const fs::path refunds = s_root / "P/templates/Refunds.xml";
    ASSERT_TRUE(fs::exists(refunds));
    EXPECT_NE(ReadText(refunds).find("Name=\"Refunds\""), std::string::npos);
    EXPECT_EQ(consoleCalls("objectNew"), 1);
    EXPECT_EQ(g_pApp->GetMainFrame()->GetTemplateBar().GetTree().GetItemText(
                  g_pApp->GetMainFrame()->GetTemplateBar().GetTree().GetRootItem()),
              "Refunds");

    // Deleting the open template asks; No skips it and goes on with the next.
    CStringArray names;
    // The open template is put first, so that the test can show the loop going on after it was
    // skipped.
    names.Add("Refunds");
    names.Add("Rebates");
    boxes.Answer(IDNO);
    g_pApp->DeleteServerTemplates(names);
    ASSERT_EQ(boxes.GetCount(), 1);
    EXPECT_EQ(boxes.GetBoxes()[0].text, "Template Refunds of project P is open. Close and delete it?");
    EXPECT_TRUE(fs::exists(refunds));
    EXPECT_EQ(g_pApp->GetCurrentTemplate(), "Refunds");
    // Rebates was not open, so it is deleted without a question: the count above stays at one.
    EXPECT_FALSE(g_pApp->GetServer()->IsExistingTemplate("Rebates"));
    // Yes closes it without asking again and deletes it.
    names.RemoveAll();
    names.Add("Refunds");
    boxes.Answer(IDYES);
    g_pApp->DeleteServerTemplates(names);
    // One box more than before, so Yes brought up the delete question but no second one about
    // closing.
    EXPECT_EQ(boxes.GetCount(), 2);
    EXPECT_EQ(g_pApp->GetTemplateKind(), CFlowwrightApp::kNone);
    EXPECT_FALSE(g_pApp->GetServer()->IsExistingTemplate("Refunds"));
    // At least two, one for Rebates and one for Refunds, as the journal was last cleared before
    // both deletions.
    EXPECT_GE(consoleCalls("objectDeleted"), 2);
}

// A whole template "Returns" holding the scenario of the model's stored
// diagram fixture (with the sub-diagram its node names), written with the
// document type.
bool WriteWholeTemplate(const fs::path& path)
{
    // The stored fixture has no XML declaration, so one is put before it. The text is then read
    // into one template and its scenario moved into another, freshly made one. False at any step
    // means that the file was not written.
    const std::string stored = ReadText(fs::path(FLOWWRIGHT_MODEL_FIXTURES) / "diagram_stored.ztt");
    const std::string text = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n" + stored;
    flowwright::CZTTemplateDOM from;
    if (!from.SetDOMDocumentFromBuffer(reinterpret_cast<const unsigned char*>(text.data()),
                                       static_cast<int>(text.size()), false))
        return false;
    flowwright::CZTTemplateDOM doc;
    if (!doc.NewTemplate("Returns", "Goods sent back") || !doc.AddScenario("Order"))
        return false;
    // The path selects by attribute: the Scenario element whose Name is Order, below Scenarios.
    DOM_Element scenario =
        doc.LocateElement(doc.GetDocument()->getDocumentElement(), "Scenarios/Scenario:Name=Order", true);
    DOM_Element source =
        from.LocateElement(from.GetDocument()->getDocumentElement(), "Scenarios/Scenario:Name=Order", true);
    if (scenario == nullptr || source == nullptr)
        return false;
    // Only these two sections are exchanged; the rest of the new scenario stays as AddScenario
    // made it.
    for (const char* pszSection : {"GUIDiagrams", "ModelScenario"}) {
        DOM_Element mine = doc.LocateElement(scenario, pszSection, true);
        DOM_Element theirs = from.LocateElement(source, pszSection, true);
        if (mine == nullptr || theirs == nullptr)
            return false;
        // A node belongs to the document that made it, so it is imported, with all its children,
        // before it can be inserted. replaceChild puts it in the old section's place, which keeps
        // the order of the elements.
        scenario->replaceChild(doc.GetDocument()->importNode(theirs, true), mine);
    }
    // The sub-diagram that the fixture's node names has to have an entry too, so it is stored
    // before the file is written.
    return doc.StoreDiagram(flowwright::CDiagramPath("Order.SubDiagram_16"), nullptr) &&
           doc.SaveToFile(path.c_str(), true);
}

class FlowwrightCompile : public testsupport::ConsoleTest {
protected:
    // The console goes with the suite, and the application's watch of it
    // too (a watch left on would tell the bridge that the next suite's
    // console is silent).
    static void TearDownTestSuite()
    {
        g_pApp->GetServer()->StopConsoleWatch();
        testsupport::ConsoleTest::TearDownTestSuite();
    }
    void SetUp() override
    {
        RestoreProject("Shop");
        ASSERT_TRUE(g_pApp->GetServer()->EnsureConnected(false));
        ASSERT_TRUE(g_pApp->GetServer()->SetCurrentProjectName("Shop"));
        // Clears the journal after connecting, so that the counts of compile calls start at zero.
        s_console->Command("forget");
    }
    void TearDown() override
    {
        g_pApp->CloseTemplate(false);
        Pump();
    }
    // Gives the whole text of the output bar, with "\r\n" at the line ends. The tests compare it
    // in full after the first compile and search in it later.
    static std::string OutputText()
    {
        CString strText;
        g_pApp->GetMainFrame()->GetOutputBar().GetEdit().GetWindowText(strText);
        return strText.GetString();
    }
};

TEST_F(FlowwrightCompile, TheCompilersLinesReachTheOutputAndALineLeadsToItsComponent)
{
    CMessageBoxScript boxes;
    ASSERT_TRUE(g_pApp->OpenServerTemplate("Orders"));
    g_pApp->Compile();
    // Orders is long-lived and its scenario declares a variable: the note.
    EXPECT_EQ(OutputText(), "Compiling template Orders...\r\n"
                            "Note: the variables of a long-lived template's scenarios do not keep their values.\r\n"
                            "Service Node:1:Amend:Main Diagram:Label_3\r\n"
                            "Diagram Error:2:Create:Main Diagram:Start_1\r\nCompile failed.\r\n\r\n");
    // The search text includes the project and the template, so only a compile of Orders counts.
    EXPECT_EQ(consoleCalls("compileCollabTemplate Shop Orders"), 1);
    EXPECT_EQ(g_pApp->GetMainFrame()->GetStatusText(), "Ready");
    // A sub-diagram named by its last part opens; a missing one is told.
    g_pApp->ShowDiagramElement("Amend", "SubDiagram_3", "");
    // The diagram was asked for as SubDiagram_3 in Amend and is found under its full path.
    EXPECT_NE(g_pApp->FindDiagramDocument("Amend.SubDiagram_3"), nullptr);
    EXPECT_EQ(boxes.GetCount(), 0) << (boxes.GetCount() > 0 ? boxes.GetBoxes()[0].text.GetString() : "");
    g_pApp->ShowDiagramElement("Amend", "Missing", "");
    ASSERT_EQ(boxes.GetCount(), 1);
    EXPECT_EQ(boxes.GetBoxes()[0].text, "Template Orders has no diagram Missing.");

    // Closed before the next template is put in place by hand.
    ASSERT_TRUE(g_pApp->CloseTemplate(false));

    // The Label_11 line of a template whose diagram has the symbols of the
    // model's stored fixture: that diagram opens with UID 11 selected.
    ASSERT_TRUE(WriteWholeTemplate(s_root / "Shop/templates/Returns.xml"));
    std::ofstream(s_root / "Shop/compile/Returns.txt") << "Action Node:1:Order:Main Diagram:Label_11\n";
    CStringArray names;
    // The template was put straight into the console's folder, not created through the
    // application, so the names are asked for again before it is opened.
    ASSERT_TRUE(g_pApp->GetServer()->GetAllTemplateNames(names, true));
    // Box 0 is the one about the missing diagram, so a failure here would show in box 1.
    ASSERT_TRUE(g_pApp->OpenServerTemplate("Returns")) << (boxes.GetCount() > 1 ? boxes.GetBoxes()[1].text : "");
    g_pApp->Compile();
    EXPECT_NE(OutputText().find("Action Node:1:Order:Main Diagram:Label_11\r\n"), std::string::npos) << OutputText();
    flowwright::COutputLineTarget target;
    // Splits the line into scenario, diagram and element, the three values that ShowDiagramElement
    // takes, as when a user follows the line from the output.
    ASSERT_TRUE(flowwright::ParseOutputLine("Action Node:1:Order:Main Diagram:Label_11", target));
    g_pApp->ShowDiagramElement(target.strScenario, target.strDiagram, target.strElement);
    Pump();
    // The main diagram of a scenario has the scenario's name as its path, so "Main Diagram" of
    // Order is found as Order.
    CFlowwrightDoc* pDoc = g_pApp->FindDiagramDocument("Order");
    ASSERT_NE(pDoc, nullptr);
    POSITION pos = pDoc->GetFirstViewPosition();
    auto* pView = dynamic_cast<flowwright::CFlowwrightView*>(pDoc->GetNextView(pos));
    ASSERT_NE(pView, nullptr);
    ASSERT_NE(pDoc->GetModel().FindByUID(11), nullptr);
    // Label_11 must have led to the component with UID 11 and to no other, so the size is checked
    // before the first entry.
    const CODComponentSet& selection = pView->GetViewport()->GetController()->GetSelection();
    ASSERT_EQ(selection.size(), 1u);
    EXPECT_EQ(selection.front(), pDoc->GetModel().FindByUID(11));
}

TEST_F(FlowwrightCompile, CompileAllWithReSaveFlagsOnlyReSavesAndCompilesNone)
{
    CMessageBoxScript boxes;
    const fs::path orders = s_root / "Shop/templates/Orders.xml";
    const fs::path billing = s_root / "Shop/templates/Billing.xml";
    // A full day back, so that a fresh write is later than this even where file times are coarse.
    const auto old = fs::file_time_type::clock::now() - std::chrono::hours(24);
    fs::last_write_time(orders, old);
    fs::last_write_time(billing, old);
    CStringArray names;
    names.Add("Orders");
    // A name without a file, placed between two good ones to show that the run goes on after it.
    names.Add("Lost");
    names.Add("Billing");
    CWordArray resave;
    CWordArray compile;
    // The three arrays run in parallel: entry i of both flag arrays belongs to name i. Here each
    // name is to be saved again and none compiled.
    for (int i = 0; i < 3; ++i) {
        resave.Add(1);
        compile.Add(0);
    }
    g_pApp->CompileTemplates(names, resave, compile);
    EXPECT_GT(fs::last_write_time(orders), old);
    EXPECT_GT(fs::last_write_time(billing), old);
    EXPECT_EQ(consoleCalls("compileCollabTemplate"), 0);
    // The templates opened for saving are closed again by the end of the run.
    EXPECT_EQ(g_pApp->GetTemplateKind(), CFlowwrightApp::kNone);
    // The template without a file did not open and was skipped.
    EXPECT_FALSE(fs::exists(s_root / "Shop/templates/Lost.xml"));

    // With a template open nothing is compiled.
    ASSERT_TRUE(g_pApp->OpenServerTemplate("Orders"));
    // The missing template may have brought up boxes of its own, so the next check counts from
    // here and looks at the last box.
    const int nBefore = boxes.GetCount();
    g_pApp->CompileAll();
    ASSERT_EQ(boxes.GetCount(), nBefore + 1);
    EXPECT_EQ(boxes.GetBoxes().back().text, "Close template Orders before compiling all templates.");
    // The refusal comes before any compile call reaches the console.
    EXPECT_EQ(consoleCalls("compileCollabTemplate"), 0);
}

// The type names of the Flowwright components of a diagram, a service call
// inside its link too.
std::set<std::string> KindsOf(CFlowwrightDoc* pDoc)
{
    // A set, so a kind that occurs several times is listed once. The components are walked with a
    // stack of their own instead of recursion, and the order does not matter for the result.
    std::set<std::string> kinds;
    std::vector<CODComponent*> stack;
    for (int i = 0; i < pDoc->GetModel().GetComponentCount(); ++i)
        stack.push_back(pDoc->GetModel().GetComponent(i));
    while (!stack.empty()) {
        CODComponent* pComp = stack.back();
        stack.pop_back();
        if (auto* pZT = dynamic_cast<flowwright::IZTComponent*>(pComp))
            kinds.insert(pZT->GetTypeName().GetString());
        // The children are visited even when the component itself is none of Flowwright's, so a
        // kind nested inside a plain group is found as well.
        for (int i = 0; i < pComp->GetChildCount(); ++i)
            stack.push_back(pComp->GetChild(i));
    }
    return kinds;
}

// The sandbox's sample templates, as the sample maker wrote them, on the
// console: each opens with every diagram, editable, and no message; the Create
// diagram holds the kinds the sample shows, its decision the three branch
// types, its service call a compensation and a time-out, one transition a
// probe; OrderFlow's compile answer reaches the output and its line leads
// to the action it names.
TEST_F(FlowwrightCompile, TheSampleTemplatesOpenWithoutAMessageAndOrderFlowCompiles)
{
    const fs::path sample = fs::path(FLOWWRIGHT_SAMPLE_PROJECT);
    // An existing file of the same name in the restored project is overwritten, so the samples'
    // own versions are the ones tested.
    for (const char* pszName : {"OrderFlow", "CustomerSync"})
        fs::copy_file(sample / "templates" / (std::string(pszName) + ".xml"),
                      s_root / "Shop/templates" / (std::string(pszName) + ".xml"),
                      fs::copy_options::overwrite_existing);
    // The compile answer the console will give for OrderFlow, copied beside the templates.
    fs::copy_file(sample / "compile/OrderFlow.txt", s_root / "Shop/compile/OrderFlow.txt",
                  fs::copy_options::overwrite_existing);
    struct Case {
        const char* pszTemplate;
        std::vector<std::string> diagrams;
    };
    // OrderFlow stands last on purpose: the loop stops with it still open, and the rest of the
    // test works on its diagrams. The paths are listed in sorted order.
    const Case cases[] = {
        {"CustomerSync", {"Sync"}},
        {"OrderFlow", {"Create", "Create.Iterator_7", "Update", "Update.SubDiagram_32"}},
    };
    CStringArray names;
    ASSERT_TRUE(g_pApp->GetServer()->GetAllTemplateNames(names, true));
    CMessageBoxScript boxes;
    for (const Case& c : cases) {
        ASSERT_TRUE(g_pApp->OpenServerTemplate(c.pszTemplate)) << c.pszTemplate;
        g_pApp->OpenAllDiagrams();
        Pump();
        std::vector<std::string> paths;
        for (CFlowwrightDoc* pDoc : g_pApp->GetDiagramDocuments())
            paths.emplace_back(pDoc->GetDiagramPath().GetString());
        // Sorted, as this test cares which diagrams opened and not in which order.
        std::sort(paths.begin(), paths.end());
        EXPECT_EQ(paths, c.diagrams) << c.pszTemplate;
        EXPECT_EQ(boxes.GetCount(), 0) << c.pszTemplate << ": "
                                       << (boxes.GetCount() > 0 ? boxes.GetBoxes()[0].text.GetString() : "");
        // Leaves before the close, so OrderFlow stays open for the checks that follow.
        if (c.pszTemplate == std::string("OrderFlow"))
            break;
        ASSERT_TRUE(g_pApp->CloseTemplate(false));
        Pump();
    }
    CFlowwrightDoc* pCreate = g_pApp->FindDiagramDocument("Create");
    ASSERT_NE(pCreate, nullptr);
    // Exact sets are compared, so both a missing kind and an unexpected one fail.
    EXPECT_EQ(KindsOf(pCreate), (std::set<std::string>{"Start", "Action", "Decision", "Iterator", "ServiceCall",
                                                       "EndSuccess", "EndFailure", "LinkTransition", "LinkService"}));
    EXPECT_EQ(KindsOf(g_pApp->FindDiagramDocument("Create.Iterator_7")),
              (std::set<std::string>{"Start", "Action", "Decision", "Break", "EndSuccess", "LinkTransition"}));
    EXPECT_EQ(KindsOf(g_pApp->FindDiagramDocument("Update")),
              (std::set<std::string>{"Start", "Action", "SubDiagram", "EndSuccess", "LinkTransition"}));
    // A reference into the open document, good as long as the template stays open, which it does
    // to the end of the test.
    flowwright::CFlowwrightModel& model = pCreate->GetModel();
    // The samples' diagrams are there to be drawn in.
    for (CFlowwrightDoc* pDoc : g_pApp->GetDiagramDocuments())
        EXPECT_FALSE(pDoc->GetModel().IsReadOnly()) << pDoc->GetDiagramPath().GetString();
    auto* pDecision = dynamic_cast<flowwright::CZTSymDecision*>(model.FindByUID(3));
    ASSERT_NE(pDecision, nullptr);
    // A multiset keeps duplicates, so two branches of one type would not pass for one. Unused
    // branches are left out, and one of each remaining type must be there.
    std::multiset<int> types;
    for (const flowwright::CDecisionBranchInfo& branch : pDecision->m_branches)
        if (branch.m_nType != flowwright::CDecisionBranchInfo::kNotUsed)
            types.insert(branch.m_nType);
    EXPECT_EQ(types,
              (std::multiset<int>{flowwright::CDecisionBranchInfo::kNormal, flowwright::CDecisionBranchInfo::kException,
                                  flowwright::CDecisionBranchInfo::kDefault}));
    // The service call is the child of its link.
    CODComponent* pServiceLink = model.FindByUID(15);
    ASSERT_NE(pServiceLink, nullptr);
    ASSERT_EQ(pServiceLink->GetChildCount() > 0, true);
    flowwright::CZTSymServiceCall* pCall = nullptr;
    // Takes the first child that is a service call; the loop ends as soon as one is found.
    for (int i = 0; i < pServiceLink->GetChildCount() && pCall == nullptr; ++i)
        pCall = dynamic_cast<flowwright::CZTSymServiceCall*>(pServiceLink->GetChild(i));
    ASSERT_NE(pCall, nullptr);
    EXPECT_EQ(pCall->m_strCmpVerb, "Update");
    // The time-out is kept as text, so it is compared with "60" and not with a number.
    EXPECT_EQ(pCall->m_strWaitTimeOut, "60");
    auto* pProbed = dynamic_cast<flowwright::CZTLink*>(model.FindByUID(17));
    ASSERT_NE(pProbed, nullptr);
    EXPECT_TRUE(pProbed->HasBOProbe());
    auto* pAction = dynamic_cast<flowwright::CZTSymAction*>(model.FindByUID(2));
    ASSERT_NE(pAction, nullptr);
    EXPECT_NE(pAction->m_strCodeFragment.Find("snp:codeUnit"), -1);
    // Opening and looking at the diagrams must not count as a change, so this is checked before
    // the compile.
    EXPECT_FALSE(g_pApp->GetTemplateDOM().IsModified());

    g_pApp->Compile();
    const std::string output = OutputText();
    // The element's name ends in its UID: Action_14 has to lead to the component with UID 14
    // below.
    const std::string line = "Action Node:1:Create:Main Diagram:Action_14";
    EXPECT_NE(output.find(line), std::string::npos) << output;
    EXPECT_NE(output.find("Compilation successful.\r\n"), std::string::npos) << output;
    flowwright::COutputLineTarget target;
    ASSERT_TRUE(flowwright::ParseOutputLine(line.c_str(), target));
    g_pApp->ShowDiagramElement(target.strScenario, target.strDiagram, target.strElement);
    // Lets the window catch up before the selection is read.
    Pump();
    POSITION pos = pCreate->GetFirstViewPosition();
    auto* pView = dynamic_cast<flowwright::CFlowwrightView*>(pCreate->GetNextView(pos));
    ASSERT_NE(pView, nullptr);
    const CODComponentSet& selection = pView->GetViewport()->GetController()->GetSelection();
    ASSERT_EQ(selection.size(), 1u);
    // The same object as in the model, not merely one that looks alike.
    EXPECT_EQ(selection.front(), model.FindByUID(14));
    EXPECT_EQ(boxes.GetCount(), 0) << (boxes.GetCount() > 0 ? boxes.GetBoxes()[0].text.GetString() : "");
}

} // namespace

int main(int argc, char** argv)
{
    // The last argument runs with the application to stop its console watch. g_pApp is passed to
    // be filled in, so the tests can use it.
    return testsupport::RunTestsOnApp(argc, argv, "flowwright", g_pApp, true,
                                      [](CFlowwrightApp& app) { app.GetServer()->StopConsoleWatch(); });
}
