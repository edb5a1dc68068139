// The model without windows: symbols from drawing resources, connections
// and links that follow, the command history, the archive form and the
// refusal of streams it cannot trust.
#include "diagramtestutil.h"

#include <diagramkit/odcommand.h>
#include <diagramkit/odcontroller.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <string>

// Checks the diagram model by looking at its objects and by comparing archived bytes. Symbols come
// from MakeBox and go in through the model's Do, so insertions, moves, groups and deletions pass
// through the command history; Join ties two placed symbols with a link. Bytes gives the archive
// form of a model, and two equal byte strings stand for two equal states in the history and
// archive tests. Fill builds the one mixed model which the archive tests reload, filter by class
// and damage. A test that needs a model builds its own, so the order of the tests does not matter.
IMPLEMENT_DYNCREATE(CTestPortData, CObject)
IMPLEMENT_SERIAL(CTestSymbol, CODSymbolComponent, 1)

namespace {

// Both symbols must have their ports already, because the outer vertices are taken from the port
// centres. The ends are attached before the insertion, so the command receives a link that is
// complete, and undoing it takes the link and its connections out in one step.
CODLinkComponent* Join(CODModel& m, CODSymbolComponent* a, int pa, CODSymbolComponent* b, int pb)
{
    auto* link = new CODLinkComponent;
    // Three vertices: the inner one at (150, 300) belongs to no port, which lets the tests tell
    // vertices that follow a symbol from those that stay.
    link->SetVertices({a->GetPort(pa)->GetCenter(), CPoint(150, 300), b->GetPort(pb)->GetCenter()});
    link->AttachEnd(CODLinkComponent::tail, a->GetPort(pa));
    link->AttachEnd(CODLinkComponent::head, b->GetPort(pb));
    // EXPECT and not ASSERT: a failing ASSERT returns without a value, which does not compile in a
    // function that returns a pointer.
    EXPECT_TRUE(m.Do(new CODInsertCommand(&m, {link})));
    return link;
}

TEST(DiagramSymbols, DrawingFromResourceHasNamedChildrenGroupsOrderedPortsAndType)
{
    // This box never enters a model, so no command or model takes it over and the test has to free
    // it.
    std::unique_ptr<CTestSymbol> s(MakeBox(0, 0));
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->GetType(), CString("Box"));
    ASSERT_NE(s->FindChild("deco"), nullptr);
    EXPECT_TRUE(s->FindChild("deco")->IsGroup());
    EXPECT_NE(dynamic_cast<CODLineComponent*>(s->FindChild("tick")), nullptr); // inside the group
    ASSERT_EQ(s->GetPortCount(), 2);
    EXPECT_EQ(s->GetPort(0)->GetName(), CString("in"));
    EXPECT_EQ(s->GetPort(1)->GetCenter(), CPoint(80, 20));
    // The user object is made from the class named on the port's line in the drawing. The first
    // port names one and the second does not, so the second has to answer null.
    EXPECT_NE(dynamic_cast<CTestPortData*>(s->GetPort(0)->GetUserObject()), nullptr);
    EXPECT_EQ(s->GetPort(1)->GetUserObject(), nullptr);
    ASSERT_NE(s->GetLabel(), nullptr);
    EXPECT_EQ(s->GetLabel()->GetText(), CString("Box"));
    EXPECT_EQ(s->GetFillColor(), 0xFFFFFFu); // the symbol's own default; the body has its colour
    EXPECT_EQ(static_cast<CODRectComponent*>(s->FindChild("body"))->GetFillColor(), 0xCCFFFFu);

    // A drawing that does not close its group, an unknown id, a bad user class.
    CODSymbolComponent other;
    EXPECT_FALSE(other.Create(IDR_SYMBOL_BAD));
    EXPECT_FALSE(other.Create(999));
    const char bad[] = "rect r 0 0 10 10\nport p 1 1 CNoSuchClass\n";
    // The length leaves out the terminating zero, so the parser sees just the two lines of text.
    EXPECT_FALSE(other.CreateFromText(bad, sizeof bad - 1));
    // The last text begins with a valid rectangle before its bad port line. A count of zero shows
    // that a failure part way leaves none of the children read so far.
    EXPECT_EQ(other.GetChildCount(), 0);
}

