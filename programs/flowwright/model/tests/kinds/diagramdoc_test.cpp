// A diagram of a template file read into a diagram model, changed, stored
// and read back: ports chosen by the decision's branches, the probe and its
// ids, the settings, the layout written byte for byte against a fixture,
// what is not connected left out with a message each, and layouts naming
// nothing.
#include "../testdoc_p.h"
#include "kindstest_p.h"

#include <flowwrightmodel/cdiagrampath.h>
#include <flowwrightmodel/czttemplatedom.h>

#include <afx/clock.h>
#include <afx/msgbox.h>
#include <afx/msgboxscript.h>

#include <gtest/gtest.h>

#include <xercesc/dom/DOMElement.hpp>

#include <cstdlib>
#include <map>
#include <string>
#include <vector>

using namespace flowwright;
using namespace flowwrighttest;

namespace {

const CDiagramPath kOrder("Order");

// What a read diagram shows of each symbol and link, by UID.
struct Shape {
    CString strType;
    CRect rect;
    long nFrom = 0;
    long nTo = 0;
    // Minus one marks no port, because 0 is a real index: a decision's input is port 0. Symbols
    // keep both defaults, and so does a link end that has no symbol.
    int nFromPort = -1;
    int nToPort = -1;
    long nProbeLink = 0;
    long nProbeNode = 0;
    // Covers all eight fields. A field added to Shape has to be added here as well, or the round
    // trip test would pass without noticing that it changed.
    bool operator==(const Shape& o) const
    {
        return strType == o.strType && rect == o.rect && nFrom == o.nFrom && nTo == o.nTo && nFromPort == o.nFromPort &&
               nToPort == o.nToPort && nProbeLink == o.nProbeLink && nProbeNode == o.nProbeNode;
    }
};

// A dynamic_cast of a null pointer gives null, so the free end of a link may be passed in. It
// yields 0, the same value an unset nFrom or nTo has.
long UIDOf(CODComponent* p)
{
    auto* pZT = dynamic_cast<IZTComponent*>(p);
    return pZT != nullptr ? pZT->GetUID() : 0;
}

// Takes a snapshot by value that holds no pointers into the model, so it can be compared after
// that model is gone. Links fill in their ends and probe ids and leave rect at its default, while
// symbols fill in only type and rect.
std::map<long, Shape> Shapes(CFlowwrightModel& model)
{
    std::map<long, Shape> shapes;
    model.ForEachZT([&](CODComponent* pComp, IZTComponent* pZT) {
        Shape& s = shapes[pZT->GetUID()];
        s.strType = pZT->GetTypeName();
        if (auto* pLink = dynamic_cast<CZTLink*>(pComp)) {
            CODSymbolComponent* pFrom = pLink->GetSourceSymbol();
            CODSymbolComponent* pTo = pLink->GetTargetSymbol();
            s.nFrom = UIDOf(pFrom);
            s.nTo = UIDOf(pTo);
            s.nFromPort = pFrom != nullptr ? pFrom->IndexOfPort(pLink->GetSourcePort()) : -1;
            s.nToPort = pTo != nullptr ? pTo->IndexOfPort(pLink->GetTargetPort()) : -1;
            s.nProbeLink = pLink->m_nBOProbeLinkUID;
            s.nProbeNode = pLink->m_nBOProbeNodeUID;
            auto* pService = dynamic_cast<CZTLinkService*>(pLink);
            // The call is reached through its link and entered under its own UID, so it is in the
            // map whether or not the walk visits it by itself. For service link 11 this adds an
            // entry 12.
            if (CZTSymServiceCall* pCall = pService != nullptr ? pService->GetTargetServiceCall() : nullptr) {
                shapes[pCall->GetUID()].strType = pCall->GetTypeName();
                shapes[pCall->GetUID()].rect = CFlowwrightModel::GetSymbolRect(*pCall);
            }
        } else {
            // Whatever is not a link is taken to be a symbol without a check. A new kind of
            // component that has a UID but is neither needs a branch of its own before this cast.
            s.rect = CFlowwrightModel::GetSymbolRect(*static_cast<CODSymbolComponent*>(pComp));
        }
        return true;
    });
    return shapes;
}

// Null means either that no component has the UID or that it is of another class, so callers
// assert on the result before using it.
template <class T> T* Find(CFlowwrightModel& model, long nUID)
{
    return dynamic_cast<T*>(model.FindByUID(nUID));
}

// Keeps a host, a document and a model together for one test. The constructor loads the text and
// registers its ids but reads no diagram: each test calls LoadDiagram or StoreDiagram itself.
// Members are destroyed in reverse order, so the host outlives the document and the model.
struct Opened {
    CTestHost host;
    CZTTemplateDOM doc;
    CFlowwrightModel model;
    explicit Opened(const std::string& text)
    {
        // Pinned before anything is loaded or stored, since the stored ModifyTime follows this
        // clock and the fixture comparison needs the same time in every run.
        AfxSetCurrentTimeSource([] { return kPinnedTime; });
        // EXPECT and not ASSERT, because the fatal macros return from the function and cannot be
        // used in a constructor. After a failed load the test therefore carries on and reports
        // further failures.
        EXPECT_TRUE(LoadText(doc, text));
        host.m_uniqID.Seed(7);
        doc.RegisterAllUIDs(host.m_uniqID);
    }
    // The time source is shared by the whole process, so it is reset here for later tests. Two
    // Opened objects alive together would interfere: the first one destroyed also ends the pinning
    // for the other.
    ~Opened() { AfxSetCurrentTimeSource(nullptr); }
};

std::string Fixture()
{
    return ReadFile(FixturePath("diagram.ztt"));
}

} // namespace

