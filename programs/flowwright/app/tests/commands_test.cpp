// The application's commands sent to its main frame as a menu choice sends
// them: scenarios created, renamed, deleted and defined on a template file;
// other tools started; the developer switch; the options, help and
// documentation while a diagram window is active; the six toolbars. And,
// against the stand-in console: New Template's refusals, the file dialogs'
// titles and folders, the import through the converter's stand-in, and the
// Cancel button of Compile All's status window.
#include <flowwrightapp/cflowwrightapp.h>
#include <flowwrightapp/cmainframe.h>

#include "flowwrightdialogsres.h"
#include "flowwrightres.h"

#include <flowwrightdiagram/cctrlbartemplatetree.h>
#include <flowwrightdiagram/cflowwrightcontroller.h>
#include <flowwrightdiagram/cflowwrightdoc.h>
#include <flowwrightdiagram/cflowwrightview.h>
#include <flowwrightdiagram/cmessagesdoc.h>
#include <flowwrightdiagram/csecmdichildwnd.h>
#include <flowwrightmodel/cdiagrampath.h>
#include <flowwrightmodel/cflowwrightmodel.h>
#include <flowwrightmodel/czttemplatedom.h>
#include <flowwrightmodel/guirecords.h>
#include <flowwrightmodel/iztcomponent.h>

#include <qvcommon2/dlgstatus.h>
#include <testsupport/consoletest.h>

#include <afx/ccmdui.h>
#include <afx/cdoctemplate.h>
#include <afx/cimagelist.h>
#include <afx/cmdiframewnd.h>
#include <afx/cmodalscript.h>
#include <afx/cstringarray.h>
#include <afx/ctreectrl.h>
#include <afx/cwordarray.h>
#include <afx/msgboxscript.h>
#include <afx/winmsg.h>
#include <diagramkit/odcontroller.h>
#include <toolkit/sectoolbarmanager.h>
#include <utils/usermsgview.h>

#include <QApplication>
#include <QDockWidget>
#include <QMainWindow>
#include <QString>
#include <QTimer>
#include <QWidget>

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

