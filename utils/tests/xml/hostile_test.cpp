// The document base's parse of hostile texts: each goes through the parser
// policy, fails with a message that gives the line, or (an outside DTD
// without validation) parses with the outside skipped; nothing outside the
// text is ever opened.
#include "hostilexml.h"
#include "xmltestenv.h"

#include <utils/ztutilwinregistry.h>
#include <utils/ztxmlparser.h>

#include <cstdlib>

using namespace xmltest;

namespace {

class HostileDocumentTest : public ::testing::TestWithParam<bool> {};

TEST_P(HostileDocumentTest, FailsWithALineOrSkipsTheOutside)
{
    const bool bValidate = GetParam();
    CZTUtilWinRegistry().SetXMLValidationEnabled(true);
    hostilexml::LoopbackListener listener;
    ASSERT_NE(listener.Port(), 0);
    const std::string dir = MakeTempDir();
    WriteFile(dir + "/secret.txt", "SECRET");
    for (const hostilexml::HostileCase& c : hostilexml::HostileCases(listener, "file://" + dir + "/secret.txt")) {
        const ZTXmlParser::Stats before = ZTXmlParser::GetStats();
        CMessageBoxScript script;
        CTestDoc doc;
        const bool bOk = doc.SetDOMDocumentFromBuffer(reinterpret_cast<const unsigned char*>(c.text.data()),
                                                      static_cast<int>(c.text.size()), bValidate);
        const ZTXmlParser::Stats after = ZTXmlParser::GetStats();
        EXPECT_EQ(after.nParsers, before.nParsers + 1) << c.name;
        // An outside reference the parser asked about was refused by the policy's resolver.
        if (c.bAsksResolver || (bValidate && c.bMayParseWithoutValidation)) {
            EXPECT_GT(after.nRefused, before.nRefused) << c.name;
        }
        if (c.bMayParseWithoutValidation && !bValidate) {
            EXPECT_TRUE(bOk) << c.name;
            EXPECT_EQ(script.GetCount(), 0) << c.name << ": " << BoxTexts(script);
        } else {
            EXPECT_FALSE(bOk) << c.name;
            EXPECT_NE(BoxTexts(script).find("line "), std::string::npos) << c.name << ": " << BoxTexts(script);
        }
        if (doc.GetDocument()) {
            int nLength = 0;
            char* pszText = doc.PrintDOMToString(nLength);
            if (pszText != nullptr) {
                EXPECT_EQ(std::string(pszText).find("SECRET"), std::string::npos) << c.name;
            }
            std::free(pszText);
        }
    }
    EXPECT_FALSE(listener.SawConnection(200));
}

INSTANTIATE_TEST_SUITE_P(Validation, HostileDocumentTest, ::testing::Values(false, true));

} // namespace
