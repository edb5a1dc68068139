// The earlier generation's QvProperty: construction, copying, fields, names
// and codes, the finders of the standard and dependant properties, the
// conditions and value validation.
#include <srvlink2/qvproperty.h>
#include <srvlink2/srvlink2.h>

#include "srvlinkres.h"

#include <afx/afxres.h>
#include <utils/ztfuncs.h>

#include <cstdlib>

namespace srvlink2 {
namespace {

// The position in the table carries the type code: entry i stands for type i + 1, so "Integer" at
// index 1 is type 2. GetPropType adds the 1 and GetTypeString takes it off again, so the order has
// to follow _E_QvPropType, and a new entry needs kEarlierTypeCount raised with it.
const char* const kEarlierTypeNames[] = {"Boolean", "Integer",  "Float", "Double", "String", "Date",
                                         "Text",    "Password", "Time",  "URL",    "COMMENT"};
constexpr int kEarlierTypeCount = 11;
// Ordered like the type names, with entry i standing for operation i + 1. GetQvOp repeats the
// length of this table as the bound of its loop.
const char* const kEarlierOpNames[] = {"EQ", "NE", "GT", "LT", "GE", "LE", "CONTAINS", "STARTS", "EXISTS"};

// An empty text passes, because no character fails the test; callers that want a value must check
// for emptiness themselves.
bool EveryCharacter(const CString& text, bool (*pred)(char))
{
    for (const char c : text.str())
        if (!pred(c))
            return false;
    return true;
}

bool IsDecimalDigit(char c)
{
    // Comparing with the digits directly keeps the result independent of the locale and of whether
    // char is signed.
    return c >= '0' && c <= '9';
}

bool IsDigitOrPoint(char c)
{
    return IsDecimalDigit(c) || c == '.';
}

// A time "H:MM" with hours 0-23 and minutes 0-59, or the placeholder "HH:MM".
bool IsClockTime(const CString& value)
{
    CString text = value;
    text.Trim();
    const int colon = text.Find(':');
    if (colon < 0)
        return false;
    // The placeholder has to be accepted before the digit checks, which its letters would fail.
    if (text.CompareNoCase("HH:MM") == 0)
        return true;
    CString hours = text.Left(colon);
    CString minutes = text.Mid(colon + 1);
    hours.Trim();
    minutes.Trim();
    // With at most two characters a side, all of them digits, atoi can neither overflow nor meet a
    // sign. "7:5" gets through as 7 and 5, while "24:00" passes here and fails the range check
    // below.
    if (hours.GetLength() > 2 || minutes.GetLength() > 2 || !EveryCharacter(hours, IsDecimalDigit) ||
        !EveryCharacter(minutes, IsDecimalDigit))
        return false;
    const int h = std::atoi(hours);
    const int m = std::atoi(minutes);
    return h >= 0 && h <= 23 && m >= 0 && m <= 59;
}

// A property is built with the library's own resources current (its
// description, and whatever loading the standard file looks up), and the
// handle that was current when the construction began is current again
// afterwards, also when it throws: a program that changed its handle since
// the first property was built keeps its change.
class OwnResourcesCurrent {
public:
    OwnResourcesCurrent() : m_hPrevious(AfxGetResourceHandle())
    {
        // Without a handle of its own the library leaves the current one in place, and the
        // destructor then sets the same handle again.
        if (HINSTANCE hOwn = GetSrvlinkResourceHandle())
            AfxSetResourceHandle(hOwn);
    }
    ~OwnResourcesCurrent() { AfxSetResourceHandle(m_hPrevious); }
    // A copy would put the old handle back a second time, at the end of its own life, so copying
    // is ruled out.
    OwnResourcesCurrent(const OwnResourcesCurrent&) = delete;
    OwnResourcesCurrent& operator=(const OwnResourcesCurrent&) = delete;

private:
    HINSTANCE m_hPrevious;
};

} // namespace

// ---- QvDependency ----

QvProperty::QvDependency::QvDependency(_E_QvOperation op, const char* pszConditionValue)
    : m_operator(op),
      m_strConditionValue(pszConditionValue)
{}

int QvProperty::QvDependency::IsOpValid(const char* pszValue) const
{
    const CString value = pszValue;
    const CString& c = m_strConditionValue;
    switch (m_operator) {
    case QV_OP_EQ: return value.CompareNoCase(c) == 0;
    case QV_OP_NE: {
        // A "not equal" condition may name two texts, and the value must differ from both. For
        // "no||off" the bar is at 2, giving "no" and, from position 4, "off": "OFF" yields 0 and
        // "yes" yields 1.
        const int bar = c.Find("||");
        if (bar < 0)
            return value.CompareNoCase(c) != 0;
        return value.CompareNoCase(c.Left(bar)) != 0 && value.CompareNoCase(c.Mid(bar + 2)) != 0;
    }
    case QV_OP_CONTAINS: {
        // An empty value contains nothing, not even an empty condition text.
        if (value.IsEmpty())
            return 0;
        // MakeLower changes its string in place, so the search for a match in any case works on
        // copies.
        CString lowerValue = value;
        CString lowerCondition = c;
        lowerValue.MakeLower();
        lowerCondition.MakeLower();
        return lowerValue.Find(lowerCondition) >= 0;
    }
    // No comparison of numbers, no prefix or presence test: these never hold.
    default: return 0;
    }
}

// ---- QvProperty ----

QvProperty::QvProperty(const char* pszName, const char* pszValue, _E_QvPropType type, const char* pszUpdateMethod,
                       int nState)
    : m_strName(pszName),
      m_strValue(pszValue),
      m_type(type),
      m_strUpdateMethod(pszUpdateMethod),
      m_nState(static_cast<unsigned long>(nState))
{
    // Must stand before LoadStandard and the string lookup, and needs its name: an unnamed
    // temporary would restore the handle at the end of this statement.
    const OwnResourcesCurrent resources;
    LoadStandard();
    // The link points into the process-wide lists and is not owned. Only the description and value
    // label are taken over; type, value and update method stay as the caller gave them.
    m_pStandard = FindStdProperty(pszName);
    if (m_pStandard != nullptr) {
        m_strDescription = m_pStandard->m_strDescription;
        m_strValueLabel = m_pStandard->m_strValueLabel;
    } else {
        m_strDescription = SrvlinkLoadString(IDS_PROPERTY_NO_DESCRIPTION);
    }
}

// The readers of the standard and template files build properties through this constructor. It
// must not call LoadStandard: while the first standard property is being read the list is still
// empty, so the load would start again inside itself. Properties start out read-only here, and the
// readers then set the flag from the file's attribute.
QvProperty::QvProperty(const char* pszName, const char* pszValue, _E_QvPropType type, const char* pszUpdateMethod)
    : m_strName(pszName),
      m_nReadOnly(1),
      m_strValue(pszValue),
      m_type(type),
      m_strUpdateMethod(pszUpdateMethod),
      m_nMetaData(1)
{
    const OwnResourcesCurrent resources;
    m_strDescription = SrvlinkLoadString(IDS_PROPERTY_NO_DESCRIPTION);
}

QvProperty::~QvProperty()
{
    // Both lists hold plain pointers, so emptying them deletes nothing. The dependencies are
    // deleted by DeleteTree or, for the standard lists, at process end, before their owner goes.
    m_parents.RemoveAll();
    m_dependencies.RemoveAll();
}

void QvProperty::CopyProperty(const QvProperty& source)
{
    m_strName = source.m_strName;
    m_strValue = source.m_strValue;
    m_type = source.m_type;
    m_strUpdateMethod = source.m_strUpdateMethod;
    m_nState = source.m_nState;
    m_nMetaData = source.m_nMetaData;
    m_pStandard = source.m_pStandard;
    m_nReadOnly = source.m_nReadOnly;
    m_nRequired = source.m_nRequired;
    m_nDependant = source.m_nDependant;
    m_nAppStandard = source.m_nAppStandard;
    m_nVisible = source.m_nVisible;
    m_strDescription = source.m_strDescription;
    m_strValueLabel = source.m_strValueLabel;
    // Values are appended, so those already in the target stay in front. Parents and dependencies
    // are not copied, which leaves each dependency with a single owner to delete it through.
    m_validValues.Append(source.m_validValues);
}

// Gives the target the definition of pStandard but leaves its name, value, read-only flag and
// state alone; writing the fields directly avoids the modified mark that SetType would set.
// RefreshDependantProperty passes a property of the template tree here, so the link can point into
// that tree and is good only as long as the tree lives.
void QvProperty::SetProperty(QvProperty* pTarget, QvProperty* pStandard)
{
    if (pTarget == nullptr || pStandard == nullptr)
        return;
    pTarget->m_type = pStandard->m_type;
    pTarget->m_strUpdateMethod = pStandard->m_strUpdateMethod;
    pTarget->m_nRequired = pStandard->m_nRequired;
    pTarget->m_strValueLabel = pStandard->m_strValueLabel;
    pTarget->m_strDescription = pStandard->m_strDescription;
    pTarget->m_pStandard = pStandard;
    pTarget->m_validValues.Append(pStandard->m_validValues);
}

void QvProperty::SetName(const char* pszName)
{
    if (m_strName == pszName)
        return;
    // Only the first rename records the old name: going from A to B to C keeps A.
    if ((m_nState & QV_STATE_NAME_CHANGED) == 0)
        m_strOldName = m_strName;
    m_strName = pszName;
    m_nState |= QV_STATE_MODIFIED | QV_STATE_NAME_CHANGED;
}

// Returns 1 only when the value really changed, with null counting as empty. Readers that load a
// default save the state before this call and restore it afterwards, so that loading does not
// count as a modification.
int QvProperty::SetValue(const char* pszValue)
{
    if (m_strValue == (pszValue != nullptr ? pszValue : ""))
        return 0;
    m_strValue = pszValue;
    m_nState |= QV_STATE_MODIFIED;
    return 1;
}

void QvProperty::SetType(_E_QvPropType type)
{
    m_type = type;
    m_nState |= QV_STATE_MODIFIED;
}

_E_QvPropType QvProperty::GetPropType(const CString& strName)
{
    for (int i = 0; i < kEarlierTypeCount; ++i)
        if (strName.CompareNoCase(kEarlierTypeNames[i]) == 0)
            return static_cast<_E_QvPropType>(i + 1);
    // Unknown names, and the empty text ChildText gives when "ValidType" is absent, become String.
    return QV_TYPE_STRING;
}

CString QvProperty::GetTypeString() const
{
    // Keeps the table index in range; the fallback matches the one in GetPropType.
    if (m_type < QV_TYPE_BOOLEAN || m_type > QV_TYPE_COMMENT)
        return "String";
    return kEarlierTypeNames[m_type - 1];
}

_E_QvOperation QvProperty::GetQvOp(const CString& strText)
{
    for (int i = 0; i < 9; ++i)
        if (strText.CompareNoCase(kEarlierOpNames[i]) == 0)
            return static_cast<_E_QvOperation>(i + 1);
    // IsOpValid never holds for this code, so a condition with an unknown operator stays inactive.
    return QV_OP_NONE;
}

CString QvProperty::GetQvOpString(_E_QvOperation op)
{
    if (op < QV_OP_EQ || op > QV_OP_EXISTS)
        return CString();
    return kEarlierOpNames[op - 1];
}

CString QvProperty::GetUpdateMethod(const char* pszName)
{
    QvProperty* standard = FindStdProperty(pszName);
    return standard != nullptr ? standard->m_strUpdateMethod : CString("agent restart");
}

int QvProperty::IsStandard(QvProperty* p)
{
    return p != nullptr && p->m_pStandard != nullptr;
}

int QvProperty::IsAppStandard(QvProperty* p)
{
    // The flag is read from the linked standard property, not from p's own copy.
    return p != nullptr && p->m_pStandard != nullptr && p->m_pStandard->m_nAppStandard != 0;
}

QvProperty* QvProperty::IsChildOf(const char* pszName)
{
    // LinkDependant sets the flag and adds the parent together, so without the flag there is
    // nothing to search.
    if (!m_nDependant || pszName == nullptr)
        return nullptr;
    for (POSITION pos = m_parents.GetHeadPosition(); pos != nullptr;) {
        QvProperty* parent = m_parents.GetNext(pos);
        if (parent != nullptr && parent->m_strName == pszName)
            return parent;
    }
    return nullptr;
}

// ---- the standard and dependant properties ----

namespace {

// The first property of the list with that name (and that value, when one
// is given).
QvProperty* FirstNamed(const QvPropertyList& list, const char* pszName, const char* pszValue)
{
    for (POSITION pos = list.GetHeadPosition(); pos != nullptr;) {
        QvProperty* p = list.GetNext(pos);
        // A null value matches any value, whereas "" matches only a property whose value is empty.
        if (p != nullptr && p->GetName() == pszName && (pszValue == nullptr || p->GetValue() == pszValue))
            return p;
    }
    return nullptr;
}

// The first standard property when it has the name; else a dependant of
// that name (and value); else the first later standard property of the name.
QvProperty* FindStandardOrDependant(const char* pszName, const char* pszValue)
{
    const QvPropertyList& standard = QvProperty::m_stdProperties;
    if (pszName == nullptr || standard.IsEmpty())
        return nullptr;
    POSITION pos = standard.GetHeadPosition();
    QvProperty* first = standard.GetNext(pos);
    if (first != nullptr && first->GetName() == pszName)
        return first;
    // The value narrows the search among dependants only; a standard property matches by name
    // whatever its value.
    if (QvProperty* dependant = FirstNamed(QvProperty::m_depProperties, pszName, pszValue))
        return dependant;
    // pos is already past the head, so the loop starts with the second standard property.
    while (pos != nullptr) {
        QvProperty* p = standard.GetNext(pos);
        if (p != nullptr && p->GetName() == pszName)
            return p;
    }
    return nullptr;
}

} // namespace

QvProperty* QvProperty::FindStdProperty(const char* pszName)
{
    return FindStandardOrDependant(pszName, nullptr);
}

QvProperty* QvProperty::FindStdPropertyByNameAndValue(const char* pszName, const char* pszValue)
{
    // Null becomes "" here, since passing it on would drop the value test altogether, as
    // FindStdProperty does on purpose.
    return FindStandardOrDependant(pszName, pszValue != nullptr ? pszValue : "");
}

QvProperty* QvProperty::FindDependantProperty(const char* pszName)
{
    return pszName != nullptr ? FirstNamed(m_depProperties, pszName, nullptr) : nullptr;
}

QvProperty* QvProperty::FindDependantPropertyByNameAndValue(const char* pszName, const char* pszValue)
{
    return pszName != nullptr ? FirstNamed(m_depProperties, pszName, pszValue != nullptr ? pszValue : "") : nullptr;
}

// ---- validation ----

int QvProperty::ValidateValue(const char* pszValue) const
{
    // The type and required flag come from the linked standard property, not from this one;
    // without a link every value is accepted.
    const QvProperty* standard = m_pStandard;
    if (standard == nullptr)
        return 1;
    const CString value = pszValue;
    // An empty optional value still has to suit its type: it fails as Boolean, Date or URL and
    // passes as Float or String.
    if (standard->m_nRequired && value.IsEmpty())
        return 0;
    switch (standard->m_type) {
    case QV_TYPE_BOOLEAN: return value.CompareNoCase("true") == 0 || value.CompareNoCase("false") == 0;
    // qv_atoi is called only for its exception, because the digit check below would accept a
    // number of any length.
    case QV_TYPE_INTEGER: try { qv_atoi(value);
        } catch (...) {
            return 0; // beyond the integers
        }
        if (m_strName == "PollFrequency" && (value.CompareNoCase("key") == 0 || value.CompareNoCase("no") == 0))
            return 1;
        return EveryCharacter(value, IsDecimalDigit);
    case QV_TYPE_FLOAT:
    case QV_TYPE_DOUBLE: return EveryCharacter(value, IsDigitOrPoint);
    case QV_TYPE_DATE:
    case QV_TYPE_TIME: return IsClockTime(value);
    case QV_TYPE_URL: {
        CString lower = value;
        lower.MakeLower();
        return lower.Find("http://") == 0 || lower.Find("https://") == 0;
    }
    // Texts hold no path, markup or separator characters.
    case QV_TYPE_STRING:
    case QV_TYPE_TEXT:
    case QV_TYPE_PASSWORD: return value.FindOneOf("!@~$%^&*()|\\/?><,:;'{[]}`") < 0;
    default: return 1;
    }
}

} // namespace srvlink2
