// The template document: the new-template skeleton, scenarios added,
// renamed and deleted with their diagrams, fonts, levels, declarations, and
// a whole template written byte for byte as the fixture holds it and valid
// against the template document type.
#include "testdoc_p.h"
#include "testenv_p.h"

#include <flowwrightmodel/ctrigports.h>

#include <afx/clock.h>
#include <afx/cstringarray.h>
#include <utils/usermsg.h>

#include <xercesc/dom/DOM.hpp>

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace {

using namespace flowwright;
using namespace flowwrighttest;

// Pins the clock around each test, so that times written into a template are known beforehand. The
// members are built before SetUp and destroyed after TearDown, so they are in place for the whole
// test body.
class TemplateDocTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        AfxSetCurrentTimeSource([] { return kPinnedTime; });
    }
    // The time source is set by a free function and not held by the fixture; without the reset,
    // later tests would still get the pinned time.
    void TearDown() override { AfxResetCurrentTimeSource(); }

    // Records the message boxes a test raises. BoxTexts joins their texts with "|", and a test
    // that expects silence checks for a count of 0.
    CMessageBoxScript m_script;
    CTestHost m_host;
};

TEST_F(TemplateDocTest, ANewTemplateHoldsTheSkeletonInOrder)
{
    CZTTemplateDOM doc;
    EXPECT_FALSE(doc.IsModified());
    EXPECT_TRUE(doc.NewTemplate("Orders", "Order handling"));
    // An empty path stands for the root element. Comparing lists of tags fixes the order of the
    // children as well as their presence.
    EXPECT_EQ(ChildTags(doc, ""),
              (Strings{"Header", "TemplateDefinition", "GUITemplateDefinition", "Scenarios", "Messages"}));
    EXPECT_EQ(AttributeAt(doc, "", "Version") + " " + AttributeAt(doc, "", "FormatVersion"), "4.2.0 4.2.0");
    // This text can be written out only because SetUp pinned the clock.
    EXPECT_EQ(TextAt(doc, "Header/CreateTime"), "20261215T21:05:09");
    EXPECT_EQ(AttributeAt(doc, "Header/ModifyTime", "Format"), "ISO8601GMT");
    EXPECT_EQ(ChildTags(doc, "TemplateDefinition"),
              (Strings{"Desc", "Properties", "MinTransactionLevel", "Package", "GeneratedVars", "BusObjRefs"}));
    EXPECT_EQ(TextAt(doc, "TemplateDefinition/Desc"), "Order handling");
    EXPECT_EQ(AttributeAt(doc, "TemplateDefinition/Properties/Property", "Name"), "PropertyValues");
    EXPECT_EQ(TextAt(doc, "TemplateDefinition/Properties/Property:Name=PropertyValues/Attributes/"
                          "Attribute:Name=ClassName/Value"),
              "UserCollaborations.Orders");
    EXPECT_EQ(ChildTags(doc, "TemplateDefinition/Properties"), (Strings{"Property", "Property"}));
    EXPECT_EQ(AttributeAt(doc, "TemplateDefinition/MinTransactionLevel", "Level"), "None");
    EXPECT_EQ(ChildTags(doc, "GUITemplateDefinition"), (Strings{"GUIProperties", "GUIImports", "GUIUserSection1",
                                                                "GUIUserSection2", "GUIUserSection3", "GUIVariables"}));
    EXPECT_EQ(ChildTags(doc, "GUITemplateDefinition/GUIProperties"), (Strings{"GeneralProperties"}));
    // The locale depends on the machine the test runs on, so the expected value is asked for and
    // not spelled out.
    EXPECT_EQ(AttributeAt(doc, "Messages/SpecificMessages", "locale"),
              std::string(CUserMsgs::GetSystemLocale().GetString()));
    EXPECT_FALSE(doc.IsLongLived());
    EXPECT_EQ(m_script.GetCount(), 0) << BoxTexts(m_script);

    // A second new template replaces the first.
    doc.AddScenario("S");
    doc.NewTemplate("Other", "");
    CStringArray names;
    doc.GetScenarioNames(names);
    EXPECT_EQ(names.GetSize(), 0);
    EXPECT_EQ(std::string(doc.GetTemplateName()), "Other");
}

