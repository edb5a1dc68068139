// Attribute paths built from the fixture definitions (Order with a list of
// OrderLine and one Customer) and the type conversion checks with their
// questions; lookups that compare with and without case.
#include "docfixture_p.h"

#include "mapwrightdocres.h"

#include <mapwrightdoc/cmiscutils.h>

namespace {

using namespace mapwrighttest;
using mapwright::CMiscUtils;

// Gives each test a map with two variables: Src of the fixture type Order, and the temporary Tmp
// with three attributes of its own.
class AttrPathTest : public DocTest {
protected:
    void SetUp() override
    {
        DocTest::SetUp();
        NewMap("Paths");
        auto* pSrc = new CBusObjIn;
        pSrc->m_strVarName = "Src";
        pSrc->m_strBOType = "Order";
        m_doc->m_busObjs.Add(pSrc);
        m_doc->SetBusObj(pSrc);
        auto* pTmp = new CBusObjTmp;
        pTmp->m_strVarName = "Tmp";
        // The numbers 4, 7 and 9 have gaps on purpose of the lookup test: an attribute's number
        // differs from its position, so 9 is found at position 2.
        for (const auto& [number, type, name] :
             {std::tuple{4, "String", "Label"}, std::tuple{7, "Integer", "Counter"}, std::tuple{9, "Float", "Sum"}}) {
            CBusObjTmp::TmpVarAttr attr;
            attr.m_nIndex = number;
            attr.m_strAttrType = type;
            attr.m_strName = name;
            pTmp->m_attrs.Add(attr);
        }
        m_doc->m_busObjs.Add(pTmp);
        m_doc->SetBusObj(pTmp);
    }
};

// Any index on a list is normalized to [0], so "Src.Lines[3].Qty" and a path without an index come
// out alike. A list named last stays without an index, unless [Verb] follows it. Names must match
// in case: "src.Id" and "Tmp.counter" are not resolved.
TEST_F(AttrPathTest, PathsAreResolvedFromTheDefinitions)
{
    const struct {
        const char* id;
        bool resolved;
        const char* path;
        const char* type;
        bool busObj, multiple, verb, tempVar, typeValid;
    } cases[] = {
        {"Src", true, "Src", "Order", true, false, false, false, true},
        {"Src[Verb]", true, "Src", "String", false, false, true, false, true},
        {"Src.Id", true, "Src.Id", "String", false, false, false, false, true},
        {"Src.Lines.Price", true, "Src.Lines[0].Price", "Float", false, true, false, false, true},
        {"Src.Lines[3].Qty", true, "Src.Lines[0].Qty", "Integer", false, true, false, false, true},
        {"Src.Lines", true, "Src.Lines", "OrderLine", true, true, false, false, true},
        {"Src.Lines[Verb]", true, "Src.Lines[0]", "String", false, true, true, false, true},
        {"Src.Buyer.Name", true, "Src.Buyer.Name", "String", false, false, false, false, true},
        {"Src.Buyer", true, "Src.Buyer", "Customer", true, false, false, false, true},
        {"Tmp.Counter", true, "Tmp.Counter", "Integer", false, false, false, true, true},
        {"Src.Missing", false, "", "", false, false, false, false, false},
        {"Src.Lines.Missing", false, "", "", false, false, false, false, false},
        {"Tmp.counter", false, "", "", false, false, false, false, false},
        {"Nobody.Id", false, "", "", false, false, false, false, false},
        {"src.Id", false, "", "", false, false, false, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id);
        COperationBase::BOAttrPath path;
        ASSERT_EQ(m_doc->MakeAttrPath(c.id, path), c.resolved);
        // For an unresolved path only the return value is tested; the remaining columns of those
        // rows are fillers.
        if (!c.resolved)
            continue;
        EXPECT_EQ(path.m_strPath, c.path);
        EXPECT_EQ(path.m_strAttrType, c.type);
        EXPECT_EQ(path.m_bBusObj, c.busObj);
        EXPECT_EQ(path.m_bMultiple, c.multiple);
        EXPECT_EQ(path.m_bVerb, c.verb);
        EXPECT_EQ(path.m_bTempVar, c.tempVar);
        EXPECT_EQ(path.m_bValid2, c.typeValid);
    }
    // Failed lookups must stay silent as well: no row may have opened a message box.
    EXPECT_EQ(m_boxes.GetCount(), 0);
}

// Each row tells which box a pair of types raises and what the answer makes of it. Integer to
// String passes unasked, String to Integer passes only on Yes, and Boolean to Integer fails
// although its box is answered with OK.
TEST_F(AttrPathTest, ConversionChecksAskOnlyAboutLoss)
{
    const struct {
        const char* from;
        const char* to;
        int answer; // 0: no box expected
        UINT box;
        bool result;
    } cases[] = {
        {"Integer", "String", 0, 0, true},
        {"String", "Integer", IDYES, IDS_CONVERSION_DATALOSS, true},
        {"String", "Integer", IDNO, IDS_CONVERSION_DATALOSS, false},
        {"String", "Integer", IDCANCEL, IDS_CONVERSION_DATALOSS, false},
        {"Boolean", "Integer", IDOK, IDS_CONVERSION_IMPOSSIBLE, false},
        {"Order", "String", 0, 0, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.from) + " -> " + c.to);
        // A new script for each row, so the count below covers that conversion alone.
        CMessageBoxScript boxes;
        if (c.answer != 0)
            boxes.Answer(c.answer);
        EXPECT_EQ(m_doc->CheckConversion(c.from, c.to), c.result);
        // An assertion rather than an expectation, because the lines below read the first box and
        // need it to exist.
        ASSERT_EQ(boxes.GetCount(), c.answer != 0 ? 1 : 0);
        if (c.answer != 0) {
            EXPECT_EQ(boxes.GetBoxes()[0].text, CMiscUtils::LoadResString(c.box));
            EXPECT_EQ(boxes.GetBoxes()[0].caption, "Mapwright");
        }
    }

