// The diagram model built as the template reader builds it: settings, the
// symbol creators and the UID table, links attached to the ports the rules
// choose, service calls on their links, probes, free texts, and ends that
// name nothing.
#include "kindstest_p.h"

#include <flowwrightmodel/cdiagrampath.h>

#include <afx/msgboxscript.h>

#include <gtest/gtest.h>

#include <cmath>

using namespace flowwright;
using namespace flowwrighttest;

namespace {

// The symbols' place: a square 40 units wide and high whose top left corner is the point given.
// Tests compare that corner with GetSymbolRect later, so a symbol placed by At(100, 60) has to
// report (100, 60).
CRect At(int x, int y)
{
    return CRect(x, y, x + 40, y + 40);
}

// Fills the arguments for one link. The label is "L" and the UID, so link 17 is "L17", the text
// the decision test writes into its branch 3.
LinkArgs Link(long nUID, long nFrom, long nTo, CPoint first, CPoint last)
{
    LinkArgs args;
    args.nUID = nUID;
    args.strLabel.Format("L%ld", nUID);
    args.nFromUID = nFrom;
    args.nToUID = nTo;
    // The inner point lies halfway along x at the height of the first point, in whole units: from
    // (0, 0) to (5, 5) it is (2, 0). With it a link has three points, which the vertex count of 3
    // further down relies on.
    args.points = {first, CPoint((first.x + last.x) / 2, first.y), last};
    return args;
}

// An end that joined no port gives -1, so a failed attachment shows up as a wrong index in the
// test's message instead of passing a null pointer to IndexOfPort.
int IndexOf(CODSymbolComponent* pSymbol, CODPortComponent* pPort)
{
    return pPort != nullptr ? pSymbol->IndexOfPort(pPort) : -1;
}

} // namespace

TEST(FlowwrightBuild, SettingsStartAsTheTemplateDefaultsAndSpacingsAreClamped)
{
    CTestHost host;
    CFlowwrightModel model;
    EXPECT_FLOAT_EQ(model.GetGridSpacingX(), 0.24f);
    EXPECT_FLOAT_EQ(model.GetGridSpacingY(), 0.24f);
    EXPECT_TRUE(model.GetPageBoundsVisible());
    EXPECT_FALSE(model.GetGridVisible());
    EXPECT_FALSE(model.GetSnapToGrid());
    EXPECT_FALSE(model.GetDiagramPermission());
    EXPECT_TRUE(model.GetShowLabels());
    model.SetDiagramPermission(true);
    // The permission doubles as the read-only state: it starts false, and setting it is enough to
    // make IsReadOnly true.
    EXPECT_TRUE(model.IsReadOnly());
    // Values too far out are replaced, not cut: 0, 0.00005 and 250 become the default 0.24. Values
    // nearer the range go to its closest end, 0.03 to 0.0625 and both 7.5 and 100 to 6. The lower
    // limit itself, 0.0625, is kept.
    const struct {
        float fIn;
        float fOut;
    } cases[] = {{0.0f, 0.24f}, {250.0f, 0.24f}, {0.00005f, 0.24f}, {0.03f, 0.0625f},
                 {7.5f, 6.0f},  {1.5f, 1.5f},    {100.0f, 6.0f},    {0.0625f, 0.0625f}};
    for (const auto& c : cases) {
        // ClampFactor changes its argument in place, so it works on a copy and the table keeps the
        // input for the failure message.
        float f = c.fIn;
        CFlowwrightModel::ClampFactor(f);
        EXPECT_FLOAT_EQ(f, c.fOut) << c.fIn;
    }
}

