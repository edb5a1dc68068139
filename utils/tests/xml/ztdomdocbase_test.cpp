// The document half of ZTDOMDocBase: printing, saving, file checks and the
// validating and non-validating parses.
#include "xmltestenv.h"

#include <utils/ztutilwinregistry.h>

#include <xercesc/dom/DOM.hpp>
#include <xercesc/framework/MemBufInputSource.hpp>

#include <atomic>
#include <cstdio>
#include <csignal>
#include <thread>
#include <vector>
#include <cstdlib>
#include <sys/resource.h>

using namespace xmltest;

namespace {

struct PrintCase {
    const char* input;
    const char* printed;
};

class PrintTest : public ::testing::TestWithParam<PrintCase> {};

TEST_P(PrintTest, PrintsTheDocumentElementExactly)
{
    CMessageBoxScript script;
    CTestDoc doc;
    ASSERT_TRUE(doc.Load(GetParam().input));
    int nLength = -1;
    char* pszText = PrintDOMTree(*doc.Root(), nLength);
    ASSERT_NE(pszText, nullptr);
    EXPECT_EQ(std::string(pszText), GetParam().printed);
    EXPECT_EQ(nLength, static_cast<int>(std::string(GetParam().printed).size()));
    std::free(pszText);
    EXPECT_EQ(script.GetCount(), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Nodes, PrintTest,
    ::testing::Values(
        PrintCase{"<Root><Empty/><Item></Item></Root>", "<Root><Empty/><Item/></Root>"},
        // closing several levels at once, then going on with a sibling
        PrintCase{"<Root><A><B><C/></B></A><D>t</D></Root>", "<Root><A><B><C/></B></A><D>t</D></Root>"},
        // attributes print in the order of their names, whatever the source order
        PrintCase{"<Root b=\"2\" a=\"1\" C=\"0\"/>", "<Root C=\"0\" a=\"1\" b=\"2\"/>"},
        PrintCase{"<Root a='x&quot;y&amp;z&lt;&gt;'/>", "<Root a=\"x&quot;y&amp;z&lt;>\"/>"},
        PrintCase{"<Root>a &gt; b &amp; c &lt; d \"q\"</Root>", "<Root>a &gt; b &amp; c &lt; d \"q\"</Root>"},
        PrintCase{"<Root><![CDATA[<x>&]]></Root>", "<Root><![CDATA[<x>&]]></Root>"},
        PrintCase{"<Root><!--note--><?pi data?><?target?></Root>", "<Root><!--note--><?pi data?><?target?></Root>"},
        PrintCase{"<Root>line1\r\nline2</Root>", "<Root>line1\nline2</Root>"},
        PrintCase{"<Root a=\"&#10;x&#9;\"/>", "<Root a=\"&#xA;x&#x9;\"/>"},
        PrintCase{"<Root>\xC3\xA9\xF0\x9F\x98\x80</Root>", "<Root>\xC3\xA9\xF0\x9F\x98\x80</Root>"}));

// An attribute built through the DOM may hold no text node or several.
TEST(DocumentPrint, AttributeValueOfAnyNumberOfTextNodes)
{
    CMessageBoxScript script;
    CTestDoc doc;
    ASSERT_TRUE(doc.Load("<Root/>"));
    xercesc::DOMDocument* pDoc = doc.GetDocument().get();
    xercesc::DOMAttr* pSplit = pDoc->createAttribute(u"a");
    pSplit->appendChild(pDoc->createTextNode(u"x&"));
    pSplit->appendChild(pDoc->createTextNode(u"y"));
    doc.Root()->setAttributeNode(pSplit);
    doc.Root()->setAttributeNode(pDoc->createAttribute(u"b"));
    int nLength = -1;
    char* pszText = PrintDOMTree(*doc.Root(), nLength);
    ASSERT_NE(pszText, nullptr);
    EXPECT_EQ(std::string(pszText), "<Root a=\"x&amp;y\" b=\"\"/>");
    std::free(pszText);
}

TEST(DocumentPrint, InMemoryDocumentWithDTDHasDeclarationDTDAndElement)
{
    CMessageBoxScript script;
    CTestDoc doc;
    ASSERT_TRUE(doc.Load("<Root><Item Name=\"a\">x</Item></Root>"));
    CString strText;
    ASSERT_TRUE(doc.PrintDocumentToString(strText, true));
    EXPECT_EQ(std::string(strText), "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"no\"?>\n" +
                                        std::string(doc.GetDTD()) + "<Root><Item Name=\"a\">x</Item></Root>");
    ASSERT_TRUE(doc.PrintDocumentToString(strText, false));
    EXPECT_EQ(std::string(strText), "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"no\"?>\n"
                                    "<Root><Item Name=\"a\">x</Item></Root>");
}

TEST(DocumentPrint, ParsedDoctypeIsReplacedByTheClassDTDOrDropped)
{
    CMessageBoxScript script;
    CTestDoc doc;
    ASSERT_TRUE(doc.Load("<?xml version=\"1.0\"?><!DOCTYPE Root [<!ELEMENT Root ANY><!-- ]> -->]><Root/>"));
    CString strText;
    ASSERT_TRUE(doc.PrintDocumentToString(strText, false));
    EXPECT_EQ(std::string(strText), "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"no\"?>\n<Root/>");
    ASSERT_TRUE(doc.PrintDocumentToString(strText, true));
    EXPECT_EQ(std::string(strText),
              "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"no\"?>\n" + std::string(doc.GetDTD()) + "<Root/>");
}

TEST(DocumentPrint, WithoutDocumentFailsWithMessage)
{
    CMessageBoxScript script;
    CTestDoc doc;
    CString strText;
    EXPECT_FALSE(doc.PrintDocumentToString(strText, true));
    EXPECT_EQ(BoxTexts(script), "There is no document to print.");
    EXPECT_FALSE(doc.SaveToFile((MakeTempDir() + "/x.xml").c_str(), true));
}

TEST(DocumentSave, WritesCrLfLineEndsAndReplacesTheFile)
{
    CMessageBoxScript script;
    const std::string path = MakeTempDir() + "/doc.xml";
    WriteFile(path, "old content");
    CTestDoc doc;
    ASSERT_TRUE(doc.Load("<Root><Item Name=\"a\">one\ntwo</Item></Root>"));
    ASSERT_TRUE(doc.SaveToFile(path.c_str(), true));
    const std::string expected = "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"no\"?>\r\n\r\n<!DOCTYPE Root "
                                 "[\r\n<!ELEMENT Root (Item)*>\r\n<!ELEMENT Item (#PCDATA)>\r\n<!ATTLIST Item Name "
                                 "CDATA #REQUIRED>\r\n]>\r\n<Root><Item Name=\"a\">one\r\ntwo</Item></Root>";
    EXPECT_EQ(ReadFile(path), expected);
    // Read back with validation: the saved DTD holds, and the text keeps its line break.
    CTestDoc again;
    ASSERT_TRUE(again.SetDOMDocumentFromFile(path.c_str(), true));
    EXPECT_EQ(std::string(again.GetElementValueString(again.LocateElement(again.Root(), "Item", true))), "one\r\ntwo");
    EXPECT_EQ(script.GetCount(), 0) << BoxTexts(script);
}

TEST(DocumentSave, FailedWriteKeepsThePreviousFile)
{
    CMessageBoxScript script;
    const std::string dir = MakeTempDir();
    const std::string path = dir + "/doc.xml";
    WriteFile(path, "previous");
    CTestDoc doc;
    ASSERT_TRUE(doc.Load("<Root><Item Name=\"a\">" + std::string(4096, 'x') + "</Item></Root>"));
    // A file size limit makes the write fail part way, as a full disk would.
    rlimit old{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &old), 0);
    auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = old;
    small.rlim_cur = 1024;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    const bool bSaved = doc.SaveToFile(path.c_str(), false);
    setrlimit(RLIMIT_FSIZE, &old);
    std::signal(SIGXFSZ, previousHandler);
    EXPECT_FALSE(bSaved);
    EXPECT_EQ(ReadFile(path), "previous");
    EXPECT_EQ(BoxTexts(script), "Unable to create the file " + path + ".");
    // No temporary file is left beside it.
    CString strMissing = (dir + "/nofolder/doc.xml").c_str();
    EXPECT_FALSE(doc.SaveToFile(strMissing, false));
}

TEST(DocumentFiles, IsXMLFileNeedsFiftyBytesWithDeclaration)
{
    CMessageBoxScript script;
    const std::string dir = MakeTempDir();
    struct Case {
        std::string content;
        bool bXml;
        const char* message;
    };
    const Case cases[] = {
        {"<?xml" + std::string(44, ' '), false, "is too short"},
        {"<?xml" + std::string(45, ' '), true, nullptr},
        {"   \r\n  <?XML version=\"1.0\"?>" + std::string(40, ' '), true, nullptr},
        {"<Root>" + std::string(60, ' ') + "</Root>", false, "is not an XML document"},
    };
    int n = 0;
    for (const Case& c : cases) {
        const std::string path = dir + "/f" + std::to_string(n++) + ".xml";
        WriteFile(path, c.content);
        CMessageBoxScript boxes;
        bool bIsXML = !c.bXml;
        EXPECT_EQ(ZTDOMDocBase::IsXMLFile(path.c_str(), bIsXML, true), c.bXml) << path;
        EXPECT_EQ(bIsXML, c.bXml);
        if (c.message != nullptr)
            EXPECT_NE(BoxTexts(boxes).find(c.message), std::string::npos) << BoxTexts(boxes);
        else
            EXPECT_EQ(boxes.GetCount(), 0);
        CMessageBoxScript quiet;
        ZTDOMDocBase::IsXMLFile(path.c_str(), bIsXML, false);
        EXPECT_EQ(quiet.GetCount(), 0);
    }
    bool bIsXML = true;
    EXPECT_FALSE(ZTDOMDocBase::IsXMLFile((dir + "/missing.xml").c_str(), bIsXML, false));
}

TEST(DocumentFiles, PreDocumentOpenChecksExistenceExtensionAndContent)
{
    CMessageBoxScript script;
    const std::string dir = MakeTempDir();
    const std::string path = dir + "/t.ztt";
    WriteFile(path, "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Root>          </Root>");
    EXPECT_TRUE(ZTDOMDocBase::PreDocumentOpen(path.c_str(), ".ZTT"));
    EXPECT_TRUE(ZTDOMDocBase::PreDocumentOpen(path.c_str(), ""));
    EXPECT_EQ(script.GetCount(), 0);
    EXPECT_FALSE(ZTDOMDocBase::PreDocumentOpen(path.c_str(), ".map"));
    EXPECT_EQ(BoxTexts(script), "The file " + path + " does not have the extension .map.");
    EXPECT_FALSE(ZTDOMDocBase::PreDocumentOpen((dir + "/none.ztt").c_str(), ".ztt"));
    EXPECT_EQ(script.GetCount(), 2);
}

TEST(DocumentParse, ValidationSwitchedOffAndAnsweredNoParsesWithoutValidation)
{
    CZTUtilWinRegistry().SetXMLValidationEnabled(false);
    CMessageBoxScript script;
    script.Answer(IDNO);
    // Invalid against its DTD, but not checked.
    const std::string text = "<!DOCTYPE Root [<!ELEMENT Root EMPTY>]><Root><Bad/></Root>";
    bool bOk = false;
    xercesc::MemBufInputSource source(reinterpret_cast<const XMLByte*>(text.data()), text.size(), "MemBuf", false);
    DOM_Document doc = ZTDOMDocBase::GetDOMDocument(source, true, bOk);
    EXPECT_TRUE(bOk);
    ASSERT_TRUE(doc);
    EXPECT_EQ(script.GetCount(), 1);
    EXPECT_EQ(script.GetBoxes()[0].type & MB_TYPEMASK, MB_YESNO);
    EXPECT_FALSE(CZTUtilWinRegistry().GetXMLValidationEnabled());

    CMessageBoxScript yes;
    yes.Answer(IDYES);
    DOM_Document validated = ZTDOMDocBase::GetDOMDocumentFromBuffer(reinterpret_cast<const unsigned char*>(text.data()),
                                                                    static_cast<int>(text.size()), true);
    EXPECT_TRUE(CZTUtilWinRegistry().GetXMLValidationEnabled());
    EXPECT_GE(yes.GetCount(), 3); // the question, the error, then "not valid"
}

TEST(DocumentParse, ValidationErrorsAreShownAndMakeTheParseFail)
{
    CZTUtilWinRegistry().SetXMLValidationEnabled(true);
    CMessageBoxScript script;
    CTestDoc doc;
    const std::string text =
        "<!DOCTYPE Root [<!ELEMENT Root (Item)*><!ELEMENT Item (#PCDATA)><!ATTLIST Item Name CDATA #REQUIRED>]>"
        "<Root><Item>no name</Item><Other/></Root>";
    EXPECT_FALSE(doc.SetDOMDocumentFromBuffer(reinterpret_cast<const unsigned char*>(text.data()),
                                              static_cast<int>(text.size()), true));
    EXPECT_TRUE(doc.GetDocument()); // the document is held anyway
    EXPECT_TRUE(doc.IsModified());
    const auto boxes = script.GetBoxes();
    ASSERT_GE(boxes.size(), 3u);
    for (size_t i = 0; i + 1 < boxes.size(); ++i)
        EXPECT_EQ(std::string(boxes[i].text).rfind("Error in MemBuf, line 1:", 0), 0u) << boxes[i].text;
    EXPECT_EQ(std::string(boxes.back().text), "The XML document is not valid.");
}

TEST(DocumentParse, SilentValidationShowsNothing)
{
    CZTUtilWinRegistry().SetXMLValidationEnabled(true);
    CMessageBoxScript script;
    const std::string invalid = "<!DOCTYPE Root [<!ELEMENT Root EMPTY>]><Root><Bad/></Root>";
    bool bParsed = false;
    bool bValid = true;
    DOM_Document doc = ZTDOMDocBase::GetDOMDocumentFromBufferWithSilentValidation(
        reinterpret_cast<const unsigned char*>(invalid.data()), static_cast<int>(invalid.size()), bParsed, bValid);
    EXPECT_TRUE(bParsed);
    EXPECT_FALSE(bValid);
    const std::string broken = "<Root><Bad></Root>";
    ZTDOMDocBase::GetDOMDocumentFromBufferWithSilentValidation(reinterpret_cast<const unsigned char*>(broken.data()),
                                                               static_cast<int>(broken.size()), bParsed, bValid);
    EXPECT_FALSE(bValid);
    EXPECT_EQ(script.GetCount(), 0);
}

TEST(DocumentParse, OutsideEntitiesAreNeverFetched)
{
    CMessageBoxScript script;
    const std::string dir = MakeTempDir();
    WriteFile(dir + "/secret.txt", "SECRET");
    const std::string text = "<!DOCTYPE Root SYSTEM \"http://127.0.0.1:1/x.dtd\" [<!ENTITY e SYSTEM \"file://" + dir +
                             "/secret.txt\">]><Root>&e;</Root>";
    CTestDoc doc;
    doc.Load(text);
    int nLength = 0;
    char* pszText = doc.PrintDOMToString(nLength);
    ASSERT_NE(pszText, nullptr);
    EXPECT_EQ(std::string(pszText).find("SECRET"), std::string::npos);
    std::free(pszText);
}

// A check of a file without its document answers as the parse does and
// shows the same boxes: valid, invalid against its DTD, not well formed, an
// outside entity (refused, never read), and a missing file.
TEST(DocumentParse, ACheckOfAFileAnswersAndTellsAsItsParse)
{
    CZTUtilWinRegistry().SetXMLValidationEnabled(true);
    const std::string dir = MakeTempDir();
    WriteFile(dir + "/secret.txt", "SECRET");
    const struct {
        const char* pszWhat;
        std::string text; // empty: no file
        bool bRead;
    } cases[] = {
        {"valid", "<!DOCTYPE Root [<!ELEMENT Root (Item)*><!ELEMENT Item (#PCDATA)>]><Root><Item>x</Item></Root>",
         true},
        {"invalid", "<!DOCTYPE Root [<!ELEMENT Root EMPTY>]><Root><Bad/></Root>", false},
        {"not well formed", "<!DOCTYPE Root [<!ELEMENT Root ANY>]><Root><Bad></Root>", false},
        {"an outside entity",
         "<!DOCTYPE Root [<!ELEMENT Root ANY><!ENTITY e SYSTEM \"file://" + dir + "/secret.txt\">]><Root>&e;</Root>",
         false},
        {"no file", "", false},
    };
    for (const auto& c : cases) {
        const std::string path = dir + "/check.xml";
        std::remove(path.c_str());
        if (!c.text.empty())
            WriteFile(path, c.text);
        CMessageBoxScript parsed;
        const bool bParsed =
            ZTDOMDocBase::GetDOMDocumentFromFile(path.c_str(), true) != nullptr && parsed.GetCount() == 0;
        const std::string parseBoxes = BoxTexts(parsed);
        CMessageBoxScript checked;
        EXPECT_EQ(ZTDOMDocBase::CheckFile(path.c_str(), true), c.bRead) << c.pszWhat << ": " << BoxTexts(checked);
        EXPECT_EQ(bParsed, c.bRead) << c.pszWhat;
        EXPECT_EQ(BoxTexts(checked), parseBoxes) << c.pszWhat;
        EXPECT_EQ(BoxTexts(checked).find("SECRET"), std::string::npos) << c.pszWhat;
    }
}

// The silent check answers bParsed and bValid as the silent parse does, for
// a buffer and for a file, and shows no box: a document read up to a later
// fatal error still has its root element; one without a root has none; with
// validation switched off an invalid document is valid.
TEST(DocumentParse, ASilentCheckAnswersAsTheSilentParse)
{
    const std::string dir = MakeTempDir();
    WriteFile(dir + "/secret.txt", "SECRET");
    const struct {
        const char* pszWhat;
        std::string text;
        bool bValidation;
        bool bParsed;
        bool bValid;
    } cases[] = {
        {"valid", "<!DOCTYPE Root [<!ELEMENT Root (Item)*><!ELEMENT Item (#PCDATA)>]><Root><Item>x</Item></Root>", true,
         true, true},
        {"invalid", "<!DOCTYPE Root [<!ELEMENT Root EMPTY>]><Root><Bad/></Root>", true, true, false},
        {"invalid, validation off", "<!DOCTYPE Root [<!ELEMENT Root EMPTY>]><Root><Bad/></Root>", false, true, true},
        {"not well formed after the root", "<!DOCTYPE Root [<!ELEMENT Root ANY>]><Root><Bad></Root>", true, true,
         false},
        {"no root", "<?xml version=\"1.0\"?>\n<!-- nothing -->", true, false, false},
        {"an outside entity",
         "<!DOCTYPE Root [<!ELEMENT Root ANY><!ENTITY e SYSTEM \"file://" + dir + "/secret.txt\">]><Root>&e;</Root>",
         true, true, false},
    };
    for (const auto& c : cases) {
        CZTUtilWinRegistry().SetXMLValidationEnabled(c.bValidation);
        CMessageBoxScript script;
        const auto* pText = reinterpret_cast<const unsigned char*>(c.text.data());
        bool bParsed = !c.bParsed, bValid = !c.bValid;
        ZTDOMDocBase::GetDOMDocumentFromBufferWithSilentValidation(pText, static_cast<int>(c.text.size()), bParsed,
                                                                   bValid);
        EXPECT_EQ(bParsed, c.bParsed) << c.pszWhat;
        EXPECT_EQ(bValid, c.bValid) << c.pszWhat;
        bool bCheckParsed = !c.bParsed, bCheckValid = !c.bValid;
        xercesc::MemBufInputSource source(pText, c.text.size(), "MemBuf", false);
        EXPECT_EQ(ZTDOMDocBase::CheckWithSilentValidation(source, bCheckParsed, bCheckValid), c.bParsed && c.bValid)
            << c.pszWhat;
        EXPECT_EQ(bCheckParsed, c.bParsed) << c.pszWhat;
        EXPECT_EQ(bCheckValid, c.bValid) << c.pszWhat;
        const std::string path = dir + "/check.xml";
        WriteFile(path, c.text);
        bCheckParsed = !c.bParsed;
        bCheckValid = !c.bValid;
        EXPECT_EQ(ZTDOMDocBase::CheckFileWithSilentValidation(path.c_str(), bCheckParsed, bCheckValid),
                  c.bParsed && c.bValid)
            << c.pszWhat;
        EXPECT_EQ(bCheckParsed, c.bParsed) << c.pszWhat;
        EXPECT_EQ(bCheckValid, c.bValid) << c.pszWhat;
        EXPECT_EQ(script.GetCount(), 0) << c.pszWhat << ": " << BoxTexts(script);
    }
    // A missing file: neither, and the same boxes as the parse.
    CZTUtilWinRegistry().SetXMLValidationEnabled(true);
    const std::string missing = dir + "/none.xml";
    bool bParsed = true, bValid = true;
    CMessageBoxScript parsed;
    ZTDOMDocBase::GetDOMDocumentFromFileWithSilentValidation(missing.c_str(), bParsed, bValid);
    EXPECT_FALSE(bParsed || bValid);
    const std::string parseBoxes = BoxTexts(parsed);
    bParsed = bValid = true;
    CMessageBoxScript checked;
    EXPECT_FALSE(ZTDOMDocBase::CheckFileWithSilentValidation(missing.c_str(), bParsed, bValid));
    EXPECT_FALSE(bParsed || bValid);
    EXPECT_EQ(BoxTexts(checked), parseBoxes);
}

TEST(DocumentHandle, CopiesShareOneDocument)
{
    CMessageBoxScript script;
    CTestDoc doc;
    ASSERT_TRUE(doc.Load("<Root Name=\"first\"/>"));
    doc.SetModified(false);
    CTestDoc copy(doc);
    EXPECT_FALSE(copy.IsModified());
    copy.SetDocumentName("second");
    EXPECT_TRUE(copy.IsModified());
    EXPECT_EQ(std::string(doc.GetDocumentName()), "second");
    {
        CTestDoc other;
        other = copy;
        EXPECT_EQ(other.GetDocument().get(), doc.GetDocument().get());
    }
    DOM_Document held = doc.GetDocument();
    doc.SetDOMDocument(nullptr);
    copy.SetDOMDocument(nullptr);
    // The last holder keeps the document alive.
    EXPECT_EQ(Utf8(held->getDocumentElement()->getAttribute(u"Name")), "second");
    EXPECT_EQ(std::string(doc.GetDocumentName()), "");
    EXPECT_EQ(doc.GetElementCount(), 0);
}

TEST(DocumentHandle, ElementCountCountsEveryDepth)
{
    CTestDoc doc;
    ASSERT_TRUE(doc.Load("<Root><A><B/><C><D/></C></A>text<E/></Root>"));
    EXPECT_EQ(doc.GetElementCount(), 6);
}

} // namespace

namespace {

TEST(DocumentPrint, PrintsAndParsesFromSeveralThreadsAtOnce)
{
    CMessageBoxScript script;
    const std::string text = "<Root b=\"2\" a=\"&amp;\"><Item Name=\"x\">one &lt; two</Item><Empty/></Root>";
    const std::string expected = "<Root a=\"&amp;\" b=\"2\"><Item Name=\"x\">one &lt; two</Item><Empty/></Root>";
    std::atomic<int> nMismatches{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([&] {
            for (int i = 0; i < 25; ++i) {
                CTestDoc doc;
                if (!doc.Load(text)) {
                    ++nMismatches;
                    continue;
                }
                int nLength = 0;
                char* pszText = PrintDOMTree(*doc.Root(), nLength);
                if (pszText == nullptr || expected != pszText)
                    ++nMismatches;
                std::free(pszText);
                // A broken document reports through the per-call handler.
                CTestDoc broken;
                if (broken.Load("<Root><Unclosed></Root>"))
                    ++nMismatches;
            }
        });
    }
    for (std::thread& thread : threads)
        thread.join();
    EXPECT_EQ(nMismatches.load(), 0);
    EXPECT_EQ(script.GetCount(), 100);
}

} // namespace
