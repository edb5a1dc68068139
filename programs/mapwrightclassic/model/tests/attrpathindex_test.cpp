// The index of a map's attributes by path that a load resolves its links,
// inputs and verb descriptions through, and a load that resolves them.
#include "modelfixture.h"

#include <mapwrightclassicmodel/attrpathindex.h>
#include <mapwrightclassicmodel/cdataflow.h>

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

using namespace mapwrightclassic;
using namespace mapwrightclassic::testing;

namespace {

// Stand-in attributes: the index only keeps and hands back their addresses.
CObjMapBODefAttr* Tag(int n)
{
    return reinterpret_cast<CObjMapBODefAttr*>(static_cast<uintptr_t>(0x1000 + 16 * n));
}

} // namespace

// Each case enters its paths in order (from an empty index and from one
// reserved for them) and looks one path up.
TEST(AttrPathIndex, FindsTheAttributeEnteredLastUnderExactlyThatPath)
{
    using namespace std::string_view_literals;
    struct Case {
        const char* name;
        std::vector<std::pair<std::string_view, int>> entered;
        std::string_view asked;
        int expected; // -1: not found
    };
    const std::vector<Case> cases = {
        {"one path", {{"ObjIn.Id", 1}}, "ObjIn.Id", 1},
        {"a later entry takes the path", {{"ObjIn.Id", 1}, {"ObjIn.Name", 2}, {"ObjIn.Id", 3}}, "ObjIn.Id", 3},
        {"the other paths keep theirs", {{"ObjIn.Id", 1}, {"ObjIn.Name", 2}, {"ObjIn.Id", 3}}, "ObjIn.Name", 2},
        {"a prefix is another path", {{"ObjIn.Id", 1}}, "ObjIn.I", -1},
        {"a longer path is another path", {{"ObjIn.Id", 1}}, "ObjIn.Id.X", -1},
        {"case counts", {{"ObjIn.Id", 1}}, "objin.id", -1},
        {"same length, other bytes", {{"ObjIn.Ab", 1}}, "ObjIn.Ba", -1},
        {"the empty path", {{"", 4}, {"ObjIn.Id", 1}}, "", 4},
        {"nothing entered", {}, "ObjIn.Id", -1},
        {"a path ends at a NUL byte", {{"ObjIn.Id\0junk"sv, 5}}, "ObjIn.Id", 5},
        {"so does the path asked", {{"ObjIn.Id", 6}}, "ObjIn.Id\0other"sv, 6},
        // NUL bytes wherever the hash's words fall: in a path's first word,
        // in its last, in one of under eight and of under four bytes.
        {"a NUL byte in the first word", {{"Obj\0In.Id.Name"sv, 7}}, "Obj", 7},
        {"a NUL byte in the last word", {{"ObjIn.Name.X\0"sv, 8}}, "ObjIn.Name.X", 8},
        {"a NUL byte in a short path", {{"Ab\0cd"sv, 9}}, "Ab\0x"sv, 9},
        {"a NUL byte in a path under four bytes", {{"A\0b"sv, 10}}, "A", 10},
        {"no NUL byte in a path under four bytes", {{"Ab", 11}}, "Ab\0"sv, 11},
    };
    for (const Case& c : cases) {
        for (const bool reserved : {false, true}) {
            SCOPED_TRACE(std::string(c.name) + (reserved ? ", reserved" : ""));
            AttrPathIndex index;
            if (reserved)
                index.Reserve(c.entered.size(), 64);
            for (const auto& [path, n] : c.entered)
                index.Add(path, Tag(n));
            EXPECT_EQ(index.Find(c.asked), c.expected < 0 ? nullptr : Tag(c.expected));
        }
    }
}

// Thousands of paths sharing their first bytes, entered past every growth
// of the table: each is found with its own attribute afterwards.
TEST(AttrPathIndex, EveryPathIsFoundAfterTheTableGrew)
{
    for (const size_t reserved : {size_t{0}, size_t{100}, size_t{5000}}) {
        SCOPED_TRACE(reserved);
        AttrPathIndex index;
        index.Reserve(reserved, reserved * 8);
        for (int i = 0; i < 5000; ++i)
            index.Add("ObjOut.Attribute" + std::to_string(i), Tag(i));
        EXPECT_EQ(index.GetCount(), 5000u);
        int wrong = 0;
        for (int i = 0; i < 5000; ++i)
            wrong += index.Find("ObjOut.Attribute" + std::to_string(i)) != Tag(i);
        EXPECT_EQ(wrong, 0);
        EXPECT_EQ(index.Find(std::string_view("ObjOut.Attribute5000")), nullptr);
    }
}

