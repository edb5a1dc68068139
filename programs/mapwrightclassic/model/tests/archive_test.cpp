// The map's client data against bytes built by archivebytes::Builder from
// the format (never by the writer under test): the writer's bytes with
// every class tag, schema 1 and 2 maps read as those schemas have them
// (links resolved by path, a dangling link dropped with its note), schemas
// outside 1 to 3 refused, damaged archives refused without a crash, and a
// round trip of a map written at schema 3.
#include "archivebytes.h"
#include "modelfixture.h"

#include <mapwrightclassicmodel/cdataflow.h>
#include <mapwrightclassicmodel/cverbdesc.h>
#include <mapwrightclassicmodel/modelstrings.h>

#include <gtest/gtest.h>

#include <string>

using namespace mapwrightclassic;
using namespace mapwrightclassic::testing;
using archivebytes::Builder;
using archivebytes::Bytes;

// A small map at schema 3: the writer's bytes, tag by tag.
TEST(MapArchive, WriterBytesFollowTheFormat)
{
    CNativeMapModel map;
    map.m_strName = "Order";
    map.m_strImports = "import java.util.*;";
    map.m_strDeclarations = "int nCount;";
    map.m_nTraceLevel = 1;
    map.m_nValidationLevel = 2;
    map.m_bFailOnInvalid = 1;
    CBusObjWindowData* in = map.AddWindow("In", SlotSource, 10, 20, nullptr);
    CBusObjWindowData* out = map.AddWindow("Out", SlotDestination, 300, 20, nullptr);
    CObjMapBODefAttr* inId = AddSimple(*in->m_pDef, "Id");
    CObjMapBODefAttr* outId = AddSimple(*out->m_pDef, "Id");
    outId->m_nNumber = 1;
    outId->SetActionText("=ObjIn.Id");
    outId->SetCode("ObjOut.set(\"Id\", ObjIn.get(\"Id\"));");
    outId->m_bGenerated = 1;
    outId->SetOperation(OpCopy, nullptr, nullptr, nullptr, -1);
    outId->AddMetaAttr(inId, "", "");
    ASSERT_EQ(map.AddLink(inId, outId), LinkAdded);
    map.m_verbs.push_back(new CVerbDesc("ObjOut", "the verb", "ObjOut.setVerb(\"Create\");"));

    Builder b;
    b.u16(3).str("Order").str("2.0.0");
    for (int i = 0; i < 20; ++i)
        b.i32(0);
    b.str("import java.util.*;").str("int nCount;").i32(1).i32(2).i32(1);
    const unsigned windowsIndex = b.nextIndex() + 1;
    b.newObject("CObArray", 0).count(2);
    // First window: every class on first use writes its schema and name.
    b.newObject("CWndBusObj", 0).i32(10).i32(20).i32(210).i32(220);
    b.newObject("CObjMapBODef", 0).i32(0).str("In").str("3.0.0").u8(1).str("ObjIn").i32(1);
    b.newObject("CObjMapBODefAttr", 0).i32(0).str("Id").str("String").str("").str("").str("").i32(0);
    b.newObject("MetaOp", 0).i32(0).str("").str("").str("").i32(-1);
    b.nextObject("CObArray").count(0);
    // Second window: later uses write the class's index.
    b.nextObject("CWndBusObj").i32(300).i32(20).i32(500).i32(220);
    b.nextObject("CObjMapBODef").i32(0).str("Out").str("3.0.0").u8(2).str("ObjOut").i32(1);
    b.nextObject("CObjMapBODefAttr").i32(1).str("Id").str("String").str("=ObjIn.Id");
    b.str("ObjOut.set(\"Id\", ObjIn.get(\"Id\"));").str("").i32(1);
    b.nextObject("MetaOp").i32(1).str("").str("").str("").i32(-1);
    b.nextObject("CObArray").count(1).newObject("MetaAttr", 0).str("ObjIn.Id").str("").str("");
    // The links, then the verb descriptions.
    b.nextObject("CObArray").count(1).newObject("CDataFlow", 0).str("ObjIn.Id").str("ObjOut.Id");
    b.nextObject("CObArray").count(1).newObject("CVerbDesc", 0).str("ObjOut").str("the verb");
    b.str("ObjOut.setVerb(\"Create\");");
    EXPECT_EQ(windowsIndex, 2u);
    EXPECT_EQ(map.ToBytes(), b.bytes());

    // Read back, the same map writes the same bytes again.
    CNativeMapModel back;
    CStringArray notes;
    const MapLoadResult result = back.FromBytes(b.bytes().data(), b.bytes().size(), nullptr, &notes);
    ASSERT_TRUE(result.ok) << result.text.GetString();
    EXPECT_EQ(notes.GetSize(), 0);
    EXPECT_EQ(back.ToBytes(), b.bytes());
    ASSERT_EQ(back.m_windows.size(), 2u);
    CObjMapBODefAttr* backOut = back.m_windows[1]->m_pDef->GetAttr(0);
    ASSERT_EQ(backOut->m_inputs.GetSize(), 1);
    EXPECT_EQ(static_cast<MetaAttr*>(backOut->m_inputs.GetAt(0))->m_pSource, back.m_windows[0]->m_pDef->GetAttr(0))
        << "the input found its source by path";
    ASSERT_EQ(back.m_links.size(), 1u);
    EXPECT_EQ(back.m_links[0]->m_pDest, backOut);
    EXPECT_EQ(backOut->m_flowsIn.GetSize(), 1);
    EXPECT_EQ(back.m_nValidationLevel, 2);
}

