// Golden files written by hand: a small map, a template and a message
// catalogue are saved byte for byte as the files hold them, and read back.
#include "mapfixture.h"
#include "xmltestenv.h"

#include <utils/zttemplatedomdocbase.h>

#include <afx/clock.h>

#include <xercesc/dom/DOM.hpp>

using namespace xmltest;

namespace {

constexpr time_t kPinnedTime = 1797368709; // 2026-12-15 21:05:09 GMT

// The smallest document that can hold a message catalogue: a root element with one Messages child.
// The base class does the parsing and saving.
class CCatalogueDoc : public ZTDOMDocBase {
public:
    // The message declarations are set inside the DOCTYPE's internal subset, so the text in front
    // must leave the bracket open and the text after them must close it.
    CString GetDTD() override
    {
        return CString("\n\n<!DOCTYPE Catalogue [\n<!ELEMENT Catalogue (Messages)>\n") + GetServerMessagesDTD() +
               "]>\n\n";
    }
    void Create()
    {
        bool bOk = false;
        (void)bOk;
        const std::string text = "<Catalogue><Messages/></Catalogue>";
        // Parsed without validation, because this text has no DOCTYPE to validate against. The
        // length is passed explicitly and leaves out the terminating null.
        SetDOMDocumentFromBuffer(reinterpret_cast<const unsigned char*>(text.data()), static_cast<int>(text.size()),
                                 false);
    }
    // Needs a document, so call it only after Create or a successful load.
    DOM_Element Root() { return m_doc->getDocumentElement(); }
};

class CTemplateDoc : public CZTTemplateDOMDocBase {};

class GoldenTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // With the clock pinned, any time written while saving is the same on every run, which a
        // byte comparison depends on.
        AfxSetCurrentTimeSource([] { return kPinnedTime; });
    }
    // Gives the real clock back, so the pinned time does not reach later tests in the same
    // process.
    void TearDown() override { AfxResetCurrentTimeSource(); }
    // Collects the message boxes raised during a test. A count of 0 means that no step complained,
    // and BoxTexts shows the texts when one did.
    CMessageBoxScript script;
};

TEST_F(GoldenTest, SmallMapIsSavedByteForByteAndReadBack)
{
    CSmallMap map;
    BuildOrderMap(map);
    CZTMapDOM doc;
    SaveMap(doc, map);
    const std::string path = MakeTempDir() + "/order.map";
    ASSERT_TRUE(doc.SaveToFile(path.c_str(), true));
    EXPECT_EQ(ReadFile(path), ReadFile(GoldenPath("order.map.xml")));
    EXPECT_EQ(script.GetCount(), 0) << BoxTexts(script);

    CZTMapDOM loaded;
    // Reads the golden file rather than the one just saved, so loading is checked against a fixed
    // text and not against this program's own output.
    ASSERT_TRUE(loaded.SetDOMDocumentFromFile(GoldenPath("order.map.xml").c_str(), true)) << BoxTexts(script);
    CMapProperties props;
    CBusObjs vars;
    COperations ops;
    CUserMsgs msgs;
    loaded.GetMapProperties(&props);
    loaded.GetGUIBusObjs(&vars);
    loaded.GetGUIOperations(&ops);
    loaded.GetMessages(msgs);
    EXPECT_EQ(script.GetCount(), 0) << BoxTexts(script);
    EXPECT_EQ(std::string(props.m_strName), "Order");
    EXPECT_EQ(std::string(props.m_strDeclarations), "int n;");
    EXPECT_TRUE(props.m_eMapDirection == EMapDirection::APP_TO_GEN);
    ASSERT_EQ(vars.GetSize(), 3);
    EXPECT_EQ(std::string(vars[2]->m_strVarName), "tmp");
    ASSERT_EQ(ops.GetSize(), 2);
    // BuildOrderMap put line breaks, blanks and a tab around this code; they are gone after the
    // round trip.
    EXPECT_EQ(std::string(ops[0]->m_strReferencedCode), "dst.Id = src.Id;");
    // BuildOrderMap sets no unique id, so the 3 comes out of loading the file.
    EXPECT_EQ(ops[0]->m_nUniqueId, 3);
    EXPECT_EQ(std::string(ops[1]->m_strReferencedCode), "");
    ASSERT_EQ(msgs.GetSize(), 1);
    EXPECT_EQ(std::string(msgs[0].GetMsgBody()), "Order %1 failed");
    EXPECT_EQ(std::string(loaded.GetMapName()), "Order");
    // Not the same as the version in the properties: BuildOrderMap sets that one to 1.0.0.
    EXPECT_EQ(std::string(loaded.GetMapVersion()), "2.0.0");
    EXPECT_EQ(std::string(loaded.GetMapFormatVersion()), "4.2.0");
    EXPECT_EQ(std::string(loaded.GetMapConfigurationState()), "active");
}

