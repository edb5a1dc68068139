// The template definition: the long-lived switch, the recovery of missing
// property values, the code sections, the ports' verbs, and the property
// values rebuilt from the GUI properties.
#include "testdoc_p.h"
#include "testenv_p.h"

#include <flowwrightmodel/ctrigports.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace flowwright;
using namespace flowwrighttest;

// In these paths a step such as Property:Name=PropertyValues picks the Property child whose Name
// attribute has that value; a step without a colon goes by the tag alone.
const char kPropertyValues[] = "TemplateDefinition/Properties/Property:Name=PropertyValues/Attributes";

// Wraps Property elements and port elements in an otherwise small template named Orders. Both
// arguments go in as raw XML without escaping, so a caller must pass well-formed markup; an empty
// string leaves the surrounding element empty.
std::string DefinitionTemplate(const std::string& properties, const std::string& refs = "")
{
    return "<CollabTemplate Name=\"Orders\"><TemplateDefinition><Desc>d</Desc><Properties>" + properties +
           "</Properties><MinTransactionLevel Level=\"Stringent\"/><Package>p</Package><GeneratedVars/><BusObjRefs>" +
           refs +
           "</BusObjRefs></TemplateDefinition><GUITemplateDefinition><GUIProperties/></GUITemplateDefinition>"
           "<Scenarios/></CollabTemplate>";
}

// The value is inserted unchanged, so blanks and line ends around it reach the reader just as the
// case wrote them.
std::string LongLived(const char* pszValue)
{
    return std::string("<Property Name=\"SystemProperties\"><Attributes><Attribute Name=\"LongLivedBusinessProcess\" "
                       "Type=\"0\"><Value>") +
           pszValue + "</Value><Desc/></Attribute></Attributes></Property>";
}

// Property values already in place, with the same class name that recovery would derive for a
// template called Orders.
const char kClassName[] = "<Property Name=\"PropertyValues\"><Attributes><Attribute Name=\"ClassName\" Type=\"0\">"
                          "<Value>UserCollaborations.Orders</Value><Desc/></Attribute></Attributes></Property>";

TEST(TemplateDefinition, LongLivedUnlessTheValueIsFalse)
{
    struct Case {
        std::string properties;
        bool bLongLived;
    };
    // A missing property or attribute means not long-lived, while an attribute that is there
    // counts as long-lived unless its text, trimmed and compared without case, is "false". So "
    // False\n" switches it off, but "no" and even an empty value leave it on.
    const Case cases[] = {
        {"", false},
        {"<Property Name=\"SystemProperties\"><Attributes/></Property>", false},
        {LongLived(" true "), true},
        {LongLived("FALSE"), false},
        {LongLived("  False\n"), false},
        {LongLived("no"), true},
        {LongLived(""), true},
    };
    CMessageBoxScript script;
    for (const Case& c : cases) {
        CZTTemplateDOM doc;
        ASSERT_TRUE(LoadText(doc, DefinitionTemplate(c.properties)));
        EXPECT_EQ(doc.IsLongLived(), c.bLongLived) << c.properties;
    }
    // Asking for the switch reports nothing, not even when the property or its attribute is
    // missing.
    EXPECT_EQ(script.GetCount(), 0) << BoxTexts(script);
}

