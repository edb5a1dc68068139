// The XML layer: which texts parse, the attribute and text readers, printing.
#include <blockwright/xmlhelpers.h>
#include <blockwright/xmlutils.h>

#include <xercesc/dom/DOM.hpp>

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>

using namespace blockwright;
using namespace xercesc;

TEST(XmlUtilsTest, WhichTextsParse)
{
    const struct {
        const char* pszText;
        bool bParses;
    } cases[] = {
        {"", false},                                               // a declaration alone has no root
        {"<a/>", true},                                            // a declaration is put in front
        {"<?xml version=\"1.0\"?><a/>", true},                     // its own declaration
        {" <?xml version=\"1.0\"?><a/>", false},                   // blank before the declaration
        {"<?XML version=\"1.0\"?><a/>", false},                    // declaration in capitals
        {"<a><b></a>", false},                                     // not well-formed
        {"<!DOCTYPE a [<!ELEMENT a EMPTY>]><a/>", true},           // valid against its own subset
        {"<!DOCTYPE a [<!ELEMENT a EMPTY>]><a><b/></a>", false},   // a validity error fails
        {"<!DOCTYPE a SYSTEM \"file:///etc/passwd\"><a/>", false}, // nothing outside is opened
        {"<a>\xC3\xA9t\xC3\xA9</a>", true},                        // native text with accents
    };
    for (const auto& c : cases) {
        XmlUtils xml;
        EXPECT_EQ(xml.GetDocumentFromStr(c.pszText) != nullptr, c.bParses) << c.pszText;
    }
}

TEST(XmlUtilsTest, DocumentsLiveAsLongAsTheirParser)
{
    XmlUtils xml;
    DOMDocument* pFirst = xml.GetDocumentFromStr("<first x=\"1\"/>");
    DOMDocument* pSecond = xml.GetDocumentFromStr("<second/>");
    ASSERT_NE(pFirst, nullptr);
    ASSERT_NE(pSecond, nullptr);
    EXPECT_EQ(xml.GetDocumentFromStr("<broken"), nullptr);
    EXPECT_EQ(GetXmlAttr(pFirst->getDocumentElement(), "x"), "1");
    EXPECT_EQ(X2Str(pSecond->getDocumentElement()->getTagName()).localForm(), CString("second"));

    // Documents it creates are kept the same way: with a root in no namespace, or empty.
    DOMDocument* pMade = xml.CreateDocument("made");
    DOMDocument* pEmpty = xml.CreateDocument();
    ASSERT_NE(xml.GetDocumentFromStr("<third/>"), nullptr);
    DOMElement* pRoot = pMade->getDocumentElement();
    ASSERT_NE(pRoot, nullptr);
    EXPECT_EQ(pRoot->getNamespaceURI(), nullptr);
    SetXmlAttr(pRoot, "v", "a\"b");
    CString printed;
    ASSERT_TRUE(XmlUtils::PrintToString(pRoot, printed, false));
    EXPECT_EQ(printed, "<made v=\"a&quot;b\"/>");
    EXPECT_EQ(pEmpty->getDocumentElement(), nullptr);
    EXPECT_EQ(GetXmlAttr(pFirst->getDocumentElement(), "x"), "1");
}

TEST(XmlUtilsTest, FileParsesAndMissingFileFails)
{
    const std::string path = std::string(std::getenv("TMPDIR") ? std::getenv("TMPDIR") : "/tmp") + "/xmlutils_test.xml";
    std::ofstream(path) << "<?xml version=\"1.0\" encoding=\"UTF-8\"?><r><t>v</t></r>";
    XmlUtils xml;
    DOMDocument* pDoc = xml.GetDocumentFromFile(path.c_str());
    ASSERT_NE(pDoc, nullptr);
    EXPECT_EQ(GetXmlElementText(pDoc->getDocumentElement(), "t"), "v");
    std::remove(path.c_str());
    EXPECT_EQ(xml.GetDocumentFromFile(path.c_str()), nullptr);
}

