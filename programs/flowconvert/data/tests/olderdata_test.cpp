// Older data through the stand-in Sketchmill, safe file names and the side
// files' paths.
#include <flowconvertdata/olderdata.h>
#include <flowconvertmodel/cscneditmodel.h>
#include <flowconvertmodel/cztsymbol.h>

#include <afx/msgboxscript.h>

#include <gtest/gtest.h>
#include <testsupport/files.h>

#include <chrono>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <vector>

namespace {

using namespace flowconvert;

// The older form of an old diagram text in the double's fixture format.
std::string OlderData(const std::string& text, const std::string& steering = "")
{
    // Steering lines go between the heading and the diagram, where they tell the double how to
    // behave, such as "@exit 3". Each diagram line gets "| " in front, so "*InstID:1" becomes "|
    // *InstID:1". An empty text leaves just the heading and the steering.
    std::string data = "SKETCHMILL OD1\n" + steering;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        data += "| " + line + "\n";
    return data;
}

using testsupport::ReadFile;

COlderDataConverter::Result Convert(COlderDataConverter& converter, const std::string& data, CScnEditModel& model,
                                    const char* pszPath = "Create:Main Diagram")
{
    // Passes the size along with the pointer, so the data may hold zero bytes.
    return converter.Convert(reinterpret_cast<const BYTE*>(data.data()), data.size(), pszPath, model);
}

TEST(OlderDataTest, SketchmillTurnsOlderDataIntoTheDiagram)
{
    CMessageBoxScript boxes;
    // Declared outside the block so that the path is still known once the converter is gone.
    CString strFolder;
    {
        COlderDataConverter converter(SKETCHMILL_PATH, 10000);
        CScnEditModel model;
        const std::string text = ReadFile(std::string(FLOWCONVERT_MODEL_FIXTURES) + "/basic.txt");
        // The path holds "::", ":" and "/", so one conversion covers all three replacements in the
        // file name checked below.
        ASSERT_EQ(Convert(converter, OlderData(text), model, "OrderFlow::Create:Main/Diagram"),
                  COlderDataConverter::ok);
        int nSymbols = 0;
        model.ForEach([&](CODComponent* p) {
            // Links and texts fail the cast and are not counted.
            nSymbols += dynamic_cast<CZTSymbol*>(p) != nullptr ? 1 : 0;
            return true;
        });
        EXPECT_EQ(nSymbols, 6);
        EXPECT_EQ(std::string(converter.GetInputPath()),
                  std::string(converter.GetFolder()) + "/OrderFlow!Create!Main!Diagram.OD1");
        strFolder = converter.GetFolder();
        struct stat info {};
        ASSERT_EQ(::stat(strFolder.GetString(), &info), 0);
        // The mask drops the file type bits, which st_mode also holds.
        EXPECT_EQ(info.st_mode & 0777, 0700u);
    }
    // The folder goes with the converter.
    struct stat info {};
    // stat must fail now, since the converter's destructor ran at the end of the block.
    EXPECT_NE(::stat(strFolder.GetString(), &info), 0);
    EXPECT_EQ(boxes.GetCount(), 0);
}

TEST(OlderDataTest, FailuresOfTheConverterAreTold)
{
    struct Case {
        const char* pszWhat;
        std::string converter;
        std::string data;
        COlderDataConverter::Result result;
    };
    // The first two cases start the double and fail by its exit; the last two are refused before
    // any process is started. The relative path is refused for its missing leading "/", whatever
    // the search path holds.
    const Case cases[] = {
        {"exit status", SKETCHMILL_PATH, OlderData("#CStartSymbol\n*InstID:1\n", "@exit 3\n"),
         COlderDataConverter::converterFailed},
        {"not its data", SKETCHMILL_PATH, "random bytes\n", COlderDataConverter::converterFailed},
        {"no converter", "/nonexistent/sketchmill", OlderData(""), COlderDataConverter::noConverter},
        {"a relative path", "sketchmill", OlderData(""), COlderDataConverter::noConverter},
    };
    for (const Case& c : cases) {
        COlderDataConverter converter(c.converter.c_str(), 10000);
        CScnEditModel model;
        EXPECT_EQ(Convert(converter, c.data, model), c.result) << c.pszWhat;
        // A failed conversion must leave the model as empty as it was.
        EXPECT_EQ(model.GetComponentCount(), 0) << c.pszWhat;
    }
}

TEST(OlderDataTest, AConverterThatHangsIsStoppedAtTheBound)
{
    // The bound is 300 ms while the double is told to sleep for 30 seconds, so only the kill can
    // end the run early.
    COlderDataConverter converter(SKETCHMILL_PATH, 300);
    int nPumped = 0;
    // The counter is captured by reference and so has to outlive the conversion.
    converter.m_pump = [&] { ++nPumped; };
    CScnEditModel model;
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(Convert(converter, OlderData("#CStartSymbol\n*InstID:1\n", "@sleep 30\n"), model),
              COlderDataConverter::timedOut);
    const auto elapsed = std::chrono::steady_clock::now() - start;
    // Ten seconds leaves room for a slow machine and is still well below the 30 seconds of the
    // sleep.
    EXPECT_LT(elapsed, std::chrono::seconds(10));
    // The pump has to run while Convert is still waiting, or a window would stand still.
    EXPECT_GT(nPumped, 0);
}

TEST(OlderDataTest, SafeBaseNames)
{
    struct Case {
        const char* pszPath;
        const char* pszName;
    };
    // In "../../etc/passwd" the slashes become "!" first and then only the leading dot is
    // replaced; later dots do no harm because no separator is left. The last case has two letters
    // of two UTF-8 bytes each, which gives two "_" on either side of the "t".
    const Case cases[] = {
        {"OrderFlow::Create:Main Diagram", "OrderFlow!Create!Main_Diagram"},
        {"a/b:c", "a!b!c"},
        {"../../etc/passwd", "_.!..!etc!passwd"},
        {"", "_"},
        {"\xC3\xA9t\xC3\xA9", "__t__"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(std::string(COlderDataConverter::SafeBaseName(c.pszPath)), c.pszName) << c.pszPath;
}

TEST(OlderDataTest, SideFilesOfAnXmlPath)
{
    struct Case {
        const char* pszXml;
        const char* pszIds;
    };
    // The last path has its only dot right after the slash, so the name counts as having no
    // extension and is kept whole.
    const Case cases[] = {
        {"/tmp/out/Order.xml", "/tmp/out/Order_ids.txt"},       {"Order.xml", "Order_ids.txt"},
        {"/tmp/out/Order.v2.xml", "/tmp/out/Order.v2_ids.txt"}, // only the last extension
        {"/tmp/my.dir/Order", "/tmp/my.dir/Order_ids.txt"},     // a dot of the folder is no extension
        {"/tmp/out/.hidden", "/tmp/out/.hidden_ids.txt"},
    };
    for (const Case& c : cases) {
        CString strIds, strComments;
        SideFilePaths(c.pszXml, strIds, strComments);
        EXPECT_EQ(std::string(strIds), c.pszIds) << c.pszXml;
        std::string comments = c.pszIds;
        // "_ids.txt" is 8 characters long, so swapping the last 8 gives the expected comments path
        // from the same base.
        comments.replace(comments.size() - 8, 8, "_cmt.txt");
        EXPECT_EQ(std::string(strComments), comments) << c.pszXml;
    }
}

} // namespace
