// QvProperty: one connector property, hierarchical, with its value, its
// value rules (type, valid values and ranges, defaults, multiple values,
// maximum length, function patterns), its flags, its children and the
// conditional dependants a template attaches to it. A property may be linked
// to its twin in a template (its standard twin), from which it takes its
// description, value label and validation rules. Also the property template
// files: the standard template (read once per process) and the application
// templates, their readers and their writer.
#pragma once

#include <srvlink2/srvlink2_export.h>

#include <afx/carray.h>
#include <afx/clist.h>
#include <afx/cstring.h>
#include <afx/cstringarray.h>
#include <utils/ztdomdocbase.h>

namespace srvlink2 {

// Property types; the codes are stored and compared, the names are the
// texts of templates and files. -1 stands for "not given yet".
enum _E_QvPropType : int {
    QV_TYPE_NONE = -1,
    QV_TYPE_BOOLEAN = 1,
    QV_TYPE_INTEGER = 2,
    QV_TYPE_FLOAT = 3,
    QV_TYPE_DOUBLE = 4,
    QV_TYPE_STRING = 5,
    QV_TYPE_DATE = 6,
    QV_TYPE_TEXT = 7,
    QV_TYPE_PASSWORD = 8,
    QV_TYPE_TIME = 9,
    QV_TYPE_URL = 10,
    QV_TYPE_COMMENT = 11,
    QV_TYPE_MEMORY = 12,
};

// Comparisons of a dependant's conditions.
enum _E_QvOperation : int {
    QV_OP_NONE = 0,
    QV_OP_EQ = 1,
    QV_OP_NE = 2,
    QV_OP_GT = 3,
    QV_OP_LT = 4,
    QV_OP_GE = 5,
    QV_OP_LE = 6,
    QV_OP_CONTAINS = 7,
    QV_OP_STARTS = 8,
    QV_OP_EXISTS = 9,
};

// State bits of a property.
constexpr unsigned long QV_STATE_NEW = 0x04;
constexpr unsigned long QV_STATE_MODIFIED = 0x08;
constexpr unsigned long QV_STATE_REMOVED = 0x10;
constexpr unsigned long QV_STATE_NAME_CHANGED = 0x400;

// One valid value, range or value entry.
class SRVLINK2_EXPORT QvPropertyValue {
public:
    QvPropertyValue() = default;
    QvPropertyValue(const QvPropertyValue&) = default;
    QvPropertyValue& operator=(const QvPropertyValue&) = default;

    const CString& GetValue() const { return m_strValue; }
    void SetValue(const char* pszValue) { m_strValue = pszValue; }
    bool IsRangeValue() const { return m_bRange; }
    void SetAsRangeValueType(bool bRange) { m_bRange = bRange; }
    bool IsDefaultValue() const { return m_bDefault; }
    void SetAsDefaultValue(bool bDefault) { m_bDefault = bDefault; }
    // The bounds are kept only while the entry is a range.
    void SetMinValue(const char* pszMin);
    void SetMaxValue(const char* pszMax);
    CString GetMinValue() const { return m_bRange ? m_strMin : CString(); }
    CString GetMaxValue() const { return m_bRange ? m_strMax : CString(); }

private:
    bool m_bRange = false;
    bool m_bDefault = false;
    CString m_strValue;
    CString m_strMin;
    CString m_strMax;
};

// A rule that derives a value from an input (such as the connector's name).
class SRVLINK2_EXPORT QvFunctionPattern {
public:
    QvFunctionPattern() = default;
    QvFunctionPattern(const QvFunctionPattern&) = default;
    QvFunctionPattern& operator=(const QvFunctionPattern&) = default;

    void SetFunctionNeedInfo(const char* psz) { m_strNeedInfo = psz; }
    const CString& GetToDoInfo() const { return m_strNeedInfo; }
    void SetDoCommand(const char* psz) { m_strCommand = psz; }
    const CString& GetDoCommand() const { return m_strCommand; }
    void SetPrefix(const char* psz) { m_strPrefix = psz; }
    const CString& GetPrefix() const { return m_strPrefix; }
    void SetValue(const char* psz) { m_strValue = psz; }
    const CString& GetValue() const { return m_strValue; }
    void SetPostfix(const char* psz) { m_strPostfix = psz; }
    const CString& GetPostfix() const { return m_strPostfix; }

    // Builds output from input by the command ("Output=Input+Value",
    // "Output=Prefix+Input+Value", "Output=Input+Value+Postfix",
    // "Output=Prefix+Input+Value+Postfix"); any other command leaves output
    // as it was and gives false.
    bool DoCommand(CString& output, const CString& input) const;