TEST(FlowwrightBuild, SymbolsComeWithTheirUIDsTextsPlacesAndKindFields)
{
    CTestHost host;
    CMessageBoxScript script;
    CFlowwrightModel model;
    CODFont font;
    font.m_face = "Serif";
    font.m_pointSize = 14;
    // The fragment language is given in small letters here and as "XML" in other tests. Here "xml"
    // has to yield kFragmentActivity, while "Java" below must yield another kind.
    CZTSymbol* pAction = model.AddActionNode(12, "Check", "checks the order", At(100, 60), &font, "x = 1;", "xml");
    ASSERT_NE(pAction, nullptr);
    EXPECT_EQ(pAction->GetUID(), 12);
    EXPECT_EQ(std::string(pAction->GetLabel().GetString()), "Check");
    EXPECT_EQ(std::string(pAction->GetDescription().GetString()), "checks the order");
    EXPECT_EQ(CFlowwrightModel::GetSymbolRect(*pAction).TopLeft(), CPoint(100, 60));
    EXPECT_EQ(static_cast<CZTSymAction*>(pAction)->m_nFragmentKind, CZTSymAction::kFragmentActivity);
    // The qualified call is needed because GetLabel on a CZTSymbol gives the label's string, while
    // the base class's GetLabel gives the text component that carries the font.
    ASSERT_NE(pAction->CODSymbolComponent::GetLabel(), nullptr);
    EXPECT_EQ(pAction->CODSymbolComponent::GetLabel()->GetFont().m_face, CString("Serif"));
    EXPECT_EQ(model.GetSymbolByUID(12), pAction);
    EXPECT_EQ(model.IndexOfChild(pAction), 0);

    CZTSymbol* pJava = model.AddActionNode(13, "J", "", At(200, 60), nullptr, "", "Java");
    ASSERT_NE(pJava, nullptr);
    EXPECT_NE(static_cast<CZTSymAction*>(pJava)->m_nFragmentKind, CZTSymAction::kFragmentActivity);

    // The order of the five texts matters: the last one, "i++", has to arrive in m_strIncrement.
    // The type text "LOOP" in capitals still selects kTypeLoop.
    const CString texts[5] = {"i", "Orders", "0", "i < 3", "i++"};
    auto* pIterator =
        static_cast<CZTSymIterator*>(model.AddIteratorNode(14, "Each", "", At(300, 60), nullptr, "LOOP", texts));
    ASSERT_NE(pIterator, nullptr);
    EXPECT_EQ(pIterator->m_nType, CZTSymIterator::kTypeLoop);
    EXPECT_EQ(std::string(pIterator->m_strIncrement.GetString()), "i++");
    // Six texts in a fixed order, of which the last, "UndoPort", must end up in m_strCmpPort.
    const CString busObj[6] = {"Order", "Create", "OrderPort", "Undo", "Delete", "UndoPort"};
    // The three known words map to 0, 1 and 2 whatever their case. Any other text tried here, the
    // empty one included, gives -1.
    const struct {
        const char* pszType;
        int nType;
    } timeOuts[] = {{"constant", 0}, {"Parameter", 1}, {"VARIABLE", 2}, {"NotUsed", -1}, {"", -1}};
    // The calls get UIDs 20 to 24, clear of 12 to 14 used above, so each lookup by UID can find
    // just the call made in that round.
    long nUID = 20;
    for (const auto& t : timeOuts) {
        CZTSymServiceCall* pCall =
            model.AddServiceCallNode(nUID, "Call", "", At(400, 60), nullptr, 1, busObj, "30", t.pszType);
        ASSERT_NE(pCall, nullptr);
        EXPECT_EQ(pCall->m_nWaitTimeOutType, t.nType) << t.pszType;
        EXPECT_EQ(std::string(pCall->m_strCmpPort.GetString()), "UndoPort");
        // A service call waits for its link: in the table, not in the model.
        EXPECT_EQ(model.GetSymbolByUID(nUID), pCall);
        EXPECT_EQ(model.IndexOfChild(pCall), -1);
        ++nUID;
    }
    // Building all of this must not have raised a single message box, not even for the unknown
    // timeout words.
    EXPECT_EQ(script.GetCount(), 0);
}

