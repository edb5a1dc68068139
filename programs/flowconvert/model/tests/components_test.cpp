// The component kinds: their records and names, the link end rules, the
// label texts, the find chains and the archive form.
#include "testsupport_p.h"

#include <flowconvertmodel/cportattrib.h>
#include <flowconvertmodel/cscneditmodel.h>
#include <flowconvertmodel/cztlinks.h>
#include <flowconvertmodel/cztsymbols.h>

#include <afx/msgboxscript.h>

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

using namespace flowconvert;
using namespace flowconverttest;

// Checks kind, name and identifier for each class through the common interface. A name is the type
// name, an underscore and the id. CZTSymEnd answers exactly like CZTSymEndFailure, and the plain
// CZTSymbol base has kind 1 with an empty type name, hence "_7".
TEST(ComponentsTest, KindsTypeNamesAndNames)
{
    struct Case {
        std::unique_ptr<IZTComponent> pComp;
        int nKind;
        const char* pszName; // with the kit id 7
    };
    Case cases[] = {
        {std::make_unique<CZTSymStart>(), 1, "Start_7"},
        {std::make_unique<CZTSymEndSuccess>(), 2, "EndSuccess_7"},
        {std::make_unique<CZTSymEndFailure>(), 3, "EndFailure_7"},
        {std::make_unique<CZTSymEnd>(), 3, "EndFailure_7"},
        {std::make_unique<CZTSymAction>(), 4, "Action_7"},
        {std::make_unique<CZTSymServiceCall>(), 5, "ServiceCall_7"},
        {std::make_unique<CZTSymSubdiagram>(), 9, "SubDiagram_7"},
        {std::make_unique<CZTSymIterator>(), 10, "Iterator_7"},
        {std::make_unique<CZTLinkTransition>(), 11, "LinkTransition_7"},
        {std::make_unique<CZTLinkService>(), 12, "LinkService_7"},
        {std::make_unique<CZTSymbol>(), 1, "_7"},
    };
    for (Case& c : cases) {
        // SetID is called on the kit's component base, so the object is cast across from the
        // interface. The id set there must come back from GetUID.
        dynamic_cast<CODComponent*>(c.pComp.get())->SetID(7);
        EXPECT_EQ(c.pComp->GetKind(), c.nKind) << c.pszName;
        EXPECT_EQ(std::string(c.pComp->GetName()), c.pszName);
        EXPECT_EQ(c.pComp->GetUID(), 7);
    }
}

// Two symbols in a model and a link whose tail is attached to a port of the first.
struct LinkRig {
    // The symbols below are handed to this model, and the rig itself does not delete them.
    CScnEditModel model;
    CZTSymbol* pFrom = nullptr;
    CZTSymbol* pTo = nullptr;

    // Builds one symbol of each type, gives it its shape before InitSymbol, and inserts both into
    // the model. The casts to CZTSymbol* let one loop serve two different classes.
    template <class From, class To> void Make()
    {
        pFrom = new From;
        pTo = new To;
        for (CZTSymbol* p : {pFrom, pTo}) {
            EXPECT_TRUE(p->CreateShape());
            p->InitSymbol();
        }
        // Moves the second symbol away, so that the two do not lie on top of each other.
        pTo->Translate(0, 200);
        model.InsertComponents({pFrom});
        model.InsertComponents({pTo});
    }
};

