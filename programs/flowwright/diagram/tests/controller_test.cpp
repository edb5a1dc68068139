// The diagram controller through the diagram window, driven by mouse and key
// events on the view's canvas: the one Start, the service-call tool, Escape
// while drawing, the Alt-drag that swaps two branches, the deletion of an
// iterator with its diagram and its undo, undo and redo of placements and
// moves, and forged clipboard payloads refused.
#include "diagramwindow_p.h"

#include <flowwrightdiagram/cflowwrightcontroller.h>
#include <flowwrightdiagram/cflowwrightdoc.h>
#include <flowwrightdiagram/cflowwrightview.h>
#include <flowwrightmodel/cportattrib.h>
#include <flowwrightmodel/cztlinks.h>
#include <flowwrightmodel/cztsymbols.h>
#include <flowwrightmodel/cztsymdecision.h>

#include "flowwrightdiagramres.h"

#include <afx/afxole.h>
#include <afx/carchive.h>
#include <afx/cdragscript.h>
#include <afx/cmdiframewnd.h>
#include <toolkit/secmdiframewnd.h>
#include <afx/cmemfile.h>
#include <afx/msgboxscript.h>
#include <afx/winmsg.h>
#include <diagramkit/odcomponent.h>
#include <diagramkit/odcontroller.h>
#include <utils/resmodule.h>
#include <win/globalmem.h>

#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

using namespace flowwright;
using namespace flowwrighttest;

namespace {

// A string of the library's resources, as the controller shows it.
std::string String(UINT nId)
{
    // Static, so that repeated calls share one module object.
    static const CResModule resources("FlowwrightDiagramRes.dll");
    return resources.LoadString(nId).GetString();
}

// Opens a diagram and collects the objects a test drives. The pointers are borrowed from the
// windows held by w. Each lookup gives null when the one before it failed, so a test that has
// asserted pController may use the other three as well.
struct ControllerWindow {
    DiagramWindows w;
    CFlowwrightDoc* pDoc = nullptr;
    CFlowwrightView* pView = nullptr;
    CFlowwrightViewport* pViewport = nullptr;
    CFlowwrightController* pController = nullptr;