TEST_F(TemplateDocTest, ScenariosAreAddedOnceAndListedInOrder)
{
    CZTTemplateDOM doc;
    doc.NewTemplate("Orders", "");
    EXPECT_TRUE(doc.AddScenario("Create"));
    EXPECT_TRUE(doc.AddScenario("Cancel"));
    // A name already in use is refused with false and a message, and the list stays as it was: the
    // names read below are still two.
    EXPECT_FALSE(doc.AddScenario("Create"));
    EXPECT_EQ(BoxTexts(m_script), "The template already has a scenario named Create.");
    CStringArray names;
    doc.GetScenarioNames(names);
    EXPECT_EQ(Names(names), (Strings{"Create", "Cancel"}));
    EXPECT_TRUE(doc.ScenarioExists("Cancel"));
    // Names are compared with case.
    EXPECT_FALSE(doc.ScenarioExists("cancel"));
    // The layout reference, GUI__ before the scenario's name, is written as soon as the scenario
    // is added; the diagrams themselves come separately, as the other tests do with
    // AddDiagramPair.
    EXPECT_EQ(AttributeAt(doc, "Scenarios/Scenario:Name=Cancel", "DiagramRefGUI"), "GUI__Cancel");
    EXPECT_EQ(ChildTags(doc, "Scenarios/Scenario:Name=Cancel"),
              (Strings{"Header", "GUIDefinition", "GUIDiagrams", "ModelScenario"}));
    EXPECT_EQ(TextAt(doc, "Scenarios/Scenario:Name=Cancel/Header/Title"), "Orrisant Flowwright Scenario");
    EXPECT_EQ(ChildTags(doc, "Scenarios/Scenario:Name=Cancel/GUIDefinition"),
              (Strings{"Desc", "GUIUserSection1", "GUIUserSection2", "GUIVariables"}));

    // Cleared so that the flag seen after the deletion comes from DeleteScenario alone.
    doc.SetModified(false);
    doc.DeleteScenario("Create");
    EXPECT_TRUE(doc.IsModified());
    doc.GetScenarioNames(names);
    EXPECT_EQ(Names(names), (Strings{"Cancel"}));
}

TEST_F(TemplateDocTest, RenamingAScenarioRenamesItsDiagramsLayoutsReferencesAndEvents)
{
    CZTTemplateDOM doc;
    doc.NewTemplate("Orders", "");
    doc.AddScenario("S");
    doc.AddScenario("S2");
    // Three levels of diagrams: S holds a sub-diagram node that refers to S.A, and S.A one that
    // refers to S.A.B. The node marked true is the initial one, labelled like the scenario. S2
    // begins with the same letter, so a rename that matched by leading text would damage it.
    AddDiagramPair(doc, CDiagramPath("S"), {{true, 1, "S", ""}, {false, 2, "A", "S.A"}});
    AddDiagramPair(doc, CDiagramPath("S.A"), {{false, 3, "B", "S.A.B"}});
    AddDiagramPair(doc, CDiagramPath("S.A.B"));
    AddDiagramPair(doc, CDiagramPath("S2"));
    CTrigPorts ports;
    const int nPort = ports.AddPort("Source", "Order");
    ports.AddVerb(nPort, "Create", "S");
    ports.AddVerb(nPort, "Update", "S2");
    doc.WritePorts(ports);

    // A scenario that is not there gives false without a message; the script is still empty at the
    // end of the test.
    EXPECT_FALSE(doc.RenameScenario("Missing", "X"));
    EXPECT_TRUE(doc.RenameScenario("S", "T"));
    CStringArray names;
    doc.GetDiagramNames("T", names);
    // A diagram's path begins with its scenario's name, so the rename has to reach every level:
    // S.A.B becomes T.A.B.
    EXPECT_EQ(Names(names), (Strings{"T", "T.A", "T.A.B"}));
    for (const char* pszPath : {"T", "T.A", "T.A.B"})
        EXPECT_TRUE(doc.DiagramExists(CDiagramPath(pszPath))) << pszPath;
    EXPECT_FALSE(doc.ScenarioExists("S"));
    EXPECT_EQ(AttributeAt(doc, "Scenarios/Scenario:Name=T", "DiagramRef"), "T");
    EXPECT_EQ(AttributeAt(doc, "Scenarios/Scenario:Name=T", "DiagramRefGUI"), "GUI__T");
    // The main diagram bears the scenario's own name, which is repeated inside it: in the id of
    // its body, in its structure element and in the label of its initial node. The checks that
    // follow expect each of these to change with it.
    const char kMain[] = "Scenarios/Scenario:Name=T/ModelScenario/Diagram:Name=T";
    EXPECT_EQ(AttributeAt(doc, (std::string(kMain) + "/DiagramBody/ModelActivityElement").c_str(), "UniqID"), "T_-1");
    EXPECT_EQ(AttributeAt(doc, (std::string(kMain) + "/ModelStructureElement").c_str(), "Name"), "T");
    EXPECT_EQ(TextAt(doc, (std::string(kMain) + "/DiagramBody/Nodes/InitialNode/PseudoState/Node/"
                                                "ModelActivityElement/Label")
                              .c_str()),
              "T");
    // Nodes refer to nested diagrams by full path. A reference left at S.A would point to a
    // diagram that no longer exists, both here and one level down, where T.A refers to T.A.B.
    EXPECT_EQ(AttributeAt(doc, (std::string(kMain) + "/DiagramBody/Nodes/SubDiagramNode/CompositeNode").c_str(),
                          "DiagramRef"),
              "T.A");
    EXPECT_EQ(AttributeAt(doc,
                          "Scenarios/Scenario:Name=T/ModelScenario/Diagram:Name=T.A/DiagramBody/Nodes/"
                          "SubDiagramNode/CompositeNode",
                          "DiagramRef"),
              "T.A.B");
    // A nested diagram keeps its own structure name and body id.
    EXPECT_EQ(
        AttributeAt(doc, "Scenarios/Scenario:Name=T/ModelScenario/Diagram:Name=T.A/ModelStructureElement", "Name"),
        "A");
    // Events name their scenario too, so the rename must also go through the ports: Create moves
    // from S to T, while Update keeps S2. A fresh holder makes sure that the names come from the
    // document and not from the ports written above.
    CTrigPorts back;
    doc.ReadPorts(back);
    CStringList verbs, scenarios;
    CString strName, strType;
    back.GetPort(0, strName, strType, verbs, scenarios);
    EXPECT_EQ(std::string(scenarios.GetHead()), "T");
    EXPECT_EQ(std::string(scenarios.GetTail()), "S2");
    // The other scenario is untouched.
    EXPECT_TRUE(doc.DiagramExists(CDiagramPath("S2")));
    EXPECT_EQ(m_script.GetCount(), 0) << BoxTexts(m_script);
}

