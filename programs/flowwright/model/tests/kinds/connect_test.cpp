// The kinds' drawings and port attributes, and which links may join which
// symbols, drawn through the kit's controller: the connect rules of the
// symbol base, the link base, the kinds and the decision; branch links
// taking their branch's definition; and moving a branch link onto another
// branch in swap mode.
#include "kindstest_p.h"

#include <flowwrightmodel/cdiagramcolors.h>
#include <flowwrightmodel/cportattrib.h>

#include <gtest/gtest.h>

#include <string>

using namespace flowwright;
using namespace flowwrighttest;

namespace {

// The drawing of every kind: its type text, ports and the shapes its colouring names.
TEST(FlowwrightKinds, EveryKindDrawsItsShapeWithItsTypeTextPortsAndNamedShapes)
{
    CTestHost host;
    // One row per kind. The symbols are made with plain new, and the loop below takes ownership of
    // each in its own round.
    struct Case {
        CZTSymbol* pSymbol;
        const char* pszType;
        int nPorts;
        const char* pszNamed; // a shape the colouring looks for, or null
    };
    // CZTSymEnd answers with the type text "EndFailure", the same as CZTSymEndFailure. The type
    // text therefore can't tell these two classes apart.
    const Case cases[] = {
        {new CZTSymStart, "Start", 1, nullptr},
        {new CZTSymEndSuccess, "EndSuccess", 1, "Ellipse2"},
        {new CZTSymEndFailure, "EndFailure", 1, nullptr},
        {new CZTSymEnd, "EndFailure", 1, nullptr},
        {new CZTSymBreak, "Break", 1, "Inner"},
        {new CZTSymAction, "Action", 4, nullptr},
        {new CZTSymServiceCall, "ServiceCall", 1, "BarLeft"},
        {new CZTSymJoin, "Join", 4, nullptr},
        {new CZTSymSubdiagram, "SubDiagram", 2, "Rectangle2"},
        {new CZTSymIterator, "Iterator", 2, nullptr},
        {new CZTSymDecision, "Decision", 8, nullptr},
        {new CZTSymSplit, "Split", 4, nullptr},
    };
    for (const Case& c : cases) {
        std::unique_ptr<CZTSymbol> symbol(c.pSymbol);
        // CreateShape comes before InitSymbol, and ports, named shapes and UID are read after both
        // have succeeded. A failure ends the test here, before the checks that need a finished
        // symbol.
        ASSERT_TRUE(symbol->CreateShape()) << c.pszType;
        ASSERT_TRUE(symbol->InitSymbol()) << c.pszType;
        // The type text is read in two ways, through the free function and through the symbol's
        // own method, and both must agree.
        EXPECT_EQ(std::string(GetComponentTypeName(symbol.get()).GetString()), c.pszType);
        EXPECT_EQ(std::string(symbol->GetTypeName().GetString()), c.pszType);
        EXPECT_EQ(symbol->GetPortCount(), c.nPorts) << c.pszType;
        if (c.pszNamed != nullptr) {
            EXPECT_NE(symbol->FindChild(c.pszNamed), nullptr) << c.pszType;
        }
        // Nobody assigned a UID here, so a positive one shows that a symbol gets its own while it
        // is being set up.
        EXPECT_GT(symbol->GetUID(), 0);
        EXPECT_EQ(symbol->GetValue(OD_PROP_ROTATABLE, 1), 0);
        EXPECT_EQ(symbol->GetValue(OD_PROP_RESIZABLE, 1), 0);
    }
    // A symbol of the base has no drawing.
    CZTSymbol bare;
    EXPECT_FALSE(bare.CreateShape());
}

TEST(FlowwrightKinds, PortAttributesFollowEachKindsRules)
{
    CTestHost host;
    // What one port must carry. With bHas false the port must have no attribute at all, and the
    // remaining fields are not looked at.
    struct Expect {
        int nPort;
        bool bHas;
        bool bInput;
        bool bService;
        const char* pszSources;
    };
    // Takes over the symbol it is handed. A failed ASSERT inside leaves this lambda but not the
    // test, so the kinds after it are still checked.
    auto check = [](CZTSymbol* pSymbol, std::initializer_list<Expect> expects) {
        std::unique_ptr<CZTSymbol> owned(pSymbol);
        ASSERT_NE(pSymbol, nullptr);
        for (const Expect& e : expects) {
            const CPortAttrib* pAttrib = GetPortAttrib(pSymbol->GetPort(e.nPort));
            // Presence is compared first; a port rightly without an attribute is then skipped,
            // because the checks below read through the pointer.
            ASSERT_EQ(pAttrib != nullptr, e.bHas) << pSymbol->GetTypeName().GetString() << " port " << e.nPort;
            if (pAttrib == nullptr)
                continue;
            EXPECT_EQ(pAttrib->m_bIsInput, e.bInput) << pSymbol->GetTypeName().GetString() << " port " << e.nPort;
            EXPECT_EQ(pAttrib->m_bIsServicePort, e.bService);
            EXPECT_EQ(std::string(pAttrib->m_strAcceptedSources.GetString()), e.pszSources);
        }
    };
    // The two lists differ by "Start" alone: an end or a join doesn't accept a start, an action or
    // a split does. The comparison is of the whole string, so order and blanks count, even the
    // leading blank in the break's list. The decision leaves out its own type.
    const char* flow = "Start Action SubDiagram Iterator Decision Join Split";
    const char* ends = "Action SubDiagram Iterator Decision Join Split";
    check(MakeSymbol<CZTSymStart>(0, 0), {{0, true, false, false, ""}});
    check(MakeSymbol<CZTSymEndSuccess>(0, 0), {{0, true, true, false, ends}});
    check(MakeSymbol<CZTSymBreak>(0, 0), {{0, true, true, false, " Action SubDiagram Iterator Decision Join Split"}});
    check(MakeSymbol<CZTSymServiceCall>(0, 0), {{0, true, true, true, "Action"}});
    // The action's four ports play three parts: 0 takes transitions in, 1 lets one out, and 2 and
    // 3 at the sides are service ports, which are not inputs.
    check(MakeSymbol<CZTSymAction>(0, 0), {{0, true, true, false, flow},
                                           {1, true, false, false, ""},
                                           {2, true, false, true, ""},
                                           {3, true, false, true, ""}});
    check(MakeSymbol<CZTSymJoin>(0, 0), {{0, true, true, false, ends}, {3, true, false, false, ""}});
    check(MakeSymbol<CZTSymSplit>(0, 0), {{0, true, true, false, flow}, {2, true, false, false, ""}});
    check(MakeSymbol<CZTSymDecision>(0, 0),
          {{0, true, true, false, "Start Action SubDiagram Iterator Join Split"}, {4, true, false, false, ""}});

    // The action's bands: within 5 units of the centre a side port, beyond it
    // input or output; an iterator's port at the centre's height gets nothing.
    std::unique_ptr<CZTSymAction> action(MakeSymbol<CZTSymAction>(0, 0));
    const CPoint centre = action->GetPort(2)->GetCenter(); // the left side port, at the centre's height
    // The two added ports lie on either side of the limit: 5 units above the centre still counts
    // as a side port, 6 units above is already an input.
    CODPortComponent* five = action->AddPort(CPoint(centre.x + 20, centre.y - 5));
    CODPortComponent* six = action->AddPort(CPoint(centre.x + 30, centre.y - 6));
    // The ports were added after the symbol was set up, so SetupPorts has to run again to give
    // them attributes.
    action->SetupPorts();
    ASSERT_NE(GetPortAttrib(five), nullptr);
    EXPECT_TRUE(GetPortAttrib(five)->m_bIsServicePort);
    EXPECT_TRUE(GetPortAttrib(six)->m_bIsInput);
    std::unique_ptr<CZTSymIterator> iterator(MakeSymbol<CZTSymIterator>(0, 0));
    // The centre's height is taken as the middle between the iterator's two ports. The port at
    // exactly y gets no attribute, and one unit higher is enough to be an input.
    const int y = (iterator->GetPort(0)->GetCenter().y + iterator->GetPort(1)->GetCenter().y) / 2;
    CODPortComponent* level = iterator->AddPort(CPoint(2, y));
    CODPortComponent* above = iterator->AddPort(CPoint(98, y - 1));
    iterator->SetupPorts();
    EXPECT_EQ(GetPortAttrib(level), nullptr);
    ASSERT_NE(GetPortAttrib(above), nullptr);
    EXPECT_TRUE(GetPortAttrib(above)->m_bIsInput);
}

// Which transitions the kinds take, each drawn with the mouse: accepted
// links join both ports, a refused end stays free.
TEST(FlowwrightKinds, TransitionsDrawnWithTheMouseFollowTheConnectTable)
{
    CTestHost host;
    // Set before the decision is placed, so that its not-used branch ports are visible; one case
    // below draws from such a port.
    host.m_optionsOn = {"Show Unused Decision Branch Port"};
    KindsWindow w;
    auto* start = w.Place<CZTSymStart>(100, 20);
    auto* action = w.Place<CZTSymAction>(60, 120);
    auto* end = w.Place<CZTSymEndSuccess>(300, 20);
    auto* failure = w.Place<CZTSymEndFailure>(300, 300);
    auto* decision = w.Place<CZTSymDecision>(500, 100);
    auto* action2 = w.Place<CZTSymAction>(500, 300);
    auto* join = w.Place<CZTSymJoin>(700, 20);
    auto* brk = w.Place<CZTSymBreak>(800, 300);
    // Each case that begins at a start symbol has a start of its own. A refusal at the target then
    // can't be mixed up with a source port already taken by an earlier case.
    auto* start2 = w.Place<CZTSymStart>(900, 100);
    auto* start3 = w.Place<CZTSymStart>(900, 200);
    ASSERT_TRUE(start && action && end && failure && decision && action2 && join && brk && start2 && start3);

    struct Case {
        const char* pszWhat;
        CODPortComponent* pFrom;
        CODPortComponent* pTo;
        bool bSourceJoined;
        bool bTargetJoined;
    };
    // The decision's branch 1 is normal, the others not used.
    decision->m_branches[0].m_nType = CDecisionBranchInfo::kNormal;
    decision->ApplyBranchColors();
    // The rows depend on their order, since every link drawn stays in the model. The action's
    // second transition is refused because the row before it took port 1, and start2 is refused
    // because action2 already feeds the decision.
    const Case cases[] = {
        {"start to end: refused at the end", start3->GetPort(0), end->GetPort(0), true, false},
        {"start to action", start->GetPort(0), action->GetPort(0), true, true},
        {"action to end", action->GetPort(1), failure->GetPort(0), true, true},
        {"the action's second transition: refused at its source", action->GetPort(1), end->GetPort(0), false, true},
        {"from an input port: refused", end->GetPort(0), action2->GetPort(0), false, true},
        {"action2 to the decision", action2->GetPort(1), decision->GetPort(0), true, true},
        {"a second input link to the decision: refused", start2->GetPort(0), decision->GetPort(0), true, false},
        {"a used branch to the join", decision->GetPort(1), join->GetPort(0), true, true},
        {"a not-used branch: refused", decision->GetPort(2), join->GetPort(1), false, true},
        {"the join to a break", join->GetPort(3), brk->GetPort(0), true, true},
    };
    for (const Case& c : cases) {
        // A link comes back even when one end is refused. The two ends are judged apart: start3
        // keeps its tail on the start while the head stays free at the end symbol.
        CZTLinkTransition* link = w.Draw<CZTLinkTransition>(c.pFrom, c.pTo);
        ASSERT_NE(link, nullptr) << c.pszWhat;
        EXPECT_EQ(link->GetSourcePort() == c.pFrom, c.bSourceJoined) << c.pszWhat;
        EXPECT_EQ(link->GetTargetPort() == c.pTo, c.bTargetJoined) << c.pszWhat;
    }
    // A decision accepts several branches; it is connected once its input is.
    EXPECT_TRUE(decision->HasConnectedInput());
    // The incoming link must be the one from action2, so the refused link from start2 has not
    // taken its place.
    EXPECT_EQ(decision->GetIncomingLink()->GetSourceSymbol(), action2);
}

TEST(FlowwrightKinds, ServiceLinksRunOnlyFromAnActionsSidePortToAServiceCall)
{
    CTestHost host;
    KindsWindow w;
    auto* action = w.Place<CZTSymAction>(60, 60);
    auto* call = w.Place<CZTSymServiceCall>(400, 60);
    auto* other = w.Place<CZTSymAction>(400, 300);
    ASSERT_TRUE(action && call && other);
    // As in the table above, but bService chooses the class of link, so the same kinds of ports
    // can be tried with both.
    struct Case {
        const char* pszWhat;
        bool bService;
        CODPortComponent* pFrom;
        CODPortComponent* pTo;
        bool bSourceJoined;
        bool bTargetJoined;
    };
    const Case cases[] = {
        {"service link from a side port to a service call", true, action->GetPort(3), call->GetPort(0), true, true},
        {"service link from the output port", true, action->GetPort(1), call->GetPort(0), false, true},
        {"service link to an action's input", true, action->GetPort(2), other->GetPort(0), true, false},
        {"transition from a side port", false, action->GetPort(2), other->GetPort(0), false, true},
        {"transition to a service call", false, other->GetPort(1), call->GetPort(0), true, false},
    };
    for (const Case& c : cases) {
        // Both sides are cast to CZTLink because the conditional operator finds no common type for
        // pointers to two sibling classes.
        CZTLink* link = c.bService ? static_cast<CZTLink*>(MakeLink<CZTLinkService>())
                                   : static_cast<CZTLink*>(MakeLink<CZTLinkTransition>());
        // Inserting succeeds even when an end is refused, so success here says nothing about the
        // ends; the two checks below do. In the second row the link misses its source but still
        // joins the call's port 0.
        ASSERT_TRUE(w.ctl()->InsertLink(link, c.pFrom, c.pTo)) << c.pszWhat;
        EXPECT_EQ(link->GetSourcePort() == c.pFrom, c.bSourceJoined) << c.pszWhat;
        EXPECT_EQ(link->GetTargetPort() == c.pTo, c.bTargetJoined) << c.pszWhat;
    }
}

TEST(FlowwrightKinds, ABranchLinkTakesItsBranchsDefinitionAndDropsTheConditionWhenDetached)
{
    CTestHost host;
    KindsWindow w;
    auto* action = w.Place<CZTSymAction>(60, 20);
    auto* decision = w.Place<CZTSymDecision>(60, 200);
    auto* a = w.Place<CZTSymAction>(20, 400);
    auto* b = w.Place<CZTSymAction>(300, 400);
    ASSERT_TRUE(action && decision && a && b);
    // Entry 0 is branch 1 at port 1 and entry 3 is branch 4 at port 4. The texts are condition,
    // description and label, followed by an empty one. They are filled in before the links are
    // drawn, because a link takes them over when it attaches.
    decision->m_branches[0] = {CDecisionBranchInfo::kNormal, "amount > 100", "Large orders", "large", ""};
    decision->m_branches[3] = {CDecisionBranchInfo::kException, "OrderRejected", "Rejected orders", "rejected", ""};
    decision->ApplyBranchColors();
    auto* feed = w.Draw<CZTLinkTransition>(action->GetPort(1), decision->GetPort(0));
    ASSERT_NE(feed, nullptr);
    auto* large = w.Draw<CZTLinkTransition>(decision->GetPort(1), a->GetPort(0));
    auto* rejected = w.Draw<CZTLinkTransition>(decision->GetPort(4), b->GetPort(0));
    ASSERT_TRUE(large && rejected);
    ASSERT_EQ(large->GetSourcePort(), decision->GetPort(1));
    EXPECT_EQ(std::string(large->GetLabel().GetString()), "large");
    EXPECT_EQ(std::string(large->GetDescription().GetString()), "Large orders");
    EXPECT_EQ(std::string(large->m_strCondition.GetString()), "amount > 100");
    EXPECT_TRUE(large->m_bNormal);
    EXPECT_TRUE(large->IsFromDecision());
    ASSERT_EQ(rejected->GetSourcePort(), decision->GetPort(4));
    // The exception type of the branch turns the link's m_bNormal off, and the exception's name
    // becomes its condition.
    EXPECT_FALSE(rejected->m_bNormal);
    EXPECT_EQ(std::string(rejected->m_strCondition.GetString()), "OrderRejected");
    // With a label on the diagram, a branch's new label shows on its link (labels are on).
    w.model.CreateNewLabels(nullptr, large);
    // Stops the test if no label was made, as the text checks below read through this pointer. The
    // qualified call asks for the label component, not the label string.
    ASSERT_NE(large->CODSymbolComponent::GetLabel(), nullptr);
    EXPECT_EQ(std::string(large->CODSymbolComponent::GetLabel()->GetText().GetString()),
              "large\n"); // a link's one part ends its line
    decision->m_branches[0].m_strLabel = "large orders";
    // Changing the branch alone leaves the link as it was; ApplyBranchesToLinks carries the new
    // label over to the link and to the text shown.
    decision->ApplyBranchesToLinks();
    EXPECT_EQ(std::string(large->CODSymbolComponent::GetLabel()->GetText().GetString()), "large orders\n");

    // Detached: label and description stay, the link is a plain transition.
    ASSERT_TRUE(w.model.Do(new CODMovePortCommand(&w.model, rejected->GetTailPort(), CPoint(600, 300), nullptr)));
    EXPECT_EQ(rejected->GetSourcePort(), nullptr);
    EXPECT_TRUE(rejected->m_bNormal);
    EXPECT_TRUE(rejected->m_strCondition.IsEmpty());
    EXPECT_EQ(std::string(rejected->GetLabel().GetString()), "rejected");
    // A branch made not used on the page, brought in line: its link is detached.
    decision->m_branches[0].m_nType = CDecisionBranchInfo::kNotUsed;
    decision->ApplyBranchesToLinks();
    // No command moved this link: bringing the branches in line was enough to detach it, because
    // its branch no longer counts as used.
    EXPECT_EQ(large->GetSourcePort(), nullptr);

    // A connection made without the test (as reading and pasting make them)
    // at a not-used branch is parted again.
    auto* stray = MakeLink<CZTLinkTransition>();
    ASSERT_TRUE(w.model.InsertComponent(stray));
    // Connect joins the ports directly, without asking CanAttach first. Port 6 belongs to branch
    // 6, which was never defined and is therefore not used, so the decision itself has to undo the
    // connection.
    CODPortComponent::Connect(stray->GetTailPort(), decision->GetPort(6));
    EXPECT_EQ(stray->GetSourcePort(), nullptr);
    // Both sides must have let go: the link has no source port, and the port no longer lists the
    // connection.
    EXPECT_TRUE(decision->GetPort(6)->GetConnections().empty());
    // The feeding link deleted: the decision is fed no more; undone, again.
    ASSERT_TRUE(decision->HasConnectedInput());
    ASSERT_TRUE(w.model.Do(new CODDeleteCommand(&w.model, {feed})));
    EXPECT_EQ(decision->GetIncomingLink(), nullptr);
    EXPECT_FALSE(decision->HasConnectedInput());
    ASSERT_TRUE(w.model.Undo());
    // The pointer is compared with the one from before the deletion, so undo has to bring back the
    // same link object and not a copy.
    EXPECT_EQ(decision->GetIncomingLink(), feed);
    EXPECT_TRUE(decision->HasConnectedInput());
}

TEST(FlowwrightKinds, WithThePortSwapFlagMovingBranchTwosLinkOntoBranchFiveSwapsTheBranches)
{
    CTestHost host;
    KindsWindow w;
    auto* action = w.Place<CZTSymAction>(60, 20);
    auto* decision = w.Place<CZTSymDecision>(60, 200);
    auto* a = w.Place<CZTSymAction>(20, 400);
    auto* b = w.Place<CZTSymAction>(300, 400);
    ASSERT_TRUE(action && decision && a && b);
    // The two definitions differ in type and in every text but the last, so a swap that carried
    // over just part of them would be noticed.
    const CDecisionBranchInfo two{CDecisionBranchInfo::kNormal, "x < 0", "negative", "two", ""};
    const CDecisionBranchInfo five{CDecisionBranchInfo::kException, "Overflow", "overflow", "five", ""};
    decision->m_branches[1] = two;
    decision->m_branches[4] = five;
    decision->ApplyBranchColors();
    ASSERT_NE(w.Draw<CZTLinkTransition>(action->GetPort(1), decision->GetPort(0)), nullptr);
    auto* linkTwo = w.Draw<CZTLinkTransition>(decision->GetPort(2), a->GetPort(0));
    auto* linkFive = w.Draw<CZTLinkTransition>(decision->GetPort(5), b->GetPort(0));
    ASSERT_TRUE(linkTwo && linkFive);
    // The test rests on both links holding their ports; were port 5 free, the move below would be
    // an ordinary one and not a swap.
    ASSERT_EQ(linkTwo->GetSourcePort(), decision->GetPort(2));
    ASSERT_EQ(linkFive->GetSourcePort(), decision->GetPort(5));

    // Without the flag (and no Alt) the taken port refuses the move.
    EXPECT_FALSE(linkTwo->CanAttach(CODLinkComponent::tail, decision->GetPort(5)));

    // Checks a branch from both sides: the definition stored in the decision, and the link at that
    // branch's port. Branches count from 1, so branch 5 is m_branches[4] but port 5.
    auto expectBranch = [&](int nBranch, const CDecisionBranchInfo& info, CZTLinkTransition* pLink) {
        const CDecisionBranchInfo& got = decision->m_branches[static_cast<size_t>(nBranch - 1)];
        EXPECT_EQ(got.m_nType, info.m_nType) << nBranch;
        // With a std::string on one side the texts themselves are compared; two plain character
        // pointers would be compared by address.
        EXPECT_EQ(std::string(got.m_strLabel.GetString()), info.m_strLabel.GetString()) << nBranch;
        EXPECT_EQ(pLink->GetSourcePort(), decision->GetPort(nBranch)) << nBranch;
        EXPECT_EQ(std::string(pLink->GetLabel().GetString()), info.m_strLabel.GetString()) << nBranch;
        EXPECT_EQ(pLink->m_bNormal, info.m_nType != CDecisionBranchInfo::kException) << nBranch;
        EXPECT_EQ(std::string(pLink->m_strCondition.GetString()), info.m_strCondition.GetString()) << nBranch;
    };
    CODPortComponent* target = decision->GetPort(5);
    w.model.SetPortSwap(true);
    // The command names linkTwo alone. That linkFive moves to port 2, and that the two definitions
    // change places, follows from the swap.
    ASSERT_TRUE(w.model.Do(new CODMovePortCommand(&w.model, linkTwo->GetTailPort(), target->GetCenter(), target)));
    // Switched off straight after the command, so that no later move swaps by accident. It has no
    // bearing on what was done.
    w.model.SetPortSwap(false);
    // After the swap each link still has its own texts, but at the other's port: definition two
    // and linkTwo at branch 5, definition five and linkFive at branch 2.
    expectBranch(5, two, linkTwo);
    expectBranch(2, five, linkFive);

    // Undone in swap mode: each branch and link back in its place.
    w.model.SetPortSwap(true);
    // Undo puts linkTwo back on port 2, which linkFive holds by then. That is again a move onto a
    // taken port, hence the flag is set around it as well.
    ASSERT_TRUE(w.model.Undo());
    w.model.SetPortSwap(false);
    expectBranch(2, two, linkTwo);
    expectBranch(5, five, linkFive);

    // Without swap mode, a move onto a free used branch of the same decision
    // is an ordinary move: the link takes that branch's definition.
    const CDecisionBranchInfo three{CDecisionBranchInfo::kNormal, "x == 0", "zero", "three", ""};
    decision->m_branches[2] = three;
    decision->ApplyBranchColors();
    // Branch 3 has just been defined and has no link yet, so its port is used but free.
    CODPortComponent* free3 = decision->GetPort(3);
    ASSERT_TRUE(w.model.Do(new CODMovePortCommand(&w.model, linkTwo->GetTailPort(), free3->GetCenter(), free3)));
    expectBranch(3, three, linkTwo);
    // The definition doesn't travel with the link in an ordinary move: branch 2 keeps its own, and
    // linkTwo now shows that of branch 3.
    EXPECT_EQ(decision->m_branches[1].m_nType, CDecisionBranchInfo::kNormal); // branch 2 stays as it was
    // No flag is needed this time, because port 2 was left empty by the move and can simply be
    // taken again.
    ASSERT_TRUE(w.model.Undo());
    expectBranch(2, two, linkTwo);

    // Without swap mode a move onto a taken port leaves the end free.
    ASSERT_TRUE(w.model.Do(new CODMovePortCommand(&w.model, linkTwo->GetTailPort(), target->GetCenter(), target)));
    // The command itself succeeds, but the end is left on no port; the link already on port 5 is
    // undisturbed.
    EXPECT_EQ(linkTwo->GetSourcePort(), nullptr);
    EXPECT_EQ(linkFive->GetSourcePort(), decision->GetPort(5));
}

} // namespace