// The design program's save cycle: the map read, every section rebuilt from
// its model in the documented order, and saved.
TEST_F(GoldenTest, LoadedMapRebuiltFromItsModelIsSavedByteForByte)
{
    CZTMapDOM doc;
    ASSERT_TRUE(doc.SetDOMDocumentFromFile(GoldenPath("order.map.xml").c_str(), true)) << BoxTexts(script);
    CSmallMap map;
    // The whole model has to be read before RebuildSections, which writes these same sections
    // again from it.
    doc.GetMapProperties(&map.props);
    doc.GetGUIBusObjs(&map.vars);
    doc.GetGUIOperations(&map.ops);
    doc.GetMessages(map.msgs);
    // Unlike SaveMap, this does not create a new document first, so the sections are rebuilt
    // inside the loaded one. The result has a golden file of its own.
    RebuildSections(doc, map);
    const std::string path = MakeTempDir() + "/rebuilt.map";
    ASSERT_TRUE(doc.SaveToFile(path.c_str(), true));
    EXPECT_EQ(ReadFile(path), ReadFile(GoldenPath("order.rebuilt.map.xml")));
    EXPECT_EQ(script.GetCount(), 0) << BoxTexts(script);
}

TEST_F(GoldenTest, MessageCatalogueIsSavedByteForByteAndReadBack)
{
    CUserMsgs msgs;
    msgs.SetMsgLocale("de_DE");
    msgs.SetCommonComment("Messages of the order maps\r\nSecond line");
    // The temporary message is destroyed at the end of the statement, so the list must hold its
    // own copy. The text has markup characters and quotes that need escaping.
    msgs.Add(*std::make_unique<CUserMsg>(1, "First <one> & more", "Explains \"one\""));
    // An XML parser turns a literal CR LF into a single LF, so the CR must be escaped on saving
    // for this body to come back unchanged.
    msgs.Add(*std::make_unique<CUserMsg>(2, "Line one\r\nLine two", ""));
    // Covers a negative key and a character of two bytes in UTF-8.
    msgs.Add(*std::make_unique<CUserMsg>(-5, "Caf\xC3\xA9", "Unicode"));
    CCatalogueDoc doc;
    doc.Create();
    // Create must have run first, since Root needs the parsed document.
    doc.SetMessages(doc.Root(), msgs);
    const std::string path = MakeTempDir() + "/messages.xml";
    ASSERT_TRUE(doc.SaveToFile(path.c_str(), true));
    EXPECT_EQ(ReadFile(path), ReadFile(GoldenPath("messages.xml")));

    CCatalogueDoc loaded;
    ASSERT_TRUE(loaded.SetDOMDocumentFromFile(GoldenPath("messages.xml").c_str(), true)) << BoxTexts(script);
    CUserMsgs back;
    loaded.GetMessages(loaded.Root(), back);
    loaded.GetMessages(loaded.Root(), back); // reading twice does not duplicate
    ASSERT_EQ(back.GetSize(), msgs.GetSize());
    for (INT_PTR i = 0; i < msgs.GetSize(); ++i) {
        EXPECT_EQ(back[i].GetMsgKey(), msgs[i].GetMsgKey());
        EXPECT_EQ(std::string(back[i].GetMsgBody()), std::string(msgs[i].GetMsgBody()));
        EXPECT_EQ(std::string(back[i].GetMsgComment()), std::string(msgs[i].GetMsgComment()));
    }
    EXPECT_EQ(std::string(back.GetMsgLocale()), "de_DE");
    EXPECT_EQ(std::string(back.GetCommonComment()), std::string(msgs.GetCommonComment()));
    EXPECT_EQ(script.GetCount(), 0) << BoxTexts(script);
}

TEST_F(GoldenTest, TemplateIsReadAndSavedByteForByte)
{
    CTemplateDoc doc;
    ASSERT_TRUE(doc.SetDOMDocumentFromFile(GoldenPath("orders.ztt").c_str(), true)) << BoxTexts(script);
    EXPECT_EQ(std::string(doc.GetTemplateName()), "Orders");
    EXPECT_EQ(std::string(doc.GetTemplateVersion()), "3.0.0");
    EXPECT_EQ(std::string(doc.GetFormatVersion()), "1.0.0");
    CUserMsgs msgs;
    doc.GetMessages(doc.GetDocument()->getDocumentElement(), msgs);
    ASSERT_EQ(msgs.GetSize(), 1);
    EXPECT_EQ(std::string(msgs[0].GetMsgComment()), "Two\r\nlines");
    const std::string path = MakeTempDir() + "/orders.ztt";
    // Nothing was changed since loading, so the saved bytes must equal those that were read. The
    // copy goes to a temporary directory, which leaves the golden file untouched.
    ASSERT_TRUE(doc.SaveToFile(path.c_str(), true));
    EXPECT_EQ(ReadFile(path), ReadFile(GoldenPath("orders.ztt")));
    EXPECT_EQ(script.GetCount(), 0) << BoxTexts(script);
}

} // namespace