// A contained definition and a variable, at schema 3: the attribute that
// holds the definition writes its reference version and then the
// definition, a variable writes none (it never holds one), and an input and
// a link name the contained attribute by its whole path. Read back, the map
// writes the same bytes; a read attribute's cardinality is "1".
TEST(MapArchive, WriterBytesOfContainedDefinitionsAndVariables)
{
    CNativeMapModel map;
    map.m_strName = "Nested";
    CBusObjWindowData* in = map.AddWindow("In", SlotSource, 0, 0, nullptr);
    CBusObjWindowData* tmp = map.AddWindow("Tmp", SlotTemporary, 0, 300, nullptr);
    CBusObjWindowData* out = map.AddWindow("Out", SlotDestination, 300, 0, nullptr);
    CObjMapBODef* address = AddChild(*in->m_pDef, "Addr", "Address", "n");
    CObjMapBODefAttr* street = AddSimple(*address, "Street");
    CObjMapBODefAttr* var = AddSimple(*tmp->m_pDef, "nTempVar");
    var->m_strTypeVersion = "9.9"; // as a server might give it: still no reference of a variable
    CObjMapBODefAttr* outStreet = AddSimple(*out->m_pDef, "Street");
    outStreet->SetOperation(OpJoin, "a", "b", "c", 2);
    outStreet->AddMetaAttr(street, "", " ");
    outStreet->AddMetaAttr(var, "-", "");
    ASSERT_EQ(map.AddLink(street, outStreet), LinkAdded);

    Builder b;
    b.u16(3).str("Nested").str("2.0.0");
    for (int i = 0; i < 20; ++i)
        b.i32(0);
    b.str("").str("").i32(0).i32(0).i32(0);
    b.newObject("CObArray", 0).count(3);
    b.newObject("CWndBusObj", 0).i32(0).i32(0).i32(200).i32(200);
    b.newObject("CObjMapBODef", 0).i32(0).str("In").str("3.0.0").u8(1).str("ObjIn").i32(1);
    b.newObject("CObjMapBODefAttr", 0).i32(0).str("Addr").str("Address").str("").str("").str("1.0.0").i32(0);
    b.newObject("MetaOp", 0).i32(0).str("").str("").str("").i32(-1);
    b.nextObject("CObArray").count(0);
    b.nextObject("CObjMapBODef").i32(0).str("Address").str("3.0.0").u8(1).str("ObjAddress").i32(1);
    b.nextObject("CObjMapBODefAttr").i32(0).str("Street").str("String").str("").str("").str("").i32(0);
    b.nextObject("MetaOp").i32(0).str("").str("").str("").i32(-1);
    b.nextObject("CObArray").count(0);
    b.nextObject("CWndBusObj").i32(0).i32(300).i32(200).i32(500);
    b.newObject("CObjTmp", 0).i32(0).str("Tmp").str("3.0.0").u8(3).str("ObjTmp").i32(1);
    b.newObject("CObjTmpVar", 0).i32(0).str("nTempVar").str("String").str("").str("").str("").i32(0);
    b.nextObject("MetaOp").i32(0).str("").str("").str("").i32(-1);
    b.nextObject("CObArray").count(0);
    b.nextObject("CWndBusObj").i32(300).i32(0).i32(500).i32(200);
    b.nextObject("CObjMapBODef").i32(0).str("Out").str("3.0.0").u8(2).str("ObjOut").i32(1);
    b.nextObject("CObjMapBODefAttr").i32(0).str("Street").str("String").str("").str("").str("").i32(0);
    b.nextObject("MetaOp").i32(OpJoin).str("a").str("b").str("c").i32(2);
    b.nextObject("CObArray").count(2);
    b.newObject("MetaAttr", 0).str("ObjIn.Addr.Street").str("").str(" ");
    b.nextObject("MetaAttr").str("ObjTmp.nTempVar").str("-").str("");
    b.nextObject("CObArray").count(1).newObject("CDataFlow", 0).str("ObjIn.Addr.Street").str("ObjOut.Street");
    b.nextObject("CObArray").count(0);
    EXPECT_EQ(map.ToBytes(), b.bytes());

    CNativeMapModel back;
    const MapLoadResult result = back.FromBytes(b.bytes().data(), b.bytes().size(), nullptr);
    ASSERT_TRUE(result.ok) << result.text.GetString();
    EXPECT_EQ(back.ToBytes(), b.bytes());
    CObjMapBODefAttr* backAddr = back.m_windows[0]->m_pDef->GetAttr(0);
    ASSERT_NE(backAddr->m_pChildDef, nullptr);
    EXPECT_EQ(backAddr->m_pChildDef->m_pParentAttr, backAddr);
    EXPECT_EQ(backAddr->m_strCardinality, "1");
    CObjMapBODefAttr* backOut = back.m_windows[2]->m_pDef->GetAttr(0);
    ASSERT_EQ(backOut->m_inputs.GetSize(), 2);
    EXPECT_EQ(static_cast<MetaAttr*>(backOut->m_inputs.GetAt(0))->m_pSource, backAddr->m_pChildDef->GetAttr(0));
    EXPECT_EQ(static_cast<MetaAttr*>(backOut->m_inputs.GetAt(1))->m_pSource, back.m_windows[1]->m_pDef->GetAttr(0));
    ASSERT_EQ(back.m_links.size(), 1u);
    EXPECT_EQ(back.m_links[0]->m_pSource, backAddr->m_pChildDef->GetAttr(0));
}