TEST(TemplateDefinition, WritingCreatesTheSystemPropertyAndReadingRecoversThePropertyValues)
{
    CMessageBoxScript script;
    CZTTemplateDOM doc;
    ASSERT_TRUE(LoadText(doc, DefinitionTemplate("")));
    // Cleared so that IsModified below can only be true because the read itself changed the
    // document.
    doc.SetModified(false);
    CString strName, strDescription, strLevel, strPackage, strLongLived;
    doc.ReadTemplateDefinition(strName, strDescription, strLevel, strPackage, strLongLived);
    // With no SystemProperties in the template, the switch comes back as the text "false" and not
    // as an empty string.
    EXPECT_EQ(std::string(strLongLived), "false");
    EXPECT_EQ(std::string(strLevel), "Stringent");
    EXPECT_TRUE(doc.IsModified());
    EXPECT_EQ(BoxTexts(script), "The template had no property values; they were made anew from the template's name.");
    // Recovery builds the class name from the template's Name attribute: Orders gives
    // UserCollaborations.Orders. The Desc checked next marks the value as recovered and not
    // written by a user.
    EXPECT_EQ(TextAt(doc, (std::string(kPropertyValues) + "/Attribute:Name=ClassName/Value").c_str()),
              "UserCollaborations.Orders");
    EXPECT_EQ(TextAt(doc, (std::string(kPropertyValues) + "/Attribute:Name=ClassName/Desc").c_str()),
              "Recovered by UI");
    doc.ReadTemplateDefinition(strName, strDescription, strLevel, strPackage, strLongLived);
    EXPECT_EQ(script.GetCount(), 1); // found the second time

    // The level goes in by its display name, "Minimal Effort", and is stored as "Minimum"; the
    // read below turns it back. The switch has no property yet, so this call must create one,
    // description included.
    doc.WriteTemplateDefinition("new", "Minimal Effort", "pkg", "true");
    EXPECT_TRUE(doc.IsLongLived());
    EXPECT_EQ(TextAt(doc, "TemplateDefinition/Properties/Property:Name=SystemProperties/Attributes/"
                          "Attribute:Name=LongLivedBusinessProcess/Desc"),
              "Is the Template Long Lived");
    EXPECT_EQ(AttributeAt(doc, "TemplateDefinition/MinTransactionLevel", "Level"), "Minimum");
    doc.ReadTemplateDefinition(strName, strDescription, strLevel, strPackage, strLongLived);
    EXPECT_EQ(std::string(strDescription) + "|" + std::string(strLevel) + "|" + std::string(strPackage) + "|" +
                  std::string(strLongLived),
              "new|Minimal Effort|pkg|true");

    // The attribute missing under an existing property is added there (its
    // missing Attributes reported).
    CZTTemplateDOM bare;
    // SystemProperties is here but lacks even its Attributes child, so the write has to build both
    // Attributes and the switch's Attribute inside it. The class name is given to keep the
    // property values complete.
    ASSERT_TRUE(LoadText(bare, DefinitionTemplate(std::string(kClassName) + "<Property Name=\"SystemProperties\"/>")));
    bare.WriteTemplateDefinition("d", "None", "p", "false");
    EXPECT_EQ(TextAt(bare, "TemplateDefinition/Properties/Property:Name=SystemProperties/Attributes/"
                           "Attribute:Name=LongLivedBusinessProcess/Value"),
              "false");
    // One script serves both documents: box 0 is the recovery message from doc, so the report
    // about bare is box 1.
    EXPECT_EQ(script.GetCount(), 2) << BoxTexts(script);
    EXPECT_EQ(std::string(script.GetBoxes()[1].text),
              "The element Property has no element at the path \"Attributes\".");
}

TEST(TemplateDefinition, CodeSectionsBecomePropertiesOfNumberedEntries)
{
    CMessageBoxScript script;
    CZTTemplateDOM doc;
    doc.NewTemplate("Orders", "");
    // The first text is split at its line end, one Attribute for each line: "a" becomes Entry1 and
    // "b" Entry2. The third text is no property; it is what GetGeneratedVars returns. NewTemplate
    // made two properties and this call adds three, hence 5.
    doc.WriteCodeSections("a\r\nb", "int x;", "vars", "");
    EXPECT_EQ(ChildTags(doc, "TemplateDefinition/Properties").size(), 5u);
    EXPECT_EQ(AttributeAt(doc, "TemplateDefinition/Properties/Property:Name=Imports/Attributes/Attribute", "Name"),
              "Entry1");
    EXPECT_EQ(TextAt(doc, "TemplateDefinition/Properties/Property:Name=Imports/Attributes/Attribute:Name=Entry2/Value"),
              "b");
    // An empty section still gets its property, only without entries.
    EXPECT_EQ(ChildTags(doc, "TemplateDefinition/Properties/Property:Name=Initialization/Attributes").size(), 0u);
    EXPECT_EQ(std::string(doc.GetGeneratedVars()), "vars");
    // Written again, each stays one property, at the end in the same order.
    doc.WriteCodeSections("c", "", "", "init();");
    Strings names;
    for (const char* pszName : {"PropertyValues", "SystemProperties", "Imports", "Declaration", "Initialization"})
        names.push_back(
            AttributeAt(doc, (std::string("TemplateDefinition/Properties/Property:Name=") + pszName).c_str(), "Name"));
    EXPECT_EQ(names, (Strings{"PropertyValues", "SystemProperties", "Imports", "Declaration", "Initialization"}));
    EXPECT_EQ(ChildTags(doc, "TemplateDefinition/Properties").size(), 5u);
    EXPECT_EQ(ChildTags(doc, "TemplateDefinition/Properties/Property:Name=Imports/Attributes").size(), 1u);
    EXPECT_EQ(script.GetCount(), 0) << BoxTexts(script);
}