TEST(FlowwrightDiagramDoc, ATemplatesDiagramIsReadWithItsPortsProbesTextsAndSettings)
{
    // Declared before the document is opened, so that boxes raised during loading are counted too.
    CMessageBoxScript script;
    Opened o(Fixture());
    // The ids come from registering the document alone, as no diagram has been read yet. They
    // include 14 and 15, which belong to the probe of link 13, and 12, the service call.
    for (long nUID : {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16})
        EXPECT_TRUE(o.host.m_uniqID.IsUsed(nUID)) << nUID;
    ASSERT_TRUE(o.doc.LoadDiagram(kOrder, &o.model));
    EXPECT_EQ(script.GetCount(), 0) << BoxTexts(script);

    auto* pDecision = Find<CZTSymDecision>(o.model, 3);
    ASSERT_NE(pDecision, nullptr);
    EXPECT_EQ(std::string(pDecision->GetLabel().GetString()), "Big?");
    // Branch n belongs to decision port n + 1, as port 0 is the input. Branch 0 names link 5, so
    // that link is expected at port 1 below, and branch 1 goes with link 6 at port 2.
    EXPECT_EQ(pDecision->m_branches[0].m_nType, CDecisionBranchInfo::kNormal);
    EXPECT_EQ(std::string(pDecision->m_branches[0].m_strLinkID.GetString()), "5");
    EXPECT_EQ(std::string(pDecision->m_branches[1].m_strCondition.GetString()), "ServiceCallException");
    EXPECT_EQ(pDecision->m_branches[6].m_nType, CDecisionBranchInfo::kNotUsed);

    const std::map<long, Shape> shapes = Shapes(o.model);
    // The branch links start at their branch ports whatever their first
    // point; the link into the decision ends at its input.
    EXPECT_EQ(shapes.at(5).nFromPort, 1);
    EXPECT_EQ(shapes.at(6).nFromPort, 2);
    EXPECT_EQ(shapes.at(10).nTo, 3);
    EXPECT_EQ(shapes.at(10).nToPort, 0);
    EXPECT_EQ(shapes.at(5).nTo, 7);
    // Link 11 is a service link, and port 2 is the first of an action's two service ports; 0 is
    // its input and 1 its output.
    EXPECT_EQ(shapes.at(11).nFromPort, 2);
    auto* pBig = Find<CZTLinkTransition>(o.model, 5);
    auto* pFailed = Find<CZTLinkTransition>(o.model, 6);
    ASSERT_TRUE(pBig && pFailed);
    EXPECT_EQ(std::string(pBig->m_strCondition.GetString()), "x > 1");
    // A link from an exception branch is not normal, and its condition field then holds the
    // exception's name instead of an expression.
    EXPECT_FALSE(pFailed->m_bNormal);
    EXPECT_EQ(std::string(pFailed->m_strCondition.GetString()), "ServiceCallException");
    EXPECT_EQ(pDecision->GetIncomingLink(), Find<CZTLinkTransition>(o.model, 10));

    // The probed link ends at its real target, with its ids and units.
    auto* pShip = Find<CZTLinkTransition>(o.model, 13);
    ASSERT_NE(pShip, nullptr);
    EXPECT_EQ(shapes.at(13).nTo, 8);
    EXPECT_TRUE(pShip->HasBOProbe());
    // The ids of the probe's generated link and action are kept on the link itself. Shape carries
    // both, so the round trip test notices if either is lost.
    EXPECT_EQ(pShip->m_nBOProbeLinkUID, 14);
    EXPECT_EQ(pShip->m_nBOProbeNodeUID, 15);
    ASSERT_EQ(pShip->m_probeUnits.size(), 1u);
    EXPECT_EQ(std::string(pShip->GetBOProbeAttribute().GetString()), "Total");
    // The generated probe action is no symbol.
    EXPECT_EQ(o.model.FindByUID(15), nullptr);

    auto* pService = Find<CZTLinkService>(o.model, 11);
    ASSERT_NE(pService, nullptr);
    ASSERT_NE(pService->GetTargetServiceCall(), nullptr);
    EXPECT_EQ(pService->GetTargetServiceCall()->GetUID(), 12);
    EXPECT_EQ(std::string(pService->GetTargetServiceCall()->m_strRegVerb.GetString()), "Retrieve");
    auto* pStart = Find<CZTSymStart>(o.model, 1);
    ASSERT_NE(pStart, nullptr);
    ASSERT_EQ(pStart->m_correlation.size(), 1u);
    EXPECT_EQ(pStart->m_nCorrelationInit, 1);
    auto* pCheck = Find<CZTSymAction>(o.model, 2);
    ASSERT_NE(pCheck, nullptr);
    EXPECT_NE(pCheck->m_nFragmentKind, CZTSymAction::kFragmentActivity);
    EXPECT_EQ(shapes.at(7).rect, CRect(100, 320, 204, 374));
    EXPECT_NE(Find<CZTSymSubdiagram>(o.model, 16), nullptr);

    // The settings.
    EXPECT_EQ(o.model.GetPageSize(), CSize(900, 1100));
    EXPECT_TRUE(o.model.GetGridVisible());
    EXPECT_FLOAT_EQ(o.model.GetGridSpacingX(), 0.25f);
    EXPECT_FLOAT_EQ(o.model.GetGridSpacingY(), 0.125f);
    EXPECT_EQ(o.model.GetGridColor(), RGB(16, 32, 48));
    EXPECT_TRUE(o.model.GetShowUIDs());
    int nTexts = 0;
    for (int i = 0; i < o.model.GetChildCount(); ++i)
        if (auto* pText = dynamic_cast<CODTextComponent*>(o.model.GetChild(i)))
            nTexts += pText->GetText() == "Orders are checked" ? 1 : 0;
    EXPECT_EQ(nTexts, 1);
}

