// QvProperty: construction, copying, fields, names and codes, the list
// operations, conditions, function patterns and value validation.
#include <srvlink2/qvproperty.h>

#include <utils/ztfuncs.h>

#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace srvlink2 {
namespace {

const char* const kTypeNames[] = {"Boolean", "Integer",  "Float", "Double", "String",  "Date",
                                  "Text",    "Password", "Time",  "URL",    "COMMENT", "Memory"};
const char* const kOpNames[] = {"EQ", "NE", "GT", "LT", "GE", "LE", "CONTAINS", "STARTS", "EXISTS"};
const char* const kCustomerFlagNames[] = {"true/false", "1/0", "yes/no"};

bool AllOf(const CString& text, bool (*pred)(char))
{
    for (const char c : text.str())
        if (!pred(c))
            return false;
    return true;
}

bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

bool IsDigitOrDot(char c)
{
    return IsDigit(c) || c == '.';
}

// A whole decimal number (sign and fraction allowed), for range checks.
bool ParseNumber(const CString& text, double& value)
{
    CString trimmed = text;
    trimmed.Trim();
    if (trimmed.IsEmpty())
        return false;
    errno = 0;
    char* end = nullptr;
    value = std::strtod(trimmed.GetString(), &end);
    return errno == 0 && end != nullptr && *end == '\0';
}

// A time "H:MM" with hours 0-23 and minutes 0-59, or the placeholder "HH:MM".
bool IsValidTime(const CString& value)
{
    CString text = value;
    text.Trim();
    const int colon = text.Find(':');
    if (colon < 0)
        return false;
    if (text.CompareNoCase("HH:MM") == 0)
        return true;
    CString hours = text.Left(colon);
    CString minutes = text.Mid(colon + 1);
    hours.Trim();
    minutes.Trim();
    if (hours.GetLength() > 2 || minutes.GetLength() > 2 || !AllOf(hours, IsDigit) || !AllOf(minutes, IsDigit))
        return false;
    const int h = std::atoi(hours);
    const int m = std::atoi(minutes);
    return h >= 0 && h <= 23 && m >= 0 && m <= 59;
}

// Whether value lies in one of the ranges or equals one of the values of the
// twin's lists; true when the twin lists nothing.
bool IsAmongValidValues(QvProperty& twin, const CString& value)
{
    CStringArray& texts = twin.GetValidValues();
    CArray<QvPropertyValue>& possible = twin.GetPossibleValues();
    if (texts.IsEmpty() && possible.IsEmpty())
        return true;
    for (INT_PTR i = 0; i < texts.GetSize(); ++i)
        if (texts[i].CompareNoCase(value) == 0)
            return true;
    for (INT_PTR i = 0; i < possible.GetSize(); ++i) {
        const QvPropertyValue& entry = possible[i];
        if (!entry.IsRangeValue()) {
            if (entry.GetValue().CompareNoCase(value) == 0)
                return true;
            continue;
        }
        double v = 0, lo = 0, hi = 0;
        const bool bLow = ParseNumber(entry.GetMinValue(), lo);
        const bool bHigh = ParseNumber(entry.GetMaxValue(), hi);
        if (!ParseNumber(value, v))
            continue;
        if ((!bLow || v >= lo) && (!bHigh || v <= hi) && (bLow || bHigh))
            return true;
    }
    return false;
}

} // namespace

const char* const QvFunctionPattern::CONNECTOR_NAME = "CONNECTOR_NAME";

QvOwnedPropertyList QvProperty::m_stdProperties;
CString QvProperty::m_strLangCountry;

// ---- QvOwnedPropertyList ----

QvOwnedPropertyList::~QvOwnedPropertyList()
{
    QvProperty::DeleteProperties(*this);
}

// ---- QvPropertyValue ----

void QvPropertyValue::SetMinValue(const char* pszMin)
{
    if (m_bRange)
        m_strMin = pszMin;
}

void QvPropertyValue::SetMaxValue(const char* pszMax)
{
    if (m_bRange)
        m_strMax = pszMax;
}

// ---- QvFunctionPattern ----

