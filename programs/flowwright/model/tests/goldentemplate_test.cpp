// A whole template as the designer builds it: a new template, scenarios
// added and one renamed, ports with their triggering events, the template's
// and a diagram's GUI properties, imports, sections and variables, the
// definition and code sections, and the property values rebuilt. The file
// written equals the fixture byte for byte, is valid against the template
// document type, and reads back into the same tables.
#include "testdoc_p.h"
#include "testenv_p.h"

#include <flowwrightmodel/ctrigports.h>

#include <afx/clock.h>
#include <afx/cstringarray.h>
#include <utils/usermsg.h>

#include <gtest/gtest.h>

#include <xercesc/dom/DOM.hpp>

#include <memory>
#include <string>

namespace {

using namespace flowwright;
using namespace flowwrighttest;

// Each step of a path names a child element, and ":Name=" picks the one with that attribute value.
// The writing and the reading test share this path, so both address the same property group.
constexpr char kCreateLayout[] = "Scenarios/Scenario:Name=Create/GUIDiagrams/GUIDiagram:Name=GUI__Create/GUIProperties";

// Builds one row of a variable table. Fields without an argument here keep the values of their
// constructor.
CTabularVariable Variable(const char* pszType, const char* pszObjectType, const char* pszName, const char* pszValue,
                          bool bTwoStep, const char* pszFirstStep, const char* pszModifier1, const char* pszComment)
{
    CTabularVariable variable;
    variable.m_strVarType = pszType;
    variable.m_strObjectType = pszObjectType;
    variable.m_strVarName = pszName;
    variable.m_strVarValue = pszValue;
    variable.m_bNeedsTwoStepInit = bTwoStep;
    variable.m_strFirstStepInit = pszFirstStep;
    variable.m_strVarModifier1 = pszModifier1;
    variable.m_strComment = pszComment;
    return variable;
}

// The steps depend on each other: diagrams and events need their scenarios, and the rename needs
// both in place. A failed ASSERT_TRUE leaves just this function, not the calling test, which then
// goes on with an unfinished document.
void BuildOrders(CZTTemplateDOM& doc)
{
    ASSERT_TRUE(doc.NewTemplate("Orders", "Order handling"));
    ASSERT_TRUE(doc.AddScenario("Create"));
    ASSERT_TRUE(doc.AddScenario("Draft"));
    AddDiagramPair(doc, CDiagramPath("Create"), {{true, 1, "Create", ""}});
    // The second node, number 3, refers to the sub-diagram "Draft.SubDiagram_3", which the next
    // line stores under that same path.
    AddDiagramPair(doc, CDiagramPath("Draft"), {{true, 2, "Draft", ""}, {false, 3, "Details", "Draft.SubDiagram_3"}});
    AddDiagramPair(doc, CDiagramPath("Draft.SubDiagram_3"));

    CTrigPorts ports;
    // The index returned here is what ties the three verbs below to this port.
    const int nPort = ports.AddPort("Source", "Order");
    ports.AddVerb(nPort, "Create", "Create");
    // A verb that starts no scenario is still kept as an event; it reads back with "<None>" in the
    // scenario's place.
    ports.AddVerb(nPort, "Delete", kNoScenario);
    ports.AddVerb(nPort, "Update", "Draft");
    doc.WritePorts(ports);
    // Comes after the ports and diagrams are written on purpose: the rename has to reach what
    // already names "Draft". The event for Update then reads back as "Amend" and the sub-diagram
    // as "Amend.SubDiagram_3".
    ASSERT_TRUE(doc.RenameScenario("Draft", "Amend"));

    // Replaces the description given to NewTemplate, so "Order handling" is not what the reading
    // test gets for the template.
    doc.WriteTemplateDefinition("Orders from the shop", "Best Effort", "orders", "true");
    doc.WriteCodeSections("import a;\r\nimport b;", "int x;", "BusObj Source;", "x = 0;");

    CTabularImportArray imports;
    CTabularImport import;
    import.m_strImportName = "java.util.*";
    import.m_strComment = "Orders & returns";
    imports.Add(import);
    CTabularVariableArray variables;
    CTabularVariable current =
        Variable("BusObj", "Order", "current", "null", true, "current = new BusObj(\"Order\");", "", "The order");
    // The first step text is given although the two-step flag is off. It must not survive: the
    // reading test expects an empty text for this variable.
    CTabularVariable count = Variable("int", "int", "count", "0", false, "ignored", "static", "");
    variables.Add(current);
    variables.Add(count);
    // The empty second section has to come back as empty text between two filled ones.
    doc.WriteGUITemplateDefinition(imports, variables, "// first\r\n// second", "", "int total = 0;");

    CGUIPropertyArray properties;
    // The array holds plain pointers and the objects are made with new, so they have to be freed
    // through DeleteGUIProperties.
    auto* pPriority = new CGUIProperty;
    pPriority->m_strName = "Priority";
    pPriority->m_strType = "String";
    pPriority->m_strDescription = "How urgent";
    // The limit on multiple values is left as constructed and reads back as -1, the value for no
    // limit.
    pPriority->m_nMaxStringLength = 40;
    for (const char* pszValue : {"high", "low"}) {
        CGUIPropertyValue value = CGUIPropertyValue::Value(pszValue);
        pPriority->m_defaultValues.Add(value);
    }
    CGUIPropertyValue range = CGUIPropertyValue::Range("1", "9");
    // The range is added last, and ranges also come after the single values on reading, so it is
    // found at index 2 of the default values.
    pPriority->m_defaultValues.Add(range);
    for (const char* pszValue : {"high", "low", "medium"}) {
        CGUIPropertyValue value = CGUIPropertyValue::Value(pszValue);
        pPriority->m_possibleValues.Add(value);
    }
    properties.Add(pPriority);
    doc.WriteGUIProperties("GUITemplateDefinition/GUIProperties", "GeneralProperties", properties);
    // Frees the first property and empties the array. If "Priority" stayed in it, it would also be
    // written into the diagram's group below, which is expected to hold one property.
    DeleteGUIProperties(properties);
    auto* pOwner = new CGUIProperty;
    pOwner->m_strName = "Owner";
    pOwner->m_strType = "String";
    pOwner->m_strDescription = "Who owns it";
    properties.Add(pOwner);
    doc.WriteGUIProperties(kCreateLayout, "GeneralProperties", properties);
    DeleteGUIProperties(properties);

    CTabularVariableArray scenarioVariables;
    CTabularVariable note = Variable("String", "String", "note", "none", false, "", "", "");
    scenarioVariables.Add(note);
    doc.WriteScenarioDefinition("Create", "Creates orders", scenarioVariables, "int n;");

    CUserMsgs msgs;
    msgs.SetMsgLocale("en_US");
    msgs.SetCommonComment("Order messages");
    // The "%1" is a placeholder inside the message text and must come back as written, not filled
    // in.
    msgs.Add(*std::make_unique<CUserMsg>(7, "Order %1 rejected", ""));
    doc.WriteMessages(msgs);

    // The flag is raised by hand so that its fall can be seen: after the rebuild the test expects
    // ArePropertiesChanged to be false.
    doc.SetPropertiesChanged(true);
    doc.RebuildPropertyValues();
}

class GoldenTemplateTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Pins the clock so that whatever time the document takes from it is the same in every
        // run; the byte comparison needs that.
        AfxSetCurrentTimeSource([] { return kPinnedTime; });
    }
    // The time source is shared by the whole process, so it is put back or later tests would run
    // with the pinned time.
    void TearDown() override { AfxResetCurrentTimeSource(); }

    // Declared before the host and therefore destroyed after it, so it is in place for as long as
    // the host lives.
    CMessageBoxScript m_script;
    CTestHost m_host;
};

