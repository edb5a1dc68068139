// The HTML documentation of a one-map and a two-map fixture against pages
// written by hand, byte for byte; which attributes each mode lists; the
// code page's path; pages written whole or not at all.
#include "../../model/tests/modelfixture.h"

#include <mapwrightclassicdocs/cmapsdump.h>

#include <mapwrightclassicmodel/cnativemapmodel.h>

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

using namespace mapwrightclassic;
using namespace mapwrightclassic::testing;

namespace {

std::string ReadAll(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

std::string Golden(const char* name)
{
    return ReadAll(std::string(DOCS_GOLDEN_DIR) + name);
}

struct TempDir {
    std::filesystem::path path;
    TempDir()
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "mapsdump-XXXXXX").string();
        path = ::mkdtemp(pattern.data());
    }
    ~TempDir() { std::filesystem::remove_all(path); }
};

CObjMapBODef& Slot(CNativeMapModel& map, const char* type, BYTE kind)
{
    return *map.AddWindow(type, kind, 0, 0, nullptr)->m_pDef;
}

void Map(CObjMapBODefAttr* pAttr, const char* comment, const char* code)
{
    pAttr->SetActionText(comment);
    pAttr->SetCode(code);
}

// Order { Id; Customer; Note } to Invoice { Number; Buyer; Lines[n] { Text };
// Total; Remark; Empty }: links to Number, Buyer (two) and Lines.Text;
// comments and code with the characters HTML gives a meaning.
struct OneMap {
    CNativeMapModel map;
    OneMap()
    {
        CObjMapBODef& order = Slot(map, "Order", SlotSource);
        CObjMapBODefAttr* id = AddSimple(order, "Id");
        CObjMapBODefAttr* customer = AddSimple(order, "Customer");
        CObjMapBODefAttr* note = AddSimple(order, "Note");
        CObjMapBODef& invoice = Slot(map, "Invoice", SlotDestination);
        CObjMapBODefAttr* number = AddSimple(invoice, "Number");
        CObjMapBODefAttr* buyer = AddSimple(invoice, "Buyer");
        CObjMapBODef* lines = AddChild(invoice, "Lines", "Line", "n");
        CObjMapBODefAttr* text = AddSimple(*lines, "Text");
        CObjMapBODefAttr* total = AddSimple(invoice, "Total");
        CObjMapBODefAttr* remark = AddSimple(invoice, "Remark");
        AddSimple(invoice, "Empty");
        map.AddLink(id, number);
        map.AddLink(customer, buyer);
        map.AddLink(note, buyer);
        map.AddLink(note, text);
        Map(number, "Copy <id>", "ObjInvoice.setNumber(ObjOrder.getId());\n");
        Map(buyer, "Set value", "if (a < b && c) {\r\n  x = 'q';\r\n}\n");
        Map(text, "Line's text", "");
        Map(total, "Fixed 100%", "");
        Map(remark, "", "ObjInvoice.setRemark(\"none\");\n");
    }
};

// OrderToGeneric: Order { Id; Customer } to Generic { Key; Party; Spare },
// Key and Party mapped. GenericToInvoice: Generic to Invoice { Number;
// Buyer; Total; Empty }, Key feeding both Number and Total.
struct TwoMaps {
    CNativeMapModel first;
    CNativeMapModel second;
    TwoMaps()
    {
        CObjMapBODef& order = Slot(first, "Order", SlotSource);
        CObjMapBODefAttr* id = AddSimple(order, "Id");
        CObjMapBODefAttr* customer = AddSimple(order, "Customer");
        CObjMapBODef& generic = Slot(first, "Generic", SlotDestination);
        CObjMapBODefAttr* key = AddSimple(generic, "Key");
        CObjMapBODefAttr* party = AddSimple(generic, "Party");
        AddSimple(generic, "Spare");
        first.AddLink(id, key);
        first.AddLink(customer, party);
        Map(key, "Key from id", "k();\n");
        Map(party, "", "p();\n");

        CObjMapBODef& in = Slot(second, "Generic", SlotSource);
        CObjMapBODefAttr* inKey = AddSimple(in, "Key");
        CObjMapBODefAttr* inParty = AddSimple(in, "Party");
        CObjMapBODefAttr* inSpare = AddSimple(in, "Spare");
        CObjMapBODef& invoice = Slot(second, "Invoice", SlotDestination);
        CObjMapBODefAttr* number = AddSimple(invoice, "Number");
        CObjMapBODefAttr* buyer = AddSimple(invoice, "Buyer");
        CObjMapBODefAttr* total = AddSimple(invoice, "Total");
        AddSimple(invoice, "Empty");
        second.AddLink(inKey, number);
        second.AddLink(inParty, buyer);
        second.AddLink(inSpare, buyer);
        second.AddLink(inKey, total);
        Map(number, "Number", "");
        Map(buyer, "Buyer & co", "b();\n");
    }
};