TEST(FlowwrightDiagramDoc, AMovedSymbolIsStoredAsTheFixtureHoldsItAndReadsBackTheSame)
{
    CMessageBoxScript script;
    std::string stored;
    std::map<long, Shape> before;
    {
        // The block destroys the first document and model before the text is read back, so nothing
        // but the string and the snapshot passes from one to the other.
        Opened o(Fixture());
        ASSERT_TRUE(o.doc.LoadDiagram(kOrder, &o.model));
        CZTSymbol* pShip = Find<CZTSymbol>(o.model, 7);
        ASSERT_NE(pShip, nullptr);
        // Symbol 7 starts at (100, 320, 204, 374). Moved by 30 and 10, its top left corner is
        // (130, 330), the point checked at the end.
        pShip->Translate(30, 10);
        // Taken after the move and before storing, so it describes what the stored text must give
        // back.
        before = Shapes(o.model);
        ASSERT_TRUE(o.doc.StoreDiagram(kOrder, &o.model));
        stored = PrintedBody(o.doc);
        // The declaration's first section stays, the layout's first time too.
        EXPECT_EQ(TextAt(o.doc, "Scenarios/Scenario/ModelScenario/Diagram/Declaration/Section1"), "int total;");
        EXPECT_EQ(TextAt(o.doc, "Scenarios/Scenario/ModelScenario/Diagram/Declaration/Section2"), "");
        EXPECT_EQ(TextAt(o.doc, "Scenarios/Scenario/GUIDiagrams/GUIDiagram/Header/CreateTime"), "20260101T10:00:00");
        EXPECT_EQ(TextAt(o.doc, "Scenarios/Scenario/GUIDiagrams/GUIDiagram/Header/ModifyTime"), "20261215T21:05:09");
    }
    EXPECT_EQ(script.GetCount(), 0) << BoxTexts(script);
    const std::string golden = FixturePath("diagram_stored.ztt");
    // With the variable set, the fixture is rewritten and then compared with itself, so that run
    // proves nothing about the text. Look through the changed fixture by hand before keeping it.
    if (std::getenv("FLOWWRIGHT_WRITE_FIXTURES") != nullptr)
        WriteFile(golden, stored);
    EXPECT_EQ(stored, ReadFile(golden));

    Opened again("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n" + stored);
    ASSERT_TRUE(again.doc.LoadDiagram(kOrder, &again.model));
    EXPECT_EQ(script.GetCount(), 0) << BoxTexts(script);
    const std::map<long, Shape> after = Shapes(again.model);
    // The loop below walks only the earlier snapshot, so an extra component after reading back
    // would show up only in this size check.
    ASSERT_EQ(after.size(), before.size());
    for (const auto& [nUID, shape] : before) {
        // Checked first because at() throws for a missing key, which would end the test without
        // naming the UID.
        ASSERT_EQ(after.count(nUID), 1u) << nUID;
        EXPECT_TRUE(after.at(nUID) == shape) << nUID;
    }
    EXPECT_EQ(after.at(7).rect.TopLeft(), CPoint(130, 330));
}