// A map of more than 32,766 classes and objects: each attribute's
// operation and inputs' array take an index of their own, so the classes
// first met after them (the links', the verb descriptions') have indexes
// past the short tags, and their further objects are tagged 0x7FFF and the
// class's index as a DWORD.
TEST(MapArchive, WriterBytesPastTheShortTags)
{
    constexpr int kAttrs = 8200; // 4 indexes each: attribute, operation, inputs, input
    CNativeMapModel map;
    map.m_strName = "Wide";
    CObjMapBODef* in = map.AddWindow("In", SlotSource, 0, 0, nullptr)->m_pDef;
    CObjMapBODef* out = map.AddWindow("Out", SlotDestination, 300, 0, nullptr)->m_pDef;
    CObjMapBODefAttr* source = AddSimple(*in, "S");
    for (int i = 0; i < kAttrs; ++i) {
        CObjMapBODefAttr* pAttr = AddSimple(*out, ("A" + std::to_string(i)).c_str());
        pAttr->AddMetaAttr(source, "", "");
    }
    ASSERT_EQ(map.AddLink(source, out->GetAttr(0)), LinkAdded);
    ASSERT_EQ(map.AddLink(source, out->GetAttr(1)), LinkAdded);
    map.m_verbs.push_back(new CVerbDesc("ObjOut", "first", ""));
    map.m_verbs.push_back(new CVerbDesc("ObjOut", "second", ""));

    Builder b;
    b.u16(3).str("Wide").str("2.0.0");
    for (int i = 0; i < 20; ++i)
        b.i32(0);
    b.str("").str("").i32(0).i32(0).i32(0);
    b.newObject("CObArray", 0).count(2);
    b.newObject("CWndBusObj", 0).i32(0).i32(0).i32(200).i32(200);
    b.newObject("CObjMapBODef", 0).i32(0).str("In").str("3.0.0").u8(1).str("ObjIn").i32(1);
    b.newObject("CObjMapBODefAttr", 0).i32(0).str("S").str("String").str("").str("").str("").i32(0);
    b.newObject("MetaOp", 0).i32(0).str("").str("").str("").i32(-1);
    b.nextObject("CObArray").count(0);
    b.nextObject("CWndBusObj").i32(300).i32(0).i32(500).i32(200);
    b.nextObject("CObjMapBODef").i32(0).str("Out").str("3.0.0").u8(2).str("ObjOut").i32(kAttrs);
    for (int i = 0; i < kAttrs; ++i) {
        b.nextObject("CObjMapBODefAttr").i32(0).str("A" + std::to_string(i)).str("String");
        b.str("").str("").str("").i32(0);
        b.nextObject("MetaOp").i32(0).str("").str("").str("").i32(-1);
        b.nextObject("CObArray").count(1);
        if (i == 0)
            b.newObject("MetaAttr", 0);
        else
            b.nextObject("MetaAttr");
        b.str("ObjIn.S").str("").str("");
    }
    const unsigned linkClass = b.nextIndex() + 1; // after the links' array
    ASSERT_GT(linkClass, 0x7FFFu);
    b.nextObject("CObArray").count(2).newObject("CDataFlow", 0).str("ObjIn.S").str("ObjOut.A0");
    b.u16(0x7FFF).u32(0x80000000u | linkClass).str("ObjIn.S").str("ObjOut.A1");
    const unsigned verbClass = linkClass + 4; // after the two links and the verbs' array
    b.nextObject("CObArray").count(2).newObject("CVerbDesc", 0).str("ObjOut").str("first").str("");
    b.u16(0x7FFF).u32(0x80000000u | verbClass).str("ObjOut").str("second").str("");
    EXPECT_TRUE(map.ToBytes() == b.bytes()) << "the written bytes differ from the format's";

    CNativeMapModel back;
    const MapLoadResult result = back.FromBytes(b.bytes().data(), b.bytes().size(), nullptr);
    ASSERT_TRUE(result.ok) << result.text.GetString();
    EXPECT_EQ(back.m_links.size(), 2u);
    EXPECT_EQ(back.m_verbs.size(), 2u);
    EXPECT_TRUE(back.ToBytes() == b.bytes());
}