TEST(FlowwrightBuild, LinksStartAtTheBranchTheirDecisionNamesAndEnterADecisionAtItsInput)
{
    CTestHost host;
    CMessageBoxScript script;
    CFlowwrightModel model;
    CZTSymbol* pA = model.AddActionNode(1, "A", "", At(100, 100), nullptr, "", "XML");
    CZTSymDecision* pD = model.AddDecisionNode(2, "D", "", At(300, 100), nullptr);
    CZTSymbol* pB = model.AddActionNode(3, "B", "", At(500, 100), nullptr, "", "XML");
    CZTSymbol* pC = model.AddActionNode(4, "C", "", At(500, 300), nullptr, "", "XML");
    ASSERT_TRUE(pA && pD && pB && pC);
    // Port 0 is the decision's input and ports 1 to 7 belong to its branches. Branch n is kept in
    // m_branches[n - 1] and leaves by port n, so m_branches[2] below is branch 3 at port 3.
    ASSERT_EQ(pD->GetPortCount(), 8);
    // As the reader fills them before the links: branch 3 names link 17,
    // branch 5 is an exception branch naming no link.
    pD->m_branches[2] = {CDecisionBranchInfo::kNormal, "ok", "", "L17", "17"};
    pD->m_branches[4] = {CDecisionBranchInfo::kException, "ServiceCallException", "", "L18", ""};

    // Into the decision: port 0, wherever the line ends.
    CZTLinkTransition* pIn = model.AddTransitionLink(
        Link(16, 1, 2, pA->GetPort(1)->GetCenter(), pD->GetPort(4)->GetCenter()), true, "", {}, -1, -1);
    ASSERT_NE(pIn, nullptr);
    EXPECT_EQ(IndexOf(pD, pIn->GetTargetPort()), 0);
    // The action has no branches to go by, so the source end takes the port at the link's first
    // point, which is the centre of port 1.
    EXPECT_EQ(IndexOf(pA, pIn->GetSourcePort()), 1);
    // The branch the decision names the link by: its port, not the nearest.
    CZTLinkTransition* pBranch = model.AddTransitionLink(
        Link(17, 2, 3, pD->GetPort(1)->GetCenter(), pB->GetPort(0)->GetCenter()), true, "", {}, -1, -1);
    ASSERT_NE(pBranch, nullptr);
    // The line was given starting at port 1, yet it must leave by port 3, since branch 3 holds
    // "17", this link's UID. The condition passed in was empty; "ok" comes from the branch.
    EXPECT_EQ(IndexOf(pD, pBranch->GetSourcePort()), 3);
    EXPECT_EQ(std::string(pBranch->m_strCondition.GetString()), "ok");
    // A link no branch names: the port nearest its first point.
    CZTLinkTransition* pOther =
        model.AddTransitionLink(Link(18, 2, 4, pD->GetPort(5)->GetCenter(), pC->GetPort(0)->GetCenter()), false,
                                "ServiceCallException", {}, -1, -1);
    ASSERT_NE(pOther, nullptr);
    EXPECT_EQ(IndexOf(pD, pOther->GetSourcePort()), 5);
    // With no branch to define it, the link keeps what the caller passed: not normal, with the
    // exception's name as its condition.
    EXPECT_FALSE(pOther->m_bNormal);
    // The ends sit on their ports; the inner point stays a vertex.
    EXPECT_EQ(pBranch->GetVertex(0), pD->GetPort(3)->GetCenter());
    EXPECT_EQ(pBranch->GetVertexCount(), 3);
    EXPECT_EQ(script.GetCount(), 0);
}

