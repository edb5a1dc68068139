// The discovery agents' property model: agent properties with their valid,
// default and actual values and the conditions that tie them together; the
// documents they travel in (the agent properties document and the object
// tree document) and the three small document classes that read and write
// them; and two helpers kept beside them, a set-like pointer array and a
// sort descriptor.
#pragma once

#include <srvlink2/srvlink2_export.h>

#include <utils/ztdomdocbase.h>

#include <afx/carray.h>
#include <afx/cptrarray.h>
#include <afx/cstring.h>
#include <afx/cstringarray.h>
#include <win/wintypes.h>

XERCES_CPP_NAMESPACE_BEGIN
class DOMNodeList;
XERCES_CPP_NAMESPACE_END

using DOM_NodeList = xercesc::DOMNodeList;

namespace srvlink2 {

// The owner flag of an array of pointers: when set, the array deletes its
// elements with itself and in DeleteRecursive.
class SRVLINK2_EXPORT RecursivePtrArray {
public:
    RecursivePtrArray() = default;
    virtual ~RecursivePtrArray() = default;
    // Deletes the elements when owned, then frees the storage (count 0).
    virtual void DeleteRecursive() = 0;

    bool m_bOwner = false;
};

// An array of T* that follows its owner flag.
template <class T> class OwningPtrArray : public CArray<T*, T*>, public RecursivePtrArray {
public:
    OwningPtrArray() = default;
    // A copy of the pointers would delete them twice: arrays that copy make
    // new elements (see AgentPropArray and CompleteCondition).
    OwningPtrArray(const OwningPtrArray&) = delete;
    OwningPtrArray& operator=(const OwningPtrArray&) = delete;
    ~OwningPtrArray() override { DeleteElements(); }
    void DeleteRecursive() override
    {
        DeleteElements();
        this->FreeExtra();
    }

    // Deletes the elements when owned and empties the array.
    void DeleteElements()
    {
        if (m_bOwner)
            for (INT_PTR i = 0; i < this->GetSize(); ++i)
                delete this->GetAt(i);
        this->RemoveAll();
    }
};

class SRVLINK2_EXPORT InputCondition {
public:
    bool operator==(const InputCondition& other) const;

    CString m_strOperatorType;
    BOOL m_bIsDynamic = FALSE;
    CString m_strSpecificValue;
    CString m_strSpecificValueType;
};

class SRVLINK2_EXPORT DependentCondition {
public:
    bool operator==(const DependentCondition& other) const;

    CString m_strName;
    CString m_strOperatorType;
    BOOL m_bIsDynamic = FALSE;
    CString m_strSpecificValue;
    CString m_strSpecificValueType;
};

class SRVLINK2_EXPORT InputCondArray : public OwningPtrArray<InputCondition> {
public:
    bool operator==(const InputCondArray& other) const;
};

class SRVLINK2_EXPORT DepCondArray : public OwningPtrArray<DependentCondition> {
public:
    bool operator==(const DepCondArray& other) const;
};

// One Dependencies element: input conditions, then dependent conditions.
// Carried between the agent and the wizard, never evaluated here.
class SRVLINK2_EXPORT CompleteCondition {
public:
    CompleteCondition();
    // Deep copy: new conditions, owned by the copy.
    CompleteCondition(const CompleteCondition& other);
    CompleteCondition& operator=(const CompleteCondition&) = delete;
    bool operator==(const CompleteCondition& other) const;

    InputCondArray m_inputs;
    DepCondArray m_dependents;
};

class SRVLINK2_EXPORT CompCondArray : public OwningPtrArray<CompleteCondition> {
public:
    bool operator==(const CompCondArray& other) const;
};

// The value types by valid type number (0 "Object" ... 11 "Invalid type").
SRVLINK2_EXPORT const char* AgentValueTypeName(int nValidType);

class SRVLINK2_EXPORT AgentProperty {
public:
    AgentProperty();
    // Deep copy (new complete conditions, owned by the copy).
    AgentProperty(const AgentProperty& other);
    AgentProperty& operator=(const AgentProperty&) = delete;
    ~AgentProperty();

    bool operator==(const AgentProperty& other) const;
    // A document whose element is this property (no actual values).
    DOM_Document ToDOMDocument() const;
    // That document printed from "<Property" on; empty when it does not print.
    CString ToXmlText() const;
    // True when every actual value is blank (also when there is none).
    int AreValuesEmpty() const;
    // Mode 0 seals, mode 1 opens the actual values of a hidden property with
    // the suite's password encryption; other modes change nothing (false).
    bool DoEncoding(unsigned nMode);

