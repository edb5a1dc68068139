// The converter's template document: the template section and the scenario list.
#include <flowconvertwriter/czttemplatedom.h>

#include "flowconvertwriter_p.h"
#include "flowconvertwriterres.h"

#include <xercesc/dom/DOM.hpp>

namespace flowconvert {

// Starts the template document in a fixed order: root and header from the base, then the template
// definition, an empty Scenarios element and the messages. Scenarios and diagrams are added
// afterwards, and both look for the Scenarios element by path, so this has to run before
// AddScenario and StoreDiagram. The definition is filled from the plain values of TemplateData
// alone. Each port's verbs are matched there against the triggers, which links a verb to the
// scenario it starts.
CZTTemplateDOM::CZTTemplateDOM() = default;

CZTTemplateDOM::~CZTTemplateDOM() = default;

bool CZTTemplateDOM::CreateTemplateDocument(const TemplateData& data)
{
    DOM_Element root = CreateDocument(data.strName);
    WriteTemplateDefinition(root, data);
    AddElement(root, "Scenarios");
    AddMessages(root, data.strMessages);
    return true;
}

// The first trigger with the key wins. With a trigger "Order.Create", port "Order" and verb
// "Create" give its scenario, while port "Ord" gives an empty string, which the caller reads as
// "not subscribed".
CString CZTTemplateDOM::FindTriggeredScenario(const TemplateData& data, const CString& strPort, const CString& strVerb)
{
    // The whole key: a port whose name begins another port's name, or a verb
    // inside another verb, must not take that one's scenario.
    const CString strKey = strPort + "." + strVerb;
    for (const auto& [strEvent, strScenario] : data.triggers)
        if (strEvent == strKey)
            return strScenario;
    return CString();
}

void CZTTemplateDOM::WriteTemplateDefinition(DOM_Element root, const TemplateData& data)
{
    DOM_Element definition = AddElement(root, "TemplateDefinition");
    AddElement(definition, "Desc", data.strDescription.GetString());
    DOM_Element properties = AddElement(definition, "Properties");
    DOM_Element values = AddElement(properties, "Property");
    SetAttribute(values, "Name", "PropertyValues");
    DOM_Element attributes = AddElement(values, "Attributes");
    // ClassName is derived from the template's name, so the loop below skips a stored property of
    // that name; otherwise the attribute would appear twice.
    AddAttribute(attributes, "ClassName", 0, "UserCollaborations." + data.strName, "Recovered by UI");
    for (const TemplateProperty& property : data.properties)
        if (property.strName != "ClassName")
            AddAttribute(attributes, property.strName, 0, property.strValue, property.strDescription);
    AddStringAsProperty(properties, data.strImports, "Imports", "\r\n");
    AddStringAsProperty(properties, data.strDeclaration, "Declaration", "\r\n");

    AddElement(definition, "MinTransactionLevel");
    CString strPath;
    strPath.Format("%s/%s", "TemplateDefinition", "MinTransactionLevel");
    // An unknown level still gives a value here: ConvertTransactionLevel reports it and returns
    // "None".
    if (DOM_Element level = LocateElement(root, strPath, true))
        SetAttribute(level, "Level", ConvertTransactionLevel(data.strTransactionLevel).GetString());
    AddElement(definition, "Package", data.strPackage.GetString());

    CString strVars;
    // The resource string is itself the format: it has to take the port's name first and its
    // business object type second. The text of all ports runs together in one element.
    const CString strVarFormat = LoadWriterString(IDS_GENERATED_VAR);
    for (const TemplatePort& port : data.ports)
        strVars.AppendFormat(strVarFormat.GetString(), port.strName.GetString(), port.strBusObjType.GetString());
    AddElement(definition, "GeneratedVars", strVars.GetString());

    DOM_Element refs = AddElement(definition, "BusObjRefs");
    for (const TemplatePort& port : data.ports) {
        DOM_Element ref = AddElement(refs, "BusObjRef");
        SetAttribute(ref, "Name", port.strName.GetString());
        SetAttribute(ref, "BusObjType", port.strBusObjType.GetString());
        SetAttribute(ref, "IsRequired", true);
        SetAttribute(ref, "IsConfigured", false);
        AddElement(ref, "ConnectorName");
        DOM_Element verbs = AddElement(ref, "Verbs");
        // A verb without a trigger is written too, with IsSubscribeEvent false and an empty
        // ScenarioName, so the list shows the full set of the port's verbs.
        for (const CString& strVerb : port.verbs) {
            const CString strScenario = FindTriggeredScenario(data, port.strName, strVerb);
            DOM_Element verb = AddElement(verbs, "Verb");
            SetAttribute(verb, "Name", strVerb.GetString());
            SetAttribute(verb, "IsSubscribeEvent", !strScenario.IsEmpty());
            AddElement(verb, "ScenarioName", strScenario.GetString());
        }
    }
}

} // namespace flowconvert
