// QvProperty of the earlier generation: one connector property with its
// settings, its valid values and its dependencies (conditions on its value
// naming the dependant properties they show). A hierarchy of properties is
// held outside them, in a tree of elements (_S_LElem). The standard
// properties come from one file; property template files are read into a
// tree and written from one. The class has no virtual operations, and a
// property owns neither the properties it lists nor its dependencies.
#pragma once

#include <srvlink2/srvlink2_export.h>

#include <afx/carray.h>
#include <afx/clist.h>
#include <afx/cstring.h>
#include <afx/cstringarray.h>
#include <utils/ztdomdocbase.h>

namespace srvlink2 {

// Property types; the codes are stored and compared, the names are the texts
// of the files. -1 stands for a dependant not typed yet.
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
};

// Comparisons of a dependency's condition.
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

class QvProperty;
using QvPropertyList = CList<QvProperty*>;

// The document a property template is written with: it carries its
// document type, and the files are read validating against it.
class SRVLINK2_EXPORT CPropertyTemplateDOM : public ZTDOMDocBase {
public:
    CString GetDTD() override;
    // A new document with that root, held by this object; returns the root.
    DOM_Element CreateNewDocument(const char* pszRootName);
};

class SRVLINK2_EXPORT QvProperty {
public:
    // One condition on this property's value and the dependants it shows.
    class SRVLINK2_EXPORT QvDependency {
    public:
        QvDependency(_E_QvOperation op, const char* pszConditionValue);

        // 1 when the condition holds for a value of the owning property.
        int IsOpValid(const char* pszValue) const;

        _E_QvOperation m_operator = QV_OP_NONE;
        CString m_strConditionValue;
        QvPropertyList m_properties; // not owned
    };

    // One element of a property tree: its children and its property (not
    // owned: DeleteTree deletes the tree's properties). Copied by value, the
    // children element by element.
    struct _S_LElem;
    using _S_LElemArray = CArray<_S_LElem>;
    struct _S_LElem {
        _S_LElem() = default;
        explicit _S_LElem(QvProperty* p) : property(p) {}
        _S_LElem(const _S_LElem& other) : property(other.property) { children.Copy(other.children); }
        _S_LElem& operator=(const _S_LElem& other)
        {
            children.Copy(other.children);
            property = other.property;
            return *this;
        }

        _S_LElemArray children;
        QvProperty* property = nullptr;
    };

    // Linked to the standard property of that name (loading the standard
    // file when it has not been read): its description and value label.
    QvProperty(const char* pszName, const char* pszValue, _E_QvPropType type, const char* pszUpdateMethod, int nState);
    // Plain: state 0, no standard property, meta-data and read-only.
    QvProperty(const char* pszName, const char* pszValue, _E_QvPropType type, const char* pszUpdateMethod);
    QvProperty(const QvProperty&) = delete;
    QvProperty& operator=(const QvProperty&) = delete;
    // Empties the lists; deletes neither their properties nor the dependencies.
    ~QvProperty();

    // Copies source's settings and appends its valid values (not the old
    // name, the parents, the dependencies or the template document).
    void CopyProperty(const QvProperty& source);
    // Gives target the settings of the standard property and makes it
    // target's standard reference; null for either does nothing.
    static void SetProperty(QvProperty* pTarget, QvProperty* pStandard);

    // ---- fields ----
    const CString& GetName() const { return m_strName; }
    const CString& GetOldName() const { return m_strOldName; }
    const CString& GetValue() const { return m_strValue; }
    _E_QvPropType GetType() const { return m_type; }
    const CString& GetUpdateMethod() const { return m_strUpdateMethod; }
    void SetUpdateMethod(const char* psz) { m_strUpdateMethod = psz; }
    const CString& GetDescription() const { return m_strDescription; }
    void SetDescription(const char* psz) { m_strDescription = psz; }
    const CString& GetValueLabel() const { return m_strValueLabel; }
    void SetValueLabel(const char* psz) { m_strValueLabel = psz; }
    CStringArray& GetValidValues() { return m_validValues; }
    const CStringArray& GetValidValues() const { return m_validValues; }
    int IsRequired() const { return m_nRequired; }
    void SetRequired(int n) { m_nRequired = n != 0 ? 1 : 0; }
    int IsReadOnly() const { return m_nReadOnly; }
    void SetReadOnly(bool bReadOnly) { m_nReadOnly = bReadOnly ? 1 : 0; }
    int IsMetaData() const { return m_nMetaData; }
    int IsVisible() const { return m_nVisible; }
    void SetVisible(int n) { m_nVisible = n; }
    int GetAppStandardMark() const { return m_nAppStandard; }
    void SetAppStandardMark(int n) { m_nAppStandard = n; }
    // Some dependency names this property.
    int IsDependant() const { return m_nDependant; }
    void SetDependant(int n) { m_nDependant = n; }
    // The properties whose dependencies name this one.
    QvPropertyList& GetParents() { return m_parents; }
    // This property's conditions.
    CList<QvDependency*>& GetDependencies() { return m_dependencies; }
    const CList<QvDependency*>& GetDependencies() const { return m_dependencies; }
    // The dependency that last named this property.
    QvDependency* GetOwningDependency() const { return m_pOwningDependency; }
    void SetOwningDependency(QvDependency* pDependency) { m_pOwningDependency = pDependency; }
    QvProperty* GetStandardRef() const { return m_pStandard; }
    void SetStandardRef(QvProperty* pStandard) { m_pStandard = pStandard; }
    unsigned long GetState() const { return m_nState; }
    void SetState(unsigned long bits) { m_nState = bits; }
    void AddState(unsigned long bits) { m_nState |= bits; }
    void RemoveState(unsigned long bits) { m_nState &= ~bits; }

