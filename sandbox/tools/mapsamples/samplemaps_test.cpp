// The sample maps read back through the model: schema 3 with everything,
// schema 1 without what schema 1 does not store.
#include "ordermap.h"

#include <mapwrightclassicmodel/cdataflow.h>
#include <mapwrightclassicmodel/codecheck.h>

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>

using namespace mapwrightclassic;

TEST(SampleMaps, SchemaThreeReadsBackWhole)
{
    CNativeMapModel map;
    mapsamples::BuildOrderMap(map);
    const std::vector<BYTE> bytes = map.ToBytes(3);
    CNativeMapModel back;
    CStringArray notes;
    ASSERT_TRUE(back.FromBytes(bytes.data(), bytes.size(), nullptr, &notes).ok);
    EXPECT_EQ(notes.GetSize(), 0);
    EXPECT_EQ(back.ToBytes(3), bytes);
    ASSERT_EQ(back.m_windows.size(), 4u);
    EXPECT_EQ(back.m_links.size(), 7u);
    EXPECT_EQ(back.m_verbs.size(), 1u);
    EXPECT_EQ(back.CheckMappingActions(true, false, nullptr, nullptr), CheckOk);
    // The submap's code names its map.
    CObjMapBODefAttr* lines = back.m_windows[2]->m_pDef->GetAttr(4);
    CSubmapScanner scanner(lines->GetCode());
    CString name;
    EXPECT_EQ(scanner.GetNextSubmap(name), "Order_Item_To_Invoice_Line");
    EXPECT_EQ(lines->GetActionText(true), "=SUBMAP(Order_Item,Invoice_Line)");
}

TEST(SampleMaps, SchemaOneKeepsWhatSchemaOneStores)
{
    CNativeMapModel map;
    mapsamples::BuildOrderMap(map);
    const std::vector<BYTE> bytes = map.ToBytes(1);
    CNativeMapModel back;
    CStringArray notes;
    ASSERT_TRUE(back.FromBytes(bytes.data(), bytes.size(), nullptr, &notes).ok);
    EXPECT_EQ(back.m_nTraceLevel, 0);
    EXPECT_TRUE(back.m_verbs.empty());
    EXPECT_EQ(back.m_windows[0]->m_pDef->GetAttrCount(), 0) << "a source stores no attributes at schema 1";
    // The links from the sources' attributes are dropped; the one from the
    // temporary variable to the invoice stays.
    EXPECT_EQ(back.m_links.size(), 1u);
    EXPECT_EQ(notes.GetSize(), 6);
}

// The sandbox seeds its server from the files in its sample folder: they are
// what the writer makes of the sample now (run suite-sample-maps on the
// folder after changing the sample).
TEST(SampleMaps, TheSandboxsFilesAreTheWritersOwn)
{
    CNativeMapModel map;
    mapsamples::BuildOrderMap(map);
    auto read = [](const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    };
    auto text = [](const std::vector<BYTE>& bytes) { return std::string(bytes.begin(), bytes.end()); };
    const std::string folder = SANDBOX_MAPS_DIR;
    EXPECT_EQ(read(folder + "/OrderToInvoice.ztm"), text(map.ToBytes(3)));
    EXPECT_EQ(read(folder + "/OrderToInvoice-schema1.ztm"), text(map.ToBytes(1)));
    const std::string params = "input ObjOrder Order 1.0.0\ninput ObjCustomer Customer 1.0.0\n"
                               "output ObjInvoice Invoice 1.0.0\n";
    EXPECT_EQ(mapsamples::ParameterLines(map), params);
    EXPECT_EQ(read(folder + "/OrderToInvoice.params"), params);
    EXPECT_EQ(read(folder + "/OrderToInvoice-schema1.params"), params);
}
