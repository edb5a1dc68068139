// Importing a map file of the first format through the document: the
// converter runs, the map opens without a file path, File Save asks for a
// name; a failed write keeps the modified flag and reports 61523.
#include <mapwrightdoc/cmapwrightdoc.h>
#include <mapwrightdoc/cmapwrighthost.h>
#include <mapwrightdoc/czthbxserver.h>
#include <mapwrightdoc/cztmapdocument.h>

#include <utils/ztdomdocbase.h>

#include <afx/cmodalscript.h>
#include <afx/msgbox.h>

#include <QApplication>

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <unistd.h>

namespace fs = std::filesystem;

namespace {

class CRecordingHost : public mapwright::CMapwrightHost {
public:
    mapwright::CZTHBXServer& GetServer() override { return m_server; }
    bool IsEagerSaveMode() override { return true; } // no console here to check types against
    void AddOutputLine(const CString& strLine) override { m_lines.emplace_back(strLine.GetString()); }
    int RunOperationDialog(COperationBase*) override { return IDCANCEL; }
    bool Printed(const std::string& text) const
    {
        for (const std::string& line : m_lines)
            if (line.find(text) != std::string::npos)
                return true;
        return false;
    }

    mapwright::CZTHBXServer m_server;
    std::vector<std::string> m_lines;
};

class MapDocOpenTest : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(InitXML());
        m_previous = mapwright::SetMapwrightHost(&m_host);
        m_folder = fs::temp_directory_path() / ("mapdocopen-" + std::to_string(::getpid()));
        fs::create_directories(m_folder);
        m_pDoc = new mapwright::CMapwrightDoc;
    }
    void TearDown() override
    {
        delete m_pDoc;
        mapwright::SetMapwrightHost(m_previous);
        fs::remove_all(m_folder);
        TermXML();
    }

    CRecordingHost m_host;
    mapwright::CMapwrightHost* m_previous = nullptr;
    fs::path m_folder;
    mapwright::CMapwrightDoc* m_pDoc = nullptr;
};

TEST_F(MapDocOpenTest, AnImportedFirstFormatMapIsConvertedAndSavedUnderANewName)
{
    const fs::path source = fs::path(MAPCONVERT_FIXTURES) / "order-1.0.0.ztm";
    CModalScript script;
    script.Answer(IDOK); // convert the older file
    script.Answer(IDNO); // keep the variables whose types the facade does not know
    ASSERT_TRUE(m_pDoc->ImportMapFile(source.c_str(), "Orders"));
    EXPECT_TRUE(m_pDoc->IsMapOpen());
    EXPECT_EQ(std::string(m_pDoc->GetMapName()), "OldOrder");
    EXPECT_EQ(m_pDoc->GetOperations().GetSize(), 3);
    EXPECT_TRUE(m_pDoc->GetFilePath().IsEmpty()); // never the converter's temporary output
    EXPECT_TRUE(m_pDoc->IsModified());
    ASSERT_EQ(script.GetBoxes().size(), 2u);

    const fs::path target = m_folder / "saved.ztm";
    script.ChooseFile(target.c_str());
    EXPECT_TRUE(m_pDoc->FileSave());
    ASSERT_EQ(script.GetFileQuestions().size(), 1u); // File Save asked for a name
    EXPECT_TRUE(fs::exists(target));
    EXPECT_EQ(std::string(m_pDoc->GetFilePath()), target.string());
    EXPECT_FALSE(m_pDoc->IsModified());

    CString strName;
    CString strVersion;
    ASSERT_TRUE(mapwright::CZTMapDocument::PeekFile(target.c_str(), strName, strVersion));
    EXPECT_EQ(std::string(strName), "OldOrder");
    EXPECT_EQ(std::string(strVersion), "4.2.0");
}

TEST_F(MapDocOpenTest, AFailedWriteKeepsTheModifiedFlagAndTheOldFile)
{
    const fs::path source = fs::path(MAPCONVERT_FIXTURES) / "order-1.0.0.ztm";
    CModalScript script;
    script.Answer(IDOK);
    script.Answer(IDNO);
    ASSERT_TRUE(m_pDoc->ImportMapFile(source.c_str(), "Orders"));
    // A folder standing where the file should go: the write cannot replace it.
    const fs::path blocked = m_folder / "blocked.ztm";
    fs::create_directories(blocked / "kept");
    m_pDoc->m_strFilePath = blocked.c_str();
    m_pDoc->SetModifiedFlag();
    EXPECT_FALSE(m_pDoc->FileSave());
    EXPECT_TRUE(m_pDoc->IsModified());
    EXPECT_TRUE(fs::exists(blocked / "kept"));
    EXPECT_TRUE(m_host.Printed("The map was not saved to the file."));
    for (const auto& entry : fs::directory_iterator(m_folder))
        EXPECT_EQ(entry.path().filename().string().rfind(".mapwright-save-", 0), std::string::npos);
}