bool QvFunctionPattern::DoCommand(CString& output, const CString& input) const
{
    if (m_strCommand == "Output=Input+Value")
        output = input + m_strValue;
    else if (m_strCommand == "Output=Prefix+Input+Value")
        output = m_strPrefix + input + m_strValue;
    else if (m_strCommand == "Output=Input+Value+Postfix")
        output = input + m_strValue + m_strPostfix;
    else if (m_strCommand == "Output=Prefix+Input+Value+Postfix")
        output = m_strPrefix + input + m_strValue + m_strPostfix;
    else
        return false;
    return true;
}

// ---- QvDependency ----

QvProperty::QvDependency::QvDependency(_E_QvOperation op, const char* pszConditionValue, const char* pszValue,
                                       int nReadOnly)
    : m_operator(op),
      m_strConditionValue(pszConditionValue),
      m_strValue(pszValue),
      m_nReadOnly(nReadOnly)
{}

QvProperty::QvDependency::QvDependency(const QvDependency& other)
    : m_operator(other.m_operator),
      m_strConditionValue(other.m_strConditionValue)
{
    for (POSITION pos = other.m_properties.GetHeadPosition(); pos != nullptr;) {
        QvProperty* source = other.m_properties.GetNext(pos);
        if (source == nullptr)
            continue;
        auto* copy = new QvProperty(source->GetName(), source->GetDefaultValue(), source->GetType(),
                                    source->GetUpdateMethod(), QV_STATE_NEW);
        copy->SetDescription(source->GetDescription());
        copy->SetStandardRef(source->GetStandardRef());
        m_properties.AddTail(copy);
    }
}

QvProperty::QvDependency::~QvDependency()
{
    DeleteProperties(m_properties);
}

int QvProperty::QvDependency::IsOpValid(const char* pszValue) const
{
    const CString value = pszValue;
    const CString& c = m_strConditionValue;
    switch (m_operator) {
    case QV_OP_EQ: return value.CompareNoCase(c) == 0;
    case QV_OP_NE: {
        const int bar = c.Find("||");
        if (bar < 0)
            return value.CompareNoCase(c) != 0;
        return value.CompareNoCase(c.Left(bar)) != 0 && value.CompareNoCase(c.Mid(bar + 2)) != 0;
    }
    case QV_OP_GT: return std::atol(value) > std::atol(c);
    case QV_OP_LT: return std::atol(value) < std::atol(c);
    case QV_OP_GE: return std::atol(value) >= std::atol(c);
    case QV_OP_LE: return std::atol(value) <= std::atol(c);
    case QV_OP_CONTAINS: {
        if (value.IsEmpty())
            return 0;
        CString lowerValue = value;
        CString lowerCondition = c;
        lowerValue.MakeLower();
        lowerCondition.MakeLower();
        return lowerValue.Find(lowerCondition) >= 0;
    }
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
    LoadStandard();
    m_pStandard = FindPropertyInList(m_stdProperties, pszName);
    if (m_pStandard != nullptr) {
        m_strDescription = m_pStandard->m_strDescription;
        m_strValueLabel = m_pStandard->m_strValueLabel;
    }
    m_nMetaData = 0;
    m_nMaxMultipleValues = 0;
}

QvProperty::QvProperty(const char* pszName, const char* pszValue, _E_QvPropType type, const char* pszUpdateMethod)
    : m_strName(pszName),
      m_strValue(pszValue),
      m_type(type),
      m_strUpdateMethod(pszUpdateMethod)
{
    m_nMetaData = 1;
    m_nMaxMultipleValues = 1;
}

QvProperty::~QvProperty()
{
    DeleteProperties(m_children);
    DeleteProperties(m_dependants);
    m_controllers.RemoveAll();
    m_conditions.RemoveAll();
    while (!m_ownedConditions.IsEmpty())
        delete m_ownedConditions.RemoveHead();
}

void QvProperty::AddOwnedCondition(QvDependency* pCondition)
{
    m_ownedConditions.AddTail(pCondition);
    m_conditions.AddTail(pCondition);
}

bool QvProperty::IsSealedValue(const CString& strValue) const
{
    for (INT_PTR i = 0; i < m_sealedValues.GetSize(); ++i)
        if (m_sealedValues[i] == strValue)
            return true;
    return false;
}

void QvProperty::CopyProperty(QvProperty& source)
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
    m_nHasConditions = source.m_nHasConditions;
    m_nAppStandard = source.m_nAppStandard;
    m_nVisible = source.m_nVisible;
    m_strDescription = source.m_strDescription;
    m_strDefaultValue = source.m_strDefaultValue;
    m_strValueLabel = source.m_strValueLabel;
    m_nEncrypted = source.m_nEncrypted;
    m_nDeprecated = source.m_nDeprecated;
    m_nOverridden = source.m_nOverridden;
    m_customerFlag = source.m_customerFlag;
    m_nMaxStringLength = source.m_nMaxStringLength;
    m_nMaxMultipleValues = source.m_nMaxMultipleValues;
    m_byInfra = source.m_byInfra;
    m_byAgent = source.m_byAgent;
    m_nReposController = source.m_nReposController;
    m_nReposAgent = source.m_nReposAgent;
    m_nLocalConfig = source.m_nLocalConfig;
    m_validValues.Append(source.m_validValues);
    m_valueTexts.Append(source.m_valueTexts);
    m_possibleValues.Copy(source.m_possibleValues);
    m_defaultValues.Copy(source.m_defaultValues);
    m_multipleValues.Copy(source.m_multipleValues);
    m_sealedValues.Copy(source.m_sealedValues);
    if (!source.m_children.IsEmpty()) {
        QvPropertyList copies;
        CopyProperties(copies, source.m_children);
        for (POSITION pos = copies.GetHeadPosition(); pos != nullptr;) {
            QvProperty* child = copies.GetNext(pos);
            child->m_pParent = this;
            m_children.AddTail(child);
        }
    }
    m_pParent = source.m_pParent;
}

