/*
 * Builds the XML in two stages that share two collections. The walk over the windows writes
 * GUIBody and, on the way, files the BaseAttr of each attribute with code under its path and lists
 * the VerbAttr elements; building DLMInfo then numbers the diagram's nodes and writes those
 * numbers back into the collected elements. So the walk has to run first, although DLMInfo stands
 * before GUIBody in the document. A second conversion works on the same document and replaces the
 * sections in place.
 */
#include <mapwrightclassicconvert/ccnvmapdom.h>

#include <mapwrightclassicmodel/cdataflow.h>
#include <mapwrightclassicmodel/cnativemapmodel.h>
#include <mapwrightclassicmodel/cobjtmp.h>
#include <mapwrightclassicmodel/codecheck.h>
#include <mapwrightclassicmodel/cverbdesc.h>

#include <srvlink/crzorrisantmap.h>

#include <xercesc/dom/DOM.hpp>

namespace mapwrightclassic {

using xercesc::DOMElement;
using xercesc::DOMNode;

// Fills the members that come from the server's map; title, model, callbacks and selection stay as
// the caller set them. Calling it again replaces both parameter lists instead of adding to them.
void ConversionInput::TakeNativeMap(const srvlink::CRZOrrisantMap& map)
{
    mapName = map.GetZTMapName();
    mapVersion = map.GetZTMapVersion();
    methodName = map.GetZTMethodName();
    // The arrays hold untyped CObject pointers, so the cast relies on each element being a
    // CRZParameter. The business object's name becomes the parameter's type.
    auto take = [](const CObArray& from, std::vector<Parameter>& to) {
        to.clear();
        for (INT_PTR i = 0; i < from.GetSize(); ++i) {
            const auto* p = static_cast<const srvlink::CRZOrrisantMap::CRZParameter*>(from[i]);
            to.push_back({p->m_strName, p->m_lNumber, p->m_strBOName, p->m_strBOVersion});
        }
    };
    take(map.GetInputs(), inputs);
    take(map.GetOutputs(), outputs);
}

CCnvMapDOM::CCnvMapDOM() = default;
CCnvMapDOM::~CCnvMapDOM() = default;

// The tag follows from the kind alone; OpNone and kinds without a case give OpCustom. AddOperation
// may still drop the element it names when the number of sources does not suit the kind.
const char* CCnvMapDOM::GetOperationTag(LONG nKind)
{
    switch (nKind) {
    case OpCopy: return "OpCopy";
    case OpJoin: return "OpJoin";
    case OpSplit: return "OpSplit";
    case OpSubmap: return "OpSubMap";
    default: return "OpCustom";
    }
}

CString CCnvMapDOM::StripIndexSuffix(const CString& path)
{
    // Cuts one index and only at the very end: "ObjOut.Lines[0]" gives "ObjOut.Lines", while
    // "ObjOut.Lines[0].Amount" and "ObjOut.Lines[1]" come back unchanged.
    return path.Right(3) == "[0]" ? path.Left(path.GetLength() - 3) : path;
}

CString CCnvMapDOM::TempVarDeclaration(const CString& type, const CString& name)
{
    // The match is exact and by case; another type gets no initial value. "String" and "a" give
    // "String a=null;", "Date" and "d" give "Date d;", each with its line end.
    const char* pszInit = type == "String" ? "=null" : type == "int" ? "=0" : type == "float" ? "=(float)0.0" : "";
    CString line;
    line.Format("%s %s%s;\n", type.GetString(), name.GetString(), pszInit);
    return line;
}

DOM_Element CCnvMapDOM::NewElement(const char* pszTag)
{
    // The element belongs to the document but has no parent yet: the caller has to append it, or
    // release it if it is not used.
    return m_doc->createElement(CStringToDOMString(pszTag).c_str());
}

// In place of a child of that tag when there is one, else appended.
void CCnvMapDOM::InsertOrReplace(DOM_Element parent, DOM_Element child, const char* pszTag)
{
    // replaceChild keeps the position among the siblings, which is what holds the section order on
    // a second conversion. It only detaches the old element, hence the release; pointers into the
    // old section are invalid afterwards.
    if (DOMNode* pOld = LocateElement(parent, pszTag, false)) {
        parent->replaceChild(child, pOld);
        pOld->release();
        return;
    }
    AppendChild(parent, child);
}

bool CCnvMapDOM::ConvertMap(const ConversionInput& in)
{
    // Only the first conversion makes a document. Later ones keep it, and with it what the header
    // already holds, such as its creation time. The length leaves out the literal's closing null,
    // which is not part of the XML.
    if (!m_doc) {
        static const char kEmpty[] = "<?xml version=\"1.0\"?><NativeMap/>";
        DOM_Document doc = GetDOMDocumentFromBuffer(reinterpret_cast<const unsigned char*>(kEmpty),
                                                    static_cast<int>(sizeof kEmpty - 1), false);
        SetDOMDocument(&doc);
    }
    DOM_Element root = m_doc->getDocumentElement();
    SetAttribute(root, "Name", in.title.GetString());
    SetAttribute(root, "Version", "2.0.0");
    SetAttribute(root, "FormatVersion", "1.0.0");
    SaveHeader();

    // GUIBody first: the diagram in DLMInfo uses what its walk collects.
    ActionMap actions;
    VerbList verbs;
    DOM_Element body = NewElement("GUIBody");
    SetGUIBody(in, body, actions, verbs);
    DOM_Element dlm = NewElement("DLMInfo");
    SetDLMInfo(in, dlm, actions, verbs);
    // Both sections are complete before either enters the root. On a first conversion these calls
    // append, so DLMInfo must come before GUIBody here; on a later one each takes the place of its
    // predecessor.
    InsertOrReplace(root, dlm, "DLMInfo");
    InsertOrReplace(root, body, "GUIBody");
    // The model is dereferenced here and in both sections without a test, so pModel must be set
    // before the call.
    UpdateMessages(root, in.pModel->m_strMessages);
    SetModified(true);
    return true;
}

// --- GUIBody ---

void CCnvMapDOM::SetGUIBody(const ConversionInput& in, DOM_Element body, ActionMap& actions, VerbList& verbs)
{
    DOM_Element objs = AddElement(body, "GUIBusObjs");
    DOM_Element ops = AddElement(body, "GUIOperations");
    CNativeMapModel& model = *in.pModel;
    // The index is also what windowRect is asked with, so a caller's rectangles have to follow the
    // order of m_windows.
    for (size_t i = 0; i < model.m_windows.size(); ++i) {
        const CBusObjWindowData& w = *model.m_windows[i];
        CObjMapBODef& def = *w.m_pDef;
        DOM_Element obj = AddElement(objs, "GUIBusObj");
        SetAttribute(obj, "VarName", def.GetVarName().GetString());
        SetAttribute(obj, "Index", static_cast<int>(def.m_nNumber));
        SetAttribute(obj, "BOType", def.GetName().GetString());
        SetAttribute(obj, "Version", def.version().GetString());
        DOM_Element role = AddElement(obj, "RoleType");
        // A source window's attributes are not walked: it yields no operations of its own. Any
        // role other than source and destination is written as a temporary one.
        if (def.GetRole() == SlotSource) {
            AddElement(role, "RoleIn");
        } else if (def.GetRole() == SlotDestination) {
            DOM_Element verbAttrs = AddElement(AddElement(role, "RoleOut"), "VerbAttrs");
            AddBusObjAttrs(in, def, nullptr, ops, actions, verbAttrs, def.GetVarName(), verbs);
        } else {
            DOM_Element tmpAttrs = AddElement(AddElement(role, "RoleTmp"), "TmpVarAttrs");
            AddBusObjAttrs(in, def, tmpAttrs, ops, actions, nullptr, CString(), verbs);
        }
        // The rectangle is stored as two corners: left and top first, right and bottom second.
        const CRect r = in.windowRect ? in.windowRect(i) : CRect(w.m_left, w.m_top, w.m_right, w.m_bottom);
        DOM_Element coords = AddElement(obj, "GUICoord2");
        DOM_Element a = AddElement(coords, "GUICoord");
        SetAttribute(a, "X", static_cast<int>(r.left));
        SetAttribute(a, "Y", static_cast<int>(r.top));
        DOM_Element b = AddElement(coords, "GUICoord");
        SetAttribute(b, "X", static_cast<int>(r.right));
        SetAttribute(b, "Y", static_cast<int>(r.bottom));
    }
    // A link's operation is written here only when its destination has
    // neither code nor comment (the walk wrote the others).
    for (const CDataFlow* pFlow : model.m_links) {
        // Such an operation is not entered in the action map, so it gets no diagram node and keeps
        // reference 0 and order 0. The link's source counts only if the destination lists no
        // inputs itself.
        const CObjMapBODefAttr* pDst = pFlow->m_pDest;
        if (pDst != nullptr && pDst->GetCode().IsEmpty() && pDst->m_strComments.IsEmpty())
            AddOperation(*pDst, pFlow->m_pSource, ops);
    }
}

void CCnvMapDOM::AddBusObjAttrs(const ConversionInput& in, CObjMapBODef& def, DOM_Element tmpParent, DOM_Element ops,
                                ActionMap& actions, DOM_Element verbAttrs, const CString& path, VerbList& verbs)
{
    // A temporary window passes no verbAttrs, so it never gets verb elements. For a destination
    // the test runs again at each nested definition, with the path grown to that level.
    if (def.GetRole() == SlotDestination && verbAttrs != nullptr) {
        // The model keys a verb description by the verb row's path (the
        // definition's variable path); a type name matches too.
        for (const CVerbDesc* pVerb : in.pModel->m_verbs) {
            // Either key will do: for type "Out" under the variable "ObjOut", a description filed
            // under "Out" or under "ObjOut" matches. The first match ends the search, so a
            // definition gets at most one VerbAttr.
            if (pVerb->m_strType != def.GetName() && pVerb->m_strType != path)
                continue;
            DOM_Element verb = AddElement(verbAttrs, "VerbAttr");
            // Number 0 stands until AddDiagramNode puts the node's number in.
            SetAttribute(verb, "UniqIDRef", UID2XMLID(0, CString()).GetString());
            // Comment carries the type name for the time being. GenerateMapDiagram reads it back
            // to find the verb description again and then overwrites it with the description's
            // comment.
            AddElement(verb, "Comment", def.GetName().GetString());
            AddElement(verb, "Path", path.GetString());
            verbs.push_back(verb);
            break;
        }
    }
    for (INT_PTR i = 0; i < def.GetAttrCount(); ++i) {
        CObjMapBODefAttr& attr = *def.GetAttr(i);
        if (tmpParent != nullptr) {
            DOM_Element t = AddElement(tmpParent, "TmpVarAttr");
            SetAttribute(t, "Name", attr.GetName().GetString());
            SetAttribute(t, "Index", static_cast<int>(i));
            SetAttribute(t, "AttrType", attr.IattrType().GetString());
        }
        // A comment alone is enough for an operation, but only an attribute with code is entered
        // in the map and so can get a node. The key must be built with the same GetPath arguments
        // as the lookup in GenerateMapDiagram.
        if (!attr.GetCode().IsEmpty() || !attr.m_strComments.IsEmpty()) {
            DOM_Element base = AddOperation(attr, nullptr, ops);
            if (!attr.GetCode().IsEmpty())
                actions[attr.GetPath(false, false)] = base;
        }
        // Descends after the attribute itself is written, so operations stand depth first. No
        // tmpParent is passed on: TmpVarAttr elements are written for a temporary window's top
        // level only. The path grows without indexes, as in "ObjOut.Lines".
        if (attr.m_pChildDef != nullptr)
            AddBusObjAttrs(in, *attr.m_pChildDef, nullptr, ops, actions, verbAttrs, path + "." + attr.GetName(), verbs);
    }
}

void CCnvMapDOM::AddBOPath(DOM_Element parent, const CObjMapBODefAttr& attr)
{
    const bool bBusObj = attr.m_pChildDef != nullptr;
    // Anything but exactly "1" counts as multiple, an empty cardinality included. It matters only
    // for an attribute with a child definition, and that test also goes before the one for
    // temporary variables.
    const bool bMultiple = attr.m_strCardinality != "1";
    const bool bTemp = attr.m_pOwner != nullptr && attr.m_pOwner->GetRole() == SlotTemporary;
    DOM_Element p = AddElement(parent, "BOPath");
    SetAttribute(p, "AttrType", const_cast<CObjMapBODefAttr&>(attr).IattrType().GetString());
    SetAttribute(p, "AttrClass",
                 bBusObj ? (bMultiple ? "TypeBOMultiple" : "TypeBOSingle")
                 : bTemp ? "TypeTempVar"
                         : "TypeBasic");
    // The attribute's own trailing index goes, those of its parents stay: a repeated "Lines" is
    // written "ObjOut.Lines", its member "ObjOut.Lines[0].Amount".
    AddElement(p, "Path", StripIndexSuffix(attr.GetPath(true, false)).GetString());
}

DOM_Element CCnvMapDOM::AddOperation(const CObjMapBODefAttr& dst, const CObjMapBODefAttr* pSrc, DOM_Element ops)
{
    DOM_Element base = NewElement("BaseAttr");
    // The zeros here and in UniqIDRef are what an operation without a diagram node keeps;
    // AddDiagramNode overwrites them for the others.
    SetAttribute(base, "DisplayOrder", 0);
    SetAttribute(base, "ExecutionOrder", 0);
    SetAttribute(base, "BusObjVersion",
                 dst.m_strTypeVersion.IsEmpty() ? "<NotKnown>" : dst.m_strTypeVersion.GetString());
    SetAttribute(base, "AutoUpgrade", dst.m_bGenerated != 0);
    SetAttribute(base, "UniqIDRef", UID2XMLID(0, CString()).GetString());
    AddBOPath(AddElement(base, "BOPathDst"), dst);
    DOM_Element srcs = AddElement(base, "BOPathSrcs");
    std::vector<CString> delimiters;
    const LONG kind = dst.m_op.m_nKind;
    // Counts the sources really written. Inputs without a source attribute are passed over, and
    // the choice of element below goes by this count, not by the size of m_inputs.
    int m = 0;
    if (dst.m_inputs.GetSize() > 0) {
        const INT_PTR n = dst.m_inputs.GetSize();
        for (INT_PTR i = 0; i < n; ++i) {
            const auto* pIn = static_cast<const MetaAttr*>(dst.m_inputs[i]);
            if (pIn->m_pSource == nullptr)
                continue;
            AddBOPath(srcs, *pIn->m_pSource);
            ++m;
            if (kind != OpJoin)
                continue;
            // Neighbouring delimiters merge, so n connected inputs give n + 1 texts. The pairs
            // a/x, b/y and c/z become "a", "xb", "yc" and "z".
            if (i == 0)
                delimiters.push_back(pIn->m_strDelim1);
            else
                delimiters.push_back(static_cast<const MetaAttr*>(dst.m_inputs[i - 1])->m_strDelim2 + pIn->m_strDelim1);
            if (i == n - 1)
                delimiters.push_back(pIn->m_strDelim2);
        }
    } else if (pSrc != nullptr) {
        AddBOPath(srcs, *pSrc);
        ++m;
    }
    DOM_Element op = NewElement(GetOperationTag(kind));
    AppendChild(op, base);
    // A join needs two sources or more; split, submap and copy need exactly one; OpNone takes any
    // number and keeps them under OpCustom.
    if (kind == OpJoin && m > 1) {
        DOM_Element d = AddElement(op, "Delimiters");
        for (const CString& text : delimiters)
            AddElement(d, "Delimiter", text.GetString());
    } else if (kind == OpSplit && m == 1) {
        AddElement(op, "SplitIndex", static_cast<int>(dst.m_op.m_nSplitPos));
        // With a source known only from the link there is no input to ask, so the separator is
        // empty.
        const CString sep =
            dst.m_inputs.GetSize() > 0 ? static_cast<const MetaAttr*>(dst.m_inputs[0])->m_strDelim1 : CString();
        AddElement(op, "Separator", sep.GetString());
    } else if (kind == OpSubmap && m == 1) {
        AddElement(op, "SubMapName", dst.m_op.m_strText1.GetString());
        AddElement(op, "SubMapType", dst.m_op.m_strText2.GetString());
        AddElement(op, "SubMapCond", dst.m_op.m_strText3.GetString());
    } else if ((kind == OpCopy && m == 1) || kind == OpNone) {
        // nothing beyond the paths
    } else {
        // Not what its kind needs: a custom operation without sources.
        op->removeChild(base);
        // base was detached just before, because release frees a node together with its children.
        // The same base then moves into the new element.
        op->release();
        op = NewElement("OpCustom");
        AppendChild(op, base);
        // An empty BOPathSrcs takes the place of the filled one. This happens before Comment is
        // appended, so the order of BaseAttr's children stays the same as for the other kinds.
        if (m > 0) {
            base->removeChild(srcs)->release();
            AddElement(base, "BOPathSrcs");
        }
    }
    // The comment closes the BaseAttr, where the map DTD has it (after the
    // paths), so that the document validates.
    AddElement(base, "Comment", dst.m_strComments.GetString());
    // The caller gets the BaseAttr, not the operation element, since that is where the node's
    // number and order are written later.
    AppendChild(ops, op);
    return base;
}

// --- DLMInfo ---

void CCnvMapDOM::SetDLMInfo(const ConversionInput& in, DOM_Element dlm, ActionMap& actions, VerbList& verbs)
{
    SetAttribute(dlm, "Name", in.mapName.GetString());
    SetAttribute(dlm, "Version", in.mapVersion.GetString());
    // Elements are appended as the calls come, so the order of these lines is the order in the
    // document; keep it when adding one.
    AddElement(dlm, "Desc");
    AddElement(dlm, "CreationDate");
    AddElement(dlm, "LastModified");
    AddElement(dlm, "OwnerType", "0");
    AddElement(dlm, "TraceLevel", static_cast<int>(in.pModel->m_nTraceLevel));
    SetAttribute(AddElement(dlm, "IsFrozen"), "Value", "No");
    SetAttribute(AddElement(dlm, "IsCompiled"), "Value", "No");
    AddElement(dlm, "DLMClassPath");
    AddElement(dlm, "ParentName");
    AddElement(dlm, "ParentVersion");
    SetProperties(in, dlm);
    DOM_Element method = AddElement(dlm, "DLMMethod");
    // Method and map share name and version here; the method's own name goes into DLMMethodName.
    SetAttribute(method, "Name", in.mapName.GetString());
    SetAttribute(method, "Version", in.mapVersion.GetString());
    AddElement(method, "DLMMethodName", in.methodName.GetString());
    AddElement(method, "Desc");
    DOM_Element refs = AddElement(method, "DLMParmRefs");
    // All inputs come before the outputs, and each list brings its own numbers.
    for (bool bInput : {true, false})
        for (const ConversionInput::Parameter& p : bInput ? in.inputs : in.outputs)
            AddIOParams(refs, bInput, in.mapName, in.mapVersion, p.name, static_cast<int>(p.number), p.type, p.version);
    DOM_Element model = AddElement(method, "ModelDLMMethod");
    // A diagram left without nodes does not stop the conversion; the result is only kept for
    // DiagramComplete.
    m_bDiagramComplete = GenerateMapDiagram(in, model, actions, verbs);
}

void CCnvMapDOM::SetProperties(const ConversionInput& in, DOM_Element parent)
{
    DOM_Element props = NewElement("Properties");
    AddStringAsProperty(props, in.pModel->m_strImports, "Imports", "\r\n");
    CString level;
    level.Format("%ld", static_cast<long>(in.pModel->m_nValidationLevel));
    AddStringAsProperty(props, level, "DATA_VALIDATION_LEVEL", "\r\n");
    AddStringAsProperty(props, in.pModel->m_bFailOnInvalid != 0 ? "1" : "0", "FAIL_ON_INVALID_DATA", "\r\n");
    InsertOrReplace(parent, props, "Properties");
}

// --- The server diagram ---

bool CCnvMapDOM::GenerateMapDiagram(const ConversionInput& in, DOM_Element model, ActionMap& actions, VerbList& verbs)
{
    DOM_Element diagram = AddElement(model, "Diagram");
    SetAttribute(diagram, "Name", "MapDiagram");
    SetAttribute(diagram, "Version", "1.0.0");
    AddModelStructureElement(diagram, "MapDiagram", CString());
    AddDeclarations(diagram, in.pModel->m_strDeclarations, CString());
    DOM_Element body = AddElement(diagram, "DiagramBody");
    AddModelActivityElement(body, UID2XMLID("-1", CString()), CString(), CString());

    CObArray ordered;
    std::vector<UINT> messages;
    // ordered receives the attributes in the order the actions are to run, and the numbering below
    // follows it. On failure the diagram keeps its structure, declarations and body but has no
    // Nodes or Links.
    if (in.pModel->CheckMappingActions(true, true, &ordered, &messages) != CheckOk) {
        if (in.reportCheck)
            in.reportCheck(messages);
        return false;
    }
    DOM_Element nodes = AddElement(body, "Nodes");
    AddPseudoStateElement(AddElement(nodes, "InitialNode"), "1", "StartNode", CString());
    // n is the last node number given out; the start node has 1.
    int n = 1;
    for (DOM_Element verb : verbs) {
        DOM_Element comment = LocateElement(verb, "Comment", true);
        // Type and path are copied out before the loop, since a match overwrites the Comment they
        // are compared through.
        const CString type = GetElementValueString(comment);
        const CString path = GetElementValueString(LocateElement(verb, "Path", true));
        for (const CVerbDesc* pDesc : in.pModel->m_verbs) {
            if (pDesc->m_strType != type && pDesc->m_strType != path)
                continue;
            SetElementValueString(comment, pDesc->m_strComment);
            // Verb nodes come before the actions and pass order 0, so they use up node numbers but
            // no execution orders.
            AddDiagramNode(nodes, verb, ++n, 0, pDesc->m_strCode, "VerbNode", nullptr);
        }
    }
    int e = 0;
    CString declarations;
    for (INT_PTR i = 0; i < ordered.GetSize(); ++i) {
        const auto* pAttr = static_cast<const CObjMapBODefAttr*>(ordered[i]);
        // The skip also covers the declaration below: with a single action, other temporary
        // variables are not declared.
        if (in.bSingleAction && pAttr != in.pSelected)
            continue;
        // An attribute without code is not in the map and gets no node. A temporary variable among
        // the ordered attributes is declared either way.
        auto it = actions.find(pAttr->GetPath(false, false));
        if (it != actions.end())
            AddDiagramNode(nodes, it->second, ++n, ++e, pAttr->GetCode(), pAttr->GetName(), pAttr);
        if (pAttr->IsKindOf(RUNTIME_CLASS(CObjTmpVar)))
            declarations += TempVarDeclaration(const_cast<CObjMapBODefAttr*>(pAttr)->IattrType(), pAttr->GetName());
    }
    CString number;
    number.Format("%d", ++n);
    AddPseudoStateElement(AddElement(nodes, "SuccessEndNode"), number, "SuccessNode", CString());
    DOM_Element links = AddElement(body, "Links");
    // The nodes form one chain, k to k + 1, and the link numbers go on after the last node: five
    // nodes give links 6 to 9, two nodes give link 3.
    for (int k = 1; k < n; ++k) {
        DOM_Element link = AddElement(links, "TransitionLink");
        CString id, from, to;
        id.Format("%d", n + k);
        from.Format("%d", k);
        to.Format("%d", k + 1);
        AddLinkElement(link, id, CString(), CString(), from, to);
        AddElement(link, "GuardCondition", "");
    }
    SetElementValueString(LocateElement(diagram, "Declaration/Section2", true), declarations);
    SetModelVersion(diagram, "0");
    return true;
}

void CCnvMapDOM::AddDiagramNode(DOM_Element parent, DOM_Element ref, int n, int e, const CString& code,
                                const CString& label, const CObjMapBODefAttr* pAttr)
{
    // Stays false for a verb, which passes no attribute. Otherwise code that was not generated
    // counts as modified, and so does generated code of a kind other than submap in which the
    // scanner finds a submap call.
    bool bUserModified = false;
    if (pAttr != nullptr) {
        bUserModified = pAttr->m_bGenerated == 0;
        if (pAttr->m_op.m_nKind == OpSubmap) {
            // Redirects the local parent, so that the ActionNode made below ends up inside the
            // SubMapNode.
            parent = AddElement(parent, "SubMapNode");
            SetAttribute(parent, "SubMapName", pAttr->m_op.m_strText1.GetString());
            SetAttribute(parent, "SubMapType", pAttr->m_op.m_strText2.GetString());
        } else if (pAttr->m_bGenerated != 0) {
            CSubmapScanner scanner(pAttr->GetCode());
            CString name;
            if (!scanner.GetNextSubmap(name).IsEmpty())
                bUserModified = true;
        }
    }
    DOM_Element action = AddElement(parent, "ActionNode");
    CString number;
    number.Format("%d", n);
    AddProcessStepElement(action, number, label, CString(), bUserModified);
    AddElement(action, "CodeFragment", code.GetString());
    // This ties the GUIBody element to its node: number 2 is written as "_2".
    SetAttribute(ref, "UniqIDRef", UID2XMLID(n, CString()).GetString());
    if (e > 0) {
        SetAttribute(ref, "ExecutionOrder", e);
        SetAttribute(ref, "DisplayOrder", e);
    }
}

} // namespace mapwrightclassic