TEST_F(GoldenTemplateTest, TheTemplateIsWrittenByteForByteAsTheFixtureAndIsValid)
{
    CZTTemplateDOM doc;
    BuildOrders(doc);
    EXPECT_FALSE(doc.ArePropertiesChanged());
    const std::string path = MakeTempDir() + "/orders.ztt";
    ASSERT_TRUE(doc.SaveToFile(path.c_str(), true));
    EXPECT_EQ(m_script.GetCount(), 0) << BoxTexts(m_script);
    // Compares the raw text, so a change in spacing, attribute order or line ends fails here even
    // where the XML means the same.
    EXPECT_EQ(ReadFile(path), ReadFile(FixturePath("orders.ztt")));

    // Valid against the document type it carries, read silently.
    bool bParsed = false;
    bool bValid = false;
    // Parsing and validity come back as two separate results, because a well-formed file can still
    // break the document type.
    DOM_Document parsed = ZTDOMDocBase::GetDOMDocumentFromFileWithSilentValidation(path.c_str(), bParsed, bValid);
    EXPECT_TRUE(bParsed);
    EXPECT_TRUE(bValid);
    // And read with validation on, nothing reported.
    CZTTemplateDOM loaded;
    // Reads the fixture instead of the file just saved, which shows that the fixture itself passes
    // a validating load without a message.
    ASSERT_TRUE(loaded.SetDOMDocumentFromFile(FixturePath("orders.ztt").c_str(), true));
    EXPECT_EQ(m_script.GetCount(), 0) << BoxTexts(m_script);

    // The check has teeth: a scenario naming a diagram the file lacks is not valid.
    std::string text = ReadFile(path);
    // The closing quote and space belong to the searched text, so a longer name that merely starts
    // with "Create" cannot match.
    const std::string ref = "DiagramRef=\"Create\" ";
    ASSERT_NE(text.find(ref), std::string::npos);
    text.replace(text.find(ref), ref.size(), "DiagramRef=\"Missing\" ");
    const std::string broken = MakeTempDir() + "/broken.ztt";
    WriteFile(broken, text);
    // The file is still well-formed, so bParsed must be true. bValid was true from the check
    // above, which means this call has to set it to false itself.
    ZTDOMDocBase::GetDOMDocumentFromFileWithSilentValidation(broken.c_str(), bParsed, bValid);
    EXPECT_TRUE(bParsed);
    EXPECT_FALSE(bValid);
}

