// The template document's two sections of a diagram: the model section the
// server compiles (Diagram: nodes, links, probe nodes) and the layout the
// editor draws again (GUIDiagram: settings, positions, fonts, decisions,
// link ends at decisions, free texts, probes); stored from a diagram model
// and read back into one, and the UIDs they use registered on open.
#include <flowwrightmodel/czttemplatedom.h>

#include "flowwrightmodel_p.h"
#include "flowwrightmodelres.h"
#include "templatedom_p.h"

#include <flowwrightmodel/cdiagramcolors.h>
#include <flowwrightmodel/cdiagrampath.h>
#include <flowwrightmodel/cflowwrighthost.h>
#include <flowwrightmodel/cflowwrightmodel.h>
#include <flowwrightmodel/cztlinks.h>
#include <flowwrightmodel/cztsymbols.h>
#include <flowwrightmodel/cztsymdecision.h>
#include <flowwrightmodel/cztuniqid.h>

#include <afx/cstringarray.h>
#include <blockwright/cgenfragmentutils.h>
#include <afx/msgbox.h>
#include <utils/afxmessageboxf.h>
#include <utils/ztstringarray.h>

#include <xercesc/dom/DOMDocument.hpp>
#include <xercesc/dom/DOMElement.hpp>

#include <algorithm>
#include <cstddef>
#include <cstdlib>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace flowwright {
namespace {

// Makes the id text that the document uses as an XML key: 17 becomes "_17", and -1, the mark of a
// probe UID not given out yet, becomes "_-1". RefNumber turns both back into the same numbers, so
// a change of this format must be made there and in RegisterAllUIDs as well.
CString XmlID(long nUID)
{
    CString str;
    str.Format("_%ld", nUID);
    return str;
}

// The number after the last "_" (the whole text without one); 0 when none.
long RefNumber(const CString& strRef)
{
    // The last underscore counts because the same helper takes bare ids and diagram names: "_17"
    // gives 17, and a name such as "Main.Sub_12" gives 12.
    const int n = strRef.ReverseFind('_');
    const CString strNumber = n < 0 ? strRef : strRef.Mid(n + 1);
    // strtol stops at the first character that is not part of a number and reports nothing, so
    // "_12x" gives 12 and "_x" gives 0.
    return std::strtol(strNumber.GetString(), nullptr, 10);
}

// ReadGUISettings and ReadLinksGUI compare with exactly "Yes", so another spelling here would make
// these flags read back as false.
const char* Flag(bool b)
{
    return b ? "Yes" : "No";
}

// A null component, or one without the IZTComponent interface, gives "_0". The generator hands out
// UIDs from 1 upwards, so "_0" cannot be taken for the id of a registered component.
CString UIDOf(CODComponent* pComp)
{
    auto* pZT = dynamic_cast<IZTComponent*>(pComp);
    return XmlID(pZT != nullptr ? pZT->GetUID() : 0);
}

// The document's font and the kit's font are separate types with the same content, copied here
// field by field. A field added to one of them has to be carried by this function and by
// ToKitFont, or it is lost between storing and loading.
CDiagramFont ToDiagramFont(const CODFont& font)
{
    CDiagramFont out;
    out.m_strFaceName = font.m_face;
    out.m_nPointSize = font.m_pointSize;
    out.m_nHeight = font.m_height;
    out.m_color = font.m_color;
    out.m_bItalic = font.m_italic;
    out.m_bUnderline = font.m_underline;
    out.m_bStrikeOut = font.m_strikeOut;
    return out;
}

// The way back from ToDiagramFont, with one difference: an empty face name or a point size of 0 or
// less does not overwrite what a fresh CODFont holds, so a layout entry with an incomplete font
// still gets a usable face and size. The other fields are copied as they are.
CODFont ToKitFont(const CDiagramFont& font)
{
    CODFont out;
    if (!font.m_strFaceName.IsEmpty())
        out.m_face = font.m_strFaceName;
    if (font.m_nPointSize > 0)
        out.m_pointSize = font.m_nPointSize;
    out.m_height = font.m_nHeight;
    out.m_color = font.m_color;
    out.m_italic = font.m_bItalic;
    out.m_underline = font.m_bUnderline;
    out.m_strikeOut = font.m_bStrikeOut;
    return out;
}

// The components of a container in order, groups entered in place.
template <class Fn> void VisitFlat(CODComponent* pContainer, Fn&& fn)
{
    // The group itself is not handed to fn, so grouping leaves no trace in the written sections:
    // children A, group(B, C), D arrive as A, B, C, D. Children of a component that is not a group
    // are not entered either, which is why callers fetch the service call inside a link with
    // ServiceCallOf.
    for (int i = 0; i < pContainer->GetChildCount(); ++i) {
        CODComponent* pChild = pContainer->GetChild(i);
        if (pChild->IsGroup())
            VisitFlat(pChild, fn);
        else
            fn(pChild);
    }
}

// A service call is a child of its link and not of the diagram, so VisitFlat does not deliver it.
// The first child of that type is returned. Null means that the link is of another kind or holds
// no call.
CZTSymServiceCall* ServiceCallOf(CZTLink* pLink)
{
    if (dynamic_cast<CZTLinkService*>(pLink) == nullptr)
        return nullptr;
    for (int i = 0; i < pLink->GetChildCount(); ++i)
        if (auto* pCall = dynamic_cast<CZTSymServiceCall*>(pLink->GetChild(i)))
            return pCall;
    return nullptr;
}

// True just for a decision that has no incoming link, or whose incoming link has no source;
// components of other types give false. Such a decision has no predecessor from which its branches
// could start in the model section.
bool DecisionWithoutInput(CODComponent* pComp)
{
    auto* pDecision = dynamic_cast<CZTSymDecision*>(pComp);
    if (pDecision == nullptr)
        return false;
    CZTLinkTransition* pIn = pDecision->GetIncomingLink();
    return pIn == nullptr || pIn->GetSourceSymbol() == nullptr;
}

// One exception has a different name in the document than in the model. The mapping applies to
// exception links and to decision branches of the exception type; other names pass unchanged.
// ExceptionFromXML is its counterpart and must change with it.
CString ExceptionToXML(const CString& strName)
{
    return strName == "ServiceCallException" ? CString("ConsumerException") : strName;
}

// Used on load wherever ExceptionToXML is used on storing, so "ServiceCallException" survives a
// round trip although the document holds "ConsumerException".
CString ExceptionFromXML(const CString& strName)
{
    return strName == "ConsumerException" ? CString("ServiceCallException") : strName;
}

// Label texts and description that WriteProbeNodes gives to the action and the link it generates
// for a probe.
const char* kProbeAction = "BOProbeAction";
const char* kProbeLink = "BOProbeLink";
const char* kProbeDesc = "Inserted for BOProbe";

} // namespace

// A symbol "Sub_12" in the diagram "Main" gives "Main.Sub_12". GetDiagramLabels takes this apart
// again: the text before the last dot names the parent diagram, and the number after the last
// underscore is the UID of the symbol there.
CString CZTTemplateDOM::GetSubDiagramPath(const CDiagramPath& path, CZTSymbol* pSymbol)
{
    return path + "." + pSymbol->GetName();
}

// Fills two parallel arrays: labels[i] belongs to names[i]. The label of a sub-diagram is not
// stored with the sub-diagram itself but with its node in the parent diagram, so it is looked up
// there.
void CZTTemplateDOM::GetDiagramLabels(const CString& strScenario, CStringArray& names, CStringArray& labels)
{
    GetDiagramNames(strScenario, names);
    SortNoCase(names);
    labels.RemoveAll();
    // The nodes of each parent diagram by UniqID, made once per parent: a
    // diagram may hold hundreds of sub-diagrams.
    std::unordered_map<std::string, std::unordered_map<std::string, DOM_Element>> parents;
    for (INT_PTR i = 0; i < names.GetSize(); ++i) {
        const CString strName = names[i];
        // A name without a dot is a main diagram, which has no parent node to take a label from.
        // It still gets an empty entry, or all later labels would move up by one place.
        const int nDot = strName.ReverseFind('.');
        if (nDot < 0) {
            labels.Add(CString());
            continue;
        }
        const CString strParent = strName.Left(nDot);
        // try_emplace leaves an existing entry alone and reports it with bNew false, so the
        // parent's nodes are walked the first time its name comes up and the finished index serves
        // its other sub-diagrams.
        auto [it, bNew] = parents.try_emplace(strParent.GetString());
        if (bNew) {
            DOM_Element parent = LocateDiagram(CDiagramPath(strParent), false);
            IndexActivityElements(parent != nullptr ? LocateElement(parent, "DiagramBody/Nodes", false) : nullptr,
                                  it->second);
        }
        // The key is rebuilt from the number: "Main.Sub_12" gives 12 and then "_12", the form of
        // the UniqID attribute under which the node was indexed. When the node is not found the
        // label is empty.
        const auto found = it->second.find(XmlID(RefNumber(strName)).GetString());
        labels.Add(found != it->second.end() ? TextAt(found->second, "Label", false) : CString());
    }
}

