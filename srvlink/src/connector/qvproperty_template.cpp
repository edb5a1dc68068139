// Property template files: the DOM reading functions of the library, the
// standard template (read once per process, in the user's language where a
// translation exists), the application templates, the linking of
// dependants after reading, and the template writer.
#include <srvlink2/qvproperty.h>
#include <srvlink2/srvlink2.h>

#include "connectorxml_p.h"
#include "crzserver_p.h"

#include <utils/ztxmlparser.h>
#include <win/locale.h>

#include <xercesc/dom/DOM.hpp>
#include <xercesc/framework/LocalFileInputSource.hpp>
#include <xercesc/util/XMLException.hpp>

#include <unistd.h>

#include <cstdlib>
#include <fstream>

using namespace xercesc;

namespace srvlink2 {

using connectorxml::ElementFlag;
using connectorxml::IsElement;

namespace {

// The nine language and country codes with a translated standard template.
const char* const kTranslations[] = {"chs_chn", "cht_twn", "deu_deu", "esn_esp", "fra_fra",
                                     "ita_ita", "jpn_jpn", "kor_kor", "ptb_bra"};

// A null node gives an empty name, so callers can compare the result without a test of their own.
CString NameOfNode(DOM_Node node)
{
    return node != nullptr ? ZTDOMDocBase::DOMToCString(node->getNodeName()) : CString();
}

// One entry of "ValidValues" or "DefaultValues" of an application template.
// The entry is reused from child to child: a "Value" keeps the bounds an
// earlier "RangeValue" left.
void ReadValueList(DOM_Node list, CArray<QvPropertyValue>& target)
{
    // The list is replaced, not extended: when a property has two such elements, the entries of
    // the later one are the ones that stay.
    target.RemoveAll();
    QvPropertyValue entry;
    for (DOM_Node child = list->getFirstChild(); child != nullptr; child = child->getNextSibling()) {
        if (IsElement(child, "Value")) {
            // The range flag has to be set for each child because entry is reused. Without this
            // line, a "Value" that follows a "RangeValue" would still be stored as a range.
            entry.SetAsRangeValueType(false);
            entry.SetValue(GetElementText(child));
            target.Add(entry);
        } else if (IsElement(child, "RangeValue")) {
            entry.SetAsRangeValueType(true);
            entry.SetMinValue(GetAttributeString(child, "MinValue"));
            entry.SetMaxValue(GetAttributeString(child, "MaxValue"));
            entry.SetValue(GetAttributeString(child, "Value"));
            target.Add(entry);
        }
    }
}

// A whole signed decimal integer.
bool IsInteger(const CString& text)
{
    // The empty text must be refused before text[0] is read below.
    if (text.IsEmpty())
        return false;
    // One leading sign is skipped, so "-12" is checked from index 1. A sign alone leaves no digit
    // to check and is refused by the next test.
    int i = (text[0] == '-' || text[0] == '+') ? 1 : 0;
    if (i >= text.GetLength())
        return false;
    for (; i < text.GetLength(); ++i)
        if (text[i] < '0' || text[i] > '9')
            return false;
    // Only the form of the text has been checked. A number too long for an int passes as well, and
    // the bounds stay text from here on.
    return true;
}

// Both bounds are stored as the text given. Nothing here compares them or checks that they are
// numbers; that is left to the caller.
void AppendRange(QvProperty& property, const CString& strMin, const CString& strMax)
{
    QvPropertyValue range;
    range.SetAsRangeValueType(true);
    range.SetMinValue(strMin);
    range.SetMaxValue(strMax);
    property.GetPossibleValues().Add(range);
}

// "ValidValues"/"Value" of the standard template. An Integer "a-b" is kept
// as a range (never spelt out value by value, which a wide range would make
// enormous); "a~b" is a range too; anything else is one valid value, as read.
void ReadStandardValidValue(QvProperty& property, const CString& text)
{
    if (property.GetType() == QV_TYPE_INTEGER) {
        // The search starts at index 1 so that a leading minus counts as a sign and not as the
        // separator. "-10--1" has its separator at index 3, which gives the bounds "-10" and "-1".
        // Text of one character cannot hold a range and skips the search.
        const int dash = text.GetLength() > 1 ? text.Find('-', 1) : -1;
        if (dash > 0) {
            CString low = text.Left(dash);
            CString high = text.Mid(dash + 1);
            low.Trim();
            high.Trim();
            // Both sides must be whole integers. "5-" has an empty upper side, so it is no dash
            // range and goes on to the tilde test, then to the single values.
            if (IsInteger(low) && IsInteger(high)) {
                AppendRange(property, low, high);
                return;
            }
        }
        // Unlike the dash form, the two sides of a tilde are neither trimmed nor checked: "1 ~ 5"
        // keeps the bounds "1 " and " 5".
        const int tilde = text.Find('~');
        if (tilde >= 0) {
            AppendRange(property, text.Left(tilde), text.Mid(tilde + 1));
            return;
        }
    }
    // Single values go into a different list from ranges, which AppendRange puts among the
    // possible values. Code that needs everything allowed for an Integer has to look at both
    // lists.
    property.GetValidValues().Add(text);
}

void ReadStandardValidValues(QvProperty& property, DOM_Node list)
{
    for (DOM_Node child = list->getFirstChild(); child != nullptr; child = child->getNextSibling()) {
        if (IsElement(child, "Value")) {
            ReadStandardValidValue(property, GetElementText(child));
        } else if (IsElement(child, "DefaultValue")) {
            // In a standard template the default stands inside "ValidValues" and becomes the
            // property's current value. Application templates have a separate "DefaultValues"
            // element, which fills a list instead.
            property.SetValue(GetElementText(child));
        } else if (IsElement(child, "FunctionPattern")) {
            QvFunctionPattern pattern;
            pattern.SetFunctionNeedInfo(GetAttributeString(child, "FunctionNeedInfo"));
            pattern.SetDoCommand(GetAttributeString(child, "DoCommand"));
            pattern.SetPrefix(GetAttributeString(child, "Prefix"));
            pattern.SetValue(GetAttributeString(child, "Value"));
            pattern.SetPostfix(GetAttributeString(child, "Postfix"));
            property.GetFunctionPatterns().Add(pattern);
        }
    }
}

// The conditions and nested dependants of one "Dependant" element; the
// conditions are controlled by controller, which is listed once for each
// condition read.
void ReadDependant(DOM_Node element, QvProperty* pDependant, QvProperty* pController)
{
    for (DOM_Node child = element->getFirstChild(); child != nullptr; child = child->getNextSibling()) {
        // An element without "isReadOnly" or "value" gives a condition with flag 0 and an empty
        // value, which is how AddToDomKids writes a condition that has no value.
        if (IsElement(child, "Condition")) {
            auto* condition = new QvProperty::QvDependency(
                QvProperty::GetQvOp(GetAttributeString(child, "operator")), GetAttributeString(child, "conditionValue"),
                GetAttributeString(child, "value"), GetAttributeBool(child, "isReadOnly") ? 1 : 0);
            // The dependant takes ownership of the new condition here. Later copies made by
            // CopyAllKidsConditional hold the same pointer without owning it.
            pDependant->AddOwnedCondition(condition);
            pDependant->SetHasConditions(1);
            if (pController != nullptr && pController != pDependant)
                pDependant->GetControllingProperties().AddTail(pController);
        } else if (IsElement(child, "Dependant")) {
            auto* kid = new QvProperty(GetAttributeString(child, "name"), "", QV_TYPE_NONE, nullptr);
            // The parent must be set before LoadDependantKids runs, because that function takes
            // the controller of the nested conditions from m_pParent.
            kid->SetParent(pDependant);
            pDependant->GetChildren().AddTail(kid);
            QvProperty::LoadDependantKids(child, kid);
        }
    }
}

// Attributes are written as they are, empty ones included (a condition's
// empty condition value means something).
void SetTemplateAttr(DOM_Element element, const char* pszName, const CString& strValue)
{
    // The converted strings are held in locals so that the pointers from c_str() stay valid until
    // setAttribute has returned.
    const DOMString name = ZTDOMDocBase::CStringToDOMString(pszName);
    const DOMString value = ZTDOMDocBase::CStringToDOMString(strValue);
    element->setAttribute(name.c_str(), value.c_str());
}

} // namespace

// ---- DOM reading functions ----

CString DOMStringToCString(const DOMString& str)
{
    return str.empty() ? CString() : ZTDOMDocBase::DOMToCString(str);
}

// Attribute names are compared without regard to case, which the DOM's own lookup by name would
// not do; hence the walk over the whole map. A missing attribute and an empty one give the same
// empty string.
CString GetAttributeString(DOM_Node node, const char* pszName)
{
    if (node == nullptr || pszName == nullptr)
        return CString();
    // The DOM returns null here for nodes that are not elements, such as text nodes, so they count
    // as having no attributes.
    DOMNamedNodeMap* attributes = node->getAttributes();
    if (attributes == nullptr)
        return CString();
    for (XMLSize_t i = 0; i < attributes->getLength(); ++i) {
        DOMNode* attribute = attributes->item(i);
        if (NameOfNode(attribute).CompareNoCase(pszName) == 0)
            return ZTDOMDocBase::DOMToCString(attribute->getNodeValue());
    }
    return CString();
}

// Only "true" and "yes", in any case, count as set. A missing attribute, "1" or "on" gives false.
bool GetAttributeBool(DOM_Node node, const char* pszName)
{
    const CString text = GetAttributeString(node, pszName);
    return text.CompareNoCase("true") == 0 || text.CompareNoCase("yes") == 0;
}

// The result is the first direct text node, trimmed. Text inside child elements is not collected,
// and a first node of nothing but white space gives an empty string even if more text follows a
// child element.
CString GetElementText(DOM_Node node)
{
    if (node == nullptr)
        return CString();
    for (DOM_Node child = node->getFirstChild(); child != nullptr; child = child->getNextSibling()) {
        if (child->getNodeType() == DOMNode::TEXT_NODE) {
            CString text = ZTDOMDocBase::DOMToCString(child->getNodeValue());
            text.Trim();
            return text;
        }
    }
    return CString();
}

// ---- CPropertyTemplateDOM ----

CPropertyTemplateDOM::~CPropertyTemplateDOM() = default;

// The root returned belongs to the document held in m_doc, so it may be used only as long as that
// document is kept. SaveTemplate relies on this when it keeps the root between calls.
DOM_Element CPropertyTemplateDOM::CreateNewDocument(const char* pszRootName)
{
    // Xerces needs its platform initialised before any DOM call, so this line has to come before
    // the registry is asked for an implementation.
    ZTXmlPlatform::HoldForProcess();
    DOMImplementation* impl = DOMImplementationRegistry::getDOMImplementation(u"Core");
    const DOMString root = CStringToDOMString(pszRootName);
    DOM_Document doc(ZTXmlHoldDocument(impl->createDocument(nullptr, root.c_str(), nullptr)));
    SetDOMDocument(&doc);
    return m_doc->getDocumentElement();
}

// ---- reading ----

bool QvProperty::IsI18nSupport()
{
    // The buffers are zeroed and one byte longer than the size passed on, so they stay terminated.
    // If both locale calls fail, the code becomes "_", which matches no translation, and the
    // answer is false.
    char language[129] = {};
    char country[129] = {};
    const LCID lcid = GetUserDefaultLCID();
    GetLocaleInfoA(lcid, LOCALE_SABBREVLANGNAME, language, 128);
    GetLocaleInfoA(lcid, LOCALE_SABBREVCTRYNAME, country, 128);
    // The joined code is kept as a side effect, also when the answer is false, because
    // StandardTemplatePath builds the file name from it. "DEU" and "DEU" give "DEU_DEU", which
    // matches "deu_deu" as case is ignored.
    m_strLangCountry = CString(language) + "_" + country;
    for (const char* code : kTranslations)
        if (m_strLangCountry.CompareNoCase(code) == 0)
            return true;
    return false;
}

CString QvProperty::StandardTemplatePath()
{
    const CString folder = HomeDirectory() + "/bin/Data/Std/";
    // The test must run before m_strLangCountry is used, since it is the call that fills it. A
    // locale outside the table gets the plain file name without a suffix.
    if (IsI18nSupport())
        return folder + "StdConnProps_" + m_strLangCountry + ".xml";
    return folder + "StdConnProps.xml";
}

void QvProperty::LoadStandard()
{
    // A filled list marks the template as read. If an earlier attempt added nothing, the list is
    // still empty and the next call tries the file again.
    if (!m_stdProperties.IsEmpty())
        return;
    LoadTemplateFile(StandardTemplatePath(), m_stdProperties);
}

namespace {

// Reads the "Property" children of a template file's root into list.
bool ReadTemplateFile(const CString& strPath, QvPropertyList& list, bool bApplication)
{
    // The template vocabulary has no document type, so the file is parsed
    // without validation (a validating parse would find every element
    // undeclared); the parser shows its own message for a broken file.
    if (::access(strPath.GetString(), R_OK) != 0)
        return false;
    bool bParsed = false;
    // The document is declared outside the try block because the nodes walked below belong to it
    // and must not outlive it.
    DOM_Document doc;
    try {
        const DOMString path = ZTDOMDocBase::CStringToDOMString(strPath);
        LocalFileInputSource source(path.c_str());
        doc = ZTDOMDocBase::GetDOMDocument(source, false, bParsed);
    } catch (const XMLException&) {
        return false;
    }
    // Both tests are needed: a document object alone does not show that the parse succeeded.
    if (!doc || !bParsed)
        return false;
    DOM_Element root = doc->getDocumentElement();
    if (root == nullptr)
        return false;
    bool bRead = false;
    for (DOM_Node child = root->getFirstChild(); child != nullptr; child = child->getNextSibling()) {
        if (!IsElement(child, "Property"))
            continue;
        // New properties are appended to what the list already holds; the list is not cleared.
        list.AddTail(bApplication ? QvProperty::LoadAppProperty(child) : QvProperty::LoadProperty(child));
        bRead = true;
    }
    // True means that at least one property was added. A well-formed file whose root has no
    // "Property" child counts as not read.
    return bRead;
}

} // namespace

bool QvProperty::LoadTemplateFile(const CString& strPath, QvPropertyList& list)
{
    return ReadTemplateFile(strPath, list, false);
}

bool QvProperty::LoadAppTemplateFile(const CString& strPath, QvPropertyList& list)
{
    // Linking has to wait until the whole file is read, because a dependant may name a property
    // that stands further down. It covers the entire list, not just the new entries, so the list
    // passed in should not have been linked before.
    const bool bRead = ReadTemplateFile(strPath, list, true);
    CopyKidsConditional(list);
    return bRead;
}

QvProperty* QvProperty::LoadProperty(DOM_Node element)
{
    return LoadPropertyElement(element, false);
}

QvProperty* QvProperty::LoadAppProperty(DOM_Node element)
{
    return LoadPropertyElement(element, true);
}

// Both template kinds come through here. The flag decides how "ValidValues" is read and whether
// the elements known only to application templates are looked at; nested properties inherit it.
QvProperty* QvProperty::LoadPropertyElement(DOM_Node element, bool bApplication)
{
    // The type is looked up in a pass of its own because the constructor takes it, and because
    // ReadStandardValidValue asks for it to tell ranges from single values. "ValidType" may
    // therefore stand after "ValidValues" in the file. The first one found counts.
    CString strType;
    for (DOM_Node child = element->getFirstChild(); child != nullptr; child = child->getNextSibling()) {
        if (IsElement(child, "ValidType")) {
            strType = GetElementText(child);
            break;
        }
    }
    auto* p = new QvProperty(GetAttributeString(element, "name"), "", GetPropType(strType),
                             GetAttributeString(element, "updateMethod"));
    p->m_nRequired = GetAttributeBool(element, "isRequired") ? 1 : 0;
    p->m_strValueLabel = GetAttributeString(element, "valueLabel");
    p->m_nReadOnly = GetAttributeBool(element, "isReadOnly") ? 1 : 0;

    for (DOM_Node child = element->getFirstChild(); child != nullptr; child = child->getNextSibling()) {
        if (child->getNodeType() != DOMNode::ELEMENT_NODE)
            continue;
        if (IsElement(child, "ValidValues")) {
            if (bApplication)
                ReadValueList(child, p->m_possibleValues);
            else
                ReadStandardValidValues(*p, child);
        } else if (bApplication && IsElement(child, "DefaultValues")) {
            ReadValueList(child, p->m_defaultValues);
        } else if (IsElement(child, "implementedBy")) {
            // Here only "true" sets the flag, in any case; "yes", which the attributes read above
            // accept, does not.
            p->m_byInfra = GetAttributeString(child, "connInfra").CompareNoCase("true") == 0 ? 1 : 0;
            p->m_byAgent = GetAttributeString(child, "connAgent").CompareNoCase("true") == 0 ? 1 : 0;
        } else if (IsElement(child, "Desc")) {
            p->m_strDescription = GetElementText(child);
        } else if (IsElement(child, "Property")) {
            QvProperty* kid = LoadPropertyElement(child, bApplication);
            // The parent is known to the child only after the child's whole subtree has been read,
            // so nothing inside that recursive call can rely on it.
            kid->m_pParent = p;
            p->m_children.AddTail(kid);
        } else if (IsElement(child, "Dependencies")) {
            LoadDependants(child, p);
        } else if (IsElement(child, "isEncrypted")) {
            p->m_nEncrypted = ElementFlag(child) ? 1 : 0;
        } else if (bApplication && IsElement(child, "MaxStringLen")) {
            // atoi gives 0 for empty text or text that does not start with a number, so such an
            // element sets the length to 0.
            p->SetMaxStringLength(std::atoi(GetElementText(child)));
        } else if (bApplication && IsElement(child, "MaxValueNumbers")) {
            p->m_nMaxMultipleValues = std::atoi(GetElementText(child));
        } else if (bApplication && IsElement(child, "IsDeprecated")) {
            p->m_nDeprecated = ElementFlag(child) ? 1 : 0;
        } else if (bApplication && IsElement(child, "IsOverridden")) {
            p->m_nOverridden = ElementFlag(child) ? 1 : 0;
        } else if (bApplication && IsElement(child, "CustomerFlag")) {
            p->m_customerFlag = p->GetCustomerFlag(GetElementText(child));
        }
    }
    // A template property is no edit: what the reader set is not a change.
    p->m_nState &= ~QV_STATE_MODIFIED;
    return p;
}

// Dependants are recorded under their name only and are not resolved here, since the property they
// name may not have been read yet. CopyKidsConditional looks them up later. The owner is passed on
// as the controller of each condition.
void QvProperty::LoadDependants(DOM_Node dependencies, QvProperty*& pOwner)
{
    for (DOM_Node child = dependencies->getFirstChild(); child != nullptr; child = child->getNextSibling()) {
        if (!IsElement(child, "Dependant"))
            continue;
        auto* dependant = new QvProperty(GetAttributeString(child, "name"), "", QV_TYPE_NONE, nullptr);
        ReadDependant(child, dependant, pOwner);
        pOwner->m_dependants.AddTail(dependant);
    }
}

void QvProperty::LoadDependantKids(DOM_Node dependant, QvProperty*& pDependant)
{
    // A nested dependant is controlled by the dependant it stands in, never
    // by itself.
    ReadDependant(dependant, pDependant, pDependant->m_pParent);
}

// For a dependant B with a nested dependant that has conditions, the property B is looked up in
// the same list and its children receive those conditions. The conditions directly on B stay with
// the dependant and are not copied. Only dependants of the list's own entries are visited.
void QvProperty::CopyKidsConditional(QvPropertyList& list)
{
    for (POSITION pos = list.GetHeadPosition(); pos != nullptr;) {
        QvProperty* p = list.GetNext(pos);
        if (p == nullptr)
            continue;
        for (POSITION dpos = p->m_dependants.GetHeadPosition(); dpos != nullptr;) {
            QvProperty* dependant = p->m_dependants.GetNext(dpos);
            QvProperty* target = FindPropertyInList(list, dependant->m_strName);
            if (target != nullptr && !target->m_children.IsEmpty())
                CopyAllKidsConditional(dependant->m_children, target->m_children);
        }
    }
}

void QvProperty::CopyAllKidsConditional(QvPropertyList& from, QvPropertyList& to)
{
    POSITION fromPos = from.GetHeadPosition();
    POSITION toPos = to.GetHeadPosition();
    // Dependants and children are matched by position, not by name, so their order in the template
    // matters. With three nested dependants and two children, the third dependant is left out.
    while (fromPos != nullptr && toPos != nullptr) {
        // Both positions move on before the null test, so a skipped pair neither stalls the loop
        // nor shifts the pairs after it.
        QvProperty* source = from.GetNext(fromPos);
        QvProperty* target = to.GetNext(toPos);
        if (source == nullptr || target == nullptr)
            continue;
        // The conditions are shared: the dependant that read them owns them.
        for (POSITION cpos = source->m_conditions.GetHeadPosition(); cpos != nullptr;)
            target->m_conditions.AddTail(source->m_conditions.GetNext(cpos));
        if (!source->m_children.IsEmpty() && !target->m_children.IsEmpty())
            CopyAllKidsConditional(source->m_children, target->m_children);
    }
}

// ---- writing ----

bool QvProperty::SaveTemplate(const CString& strPath, QvPropertyList& list)
{
    // An empty list is refused before the file is touched, so an existing template is not replaced
    // by an empty one.
    if (list.IsEmpty())
        return false;
    // The document is created once and reused: later calls only empty its root. Document, root and
    // text are kept in members, so two saves must not run at the same time.
    if (m_templateRoot == nullptr)
        m_templateRoot = m_templateDoc.CreateNewDocument("Properties");
    else
        m_templateDoc.RemoveAllChildren(m_templateRoot);
    for (POSITION pos = list.GetHeadPosition(); pos != nullptr;) {
        QvProperty* p = list.GetNext(pos);
        if (p != nullptr)
            AddToDom(p, m_templateRoot);
    }
    // The whole text is built before the file is opened, because opening truncates it. If printing
    // fails, the old file is still intact.
    if (!m_templateDoc.PrintDocumentToString(m_strTemplateText, true))
        return false;
    std::ofstream file(strPath.GetString(), std::ios::binary | std::ios::trunc);
    if (!file)
        return false;
    file.write(m_strTemplateText.GetString(), m_strTemplateText.GetLength());
    // Closing writes out what is still buffered and sets the stream's fail state on error, so it
    // must come before the result is taken.
    file.close();
    return static_cast<bool>(file);
}

// Writes one property and, by recursion, its children, using the element names that
// LoadPropertyElement reads in application mode. A new element needs a matching branch there, or
// it is lost on the next read.
void QvProperty::AddToDom(QvProperty* p, DOM_Element parent)
{
    CPropertyTemplateDOM& doc = m_templateDoc;
    DOM_Element element = doc.AddElement(parent, "Property");
    SetTemplateAttr(element, "name", p->m_strName);
    SetTemplateAttr(element, "isRequired", p->m_nRequired ? "true" : "false");
    SetTemplateAttr(element, "updateMethod", p->m_strUpdateMethod);
    doc.AddElement(element, "Desc", p->m_strDescription);
    doc.AddElement(element, "isEncrypted", p->m_nEncrypted ? "true" : "false");
    doc.AddElement(element, "IsDeprecated", p->m_nDeprecated ? "true" : "false");
    doc.AddElement(element, "IsOverridden", p->m_nOverridden ? "true" : "false");
    doc.AddElement(element, "CustomerFlag", p->GetCustomerFlagString());
    const CString strType = p->GetTypeString();
    doc.AddElement(element, "ValidType", strType);
    // Only String properties get a length limit; for other types the element is left out and the
    // reader leaves the limit as the constructor set it.
    if (strType == "String")
        doc.AddElement(element, "MaxStringLen", Decimal(p->m_nMaxStringLength));
    doc.AddElement(element, "MaxValueNumbers", Decimal(p->m_nMaxMultipleValues));

    // An empty list produces no element at all. Ranges carry their three texts as attributes,
    // while a single value is element text, matching the two branches of ReadValueList.
    auto writeValues = [&doc, element](const char* pszTag, const CArray<QvPropertyValue>& values) {
        if (values.IsEmpty())
            return;
        DOM_Element list = doc.AddElement(element, pszTag);
        for (INT_PTR i = 0; i < values.GetSize(); ++i) {
            const QvPropertyValue& entry = values[i];
            if (entry.IsRangeValue()) {
                DOM_Element range = doc.AddElement(list, "RangeValue");
                SetTemplateAttr(range, "MinValue", entry.GetMinValue());
                SetTemplateAttr(range, "MaxValue", entry.GetMaxValue());
                SetTemplateAttr(range, "Value", entry.GetValue());
            } else {
                doc.AddElement(list, "Value", entry.GetValue());
            }
        }
    };
    writeValues("ValidValues", p->m_possibleValues);
    writeValues("DefaultValues", p->m_defaultValues);

    if (!p->m_dependants.IsEmpty()) {
        DOM_Element dependencies = doc.AddElement(element, "Dependencies");
        for (POSITION pos = p->m_dependants.GetHeadPosition(); pos != nullptr;) {
            QvProperty* dependant = p->m_dependants.GetNext(pos);
            DOM_Element dependantElement = doc.AddElement(dependencies, "Dependant");
            SetTemplateAttr(dependantElement, "name", dependant->m_strName);
            AddToDomKids(dependant, dependantElement);
        }
    }
    // Children are nested as "Property" elements inside their parent's element, which is how the
    // reader finds the parent again.
    for (POSITION pos = p->m_children.GetHeadPosition(); pos != nullptr;) {
        QvProperty* child = p->m_children.GetNext(pos);
        if (child != nullptr)
            AddToDom(child, element);
    }
}

// The controlling property is not written: on reading, it follows from where the "Dependant"
// element stands.
void QvProperty::AddToDomKids(QvProperty* pDependant, DOM_Element parent)
{
    CPropertyTemplateDOM& doc = m_templateDoc;
    for (POSITION pos = pDependant->m_conditions.GetHeadPosition(); pos != nullptr;) {
        const QvDependency* condition = pDependant->m_conditions.GetNext(pos);
        DOM_Element element = doc.AddElement(parent, "Condition");
        SetTemplateAttr(element, "operator", GetQvOpString(condition->m_operator));
        SetTemplateAttr(element, "conditionValue", condition->m_strConditionValue);
        // The read-only flag is written only along with a value. The condition value above is
        // written even when empty.
        if (!condition->m_strValue.IsEmpty()) {
            SetTemplateAttr(element, "value", condition->m_strValue);
            SetTemplateAttr(element, "isReadOnly", condition->m_nReadOnly ? "true" : "false");
        }
    }
    for (POSITION pos = pDependant->m_children.GetHeadPosition(); pos != nullptr;) {
        QvProperty* kid = pDependant->m_children.GetNext(pos);
        DOM_Element element = doc.AddElement(parent, "Dependant");
        SetTemplateAttr(element, "name", kid->m_strName);
        AddToDomKids(kid, element);
    }
}

} // namespace srvlink2