TEST(FlowwrightDiagramDoc, StoringLeavesOutWhatIsNotConnectedWithOneMessageEachAndStoresTheRest)
{
    CMessageBoxScript script;
    Opened o(Fixture());
    ASSERT_TRUE(o.doc.LoadDiagram(kOrder, &o.model));
    // A free end on the start's link, on the decision's input link (so the
    // decision has no input and its branch links count as loose) and on the
    // service link carrying its call.
    for (long nUID : {4, 10, 11}) {
        auto* pLink = Find<CZTLink>(o.model, nUID);
        ASSERT_NE(pLink, nullptr) << nUID;
        // Only the tail is freed and the head stays attached. Link 10 thus still ends at decision
        // 3, yet with no symbol at its start it does not count as an input.
        CODPortComponent* pTail = pLink->GetEnd(CODLinkComponent::tail);
        CODPortComponent::Disconnect(pTail, pTail->GetAttached());
        ASSERT_FALSE(pLink->IsConnected()) << nUID;
    }
    // Leaving parts out is no failure: the call still returns true, and the messages alone tell
    // what is missing.
    ASSERT_TRUE(o.doc.StoreDiagram(kOrder, &o.model));
    // The decision while the layout is written, then the links in the
    // diagram's order while the model section is.
    const std::vector<std::string> expected = {
        "The decision 3 has no incoming link from a symbol: it is left out of the stored diagram, and so are the "
        "links leaving it.",
        "The link 4 is not connected at both ends (or leaves a decision that nothing leads to): it is left out of "
        "the stored diagram.",
        "The link 10 is not connected at both ends (or leaves a decision that nothing leads to): it is left out of "
        "the stored diagram.",
        "The link 5 is not connected at both ends (or leaves a decision that nothing leads to): it is left out of "
        "the stored diagram.",
        "The link 6 is not connected at both ends (or leaves a decision that nothing leads to): it is left out of "
        "the stored diagram.",
        "The service link 11 is not connected at both ends: it and its service call 12 are left out of the stored "
        "diagram.",
    };
    // The whole list is compared, so wording, number and order all matter. Six messages account
    // for the seven ids looked for below, because the one for service link 11 also speaks for call
    // 12.
    std::vector<std::string> texts;
    for (const MessageBoxRequest& box : script.GetBoxes())
        texts.emplace_back(box.text.GetString());
    EXPECT_EQ(texts, expected);
    // The rest is stored; what was told about is not.
    const std::string stored = PrintedBody(o.doc);
    // The closing quote belongs to the search text: without it, a search for _1 would also be met
    // by _13 or _16.
    for (const char* pszID : {"_1", "_2", "_7", "_8", "_9", "_13", "_16"})
        EXPECT_NE(stored.find(std::string("UniqIDRef=\"") + pszID + "\""), std::string::npos) << pszID;
    for (const char* pszID : {"_3", "_4", "_5", "_6", "_10", "_11", "_12"}) {
        // Both attributes are searched because the layout refers to an element by UniqIDRef while
        // the model section declares it by UniqID. An element left out must be gone from both.
        EXPECT_EQ(stored.find(std::string("UniqIDRef=\"") + pszID + "\""), std::string::npos) << pszID;
        EXPECT_EQ(stored.find(std::string("UniqID=\"") + pszID + "\""), std::string::npos) << pszID;
    }
}

