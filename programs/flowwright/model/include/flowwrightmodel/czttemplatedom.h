// CZTTemplateDOMBase and CZTTemplateDOM: Flowwright's collaboration template
// document (root CollabTemplate). The base makes the root and its header,
// adds and finds scenarios, finds a diagram and its layout by diagram path,
// writes and reads fonts and converts transaction levels. The document adds
// the new-template skeleton, the scenario listing, renaming and deleting,
// the template definition and its ports, the property values rebuilt from
// the GUI properties, and the GUI definitions of the template and its
// scenarios. Files are read and saved through ZTDOMDocBase (the suite's
// parser policy).
#pragma once

#include <flowwrightmodel/flowwrightmodel_export.h>
#include <flowwrightmodel/guirecords.h>

#include <utils/zttemplatedomdocbase.h>

#include <afx/cstring.h>

#include <string>
#include <unordered_map>
#include <vector>

class CComboBox;
class CODComponent;
class CStringArray;
class CUserMsgs;

namespace flowwright {

struct CCorrelationAttribute;
class CDiagramPath;
class CFlowwrightModel;
class CTrigPorts;
class CZTLink;
class CZTSymbol;
class CZTUniqID;

class FLOWWRIGHTMODEL_EXPORT CZTTemplateDOMBase : public CZTTemplateDOMDocBase {
public:
    CZTTemplateDOMBase();
    ~CZTTemplateDOMBase() override;

    // Makes the root (a new document when none is held, else the root
    // emptied) with its name, versions and header; the root.
    DOM_Element CreateDocument(const CString& strName);
    // "GUI__" + name, and the text after its first five characters.
    static CString MakeGUIName(const CString& strName);
    static CString StripGUIName(const CString& strGUIName);

    // Adds a scenario with its skeleton; false after message 33459 when one
    // of that name exists.
    bool AddScenario(const CString& strName);
    DOM_Element LocateScenario(const CString& strName, bool bReport);
    // The Diagram or GUIDiagram of a path, under its scenario (always looked
    // up with report); bReport applies to the rest of the path.
    DOM_Element LocateDiagram(const CDiagramPath& path, bool bReport);
    DOM_Element LocateGUIDiagram(const CDiagramPath& path, bool bReport);
    // Both without report; true when both exist.
    bool LocateDiagramPair(const CDiagramPath& path, DOM_Element& diagram, DOM_Element& layout);

    DOM_Element AddGUIFont(DOM_Element parent, const CDiagramFont& font);
    void ReadGUIFont(DOM_Element parent, CDiagramFont& font);

    // Display text and XML value of a transaction level; a text outside the
    // table gives "None" after message 33460 or 33644.
    CString LevelToXML(const CString& strLevel);
    CString LevelFromXML(const CString& strLevel);

protected:
    // The root element; null without a document.
    DOM_Element Root() const;
    // The text of the element at the path below start (with report when asked).
    CString TextAt(DOM_Node start, const CString& strPath, bool bReport);
    // Appends a header (title, description, creation and change times).
    void AddHeader(DOM_Element parent, const char* pszTitle);
};

class FLOWWRIGHTMODEL_EXPORT CZTTemplateDOM : public CZTTemplateDOMBase {
public:
    CZTTemplateDOM();
    ~CZTTemplateDOM() override;

    // ---- the document and its scenarios ----

    // Replaces the content with a new template's skeleton; true.
    bool NewTemplate(const CString& strName, const CString& strDescription);
    bool ScenarioExists(const CString& strName);
    void GetScenarioNames(CStringArray& names);
    void GetDiagramNames(const CString& strScenario, CStringArray& names);
    void DeleteScenario(const CString& strName);
    // Renames the scenario, its diagrams, layouts, references and the
    // triggering events naming it; false (nothing changed) when it is missing.
    bool RenameScenario(const CString& strOldName, const CString& strNewName);
    // Removes the diagram and its layout, with the nested ones when asked.
    void DeleteDiagram(const CDiagramPath& path, bool bWithNested);
    bool DiagramExists(const CDiagramPath& path);
    void GetDiagramDeclaration(const CDiagramPath& path, CString& strText);
    void SetDiagramDeclaration(const CDiagramPath& path, const CString& strText);
    void SetScenariosModelVersion(const CString& strVersion);
    // True, with message 33651 or 33652 formatted into strMessage, when
    // some scenario name begins with a digit.
    bool FindDigitScenarioNames(CString& strMessage);
    void ReadMessages(CUserMsgs& msgs);
    void WriteMessages(const CUserMsgs& msgs);