    explicit ControllerWindow(const char* pszPath = "Order") { OpenPath(pszPath); }
    void OpenPath(const char* pszPath)
    {
        pDoc = w.Open(pszPath);
        pView = pDoc != nullptr ? DiagramWindows::ViewOf(pDoc) : nullptr;
        pViewport = pView != nullptr ? pView->GetViewport() : nullptr;
        pController = pViewport != nullptr ? dynamic_cast<CFlowwrightController*>(pViewport->GetController()) : nullptr;
        // With snapping on, a symbol could land beside the clicked point, and the exact
        // coordinates the tests compare would not hold.
        if (pViewport != nullptr)
            pViewport->SetSnapToGrid(FALSE);
    }
    CFlowwrightModel& Model() { return pDoc->GetModel(); }
    QWidget* Canvas() { return pViewport->GetCanvas(); }
    // Tests speak in the diagram's logical units while Qt mouse events need canvas pixels, so each
    // point passes through the viewport's own mapping.
    QPoint At(CPoint lp) const
    {
        const CPoint dp = pViewport->LPtoDP(lp);
        return QPoint(dp.x, dp.y);
    }
    void Click(CPoint lp, Qt::KeyboardModifiers mods = Qt::NoModifier)
    {
        QTest::mouseClick(Canvas(), Qt::LeftButton, mods, At(lp));
        DiagramWindows::Pump(5);
    }
    // Moves by way of the midpoint, so that the controller sees a drag in progress and not a
    // single jump. The modifiers go with the press and the release; QTest::mouseMove takes none.
    void Drag(CPoint from, CPoint to, Qt::KeyboardModifiers mods = Qt::NoModifier)
    {
        QTest::mousePress(Canvas(), Qt::LeftButton, mods, At(from));
        QTest::mouseMove(Canvas(), At(CPoint((from.x + to.x) / 2, (from.y + to.y) / 2)));
        QTest::mouseMove(Canvas(), At(to));
        QTest::mouseRelease(Canvas(), Qt::LeftButton, mods, At(to));
        DiagramWindows::Pump(5);
    }
    void Key(Qt::Key key)
    {
        QTest::keyClick(Canvas(), key);
        DiagramWindows::Pump(5);
    }
    // Goes straight to the view's command routing, without a menu or toolbar. False means that the
    // view did not handle the command.
    bool Command(UINT nID) { return pView->OnCmdMsg(nID, CN_COMMAND, nullptr, nullptr) != FALSE; }
    // Lists the components of type T, derived classes included, in the order the model visits
    // them. The callback returns true so that the walk goes on to the end.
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
    // Places a symbol with its tool: the command, then a click.
    template <class T> T* Place(UINT nCommand, CPoint lp)
    {
        // Compares the lists before and after the click. Anything but exactly one more T gives
        // null, which is how a refused placement shows. Taking the last element relies on the
        // model visiting a new component last.
        const std::vector<T*> before = All<T>();
        EXPECT_TRUE(Command(nCommand));
        Click(lp);
        const std::vector<T*> after = All<T>();
        return after.size() == before.size() + 1 ? after.back() : nullptr;
    }
};

// Joins the texts of the boxes shown so far, "A" and "B" becoming "A|B". Comparing the result with
// one string therefore also proves that no other box appeared; an empty result means none had text
// to show.
std::string Boxes(const CMessageBoxScript& script)
{
    std::string text;
    for (const MessageBoxRequest& box : script.GetBoxes())
        text += std::string(text.empty() ? "" : "|") + box.text.GetString();
    return text;
}

// The symbol's service port furthest right.
CODPortComponent* ServicePort(CODSymbolComponent* pSymbol)
{
    CODPortComponent* pFound = nullptr;
    // Ports without attributes are skipped. A later port replaces the found one only if its centre
    // lies strictly further right, so the first wins a tie; without a service port the result is
    // null.
    for (int i = 0; i < pSymbol->GetPortCount(); ++i)
        if (CPortAttrib* pAttrib = GetPortAttrib(pSymbol->GetPort(i)); pAttrib != nullptr && pAttrib->m_bIsServicePort)
            if (pFound == nullptr || pSymbol->GetPort(i)->GetCenter().x > pFound->GetCenter().x)
                pFound = pSymbol->GetPort(i);
    return pFound;
}

// Puts bytes on the clipboard in the kit's component format.
void PutOnClipboard(const std::vector<BYTE>& bytes)
{
    // Created with new and not deleted here: by the MFC convention the clipboard takes over the
    // data source at SetClipboard, as the source takes over the memory handle at CacheGlobalData.
    auto* pSource = new COleDataSource;
    HGLOBAL h = GlobalAlloc(GMEM_MOVEABLE, bytes.size());
    std::memcpy(GlobalLock(h), bytes.data(), bytes.size());
    GlobalUnlock(h);
    pSource->CacheGlobalData(static_cast<CLIPFORMAT>(CODController::GetClipboardFormat()), h);
    pSource->SetClipboard();
}

// A payload header (magic, version, count) followed by the components' archive form.
std::vector<BYTE> Payload(DWORD nVersion, DWORD nCount, const std::vector<CODComponent*>& comps)
{
    // The count is written as given and not taken from comps, so a test can announce 3 components
    // and send 1. The header takes three DWORDs, 12 bytes, ahead of the first component.
    CMemFile file;
    {
        CArchive ar(&file, CArchive::store);
        ar << static_cast<DWORD>(0x50444F44) << nVersion << nCount;
        for (const CODComponent* pComp : comps)
            CODComponent::StoreComponent(ar, pComp);
        // Flushes the archive's buffer into the file; the length read below would otherwise miss
        // the bytes still waiting there.
        ar.Close();
    }
    std::vector<BYTE> bytes(static_cast<size_t>(file.GetLength()));
    // Writing left the position at the end of the file, where a read would yield nothing.
    file.SeekToBegin();
    file.Read(bytes.data(), static_cast<UINT>(bytes.size()));
    return bytes;
}

} // namespace

// The other tests rest on this: ControllerWindow finds the controller with a dynamic_cast, so a
// viewport with a controller of another class would leave pController null.
TEST(FlowwrightController, TheViewportMakesTheProgramsController)
{
    ControllerWindow c;
    ASSERT_NE(c.pController, nullptr);
    EXPECT_EQ(c.pController->GetDiagramDocument(), c.pDoc);
    EXPECT_EQ(std::string(c.pController->GetDiagramName().GetString()), "Order");
    EXPECT_FALSE(c.pController->IsIteratorDiagram());
}

TEST(FlowwrightController, ASecondStartIsRefusedWith33625)
{
    CMessageBoxScript script;
    ControllerWindow c;
    ASSERT_NE(c.pController, nullptr);
    // The refusal needs a Start already in place; in a diagram without one the placement would be
    // allowed.
    ASSERT_EQ(c.All<CZTSymStart>().size(), 1u);
    const int nBefore = c.Model().GetComponentCount();
    // Place still expects the command itself to be accepted. The refusal comes with the click,
    // hence the null result.
    EXPECT_EQ(c.Place<CZTSymStart>(CFlowwrightController::ID_PLACE_START, CPoint(600, 700)), nullptr);
    EXPECT_EQ(Boxes(script), String(IDS_SECOND_START));
    EXPECT_EQ(c.All<CZTSymStart>().size(), 1u);
    EXPECT_EQ(c.Model().GetComponentCount(), nBefore);
    // A refused placement must not leave an empty step on the undo stack.
    EXPECT_FALSE(c.Model().CanUndo());
}