TEST(FlowwrightDiagramDoc, LayoutsNamingNothingAreLeftOutWithOneWarningEach)
{
    std::string text = Fixture();
    // A node layout no model element answers, and a link to a missing symbol.
    auto replace = [&](const std::string& from, const std::string& to) {
        const size_t n = text.find(from);
        ASSERT_NE(n, std::string::npos) << from;
        text.replace(n, from.size(), to);
    };
    // This also takes away the layout of node 16, which is then missing from the model. Only the
    // layout with the unknown id is reported, so the two edits give two messages and not three.
    replace("<NodeLinkGUI UniqIDRef=\"_16\">", "<NodeLinkGUI UniqIDRef=\"_99\">");
    replace("<Connect From=\"_1\" To=\"_2\"/>", "<Connect From=\"_1\" To=\"_98\"/>");
    CMessageBoxScript script;
    Opened o(text);
    ASSERT_TRUE(o.doc.LoadDiagram(kOrder, &o.model));
    ASSERT_EQ(script.GetCount(), 2) << BoxTexts(script);
    EXPECT_NE(BoxTexts(script).find("_99"), std::string::npos);
    EXPECT_NE(BoxTexts(script).find("98"), std::string::npos);
    EXPECT_EQ(o.model.FindByUID(16), nullptr);
    EXPECT_EQ(o.model.FindByUID(4), nullptr);
    // Only the parts that name nothing are dropped; a link elsewhere in the diagram is still read.
    EXPECT_NE(o.model.FindByUID(5), nullptr);
}