// Two attributes of one path (an attribute's name may hold a "."): a link
// read back names the one entered last, walking the slots in order and
// each attribute before its contained ones, whichever comes first.
TEST(MapArchive, ALinkNamesTheLastAttributeOfItsPath)
{
    for (const bool bContainedFirst : {true, false}) {
        SCOPED_TRACE(bContainedFirst ? "contained attribute first" : "plain attribute first");
        CNativeMapModel map;
        CBusObjWindowData* in = map.AddWindow("In", SlotSource, 0, 0, nullptr);
        CBusObjWindowData* out = map.AddWindow("Out", SlotDestination, 300, 0, nullptr);
        CObjMapBODefAttr* source = AddSimple(*in->m_pDef, "S");
        CObjMapBODefAttr* plain = nullptr;
        if (!bContainedFirst)
            plain = AddSimple(*out->m_pDef, "A.B");
        CObjMapBODefAttr* contained = AddSimple(*AddChild(*out->m_pDef, "A", "Inner", "1"), "B");
        if (bContainedFirst)
            plain = AddSimple(*out->m_pDef, "A.B");
        ASSERT_EQ(contained->GetPath(false, false), plain->GetPath(false, false));
        ASSERT_EQ(map.AddLink(source, bContainedFirst ? plain : contained), LinkAdded);
        const std::vector<BYTE> bytes = map.ToBytes();

        CNativeMapModel back;
        ASSERT_TRUE(back.FromBytes(bytes.data(), bytes.size(), nullptr).ok);
        ASSERT_EQ(back.m_links.size(), 1u);
        CObjMapBODef* backOut = back.m_windows[1]->m_pDef;
        CObjMapBODefAttr* backPlain = backOut->GetAttr(bContainedFirst ? 1 : 0);
        CObjMapBODefAttr* backContained = backOut->GetAttr(bContainedFirst ? 0 : 1)->m_pChildDef->GetAttr(0);
        EXPECT_EQ(back.m_links[0]->m_pDest, bContainedFirst ? backPlain : backContained);
    }
}