TEST(FlowwrightController, TheServiceCallToolsOneClickOnAnActionsPortMakesALinkToANewCall100PixelsRight)
{
    CMessageBoxScript script;
    ControllerWindow c;
    ASSERT_NE(c.pController, nullptr);
    auto* pAction = c.Place<CZTSymAction>(CFlowwrightController::ID_PLACE_ACTION, CPoint(400, 600));
    ASSERT_NE(pAction, nullptr);
    CODPortComponent* pPort = ServicePort(pAction);
    ASSERT_NE(pPort, nullptr);
    // The diagram already holds service links, so the new one is recognised by the count going up
    // by one.
    const size_t nLinks = c.All<CZTLinkService>().size();

    ASSERT_TRUE(c.Command(CFlowwrightController::ID_SERVICE_CALL_TOOL));
    // This single click has to produce both the link and the call at its far end; no second click
    // picks a target.
    c.Click(pPort->GetCenter());
    EXPECT_EQ(script.GetCount(), 0) << Boxes(script);
    const std::vector<CZTLinkService*> links = c.All<CZTLinkService>();
    ASSERT_EQ(links.size(), nLinks + 1);
    CZTLinkService* pLink = links.back();
    EXPECT_EQ(pLink->GetSourcePort(), pPort);
    CZTSymServiceCall* pCall = pLink->GetTargetServiceCall();
    ASSERT_NE(pCall, nullptr);
    EXPECT_EQ(pLink->GetTargetPort(), pCall->GetPort(0));
    // The call's left side lies 100 pixels right of the click.
    const CPoint click = c.pViewport->LPtoDP(pPort->GetCenter());
    // The distance is meant in screen pixels, so 100 is added to the device point and the sum
    // mapped back. Adding 100 to the logical x would be right only at a scale of one to one.
    EXPECT_EQ(pCall->GetBounds().left, c.pViewport->DPtoLP(CPoint(click.x + 100, click.y)).x);
    EXPECT_EQ(c.pController->GetState(), CODController::stateIdle);
    EXPECT_TRUE(SavePicture(*c.w.pMain, "flowwright-controller-service-call"));
}

// Three clicks give three vertices, and each Escape takes one step back: 3, 2, 1, then no link at
// all.
TEST(FlowwrightController, EscapeWhileDrawingDropsTheLastVertexThenGivesTheLinkUp)
{
    ControllerWindow c;
    ASSERT_NE(c.pController, nullptr);
    const int nBefore = c.Model().GetComponentCount();
    ASSERT_TRUE(c.Command(CFlowwrightController::ID_DRAW_TRANSITION));
    c.Click(CPoint(600, 600));
    c.Click(CPoint(650, 620));
    c.Click(CPoint(700, 700));
    ASSERT_EQ(c.pController->GetLinkVertices().size(), 3u);
    c.Key(Qt::Key_Escape);
    EXPECT_EQ(c.pController->GetState(), CODController::stateDrawingLink);
    ASSERT_EQ(c.pController->GetLinkVertices().size(), 2u);
    // The vertex at (700, 700) was the last one set, so (650, 620) is now the end of the line.
    EXPECT_EQ(c.pController->GetLinkVertices().back(), CPoint(650, 620));
    c.Key(Qt::Key_Escape);
    EXPECT_EQ(c.pController->GetLinkVertices().size(), 1u);
    // One vertex is left at this point. Escape now abandons the drawing instead of leaving a link
    // without a start.
    c.Key(Qt::Key_Escape);
    EXPECT_EQ(c.pController->GetState(), CODController::stateIdle);
    EXPECT_EQ(c.pController->GetLinkBeingDrawn(), nullptr);
    // The unfinished link must leave nothing behind in the model.
    EXPECT_EQ(c.Model().GetComponentCount(), nBefore);
}

