// The earlier generation's connector property template files: a tree of
// elements outside the properties, read validating against the document type
// the file carries and written with it.
#include <srvlink2/qvproperty.h>

#include <afx/cfile.h>

#include <xercesc/dom/DOM.hpp>
#include <xercesc/framework/LocalFileInputSource.hpp>
#include <xercesc/util/XMLException.hpp>

#include <cstdlib>
#include <unistd.h>

using namespace xercesc;

namespace srvlink2 {

namespace {

using _S_LElem = QvProperty::_S_LElem;
using _S_LElemArray = QvProperty::_S_LElemArray;

bool IsNamed(DOM_Node node, const char* pszName)
{
    return node != nullptr && node->getNodeType() == DOMNode::ELEMENT_NODE &&
           ZTDOMDocBase::DOMToCString(node->getNodeName()).CompareNoCase(pszName) == 0;
}

CString Attribute(DOM_Node node, const char* pszName)
{
    const DOMString name = ZTDOMDocBase::CStringToDOMString(pszName);
    const XMLCh* value = static_cast<DOMElement*>(node)->getAttribute(name.c_str());
    return value != nullptr ? ZTDOMDocBase::DOMToCString(value) : CString();
}

bool AttributeFlag(DOM_Node node, const char* pszName)
{
    return Attribute(node, pszName).CompareNoCase("true") == 0;
}

void SetAttribute(DOM_Element element, const char* pszName, const CString& strValue)
{
    const DOMString name = ZTDOMDocBase::CStringToDOMString(pszName);
    const DOMString value = ZTDOMDocBase::CStringToDOMString(strValue);
    element->setAttribute(name.c_str(), value.c_str());
}

// The first child element of that name, or null.
DOM_Node FirstChild(DOM_Node node, const char* pszName)
{
    for (DOM_Node child = node->getFirstChild(); child != nullptr; child = child->getNextSibling())
        if (IsNamed(child, pszName))
            return child;
    return nullptr;
}

// A "Value" text of an Integer property "a-b" stands for every integer from
// a to b (an empty a is 0); every other text for itself.
void AddValidValue(QvProperty& property, const CString& strText)
{
    const int dash = strText.Find('-');
    if (property.GetType() != QV_TYPE_INTEGER || dash < 0) {
        property.GetValidValues().Add(strText);
        return;
    }
    const int first = std::atoi(strText.Left(dash));
    const int last = std::atoi(strText.Mid(dash + 1));
    for (int n = first; n <= last; ++n) {
        CString text;
        text.Format("%d", n);
        property.GetValidValues().Add(text);
    }
}

// The valid values as written: an Integer's eleven or more values that run
// from the first to the last without a gap as one range "first-last", every
// other list value by value.
std::vector<CString> WrittenValues(QvProperty& property)
{
    CStringArray& values = property.GetValidValues();
    std::vector<CString> written;
    const INT_PTR count = values.GetSize();
    bool contiguous = property.GetTypeString() == "Integer" && count >= 11;
    for (INT_PTR i = 1; contiguous && i < count; ++i) {
        char* end = nullptr;
        const long previous = std::strtol(values[i - 1], &end, 10);
        contiguous = *end == '\0' && !values[i - 1].IsEmpty();
        const long current = std::strtol(values[i], &end, 10);
        contiguous = contiguous && *end == '\0' && !values[i].IsEmpty() && current == previous + 1;
    }
    if (contiguous) {
        written.push_back(values[0] + "-" + values[count - 1]);
        return written;
    }
    for (INT_PTR i = 0; i < count; ++i)
        written.push_back(values[i]);
    return written;
}

QvProperty* FindInTree(const _S_LElemArray& tree, const char* pszName)
{
    for (const _S_LElem& element : tree) {
        if (element.property != nullptr && element.property->GetName() == pszName)
            return element.property;
        if (QvProperty* found = FindInTree(element.children, pszName))
            return found;
    }
    return nullptr;
}

} // namespace

CString CPropertyTemplateDOM::GetDTD()
{
    return "<!DOCTYPE Properties [\n"
           "<!-- Properties -->\n"
           "<!ELEMENT Condition (Dependant+)>\n"
           "<!ATTLIST Condition operator CDATA #REQUIRED value CDATA #REQUIRED>\n"
           "<!ELEMENT DefaultValue (#PCDATA)>\n"
           "<!ELEMENT Dependant EMPTY>\n"
           "<!ATTLIST Dependant name CDATA #REQUIRED value CDATA #IMPLIED isReadOnly CDATA #IMPLIED>\n"
           "<!ELEMENT Dependencies (Condition+)>\n"
           "<!ELEMENT Desc (#PCDATA)>\n"
           "<!ELEMENT Properties (Property+)>\n"
           "<!ELEMENT Property (Desc?, ValidType, ValidValues?, implementedBy?, location?, Dependencies?, "
           "Property*)>\n"
           "<!ATTLIST Property name CDATA #REQUIRED isRequired CDATA #REQUIRED updateMethod CDATA #REQUIRED "
           "valueLabel CDATA #IMPLIED isReadOnly CDATA #IMPLIED>\n"
           "<!ELEMENT ValidType (#PCDATA)>\n"
           "<!ELEMENT ValidValues (Value*, DefaultValue)>\n"
           "<!ELEMENT Value (#PCDATA)>\n"
           "<!ELEMENT implementedBy EMPTY>\n"
           "<!ATTLIST implementedBy connInfra CDATA #REQUIRED connAgent CDATA #REQUIRED>\n"
           "<!ELEMENT location EMPTY>\n"
           "<!ATTLIST location reposController CDATA #REQUIRED reposAgent CDATA #REQUIRED "
           "localCnfig CDATA #REQUIRED>\n"
           "]>\n";
}

QvProperty::_S_LElemArray* QvProperty::LoadTemplateTree(const CString& strPath)
{
    if (::access(strPath.GetString(), R_OK) != 0)
        return nullptr;
    bool bParsed = false;
    DOM_Document doc;
    try {
        const DOMString path = ZTDOMDocBase::CStringToDOMString(strPath);
        LocalFileInputSource source(path.c_str());
        doc = ZTDOMDocBase::GetDOMDocument(source, true, bParsed);
    } catch (const XMLException&) {
        return nullptr;
    }
    if (!doc || !bParsed || doc->getDocumentElement() == nullptr)
        return nullptr;
    auto* tree = new _S_LElemArray;
    for (DOM_Node child = doc->getDocumentElement()->getFirstChild(); child != nullptr;
         child = child->getNextSibling()) {
        if (!IsNamed(child, "Property"))
            continue;
        for (_S_LElem& element : LoadPropertyTree(child))
            tree->push_back(std::move(element));
    }
    RefreshDependantProperty(*tree);
    return tree;
}

QvProperty::_S_LElemArray QvProperty::LoadPropertyTree(DOM_Node element)
{
    DOM_Node typeNode = FirstChild(element, "ValidType");
    const CString strType = typeNode != nullptr ? GetElementText(typeNode) : CString();
    auto* property =
        new QvProperty(Attribute(element, "name"), "", GetPropType(strType), Attribute(element, "updateMethod"));
    property->SetValidRequired(AttributeFlag(element, "isRequired") ? 1 : 0);
    property->SetValueLabel(Attribute(element, "valueLabel"));
    property->SetReadOnly(AttributeFlag(element, "isReadOnly") ? 1 : 0);
    _S_LElem made;
    made.property = property;
    for (DOM_Node child = element->getFirstChild(); child != nullptr; child = child->getNextSibling()) {
        if (IsNamed(child, "ValidValues")) {
            for (DOM_Node value = child->getFirstChild(); value != nullptr; value = value->getNextSibling()) {
                if (IsNamed(value, "Value"))
                    AddValidValue(*property, GetElementText(value));
                else if (IsNamed(value, "DefaultValue"))
                    property->SetValue(GetElementText(value));
            }
        } else if (IsNamed(child, "Desc")) {
            property->SetDescription(GetElementText(child));
        } else if (IsNamed(child, "Property")) {
            for (_S_LElem& nested : LoadPropertyTree(child))
                made.children.push_back(std::move(nested));
        } else if (IsNamed(child, "Dependencies")) {
            LoadTreeDependants(child, *property);
        }
    }
    // Read from the file, not changed by the user.
    property->SetState(0);
    _S_LElemArray tree;
    tree.push_back(std::move(made));
    return tree;
}

void QvProperty::LoadTreeDependants(DOM_Node dependencies, QvProperty& owner)
{
    for (DOM_Node condition = dependencies->getFirstChild(); condition != nullptr;
         condition = condition->getNextSibling()) {
        if (!IsNamed(condition, "Condition"))
            continue;
        auto* dependency =
            new QvDependency(GetQvOp(Attribute(condition, "operator")), Attribute(condition, "value"), "", 0);
        for (DOM_Node child = condition->getFirstChild(); child != nullptr; child = child->getNextSibling()) {
            if (!IsNamed(child, "Dependant"))
                continue;
            auto* dependant =
                new QvProperty(Attribute(child, "name"), Attribute(child, "value"), static_cast<_E_QvPropType>(-1), "");
            dependant->SetReadOnly(AttributeFlag(child, "isReadOnly") ? 1 : 0);
            dependant->GetControllingProperties().AddTail(&owner);
            dependency->m_properties.AddTail(dependant);
        }
        owner.AddOwnedCondition(dependency);
    }
}

void QvProperty::RefreshDependantProperty(_S_LElemArray& tree)
{
    for (_S_LElem& element : tree) {
        if (element.property == nullptr)
            continue;
        for (POSITION pos = element.property->GetConditions().GetHeadPosition(); pos != nullptr;) {
            QvDependency* dependency = element.property->GetConditions().GetNext(pos);
            for (POSITION d = dependency->m_properties.GetHeadPosition(); d != nullptr;) {
                QvProperty* dependant = dependency->m_properties.GetNext(d);
                if (QvProperty* found = FindStdProperty(tree, dependant->GetName()))
                    SetProperty(dependant, found);
            }
        }
    }
}

int QvProperty::SaveTree(const CString& strPath, const _S_LElemArray& tree)
{
    if (tree.empty())
        return 0;
    // A fresh document for each save, so that each element is written once.
    m_templateRoot = m_templateDoc.CreateNewDocument("Properties");
    for (const _S_LElem& element : tree)
        AddToDom(element, m_templateRoot);
    if (!m_templateDoc.PrintDocumentToString(m_strTemplateText, true))
        return 0;
    CFile file(strPath, CFile::modeCreate | CFile::modeReadWrite);
    file.Write(m_strTemplateText.GetString(), static_cast<UINT>(m_strTemplateText.GetLength()));
    file.Close();
    return 1;
}

void QvProperty::AddToDom(const _S_LElem& element, DOM_Element parent)
{
    QvProperty* p = element.property;
    if (p == nullptr)
        return;
    CPropertyTemplateDOM& doc = m_templateDoc;
    DOM_Element node = doc.AddElement(parent, "Property");
    SetAttribute(node, "name", p->GetName());
    SetAttribute(node, "isRequired", p->IsValidRequired() ? "true" : "false");
    SetAttribute(node, "updateMethod", p->GetUpdateMethod());
    if (!p->GetValueLabel().IsEmpty())
        SetAttribute(node, "valueLabel", p->GetValueLabel());
    SetAttribute(node, "isReadOnly", p->IsReadOnly() ? "true" : "false");
    doc.AddElement(node, "Desc", p->GetDescription());
    doc.AddElement(node, "ValidType", p->GetTypeString());
    // The valid values are written whether or not the property has a value,
    // so that a template without a default keeps its choices.
    if (!p->GetValue().IsEmpty() || !p->GetValidValues().IsEmpty()) {
        DOM_Element values = doc.AddElement(node, "ValidValues");
        for (const CString& text : WrittenValues(*p))
            doc.AddElement(values, "Value", text);
        doc.AddElement(values, "DefaultValue", p->GetValue());
    }
    if (!p->GetConditions().IsEmpty()) {
        DOM_Element dependencies = doc.AddElement(node, "Dependencies");
        for (POSITION pos = p->GetConditions().GetHeadPosition(); pos != nullptr;) {
            const QvDependency* dependency = p->GetConditions().GetNext(pos);
            DOM_Element condition = doc.AddElement(dependencies, "Condition");
            SetAttribute(condition, "value", dependency->m_strConditionValue);
            SetAttribute(condition, "operator", GetQvOpString(dependency->m_operator));
            for (POSITION d = dependency->m_properties.GetHeadPosition(); d != nullptr;) {
                QvProperty* dependant = dependency->m_properties.GetNext(d);
                DOM_Element written = doc.AddElement(condition, "Dependant");
                SetAttribute(written, "name", dependant->GetName());
                if (!dependant->GetValue().IsEmpty()) {
                    SetAttribute(written, "value", dependant->GetValue());
                    SetAttribute(written, "isReadOnly", dependant->IsReadOnly() ? "true" : "false");
                }
            }
        }
    }
    for (const _S_LElem& child : element.children)
        AddToDom(child, node);
}

QvProperty* QvProperty::FindStdProperty(const _S_LElemArray& tree, const char* pszName)
{
    return pszName != nullptr ? FindInTree(tree, pszName) : nullptr;
}

bool QvProperty::IsUnique(const _S_LElemArray& tree, const QvProperty* pProperty)
{
    if (pProperty == nullptr)
        return false;
    for (const _S_LElem& element : tree)
        if (element.property != nullptr && element.property->GetName().CompareNoCase(pProperty->GetName()) == 0)
            return true;
    return false;
}

void QvProperty::DeleteTree(_S_LElemArray& tree)
{
    for (_S_LElem& element : tree) {
        DeleteTree(element.children);
        delete element.property;
    }
    tree.clear();
}

} // namespace srvlink2