// ---- storing ----

bool CZTTemplateDOM::StoreDiagram(const CDiagramPath& path, CFlowwrightModel* pModel)
{
    // What the sections leave out (decisions without an input, links not
    // connected) is told one message each while they are written.
    CString strSection1;
    CString strCreateTime;
    DOM_Element oldDiagram = nullptr;
    DOM_Element oldLayout = nullptr;
    // Either of the two may come back null, because a document can hold one section without the
    // other. Both are looked up before anything is built, as the new sections take over the
    // creation time and the declarations from them.
    LocateDiagramPair(path, oldDiagram, oldLayout);
    // The declarations are taken from the stored diagram, not from the model, so they have to be
    // carried over before the old element goes away. For a sub-diagram, a null model or a diagram
    // stored for the first time strSection1 stays empty.
    if (pModel != nullptr && path.IsMainDiagram() && oldDiagram != nullptr) {
        CString strSection2;
        GetDeclarations(oldDiagram, strSection1, strSection2);
    }
    // A layout keeps the time it was first made.
    if (oldLayout != nullptr)
        strCreateTime = TextAt(oldLayout, "Header/CreateTime", false);

    // WriteNode needs the path of the diagram being stored for the DiagramRef of sub-diagram and
    // iterator nodes but does not get it as a parameter. It must be set before BuildDiagram runs.
    m_strStoringPath = path;
    // The layout has to be built before the model section. WriteLinkGUI gives a new probe its two
    // UIDs, and BuildDiagram then writes the same UIDs. In the other order the generated probe
    // action and link would go out with the id "_-1".
    DOM_Element layout = BuildGUIDiagram(path, pModel, strCreateTime);
    DOM_Element diagram = BuildDiagram(path, pModel, strSection1);

    DOM_Element scenario = LocateScenario(path.GetFirstName(), true);
    DOM_Element layouts = scenario != nullptr ? LocateElement(scenario, "GUIDiagrams", true) : nullptr;
    DOM_Element models = scenario != nullptr ? LocateElement(scenario, "ModelScenario", true) : nullptr;
    if (layouts == nullptr || models == nullptr) {
        // Both new elements belong to the document but have no parent yet, so nothing else would
        // free them before the document itself goes. The old sections have not been touched at
        // this point.
        layout->release();
        diagram->release();
        return true;
    }
    // Each section replaces its old one in place, or is appended: a document
    // holding only one of them does not get a second copy of it.
    if (oldLayout != nullptr) {
        // The old element's own parent is asked, so the new section takes exactly the same
        // position among its siblings. The replacement has to come before release, since Xerces
        // refuses to release a node that still has a parent.
        oldLayout->getParentNode()->replaceChild(layout, oldLayout);
        oldLayout->release();
    } else {
        layouts->appendChild(layout);
    }
    if (oldDiagram != nullptr) {
        oldDiagram->getParentNode()->replaceChild(diagram, oldDiagram);
        oldDiagram->release();
    } else {
        models->appendChild(diagram);
    }
    m_bModified = true;
    return true;
}

// Returns an element that is not yet part of the tree; StoreDiagram attaches or releases it. With
// a null model the frame is complete and its Nodes and Links are empty.
DOM_Element CZTTemplateDOM::BuildDiagram(const CDiagramPath& path, CFlowwrightModel* pModel, const CString& strSection1)
{
    DOM_Element diagram = m_doc->createElement(u"Diagram");
    SetAttribute(diagram, "Name", path.GetString());
    SetAttribute(diagram, "Version", "1.0.0");
    DOM_Element structure = AddElement(diagram, "ModelStructureElement");
    SetAttribute(structure, "Name", path.GetLastName().GetString());
    DOM_Element element = AddElement(structure, "ModelElement");
    SetAttribute(element, "Version", "0");
    AddElement(element, "Desc");
    DOM_Element declaration = AddElement(diagram, "Declaration");
    AddElement(declaration, "Section1", strSection1.GetString());
    AddElement(declaration, "Section2", "");
    DOM_Element body = AddElement(diagram, "DiagramBody");
    DOM_Element activity = AddElement(body, "ModelActivityElement");
    // The main diagram "Main" gets "Main_-1", and the sub-diagram "Main.Sub_12" gets "Sub_12".
    // This activity element stands beside Nodes and Links, not below them, so neither the look-ups
    // by UniqID nor RegisterAllUIDs meets it, and the UID 12 is not registered a second time here.
    const CString strBodyID = path.IsMainDiagram() ? path + "_-1" : path.GetLastName();
    SetAttribute(activity, "UniqID", strBodyID.GetString());
    DOM_Element bodyElement = AddElement(activity, "ModelElement");
    SetAttribute(bodyElement, "Version", "0");
    AddElement(bodyElement, "Desc");
    AddElement(activity, "Label");
    DOM_Element nodes = AddElement(body, "Nodes");
    DOM_Element links = AddElement(body, "Links");
    if (pModel != nullptr)
        WriteDiagramBody(pModel, nodes, links);
    return diagram;
}

namespace {

// Appends the description of a node or link: ModelActivityElement with
// its ModelElement/Desc and Label.
template <class Doc>
void AddDescription(Doc& doc, DOM_Element parent, const CString& strID, const CString& strLabel,
                    const CString& strDescription)
{
    // The id sits on ModelActivityElement, which the look-ups search for, while the readers find
    // out the kind of a node or link by climbing a fixed number of parents from it. An extra level
    // around or above this element would make them stop at the wrong tag.
    DOM_Element activity = doc.AddElement(parent, "ModelActivityElement");
    doc.SetAttribute(activity, "UniqID", strID.GetString());
    DOM_Element element = doc.AddElement(activity, "ModelElement");
    doc.SetAttribute(element, "Version", "0");
    doc.AddElement(element, "Desc", strDescription.GetString());
    doc.AddElement(activity, "Label", strLabel.GetString());
}

} // namespace

// Decisions do not exist in the model section; their branches start at the predecessor. With link
// 10 from A to decision D, link 11 from D to B and link 12 from D to C, this writes 11 as A to B
// and 12 as A to C, and leaves out D and link 10. The layout keeps what is left out.
void CZTTemplateDOM::WriteDiagramBody(CODComponent* pContainer, DOM_Element nodes, DOM_Element links)
{
    VisitFlat(pContainer, [&](CODComponent* pComp) {
        if (auto* pSymbol = dynamic_cast<CZTSymbol*>(pComp)) {
            if (dynamic_cast<CZTSymDecision*>(pSymbol) == nullptr)
                WriteNode(nodes, pSymbol);
            return;
        }
        auto* pLink = dynamic_cast<CZTLink*>(pComp);
        if (pLink == nullptr)
            return;
        // An unconnected link is reported and dropped together with the service call it carries.
        // The message for a service link names both UIDs, since the user loses both from the
        // compiled section.
        if (!pLink->IsConnected()) {
            if (CZTSymServiceCall* pCall = ServiceCallOf(pLink))
                AfxMessageBoxF(MB_OK, LoadModelString(IDS_SERVICE_LINK_NOT_CONNECTED).GetString(), pLink->GetUID(),
                               pCall->GetUID());
            else
                AfxMessageBoxF(MB_OK, LoadModelString(IDS_LINK_NOT_CONNECTED).GetString(), pLink->GetUID());
            return;
        }
        // The way into a decision is already covered by the links that leave it, which WriteLink
        // attaches to the decision's predecessor.
        if (pLink->TargetIsDecision())
            return;
        // One link can produce several elements: itself, the service call it holds, and the action
        // and second link of its probe. They are written together here because VisitFlat delivers
        // just the link.
        WriteLink(links, pLink);
        if (CZTSymServiceCall* pCall = ServiceCallOf(pLink))
            WriteNode(nodes, pCall);
        if (pLink->HasBOProbe())
            WriteProbeNodes(nodes, links, pLink);
    });
}