TEST(FlowwrightController, AltDraggingABranchLinkEndOntoAnotherBranchPortSwapsTheBranches)
{
    CMessageBoxScript script;
    ControllerWindow c;
    ASSERT_NE(c.pController, nullptr);
    auto* pDecision = dynamic_cast<CZTSymDecision*>(c.Model().FindByUID(3));
    auto* pFive = dynamic_cast<CZTLinkTransition*>(c.Model().FindByUID(5));
    auto* pSix = dynamic_cast<CZTLinkTransition*>(c.Model().FindByUID(6));
    ASSERT_TRUE(pDecision && pFive && pSix);
    // The starting state the rest depends on: link 5 leaves from port 1 and link 6 from port 2.
    // Branch n is element n - 1 of m_branches and belongs to port n.
    ASSERT_EQ(pFive->GetSourcePort(), pDecision->GetPort(1));
    ASSERT_EQ(pSix->GetSourcePort(), pDecision->GetPort(2));
    // Copies, not references: the swap exchanges the elements themselves, and the checks below
    // need the labels from before it.
    const CDecisionBranchInfo one = pDecision->m_branches[0];
    const CDecisionBranchInfo two = pDecision->m_branches[1];

    // Selected, its tail dragged with Alt onto branch 2's port.
    c.pController->SelectComponent(pFive, false);
    // Vertex 0 is the link's end at its source port, so this drag changes where the link starts
    // and not where it leads.
    c.Drag(pFive->GetVertex(0), pDecision->GetPort(2)->GetCenter(), Qt::AltModifier);
    EXPECT_EQ(script.GetCount(), 0) << Boxes(script);
    EXPECT_EQ(pFive->GetSourcePort(), pDecision->GetPort(2));
    EXPECT_EQ(pSix->GetSourcePort(), pDecision->GetPort(1));
    // The label travels with its link: what stood in element 0 is now in element 1, just as link 5
    // moved from port 1 to port 2.
    EXPECT_EQ(std::string(pDecision->m_branches[1].m_strLabel.GetString()), one.m_strLabel.GetString());
    EXPECT_EQ(std::string(pDecision->m_branches[0].m_strLabel.GetString()), two.m_strLabel.GetString());
    // The model's swap mode must end with the drag, or later moves of link ends would be treated
    // as swaps too.
    EXPECT_FALSE(c.Model().IsPortSwap());
    // The whole swap is one command, so the single undo below restores both links and both
    // branches.
    ASSERT_NE(dynamic_cast<CODSwapMovePortCommand*>(c.Model().GetUndoCommand()), nullptr);

    // Undone: each branch and link back in its place.
    ASSERT_TRUE(c.Command(ID_EDIT_UNDO));
    EXPECT_EQ(pFive->GetSourcePort(), pDecision->GetPort(1));
    EXPECT_EQ(pSix->GetSourcePort(), pDecision->GetPort(2));
    EXPECT_EQ(std::string(pDecision->m_branches[0].m_strLabel.GetString()), one.m_strLabel.GetString());
    EXPECT_FALSE(c.Model().IsPortSwap());

    // Without Alt the taken port refuses: the end goes nowhere.
    c.pController->SelectComponent(pFive, false);
    c.Drag(pFive->GetVertex(0), pDecision->GetPort(2)->GetCenter());
    // The counterpart to the swap: without the modifier, link 6 keeps its port and link 5 does not
    // get it.
    EXPECT_NE(pFive->GetSourcePort(), pDecision->GetPort(2));
    EXPECT_EQ(pSix->GetSourcePort(), pDecision->GetPort(2));
}