TEST(DiagramLinks, LinkJoinsPortsFollowsMovesAndARefusingPortLeavesTheEndFree)
{
    CODModel m;
    CTestSymbol* a = MakeBox(100, 100);
    CTestSymbol* b = MakeBox(300, 100);
    CTestSymbol* c = MakeBox(100, 400);
    // Set before the insertion and before any link comes near, so that c turns down each
    // connection offered to it in this test.
    c->m_refuse = TRUE;
    ASSERT_TRUE(m.Do(new CODInsertCommand(&m, {a, b, c})));
    CODLinkComponent* link = Join(m, a, 1, b, 0);
    EXPECT_EQ(link->GetSourcePort(), a->GetPort(1));
    EXPECT_EQ(link->GetTargetPort(), b->GetPort(0));
    EXPECT_EQ(link->GetSourceSymbol(), a);
    EXPECT_EQ(link->GetTargetSymbol(), b);
    // One connection is counted although the link was first attached and then inserted: the
    // insertion does not report the same connection to the symbol again.
    EXPECT_EQ(a->m_connects, 1);
    EXPECT_EQ(a->GetLinks(), std::vector<CODLinkComponent*>{link});

    ASSERT_TRUE(m.Do(new CODMoveCommand(&m, {a}, CSize(0, 50))));
    // The right port lies at (80, 20) inside the box. With the box at (100, 100) and moved by (0,
    // 50) that makes (180, 170), and the tail vertex has to be there without a command of its own.
    EXPECT_EQ(link->GetVertex(0), CPoint(180, 170));
    EXPECT_EQ(link->GetVertex(1), CPoint(150, 300)); // inner vertices stay
    EXPECT_EQ(link->GetVertex(2), b->GetPort(0)->GetCenter());

    // Moving the head onto the refusing symbol: the end stays free where it was put.
    const CPoint onC = c->GetPort(0)->GetCenter();
    // The command succeeds even though the connection is refused. A refusal decides only whether
    // the end is joined, not whether it moves, so the step stays in the history and can be undone.
    ASSERT_TRUE(m.Do(new CODMovePortCommand(&m, link->GetHeadPort(), onC, c->GetPort(0))));
    EXPECT_EQ(link->GetTargetPort(), nullptr);
    EXPECT_EQ(link->GetVertex(2), onC);
    EXPECT_EQ(c->GetPort(0)->GetConnectionCount(), 0);
    // Undone, it is back on b.
    ASSERT_TRUE(m.Undo());
    EXPECT_EQ(link->GetTargetPort(), b->GetPort(0));

    // A link's label sits over the middle of its route and follows it.
    CODTextComponent* label = link->SetLabelText("flow");
    // Taken while the head is back on b. The undo further down must bring the label to exactly
    // this point, so nothing that changes the route may come between.
    const CPoint before = label->GetRect().CenterPoint();
    ASSERT_TRUE(m.Do(new CODMoveCommand(&m, {a}, CSize(0, -40))));
    const CPoint mid = link->GetRouteMiddle();
    EXPECT_EQ(label->GetRect().CenterPoint().x, mid.x);
    // The label's bottom edge is compared, not its centre: y grows downwards, so a smaller value
    // means that the whole label is above the line.
    EXPECT_LT(label->GetRect().bottom, mid.y);
    EXPECT_NE(label->GetRect().CenterPoint(), before);
    ASSERT_TRUE(m.Undo());
    EXPECT_EQ(label->GetRect().CenterPoint(), before);

    // Orthogonal routing puts an elbow between points that are not aligned.
    link->SetOrthogonal(TRUE);
    const std::vector<CPoint> route = link->GetRoute();
    // Neighbouring points must share x or y. The number printed on failure is that of the
    // segment's second point.
    for (size_t i = 1; i < route.size(); ++i)
        EXPECT_TRUE(route[i].x == route[i - 1].x || route[i].y == route[i - 1].y) << i;
}