void CZTTemplateDOM::WriteNode(DOM_Element nodes, CZTSymbol* pSymbol)
{
    // Nests wrap, Node and the description below kind. ReadNodesGUI climbs from the description
    // through Node and the wrap to reach the kind, so all node types must use the same depth. The
    // wrap name itself is not looked at on load.
    auto describe = [&](DOM_Element kind, const char* pszWrap) {
        DOM_Element wrap = AddElement(kind, pszWrap);
        AddDescription(*this, AddElement(wrap, "Node"), XmlID(pSymbol->GetUID()), pSymbol->GetLabel(),
                       pSymbol->GetDescription());
    };
    if (auto* pAction = dynamic_cast<CZTSymAction*>(pSymbol)) {
        DOM_Element kind = AddElement(nodes, "ActionNode");
        describe(kind, "ProcessStep");
        DOM_Element code = AddElement(kind, "CodeFragment", pAction->m_strCodeFragment.GetString());
        // Any fragment kind other than the activity one is written as Java. ReadNodesGUI takes a
        // missing or empty Type as "XML".
        SetAttribute(code, "Type", pAction->m_nFragmentKind == CZTSymAction::kFragmentActivity ? "XML" : "Java");
    } else if (dynamic_cast<CZTSymEndSuccess*>(pSymbol) != nullptr) {
        describe(AddElement(nodes, "SuccessEndNode"), "PseudoState");
    } else if (dynamic_cast<CZTSymEndFailure*>(pSymbol) != nullptr) {
        describe(AddElement(nodes, "FailureEndNode"), "PseudoState");
    } else if (auto* pStart = dynamic_cast<CZTSymStart*>(pSymbol)) {
        DOM_Element kind = AddElement(nodes, "InitialNode");
        describe(kind, "PseudoState");
        WriteCorrelationSet(kind, pStart->m_nCorrelationInit, pStart->m_correlation);
    } else if (dynamic_cast<CZTSymBreak*>(pSymbol) != nullptr) {
        describe(AddElement(nodes, "BreakNode"), "PseudoState");
    } else if (auto* pCall = dynamic_cast<CZTSymServiceCall*>(pSymbol)) {
        DOM_Element kind;
        // Three call kinds are spread over two tags: inbound has a tag of its own without IsSync,
        // while the outbound tag has IsSync "false" for kCallOutbound and "true" for the remaining
        // kind. ReadNodesGUI rebuilds the kind from the same tag and attribute.
        if (pCall->m_nCallKind == CZTSymServiceCall::kCallInbound) {
            kind = AddElement(nodes, "InboundServiceNode");
        } else {
            kind = AddElement(nodes, "OutboundServiceNode");
            SetAttribute(kind, "IsSync", pCall->m_nCallKind == CZTSymServiceCall::kCallOutbound ? "false" : "true");
        }
        DOM_Element service = AddElement(kind, "ServiceNode");
        describe(service, "ProcessStep");
        AddElement(service, "RegBusObjName", pCall->m_strRegBusObj.GetString());
        AddElement(service, "RegBusObjVerb", pCall->m_strRegVerb.GetString());
        AddElement(service, "RegBusObjRefName", pCall->m_strRegPort.GetString());
        AddElement(service, "CmpBusObjName", pCall->m_strCmpBusObj.GetString());
        AddElement(service, "CmpBusObjVerb", pCall->m_strCmpVerb.GetString());
        AddElement(service, "CmpBusObjRefName", pCall->m_strCmpPort.GetString());
        DOM_Element wait = AddElement(service, "WaitTimeOut", pCall->m_strWaitTimeOut.GetString());
        static const char* const types[] = {"Constant", "Parameter", "Variable"};
        const int nType = pCall->m_nWaitTimeOutType;
        // The range check keeps the index inside the table of three: type 1 gives "Parameter",
        // while -1 or 3 gives "NotUsed".
        SetAttribute(wait, "Type", nType >= 0 && nType <= 2 ? types[nType] : "NotUsed");
        // The set goes below ServiceNode and not below the inbound or outbound element, because
        // ServiceNode is where ReadNodesGUI ends its climb and looks for it. A start node has its
        // set directly below InitialNode for the same reason.
        WriteCorrelationSet(service, pCall->m_nCorrelationInit, pCall->m_correlation);
    } else if (dynamic_cast<CZTSymSubdiagram*>(pSymbol) != nullptr ||
               dynamic_cast<CZTSymIterator*>(pSymbol) != nullptr) {
        // Sub-diagrams and iterators share this branch, as both refer to a diagram of their own. A
        // null pIterator means a plain sub-diagram, which has neither a Type nor the five loop
        // texts.
        auto* pIterator = dynamic_cast<CZTSymIterator*>(pSymbol);
        DOM_Element kind = AddElement(nodes, pIterator != nullptr ? "IteratorNode" : "SubDiagramNode");
        if (pIterator != nullptr) {
            const int nType = pIterator->m_nType;
            SetAttribute(kind, "Type",
                         nType == CZTSymIterator::kTypeBusObj ? "BusObj"
                         : nType == CZTSymIterator::kTypeLoop ? "Loop"
                                                              : "Attribute");
        }
        DOM_Element composite = AddElement(kind, "CompositeNode");
        // The reference must be spelled exactly like the name under which the sub-diagram is
        // stored, so both are made from the parent's path and the symbol's name.
        SetAttribute(composite, "DiagramRef", GetSubDiagramPath(CDiagramPath(m_strStoringPath), pSymbol).GetString());
        describe(composite, "ProcessStep");
        if (pIterator != nullptr) {
            // These texts are children of IteratorNode and stand beside CompositeNode.
            // ReadNodesGUI steps from CompositeNode up to IteratorNode before it reads them.
            AddElement(kind, "IteratorVariable", pIterator->m_strIteratorVariable.GetString());
            AddElement(kind, "ThruThisObject", pIterator->m_strObject.GetString());
            AddElement(kind, "Start", pIterator->m_strStart.GetString());
            AddElement(kind, "Condition", pIterator->m_strCondition.GetString());
            AddElement(kind, "Increment", pIterator->m_strIncrement.GetString());
        }
    }
}

void CZTTemplateDOM::WriteLink(DOM_Element links, CZTLink* pLink)
{
    CODSymbolComponent* pSource = pLink->GetSourceSymbol();
    // Out of a decision: from the decision's predecessor.
    if (auto* pDecision = dynamic_cast<CZTSymDecision*>(pSource)) {
        CZTLinkTransition* pIn = pDecision->GetIncomingLink();
        // When the decision has no incoming link the source becomes null, and UIDOf then writes
        // "_0" as the start of the link.
        pSource = pIn != nullptr ? pIn->GetSourceSymbol() : nullptr;
    }
    const CString strFrom = UIDOf(pSource);
    // A probe splits the link in two. A link 5 from A to B with probe node 20 and probe link 21 is
    // written as 5 from A to 20, and WriteProbeNodes adds node 20 and link 21 from 20 to B. The
    // real target therefore no longer shows in link 5 itself.
    const CString strTo = pLink->HasBOProbe() ? XmlID(pLink->m_nBOProbeNodeUID) : UIDOf(pLink->GetTargetSymbol());
    DOM_Element kind;
    auto* pTransition = dynamic_cast<CZTLinkTransition*>(pLink);
    // The tag carries the kind of the link, and ReadLinksGUI gets the kind back from it. A link
    // that is neither a transition nor a service link is left out before anything has been added.
    if (pTransition != nullptr)
        kind = AddElement(links, pTransition->m_bNormal ? "TransitionLink" : "ExceptionLink");
    else if (dynamic_cast<CZTLinkService*>(pLink) != nullptr)
        kind = AddElement(links, "MessageLink");
    else
        return;
    DOM_Element link = AddElement(kind, "Link");
    AddDescription(*this, link, XmlID(pLink->GetUID()), pLink->GetLabel(), pLink->GetDescription());
    DOM_Element connect = AddElement(link, "Connect");
    SetAttribute(connect, "From", strFrom.GetString());
    SetAttribute(connect, "To", strTo.GetString());
    // One member, m_strCondition, holds a guard for a normal transition and an exception name for
    // the other kind. Just the exception name goes through the name mapping.
    if (pTransition != nullptr && pTransition->m_bNormal)
        AddElement(kind, "GuardCondition", pTransition->m_strCondition.GetString());
    else if (pTransition != nullptr)
        AddElement(kind, "ExceptionName", ExceptionToXML(pTransition->m_strCondition).GetString());
}

// Writes the second half of a link with a probe: the action that does the probing and the link
// from it to the real target. Neither gets a layout entry, so on load no symbol is made for them
// and the model has the single link with its probe again. Their UIDs are still registered on open,
// as they stand below Nodes and Links.
void CZTTemplateDOM::WriteProbeNodes(DOM_Element nodes, DOM_Element links, CZTLink* pLink)
{
    DOM_Element action = AddElement(nodes, "ActionNode");
    AddDescription(*this, AddElement(AddElement(action, "ProcessStep"), "Node"), XmlID(pLink->m_nBOProbeNodeUID),
                   kProbeAction, kProbeDesc);
    // The probing activity, from the probe property's name and the units watched.
    CStringArray units;
    for (const CString& strUnit : pLink->m_probeUnits)
        units.Add(strUnit);
    CString strFragment;
    // The generated text comes back through strFragment. It depends on the property name and on
    // the order of the watched units, which are copied over in the order the link holds them.
    blockwright::CGenFragmentUtils::GetBoProbeFragment(pLink->GetBOProbePropertyName(), units, strFragment);
    SetAttribute(AddElement(action, "CodeFragment", strFragment.GetString()), "Type", "XML");

    DOM_Element kind = AddElement(links, "TransitionLink");
    DOM_Element link = AddElement(kind, "Link");
    AddDescription(*this, link, XmlID(pLink->m_nBOProbeLinkUID), kProbeLink, kProbeDesc);
    DOM_Element connect = AddElement(link, "Connect");
    // The probe link starts at the generated action, which is the same UID that WriteLink has put
    // as the end of the probed link. Both must name the same node or the chain from source to
    // target is broken.
    SetAttribute(connect, "From", XmlID(pLink->m_nBOProbeNodeUID).GetString());
    SetAttribute(connect, "To", UIDOf(pLink->GetTargetSymbol()).GetString());
    AddElement(kind, "GuardCondition", "");
}