    // The one input the system supplies.
    static const char* const CONNECTOR_NAME;

private:
    CString m_strNeedInfo;
    CString m_strCommand;
    CString m_strPrefix;
    CString m_strValue;
    CString m_strPostfix;
};

class CPropertyTemplateDOM;
class QvProperty;
using QvPropertyList = CList<QvProperty*>;

// A property list that owns its properties: they are deleted with the list.
// The standard template, read once per process, is held in one, so that its
// properties go when the process ends.
class SRVLINK2_EXPORT QvOwnedPropertyList : public QvPropertyList {
public:
    QvOwnedPropertyList() = default;
    QvOwnedPropertyList(const QvOwnedPropertyList&) = delete;
    QvOwnedPropertyList& operator=(const QvOwnedPropertyList&) = delete;
    ~QvOwnedPropertyList();
};

// The document that SaveTemplate writes: no document type.
class SRVLINK2_EXPORT CPropertyTemplateDOM : public ZTDOMDocBase {
public:
    CPropertyTemplateDOM() = default;
    ~CPropertyTemplateDOM() override;
    CString GetDTD() override { return CString(); }
    // A new document with that root (no namespace, no document type), held
    // by this object; returns the root.
    DOM_Element CreateNewDocument(const char* pszRootName);
};

class SRVLINK2_EXPORT QvProperty {
public:
    enum _CUSTOMER_FLAG : int { CF_NONE = 0, CF_TRUE_FALSE = 1, CF_ONE_ZERO = 2, CF_YES_NO = 3 };

    // One condition of a dependant.
    class SRVLINK2_EXPORT QvDependency {
    public:
        QvDependency(_E_QvOperation op, const char* pszConditionValue, const char* pszValue, int nReadOnly);
        // Copies the operator and the condition value; each property of the
        // source's list is copied as a new template-linked property.
        QvDependency(const QvDependency& other);
        QvDependency& operator=(const QvDependency&) = delete;
        ~QvDependency();

        // Whether a controlling property's value meets the condition.
        int IsOpValid(const char* pszValue) const;

        _E_QvOperation m_operator = QV_OP_NONE;
        CString m_strConditionValue;
        CString m_strValue;
        int m_nReadOnly = 0;
        QvPropertyList m_properties; // filled by the copy constructor only; owned
    };

    // Template-linked: loads the standard template when needed and takes the
    // description and value label of the standard twin of that name.
    QvProperty(const char* pszName, const char* pszValue, _E_QvPropType type, const char* pszUpdateMethod, int nState);
    // Plain: no template lookup, no twin.
    QvProperty(const char* pszName, const char* pszValue, _E_QvPropType type, const char* pszUpdateMethod);
    QvProperty(const QvProperty&) = delete;
    QvProperty& operator=(const QvProperty&) = delete;
    virtual ~QvProperty();

    // Copies the attributes, values and children of source (not the old
    // name, function patterns, conditions, dependants or controllers).
    void CopyProperty(QvProperty& source);
    // Copies the template attributes of source into target and makes source
    // the target's standard twin; null for either does nothing.
    static void SetProperty(QvProperty* pTarget, QvProperty* pSource);

