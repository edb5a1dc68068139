// The collaboration template document base: identity, renaming and DTD.
#include "xmltestenv.h"

#include <utils/zttemplatedomdocbase.h>

#include <xercesc/dom/DOM.hpp>

using namespace xmltest;

namespace {

class CTemplate : public CZTTemplateDOMDocBase {
public:
    bool Load(const std::string& text)
    {
        return SetDOMDocumentFromBuffer(reinterpret_cast<const unsigned char*>(text.data()),
                                        static_cast<int>(text.size()), false);
    }
    using CZTTemplateDOMDocBase::CreateTemplateDocument;
};

const char kClassPath[] =
    "TemplateDefinition/Properties/Property:Name=PropertyValues/Attributes/Attribute:Name=ClassName/Value";

TEST(TemplateDoc, RenameChangesNameAndClassName)
{
    CMessageBoxScript script;
    CTemplate doc;
    ASSERT_TRUE(doc.Load("<CollabTemplate Name=\"A\"><TemplateDefinition><Properties><Property Name=\"PropertyValues\">"
                         "<Attributes><Attribute Name=\"ClassName\"><Value>UserCollaborations.A</Value></Attribute>"
                         "</Attributes></Property></Properties></TemplateDefinition></CollabTemplate>"));
    EXPECT_TRUE(doc.RenameTemplateName("B"));
    EXPECT_EQ(std::string(doc.GetTemplateName()), "B");
    DOM_Element root = doc.GetDocument()->getDocumentElement();
    EXPECT_EQ(std::string(doc.GetElementValueString(doc.LocateElement(root, kClassPath, true))),
              "UserCollaborations.B");

    CTemplate plain;
    ASSERT_TRUE(plain.Load("<CollabTemplate Name=\"A\" Version=\"1\"/>"));
    EXPECT_TRUE(plain.RenameTemplateName("C"));
    EXPECT_EQ(std::string(plain.GetTemplateName()), "C");
    EXPECT_EQ(script.GetCount(), 0);
}

TEST(TemplateDoc, VersionsAndEmptyValues)
{
    CMessageBoxScript script;
    CTemplate doc;
    EXPECT_EQ(std::string(doc.GetTemplateVersion()), "");
    doc.SetTemplateVersion("1"); // no document: nothing happens
    EXPECT_FALSE(doc.RenameTemplateName("x"));
    ASSERT_TRUE(doc.Load("<CollabTemplate Name=\"A\"/>"));
    doc.SetTemplateVersion("2.0");
    doc.SetFormatVersion("");
    EXPECT_EQ(std::string(doc.GetTemplateVersion()), "2.0");
    EXPECT_EQ(std::string(doc.GetFormatVersion()), "(empty)");
}

TEST(TemplateDoc, CreatedDocumentHasAnEmptyRootAndNoDocumentType)
{
    CMessageBoxScript script;
    CTemplate doc;
    doc.CreateTemplateDocument();
    ASSERT_TRUE(doc.GetDocument());
    EXPECT_EQ(doc.GetDocument()->getDoctype(), nullptr);
    DOM_Element root = doc.GetDocument()->getDocumentElement();
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(std::string(doc.GetElementTag(root)), "CollabTemplate");
    EXPECT_FALSE(root->hasChildNodes());
    EXPECT_FALSE(root->hasAttributes());
    // A held document stays.
    doc.AddElement(root, "Header");
    doc.CreateTemplateDocument();
    EXPECT_EQ(doc.GetDocument()->getDocumentElement(), root);
    EXPECT_TRUE(root->hasChildNodes());
    CString strText;
    ASSERT_TRUE(doc.PrintDocumentToString(strText, false));
    EXPECT_EQ(std::string(strText), "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"no\"?>\n"
                                    "<CollabTemplate><Header/></CollabTemplate>");
    EXPECT_EQ(script.GetCount(), 0);
}

TEST(TemplateDoc, DTDBlockLayout)
{
    CTemplate doc;
    const std::string dtd = doc.GetDTD().GetString();
    EXPECT_EQ(dtd.rfind("\n\n<!DOCTYPE CollabTemplate [\n<!--\n Base Elements and Attributes\n-->\n", 0), 0u);
    EXPECT_EQ(dtd.substr(dtd.size() - 5), "\n]>\n\n");
    EXPECT_NE(dtd.find(std::string(ZTDOMDocBase::GetBaseDTD()) + "\n<!--\n Collaboration Document\n-->\n"),
              std::string::npos);
    EXPECT_NE(dtd.find(std::string(ZTDOMDocBase::GetServerDiagramDTD()) +
                       std::string(ZTDOMDocBase::GetServerMessagesDTD()) + "]>"),
              std::string::npos);
    EXPECT_EQ(ZTDOMDocBase::GetServerMessagesDTD().Right(2), CString("\n\n"));
    EXPECT_EQ(ZTDOMDocBase::GetServerDiagramDTD().Left(6), CString("\n<!--\n"));
}

} // namespace