    // ---- the template definition and its ports ----

    // A missing template definition is told unless bReport is false.
    bool IsLongLived(bool bReport = true);
    void ReadTemplateDefinition(CString& strName, CString& strDescription, CString& strLevel, CString& strPackage,
                                CString& strLongLived);
    void WriteTemplateDefinition(const CString& strDescription, const CString& strLevel, const CString& strPackage,
                                 const CString& strLongLived);
    // The generated variable declarations; a missing element is told
    // unless bReport is false.
    CString GetGeneratedVars(bool bReport = true);
    void WriteCodeSections(CString strImports, CString strDeclarations, CString strGeneratedVars,
                           const CString& strInitialization);
    void ReadPorts(CTrigPorts& ports);
    void WritePorts(const CTrigPorts& ports);
    // The GUI properties (or probes) changed since the property values were rebuilt.
    void SetPropertiesChanged(bool bChanged) { m_bPropertiesChanged = bChanged; }
    bool ArePropertiesChanged() const { return m_bPropertiesChanged; }
    // When they changed: the "PropertyValues" property made anew from the
    // class name and every GUI property of the template and its diagrams.
    void RebuildPropertyValues();

    // ---- the GUI definitions ----

    void ReadGUITemplateDefinition(CTabularImportArray& imports, CTabularVariableArray& variables, CString& strSection1,
                                   CString& strSection2, CString& strSection3);
    void WriteGUITemplateDefinition(const CTabularImportArray& imports, const CTabularVariableArray& variables,
                                    const CString& strSection1, const CString& strSection2, const CString& strSection3);
    void ReadScenarioDefinition(const CString& strScenario, CString& strDescription, CTabularVariableArray& variables,
                                CString& strSection1);
    void WriteScenarioDefinition(const CString& strScenario, const CString& strDescription,
                                 const CTabularVariableArray& variables, const CString& strSection1);
    // The names of the variables whose type or object type is one of the
    // filter's (ignoring case; an empty filter passes all), each once.
    void ReadTemplateVariables(const CStringArray& filter, CStringArray& names);
    void ReadScenarioVariables(const CString& strScenario, const CStringArray& filter, CStringArray& names);
    // Adds to the combo box, unsorted, the template's variables of the
    // filter's types, then (when the scenario name is not empty) the
    // scenario's own, each list in its order.
    void FillVariableCombo(CComboBox* pCombo, const CStringArray& filter, const CString& strScenario);
    bool HasScenarioVariables();
    // Section path from the root ("GUITemplateDefinition/GUIProperties" or a
    // diagram layout's GUIProperties); group "GeneralProperties" or "BOProbeProperties".
    void ReadGUIProperties(const CString& strSection, const CString& strGroup, CGUIPropertyArray& properties);
    void WriteGUIProperties(const CString& strSection, const CString& strGroup, const CGUIPropertyArray& properties);
    void ListGUIPropertyNames(const CString& strSection, const CString& strGroup, const CStringArray& filter,
                              CStringArray& names);
    // A new record (the caller deletes it), or null for an element that is
    // no GUIProperty with a name and a type.
    CGUIProperty* ParseGUIProperty(DOM_Element element);
    void WriteGUIPropertyBody(DOM_Element element, const CGUIProperty& property);
    void ReadPropertyValueList(DOM_Element element, CGUIPropertyValueArray& values);
    void WritePropertyValueList(DOM_Element element, const CGUIPropertyValueArray& values);
    void ReadGUIImports(DOM_Element element, CTabularImportArray& imports);
    void WriteGUIImports(DOM_Element element, const CTabularImportArray& imports);
    void ReadGUIVariables(DOM_Element element, CTabularVariableArray& variables);
    void WriteGUIVariables(DOM_Element element, const CTabularVariableArray& variables);

    // ---- the diagrams: model section and layout ----

