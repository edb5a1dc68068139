// Both generations of the utilities in one source file: the current one's
// printer writes a DOM flat, the earlier one's indented; the earlier XML file
// check wants the declaration first.
#include <utils/ztdomdocbase.h>
#include <utilsprior/ztdomdocbase.h>
#include <utilsprior/zttemplatedomdocbase.h>
#include <utils/zttemplatedomdocbase.h>

#include <afx/msgboxscript.h>

#include <xercesc/dom/DOM.hpp>

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <unistd.h>

namespace {

// Each generation holds the one parser platform of the process.
class CXmlEnvironment : public ::testing::Environment {
public:
    void SetUp() override
    {
        ASSERT_TRUE(InitXML());
        ASSERT_TRUE(utilsprior::InitXML());
    }
    void TearDown() override
    {
        utilsprior::TermXML();
        TermXML();
    }
};

const auto* const g_env = ::testing::AddGlobalTestEnvironment(new CXmlEnvironment);

struct PrintCase {
    const char* input;
    bool bWholeDocument; // else the document element is printed
    const char* flat;
    const char* indented;
};

std::string Printed(char* (*print)(const xercesc::DOMNode&, int&), const xercesc::DOMNode& node)
{
    int nLength = -1;
    std::unique_ptr<char, decltype(&std::free)> text(print(node, nLength), &std::free);
    EXPECT_EQ(nLength, static_cast<int>(std::strlen(text.get())));
    return text.get();
}

class GenerationsPrintTest : public ::testing::TestWithParam<PrintCase> {};

TEST_P(GenerationsPrintTest, OneDomFlatThroughUtilsAndIndentedThroughUtilsprior)
{
    CMessageBoxScript script;
    const std::string input = GetParam().input;
    // One parse: the two generations share the parser and its documents.
    DOM_Document doc = ZTDOMDocBase::GetDOMDocumentFromBuffer(reinterpret_cast<const unsigned char*>(input.data()),
                                                              static_cast<int>(input.size()), false);
    ASSERT_TRUE(doc);
    const xercesc::DOMNode& node =
        GetParam().bWholeDocument ? static_cast<const xercesc::DOMNode&>(*doc) : *doc->getDocumentElement();
    EXPECT_EQ(Printed(&::PrintDOMTree, node), GetParam().flat);
    EXPECT_EQ(Printed(&utilsprior::PrintDOMTree, node), GetParam().indented);
    EXPECT_EQ(script.GetCount(), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Layouts, GenerationsPrintTest,
    ::testing::Values(
        // a document: its element starts the line, each level below one tab more
        PrintCase{"<Root><A>short</A></Root>", true, "<Root><A>short</A></Root>", "<Root>\n\t<A>short</A>\n</Root>\n"},
        PrintCase{"<Root><A><B><C/></B></A><D>t</D></Root>", true, "<Root><A><B><C/></B></A><D>t</D></Root>",
                  "<Root>\n\t<A>\n\t\t<B>\n\t\t\t<C/>\n\t\t</B>\n\t</A>\n\t<D>t</D>\n</Root>\n"},
        // an element printed alone has depth 1: its grandchildren get one tab
        PrintCase{"<Root><A><B/></A></Root>", false, "<Root><A><B/></A></Root>",
                  "<Root>\n<A>\n\t<B/>\n</A>\n</Root>\n"},
        PrintCase{"<Root/>", false, "<Root/>", "<Root/>\n"},
        // text first: no line feed after the start tag, no tabs before the end tag
        PrintCase{"<Root><M>x<A/>y</M></Root>", true, "<Root><M>x<A/>y</M></Root>",
                  "<Root>\n\t<M>x\t\t<A/>\ny</M>\n</Root>\n"},
        // attributes and escaping as the current printer writes them
        PrintCase{"<Root b=\"2\" a=\"&quot;\"><A>&lt;&amp;</A></Root>", true,
                  "<Root a=\"&quot;\" b=\"2\"><A>&lt;&amp;</A></Root>",
                  "<Root a=\"&quot;\" b=\"2\">\n\t<A>&lt;&amp;</A>\n</Root>\n"}));

struct XmlFileCase {
    const char* head;
    bool bCurrent;
    bool bEarlier;
};

class GenerationsXmlFileTest : public ::testing::TestWithParam<XmlFileCase> {};

TEST_P(GenerationsXmlFileTest, EarlierWantsTheDeclarationFirst)
{
    CMessageBoxScript script;
    const std::string path = std::string(std::getenv("TMPDIR") ? std::getenv("TMPDIR") : "/tmp") + "/xmlcheck.xml";
    // At least 50 bytes, as the check reads.
    const std::string text =
        std::string(GetParam().head) + " version=\"1.0\"?>\n<Root>" + std::string(60, ' ') + "</Root>\n";
    FILE* pFile = std::fopen(path.c_str(), "wb");
    ASSERT_NE(pFile, nullptr);
    std::fwrite(text.data(), 1, text.size(), pFile);
    std::fclose(pFile);
    bool bCurrent = !GetParam().bCurrent;
    bool bEarlier = !GetParam().bEarlier;
    EXPECT_EQ(ZTDOMDocBase::IsXMLFile(path.c_str(), bCurrent, false), GetParam().bCurrent);
    EXPECT_EQ(utilsprior::ZTDOMDocBase::IsXMLFile(path.c_str(), bEarlier, false), GetParam().bEarlier);
    EXPECT_EQ(bCurrent, GetParam().bCurrent);
    EXPECT_EQ(bEarlier, GetParam().bEarlier);
    EXPECT_EQ(script.GetCount(), 0);
    unlink(path.c_str());
}

INSTANTIATE_TEST_SUITE_P(Heads, GenerationsXmlFileTest,
                         ::testing::Values(XmlFileCase{"<?xml", true, true}, XmlFileCase{"<?XML", true, true},
                                           XmlFileCase{" \t\r\n  <?xml", true, true},
                                           XmlFileCase{"\xEF\xBB\xBF<?xml", true, true},
                                           XmlFileCase{"x<?xml", true, false},
                                           XmlFileCase{"<!-- c --><?xml", true, false},
                                           XmlFileCase{"<Root/><?xm_", false, false}));

// The template definitions of the two generations, each as its documents carry it.
TEST(GenerationsTemplateDtd, EarlierTemplatesHaveNoGuiDefinitionAndDescAfterTheDiagrams)
{
    const std::string current = CZTTemplateDOMDocBase().GetDTD().str();
    const std::string earlier = utilsprior::CZTTemplateDOMDocBase().GetDTD().str();
    EXPECT_NE(current.find("<!ELEMENT GUITemplateDefinition"), std::string::npos);
    EXPECT_EQ(earlier.find("GUITemplateDefinition"), std::string::npos);
    EXPECT_NE(earlier.find("<!ELEMENT Scenario (Header,GUIDiagrams,Desc,ModelScenario)>"), std::string::npos);
    EXPECT_NE(earlier.find("<!ELEMENT CollabTemplate (Header,TemplateDefinition,Scenarios,Messages)>"),
              std::string::npos);
    EXPECT_NE(earlier.find("<!ELEMENT SpecificMessages (#PCDATA)>"), std::string::npos);
    EXPECT_EQ(earlier.find("<!ELEMENT Msg "), std::string::npos);
    // the base fragment is the same in both
    EXPECT_EQ(ZTDOMDocBase::GetBaseDTD().str(), utilsprior::ZTDOMDocBase::GetBaseDTD().str());
}

// The earlier file check tells a file that is not XML as the current one does.
TEST(GenerationsXmlFile, RefusalIsShownWhenAsked)
{
    const std::string path = std::string(std::getenv("TMPDIR") ? std::getenv("TMPDIR") : "/tmp") + "/notxml.txt";
    FILE* pFile = std::fopen(path.c_str(), "wb");
    ASSERT_NE(pFile, nullptr);
    const std::string text = "x<?xml" + std::string(60, ' ');
    std::fwrite(text.data(), 1, text.size(), pFile);
    std::fclose(pFile);
    CMessageBoxScript script;
    bool bIsXML = true;
    EXPECT_FALSE(utilsprior::ZTDOMDocBase::IsXMLFile(path.c_str(), bIsXML, true));
    EXPECT_FALSE(bIsXML);
    EXPECT_EQ(script.GetCount(), 1);
    unlink(path.c_str());
}

} // namespace