void CZTTemplateDOM::WriteCorrelationSet(DOM_Element node, int nInit, const std::vector<CCorrelationAttribute>& set)
{
    // Without pairs there is no element at all, so nInit is not kept either, and
    // ReadCorrelationSet gives 0 for it.
    if (set.empty())
        return;
    DOM_Element element = AddElement(node, "CorrelationSet");
    SetAttribute(element, "IsInit", Flag(nInit != 0));
    for (const CCorrelationAttribute& pair : set) {
        DOM_Element attribute = AddElement(element, "CorrelationAttribute");
        AddElement(attribute, "AttributeName", pair.m_strAttribute.GetString());
        AddElement(attribute, "VariableName", pair.m_strVariable.GetString());
    }
}

// The outputs are cleared first, so a node without a CorrelationSet ends with an empty set and 0,
// whatever the symbol held before.
void CZTTemplateDOM::ReadCorrelationSet(DOM_Element node, int& nInit, std::vector<CCorrelationAttribute>& set)
{
    set.clear();
    nInit = 0;
    DOM_Element element = LocateElement(node, "CorrelationSet", false);
    if (element == nullptr)
        return;
    CString strInit = GetAttribString(element, "IsInit");
    strInit.Trim();
    // Read more loosely than written: spaces and letter case do not matter, and any text other
    // than "Yes" gives 0.
    nInit = strInit.CompareNoCase("Yes") == 0 ? 1 : 0;
    for (DOM_Element p = FirstChildElement(element); p != nullptr; p = NextSiblingElement(p)) {
        if (GetElementTag(p) != "CorrelationAttribute")
            continue;
        CString strAttribute = TextAt(p, "AttributeName", true);
        CString strVariable = TextAt(p, "VariableName", true);
        strAttribute.Trim();
        strVariable.Trim();
        // A pair needs both halves. The check comes after trimming, so a name made of blanks
        // counts as missing and its pair is dropped.
        if (!strAttribute.IsEmpty() && !strVariable.IsEmpty())
            set.push_back({strAttribute, strVariable});
    }
}

// Like BuildDiagram, returns an element without a parent. A null model gives a full layout with
// default settings: a page of 815 by 1055, page bounds, UIDs and labels shown, and the type, grid,
// snapping and permission flags off.
DOM_Element CZTTemplateDOM::BuildGUIDiagram(const CDiagramPath& path, CFlowwrightModel* pModel,
                                            const CString& strCreateTime)
{
    DOM_Element layout = m_doc->createElement(u"GUIDiagram");
    SetAttribute(layout, "Name", MakeGUIName(path).GetString());
    SetAttribute(layout, "Version", "1.0.0");
    DOM_Element header = AddElement(layout, "Header");
    AddElement(header, "Title", "Orrisant Flowwright Diagram");
    AddElement(header, "Desc", "Produced by Orrisant Flowwright");
    const CString strNow = GetCurrentTimeInISO8601GMT();
    // The clock is read once, so a layout stored for the first time has equal creation and
    // modification times. A later store passes the old creation time in and changes ModifyTime
    // alone.
    AddElementTime(header, "CreateTime", strCreateTime.IsEmpty() ? strNow.GetString() : strCreateTime.GetString());
    AddElementTime(header, "ModifyTime", strNow.GetString());
    // The element is made now to fix its place ahead of the settings, but it stays empty until
    // WriteProbeProperties fills it at the end of the method.
    DOM_Element probes = AddElement(AddElement(layout, "GUIProperties"), "BOProbeProperties");

    DOM_Element settings = AddElement(layout, "GUISettings");
    SetAttribute(AddElement(settings, "DiagramPermission"), "Value",
                 Flag(pModel != nullptr && pModel->GetDiagramPermission()));
    DOM_Element page = AddElement(settings, "PageSettings");
    const CSize size = pModel != nullptr ? pModel->GetPageSize() : CSize(815, 1055);
    SetAttribute(page, "SizeX", static_cast<int>(size.cx));
    SetAttribute(page, "SizeY", static_cast<int>(size.cy));
    // The form of the test carries the default: "pModel == nullptr ||" gives "Yes" without a
    // model, and "pModel != nullptr &&" gives "No".
    SetAttribute(page, "BoundVisible", Flag(pModel == nullptr || pModel->GetPageBoundsVisible()));
    DOM_Element view = AddElement(settings, "ComponentView");
    SetAttribute(view, "Type", Flag(pModel != nullptr && pModel->GetShowType()));
    SetAttribute(view, "UIDs", Flag(pModel == nullptr || pModel->GetShowUIDs()));
    SetAttribute(view, "Labels", Flag(pModel == nullptr || pModel->GetShowLabels()));
    DOM_Element grid = AddElement(settings, "Grid");
    SetAttribute(grid, "Visible", Flag(pModel != nullptr && pModel->GetGridVisible()));
    SetAttribute(grid, "Snap", Flag(pModel != nullptr && pModel->GetSnapToGrid()));
    CString strX;
    CString strY;
    // "%f" writes six decimals, so the default spacing appears as "0.240000".
    strX.Format("%f", static_cast<double>(pModel != nullptr ? pModel->GetGridSpacingX() : 0.24f));
    strY.Format("%f", static_cast<double>(pModel != nullptr ? pModel->GetGridSpacingY() : 0.24f));
    SetAttribute(grid, "SizeX", strX.GetString());
    SetAttribute(grid, "SizeY", strY.GetString());
    AddElementColor(grid, pModel != nullptr ? pModel->GetGridColor() : 0);

    DOM_Element nodesGUI = AddElement(layout, "NodesGUI");
    DOM_Element linksGUI = AddElement(layout, "LinksGUI");
    DOM_Element texts = AddElement(layout, "Texts");
    if (pModel != nullptr) {
        // Probe UIDs are given out while the links' layouts are written,
        // before the probe properties and the model section use them.
        WriteGUIComponents(pModel, nodesGUI, linksGUI, texts);
        WriteProbeProperties(pModel, probes);
    }
    return layout;
}

// Sorts the components into three lists: symbols go to NodesGUI, links to LinksGUI and free texts
// to Texts. The service call of a link becomes an entry of NodesGUI, although it is a child of the
// link in the model.
void CZTTemplateDOM::WriteGUIComponents(CODComponent* pContainer, DOM_Element nodesGUI, DOM_Element linksGUI,
                                        DOM_Element texts)
{
    VisitFlat(pContainer, [&](CODComponent* pComp) {
        if (auto* pSymbol = dynamic_cast<CZTSymbol*>(pComp)) {
            // A decision that nothing leads to is reported and left out of the layout, and since
            // the model section never holds decisions it is then absent from the stored diagram
            // altogether.
            if (DecisionWithoutInput(pSymbol))
                AfxMessageBoxF(MB_OK, LoadModelString(IDS_DECISION_WITHOUT_INPUT).GetString(), pSymbol->GetUID());
            else
                WriteNodeGUI(nodesGUI, pSymbol);
        } else if (auto* pLink = dynamic_cast<CZTLink*>(pComp)) {
            // Skipped without a message, because WriteDiagramBody reports the same link when the
            // model section is built right after the layout.
            if (!pLink->IsConnected())
                return;
            WriteLinkGUI(linksGUI, pLink);
            if (CZTSymServiceCall* pCall = ServiceCallOf(pLink))
                WriteNodeGUI(nodesGUI, pCall);
        } else if (auto* pText = dynamic_cast<CODTextComponent*>(pComp)) {
            // A label belongs to its node or link: WriteNodeLinkGUI stores its font there, and its
            // text is stored with the description. Written here as well, it would come back as a
            // second, free text.
            if (pText->IsLabel())
                return;
            DOM_Element text = AddElement(texts, "Text");
            AddElement(text, "TextValue", pText->GetText().GetString());
            AddGUIFont(text, ToDiagramFont(pText->GetFont()));
            DOM_Element coords = AddElement(text, "GUICoord2");
            const CRect r = pText->GetRect();
            for (const CPoint& pt : {r.TopLeft(), r.BottomRight()}) {
                DOM_Element coord = AddElement(coords, "GUICoord");
                SetAttribute(coord, "X", static_cast<int>(pt.x));
                SetAttribute(coord, "Y", static_cast<int>(pt.y));
            }
        }
    });
}