void QvProperty::SetProperty(QvProperty* pTarget, QvProperty* pSource)
{
    if (pTarget == nullptr || pSource == nullptr)
        return;
    pTarget->m_type = pSource->m_type;
    pTarget->m_strUpdateMethod = pSource->m_strUpdateMethod;
    pTarget->m_nRequired = pSource->m_nRequired;
    pTarget->m_strValueLabel = pSource->m_strValueLabel;
    pTarget->m_strDescription = pSource->m_strDescription;
    pTarget->m_nEncrypted = pSource->m_nEncrypted;
    pTarget->m_nDeprecated = pSource->m_nDeprecated;
    pTarget->m_nOverridden = pSource->m_nOverridden;
    pTarget->m_nMaxStringLength = pSource->m_nMaxStringLength;
    pTarget->m_nMaxMultipleValues = pSource->m_nMaxMultipleValues;
    pTarget->m_byInfra = pSource->m_byInfra;
    pTarget->m_nReposController = pSource->m_nReposController;
    pTarget->m_nReposAgent = pSource->m_nReposAgent;
    pTarget->m_nLocalConfig = pSource->m_nLocalConfig;
    pTarget->m_validValues.Append(pSource->m_validValues);
    pTarget->m_valueTexts.Append(pSource->m_valueTexts);
    pTarget->m_possibleValues.Copy(pSource->m_possibleValues);
    pTarget->m_defaultValues.Copy(pSource->m_defaultValues);
    pTarget->m_multipleValues.Copy(pSource->m_multipleValues);
    pTarget->m_pStandard = pSource;
}

void QvProperty::SetName(const char* pszName)
{
    if (m_strName == pszName)
        return;
    if ((m_nState & QV_STATE_NAME_CHANGED) == 0)
        m_strOldName = m_strName;
    m_strName = pszName;
    m_nState |= QV_STATE_MODIFIED | QV_STATE_NAME_CHANGED;
}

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

void QvProperty::SetMaxStringLength(int n)
{
    m_nMaxStringLength = GetTypeString().CompareNoCase("String") == 0 ? n : -1;
}

void QvProperty::SetCustomerFlagString(const CString& strText)
{
    m_customerFlag = GetCustomerFlag(strText);
}