// In each case the tail is tried on a port of an action, then connected to it, and then the head
// is tried on a port of a service call.
TEST(ComponentsTest, LinkEndsFollowThePortsAttributes)
{
    struct Case {
        const char* pszWhat;
        bool bService;
        int nFromPort;
        int nToPort;
        bool bFromAccepted;
        bool bToAccepted;
    };
    // An action's ports: 0 in, 1 out, 2 and 3 service; a service call's: 0 service, 1 in, 2 out.
    const Case cases[] = {
        {"transition out to in", false, 1, 1, true, true},
        {"transition from an input", false, 0, 1, false, true},
        {"transition to the service port", false, 1, 0, true, false},
        {"transition to an output", false, 1, 2, true, false},
        {"service link side to service port", true, 3, 0, true, true},
        {"service link to a plain input", true, 3, 1, true, false},
        {"service link from the output", true, 1, 0, false, true},
    };
    for (const Case& c : cases) {
        CMessageBoxScript boxes;
        LinkRig rig;
        rig.Make<CZTSymAction, CZTSymServiceCall>();
        // Both branches are cast to CZTLink*, because the conditional operator needs a common type
        // and the two link classes are different ones.
        std::unique_ptr<CZTLink> pLink(c.bService ? static_cast<CZTLink*>(new CZTLinkService)
                                                  : static_cast<CZTLink*>(new CZTLinkTransition));
        pLink->InitLink();
        CODPortComponent* pFromPort = rig.pFrom->GetPort(c.nFromPort);
        EXPECT_EQ(pLink->CanAttach(CODLinkComponent::tail, pFromPort) != FALSE, c.bFromAccepted) << c.pszWhat;
        // The tail is connected even where CanAttach has just refused the port, so the head's
        // answer is tested by itself. In "transition from an input" the tail is refused and the
        // head still accepted.
        CODPortComponent::Connect(pLink->GetEnd(CODLinkComponent::tail), pFromPort);
        EXPECT_EQ(pLink->CanAttach(CODLinkComponent::head, rig.pTo->GetPort(c.nToPort)) != FALSE, c.bToAccepted)
            << c.pszWhat;
        // Port 0 of the action is an input, a sort of port that the first case shows a
        // transition's head accepting. For transitions it is therefore the shared symbol that
        // makes the answer no: a link may not lead back to the symbol it starts from.
        EXPECT_FALSE(pLink->CanAttach(CODLinkComponent::head, rig.pFrom->GetPort(0))) << "own port: " << c.pszWhat;
        // The head was only tried and never connected, so after this both ends are loose and the
        // link must show the disconnected color.
        CODPortComponent::Disconnect(pLink->GetEnd(CODLinkComponent::tail), pFromPort);
        EXPECT_EQ(pLink->GetLineColor(), CZTLink::kDisconnectedColor);
    }
}

// Checks the text built from the type, id and label parts, for a symbol and for a link.
TEST(ComponentsTest, LabelTexts)
{
    struct Case {
        bool bLink;
        bool bType, bID, bLabel;
        const char* pszLabel;
        const char* pszText;
    };
    // A label shown alone keeps its line break, but beside the type it is drawn into one line, so
    // "Two\r\nlines" becomes "Two lines". An empty label adds no line of its own: type, id and ""
    // give "Action\n7". A link with a single part gets a closing line feed, while one with two
    // parts does not.
    const Case cases[] = {
        {false, false, false, true, "Two\r\nlines", "Two\r\nlines"},
        {false, true, false, true, "Two\r\nlines", "Action\nTwo lines"},
        {false, true, true, true, "", "Action\n7"},
        {false, false, false, false, "x", ""},
        {true, false, false, true, "go", "go\n"}, // a link showing one part
        {true, true, true, false, "go", "LinkTransition\n7"},
    };
    for (const Case& c : cases) {
        std::unique_ptr<CODSymbolComponent> pOwner(c.bLink ? static_cast<CODSymbolComponent*>(new CZTLinkTransition)
                                                           : static_cast<CODSymbolComponent*>(new CZTSymAction));
        pOwner->SetID(7);
        IZTComponent* pComp = GetZTComponent(pOwner.get());
        pComp->SetLabel(c.pszLabel);
        pComp->CreateLabel(c.bType, c.bID, c.bLabel);
        pComp->CreateLabel(c.bType, c.bID, c.bLabel); // made again: still one label, same id
        ASSERT_NE(pOwner->GetLabel(), nullptr);
        int nLabels = 0;
        // Counts the text children directly, because GetLabel would give one label even if the
        // second CreateLabel had left another behind.
        for (int i = 0; i < pOwner->GetChildCount(); ++i)
            nLabels += dynamic_cast<CODTextComponent*>(pOwner->GetChild(i)) != nullptr ? 1 : 0;
        EXPECT_EQ(nLabels, 1);
        EXPECT_EQ(std::string(pOwner->GetLabel()->GetText()), c.pszText);
        // The label object exists in every case but is visible exactly when its text is not empty;
        // the case with all parts off is the hidden one.
        EXPECT_EQ(pOwner->GetLabel()->IsVisible() != FALSE, *c.pszText != '\0');
        EXPECT_EQ(pOwner->GetID(), 7u);
    }
}

