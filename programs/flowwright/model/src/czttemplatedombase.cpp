// The template document's base: root and header, scenarios, finding
// diagrams and layouts by path, fonts and transaction levels.
#include <flowwrightmodel/czttemplatedom.h>

#include "flowwrightmodel_p.h"
#include "flowwrightmodelres.h"

#include <flowwrightmodel/cdiagrampath.h>

#include <afx/msgbox.h>
#include <utils/afxmessageboxf.h>

#include <xercesc/dom/DOM.hpp>

namespace flowwright {
namespace {

// Written as the version and format version of the template and as the version of each new
// scenario.
constexpr char kVersion[] = "4.2.0";
// Put before a diagram name to form its layout's name. StripGUIName cuts a fixed five characters,
// so the length here and the number there must change together.
constexpr char kGUIPrefix[] = "GUI__";

struct LevelName {
    const char* pszDisplay;
    const char* pszXML;
};

// Used in both directions, so each display name and each XML name must occur only once. Minimal
// Effort and Best Effort are the entries whose two names differ.
constexpr LevelName kLevels[] = {
    {"None", "None"}, {"Minimal Effort", "Minimum"}, {"Best Effort", "Best"}, {"Stringent", "Stringent"}};

} // namespace

CZTTemplateDOMBase::CZTTemplateDOMBase() = default;

CZTTemplateDOMBase::~CZTTemplateDOMBase() = default;

// Null as long as there is no document, or when the document has no root element yet.
DOM_Element CZTTemplateDOMBase::Root() const
{
    return m_doc ? m_doc->getDocumentElement() : nullptr;
}

CString CZTTemplateDOMBase::TextAt(DOM_Node start, const CString& strPath, bool bReport)
{
    return GetElementValueString(LocateElement(start, strPath, bReport));
}

void CZTTemplateDOMBase::AddHeader(DOM_Element parent, const char* pszTitle)
{
    DOM_Element header = AddElement(parent, "Header");
    AddElement(header, "Title", pszTitle);
    AddElement(header, "Desc", "Produced by Orrisant Flowwright");
    AddElementTime(header, "CreateTime");
    AddElementTime(header, "ModifyTime");
}

// Leaves a root that holds only its attributes and a fresh header. The callers append to it, so
// anything left from before would end up in the new template.
DOM_Element CZTTemplateDOMBase::CreateDocument(const CString& strName)
{
    CreateTemplateDocument();
    DOM_Element root = Root();
    if (root == nullptr) {
        root = m_doc->createElement(u"CollabTemplate");
        m_doc->appendChild(root);
    } else {
        // The document may already come with a root; it is reused and emptied, because an XML
        // document can have only one.
        RemoveAllChildren(root);
    }
    SetAttribute(root, "Name", strName.GetString());
    SetAttribute(root, "Version", kVersion);
    SetAttribute(root, "FormatVersion", kVersion);
    AddHeader(root, "Orrisant Collaboration Template");
    return root;
}

CString CZTTemplateDOMBase::MakeGUIName(const CString& strName)
{
    return kGUIPrefix + strName;
}

// Removes the prefix by length without comparing it: GUI__Orders gives Orders. Five characters or
// fewer leave no name and give an empty string.
CString CZTTemplateDOMBase::StripGUIName(const CString& strGUIName)
{
    return strGUIName.GetLength() > 5 ? strGUIName.Mid(5) : CString();
}

// Adds an empty scenario and returns false, without changing the document, when the Scenarios
// element is missing or the name is taken. The second case also shows a message box, so this is
// not suited to silent use.
bool CZTTemplateDOMBase::AddScenario(const CString& strName)
{
    DOM_Element scenarios = LocateElement(Root(), "Scenarios", true);
    if (scenarios == nullptr)
        return false;
    // Scenarios are found by name alone, so a second one with the same name could not be told
    // apart.
    if (PickAChildNode(scenarios, "Scenario", "Name", strName, false) != nullptr) {
        AfxMessageBoxF(MB_OK, LoadModelString(IDS_SCENARIO_EXISTS).GetString(), strName.GetString());
        return false;
    }
    DOM_Element scenario = AddElement(scenarios, "Scenario");
    SetAttribute(scenario, "Name", strName.GetString());
    SetAttribute(scenario, "Version", kVersion);
    // The main diagram has the same name as its scenario, and its layout has that name with the
    // prefix. RenameScenario keeps these two references in step.
    SetAttribute(scenario, "DiagramRef", strName.GetString());
    SetAttribute(scenario, "DiagramRefGUI", MakeGUIName(strName).GetString());
    AddHeader(scenario, "Orrisant Flowwright Scenario");
    DOM_Element definition = AddElement(scenario, "GUIDefinition");
    AddElement(definition, "Desc");
    AddElement(definition, "GUIUserSection1");
    AddElement(definition, "GUIUserSection2");
    AddElement(definition, "GUIVariables");
    // These two start empty but must exist: LocateGUIDiagram searches the first and LocateDiagram
    // the second.
    AddElement(scenario, "GUIDiagrams");
    AddElement(scenario, "ModelScenario");
    return true;
}

// For Orders the path is Scenarios/Scenario:Name=Orders, which picks the Scenario child by its
// Name attribute.
DOM_Element CZTTemplateDOMBase::LocateScenario(const CString& strName, bool bReport)
{
    CString strPath;
    strPath.Format("%s/%s:Name=%s", "Scenarios", "Scenario", strName.GetString());
    return LocateElement(Root(), strPath, bReport);
}

// The first part of the path selects the scenario, then the full path selects the diagram in it:
// Orders.Check is looked up by that whole name inside Orders. bReport applies to the diagram
// alone; the scenario lookup asks for a report in either case.
DOM_Element CZTTemplateDOMBase::LocateDiagram(const CDiagramPath& path, bool bReport)
{
    DOM_Element scenario = LocateScenario(path.GetFirstName(), true);
    CString strPath;
    strPath.Format("ModelScenario/%s:Name=%s", "Diagram", path.GetString());
    return LocateElement(scenario, strPath, bReport);
}

DOM_Element CZTTemplateDOMBase::LocateGUIDiagram(const CDiagramPath& path, bool bReport)
{
    DOM_Element scenario = LocateScenario(path.GetFirstName(), true);
    CString strPath;
    strPath.Format("GUIDiagrams/%s:Name=%s", "GUIDiagram", MakeGUIName(path).GetString());
    return LocateElement(scenario, strPath, bReport);
}

// Both outputs are set even when the result is false, so a caller such as DeleteDiagram can still
// use the half that was found.
bool CZTTemplateDOMBase::LocateDiagramPair(const CDiagramPath& path, DOM_Element& diagram, DOM_Element& layout)
{
    diagram = LocateDiagram(path, false);
    layout = LocateGUIDiagram(path, false);
    return diagram != nullptr && layout != nullptr;
}

// ReadGUIFont reads these same element and attribute names back, so a change here needs the same
// change there.
DOM_Element CZTTemplateDOMBase::AddGUIFont(DOM_Element parent, const CDiagramFont& font)
{
    DOM_Element element = AddElement(parent, "GUIFont");
    if (element == nullptr)
        return nullptr;
    AddElement(element, "FaceName", font.m_strFaceName.GetString());
    AddElement(element, "PointSize", font.m_nPointSize);
    AddElement(element, "Height", font.m_nHeight);
    AddElementColor(element, font.m_color);
    SetAttribute(element, "Italic", font.m_bItalic);
    SetAttribute(element, "UnderLine", font.m_bUnderline);
    SetAttribute(element, "StrikeOut", font.m_bStrikeOut);
    return element;
}

// Without a GUIFont element the caller's font stays as it is, so defaults can be set beforehand.
// Once the element is found, everything but the colour is overwritten; the colour is kept when its
// element is missing.
void CZTTemplateDOMBase::ReadGUIFont(DOM_Element parent, CDiagramFont& font)
{
    DOM_Element element = LocateElement(parent, "GUIFont", true);
    if (element == nullptr)
        return;
    font.m_strFaceName = TextAt(element, "FaceName", true);
    font.m_nPointSize = GetElementValueInt(LocateElement(element, "PointSize", true));
    font.m_nHeight = GetElementValueInt(LocateElement(element, "Height", true));
    if (DOM_Element color = LocateElement(element, "Color", true))
        font.m_color = GetElementColor(color);
    font.m_bItalic = GetAttribBool(element, "Italic");
    font.m_bUnderline = GetAttribBool(element, "UnderLine");
    font.m_bStrikeOut = GetAttribBool(element, "StrikeOut");
}

// Minimal Effort becomes Minimum. An unknown level shows a message and falls back to None, which
// is a valid name on both sides of the table.
CString CZTTemplateDOMBase::LevelToXML(const CString& strLevel)
{
    for (const LevelName& level : kLevels)
        if (strLevel == level.pszDisplay)
            return level.pszXML;
    AfxMessageBoxF(MB_OK, LoadModelString(IDS_LEVEL_TO_XML_UNKNOWN).GetString(), strLevel.GetString(), "None");
    return "None";
}

// The reverse of LevelToXML with the same fallback: Best gives Best Effort. The comparison is
// exact, so a different spelling counts as unknown.
CString CZTTemplateDOMBase::LevelFromXML(const CString& strLevel)
{
    for (const LevelName& level : kLevels)
        if (strLevel == level.pszXML)
            return level.pszDisplay;
    AfxMessageBoxF(MB_OK, LoadModelString(IDS_LEVEL_FROM_XML_UNKNOWN).GetString(), strLevel.GetString(), "None");
    return "None";
}

} // namespace flowwright
