// The parser policy itself: platform holds (documents keep xerces running,
// the last hold stops it, start and stop race safely), refused outside
// references, and ParseBuffer's failure results.
#include "hostilexml.h"
#include "xmltestenv.h"

#include <utils/ztxmlparser.h>

#include <xercesc/dom/DOM.hpp>

#include <atomic>
#include <cstdlib>
#include <map>
#include <string>
#include <thread>
#include <vector>

using namespace xmltest;

namespace {

ZTXmlParser::Settings Plain()
{
    return ZTXmlParser::Settings{};
}

TEST(XmlPlatform, ParsersAndDocumentsHoldThePlatform)
{
    const long nBefore = ZTXmlPlatform::Holds();
    ZTXmlDocument doc;
    {
        ZTXmlParser parser(Plain());
        EXPECT_EQ(ZTXmlPlatform::Holds(), nBefore + 1);
        doc = parser.ParseBuffer("<r/>", "test");
        ASSERT_TRUE(doc);
        EXPECT_EQ(ZTXmlPlatform::Holds(), nBefore + 2);
    }
    EXPECT_EQ(ZTXmlPlatform::Holds(), nBefore + 1);
    doc.reset();
    EXPECT_EQ(ZTXmlPlatform::Holds(), nBefore);
}

// In a child process of its own, so that the test starts with no hold at
// all: the test environment's InitXML is let go first.
TEST(XmlPlatformDeathTest, ADocumentOutlivesEveryOtherHoldAndTheLastOneStopsXerces)
{
    EXPECT_EXIT(
        {
            TermXML();
            if (ZTXmlPlatform::Holds() != 0)
                std::_Exit(2);
            ZTXmlDocument doc = ZTXmlParser(Plain()).ParseBuffer("<kept a=\"1\"/>", "test");
            // Only the document holds xerces now; it must still be usable.
            if (!doc || ZTXmlPlatform::Holds() != 1 || Utf8(doc->getDocumentElement()->getTagName()) != "kept")
                std::_Exit(3);
            doc.reset(); // the last hold: xerces stops
            if (ZTXmlPlatform::Holds() != 0)
                std::_Exit(4);
            // And starts again for the next user.
            if (!ZTXmlParser(Plain()).ParseBuffer("<again/>", "test"))
                std::_Exit(5);
            std::_Exit(0);
        },
        ::testing::ExitedWithCode(0), "");
}

TEST(XmlPlatformDeathTest, ThreadsStartAndStopThePlatformTogether)
{
    EXPECT_EXIT(
        {
            TermXML();
            std::atomic<int> nFailures{0};
            std::vector<std::thread> threads;
            for (int t = 0; t < 6; ++t) {
                threads.emplace_back([&nFailures] {
                    for (int i = 0; i < 40; ++i) {
                        // Every round may be the first or the last hold.
                        ZTXmlDocument doc = ZTXmlParser(Plain()).ParseBuffer("<r><c/></r>", "test");
                        if (!doc || doc->getDocumentElement()->getFirstElementChild() == nullptr)
                            ++nFailures;
                    }
                });
            }
            for (std::thread& thread : threads)
                thread.join();
            std::_Exit(nFailures == 0 && ZTXmlPlatform::Holds() == 0 ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}

TEST(XmlParser, HostileTextsFailOrSkipTheOutsideAndNothingIsFetched)
{
    hostilexml::LoopbackListener listener;
    ASSERT_NE(listener.Port(), 0);
    const std::string dir = MakeTempDir();
    WriteFile(dir + "/secret.txt", "SECRET");
    for (bool bValidate : {false, true}) {
        ZTXmlParser::Settings settings;
        settings.bValidate = bValidate;
        ZTXmlParser parser(settings);
        for (const hostilexml::HostileCase& c : hostilexml::HostileCases(listener, "file://" + dir + "/secret.txt")) {
            const std::size_t nRefused = ZTXmlParser::GetStats().nRefused;
            std::string error;
            ZTXmlDocument doc = parser.ParseBuffer(c.text, "test", &error);
            if (doc) {
                EXPECT_TRUE(c.bMayParseWithoutValidation && !bValidate) << c.name;
                EXPECT_EQ(Utf8(doc->getDocumentElement()->getTextContent()), "") << c.name;
            } else {
                EXPECT_FALSE(error.empty()) << c.name;
            }
            if (c.bAsksResolver || (bValidate && c.bMayParseWithoutValidation)) {
                EXPECT_EQ(ZTXmlParser::GetStats().nRefused, nRefused + 1) << c.name;
            }
        }
    }
    EXPECT_FALSE(listener.SawConnection(200));
}

// A document's tree as text: every node's kind, names, namespace and value,
// attributes in name order.
std::string Dump(const xercesc::DOMNode* node)
{
    std::string out = std::to_string(node->getNodeType()) + "[" + Utf8(node->getNodeName()) + "|" +
                      Utf8(node->getNamespaceURI()) + "|" + Utf8(node->getLocalName()) + "|" +
                      Utf8(node->getNodeValue()) + "]";
    if (const xercesc::DOMNamedNodeMap* attributes = node->getAttributes()) {
        std::map<std::string, std::string> sorted;
        for (XMLSize_t i = 0; i < attributes->getLength(); ++i) {
            const xercesc::DOMNode* a = attributes->item(i);
            sorted[Utf8(a->getNodeName())] = Utf8(a->getNamespaceURI()) + "=" + Utf8(a->getNodeValue());
        }
        for (const auto& [name, value] : sorted)
            out += " @" + name + ":" + value;
    }
    out += "{";
    for (const xercesc::DOMNode* child = node->getFirstChild(); child; child = child->getNextSibling())
        out += Dump(child);
    return out + "}";
}

TEST(XmlParser, TheWellFormedScannerReadsTextsWithoutADeclarationAsTheFullParserDoes)
{
    const char* texts[] = {
        "<r/>",
        ("<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"no\"?>\r\n<call callerid=\"12\"><method "
         "name=\"add\"><parameter name=\"a\"><primitive type=\"int\">2</primitive></parameter></method></call>"),
        "<r a=\"x &amp; y &lt; &#x41;&#66;\" b='\"'>text &gt; &apos;<![CDATA[<raw & >]]> tail</r>",
        "<p:r xmlns:p=\"urn:p\" xmlns=\"urn:d\"><c p:a=\"1\"/><!-- note --><?pi data?></p:r>",
        "<r>\xc3\xa9\xe2\x82\xac</r>",
        "  <r>  <c/>\n</r>  ",
        // Refused by both:
        "<r>&undeclared;</r>",
        "<r><open></r>",
        "<r a=\"1\" a=\"2\"/>",
        "<q:r/>",
        "<r/><s/>",
        "<r>\xff</r>",
        "",
    };
    ZTXmlParser::Settings full;
    full.bNamespaces = true;
    ZTXmlParser::Settings light = full;
    light.bWellFormedOnly = true;
    ZTXmlParser fullParser(full);
    ZTXmlParser lightParser(light);
    for (const char* text : texts) {
        std::string fullError, lightError;
        ZTXmlDocument a = fullParser.ParseBuffer(text, "test", &fullError);
        ZTXmlDocument b = lightParser.ParseBuffer(text, "test", &lightError);
        ASSERT_EQ(static_cast<bool>(a), static_cast<bool>(b)) << text << ": " << fullError << " / " << lightError;
        if (a)
            EXPECT_EQ(Dump(a->getDocumentElement()), Dump(b->getDocumentElement())) << text;
        else
            EXPECT_FALSE(lightError.empty()) << text;
    }
    // What a declaration would ask for is never read by the light scanner either.
    hostilexml::LoopbackListener listener;
    ASSERT_NE(listener.Port(), 0);
    const std::string dir = MakeTempDir();
    WriteFile(dir + "/secret.txt", "SECRET");
    for (const hostilexml::HostileCase& c : hostilexml::HostileCases(listener, "file://" + dir + "/secret.txt")) {
        std::string error;
        if (ZTXmlDocument doc = lightParser.ParseBuffer(c.text, "test", &error)) {
            EXPECT_EQ(Utf8(doc->getDocumentElement()->getTextContent()), "") << c.name;
        }
    }
    EXPECT_FALSE(listener.SawConnection(200));
}

TEST(XmlParser, ParseBufferReportsTheFirstErrorWithItsPosition)
{
    ZTXmlParser parser(Plain());
    std::string error;
    EXPECT_FALSE(parser.ParseBuffer("<r>\n  <open></r>", "test", &error));
    EXPECT_NE(error.find("(line 2, column"), std::string::npos) << error;
    EXPECT_FALSE(parser.ParseBuffer("", "test", &error));
    EXPECT_FALSE(error.empty());
    // The parser is usable after a failure.
    EXPECT_TRUE(parser.ParseBuffer("<r/>", "test", &error)) << error;
    EXPECT_TRUE(error.empty());
}

} // namespace