    // ---- fields ----
    const CString& GetName() const { return m_strName; }
    const CString& GetOldName() const { return m_strOldName; }
    const CString& GetValue() const { return m_strValue; }
    _E_QvPropType GetType() const { return m_type; }
    const CString& GetDescription() const { return m_strDescription; }
    void SetDescription(const char* psz) { m_strDescription = psz; }
    const CString& GetValueLabel() const { return m_strValueLabel; }
    void SetValueLabel(const char* psz) { m_strValueLabel = psz; }
    const CString& GetDefaultValue() const { return m_strDefaultValue; }
    void SetDefaultValue(const char* psz) { m_strDefaultValue = psz; }
    const CString& GetUpdateMethod() const { return m_strUpdateMethod; }
    void SetUpdateMethod(const char* psz) { m_strUpdateMethod = psz; }
    int GetMaxStringLength() const { return m_nMaxStringLength; }
    int GetMaxMultipleValues() const { return m_nMaxMultipleValues; }
    void SetMaxMultipleValues(int n) { m_nMaxMultipleValues = n; }
    int GetNumOfMultiValues() const { return m_nMaxMultipleValues; }
    _CUSTOMER_FLAG GetCustomerFlag() const { return m_customerFlag; }
    void SetCustomerFlag(_CUSTOMER_FLAG flag) { m_customerFlag = flag; }
    CArray<QvPropertyValue>& GetDefaultValues() { return m_defaultValues; }
    CArray<QvPropertyValue>& GetPossibleValues() { return m_possibleValues; }
    CArray<QvPropertyValue>& GetMultipleValues() { return m_multipleValues; }
    CArray<QvFunctionPattern>& GetFunctionPatterns() { return m_functionPatterns; }
    CStringArray& GetValidValues() { return m_validValues; }
    CStringArray& GetValueTexts() { return m_valueTexts; }
    int IsMetaData() const { return m_nMetaData; }
    int IsVisible() const { return m_nVisible; }
    void SetVisible(int n) { m_nVisible = n; }
    int IsReadOnly() const { return m_nReadOnly; }
    void SetReadOnly(int n) { m_nReadOnly = n; }
    int IsEncrypted() const { return m_nEncrypted; }
    void SetEncrypted(int n) { m_nEncrypted = n; }
    int IsValidRequired() const { return m_nRequired; }
    void SetValidRequired(int n) { m_nRequired = n; }
    int IsDeprecated() const { return m_nDeprecated; }
    void SetDeprecated(int n) { m_nDeprecated = n; }
    int IsOverridden() const { return m_nOverridden; }
    void SetOverridden(int n) { m_nOverridden = n; }
    int GetAppStandardMark() const { return m_nAppStandard; }
    void SetAppStandardMark(int n) { m_nAppStandard = n; }
    unsigned char GetImplementedByInfra() const { return m_byInfra; }
    void SetImplementedByInfra(unsigned char b) { m_byInfra = b; }
    unsigned char GetImplementedByAgent() const { return m_byAgent; }
    void SetImplementedByAgent(unsigned char b) { m_byAgent = b; }
    // Where the value lives.
    int GetReposController() const { return m_nReposController; }
    void SetReposController(int n) { m_nReposController = n; }
    int GetReposAgent() const { return m_nReposAgent; }
    void SetReposAgent(int n) { m_nReposAgent = n; }
    int GetLocalConfig() const { return m_nLocalConfig; }
    void SetLocalConfig(int n) { m_nLocalConfig = n; }
    const CString& GetConditionValueTaken() const { return m_strConditionTaken; }
    void SetConditionValueTaken(const char* psz) { m_strConditionTaken = psz; }
    int HasConditions() const { return m_nHasConditions; }
    void SetHasConditions(int n) { m_nHasConditions = n; }
    QvPropertyList& GetControllingProperties() { return m_controllers; }
    CList<QvDependency*>& GetConditions() { return m_conditions; }
    // The dependants a template reader attached; owned.
    QvPropertyList& GetDependants() { return m_dependants; }
    // Adds a condition this property owns (and tests).
    void AddOwnedCondition(QvDependency* pCondition);
    QvPropertyList& GetChildren() { return m_children; }
    QvProperty* GetParent() const { return m_pParent; }
    void SetParent(QvProperty* pParent) { m_pParent = pParent; }
    QvProperty* GetStandardRef() const { return m_pStandard; }
    void SetStandardRef(QvProperty* pTwin) { m_pStandard = pTwin; }
    unsigned long GetFlags() const { return m_nState; }
    unsigned long GetState() const { return m_nState; }
    void AddState(unsigned long bits) { m_nState |= bits; }
    void RemoveState(unsigned long bits) { m_nState &= ~bits; }
    void SetState(unsigned long bits) { m_nState = bits; }

    // Cipher texts read from a document that could not be decrypted: a value
    // still equal to one of them is written back as it was read, never
    // encrypted a second time.
    CStringArray& GetSealedValues() { return m_sealedValues; }
    bool IsSealedValue(const CString& strValue) const;

    // ---- changes ----
    // A different name (case-sensitive) becomes the name; the first name
    // change keeps the name before it as the old name.
    void SetName(const char* pszName);
    // 1 when the value changed (marks the property modified), else 0.
    int SetValue(const char* pszValue);
    void SetType(_E_QvPropType type);
    // Kept for String properties; -1 for any other type.
    void SetMaxStringLength(int n);
    void SetCustomerFlagString(const CString& strText);

    // ---- names and codes ----
    static _E_QvPropType GetPropType(const CString& strName);
    CString GetTypeString() const;
    static _E_QvOperation GetQvOp(const CString& strText);
    static CString GetQvOpString(_E_QvOperation op);
    _CUSTOMER_FLAG GetCustomerFlag(const CString& strText) const;
    CString GetCustomerFlagString() const;
    // The update method of the standard twin of that name, else "agent restart".
    static CString GetUpdateMethod(const char* pszName);
    static QvProperty* FindStdProperty(const char* pszName);
    static int IsStandard(QvProperty* p);
    static int IsAppStandard(QvProperty* p);
    // The controlling property of that name when this is a dependant with conditions.
    QvProperty* IsChildOf(const char* pszName);