TEST(FlowwrightDiagramDoc, ANewDiagramWithoutAModelGetsTheDefaultSettings)
{
    Opened o(Fixture());
    // A null model stands for an empty diagram: both the layout and the model section are created,
    // with default settings and no nodes.
    ASSERT_TRUE(o.doc.StoreDiagram(CDiagramPath("Order.SubDiagram_16"), nullptr));
    // The part after the colon selects the element by its Name attribute, needed because the
    // scenario holds the layout of Order too. Layout names put GUI__ before the diagram's path,
    // while the model section uses the path as it is.
    const char* gui = "Scenarios/Scenario/GUIDiagrams/GUIDiagram:Name=GUI__Order.SubDiagram_16";
    EXPECT_EQ(AttributeAt(o.doc, (std::string(gui) + "/GUISettings/PageSettings").c_str(), "SizeX"), "815");
    EXPECT_EQ(AttributeAt(o.doc, (std::string(gui) + "/GUISettings/PageSettings").c_str(), "SizeY"), "1055");
    EXPECT_EQ(AttributeAt(o.doc, (std::string(gui) + "/GUISettings/Grid").c_str(), "SizeX"), "0.240000");
    EXPECT_EQ(AttributeAt(o.doc, (std::string(gui) + "/GUISettings/ComponentView").c_str(), "UIDs"), "Yes");
    const char* diagram = "Scenarios/Scenario/ModelScenario/Diagram:Name=Order.SubDiagram_16/DiagramBody";
    EXPECT_EQ(AttributeAt(o.doc, (std::string(diagram) + "/ModelActivityElement").c_str(), "UniqID"), "SubDiagram_16");
    EXPECT_TRUE(ChildTags(o.doc, (std::string(diagram) + "/Nodes").c_str()).empty());
    // Stored again, even with its model section gone: one of each.
    CDiagramPath sub("Order.SubDiagram_16");
    DOM_Element model = o.doc.LocateDiagram(sub, false);
    ASSERT_NE(model, nullptr);
    // Xerces hands a removed node back to the caller, and release() frees it, so model must not be
    // used after this line. The layout stays behind, which leaves the diagram half present for the
    // next store.
    model->getParentNode()->removeChild(model)->release();
    // The first store finds a layout without a model section, the second finds both. Neither may
    // add a duplicate.
    ASSERT_TRUE(o.doc.StoreDiagram(sub, nullptr));
    ASSERT_TRUE(o.doc.StoreDiagram(sub, nullptr));
    // Two are Order and its sub-diagram; a layout added again by a repeated store would make it
    // three.
    EXPECT_EQ(ChildTags(o.doc, "Scenarios/Scenario/GUIDiagrams").size(), 2u);
    EXPECT_EQ(ChildTags(o.doc, "Scenarios/Scenario/ModelScenario").size(), 2u);
}

TEST(FlowwrightDiagramDoc, GroupedSymbolsAreStoredInPlaceAndAWholeObjectProbeReadsWithoutAttribute)
{
    CMessageBoxScript script;
    std::string stored;
    {
        Opened o(Fixture());
        ASSERT_TRUE(o.doc.LoadDiagram(kOrder, &o.model));
        CODComponent* pEnd = o.model.FindByUID(9);
        CODComponent* pDetails = o.model.FindByUID(16);
        ASSERT_TRUE(pEnd && pDetails);
        ASSERT_TRUE(o.model.Do(new CODGroupCommand(&o.model, CODComponentSet{pEnd, pDetails})));
        // Makes sure the symbol really sits below a group and no longer directly in the model.
        // Otherwise the checks below would not show that storing reaches nested symbols.
        ASSERT_EQ(pEnd->GetParent()->GetType(), CString("Group"));
        // The probe of the whole object: no attribute.
        auto* pShip = Find<CZTLinkTransition>(o.model, 13);
        ASSERT_NE(pShip, nullptr);
        pShip->SetBOProbeAttribute(CString());
        ASSERT_TRUE(o.doc.StoreDiagram(kOrder, &o.model));
        stored = PrintedBody(o.doc);
    }
    EXPECT_NE(stored.find("UniqIDRef=\"_9\""), std::string::npos);
    EXPECT_NE(stored.find("UniqIDRef=\"_16\""), std::string::npos);
    EXPECT_NE(stored.find("<FailureEndNode>"), std::string::npos);
    // The property name is made from the link's UID, here 13, and is written even though no
    // attribute is set.
    EXPECT_NE(stored.find("Name=\"BOProbe.LinkTransition_13\""), std::string::npos);
    Opened again("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n" + stored);
    ASSERT_TRUE(again.doc.LoadDiagram(kOrder, &again.model));
    EXPECT_EQ(script.GetCount(), 0) << BoxTexts(script);
    CODComponent* pEnd = again.model.FindByUID(9);
    ASSERT_NE(pEnd, nullptr);
    // The group itself does not survive storing: read back, the symbol is a direct child of the
    // model.
    EXPECT_EQ(pEnd->GetParent(), &again.model);
    auto* pShip = Find<CZTLinkTransition>(again.model, 13);
    ASSERT_NE(pShip, nullptr);
    // An empty attribute does not mean that there is no probe. Code that needs to know must ask
    // HasBOProbe and not test the attribute.
    EXPECT_TRUE(pShip->HasBOProbe());
    EXPECT_EQ(std::string(pShip->GetBOProbeAttribute().GetString()), "");
    EXPECT_EQ(std::string(pShip->GetBOProbePropertyName().GetString()), "BOProbe.LinkTransition_13");
}