TEST(DiagramHistory, ThreeUndosAndRedosGiveEachStateBack)
{
    CODModel m;
    // Entry 0 is the empty model and entry n the model after n commands, so an undo from state i
    // has to give entry i - 1. Each push must directly follow its command or the numbers shift.
    std::vector<std::vector<BYTE>> states{Bytes(m)};
    CTestSymbol* a = MakeBox(100, 100);
    CTestSymbol* b = MakeBox(300, 100);
    ASSERT_TRUE(m.Do(new CODInsertCommand(&m, {a, b})));
    states.push_back(Bytes(m));
    CODLinkComponent* link = Join(m, a, 1, b, 0);
    states.push_back(Bytes(m));
    ASSERT_TRUE(m.Do(new CODMoveCommand(&m, {b}, CSize(40, 60))));
    states.push_back(Bytes(m));
    EXPECT_EQ(m.GetUndoCommand()->GetTypeCode(), CODCommand::move);

    for (int i = 3; i > 0; --i) {
        ASSERT_TRUE(m.Undo());
        EXPECT_EQ(Bytes(m), states[static_cast<size_t>(i - 1)]) << "after undo to state " << i - 1;
    }
    // Three commands were run, so a fourth undo has nothing to take back and must say so instead
    // of changing the model.
    EXPECT_FALSE(m.Undo());
    for (int i = 1; i <= 3; ++i) {
        ASSERT_TRUE(m.Redo());
        EXPECT_EQ(Bytes(m), states[static_cast<size_t>(i)]) << "after redo to state " << i;
    }
    // The pointers from before the undos are used again here. The history brings back the same
    // objects and does not build new ones, and code that holds on to a component across undo and
    // redo relies on that.
    EXPECT_EQ(link->GetTargetPort(), b->GetPort(0));
    EXPECT_EQ(link->GetVertex(2), b->GetPort(0)->GetCenter());

    // Deleting a symbol parts its link; undone, the link is joined again.
    ASSERT_TRUE(m.Do(new CODDeleteCommand(&m, {a})));
    EXPECT_EQ(link->GetSourcePort(), nullptr);
    EXPECT_EQ(link->GetSourceSymbol(), nullptr);
    EXPECT_EQ(m.GetUndoCommand()->GetTypeCode(), CODCommand::remove);
    ASSERT_TRUE(m.Undo());
    EXPECT_EQ(link->GetSourcePort(), a->GetPort(1));
    // The symbol returns to its old place in the drawing order, index 0, and not to the end of the
    // list, and it is found again under its old id.
    EXPECT_EQ(m.GetComponent(0), a);
    EXPECT_EQ(m.FindByID(a->GetID()), a);

    // With recording off a command runs but is not kept.
    m.SetRecording(FALSE);
    // Kept to compare by identity: the command on top must be the very same object after the
    // unrecorded move.
    CODCommand* last = m.GetUndoCommand();
    ASSERT_TRUE(m.Do(new CODMoveCommand(&m, {a}, CSize(5, 5))));
    EXPECT_EQ(m.GetUndoCommand(), last);
    // A deletion not kept frees the symbol at once, and the history that
    // still names it goes with it.
    const DWORD idB = b->GetID();
    ASSERT_TRUE(m.Do(new CODDeleteCommand(&m, {b})));
    EXPECT_FALSE(m.CanUndo());
    EXPECT_EQ(m.FindByID(idB), nullptr);
    EXPECT_EQ(link->GetTargetPort(), nullptr);
}

TEST(DiagramHistory, GroupsAreWalkedInPlaceAndUngroupRestoresTheOrder)
{
    CODModel m;
    CTestSymbol* a = MakeBox(0, 0);
    CTestSymbol* b = MakeBox(100, 0);
    CTestSymbol* c = MakeBox(200, 0);
    ASSERT_TRUE(m.Do(new CODInsertCommand(&m, {a, b, c})));
    auto* g = new CODGroupCommand(&m, {a, c});
    // A reference of the test's own keeps the command alive while the test holds the pointer; the
    // Release further down balances it. The history keeps its own hold, so the undo after the
    // Release still works.
    g->AddRef();
    ASSERT_TRUE(m.Do(g));
    ASSERT_EQ(m.GetComponentCount(), 2);
    // The group takes the place of its first member. From a, b, c the grouping of a and c leaves
    // the group at 0 and b at 1.
    EXPECT_TRUE(m.GetComponent(0)->IsGroup());
    std::vector<CODComponent*> walked;
    m.ForEach([&](CODComponent* x) {
        walked.push_back(x);
        return true;
    });
    // The walk hands out a group's members in place of the group, so c comes before b although b
    // was inserted earlier. The group itself is not passed to the callback.
    EXPECT_EQ(walked, (std::vector<CODComponent*>{a, c, b}));
    EXPECT_EQ(m.FindByID(c->GetID()), c);
    // The id table holds each component and its parts once, under its id.
    size_t nEntries = 0;
    bool bAllFound = true;
    // Unlike ForEach, the table also lists groups and the parts inside symbols. Each entry is
    // checked both ways: the component carries the id it is filed under, and a lookup of that id
    // gives the same component.
    m.ForEachID([&](DWORD id, CODComponent* x) {
        ++nEntries;
        bAllFound = bAllFound && x != nullptr && x->GetID() == id && m.FindByID(id) == x;
    });
    size_t nComponents = 0;
    // Counts a component and then everything below it. The lambda calls itself, so it needs a
    // named std::function that it can capture by reference.
    std::function<void(CODComponent*)> count = [&](CODComponent* x) {
        ++nComponents;
        for (int i = 0; i < x->GetChildCount(); ++i)
            count(x->GetChild(i));
    };
    for (int i = 0; i < m.GetComponentCount(); ++i)
        count(m.GetComponent(i));
    EXPECT_TRUE(bAllFound);
    // Together with the check of each entry this rules out both a part missing from the table and
    // a stale entry left in it.
    EXPECT_EQ(nEntries, nComponents);
    g->Release();
    ASSERT_TRUE(m.Undo());
    EXPECT_EQ(m.GetComponent(0), a);
    EXPECT_EQ(m.GetComponent(1), b);
    // c was at index 2 before it joined a at the front. Undoing has to remember each member's old
    // index, since simply unpacking the group in place would give a, c, b.
    EXPECT_EQ(m.GetComponent(2), c);
}