    // ---- changes ----
    // A different name (compared with case) becomes the name; the first
    // change keeps the name before it as the old name.
    void SetName(const char* pszName);
    // 1 when the value changed (the property is then modified), else 0.
    int SetValue(const char* pszValue);
    void SetType(_E_QvPropType type);

    // ---- names and codes ----
    static _E_QvPropType GetPropType(const CString& strName);
    CString GetTypeString() const;
    static _E_QvOperation GetQvOp(const CString& strText);
    static CString GetQvOpString(_E_QvOperation op);
    // The update method of the standard property of that name, else
    // "agent restart".
    static CString GetUpdateMethod(const char* pszName);
    static int IsStandard(QvProperty* p);
    static int IsAppStandard(QvProperty* p);
    // The parent of that name when this property is a dependant.
    QvProperty* IsChildOf(const char* pszName);

    // 1 when the value is acceptable by the standard property's settings.
    int ValidateValue(const char* pszValue) const;

    // ---- the standard properties ----
    // Read from the standard file by LoadStandard; they live as long as the
    // process. A property named by a dependency stands in the dependant list
    // (once for each condition naming it), not in the standard list.
    static QvPropertyList m_stdProperties;
    static QvPropertyList m_depProperties;
    // Reads HomeDirectory()/bin/Data/StdConnProps.xml, validating, unless the
    // standard list has properties.
    static void LoadStandard();
    // Names compared with case; null when none.
    static QvProperty* FindStdProperty(const char* pszName);
    static QvProperty* FindStdPropertyByNameAndValue(const char* pszName, const char* pszValue);
    static QvProperty* FindDependantProperty(const char* pszName);
    static QvProperty* FindDependantPropertyByNameAndValue(const char* pszName, const char* pszValue);

    // ---- property template files ----
    // Reads a template file, validating; a new tree (DeleteTree frees it),
    // null when the file cannot be read.
    static _S_LElemArray* LoadAppTemplateFile(const CString& strPath);
    // One "Property" element, its nested properties its children.
    static _S_LElemArray* LoadProperty(DOM_Node element);
    // The conditions of a "Dependencies" element, each with its dependants,
    // as dependencies of owner.
    static void LoadDependants(DOM_Node dependencies, QvProperty& owner);
    // Gives each dependant of a top-level property the settings of the
    // tree's property of its name.
    static void RefreshDependantProperty(_S_LElemArray& tree);
    // Writes the tree with its document type (lines ending in CR LF); 0 for
    // an empty tree. Each save writes the tree once. Throws the framework's
    // file exception when the file cannot be created.
    int Save(const CString& strPath, const _S_LElemArray& tree);
    void AddToDom(const _S_LElem& element, DOM_Element parent);
    // Depth first, names compared with case; null when none.
    static QvProperty* FindStdProperty(const _S_LElemArray& tree, const char* pszName);
    // True when a top-level property has the property's name (ignoring case).
    static bool IsUnique(const _S_LElemArray& tree, const QvProperty* pProperty);
    // Deletes the tree's properties with their dependencies and the
    // dependants those name, and empties the tree.
    static void DeleteTree(_S_LElemArray& tree);
    // The text the last Save printed.
    const CString& GetTemplateText() const { return m_strTemplateText; }

private:
    CStringArray m_validValues;
    QvProperty* m_pStandard = nullptr;
    CString m_strValueLabel;
    CPropertyTemplateDOM m_templateDoc;
    DOM_Element m_templateRoot = nullptr;
    CString m_strTemplateText;
    CString m_strName;
    CString m_strOldName;
    int m_nRequired = 0;
    int m_nReadOnly = 0;
    CString m_strValue;
    _E_QvPropType m_type = QV_TYPE_STRING;
    CString m_strUpdateMethod;
    CString m_strDescription;
    unsigned long m_nState = 0;
    int m_nMetaData = 0;
    int m_nAppStandard = 0;
    int m_nDependant = 0;
    int m_nVisible = 1;
    QvPropertyList m_parents;
    CList<QvDependency*> m_dependencies;
    QvDependency* m_pOwningDependency = nullptr;
};

} // namespace srvlink2