_E_QvPropType QvProperty::GetPropType(const CString& strName)
{
    for (int i = 0; i < 12; ++i)
        if (strName.CompareNoCase(kTypeNames[i]) == 0)
            return static_cast<_E_QvPropType>(i + 1);
    return QV_TYPE_STRING;
}

CString QvProperty::GetTypeString() const
{
    if (m_type < QV_TYPE_BOOLEAN || m_type > QV_TYPE_MEMORY)
        return "String";
    return kTypeNames[m_type - 1];
}

_E_QvOperation QvProperty::GetQvOp(const CString& strText)
{
    for (int i = 0; i < 9; ++i)
        if (strText.CompareNoCase(kOpNames[i]) == 0)
            return static_cast<_E_QvOperation>(i + 1);
    return QV_OP_NONE;
}

CString QvProperty::GetQvOpString(_E_QvOperation op)
{
    if (op < QV_OP_EQ || op > QV_OP_EXISTS)
        return CString();
    return kOpNames[op - 1];
}

QvProperty::_CUSTOMER_FLAG QvProperty::GetCustomerFlag(const CString& strText) const
{
    for (int i = 0; i < 3; ++i)
        if (strText.CompareNoCase(kCustomerFlagNames[i]) == 0)
            return static_cast<_CUSTOMER_FLAG>(i + 1);
    return CF_NONE;
}

CString QvProperty::GetCustomerFlagString() const
{
    if (m_customerFlag < CF_TRUE_FALSE || m_customerFlag > CF_YES_NO)
        return CString();
    return kCustomerFlagNames[m_customerFlag - 1];
}

CString QvProperty::GetUpdateMethod(const char* pszName)
{
    QvProperty* twin = FindStdProperty(pszName);
    return twin != nullptr ? twin->m_strUpdateMethod : CString("agent restart");
}

QvProperty* QvProperty::FindStdProperty(const char* pszName)
{
    return FindPropertyInList(m_stdProperties, pszName);
}

int QvProperty::IsStandard(QvProperty* p)
{
    return p != nullptr && p->m_pStandard != nullptr;
}

int QvProperty::IsAppStandard(QvProperty* p)
{
    return p != nullptr && p->m_pStandard != nullptr && p->m_pStandard->m_nAppStandard != 0;
}

QvProperty* QvProperty::IsChildOf(const char* pszName)
{
    if (!m_nHasConditions || pszName == nullptr)
        return nullptr;
    for (POSITION pos = m_controllers.GetHeadPosition(); pos != nullptr;) {
        QvProperty* controller = m_controllers.GetNext(pos);
        if (controller != nullptr && controller->m_strName == pszName)
            return controller;
    }
    return nullptr;
}

// ---- lists ----

QvProperty* QvProperty::FindPropertyInList(const QvPropertyList& list, const char* pszName)
{
    if (pszName == nullptr)
        return nullptr;
    for (POSITION pos = list.GetHeadPosition(); pos != nullptr;) {
        QvProperty* p = list.GetNext(pos);
        if (p != nullptr && p->m_strName == pszName)
            return p;
    }
    return nullptr;
}

bool QvProperty::IsUnique(const QvPropertyList& list, const QvProperty* pProperty)
{
    if (pProperty == nullptr)
        return false;
    for (POSITION pos = list.GetHeadPosition(); pos != nullptr;) {
        const QvProperty* p = list.GetNext(pos);
        if (p != nullptr && p->m_strName.CompareNoCase(pProperty->m_strName) == 0)
            return true;
    }
    return false;
}

namespace {

// Finds the anchor depth first (names ignoring case) and places the property
// beside or below it. True when the anchor was found (placed or refused).
bool PlaceProperty(QvPropertyList& list, QvProperty* pProperty, QvProperty* pAnchor, bool bAsChild)
{
    for (POSITION pos = list.GetHeadPosition(); pos != nullptr;) {
        const POSITION here = pos;
        QvProperty* p = list.GetNext(pos);
        if (p == nullptr)
            continue;
        if (p->GetName().CompareNoCase(pAnchor->GetName()) != 0) {
            if (!p->GetChildren().IsEmpty() && PlaceProperty(p->GetChildren(), pProperty, pAnchor, bAsChild))
                return true;
            continue;
        }
        if (bAsChild) {
            if (!QvProperty::IsUnique(p->GetChildren(), pProperty))
                p->GetChildren().AddTail(pProperty);
        } else if (!QvProperty::IsUnique(list, pProperty)) {
            list.InsertAfter(here, pProperty);
        }
        return true;
    }
    return false;
}

} // namespace