TEST_F(TemplateDocTest, DeletingANestedDiagramTakesItsOwnNestedOnesOnly)
{
    CZTTemplateDOM doc;
    doc.NewTemplate("Orders", "");
    doc.AddScenario("S");
    // S.AB begins with the text "S.A" but is no child of it; nesting needs the dot, as in S.A.B.
    // Deleting by leading text alone would take S.AB as well.
    for (const char* pszPath : {"S", "S.A", "S.A.B", "S.AB"})
        AddDiagramPair(doc, CDiagramPath(pszPath));
    doc.DeleteDiagram(CDiagramPath("S.A"), true);
    CStringArray names;
    doc.GetDiagramNames("S", names);
    EXPECT_EQ(Names(names), (Strings{"S", "S.AB"}));
    // Each layout goes together with its diagram: two remain, for S and S.AB.
    EXPECT_EQ(ChildTags(doc, "Scenarios/Scenario:Name=S/GUIDiagrams"), (Strings{"GUIDiagram", "GUIDiagram"}));
    EXPECT_FALSE(doc.DiagramExists(CDiagramPath("S.A.B")));
    // With false as the second argument only the named diagram is meant; S.AB has no nested ones.
    doc.DeleteDiagram(CDiagramPath("S.AB"), false);
    doc.GetDiagramNames("S", names);
    EXPECT_EQ(Names(names), (Strings{"S"}));
    EXPECT_EQ(m_script.GetCount(), 0) << BoxTexts(m_script);
}