// Writes the reference that ties a layout entry to its element in the model section: UniqIDRef
// repeats the UniqID there. The font is that of the component's label; a component without a label
// gets no font entry.
void CZTTemplateDOM::WriteNodeLinkGUI(DOM_Element parent, CODComponent* pComp, long nUID)
{
    DOM_Element nodeLink = AddElement(parent, "NodeLinkGUI");
    SetAttribute(nodeLink, "UniqIDRef", XmlID(nUID).GetString());
    if (auto* pSymbol = dynamic_cast<CODSymbolComponent*>(pComp))
        if (CODTextComponent* pLabel = pSymbol->GetLabel())
            AddGUIFont(nodeLink, ToDiagramFont(pLabel->GetFont()));
}

void CZTTemplateDOM::WriteNodeGUI(DOM_Element nodesGUI, CZTSymbol* pSymbol)
{
    DOM_Element node = AddElement(nodesGUI, "NodeGUI");
    WriteNodeLinkGUI(node, pSymbol, pSymbol->GetUID());
    DOM_Element coords = AddElement(node, "GUICoord2");
    // The corners are stored as top left and then bottom right, and ReadCoord2 takes the first two
    // coordinates it finds.
    const CRect r = CFlowwrightModel::GetSymbolRect(*pSymbol);
    for (const CPoint& pt : {r.TopLeft(), r.BottomRight()}) {
        DOM_Element coord = AddElement(coords, "GUICoord");
        SetAttribute(coord, "X", static_cast<int>(pt.x));
        SetAttribute(coord, "Y", static_cast<int>(pt.y));
    }
    auto* pDecision = dynamic_cast<CZTSymDecision*>(pSymbol);
    if (pDecision == nullptr)
        return;
    // Because the model section holds no decisions, the layout is the one place for their UID,
    // label, description and branches. Other symbols are finished at this point, as their data is
    // found through UniqIDRef.
    DOM_Element decision = AddElement(node, "DecisionNode");
    SetAttribute(decision, "UniqID", XmlID(pDecision->GetUID()).GetString());
    AddElement(decision, "Label", pDecision->GetLabel().GetString());
    AddElement(decision, "Desc", pDecision->GetDescription().GetString());
    DOM_Element branches = AddElement(decision, "DecisionBranches");
    // Unused branches are written too, as "NotUsed". The reader fills the slots by position, so
    // leaving one out would move the later branches to other slots.
    for (const CDecisionBranchInfo& info : pDecision->m_branches) {
        DOM_Element branch = AddElement(branches, "DecisionBranch");
        const char* pszType = info.m_nType == CDecisionBranchInfo::kNormal      ? "Normal"
                              : info.m_nType == CDecisionBranchInfo::kException ? "Exception"
                              : info.m_nType == CDecisionBranchInfo::kDefault   ? "Default"
                                                                                : "NotUsed";
        SetAttribute(branch, "Type", pszType);
        const CString strCondition =
            info.m_nType == CDecisionBranchInfo::kException ? ExceptionToXML(info.m_strCondition) : info.m_strCondition;
        AddElement(branch, "Condition", strCondition.GetString());
        AddElement(branch, "Comment", info.m_strComment.GetString());
        AddElement(branch, "Label", info.m_strLabel.GetString());
        AddElement(branch, "LinkID", "");
    }
}

void CZTTemplateDOM::WriteLinkGUI(DOM_Element linksGUI, CZTLink* pLink)
{
    DOM_Element link = AddElement(linksGUI, "LinkGUI");
    SetAttribute(link, "IsOrthogonal", Flag(pLink->IsOrthogonal() != FALSE));
    WriteNodeLinkGUI(link, pLink, pLink->GetUID());
    DOM_Element coords = AddElement(link, "GUICoords");
    // The points are written in the order in which the link runs through them, and ReadLinksGUI
    // restores them in that order.
    for (const CPoint& pt : pLink->GetVertices()) {
        DOM_Element coord = AddElement(coords, "GUICoord");
        SetAttribute(coord, "X", static_cast<int>(pt.x));
        SetAttribute(coord, "Y", static_cast<int>(pt.y));
    }
    if (pLink->HasBOProbe()) {
        CFlowwrightHost* pHost = GetFlowwrightHost();
        // -1 means that no UID has been given out yet. NextID returns one that is free and
        // registers it at once, and the link keeps it, so storing the diagram again reuses the
        // same two UIDs. Without a host both stay at -1.
        if (pLink->m_nBOProbeLinkUID == -1 && pHost != nullptr)
            pLink->m_nBOProbeLinkUID = pHost->GetUniqID().NextID();
        if (pLink->m_nBOProbeNodeUID == -1 && pHost != nullptr)
            pLink->m_nBOProbeNodeUID = pHost->GetUniqID().NextID();
        DOM_Element probe = AddElement(link, "BOProbe");
        SetAttribute(probe, "Name", pLink->GetBOProbePropertyName().GetString());
        SetAttribute(probe, "LinkID", XmlID(pLink->m_nBOProbeLinkUID).GetString());
        SetAttribute(probe, "ActionID", XmlID(pLink->m_nBOProbeNodeUID).GetString());
        // The real target is kept here because the model section names the probe action as the end
        // of this link. ReadLinksGUI lets this value win over the one from Connect.
        SetAttribute(probe, "To", UIDOf(pLink->GetTargetSymbol()).GetString());
        for (const CString& strUnit : pLink->m_probeUnits)
            AddElement(probe, "BOUnit", strUnit.GetString());
    }
    const bool bIntoDecision = pLink->TargetIsDecision();
    // For these links the model section does not tell the drawn ends: a link into a decision is
    // absent from it, and one out of a decision appears to start at the predecessor. The layout
    // therefore records both ends itself. Other links take them from the model section.
    if (bIntoDecision || dynamic_cast<CZTSymDecision*>(pLink->GetSourceSymbol()) != nullptr) {
        DOM_Element connect = AddElement(link, "Connect");
        SetAttribute(connect, "To", UIDOf(pLink->GetTargetSymbol()).GetString());
        SetAttribute(connect, "From", UIDOf(pLink->GetSourceSymbol()).GetString());
    }
    // A link into a decision has no element in the model section that could hold its UID, label
    // and description, so they are written here. On load the presence of DecisionLink tells the
    // reader not to search the model section.
    if (bIntoDecision) {
        DOM_Element decisionLink = AddElement(link, "DecisionLink");
        SetAttribute(decisionLink, "UniqID", XmlID(pLink->GetUID()).GetString());
        AddElement(decisionLink, "Label", pLink->GetLabel().GetString());
        AddElement(decisionLink, "Desc", pLink->GetDescription().GetString());
    }
}

// Stores the details of each probe under its property name, which is also in the BOProbe element
// of the link; ReadLinksGUI joins the two by that name. A probe without a property adds nothing,
// and loading then creates a fresh property for it.
void CZTTemplateDOM::WriteProbeProperties(CODComponent* pContainer, DOM_Element properties)
{
    VisitFlat(pContainer, [&](CODComponent* pComp) {
        auto* pLink = dynamic_cast<CZTLink*>(pComp);
        if (pLink == nullptr || !pLink->IsConnected() || !pLink->HasBOProbe())
            return;
        CGUIProperty* pProperty = pLink->GetBOProbeProperty();
        if (pProperty == nullptr)
            return;
        DOM_Element element = AddElement(properties, "GUIProperty");
        SetAttribute(element, "Name", pLink->GetBOProbePropertyName().GetString());
        WriteGUIPropertyBody(element, *pProperty);
    });
}

// ---- reading ----

DOM_Element CZTTemplateDOM::FindActivityElement(DOM_Element element, const CString& strID)
{
    // Depth first in document order, without recursion (a file may nest deeply).
    std::vector<DOM_Element> stack;
    // Pushes the children of one element and turns round just the part it has added. Children a,
    // b, c end up as c, b, a, so a is popped first and the walk keeps document order. Elements
    // that were waiting below them stay where they are.
    auto pushChildren = [&](DOM_Element parent) {
        const size_t nFirst = stack.size();
        for (DOM_Element p = FirstChildElement(parent); p != nullptr; p = NextSiblingElement(p))
            stack.push_back(p);
        std::reverse(stack.begin() + static_cast<std::ptrdiff_t>(nFirst), stack.end());
    };
    pushChildren(element);
    while (!stack.empty()) {
        DOM_Element p = stack.back();
        stack.pop_back();
        // The first match in document order is returned, so when an id occurs twice the later
        // element is not reached.
        if (GetElementTag(p) == "ModelActivityElement" && GetAttribString(p, "UniqID") == strID)
            return p;
        pushChildren(p);
    }
    return nullptr;
}