bool QvProperty::AddProperty(QvPropertyList& list, QvProperty* pProperty, QvProperty* pAnchor, bool bAsChild)
{
    if (pProperty == nullptr)
        return false;
    if (pAnchor != nullptr && PlaceProperty(list, pProperty, pAnchor, bAsChild))
        return false;
    list.AddTail(pProperty);
    return true;
}

bool QvProperty::DeleteProperty(QvPropertyList& list, QvProperty* pProperty)
{
    if (pProperty == nullptr)
        return false;
    for (POSITION pos = list.GetHeadPosition(); pos != nullptr;) {
        const POSITION here = pos;
        QvProperty* p = list.GetNext(pos);
        if (p != nullptr && p->m_strName.CompareNoCase(pProperty->m_strName) == 0) {
            list.RemoveAt(here);
            delete p;
            return true;
        }
    }
    return false;
}

bool QvProperty::DeleteProperties(QvPropertyList& list)
{
    bool bDeleted = false;
    while (!list.IsEmpty()) {
        QvProperty* p = list.RemoveHead();
        if (p != nullptr) {
            delete p;
            bDeleted = true;
        }
    }
    return bDeleted;
}

bool QvProperty::CopyProperties(QvPropertyList& target, const QvPropertyList& source)
{
    for (POSITION pos = source.GetHeadPosition(); pos != nullptr;) {
        QvProperty* p = source.GetNext(pos);
        if (p == nullptr)
            continue;
        auto* copy = new QvProperty(p->m_strName, "", QV_TYPE_NONE, nullptr);
        copy->CopyProperty(*p);
        target.AddTail(copy);
    }
    return true;
}

// ---- validation ----

int QvProperty::ValidateValue(const char* pszValue) const
{
    QvProperty* twin = m_pStandard;
    if (twin == nullptr)
        return 1;
    const CString value = pszValue;
    if (twin->m_nRequired && value.IsEmpty())
        return 0;
    bool bOk = true;
    switch (twin->m_type) {
    case QV_TYPE_BOOLEAN: bOk = value.CompareNoCase("true") == 0 || value.CompareNoCase("false") == 0; break;
    case QV_TYPE_INTEGER: try { qv_atoi(value);
        } catch (...) {
            return 0; // beyond 2147483647
        }
        if (m_strName == "PollFrequency" && (value.CompareNoCase("key") == 0 || value.CompareNoCase("no") == 0))
            return 1;
        bOk = AllOf(value, IsDigit);
        break;
    case QV_TYPE_FLOAT:
    case QV_TYPE_DOUBLE: bOk = AllOf(value, IsDigitOrDot); break;
    case QV_TYPE_STRING:
    case QV_TYPE_TEXT:
    case QV_TYPE_PASSWORD:
    case QV_TYPE_MEMORY: bOk = value.FindOneOf("@~$%^&*()|?,`;'{[]}") < 0; break;
    case QV_TYPE_DATE:
    case QV_TYPE_TIME: bOk = IsValidTime(value); break;
    case QV_TYPE_URL: {
        CString lower = value;
        lower.MakeLower();
        bOk = lower.Find("http://") == 0 || lower.Find("https://") == 0;
        break;
    }
    default: break;
    }
    if (!bOk)
        return 0;
    // The twin's own limits: the longest text it allows, and its valid
    // values and ranges (an empty value is left to the required flag).
    if (twin->m_type == QV_TYPE_STRING && twin->m_nMaxStringLength >= 0 && value.GetLength() > twin->m_nMaxStringLength)
        return 0;
    if (!value.IsEmpty() && !IsAmongValidValues(*twin, value))
        return 0;
    return 1;
}

} // namespace srvlink2