TEST_F(GoldenTemplateTest, TheFixtureReadsBackIntoTheTablesWritten)
{
    CZTTemplateDOM doc;
    // Starts from the fixture and not from the other test's output, so the two tests can run alone
    // and in either order.
    ASSERT_TRUE(doc.SetDOMDocumentFromFile(FixturePath("orders.ztt").c_str(), true));
    CString strName, strDescription, strLevel, strPackage, strLongLived;
    doc.ReadTemplateDefinition(strName, strDescription, strLevel, strPackage, strLongLived);
    EXPECT_EQ(std::string(strName), "Orders");
    EXPECT_EQ(std::string(strDescription), "Orders from the shop");
    EXPECT_EQ(std::string(strLevel), "Best Effort");
    EXPECT_EQ(std::string(strPackage), "orders");
    EXPECT_EQ(std::string(strLongLived), "true");
    EXPECT_TRUE(doc.IsLongLived());
    // This is the third of the four code sections BuildOrders wrote.
    EXPECT_EQ(std::string(doc.GetGeneratedVars()), "BusObj Source;");

    CStringArray names;
    doc.GetScenarioNames(names);
    ASSERT_EQ(names.GetSize(), 2);
    // The renamed scenario keeps its place as the second one.
    EXPECT_EQ(std::string(names[1]), "Amend");
    // The array still holds the two scenario names; a size of 2 afterwards shows that the call
    // replaces the contents instead of adding to them.
    doc.GetDiagramNames("Amend", names);
    ASSERT_EQ(names.GetSize(), 2);
    EXPECT_EQ(std::string(names[1]), "Amend.SubDiagram_3");

    CTrigPorts ports;
    doc.ReadPorts(ports);
    ASSERT_EQ(ports.GetCount(), 1);
    CString strPort, strType;
    CStringList verbs, scenarios;
    ports.GetPort(0, strPort, strType, verbs, scenarios);
    EXPECT_EQ(std::string(strPort) + ":" + std::string(strType), "Source:Order");
    std::string events;
    POSITION scenario = scenarios.GetHeadPosition();
    // The two lists run in parallel, with one scenario for each verb, so both positions move on
    // together. The loop tests just the verbs' position and relies on the scenario list being as
    // long.
    for (POSITION pos = verbs.GetHeadPosition(); pos != nullptr;)
        events += std::string(verbs.GetNext(pos)) + "=" + std::string(scenarios.GetNext(scenario)) + ";";
    EXPECT_EQ(events, "Create=Create;Delete=<None>;Update=Amend;");

    CTabularImportArray imports;
    CTabularVariableArray variables;
    CString strSection1, strSection2, strSection3;
    doc.ReadGUITemplateDefinition(imports, variables, strSection1, strSection2, strSection3);
    ASSERT_EQ(imports.GetSize(), 1);
    // The ampersand has to be escaped in the file and come back as a single character.
    EXPECT_EQ(std::string(imports[0].m_strComment), "Orders & returns");
    EXPECT_EQ(std::string(strSection1), "// first\r\n// second");
    EXPECT_EQ(std::string(strSection2), "");
    EXPECT_EQ(std::string(strSection3), "int total = 0;");
    ASSERT_EQ(variables.GetSize(), 2);
    EXPECT_TRUE(variables[0].m_bNeedsTwoStepInit);
    EXPECT_EQ(std::string(variables[0].m_strFirstStepInit), "current = new BusObj(\"Order\");");
    EXPECT_FALSE(variables[1].m_bNeedsTwoStepInit);
    EXPECT_EQ(std::string(variables[1].m_strFirstStepInit), "");
    EXPECT_EQ(std::string(variables[1].m_strVarModifier1), "static");

    CGUIPropertyArray properties;
    doc.ReadGUIProperties("GUITemplateDefinition/GUIProperties", "GeneralProperties", properties);
    ASSERT_EQ(properties.GetSize(), 1);
    EXPECT_EQ(properties[0]->m_nMaxStringLength, 40);
    EXPECT_EQ(properties[0]->m_nMaxMultipleValues, -1);
    // The values "high" and "low", then the range from 1 to 9.
    ASSERT_EQ(properties[0]->m_defaultValues.GetSize(), 3);
    EXPECT_TRUE(properties[0]->m_defaultValues[2].IsRange());
    EXPECT_EQ(properties[0]->m_possibleValues.GetSize(), 3);
    doc.ReadGUIProperties(kCreateLayout, "GeneralProperties", properties);
    ASSERT_EQ(properties.GetSize(), 1);
    EXPECT_EQ(std::string(properties[0]->m_strDescription), "Who owns it");
    DeleteGUIProperties(properties);

    CString strScenarioDescription;
    // The variables array and the section string are reused from the template's definition. The
    // single variable found below shows that the two earlier ones were replaced.
    doc.ReadScenarioDefinition("Create", strScenarioDescription, variables, strSection1);
    EXPECT_EQ(std::string(strScenarioDescription), "Creates orders");
    EXPECT_EQ(std::string(strSection1), "int n;");
    ASSERT_EQ(variables.GetSize(), 1);
    EXPECT_EQ(std::string(variables[0].m_strVarName), "note");
    // True because of "note", the variable of the scenario "Create"; the template's own variables
    // are a separate table.
    EXPECT_TRUE(doc.HasScenarioVariables());
    CUserMsgs msgs;
    doc.ReadMessages(msgs);
    ASSERT_EQ(msgs.GetSize(), 1);
    EXPECT_EQ(std::string(msgs[0].GetMsgBody()), "Order %1 rejected");
    EXPECT_EQ(m_script.GetCount(), 0) << BoxTexts(m_script);
}

} // namespace

