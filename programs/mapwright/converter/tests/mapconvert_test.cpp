// mapconvert run as a process, as Mapwright's import runs it: a "1.0.0"
// file becomes a valid current map with the same variables and operations;
// everything else ends with a non-zero exit code and leaves the output alone.
#include <utils/busobj.h>
#include <utils/mapproperties.h>
#include <utils/operation.h>
#include <utils/usermsg.h>
#include <utils/ztdomdocbase.h>
#include <utils/ztmapdom.h>
#include <win/process.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

fs::path Fixture(const char* pszName)
{
    return fs::path(MAPCONVERT_FIXTURES) / pszName;
}

class MapConvertTest : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(InitXML());
        const char* bin = std::getenv("SUITE_TEST_BIN");
        ASSERT_NE(bin, nullptr);
        m_program = fs::path(bin) / "mapconvert";
        m_folder = fs::temp_directory_path() / ("mapconvert-" + std::to_string(::getpid()));
        fs::create_directories(m_folder);
        m_output = m_folder / "out.ztm";
    }
    void TearDown() override
    {
        fs::remove_all(m_folder);
        TermXML();
    }

    int Run(const std::vector<std::string>& args)
    {
        std::vector<std::string> argv{m_program.string()};
        argv.insert(argv.end(), args.begin(), args.end());
        int code = -1;
        if (AfxSpawnProcess(argv, true, &code) < 0)
            return -1;
        return code;
    }

    fs::path m_program;
    fs::path m_folder;
    fs::path m_output;
};

TEST_F(MapConvertTest, AFirstFormatMapBecomesAValidCurrentMap)
{
    ASSERT_EQ(Run({"-ztm4", Fixture("order-1.0.0.ztm").string(), m_output.string()}), 0);

    CZTMapDOM doc;
    ASSERT_TRUE(doc.SetDOMDocumentFromFile(m_output.c_str(), true)); // validated against the DTD
    EXPECT_EQ(std::string(doc.GetMapName()), "OldOrder");
    EXPECT_EQ(std::string(doc.GetMapFormatVersion()), "4.2.0");

    CMapProperties props;
    CBusObjs vars;
    COperations ops;
    doc.GetMapProperties(&props);
    doc.GetGUIBusObjs(&vars);
    doc.GetGUIOperations(&ops);
    EXPECT_EQ(std::string(props.m_strDescription), "An order map of the first format");
    EXPECT_TRUE(props.m_eMapDirection == EMapDirection::APP_TO_GEN);

    ASSERT_EQ(vars.GetSize(), 3);
    EXPECT_NE(dynamic_cast<CBusObjIn*>(vars[0]), nullptr);
    EXPECT_EQ(std::string(vars[0]->m_strVarName), "Src");
    EXPECT_NE(dynamic_cast<CBusObjOut*>(vars[1]), nullptr);
    auto* pTmp = dynamic_cast<CBusObjTmp*>(vars[2]);
    ASSERT_NE(pTmp, nullptr);
    ASSERT_EQ(pTmp->m_attrs.GetSize(), 1);
    EXPECT_EQ(std::string(pTmp->m_attrs[0].m_strName), "count");

    // Written in execution order, whatever the order in the old file.
    ASSERT_EQ(ops.GetSize(), 3);
    auto* pCopy = dynamic_cast<COperationCopy*>(ops[0]);
    ASSERT_NE(pCopy, nullptr);
    EXPECT_EQ(std::string(pCopy->m_destination.m_strPath), "Dst.Id");
    ASSERT_EQ(pCopy->m_sources.GetSize(), 1);
    EXPECT_EQ(std::string(pCopy->m_sources[0].m_strPath), "Src.Order.Id");
    EXPECT_EQ(std::string(pCopy->m_strComment), "copy the id");
    auto* pSet = dynamic_cast<COperationSetValue*>(ops[1]);
    ASSERT_NE(pSet, nullptr);
    EXPECT_EQ(std::string(pSet->m_strValue), "NEW");
    EXPECT_TRUE(pSet->m_bAutoUpgrade);
    auto* pCustom = dynamic_cast<COperationCustom*>(ops[2]);
    ASSERT_NE(pCustom, nullptr);
    EXPECT_FALSE(pCustom->m_bAutoUpgrade);
    EXPECT_EQ(std::string(pCustom->m_strReferencedCode), "Dst.setNote(\"from \" + Src.Order.Id);");
    EXPECT_EQ(pCustom->m_nExecutionOrder, 3);
}

TEST_F(MapConvertTest, FailuresEndWithTheirExitCodeAndWriteNothing)
{
    const fs::path missing = m_folder / "missing.ztm";
    const fs::path noFolder = m_folder / "nofolder" / "out.ztm";
    struct Case {
        const char* pszName;
        std::vector<std::string> args;
        int nExit;
        fs::path written;
    } cases[] = {
        {"no arguments", {}, 2, m_output},
        {"another switch", {"-ztm3", Fixture("order-1.0.0.ztm").string(), m_output.string()}, 2, m_output},
        {"a missing input", {"-ztm4", missing.string(), m_output.string()}, 3, m_output},
        {"a current map", {"-ztm4", Fixture("current-4.2.0.ztm").string(), m_output.string()}, 3, m_output},
        {"an unknown operation", {"-ztm4", Fixture("badkind-1.0.0.ztm").string(), m_output.string()}, 3, m_output},
        {"an output folder that does not exist",
         {"-ztm4", Fixture("order-1.0.0.ztm").string(), noFolder.string()},
         4,
         noFolder},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pszName);
        EXPECT_EQ(Run(c.args), c.nExit);
        EXPECT_FALSE(fs::exists(c.written));
    }
}

} // namespace
