// The template document's TemplateDefinition: description, level, package,
// the long-lived switch, the generated code sections, the ports with their
// triggering events, and the property values rebuilt from the GUI properties.
#include <flowwrightmodel/czttemplatedom.h>

#include "flowwrightmodel_p.h"
#include "flowwrightmodelres.h"
#include "templatedom_p.h"

#include <flowwrightmodel/ctrigports.h>

#include <afx/msgbox.h>
#include <utils/afxmessageboxf.h>

namespace flowwright {
namespace {

constexpr char kLongLivedDesc[] = "Is the Template Long Lived";
constexpr char kClassNameDesc[] = "Recovered by UI";

} // namespace

// Any Value text other than "false" counts as long lived. The comparison ignores case and
// surrounding blanks, so " FALSE " gives false while "true" or "yes" gives true. A template
// without the attribute keeps the preset "false". The caller's bReport goes only to the first
// lookup; the property and the attribute may be absent, so their lookups pass false.
bool CZTTemplateDOM::IsLongLived(bool bReport)
{
    CString strText = "false";
    DOM_Element definition = LocateElement(Root(), "TemplateDefinition", bReport);
    DOM_Element property = LocateElement(definition, "Properties/Property:Name=SystemProperties", false);
    DOM_Element attribute = LocateElement(property, "Attributes/Attribute:Name=LongLivedBusinessProcess", false);
    if (attribute != nullptr)
        strText = TextAt(attribute, "Value", true);
    strText.Trim();
    return strText.CompareNoCase("false") != 0;
}

// Reading can change the document: when the PropertyValues property is absent it is created here,
// m_bModified is set and a message box appears. Callers should therefore not treat this as a pure
// getter.
void CZTTemplateDOM::ReadTemplateDefinition(CString& strName, CString& strDescription, CString& strLevel,
                                            CString& strPackage, CString& strLongLived)
{
    // The outputs get their defaults before the first lookup, so a return without a
    // TemplateDefinition still hands back defined values: the name, empty texts, "false" and the
    // level "None".
    strName = GetTemplateName();
    strDescription.Empty();
    strPackage.Empty();
    strLongLived = "false";
    DOM_Element definition = LocateElement(Root(), "TemplateDefinition", true);
    if (definition == nullptr) {
        strLevel = "None";
        return;
    }
    strDescription = TextAt(definition, "Desc", true);
    // The document stores the level in its own XML form. LevelFromXML turns it into the form
    // callers use, and WriteTemplateDefinition goes back through LevelToXML, so the two
    // conversions must stay in step.
    strLevel = LevelFromXML(GetAttribString(LocateElement(definition, "MinTransactionLevel", true), "Level"));
    strPackage = TextAt(definition, "Package", true);
    DOM_Element system = LocateElement(definition, "Properties/Property:Name=SystemProperties", false);
    // The text goes out as TextAt gives it, whereas IsLongLived trims it and reduces it to a bool.
    if (DOM_Element attribute = LocateElement(system, "Attributes/Attribute:Name=LongLivedBusinessProcess", false))
        strLongLived = TextAt(attribute, "Value", true);
    // A template without its property values gets them back, made from its name.
    if (LocateElement(definition, "Properties/Property:Name=PropertyValues", false) == nullptr) {
        // Without a Properties element there is nowhere to put the recovered property. The values
        // read so far still stand, and neither the flag nor the message follows.
        DOM_Element properties = LocateElement(definition, "Properties", true);
        if (properties == nullptr)
            return;
        DOM_Element property = AddElement(properties, "Property");
        SetAttribute(property, "Name", "PropertyValues");
        // For a template named "Order" the value becomes "UserCollaborations.Order".
        // RebuildPropertyValues builds the same text, so a change to the form has to be made in
        // both places.
        AddAttribute(AddElement(property, "Attributes"), "ClassName", 0, "UserCollaborations." + strName,
                     kClassNameDesc);
        m_bModified = true;
        AfxMessageBoxF(MB_OK, "%s", LoadModelString(IDS_PROPERTY_VALUES_RECOVERED).GetString());
    }
}

// Description, package and level are written first and need no SystemProperties. The long-lived
// switch comes last because its property, its Attributes element and its attribute may each have
// to be created before there is a Value to fill. The template's name is not among the values
// written.
void CZTTemplateDOM::WriteTemplateDefinition(const CString& strDescription, const CString& strLevel,
                                             const CString& strPackage, const CString& strLongLived)
{
    DOM_Element definition = LocateElement(Root(), "TemplateDefinition", true);
    if (definition == nullptr)
        return;
    SetElementValueString(LocateElement(definition, "Desc", true), strDescription);
    SetElementValueString(LocateElement(definition, "Package", true), strPackage);
    const CString strXMLLevel = LevelToXML(strLevel);
    SetAttribute(LocateElement(definition, "MinTransactionLevel", true), "Level", strXMLLevel.GetString());

    const CString strSystemPath = "Properties/Property:Name=SystemProperties";
    const CString strAttributePath = "Attributes/Attribute:Name=LongLivedBusinessProcess";
    // First case: the whole property is absent. It is built with its attribute set to "false",
    // then looked up again so that the code below treats it like one that was there from the
    // start.
    DOM_Element system = LocateElement(definition, strSystemPath, false);
    if (system == nullptr) {
        if (DOM_Element properties = LocateElement(definition, "Properties", true)) {
            DOM_Element property = AddElement(properties, "Property");
            SetAttribute(property, "Name", "SystemProperties");
            AddAttribute(AddElement(property, "Attributes"), "LongLivedBusinessProcess", 0, "false", kLongLivedDesc);
        }
        system = LocateElement(definition, strSystemPath, false);
    }
    // Still null when there was no Properties element to add to; the description, package and
    // level written above remain changed.
    if (system == nullptr)
        return;
    DOM_Element attribute = LocateElement(system, strAttributePath, false);
    // Second case: the property exists but lacks this attribute. An existing Attributes element is
    // reused so that its other attributes stay, and a new one is added only when there is none.
    if (attribute == nullptr) {
        DOM_Element attributes = LocateElement(system, "Attributes", true);
        if (attributes == nullptr)
            attributes = AddElement(system, "Attributes");
        AddAttribute(attributes, "LongLivedBusinessProcess", 0, "false", kLongLivedDesc);
        attribute = LocateElement(system, strAttributePath, false);
    }
    // The "false" given to a new attribute is only a placeholder; this line puts in the caller's
    // text, whichever way the attribute came about.
    if (attribute != nullptr)
        SetElementValueString(LocateElement(attribute, "Value", true), strLongLived);
}

// Gives an empty string when there is no TemplateDefinition. Here bReport governs both lookups,
// unlike in IsLongLived.
CString CZTTemplateDOM::GetGeneratedVars(bool bReport)
{
    DOM_Element definition = LocateElement(Root(), "TemplateDefinition", bReport);
    if (definition == nullptr)
        return {};
    return TextAt(definition, "GeneratedVars", bReport);
}

// Three of the sections become properties below Properties, while the generated variables go into
// an element directly below TemplateDefinition, where GetGeneratedVars reads them. Without a
// Properties element nothing is written, the generated variables included.
void CZTTemplateDOM::WriteCodeSections(CString strImports, CString strDeclarations, CString strGeneratedVars,
                                       const CString& strInitialization)
{
    DOM_Element definition = LocateElement(Root(), "TemplateDefinition", true);
    DOM_Element properties = LocateElement(definition, "Properties", true);
    if (properties == nullptr)
        return;
    AddStringAsProperty(properties, strImports, "Imports", "\r\n");
    AddStringAsProperty(properties, strDeclarations, "Declaration", "\r\n");
    AddStringAsProperty(properties, strInitialization, "Initialization", "\r\n");
    SetElementValueString(LocateElement(definition, "GeneratedVars", true), strGeneratedVars);
}

// Replaces whatever the caller's list held. With no BusObjRefs element the list ends up empty,
// because FirstChildElement returns null for a null node and the loop does not run.
void CZTTemplateDOM::ReadPorts(CTrigPorts& ports)
{
    DOM_Element definition = LocateElement(Root(), "TemplateDefinition", true);
    ports.RemoveAll();
    DOM_Element refs = LocateElement(definition, "BusObjRefs", true);
    for (DOM_Element ref = FirstChildElement(refs); ref != nullptr; ref = NextSiblingElement(ref)) {
        // The returned index ties the verbs below to this port.
        const int nPort = ports.AddPort(GetAttribString(ref, "Name"), GetAttribString(ref, "BusObjType"));
        DOM_Element verbs = LocateElement(ref, "Verbs", true);
        for (DOM_Element verb = FirstChildElement(verbs); verb != nullptr; verb = NextSiblingElement(verb)) {
            // A verb keeps its scenario only if it is subscribed and the name is not empty.
            // Subscribed with "Main" gives "Main"; unsubscribed with "Main", or subscribed with no
            // name, gives kNoScenario.
            const bool bSubscribed = GetAttribBool(verb, "IsSubscribeEvent");
            const CString strScenario = TextAt(verb, "ScenarioName", true);
            ports.AddVerb(nPort, GetAttribString(verb, "Name"),
                          bSubscribed && !strScenario.IsEmpty() ? strScenario : CString(kNoScenario));
        }
    }
}

void CZTTemplateDOM::WritePorts(const CTrigPorts& ports)
{
    DOM_Element refs = LocateElement(Root(), "TemplateDefinition/BusObjRefs", true);
    if (refs == nullptr)
        return;
    // The list is rebuilt from nothing, so whatever stood below BusObjRefs and is not carried by
    // ports is lost. IsRequired, IsConfigured and ConnectorName get the same fixed content for
    // each port.
    RemoveAllChildren(refs);
    for (int i = 0; i < ports.GetCount(); ++i) {
        CString strName;
        CString strType;
        CStringList verbs;
        CStringList scenarios;
        ports.GetPort(i, strName, strType, verbs, scenarios);
        DOM_Element ref = AddElement(refs, "BusObjRef");
        SetAttribute(ref, "Name", strName.GetString());
        SetAttribute(ref, "BusObjType", strType.GetString());
        SetAttribute(ref, "IsRequired", true);
        SetAttribute(ref, "IsConfigured", false);
        AddElement(ref, "ConnectorName");
        DOM_Element verbList = AddElement(ref, "Verbs");
        // Verbs and scenarios are parallel lists, walked with two positions that GetNext advances,
        // which is why the loop header has no step. If the scenarios run out first, the remaining
        // verbs count as having none.
        POSITION scenarioPos = scenarios.GetHeadPosition();
        for (POSITION pos = verbs.GetHeadPosition(); pos != nullptr;) {
            const CString& strVerb = verbs.GetNext(pos);
            const CString strScenario = scenarioPos != nullptr ? scenarios.GetNext(scenarioPos) : CString(kNoScenario);
            // kNoScenario is a marker in memory and must not reach the document as a name. It is
            // stored as IsSubscribeEvent false with no scenario text, which ReadPorts turns back
            // into the marker.
            const bool bNone = strScenario == kNoScenario;
            DOM_Element verb = AddElement(verbList, "Verb");
            SetAttribute(verb, "Name", strVerb.GetString());
            SetAttribute(verb, "IsSubscribeEvent", !bNone);
            AddElement(verb, "ScenarioName", bNone ? nullptr : strScenario.GetString());
        }
    }
}

// Joins the property's default values with commas and leaves ranges out: "a", a range and "b" give
// "a,b". A property without default values is still added, with an empty value; one whose name is
// blank after trimming is skipped.
void CZTTemplateDOM::AddPropertyValue(DOM_Element attributes, DOM_Element property)
{
    CString strName = GetAttribString(property, "Name");
    strName.Trim();
    if (GetElementTag(property) != "GUIProperty" || strName.IsEmpty())
        return;
    CString strDescription = TextAt(property, "Desc", true);
    strDescription.Trim();
    CString strValue;
    if (DOM_Element defaults = LocateElement(property, "DefaultValues", true)) {
        CGUIPropertyValueArray values;
        ReadPropertyValueList(defaults, values);
        for (INT_PTR i = 0; i < values.GetSize(); ++i) {
            if (values[i].IsRange())
                continue;
            if (!strValue.IsEmpty())
                strValue += ",";
            strValue += values[i].GetValue();
        }
    }
    AddAttribute(attributes, strName, 0, strValue, strDescription);
}

// Flattens the tree in document order. A GUIProperty is a leaf and is not searched further; an
// element with another tag is taken as a container and descended into, so a group holding A and B
// adds A and then B to the same list.
void CZTTemplateDOM::AddPropertyValuesBelow(DOM_Element attributes, DOM_Element element)
{
    for (DOM_Element child = FirstChildElement(element); child != nullptr; child = NextSiblingElement(child)) {
        if (GetElementTag(child) == "GUIProperty")
            AddPropertyValue(attributes, child);
        else
            AddPropertyValuesBelow(attributes, child);
    }
}

// Does nothing until m_bPropertiesChanged is set. The new list starts with ClassName, followed by
// the template's own properties and then those of each scenario's diagrams, in document order.
void CZTTemplateDOM::RebuildPropertyValues()
{
    if (!m_bPropertiesChanged)
        return;
    DOM_Element definition = LocateElement(Root(), "TemplateDefinition", true);
    DOM_Element properties = LocateElement(definition, "Properties", true);
    DOM_Element property = LocateElement(properties, "Property:Name=PropertyValues", true);
    // Looked up before anything is removed, so a failed lookup leaves both the document and
    // m_bPropertiesChanged untouched and a later call tries again.
    DOM_Element old = LocateElement(property, "Attributes", true);
    if (old == nullptr)
        return; // the document is left as it is
    // A new Attributes in the old one's place keeps the property where it stands.
    Detach(old);
    // The old list is already detached at this point, so the property does not hold two Attributes
    // elements and a lookup by path finds the new one.
    DOM_Element attributes = AddElement(property, "Attributes");
    AddAttribute(attributes, "ClassName", 0, "UserCollaborations." + GetTemplateName(), kClassNameDesc);
    CString strPath;
    strPath.Format("%s/%s", "GUITemplateDefinition", "GUIProperties");
    if (DOM_Element templateProperties = LocateElement(Root(), strPath, true))
        AddPropertyValuesBelow(attributes, templateProperties);
    DOM_Element scenarios = LocateElement(Root(), "Scenarios", true);
    for (DOM_Element scenario = FirstChildElement(scenarios); scenario != nullptr;
         scenario = NextSiblingElement(scenario)) {
        if (GetElementTag(scenario) != "Scenario")
            continue;
        DOM_Element layouts = LocateElement(scenario, "GUIDiagrams", true);
        for (DOM_Element layout = FirstChildElement(layouts); layout != nullptr; layout = NextSiblingElement(layout)) {
            if (GetElementTag(layout) != "GUIDiagram")
                continue;
            if (DOM_Element diagramProperties = LocateElement(layout, "GUIProperties", true))
                AddPropertyValuesBelow(attributes, diagramProperties);
        }
    }
    // Cleared only after the whole rebuild; the document now differs from what was loaded, hence
    // the second flag.
    m_bPropertiesChanged = false;
    m_bModified = true;
}

} // namespace flowwright
