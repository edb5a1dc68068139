// The controller's tools and hooks through a program's own viewport and
// controller (the viewport's factory): refused insertions, keys, the rubber
// band, snapping, re-attaching a link end with the mouse, groups, the font
// command, and the read-only and interaction switches.
#include "diagramtestutil.h"

#include <diagramkit/odcommand.h>

#include <gtest/gtest.h>

namespace {

// Drives the controller's tools with mouse, keys and commands, and checks the model, the selection
// and the calls that reach a program's overrides. ToolWindow hands its Window base a
// CTestViewport, whose CreateController returns the CTestController, so the tests go through the
// same factory as a program would. The overrides count calls or give a fixed answer and otherwise
// pass on to the base class. A tool must be begun before the click that is meant for it.
class CTestController : public CODController {
public:
    using CODController::CODController;
    int m_selectionChanges = 0;
    int m_movePortCommands = 0;
    BOOL m_fontAnswer = TRUE;
    BOOL InsertSymbol(CODComponent* pComp) override
    {
        // The name is tested first, so for a forbidden component the base class is never called
        // and nothing reaches the model or its history.
        return pComp->GetName() != "Forbidden" && CODController::InsertSymbol(pComp);
    }
    void OnSelectionChange() override { ++m_selectionChanges; }
    CODMovePortCommand* CreateMovePortCommand(CODPortComponent* pEnd, CPoint pt, CODPortComponent* pTarget) override
    {
        ++m_movePortCommands;
        return CODController::CreateMovePortCommand(pEnd, pt, pTarget);
    }
    BOOL RunFontDialog(CODFont& font) override
    {
        // The font is changed whatever the answer is. A caller that used it after a FALSE would
        // show up as a label in Serif.
        font.m_face = "Serif";
        font.m_pointSize = 20;
        return m_fontAnswer;
    }
};

class CTestViewport : public CODViewport {
public:
    CODController* CreateController() override { return new CTestController(this); }
};

struct ToolWindow : Window {
    ToolWindow() : Window(new CTestViewport) {}
    // The cast is unchecked and holds because this window's viewport makes no other kind of
    // controller; the first test confirms that with a dynamic_cast.
    CTestController* tc() { return static_cast<CTestController*>(ctl()); }
    // Inserts straight through the model, past the controller's InsertSymbol hook and the
    // snapping, so the box stands exactly at the given point. It makes one undo step.
    CTestSymbol* Add(int x, int y)
    {
        CTestSymbol* s = MakeBox(x, y);
        model.Do(new CODInsertCommand(&model, {s}));
        return s;
    }
};

TEST(DiagramTools, TheViewportsFactoryMakesTheProgramsControllerAndItsHooksDecide)
{
    ToolWindow w;
    ASSERT_NE(dynamic_cast<CTestController*>(w.ctl()), nullptr);
    CTestSymbol* refused = MakeBox(0, 0);
    refused->SetName("Forbidden");
    w.ctl()->BeginPlaceSymbol(refused);
    w.Click(CPoint(100, 100));
    EXPECT_EQ(w.model.GetComponentCount(), 0);
    EXPECT_FALSE(w.model.CanUndo());

    // The same click at the same point now succeeds. Only the name differs, so it was the hook
    // that refused before.
    w.ctl()->BeginPlaceSymbol(MakeBox(0, 0));
    w.Click(CPoint(100, 100));
    EXPECT_EQ(w.model.GetComponentCount(), 1);
    EXPECT_GT(w.tc()->m_selectionChanges, 0);
}

TEST(DiagramTools, KeysMoveDeleteAndCancel)
{
    ToolWindow w;
    CTestSymbol* a = w.Add(100, 100);
    w.ctl()->Select(a);
    const CRect before = a->GetBounds();
    QTest::keyClick(w.view->GetCanvas(), Qt::Key_Right);
    QTest::keyClick(w.view->GetCanvas(), Qt::Key_Down);
    // Each arrow key moves the selection by one unit: Right adds 1 to x and Down adds 1 to y.
    EXPECT_EQ(a->GetBounds().TopLeft(), before.TopLeft() + CSize(1, 1));
    QTest::keyClick(w.view->GetCanvas(), Qt::Key_Delete);
    EXPECT_EQ(w.model.GetComponentCount(), 0);
    EXPECT_TRUE(w.ctl()->GetSelection().empty());
    w.Command(ID_EDIT_UNDO);
    // The history now holds the insertion, the two moves and the deletion. One undo takes back
    // just the deletion, so the box is there again.
    EXPECT_EQ(w.model.GetComponentCount(), 1);

    // Escape gives up a link being drawn; nothing is inserted.
    w.ctl()->BeginDrawLink(new CODLinkComponent);
    w.Click(CPoint(400, 400));
    QTest::keyClick(w.view->GetCanvas(), Qt::Key_Escape);
    EXPECT_EQ(w.ctl()->GetState(), CODController::stateIdle);
    EXPECT_EQ(w.ctl()->GetLinkBeingDrawn(), nullptr);
    // If the tool had survived Escape, this click would add another point to the link. The count
    // must still be the one box.
    w.Click(CPoint(500, 500));
    EXPECT_EQ(w.model.GetComponentCount(), 1);
}

TEST(DiagramTools, RubberBandSelectsWhatItEnclosesAndSnapPlacesOnTheGrid)
{
    ToolWindow w;
    CTestSymbol* a = w.Add(100, 100);
    CTestSymbol* b = w.Add(250, 100);
    w.Add(500, 100);
    // The press at (80, 80) hits no component, so it starts the band and not a move. The band ends
    // at x = 400, beyond the second box and short of the third at 500.
    w.Drag(CPoint(80, 80), CPoint(400, 200));
    EXPECT_EQ(w.ctl()->GetSelection(), (CODComponentSet{a, b}));

    w.view->SetSnapToGrid(TRUE);
    w.view->SetGridSpacing(CSize(20, 20));
    // Each coordinate goes to the nearest multiple of 20: 109 is 5.45 steps and becomes 100, 131
    // is 6.55 steps and becomes 140.
    EXPECT_EQ(w.view->SnapToGrid(CPoint(109, 131)), CPoint(100, 140));
    CTestSymbol* c = MakeBox(0, 0);
    w.ctl()->BeginPlaceSymbol(c);
    w.Click(CPoint(109, 331));
    EXPECT_EQ(c->GetBounds().TopLeft(), CPoint(100, 340));
}

TEST(DiagramTools, DraggingALinkEndToAnotherPortReattachesItThroughTheHook)
{
    ToolWindow w;
    CTestSymbol* a = w.Add(100, 100);
    CTestSymbol* b = w.Add(300, 100);
    CTestSymbol* c = w.Add(300, 300);
    auto* link = new CODLinkComponent;
    link->SetVertices({a->GetPort(1)->GetCenter(), b->GetPort(0)->GetCenter()});
    link->AttachEnd(CODLinkComponent::tail, a->GetPort(1));
    link->AttachEnd(CODLinkComponent::head, b->GetPort(0));
    w.model.Do(new CODInsertCommand(&w.model, {link}));
    w.ctl()->Select(link);
    w.Drag(link->GetVertex(1), c->GetPort(0)->GetCenter());
    // Counted in the override: the drag gets its command from the virtual factory method, so a
    // program can replace it there. The base class still builds the command.
    EXPECT_EQ(w.tc()->m_movePortCommands, 1);
    EXPECT_EQ(link->GetTargetPort(), c->GetPort(0));
    EXPECT_EQ(w.model.GetUndoCommand()->GetTypeCode(), CODCommand::movePort);
    w.Command(ID_EDIT_UNDO);
    EXPECT_EQ(link->GetTargetPort(), b->GetPort(0));

    // Dropped on nothing, the end is free where it was let go.
    w.ctl()->Select(link);
    w.Drag(link->GetVertex(1), CPoint(600, 500));
    // Letting go over empty ground is a valid move and not a cancelled one: the end leaves b and
    // stays at the point of release.
    EXPECT_EQ(link->GetTargetPort(), nullptr);
    EXPECT_EQ(link->GetVertex(1), CPoint(600, 500));
}

TEST(DiagramTools, GroupUngroupAndTheFontCommand)
{
    ToolWindow w;
    CTestSymbol* a = w.Add(100, 100);
    CTestSymbol* b = w.Add(300, 100);
    w.Command(ID_OD_SELECT_ALL);
    w.Command(ID_OD_GROUP);
    ASSERT_EQ(w.model.GetComponentCount(), 1);
    CODComponent* g = w.model.GetComponent(0);
    EXPECT_TRUE(g->IsGroup());
    // A click on a member selects the group; dragging moves both.
    w.ctl()->ClearSelection();
    w.Drag(CPoint(120, 110), CPoint(120, 160));
    EXPECT_EQ(w.ctl()->GetSelection(), CODComponentSet{g});
    EXPECT_EQ(b->GetBounds().top, a->GetBounds().top);
    // The port lies 20 below the top of the box: 100 + 20 and the drag of 50 make 170. Both boxes
    // started with equal tops, so tops that are still equal show that b moved as well.
    EXPECT_EQ(a->GetPort(0)->GetCenter().y, 170);
    w.Command(ID_OD_UNGROUP);
    EXPECT_EQ(w.model.GetComponentCount(), 2);
    EXPECT_EQ(w.ctl()->GetSelection(), (CODComponentSet{a, b}));

    // The selection left by the ungrouping is what the font command works on, so both labels
    // change without selecting again.
    w.Command(ID_OD_FONT);
    EXPECT_EQ(a->GetLabel()->GetFont().m_face, CString("Serif"));
    EXPECT_EQ(b->GetLabel()->GetFont().m_pointSize, 20);
    w.Command(ID_EDIT_UNDO);
    EXPECT_EQ(a->GetLabel()->GetFont(), CODFont());
    w.tc()->m_fontAnswer = FALSE;
    w.Command(ID_OD_FONT);
    // The override has written Serif and 20 into the font here too, but its FALSE must keep them
    // from the label.
    EXPECT_EQ(a->GetLabel()->GetFont(), CODFont());
}

TEST(DiagramTools, ReadOnlyAndNonInteractiveModelsRefuseTheMouse)
{
    ToolWindow w;
    CTestSymbol* a = w.Add(100, 100);
    w.model.SetReadOnly(TRUE);
    w.ctl()->BeginPlaceSymbol(MakeBox(0, 0));
    w.Click(CPoint(400, 400));
    EXPECT_EQ(w.model.GetComponentCount(), 1);
    // Gives up the placing tool, so that the drag that follows is a plain attempt to move the box.
    w.ctl()->CancelTool();
    const CRect before = a->GetBounds();
    w.Drag(CPoint(120, 110), CPoint(220, 110));
    EXPECT_EQ(a->GetBounds(), before);
    // The model refuses the command itself, so read-only also holds for code that does not go
    // through the controller.
    EXPECT_FALSE(w.model.Do(new CODMoveCommand(&w.model, {a}, CSize(5, 5))));
    // Switched back before the next part, so that the refusal there can come only from the
    // interactive switch.
    w.model.SetReadOnly(FALSE);

    w.model.SetInteractive(FALSE);
    w.ctl()->ClearSelection();
    w.Click(CPoint(120, 110));
    EXPECT_TRUE(w.ctl()->GetSelection().empty());
    w.model.SetInteractive(TRUE);
    // The same click as before, which now selects: the point was right and the switch alone made
    // the difference.
    w.Click(CPoint(120, 110));
    EXPECT_EQ(w.ctl()->GetSelection(), CODComponentSet{a});
}

} // namespace