// A schema-1 map: no settings, no verb descriptions, no operations, and a
// source slot stores no attributes (they come from the server), so a link
// from one of them is dropped with its note; a link between stored
// attributes is attached by its paths.
TEST(MapArchive, SchemaOneReadsAsSchemaOne)
{
    Builder b;
    b.u16(1).str("Old").str("2.0.0");
    for (int i = 0; i < 20; ++i)
        b.i32(0);
    b.str("").str("");
    b.newObject("CObArray", 0).count(3);
    b.newObject("CWndBusObj", 0).i32(0).i32(0).i32(200).i32(200);
    b.newObject("CObjMapBODef", 0).i32(0).str("In").str("1.0.0").u8(1).str("ObjIn"); // no attribute list
    b.nextObject("CWndBusObj").i32(300).i32(0).i32(500).i32(200);
    b.nextObject("CObjMapBODef").i32(0).str("Out").str("1.0.0").u8(2).str("ObjOut").i32(1);
    b.newObject("CObjMapBODefAttr", 0).i32(4).str("Name").str("String").str("=nTempVar").str("code").str("");
    b.nextObject("CWndBusObj").i32(0).i32(300).i32(200).i32(500);
    b.newObject("CObjTmp", 0).i32(0).str("Tmp").str("").u8(3).str("ObjTmp").i32(1);
    b.newObject("CObjTmpVar", 0).i32(5).str("nTempVar").str("String").str("").str("").str("");
    b.nextObject("CObArray").count(2);
    b.newObject("CDataFlow", 0).str("ObjIn.Id").str("ObjOut.Name");
    b.nextObject("CDataFlow").str("ObjTmp.nTempVar").str("ObjOut.Name");

    CNativeMapModel map;
    map.m_nTraceLevel = 7; // from a map read before: schema 1 starts from the defaults
    map.m_verbs.push_back(new CVerbDesc("x", "", ""));
    CStringArray notes;
    const MapLoadResult result = map.FromBytes(b.bytes().data(), b.bytes().size(), nullptr, &notes);
    ASSERT_TRUE(result.ok) << result.text.GetString();
    EXPECT_EQ(map.m_strName, "Old");
    EXPECT_EQ(map.m_nTraceLevel, 0);
    EXPECT_TRUE(map.m_verbs.empty());
    ASSERT_EQ(map.m_windows.size(), 3u);
    EXPECT_EQ(map.m_windows[0]->m_pDef->GetAttrCount(), 0);
    CObjMapBODefAttr* name = map.m_windows[1]->m_pDef->GetAttr(0);
    EXPECT_EQ(name->m_nNumber, 4);
    EXPECT_EQ(name->m_op.m_nKind, OpNone);
    EXPECT_EQ(name->m_op.m_nSplitPos, -1);
    EXPECT_TRUE(map.m_windows[2]->m_pDef->IsKindOf(RUNTIME_CLASS(CObjTmp)));
    ASSERT_EQ(map.m_links.size(), 1u);
    EXPECT_EQ(map.m_links[0]->m_pSource, map.m_windows[2]->m_pDef->GetAttr(0));
    EXPECT_EQ(map.m_links[0]->m_pDest, name);
    ASSERT_EQ(notes.GetSize(), 1);
    EXPECT_NE(notes[0].Find("ObjIn.Id"), -1);
}