// Tries the midpoint of each pair of ports, where at least two distances are equal, and compares
// FindLinkPort with a plain search written out in the test.
TEST(FlowwrightBuild, AmongPortsAtTheSameDistanceTheLowestIndexIsTaken)
{
    CTestHost host;
    CFlowwrightModel model;
    CZTSymbol* pA = model.AddActionNode(1, "A", "", At(100, 100), nullptr, "", "XML");
    ASSERT_NE(pA, nullptr);
    ASSERT_GE(pA->GetPortCount(), 2);
    for (int i = 0; i < pA->GetPortCount(); ++i)
        for (int j = i + 1; j < pA->GetPortCount(); ++j) {
            const CPoint a = pA->GetPort(i)->GetCenter();
            const CPoint b = pA->GetPort(j)->GetCenter();
            // Pairs with an odd sum are skipped because their midpoint would be rounded and the
            // tie lost: between 100 and 141 it would be 120, which is 20 from one port and 21 from
            // the other.
            if ((a.x + b.x) % 2 != 0 || (a.y + b.y) % 2 != 0)
                continue;
            const CPoint mid((a.x + b.x) / 2, (a.y + b.y) / 2);
            // The expected port: the nearest, the lowest index among equals.
            int nExpected = 0;
            // Larger than any distance on a diagram, so port 0 is taken in the first round and
            // fBest holds a real distance from then on.
            double fBest = 1e300;
            for (int k = 0; k < pA->GetPortCount(); ++k) {
                const CPoint c = pA->GetPort(k)->GetCenter();
                const double f = std::hypot(double(c.x - mid.x), double(c.y - mid.y));
                // A later port wins only if it is nearer by more than 1e-9. Without that margin,
                // rounding in hypot could let an equal port with a higher index replace the lower
                // one.
                if (f < fBest - 1e-9) {
                    fBest = f;
                    nExpected = k;
                }
            }
            // The expected port need not be i or j, as a third port may lie nearer to the midpoint
            // than both.
            EXPECT_EQ(IndexOf(pA, model.FindLinkPort(1, mid.x, mid.y, 5)), nExpected) << i << "," << j;
        }
    EXPECT_EQ(IndexOf(pA, model.FindLinkPort(1, pA->GetPort(2)->GetCenter().x, pA->GetPort(2)->GetCenter().y, 5)), 2);
}

TEST(FlowwrightBuild, AServiceLinkTakesItsServiceCallAndProbesFollowTheirUnits)
{
    CTestHost host;
    CMessageBoxScript script;
    CFlowwrightModel model;
    CZTSymbol* pA = model.AddActionNode(1, "A", "", At(100, 100), nullptr, "", "XML");
    CZTSymbol* pB = model.AddActionNode(2, "B", "", At(400, 100), nullptr, "", "XML");
    CZTSymDecision* pD = model.AddDecisionNode(3, "D", "", At(100, 400), nullptr);
    const CString busObj[6] = {"Order", "Create", "", "", "", ""};
    CZTSymServiceCall* pCall =
        model.AddServiceCallNode(9, "Call", "", At(100, 250), nullptr, 0, busObj, "0", "Constant");
    ASSERT_TRUE(pA && pB && pD && pCall);

    CZTLinkService* pService =
        model.AddServiceLink(Link(10, 1, 9, pA->GetPort(2)->GetCenter(), pCall->GetPort(0)->GetCenter()));
    ASSERT_NE(pService, nullptr);
    // Adding the link gives the waiting service call its place: it becomes the link's child, not
    // the model's. Its entry in the UID table stays, so UID 9 still finds it.
    EXPECT_EQ(pCall->GetParent(), pService);
    EXPECT_EQ(pService->GetTargetServiceCall(), pCall);
    EXPECT_EQ(model.GetSymbolByUID(9), pCall);

    CZTLinkTransition* pProbed = model.AddTransitionLink(
        Link(11, 1, 2, pA->GetPort(1)->GetCenter(), pB->GetPort(0)->GetCenter()), true, "", {"Total", "Id"}, 40, 41);
    ASSERT_NE(pProbed, nullptr);
    // Two units and the UIDs 40 and 41 make a probe, and its marker must exist as soon as the link
    // is built.
    EXPECT_TRUE(pProbed->HasBOProbe());
    EXPECT_EQ(pProbed->m_probeUnits.size(), 2u);
    EXPECT_EQ(pProbed->m_nBOProbeLinkUID, 40);
    EXPECT_EQ(pProbed->m_nBOProbeNodeUID, 41);
    EXPECT_NE(pProbed->GetProbeMarker(), nullptr);
    // Into a decision no probe holds.
    CZTLinkTransition* pIntoDecision = model.AddTransitionLink(
        Link(12, 2, 3, pB->GetPort(1)->GetCenter(), pD->GetPort(0)->GetCenter()), true, "", {"Total"}, 42, 43);
    ASSERT_NE(pIntoDecision, nullptr);
    // The unit "Total" was passed, but the target is a decision, so the link is still built and
    // its unit list ends up empty.
    EXPECT_FALSE(pIntoDecision->HasBOProbe());
    EXPECT_TRUE(pIntoDecision->m_probeUnits.empty());
    CZTLinkTransition* pPlain = model.AddTransitionLink(
        Link(13, 2, 1, pB->GetPort(1)->GetCenter(), pA->GetPort(0)->GetCenter()), true, "", {}, -1, -1);
    ASSERT_NE(pPlain, nullptr);
    EXPECT_FALSE(pPlain->GetBOProbeFlag());
    EXPECT_EQ(script.GetCount(), 0);
}