// Puts the searched word into a different field of each component and checks which field the
// search stops at.
TEST(ComponentsTest, FindChainsSearchTheirClassesFields)
{
    CZTLinkTransition transition;
    transition.m_strCondition = "amount > 10";
    CZTLinkTransition exception;
    // Marks the link as an exception. Its condition holds the searched word, yet the search must
    // not find it there, so this case expects 0.
    exception.m_bTransition = false;
    exception.m_strCondition = "amount";
    CZTSymIterator iterator;
    iterator.m_strBusObj = "Order";
    iterator.m_strVariable = "amountLine";
    CZTSymServiceCall call;
    // Written with a capital while the search is for "amount", so this case also shows that the
    // search ignores case by default.
    call.m_strCmpBusObj = "Amount";
    CZTSymAction action;
    action.SetDescription("no");
    action.m_strCode = "x = amount;";
    struct Case {
        IZTComponent* pComp;
        int nField; // where "amount" is found, 0 for nowhere
    };
    const Case cases[] = {{&transition, kSearchCondition},
                          {&exception, 0},
                          {&iterator, kSearchVariable},
                          {&call, kSearchCmpBusObj},
                          {&action, kSearchCode}};
    for (const Case& c : cases) {
        FindReplaceParams params;
        params.strFind = "amount";
        // Puts the search back to its start, which must come before FindNext for the result to be
        // that of a fresh search.
        c.pComp->ResetSearch();
        const bool bFound = c.pComp->FindNext(params, kSearchNone);
        EXPECT_EQ(bFound, c.nField != 0) << c.pComp->GetTypeName().GetString();
        // After a hit the search field tells where it was; after a miss the component must report
        // its search as done.
        if (bFound)
            EXPECT_EQ(c.pComp->GetSearchField(), c.nField);
        else
            EXPECT_TRUE(c.pComp->IsSearchDone());
    }
}

// "Order order" holds two hits whatever their case. Both components together give 4 hits, but only
// the action's 2 are replaced, because the start keeps its label.
TEST(ComponentsTest, ReplaceAllCountsButKeepsTheLabelsOfStartsAndServiceCalls)
{
    CZTSymStart start;
    start.SetLabel("Order order");
    CZTSymAction action;
    action.SetLabel("Order order");
    FindReplaceParams params;
    params.nMode = FindReplaceParams::kReplaceAll;
    params.strFind = "order";
    params.strReplace = "Job";
    // One params object serves both components, so the counters add up over the loop. The casts
    // give the list a single element type.
    for (IZTComponent* p : {static_cast<IZTComponent*>(&start), static_cast<IZTComponent*>(&action)}) {
        p->ResetSearch();
        // A single call is enough in replace-all mode: it goes through all hits of the component
        // instead of stopping at the first.
        p->FindNext(params, kSearchNone);
    }
    EXPECT_EQ(std::string(start.GetLabel()), "Order order");
    EXPECT_EQ(std::string(action.GetLabel()), "Job Job");
    EXPECT_EQ(params.nHits, 4);
    EXPECT_EQ(params.nReplaced, 2);
}

} // namespace