// The diagram sections of the stored diagram fixture in a whole template
// (the fixture holds only the diagram's scenario), with the sub-diagram its
// node names; the file is written with the document type.
std::string SaveStoredDiagramInTemplate(const std::string& stored)
{
    CZTTemplateDOM from;
    // The stored text starts directly with its root element, so the XML declaration is put in
    // front before parsing.
    EXPECT_TRUE(LoadText(from, "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n" + stored));
    CZTTemplateDOM doc;
    EXPECT_TRUE(doc.NewTemplate("Orders", "Order handling"));
    EXPECT_TRUE(doc.AddScenario("Order"));
    DOM_Element scenario =
        doc.LocateElement(doc.GetDocument()->getDocumentElement(), "Scenarios/Scenario:Name=Order", true);
    DOM_Element source =
        from.LocateElement(from.GetDocument()->getDocumentElement(), "Scenarios/Scenario:Name=Order", true);
    EXPECT_TRUE(scenario != nullptr && source != nullptr);
    // The checks above do not stop the function, since the stopping form needs a void return type.
    // A missing scenario is therefore caught here and reported to the caller as an empty path.
    if (scenario == nullptr || source == nullptr)
        return std::string();
    // Swaps in the stored sections one by one. A DOM node belongs to its document, so it has to be
    // imported before it can be inserted; the deep import brings its children along. Replacing
    // keeps each section at its position among the scenario's children, where appending would
    // change the order.
    for (const char* pszSection : {"GUIDiagrams", "ModelScenario"}) {
        DOM_Element mine = doc.LocateElement(scenario, pszSection, true);
        DOM_Element theirs = from.LocateElement(source, pszSection, true);
        EXPECT_TRUE(mine != nullptr && theirs != nullptr) << pszSection;
        if (mine != nullptr && theirs != nullptr)
            scenario->replaceChild(doc.GetDocument()->importNode(theirs, true), mine);
    }
    // Gives the sub-diagram named by the stored node an entry of its own, so that the reference
    // has a target in this template.
    EXPECT_TRUE(doc.StoreDiagram(CDiagramPath("Order.SubDiagram_16"), nullptr));
    const std::string path = MakeTempDir() + "/diagram.ztt";
    EXPECT_TRUE(doc.SaveToFile(path.c_str(), true));
    return path;
}