namespace {

// A missing shape gives 0xFFFFFFFF, which lies outside the 0x00bbggrr form of a COLORREF. A
// misspelt name therefore fails the comparison instead of matching some real colour.
COLORREF LineOf(CODSymbolComponent* p, const char* pszName)
{
    CODComponent* c = p->FindChild(pszName);
    return c != nullptr ? c->GetLineColor() : 0xFFFFFFFF;
}

// The same for the fill colour, with the same value for a shape that isn't there.
COLORREF FillOf(CODSymbolComponent* p, const char* pszName)
{
    CODComponent* c = p->FindChild(pszName);
    return c != nullptr ? c->GetFillColor() : 0xFFFFFFFF;
}

TEST(FlowwrightKinds, EachKindPaintsItsDrawingInItsColoursWithItsNamedShapes)
{
    CTestHost host;
    CDiagramColors& colors = host.m_colors;
    struct Case {
        CZTSymbol* pSymbol;
        int nIndex;
        const char* pszShape; // a shape painted with the index's colours
    };
    // One shape per kind is compared for both line and fill. "Tip" lies inside a group of the
    // iterator's drawing, so that row also shows that the colouring and FindChild reach nested
    // shapes.
    const Case cases[] = {
        {MakeSymbol<CZTSymStart>(0, 0), kColorStart, "Body"},
        {MakeSymbol<CZTSymEndFailure>(0, 0), kColorEndFailure, "Cross1"},
        {MakeSymbol<CZTSymAction>(0, 0), kColorAction, "Body"},
        {MakeSymbol<CZTSymIterator>(0, 0), kColorIterator, "Tip"}, // inside a group
        {MakeSymbol<CZTSymJoin>(0, 0), kColorJoin, "Body"},
        {MakeSymbol<CZTSymSplit>(0, 0), kColorSplit, "Body"},
        {MakeSymbol<CZTSymSubdiagram>(0, 0), kColorSubDiagram, "Body"},
        {MakeSymbol<CZTSymEndSuccess>(0, 0), kColorEndSuccess, "Body"},
        {MakeSymbol<CZTSymBreak>(0, 0), kColorBreak, "Body"},
    };
    for (const Case& c : cases) {
        std::unique_ptr<CZTSymbol> owned(c.pSymbol);
        ASSERT_NE(c.pSymbol, nullptr);
        EXPECT_EQ(LineOf(c.pSymbol, c.pszShape), colors.GetLineColor(c.nIndex)) << c.pSymbol->GetTypeName().GetString();
        EXPECT_EQ(FillOf(c.pSymbol, c.pszShape), colors.GetFillColor(c.nIndex)) << c.pSymbol->GetTypeName().GetString();
    }
    std::unique_ptr<CZTSymEndSuccess> success(MakeSymbol<CZTSymEndSuccess>(0, 0));
    // The inner ellipse is filled with the kind's line colour, not its fill colour, so it stands
    // out as a solid disc inside the body.
    EXPECT_EQ(FillOf(success.get(), "Ellipse2"), colors.GetLineColor(kColorEndSuccess));
    std::unique_ptr<CZTSymSubdiagram> sub(MakeSymbol<CZTSymSubdiagram>(0, 0));
    // The one shape here checked against a fixed grey; the host's colour settings are not
    // consulted for it.
    EXPECT_EQ(FillOf(sub.get(), "Rectangle2"), 0x7F7F7Fu);
    std::unique_ptr<CZTSymBreak> brk(MakeSymbol<CZTSymBreak>(0, 0));
    // The bar mixes two sources: its fill is a colour kept apart for the inside of a break, its
    // outline the line colour of the kind.
    EXPECT_EQ(FillOf(brk.get(), "Bar"), colors.GetBreakInnerFillColor());
    EXPECT_EQ(LineOf(brk.get(), "Bar"), colors.GetLineColor(kColorBreak));

    // A service call on a link whose source end is free: outlined as
    // disconnected, its fill and bars as ever.
    auto* link = MakeLink<CZTLinkService>();
    // The link is never inserted into a model, so the test has to own it. The call gets no owner
    // of its own, as it becomes the link's child two lines down.
    std::unique_ptr<CZTLinkService> ownedLink(link);
    auto* call = MakeSymbol<CZTSymServiceCall>(200, 0);
    link->AppendChild(call);
    const CPoint points[] = {CPoint(0, 15), call->GetPort(0)->GetCenter()};
    link->BuildLine(false, points, 2);
    // The head alone is attached. The tail ends at the bare point (0, 15), and that free source is
    // what makes the link and its call count as disconnected.
    ASSERT_TRUE(link->AttachEnd(CODLinkComponent::head, call->GetPort(0)));
    link->ApplyColors();
    EXPECT_EQ(LineOf(call, "Body"), colors.GetDisconnectedLinkColor());
    EXPECT_EQ(FillOf(call, "Body"), colors.GetFillColor(kColorServiceCall));
    // The bar's fill follows the outline and so takes the disconnected colour, while the body
    // keeps the fill of a service call.
    EXPECT_EQ(FillOf(call, "BarLeft"), colors.GetDisconnectedLinkColor());
    EXPECT_EQ(link->GetLineColor(), colors.GetDisconnectedLinkColor());
}

TEST(FlowwrightKinds, ADecisionShowsItsUnusedBranchPortsOnlyByTheOptionAndIsDisconnectedUntilFed)
{
    CTestHost host;
    std::unique_ptr<CZTSymDecision> hidden(MakeSymbol<CZTSymDecision>(0, 0));
    EXPECT_TRUE(hidden->GetPort(0)->IsVisible());
    // A new decision has no used branch, so all seven branch ports are hidden while the input,
    // port 0, stays visible.
    for (int i = 1; i <= 7; ++i)
        EXPECT_FALSE(hidden->GetPort(i)->IsVisible()) << i;
    EXPECT_EQ(LineOf(hidden.get(), "Body"), host.m_colors.GetDisconnectedLinkColor());
    host.m_optionsOn = {"Show Unused Decision Branch Port"};
    // The option was switched on after the first decision was made, so a second one is needed to
    // see its effect; the first changes further down through SetShowUnusedPorts.
    std::unique_ptr<CZTSymDecision> shown(MakeSymbol<CZTSymDecision>(0, 0));
    EXPECT_TRUE(shown->GetPort(3)->IsVisible());
    EXPECT_EQ(shown->GetPort(3)->GetFillColor(), host.m_colors.GetNotUsedBranchColor());
    shown->m_branches[2].m_nType = CDecisionBranchInfo::kException;
    // Setting the type alone doesn't repaint anything. ApplyBranchColors moves port 3, the port of
    // entry 2, from the not-used colour to the exception colour.
    shown->ApplyBranchColors();
    EXPECT_EQ(shown->GetPort(3)->GetFillColor(), host.m_colors.GetExceptionBranchColor());
    hidden->SetShowUnusedPorts(true);
    EXPECT_TRUE(hidden->GetPort(7)->IsVisible());
}

} // namespace