TEST(TemplateDefinition, VerbsWithoutASubscribedScenarioReadAsNone)
{
    CMessageBoxScript script;
    CZTTemplateDOM doc;
    // The verbs cover four cases: subscribed with a scenario, subscribed with an empty one, not
    // subscribed although a scenario is named, and "yes" in lower case, which does not count as
    // "Yes". The second port has another tag and no verbs.
    const std::string refs = "<BusObjRef BusObjType=\"Order\" Name=\"A\"><ConnectorName/><Verbs>"
                             "<Verb IsSubscribeEvent=\"Yes\" Name=\"Create\"><ScenarioName>S</ScenarioName></Verb>"
                             "<Verb IsSubscribeEvent=\"Yes\" Name=\"Update\"><ScenarioName></ScenarioName></Verb>"
                             "<Verb IsSubscribeEvent=\"No\" Name=\"Delete\"><ScenarioName>S</ScenarioName></Verb>"
                             "<Verb IsSubscribeEvent=\"yes\" Name=\"Retrieve\"><ScenarioName>S</ScenarioName></Verb>"
                             "</Verbs></BusObjRef><Other BusObjType=\"Invoice\" Name=\"B\"><Verbs/></Other>";
    ASSERT_TRUE(LoadText(doc, DefinitionTemplate(kClassName, refs)));
    CTrigPorts ports;
    // ReadPorts replaces what the holder had: if this port stayed, the count below would be 3.
    ports.AddPort("stale", "x");
    doc.ReadPorts(ports);
    ASSERT_EQ(ports.GetCount(), 2); // the tag of a port is not looked at
    EXPECT_EQ(std::string(ports.GetPortName(1)), "B");
    CString strName, strType;
    CStringList verbs, scenarios;
    ports.GetPort(0, strName, strType, verbs, scenarios);
    std::string events;
    // Both lists are walked together, one scenario for each verb. The loop tests only the verb
    // position and so relies on the lists being equally long.
    POSITION scenario = scenarios.GetHeadPosition();
    for (POSITION pos = verbs.GetHeadPosition(); pos != nullptr;)
        events += std::string(verbs.GetNext(pos)) + "=" + std::string(scenarios.GetNext(scenario)) + ";";
    // Only Create has both the exact "Yes" and a scenario; the other three fall back to "<None>".
    EXPECT_EQ(events, "Create=S;Update=<None>;Delete=<None>;Retrieve=<None>;");

    // Written back: subscribed only with a scenario.
    doc.WritePorts(ports);
    EXPECT_EQ(
        AttributeAt(doc, "TemplateDefinition/BusObjRefs/BusObjRef:Name=A/Verbs/Verb:Name=Create", "IsSubscribeEvent"),
        "Yes");
    EXPECT_EQ(
        AttributeAt(doc, "TemplateDefinition/BusObjRefs/BusObjRef:Name=A/Verbs/Verb:Name=Delete", "IsSubscribeEvent"),
        "No");
    // Delete named scenario S in the source, but the read had already turned that into "<None>".
    // Written back, "<None>" becomes an empty ScenarioName; the marker itself never reaches the
    // XML here.
    EXPECT_EQ(TextAt(doc, "TemplateDefinition/BusObjRefs/BusObjRef:Name=A/Verbs/Verb:Name=Delete/ScenarioName"), "");
    // The source gave B neither of these attributes, so WritePorts supplies them. B also comes out
    // as a BusObjRef, because the tag "Other" is not carried through the holder.
    EXPECT_EQ(AttributeAt(doc, "TemplateDefinition/BusObjRefs/BusObjRef:Name=B", "IsRequired"), "Yes");
    EXPECT_EQ(AttributeAt(doc, "TemplateDefinition/BusObjRefs/BusObjRef:Name=B", "IsConfigured"), "No");
    EXPECT_EQ(ChildTags(doc, "TemplateDefinition/BusObjRefs"), (Strings{"BusObjRef", "BusObjRef"}));
    EXPECT_EQ(script.GetCount(), 0) << BoxTexts(script);
}

