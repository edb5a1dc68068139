// Diagrams edited in the program: the application and its main frame with
// the node-property, find/replace and find-UID dialogs it makes, a template
// file open, its diagram window driven by mouse and key events (offscreen):
// a second Start refused, the service-call tool's one click, Esc while
// drawing, a branch link end Alt-dragged onto the other branch, an
// iterator deleted and brought back (template, template bar and the saved
// file agreeing); the dialogs following the selection and the windows, a
// Replace all through the find dialog; the
// frame's switches (toolbars, the output bar on showing, the application's
// activation, the diagram properties).
#include <flowwrightapp/cflowwrightapp.h>
#include <flowwrightapp/cmainframe.h>
#include <flowwrightapp/cmessagesview.h>

#include "flowwrightdiagramres.h"
#include "flowwrightpropsres.h"

#include <flowwrightdiagram/cctrlbartemplatetree.h>
#include <flowwrightdiagram/cflowwrightcontroller.h>
#include <flowwrightdiagram/cflowwrightdoc.h>
#include <flowwrightdiagram/cflowwrightview.h>
#include <flowwrightmodel/cdiagrampath.h>
#include <flowwrightmodel/cflowwrightmodel.h>
#include <flowwrightmodel/cportattrib.h>
#include <flowwrightmodel/cztlinks.h>
#include <flowwrightmodel/cztsymbols.h>
#include <flowwrightmodel/cztsymdecision.h>
#include <flowwrightprops/cdlgnodeproperty.h>
#include <flowwrightprops/cdlgreplacetext.h>

#include <utils/resmodule.h>

#include <afx/ccmdui.h>
#include <afx/cmdiframewnd.h>
#include <afx/cmodalscript.h>
#include <afx/ctoolbar.h>
#include <afx/cframewnd.h>
#include <afx/ctreectrl.h>
#include <afx/msgboxscript.h>
#include <afx/winmsg.h>
#include <diagramkit/odcomponent.h>
#include <diagramkit/odcontroller.h>

#include <QAbstractButton>
#include <QApplication>
#include <QShowEvent>
#include <QSpontaneKeyEvent>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <utility>
#include <string>
#include <unistd.h>
#include <vector>