namespace {

TEST(FlowwrightKinds, ALinksHeadNeedsAnInputPortOfAnotherSymbolThatListsItsSourcesType)
{
    CTestHost host;
    CFlowwrightModel model;
    auto* action = MakeSymbol<CZTSymAction>(0, 0);
    auto* other = MakeSymbol<CZTSymAction>(300, 0);
    auto* start = MakeSymbol<CZTSymStart>(0, 300);
    auto* brk = MakeSymbol<CZTSymBreak>(300, 300);
    ASSERT_TRUE(action && other && start && brk);
    // The casts give the list a single element type, without which the loop couldn't deduce one
    // from four pointers to different classes.
    for (CODComponent* c : {static_cast<CODComponent*>(action), static_cast<CODComponent*>(other),
                            static_cast<CODComponent*>(start), static_cast<CODComponent*>(brk)})
        ASSERT_TRUE(model.InsertComponent(c));
    // Added after the symbol was set up, with no second SetupPorts, so this port stays without an
    // attribute.
    CODPortComponent* bare = other->AddPort(CPoint(350, 10)); // no attribute
    CODPortComponent* listed = other->AddPort(CPoint(360, 10));
    // The list says "Actions", in which "Action" is found. The source's type is searched for as
    // plain text and not as a whole word, so a type name contained in another would be accepted
    // too.
    CZTSymbol::SetPortAttributes(listed, true, false, "Actions"); // a substring will do

    auto* fromAction = MakeLink<CZTLinkTransition>();
    ASSERT_TRUE(model.InsertComponent(fromAction));
    // The tail has to be attached first, because the test of the head looks up the type of the
    // symbol at the other end.
    ASSERT_TRUE(fromAction->AttachEnd(CODLinkComponent::tail, action->GetPort(1)));
    auto* fromStart = MakeLink<CZTLinkTransition>();
    ASSERT_TRUE(model.InsertComponent(fromStart));
    ASSERT_TRUE(fromStart->AttachEnd(CODLinkComponent::tail, start->GetPort(0)));
    struct Case {
        const char* pszWhat;
        CZTLinkTransition* pLink;
        CODPortComponent* pPort;
        bool bAccepted;
    };
    // Nearly every row fails for a different reason: no attribute, not an input, the link's own
    // source, a type not listed. The action's input lists "Action", so the refusal of its own
    // source comes from a separate rule.
    const Case cases[] = {
        {"an input of another action", fromAction, other->GetPort(0), true},
        {"a port without attribute", fromAction, bare, false},
        {"an output port", fromAction, other->GetPort(1), false},
        {"an input of its own source", fromAction, action->GetPort(0), false},
        {"a list holding the source's type inside a word", fromAction, listed, true},
        {"a break after an action", fromAction, brk->GetPort(0), true},
        {"a break after a start", fromStart, brk->GetPort(0), false},
        {"an action's side port", fromStart, other->GetPort(2), false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.pLink->CanAttach(CODLinkComponent::head, c.pPort) != FALSE, c.bAccepted) << c.pszWhat;
    // The same link end dropped back on the port it holds is accepted; the
    // action still leaves by one transition only.
    EXPECT_TRUE(fromAction->CanAttach(CODLinkComponent::tail, action->GetPort(1)));
    auto* second = MakeLink<CZTLinkTransition>();
    std::unique_ptr<CZTLinkTransition> owned(second);
    // Port 1 is held by fromAction, so another transition is turned away there, while the holder
    // itself was accepted on the line above.
    EXPECT_FALSE(second->CanAttach(CODLinkComponent::tail, action->GetPort(1)));
    // A service link is not limited by that rule.
    auto* service = MakeLink<CZTLinkService>();
    std::unique_ptr<CZTLinkService> ownedService(service);
    // Port 3 is a side port. The service link is accepted although the action already has its one
    // outgoing transition.
    EXPECT_TRUE(service->CanAttach(CODLinkComponent::tail, action->GetPort(3)));
}

} // namespace

namespace {

TEST(FlowwrightKinds, LinksShowConnectedOnlyWithBothEndsAndAFedDecision)
{
    CTestHost host;
    CDiagramColors& colors = host.m_colors;
    // Set before any link is drawn, as the style is expected on the feed link later.
    colors.m_nTransitionLinkStyle = 1;
    KindsWindow w;
    auto* action = w.Place<CZTSymAction>(60, 20);
    auto* decision = w.Place<CZTSymDecision>(60, 200);
    auto* next = w.Place<CZTSymAction>(60, 400);
    auto* start = w.Place<CZTSymStart>(400, 20);
    ASSERT_TRUE(action && decision && next && start);
    // Branch 1 has to be in use, or the decision would refuse the link drawn from port 1 and the
    // test would have no branch link to watch.
    decision->m_branches[0].m_nType = CDecisionBranchInfo::kNormal;
    decision->ApplyBranchColors();
    // The branch is drawn before the decision has an input. This is the one order in which a link
    // with both ends attached can be seen as disconnected.
    auto* branch = w.Draw<CZTLinkTransition>(decision->GetPort(1), next->GetPort(0));
    ASSERT_NE(branch, nullptr);
    ASSERT_EQ(branch->GetTargetPort(), next->GetPort(0));
    // Both ends attached, but the decision is not fed: disconnected.
    EXPECT_FALSE(branch->IsConnected());
    EXPECT_EQ(branch->GetLineColor(), colors.GetDisconnectedLinkColor());
    auto* feed = w.Draw<CZTLinkTransition>(action->GetPort(1), decision->GetPort(0));
    ASSERT_NE(feed, nullptr);
    // Nothing was done to the branch link itself: feeding the decision makes it connected and
    // recolours it, so the change has to travel through the decision to its outgoing links.
    EXPECT_TRUE(branch->IsConnected());
    EXPECT_EQ(branch->GetLineColor(), colors.GetLineColor(kColorLinkTransition));
    EXPECT_EQ(feed->GetLineColor(), colors.GetLineColor(kColorLinkTransition));
    EXPECT_EQ(feed->GetLineStyle(), 1);
    EXPECT_EQ(LineOf(decision, "Body"), colors.GetLineColor(kColorDecision));
    // The feed's source end let go: it, the decision and its branch show disconnected.
    ASSERT_TRUE(w.model.Do(new CODMovePortCommand(&w.model, feed->GetTailPort(), CPoint(700, 20), nullptr)));
    EXPECT_EQ(feed->GetLineColor(), colors.GetDisconnectedLinkColor());
    EXPECT_EQ(feed->GetLineStyle(), 1); // the style stays
    EXPECT_FALSE(decision->HasConnectedInput());
    EXPECT_EQ(branch->GetLineColor(), colors.GetDisconnectedLinkColor());
    ASSERT_TRUE(w.model.Undo());
    // Undo has to send the change down the same way, from the feed through the decision to the
    // branch link.
    EXPECT_EQ(branch->GetLineColor(), colors.GetLineColor(kColorLinkTransition));
    // A symbol's links shown disconnected, then recoloured.
    next->ShowLinksDisconnected();
    EXPECT_EQ(branch->GetLineColor(), colors.GetDisconnectedLinkColor());
    next->RefreshLinkColors();
    EXPECT_EQ(branch->GetLineColor(), colors.GetLineColor(kColorLinkTransition));
}

} // namespace