TEST(TemplateDefinition, PropertyValuesAreRebuiltOnlyWhenTheGUIPropertiesChanged)
{
    CMessageBoxScript script;
    CZTTemplateDOM doc;
    doc.NewTemplate("Orders", "");
    doc.AddScenario("S");
    // The pair gives the scenario its layout GUI__S, the place where Q is written further down.
    AddDiagramPair(doc, CDiagramPath("S"));
    CGUIPropertyArray properties;
    // The array holds plain pointers, so these objects live until DeleteGUIProperties frees them,
    // after WriteGUIProperties has put their content into the document.
    auto* pP = new CGUIProperty;
    pP->m_strName = "P";
    pP->m_strType = "String";
    pP->m_strDescription = "first";
    for (const char* pszValue : {"x", "y"}) {
        CGUIPropertyValue value = CGUIPropertyValue::Value(pszValue);
        pP->m_defaultValues.Add(value);
    }
    // A default of another kind beside the single values: the rebuilt text is "x,y", so the range
    // 1 to 2 must be left out when the defaults are joined.
    CGUIPropertyValue range = CGUIPropertyValue::Range("1", "2");
    pP->m_defaultValues.Add(range);
    properties.Add(pP);
    doc.WriteGUIProperties("GUITemplateDefinition/GUIProperties", "GeneralProperties", properties);
    // The array is filled again for Q below. That relies on this call emptying it as well as
    // freeing P; a pointer left behind would be written to the diagram after its object is gone.
    DeleteGUIProperties(properties);
    auto* pQ = new CGUIProperty;
    pQ->m_strName = "Q";
    pQ->m_strType = "Integer";
    properties.Add(pQ);
    doc.WriteGUIProperties("Scenarios/Scenario:Name=S/GUIDiagrams/GUIDiagram:Name=GUI__S/GUIProperties",
                           "BOProbeProperties", properties);
    DeleteGUIProperties(properties);

    // Both calls to WriteGUIProperties left the changed flag clear, so the rebuild does nothing
    // yet. Whoever writes GUI properties has to call SetPropertiesChanged as well, or the property
    // values stay as they were.
    const std::string before = PrintedBody(doc);
    doc.RebuildPropertyValues(); // the flag is clear
    EXPECT_EQ(PrintedBody(doc), before);

    doc.SetPropertiesChanged(true);
    doc.RebuildPropertyValues();
    // The rebuild clears the flag itself, so further calls do nothing until it is set again.
    EXPECT_FALSE(doc.ArePropertiesChanged());
    // ClassName is kept, P comes from the template's general properties and Q from the scenario's
    // diagram: the rebuild gathers from both places.
    EXPECT_EQ(ChildTags(doc, kPropertyValues), (Strings{"Attribute", "Attribute", "Attribute"}));
    Strings values;
    for (const char* pszName : {"ClassName", "P", "Q"})
        values.push_back(TextAt(doc, (std::string(kPropertyValues) + "/Attribute:Name=" + pszName + "/Value").c_str()));
    // Q has no default values, so its attribute is still made, with an empty Value.
    EXPECT_EQ(values, (Strings{"UserCollaborations.Orders", "x,y", ""}));
    EXPECT_EQ(TextAt(doc, (std::string(kPropertyValues) + "/Attribute:Name=P/Desc").c_str()), "first");
    // The property keeps its place.
    EXPECT_EQ(AttributeAt(doc, "TemplateDefinition/Properties/Property", "Name"), "PropertyValues");
    EXPECT_EQ(script.GetCount(), 0) << BoxTexts(script);
}

} // namespace