TEST(XmlHelpersTest, AttributeReaders)
{
    XmlUtils xml;
    DOMDocument* pDoc = xml.GetDocumentFromStr(
        "<e xmlns:snp=\"urn:n\" t=\"true\" c=\"True\" one=\"1\" n=\" 42\" x=\"x1\" m=\"12ab\" neg=\"-7\" empty=\"\""
        " snp:b=\"true\" snp:i=\"5\"/>");
    ASSERT_NE(pDoc, nullptr);
    const DOMElement* e = pDoc->getDocumentElement();
    const struct {
        const char* pszName;
        bool bBool;
        int nInt;
        bool bHas;
    } cases[] = {
        {"t", true, 0, true},     {"c", false, 0, true},     {"one", false, 1, true},
        {"n", false, 42, true},   {"x", false, 0, true},     {"m", false, 12, true},
        {"neg", false, -7, true}, {"empty", false, 0, true}, {"absent", false, 0, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(GetXmlBoolAttr(e, c.pszName), c.bBool) << c.pszName;
        EXPECT_EQ(GetXmlIntAttr(e, c.pszName), c.nInt) << c.pszName;
        EXPECT_EQ(HasXmlAttr(e, c.pszName), c.bHas) << c.pszName;
    }
    EXPECT_EQ(GetXmlAttr(e, "absent"), "");
    EXPECT_TRUE(GetXmlBoolAttrNS(e, "urn:n", "b"));
    EXPECT_EQ(GetXmlIntAttrNS(e, "urn:n", "i"), 5);
    EXPECT_EQ(GetXmlAttrNS(e, "urn:other", "i"), "");
}

TEST(XmlHelpersTest, TextReaders)
{
    XmlUtils xml;
    DOMDocument* pDoc = xml.GetDocumentFromStr("<t>own<a><![CDATA[cd]]><!--c--></a><x><a>deep</a></x><a>late</a>"
                                               "<s xmlns=\"urn:n\"><v>ns</v></s></t>");
    ASSERT_NE(pDoc, nullptr);
    const DOMElement* root = pDoc->getDocumentElement();
    // The first <a> has no text child (CDATA and comments do not count): skipped.
    EXPECT_EQ(GetXmlElementText(root, "a"), "deep");
    // Never the start element itself.
    EXPECT_EQ(GetXmlElementText(root, "t"), "");
    EXPECT_EQ(GetXmlChildText(root), "own");
    EXPECT_EQ(GetXmlChildText(root->getFirstElementChild()), "");
    EXPECT_EQ(GetXmlElementTextNS(root, "urn:n", "v"), "ns");
    EXPECT_EQ(GetXmlElementText(root, "missing"), "");
}

TEST(XmlHelpersTest, WritersAndPrinting)
{
    XmlUtils xml;
    DOMDocument* pDoc = xml.GetDocumentFromStr("<root/>");
    ASSERT_NE(pDoc, nullptr);
    DOMElement* root = pDoc->getDocumentElement();
    AddXmlTextElement(pDoc, root, "name", "a<b & \"c\"");
    AddXmlBoolElement(pDoc, root, "flag", false);
    AppendXmlBoolText(pDoc, root, true);
    EXPECT_EQ(IntToString(-12), "-12");
    EXPECT_EQ(SnpName("CodeUnit"), "snp:CodeUnit");

    CString flat;
    ASSERT_TRUE(XmlUtils::PrintToString(root, flat, false));
    EXPECT_EQ(flat, "<root><name>a&lt;b &amp; \"c\"</name><flag>false</flag>true</root>");

    CString pretty;
    ASSERT_TRUE(XmlUtils::PrintToString(pDoc, pretty, true));
    EXPECT_EQ(pretty.Find("<?xml version=\"1.0\" encoding=\"UTF-8\" "), 0);
    EXPECT_NE(pretty.Find("\r\n"), -1);

    // What is printed parses back to the same texts.
    DOMDocument* pBack = xml.GetDocumentFromStr(pretty);
    ASSERT_NE(pBack, nullptr);
    EXPECT_EQ(GetXmlElementText(pBack->getDocumentElement(), "name"), "a<b & \"c\"");

    const std::string path = std::string(std::getenv("TMPDIR") ? std::getenv("TMPDIR") : "/tmp") + "/xmlprint_test.xml";
    ASSERT_TRUE(XmlUtils::PrintToFile(pDoc, path.c_str()));
    std::ifstream in(path, std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(bytes, std::string(pretty.GetString()));
    std::remove(path.c_str());
    EXPECT_FALSE(XmlUtils::PrintToString(nullptr, flat, false));
}