// Adds to the index without clearing it, so the caller can index Nodes and then Links into the
// same map. As emplace does not replace an existing key, an id found in both keeps its element
// from Nodes, which is also the order of search in ResolveModelElement.
void CZTTemplateDOM::IndexActivityElements(DOM_Element element, std::unordered_map<std::string, DOM_Element>& index)
{
    std::vector<DOM_Element> stack;
    auto pushChildren = [&](DOM_Element parent) {
        const size_t nFirst = stack.size();
        for (DOM_Element p = FirstChildElement(parent); p != nullptr; p = NextSiblingElement(p))
            stack.push_back(p);
        std::reverse(stack.begin() + static_cast<std::ptrdiff_t>(nFirst), stack.end());
    };
    pushChildren(element);
    while (!stack.empty()) {
        DOM_Element p = stack.back();
        stack.pop_back();
        if (GetElementTag(p) == "ModelActivityElement")
            index.emplace(GetAttribString(p, "UniqID").GetString(), p);
        pushChildren(p);
    }
}

// Follows a layout entry to its element in the model section. nUID is set from the reference even
// when the search fails; the label and the description change only when it succeeds. A null result
// means that the caller must skip the entry.
DOM_Element CZTTemplateDOM::ResolveModelElement(DOM_Element nodeLinkGUI, long& nUID, CString& strLabel,
                                                CString& strDescription)
{
    const CString strRef = GetAttribString(nodeLinkGUI, "UniqIDRef");
    nUID = RefNumber(strRef);
    // NodeLinkGUI, NodeGUI or LinkGUI, NodesGUI or LinksGUI, GUIDiagram.
    DOM_Node layout = nodeLinkGUI->getParentNode();
    // The first step above reached NodeGUI or LinkGUI, and the two steps here lead over NodesGUI
    // or LinksGUI to GUIDiagram. The count depends on the nesting that WriteNodeLinkGUI's callers
    // produce.
    for (int i = 0; i < 2 && layout != nullptr; ++i)
        layout = layout->getParentNode();
    if (layout == nullptr || layout->getNodeType() != xercesc::DOMNode::ELEMENT_NODE)
        return nullptr;
    DOM_Element found = nullptr;
    // The index holds the elements of one diagram, so it may be used just for the layout it was
    // made from. Any other layout is searched directly, which gives the same element but walks the
    // tree for each reference.
    if (layout == m_indexedLayout) {
        const auto it = m_activityIndex.find(strRef.GetString());
        found = it != m_activityIndex.end() ? it->second : nullptr;
    } else {
        DOM_Element body = LayoutBody(layout);
        if (body == nullptr)
            return nullptr;
        found = FindActivityElement(LocateElement(body, "Nodes", false), strRef);
        if (found == nullptr)
            found = FindActivityElement(LocateElement(body, "Links", false), strRef);
    }
    if (found == nullptr)
        return nullptr;
    strLabel = TextAt(found, "Label", true);
    strDescription = TextAt(found, "ModelElement/Desc", true);
    return found;
}

// Finds the model section that belongs to a layout: the layout's name without its GUI part is the
// path of the diagram. Null when the diagram or its body does not exist, in which case no entry of
// the layout can be resolved.
DOM_Element CZTTemplateDOM::LayoutBody(DOM_Node layout)
{
    if (layout == nullptr || layout->getNodeType() != xercesc::DOMNode::ELEMENT_NODE)
        return nullptr;
    const CString strPath = StripGUIName(GetAttribString(static_cast<DOM_Element>(layout), "Name"));
    DOM_Element diagram = LocateDiagram(CDiagramPath(strPath), false);
    return diagram != nullptr ? LocateElement(diagram, "DiagramBody", false) : nullptr;
}

bool CZTTemplateDOM::LoadDiagram(const CDiagramPath& path, CFlowwrightModel* pModel)
{
    const CString strScenario = path.GetFirstName();
    CString strLocate;
    strLocate.Format("Scenarios/Scenario:Name=%s/GUIDiagrams/GUIDiagram:Name=%s", strScenario.GetString(),
                     MakeGUIName(path).GetString());
    DOM_Element layout = LocateElement(Root(), strLocate, true);
    if (layout == nullptr || pModel == nullptr)
        return false;
    // The body's elements by UniqID, for the layout's look-ups (the same
    // walk and order as FindActivityElement's; the first of an id is kept).
    struct IndexScope {
        CZTTemplateDOM& dom;
        // Runs on each way out, including an exception. The index holds plain pointers into the
        // document, and a later StoreDiagram releases the old elements, so it must not outlive
        // this call.
        ~IndexScope()
        {
            dom.m_indexedLayout = nullptr;
            dom.m_activityIndex.clear();
        }
    } scope{*this};
    // Without a body m_indexedLayout stays null and the layout is still read: decisions, links
    // into decisions and free texts need nothing from the model section, while the other entries
    // are reported as unresolved.
    if (DOM_Element body = LayoutBody(layout)) {
        IndexActivityElements(LocateElement(body, "Nodes", false), m_activityIndex);
        IndexActivityElements(LocateElement(body, "Links", false), m_activityIndex);
        m_indexedLayout = layout;
    }
    ReadGUISettings(layout, pModel);
    // Nodes come before links because a link names its two ends by UID, and the symbols with these
    // UIDs have to be in the model by then.
    ReadNodesGUI(layout, pModel);
    ReadLinksGUI(layout, pModel);
    ReadTexts(layout, pModel);
    // The background is not part of the stored layout; it comes from the current colours and is
    // applied to each diagram that is loaded.
    pModel->SetBackgroundColor(ModelColors().GetBackgroundColor());
    return true;
}

void CZTTemplateDOM::ReadGUISettings(DOM_Element layout, CFlowwrightModel* pModel)
{
    DOM_Element settings = LocateElement(layout, "GUISettings", true);
    if (settings == nullptr)
        return;
    // A missing element, a missing attribute and any spelling other than "Yes" count as no. A
    // layout without ComponentView thus turns off types, UIDs and labels.
    auto yes = [this](DOM_Element e, const char* pszName) {
        return e != nullptr && GetAttribString(e, pszName) == "Yes";
    };
    DOM_Element permission = LocateElement(settings, "DiagramPermission", true);
    DOM_Element page = LocateElement(settings, "PageSettings", true);
    DOM_Element view = LocateElement(settings, "ComponentView", true);
    DOM_Element grid = LocateElement(settings, "Grid", true);
    pModel->SetDiagramPermission(yes(permission, "Value"));
    // Numbers are treated differently from flags: without a PageSettings element the model keeps
    // the page size and bounds it has, instead of getting a page of size 0. The grid below follows
    // the same rule.
    if (page != nullptr) {
        pModel->SetPageSize(CSize(GetAttribInt(page, "SizeX"), GetAttribInt(page, "SizeY")));
        pModel->SetPageBoundsVisible(yes(page, "BoundVisible"));
    }
    pModel->SetShowType(yes(view, "Type"));
    pModel->SetShowUIDs(yes(view, "UIDs"));
    pModel->SetShowLabels(yes(view, "Labels"));
    if (grid != nullptr) {
        pModel->SetSnapToGrid(yes(grid, "Snap"));
        pModel->SetGridVisible(yes(grid, "Visible"));
        pModel->SetGridSpacing(GetAttribFloat(grid, "SizeX"), GetAttribFloat(grid, "SizeY"));
        if (DOM_Element color = LocateElement(grid, "Color", true))
            pModel->SetGridColor(GetElementColor(color));
    }
}

namespace {

// The two corners of a GUICoord2 (missing ones read as 0), normalised.
template <class Doc> CRect ReadCoord2(Doc& doc, DOM_Element parent)
{
    DOM_Element coords = doc.LocateElement(parent, "GUICoord2", true);
    // At most two points are taken and further ones are ignored. Corners (300,200) and (100,80)
    // are turned into the rectangle from (100,80) to (300,200), so their order in the file does
    // not matter.
    CPoint pts[2];
    int n = 0;
    for (DOM_Element p = FirstChildElement(coords); p != nullptr && n < 2; p = NextSiblingElement(p), ++n)
        pts[n] = CPoint(doc.GetAttribInt(p, "X"), doc.GetAttribInt(p, "Y"));
    CRect r(pts[0], pts[1]);
    r.NormalizeRect();
    return r;
}

} // namespace

