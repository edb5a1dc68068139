// Labels for the display switches, find and replace over a diagram, the
// text dump against its golden text, each kind's fields through the archive
// form, components refused without a UID, and the probe marker.
#include "kindstest_p.h"

#include <flowwrightmodel/guirecords.h>

#include <afx/crect.h>
#include <afx/msgboxscript.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

using namespace flowwright;
using namespace flowwrighttest;

namespace {

std::string LabelOf(CODSymbolComponent* p)
{
    CODTextComponent* pLabel = p->GetLabel();
    return pLabel != nullptr ? pLabel->GetText().GetString() : "<none>";
}

// Runs each row of the table on a fresh symbol or link: set UID and label, build the label, then
// compare its text, its visibility and the number of label children.
TEST(FlowwrightKindsLabels, LabelsShowWhatTheSwitchesAskForAndHideWhenEmpty)
{
    CTestHost host;
    struct Case {
        bool bType, bUID, bLabel;
        bool bLink;
        const char* pszLabel;
        const char* pszText;
    };
    // The parts come in the order type, UID, label, with a newline between them. A label shown
    // alone keeps its line breaks, but below another part it is flattened to one line:
    // "two\r\nlines\r" becomes "two lines ", as the CR LF pair gives one space and the lone CR
    // another. A link's type line keeps its newline even when nothing follows, hence
    // "LinkTransition\n".
    const Case cases[] = {
        {true, true, false, false, "", "Action\n7"},
        {false, false, true, false, "two\nlines", "two\nlines"},
        {true, false, true, false, "two\nlines", "Action\ntwo lines"},
        {false, true, true, false, "two\r\nlines\r", "7\ntwo lines "},
        {true, false, false, true, "", "LinkTransition\n"},
        {false, true, true, true, "go", "7\ngo"},
        {false, false, true, false, "", ""},
        {false, false, false, true, "go", ""},
    };
    for (const Case& c : cases) {
        // Both pointers refer to the same object: owner deletes it and gives the kit's view with
        // children and label component, while pZT gives the view with UID, label text and
        // CreateLabel.
        std::unique_ptr<CODSymbolComponent> owner;
        IZTComponent* pZT = nullptr;
        if (c.bLink) {
            auto* link = MakeLink<CZTLinkTransition>();
            link->SetVertices({CPoint(0, 0), CPoint(100, 0)});
            owner.reset(link);
            pZT = link;
        } else {
            auto* action = MakeSymbol<CZTSymAction>(0, 0);
            owner.reset(action);
            pZT = action;
        }
        pZT->SetUID(7);
        pZT->SetLabel(c.pszLabel);
        pZT->CreateLabel(c.bType, c.bUID, c.bLabel);
        pZT->CreateLabel(c.bType, c.bUID, c.bLabel); // the old label goes
        // Only direct children flagged as labels are counted, so other children don't disturb the
        // result. The count must be 1 for the rows with empty text too: such a label is hidden,
        // not left out.
        int nLabels = 0;
        for (int i = 0; i < owner->GetChildCount(); ++i)
            if (auto* t = dynamic_cast<CODTextComponent*>(owner->GetChild(i)); t && t->IsLabel())
                ++nLabels;
        EXPECT_EQ(nLabels, 1);
        EXPECT_EQ(LabelOf(owner.get()), c.pszText) << c.pszLabel;
        // IsVisible is compared with FALSE first, so that a BOOL is matched against a bool by
        // truth and not by its number.
        EXPECT_EQ(owner->GetLabel()->IsVisible() != FALSE, *c.pszText != '\0') << c.pszLabel;
    }
}

// Whatever the switches show, the decision's label (above the diamond)
// lies clear of its ports, the input at the top among them; so it does
// when its text changes to more lines.
TEST(FlowwrightKindsLabels, TheDecisionsLabelLiesClearOfItsPorts)
{
    CTestHost host;
    const struct {
        bool bType, bUID, bLabel;
        const char* pszLabel;
    } cases[] = {
        {true, true, false, ""},          {false, true, false, ""},    {true, false, false, ""},
        {true, true, true, "two\nlines"}, {false, false, true, "one"},
    };
    for (const auto& c : cases) {
        std::unique_ptr<CZTSymDecision> decision(MakeSymbol<CZTSymDecision>(100, 100));
        ASSERT_NE(decision, nullptr);
        decision->SetShowUnusedPorts(true);
        decision->SetUID(12);
        decision->SetLabel(c.pszLabel);
        // With all switches off the label exists but is empty, so the text given afterwards makes
        // it grow in place. That is the path under test: a position worked out only at creation
        // would let two or three lines run down into the input port.
        decision->CreateLabel(false, false, false);
        // The cast picks the kit's GetLabel, which returns the text component; called on the
        // decision itself, GetLabel returns the label string.
        CODTextComponent* pLabel = static_cast<CODSymbolComponent*>(decision.get())->GetLabel();
        ASSERT_NE(pLabel, nullptr);
        // Made empty, then given its text (as the display switches do).
        decision->SetLabelText(pLabel, c.bType, c.bUID, c.bLabel);
        const CRect label = pLabel->GetBounds();
        const std::string what =
            std::string() + (c.bType ? "type " : "") + (c.bUID ? "uid " : "") + (c.bLabel ? "label " : "") + c.pszLabel;
        // Coordinates grow downwards, so a bottom edge less than the top of port 0 means that the
        // label ends above the input. The comparison is strict: touching the port already fails.
        EXPECT_LT(label.bottom, decision->GetPort(0)->GetBounds().top) << what;
        // The check against port 0 covers only the vertical gap at the top. This loop compares
        // whole rectangles, so a wide label that reached a port at the side would be caught too.
        for (int i = 0; i < decision->GetPortCount(); ++i) {
            CRect overlap;
            const CRect port = decision->GetPort(i)->GetBounds();
            EXPECT_FALSE(overlap.IntersectRect(&label, &port))
                << what << ": the label (" << label.left << "," << label.top << ")-(" << label.right << ","
                << label.bottom << ") covers port " << i << " (" << port.left << "," << port.top << ")-(" << port.right
                << "," << port.bottom << ")";
        }
        // Still centred over the diamond.
        EXPECT_EQ(label.CenterPoint().x, decision->GetPort(0)->GetCenter().x) << what;
    }
}

TEST(FlowwrightKindsLabels, TheModelLabelsItsComponentsAndRefreshesALabelWhenItChanges)
{
    CTestHost host;
    CFlowwrightModel model;
    // The switches a new model starts with: labels on, types and UIDs off. The expected texts
    // further down rely on this, since only the type is switched on there and the label part comes
    // from the default.
    EXPECT_FALSE(model.GetShowType());
    EXPECT_FALSE(model.GetShowUIDs());
    EXPECT_TRUE(model.GetShowLabels());
    auto* action = MakeSymbol<CZTSymAction>(0, 0);
    auto* link = MakeLink<CZTLinkService>();
    auto* call = MakeSymbol<CZTSymServiceCall>(300, 0);
    // The service call becomes a child of its link and is never inserted into the model itself.
    // Inserting the link brings it along, which is why only two components are inserted for three
    // made.
    link->AppendChild(call);
    const CPoint points[] = {action->GetPort(3)->GetCenter(), call->GetPort(0)->GetCenter()};
    ASSERT_TRUE(link->BuildLine(false, points, 2));
    // The tail is the end at the action and the head the end at the service call. The arrow checks
    // below read in these terms.
    ASSERT_TRUE(link->AttachEnd(CODLinkComponent::tail, action->GetPort(3)));
    ASSERT_TRUE(link->AttachEnd(CODLinkComponent::head, call->GetPort(0)));
    action->SetLabel("Check");
    call->SetLabel("Orders.Create");
    ASSERT_TRUE(model.InsertComponent(action));
    ASSERT_TRUE(model.InsertComponent(link));
    CODComponentSet set{action, link};
    model.SetShowType(true);
    // The set names just the action and the link, yet the call's label is rebuilt as well, because
    // the call is reached as the link's child.
    model.CreateNewLabels(&set);
    EXPECT_EQ(LabelOf(action), "Action\nCheck");
    EXPECT_EQ(LabelOf(link), "LinkService\nSynchronous call");
    EXPECT_EQ(LabelOf(call), "ServiceCall\nOrders.Create");
    // A new service link has arrows at both ends and the synchronous label.
    EXPECT_NE(link->GetArrow(CODLinkComponent::tail), CODLinkComponent::arrowNone);
    EXPECT_NE(link->GetArrow(CODLinkComponent::head), CODLinkComponent::arrowNone);
    // The call kind is a plain field, so assigning it changes nothing on the drawing until
    // UpdateLinkArrows is called. Outbound leaves no arrow at the action's end; inbound puts one
    // there and takes away the one at the call's end.
    call->m_nCallKind = CZTSymServiceCall::kCallOutbound;
    call->UpdateLinkArrows();
    EXPECT_EQ(link->GetArrow(CODLinkComponent::tail), CODLinkComponent::arrowNone);
    call->m_nCallKind = CZTSymServiceCall::kCallInbound;
    call->UpdateLinkArrows();
    EXPECT_NE(link->GetArrow(CODLinkComponent::tail), CODLinkComponent::arrowNone);
    EXPECT_EQ(link->GetArrow(CODLinkComponent::head), CODLinkComponent::arrowNone);
    // The text is stored on the link through the call, and the shown label follows at once: no
    // CreateNewLabels is needed, and the type line stays in front.
    call->SetLinkLabel("Inbound call");
    EXPECT_EQ(std::string(call->GetLinkLabel().GetString()), "Inbound call");
    EXPECT_EQ(LabelOf(link), "LinkService\nInbound call");
    // The service call's link and the service call are found by UID.
    EXPECT_EQ(model.FindByUID(link->GetUID()), link);
    EXPECT_EQ(model.FindByUID(action->GetUID()), action);
    // A UID that no component has gives null, not some nearest match.
    EXPECT_EQ(model.FindByUID(32000), nullptr);
}

// A diagram of every kind for the find, dump and archive tests; UIDs fixed.
struct Diagram {
    // The model holds the components, and the service link holds the call. The pointers below are
    // only handles for the tests, and nothing here deletes through them.
    CFlowwrightModel model;
    CZTSymStart* start = nullptr;
    CZTSymAction* action = nullptr;
    CZTSymIterator* iterator = nullptr;
    CZTSymDecision* decision = nullptr;
    CZTSymSplit* split = nullptr;
    CZTSymJoin* join = nullptr;
    CZTSymSubdiagram* sub = nullptr;
    CZTSymBreak* brk = nullptr;
    CZTSymEndSuccess* success = nullptr;
    CZTSymEndFailure* failure = nullptr;
    CZTLinkTransition* transition = nullptr;
    CZTLinkTransition* exception = nullptr;
    CZTLinkService* service = nullptr;
    CZTSymServiceCall* call = nullptr;
    // The order of the Add calls matters: the archive test fetches components by index, and the
    // UIDs given here run one ahead of it, so start is UID 1 at index 0 and service is UID 13 at
    // index 12. A kind added in the middle shifts each index after it, and the golden dump with
    // it.
    template <class T> T* Add(T* p, long nUID, const char* pszLabel, const char* pszDescription)
    {
        p->SetUID(nUID);
        p->SetLabel(pszLabel);
        p->SetDescription(pszDescription);
        model.InsertComponent(p);
        return p;
    }
    Diagram()
    {
        start = Add(MakeSymbol<CZTSymStart>(100, 0), 1, "Orders order", "");
        // The word "order" in the labels, descriptions and fields is counted exactly by the
        // replace test. Changing a text here changes the expected hits there, and the golden text
        // as well.
        action = Add(MakeSymbol<CZTSymAction>(80, 100), 2, "Check order", "Checks the order's lines");
        action->m_strCodeFragment = "order.check();";
        action->m_nFragmentKind = 0;
        iterator = Add(MakeSymbol<CZTSymIterator>(80, 200), 3, "Each line", "");
        iterator->m_nType = CZTSymIterator::kTypeLoop;
        iterator->m_strIteratorVariable = "i";
        iterator->m_strStart = "i = 0";
        iterator->m_strCondition = "i < order.size()";
        iterator->m_strIncrement = "i++";
        decision = Add(MakeSymbol<CZTSymDecision>(80, 300), 4, "Amount", "By the order's amount");
        // The initialisers run in the order type, condition, comment, label, link ID. A new
        // decision already has seven branches, so 0 and 6 are the first and the last and nothing
        // has to be resized. The link ID stays empty, as no link leaves the decision.
        decision->m_branches[0] = {CDecisionBranchInfo::kNormal, "amount > 100", "Large order", "large", ""};
        decision->m_branches[6] = {CDecisionBranchInfo::kDefault, "", "Every other order", "other", ""};
        split = Add(MakeSymbol<CZTSymSplit>(300, 0), 5, "order split", "");
        // The mode is set to something other than 0 because the archive form doesn't carry it:
        // read back as 0, the loss shows. The join's mode and text and the call's correlation flag
        // serve the same way.
        split->m_nMode = 1;
        join = Add(MakeSymbol<CZTSymJoin>(300, 100), 6, "order join", "");
        join->m_nMode = 1;
        join->m_strText1 = "first";
        sub = Add(MakeSymbol<CZTSymSubdiagram>(300, 200), 7, "Ship", "Ships the order");
        brk = Add(MakeSymbol<CZTSymBreak>(300, 300), 8, "", "");
        success = Add(MakeSymbol<CZTSymEndSuccess>(500, 0), 9, "Done", "");
        failure = Add(MakeSymbol<CZTSymEndFailure>(500, 100), 10, "Failed", "The order failed");
        transition = MakeLink<CZTLinkTransition>();
        transition->m_strCondition = "x > 1";
        const CPoint t[] = {start->GetPort(0)->GetCenter(), action->GetPort(0)->GetCenter()};
        transition->BuildLine(false, t, 2);
        transition->AttachEnd(CODLinkComponent::tail, start->GetPort(0));
        transition->AttachEnd(CODLinkComponent::head, action->GetPort(0));
        Add(transition, 11, "order ok", "");
        exception = MakeLink<CZTLinkTransition>();
        // With m_bNormal false the condition field holds an exception name instead of a guard.
        // This link is a free line with no end attached, unlike the transition before it.
        exception->m_bNormal = false;
        exception->m_strCondition = "OrderException";
        const CPoint e[] = {CPoint(700, 0), CPoint(700, 100)};
        exception->BuildLine(false, e, 2);
        Add(exception, 12, "on failure", "Handles order failures");
        service = MakeLink<CZTLinkService>();
        call = MakeSymbol<CZTSymServiceCall>(700, 300);
        // The call is set up by hand because Add would insert it into the model as a component of
        // its own, and it belongs under the service link. Its UID 14 therefore has no index in the
        // model.
        call->SetUID(14);
        call->SetLabel("Orders.Create");
        call->m_strRegBusObj = "theOrder";
        call->m_strRegVerb = "Create";
        call->m_strRegPort = "Orders";
        call->m_strCmpBusObj = "theOrder";
        call->m_strCmpVerb = "Delete";
        call->m_strCmpPort = "Orders";
        call->m_nCallKind = CZTSymServiceCall::kCallOutbound;
        call->m_nWaitTimeOutType = CZTSymServiceCall::kTimeOutVariable;
        call->m_strWaitTimeOut = "waitMinutes";
        call->m_nCorrelationInit = 1;
        call->m_correlation = {{"OrderId", "orderId"}, {"Customer", "customer"}};
        service->AppendChild(call);
        const CPoint s[] = {action->GetPort(3)->GetCenter(), call->GetPort(0)->GetCenter()};
        service->BuildLine(false, s, 2);
        service->AttachEnd(CODLinkComponent::tail, action->GetPort(3));
        service->AttachEnd(CODLinkComponent::head, call->GetPort(0));
        Add(service, 13, "order call", "");
    }
};

TEST(FlowwrightKindsSearch, ReplaceAllCountsStartAndServiceCallLabelsWithoutChangingThem)
{
    CTestHost host;
    Diagram d;
    // Building the diagram goes through model changes, so the flag is cleared here. Found set
    // after the search, it then speaks for the replacements alone.
    d.model.SetModified(FALSE);
    FindReplaceParams params;
    params.nMode = FindReplaceParams::kReplaceAll;
    params.strFind = "ORDER";
    params.strReplace = "Purchase";
    d.model.ResetSearch();
    // One step in replace-all mode runs through the whole model and stops at no component, so the
    // null result is the normal end, and the outcome is read from the counts in params.
    EXPECT_EQ(d.model.FindStep(params), nullptr);
    // Occurrences: start label 2 (counted only), action label 1 and
    // description 1, fragment 1; iterator condition 1; decision description
    // 1; sub-diagram description 1; failure description 1; transition label
    // 1; exception description 1; service link label 1. The split, the join
    // and the service call (its link's child) are not searched.
    EXPECT_EQ(params.nHits, 12);
    EXPECT_EQ(params.nReplaced, 10);
    EXPECT_TRUE(d.model.IsModified());
    EXPECT_EQ(std::string(d.start->GetLabel().GetString()), "Orders order");
    EXPECT_EQ(std::string(d.action->GetLabel().GetString()), "Check Purchase");
    EXPECT_EQ(std::string(d.action->m_strCodeFragment.GetString()), "Purchase.check();");
    EXPECT_EQ(std::string(d.iterator->m_strCondition.GetString()), "i < Purchase.size()");
    EXPECT_EQ(std::string(d.split->GetLabel().GetString()), "order split");
    EXPECT_EQ(std::string(d.exception->m_strCondition.GetString()), "OrderException");

    // The service call's own pass: its label counted, its business objects replaced.
    FindReplaceParams callParams = params;
    // The copy keeps the mode and the replacement text but also the old totals. The counts run on
    // across calls, so without this reset the three hits would be added to the twelve.
    callParams.nHits = callParams.nReplaced = 0;
    callParams.strFind = "order";
    d.call->ResetSearch();
    EXPECT_FALSE(d.call->FindNext(callParams, kSearchNone));
    // One hit is the label "Orders.Create", which is counted but kept; the other two are the
    // business objects, "theOrder" in each. The port name "Orders" and the correlation's "OrderId"
    // are not searched, or the count would be higher.
    EXPECT_EQ(callParams.nHits, 3);
    EXPECT_EQ(callParams.nReplaced, 2);
    EXPECT_EQ(std::string(d.call->GetLabel().GetString()), "Orders.Create");
    EXPECT_EQ(std::string(d.call->m_strRegBusObj.GetString()), "thePurchase");
}

TEST(FlowwrightKindsSearch, FindStepsWalkEachKindsFieldsInOrder)
{
    CTestHost host;
    Diagram d;
    FindReplaceParams params;
    params.strFind = "i";
    d.model.ResetSearch();
    // The iterator of type Loop: label, description, variable, start, condition, increment.
    std::vector<int> fields;
    d.iterator->ResetSearch();
    // The component remembers its own position between calls, so repeated calls walk on from the
    // last hit. The limit of 20 turns a search that never finishes into a failed comparison
    // instead of a hang.
    for (int n = 0; n < 20 && d.iterator->FindNext(params, kSearchNone); ++n) {
        int nField = 0, nStart = 0, nEnd = 0;
        d.iterator->GetSearchState(nField, nStart, nEnd);
        fields.push_back(nField);
    }
    // The hits by field: 1 is the "i" in "Each line", 6 the variable, 10 the start "i = 0", and 11
    // comes twice because "i < order.size()" holds the letter in "i" and in "size". The last is
    // "i++" in 12. The empty description gives no hit and so no number.
    EXPECT_EQ(fields, (std::vector<int>{1, 6, 10, 11, 11, 12}));
    EXPECT_TRUE(d.iterator->IsSearchDone());
    // An exception link is never a hit for its exception name; a normal one for its condition.
    params.strFind = "OrderException";
    d.exception->ResetSearch();
    // The name does stand in the link's condition field, and neither its label nor its description
    // contains it, so a hit here could only come from that field.
    EXPECT_FALSE(d.exception->FindNext(params, kSearchNone));
    params.strFind = "x > 1";
    d.transition->ResetSearch();
    EXPECT_TRUE(d.transition->FindNext(params, kSearchNone));
    EXPECT_EQ(d.transition->GetSearchField(), kSearchGuardCondition);
    // A find over the diagram never stops in a split or join.
    params.strFind = "split";
    d.model.ResetSearch();
    // The split's label "order split" is the only text in the diagram with this word, so null
    // shows that the split was passed over.
    EXPECT_EQ(d.model.FindStep(params), nullptr);
}

TEST(FlowwrightKindsDump, TheDiagramsTextDumpEqualsItsGoldenText)
{
    CTestHost host;
    Diagram d;
    CString dump;
    d.model.DumpText(dump);
    // The call is dumped on its own after the model, into the same string, and the golden text
    // covers both calls in this order.
    d.call->DumpText(dump);
    const std::string golden = ReadFile(FixturePath("kinds_dump.txt"));
    // An empty golden text ends the test here, before the comparison. The comparison is exact,
    // which works because the diagram fixes its UIDs instead of taking whichever are free.
    ASSERT_FALSE(golden.empty());
    EXPECT_EQ(std::string(dump.GetString()), golden);
}

TEST(FlowwrightKindsDump, TheComponentListNamesTheKitsIdTableWithOrWithoutTheParts)
{
    CTestHost host;
    Diagram d;
    auto* pText = new CODTextComponent("A note", CRect(600, 400, 700, 420));
    ASSERT_TRUE(d.model.InsertComponent(pText));
    // What the list is to hold, counted over the model's tree.
    int nAll = 0;
    int nShown = 0;
    // Walks the tree and counts what each list should hold. Each node counts towards nAll, while
    // nShown takes symbols, links included, and texts that are not labels. It is a std::function
    // because a lambda can't call itself by name.
    std::function<void(CODComponent*)> count = [&](CODComponent* p) {
        ++nAll;
        auto* pAsText = dynamic_cast<CODTextComponent*>(p);
        nShown += dynamic_cast<CODSymbolComponent*>(p) != nullptr || (pAsText != nullptr && !pAsText->IsLabel());
        for (int i = 0; i < p->GetChildCount(); ++i)
            count(p->GetChild(i));
    };
    for (int i = 0; i < d.model.GetComponentCount(); ++i)
        count(d.model.GetComponent(i));
    // Counts newlines, so the number of lines is right only as long as the last line of the list
    // ends with one too.
    auto lines = [](const CString& strList) {
        const std::string text(strList.GetString());
        return static_cast<int>(std::count(text.begin(), text.end(), '\n'));
    };
    const CString strShown = d.model.GetComponentList(false);
    const CString strAll = d.model.GetComponentList(true);
    EXPECT_EQ(lines(strShown), nShown);
    EXPECT_EQ(lines(strAll), nAll);
    // If the two counts were equal, the comparisons above could not tell the short list from the
    // full one.
    EXPECT_GT(nAll, nShown);
    // Running count, kit id, class name; the free text and the service call
    // are there, a label is not.
    EXPECT_EQ(std::string(strShown).rfind(" 1: ", 0), 0u) << strShown.GetString();
    // Builds the part of a line after the running count, which the test doesn't know and so leaves
    // out. The ID is right-aligned in ten columns, which keeps the search exact: the padded form
    // of 4 can't match inside that of 14.
    auto line = [](CODComponent* p) {
        CString strLine;
        strLine.Format("%10d  %s\r\n", static_cast<int>(p->GetID()), p->GetRuntimeClass()->m_lpszClassName);
        return std::string(strLine);
    };
    EXPECT_NE(std::string(strShown).find(line(pText)), std::string::npos);
    EXPECT_NE(std::string(strShown).find(line(d.call)), std::string::npos);
    EXPECT_NE(std::string(strShown).find(line(d.start)), std::string::npos);
    CODTextComponent* pLabel = static_cast<CODSymbolComponent*>(d.start)->GetLabel();
    ASSERT_NE(pLabel, nullptr);
    EXPECT_EQ(std::string(strShown).find(line(pLabel)), std::string::npos);
    EXPECT_NE(std::string(strAll).find(line(pLabel)), std::string::npos);

    // Shown through the host under its title.
    CMessageBoxScript script;
    d.model.ShowComponentList(false);
    ASSERT_EQ(script.GetCount(), 1);
    const std::string shown = script.GetBoxes()[0].text.GetString();
    EXPECT_EQ(shown.rfind("Components of the diagram", 0), 0u) << shown;
    EXPECT_NE(shown.find(line(pText)), std::string::npos);
}

// Each kind's own fields through the model's archive form.
TEST(FlowwrightKindsArchive, EachKindReadBackKeepsTheFieldsItsArchiveFormCarries)
{
    CTestHost host;
    Diagram d;
    // The diagram leaves this list empty. It is filled here so that finding it empty after loading
    // means the archive form dropped it.
    d.start->m_correlation = {{"OrderId", "orderId"}};
    const std::vector<BYTE> bytes = d.model.SaveToBytes();
    CFlowwrightModel back;
    ASSERT_TRUE(back.LoadFromBytes(bytes.data(), bytes.size()));
    ASSERT_EQ(back.GetComponentCount(), d.model.GetComponentCount());
    auto at = [&](int i) { return back.GetComponent(i); };
    auto* start = dynamic_cast<CZTSymStart*>(at(0));
    auto* action = dynamic_cast<CZTSymAction*>(at(1));
    auto* iterator = dynamic_cast<CZTSymIterator*>(at(2));
    auto* decision = dynamic_cast<CZTSymDecision*>(at(3));
    auto* split = dynamic_cast<CZTSymSplit*>(at(4));
    auto* join = dynamic_cast<CZTSymJoin*>(at(5));
    auto* success = dynamic_cast<CZTSymEndSuccess*>(at(8));
    auto* transition = dynamic_cast<CZTLinkTransition*>(at(10));
    auto* exception = dynamic_cast<CZTLinkTransition*>(at(11));
    auto* service = dynamic_cast<CZTLinkService*>(at(12));
    // All casts are checked together before any pointer is used; a component of the wrong kind or
    // at another index ends the test here.
    ASSERT_TRUE(start && action && iterator && decision && split && join && success && transition && exception &&
                service);
    EXPECT_EQ(std::string(action->GetLabel().GetString()), "Check order");
    EXPECT_EQ(std::string(action->GetDescription().GetString()), "Checks the order's lines");
    EXPECT_EQ(std::string(action->m_strCodeFragment.GetString()), "order.check();");
    EXPECT_EQ(action->m_nFragmentKind, 0);
    EXPECT_EQ(iterator->m_nType, CZTSymIterator::kTypeLoop);
    EXPECT_EQ(std::string(iterator->m_strIteratorVariable.GetString()), "i");
    EXPECT_EQ(std::string(iterator->m_strCondition.GetString()), "i < order.size()");
    EXPECT_EQ(std::string(iterator->m_strIncrement.GetString()), "i++");
    ASSERT_EQ(decision->m_branches.size(), 7u);
    EXPECT_EQ(decision->m_branches[0].m_nType, CDecisionBranchInfo::kNormal);
    EXPECT_EQ(std::string(decision->m_branches[0].m_strCondition.GetString()), "amount > 100");
    EXPECT_EQ(std::string(decision->m_branches[6].m_strComment.GetString()), "Every other order");
    EXPECT_EQ(std::string(decision->m_branches[6].m_strLabel.GetString()), "other");
    EXPECT_TRUE(decision->m_branches[0].m_strLinkID.IsEmpty());
    // Not carried: the split's and join's modes and texts, the start's correlation.
    EXPECT_EQ(split->m_nMode, 0);
    EXPECT_EQ(join->m_nMode, 0);
    EXPECT_TRUE(join->m_strText1.IsEmpty());
    EXPECT_TRUE(start->m_correlation.empty());
    EXPECT_TRUE(transition->m_bNormal);
    EXPECT_EQ(std::string(transition->m_strCondition.GetString()), "x > 1");
    EXPECT_FALSE(exception->m_bNormal);
    EXPECT_EQ(std::string(exception->m_strCondition.GetString()), "OrderException");
    EXPECT_EQ(std::string(exception->GetDescription().GetString()), "Handles order failures");
    // The service call keeps its fields and attributes, not the initialising flag.
    CZTSymServiceCall* call = nullptr;
    // The call isn't assumed to be the link's first child, as a link can have others, such as its
    // label. The link's own GetTargetServiceCall must then give the same object.
    for (int i = 0; i < service->GetChildCount() && call == nullptr; ++i)
        call = dynamic_cast<CZTSymServiceCall*>(service->GetChild(i));
    ASSERT_NE(call, nullptr);
    EXPECT_EQ(service->GetTargetServiceCall(), call);
    EXPECT_EQ(std::string(call->m_strRegVerb.GetString()), "Create");
    EXPECT_EQ(std::string(call->m_strCmpVerb.GetString()), "Delete");
    EXPECT_EQ(call->m_nCallKind, CZTSymServiceCall::kCallOutbound);
    EXPECT_EQ(call->m_nWaitTimeOutType, CZTSymServiceCall::kTimeOutVariable);
    EXPECT_EQ(std::string(call->m_strWaitTimeOut.GetString()), "waitMinutes");
    EXPECT_EQ(call->m_correlation, (CCorrelationAttributeArray{{"OrderId", "orderId"}, {"Customer", "customer"}}));
    EXPECT_EQ(call->m_nCorrelationInit, 0);
    // The joins come back, and the port rules with them.
    EXPECT_EQ(transition->GetSourceSymbol(), start);
    EXPECT_EQ(transition->GetTargetSymbol(), action);
    EXPECT_NE(GetPortAttrib(action->GetPort(0)), nullptr);
    EXPECT_NE(GetPortAttrib(decision->GetPort(7)), nullptr);

    // Streams cut inside the kit's part are refused without a half-read model.
    for (size_t n : {bytes.size() / 3, bytes.size() / 2}) {
        CFlowwrightModel cut;
        EXPECT_FALSE(cut.LoadFromBytes(bytes.data(), n)) << n;
        EXPECT_EQ(cut.GetComponentCount(), 0) << n;
    }
    // Cut inside the last link's version words: the reading of those ends
    // quietly and what came before stays.
    CFlowwrightModel tail;
    // Five bytes short still loads: all 13 components are there, and the last link has its label,
    // which stands before the cut.
    ASSERT_TRUE(tail.LoadFromBytes(bytes.data(), bytes.size() - 5));
    ASSERT_EQ(tail.GetComponentCount(), 13);
    EXPECT_EQ(std::string(dynamic_cast<CZTLinkService*>(tail.GetComponent(12))->GetLabel().GetString()), "order call");
}

TEST(FlowwrightKindsArchive, APairListReadWithACountOfZeroKeepsItsEntriesAndAHugeCountStops)
{
    CCorrelationAttributeArray list{{"a", "b"}};
    CMemFile file;
    {
        CArchive ar(&file, CArchive::store);
        // Two counts with no entries behind them: 0 for the first read and 1073741824 for the
        // second. The inner block closes the storing archive, which flushes it to the file before
        // the file is rewound for loading.
        ar << static_cast<DWORD>(0) << static_cast<DWORD>(1u << 30);
        ar.Close();
    }
    file.SeekToBegin();
    CArchive ar(&file, CArchive::load);
    // A count of zero leaves the list as it was and doesn't clear it. A caller that needs exactly
    // what the archive holds has to pass in an empty list.
    ReadPairList(ar, list);
    EXPECT_EQ(list.size(), 1u);
    bool bThrown = false;
    try {
        ReadPairList(ar, list);
    } catch (CException* pException) {
        // MFC exceptions are thrown as pointers, and the handler that ends one has to call Delete
        // on it.
        pException->Delete();
        bThrown = true;
    }
    EXPECT_TRUE(bThrown);
    EXPECT_EQ(list.size(), 1u);
}

TEST(FlowwrightKindsUID, AComponentThatGetsNoUIDIsRefusedWithItsMessage)
{
    CMessageBoxScript script;
    CTestHost host;
    KindsWindow w;
    auto* action = MakeSymbol<CZTSymAction>(0, 0);
    ASSERT_NE(action, nullptr);
    // Uses up the whole range of UIDs. The action was made before this, while some were still
    // free, and the numbers already taken are skipped.
    for (long n = 1; n <= CZTUniqID::kMaxUID; ++n)
        if (!host.m_uniqID.IsUsed(n))
            host.m_uniqID.Register(n);
    // Made by hand because MakeSymbol returns null for either failure. Here the drawing must
    // succeed and only InitSymbol, which needs a UID, must fail.
    auto* fresh = new CZTSymAction;
    ASSERT_TRUE(fresh->CreateShape());
    EXPECT_FALSE(fresh->InitSymbol());
    delete fresh;
    // Placed with the mouse, a symbol without a UID stays out of the model.
    action->SetUID(0);
    w.ctl()->BeginPlaceSymbol(action);
    w.Click(CPoint(200, 200));
    EXPECT_EQ(w.model.GetComponentCount(), 0);
    const std::string box = "Every identifier of the template is in use: no component can be added.";
    // The same message is expected twice, once from InitSymbol and once from the placing, joined
    // with a bar.
    EXPECT_EQ(BoxTexts(script), box + "|" + box);
}

TEST(FlowwrightKindsProbe, TheProbeMarkerSitsOnTheLastSegmentAndThePropertyFollowsTheAttribute)
{
    CTestHost host;
    auto* link = MakeLink<CZTLinkTransition>();
    std::unique_ptr<CZTLinkTransition> owned(link);
    link->SetUID(40);
    const CPoint straight[] = {CPoint(0, 0), CPoint(100, 0)};
    link->BuildLine(false, straight, 2);
    link->PlaceBOProbeMarker();
    EXPECT_EQ(link->GetProbeMarker(), nullptr); // no probe: no marker
    link->SetBOProbe(true);
    link->PlaceBOProbeMarker();
    ASSERT_NE(link->GetProbeMarker(), nullptr);
    // On a single segment the marker sits at the middle, 50 of 100.
    EXPECT_EQ(link->GetProbeMarker()->GetRect().CenterPoint(), CPoint(50, 0));
    const CPoint bent[] = {CPoint(0, 0), CPoint(0, 50), CPoint(100, 50)};
    link->BuildLine(false, bent, 3);
    link->PlaceBOProbeMarker();
    // After a bend the marker belongs to the last segment, from (0,50) to (100,50), and lies at 45
    // along it, a little before the middle.
    EXPECT_EQ(link->GetProbeMarker()->GetRect().CenterPoint(), CPoint(45, 50));
    // A vertex edited (as the controller drags one) takes the marker along.
    link->SetVertex(1, CPoint(0, 80));
    // The last segment now slopes from (0,80) to (100,50). At x 45 the line is at 80 - 0.45 * 30 =
    // 66.5, expected as 66. PlaceBOProbeMarker isn't called here: SetVertex alone has to move the
    // marker.
    EXPECT_EQ(link->GetProbeMarker()->GetRect().CenterPoint(), CPoint(45, 66));
    EXPECT_EQ(std::string(link->GetBOProbePropertyName().GetString()), "BOProbe.LinkTransition_40");
    link->SetBOProbeAttribute("Amount");
    EXPECT_EQ(std::string(link->GetBOProbePropertyName().GetString()), "BOProbe.LinkTransition_40.Amount");
    link->SetBOProbeAttribute("");
    // Clearing the attribute also removes its dot, so the name is again just the kind and the UID.
    EXPECT_EQ(std::string(link->GetBOProbePropertyName().GetString()), "BOProbe.LinkTransition_40");
    CGUIProperty* pProperty = link->GetBOProbeProperty();
    EXPECT_EQ(std::string(pProperty->m_strType.GetString()), "Boolean");
    EXPECT_EQ(pProperty->m_possibleValues.GetSize(), 2);
    link->SetBOProbe(false);
    link->PlaceBOProbeMarker();
    // A marker once made is kept and only hidden when the probe is turned off, whereas a link that
    // never had a probe has a null marker.
    EXPECT_FALSE(link->GetProbeMarker()->IsVisible());
}

} // namespace
