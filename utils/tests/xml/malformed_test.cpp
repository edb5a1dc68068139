// Malformed and truncated documents give an error result and a message,
// never a crash, with and without validation.
#include "mapfixture.h"
#include "xmltestenv.h"

#include <utils/zttemplatedomdocbase.h>
#include <utils/ztutilwinregistry.h>

using namespace xmltest;

namespace {

struct BrokenCase {
    const char* name;
    std::string text;
};

// Every text here must fail with and without validation, so a document that merely breaks its DTD
// does not belong in the list.
std::vector<BrokenCase> BrokenDocuments()
{
    const std::string golden = ReadFile(GoldenPath("order.map.xml"));
    // The nested entities grow tenfold per level: a has 10 characters, b 100, and g would reach
    // 10,000,000. The cut by one byte fails only while the golden file ends right at the root's
    // closing tag, with no newline after it.
    return {
        {"empty", ""},
        {"blanks", "   \r\n"},
        {"declaration only", "<?xml version=\"1.0\" encoding=\"UTF-8\"?>"},
        {"unclosed", "<NativeMap><Header>"},
        {"mismatched", "<NativeMap></Header>"},
        {"bad attribute", "<NativeMap Name=x/>"},
        {"duplicate attribute", "<NativeMap Name=\"a\" Name=\"b\"/>"},
        {"undefined entity", "<NativeMap>&nothere;</NativeMap>"},
        {"two roots", "<A/><B/>"},
        {"bad encoding", "<?xml version=\"1.0\" encoding=\"UTF-8\"?><A>\xff\xfe</A>"},
        {"unknown encoding", "<?xml version=\"1.0\" encoding=\"NO-SUCH-CODE\"?><A/>"},
        {"nested entities",
         "<!DOCTYPE A [<!ENTITY a \"aaaaaaaaaa\"><!ENTITY b \"&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;\">"
         "<!ENTITY c \"&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;\"><!ENTITY d \"&c;&c;&c;&c;&c;&c;&c;&c;&c;&c;\">"
         "<!ENTITY e \"&d;&d;&d;&d;&d;&d;&d;&d;&d;&d;\"><!ENTITY f \"&e;&e;&e;&e;&e;&e;&e;&e;&e;&e;\">"
         "<!ENTITY g \"&f;&f;&f;&f;&f;&f;&f;&f;&f;&f;\">]><A>&g;</A>"},
        {"golden cut in the DTD", golden.substr(0, 3000)},
        {"golden cut in the body", golden.substr(0, golden.size() - 40)},
        {"golden cut by one byte", golden.substr(0, golden.size() - 1)},
    };
}

class MalformedTest : public ::testing::TestWithParam<bool> {};

TEST_P(MalformedTest, EveryBrokenDocumentFailsWithAMessage)
{
    // The stored switch is turned on first, so the two runs differ only in the bValidate they
    // pass.
    CZTUtilWinRegistry().SetXMLValidationEnabled(true);
    const bool bValidate = GetParam();
    for (const BrokenCase& c : BrokenDocuments()) {
        // A new script for each text, so the count below belongs to this case alone.
        CMessageBoxScript script;
        CZTMapDOM map;
        const auto* pText = reinterpret_cast<const unsigned char*>(c.text.data());
        EXPECT_FALSE(map.SetDOMDocumentFromBuffer(pText, static_cast<int>(c.text.size()), bValidate)) << c.name;
        EXPECT_GE(script.GetCount(), 1) << c.name;
        // Whatever was held, reading it must not crash.
        CMessageBoxScript reading;
        // The getters run on whatever the failed load left behind. Their results and message boxes
        // are not checked; the point is only that they return.
        CMapProperties props;
        CBusObjs vars;
        COperations ops;
        CUserMsgs msgs;
        map.GetMapProperties(&props);
        map.GetGUIBusObjs(&vars);
        map.GetGUIOperations(&ops);
        map.GetMessages(msgs);
        CZTTemplateDOMDocBase tmpl;
        // The template class gets the same bytes, and the rename then follows a load whose result
        // is deliberately not looked at.
        tmpl.SetDOMDocumentFromBuffer(pText, static_cast<int>(c.text.size()), bValidate);
        tmpl.RenameTemplateName("X");
    }
}

INSTANTIATE_TEST_SUITE_P(Validation, MalformedTest, ::testing::Values(false, true));

TEST(Malformed, MissingFileFailsWithMessage)
{
    CMessageBoxScript script;
    CZTMapDOM map;
    EXPECT_FALSE(map.SetDOMDocumentFromFile((MakeTempDir() + "/none.map").c_str(), true));
    // Exactly one message, where the broken texts above may give several. It is checked before the
    // static loader runs, which might raise another.
    EXPECT_EQ(script.GetCount(), 1);
    EXPECT_FALSE(map.GetDocument());
    EXPECT_FALSE(ZTDOMDocBase::GetDOMDocumentFromFile((MakeTempDir() + "/none.map").c_str(), false));
}

} // namespace
