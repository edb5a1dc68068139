// Known types (preferred type, display of type lists, the choice table, the
// settings file's type elements), the incoming-link record and the global
// variables store.
#include <blockwright/cglobalvariables.h>
#include <blockwright/cinlinks.h>
#include <blockwright/cknowntypes.h>

#include <utils/ztxmlparser.h>

#include <xercesc/dom/DOM.hpp>

#include <gtest/gtest.h>

namespace {

using namespace blockwright;

TEST(KnownTypesTest, PreferredTypeFollowsTheKnownOrder)
{
    CKnownTypes types;
    EXPECT_EQ(types.GetCount(), 22);
    EXPECT_EQ(types.IndexOf("Object"), 21);
    const struct {
        const char* list;
        const char* preferred;
    } cases[] = {
        {"", "String"},     {"*", "String"},          {"Integer|String", "String"}, {"Integer|Long", "Integer"},
        {"Money", "Money"}, {"Money|Cash", "String"}, {"Cash|long|int", "int"},     {"Integer|", "Integer"}};
    for (const auto& c : cases)
        EXPECT_EQ(types.GetPreferredType(c.list), c.preferred) << c.list;
}

TEST(KnownTypesTest, SplittingKeepsEmptyPieces)
{
    CStringArray pieces;
    CKnownTypes::SplitTypeList("int||long|", pieces);
    ASSERT_EQ(pieces.GetSize(), 4);
    EXPECT_EQ(pieces[1], "");
    EXPECT_EQ(pieces[3], "");
}

TEST(KnownTypesTest, DisplayAndChoiceTable)
{
    CKnownTypes types;
    CString text;
    types.GetTypeListDisplay("", text);
    EXPECT_EQ(text, "< Any >");
    types.GetTypeListDisplay("*", text);
    EXPECT_EQ(text, "< Any >");
    types.AddOrSetDisplay("int", "Whole number");
    types.GetTypeListDisplay("Integer|Long", text);
    EXPECT_EQ(text, "Integer, Long");
    types.GetTypeListDisplay("int|Money", text);
    EXPECT_EQ(text, "Whole number, Money");
    types.FormatTypeTable("int|String", text);
    EXPECT_EQ(text, " Whole number\tint\n String\tString\n");
    types.FormatTypeTable("*", text);
    EXPECT_EQ(text.Left(18), " String\tString\n Wh");
}

TEST(KnownTypesTest, SettingsElementsRoundTrip)
{
    ZTXmlPlatform::HoldForProcess();
    auto* impl = xercesc::DOMImplementationRegistry::getDOMImplementation(u"Core");
    ZTXmlDocument doc = ZTXmlHoldDocument(impl->createDocument(nullptr, u"settings", nullptr));
    auto* constants = doc->createElement(u"constants");
    auto* choices = doc->createElement(u"typeChoices");
    doc->getDocumentElement()->appendChild(constants);
    constants->appendChild(choices);

    CKnownTypes written;
    written.AddOrSetDisplay("int", "Whole number");
    written.AddType("Money");
    written.WriteXml(doc.get(), choices);
    EXPECT_EQ(choices->getChildNodes()->getLength(), 23u);

    CKnownTypes read;
    read.ReadXml(doc.get());
    EXPECT_EQ(read.GetDisplayName("int"), "Whole number");
    EXPECT_EQ(read.GetPreferredType("int"), "int");
    EXPECT_EQ(read.IndexOf("Money"), 22);
    EXPECT_EQ(read.GetCount(), 23);
    EXPECT_EQ(read.GetDisplayName("Unknown"), "Unknown");
}

TEST(InLinksTest, ClearsOnlyForItsLinkOrSource)
{
    CInLinks links;
    EXPECT_FALSE(links.HasLink());
    links.SetLink("_7", "_3", "String");
    EXPECT_FALSE(links.ClearIfLink("_8"));
    EXPECT_FALSE(links.ClearIfFrom("_7"));
    EXPECT_TRUE(links.IsLink("_7"));
    EXPECT_TRUE(links.IsFromObject("_3"));
    EXPECT_EQ(links.GetFromType(), "String");
    CInLinks copy;
    copy = links;
    EXPECT_TRUE(copy.ClearIfFrom("_3"));
    EXPECT_FALSE(copy.HasLink());
    EXPECT_EQ(copy.GetFromType(), "");
    EXPECT_TRUE(links.ClearIfLink("_7"));
    EXPECT_EQ(links.GetFromId(), "");
}

TEST(GlobalVariablesTest, OneEntryPerNameKindChangesInPlace)
{
    CGlobalVariables vars;
    vars.AddBusObjVar("order", "Order");
    vars.AddSimpleVar("ztExecCtx", "QvExecutionContext");
    vars.AddSimpleVar("order", "String");
    ASSERT_EQ(vars.GetCount(), 2);
    EXPECT_EQ(vars.Find("order"), 0);
    EXPECT_EQ(vars.GetAt(0)->m_nKind, 17);
    CString type = "unchanged";
    EXPECT_FALSE(vars.GetBusObjVarType("order", type));
    EXPECT_EQ(type, "unchanged");
    EXPECT_TRUE(vars.GetSimpleVarType("order", type));
    EXPECT_EQ(type, "String");
    vars.AddBusObjVar("Order", "Order");
    EXPECT_EQ(vars.Find("Order"), 2);
    EXPECT_EQ(vars.GetAt(3), nullptr);
    EXPECT_EQ(vars.GetAt(-1), nullptr);
}

TEST(GlobalVariablesTest, DeleteAndRemoveAll)
{
    CGlobalVariables vars;
    vars.AddSimpleVar("a", "int");
    vars.AddSimpleVar("b", "int");
    vars.AddSimpleVar("c", "int");
    EXPECT_FALSE(vars.Delete("x"));
    EXPECT_EQ(vars.GetCount(), 3);
    EXPECT_TRUE(vars.Delete("b"));
    EXPECT_EQ(vars.Find("c"), 1);
    EXPECT_TRUE(vars.RemoveAll());
    EXPECT_EQ(vars.Find("a"), -1);
    EXPECT_EQ(vars.GetCount(), 0);
    vars.AddBusObjVar("d", "Order");
    EXPECT_EQ(vars.Find("d"), 0);
}

} // namespace
