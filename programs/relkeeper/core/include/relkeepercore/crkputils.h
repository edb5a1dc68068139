// CRKPUtils: reads and writes one attribute of a participant's business
// object as text, finds its type and names the type. The attribute is named
// by a path "head[index].tail" that goes down through child objects
// ("Address[0].Street": Street of the child at index 0 of Address); a path
// without "[" is a plain attribute name. The index is the whole number
// between the brackets ("Items[12]" is 12).
//
// Setting a value creates the child objects the path needs: a missing single
// child, or the next child of a list (the index one past its last child);
// an index further on, or a head that names no child object, is refused
// with its reason and nothing changes. Reading never follows a missing
// object: it gives the empty text.
#pragma once

#include <relkeepercore/relkeepercore_export.h>

#include <afx/cstring.h>

class BusinessObject;

namespace relkeeper {

class RELKEEPERCORE_EXPORT CRKPUtils {
public:
    // Why SetAttrValue refused a path.
    enum class SetResult {
        Set,
        NoObject,     // no business object given
        NoAttribute,  // the leaf (or a head) names no attribute of its object
        NotAnObject,  // a head names an attribute that holds no child objects
        IndexPastEnd, // a list's index past the one after its last child
        NoDefinition, // a child to create has no definition in this process
        ValueRefused, // the object refused the value for that type
    };

    virtual ~CRKPUtils();

    static CString GetPathHead(const CString& strPath);
    // The whole number between the first "[" and the next "]"; 0 when there
    // is none or it holds anything but digits.
    static int GetPathIndex(const CString& strPath);
    // The text after the first "."; the whole path when it has none.
    static CString GetPathTail(const CString& strPath);

    CString GetAttrText(const CString& strPath, const BusinessObject* pObject) const;
    SetResult SetAttrValue(const CString& strPath, const CString& strValue, int nType, BusinessObject* pObject) const;
    // The leaf attribute's type number, found through the definitions even
    // where no child object exists; 0 without an object, -1 for a path that
    // names no attribute.
    int GetAttrType(const CString& strPath, const BusinessObject* pObject) const;
    // "Object", "Boolean", "Integer", "Float", "Double", "String", "Date",
    // "LongText" for 0 to 7; the empty text for any other number.
    static CString GetTypeName(int nType);
};

} // namespace relkeeper