// A map read back finds each link's two ends and each input's source by
// path, in both slots and in a child definition, where the attributes'
// names repeat.
TEST(AttrPathIndex, ALoadAttachesLinksAndInputsToTheAttributesOfTheirPaths)
{
    CNativeMapModel map;
    map.m_strName = "Paths";
    CObjMapBODef* in = map.AddWindow("In", SlotSource, 0, 0, nullptr)->m_pDef;
    CObjMapBODef* out = map.AddWindow("Out", SlotDestination, 300, 0, nullptr)->m_pDef;
    CObjMapBODefAttr* inId = AddSimple(*in, "Id");
    CObjMapBODef* inLine = AddChild(*in, "Line", "Line", "1");
    CObjMapBODefAttr* inLineId = AddSimple(*inLine, "Id");
    CObjMapBODefAttr* outId = AddSimple(*out, "Id");
    CObjMapBODef* outLine = AddChild(*out, "Line", "Line", "1");
    CObjMapBODefAttr* outLineId = AddSimple(*outLine, "Id");
    for (auto [pSource, pDest] : {std::pair{inId, outLineId}, std::pair{inLineId, outId}}) {
        pDest->SetOperation(OpCopy, nullptr, nullptr, nullptr, -1);
        pDest->AddMetaAttr(pSource, "", "");
        ASSERT_EQ(map.AddLink(pSource, pDest), LinkAdded);
    }
    CNativeMapModel back;
    CStringArray notes;
    const std::vector<BYTE> bytes = map.ToBytes();
    ASSERT_TRUE(back.FromBytes(bytes.data(), bytes.size(), nullptr, &notes).ok);
    EXPECT_EQ(notes.GetSize(), 0);
    ASSERT_EQ(back.m_links.size(), 2u);
    for (const CDataFlow* pFlow : back.m_links) {
        ASSERT_NE(pFlow->m_pSource, nullptr);
        ASSERT_NE(pFlow->m_pDest, nullptr);
        const CString source = pFlow->m_pSource->GetPath(false, false);
        const CString dest = pFlow->m_pDest->GetPath(false, false);
        EXPECT_EQ(source, pFlow->m_strSourcePath);
        EXPECT_EQ(dest, pFlow->m_strDestPath);
        const auto* pInput = static_cast<const MetaAttr*>(pFlow->m_pDest->m_inputs.GetAt(0));
        EXPECT_EQ(pInput->m_pSource, pFlow->m_pSource) << dest.GetString();
    }
    EXPECT_EQ(back.m_links[0]->m_strSourcePath, in->m_strVarName + ".Id");
    EXPECT_EQ(back.m_links[0]->m_strDestPath, out->m_strVarName + ".Line.Id");
}

// The walk a load and a store take over a slot's attributes meets them as
// the listed order has them: each attribute, then its child's, at any depth.
TEST(AttrPathIndex, TheAttributeWalkMeetsTheAttributesInTheirListedOrder)
{
    CObjMapBODef def("Order", SlotSource, nullptr, srvlink::RZ_STATE_NEW);
    AddSimple(def, "Id");
    CObjMapBODef* line = AddChild(def, "Line", "Line", "n");
    AddSimple(*line, "Sku");
    CObjMapBODef* tax = AddChild(*line, "Tax", "Tax", "1");
    AddSimple(*tax, "Rate");
    AddSimple(*line, "Count");
    AddSimple(def, "Total");
    CObArray listed;
    def.CollectAttrs(listed);
    std::vector<CObject*> met;
    def.VisitAttrs([&met](CObjMapBODefAttr* pAttr) { met.push_back(pAttr); });
    ASSERT_EQ(met.size(), 7u);
    ASSERT_EQ(listed.GetSize(), 7);
    for (size_t i = 0; i < met.size(); ++i)
        EXPECT_EQ(met[i], listed.GetAt(static_cast<INT_PTR>(i))) << i;
    EXPECT_STREQ(static_cast<CObjMapBODefAttr*>(met[4])->GetName().GetString(), "Rate");
}