TEST_F(TemplateDocTest, LookupsOfMissingDiagramsReportTheScenarioOnly)
{
    CZTTemplateDOM doc;
    doc.NewTemplate("Orders", "");
    doc.AddScenario("S");
    AddDiagramPair(doc, CDiagramPath("S"));
    DOM_Element diagram = nullptr;
    DOM_Element layout = nullptr;
    EXPECT_TRUE(doc.LocateDiagramPair(CDiagramPath("S"), diagram, layout));
    EXPECT_EQ(std::string(doc.GetAttribString(layout, "Name")), "GUI__S");
    // A diagram missing from an existing scenario is an ordinary answer, false and no message. The
    // next lookup names a scenario that does not exist, and that is reported although the call
    // passes false.
    EXPECT_FALSE(doc.LocateDiagramPair(CDiagramPath("S.X"), diagram, layout));
    EXPECT_EQ(m_script.GetCount(), 0);
    EXPECT_EQ(doc.LocateDiagram(CDiagramPath("Q"), false), nullptr); // the scenario is looked up with report
    EXPECT_EQ(BoxTexts(m_script),
              "The element CollabTemplate has no element at the path \"Scenarios/Scenario:Name=Q\".");
}

TEST_F(TemplateDocTest, DeclarationsLevelsGUINamesAndFonts)
{
    CZTTemplateDOM doc;
    doc.NewTemplate("Orders", "");
    doc.AddScenario("S");
    AddDiagramPair(doc, CDiagramPath("S"));
    // The declaration spans two lines and must come back with its line end unchanged.
    doc.SetDiagramDeclaration(CDiagramPath("S"), "int a;\r\nint b;");
    CString strText;
    doc.GetDiagramDeclaration(CDiagramPath("S"), strText);
    EXPECT_EQ(std::string(strText), "int a;\r\nint b;");
    EXPECT_EQ(TextAt(doc, "Scenarios/Scenario/ModelScenario/Diagram/Declaration/Section2"), "");

    struct Level {
        const char* pszDisplay;
        const char* pszXML;
    };
    // The names differ for two of the four levels, so each pair is converted in both directions.
    for (const Level& level : {Level{"None", "None"}, Level{"Minimal Effort", "Minimum"}, Level{"Best Effort", "Best"},
                               Level{"Stringent", "Stringent"}}) {
        EXPECT_EQ(std::string(doc.LevelToXML(level.pszDisplay)), level.pszXML);
        EXPECT_EQ(std::string(doc.LevelFromXML(level.pszXML)), level.pszDisplay);
    }
    EXPECT_EQ(m_script.GetCount(), 0);
    // Both conversions match exactly: "best" fails by its case, and "Best" is the stored name
    // where the display name "Best Effort" is wanted. An unknown level becomes "None" and is
    // reported, once for each call.
    EXPECT_EQ(std::string(doc.LevelFromXML("best")), "None");
    EXPECT_EQ(std::string(doc.LevelToXML("Best")), "None");
    EXPECT_EQ(BoxTexts(m_script), "The template's transaction level \"best\" is not known; \"None\" is taken instead.|"
                                  "The transaction level \"Best\" is not known; \"None\" is taken instead.");

    EXPECT_EQ(std::string(CZTTemplateDOM::StripGUIName(CZTTemplateDOM::MakeGUIName("S.A"))), "S.A");
    // StripGUIName drops the first five characters, the length of GUI__, whatever they are:
    // "abcde" goes and "F.G" stays. It therefore suits only names that carry the prefix.
    EXPECT_EQ(std::string(CZTTemplateDOM::StripGUIName("abcdeF.G")), "F.G");

    CDiagramFont font;
    font.m_strFaceName = "Arial";
    font.m_nPointSize = 9;
    font.m_nHeight = -12;
    // A colour value keeps red in its lowest byte: 0x30 is R 48, 0x20 is G 32 and 0x10 is B 16.
    // Three different bytes would show up a swapped channel in the printed element.
    font.m_color = 0x102030;
    font.m_bUnderline = true;
    // AddGUIFont puts the font below the element it is given, and ReadGUIFont looks for it there,
    // so both get this scratch element and not the font itself.
    DOM_Element holder = doc.AddElement(doc.GetDocument()->getDocumentElement(), "Holder");
    DOM_Element element = doc.AddGUIFont(holder, font);
    int nLength = 0;
    // The caller owns the printed buffer and must release it with std::free, not delete; the text
    // is therefore copied into a string first, by the length returned.
    char* pszPrinted = doc.PrintNodeToString(*element, nLength);
    const std::string printed(pszPrinted, static_cast<size_t>(nLength));
    std::free(pszPrinted);
    EXPECT_EQ(printed, "<GUIFont Italic=\"No\" StrikeOut=\"No\" UnderLine=\"Yes\"><FaceName>Arial</FaceName>"
                       "<PointSize>9</PointSize><Height>-12</Height><Color B=\"16\" G=\"32\" R=\"48\"/></GUIFont>");
    CDiagramFont back;
    doc.ReadGUIFont(holder, back);
    EXPECT_EQ(std::string(back.m_strFaceName), "Arial");
    EXPECT_EQ(back.m_nPointSize, 9);
    EXPECT_EQ(back.m_nHeight, -12);
    EXPECT_EQ(back.m_color, 0x102030u);
    EXPECT_FALSE(back.m_bItalic);
    EXPECT_TRUE(back.m_bUnderline);
    EXPECT_FALSE(back.m_bStrikeOut);
}

