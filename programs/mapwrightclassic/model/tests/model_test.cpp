// The map model's tables: attribute paths and their parts, the expansion of
// child definitions and its guard against types that contain themselves,
// circular mappings, action texts and setVerb statements, the check of the
// mapping actions, temporary variables and breakpoints.
#include "modelfixture.h"

#include <mapwrightclassicmodel/actiontext.h>
#include <mapwrightclassicmodel/cdataflow.h>
#include <mapwrightclassicmodel/cnativemapdocument.h>
#include <mapwrightclassicmodel/dragpayload.h>
#include <mapwrightclassicmodel/modelstrings.h>

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>

using namespace mapwrightclassic;
using namespace mapwrightclassic::testing;

namespace {

// Customer { Name; Address[n] { City; Lines[n] { Text } } }
struct CustomerSlot {
    // The order of the members matters, as they are initialised from top to bottom and each one
    // uses a definition made above it. The plain pointers lead into the tree under def and are
    // good only as long as the slot lives.
    std::unique_ptr<CObjMapBODef> def = std::make_unique<CObjMapBODef>("Customer", SlotSource, nullptr, 4);
    CObjMapBODefAttr* name = AddSimple(*def, "Name");
    CObjMapBODef* address = AddChild(*def, "Address", "Address", "n");
    CObjMapBODefAttr* city = AddSimple(*address, "City");
    CObjMapBODef* lines = AddChild(*address, "Lines", "Line", "n");
    CObjMapBODefAttr* text = AddSimple(*lines, "Text");
};

} // namespace

