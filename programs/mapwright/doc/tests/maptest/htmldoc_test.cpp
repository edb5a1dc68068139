// HTML documentation against the stand-in console: one map and two chained
// maps saved into the fixture project "Shop" and documented from there,
// compared with golden pages; escaping, a page that cannot be written,
// and which files are opened in the browser (as file URLs, recorded).
#include "../docfixture_p.h"

#include <mapwrightdoc/cmapdocumentationwriter.h>
#include <mapwrightdoc/czthbxserver.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <utility>

namespace {

using namespace mapwrighttest;
using mapwright::CMapDocumentationWriter;
namespace fs = std::filesystem;

class CUrlHost : public CTestHost {
public:
    bool OpenUrl(const CString& strUrl) override
    {
        m_urls.emplace_back(strUrl.GetString());
        return true;
    }
    int RunDocumentationDialog(mapwright::DocumentationOptions& options) override
    {
        m_seenFirstMap = options.m_strFirstMap.GetString();
        if (m_dialog)
            m_dialog(options);
        return m_nDialogAnswer;
    }
    std::vector<std::string> m_urls;
    std::function<void(mapwright::DocumentationOptions&)> m_dialog;
    int m_nDialogAnswer = 2;
    std::string m_seenFirstMap;
};

std::string ReadPage(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// A golden page (written with LF) as the writer writes it: CR LF.
std::string Golden(const char* pszName)
{
    std::string text = ReadPage(fs::path(MAPTEST_FIXTURES) / pszName);
    std::string crlf;
    for (char c : text) {
        if (c == '\n')
            crlf += '\r';
        crlf += c;
    }
    return crlf;
}

enum class OpKind { CUSTOM, COPY, JOIN };

struct OpSpec {
    const char* pszDest;
    std::vector<const char*> sources;
    const char* pszComment;
    const char* pszCode;
    // Code generated from the settings (written by hand otherwise): a copy,
    // a join with its delimiters, or a custom operation never opened.
    OpKind kind = OpKind::CUSTOM;
    bool bAutoCode = false;
    std::vector<const char*> delimiters = {};
};

// The code blocks of a Java code page, in order, their lines ended with LF.
std::vector<std::string> CodeBlocks(const std::string& page)
{
    std::vector<std::string> blocks;
    const std::string open = "<PRE>\r\n";
    const std::string close = "</PRE>\r\n";
    for (size_t at = page.find(open); at != std::string::npos; at = page.find(open, at)) {
        at += open.size();
        const size_t end = page.find(close, at);
        if (end == std::string::npos)
            break;
        std::string block = page.substr(at, end - at);
        std::string lines;
        for (size_t i = 0; i < block.size(); ++i)
            if (!(block[i] == '\r' && i + 1 < block.size() && block[i + 1] == '\n'))
                lines += block[i];
        blocks.push_back(lines);
        at = end;
    }
    return blocks;
}

class HtmlDocTest : public testsupport::ConsoleTest {
protected:
    static void SetUpTestSuite()
    {
        ConsoleTest::SetUpTestSuite();
        s_host = new CUrlHost;
    }
    static void TearDownTestSuite()
    {
        delete s_host;
        s_host = nullptr;
        ConsoleTest::TearDownTestSuite();
    }
    void SetUp() override
    {
        s_host->m_lines.clear();
        s_host->m_urls.clear();
        s_host->m_server.SetSysdeskProject("Shop");
        m_folder = fs::path(std::getenv("TMPDIR") != nullptr ? std::getenv("TMPDIR") : "/tmp") / "htmldoc";
        fs::remove_all(m_folder);
        fs::create_directories(m_folder);
    }
    void TearDown() override
    {
        if (std::getenv("MAPTEST_KEEP_PAGES") == nullptr)
            fs::remove_all(m_folder);
    }

    // Saves a map with a source and a destination variable and the
    // operations (custom code, written by hand) into the project.
    void SaveMap(const char* pszName, const char* pszSource, const char* pszDest, const std::vector<OpSpec>& ops)
    {
        mapwright::CMapwrightDoc doc;
        doc.m_mapDocument.CreateNew(pszName);
        ASSERT_TRUE(doc.ReadModel());
        doc.m_bMapOpen = true;
        doc.m_nMapOrigin = mapwright::ORIGIN_PROJECT;
        doc.m_strProjectName = "Shop";
        CString strVar;
        ASSERT_TRUE(doc.AddBusObj(pszSource, mapwright::ROLE_SOURCE, strVar, false));
        ASSERT_TRUE(doc.AddBusObj(pszDest, mapwright::ROLE_DESTINATION, strVar, false));
        for (const OpSpec& op : ops) {
            COperationBase* pOperation = nullptr;
            if (op.kind == OpKind::COPY) {
                pOperation = new COperationCopy;
            } else if (op.kind == OpKind::JOIN) {
                auto* pJoin = new COperationJoin;
                for (const char* pszDelimiter : op.delimiters)
                    pJoin->m_delimiters.Add(pszDelimiter);
                pOperation = pJoin;
            } else {
                pOperation = new COperationCustom;
            }
            doc.InitNewOperation(pOperation);
            ASSERT_TRUE(doc.MakeAttrPath(op.pszDest, pOperation->m_destination)) << op.pszDest;
            for (const char* pszSourcePath : op.sources) {
                COperationBase::BOAttrPath path;
                ASSERT_TRUE(doc.MakeAttrPath(pszSourcePath, path)) << pszSourcePath;
                pOperation->m_sources.Add(path);
            }
            pOperation->m_strComment = op.pszComment;
            pOperation->m_strReferencedCode = op.pszCode;
            pOperation->m_bAutoUpgrade = op.bAutoCode;
            ASSERT_TRUE(doc.AddOperation(pOperation));
        }
        doc.WriteModel(true);
        ASSERT_TRUE(s_host->m_server.SaveMapToProject(&doc.m_mapDocument, pszName));
    }

    CString Page(const char* pszName) const { return CString((m_folder / pszName).c_str()); }

    static inline CUrlHost* s_host = nullptr;
    fs::path m_folder;
    CMessageBoxScript m_boxes;
};

TEST_F(HtmlDocTest, OneMapMatchesTheGoldenPagesWithEveryValueEscaped)
{
    SaveMap("Billing", "Order", "Invoice",
            {{"Invoice.Number", {"Order.Id"}, "key & \"number\"", "if (a < b && c > d)\n    x = 1;\n"},
             {"Invoice.Note", {"Order.Id", "Order.Total"}, "<joined>", "note = id + \"&\" + total;\n"}});
    ASSERT_TRUE(CMapDocumentationWriter::CreateDocumentation("Billing", true, "Shop", Page("Billing.htm"),
                                                             Page("BillingJavaCode.htm"), 0));
    EXPECT_EQ(ReadPage(m_folder / "Billing.htm"), Golden("Billing.htm"));
    EXPECT_EQ(ReadPage(m_folder / "BillingJavaCode.htm"), Golden("BillingJavaCode.htm"));
    EXPECT_EQ(s_host->m_server.GetSysdeskProject(), "Shop");
}

// The Java of operations whose code comes from their settings, as the
// console translates it: a copy and a join keep their lines, the join has
// every delimiter (before, between and after its sources), and a custom
// operation never opened shows the activity it opens with (its ports).
TEST_F(HtmlDocTest, GeneratedCodeKeepsItsLinesAndEveryDelimiter)
{
    SaveMap("Generated", "Order", "Invoice",
            {{"Invoice.Number", {"Order.Id"}, "copied", "", OpKind::COPY, true},
             {"Invoice.Note", {"Order.Id", "Order.Total"}, "joined", "", OpKind::JOIN, true, {"[", " - ", "]"}},
             {"Order.Buyer", {"Invoice.Number"}, "custom", "", OpKind::CUSTOM, true}});
    ASSERT_TRUE(CMapDocumentationWriter::CreateDocumentation("Generated", false, "Shop", Page("Generated.htm"),
                                                             Page("GeneratedJavaCode.htm"), 1));
    const std::vector<std::string> blocks = CodeBlocks(ReadPage(m_folder / "GeneratedJavaCode.htm"));
    const std::vector<std::string> expected = {
        "// Map operation: generated by the console for a map.\n"
        "// Copy Order.Id to Invoice.Number\n"
        "Invoice.set(&quot;Number&quot;, Order.get(&quot;Id&quot;));\n",
        "// Map operation: generated by the console for a map.\n"
        "// Join Order.Id, Order.Total into Invoice.Note\n"
        "StringBuilder joined = new StringBuilder();\n"
        "joined.append(&quot;[&quot;);\n"
        "joined.append(Order.getString(&quot;Id&quot;));\n"
        "joined.append(&quot; - &quot;);\n"
        "joined.append(Order.getString(&quot;Total&quot;));\n"
        "joined.append(&quot;]&quot;);\n"
        "Invoice.set(&quot;Note&quot;, joined.toString());\n",
        "// Activity: generated by the console for a map.\n"
        "Object Invoice_Number = Invoice.get(&quot;Number&quot;);\n"
        "Order.set(&quot;Buyer&quot;, null);\n",
    };
    EXPECT_EQ(blocks, expected);
    // Each line of the page ends with CR LF, the code's as well.
    const std::string page = ReadPage(m_folder / "GeneratedJavaCode.htm");
    for (size_t at = page.find('\n'); at != std::string::npos; at = page.find('\n', at + 1))
        ASSERT_TRUE(at > 0 && page[at - 1] == '\r') << at;
    EXPECT_EQ(page.find("\r\r"), std::string::npos);
}

TEST_F(HtmlDocTest, TwoChainedMapsMatchTheGoldenPages)
{
    SaveMap("First", "Order", "Invoice",
            {{"Invoice.Number", {"Order.Id"}, "n < 10", "number = id;\n"},
             {"Invoice.Note", {"Order.Id", "Order.Total"}, "", "note = id & total;\n"}});
    SaveMap("Second", "Invoice", "Order",
            {{"Order.Id", {"Invoice.Number"}, "back", "id = number;\n"},
             {"Order.Total", {"Invoice.Number", "Invoice.Note"}, "two", "total = a < b;\n"},
             {"Order.Buyer", {}, "none", "\n"}});
    ASSERT_TRUE(CMapDocumentationWriter::CreateChainDocumentation("First", false, "Second", true, "Shop",
                                                                  Page("Chain.htm"), Page("ChainJavaCode.htm"), 1));
    EXPECT_EQ(ReadPage(m_folder / "Chain.htm"), Golden("Chain.htm"));
    EXPECT_EQ(ReadPage(m_folder / "ChainJavaCode.htm"), Golden("ChainJavaCode.htm"));
}

TEST_F(HtmlDocTest, APageThatCannotBeWrittenClosesThePagesAndAnswersFalse)
{
    SaveMap("Small", "Order", "Invoice", {{"Invoice.Number", {"Order.Id"}, "", "x = 1;\n"}});
    // Every write to this device fails.
    EXPECT_FALSE(
        CMapDocumentationWriter::CreateDocumentation("Small", false, "Shop", Page("Small.htm"), "/dev/full", 1));
    ASSERT_FALSE(s_host->m_lines.empty());
    EXPECT_NE(s_host->m_lines.back().find("/dev/full"), std::string::npos);
    // The map page was closed: a second run can write it again.
    EXPECT_TRUE(CMapDocumentationWriter::CreateDocumentation("Small", false, "Shop", Page("Small.htm"),
                                                             Page("SmallJavaCode.htm"), 1));
    EXPECT_FALSE(
        CMapDocumentationWriter::CreateDocumentation("Small", false, "Shop", Page("Same.htm"), Page("Same.htm"), 1));
    EXPECT_FALSE(fs::exists(m_folder / "Same.htm"));
    EXPECT_FALSE(CMapDocumentationWriter::CreateDocumentation("Small", false, "Shop", Page("no-folder/a.htm"),
                                                              Page("no-folder/b.htm"), 1));
}

TEST_F(HtmlDocTest, OnlyHtmlPagesOpenInTheBrowserAsFileUrls)
{
    mapwright::CMapwrightDoc doc;
    EXPECT_TRUE(doc.OpenInBrowser("/tmp/docs/My Map.htm"));
    EXPECT_TRUE(doc.OpenInBrowser("/tmp/docs/page.HTML"));
    for (const char* pszPath : {"/tmp/docs/script.sh", "/tmp/docs/page.htm.exe", "/tmp/docs.htm/readme", "page"})
        EXPECT_FALSE(doc.OpenInBrowser(pszPath)) << pszPath;
    EXPECT_EQ(s_host->m_urls,
              (std::vector<std::string>{"file:///tmp/docs/My%20Map.htm", "file:///tmp/docs/page.HTML"}));
    // "JavaCode" goes before the file name's extension, never into a folder
    // name, and at the end of a name without an extension.
    const std::pair<const char*, const char*> javaPages[] = {
        {"/d/Map.htm", "/d/MapJavaCode.htm"},
        {"report", "reportJavaCode"},
        {"/docs.v2/report", "/docs.v2/reportJavaCode"},
        {"/docs.v2/Map.html", "/docs.v2/MapJavaCode.html"},
        {"C:\\docs.v2\\report", "C:\\docs.v2\\reportJavaCode"},
        {"/d/My.Map.htm", "/d/My.MapJavaCode.htm"},
    };
    for (const auto& [pszPage, pszJava] : javaPages)
        EXPECT_EQ(CMapDocumentationWriter::JavaPagePath(pszPage), pszJava) << pszPage;
}

// The documentation command: plain OK writes without opening, create and
// view opens the map page; a cancelled dialog writes nothing.
TEST_F(HtmlDocTest, TheDocumentationCommandOpensThePageOnlyForCreateAndView)
{
    SaveMap("Viewed", "Order", "Invoice", {{"Invoice.Number", {"Order.Id"}, "", "x = 1;\n"}});
    mapwright::CMapwrightDoc doc;
    const CString strPage = Page("Viewed.htm");
    s_host->m_dialog = [&](mapwright::DocumentationOptions& options) {
        options.m_strFirstMap = "Viewed";
        options.m_strMapPage = strPage;
        options.m_nContents = 1;
    };
    s_host->m_nDialogAnswer = 2;
    doc.OnCreateDocumentation();
    EXPECT_FALSE(fs::exists(strPage.GetString()));
    s_host->m_nDialogAnswer = 1;
    doc.OnCreateDocumentation();
    EXPECT_TRUE(fs::exists(strPage.GetString()));
    EXPECT_TRUE(fs::exists(m_folder / "ViewedJavaCode.htm"));
    EXPECT_TRUE(s_host->m_urls.empty());
    s_host->m_nDialogAnswer = 3;
    doc.OnCreateDocumentation();
    ASSERT_EQ(s_host->m_urls.size(), 1u);
    EXPECT_EQ(s_host->m_urls[0], "file://" + (m_folder / "Viewed.htm").string());
    s_host->m_dialog = nullptr;
}

} // namespace