TEST(FlowwrightDiagramDoc, OddLayoutsReadWithoutHarm)
{
    std::string text = Fixture();
    auto replace = [&](const std::string& from, const std::string& to) {
        const size_t n = text.find(from);
        ASSERT_NE(n, std::string::npos) << from;
        text.replace(n, from.size(), to);
    };
    // An eighth branch, a link without points, an unknown time-out type.
    replace("</DecisionBranches>", "<DecisionBranch Type=\"Normal\"><Condition>eighth</Condition><Comment/><Label/>"
                                   "<LinkID>_4</LinkID></DecisionBranch></DecisionBranches>");
    // The search text includes the line breaks, so reformatting these points in the fixture makes
    // the replacement fail.
    replace("<GUICoords>\n<GUICoord X=\"217\" Y=\"52\"/>\n<GUICoord X=\"218\" Y=\"102\"/></GUICoords>", "<GUICoords/>");
    replace("<WaitTimeOut Type=\"Constant\">", "<WaitTimeOut Type=\"Sometimes\">");
    CMessageBoxScript script;
    Opened o(text);
    ASSERT_TRUE(o.doc.LoadDiagram(kOrder, &o.model));
    EXPECT_EQ(script.GetCount(), 0) << BoxTexts(script);
    auto* pDecision = Find<CZTSymDecision>(o.model, 3);
    ASSERT_NE(pDecision, nullptr);
    // The surplus branch is dropped without a message, as a decision has seven branches, one for
    // each of its ports 1 to 7.
    ASSERT_EQ(pDecision->m_branches.size(), 7u);
    for (const CDecisionBranchInfo& info : pDecision->m_branches)
        EXPECT_NE(info.m_strCondition, CString("eighth"));
    auto* pGo = Find<CZTLinkTransition>(o.model, 4);
    ASSERT_NE(pGo, nullptr);
    // With no stored points there is no position to go by, so the link has to be joined through
    // the symbols it names.
    EXPECT_TRUE(pGo->IsConnected());
    auto* pService = Find<CZTLinkService>(o.model, 11);
    ASSERT_TRUE(pService != nullptr && pService->GetTargetServiceCall() != nullptr);
    // A type that is not recognised falls back to no time-out, and the call is still read.
    EXPECT_EQ(pService->GetTargetServiceCall()->m_nWaitTimeOutType, CZTSymServiceCall::kTimeOutNotUsed);

    // The labels of the scenario's diagrams: the sub-diagram's from its node.
    CStringArray names;
    CStringArray labels;
    // The label query needs the sub-diagram in the document, and the fixture holds only Order, so
    // the sub-diagram is added first.
    AddDiagramPair(o.doc, CDiagramPath("Order.SubDiagram_16"));
    // The two arrays run in parallel. Entry 1 pairs Order.SubDiagram_16 with the label Details of
    // node 16, while entry 0, the top diagram, has no node showing it and so gets an empty label.
    o.doc.GetDiagramLabels("Order", names, labels);
    EXPECT_EQ(Names(names), (Strings{"Order", "Order.SubDiagram_16"}));
    EXPECT_EQ(Names(labels), (Strings{"", "Details"}));
}
