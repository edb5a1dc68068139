// Template documents for the tests.
#include "testdoc_p.h"

#include <afx/cstringarray.h>

#include <xercesc/dom/DOM.hpp>

namespace flowwrighttest {

using namespace flowwright;

// Writes both halves of one diagram under the same scenario: first the GUIDiagram with its layout,
// then the Diagram with its model. The two carry different names, the first from MakeGUIName and
// the second the path's own text, so a change to one naming rule has to be matched by the other
// half.
void AddDiagramPair(CZTTemplateDOM& doc, const CDiagramPath& path, const std::vector<StoredNode>& nodes)
{
    DOM_Element root = doc.GetDocument()->getDocumentElement();
    CString strScenarioPath;
    // The part after the colon picks the scenario by attribute. For a path whose first name is S
    // the text is Scenarios/Scenario:Name=S.
    strScenarioPath.Format("Scenarios/Scenario:Name=%s", path.GetFirstName().GetString());
    DOM_Element scenario = doc.LocateElement(root, strScenarioPath, true);

    DOM_Element layout = doc.AddElement(doc.LocateElement(scenario, "GUIDiagrams", true), "GUIDiagram");
    doc.SetAttribute(layout, "Name", CZTTemplateDOM::MakeGUIName(path).GetString());
    doc.SetAttribute(layout, "Version", "1.0.0");
    DOM_Element header = doc.AddElement(layout, "Header");
    doc.AddElement(header, "Title", "Orrisant Flowwright Diagram");
    doc.AddElement(header, "Desc", "Produced by Orrisant Flowwright");
    doc.AddElementTime(header, "CreateTime");
    doc.AddElementTime(header, "ModifyTime");
    doc.AddElement(layout, "GUIProperties");
    DOM_Element settings = doc.AddElement(layout, "GUISettings");
    doc.SetAttribute(doc.AddElement(settings, "DiagramPermission"), "Value", true);
    DOM_Element page = doc.AddElement(settings, "PageSettings");
    doc.SetAttribute(page, "SizeX", 1);
    doc.SetAttribute(page, "SizeY", 1);
    doc.SetAttribute(page, "BoundVisible", false);
    DOM_Element view = doc.AddElement(settings, "ComponentView");
    doc.SetAttribute(view, "Type", false);
    doc.SetAttribute(view, "UIDs", false);
    doc.SetAttribute(view, "Labels", true);
    DOM_Element grid = doc.AddElement(settings, "Grid");
    doc.SetAttribute(grid, "Visible", true);
    doc.SetAttribute(grid, "Snap", true);
    doc.SetAttribute(grid, "SizeX", 10);
    doc.SetAttribute(grid, "SizeY", 10);
    // Red, green and blue are all C0 here, so the stored grey does not depend on the byte order of
    // the colour value.
    doc.AddElementColor(grid, 0xC0C0C0);
    doc.AddElement(layout, "NodesGUI");
    doc.AddElement(layout, "LinksGUI");
    doc.AddElement(layout, "Texts");

    DOM_Element diagram = doc.AddElement(doc.LocateElement(scenario, "ModelScenario", true), "Diagram");
    doc.SetAttribute(diagram, "Name", path.GetString());
    doc.SetAttribute(diagram, "Version", "1.0.0");
    doc.AddModelStructureElement(diagram, path.GetLastName(), "");
    doc.AddDeclarations(diagram, "", "");
    DOM_Element body = doc.AddElement(diagram, "DiagramBody");
    // The main diagram's activity takes the whole path with _-1 appended, a nested diagram's the
    // last name alone.
    doc.AddModelActivityElement(body, path.IsMainDiagram() ? path + "_-1" : path.GetLastName(), "", "");
    DOM_Element nodeList = doc.AddElement(body, "Nodes");
    // Nodes are written in the order of the vector. For a start node pszDiagramRef is ignored.
    // With no nodes the Nodes element stays empty, and Links is empty in either case.
    for (const StoredNode& node : nodes) {
        CString strUID;
        strUID.Format("%ld", node.nUID);
        if (node.bStart)
            doc.AddPseudoStateElement(doc.AddElement(nodeList, "InitialNode"), strUID, node.pszLabel, "");
        else
            doc.AddCompositeElement(doc.AddElement(nodeList, "SubDiagramNode"), strUID, node.pszLabel, "",
                                    node.pszDiagramRef);
    }
    doc.AddElement(body, "Links");
}

Strings Names(const CStringArray& names)
{
    Strings texts;
    for (INT_PTR i = 0; i < names.GetSize(); ++i)
        texts.emplace_back(names[i].GetString());
    return texts;
}

bool LoadText(CZTTemplateDOM& doc, const std::string& text)
{
    // The length is passed as a byte count in an int, so the text has to be smaller than 2 GB.
    return doc.SetDOMDocumentFromBuffer(reinterpret_cast<const unsigned char*>(text.data()),
                                        static_cast<int>(text.size()), false);
}

std::string TextAt(CZTTemplateDOM& doc, const char* pszPath)
{
    // The std::string is built from the pointer before the value that owns it goes away at the end
    // of the statement.
    return doc.GetElementValueString(doc.LocateElement(doc.GetDocument()->getDocumentElement(), pszPath, false))
        .GetString();
}

std::string AttributeAt(CZTTemplateDOM& doc, const char* pszPath, const char* pszName)
{
    return doc.GetAttribString(doc.LocateElement(doc.GetDocument()->getDocumentElement(), pszPath, false), pszName)
        .GetString();
}

std::vector<std::string> ChildTags(CZTTemplateDOM& doc, const char* pszPath)
{
    std::vector<std::string> tags;
    DOM_Element element = doc.LocateElement(doc.GetDocument()->getDocumentElement(), pszPath, false);
    // A missing element gives the same empty list as an element without element children.
    if (element == nullptr)
        return tags;
    // Only direct children count, in document order. Text and comment nodes are skipped, so
    // indentation does not change the result.
    for (DOM_Node p = element->getFirstChild(); p != nullptr; p = p->getNextSibling())
        if (p->getNodeType() == xercesc::DOMNode::ELEMENT_NODE)
            tags.emplace_back(doc.GetNodeName(p).GetString());
    return tags;
}

std::string PrintedBody(CZTTemplateDOM& doc)
{
    CString strText;
    // A failed print gives an empty text, so comparing it with any expected body fails the test.
    if (!doc.PrintDocumentToString(strText, false))
        return "";
    const std::string text = strText.GetString();
    const size_t nLineEnd = text.find('\n');
    // Cuts through the first line break: a declaration line followed by <A/> gives <A/>. A text
    // without a line break comes back whole.
    return nLineEnd == std::string::npos ? text : text.substr(nLineEnd + 1);
}

} // namespace flowwrighttest