// Named: the unity build puts this file beside the program's other tests.
namespace flowwrightcommands {

namespace fs = std::filesystem;
using flowwright::CCtrlBarTemplateTree;
using flowwright::CDiagramPath;
using flowwright::CFlowwrightApp;
using flowwright::CFlowwrightDoc;
using flowwright::CFlowwrightView;

// The tests share this one running application, so a template opened, a switch turned or a hook
// set in one test is still there for the next unless the test or its fixture puts it back. The
// pointer is dereferenced unchecked: the application must exist before the first call.
CFlowwrightApp& App()
{
    return *CFlowwrightApp::GetApp();
}

// Work that a command posts rather than does at once is finished here, before the checks look at
// it. Handling one event may post another, hence several rounds; their number is fixed, so the
// helper does not wait for a timer that is not yet due.
void Pump()
{
    for (int i = 0; i < 5; ++i)
        QApplication::processEvents();
}

// The command as a menu choice sends it to the main window.
void Command(UINT nID)
{
    // SendMessage returns only after the handler has run, a modal dialog included. A script with
    // the answers must therefore be set up before this call; afterwards it is too late.
    App().GetMainFrame()->SendMessage(WM_COMMAND, nID, 0);
}

CCtrlBarTemplateTree& Bar()
{
    return App().GetMainFrame()->GetTemplateBar();
}

// The path picks the item: "Amend" is a scenario, "Amend.SubDiagram_3" a diagram below it. The
// function returns void because the fatal gtest macros leave it with a plain return.
void SelectInTree(const char* pszPath)
{
    HTREEITEM hItem = Bar().FindItemByPath(CDiagramPath(pszPath));
    ASSERT_NE(hItem, nullptr) << pszPath;
    Bar().GetTree().SelectItem(hItem);
}

// The order of the boxes is kept, so one comparison with a list checks their number, wording and
// sequence together. An empty list means that no box was asked for.
std::vector<std::string> BoxTexts(const std::vector<MessageBoxRequest>& boxes)
{
    std::vector<std::string> texts;
    for (const MessageBoxRequest& box : boxes)
        texts.emplace_back(box.text.GetString());
    return texts;
}

// Read as binary, so the text compared is byte for byte what was saved. A file that cannot be
// opened gives an empty string rather than an error.
std::string ReadText(const fs::path& path)
{
    std::ifstream file(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

std::string TempFolder(const char* pszName)
{
    // The process id keeps two runs at the same time out of each other's folder. Tests of one
    // process reuse the name, so whatever is left there is removed first; remove_all accepts a
    // folder that does not exist.
    const fs::path folder = fs::temp_directory_path() / (std::string(pszName) + "-" + std::to_string(::getpid()));
    fs::remove_all(folder);
    fs::create_directories(folder);
    return folder.string();
}

// The Orders template file open (Create; Amend with its sub-diagram 3).
class FlowwrightCommands : public testing::Test {
protected:
    void SetUp() override
    {
        m_folder = TempFolder("flowwright-commands");
        m_source = m_folder / "orders.ztt";
        // The tests save over the open file, so they work on a copy and the fixture itself stays
        // as it is.
        fs::copy_file(fs::path(FLOWWRIGHT_APP_FIXTURES) / "orders.ztt", m_source);
        ASSERT_TRUE(App().OpenTemplateFile(m_source.c_str(), true));
    }
    void TearDown() override
    {
        // The template is closed and the posted work done before its folder is deleted. The
        // error_code form of remove_all keeps a failed clean-up from throwing out of the teardown.
        App().CloseTemplate(false);
        Pump();
        std::error_code ec;
        fs::remove_all(m_folder, ec);
    }
    // A reference to the application's own document, so a flag set through it is the flag the
    // application sees.
    flowwright::CZTTemplateDOM& Dom() { return App().GetTemplateDOM(); }

    fs::path m_folder;
    // The file that is open, and thus the one SaveToFile writes; a test reads it back from here
    // after saving.
    fs::path m_source;
};

TEST_F(FlowwrightCommands, CreateScenarioAddsItWithItsMainDiagramOpenAndEditable)
{
    {
        // The cancelled attempt has a script in a scope of its own, so that the dialog count
        // checked further down covers the second attempt alone. Cancel must leave neither a
        // scenario nor a diagram document, although a valid name was typed.
        CModalScript script;
        script.NextDialog().SetText(IDC_SCENARIO_NAME, "Refund").Press(IDCANCEL);
        Command(ID_CREATE_SCENARIO);
        EXPECT_FALSE(Dom().ScenarioExists("Refund"));
        EXPECT_EQ(App().FindDiagramDocument("Refund"), nullptr);
    }
    CModalScript script;
    // The name is typed with blanks around it: "  Returns " has to arrive as "Returns", which is
    // the spelling that every later lookup uses.
    script.NextDialog()
        .SetText(IDC_SCENARIO_NAME, "  Returns ")
        .SetText(IDC_SCENARIO_DESCRIPTION, "Goods sent back")
        .Press(IDOK);
    Command(ID_CREATE_SCENARIO);
    Pump();
    ASSERT_EQ(script.GetDialogs().size(), 1u);
    EXPECT_TRUE(script.GetBoxes().empty());
    ASSERT_TRUE(Dom().ScenarioExists("Returns"));
    EXPECT_TRUE(Dom().IsModified());
    CString strDescription;
    flowwright::CTabularVariableArray variables;
    CString strSection;
    // The description is read back through the template document rather than from the dialog,
    // which shows that it was stored there.
    Dom().ReadScenarioDefinition("Returns", strDescription, variables, strSection);
    EXPECT_EQ(strDescription, "Goods sent back");
    CFlowwrightDoc* pDoc = App().FindDiagramDocument("Returns");
    ASSERT_NE(pDoc, nullptr);
    EXPECT_EQ(pDoc->GetTitle(), "Diagram: Returns");
    EXPECT_FALSE(pDoc->GetModel().IsReadOnly());
    EXPECT_NE(Bar().FindItemByPath(CDiagramPath("Returns")), nullptr);
    // The saved file holds it.
    ASSERT_TRUE(App().SaveToFile());
    EXPECT_NE(ReadText(m_source).find("<Scenario DiagramRef=\"Returns\""), std::string::npos);
}

// The open documents of the program's templates.
std::vector<CDocument*> OpenDocuments()
{
    // The pointers are borrowed from the document templates and go stale when a document closes,
    // so callers collect the list anew after closing windows instead of keeping an old one.
    std::vector<CDocument*> docs;
    // GetNextDocTemplate moves the position on by itself, which is why the loop has no step of its
    // own; the inner loop over the documents works in the same way.
    for (POSITION pos = App().GetFirstDocTemplatePosition(); pos != nullptr;) {
        CDocTemplate* pTemplate = App().GetNextDocTemplate(pos);
        for (POSITION doc = pTemplate->GetFirstDocPosition(); doc != nullptr;)
            docs.push_back(pTemplate->GetNextDoc(doc));
    }
    return docs;
}

// Goes by the document's first view. The result is null for a document without a view, so callers
// check it before use.
CFrameWnd* FrameOf(CDocument* pDoc)
{
    POSITION pos = pDoc->GetFirstViewPosition();
    CView* pView = pos != nullptr ? pDoc->GetNextView(pos) : nullptr;
    return pView != nullptr ? pView->GetParentFrame() : nullptr;
}

// An edit in the open messages window reaches the file of a save; Close
// All Diagrams stores and closes the diagrams and leaves the messages and
// definitions windows open.
TEST_F(FlowwrightCommands, ASaveTakesTheOpenMessagesWindowsEditsAndCloseAllDiagramsOnlyTheDiagrams)
{
    // The script lives until the end of the test, so a question asked by the saving or the closing
    // would show up in the last check, which expects none.
    CMessageBoxScript boxes;
    Command(ID_OPEN_ALL_DIAGRAMS);
    Command(ID_OPEN_MESSAGES);
    Command(ID_OPEN_DEFINITIONS);
    Pump();
    flowwright::CMessagesDoc* pMessages = nullptr;
    // The messages document is recognised by its class, since the list mixes diagrams, messages
    // and definitions.
    for (CDocument* pDoc : OpenDocuments())
        if (auto* p = dynamic_cast<flowwright::CMessagesDoc*>(pDoc))
            pMessages = p;
    ASSERT_NE(pMessages, nullptr);
    auto* pFrame = dynamic_cast<flowwright::CUserMsgMDIChildWnd*>(FrameOf(pMessages));
    ASSERT_NE(pFrame, nullptr);
    // The comment view sits in row 1, column 0 of the splitter. The checked cast turns another
    // layout into a failed assertion instead of a call on the wrong class.
    auto* pComment = dynamic_cast<CUserMsgCommentView*>(pFrame->GetSplitter().GetPane(1, 0));
    ASSERT_NE(pComment, nullptr);
    // The text is put into the edit control only. The document must count as modified from that
    // alone, without the window being closed or left.
    pComment->GetEdit().SetWindowText("Edited before the save");
    ASSERT_TRUE(pMessages->IsModified());

    const fs::path copy = m_folder / "copy.ztt";
    // The window is still open with its edit when the save runs, so finding the text in the copy
    // shows that the save collects from open windows. Afterwards the template no longer counts as
    // modified.
    ASSERT_TRUE(App().SaveAsFile(copy.c_str()));
    EXPECT_NE(ReadText(copy).find("Edited before the save"), std::string::npos);
    EXPECT_FALSE(Dom().IsModified());

    // What remains after taking the diagrams off is the messages and the definitions window: with
    // three diagrams open, 5 - 3 = 2. The same number must be left when the diagrams have been
    // closed.
    const size_t nOthers = OpenDocuments().size() - App().GetDiagramDocuments().size();
    EXPECT_EQ(nOthers, 2u);
    Command(ID_CLOSE_ALL_DIAGRAMS);
    Pump();
    EXPECT_TRUE(App().GetDiagramDocuments().empty());
    EXPECT_EQ(OpenDocuments().size(), nOthers);
    EXPECT_EQ(BoxTexts(boxes.GetBoxes()), std::vector<std::string>{});
}

// A compile message's component in a diagram whose window was left as an
// icon: the window comes back and the component is selected.
TEST_F(FlowwrightCommands, ACompileMessageRestoresItsMinimisedDiagramAndSelectsItsComponent)
{
    CFlowwrightDoc* pDoc = App().OpenDiagramWindow("Amend");
    ASSERT_NE(pDoc, nullptr);
    Pump();
    // The diagram's first component with a UID.
    long nUID = 0;
    // Stops at the first component that has a UID other than 0; components of other classes are
    // passed over.
    for (int i = 0; i < pDoc->GetModel().GetComponentCount() && nUID == 0; ++i)
        if (auto* pZT = dynamic_cast<flowwright::IZTComponent*>(pDoc->GetModel().GetComponent(i)))
            nUID = pZT->GetUID();
    ASSERT_GT(nUID, 0);
    // The minimised state belongs to the widget around the frame, so the test sets it and reads it
    // on the parent, not on the frame's own widget.
    QWidget* pHolder = FrameOf(pDoc)->GetWidget()->parentWidget();
    ASSERT_NE(pHolder, nullptr);
    pHolder->showMinimized();
    Pump();
    ASSERT_TRUE(pHolder->isMinimized());

    CMessageBoxScript boxes;
    // The item is named by the prefix "Label_" and the UID, so a UID of 12 is asked for as
    // "Label_12".
    App().ShowDiagramItem("Amend", "", "Label_" + CString(std::to_string(nUID).c_str()));
    Pump();
    EXPECT_FALSE(pHolder->isMinimized());
    POSITION pos = pDoc->GetFirstViewPosition();
    auto* pView = dynamic_cast<CFlowwrightView*>(pDoc->GetNextView(pos));
    ASSERT_NE(pView, nullptr);
    const CODComponentSet& selection = pView->GetViewport()->GetController()->GetSelection();
    // Exactly one component may be selected, so a selection that was merely added to fails here
    // too.
    ASSERT_EQ(selection.size(), 1u);
    EXPECT_EQ(selection.front(), pDoc->GetModel().FindByUID(nUID));
    EXPECT_EQ(boxes.GetCount(), 0);
}

TEST_F(FlowwrightCommands, RenameScenarioReachesTheDocumentTheOpenWindowsAndTheTree)
{
    App().OpenAllDiagrams();
    Pump();
    // The rename command carries no name; the scenario it works on is the one selected in the
    // tree. The windows are opened beforehand so that there are documents whose paths have to
    // change.
    SelectInTree("Amend");
    CModalScript script;
    script.NextDialog().SetText(IDC_SCENARIO_NAME, "Changes").Press(IDOK);
    Command(ID_RENAME_SCENARIO);
    Pump();
    EXPECT_TRUE(script.GetBoxes().empty());
    EXPECT_TRUE(Dom().ScenarioExists("Changes"));
    EXPECT_FALSE(Dom().ScenarioExists("Amend"));
    CFlowwrightDoc* pMain = App().FindDiagramDocument("Changes");
    // Only the first part of a sub-diagram's path changes: "Amend.SubDiagram_3" becomes
    // "Changes.SubDiagram_3". The open document, the tree and the template each have to know the
    // new path, and the first two must no longer find "Amend".
    CFlowwrightDoc* pSub = App().FindDiagramDocument("Changes.SubDiagram_3");
    ASSERT_NE(pMain, nullptr);
    ASSERT_NE(pSub, nullptr);
    EXPECT_EQ(pMain->GetTitle(), "Diagram: Changes");
    EXPECT_EQ(CString(pSub->GetDiagramPath()), "Changes.SubDiagram_3");
    EXPECT_EQ(App().FindDiagramDocument("Amend"), nullptr);
    EXPECT_NE(Bar().FindItemByPath(CDiagramPath("Changes.SubDiagram_3")), nullptr);
    EXPECT_EQ(Bar().FindItemByPath(CDiagramPath("Amend")), nullptr);
    EXPECT_TRUE(Dom().DiagramExists(CDiagramPath("Changes.SubDiagram_3")));
}

TEST_F(FlowwrightCommands, DeleteScenarioAsksNamingItsSubDiagramsAndNoKeepsIt)
{
    // A second sub-diagram below Amend.
    App().AddDiagram("Amend.SubDiagram_9", false, "More");
    App().OpenAllDiagrams();
    Pump();
    struct Case {
        const char* pszScenario;
        const char* pszQuestion;
    };
    // Amend now has two sub-diagrams, which shows how the question lists them, parted by commas.
    // Create has none, and its question leaves the list out.
    const Case cases[] = {
        {"Amend", "Delete scenario Amend with its diagrams SubDiagram_3, SubDiagram_9?"},
        {"Create", "Delete scenario Create?"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pszScenario);
        SelectInTree(c.pszScenario);
        CMessageBoxScript boxes;
        // The refusal comes first, while everything still exists. The same script then takes the
        // Yes, so its count reaches 2: one question for each command.
        boxes.Answer(IDNO);
        Command(ID_DELETE_SCENARIO);
        EXPECT_EQ(BoxTexts(boxes.GetBoxes()), std::vector<std::string>{c.pszQuestion});
        EXPECT_TRUE(Dom().ScenarioExists(c.pszScenario));
        EXPECT_NE(App().FindDiagramDocument(c.pszScenario), nullptr);
        boxes.Answer(IDYES);
        // The tree item is not selected again, so this also relies on the selection outlasting the
        // refused deletion.
        Command(ID_DELETE_SCENARIO);
        Pump();
        EXPECT_EQ(boxes.GetCount(), 2);
        EXPECT_FALSE(Dom().ScenarioExists(c.pszScenario));
        EXPECT_EQ(App().FindDiagramDocument(c.pszScenario), nullptr);
        EXPECT_EQ(Bar().FindItemByPath(CDiagramPath(c.pszScenario)), nullptr);
    }
    // Both scenarios are gone after the loop, so an open diagram left here would be a sub-diagram
    // that did not close with its scenario.
    EXPECT_TRUE(App().GetDiagramDocuments().empty());
    EXPECT_EQ(Bar().FindItemByPath(CDiagramPath("Amend.SubDiagram_9")), nullptr);
}

TEST_F(FlowwrightCommands, ScenarioDefinitionStoresItsDeclarationsThroughTheApplication)
{
    // Cleared first, so that the modified flag seen after the dialog comes from storing the
    // definition.
    Dom().SetModified(false);
    SelectInTree("Create");
    CModalScript script;
    // Save is sent before Close, so the declarations are stored while the dialog is still there.
    // The lambda runs with the dialog's window once the command has opened it.
    script.NextDialog().Do([](CWnd& wnd) {
        wnd.SendMessage(WM_COMMAND, IDC_DEFINITION_SAVE, 0);
        wnd.SendMessage(WM_COMMAND, IDC_DEFINITION_CLOSE, 0);
    });
    Command(ID_SCENARIO_DEFINITION_OF_SELECTION);
    ASSERT_EQ(script.GetDialogs().size(), 1u);
    EXPECT_EQ(script.GetDialogs()[0].caption, "Scenario Definition: Create");
    // The scenario's variable declared, then its user section.
    const std::string strDeclaration = App().GetDiagramDeclaration("Create").GetString();
    EXPECT_NE(strDeclaration.find("String note = none;"), std::string::npos) << strDeclaration;
    EXPECT_NE(strDeclaration.find("int n;"), std::string::npos) << strDeclaration;
    EXPECT_TRUE(Dom().IsModified());
    // A sub-diagram's declarations by its path.
    App().SetDiagramDeclaration("int k;", "Amend.SubDiagram_3");
    // A declaration belongs to the exact path it was set for: the sub-diagram has "int k;" while
    // its parent Amend still has an empty one.
    EXPECT_EQ(App().GetDiagramDeclaration("Amend.SubDiagram_3"), "int k;");
    EXPECT_EQ(App().GetDiagramDeclaration("Amend"), "");
}

// Records what a command's update handler decided.
class CStateCmdUI : public CCmdUI {
public:
    // Stays -1 when no handler calls Enable, which keeps "nobody answered" apart from "disabled".
    int m_nEnabled = -1;
    void Enable(BOOL bOn) override
    {
        // Any nonzero BOOL becomes 1, so the result can be compared with the numbers in a table.
        // The base class is not called, hence the flag that tells DoUpdate of a decision is set
        // here as well.
        m_nEnabled = bOn ? 1 : 0;
        m_bEnableChanged = TRUE;
    }
};

// 1 enabled, 0 disabled, -1 no handler decided.
int CommandState(UINT nID)
{
    CStateCmdUI state;
    state.m_nID = nID;
    // FALSE asks DoUpdate not to disable a command that has no handler. With TRUE such a command
    // would come back as 0 and could not be told from one that a handler disabled.
    state.DoUpdate(App().GetMainFrame(), FALSE);
    return state.m_nEnabled;
}

TEST_F(FlowwrightCommands, TheScenarioCommandsFollowTheTreesSelection)
{
    struct Case {
        const char* pszSelected; // empty: the template's root item
        int nRename, nDelete, nDefinition, nCreate;
    };
    // The numbers are in the order rename, delete, definition, create. A sub-diagram has
    // declarations of its own but is no scenario, so only its definition is enabled; creating a
    // scenario depends on the open template and not on the selection.
    const Case cases[] = {
        {"", 0, 0, 0, 1},
        {"Amend", 1, 1, 1, 1},
        {"Amend.SubDiagram_3", 0, 0, 1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pszSelected);
        // The root item stands for the template and is taken straight from the tree, as the lookup
        // helper works with diagram paths.
        if (*c.pszSelected == '\0')
            Bar().GetTree().SelectItem(Bar().GetTree().GetRootItem());
        else
            SelectInTree(c.pszSelected);
        EXPECT_EQ(CommandState(ID_RENAME_SCENARIO), c.nRename);
        EXPECT_EQ(CommandState(ID_DELETE_SCENARIO), c.nDelete);
        EXPECT_EQ(CommandState(ID_SCENARIO_DEFINITION_OF_SELECTION), c.nDefinition);
        EXPECT_EQ(CommandState(ID_CREATE_SCENARIO), c.nCreate);
    }
    // The documentation always; nothing scenario-like without a template.
    EXPECT_EQ(CommandState(ID_DOCUMENTATION), 1);
    // The fixture's teardown closes the template again, so closing has to cope with none being
    // open.
    ASSERT_TRUE(App().CloseTemplate(false));
    EXPECT_EQ(CommandState(ID_CREATE_SCENARIO), 0);
    EXPECT_EQ(CommandState(ID_RENAME_SCENARIO), 0);
}

TEST_F(FlowwrightCommands, OptionsHelpAndDocumentationStayTheApplicationsWhileADiagramIsActive)
{
    App().InitHelp("Flowwright");
    CFlowwrightDoc* pDoc = App().OpenDiagramWindow("Create");
    ASSERT_NE(pDoc, nullptr);
    Pump();
    POSITION pos = pDoc->GetFirstViewPosition();
    auto* pView = dynamic_cast<CFlowwrightView*>(pDoc->GetNextView(pos));
    ASSERT_NE(pView, nullptr);
    CODViewport* pViewport = pView->GetViewport();
    // Without the diagram being the active document the commands below would not pass it at all,
    // and the test would show nothing about who handles them.
    ASSERT_EQ(App().GetMainFrame()->GetActiveDocument(), pDoc);
    // The diagram takes the kit's commands...
    pViewport->SetZoom(150);
    Command(ID_OD_ZOOM_OUT);
    // The level after zooming out is read back rather than assumed. It proves that the diagram
    // takes commands, and it is the value the end of the test compares with.
    const int nZoom = pViewport->GetZoom();
    ASSERT_LT(nZoom, 150);
    // ...but the options, help and documentation are the application's.
    CModalScript script;
    script.NextDialog().Press(IDCANCEL);
    Command(ID_OPTIONS);
    ASSERT_EQ(script.GetDialogs().size(), 1u);
    EXPECT_EQ(script.GetDialogs()[0].caption, "Options");
    // Each answer is queued before the command that brings up its box, because the command does
    // not return until the box is closed.
    script.Answer(IDOK);
    Command(ID_DOCUMENTATION);
    script.Answer(IDOK);
    Command(ID_HELP_TOPICS);
    // No help is installed beside the test.
    EXPECT_EQ(BoxTexts(script.GetBoxes()),
              (std::vector<std::string>{"The help is not installed.", "The help is not installed."}));
    // An unchanged zoom shows that none of the three commands reached the diagram as a zoom
    // command.
    EXPECT_EQ(pViewport->GetZoom(), nZoom);
}

TEST(FlowwrightTools, EachToolCommandStartsItsToolAndAFailureNamesIt)
{
    std::vector<unsigned> started;
    bool bStarts = true;
    // Takes the place of the real start, so no other program runs. Both locals are captured by
    // reference: the test can switch from success to failure by changing bStarts, without setting
    // the hook again.
    App().m_toolStarter = [&](unsigned nTool) {
        started.push_back(nTool);
        return bStarts;
    };
    struct Case {
        UINT nCommand;
        unsigned nTool;
        const char* pszFailure;
    };
    const Case cases[] = {
        {ID_TOOL_FLOWWRIGHT, 7, "Flowwright could not be started."},
        {ID_TOOL_BOWRIGHT, 6, "Bowright could not be started."},
        {ID_TOOL_MAPWRIGHT, 3, "Mapwright could not be started."},
        {ID_TOOL_RELWRIGHT, 4, "Relwright could not be started."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.nCommand);
        CMessageBoxScript boxes;
        // Cleared once for each tool and not between its two starts, so the list holds one entry
        // after the success and two after the failure. The tool is asked for in both cases; only
        // the failure brings a box.
        started.clear();
        bStarts = true;
        Command(c.nCommand);
        EXPECT_EQ(started, std::vector<unsigned>{c.nTool});
        EXPECT_EQ(boxes.GetCount(), 0);
        bStarts = false;
        Command(c.nCommand);
        EXPECT_EQ(started.size(), 2u);
        EXPECT_EQ(BoxTexts(boxes.GetBoxes()), std::vector<std::string>{c.pszFailure});
    }
    // The application outlives this test, and the hook refers to the test's local variables, so it
    // must not stay set.
    App().m_toolStarter = nullptr;
}

TEST(FlowwrightDeveloperCommands, TheSwitchTogglesInMemory)
{
    // The switch has to be off at the start, and the second command turns it off again, so the
    // tests that follow find it as it was.
    ASSERT_FALSE(App().IsDeveloperMode());
    Command(ID_DEVELOPER_COMMANDS);
    EXPECT_TRUE(App().IsDeveloperMode());
    Command(ID_DEVELOPER_COMMANDS);
    EXPECT_FALSE(App().IsDeveloperMode());
}

TEST(FlowwrightToolBars, SixToolbarsDockedAtTheTopEachWithItsTitleAndCommands)
{
    struct Case {
        UINT nResource;
        UINT nId;
        const char* pszTitle;
        UINT nCommand;
    };
    // The command in each row is one sample from that toolbar, enough to tell that the right
    // buttons were loaded; the other buttons are not checked.
    const Case cases[] = {
        {IDR_MAINFRAME, 59392, "Standard", ID_TEMPLATE_NEW},
        {IDR_TOOLBAR_TEMPLATE, 59397, "Template", ID_CREATE_SCENARIO},
        {IDR_TOOLBAR_EDIT, 59398, "Edit", ID_EDIT_UNDO},
        {IDR_TOOLBAR_ARRANGE, 59399, "Arrange", ID_OD_GROUP},
        {IDR_TOOLBAR_TOOLS, 59400, "Tools", ID_TOOL_MAPWRIGHT},
        {IDR_TOOLBAR_SYMBOLS, 59401, "Symbols", flowwright::CFlowwrightController::ID_PLACE_DECISION},
    };
    QMainWindow* pMain = App().GetMainFrame()->GetMainWindow();
    ASSERT_NE(pMain, nullptr);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pszTitle);
        SECToolBar* pBar = App().GetMainFrame()->GetToolBar(c.nResource);
        ASSERT_NE(pBar, nullptr);
        EXPECT_EQ(pBar->GetDlgCtrlID(), static_cast<int>(c.nId));
        QDockWidget* pDock = pBar->GetDockWidget();
        ASSERT_NE(pDock, nullptr);
        EXPECT_EQ(pDock->windowTitle().toStdString(), c.pszTitle);
        EXPECT_EQ(pMain->dockWidgetArea(pDock), Qt::TopDockWidgetArea);
        // isHidden tells whether the dock itself was hidden. isVisible would also be false while a
        // parent window is not shown.
        EXPECT_FALSE(pDock->isHidden());
        bool bHolds = false;
        for (int i = 0; i < pBar->GetCount(); ++i)
            bHolds = bHolds || pBar->GetItemID(i) == c.nCommand;
        EXPECT_TRUE(bHolds);
    }
    EXPECT_EQ(App().GetMainFrame()->GetToolBar(999), nullptr);
    QWidget* pWindow = App().m_pMainWnd->GetWidget();
    pWindow->resize(1100, 700);
    Pump();
    // Leaves a picture of the window in the test's temporary folder for a person to look at. Only
    // the writing is checked, not what the picture shows.
    EXPECT_TRUE(pWindow->grab().save(QString::fromStdString(testing::TempDir()) + "flowwright-toolbars.png", "PNG"));
}

// Against the stand-in console, project Shop (Orders and Billing).
class FlowwrightCommandsConsole : public testsupport::ConsoleTest {
protected:
    // The console goes with the suite, and the application's watch of it
    // too (a watch left on would tell the bridge that the next suite's
    // console is silent).
    static void TearDownTestSuite()
    {
        App().GetServer()->StopConsoleWatch();
        testsupport::ConsoleTest::TearDownTestSuite();
    }
    void SetUp() override
    {
        RestoreProject("Shop");
        // The connection has to stand before the current project can be chosen, and both are
        // required: a failure here ends the test before its body.
        ASSERT_TRUE(App().GetServer()->EnsureConnected(false));
        ASSERT_TRUE(App().GetServer()->SetCurrentProjectName("Shop"));
        s_console->Command("forget");
        m_folder = TempFolder("flowwright-console-commands");
    }
    void TearDown() override
    {
        App().CloseTemplate(false);
        // The converter folder is a setting of the application, not of the template, so closing
        // the template would not undo what the import test sets.
        App().SetConverterFolder(CString());
        Pump();
        std::error_code ec;
        fs::remove_all(m_folder, ec);
    }
    fs::path m_folder;
};

TEST_F(FlowwrightCommandsConsole, NewTemplateRefusesABlankAnExistingAndAQuotedEntryThenMakesIt)
{
    // The project selector shows the application's project image.
    ASSERT_NE(App().GetSmallImageList(), nullptr);
    EXPECT_EQ(App().GetSmallImageList()->GetImageCount(), 3);
    CModalScript script;
    // All of this happens in one dialog. The blank name, the existing name and the apostrophe in
    // "the shop's" are each refused with the dialog left open, and the next steps correct just the
    // field at fault. The name Fresh is therefore typed once and still there for the last OK.
    script.NextDialog()
        .SelectString(IDC_PROJECT_SELECTOR, "Shop")
        .SetText(IDC_TEMPLATE_NAME, "  ")
        .Press(IDOK)
        .SetText(IDC_TEMPLATE_NAME, "Orders")
        .Press(IDOK)
        .SetText(IDC_TEMPLATE_NAME, "Fresh")
        .SetText(IDC_TEMPLATE_DESCRIPTION, "the shop's")
        .Press(IDOK)
        .SetText(IDC_TEMPLATE_DESCRIPTION, "All new")
        .Press(IDOK);
    Command(ID_TEMPLATE_NEW);
    EXPECT_EQ(
        BoxTexts(script.GetBoxes()),
        (std::vector<std::string>{"Enter a name for the template.", "The project already has a template named Orders.",
                                  "The description must not contain an apostrophe or a double quote."}));
    // One dialog that ended with OK confirms that the three refusals did not close it and open
    // another.
    ASSERT_EQ(script.GetDialogs().size(), 1u);
    EXPECT_EQ(script.GetDialogs()[0].result, IDOK);
    EXPECT_EQ(App().GetTemplateKind(), CFlowwrightApp::kNew);
    EXPECT_EQ(App().GetTemplateDOM().GetTemplateName(), "Fresh");
    EXPECT_EQ(App().GetMainFrame()->GetStatusText(), "New template Fresh.");
    CString strCaption;
    App().GetMainFrame()->GetWindowText(strCaption);
    EXPECT_EQ(strCaption, "Flowwright - Fresh(New Template) : Shop");
    EXPECT_EQ(Bar().GetTree().GetItemText(Bar().GetTree().GetRootItem()), "Fresh");
    // Nothing reached the console yet.
    EXPECT_FALSE(fs::exists(s_root / "Shop/templates/Fresh.xml"));
}

TEST_F(FlowwrightCommandsConsole, TheFileDialogsHaveTheirTitlesAndTheChosenFolderIsRemembered)
{
    const fs::path source = m_folder / "orders.ztt";
    fs::copy_file(fs::path(FLOWWRIGHT_APP_FIXTURES) / "orders.ztt", source);
    fs::create_directories(m_folder / "copies");
    // The folder is kept with a slash at its end, the same form in which it is read back after the
    // save.
    App().SetLastVisitedDir((m_folder.string() + "/").c_str());
    CModalScript script;
    script.ChooseFile(source.c_str());
    Command(ID_TEMPLATE_OPEN_FILE);
    ASSERT_EQ(App().GetTemplateKind(), CFlowwrightApp::kFile);
    EXPECT_EQ(App().GetCurrentTemplate(), source.c_str());
    const fs::path copy = m_folder / "copies" / "again.ztt";
    script.ChooseFile(copy.c_str());
    Command(ID_TEMPLATE_SAVE_AS_FILE);
    EXPECT_TRUE(fs::exists(copy));
    // Saving under another name makes the copy the current template, and the remembered folder
    // moves from the test's folder to "copies".
    EXPECT_EQ(App().GetCurrentTemplate(), copy.c_str());
    EXPECT_EQ(App().GetLastVisitedDir(), CString((m_folder.string() + "/copies/").c_str()));

    const std::vector<CModalScript::FileQuestion> questions = script.GetFileQuestions();
    ASSERT_EQ(questions.size(), 2u);
    EXPECT_TRUE(questions[0].open);
    EXPECT_EQ(questions[0].title, "Open Template File");
    EXPECT_FALSE(questions[1].open);
    EXPECT_EQ(questions[1].title, "Save Template As File");
    // Save As offers the template's name.
    EXPECT_EQ(questions[1].initialPath, "Orders.ztt");
    for (const CModalScript::FileQuestion& question : questions) {
        ASSERT_FALSE(question.filters.empty());
        EXPECT_EQ(question.filters[0], "Collaboration Templates (*.ztt)");
    }
    EXPECT_TRUE(script.GetBoxes().empty());
}

TEST_F(FlowwrightCommandsConsole, AnImportOpensTheConvertersOutputAsANewTemplateAndAnEmptyOneNothing)
{
    const fs::path converter = m_folder / "ztconverter";
    fs::create_directories(converter);
    fs::copy_file(fs::path(FLOWWRIGHT_APP_FIXTURES) / "ztconverter/ztconverter", converter / "ztconverter");
    fs::copy_file(fs::path(FLOWWRIGHT_APP_FIXTURES) / "orders.ztt", converter / "import.ztt");
    App().SetConverterFolder(converter.c_str());

    CModalScript script;
    script.NextDialog().SelectString(IDC_PROJECT_SELECTOR, "Shop").SetText(IDC_TEMPLATE_NAME, "Imported").Press(IDOK);
    Command(ID_TEMPLATE_IMPORT);
    EXPECT_TRUE(script.GetBoxes().empty());
    std::vector<std::string> calls;
    {
        std::istringstream text(ReadText(converter / "calls.txt"));
        for (std::string line; std::getline(text, line);)
            calls.push_back(line);
    }
    ASSERT_EQ(calls.size(), 3u);
    EXPECT_EQ(calls[0], "pwd " + converter.string());
    EXPECT_EQ(calls[1], "arg -ti");
    // The output was made in a private folder that is gone again.
    const fs::path output = calls[2].substr(4);
    // rfind with position 0 tries the start of the name only, so a result of 0 means that the
    // folder's name begins with "flowwright-".
    EXPECT_EQ(output.parent_path().filename().string().rfind("flowwright-", 0), 0u) << output;
    EXPECT_FALSE(fs::exists(output.parent_path()));
    EXPECT_EQ(App().GetTemplateKind(), CFlowwrightApp::kNew);
    EXPECT_EQ(App().GetTemplateDOM().GetTemplateName(), "Imported");
    EXPECT_TRUE(App().GetTemplateDOM().ScenarioExists("Amend"));
    EXPECT_EQ(Bar().GetTree().GetItemText(Bar().GetTree().GetRootItem()), "Imported");
    EXPECT_EQ(App().GetMainFrame()->GetStatusText(), "New template Imported.");

    // An empty output leaves the open template alone and asks nothing.
    fs::remove(converter / "import.ztt");
    // No dialog is prepared here, since none may appear: the output is looked at before a name for
    // the template is asked for.
    CModalScript empty;
    Command(ID_TEMPLATE_IMPORT);
    EXPECT_TRUE(empty.GetDialogs().empty());
    EXPECT_TRUE(empty.GetBoxes().empty());
    EXPECT_EQ(App().GetTemplateDOM().GetTemplateName(), "Imported");
    EXPECT_EQ(App().GetTemplateKind(), CFlowwrightApp::kNew);
}

// Presses the Cancel button of the status window that shows.
void PressStatusCancel()
{
    // Goes through all widgets of the program, because the status window is made inside the
    // application and the test has no pointer to it. A widget without such a dialog behind it
    // gives null in the cast and is skipped.
    for (QWidget* pWidget : QApplication::allWidgets()) {
        auto* pDialog = dynamic_cast<CDlgStatus*>(CWnd::FromWidget(pWidget));
        if (pDialog == nullptr || pDialog->m_btnCancel.GetSafeHwnd() == nullptr)
            continue;
        // Built as a real click on the button arrives: the control's id and BN_CLICKED in wParam,
        // the button's handle in lParam.
        pDialog->SendMessage(WM_COMMAND, MAKEWPARAM(pDialog->m_btnCancel.GetDlgCtrlID(), BN_CLICKED),
                             reinterpret_cast<LPARAM>(pDialog->m_btnCancel.GetSafeHwnd()));
        // Stops after the first window. Handling the click may destroy widgets, and the list being
        // walked could then hold pointers to them.
        return;
    }
}

TEST_F(FlowwrightCommandsConsole, CancelInCompileAllsStatusWindowAsksAndYesStops)
{
    // The question has to come as a message box, which the script can answer, so the test requires
    // that the application's own hook for asking is not set.
    ASSERT_FALSE(App().m_askStopCompiling);
    const fs::path orders = s_root / "Shop/templates/Orders.xml";
    const fs::path billing = s_root / "Shop/templates/Billing.xml";
    CStringArray names;
    names.Add("Orders");
    names.Add("Billing");
    CWordArray resave;
    CWordArray compile;
    // The three arrays go together by index: entry 0 of each is for Orders, entry 1 for Billing.
    // Both templates are to be saved again and neither compiled.
    for (int i = 0; i < 2; ++i) {
        resave.Add(1);
        compile.Add(0);
    }
    struct Case {
        int nAnswer;
        bool bBillingSaved;
    };
    // Orders is already being worked on when Cancel is pressed, so it is saved with either answer.
    // Billing tells the answers apart: Yes stops before it, No goes on to it.
    for (const Case& c : {Case{IDYES, false}, Case{IDNO, true}}) {
        SCOPED_TRACE(c.nAnswer);
        // Both files are set back by a day in every round, as the round before gave them new
        // times. A fresh save is then later than this time, however coarse the file system's clock
        // is.
        const auto old = fs::file_time_type::clock::now() - std::chrono::hours(24);
        fs::last_write_time(orders, old);
        fs::last_write_time(billing, old);
        CMessageBoxScript boxes;
        boxes.Answer(c.nAnswer);
        // While the first template's pause runs.
        QTimer::singleShot(300, [] { PressStatusCancel(); });
        App().CompileTemplates(names, resave, compile);
        EXPECT_EQ(BoxTexts(boxes.GetBoxes()), std::vector<std::string>{"Stop compiling the templates?"});
        EXPECT_GT(fs::last_write_time(orders), old);
        // Compares two yes-or-no values: whether Billing's time moved on, and whether it should
        // have.
        EXPECT_EQ(fs::last_write_time(billing) > old, c.bBillingSaved);
        EXPECT_EQ(App().GetTemplateKind(), CFlowwrightApp::kNone);
    }
}

} // namespace flowwrightcommands