// Both results start as false, so a file that could not be read or parsed counts as not valid.
bool IsValid(const std::string& path)
{
    bool bParsed = false;
    bool bValid = false;
    DOM_Document parsed = ZTDOMDocBase::GetDOMDocumentFromFileWithSilentValidation(path.c_str(), bParsed, bValid);
    return bParsed && bValid;
}

TEST_F(GoldenTemplateTest, AStoredDiagramIsValidAgainstTheTemplateDocumentType)
{
    const std::string stored = ReadFile(FixturePath("diagram_stored.ztt"));
    const std::string path = SaveStoredDiagramInTemplate(stored);
    ASSERT_FALSE(path.empty());
    EXPECT_TRUE(IsValid(path));
    CZTTemplateDOM loaded;
    // The same file also goes through the validating load that reports in message boxes, and none
    // may appear.
    ASSERT_TRUE(loaded.SetDOMDocumentFromFile(path.c_str(), true));
    EXPECT_EQ(m_script.GetCount(), 0) << BoxTexts(m_script);

    // The check has teeth: a model element without its version is not valid.
    std::string broken = stored;
    const std::string versioned = "<ModelElement Version=\"0\">";
    // Checked first because replacing at a position that was not found would throw.
    ASSERT_NE(broken.find(versioned), std::string::npos);
    broken.replace(broken.find(versioned), versioned.size(), "<ModelElement>");
    // The changed text takes the same way through the helper, so the missing attribute is the one
    // difference from the valid file. One such element is enough to fail the check.
    EXPECT_FALSE(IsValid(SaveStoredDiagramInTemplate(broken)));
}
