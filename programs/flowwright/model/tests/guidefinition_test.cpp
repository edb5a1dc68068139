// The GUI definitions: GUI properties read with their rules, value lists,
// variables with and without an object type, type filters, and the
// scenarios' definitions.
#include "testdoc_p.h"
#include "testenv_p.h"

#include <afx/cstringarray.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace flowwright;
using namespace flowwrighttest;

// The path of the element above the groups. The group's name is passed separately, so the tests
// can reach the general and the probe group through the same path.
const char kGUISection[] = "GUITemplateDefinition/GUIProperties";

// The limits are passed as text so that a test can also leave them empty. The description has
// spaces around it to show that it is trimmed on reading.
std::string Property(const char* pszName, const char* pszType, const char* pszMaxLength, const char* pszMaxValues,
                     const char* pszDefaults = "<Values/><Ranges/>")
{
    return std::string("<GUIProperty Name=\"") + pszName + "\"><GUIPropertyType>" + pszType +
           "</GUIPropertyType><Desc> d </Desc><MaxStringLength>" + pszMaxLength +
           "</MaxStringLength><MaxMultipleValues>" + pszMaxValues + "</MaxMultipleValues><DefaultValues>" +
           pszDefaults + "</DefaultValues><PossibleValues><Values/><Ranges/></PossibleValues></GUIProperty>";
}

// Puts the pieces into a template that has each GUI section in place, so reading it does not have
// to add or report missing elements.
std::string GUITemplate(const std::string& properties, const std::string& variables, const std::string& scenarios = "")
{
    return "<CollabTemplate Name=\"Orders\"><GUITemplateDefinition><GUIProperties><GeneralProperties>" + properties +
           "</GeneralProperties></GUIProperties><GUIImports/><GUIUserSection1/><GUIUserSection2/><GUIUserSection3/>"
           "<GUIVariables>" +
           variables + "</GUIVariables></GUITemplateDefinition><Scenarios>" + scenarios +
           "</Scenarios></CollabTemplate>";
}