TEST(FlowwrightBuild, ALinkWhoseEndNamesNoSymbolWithPortsIsLeftOutWithOneWarning)
{
    CTestHost host;
    CFlowwrightModel model;
    CZTSymbol* pA = model.AddActionNode(1, "A", "", At(100, 100), nullptr, "", "XML");
    ASSERT_NE(pA, nullptr);
    // The ends that can't be found: an unknown target, an unknown source, zero, a negative UID,
    // and both unknown at once. In the last case there is still one warning per link, not one per
    // end.
    const struct {
        long nFrom;
        long nTo;
    } cases[] = {{1, 99}, {99, 1}, {0, 1}, {1, -5}, {77, 78}};
    for (const auto& c : cases) {
        // A fresh script for every case starts its count at zero, so the 2 below is one box for
        // the transition and one for the service link.
        CMessageBoxScript script;
        const int nBefore = model.GetChildCount();
        EXPECT_EQ(model.AddTransitionLink(Link(30, c.nFrom, c.nTo, CPoint(0, 0), CPoint(5, 5)), true, "", {}, -1, -1),
                  nullptr);
        EXPECT_EQ(model.AddServiceLink(Link(31, c.nFrom, c.nTo, CPoint(0, 0), CPoint(5, 5))), nullptr);
        EXPECT_EQ(script.GetCount(), 2) << c.nFrom << " " << c.nTo;
        EXPECT_NE(BoxTexts(script).find("30"), std::string::npos);
        // A refused link must leave nothing behind in the model, so the count taken before the two
        // calls has to hold after them.
        EXPECT_EQ(model.GetChildCount(), nBefore);
    }
}

TEST(FlowwrightBuild, FreeTextsAndTheStartSymbolOfAnEmptyDiagram)
{
    CTestHost host;
    CFlowwrightModel model;
    CODTextComponent* pText = model.AddText("Note", CRect(10, 10, 90, 30), nullptr);
    ASSERT_NE(pText, nullptr);
    EXPECT_FALSE(pText->IsLabel());
    EXPECT_EQ(pText->GetValue(OD_PROP_EDITABLE), 1);
    EXPECT_EQ(pText->GetValue(OD_PROP_FILL_NONE), 1);
    // The 1 passed along differs from the 0 expected, so an answer that merely repeated the
    // argument would fail here and on the next line.
    EXPECT_EQ(pText->GetValue(OD_PROP_CONNECTABLE, 1), 0);
    EXPECT_EQ(pText->GetValue(OD_PROP_AUTOSIZE, 1), 0);
    EXPECT_EQ(std::string(pText->GetText().GetString()), "Note");

    // Only an empty diagram with the option on gets a start symbol.
    model.EnsureStartNode(CDiagramPath("Order.SubDiagram_3"));
    EXPECT_EQ(model.GetChildCount(), 1);
    CFlowwrightModel empty;
    empty.EnsureStartNode(CDiagramPath("Order.SubDiagram_3"));
    EXPECT_EQ(empty.GetChildCount(), 0);
    // The same empty model is asked again after the option is switched on, which shows that
    // EnsureStartNode reads the option at each call.
    host.m_optionsOn.push_back("Auto Start Node");
    empty.EnsureStartNode(CDiagramPath("Order.SubDiagram_3"));
    ASSERT_EQ(empty.GetChildCount(), 1);
    auto* pStart = dynamic_cast<CZTSymStart*>(empty.GetChild(0));
    ASSERT_NE(pStart, nullptr);
    // The label is the last part of the path, "SubDiagram_3" out of "Order.SubDiagram_3".
    EXPECT_EQ(std::string(pStart->GetLabel().GetString()), "SubDiagram_3");
    EXPECT_EQ(CFlowwrightModel::GetSymbolRect(*pStart).TopLeft(), CPoint(150, 50));
    EXPECT_GT(pStart->GetUID(), 0);
}