TEST_F(MapDocOpenTest, AConverterFailureOpensNothing)
{
    const fs::path source = fs::path(MAPCONVERT_FIXTURES) / "badkind-1.0.0.ztm";
    CModalScript script;
    script.Answer(IDOK); // convert
    script.Answer(IDOK); // the failure's message box
    EXPECT_FALSE(m_pDoc->ImportMapFile(source.c_str(), "Orders"));
    EXPECT_FALSE(m_pDoc->IsMapOpen());
    ASSERT_EQ(script.GetBoxes().size(), 2u);
    EXPECT_NE(std::string(script.GetBoxes()[1].text).find("unknown operation kind"), std::string::npos);
    EXPECT_TRUE(m_host.Printed("could not be converted"));
}

// A map file that cannot be read is told in one box that names it and
// says why: a file cut short, a file that is not XML, a missing file.
TEST_F(MapDocOpenTest, AFileThatCannotBeReadIsToldInOneBoxThatNamesIt)
{
    mapwright::CZTMapDocument whole;
    whole.CreateNew("Cut");
    const fs::path full = m_folder / "whole.ztm";
    ASSERT_TRUE(whole.SaveToFile(full.c_str()));
    std::ifstream in(full, std::ios::binary);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    ASSERT_GT(text.size(), 200u);
    struct Case {
        const char* pszFile;
        bool bWritten;
        std::string content;
        const char* pszReason;
    };
    const Case cases[] = {
        {"cut.ztm", true, text.substr(0, text.size() / 2), "line"},
        {"notxml.ztm", true, std::string(80, 'x') + "\nOrder;Customer;Total\n", "is not an XML document"},
        {"missing.ztm", false, "", "does not exist"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pszFile);
        const fs::path path = m_folder / c.pszFile;
        if (c.bWritten)
            std::ofstream(path, std::ios::binary) << c.content;
        CModalScript script;
        EXPECT_FALSE(m_pDoc->ImportMapFile(path.c_str(), "Orders"));
        EXPECT_FALSE(m_pDoc->IsMapOpen());
        ASSERT_EQ(script.GetBoxes().size(), 1u);
        const std::string box(script.GetBoxes()[0].text);
        EXPECT_EQ(box.find("The map file " + path.string() + " could not be opened."), 0u) << box;
        EXPECT_NE(box.find(c.pszReason), std::string::npos) << box;
    }
}

// A map file cut short, in its document type or in its body, is told as a
// damaged file with the line where it breaks off, in words of its own (not
// the parser's list of the characters it expected).
TEST_F(MapDocOpenTest, AMapFileCutShortIsToldAsDamagedWithItsLine)
{
    mapwright::CZTMapDocument whole;
    whole.CreateNew("Cut");
    const fs::path full = m_folder / "whole.ztm";
    ASSERT_TRUE(whole.SaveToFile(full.c_str()));
    std::ifstream in(full, std::ios::binary);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const size_t nInModel = text.find("(GUICoord,");
    const size_t nBody = text.find("]>");
    ASSERT_NE(nInModel, std::string::npos) << text;
    ASSERT_NE(nBody, std::string::npos) << text;
    struct Case {
        const char* pszFile;
        size_t nKept;
    };
    const Case cases[] = {{"cut-doctype.ztm", nInModel + 9}, {"cut-body.ztm", (nBody + text.size()) / 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pszFile);
        const fs::path path = m_folder / c.pszFile;
        const std::string kept = text.substr(0, c.nKept);
        std::ofstream(path, std::ios::binary) << kept;
        const long nLine = std::count(kept.begin(), kept.end(), '\n') + 1;
        CModalScript script;
        EXPECT_FALSE(m_pDoc->ImportMapFile(path.c_str(), "Orders"));
        ASSERT_EQ(script.GetBoxes().size(), 1u);
        EXPECT_EQ(std::string(script.GetBoxes()[0].text), "The map file " + path.string() +
                                                              " could not be opened.\nThe file is damaged or cut "
                                                              "short at line " +
                                                              std::to_string(nLine) + ".");
    }
}

} // namespace

int main(int argc, char** argv)
{
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    testing::InitGoogleTest(&argc, argv);
    QApplication app(argc, argv);
    return RUN_ALL_TESTS();
}