// A schema-2 map: settings and operations, no verb descriptions; an input
// with a path that is gone takes the attribute's incoming flow at its place.
TEST(MapArchive, SchemaTwoReadsAsSchemaTwo)
{
    Builder b;
    b.u16(2).str("Two").str("2.0.0");
    for (int i = 0; i < 20; ++i)
        b.i32(0);
    b.str("").str("").i32(3).i32(1).i32(0);
    b.newObject("CObArray", 0).count(2);
    b.newObject("CWndBusObj", 0).i32(0).i32(0).i32(200).i32(200);
    b.newObject("CObjMapBODef", 0).i32(0).str("In").str("1.0.0").u8(1).str("ObjIn").i32(2);
    b.newObject("CObjMapBODefAttr", 0).i32(1).str("First").str("String").str("").str("").str("").i32(0);
    b.newObject("MetaOp", 0).i32(0).str("").str("").str("").i32(-1);
    b.nextObject("CObArray").count(0);
    b.nextObject("CObjMapBODefAttr").i32(2).str("Last").str("String").str("").str("").str("").i32(0);
    b.nextObject("MetaOp").i32(0).str("").str("").str("").i32(-1);
    b.nextObject("CObArray").count(0);
    b.nextObject("CWndBusObj").i32(300).i32(0).i32(500).i32(200);
    b.nextObject("CObjMapBODef").i32(0).str("Out").str("1.0.0").u8(2).str("ObjOut").i32(1);
    b.nextObject("CObjMapBODefAttr").i32(3).str("Full").str("String").str("=JOIN(ObjIn.First,ObjIn.Last)");
    b.str("").str("").i32(1);
    b.nextObject("MetaOp").i32(2).str("").str("").str("").i32(-1);
    b.nextObject("CObArray").count(2);
    b.newObject("MetaAttr", 0).str("ObjIn.First").str("").str(" ");
    b.nextObject("MetaAttr").str("ObjIn.Renamed").str("").str("");
    b.nextObject("CObArray").count(2);
    b.newObject("CDataFlow", 0).str("ObjIn.First").str("ObjOut.Full");
    b.nextObject("CDataFlow").str("ObjIn.Last").str("ObjOut.Full");

    CNativeMapModel map;
    const MapLoadResult result = map.FromBytes(b.bytes().data(), b.bytes().size(), nullptr);
    ASSERT_TRUE(result.ok) << result.text.GetString();
    EXPECT_EQ(map.m_nTraceLevel, 3);
    EXPECT_EQ(map.m_nValidationLevel, 1);
    CObjMapBODefAttr* full = map.m_windows[1]->m_pDef->GetAttr(0);
    EXPECT_EQ(full->m_op.m_nKind, OpJoin);
    EXPECT_EQ(full->m_bGenerated, 1);
    ASSERT_EQ(full->m_inputs.GetSize(), 2);
    auto* first = static_cast<MetaAttr*>(full->m_inputs.GetAt(0));
    auto* second = static_cast<MetaAttr*>(full->m_inputs.GetAt(1));
    EXPECT_EQ(first->m_pSource, map.m_windows[0]->m_pDef->GetAttr(0));
    EXPECT_EQ(first->m_strDelim2, " ");
    EXPECT_EQ(second->m_pSource, map.m_windows[0]->m_pDef->GetAttr(1)) << "taken from the flow at its place";
    EXPECT_EQ(second->m_strSourcePath, "ObjIn.Last");
    EXPECT_EQ(map.m_links.size(), 2u);
}

TEST(MapArchive, SchemasOutsideOneToThreeAreRefused)
{
    for (unsigned schema : {0u, 4u, 5u, 0xFFFFu}) {
        Builder b;
        b.u16(schema).str("Later").str("2.0.0");
        CNativeMapModel map;
        map.m_strName = "Before";
        const MapLoadResult result = map.FromBytes(b.bytes().data(), b.bytes().size(), nullptr);
        EXPECT_FALSE(result.ok) << schema;
        EXPECT_EQ(result.nMessageId, kIdsUnknownSchema) << schema;
        EXPECT_EQ(result.text, MessageText(kIdsUnknownSchema));
        EXPECT_EQ(map.m_strName, "") << "the model is left empty";
    }
}