// A model with every kind of component.
void Fill(CODModel& m)
{
    m.SetSize(CSize(1700, 1100));
    CODModel::PageSetup setup;
    setup.left = setup.right = 250; // a quarter inch each side
    EXPECT_TRUE(m.SetPageSetup(setup));
    // There are 100 units to the inch and margins count thousandths, so two margins of 250 take 50
    // units from a page 850 wide and leave 800.
    EXPECT_EQ(m.GetPageSize(), CSize(800, 1100));
    setup.left = 9000;
    // A left margin of nine inches leaves no room on the page. The refused setup must not be half
    // applied: the reload test still finds three pages across, which depends on the width of 800.
    EXPECT_FALSE(m.SetPageSetup(setup));
    m.SetBackgroundColor(0xEEDDCC);
    CTestSymbol* a = MakeBox(100, 100);
    CTestSymbol* b = MakeBox(400, 200);
    a->SetLabelText("First");
    auto* text = new CODTextComponent("Free text", CRect(500, 500, 600, 520));
    CODFont font;
    font.m_face = "Serif";
    font.m_pointSize = 14;
    font.m_weight = 700;
    font.m_strikeOut = true;
    font.m_height = -19;
    font.m_color = 0x2010C8;
    text->SetFont(font);
    m.Do(
        new CODInsertCommand(&m, {a, b, text, new CODRectComponent(CRect(10, 10, 50, 50), CODRectComponent::ellipse)}));
    CODLinkComponent* link = Join(m, a, 1, b, 0);
    link->SetOrthogonal(TRUE);
    link->SetArrow(CODLinkComponent::tail, CODLinkComponent::arrowCircle);
    link->SetLabelText("go");
    // Grouped last, so the link's target symbol ends up inside a group and the archive has to
    // restore a connection that crosses the group's border.
    m.Do(new CODGroupCommand(&m, {b, text}));
}

