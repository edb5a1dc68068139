// Action objects and after images.
#include "aktestsupport.h"

#include <adapterkit/businessobject.h>
#include <adapterkit/busobjcontainer.h>
#include <adapterkit/busobjspecdirectory.h>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {
// Builds a small parent and child pair, AHead with a list of ALine objects, and renders the lines
// as text so that a test can check order, verbs and quantities in one comparison.
class ActionObjectTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        aktest::makeSpec("ALine", {{"Id", 5, "String", true}, {"Qty", 2, "Integer"}, {"Tail", 5, "String"}});
        aktest::makeSpec("AHead", {{"Id", 5, "String", true},
                                   {"Note", 5, "String"},
                                   {"Lines", 0, "ALine", false, "n"},
                                   {"Tail", 5, "String"}});
    }

    // Leaves Qty and the verb unset when they are null, which the tests use to see what the
    // library fills in. The raw pointer is meant to be passed to head, which stores it in the
    // parent.
    static BusinessObject* line(const char* id, const char* qty = nullptr, const char* verb = nullptr)
    {
        auto* bo = new BusinessObject("ALine");
        bo->setAttrValue("Id", aktest::chars(id), 5);
        if (qty)
            bo->setAttrValue("Qty", aktest::chars(qty), 2);
        if (verb)
            bo->setVerb(verb);
        return bo;
    }

    static std::unique_ptr<BusinessObject> head(const char* id, const std::vector<BusinessObject*>& lines)
    {
        auto bo = std::make_unique<BusinessObject>("AHead");
        bo->setAttrValue("Id", aktest::chars(id), 5);
        // Setting Lines again adds a further child instead of replacing the last one. With an
        // empty list the attribute is not set at all.
        for (BusinessObject* l : lines)
            bo->setAttrValue("Lines", l, 0);
        return bo;
    }

    // "Id:Verb" of each line, in order.
    static std::string verbs(BusinessObject* bo)
    {
        std::string out;
        auto* c = static_cast<BusObjContainer*>(bo->getAttrValue("Lines"));
        // The null check covers a head without a container, which gives an empty text. A missing
        // verb shows as "-", a missing Qty drops the slash part, and every item ends in a space,
        // as in "B:Retrieve/2 ".
        for (int i = 0; c && i < c->getObjectCount(); ++i) {
            BusinessObject* l = c->getObject(i);
            out += std::string(static_cast<const char*>(l->getAttrValue("Id"))) + ":" +
                   (l->getVerb() ? l->getVerb() : "-") +
                   (l->getAttrValue("Qty") ? std::string("/") + static_cast<const char*>(l->getAttrValue("Qty")) : "") +
                   " ";
        }
        return out;
    }
};
} // namespace

// H1 and H2 differ in Id, so the comparison must stop at the head: A gets no verb and B is not
// carried over as a delete.
TEST_F(ActionObjectTest, DifferentKeysChangeNothing)
{
    auto now = head("H1", {line("A")});
    auto old = head("H2", {line("B")});
    now->createActionObject(old.get());
    EXPECT_EQ(verbs(now.get()), "A:- ");
}

// Lines are matched by Id: A is only in the new image, B in both, and C only in the old one, so C
// is added at the end with "Delete".
TEST_F(ActionObjectTest, NewAgainstOldImage)
{
    auto now = head("H", {line("A"), line("B")});
    auto old = head("H", {line("B"), line("C")});
    now->createActionObject(old.get());
    EXPECT_EQ(verbs(now.get()), "A:Create B:Update C:Delete ");
    auto* lines = static_cast<BusObjContainer*>(now->getAttrValue("Lines"));
    // The added line must name the new head as its parent, not the old image it came from.
    EXPECT_EQ(lines->getObject(2)->getParent(), now.get());
}

TEST_F(ActionObjectTest, ReplacingComparison)
{
    auto now = head("H", {line("A"), line("B", "1")});
    auto old = head("H", {line("B", "2", "Retrieve"), line("C")});
    auto* mine = static_cast<BusObjContainer*>(now->getAttrValue("Lines"));
    // Here the verbs run the other way round from createActionObject: A, held only by the
    // container itself, gets "Delete", and C, held only by the other one, gets "Create".
    mine->cmpToFigureOutDeletes(static_cast<BusObjContainer*>(old->getAttrValue("Lines")), now.get(), true);
    // B is replaced by a clone of the old B, with the old B's verb and values.
    EXPECT_EQ(verbs(now.get()), "A:Delete B:Retrieve/2 C:Create ");
}

// The new head has no Lines value to begin with, so the call has to supply the container as well
// as the two deleted lines.
TEST_F(ActionObjectTest, OnlyTheOldImageHoldsChildren)
{
    auto now = head("H", {});
    auto old = head("H", {line("X"), line("Y")});
    now->createActionObject(old.get());
    EXPECT_EQ(verbs(now.get()), "X:Delete Y:Delete ");
}

TEST_F(ActionObjectTest, AfterImageFromDelta)
{
    auto current = head("H", {line("A", "1"), line("B", "2"), line("C", "3")});
    auto delta = head("H", {line("B", nullptr, "Delete"), line("A", "5"), line("D", "4", "Create"), line("E", "6")});
    // The delta flag is set separately on the head, on its container and on single lines. Index 1
    // is line A, because B was put in first.
    delta->setDelta(true);
    static_cast<BusObjContainer*>(delta->getAttrValue("Lines"))->setDelta(true);
    static_cast<BusObjContainer*>(delta->getAttrValue("Lines"))->getObject(1)->setDelta(true);
    delta->setAttrValue("Note", aktest::chars("changed"), 5);
    EXPECT_EQ(current->createAfterImageFromDelta(delta.get()), 0);
    // Neither head was given a verb, so "Update" comes from the call itself.
    EXPECT_STREQ(current->getVerb(), "Update");
    EXPECT_STREQ(static_cast<const char*>(current->getAttrValue("Note")), "changed");
    // B removed, A merged, C kept, D and E appended with "Create".
    EXPECT_EQ(verbs(current.get()), "A:Update/5 C:-/3 D:Create/4 E:Create/6 ");
}

// Only the head is flagged as a delta. Its unflagged container counts as the complete list, so A
// and B disappear and C arrives without a verb.
TEST_F(ActionObjectTest, FullImageDeltaContainerReplacesChildren)
{
    auto current = head("H", {line("A", "1"), line("B", "2")});
    auto delta = head("H", {line("C", "9")});
    delta->setDelta(true);
    current->createAfterImageFromDelta(delta.get());
    EXPECT_EQ(verbs(current.get()), "C:-/9 ");
}

// The container is flagged this time, so B, which the delta does not mention, stays with no verb.
// A takes Qty 7 and "Update", and N, unknown to the current object, becomes a "Create".
TEST_F(ActionObjectTest, ActionObjectFromDelta)
{
    auto current = head("H", {line("A", "1"), line("B", "2")});
    auto delta = head("H", {line("A", "7"), line("N", "1")});
    delta->setDelta(true);
    auto* dc = static_cast<BusObjContainer*>(delta->getAttrValue("Lines"));
    dc->setDelta(true);
    dc->getObject(0)->setDelta(true);
    EXPECT_EQ(current->createActionObjectFromDelta(delta.get()), 0);
    EXPECT_EQ(verbs(current.get()), "A:Update/7 B:-/2 N:Create/1 ");

    // A head with Id "Other" instead of "H" is refused with -1, where the matching one above
    // returned 0.
    auto other = head("Other", {});
    EXPECT_EQ(current->createActionObjectFromDelta(other.get()), -1);
}