// Damaged archives: another class where the windows stand, a temporary slot
// of the plain class, a window held twice, a class outside the model, a
// count far beyond the data, inputs that an attribute may not own; and
// every cut of a good map. Each is refused (the sanitizer build checks that
// each object made is freed once).
TEST(MapArchive, DamagedArchivesAreRefused)
{
    const auto head = [](Builder& b) {
        b.u16(3).str("D").str("2.0.0");
        for (int i = 0; i < 20; ++i)
            b.i32(0);
        b.str("").str("").i32(0).i32(0).i32(0);
    };
    struct Case {
        const char* name;
        Builder b;
    };
    std::vector<Case> cases;
    {
        Builder b;
        head(b);
        b.newObject("CObArray", 0).count(1).newObject("CVerbDesc", 0).str("a").str("b").str("c");
        cases.push_back({"a verb description where a window stands", b});
    }
    {
        Builder b;
        head(b);
        b.newObject("CVerbDesc", 0).str("a").str("b").str("c");
        cases.push_back({"no array where the windows stand", b});
    }
    {
        Builder b;
        head(b);
        b.newObject("CObArray", 0).count(1).newObject("CWndBusObj", 0).i32(0).i32(0).i32(1).i32(1);
        b.newObject("CObjMapBODef", 0).i32(0).str("T").str("").u8(3).str("ObjT").i32(0);
        cases.push_back({"a temporary slot of the plain class", b});
    }
    {
        Builder b;
        head(b);
        b.newObject("CObArray", 0).count(2);
        const unsigned windowIndex = b.nextIndex() + 1;
        b.newObject("CWndBusObj", 0).i32(0).i32(0).i32(1).i32(1);
        b.newObject("CObjMapBODef", 0).i32(0).str("A").str("").u8(1).str("ObjA").i32(0);
        b.objectRef(windowIndex).nextObject("CObArray").count(0).nextObject("CObArray").count(0);
        cases.push_back({"one window twice", b});
    }
    {
        Builder b;
        head(b);
        b.newObject("CObArray", 0).count(1).newObject("CTime", 0).u64(0);
        cases.push_back({"a class of the platform, not of the map", b});
    }
    {
        Builder b;
        head(b);
        b.newObject("CObArray", 0).count(1).newObject("CWndBusObj", 0).i32(0).i32(0).i32(1).i32(1);
        b.newObject("CObjMapBODef", 0).i32(0).str("A").str("").u8(2).str("ObjA").i32(0x7FFFFFFF);
        cases.push_back({"an attribute count beyond the data", b});
    }
    {
        Builder b;
        head(b);
        b.newObject("CObArray", 0).count(1).newObject("CWndBusObj", 0).i32(0).i32(0).i32(1).i32(1);
        b.newObject("CObjMapBODef", 0).i32(0).str("A").str("").u8(9).str("ObjA").i32(0);
        cases.push_back({"a slot kind outside 1 to 3", b});
    }
    // A destination slot whose attribute X holds a good input and then
    // what follows it in its inputs' array.
    const auto inputsOfX = [&head](Builder& b, unsigned nAttrs) -> Builder& {
        head(b);
        b.newObject("CObArray", 0).count(1).newObject("CWndBusObj", 0).i32(0).i32(0).i32(1).i32(1);
        b.newObject("CObjMapBODef", 0).i32(0).str("A").str("").u8(2).str("ObjA").i32(nAttrs);
        b.newObject("CObjMapBODefAttr", 0).i32(0).str("X").str("String").str("").str("").str("").i32(0);
        b.newObject("MetaOp", 0).i32(1).str("").str("").str("").i32(-1);
        return b.nextObject("CObArray").count(2).newObject("MetaAttr", 0).str("ObjA.X").str("").str("");
    };
    {
        Builder b;
        inputsOfX(b, 1).null();
        cases.push_back({"a null input", b});
    }
    {
        Builder b;
        inputsOfX(b, 1).nextObject("MetaOp").i32(0).str("").str("").str("").i32(-1);
        cases.push_back({"an input of another class", b});
    }
    {
        Builder b;
        inputsOfX(b, 2).nextObject("MetaAttr").str("ObjA.X").str("").str("");
        const unsigned inputIndex = b.classIndex("MetaAttr") + 1; // X's first input, just after its class
        b.nextObject("CObjMapBODefAttr").i32(0).str("Y").str("String").str("").str("").str("").i32(0);
        b.nextObject("MetaOp").i32(1).str("").str("").str("").i32(-1);
        b.nextObject("CObArray").count(1).objectRef(inputIndex);
        cases.push_back({"an input that another attribute holds", b});
    }
    for (Case& c : cases) {
        CNativeMapModel map;
        const MapLoadResult result = map.FromBytes(c.b.bytes().data(), c.b.bytes().size(), nullptr);
        EXPECT_FALSE(result.ok) << c.name;
        EXPECT_EQ(result.nMessageId, kIdsDamagedMap) << c.name;
        EXPECT_TRUE(map.m_windows.empty()) << c.name;
    }

    // Every cut of a good map is refused (the sanitizer build checks that
    // no cut leaks or crashes).
    CNativeMapModel good;
    CBusObjWindowData* w = good.AddWindow("Out", SlotDestination, 0, 0, nullptr);
    CObjMapBODefAttr* a = AddSimple(*w->m_pDef, "A");
    CObjMapBODefAttr* b = AddSimple(*w->m_pDef, "B");
    b->SetOperation(OpCopy, nullptr, nullptr, nullptr, -1);
    b->AddMetaAttr(a, "", "");
    good.AddLink(a, b);
    const std::vector<BYTE> bytes = good.ToBytes();
    for (size_t n = 0; n < bytes.size(); ++n) {
        CNativeMapModel map;
        EXPECT_FALSE(map.FromBytes(bytes.data(), n, nullptr).ok) << n;
    }
}