TEST(FlowwrightController, DeletingAnIteratorAsksAndRemovesItsDiagramsUndoBringsThemBack)
{
    CMessageBoxScript script;
    ControllerWindow c;
    ASSERT_NE(c.pController, nullptr);
    auto* pIterator = c.Place<CZTSymIterator>(CFlowwrightController::ID_PLACE_ITERATOR, CPoint(600, 650));
    ASSERT_NE(pIterator, nullptr);
    CDiagramPath path("Order");
    path.Append(pIterator->GetName());
    // Kept as a number because the symbol leaves the model and returns several times below; the
    // UID finds it again each time.
    const long nIterator = pIterator->GetUID();
    EXPECT_TRUE(c.w.host.m_dom.DiagramExists(path));
    ASSERT_FALSE(c.w.host.m_created.empty());
    EXPECT_EQ(c.w.host.m_created.back(), std::string(path.GetString()) + "|closed");

    // The iterator's diagram gets an action and a sub-diagram of its own.
    CFlowwrightDoc* pInner = c.w.Open(path.GetString());
    ASSERT_NE(pInner, nullptr);
    CFlowwrightViewport* pInnerViewport = DiagramWindows::ViewOf(pInner)->GetViewport();
    auto* pInnerController = dynamic_cast<CFlowwrightController*>(pInnerViewport->GetController());
    ASSERT_NE(pInnerController, nullptr);
    EXPECT_TRUE(pInnerController->IsIteratorDiagram());
    // The helpers of ControllerWindow act on the outer diagram, so the inner controller and canvas
    // are driven directly here, with points in canvas pixels.
    ASSERT_TRUE(pInnerController->BeginPlaceKind(CFlowwrightController::ID_PLACE_ACTION));
    QTest::mouseClick(pInnerViewport->GetCanvas(), Qt::LeftButton, Qt::NoModifier, QPoint(200, 200));
    ASSERT_TRUE(pInnerController->BeginPlaceKind(CFlowwrightController::ID_PLACE_SUBDIAGRAM));
    QTest::mouseClick(pInnerViewport->GetCanvas(), Qt::LeftButton, Qt::NoModifier, QPoint(400, 200));
    // The sub-diagram gets its name when it is placed, so its path has to be read from the model.
    // It stays empty if the placement failed, which the assertion below catches.
    CDiagramPath nested;
    pInner->GetModel().ForEachZT([&](CODComponent* pComp, IZTComponent* pZT) {
        if (dynamic_cast<CZTSymSubdiagram*>(pComp) != nullptr)
            nested = CDiagramPath(path).Append(pZT->GetName());
        return true;
    });
    ASSERT_FALSE(nested.IsEmpty());
    ASSERT_TRUE(c.w.Close(pInner));
    // The nested diagram must be in the store itself, and not only in the window just closed.
    EXPECT_TRUE(c.w.host.m_dom.DiagramExists(nested));
    // Stores the outer diagram with the iterator in it, so that the later look into the store has
    // something to find missing.
    c.pDoc->SaveDiagram();

    // Selected and deleted with the key: asked, Yes; both diagrams go.
    c.pController->SelectComponent(pIterator, false);
    // Queued ahead of the key press, because the question is asked and answered while the key is
    // being handled.
    script.Answer(IDYES);
    c.Key(Qt::Key_Delete);
    EXPECT_EQ(Boxes(script), String(IDS_DELETE_DIAGRAMS));
    EXPECT_EQ(c.Model().FindByUID(nIterator), nullptr);
    EXPECT_FALSE(c.w.host.m_dom.DiagramExists(path));
    EXPECT_FALSE(c.w.host.m_dom.DiagramExists(nested));
    {
        // A fresh model loaded from the store shows that the deletion was stored, and did not
        // merely change the open window.
        CFlowwrightModel stored;
        c.w.host.m_dom.LoadDiagram(CDiagramPath("Order"), &stored);
        EXPECT_EQ(stored.FindByUID(nIterator), nullptr);
    }

    // Undone: the symbol and both diagrams with their content.
    ASSERT_TRUE(c.Command(ID_EDIT_UNDO));
    EXPECT_NE(c.Model().FindByUID(nIterator), nullptr);
    EXPECT_TRUE(c.w.host.m_dom.DiagramExists(path));
    EXPECT_TRUE(c.w.host.m_dom.DiagramExists(nested));
    EXPECT_GE(c.w.host.m_treeRefreshes, 1);
    {
        CFlowwrightModel restored;
        ASSERT_TRUE(c.w.host.m_dom.LoadDiagram(path, &restored));
        // One action and one sub-diagram are what was placed inside earlier. The counts show that
        // the undo restored the diagram's content and not just an empty diagram of that name.
        int nActions = 0;
        int nSubs = 0;
        restored.ForEachZT([&](CODComponent* pComp, IZTComponent*) {
            nActions += dynamic_cast<CZTSymAction*>(pComp) != nullptr ? 1 : 0;
            nSubs += dynamic_cast<CZTSymSubdiagram*>(pComp) != nullptr ? 1 : 0;
            return true;
        });
        EXPECT_EQ(nActions, 1);
        EXPECT_EQ(nSubs, 1);
    }
    // The stored template agrees once the diagram is stored.
    ASSERT_TRUE(c.pDoc->SaveDiagram());
    {
        CFlowwrightModel stored;
        ASSERT_TRUE(c.w.host.m_dom.LoadDiagram(CDiagramPath("Order"), &stored));
        EXPECT_NE(dynamic_cast<CZTSymIterator*>(stored.FindByUID(nIterator)), nullptr);
    }
    // The printed template must name the nested diagram as well, under its full path.
    const std::string printed = PrintedBody(c.w.host.m_dom);
    EXPECT_NE(printed.find("<Diagram Name=\"" + std::string(nested.GetString()) + "\""), std::string::npos);

    // Redone: gone again; No keeps everything.
    ASSERT_TRUE(c.Command(ID_EDIT_REDO));
    EXPECT_EQ(c.Model().FindByUID(nIterator), nullptr);
    EXPECT_FALSE(c.w.host.m_dom.DiagramExists(path));
    ASSERT_TRUE(c.Command(ID_EDIT_UNDO));
    // Looked up anew by UID after the redo and undo, so the test does not lean on the pointer from
    // the first placement.
    c.pController->SelectComponent(c.Model().FindByUID(nIterator), false);
    script.Answer(IDNO);
    c.Key(Qt::Key_Delete);
    // After No, the symbol and the nested diagram must both still be there.
    EXPECT_NE(c.Model().FindByUID(nIterator), nullptr);
    EXPECT_TRUE(c.w.host.m_dom.DiagramExists(nested));
}

TEST(FlowwrightController, PlacementsAndMovesAreUndoneAndRedone)
{
    CMessageBoxScript script;
    ControllerWindow c;
    ASSERT_NE(c.pController, nullptr);
    const int nBefore = c.Model().GetComponentCount();
    auto* pAction = c.Place<CZTSymAction>(CFlowwrightController::ID_PLACE_ACTION, CPoint(500, 650));
    ASSERT_NE(pAction, nullptr);
    const CRect placed = pAction->GetBounds();
    // The clicked point becomes the symbol's top-left corner, not its centre.
    EXPECT_EQ(placed.TopLeft(), CPoint(500, 650));
    EXPECT_EQ(c.Model().GetComponentCount(), nBefore + 1);

    // Dragged by its centre, 80 to the right and 40 down: the corner goes from (500, 650) to (580,
    // 690).
    c.Drag(placed.CenterPoint(), CPoint(placed.CenterPoint().x + 80, placed.CenterPoint().y + 40));
    EXPECT_EQ(pAction->GetBounds().TopLeft(), CPoint(580, 690));

    // Steps come back in reverse order, the move first and then the placement; the redo below runs
    // forwards again.
    ASSERT_TRUE(c.Command(ID_EDIT_UNDO));
    EXPECT_EQ(pAction->GetBounds().TopLeft(), CPoint(500, 650));
    ASSERT_TRUE(c.Command(ID_EDIT_UNDO));
    // pAction is still used after its placement is undone. The test relies on the undo step
    // keeping the object alive and on the redo putting the same object back.
    EXPECT_EQ(c.Model().IndexOfChild(pAction), -1);
    EXPECT_EQ(c.Model().GetComponentCount(), nBefore);
    ASSERT_TRUE(c.Command(ID_EDIT_REDO));
    EXPECT_GE(c.Model().IndexOfChild(pAction), 0);
    ASSERT_TRUE(c.Command(ID_EDIT_REDO));
    EXPECT_EQ(pAction->GetBounds().TopLeft(), CPoint(580, 690));
    EXPECT_EQ(script.GetCount(), 0) << Boxes(script);
}