std::vector<std::string> Labels(const CObArray& rows)
{
    std::vector<std::string> labels;
    for (INT_PTR i = 0; i < rows.GetSize(); ++i) {
        const auto* pRow = static_cast<const CRowType*>(rows.GetAt(i));
        std::string label = pRow->m_strName.GetString();
        for (INT_PTR k = 0; pRow->m_pSources && k < pRow->m_pSources->GetSize(); ++k)
            label +=
                std::string(k ? "," : "<") + static_cast<CRowType*>(pRow->m_pSources->GetAt(k))->m_strName.GetString();
        labels.push_back(pRow->m_pSources ? label + ">" : label);
    }
    return labels;
}

} // namespace

TEST(MapsDump, OneMapEqualsItsGoldenPages)
{
    TempDir dir;
    std::filesystem::create_directory(dir.path / "my.docs");
    const std::string output = (dir.path / "my.docs" / "Order Map.htm").string();
    OneMap fixture;
    CMapsDump dump("Order<1>", "", output.c_str(), MapDocAll, 0);
    dump.CollectRows(1, fixture.map);
    dump.MergeRows();
    ASSERT_EQ(dump.WriteDocument(), 0);
    EXPECT_EQ(ReadAll(output), Golden("onemap.htm"));
    // The code page beside it, named after the file, not after the dotted folder.
    EXPECT_EQ(ReadAll((dir.path / "my.docs" / "Order MapJavaCode.HTM").string()), Golden("onemapJavaCode.HTM"));
    EXPECT_FALSE(std::filesystem::exists(dir.path / "myJavaCode.HTM"));
}

TEST(MapsDump, TwoMapsEqualTheirGoldenPages)
{
    TempDir dir;
    const std::string output = (dir.path / "Chain.htm").string();
    TwoMaps fixture;
    CMapsDump dump("OrderToGeneric", "GenericToInvoice", output.c_str(), MapDocAll, 1);
    dump.CollectRows(1, fixture.first);
    dump.CollectRows(0, fixture.second);
    dump.MergeRows();
    ASSERT_EQ(dump.WriteDocument(), 0);
    EXPECT_EQ(ReadAll(output), Golden("twomap.htm"));
    EXPECT_EQ(ReadAll((dir.path / "ChainJavaCode.HTM").string()), Golden("twomapJavaCode.HTM"));
}

TEST(MapsDump, ModesChooseTheRows)
{
    struct Case {
        int mode;
        int include;
        bool two; // second map given: the first collected with flag 1, the second with 0
        std::vector<std::string> rows;
    };
    const Case cases[] = {
        {MapDocMapped,
         0,
         false,
         {"Invoice.Number<Order.Id>", "Invoice.Buyer<Order.Customer,Order.Note>", "Invoice.Lines.Text<Order.Note>",
          "Invoice.Total", "Invoice.Remark"}},
        {MapDocUnmapped, 0, false, {"Invoice.Lines", "Invoice.Empty"}},
        {MapDocAll,
         0,
         false,
         {"Invoice.Number<Order.Id>", "Invoice.Buyer<Order.Customer,Order.Note>", "Invoice.Lines",
          "Invoice.Lines.Text<Order.Note>", "Invoice.Total", "Invoice.Remark", "Invoice.Empty"}},
        // Two maps: the second map's rows, each generic attribute replaced by
        // the first map's row of that label (Key under Number and Total).
        {MapDocAll,
         1,
         true,
         {"Invoice.Number<Generic.Key>", "Invoice.Buyer<Generic.Party,Generic.Spare>", "Invoice.Total<Generic.Key>",
          "Invoice.Empty"}},
        {MapDocUnmapped, 1, true, {"Invoice.Total", "Invoice.Empty"}},
    };
    for (const Case& c : cases) {
        OneMap one;
        TwoMaps two;
        CMapsDump dump("A", c.two ? "B" : "", "/nowhere/x.htm", c.mode, c.include);
        if (!c.two) {
            dump.CollectRows(1, one.map);
        } else if (c.mode == MapDocUnmapped) {
            dump.CollectRows(0, two.second); // the first map is not used
        } else {
            dump.CollectRows(1, two.first);
            dump.CollectRows(0, two.second);
        }
        dump.MergeRows();
        EXPECT_EQ(Labels(dump.Rows()), c.rows) << "mode " << c.mode << " two " << c.two;
        if (c.two && c.mode == MapDocAll) {
            // The generic row under Number is the first map's, with its own source.
            const auto* pNumber = static_cast<const CRowType*>(dump.Rows().GetAt(0));
            const auto* pKey = static_cast<const CRowType*>(pNumber->m_pSources->GetAt(0));
            EXPECT_EQ(pKey->m_strComment, "Key from id");
            ASSERT_NE(pKey->m_pSources, nullptr);
            EXPECT_EQ(static_cast<CRowType*>(pKey->m_pSources->GetAt(0))->m_strName, "Order.Id");
        }
        if (c.two && c.mode == MapDocUnmapped) {
            std::string main, code;
            dump.BuildPages(main, code);
            EXPECT_NE(main.find("Map Name: <i>A & B</i>"), std::string::npos);
        }
    }
}