TEST(DiagramArchive, AnArchivedModelReloadsEqual)
{
    CODModel m;
    Fill(m);
    const std::vector<BYTE> bytes = Bytes(m);
    CODModel back;
    ASSERT_TRUE(back.LoadFromBytes(bytes.data(), bytes.size()));
    // Saving the reloaded model again compares all that the archive holds at once. It cannot
    // notice a value that is never written, which is why single values are checked as well.
    EXPECT_EQ(Bytes(back), bytes);
    EXPECT_EQ(back.GetSize(), CSize(1700, 1100));
    // The width of 1700 over pages of 800 is a little more than two, and a started page counts:
    // three.
    EXPECT_EQ(back.GetPagesAcross(), 3);
    EXPECT_EQ(back.GetPageSetup().right, 250);
    EXPECT_EQ(back.GetBackgroundColor(), 0xEEDDCCu);
    // The connections are there again, as objects.
    CODLinkComponent* link = nullptr;
    // Returning false ends the walk. It must end at the first hit, as the next component would
    // otherwise overwrite the pointer with null.
    back.ForEach([&](CODComponent* c) {
        link = dynamic_cast<CODLinkComponent*>(c);
        return link == nullptr;
    });
    ASSERT_NE(link, nullptr);
    ASSERT_NE(link->GetSourcePort(), nullptr);
    ASSERT_NE(link->GetTargetPort(), nullptr);
    EXPECT_NE(dynamic_cast<CTestSymbol*>(link->GetSourcePort()->GetOwner()), nullptr);
    EXPECT_TRUE(link->IsOrthogonal());
    EXPECT_EQ(link->GetLabel()->GetText(), CString("go"));
    EXPECT_FALSE(back.IsModified());
    // The free text's font whole, and its colour the text's while it has
    // no line colour of its own.
    CODTextComponent* text = nullptr;
    // Labels are text components too and have to be passed over. The free text sits in the group
    // made by Fill and is reached because the walk goes through groups.
    back.ForEach([&](CODComponent* c) {
        auto* t = dynamic_cast<CODTextComponent*>(c);
        if (t != nullptr && !t->IsLabel())
            text = t;
        return text == nullptr;
    });
    ASSERT_NE(text, nullptr);
    const CODFont font = text->GetFont();
    EXPECT_EQ(font.m_face, CString("Serif"));
    EXPECT_EQ(font.m_weight, 700);
    EXPECT_TRUE(font.m_strikeOut);
    EXPECT_EQ(font.m_height, -19);
    EXPECT_EQ(font.m_color, 0x2010C8u);
    EXPECT_EQ(text->GetTextColor(), 0x2010C8u);
    // From here on the text has a line colour, and that one wins over the font's.
    text->SetLineColor(0x0000FF);
    EXPECT_EQ(text->GetTextColor(), 0x0000FFu);
}

TEST(DiagramArchive, AnAllowListDecidesWhichClassesAreRead)
{
    CODModel m;
    Fill(m);
    const std::vector<BYTE> bytes = Bytes(m);
    std::vector<CRuntimeClass*> kit{RUNTIME_CLASS(CODComponent),     RUNTIME_CLASS(CODRectComponent),
                                    RUNTIME_CLASS(CODLineComponent), RUNTIME_CLASS(CODTextComponent),
                                    RUNTIME_CLASS(CODPortComponent), RUNTIME_CLASS(CODSymbolComponent),
                                    RUNTIME_CLASS(CODLinkComponent)};
    {
        // The drawing's own symbol class is not listed: the stream is refused.
        CODClassAllowList list(kit);
        CODModel back;
        EXPECT_FALSE(back.LoadFromBytes(bytes.data(), bytes.size()));
        EXPECT_EQ(back.GetComponentCount(), 0);
    }
    kit.push_back(RUNTIME_CLASS(CTestSymbol));
    {
        CODClassAllowList list(kit);
        CODModel back;
        ASSERT_TRUE(back.LoadFromBytes(bytes.data(), bytes.size()));
        EXPECT_EQ(Bytes(back), bytes);
    }
    // Starts as true so that the call has to write it. Both lists are out of scope by now, and
    // Find reports that none is active, which is different from a class missing from an active
    // list.
    bool bActive = true;
    EXPECT_EQ(CODClassAllowList::Find("CTestSymbol", bActive), nullptr);
    EXPECT_FALSE(bActive);
}