TEST(FlowwrightController, ForgedClipboardPayloadsAreRefusedWithAMessage)
{
    CMessageBoxScript script;
    ControllerWindow c;
    ASSERT_NE(c.pController, nullptr);
    const int nBefore = c.Model().GetComponentCount();
    // A plain rectangle of the kit can be stored in the archive form, so the payload is well
    // formed and must be refused for its kind alone.
    CODRectComponent rect;
    CZTSymAction* pAction = c.All<CZTSymAction>().front();
    struct Case {
        const char* pszWhat;
        std::vector<BYTE> bytes;
    };
    std::vector<BYTE> truncated = Payload(1, 1, {pAction});
    // Half the length cuts the data off in the middle while the header still announces one
    // component.
    truncated.resize(truncated.size() / 2);
    std::vector<BYTE> garbage(64, 0xAB);
    const std::vector<Case> cases = {
        {"a kind no diagram holds", Payload(1, 1, {&rect})},
        {"more components counted than sent", Payload(1, 3, {pAction})},
        {"another version", Payload(7, 1, {pAction})},
        {"cut short", truncated},
        {"no payload at all", garbage},
    };
    for (const Case& one : cases) {
        const int nBoxes = script.GetCount();
        PutOnClipboard(one.bytes);
        // The command's result is left aside; what counts is one message more and an unchanged
        // model.
        c.Command(ID_EDIT_PASTE);
        EXPECT_EQ(script.GetCount(), nBoxes + 1) << one.pszWhat;
        if (script.GetCount() == nBoxes + 1) {
            EXPECT_EQ(std::string(script.GetBoxes().back().text.GetString()), String(IDS_PAYLOAD_REFUSED))
                << one.pszWhat;
        }
        // Nothing may be pasted in part. In the case that announces 3 components, the one valid
        // action that was sent must not stay behind.
        EXPECT_EQ(c.Model().GetComponentCount(), nBefore) << one.pszWhat;
    }
    // The diagram's own copy pastes.
    c.pController->SelectComponent(pAction, false);
    // The counter-check: a payload made by the controller itself goes in without a message, so the
    // refusals above are not refusals of every paste.
    ASSERT_TRUE(c.Command(ID_EDIT_COPY));
    const int nBoxes = script.GetCount();
    ASSERT_TRUE(c.Command(ID_EDIT_PASTE));
    EXPECT_EQ(script.GetCount(), nBoxes) << Boxes(script);
    EXPECT_EQ(c.Model().GetComponentCount(), nBefore + 1);
}