void CZTTemplateDOM::ReadNodesGUI(DOM_Element layout, CFlowwrightModel* pModel)
{
    DOM_Element nodesGUI = LocateElement(layout, "NodesGUI", true);
    for (DOM_Element node = FirstChildElement(nodesGUI); node != nullptr; node = NextSiblingElement(node)) {
        DOM_Element nodeLink = LocateElement(node, "NodeLinkGUI", true);
        if (nodeLink == nullptr)
            continue;
        const CRect rect = ReadCoord2(*this, node);
        CDiagramFont diagramFont;
        ReadGUIFont(nodeLink, diagramFont);
        const CODFont font = ToKitFont(diagramFont);
        DOM_Element decisionNode = LocateElement(node, "DecisionNode", false);
        // A decision is built from the layout alone, without ResolveModelElement, because there is
        // no element for it in the model section.
        if (decisionNode != nullptr) {
            const long nUID = RefNumber(GetAttribString(decisionNode, "UniqID"));
            CZTSymDecision* pDecision = pModel->AddDecisionNode(nUID, TextAt(decisionNode, "Label", true),
                                                                TextAt(decisionNode, "Desc", true), rect, &font);
            DOM_Element branches = LocateElement(decisionNode, "DecisionBranches", true);
            if (pDecision == nullptr || branches == nullptr)
                continue;
            size_t nSlot = 0;
            // The number of slots is set by the decision, not by the file: reading stops when the
            // slots are full, and slots without an element keep what AddDecisionNode gave them.
            // Elements of another tag are passed over without using up a slot.
            for (DOM_Element b = FirstChildElement(branches); b != nullptr && nSlot < pDecision->m_branches.size();
                 b = NextSiblingElement(b)) {
                if (GetElementTag(b) != "DecisionBranch")
                    continue;
                CDecisionBranchInfo& info = pDecision->m_branches[nSlot++];
                CString strType = GetAttribString(b, "Type");
                strType.Trim();
                // The comparison ignores letter case, and an unknown type turns into kNotUsed
                // instead of stopping the load.
                info.m_nType = strType.CompareNoCase("Normal") == 0      ? CDecisionBranchInfo::kNormal
                               : strType.CompareNoCase("Default") == 0   ? CDecisionBranchInfo::kDefault
                               : strType.CompareNoCase("Exception") == 0 ? CDecisionBranchInfo::kException
                                                                         : CDecisionBranchInfo::kNotUsed;
                auto text = [&](const char* pszTag) {
                    CString str = TextAt(b, pszTag, true);
                    str.Trim();
                    return str;
                };
                info.m_strCondition = text("Condition");
                // Depends on the type set just above, since a guard that happens to read
                // "ConsumerException" must stay as it is.
                if (info.m_nType == CDecisionBranchInfo::kException)
                    info.m_strCondition = ExceptionFromXML(info.m_strCondition);
                info.m_strComment = text("Comment");
                info.m_strLabel = text("Label");
                const CString strLinkID = text("LinkID");
                const int nUnderscore = strLinkID.ReverseFind('_');
                // "_31" is kept as "31", and a text without an underscore is taken whole.
                info.m_strLinkID = nUnderscore < 0 ? strLinkID : strLinkID.Mid(nUnderscore + 1);
            }
            // Called once after the loop, so it sees the final types of all slots.
            pDecision->ApplyBranchColors();
            continue;
        }
        long nUID = 0;
        CString strLabel;
        CString strDescription;
        DOM_Element activity = ResolveModelElement(nodeLink, nUID, strLabel, strDescription);
        // The entry has a place on the page but nothing in the model section says what it is. The
        // user is told its reference, and the load goes on with the next node.
        if (activity == nullptr) {
            AfxMessageBoxF(MB_OK, LoadModelString(IDS_LAYOUT_UNRESOLVED).GetString(),
                           GetAttribString(nodeLink, "UniqIDRef").GetString());
            continue;
        }
        // ModelActivityElement, Node, PseudoState or ProcessStep, the kind.
        DOM_Node kindNode = activity->getParentNode();
        // The first step above reached Node; these two go to the wrap element and then to the
        // kind. Sub-diagrams and iterators have CompositeNode at that level, so one more step up
        // is made for them below.
        for (int i = 0; i < 2 && kindNode != nullptr; ++i)
            kindNode = kindNode->getParentNode();
        if (kindNode == nullptr || kindNode->getNodeType() != xercesc::DOMNode::ELEMENT_NODE)
            continue;
        auto kind = static_cast<DOM_Element>(kindNode);
        if (GetElementTag(kind) == "CompositeNode" && kind->getParentNode() != nullptr)
            kind = static_cast<DOM_Element>(kind->getParentNode());
        const CString strTag = GetElementTag(kind);
        if (strTag == "ActionNode") {
            DOM_Element code = LocateElement(kind, "CodeFragment", true);
            // A fragment without a Type, or an action without any CodeFragment, is handled as XML.
            CString strType = code != nullptr ? GetAttribString(code, "Type") : CString();
            if (strType.IsEmpty())
                strType = "XML";
            pModel->AddActionNode(nUID, strLabel, strDescription, rect, &font,
                                  code != nullptr ? GetElementValueString(code) : CString(), strType);
        } else if (strTag == "SuccessEndNode") {
            pModel->AddSuccessEndNode(nUID, strLabel, strDescription, rect, &font);
        } else if (strTag == "FailureEndNode") {
            pModel->AddFailureEndNode(nUID, strLabel, strDescription, rect, &font);
        } else if (strTag == "InitialNode") {
            if (CZTSymStart* pStart = pModel->AddStartNode(nUID, strLabel, strDescription, rect, &font))
                ReadCorrelationSet(kind, pStart->m_nCorrelationInit, pStart->m_correlation);
        } else if (strTag == "BreakNode") {
            pModel->AddBreakNode(nUID, strLabel, strDescription, rect, &font);
        } else if (strTag == "ServiceNode" || strTag == "OutboundServiceNode" || strTag == "InboundServiceNode") {
            DOM_Node parent = kind->getParentNode();
            const CString strParent = parent != nullptr && parent->getNodeType() == xercesc::DOMNode::ELEMENT_NODE
                                          ? GetElementTag(static_cast<DOM_Element>(parent))
                                          : CString();
            // The climb ends at ServiceNode, which does not tell the direction of the call; its
            // parent does. A ServiceNode below neither of the two known parents is taken as a
            // synchronous call.
            int nKind = CZTSymServiceCall::kCallSync;
            if (strParent == "OutboundServiceNode") {
                CString strSync = GetAttribString(static_cast<DOM_Element>(parent), "IsSync");
                strSync.Trim();
                // An outbound node needs IsSync "true" to become synchronous; a missing or
                // different value gives kCallOutbound.
                nKind = strSync.CompareNoCase("true") == 0 ? CZTSymServiceCall::kCallSync
                                                           : CZTSymServiceCall::kCallOutbound;
            } else if (strParent == "InboundServiceNode") {
                nKind = CZTSymServiceCall::kCallInbound;
            }
            // The array is passed by position: object name, verb and reference name for Reg, then
            // the same three for Cmp. AddServiceCallNode gets no tags, so the order here must not
            // change on its own.
            const CString busObj[6] = {TextAt(kind, "RegBusObjName", true),    TextAt(kind, "RegBusObjVerb", true),
                                       TextAt(kind, "RegBusObjRefName", true), TextAt(kind, "CmpBusObjName", true),
                                       TextAt(kind, "CmpBusObjVerb", true),    TextAt(kind, "CmpBusObjRefName", true)};
            DOM_Element wait = LocateElement(kind, "WaitTimeOut", false);
            CZTSymServiceCall* pCall =
                pModel->AddServiceCallNode(nUID, strLabel, strDescription, rect, &font, nKind, busObj,
                                           wait != nullptr ? GetElementValueString(wait) : CString(),
                                           wait != nullptr ? GetAttribString(wait, "Type") : CString());
            if (pCall != nullptr)
                ReadCorrelationSet(kind, pCall->m_nCorrelationInit, pCall->m_correlation);
        } else if (strTag == "SubDiagramNode") {
            pModel->AddSubdiagramNode(nUID, strLabel, strDescription, rect, &font);
        } else if (strTag == "IteratorNode") {
            // Also passed by position, in the order in which WriteNode writes the five texts.
            const CString texts[5] = {TextAt(kind, "IteratorVariable", true), TextAt(kind, "ThruThisObject", true),
                                      TextAt(kind, "Start", true), TextAt(kind, "Condition", true),
                                      TextAt(kind, "Increment", true)};
            pModel->AddIteratorNode(nUID, strLabel, strDescription, rect, &font, GetAttribString(kind, "Type"), texts);
        }
    }
}