TEST(MapModel, PathsAndTheirParts)
{
    CustomerSlot slot;
    EXPECT_EQ(slot.def->GetVarName(), "ObjCustomer");
    struct Case {
        const CObjMapBODefAttr* attr;
        bool index, type;
        const char* path;
    };
    // The index flag puts "[0]" behind each step of cardinality "n", the type flag puts
    // ":Customer" behind the variable name. The last step here is a simple attribute and gets no
    // index: Text lies under two repeated steps and so has two of them.
    const Case cases[] = {
        {slot.city, false, false, "ObjCustomer.Address.City"},
        {slot.city, true, false, "ObjCustomer.Address[0].City"},
        {slot.city, true, true, "ObjCustomer:Customer.Address[0].City"},
        {slot.city, false, true, "ObjCustomer:Customer.Address.City"},
        {slot.text, true, true, "ObjCustomer:Customer.Address[0].Lines[0].Text"},
        {slot.name, true, true, "ObjCustomer:Customer.Name"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.attr->GetPath(c.index, c.type), c.path) << c.path;

    struct Split {
        const CObjMapBODefAttr* attr;
        bool index;
        const char *var, *type, *rest;
    };
    // The parts are those of the full path: "ObjCustomer:Customer.Address[0].City" comes apart at
    // the colon and the first dot into "ObjCustomer", "Customer" and "Address[0].City". The index
    // flag only affects the last part.
    const Split splits[] = {
        {slot.city, true, "ObjCustomer", "Customer", "Address[0].City"},
        {slot.city, false, "ObjCustomer", "Customer", "Address.City"},
        {slot.text, true, "ObjCustomer", "Customer", "Address[0].Lines[0].Text"},
    };
    for (const Split& s : splits) {
        // The parts are filled beforehand to tell what is written from what is left alone. For an
        // attribute of a slot the third part is not touched and keeps "kept".
        CString var = "x", type = "x", third = "kept", rest = "x";
        s.attr->SplitPath(var, type, third, rest, s.index);
        EXPECT_EQ(var, s.var);
        EXPECT_EQ(type, s.type);
        EXPECT_EQ(rest, s.rest);
        EXPECT_EQ(third, "kept");
    }
}

TEST(MapModel, PathEdgeCases)
{
    // A cardinality of "1" never adds "[0]"; an empty name has no path; an
    // attribute without an owner has no ":" and leaves the parts alone.
    CObjMapBODef def("Order", SlotDestination, nullptr, 4);
    CObjMapBODefAttr* single = AddSimple(def, "Item", "Item", "1");
    CObjMapBODefAttr* empty = AddSimple(def, "");
    EXPECT_EQ(single->GetPath(true, true), "ObjOrder:Order.Item");
    EXPECT_EQ(empty->GetPath(true, true), "");
    CString var = "v", type = "t", third = "3", rest = "r";
    // An empty name still counts as a split: all three parts are emptied, whereas the attribute
    // without an owner below returns with "v", "t" and "r" as they were.
    empty->SplitPath(var, type, third, rest, true);
    EXPECT_EQ(var + type + rest, "");
    CObjMapBODefAttr loose("Alone", "String", nullptr);
    var = "v", type = "t", rest = "r";
    loose.SplitPath(var, type, third, rest, true);
    EXPECT_EQ(var + type + rest, "vtr");

    // A temporary variable hands over the attribute path alone.
    CObjTmp tmp("Tmp", nullptr);
    CObjMapBODefAttr* pVar = AddSimple(tmp, "nTempVar");
    // The third part is filled here as well, since for a variable it is emptied together with the
    // first two, unlike for an attribute of a slot.
    var = "v", type = "t", third = "3", rest = "r";
    pVar->SplitPath(var, type, third, rest, true);
    EXPECT_EQ(var, "");
    EXPECT_EQ(type, "");
    EXPECT_EQ(third, "");
    EXPECT_EQ(rest, "nTempVar");
    EXPECT_EQ(pVar->IbusObjRefVersion(), "") << "a variable never holds a business object";
}

// Customer holds an Address which holds its Owner, a Customer again: the
// expansion stops at the first repetition of a type on the path.
TEST(MapModel, ExpansionStopsAtARepeatedType)
{
    // Each type lists its attributes with the type of their child; an empty second text marks a
    // simple attribute. The two types name each other, so following them without a guard would
    // never end.
    const std::map<std::string, std::vector<std::pair<const char*, const char*>>> types = {
        {"Customer", {{"Name", ""}, {"Address", "Address"}}},
        {"Address", {{"City", ""}, {"Owner", "Customer"}}},
    };
    int nLoads = 0;
    // Stands in for loading a type's attributes during the expansion. The assertion leaves only
    // this lambda, but it leaves the definition without attributes, so there is nothing further to
    // expand below it.
    const auto load = [&](CObjMapBODef& def) {
        ++nLoads;
        ASSERT_LT(nLoads, 20) << "the expansion does not end";
        // A definition that already has its attributes is left as it is; filling it again would
        // give each of them twice, and the owner below is expected to have exactly two.
        if (def.GetAttrCount() > 0)
            return;
        for (const auto& [name, child] : types.at(def.GetName().GetString())) {
            CObjMapBODefAttr* pAttr = AddSimple(def, name, *child ? child : "String");
            // Only an attribute that names a child type gets a type version; simple ones stay
            // without.
            if (*child)
                pAttr->m_strTypeVersion = "1.0.0";
        }
    };
    CObjMapBODef customer("Customer", SlotSource, nullptr, 4);
    // The path runs Customer, Address, Owner. Owner is a Customer again and still gets its own
    // definition with Name and Address, but that second Address is not expanded. The attribute
    // remains, with its full path "ObjCustomer.Address.Owner.Address".
    customer.ExpandChildren(nullptr, load);
    CObjMapBODef* address = customer.GetAttr(1)->m_pChildDef;
    ASSERT_NE(address, nullptr);
    CObjMapBODef* owner = address->GetAttr(1)->m_pChildDef;
    ASSERT_NE(owner, nullptr);
    EXPECT_EQ(owner->GetName(), "Customer");
    ASSERT_EQ(owner->GetAttrCount(), 2);
    EXPECT_EQ(owner->GetAttr(1)->m_pChildDef, nullptr) << "the repeated type gets no children";
    EXPECT_EQ(owner->GetAttr(1)->GetPath(false, false), "ObjCustomer.Address.Owner.Address");
}

TEST(MapModel, CircularMappingIsFoundAndRefusedByTheCheck)
{
    CNativeMapModel map;
    CObjMapBODef* pSource = map.AddWindow("In", SlotSource, 0, 0, nullptr)->m_pDef;
    CObjMapBODef* pDest = map.AddWindow("Out", SlotDestination, 300, 0, nullptr)->m_pDef;
    CObjMapBODefAttr* in = AddSimple(*pSource, "X");
    CObjMapBODefAttr* a = AddSimple(*pDest, "A");
    CObjMapBODefAttr* b = AddSimple(*pDest, "B");
    // A is fed from B (circular) and then from In.X (not circular).
    ASSERT_EQ(map.AddLink(a, b), LinkAdded);
    ASSERT_EQ(map.AddLink(b, a), LinkAdded);
    ASSERT_EQ(map.AddLink(in, a), LinkAdded);
    // Neither a repeated link nor one from an attribute to itself is taken, so A keeps two
    // incoming links and B one.
    EXPECT_EQ(map.AddLink(in, a), LinkExists);
    EXPECT_EQ(map.AddLink(a, a), LinkSameAttribute);
    // The direct call of HasCircularInput stands between taking the snapshots of the flows and
    // clearing them. CheckMappingActions further down is called without these steps around it.
    pDest->SnapshotFlows();
    // Working lists of the search, both empty at the start. From A it goes back to B and from
    // there to A again, which closes the circle; the harmless input In.X must not hide that.
    std::vector<const CObjMapBODefAttr*> done, path;
    EXPECT_TRUE(a->HasCircularInput(done, path));
    pDest->ClearFlowSnapshots();

    std::vector<UINT> messages;
    EXPECT_EQ(map.CheckMappingActions(true, true, nullptr, &messages), CheckOrderFailed);
    EXPECT_EQ(messages, std::vector<UINT>{kIdsOrderFailed});

    // Without the circle (B keeps code of its own) the order puts B before
    // A, which B feeds.
    b->SetCode("nB = 1;");
    // The one link going out of A is the one to B, so the first entry is the right one. The link
    // from B to A stays and is what fixes the order.
    map.RemoveLink(a->m_flowsOut.GetSize() ? static_cast<CDataFlow*>(a->m_flowsOut.GetAt(0)) : nullptr);
    CObArray ordered;
    // Emptied so that the comparison below sees the messages of the second check alone.
    messages.clear();
    EXPECT_EQ(map.CheckMappingActions(true, true, &ordered, &messages), CheckOk);
    // Only the two destination attributes are put in order; X of the source slot is not among
    // them.
    ASSERT_EQ(ordered.GetSize(), 2);
    EXPECT_EQ(ordered.GetAt(0), b);
    EXPECT_EQ(ordered.GetAt(1), a);
    EXPECT_EQ(messages, std::vector<UINT>{kIdsCheckPassed});
}

TEST(MapModel, CheckOfNumbersAndNames)
{
    struct Case {
        const char* name;
        std::vector<std::pair<BYTE, LONG>> windows; // kind, number
        bool bSameName;
        MappingCheck result;
    };
    // Sources and destinations are numbered apart, each from 0 without a gap: sources 0 and 1
    // beside a destination 0 pass, sources 0 and 2 do not, nor does a single destination 1. The
    // numbers in the last case are fine, so only the shared name can fail it.
    const Case cases[] = {
        {"numbered 0 and 1", {{SlotSource, 0}, {SlotSource, 1}, {SlotDestination, 0}}, false, CheckOk},
        {"a gap", {{SlotSource, 0}, {SlotSource, 2}}, false, CheckIndexGap},
        {"a destination not from 0", {{SlotDestination, 1}}, false, CheckIndexGap},
        {"temporary slots are not numbered", {{SlotTemporary, 5}}, false, CheckOk},
        {"two slots of one name", {{SlotSource, 0}, {SlotDestination, 0}}, true, CheckNameRepeated},
    };
    for (const Case& c : cases) {
        CNativeMapModel map;
        int n = 0;
        for (auto [kind, number] : c.windows) {
            CObjMapBODef* pDef =
                map.AddWindow(c.bSameName ? "Same" : ("T" + std::to_string(n++)).c_str(), kind, 0, 0, nullptr)->m_pDef;
            // Replaces the number AddWindow gave out by itself, which would never leave a gap.
            pDef->m_nNumber = number;
        }
        // Both outputs are optional: here only the result counts and neither an order nor messages
        // are collected.
        EXPECT_EQ(map.CheckMappingActions(false, false, nullptr, nullptr), c.result) << c.name;
    }
}

TEST(MapModel, NewWindowsTakeTheSmallestFreeNumber)
{
    CNativeMapModel map;
    map.AddWindow("A", SlotSource, 0, 0, nullptr);
    CBusObjWindowData* b = map.AddWindow("B", SlotSource, 0, 0, nullptr);
    map.AddWindow("C", SlotSource, 0, 0, nullptr)->m_pDef->m_nNumber = 5;
    // The sources now hold 0, 3 and 5, so the next one gets 1, not 6. Destinations are counted
    // apart, which is why E starts at 0. The pointer b stays good while further windows are added,
    // as the map keeps its windows by pointer.
    b->m_pDef->m_nNumber = 3;
    EXPECT_EQ(map.AddWindow("D", SlotSource, 10, 20, nullptr)->m_pDef->m_nNumber, 1);
    EXPECT_EQ(map.AddWindow("E", SlotDestination, 0, 0, nullptr)->m_pDef->m_nNumber, 0);
    CBusObjWindowData* t = map.AddWindow("Tmp", SlotTemporary, 0, 0, nullptr);
    // The kind decides the class of the definition: a temporary slot gets a CObjTmp.
    EXPECT_TRUE(t->m_pDef->IsKindOf(RUNTIME_CLASS(CObjTmp)));
    // Index 3 is D, the fourth window added. It was placed at x = 10, so the width is checked and
    // not merely the right edge.
    EXPECT_EQ(map.m_windows[3]->m_right - map.m_windows[3]->m_left, 200);
}

TEST(MapModel, TemporaryVariableNamesAreUnique)
{
    CObjTmp tmp("Tmp", nullptr);
    // Only proposes a name and adds nothing; the name is taken once an attribute with it exists.
    EXPECT_EQ(CNativeMapModel::NewTempVarName(tmp), "nTempVar");
    AddSimple(tmp, "nTempVar");
    EXPECT_EQ(CNativeMapModel::NewTempVarName(tmp), "nTempVar1");
    AddSimple(tmp, "nTempVar2");
    // The bare name and suffix 2 are taken, so the gap at 1 is filled first. Once 1 is taken too,
    // the next proposal skips 2 and gives 3.
    EXPECT_EQ(CNativeMapModel::NewTempVarName(tmp), "nTempVar1");
    AddSimple(tmp, "nTempVar1");
    EXPECT_EQ(CNativeMapModel::NewTempVarName(tmp), "nTempVar3");
}

TEST(MapModel, ActionTextsAndSetVerbStatements)
{
    CustomerSlot slot;
    struct Case {
        long kind;
        std::vector<const CObjMapBODefAttr*> sources;
        const char* expected;
    };
    const Case cases[] = {
        {OpCopy, {slot.name}, "=ObjCustomer.Name"},
        {OpJoin, {slot.name, slot.city}, "=JOIN(ObjCustomer.Name,ObjCustomer.Address.City)"},
        {OpSplit, {slot.city}, "=SPLIT(ObjCustomer.Address.City)"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(MakeActionText(c.kind, c.sources), c.expected);
    // A submap's text is made of the names handed over; the source attribute passed along does not
    // appear in it.
    EXPECT_EQ(MakeActionText(OpSubmap, {slot.name}, "T1", "T2"), "=SUBMAP(T1,T2)");
    // Without an operation and sources, the last argument follows the "=" unchanged, with its
    // quotes.
    EXPECT_EQ(MakeActionText(OpNone, {}, "", "", "\"abc\""), "=\"abc\"");

    // The flag tells how the second text is meant: true makes it a verb in quotes, false the name
    // of a variable whose verb is read when the statement runs.
    EXPECT_EQ(SetVerbStatement("ObjOrder", "Create", true), "ObjOrder.setVerb(\"Create\");");
    EXPECT_EQ(SetVerbStatement("ObjOrder", "ObjCustomer", false), "ObjOrder.setVerb(ObjCustomer.getVerb());");
}

TEST(MapModel, BreakpointsClearThroughChildDefinitions)
{
    CustomerSlot slot;
    slot.name->m_nBreakpoint = 1;
    slot.text->m_nBreakpoint = 2;
    // State 0 clears whatever was set, 1 or 2 alike, down to Text, which lies two child
    // definitions below the slot.
    slot.def->SetBreakpointStates(0);
    EXPECT_EQ(slot.name->m_nBreakpoint, 0);
    EXPECT_EQ(slot.text->m_nBreakpoint, 0);
    slot.city->m_nBreakpoint = 0;
    slot.name->m_nBreakpoint = 2;
    slot.def->SetBreakpointStates(1);
    // State 1 reaches only attributes that already have a breakpoint: the 2 of Name turns to 1,
    // while the 0 of City stays.
    EXPECT_EQ(slot.name->m_nBreakpoint, 1) << "re-armed";
    EXPECT_EQ(slot.city->m_nBreakpoint, 0) << "an unset one stays unset";
}

TEST(MapModel, TemporarySlotTakesASlotsAttributesAsVariables)
{
    CObjMapBODef source("Order", SlotDestination, nullptr, 4);
    for (const char* name : {"Id", "Total", "Note"}) {
        CObjMapBODefAttr* pAttr = AddSimple(source, name);
        pAttr->SetActionText(CString("=") + name);
        pAttr->SetOperation(OpCopy, nullptr, nullptr, nullptr, -1);
        // An input without a source attribute is still an input, so each variable is expected to
        // have one afterwards.
        pAttr->AddMetaAttr(nullptr, "", "");
    }
    CObjTmp tmp("Tmp", nullptr);
    tmp.TakeMappingFrom(source, nullptr);
    ASSERT_EQ(tmp.GetAttrCount(), 3);
    const char* names[] = {"Id", "Total", "Note"};
    for (int i = 0; i < 3; ++i) {
        CObjMapBODefAttr* pVar = tmp.GetAttr(i);
        // The attributes do not arrive as plain ones but as CObjTmpVar, in the same order and with
        // their name, action text, operation and inputs.
        EXPECT_TRUE(pVar->IsKindOf(RUNTIME_CLASS(CObjTmpVar)));
        EXPECT_EQ(pVar->GetName(), names[i]);
        EXPECT_EQ(pVar->GetActionText(true), CString("=") + names[i]);
        EXPECT_EQ(pVar->m_op.m_nKind, OpCopy);
        EXPECT_EQ(pVar->m_inputs.GetSize(), 1);
    }
}

// Drag payloads carry the process and the path, never an address: one of
// another process or of an attribute that is gone is refused; damaged
// bytes are nothing.
TEST(MapModel, DragPayloadsAreResolvedByPath)
{
    CNativeMapModel map;
    CObjMapBODef* in = map.AddWindow("In", SlotSource, 0, 0, nullptr)->m_pDef;
    CObjMapBODefAttr* id = AddSimple(*in, "Id");
    // 4711 plays the process that started the drag. Resolving compares it with the number passed
    // in, so both sides of a drag can be tried within this one process.
    const std::vector<BYTE> bytes = EncodeDragPayload({4711, id->GetPath(false, false)});
    std::optional<DragPayload> payload = DecodeDragPayload(bytes.data(), bytes.size());
    ASSERT_TRUE(payload);
    UINT nId = 0;
    EXPECT_EQ(ResolveDragPayload(map, *payload, 4711, nId), id);
    // The attribute still exists at this point, so the other process number alone is the reason
    // for the refusal.
    EXPECT_EQ(ResolveDragPayload(map, *payload, 4712, nId), nullptr);
    EXPECT_EQ(nId, kIdsPayloadForeign);
    // From here on id is only an old address and is no longer used. The payload still holds the
    // path, which now leads nowhere, and the message changes from foreign to gone.
    in->RemoveAttr(id);
    EXPECT_EQ(ResolveDragPayload(map, *payload, 4711, nId), nullptr);
    EXPECT_EQ(nId, kIdsPayloadGone);

    // One byte missing at the end, a changed first byte, and one byte too many. The last shows
    // that the length has to match exactly: bytes left over after a complete payload are refused,
    // not ignored.
    std::vector<BYTE> cut(bytes.begin(), bytes.end() - 1);
    std::vector<BYTE> other = bytes;
    other[0] = 'X';
    std::vector<BYTE> longer = bytes;
    longer.push_back('x');
    for (const std::vector<BYTE>* damaged : {&cut, &other, &longer})
        EXPECT_FALSE(DecodeDragPayload(damaged->data(), damaged->size()));
    EXPECT_EQ(CNativeMapDocument::ExportFileName("Order"), "Order.xml");
}