TEST(FlowwrightController, ADragCarriesItsOriginToAnotherDiagramAndAForgedDragIsRefused)
{
    CMessageBoxScript boxes;
    ControllerWindow c;
    ASSERT_NE(c.pController, nullptr);
    // A second diagram (created on Yes) to drop into.
    boxes.Answer(IDYES);
    CFlowwrightDoc* pOther = c.w.Open("Order.SubDiagram_16");
    ASSERT_NE(pOther, nullptr);
    CFlowwrightViewport* pTarget = DiagramWindows::ViewOf(pOther)->GetViewport();
    // Counted after the question about creating the diagram, so that only boxes raised by the drag
    // make a difference.
    const int nBoxes = boxes.GetCount();
    const size_t nActions = c.All<CZTSymAction>().size();
    CZTSymAction* pAction = c.All<CZTSymAction>().front();
    const CRect bounds = pAction->GetBounds();
    // Grabbed 10 units right of its top-left corner and pulled out of the window.
    const CPoint grab(bounds.left + 10, bounds.CenterPoint().y);
    {
        CDragScript drags;
        // The script is set up before the mouse moves, as the drag starts and finishes inside one
        // of the mouse events.
        drags.NextDrag().Over(pTarget, CPoint(300, 200)).Drop();
        QTest::mousePress(c.Canvas(), Qt::LeftButton, Qt::NoModifier, c.At(grab));
        QTest::mouseMove(c.Canvas(), c.At(CPoint(grab.x + 10, grab.y)));
        // A point 50 pixels beyond the canvas's right edge takes the pointer out of the window,
        // which turns the move within the diagram into a drag and drop.
        QTest::mouseMove(c.Canvas(), QPoint(c.Canvas()->width() + 50, c.At(grab).y()));
        QTest::mouseRelease(c.Canvas(), Qt::LeftButton, Qt::NoModifier,
                            QPoint(c.Canvas()->width() + 50, c.At(grab).y()));
        ASSERT_EQ(drags.GetDrags().size(), 1u);
        EXPECT_EQ(drags.GetDrags()[0].result, DROPEFFECT_MOVE);
    }
    EXPECT_EQ(boxes.GetCount(), nBoxes) << Boxes(boxes);
    // A move, not a copy: the source diagram has one action fewer once the other has received it.
    EXPECT_EQ(c.All<CZTSymAction>().size(), nActions - 1);
    CZTSymAction* pDropped = nullptr;
    pOther->GetModel().ForEach([&](CODComponent* pComp) {
        if (auto* p = dynamic_cast<CZTSymAction*>(pComp))
            pDropped = p;
        // Returning false ends the walk at the first action found.
        return pDropped == nullptr;
    });
    ASSERT_NE(pDropped, nullptr);
    // The grabbed point lies under the drop point.
    const CPoint drop = pTarget->DPtoLP(CPoint(300, 200));
    // The grab was 10 units right of the left side, so the side must lie at drop.x - 10.
    // Vertically the grab was at the centre, so the next check compares centres.
    EXPECT_EQ(pDropped->GetBounds().left + 10, drop.x);
    EXPECT_EQ(pDropped->GetBounds().CenterPoint().y, drop.y);

    // Forged drags: a bad header, a kind no diagram holds.
    CODRectComponent rect;
    std::vector<BYTE> badHeader = CFlowwrightController::MakeDragPayload(CPoint(1, 1), {pDropped});
    // One byte differs from a payload the controller made, so the refusal can be put down to that
    // byte.
    badHeader[4] = 9; // another version
    const std::vector<std::vector<BYTE>> forged = {badHeader,
                                                   CFlowwrightController::MakeDragPayload(CPoint(1, 1), {&rect})};
    const int nTargetCount = pOther->GetModel().GetComponentCount();
    for (const std::vector<BYTE>& bytes : forged) {
        // A local object will do here, unlike on the clipboard: DoDragDrop returns when the drag
        // is over, and the source is not needed after that.
        COleDataSource source;
        HGLOBAL h = GlobalAlloc(GMEM_MOVEABLE, bytes.size());
        std::memcpy(GlobalLock(h), bytes.data(), bytes.size());
        GlobalUnlock(h);
        source.CacheGlobalData(static_cast<CLIPFORMAT>(CFlowwrightController::GetDragFormat()), h);
        const int nBefore = boxes.GetCount();
        CDragScript drags;
        drags.NextDrag().Over(pTarget, CPoint(200, 200)).Drop();
        // No effect reported means that the source side learns of a failed drop and has no reason
        // to remove its originals.
        EXPECT_EQ(source.DoDragDrop(DROPEFFECT_MOVE), DROPEFFECT_NONE);
        ASSERT_EQ(boxes.GetCount(), nBefore + 1);
        EXPECT_EQ(std::string(boxes.GetBoxes().back().text.GetString()), String(IDS_PAYLOAD_REFUSED));
        EXPECT_EQ(pOther->GetModel().GetComponentCount(), nTargetCount);
    }
}

TEST(FlowwrightController, FindByUIDTrimsTheTextAndTellsWhatItDidNotFind)
{
    CMessageBoxScript boxes;
    ControllerWindow c;
    ASSERT_NE(c.pController, nullptr);
    // One search text with the selection and message it should lead to. An empty message means
    // that no box may appear, as for text made of blanks, which finds nothing and reports nothing.
    struct Case {
        const char* pszText;
        long nSelected; // the UID of what is selected, 0: nothing
        const char* pszMessage;
    };
    // 12 is the service call of link 11: the link is selected.
    const Case cases[] = {
        {" 12 ", 11, ""},
        {"7", 7, ""},
        {"abc", 0, "No symbol or link has the UID abc (0)."},
        {"999", 0, "No symbol or link has the UID 999 (999)."},
        {"   ", 0, ""},
    };
    for (const Case& one : cases) {
        // Cleared for each case, so a selection left by the case before cannot pass for a find.
        c.pController->ClearSelection();
        const int nBefore = boxes.GetCount();
        EXPECT_EQ(c.pController->FindByUIDText(one.pszText), one.nSelected != 0) << one.pszText;
        const CODComponentSet& selection = c.pController->GetSelection();
        if (one.nSelected != 0) {
            ASSERT_EQ(selection.size(), 1u) << one.pszText;
            EXPECT_EQ(selection.front(), c.Model().FindByUID(one.nSelected)) << one.pszText;
        } else {
            EXPECT_TRUE(selection.empty()) << one.pszText;
        }
        // The box shows the text and, in brackets, the number read from it: "abc" gives 0 and
        // "999" gives 999.
        const std::string message =
            boxes.GetCount() > nBefore ? boxes.GetBoxes().back().text.GetString() : std::string();
        EXPECT_EQ(message, one.pszMessage) << one.pszText;
    }
}

