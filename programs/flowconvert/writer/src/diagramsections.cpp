// The converter's template document: each diagram's display part and model part.
#include <flowconvertwriter/czttemplatedom.h>

#include <flowconvertmodel/cscneditmodel.h>
#include <flowconvertmodel/cztlinks.h>
#include <flowconvertmodel/cztsymbols.h>

#include <diagramkit/odcomponent.h>

#include <xercesc/dom/DOM.hpp>

namespace flowconvert {
namespace {

// Writes each diagram twice into its scenario: a display part with positions, fonts and view
// settings, and a model part with the meaning of nodes and links. StoreDiagram walks the component
// tree once for each part, and both walks flatten groups into the same lists. The parts are tied
// together by component identifiers and by the diagram's path, which is also what RenumberIds
// later uses to rewrite them. A component written in one part under another identifier or path
// would lose its counterpart there.
CString Decimal(long n)
{
    CString str;
    str.Format("%ld", n);
    return str;
}

// Gives 0 for an end without an IZTComponent. The renumbering tables take identifiers above 0
// only, so such an end is later reported as an unknown connection.
long EndID(CODSymbolComponent* pSymbol)
{
    IZTComponent* pComp = GetZTComponent(pSymbol);
    return pComp != nullptr ? pComp->GetUID() : 0;
}

// Labels are left out, so that the Texts list holds only text that stands on its own.
bool IsFreeText(CODComponent* pComp)
{
    auto* pText = dynamic_cast<CODTextComponent*>(pComp);
    return pText != nullptr && !pText->IsLabel();
}

} // namespace

// Builds the path under which the node's own diagram is stored: path "Order" and node name
// "Sub_12" give "Order.Sub_12". The renumbering reads the number after the first underscore of
// each part, so the name must be a prefix without underscore, then "_" and the node's identifier.
// If 12 becomes 3, the path becomes "Order.Sub_3".
CString CZTTemplateDOM::GetSubdiagramPath(const DiagramData& diagram, CZTSymbol* pSymbol)
{
    CString strPath;
    strPath.Format("%s.%s", diagram.strPath.GetString(), pSymbol->GetName().GetString());
    return strPath;
}

bool CZTTemplateDOM::StoreDiagram(const DiagramData& diagram, CScnEditModel& model)
{
    // The scenario must have been added before; otherwise nothing is written.
    DOM_Element scenario = LocateScenario(diagram.strScenario, true);
    if (scenario == nullptr)
        return false;

    // The display part.
    DOM_Element guiDiagrams = LocateElement(scenario, "GUIDiagrams", true);
    if (guiDiagrams == nullptr)
        return false;
    DOM_Element gui = AddElement(guiDiagrams, "GUIDiagram");
    // Apart from the prefix this must equal the Name of the model diagram below: the display's
    // references are renumbered through the table kept under that path.
    SetAttribute(gui, "Name", GetGUIName(diagram.strPath).GetString());
    SetAttribute(gui, "Version", "1.0.0");
    AddHeader(gui, "Orrisant Flowwright Diagram");
    DOM_Element settings = AddElement(gui, "GUISettings");
    DOM_Element permission = AddElement(settings, "DiagramPermission");
    // Comparing with FALSE turns the BOOL into a bool, so the attribute is written as a truth
    // value and not as a number.
    SetAttribute(permission, "Value", model.IsReadOnly() != FALSE);
    DOM_Element page = AddElement(settings, "PageSettings");
    SetAttribute(page, "SizeX", static_cast<int>(model.GetSize().cx));
    SetAttribute(page, "SizeY", static_cast<int>(model.GetSize().cy));
    SetAttribute(page, "BoundVisible", model.m_bShowPageBounds);
    DOM_Element view = AddElement(settings, "ComponentView");
    SetAttribute(view, "Type", model.m_bShowTypeName);
    SetAttribute(view, "UIDs", model.m_bShowID);
    SetAttribute(view, "Labels", model.m_bShowLabel);
    DOM_Element grid = AddElement(settings, "Grid");
    SetAttribute(grid, "Visible", model.m_bGridVisible);
    SetAttribute(grid, "Snap", model.m_bSnapToGrid);
    SetAttribute(grid, "SizeX", model.m_fGridSpacingX);
    SetAttribute(grid, "SizeY", model.m_fGridSpacingY);
    AddElementColor(grid, model.m_crGridColor);
    DOM_Element nodesGUI = AddElement(gui, "NodesGUI");
    DOM_Element linksGUI = AddElement(gui, "LinksGUI");
    DOM_Element texts = AddElement(gui, "Texts");
    WriteGUIComponents(&model, nodesGUI, linksGUI, texts, diagram);

    // The model part.
    DOM_Element modelScenario = LocateElement(scenario, "ModelScenario", true);
    // The display part is already in the document at this point and stays there when false is
    // returned.
    if (modelScenario == nullptr)
        return false;
    DOM_Element element = AddElement(modelScenario, "Diagram");
    SetAttribute(element, "Name", diagram.strPath.GetString());
    SetAttribute(element, "Version", "1.0.0");
    AddModelStructureElement(element, diagram.strName, CString());
    // The definitions belong to the whole scenario, so they go into its main diagram once and
    // sub-diagrams get an empty declaration.
    AddDeclarations(element, diagram.bMain ? diagram.strDefinitions : CString(), CString());
    DOM_Element body = AddElement(element, "DiagramBody");
    // A diagram "Main" with identifier 7 gives "Main_7". For a sub-diagram the renumbering
    // replaces this with the last part of the diagram's new path.
    AddModelActivityElement(body, diagram.strName + "_" + Decimal(diagram.nUID), CString(), CString());
    DOM_Element nodes = AddElement(body, "Nodes");
    DOM_Element links = AddElement(body, "Links");
    WriteModelComponents(&model, nodes, links, diagram);
    SetModelVersion(element, "3");
    return true;
}

// A group is not written itself: the recursion passes the same three lists on, so its members land
// beside the ungrouped components. Components that are neither symbol, link nor free text are
// passed over.
void CZTTemplateDOM::WriteGUIComponents(CODComponent* pContainer, DOM_Element nodes, DOM_Element links,
                                        DOM_Element texts, const DiagramData& diagram)
{
    for (int i = 0; i < pContainer->GetChildCount(); ++i) {
        CODComponent* pComp = pContainer->GetChild(i);
        if (pComp->GetType() == "Group") {
            WriteGUIComponents(pComp, nodes, links, texts, diagram);
        } else if (auto* pSymbol = dynamic_cast<CZTSymbol*>(pComp)) {
            WriteNodeGUI(nodes, pSymbol, diagram);
        } else if (auto* pLink = dynamic_cast<CZTLink*>(pComp)) {
            WriteLinkGUI(links, pLink);
        } else if (IsFreeText(pComp)) {
            // The cast needs no test, since IsFreeText has just checked the type.
            auto* pText = static_cast<CODTextComponent*>(pComp);
            DOM_Element text = AddElement(texts, "Text");
            AddElement(text, "TextValue", pText->GetText().GetString());
            AddGUIFont(text, pText->GetFont());
            AddElementCoord2(text, pText->GetRect());
        }
    }
}

void CZTTemplateDOM::WriteNodeLinkGUI(DOM_Element parent, CODComponent* pComp)
{
    DOM_Element element = AddElement(parent, "NodeLinkGUI");
    // RenumberIds looks this number up among the identifiers written in the model part, so GetID
    // here and GetUID there must give the same number for a component.
    SetAttribute(element, "UniqIDRef", UID2XMLID(static_cast<int>(pComp->GetID()), "").GetString());
    // The document type asks for a font: the first label's, else the component's own.
    auto* pSymbol = dynamic_cast<CODSymbolComponent*>(pComp);
    CODTextComponent* pLabel = pSymbol != nullptr ? pSymbol->GetLabel() : nullptr;
    AddGUIFont(element, pLabel != nullptr ? pLabel->GetFont() : pComp->GetFont());
}

void CZTTemplateDOM::WriteNodeGUI(DOM_Element nodes, CZTSymbol* pSymbol, const DiagramData& diagram)
{
    DOM_Element element = AddElement(nodes, "NodeGUI");
    WriteNodeLinkGUI(element, pSymbol);
    AddElementCoord2(element, GetSymbolRect(pSymbol));
    // Only these two kinds of node own a diagram. The reference is built like the Name that
    // StoreDiagram gives that diagram's display, and the renumbering skips nodes without the
    // attribute.
    if (dynamic_cast<CZTSymSubdiagram*>(pSymbol) != nullptr || dynamic_cast<CZTSymIterator*>(pSymbol) != nullptr)
        SetAttribute(element, "DiagramRefGUI", GetGUIName(GetSubdiagramPath(diagram, pSymbol)).GetString());
}

void CZTTemplateDOM::WriteLinkGUI(DOM_Element links, CZTLink* pLink)
{
    DOM_Element element = AddElement(links, "LinkGUI");
    SetAttribute(element, "IsOrthogonal", pLink->IsOrthogonal() != FALSE);
    WriteNodeLinkGUI(element, pLink);
    DOM_Element coords = AddElement(element, "GUICoords");
    // The vertices keep the link's own order, which gives the course of the line.
    for (const CPoint& pt : pLink->GetVertices())
        AddElementCoord(coords, pt.x, pt.y);
}

// Runs parallel to WriteGUIComponents and must accept the same symbols and links, because each
// display reference needs an identifier from this part. Free texts have no model part and are
// passed over.
void CZTTemplateDOM::WriteModelComponents(CODComponent* pContainer, DOM_Element nodes, DOM_Element links,
                                          const DiagramData& diagram)
{
    for (int i = 0; i < pContainer->GetChildCount(); ++i) {
        CODComponent* pComp = pContainer->GetChild(i);
        if (pComp->GetType() == "Group")
            WriteModelComponents(pComp, nodes, links, diagram);
        else if (auto* pSymbol = dynamic_cast<CZTSymbol*>(pComp))
            WriteModelNode(nodes, pSymbol, diagram);
        else if (auto* pLink = dynamic_cast<CZTLink*>(pComp))
            WriteModelLink(links, pLink);
    }
}

// The first matching kind decides the element's tag, so a class derived from another one tested
// here would have to come before it. A symbol of no listed kind writes nothing, although
// WriteNodeGUI still writes its display; a new kind therefore needs a branch here, or its display
// reference finds no number in the renumbering.
void CZTTemplateDOM::WriteModelNode(DOM_Element nodes, CZTSymbol* pSymbol, const DiagramData& diagram)
{
    const CString strID = Decimal(pSymbol->GetUID());
    const CString strLabel = pSymbol->GetLabel();
    const CString strDesc = pSymbol->GetDescription();
    if (auto* pAction = dynamic_cast<CZTSymAction*>(pSymbol)) {
        DOM_Element node = AddElement(nodes, "ActionNode");
        AddProcessStepElement(node, strID, strLabel, strDesc, false);
        AddElement(node, "CodeFragment", pAction->m_strCode.GetString());
    } else if (dynamic_cast<CZTSymEndSuccess*>(pSymbol) != nullptr) {
        AddPseudoStateElement(AddElement(nodes, "SuccessEndNode"), strID, strLabel, strDesc);
    } else if (dynamic_cast<CZTSymEndFailure*>(pSymbol) != nullptr) {
        AddPseudoStateElement(AddElement(nodes, "FailureEndNode"), strID, strLabel, strDesc);
    } else if (dynamic_cast<CZTSymStart*>(pSymbol) != nullptr) {
        AddPseudoStateElement(AddElement(nodes, "InitialNode"), strID, strLabel, strDesc);
    } else if (auto* pCall = dynamic_cast<CZTSymServiceCall*>(pSymbol)) {
        DOM_Element node = AddElement(nodes, "ServiceNode");
        AddProcessStepElement(node, strID, strLabel, strDesc, false);
        // The six elements are written even when their strings are empty, so each service node has
        // the same shape.
        AddElement(node, "RegBusObjName", pCall->m_strRegBusObj.GetString());
        AddElement(node, "RegBusObjVerb", pCall->m_strRegVerb.GetString());
        AddElement(node, "RegBusObjRefName", pCall->m_strRegRef.GetString());
        AddElement(node, "CmpBusObjName", pCall->m_strCmpBusObj.GetString());
        AddElement(node, "CmpBusObjVerb", pCall->m_strCmpVerb.GetString());
        AddElement(node, "CmpBusObjRefName", pCall->m_strCmpRef.GetString());
    } else if (dynamic_cast<CZTSymSubdiagram*>(pSymbol) != nullptr) {
        // The same path as in the node's DiagramRefGUI, there with the prefix; both are mapped
        // part by part when the identifiers change.
        AddCompositeElement(AddElement(nodes, "SubDiagramNode"), strID, strLabel, strDesc,
                            GetSubdiagramPath(diagram, pSymbol));
    } else if (auto* pIterator = dynamic_cast<CZTSymIterator*>(pSymbol)) {
        DOM_Element node = AddElement(nodes, "IteratorNode");
        AddCompositeElement(node, strID, strLabel, strDesc, GetSubdiagramPath(diagram, pSymbol));
        AddElement(node, "IteratorVariable", pIterator->m_strVariable.GetString());
        AddElement(node, "BusinessObj", pIterator->m_strBusObj.GetString());
        DOM_Element type = AddElement(node, "IteratorType");
        // Every type other than kAttribute is written as "BusObj".
        SetAttribute(type, "Type", pIterator->m_nType == CZTSymIterator::kAttribute ? "Attribute" : "BusObj");
    }
}

// The ends are written as the identifiers of the symbols they touch, and RenumberIds maps them
// through the table of this same diagram. Both ends must therefore be nodes of the diagram the
// link lies in.
void CZTTemplateDOM::WriteModelLink(DOM_Element links, CZTLink* pLink)
{
    const CString strID = Decimal(pLink->GetUID());
    const CString strFrom = Decimal(EndID(pLink->GetSourceSymbol()));
    const CString strTo = Decimal(EndID(pLink->GetTargetSymbol()));
    if (auto* pTransition = dynamic_cast<CZTLinkTransition*>(pLink)) {
        // One class serves two kinds of link, and the flag decides how m_strCondition is read: as
        // the guard of a transition or as the name of an exception.
        if (pTransition->m_bTransition) {
            DOM_Element link = AddElement(links, "TransitionLink");
            AddLinkElement(link, strID, pLink->GetLabel(), pLink->GetDescription(), strFrom, strTo);
            AddElement(link, "GuardCondition", pTransition->m_strCondition.GetString());
        } else {
            DOM_Element link = AddElement(links, "ExceptionLink");
            AddLinkElement(link, strID, pLink->GetLabel(), pLink->GetDescription(), strFrom, strTo);
            // Only this one name differs in the document: "ServiceCallException" becomes
            // "ConsumerException", and any other name passes unchanged.
            const CString strName = pTransition->m_strCondition == "ServiceCallException" ? CString("ConsumerException")
                                                                                          : pTransition->m_strCondition;
            AddElement(link, "ExceptionName", strName.GetString());
        }
    } else if (dynamic_cast<CZTLinkService*>(pLink) != nullptr) {
        // A service link carries no condition, so the common link data is all there is to write.
        AddLinkElement(AddElement(links, "MessageLink"), strID, pLink->GetLabel(), pLink->GetDescription(), strFrom,
                       strTo);
    }
}

} // namespace flowconvert
