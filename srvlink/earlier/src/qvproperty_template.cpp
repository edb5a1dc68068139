// The earlier generation's property files: the standard file (read once per
// process into the standard and dependant lists) and the property template
// files (read into a tree, validating against the document type they carry,
// and written from one with it).
#include <srvlink2/qvproperty.h>
#include <srvlink2/srvlink2.h>

#include <afx/cfile.h>
#include <utils/ztxmlparser.h>

#include <xercesc/dom/DOM.hpp>
#include <xercesc/framework/LocalFileInputSource.hpp>
#include <xercesc/util/XMLException.hpp>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <set>
#include <string>
#include <vector>

using namespace xercesc;

namespace srvlink2 {

QvPropertyList QvProperty::m_stdProperties;
QvPropertyList QvProperty::m_depProperties;

namespace {

// The standard and dependant properties live as long as the process: they
// go with it, with the dependencies they hold.
struct StandardListsRelease {
    StandardListsRelease() = default;
    StandardListsRelease(const StandardListsRelease&) = delete;
    StandardListsRelease& operator=(const StandardListsRelease&) = delete;
    ~StandardListsRelease()
    {
        std::set<QvProperty*> properties;
        for (const QvPropertyList* list : {&QvProperty::m_stdProperties, &QvProperty::m_depProperties})
            for (POSITION pos = list->GetHeadPosition(); pos != nullptr;)
                properties.insert(list->GetNext(pos));
        QvProperty::m_stdProperties.RemoveAll();
        QvProperty::m_depProperties.RemoveAll();
        for (QvProperty* p : properties) {
            if (p == nullptr)
                continue;
            while (!p->GetDependencies().IsEmpty())
                delete p->GetDependencies().RemoveHead();
            delete p;
        }
    }
} s_standardListsRelease;

bool IsPropertyElement(DOM_Node node, const char* pszName)
{
    return node != nullptr && node->getNodeType() == DOMNode::ELEMENT_NODE &&
           ZTDOMDocBase::DOMToCString(node->getNodeName()).CompareNoCase(pszName) == 0;
}

CString AttributeOf(DOM_Node node, const char* pszName)
{
    const DOMString name = ZTDOMDocBase::CStringToDOMString(pszName);
    const XMLCh* value = static_cast<DOMElement*>(node)->getAttribute(name.c_str());
    return value != nullptr ? ZTDOMDocBase::DOMToCString(value) : CString();
}

bool AttributeIsTrue(DOM_Node node, const char* pszName)
{
    return AttributeOf(node, pszName).CompareNoCase("true") == 0;
}

void WriteAttribute(DOM_Element element, const char* pszName, const CString& strValue)
{
    const DOMString name = ZTDOMDocBase::CStringToDOMString(pszName);
    const DOMString value = ZTDOMDocBase::CStringToDOMString(strValue);
    element->setAttribute(name.c_str(), value.c_str());
}

// The first text child's value, trimmed; "" when there is none.
CString TextOf(DOM_Node node)
{
    for (DOM_Node child = node->getFirstChild(); child != nullptr; child = child->getNextSibling()) {
        if (child->getNodeType() == DOMNode::TEXT_NODE) {
            CString text = ZTDOMDocBase::DOMToCString(child->getNodeValue());
            text.Trim();
            return text;
        }
    }
    return CString();
}

// The text of the first child element of that name; "" without one.
CString ChildText(DOM_Node node, const char* pszName)
{
    for (DOM_Node child = node->getFirstChild(); child != nullptr; child = child->getNextSibling())
        if (IsPropertyElement(child, pszName))
            return TextOf(child);
    return CString();
}

// Parses the file, validating against its document type; null when it is
// missing or cannot be read (the parser has told the user why).
DOM_Document ParseValidating(const CString& strPath)
{
    if (::access(strPath.GetString(), R_OK) != 0)
        return DOM_Document();
    bool bParsed = false;
    DOM_Document doc;
    try {
        const DOMString path = ZTDOMDocBase::CStringToDOMString(strPath);
        LocalFileInputSource source(path.c_str());
        doc = ZTDOMDocBase::GetDOMDocument(source, true, bParsed);
    } catch (const XMLException&) {
        return DOM_Document();
    }
    if (!doc || !bParsed || doc->getDocumentElement() == nullptr)
        return DOM_Document();
    return doc;
}

// A "Value" of an Integer property that holds a '-' stands for every
// integer from the number before the first '-' to the one after it (an
// empty number is 0); every other text for itself.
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

// The "Value" and "DefaultValue" children of a "ValidValues" element. The
// default is the value as read, no change of the property.
void ReadValidValues(QvProperty& property, DOM_Node values)
{
    for (DOM_Node child = values->getFirstChild(); child != nullptr; child = child->getNextSibling()) {
        if (IsPropertyElement(child, "Value")) {
            AddValidValue(property, TextOf(child));
        } else if (IsPropertyElement(child, "DefaultValue")) {
            const unsigned long state = property.GetState();
            property.SetValue(TextOf(child));
            property.SetState(state);
        }
    }
}

// Makes dependant one of dependency's, named by owner.
void LinkDependant(QvProperty& owner, QvProperty::QvDependency& dependency, QvProperty& dependant)
{
    dependency.m_properties.AddTail(&dependant);
    dependant.SetDependant(1);
    dependant.GetParents().AddTail(&owner);
    dependant.SetOwningDependency(&dependency);
}

// The "Condition" children of a standard property's "Dependencies": a
// dependant names the standard or dependant property of its name and value
// (a standard one then leaves the standard list), or a new one.
void ReadStandardDependencies(QvProperty& owner, DOM_Node dependencies)
{
    for (DOM_Node condition = dependencies->getFirstChild(); condition != nullptr;
         condition = condition->getNextSibling()) {
        if (!IsPropertyElement(condition, "Condition"))
            continue;
        auto* dependency = new QvProperty::QvDependency(QvProperty::GetQvOp(AttributeOf(condition, "operator")),
                                                        AttributeOf(condition, "value"));
        for (DOM_Node named = condition->getFirstChild(); named != nullptr; named = named->getNextSibling()) {
            if (!IsPropertyElement(named, "Dependant"))
                continue;
            const CString strName = AttributeOf(named, "name");
            const CString strValue = AttributeOf(named, "value");
            QvProperty* dependant = QvProperty::FindStdPropertyByNameAndValue(strName, strValue);
            if (dependant != nullptr) {
                if (POSITION at = QvProperty::m_stdProperties.Find(dependant))
                    QvProperty::m_stdProperties.RemoveAt(at);
            } else {
                dependant = QvProperty::FindDependantPropertyByNameAndValue(strName, strValue);
            }
            if (dependant == nullptr)
                dependant = new QvProperty(strName, strValue, QV_TYPE_NONE, "");
            dependant->SetReadOnly(AttributeIsTrue(named, "isReadOnly"));
            if (!strValue.IsEmpty())
                dependant->SetValue(strValue);
            QvProperty::m_depProperties.AddTail(dependant);
            LinkDependant(owner, *dependency, *dependant);
        }
        owner.GetDependencies().AddTail(dependency);
    }
}

// One "Property" element of the standard file.
void ReadStandardProperty(DOM_Node element)
{
    const CString strName = AttributeOf(element, "name");
    const CString strUpdateMethod = AttributeOf(element, "updateMethod");
    const _E_QvPropType type = QvProperty::GetPropType(ChildText(element, "ValidType"));
    QvProperty* p = QvProperty::FindDependantProperty(strName);
    const bool bDependant = p != nullptr;
    if (bDependant) {
        const unsigned long state = p->GetState();
        p->SetType(type);
        p->SetState(state);
        p->SetUpdateMethod(strUpdateMethod);
    } else {
        p = new QvProperty(strName, "", type, strUpdateMethod);
    }
    p->SetRequired(AttributeIsTrue(element, "isRequired") ? 1 : 0);
    p->SetValueLabel(AttributeOf(element, "valueLabel"));
    p->SetReadOnly(AttributeIsTrue(element, "isReadOnly"));
    for (DOM_Node child = element->getFirstChild(); child != nullptr; child = child->getNextSibling()) {
        if (IsPropertyElement(child, "ValidValues"))
            ReadValidValues(*p, child);
        else if (IsPropertyElement(child, "Desc"))
            p->SetDescription(TextOf(child));
        else if (IsPropertyElement(child, "Dependencies"))
            ReadStandardDependencies(*p, child);
    }
    if (!bDependant)
        QvProperty::m_stdProperties.AddTail(p);
}

// Every "Property" element below node, at any depth, in document order.
void ReadStandardProperties(DOM_Node node)
{
    for (DOM_Node child = node->getFirstChild(); child != nullptr; child = child->getNextSibling()) {
        if (child->getNodeType() != DOMNode::ELEMENT_NODE)
            continue;
        if (IsPropertyElement(child, "Property"))
            ReadStandardProperty(child);
        ReadStandardProperties(child);
    }
}

// A standard file that was there but could not be read, by its path and
// time of change: it is not read (and its fault not shown) again until it
// changes.
struct RefusedStandardFile {
    std::string path;
    long long changed = -1;
};
RefusedStandardFile s_refusedStandardFile;

long long ChangeTime(const CString& strPath)
{
    struct stat status = {};
    if (::stat(strPath.GetString(), &status) != 0)
        return -1;
    return static_cast<long long>(status.st_mtim.tv_sec) * 1000000000LL + status.st_mtim.tv_nsec;
}

// Integers written as one "a-b" range: a run of at least this many values
// that follow each other without a gap.
constexpr INT_PTR kShortestWrittenRange = 11;

// A value the "a-b" form reads back as itself: a non-negative decimal
// integer as "%d" writes it.
bool IsRangeMember(const CString& text, long& value)
{
    if (text.IsEmpty() || text.GetLength() > 9 || !(text[0] >= '0' && text[0] <= '9') ||
        (text[0] == '0' && text.GetLength() > 1))
        return false;
    for (int i = 0; i < text.GetLength(); ++i)
        if (text[i] < '0' || text[i] > '9')
            return false;
    value = std::atol(text);
    return true;
}

// The "Value" texts of a property: of an Integer, each run of eleven or
// more values without a gap as one range "first-last"; every other value as
// it is.
std::vector<CString> WrittenValues(const QvProperty& property)
{
    const CStringArray& values = property.GetValidValues();
    std::vector<CString> written;
    const INT_PTR count = values.GetSize();
    const bool bInteger = property.GetTypeString() == "Integer";
    for (INT_PTR i = 0; i < count;) {
        INT_PTR end = i + 1;
        long previous = 0;
        if (bInteger && IsRangeMember(values[i], previous)) {
            long next = 0;
            while (end < count && IsRangeMember(values[end], next) && next == previous + 1) {
                previous = next;
                ++end;
            }
        }
        if (end - i >= kShortestWrittenRange) {
            written.push_back(values[i] + "-" + values[end - 1]);
        } else {
            for (INT_PTR j = i; j < end; ++j)
                written.push_back(values[j]);
        }
        i = end;
    }
    return written;
}

QvProperty* FindInTree(const QvProperty::_S_LElemArray& tree, const char* pszName)
{
    for (INT_PTR i = 0; i < tree.GetSize(); ++i) {
        const QvProperty::_S_LElem& element = tree[i];
        if (element.property != nullptr && element.property->GetName() == pszName)
            return element.property;
        if (QvProperty* found = FindInTree(element.children, pszName))
            return found;
    }
    return nullptr;
}

// Adds every property of the tree once to the set.
void CollectTree(const QvProperty::_S_LElemArray& tree, std::set<QvProperty*>& properties)
{
    for (INT_PTR i = 0; i < tree.GetSize(); ++i) {
        properties.insert(tree[i].property);
        CollectTree(tree[i].children, properties);
    }
}

} // namespace

// ---- CPropertyTemplateDOM ----

CString CPropertyTemplateDOM::GetDTD()
{
    // A property's own read-only flag is written, so the type declares it.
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

DOM_Element CPropertyTemplateDOM::CreateNewDocument(const char* pszRootName)
{
    ZTXmlPlatform::HoldForProcess();
    DOMImplementation* impl = DOMImplementationRegistry::getDOMImplementation(u"Core");
    const DOMString root = CStringToDOMString(pszRootName);
    DOM_Document doc(ZTXmlHoldDocument(impl->createDocument(nullptr, root.c_str(), nullptr)));
    SetDOMDocument(&doc);
    return m_doc->getDocumentElement();
}

// ---- the standard file ----

void QvProperty::LoadStandard()
{
    if (!m_stdProperties.IsEmpty())
        return;
    const CString strPath = HomeDirectory() + "/bin/Data/StdConnProps.xml";
    const long long changed = ChangeTime(strPath);
    if (changed < 0)
        return; // tried again at the next construction
    if (s_refusedStandardFile.path == strPath.GetString() && s_refusedStandardFile.changed == changed)
        return;
    DOM_Document doc = ParseValidating(strPath);
    if (!doc) {
        s_refusedStandardFile = {strPath.GetString(), changed};
        return;
    }
    ReadStandardProperties(doc->getDocumentElement());
}

// ---- template files ----

QvProperty::_S_LElemArray* QvProperty::LoadAppTemplateFile(const CString& strPath)
{
    DOM_Document doc = ParseValidating(strPath);
    if (!doc)
        return nullptr;
    auto* tree = new _S_LElemArray;
    for (DOM_Node child = doc->getDocumentElement()->getFirstChild(); child != nullptr;
         child = child->getNextSibling()) {
        if (!IsPropertyElement(child, "Property"))
            continue;
        _S_LElemArray* read = LoadProperty(child);
        tree->Append(*read);
        delete read;
    }
    RefreshDependantProperty(*tree);
    return tree;
}

QvProperty::_S_LElemArray* QvProperty::LoadProperty(DOM_Node element)
{
    auto* p = new QvProperty(AttributeOf(element, "name"), "", GetPropType(ChildText(element, "ValidType")),
                             AttributeOf(element, "updateMethod"));
    p->SetRequired(AttributeIsTrue(element, "isRequired") ? 1 : 0);
    p->SetValueLabel(AttributeOf(element, "valueLabel"));
    p->SetReadOnly(AttributeIsTrue(element, "isReadOnly"));
    _S_LElem made(p);
    for (DOM_Node child = element->getFirstChild(); child != nullptr; child = child->getNextSibling()) {
        if (IsPropertyElement(child, "ValidValues")) {
            ReadValidValues(*p, child);
        } else if (IsPropertyElement(child, "Desc")) {
            p->SetDescription(TextOf(child));
        } else if (IsPropertyElement(child, "Property")) {
            _S_LElemArray* nested = LoadProperty(child);
            made.children.Append(*nested);
            delete nested;
        } else if (IsPropertyElement(child, "Dependencies")) {
            LoadDependants(child, *p);
        }
    }
    auto* tree = new _S_LElemArray;
    tree->Add(made);
    return tree;
}

void QvProperty::LoadDependants(DOM_Node dependencies, QvProperty& owner)
{
    for (DOM_Node condition = dependencies->getFirstChild(); condition != nullptr;
         condition = condition->getNextSibling()) {
        if (!IsPropertyElement(condition, "Condition"))
            continue;
        auto* dependency =
            new QvDependency(GetQvOp(AttributeOf(condition, "operator")), AttributeOf(condition, "value"));
        for (DOM_Node named = condition->getFirstChild(); named != nullptr; named = named->getNextSibling()) {
            if (!IsPropertyElement(named, "Dependant"))
                continue;
            auto* dependant = new QvProperty(AttributeOf(named, "name"), AttributeOf(named, "value"), QV_TYPE_NONE, "");
            dependant->SetReadOnly(AttributeIsTrue(named, "isReadOnly"));
            LinkDependant(owner, *dependency, *dependant);
        }
        owner.m_dependencies.AddTail(dependency);
    }
}

void QvProperty::RefreshDependantProperty(_S_LElemArray& tree)
{
    for (INT_PTR i = 0; i < tree.GetSize(); ++i) {
        QvProperty* p = tree[i].property;
        if (p == nullptr)
            continue;
        for (POSITION pos = p->m_dependencies.GetHeadPosition(); pos != nullptr;) {
            QvDependency* dependency = p->m_dependencies.GetNext(pos);
            for (POSITION d = dependency->m_properties.GetHeadPosition(); d != nullptr;) {
                QvProperty* dependant = dependency->m_properties.GetNext(d);
                if (QvProperty* found = FindStdProperty(tree, dependant->GetName()))
                    SetProperty(dependant, found);
            }
        }
    }
}

int QvProperty::Save(const CString& strPath, const _S_LElemArray& tree)
{
    if (tree.IsEmpty())
        return 0;
    // A fresh document for each save, so that a second save of the same
    // property writes each element once.
    m_templateRoot = m_templateDoc.CreateNewDocument("Properties");
    for (INT_PTR i = 0; i < tree.GetSize(); ++i)
        AddToDom(tree[i], m_templateRoot);
    if (!m_templateDoc.PrintDocumentToString(m_strTemplateText, true))
        return 0;
    // On disk each line ends in CR LF, as the library's other documents.
    CString strOnDisk = m_strTemplateText;
    strOnDisk.Replace("\n", "\r\n");
    CFile file(strPath, CFile::modeCreate | CFile::modeReadWrite);
    file.Write(strOnDisk.GetString(), static_cast<UINT>(strOnDisk.GetLength()));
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
    WriteAttribute(node, "name", p->m_strName);
    WriteAttribute(node, "isRequired", p->m_nRequired ? "true" : "false");
    WriteAttribute(node, "updateMethod", p->m_strUpdateMethod);
    if (!p->m_strValueLabel.IsEmpty())
        WriteAttribute(node, "valueLabel", p->m_strValueLabel);
    WriteAttribute(node, "isReadOnly", p->m_nReadOnly ? "true" : "false");
    doc.AddElement(node, "Desc", p->m_strDescription);
    doc.AddElement(node, "ValidType", p->GetTypeString());
    // Written also for a property without a value, so that its valid values
    // stay in the file.
    DOM_Element values = doc.AddElement(node, "ValidValues");
    for (const CString& text : WrittenValues(*p))
        doc.AddElement(values, "Value", text);
    doc.AddElement(values, "DefaultValue", p->m_strValue);
    if (!p->m_dependencies.IsEmpty()) {
        DOM_Element dependencies = doc.AddElement(node, "Dependencies");
        for (POSITION pos = p->m_dependencies.GetHeadPosition(); pos != nullptr;) {
            const QvDependency* dependency = p->m_dependencies.GetNext(pos);
            DOM_Element condition = doc.AddElement(dependencies, "Condition");
            WriteAttribute(condition, "value", dependency->m_strConditionValue);
            WriteAttribute(condition, "operator", GetQvOpString(dependency->m_operator));
            for (POSITION d = dependency->m_properties.GetHeadPosition(); d != nullptr;) {
                const QvProperty* dependant = dependency->m_properties.GetNext(d);
                DOM_Element named = doc.AddElement(condition, "Dependant");
                WriteAttribute(named, "name", dependant->m_strName);
                if (!dependant->m_strValue.IsEmpty())
                    WriteAttribute(named, "value", dependant->m_strValue);
                // A read-only dependant without a value keeps its flag too.
                if (!dependant->m_strValue.IsEmpty() || dependant->m_nReadOnly)
                    WriteAttribute(named, "isReadOnly", dependant->m_nReadOnly ? "true" : "false");
            }
        }
    }
    for (INT_PTR i = 0; i < element.children.GetSize(); ++i)
        AddToDom(element.children[i], node);
}

QvProperty* QvProperty::FindStdProperty(const _S_LElemArray& tree, const char* pszName)
{
    return pszName != nullptr ? FindInTree(tree, pszName) : nullptr;
}

bool QvProperty::IsUnique(const _S_LElemArray& tree, const QvProperty* pProperty)
{
    if (pProperty == nullptr)
        return false;
    for (INT_PTR i = 0; i < tree.GetSize(); ++i) {
        const QvProperty* p = tree[i].property;
        if (p != nullptr && p->m_strName.CompareNoCase(pProperty->m_strName) == 0)
            return true;
    }
    return false;
}

void QvProperty::DeleteTree(_S_LElemArray& tree)
{
    std::set<QvProperty*> properties;
    CollectTree(tree, properties);
    properties.erase(nullptr);
    // The dependants the tree's dependencies name, unless they are in the
    // tree themselves.
    std::set<QvProperty*> dependants;
    for (QvProperty* p : properties)
        for (POSITION pos = p->m_dependencies.GetHeadPosition(); pos != nullptr;) {
            const QvDependency* dependency = p->m_dependencies.GetNext(pos);
            for (POSITION d = dependency->m_properties.GetHeadPosition(); d != nullptr;)
                if (QvProperty* dependant = dependency->m_properties.GetNext(d); properties.count(dependant) == 0)
                    dependants.insert(dependant);
        }
    for (QvProperty* p : properties)
        while (!p->m_dependencies.IsEmpty())
            delete p->m_dependencies.RemoveHead();
    for (QvProperty* p : dependants)
        delete p;
    for (QvProperty* p : properties)
        delete p;
    tree.RemoveAll();
}

} // namespace srvlink2
