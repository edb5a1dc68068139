// The converter's template document base: root and header, scenarios,
// diagrams by path, fonts and transaction levels.
#include <flowconvertwriter/czttemplatedom.h>

#include "flowconvertwriter_p.h"
#include "flowconvertwriterres.h"

#include <afx/msgbox.h>
#include <diagramkit/odcomponent.h>
#include <utils/afxmessageboxf.h>

#include <xercesc/dom/DOM.hpp>

namespace flowconvert {
namespace {

// Builds the root, headers and empty scenarios of the document and finds scenarios and diagrams in
// it again by path. A path begins with the scenario's name, so a lookup cuts it at the first dot,
// locates that scenario and picks the child whose Name is the full path. Display diagrams carry
// the same path behind the prefix below, which keeps the two parts of a diagram paired.
// CreateDocument comes first, since the lookups start from the root it makes.
constexpr char kGUIPrefix[] = "GUI__";

// One transaction level: the text as the template stores it and the text the document uses.
struct LevelName {
    const char* pszServer;
    const char* pszXML;
};

constexpr LevelName kLevels[] = {
    {"None", "None"}, {"Minimal Effort", "Minimum"}, {"Best Effort", "Best"}, {"Stringent", "Stringent"}};

} // namespace

CZTTemplateDOMBase::CZTTemplateDOMBase() = default;

CZTTemplateDOMBase::~CZTTemplateDOMBase() = default;

// Null while no document is held or while the document has no root element; CreateDocument relies
// on the second case to know that it must make one.
DOM_Element CZTTemplateDOMBase::Root() const
{
    return m_doc ? m_doc->getDocumentElement() : nullptr;
}

void CZTTemplateDOMBase::AddHeader(DOM_Element parent, const char* pszTitle)
{
    DOM_Element header = AddElement(parent, "Header");
    AddElement(header, "Title", pszTitle);
    AddElement(header, "Desc", "Produced by Orrisant Flowwright");
    AddElementTime(header, "CreateTime");
    AddElementTime(header, "ModifyTime");
}

DOM_Element CZTTemplateDOMBase::CreateDocument(const CString& strName)
{
    utilsprior::CZTTemplateDOMDocBase::CreateTemplateDocument();
    DOM_Element root = Root();
    if (root == nullptr) {
        root = m_doc->createElement(u"CollabTemplate");
        m_doc->appendChild(root);
    } else {
        // Only the children go. Attributes stay on a reused root, and the three set below are
        // overwritten.
        RemoveAllChildren(root);
    }
    SetAttribute(root, "Name", strName.GetString());
    SetAttribute(root, "Version", "1.0.0");
    SetAttribute(root, "FormatVersion", "1.0.0");
    AddHeader(root, "Orrisant Collaboration Template");
    return root;
}

CString CZTTemplateDOMBase::GetGUIName(const CString& strPath)
{
    return kGUIPrefix + strPath;
}

// The counts of 5 are the length of kGUIPrefix and must change with it. "GUI__Order.Sub_12" gives
// "Order.Sub_12"; a name without the prefix comes back unchanged, so the renumbering can pass
// either kind of name.
CString CZTTemplateDOMBase::StripGUIName(const CString& strGUIName)
{
    return strGUIName.Left(5) == kGUIPrefix ? strGUIName.Mid(5) : strGUIName;
}

bool CZTTemplateDOMBase::AddScenario(const CString& strName, const CString& strDescription, const CString&)
{
    DOM_Element scenarios = LocateElement(Root(), "Scenarios", true);
    if (scenarios == nullptr)
        return false;
    // Tested before anything is added, so a refused scenario leaves the document as it was.
    if (PickAChildNode(scenarios, "Scenario", "Name", strName, false) != nullptr) {
        AfxMessageBoxF(MB_OK, LoadWriterString(IDS_SCENARIO_EXISTS).GetString(), strName.GetString());
        return false;
    }
    DOM_Element scenario = AddElement(scenarios, "Scenario");
    SetAttribute(scenario, "Name", strName.GetString());
    SetAttribute(scenario, "Version", "1.0.0");
    // The main diagram's path is the scenario's name alone, so both references can be written
    // before the diagram exists. Renumbering keeps the first part of a path, so they stay valid
    // afterwards.
    SetAttribute(scenario, "DiagramRef", strName.GetString());
    SetAttribute(scenario, "DiagramRefGUI", GetGUIName(strName).GetString());
    AddHeader(scenario, "Orrisant Flowwright Scenario");
    // GUIDiagrams and ModelScenario start empty; StoreDiagram locates them by these names to add
    // the display part and the model part.
    AddElement(scenario, "GUIDiagrams");
    AddElement(scenario, "Desc", strDescription.GetString());
    AddElement(scenario, "ModelScenario");
    return true;
}

DOM_Element CZTTemplateDOMBase::LocateScenario(const CString& strName, bool bReport)
{
    CString strPath;
    strPath.Format("Scenarios/Scenario:Name=%s", strName.GetString());
    return LocateElement(Root(), strPath, bReport);
}

namespace {

// "Order.Sub_12.Loop_7" gives "Order", and a main diagram's path is returned whole. A scenario's
// name must therefore hold no dot, or the lookup would search for a shortened name.
CString ScenarioOf(const CString& strPath)
{
    const int nDot = strPath.Find('.');
    return nDot >= 0 ? strPath.Left(nDot) : strPath;
}

} // namespace

// Matches the whole path, not its last part, because the diagrams of a scenario all lie side by
// side under ModelScenario, however deeply their nodes are nested.
DOM_Element CZTTemplateDOMBase::FindModelDiagram(const CString& strPath, bool bReport)
{
    DOM_Element scenario = LocateScenario(ScenarioOf(strPath), bReport);
    return scenario != nullptr
               ? static_cast<DOM_Element>(PickAChildNode(LocateElement(scenario, "ModelScenario", bReport), "Diagram",
                                                         "Name", strPath, bReport))
               : nullptr;
}

DOM_Element CZTTemplateDOMBase::FindGUIDiagram(const CString& strPath, bool bReport)
{
    DOM_Element scenario = LocateScenario(ScenarioOf(strPath), bReport);
    return scenario != nullptr
               ? static_cast<DOM_Element>(PickAChildNode(LocateElement(scenario, "GUIDiagrams", bReport), "GUIDiagram",
                                                         "Name", GetGUIName(strPath), bReport))
               : nullptr;
}

DOM_Element CZTTemplateDOMBase::AddGUIFont(DOM_Element parent, const CODFont& font)
{
    DOM_Element element = AddElement(parent, "GUIFont");
    AddElement(element, "FaceName", font.m_face.GetString());
    AddElement(element, "PointSize", font.m_pointSize);
    AddElement(element, "Height", font.m_height);
    AddElementColor(element, font.m_color);
    SetAttribute(element, "Italic", font.m_italic);
    SetAttribute(element, "UnderLine", font.m_underline);
    SetAttribute(element, "StrikeOut", font.m_strikeOut);
    return element;
}

// The text must match a table entry exactly; an empty level is unknown as well and brings up the
// message.
CString CZTTemplateDOMBase::ConvertTransactionLevel(const CString& strLevel)
{
    for (const LevelName& level : kLevels)
        if (strLevel == level.pszServer)
            return level.pszXML;
    AfxMessageBoxF(MB_OK, LoadWriterString(IDS_LEVEL_UNKNOWN).GetString(), strLevel.GetString(), "None");
    return "None";
}

} // namespace flowconvert