namespace {

// Stands in for the host's removal of a diagram: it notes the path and removes nothing, so the
// test can read back what the model asked for.
class CRemovingHost : public CTestHost {
public:
    void RemoveDiagram(const CString& strPath) override { m_removed.emplace_back(strPath.GetString()); }
    std::vector<std::string> m_removed;
};

} // namespace

TEST(FlowwrightBuild, WalksReachIntoNestedGroupsAndChildDiagramsGoThroughTheHost)
{
    CRemovingHost host;
    CFlowwrightModel model;
    CZTSymbol* pA = model.AddActionNode(1, "A", "", At(100, 100), nullptr, "", "XML");
    CZTSymbol* pB = model.AddActionNode(2, "B", "", At(300, 100), nullptr, "", "XML");
    CZTSymbol* pSub = model.AddSubdiagramNode(3, "S", "", At(500, 100), nullptr);
    ASSERT_TRUE(pA && pB && pSub);
    // The command is kept in a variable because its group exists after Do and is then needed as a
    // member of the outer group. The result is A and B two levels deep, with S one level deep.
    auto* pInner = new CODGroupCommand(&model, CODComponentSet{pA, pB});
    ASSERT_TRUE(model.Do(pInner));
    ASSERT_TRUE(model.Do(new CODGroupCommand(&model, CODComponentSet{pInner->GetGroup(), pSub})));
    // The outer group is the model's one child now, so a walk over the direct children alone would
    // miss A, B and S in all the checks below.
    ASSERT_EQ(model.GetChildCount(), 1);
    EXPECT_EQ(model.FindByUID(2), pB);

    // The deepest symbol takes a new action line colour.
    host.m_colors.SetLineColor(kColorAction, 0x00123456);
    host.m_colors.SetBackgroundColor(0x00ABCDEF);
    model.ApplyColors();
    std::vector<CODComponent*> parts;
    pA->CollectDescendants(parts);
    bool bRecoloured = false;
    // One part in the new colour is enough, since other descendants may be painted differently.
    for (CODComponent* pPart : parts)
        bRecoloured |= pPart->GetLineColor() == 0x00123456u;
    EXPECT_TRUE(bRecoloured);
    EXPECT_EQ(model.GetBackgroundColor(), 0x00ABCDEFu);
    model.ShowSymbolPorts(false);
    EXPECT_FALSE(pB->GetPort(0)->IsVisible());
    model.ShowSymbolPorts(true);
    EXPECT_TRUE(pB->GetPort(0)->IsVisible());

    EXPECT_TRUE(model.RemoveChildDiagram(pSub, CDiagramPath("Order")));
    ASSERT_EQ(host.m_removed.size(), 1u);
    // The child's path is the parent's path, a dot, and "SubDiagram_" with the symbol's UID 3; its
    // label "S" plays no part.
    EXPECT_EQ(host.m_removed[0], "Order.SubDiagram_3");
}
