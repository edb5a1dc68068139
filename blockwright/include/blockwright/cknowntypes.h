// CKnownTypes: the Java type names a parameter, port or constant can have,
// each with a display name, in the order they became known; "|"-separated
// type lists (empty or "*" for any type) are shown and resolved through it.
#pragma once

#include <blockwright/blockwright_export.h>

#include <afx/cmapstringtoptr.h>
#include <afx/cstring.h>
#include <afx/cstringarray.h>

#include <xercesc/util/XercesDefs.hpp>

XERCES_CPP_NAMESPACE_BEGIN
class DOMDocument;
class DOMElement;
XERCES_CPP_NAMESPACE_END

namespace blockwright {

class BLOCKWRIGHT_EXPORT CKnownType {
public:
    CKnownType(const CString& strName, const CString& strDisplay) : m_strName(strName), m_strDisplay(strDisplay) {}
    virtual ~CKnownType();

    const CString& GetName() const { return m_strName; }
    const CString& GetDisplayName() const { return m_strDisplay; }
    void SetDisplayName(const CString& strDisplay) { m_strDisplay = strDisplay; }

private:
    CString m_strName;
    CString m_strDisplay;
};

class BLOCKWRIGHT_EXPORT CKnownTypes {
public:
    CKnownTypes();
    CKnownTypes(const CKnownTypes&) = delete;
    CKnownTypes& operator=(const CKnownTypes&) = delete;
    virtual ~CKnownTypes();

    // The pieces between "|" separators, empty pieces kept.
    static void SplitTypeList(const CString& strList, CStringArray& pieces);

    CKnownType* FindType(const CString& strName) const;
    bool HasType(const CString& strName) const { return FindType(strName) != nullptr; }
    bool AddType(const CString& strName);
    bool AddOrSetDisplay(const CString& strName, const CString& strDisplay);
    // The display name, or the name itself when unknown.
    CString GetDisplayName(const CString& strName) const;
    int IndexOf(const CString& strName) const;
    CString GetFirstType() const;
    int GetCount() const { return static_cast<int>(m_order.GetSize()); }
    // The type to use for a list (empty or "*": the first known type).
    CString GetPreferredType(const CString& strList) const;
    // The list for people: "< Any >" or the display names joined by ", ".
    void GetTypeListDisplay(const CString& strList, CString& strText) const;
    // A choice list: one " display\tname\n" line per piece (per known type for any).
    void FormatTypeTable(const CString& strList, CString& strText) const;
    // Appends one `type` element (name, display) per known type, in order.
    void WriteXml(xercesc::DOMDocument* pDoc, xercesc::DOMElement* pParent) const;
    // Applies every `type` element of the document.
    void ReadXml(const xercesc::DOMDocument* pDoc);

protected:
    void AddBuiltInTypes();

private:
    static bool IsAnyType(const CString& strList) { return strList.IsEmpty() || strList == "*"; }
    void RemoveAll();

    CMapStringToPtr m_types;
    CStringArray m_order;
};

} // namespace blockwright
