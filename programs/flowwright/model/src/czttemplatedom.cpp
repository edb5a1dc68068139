// The template document: the new-template skeleton, listing, renaming and
// deleting scenarios and diagrams, declarations, messages.
#include <flowwrightmodel/czttemplatedom.h>

#include "flowwrightmodel_p.h"
#include "flowwrightmodelres.h"
#include "templatedom_p.h"

#include <flowwrightmodel/cdiagrampath.h>

#include <afx/cstringarray.h>
#include <utils/usermsg.h>

#include <cctype>

namespace flowwright {

CZTTemplateDOM::CZTTemplateDOM()
{
    m_bModified = false;
    m_bPropertiesChanged = false;
}

CZTTemplateDOM::~CZTTemplateDOM() = default;

// Adds the empty GUI part of a new template. The elements hold no values yet; they are there to be
// found and filled later.
void CZTTemplateDOM::AddGUITemplateSkeleton(DOM_Element root)
{
    DOM_Element definition = AddElement(root, "GUITemplateDefinition");
    AddElement(AddElement(definition, "GUIProperties"), "GeneralProperties");
    AddElement(definition, "GUIImports");
    AddElement(definition, "GUIUserSection1");
    AddElement(definition, "GUIUserSection2");
    AddElement(definition, "GUIUserSection3");
    AddElement(definition, "GUIVariables");
}

// Builds the whole skeleton on a root that CreateDocument has emptied and named. Elements are
// appended, so the order of the calls is the order in the document.
bool CZTTemplateDOM::NewTemplate(const CString& strName, const CString& strDescription)
{
    DOM_Element root = CreateDocument(strName);
    DOM_Element definition = AddElement(root, "TemplateDefinition");
    DOM_Element description = AddElement(definition, "Desc");
    DOM_Element properties = AddElement(definition, "Properties");
    DOM_Element values = AddElement(properties, "Property");
    SetAttribute(values, "Name", "PropertyValues");
    // Comes after CreateDocument has written the new name to the root.
    AddAttribute(AddElement(values, "Attributes"), "ClassName", 0, "UserCollaborations." + GetTemplateName(),
                 "Recovered by UI");
    DOM_Element system = AddElement(properties, "Property");
    SetAttribute(system, "Name", "SystemProperties");
    AddAttribute(AddElement(system, "Attributes"), "LongLivedBusinessProcess", 0, "false",
                 "Is the Template Long Lived");
    SetAttribute(AddElement(definition, "MinTransactionLevel"), "Level", "None");
    AddElement(definition, "Package");
    AddElement(definition, "GeneratedVars");
    AddElement(definition, "BusObjRefs");
    AddGUITemplateSkeleton(root);
    AddElement(root, "Scenarios");
    DOM_Element messages = AddElement(root, "Messages");
    AddElement(messages, "CommonMessages");
    SetAttribute(AddElement(messages, "SpecificMessages"), "locale", CUserMsgs::GetSystemLocale().GetString());
    // The Desc element was added early to hold its place ahead of Properties; its text is filled
    // in only here.
    SetElementValueString(description, strDescription);
    return true;
}

bool CZTTemplateDOM::ScenarioExists(const CString& strName)
{
    return LocateScenario(strName, false) != nullptr;
}

// The list is emptied first, so names from an earlier call never remain. Names come in document
// order.
void CZTTemplateDOM::GetScenarioNames(CStringArray& names)
{
    names.RemoveAll();
    DOM_Element scenarios = LocateElement(Root(), "Scenarios", false);
    for (DOM_Element p = FirstChildElement(scenarios); p != nullptr; p = NextSiblingElement(p))
        names.Add(GetAttribString(p, "Name"));
}

// For the scenario Orders the path is Scenarios/Scenario:Name=Orders/ModelScenario. Every child
// element there is listed, main diagram and nested ones alike, whatever its tag.
void CZTTemplateDOM::GetDiagramNames(const CString& strScenario, CStringArray& names)
{
    names.RemoveAll();
    CString strPath;
    strPath.Format("Scenarios/Scenario:Name=%s/ModelScenario", strScenario.GetString());
    DOM_Element model = LocateElement(Root(), strPath, true);
    for (DOM_Element p = FirstChildElement(model); p != nullptr; p = NextSiblingElement(p))
        names.Add(GetAttribString(p, "Name"));
}

// The document counts as modified only when a scenario was really removed.
void CZTTemplateDOM::DeleteScenario(const CString& strName)
{
    DOM_Element scenario = LocateScenario(strName, true);
    if (scenario == nullptr)
        return;
    Detach(scenario);
    m_bModified = true;
}

// The scenario name is the first part of every diagram name and reference, so all of them are
// rewritten. Renaming Orders to Sales turns the diagram Orders.Check into Sales.Check and its
// layout GUI__Orders.Check into GUI__Sales.Check. Only the old name is looked up; whether the new
// one is already taken is left to the caller.
bool CZTTemplateDOM::RenameScenario(const CString& strOldName, const CString& strNewName)
{
    DOM_Element scenario = LocateScenario(strOldName, false);
    if (scenario == nullptr)
        return false;
    const CString strOldGUI = MakeGUIName(strOldName);
    const CString strNewGUI = MakeGUIName(strNewName);
    CStringArray diagrams;
    // The names are collected before anything changes, so the loop works from the old names
    // throughout.
    GetDiagramNames(strOldName, diagrams);
    for (INT_PTR i = 0; i < diagrams.GetSize(); ++i) {
        const CDiagramPath path(diagrams[i]);
        // Layout and diagram are found through the old scenario name and the old path. That is why
        // each is looked up before its own name changes, and why the scenario element is renamed
        // only after the loop.
        if (DOM_Element layout = LocateGUIDiagram(path, true)) {
            CString strName = GetAttribString(layout, "Name");
            strName.Replace(strOldGUI, strNewGUI);
            SetAttribute(layout, "Name", strName.GetString());
        }
        DOM_Element diagram = LocateDiagram(path, true);
        if (diagram == nullptr)
            continue;
        const CString strOld = GetAttribString(diagram, "Name");
        const int nDot = strOld.Find('.');
        // The main diagram bears the plain scenario name; a dot marks a nested one.
        const bool bMain = nDot < 0;
        if (bMain) {
            SetAttribute(diagram, "Name", strNewName.GetString());
            SetAttribute(LocateElement(diagram, "ModelStructureElement", true), "Name", strNewName.GetString());
            // For the new name Sales the ID becomes Sales_-1.
            SetAttribute(LocateElement(diagram, "DiagramBody/ModelActivityElement", true), "UniqID",
                         (strNewName + "_" + "-1").GetString());
        } else {
            // Mid keeps the dot, so Orders.Check.Retry becomes Sales.Check.Retry.
            SetAttribute(diagram, "Name", (strNewName + strOld.Mid(nDot)).GetString());
        }
        DOM_Element nodes = LocateElement(diagram, "DiagramBody/Nodes", true);
        for (DOM_Element node = FirstChildElement(nodes); node != nullptr; node = NextSiblingElement(node)) {
            const CString strTag = GetElementTag(node);
            // These nodes refer to their nested diagram by its full name, so the reference needs
            // the same change of first part. A reference without a dot becomes just the new name.
            if (strTag == "SubDiagramNode" || strTag == "IteratorNode") {
                if (DOM_Element composite = LocateElement(node, "CompositeNode", true)) {
                    const CString strRef = GetAttribString(composite, "DiagramRef");
                    const int nRefDot = strRef.Find('.');
                    const CString strRest = nRefDot < 0 ? CString() : strRef.Mid(nRefDot);
                    SetAttribute(composite, "DiagramRef", (strNewName + strRest).GetString());
                }
            } else if (bMain && strTag == "InitialNode") {
                // In the main diagram the start node's label shows the scenario name; start nodes
                // of nested diagrams keep theirs.
                if (DOM_Element label = LocateElement(node, "PseudoState/Node/ModelActivityElement/Label", true))
                    SetElementValueString(label, strNewName);
            }
        }
    }
    // Done last, since the lookups in the loop still needed the old name here.
    SetAttribute(scenario, "Name", strNewName.GetString());
    SetAttribute(scenario, "DiagramRef", strNewName.GetString());
    SetAttribute(scenario, "DiagramRefGUI", strNewGUI.GetString());
    // The triggering events follow the scenario.
    DOM_Element refs = LocateElement(Root(), "TemplateDefinition/BusObjRefs", false);
    for (DOM_Element ref = FirstChildElement(refs); ref != nullptr; ref = NextSiblingElement(ref)) {
        DOM_Element verbs = LocateElement(ref, "Verbs", false);
        for (DOM_Element verb = FirstChildElement(verbs); verb != nullptr; verb = NextSiblingElement(verb)) {
            DOM_Element name = LocateElement(verb, "ScenarioName", false);
            // Only an exact match is changed; events of other scenarios keep their name.
            if (name != nullptr && GetElementValueString(name) == strOldName)
                SetElementValueString(name, strNewName);
        }
    }
    m_bModified = true;
    return true;
}

// Removes a diagram and its layout, with bWithNested also everything below it. The names are
// gathered first, so detaching elements does not disturb the walk.
void CZTTemplateDOM::DeleteDiagram(const CDiagramPath& path, bool bWithNested)
{
    CStringArray names;
    GetDiagramNames(path.GetFirstName(), names);
    // The closing dot keeps siblings apart: for Orders.A the prefix Orders.A. matches Orders.A.B
    // but not Orders.AB.
    const CString strNestedPrefix = path + ".";
    for (INT_PTR i = 0; i < names.GetSize(); ++i) {
        const CString& strName = names[i];
        const bool bMatch =
            strName == path || (bWithNested && strName.Left(strNestedPrefix.GetLength()) == strNestedPrefix);
        if (!bMatch)
            continue;
        DOM_Element diagram = nullptr;
        DOM_Element layout = nullptr;
        // The result is not looked at, so a diagram whose layout is missing is still detached.
        LocateDiagramPair(CDiagramPath(strName), diagram, layout);
        Detach(diagram);
        Detach(layout);
        m_bModified = true;
    }
}

// True only when both the diagram and its layout are present; one without the other counts as not
// existing.
bool CZTTemplateDOM::DiagramExists(const CDiagramPath& path)
{
    DOM_Element diagram = nullptr;
    DOM_Element layout = nullptr;
    return LocateDiagramPair(path, diagram, layout);
}

// strText is emptied first, so a missing diagram gives an empty text and not the caller's old one.
// The second section is read but dropped.
void CZTTemplateDOM::GetDiagramDeclaration(const CDiagramPath& path, CString& strText)
{
    strText.Empty();
    DOM_Element diagram = LocateDiagram(path, true);
    if (diagram == nullptr)
        return;
    CString strSection2;
    GetDeclarations(diagram, strText, strSection2);
}

void CZTTemplateDOM::SetDiagramDeclaration(const CDiagramPath& path, const CString& strText)
{
    if (DOM_Element diagram = LocateDiagram(path, true))
        UpdateDeclarations(diagram, strText, "");
}

void CZTTemplateDOM::SetScenariosModelVersion(const CString& strVersion)
{
    SetModelVersion(LocateElement(Root(), "Scenarios", true), strVersion);
}

// Returns false and leaves strMessage alone when no scenario name starts with a digit. With 1st,
// Orders and 2nd, the joined text is "1st, 2nd" and the plural message is used.
bool CZTTemplateDOM::FindDigitScenarioNames(CString& strMessage)
{
    CStringArray names;
    GetScenarioNames(names);
    CString strJoined;
    int nCount = 0;
    for (INT_PTR i = 0; i < names.GetSize(); ++i) {
        // The empty test must come first, as names[i][0] needs a character. The cast matters
        // because isdigit is undefined for negative values, which a plain char can hold for
        // non-ASCII letters.
        if (names[i].IsEmpty() || !std::isdigit(static_cast<unsigned char>(names[i][0])))
            continue;
        if (nCount++ > 0)
            strJoined += ", ";
        strJoined += names[i];
    }
    if (nCount == 0)
        return false;
    const CString strFormat = LoadModelString(nCount == 1 ? IDS_DIGIT_SCENARIO_NAME : IDS_DIGIT_SCENARIO_NAMES);
    strMessage = strFormat;
    // The names go in by replacement and not by Format, so a percent sign in a scenario name stays
    // plain text.
    strMessage.Replace("%s", strJoined);
    return true;
}

void CZTTemplateDOM::ReadMessages(CUserMsgs& msgs)
{
    GetMessages(Root(), msgs);
}

void CZTTemplateDOM::WriteMessages(const CUserMsgs& msgs)
{
    SetMessages(Root(), msgs);
}

} // namespace flowwright