    // ---- lists ----
    // First top-level property of that name (case-sensitive); null when none.
    static QvProperty* FindPropertyInList(const QvPropertyList& list, const char* pszName);
    static QvProperty* FindProperty(const QvPropertyList& list, const char* pszName)
    {
        return FindPropertyInList(list, pszName);
    }
    // True when the name is TAKEN at the top level of the list (ignoring case).
    static bool IsUnique(const QvPropertyList& list, const QvProperty* pProperty);
    // Places property beside or below anchor (found depth first, ignoring
    // case): false when placed there or refused as a duplicate; true when
    // the anchor is nowhere and the property went to the end of the list.
    static bool AddProperty(QvPropertyList& list, QvProperty* pProperty, QvProperty* pAnchor, bool bAsChild);
    static bool DeleteProperty(QvPropertyList& list, QvProperty* pProperty);
    static bool DeleteProperties(QvPropertyList& list);
    static bool CopyProperties(QvPropertyList& target, const QvPropertyList& source);

    // ---- validation ----
    // 1 when the value is acceptable by the rules of the standard twin: its
    // type, required flag, valid values and ranges, maximum length.
    int ValidateValue(const char* pszValue) const;

    // ---- templates ----
    static QvOwnedPropertyList m_stdProperties;
    static CString m_strLangCountry;
    static const int m_defaultMaxAppPropValLen = 255;

    // Reads the standard template once (home folder, bin/Data/Std).
    static void LoadStandard();
    // The standard template's path for the user's locale.
    static CString StandardTemplatePath();
    static bool IsI18nSupport();
    static bool LoadTemplateFile(const CString& strPath, QvPropertyList& list);
    static bool LoadAppTemplateFile(const CString& strPath, QvPropertyList& list);
    static QvProperty* LoadProperty(DOM_Node element);
    static QvProperty* LoadAppProperty(DOM_Node element);
    static void LoadDependants(DOM_Node dependencies, QvProperty*& pOwner);
    static void LoadDependantKids(DOM_Node dependant, QvProperty*& pDependant);
    static void CopyKidsConditional(QvPropertyList& list);
    static void CopyAllKidsConditional(QvPropertyList& from, QvPropertyList& to);
    // Writes the list as an application template; false for an empty list
    // or a file that cannot be written.
    bool SaveTemplate(const CString& strPath, QvPropertyList& list);
    void AddToDom(QvProperty* p, DOM_Element parent);
    void AddToDomKids(QvProperty* pDependant, DOM_Element parent);
    // The text the last SaveTemplate wrote.
    const CString& GetTemplateText() const { return m_strTemplateText; }

private:
    static QvProperty* LoadPropertyElement(DOM_Node element, bool bApplication);
    void Init();

    CString m_strName;
    CString m_strOldName;
    CString m_strValue;
    _E_QvPropType m_type = QV_TYPE_STRING;
    CString m_strUpdateMethod;
    CString m_strDescription;
    CString m_strValueLabel;
    CString m_strDefaultValue;
    QvProperty* m_pStandard = nullptr;
    unsigned long m_nState = 0;
    int m_nRequired = 0;
    int m_nReadOnly = 0;
    int m_nEncrypted = 0;
    int m_nDeprecated = 0;
    int m_nOverridden = 0;
    int m_nMetaData = 0;
    int m_nAppStandard = 0;
    int m_nVisible = 1;
    int m_nMaxStringLength = m_defaultMaxAppPropValLen;
    int m_nMaxMultipleValues = 0;
    _CUSTOMER_FLAG m_customerFlag = CF_TRUE_FALSE;
    unsigned char m_byInfra = 0;
    unsigned char m_byAgent = 0;
    int m_nReposController = 0;
    int m_nReposAgent = 1;
    int m_nLocalConfig = 1;
    CString m_strConditionTaken;
    CStringArray m_validValues;
    CStringArray m_valueTexts;
    CArray<QvPropertyValue> m_defaultValues;
    CArray<QvPropertyValue> m_possibleValues;
    CArray<QvPropertyValue> m_multipleValues;
    CArray<QvFunctionPattern> m_functionPatterns;
    CStringArray m_sealedValues;
    int m_nHasConditions = 0;
    QvPropertyList m_controllers;
    CList<QvDependency*> m_conditions;
    CList<QvDependency*> m_ownedConditions; // those the template reader made for this dependant
    QvPropertyList m_dependants;
    QvPropertyList m_children;
    QvProperty* m_pParent = nullptr;
    CPropertyTemplateDOM m_templateDoc;
    DOM_Element m_templateRoot = nullptr;
    CString m_strTemplateText;
};

// DOM reading functions shared by the XML readers of the library.
// UTF-16 text in the native code page ("" for an empty text).
SRVLINK2_EXPORT CString DOMStringToCString(const DOMString& str);
// The named attribute's value (name compared ignoring case); "" without it.
SRVLINK2_EXPORT CString GetAttributeString(DOM_Node node, const char* pszName);
// True when the attribute is "true" or "yes", ignoring case.
SRVLINK2_EXPORT bool GetAttributeBool(DOM_Node node, const char* pszName);
// The first text child's value, trimmed; "" when there is none.
SRVLINK2_EXPORT CString GetElementText(DOM_Node node);

} // namespace srvlink2