TEST(DiagramArchive, StreamsItCannotTrustAreRefusedQuietly)
{
    CODModel m;
    Fill(m);
    const std::vector<BYTE> good = Bytes(m);
    // Works on a copy and overwrites in place, so the stream keeps its length and everything
    // behind the name keeps its position: CTestSymbol and CTestSymbXl both have 11 letters. A name
    // that is not found is reported, as the case would otherwise test the undamaged stream.
    auto rename = [&](const char* from, const char* to) {
        std::vector<BYTE> b = good;
        const std::string s(b.begin(), b.end());
        const size_t at = s.find(from);
        EXPECT_NE(at, std::string::npos) << from;
        if (at != std::string::npos)
            std::memcpy(b.data() + at, to, std::strlen(to));
        return b;
    };
    struct Case {
        const char* what;
        std::vector<BYTE> bytes;
    };
    std::vector<Case> cases = {
        {"unregistered class", rename("CTestSymbol", "CTestSymbXl")},
        {"a class that is no component", rename("CTestPortData", "CODViewport\0\0")},
        {"the model's own class inside", rename("CODRectComponent", "CODModel\0\0\0\0\0\0\0\0")},
        {"not a model", std::vector<BYTE>(good.begin() + 4, good.end())},
        {"empty", {}},
        {"garbage", std::vector<BYTE>(300, 0xFF)},
    };
    // The ellipse's rectangle (10, 10, 50, 50) with its left edge at the end of the int range.
    std::vector<BYTE> farOut = good;
    {
        // The four edges as they lie in the stream, left first, each a 32-bit number with its low
        // byte first. The bytes 00 00 00 80 written over the left edge make 0x80000000, the
        // smallest int, -2147483648.
        const BYTE rect[] = {10, 0, 0, 0, 10, 0, 0, 0, 50, 0, 0, 0, 50, 0, 0, 0};
        const auto at = std::search(farOut.begin(), farOut.end(), std::begin(rect), std::end(rect));
        EXPECT_NE(at, farOut.end());
        if (at != farOut.end())
            std::memcpy(&*at, "\x00\x00\x00\x80", 4);
    }
    cases.push_back({"a coordinate beyond the bound", farOut});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CODModel back;
        EXPECT_FALSE(back.LoadFromBytes(c.bytes.data(), c.bytes.size()));
        // Refusing is not enough: the target must also stay empty, with nothing left from the part
        // that was read before the error.
        EXPECT_EQ(back.GetComponentCount(), 0);
    }
    // Every cut of the stream fails cleanly.
    for (size_t n = 0; n < good.size(); n += 13) {
        CODModel back;
        EXPECT_FALSE(back.LoadFromBytes(good.data(), n)) << n;
        EXPECT_EQ(back.GetComponentCount(), 0);
    }
}

// A line width property beyond the drawable one is read as the widest, so
// the bounds grown by it stay within the int range.
TEST(DiagramArchive, ALineWidthBeyondTheWidestGrowsTheBoundsByTheWidest)
{
    CODRectComponent rect(CRect(0, 0, 10, 10), CODRectComponent::rectangle);
    rect.SetLineWidth(0x7FFFFFFF);
    EXPECT_EQ(rect.GetLineWidth(), 1000);
    // Half of the width of 1000 plus one makes 501 on each side: 0 - 501 = -501 and 10 + 501 =
    // 511. Grown by the number that was set, the edges would not fit an int.
    EXPECT_EQ(rect.GetBounds(), CRect(-501, -501, 511, 511));
    rect.SetLineWidth(-5);
    EXPECT_EQ(rect.GetLineWidth(), 0);
}

TEST(DiagramTransfer, PayloadsCarryDataAndGetNewIdsInTheirNewModel)
{
    CODModel m;
    CTestSymbol* a = MakeBox(100, 100);
    CTestSymbol* b = MakeBox(300, 100);
    m.Do(new CODInsertCommand(&m, {a, b}));
    CODLinkComponent* link = Join(m, a, 1, b, 0);
    // b is left out on purpose, so one end of the link has its symbol in the payload and the other
    // has not.
    const std::vector<BYTE> payload = CODController::MakePayload({a, link});
    CODComponentSet copy = CODController::ReadPayload(payload.data(), payload.size());
    ASSERT_EQ(copy.size(), 2u);
    // The originals are still in this model, so the copies need ids of their own before they go
    // in. The set keeps the order of the payload, symbol first and link second, and the casts
    // below rely on it.
    m.AssignNewIDs(copy);
    ASSERT_TRUE(m.Do(new CODInsertCommand(&m, copy)));
    EXPECT_NE(copy[0]->GetID(), a->GetID());
    EXPECT_NE(copy[1]->GetID(), link->GetID());
    auto* link2 = static_cast<CODLinkComponent*>(copy[1]);
    // The copied link starts at the copied symbol; its end whose symbol was not copied is free.
    EXPECT_EQ(link2->GetSourcePort(), static_cast<CODSymbolComponent*>(copy[0])->GetPort(1));
    EXPECT_EQ(link2->GetTargetPort(), nullptr);
    EXPECT_EQ(link->GetSourcePort(), a->GetPort(1));

    std::vector<BYTE> forged = payload;
    // The exclusive or with a value that is not zero changes the first byte whatever it was. A
    // damaged start and a payload cut in half both give an empty set, not a partial one.
    forged[0] ^= 0x55;
    EXPECT_TRUE(CODController::ReadPayload(forged.data(), forged.size()).empty());
    EXPECT_TRUE(CODController::ReadPayload(payload.data(), payload.size() / 2).empty());
}

} // namespace