TEST(GUIDefinition, GUIPropertiesReadWithTheirTypeRules)
{
    CMessageBoxScript script;
    CZTTemplateDOM doc;
    // Each property aims at one rule: Boolean is held to one value although 5 is given, Integer
    // drops the length of 40 but keeps its 3 values, and empty limits become -1. A name or type of
    // one space counts as missing, and an element with another tag is passed over.
    ASSERT_TRUE(LoadText(
        doc, GUITemplate(Property("Flag", "Boolean", "", "5") + Property("Text", "string", "40", "") +
                             Property("Count", "Integer", "40", "3") + Property("Open", "String", "", "") +
                             Property(" ", "String", "", "") + Property("NoType", " ", "", "") + "<Other Name=\"X\"/>" +
                             Property("Values", "String", "", "",
                                      "<Values><GUIPropertyValue> a </GUIPropertyValue><GUIPropertyValue>b"
                                      "</GUIPropertyValue></Values><Ranges><Range><Min>1</Min><Max>9</Max></Range>"
                                      "<Range><Min>2</Min><Max></Max></Range></Ranges>"),
                         "")));
    CGUIPropertyArray properties;
    doc.ReadGUIProperties(kGUISection, "GeneralProperties", properties);
    ASSERT_EQ(properties.GetSize(), 5); // those without a name or a type are left out
    struct Expected {
        const char* pszName;
        int nMaxLength;
        int nMaxValues;
    };
    const Expected expected[] = {
        {"Flag", -1, 1}, {"Text", 40, -1}, {"Count", -1, 3}, {"Open", -1, -1}, {"Values", -1, -1}};
    // The loop also fixes the order: the properties stay in document order, with the left-out ones
    // closing up, so "Values" moves to index 4.
    for (INT_PTR i = 0; i < properties.GetSize(); ++i) {
        EXPECT_EQ(std::string(properties[i]->m_strName), expected[i].pszName);
        EXPECT_EQ(properties[i]->m_nMaxStringLength, expected[i].nMaxLength) << expected[i].pszName;
        EXPECT_EQ(properties[i]->m_nMaxMultipleValues, expected[i].nMaxValues) << expected[i].pszName;
        EXPECT_EQ(std::string(properties[i]->m_strDescription), "d");
    }
    const CGUIPropertyValueArray& values = properties[4]->m_defaultValues;
    ASSERT_EQ(values.GetSize(), 3); // the range without a maximum is left out; ranges come last
    EXPECT_EQ(std::string(values[0].GetValue()), "a");
    EXPECT_EQ(std::string(values[1].GetValue()), "b");
    EXPECT_TRUE(values[2].IsRange());
    EXPECT_EQ(std::string(values[2].GetMin()) + "-" + std::string(values[2].GetMax()), "1-9");
    // A range has no single value and a single value has no minimum; asking for the wrong one
    // gives empty text.
    EXPECT_EQ(std::string(values[2].GetValue()), "");
    EXPECT_EQ(std::string(values[0].GetMin()), "");

    // Written back, the same elements; a maximum of -1 or 0 is written empty.
    properties[3]->m_nMaxStringLength = 0;
    // Index 3 is "Open", whose length limit has just been set to 0. It is written as an empty
    // element and therefore reads back as -1 further down, while the 40 of "Text" survives.
    doc.WriteGUIProperties(kGUISection, "GeneralProperties", properties);
    const std::string body = PrintedBody(doc);
    // The trimmed texts are written back trimmed, the incomplete range is gone, and empty lists
    // still get their elements.
    EXPECT_NE(body.find("<GUIProperty Name=\"Values\"><GUIPropertyType>String</GUIPropertyType><Desc>d</Desc>"
                        "<MaxStringLength/><MaxMultipleValues/><DefaultValues><Values><GUIPropertyValue>a"
                        "</GUIPropertyValue><GUIPropertyValue>b</GUIPropertyValue></Values><Ranges><Range><Min>1"
                        "</Min><Max>9</Max></Range></Ranges></DefaultValues><PossibleValues><Values/><Ranges/>"
                        "</PossibleValues></GUIProperty>"),
              std::string::npos)
        << body;
    CGUIPropertyArray back;
    doc.ReadGUIProperties(kGUISection, "GeneralProperties", back);
    ASSERT_EQ(back.GetSize(), 5);
    EXPECT_EQ(back[1]->m_nMaxStringLength, 40);
    EXPECT_EQ(back[3]->m_nMaxStringLength, -1);

    CStringArray filter;
    CStringArray names;
    doc.ListGUIPropertyNames(kGUISection, "GeneralProperties", filter, names);
    // An empty filter lets each type through.
    EXPECT_EQ(Names(names), (Strings{"Flag", "Text", "Count", "Open", "Values"}));
    filter.Add("integer");
    filter.Add("BOOLEAN");
    // Types are compared without regard to case. The result follows the document, not the filter:
    // "Flag" comes before "Count" although the filter lists "integer" first.
    doc.ListGUIPropertyNames(kGUISection, "GeneralProperties", filter, names);
    EXPECT_EQ(Names(names), (Strings{"Flag", "Count"}));
    // The document has no such group. The names left from the last call are cleared, and no
    // message is shown.
    doc.ListGUIPropertyNames(kGUISection, "BOProbeProperties", filter, names);
    EXPECT_EQ(names.GetSize(), 0);
    // Each array has its own objects, made by separate reads, so both have to be freed.
    DeleteGUIProperties(properties);
    DeleteGUIProperties(back);
    EXPECT_EQ(script.GetCount(), 0) << BoxTexts(script);
}