    // Writes or replaces both sections of the diagram (without a model: an
    // empty diagram with the default settings); true. A decision without an
    // input (message 33738) and a link not connected (33457; a service link
    // with its call, 33718) are left out, one message each; the rest is
    // stored.
    bool StoreDiagram(const CDiagramPath& path, CFlowwrightModel* pModel);
    // Fills an empty model from the diagram's layout and model section;
    // false when the diagram's layout is missing.
    bool LoadDiagram(const CDiagramPath& path, CFlowwrightModel* pModel);
    // Registers with the generator every UID the template's diagrams use.
    void RegisterAllUIDs(CZTUniqID& uniqID);
    // The scenario's diagram paths, sorted without regard to case, and their
    // labels: empty for the main diagram, else the label of the node that
    // holds the sub-diagram in its parent diagram (empty when none does).
    void GetDiagramLabels(const CString& strScenario, CStringArray& names, CStringArray& labels);
    // The path of a sub-diagram or iterator symbol's diagram, in the diagram at path.
    static CString GetSubDiagramPath(const CDiagramPath& path, CZTSymbol* pSymbol);

private:
    DOM_Element BuildDiagram(const CDiagramPath& path, CFlowwrightModel* pModel, const CString& strSection1);
    DOM_Element BuildGUIDiagram(const CDiagramPath& path, CFlowwrightModel* pModel, const CString& strCreateTime);
    void WriteDiagramBody(CODComponent* pContainer, DOM_Element nodes, DOM_Element links);
    void WriteNode(DOM_Element nodes, CZTSymbol* pSymbol);
    void WriteLink(DOM_Element links, CZTLink* pLink);
    void WriteProbeNodes(DOM_Element nodes, DOM_Element links, CZTLink* pLink);
    void WriteGUIComponents(CODComponent* pContainer, DOM_Element nodesGUI, DOM_Element linksGUI, DOM_Element texts);
    void WriteNodeGUI(DOM_Element nodesGUI, CZTSymbol* pSymbol);
    void WriteLinkGUI(DOM_Element linksGUI, CZTLink* pLink);
    void WriteNodeLinkGUI(DOM_Element parent, CODComponent* pComp, long nUID);
    void WriteProbeProperties(CODComponent* pContainer, DOM_Element properties);
    void WriteCorrelationSet(DOM_Element node, int nInit, const std::vector<CCorrelationAttribute>& set);
    void ReadCorrelationSet(DOM_Element node, int& nInit, std::vector<CCorrelationAttribute>& set);
    void ReadGUISettings(DOM_Element layout, CFlowwrightModel* pModel);
    void ReadNodesGUI(DOM_Element layout, CFlowwrightModel* pModel);
    void ReadLinksGUI(DOM_Element layout, CFlowwrightModel* pModel);
    void ReadTexts(DOM_Element layout, CFlowwrightModel* pModel);
    // The model section's ModelActivityElement a NodeLinkGUI refers to, or null.
    DOM_Element ResolveModelElement(DOM_Element nodeLinkGUI, long& nUID, CString& strLabel, CString& strDescription);
    DOM_Element FindActivityElement(DOM_Element element, const CString& strID);
    // The body of the diagram a layout (GUIDiagram) belongs to, or null.
    DOM_Element LayoutBody(DOM_Node layout);
    // Enters the ModelActivityElements below element by UniqID, in
    // FindActivityElement's order; an id entered already keeps its element.
    void IndexActivityElements(DOM_Element element, std::unordered_map<std::string, DOM_Element>& index);

    // The diagram being stored (sub-diagram paths are made from it).
    CString m_strStoringPath;
    // While a diagram is read: its layout and the ModelActivityElements of
    // its body by UniqID, the first in document order of the nodes, then of
    // the links (what ResolveModelElement finds), so that each symbol and
    // link is found without a walk over the whole body.
    DOM_Node m_indexedLayout = nullptr;
    std::unordered_map<std::string, DOM_Element> m_activityIndex;

    // GUITemplateDefinition, made with its empty skeleton when missing.
    DOM_Element LocateOrAddGUITemplateDefinition();
    void AddGUITemplateSkeleton(DOM_Element root);
    // Appends the property-value attribute of one GUIProperty element.
    void AddPropertyValue(DOM_Element attributes, DOM_Element property);
    // Appends the property-value attributes of every GUIProperty below element, in document order.
    void AddPropertyValuesBelow(DOM_Element attributes, DOM_Element element);
    // Names of the variables below a GUIVariables element passing the filter.
    void CollectVariableNames(DOM_Element variables, const CStringArray& filter, CStringArray& names);

    bool m_bPropertiesChanged = false;
};

} // namespace flowwright