    // A join of a String and an Integer into an Integer: the worse answer counts.
    COperationJoin join;
    join.m_destination.m_strAttrType = "Integer";
    for (const char* type : {"Integer", "String"}) {
        COperationBase::BOAttrPath source;
        source.m_strAttrType = type;
        join.m_sources.Add(source);
    }
    CMessageBoxScript boxes;
    // One answer is enough: Integer to Integer asks nothing, and only the String source raises the
    // question. No then fails the whole operation.
    boxes.Answer(IDNO);
    EXPECT_FALSE(m_doc->CheckOperationConversions(&join));
    EXPECT_EQ(boxes.GetCount(), 1);
}

TEST_F(AttrPathTest, SourcePathsAndLookupsCompareAsTheyShould)
{
    auto* pJoin = new COperationJoin;
    pJoin->m_destination.m_strPath = "Out.Text";
    for (const char* p : {"Src.Id", "Src.Buyer.Name", "Tmp.Label"}) {
        COperationBase::BOAttrPath source;
        source.m_strPath = p;
        pJoin->m_sources.Add(source);
    }
    // A join of three sources carries four delimiters: one before, two between and one after.
    for (const char* d : {"<", "a", "b", ">"})
        pJoin->m_delimiters.Add(d);
    m_doc->AddOperation(pJoin);

    // Source paths and the used check ignore case, while the lookup by destination does not:
    // "out.text" finds no operation although "Out.Text" exists.
    EXPECT_EQ(m_doc->FindSourcePath("src.buyer.name", pJoin), 1);
    EXPECT_TRUE(m_doc->IsAttrUsed("OUT.TEXT"));
    EXPECT_EQ(m_doc->GetOperationByDest("out.text"), nullptr);
    ASSERT_TRUE(m_doc->RemoveSourcePath("Src.Buyer.Name", pJoin));
    EXPECT_EQ(pJoin->m_sources.GetSize(), 2);
    // Removing the middle source takes one delimiter with it, leaving three for two sources. The
    // closing ">" must still be the last.
    ASSERT_EQ(pJoin->m_delimiters.GetSize(), 3);
    EXPECT_EQ(pJoin->m_delimiters[2], ">");

    const auto* pTmp = dynamic_cast<CBusObjTmp*>(m_doc->GetBusObj("Tmp"));
    EXPECT_EQ(m_doc->FindTmpVarIndex(9, pTmp), 2);
    EXPECT_EQ(m_doc->FindTmpVarIndex(8, pTmp), -1);

    // A breakpoint on a destination no operation writes any more goes with the rebuild.
    ASSERT_TRUE(m_doc->SetBreakpoint("Out.Text"));
    auto* pOther = new COperationCopy;
    pOther->m_destination.m_strPath = "Out.Gone";
    m_doc->AddOperation(pOther);
    ASSERT_TRUE(m_doc->SetBreakpoint("Out.Gone"));
    // Taken straight out of the list, past the document's own deletion, so that the breakpoint is
    // left behind for RebuildOpMap to drop. The test therefore has to free the operation itself.
    m_doc->m_operations.RemoveAt(m_doc->FindOperationIndex(pOther));
    delete pOther;
    m_doc->RebuildOpMap();
    EXPECT_TRUE(m_doc->IsBreakpointSet("Out.Text"));
    EXPECT_FALSE(m_doc->IsBreakpointSet("Out.Gone"));

    EXPECT_EQ(CMiscUtils::StripIndexes("A.B[0].C[Verb]"), "A.B.C");
    // The helper's answer is the reverse of what its name suggests: false for a path ending in
    // objecteventid, true for another attribute. An empty path gives false, which
    // CheckObjectEventIdWrites relies on testing first.
    EXPECT_FALSE(CMiscUtils::IsObjectEventIdAttr("A.B[2].objecteventid"));
    EXPECT_TRUE(CMiscUtils::IsObjectEventIdAttr("A.Id"));
    EXPECT_FALSE(CMiscUtils::IsObjectEventIdAttr(""));
}

} // namespace