TEST(GUIDefinition, TheProbeGroupIsAddedAfterTheGeneralOneAndTheGeneralBeforeTheProbes)
{
    CMessageBoxScript script;
    CZTTemplateDOM doc;
    ASSERT_TRUE(LoadText(doc, "<CollabTemplate Name=\"O\"><GUITemplateDefinition><GUIProperties/>"
                              "</GUITemplateDefinition></CollabTemplate>"));
    CGUIPropertyArray none;
    // The probe group is written first on purpose: the order checked below must come from the
    // insertion rule, not from the order of the calls. An empty array still creates the group's
    // element.
    doc.WriteGUIProperties(kGUISection, "BOProbeProperties", none);
    doc.WriteGUIProperties(kGUISection, "GeneralProperties", none);
    EXPECT_EQ(ChildTags(doc, kGUISection), (Strings{"GeneralProperties", "BOProbeProperties"}));
    EXPECT_EQ(script.GetCount(), 0) << BoxTexts(script);
}

TEST(GUIDefinition, VariablesWithAndWithoutObjectTypeAndTheirFilters)
{
    CMessageBoxScript script;
    CZTTemplateDOM doc;
    // The comment's spaces are there to be kept: " c " is expected unchanged, unlike the
    // description of a GUI property.
    const std::string common = "<VarValue/><VarModifier1/><VarModifier2/><VarModifier3/><Comment> c </Comment>";
    // Five variables with one point each: no object type, a flag written " yes ", a first step
    // text without the flag, an empty name, and a name used twice.
    ASSERT_TRUE(LoadText(
        doc, GUITemplate("",
                         "<GUIVariable><VarType>String</VarType><VarName>plain</VarName>" + common +
                             "</GUIVariable>"
                             "<GUIVariable><VarType>BusObj</VarType><ObjectType NeedsTwoStepInit=\" yes \">Order"
                             "</ObjectType><VarName>order</VarName><VarValue/><FirstStepInit>order = x;</FirstStepInit>"
                             "<VarModifier1/><VarModifier2/><VarModifier3/><Comment/></GUIVariable>"
                             "<GUIVariable><VarType>BusObj</VarType><ObjectType NeedsTwoStepInit=\"No\">string"
                             "</ObjectType><VarName>named</VarName><FirstStepInit>skipped</FirstStepInit>" +
                             common +
                             "</GUIVariable>"
                             "<GUIVariable><VarType>String</VarType><VarName></VarName>" +
                             common +
                             "</GUIVariable>"
                             "<GUIVariable><VarType>String</VarType><VarName>plain</VarName>" +
                             common + "</GUIVariable>",
                         "<Scenario Name=\"S\"><GUIDefinition><Desc>old</Desc><GUIUserSection1/><GUIUserSection2>"
                         "kept?</GUIUserSection2><GUIVariables/></GUIDefinition></Scenario>")));
    CTabularImportArray imports;
    CTabularVariableArray variables;
    CString strSection1, strSection2, strSection3;
    doc.ReadGUITemplateDefinition(imports, variables, strSection1, strSection2, strSection3);
    // The table keeps the variable without a name and the repeated one as well; they are left out
    // later, when names are listed.
    ASSERT_EQ(variables.GetSize(), 5);
    // Without an object type element the variable takes its variable type in its place.
    EXPECT_EQ(std::string(variables[0].m_strObjectType), "String");
    EXPECT_FALSE(variables[0].m_bNeedsTwoStepInit);
    EXPECT_EQ(std::string(variables[0].m_strComment), " c ");
    // The flag is read without regard to case or surrounding spaces.
    EXPECT_TRUE(variables[1].m_bNeedsTwoStepInit);
    EXPECT_EQ(std::string(variables[1].m_strFirstStepInit), "order = x;");
    EXPECT_FALSE(variables[2].m_bNeedsTwoStepInit);
    // The text "skipped" is in the file but is dropped because the flag is "No".
    EXPECT_EQ(std::string(variables[2].m_strFirstStepInit), "");

    CStringArray filter;
    CStringArray names;
    doc.ReadTemplateVariables(filter, names);
    // The empty name is left out and "plain" appears once although two variables have it.
    EXPECT_EQ(Names(names), (Strings{"plain", "order", "named"}));
    filter.Add("STRING");
    doc.ReadTemplateVariables(filter, names);
    // The filter looks at the object type, not the variable type: "named" is a BusObj whose object
    // type is "string", so it passes, while "order" does not.
    EXPECT_EQ(Names(names), (Strings{"plain", "named"}));

    // Written back, the variable without an object type gains one.
    doc.WriteGUITemplateDefinition(imports, variables, "", "", "");
    const std::string body = PrintedBody(doc);
    // An empty value is printed as a pair of tags and an empty first step as a single closed tag.
    // The search compares text, so this difference counts.
    EXPECT_NE(body.find("<GUIVariable><VarType>String</VarType><ObjectType NeedsTwoStepInit=\"No\">String"
                        "</ObjectType><VarName>plain</VarName><VarValue></VarValue><FirstStepInit/>"),
              std::string::npos)
        << body;

    // A scenario's definition: section 2 is always written empty.
    names.RemoveAll();
    names.Add("untouched");
    // With an empty scenario name the call leaves the list as it was, so the entry added before it
    // is still there.
    doc.ReadScenarioVariables("", filter, names);
    EXPECT_EQ(Names(names), (Strings{"untouched"}));
    // The scenario has a variables element, but an empty one, which does not count as having
    // variables.
    EXPECT_FALSE(doc.HasScenarioVariables());
    CTabularVariableArray scenarioVariables;
    scenarioVariables.Add(variables[1]);
    doc.WriteScenarioDefinition("S", "new", scenarioVariables, "s1");
    // The loaded file had the text "kept?" in this section, and writing the definition removed it.
    EXPECT_EQ(TextAt(doc, "Scenarios/Scenario/GUIDefinition/GUIUserSection2"), "");
    CString strDescription;
    // Reads into the array that was just written; one entry afterwards means the old contents were
    // replaced.
    doc.ReadScenarioDefinition("S", strDescription, scenarioVariables, strSection1);
    EXPECT_EQ(std::string(strDescription) + "|" + std::string(strSection1), "new|s1");
    ASSERT_EQ(scenarioVariables.GetSize(), 1);
    EXPECT_EQ(std::string(scenarioVariables[0].m_strVarName), "order");
    EXPECT_TRUE(doc.HasScenarioVariables());
    filter.RemoveAll();
    filter.Add("order");
    // "order" matches the object type "Order" without regard to case. The variable happens to have
    // the same name, but the filter does not look at names.
    doc.ReadScenarioVariables("S", filter, names);
    EXPECT_EQ(Names(names), (Strings{"order"}));
    EXPECT_EQ(script.GetCount(), 0) << BoxTexts(script);
}

