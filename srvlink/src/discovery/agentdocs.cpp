// The agent properties document and the object tree document: reading
// properties and nodes, writing actual values back.
#include <srvlink2/agentproperty.h>

#include "discovery_p.h"

#include <xercesc/dom/DOM.hpp>

#include <utility>
#include <vector>

using namespace xercesc;

namespace srvlink2 {

using namespace discovery;

namespace {

using ElementList = CArray<DOM_Element, DOM_Element>;

// The attributes every reader takes.
void ReadAttributes(DOM_Element e, AgentProperty& p)
{
    p.m_strName = Attr(e, "Name");
    if (HasAttr(e, "description"))
        p.m_strDescription = Attr(e, "description");
    p.m_bIsHidden = Attr(e, "isHidden") == "Yes";
    p.m_bIsReadOnly = Attr(e, "isReadOnly") == "Yes";
    p.m_bIsRequired = Attr(e, "isRequired") == "Yes";
    p.m_bIsMultiple = Attr(e, "isMultiple") == "Yes";
    p.m_strCardinality = Attr(e, "cardinality");
}

void ReadValidType(DOM_Element e, AgentProperty& p)
{
    ElementList types;
    DescendantElements(e, "ValidType", types);
    for (INT_PTR i = 0; i < types.GetSize(); ++i)
        p.m_strValidType = ElementText(types[i]);
}

void ReadTexts(DOM_Node under, const char* pszTag, CStringArray& into)
{
    ElementList found;
    DescendantElements(under, pszTag, found);
    for (INT_PTR i = 0; i < found.GetSize(); ++i)
        into.Add(ElementText(found[i]));
}

void ReadConditions(DOM_Element e, AgentProperty& p)
{
    ElementList deps;
    DescendantElements(e, "Dependencies", deps);
    for (INT_PTR i = 0; i < deps.GetSize(); ++i) {
        auto* c = new CompleteCondition;
        p.m_conditions.Add(c);
        ElementList inputs;
        DescendantElements(deps[i], "InputCondition", inputs);
        for (INT_PTR j = 0; j < inputs.GetSize(); ++j) {
            auto* in = new InputCondition;
            in->m_bIsDynamic = Attr(inputs[j], "isDynamic") == "Yes";
            in->m_strOperatorType = Attr(inputs[j], "operatorType");
            in->m_strSpecificValue = Attr(inputs[j], "specificValue");
            in->m_strSpecificValueType = Attr(inputs[j], "specificValueType");
            c->m_inputs.Add(in);
        }
        ElementList dependents;
        DescendantElements(deps[i], "DependentCondition", dependents);
        for (INT_PTR j = 0; j < dependents.GetSize(); ++j) {
            auto* dep = new DependentCondition;
            dep->m_strName = Attr(dependents[j], "name");
            dep->m_bIsDynamic = Attr(dependents[j], "isDynamic") == "Yes";
            dep->m_strOperatorType = Attr(dependents[j], "operatorType");
            dep->m_strSpecificValue = Attr(dependents[j], "specificValue");
            dep->m_strSpecificValueType = Attr(dependents[j], "specificValueType");
            c->m_dependents.Add(dep);
        }
    }
}

// Appends one ActualValues child per value to a property element; with
// replace, the element's ActualValues children go first.
void WriteValues(DOM_Element e, const AgentProperty& p, bool replace)
{
    if (replace) {
        ElementList old;
        ChildElements(e, "ActualValues", old);
        for (INT_PTR i = 0; i < old.GetSize(); ++i)
            e->removeChild(old[i])->release();
    }
    DOMDocument* doc = e->getOwnerDocument();
    const DOMString tag = ZTDOMDocBase::CStringToDOMString("ActualValues");
    for (INT_PTR i = 0; i < p.m_actualValues.GetSize(); ++i) {
        DOMElement* value = doc->createElement(tag.c_str());
        const DOMString text = ZTDOMDocBase::CStringToDOMString(p.m_actualValues[i]);
        value->appendChild(doc->createTextNode(text.c_str()));
        e->appendChild(value);
    }
}

} // namespace

DOM_Element FindAgentPropertyElement(DOM_Element list, const CString& name)
{
    ElementList props;
    DescendantElements(list, "Property", props);
    for (INT_PTR i = 0; i < props.GetSize(); ++i)
        if (HasAttr(props[i], "Name") && Attr(props[i], "Name").Compare(name) == 0)
            return props[i];
    return nullptr;
}

// --- CPXKAgentDOM ---

void CPXKAgentDOM::Populate(DOM_Element root, AgentPropArray* pProps)
{
    if (root == nullptr || pProps == nullptr)
        return;
    ElementList props;
    DescendantElements(root, "Property", props);
    for (INT_PTR i = 0; i < props.GetSize(); ++i) {
        DOM_Element e = props[i];
        auto* p = new AgentProperty;
        ReadAttributes(e, *p);
        ReadValidType(e, *p);
        ElementList valid;
        DescendantElements(e, "ValidValues", valid);
        for (INT_PTR j = 0; j < valid.GetSize(); ++j) {
            ReadTexts(valid[j], "Value", p->m_validValues);
            ReadTexts(valid[j], "DefaultValue", p->m_defaultValues);
        }
        ReadTexts(e, "ActualValues", p->m_actualValues);
        ReadConditions(e, *p);
        pProps->Add(p);
    }
}

CString CPXKAgentDOM::AddValues(DOM_Element root, AgentPropArray& props)
{
    // The values go back where the properties were read from: the first
    // property list below root, nested lists and properties included.
    DOM_Element list = FirstDescendant(root, "AgentProperties");
    if (list != nullptr) {
        for (INT_PTR i = 0; i < props.GetSize(); ++i) {
            const AgentProperty* p = props[i];
            if (p->m_bExcluded)
                continue;
            if (DOM_Element e = FindAgentPropertyElement(list, p->m_strName))
                WriteValues(e, *p, true);
        }
        SetModified();
    }
    CString text;
    PrintDocumentToString(text, true);
    return text;
}

// --- CPXKTreeDOM ---

void CPXKTreeDOM::Populate(DOM_Node first, CArray<TreeNode*, TreeNode*>* pNodes)
{
    if (pNodes == nullptr)
        return;
    // Each pending level: the next sibling to read and the array it goes to.
    // Kept on the heap, so an agent's deep tree cannot exhaust the stack.
    std::vector<std::pair<DOM_Node, CArray<TreeNode*, TreeNode*>*>> pending{{first, pNodes}};
    while (!pending.empty()) {
        auto& [node, into] = pending.back();
        if (node == nullptr) {
            pending.pop_back();
            continue;
        }
        DOM_Node current = node;
        CArray<TreeNode*, TreeNode*>* target = into;
        node = node->getNextSibling();
        if (current->getNodeType() != DOMNode::ELEMENT_NODE)
            continue;
        auto* e = static_cast<DOMElement*>(current);
        auto* n = new TreeNode;
        n->m_strName = Attr(e, "name");
        n->m_strDescription = Attr(e, "description");
        n->m_bIsGeneratable = Attr(e, "isGeneratable") == "Yes" ? 1 : 0;
        n->m_bIsExpandable = Attr(e, "isExpandable") == "Yes" ? 1 : 0;
        n->m_nPolymorphicNature = std::atoi(Attr(e, "polymorphicNature"));
        target->Add(n);
        if (e->getFirstChild() != nullptr)
            pending.emplace_back(e->getFirstChild(), &n->m_children);
    }
}

// --- CPXKListenerDOM ---

void CPXKListenerDOM::Populate(DOM_Element root, AgentPropArray* pProps)
{
    if (root == nullptr || pProps == nullptr)
        return;
    DOMNodeList* list = root->getElementsByTagName(u"Property");
    Populate(*list, *pProps, 0);
}

void CPXKListenerDOM::Populate(const DOM_NodeList& properties, AgentPropArray& props, int bApplied)
{
    props.DeleteRecursive();
    for (XMLSize_t i = 0; i < properties.getLength(); ++i) {
        DOMNode* node = properties.item(i);
        if (node->getNodeType() != DOMNode::ELEMENT_NODE)
            continue;
        auto* e = static_cast<DOMElement*>(node);
        auto* p = new AgentProperty;
        ReadAttributes(e, *p);
        ReadValidType(e, *p);
        DOM_Element valid = FirstDescendant(e, "ValidValues");
        ReadTexts(valid, "Value", p->m_validValues);
        if (bApplied) {
            DOMNodeList* values = e->getElementsByTagName(u"ActualValues");
            PopulateAppliedValues(p, *values, 1);
        } else if (valid != nullptr) {
            DOMNodeList* values = valid->getElementsByTagName(u"DefaultValue");
            PopulateAppliedValues(p, *values, 0);
        }
        ReadConditions(e, *p);
        props.Add(p);
    }
}

void CPXKListenerDOM::PopulateAppliedValues(AgentProperty* pProp, const DOM_NodeList& values, int bApplied)
{
    if (pProp == nullptr)
        return;
    for (XMLSize_t i = 0; i < values.getLength(); ++i) {
        DOMNode* node = values.item(i);
        if (node->getNodeType() != DOMNode::ELEMENT_NODE)
            continue;
        const CString text = ElementText(static_cast<DOMElement*>(node));
        (bApplied ? pProp->m_actualValues : pProp->m_defaultValues).Add(text);
    }
}

CString CPXKListenerDOM::AddValues(DOM_Element& root, AgentPropArray& props, CString prefix)
{
    if (root != nullptr) {
        // The list the prefix names below root, else root itself (the
        // properties were read from anywhere below it).
        prefix.Trim('/');
        DOM_Element list = prefix.IsEmpty() ? nullptr : LocateElement(root, prefix, false);
        if (list == nullptr)
            list = root;
        // The values the agent sent in the document stay: the tool's go
        // after them.
        for (INT_PTR i = 0; i < props.GetSize(); ++i) {
            const AgentProperty* p = props[i];
            if (DOM_Element e = FindAgentPropertyElement(list, p->m_strName))
                WriteValues(e, *p, false);
        }
        SetModified();
    }
    CString text;
    PrintDocumentToString(text, false);
    return text;
}

} // namespace srvlink2