// Puts each link together from up to three places: the points, font and probe from its layout
// entry, the kind, label and condition from the model section, and the ends from whichever of the
// two knows them. Links into decisions come from the layout alone.
void CZTTemplateDOM::ReadLinksGUI(DOM_Element layout, CFlowwrightModel* pModel)
{
    DOM_Element linksGUI = LocateElement(layout, "LinksGUI", true);
    for (DOM_Element linkGUI = FirstChildElement(linksGUI); linkGUI != nullptr; linkGUI = NextSiblingElement(linkGUI)) {
        DOM_Element nodeLink = LocateElement(linkGUI, "NodeLinkGUI", true);
        if (nodeLink == nullptr)
            continue;
        LinkArgs args;
        DOM_Element coords = LocateElement(linkGUI, "GUICoords", true);
        for (DOM_Element p = FirstChildElement(coords); p != nullptr; p = NextSiblingElement(p))
            args.points.emplace_back(GetAttribInt(p, "X"), GetAttribInt(p, "Y"));
        args.bOrthogonal = GetAttribString(linkGUI, "IsOrthogonal") == "Yes";
        // The probe.
        long nProbeLink = -1;
        // -1 stands for no probe here, the same value that WriteLinkGUI reads as not given out
        // yet.
        long nProbeNode = -1;
        long nProbeTo = -1;
        CString strProbeName;
        std::vector<CString> units;
        if (DOM_Element probe = LocateElement(linkGUI, "BOProbe", false)) {
            strProbeName = GetAttribString(probe, "Name");
            nProbeLink = RefNumber(GetAttribString(probe, "LinkID"));
            nProbeNode = RefNumber(GetAttribString(probe, "ActionID"));
            nProbeTo = RefNumber(GetAttribString(probe, "To"));
            for (DOM_Element u = FirstChildElement(probe); u != nullptr; u = NextSiblingElement(u)) {
                if (GetElementTag(u) != "BOUnit")
                    continue;
                CString strUnit = GetElementValueString(u);
                strUnit.Trim();
                // Blank units are dropped, so a probe may come back with fewer units than the file
                // lists, or with none.
                if (!strUnit.IsEmpty())
                    units.push_back(strUnit);
            }
        }
        CDiagramFont diagramFont;
        ReadGUIFont(nodeLink, diagramFont);
        const CODFont font = ToKitFont(diagramFont);
        // args borrows the font, which lives until the end of this pass of the loop. The Add calls
        // below are made within that time.
        args.pFont = &font;

        CString strKind;
        CString strCondition;
        DOM_Element connect = nullptr;
        // Marks a link into a decision. It is always a normal transition and has no condition,
        // because the conditions belong to the branches behind the decision.
        if (DOM_Element decisionLink = LocateElement(linkGUI, "DecisionLink", false)) {
            args.nUID = RefNumber(GetAttribString(decisionLink, "UniqID"));
            args.strLabel = TextAt(decisionLink, "Label", true);
            args.strDescription = TextAt(decisionLink, "Desc", true);
            connect = LocateElement(linkGUI, "Connect", true);
            strKind = "TransitionLink";
        } else {
            DOM_Element activity = ResolveModelElement(nodeLink, args.nUID, args.strLabel, args.strDescription);
            // For links the kind is two levels above the description: first Link, which also holds
            // the ends, and then the element whose tag is the kind.
            DOM_Node linkNode = activity != nullptr ? activity->getParentNode() : nullptr;
            DOM_Node kindNode = linkNode != nullptr ? linkNode->getParentNode() : nullptr;
            if (kindNode == nullptr || kindNode->getNodeType() != xercesc::DOMNode::ELEMENT_NODE) {
                AfxMessageBoxF(MB_OK, LoadModelString(IDS_LAYOUT_UNRESOLVED).GetString(),
                               GetAttribString(nodeLink, "UniqIDRef").GetString());
                continue;
            }
            auto kind = static_cast<DOM_Element>(kindNode);
            strKind = GetElementTag(kind);
            // The layout's own ends go first. For a link 11 from decision D to B, the model
            // section says that it runs from the predecessor A to B, while the layout says D to B,
            // which is what the editor has to draw. Links without a decision have no Connect in
            // the layout and use the one in the model section.
            connect = LocateElement(linkGUI, "Connect", false);
            if (connect == nullptr)
                connect = LocateElement(static_cast<DOM_Element>(linkNode), "Connect", true);
            if (strKind == "TransitionLink")
                strCondition = TextAt(kind, "GuardCondition", true);
            else if (strKind == "ExceptionLink")
                strCondition = ExceptionFromXML(TextAt(kind, "ExceptionName", true));
        }
        if (connect != nullptr) {
            args.nFromUID = RefNumber(GetAttribString(connect, "From"));
            args.nToUID = RefNumber(GetAttribString(connect, "To"));
        }
        // For a link with a probe the model section names the generated action as its end, and no
        // symbol is made for that action. The real target from the BOProbe element has to replace
        // it before the link is added.
        if (nProbeTo != -1)
            args.nToUID = nProbeTo;
        CZTLinkTransition* pTransition = nullptr;
        if (strKind == "TransitionLink" || strKind == "ExceptionLink")
            pTransition = pModel->AddTransitionLink(args, strKind == "TransitionLink", strCondition, units, nProbeLink,
                                                    nProbeNode);
        else if (strKind == "MessageLink")
            pModel->AddServiceLink(args);
        // What follows needs the finished transition, as the probe's property and attribute are
        // set on the link object itself. Service links leave pTransition null and stop here.
        if (pTransition == nullptr || !pTransition->HasBOProbe())
            continue;
        CString strProperty;
        strProperty.Format("GUIProperties/BOProbeProperties/GUIProperty:Name=%s", strProbeName.GetString());
        DOM_Element property = LocateElement(layout, strProperty, false);
        CGUIProperty* pProperty = property != nullptr ? ParseGUIProperty(property) : nullptr;
        // When the layout has no property of that name, or it cannot be parsed, the link makes a
        // new one, so the probe does not end up without a property.
        pTransition->SetBOProbeProperty(pProperty != nullptr ? pProperty : pTransition->CreateBOProbeProperty());
        // "BOProbe." and the link's name is a probe of the whole object.
        const int nDot = strProbeName.ReverseFind('.');
        // The link's current name is compared, so this test has to wait until the link exists. A
        // whole-object probe gets an empty attribute; otherwise the part after the last dot is the
        // attribute, so that "BOProbe.X.Total" gives "Total". A name without a dot is used whole.
        if (strProbeName == "BOProbe." + pTransition->GetName())
            pTransition->SetBOProbeAttribute(CString());
        else
            pTransition->SetBOProbeAttribute(nDot > 0 ? strProbeName.Mid(nDot + 1) : strProbeName);
    }
}

// Free texts have no UID and no counterpart in the model section, so they are rebuilt from the
// layout alone and play no part in RegisterAllUIDs.
void CZTTemplateDOM::ReadTexts(DOM_Element layout, CFlowwrightModel* pModel)
{
    DOM_Element texts = LocateElement(layout, "Texts", true);
    for (DOM_Element text = FirstChildElement(texts); text != nullptr; text = NextSiblingElement(text)) {
        const CString strText = TextAt(text, "TextValue", true);
        const CRect rect = ReadCoord2(*this, text);
        CDiagramFont diagramFont;
        ReadGUIFont(text, diagramFont);
        const CODFont font = ToKitFont(diagramFont);
        pModel->AddText(strText, rect, &font);
    }
}

// Tells the generator which UIDs the opened document uses, so that NextID does not hand one of
// them out again. The UIDs are added to what uniqID already holds; it is not reset here. All
// scenarios share the one generator, so a UID must be unique in the whole document and not just in
// its diagram.
void CZTTemplateDOM::RegisterAllUIDs(CZTUniqID& uniqID)
{
    // Every element of the tag below element, in document order (without
    // recursion: a file may nest deeply).
    auto registerBelow = [&](DOM_Element element, const char* pszTag) {
        std::vector<DOM_Element> stack;
        auto pushChildren = [&](DOM_Element parent) {
            const size_t nFirst = stack.size();
            for (DOM_Element p = FirstChildElement(parent); p != nullptr; p = NextSiblingElement(p))
                stack.push_back(p);
            std::reverse(stack.begin() + static_cast<std::ptrdiff_t>(nFirst), stack.end());
        };
        pushChildren(element);
        while (!stack.empty()) {
            DOM_Element p = stack.back();
            stack.pop_back();
            if (GetElementTag(p) == pszTag) {
                const CString strID = GetAttribString(p, "UniqID");
                // The first character is skipped and the rest is read as the number: "_17"
                // registers 17. An id of one character or less gives 0, which Register refuses. A
                // refused or repeated UID leads to a message from Register, and the walk goes on
                // with the next element.
                uniqID.Register(strID.GetLength() > 1 ? std::strtol(strID.GetString() + 1, nullptr, 10) : 0);
            }
            pushChildren(p);
        }
    };
    CStringArray scenarios;
    GetScenarioNames(scenarios);
    for (INT_PTR i = 0; i < scenarios.GetSize(); ++i) {
        CStringArray diagrams;
        GetDiagramNames(scenarios[i], diagrams);
        for (INT_PTR j = 0; j < diagrams.GetSize(); ++j) {
            const CDiagramPath path(diagrams[j]);
            DOM_Element diagram = LocateDiagram(path, true);
            DOM_Element body = diagram != nullptr ? LocateElement(diagram, "DiagramBody", true) : nullptr;
            if (body != nullptr) {
                registerBelow(LocateElement(body, "Nodes", true), "ModelActivityElement");
                registerBelow(LocateElement(body, "Links", true), "ModelActivityElement");
            }
            // Decisions and the links into them have their UIDs in the layout alone, so a walk of
            // the model section would miss them and NextID could give them out again. Other layout
            // entries merely refer to UIDs registered above and must not be counted, or Register
            // would report them as in use.
            if (DOM_Element layout = LocateGUIDiagram(path, false)) {
                registerBelow(LocateElement(layout, "NodesGUI", false), "DecisionNode");
                registerBelow(LocateElement(layout, "LinksGUI", false), "DecisionLink");
            }
        }
    }
}

} // namespace flowwright