TEST(GUIDefinition, AMissingGUITemplateDefinitionIsAddedWithItsSkeleton)
{
    CMessageBoxScript script;
    CZTTemplateDOM doc;
    ASSERT_TRUE(LoadText(doc, "<CollabTemplate Name=\"O\"><Scenarios/></CollabTemplate>"));
    CTabularImportArray imports;
    CTabularVariableArray variables;
    // Filled beforehand so that the check can tell a cleared section from one that was not
    // touched.
    CString strSection1 = "stale", strSection2, strSection3;
    // The flag is cleared right before the call, so a modified document afterwards can come just
    // from the read adding the element.
    doc.SetModified(false);
    doc.ReadGUITemplateDefinition(imports, variables, strSection1, strSection2, strSection3);
    EXPECT_EQ(std::string(strSection1), "");
    EXPECT_TRUE(doc.IsModified());
    // The children are expected in exactly this order, the same one the full templates of the
    // other tests use.
    EXPECT_EQ(ChildTags(doc, "GUITemplateDefinition"), (Strings{"GUIProperties", "GUIImports", "GUIUserSection1",
                                                                "GUIUserSection2", "GUIUserSection3", "GUIVariables"}));
    // The missing element was reported once.
    EXPECT_EQ(BoxTexts(script), "The element CollabTemplate has no element at the path \"GUITemplateDefinition\".");
}

} // namespace