namespace editingtest {

namespace fs = std::filesystem;
using namespace flowwright;

// The application is shared by the tests in this program, and its frame and dialogs outlive each
// of them; the fixture's teardown therefore has to put back what a test has shown or opened.
CFlowwrightApp* App()
{
    return CFlowwrightApp::GetApp();
}

CMainFrame* Frame()
{
    return App()->GetMainFrame();
}

// Two rounds are used after mouse and key input, five by default, and ten after a change of
// window. Handling one event may post the next, so a single round could leave work undone.
void Pump(int nRounds = 5)
{
    for (int i = 0; i < nRounds; ++i)
        QApplication::processEvents();
}

std::string DiagramText(UINT nId)
{
    // Expected texts are looked up in the resources, so a changed wording does not break the
    // tests. The module is loaded at the first call and kept for the later ones.
    static const CResModule resources("FlowwrightDiagramRes.dll");
    return resources.LoadString(nId).GetString();
}

// Texts are joined by a bar: boxes "a" and "b" give "a|b", no box gives an empty string. A
// comparison with one text thus also checks that no second box came.
std::string Boxes(const std::vector<MessageBoxRequest>& boxes)
{
    std::string text;
    for (const MessageBoxRequest& box : boxes)
        text += std::string(text.empty() ? "" : "|") + box.text.GetString();
    return text;
}

// Gives an empty string when the file cannot be opened, so a search in the result finds nothing
// instead of throwing.
std::string ReadText(const fs::path& path)
{
    std::ifstream file(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

// The template of the fixture open from a file of the test's, its diagram
// "Create" (a Start) in a maximised window.
class FlowwrightEditing : public testing::Test {
protected:
    void SetUp() override
    {
        m_folder = fs::temp_directory_path() / ("flowwright-editing-" + std::to_string(::getpid()));
        fs::create_directories(m_folder);
        m_file = m_folder / "orders.ztt";
        // The folder has the same name for every test of this process. Without overwrite_existing,
        // a copy left there by a failed clean-up would make copy_file throw.
        fs::copy_file(fs::path(FLOWWRIGHT_APP_FIXTURES) / "orders.ztt", m_file, fs::copy_options::overwrite_existing);
        // The window gets its size before the diagram opens, giving the canvas room for the points
        // at which the tests click, which go up to about (600, 500).
        App()->m_pMainWnd->GetWidget()->resize(1200, 900);
        ASSERT_TRUE(App()->OpenTemplateFile(m_file.c_str(), true));
        Open("Create");
        // An assertion that fails inside Open leaves only Open. Checking the pointer it sets last
        // stops the test here instead of at its first use.
        ASSERT_NE(m_pController, nullptr);
    }
    void TearDown() override
    {
        // The frame keeps both dialogs from test to test. They are hidden so that the next one
        // starts with neither showing, as the selection test expects.
        if (CDlgNodeProperty* pDialog = Frame()->GetNodePropertyDialog())
            pDialog->ShowWindow(SW_HIDE);
        if (CDlgReplaceText* pDialog = Frame()->GetReplaceDialog())
            pDialog->ShowWindow(SW_HIDE);
        App()->CloseTemplate(false);
        Pump();
        std::error_code ec;
        fs::remove_all(m_folder, ec);
    }
    // Points all four members at the diagram just opened, and the helpers below then act on that
    // one. For a diagram that is open already it goes back to the same document, so tests use it
    // to switch between windows.
    void Open(const char* pszPath)
    {
        m_pDoc = App()->OpenDiagramWindow(pszPath);
        ASSERT_NE(m_pDoc, nullptr) << pszPath;
        POSITION pos = m_pDoc->GetFirstViewPosition();
        m_pView = dynamic_cast<CFlowwrightView*>(m_pDoc->GetNextView(pos));
        ASSERT_NE(m_pView, nullptr);
        if (auto* pChild = dynamic_cast<CMDIChildWnd*>(m_pView->GetParentFrame()))
            pChild->MDIMaximize();
        Pump();
        m_pViewport = m_pView->GetViewport();
        m_pController = dynamic_cast<CFlowwrightController*>(m_pViewport->GetController());
        // With the grid on, a clicked point could move to the nearest grid position, and the exact
        // coordinates the tests compare would no longer hold.
        m_pViewport->SetSnapToGrid(FALSE);
        // The fixture's diagrams are stored read only: switched to editable
        // as a person does.
        if (Model().IsReadOnly()) {
            // The command is a switch, so it is sent only when the diagram is read only; sent to
            // an editable one it would lock it.
            ASSERT_TRUE(Command(CFlowwrightController::ID_READ_ONLY));
        }
        ASSERT_FALSE(Model().IsReadOnly());
    }
    CFlowwrightModel& Model() { return m_pDoc->GetModel(); }
    QWidget* Canvas() { return m_pViewport->GetCanvas(); }
    // Tests give positions in the diagram's logical units, while Qt's mouse events want pixels of
    // the canvas. Converting here keeps the tests independent of scrolling and zoom.
    QPoint At(CPoint lp) const
    {
        const CPoint dp = m_pViewport->LPtoDP(lp);
        return QPoint(dp.x, dp.y);
    }
    void Click(CPoint lp)
    {
        QTest::mouseClick(Canvas(), Qt::LeftButton, Qt::NoModifier, At(lp));
        Pump(2);
    }
    void Drag(CPoint from, CPoint to, Qt::KeyboardModifiers mods)
    {
        QTest::mousePress(Canvas(), Qt::LeftButton, mods, At(from));
        // The move goes through the midpoint, so the controller sees the mouse travelling before
        // it reaches the target. The modifier keys go with the press and the release only, as
        // QTest::mouseMove does not take any.
        QTest::mouseMove(Canvas(), At(CPoint((from.x + to.x) / 2, (from.y + to.y) / 2)));
        QTest::mouseMove(Canvas(), At(to));
        QTest::mouseRelease(Canvas(), Qt::LeftButton, mods, At(to));
        Pump(2);
    }
    void Key(Qt::Key key)
    {
        QTest::keyClick(Canvas(), key);
        Pump(2);
    }
    // A command as the menu gives it: to the active view first.
    bool Command(UINT nID) { return m_pView->OnCmdMsg(nID, CN_COMMAND, nullptr, nullptr) != FALSE; }
    // Collects by dynamic_cast, so objects of classes derived from T count too. The callback
    // returns true for every component to keep the walk going to the end.
    template <class T> std::vector<T*> All()
    {
        std::vector<T*> found;
        Model().ForEach([&](CODComponent* pComp) {
            if (auto* p = dynamic_cast<T*>(pComp))
                found.push_back(p);
            return true;
        });
        return found;
    }
    // Tells success by the count: the new object is returned only if there is exactly one more of
    // its class than before. A refused second Start has 1 before and 1 after and gives null. The
    // last one found is taken as the new one.
    template <class T> T* Place(UINT nCommand, CPoint lp)
    {
        const size_t nBefore = All<T>().size();
        EXPECT_TRUE(Command(nCommand));
        Click(lp);
        const std::vector<T*> after = All<T>();
        return after.size() == nBefore + 1 ? after.back() : nullptr;
    }
    // Draws with one click on each port's centre. Null means that no link of the class T came into
    // being, for example because the connection was refused.
    template <class T> T* Draw(CODPortComponent* pFrom, CODPortComponent* pTo)
    {
        const size_t nBefore = All<T>().size();
        EXPECT_TRUE(Command(CFlowwrightController::ID_DRAW_TRANSITION));
        Click(pFrom->GetCenter());
        Click(pTo->GetCenter());
        const std::vector<T*> after = All<T>();
        return after.size() == nBefore + 1 ? after.back() : nullptr;
    }
    // Saving under a new name also clears the modified state, which a test uses to get a known
    // start. Each call should have its own name, so that the copies can be compared.
    std::string SaveCopy(const char* pszName)
    {
        const fs::path copy = m_folder / pszName;
        EXPECT_TRUE(App()->SaveAsFile(copy.c_str()));
        return ReadText(copy);
    }

    fs::path m_folder;
    fs::path m_file;
    // None of the four pointers is owned by the fixture; they are good only as long as the
    // document is open, and Open replaces them.
    CFlowwrightDoc* m_pDoc = nullptr;
    CFlowwrightView* m_pView = nullptr;
    CFlowwrightViewport* m_pViewport = nullptr;
    CFlowwrightController* m_pController = nullptr;
};

TEST_F(FlowwrightEditing, ASecondStartIsRefusedAndTheServiceCallToolsClickMakesACall100PixelsRight)
{
    CMessageBoxScript boxes;
    ASSERT_EQ(All<CZTSymStart>().size(), 1u);
    EXPECT_EQ(Place<CZTSymStart>(CFlowwrightController::ID_PLACE_START, CPoint(500, 300)), nullptr);
    EXPECT_EQ(Boxes(boxes.GetBoxes()), DiagramText(IDS_SECOND_START));
    EXPECT_EQ(All<CZTSymStart>().size(), 1u);

    auto* pAction = Place<CZTSymAction>(CFlowwrightController::ID_PLACE_ACTION, CPoint(200, 300));
    ASSERT_NE(pAction, nullptr);
    CODPortComponent* pPort = nullptr;
    // An action has more than one service port, so the one furthest to the right is taken: the
    // call is going to be placed on that side.
    for (int i = 0; i < pAction->GetPortCount(); ++i)
        if (CPortAttrib* pAttrib = GetPortAttrib(pAction->GetPort(i)); pAttrib != nullptr && pAttrib->m_bIsServicePort)
            if (pPort == nullptr || pAction->GetPort(i)->GetCenter().x > pPort->GetCenter().x)
                pPort = pAction->GetPort(i);
    ASSERT_NE(pPort, nullptr);
    ASSERT_TRUE(Command(CFlowwrightController::ID_SERVICE_CALL_TOOL));
    // One click is enough for this tool. It makes the service call and the link to it, and the
    // link starts at the port that was clicked.
    Click(pPort->GetCenter());
    const std::vector<CZTLinkService*> links = All<CZTLinkService>();
    ASSERT_EQ(links.size(), 1u) << Boxes(boxes.GetBoxes());
    EXPECT_EQ(links[0]->GetSourcePort(), pPort);
    CZTSymServiceCall* pCall = links[0]->GetTargetServiceCall();
    ASSERT_NE(pCall, nullptr);
    const CPoint click = m_pViewport->LPtoDP(pPort->GetCenter());
    // The distance is 100 pixels on the screen, not 100 logical units. The click is turned into
    // pixels, moved by 100 and turned back, so the check holds at any zoom.
    EXPECT_EQ(pCall->GetBounds().left, m_pViewport->DPtoLP(CPoint(click.x + 100, click.y)).x);
    // The one box is still the refusal of the second Start; the service call must not have asked
    // anything.
    EXPECT_EQ(boxes.GetCount(), 1);
    // Stored with the template.
    const std::string saved = SaveCopy("service.ztt");
    EXPECT_NE(saved.find("ServiceNode"), std::string::npos);
}

TEST_F(FlowwrightEditing, EscapeWhileDrawingDropsTheLastVertex)
{
    const int nBefore = Model().GetComponentCount();
    ASSERT_TRUE(Command(CFlowwrightController::ID_DRAW_TRANSITION));
    Click(CPoint(500, 400));
    Click(CPoint(550, 420));
    Click(CPoint(600, 500));
    // Three clicks give three vertices. The first Esc takes away (600, 500) and leaves (550, 420)
    // as the last one, the next two take the rest, and with none left the controller is idle
    // again. The component count shows that no part of the link stays in the diagram.
    ASSERT_EQ(m_pController->GetLinkVertices().size(), 3u);
    Key(Qt::Key_Escape);
    ASSERT_EQ(m_pController->GetLinkVertices().size(), 2u);
    EXPECT_EQ(m_pController->GetLinkVertices().back(), CPoint(550, 420));
    Key(Qt::Key_Escape);
    Key(Qt::Key_Escape);
    EXPECT_EQ(m_pController->GetState(), CODController::stateIdle);
    EXPECT_EQ(Model().GetComponentCount(), nBefore);
}

TEST_F(FlowwrightEditing, AltDraggingABranchLinkEndOntoTheOtherBranchPortSwapsTheBranches)
{
    CMessageBoxScript boxes;
    auto* pDecision = Place<CZTSymDecision>(CFlowwrightController::ID_PLACE_DECISION, CPoint(200, 250));
    auto* pOne = Place<CZTSymAction>(CFlowwrightController::ID_PLACE_ACTION, CPoint(500, 150));
    auto* pTwo = Place<CZTSymAction>(CFlowwrightController::ID_PLACE_ACTION, CPoint(500, 400));
    ASSERT_TRUE(pDecision && pOne && pTwo);
    // Two branches defined (as the decision page stores them).
    pDecision->m_branches[0] = {CDecisionBranchInfo::kNormal, "a > 1", "big", "one", ""};
    // Branch 0 belongs to port 1 of the decision and branch 1 to port 2, so the index of a branch
    // is one less than that of its port.
    pDecision->m_branches[1] = {CDecisionBranchInfo::kException, "Failed", "failed", "two", ""};
    // The fields are set directly, without the decision page, so the colours that follow from them
    // have to be applied by hand.
    pDecision->ApplyBranchColors();
    auto* pFirst = Draw<CZTLinkTransition>(pDecision->GetPort(1), pOne->GetPort(0));
    auto* pSecond = Draw<CZTLinkTransition>(pDecision->GetPort(2), pTwo->GetPort(0));
    ASSERT_TRUE(pFirst && pSecond) << Boxes(boxes.GetBoxes());
    ASSERT_EQ(pFirst->GetSourcePort(), pDecision->GetPort(1));
    ASSERT_EQ(pSecond->GetSourcePort(), pDecision->GetPort(2));
    ASSERT_EQ(pFirst->GetTargetPort(), pOne->GetPort(0));
    // The labels are copied before the drag, as the swap is expected to exchange the originals.
    const CString strFirst = pDecision->m_branches[0].m_strLabel;
    const CString strSecond = pDecision->m_branches[1].m_strLabel;

    // The link is selected first, so that the drag takes hold of its end and not of something else
    // at that point. Vertex 0 is the end at the decision.
    m_pController->SelectComponent(pFirst, false);
    Drag(pFirst->GetVertex(0), pDecision->GetPort(2)->GetCenter(), Qt::AltModifier);
    EXPECT_EQ(boxes.GetCount(), 0) << Boxes(boxes.GetBoxes());
    EXPECT_EQ(pFirst->GetSourcePort(), pDecision->GetPort(2));
    EXPECT_EQ(pSecond->GetSourcePort(), pDecision->GetPort(1));
    // The labels travel with their links: the first link now leaves from port 2, and its label has
    // moved to branch 1. No box is expected, since the swap needs no confirmation.
    EXPECT_EQ(pDecision->m_branches[1].m_strLabel, strFirst);
    EXPECT_EQ(pDecision->m_branches[0].m_strLabel, strSecond);
}

TEST_F(FlowwrightEditing, DeletingAnIteratorAsksAndTakesItsDiagramOutOfTemplateAndBarUndoBringsItBack)
{
    CMessageBoxScript boxes;
    auto* pIterator = Place<CZTSymIterator>(CFlowwrightController::ID_PLACE_ITERATOR, CPoint(300, 300));
    ASSERT_NE(pIterator, nullptr);
    // The UID is kept and not the pointer, because the iterator is deleted below, and what undo
    // brings back is looked up afresh.
    const long nUID = pIterator->GetUID();
    CDiagramPath path("Create");
    path.Append(pIterator->GetName());
    CCtrlBarTemplateTree& bar = Frame()->GetTemplateBar();
    ASSERT_TRUE(App()->GetTemplateDOM().DiagramExists(path));
    EXPECT_NE(bar.FindItemByPath(path), nullptr);

    // The iterator's diagram gets an action of its own.
    CFlowwrightDoc* pOuter = m_pDoc;
    Open(path.GetString());
    ASSERT_NE(Place<CZTSymAction>(CFlowwrightController::ID_PLACE_ACTION, CPoint(200, 200)), nullptr);
    // Goes back to the outer diagram, where the iterator can be selected and deleted. The next
    // check makes sure that this is the document from before and not a second one.
    Open("Create");
    ASSERT_EQ(m_pDoc, pOuter);
    const std::string before = SaveCopy("before.ztt");
    // The closing quote is part of the text searched for, so a diagram whose longer path merely
    // begins with this one does not match.
    const std::string strDiagram = "<Diagram Name=\"" + std::string(path.GetString()) + "\"";
    // Without this the later check would mean little: the diagram has to be in the file before its
    // absence can show a deletion.
    ASSERT_NE(before.find(strDiagram), std::string::npos);

    m_pController->SelectComponent(Model().FindByUID(nUID), false);
    // The answer is given before the key is pressed, since the question is asked while the key is
    // being handled.
    boxes.Answer(IDYES);
    Key(Qt::Key_Delete);
    EXPECT_EQ(Boxes(boxes.GetBoxes()), DiagramText(IDS_DELETE_DIAGRAMS));
    // The iterator must be gone from the open diagram, and its own diagram from the template, the
    // template bar and a saved copy. Undo is then held to the same four places.
    EXPECT_EQ(Model().FindByUID(nUID), nullptr);
    EXPECT_FALSE(App()->GetTemplateDOM().DiagramExists(path));
    EXPECT_EQ(bar.FindItemByPath(path), nullptr);
    EXPECT_EQ(SaveCopy("deleted.ztt").find(strDiagram), std::string::npos);

    ASSERT_TRUE(Command(ID_EDIT_UNDO));
    EXPECT_NE(dynamic_cast<CZTSymIterator*>(Model().FindByUID(nUID)), nullptr);
    EXPECT_TRUE(App()->GetTemplateDOM().DiagramExists(path));
    EXPECT_NE(bar.FindItemByPath(path), nullptr);
    const std::string restored = SaveCopy("restored.ztt");
    const size_t nAt = restored.find(strDiagram);
    ASSERT_NE(nAt, std::string::npos);
    // The search starts at the iterator's diagram, so an action stored in a diagram before it does
    // not count.
    EXPECT_NE(restored.find("ActionNode", nAt), std::string::npos) << "the iterator's diagram keeps its action";
    CFlowwrightModel stored;
    // Loads the stored diagram into a separate model. This shows that the template holds the
    // iterator again, and not just the window that is open.
    ASSERT_TRUE(App()->GetTemplateDOM().LoadDiagram(CDiagramPath("Create"), &stored));
    EXPECT_NE(dynamic_cast<CZTSymIterator*>(stored.FindByUID(nUID)), nullptr);
}

TEST_F(FlowwrightEditing, TheNodePropertyDialogFollowsTheSelectionAndIsReleasedByItsMessage)
{
    CDlgNodeProperty* pDialog = Frame()->GetNodePropertyDialog();
    ASSERT_NE(pDialog, nullptr);
    ASSERT_NE(Frame()->GetReplaceDialog(), nullptr);
    EXPECT_FALSE(App()->IsNodePropertyVisible());
    ASSERT_EQ(All<CZTSymStart>().size(), 1u);
    CODComponent* pStart = All<CZTSymStart>()[0];
    // A selection while the dialog is hidden shows nothing.
    m_pController->SelectComponent(pStart, false);
    // The events are handled before checking, so a dialog that followed the selection a little
    // later would be noticed too.
    Pump();
    EXPECT_FALSE(App()->IsNodePropertyVisible());
    EXPECT_EQ(pDialog->GetComponent(), nullptr);
    // The properties command shows it with the selected component.
    ASSERT_TRUE(Command(CFlowwrightController::ID_PROPERTIES));
    Pump();
    EXPECT_TRUE(App()->IsNodePropertyVisible());
    EXPECT_EQ(pDialog->GetComponent(), pStart);
    EXPECT_EQ(pDialog->GetController(), m_pController);
    // Another component selected by a click follows.
    auto* pAction = Place<CZTSymAction>(CFlowwrightController::ID_PLACE_ACTION, CPoint(300, 300));
    ASSERT_NE(pAction, nullptr);
    Click(pAction->GetBounds().CenterPoint());
    Pump();
    EXPECT_EQ(pDialog->GetComponent(), pAction);
    EXPECT_TRUE(pDialog->GetWidget()->grab().save(
        QString::fromStdString(testing::TempDir()) + "flowwright-app-node-property.png", "PNG"));
    // The frame's Apply stores what was typed; a replace runs in the dialog.
    pDialog->SetDlgItemText(IDC_NODE_LABEL, "Check stock");
    // Cleared so that the flag checked after Apply can only come from the label being stored.
    m_pDoc->SetModifiedFlag(FALSE);
    Frame()->ApplyNodeProperty();
    EXPECT_EQ(pAction->GetLabel(), "Check stock");
    EXPECT_TRUE(m_pDoc->IsModified());
    EXPECT_FALSE(Frame()->ReplaceInNodeProperty("zzz", "y"));
    // The front message makes it the active window.
    Frame()->GetWidget()->activateWindow();
    Pump();
    // The frame has to be the active window first; otherwise the dialog might be in front already
    // and the message would prove nothing.
    ASSERT_NE(QApplication::activeWindow(), pDialog->GetWidget());
    Frame()->SendMessage(WM_ZT_SHOWNODEPROPERTY, 0, 0);
    Pump();
    EXPECT_EQ(QApplication::activeWindow(), pDialog->GetWidget());
    // The release message empties it (pending changes would be asked about).
    Frame()->SendMessage(WM_ZT_RELEASENODEPROPERTY, 0, 0);
    EXPECT_EQ(pDialog->GetComponent(), nullptr);
    pDialog->ShowWindow(SW_HIDE);
    Pump();
    // With no component in the dialog there is nothing to replace in, and the call reports false,
    // just as it does for a text that is not found.
    EXPECT_FALSE(Frame()->ReplaceInNodeProperty("a", "b"));
}

TEST_F(FlowwrightEditing, TheFindDialogIsBoundToTheActiveDiagramAndFindUIDSelects)
{
    CDlgReplaceText* pReplace = Frame()->GetReplaceDialog();
    ASSERT_NE(pReplace, nullptr);
    ASSERT_TRUE(Command(CFlowwrightController::ID_REPLACE));
    Pump();
    EXPECT_TRUE(App()->IsFindDialogVisible());
    EXPECT_EQ(pReplace->GetController(), m_pController);
    // Another diagram's window activated: the dialog follows it.
    CFlowwrightController* pCreate = m_pController;
    Open("Amend");
    Pump(10);
    ASSERT_NE(m_pController, pCreate);
    EXPECT_EQ(pReplace->GetController(), m_pController);
    pReplace->ShowWindow(SW_HIDE);

    // Find by UID through the program's dialog: the start's UID with blanks
    // around it selects the start.
    Open("Create");
    // With nothing selected, the selection found after the command must come from the search.
    m_pController->ClearSelection();
    ASSERT_EQ(All<CZTSymStart>().size(), 1u);
    CZTSymStart* pStart = All<CZTSymStart>()[0];
    CModalScript script;
    // A UID of 7 is typed as " 7 ", so the dialog has to drop the blanks before it reads the
    // number.
    const std::string strTyped = " " + std::to_string(pStart->GetUID()) + " ";
    script.NextDialog().SetText(1041, strTyped.c_str()).Press(IDOK);
    ASSERT_TRUE(Command(CFlowwrightController::ID_FIND_UID));
    ASSERT_EQ(m_pController->GetSelection().size(), 1u);
    EXPECT_EQ(m_pController->GetSelection().front(), pStart);
    EXPECT_TRUE(script.GetBoxes().empty());
}

TEST_F(FlowwrightEditing, ReplaceAllInTheProgramsFindDialogTellsTwoHitsAndMarksTheDiagramModified)
{
    // Two actions labelled through the node-property dialog.
    CDlgNodeProperty* pDialog = Frame()->GetNodePropertyDialog();
    std::vector<CZTSymAction*> actions;
    for (const auto& [at, pszLabel] :
         {std::pair<CPoint, const char*>{CPoint(200, 300), "Ship order"}, {CPoint(450, 300), "Confirm shipping"}}) {
        auto* pAction = Place<CZTSymAction>(CFlowwrightController::ID_PLACE_ACTION, at);
        ASSERT_NE(pAction, nullptr);
        // This call passes true, unlike the selections in the tests above, and the dialog must
        // then hold the action although the properties command was not sent.
        m_pController->SelectComponent(pAction, true);
        Pump();
        ASSERT_EQ(pDialog->GetComponent(), pAction);
        pDialog->SetDlgItemText(IDC_NODE_LABEL, pszLabel);
        Frame()->ApplyNodeProperty();
        actions.push_back(pAction);
    }
    // Saving the labels leaves the document unmodified, so the modified flag at the end can be put
    // down to the replacing.
    ASSERT_TRUE(SaveCopy("labelled.ztt").find("Ship order") != std::string::npos);
    EXPECT_FALSE(m_pDoc->IsModified());

    ASSERT_TRUE(Command(CFlowwrightController::ID_REPLACE));
    CDlgReplaceText* pReplace = Frame()->GetReplaceDialog();
    ASSERT_TRUE(App()->IsFindDialogVisible());
    // "ship" in lower case also matches "Ship", and it matches inside a word: "Ship order" becomes
    // "Send order" and "Confirm shipping" becomes "Confirm Sendping". The new text goes in as
    // typed, whatever the case of the old.
    pReplace->SetDlgItemText(IDC_REPLACE_FIND, "ship");
    pReplace->SetDlgItemText(IDC_REPLACE_WITH, "Send");
    CModalScript script;
    // Queued before the click, because the box with the result is shown while the click is still
    // being handled.
    script.Answer(IDOK);
    auto* pButton = qobject_cast<QAbstractButton*>(pReplace->GetDlgItem(IDC_REPLACE_ALL)->GetWidget());
    ASSERT_NE(pButton, nullptr);
    pButton->click();
    Pump();
    static const CResModule kProps("FlowwrightPropsRes.dll");
    ASSERT_EQ(script.GetBoxes().size(), 1u);
    EXPECT_EQ(script.GetBoxes()[0].text, kProps.Format(IDS_REPLACED_MANY, {"2", "2", "ship", "Send"}));
    EXPECT_TRUE(m_pDoc->IsModified());
    EXPECT_EQ(actions[0]->GetLabel(), "Send order");
    EXPECT_EQ(actions[1]->GetLabel(), "Confirm Sendping");
    EXPECT_NE(SaveCopy("replaced.ztt").find("Confirm Sendping"), std::string::npos);
}

TEST_F(FlowwrightEditing, TheDiagramPropertiesCommandRunsThePageForADiagramOnly)
{
    CCtrlBarTemplateTree& bar = Frame()->GetTemplateBar();
    CTreeCtrl& tree = bar.GetTree();
    // The open column records the starting state: a diagram's properties have to work with its
    // window open (Create) and without one (the sub-diagram of Amend). The template's own item has
    // no diagram, so no dialog may come.
    struct Case {
        const char* pszItem; // null: the template's own item
        bool bOpen;
        bool bShown;
    };
    for (const Case& c :
         {Case{"Create", true, true}, Case{"Amend.SubDiagram_3", false, true}, Case{nullptr, false, false}}) {
        SCOPED_TRACE(c.pszItem != nullptr ? c.pszItem : "template");
        EXPECT_EQ(App()->FindDiagramDocument(c.pszItem != nullptr ? c.pszItem : "") != nullptr, c.bOpen);
        tree.SelectItem(c.pszItem != nullptr ? bar.FindItemByPath(c.pszItem) : tree.GetRootItem());
        CModalScript script;
        // Prepared in the template's case too. If a dialog did appear there, it would be cancelled
        // and counted instead of blocking the test.
        script.NextDialog().Press(IDCANCEL);
        Frame()->SendMessage(WM_COMMAND, CCtrlBarTemplateTree::kCmdDiagramProperties, 0);
        const std::vector<CModalScript::Record> dialogs = script.GetDialogs();
        ASSERT_EQ(dialogs.size(), c.bShown ? 1u : 0u);
        if (c.bShown) {
            EXPECT_TRUE(dialogs[0].scripted);
        }
    }
}

// What a command's update handler set.
struct CheckState : CCmdUI {
    // Starts at -1, a value that is neither 0 nor 1, so a handler that sets no check mark makes
    // the comparison fail.
    int m_nChecked = -1;
    void SetCheck(int nCheck) override { m_nChecked = nCheck; }
    // Does nothing, because this object stands for no real menu item or button that could be
    // enabled.
    void Enable(BOOL) override {}
};

TEST(FlowwrightFrame, EachToolBarCommandTogglesTheToolBarOfItsResourceId)
{
    CMainFrame* pFrame = Frame();
    // The frame's own toolbars, all shown.
    std::vector<CControlBar*> bars;
    // Uses the frame's own table of commands, so a toolbar added there is tested without a change
    // here. All of them are shown first, so that the first command of each has something to hide.
    for (const CMainFrame::ToolBarCommand& entry : CMainFrame::kToolBarCommands) {
        CControlBar* pBar = pFrame->GetControlBar(entry.nToolBarId);
        ASSERT_NE(pBar, nullptr) << entry.nToolBarId;
        pFrame->ShowControlBar(pBar, TRUE, FALSE);
        bars.push_back(pBar);
    }
    Pump();
    for (size_t i = 0; i < bars.size(); ++i) {
        const UINT nCommand = CMainFrame::kToolBarCommands[i].nCommand;
        SCOPED_TRACE(nCommand);
        pFrame->SendMessage(WM_COMMAND, nCommand, 0);
        Pump();
        // Every bar is looked at and not just the one switched: bar i must be hidden and all the
        // others still showing.
        for (size_t k = 0; k < bars.size(); ++k)
            EXPECT_EQ(bars[k]->IsWindowVisible() != FALSE, k != i) << "bar " << k;
        CheckState state;
        state.m_nID = nCommand;
        pFrame->OnCmdMsg(nCommand, CN_UPDATE_COMMAND_UI, &state, nullptr);
        EXPECT_EQ(state.m_nChecked, 0);
        // The second command shows the bar again, which also gives the next round its start with
        // all bars visible.
        pFrame->SendMessage(WM_COMMAND, nCommand, 0);
        Pump();
        EXPECT_TRUE(bars[i]->IsWindowVisible());
        pFrame->OnCmdMsg(nCommand, CN_UPDATE_COMMAND_UI, &state, nullptr);
        EXPECT_EQ(state.m_nChecked, 1);
    }
}

TEST(FlowwrightFrame, EveryShowingFlipsTheOutputBarAndTheActivationNoticeSetsTheActiveFlag)
{
    CMainFrame* pFrame = Frame();
    QWidget* pBar = pFrame->GetOutputBar().GetWidget();
    const bool bShown = !pBar->isHidden();
    // Two rounds, each hiding and showing the frame. If the bar is showing at first, the first
    // round leaves it hidden and the second showing, so the test ends with the state it found.
    for (bool bExpected : {!bShown, bShown}) {
        pFrame->ShowWindow(SW_HIDE);
        Pump();
        EXPECT_EQ(!pBar->isHidden(), !bExpected) << "a hide leaves the bar";
        pFrame->ShowWindow(SW_SHOW);
        Pump();
        EXPECT_EQ(!pBar->isHidden(), bExpected);
    }
    // The window system's own showing (restored from an icon) leaves it.
    QShowEvent restored;
    // Qt marks events from the window system as spontaneous and has no public way to set the mark,
    // hence the helper. The event is handed over directly, and the bar must not flip for it.
    QSpontaneKeyEvent::setSpontaneous(&restored);
    QCoreApplication::instance()->notify(pFrame->GetWidget(), &restored);
    EXPECT_EQ(!pBar->isHidden(), bShown);

    // Only the low word of wParam counts: any nonzero value there means active, so 2 does as well
    // as 1. The high word makes no difference, as the pairs with 1 in it show.
    for (const auto& [wParam, bActive] : {std::pair<WPARAM, bool>{0, false},
                                          {MAKEWPARAM(1, 0), true},
                                          {MAKEWPARAM(0, 1), false},
                                          {MAKEWPARAM(2, 1), true}}) {
        pFrame->SendMessage(WM_ACTIVATETOPLEVEL, wParam, 0);
        EXPECT_EQ(pFrame->IsAppActive(), bActive) << wParam;
        EXPECT_EQ(App()->IsMainFrameActive(), bActive) << wParam;
    }
}

TEST(FlowwrightFrame, TheMessagesViewSetsTheHelpOfItsFrameWhenActivated)
{
    // Made with new and never deleted here, because a CFrameWnd deletes itself when its window is
    // destroyed; DestroyWindow at the end is what frees it.
    auto* pFrame = new CFrameWnd;
    ASSERT_TRUE(pFrame->Create(nullptr, "messages"));
    // Made through its runtime class, the way a document template makes its views. CreateObject
    // returns the base type, hence the cast.
    auto* pView = static_cast<CMessagesView*>(RUNTIME_CLASS(CMessagesView)->CreateObject());
    ASSERT_NE(pView, nullptr);
    ASSERT_TRUE(pView->Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, CRect(0, 0, 200, 100), pFrame, 1));
    pView->GetEditCtrl().SetWindowText("kept");
    // An update without a sender or hint must leave the text alone; an update that cleared the
    // view would lose the messages already shown.
    pView->OnUpdate(nullptr, 0, nullptr);
    CString strText;
    pView->GetEditCtrl().GetWindowText(strText);
    EXPECT_EQ(strText, "kept");
    pView->OnActivateView(TRUE, pView, nullptr);
    EXPECT_EQ(pFrame->m_nIDHelp, CMessagesView::kHelpId);
    pFrame->DestroyWindow();
}

} // namespace editingtest