    CString m_strName;
    CString m_strDescription;
    BOOL m_bIsRequired = TRUE;
    BOOL m_bIsHidden = FALSE;
    BOOL m_bIsReadOnly = FALSE;
    CString m_strValidType = "5";
    CStringArray m_validValues;
    CStringArray m_defaultValues;
    CStringArray m_actualValues;
    CompCondArray m_conditions; // owned
    BOOL m_bIsMultiple = FALSE;
    CString m_strCardinality = "1";
    BOOL m_bExcluded = FALSE; // not in XML: skipped when values are written back
};

class SRVLINK2_EXPORT AgentPropArray : public OwningPtrArray<AgentProperty> {
public:
    AgentPropArray() = default;
    explicit AgentPropArray(void*) {}
    // Deep copies; the copy owns its new properties.
    AgentPropArray(const AgentPropArray& other);
    AgentPropArray& operator=(const AgentPropArray& other);

    bool operator==(const AgentPropArray& other) const;
    // "<AgentProperties>", each property's text, "</AgentProperties>".
    CString ToXmlText() const;
    // That text parsed (null when it does not parse).
    DOM_Document ToDOMDocument() const;
    // The names of the required properties without a value; null when none
    // (the caller deletes the array).
    CStringArray* GetIncompleteProperties() const;
    AgentProperty* FindProperty(CString name) const;
    bool DoEncoding(unsigned nMode) const;
};

// One node of an agent's object tree. The children are not deleted with it.
class SRVLINK2_EXPORT TreeNode {
public:
    static char m_pchDefaultFilter[]; // "*"

    TreeNode() = default;
    // Copies everything but the children.
    TreeNode(const TreeNode& other);
    TreeNode& operator=(const TreeNode&) = delete;
    ~TreeNode() = default;

    CString m_strName;
    CString m_strDescription;
    int m_bIsGeneratable = 0;
    int m_bIsExpandable = 0;
    CArray<TreeNode*, TreeNode*> m_children;
    int m_nPolymorphicNature = 0;
    char* m_pchFilter = m_pchDefaultFilter;
    CString m_strPath;
};

// Untyped pointers with set operations; never owned.
class SRVLINK2_EXPORT CPointerArray : public CPtrArray {
public:
    // Sorts both arrays, then compares them element by element.
    bool operator==(CPointerArray& other);
    bool Contains(void* p) const { return Find(p) > -1; }
    int Find(void* p) const;
    // The index removed, or the negative result of Find.
    int Remove(void* p);
    // How many elements from index n on were removed.
    int Truncate(int n);
    void Union(const CPointerArray& other);
    // The first / last element; a marker that is no element when empty.
    void* First() const;
    void* Last() const;
    static void* EmptyMarker();

private:
    void Sort();
};

struct SRVLINK2_EXPORT SortInfo {
    int m_nColumn = 0;
    int m_nOrder = 0;
    int Equals(const SortInfo& other) const { return m_nColumn == other.m_nColumn && m_nOrder == other.m_nOrder; }
    void Copy(const SortInfo& other) { *this = other; }
};

// The agent's configuration document.
class SRVLINK2_EXPORT CPXKAgentDOM : public ZTDOMDocBase {
public:
    CString GetDTD() override { return ""; }
    // Appends every Property element below root as a new property.
    void Populate(DOM_Element root, AgentPropArray* pProps);
    // Replaces the actual values of each property that is not excluded with
    // the property's values; returns the printed document.
    CString AddValues(DOM_Element root, AgentPropArray& props);
};

// The object tree document.
class SRVLINK2_EXPORT CPXKTreeDOM : public ZTDOMDocBase {
public:
    CString GetDTD() override { return ""; }
    // Reads first and its following element siblings, with their children, as new nodes.
    void Populate(DOM_Node first, CArray<TreeNode*, TreeNode*>* pNodes);
};

// A business object's properties document the agent asks the tool to fill.
class SRVLINK2_EXPORT CPXKListenerDOM : public ZTDOMDocBase {
public:
    CString GetDTD() override { return ""; }
    void Populate(DOM_Element root, AgentPropArray* pProps);
    // Empties props (deleting owned elements) and reads the property elements.
    void Populate(const DOM_NodeList& properties, AgentPropArray& props, int bApplied);
    void PopulateAppliedValues(AgentProperty* pProp, const DOM_NodeList& values, int bApplied);
    // Adds each property's actual values to its element, beside those the
    // element holds already; returns the printed document. The prefix is
    // where the property list lies below root.
    CString AddValues(DOM_Element& root, AgentPropArray& props, CString prefix);
};

// The Property elements of the property list below root (the list's own
// nested properties included) whose Name is exactly name; null when none.
// Names are compared as attribute values, so any text (with "/" or "=") finds its element.
SRVLINK2_EXPORT DOM_Element FindAgentPropertyElement(DOM_Element list, const CString& name);

} // namespace srvlink2