TEST(MapsDump, CodePagePathTakesTheFileNamesLastDot)
{
    const std::pair<const char*, const char*> cases[] = {
        {"/doc/Order.htm", "/doc/OrderJavaCode.HTM"},
        {"/my.doc/Order.htm", "/my.doc/OrderJavaCode.HTM"},
        {"/doc/Order.v2.htm", "/doc/Order.v2JavaCode.HTM"},
        {"/doc/Order", "/doc/OrderJavaCode.HTM"},
        {"Order.htm", "OrderJavaCode.HTM"},
    };
    for (const auto& [output, code] : cases)
        EXPECT_EQ(CMapsDump::CodePagePath(output), code) << output;
    EXPECT_EQ(CMapsDump::CodePageName("/my.doc/Order.htm"), "OrderJavaCode.HTM");
}

TEST(MapsDump, TextsAreEscapedAndFragmentsEncoded)
{
    EXPECT_EQ(CMapsDump::Escape("a<b>&\"c'"), "a&lt;b&gt;&amp;&quot;c&#39;");
    EXPECT_EQ(CMapsDump::PercentEncode("Set value_3"), "Set%20value_3");
    EXPECT_EQ(CMapsDump::PercentEncode("50% #1\n\xC3\xA9"), "50%25%20%231%0A%C3%A9");
    EXPECT_EQ(CMapsDump::PercentEncode("a-b.c~d_e"), "a-b.c~d_e");
}

TEST(MapsDump, PagesAreWrittenWholeOrNotAtAll)
{
    TempDir dir;
    OneMap fixture;
    // The main page stands from an earlier run; its code page's name is
    // taken by a folder, so the code page cannot be written.
    const std::string output = (dir.path / "Order.htm").string();
    std::ofstream(output, std::ios::binary) << "earlier";
    std::filesystem::create_directory(dir.path / "OrderJavaCode.HTM");
    CMapsDump dump("Order", "", output.c_str(), MapDocAll, 0);
    dump.CollectRows(1, fixture.map);
    dump.MergeRows();
    EXPECT_NE(dump.WriteDocument(), 0);
    EXPECT_EQ(ReadAll(output), "earlier");
    // A folder that is not there: nothing anywhere.
    CMapsDump missing("Order", "", (dir.path / "gone" / "Order.htm").string().c_str(), MapDocAll, 0);
    missing.CollectRows(1, fixture.map);
    missing.MergeRows();
    EXPECT_NE(missing.WriteDocument(), 0);
    EXPECT_FALSE(std::filesystem::exists(dir.path / "gone"));
    // Nothing but the two named entries was left behind (no temporary files).
    int entries = 0;
    for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator(dir.path))
        ++entries;
    EXPECT_EQ(entries, 2);
}

TEST(MapsDump, TheCommandOpensTheMapsInTurn)
{
    TempDir dir;
    TwoMaps fixture;
    std::vector<std::string> opened;
    const MapOpener open = [&](const CString& name) -> const CNativeMapModel* {
        opened.emplace_back(name.GetString());
        if (name == "OrderToGeneric")
            return &fixture.first;
        if (name == "GenericToInvoice")
            return &fixture.second;
        return nullptr;
    };
    MapDocJob job;
    job.map = "OrderToGeneric";
    job.secondMap = "GenericToInvoice";
    job.outputPath = (dir.path / "Chain.htm").string().c_str();
    job.nMode = MapDocAll;
    job.bIncludeSecond = true;
    ASSERT_EQ(WriteMapDocumentation(job, open), 0);
    EXPECT_EQ(opened, (std::vector<std::string>{"OrderToGeneric", "GenericToInvoice"}));
    EXPECT_EQ(ReadAll(job.outputPath.GetString()), Golden("twomap.htm"));
    // Two maps listing unmapped attributes: only the second is opened.
    opened.clear();
    job.nMode = MapDocUnmapped;
    ASSERT_EQ(WriteMapDocumentation(job, open), 0);
    EXPECT_EQ(opened, (std::vector<std::string>{"GenericToInvoice"}));
    // A map that cannot be opened: nothing written.
    job.map = "Missing";
    job.secondMap = "";
    job.outputPath = (dir.path / "Missing.htm").string().c_str();
    EXPECT_EQ(WriteMapDocumentation(job, open), ENOENT);
    EXPECT_FALSE(std::filesystem::exists(dir.path / "Missing.htm"));
}