TEST(FlowwrightController, TheTextDumpHasItsHeaderAndCrLfLineEnds)
{
    ControllerWindow c;
    ASSERT_NE(c.pController, nullptr);
    const std::string path = testing::TempDir() + "flowwright-controller-dump.txt";
    ASSERT_TRUE(c.pController->WriteTextDump(path.c_str()));
    // Binary mode, since text mode on Windows would turn each CR LF into a lone LF and hide what
    // is being tested.
    std::FILE* pFile = std::fopen(path.c_str(), "rb");
    ASSERT_NE(pFile, nullptr);
    std::string text;
    char buffer[4096];
    for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, pFile)) > 0;)
        text.append(buffer, n);
    std::fclose(pFile);
    // Searching backwards from position 0 can match only at the very start, so this tests the
    // first line without scanning the rest.
    EXPECT_EQ(text.rfind("Text Dump of diagram Diagram: Order\r\n", 0), 0u) << text.substr(0, 80);
    CString strSections;
    c.Model().DumpText(strSections);
    // The file holds the header besides the model's sections, so it must be longer than the
    // sections alone.
    EXPECT_GT(text.size(), static_cast<size_t>(strSections.GetLength()));
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\n') {
            ASSERT_TRUE(i > 0 && text[i - 1] == '\r') << "a line feed alone at " << i;
        }
    }
}

TEST(FlowwrightController, ASubDiagramsInsertionUndoneRemovesItsDiagramAndAGroupWithAnIteratorAsksOnce)
{
    CMessageBoxScript boxes;
    ControllerWindow c;
    ASSERT_NE(c.pController, nullptr);
    auto* pSub = c.Place<CZTSymSubdiagram>(CFlowwrightController::ID_PLACE_SUBDIAGRAM, CPoint(500, 650));
    ASSERT_NE(pSub, nullptr);
    const CDiagramPath path = CDiagramPath("Order").Append(pSub->GetName());
    EXPECT_TRUE(c.w.host.m_dom.DiagramExists(path));
    // The placement and the creation of the diagram are undone as one step and redone as one.
    ASSERT_TRUE(c.Command(ID_EDIT_UNDO));
    EXPECT_FALSE(c.w.host.m_dom.DiagramExists(path));
    ASSERT_TRUE(c.Command(ID_EDIT_REDO));
    EXPECT_TRUE(c.w.host.m_dom.DiagramExists(path));

    // An iterator grouped with an action: one question for the group; No keeps all.
    auto* pIterator = c.Place<CZTSymIterator>(CFlowwrightController::ID_PLACE_ITERATOR, CPoint(650, 650));
    ASSERT_NE(pIterator, nullptr);
    const CDiagramPath iteratorPath = CDiagramPath("Order").Append(pIterator->GetName());
    c.pController->Select(pIterator);
    // TRUE adds to the selection, so that the iterator and component 7 are both selected for the
    // grouping.
    c.pController->Select(c.Model().FindByUID(7), TRUE);
    ASSERT_TRUE(c.Command(ID_OD_GROUP));
    EXPECT_TRUE(c.Model().IsModified());
    const int nBefore = boxes.GetCount();
    boxes.Answer(IDNO);
    c.Key(Qt::Key_Delete);
    EXPECT_EQ(boxes.GetCount(), nBefore + 1);
    // After the grouping the iterator's parent is the group, and the group is what the model lists
    // as its child.
    EXPECT_GE(c.Model().IndexOfChild(pIterator->GetParent()), 0);
    EXPECT_TRUE(c.w.host.m_dom.DiagramExists(iteratorPath));
    // Yes; the diagram is stored at once, and each link left loose is told
    // in a message of its own.
    boxes.Answer(IDYES);
    c.Key(Qt::Key_Delete);
    // Four boxes since nBefore: the question answered No, the question answered Yes, and a message
    // for each of two loose links.
    EXPECT_EQ(boxes.GetCount(), nBefore + 4) << Boxes(boxes);
    const std::vector<MessageBoxRequest> shown = boxes.GetBoxes();
    for (int i : {2, 3}) {
        // The count above is an EXPECT and does not stop the test, so the index is checked before
        // it is used. Offsets 2 and 3 are the link messages.
        ASSERT_GT(static_cast<int>(shown.size()), nBefore + i);
        EXPECT_EQ(shown[static_cast<size_t>(nBefore + i)].type & MB_TYPEMASK, static_cast<UINT>(MB_OK));
    }
    EXPECT_NE(Boxes(boxes).find("The link 5 is not connected"), std::string::npos) << Boxes(boxes);
    EXPECT_NE(Boxes(boxes).find("The link 13 is not connected"), std::string::npos) << Boxes(boxes);
    // The deletion stored the diagram itself, so no unsaved change remains although the test calls
    // no save.
    EXPECT_FALSE(c.pDoc->IsModified());
    EXPECT_EQ(c.Model().FindByUID(7), nullptr);
    EXPECT_FALSE(c.w.host.m_dom.DiagramExists(iteratorPath));
    // The sub-diagram placed first was not in the group, so its diagram must survive the deletion.
    EXPECT_TRUE(c.w.host.m_dom.DiagramExists(path));
}
