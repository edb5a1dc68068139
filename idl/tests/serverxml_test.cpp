// Documents from the server are parsed without loading a DTD or resolving
// an external entity, and an entity bomb fails cleanly.

#include <idlorb/serverxml.h>

#include <utils/ztxmlparser.h>

#include "hostilexml.h"

#include <xercesc/dom/DOMElement.hpp>
#include <xercesc/dom/DOMNodeList.hpp>

#include <gtest/gtest.h>

#include <cstdlib>
#include <unistd.h>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

namespace fs = std::filesystem;

// A folder of the test's own with a file the documents below point at.
class ServerXml : public ::testing::Test {
protected:
    void SetUp() override
    {
        dir_ = fs::temp_directory_path() / ("serverxml-" + std::to_string(::getpid()));
        fs::create_directories(dir_);
        std::ofstream(dir_ / "secret.txt") << "LEAKED-FILE-CONTENT";
        std::ofstream(dir_ / "outside.dtd") << "<!ENTITY fromdtd \"LEAKED-DTD-CONTENT\">";
    }
    void TearDown() override
    {
        std::error_code ec;
        fs::remove_all(dir_, ec);
    }
    std::string url(const char* file) const { return "file://" + (dir_ / file).string(); }
    fs::path dir_;
};

std::string textOf(const idlorb::ServerXmlDocument& doc)
{
    return idlorb::xmlText(doc->getDocumentElement()->getTextContent());
}

TEST_F(ServerXml, ADependencyDocumentParses)
{
    std::string error;
    auto doc = idlorb::parseServerXml("<?xml version=\"1.0\"?><Object name=\"Order\" type=\"BusinessObject\">"
                                      "<Object name=\"Order_to_Invoice\" type=\"NativeMap\"/></Object>",
                                      "Dependency Data", &error);
    ASSERT_TRUE(doc) << error;
    XMLCh tag[] = {u'O', u'b', u'j', u'e', u'c', u't', 0};
    EXPECT_EQ(doc->getElementsByTagName(tag)->getLength(), 2u);
}

TEST_F(ServerXml, AnExternalEntityIsNotFetched)
{
    std::string text = "<?xml version=\"1.0\"?><!DOCTYPE Object [<!ENTITY leak SYSTEM \"" + url("secret.txt") +
                       "\">]><Object name=\"x\">&leak;</Object>";
    std::string error;
    auto doc = idlorb::parseServerXml(text, "Dependency Data", &error);
    // Either the document is refused or the entity stays empty: the file's
    // content never reaches the document.
    if (doc) {
        EXPECT_EQ(textOf(doc).find("LEAKED"), std::string::npos) << textOf(doc);
    }
}

TEST_F(ServerXml, AnExternalDtdIsNotLoaded)
{
    std::string text = "<?xml version=\"1.0\"?><!DOCTYPE Object SYSTEM \"" + url("outside.dtd") +
                       "\"><Object name=\"x\">before</Object>";
    std::string error;
    auto doc = idlorb::parseServerXml(text, "Run-time Entity Config", &error);
    ASSERT_TRUE(doc) << error;
    EXPECT_EQ(textOf(doc), "before");
    // Had the DTD been read, its entity would be known.
    std::string uses =
        "<?xml version=\"1.0\"?><!DOCTYPE Object SYSTEM \"" + url("outside.dtd") + "\"><Object>&fromdtd;</Object>";
    auto withEntity = idlorb::parseServerXml(uses, "Run-time Entity Config", &error);
    if (withEntity) {
        EXPECT_EQ(textOf(withEntity).find("LEAKED"), std::string::npos);
    }
}

TEST_F(ServerXml, AnEntityBombFailsCleanly)
{
    std::string text = "<?xml version=\"1.0\"?><!DOCTYPE bomb [<!ENTITY a \"aaaaaaaaaa\">";
    const char* prev = "a";
    const char* names[] = {"b", "c", "d", "e", "f", "g", "h", "i", "j"};
    for (const char* n : names) {
        text += std::string("<!ENTITY ") + n + " \"";
        for (int k = 0; k < 10; ++k)
            text += std::string("&") + prev + ";";
        text += "\">";
        prev = n;
    }
    text += "]><bomb>&j;</bomb>"; // 10^10 characters if expanded
    std::string error;
    auto doc = idlorb::parseServerXml(text, "Dependency Data", &error);
    EXPECT_FALSE(doc);
    EXPECT_FALSE(error.empty());
}

// The texts shared by every reader of outside XML: the server's documents
// go through the parser policy (its resolver refuses what they name), fail
// with a reason, and nothing is fetched.
TEST_F(ServerXml, HostileDocumentsFailThroughTheParserPolicy)
{
    hostilexml::LoopbackListener listener;
    ASSERT_NE(listener.Port(), 0);
    for (const hostilexml::HostileCase& c : hostilexml::HostileCases(listener, url("secret.txt"))) {
        const ZTXmlParser::Stats before = ZTXmlParser::GetStats();
        std::string error;
        auto doc = idlorb::parseServerXml(c.text, "Dependency Data", &error);
        const ZTXmlParser::Stats after = ZTXmlParser::GetStats();
        EXPECT_EQ(after.nParsers, before.nParsers + 1) << c.name;
        if (doc) {
            EXPECT_TRUE(c.bMayParseWithoutValidation) << c.name;
            EXPECT_EQ(textOf(doc), "") << c.name;
        } else {
            EXPECT_FALSE(c.bMayParseWithoutValidation) << c.name;
            EXPECT_NE(error.find("line "), std::string::npos) << c.name << ": " << error;
        }
        if (c.bAsksResolver) {
            EXPECT_EQ(after.nRefused, before.nRefused + 1) << c.name;
        }
    }
    EXPECT_FALSE(listener.SawConnection(200));
}

TEST_F(ServerXml, TextThatIsNotADocumentGivesNothing)
{
    for (const char* text : {"", "not xml", "<Object name=\"x\">", "<?xml version=\"1.0\"?>"}) {
        std::string error;
        EXPECT_FALSE(idlorb::parseServerXml(text, "Dependency Data", &error)) << text;
        EXPECT_FALSE(error.empty()) << text;
    }
}

} // namespace