TEST_F(TemplateDocTest, ScenarioNamesBeginningWithDigits)
{
    CZTTemplateDOM doc;
    doc.NewTemplate("Orders", "");
    CString strMessage;
    doc.AddScenario("Create");
    EXPECT_FALSE(doc.FindDigitScenarioNames(strMessage));
    // AddScenario takes such a name without complaint. FindDigitScenarioNames is a separate check
    // that hands its text back in strMessage and shows no box, so it is up to the caller to tell
    // the user.
    doc.AddScenario("1st");
    EXPECT_TRUE(doc.FindDigitScenarioNames(strMessage));
    EXPECT_EQ(std::string(strMessage),
              "The name of scenario 1st begins with a digit, which the template's document type does not allow.");
    // With a second name the wording turns to the plural and lists both in document order; Create
    // is not among them.
    doc.AddScenario("2nd");
    EXPECT_TRUE(doc.FindDigitScenarioNames(strMessage));
    EXPECT_EQ(std::string(strMessage), "The names of the scenarios 1st, 2nd begin with a digit, which the "
                                       "template's document type does not allow.");
    EXPECT_EQ(m_script.GetCount(), 0);
}

} // namespace

namespace {

// Template files from outside are read through the suite's parser policy:
// no outside entity is fetched and no entity bomb is expanded.
TEST(TemplateDocFiles, HostileTemplateFilesAreRefused)
{
    // A plain test without the fixture, so it needs a script of its own to take the message boxes.
    CMessageBoxScript script;
    const std::string folder = MakeTempDir();
    const std::string secret = folder + "/secret.txt";
    // The file really exists and can be read, so its text can be absent from the document only
    // because the parser did not fetch it.
    WriteFile(secret, "top secret");
    std::string bomb = "<!ENTITY a \"aaaaaaaaaa\">";
    // Each entity from b to j consists of ten references to the one before it: a is 10 characters
    // long, b would be 100, c 1000, and j, the tenth, 10^10.
    for (char name = 'b'; name <= 'j'; ++name) {
        bomb += std::string("<!ENTITY ") + name + " \"";
        for (int i = 0; i < 10; ++i)
            bomb += std::string("&") + static_cast<char>(name - 1) + ";";
        bomb += "\">";
    }
    // Both texts use their entity inside Title, since an entity that is declared but never
    // referred to would not be expanded.
    const std::string texts[] = {
        "<?xml version=\"1.0\"?><!DOCTYPE CollabTemplate [<!ENTITY e SYSTEM \"file://" + secret +
            "\">]><CollabTemplate Name=\"O\"><Header><Title>&e;</Title></Header></CollabTemplate>",
        "<?xml version=\"1.0\"?><!DOCTYPE CollabTemplate [" + bomb +
            "]><CollabTemplate Name=\"O\"><Header><Title>&j;</Title></Header></CollabTemplate>",
    };
    for (const std::string& text : texts) {
        // The refusal must not depend on validation, so each text is loaded with it off and on.
        for (bool bValidate : {false, true}) {
            const std::string path = folder + "/hostile.ztt";
            WriteFile(path, text);
            // A new document for each load, so that what is held afterwards comes from this
            // attempt alone.
            CZTTemplateDOM doc;
            EXPECT_FALSE(doc.SetDOMDocumentFromFile(path.c_str(), bValidate)) << text.substr(0, 80);
            // What was read before the refusal holds neither the secret nor the bomb.
            const std::string held = doc.GetDocument() ? PrintedBody(doc) : std::string();
            // The search word is part of the file's text and of its name, so a leaked path would
            // be noticed too.
            EXPECT_EQ(held.find("secret"), std::string::npos) << held;
            EXPECT_LT(held.size(), 100000u); // the bomb is stopped long before its 10^10 characters
        }
    }
    EXPECT_GT(script.GetCount(), 0); // each refusal is told
}

} // namespace
