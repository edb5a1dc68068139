// The agent property model: conditions, properties, their arrays, tree
// nodes, the pointer set and the sort descriptor.
#include <srvlink2/agentproperty.h>

#include "discovery_p.h"

#include <utils/utilfunc.h>

#include <xercesc/dom/DOM.hpp>

#include <algorithm>
#include <memory>

using namespace xercesc;

namespace srvlink2 {

using namespace discovery;

namespace {

// Compares position by position, so the same texts in another order count as different.
// CString::Compare is case-sensitive: {"a","b"} differs from both {"b","a"} and {"A","b"}.
bool SameTexts(const CStringArray& a, const CStringArray& b)
{
    if (a.GetSize() != b.GetSize())
        return false;
    for (INT_PTR i = 0; i < a.GetSize(); ++i)
        if (a[i].Compare(b[i]) != 0)
            return false;
    return true;
}

// The arrays hold pointers, so each pair is dereferenced and compared by content. Two separate
// copies of one condition are therefore equal, but the elements must not be null. Comparing the
// pointers themselves would make every deep copy differ from its source.
template <class A> bool SameElements(const A& a, const A& b)
{
    if (a.GetSize() != b.GetSize())
        return false;
    for (INT_PTR i = 0; i < a.GetSize(); ++i)
        if (!(*a[i] == *b[i]))
            return false;
    return true;
}

const char* YesNo(BOOL b)
{
    return b ? "Yes" : "No";
}

// The position is the type number, so entries must keep their order. The last one, at index 11,
// doubles as the answer for numbers outside the table, and AgentValueTypeName names that index
// directly: a new type needs both places changed.
const char* const kValueTypes[] = {"Object", "Boolean",   "Integer",     "Float",     "Double", "String",
                                   "Date",   "Long text", "Cipher text", "Directory", "File",   "Invalid type"};

} // namespace

// Gives a name for any number and never null: 5 gives "String", while -1 and 12 both give "Invalid
// type". The result points to static text and must not be freed.
const char* AgentValueTypeName(int nValidType)
{
    if (nValidType < 0 || nValidType >= static_cast<int>(std::size(kValueTypes)))
        return kValueTypes[11];
    return kValueTypes[nValidType];
}

// --- Conditions ---

bool InputCondition::operator==(const InputCondition& other) const
{
    return m_bIsDynamic == other.m_bIsDynamic && m_strOperatorType.Compare(other.m_strOperatorType) == 0 &&
           m_strSpecificValue.Compare(other.m_strSpecificValue) == 0 &&
           m_strSpecificValueType.Compare(other.m_strSpecificValueType) == 0;
}

bool DependentCondition::operator==(const DependentCondition& other) const
{
    // The same four comparisons as for an input condition, plus the name that only a dependent
    // condition carries.
    return m_bIsDynamic == other.m_bIsDynamic && m_strOperatorType.Compare(other.m_strOperatorType) == 0 &&
           m_strSpecificValue.Compare(other.m_strSpecificValue) == 0 &&
           m_strSpecificValueType.Compare(other.m_strSpecificValueType) == 0 && m_strName.Compare(other.m_strName) == 0;
}

bool InputCondArray::operator==(const InputCondArray& other) const
{
    return SameElements(*this, other);
}

bool DepCondArray::operator==(const DepCondArray& other) const
{
    return SameElements(*this, other);
}

bool CompCondArray::operator==(const CompCondArray& other) const
{
    return SameElements(*this, other);
}

CompleteCondition::CompleteCondition()
{
    // A complete condition always owns its conditions: the readers and the
    // copies make them for it, and nothing else holds them.
    m_inputs.m_bOwner = true;
    m_dependents.m_bOwner = true;
}

// Delegates to the default constructor first, so both arrays already own their elements when the
// copies are added. Each condition is cloned; sharing the pointers would have two owners delete
// the same objects.
CompleteCondition::CompleteCondition(const CompleteCondition& other) : CompleteCondition()
{
    for (INT_PTR i = 0; i < other.m_inputs.GetSize(); ++i)
        m_inputs.Add(new InputCondition(*other.m_inputs[i]));
    for (INT_PTR i = 0; i < other.m_dependents.GetSize(); ++i)
        m_dependents.Add(new DependentCondition(*other.m_dependents[i]));
}

bool CompleteCondition::operator==(const CompleteCondition& other) const
{
    return m_inputs == other.m_inputs && m_dependents == other.m_dependents;
}

// --- AgentProperty ---

AgentProperty::AgentProperty()
{
    m_conditions.m_bOwner = true;
}

// Starts from the default constructor for the owner flag, then copies field by field. A field
// added to the class must be added here and in operator== too, or copies lose it without any
// error. The text arrays are copied by value; the conditions are cloned because each property owns
// its own.
AgentProperty::AgentProperty(const AgentProperty& other) : AgentProperty()
{
    m_strName = other.m_strName;
    m_strDescription = other.m_strDescription;
    m_bIsRequired = other.m_bIsRequired;
    m_bIsHidden = other.m_bIsHidden;
    m_bIsReadOnly = other.m_bIsReadOnly;
    m_strValidType = other.m_strValidType;
    m_validValues.Copy(other.m_validValues);
    m_defaultValues.Copy(other.m_defaultValues);
    m_actualValues.Copy(other.m_actualValues);
    for (INT_PTR i = 0; i < other.m_conditions.GetSize(); ++i)
        m_conditions.Add(new CompleteCondition(*other.m_conditions[i]));
    m_bIsMultiple = other.m_bIsMultiple;
    m_strCardinality = other.m_strCardinality;
    m_bExcluded = other.m_bExcluded;
}

AgentProperty::~AgentProperty() = default;

// Looks at every field the copy constructor carries over, so a fresh copy equals its source. The
// order of values and conditions counts. The excluded flag is compared here as well, whereas
// AgentPropArray::operator== skips excluded properties before it gets this far.
bool AgentProperty::operator==(const AgentProperty& other) const
{
    return m_conditions == other.m_conditions && SameTexts(m_defaultValues, other.m_defaultValues) &&
           m_strDescription.Compare(other.m_strDescription) == 0 && m_bIsHidden == other.m_bIsHidden &&
           m_bIsReadOnly == other.m_bIsReadOnly && m_bIsRequired == other.m_bIsRequired &&
           m_strName.Compare(other.m_strName) == 0 && m_strValidType.Compare(other.m_strValidType) == 0 &&
           SameTexts(m_validValues, other.m_validValues) && SameTexts(m_actualValues, other.m_actualValues) &&
           m_bIsMultiple == other.m_bIsMultiple && m_strCardinality.Compare(other.m_strCardinality) == 0 &&
           m_bExcluded == other.m_bExcluded;
}

// Builds the property's description under a "Property" root. Actual values and the excluded flag
// are not written, so a property read back from this document lacks them.
DOM_Document AgentProperty::ToDOMDocument() const
{
    DOM_Document doc = NewDocument("Property");
    DOMElement* root = doc->getDocumentElement();
    // Appends a new element to the parent and returns it, so that callers can nest further ones.
    // Null text makes a pure container; an empty string still adds a text node. The converted
    // strings are kept in locals because c_str() must stay valid during the DOM call.
    auto add = [&](DOMElement* parent, const char* tag, const CString* text) {
        const DOMString strTag = ZTDOMDocBase::CStringToDOMString(tag);
        DOMElement* e = doc->createElement(strTag.c_str());
        if (text != nullptr) {
            const DOMString strText = ZTDOMDocBase::CStringToDOMString(*text);
            e->appendChild(doc->createTextNode(strText.c_str()));
        }
        parent->appendChild(e);
        return e;
    };
    SetAttr(root, "Name", m_strName);
    SetAttr(root, "isRequired", YesNo(m_bIsRequired));
    SetAttr(root, "isHidden", YesNo(m_bIsHidden));
    SetAttr(root, "isReadOnly", YesNo(m_bIsReadOnly));
    SetAttr(root, "isMultiple", YesNo(m_bIsMultiple));
    SetAttr(root, "cardinality", m_strCardinality);
    if (!m_strDescription.IsEmpty())
        SetAttr(root, "description", m_strDescription);
    add(root, "ValidType", &m_strValidType);
    // Default values are written inside "ValidValues", so a property with defaults but no valid
    // values writes neither.
    if (m_validValues.GetSize() > 0) {
        DOMElement* valid = add(root, "ValidValues", nullptr);
        for (INT_PTR i = 0; i < m_validValues.GetSize(); ++i)
            add(valid, "Value", &m_validValues[i]);
        for (INT_PTR i = 0; i < m_defaultValues.GetSize(); ++i)
            add(valid, "DefaultValue", &m_defaultValues[i]);
    }
    for (INT_PTR i = 0; i < m_conditions.GetSize(); ++i) {
        const CompleteCondition& c = *m_conditions[i];
        // A dependency needs both sides: a condition with inputs but no dependents, or the
        // reverse, leaves no element at all.
        if (c.m_inputs.IsEmpty() || c.m_dependents.IsEmpty())
            continue;
        DOMElement* deps = add(root, "Dependencies", nullptr);
        for (INT_PTR j = 0; j < c.m_inputs.GetSize(); ++j) {
            const InputCondition& in = *c.m_inputs[j];
            DOMElement* e = add(deps, "InputCondition", nullptr);
            SetAttr(e, "operator", in.m_strOperatorType);
            SetAttr(e, "isDynamic", YesNo(in.m_bIsDynamic));
            SetAttr(e, "specificValue", in.m_strSpecificValue);
            SetAttr(e, "specificValueType", in.m_strSpecificValueType);
        }
        for (INT_PTR j = 0; j < c.m_dependents.GetSize(); ++j) {
            const DependentCondition& dep = *c.m_dependents[j];
            DOMElement* e = add(deps, "DependentCondition", nullptr);
            SetAttr(e, "name", dep.m_strName);
            SetAttr(e, "operator", dep.m_strOperatorType);
            SetAttr(e, "isDynamic", YesNo(dep.m_bIsDynamic));
            SetAttr(e, "specificValue", dep.m_strSpecificValue);
            SetAttr(e, "specificValueType", dep.m_strSpecificValueType);
        }
    }
    return doc;
}

// Prints the document and cuts off whatever stands before the root tag, such as an XML
// declaration. AgentPropArray::ToXmlText strings these fragments together, and a declaration in
// the middle of a document would not parse. A failed print gives an empty text.
CString AgentProperty::ToXmlText() const
{
    CPXKListenerDOM printer;
    DOM_Document doc = ToDOMDocument();
    printer.SetDOMDocument(&doc);
    CString text;
    if (!printer.PrintDocumentToString(text, true))
        return CString();
    const int nAt = text.Find("<Property");
    return nAt < 0 ? CString() : text.Mid(nAt);
}

// Returns 1 when there are no values, or when each one is blank: {"", "  "} is empty, {"", "x"} is
// not.
int AgentProperty::AreValuesEmpty() const
{
    for (INT_PTR i = 0; i < m_actualValues.GetSize(); ++i) {
        // Trim changes the string it is called on, so it works on a copy and the stored value
        // keeps its spaces.
        CString value = m_actualValues[i];
        if (!value.Trim().IsEmpty())
            return 0;
    }
    return 1;
}

// Mode 0 encodes the actual values in place and mode 1 decodes them; a higher mode is refused
// before anything changes. Properties that are not hidden are left as they are and still report
// success. No flag records the present state, so callers must pair the modes: mode 0 twice encodes
// the encoded text again.
bool AgentProperty::DoEncoding(unsigned nMode)
{
    if (nMode > 1)
        return false;
    if (!m_bIsHidden)
        return true;
    // Hidden values are sealed with the suite's password encryption, never
    // with a reversible encoder whose table anyone can read.
    for (INT_PTR i = 0; i < m_actualValues.GetSize(); ++i) {
        const CString value = m_actualValues[i];
        // An empty value stays empty in both modes, so AreValuesEmpty still recognises it after
        // encoding.
        if (value.IsEmpty())
            continue;
        if (nMode == 0) {
            m_actualValues[i] = CUtilFunc::encode_string(value);
        } else {
            CString opened;
            CUtilFunc::decode_string(value, opened);
            m_actualValues[i] = opened;
        }
    }
    return true;
}

// --- AgentPropArray ---

AgentPropArray::AgentPropArray(const AgentPropArray& other)
{
    *this = other;
}

// Makes a deep copy. The check for self-assignment has to come first, because the elements are
// deleted before the source is read.
AgentPropArray& AgentPropArray::operator=(const AgentPropArray& other)
{
    if (this == &other)
        return *this;
    DeleteElements();
    // Copies own their new properties; an array that dropped them would lose them.
    m_bOwner = true;
    for (INT_PTR i = 0; i < other.GetSize(); ++i)
        Add(new AgentProperty(*other[i]));
    return *this;
}

// The sizes must match even when some properties are excluded. After that, a pair is skipped if
// either side is excluded: with the second property excluded in one array only, differences at
// that position do not count.
bool AgentPropArray::operator==(const AgentPropArray& other) const
{
    if (GetSize() != other.GetSize())
        return false;
    for (INT_PTR i = 0; i < GetSize(); ++i) {
        const AgentProperty* a = GetAt(i);
        const AgentProperty* b = other.GetAt(i);
        if (a->m_bExcluded || b->m_bExcluded)
            continue;
        if (!(*a == *b))
            return false;
    }
    return true;
}

// Joins the fragments of the properties under one root. An empty array gives
// "<AgentProperties></AgentProperties>", which is still a complete document.
CString AgentPropArray::ToXmlText() const
{
    CString text = "<AgentProperties>";
    for (INT_PTR i = 0; i < GetSize(); ++i)
        text += GetAt(i)->ToXmlText();
    text += "</AgentProperties>";
    return text;
}

// Goes through the text form instead of moving nodes between documents, since a DOM node belongs
// to the document that created it. The parse error text is not passed on; the caller has just the
// returned document to test.
DOM_Document AgentPropArray::ToDOMDocument() const
{
    CString error;
    return ParseText(ToXmlText(), "MemBuf", error);
}

// Lists the names of required properties whose values are all blank. Null means nothing is
// missing; otherwise the caller owns the returned array and must delete it.
CStringArray* AgentPropArray::GetIncompleteProperties() const
{
    auto names = std::make_unique<CStringArray>();
    for (INT_PTR i = 0; i < GetSize(); ++i) {
        const AgentProperty* p = GetAt(i);
        if (p->m_bIsRequired == 1 && p->AreValuesEmpty())
            names->Add(p->m_strName);
    }
    return names->IsEmpty() ? nullptr : names.release();
}

// Returns the first exact, case-sensitive match, or null. The property still belongs to the array,
// so the pointer ends with the element.
AgentProperty* AgentPropArray::FindProperty(CString name) const
{
    for (INT_PTR i = 0; i < GetSize(); ++i)
        if (GetAt(i)->m_strName.Compare(name) == 0)
            return GetAt(i);
    return nullptr;
}

// Const covers the array of pointers, not the properties behind them: their values do change.
bool AgentPropArray::DoEncoding(unsigned nMode) const
{
    if (nMode > 1)
        return false;
    for (INT_PTR i = 0; i < GetSize(); ++i)
        GetAt(i)->DoEncoding(nMode);
    return true;
}

// --- TreeNode ---

char TreeNode::m_pchDefaultFilter[] = "*";

TreeNode::TreeNode(const TreeNode& other)
    : m_strName(other.m_strName),
      m_strDescription(other.m_strDescription),
      m_bIsGeneratable(other.m_bIsGeneratable),
      m_bIsExpandable(other.m_bIsExpandable),
      m_nPolymorphicNature(other.m_nPolymorphicNature),
      m_pchFilter(other.m_pchFilter),
      m_strPath(other.m_strPath)
{}

// --- CPointerArray ---

void* CPointerArray::EmptyMarker()
{
    static char marker;
    return &marker;
}

int CPointerArray::Find(void* p) const
{
    for (INT_PTR i = 0; i < GetSize(); ++i)
        if (GetAt(i) == p)
            return static_cast<int>(i);
    return -1;
}

// Takes out the first occurrence only and returns the index it had, or -1 when the pointer is not
// there.
int CPointerArray::Remove(void* p)
{
    const int n = Find(p);
    if (n < 0)
        return n;
    RemoveAt(n);
    return n;
}

// Keeps the first n entries and returns how many went. With five entries, 3 removes two, 7 removes
// none, and a negative n counts as 0 and removes all five.
int CPointerArray::Truncate(int n)
{
    if (n < 0)
        n = 0;
    const int nRemoved = static_cast<int>(GetSize()) - n;
    if (nRemoved <= 0)
        return 0;
    RemoveAt(n, nRemoved);
    return nRemoved;
}

// Each pointer is looked up just before it is added, so one that occurs twice in the other array
// is added once. Duplicates already in this array stay.
void CPointerArray::Union(const CPointerArray& other)
{
    for (INT_PTR i = 0; i < other.GetSize(); ++i)
        if (!Contains(other.GetAt(i)))
            Add(other.GetAt(i));
}

void* CPointerArray::First() const
{
    return IsEmpty() ? EmptyMarker() : GetAt(0);
}

void* CPointerArray::Last() const
{
    return IsEmpty() ? EmptyMarker() : GetAt(GetSize() - 1);
}

// Compares the addresses as integers because "<" on pointers to unrelated objects has no specified
// result. The order has no meaning beyond making equal sets line up.
void CPointerArray::Sort()
{
    std::sort(GetData(), GetData() + GetSize(),
              [](void* a, void* b) { return reinterpret_cast<uintptr_t>(a) < reinterpret_cast<uintptr_t>(b); });
}

// Compares without regard to order by sorting both arrays, which is why neither side is const:
// once the sizes match, both lose their insertion order. Repeats count, so {a,a,b} and {a,b,b} are
// different.
bool CPointerArray::operator==(CPointerArray& other)
{
    if (GetSize() != other.GetSize())
        return false;
    Sort();
    other.Sort();
    for (INT_PTR i = 0; i < GetSize(); ++i)
        if (GetAt(i) != other.GetAt(i))
            return false;
    return true;
}

} // namespace srvlink2
